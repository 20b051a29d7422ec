// mdfe/mdfe_web_services_eventos_test.cpp — the MDF-e event send (checked by the stand-in as the
// authority checks it), the cancellation, the query of the manifests not closed, the
// distribution of documents, the generic send and the mail of an event, against the tax-service
// stand-in and a local SMTP server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "foundation/net/mail.h"
#include "foundation/util_xmlhtml.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/mdfe_web_services_test_support.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "tests/support/smtp_server.h"

namespace orvo::mdfe::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

class EventosMDFe : public ClientesMDFe {
 protected:
  // The authority checks the message's schema and signature and its detail's schema, and
  // registers the event with `cStat`.
  void Autoridade(int cStat = 135) {
    sefaz.CheckRequests("/H/RecepcaoEvento",
                        {sefaz.SchemaCheck("eventoMDFe", PastaDeSchemas() / "eventoMDFe_v3.00.xsd"),
                         sefaz.SignatureCheck("eventoMDFe", kNamespaceMDFe, "infEvento"), ConferirDetalhe});
    sefaz.ReplyScripted("/H/RecepcaoEvento", {[cStat](const RecordedRequest& r) {
                          return Resultado("mdfeRecepcaoEventoResult", "MDFeRecepcaoEvento", RetEvento(r, cStat));
                        }});
  }
  static std::string ConferirDetalhe(const RecordedRequest& r) {
    const std::string dados = TaxServiceStandIn::Payload(r, "eventoMDFe");
    const std::string tipo = Trecho(dados, "<tpEvento>([^<]*)<");
    const char* grupo = tipo == "110112" ? "evEncMDFe" : tipo == "110111" ? "evCancMDFe" : "";
    const std::string detalhe = dfe::ExtrairGrupoComNamespace(dados, grupo, kNamespaceMDFe);
    dfe::TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    std::string msg;
    return ssl.Validar(detalhe, Schema(grupo), msg) ? std::string() : tipo + ": " + msg;
  }
  TInfEvento& NovoEvento(TOrvoTipoEvento tipo) {
    TInfEvento& e = mdfe.EventoMDFe().Evento.New()->InfEvento;
    PreencherEvento(e, tipo);
    e.nSeqEvento = 0;  // sent as 1
    return e;
  }
};

TEST_F(EventosMDFe, AClosingIsCheckedRegisteredAndSaved) {
  Autoridade();
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().AdicionarLiteral = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  NovoEvento(TOrvoTipoEvento::teEncerramento);
  ASSERT_TRUE(mdfe.EnviarEvento(5));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front();

  const auto pedidos = PedidosPara("/H/RecepcaoEvento");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeRecepcaoEvento/mdfeRecepcaoEvento");
  EXPECT_NE(pedidos[0].body.find("<cUF>41</cUF><versaoDados>3.00</versaoDados>"), std::string::npos);
  EXPECT_NE(TaxServiceStandIn::Payload(pedidos[0], "eventoMDFe").find("<nSeqEvento>1</nSeqEvento>"),
            std::string::npos);

  const TInfEventoCollectionItem& item = *mdfe.EventoMDFe().Evento.Items(0);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "941250000000099");
  EXPECT_EQ(ValidarEsquema(item.RetInfEvento.XML, PastaDeSchemas() / "procEventoMDFe_v3.00.xsd"), 0);
  const fs::path arquivo = item.RetInfEvento.NomeArquivo;
  EXPECT_EQ(arquivo.filename(), foundation::FiltrarDigitos(item.InfEvento.Id) + "-procEventoMDFe.xml");
  EXPECT_EQ(arquivo.parent_path().filename(), "Encerramento");
  EXPECT_EQ(ReadFileBytes(arquivo), foundation::InserirPrologoXml(item.RetInfEvento.XML));
  EXPECT_EQ(mdfe.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 1);
}

// The answer is about the event sent (its key, kind and sequence) or the reply is about another
// event, a refusal too: a failure naming both, the event takes no answer, no processed file is
// written, and the reply's status and reason are not taken as this event's.
TEST_F(EventosMDFe, AReplyAboutAnotherEventIsAFailure) {
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  const std::string alheia = Chave().substr(0, 25) + "000000999" + Chave().substr(34);
  const std::string enviado = "enviado evento 110112 nº 1 da chave " + Chave();
  const std::string sobre = "Resposta do serviço sobre outro evento: ";
  struct {
    const char* caso;
    std::string de, para, mensagem;
    int cStat = 135;
  } casos[] = {
      {"another key", "<chMDFe>" + Chave(), "<chMDFe>" + alheia,
       sobre + "evento 110112 nº 1 da chave " + alheia + ", " + enviado},
      {"a refusal of another key", "<chMDFe>" + Chave(), "<chMDFe>" + alheia,
       sobre + "evento 110112 nº 1 da chave " + alheia + ", " + enviado, 631},
      {"another sequence", "<nSeqEvento>1<", "<nSeqEvento>2<",
       sobre + "evento 110112 nº 2 da chave " + Chave() + ", " + enviado},
      {"another kind", "<tpEvento>110112<", "<tpEvento>110111<",
       sobre + "evento 110111 nº 1 da chave " + Chave() + ", " + enviado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    mdfe.EventoMDFe().Evento.Clear();
    sefaz.ReplyScripted("/H/RecepcaoEvento", {[&c](const RecordedRequest& r) {
                          std::string resposta = RetEvento(r, c.cStat);
                          resposta.replace(resposta.find(c.de), c.de.size(), c.para);
                          return Resultado("mdfeRecepcaoEventoResult", "MDFeRecepcaoEvento", resposta);
                        }});
    NovoEvento(TOrvoTipoEvento::teEncerramento);
    EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }), c.mensagem);
    EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0)->RetInfEvento.cStat, 0);
    EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0)->RetInfEvento.XML, "");
    EXPECT_FALSE(fs::exists(dir / "eventos"));
    TMDFeEnvEvento& envio = mdfe.WebServices().EnvEvento();
    EXPECT_EQ(envio.cStat, 0);
    EXPECT_EQ(envio.xMotivo, "");
    EXPECT_EQ(envio.EventoRetorno().xMotivo, "");
    EXPECT_EQ(envio.EventoRetorno().retEvento.Count(), 0);
  }
}

TEST_F(EventosMDFe, RefusedBeforeOrByTheAuthority) {
  Autoridade(631);
  // A type outside the MDF-e's table has no detail schema: nothing is sent.
  NovoEvento(TOrvoTipoEvento::teEncerramento).tpEvento = TOrvoTipoEvento::teCCe;
  EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }).rfind("Falha na validação dos dados do Evento: ", 0), 0u);
  EXPECT_TRUE(sefaz.Requests().empty());

  // An event or a closing without its date is refused naming the field, never sent as
  // 30/12/1899.
  struct SemData {
    const char* campo;
    void (*apagar)(TInfEvento&);
  } semData[] = {
      {"dhEvento (data e hora do evento)", [](TInfEvento& e) { e.dhEvento = 0; }},
      {"dtEnc (data do encerramento)", [](TInfEvento& e) { e.detEvento.dtEnc = 0; }},
  };
  for (const SemData& k : semData) {
    mdfe.EventoMDFe().Evento.Clear();
    k.apagar(NovoEvento(TOrvoTipoEvento::teEncerramento));
    EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }),
              std::string("Falha na validação dos dados do Evento: ") + k.campo + " não informado");
  }
  EXPECT_TRUE(sefaz.Requests().empty());

  // The authority's refusal is raised with its reason.
  mdfe.EventoMDFe().Evento.Clear();
  NovoEvento(TOrvoTipoEvento::teEncerramento);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }), "Rejeicao: Duplicidade de evento");
  EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0)->RetInfEvento.cStat, 0);

  // An event for a key that is not among the manifests loaded: refused before it goes, it keeps
  // nothing of the refusal before it.
  TManifesto& m = NovoManifesto();
  m.GerarXML();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }),
            "Não existe MDFe com a chave [" + Chave() + "] carregado");
  const TMDFeEnvEvento& envio = mdfe.WebServices().EnvEvento();
  EXPECT_EQ(envio.cStat, 0);
  EXPECT_EQ(envio.xMotivo, "");
  EXPECT_EQ(mdfe.WebServices().EnvEvento().EventoRetorno().xMotivo, "");
  // Two events are more than the service takes.
  NovoEvento(TOrvoTipoEvento::teEncerramento);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2");
}

TEST_F(EventosMDFe, CancellationQueriesFirstAndSendsTheQueriedProtocol) {
  Autoridade();
  TManifesto& m = NovoManifesto();
  m.Assinar();
  sefaz.ReplySoap("/H/MDFeConsultaProtocolo",
                  Resultado("mdfeConsultaMDFResult", "MDFeConsulta",
                            RetConsSit(100, "Autorizado o uso do MDF-e",
                                       ProtMDFe(m.NumID(), 100, "Autorizado o uso do MDF-e",
                                                m.MDFe().signature.DigestValue, "941250000004321"))));
  ASSERT_TRUE(mdfe.Cancelamento("Carga nao embarcada no veiculo", 3));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front();
  ASSERT_EQ(PedidosPara("/H/MDFeConsultaProtocolo").size(), 1u);
  const auto pedidos = PedidosPara("/H/RecepcaoEvento");
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string evento = TaxServiceStandIn::Payload(pedidos[0], "eventoMDFe");
  EXPECT_NE(evento.find("<nProt>941250000004321</nProt>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<xJust>Carga nao embarcada no veiculo</xJust>"), std::string::npos);
  EXPECT_NE(evento.find("<chMDFe>" + m.NumID() + "</chMDFe>"), std::string::npos);
  EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0)->RetInfEvento.cStat, 135);

  mdfe.Manifestos().Clear();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Cancelamento("Carga nao embarcada no veiculo"); }),
            "ERRO: Nenhum MDF-e Informado!");
}

TEST_F(EventosMDFe, TheEventIsMailedWithItsPrint) {
  Autoridade();
  NovoEvento(TOrvoTipoEvento::teEncerramento);
  ASSERT_TRUE(mdfe.EnviarEvento(1));
  std::string xml;
  ASSERT_TRUE(mdfe.GravarStream(xml));
  EXPECT_NE(xml.find("<eventoMDFe"), std::string::npos);

  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "transportadora@orvo.test";
  mail.TimeOut = 5000;
  mdfe.SetMAIL(&mail);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.EnviarEmailEvento("cliente@orvo.test", "Encerramento", nullptr); }),
            "Componente DAMDFE não associado.");
  ImpressoraDeTeste impressora;
  impressora.SetPathPDF((dir / "pdf").string());
  mdfe.SetDAMDFE(&impressora);
  mdfe.EnviarEmailEvento("cliente@orvo.test", "Encerramento", nullptr);
  mdfe.SetDAMDFE(nullptr);
  mdfe.SetMAIL(nullptr);
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  const std::string id = foundation::FiltrarDigitos(mdfe.EventoMDFe().Evento.Items(0)->InfEvento.Id);
  EXPECT_NE(recebidas[0].data.find(id + "-procEventoMDFe.xml"), std::string::npos);
  EXPECT_NE(recebidas[0].data.find("evento-procEventoMDFe.pdf"), std::string::npos);
}

// ---- Manifests not closed ------------------------------------------------------------------

TEST_F(ClientesMDFe, ManifestsNotClosed) {
  const std::string aberto = "<infMDFe><chMDFe>" + Chave() + "</chMDFe><nProt>941250000000001</nProt></infMDFe>";
  auto resposta = [&](int cStat, const char* xMotivo, const std::string& miolo) {
    return Resultado("mdfeConsNaoEncResult", "MDFeConsNaoEnc",
                     "<retConsMDFeNaoEnc " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20250301"
                     "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
                     "</xMotivo><cUF>41</cUF>" + miolo + "</retConsMDFeNaoEnc>");
  };
  EXPECT_EQ(ValidarEsquema(Trecho(resposta(112, "Consulta realizada", aberto), "(<retConsMDFeNaoEnc.*</retConsMDFeNaoEnc>)"),
                           PastaDeSchemas() / "retConsMDFeNaoEnc_v3.00.xsd"),
            0);
  sefaz.ReplySoap("/H/MDFeConsNaoEnc", resposta(112, "Consulta realizada", aberto));
  struct Caso {
    const char* entrada;
    const char* elemento;
  } casos[] = {{"11.222.333/0001-81", "<CNPJ>11222333000181</CNPJ>"},
               {"529.982.247-25", "<CPF>52998224725</CPF>"},
               {"1122233300018", "<CPF>1122233300018</CPF>"}};
  std::vector<std::string> enviados;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada);
    sefaz.ClearRequests();
    ASSERT_TRUE(mdfe.ConsultarMDFeNaoEnc(c.entrada));
    const auto pedidos = PedidosPara("/H/MDFeConsNaoEnc");
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string pedido = TaxServiceStandIn::Payload(pedidos[0], "consMDFeNaoEnc");
    EXPECT_NE(pedido.find(c.elemento), std::string::npos) << pedido;
    enviados.push_back(pedido);
    EXPECT_NE(pedido.find("<xServ>CONSULTAR NÃO ENCERRADOS</xServ>"), std::string::npos);
    EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeConsNaoEnc/mdfeConsNaoEnc");
  }
  EXPECT_EQ(ValidarEsquema(enviados[0], PastaDeSchemas() / "consMDFeNaoEnc_v3.00.xsd"), 0);
  TMDFeConsultaMDFeNaoEnc& consulta = mdfe.WebServices().ConsMDFeNaoEnc();
  ASSERT_EQ(consulta.InfMDFe().Count(), 1);
  EXPECT_EQ(consulta.InfMDFe().Items(0)->chMDFe, Chave());
  EXPECT_EQ(consulta.InfMDFe().Items(0)->nProt, "941250000000001");

  sefaz.ReplySoap("/H/MDFeConsNaoEnc", resposta(215, "Rejeicao: Falha no schema XML", ""));
  EXPECT_EQ(ExceptionMessage([&] { mdfe.ConsultarMDFeNaoEnc("11222333000181"); }), "Rejeicao: Falha no schema XML");
}

// ---- Distribution -------------------------------------------------------------------------------

std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& xml) {
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         foundation::EncodeBase64(foundation::ComprimirTextoGZip(xml)) + "</docZip>";
}

std::string RetDist(int cStat, const std::string& itens) {
  return Resultado("mdfeDistDFeInteresseResult", "MDFeDistribuicaoDFe",
                   "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                   "<verAplic>1.0.0</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                   (cStat == 138 ? "Documento localizado" : "Rejeicao: Consumo Indevido") +
                   "</xMotivo><dhResp>2025-03-02T10:00:00-03:00</dhResp><ultNSU>000000000000102</ultNSU>"
                   "<maxNSU>000000000000102</maxNSU>" +
                   (itens.empty() ? "" : "<loteDistDFeInt>" + itens + "</loteDistDFeInt>") + "</retDistDFeInt>");
}

TEST_F(ClientesMDFe, DistributionWritesTheManifestsAndTheEventsOnlyWhenAsked) {
  TManifesto& m = NovoManifesto();
  m.Assinar();
  const std::string processado =
      "<mdfeProc " + kNSMDFe + " versao=\"3.00\">" + m.XMLAssinado().substr(m.XMLAssinado().find("<MDFe")) +
      ProtMDFe(m.NumID(), 100, "Autorizado o uso do MDF-e", m.MDFe().signature.DigestValue) + "</mdfeProc>";
  const std::string evento = EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, m.NumID(), "941250000000077");
  const std::string chave = m.NumID();
  mdfe.Manifestos().Clear();  // the documents arrive only from the distribution
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().Salvar = true;
  conf.Arquivos().SalvarEvento = false;
  conf.Arquivos().DownloadDFe.PathDownload = (dir / "baixados").string();
  sefaz.ReplySoap("/H/MDFeDistDFeInt", RetDist(138, DocZip("000000000000101", "procMDFe_v3.00.xsd", processado) +
                                                        DocZip("000000000000102", "procEventoMDFe_v3.00.xsd", evento)));
  // One NSU asked is answered with that NSU's document; a reply with another's is about another
  // NSU, and nothing of it is listed or saved.
  EXPECT_EQ(ExceptionMessage([&] { mdfe.DistribuicaoDFePorNSU("11222333000181", "42"); }),
            "Resposta do serviço sobre outro NSU: NSU 000000000000101, enviado 42");
  EXPECT_EQ(mdfe.WebServices().DistribuicaoDFe().ListaArqs().Count(), 0);
  if (fs::exists(dir / "baixados")) {
    for (const auto& e : fs::recursive_directory_iterator(dir / "baixados")) {
      EXPECT_FALSE(e.is_regular_file()) << e.path();
    }
  }
  sefaz.ClearRequests();
  ASSERT_TRUE(mdfe.DistribuicaoDFePorUltNSU("11222333000181", "100"));

  const auto pedidos = PedidosPara("/H/MDFeDistDFeInt");
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string pedido = TaxServiceStandIn::Payload(pedidos[0], "distDFeInt");
  EXPECT_NE(pedido.find("<distNSU><ultNSU>000000000000100</ultNSU></distNSU>"), std::string::npos) << pedido;
  EXPECT_EQ(ValidarEsquema(pedido, SharedDataDir() / "schemas" / "dist-dfe" / "mdfe_v1.00" / "distDFeInt_v1.00.xsd"), 0);
  EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeDistribuicaoDFe/mdfeDistDFeInteresse");

  TDistribuicaoDFe& dist = mdfe.WebServices().DistribuicaoDFe();
  ASSERT_EQ(dist.ListaArqs().Count(), 2);
  const fs::path doc = dist.ListaArqs()[0];
  const fs::path ev = dist.ListaArqs()[1];
  EXPECT_EQ(doc.filename(), chave + "-mdfe.xml");
  EXPECT_EQ(ev.filename(), "110112" + chave + "01-procEventoMDFe.xml");
  EXPECT_TRUE(fs::exists(doc));
  EXPECT_FALSE(fs::exists(ev));
  EXPECT_EQ(doc.string().rfind((dir / "baixados").string(), 0), 0u);

  sefaz.ReplySoap("/H/MDFeDistDFeInt", RetDist(656, ""));
  EXPECT_EQ(ExceptionMessage([&] { mdfe.DistribuicaoDFePorUltNSU("11222333000181", "0"); }),
            "Rejeicao: Consumo Indevido");
  EXPECT_EQ(ExceptionMessage([&] { mdfe.DistribuicaoDFePorChaveMDFe("11222333000181", Chave()); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

TEST_F(ClientesMDFe, DistributedDataCannotNameAFileOutsideTheDownloadFolder) {
  std::string evento = EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, Chave(), "941250000000077");
  const std::string id = "ID110112" + Chave() + "01";
  evento.replace(evento.find(id), id.size(), "ID/../../../../tmp/mdfe-distribuido");
  evento.replace(evento.find("<CNPJ>11222333000181</CNPJ>"), 27, "<CNPJ>../../../../tmp</CNPJ>");
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().Salvar = true;
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().SepararPorCNPJ = true;
  conf.Arquivos().DownloadDFe.PathDownload = (dir / "baixados").string();
  sefaz.ReplySoap("/H/MDFeDistDFeInt", RetDist(138, DocZip("000000000000101", "procEventoMDFe_v3.00.xsd", evento)));
  mdfe.DistribuicaoDFePorUltNSU("11222333000181", "100");
  ASSERT_EQ(mdfe.WebServices().DistribuicaoDFe().ListaArqs().Count(), 1);
  EXPECT_TRUE(fs::exists(mdfe.WebServices().DistribuicaoDFe().ListaArqs()[0]));
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file() || e.path() == dir / "servicos.ini") continue;
    EXPECT_EQ(e.path().string().rfind((dir / "baixados").string(), 0), 0u) << e.path();
  }
  EXPECT_FALSE(fs::exists("/tmp/mdfe-distribuido-procEventoMDFe.xml"));
}

TEST_F(ClientesMDFe, TheGenericSendPostsTheCallersRequest) {
  sefaz.ReplySoap("/generico", "<resposta>ok</resposta>");
  TMDFeEnvioWebService& envio = mdfe.WebServices().EnvioWebService();
  envio.URLEnvio = sefaz.Url("/generico");
  envio.SoapActionEnvio = kWsdlMDFe + "MDFeStatusServico/mdfeStatusServicoMDF";
  envio.XMLEnvio = "<consStatServMDFe " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><xServ>STATUS</xServ>"
                   "</consStatServMDFe>";
  ASSERT_TRUE(envio.Executar());
  EXPECT_NE(envio.RetWS().find("<resposta>ok</resposta>"), std::string::npos);
  const auto pedidos = PedidosPara("/generico");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(Acao(pedidos[0]), envio.SoapActionEnvio);
  EXPECT_NE(pedidos[0].body.find("<versaoDados>3.00</versaoDados>"), std::string::npos);
  EXPECT_NE(pedidos[0].body.find(envio.XMLEnvio), std::string::npos);
  EXPECT_EQ(mdfe.Status(), TStatusOrvoMDFe::stMDFeIdle);
}

}  // namespace
}  // namespace orvo::mdfe::teste
