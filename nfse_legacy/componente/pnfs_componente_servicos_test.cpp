// The older NFS-e component sending, querying, cancelling and substituting through its web-service
// facade, against the loopback stand-in acting as the municipality: an ABRASF 2.04 municipality
// (receipt, batch answers, RPS and NFS-e queries, cancellation) and EL's session, the requests
// checked there by schema and by xmlsec1, the pauses counted instead of slept, the confirmed
// notes printed into a recording print sink and the e-mail sent to a real SMTP server.
#include "nfse_legacy/componente/pnfs_componente.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/net/mail.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_nfse.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_rps.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"
#include "nfse_legacy/servicos/pnfs_web_services.h"
#include "platform/report/output.h"
#include "platform/rtl/wait_interrupt.h"
#include "tests/support/smtp_server.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;

const fs::path& EsquemasComponente() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04";
  return pasta;
}

// The municipalities these tests add to the shared city list; Campo Belo's links differ per
// environment.
const char* kCidadesComponente =
    "[3304904]\nProvedor=WebISSv2\nNome=Sao Goncalo\nUF=RJ\n"
    "[4300021]\nProvedor=4R\nNome=Cidade 4R\nUF=RS\n"
    "[4300022]\nProvedor=SystemPro\nNome=Cidade SystemPro\nUF=RS\n"
    "[4300023]\nProvedor=ABRASFv1\nNome=Cidade ABRASF 1\nUF=RS\n"
    "[4314100]\nProvedor=Infisc-v11\nNome=Passo Fundo\nUF=RS\n"
    "[3111200]\nProvedor=Abacov2\nNome=Campo Belo\nUF=MG\nNomeURL_H=campobelo-h\nNomeURL_P=campobelo\n"
    "LinkURL_H=https://h.campobelo.mg.gov.br\nLinkURL_P=https://nfse.campobelo.mg.gov.br\n";

// A request of the ABRASF 2.01 WSDL for an operation (header and data as strings).
std::string EnvelopeComponente(const std::string& operacao) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
         "<soapenv:Header/><soapenv:Body><ws:" + operacao + "Request><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
         "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:" + operacao + "Request></soapenv:Body>"
         "</soapenv:Envelope>";
}

// An ABRASF answer escaped inside the WSDL's "outputXML".
std::string SaidaComponente(const std::string& xml) {
  std::string escapado;
  for (const char c : xml)
    escapado += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  return "<ws:Resposta xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>" + escapado + "</outputXML></ws:Resposta>";
}

const std::string kNsComponente = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

std::string ReciboComponente(const std::string& protocolo) {
  return SaidaComponente("<EnviarLoteRpsResposta" + kNsComponente +
                         "><NumeroLote>7</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                         "<Protocolo>" + protocolo + "</Protocolo></EnviarLoteRpsResposta>");
}

// One ABRASF 2.04 NFS-e for an RPS of series A1.
std::string NfseComponente(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-12-17T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
         "</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00"
         "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181"
         "</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>"
         "Empresa Teste</RazaoSocial></PrestadorServico><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico Id=\"D" + numero + "\"><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-17</DataEmissao>"
         "<Status>1</Status></Rps><Competencia>2026-12-17</Competencia><Servico><Valores><ValorServicos>100.00"
         "</ValorServicos></Valores><ItemListaServico>14.01</ItemListaServico><Discriminacao>Conserto"
         "</Discriminacao><CodigoMunicipio>5103403</CodigoMunicipio></Servico></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// The batch answer: the situation and, when given, the NFS-e.
std::string LoteComponente(const std::string& situacao, const std::string& notas = "") {
  return SaidaComponente("<ConsultarLoteRpsResposta" + kNsComponente + "><Situacao>" + situacao + "</Situacao>" +
                         (notas.empty() ? std::string() : "<ListaNfse>" + notas + "</ListaNfse>") +
                         "</ConsultarLoteRpsResposta>");
}

std::string RejeicaoComponente(const std::string& raiz, const std::string& texto) {
  return SaidaComponente("<" + raiz + kNsComponente + "><ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo>"
                         "<Mensagem>" + texto + "</Mensagem><Correcao>Nada</Correcao></MensagemRetorno>"
                         "</ListaMensagemRetorno></" + raiz + ">");
}

std::string CancelamentoComponente() {
  return SaidaComponente("<CancelarNfseResposta" + kNsComponente +
                         "><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>2026-12-17T09:00:00</DataHora>"
                         "</Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
}

// xmlsec1's verdict on one signature of a document chosen by an XPath.
std::string VerificarAssinaturaComponente(const fs::path& pasta, const std::string& xml, const std::string& xpath) {
  static int n = 0;
  const fs::path arquivo = pasta / ("verificar-comp-" + std::to_string(++n) + ".xml");
  orvo::testing::WriteFileBytes(arquivo, xml);
  const auto r = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:InfDeclaracaoPrestacaoServico' "
      "--id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:LoteRps' --node-xpath \"" +
          xpath + "\" --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" +
          arquivo.string() + "'",
      true);
  return r.status == 0 ? "" : r.output;
}

// What a request was, by the element its data message starts with.
std::string OperacaoComponente(const RecordedRequest& r) {
  for (const char* raiz : {"EnviarLoteRpsEnvio", "EnviarLoteRpsSincronoEnvio", "ConsultarLoteRpsEnvio",
                           "ConsultarSituacaoLoteRpsEnvio", "ConsultarNfseRpsEnvio", "ConsultarNfseServicoPrestadoEnvio",
                           "ConsultarNfseFaixaEnvio", "ConsultarNfseEnvio", "CancelarNfseEnvio", "SubstituirNfseEnvio", "GerarNfseEnvio",
                           "autenticarContribuinte", "EnviarLoteRpsEnvio", "finalizarSessao"})
    if (!TaxServiceStandIn::Payload(r, raiz).empty() || r.body.find(std::string("&lt;") + raiz) != std::string::npos)
      return raiz;
  if (r.body.find("hashIdentificador") != std::string::npos && r.body.find("arquivo") != std::string::npos)
    return "enviarLoteRps";
  return "?";
}

class ComponenteServicos : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesComponente);
    nfse.Configuracoes().Arquivos().SetPathSchemas(EsquemasComponente().string());
    provedor.AssinarLinhas = "RPS=1\nLote=1\nURI=1\n";
    provedor.SchemasLinhas = "Validar=1\nServicoEnviarSincrono=nfse_v2-04.xsd\nServicoConLot=nfse_v2-04.xsd\n"
                             "ServicoConRps=nfse_v2-04.xsd\nServicoConNfse=nfse_v2-04.xsd\n"
                             "ServicoCancelar=nfse_v2-04.xsd\nServicoSubstituir=nfse_v2-04.xsd\n"
                             "ServicoGerar=nfse_v2-04.xsd\n";
    provedor.SoapActionLinhas = "RecSincrono=http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono\n"
                                "Gerar=http://nfse.abrasf.org.br/GerarNfse\n"
                                "ConsSit=http://nfse.abrasf.org.br/ConsultarSituacaoLoteRps\n"
                                "ConsLote=http://nfse.abrasf.org.br/ConsultarLoteRps\n"
                                "ConsNFSeRps=http://nfse.abrasf.org.br/ConsultarNfsePorRps\n"
                                "ConsNFSe=http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado\n"
                                "Cancelar=http://nfse.abrasf.org.br/CancelarNfse\n"
                                "Substituir=http://nfse.abrasf.org.br/SubstituirNfse\n";
    provedor.Secoes = "[RecSincrono]\nTexto1=" + EnvelopeComponente("RecepcionarLoteRpsSincrono") +
                      "\n[Gerar]\nTexto1=" + EnvelopeComponente("GerarNfse") + "\n[ConsSit]\nTexto1=" +
                      EnvelopeComponente("ConsultarSituacaoLoteRps") + "\n[ConsLote]\nTexto1=" +
                      EnvelopeComponente("ConsultarLoteRps") + "\n[ConsNFSeRps]\nTexto1=" +
                      EnvelopeComponente("ConsultarNfsePorRps") + "\n[ConsNFSe]\nTexto1=" +
                      EnvelopeComponente("ConsultarNfseServicoPrestado") + "\n[Cancelar]\nTexto1=" +
                      EnvelopeComponente("CancelarNfse") + "\nInfElemento=InfPedidoCancelamento\n[Substituir]\nTexto1=" +
                      EnvelopeComponente("SubstituirNfse") + "\n";
    Geral().ConsultaLoteAposEnvio = true;
    dfe::TWebServicesConf& ws = nfse.Configuracoes().WebServices();
    ws.AguardarConsultaRet = 2000;
    ws.SetTentativas(5);
    ws.SetIntervaloTentativas(500);
    nfse.WebServices().Espera.Dormir = [this](int ms) { pausas.push_back(ms); };
  }

  // Loads the municipality with every service at the stand-in.
  void Cidade(int codigo, const std::string& nome_provedor) {
    Municipio(codigo, nome_provedor);
    TConfigURL& u = Geral().ConfigURL;
    for (std::string* url : {&u.HomRecepcaoLoteRPS, &u.HomConsultaLoteRPS, &u.HomConsultaNFSeRPS,
                             &u.HomConsultaSitLoteRPS, &u.HomConsultaNFSe, &u.HomCancelaNFSe, &u.HomGerarNFSe,
                             &u.HomRecepcaoSincrono, &u.HomSubstituiNFSe, &u.HomAbrirSessao, &u.HomFecharSessao,
                             &u.ProRecepcaoLoteRPS, &u.ProConsultaLoteRPS, &u.ProConsultaNFSeRPS,
                             &u.ProConsultaSitLoteRPS, &u.ProConsultaNFSe, &u.ProCancelaNFSe, &u.ProGerarNFSe,
                             &u.ProRecepcaoSincrono, &u.ProSubstituiNFSe, &u.ProAbrirSessao, &u.ProFecharSessao})
      *url = provedor.Url;
  }
  void Abrasf204() { Cidade(5103403, "Abacov2"); }
  // The messages not checked against the schema folder by the component.
  void SemValidar() {
    const size_t p = provedor.SchemasLinhas.find("Validar=1");
    if (p != std::string::npos) provedor.SchemasLinhas.replace(p, 9, "Validar=0");
  }

  // RPS 101, 102... of series A1, filled for the ABRASF 2.04 schema; the component signs them.
  void Notas(int quantidade) {
    for (int i = 0; i < quantidade; ++i) {
      NotaFiscal& n = nfse.NotasFiscais().Add();
      teste::PreencherNotaCompletaAbrasf2(n.NFSe());
      n.NFSe().Servico.Valores.DescontoCondicionado = 0;
      n.NFSe().IntermediarioServico = TIdentificacaoIntermediarioServico();
      n.NFSe().IdentificacaoRps.Numero = std::to_string(101 + i);
    }
  }

  // The n-th request is answered with the n-th text; the last answers every further request.
  void Respostas(const std::vector<std::string>& textos) {
    std::vector<TaxServiceStandIn::ScriptedReply> roteiro;
    for (const std::string& t : textos) roteiro.push_back([t](const RecordedRequest&) { return t; });
    sefaz.ReplyScripted("/nfse", roteiro);
  }
  // The schema of every ABRASF request, the signatures of every batch.
  void ConferirPedidos() {
    sefaz.CheckRequests("/nfse", {[this](const RecordedRequest& r) -> std::string {
                          const std::string raiz = OperacaoComponente(r);
                          if (raiz == "?") return "unknown request";
                          // The 2.04 schema has no situation query any more.
                          if (raiz == "ConsultarSituacaoLoteRpsEnvio") return "";
                          std::string achados = sefaz.SchemaCheck(raiz, EsquemasComponente() / "nfse_v2-04.xsd")(r);
                          if (raiz == "EnviarLoteRpsEnvio") {
                            const std::string lote = TaxServiceStandIn::Payload(r, raiz);
                            achados += VerificarAssinaturaComponente(
                                           dir.path(), lote, "(//*[local-name()='Rps']/*[local-name()='Signature'])[1]") +
                                       VerificarAssinaturaComponente(dir.path(), lote, "/*/*[local-name()='Signature']");
                          }
                          return achados;
                        }});
  }
  // The operation of each request the stand-in received, in order.
  std::vector<std::string> Operacoes() const {
    std::vector<std::string> r;
    for (const RecordedRequest& p : sefaz.Requests()) r.push_back(OperacaoComponente(p));
    return r;
  }
  // The body of the i-th request with its escaped markup read back.
  std::string Texto(size_t i) const {
    const auto pedidos = sefaz.Requests();
    if (i >= pedidos.size()) return "";
    std::string t = pedidos[i].body;
    for (const auto& [de, para] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""}})
      for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p)) t.replace(p, std::string(de).size(), para);
    return t;
  }
  std::string Payload(size_t i, const std::string& raiz) const {
    const auto pedidos = sefaz.Requests();
    return i < pedidos.size() ? TaxServiceStandIn::Payload(pedidos[i], raiz) : std::string();
  }
  // Links the DANFSe printer, printing into the recording sink.
  void LigarDANFSe() {
    danfse.MostraPreview = false;
    danfse.SetPathPDF((dir / "pdf").string());
    danfse.Sistema.clear();
    nfse.SetDANFSE(&danfse);
    sink.Queues = {"Padrao"};
  }
  std::string Rodar(const std::function<bool()>& operacao) {
    return ExceptionMessage([&] { resultado = operacao(); });
  }

  std::vector<int> pausas;
  bool resultado = false;
  TOrvoNFSeDANFSeRL danfse;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink vigente{sink};
};

// ---- The whole road of an ABRASF 2.04 batch ---------------------------------------------------

TEST_F(ComponenteServicos, ABatchIsSentWaitedForConfirmedSavedAndPrinted) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Abrasf204();
  LigarDANFSe();
  Notas(2);
  Respostas({ReciboComponente("77"), LoteComponente("2"), LoteComponente("2"),
             LoteComponente("4", NfseComponente("501", "101") + NfseComponente("502", "102"))});
  ConferirPedidos();

  ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, true); }), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  EXPECT_TRUE(resultado);
  EXPECT_EQ(Operacoes(), (std::vector<std::string>{"EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio",
                                                   "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio"}));
  // The batch number in decimal, the receipt's protocol in every query.
  EXPECT_NE(Payload(0, "EnviarLoteRpsEnvio").find("<NumeroLote>7</NumeroLote>"), std::string::npos);
  for (size_t i = 1; i < 4; ++i) EXPECT_NE(Payload(i, "ConsultarLoteRpsEnvio").find("<Protocolo>77</Protocolo>"),
                                           std::string::npos);
  // The configured wait before the first query, one second between the others though the
  // interval asks for half of one.
  EXPECT_EQ(pausas, (std::vector<int>{2000, 1000, 1000}));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  const std::pair<const char*, const char*> esperadas[] = {{"501", "CV501"}, {"502", "CV502"}};
  for (int i = 0; i < 2; ++i) {
    const NotaFiscal& n = nfse.NotasFiscais()[i];
    EXPECT_TRUE(n.Confirmada);
    EXPECT_EQ(n.NFSe().Numero, esperadas[i].first);
    EXPECT_EQ(n.NFSe().CodigoVerificacao, esperadas[i].second);
    EXPECT_TRUE(n.NomeArq.ends_with("-nfse.xml")) << n.NomeArq;
    EXPECT_TRUE(fs::exists(n.NomeArq)) << n.NomeArq;
  }
  EXPECT_EQ(sink.Jobs.size(), 2u);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(ComponenteServicos, WithoutQueryingAfterTheSendOnlyTheBatchGoes) {
  Geral().ConsultaLoteAposEnvio = false;
  Abrasf204();
  Notas(2);
  Respostas({ReciboComponente("77"), LoteComponente("4", NfseComponente("501", "101"))});
  ASSERT_EQ(Rodar([&] { return nfse.Enviar("7", false); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(Operacoes(), std::vector<std::string>{"EnviarLoteRpsEnvio"});
  EXPECT_TRUE(pausas.empty());
  EXPECT_EQ(nfse.WebServices().ConsLote().Protocolo(), "77");
  EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS().Protocolo(), "77");
}

// A batch still unprocessed after every repetition: Tentativas + 1 queries, then the last
// query's failure, the component idle.
TEST_F(ComponenteServicos, ABatchNeverProcessedEndsAfterTheLastRepetitionWithItsFailure) {
  nfse.Configuracoes().WebServices().SetTentativas(2);
  nfse.Configuracoes().WebServices().AguardarConsultaRet = 0;
  Abrasf204();
  Notas(1);
  Respostas({ReciboComponente("77"), LoteComponente("2")});
  const std::string erro = Rodar([&] { return nfse.Enviar(7, false); });
  EXPECT_EQ(erro, "Lote 7 ainda não processado pela prefeitura (protocolo 77): consulte-o mais tarde");
  EXPECT_EQ(Operacoes().size(), 4u);
  EXPECT_EQ(pausas, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// A stop of the program during a pause of the polling ends it at once: no query goes out after
// it (the next one used to meet the stop and fail with the transport's error), the failure says the
// batch was sent and not confirmed, and nothing is taken as issued. The next run polls as ever.
TEST_F(ComponenteServicos, AStopDuringAPauseOfThePollingEndsItWithoutAnotherQuery) {
  const std::string enviada = "Espera pela confirmação do lote 7 interrompida: o monitor está sendo encerrado. "
                              "O lote foi enviado (protocolo 77) e não foi confirmado: nenhuma nota foi "
                              "registrada; consulte-o depois";
  const std::string situacao2 = SaidaComponente("<ConsultarSituacaoLoteRpsResposta" + kNsComponente +
                                                "><NumeroLote>7</NumeroLote><Situacao>2</Situacao>"
                                                "</ConsultarSituacaoLoteRpsResposta>");
  const struct {
    const char* caso;
    bool situacao;        // the situation query alone, as the monitor asks after a send
    size_t pausaCortada;  // the pause (from 1) the stop comes in
    std::vector<std::string> operacoes;
    std::string erro;
  } casos[] = {
      {"in the wait before the first batch query", false, 1, {"EnviarLoteRpsEnvio"}, enviada},
      {"between two batch queries", false, 2, {"EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio"}, enviada},
      {"between two situation queries", true, 2, {"ConsultarSituacaoLoteRpsEnvio"},
       "Espera pela confirmação do lote 7 interrompida: o monitor está sendo encerrado. O lote foi enviado "
       "(protocolo 88) e não foi confirmado: nenhuma nota foi registrada; consulte-o depois"},
  };
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  rtl::InterruptWaitsWhileReadable(parada[0]);
  Abrasf204();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    Notas(1);
    if (c.situacao)
      Respostas({situacao2});
    else
      Respostas({ReciboComponente("77"), LoteComponente("2")});
    size_t feitas = 0;
    nfse.WebServices().Espera.Dormir = [&](int) {
      if (++feitas == c.pausaCortada) [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
    };
    const std::string erro = Rodar([&] { return c.situacao ? nfse.ConsultarSituacao("88", "7") : nfse.Enviar(7, false); });
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(Operacoes(), c.operacoes);
    EXPECT_EQ(feitas, c.pausaCortada);
    EXPECT_FALSE(nfse.NotasFiscais()[0].Confirmada);
    EXPECT_TRUE(nfse.NotasFiscais()[0].NFSe().Numero.empty());
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
    char lido;
    ASSERT_EQ(read(parada[0], &lido, 1), 1);
  }
  rtl::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
  // With no stop, the same batch is polled until processed.
  sefaz.ClearRequests();
  nfse.NotasFiscais().Clear();
  Notas(1);
  nfse.WebServices().Espera.Dormir = [](int) {};
  Respostas({ReciboComponente("77"), LoteComponente("2"), LoteComponente("4", NfseComponente("501", "101"))});
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, false); }), "");
  EXPECT_EQ(Operacoes().size(), 3u);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "501");
}

// A refused batch: the failure of the send, nothing queried, nothing printed.
TEST_F(ComponenteServicos, ARefusedSendQueriesAndPrintsNothing) {
  Abrasf204();
  LigarDANFSe();
  Notas(1);
  nfse.NotasFiscais()[0].Confirmada = true;
  Respostas({RejeicaoComponente("EnviarLoteRpsResposta", "Lote recusado")});
  const std::string erro = Rodar([&] { return nfse.Enviar(7, true); });
  EXPECT_NE(erro.find("Lote recusado"), std::string::npos) << erro;
  EXPECT_EQ(Operacoes(), std::vector<std::string>{"EnviarLoteRpsEnvio"});
  EXPECT_TRUE(sink.Jobs.empty());

  // Taken as handled by the log, the failure is a false result: no query either.
  sefaz.ClearRequests();
  nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, true); }), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(Operacoes(), std::vector<std::string>{"EnviarLoteRpsEnvio"});
}

TEST_F(ComponenteServicos, SendingWithoutALinkedDANFSePrintsNothingAndSucceeds) {
  Abrasf204();
  Notas(1);
  Respostas({ReciboComponente("77"), LoteComponente("4", NfseComponente("501", "101"))});
  nfse.Configuracoes().WebServices().AguardarConsultaRet = 0;
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, true); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(nfse.NotasFiscais()[0].Confirmada);
  EXPECT_TRUE(sink.Jobs.empty());
}

// The follow-ups after a send by the provider's layout version and its sets: the situation query
// for version 1.00 but for five providers, the batch query but for five, asked once outside
// version 2.00 whatever it answers. Failures are taken as handled: only the road is looked at.
TEST_F(ComponenteServicos, TheFollowUpsOfASendFollowTheProvidersVersionAndSets) {
  SemValidar();
  provedor.AssinarLinhas = "";
  // Layouts of version 1.00, as their provider files say.
  provedor.VersaoXML = "1.00";
  provedor.SoapAction = "urn:Recepcionar";
  provedor.SoapActionLinhas = "ConsSit=urn:ConsSit\nConsLote=urn:ConsLote\n";
  nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    std::vector<std::string> respostas;
    std::vector<std::string> acoes;
    std::vector<int> pausas;
  };
  const std::string abrasf1 = SaidaComponente("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>"
                                              "2026-12-17T10:11:12</DataRecebimento><Protocolo>77</Protocolo>"
                                              "</EnviarLoteRpsResposta>");
  const std::string situacao = SaidaComponente("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote>"
                                               "<Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>");
  const std::vector<Caso> casos = {
      // The situation waits by its own rule, then the batch is asked once though not processed.
      {"GINFES, version 1.00", 4205407, "Ginfes", {abrasf1, situacao, LoteComponente("2")},
       {"urn:Recepcionar", "urn:ConsSit", "urn:ConsLote"}, {2000, 2000}},
      {"DSF skips the situation", 3509502, "IssDSF",
       {SaidaComponente("<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>7</NumeroLote>"
                        "<DataEnvioLote>2026-12-17T10:00:00</DataEnvioLote></Cabecalho></RetornoEnvioLoteRPS>"),
        LoteComponente("2")},
       {"urn:Recepcionar", "urn:ConsLote"}, {2000}},
      {"Infisc 1.1 stops after the send", 4314100, "Infisc-v11",
       {SaidaComponente("<confirmaLote><cLote>44</cLote><sit>100</sit><CNPJ>11222333000181</CNPJ><dhRecbto>"
                        "2026-12-17T07:08:09</dhRecbto><mot></mot></confirmaLote>"),
        LoteComponente("2")},
       {"urn:Recepcionar"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    pausas.clear();
    nfse.NotasFiscais().Clear();
    Cidade(c.municipio, c.provedor);
    for (int i = 0; i < 1; ++i) {
      NotaFiscal& n = nfse.NotasFiscais().Add();
      teste::PreencherNotaCompleta(n.NFSe());
    }
    Respostas(c.respostas);
    ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, false); }), "");
    std::vector<std::string> acoes;
    for (const RecordedRequest& r : sefaz.Requests()) acoes.push_back(r.Header("SOAPAction"));
    for (std::string& a : acoes) std::erase(a, '"');
    EXPECT_EQ(acoes, c.acoes) << ::testing::PrintToString(log);
    EXPECT_EQ(pausas, c.pausas);
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
}

// The monitor's order: the situation of a batch, then the batch itself when processed.
TEST_F(ComponenteServicos, SituationAndBatchAreQueriedByTheCallersProtocol) {
  Abrasf204();
  Notas(1);
  Respostas({SaidaComponente("<ConsultarSituacaoLoteRpsResposta" + kNsComponente +
                             "><NumeroLote>7</NumeroLote><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"),
             LoteComponente("4", NfseComponente("501", "101"))});
  ConferirPedidos();
  ASSERT_EQ(Rodar([&] { return nfse.ConsultarSituacao("88", "7"); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS().Situacao(), "4");
  ASSERT_EQ(Rodar([&] { return nfse.ConsultarLoteRps("7", "88"); }), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  EXPECT_TRUE(resultado);
  EXPECT_EQ(Operacoes(), (std::vector<std::string>{"ConsultarSituacaoLoteRpsEnvio", "ConsultarLoteRpsEnvio"}));
  EXPECT_NE(Payload(0, "ConsultarSituacaoLoteRpsEnvio").find("<Protocolo>88</Protocolo>"), std::string::npos);
  EXPECT_NE(Payload(1, "ConsultarLoteRpsEnvio").find("<Protocolo>88</Protocolo>"), std::string::npos);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "501");
  // The situation query waited the configured time before asking.
  EXPECT_EQ(pausas, std::vector<int>{2000});
}

// The batch built and saved without sending.
TEST_F(ComponenteServicos, GeneratingABatchSendsNothing) {
  nfse.Configuracoes().Geral().Salvar = true;
  Abrasf204();
  Notas(2);
  Respostas({ReciboComponente("77")});
  ASSERT_EQ(Rodar([&] { return nfse.GerarLote(12, 2, false); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_TRUE(fs::exists(fs::path(nfse.Configuracoes().Arquivos().PathSalvar()) / "12-lot-rps.xml"));
  EXPECT_NE(nfse.WebServices().GerarLoteRPS().DadosMsg().find("<NumeroLote>12</NumeroLote>"), std::string::npos);
}

// ---- EL's session -----------------------------------------------------------------------------

TEST_F(ComponenteServicos, ElSendsInsideASessionWhoseHashGoesFromTheOpeningToTheClosing) {
  const std::string envelope =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>%DadosMsg%"
      "</soapenv:Body></soapenv:Envelope>";
  provedor.VersaoXML = "1.00";
  provedor.GrupoMsg = "Body";
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  provedor.Envelope = envelope;
  provedor.SoapActionLinhas = "AbrirSessao=http://www.el.com.br/autenticarContribuinte\n"
                              "FecharSessao=http://www.el.com.br/finalizarSessao\n";
  provedor.Secoes = "[AbrirSessao]\nTexto1=" + envelope + "\n[FecharSessao]\nTexto1=" + envelope + "\n";
  Geral().ConsultaLoteAposEnvio = false;
  Cidade(3201308, "EL");
  for (int i = 0; i < 2; ++i) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    teste::PreencherNotaCompleta(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = std::to_string(7 + i);
  }
  const std::string ns = "xmlns:ns2=\"http://www.el.com.br\"";
  Respostas({"<ns2:autenticarContribuinteResponse " + ns + "><return>HASH42</return>"
             "</ns2:autenticarContribuinteResponse>",
             "<ns2:EnviarLoteRpsEnvioResponse " + ns + "><return><numeroLote>3</numeroLote><numeroProtocolo>P5"
             "</numeroProtocolo><dataRecebimento>2026-12-17T07:08:09</dataRecebimento></return>"
             "</ns2:EnviarLoteRpsEnvioResponse>",
             "<ns2:finalizarSessaoResponse " + ns + "><return>ok</return></ns2:finalizarSessaoResponse>"});
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(3, false); }), "");
  EXPECT_TRUE(resultado);
  const auto pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_NE(pedidos[0].body.find("<autenticarContribuinte>"), std::string::npos) << pedidos[0].body;
  EXPECT_NE(pedidos[1].body.find("<hashIdentificador>HASH42</hashIdentificador><arquivo>"), std::string::npos)
      << pedidos[1].body;
  EXPECT_NE(pedidos[2].body.find("<finalizarSessao><hashIdentificador>HASH42</hashIdentificador>"),
            std::string::npos)
      << pedidos[2].body;
  EXPECT_EQ(nfse.WebServices().ConsLote().Protocolo(), "P5");
  EXPECT_EQ(nfse.WebServices().EnviarLoteRPS().Protocolo(), "P5");

  // A send the session stops before its batch goes out answers no protocol: never that of the
  // batch before, which a caller would then query as its own.
  sefaz.ClearRequests();
  Respostas({"<ns2:autenticarContribuinteResponse " + ns + "><return></return><mensagens>A002 - Senha invalida"
             "</mensagens></ns2:autenticarContribuinteResponse>"});
  EXPECT_EQ(Rodar([&] { return nfse.Enviar(4, false); }), "Senha invalida\r\n\r\n");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(nfse.WebServices().EnviarLoteRPS().Protocolo(), "");
  EXPECT_EQ(nfse.WebServices().EnviarLoteRPS().Msg(), "");

  // A refused batch closes the session too, and stays a failure though the closing succeeded.
  sefaz.ClearRequests();
  nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  Respostas({"<ns2:autenticarContribuinteResponse " + ns + "><return>HASH43</return>"
             "</ns2:autenticarContribuinteResponse>",
             "<ns2:EnviarLoteRpsEnvioResponse " + ns + "><return><mensagens>E105 - Lote recusado</mensagens>"
             "</return></ns2:EnviarLoteRpsEnvioResponse>",
             "<ns2:finalizarSessaoResponse " + ns + "><return>ok</return></ns2:finalizarSessaoResponse>"});
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(3, false); }), "");
  EXPECT_FALSE(resultado);
  const auto depois = sefaz.Requests();
  ASSERT_EQ(depois.size(), 3u);
  EXPECT_NE(depois[2].body.find("<hashIdentificador>HASH43</hashIdentificador>"), std::string::npos);

  // Raised, a refused batch still ends its session first: the failure is the batch's.
  sefaz.ClearRequests();
  nfse.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
  Respostas({"<ns2:autenticarContribuinteResponse " + ns + "><return>HASH45</return>"
             "</ns2:autenticarContribuinteResponse>",
             "<ns2:EnviarLoteRpsEnvioResponse " + ns + "><return><mensagens>E110 - RPS ja informado</mensagens>"
             "</return></ns2:EnviarLoteRpsEnvioResponse>",
             "<ns2:finalizarSessaoResponse " + ns + "><return>true</return></ns2:finalizarSessaoResponse>"});
  EXPECT_NE(Rodar([&] { return nfse.Enviar(3, false); }).find("RPS ja informado"), std::string::npos);
  const auto recusado = sefaz.Requests();
  ASSERT_EQ(recusado.size(), 3u);
  EXPECT_NE(recusado[2].body.find("<finalizarSessao><hashIdentificador>HASH45</hashIdentificador>"), std::string::npos)
      << recusado[2].body;
  EXPECT_EQ(nfse.WebServices().CodigoDaFalha(), "E110");

  // An opening answered with a warning fails after its hash was handed on: raised, nothing
  // else goes; taken as handled, the send and the closing carry that hash.
  const std::string aviso = "<ns2:autenticarContribuinteResponse " + ns + "><return>HASH44</return><mensagens>"
                            "A001 - Senha vence amanha</mensagens></ns2:autenticarContribuinteResponse>";
  Respostas({aviso});
  sefaz.ClearRequests();
  nfse.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
  EXPECT_EQ(Rodar([&] { return nfse.Enviar(3, false); }), "Senha vence amanha\r\n\r\n");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(nfse.WebServices().EnviarLoteRPS().HashIdent(), "HASH44");
}

// ---- The component's checks -------------------------------------------------------------------

TEST_F(ComponenteServicos, CountChecksAreLoggedAndRaisedBeforeAnyRequest) {
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  provedor.SoapActionLinhas += "Gerar=http://nfse.abrasf.org.br/GerarNfse\n";
  const std::string excedido = "ERRO: Conjunto de RPS transmitidos (máximo de ";
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    int notas;
    std::function<bool(TOrvoNFSe&)> operacao;
    std::string erro;
  };
  const std::vector<Caso> casos = {
      {"send of 60", 5103403, "Abacov2", 60, [](TOrvoNFSe& c) { return c.Enviar(1, false); },
       excedido + "50 RPS) excedido. Quantidade atual: 60"},
      {"synchronous send of 51", 5103403, "Abacov2", 51, [](TOrvoNFSe& c) { return c.EnviarSincrono(1, false); },
       excedido + "50 RPS) excedido. Quantidade atual: 51"},
      {"test send of 51", 5103403, "Abacov2", 51, [](TOrvoNFSe& c) { return c.TesteEnviar(1); },
       excedido + "50 RPS) excedido. Quantidade atual: 51"},
      {"empty send", 5103403, "Abacov2", 0, [](TOrvoNFSe& c) { return c.Enviar(1, false); },
       "ERRO: Nenhum RPS adicionado ao Lote"},
      {"empty synchronous send", 5103403, "Abacov2", 0, [](TOrvoNFSe& c) { return c.EnviarSincrono("1", false); },
       "ERRO: Nenhum RPS adicionado ao Lote"},
      {"batch of five for four", 5103403, "Abacov2", 5, [](TOrvoNFSe& c) { return c.GerarLote(7, 4, false); },
       excedido + "4 RPS) excedido. Quantidade atual: 5"},
      {"batch of one for none", 5103403, "Abacov2", 1, [](TOrvoNFSe& c) { return c.GerarLote("7", 0, false); },
       excedido + "0 RPS) excedido. Quantidade atual: 1"},
      {"empty generation", 4205407, "Ginfes", 0, [](TOrvoNFSe& c) { return c.Gerar(1, 1, false); },
       "ERRO: Nenhum RPS adicionado ao componente"},
      {"generation of two for GINFES", 4205407, "Ginfes", 2, [](TOrvoNFSe& c) { return c.Gerar(1, 1, false); },
       excedido + "1 RPS) excedido. Quantidade atual: 2"},
      {"generation of four for WebISS 2", 3304904, "WebISSv2", 4, [](TOrvoNFSe& c) { return c.Gerar(1, 1, false); },
       excedido + "3 RPS) excedido. Quantidade atual: 4"},
      // WebISS 2 passes the component's three but meets the generation service's one.
      {"generation of two for WebISS 2", 3304904, "WebISSv2", 2, [](TOrvoNFSe& c) { return c.Gerar(1, 1, false); },
       excedido + "1 RPS) excedido. Quantidade atual: 2"},
  };
  Respostas({ReciboComponente("77")});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    log.clear();
    nfse.NotasFiscais().Clear();
    Cidade(c.municipio, c.provedor);
    Notas(c.notas);
    EXPECT_EQ(Rodar([&] { return c.operacao(nfse); }), c.erro);
    EXPECT_TRUE(sefaz.Requests().empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "ERRO: " + c.erro), log.end()) << ::testing::PrintToString(log);
  }
}

TEST_F(ComponenteServicos, FiftyNotesGoInOneBatch) {
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  Geral().ConsultaLoteAposEnvio = false;
  Abrasf204();
  Notas(50);
  Respostas({ReciboComponente("77")});
  ASSERT_EQ(Rodar([&] { return nfse.Enviar(7, false); }), "");
  EXPECT_TRUE(resultado);
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(Payload(0, "EnviarLoteRpsEnvio").find("<QuantidadeRps>50</QuantidadeRps>"), std::string::npos);
}

// A log handler that takes the empty-list failure as handled does not make an empty batch go.
TEST_F(ComponenteServicos, AHandledEmptyListSendsNothing) {
  Abrasf204();
  Respostas({ReciboComponente("77")});
  nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  const std::vector<std::function<bool()>> operacoes = {
      [&] { return nfse.Enviar(1, false); },     [&] { return nfse.EnviarSincrono(1, false); },
      [&] { return nfse.TesteEnviar(1); },       [&] { return nfse.GerarLote(1); },
      [&] { return nfse.Gerar(1, 1, false); },   [&] { return nfse.SubstituirNFSe("1", "15"); },
  };
  for (size_t i = 0; i < operacoes.size(); ++i) {
    SCOPED_TRACE(i);
    log.clear();
    resultado = true;
    ASSERT_EQ(Rodar(operacoes[i]), "");
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(sefaz.Requests().empty());
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log[0].starts_with("ERRO: ERRO: Nenhum RPS adicionado ao")) << log[0];
  }
}

TEST_F(ComponenteServicos, SubstitutionChecksCodeNumberAndListInThatOrder) {
  Abrasf204();
  Respostas({ReciboComponente("77")});
  struct Caso {
    const char* codigo;
    const char* numero;
    std::string erro;
  };
  for (const Caso& c : {Caso{"", "", "ERRO: Código de Cancelamento não informado"},
                        Caso{"1", "", "ERRO: Numero da NFS-e não informada"},
                        Caso{"1", "15", "ERRO: Nenhum RPS adicionado ao Lote"}}) {
    SCOPED_TRACE(c.erro);
    log.clear();
    EXPECT_EQ(Rodar([&] { return nfse.SubstituirNFSe(c.codigo, c.numero, "Valor errado"); }), c.erro);
    // Only the first failure: the check raised and nothing after it ran.
    EXPECT_EQ(log, std::vector<std::string>{"ERRO: " + c.erro});
    EXPECT_TRUE(sefaz.Requests().empty());
  }
}

TEST_F(ComponenteServicos, SubstitutionSendsTheFirstRpsSigned) {
  provedor.AssinarLinhas = "SubstituirRps=1\nCancelar=1\n";
  SemValidar();
  Abrasf204();
  Notas(1);
  Respostas({RejeicaoComponente("SubstituirNfseResposta", "NFS-e ja substituida")});
  const std::string erro = Rodar([&] { return nfse.SubstituirNFSe("2", "15", "Valor errado"); });
  EXPECT_NE(erro.find("NFS-e ja substituida"), std::string::npos) << erro;
  const std::string pedido = Payload(0, "SubstituirNfseEnvio");
  EXPECT_NE(pedido.find("<Numero>101</Numero>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<Rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("Signature"), std::string::npos) << "the RPS is signed: " << pedido;
}

// ---- Synchronous send ---------------------------------------------------------------------------

std::string SincronoComponente(const std::string& conteudo) {
  return SaidaComponente("<EnviarLoteRpsSincronoResposta" + kNsComponente + ">" + conteudo +
                         "</EnviarLoteRpsSincronoResposta>");
}

TEST_F(ComponenteServicos, ASynchronousReplyWithTheNotesIsNotQueried) {
  Abrasf204();
  LigarDANFSe();
  Notas(1);
  Respostas({SincronoComponente("<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                                "<Protocolo>55</Protocolo><ListaNfse>" + NfseComponente("501", "101") + "</ListaNfse>")});
  ConferirPedidos();
  ASSERT_EQ(Rodar([&] { return nfse.EnviarSincrono(7, true); }), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  EXPECT_TRUE(resultado);
  EXPECT_EQ(Operacoes(), std::vector<std::string>{"EnviarLoteRpsSincronoEnvio"});
  EXPECT_TRUE(nfse.NotasFiscais()[0].Confirmada);
  EXPECT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(ComponenteServicos, FourRQueriesTheSynchronousBatchInProductionOnly) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    std::vector<std::string> operacoes;
  };
  const auto hom = dfe::TOrvoTipoAmbiente::taHomologacao, pro = dfe::TOrvoTipoAmbiente::taProducao;
  for (const Caso& c : {Caso{hom, {"EnviarLoteRpsSincronoEnvio"}},
                        Caso{pro, {"EnviarLoteRpsSincronoEnvio", "ConsultarLoteRpsEnvio"}}}) {
    SCOPED_TRACE(c.operacoes.size());
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    SemValidar();
    Cidade(4300021, "4R");
    Notas(1);
    Respostas({SincronoComponente("<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                                  "<Protocolo>55</Protocolo>"),
               LoteComponente("4", NfseComponente("501", "101"))});
    ASSERT_EQ(Rodar([&] { return nfse.EnviarSincrono(7, false); }), "");
    EXPECT_TRUE(resultado);
    EXPECT_EQ(Operacoes(), c.operacoes);
    if (c.operacoes.size() == 2) {
      EXPECT_NE(Payload(1, "ConsultarLoteRpsEnvio").find("<Protocolo>55</Protocolo>"), std::string::npos);
    }
  }
}

// ---- Cancellation -------------------------------------------------------------------------------

TEST_F(ComponenteServicos, CancellationIsFollowedByTheQueryTheProviderNeeds) {
  SemValidar();
  const std::string ginfes = SaidaComponente("<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>"
                                             "2026-12-17T09:00:00</DataHora></CancelarNfseResposta>");
  const std::string nota_carioca = orvo::testing::ReadFileBytes(
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" / "exemplos-nota-carioca" /
      "ConsultarNfseRpsResposta.xml");
  const std::string consulta_abrasf2 = SaidaComponente("<ConsultarNfseRpsResposta" + kNsComponente + ">" +
                                                       NfseComponente("501", "101") + "</ConsultarNfseRpsResposta>");
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    int notas;
    std::vector<std::string> respostas;
    std::vector<std::string> operacoes;
    bool rps_da_amostra = false;  // the note is the RPS the city's example answers (1, "ABC", its issuer)
  };
  const std::vector<Caso> casos = {
      {"GINFES without notes", 4205407, "Ginfes", 0, {ginfes}, {"CancelarNfseEnvio"}},
      {"GINFES with a note", 4205407, "Ginfes", 1, {ginfes, SaidaComponente(nota_carioca)},
       {"CancelarNfseEnvio", "ConsultarNfseRpsEnvio"}, true},
      {"WebISS 2 with a note", 3304904, "WebISSv2", 1, {CancelamentoComponente()}, {"CancelarNfseEnvio"}},
      {"SystemPro", 4300022, "SystemPro", 1, {CancelamentoComponente(), consulta_abrasf2},
       {"CancelarNfseEnvio", "ConsultarNfseEnvio"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    pausas.clear();
    nfse.NotasFiscais().Clear();
    Cidade(c.municipio, c.provedor);
    Notas(c.notas);
    if (c.rps_da_amostra) {
      TNFSe& n = nfse.NotasFiscais()[0].NFSe();
      n.IdentificacaoRps.Numero = "1";
      n.IdentificacaoRps.Serie = "ABC";
      n.IdentificacaoRps.Tipo = trRPS;
      n.Prestador.Cnpj = "04642554000143";
    }
    Respostas(c.respostas);
    ASSERT_EQ(Rodar([&] { return nfse.CancelarNFSe("2", "15", "Erro na emissao"); }), "");
    EXPECT_TRUE(resultado);
    EXPECT_EQ(Operacoes(), c.operacoes);
    // The query waits the configured time.
    EXPECT_EQ(pausas, c.operacoes.size() == 2 ? std::vector<int>{2000} : std::vector<int>{});
  }
  // SystemPro, the last, asked for the cancelled number on page 1.
  EXPECT_EQ(nfse.WebServices().ConsNFSe().NumeroNFSe, "15");
  EXPECT_EQ(nfse.WebServices().ConsNFSe().Pagina, 1);
  const std::string consulta = Texto(1);
  EXPECT_NE(consulta.find("<Faixa><NumeroNfseInicial>15</NumeroNfseInicial><NumeroNfseFinal>15</NumeroNfseFinal>"
                          "</Faixa><Pagina>1</Pagina>"),
            std::string::npos)
      << consulta;
}

// A stop of the program in the pause before the query that shows a cancelled note ends the
// cancellation there: the query does not go out (it used to meet the stop and fail with the
// transport's error), and the failure says the cancellation was sent and not confirmed.
TEST_F(ComponenteServicos, AStopInThePauseAfterACancellationEndsItWithoutTheQuery) {
  SemValidar();
  const struct {
    const char* nome;
    int municipio;
    const char* provedor;
  } casos[] = {{"GINFES, the query by RPS", 4205407, "Ginfes"}, {"SystemPro, the query by number", 4300022, "SystemPro"}};
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  rtl::InterruptWaitsWhileReadable(parada[0]);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    Cidade(c.municipio, c.provedor);
    Notas(1);
    Respostas({SaidaComponente("<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2026-12-17T09:00:00</DataHora>"
                               "</CancelarNfseResposta>"),
               CancelamentoComponente()});
    int feitas = 0;
    nfse.WebServices().Espera.Dormir = [&](int) {
      ++feitas;
      [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
    };
    resultado = true;
    EXPECT_EQ(Rodar([&] { return nfse.CancelarNFSe("2", "15", "Erro na emissao"); }),
              "Espera pela confirmação do cancelamento da NFS-e 15 interrompida: o monitor está sendo encerrado. "
              "O cancelamento foi enviado e não foi confirmado; consulte a NFS-e depois");
    EXPECT_EQ(Operacoes(), std::vector<std::string>{"CancelarNfseEnvio"});
    EXPECT_EQ(feitas, 1);
    char lido;
    ASSERT_EQ(read(parada[0], &lido, 1), 1);
  }
  rtl::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
}

// GINFES's query of the RPS of the first note after a cancellation.
TEST_F(ComponenteServicos, GinfesQueriesTheFirstNotesRpsAfterACancellation) {
  SemValidar();
  Cidade(4205407, "Ginfes");
  Notas(2);
  nfse.NotasFiscais()[0].NFSe().IdentificacaoRps.Tipo = trCupom;
  Respostas({SaidaComponente("<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2026-12-17T09:00:00</DataHora>"
                             "</CancelarNfseResposta>"),
             RejeicaoComponente("ConsultarNfseRpsResposta", "RPS nao encontrado")});
  const std::string erro = Rodar([&] { return nfse.CancelarNFSe("2", "15", "Erro na emissao"); });
  // The query's failure is the operation's, after the cancellation succeeded.
  EXPECT_NE(erro.find("RPS nao encontrado"), std::string::npos) << erro;
  ASSERT_EQ(sefaz.Requests().size(), 2u);
  const std::string consulta = Texto(1);
  EXPECT_NE(consulta.find("<Numero>101</Numero>"), std::string::npos) << consulta;
  EXPECT_NE(consulta.find("<Serie>A1</Serie>"), std::string::npos) << consulta;
  EXPECT_NE(consulta.find("<Tipo>3</Tipo>"), std::string::npos) << consulta;
  EXPECT_EQ(nfse.WebServices().ConsNFSeRps().Tipo(), "3");
}

// A refused cancellation stays a failure when the log takes it as handled: no follow-up query
// turns it into a success.
TEST_F(ComponenteServicos, AHandledRefusedCancellationIsNoSuccess) {
  SemValidar();
  nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  for (const auto& [municipio, nome] : {std::pair{4205407, "Ginfes"}, std::pair{3304904, "WebISSv2"}}) {
    SCOPED_TRACE(nome);
    sefaz.ClearRequests();
    Cidade(municipio, nome);
    Respostas({RejeicaoComponente("CancelarNfseResposta", "Nota ja cancelada")});
    resultado = true;
    ASSERT_EQ(Rodar([&] { return nfse.CancelarNFSe("2", "15", "Erro"); }), "");
    EXPECT_FALSE(resultado);
    EXPECT_EQ(sefaz.Requests().size(), 1u);
  }
}

// The generic providers get no message for the queries, the cancellation or the substitution: a
// provider file that carries those services' templates still sends nothing there, and each is
// refused as not offered (the group tags around an empty body would reach the city as a request
// it refuses; a substitution without its cancellation would issue a second note).
TEST_F(ComponenteServicos, TheGenericProvidersQueriesCancellationAndSubstitutionAreNotOffered) {
  SemValidar();
  Respostas({CancelamentoComponente()});
  struct Caso {
    const char* funcionalidade;
    std::function<bool()> operacao;
  };
  const std::vector<Caso> casos = {
      {"Consultar Situação do Lote", [&] { return nfse.ConsultarSituacao("55", "7"); }},
      {"Consultar Lote", [&] { return nfse.ConsultarLoteRps("7", "55"); }},
      {"Consultar NFSe por RPS", [&] { return nfse.ConsultarNFSeporRps("101", "A1", "1"); }},
      {"Consultar NFSe", [&] { return nfse.ConsultarNFSe(0, 0, "15"); }},
      {"Cancelar NFSe", [&] { return nfse.CancelarNFSe("2", "15", "Erro na emissao"); }},
      {"Substituir NFSe", [&] { return nfse.SubstituirNFSe("2", "15", "Valor errado"); }},
  };
  for (const auto& [municipio, nome, versao] :
       {std::tuple{4300023, "ABRASFv1", "1.00"}, std::tuple{4106902, "ABRASFv2", "2.00"}}) {
    nfse.NotasFiscais().Clear();
    provedor.VersaoXML = versao;
    Cidade(municipio, nome);
    Notas(1);
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(nome) + ": " + c.funcionalidade);
      EXPECT_EQ(Rodar(c.operacao), std::string("A funcionalidade [") + c.funcionalidade +
                                       "] não foi disponibilizada pelo provedor: " + nome);
      EXPECT_EQ(nfse.Status(), stNFSeIdle);
    }
  }
  EXPECT_EQ(Operacoes(), std::vector<std::string>{});
}

// ---- Link and e-mail ------------------------------------------------------------------------------

TEST_F(ComponenteServicos, TheLinkFillsEveryPlaceholderOfTheEnvironmentsTemplate) {
  provedor.Secoes += "[LinkNFSe]\n"
                     "Producao=%LinkURL%/ver?n=%NumeroNFSe%&c=%CodVerif%&m=%NomeMunicipio%&im=%InscMunic%"
                     "&k=%ChaveAcesso%&cnpj=%Cnpj%&de-novo=%NumeroNFSe%&caixa=%numeronfse%\n"
                     "Homologacao=%LinkURL%/teste?n=%NumeroNFSe%&m=%NomeMunicipio%&n2=%NumeroNFSe%\n";
  Cidade(3111200, "Abacov2");
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_EQ(nfse.LinkNFSe(1234, "AB-9", "K1"),
            "https://nfse.campobelo.mg.gov.br/ver?n=1234&c=AB-9&m=campobelo&im=12345&k=K1&cnpj=11222333000181"
            "&de-novo=1234&caixa=%numeronfse%");
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_EQ(nfse.LinkNFSe(std::string("00077"), "X"), "https://h.campobelo.mg.gov.br/teste?n=00077&m=campobelo-h&n2=00077");
  // A whole double without a fraction.
  EXPECT_EQ(nfse.LinkNFSe(15.0, "X"), "https://h.campobelo.mg.gov.br/teste?n=15&m=campobelo-h&n2=15");
}

TEST_F(ComponenteServicos, MailingShowsItsStatusAndEndsIdleEvenWhenRefused) {
  std::vector<TStatusOrvoNFSe> estados;
  nfse.OnStatusChange = [&](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
  rtl::TStringList corpo;
  corpo.Add("NFS-e anexa");
  const std::string xml = "<Nfse/>";
  struct Caso {
    const char* nome;
    orvo::testing::SmtpServerOptions opcoes;
    bool falha;
  };
  orvo::testing::SmtpServerOptions recusa;
  recusa.refuse_rcpt = {{"tomador@orvo.test", "550 5.1.1 <tomador@orvo.test>: Recipient address rejected"}};
  for (const Caso& c : {Caso{"accepted", {}, false}, Caso{"refused", recusa, true}}) {
    SCOPED_TRACE(c.nome);
    estados.clear();
    orvo::testing::SmtpTestServer smtp(c.opcoes);
    foundation::TOrvoMail mail;
    mail.SetHost("127.0.0.1");
    mail.SetPort(std::to_string(smtp.port()));
    mail.From = "prestador@orvo.test";
    mail.TimeOut = 5000;
    nfse.SetMAIL(&mail);
    const std::string erro = ExceptionMessage(
        [&] { nfse.EnviarEmail("tomador@orvo.test", "NFS-e 501", &corpo, nullptr, nullptr, &xml, "501-nfse.xml"); });
    EXPECT_EQ(!erro.empty(), c.falha) << erro;
    if (!c.falha) {
      const auto recebidas = smtp.WaitForMessages(1);
      ASSERT_EQ(recebidas.size(), 1u);
      EXPECT_NE(recebidas[0].data.find("501-nfse.xml"), std::string::npos);
    }
    EXPECT_EQ(estados, (std::vector<TStatusOrvoNFSe>{stNFSeEmail, stNFSeIdle}));
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
    nfse.SetMAIL(nullptr);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
