// cte/cte_web_services_eventos_test.cpp — CT-e events against the stand-in, which checks each
// request's schema and signature: the cancellation of a loaded document (its protocol queried
// first), EPEC to the national environment, one request and one result per event, the envelope
// prefix of Mato Grosso, and the refusals before anything is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/cte_web_services.h"
#include "cte/cte_web_services_test_support.h"
#include "cte/messages/cte_evento_test_support.h"
#include "cte/messages/cte_ret_env_evento.h"

namespace orvo::cte::teste {
namespace {

namespace fs = std::filesystem;

class EventosCTe : public ClientesCTe {
 protected:
  void SetUp() override {
    ClientesCTe::SetUp();
    cte.Configuracoes().Arquivos().PathEvento = (dir / "eventos").string();
  }

  // The authority of the path checks the event message and its signature, then answers.
  void Autoridade(const std::string& rota, int cStat = 135) {
    sefaz.CheckRequests(rota, {sefaz.SchemaCheck("eventoCTe", PastaDeSchemasCTe() / "eventoCTe_v4.00.xsd"),
                               sefaz.SignatureCheck("eventoCTe", kNamespaceCTe, "infEvento")});
    auto numero = std::make_shared<int>(0);
    sefaz.ReplyScripted(rota, {[cStat, numero](const RecordedRequest& r) {
                          return RetEventoDoPedido(r, cStat, "32426000000010" + std::to_string((*numero)++));
                        }});
  }

  TInfEvento& NovoEvento(TOrvoTipoEvento tipo, const std::string& chave) {
    TInfEvento& e = cte.EventoCTe().Evento.New()->InfEvento;
    PreencherEvento(e, tipo);
    e.chCTe = chave;
    return e;
  }
};

// Without a protocol the cancellation queries it, then sends the event to the state's service
// with cOrgao from the key; 135 gives the event its protocol and a processed event valid against
// its schema, saved under the digits of its Id.
TEST_F(EventosCTe, CancellationQueriesTheProtocolFirst) {
  cte.Configuracoes().Arquivos().SalvarEvento = true;
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  const Documento d{doc.NumID(), doc.CTe().signature.DigestValue};
  sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[d](const RecordedRequest&) {
                        return RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                             ProtCTe(d, 100, "Autorizado o uso do CT-e", "324260000000042"));
                      }});
  Autoridade("/CTe_RN_H/RecepcaoEvento");

  EXPECT_TRUE(cte.Cancelamento("Erro de digitacao no valor do frete", 9));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  ASSERT_EQ(sefaz.Requests().size(), 2u);
  EXPECT_NE(sefaz.Requests()[0].Path().find("CTeConsultaProtocolo"), std::string::npos);
  const std::string evento = sefaz.Requests()[1].body;
  EXPECT_EQ(evento.find("Header"), std::string::npos);
  EXPECT_NE(evento.find("<soap12:Envelope"), std::string::npos);
  EXPECT_NE(evento.find("<cOrgao>24</cOrgao>"), std::string::npos);
  EXPECT_NE(evento.find("<nProt>324260000000042</nProt>"), std::string::npos);
  EXPECT_NE(Acao(sefaz.Requests()[1]).find(kWsdlCTe + "CTeRecepcaoEventoV4/cteRecepcaoEvento"), std::string::npos);

  const TInfEventoCollectionItem& item = *cte.EventoCTe().Evento.Items(0);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "324260000000100");
  EXPECT_EQ(ValidarEsquema(item.RetInfEvento.XML, "procEventoCTe_v4.00.xsd"), 0);
  const std::string nome = foundation::FiltrarDigitos(item.InfEvento.Id) + "-procEventoCTe.xml";
  EXPECT_EQ(fs::path(item.RetInfEvento.NomeArquivo).filename().string(), nome);
  EXPECT_TRUE(fs::exists(item.RetInfEvento.NomeArquivo));
}

// A cancellation that fails tells why: the authority's reason for refusing it, or, when no
// answer of the authority stands (a reply about another event, a fault of the service), the
// failure itself, never an empty message.
TEST_F(EventosCTe, AFailedCancellationNamesItsCause) {
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  const Documento d{doc.NumID(), doc.CTe().signature.DigestValue};
  const std::string enviado = "enviado evento 110111 nº 1 da chave " + d.chave;
  struct {
    const char* caso;
    int cStat;
    std::string chave;  // of the answer; empty: the key sent
    bool falhaDoServico;
    std::string mensagem;  // empty: the one the send itself raised
  } casos[] = {
      {"refused by the authority", 573, "", false, "Rejeicao: Duplicidade de evento"},
      {"a reply about another event", 135, Chave(124), false,
       "Resposta do serviço sobre outro evento: evento 110111 nº 1 da chave " + Chave(124) + ", " + enviado},
      {"a fault of the service", 135, "", true, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[d](const RecordedRequest&) {
                          return RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                               ProtCTe(d, 100, "Autorizado o uso do CT-e", "324260000000042"));
                        }});
    if (c.falhaDoServico)
      sefaz.ReplyFault("/CTe_RN_H/RecepcaoEvento", "soap:Receiver", "Servico indisponivel");
    else
      sefaz.ReplyScripted("/CTe_RN_H/RecepcaoEvento", {[&c](const RecordedRequest& r) {
                            return RetEventoDoPedido(r, c.cStat, "324260000000100", c.chave);
                          }});
    const std::string mensagem =
        orvo::testing::ExceptionMessage([&] { cte.Cancelamento("Erro de digitacao no valor do frete", 9); });
    EXPECT_FALSE(mensagem.empty());
    if (!c.mensagem.empty()) {
      EXPECT_EQ(mensagem, c.mensagem);
      continue;
    }
    // The same failure a send of the same event raises by itself.
    EXPECT_EQ(mensagem, orvo::testing::ExceptionMessage([&] { cte.EnviarEvento(9); }));
  }
}

// Each event is a request of its own to the service of its type (EPEC to the national one),
// each takes its own result; with SalvarEvento off nothing is written but XML is filled.
TEST_F(EventosCTe, OneRequestAndOneResultPerEvent) {
  cte.Configuracoes().Geral().Salvar = true;
  Autoridade("/CTe_SP_H/RecepcaoEvento");
  Autoridade("/CTe_SP_H/RecepcaoEventoAN");
  NovoEvento(TOrvoTipoEvento::teCCe, Chave(123));
  NovoEvento(TOrvoTipoEvento::teEPEC, Chave(124));
  EXPECT_TRUE(cte.EnviarEvento(3));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  ASSERT_EQ(PedidosPara("/CTe_SP_H/RecepcaoEvento").size(), 2u);  // the path of the AN service shares the prefix
  ASSERT_EQ(PedidosPara("/CTe_SP_H/RecepcaoEventoAN").size(), 1u);
  const auto& eventos = cte.EventoCTe().Evento;
  EXPECT_EQ(eventos.Items(0)->RetInfEvento.chCTe, Chave(123));
  EXPECT_EQ(eventos.Items(1)->RetInfEvento.chCTe, Chave(124));
  EXPECT_EQ(eventos.Items(0)->RetInfEvento.nProt, "324260000000100");
  EXPECT_EQ(eventos.Items(1)->RetInfEvento.nProt, "324260000000100");
  EXPECT_NE(eventos.Items(1)->RetInfEvento.XML.find("<tpEvento>110113</tpEvento>"), std::string::npos);
  EXPECT_FALSE(eventos.Items(0)->RetInfEvento.XML.empty());
  EXPECT_FALSE(fs::exists(dir / "eventos"));
  // Each request keeps its own files.
  for (const char* nome : {"3-1-ped-eve.xml", "3-1-eve.xml", "3-2-ped-eve.xml", "3-2-eve.xml"})
    EXPECT_TRUE(fs::exists(dir / "salvos" / nome)) << nome;
}

// A result for another key is not taken, though it is the only one; Mato Grosso's envelope goes
// under "soap".
// The answer is about the event sent (its key, kind and sequence) or the reply is about another
// event, a refusal too: a failure naming both, the event takes no protocol, no processed file is
// written, and the reply's status and reason are not taken as this event's.
TEST_F(EventosCTe, AReplyAboutAnotherEventIsAFailureAndMatoGrossoUsesSoap) {
  cte.Configuracoes().WebServices().SetUF("MT");
  cte.Configuracoes().Arquivos().SalvarEvento = true;
  cte.Configuracoes().Arquivos().PathEvento = (dir / "eventos").string();
  const std::string enviado = "enviado evento 110111 nº 1 da chave " + Chave(123);
  const std::string sobre = "Resposta do serviço sobre outro evento: ";
  struct {
    const char* caso;
    std::string de, para, mensagem;
    int cStat = 135;
  } casos[] = {
      {"another key", "<chCTe>" + Chave(123), "<chCTe>" + Chave(124),
       sobre + "evento 110111 nº 1 da chave " + Chave(124) + ", " + enviado},
      {"another sequence", "<nSeqEvento>1<", "<nSeqEvento>2<", sobre + "evento 110111 nº 2 da chave " + Chave(123) + ", " + enviado},
      {"another kind", "<tpEvento>110111<", "<tpEvento>110110<", sobre + "evento 110110 nº 1 da chave " + Chave(123) + ", " + enviado},
      {"a refusal of another key", "<chCTe>" + Chave(123), "<chCTe>" + Chave(124),
       sobre + "evento 110111 nº 1 da chave " + Chave(124) + ", " + enviado, 573},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cte.EventoCTe().Evento.Clear();
    sefaz.ClearRequests();
    sefaz.ReplyScripted("/CTe_SP_H/RecepcaoEvento", {[&c](const RecordedRequest& r) {
                          std::string resposta = RetEventoDoPedido(r, c.cStat, "324260000000100");
                          resposta.replace(resposta.find(c.de), c.de.size(), c.para);
                          return resposta;
                        }});
    NovoEvento(TOrvoTipoEvento::teCancelamento, Chave(123)).detEvento.nProt = "135250000012345";
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cte.EnviarEvento(1); }), c.mensagem);
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_NE(sefaz.Requests()[0].body.find("<soap:Envelope"), std::string::npos);
    EXPECT_TRUE(cte.EventoCTe().Evento.Items(0)->RetInfEvento.nProt.empty());
    EXPECT_FALSE(fs::exists(dir / "eventos"));
    const TCTeEnvEvento& envio = cte.WebServices().EnvEvento();
    EXPECT_EQ(envio.cStat, 0);
    EXPECT_EQ(envio.xMotivo, "");
    EXPECT_EQ(cte.WebServices().EnvEvento().EventoRetorno().xMotivo, "");
    EXPECT_EQ(cte.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 0);
  }
}

// A stored event sent again goes with its date-times as it was stored, their offsets included
// (here Manaus's), on a host in another zone.
TEST_F(EventosCTe, AStoredEventIsSentWithTheOffsetsItCarried) {
  Autoridade("/CTe_SP_H/RecepcaoEvento");
  TEventoCTe feito;
  MensagemDeUmEvento(feito, TOrvoTipoEvento::teComprEntrega);
  feito.GerarXml();
  std::string guardado = feito.XmlEnvio;
  const std::vector<std::string> campos{"<dhEvento>2025-03-07T14:05:09-04:00</dhEvento>",
                                        "<dhEntrega>2025-03-07T10:30:00-04:00</dhEntrega>",
                                        "<dhHashEntrega>2025-03-07T10:31:00-04:00</dhHashEntrega>"};
  for (const std::string& campo : campos) {
    const std::string inicio = campo.substr(0, campo.find('>') + 1);
    const size_t p = guardado.find(inicio);
    ASSERT_NE(p, std::string::npos) << inicio;
    guardado.replace(p, campo.size(), campo);
  }
  testing::WithTimeZone("UTC", [&] {
    ASSERT_TRUE(cte.EventoCTe().LerXMLFromString(guardado));
    EXPECT_TRUE(cte.EnviarEvento(1));
  });
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  for (const std::string& campo : campos) EXPECT_NE(sefaz.Requests()[0].body.find(campo), std::string::npos) << campo;
}

// An event the component refuses before it goes (its key not loaded) leaves nothing of the answer
// the one before it took: no caller tells that earlier reason for this failure.
TEST_F(EventosCTe, AnEventRefusedBeforeItGoesKeepsNoEarlierAnswer) {
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  sefaz.ReplyScripted("/CTe_RN_H/RecepcaoEvento", {[](const RecordedRequest& r) {
                        return RetEventoDoPedido(r, 573, "324260000000100", "");
                      }});
  NovoEvento(TOrvoTipoEvento::teCancelamento, doc.NumID()).detEvento.nProt = "324260000000042";
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }), "Rejeicao: Duplicidade de evento");
  ASSERT_FALSE(cte.WebServices().EnvEvento().EventoRetorno().xMotivo.empty());

  cte.EventoCTe().Evento.Clear();
  NovoEvento(TOrvoTipoEvento::teCancelamento, Chave(124)).detEvento.nProt = "324260000000042";
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }), "Não existe CTe com a chave [" + Chave(124) + "] carregado");
  const TCTeEnvEvento& envio = cte.WebServices().EnvEvento();
  EXPECT_EQ(envio.cStat, 0);
  EXPECT_EQ(envio.xMotivo, "");
  EXPECT_EQ(cte.WebServices().EnvEvento().EventoRetorno().xMotivo, "");
  EXPECT_EQ(cte.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 0);
}

TEST_F(EventosCTe, RefusalsBeforeSending) {
  // A detail that fails its schema: the validator's text, nothing sent.
  NovoEvento(TOrvoTipoEvento::teCancelamento, Chave(123)).detEvento.xJust = "Curta dez.";
  const std::string erro = Falha([&] { cte.EnviarEvento(1); });
  EXPECT_EQ(erro.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << erro;
  EXPECT_GT(erro.size(), std::string("Falha na validação dos dados do Evento: ").size());

  // An event form without dhEvento: refused, never sent as 30/12/1899.
  cte.EventoCTe().Evento.Clear();
  TInfEvento& semData = NovoEvento(TOrvoTipoEvento::teCancelamento, Chave(123));
  semData.detEvento.nProt = "135250000012345";
  semData.dhEvento = 0;
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }),
            "Falha na validação dos dados do Evento: dhEvento (data e hora do evento) não informado");

  cte.EventoCTe().Evento.Clear();
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  for (int i = 0; i < 21; ++i) NovoEvento(TOrvoTipoEvento::teCCe, Chave(123));
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");

  cte.EventoCTe().Evento.Clear();
  Carregar(TextoNormal());
  NovoEvento(TOrvoTipoEvento::teCCe, "CTe " + Chave(123));
  EXPECT_EQ(Falha([&] { cte.EnviarEvento(1); }), "Não existe CTe com a chave [" + Chave(123) + "] carregado");
  EXPECT_TRUE(sefaz.Requests().empty());
}

}  // namespace
}  // namespace orvo::cte::teste
