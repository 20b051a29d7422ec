// The event, CSC, distribution and generic-send clients against the tax-service stand-in, which
// checks the requests as the authorities do (batch schema, each event's signature and detail):
// where each event kind is sent, the processed events the replies produce, the component's
// EnviarEvento, Cancelamento, AdministrarCSC and distribution, and the mail of an event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "foundation/compress.h"
#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/danfe_nfe_base.h"
#include "nfe/events/nfe_evento_test_support.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/mensagens_test_support.h"
#include "nfe/messages/nfe_ret_adm_csc.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/smtp_server.h"

namespace orvo::nfe {
namespace {

using namespace teste;
using orvo::testing::CommandResult;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

std::filesystem::path EsquemaCompleto(const std::string& nome) { return PastaDeSchemas() / nome; }

std::vector<std::string> ArquivosEm(const std::filesystem::path& pasta) {
  std::vector<std::string> achados;
  if (!std::filesystem::exists(pasta)) return achados;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) achados.push_back(e.path().string());
  std::sort(achados.begin(), achados.end());
  return achados;
}

// The situation reply of an authorised note.
std::string RetConsSit100(const std::string& chave, const std::string& digest) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\"><retConsSitNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T12:00:00-03:00</dhRecbto>"
         "<chNFe>" + chave + "</chNFe>" + Protocolo({chave, digest}, 100) + "</retConsSitNFe></nfeResultMsg>";
}

class EventosNFe : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    nfe.Configuracoes().Arquivos().SetPathSchemas(PastaDeSchemas().string());
  }
  void TearDown() override { EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front(); }

  // The authority of the path checks every request and answers the batch with `cStat`.
  void Autoridade(const std::string& rota, int cStat = 128, StatusDoItem status = [](size_t) { return 135; }) {
    AutoridadeDeEventos(rota, cStat, std::move(status));
  }

  TInfEvento& NovoEvento(TOrvoTipoEvento tipo, int modelo = 55) {
    TInfEvento& e = nfe.EventoNFe().Evento.New()->InfEvento;
    PreencherEvento(e, tipo, modelo);
    return e;
  }

  // A signed note the situation query answers as authorised.
  NotaFiscal& NotaAutorizadaNaConsulta() {
    NotaFiscal& nota = NovaNFe();
    nota.Assinar();
    sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo",
                        {[chave = nota.NumID(), digest = nota.NFe().signature.DigestValue](const RecordedRequest&) {
                          return RetConsSit100(chave, digest);
                        }});
    return nota;
  }

  TNFeEnvEvento& envio() { return nfe.WebServices().EnvEvento(); }
  TArquivosConfNFe& arquivos() { return nfe.Configuracoes().Arquivos(); }
};

// ---- Where each kind goes -------------------------------------------------------------------------

TEST_F(EventosNFe, EachKindReachesTheAuthorityThatReceivesIt) {
  struct Caso {
    const char* nome;
    TOrvoTipoEvento tipo;
    int modeloDaChave;
    TqzdModeloDF modelo;
    dfe::TOrvoTipoEmissao forma;
    const char* uf;
    const char* rota;
  } casos[] = {
      {"correction letter", teCCe, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFe_SP_H/RecepcaoEvento"},
      {"cancellation", teCancelamento, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "MG",
       "/NFe_SP_H/RecepcaoEvento"},
      {"recipient's acknowledgement", teManifDestCiencia, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal,
       "SP", "/NFe_AN_H/RecepcaoEvento"},
      {"EPEC of an NFC-e issuer of SP", teEPECNFe, 65, TqzdModeloDF::moNFCe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFCe_SP_H/EventoEPEC"},
      {"EPEC of an NF-e issuer", teEPECNFe, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFe_AN_H/RecepcaoEvento"},
      {"EPEC of an NFC-e issuer elsewhere", teEPECNFe, 65, TqzdModeloDF::moNFCe, dfe::TOrvoTipoEmissao::teNormal, "MG",
       "/NFCe_AN_H/RecepcaoEvento"},
      {"reconciliation of an NF-e", teConcFinanceira, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFe_SVRS_H/RecepcaoEvento"},
      {"reconciliation of an NFC-e", teConcFinanceira, 65, TqzdModeloDF::moNFCe, dfe::TOrvoTipoEmissao::teNormal,
       "SP", "/NFCe_SP_H/RecepcaoEvento"},
      {"failed delivery", teInsucessoEntregaNFe, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFe_SVRS_H/RecepcaoEvento"},
      {"generic cancellation", teCancGenerico, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teNormal, "SP",
       "/NFe_SVRS_H/RecepcaoEvento"},
      {"correction letter in SVC-AN", teCCe, 55, TqzdModeloDF::moNFe, dfe::TOrvoTipoEmissao::teSVCAN, "SP",
       "/NFe_SVC-AN_H/RecepcaoEvento"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
    nfe.Configuracoes().Geral().FormaEmissao = c.forma;
    nfe.Configuracoes().WebServices().SetUF(c.uf);
    nfe.EventoNFe().Evento.Clear();
    NovoEvento(c.tipo, c.modeloDaChave);
    Autoridade(c.rota);
    EXPECT_TRUE(nfe.EnviarEvento(7));
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_EQ(sefaz.Requests()[0].Path(), c.rota);
    EXPECT_EQ(Acao(sefaz.Requests()[0]),
              "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento");
    EXPECT_EQ(envio().EventoRetorno().retEvento.Count(), 1);
  }
}

// ---- A batch of several events ----------------------------------------------------------------

TEST_F(EventosNFe, EachRegisteredEventKeepsItsOwnRequestAndAnswer) {
  arquivos().SalvarEvento = true;
  arquivos().PathEvento = (dir / "eventos").string();
  NotaFiscal& primeira = NovaNFe();
  NotaFiscal& segunda = NovaNFe();
  segunda.NFe().Ide.nNF = 322;
  primeira.GerarXML();
  segunda.GerarXML();
  struct {
    NotaFiscal* nota;
    int sequencia;
  } cartas[] = {{&primeira, 1}, {&primeira, 2}, {&segunda, 0}};
  for (const auto& c : cartas) {
    TInfEvento& e = nfe.EventoNFe().Evento.New()->InfEvento;
    e.tpEvento = teCCe;
    e.chNFe = c.nota->NumID();
    e.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
    e.nSeqEvento = c.sequencia;  // 0 goes as 1
    e.detEvento.xCorrecao = "Correção " + std::to_string(c.sequencia) + " do endereço de entrega";
  }
  Autoridade("/NFe_SP_H/RecepcaoEvento");
  ASSERT_TRUE(nfe.EnviarEvento(42));

  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const RecordedRequest pedido = sefaz.Requests()[0];
  EXPECT_EQ(pedido.body.find("Header"), std::string::npos);
  const std::vector<std::string> enviados = TaxServiceStandIn::Payloads(pedido, "evento");
  ASSERT_EQ(enviados.size(), 3u);
  for (const std::string& e : enviados) {
    // No condition of use was given: the standard text goes; the author is the document's issuer.
    EXPECT_NE(e.find("<xCondUso>" + std::string(kCondicoesDeUsoCCe) + "</xCondUso>"), std::string::npos) << e;
    EXPECT_NE(e.find("<CNPJ>" + primeira.NFe().Emit.CNPJCPF + "</CNPJ>"), std::string::npos) << e;
  }

  const std::string pasta = foundation::PastaComBarra(arquivos().GetPathEvento(teCCe, kCNPJEmpresa));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TInfEventoCollectionItem& item = *nfe.EventoNFe().Evento.Items(i);
    const std::string id = "ID110110" + cartas[i].nota->NumID() + (i == 1 ? "02" : "01");
    EXPECT_EQ(item.InfEvento.id, id);  // the identifier the request was written with
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.nProt, "13526000000010" + std::to_string(i));
    const std::string arquivo = pasta + id.substr(2) + "-procEventoNFe.xml";
    EXPECT_EQ(item.RetInfEvento.NomeArquivo, arquivo);
    const std::string processado = ReadFileBytes(arquivo);
    EXPECT_EQ(processado, item.RetInfEvento.XML);
    // Its own event, signature and answer: nothing of the other events.
    EXPECT_NE(processado.find("<infEvento Id=\"" + id + "\">"), std::string::npos);
    EXPECT_EQ(foundation::ConteudoDaTagXml(processado, "Signature", false, false),
              foundation::ConteudoDaTagXml(enviados[i], "Signature", false, false));
    EXPECT_NE(processado.find("<nProt>13526000000010" + std::to_string(i) + "</nProt>"), std::string::npos);
    EXPECT_EQ(Elementos(processado, "infEvento").size(), 2u);
    EXPECT_EQ(ErrosDoSchema(processado, "procEventoNFe_v1.00.xsd"), "");
    const CommandResult assinatura = VerificarAssinaturaComXmlsec(arquivo, "infEvento");
    EXPECT_EQ(assinatura.status, 0) << assinatura.output;
  }
  EXPECT_EQ(ArquivosEm(dir / "eventos").size(), 3u);
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeEvento, TStatusOrvoNFe::stIdle}));
  const std::string texto = "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_EVENTOS_PL_100 \r\n"
                            "Status Código: 128 \r\nStatus Descrição: Lote de Evento Processado \r\n"
                            "Recebimento: 14/12/2026 11:02:00 \r\n";
  EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
}

TEST_F(EventosNFe, RefusedEventIsStoredWithoutAProcessedFile) {
  arquivos().SalvarEvento = true;
  arquivos().PathEvento = (dir / "eventos").string();
  NovoEvento(teCCe);
  NovoEvento(teCCe).nSeqEvento = 2;
  Autoridade("/NFe_SP_H/RecepcaoEvento", 128, [](size_t i) { return i == 0 ? 573 : 135; });
  ASSERT_TRUE(nfe.EnviarEvento(1));
  const TRetInfEvento& recusado = nfe.EventoNFe().Evento.Items(0)->RetInfEvento;
  EXPECT_EQ(recusado.cStat, 573);
  EXPECT_EQ(recusado.xMotivo, "Rejeicao: Duplicidade de evento");
  EXPECT_EQ(recusado.NomeArquivo, "");
  EXPECT_EQ(recusado.XML, "");
  EXPECT_EQ(nfe.EventoNFe().Evento.Items(1)->RetInfEvento.cStat, 135);
  const std::vector<std::string> salvos = ArquivosEm(dir / "eventos");
  ASSERT_EQ(salvos.size(), 1u);
  EXPECT_NE(salvos[0].find(Chave() + "02-procEventoNFe.xml"), std::string::npos);
}

// A reply about another batch, an answer about another key, kind or sequence than the events
// sent, or a processed batch that leaves an event unanswered: a failure naming both, the event
// takes no answer and no processed file is written.
TEST_F(EventosNFe, AReplyAboutAnotherBatchOrEventIsAFailure) {
  arquivos().SalvarEvento = true;
  arquivos().PathEvento = (dir / "eventos").string();
  const std::string nossa = Chave(), alheia = Chave(55, 2);
  const std::string enviado = "enviado evento 110110 nº 1 da chave " + nossa;
  const std::string sobre = "Resposta do serviço sobre ";
  struct {
    const char* caso;
    std::string de, para, mensagem;
  } casos[] = {
      {"another batch", "<idLote>1</idLote>", "<idLote>2</idLote>", sobre + "outro lote: lote 2, enviado 1"},
      {"another key", "<chNFe>" + nossa + "</chNFe>", "<chNFe>" + alheia + "</chNFe>",
       sobre + "outro evento: evento 110110 nº 1 da chave " + alheia + ", " + enviado},
      {"another sequence", "<nSeqEvento>1</nSeqEvento>", "<nSeqEvento>3</nSeqEvento>",
       sobre + "outro evento: evento 110110 nº 3 da chave " + nossa + ", " + enviado},
      {"another kind", "<tpEvento>110110</tpEvento>", "<tpEvento>110111</tpEvento>",
       sobre + "outro evento: evento 110111 nº 1 da chave " + nossa + ", " + enviado},
      {"no answer", "<retEvento", "<outroEvento",
       sobre + "outro evento: sem resposta ao evento 110110 nº 1 da chave " + nossa + ", " + enviado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfe.EventoNFe().Evento.Clear();
    NovoEvento(teCCe);
    sefaz.ReplyScripted("/NFe_SP_H/RecepcaoEvento", {[&c](const RecordedRequest& r) {
                          std::string resposta = RetEnvEvento(r, 128, [](size_t) { return 135; });
                          const size_t em = resposta.find(c.de, resposta.find("<retEvento"));
                          const size_t onde = c.de.starts_with("<idLote") ? resposta.find(c.de) : em;
                          if (onde != std::string::npos) resposta.replace(onde, c.de.size(), c.para);
                          if (c.de == "<retEvento")
                            resposta.replace(resposta.find("</retEvento>"), 12, "</outroEvento>");
                          return resposta;
                        }});
    EXPECT_EQ(ExceptionMessage([&] { nfe.EnviarEvento(1); }), c.mensagem);
    EXPECT_EQ(envio().EventoRetorno().cStat, 0);
    EXPECT_EQ(envio().EventoRetorno().xMotivo, "");
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0)->RetInfEvento.cStat, 0);
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0)->RetInfEvento.XML, "");
    EXPECT_TRUE(ArquivosEm(dir / "eventos").empty());
  }
}

// A processed batch of two events of one note answered by a single refusal that leaves out type
// and sequence: that answer stands for one event, so the other is left without an answer and the
// reply is a failure naming it, never a batch where the second event reads no result.
TEST_F(EventosNFe, OneAnswerWithoutTypeOrSequenceAnswersOneEventOnly) {
  NovoEvento(teCCe);
  NovoEvento(teCCe).nSeqEvento = 2;
  sefaz.ReplyScripted("/NFe_SP_H/RecepcaoEvento", {[](const RecordedRequest& r) {
                        std::string resposta = RetEnvEvento(r, 128, [](size_t) { return 573; });
                        const size_t primeira = resposta.find("<retEvento");
                        resposta.erase(primeira, resposta.find("</retEvento>") + 12 - primeira);
                        for (const std::string tag : {"tpEvento", "nSeqEvento"}) {
                          const size_t de = resposta.find("<" + tag + ">");
                          resposta.erase(de, resposta.find("</" + tag + ">") + tag.size() + 3 - de);
                        }
                        return resposta;
                      }});
  EXPECT_EQ(ExceptionMessage([&] { nfe.EnviarEvento(1); }),
            "Resposta do serviço sobre outro evento: sem resposta ao evento 110110 nº 2 da chave " + Chave() +
                ", enviado evento 110110 nº 1 da chave " + Chave() + ", evento 110110 nº 2 da chave " + Chave());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(nfe.EventoNFe().Evento.Items(i)->RetInfEvento.cStat, 0) << i;
}

TEST_F(EventosNFe, BatchesThatCannotGoStopBeforeSending) {
  Autoridade("/NFe_SP_H/RecepcaoEvento");
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    std::string erro;
  } casos[] = {
      {"empty batch", [] {}, "ERRO: Nenhum Evento adicionado ao Lote"},
      {"21 events",
       [this] {
         for (int i = 1; i <= 21; ++i) NovoEvento(teCCe).nSeqEvento = i;
       },
       "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
      {"key not loaded",
       [this] {
         NovaNFe().GerarXML();
         NovoEvento(teCCe).chNFe = Chave(55, 9);
       },
       "Não existe NFe com a chave [" + Chave(55, 9) + "] carregada"},
      {"kind without schema", [this] { NovoEvento(teRegistroPassagemMDFe); },
       "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe.EventoNFe().Evento.Clear();
    nfe.NotasFiscais().Clear();
    c.preparar();
    EXPECT_EQ(ExceptionMessage([&] { nfe.EnviarEvento(1); }), c.erro);
  }
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);
}

// ---- Cancellation ----------------------------------------------------------------------------------

TEST_F(EventosNFe, CancellationTakesTheProtocolTheAuthorityGives) {
  struct Caso {
    const char* nome;
    int cStatLote;
    std::string justificativa;
    std::string erro;  // how the failure begins
    size_t pedidos;
    int cStatEvento = 135;
  } casos[] = {
      {"registered", 128, "Pedido cancelado pelo cliente", "", 2},
      {"registered out of time", 128, "Pedido cancelado pelo cliente", "", 2, 155},
      {"batch refused", 489, "Pedido cancelado pelo cliente", "Rejeicao: CNPJ do autor do evento invalido", 2},
      // The batch processed, its event refused: the note is not cancelled.
      {"event refused", 128, "Pedido cancelado pelo cliente", "Rejeicao: Duplicidade de evento", 2, 573},
      // Refused before it reached the authority: the failure itself, not an empty reason.
      {"detail refused by its schema", 128, "Curta demais", "Falha na validação dos dados do Evento: ", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    NotaFiscal& nota = NovaNFe();
    nota.Assinar();
    const std::string chave = nota.NumID();
    const std::string digest = nota.NFe().signature.DigestValue;
    sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo",
                        {[chave, digest](const RecordedRequest&) { return RetConsSit100(chave, digest); }});
    Autoridade("/NFe_SP_H/RecepcaoEvento", c.cStatLote, [&c](size_t) { return c.cStatEvento; });
    const std::string erro = ExceptionMessage([&] { EXPECT_TRUE(nfe.Cancelamento(c.justificativa, 5)); });
    EXPECT_EQ(erro.substr(0, c.erro.size()), c.erro);
    EXPECT_EQ(erro.empty(), c.erro.empty()) << erro;

    const auto pedidos = sefaz.Requests();
    ASSERT_EQ(pedidos.size(), c.pedidos);
    EXPECT_EQ(pedidos[0].Path(), "/NFe_SP_H/NfeConsultaProtocolo");
    if (c.pedidos < 2) continue;
    EXPECT_EQ(pedidos[1].Path(), "/NFe_SP_H/RecepcaoEvento");
    const std::string evento = TaxServiceStandIn::Payload(pedidos[1], "infEvento");
    EXPECT_NE(evento.find("<cOrgao>35</cOrgao>"), std::string::npos) << evento;
    EXPECT_NE(evento.find("<chNFe>" + chave + "</chNFe>"), std::string::npos);
    EXPECT_NE(evento.find("<tpEvento>110111</tpEvento>"), std::string::npos);
    EXPECT_NE(evento.find("<nProt>135260000000001</nProt><xJust>Pedido cancelado pelo cliente</xJust>"),
              std::string::npos)
        << evento;
  }
}

// A reply that reads only partway leaves nothing for the cancellation to tell, nor for the next send
// to carry: the failure is the unreadable reply itself, and the next answer holds only its own items.
TEST_F(EventosNFe, AnUnreadableEventReplyLeavesNothingForTheNextSend) {
  NotaAutorizadaNaConsulta();
  const auto cortada = [](const RecordedRequest& r) {
    std::string resposta = RetEnvEvento(r, 128, [](size_t) { return 135; });
    // The batch head reads; the event's answer does not.
    resposta.replace(resposta.find("<dhRegEvento>"), 38, "<dhRegEvento>2026-12-14T11:0");
    return resposta;
  };
  const auto boa = [](const RecordedRequest& r) { return RetEnvEvento(r, 128, [](size_t) { return 135; }); };
  sefaz.ReplyScripted("/NFe_SP_H/RecepcaoEvento", {cortada, boa});

  const std::string erro = ExceptionMessage([&] { nfe.Cancelamento("Pedido cancelado pelo cliente", 5); });
  EXPECT_TRUE(erro.starts_with("Resposta do serviço ilegível: ")) << erro;
  EXPECT_EQ(envio().EventoRetorno().xMotivo, "");
  EXPECT_EQ(envio().EventoRetorno().retEvento.Count(), 0);

  EXPECT_EQ(ExceptionMessage([&] { EXPECT_TRUE(nfe.Cancelamento("Pedido cancelado pelo cliente", 6)); }), "");
  EXPECT_EQ(envio().EventoRetorno().idLote, 6);
  ASSERT_EQ(envio().EventoRetorno().retEvento.Count(), 1);
  EXPECT_EQ(envio().EventoRetorno().retEvento.Items(0)->RetInfEvento.cStat, 135);

  // A send refused before it goes tells its own failure, not the reason the last one kept.
  const std::string recusado = ExceptionMessage([&] { nfe.Cancelamento("Curta demais", 7); });
  EXPECT_TRUE(recusado.starts_with("Falha na validação dos dados do Evento: ")) << recusado;
  EXPECT_EQ(envio().EventoRetorno().retEvento.Count(), 0);
}

// A cancellation without protocol, of a document that carries none, asks the authority first.
TEST_F(EventosNFe, CancellationWithoutProtocolAsksTheAuthority) {
  const std::string chave = NotaAutorizadaNaConsulta().NumID();
  Autoridade("/NFe_SP_H/RecepcaoEvento");
  TInfEvento& e = NovoEvento(teCancelamento);
  e.chNFe = "";  // the loaded document's
  e.CNPJ = "";
  e.detEvento.nProt = "";
  e.nSeqEvento = 0;
  ASSERT_TRUE(nfe.EnviarEvento(3));
  ASSERT_EQ(sefaz.Requests().size(), 2u);
  const std::string evento = TaxServiceStandIn::Payload(sefaz.Requests()[1], "infEvento");
  EXPECT_NE(evento.find("<chNFe>" + chave + "</chNFe>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
  EXPECT_NE(evento.find("<nProt>135260000000001</nProt>"), std::string::npos);
}

// ---- CSC administration ------------------------------------------------------------------------

std::string RetAdmCsc(int cStat, const std::string& xMotivo) {
  return "<admCscNFCeResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><retAdmCscNFCe " +
         std::string(kNS) + " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo>" +
         (cStat == 150 ? "<dadosCsc><idCsc>000002</idCsc><codigoCsc>NOVOCODIGO0000000000000000000000000</codigoCsc>"
                         "</dadosCsc>"
                       : "") +
         "</retAdmCscNFCe></admCscNFCeResult>";
}

TEST_F(EventosNFe, CscRequestCarriesTheHeaderAndTheCodeToRevoke) {
  ConfigurarNFCe();
  struct Caso {
    int cStat;
    std::string erro;
  } casos[] = {{150, ""}, {462, "Rejeicao: Codigo Identificador do CSC invalido"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cStat);
    sefaz.ClearRequests();
    sefaz.ReplyScripted("/NFCe_SP_H/AdministrarCSCNFCe", {[&c](const RecordedRequest&) {
                          return RetAdmCsc(c.cStat, c.erro.empty() ? "Consulta realizada com sucesso" : c.erro);
                        }});
    EXPECT_EQ(ExceptionMessage([&] {
                EXPECT_TRUE(nfe.AdministrarCSC("11222333", TqzdIndOperacao::ioRevogaCSC, 1, "CODIGOANTIGO123"));
              }),
              c.erro);
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const RecordedRequest r = sefaz.Requests()[0];
    EXPECT_NE(r.body.find("<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><cUF>35</cUF>"
                          "<versaoDados>1.00</versaoDados></nfeCabecMsg>"),
              std::string::npos)
        << r.body;
    EXPECT_NE(r.body.find("<admCscNFCe " + std::string(kNS) + " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp>"
                          "<raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
                          "<codigoCsc>CODIGOANTIGO123</codigoCsc></dadosCsc></admCscNFCe>"),
              std::string::npos)
        << r.body;
    EXPECT_EQ(Acao(r), "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe");
    EXPECT_EQ(nfe.WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().dadosCsc.Count(), c.cStat == 150 ? 1 : 0);
  }
  EXPECT_EQ(nfe.WebServices().AdministrarCSCNFCe().HeaderElement, "nfeCabecMsg");  // as it was before the run
}

// ---- Document distribution ----------------------------------------------------------------------

std::string ResEvento(const std::string& chave) {
  return "<resEvento " + std::string(kNS) + " versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ>"
         "<chNFe>" + chave + "</chNFe><dhEvento>2026-12-11T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><xEvento>Carta de Correcao</xEvento>"
         "<dhRecbto>2026-12-11T10:00:05-03:00</dhRecbto><nProt>135260000000002</nProt></resEvento>";
}

std::string ProcEventoDistribuido(const std::string& chave) {
  return "<procEventoNFe " + std::string(kNS) + " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110" +
         chave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-12-11T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>AN</verAplic>"
         "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2026-12-11T10:00:05-03:00</dhRegEvento><nProt>135260000000002</nProt></infEvento></retEvento>"
         "</procEventoNFe>";
}

class DistribuicaoNFe : public EventosNFe {
 protected:
  void SetUp() override {
    EventosNFe::SetUp();
    sefaz.CheckRequests(kRota, {sefaz.SchemaCheck("distDFeInt", EsquemaCompleto("distDFeInt_v1.01.xsd"))});
    sefaz.ReplyScripted(kRota, {[this](const RecordedRequest&) { return resposta; }});
    arquivos().Salvar = true;
    arquivos().SetPathSalvar((dir / "down").string());
  }
  TDistribuicaoDFe& dist() { return nfe.WebServices().DistribuicaoDFe(); }
  static constexpr const char* kRota = "/NFe_AN_H/NFeDistribuicaoDFe";
  std::string resposta = RetDist(137, "");
};

TEST_F(DistribuicaoNFe, RequestAsksOneQueryGroup) {
  struct Caso {
    const char* nome;
    std::string cnpj, ultNSU, nsu, chave;
    std::string esperado;
  } casos[] = {
      {"NSU and key", "1222333000181", "", "77", Chave(),
       "<CNPJ>01222333000181</CNPJ><consNSU><NSU>000000000000077</NSU></consNSU>"},
      {"key", "11222333000181", "", "", Chave(), "<CNPJ>11222333000181</CNPJ><consChNFe><chNFe>" + Chave() +
                                                     "</chNFe></consChNFe>"},
      {"last NSU", "1144477735", "101", "", "", "<CPF>01144477735</CPF><distNSU><ultNSU>000000000000101</ultNSU></distNSU>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    EXPECT_TRUE(nfe.DistribuicaoDFe(35, c.cnpj, c.ultNSU, c.nsu, c.chave));
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const RecordedRequest r = sefaz.Requests()[0];
    EXPECT_EQ(r.body.find("Header"), std::string::npos);
    EXPECT_NE(r.body.find("<nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
                          "<nfeDadosMsg><distDFeInt " + std::string(kNS) + " versao=\"1.01\"><tpAmb>2</tpAmb>"
                          "<cUFAutor>35</cUFAutor>" + c.esperado + "</distDFeInt></nfeDadosMsg>"),
              std::string::npos)
        << r.body;
    EXPECT_EQ(Acao(r), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse");
  }
  EXPECT_TRUE(dist().ListaArqs().Count() == 0);
  EXPECT_EQ(dist().BodyElement, "nfeDistDFeInteresse");
}

TEST_F(DistribuicaoNFe, DocumentsAreListedAndSavedByKind) {
  const std::string chave = Chave();
  struct Caso {
    const char* nome;
    bool salvarEvento;
  } casos[] = {{"events not saved", false}, {"events saved", true}};
  resposta = RetDist(138, DocZip("101", "resNFe_v1.01.xsd", ResNFe(chave)) +
                              DocZip("102", "procEventoNFe_v1.00.xsd", ProcEventoDistribuido(chave)) +
                              DocZip("103", "resEvento_v1.01.xsd", ResEvento(chave)));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove_all(dir / "down");
    arquivos().SalvarEvento = c.salvarEvento;
    log.clear();
    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "11222333000181", "100"));
    const rtl::TStringList& lista = dist().ListaArqs();
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(std::filesystem::path(lista[0]).filename(), chave + "-resNFe.xml");
    EXPECT_EQ(std::filesystem::path(lista[1]).filename(), "110110" + chave + "01-procEventoNFe.xml");
    EXPECT_EQ(std::filesystem::path(lista[2]).filename(), "110110" + chave + "01-resEventoNFe.xml");
    EXPECT_EQ(dist().NomeArq(), lista[2]);
    const std::vector<std::string> salvos = ArquivosEm(dir / "down");
    ASSERT_EQ(salvos.size(), c.salvarEvento ? 3u : 1u);
    EXPECT_EQ(ReadFileBytes(lista[0]), dist().retDistDFeInt().docZip().GetItem(0)->XML);
    EXPECT_EQ(dist().Msg(), "Documento localizado");
    const std::string texto = "Versão Layout: 1.01 \r\nAmbiente: 2 \r\nVersão Aplicativo: 1.4.0 \r\nStatus Código: 138 "
                              "\r\nStatus Descrição: Documento localizado \r\nResposta: 14/12/2026 10:00:00 \r\n"
                              "Último NSU: 000000000000102 \r\nMáximo NSU: 000000000000102 \r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
  }
}

// One NF-e asked by its key is answered with that key's document and events; a document or an
// event of another key makes the reply one about another document, and nothing of it is listed or
// saved.
TEST_F(DistribuicaoNFe, ADocumentOfAnotherKeyIsAFailure) {
  const std::string chave = Chave();
  std::string outra = chave;
  outra[40] = outra[40] == '1' ? '2' : '1';
  const struct {
    const char* nome;
    std::string itens, erro;
  } casos[] = {
      {"the key's", DocZip("101", "resNFe_v1.01.xsd", ResNFe(chave)) +
                        DocZip("102", "procEventoNFe_v1.00.xsd", ProcEventoDistribuido(chave)), ""},
      {"another key's summary", DocZip("101", "resNFe_v1.01.xsd", ResNFe(outra)),
       "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + chave},
      {"another key's event", DocZip("101", "resNFe_v1.01.xsd", ResNFe(chave)) +
                                  DocZip("102", "resEvento_v1.01.xsd", ResEvento(outra)),
       "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + chave},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove_all(dir / "down");
    resposta = RetDist(138, c.itens);
    if (c.erro.empty()) {
      EXPECT_TRUE(nfe.DistribuicaoDFePorChaveNFe(35, "11222333000181", chave));
      EXPECT_EQ(dist().ListaArqs().Count(), 2);
      continue;
    }
    EXPECT_EQ(ExceptionMessage([&] { nfe.DistribuicaoDFePorChaveNFe(35, "11222333000181", chave); }), c.erro);
    EXPECT_EQ(dist().ListaArqs().Count(), 0);
    EXPECT_TRUE(ArquivosEm(dir / "down").empty());
  }
}

TEST_F(DistribuicaoNFe, AnswersWithoutDocumentsAndRefusals) {
  resposta = RetDist(137, "");
  EXPECT_TRUE(nfe.DistribuicaoDFePorNSU(35, "11222333000181", "5"));
  EXPECT_EQ(dist().ListaArqs().Count(), 0);
  resposta = RetDist(656, "");
  EXPECT_EQ(ExceptionMessage([&] { nfe.DistribuicaoDFePorChaveNFe(35, "11222333000181", Chave()); }),
            "Rejeicao: Consumo Indevido");
}

// A key in the reply that climbs out of the folder keeps only its letters and digits.
TEST_F(DistribuicaoNFe, ReplyCannotNameAFileOutsideTheDownloadFolder) {
  resposta = RetDist(138, DocZip("101", "resNFe_v1.01.xsd", ResNFe("../../../etc/passwd")));
  EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "11222333000181", "100"));
  ASSERT_EQ(dist().ListaArqs().Count(), 1);
  const std::vector<std::string> salvos = ArquivosEm(dir.path());
  const auto fora = std::count_if(salvos.begin(), salvos.end(), [&](const std::string& s) {
    return s.rfind((dir / "down").string(), 0) != 0 && s.find("etcpasswd") != std::string::npos;
  });
  EXPECT_EQ(fora, 0);
  EXPECT_EQ(std::filesystem::path(dist().ListaArqs()[0]).filename(), "etcpasswd-resNFe.xml");
  EXPECT_EQ(dist().ListaArqs()[0].rfind((dir / "down").string(), 0), 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(dist().ListaArqs()[0]));
}

// ---- Generic send ------------------------------------------------------------------------------

TEST_F(EventosNFe, GenericSendCarriesTheTextAsItIsAndAnswersTheBody) {
  TNFeEnvioWebService& envio = nfe.WebServices().EnvioWebService();
  const std::string pedido = "<consStatServ " + std::string(kNS) +
                             " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  const std::string resposta = "<nfeResultMsg><retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"
                               "</nfeResultMsg>";
  struct Caso {
    std::string corpo, erro;
  } casos[] = {{resposta, ""}, {"", "Erro ao obter resposta do webservice."}};
  for (const Caso& c : casos) {
    sefaz.ClearRequests();
    sefaz.ReplyScripted("/livre", {[&c](const RecordedRequest&) { return c.corpo; }});
    envio.XMLEnvio = pedido;
    envio.URLEnvio = sefaz.Url("/livre");
    envio.SoapActionEnvio = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
    EXPECT_EQ(ExceptionMessage([&] { EXPECT_TRUE(envio.Executar()); }), c.erro);
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_NE(sefaz.Requests()[0].body.find(pedido), std::string::npos);
    EXPECT_EQ(Acao(sefaz.Requests()[0]), envio.SoapActionEnvio);
    EXPECT_EQ(envio.Versao(), "4.00");
    if (c.erro.empty()) {
      EXPECT_EQ(envio.RetWS(), resposta);
    }
  }
}

// ---- Mailing an event ------------------------------------------------------------------------

// A printer whose event print writes a one-page PDF.
class ImpressoraDeEventos : public foundation::TOrvoComponent, public TOrvoDANFeNFeBase {
 public:
  explicit ImpressoraDeEventos(std::filesystem::path pdf) : FArquivo(std::move(pdf)) {}
  foundation::TOrvoComponent& ComponenteDoDANFe() override { return *this; }
  std::string ClassName() const override { return "ImpressoraDeEventos"; }
  std::string ArquivoPDF() const override { return FArquivo.string(); }
  int IndexImpressaoIndividual() const override { return 0; }
  void SetIndexImpressaoIndividual(int) override {}
  void ImprimirDANFE(const TNFe*) override {}
  void ImprimirDANFECancelado(const TNFe*) override {}
  void ImprimirDANFEResumido(const TNFe*) override {}
  void ImprimirDANFEPDF(const TNFe*) override {}
  void ImprimirDANFEPDF(std::string&, const TNFe*) override {}
  void ImprimirDANFEResumidoPDF(const TNFe*) override {}
  void ImprimirDANFEResumidoPDF(std::string&, const TNFe*) override {}
  void ImprimirEVENTO(const TNFe*) override {}
  void ImprimirEVENTOPDF(const TNFe*) override {
    orvo::testing::WriteFileBytes(FArquivo,
                                  "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                  "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                  "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                                  "trailer<</Root 1 0 R>>\n%%EOF\n");
  }
  void ImprimirINUTILIZACAO(const TNFe*) override {}
  void ImprimirINUTILIZACAOPDF(const TNFe*) override {}

 private:
  std::filesystem::path FArquivo;
};

TEST_F(EventosNFe, EventMailCarriesTheEventAndItsPrint) {
  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "loja@orvo.test";
  mail.TimeOut = 5000;
  nfe.SetMAIL(&mail);
  ImpressoraDeEventos impressora(dir / "evento.pdf");
  nfe.SetDANFE(&impressora);
  NovoEvento(teCCe);
  rtl::TStringList mensagem;
  mensagem.Add("Segue a carta de correção.");
  nfe.EnviarEmailEvento("cliente@orvo.test", "Carta de correção", &mensagem);
  nfe.SetDANFE(nullptr);
  nfe.SetMAIL(nullptr);

  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  const std::string& dados = recebidas[0].data;
  EXPECT_NE(dados.find("110110" + Chave() + "01-procEventoNFe.xml"), std::string::npos);
  EXPECT_NE(dados.find("evento.pdf"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "evento.pdf"));  // the print stays on disk
}

}  // namespace
}  // namespace orvo::nfe
