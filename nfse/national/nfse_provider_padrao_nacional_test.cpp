// Tests of the national-standard provider through the component, against the stand-in of the
// national REST API (HTTPS with the test PKI's client certificate): the issue of a DPS end to
// end, the limits and error pages, and the paths, bodies and replies of every other service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;

constexpr const char* kChave = "35503082211222333000181000000000007726120000000000";
constexpr const char* kOutraChave = "35503082211222333000181000000000009926120000000000";
// The key of the first NFS-e the stand-in issues for the DPS of PreencherNota: São Paulo, a
// CNPJ, number 1 of December 2026, sequence 1.
constexpr const char* kChaveEmitida = "35503081211222333000181000000000000126120000000012";

class ProvedorNacional : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    PrepararComponenteNacional(nfse, pasta.path(), servico);
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  TNotaFiscal& NovaNota(const std::string& numero = "123") {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    return nota;
  }
  std::string Descricoes(const TNFSeEventoCollection& lista) const {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste servico{nfse};
  rtl::TLocalClock relogio;
};

TEST_F(ProvedorNacional, TheMunicipalityTableChoosesTheNationalProvider) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderPadraoNacional*>(nfse.Provider().get()), nullptr);
}

TEST_F(ProvedorNacional, ADpsIsIssuedEndToEndAndItsNfseStoredInItsNote) {
  servico.AtenderEmissao();
  TNotaFiscal& nota = NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);

  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_TRUE(r.Sucesso);
  const auto pedidos = servico.Servidor.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, "/SefinNacional/nfse");
  EXPECT_FALSE(pedidos[0].client_certificate_subject.empty());
  // Exactly the one member, with no blank.
  const std::string b64 = pedidos[0].body.substr(18, pedidos[0].body.size() - 20);
  EXPECT_EQ(pedidos[0].body, "{\"dpsXmlGZipB64\":\"" + b64 + "\"}");
  EXPECT_EQ(b64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  const std::string dps = TServicoNacionalDeTeste::Desempacotar(pedidos[0], "dpsXmlGZipB64");
  EXPECT_EQ(dps.find('\n'), std::string::npos);
  EXPECT_EQ(servico.Conferir(dps, "DPS_v1.01.xsd", "infDPS"), "");

  EXPECT_EQ(r.idNota, "DPS355030821122233300018100001000000000000123");
  EXPECT_EQ(r.Link, kChaveEmitida);
  EXPECT_EQ(r.NumeroNota, "1");
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_NE(nota.XmlNfse().find("<nNFSe>1</nNFSe>"), std::string::npos) << nota.XmlNfse();
  bool salvo = false;
  for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
    if (e.path().filename().string().ends_with("-nfse.xml")) salvo = true;
  EXPECT_TRUE(salvo);
}

TEST_F(ProvedorNacional, AReplyWithoutTheNfseLeavesTheNoteAsItWas) {
  servico.AtenderEmissao(false);
  TNotaFiscal& nota = NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Link, kChaveEmitida);
  EXPECT_EQ(nota.XmlNfse(), "");
}

TEST_F(ProvedorNacional, MoreDpsThanTheLimitAreRefusedBeforeAnyIsWritten) {
  servico.AtenderEmissao();
  TNotaFiscal& a = NovaNota("1");
  NovaNota("2");
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "X003 Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2\n");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(a.XmlRps, "");
  EXPECT_TRUE(servico.Servidor.Requests().empty());
}

// A web page is no answer of the environment: one error that names it, with its status, content
// type and text.
TEST_F(ProvedorNacional, AnHtmlPageBecomesOneErrorHoldingItsText) {
  const std::string pagina = "<html><body><h1>502 Bad Gateway</h1></body></html>";
  servico.Servidor.Route("/SefinNacional/nfse", CannedResponse::Text(pagina, "text/html"));
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0)->Descricao,
            "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor "
            "(HTTP 200, Content-Type: text/html): \"502 Bad Gateway\"");
  EXPECT_FALSE(r.Sucesso);
}

// A reply cut halfway (its JSON begun and never ended) is one error saying so, the text quoted in
// its first characters only, never kilobytes of half an object; the note stays unissued.
TEST_F(ProvedorNacional, AReplyCutHalfwayIsSaidToBeNoValidJson) {
  const std::string cortada = "{\"tipoAmbiente\":2,\"nfseXmlGZipB64\":\"" + std::string(3000, 'A');
  servico.Servidor.Route("/SefinNacional/nfse", CannedResponse::Text(cortada, "application/json"));
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "E9999");
  const std::string& descricao = r.Erros.Items(0)->Descricao;
  EXPECT_TRUE(descricao.starts_with("A resposta do provedor não é um JSON válido (incompleta ou cortada): "
                                    "{\"tipoAmbiente\":2,"))
      << descricao;
  EXPECT_LT(descricao.size(), 400u) << descricao;
  EXPECT_TRUE(descricao.ends_with("…")) << descricao;
  EXPECT_FALSE(r.Sucesso);
}

// The registered event the environment returns for a request: its id carries the key, the
// event code and the sequence number.
std::string EventoRegistrado(const std::string& pedido, const std::string& codigo, const char* seq = "001") {
  return std::string("<evento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave + codigo +
         seq + "\"><verAplic>SefinNacional_1.0</verAplic><ambGer>2</ambGer><nSeqEvento>" + std::to_string(std::stoi(seq)) +
         "</nSeqEvento><dhProc>2026-12-14T10:11:40-03:00</dhProc><nDFSe>1</nDFSe>" +
         foundation::TirarPrologoXml(pedido) + "</infEvento></evento>";
}

// The cancellation of kChave the tests send.
TInfEvento CancelamentoDeTeste() {
  TInfEvento evento;
  evento.pedRegEvento.tpAmb = 2;
  evento.pedRegEvento.verAplic = "Orvo-1.0";
  evento.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 0, 0);
  evento.pedRegEvento.chNFSe = kChave;
  evento.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  evento.pedRegEvento.cMotivo = 1;
  evento.pedRegEvento.xMotivo = "Erro na emissao da nota";
  return evento;
}

TEST_F(ProvedorNacional, ACancellationEventIsSignedEscapedAcceptedAndRead) {
  struct Caso {
    const char* codigoRetornado;
    bool cancelada;
    const char* situacao;
  };
  for (const Caso& c : {Caso{"101101", true, "Nota Cancelada"}}) {
    std::string veredito = "não chamado";
    std::string pedido;
    servico.Servidor.Route(std::string("/SefinNacional/nfse/") + kChave + "/eventos", [&](const RecordedRequest& p) {
      pedido = TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64");
      veredito = servico.Conferir(pedido, "pedRegEvento_v1.01.xsd", "infPedReg");
      return RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"eventoXmlGZipB64\":\"" +
                              EmpacotarNacional(EventoRegistrado(pedido, c.codigoRetornado)) + "\"}",
                          201);
    });
    TInfEvento evento = CancelamentoDeTeste();
    evento.pedRegEvento.xMotivo = "Juros & multa <10%>";
    nfse.EnviarEvento(evento);

    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(veredito, "") << pedido;
    EXPECT_EQ(Descricoes(r.Erros), "") << c.codigoRetornado;
    const auto pedidos = servico.Servidor.Requests();
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.back().method, "POST");
    EXPECT_TRUE(pedidos.back().body.starts_with("{\"pedidoRegistroEventoXmlGZipB64\":\""));
    EXPECT_NE(pedido.find(std::string("<infPedReg Id=\"PRE") + kChave + "101101001\">"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<nPedRegEvento>001</nPedRegEvento><e101101>"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<CNPJAutor>11222333000181</CNPJAutor>"), std::string::npos) << pedido;
    // The time with the offset of the web services' state.
    EXPECT_NE(pedido.find("<dhEvento>2026-12-14T10:11:00" +
                          foundation::TextoDoFusoHorario("SP", rtl::EncodeDateTime(2026, 12, 14, 10, 11, 0, 0)) +
                          "</dhEvento>"),
              std::string::npos);
    EXPECT_NE(pedido.find("<xMotivo>Juros &amp; multa &lt;10%&gt;</xMotivo>"), std::string::npos) << pedido;
    EXPECT_EQ(r.SucessoCanc, c.cancelada) << c.codigoRetornado;
    EXPECT_EQ(r.DescSituacao, c.situacao);
    EXPECT_EQ(r.idNota, kChave);
    EXPECT_EQ(r.nSeqEvento, 1);
    EXPECT_EQ(r.idEvento, std::string(kChave) + c.codigoRetornado + "001");
    EXPECT_TRUE(r.PathNome.ends_with(r.idEvento + "-procEveNFSe.xml")) << r.PathNome;
    EXPECT_TRUE(fs::exists(r.PathNome)) << r.PathNome;
    servico.Servidor.ClearRequests();
  }
}

// Only the event asked for confirms it: a reply without the event, or with an event of another
// type or of another note, is an error and no registered event is saved.
TEST_F(ProvedorNacional, AReplyWithoutTheEventAskedForIsAnError) {
  const struct {
    const char* caso;
    std::string codigo;  // the event's type the reply carries; empty: no event
    std::string erro;
    bool outraNota = false;  // the event registered for another note
  } casos[] = {
      {"no event", "", "X211 Não foi retornado nenhum Evento.\n"},
      {"another type", "202205",
       std::string("X211 Não foi retornado nenhum Evento. A resposta traz o evento 202205 da NFS-e ") + kChave +
           ", não o evento 101101 pedido da NFS-e " + kChave + ".\n"},
      {"another note", "101101",
       std::string("X211 Não foi retornado nenhum Evento. A resposta traz o evento 101101 da NFS-e ") + kOutraChave +
           ", não o evento 101101 pedido da NFS-e " + kChave + ".\n",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    servico.Servidor.Route(std::string("/SefinNacional/nfse/") + kChave + "/eventos", [&](const RecordedRequest& p) {
      std::string pedido = TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64");
      if (c.outraNota) pedido = std::regex_replace(pedido, std::regex(kChave), kOutraChave);
      std::string corpo = "{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\"";
      if (!c.codigo.empty())
        corpo += ",\"eventoXmlGZipB64\":\"" + EmpacotarNacional(EventoRegistrado(pedido, c.codigo)) + "\"";
      return RespostaJson(corpo + "}", 201);
    });
    nfse.EnviarEvento(CancelamentoDeTeste());
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_FALSE(r.SucessoCanc);
    // No registered event saved: only the request is.
    EXPECT_FALSE(r.PathNome.ends_with("-procEveNFSe.xml")) << r.PathNome;
  }
}

// The registered event's sequence and processing time, and the reply's processing time, are read
// strictly: one that is no number or no date-time fails the answer naming the field and its text,
// and the event the service registered is still kept as it came.
TEST_F(ProvedorNacional, AnEventValueThatDoesNotReadFailsTheAnswerAndTheEventIsKept) {
  const struct {
    const char* caso;
    std::string de, para;  // the text of the registered event replaced
    std::string dataDaResposta;
    std::string erro;
  } casos[] = {
      {"a sequence that is no number", "<nSeqEvento>1<", "<nSeqEvento>um<", "2026-12-14T10:11:40-03:00",
       "Campo <infEvento/nSeqEvento> com conteúdo inválido: \"um\""},
      {"a sequence with a fraction", "<nSeqEvento>1<", "<nSeqEvento>1.5<", "2026-12-14T10:11:40-03:00",
       "Campo <infEvento/nSeqEvento> com conteúdo inválido: \"1.5\""},
      {"a processing time that is no date", "<dhProc>2026-12-14T10:11:40-03:00<", "<dhProc>amanhã<",
       "2026-12-14T10:11:40-03:00", "Campo <infEvento/dhProc> com conteúdo inválido: \"amanhã\""},
      {"a processing hour that is no number", "<dhProc>2026-12-14T10:11:40-03:00<", "<dhProc>2026-12-14Tdez:11:40<",
       "2026-12-14T10:11:40-03:00", "Campo <infEvento/dhProc> com conteúdo inválido: \"2026-12-14Tdez:11:40\""},
      {"a reply's time that is no date", "", "", "14 de dezembro",
       "Campo dataHoraProcessamento com conteúdo inválido: \"14 de dezembro\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    servico.Servidor.Route(std::string("/SefinNacional/nfse/") + kChave + "/eventos", [&](const RecordedRequest& p) {
      std::string evento =
          EventoRegistrado(TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64"), "101101");
      if (!c.de.empty()) evento.replace(evento.find(c.de), c.de.size(), c.para);
      return RespostaJson("{\"dataHoraProcessamento\":\"" + c.dataDaResposta + "\",\"eventoXmlGZipB64\":\"" +
                              EmpacotarNacional(evento) + "\"}",
                          201);
    });
    nfse.EnviarEvento(CancelamentoDeTeste());
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), "X999 Resposta do serviço ilegível: " + c.erro + "\n");
    EXPECT_FALSE(r.Sucesso);
    EXPECT_FALSE(r.SucessoCanc);
    if (c.de.empty()) continue;
    // Kept as the service sent it, under the event's id.
    ASSERT_TRUE(r.PathNome.ends_with(std::string(kChave) + "101101001-procEveNFSe.xml")) << r.PathNome;
    EXPECT_NE(orvo::testing::ReadFileBytes(r.PathNome).find(c.para), std::string::npos);
  }
}

// A query of events is answered only by the events of the note, type and sequence asked for: an
// event of another is an error naming both and is not kept; a reply without any event answers
// nothing.
TEST_F(ProvedorNacional, AnEventQueryAnsweredWithAnotherEventIsAnError) {
  const std::string k = kChave;
  const std::string pedido = "<pedRegEvento><infPedReg><chNFSe>" + k + "</chNFSe></infPedReg></pedRegEvento>";
  const std::string daOutra =
      "<pedRegEvento><infPedReg><chNFSe>" + std::string(kOutraChave) + "</chNFSe></infPedReg></pedRegEvento>";
  const std::string x211 = "X211 Não foi retornado nenhum Evento.";
  struct Caso {
    const char* nome;
    std::string rota;
    std::function<void(TOrvoNFSeX&)> chamar;
    std::string evento;  // the registered event the reply carries; empty: no event
    std::string erro;
  };
  const Caso casos[] = {
      {"another note's event", "/SefinNacional/nfse/" + k + "/eventos", [&](TOrvoNFSeX& n) { n.ConsultarEvento(k); },
       EventoRegistrado(daOutra, "101101"),
       x211 + " A resposta traz o evento 101101 da NFS-e " + kOutraChave + ", não um evento pedido da NFS-e " + k +
           ".\n"},
      {"an event of another type", "/SefinNacional/nfse/" + k + "/eventos/101101",
       [&](TOrvoNFSeX& n) { n.ConsultarEvento(k, TtpEvento::teCancelamento); }, EventoRegistrado(pedido, "202205"),
       x211 + " A resposta traz o evento 202205 da NFS-e " + k + ", não o evento 101101 pedido da NFS-e " + k + ".\n"},
      {"an event of another sequence", "/SefinNacional/nfse/" + k + "/eventos/101101/002",
       [&](TOrvoNFSeX& n) { n.ConsultarEvento(k, TtpEvento::teCancelamento, 2); },
       EventoRegistrado(pedido, "101101", "001"),
       x211 + " A resposta traz o evento 101101 de sequência 001 da NFS-e " + k +
           ", não o evento 101101 de sequência 002 pedido da NFS-e " + k + ".\n"},
      {"no event", "/SefinNacional/nfse/" + k + "/eventos", [&](TOrvoNFSeX& n) { n.ConsultarEvento(k); }, "",
       x211 + "\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string arquivo = c.evento.empty() ? "" : EmpacotarNacional(c.evento);
    if (c.rota.ends_with("/002")) arquivo = foundation::EncodeBase64(arquivo);
    servico.Servidor.Route(c.rota, RespostaJson(c.evento.empty() ? "{\"eventos\":[]}"
                                                                 : "{\"eventos\":[{\"chaveAcesso\":\"" + k +
                                                                       "\",\"tipoEvento\":\"101101\",\"arquivoXml\":\"" +
                                                                       arquivo + "\"}]}"));
    c.chamar(nfse);
    const TNFSeConsultarEventoResponse& r = nfse.WebService().ConsultarEvento();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_FALSE(r.SucessoCanc);
    for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
      EXPECT_FALSE(e.path().filename().string().ends_with("-procEveNFSe.xml")) << e.path();
  }
}

// The note's queries and the send are answered only by what names what was asked or sent: a
// note of another key, a reply about another DPS, or one that names no key, is no answer and
// stores nothing.
TEST_F(ProvedorNacional, ANoteReplyAboutAnotherDocumentIsAnError) {
  servico.AtenderEmissao();
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(nfse.WebService().Emite().Sucesso) << Descricoes(nfse.WebService().Emite().Erros);
  const std::string nfseXml = nfse.NotasFiscais().Items(0)->XmlNfse();
  const std::string dps = "DPS355030821122233300018100001000000000000123";
  nfse.NotasFiscais().Clear();
  const std::string x203 = "X203 Não foi retornado nenhuma NFSe.";

  // By key: the stand-in's note is kChaveEmitida; asked for kChave.
  servico.Servidor.Route(std::string("/SefinNacional/nfse/") + kChave,
                         RespostaJson("{\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nfseXml) + "\"}"));
  nfse.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaNFSe().Erros), x203 + " A resposta traz a NFS-e " +
                                                                     kChaveEmitida + ", não a NFS-e " + kChave +
                                                                     " pedida.\n");
  EXPECT_FALSE(nfse.WebService().ConsultaNFSe().Sucesso);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  // By key, a reply without the note.
  servico.Servidor.Route(std::string("/SefinNacional/nfse/") + kChave, RespostaJson("{\"tipoAmbiente\":2}"));
  nfse.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaNFSe().Erros), x203 + "\n");

  // By DPS: another DPS, and no key.
  const struct {
    const char* caso;
    std::string corpo;
    std::string erro;
  } porDps[] = {
      {"another DPS", "{\"idDps\":\"DPS999\",\"chaveAcesso\":\"" + std::string(kChaveEmitida) + "\"}",
       x203 + " A resposta traz a DPS999, não a " + dps + " pedida.\n"},
      {"no key", "{\"idDps\":\"" + dps + "\"}", x203 + "\n"},
  };
  for (const auto& c : porDps) {
    SCOPED_TRACE(c.caso);
    servico.Servidor.Route("/SefinNacional/dps/" + dps, RespostaJson(c.corpo));
    nfse.ConsultarNFSePorRps(dps, "", "");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.idNota, "");
  }

  // The send answered about another DPS: no key taken, the note left unissued.
  servico.Servidor.Route("/SefinNacional/nfse",
                         RespostaJson("{\"idDps\":\"DPS999\",\"chaveAcesso\":\"" + std::string(kChaveEmitida) +
                                          "\",\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nfseXml) + "\"}",
                                      201));
  TNotaFiscal& nota = NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), x203 + " A resposta traz a DPS999, não a " + dps + " enviada.\n");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.Link, "");
  EXPECT_EQ(nota.XmlNfse(), "");
}

// The values of a reply that do not read fail it naming the field: the note's processing time in
// the send (no note stored), a distributed document's NSU.
TEST_F(ProvedorNacional, ANoteReplyValueThatDoesNotReadFailsTheAnswer) {
  servico.AtenderEmissao();
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  std::string nfseXml = nfse.NotasFiscais().Items(0)->XmlNfse();
  ASSERT_FALSE(nfseXml.empty());
  nfse.NotasFiscais().Clear();
  nfseXml = std::regex_replace(nfseXml, std::regex("<dhProc>[^<]*</dhProc>"), "<dhProc>2026-13-45T10:00:00</dhProc>");

  servico.Servidor.Route("/SefinNacional/nfse",
                         RespostaJson("{\"idDps\":\"DPS355030821122233300018100001000000000000123\","
                                      "\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nfseXml) + "\"}",
                                      201));
  TNotaFiscal& nota = NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "X999 Resposta do serviço ilegível: Campo <infNFSe/dhProc> com conteúdo inválido: "
                                 "\"2026-13-45T10:00:00\"\n");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(nota.XmlNfse(), "");

  servico.Servidor.Route("/SefinNacional/DFe/9", RespostaJson(
      "{\"StatusProcessamento\":\"DOCUMENTOS_LOCALIZADOS\",\"LoteDFe\":[{\"NSU\":\"9.5\",\"TipoDocumento\":\"NFSE\","
      "\"ArquivoXml\":\"\"}]}"));
  nfse.ConsultarDFe(9);
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultarDFe().Erros),
            "X999 Resposta do serviço ilegível: Campo NSU com conteúdo inválido: \"9.5\"\n");
}

// Every national-layout API builds its event request with the one national builder: for each
// provider and event, the request (alone, or inside the provider's "evento") is valid against the
// national schema once signed, numbered "001" after the key and at the end of its Id, with the
// description the schema names.
TEST(EventoNacional, EveryProviderSendsASchemaValidRequest) {
  const struct {
    const char* provedor;
    bool propria;
  } provedores[] = {
      {"PadraoNacional", false}, {"DBSeller", true}, {"Digifred", true},
      {"SimplISS", true},        {"Citta", true},    {"SilTecnologia", true},
  };
  const struct {
    TtpEvento tipo;
    const char* descricao;
  } eventos[] = {
      {TtpEvento::teCancelamento, "<xDesc>Cancelamento de NFS-e</xDesc>"},
      {TtpEvento::teCancelamentoSubstituicao, "<xDesc>Cancelamento de NFS-e por Substituicao</xDesc>"},
      {TtpEvento::teRejeicaoTomador, "<xDesc>Rejeição do Tomador</xDesc>"},
  };
  const rtl::TLocalClock relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
  for (const auto& p : provedores) {
    SCOPED_TRACE(p.provedor);
    TempDir pasta;
    const fs::path tabela = pasta.path() / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=https://127.0.0.1:9/nacional\r\n[" << p.provedor
        << "]\r\nVersao=1.01\r\n" << (p.propria ? "Params=APIPropria:\r\n" : "")
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" << p.provedor
        << "\r\nHomRecepcionar=https://127.0.0.1:9/cidade\r\n";
    TOrvoNFSeX nfse;
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    ASSERT_NE(provedor, nullptr);
    for (const auto& e : eventos) {
      SCOPED_TRACE(tpEventoParaStr(e.tipo));
      TNFSeEnviarEventoResponse r;
      TpedRegEvento& ped = r.InfEvento.pedRegEvento;
      ped.chNFSe = kChave;
      ped.tpEvento = e.tipo;
      ped.cMotivo = 1;
      ped.xMotivo = "Erro & omissão na emissão";
      ped.chSubstituta = kChaveEmitida;
      ped.tpAmb = 2;
      ped.verAplic = "Orvo-1.0";
      ped.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
      provedor->MontarPedidoEvento(r);
      ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0)->Descricao;
      const std::string& xml = r.ArquivoEnvio;
      const std::string codigo = foundation::FiltrarDigitos(tpEventoParaStr(e.tipo));
      EXPECT_NE(xml.find(std::string("<infPedReg Id=\"PRE") + kChave + codigo + "001\">"), std::string::npos) << xml;
      EXPECT_NE(xml.find("</chNFSe><nPedRegEvento>001</nPedRegEvento>"), std::string::npos) << xml;
      EXPECT_NE(xml.find(e.descricao), std::string::npos) << xml;
      const bool envelope = xml.find("<evento ") != std::string::npos;
      dfe::TDFeSSL ssl;
      dfe::teste::PrepararAssinaturaDeTeste(ssl);
      const std::string assinado = envelope ? ssl.Assinar(xml, "evento", "infEvento", "", "", "", "Id")
                                            : ssl.Assinar(xml, "pedRegEvento", "infPedReg", "", "", "", "Id");
      dfe::TDFeSSL validador;
      validador.SetSSLXmlSignLib(dfe::xsLibXml2);
      std::string msg;
      const fs::path esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2" /
                               (envelope ? "evento_v1.01.xsd" : "pedRegEvento_v1.01.xsd");
      EXPECT_TRUE(validador.Validar(assinado, esquema.string(), msg)) << msg << "\n" << assinado;
    }
  }
  rtl::SetLocalClock(relogio);
}

TEST_F(ProvedorNacional, AnEventWithoutAKeyIsRefusedUnsent) {
  TInfEvento evento;
  nfse.EnviarEvento(evento);
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros), "X118 Chave da NFSe não informada.\n");
  EXPECT_TRUE(servico.Servidor.Requests().empty());
}

TEST_F(ProvedorNacional, EachQueryGoesToItsPathWithItsValuesEncoded) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeX&)> chamar;
    std::string caminho;
  };
  const std::string k = kChave;
  const Caso casos[] = {
      {"all events", [&](TOrvoNFSeX& n) { n.ConsultarEvento(k); }, "/nfse/" + k + "/eventos"},
      {"events of a type", [&](TOrvoNFSeX& n) { n.ConsultarEvento(k, TtpEvento::teCancelamento); },
       "/nfse/" + k + "/eventos/101101"},
      {"one event", [&](TOrvoNFSeX& n) { n.ConsultarEvento(k, TtpEvento::teCancelamento, 2); },
       "/nfse/" + k + "/eventos/101101/002"},
      {"DF-e by key", [&](TOrvoNFSeX& n) { n.ConsultarDFe(k); }, "/NFSe/" + k + "/Eventos"},
      {"DF-e by NSU for a CNPJ", [&](TOrvoNFSeX& n) { n.ConsultarDFe("11222333000181", 5); },
       "/DFe/5?cnpjConsulta=11222333000181"},
      {"DF-e by NSU", [&](TOrvoNFSeX& n) { n.ConsultarDFe(7); }, "/DFe/7"},
      {"NFS-e by key", [&](TOrvoNFSeX& n) { n.ConsultarNFSePorChave(k); }, "/nfse/" + k},
      {"DANFSe", [&](TOrvoNFSeX& n) { n.ObterDANFSE(k); }, "/danfse/" + k},
      {"withholdings", [&](TOrvoNFSeX& n) {
         n.ConsultarParametros(TParamMunic::pmRetencoes, "010101001", rtl::EncodeDate(2026, 3, 9));
       }, "/parametrizacao/3550308/03-09-2026/retencoes"},
      {"agreement", [&](TOrvoNFSeX& n) {
         n.ConsultarParametros(TParamMunic::pmConvenio, "010101001", rtl::EncodeDate(2026, 3, 9));
       }, "/parametrizacao/3550308/convenio"},
      {"rate history", [&](TOrvoNFSeX& n) { n.ConsultarParametros(TParamMunic::pmHistoricoAliquota, "010101001"); },
       "/parametrizacao/3550308/01.01.01.001/historicoaliquotas"},
      {"rate of a short code", [&](TOrvoNFSeX& n) {
         n.ConsultarParametros(TParamMunic::pmAliquota, "0101", rtl::EncodeDate(2026, 12, 1));
       }, "/parametrizacao/3550308/01.01../12-01-2026/aliquota"},
      {"benefit", [&](TOrvoNFSeX& n) {
         n.ConsultarParametros(TParamMunic::pmBeneficios, "", rtl::EncodeDate(2026, 12, 1), "35/01 x");
       }, "/parametrizacao/3550308/35%2F01%20x/12-01-2026/beneficio"},
      // A key can never climb out of its resource or add a query.
      {"hostile key", [&](TOrvoNFSeX& n) { n.ConsultarNFSePorChave("../x?y=1"); }, "/nfse/%2E%2E%2Fx%3Fy%3D1"},
  };
  for (const Caso& c : casos) {
    servico.Servidor.ClearRequests();
    c.chamar(nfse);
    const auto pedidos = servico.Servidor.Requests();
    ASSERT_EQ(pedidos.size(), 1u) << c.nome;
    EXPECT_EQ(pedidos[0].method, "GET") << c.nome;
    EXPECT_EQ(pedidos[0].target, "/SefinNacional" + c.caminho) << c.nome;
    EXPECT_EQ(pedidos[0].body, "") << c.nome;
  }
}

TEST_F(ProvedorNacional, QueriesWithoutTheirKeyAreRefusedUnsent) {
  nfse.ConsultarEvento("");
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultarEvento().Erros), "X118 Chave da NFSe não informada.\n");
  nfse.ObterDANFSE("");
  EXPECT_EQ(Descricoes(nfse.WebService().ObterDANFSE().Erros), "X118 Chave da NFSe não informada.\n");
  EXPECT_TRUE(servico.Servidor.Requests().empty());
}

TEST_F(ProvedorNacional, ALotOfDistributedDocumentsStoresTheNfseAndReadsTheEvent) {
  servico.AtenderEmissao();
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const std::string nfseXml = nfse.NotasFiscais().Items(0)->XmlNfse();
  ASSERT_FALSE(nfseXml.empty());
  nfse.NotasFiscais().Clear();
  const std::string evento = EventoRegistrado("<pedRegEvento><infPedReg><chNFSe>" + std::string(kChave) +
                                                  "</chNFSe></infPedReg></pedRegEvento>",
                                              "101101");
  servico.Servidor.Route("/SefinNacional/DFe/9", RespostaJson(
      "{\"StatusProcessamento\":\"DOCUMENTOS_LOCALIZADOS\",\"DataHoraProcessamento\":\"2026-12-14T11:00:00-03:00\","
      "\"LoteDFe\":[{\"NSU\":9,\"ChaveAcesso\":\"" + std::string(kChave) + "\",\"TipoDocumento\":\"NFSE\","
      "\"ArquivoXml\":\"" + EmpacotarNacional(nfseXml) + "\"},{\"NSU\":10,\"ChaveAcesso\":\"" + kChave +
      "\",\"TipoDocumento\":\"EVENTO\",\"TipoEvento\":\"CANCELAMENTO\",\"ArquivoXml\":\"" + EmpacotarNacional(evento) +
      "\"}]}"));
  nfse.ConsultarDFe(9);
  const TNFSeConsultarDFeResponse& r = nfse.WebService().ConsultarDFe();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(r.Situacao, "DOCUMENTOS_LOCALIZADOS");
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NSU, 9);
  EXPECT_EQ(r.Resumos.Items(0)->TipoDoc, "NFSE");
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>1</nNFSe>"), std::string::npos);
  EXPECT_EQ(r.Resumos.Items(1)->NSU, 10);
  EXPECT_EQ(r.Resumos.Items(1)->tpEvento, TtpEvento::teCancelamento);
  EXPECT_EQ(r.Resumos.Items(1)->idNota, kChave);
  EXPECT_EQ(r.Resumos.Items(1)->idEvento, std::string(kChave) + "101101001");
}

TEST_F(ProvedorNacional, ParameterRepliesBecomeDisplayLines) {
  const std::string d1 = rtl::DateTimeToStr(rtl::EncodeDate(2024, 1, 1));
  const std::string d2 = rtl::DateTimeToStr(rtl::EncodeDate(2025, 12, 31));
  servico.Servidor.Route("/SefinNacional/parametrizacao/3550308/03-09-2026/retencoes", RespostaJson(
      "{\"mensagem\":\"ok\",\"dataHoraProcessamento\":\"14/12/2026 10:00:00\",\"retencoes\":{"
      "\"artigoSexto\":{\"habilitado\":\"1\",\"historico\":[{\"dataInicioVigencia\":\"2024-01-01\","
      "\"dataFimVigencia\":\"2025-12-31\"}]},"
      "\"retencoesMunicipais\":[{\"descricao\":\"Construcao\",\"dataInicioVigencia\":\"2024-01-01\","
      "\"servicos\":[{\"codigoCompleto\":\"07.02.01.000\"}]}],"
      "\"respTrib\":[{\"tpInsc\":\"1\",\"insc\":\"11222333000181\"}]}}"));
  servico.Servidor.Route("/SefinNacional/parametrizacao/3550308/convenio", RespostaJson(
      "{\"parametrosConvenio\":{\"aderenteAmbienteNacional\":\"1\",\"aderenteEmissorNacional\":\"0\","
      "\"aderenteMAN\":\"1\",\"origCad\":\"2\",\"permiteAproveitametoDeCreditos\":\"true\"}}"));
  servico.Servidor.Route("/SefinNacional/parametrizacao/3550308/01.01.01.001/historicoaliquotas", RespostaJson(
      "{\"aliquotas\":{\"01.01.01.001\":[{\"Incidencia\":\"Local\",\"Aliq\":\"2.5\",\"DtIni\":\"2024-01-01\","
      "\"DtFim\":\"2025-12-31\"}]}}"));
  struct Caso {
    TParamMunic tipo;
    std::vector<std::string> linhas;
  };
  const Caso casos[] = {
      {TParamMunic::pmRetencoes,
       {"Mensagem: ok", "Habilitado: 1", "Data Inicial: " + d1, "Data Final: " + d2, "Descrição: Construcao",
        "Data Inicial: " + d1, "Data Final: ", "Código: 07.02.01.000", "Tipo Inscrição: 1",
        "Inscrição: 11222333000181"}},
      {TParamMunic::pmConvenio,
       {"Mensagem: ", "Aderente ao Ambiente Nacional: 1 - Sim", "Aderente ao Emissor Nacional: 0 - Não",
        "Aderente ao MAN: 1 - Sim", "orig Cad: 2", "Permite Aproveitameto de Créditos: true"}},
      {TParamMunic::pmHistoricoAliquota,
       {"Mensagem: ", "Insidencia: Local", "Alíquota: 2.5", "Data Inicial: " + d1, "Data Final: " + d2}},
  };
  for (const Caso& c : casos) {
    nfse.ConsultarParametros(c.tipo, "010101001", rtl::EncodeDate(2026, 3, 9));
    const TNFSeConsultarParamResponse& r = nfse.WebService().ConsultarParam();
    EXPECT_EQ(Descricoes(r.Erros), "");
    std::vector<std::string> linhas;
    for (int i = 0; i < r.Parametros.Count(); ++i) linhas.push_back(r.Parametros[i]);
    EXPECT_EQ(linhas, c.linhas);
  }
}

TEST_F(ProvedorNacional, OnlyAPdfIsSavedAsTheDanfse) {
  const std::string rota = std::string("/SefinNacional/danfse/") + kChave;
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n%%EOF\n";
  struct Caso {
    const char* nome;
    CannedResponse resposta;
    std::string erros;
  };
  CannedResponse comoPdf = CannedResponse::Text(pdf, "application/pdf");
  const Caso casos[] = {
      {"pdf", comoPdf, ""},
      {"not found", RespostaJson("{\"type\":\"about:blank\",\"title\":\"Not Found\",\"status\":404}", 404),
       std::string(Cod214) + " " + Desc214 + "\n"},
      {"json without errors", RespostaJson("{\"mensagem\":\"processando\"}"),
       std::string(Cod214) + " " + Desc214 + "\n"},
      {"json with an error", RespostaJson("{\"erros\":{\"codigo\":\"E1235\",\"descricao\":\"Chave invalida\"}}"),
       "E1235 Chave invalida\n"},
  };
  for (const Caso& c : casos) {
    fs::remove_all(pasta.path() / "pdf-teste");
    servico.Servidor.Route(rota, c.resposta);
    nfse.ObterDANFSE(kChave);
    const TNFSeObterDANFSEResponse& r = nfse.WebService().ObterDANFSE();
    EXPECT_EQ(Descricoes(r.Erros), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
    bool salvo = false;
    for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
      if (e.path().filename() == std::string(kChave) + "-nfse.pdf") {
        salvo = true;
        EXPECT_EQ(foundation::LerArquivoInteiro(e.path().string()), pdf);
        fs::remove(e.path());
      }
    EXPECT_EQ(salvo, c.erros.empty()) << c.nome;
  }
}

TEST_F(ProvedorNacional, AServiceWithoutAnAddressNamesTheEnvironment) {
  const fs::path tabela = pasta.path() / "sem-endereco.ini";
  std::ofstream(tabela, std::ios::binary)
      << "[PadraoNacional]\r\nVersao=1.01\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n";
  TOrvoNFSeX outro;
  outro.Configuracoes().Arquivos().SetIniServicos(tabela.string());
  outro.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  outro.ObterDANFSE(kChave);
  EXPECT_EQ(Descricoes(outro.WebService().ObterDANFSE().Erros),
            std::string(Cod999) + " " + Desc999 +
                "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor.\n");
}

// The host and base path the national API's own OpenAPI file gives its service.
std::string EnderecoDaOpenApi(const char* ambiente, const std::string& arquivo) {
  const fs::path caminho = orvo::testing::SharedDataDir() / "endpoints" / "nfse-nacional" / "openapi" / ambiente / arquivo;
  auto json = foundation::TOrvoJSONObject::Parse(foundation::LerArquivoInteiro(caminho.string()));
  std::string base = json->GetAsString("basePath");
  while (base.ends_with('/')) base.pop_back();
  return "https://" + json->GetAsString("host") + base;
}

TEST_F(ProvedorNacional, TheBuiltInTableGivesEveryNationalServiceItsPublicAddress) {
  struct Caso {
    int ambiente;
    const char* pasta;
    std::string sefin;
    const char* adn;
  };
  const Caso casos[] = {
      {1, "production", EnderecoDaOpenApi("production", "prod - API NFS-e - Sefin Nacional (v1).json"),
       "https://adn.nfse.gov.br"},
      {2, "homologation", EnderecoDaOpenApi("homologation", "API NFS-e - Sefin Nacional (v1).json"),
       "https://adn.producaorestrita.nfse.gov.br"},
  };
  for (const Caso& c : casos) {
    TOrvoNFSeX componente;
    componente.Configuracoes().WebServices().Ambiente =
        c.ambiente == 1 ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao;
    componente.Configuracoes().Geral().LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv101;
    componente.Configuracoes().Geral().SetCodigoMunicipio(3550308);
    auto* provedor = dynamic_cast<TOrvoNFSeProviderPadraoNacional*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    EXPECT_EQ(componente.Configuracoes().Geral().Versao(), TVersaoNFSe::ve101);
    const TConfigWebServices& ws = provedor->ConfigWebServices();
    const TWebserviceInfo& w = c.ambiente == 1 ? ws.Producao : ws.Homologacao;
    for (const std::string* url : {&w.GerarNFSe, &w.ConsultarNFSeRps, &w.ConsultarNFSePorChave, &w.EnviarEvento,
                                   &w.ConsultarEvento})
      EXPECT_EQ(*url, c.sefin) << c.pasta;
    EXPECT_EQ(w.ObterDANFSE, c.adn) << c.pasta;
    EXPECT_EQ(w.ConsultarParam, c.adn) << c.pasta;
    EXPECT_EQ(w.ConsultarDFe, std::string(c.adn) + "/contribuintes") << c.pasta;
  }
}

TEST_F(ProvedorNacional, EventQueryRepliesAreUnpackedOnceOrTwiceByTheirKind) {
  const std::string k = kChave;
  const std::string pedido = "<pedRegEvento><infPedReg><chNFSe>" + k + "</chNFSe></infPedReg></pedRegEvento>";
  struct Caso {
    const char* nome;
    std::string rota;
    int vezesBase64;
    std::function<void(TOrvoNFSeX&)> chamar;
    const char* seq;
  };
  const Caso casos[] = {
      {"all events", "/SefinNacional/nfse/" + k + "/eventos", 1, [&](TOrvoNFSeX& n) { n.ConsultarEvento(k); }, "001"},
      {"one event", "/SefinNacional/nfse/" + k + "/eventos/101101/002", 2,
       [&](TOrvoNFSeX& n) { n.ConsultarEvento(k, TtpEvento::teCancelamento, 2); }, "002"},
  };
  for (const Caso& c : casos) {
    std::string arquivo = EmpacotarNacional(EventoRegistrado(pedido, "101101", c.seq));
    if (c.vezesBase64 == 2) arquivo = foundation::EncodeBase64(arquivo);
    servico.Servidor.Route(c.rota, RespostaJson("{\"eventos\":[{\"chaveAcesso\":\"" + k +
                                                "\",\"tipoEvento\":\"101101\",\"arquivoXml\":\"" + arquivo + "\"}]}"));
    c.chamar(nfse);
    const TNFSeConsultarEventoResponse& r = nfse.WebService().ConsultarEvento();
    EXPECT_EQ(Descricoes(r.Erros), "") << c.nome;
    ASSERT_EQ(r.Resumos.Count(), 1) << c.nome;
    EXPECT_EQ(r.Resumos.Items(0)->ChaveDFe, k);
    EXPECT_EQ(r.Resumos.Items(0)->TipoEvento, "e101101");
    EXPECT_EQ(r.Resumos.Items(0)->TipoDoc, "Evento de " + tpEventoParaDescricao(TtpEvento::teCancelamento));
    EXPECT_EQ(r.idEvento, k + "101101" + c.seq) << c.nome;
    EXPECT_TRUE(r.SucessoCanc) << c.nome;
    EXPECT_EQ(r.idNota, k);
  }
}

TEST_F(ProvedorNacional, ServerMessagesComeFromEveryListSpelling) {
  servico.Servidor.Route("/SefinNacional/nfse", RespostaJson(
      "{\"Erros\":[{\"Codigo\":\"E0001\",\"Descricao\":\"Primeiro\",\"Complemento\":\"corrija\"},{\"Codigo\":\"\"}],"
      "\"erro\":{\"codigo\":\"E0002\",\"descricao\":\"Segundo\"},"
      "\"alertas\":[{\"codigo\":\"A0001\",\"descricao\":\"Aviso\"}]}", 400));
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "E0001 Primeiro\nE0002 Segundo\n");
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Correcao, "corrija");
  EXPECT_EQ(Descricoes(r.Alertas), "A0001 Aviso\n");
  EXPECT_FALSE(r.Sucesso);
}

TEST_F(ProvedorNacional, SpecialTaxRegimeCodesOfTheNationalLayout) {
  auto& p = dynamic_cast<TOrvoNFSeProviderPadraoNacional&>(*nfse.Provider());
  using enum TnfseRegimeEspecialTributacao;
  struct Caso {
    TnfseRegimeEspecialTributacao valor;
    const char* codigo;
    const char* descricao;
  };
  for (const Caso& c : {Caso{retNenhum, "0", "0 - Nenhum"}, Caso{retCooperativa, "1", "1 - Cooperativa"},
                        Caso{retEstimativa, "2", "2 - Estimativa"},
                        Caso{retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
                        Caso{retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
                        Caso{retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
                        Caso{retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
                        Caso{retOutros, "9", "9 - Outros"}, Caso{retLucroReal, "", ""}}) {
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(c.valor), c.codigo);
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(c.valor), c.descricao);
    if (*c.codigo == '\0') continue;
    bool ok = false;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, c.codigo), c.valor);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), retNenhum) << "an unknown code falls back to the first";
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orvo::nfse::teste
