// cte/reports/dacte_rl_retrato_test.cpp — the portrait DACTE's page, stubs and header: texts as
// poppler reads them, places by word boxes, barcodes and QR code as zbar decodes them at 300 dpi,
// which bands the form printed, and page 1 against its reviewed picture.
#include "cte/reports/dacte_rl_retrato.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/reports/dacte_test_support.h"
#include "dfe/dfe_util.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace testes;

struct Fixture : ::testing::Test {
  ComponenteComDACTE c;
  DACTeLido Ler(const TCTe& d) { return LerDACTe(c.dacte, d, c.pasta.path()); }
};

using DACTeCabecalho = Fixture;

TEST_F(DACTeCabecalho, AuthorisedCTeShowsProtocolKeyAndCodes) {
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  const DACTeLido lido = Ler(d);
  const std::string texto = lido.Texto();
  EXPECT_NE(texto.find("PROTOCOLO DE AUTORIZAÇÃO DE USO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("324210000012345"), std::string::npos) << texto;
  EXPECT_EQ(Preparar(c.dacte, d).form->Texto("rllProtocolo"), "324210000012345   08/02/2021 03:01:02");
  EXPECT_NE(texto.find(dfe::FormatarChaveEmBlocos(ChaveDoNumero(781))), std::string::npos) << texto;
  EXPECT_NE(texto.find("Autorizadora, ou em www.cte.fazenda.gov.br/portal"), std::string::npos) << texto;
  EXPECT_NE(texto.find("RODOVIÁRIO"), std::string::npos);
  EXPECT_NE(texto.find("08/02/2021 03:00:00"), std::string::npos);
  EXPECT_EQ(lido.Codigos(), "CODE-128:" + ChaveDoNumero(781) + "\nQR-Code:" + d.infCTeSupl.qrCodCTe + "\n");
}

TEST_F(DACTeCabecalho, CancelledAndDeniedProtocolCaptions) {
  const struct {
    int cStat;
    const char* legenda;
  } casos[] = {{101, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"}, {110, "PROTOCOLO DE DENEGAÇÃO DE USO"},
               {204, "N. PROTOCOLO"}};
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.procCTe.cStat = caso.cStat;
    EXPECT_NE(Ler(d).Texto().find(caso.legenda), std::string::npos) << caso.cStat;
  }
}

// The protocol area by emission form and status: the authorisation, or the contingency data
// with its barcode, or the design texts.
TEST_F(DACTeCabecalho, ContingencyData) {
  TOrvoCTe componente;
  const struct {
    const char* nome;
    TOrvoTipoEmissao tpEmis;
    int cStat;
    bool contingencia;
    const char* legenda;
  } casos[] = {
      {"FS-DA sem protocolo", TOrvoTipoEmissao::teFSDA, 0, true, "DADOS DO CT-E"},
      {"FS-DA autorizado", TOrvoTipoEmissao::teFSDA, 100, false, "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {"contingência sem protocolo", TOrvoTipoEmissao::teContingencia, 0, true, "DADOS DO CT-E"},
      {"EPEC autorizado", TOrvoTipoEmissao::teDPEC, 100, true, "DADOS DO CT-E"},
      {"SVC-AN", TOrvoTipoEmissao::teSVCAN, 100, false, "N. PROTOCOLO"},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.infCTeSupl.qrCodCTe.clear();
    d.ide.tpEmis = caso.tpEmis;
    d.procCTe.cStat = caso.cStat;
    if (caso.cStat == 0) d.procCTe.nProt.clear();
    const std::string chave = componente.GerarChaveContingencia(d);
    ASSERT_EQ(chave.size(), 36u);
    const DACTeLido lido = Ler(d);
    const std::string texto = lido.Texto();
    EXPECT_NE(texto.find(caso.legenda), std::string::npos) << caso.nome << "\n" << texto;
    std::string codigos = "CODE-128:" + ChaveDoNumero(781) + "\n";
    if (caso.contingencia) {
      codigos = "CODE-128:" + chave + "\n" + codigos;
      EXPECT_NE(texto.find(dfe::FormatarChaveEmBlocos(chave)), std::string::npos) << caso.nome;
      EXPECT_EQ(texto.find("Consulta de autenticidade"), std::string::npos) << caso.nome;
    } else {
      EXPECT_NE(texto.find("Consulta de autenticidade"), std::string::npos) << caso.nome;
    }
    if (caso.tpEmis == TOrvoTipoEmissao::teSVCAN) {
      EXPECT_EQ(texto.find("324210000012345"), std::string::npos);
    }
    EXPECT_EQ(lido.Codigos(), codigos) << caso.nome;
  }
}

TEST_F(DACTeCabecalho, IssuerBlock) {
  const std::string logo = (c.pasta / "logo.png").string();
  orvo::testing::WriteFileBytes(logo, reports::testing::PngBytes());
  const struct {
    const char* nome;
    std::string logo;
    bool expande;
    const char* site;
    const char* nro;
  } casos[] = {
      {"sem logotipo", "", false, "", "25"},
      {"com logotipo e site", logo, false, "www.exemplo.com.br", "0"},
      {"logotipo expandido", logo, true, "", ""},
  };
  for (const auto& caso : casos) {
    c.dacte.Logo = caso.logo;
    c.dacte.ExpandeLogoMarca = caso.expande;
    c.dacte.Site = caso.site;
    c.dacte.Email = *caso.site ? "contato@exemplo.com.br" : "";
    TCTe d;
    CTeAutorizado(d);
    d.emit.enderEmit.nro = caso.nro;
    const DACTeLido lido = Ler(d);
    const std::string texto = lido.Texto();
    const size_t pixelsDoLogo = reports::testing::PixelsDoLogo(Preparar(c.dacte, d).documento.PageToPng(0, 96));
    EXPECT_EQ(pixelsDoLogo > 500, !caso.logo.empty()) << caso.nome << ": " << pixelsDoLogo << " pixels of the logo";
    double cnpj[4], chave[4];
    ASSERT_TRUE(lido.Caixa("DACTE", chave)) << caso.nome;
    if (caso.expande) {
      EXPECT_EQ(texto.find("R J T DOS SANTOS COM E REPRESENTACOES EIRELI"), std::string::npos) << caso.nome;
      EXPECT_FALSE(lido.Caixa("CNPJ:", cnpj)) << caso.nome;
      continue;
    }
    EXPECT_NE(texto.find("R J T DOS SANTOS COM E"), std::string::npos) << caso.nome;
    ASSERT_TRUE(lido.Caixa("CNPJ:", cnpj)) << caso.nome;
    // Without a logo the issuer's data start at the left of the column, else right of the logo.
    if (caso.logo.empty())
      EXPECT_LT(cnpj[0], 35) << caso.nome;
    else
      EXPECT_GT(cnpj[0], 90) << caso.nome;
    std::string linhas = std::string("RUA ARTUR PAULA") + (std::string(caso.nro) == "0" ? "" : ", 25") +
                         "\nNOVA BETANIA\nCEP: 59612-120 - MOSSORO - RN\nCNPJ: 31.626.841/0001-32\n"
                         "INSCRIÇÃO ESTADUAL: 20.501.542-5\nTELEFONE: (84)3321-6364";
    if (*caso.site) linhas += "\nSITE: www.exemplo.com.br\nE-MAIL: contato@exemplo.com.br";
    EXPECT_EQ(Preparar(c.dacte, d).form->Texto("rlmDadosEmitente"), linhas) << caso.nome;
    EXPECT_NE(texto.find("INSCRIÇÃO ESTADUAL: 20.501.542-5"), std::string::npos) << caso.nome;
  }
}

TEST_F(DACTeCabecalho, EmptyHouseNumberStillWritesTheComma) {
  TCTe d;
  CTeAutorizado(d);
  d.emit.enderEmit.nro = "";
  auto form = Preparar(c.dacte, d);
  EXPECT_EQ(form.form->Texto("rlmDadosEmitente").substr(0, 17), "RUA ARTUR PAULA, ");
}

TEST_F(DACTeCabecalho, TypeServiceTakerAndPaymentByLayout) {
  const struct {
    const char* nome;
    int modelo;
    double versao;
    std::vector<std::string> textos;
  } casos[] = {
      {"4.00", 57, 4.00, {"INDICADOR DO CT-E GLOBALIZADO", "INFORMAÇÕES DO CT-E GLOBALIZADO", "NÃO", "NORMAL"}},
      {"CT-e OS", 67, 4.00,
       {"DACTE OS", "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO",
        "6353 - PREST SERV TRANSP ESTABELECIMENTO COMERCIAL",
        "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços"}},
      {"2.00", 57, 2.00, {"TOMADOR DO SERVIÇO", "FORMA DE PAGAMENTO", "DESTINATARIO", "PAGO"}},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.ide.modelo = caso.modelo;
    d.infCTe.versao = caso.versao;
    const auto form = Preparar(c.dacte, d);
    std::string textos;
    for (const char* nome : {"rllDACTe", "rllSubtitulo", "rllTituloTomadorServico", "rllTituloFormaPagamento",
                             "rllTomaServico", "rllFormaPagamento", "rllTipoServico"})
      textos += form.form->Texto(nome) + "\n";
    for (const std::string& t : caso.textos) EXPECT_NE(textos.find(t + "\n"), std::string::npos) << caso.nome << textos;
    if (caso.modelo == 67) {
      EXPECT_EQ(form.form->Texto("rllTituloFormaPagamento"), "") << caso.nome;
      EXPECT_EQ(form.form->Texto("rllFormaPagamento"), "") << caso.nome;
    }
  }
}

TEST_F(DACTeCabecalho, NoQRCodeWidensTheKeyArea) {
  TCTe d;
  CTeAutorizado(d);
  d.infCTeSupl.qrCodCTe = "  ";
  const DACTeLido lido = Ler(d);
  EXPECT_EQ(lido.Codigos(), "CODE-128:" + ChaveDoNumero(781) + "\n");
  const auto form = Preparar(c.dacte, d);
  EXPECT_FALSE(form.form->Controle("imgQRCode")->Visible);
  EXPECT_EQ(form.form->Controle("rlbCodigoBarras")->Width, 419);
  EXPECT_EQ(form.form->Controle("rliCabecalho7")->Width, 427);
}

using DACTeCanhoto = Fixture;

// Which stubs print on page 1, by modal, layout and kind of CT-e.
TEST_F(DACTeCanhoto, StubsByModalLayoutAndKind) {
  const struct {
    const char* nome;
    TModal modal;
    TqzteTipoCTe tipo;
    TPosReciboLayout layout;
    bool padrao, barra, aereo;
  } casos[] = {
      {"rodoviário padrão", TModal::mdRodoviario, TqzteTipoCTe::tcNormal, TPosReciboLayout::prlPadrao, true, false,
       false},
      {"rodoviário barra", TModal::mdRodoviario, TqzteTipoCTe::tcNormal, TPosReciboLayout::prlBarra, false, true,
       false},
      {"aéreo padrão", TModal::mdAereo, TqzteTipoCTe::tcNormal, TPosReciboLayout::prlPadrao, false, false, true},
      {"aéreo barra", TModal::mdAereo, TqzteTipoCTe::tcNormal, TPosReciboLayout::prlBarra, false, true, true},
      {"anulação", TModal::mdRodoviario, TqzteTipoCTe::tcAnulacao, TPosReciboLayout::prlPadrao, false, false, false},
      {"complemento", TModal::mdRodoviario, TqzteTipoCTe::tcComplemento, TPosReciboLayout::prlPadrao, true, false,
       false},
      {"aéreo de anulação", TModal::mdAereo, TqzteTipoCTe::tcAnulacao, TPosReciboLayout::prlPadrao, false, false,
       false},
  };
  for (const auto& caso : casos) {
    c.dacte.PosCanhotoLayout = caso.layout;
    TCTe d;
    CTeAutorizado(d);
    d.ide.modal = caso.modal;
    d.ide.tpCTe = caso.tipo;
    const auto f = Preparar(c.dacte, d);
    EXPECT_EQ(f.form->rlb_01_Recibo->PrintedHeight() > 0, caso.padrao) << caso.nome;
    EXPECT_EQ(f.form->rlb_01_ReciboBarra->PrintedHeight() > 0, caso.barra) << caso.nome;
    EXPECT_EQ(f.form->rlb_01_Recibo_Aereo->PrintedHeight() > 0, caso.aereo) << caso.nome;
    // The dividing line prints whatever stub there is.
    EXPECT_GT(f.form->rlb_DivisaoRecibo->PrintedHeight(), 0) << caso.nome;
  }
}

// The standard stub above the header, or at the foot of the page.
TEST_F(DACTeCanhoto, PlacedAtTheTopOrTheFoot) {
  for (TPosRecibo pos : {TPosRecibo::prCabecalho, TPosRecibo::prRodape}) {
    c.dacte.PosCanhoto = pos;
    TCTe d;
    CTeAutorizado(d);
    const DACTeLido lido = Ler(d);
    double declaro[4], dacte[4];
    ASSERT_TRUE(lido.Caixa("DECLARO", declaro));
    ASSERT_TRUE(lido.Caixa("DACTE", dacte));
    if (pos == TPosRecibo::prCabecalho) {
      EXPECT_LT(declaro[1], dacte[1]);
      EXPECT_LT(declaro[1], 60);
    } else {
      EXPECT_GT(declaro[1], 842 - 100);
    }
    const auto f = Preparar(c.dacte, d);
    EXPECT_GT(f.form->rlb_01_Recibo->PrintedTop(), pos == TPosRecibo::prRodape ? f.form->rlb_DivisaoRecibo->PrintedTop() : -1);
  }
}

// The stub belongs to page 1 only, at the top or at the foot.
TEST_F(DACTeCanhoto, NotOnAContinuationPage) {
  for (TPosRecibo pos : {TPosRecibo::prCabecalho, TPosRecibo::prRodape}) {
    c.dacte.PosCanhoto = pos;
    TCTe d;
    CTeAutorizado(d);
    for (int i = 0; i < 30; ++i) d.infCTeNorm.infDoc.infNFe.New()->chave = ChaveDoEmitente(55, 2000 + i);
    const DACTeLido lido = Ler(d);
    ASSERT_EQ(lido.Paginas(), 2);
    EXPECT_NE(lido.Texto(1).find("DECLARO"), std::string::npos);
    EXPECT_EQ(lido.Texto(2).find("DECLARO"), std::string::npos);
    EXPECT_EQ(lido.Texto(2).find("CHEGADA"), std::string::npos);
  }
}

TEST_F(DACTeCanhoto, StandardStubTexts) {
  for (bool resumo : {false, true}) {
    c.dacte.ExibeResumoCanhoto = resumo;
    TCTe d;
    CTeAutorizado(d);
    const DACTeLido lido = Ler(d);
    const std::string texto = lido.Texto();
    EXPECT_NE(texto.find("N. 000.000.781"), std::string::npos) << texto;
    EXPECT_NE(texto.find("SÉRIE: 1"), std::string::npos);
    EXPECT_NE(texto.find("CHEGADA"), std::string::npos);
    EXPECT_EQ(texto.find("EMIT: R J T DOS SANTOS") != std::string::npos, resumo) << texto;
    const auto f = Preparar(c.dacte, d);
    EXPECT_EQ(f.form->Texto("rllResumoCanhotoCTe"),
              resumo ? "EMIT: R J T DOS SANTOS COM E REPRESENTACOES EIRELI - EMISSÃO: 08/02/2021  -  TOMADOR: L T "
                       "DE SOUSA E CIA LTDA - VALOR A RECEBER: R$ 1.500,00"
                     : "");
    if (resumo) {
      // The whole summary fits its line.
      EXPECT_NE(texto.find("R$ 1.500,00"), std::string::npos) << texto;
    }
  }
}

TEST_F(DACTeCanhoto, BarStubCarriesNumberSeriesAndKey) {
  for (bool resumo : {false, true}) {
    c.dacte.PosCanhotoLayout = TPosReciboLayout::prlBarra;
    c.dacte.ExibeResumoCanhoto = resumo;
    TCTe d;
    CTeAutorizado(d);
    d.infCTeSupl.qrCodCTe.clear();
    const DACTeLido lido = Ler(d);
    const std::string texto = lido.Texto();
    EXPECT_NE(texto.find("DATA DE RECEBIMENTO"), std::string::npos);
    EXPECT_NE(texto.find("000.000.781"), std::string::npos) << texto;
    // The stub's own barcode, above the header, and the header's.
    EXPECT_EQ(lido.Codigos(1, resumo ? 85 : 70), "CODE-128:" + ChaveDoNumero(781) + "\n");
    EXPECT_EQ(lido.Codigos(), "CODE-128:" + ChaveDoNumero(781) + "\n");
    const auto f = Preparar(c.dacte, d);
    EXPECT_EQ(f.form->rlb_01_ReciboBarra->PrintedHeight(), resumo ? 85 : 65);
  }
}

// Another scale multiplies the whole form from its 96-dpi design.
TEST(DACTeEscala, NovaEscalaScalesTheForm) {
  ComponenteComDACTE c;
  TCTe d;
  CTeAutorizado(d);
  c.dacte.AlterarEscalaPadrao = true;
  c.dacte.NovaEscala = 120;
  auto form = std::make_unique<TfrmDACTeRLRetrato>(c.dacte.PosCanhoto);
  form->fpCTe = &d;
  form->fpDACTe = &c.dacte;
  form->AjustarEscala();
  form->RLCTe.Prepare();
  EXPECT_DOUBLE_EQ(form->rlb_02_Cabecalho->PrintedHeight(), 184 * 1.25);
  EXPECT_DOUBLE_EQ(form->Controle("rlbCodigoBarras")->Width, 298 * 1.25);
}

// Page 1 of the authorised road CT-e as the monitor prints it: the program's default DACTE
// margins (0,8 cm top and bottom, 0,6 cm left, 0,51 cm right).
TEST(DACTeImagem, MatchesGoldenImage) {
  ComponenteComDACTE c;
  c.dacte.MargemSuperior = 8;
  c.dacte.MargemInferior = 8;
  c.dacte.MargemEsquerda = 6;
  c.dacte.MargemDireita = 5.1;
  CTeAutorizado(c.Novo());
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink escopo(impressora);
  c.dacte.ImprimirDACTe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  reports::testing::ConferirFormulario(impressora.Trabalhos[0], "cte/reports/testdata/dacte_retrato.png",
                                       "CODE-128:" + ChaveDoNumero(781) + "\nQR-Code:" +
                                           c.cte.Conhecimentos().Items(0)->CTe().infCTeSupl.qrCodCTe + "\n");
}

}  // namespace
}  // namespace orvo::cte
