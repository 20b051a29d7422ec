// The ISSFortaleza provider against a Fortaleza city on the loopback service, the component reading
// the municipality table that names it: the envelope of its operations (the same "ns1" in both
// environments, header and message escaped), the signed batch and queries (the queries checked
// against the v03 schemas whose shapes they share), the unit send refused, the cancellation (its
// signature over the whole document verified) and what its reply confirms, the reply clean-up.
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h"
#include "nfse/providers/issfortaleza/nfse_w_issfortaleza_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace fortaleza {

using orvo::testing::LocalDoNameSpace;

using Erros = std::vector<std::pair<std::string, std::string>>;

class FortalezaNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of Fortaleza, on the table naming the city (every operation on its own
  // path), in the environment, with the municipal registration given.
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::string& AInscMun = "12345") {
    TabelaMunicipal t;
    t.provedor = "ISSFortaleza";
    t.codigoIBGE = "2304400";
    t.nome = "Fortaleza";
    t.uf = "CE";
    for (const fortaleza_cidade::OperacaoFortaleza& o : fortaleza_cidade::kOperacoes) {
      t.homologacao[o.chave] = cidade.Url(fortaleza_cidade::Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(fortaleza_cidade::Caminho(o.chave));
    }
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t), 2304400,
                                AInscMun, AAmbiente, orvo::testing::TestPkiDir() / "ca.pem",
                                orvo::testing::TestPkiDir() / "company.pfx");
  }
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta) {
    cidade.Oferecer(fortaleza_cidade::DaCidade(chave), {std::move(resposta)});
  }
  static Erros ErrosDe(const TNFSeWebserviceResponse& r) {
    Erros e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  static std::string SemAssinatura(const std::string& m) {
    return std::regex_replace(m, std::regex("<Signature[\\s\\S]*</Signature>"), "");
  }
  TNFSeCancelaNFSeResponse& Cancelar(const std::string& ANumero) {
    TInfCancelamento inf;
    inf.NumeroNFSe = ANumero;
    nfse.CancelarNFSe(inf);
    return nfse.WebService().CancelaNFSe();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The envelope -----------------------------------------------------------------------------------------

// Each operation's envelope from a fixed header and message: the element declaring "ns1" (the same
// namespace in both environments), "Cabecalho" and the message child fully escaped, no header for
// the cancellation, an empty SOAP action.
TEST_F(FortalezaNaPrefeitura, EachOperationsEnvelopeIsTheSameInBothEnvironments) {
  const TMetodo metodos[] = {TMetodo::tmRecepcionar, TMetodo::tmConsultarSituacao, TMetodo::tmConsultarLote,
                             TMetodo::tmConsultarNFSePorRps, TMetodo::tmConsultarNFSe, TMetodo::tmCancelarNFSe};
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    Preparar(ambiente);
    for (const fortaleza_cidade::OperacaoFortaleza& o : fortaleza_cidade::kOperacoes) {
      SCOPED_TRACE(o.chave);
      const TMetodo metodo = metodos[&o - fortaleza_cidade::kOperacoes];
      cidade.Servico.ClearRequests();
      cidade.ResponderCru(fortaleza_cidade::Caminho(o.chave), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
      TOrvoNFSeXWebserviceISSFortaleza cliente(nfse, metodo, cidade.Url(fortaleza_cidade::Caminho(o.chave)), "POST",
                                               "text/xml");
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
      EXPECT_EQ(resposta, "<a>ok</a>");
      const bool cancelar = metodo == TMetodo::tmCancelarNFSe;
      const std::string elemento = std::string("ns1:") + o.elemento;
      const std::string esperado =
          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
          "<soapenv:Body><" + elemento + " xmlns:ns1=\"" + fortaleza_cidade::kServico + "\">" +
          (cancelar ? "" : "<Cabecalho>&lt;c/&gt;</Cabecalho>") + "<" + o.dados +
          ">&lt;m q=&quot;x&quot;&gt;A &amp;amp; B&lt;/m&gt;</" + o.dados + "></" + elemento +
          "></soapenv:Body></soapenv:Envelope>";
      const auto pedidos = cidade.Servico.Requests();
      ASSERT_EQ(pedidos.size(), 1u);
      EXPECT_EQ(pedidos[0].body, esperado);
      const auto g = orvo::testing::LerPedido(pedidos[0]);
      EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
      EXPECT_EQ(g.contentType, "text/xml");
      EXPECT_FALSE(g.sujeitoCertificado.empty());
    }
  }
}

// ---- The batch and the queries through the component ---------------------------------------------------------

// The batch of a note with every Fortaleza group goes signed in "EnviarLoteRpsEnvio" with the
// v03 header; the protocol comes back.
TEST_F(FortalezaNaPrefeitura, TheSignedBatchGoesWithTheHeaderAndItsProtocolComesBack) {
  Preparar();
  Oferecer("Recepcionar", [](const std::string&) {
    return RespostaAbrasf1("EnviarLoteRpsResposta", fortaleza_cidade::NsResposta("Recepcionar"), fortaleza_cidade::kTipos,
                           "<ns3:NumeroLote>5</ns3:NumeroLote><ns3:DataRecebimento>2026-12-14T10:31:00"
                           "</ns3:DataRecebimento><ns3:Protocolo>998877</ns3:Protocolo>");
  });
  Oferecer("ConsultarSituacao", [](const std::string&) {
    return SituacaoAbrasf1(fortaleza_cidade::NsResposta("ConsultarSituacao"), fortaleza_cidade::kTipos, "5", "2");
  });
  PreencherNotaFortaleza(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDe(r), Erros{});
  EXPECT_EQ(r.Protocolo, "998877");
  const auto pedidos = cidade.Pedidos(fortaleza_cidade::Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  std::string motivo;
  const auto cabecalho = orvo::testing::DesempacotarCabecalho(cidade.Servico.Requests()[0], "Cabecalho",
                                                             Embalagem::Escapado, motivo);
  EXPECT_EQ(cabecalho, fortaleza_cidade::kCabecalho);
  const auto mensagens = cidade.Mensagens(fortaleza_cidade::Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"" + fortaleza_cidade::kBase +
                                   "/servico_enviar_lote_rps_envio_v03.xsd\"", 0),
            0u)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<ns4:IbsCbs>"), std::string::npos);
}

// The queries go signed and as the v03 schemas the city shares with Ginfes take them.
TEST_F(FortalezaNaPrefeitura, TheQueriesAreSignedAndValid) {
  Preparar();
  Oferecer("ConsultarSituacao", [](const std::string& m) {
    EXPECT_EQ(TextosDe(m, "Protocolo"), std::vector<std::string>{"998877"});
    return SituacaoAbrasf1(fortaleza_cidade::NsResposta("ConsultarSituacao"), fortaleza_cidade::kTipos, "5", "4");
  });
  Oferecer("ConsultarLote", [](const std::string&) {
    return ListaNfseAbrasf1("ConsultarLoteRpsResposta", fortaleza_cidade::NsResposta("ConsultarLote"), fortaleza_cidade::kTipos,
                            {"7"}, 501, "11222333000181");
  });
  Oferecer("ConsultarNFSeRps", [](const std::string&) {
    return RespostaAbrasf1("ConsultarNfseRpsResposta", fortaleza_cidade::NsResposta("ConsultarNFSeRps"), fortaleza_cidade::kTipos,
                           CompNfseAbrasf1("ns4:", "601", "7", "11222333000181"));
  });
  Oferecer("ConsultarNFSe", [](const std::string& m) {
    EXPECT_EQ(TextosDe(m, "NumeroNfse"), std::vector<std::string>{"701"});
    return ListaNfseAbrasf1("ConsultarNfseResposta", fortaleza_cidade::NsResposta("ConsultarNFSe"), fortaleza_cidade::kTipos, {"8"},
                            701, "11222333000181");
  });
  nfse.ConsultarSituacao("998877", "5");
  EXPECT_EQ(ErrosDe(nfse.WebService().ConsultaSituacao()), Erros{});
  EXPECT_EQ(nfse.WebService().ConsultaSituacao().Situacao, "4");
  nfse.ConsultarLoteRps("998877", "5");
  EXPECT_EQ(ErrosDe(nfse.WebService().ConsultaLoteRps()), Erros{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "501");
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorRps("7", "A", "1");
  EXPECT_EQ(ErrosDe(nfse.WebService().ConsultaNFSeporRps()), Erros{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "601");
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorNumero("701");
  EXPECT_EQ(ErrosDe(nfse.WebService().ConsultaNFSe()), Erros{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The unit send is not offered: refused before any call.
TEST_F(FortalezaNaPrefeitura, TheUnitSendIsRefusedBeforeAnyCall) {
  Preparar();
  PreencherNotaFortaleza(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("5", TmodoEnvio::meUnitario, false);
  const Erros erros = ErrosDe(nfse.WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X001");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- Cancellation ---------------------------------------------------------------------------------------------

TEST_F(FortalezaNaPrefeitura, ACancellationWithoutNumberSendsNothing) {
  Preparar();
  EXPECT_EQ(ErrosDe(Cancelar("")), (Erros{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.Pedidos(fortaleza_cidade::Caminho("CancelarNFSe")).empty());
}

// The request names the issuer and the number, in the cancellation namespace without suffix and
// the types namespace ending in "/tipos"; its signature, made over the whole document since the
// issuer has no Id, verifies; an issuer without registration gives "Cnpj" alone.
TEST_F(FortalezaNaPrefeitura, TheCancellationRequestIsSignedOverTheWholeDocument) {
  const struct {
    const char* caso;
    std::string inscricao;
    std::string prestador;
  } casos[] = {
      {"with a registration", "12345",
       "<ns4:Cnpj>11222333000181</ns4:Cnpj><ns4:InscricaoMunicipal>12345</ns4:InscricaoMunicipal>"},
      {"without a registration", "", "<ns4:Cnpj>11222333000181</ns4:Cnpj>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar(dfe::TOrvoTipoAmbiente::taHomologacao, c.inscricao);
    cidade.Servico.ClearRequests();
    Oferecer("CancelarNFSe", [](const std::string&) {
      return RespostaAbrasf1("CancelarNfseResposta", fortaleza_cidade::NsResposta("CancelarNFSe"), fortaleza_cidade::kTipos,
                             "<ns3:Sucesso>true</ns3:Sucesso><ns3:DataHora>2026-12-15T09:00:00</ns3:DataHora>");
    });
    const TNFSeCancelaNFSeResponse& r = Cancelar("601");
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDe(r), Erros{});
    const auto mensagens = cidade.Mensagens(fortaleza_cidade::Caminho("CancelarNFSe"));
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(SemAssinatura(mensagens.back()),
              "<ns3:CancelarNfseEnvio xmlns:ns3=\"" + fortaleza_cidade::kBase +
                  "/servico_cancelar_nfse_envio\" xmlns:ns4=\"" + fortaleza_cidade::kBase + "/tipos\"><ns3:Prestador>" +
                  c.prestador + "</ns3:Prestador><ns3:NumeroNfse>601</ns3:NumeroNfse></ns3:CancelarNfseEnvio>");
    EXPECT_NE(mensagens.back().find("<Reference URI=\"\">"), std::string::npos) << mensagens.back();
  }
}

// What the reply confirms: only "Sucesso" true; a false or empty one without messages is no
// confirmation; the city's messages are its errors, a word in angle brackets in one as the city
// wrote it.
TEST_F(FortalezaNaPrefeitura, ACancellationIsConfirmedOnlyWhenTheCitySaysSo) {
  const struct {
    const char* caso;
    std::string conteudo;  // of the reply's root
    Erros erros;
    bool sucesso;
    std::string retSucesso;
  } casos[] = {
      {"true with its time", "<ns3:Sucesso>true</ns3:Sucesso><ns3:DataHora>2026-12-15T09:00:00</ns3:DataHora>", {},
       true, "true"},
      {"false without messages", "<ns3:Sucesso>false</ns3:Sucesso>",
       {{"X204", "Confirmação do Cancelamento não encontrada."}}, false, "false"},
      {"nothing in the answer", "", {{"X204", "Confirmação do Cancelamento não encontrada."}}, false, "false"},
      {"empty without messages", "<ns3:Sucesso/>", {{"X204", "Confirmação do Cancelamento não encontrada."}}, false,
       "false"},
      {"false with the city's message",
       "<ns4:ListaMensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>E79</ns4:Codigo><ns4:Mensagem>Nota ja cancelada"
       "</ns4:Mensagem></ns4:MensagemRetorno></ns4:ListaMensagemRetorno><ns3:Sucesso>false</ns3:Sucesso>",
       {{"E79", "Nota ja cancelada"}}, false, "false"},
      {"an escaped word in a message",
       "<ns4:ListaMensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>E10</ns4:Codigo><ns4:Mensagem>Campo "
       "&lt;Numero&gt; invalido</ns4:Mensagem></ns4:MensagemRetorno></ns4:ListaMensagemRetorno>",
       {{"E10", "Campo <Numero> invalido"}}, false, "false"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar();
    const std::string conteudo = c.conteudo;
    Oferecer("CancelarNFSe", [conteudo](const std::string&) {
      return RespostaAbrasf1("CancelarNfseResposta", fortaleza_cidade::NsResposta("CancelarNFSe"), fortaleza_cidade::kTipos, conteudo);
    });
    const TNFSeCancelaNFSeResponse& r = Cancelar("601");
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDe(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.RetCancelamento().Sucesso, c.retSucesso);
    if (c.sucesso) {
      EXPECT_GT(r.RetCancelamento().DataHora, 0);
    }
  }
}

// ---- The provider table ------------------------------------------------------------------------------------

TEST(ISSFortalezaNoGerenciador, EveryVersionGivesTheFortalezaProvider) {
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProviderISSFortaleza>(TnfseProvedor::proISSFortaleza);
}

}  // namespace fortaleza
}  // namespace
}  // namespace orvo::nfse::teste
