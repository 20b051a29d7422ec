// The NF-e web-service clients against the tax-service stand-in on loopback HTTPS with a client
// certificate: service status, synchronous and asynchronous authorisation with receipt polling,
// the envelope (header, compression, size limit), the error texts and the component's Enviar.
#include "nfe/nfe_web_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "dfe/dfe_integrador.h"
#include "dfe/exceptions.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/nfe_web_services_test_support.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using namespace teste;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

const char* kRecibo = "351000000000001";

std::string Status(int cStat, const std::string& dhRecbto = "2026-07-14T10:00:00-03:00") {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><retConsStatServ " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>" + dhRecbto +
         "</dhRecbto><tMed>3</tMed><xObs>Observacao da SEFAZ</xObs></retConsStatServ></nfeResultMsg>";
}

std::string RetEnvi(const std::string& miolo, int cStat, const std::string& xMotivo = "Lote processado") {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><retEnviNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>" + miolo +
         "</retEnviNFe></nfeResultMsg>";
}

std::string RetReci(int cStat, const std::string& xMotivo, const std::string& protocolos = "",
                    const std::string& recibo = kRecibo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4\"><retConsReciNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>" + recibo +
         "</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" +
         "<dhRecbto>2026-12-14T10:00:03-03:00</dhRecbto>" + protocolos + "</retConsReciNFe></nfeResultMsg>";
}

// The document signed and loaded from the file of that path, as a caller loads it.
std::string AssinadaNoArquivo(NotaFiscal& nota, const std::filesystem::path& caminho) {
  nota.Assinar();
  const std::string arquivo = caminho.string();
  WriteFileBytes(arquivo, nota.XMLAssinado());
  nota.SetNomeArq(arquivo);
  return arquivo;
}

// ---- Service status ----------------------------------------------------------------------------

TEST_F(ClientesNFe, StatusAnswersByItsCode) {
  struct {
    int cStat;
    bool resultado;
  } casos[] = {{107, true}, {108, false}};
  nfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cStat);
    sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", Status(caso.cStat));
    sefaz.ClearRequests();
    log.clear();
    nfe.Configuracoes().WebServices().AguardarConsultaRet = 0;
    TNFeStatusServico& st = nfe.WebServices().StatusServico();
    EXPECT_EQ(st.Executar(), caso.resultado);
    EXPECT_EQ(st.cStat, caso.cStat);
    EXPECT_EQ(st.Msg(), "Servico em Operacao\r\nObservacao da SEFAZ");
    EXPECT_EQ(st.TMed, 3);
    EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
    EXPECT_EQ(st.HeaderElement, "nfeCabecMsg");
    EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);

    const auto pedidos = sefaz.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body.find("Header"), std::string::npos) << pedidos[0].body;
    EXPECT_NE(pedidos[0].body.find("<consStatServ " + std::string(kNS) +
                                   " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"),
              std::string::npos)
        << pedidos[0].body;
    EXPECT_EQ(Acao(pedidos[0]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    EXPECT_FALSE(pedidos[0].client_certificate_subject.empty());
    const std::string texto = "Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\n"
                              "Status Código: " +
                              std::to_string(caso.cStat) +
                              "\r\nStatus Descrição: Servico em Operacao\r\nUF: SP\r\nRecebimento: " +
                              rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", st.dhRecbto) +
                              "\r\nTempo Médio: 3\r\nRetorno: \r\nObservação: Observacao da SEFAZ\r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
  }
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeStatusServico, TStatusOrvoNFe::stIdle,
                                                  TStatusOrvoNFe::stNFeStatusServico, TStatusOrvoNFe::stIdle}));
}

// A service that keeps its connections gets the component's next requests on the same one
// (one TLS handshake with the client certificate, whatever the service asked); one that
// closes them gets a new connection for each request.
TEST_F(ClientesNFe, RequestsReuseTheConnectionTheServiceKeeps) {
  struct {
    bool mantem;
    std::vector<int> conexoes;
  } casos[] = {{false, {1, 2, 3}}, {true, {4, 4, 4}}};
  sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", Status(107));
  sefaz.ReplySoap("/NFe_SP_H/NfeConsultaProtocolo",
                  RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ",
                             "35250311222333000181550010000003211246813579", ""));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mantem);
    sefaz.KeepConnections(caso.mantem);
    sefaz.ClearRequests();
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    TNFeConsulta& consulta = nfe.WebServices().Consulta();
    consulta.SetNFeChave("35250311222333000181550010000003211246813579");
    EXPECT_FALSE(consulta.Executar());
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    std::vector<int> conexoes;
    for (const RecordedRequest& r : sefaz.Requests()) {
      conexoes.push_back(r.connection);
      EXPECT_FALSE(r.client_certificate_subject.empty());
    }
    EXPECT_EQ(conexoes, caso.conexoes);
  }
}

TEST_F(ClientesNFe, ReplyElementIsFoundWhateverItsPrefixAndCase) {
  const char* elementos[] = {"ws:nfeResultMsg", "NFERESULTMSG", "ws:NFERESULTMSG", "NfeStatusServicoNFResult"};
  for (const char* elemento : elementos) {
    SCOPED_TRACE(elemento);
    std::string resposta = Status(107);
    resposta.replace(resposta.find("<nfeResultMsg"), 13, "<" + std::string(elemento) + " xmlns:ws=\"urn:x\"");
    resposta.replace(resposta.rfind("</nfeResultMsg>"), 15, "</" + std::string(elemento) + ">");
    sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", resposta);
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(nfe.WebServices().StatusServico().cStat, 107);
  }
}

TEST_F(ClientesNFe, EmptyReplyRaisesAndRestoresTheHeader) {
  sefaz.ReplyScripted("/NFe_SP_H/NfeStatusServico", {[](const RecordedRequest&) { return std::string(); }});
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  EXPECT_EQ(ExceptionMessage([&] { st.Executar(); }), "Erro ao obter resposta do webservice.");
  EXPECT_EQ(st.HeaderElement, "nfeCabecMsg");
  EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);
}

TEST_F(ClientesNFe, ClientWithoutCertificateIsRefused) {
  sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", Status(107));
  nfe.Configuracoes().Certificados().SetArquivoPFX("");
  nfe.Configuracoes().Certificados().SetSenha("");
  EXPECT_THROW(nfe.WebServices().StatusServico().Executar(), dfe::EOrvoDFeException);
  for (const RecordedRequest& r : sefaz.Requests()) EXPECT_TRUE(r.client_certificate_subject.empty());
  EXPECT_EQ(nfe.WebServices().StatusServico().cStat, 0);
}

// The same reply through SP and through AC (served by SVRS): only SVRS's time an hour off from
// the clock is brought back by an hour. The reply says its own offset (-03:00): the host's clock
// is compared in UTC, so a host in another zone sees no hour off.
TEST_F(ClientesNFe, ReceptionTimeOfTheVirtualAuthorityOfRS) {
  sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", Status(107));
  sefaz.ReplySoap("/NFe_SVRS_H/NfeStatusServico", Status(107));
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  const std::string zona_anterior = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
  for (const char* zona : {"UTC", "America/Sao_Paulo", "Asia/Tokyo"}) {
    SCOPED_TRACE(zona);
    setenv("TZ", zona, 1);
    tzset();
    nfe.Configuracoes().WebServices().SetUF("SP");
    // The reply's wall time (10:00 at -03:00) is 13:00 UTC; the host's wall clock at that
    // moment is 13:00 plus the host's own offset.
    const rtl::TDateTime recebido = rtl::EncodeDateTime(2026, 7, 14, 10, 0, 0, 0);
    const rtl::TDateTime utc = rtl::IncMinute(recebido, 180);
    const int host = foundation::MinutosDoFuso(foundation::FusoHorarioDoSistema(utc));
    auto relogio = [&](int minutos) {
      const rtl::TDateTime agora = rtl::IncMinute(utc, minutos - host);
      return rtl::SetLocalClock([agora] { return agora; });
    };
    {
      auto anterior = relogio(120);
      ASSERT_TRUE(st.Executar());
      rtl::SetLocalClock(anterior);
      EXPECT_DOUBLE_EQ(st.dhRecbto, recebido) << "far from now, yet kept: SP is no SVRS";
    }
    struct {
      int minutos;  // the clock after the reply's time
      rtl::TDateTime esperado;
    } casos[] = {{70, rtl::IncMinute(recebido, -60)}, {-70, rtl::IncMinute(recebido, -60)}, {30, recebido}, {0, recebido}};
    nfe.Configuracoes().WebServices().SetUF("AC");
    for (const auto& caso : casos) {
      SCOPED_TRACE(caso.minutos);
      auto anterior = relogio(caso.minutos);
      const bool ok = st.Executar();
      rtl::SetLocalClock(anterior);
      ASSERT_TRUE(ok);
      EXPECT_NE(st.URL().find("/NFe_SVRS_H/"), std::string::npos);
      EXPECT_DOUBLE_EQ(st.dhRecbto, caso.esperado);
    }
  }
  if (zona_anterior.empty())
    unsetenv("TZ");
  else
    setenv("TZ", zona_anterior.c_str(), 1);
  tzset();
}

// ---- Synchronous authorisation -----------------------------------------------------------------

TEST_F(ClientesNFe, NFCeIsAuthorisedSynchronouslyAndItsFileRewritten) {
  ConfigurarNFCe();
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NovaNFCe();
  const std::string arquivo = AssinadaNoArquivo(nota, dir / "carregada.xml");
  sefaz.ReplyScripted("/NFCe_SP_H/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return RetEnvi(Protocolo(DoPedido(r), 100), 104);
                      }});
  EXPECT_TRUE(nfe.Enviar("7", false, false));  // asked asynchronous: an NFC-e goes synchronously

  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(Dados(sefaz.Requests()[0]).find("<idLote>7</idLote><indSinc>1</indSinc>"), std::string::npos);
  EXPECT_TRUE(nota.Confirmada());
  EXPECT_EQ(nfe.WebServices().Enviar().Protocolo(), "135260000000001");
  const std::string gravado = ReadFileBytes(arquivo);
  EXPECT_NE(gravado.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(gravado.rfind("<?xml", 0), 0u);
  EXPECT_EQ(ValidarEsquema(gravado, "procNFe_v4.00.xsd"), 0);
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeRecepcao, TStatusOrvoNFe::stIdle}));
}

TEST_F(ClientesNFe, SynchronousRefusalLeavesTheDocumentAndRaisesTheProtocolReason) {
  ConfigurarNFCe();
  NotaFiscal& nota = NovaNFCe();
  sefaz.ReplyScripted("/NFCe_SP_H/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return RetEnvi(Protocolo(DoPedido(r), 539, "Rejeicao: Duplicidade"), 104);
                      }});
  EXPECT_EQ(ExceptionMessage([&] { nfe.Enviar("7", false, true); }), "Rejeicao: Duplicidade");
  EXPECT_EQ(nota.cStat(), 0);
  EXPECT_EQ(nota.XMLOriginal().find("<nfeProc"), std::string::npos);
}

// The protocol of a synchronous reply is of the document sent, or the reply is about another:
// a failure naming both keys, whatever the protocol says, and the document takes nothing.
TEST_F(ClientesNFe, SynchronousProtocolOfAnotherKeyIsAFailure) {
  ConfigurarNFCe();
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NovaNFCe();
  const std::string arquivo = AssinadaNoArquivo(nota, dir / "carregada.xml");
  std::string outra = nota.NumID();
  outra.replace(25, 9, "000000999");
  for (int cStat : {100, 539}) {
    SCOPED_TRACE(cStat);
    sefaz.ReplyScripted("/NFCe_SP_H/NfeAutorizacao", {[outra, cStat](const RecordedRequest& r) {
                          Documento d = DoPedido(r);
                          d.chave = outra;
                          return RetEnvi(Protocolo(d, cStat), 104);
                        }});
    EXPECT_EQ(ExceptionMessage([&] { nfe.Enviar("7", false, false); }),
              "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + nota.NumID());
    EXPECT_EQ(nota.cStat(), 0);
    EXPECT_EQ(nota.NFe().procNFe.nProt, "");
    EXPECT_EQ(ReadFileBytes(arquivo), nota.XMLAssinado());
  }
}

TEST_F(ClientesNFe, BatchLimitsStopBeforeAnythingIsSent) {
  ConfigurarNFCe();
  NovaNFCe();
  NovaNFCe();
  EXPECT_EQ(ExceptionMessage([&] { nfe.WebServices().Envia("1"); }),
            "ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// ---- Asynchronous authorisation and receipt polling --------------------------------------------

class PollingNFe : public ClientesNFe {
 protected:
  // Authorisation answers 103 with a receipt; the receipt queries answer as scripted, the
  // protocols made for the document the authorisation carried.
  void Roteiro(std::vector<std::function<std::string(const Documento&)>> recibos) {
    sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {[this](const RecordedRequest& r) {
                          enviado = DoPedido(r);
                          return RetEnvi("<infRec><nRec>" + std::string(kRecibo) + "</nRec><tMed>1</tMed></infRec>",
                                         103, "Lote recebido com sucesso");
                        }});
    std::vector<TaxServiceStandIn::ScriptedReply> scripts;
    for (auto& f : recibos) scripts.push_back([this, f](const RecordedRequest&) { return f(enviado); });
    sefaz.ReplyScripted("/NFe_SP_H/NfeRetAutorizacao", scripts);
  }
  static std::function<std::string(const Documento&)> EmProcessamento() {
    return [](const Documento&) { return RetReci(105, "Lote em processamento"); };
  }
  Documento enviado;
};

TEST_F(PollingNFe, ProcessedAfterFiveAnswersInProcess) {
  nfe.Configuracoes().WebServices().SetIntervaloTentativas(200);
  nfe.Configuracoes().WebServices().AguardarConsultaRet = 1500;
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NovaNFe();
  std::vector<std::function<std::string(const Documento&)>> r(5, EmProcessamento());
  r.push_back([](const Documento& d) { return RetReci(104, "Lote processado", Protocolo(d, 100)); });
  Roteiro(r);
  EXPECT_TRUE(nfe.Enviar("12", false));

  EXPECT_EQ(PedidosPara("NfeRetAutorizacao").size(), 6u);
  EXPECT_EQ(esperas, (std::vector<int>{1500, 1000, 1000, 1000, 1000, 1000}));
  EXPECT_NE(Dados(PedidosPara("NfeRetAutorizacao")[0]).find("<nRec>" + std::string(kRecibo) + "</nRec>"),
            std::string::npos);
  EXPECT_TRUE(nota.Confirmada());
  EXPECT_EQ(nfe.WebServices().Retorno().Protocolo(), "135260000000001");
  EXPECT_EQ(nfe.WebServices().Retorno().ChaveNFe(), nota.NumID());
  const std::string gravado = ReadFileBytes(nota.CalcularNomeArquivoCompleto());
  EXPECT_NE(gravado.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ValidarEsquema(gravado, "procNFe_v4.00.xsd"), 0);
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeRecepcao, TStatusOrvoNFe::stIdle,
                                                  TStatusOrvoNFe::stNFeRetRecepcao, TStatusOrvoNFe::stIdle}));
}

TEST_F(PollingNFe, UnfinishedOrUnconfirmedBatchesRaise) {
  struct Caso {
    const char* nome;
    int tentativas;
    std::vector<std::function<std::string(const Documento&)>> recibos;
    size_t consultas;
    std::string mensagem;  // "%n" stands for the document number
  };
  const std::vector<Caso> casos = {
      {"still in process", 2, {EmProcessamento()}, 3, "Lote em processamento"},
      {"one more attempt", 1, {EmProcessamento()}, 2, "Lote em processamento"},
      {"refused protocol",
       5,
       {[](const Documento& d) { return RetReci(104, "Lote processado", Protocolo(d, 539, "Rejeicao: Duplicidade")); }},
       1,
       "Nota(s) não confirmadas:\r\n321->539-Rejeicao: Duplicidade\r\n"},
      {"batch refused", 5, {[](const Documento&) { return RetReci(225, "Rejeicao: Falha no Schema"); }}, 1,
       "Rejeicao: Falha no Schema"},
      // A reply about another batch is no answer about ours, whatever it says.
      {"another receipt",
       5,
       {[](const Documento& d) { return RetReci(104, "Lote processado", Protocolo(d, 100), "351000000000999"); }},
       1,
       "Resposta do serviço sobre outro recibo: recibo 351000000000999, enviado " + std::string(kRecibo)},
      {"another receipt in process", 5, {[](const Documento&) {
         return RetReci(105, "Lote em processamento", "", "351000000000999");
       }},
       1, "Resposta do serviço sobre outro recibo: recibo 351000000000999, enviado " + std::string(kRecibo)},
      {"no receipt",
       5,
       {[](const Documento& d) { return RetReci(104, "Lote processado", Protocolo(d, 100), ""); }},
       1,
       "Resposta do serviço sobre outro recibo: sem recibo, enviado " + std::string(kRecibo)},
      {"a protocol of another key",
       5,
       {[](const Documento& d) {
         Documento outro = d;
         outro.chave.replace(25, 9, "000000999");
         return RetReci(104, "Lote processado", Protocolo(outro, 100));
       }},
       1,
       "Resposta do serviço sobre outro documento: chave %k, enviada %c"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    nfe.NotasFiscais().Clear();
    NotaFiscal& nota = NovaNFe();
    nfe.Configuracoes().WebServices().SetTentativas(caso.tentativas);
    sefaz.ClearRequests();
    Roteiro(caso.recibos);
    const std::string recebida = ExceptionMessage([&] { nfe.Enviar("12", false); });
    // The keys are the document's once it is signed for the send.
    std::string mensagem = caso.mensagem;
    if (const size_t k = mensagem.find("%k"); k != std::string::npos)
      mensagem.replace(k, 2, nota.NumID().substr(0, 25) + "000000999" + nota.NumID().substr(34));
    if (const size_t c = mensagem.find("%c"); c != std::string::npos) mensagem.replace(c, 2, nota.NumID());
    EXPECT_EQ(recebida, mensagem);
    EXPECT_EQ(PedidosPara("NfeRetAutorizacao").size(), caso.consultas);
    EXPECT_FALSE(nota.Confirmada());
    EXPECT_EQ(nota.XMLOriginal().find("<nfeProc"), std::string::npos);
    EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);
  }
}

TEST_F(PollingNFe, IntervalsAreWaitedInRealTime) {
  nfe.WebServices().Retorno().Espera.Dormir = nullptr;
  nfe.Configuracoes().WebServices().SetTentativas(1);
  NovaNFe();
  Roteiro({EmProcessamento(), [](const Documento& d) { return RetReci(104, "Lote processado", Protocolo(d, 100)); }});
  EXPECT_TRUE(nfe.Enviar("12", false));
  const auto chegadas = sefaz.Arrivals("/NFe_SP_H/NfeRetAutorizacao");
  ASSERT_EQ(chegadas.size(), 2u);
  EXPECT_GE(chegadas[1] - chegadas[0], std::chrono::milliseconds(1000));
}

// The receipt's authorisation of the document sent carries its digest too: without it the
// document is left unconfirmed, without the protocol.
TEST_F(PollingNFe, AnAuthorisationWithoutTheDigestIsNotTaken) {
  NotaFiscal& nota = NovaNFe();
  Roteiro({[](const Documento& d) {
    return RetReci(104, "Lote processado", Protocolo(Documento{d.chave, ""}, 100, "Autorizado", " "));
  }});
  EXPECT_EQ(ExceptionMessage([&] { nfe.Enviar("12", false); }),
            "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: \"\"");
  EXPECT_FALSE(nota.Confirmada());
  EXPECT_EQ(nota.NFe().procNFe.nProt, "");
}

TEST_F(PollingNFe, ProtocolsOfAnEarlierAttemptAreWiped) {
  NotaFiscal& nota = NovaNFe();
  nfe.NotasFiscais().Assinar();
  // A polling run leaves its reply's protocols behind; the next attempt's Clear wipes them.
  TNFeRetRecepcao& ret = nfe.WebServices().Retorno();
  sefaz.ReplyScripted("/NFe_SP_H/NfeRetAutorizacao", {[&nota](const RecordedRequest&) {
                        Documento d{nota.NumID(), nota.NFe().signature.DigestValue};
                        return RetReci(104, "Lote processado", Protocolo(d, 100));
                      }});
  ret.SetRecibo(kRecibo);
  EXPECT_TRUE(ret.Executar());
  EXPECT_EQ(nota.cStat(), 100);
  ret.Clear();
  EXPECT_EQ(nota.cStat(), 0);
  EXPECT_EQ(nota.NFe().procNFe.nProt, "");
}

// ---- Envelope ----------------------------------------------------------------------------------

TEST_F(ClientesNFe, ZippedBatchTravelsAsZipAndDecodesToAValidBatch) {
  nfe.Configuracoes().Geral().Salvar = true;
  NovaNFe();
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return RetEnvi(Protocolo(DoPedido(r), 100), 104);
                      }});
  EXPECT_TRUE(nfe.Enviar("5", false, true, true));
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const RecordedRequest r = sefaz.Requests()[0];
  EXPECT_NE(r.body.find("<nfeDadosMsgZip"), std::string::npos);
  EXPECT_EQ(Acao(r), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
  const std::string lote = Dados(r);
  EXPECT_EQ(lote.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe", 0), 0u) << lote.substr(0, 100);
  EXPECT_EQ(ValidarEsquema(lote, "enviNFe_v4.00.xsd"), 0);
  EXPECT_EQ(nfe.WebServices().Enviar().BodyElement, "nfeDadosMsgZip");
  // The saved batch (".xml") is the batch itself, not the Base64 of its zip.
  const std::string salvo = ReadFileBytes(dir / "5-env-lot.xml");
  EXPECT_NE(salvo.find("<enviNFe"), std::string::npos) << salvo.substr(0, 120);
  EXPECT_EQ(ValidarEsquema(salvo, "enviNFe_v4.00.xsd"), 0);
}

TEST_F(ClientesNFe, BodyOfAtMost512000CharactersIsSent) {
  NovaNFe();
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return RetEnvi(Protocolo(DoPedido(r), 100), 104);
                      }});
  ASSERT_TRUE(nfe.WebServices().Envia("1", true));
  const size_t base = nfe.WebServices().Enviar().DadosMsg().size() - 1;
  // The batch number pads the body to the size wanted.
  EXPECT_TRUE(nfe.WebServices().Envia(std::string(512000 - base, '9'), true));
  EXPECT_EQ(nfe.WebServices().Enviar().DadosMsg().size(), 512000u);
  sefaz.ClearRequests();
  EXPECT_EQ(ExceptionMessage([&] { nfe.WebServices().Envia(std::string(512001 - base, '9'), true); }),
            "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfe.WebServices().Enviar().HeaderElement, "nfeCabecMsg");
}

TEST_F(ClientesNFe, ModelFiftyFiveGoesOverHttpsWithAnIntegratorLinked) {
  dfe::TOrvoIntegrador integrador;
  nfe.SetIntegrador(&integrador);
  sefaz.ReplySoap("/NFe_SP_H/NfeStatusServico", Status(107));
  EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(nfe.Integrador(), &integrador);
  EXPECT_EQ(integrador.NomeComponente, "NFE");
  nfe.SetIntegrador(nullptr);
}

// ---- Errors ------------------------------------------------------------------------------------

// An authorisation on a send is of the document sent: its digVal is that document's digest. One
// without it cannot be told from an authorisation of another content, and one with another digest
// is of another document; neither is taken, unless the settings turn the check off.
TEST_F(ClientesNFe, AnAuthorisationIsTakenOnlyWithTheDigestOfTheDocumentSent) {
  struct {
    const char* caso;
    std::string digVal;  // what the reply's protocol carries
    std::string erro;    // how the failure begins; empty: taken
  } casos[] = {
      {"the digest sent", "*", ""},
      {"no digest", "", "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: \"\""},
      {"another digest", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", "DigestValue do documento "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfe.NotasFiscais().Clear();
    nfe.Configuracoes().Geral().ValidarDigest = true;
    NotaFiscal& nota = NovaNFe();
    const auto protocolo = [&c](const Documento& d) {
      std::string p = Protocolo(d, 100, "Autorizado");
      if (c.digVal != "*") p = std::regex_replace(p, std::regex("<digVal>[^<]*</digVal>"), "<digVal>" + c.digVal + "</digVal>");
      return p;
    };
    sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao",
                        {[&](const RecordedRequest& r) { return RetEnvi(protocolo(DoPedido(r)), 104); }});
    const std::string mensagem = ExceptionMessage([&] { nfe.Enviar("1", false, true); });
    EXPECT_TRUE(mensagem.starts_with(c.erro)) << mensagem;
    EXPECT_EQ(mensagem.empty(), c.erro.empty()) << mensagem;
    EXPECT_EQ(nota.Confirmada(), c.erro.empty());
    if (c.erro.empty()) continue;
    EXPECT_EQ(nota.NFe().procNFe.nProt, "");
    // The settings' check off, the reply is taken as the authority wrote it.
    nfe.Configuracoes().Geral().ValidarDigest = false;
    EXPECT_TRUE(nfe.Enviar("1", false, true));
    EXPECT_TRUE(nota.Confirmada());
  }
}

TEST_F(ClientesNFe, DocumentOfTheOtherEnvironmentIsNotSent) {
  NotaFiscal& nota = NovaNFe();
  nota.NFe().Ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_EQ(ExceptionMessage([&] { nfe.WebServices().Envia("1", true); }),
            "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
            "(Configuracoes.WebServices.Ambiente)");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// ---- The component's send ----------------------------------------------------------------------

TEST_F(ClientesNFe, EnviarRefusesAnEmptyOrOverfullList) {
  EXPECT_EQ(ExceptionMessage([&] { nfe.Enviar("1"); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
  for (int i = 0; i < 51; ++i) NovaNFe();
  EXPECT_EQ(ExceptionMessage([&] { nfe.Enviar("1"); }),
            "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
  EXPECT_TRUE(nfe.NotasFiscais().Items(0)->NFe().signature.DigestValue.empty());
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(ClientesNFe, EnviarWithoutAPrinterAnswersTheSendResult) {
  NotaFiscal& nota = NovaNFe();
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return RetEnvi(Protocolo(DoPedido(r), 100), 104);
                      }});
  EXPECT_TRUE(nfe.Enviar(int64_t{3}, true, true));
  EXPECT_TRUE(nota.Confirmada());
  EXPECT_NE(Dados(sefaz.Requests()[0]).find("<idLote>3</idLote>"), std::string::npos);
}

}  // namespace
}  // namespace orvo::nfe

