// IPM's municipalities on ABRASF 2.04: the RPS its writer makes (still valid against the ABRASF
// 2.04 schema where it is plain ABRASF; the tax-reform groups of IPM), and its NFS-e documents
// read back, wrapped in "item" or not.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/providers/ipm/nfse_ipm_test_support.h"
#include "nfse/providers/ipm/nfse_r_ipm204.h"
#include "nfse/providers/ipm/nfse_w_ipm204.h"

namespace orvo::nfse::teste {
namespace {
namespace ipm_abrasf204 {

// A provider with IPM's 2.04 settings that concern the layout: no identifier attribute and the
// two characters backslash and n as its line break.
class TProvedorIpm204DeTeste : public TProvedorAbrasf2DeTeste {
 public:
  using TProvedorAbrasf2DeTeste::TProvedorAbrasf2DeTeste;
  void ConfigurarProvedor() override {
    TProvedorAbrasf2DeTeste::ConfigurarProvedor();
    ConfigGeral().Identificador.clear();
    ConfigGeral().QuebradeLinha = "\\n";
  }
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeW_IPM204>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeR_IPM204>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
};

class Ipm204 : public ::testing::Test {
 protected:
  Ipm204() { nfse.Configuracoes().Geral().SetVersao(TVersaoNFSe::ve204); }
  std::string Rps(TNFSe& n, std::string* alertas = nullptr) {
    std::string xml, avisos;
    provedor->GerarXml(n, xml, avisos);
    if (alertas) *alertas = avisos;
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r')) xml.pop_back();
    return xml;
  }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    provedor->LerXML(xml, n, tipo, tratado);
    return n;
  }


  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorIpm204DeTeste> provedor = TOrvoNFSeXProvider::Criar<TProvedorIpm204DeTeste>(&nfse);
};

// Two-decimal rates, "TomadorServico", the municipal code, description and municipality in their
// second places; the plain ABRASF part is valid against the ABRASF 2.04 schema.
TEST_F(Ipm204, TheRpsIsAbrasf204WithIpmsOptions) {
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.InformacoesComplementares = "Entrega parcial";
  std::string alertas;
  const std::string rps = Rps(n, &alertas);
  EXPECT_EQ(ValidarRpsAbrasf2(rps, "abrasf-2.04", "nfse_v2-04.xsd"), "") << rps;
  EXPECT_EQ(alertas, "");
  EXPECT_NE(rps.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<TomadorServico>"), std::string::npos);
  EXPECT_EQ(rps.find("<Tomador>"), std::string::npos);
  EXPECT_EQ(rps.find("<InfDeclaracaoPrestacaoServico Id="), std::string::npos) << rps;
  EXPECT_NE(rps.find("<InformacoesComplementares>Entrega parcial</InformacoesComplementares>"), std::string::npos);
  const std::vector<std::string> servico = FilhosDoGrupoIpm(rps, "Servico");
  const auto posicao = [&](const char* nome) {
    return std::find(servico.begin(), servico.end(), nome) - servico.begin();
  };
  // The description and the municipality follow the service codes, as in their second places.
  EXPECT_LT(posicao("ItemListaServico"), posicao("Discriminacao"));
  EXPECT_LT(posicao("CodigoTributacaoMunicipio"), posicao("Discriminacao"));
  EXPECT_LT(posicao("Discriminacao"), posicao("CodigoMunicipio"));
  // A line break in the description goes out as the two characters backslash and n.
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  EXPECT_NE(Rps(n).find("<Discriminacao>Linha 1\\nLinha 2</Discriminacao>"), std::string::npos);
}

TEST_F(Ipm204, TheTaxReformGroups) {
  const struct {
    TindFinal indFinal;
    const char* esperado;
  } casos[] = {{TindFinal::ifNao, "<indFinal>2</indFinal>"}, {TindFinal::ifSim, "<indFinal>1</indFinal>"}};
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    // Without a trigger neither group is written.
    EXPECT_EQ(Rps(n).find("IBSCBS"), std::string::npos);
    n.IBSCBS.indFinal = c.indFinal;
    n.IBSCBS.dest.xNome = "Destinatario";
    n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    const std::string rps = Rps(n);
    // The DPS group closes "Rps", after the declaration, without the recipient.
    const std::string dps = rps.substr(rps.rfind("</InfDeclaracaoPrestacaoServico>"));
    EXPECT_EQ(dps.rfind("</InfDeclaracaoPrestacaoServico><IBSCBS>", 0), 0u) << rps;
    EXPECT_EQ(dps.substr(dps.size() - 15), "</IBSCBS></Rps>") << rps;
    EXPECT_NE(dps.find(c.esperado), std::string::npos) << dps;
    EXPECT_EQ(dps.find("<dest>"), std::string::npos) << dps;
    EXPECT_EQ(dps.find("indDest"), std::string::npos) << dps;
  }
  // The result group ends "Servico" when it has a base.
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.infNFSe.IBSCBS.valores.vBC = 1500;
  const std::string rps = Rps(n);
  EXPECT_EQ(FilhosDoGrupoIpm(rps, "Servico").back(), "IBSCBS") << rps;
  EXPECT_NE(rps.find("<IBSCBS><pRedutor>0.00</pRedutor><valores><vBC>1500.00</vBC>"), std::string::npos) << rps;
}

// An NFS-e of a list, wrapped by IPM in "item" or not, reads the same; the provider's line
// break and IPM's escaped carriage return come back as CR LF.
TEST_F(Ipm204, AnNfseInItemReadsAsOneWithout) {
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  std::string declaracao = Rps(n);
  declaracao = std::regex_replace(declaracao, std::regex("<\\?xml[^>]*>"), "");
  declaracao = std::regex_replace(declaracao, std::regex("<Rps( |>)"), "<DeclaracaoPrestacaoServico$1");
  declaracao = std::regex_replace(declaracao, std::regex("</Rps>"), "</DeclaracaoPrestacaoServico>");
  const std::string nfse = "<Nfse versao=\"2.04\"><InfNfse><Numero>77</Numero><CodigoVerificacao>ABC"
                           "</CodigoVerificacao><OutrasInformacoes>Obs 1&amp;#13;Obs 2</OutrasInformacoes>" +
                           declaracao + "</InfNfse></Nfse>";
  const std::string direta = "<CompNfse>" + nfse + "</CompNfse>";
  const std::string emItem = "<CompNfse><item>" + nfse + "</item></CompNfse>";
  for (const std::string& comp : {direta, emItem}) {
    const TNFSe lida = Ler(comp);
    EXPECT_EQ(lida.Numero, "77") << comp;
    EXPECT_EQ(lida.CodigoVerificacao, "ABC");
    EXPECT_EQ(lida.Servico.Discriminacao, "Linha 1\r\nLinha 2");
    EXPECT_EQ(lida.OutrasInformacoes, "Obs 1\r\nObs 2");
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
  }
}

}  // namespace ipm_abrasf204
}  // namespace
}  // namespace orvo::nfse::teste
