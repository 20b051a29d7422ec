// WebFisco (and Facundo and FGMaiss) against a city on the loopback service (SOAP 1.1, the plain
// TLS port, each message bare in the Body): the send, the queries by RPS and by number and the
// cancellation as the city reads them, the actions of each system, the replies it gives, the checks
// that send nothing, and the password only on the wire.
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/facundo/nfse_provider_facundo.h"
#include "nfse/providers/fgmaiss/nfse_provider_fgmaiss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/webfisco/cidade_webfisco_test_support.h"
#include "nfse/providers/webfisco/nfse_webfisco_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace webfisco_provedor {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::filesystem::path kPastaGoldens = orvo::testing::SourceDir() / "nfse/providers/webfisco/testdata";
const std::string kSenha = "s&nha1";
const std::string kDeclaracaoXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
const std::string kDeclaracaoXsd = "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// One system on the WebFisco service: its provider, its section name and the base of its actions.
struct Sistema {
  TnfseProvedor provedor;
  const char* nome;
  const char* baseDasAcoes;
};
const Sistema kWebFisco{TnfseProvedor::proWebFisco, "WebFisco", kSoapActionURLWebFisco};

std::string Caminho(const std::string& chave) { return "/issqn/wservice/" + chave; }

// The reply item of the city.
std::string Item(const std::string& conteudo) { return "<item>" + conteudo + "</item>"; }

class WebFiscoNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taProducao, const Sistema& s = kWebFisco,
                const std::string& versao = "1.00") {
    TabelaMunicipal t;
    t.provedor = s.nome;
    t.versao = versao;
    t.codigoIBGE = "3505302";
    t.nome = "Barra Bonita";
    for (const char* chave : {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, ambiente);
    nfse.SetProvedor(s.provedor, versao == "1.01" ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100);
    auto& g = nfse.Configuracoes().Geral();
    g.Emitente.WSUser = "loja01";
    g.Emitente.WSSenha = kSenha;
    g.CNPJPrefeitura = "46185736000195";
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
  }
  TOrvoNFSeProviderWebFisco& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderWebFisco*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no WebFisco provider");
    return *p;
  }
  // The operation as the city reads it: SOAP 1.1, the message itself as the Body's content, the
  // answer item under "<op>Response/return".
  void Oferecer(const std::string& chave, const std::string& operacao, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::Nenhum;
    op.carregador = {"", Embalagem::SemRaiz, operacao};
    op.elementoResposta = operacao + "Response";
    op.elementoResultado = "return";
    op.versaoSoap = 11;
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
  void OferecerTexto(const std::string& chave, const std::string& operacao, const std::string& resposta) {
    Oferecer(chave, operacao, [resposta](const std::string&) { return resposta; });
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaWebFisco(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  }
  TInfCancelamento Cancelamento(const std::string& nfse = "901", int rps = 123,
                                const std::string& motivo = "Erro de digitacao") {
    TInfCancelamento inf;
    inf.NumeroNFSe = nfse;
    inf.NumeroRps = rps;
    inf.MotCancelamento = motivo;
    return inf;
  }
  // The last request the city received on the path, as the city recorded it.
  orvo::testing::PedidoGravado UltimoPedido(const std::string& chave) {
    const auto pedidos = cidade.Pedidos(Caminho(chave));
    EXPECT_FALSE(pedidos.empty()) << chave;
    return pedidos.empty() ? orvo::testing::PedidoGravado{} : pedidos.back();
  }
  // The message the city took out of the last request on the path.
  std::string UltimaMensagem(const std::string& chave) {
    const auto m = cidade.Mensagens(Caminho(chave));
    EXPECT_FALSE(m.empty()) << chave;
    return m.empty() ? "" : m.back();
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }
  // The NFS-e files saved in the notes' folder.
  std::vector<std::string> NotasSalvas() {
    const std::filesystem::path notas = pasta.path() / "notas";
    return std::filesystem::exists(notas) ? ArquivosSalvos(notas, "-nfse.xml") : std::vector<std::string>{};
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(WebFiscoNaPrefeitura, TheProvidersSettings) {
  for (const char* versao : {"1.00", "1.01"}) {
    Preparar(dfe::TOrvoTipoAmbiente::taProducao, kWebFisco, versao);
    const bool v101 = std::string(versao) == "1.01";
    const TConfigGeral& g = Provedor().ConfigGeral();
    SCOPED_TRACE(versao);
    EXPECT_EQ(g.Identificador, "");
    EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
    EXPECT_FALSE(g.UseCertificateHTTP);
    EXPECT_TRUE(g.DetalharServico);
    EXPECT_TRUE(g.Autenticacao.RequerLogin);
    EXPECT_TRUE(g.ServicosDisponibilizados.EnviarUnitario);
    EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarNfse);
    EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarRps);
    EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
    EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
    EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
    EXPECT_EQ(g.Particularidades.PermiteMaisDeUmServico, !v101);
    EXPECT_EQ(g.Particularidades.AtendeReformaTributaria, v101);
    EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
    EXPECT_EQ(Provedor().ConfigMsgDados().XmlRps.xmlns, "");
  }
}

// The send: the bare "EnvNfe" (the writer's document, the credentials in production), the prefixes
// declared on the envelope, the action of the environment, no certificate shown.
TEST_F(WebFiscoNaPrefeitura, TheSendAsTheCityReadsIt) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* acao;
  };
  const Caso casos[] = {
      {dfe::TOrvoTipoAmbiente::taProducao, "wsnfeenvia.php/EnvNfe"},
      {dfe::TOrvoTipoAmbiente::taHomologacao, "wsnfe_teste_homologacao.php/EnvNfe"},
  };
  for (const Caso& c : casos) {
    Preparar(c.ambiente);
    OferecerTexto("GerarNFSe", "EnvNfe", Item("<okk>OK</okk>"));
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    SCOPED_TRACE(c.acao);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    const auto pedido = UltimoPedido("GerarNFSe");
    EXPECT_EQ(pedido.soapAction, std::string(kSoapActionURLWebFisco) + c.acao);
    EXPECT_EQ(pedido.contentType.rfind("text/xml", 0), 0u) << pedido.contentType;
    EXPECT_EQ(pedido.sujeitoCertificado, "");
    EXPECT_NE(std::find(pedido.declaracoesEnvelope.begin(), pedido.declaracoesEnvelope.end(), kDeclaracaoXsi),
              pedido.declaracoesEnvelope.end());
    EXPECT_NE(std::find(pedido.declaracoesEnvelope.begin(), pedido.declaracoesEnvelope.end(), kDeclaracaoXsd),
              pedido.declaracoesEnvelope.end());
    ASSERT_FALSE(cidade.Servico.Requests().empty());
    const std::string corpo = cidade.Servico.Requests().back().body;
    EXPECT_NE(corpo.find("<soapenv:Body><EnvNfe>"), std::string::npos) << corpo.substr(0, 400);
    const std::string mensagem = UltimaMensagem("GerarNFSe");
    if (c.ambiente == dfe::TOrvoTipoAmbiente::taProducao) {
      EXPECT_EQ(mensagem, orvo::testing::ReadFileBytes(kPastaGoldens / "envnfe_100_producao.xml"));
    } else {
      EXPECT_EQ(mensagem.rfind("<EnvNfe><prf xsi:type=\"xsd:string\">00.000.000/0000-00</prf><usr", 0), 0u) << mensagem;
    }
    cidade.Servico.ClearRequests();
  }
}

// The send's replies: "OK" exactly is the only success.
TEST_F(WebFiscoNaPrefeitura, TheSendsReplies) {
  struct Caso {
    const char* nome;
    std::string item;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"OK", "<okk>OK</okk>", {}},
      {"ok in lower case", "<okk>ok</okk>", {{"", "ok"}}},
      {"the city's message", "<okk>Usuario ou senha invalidos</okk>", {{"", "Usuario ou senha invalidos"}}},
      {"no status at all", "<outro>1</outro>", {{"X201", "WebService retornou um XML vazio."}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    OferecerTexto("GerarNFSe", "EnvNfe", Item(c.item));
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{}) << c.nome;
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

// The RPS file, the request message and its envelope are saved with the password masked; the wire
// carries it; the saved RPS reads back as an RPS.
TEST_F(WebFiscoNaPrefeitura, ThePasswordOnlyOnTheWire) {
  Preparar();
  OferecerTexto("GerarNFSe", "EnvNfe", Item("<okk>OK</okk>"));
  Emitir();
  ASSERT_TRUE(nfse.WebService().Emite().Sucesso);
  EXPECT_NE(cidade.Servico.Requests().at(0).body.find("<pass xsi:type=\"xsd:string\">s&amp;nha1</pass>"),
            std::string::npos);
  const TNotaFiscal& nota = *nfse.NotasFiscais().Items(0);
  const std::string rps = orvo::testing::ReadFileBytes(nota.NomeArqRps);
  // (The saved RPS declares the namespaces of its types, which the envelope declares on the wire.)
  EXPECT_NE(rps.find("<EnvNfe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><usuario xsi:type=\"xsd:string\">loja01</usuario>"
                     "<pass xsi:type=\"xsd:string\">********</pass>"),
            std::string::npos)
      << rps.substr(0, 200);
  int copias = 0;
  for (const std::string& trecho : {std::string("-rps"), std::string("-env"), std::string("-soap")}) {
    for (const std::string& arquivo : Salvos(trecho)) {
      ++copias;
      EXPECT_EQ(arquivo.find("nha1"), std::string::npos) << trecho << ": " << arquivo.substr(0, 300);
    }
  }
  EXPECT_GE(copias, 3);
  // The note keeps the document it sent.
  EXPECT_NE(nota.XmlRps.find("s&amp;nha1"), std::string::npos);

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.Servico.ItemServico.Count(), 3);
}

// A key every later query of the note needs, missing, stops the send before the RPS goes: an RPS
// the city took could not be had back without it, and the city would refuse it sent again.
TEST_F(WebFiscoNaPrefeitura, ASendWithoutAKeyTheQueriesNeedSendsNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeX&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no city CNPJ", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().CNPJPrefeitura.clear(); },
       {{"X133", "Geral.CNPJPrefeitura não informado."}}},
      {"no user", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.WSUser.clear(); },
       {{"X119", "Emitente.WSUser não informado."}}},
      {"no password", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.WSSenha.clear(); },
       {{"X120", "Emitente.WSSenha não informada."}}},
  };
  for (const Caso& c : casos) {
    Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
    OferecerTexto("GerarNFSe", "EnvNfe", Item("<okk>OK</okk>"));
    c.ajustar(nfse);
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
    EXPECT_TRUE(cidade.NadaRecebido()) << c.nome;
  }
}

// The first missing value of a query is reported and nothing is sent.
TEST_F(WebFiscoNaPrefeitura, AnIncompleteQuerySendsNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeX&)> ajustar;
    bool porNumero;
    std::string numero;
    Mensagens erros;
  };
  const auto semCredenciais = [](TOrvoNFSeX& c) {
    c.Configuracoes().Geral().Emitente.CNPJ.clear();
    c.Configuracoes().Geral().Emitente.WSUser.clear();
    c.Configuracoes().Geral().Emitente.WSSenha.clear();
    c.Configuracoes().Geral().CNPJPrefeitura.clear();
  };
  const Caso casos[] = {
      {"no city CNPJ", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().CNPJPrefeitura.clear(); }, false, "123",
       {{"X133", "Geral.CNPJPrefeitura não informado."}}},
      {"no RPS number and no credentials", semCredenciais, false, "", {{"X102", "Número do RPS/DPS não informado."}}},
      {"no CNPJ", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.CNPJ.clear(); }, false, "123",
       {{"X130", "Emitente.CNPJ não informado."}}},
      {"no user", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.WSUser.clear(); }, true, "901",
       {{"X119", "Emitente.WSUser não informado."}}},
      {"no password", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.WSSenha.clear(); }, true, "901",
       {{"X120", "Emitente.WSSenha não informada."}}},
      {"no NFS-e number and no credentials", semCredenciais, true, "", {{"X108", "Número da NFSe não informado."}}},
  };
  for (const Caso& c : casos) {
    Preparar();
    c.ajustar(nfse);
    if (c.porNumero) {
      nfse.ConsultarNFSePorNumero(c.numero);
      EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), c.erros) << c.nome;
    } else {
      nfse.ConsultarNFSePorRps(c.numero, "A", "1");
      EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), c.erros) << c.nome;
    }
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

std::string NfseDaCidade(const std::string& okk, const std::string& status) {
  return Item("<okk>" + okk + "</okk><nfenumero>901</nfenumero><nfenumerorps>123</nfenumerorps>"
              "<nfedata>2026-12-14</nfedata><nfehora>10:31:00</nfehora><nfeautenticacao>AB12CD</nfeautenticacao>"
              "<nfelink>https://nota.test/ver?a=1&amp;amp;b=2</nfelink><nfestatus>" + status +
              "</nfestatus><nfevalor>1000.00</nfevalor><destinatariorsocial>Cliente</destinatariorsocial>");
}

// The query by NFS-e number: the message with the values as configured; the city's NFS-e read into
// the response, stored as the note's NFS-e and saved.
TEST_F(WebFiscoNaPrefeitura, TheQueryByNumber) {
  Preparar();
  OferecerTexto("ConsultarNFSe", "ConsultaNfe", NfseDaCidade("OK", "Sim"));
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorNumero("901");
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.DescSituacao, "NFSe Cancelada");
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.NumeroRps, "123");
  EXPECT_EQ(r.CodigoVerificacao, "AB12CD");
  EXPECT_EQ(r.Link, "https://nota.test/ver?a=1&b=2");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(10, 31, 0, 0));
  EXPECT_EQ(UltimoPedido("ConsultarNFSe").soapAction,
            std::string(kSoapActionURLWebFisco) + "wsnfeconsultaxml.php/ConsultaNfe");
  EXPECT_EQ(UltimaMensagem("ConsultarNFSe"),
            "<ConsultaNfe><usuario xsi:type=\"xsd:string\">loja01</usuario><pass xsi:type=\"xsd:string\">s&amp;nha1"
            "</pass><prf xsi:type=\"xsd:string\">46185736000195</prf><usr xsi:type=\"xsd:string\">11.222.333/0001-81"
            "</usr><ctr xsi:type=\"xsd:string\">901</ctr><tipo xsi:type=\"xsd:string\">1</tipo></ConsultaNfe>");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const TNFSe& guardada = nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(guardada.Numero, "901");
  EXPECT_EQ(guardada.SituacaoNfse, TStatusNFSe::snCancelado);
  const auto notas = NotasSalvas();
  ASSERT_EQ(notas.size(), 1u);
  EXPECT_NE(notas[0].find("<nfenumero>901</nfenumero>"), std::string::npos) << notas[0];
}

// A refused query is an error and stores nothing.
TEST_F(WebFiscoNaPrefeitura, ARefusedQueryStoresNothing) {
  Preparar();
  OferecerTexto("ConsultarNFSe", "ConsultaNfe", NfseDaCidade("Nota nao encontrada", "Nao"));
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorNumero("901");
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"", "Nota nao encontrada"}}));
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  EXPECT_TRUE(NotasSalvas().empty());
}

// The query by RPS: "tipo" 2; the NFS-e goes to the note of that RPS.
TEST_F(WebFiscoNaPrefeitura, TheQueryByRps) {
  Preparar();
  OferecerTexto("ConsultarNFSeRps", "ConsultaNfe", NfseDaCidade("OK", "Nao"));
  nfse.NotasFiscais().Clear();
  PreencherNotaWebFisco(nfse.NotasFiscais().New()->NFSe());
  nfse.ConsultarNFSePorRps("123", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.DescSituacao, "");
  EXPECT_EQ(UltimoPedido("ConsultarNFSeRps").soapAction,
            std::string(kSoapActionURLWebFisco) + "wsnfeconsultaxml.php/ConsultaNfe");
  const std::string m = UltimaMensagem("ConsultarNFSeRps");
  EXPECT_NE(m.find("<ctr xsi:type=\"xsd:string\">123</ctr><tipo xsi:type=\"xsd:string\">2</tipo></ConsultaNfe>"),
            std::string::npos)
      << m;
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "901");
}

// The cancellation: the number sent and its kind, the reason escaped once, the replies.
TEST_F(WebFiscoNaPrefeitura, TheCancellation) {
  struct Caso {
    const char* nome;
    TInfCancelamento inf;
    std::string okk;
    std::string ctr, tipo;
    bool sucesso;
    std::string sucessoCanc, link, msgCanc;
    Mensagens erros;
  };
  const TInfCancelamento ambos = Cancelamento("901", 123, "Erro & <valor>");
  const TInfCancelamento soNfse = Cancelamento("901", 0);
  const Caso casos[] = {
      {"both numbers: the RPS wins", ambos, "www.exemplo/nota?id=9", "123", "2", true, "SIM",
       "www.exemplo/nota?id=9", "www.exemplo/nota?id=9", {}},
      {"only the NFS-e number", soNfse, "https://exemplo.test/n?a=1&amp;amp;b=2", "901", "1", true, "SIM",
       "https://exemplo.test/n?a=1&b=2", "https://exemplo.test/n?a=1&amp;b=2", {}},
      {"the city refuses", soNfse, "Nota já cancelada", "901", "1", false, "NÃO", "", "Nota já cancelada",
       {{"", "Nota já cancelada"}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    OferecerTexto("CancelarNFSe", "CancelaNfe", Item("<okk>" + c.okk + "</okk>"));
    TInfCancelamento inf = c.inf;
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.RetCancelamento().Sucesso, c.sucessoCanc);
    EXPECT_EQ(r.RetCancelamento().Link, c.link);
    EXPECT_EQ(r.RetCancelamento().MsgCanc, c.msgCanc);
    EXPECT_EQ(UltimoPedido("CancelarNFSe").soapAction,
              std::string(kSoapActionURLWebFisco) + "wsnfecancela.php/CancelaNfe");
    const std::string m = UltimaMensagem("CancelarNFSe");
    EXPECT_NE(m.find("<ctr xsi:type=\"xsd:string\">" + c.ctr + "</ctr><tipo xsi:type=\"xsd:string\">" + c.tipo +
                     "</tipo><obs xsi:type=\"xsd:string\">"),
              std::string::npos)
        << m;
  }
  // The reason holding "&" and "<" reaches the city escaped once.
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_FALSE(mensagens.empty());
  EXPECT_NE(mensagens.front().find("<obs xsi:type=\"xsd:string\">Erro &amp; &lt;valor&gt;</obs></CancelaNfe>"),
            std::string::npos)
      << mensagens.front();
}

// The first missing value of the cancellation is reported and nothing is sent.
TEST_F(WebFiscoNaPrefeitura, AnIncompleteCancellationSendsNothing) {
  struct Caso {
    std::function<void(TInfCancelamento&, TOrvoNFSeX&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i, TOrvoNFSeX& c) {
         i.NumeroNFSe.clear();
         i.NumeroRps = 0;
         i.MotCancelamento.clear();
         c.Configuracoes().Geral().Emitente.WSUser.clear();
       },
       {{"X134", "Número da NFSe ou RPS não informado."}}},
      {[](TInfCancelamento& i, TOrvoNFSeX& c) {
         i.MotCancelamento.clear();
         c.Configuracoes().Geral().CNPJPrefeitura.clear();
       },
       {{"X110", "Motivo do Cancelamento não informado."}}},
      {[](TInfCancelamento&, TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.CNPJ.clear(); },
       {{"X130", "Emitente.CNPJ não informado."}}},
      {[](TInfCancelamento&, TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.WSSenha.clear(); },
       {{"X120", "Emitente.WSSenha não informada."}}},
      {[](TInfCancelamento&, TOrvoNFSeX& c) { c.Configuracoes().Geral().CNPJPrefeitura.clear(); },
       {{"X133", "Geral.CNPJPrefeitura não informado."}}},
  };
  for (const Caso& c : casos) {
    Preparar();
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf, nfse);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// Facundo and FGMaiss send the same messages byte for byte, with the actions on their own bases.
TEST_F(WebFiscoNaPrefeitura, FacundoAndFGMaissSendTheSameMessagesOnTheirOwnBases) {
  const Sistema sistemas[] = {kWebFisco,
                              {TnfseProvedor::proFacundo, "Facundo", kSoapActionURLFacundo},
                              {TnfseProvedor::proFGMaiss, "FGMaiss", kSoapActionURLFGMaiss}};
  std::vector<std::string> envios, consultas, cancelamentos;
  for (const Sistema& s : sistemas) {
    for (const char* versao : {"1.00", "1.01"}) {
      Preparar(dfe::TOrvoTipoAmbiente::taProducao, s, versao);
      SCOPED_TRACE(std::string(s.nome) + " " + versao);
      ASSERT_NE(dynamic_cast<TOrvoNFSeProviderWebFisco*>(nfse.Provider().get()), nullptr);
      OferecerTexto("GerarNFSe", "EnvNfe", Item("<okk>OK</okk>"));
      OferecerTexto("ConsultarNFSe", "ConsultaNfe", NfseDaCidade("OK", "Nao"));
      OferecerTexto("CancelarNFSe", "CancelaNfe", Item("<okk>www.exemplo/nota?id=9</okk>"));
      Emitir();
      EXPECT_TRUE(nfse.WebService().Emite().Sucesso);
      nfse.ConsultarNFSePorNumero("901");
      EXPECT_TRUE(nfse.WebService().ConsultaNFSe().Sucesso);
      TInfCancelamento inf = Cancelamento();
      nfse.CancelarNFSe(inf);
      EXPECT_TRUE(nfse.WebService().CancelaNFSe().Sucesso);
      EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
      const std::string base = s.baseDasAcoes;
      EXPECT_EQ(UltimoPedido("GerarNFSe").soapAction, base + "wsnfeenvia.php/EnvNfe");
      EXPECT_EQ(UltimoPedido("ConsultarNFSe").soapAction, base + "wsnfeconsultaxml.php/ConsultaNfe");
      EXPECT_EQ(UltimoPedido("CancelarNFSe").soapAction, base + "wsnfecancela.php/CancelaNfe");
      EXPECT_EQ(base.rfind("https://", 0), 0u);
      EXPECT_TRUE(base.ends_with("/issqn/wservice/"));
      if (s.provedor == TnfseProvedor::proFGMaiss) {
        EXPECT_NE(base.find(":443/issqn/wservice/"), std::string::npos);
      }
      envios.push_back(UltimaMensagem("GerarNFSe"));
      consultas.push_back(UltimaMensagem("ConsultarNFSe"));
      cancelamentos.push_back(UltimaMensagem("CancelarNFSe"));
      cidade.Servico.ClearRequests();
    }
  }
  ASSERT_EQ(envios.size(), 6u);
  for (size_t i = 2; i < envios.size(); ++i) {
    EXPECT_EQ(envios[i], envios[i % 2]) << i;
    EXPECT_EQ(consultas[i], consultas[0]) << i;
    EXPECT_EQ(cancelamentos[i], cancelamentos[0]) << i;
  }
  EXPECT_NE(envios[0], envios[1]);  // 1.00 and 1.01 are different documents
}

// ---- The strict city -------------------------------------------------------------------------------

// A note of both versions issued once by the strict city in homologation, queried by RPS and by
// number, cancelled once; what the city refuses reaches the response as its failure.
TEST(WebFiscoNaCidadeEstrita, IssuedQueriedAndCancelledOnce) {
  for (const char* versao : {"1.00", "1.01"}) {
    SCOPED_TRACE(versao);
    orvo::testing::TempDir pasta;
    CidadeWebFiscoDeTeste cidade(versao);
    TOrvoNFSeX nfse;
    PrepararComponenteDaCidade(nfse, pasta.path(), cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& g = nfse.Configuracoes().Geral();
    g.Emitente.WSUser = CidadeWebFiscoDeTeste::kUsuario;
    g.Emitente.WSSenha = CidadeWebFiscoDeTeste::kSenha;
    g.CNPJPrefeitura = CidadeWebFiscoDeTeste::kCnpjPrefeitura;

    const auto emitir = [&] {
      nfse.NotasFiscais().Clear();
      PreencherNotaWebFisco(nfse.NotasFiscais().New()->NFSe(), "425");
      nfse.Emitir("1", TmodoEnvio::meUnitario, false);
      return ErrosDaResposta(nfse.WebService().Emite());
    };
    EXPECT_EQ(emitir(), Mensagens{});
    EXPECT_EQ(emitir(), (Mensagens{{"", "RPS 425 ja enviado"}}));

    nfse.ConsultarNFSePorRps("425", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& porRps = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(ErrosDaResposta(porRps), Mensagens{});
    EXPECT_EQ(porRps.NumeroNota, "1001");
    EXPECT_EQ(porRps.Link, "https://barrabonita.webfisco.test/nota.php?n=1001&c=WF1001");

    TInfCancelamento inf;
    inf.NumeroNFSe = "1001";
    inf.MotCancelamento = "Servico nao prestado";
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
    EXPECT_EQ(nfse.WebService().CancelaNFSe().RetCancelamento().Link,
              "www.barrabonita.webfisco.test/cancelada.php?n=1001");
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"", "Nota ja cancelada"}}));
    EXPECT_EQ(nfse.WebService().CancelaNFSe().RetCancelamento().Sucesso, "NÃO");

    nfse.ConsultarNFSePorNumero("1001");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
    EXPECT_EQ(nfse.WebService().ConsultaNFSe().DescSituacao, "NFSe Cancelada");

    // A wrong login is refused by the city and reported as the failure it is.
    g.Emitente.WSSenha = "outra";
    nfse.ConsultarNFSePorNumero("1001");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), (Mensagens{{"", "Usuario ou senha invalidos"}}));
    EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  }
}

}  // namespace webfisco_provedor
}  // namespace
}  // namespace orvo::nfse::teste
