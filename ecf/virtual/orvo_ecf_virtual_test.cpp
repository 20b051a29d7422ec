// The virtual fiscal printer driven end to end through the fiscal printer component: the state
// file in a temporary folder, the clock set by the test.
#include "ecf/virtual/orvo_ecf_virtual.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "ecf/ecf_test_support.h"
#include "tests/support/conta_sem_privilegios.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The printer, its component and a clock the test moves.
using Relogio = testing::RelogioLocalFixo;

struct Caixa : Relogio {
  TempDir pasta;
  TOrvoECFVirtual impressora;
  TOrvoECF ecf;

  Caixa() {
    impressora.SetPastaDados(pasta.path().string());
    impressora.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
    ecf.SetArredondaItemMFD(true);
  }
  ~Caixa() { ecf.Desativar(); }
  std::string Arquivo() const { return (pasta / "orvoecf001.ini").string(); }
  std::string Conteudo() const { return rtl::LoadFileBytes(Arquivo()); }
  TOrvoECFVirtualClass& Driver() { return impressora.ECFVirtualClass(); }
  void Vende(double qtd, double preco, const std::string& aliquota = "FF") {
    ecf.VendeItem("001", "PRODUTO", aliquota, qtd, preco);
  }
  std::vector<std::string> Chaves(const std::string& secao) const {
    rtl::TMemIniFile ini(Arquivo());
    rtl::TStringList l;
    ini.ReadSection(secao, l);
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i] + "=" + ini.ReadString(secao, l[i], ""));
    return v;
  }
};

TEST(ImpressoraVirtual, FirstActivationWritesTheInitialMemoryAndASecondReadsItBackUnchanged) {
  Caixa c;
  c.ecf.Ativar();
  EXPECT_EQ(c.impressora.NomeArqINI(), c.Arquivo());
  const std::vector<std::string> aliquotas = c.Chaves("Aliquotas");
  ASSERT_EQ(aliquotas.size(), 6u);
  const char* indices[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
  for (size_t i = 0; i < 6; ++i) EXPECT_NE(aliquotas[i].find(indices[i]), std::string::npos) << aliquotas[i];
  const auto formas = c.Chaves("Formas_Pagamento");
  ASSERT_EQ(formas.size(), 2u);
  EXPECT_NE(formas[0].find("TROCO"), std::string::npos);
  EXPECT_NE(formas[1].find("DINHEIRO"), std::string::npos);
  const auto cnfs = c.Chaves("Comprovantes_nao_Fiscais");
  ASSERT_EQ(cnfs.size(), 2u);
  EXPECT_NE(cnfs[0].find("SANGRIA"), std::string::npos);
  EXPECT_NE(cnfs[1].find("SUPRIMENTO"), std::string::npos);
  const auto rgs = c.Chaves("Relatorios_Gerenciais");
  ASSERT_EQ(rgs.size(), 1u);
  EXPECT_NE(rgs[0].find("DIVERSOS"), std::string::npos);
  // Sections in their order.
  const std::string texto = c.Conteudo();
  EXPECT_LT(texto.find("[Variaveis]"), texto.find("[Cupom]"));
  EXPECT_LT(texto.find("[Formas_Pagamento]"), texto.find("[Relatorios_Gerenciais]"));
  EXPECT_LT(texto.find("[Relatorios_Gerenciais]"), texto.find("[Comprovantes_nao_Fiscais]"));
  EXPECT_LT(texto.find("[Comprovantes_nao_Fiscais]"), texto.find("[Aliquotas]"));
  EXPECT_NE(texto.find("DiaMovimento=10/03/2026\r\n"), std::string::npos);
  EXPECT_TRUE(std::regex_match(c.ecf.NumSerie(), std::regex("ORVO01NF\\d{12} ")));

  c.ecf.Desativar();
  c.ecf.Ativar();
  c.impressora.GravaArqINI();
  EXPECT_EQ(c.Conteudo(), texto);
}

TEST(ImpressoraVirtual, OldRateAndPaymentTablesAreRebuiltAndListsStopAtTheFirstGap) {
  Caixa c;
  // An older layout: no ISSQN totalizers, no change entry, a gap in the payment keys.
  auto aliquota = [](int seq, const char* indice, double valor, double total) {
    TOrvoECFAliquota a;
    a.Sequencia = static_cast<uint8_t>(seq);
    a.Indice = indice;
    a.Aliquota = valor;
    a.Total = total;
    return a.AsString();
  };
  auto forma = [](const char* indice, const char* descricao, double total) {
    TOrvoECFFormaPagamento f;
    f.Indice = indice;
    f.Descricao = descricao;
    f.Total = total;
    return f.AsString();
  };
  rtl::SaveFileBytesAtomically(c.Arquivo(), "[Variaveis]\r\nEstado=2\r\nDiaMovimento=10/03/2026\r\n"
                                            "[Formas_Pagamento]\r\n00=" + forma("01", "DINHEIRO", 12.5) +
                                                "\r\n01=" + forma("02", "CARTAO", 3) + "\r\n03=" +
                                                forma("04", "PERDIDA", 0) + "\r\n[Aliquotas]\r\n00=" +
                                                aliquota(1, "F1", 0, 1.5) + "\r\n01=" + aliquota(2, "I1", 0, 2) +
                                                "\r\n02=" + aliquota(3, "N1", 0, 3) + "\r\n03=" +
                                                aliquota(4, "04", 18, 7) + "\r\n");
  c.ecf.Ativar();
  TOrvoECFAliquotas& a = c.Driver().Aliquotas();
  std::vector<std::string> indices;
  for (auto* x : a) indices.push_back(x->Indice);
  EXPECT_EQ(indices, (std::vector<std::string>{"F1", "I1", "N1", "FS1", "IS1", "NS1", "07"}));
  EXPECT_DOUBLE_EQ(a[0]->Total, 1.5);
  EXPECT_DOUBLE_EQ(a[2]->Total, 3);
  EXPECT_DOUBLE_EQ(a[6]->Aliquota, 18);
  TOrvoECFFormasPagamento& f = c.Driver().FormasPagamento();
  // "03" follows a gap: the list ends after "01".
  ASSERT_EQ(f.Count(), 3);
  EXPECT_EQ(f[0]->Descricao, "TROCO");
  EXPECT_EQ(f[1]->Descricao, "DINHEIRO");
  EXPECT_DOUBLE_EQ(f[1]->Total, 12.5);
  EXPECT_EQ(f[2]->Descricao, "CARTAO");
  EXPECT_EQ(c.Chaves("Aliquotas").size(), 7u);
}

TEST(ImpressoraVirtual, CouponWithChangeAndItsRefusals) {
  Caixa c;
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  c.Vende(1, 10.00);
  c.Vende(1, 5.50);
  c.ecf.SubtotalizaCupom(0, "OBRIGADO|VOLTE SEMPRE");
  EXPECT_DOUBLE_EQ(c.ecf.Subtotal(), 15.50);
  c.ecf.EfetuaPagamento("01", 20.00);
  EXPECT_DOUBLE_EQ(c.ecf.TotalPago(), 20.00);
  EXPECT_DOUBLE_EQ(c.Driver().FormasPagamento()[0]->Total, 4.50);
  const auto& pagamentos = c.Driver().Cupom().Pagamentos();
  ASSERT_EQ(pagamentos.size(), 2u);
  EXPECT_EQ(pagamentos[1]->PosFPG, 0);
  EXPECT_EQ(pagamentos[1]->Observacao, "TROCO");
  EXPECT_DOUBLE_EQ(pagamentos[1]->ValorPago, 4.50);
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.EfetuaPagamento("01", 1.00); }),
            "Total pago já foi atingido Cupom deve ser encerrado");
  // The change is not counted as paid after a reload either.
  c.impressora.LeArqINI();
  EXPECT_DOUBLE_EQ(c.ecf.TotalPago(), 20.00);
  c.ecf.FechaCupom();
  EXPECT_EQ(c.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(c.ecf.NumCupom(), "000001");

  c.ecf.AbreCupom();
  c.Vende(1, 15.50);
  c.ecf.SubtotalizaCupom();
  c.ecf.EfetuaPagamento("01", 15.49);
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.FechaCupom(); }), "Total Pago é inferior ao Total do Cupom");
  c.ecf.CancelaCupom();
  EXPECT_EQ(c.ecf.NumCFC(), "000001");
}

// The reduction's data of the day: the change given is its change total (the "TROCO" entry), and
// the day's first document is the first coupon of a new printer and, after a reduction, the
// first document after it.
TEST(ImpressoraVirtual, TheDaysDataCarryTheChangeAndTheFirstDocumentOfTheDay) {
  Caixa c;
  c.ecf.Ativar();
  EXPECT_EQ(c.ecf.NumCOOInicial(), "000001");
  c.ecf.AbreCupom();
  c.Vende(1, 15.28);
  c.ecf.SubtotalizaCupom();
  c.ecf.EfetuaPagamento("01", 50.00);
  c.ecf.FechaCupom();
  EXPECT_DOUBLE_EQ(c.ecf.TotalTroco(), 34.72);
  const std::string dados = c.ecf.DadosReducaoZ();
  EXPECT_NE(dados.find("TotalTroco = 34,72"), std::string::npos) << dados;
  EXPECT_NE(dados.find("NumCOOInicial = 000001"), std::string::npos) << dados;
  c.ecf.ReducaoZ();
  const int32_t coo_z = std::stoi(c.ecf.NumCupom());
  EXPECT_EQ(std::stoi(c.ecf.NumCOOInicial()), coo_z + 1);
  EXPECT_DOUBLE_EQ(c.ecf.TotalTroco(), 0);
}

// The last reduction's record is the one the reduction made: the closed day's figures with the
// reduction's own counter and document, kept with the printer's memory across a restart; a
// printer that never made one answers nothing.
TEST(ImpressoraVirtual, TheLastReductionsDataAreTheRecordItMadeAndOutliveARestart) {
  std::string dados;
  {
    Caixa c;
    c.ecf.Ativar();
    EXPECT_EQ(c.ecf.DadosUltimaReducaoZ(), "");
    c.ecf.AbreCupom();
    c.Vende(1, 15.28);
    c.ecf.SubtotalizaCupom();
    c.ecf.EfetuaPagamento("01", 50.00);
    c.ecf.FechaCupom();
    const std::string dia = rtl::FormatDateTime("dd/mm/yy", c.ecf.DataMovimento(), rtl::BrazilianFormatSettings());
    c.ecf.ReducaoZ();
    dados = c.ecf.DadosUltimaReducaoZ();
    for (const std::string& linha : std::vector<std::string>{"NumCRZ = 000001\r\n", "TotalTroco = 34,72\r\n", "NumCOOInicial = 000001\r\n",
                                     "NumCOO = " + c.ecf.NumCupom() + "\r\n",
                                     "DataMovimento = " + dia + "\r\n", "VendaBruta = 15,28\r\n"})
      EXPECT_NE(dados.find(linha), std::string::npos) << linha << dados;
    // The new day's figures are not the reduction's.
    EXPECT_NE(c.ecf.DadosReducaoZ(), dados);
    c.ecf.Desativar();
    TOrvoECFVirtual outra;
    TOrvoECF ecf;
    outra.SetPastaDados(c.pasta.path().string());
    outra.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
    ecf.Ativar();
    EXPECT_EQ(ecf.DadosUltimaReducaoZ(), dados);
    ecf.Desativar();
  }
}

TEST(ImpressoraVirtual, TheThousandthItemIsRefused) {
  Caixa c;
  c.ecf.Ativar();
  // The file is kept in memory by the application here: 999 rewrites of the disk file prove nothing.
  rtl::TStringList guardado;
  c.Driver().QuandoGravarArqINI = [&](rtl::TStringList& l, bool& tratado) {
    guardado.Assign(l);
    tratado = true;
  };
  c.Driver().QuandoLerArqINI = [&](rtl::TStringList& l, bool& tratado) {
    l.Assign(guardado);
    tratado = true;
  };
  c.ecf.AbreCupom();
  for (int i = 0; i < 999; ++i) c.Vende(1, 0.01);
  EXPECT_EQ(ExceptionMessage([&] { c.Vende(1, 0.01); }), "Máximo de Itens já atingido (999)");
  EXPECT_EQ(c.Driver().Cupom().Itens().size(), 999u);
  c.Driver().QuandoGravarArqINI = nullptr;
  c.Driver().QuandoLerArqINI = nullptr;
}

TEST(ImpressoraVirtual, RoundingTruncationAndTheSubtotalDiscountApportioned) {
  struct Caso {
    bool arredonda;
    double esperado;
  };
  for (const Caso caso : {Caso{true, 1.36}, Caso{false, 1.35}}) {
    Caixa c;
    c.ecf.Ativar();
    c.ecf.SetArredondaItemMFD(caso.arredonda);
    c.ecf.AbreCupom();
    c.Vende(2, 0.678);
    EXPECT_DOUBLE_EQ(c.Driver().Cupom().Itens()[0]->TotalBruto(), caso.esperado) << caso.arredonda;
  }
  Caixa c;
  c.ecf.Ativar();
  c.ecf.ProgramaAliquota(18, 't');
  c.ecf.ProgramaAliquota(7, 'T');
  c.ecf.AbreCupom();
  c.Vende(1, 5.00, "T07");
  c.Vende(1, 1.00, "T08");
  c.ecf.SubtotalizaCupom(-2.00);
  const auto& aliquotas = c.Driver().Cupom().Aliquotas();
  ASSERT_EQ(aliquotas.size(), 2u);
  EXPECT_DOUBLE_EQ(aliquotas[0]->Rateio, -1.67);
  EXPECT_DOUBLE_EQ(aliquotas[1]->Rateio, -0.33);
  EXPECT_DOUBLE_EQ(c.ecf.Subtotal(), 4.00);
  EXPECT_DOUBLE_EQ(c.ecf.TotalDescontos(), 2.00);
}

TEST(ImpressoraVirtual, QuantityRaisedUntilTheTruncatedTotalReachesTheRoundedOne) {
  struct Caso {
    double qtd, preco, esperada;
  };
  Caixa c;
  c.ecf.SetDecimaisQtd(3);
  for (const Caso caso : {Caso{2.5, 0.39, 2.513}, Caso{1.5, 0.99, 1.506}, Caso{3, 1.99, 3}}) {
    double qtd = caso.qtd;
    c.ecf.ArredondarPorQtd(qtd, caso.preco, -2);
    EXPECT_DOUBLE_EQ(qtd, caso.esperada) << caso.qtd << " x " << caso.preco;
  }
}

TEST(ImpressoraVirtual, TheDayClosesWithZAndAsksForXAfterMidnight) {
  Caixa c;
  c.ecf.Ativar();
  c.ecf.ReducaoZ();
  EXPECT_EQ(c.ecf.Estado(), devices::estBloqueada);
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.ReducaoZ(); }), "Dia já foi fechado. Redução Z já emitida");
  c.agora = rtl::EncodeDate(2026, 3, 11) + rtl::EncodeTime(0, 5, 0, 0);
  EXPECT_EQ(c.ecf.Estado(), devices::estRequerX);
  EXPECT_NE(c.Conteudo().find("Estado=" + std::to_string(devices::estRequerX) + "\r\n"), std::string::npos);
  c.ecf.LeituraX();
  EXPECT_EQ(c.ecf.Estado(), devices::estLivre);
  EXPECT_NE(c.Conteudo().find("DiaMovimento=11/03/2026\r\n"), std::string::npos);
  // A day left open needs its reduction first.
  c.agora = rtl::EncodeDate(2026, 3, 12) + rtl::EncodeTime(8, 0, 0, 0);
  EXPECT_EQ(c.ecf.Estado(), devices::estRequerZ);
  c.ecf.ReducaoZ();
  EXPECT_EQ(c.ecf.Estado(), devices::estLivre);
  // A movement day after the clock refuses documents.
  c.agora = rtl::EncodeDate(2026, 3, 11) + rtl::EncodeTime(8, 0, 0, 0);
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreCupom(); }),
            "Erro ! A Data: 12/03/2026\u201A maior do que a Data atual: 11/03/2026");
}

TEST(ImpressoraVirtual, CashWithdrawalIsOneNonFiscalReceipt) {
  Caixa c;
  c.ecf.Ativar();
  const std::string antes = c.ecf.NumCupom();
  c.ecf.Sangria(50.00);
  EXPECT_EQ(std::stoi(c.ecf.NumCupom()), std::stoi(antes) + 1);
  EXPECT_DOUBLE_EQ(c.Driver().ComprovantesNaoFiscais()[0]->Total, 50.00);
  c.ecf.Suprimento(30.00);
  EXPECT_DOUBLE_EQ(c.Driver().ComprovantesNaoFiscais()[1]->Total, 30.00);
  const std::string depois = c.ecf.NumCupom();
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.Sangria(10.00, "", "RETIRADA"); }),
            "Não existe nenhum Comprovante Não Fiscal cadastrado como: \"RETIRADA\" ");
  EXPECT_EQ(c.ecf.NumCupom(), depois);
  EXPECT_EQ(c.ecf.Estado(), devices::estLivre);
}

TEST(ImpressoraVirtual, ItemCancellationsTakeTheirAmountsBack) {
  Caixa c;
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  c.ecf.VendeItem("001", "PRODUTO", "FF", 1, 10.00, 10, "UN", "%", "D");
  EXPECT_DOUBLE_EQ(c.ecf.TotalDescontos(), 1.00);
  EXPECT_DOUBLE_EQ(c.ecf.TotalSubstituicaoTributaria(), 9.00);
  c.ecf.CancelaDescontoAcrescimoItem(1);
  EXPECT_DOUBLE_EQ(c.ecf.TotalDescontos(), 0.00);
  EXPECT_DOUBLE_EQ(c.ecf.TotalSubstituicaoTributaria(), 10.00);
  // Two items at one rate whose totals come to zero: the first cancellation removes the
  // coupon's rate entry, the second finds none and must not fail.
  c.ecf.SetArredondaItemMFD(false);
  c.ecf.VendeItem("002", "BRINDE", "II", 0.001, 1.00);
  c.ecf.VendeItem("003", "BRINDE", "II", 0.001, 1.00);
  c.ecf.CancelaItemVendido(2);
  c.ecf.CancelaItemVendido(3);
  EXPECT_EQ(c.Driver().Cupom().Itens()[2]->Qtd, 0);
  EXPECT_DOUBLE_EQ(c.ecf.Subtotal(), 10.00);
}

// A memory file that cannot be written (read-only: what a user without root meets, so the
// sale is made by one) leaves the memory as the file is, and the next sale once it can be
// written goes on from there.
TEST(ImpressoraVirtual, AFailedWriteLeavesMemoryEqualToTheFile) {
  orvo::testing::ComoUsuarioSemPrivilegios([] {
    Caixa c;
    c.ecf.Ativar();
    c.ecf.AbreCupom();
    c.Vende(1, 2.00);
    const std::string arquivo = c.Conteudo();
    ASSERT_EQ(::chmod(c.Arquivo().c_str(), 0444), 0);
    EXPECT_FALSE(ExceptionMessage([&] { c.Vende(1, 3.00); }).empty());
    EXPECT_EQ(c.Conteudo(), arquivo);
    EXPECT_EQ(c.Driver().Cupom().Itens().size(), 1u);
    EXPECT_DOUBLE_EQ(c.ecf.Subtotal(), 2.00);
    EXPECT_DOUBLE_EQ(c.ecf.GrandeTotal(), 2.00);
    ASSERT_EQ(::chmod(c.Arquivo().c_str(), 0644), 0);
    c.Vende(1, 3.00);
    EXPECT_DOUBLE_EQ(c.ecf.Subtotal(), 5.00);
    EXPECT_EQ(c.Driver().Cupom().Itens().size(), 2u);
  });
}

TEST(ImpressoraVirtual, TheComponentRefusesBadArgumentsBeforeThePrinter) {
  struct Caso {
    const char* nome;
    double qtd, preco, desconto;
    const char* aliquota;
    const char* tipo;
    const char* descAcres;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"quantidade", 0.0004, 1, 0, "FF", "%", "D", "Quantidade deve ser superior a 0."},
      {"preço", 1, 0, 0, "FF", "%", "D", "Valor Unitario deve ser superior a 0."},
      {"desconto negativo", 1, 1, -1, "FF", "%", "D", "ValorDescontoAcrescimo deve ser positivo"},
      {"alíquota vazia", 1, 1, 0, "  ", "%", "D", "Aliquota de ICMS não pode ser vazia."},
      {"tipo do desconto", 1, 1, 0, "FF", "#", "D",
       "TipoDescontoAcrescimo deve ser \"%\"-Porcentagem, ou \"$\"-Valor"},
      {"desconto ou acréscimo", 1, 1, 0, "FF", "%", "X",
       "DescontoAcrescimo deve ser \"A\"-Acrescimo, ou \"D\"-Desconto"},
  };
  Caixa c;
  c.ecf.Ativar();
  c.ecf.SetDecimaisQtd(3);
  c.ecf.AbreCupom();
  const std::string coo = c.ecf.NumCupom();
  const std::string arquivo = c.Conteudo();
  for (const Caso& caso : casos) {
    EXPECT_EQ(ExceptionMessage([&] {
                c.ecf.VendeItem("001", "PRODUTO", caso.aliquota, caso.qtd, caso.preco, caso.desconto, "", caso.tipo,
                                caso.descAcres);
              }),
              caso.mensagem)
        << caso.nome;
  }
  EXPECT_EQ(c.ecf.NumCupom(), coo);
  EXPECT_EQ(c.Conteudo(), arquivo);
  EXPECT_TRUE(c.Driver().Cupom().Itens().empty());
}

TEST(ImpressoraVirtual, FooterTakesTheSubtotalMessageAndTheUnsentConsumer) {
  std::string recebido;
  struct Rodape : TOrvoECFVirtualClass {
    std::string* destino;
    Rodape(TOrvoECFVirtual* v, std::string* d) : TOrvoECFVirtualClass(v), destino(d) {}
    void DocumentoFechado(const std::string& obs, int32_t) override { *destino = obs; }
  };
  struct ImpressoraRodape : TOrvoECFVirtual {
    std::string* destino;
    explicit ImpressoraRodape(std::string* d) : destino(d) { Iniciar(); }
    std::unique_ptr<TOrvoECFVirtualClass> CriarECFVirtualClass() override {
      return std::make_unique<Rodape>(this, destino);
    }
  };
  TempDir pasta;
  ImpressoraRodape impressora(&recebido);
  impressora.SetPastaDados(pasta.path().string());
  TOrvoECF ecf;
  impressora.SetECF(&ecf);
  ecf.SetModelo(ecfECFVirtual);
  ecf.SetPorta("virtual");
  ecf.Ativar();
  ecf.AbreCupom();
  ecf.VendeItem("001", "PRODUTO", "FF", 1, 1.00);
  ecf.SubtotalizaCupom(0, "OBRIGADO|VOLTE SEMPRE");
  ecf.EfetuaPagamento("01", 1.00);
  ecf.FechaCupom();
  EXPECT_EQ(recebido, "OBRIGADO\r\nVOLTE SEMPRE");
  ecf.Desativar();
}

// A number as the events' texts below show it.
std::string Num(double v) { return rtl::FloatToStr(v, rtl::BrazilianFormatSettings()); }

// The events of one coupon, in the order they fire; the before-event of a sale gets the
// printer's rate reference, the after-event the caller's text.
TEST(EventosECF, ACouponFiresItsBeforeAndAfterEventsAroundThePrinter) {
  Caixa c;
  std::vector<std::string> eventos;
  auto anota = [&](const std::string& e) { eventos.push_back(e + " COO " + c.Driver().NumCupom()); };
  c.ecf.OnAntesAbreCupom = [&](const std::string& doc, const std::string&, const std::string&) {
    anota("AntesAbreCupom " + doc);
  };
  c.ecf.OnDepoisAbreCupom = [&](const std::string& doc, const std::string&, const std::string&) {
    anota("DepoisAbreCupom " + doc);
  };
  c.ecf.OnAntesVendeItem = [&](const std::string&, const std::string&, const std::string& aliquota, double qtd,
                               double, double, const std::string& unidade, const std::string& tipo,
                               const std::string& descAcres) {
    anota("AntesVendeItem " + aliquota + " " + Num(qtd) + " " + unidade + tipo + descAcres);
  };
  c.ecf.OnDepoisVendeItem = [&](const std::string&, const std::string&, const std::string& aliquota, double, double,
                                double, const std::string&, const std::string&, const std::string&) {
    anota("DepoisVendeItem " + aliquota + " itens " + std::to_string(c.Driver().Cupom().Itens().size()));
  };
  c.ecf.OnAntesSubtotalizaCupom = [&](double d, const std::string& m) { anota("AntesSubtotaliza " + Num(d) + " " + m); };
  c.ecf.OnDepoisSubtotalizaCupom = [&](double d, const std::string& m) {
    anota("DepoisSubtotaliza " + Num(d) + " " + m);
  };
  c.ecf.OnAntesEfetuaPagamento = [&](const std::string& f, double v, const std::string& o, bool) {
    anota("AntesPagamento " + f + " " + Num(v) + " " + o);
  };
  c.ecf.OnDepoisEfetuaPagamento = [&](const std::string& f, double v, const std::string&, bool) {
    anota("DepoisPagamento " + f + " " + Num(v));
  };
  c.ecf.OnAntesFechaCupom = [&](const std::string& o, int32_t) { anota("AntesFecha " + o); };
  c.ecf.OnDepoisFechaCupom = [&](const std::string& o, int32_t) { anota("DepoisFecha " + o); };
  c.ecf.Ativar();
  c.ecf.AbreCupom("12345678909");
  c.ecf.VendeItem("001", "PRODUTO", " ff ", 2, 1.50, 0, "", "", "");
  c.ecf.SubtotalizaCupom(-0.50, "A|B");
  c.ecf.EfetuaPagamento(" 01 ", 3.004, "linha1\r\nlinha2");
  c.ecf.FechaCupom("OBS");
  const std::vector<std::string> esperados = {
      "AntesAbreCupom 12345678909 COO 000000",
      "DepoisAbreCupom 12345678909 COO 000001",
      "AntesVendeItem " + c.Driver().Aliquotas()[0]->Indice + " 2 UN%D COO 000001",
      "DepoisVendeItem FF itens 1 COO 000001",
      "AntesSubtotaliza -0,5 A|B COO 000001",
      "DepoisSubtotaliza -0,5 A\nB COO 000001",
      "AntesPagamento 01 3 linha1linha2 COO 000001",
      "DepoisPagamento 01 3 COO 000001",
      // The printer took the consumer at the opening: the footer does not repeat it.
      "AntesFecha OBS COO 000001",
      "DepoisFecha OBS COO 000001",
  };
  EXPECT_EQ(eventos, esperados);
}

// A printer refusal goes to the operation's error event: unhandled it reaches the caller and no
// after-event fires; handled, the operation goes on as if the printer had done it.
TEST(EventosECF, TheErrorEventDecidesWhetherAPrinterRefusalReachesTheCaller) {
  struct Caso {
    const char* nome;
    bool tratar;
    const char* erro;
    int depois;
  };
  const Caso casos[] = {
      {"sem tratar", false, "Total Pago é inferior ao Total do Cupom", 0},
      {"tratado", true, "", 1},
  };
  for (const Caso& caso : casos) {
    Caixa c;
    int erros = 0, depois = 0;
    c.ecf.OnErrorFechaCupom = [&](bool& tratado) {
      ++erros;
      tratado = caso.tratar;
    };
    c.ecf.OnDepoisFechaCupom = [&](const std::string&, int32_t) { ++depois; };
    c.ecf.Ativar();
    c.ecf.AbreCupom();
    c.Vende(1, 15.50);
    c.ecf.SubtotalizaCupom();
    c.ecf.EfetuaPagamento("01", 15.49);
    EXPECT_EQ(ExceptionMessage([&] { c.ecf.FechaCupom(); }), caso.erro) << caso.nome;
    EXPECT_EQ(erros, 1) << caso.nome;
    EXPECT_EQ(depois, caso.depois) << caso.nome;
    // The printer itself did not close it.
    EXPECT_EQ(c.ecf.Estado(), devices::estPagamento) << caso.nome;
  }
}

TEST(EventosECF, CashMovementsAndNonFiscalStepsFireTheirOwnEvents) {
  Caixa c;
  std::vector<std::string> eventos;
  c.ecf.OnAntesSangria = [&](double v, const std::string& obs, const std::string& cnf, const std::string& fpg) {
    eventos.push_back("AntesSangria " + Num(v) + " " + obs + " " + cnf + " " + fpg);
  };
  c.ecf.OnDepoisSangria = [&](double v, const std::string&, const std::string&, const std::string&) {
    eventos.push_back("DepoisSangria " + Num(v));
  };
  c.ecf.OnErrorSangria = [&](bool&) { eventos.push_back("ErroSangria"); };
  c.ecf.OnAntesAbreNaoFiscal = [&](const std::string&, const std::string&, const std::string&) {
    eventos.push_back("AntesAbreNaoFiscal");
  };
  c.ecf.OnDepoisAbreNaoFiscal = [&](const std::string&, const std::string&, const std::string&) {
    eventos.push_back("DepoisAbreNaoFiscal");
  };
  c.ecf.OnAntesSubtotalizaNaoFiscal = [&](double, const std::string&) { eventos.push_back("AntesSubtotalizaNaoFiscal"); };
  c.ecf.OnDepoisSubtotalizaNaoFiscal = [&](double, const std::string&) {
    eventos.push_back("DepoisSubtotalizaNaoFiscal");
  };
  c.ecf.OnAntesEfetuaPagamentoNaoFiscal = [&](const std::string& f, double v, const std::string&, bool) {
    eventos.push_back("AntesPagamentoNaoFiscal " + f + " " + Num(v));
  };
  c.ecf.OnDepoisEfetuaPagamentoNaoFiscal = [&](const std::string&, double, const std::string&, bool) {
    eventos.push_back("DepoisPagamentoNaoFiscal");
  };
  c.ecf.OnAntesFechaNaoFiscal = [&](const std::string& o, int32_t) { eventos.push_back("AntesFechaNaoFiscal " + o); };
  c.ecf.OnDepoisFechaNaoFiscal = [&](const std::string&, int32_t) { eventos.push_back("DepoisFechaNaoFiscal"); };
  c.ecf.OnAntesCancelaNaoFiscal = [&] { eventos.push_back("AntesCancelaNaoFiscal"); };
  c.ecf.OnDepoisCancelaNaoFiscal = [&] { eventos.push_back("DepoisCancelaNaoFiscal"); };
  c.ecf.Ativar();
  c.ecf.Sangria(50.00, "TROCA  ");
  EXPECT_EQ(eventos, (std::vector<std::string>{"AntesSangria 50 TROCA SANGRIA DINHEIRO", "DepoisSangria 50"}));

  // The complete receipt runs the component's own steps.
  eventos.clear();
  c.ecf.NaoFiscalCompleto("02", 10.00, "01", "FIM");
  EXPECT_EQ(eventos, (std::vector<std::string>{"AntesAbreNaoFiscal", "DepoisAbreNaoFiscal",
                                               "AntesSubtotalizaNaoFiscal", "DepoisSubtotalizaNaoFiscal",
                                               "AntesPagamentoNaoFiscal 01 10", "DepoisPagamentoNaoFiscal",
                                               "AntesFechaNaoFiscal FIM", "DepoisFechaNaoFiscal"}));

  // An unknown receipt type: the error event, then the refusal; no after-event.
  eventos.clear();
  EXPECT_FALSE(ExceptionMessage([&] { c.ecf.Sangria(10.00, "", "RETIRADA"); }).empty());
  EXPECT_EQ(eventos, (std::vector<std::string>{"AntesSangria 10  RETIRADA DINHEIRO", "ErroSangria"}));
}

// The auxiliary file as a test keeps it: the authorised printers and their grand totals.
struct ArquivoAuxiliarTeste : IArquivoAuxiliarECF {
  std::map<std::string, double> gts;
  int recargas = 0, verificacoesGT = 0;
  void VerificaReCarregarArquivo() override { ++recargas; }
  int AchaIndiceECF(const std::string& serie) override {
    return gts.count(serie) ? static_cast<int>(std::distance(gts.begin(), gts.find(serie))) : -1;
  }
  int VerificarGTECF(const std::string& serie, double& gt) override {
    ++verificacoesGT;
    const auto i = gts.find(serie);
    if (i == gts.end()) return -1;
    return std::llround(i->second * 100) == std::llround(gt * 100) ? 0 : -2;
  }
  void AtualizarValorGT(const std::string& serie, double gt) override {
    if (!gts.count(serie)) throw EOrvoAAC_NumSerieNaoEncontrado("não encontrado");
    gts[serie] = gt;
  }
};

TEST(GrandeTotalECF, ADocumentOpensOnlyOnAnAuthorisedPrinterWithTheStoredGrandTotal) {
  Caixa c;
  ArquivoAuxiliarTeste aac;
  c.ecf.SetAAC(&aac);
  c.ecf.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.SetAAC(nullptr); }),
            "Não é possível mudar OrvoECF.AAC com o componente ativo");
  const std::string serie = c.ecf.NumSerie();
  const std::string coo = c.ecf.NumCupom();

  // Not among the store's printers.
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreCupom(); }),
            "ECF de Número de série " + serie + " não encontrado no Arquivo Auxiliar Criptografado.");
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.NaoFiscalCompleto("02", 1.00, "01"); }),
            "ECF de Número de série " + serie + " não encontrado no Arquivo Auxiliar Criptografado.");
  // Authorised, but with another grand total.
  aac.gts[serie] = 7.00;
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreCupom(); }), "Divergência no Valor do Grande Total.");
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreNaoFiscal(); }), "Divergência no Valor do Grande Total.");
  EXPECT_EQ(c.ecf.NumCupom(), coo);

  // The stored grand total follows every sale.
  aac.gts[serie] = c.ecf.GrandeTotal();
  c.ecf.AbreCupom();
  const int recargas = aac.recargas;
  c.Vende(2, 1.25);
  EXPECT_EQ(aac.recargas, recargas + 1);
  EXPECT_DOUBLE_EQ(aac.gts[serie], c.ecf.GrandeTotal());
  EXPECT_DOUBLE_EQ(aac.gts[serie], 2.50);
  c.ecf.SubtotalizaCupom(0.50);
  EXPECT_DOUBLE_EQ(aac.gts[serie], 3.00);
  c.ecf.EfetuaPagamento("01", 3.00);
  c.ecf.FechaCupom();
  c.ecf.AbreCupom();
  c.ecf.CancelaCupom();
}

TEST(GrandeTotalECF, CheckingTheSerialNumberOnlyNeverReadsTheGrandTotal) {
  Caixa c;
  ArquivoAuxiliarTeste aac;
  c.ecf.SetAAC(&aac);
  c.ecf.VerificarApenasNumeroSerieNoAAC = true;
  c.ecf.Ativar();
  aac.gts[c.ecf.NumSerie()] = 99.00;
  c.ecf.AbreCupom();
  c.Vende(1, 1.00);
  EXPECT_EQ(aac.verificacoesGT, 0);
  EXPECT_DOUBLE_EQ(aac.gts[c.ecf.NumSerie()], 99.00);
  c.ecf.CancelaCupom();
  aac.gts.clear();
  EXPECT_FALSE(ExceptionMessage([&] { c.ecf.AbreCupom(); }).empty());
}

// A driver that records what the operations the virtual printer does not run would send it.
struct Gravador : TOrvoECFVirtualClass {
  std::vector<std::string>* recebido;
  TOrvoECFVendeItemEx item;
  Gravador(TOrvoECFVirtual* v, std::vector<std::string>* r) : TOrvoECFVirtualClass(v), recebido(r) {}
  void VendeItemEx(const TOrvoECFVendeItemEx& i) override {
    item = i;
    recebido->push_back("VendeItemEx " + i.Descricao + " " + i.AliquotaICMS + " " + Num(i.Qtd) + " " +
                        Num(i.ValorUnitario) + " " + std::to_string(i.CasasDecimaisQtde) +
                        std::to_string(i.CasasDecimaisValor) + i.ArredondaTrunca + " " + i.NCM);
  }
  void EstornaPagamento(const std::string& de, const std::string& para, double valor, const std::string& obs) override {
    recebido->push_back("EstornaPagamento [" + de + "] [" + para + "] " + Num(valor) + " " + obs);
  }
  void CancelaItemVendidoParcial(int32_t item, double qtd) override {
    recebido->push_back("CancelaItemVendidoParcial " + std::to_string(item) + " " + Num(qtd));
  }
  void CancelaDescontoAcrescimoSubTotal(char tipo) override {
    recebido->push_back(std::string("CancelaDescontoAcrescimoSubTotal ") + tipo + " " + ComandoLOG);
  }
  void LegendaInmetroProximoItem() override { recebido->push_back("LegendaInmetroProximoItem " + ComandoLOG); }
  void CancelaImpressaoCheque() override { recebido->push_back("CancelaImpressaoCheque " + ComandoLOG); }
  void AbreBilhetePassagem(const std::string& origem, const std::string& destino, const std::string&,
                           const std::string&, TDateTime, const std::string& poltrona, const std::string&,
                           devices::TOrvoECFTipoBilhete, const std::string&, const std::string&,
                           const std::string& nome, const std::string&) override {
    recebido->push_back("AbreBilhetePassagem " + origem + " " + destino + " " + poltrona + " " + nome);
  }
};
struct ImpressoraGravadora : TOrvoECFVirtual {
  std::vector<std::string>* recebido;
  explicit ImpressoraGravadora(std::vector<std::string>* r) : recebido(r) { Iniciar(); }
  std::unique_ptr<TOrvoECFVirtualClass> CriarECFVirtualClass() override {
    return std::make_unique<Gravador>(this, recebido);
  }
};

TEST(OperacoesCupomECF, TheOperationsTheVirtualPrinterDoesNotRunReachTheDriverNormalisedAndLabelled) {
  Relogio relogio;
  std::vector<std::string> recebido, eventos;
  TempDir pasta;
  ImpressoraGravadora impressora(&recebido);
  impressora.SetPastaDados(pasta.path().string());
  TOrvoECF ecf;
  impressora.SetECF(&ecf);
  ecf.SetModelo(ecfECFVirtual);
  ecf.SetPorta("virtual");
  ecf.SetDecimaisQtd(2);
  ecf.OnAntesVendeItem = [&](const std::string&, const std::string&, const std::string& aliquota, double, double,
                             double, const std::string&, const std::string&, const std::string&) {
    eventos.push_back("AntesVendeItem " + aliquota);
  };
  ecf.OnDepoisVendeItem = [&](const std::string&, const std::string&, const std::string& aliquota, double, double,
                              double, const std::string&, const std::string&, const std::string&) {
    eventos.push_back("DepoisVendeItem " + aliquota);
  };
  ecf.OnAntesAbreBilhetePassagem = [&](const std::string& origem, const std::string&, const std::string&,
                                       const std::string&, TDateTime, const std::string&, const std::string&,
                                       devices::TOrvoECFTipoBilhete, const std::string&, const std::string&,
                                       const std::string&, const std::string&) {
    eventos.push_back("AntesAbreBilhetePassagem " + origem);
  };
  ecf.OnDepoisAbreCupom = [&](const std::string& rg, const std::string& nome, const std::string&) {
    eventos.push_back("DepoisAbreCupom " + rg + " " + nome);
  };
  ecf.Ativar();
  const std::string indiceFF = impressora.ECFVirtualClass().Aliquotas()[0]->Indice;

  TOrvoECFVendeItemEx item;
  item.Codigo = "7891";
  item.Descricao = "CAFE";
  item.AliquotaICMS = " ff ";
  item.Qtd = 1.234;
  item.ValorUnitario = 2.5;
  item.ArredondaTrunca = 'x';
  item.NCM = "09012100";
  ecf.VendeItemEx(item);
  item.CasasDecimaisQtde = 3;
  item.CasasDecimaisValor = 2;
  item.ArredondaTrunca = 'T';
  ecf.VendeItemEx(item);
  item.Qtd = 0;
  EXPECT_EQ(ExceptionMessage([&] { ecf.VendeItemEx(item); }), "Quantidade deve ser superior a 0.");

  ecf.EstornaPagamento(" 01 ", " 02 ", 10.004, "linha1\nlinha2  ");
  ecf.CancelaItemVendidoParcial(3, 1.5);
  ecf.CancelaDescontoAcrescimoSubTotal('A');
  ecf.LegendaInmetroProximoItem();
  ecf.CancelaImpressaoCheque();
  ecf.AbreBilhetePassagem("CURITIBA", "JOINVILLE", "L1", "AG", 0, "12", "P3", devices::TOrvoECFTipoBilhete{}, "SC",
                          "RG123", "MARIA", "RUA A");

  const std::string rodada = ecf.Arredonda() ? "A" : "T";
  EXPECT_EQ(recebido, (std::vector<std::string>{
                          "VendeItemEx CAFE " + indiceFF + " 1,23 2,5 23" + rodada + " 09012100",
                          "VendeItemEx CAFE " + indiceFF + " 1,23 2,5 32T 09012100",
                          "EstornaPagamento [01] [ 02 ] 10 linha1linha2",
                          "CancelaItemVendidoParcial 3 1,5",
                          "CancelaDescontoAcrescimoSubTotal A CancelaDescontoAcrescimoSubTotal",
                          "LegendaInmetroProximoItem LegendaInmetroProximoItem",
                          "CancelaImpressaoCheque CancelaImpressaoCheque",
                          "AbreBilhetePassagem CURITIBA JOINVILLE 12 MARIA",
                      }));
  EXPECT_EQ(eventos, (std::vector<std::string>{"AntesVendeItem " + indiceFF, "DepoisVendeItem FF",
                                               "AntesVendeItem " + indiceFF, "DepoisVendeItem FF",
                                               "AntesAbreBilhetePassagem CURITIBA", "DepoisAbreCupom RG123 MARIA"}));
  ecf.Desativar();
}

}  // namespace
}  // namespace orvo::ecf
