// Infisc's own API for the national layout through the component, against a stand-in on the
// client-certificate port: the zero rate of a Simples Nacional optant whose ISS is not withheld,
// the DANFSE downloaded by GET from "/nfse/pdf/<key>" and saved, a key that could leave that path
// refused before anything is sent; and the built-in municipality table sending Infisc's
// municipalities to this API.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "foundation/util_filesio.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/infisc/nfse_provider_infisc_api.h"

namespace orvo::nfse::teste {
namespace {
namespace infisc_api {

using orvo::testing::TempDir;

class InfiscApiPropria : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomConsultarParam=" << nacional.Base() << "\r\n"
        << "[Infisc]\r\nVersao=1.01\r\nParams=APIPropria:|ServicosPadraoNacional:ConsultarParam\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Infisc\r\nHomGerarNFSe=" << Url("/infisc")
        << "\r\nHomRecepcionar=" << Url("/infisc") << "\r\nHomObterDANFSE=" << Url("/infisc") << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
  }
  std::string Url(const std::string& caminho) { return nacional.Servidor.Url(LoopbackPort::HttpsClientCert, caminho); }
  // The municipal taxation group of the note's DPS as the provider writes it.
  std::string TribMun(TNFSe& n) {
    std::string xml, alertas;
    nfse.Provider()->GerarXml(n, xml, alertas);
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<tribMun>.*</tribMun>")) ? m.str() : xml;
  }
  static std::string Descricoes(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
};

TEST_F(InfiscApiPropria, TheOwnApiFlagChoosesInfiscsClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderInfiscAPIPropria*>(nfse.Provider().get()), nullptr);
}

TEST_F(InfiscApiPropria, TheZeroRateOfAnOptantWhoseIssIsNotWithheld) {
  const struct {
    const char* nome;
    TOptanteSN optante;
    TtpRetISSQN retencao;
    double aliquota;
    bool comAliquota;
    const char* valor;
  } casos[] = {
      {"MEI, not withheld, zero", TOptanteSN::osnOptanteMEI, TtpRetISSQN::trNaoRetido, 0, true, "0.00"},
      {"ME/EPP, not withheld, zero", TOptanteSN::osnOptanteMEEPP, TtpRetISSQN::trNaoRetido, 0, true, "0.00"},
      {"withheld by the taker, zero", TOptanteSN::osnOptanteMEI, TtpRetISSQN::trRetidoPeloTomador, 0, false, ""},
      {"not an optant, zero", TOptanteSN::osnNaoOptante, TtpRetISSQN::trNaoRetido, 0, false, ""},
      {"not an optant, a rate", TOptanteSN::osnNaoOptante, TtpRetISSQN::trNaoRetido, 2.5, true, "2.50"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNota(n);
    n.OptanteSN = c.optante;
    n.Servico.Valores.tribMun.tpRetISSQN = c.retencao;
    n.Servico.Valores.tribMun.pAliq = c.aliquota;
    const std::string trib = TribMun(n);
    if (c.comAliquota)
      EXPECT_NE(trib.find(std::string("<pAliq>") + c.valor + "</pAliq>"), std::string::npos) << c.nome << "\n" << trib;
    else
      EXPECT_EQ(trib.find("<pAliq>"), std::string::npos) << c.nome << "\n" << trib;
  }
}

TEST_F(InfiscApiPropria, TheDanfseIsAGetOfTheKeysPdf) {
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n%%EOF\n";
  nacional.Servidor.Route("/infisc/nfse/pdf/K123", CannedResponse::Text(pdf, "application/pdf"));
  nfse.ObterDANFSE("K123");
  const TNFSeObterDANFSEResponse& r = nfse.WebService().ObterDANFSE();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_TRUE(r.Sucesso);
  const auto pedidos = nacional.Servidor.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].Path(), "/infisc/nfse/pdf/K123");
  bool salvo = false;
  for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
    if (e.path().filename() == "K123-nfse.pdf") {
      salvo = true;
      EXPECT_EQ(foundation::LerArquivoInteiro(e.path().string()), pdf);
    }
  EXPECT_TRUE(salvo);
}

TEST_F(InfiscApiPropria, AKeyThatIsNotLettersAndDigitsIsRefused) {
  for (const char* chave : {"", "../x", "K1/2", "K 1", "K%2F"}) {
    nfse.ObterDANFSE(chave);
    EXPECT_EQ(Descricoes(nfse.WebService().ObterDANFSE().Erros), "X118 Chave da NFSe não informada.\n") << chave;
  }
  EXPECT_TRUE(nacional.Servidor.Requests().empty());
}

// The municipalities of the built-in table that name Infisc select its own API.
TEST(InfiscNaTabelaEmbutida, ItsMunicipalitiesSelectTheOwnApi) {
  for (const int codigo : {4303905, 4304606, 4304804, 4305108, 4307906, 4308607, 4318002, 4320008}) {
    TOrvoNFSeX nfse;
    nfse.Configuracoes().Geral().SetCodigoMunicipio(codigo);
    EXPECT_EQ(nfse.Configuracoes().Geral().xProvedor(), "Infisc") << codigo;
    EXPECT_TRUE(nfse.Configuracoes().Geral().APIPropria()) << codigo;
    EXPECT_NE(dynamic_cast<TOrvoNFSeProviderInfiscAPIPropria*>(nfse.Provider().get()), nullptr) << codigo;
  }
}

}  // namespace infisc_api
}  // namespace
}  // namespace orvo::nfse::teste
