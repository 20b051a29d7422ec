// cte/reports/dacte_rl_retrato_bandas_test.cpp — the portrait DACTE's bands below the header:
// parties and taker, values and taxes, cargo and quantities, documents of origin over
// continuation pages, notices, modal data and the other bands, as the laid-out form shows them;
// the 3.00 and 2.00 samples of another system; pictures of both pages of a long CT-e, an air CT-e
// and a CT-e OS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/reports/dacte_rl_retrato.h"
#include "cte/reports/dacte_test_support.h"
#include "cte/xml/cte_xml_reader.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_filesio.h"
#include "platform/report/output.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace testes;

struct DACTeBandas : ::testing::Test {
  ComponenteComDACTE c;
  FormularioPreparado Form(const TCTe& d) { return Preparar(c.dacte, d); }
};

std::string T(const FormularioPreparado& f, const std::string& nome) { return f.form->Texto(nome); }

// The text of every page of the laid-out form, as the engine places it.
std::string TextoDaPagina(const FormularioPreparado& f, int pagina) {
  std::string texto;
  for (const report::TextRun& r : f.documento.TextRuns(pagina)) texto += r.Text + "\n";
  return texto;
}

// ---- Values --------------------------------------------------------------------------------------

TEST_F(DACTeBandas, ComponentsTwelveAtMostThreeAColumn) {
  TCTe d;
  CTeAutorizado(d);
  d.vPrest.Comp.Clear();
  for (int i = 1; i <= 14; ++i) {
    TCompCollectionItem& comp = *d.vPrest.Comp.New();
    comp.xNome = "C" + std::to_string(i);
    comp.vComp = i * 1000;
  }
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rlmCompNome1"), "C1\nC4\nC7\nC10");
  EXPECT_EQ(T(f, "rlmCompNome2"), "C2\nC5\nC8\nC11");
  EXPECT_EQ(T(f, "rlmCompNome3"), "C3\nC6\nC9\nC12");
  EXPECT_EQ(T(f, "rlmCompValor1"), "1.000,00\n4.000,00\n7.000,00\n10.000,00");
  EXPECT_EQ(T(f, "rllVlrTotServico"), "1.500,00");
}

TEST_F(DACTeBandas, SimplifiedCTeNumbersEachDeliverysComponentsAgain) {
  TCTe d;
  CTeAutorizado(d);
  AplicarDocumento(d, "CT-e simplificado");
  d.det.Clear();
  for (int e = 1; e <= 2; ++e) {
    TdetCollectionItem& det = *d.det.New();
    for (int i = 1; i <= 2; ++i) {
      TCompCollectionItem& comp = *det.Comp.New();
      comp.xNome = "E" + std::to_string(e) + "C" + std::to_string(i);
      comp.vComp = 10;
    }
  }
  d.total.vTPrest = 40;
  d.total.vTRec = 40;
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rlmCompNome1"), "E1C1\nE2C1");
  EXPECT_EQ(T(f, "rlmCompNome2"), "E1C2\nE2C2");
  EXPECT_EQ(T(f, "rlmCompNome3"), "");
  EXPECT_EQ(T(f, "rllVlrTotServico"), "40,00");
  // The simplified CT-e shows the route and its taker instead of the parties.
  EXPECT_GT(f.form->rlb_03_DadosDACTe_OS->PrintedHeight(), 0);
  EXPECT_EQ(f.form->rlb_03_DadosDACTe->PrintedHeight(), 0);
}

// Base, rate, ICMS, reduction and ICMS ST by tax situation and layout.
TEST_F(DACTeBandas, IcmsByTaxSituation) {
  const struct {
    const char* nome;
    TCSTIcms cst;
    double versao;
    const char *base, *aliquota, *valor, *reducao, *st;
  } casos[] = {
      {"00", TCSTIcms::cst00, 4.00, "1.000,00", "12,00", "120,00", "", ""},
      {"20", TCSTIcms::cst20, 4.00, "800,00", "12,00", "96,00", "20,00", ""},
      {"60 em 4.00", TCSTIcms::cst60, 4.00, "700,00", "17,00", "119,00", "", ""},
      {"60 em 2.00", TCSTIcms::cst60, 2.00, "700,00", "17,00", "", "", "119,00"},
      {"90", TCSTIcms::cst90, 4.00, "600,00", "7,00", "42,00", "10,00", ""},
      {"outra UF", TCSTIcms::cstICMSOutraUF, 4.00, "500,00", "4,00", "20,00", "5,00", ""},
      {"Simples", TCSTIcms::cstICMSSN, 4.00, "", "", "", "", ""},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.infCTe.versao = caso.versao;
    TICMS& icms = d.imp.ICMS;
    icms.SituTrib = caso.cst;
    icms.ICMS00 = {TCSTIcms::cst00, 1000, 12, 120};
    icms.ICMS20 = {TCSTIcms::cst20, 20, 800, 12, 96, 0, ""};
    icms.ICMS60 = {TCSTIcms::cst60, 700, 119, 17, 0, 0, ""};
    icms.ICMS90 = {TCSTIcms::cst90, 10, 600, 7, 42, 0, 0, ""};
    icms.ICMSOutraUF = {TCSTIcms::cstICMSOutraUF, 5, 500, 4, 20, 0, ""};
    const auto f = Form(d);
    EXPECT_EQ(T(f, "rllSitTrib"), dfe::CSTIcmsParaDescricao(caso.cst)) << caso.nome;
    EXPECT_EQ(T(f, "rllBaseCalc"), caso.base) << caso.nome;
    EXPECT_EQ(T(f, "rllAliqICMS"), caso.aliquota) << caso.nome;
    EXPECT_EQ(T(f, "rllVlrICMS"), caso.valor) << caso.nome;
    EXPECT_EQ(T(f, "rllRedBaseCalc"), caso.reducao) << caso.nome;
    EXPECT_EQ(T(f, "rllICMS_ST"), caso.st) << caso.nome;
    // The ICMS ST column prints before 3.00 only.
    EXPECT_EQ(f.form->Controle("rllICMS_ST")->Visible, caso.versao < 3.00) << caso.nome;
  }
}

TEST_F(DACTeBandas, CTeOSShowsTheFederalTaxesAndItsRoute) {
  TCTe d;
  CTeAutorizado(d);
  AplicarDocumento(d, "CT-e OS de valores");
  d.imp.infTribFed = {10, 20, 30, 40, 1234.5};
  d.ide.infPercurso.Clear();
  for (const char* uf : {"PB", "PE", "BA"}) d.ide.infPercurso.New()->UFPer = uf;
  const auto f = Form(d);
  EXPECT_TRUE(f.form->Controle("rlpnlTributosFederais")->Visible);
  EXPECT_EQ(f.form->rlb_06_ValorPrestacao->PrintedHeight(), 144);
  EXPECT_EQ(T(f, "rllVlrPIS"), "10,00");
  EXPECT_EQ(T(f, "rllVlrCSLL"), "1.234,50");
  EXPECT_EQ(T(f, "rllPercurso"), "PB - PE - BA");
  EXPECT_EQ(T(f, "rllTomaOSNome"), d.toma.xNome);
  EXPECT_GT(f.form->rlb_03_DadosDACTe_OS->PrintedHeight(), 0);
  EXPECT_EQ(f.form->rlb_03_DadosDACTe->PrintedHeight(), 0);
  EXPECT_EQ(f.form->rlb_07_HeaderItens->PrintedHeight(), 0);
  EXPECT_GT(f.form->rlb_Dados_Seguradora->PrintedHeight(), 0);
  EXPECT_GT(f.form->rlb_CTeOS_PrestacaoServico->PrintedHeight(), 0);
}

// ---- Parties -------------------------------------------------------------------------------------

TEST_F(DACTeBandas, TakerFromItsGroupOrRole) {
  const struct {
    const char* nome;
    TqzteTomador papel;
    bool toma4;
    const char* esperado;
  } casos[] = {
      {"remetente", TqzteTomador::tmRemetente, false, "R J T DOS SANTOS COMERCIO"},
      {"expedidor", TqzteTomador::tmExpedidor, false, "EXPEDIDOR LTDA"},
      {"recebedor", TqzteTomador::tmRecebedor, false, "RECEBEDOR LTDA"},
      {"destinatário", TqzteTomador::tmDestinatario, false, "L T DE SOUSA E CIA LTDA"},
      {"outros sem toma4", TqzteTomador::tmOutros, false, ""},
      {"toma4", TqzteTomador::tmOutros, true, "TOMADOR TERCEIRO"},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.exped.xNome = "EXPEDIDOR LTDA";
    d.exped.CNPJCPF = "22545265000108";
    d.receb.xNome = "RECEBEDOR LTDA";
    d.ide.toma03.Toma = caso.papel;
    if (caso.toma4) {
      d.ide.toma4.xNome = "TOMADOR TERCEIRO";
      d.ide.toma4.enderToma = {"RUA E", "9", "SALA 2", "CENTRO", 4106902, "CURITIBA", 80000000, "PR", 1058, "BRASIL"};
    }
    const auto f = Form(d);
    EXPECT_EQ(T(f, "rllTomaNome"), caso.esperado) << caso.nome;
    if (caso.toma4) {
      EXPECT_EQ(T(f, "rllTomaEndereco1"), "RUA E, 9 - SALA 2 - CENTRO");
    } else if (caso.papel == TqzteTomador::tmDestinatario) {
      // The recipient's address has no complement: no empty part between two dashes.
      EXPECT_EQ(T(f, "rllTomaEndereco1"), "AVENIDA CAPITAO CASTRO, 3000 - CENTRO");
    }
    if (caso.toma4) {
      EXPECT_EQ(T(f, "rllTomaMunicipio"), "CURITIBA - PR");
      EXPECT_EQ(T(f, "rllTomaCEP"), "80000-000");
    }
  }
}

TEST_F(DACTeBandas, PartyBlocks) {
  TCTe d;
  CTeAutorizado(d);
  d.dest.fone = "6933224455";
  d.dest.IE = "ISENTO";
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rllNatOperacao"), "6353 - PREST SERV TRANSP ESTABELECIMENTO COMERCIAL");
  EXPECT_EQ(T(f, "rllOrigem"), "MOSSORO - RN - 2408003");
  EXPECT_EQ(T(f, "rllDestino"), "VILHENA - RO - 1100304");
  EXPECT_EQ(T(f, "rllDestNome"), "L T DE SOUSA E CIA LTDA");
  EXPECT_EQ(T(f, "rllDestEndereco1"), "AVENIDA CAPITAO CASTRO, 3000");
  // No complement: the district alone, without a dash before it.
  EXPECT_EQ(T(f, "rllDestEndereco2"), "CENTRO");
  EXPECT_EQ(T(f, "rllDestCNPJCPF"), "01.318.353/0001-05");
  EXPECT_EQ(T(f, "rllDestPais"), "BRASIL");
  EXPECT_EQ(T(f, "rllDestIE"), "ISENTO");
  EXPECT_EQ(T(f, "rllDestFone"), "(69)3322-4455");
  // The recipient's and dispatcher's blocks spell the country without its accent.
  EXPECT_EQ(T(f, "rllDestTituloPais"), "PAIS");
  EXPECT_EQ(T(f, "rllExpedTituloPais"), "PAIS");
  EXPECT_EQ(T(f, "rllRemTituloPais"), "PAÍS");
  EXPECT_EQ(T(f, "rllRecebTituloPais"), "PAÍS");
  // No dispatcher: its block stays empty.
  EXPECT_EQ(T(f, "rllExpedNome"), "");
}

// ---- Cargo ---------------------------------------------------------------------------------------

TEST_F(DACTeBandas, QuantitiesByUnitAndMeasure) {
  TCTe d;
  CTeAutorizado(d);
  TInfQCollection& q = d.infCTeNorm.infCarga.infQ;
  q.Clear();
  *q.New() = {dfe::TUnidMed::uKG, "  peso bruto ", 10};
  *q.New() = {dfe::TUnidMed::uTON, "PESO BC", 1.5};
  *q.New() = {dfe::TUnidMed::uKG, "PESO AFERIDO", 20};
  *q.New() = {dfe::TUnidMed::uM3, "CUBAGEM", 3.25};
  *q.New() = {dfe::TUnidMed::uLITROS, "LITRAGEM", 500};
  *q.New() = {dfe::TUnidMed::uUNIDADE, "CAIXAS", 12};
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rlmQtdUnidMedida1"), "10,0000");
  EXPECT_EQ(T(f, "rlmQtdUnidMedida2"), "1.500,0000");
  EXPECT_EQ(T(f, "rlmQtdUnidMedida3"), "20,0000");
  EXPECT_EQ(T(f, "rlmQtdUnidMedida4"), "3,2500");
  EXPECT_EQ(T(f, "rlmQtdUnidMedida5"), "LITRAGEM: 500,0000 LT\nCAIXAS: 12,0000 UND");
  EXPECT_EQ(T(f, "rllProdPredominante"), "MOVEIS");
  EXPECT_EQ(T(f, "rllVlrTotalMerc"), "25.000,00");
}

TEST_F(DACTeBandas, InsuranceInTheCargoBandBefore300Only) {
  for (double versao : {2.00, 4.00}) {
    TCTe d;
    CTeAutorizado(d);
    d.infCTe.versao = versao;
    *d.infCTeNorm.seg.New() = {TqzteRspSeg::rsEmitenteCTe, "SEGURADORA X", "AP-1", "AV-2", 0};
    const auto f = Form(d);
    EXPECT_EQ(T(f, "rlmNomeSeguradora"), versao < 3.00 ? "SEGURADORA X" : "") << versao;
    EXPECT_EQ(T(f, "rlmRespSeguroMerc"), versao < 3.00 ? "EMITENTE" : "") << versao;
    EXPECT_EQ(f.form->Controle("rlmNomeSeguradora")->Visible, versao < 3.00) << versao;
  }
}

// ---- Documents of origin ---------------------------------------------------------------------------

void ComNFe(TCTe& d, int quantidade) {
  d.infCTeNorm.infDoc.infNFe.Clear();
  for (int i = 0; i < quantidade; ++i) d.infCTeNorm.infDoc.infNFe.New()->chave = ChaveDoEmitente(55, 1000 + i);
}

TEST_F(DACTeBandas, DocumentsContinueOnFurtherPages) {
  const struct {
    int notas;
    int paginas;
  } casos[] = {{20, 1}, {25, 2}, {138, 2}, {150, 3}};
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    ComNFe(d, caso.notas);
    const auto f = Form(d);
    ASSERT_EQ(f.documento.PageCount(), caso.paginas) << caso.notas;
    // Every key is printed once, in order.
    std::string todas;
    for (int p = 0; p < caso.paginas; ++p) todas += TextoDaPagina(f, p);
    for (int i = 0; i < caso.notas; ++i) {
      const std::string chave = dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1000 + i));
      EXPECT_NE(todas.find(chave), std::string::npos) << caso.notas << " " << i;
    }
    const std::string pagina1 = TextoDaPagina(f, 0);
    EXPECT_NE(pagina1.find(dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1019))), std::string::npos);
    if (caso.notas > 20) {
      EXPECT_EQ(pagina1.find(dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1020))), std::string::npos);
      const std::string pagina2 = TextoDaPagina(f, 1);
      // Page 2: the header and the documents, nothing of page 1's other bands.
      EXPECT_NE(pagina2.find("DACTE"), std::string::npos);
      EXPECT_NE(pagina2.find("2/" + std::to_string(caso.paginas)), std::string::npos) << pagina2;
      EXPECT_NE(pagina2.find("DOCUMENTOS ORIGINÁRIOS"), std::string::npos);
      for (const char* fora : {"REMETENTE", "OBSERVAÇÕES", "COMPONENTES DO VALOR", "DECLARO", "PRODUTO PREDOMINANTE"})
        EXPECT_EQ(pagina2.find(fora), std::string::npos) << fora;
    }
  }
  // A continuation page takes 59 rows: 118 keys.
  TCTe d;
  CTeAutorizado(d);
  ComNFe(d, 150);
  const auto f = Form(d);
  const std::string pagina2 = TextoDaPagina(f, 1);
  EXPECT_NE(pagina2.find(dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1020 + 117))), std::string::npos);
  EXPECT_EQ(pagina2.find(dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1020 + 118))), std::string::npos);
  EXPECT_NE(TextoDaPagina(f, 2).find(dfe::FormatarChaveEmBlocos(ChaveDoEmitente(55, 1020 + 118))), std::string::npos);
}

TEST_F(DACTeBandas, DocumentRowsAndCaptions) {
  TCTe d;
  CTeAutorizado(d);
  d.infCTeNorm.infDoc.infNF.New()->serie = "1";
  d.infCTeNorm.infDoc.infNF[0]->nDoc = "4512";
  const auto f = Form(d);
  ASSERT_EQ(f.form->cdsDocumentos.size(), 1u);
  const TLinhaDocumentos& l = f.form->cdsDocumentos[0];
  EXPECT_EQ(l.TIPO_1, "NF");
  EXPECT_EQ(l.CNPJCPF_1, "31.626.841/0001-32");
  EXPECT_EQ(l.DOCUMENTO_1, "1-4512");
  EXPECT_EQ(l.TIPO_2, "NF-E " + kChaveNFe.substr(25, 9));
  EXPECT_EQ(l.CNPJCPF_2, dfe::FormatarChaveEmBlocos(kChaveNFe));
  EXPECT_EQ(T(f, "rllTituloCNPJCPF1"), "CHAVE DO DF-e");
  EXPECT_EQ(T(f, "rllTituloSerie2"), "");
  EXPECT_EQ(T(f, "rlmDocumentos1"), "NF" + std::string(31, ' ') + "31.626.841/0001-32  1-4512");
  EXPECT_EQ(T(f, "rlmDocumentos2"),
            "NF-E " + kChaveNFe.substr(25, 9) + std::string(19, ' ') + dfe::FormatarChaveEmBlocos(kChaveNFe));
}

TEST_F(DACTeBandas, OtherDocuments) {
  TCTe d;
  CTeAutorizado(d);
  d.infCTeNorm.infDoc.infNFe.Clear();
  const std::string nfce = ChaveDoEmitente(65, 55);
  const struct {
    TqzteTipoDocumento tipo;
    const char* desc;
  } docs[] = {{TqzteTipoDocumento::tdDeclaracao, ""},
              {TqzteTipoDocumento::tdDutoviario, ""},
              {TqzteTipoDocumento::tdCFeSAT, ""},
              {TqzteTipoDocumento::tdNFCe, ""},
              {TqzteTipoDocumento::tdNFCe, ""},
              {TqzteTipoDocumento::tdOutros, "  UM DOCUMENTO DE DESCRICAO MUITO LONGA  "}};
  for (const auto& doc : docs) {
    TInfOutrosCollectionItem& o = *d.infCTeNorm.infDoc.infOutros.New();
    o.tpDoc = doc.tipo;
    o.nDoc = "77";
    o.descOutros = doc.tipo == TqzteTipoDocumento::tdNFCe ? " " + nfce + " " : doc.desc;
  }
  const auto f = Form(d);
  ASSERT_EQ(f.form->cdsDocumentos.size(), 3u);
  const auto& r = f.form->cdsDocumentos;
  const std::string rem = "31.626.841/0001-32";
  EXPECT_EQ(r[0].TIPO_1 + "|" + r[0].CNPJCPF_1 + "|" + r[0].DOCUMENTO_1, "DECLAR|" + rem + "|N. Doc.: 77");
  EXPECT_EQ(r[0].TIPO_2 + "|" + r[0].CNPJCPF_2 + "|" + r[0].DOCUMENTO_2, "DUTO|" + rem + "|Dutoviário Doc.: 77");
  EXPECT_EQ(r[1].TIPO_1 + "|" + r[1].DOCUMENTO_1, "CF-e SAT |CF-e SAT.: 77");
  EXPECT_EQ(r[1].TIPO_2 + "|" + r[1].CNPJCPF_2, "NFC-E " + nfce.substr(25, 9) + "|" + dfe::FormatarChaveEmBlocos(nfce));
  EXPECT_EQ(r[2].TIPO_1, "NFC-e " + nfce.substr(25, 9));
  EXPECT_EQ(r[2].TIPO_2 + "|" + r[2].DOCUMENTO_2, "Outros|UM DOCUMENTO DE DESCRICAO Doc.: 77");
  EXPECT_EQ(T(f, "rllTituloCNPJCPF1"), "CNPJ/CPF EMITENTE");
  EXPECT_EQ(T(f, "rllTituloSerie1"), "");
}

TEST_F(DACTeBandas, AnnulledAndSubstitutedKeys) {
  const std::string anulado = ChaveCTe(500), substituido = ChaveCTe(700), anulacao = ChaveCTe(701);
  {
    TCTe d;
    CTeAutorizado(d);
    d.ide.tpCTe = TqzteTipoCTe::tcAnulacao;
    d.infCteAnu.chCTe = anulado;
    const auto f = Form(d);
    EXPECT_EQ(T(f, "rllTitulorlmCTeAnulado1"), "NÚMERO" + std::string(18, ' ') + "CHAVE  CT-E  ANUALADO");
    EXPECT_EQ(T(f, "rlmCTeAnulado1"), anulado.substr(25, 9) + std::string(8, ' ') + dfe::FormatarChaveEmBlocos(anulado));
    EXPECT_FALSE(f.form->Controle("rlmCTeAnulado2")->Visible);
    EXPECT_EQ(f.form->rlb_07_HeaderItens->PrintedHeight(), 0);
  }
  TCTe d;
  CTeAutorizado(d);
  d.ide.tpCTe = TqzteTipoCTe::tcSubstituto;
  d.infCTeNorm.infCteSub.chCte = substituido;
  d.infCTeNorm.infCteSub.refCteAnu = anulacao;
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rllTitulorlmCTeAnulado1"), "NÚMERO" + std::string(18, ' ') + "CHAVE  CT-E  SUBSTITUÍDO");
  EXPECT_EQ(T(f, "rllTitulorlmCTeAnulado2"), "NÚMERO" + std::string(18, ' ') + "CHAVE  CT-E  DE ANULAÇÃO");
  EXPECT_EQ(T(f, "rlmCTeAnulado2"), anulacao.substr(25, 9) + std::string(8, ' ') + dfe::FormatarChaveEmBlocos(anulacao));
}

// ---- Notices -------------------------------------------------------------------------------------

TEST_F(DACTeBandas, NoticeByEnvironmentAndStatus) {
  const struct {
    const char* nome;
    TOrvoTipoAmbiente ambiente;
    int cStat;
    bool protocolo;
    bool cancelada;
    const char* aviso;  // nullptr: no notice
    bool canceladoNoArquivo = false;  // the file carries the registered cancellation
  } casos[] = {
      {"homologação sem protocolo", TOrvoTipoAmbiente::taHomologacao, 0, false, false,
       "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"},
      {"homologação autorizada", TOrvoTipoAmbiente::taHomologacao, 100, true, false,
       "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO"},
      {"produção autorizada", TOrvoTipoAmbiente::taProducao, 100, true, false, nullptr},
      {"produção cancelada", TOrvoTipoAmbiente::taProducao, 101, true, false, "CT-e CANCELADO"},
      {"produção com Cancelada", TOrvoTipoAmbiente::taProducao, 100, true, true, "CT-e CANCELADO"},
      {"produção denegada", TOrvoTipoAmbiente::taProducao, 110, true, false, "CT-e DENEGADO"},
      {"produção rejeitada", TOrvoTipoAmbiente::taProducao, 204, false, false, "Rejeição: Duplicidade de CT-e"},
      {"produção sem situação", TOrvoTipoAmbiente::taProducao, 0, false, false, "CT-e NÃO ENVIADO, SEM VALOR FISCAL"},
      // A protocol number without a status is no authorisation: never the homologation notice.
      {"produção sem situação com protocolo", TOrvoTipoAmbiente::taProducao, 0, true, false,
       "CT-e NÃO ENVIADO, SEM VALOR FISCAL"},
      // The cancellation, of the file or asked for, wins over every other notice in either
      // environment (it printed the homologation notice and, for the file's, nothing in production).
      {"homologação com o cancelamento no arquivo", TOrvoTipoAmbiente::taHomologacao, 100, true, false, "CT-e CANCELADO",
       true},
      {"produção com o cancelamento no arquivo", TOrvoTipoAmbiente::taProducao, 100, true, false, "CT-e CANCELADO", true},
      {"homologação com Cancelada", TOrvoTipoAmbiente::taHomologacao, 100, true, true, "CT-e CANCELADO"},
  };
  for (const auto& caso : casos) {
    c.dacte.Cancelada = caso.cancelada;
    TCTe d;
    CTeAutorizado(d);
    d.ide.tpAmb = caso.ambiente;
    d.procCTe.cStat = caso.cStat;
    d.procCTe.xMotivo = caso.cStat == 204 ? "Rejeição: Duplicidade de CT-e" : "Autorizado o uso do CT-e";
    if (!caso.protocolo) d.procCTe.nProt.clear();
    d.procCTe.CanceladoNoArquivo = caso.canceladoNoArquivo;
    d.compl_.xObs = "LINHA 1&lt;br&gt;LINHA 2";
    const auto f = Form(d);
    const report::Element* aviso = f.form->Controle("rllMsgTeste");
    EXPECT_EQ(aviso->Visible, caso.aviso != nullptr) << caso.nome;
    if (caso.aviso) {
      EXPECT_EQ(T(f, "rllMsgTeste"), caso.aviso) << caso.nome;
      EXPECT_GE(f.form->rlb_09_Obs->PrintedHeight(), 68) << caso.nome;
      EXPECT_NE(TextoDaPagina(f, 0).find(caso.aviso), std::string::npos) << caso.nome;
    }
    // In homologation the observations are padded to six lines.
    EXPECT_EQ(T(f, "rlmObs"), caso.ambiente == TOrvoTipoAmbiente::taHomologacao ? "LINHA 1\nLINHA 2\n\n\n\n"
                                                                                  : "LINHA 1\nLINHA 2")
        << caso.nome;
  }
}

TEST_F(DACTeBandas, ContingencyAndEpecLinesAndTheLineBreakCharacter) {
  const struct {
    const char* nome;
    TOrvoTipoEmissao tpEmis;
    int cStat;
    bool epecEnviado;
    const char* obs;
  } casos[] = {
      {"FS-DA sem autorização", TOrvoTipoEmissao::teFSDA, 0, false,
       "A|B\nDACTE em Contingência - Impresso em decorrência de problemas técnicos."},
      {"FS-DA autorizado", TOrvoTipoEmissao::teFSDA, 100, false, "A|B"},
      {"EPEC enviado", TOrvoTipoEmissao::teDPEC, 0, true,
       "A|B\nDACTE em Contingência - Impresso em decorrência de problemas técnicos.\nEPEC regularmente recebida pela "
       "Receita Federal do Brasil"},
  };
  c.cte.Configuracoes().WebServices().QuebradeLinha = ";";
  for (const auto& caso : casos) {
    c.dacte.EPECEnviado = caso.epecEnviado;
    TCTe d;
    CTeAutorizado(d);
    d.ide.tpEmis = caso.tpEmis;
    d.procCTe.cStat = caso.cStat;
    d.compl_.xObs = "A|B";
    EXPECT_EQ(T(Form(d), "rlmObs"), caso.obs) << caso.nome;
  }
  TCTe d;
  CTeAutorizado(d);
  d.compl_.xObs = "A;B";
  EXPECT_EQ(T(Form(d), "rlmObs"), "A\nB");
}

// ---- Modal data ----------------------------------------------------------------------------------

TEST_F(DACTeBandas, RoadBandByLayout) {
  TCTe d;
  CTeAutorizado(d);
  d.infCTe.versao = 3.00;
  d.infCTeNorm.rodo.CIOT = "123456789012";
  d.compl_.Entrega.comData.dProg = rtl::EncodeDate(2021, 2, 20);
  auto f = Form(d);
  EXPECT_EQ(T(f, "rllTituloRodo"), "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO");
  EXPECT_EQ(T(f, "rllCIOT"), "");
  EXPECT_EQ(T(f, "rllLotacao"), "");
  EXPECT_EQ(T(f, "rllRntrcEmpresa"), "12345678");
  EXPECT_EQ(T(f, "rllDtPrevEntrega"), "20/02/2021");
  EXPECT_EQ(f.form->rlb_11_ModRodLot104->PrintedHeight(), 0);

  // 2.00 with a full load.
  TCTe v;
  CTeAutorizado(v);
  v.infCTe.versao = 2.00;
  TRodo& rodo = v.infCTeNorm.rodo;
  rodo.lota = TqzteLotacao::ltSim;
  rodo.veic.New()->placa = "ABC1234";
  rodo.veic[0]->tpVeic = TqzteTipoVeiculo::tvTracao;
  rodo.veic[0]->UF = "RN";
  rodo.veic[0]->Prop.RNTRC = "87654321";
  rodo.veic.New()->placa = "XYZ9876";
  rodo.veic[1]->tpVeic = TqzteTipoVeiculo::tvReboque;
  *rodo.valePed.New() = {"22545265000108", "C-1", "31626841000132", 50};
  *rodo.moto.New() = {"JOSE DA SILVA", "12345678909"};
  *rodo.moto.New() = {"OUTRO", "98765432100"};
  for (const char* l : {"L1", "L2", "L3"}) rodo.lacRodo.New()->nLacre = l;
  f = Form(v);
  EXPECT_EQ(T(f, "rllTituloRodo"), "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO");
  EXPECT_EQ(T(f, "rllLotacao"), "SIM");
  EXPECT_EQ(T(f, "rllDtPrevEntrega"), "15/02/2021");
  EXPECT_GT(f.form->rlb_11_ModRodLot104->PrintedHeight(), 0);
  EXPECT_EQ(T(f, "rlmTipo"), "Tração\nReboque");
  EXPECT_EQ(T(f, "rlmPlaca"), "ABC1234\nXYZ9876");
  EXPECT_EQ(T(f, "rlmRNTRC"), "87654321\n");
  EXPECT_EQ(T(f, "rlmCNPJForn"), "22.545.265/0001-08");
  EXPECT_EQ(T(f, "rlmCNPJPg"), "31.626.841/0001-32");
  EXPECT_EQ(T(f, "rllNomeMotorista"), "JOSE DA SILVA");
  EXPECT_EQ(T(f, "rllCPFMotorista"), "123.456.789-09");
  EXPECT_EQ(T(f, "rllLacres"), "L1/L2/L3/");
}

TEST_F(DACTeBandas, CTeOSRoadColumnsFromTheOwnerOrTheService) {
  for (bool doProprietario : {true, false}) {
    TCTe d;
    CTeAutorizado(d);
    AplicarDocumento(d, "CT-e OS de passageiros");
    d.ide.modal = TModal::mdRodoviario;
    TRodoOS& os = d.infCTeNorm.rodoOS;
    os.TAF = "TAF-SERVICO";
    os.NroRegEstadual = "";
    os.veic.placa = "ABC1D23";
    os.veic.RENAVAM = "12345678901";
    os.veic.prop = {};
    if (doProprietario) os.veic.prop = {"22545265000108", "TAF-DONO", "REG-9", "DONO", "", "RN", {}};
    const auto f = Form(d);
    EXPECT_EQ(T(f, "rllTAF"), doProprietario ? "TAF-DONO" : "TAF-SERVICO");
    EXPECT_EQ(T(f, "rllNroRegEstadual"), doProprietario ? "REG-9" : "");
    EXPECT_EQ(T(f, "rllPlacaOS"), "ABC1D23");
    EXPECT_EQ(T(f, "rllRenavamOS"), "12345678901");
    EXPECT_EQ(T(f, "rllCNPJCPFOS"), doProprietario ? "22545265000108" : d.emit.CNPJ);
    EXPECT_TRUE(f.form->Controle("rllTAF")->Visible);
  }
}

TEST_F(DACTeBandas, AirAndWaterwayBands) {
  TCTe a;
  CTeAutorizado(a);
  AplicarDocumento(a, "aéreo");
  a.infCTeNorm.aereo.nMinu = 123;
  a.ide.retira = TqzteRetira::rtSim;
  auto f = Form(a);
  EXPECT_EQ(T(f, "rllMinuta"), "0000000123");
  EXPECT_EQ(T(f, "rllRetira"), "SIM");
  EXPECT_EQ(T(f, "rllValorTarifa"), foundation::FormatarNumeroBrasil(a.infCTeNorm.aereo.tarifa.vTar.ToDouble(), ",0.00"));
  EXPECT_GT(f.form->rlb_12_ModAereo->PrintedHeight(), 0);
  // The cargo flow of an air CT-e from 3.00 on.
  EXPECT_GT(f.form->rlb_Fluxo_Carga->PrintedHeight(), 0);
  EXPECT_EQ(f.form->rlb_10_ModRodFracionado->PrintedHeight(), 0);

  TCTe w;
  CTeAutorizado(w);
  AplicarDocumento(w, "aquaviário");
  TAquav& aquav = w.infCTeNorm.aquav;
  aquav.balsa.Clear();
  for (const char* b : {"BALSA 1", "BALSA 2"}) aquav.balsa.New()->xBalsa = b;
  aquav.tpNav = TTipoNavegacao::tnCabotagem;
  aquav.direc = TqzteDirecao::drSul;
  aquav.vPrest = 1234.5;
  f = Form(w);
  EXPECT_EQ(T(f, "rllIndBalsas"), "BALSA 1/BALSA 2");
  EXPECT_EQ(T(f, "rllTipoNav"), "CABOTAGEM");
  EXPECT_EQ(T(f, "rllDirecao"), "SUL");
  EXPECT_EQ(T(f, "rllBCAFRMM"), "1.234,50");
  EXPECT_EQ(f.form->rlb_Fluxo_Carga->PrintedHeight(), 0);
  EXPECT_GT(f.form->rlb_13_ModAquaviario->PrintedHeight(), 0);
}

// ---- Other bands ---------------------------------------------------------------------------------

TEST_F(DACTeBandas, NewVehiclesDangerousGoodsAndInsurer) {
  TCTe d;
  CTeAutorizado(d);
  AplicarDocumento(d, "multimodal");
  *d.infCTeNorm.veicNovos.New() = {"9BWZZZ377VT004251", "01", "PRATA", "GOL", 45678.9, 1234.5};
  TPeriCollectionItem& p = *d.infCTeNorm.peri.New();
  p.nONU = "1203";
  p.xNomeAE = "GASOLINA";
  *d.infCTeNorm.seg.New() = {TqzteRspSeg::rsTomadorServico, "SEGURADORA X", "AP-1", "", 0};
  const auto f = Form(d);
  EXPECT_EQ(T(f, "rlmValorUnitario"), "45678,9");
  EXPECT_EQ(T(f, "rlmValorFrete"), "1234,5");
  EXPECT_EQ(T(f, "rlmCor"), "01 - PRATA");
  EXPECT_EQ(T(f, "rlmNumONU"), "1203");
  EXPECT_EQ(T(f, "rlmResponsavelSeguro"), "Tomador");
  EXPECT_EQ(T(f, "rlmNomeSeguradoraOS"), "SEGURADORA X");
  EXPECT_GT(f.form->rlb_Dados_Seguradora->PrintedHeight(), 0);
  EXPECT_GT(f.form->rlb_06_VeiculosNovos->PrintedHeight(), 0);
  EXPECT_GT(f.form->rlb_06_ProdutosPerigosos->PrintedHeight(), 0);

  TCTe r;
  CTeAutorizado(r);
  const auto g = Form(r);
  EXPECT_EQ(g.form->rlb_Dados_Seguradora->PrintedHeight(), 0);
  EXPECT_EQ(g.form->rlb_06_VeiculosNovos->PrintedHeight(), 0);
  EXPECT_EQ(g.form->rlb_06_ProdutosPerigosos->PrintedHeight(), 0);
}

TEST_F(DACTeBandas, FreeTextsAndFooter) {
  c.dacte.ImprimirHoraSaida = true;
  c.dacte.Usuario = "CAIXA 1";
  TCTe d;
  CTeAutorizado(d);
  *d.compl_.ObsCont.New() = {"PEDIDO", "123&LT;bR&GT;456"};
  d.imp.infAdFisco = "FISCO|LINHA";
  auto f = Form(d);
  EXPECT_EQ(T(f, "rlmObsExcEmitente"), "PEDIDO: 123\n456");
  EXPECT_EQ(T(f, "rlmObsFisco"), "FISCO\nLINHA");
  EXPECT_EQ(T(f, "rlblHoraImpressao").rfind("DATA / HORA DA IMPRESSÃO: ", 0), 0u);
  EXPECT_NE(T(f, "rlblHoraImpressao").find(" - CAIXA 1"), std::string::npos);
  EXPECT_TRUE(f.form->Controle("rllblSistema")->Visible);

  c.dacte.ImprimirHoraSaida = false;
  c.dacte.Sistema = "";
  f = Form(d);
  EXPECT_FALSE(f.form->Controle("rlblHoraImpressao")->Visible);
  EXPECT_FALSE(f.form->Controle("rllblSistema")->Visible);
}

// ---- Documents of another system -----------------------------------------------------------------

TEST_F(DACTeBandas, SamplesOfAnotherSystem) {
  const struct {
    const char* arquivo;
    const char* textos[3];
  } casos[] = {
      {"cte_hom_com_prot.xml", {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO",
                                "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO"}},
      {"cte_hom_prot_canc.xml", {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "TOMADOR DO SERVIÇO", "FORMA DE PAGAMENTO"}},
      {"24210231626841000132570010000007811746401259.xml", {"DACTE", "DOCUMENTOS ORIGINÁRIOS", "COMPONENTES DO VALOR"}},
  };
  for (const auto& caso : casos) {
    TCTe d;
    TCTeXmlReader leitor(&d);
    leitor.Arquivo = foundation::LerArquivoInteiro(
        (orvo::testing::SharedDataDir() / "samples/cte/sped-da" / caso.arquivo).string());
    ASSERT_TRUE(leitor.LerXml()) << caso.arquivo;
    const auto f = Form(d);
    const std::string texto = TextoDaPagina(f, 0);
    for (const char* t : caso.textos) EXPECT_NE(texto.find(t), std::string::npos) << caso.arquivo << ": " << t;
    EXPECT_EQ(reports::testing::TextosForaDaCaixa(f.documento, 0), "") << caso.arquivo;
    EXPECT_NE(texto.find(dfe::FormatarChaveEmBlocos(foundation::FiltrarDigitos(d.infCTe.Id))), std::string::npos);
  }
}

// ---- Pictures --------------------------------------------------------------------------------------

// The form at the program's default DACTE margins, each page against its reviewed picture.
void ConferirPaginas(TOrvoCTeDACTeRL& dacte, const TCTe& d, const std::string& nome, int paginas) {
  dacte.MargemSuperior = dacte.MargemInferior = 8;
  dacte.MargemEsquerda = 6;
  dacte.MargemDireita = 5.1;
  TfrmDACTeRLRetrato form(dacte.PosCanhoto);
  form.fpCTe = &d;
  form.fpDACTe = &dacte;
  reports::TDFeReportFortes::AjustarMargem(form.RLCTe, dacte);
  const report::Document documento = form.RLCTe.Prepare();
  ASSERT_EQ(documento.PageCount(), paginas) << nome;
  for (int p = 0; p < paginas; ++p) {
    const std::string arquivo = "cte/reports/testdata/" + nome + "_" + std::to_string(p + 1) + ".png";
    EXPECT_TRUE(reports::testing::ConfereComImagemDeReferencia(
        documento.PageToPng(p, reports::testing::kResolucaoDasImagens), arquivo));
    EXPECT_EQ(reports::testing::TextosForaDaCaixa(documento, p), "") << arquivo;
  }
}

TEST_F(DACTeBandas, MatchesGoldenImages) {
  TCTe longo;
  CTeAutorizado(longo);
  ComNFe(longo, 30);
  ConferirPaginas(c.dacte, longo, "dacte_30_nfe", 2);
  TCTe aereo;
  CTeAutorizado(aereo);
  AplicarDocumento(aereo, "aéreo");
  ConferirPaginas(c.dacte, aereo, "dacte_aereo", 1);
  TCTe os;
  CTeAutorizado(os);
  AplicarDocumento(os, "CT-e OS de valores");
  ConferirPaginas(c.dacte, os, "dacte_os", 1);
}

}  // namespace
}  // namespace orvo::cte
