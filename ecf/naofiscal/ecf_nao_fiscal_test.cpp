// The fiscal printer emulated on a plain printer, driven end to end through the fiscal printer
// component: the printer on a file port (printouts compared byte for byte with reviewed
// fixtures), on a pseudo-terminal read by the kit's peer and on a print queue of the local print
// service; the state file in a temporary folder; the clock set by the test.
#include "ecf/naofiscal/ecf_nao_fiscal.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "ecf/ecf_test_support.h"
#include "ecf/gaveta/gaveta.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/paf/aac_ecf.h"
#include "ecf/paf_registros.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/local_print_service.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/conta_sem_privilegios.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const std::string kInicio = "\x1b\x40\x0f";  // reset and condensed print at every activation

// The emulated printer on a file port, its state file in a temporary folder, a fixed clock and
// a legal notice answered by the test.
struct Emulador : testing::RelogioLocalFixo {
  TempDir pasta;
  TOrvoECF ecf;
  std::vector<std::string> avisos;
  std::function<TOrvoRespostaAviso()> resposta = [] { return TOrvoRespostaAviso::Sim; };

  explicit Emulador(const std::string& porta = "") {
    RegistrarModelosECF();
    ecf.SetModelo(ecfNaoFiscal);
    ecf.SetPorta(porta.empty() ? Impressora() : porta);
    ecf.SetIntervaloAposComando(0);
    Driver().SetNomeArqINI(Estado());
    Responder();
  }
  ~Emulador() {
    try {
      ecf.Desativar();
    } catch (...) {
    }
  }
  void Responder() {
    Driver().OnAvisoLegal = [this](const std::string& texto) {
      avisos.push_back(texto);
      return resposta();
    };
  }
  TOrvoECFNaoFiscal& Driver() { return dynamic_cast<TOrvoECFNaoFiscal&>(ecf.ECF()); }
  std::string Impressora() const { return (pasta / "impressora.prn").string(); }
  std::string Estado() const { return (pasta / "estado.ini").string(); }
  std::string Pendente() const { return (pasta / "estado.BUF").string(); }
  std::string Impresso() const { return std::filesystem::exists(Impressora()) ? ReadFileBytes(Impressora()) : ""; }
  std::string ConteudoEstado() const { return ReadFileBytes(Estado()); }
  std::string Chave(const std::string& secao, const std::string& chave) const {
    return rtl::TMemIniFile(Estado()).ReadString(secao, chave, "<ausente>");
  }
  void EditarEstado(const std::function<void(rtl::TMemIniFile&)>& editar) {
    rtl::TMemIniFile ini(Estado());
    editar(ini);
    ini.UpdateFile();
  }
  // A coupon of 32,50 open in payment: 7,77 with 10 % off (6,99) and 25,51.
  void CupomAtePagamento() {
    ecf.AbreCupom();
    ecf.VendeItem("7891000100103", "ARROZ TIPO 1", "FF", 1, 7.77, 10, "UN", "%", "D");
    ecf.VendeItem("7891000200200", "OLEO DE SOJA", "NN", 1, 25.51);
    ecf.SubtotalizaCupom(0);
  }
  void AvancarDias(int dias) { agora = rtl::IncDay(agora, dias); }
};

// The reviewed printout in testdata (written again when ORVO_UPDATE_GOLDEN is set).
void ConferirComFixture(const std::string& impresso, const std::string& nome) {
  const auto fixture = orvo::testing::SourceDir() / "ecf/naofiscal/testdata" / nome;
  if (std::getenv("ORVO_UPDATE_GOLDEN")) WriteFileBytes(fixture, impresso);
  ASSERT_TRUE(std::filesystem::exists(fixture)) << "missing fixture " << fixture;
  EXPECT_EQ(impresso, ReadFileBytes(fixture)) << "printout differs from " << fixture;
}

std::vector<std::string> SecoesDoArquivo(const std::string& arquivo) {
  rtl::TMemIniFile ini(arquivo);
  rtl::TStringList l;
  ini.ReadSections(l);
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

std::vector<std::string> ChavesDaSecao(const std::string& arquivo, const std::string& secao) {
  rtl::TMemIniFile ini(arquivo);
  rtl::TStringList l;
  ini.ReadSection(secao, l);
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

// ---- Activation and the state file -----------------------------------------------------------

TEST(EmuladorNaoFiscal, FirstActivationAskedYesWritesTheWholeStateFileAndResetsThePrinter) {
  Emulador e;
  e.ecf.Ativar();
  ASSERT_EQ(e.avisos.size(), 1u);
  EXPECT_EQ(e.avisos[0], kAvisoLegalNaoFiscal);
  EXPECT_EQ(e.Impresso(), kInicio);
  EXPECT_EQ(SecoesDoArquivo(e.Estado()),
            (std::vector<std::string>{"Variaveis", "Cabecalho", "Cabecalho_Item", "Impressora", "Forma_Pagamento00",
                                      "Aliquota00", "Aliquota01", "Aliquota02"}));
  EXPECT_EQ(ChavesDaSecao(e.Estado(), "Variaveis"), (std::vector<std::string>{"Aviso_Legal",
                                                                              "Estado",
                                                                              "NumECF",
                                                                              "IE",
                                                                              "CNPJ",
                                                                              "PAF",
                                                                              "IM",
                                                                              "NumSerie",
                                                                              "CRO",
                                                                              "NumCupom",
                                                                              "NumGNF",
                                                                              "NumGRG",
                                                                              "NumCDC",
                                                                              "NumCER",
                                                                              "GrandeTotal",
                                                                              "VendaBruta",
                                                                              "NumCCF",
                                                                              "DiaMovimento",
                                                                              "HorarioVerao",
                                                                              "ReducoesZ",
                                                                              "LeiturasX",
                                                                              "COOInicial",
                                                                              "COOFinal",
                                                                              "SubTotal",
                                                                              "TotalPago",
                                                                              "CuponsCancelados",
                                                                              "CuponsCanceladosTotal",
                                                                              "Operador"}));
  EXPECT_EQ(ChavesDaSecao(e.Estado(), "Cabecalho"), (std::vector<std::string>{"LIN000", "LIN001", "LIN002", "LIN003"}));
  EXPECT_EQ(ChavesDaSecao(e.Estado(), "Cabecalho_Item"),
            (std::vector<std::string>{"LIN000", "LIN001", "LIN002", "MascaraItem"}));
  EXPECT_EQ(
      ChavesDaSecao(e.Estado(), "Impressora"),
      (std::vector<std::string>{"Colunas", "Comando_Abrir_Gaveta", "Comando_Corta_Papel_Completo",
                                "Comando_Corta_Papel_Parcial", "Comando_Incializacao", "Comando_Ativar_Condensado",
                                "Comando_Expandido_uma_Linha", "Comando_Fim_Expandido"}));
  EXPECT_EQ(e.Chave("Impressora", "Comando_Fim_Expandido"), "#20");
  EXPECT_EQ(e.Chave("Impressora", "Comando_Incializacao"), "#27,#64");
  for (const char* vazio : {"Comando_Abrir_Gaveta", "Comando_Corta_Papel_Completo", "Comando_Corta_Papel_Parcial"})
    EXPECT_EQ(e.Chave("Impressora", vazio), "") << vazio;
  EXPECT_EQ(e.Chave("Forma_Pagamento00", "Indice"), "01");
  EXPECT_EQ(e.Chave("Forma_Pagamento00", "Descricao"), "DINHEIRO");
  EXPECT_EQ(e.Chave("Forma_Pagamento00", "TotalDia"), "0");
  EXPECT_EQ(e.Chave("Aliquota00", "Descricao"), "FF");
  EXPECT_EQ(e.Chave("Aliquota01", "Descricao"), "NN");
  EXPECT_EQ(e.Chave("Aliquota02", "Descricao"), "II");
  EXPECT_EQ(e.Chave("Variaveis", "Aviso_Legal"), "SIM");
  EXPECT_EQ(e.Chave("Variaveis", "DiaMovimento"), "10/03/2026");
  EXPECT_TRUE(std::regex_match(e.Driver().NumSerie(), std::regex("ORVO01NF\\d{12} ")));
  EXPECT_TRUE(std::regex_search(e.ConteudoEstado(), std::regex("\nNumSerie=ORVO01NF\\d{12} \r\n")));
  EXPECT_EQ(e.Chave("Variaveis", "Estado"), "2");
  EXPECT_EQ(e.ecf.NumCRO(), "001");
  EXPECT_EQ(e.ecf.NumCupom(), "000000");
  EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  // The file read back at the next activation asks again while "Aviso_Legal" reads "SIM".
  e.ecf.Desativar();
  e.ecf.Ativar();
  EXPECT_EQ(e.avisos.size(), 2u);
}

TEST(EmuladorNaoFiscal, TheLegalNoticeAnsweredOtherThanYesRefusesTheEmulatorAndWritesNothing) {
  struct Caso {
    const char* nome;
    bool comHandler;
    TOrvoRespostaAviso resposta;
  };
  for (const Caso& c : {Caso{"No", true, TOrvoRespostaAviso::Nao}, Caso{"Cancel", true, TOrvoRespostaAviso::Cancelar},
                        Caso{"no handler", false, TOrvoRespostaAviso::Sim}}) {
    SCOPED_TRACE(c.nome);
    Emulador e;
    e.resposta = [&] { return c.resposta; };
    if (!c.comHandler) e.Driver().OnAvisoLegal = nullptr;
    EXPECT_EQ(ExceptionMessage([&] { e.ecf.Ativar(); }), "Uso indevido do emulador");
    EXPECT_FALSE(e.ecf.Ativo());
    EXPECT_FALSE(std::filesystem::exists(e.Estado()));
    // Reading the state of an inactive emulator writes no file either.
    e.ecf.Estado();
    EXPECT_FALSE(std::filesystem::exists(e.Estado()));
  }
}

TEST(EmuladorNaoFiscal, ANoticeSwitchedOffInTheStateFileIsNotAskedAgain) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.Desativar();
  e.EditarEstado([](rtl::TMemIniFile& ini) { ini.WriteString("Variaveis", "Aviso_Legal", "NAO"); });
  e.avisos.clear();
  e.ecf.Ativar();
  EXPECT_TRUE(e.avisos.empty());
  EXPECT_TRUE(e.ecf.Ativo());
  EXPECT_EQ(e.Chave("Variaveis", "Aviso_Legal"), "NAO");
}

TEST(EmuladorNaoFiscal, TheStateFileDefaultsToThePrinterNumberInTheProgramFolder) {
  Emulador e;
  e.Driver().SetNomeArqINI("");
  EXPECT_EQ(e.Driver().NomeArqINI(), foundation::PastaDoPrograma() + "OrvoECF001.INI");
}

TEST(EmuladorNaoFiscal, DrawerCommandComesFromTheStateFile) {
  struct Caso {
    const char* nome;
    bool comChave;
    const char* valor;
    std::string esperado;
  };
  for (const Caso& c : {Caso{"missing key", false, "", "\x1b\x76\x96"}, Caso{"empty value", true, "", ""},
                        Caso{"byte list", true, "#27,#112,#0", std::string("\x1b\x70\x00", 3)}}) {
    SCOPED_TRACE(c.nome);
    TempDir pasta;
    std::string estado = (pasta / "estado.ini").string();
    {
      Emulador primeiro;
      primeiro.Driver().SetNomeArqINI(estado);
      primeiro.ecf.Ativar();
    }
    rtl::TMemIniFile ini(estado);
    if (c.comChave)
      ini.WriteString("Impressora", "Comando_Abrir_Gaveta", c.valor);
    else
      ini.DeleteKey("Impressora", "Comando_Abrir_Gaveta");
    ini.UpdateFile();
    Emulador e;
    e.Driver().SetNomeArqINI(estado);
    e.ecf.Ativar();
    e.ecf.AbreGaveta();
    EXPECT_EQ(e.Impresso(), kInicio + c.esperado);
    EXPECT_EQ(e.Driver().GavetaCmd(), c.esperado);
  }
}

TEST(EmuladorNaoFiscal, TheDrawerComponentGivesTheEmulatorItsCommand) {
  Emulador e;
  e.ecf.Ativar();
  TOrvoGAV gaveta;
  gaveta.SetECF(&e.ecf);
  EXPECT_EQ(gaveta.Modelo(), gavImpressoraECF);
  gaveta.SetStrComando(
      "\x1b"
      "p0");
  EXPECT_EQ(e.Driver().GavetaCmd(),
            "\x1b"
            "p0");
  gaveta.AbreGaveta();
  EXPECT_EQ(e.Impresso(), kInicio +
                              "\x1b"
                              "p0");
  // No command of its own: the emulator reads the state file's again, empty at first use.
  gaveta.SetStrComando("");
  e.agora = rtl::IncSecond(e.agora, 1);  // past the drawer's interval between openings
  gaveta.AbreGaveta();
  EXPECT_EQ(e.Impresso(), kInicio +
                              "\x1b"
                              "p0");
  EXPECT_EQ(e.Driver().GavetaCmd(), "");
}

TEST(EmuladorNaoFiscal, ClicheReadingStopsAtTheFirstMissingLine) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.Desativar();
  e.EditarEstado([](rtl::TMemIniFile& ini) {
    ini.EraseSection("Cabecalho");
    ini.WriteString("Cabecalho", "LIN000", "LOJA");
    ini.WriteString("Cabecalho", "LIN001", "RUA");
    ini.WriteString("Cabecalho", "LIN003", "PERDIDA");
  });
  e.ecf.Ativar();
  EXPECT_EQ(e.ecf.Cliche(), std::string(22, ' ') + "LOJA" + std::string(22, ' ') + "\r\n" + std::string(22, ' ') +
                                "RUA" + std::string(23, ' ') + "\r\n");
}

// ---- Printouts ---------------------------------------------------------------------------------

TEST(EmuladorNaoFiscal, GoldenCouponAt48And40Columns) {
  for (int colunas : {48, 40}) {
    SCOPED_TRACE(colunas);
    Emulador e;
    e.ecf.ECF().Colunas = colunas;
    e.ecf.SetOperador("MARIA");
    e.ecf.Ativar();
    e.CupomAtePagamento();
    e.ecf.EfetuaPagamento("01", 50);
    e.ecf.FechaCupom("Volte sempre");
    ConferirComFixture(e.Impresso(), "cupom" + std::to_string(colunas) + ".prn");
    EXPECT_EQ(e.ecf.NumCupom(), "000001");
    EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  }
}

TEST(EmuladorNaoFiscal, GoldenReadingsAndReportsWithAProgrammedRate) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.ProgramaAliquota(18, 'T');
  e.ecf.AbreCupom();
  e.ecf.VendeItem("1", "CAFE", "18", 2, 9.5);
  e.ecf.SubtotalizaCupom(-1);
  e.ecf.EfetuaPagamento("01", 18);
  e.ecf.FechaCupom();
  e.ecf.AbreRelatorioGerencial();
  e.ecf.LinhaRelatorioGerencial("Linha do relatorio");
  e.ecf.FechaRelatorio();
  e.ecf.LeituraX();
  e.ecf.ReducaoZ();
  e.AvancarDias(1);
  e.ecf.LeituraX();
  ConferirComFixture(e.Impresso(), "leituras48.prn");
  // The Z line: the label at the left, the count's four digits ending at column 48.
  const std::string linhaZ = "Reducoes Z:" + std::string(33, ' ') + "0001";
  EXPECT_NE(e.Impresso().find(linhaZ + "\r\n"), std::string::npos);
  EXPECT_NE(e.Impresso().find("03" + std::string(17, ' ') + "T18,00%" + std::string(17, ' ') + "18,00\r\n"),
            std::string::npos);
}

TEST(EmuladorNaoFiscal, HeaderAndTitlesFollowTheFrame) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.MudaHorarioVerao(true);
  e.ecf.AbreRelatorioGerencial();
  const std::string impresso = e.Impresso();
  EXPECT_NE(impresso.find("10/03/2026 10:00:00V" + std::string(18, ' ') + "COO:000001\r\n"), std::string::npos);
  // A title: expanded print, the text centred in half the columns, end of expanded print.
  EXPECT_NE(impresso.find("\x0e"
                          "  RELATORIO GERENCIAL  "
                          " \x14\r\n"),
            std::string::npos);
  e.ecf.FechaRelatorio();
  e.ecf.Desativar();
  e.EditarEstado([](rtl::TMemIniFile& ini) { ini.WriteString("Impressora", "Comando_Expandido_uma_Linha", ""); });
  e.ecf.Ativar();
  e.ecf.AbreRelatorioGerencial();
  EXPECT_NE(e.Impresso().find(std::string(14, ' ') + "RELATORIO GERENCIAL" + std::string(15, ' ') + "\x14\r\n"),
            std::string::npos);
  const std::string rodape = "** N A O   E   C U P O M   F I S C A L **";
  e.ecf.FechaRelatorio();
  EXPECT_NE(e.Impresso().find("   " + rodape + "    \r\n" + std::string(48, '=') + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(e.ecf.NumCupom(), "000002");
  EXPECT_EQ(e.ecf.NumGNF(), "000002");
}

// ---- Amounts -----------------------------------------------------------------------------------

TEST(EmuladorNaoFiscal, ItemRoundingDiscountsAndPayments) {
  struct Item {
    double qtd, preco, desconto;
    const char* tipo;  // "%" or "$"
    bool arredonda;
    double liquido, valorDesconto;
    const char* linhaDesconto;  // "" for none
  };
  const Item itens[] = {
      {3, 0.666, 0, "%", true, 2.00, 0, ""},
      {3, 0.666, 0, "%", false, 1.99, 0, ""},
      {2, 1.005, 0, "%", true, 2.01, 0, ""},
      {2, 1.005, 0, "%", false, 2.01, 0, ""},
      {1, 7.77, 10, "%", true, 6.99, -0.777, "-10,00%|R$ -0,78|6,99"},
      {1, 10, 2.5, "$", true, 7.50, -2.5, "-25,00%|R$ -2,50|7,50"},
  };
  for (const Item& it : itens) {
    SCOPED_TRACE(std::to_string(it.qtd) + " x " + std::to_string(it.preco) + (it.arredonda ? " A" : " T"));
    Emulador e;
    e.ecf.SetArredondaItemMFD(it.arredonda);
    e.ecf.Ativar();
    e.ecf.AbreCupom();
    e.ecf.VendeItem("1", "PRODUTO", "FF", it.qtd, it.preco, it.desconto, "UN", it.tipo, "D");
    ASSERT_EQ(e.Driver().ItensCupom().size(), 1u);
    EXPECT_DOUBLE_EQ(e.Driver().ItensCupom()[0].fsBaseICMS, it.liquido);
    EXPECT_DOUBLE_EQ(e.Driver().ItensCupom()[0].fsDesconto, it.valorDesconto);
    EXPECT_DOUBLE_EQ(e.ecf.Subtotal(), it.liquido);
    EXPECT_DOUBLE_EQ(e.ecf.ECF().TotalSubstituicaoTributaria(), it.liquido);
    if (*it.linhaDesconto) {
      std::string linha = it.linhaDesconto;
      // Justified: blanks stand where the separators were.
      EXPECT_NE(e.Impresso().find("DESCONTO"), std::string::npos);
      for (std::string parte : {linha.substr(0, linha.find('|'))})
        EXPECT_NE(e.Impresso().find(parte), std::string::npos);
      EXPECT_NE(e.Impresso().find(linha.substr(linha.find('|') + 1, linha.rfind('|') - linha.find('|') - 1)),
                std::string::npos);
    }
  }

  struct Pagamento {
    std::vector<double> valores;
    bool soma, troco;
    double totalDinheiro;
  };
  for (const Pagamento& p : {Pagamento{{50}, false, true, 32.50}, Pagamento{{20, 12.50}, true, false, 32.50},
                             Pagamento{{32.50}, false, false, 32.50}}) {
    SCOPED_TRACE(p.valores.size());
    Emulador e;
    e.ecf.Ativar();
    e.CupomAtePagamento();
    for (double v : p.valores) e.ecf.EfetuaPagamento("01", v);
    const std::string impresso = e.Impresso();
    EXPECT_EQ(impresso.find("SOMA  R$") != std::string::npos, p.soma);
    EXPECT_EQ(impresso.find("TROCO  R$") != std::string::npos, p.troco);
    if (p.troco) {
      EXPECT_NE(impresso.find("\x0eTROCO  R$" + std::string(10, ' ') + "17,50\x14"), std::string::npos);
      ASSERT_EQ(e.Driver().PagamentosCupom().size(), 2u);
      EXPECT_DOUBLE_EQ(e.Driver().PagamentosCupom()[1].fsValorPago, -17.50);
      EXPECT_EQ(e.Driver().PagamentosCupom()[1].fsPosFPG, 0);
    }
    EXPECT_DOUBLE_EQ(e.Driver().FormasPagamentoEmuladas()[0].fsTotalDia, p.totalDinheiro);
    EXPECT_DOUBLE_EQ(e.ecf.TotalPago(), p.valores.size() == 1 ? p.valores[0] : 32.50);
    e.ecf.FechaCupom();
    EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  }
}

// ---- Refusals ------------------------------------------------------------------------------------

TEST(EmuladorNaoFiscal, RefusalsPrintNothingAndLeaveTheStateFileAsItWas) {
  struct Caso {
    const char* nome;
    std::function<void(Emulador&)> preparar;
    std::function<void(Emulador&)> operar;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"item without a coupon", [](Emulador&) {}, [](Emulador& e) { e.ecf.VendeItem("1", "X", "FF", 1, 1); },
       "O Estado da Impressora nao é \"VENDA\" Cupom não Aberto"},
      {"item cancelled twice",
       [](Emulador& e) {
         e.ecf.AbreCupom();
         for (int i = 0; i < 3; ++i) e.ecf.VendeItem("1", "X", "FF", 1, 1);
         e.ecf.CancelaItemVendido(3);
       },
       [](Emulador& e) { e.ecf.CancelaItemVendido(3); }, "Item (003) já foi cancelado."},
      {"payment after the total",
       [](Emulador& e) {
         e.CupomAtePagamento();
         e.ecf.EfetuaPagamento("01", 32.50);
       },
       [](Emulador& e) { e.ecf.EfetuaPagamento("01", 1); }, "Total pago já foi atingido Cupom deve ser encerrado"},
      {"close before the total is paid",
       [](Emulador& e) {
         e.CupomAtePagamento();
         e.ecf.EfetuaPagamento("01", 30);
       },
       [](Emulador& e) { e.ecf.FechaCupom(); }, "Total Pago é inferior ao Total do Cupom"},
      {"second Z of the day", [](Emulador& e) { e.ecf.ReducaoZ(); }, [](Emulador& e) { e.ecf.ReducaoZ(); },
       "Dia já foi fechado. Redução Z já emitida"},
      {"voucher for a method the coupon did not use",
       [](Emulador& e) {
         std::string cheque = "CHEQUE";
         e.ecf.ProgramaFormaPagamento(cheque);
         e.CupomAtePagamento();
         e.ecf.EfetuaPagamento("01", 32.50);
         e.ecf.FechaCupom();
       },
       [](Emulador& e) { e.ecf.AbreCupomVinculado("1", "02", 10); },
       "Forma de Pagamento: CHEQUE               não foi utilizada no Cupom anterior"},
      {"voucher after an X reading",
       [](Emulador& e) {
         e.CupomAtePagamento();
         e.ecf.EfetuaPagamento("01", 32.50);
         e.ecf.FechaCupom();
         e.ecf.LeituraX();
       },
       [](Emulador& e) { e.ecf.AbreCupomVinculado("1", "01", 10); }, "Ultimo Documento não é Cupom"},
      {"movement day after the clock",
       [](Emulador& e) {
         e.AvancarDias(1);
         e.ecf.ReducaoZ();
         e.AvancarDias(-1);
       },
       [](Emulador& e) { e.ecf.AbreCupom(); },
       "Erro ! A Data da Impressora: 11/03/2026\u201a maior do que a Data atual: 10/03/2026"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Emulador e;
    e.ecf.Ativar();
    c.preparar(e);
    const std::string impresso = e.Impresso(), estado = e.ConteudoEstado();
    EXPECT_EQ(ExceptionMessage([&] { c.operar(e); }), c.mensagem);
    EXPECT_EQ(e.Impresso(), impresso);
    EXPECT_EQ(e.ConteudoEstado(), estado);
  }
}

// ---- The day -------------------------------------------------------------------------------------

TEST(EmuladorNaoFiscal, DayCycleWithTheClock) {
  Emulador e;
  e.ecf.Ativar();
  e.CupomAtePagamento();
  e.ecf.EfetuaPagamento("01", 50);
  e.ecf.FechaCupom();
  const double gt = e.ecf.GrandeTotal();
  EXPECT_DOUBLE_EQ(gt, 33.28);
  e.ecf.ReducaoZ();
  EXPECT_EQ(e.ecf.Estado(), devices::estBloqueada);
  EXPECT_EQ(e.ecf.NumCupom(), "000002");
  EXPECT_DOUBLE_EQ(e.ecf.GrandeTotal(), gt);
  EXPECT_DOUBLE_EQ(e.ecf.VendaBruta(), 0);
  EXPECT_DOUBLE_EQ(e.ecf.ECF().TotalSubstituicaoTributaria(), 0);
  for (const auto& f : e.Driver().FormasPagamentoEmuladas()) EXPECT_DOUBLE_EQ(f.fsTotalDia, 0);
  EXPECT_EQ(e.Chave("Variaveis", "Estado"), "6");
  EXPECT_NE(ExceptionMessage([&] { e.ecf.AbreCupom(); }), "");

  e.AvancarDias(1);
  EXPECT_EQ(e.ecf.Estado(), devices::estRequerX);
  EXPECT_EQ(e.Chave("Variaveis", "Estado"), "8");
  e.ecf.LeituraX();
  EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(e.Chave("Variaveis", "DiaMovimento"), "11/03/2026");

  // A day change without a Z: a Z is required, a report is still allowed and the requirement
  // stays after it, since the report does not renew the day.
  e.AvancarDias(1);
  EXPECT_EQ(e.ecf.Estado(), devices::estRequerZ);
  e.ecf.AbreRelatorioGerencial();
  EXPECT_EQ(e.ecf.Estado(), devices::estRequerZ);
  e.ecf.FechaRelatorio();
  EXPECT_EQ(e.ecf.Estado(), devices::estRequerZ);
  e.ecf.ReducaoZ();
  EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(e.Chave("Variaveis", "ReducoesZ"), "2");
  // A restart keeps the day: the state file read back gives the same state.
  e.ecf.Desativar();
  e.ecf.Ativar();
  EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(e.ecf.NumCupom(), "000005");
}

TEST(EmuladorNaoFiscal, VoucherAfterTheCouponAndCancellationAfterTheClose) {
  Emulador e;
  e.ecf.Ativar();
  e.CupomAtePagamento();
  e.ecf.EfetuaPagamento("01", 50);
  e.ecf.FechaCupom();
  e.ecf.AbreCupomVinculado("1", "01", 32.50);
  EXPECT_EQ(e.ecf.Estado(), devices::estRelatorio);
  EXPECT_NE(e.Impresso().find("COO do documento de compra:" + std::string(15, ' ') + "000001"), std::string::npos);
  EXPECT_NE(e.Impresso().find("VALOR TOTAL DA COMPRA   R$:" + std::string(16, ' ') + "32,50"), std::string::npos);
  e.ecf.LinhaCupomVinculado("Via do cliente");
  e.ecf.FechaRelatorio();
  EXPECT_EQ(e.ecf.NumCDC(), "000001");

  // A closed coupon cancelled: a document of its own with the next COO naming the one before.
  Emulador c;
  c.ecf.Ativar();
  c.CupomAtePagamento();
  c.ecf.EfetuaPagamento("01", 32.50);
  c.ecf.FechaCupom();
  c.ecf.CancelaCupom();
  EXPECT_EQ(c.ecf.NumCupom(), "000002");
  EXPECT_NE(c.Impresso().find("COO do Cupom Cancelado:" + std::string(19, ' ') + "000001"), std::string::npos);
  EXPECT_DOUBLE_EQ(c.ecf.ECF().TotalSubstituicaoTributaria(), 0);
  EXPECT_DOUBLE_EQ(c.Driver().FormasPagamentoEmuladas()[0].fsTotalDia, 0);
  EXPECT_EQ(c.Chave("Variaveis", "CuponsCancelados"), "1");
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.CancelaCupom(); }), "Último Documento não é Cupom");

  // A coupon cancelled while being paid leaves nothing paid behind.
  Emulador p;
  p.ecf.Ativar();
  p.CupomAtePagamento();
  p.ecf.EfetuaPagamento("01", 20);
  p.ecf.CancelaCupom();
  EXPECT_DOUBLE_EQ(p.ecf.TotalPago(), 0);
}

TEST(EmuladorNaoFiscal, NonFiscalReceiptThroughTheCouponOperations) {
  Emulador e;
  e.ecf.Ativar();
  std::string tipo = "SUPRIMENTO";
  e.ecf.ProgramaComprovanteNaoFiscal(tipo);
  e.ecf.AbreNaoFiscal();
  e.ecf.RegistraItemNaoFiscal("01", 100);
  EXPECT_EQ(ExceptionMessage([&] { e.Driver().RegistraItemNaoFiscal("09", 1); }), "Comprovante Não Fiscal 09 Inválido");
  e.ecf.SubtotalizaNaoFiscal(0);
  e.ecf.EfetuaPagamentoNaoFiscal("01", 100);
  e.ecf.FechaNaoFiscal();
  EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
  EXPECT_DOUBLE_EQ(e.Driver().ComprovantesEmulados()[0].fsTotalDia, 100);
  EXPECT_NE(e.Impresso().find("001" + std::string(9, ' ') + "SUPRIMENTO" + std::string(20, ' ') + "100,00\r\n"),
            std::string::npos);
}

// ---- Tables ------------------------------------------------------------------------------------

TEST(EmuladorNaoFiscal, TablesAreProgrammedOnceAndReadBackAfterARestart) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.ProgramaAliquota(18, 't');
  e.ecf.ProgramaAliquota(18, 't');
  e.ecf.ProgramaAliquota(5, 'T');
  e.ecf.ProgramaAliquota(5, 'S');
  TOrvoECFFormaPagamento* cheque = e.ecf.AchaFPGDescricao("CHEQUE");
  ASSERT_NE(cheque, nullptr);
  EXPECT_EQ(cheque->Indice, "02");
  EXPECT_EQ(cheque->Descricao, "CHEQUE              ");
  std::string dinheiro = " dinheiro ";
  e.ecf.ProgramaFormaPagamento(dinheiro);
  EXPECT_EQ(dinheiro, " dinheiro ");
  std::string f = "F";
  EXPECT_EQ(e.ecf.ECF().AchaICMSAliquota(f), nullptr);
  EXPECT_EQ(f, "01");

  auto conferir = [](Emulador& x) {
    const auto& aliquotas = x.Driver().AliquotasEmuladas();
    ASSERT_EQ(aliquotas.size(), 6u);
    EXPECT_DOUBLE_EQ(aliquotas[3].fsAliquota, 18);
    EXPECT_FALSE(aliquotas[3].fsISS);
    EXPECT_DOUBLE_EQ(aliquotas[4].fsAliquota, 5);
    EXPECT_FALSE(aliquotas[4].fsISS);
    EXPECT_TRUE(aliquotas[5].fsISS);
    TOrvoECFAliquotas& base = x.ecf.Aliquotas();
    ASSERT_EQ(base.Count(), 6);
    EXPECT_EQ(base[3]->Indice, "04");
    EXPECT_EQ(base[5]->Tipo(), 'S');
    const auto& formas = x.Driver().FormasPagamentoEmuladas();
    ASSERT_EQ(formas.size(), 2u);
    EXPECT_EQ(formas[1].fsIndice, "02");
    // The state file keeps no trailing blanks.
    EXPECT_EQ(rtl::Trim(formas[1].fsDescricao), "CHEQUE");
  };
  conferir(e);
  std::string t5 = "T5";
  TOrvoECFAliquota* a = e.ecf.ECF().AchaICMSAliquota(t5);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Indice, "05");

  Emulador depois;
  depois.Driver().SetNomeArqINI(e.Estado());
  e.ecf.Desativar();
  depois.ecf.Ativar();
  conferir(depois);
}

TEST(EmuladorNaoFiscal, ShrunkListsLeaveNoStaleSectionsBehind) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.AbreCupom();
  for (int i = 0; i < 3; ++i) e.ecf.VendeItem("1", "X", "FF", 1, 1);
  e.ecf.CancelaCupom();
  e.ecf.AbreCupom();
  e.ecf.VendeItem("1", "Y", "FF", 1, 1);
  const auto secoes = SecoesDoArquivo(e.Estado());
  EXPECT_NE(std::find(secoes.begin(), secoes.end(), "Item_Cupom000"), secoes.end());
  EXPECT_EQ(std::find(secoes.begin(), secoes.end(), "Item_Cupom001"), secoes.end());
  EXPECT_EQ(std::find(secoes.begin(), secoes.end(), "Item_Cupom002"), secoes.end());
}

// ---- Pending lines and failures ------------------------------------------------------------------

TEST(EmuladorNaoFiscal, PendingLinesLeftByAnEarlierRunArePrintedAtActivation) {
  Emulador e;
  e.ecf.Ativar();
  e.ecf.Desativar();
  WriteFileBytes(e.Pendente(), "PRIMEIRA LINHA\r\nSEGUNDA LINHA\r\n");
  e.ecf.Ativar();
  EXPECT_EQ(e.Impresso(), kInicio + kInicio + "PRIMEIRA LINHA\r\nSEGUNDA LINHA\r\n");
  EXPECT_EQ(ReadFileBytes(e.Pendente()), "");
}

// The state file made impossible to write: by its permission (which binds a user without root,
// so the cases run as one) and by a folder standing in its place.
struct Bloqueio {
  const char* nome;
  std::function<bool(const std::string&)> bloquear;  // false: it could not be blocked
  std::function<void(const std::string&)> liberar;
};

std::vector<Bloqueio> Bloqueios() {
  return {
      {"read-only file",
       [](const std::string& arq) { return ::chmod(arq.c_str(), 0444) == 0; },
       [](const std::string& arq) { ::chmod(arq.c_str(), 0644); }},
      {"folder in its place",
       [](const std::string& arq) {
         std::filesystem::rename(arq, arq + ".guardado");
         std::filesystem::create_directories(arq + "/ocupado");
         return true;
       },
       [](const std::string& arq) {
         std::filesystem::remove_all(arq);
         std::filesystem::rename(arq + ".guardado", arq);
       }},
  };
}

TEST(EmuladorNaoFiscal, AFailedStateFileWriteRollsBackAndRaises) {
  orvo::testing::ComoUsuarioSemPrivilegios([] {
    for (const Bloqueio& b : Bloqueios()) {
      SCOPED_TRACE(b.nome);
      Emulador e;
      e.ecf.Ativar();
      e.ecf.AbreCupom();
      e.ecf.VendeItem("1", "X", "FF", 1, 1.5);
      const std::string estado = e.ConteudoEstado();
      ASSERT_TRUE(b.bloquear(e.Estado()));
      EXPECT_NE(ExceptionMessage([&] { e.ecf.VendeItem("2", "Y", "NN", 1, 2); }), "");
      EXPECT_EQ(e.ecf.NumUltItem(), 1);
      EXPECT_DOUBLE_EQ(e.ecf.Subtotal(), 1.5);
      EXPECT_DOUBLE_EQ(e.ecf.GrandeTotal(), 1.5);
      EXPECT_DOUBLE_EQ(e.ecf.ECF().TotalNaoTributado(), 0);
      EXPECT_NE(ExceptionMessage([&] { e.ecf.SubtotalizaCupom(); }), "");
      EXPECT_EQ(e.ecf.Estado(), devices::estVenda);
      b.liberar(e.Estado());
      EXPECT_EQ(e.ConteudoEstado(), estado);
      e.ecf.VendeItem("2", "Y", "NN", 1, 2);
      EXPECT_EQ(e.Chave("Item_Cupom001", "Descricao"), "Y");
      EXPECT_DOUBLE_EQ(e.ecf.Subtotal(), 3.5);

      // A document start that cannot be recorded prints nothing and keeps the COO.
      e.ecf.SubtotalizaCupom();
      e.ecf.EfetuaPagamento("01", 3.5);
      e.ecf.FechaCupom();
      const std::string impresso = e.Impresso();
      ASSERT_TRUE(b.bloquear(e.Estado()));
      EXPECT_NE(ExceptionMessage([&] { e.ecf.AbreCupom(); }), "");
      EXPECT_EQ(e.Impresso(), impresso);
      EXPECT_EQ(e.ecf.NumCupom(), "000001");
      EXPECT_EQ(e.ecf.Estado(), devices::estLivre);
      b.liberar(e.Estado());
      e.ecf.AbreCupom();
      EXPECT_EQ(e.ecf.NumCupom(), "000002");
      EXPECT_EQ(e.Chave("Variaveis", "NumCupom"), "2");
    }
  });
}

// ---- PAF reports from the auxiliary file ------------------------------------------------------------

// An auxiliary file that authorises every printer and holds the program's identification.
struct AuxiliarComIdentificacao : IArquivoAuxiliarECF {
  TOrvoECFIdentificacaoPAF id;
  void VerificaReCarregarArquivo() override {}
  int AchaIndiceECF(const std::string&) override { return 0; }
  int VerificarGTECF(const std::string&, double&) override { return 0; }
  void AtualizarValorGT(const std::string&, double) override {}
  TOrvoECFIdentificacaoPAF* IdentificacaoPAF() override { return &id; }
};

TEST(EmuladorNaoFiscal, PafReportsTakeTheIdentificationOfTheAuxiliaryFile) {
  Emulador e;
  AuxiliarComIdentificacao aac;
  aac.id.NumeroLaudo = "XYZ0992026";
  aac.id.Paf.PerfilRequisitos = "T";
  aac.id.Paf.UFContribuinte = "SP";
  aac.id.Paf.Nome = "CAIXA RAPIDO";
  e.ecf.SetAAC(&aac);
  e.ecf.Ativar();
  e.ecf.PafMF_RelIdentificacaoPafECF(nullptr, 0);
  EXPECT_NE(e.Impresso().find("LAUDO NUMERO: XYZ0992026"), std::string::npos);
  struct Caso {
    const char* versao;
    bool umaLinha;
  };
  for (const Caso& c : {Caso{"02.01", true}, Caso{"01.10", false}}) {
    SCOPED_TRACE(c.versao);
    aac.id.VersaoER = c.versao;
    const size_t antes = e.Impresso().size();
    e.ecf.PafMF_RelParametrosConfiguracao(nullptr, 0);
    const std::string relatorio = e.Impresso().substr(antes);
    EXPECT_EQ(relatorio.find("Perfil de Requisitos Configurado: T - UF: SP") != std::string::npos, c.umaLinha);
    EXPECT_EQ(relatorio.find("Nome Comercial.........: CAIXA RAPIDO") != std::string::npos, !c.umaLinha);
  }
  aac.id.VersaoER = "sem numero";
  EXPECT_NE(ExceptionMessage([&] { e.ecf.PafMF_RelParametrosConfiguracao(nullptr, 0); }), "");
  e.ecf.Desativar();
  e.ecf.SetAAC(nullptr);
}

TEST(EmuladorNaoFiscal, EveryRecordingStepRollsBackAndRaisesWhenTheStateFileCannotBeWritten) {
  struct Caso {
    const char* nome;
    std::function<void(Emulador&)> preparar, operar, conferir;
  };
  const std::vector<Caso> casos = {
      {"item cancel",
       [](Emulador& e) {
         e.ecf.AbreCupom();
         e.ecf.VendeItem("1", "X", "FF", 1, 1.5);
       },
       [](Emulador& e) { e.ecf.CancelaItemVendido(1); },
       [](Emulador& e) {
         EXPECT_DOUBLE_EQ(e.Driver().ItensCupom()[0].fsQtd, 1);
         EXPECT_DOUBLE_EQ(e.ecf.Subtotal(), 1.5);
       }},
      {"payment", [](Emulador& e) { e.CupomAtePagamento(); }, [](Emulador& e) { e.ecf.EfetuaPagamento("01", 50); },
       [](Emulador& e) {
         EXPECT_DOUBLE_EQ(e.ecf.TotalPago(), 0);
         EXPECT_TRUE(e.Driver().PagamentosCupom().empty());
         EXPECT_DOUBLE_EQ(e.Driver().FormasPagamentoEmuladas()[0].fsTotalDia, 0);
       }},
      {"close",
       [](Emulador& e) {
         e.CupomAtePagamento();
         e.ecf.EfetuaPagamento("01", 32.50);
       },
       [](Emulador& e) { e.ecf.FechaCupom(); },
       [](Emulador& e) {
         EXPECT_EQ(e.ecf.Estado(), devices::estPagamento);
         EXPECT_DOUBLE_EQ(e.ecf.TotalPago(), 32.50);
       }},
      {"coupon cancel",
       [](Emulador& e) {
         e.ecf.AbreCupom();
         e.ecf.VendeItem("1", "X", "FF", 1, 1.5);
       },
       [](Emulador& e) { e.ecf.CancelaCupom(); },
       [](Emulador& e) {
         EXPECT_EQ(e.ecf.Estado(), devices::estVenda);
         EXPECT_EQ(e.ecf.NumUltItem(), 1);
       }},
      {"non-fiscal entry",
       [](Emulador& e) {
         std::string tipo = "SUPRIMENTO";
         e.ecf.ProgramaComprovanteNaoFiscal(tipo);
         e.ecf.AbreNaoFiscal();
       },
       [](Emulador& e) { e.ecf.RegistraItemNaoFiscal("01", 10); },
       [](Emulador& e) {
         EXPECT_DOUBLE_EQ(e.ecf.Subtotal(), 0);
         EXPECT_DOUBLE_EQ(e.Driver().ComprovantesEmulados()[0].fsTotalDia, 0);
       }},
      {"report close", [](Emulador& e) { e.ecf.AbreRelatorioGerencial(); }, [](Emulador& e) { e.ecf.FechaRelatorio(); },
       [](Emulador& e) { EXPECT_EQ(e.ecf.Estado(), devices::estRelatorio); }},
      {"rate programming", [](Emulador&) {}, [](Emulador& e) { e.ecf.ProgramaAliquota(12, 'T'); },
       [](Emulador& e) { EXPECT_EQ(e.Driver().AliquotasEmuladas().size(), 3u); }},
  };
  orvo::testing::ComoUsuarioSemPrivilegios([&] {
    for (const Bloqueio& b : Bloqueios())
      for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(b.nome) + ": " + c.nome);
        Emulador e;
        e.ecf.Ativar();
        c.preparar(e);
        const std::string estado = e.ConteudoEstado();
        ASSERT_TRUE(b.bloquear(e.Estado()));
        EXPECT_NE(ExceptionMessage([&] { c.operar(e); }), "");
        c.conferir(e);
        b.liberar(e.Estado());
        EXPECT_EQ(e.ConteudoEstado(), estado);
        c.operar(e);
      }
  });
}

// ---- Other ports ---------------------------------------------------------------------------------

// What a short managerial report prints after a first activation.
void ImprimirRelatorio(Emulador& e) {
  e.ecf.Ativar();
  e.ecf.AbreRelatorioGerencial();
  e.ecf.LinhaRelatorioGerencial("Conferencia de caixa");
  e.ecf.FechaRelatorio();
  e.ecf.Desativar();
}

TEST(EmuladorNaoFiscal, ThePrintQueueAndThePseudoTerminalReceiveWhatTheFilePortDoes) {
  Emulador arquivo;
  ImprimirRelatorio(arquivo);
  const std::string esperado = arquivo.Impresso();
  ASSERT_GT(esperado.size(), kInicio.size());

  orvo::testing::LocalPrintService servico({"emulador"});
  ASSERT_TRUE(servico.started()) << servico.log();
  Emulador fila("RAW:emulador");
  ImprimirRelatorio(fila);
  EXPECT_EQ(servico.WaitForQueueFile("emulador", esperado.size()), esperado) << servico.log();

  orvo::testing::ScriptedSerialDevice pty;
  ASSERT_FALSE(pty.SlavePath().empty()) << pty.Error();
  std::mutex trava;
  std::string recebido;
  pty.Responder([&](const std::string& bytes) {
       std::lock_guard<std::mutex> l(trava);
       recebido += bytes;
       return std::string();
     })
      .Start();
  Emulador serial(pty.SlavePath());
  ImprimirRelatorio(serial);
  pty.Finish(500);
  std::lock_guard<std::mutex> l(trava);
  EXPECT_EQ(recebido, esperado);
}

TEST(EmuladorNaoFiscal, APrinterOffLineIsReportedAtADocumentStartAndAfterASend) {
  orvo::testing::ScriptedSerialDevice pty;
  ASSERT_FALSE(pty.SlavePath().empty()) << pty.Error();
  pty.Responder([](const std::string&) { return std::string(); }).Start();
  Emulador e(pty.SlavePath());
  e.ecf.SetTimeOut(1);
  bool emLinha = true;
  e.ecf.Device().Serial().ModemStatusOverride = [&] { return emLinha ? TIOCM_CTS : 0; };
  e.ecf.Ativar();
  emLinha = false;
  const std::string estado = e.ConteudoEstado();
  EXPECT_EQ(ExceptionMessage([&] { e.ecf.AbreCupom(); }), "Impressora: NaoFiscal não está pronta.");
  EXPECT_EQ(e.ecf.NumCupom(), "000000");
  EXPECT_EQ(e.ConteudoEstado(), estado);
  // Nor does a managerial report that cannot start use up its counters.
  EXPECT_EQ(ExceptionMessage([&] { e.ecf.AbreRelatorioGerencial(); }), "Impressora: NaoFiscal não está pronta.");
  EXPECT_EQ(e.ecf.NumGNF(), "000000");
  EXPECT_EQ(e.ecf.NumGRG(), "000000");
  EXPECT_EQ(e.ConteudoEstado(), estado);
  // Bytes already sent: the wait for the printer ends after the time-out.
  EXPECT_EQ(ExceptionMessage([&] { e.ecf.LinhaRelatorioGerencial("linha"); }),
            "Impressora: NaoFiscal não está pronta.");
  emLinha = true;
  e.ecf.AbreCupom();
  EXPECT_EQ(e.ecf.NumCupom(), "000001");
  // A linked voucher that cannot start uses none up either.
  e.ecf.VendeItem("7891000100103", "ARROZ TIPO 1", "FF", 1, 10);
  e.ecf.SubtotalizaCupom(0);
  e.ecf.EfetuaPagamento("01", 10);
  e.ecf.FechaCupom();
  emLinha = false;
  const std::string gnf = e.ecf.NumGNF();
  EXPECT_EQ(ExceptionMessage([&] { e.ecf.AbreCupomVinculado("1", "01", 10); }),
            "Impressora: NaoFiscal não está pronta.");
  EXPECT_EQ(e.ecf.NumGNF(), gnf);
  EXPECT_EQ(e.ecf.NumCDC(), "000000");
  emLinha = true;
  e.ecf.Desativar();
  pty.Finish(500);
}

}  // namespace
}  // namespace orvo::ecf
