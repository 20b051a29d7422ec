// cte/reports/dacte_rl_retrato_a5_test.cpp — the A5 DACTE: its sheet, and its documents of origin
// two to a row with the A5's own type and document texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/reports/dacte_rl_retrato_a5.h"
#include "cte/reports/dacte_test_support.h"
#include "dfe/dfe_util.h"
#include "platform/report/graphics.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {
namespace {

using namespace testes;

std::string Celulas(const TLinhaDocumentos& l, int lado) {
  return lado == 1 ? l.TIPO_1 + "|" + l.CNPJCPF_1 + "|" + l.DOCUMENTO_1 : l.TIPO_2 + "|" + l.CNPJCPF_2 + "|" + l.DOCUMENTO_2;
}

TEST(DACTeA5, SheetIs210By148Millimetres) {
  TfrmDACTeRLRetratoA5 form;
  EXPECT_EQ(form.RLCTe.Title, "DACTe Retrato A5");
  EXPECT_NEAR(form.RLCTe.PageWidth(), report::MmToUnits(210), 1e-6);
  EXPECT_NEAR(form.RLCTe.PageHeight(), report::MmToUnits(148), 1e-6);
  EXPECT_EQ(form.Linhas, 0);
}

TEST(DACTeA5, DocumentsOfOriginTwoToARow) {
  TCTe d;
  CTeAutorizado(d);
  TInfDoc& doc = d.infCTeNorm.infDoc;
  doc.infNF.Clear();
  doc.infNFe.Clear();
  doc.infOutros.Clear();
  d.infCTeNorm.docAnt.emiDocAnt.Clear();
  doc.infNF.New()->serie = "1";
  doc.infNF[0]->nDoc = "4512";
  const std::string nfe = ChaveDoEmitente(55, 1020);
  doc.infNFe.New()->chave = nfe;
  const struct {
    TqzteTipoDocumento tipo;
    const char* desc;
  } outros[] = {{TqzteTipoDocumento::tdDeclaracao, ""},
                {TqzteTipoDocumento::tdDutoviario, ""},
                {TqzteTipoDocumento::tdOutros, "  UM DOCUMENTO DE DESCRICAO MUITO LONGA  "},
                {TqzteTipoDocumento::tdCFeSAT, ""}};
  for (const auto& o : outros) {
    TInfOutrosCollectionItem& item = *doc.infOutros.New();
    item.tpDoc = o.tipo;
    item.nDoc = "77";
    item.descOutros = o.desc;
  }
  TEmiDocAntCollectionItem& emi = *d.infCTeNorm.docAnt.emiDocAnt.New();
  emi.CNPJCPF = "12345678000195";
  TIdDocAntCollectionItem& id = *emi.idDocAnt.New();
  const std::string anterior = ChaveDoNumero(900);
  id.idDocAntEle.New()->chCTe = anterior;
  TIdDocAntPapCollectionItem& pap = *id.idDocAntPap.New();
  pap.tpDoc = TqzteTipoDocumentoAnterior::daCTRC;
  pap.serie = "2";
  pap.nDoc = "31";
  id.idDocAntPap.New()->tpDoc = TqzteTipoDocumentoAnterior::daBL;
  id.idDocAntPap[1]->serie = "3";
  id.idDocAntPap[1]->nDoc = "8";

  TfrmDACTeRLRetratoA5 form;
  form.fpCTe = &d;
  form.CarregarDocumentosOriginarios();
  const std::string rem = "31.626.841/0001-32";
  const std::string emitente = "12.345.678/0001-95";
  const std::vector<std::string> esperado = {
      "NF|" + rem + "|1-4512",
      "NF-E " + nfe.substr(25, 9) + "|" + dfe::FormatarChaveEmBlocos(nfe) + "|",
      "DECLAR|" + rem + "|Declaração Doc.: 77",
      "DUTO|" + rem + "|Dutoviário Doc.: 77",
      "Outros|" + rem + "|UM DOCUMENTO DE DESC Doc.: 77",
      "||",  // a CF-e SAT keeps its place, empty
      // the issuer's paper documents first, a BL without a type text, then its electronic CT-e
      "CTRC|" + emitente + "|2-31",
      "|" + emitente + "|3-8",
      "CT-E|" + dfe::FormatarChaveEmBlocos(anterior) + "|",
  };
  ASSERT_EQ(form.cdsDocumentos.size(), 5u);
  for (size_t i = 0; i < esperado.size(); ++i)
    EXPECT_EQ(Celulas(form.cdsDocumentos[i / 2], i % 2 == 0 ? 1 : 2), esperado[i]) << "document " << i;
  // Loading again starts the list afresh.
  form.CarregarDocumentosOriginarios();
  EXPECT_EQ(form.cdsDocumentos.size(), 5u);
}

TEST(DACTeA5, ProtocolBoxByEmissionForm) {
  TOrvoCTe componente;
  const struct {
    const char* nome;
    TOrvoTipoEmissao tpEmis;
    int cStat;
    const char* descricao;
    const char* protocolo;  // "P" the protocol and its time, "C" the contingency key, "" none
  } casos[] = {
      {"normal autorizado", TOrvoTipoEmissao::teNormal, 100, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "P"},
      {"normal cancelado", TOrvoTipoEmissao::teNormal, 101, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "P"},
      {"SCAN denegado", TOrvoTipoEmissao::teSCAN, 110, "PROTOCOLO DE DENEGAÇÃO DE USO", "P"},
      {"normal rejeitado", TOrvoTipoEmissao::teNormal, 204, "N° PROTOCOLO", "P"},
      {"contingência autorizada", TOrvoTipoEmissao::teContingencia, 100, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "P"},
      {"contingência sem protocolo", TOrvoTipoEmissao::teContingencia, 0, "DADOS DO CT-E", "C"},
      {"FS-DA sem protocolo", TOrvoTipoEmissao::teFSDA, 0, "DADOS DO CT-E", "C"},
      {"EPEC autorizado", TOrvoTipoEmissao::teDPEC, 100, "NÚMERO DE REGISTRO DPEC", ""},
      {"SVC-AN", TOrvoTipoEmissao::teSVCAN, 100, "N° PROTOCOLO", ""},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.ide.tpEmis = caso.tpEmis;
    d.procCTe.cStat = caso.cStat;
    TfrmDACTeRLRetratoA5 form;
    form.fpCTe = &d;
    const TfrmDACTeRLRetratoA5::TProtocolo p = form.DadosDoProtocolo();
    EXPECT_EQ(p.Descricao, caso.descricao) << caso.nome;
    std::string esperado;
    if (std::string(caso.protocolo) == "P") esperado = d.procCTe.nProt + "   " + rtl::DateTimeToStr(d.procCTe.dhRecbto);
    if (std::string(caso.protocolo) == "C") esperado = dfe::FormatarChaveEmBlocos(componente.GerarChaveContingencia(d));
    EXPECT_EQ(p.Protocolo, esperado) << caso.nome;
  }
  // No receipt time, no time text after the protocol number.
  TCTe d;
  CTeAutorizado(d);
  d.procCTe.dhRecbto = 0;
  TfrmDACTeRLRetratoA5 form;
  form.fpCTe = &d;
  EXPECT_EQ(form.DadosDoProtocolo().Protocolo, d.procCTe.nProt + "   ");
}

TEST(DACTeA5, LargeMessageByEnvironmentAndStatus) {
  const struct {
    const char* nome;
    TOrvoTipoAmbiente tpAmb;
    int cStat;
    const char* mensagem;
  } casos[] = {
      {"homologação autorizado", TOrvoTipoAmbiente::taHomologacao, 100, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {"produção sem status", TOrvoTipoAmbiente::taProducao, 0, "CT-E NÃO ENVIADO PARA SEFAZ"},
      {"produção autorizado", TOrvoTipoAmbiente::taProducao, 100, ""},
      {"produção cancelado", TOrvoTipoAmbiente::taProducao, 101, "CT-e CANCELADO"},
      {"produção denegado", TOrvoTipoAmbiente::taProducao, 110, "CT-e DENEGADO"},
      {"produção rejeitado", TOrvoTipoAmbiente::taProducao, 204, "Rejeição: Duplicidade de CT-e"},
  };
  for (const auto& caso : casos) {
    TCTe d;
    CTeAutorizado(d);
    d.ide.tpAmb = caso.tpAmb;
    d.procCTe.cStat = caso.cStat;
    d.procCTe.xMotivo = "Rejeição: Duplicidade de CT-e";
    TfrmDACTeRLRetratoA5 form;
    form.fpCTe = &d;
    EXPECT_EQ(form.MensagemAviso(), caso.mensagem) << caso.nome;
  }
}

TEST(DACTeA5, ObservationsWithTheirBreaksAndContingencySentences) {
  TOrvoCTeDACTeRL dacte;
  TCTe d;
  CTeAutorizado(d);
  d.compl_.xObs = "PRIMEIRA&lt;br&gt;SEGUNDA|TERCEIRA";
  d.compl_.ObsCont.Clear();
  d.compl_.ObsCont.New()->xCampo = "PEDIDO";
  d.compl_.ObsCont[0]->xTexto = "123&lt;BR&gt;456";
  d.compl_.ObsFisco.Clear();
  d.compl_.ObsFisco.New()->xCampo = "REGIME";
  d.compl_.ObsFisco[0]->xTexto = "ESPECIAL";
  d.compl_.ObsFisco.New()->xCampo = "PROCESSO";
  d.compl_.ObsFisco[1]->xTexto = "9|10";
  TfrmDACTeRLRetratoA5 form;
  form.fpCTe = &d;
  form.fpDACTe = &dacte;
  const std::string base = "PRIMEIRA\nSEGUNDA\nTERCEIRA\nPEDIDO: 123\n456";
  EXPECT_EQ(form.TextoObservacoes(), base);
  EXPECT_EQ(form.TextoObservacoesFisco(), "REGIME: ESPECIAL\nPROCESSO: 9\n10");
  const struct {
    TOrvoTipoEmissao tpEmis;
    int cStat;
    const char* frase;
  } casos[] = {
      {TOrvoTipoEmissao::teContingencia, 0, "DACTE em Contingência - Impresso em decorrência de problemas técnicos."},
      {TOrvoTipoEmissao::teFSDA, 204, "DACTE em Contingência - Impresso em decorrência de problemas técnicos."},
      {TOrvoTipoEmissao::teFSDA, 100, ""},
      {TOrvoTipoEmissao::teDPEC, 100, "DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil"},
  };
  for (const auto& caso : casos) {
    d.ide.tpEmis = caso.tpEmis;
    d.procCTe.cStat = caso.cStat;
    EXPECT_EQ(form.TextoObservacoes(), base + (*caso.frase ? std::string("\n") + caso.frase : "")) << caso.frase;
  }
}

}  // namespace
}  // namespace orvo::cte
