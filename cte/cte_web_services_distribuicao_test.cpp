// cte/cte_web_services_distribuicao_test.cpp — the distribution of the documents addressed to a
// company (the national environment's reply with compressed items) and the generic send: names
// and folders from the shared reply reader, summaries neither listed nor saved, nothing written
// outside the download folder whatever the reply's data, the query by key refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/cte_web_services.h"
#include "cte/cte_web_services_test_support.h"
#include "platform/rtl/string_list.h"

namespace orvo::cte::teste {
namespace {

namespace fs = std::filesystem;

std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& xml) {
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         foundation::EncodeBase64(foundation::ComprimirTextoGZip(xml)) + "</docZip>";
}

// A processed document of the raiz (cteProc, cteOSProc, GTVeProc) with the Id and issuer given.
std::string Processado(const std::string& raiz, const std::string& id, const std::string& xNome) {
  return "<" + raiz + " " + kNSCTe + " versao=\"4.00\"><CTe><infCte Id=\"" + id + "\" versao=\"4.00\"><ide>"
         "<dhEmi>2026-12-10T10:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ><IE>205015425</IE><xNome>" +
         xNome + "</xNome></emit></infCte></CTe></" + raiz + ">";
}

std::string RetDist(int cStat, const std::string& itens) {
  return "<cteDistDFeInteresseResponse xmlns=\"" + kWsdlCTe + "CTeDistribuicaoDFe\"><cteDistDFeInteresseResult>"
         "<retDistDFeInt " + kNSCTe + " versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>1.0.0</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2026-12-14T10:00:00-03:00"
         "</dhResp><ultNSU>000000000000105</ultNSU><maxNSU>000000000000105</maxNSU><loteDistDFeInt>" + itens +
         "</loteDistDFeInt></retDistDFeInt></cteDistDFeInteresseResult></cteDistDFeInteresseResponse>";
}

TEST_F(ClientesCTe, DistributionFilesDocumentsAndEventsInTheDownloadFolder) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().Salvar = true;
  c.Arquivos().DownloadDFe.PathDownload = (dir / "download").string();
  c.Arquivos().DownloadDFe.SepararPorNome = true;  // the issuer's name from the reply becomes a folder level
  const std::string k1 = Chave(57, 901), k2 = Chave(57, 902);
  const std::string evento =
      "<procEventoCTe " + kNSCTe + " versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID110110" + k1 +
      "001\"><cOrgao>24</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + k1 +
      "</chCTe><dhEvento>2026-12-11T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
      "</infEvento></eventoCTe></procEventoCTe>";
  const std::string resumo = "<resCTe " + kNSCTe + " versao=\"1.00\"><chCTe>" + k2 + "</chCTe></resCTe>";
  const std::string itens = DocZip("101", "procCTe_v4.00.xsd", Processado("cteProc", "CTe" + k1, "EMPRESA")) +
                            DocZip("102", "procCTeOS_v4.00.xsd", Processado("cteOSProc", "CTe" + k2, "A/../../B")) +
                            DocZip("103", "procCTe_v4.00.xsd", Processado("cteProc", "CTe../../x", "EMPRESA")) +
                            DocZip("104", "resCTe_v1.00.xsd", resumo) +
                            DocZip("105", "procEventoCTe_v4.00.xsd", evento);
  sefaz.CheckRequests("/CTe_AN_H/CTeDistribuicaoDFe",
                      {sefaz.SchemaCheck("distDFeInt", SharedDataDir() / "schemas/dist-dfe/cte_v1.00/distDFeInt_v1.00.xsd")});
  sefaz.ReplyScripted("/CTe_AN_H/CTeDistribuicaoDFe", {[&](const RecordedRequest&) { return RetDist(138, itens); }});

  EXPECT_TRUE(cte.DistribuicaoDFePorUltNSU(24, "11222333000181", "000000000000100"));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<cteDistDFeInteresse xmlns=\"" + kWsdlCTe + "CTeDistribuicaoDFe\">"),
            std::string::npos);
  EXPECT_EQ(Acao(sefaz.Requests()[0]), kWsdlCTe + "CTeDistribuicaoDFe/cteDistDFeInteresse");

  const rtl::TStringList& lista = cte.WebServices().DistribuicaoDFe().ListaArqs();
  ASSERT_EQ(lista.Count(), 4);
  const std::string download = fs::weakly_canonical(dir / "download").string();
  for (int i = 0; i < lista.Count(); ++i) {
    const std::string arquivo = fs::weakly_canonical(lista[i]).string();
    EXPECT_EQ(arquivo.rfind(download + "/", 0), 0u) << arquivo;
    EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
  }
  EXPECT_EQ(fs::path(lista[0]).filename().string(), k1 + "-cte.xml");
  const fs::path arquivoEvento = lista[3];
  EXPECT_EQ(arquivoEvento.filename().string(), "110110" + k1 + "001-procEventoCTe.xml");
  EXPECT_EQ(arquivoEvento.parent_path(),
            fs::path(c.Arquivos().GetPathDownloadEvento(TOrvoTipoEvento::teCCe, "", "11222333000181", "",
                                                        rtl::EncodeDate(2026, 12, 11))));
  // Nothing but the four files was written, and nothing outside the download folder.
  int arquivos = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().filename() != "servicos.ini") {
      ++arquivos;
      EXPECT_EQ(fs::weakly_canonical(e.path()).string().rfind(download + "/", 0), 0u) << e.path();
    }
  EXPECT_EQ(arquivos, 4);
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "x-cte.xml"));

  EXPECT_EQ(Falha([&] { cte.DistribuicaoDFePorChaveCTe(24, "11222333000181", k1); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  EXPECT_EQ(Falha([&] { cte.DistribuicaoDFe(24, "11222333000181", "", "", k1); }),
            "Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
}

// The generic send carries the caller's text and action and answers the reply's soap:Body.
TEST_F(ClientesCTe, GenericSendAnswersTheSoapBody) {
  sefaz.ReplyScripted("/generico", {[](const RecordedRequest&) { return std::string("<resposta>ok</resposta>"); }});
  TCTeEnvioWebService& envio = cte.WebServices().EnvioWebService();
  envio.XMLEnvio = "<consStatServCTe " + kNSCTe + " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>24</cUF>"
                   "<xServ>STATUS</xServ></consStatServCTe>";
  envio.URLEnvio = sefaz.Url("/generico");
  envio.SoapActionEnvio = kWsdlCTe + "CTeStatusServicoV4/cteStatusServicoCT";
  ASSERT_TRUE(envio.Executar());
  EXPECT_EQ(envio.Versao(), "4.00");
  EXPECT_EQ(envio.RetWS(), "<resposta>ok</resposta>");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(Acao(sefaz.Requests()[0]), envio.SoapActionEnvio);
  EXPECT_NE(sefaz.Requests()[0].body.find(envio.XMLEnvio), std::string::npos);
}

}  // namespace
}  // namespace orvo::cte::teste
