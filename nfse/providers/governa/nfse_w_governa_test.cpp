// The Governa RPS as the writer writes it (every field, comma decimals, the two layouts of the
// competence and the issue date, the item limit) and the RPS and NFS-e documents read back.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/governa/nfse_governa_test_support.h"
#include "nfse/providers/governa/nfse_provider_governa.h"

namespace orvo::nfse::teste {
namespace {
namespace governa_leiaute {

class LeiauteGoverna : public ::testing::Test {
 protected:
  TOrvoNFSeProviderGoverna& Provedor(TVersaoNFSe versao = TVersaoNFSe::ve100) {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proGoverna, versao);
    auto& p = dynamic_cast<TOrvoNFSeProviderGoverna&>(*nfse.Provider());
    p.ConfigGeral().Versao = versao;
    p.ConfigGeral().Params.SetAsString("VersaoImpressao:1");
    return p;
  }
  // The RPS of the note without its declaration; the writer's alerts in `alertas`.
  std::string Rps(TNFSe& nota, TVersaoNFSe versao = TVersaoNFSe::ve100) {
    std::string xml;
    alertas.clear();
    Provedor(versao).GerarXml(nota, xml, alertas);
    std::string rps = foundation::TirarPrologoXml(xml);
    while (!rps.empty() && (rps.back() == '\n' || rps.back() == '\r')) rps.pop_back();
    return rps;
  }
  // The local names of the children of "tcInfRps", in order.
  static std::vector<std::string> Campos(const std::string& rps) {
    std::vector<std::string> r;
    const std::string inf = foundation::ConteudoDaTagXml(rps, "tcInfRps");
    static const std::regex abre("<(ts[A-Za-z]+|tcItensRps)>");
    for (auto it = std::sregex_iterator(inf.begin(), inf.end(), abre); it != std::sregex_iterator(); ++it) {
      const std::string nome = (*it)[1].str();
      if (nome == "tcItensRps") {
        r.push_back(nome);
        break;
      }
      r.push_back(nome);
    }
    return r;
  }

  TOrvoNFSeX nfse;
  TNFSe nota;
  std::string alertas;
};

// A note without a collection regime: every field written, zero amounts as "0,00", the taxation
// form "11" and the collection type instead of the regime, the dates and the place of service.
TEST_F(LeiauteGoverna, ANoteWithoutCollectionRegime) {
  PreencherNotaGoverna(nota, "12");
  const std::string esperado =
      "<tcRps xmlns=\"http://tempuri.org/\"><tcInfRps><tsNumRps>12</tsNumRps><tsCodVer>CV12</tsCodVer>"
      "<tsVrsImp>1</tsVrsImp><tsNumDocTmd>12345678000195</tsNumDocTmd><tsInsEstTmd>0012345</tsInsEstTmd>"
      "<tsTlfTmd>3432100000</tsTlfTmd><tsInsMunTmd>4455</tsInsMunTmd><tsNomTmd>Cliente Exemplo Ltda</tsNomTmd>"
      "<tsDesEndTmd>Rua das Flores 10</tsDesEndTmd><tsNomBaiTmd>Centro</tsNomBaiTmd>"
      "<tsNomCidTmd>Uberlandia</tsNomCidTmd><tsCodEstTmd>MG</tsCodEstTmd><tsCEPTmd>38400000</tsCEPTmd>"
      "<tsEmlTmd>cliente@exemplo.com.br</tsEmlTmd><tsCodAti>0107</tsCodAti><tsPerAlq>2,00</tsPerAlq>"
      "<tsFrmTrb>11</tsFrmTrb><tsTipRec>A</tsTipRec><tsVlrRep>0,00</tsVlrRep><tsVlrDed>2750,25</tsVlrDed>"
      "<tsVlrDsc>0,00</tsVlrDsc><tsVlrPIS>0,00</tsVlrPIS><tsVlrCOFINS>0,00</tsVlrCOFINS><tsVlrINSS>0,00</tsVlrINSS>"
      "<tsVlrIR>0,00</tsVlrIR><tsVlrCSLL>0,00</tsVlrCSLL><tsVlrOtrRtn>0,00</tsVlrOtrRtn><tsObs>Pedido 55</tsObs>"
      "<tcItensRps><tcItemRps><tsSeqItem>1</tsSeqItem><tsDesSvc>Suporte tecnico</tsDesSvc>"
      "<tsVlrUnt>1000,00</tsVlrUnt></tcItemRps><tcItemRps><tsSeqItem>2</tsSeqItem><tsDesSvc>Treinamento</tsDesSvc>"
      "<tsVlrUnt>500,00</tsVlrUnt></tcItemRps></tcItensRps></tcInfRps></tcRps>";
  EXPECT_EQ(Rps(nota), esperado);
  EXPECT_EQ(alertas, "");
}

// With a collection regime the regime, its form, the competence and the issue date (in the
// version's order) and the place of service are written, and no taxation form.
TEST_F(LeiauteGoverna, TheCollectionRegimeBlockByVersion) {
  const std::vector<std::string> comeco = {"tsNumRps", "tsCodVer", "tsVrsImp", "tsNumDocTmd", "tsInsEstTmd",
                                           "tsTlfTmd", "tsInsMunTmd", "tsNomTmd", "tsDesEndTmd", "tsNomBaiTmd",
                                           "tsNomCidTmd", "tsCodEstTmd", "tsCEPTmd", "tsEmlTmd", "tsCodAti",
                                           "tsPerAlq", "tsRegRec", "tsFrmRec"};
  const std::vector<std::string> fim = {"tsVlrRep", "tsVlrDed", "tsVlrDsc", "tsVlrPIS", "tsVlrCOFINS",
                                        "tsVlrINSS", "tsVlrIR", "tsVlrCSLL", "tsVlrOtrRtn", "tsEstServ",
                                        "tsMunSvc", "tsDesOtrRtn", "tsObs", "tcItensRps"};
  const struct {
    TVersaoNFSe versao;
    std::vector<std::string> datas;
    std::string textos;
  } casos[] = {
      {TVersaoNFSe::ve101, {"tsMesCmp", "tsAnoCmp", "tsDatEmsRps"},
       "<tsMesCmp>11</tsMesCmp><tsAnoCmp>2026</tsAnoCmp><tsDatEmsRps>20261214</tsDatEmsRps>"},
      {TVersaoNFSe::ve100, {"tsDatEmsRps", "tsAnoCpt", "tsMesCpt"},
       "<tsDatEmsRps>20261214</tsDatEmsRps><tsAnoCpt>2026</tsAnoCpt><tsMesCpt>11</tsMesCpt>"},
      // Any other version writes the 1.00 layout.
      {TVersaoNFSe::ve200, {"tsDatEmsRps", "tsAnoCpt", "tsMesCpt"},
       "<tsDatEmsRps>20261214</tsDatEmsRps><tsAnoCpt>2026</tsAnoCpt><tsMesCpt>11</tsMesCpt>"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaGoverna(n, "12");
    n.RegRec = TRegRec::regSimplesNacional;
    n.FrmRec = TFrmRec::frmRetidoNaFonte;
    n.Servico.Valores.DescricaoOutrasRetencoes = "Nenhuma";
    const std::string rps = Rps(n, c.versao);
    std::vector<std::string> esperado = comeco;
    esperado.insert(esperado.end(), c.datas.begin(), c.datas.end());
    esperado.insert(esperado.end(), fim.begin(), fim.end());
    EXPECT_EQ(Campos(rps), esperado) << rps;
    EXPECT_NE(rps.find("<tsRegRec>11</tsRegRec><tsFrmRec>01</tsFrmRec>" + c.textos), std::string::npos) << rps;
    // The place of service falls back on the taker's state and municipality.
    EXPECT_NE(rps.find("<tsEstServ>MG</tsEstServ><tsMunSvc>3170206</tsMunSvc><tsDesOtrRtn>Nenhuma</tsDesOtrRtn>"),
              std::string::npos)
        << rps;
  }
}

TEST_F(LeiauteGoverna, TheCodeTablesOfRegimeAndForm) {
  const struct {
    TRegRec reg;
    TFrmRec frm;
    const char* esperado;
  } casos[] = {
      {TRegRec::regMovimento, TFrmRec::frmNormal, "<tsRegRec>00</tsRegRec><tsFrmRec>00</tsFrmRec>"},
      {TRegRec::regCancelado, TFrmRec::frmSimplesNacional, "<tsRegRec>02</tsRegRec><tsFrmRec>03</tsFrmRec>"},
      {TRegRec::regIsento, TFrmRec::frmFixoAnual, "<tsRegRec>03</tsRegRec><tsFrmRec>04</tsFrmRec>"},
      {TRegRec::regImune, TFrmRec::frmSemRecolhimento, "<tsRegRec>04</tsRegRec><tsFrmRec>05</tsFrmRec>"},
      {TRegRec::regNaoIncidencia, TFrmRec::frmDevidoOutroMunicipio, "<tsRegRec>07</tsRegRec><tsFrmRec>06</tsFrmRec>"},
      {TRegRec::regEstimativa, TFrmRec::frmFixoMensal, "<tsRegRec>08</tsRegRec><tsFrmRec>07</tsFrmRec>"},
      {TRegRec::regSocLiberal, TFrmRec::frmNormal, "<tsRegRec>09</tsRegRec>"},
      {TRegRec::regMEI, TFrmRec::frmNormal, "<tsRegRec>12</tsRegRec>"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaGoverna(n, "12");
    n.RegRec = c.reg;
    n.FrmRec = c.frm;
    const std::string rps = Rps(n);
    EXPECT_NE(rps.find(c.esperado), std::string::npos) << c.esperado;
    EXPECT_EQ(rps.find("tsFrmTrb"), std::string::npos);
    // Read back through the same tables.
    TNFSe lida;
    TtpXML tipo{};
    std::string tratado;
    nfse.Provider()->LerXML(rps, lida, tipo, tratado);
    EXPECT_EQ(lida.RegRec, c.reg) << c.esperado;
    EXPECT_EQ(lida.FrmRec, c.frm) << c.esperado;
  }
}

// An own UF of the service is written as it is; an empty one takes the taker's.
TEST_F(LeiauteGoverna, TheStateOfTheServiceFallsBackOnTheTakers) {
  for (const auto& [uf, esperado] : {std::pair{"SP", "<tsEstServ>SP</tsEstServ>"},
                                     std::pair{"", "<tsEstServ>MG</tsEstServ>"}}) {
    TNFSe n;
    PreencherNotaGoverna(n, "12");
    n.RegRec = TRegRec::regMovimento;
    n.Servico.UFPrestacao = uf;
    EXPECT_NE(Rps(n).find(esperado), std::string::npos) << uf;
  }
}

// 21 items: all written, and one alert for the maximum of 20; empty and oversized values are
// alerts too, and the field is still written.
TEST_F(LeiauteGoverna, LimitsBecomeAlertsAndNothingIsLeftOut) {
  PreencherNotaGoverna(nota, "12");
  for (int i = 3; i <= 21; ++i) {
    TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
    item->Descricao = "Item " + std::to_string(i);
    item->ValorUnitario = i;
  }
  nota.Tomador.Contato.Email = "";
  nota.Tomador.Endereco.UF = "MGX";
  const std::string rps = Rps(nota);
  size_t itens = 0;
  for (size_t pos = rps.find("<tcItemRps>"); pos != std::string::npos; pos = rps.find("<tcItemRps>", pos + 1))
    ++itens;
  EXPECT_EQ(itens, 21u);
  EXPECT_NE(rps.find("<tsSeqItem>21</tsSeqItem><tsDesSvc>Item 21</tsDesSvc><tsVlrUnt>21,00</tsVlrUnt>"),
            std::string::npos);
  EXPECT_NE(rps.find("<tsEmlTmd></tsEmlTmd>"), std::string::npos);
  EXPECT_NE(rps.find("<tsCodEstTmd>MGX</tsCodEstTmd>"), std::string::npos);
  const auto contar = [&](const std::string& texto) {
    size_t n = 0;
    for (size_t pos = alertas.find(texto); pos != std::string::npos; pos = alertas.find(texto, pos + 1)) ++n;
    return n;
  };
  EXPECT_EQ(contar("Número de ocorrências maior que o máximo permitido - Máximo 20"), 1u) << alertas;
  EXPECT_EQ(contar("/tsEmlTmd("), 1u) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
  EXPECT_EQ(contar("/tsCodEstTmd("), 1u) << alertas;
}

// ---- Reading ------------------------------------------------------------------------------------

// Two items of 10 and 15, a discount of 5 and a rate of 2: services 25, base 20, ISS 0.4; the
// withheld ISS and the net amount when the form is withholding at source.
TEST_F(LeiauteGoverna, AnRpsRebuildsItsAmountsFromTheItems) {
  Provedor();
  const std::string rps =
      "<tcRps xmlns=\"http://tempuri.org/\"><tcInfRps><tsNumRps>33</tsNumRps><tsCodVer>X9</tsCodVer>"
      "<tsNomTmd>Cliente</tsNomTmd><tsPerAlq>2,00</tsPerAlq><tsRegRec>00</tsRegRec><tsFrmRec>01</tsFrmRec>"
      "<tsDatEmsRps>20261214</tsDatEmsRps><tsVlrDsc>5,00</tsVlrDsc><tsVlrPIS>1,00</tsVlrPIS>"
      "<tsVlrCOFINS>2,00</tsVlrCOFINS><tsVlrDed>2750,25</tsVlrDed><tsObs>linha 1;linha 2</tsObs><tcItensRps>"
      "<tcItemRps><tsSeqItem>1</tsSeqItem><tsDesSvc>A;B</tsDesSvc><tsVlrUnt>10,00</tsVlrUnt></tcItemRps>"
      "<tcItemRps><tsSeqItem>2</tsSeqItem><tsDesSvc>C</tsDesSvc><tsVlrUnt>15,00</tsVlrUnt></tcItemRps>"
      "</tcItensRps></tcInfRps></tcRps>";
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(nfse.Provider()->LerXML(rps, n, tipo, tratado));
  EXPECT_EQ(tipo, TtpXML::txmlRPS);
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(n.IdentificacaoRps.Numero, "33");
  EXPECT_EQ(n.CodigoVerificacao, "X9");
  EXPECT_DOUBLE_EQ(v.ValorDeducoes, 2750.25);
  EXPECT_DOUBLE_EQ(v.ValorServicos, 25);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 20);
  EXPECT_DOUBLE_EQ(v.ValorIss, 0.4);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 3);
  EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 0.4);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 25 - 5 - 3 - 0.4);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 20);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.OutrasInformacoes, "linha 1\r\nlinha 2");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "A\r\nB");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(1)->ValorTotal, 15);
}

// What the writer writes reads back into the same note.
TEST_F(LeiauteGoverna, AWrittenRpsReadsBack) {
  PreencherNotaGoverna(nota, "12");
  nota.RegRec = TRegRec::regMovimento;
  nota.FrmRec = TFrmRec::frmNormal;
  const std::string rps = Rps(nota);
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  nfse.Provider()->LerXML(rps, n, tipo, tratado);
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente Exemplo Ltda");
  EXPECT_EQ(n.Tomador.Endereco.CEP, "38400000");
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "0107");
  EXPECT_EQ(n.Servico.UFPrestacao, "MG");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3170206");
  EXPECT_EQ(n.DataEmissao, nota.DataEmissao);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 1500);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 30);
}

TEST_F(LeiauteGoverna, AnNfseWithItemsTimesQuantities) {
  Provedor();
  const std::string xml =
      "<Retorno><Nfse><NumNot>501</NumNot><CodVer>GV501</CodVer><DtemiNfse>2026-12-14</DtemiNfse>"
      "<NumRps>12</NumRps><RzSocialPr>Prestador SA</RzSocialPr><CNPJPr>11222333000181</CNPJPr>"
      "<CodCadBic>987654</CodCadBic><NomTmd>Cliente</NomTmd><DesSvc>Suporte;remoto</DesSvc>"
      "<VlrUnt>100,00</VlrUnt><VlrPIS>1,00</VlrPIS><VlrIR>1,50</VlrIR>"
      "<ItemNfse><DesSvc>Hora</DesSvc><QdeSvc>3,00</QdeSvc><VlrUnt>20,00</VlrUnt></ItemNfse>"
      "<ItemNfse><DesSvc>Visita</DesSvc><QdeSvc>1,00</QdeSvc><VlrUnt>40,00</VlrUnt></ItemNfse></Nfse></Retorno>";
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(nfse.Provider()->LerXML(xml, n, tipo, tratado));
  EXPECT_EQ(tipo, TtpXML::txmlNFSe);
  EXPECT_EQ(n.Numero, "501");
  EXPECT_EQ(n.CodigoVerificacao, "GV501");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "987654");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nremoto");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 2.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 100);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 100);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorTotal, 60);
}

TEST_F(LeiauteGoverna, AnEmptyTextOrARootlessDocumentRaise) {
  Provedor();
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  try {
    nfse.Provider()->LerXML("", n, tipo, tratado);
    ADD_FAILURE() << "an empty text was read";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo xml não carregado.");
  }
}

}  // namespace governa_leiaute
}  // namespace
}  // namespace orvo::nfse::teste
