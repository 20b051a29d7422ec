// SilTecnologia's own national-standard API through the component, against its city on the
// loopback service's client-certificate port: the whole national NFS-e in CDATA in
// "nfse:NotaFiscalNacionalGerar/xml", checked against the national schema and its signature
// verified with xmlsec1; the events in their "evento" wrapper to the substitution's or the
// cancellation's operation, signed and verified; the reply messages.
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/util_strings.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace siltecnologia_api {

using orvo::testing::LocalDoNameSpace;
using orvo::testing::TempDir;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChaveSil = "35503081211222333000181000000000007726120000000012";
const std::string kNsSil = "http://nfse.siltecnologia.com.br/";
// The national schema in the form documented for SilTecnologia: the NFS-e it signs carries the
// placeholder number 0 the city replaces, which that form takes (the national one numbers from 1).
const fs::path kNacional =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "SilTecnologia" / "1.00-API-corrected";

class ProvedorSilTecnologiaAPIPropria : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[SilTecnologia]\r\nVersao=1.01\r\nParams=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n"
        << "Provedor=SilTecnologia\r\nHomGerarNFSe=" << cidade.Url("/sil/gerar")
        << "\r\nHomEnviarEvento=" << cidade.Url("/sil/evento") << "\r\nHomRecepcionar=" << cidade.Url("/sil/gerar")
        << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
  }
  TOrvoNFSeProviderSilTecnologiaAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderSilTecnologiaAPIPropria&>(*nfse.Provider());
  }
  // The city's operation: the document in CDATA in "xml", valid and signed, the answer in "return".
  void Oferecer(const std::string& caminho, const std::string& operacao, const char* esquema,
                PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = caminho;
    op.elemento = "nfse:" + operacao;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsSil;
    op.carregador = {"xml", Embalagem::CDATA, ""};
    op.esquema = kNacional / esquema;
    op.assinada = true;
    op.elementoResposta = "nfse:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:nfse=\"" + kNsSil + "\"";
    op.elementoResultado = "return";
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
  TInfEvento Evento(TtpEvento tipo, int numero) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = kChaveSil;
    ev.pedRegEvento.tpEvento = tipo;
    ev.pedRegEvento.nPedRegEvento = numero;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = "Erro & correcao";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000013";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }

  TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The emission: the signed national NFS-e (number 0, no declaration, no line breaks) in CDATA,
// valid; the receipt read; request and reply saved as XML.
TEST_F(ProvedorSilTecnologiaAPIPropria, TheNoteGoesAsASignedNationalNfse) {
  Oferecer("/sil/gerar", "NotaFiscalNacionalGerar", "NFSe_v1.01.xsd", [](const std::string&) {
    return std::string("<Retorno><protocolo>P-1</protocolo><nNFSe>77</nNFSe><chaveAcesso>") + kChaveSil +
           "</chaveAcesso><dhRecebimento>2026-12-14T10:12:00</dhRecebimento></Retorno>";
  });
  TNFSe& nota = nfse.NotasFiscais().New()->NFSe();
  PreencherNota(nota);
  // The description of the national tax code comes from the service table the shop gives.
  const fs::path tabServicos = pasta / "tabservicos.ini";
  std::ofstream(tabServicos, std::ios::binary) << "[010101]\r\nDescricao=Analise e desenvolvimento de sistemas\r\n";
  nfse.Configuracoes().Arquivos().SetIniTabServicos(tabServicos.string());
  Provedor().ConfigGeral().IniTabServicos = tabServicos.string();
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "P-1");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_EQ(r.Link, kChaveSil);
  EXPECT_EQ(r.idNota, kChaveSil);
  const auto mensagens = cidade.Mensagens("/sil/gerar");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<NFSe ", 0), 0u) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<nNFSe>0</nNFSe>"), std::string::npos) << mensagens[0];
  EXPECT_EQ(mensagens[0].find('\n'), std::string::npos);
  // The request and the reply are kept as XML files, none as JSON.
  int xml = 0;
  for (const auto& a : std::filesystem::recursive_directory_iterator(pasta.path())) {
    EXPECT_NE(a.path().extension(), ".json") << a.path();
    if (a.path().extension() == ".xml") ++xml;
  }
  EXPECT_GT(xml, 0);
}

// The events: the substitution to its operation, any other to the cancellation's; the request
// number 1 whatever was given, so the event's Id ends in "001"; signed and valid.
TEST_F(ProvedorSilTecnologiaAPIPropria, TheEventsOperationAndId) {
  const struct {
    TtpEvento tipo;
    int numero;
    const char* operacao;
  } casos[] = {
      {TtpEvento::teCancelamentoSubstituicao, 0, "NotaFiscalNacionalSubstituir"},
      {TtpEvento::teCancelamento, 2, "NotaFiscalNacionalCancelar"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.operacao);
    cidade.Servico.ClearRequests();
    Oferecer("/sil/evento", c.operacao, "evento_v1.01.xsd", [](const std::string&) {
      return std::string("<Retorno><protocolo>E-1</protocolo><status>100</status></Retorno>");
    });
    nfse.EnviarEvento(Evento(c.tipo, c.numero));
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.Protocolo, "E-1");
    const auto pedidos = cidade.Pedidos("/sil/evento");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].elemento, std::string("nfse:") + c.operacao);
    const auto mensagens = cidade.Mensagens("/sil/evento");
    ASSERT_FALSE(mensagens.empty());
    EXPECT_NE(mensagens.back().find("<infEvento Id=\"EVT" + std::string(kChaveSil) +
                                    (c.tipo == TtpEvento::teCancelamento ? "101101" : "105102") + "001\">"),
              std::string::npos)
        << mensagens.back();
    EXPECT_NE(mensagens.back().find("Erro &amp; correcao"), std::string::npos);
  }
}

// An event's receipt without a refusal is the city's only under its protocol: one without it is
// "X211", no success.
TEST_F(ProvedorSilTecnologiaAPIPropria, AnEventReceiptWithoutItsProtocolIsNoRegistration) {
  Oferecer("/sil/evento", "NotaFiscalNacionalCancelar", "evento_v1.01.xsd",
           [](const std::string&) { return std::string("<Retorno><status>100</status></Retorno>"); });
  nfse.EnviarEvento(Evento(TtpEvento::teCancelamento, 1));
  const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
  EXPECT_EQ(ErrosDaResposta(r),
            (Mensagens{{"X211", "Não foi retornado nenhum Evento. A resposta não traz o protocolo (protocolo)."}}));
  EXPECT_FALSE(r.Sucesso);
}

// The reply messages: "L000" with a text an alert, another code with a text an error, a code alone
// nothing; a filled "MensagemErro" an error; a plain "return" text "X201"; a reply without errors
// that does not name the note (its number and key) "X203".
TEST_F(ProvedorSilTecnologiaAPIPropria, TheReplyMessages) {
  static constexpr const char* kSemNota =
      "Não foi retornado nenhuma NFSe. A resposta não traz o número (nNFSe) e a chave de acesso (chaveAcesso) da nota.";
  const struct {
    const char* resposta;
    Mensagens erros;
    Mensagens alertas;
  } casos[] = {
      {"<Retorno><listaMensagens><mensagem><codigo>L000</codigo><mensagem>Aviso</mensagem></mensagem><mensagem>"
       "<codigo>E160</codigo><mensagem>Falha</mensagem></mensagem><mensagem><codigo>E161</codigo></mensagem>"
       "</listaMensagens></Retorno>",
       {{"E160", "Falha"}},
       {{"L000", "Aviso"}}},
      {"<Retorno><codigo>E9</codigo><MensagemErro>Recusado</MensagemErro></Retorno>", {{"E9", "Recusado"}}, {}},
      {"<return>texto</return>", {{"X201", "texto"}}, {}},
      // A receipt is the note only when it names the note: its number and its key.
      {"<Retorno><protocolo>P-1</protocolo><nNFSe>77</nNFSe><chaveAcesso>K-77</chaveAcesso></Retorno>", {}, {}},
      {"<Retorno><protocolo>P-1</protocolo><chaveAcesso>K-77</chaveAcesso></Retorno>", {{"X203", kSemNota}}, {}},
      {"<Retorno><protocolo>P-1</protocolo><nNFSe>77</nNFSe></Retorno>", {{"X203", kSemNota}}, {}},
      {"<Retorno><listaMensagens><mensagem><codigo>L000</codigo><mensagem>Aviso</mensagem></mensagem>"
       "</listaMensagens></Retorno>",
       {{"X203", kSemNota}},
       {{"L000", "Aviso"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = c.resposta;
    Provedor().LerRespostaEmissao(r);
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    Mensagens alertas;
    for (int i = 0; i < r.Alertas.Count(); ++i) alertas.emplace_back(r.Alertas[i]->Codigo, r.Alertas[i]->Descricao);
    EXPECT_EQ(alertas, c.alertas);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// Without the note's key: "X004" and nothing sent.
TEST_F(ProvedorSilTecnologiaAPIPropria, AnEventWithoutTheKeyIsNotSent) {
  TInfEvento ev = Evento(TtpEvento::teCancelamento, 1);
  ev.pedRegEvento.chNFSe.clear();
  nfse.EnviarEvento(ev);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().EnviarEvento()),
            (Mensagens{{"X004", "Nenhum Evento adicionado ao componente"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace siltecnologia_api
}  // namespace
}  // namespace orvo::nfse::teste
