// Betha's own DPS service through the component, against a stand-in of Betha's SOAP service on the
// loopback port that demands the client certificate: the prefixed DPS inside Betha's message and
// its signature checked by xmlsec1 once the DPS is rebuilt from what arrived, Betha's replies and
// message lists, the status query and the events; the national queries reach the national
// interface through Betha's client.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>

#include "dfe/exceptions.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/betha/nfse_provider_betha_api.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::TempDir;

const std::string kNsBetha = std::string(kBethaBase) + "/e-nota-dps";
const std::string kAcao = std::string(kBethaBase) + "/e-nota-dps-service/";

std::string SoapBetha(const std::string& ACorpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + ACorpo +
         "</soap:Body></soap:Envelope>";
}

class ProvedorBetha : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base()
        << "\r\nHomConsultarNFSePorChave=" << nacional.Base() << "\r\n[Betha]\r\nVersao=1.01\r\n"
        << "Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,ConsultarEvento,"
           "ConsultarDFe,ConsultarParam,ObterDANFSE\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Betha\r\nHomRecepcionar="
        << nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/betha") << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    nacional.Servidor.Route("/betha", [this](const RecordedRequest&) {
      std::lock_guard<std::mutex> t(trava);
      std::string corpo = respostas.empty() ? std::string("<vazio/>") : respostas.front();
      if (!respostas.empty()) respostas.pop_front();
      return CannedResponse::Text(SoapBetha(corpo), "text/xml; charset=utf-8");
    });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  void Responder(const std::string& ACorpo) {
    std::lock_guard<std::mutex> t(trava);
    respostas.push_back(ACorpo);
  }
  std::vector<RecordedRequest> Pedidos(const std::string& prefixo) {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with(prefixo)) r.push_back(p);
    return r;
  }
  static std::string Descricoes(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }
  // The signature of the element AElemento (its id attribute "id") of a document in namespace ANs.
  std::string VerificarAssinatura(const std::string& AXml, const std::string& ANs, const std::string& AElemento) {
    const fs::path arquivo = pasta / "conferir.xml";
    std::ofstream(arquivo, std::ios::binary) << AXml;
    const auto r = orvo::testing::RunCommand("xmlsec1 --verify --id-attr:id " + ANs + ":" + AElemento +
                                                 " --trusted-pem " + (orvo::testing::TestPkiDir() / "ca.pem").string() +
                                                 " " + arquivo.string(),
                                             true);
    return r.status == 0 ? "" : r.output;
  }
  TOrvoNFSeProviderBethaAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderBethaAPIPropria&>(*nfse.Provider());
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  std::mutex trava;
  std::deque<std::string> respostas;
  rtl::TLocalClock relogio;
};

TEST_F(ProvedorBetha, ADpsGoesPrefixedAndSignedInsideBethasMessageAndTheReplyIsRead) {
  Responder(
      "<ns2:RecepcionarDpsResposta xmlns:ns2=\"" + kNsBetha + "\"><dhRecebimento>2026-12-14T10:11:40</dhRecebimento>"
      "<protocolo>PRT-9</protocolo><status>PROCESSADO</status><listaMensagens><mensagem><codigo>L000</codigo>"
      "<mensagem>Processado com ressalva</mensagem></mensagem><mensagem><codigo>E123</codigo><mensagem>Aliquota "
      "divergente</mensagem><correcao>Informe 2%</correcao></mensagem><mensagem><codigo>E999</codigo></mensagem>"
      "</listaMensagens><emissao><idDps>DPS1</idDps><chaveAcesso>35503081211222333000181000000000007726120000000012"
      "</chaveAcesso><numeroDps>123</numeroDps><serieDps>1</serieDps><numeroNotaFiscal>77</numeroNotaFiscal><linkPdf>"
      "https://betha.example/nota/77.pdf</linkPdf></emissao></ns2:RecepcionarDpsResposta>");
  PreencherNota(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();

  const auto pedidos = Pedidos("/betha");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), kAcao + "RecepcionarDps");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("text/xml", 0), 0u);
  const std::string& corpo = pedidos[0].body;
  const std::string inicio = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:dps=\"" + kNsBetha + "\"><soapenv:Header/><soapenv:Body><dps:RecepcionarDpsEnvio>"
                             "<dps:DPS versao=\"1.0\"><dps:infDPS id=\"DPS";
  const std::string fim = "</dps:DPS></dps:RecepcionarDpsEnvio></soapenv:Body></soapenv:Envelope>";
  ASSERT_EQ(corpo.rfind(inicio, 0), 0u) << corpo;
  ASSERT_TRUE(corpo.ends_with(fim)) << corpo;
  EXPECT_EQ(corpo.find('\n'), std::string::npos);
  // The DPS rebuilt from its content as it was signed: the national namespace on the prefix.
  const size_t de = corpo.find("<dps:infDPS");
  const std::string dps = "<dps:DPS xmlns:dps=\"" + std::string(kNsNacional) + "\" versao=\"1.01\">" +
                          corpo.substr(de, corpo.size() - fim.size() - de) + "</dps:DPS>";
  EXPECT_EQ(VerificarAssinatura(dps, kNsNacional, "infDPS"), "");
  // Betha's message as its published schema describes it.
  const size_t envio = corpo.find("<dps:RecepcionarDpsEnvio>");
  const size_t fimEnvio = corpo.find("</soapenv:Body>");
  ASSERT_NE(envio, std::string::npos);
  const std::string mensagem = "<dps:RecepcionarDpsEnvio xmlns:dps=\"" + kNsBetha + "\">" +
                               corpo.substr(envio + std::string_view("<dps:RecepcionarDpsEnvio>").size(),
                                            fimEnvio - envio - std::string_view("<dps:RecepcionarDpsEnvio>").size());
  EXPECT_EQ(orvo::testing::ConferirEsquema(mensagem, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                         "Betha" / "1.00-API" / "nfse_dps_v01.xsd"),
            "")
      << mensagem;

  EXPECT_EQ(Descricoes(r.Alertas), "L000 Processado com ressalva\n");
  EXPECT_EQ(Descricoes(r.Erros), "E123 Aliquota divergente\n");
  EXPECT_EQ(r.Erros.Items(0)->Correcao, "Informe 2%");
  EXPECT_EQ(r.Protocolo, "PRT-9");
  EXPECT_EQ(r.Situacao, "PROCESSADO");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_EQ(r.Link, "https://betha.example/nota/77.pdf");
  EXPECT_EQ(r.idNota, "35503081211222333000181000000000007726120000000012");
  EXPECT_EQ(r.NumeroRps, "123");
}

// Betha's forms of the DPS groups: each written as the service reads it.
// The note's group of the receipt answers only for the RPS sent, and the receipt's time must
// read: another RPS is "X203" naming both, a time that is no date-time is unreadable, and neither
// leaves the other note's number, key or link.
TEST_F(ProvedorBetha, AReceiptAboutAnotherRpsOrWithATimeThatDoesNotReadIsNoNote) {
  const std::string recibo =
      "<ns2:RecepcionarDpsResposta xmlns:ns2=\"" + kNsBetha + "\"><dhRecebimento>2026-12-14T10:11:40</dhRecebimento>"
      "<protocolo>PRT-9</protocolo><status>PROCESSADO</status><emissao><idDps>DPS1</idDps><chaveAcesso>"
      "35503081211222333000181000000000007726120000000012</chaveAcesso><numeroDps>123</numeroDps><serieDps>1"
      "</serieDps><numeroNotaFiscal>77</numeroNotaFiscal><linkPdf>https://betha.example/nota/77.pdf</linkPdf>"
      "</emissao></ns2:RecepcionarDpsResposta>";
  const struct {
    const char* caso;
    std::string de, para, erro;
  } casos[] = {
      {"another RPS", "<numeroDps>123<", "<numeroDps>124<",
       "X203 Não foi retornado nenhuma NFSe. A resposta traz o RPS 124, série 1, não o RPS 123, série 1, tipo 1 enviado.\n"},
      {"a time that is no date", "<dhRecebimento>2026-12-14T10:11:40<", "<dhRecebimento>2026-12-14T25:11:40<",
       "X999 Resposta do serviço ilegível: Campo <RecepcionarDpsResposta/dhRecebimento> com conteúdo inválido: "
       "\"2026-12-14T25:11:40\"\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::string resposta = recibo;
    resposta.replace(resposta.find(c.de), c.de.size(), c.para);
    Responder(resposta);
    nfse.NotasFiscais().Clear();
    PreencherNota(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, "");
    EXPECT_EQ(r.Link, "");
  }
}

TEST_F(ProvedorBetha, TheDpsCarriesBethasFormsOfItsGroups) {
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  TNFSe& n = nota.NFSe();
  PreencherNota(n);
  n.tpEmit = TtpEmit::teTomador;
  n.ConstrucaoCivil.CodigoObra = "OB-1";
  n.ConstrucaoCivil.Endereco.CodigoPais = 249;
  n.ConstrucaoCivil.Endereco.xPais = "Estados Unidos";
  n.ConstrucaoCivil.Endereco.CEP = "10001";
  n.ConstrucaoCivil.Endereco.xMunicipio = "New York";
  n.ConstrucaoCivil.Endereco.UF = "NY";
  n.ConstrucaoCivil.Endereco.Endereco = "5th Avenue";
  n.ConstrucaoCivil.Endereco.Numero = "1";
  n.ConstrucaoCivil.Endereco.Bairro = "Manhattan";
  TDocDeducaoCollectionItem& doc = *n.Servico.Valores.DocDeducao.New();
  doc.nDoc = "55";
  doc.tpDedRed = TtpDedRed::drMateriais;
  doc.dtEmiDoc = rtl::EncodeDate(2026, 12, 1);
  doc.vDedutivelRedutivel = 100;
  doc.vDeducaoReducao = 100;
  doc.fornec.Identificacao.CpfCnpj = "11444777000161";
  doc.fornec.RazaoSocial = "Fornecedor Sa";
  doc.fornec.Contato.Telefone = "1155556666";
  doc.fornec.Contato.Email = "f@f.com.br";
  n.IBSCBS.finNFSe = TfinNFSe::fnfsRegular;
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg = "000001";
  nota.GerarXML();
  const std::string& xml = nota.XmlRps;

  struct Caso {
    const char* grupo;
    const char* padrao;  // a regular expression the DPS must hold
    bool presente;
  };
  for (const Caso& c : {
           Caso{"every element prefixed", "<DPS|<infDPS|<prest>", false},
           Caso{"the trade name after the name", "<dps:xNome>[^<]*</dps:xNome><dps:xFant>Oficina</dps:xFant>", true},
           Caso{"the site's address after the work's code", "<dps:cObra>OB-1</dps:cObra><dps:end><dps:endExt>", true},
           Caso{"the country first abroad", "<dps:endExt><dps:cPais>Estados Unidos</dps:cPais><dps:cEndPost>", true},
           Caso{"a supplier without contacts", "<dps:fornec>((?!</dps:fornec>).)*<dps:fone>", false},
           Caso{"the rate before the withholding", "<dps:pAliq>2.00</dps:pAliq><dps:tpRetISSQN>", true},
           Caso{"the recipient indicator as indPessoas", "<dps:indPessoas>", true},
           Caso{"no indDest", "<dps:indDest>", false},
           Caso{"no operation type", "<dps:tpOper>", false},
           Caso{"no regular taxation", "<dps:gTribRegular>", false},
       }) {
    EXPECT_EQ(std::regex_search(xml, std::regex(c.padrao)), c.presente) << c.grupo << "\n" << xml;
  }
  EXPECT_NE(xml.find("<dps:DPS xmlns:dps=\"" + std::string(kNsNacional) + "\" versao=\"1.01\">"), std::string::npos)
      << xml;
}

TEST_F(ProvedorBetha, BethasIbsCbsGroupIsReadBackAndOneWithoutItsPurposeIsRefused) {
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  PreencherNota(nota.NFSe());
  nota.NFSe().IBSCBS.finNFSe = TfinNFSe::fnfsRegular;
  nota.NFSe().IBSCBS.indDest = TindDest::idTomadorAdquirenteIguais;
  nota.NFSe().IBSCBS.cIndOp = "100301";
  nota.NFSe().IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  nota.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  nota.GerarXML();
  const auto ler = [&](const std::string& AXml) {
    TNFSe lida;
    auto leitor = Provedor().InstanciarLeitorXml(lida);
    leitor->Arquivo = AXml;
    leitor->LerXml();
    return lida;
  };
  const TNFSe lida = ler(nota.XmlRps);
  EXPECT_EQ(lida.IBSCBS.indDest, TindDest::idTomadorAdquirenteIguais);
  EXPECT_EQ(lida.IBSCBS.cIndOp, "100301");
  const std::string semFinalidade = std::regex_replace(nota.XmlRps, std::regex("<dps:finNFSe>[^<]*</dps:finNFSe>"), "");
  try {
    ler(semFinalidade);
    ADD_FAILURE() << "a group without finNFSe was read";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Valor string inválido para TfinNFSe: ");
  }
}

TEST_F(ProvedorBetha, EventsGoInTheirOwnElementSignedAndEscaped) {
  struct Caso {
    TtpEvento tipo;
    const char* elemento;
  };
  for (const Caso& c : {Caso{TtpEvento::teCancelamento, "RecepcionarEventoCancelamentoEnvio"},
                        Caso{TtpEvento::teCancelamentoSubstituicao, "RecepcionarEventoSubstituicaoEnvio"}}) {
    Responder("<RecepcionarEventoResposta><dhRecebimento>2026-12-14T10:12:00</dhRecebimento><protocolo>EV-1"
              "</protocolo><status>PROCESSADO</status></RecepcionarEventoResposta>");
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = "35503081211222333000181000000000007726120000000012";
    ev.pedRegEvento.tpEvento = c.tipo;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = "Juros & multa <10%>";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000019";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    nfse.EnviarEvento(ev);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), "") << c.elemento;
    EXPECT_EQ(r.Protocolo, "EV-1") << c.elemento;
    const RecordedRequest p = Pedidos("/betha").back();
    EXPECT_EQ(p.Header("SOAPAction"), kAcao + c.elemento);
    const std::string abre = "<evt:" + std::string(c.elemento) + "><evt:evento xmlns:evt=\"" + kNsBetha + "\"";
    const size_t de = p.body.find(abre);
    ASSERT_NE(de, std::string::npos) << p.body;
    EXPECT_NE(p.body.find("<evt:xMotivo>Juros &amp; multa &lt;10%&gt;</evt:xMotivo>"), std::string::npos) << p.body;
    const size_t comeco = p.body.find("<evt:evento "), fim = p.body.find("</evt:evento>");
    ASSERT_NE(fim, std::string::npos) << p.body;
    const std::string evento = p.body.substr(comeco, fim + 13 - comeco);
    EXPECT_EQ(VerificarAssinatura(evento, kNsBetha, "infEvento"), "") << evento;
  }
  TInfEvento sem;
  nfse.EnviarEvento(sem);
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros), "X004 Nenhum Evento adicionado ao componente\n");
  EXPECT_EQ(Pedidos("/betha").size(), 2u);
}

TEST_F(ProvedorBetha, TheStatusQueryNamesTheIntegrationAndReadsEitherAnswerElement) {
  struct Caso {
    TtpEvento tipo;
    const char* integracao;
  };
  // The issuer's document by its digits and the integration as Betha's schema spells them: the
  // request passes that schema.
  for (const Caso& c : {Caso{TtpEvento::teNenhum, "EMISSAO"}, Caso{TtpEvento::teCancelamento, "CANCELAMENTO"},
                        Caso{TtpEvento::teCancelamentoSubstituicao, "CANCELAMENTO_POR_SUBSTITUICAO"}}) {
    TNFSeConsultaSituacaoResponse r;
    r.Protocolo = "PRT-9";
    r.tpEvento = c.tipo;
    Provedor().MontarPedidoConsultaSituacao(r);
    EXPECT_EQ(r.ArquivoEnvio, std::string("<dps:tpAmb>2</dps:tpAmb><dps:codigoIbge>3550308</dps:codigoIbge>"
                                          "<dps:cpfCnpjPrestador>11222333000181</dps:cpfCnpjPrestador>"
                                          "<dps:protocolo>PRT-9</dps:protocolo><dps:tipoIntegracao>") +
                                  c.integracao + "</dps:tipoIntegracao>");
    EXPECT_EQ(orvo::testing::ConferirEsquema("<dps:ConsultarStatusDpsEnvio xmlns:dps=\"" + kNsBetha + "\">" +
                                                 r.ArquivoEnvio + "</dps:ConsultarStatusDpsEnvio>",
                                             orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Betha" /
                                                 "1.00-API" / "nfse_dps_v01.xsd"),
              "")
        << c.integracao;
  }
  struct Resposta {
    const char* corpo;
    const char* erros;
    const char* situacao;
  };
  for (const Resposta& c : {
           Resposta{"<ConsultarStatusDpsResposta><protocolo>PRT-9</protocolo><statusProcessamento>PROCESSADO"
                    "</statusProcessamento><emissao><numeroNotaFiscal>77</numeroNotaFiscal></emissao>"
                    "</ConsultarStatusDpsResposta>",
                    "", "PROCESSADO"},
           Resposta{"<Retorno><ConsultarStatusDpsEmissaoResposta><statusProcessamento>EM_PROCESSAMENTO"
                    "</statusProcessamento></ConsultarStatusDpsEmissaoResposta></Retorno>",
                    "", "EM_PROCESSAMENTO"},
           Resposta{"<OutraResposta><statusProcessamento>PROCESSADO</statusProcessamento></OutraResposta>",
                    "X999 Resposta DPS fora do padrão esperado\n", ""},
       }) {
    Responder(c.corpo);
    nfse.ConsultarSituacao("PRT-9");
    const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    EXPECT_EQ(Descricoes(r.Erros), c.erros) << c.corpo;
    EXPECT_EQ(r.Situacao, c.situacao) << c.corpo;
    EXPECT_EQ(Pedidos("/betha").back().Header("SOAPAction"), kAcao + "ConsultarStatusDpsEnvio");
  }
}

TEST_F(ProvedorBetha, ARequestWithoutItsDpsElementIsNeverSent) {
  TOrvoNFSeXWebserviceBethaAPIPropria cliente(nfse, TMetodo::tmGerar,
                                              nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/betha"), "POST",
                                              "text/xml");
  EXPECT_THROW(cliente.GerarNFSe("", "<DPS xmlns=\"x\"><infDPS/></DPS>"), std::exception);
  EXPECT_TRUE(Pedidos("/betha").empty());
}

TEST_F(ProvedorBetha, TheNationalQueriesGoThroughBethasClientToTheNationalInterface) {
  nfse.ConsultarNFSePorChave("35503081211222333000181000000000007726120000000012");
  const auto pedidos = Pedidos("/SefinNacional");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target, "/SefinNacional/nfse/35503081211222333000181000000000007726120000000012");
  EXPECT_EQ(pedidos[0].body, "");
  EXPECT_TRUE(Pedidos("/betha").empty());
}

}  // namespace
}  // namespace orvo::nfse::teste
