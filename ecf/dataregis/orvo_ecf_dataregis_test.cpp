// ecf/dataregis/orvo_ecf_dataregis_test.cpp — the DataRegis driver against a DataRegis printer on
// a pseudo-terminal: frames and their check byte, reply blocks, the result codes and their texts,
// the status request that follows an acknowledged command, identification by firmware
// generation, registers and tables, item fields, the coupon kept across a restart of the driver,
// the summer-time switch and cheques. Expected bytes are written out here from the printer's
// protocol.
#include "ecf/dataregis/orvo_ecf_dataregis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "ecf/dataregis/dataregis_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDataRegis;
using orvo::ecf::testing::ErroDaParada;
using orvo::ecf::testing::FimDeLeituraNaParada;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraDataRegis;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The bench with the driver's data folder in a temporary folder and the printer's generation.
struct BancadaDR : BancadaDataRegis {
  TempDir pasta;
  explicit BancadaDR(const std::string& geracao = "05") {
    impressora.Geracao(geracao);
    D().PastaDados = pasta.path().string();
  }
};

std::string Bytes(std::initializer_list<int> b) {
  std::string r;
  for (int c : b) r += static_cast<char>(c);
  return r;
}

TEST(DataRegisQuadro, FrameCheckByteAndSequence) {
  const struct {
    std::string comando;
    int seqAntes;
    std::string quadro;
    int seqDepois;
  } casos[] = {
      {"RA", 0, Bytes({0xFE, 0x01, 0x52, 0x01, 0x41, 0x94}), 1},
      {"PS", 6, Bytes({0xFE, 0x07, 0x50, 0x01, 0x53, 0xA4}), 7},
      {"R", 249, Bytes({0xFE, 0xFA, 0x52, 0x00, 0x52}), 250},
      {"R", 250, Bytes({0xFE, 0x01, 0x52, 0x00, 0x52}), 1},
      {"", 17, "", 17},
      // The check byte wraps at 256: "Z01T1800" with its count sums to 0x1DF.
      {"Z01T1800", 2, Bytes({0xFE, 0x03, 0x5A, 0x07, '0', '1', 'T', '1', '8', '0', '0', 0xDF}), 3},
  };
  for (const auto& c : casos) {
    int seq = c.seqAntes;
    EXPECT_EQ(HexaECF(TOrvoECFDataRegis::MontaFrame(c.comando, seq)), HexaECF(c.quadro)) << c.comando;
    EXPECT_EQ(seq, c.seqDepois) << c.comando;
  }
}

TEST(DataRegisQuadro, PayloadOfTheReplyBlocks) {
  const std::string fe("\xFE\x01\x00", 3);
  const struct {
    const char* nome;
    std::string bruta, payload;
  } casos[] = {
      {"um bloco final", "\x08" + fe + "dABCDEF" + "\x55\x1A\r", "ABCDEF"},
      {"dois blocos", "\x06" + fe + "R12" + "\x11\r" + fe + "R345" + "\x22\x1A\r", "12345"},
      {"sem bloco", "\x06\r", ""},
      {"bloco sem CR", "\x08" + fe + "pXYZ" + "\x33", "XY"},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFDataRegis::ExtrairResposta(c.bruta), c.payload) << c.nome;
}

TEST(DataRegisRespostas, ResultCodesAndTheirTexts) {
  const std::string erro = "Erro retornado pela Impressora: DataRegis\n\n";
  const std::string status = std::string("\x06") + ImpressoraDataRegis::Bloco('R', "LS N ");
  const struct {
    const char* nome;
    std::string bruta;
    std::string mensagem;  // empty: success
  } casos[] = {
      {"EOT", "\x04\r", ""},
      {"fora da tabela", "\x06" + ImpressoraDataRegis::Bloco('R', "LS N L"), erro + "Erro Código (L)"},
      {"estado", "\x06" + ImpressoraDataRegis::Bloco('R', "LS N N"), erro + "ESTADO INVÁLIDO"},
      {"acento agudo", "\x06" + ImpressoraDataRegis::Bloco('R', "LS N H"),
       erro + "Quantidade ou´Número de Relatórios Gerenciais Inválido"},
      {"payload curto", status, erro + "Não foi possivel detectar o Erro"},
      {"quinto byte alheio", "\x08" + ImpressoraDataRegis::Bloco('Q', "ABC"), erro + "Resposta do ECF inválida"},
      {"quinto byte certo", "\x08" + ImpressoraDataRegis::Bloco('N', "ABC"), ""},
  };
  for (const auto& c : casos) {
    BancadaDR b;
    b.Ativar();
    b.impressora.Resposta("N", c.bruta);
    if (c.mensagem.empty()) {
      EXPECT_NO_THROW(b.D().AbreGaveta()) << c.nome;
    } else {
      EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), c.mensagem) << c.nome;
    }
  }
}

TEST(DataRegisRespostas, OutOfPaperGoesToThePaperTreatment) {
  BancadaDR b;
  b.Ativar();
  b.impressora.Falha("N", 'P');
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), "FIM DE PAPEL");
  b.D().IgnorarErroSemPapel = true;
  b.impressora.Falha("N", 'P');
  EXPECT_NO_THROW(b.D().AbreGaveta());
}

TEST(DataRegisLeitura, AnAcknowledgedCommandAsksForTheStatusWithTheNextNumber) {
  BancadaDR b;
  b.Ativar();
  const int antes = b.D().SEQ();
  b.D().AbreGaveta();
  const auto q = b.impressora.Quadros();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].comando, "N");
  EXPECT_EQ(q[0].seq, antes + 1);
  EXPECT_EQ(q[1].comando, "R");
  EXPECT_EQ(q[1].seq, antes + 2);
  EXPECT_EQ(b.D().SEQ(), antes + 2);
  // The status block is acknowledged with one EOT.
  EXPECT_EQ(b.impressora.EsperarEots(1), 1);
  EXPECT_EQ(b.D().ACK(), 0x06);
}

TEST(DataRegisLeitura, EveryBlockOfALongReplyIsAcknowledged) {
  BancadaDR b;
  b.Ativar();
  // Two blocks come in one go: one EOT for what arrived, and the reply ends at 1A 0D.
  b.impressora.Resposta("L", "\x08" + ImpressoraDataRegis::Bloco('L', "DINHEIRO", false) +
                                 ImpressoraDataRegis::Bloco('L', "      T00000000001000"));
  b.D().CarregaFormasPagamento();
  EXPECT_GE(b.impressora.EsperarEots(1), 1);
  ASSERT_EQ(b.D().FormasPagamento().Count(), 1);
  EXPECT_EQ(b.D().FormasPagamento()[0]->Descricao, "DINHEIRO");
  EXPECT_DOUBLE_EQ(b.D().FormasPagamento()[0]->Total, 10.0);
}

// A stop of the program asked while a block of a long reply came in: the printer is not asked
// for the next block; the read ends with the stop's error.
TEST(DataRegisLeitura, AStopWhileABlockCameInAsksForNoMore) {
  BancadaDR b;
  b.Ativar();
  // What the activation sent has reached the printer.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int eots = b.impressora.Eots();
  EXPECT_EQ(FimDeLeituraNaParada(b.D(), "\x08" + ImpressoraDataRegis::Bloco('L', "DINHEIRO", false)),
            ErroDaParada(b.D().ModeloStr()));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(b.impressora.Eots(), eots);
}

TEST(DataRegisAtivacao, IdentificationFallsBackByGeneration) {
  const struct {
    std::string geracao;
    std::vector<std::string> comandos;
    std::string numECF, numSerie;
  } casos[] = {
      {"03", {"PS"}, "007", "DR1234"},
      {"04", {"PS", "R", "l", "R", "PA"}, "007", "DR1234"},
      {"05", {"PS", "R", "l"}, "007", "DR12345"},
  };
  for (const auto& c : casos) {
    BancadaDR b(c.geracao);
    b.ecf.Ativar();
    auto vistos = b.impressora.Comandos();
    vistos.resize(c.comandos.size());
    EXPECT_EQ(vistos, c.comandos) << c.geracao;
    EXPECT_EQ(b.D().NumVersao(), "010" + c.geracao);
    EXPECT_EQ(b.D().Geracao(), c.geracao);
    EXPECT_EQ(b.D().NumECF(), c.numECF) << c.geracao;
    EXPECT_EQ(b.D().NumSerie(), c.numSerie) << c.geracao;
    EXPECT_EQ(b.D().ArqINI(), (b.pasta / "OrvoECFDataRegis007.ini").string());
  }
}

TEST(DataRegisAtivacao, RefusesAPortThatIsNotSerialAndAPrinterWithoutVersion) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfDataRegis);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "Esse modelo de impressora requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));

  BancadaDR b("01");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), "Erro inicializando a impressora DataRegis");
  EXPECT_FALSE(b.ecf.Ativo());
}

TEST(DataRegisEstado, TheStateLetterPaperAndDrawer) {
  const struct {
    char letra;
    TOrvoECFEstado estado;
  } casos[] = {{'A', devices::estRequerX},   {'F', devices::estPagamento}, {'I', devices::estNaoFiscal},
               {'L', devices::estLivre},     {'O', devices::estRequerZ},   {'R', devices::estRelatorio},
               {'V', devices::estVenda},     {'X', devices::estBloqueada}, {'Q', devices::estDesconhecido}};
  BancadaDR b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.EstadoLetra(c.letra);
    b.impressora.EsquecerComandos();
    EXPECT_EQ(b.D().Estado(), c.estado) << c.letra;
    EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"R"})) << c.letra;
  }
  b.impressora.EstadoLetra('L');
  for (bool pouco : {false, true}) {
    b.impressora.PoucoPapel(pouco);
    EXPECT_EQ(b.D().PoucoPapel(), pouco);
  }
  EXPECT_FALSE(b.D().GavetaAberta());
  b.impressora.Resposta("R", "\x06" + ImpressoraDataRegis::Bloco('R', "LS A K"));
  EXPECT_TRUE(b.D().GavetaAberta());
}

// A status request answered without a status (an EOT, a byte of no reply) holds no answer: the
// state is the unreadable-answer error, never the state an earlier command left; the paper and the
// drawer are that error too, never plenty of paper or a drawer open.
TEST(DataRegisEstado, AStatusRequestAnsweredWithoutAStatusIsTheNamedError) {
  using Ler = std::function<void(TOrvoECFDataRegis&)>;
  const struct {
    Ler ler;
    const char* campo;
  } leituras[] = {
      {[](TOrvoECFDataRegis& d) { d.Estado(); }, "Estado"},
      {[](TOrvoECFDataRegis& d) { d.PoucoPapel(); }, "PoucoPapel"},
      {[](TOrvoECFDataRegis& d) { d.GavetaAberta(); }, "GavetaAberta"},
  };
  for (const auto& l : leituras)
    for (const char* resposta : {"\x04\r", "?\r"}) {
      BancadaDR b;
      b.Ativar();
      b.impressora.EstadoLetra('V');
      ASSERT_EQ(b.D().Estado(), devices::estVenda);
      b.impressora.Resposta("R", resposta);
      EXPECT_EQ(ExceptionMessage([&] { l.ler(b.D()); }), RespostaIlegivelEsperada(l.campo, "")) << l.campo;
      EXPECT_EQ(b.D().Estado(), devices::estVenda) << l.campo << ": the next status reads";
    }
}

TEST(DataRegisRegistradores, RegistersByGeneration) {
  {
    BancadaDR b("03");
    b.Ativar();
    EXPECT_EQ(b.D().NumCRO(), "");
    EXPECT_EQ(b.D().NumCCF(), "");
    EXPECT_TRUE(b.impressora.Comandos().empty());
    EXPECT_EQ(b.D().NumCupom(), "000120");
    EXPECT_TRUE(b.D().HorarioVerao() == false);
    EXPECT_EQ(b.D().CNPJ(), "12345678000195      ");
  }
  BancadaDR b("05");
  b.Ativar();
  EXPECT_EQ(b.D().NumCRO(), "002");
  EXPECT_EQ(b.D().NumCCF(), "000055");
  EXPECT_EQ(b.D().NumCRZ(), "0015");
  EXPECT_EQ(b.D().NumCOOInicial(), "000100");
  EXPECT_EQ(b.D().NumCupom(), "000120");
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 1234.56);
  EXPECT_EQ(b.D().GetOperador(), 42);
  b.impressora.Relogio("01/02/27", 23, 59, true);
  EXPECT_EQ(b.D().DataHora(), rtl::EncodeDate(2027, 2, 1) + rtl::EncodeTime(23, 59, 0, 0));
  EXPECT_TRUE(b.D().HorarioVerao());
}

TEST(DataRegisTabelas, RatesOfQAndP) {
  {
    BancadaDR b("04");
    b.impressora.Aliquotas("02T1800S0500", "");
    b.Ativar();
    b.D().CarregaAliquotas();
    auto& a = b.D().Aliquotas();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0]->Indice, "00");
    EXPECT_EQ(a[0]->Tipo(), 'T');
    EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18.00);
    EXPECT_EQ(a[1]->Indice, "01");
    EXPECT_EQ(a[1]->Tipo(), 'S');
    EXPECT_DOUBLE_EQ(a[1]->Aliquota, 5.00);
  }
  BancadaDR b("05");
  b.impressora.Aliquotas("", std::string("T1800") + "00000000012345" + "f0000" + "00000000000200" + "S0500" +
                                 std::string(14, '0') + std::string(14, '9'));
  b.Ativar();
  b.D().CarregaAliquotas();
  auto& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 3);
  EXPECT_DOUBLE_EQ(a[0]->Total, 123.45);
  EXPECT_EQ(a[1]->Tipo(), 'T');
  EXPECT_EQ(b.D().IndFF(), "01");
  EXPECT_EQ(a[2]->Tipo(), 'S');
  std::string s5 = "S5";
  b.D().AchaICMSAliquota(s5);
  EXPECT_EQ(s5, "05");
  EXPECT_DOUBLE_EQ(b.D().TotalSubstituicaoTributaria(), 2.00);
}

// A whole number of the printer's answer that does not read is the named error, never 0; the
// table being read is dropped whole and read again at its next use.
TEST(DataRegisRespostaIlegivel, AGarbledWholeNumberIsTheNamedError) {
  const std::string kLoja = std::string("LOJA 1") + std::string(8, ' ') + "001" "    ";
  const struct {
    const char* nome;
    const char* geracao;
    std::function<void(ImpressoraDataRegis&)> preparar;
    std::function<void(TOrvoECFDataRegis&)> ler;
    std::string erro;
  } casos[] = {
      {"rate count", "04", [](ImpressoraDataRegis& i) { i.Aliquotas("2xT1800", ""); },
       [](TOrvoECFDataRegis& d) { d.CarregaAliquotas(); }, "QuantidadeAliquotas com conteúdo inválido: \"2x\""},
      {"blank rate count", "04", [](ImpressoraDataRegis& i) { i.Aliquotas("  T1800", ""); },
       [](TOrvoECFDataRegis& d) { d.CarregaAliquotas(); }, "QuantidadeAliquotas com conteúdo inválido: \"\""},
      {"rate of Q", "04", [](ImpressoraDataRegis& i) { i.Aliquotas("02T1800S05.0", ""); },
       [](TOrvoECFDataRegis& d) { d.CarregaAliquotas(); }, "Aliquota01 com conteúdo inválido: \"05.0\""},
      {"rate of p", "05",
       [](ImpressoraDataRegis& i) { i.Aliquotas("", std::string("T18-0") + std::string(28, '0')); },
       [](TOrvoECFDataRegis& d) { d.CarregaAliquotas(); }, "Aliquota00 com conteúdo inválido: \"18-0\""},
      {"unit index", "05", [](ImpressoraDataRegis& i) { i.Unidades("01UN0?KG"); },
       [](TOrvoECFDataRegis& d) { d.CarregaUnidadesMedida(); }, "IndiceUnidadeMedida com conteúdo inválido: \"0?\""},
      {"operator", "05",
       [&](ImpressoraDataRegis& i) {
         i.Resposta("l", "\x08" + ImpressoraDataRegis::Bloco('l', kLoja + "00000OO042" + std::string(170, ' ')));
       },
       [](TOrvoECFDataRegis& d) { d.GetOperador(); }, "Operador com conteúdo inválido: \"00000OO042\""},
  };
  for (const auto& c : casos) {
    BancadaDR b(c.geracao);
    b.Ativar();
    c.preparar(b.impressora);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }), "Resposta da impressora ilegível: Campo " + c.erro) << c.nome;
  }

  BancadaDR b("04");
  b.impressora.Aliquotas("02T1800S05x0", "");
  b.Ativar();
  EXPECT_NE(ExceptionMessage([&] { b.D().CarregaAliquotas(); }), "");
  b.impressora.Aliquotas("02T1800S0500", "");
  ASSERT_EQ(b.D().Aliquotas().Count(), 2);
  EXPECT_DOUBLE_EQ(b.D().Aliquotas()[1]->Aliquota, 5.00);
}

TEST(DataRegisTabelas, OperatorAndPaymentProgramming) {
  BancadaDR b("04");
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().SetOperador(1000000); }), "Valor Inválido para o Operador");
  b.impressora.Resposta("f", "\x08" + ImpressoraDataRegis::Bloco('f', "01DINHEIRO       00000000000500"));
  std::string existente = "DINHEIRO";
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaFormaPagamento(existente); }), "Forma de Pagamento já cadastrada");
  EXPECT_EQ(b.impressora.Acoes(), (std::vector<std::string>{"f"}));
  b.impressora.EsquecerComandos();
  b.D().CarregaComprovantesNaoFiscais();
  EXPECT_EQ(b.D().ComprovantesNaoFiscais().Count(), 0);
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

// The sale command among what the printer saw (the tables and status requests around it aside).
std::string ComandoDeItem(const ImpressoraDataRegis& impressora) {
  for (const auto& c : impressora.Acoes())
    if (c.size() > 36 && std::string("Aavw").find(c[0]) != std::string::npos) return c;
  return "";
}

TEST(DataRegisItens, ItemFields) {
  const std::string desc = "000123 001 ARROZ";
  const struct {
    const char* nome;
    double qtd, preco, desconto;
    std::string tipo, da, esperado;
  } casos[] = {
      {"dois decimais", 1, 1.99, 0, "%", "D", "A" + desc + std::string(20, ' ') + "00" "001000" "000000199" "0000" "01"},
      {"tres decimais", 1, 1.999, 0, "%", "D",
       "a" + desc + std::string(20, ' ') + "00" "001000" "000001999" "0000" "A" "01"},
      {"desconto em valor", 1, 10.00, 1.00, "$", "D",
       "A" + desc + std::string(20, ' ') + "00" "001000" "000001000" "1000" "01"},
      {"acrescimo percentual", 2.5, 4.00, 5.5, "%", "A",
       "v" + desc + std::string(20, ' ') + "00" "002500" "000000400" "0550" "01"},
  };
  for (const auto& c : casos) {
    BancadaDR b;
    b.Ativar();
    b.D().VendeItem("123", "ARROZ", "00", c.qtd, c.preco, c.desconto, "UN", c.tipo, c.da);
    EXPECT_EQ(ComandoDeItem(b.impressora), c.esperado) << c.nome;
  }
  BancadaDR b;
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "00", 1000, 1); }), "Quantidade deve ser inferior a 9999.");
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "00", 1, 1, 0, "LT"); }), "");
  b.D().UnidadesMedida();
  EXPECT_EQ(ExceptionMessage([&] { b.D().CancelaItemVendido(0); }), "Item (000) não encontrado");
  EXPECT_EQ(ExceptionMessage([&] { b.D().CancelaItemVendido(2); }), "Item (002) não encontrado");
  // A price that does not fit its 9 digits is refused, never cut.
  EXPECT_FALSE(ExceptionMessage([&] { b.D().VendeItem("1", "X", "00", 1, 100000000); }).empty());
}

TEST(DataRegisItens, RefusalsBeforeAnythingIsSent) {
  BancadaDR b;
  b.impressora.Unidades("02KG");
  b.Ativar();
  b.D().UnidadesMedida();
  b.impressora.EsquecerComandos();
  const struct {
    const char* nome;
    std::function<void()> chamada;
    std::string mensagem;
  } casos[] = {
      {"unidade", [&] { b.D().VendeItem("1", "X", "00", 1, 1, 0, "LT"); }, "Unidade de Medida não cadastrada"},
      {"indice 89", [&] { b.D().RegistraItemNaoFiscal("89", 1); }, "CodCnf fora da faixa permitida de 90 a 99"},
      {"indice 100", [&] { b.D().RegistraItemNaoFiscal("100", 1); }, "CodCnf fora da faixa permitida de 90 a 99"},
      {"sem recurso", [&] { b.D().CancelaNaoFiscal(); }, "Impressora Dataregis não possui esse recurso"},
      {"operador", [&] { b.D().SetOperador(10000000000LL); }, "Valor Inválido para o Operador"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ExceptionMessage(c.chamada), c.mensagem) << c.nome;
    EXPECT_TRUE(b.impressora.Acoes().empty()) << c.nome;
  }
  // A coupon in sale with nothing to pay is closed without the cancel command.
  b.impressora.EstadoLetra('V');
  b.D().CancelaCupom();
  for (const auto& a : b.impressora.Acoes()) EXPECT_NE(a, "F");
}

TEST(DataRegisCupom, TheCouponSurvivesARestartAndAnotherPrintersFileIsIgnored) {
  TempDir pasta;
  std::string arquivo;
  {
    BancadaDataRegis b;
    b.D().PastaDados = pasta.path().string();
    b.Ativar();
    b.D().AbreCupom();
    b.D().VendeItem("1", "ARROZ", "00", 1, 10.00);
    b.D().VendeItem("2", "FEIJAO", "01", 2, 3.50);
    arquivo = b.D().ArqINI();
    EXPECT_DOUBLE_EQ(b.D().TotalAcumulado(), 17.00);
    EXPECT_EQ(b.impressora.SubtotalCentavos(), 1700);
    // A second driver on the same printer and folder takes the coupon up where it stood.
    b.ecf.Desativar();
    b.ecf.Ativar();
    EXPECT_EQ(b.D().NumUltItem(), 2);
    EXPECT_DOUBLE_EQ(b.D().TotalAcumulado(), 17.00);
    b.impressora.EsquecerComandos();
    b.D().CancelaItemVendido(2);
    EXPECT_EQ(b.impressora.Acoes()[0].substr(0, 16), "b000002 002 FEIJ");
    b.D().SubtotalizaCupom(-1.00);
    b.D().EfetuaPagamento("00", 20.00);
    EXPECT_EQ(b.impressora.Acoes().back(), "c00" "00000000002000" "00000000000100" "D");
    rtl::TMemIniFile ini(arquivo);
    EXPECT_FALSE(ini.SectionExists("Itens"));
    EXPECT_EQ(ExceptionMessage([&] { b.D().SubtotalizaCupom(); }), "SubTotalizaCupom já efetuado");
    b.D().FechaCupom();
  }
  {
    // A state file of another printer serial.
    rtl::TMemIniFile ini(arquivo);
    ini.WriteString("ECF", "NumSerie", "OUTRA");
    ini.WriteFloat("Variaveis", "TotalPago", 5);
    ini.WriteString("Itens", "000", "registro");
    ini.UpdateFile();
    BancadaDataRegis b;
    b.impressora.EstadoLetra('V');
    b.D().PastaDados = pasta.path().string();
    b.Ativar();
    EXPECT_EQ(b.D().NumUltItem(), 0);
    EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0);
  }
}

TEST(DataRegisHorarioVerao, SummerTimeSwitchByTheClock) {
  const struct {
    int hora, minuto;
    bool verao;
    std::string erro;
    std::string comando;
  } casos[] = {
      {0, 30, false, "Não é possível mudar para o horário de verão.\rAguarde ate a hora 01:00 para poder alterar", ""},
      {1, 0, false, "", "TA"},
      {22, 59, true, "Não é possível retornar do horário de verão.\rAguarde ate as 00:00 para poder alterar.", ""},
      {23, 0, true, "", "TD"},
  };
  for (const auto& c : casos) {
    BancadaDR b;
    b.impressora.Relogio("15/12/26", c.hora, c.minuto, c.verao);
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { b.D().MudaHorarioVerao(); }), c.erro) << c.hora;
    const auto acoes = b.impressora.Acoes();
    EXPECT_EQ(acoes.back(), c.comando.empty() ? "d" : c.comando) << c.hora;
  }
}

TEST(DataRegisCheque, TheTableOfLayoutsAndTheChequeCommand) {
  BancadaDR b;
  EXPECT_EQ(b.D().AchaModeloBanco("41"), "02760500080011001331");
  EXPECT_EQ(b.D().AchaModeloBanco("1"), "02750412070010001325");
  EXPECT_EQ(b.D().AchaModeloBanco("356"), "02670512080511051445");
  EXPECT_EQ(b.D().AchaModeloBanco("998"), "");
  EXPECT_EQ(b.D().ModelosCheque().Count(), 83);
  EXPECT_EQ(b.D().ModelosCheque()[0], "001BANCO DO BRASIL S/A     02750412070010001325");

  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().ImprimeCheque("998", 1, "A", "B", rtl::EncodeDate(2026, 12, 15)); }),
            "Modelo de cheque do Banco: 998 não encontrado");
  EXPECT_TRUE(b.impressora.Comandos().empty());
  b.D().ImprimeCheque("041", -12.34, "JOSE DA SILVA", "PORTO ALEGRE", rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(b.impressora.Acoes()[0], "UA02760500080011001331" "00000000001234" "JOSE DA SILVA" + std::string(37, ' ') +
                                         "PORTO ALEGRE" + std::string(8, ' ') + "151226");
  EXPECT_EQ(b.ecf.TimeOut(), 2);
  EXPECT_EQ(ExceptionMessage([&] { b.D().CancelaImpressaoCheque(); }),
            "Impressora DataRegis não possui comando para cancelar a impressão de cheques. \r\n"
            "Por favor desligue e ligue a impressora ou insira um documento.");

  // A "prgbco.txt" in the data folder replaces the table.
  {
    std::ofstream f(b.pasta / "prgbco.txt");
    f << "041MEU BANCO               11112222333344445555\n";
  }
  BancadaDR outra;
  outra.D().PastaDados = b.pasta.path().string();
  EXPECT_EQ(outra.D().AchaModeloBanco("41"), "11112222333344445555");
  EXPECT_EQ(outra.D().AchaModeloBanco("1"), "");
  const std::string falta = (b.pasta / "nao_existe.txt").string();
  EXPECT_EQ(ExceptionMessage([&] { outra.D().SetArqPrgBcoTXT(falta); }),
            "Arquivo " + falta + " não encontrado. Valores padrões serão utilizados.");
  EXPECT_EQ(outra.D().ArqPrgBcoTXT(), "");
}

TEST(DataRegisComponente, ACouponThroughTheComponent) {
  BancadaDR b;
  b.Ativar();
  b.ecf.AbreCupom();
  b.ecf.VendeItem("7891234", "CAFE", "18", 1, 12.50);
  EXPECT_EQ(ComandoDeItem(b.impressora).substr(37, 2), "00");
  EXPECT_EQ(b.impressora.Estado(), 'V');
  b.ecf.SubtotalizaCupom();
  b.ecf.EfetuaPagamento("00", 12.50);
  b.ecf.FechaCupom();
  EXPECT_EQ(b.impressora.Estado(), 'L');
  EXPECT_EQ(b.impressora.Coo(), 121);
  b.ecf.Desativar();
  EXPECT_FALSE(b.D().Device()->Ativo());
}

}  // namespace
}  // namespace orvo::ecf
