// The provider parameter sets: Params texts and their look-ups, and the endpoint loaders.
#include "nfse/config/nfse_parametros_provedor.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

TEST(ParamsNFSe, FlagsValuesAndLists) {
  TOrvoNFSeXConfigParams p;
  p.SetAsString("CodigoCidade:23|Dividir100:|ServicosPadraoNacional:ConsultarNFSePorChave,ObterDANFSE");
  EXPECT_EQ(p.AsString(), "CodigoCidade:23|Dividir100:|ServicosPadraoNacional:ConsultarNFSePorChave,ObterDANFSE");
  EXPECT_EQ(p.ValorParametro("CodigoCidade"), "23");
  EXPECT_TRUE(p.TemParametro("Dividir100"));
  EXPECT_TRUE(p.TemParametro("  dividir100 ")) << "the name is trimmed and compared ignoring case";
  EXPECT_EQ(p.ValorParametro("Dividir100"), "");
  EXPECT_FALSE(p.TemParametro("NaoDividir100"));
  EXPECT_EQ(p.ValorParametro("Ausente"), "");
  EXPECT_TRUE(p.ParamTemValor("ServicosPadraoNacional", "obterdanfse"));
  EXPECT_TRUE(p.ParamTemValor("ServicosPadraoNacional", "ConsultarNFSe")) << "a substring test";
  EXPECT_FALSE(p.ParamTemValor("ServicosPadraoNacional", "EnviarEvento"));
}

// A text replaces the list: a component moved to another city keeps nothing of the one before.
TEST(ParamsNFSe, ATextReplacesTheListAndAFlagNeedsNoColon) {
  TOrvoNFSeXConfigParams p;
  p.SetAsString("NaoDividir100:|CodigoCidade:1");
  p.SetAsString("Dividir100:|CodigoCidade:2");
  p.SetAsString("Dividir100:|CodigoCidade:2");
  EXPECT_EQ(p.Count(), 2);
  EXPECT_FALSE(p.TemParametro("NaoDividir100"));
  EXPECT_EQ(p.ValorParametro("CodigoCidade"), "2");
  p.SetAsString("NaoDividir100|AliasCidade:centro|GerarTag:codigo_atividade ");
  EXPECT_TRUE(p.TemParametro("NaoDividir100")) << "a flag written without \":\"";
  EXPECT_EQ(p.ValorParametro("NaoDividir100"), "");
  EXPECT_EQ(p.ValorParametro("AliasCidade"), "centro");
  EXPECT_TRUE(p.ParamTemValor("GerarTag", "codigo_atividade"));
  EXPECT_FALSE(p.TemParametro("Dividir100"));
  p.SetAsString("");
  EXPECT_EQ(p.Count(), 0);
}

// The municipality's text and then its provider section's, both in the list; the municipality's
// value found first. Loading another municipality leaves nothing of the first.
TEST(ParamsNFSe, TheMunicipalityAndItsProviderSectionTogether) {
  rtl::TMemIniFile ini;
  ini.SetText(
      "[4106902]\nParams=NaoDividir100:|CodigoCidade:1\n[3550308]\nParams=AliasCidade:sp\n[4305108]\n"
      "[Provedor]\nParams=Dividir100:|APIPropria|CodigoCidade:2\n");
  TConfigGeral g;
  g.LoadParams(ini, "4106902", "Provedor");
  EXPECT_EQ(g.Params.Count(), 5);
  for (const char* nome : {"NaoDividir100", "Dividir100", "APIPropria", "CodigoCidade"})
    EXPECT_TRUE(g.Params.TemParametro(nome)) << nome;
  EXPECT_EQ(g.Params.ValorParametro("CodigoCidade"), "1") << "the municipality's value is found first";
  g.LoadParams(ini, "3550308", "Provedor");
  EXPECT_FALSE(g.Params.TemParametro("NaoDividir100"));
  EXPECT_EQ(g.Params.ValorParametro("CodigoCidade"), "2");
  EXPECT_EQ(g.Params.ValorParametro("AliasCidade"), "sp");
  g.LoadParams(ini, "4305108", "Outro");
  EXPECT_EQ(g.Params.Count(), 0);
}

TEST(EnderecosNFSe, RecepcionarIsTheDefaultOfEveryServiceOfItsEnvironment) {
  rtl::TMemIniFile ini;
  ini.SetText(
      "[4106902]\nHomRecepcionar=https://hom/ws\nProLinkURL=https://pro/%NumeroNFSe%\nHomNameSpace=urn:h\n"
      "ProXMLNameSpace=urn:px\nHomSoapAction=acao\n"
      "[3550308]\nProRecepcionar=https://pro/ws\nProCancelarNFSe=https://pro/canc\n");
  TConfigWebServices ws;
  ws.LoadUrlProducao(ini, "4106902");
  ws.LoadUrlHomologacao(ini, "4106902");
  const TWebserviceInfo& h = ws.Homologacao;
  for (const std::string* url :
       {&h.Recepcionar, &h.ConsultarSituacao, &h.ConsultarLote, &h.ConsultarNFSeRps, &h.ConsultarNFSe,
        &h.ConsultarLinkNFSe, &h.CancelarNFSe, &h.GerarNFSe, &h.RecepcionarSincrono, &h.SubstituirNFSe,
        &h.AbrirSessao, &h.FecharSessao, &h.GerarToken, &h.EnviarEvento, &h.ConsultarEvento, &h.ConsultarDFe,
        &h.ConsultarParam, &h.ObterDANFSE, &h.ConsultarNFSePorChave, &h.ConsultarNFSePorFaixa,
        &h.ConsultarNFSeServicoPrestado, &h.ConsultarNFSeServicoTomado, &h.TesteEnvio, &h.ConsultarSeqRps})
    EXPECT_EQ(*url, "https://hom/ws");
  EXPECT_EQ(ws.Producao.Recepcionar + ws.Producao.CancelarNFSe + ws.Producao.ConsultarSeqRps, "");

  ws.LoadLinkUrlProducao(ini, "4106902");
  ws.LoadNameSpaceHomologacao(ini, "4106902");
  ws.LoadXMLNameSpaceProducao(ini, "4106902");
  ws.LoadSoapActionHomologacao(ini, "4106902");
  ws.LoadSoapActionProducao(ini, "4106902");
  EXPECT_EQ(ws.Producao.LinkURL, "https://pro/%NumeroNFSe%");
  EXPECT_EQ(ws.Homologacao.NameSpace, "urn:h");
  EXPECT_EQ(ws.Producao.XMLNameSpace, "urn:px");
  EXPECT_EQ(ws.Homologacao.SoapAction, "acao");
  EXPECT_EQ(ws.Producao.SoapAction, "");

  TConfigWebServices sp;
  sp.LoadUrlProducao(ini, "3550308");
  EXPECT_EQ(sp.Producao.CancelarNFSe, "https://pro/canc");
  EXPECT_EQ(sp.Producao.GerarNFSe, "https://pro/ws");
}

TEST(EnderecosNFSe, NationalServicesOfAnOwnApiProvider) {
  rtl::TMemIniFile ini;
  ini.SetText(
      "[PadraoNacional]\nProConsultarNFSeRps=https://pn/dps\nProObterDANFSE=https://pn/danfse\n"
      "HomConsultarDFe=https://pn-h/dfe\nProRecepcionar=https://pn/rec\n");
  TConfigWebServices ws;
  ws.Producao.ConsultarEvento = "antes";
  ws.LoadUrlProducaoAPIPadraoNacional(ini, "ConsultarNFSeRPS");
  ws.LoadUrlProducaoAPIPadraoNacional(ini, "ObterDANFSE");
  ws.LoadUrlProducaoAPIPadraoNacional(ini, "ConsultarEvento");
  ws.LoadUrlHomologacaoAPIPadraoNacional(ini, "ConsultarDFe");
  EXPECT_EQ(ws.Producao.ConsultarNFSeRps, "https://pn/dps");
  EXPECT_EQ(ws.Producao.ObterDANFSE, "https://pn/danfse");
  EXPECT_EQ(ws.Producao.ConsultarEvento, "") << "no default";
  EXPECT_EQ(ws.Homologacao.ConsultarDFe, "https://pn-h/dfe");
  for (const char* nome : {"Recepcionar", "consultardfe", "ConsultarNFSeRps", ""})
    EXPECT_EQ(testing::ExceptionMessage([&] { ws.LoadUrlProducaoAPIPadraoNacional(ini, nome); }),
              std::string("Valor string inválido para TServicoAPIPadraoNacional: ") + nome);
}

TEST(ParametrosProvedorNFSe, StartingValues) {
  const TConfigMsgDados m;
  EXPECT_EQ(m.XmlRps.InfElemento + "/" + m.XmlRps.DocElemento, "InfRps/Rps");
  EXPECT_EQ(m.CancelarNFSe.InfElemento + "/" + m.CancelarNFSe.DocElemento, "InfPedidoCancelamento/Pedido");
  EXPECT_EQ(m.SubstituirNFSe.DocElemento, "SubstituirNfseEnvio");
  EXPECT_EQ(m.ConsultarNFSePorChave.DocElemento + m.ObterDANFSE.DocElemento, "");
  const TConfigSchemas s;
  EXPECT_EQ(s.Recepcionar, "nfse.xsd");
  EXPECT_EQ(s.ObterDANFSE, "nfse.xsd");
  EXPECT_TRUE(s.Validar);
  const TConfigAssinar a;
  EXPECT_TRUE(a.IncluirURI);
  EXPECT_FALSE(a.Rps);
  const TConfigGeral g;
  EXPECT_TRUE(g.Autenticacao.RequerCertificado);
  EXPECT_EQ(g.Params.Count(), 0);
}

}  // namespace
}  // namespace orvo::nfse
