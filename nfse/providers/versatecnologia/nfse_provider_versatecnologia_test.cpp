// The VersaTecnologia providers against their city on the loopback service (plain TLS port, no
// client certificate): the class of each version, the envelope and SOAP action each version's
// client builds from the municipality's service address, the 2.01 batch checked in the XML
// namespace and received in the web-service namespace with its signatures intact, the
// per-municipality schema folders, the rates, the 2.01 ISS amount, the 2.04 IBS/CBS group and
// cancellation, and the withholding-party codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/cidades_abrasf2_linhas_se_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/versatecnologia/nfse_provider_versatecnologia.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace versatecnologia {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasVersa = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
// The municipality's web-service namespace (with the path 2.01 drops) and its service addresses.
const std::string kServicoVersa = "http://versa.cidade.test/webservice/nfse";
const std::string kServicoVersaSem = "http://versa.cidade.test/nfse";
const std::string kParamsVersa = "URLProducao:pro.versa.test|URLHomologacao:hom.versa.test";

std::string CaminhoVersa(const std::string& chave) { return "/versa/" + chave; }

// The layout's schema of a version, named as the municipality's folder holds it.
struct EsquemaVersa {
  const char* versao;
  const char* pasta;
  const char* arquivo;
  const char* nome;
};
constexpr EsquemaVersa kEsquemasDasVersoes[] = {
    {"2.01", "abrasf-2.01", "nfse v2 01.xsd", "nfse_v201.xsd"},
    {"2.02", "abrasf-2.02", "nfse v2 02.xsd", "nfse_v202.xsd"},
    {"2.04", "abrasf-2.04", "nfse_v2-04.xsd", "nfse_v204.xsd"},
};

// One component served by VersaTecnologia and its city.
struct CenarioVersa {
  // The component of a shop of São Paulo served by VersaTecnologia in AVersao, every operation on
  // its own path of the city, the municipality's XML namespace the layout's.
  void Preparar(const std::string& AVersao, const std::string& AParams = kParamsVersa) {
    TabelaMunicipal t;
    t.provedor = "VersaTecnologia";
    t.versao = AVersao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(CaminhoVersa(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(CaminhoVersa(o.chave));
    }
    t.extras = {{"HomNameSpace", kServicoVersa},
                {"ProNameSpace", kServicoVersa},
                {"ProXMLNameSpace", kNsAbrasf2},
                {"HomXMLNameSpace", kNsAbrasf2},
                {"Params", AParams}};
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = true;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.Geral().Emitente.RazSocial = "Empresa de Teste";
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The layout's schema of the version under the name and in the folder the provider looks in.
  void LigarEsquema(const EsquemaVersa& e) {
    const fs::path onde = Provedor().GetSchemaPath();
    fs::create_directories(onde);
    fs::create_symlink(kEsquemasVersa / e.pasta / e.arquivo, onde / e.nome);
    fs::create_symlink(kEsquemasVersa / e.pasta / "xmldsig-core-schema20020212.xsd",
                       onde / "xmldsig-core-schema20020212.xsd");
  }
  // The city taking the operation in "ns1", its message signed when `assinada`, received in the
  // namespace `nsRecebido` and checked against `esquema` in the layout's.
  void Oferecer(const std::string& chave, const std::string& nsWsdl, std::function<std::string(const std::string&)> r,
                bool assinada, const std::string& nsRecebido = {}, const fs::path& esquema = {}) {
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, CaminhoVersa(chave), esquema, assinada);
    op.elemento = std::string("ns1:") + o.operacao + "Request";
    op.nameSpace = nsWsdl;
    op.elementoResposta = std::string("ns1:") + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:ns1=\"" + nsWsdl + "\"";
    if (!nsRecebido.empty())
      op.conferirMensagem = [nsRecebido](std::string& paraEsquema) -> std::string {
        const std::string declarado = "xmlns=\"" + nsRecebido + "\"";
        const size_t fimRaiz = paraEsquema.find('>');
        if (paraEsquema.substr(0, fimRaiz).find(declarado) == std::string::npos) return "root not in " + nsRecebido;
        paraEsquema.replace(paraEsquema.find(declarado), declarado.size(), std::string("xmlns=\"") + kNsAbrasf2 + "\"");
        return {};
      };
    cidade.Oferecer(op, {r}, Carga::Escapada);
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
  }
  // The RPS of the first note as the version's writer makes it.
  std::string RpsEscrito() {
    TNotaFiscal* nota = nfse.NotasFiscais().Items(0);
    auto escritor = Provedor().InstanciarGravadorXml(nota->NFSe());
    escritor->GerarXml();
    return escritor->Document().Xml();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

std::string RespostaVazia(const std::string& elemento) {
  return "<" + elemento + " xmlns=\"x\"><a>ok</a></" + elemento + ">";
}

// ---- Classes --------------------------------------------------------------------------------------

TEST(VersaTecnologiaClasses, EachVersionHasItsProviderAndOthersNone) {
  const struct {
    TVersaoNFSe versao;
    const char* classe;
  } casos[] = {{TVersaoNFSe::ve200, "TOrvoNFSeProviderVersaTecnologia200"},
               {TVersaoNFSe::ve201, "TOrvoNFSeProviderVersaTecnologia201"},
               {TVersaoNFSe::ve202, "TOrvoNFSeProviderVersaTecnologia202"},
               {TVersaoNFSe::ve204, "TOrvoNFSeProviderVersaTecnologia204"},
               {TVersaoNFSe::ve203, ""},
               {TVersaoNFSe::ve100, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proVersaTecnologia, c.versao, false), c.classe);
  }
}

// ---- Envelopes --------------------------------------------------------------------------------------

// The batch send and the cancellation of each version: "ns1" bound to the service address of the
// environment with the version's path and "/nfse.wsdl", the SOAP action that address with
// "/servicos#" (2.04: "/nfse.wsdl/") and the operation.
TEST(VersaTecnologiaNaPrefeitura, EachVersionBuildsItsNamespaceAndActions) {
  const struct {
    const char* versao;
    std::string endereco;
    std::string acao;
  } casos[] = {{"2.00", "http://hom.versa.test", "http://hom.versa.test/servicos#"},
               {"2.01", "http://hom.versa.test/webservice", "http://hom.versa.test/webservice/servicos#"},
               {"2.02", "http://hom.versa.test/webservices/2.02", "http://hom.versa.test/webservices/2.02/servicos#"},
               {"2.04", "http://hom.versa.test/webservices/2.04", "http://hom.versa.test/webservices/2.04/nfse.wsdl/"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    CenarioVersa s;
    s.Preparar(c.versao);
    const std::string nsWsdl = c.endereco + "/nfse.wsdl";
    for (const char* chave : {"Recepcionar", "CancelarNFSe"}) {
      const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
      s.Oferecer(chave, nsWsdl, [o](const std::string&) { return RespostaVazia(o.resposta); }, false);
    }
    auto envio = s.Provedor().InstanciarWebservice(TMetodo::tmRecepcionar);
    EXPECT_NE(envio->Recepcionar("<c/>", "<m>A &amp; B</m>").find("<a>ok</a>"), std::string::npos);
    auto cancela = s.Provedor().InstanciarWebservice(TMetodo::tmCancelarNFSe);
    EXPECT_NE(cancela->Cancelar("<c/>", "<m/>").find("<a>ok</a>"), std::string::npos);
    const auto envios = s.cidade.Pedidos(CaminhoVersa("Recepcionar"));
    const auto cancelamentos = s.cidade.Pedidos(CaminhoVersa("CancelarNFSe"));
    ASSERT_EQ(envios.size(), 1u);
    ASSERT_EQ(cancelamentos.size(), 1u);
    EXPECT_EQ(envios[0].soapAction, std::optional<std::string>(c.acao + "RecepcionarLoteRps"));
    EXPECT_EQ(cancelamentos[0].soapAction, std::optional<std::string>(c.acao + "CancelarNfse"));
    EXPECT_EQ(envios[0].elemento, "ns1:RecepcionarLoteRpsRequest");
    EXPECT_EQ(s.cidade.Mensagens(CaminhoVersa("Recepcionar")), std::vector<std::string>{"<m>A &amp; B</m>"});
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  }
}

// ---- The batch in the web-service namespace --------------------------------------------------------------

// The batch is checked against the schema in the XML namespace and goes in the web-service
// namespace (2.01: without "/webservice"): the city verifies the RPS and batch signatures on the
// bytes received and checks the schema with the layout's namespace put back. The plain 2.01
// schema knows no "TomadorServico" (the city's own file is installation-supplied), so 2.01 goes
// with validation off; 2.00 (no published schema of its own either) too.
TEST(VersaTecnologiaNaPrefeitura, SignedBatchGoesInTheServiceNamespace) {
  const struct {
    const char* versao;
    const EsquemaVersa* esquema;
    std::string nsWsdl;
    std::string nsRecebido;
  } casos[] = {
      // 2.00 writes in the layout's namespace: nothing is swapped.
      {"2.00", nullptr, "http://hom.versa.test/nfse.wsdl", kNsAbrasf2},
      {"2.01", nullptr, "http://hom.versa.test/webservice/nfse.wsdl", kServicoVersaSem},
      {"2.02", &kEsquemasDasVersoes[1], "http://hom.versa.test/webservices/2.02/nfse.wsdl", kServicoVersa},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    CenarioVersa s;
    s.Preparar(c.versao);
    if (c.esquema) s.LigarEsquema(*c.esquema);
    else s.Provedor().ConfigSchemas().Validar = false;
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    s.Oferecer("Recepcionar", c.nsWsdl, [&](const std::string&) { return respostas.Recibo("7", "P-7"); }, true,
               c.nsRecebido, c.esquema ? kEsquemasVersa / c.esquema->pasta / c.esquema->arquivo : fs::path{});
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, "P-7");
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
    const auto lotes = s.cidade.Mensagens(CaminhoVersa("Recepcionar"));
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].rfind("<EnviarLoteRpsEnvio xmlns=\"" + c.nsRecebido + "\"", 0), 0u) << lotes[0];
    if (c.nsRecebido != kNsAbrasf2) {
      EXPECT_EQ(lotes[0].find(kNsAbrasf2), std::string::npos) << lotes[0];
    }
    EXPECT_NE(lotes[0].find("<Signature"), std::string::npos);
  }
}

// A note the schema refuses gets "X800" (checked in the XML namespace) and nothing is sent.
TEST(VersaTecnologiaNaPrefeitura, AnInvalidBatchIsRefusedBeforeSending) {
  CenarioVersa s;
  s.Preparar("2.02");
  s.LigarEsquema(kEsquemasDasVersoes[1]);
  s.NovaNota("42");
  s.nfse.NotasFiscais().Items(0)->NFSe().Servico.ItemListaServico = "123456789012";
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const auto erros = ErrosDaResposta(s.nfse.WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X800");
  // Checked in the XML namespace, before the swap.
  EXPECT_NE(erros[0].second.find(kNsAbrasf2), std::string::npos) << erros[0].second;
  EXPECT_TRUE(s.cidade.NadaRecebido());
}

// ---- Schema folders -------------------------------------------------------------------------------------

TEST(VersaTecnologiaNaPrefeitura, SchemaFolderFollowsTheMunicipality) {
  const struct {
    const char* versao;
    std::string params;
    std::string fim;
  } casos[] = {{"2.00", kParamsVersa, "/VersaTecnologia/2.00/"},
               {"2.01", kParamsVersa, "/VersaTecnologia/2.01/3550308/"},
               {"2.02", kParamsVersa, "/VersaTecnologia/2.02/3550308/"},
               {"2.04", kParamsVersa, "/VersaTecnologia/2.04/3550308/"},
               {"2.04", kParamsVersa + "|GerarGrupoIBSCBS:", "/VersaTecnologia/2.04/"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + " " + c.params);
    CenarioVersa s;
    s.Preparar(c.versao, c.params);
    const std::string pasta = s.Provedor().GetSchemaPath();
    ASSERT_GE(pasta.size(), c.fim.size());
    EXPECT_EQ(pasta.substr(pasta.size() - c.fim.size()), c.fim);
  }
}

// ---- Writers ----------------------------------------------------------------------------------------------

// A rate of 3.5 percent: divided by 100 in 2.00-2.02 unless "NaoDividir100", as given in 2.04.
TEST(VersaTecnologiaEscritor, RatesPerVersion) {
  const struct {
    const char* versao;
    std::string params;
    const char* aliquota;
  } casos[] = {{"2.00", kParamsVersa, "<Aliquota>0.0350</Aliquota>"},
               {"2.01", kParamsVersa, "<Aliquota>0.0350</Aliquota>"},
               {"2.02", kParamsVersa, "<Aliquota>0.0350</Aliquota>"},
               {"2.02", kParamsVersa + "|NaoDividir100:", "<Aliquota>3.5000</Aliquota>"},
               {"2.04", kParamsVersa, "<Aliquota>3.5000</Aliquota>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + " " + c.params);
    CenarioVersa s;
    s.Preparar(c.versao, c.params);
    s.NovaNota("42");
    s.nfse.NotasFiscais().Items(0)->NFSe().Servico.Valores.Aliquota = 3.5;
    const std::string rps = s.RpsEscrito();
    EXPECT_NE(rps.find(c.aliquota), std::string::npos) << rps;
  }
}

// 2.01: a note without ISS amount but with 12.34 withheld is written with ValorIss 12.34, and the
// note keeps it; a note with its own ISS amount keeps that.
TEST(VersaTecnologiaEscritor, Version201TakesTheWithheldIssAsTheIssAmount) {
  const struct {
    double iss, retido;
    const char* escrito;
    double depois;
  } casos[] = {{0, 12.34, "<ValorIss>12.34</ValorIss>", 12.34}, {20, 12.34, "<ValorIss>20.00</ValorIss>", 20}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escrito);
    CenarioVersa s;
    s.Preparar("2.01");
    s.NovaNota("42");
    TValores& v = s.nfse.NotasFiscais().Items(0)->NFSe().Servico.Valores;
    v.ValorIss = c.iss;
    v.ValorIssRetido = c.retido;
    const std::string rps = s.RpsEscrito();
    EXPECT_NE(rps.find(c.escrito), std::string::npos) << rps;
    EXPECT_DOUBLE_EQ(v.ValorIss, c.depois);
  }
}

// 2.04 with "GerarGrupoIBSCBS": the IBS/CBS group only for a note with IBS/CBS data.
TEST(VersaTecnologiaEscritor, Version204WritesTheIbsCbsGroupOnlyWithData) {
  for (const bool comDados : {false, true}) {
    SCOPED_TRACE(comDados);
    CenarioVersa s;
    s.Preparar("2.04", kParamsVersa + "|GerarGrupoIBSCBS:");
    s.NovaNota("42");
    if (comDados) s.nfse.NotasFiscais().Items(0)->NFSe().IBSCBS.dest.xNome = "Destinatario";
    const std::string rps = s.RpsEscrito();
    EXPECT_EQ(rps.find("<IBSCBS>") != std::string::npos, comDados) << rps;
  }
}

// 2.04's Servico in the city's order, without the service country; 2.02 keeps the layout's order.
TEST(VersaTecnologiaEscritor, Version204WritesServiceInTheCitysOrder) {
  const struct {
    const char* versao;
    std::vector<std::string> ordem;
    bool comPais;
  } casos[] = {
      {"2.04", {"<CodigoNbs>", "<Discriminacao>", "<CodigoMunicipio>", "<ExigibilidadeISS>", "<IdentifNaoExigibilidade>7<"}, false},
      {"2.02", {"<Discriminacao>", "<CodigoMunicipio>", "<CodigoNbs>", "<CodigoPais>", "<ExigibilidadeISS>"}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    CenarioVersa s;
    s.Preparar(c.versao);
    s.NovaNota("42");
    TNFSe& n = s.nfse.NotasFiscais().Items(0)->NFSe();
    n.Servico.CodigoNBS = "115021000";
    n.Servico.IdentifNaoExigibilidade = "7";
    const std::string rps = s.RpsEscrito();
    const size_t inicio = rps.find("<Servico>");
    ASSERT_NE(inicio, std::string::npos) << rps;
    const std::string servico = rps.substr(inicio, rps.find("</Servico>") - inicio);
    size_t antes = 0;
    for (const std::string& e : c.ordem) {
      const size_t p = servico.find(e);
      ASSERT_NE(p, std::string::npos) << e << " in " << servico;
      EXPECT_GT(p, antes) << e << " in " << servico;
      antes = p;
    }
    EXPECT_EQ(servico.find("<CodigoPais>") != std::string::npos, c.comPais) << servico;
    EXPECT_EQ(servico.find("<CodigoServicoNacional>"), std::string::npos) << servico;
  }
}

// The withholding party goes as 1 or 2 whenever the note names one, in every version; a note that
// names no one carries no ResponsavelRetencao (an empty one is refused by every ABRASF model).
TEST(VersaTecnologiaEscritor, TheWithholdingPartyOnlyWhenTheNoteNamesOne) {
  using R = TnfseResponsavelRetencao;
  const struct {
    R responsavel;
    const char* escrito;  // nullptr: no element
  } casos[] = {{R::rtTomador, "<ResponsavelRetencao>1</ResponsavelRetencao>"},
               {R::rtPrestador, "<ResponsavelRetencao>2</ResponsavelRetencao>"},
               {R::rtNenhum, nullptr}};
  for (const char* versao : {"2.00", "2.01", "2.02", "2.04"}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(versao) + " " + (c.escrito ? c.escrito : "no one"));
      CenarioVersa s;
      s.Preparar(versao);
      s.NovaNota("42");
      s.nfse.NotasFiscais().Items(0)->NFSe().Servico.ResponsavelRetencao = c.responsavel;
      const std::string rps = s.RpsEscrito();
      if (c.escrito) {
        EXPECT_NE(rps.find(c.escrito), std::string::npos) << rps;
      } else {
        EXPECT_EQ(rps.find("ResponsavelRetencao"), std::string::npos) << rps;
      }
    }
  }
}

// A note that names no one responsible for the withholding passes the layout's schema and is sent.
TEST(VersaTecnologiaNaPrefeitura, ANoteWithoutWithholdingPartyPassesTheSchema) {
  CenarioVersa s;
  s.Preparar("2.02");
  s.LigarEsquema(kEsquemasDasVersoes[1]);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  s.Oferecer("Recepcionar", "http://hom.versa.test/webservices/2.02/nfse.wsdl",
             [&](const std::string&) { return respostas.Recibo("7", "P-7"); }, true, kServicoVersa,
             kEsquemasVersa / kEsquemasDasVersoes[1].pasta / kEsquemasDasVersoes[1].arquivo);
  s.NovaNota("42");
  s.nfse.NotasFiscais().Items(0)->NFSe().Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, "P-7");
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
}

// ---- Cancellation ---------------------------------------------------------------------------------------

// 2.04 signs no cancellation and writes no attribute on InfPedidoCancelamento; 2.01 signs it with
// its Id; both name the configured municipality.
TEST(VersaTecnologiaNaPrefeitura, CancellationPerVersion) {
  const struct {
    const char* versao;
    bool assinada;
    const char* inicio;
  } casos[] = {{"2.01", true, "<InfPedidoCancelamento Id=\""}, {"2.04", false, "<InfPedidoCancelamento>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    CenarioVersa s;
    s.Preparar(c.versao);
    s.Provedor().ConfigSchemas().Validar = false;
    const std::string caminho = c.versao == std::string("2.04") ? "/webservices/2.04" : "/webservice";
    s.Oferecer("CancelarNFSe", "http://hom.versa.test" + caminho + "/nfse.wsdl",
               [](const std::string&) { return RespostaVazia("CancelarNfseResposta"); }, c.assinada);
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3304557;
    s.nfse.CancelarNFSe(inf);
    const auto pedidos = s.cidade.Mensagens(CaminhoVersa("CancelarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_NE(pedidos[0].find(c.inicio), std::string::npos) << pedidos[0];
    EXPECT_EQ(pedidos[0].find("<Signature") != std::string::npos, c.assinada) << pedidos[0];
    EXPECT_NE(pedidos[0].find("<CodigoMunicipio>3550308</CodigoMunicipio>"), std::string::npos) << pedidos[0];
    EXPECT_EQ(pedidos[0].rfind("<CancelarNfseEnvio xmlns=\"" + (c.versao == std::string("2.01") ? kServicoVersaSem : kServicoVersa) + "\"", 0), 0u) << pedidos[0];
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  }
}

// ---- Codes ------------------------------------------------------------------------------------------------

TEST(VersaTecnologiaNaPrefeitura, WithholdingPartyCodes) {
  CenarioVersa s;
  s.Preparar("2.02");
  TOrvoNFSeXProvider& p = s.Provedor();
  using R = TnfseResponsavelRetencao;
  const struct {
    R valor;
    const char* codigo;
    const char* descricao;
  } valores[] = {{R::rtTomador, "1", "1 - Tomador"}, {R::rtPrestador, "2", "2 - Prestador"},
                 {R::rtIntermediario, "", ""}, {R::rtNenhum, "", ""}};
  for (const auto& c : valores) {
    EXPECT_EQ(p.ResponsavelRetencaoToStr(c.valor), c.codigo);
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(c.valor), c.descricao);
  }
  const struct {
    const char* texto;
    R valor;
    bool ok;
  } textos[] = {{"1", R::rtTomador, true}, {"2", R::rtPrestador, true}, {"", R::rtNenhum, true},
                {"3", R::rtTomador, false}};
  for (const auto& c : textos) {
    SCOPED_TRACE(c.texto);
    bool ok = !c.ok;
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, c.texto), c.valor);
    EXPECT_EQ(ok, c.ok);
  }
}

}  // namespace versatecnologia
// A range of one number carries its last number in 2.04, as the 2.04 model requires (the earlier
// models take it without): the 2.04 city, which checks the request against that model, takes it.
TEST(VersaTecnologiaNaPrefeitura, A204RangeOfOneNumberCarriesItsLastNumber) {
  orvo::testing::TempDir pasta;
  const auto [achados, pedido] = FaixaDeUmNumeroNaCidade(LinhasCidadesAbrasf2SE().back(), pasta.path(), "7");
  EXPECT_EQ(achados, std::vector<std::string>{});
  EXPECT_NE(pedido.find("<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal>"),
            std::string::npos) << pedido;
}

}  // namespace
}  // namespace orvo::nfse::teste
