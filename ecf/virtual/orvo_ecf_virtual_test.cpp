// The virtual fiscal printer driven end to end through the fiscal printer component: the state
// file in a temporary folder, the clock set by the test.
#include "ecf/virtual/orvo_ecf_virtual.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The printer, its component and a clock the test moves.
struct Relogio {
  rtl::TDateTime agora = rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0);
  rtl::TLocalClock relogioAntigo;
  Relogio() {
    relogioAntigo = rtl::SetLocalClock([this] { return agora; });
  }
  ~Relogio() { rtl::SetLocalClock(relogioAntigo); }
};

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

TEST(ImpressoraVirtual, AFailedWriteLeavesMemoryEqualToTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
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

}  // namespace
}  // namespace orvo::ecf
