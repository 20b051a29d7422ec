#include "nfe/danfe_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfe/danfe_nfe_classes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

using namespace orvo;
using namespace orvo::nfe;
using orvo::rtl::Currency;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

namespace {

const std::string kCRLF = "\r\n";

TNFe NotaDeTeste() {
  TNFe nfe;
  PreencherNFeDeTeste(nfe);
  return nfe;
}

// A report form of the kind whose individual-print index counts from 1.
class TDANFeContandoDeUm : public TOrvoNFeDANFEClass {
 public:
  std::string ClassName() const override { return "TOrvoNFeDANFEFR"; }
};

// ---- Item texts -------------------------------------------------------------------------------

TEST(TOrvoDFeDANFeReport, ItemTexts) {
  TOrvoNFeDANFEClass d;
  d.ImprimeCodigoEan = true;
  EXPECT_EQ(d.ManterCodigo(" SEM GTIN ", " 001 "), "001");
  EXPECT_EQ(d.ManterCodigo("  ", "001"), "001");
  EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", "001"), "7891234567895");
  d.ImprimeCodigoEan = false;
  EXPECT_EQ(d.ManterCodigo("7891234567895", "001"), "001");

  EXPECT_EQ(d.ManterQuantidades(2, 0), "2,00");
  EXPECT_EQ(d.ManterQuantidades(2, 1.5), "2,00" + kCRLF + "1,50");
  EXPECT_EQ(d.ManterValoresUnitarios(10, 0), "10,00");
  EXPECT_EQ(d.ManterUnidades(" UN ", " KG "), "UN" + kCRLF + "KG");
  EXPECT_EQ(d.ManterUnidades("UN", "  "), "UN");
  EXPECT_EQ(d.ManterNomeImpresso("LOJA LTDA", "LOJA"), "LOJA LTDA");
  d.ImprimeNomeFantasia = true;
  EXPECT_EQ(d.ManterNomeImpresso("LOJA LTDA", "LOJA"), "LOJA");
  EXPECT_EQ(d.ManterNomeImpresso("LOJA LTDA", ""), "LOJA LTDA");

  EXPECT_EQ(d.TrataDocumento("12345678909"), " CPF: 123.456.789-09");
  EXPECT_EQ(d.TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81");
  EXPECT_EQ(d.TrataDocumento(""), "");

  EXPECT_EQ(d.ManterVprod(100, 10), "100,00");
  d.ImprimeTotalLiquido = true;
  EXPECT_EQ(d.ManterVprod(100, 10), "90,00");
  EXPECT_EQ(d.ManterdvTotTrib(12.5), "0,00");
  d.ExibeTotalTributosItem = true;
  EXPECT_EQ(d.ManterdvTotTrib(12.5), "12,50");
}

TEST(TOrvoDFeDANFeReport, ManterCstPicksCstOrCsosnByRegime) {
  using dfe::TCSOSNIcms;
  using dfe::TCSTIcms;
  struct Caso {
    TqzdCRT crt;
    TCSTIcms cst;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {TqzdCRT::crtSimplesNacional, TCSTIcms::cst61, "61"},
      {TqzdCRT::crtMEI, TCSTIcms::cst02, "02"},
      {TqzdCRT::crtSimplesNacional, TCSTIcms::cst00, "102"},
      {TqzdCRT::crtMEI, TCSTIcms::cst40, "102"},
      {TqzdCRT::crtRegimeNormal, TCSTIcms::cst40, "40"},
      {TqzdCRT::crtSimplesExcessoReceita, TCSTIcms::cst20, "20"},
  };
  TOrvoNFeDANFEClass d;
  for (const Caso& c : casos) EXPECT_EQ(d.ManterCst(c.crt, TCSOSNIcms::csosn102, c.cst), c.esperado) << c.esperado;
}

TEST(TOrvoDFeDANFeReport, ProductTextWithAdditionalInformationAndOrder) {
  TNFe nfe = NotaDeTeste();
  TDetCollectionItem& det = *nfe.Det[0];
  det.infAdProd = " cor azul|TAM G ";
  det.Prod.xPed = "123";
  TOrvoNFeDANFEClass d;
  d.ImprimeDetalhamentoEspecifico = false;
  EXPECT_EQ(d.ManterinfAdProd(nfe, 0), kCRLF + "cor azul" + kCRLF + "TAM G");
  EXPECT_EQ(d.ManterXPedNItemPed(nfe, 0), "");

  d.ImprimeXPedNItemPed = true;
  d.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(d.ManterXPedNItemPed(nfe, 0), " - N.Pedido = 123  N.Item = ");
  det.Prod.nItemPed = "7;8";
  EXPECT_EQ(d.ManterXPedNItemPed(nfe, 0), " - N.Pedido = 123  N.Item = 7 - 8");
  EXPECT_EQ(d.ManterXProd(nfe, 0), "CAMISETA - cor azul - TAM G - N.Pedido = 123  N.Item = 7 - 8");

  d.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
  EXPECT_EQ(d.ManterinfAdProd(nfe, 0), "");

  // A position outside the item list gives empty texts and zero values.
  for (int posicao : {-1, 1, 50}) {
    EXPECT_EQ(d.ManterXPedNItemPed(nfe, posicao), "") << posicao;
    EXPECT_EQ(d.ManterXProd(nfe, posicao), "") << posicao;
    EXPECT_EQ(d.ManterinfAdProd(nfe, posicao), "") << posicao;
    EXPECT_EQ(d.CalcularValorLiquidoItem(nfe, posicao), 0) << posicao;
    EXPECT_EQ(d.CalcularValorDescontoItem(nfe, posicao), 0) << posicao;
  }
}

// ---- Document texts ---------------------------------------------------------------------------

TEST(TOrvoDFeDANFeReport, ObservationsAndProcesses) {
  TNFe nfe = NotaDeTeste();
  TOrvoNFeDANFEClass d;
  EXPECT_EQ(d.ManterInfContr(nfe), "");
  auto* a = nfe.InfAdic.obsCont.New();
  a->xCampo = "A";
  a->xTexto = "x";
  auto* b = nfe.InfAdic.obsCont.New();
  b->xCampo = "B";
  b->xTexto = "y";
  EXPECT_EQ(d.ManterInfContr(nfe), "A: x|B: y| ");
  d.ImprimeInfContr = false;
  EXPECT_EQ(d.ManterInfContr(nfe), "");

  for (const char* n : {"1", "2", "3"}) {
    auto* p = nfe.InfAdic.procRef.New();
    p->nProc = n;
    p->indProc = TqzdIndicadorProcesso::ipSEFAZ;
  }
  const std::string origem = IndProcToDescription(TqzdIndicadorProcesso::ipSEFAZ);
  EXPECT_EQ(d.ManterProcreferenciado(nfe), "PROCESSO OU ATO CONCESSÓRIO Nº: 1 - ORIGEM: " + origem +
                                               "|PROCESSO OU ATO CONCESSÓRIO Nº: 2 - ORIGEM: " + origem +
                                               "|PROCESSO OU ATO CONCESSÓRIO Nº: 3 - ORIGEM: " + origem + "| ");

  nfe.InfAdic.infAdFisco = "FISCO" + kCRLF;
  EXPECT_EQ(d.ManterInfAdFisco(nfe), "FISCO|");
  nfe.InfAdic.infAdFisco = "FISCO|";
  EXPECT_EQ(d.ManterInfAdFisco(nfe), "FISCO|");
  TNFe sozinha = NotaDeTeste();
  sozinha.InfAdic.infAdFisco = "FISCO";
  EXPECT_EQ(d.ManterInfAdFisco(sozinha), "FISCO");
}

TEST(TOrvoNFeDANFEClass, ReferencedDocuments) {
  const std::string k1 = "35240511222333000181550010000000011000000010";
  const std::string k2 = "35240511222333000181550010000000021000000020";
  const std::string k3 = "35240511222333000181570010000000031000000030";
  const std::string k4 = "35240511222333000181650010000000041000000040";
  TNFe nfe = NotaDeTeste();
  nfe.Ide.NFref.New()->refNFe = k1;
  nfe.Ide.NFref.New()->refNFe = k2;
  nfe.Ide.NFref.New()->refCTe = k3;
  TOrvoNFeDANFEClass d;
  EXPECT_EQ(d.ManterDocreferenciados(nfe),
            "NFe Ref.:(3524 0511 2223 3300 0181 5500 1000 0000 0110 0000 0010), (3524 0511 2223 3300 0181 5500 1000 0000 0210 0000 0020), CTe Ref.:(3524 0511 2223 3300 0181 5700 1000 0000 0310 0000 0030)" + kCRLF);

  TNFe nfce = NotaDeTeste();
  nfce.Ide.NFref.New()->refNFe = k4;
  EXPECT_EQ(d.ManterDocreferenciados(nfce), "NFCe Ref.:(3524 0511 2223 3300 0181 6500 1000 0000 0410 0000 0040)" + kCRLF);
  d.ExibeDadosDocReferenciados = false;
  EXPECT_EQ(d.ManterDocreferenciados(nfce), "");
}

TEST(TOrvoNFeDANFEClass, ContingencyAndProtocolNotices) {
  TOrvoNFeDANFEClass d;
  TNFe nfe = NotaDeTeste();
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000000001";
  nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 10, 21, 0, 0);
  nfe.InfAdic.infCpl = "OBRIGADO";

  nfe.Ide.tpEmis = TOrvoTipoEmissao::teNormal;
  EXPECT_EQ(d.ManterContingencia(nfe), "");
  EXPECT_EQ(d.ManterProtocolo(nfe), "");
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nfe), "OBRIGADO");

  nfe.Ide.tpEmis = TOrvoTipoEmissao::teDPEC;
  EXPECT_EQ(d.ManterContingencia(nfe),
            "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL|"
            "DATA/HORA INÍCIO:  |MOTIVO CONTINGÊNCIA:  |");

  nfe.Ide.tpEmis = TOrvoTipoEmissao::teFSDA;
  const std::string aviso = "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS";
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nfe),
            "PROTOCOLO DE AUTORIZAÇÃO DE USO: 135240000000001 06/05/2024 10:21:00" + kCRLF + "OBRIGADO" + aviso +
                kCRLF);
  nfe.procNFe.cStat = 110;
  EXPECT_EQ(d.ManterProtocolo(nfe), "");
  nfe.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN;
  EXPECT_EQ(d.ManterContingencia(nfe), aviso + "|");
}

TEST(TOrvoNFeDANFEClass, SuframaAndPayments) {
  TOrvoNFeDANFEClass d;
  TNFe nfe = NotaDeTeste();
  nfe.Dest.ISUF = "123456789";
  EXPECT_EQ(d.ManterSuframa(nfe), "INSCRIÇÃO SUFRAMA: 123456789|");
  d.ExibeDadosInscricaoSuframa = false;
  EXPECT_EQ(d.ManterSuframa(nfe), "");

  nfe.pag.Clear();
  auto* p1 = nfe.pag.New();
  p1->tPag = TqzdFormaPagamento::fpDinheiro;
  p1->vPag = Currency(10);
  auto* p2 = nfe.pag.New();
  p2->tPag = TqzdFormaPagamento::fpCartaoCredito;
  p2->vPag = Currency(5);
  EXPECT_EQ(d.ManterPagamentos(nfe), "");
  d.ExibeCampoDePagamento = TqzdInformacoesDePagamento::eipAdicionais;
  EXPECT_EQ(d.ManterPagamentos(nfe), "Pagamento(s): (" + TPagToDescription(p1->tPag, "") + " R$10,00, " +
                                         TPagToDescription(p2->tPag, "") + " R$5,00)" + kCRLF);
}

TEST(TOrvoNFeDANFEClass, ApproximateTaxText) {
  TNFe nfe = NotaDeTeste();
  TDetCollectionItem& det = *nfe.Det[0];
  det.infAdProd.clear();
  det.Prod.vProd = Currency(100);
  det.Prod.vFrete = Currency(50);
  det.Prod.vOutro = Currency(20);
  det.Prod.vSeg = Currency(10);
  det.Imposto.IPI.vIPI = Currency(15);
  det.Imposto.ICMS.vICMSST = Currency(5);
  det.Imposto.vTotTrib = Currency(10);
  TOrvoNFeDANFEClass d;
  EXPECT_EQ(d.ManterValAprox(nfe, 0), "");
  d.ExibeTotalTributosItem = true;
  struct Caso {
    TqzdPercentualTributos base;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {TqzdPercentualTributos::ptValorProdutos, kCRLF + "Val Aprox Tributos: 10,00 (10,00%)"},
      {TqzdPercentualTributos::ptPersonalizado, kCRLF + "Val Aprox Tributos: 10,00 (10,00%)"},
      {TqzdPercentualTributos::ptValorNF, kCRLF + "Val Aprox Tributos: 10,00 (5,00%)"},
  };
  for (const Caso& c : casos) {
    d.SetTributosPercentual(c.base);
    EXPECT_EQ(d.ManterValAprox(nfe, 0), c.esperado) << c.esperado;
  }
  det.Prod.vProd = Currency(0);
  d.SetTributosPercentual(TqzdPercentualTributos::ptValorProdutos);
  EXPECT_EQ(d.ManterValAprox(nfe, 0), kCRLF + "Val Aprox Tributos: 10,00");
}

TEST(TOrvoNFeDANFEClass, PercentagesAndDiscountColumn) {
  TOrvoNFeDANFEClass d;
  d.SetTributosPercentual(TqzdPercentualTributos::ptValorNF);
  d.SetTributosPercentualPersonalizado(5);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
  EXPECT_DOUBLE_EQ(d.ManterVTribPerc(10, 100, 200), 5);
  EXPECT_EQ(d.ManterVTribPerc(10, 100, 0), 0);
  d.SetTributosPercentual(TqzdPercentualTributos::ptPersonalizado);
  d.SetTributosPercentualPersonalizado(7.5);
  EXPECT_EQ(d.ManterVTribPerc(10, 100, 200), 7.5);
  d.SetTributosPercentual(TqzdPercentualTributos::ptValorProdutos);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);

  EXPECT_EQ(d.ManterVDesc(Currency(5), 10, 2), 5);
  d.ImprimeDescPorPercentual = true;
  EXPECT_DOUBLE_EQ(d.ManterVDesc(Currency(5), 10, 2), 25);
  EXPECT_EQ(d.ManterVDesc(Currency(5), 0, 2), 0);

  struct Caso {
    TqzdImprimeDescAcrescItem opcao;
    double valor;
    bool esperado;
  };
  const std::vector<Caso> casos = {
      {TqzdImprimeDescAcrescItem::idaiSempre, 0, true},
      {TqzdImprimeDescAcrescItem::idaiNunca, 3, false},
      {TqzdImprimeDescAcrescItem::idaiComValor, 0, false},
      {TqzdImprimeDescAcrescItem::idaiComValor, 0.01, true},
  };
  for (const Caso& c : casos) {
    d.ImprimeDescAcrescItem = c.opcao;
    EXPECT_EQ(d.ManterColunaDesconto(c.valor), c.esperado) << c.valor;
  }
}

// ---- Item details -----------------------------------------------------------------------------

TEST(TOrvoNFeDANFEClass, VehicleLinesFollowTheSetInOrder) {
  TNFe nfe = NotaDeTeste();
  TveicProd& v = nfe.Det[0]->Prod.veicProd;
  TOrvoNFeDANFEClass d;
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), "");
  v.chassi = "9BWZZZ377VT004251";
  v.xCor = "PRATA";
  v.nSerie = "123";
  v.tpComb = "02";
  v.nMotor = "M1";
  v.anoMod = 2024;
  v.anoFab = 2023;
  v.cCor = "01";
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), kCRLF + "CHASSI: 9BWZZZ377VT004251" + kCRLF + "NOME DA COR: PRATA" + kCRLF +
                                          "NÚMERO DE SÉRIE: 123" + kCRLF + "COMBUSTÍVEL: " +
                                          TpCombToDescription("02") + kCRLF + "NÚMERO DO MOTOR: M1" + kCRLF +
                                          "ANO DO MODELO: 2024" + kCRLF + "ANO DE FABRICAÇÃO: 2023" + kCRLF);
  d.DetVeiculos = {TDetVeiculo::dv_cCor, TDetVeiculo::dv_lota};
  d.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(d.ManterVeiculos(nfe, 0), " - CÓDIGO DA COR: 01 - CAPACIDADE MÁXIMA DE LOTAÇÃO: 0 - ");
}

TEST(TOrvoNFeDANFEClass, MedicineLinesByLayoutVersion) {
  TNFe nfe = NotaDeTeste();
  auto* m = nfe.Det[0]->Prod.med.New();
  m->cProdANVISA = "1234567890123";
  m->nLote = "L1";
  m->qLote = Currency(1.5);
  m->vPMC = Currency(0);
  TOrvoNFeDANFEClass d;
  d.DetMedicamentos = {};
  EXPECT_EQ(d.ManterMedicamentos(nfe, 0), kCRLF + "Registro ANVISA 1234567890123" + kCRLF);
  m->vPMC = Currency(12.5);
  d.DetMedicamentos = {TDetMedicamento::dm_vPMC};
  EXPECT_EQ(d.ManterMedicamentos(nfe, 0),
            kCRLF + "Registro ANVISA 1234567890123" + kCRLF + "PMC: R$12,50" + kCRLF);

  nfe.infNFe.Versao = 3.10;
  d.DetMedicamentos = {TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote};
  EXPECT_EQ(d.ManterMedicamentos(nfe, 0), kCRLF + "LOTE: L1" + kCRLF + "QTD: 1,500" + kCRLF);
}

TEST(TOrvoNFeDANFEClass, FuelBatchAndWeaponLines) {
  TNFe nfe = NotaDeTeste();
  TComb& c = nfe.Det[0]->Prod.comb;
  c.cProdANP = 320102001;
  c.UFcons = "SP";
  c.encerrante.nBico = 3;
  c.encerrante.nTanque = 1;
  c.encerrante.vEncIni = Currency(1000.5);
  c.encerrante.vEncFin = Currency(1040);
  TOrvoNFeDANFEClass d;
  d.DetCombustiveis = {};
  const std::string encerrante = "ENCERRANTE" + kCRLF + "BICO: 3" + kCRLF + "TANQUE: 1" + kCRLF +
                                 "NO INÍCIO: 1.000,500" + kCRLF + "NO FINAL: 1.040,000" + kCRLF;
  EXPECT_EQ(d.ManterCombustivel(nfe, 0), kCRLF + encerrante);
  d.DetCombustiveis = {TDetCombustivel::dc_cProdANP, TDetCombustivel::dc_UFCons, TDetCombustivel::dc_vCIDE};
  c.CIDE.qBCProd = Currency(2);
  c.CIDE.vCIDE = Currency(0.5);
  EXPECT_EQ(d.ManterCombustivel(nfe, 0), kCRLF + "CÓD. PRODUTO ANP: 320102001" + kCRLF + "UF DE CONSUMO: SP" + kCRLF +
                                             "VALOR CIDE: 0,50" + kCRLF + encerrante);

  auto* r = nfe.Det[0]->Prod.rastro.New();
  r->nLote = "A1";
  r->dFab = rtl::EncodeDate(2024, 1, 2);
  d.DetRastros = {TDetRastro::dr_nLote, TDetRastro::dr_dFab, TDetRastro::dr_cAgreg};
  EXPECT_EQ(d.ManterRastro(nfe, 0), kCRLF + "LOTE: A1" + kCRLF + "FAB: 02/01/2024" + kCRLF);
  d.DetRastros = {};
  EXPECT_EQ(d.ManterRastro(nfe, 0), "");

  auto* a = nfe.Det[0]->Prod.arma.New();
  a->nSerie = "S1";
  a->descr = "PISTOLA";
  d.DetArmamentos = {TDetArmamento::da_nSerie, TDetArmamento::da_descr};
  EXPECT_EQ(d.ManterArma(nfe, 0), kCRLF + "No. SÉRIE ARMA: S1" + kCRLF + "DESCRIÇÃO ARMA: PISTOLA" + kCRLF);
}

// ---- Values -----------------------------------------------------------------------------------

TEST(TOrvoDFeDANFeReport, NetAndDiscountValues) {
  TNFe nfe = NotaDeTeste();
  TDetCollectionItem& det = *nfe.Det[0];
  det.Prod.vProd = Currency(100);
  det.Prod.vDesc = Currency(10);
  det.Prod.vOutro = Currency(3);
  det.Prod.vFrete = Currency(7);
  det.Prod.vSeg = Currency(2);
  det.Imposto.ICMS.vICMSDeson = Currency(4);
  nfe.Total.ICMSTot.vDesc = Currency(10);
  nfe.Total.ICMSTot.vICMSDeson = Currency(4);
  TOrvoNFeDANFEClass d;
  struct Caso {
    TValorLiquidoFlag flags;
    bool desoneradoComoDesconto;
    double esperado;
  };
  const std::vector<Caso> casos = {
      {{TValorLiquido::TVLFrete}, false, 109},
      {{TValorLiquido::TVLSeguros}, false, 109},
      {{TValorLiquido::TVLDesconto}, false, 90},
      {{TValorLiquido::TVLDesconto}, true, 86},
      {{TValorLiquido::TVLOutros}, true, 103},
      {{}, true, 100},
  };
  for (const Caso& c : casos) {
    d.ExibeICMSDesoneradoComoDesconto = c.desoneradoComoDesconto;
    EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(nfe, 0, c.flags), c.esperado) << c.esperado;
  }
  d.ExibeICMSDesoneradoComoDesconto = false;
  EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(nfe, 0), 102);
  EXPECT_DOUBLE_EQ(d.CalcularValorDescontoItem(nfe, 0), 10);
  EXPECT_DOUBLE_EQ(d.CalcularValorDescontoTotal(nfe), 10);
  d.ExibeICMSDesoneradoComoDesconto = true;
  EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(nfe, 0), 98);
  EXPECT_DOUBLE_EQ(d.CalcularValorDescontoItem(nfe, 0), 14);
  EXPECT_DOUBLE_EQ(d.CalcularValorDescontoTotal(nfe), 14);
}

// ---- NFC-e receipt ----------------------------------------------------------------------------

TEST(TOrvoNFeDANFCEClass, PaymentDescriptionAndLineOptions) {
  TpagCollectionItem p;
  p.tPag = TqzdFormaPagamento::fpCartaoCredito;
  p.tBand = TqzdBandeiraCartao::bcVisa;
  p.cAut = "123";
  const std::string meio = TPagToDescription(p.tPag, "");
  const std::string bandeira = TBandToDescription(p.tBand);
  TOrvoNFeDANFCEClass d;
  EXPECT_EQ(d.ManterDescricaoPagamentos(p), meio + " " + bandeira + " ");
  d.DescricaoPagamentos = {TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira,
                           TDescricaoPagamento::icaAutorizacao};
  EXPECT_EQ(d.ManterDescricaoPagamentos(p), meio + " " + bandeira + " - Aut: 123");
  EXPECT_EQ(bandeira, "Visa");

  d.SetImprimeEmUmaLinha(true);
  d.SetImprimeEmDuasLinhas(true);
  EXPECT_FALSE(d.ImprimeEmUmaLinha());
  EXPECT_TRUE(d.ImprimeEmDuasLinhas());
  d.SetImprimeEmUmaLinha(true);
  EXPECT_TRUE(d.ImprimeEmUmaLinha());
  EXPECT_FALSE(d.ImprimeEmDuasLinhas());
}

// ---- Printing and the link --------------------------------------------------------------------

TEST(TOrvoDFeDANFeReport, UnimplementedPrintsNameTheOperationAndTheClass) {
  TOrvoNFeDANFEClass danfe;
  TOrvoNFeDANFCEClass danfce;
  std::string fluxo;
  struct Caso {
    std::function<void()> chamada;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {[&] { danfe.ImprimirDANFE(); }, "ImprimirDANFE não implementado em: TOrvoNFeDANFEClass"},
      {[&] { danfe.ImprimirDANFECancelado(); }, "ImprimirDANFE não implementado em: TOrvoNFeDANFEClass"},
      {[&] { danfe.ImprimirDANFEPDF(fluxo); }, "ImprimirDANFEPDF não implementado em: TOrvoNFeDANFEClass"},
      {[&] { danfce.ImprimirDANFEResumidoPDF(); }, "ImprimirDANFEResumidoPDF não implementado em: TOrvoNFeDANFCEClass"},
      {[&] { danfce.ImprimirEVENTOPDF(fluxo); }, "ImprimirEVENTOPDF não implementado em: TOrvoNFeDANFCEClass"},
      {[&] { danfe.ImprimirINUTILIZACAO(); }, "ImprimirINUTILIZACAO não implementado em: TOrvoNFeDANFEClass"},
      {[&] { danfe.ImprimirCupomVerde("qr", "rodape"); }, "ImprimirCupomVerde não implementado em: TOrvoNFeDANFEClass"},
  };
  for (const Caso& c : casos) {
    try {
      c.chamada();
      ADD_FAILURE() << "nada levantado: " << c.esperado;
    } catch (const EOrvoNFeException& e) {
      EXPECT_EQ(std::string(e.what()), c.esperado);
    }
  }
  EXPECT_FALSE(danfe.Cancelada);
}

// A report form that records whether it printed as cancelled.
class TDANFeQueAnota : public TOrvoNFeDANFEClass {
 public:
  void ImprimirDANFE(const TNFe*) override {
    ImpressoComoCancelado = Cancelada;
    if (Falhar) throw EOrvoNFeException("impressora desligada");
  }
  bool ImpressoComoCancelado = false;
  bool Falhar = false;
};

TEST(TOrvoDFeDANFeReport, CancelledPrintSetsTheFlagOnlyWhileItPrints) {
  for (bool falhar : {false, true}) {
    TDANFeQueAnota d;
    d.Falhar = falhar;
    EXPECT_EQ(ExceptionMessage([&] { d.ImprimirDANFECancelado(); }), falhar ? "impressora desligada" : "");
    EXPECT_TRUE(d.ImpressoComoCancelado);
    EXPECT_FALSE(d.Cancelada);
  }
}

TEST(TOrvoDFeDANFeReport, LinkToTheNFeComponent) {
  TOrvoNFe nfe1;
  TOrvoNFe nfe2;
  TOrvoNFeDANFEClass a;
  TOrvoNFeDANFCEClass b;
  nfe1.Configuracoes().WebServices().QuebradeLinha = ";";

  a.SetOrvoNFe(&nfe1);
  EXPECT_EQ(nfe1.DANFE(), &a);
  EXPECT_EQ(a.CaractereQuebraDeLinha(), ";");

  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { a.SetOrvoNFe(&outro); }), "OrvoDANFE.NFE deve ser do tipo TOrvoNFe");
  EXPECT_EQ(a.OrvoNFe(), &nfe1);
  EXPECT_EQ(nfe1.DANFE(), &a);

  // Moving the printer to another component unlinks it from the first.
  a.SetOrvoNFe(&nfe2);
  EXPECT_EQ(nfe1.DANFE(), nullptr);
  EXPECT_EQ(nfe2.DANFE(), &a);
  EXPECT_EQ(a.CaractereQuebraDeLinha(), "|");

  // The component taking another printer unlinks the first one.
  nfe2.SetDANFE(&b);
  EXPECT_EQ(a.OrvoNFe(), nullptr);
  EXPECT_EQ(b.OrvoNFe(), &nfe2);

  b.SetOrvoNFe(nullptr);
  EXPECT_EQ(nfe2.DANFE(), nullptr);
}

TEST(TOrvoDFeDANFeReport, EitherSideGoingClearsTheLink) {
  {
    TOrvoNFeDANFEClass danfe;
    auto nfe = std::make_unique<TOrvoNFe>();
    danfe.SetOrvoNFe(nfe.get());
    nfe.reset();
    EXPECT_EQ(danfe.OrvoNFe(), nullptr);
    EXPECT_EQ(danfe.NFeVinculada(), nullptr);
    EXPECT_EQ(danfe.CaractereQuebraDeLinha(), "|");
    EXPECT_EQ(danfe.MontarPastaPDF("/pdf/"), "/pdf/");
  }
  {
    TOrvoNFe nfe;
    auto danfe = std::make_unique<TOrvoNFeDANFEClass>();
    nfe.SetDANFE(danfe.get());
    danfe.reset();
    EXPECT_EQ(nfe.DANFE(), nullptr);
  }
}

TEST(TOrvoDFeDANFeReport, PdfFolderOfThePickedDocument) {
  TempDir pasta;
  const std::string raiz = pasta.path().string() + "/";
  TOrvoNFe nfe;
  TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
  arquivos.SepararPorCNPJ = true;
  arquivos.SepararPorModelo = true;
  arquivos.SetSepararPorMes(true);
  arquivos.EmissaoPathNFe = true;  // the month folder comes from the document's emission date
  for (const char* cnpj : {"11222333000181", "99888777000166"}) {
    TNFe& doc = nfe.NotasFiscais().Add()->NFe();
    PreencherNFeDeTeste(doc);
    doc.Emit.CNPJCPF = cnpj;
  }
  nfe.NotasFiscais()[1]->NFe().Ide.modelo = 65;

  struct Caso {
    bool contaDeUm;
    int indice;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {false, 0, raiz + "11222333000181/NFe/202405/"},
      {false, 1, raiz + "99888777000166/NFCe/202405/"},
      {true, 1, raiz + "11222333000181/NFe/202405/"},
      {true, 0, raiz + "11222333000181/NFe/202405/"},
      {true, 2, raiz + "99888777000166/NFCe/202405/"},
      {false, 5, raiz},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    std::unique_ptr<TOrvoNFeDANFEClass> danfe =
        c.contaDeUm ? std::make_unique<TDANFeContandoDeUm>() : std::make_unique<TOrvoNFeDANFEClass>();
    danfe->SetOrvoNFe(&nfe);
    danfe->SetIndexImpressaoIndividual(c.indice);
    EXPECT_EQ(foundation::PastaComBarra(danfe->MontarPastaPDF(raiz)), c.esperado);
    danfe->SetPathPDF(raiz);
    danfe->UsaSeparadorPathPDF = true;
    EXPECT_EQ(danfe->PathPDF(), c.esperado);
  }
}

}  // namespace
