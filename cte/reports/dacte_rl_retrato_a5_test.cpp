// cte/reports/dacte_rl_retrato_a5_test.cpp — the A5 DACTE: its sheet, and its documents of origin
// two to a row with the A5's own type and document texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/reports/dacte_rl_retrato_a5.h"
#include "cte/reports/dacte_test_support.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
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
    bool canceladoNoArquivo = false;  // the file carries the registered cancellation
    bool cancelada = false;           // printed as cancelled
  } casos[] = {
      // Printed as cancelled wins over every other notice, as the file's own cancellation does.
      {"homologação impresso como cancelado", TOrvoTipoAmbiente::taHomologacao, 100, "CT-e CANCELADO", false, true},
      {"produção sem status impresso como cancelado", TOrvoTipoAmbiente::taProducao, 0, "CT-e CANCELADO", false, true},
      {"produção rejeitado impresso como cancelado", TOrvoTipoAmbiente::taProducao, 204, "CT-e CANCELADO", false, true},
      {"homologação autorizado", TOrvoTipoAmbiente::taHomologacao, 100, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {"homologação com o cancelamento no arquivo", TOrvoTipoAmbiente::taHomologacao, 100, "CT-e CANCELADO", true},
      {"produção com o cancelamento no arquivo", TOrvoTipoAmbiente::taProducao, 100, "CT-e CANCELADO", true},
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
    d.procCTe.CanceladoNoArquivo = caso.canceladoNoArquivo;
    TOrvoCTeDACTeRL dacte;
    dacte.Cancelada = caso.cancelada;
    TfrmDACTeRLRetratoA5 form;
    form.fpCTe = &d;
    form.fpDACTe = &dacte;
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

TEST(DACTeA5, CargoQuantitiesInTheirColumns) {
  TCTe d;
  CTeAutorizado(d);
  TInfCarga& carga = d.infCTeNorm.infCarga;
  carga.infQ.Clear();
  const struct {
    dfe::TUnidMed unidade;
    const char* medida;
    double quantidade;
  } itens[] = {
      {dfe::TUnidMed::uTON, "peso bruto", 2.5},         {dfe::TUnidMed::uKG, " PESO BC ", 1200},
      {dfe::TUnidMed::uKG, "PESO BASE DE CALCULO", 7},  {dfe::TUnidMed::uKG, "PESO AFERIDO", 10.25},
      {dfe::TUnidMed::uKG, "BALANÇA", 3},               {dfe::TUnidMed::uM3, "CUBAGEM", 1.5},
      {dfe::TUnidMed::uUNIDADE, "CAIXAS", 40},          {dfe::TUnidMed::uLITROS, "TANQUE", 1000.5},
  };
  for (const auto& item : itens) {
    TInfQCollectionItem& q = *carga.infQ.New();
    q.cUnid = item.unidade;
    q.tpMed = item.medida;
    q.qCarga = item.quantidade;
  }
  TfrmDACTeRLRetratoA5 form;
  form.fpCTe = &d;
  const std::array<std::string, 5> colunas = form.QuantidadesDaCarga();
  EXPECT_EQ(colunas[0], "2.500,0000");
  EXPECT_EQ(colunas[1], "1.200,0000\n7,0000");
  EXPECT_EQ(colunas[2], "10,2500\n3,0000");
  EXPECT_EQ(colunas[3], "1,5000");
  EXPECT_EQ(colunas[4], "CAIXAS\n40,0000 " + dfe::UnidMedParaSigla(dfe::TUnidMed::uUNIDADE) + "\nTANQUE\n1.000,5000 " +
                            dfe::UnidMedParaSigla(dfe::TUnidMed::uLITROS));
}

TEST(DACTeA5, TaxRowBySituation) {
  TCTe d;
  CTeAutorizado(d);
  TICMS& icms = d.imp.ICMS;
  icms.ICMS00.vBC = 1234567.8, icms.ICMS00.pICMS = 12, icms.ICMS00.vICMS = 1500.25;
  icms.ICMS20.vBC = 100, icms.ICMS20.pICMS = 7, icms.ICMS20.vICMS = 7, icms.ICMS20.pRedBC = 33.33;
  icms.ICMS60.vBCSTRet = 200, icms.ICMS60.pICMSSTRet = 18, icms.ICMS60.vICMSSTRet = 36;
  icms.ICMS90.vBC = 300, icms.ICMS90.pICMS = 4, icms.ICMS90.vICMS = 12, icms.ICMS90.pRedBC = 10;
  icms.ICMSOutraUF.vBCOutraUF = 400, icms.ICMSOutraUF.pICMSOutraUF = 12, icms.ICMSOutraUF.vICMSOutraUF = 48;
  icms.ICMSOutraUF.pRedBCOutraUF = 5;
  const struct {
    TCSTIcms cst;
    double versao;
    const char* valores;  // base|aliquota|valor|reducao|st
  } casos[] = {
      {TCSTIcms::cst00, 4.00, "1.234.567,80|12,00|1.500,25||"},
      {TCSTIcms::cst20, 4.00, "100,00|7,00|7,00|33,33|"},
      {TCSTIcms::cst40, 4.00, "||||"},
      {TCSTIcms::cstICMSSN, 4.00, "||||"},
      {TCSTIcms::cst60, 4.00, "200,00|18,00|36,00||"},
      {TCSTIcms::cst60, 2.00, "200,00|18,00|||36,00"},
      {TCSTIcms::cst90, 4.00, "300,00|4,00|12,00|10,00|"},
      {TCSTIcms::cstICMSOutraUF, 4.00, "400,00|12,00|48,00|5,00|"},
  };
  for (const auto& caso : casos) {
    icms.SituTrib = caso.cst;
    d.infCTe.versao = caso.versao;
    TfrmDACTeRLRetratoA5 form;
    form.fpCTe = &d;
    const TfrmDACTeRLRetratoA5::TImposto r = form.DadosDoImposto();
    EXPECT_EQ(r.Situacao, dfe::CSTIcmsParaDescricao(caso.cst));
    EXPECT_EQ(r.BaseCalculo + "|" + r.Aliquota + "|" + r.Valor + "|" + r.ReducaoBC + "|" + r.ICMSST, caso.valores)
        << dfe::CSTIcmsParaDescricao(caso.cst) << " " << caso.versao;
  }
}

TEST(DACTeA5, ServiceValueTwelveComponentsInThreeColumns) {
  TCTe d;
  CTeAutorizado(d, 1234);
  d.vPrest.Comp.Clear();
  for (int i = 1; i <= 14; ++i) {
    TCompCollectionItem& comp = *d.vPrest.Comp.New();
    comp.xNome = "C" + std::to_string(i);
    comp.vComp = i * 1000.5;
  }
  d.vPrest.vTPrest = 1234567.89;
  d.vPrest.vRec = 0.5;
  d.infCTeNorm.infCarga.vCarga = 98765.4;
  TfrmDACTeRLRetratoA5 form;
  form.fpCTe = &d;
  const TfrmDACTeRLRetratoA5::TValores v = form.ValoresDaPrestacao();
  EXPECT_EQ(v.Nomes[0], "C1\nC4\nC7\nC10");
  EXPECT_EQ(v.Nomes[1], "C2\nC5\nC8\nC11");
  EXPECT_EQ(v.Nomes[2], "C3\nC6\nC9\nC12");
  EXPECT_EQ(v.Valores[0], "1.000,50\n4.002,00\n7.003,50\n10.005,00");
  EXPECT_EQ(v.Total, "1.234.567,89");
  EXPECT_EQ(v.Receber, "0,50");
  EXPECT_EQ(form.ValorDaMercadoria(), "98.765,40");
  // Named by the key, as the PDF is.
  EXPECT_EQ(form.TituloDoRelatorio(), "24210231626841000132570010000012341746401256-cte");
}

TEST(DACTeA5, PageLabelShowsTheRealCount) {
  const struct {
    int pagina, paginas;
    const char* texto;
  } casos[] = {{1, 1, "01/01"}, {1, 2, "01/02"}, {2, 2, "02/02"}, {12, 103, "12/103"}};
  for (const auto& caso : casos) EXPECT_EQ(TfrmDACTeRLRetratoA5::TextoDaFolha(caso.pagina, caso.paginas), caso.texto);
}

TEST(DACTeA5, IssuerDataLines) {
  TOrvoCTeDACTeRL dacte;
  TCTe d;
  CTeAutorizado(d);
  TEnderEmit& e = d.emit.enderEmit;
  e.xLgr = "RUA DAS FLORES", e.xCpl = "", e.xBairro = "CENTRO", e.CEP = 1310100, e.xMun = "SAO PAULO", e.UF = "SP";
  e.fone = "1133334444";
  d.emit.CNPJ = "31626841000132";
  d.emit.IE = "123456789";
  const std::string resto = "CEP: 01310-100 - SAO PAULO - SP\nCNPJ: 31.626.841/0001-32\nINSCRIÇÃO ESTADUAL: 123456789\n"
                            "TELEFONE: " + foundation::MascararTelefone("1133334444");
  const struct {
    const char* nro;
    const char* site;
    std::string esperado;
  } casos[] = {
      {"0", "", "RUA DAS FLORES\nCENTRO\n" + resto},
      {"12", "  ", "RUA DAS FLORES, 12\nCENTRO\n" + resto},
      {"12", "www.transportes.com.br", "RUA DAS FLORES, 12\nCENTRO\n" + resto + "\nwww.transportes.com.br"},
  };
  for (const auto& caso : casos) {
    e.nro = caso.nro;
    dacte.Site = caso.site;
    TfrmDACTeRLRetratoA5 form;
    form.fpCTe = &d;
    form.fpDACTe = &dacte;
    EXPECT_EQ(form.DadosDoEmitente(), caso.esperado) << caso.nro << " " << caso.site;
  }
}

}  // namespace
}  // namespace orvo::cte
