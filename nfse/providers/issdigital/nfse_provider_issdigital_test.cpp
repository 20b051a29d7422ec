// ISSDigital on ABRASF 2.00: the RPS as its writer writes it, and the provider against an
// ISSDigital city on the loopback service (SOAP 1.1 without action, the plain TLS port): the
// password and the secret phrase as the last children of "Prestador" in the four queries that
// carry them and nowhere in the others, each escaped once; every request checked by the city
// against the layout's schema once they are taken out; the credentials masked in every saved copy.
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issdigital {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// Markup characters in both credentials: they must arrive escaped exactly once.
const std::string kSenha = "s&nha<7>";
const std::string kFrase = "frase \"A&B\" <ok>";
const fs::path kEsquemaAbrasf201 =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.01" / "nfse v2 01.xsd";

std::string Caminho(const std::string& chave) { return "/issdigital/" + chave; }

// ---- The RPS ---------------------------------------------------------------------------------------

class RpsISSDigital : public ::testing::Test {
 protected:
  RpsISSDigital() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().Geral().Emitente.WSSenha = kSenha;
    nfse.Configuracoes().Geral().Emitente.WSFraseSecr = kFrase;
    nfse.SetProvedor(TnfseProvedor::proISSDigital, TVersaoNFSe::ve200);
  }
  TOrvoNFSeX nfse;
};

// The item without its dot or leading zero; the ISS value, the rate, "Producao" and both
// credentials (escaped) written even when empty or zero; the RPS with its Id.
TEST_F(RpsISSDigital, TheRpsWithItsAlwaysWrittenFields) {
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.Servico.Valores.ValorIss = 0;
  n.Servico.Valores.Aliquota = 0;
  const std::string rps = DocumentoDoEscritor(nfse, n);
  for (const std::string& trecho :
       {std::string("<ItemListaServico>107</ItemListaServico>"), std::string("<ValorIss>0.00</ValorIss>"),
        std::string("<Aliquota>"), std::string("<Producao>"),
        std::string("<Senha>s&amp;nha&lt;7&gt;</Senha>"), std::string("<FraseSecreta>frase"),
        std::string("<InfDeclaracaoPrestacaoServico Id=\"")})
    EXPECT_NE(rps.find(trecho), std::string::npos) << trecho << "\n" << rps;
  // The credentials close the issuer's group.
  EXPECT_TRUE(std::regex_search(rps, std::regex("</FraseSecreta></Prestador>"))) << rps;
  EXPECT_EQ(nfse.Provider()->ConfigGeral().UseCertificateHTTP, false);
  EXPECT_TRUE(nfse.Provider()->ConfigGeral().Autenticacao.RequerLogin);
  EXPECT_TRUE(nfse.Provider()->ConfigGeral().Autenticacao.RequerFraseSecreta);
}

// ---- The provider and its city -----------------------------------------------------------------------

// The credentials the city takes as the last children of "Prestador", decoded; what it refuses.
std::string ConferirCredenciais(std::string& paraEsquema, bool exigidas) {
  static const std::regex re("<Senha>([^<]*)</Senha><FraseSecreta>([^<]*)</FraseSecreta></Prestador>");
  const bool tem = paraEsquema.find("<Senha>") != std::string::npos ||
                   paraEsquema.find("<FraseSecreta>") != std::string::npos;
  if (!exigidas) return tem ? "credentials where the city takes none" : "";
  std::smatch m;
  if (!std::regex_search(paraEsquema, m, re)) return "no credentials closing Prestador";
  std::string motivoSenha, motivoFrase;
  const std::string senha = orvo::testing::DecodificarTextoXml(m[1].str(), motivoSenha);
  const std::string frase = orvo::testing::DecodificarTextoXml(m[2].str(), motivoFrase);
  if (!motivoSenha.empty() || !motivoFrase.empty() || senha != kSenha || frase != kFrase) return "login refused";
  paraEsquema = std::regex_replace(paraEsquema, std::regex("<Senha>[^<]*</Senha><FraseSecreta>[^<]*</FraseSecreta>"),
                                   "", std::regex_constants::format_first_only);
  return "";
}

// One query or cancellation: its table key, the element it goes in, the answer element the city
// names, whether it carries the credentials, and the call.
struct CasoISSDigital {
  const char* chave;
  const char* operacao;
  const char* resposta;
  bool credenciais;
  std::function<void(TOrvoNFSeX&)> chamar;
  std::function<const TNFSeWebserviceResponse&(TOrvoNFSeX&)> resultado;
};

class ISSDigitalNaPrefeitura : public ::testing::Test {
 protected:
  ISSDigitalNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "ISSDigital";
    t.versao = "2.00";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    emitente.WSUser = "usuario";
    emitente.WSSenha = kSenha;
    emitente.WSFraseSecr = kFrase;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
    // No ISSDigital schema is published: the city checks the layout's schema itself.
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
  // The operation as the city reads it: "ws:<operation>" bound on the envelope, the message
  // escaped in "xml", checked for its credentials and then against the layout's schema; the
  // answer escaped in "return".
  void Oferecer(const CasoISSDigital& c, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(c.chave);
    op.elemento = std::string("ws:") + c.operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kISSDigitalNameSpaceServico;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.esquema = kEsquemaAbrasf201;
    const bool credenciais = c.credenciais;
    op.conferirMensagem = [credenciais](std::string& m) { return ConferirCredenciais(m, credenciais); };
    op.elementoResposta = std::string("ns1:") + c.operacao + "Response";
    op.declaracaoResposta = std::string("xmlns:ns1=\"") + kISSDigitalNameSpaceServico + "\"";
    op.elementoResultado = "return";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3550308;
    return inf;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

const CasoISSDigital kCasos[] = {
    {"ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta", true,
     [](TOrvoNFSeX& n) { n.ConsultarNFSePorRps("42", "B", "1"); },
     [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaNFSeporRps(); }},
    {"ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta", true,
     [](TOrvoNFSeX& n) { n.ConsultarLoteRps("P-9", "7"); },
     [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaLoteRps(); }},
    {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa", "ConsultarNfsePorFaixaResposta", true,
     [](TOrvoNFSeX& n) { n.ConsultarNFSePorFaixa("1", "5"); },
     [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaNFSe(); }},
    // The city answers this one with an element named like the operation itself.
    {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado", true,
     [](TOrvoNFSeX& n) { n.ConsultarNFSeServicoPrestadoPorNumero("701"); },
     [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaNFSe(); }},
    {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta", false,
     [](TOrvoNFSeX& n) { n.ConsultarNFSeServicoTomadoPorNumero("701"); },
     [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaNFSe(); }},
};

// Each query in its own element, its credentials (or none) as the city requires, the schema of the
// layout met once they are out, the city's message read from the answer element it names.
TEST_F(ISSDigitalNaPrefeitura, EachQueryCarriesTheCredentialsItsCityRequires) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  for (const CasoISSDigital& c : kCasos) {
    SCOPED_TRACE(c.chave);
    const std::string elemento = c.resposta;
    Oferecer(c, [respostas, elemento](const std::string&) {
      return respostas.Mensagens(elemento, {{"E160", "Nenhuma NFS-e encontrada"}});
    });
    c.chamar(nfse);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    // The city's message read from its answer element (the layout adds its own "nothing returned").
    const Mensagens erros = ErrosDaResposta(c.resultado(nfse));
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E160", "Nenhuma NFS-e encontrada"}));
    const auto pedidos = cidade.Pedidos(Caminho(c.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].elemento, std::string("ws:") + c.operacao);
    EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
    const auto mensagens = cidade.Mensagens(Caminho(c.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    if (c.credenciais) {
      EXPECT_NE(mensagens[0].find("<Senha>s&amp;nha&lt;7&gt;</Senha><FraseSecreta>frase &quot;A&amp;B&quot; "
                                  "&lt;ok&gt;</FraseSecreta></Prestador>"),
                std::string::npos)
          << mensagens[0];
    }
  }
  // The services-provided query opened and closed with its own name.
  const std::string corpo = cidade.Servico.Requests().at(3).body;
  EXPECT_NE(corpo.find("<ws:ConsultarNfseServicoPrestado><xml>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</xml></ws:ConsultarNfseServicoPrestado>"), std::string::npos) << corpo;
}

// The cancellation carries no credentials and meets the layout's schema as it is.
TEST_F(ISSDigitalNaPrefeitura, TheCancellationGoesWithoutCredentials) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const CasoISSDigital c{"CancelarNFSe", "CancelarNfse", "CancelarNfseResposta", false, {}, {}};
  Oferecer(c, [respostas](const std::string& m) {
    const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
    return respostas.Cancelamento(m.substr(a, b + 9 - a), "2026-12-14T11:00:00");
  });
  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_TRUE(nfse.WebService().CancelaNFSe().Sucesso);
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find("Senha"), std::string::npos) << mensagens[0];
}

// The wire carries the credentials; no saved file does, plain or escaped.
TEST_F(ISSDigitalNaPrefeitura, TheSavedCopiesHaveTheCredentialsMasked) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer(kCasos[0], [respostas](const std::string&) {
    return respostas.Mensagens("ConsultarNfseRpsResposta", {{"E160", "Nenhuma NFS-e encontrada"}});
  });
  kCasos[0].chamar(nfse);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_NE(cidade.Servico.Requests().at(0).body.find("s&amp;amp;nha&amp;lt;7&amp;gt;"), std::string::npos);
  int comMascara = 0;
  for (const auto& e : fs::recursive_directory_iterator(pasta.path())) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    const std::string conteudo = orvo::testing::ReadFileBytes(e.path());
    for (const char* segredo : {"nha&lt;7", "nha&amp;lt;7", "s&nha", "A&amp;B", "A&amp;amp;B"})
      EXPECT_EQ(conteudo.find(segredo), std::string::npos) << e.path() << "\n" << conteudo.substr(0, 400);
    if (conteudo.find("Senha&gt;********&lt;/") != std::string::npos ||
        conteudo.find("<Senha>********</Senha>") != std::string::npos)
      ++comMascara;
  }
  EXPECT_EQ(comMascara, 2) << "the message file and the envelope file";
}

// An RPS batch: the credentials close the issuer's group of each RPS on the wire; the saved RPS
// shows them masked.
TEST_F(ISSDigitalNaPrefeitura, TheBatchCarriesTheCredentialsAndTheSavedRpsMasksThem) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const CasoISSDigital c{"RecepcionarSincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta", false,
                         {}, {}};
  OperacaoDaCidade op;
  op.caminho = Caminho(c.chave);
  op.elemento = std::string("ws:") + c.operacao;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kISSDigitalNameSpaceServico;
  op.carregador = {"xml", Embalagem::Escapado, ""};
  op.elementoResposta = std::string("ns1:") + c.operacao + "Response";
  op.declaracaoResposta = std::string("xmlns:ns1=\"") + kISSDigitalNameSpaceServico + "\"";
  cidade.Oferecer(op, {[respostas](const std::string&) {
                    return respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, "11222333000181");
                  }});
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho(c.chave));
  ASSERT_EQ(mensagens.size(), 1u);
  std::string paraEsquema = mensagens[0];
  EXPECT_EQ(ConferirCredenciais(paraEsquema, true), "") << mensagens[0];
  const auto rps = ArquivosSalvos(pasta.path(), "-rps");
  ASSERT_FALSE(rps.empty());
  for (const std::string& r : rps) {
    EXPECT_EQ(r.find("s&amp;nha"), std::string::npos) << r;
    EXPECT_NE(r.find("<Senha>********</Senha><FraseSecreta>********</FraseSecreta>"), std::string::npos) << r;
  }
  // The note keeps the RPS as sent.
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlRps.find("<Senha>s&amp;nha&lt;7&gt;</Senha>"), std::string::npos);
}

}  // namespace issdigital
}  // namespace
}  // namespace orvo::nfse::teste
