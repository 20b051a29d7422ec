// The Ginfes provider against a Ginfes city on the loopback service, the component reading the
// municipality table that names it: the envelopes of its six operations, the queries and the
// cancellation (each message checked against its v03 schema and its signature verified where the
// city takes it), the replies a broken service gives, the missing addresses, and the provider's
// place in the provider table.
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ginfes {

using orvo::testing::LocalDoNameSpace;

using namespace ginfes_cidade;

const std::string kHostHom = kHostHomologacao;
const std::string kHostPro = kHostProducao;
const std::string kCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + kBase +
                               "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
const std::string kCnpj = "11222333000181";

class GinfesNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of São Paulo served by Ginfes, in homologation, on the table naming the
  // city (every operation on its own path; without `comEnderecos`, none at all).
  void Preparar(bool comEnderecos = true, dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    TabelaMunicipal t;
    t.provedor = "Ginfes";
    if (comEnderecos)
      for (const OperacaoGinfes& o : kOperacoes) {
        t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
        t.producao[o.chave] = cidade.Url(Caminho(o.chave));
      }
    PrepararComponenteGinfes(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t), 3550308,
                             AAmbiente);
  }
  std::string Host() {
    return nfse.Configuracoes().WebServices().AmbienteCodigo() == 2 ? kHostHom : kHostPro;
  }
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta) {
    cidade.Oferecer(DaCidade(chave, Host()), {std::move(resposta)});
  }
  static std::vector<std::pair<std::string, std::string>> Erros(const TNFSeWebserviceResponse& r) {
    std::vector<std::pair<std::string, std::string>> e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The envelopes ------------------------------------------------------------------------------------

// Each operation's envelope from a fixed header and message: the empty SOAP header, "ns1" on the
// operation element (on the envelope for the cancellation alone), "arg0"/"arg1" fully escaped,
// and the host of the environment in the declaration.
TEST_F(GinfesNaPrefeitura, EachOperationsEnvelopeAsTheCityReadsIt) {
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    Preparar(true, ambiente);
    const std::string host = Host();
    for (const OperacaoGinfes& o : kOperacoes) {
      SCOPED_TRACE(o.chave);
      cidade.Servico.ClearRequests();
      cidade.ResponderCru(Caminho(o.chave), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
      const TMetodo metodos[] = {TMetodo::tmRecepcionar, TMetodo::tmConsultarSituacao, TMetodo::tmConsultarLote,
                                 TMetodo::tmConsultarNFSePorRps, TMetodo::tmConsultarNFSe, TMetodo::tmCancelarNFSe};
      const TMetodo metodo = metodos[&o - kOperacoes];
      auto cliente = TOrvoNFSeXWebserviceGinfes(nfse, metodo, cidade.Url(Caminho(o.chave)), "POST", "text/xml");
      const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
      const std::string cabecalho = "<c/>";
      std::string resposta;
      switch (metodo) {
        case TMetodo::tmRecepcionar: resposta = cliente.Recepcionar(cabecalho, mensagem); break;
        case TMetodo::tmConsultarSituacao: resposta = cliente.ConsultarSituacao(cabecalho, mensagem); break;
        case TMetodo::tmConsultarLote: resposta = cliente.ConsultarLote(cabecalho, mensagem); break;
        case TMetodo::tmConsultarNFSePorRps: resposta = cliente.ConsultarNFSePorRps(cabecalho, mensagem); break;
        case TMetodo::tmConsultarNFSe: resposta = cliente.ConsultarNFSe(cabecalho, mensagem); break;
        default: resposta = cliente.Cancelar(cabecalho, mensagem); break;
      }
      EXPECT_EQ(resposta, "<a>ok</a>");  // a root "a" is the answer whole
      const bool cancelar = metodo == TMetodo::tmCancelarNFSe;
      const std::string ns = " xmlns:ns1=\"" + host + "\"";
      const std::string esperado =
          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"" + (cancelar ? ns : "") +
          "><soapenv:Header/><soapenv:Body><ns1:" + o.elemento + (cancelar ? "" : ns) +
          "><arg0>&lt;c/&gt;</arg0><arg1>&lt;m q=&quot;x&quot;&gt;A &amp;amp; B&lt;/m&gt;</arg1></ns1:" + o.elemento +
          "></soapenv:Body></soapenv:Envelope>";
      const auto pedidos = cidade.Servico.Requests();
      ASSERT_EQ(pedidos.size(), 1u);
      EXPECT_EQ(pedidos[0].body, esperado);
      const auto g = orvo::testing::LerPedido(pedidos[0]);
      EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
      EXPECT_EQ(g.contentType, "text/xml");
      EXPECT_FALSE(g.sujeitoCertificado.empty());
      std::string motivo;
      EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"arg1", Embalagem::Escapado, ""}, motivo), mensagem);
      EXPECT_EQ(motivo, "");
    }
  }
}

// ---- Queries through the component ---------------------------------------------------------------------

TEST_F(GinfesNaPrefeitura, TheBatchSituationIsDescribed) {
  Preparar();
  Oferecer("ConsultarSituacao", [](const std::string& m) {
    EXPECT_NE(m.find("<ns3:Protocolo>998877</ns3:Protocolo>"), std::string::npos);
    return SituacaoAbrasf1(NsResposta("ConsultarSituacao"), kTipos, "7", "4");
  });
  nfse.ConsultarSituacao("998877", "7");
  const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.DescSituacao, "Lote Processado com Sucesso");
  ASSERT_EQ(cidade.Mensagens(Caminho("ConsultarSituacao")).size(), 1u);
  // The message is the one the component keeps as sent.
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarSituacao"))[0], r.ArquivoEnvio);
}

TEST_F(GinfesNaPrefeitura, TheBatchsNotesAreStoredAndSaved) {
  Preparar();
  Oferecer("ConsultarLote", [](const std::string&) {
    return ListaNfseAbrasf1("ConsultarLoteRpsResposta", NsResposta("ConsultarLote"), kTipos, {"11", "12"}, 501, kCnpj);
  });
  nfse.ConsultarLoteRps("998877", "7");
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), (std::vector<std::pair<std::string, std::string>>{}));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
    EXPECT_EQ(nota.NFSe().Numero, std::to_string(501 + i));
    EXPECT_NE(nota.XmlNfse().find("Suporte A &amp; B"), std::string::npos);
    EXPECT_TRUE(fs::exists(nota.NomeArq)) << nota.NomeArq;
  }
}

// The answer to the query by RPS comes as "ConsultarNfseResposta" inside the by-RPS response and is
// found under its own tag; the same answer of the NFS-e query is read as it is.
TEST_F(GinfesNaPrefeitura, TheQueriesByRpsAndByNumberFindTheirAnswers) {
  Preparar();
  Oferecer("ConsultarNFSeRps", [](const std::string& m) {
    const auto rps = TextosDe(m, "Numero");
    EXPECT_EQ(rps, std::vector<std::string>{"15"});
    return RespostaAbrasf1("ConsultarNfseResposta", NsResposta("ConsultarNFSeRps"), kTipos,
                           CompNfseAbrasf1("ns4:", "601", rps.empty() ? "" : rps[0], kCnpj));
  });
  Oferecer("ConsultarNFSe", [](const std::string& m) {
    EXPECT_EQ(TextosDe(m, "NumeroNfse"), std::vector<std::string>{"701"});
    return ListaNfseAbrasf1("ConsultarNfseResposta", NsResposta("ConsultarNFSe"), kTipos, {"16"}, 701, kCnpj);
  });

  nfse.ConsultarNFSePorRps("15", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& porRps = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(Erros(porRps), (std::vector<std::pair<std::string, std::string>>{}));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "601");

  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorNumero("701");
  const TNFSeConsultaNFSeResponse& porNumero = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(Erros(porNumero), (std::vector<std::pair<std::string, std::string>>{}));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- Cancellation ------------------------------------------------------------------------------------

TEST_F(GinfesNaPrefeitura, TheCancellationIsSignedSentAndItsConfirmationSaved) {
  Preparar();
  Oferecer("CancelarNFSe", [](const std::string& m) {
    const size_t a = m.find("<Pedido"), b = m.find("</Pedido>");
    return CancelamentoAbrasf1(NsResposta("CancelarNFSe"), kTipos, m.substr(a, b + 9 - a), "2026-12-15T09:00:00");
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "2";
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), (std::vector<std::pair<std::string, std::string>>{}));
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string semAssinatura = std::regex_replace(mensagens[0], std::regex("<Signature[\\s\\S]*</Signature>"), "");
  EXPECT_EQ(semAssinatura,
            "<CancelarNfseEnvio xmlns=\"" + kBase +
                "/servico_cancelar_nfse_envio_v03.xsd\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Pedido xmlns=\"\"><InfPedidoCancelamento "
                "xmlns=\"" + kTipos + "\"><IdentificacaoNfse><Numero>601</Numero><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
                "</IdentificacaoNfse><CodigoCancelamento>0002</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                "</CancelarNfseEnvio>");
  EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
  bool salvo = false;
  for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
    salvo = salvo || e.path().filename().string().find("procCancNFSe") != std::string::npos;
  EXPECT_TRUE(salvo);
}

// Without a number nothing is sent and the provider's prefixes stay, so the next query is prefixed.
TEST_F(GinfesNaPrefeitura, ACancellationWithoutNumberSendsNothingAndChangesNothing) {
  Preparar();
  Oferecer("ConsultarSituacao",
           [](const std::string&) { return SituacaoAbrasf1(NsResposta("ConsultarSituacao"), kTipos, "7", "2"); });
  TInfCancelamento inf;
  inf.CodCancelamento = "2";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()),
            (std::vector<std::pair<std::string, std::string>>{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.Pedidos(Caminho("CancelarNFSe")).empty());
  nfse.ConsultarSituacao("998877", "7");
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarSituacao"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<ns3:ConsultarSituacaoLoteRpsEnvio", 0), 0u) << mensagens[0];
}

// The cancellation code as Ginfes takes it, and the registration only when there is one.
TEST(GinfesCancelamento, TheCodeHasAtLeastFourDigits) {
  const std::pair<const char*, const char*> casos[] = {{"7", "0007"}, {"12345", "12345"}, {"x", "0001"},
                                                       {"", "0001"}, {"0012", "0012"}};
  for (const auto& [codigo, escrito] : casos) EXPECT_EQ(CodigoCancelamentoGinfes(codigo), escrito) << codigo;
}

// ---- Replies that are no answer -----------------------------------------------------------------------

TEST_F(GinfesNaPrefeitura, RepliesThatAreNoAnswer) {
  Preparar();
  struct Caso {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    std::string fimDoErro;  // what the message ends with, after the transport's own lines
    const char* codigo = "X999";
    // A failure of the exchange, or a reply that came and does not read.
    const char* inicio = "Erro de Conexão: ";
    const char* contem = "";  // what the message must name besides
  };
  const char* ilegivel = "Resposta do serviço ilegível: ";
  const Caso casos[] = {
      // An empty body is told as such, with the status and content type that came.
      {"empty body", orvo::testing::RespostaCrua("text/xml", ""),
       "WebService retornou um XML vazio. (HTTP 200, Content-Type: text/xml)", "X201"},
      // A SOAP fault, at status 500, is the city's refusal: its own code and text, with or
      // without a declaration.
      {"SOAP 1.1 fault", orvo::testing::FalhaSoap(11, "soap:Server", "Lote inexistente", true), "Lote inexistente",
       "soap:Server"},
      {"SOAP 1.1 fault without declaration", orvo::testing::FalhaSoap(11, "soap:Server", "Lote inexistente", false),
       "Lote inexistente", "soap:Server"},
      {"SOAP 1.2 fault", orvo::testing::FalhaSoap(12, "env:Receiver", "Lote inexistente", true),
       "Lote inexistente - ", "env:Receiver"},
      // A web page is told as such; the reason of the others is the reader's or the XML parser's
      // own words.
      {"HTML page", orvo::testing::RespostaCrua("text/html", "<html><body><h1>Manutencao</h1><br></body></html>"),
       "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor (HTTP 200, Content-Type: text/html): "
       "\"Manutencao\"", "X999", ilegivel},
      {"JSON", orvo::testing::RespostaCrua("application/json", "{\"erro\":\"indisponivel\"}"), "", "X999", ilegivel},
      // A document of another kind is a reply that came: told as unreadable, with what it is.
      {"PDF", orvo::testing::RespostaCrua("application/pdf", std::string("%PDF-1.4\n\x80\x81<<>>\n%%EOF", 22)), "",
       "X999", ilegivel, "(HTTP 200, Content-Type: application/pdf): \"%PDF-1.4"},
      {"past the time-out", [] {
         auto r = orvo::testing::RespostaCrua("text/xml", "<a/>");
         r.delay_ms = 6000;  // the component waits 3 s in this case alone
         return r;
       }(), "tempo de espera esgotado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.Configuracoes().WebServices().SetTimeOut(c.resposta.delay_ms > 0 ? 3000 : 60000);
    cidade.ResponderCru(Caminho("ConsultarSituacao"), c.resposta);
    nfse.ConsultarSituacao("998877", "7");
    const auto erros = Erros(nfse.WebService().ConsultaSituacao());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, c.codigo);
    if (std::string(c.codigo) == "X999") {
      EXPECT_EQ(erros[0].second.rfind(c.inicio, 0), 0u) << erros[0].second;
    }
    EXPECT_TRUE(erros[0].second.ends_with(c.fimDoErro)) << "[" << erros[0].second << "]";
    EXPECT_EQ(erros[0].second.find("Erro de Conex") != std::string::npos, std::string(c.inicio) == "Erro de Conexão: " &&
                                                                            std::string(c.codigo) == "X999")
        << erros[0].second;
    EXPECT_NE(erros[0].second.find(c.contem), std::string::npos) << erros[0].second;
  }
}

// The client's answer from a reply: the rename only in the by-RPS response and only in its tags (a
// text naming the answer keeps its words), a root "a" whole, text kept.
TEST_F(GinfesNaPrefeitura, TheAnswerLocatedInTheCleanedReply) {
  Preparar();
  const std::string texto = "<ns3:Discriminacao>ver ns3:ConsultarNfseResposta</ns3:Discriminacao>";
  const std::string resposta =
      "<ns3:ConsultarNfseResposta xmlns:ns3=\"x\"><ns3:ListaNfse>" + texto + "</ns3:ListaNfse></ns3:ConsultarNfseResposta>";
  struct Caso {
    const char* nome;
    TMetodo metodo;
    std::string corpo;
    std::string esperado;
  };
  const std::string porRps = orvo::testing::RespostaSoap(11, "ns1:ConsultarNfsePorRpsV3Response",
                                                         "xmlns:ns1=\"" + kHostHom + "\"", "return", resposta,
                                                         Carga::Escapada);
  const std::string porNumero = orvo::testing::RespostaSoap(11, "ns1:ConsultarNfseV3Response",
                                                            "xmlns:ns1=\"" + kHostHom + "\"", "return", resposta,
                                                            Carga::Escapada);
  const Caso casos[] = {
      {"by RPS", TMetodo::tmConsultarNFSePorRps, porRps,
       "<ConsultarNfseRpsResposta xmlns:ns3=\"x\"><ListaNfse><Discriminacao>ver ns3:ConsultarNfseResposta"
       "</Discriminacao></ListaNfse></ConsultarNfseRpsResposta>"},
      {"by number", TMetodo::tmConsultarNFSe, porNumero,
       "<ConsultarNfseResposta xmlns:ns3=\"x\"><ListaNfse><Discriminacao>ver ns3:ConsultarNfseResposta"
       "</Discriminacao></ListaNfse></ConsultarNfseResposta>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.ResponderCru("/resposta", orvo::testing::RespostaCrua("text/xml", c.corpo));
    TOrvoNFSeXWebserviceGinfes cliente(nfse, c.metodo, cidade.Url("/resposta"), "POST", "text/xml");
    const std::string r = c.metodo == TMetodo::tmConsultarNFSe ? cliente.ConsultarNFSe(kCabecalho, "<m/>")
                                                               : cliente.ConsultarNFSePorRps(kCabecalho, "<m/>");
    EXPECT_EQ(r, c.esperado);
  }
  // Plain text is no answer: refused, naming what came.
  cidade.ResponderCru("/resposta", orvo::testing::RespostaCrua("text/xml", "Servico indisponivel"));
  TOrvoNFSeXWebserviceGinfes cliente(nfse, TMetodo::tmConsultarNFSe, cidade.Url("/resposta"), "POST", "text/xml");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente.ConsultarNFSe(kCabecalho, "<m/>"); }),
            "Resposta do serviço ilegível: a resposta não é XML (HTTP 200, Content-Type: text/xml): \"Servico indisponivel\"");
}

// ---- Missing addresses ------------------------------------------------------------------------------------

TEST_F(GinfesNaPrefeitura, AnOperationWithoutAddressIsRefusedBeforeAnythingIsSent) {
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    Preparar(false, ambiente);
    const std::string texto = ambiente == dfe::TOrvoTipoAmbiente::taProducao ? kSemURLProducao : kSemURLHomologacao;
    auto* provedor = dynamic_cast<TOrvoNFSeProviderGinfes*>(nfse.Provider().get());
    ASSERT_TRUE(provedor);
    for (const TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmConsultarSituacao, TMetodo::tmConsultarLote,
                            TMetodo::tmConsultarNFSePorRps, TMetodo::tmConsultarNFSe, TMetodo::tmCancelarNFSe})
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { provedor->InstanciarWebservice(m); }), texto);
    nfse.ConsultarSituacao("998877", "7");
    EXPECT_EQ(Erros(nfse.WebService().ConsultaSituacao()),
              (std::vector<std::pair<std::string, std::string>>{{"X999", "Erro de Conexão: " + texto}}));
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- The provider table ------------------------------------------------------------------------------------

TEST(GinfesNoGerenciador, EveryVersionGivesTheGinfesProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    nfse.SetProvedor(TnfseProvedor::proGinfes, static_cast<TVersaoNFSe>(v));
    // The family's provider serving Ginfes's own row.
    auto provedor = std::dynamic_pointer_cast<TOrvoNFSeProviderGinfes>(nfse.Provider());
    ASSERT_TRUE(provedor) << v;
    EXPECT_EQ(&provedor->Linha(), &kLinhaGinfes) << v;
  }
}

}  // namespace ginfes
}  // namespace
}  // namespace orvo::nfse::teste
