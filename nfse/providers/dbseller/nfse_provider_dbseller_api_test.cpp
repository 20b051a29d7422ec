// DBSeller's own API through the component, against a stand-in of DBSeller's service on the
// loopback port that demands the client certificate: the batch of national NFS-e documents inside
// DBSeller's operation element, the unit send and the event send the service does not offer, the
// situation query and its reply, the message lists and the event document.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>

#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller_api.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::TempDir;

constexpr const char* kChave = "35503081211222333000181000000000007726120000000012";

// DBSeller's answer: the reply escaped in "return".
CannedResponse RespostaDBSeller(const std::string& AResposta) {
  return CannedResponse::Text("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                              "<ns1:Resposta xmlns:ns1=\"urn:x\"><return>" +
                                  foundation::TraduzirEntidadesXml(AResposta) +
                                  "</return></ns1:Resposta></soap:Body></soap:Envelope>",
                              "text/xml; charset=utf-8");
}

class ProvedorDBSellerAPI : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base() << "\r\n[DBSeller]\r\nVersao=1.01\r\n"
        << "Params=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=DBSeller\r\nHomRecepcionar="
        << nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/webservice/index/homologacao") << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    nfse.Configuracoes().Geral().Emitente.InscMun = "98.765-4";
    nacional.Servidor.Route("/webservice/index/homologacao", [this](const RecordedRequest&) {
      std::lock_guard<std::mutex> t(trava);
      CannedResponse r = respostas.empty() ? RespostaDBSeller("<Vazio/>") : respostas.front();
      if (!respostas.empty()) respostas.pop_front();
      return r;
    });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  void Responder(const std::string& AResposta) {
    std::lock_guard<std::mutex> t(trava);
    respostas.push_back(RespostaDBSeller(AResposta));
  }
  std::vector<RecordedRequest> Pedidos() { return nacional.Servidor.Requests(); }
  static std::string Descricoes(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }
  TOrvoNFSeProviderDBSellerAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderDBSellerAPIPropria&>(*nfse.Provider());
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  std::mutex trava;
  std::deque<CannedResponse> respostas;
  rtl::TLocalClock relogio;
};

TEST_F(ProvedorDBSellerAPI, ABatchOfTwoNfseDocumentsGoesInDBSellersOperationElement) {
  Responder("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Lote "
            "recebido</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>");
  for (const char* numero : {"15", "16"}) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    nota.NFSe().Servico.Discriminacao = "Linha 1\r\nLinha 2 & <3>";
  }
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(Descricoes(r.Alertas), "L000 Lote recebido\n");
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), "");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("text/xml", 0), 0u);
  const std::string& corpo = pedidos[0].body;
  EXPECT_NE(corpo.find("<e:RecepcionarLoteRps><xml><![CDATA[<NFSe "), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("/webservice/index/homologacao\""), std::string::npos) << corpo;
  const size_t de = corpo.find("<![CDATA[") + 9, ate = corpo.find("]]></xml>");
  ASSERT_NE(ate, std::string::npos);
  const std::string lote = corpo.substr(de, ate - de);
  EXPECT_EQ(lote.find('\n'), std::string::npos);
  // The second document keeps its declaration; each is a national NFS-e document, unsigned.
  const size_t segunda = lote.find("<?xml");
  ASSERT_NE(segunda, std::string::npos) << lote;
  EXPECT_EQ(lote.find("<?xml", segunda + 1), std::string::npos);
  for (const std::string& doc : {lote.substr(0, segunda), lote.substr(segunda)}) {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(doc);
    ASSERT_TRUE(documento.Root());
    EXPECT_EQ(documento.Root()->LocalName(), "NFSe");
    EXPECT_TRUE(documento.Root()->Childrens().FindAnyNs("infNFSe"));
    EXPECT_EQ(doc.find("<Signature"), std::string::npos);
    EXPECT_NE(doc.find("Linha 2 &amp; &lt;3&gt;"), std::string::npos) << doc;
  }
}

TEST_F(ProvedorDBSellerAPI, TheUnitSendAndTheEventSendAreNotOfferedAndNothingIsSent) {
  PreencherNota(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Descricoes(nfse.WebService().Emite().Erros),
            "X999 Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor.\n");
  TInfEvento ev;
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  ev.pedRegEvento.nPedRegEvento = 1;
  nfse.EnviarEvento(ev);
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros),
            "X999 Erro de Conexão: Serviço Enviar Evento não implementado para este provedor.\n");
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(ProvedorDBSellerAPI, TheSituationOfABatchIsAskedWithoutNamespacesAndItsCodeDescribed) {
  struct Caso {
    const char* resposta;
    const char* situacao;
    const char* descricao;
  };
  for (const Caso& c : {
           Caso{"<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                "</ConsultarSituacaoLoteRpsResposta>",
                "4", "Lote Processado com Sucesso"},
           Caso{"<ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                "<Mensagem>Lote com erro</Mensagem></MensagemRetorno></ListaMensagemRetorno><Situacao>4</Situacao>"
                "</ConsultarSituacaoLoteRpsResposta>",
                "3", "Lote Processado com Erro"},
           Caso{"<ConsultarSituacaoLoteRpsResposta></ConsultarSituacaoLoteRpsResposta>", "", "Lote Não Recebido"},
       }) {
    Responder(c.resposta);
    nfse.ConsultarSituacao("PRT-1");
    const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    EXPECT_EQ(r.Situacao, c.situacao) << c.resposta;
    EXPECT_EQ(r.DescSituacao, c.descricao) << c.resposta;
  }
  const RecordedRequest p = Pedidos().back();
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/webservice/index/homologacao");
  EXPECT_NE(p.body.find("<e:ConsultarSituacaoLoteRps><xml><![CDATA[<ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>"
                        "11222333000181</Cnpj><InscricaoMunicipal>987654</InscricaoMunicipal></Prestador><Protocolo>"
                        "PRT-1</Protocolo></ConsultarSituacaoLoteRpsEnvio>]]>"),
            std::string::npos)
      << p.body;
  const size_t antes = Pedidos().size();
  nfse.ConsultarSituacao("");
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaSituacao().Erros), "X101 Número do Protocolo não informado.\n");
  EXPECT_EQ(Pedidos().size(), antes);
}

TEST_F(ProvedorDBSellerAPI, MessageListsGiveAlertsAndErrors) {
  struct Caso {
    const char* resposta;
    const char* erros;
    const char* alertas;
  };
  for (const Caso& c : {
           Caso{"<R><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>ok</Mensagem>"
                "</MensagemRetorno></ListaMensagemRetorno></R>",
                "", "L000 ok\n"},
           Caso{"<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E5</Codigo><Mensagem>falha</Mensagem>"
                "</MensagemRetorno></ListaMensagemRetorno></R>",
                "E5 falha\n", ""},
           Caso{"<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E6</Codigo></MensagemRetorno>"
                "</ListaMensagemRetorno></R>",
                "", ""},
           Caso{"<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E7</Codigo><Mensagem>x</Mensagem>"
                "</MensagemRetorno></ListaMensagemRetorno><Codigo>A1</Codigo><MensagemErro>aviso</MensagemErro></R>",
                "E7 x\n", "A1 aviso\n"},
           Caso{"<R><ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>fora</MensagemErro>"
                "</ErroWebServiceResposta></R>",
                "99 fora\n", ""},
       }) {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(c.resposta);
    TNFSeEmiteResponse r;
    Provedor().LerListaMensagens(documento.Root(), r, "ListaMensagemRetorno", "MensagemRetorno");
    EXPECT_EQ(Descricoes(r.Erros), c.erros) << c.resposta;
    EXPECT_EQ(Descricoes(r.Alertas), c.alertas) << c.resposta;
  }
}

TEST_F(ProvedorDBSellerAPI, TheEventDocumentCarriesItsIdsAuthorAndEscapedTexts) {
  struct Caso {
    TtpEvento tipo;
    const char* cnpj;
    std::string carga;  // must be in the event document
  };
  for (const Caso& c : {
           Caso{TtpEvento::teCancelamento, "11.222.333/0001-81",
                "<CNPJAutor>11222333000181</CNPJAutor><chNFSe>" + std::string(kChave) +
                    "</chNFSe><nPedRegEvento>001</nPedRegEvento><e101101><xDesc>"},
           Caso{TtpEvento::teRejeicaoTomador, "111.444.777-35", "<CPFAutor>11144477735</CPFAutor>"},
       }) {
    nfse.Configuracoes().Geral().Emitente.CNPJ = c.cnpj;
    TNFSeEnviarEventoResponse r;
    TpedRegEvento& ped = r.InfEvento.pedRegEvento;
    ped.chNFSe = kChave;
    ped.tpEvento = c.tipo;
    ped.nPedRegEvento = 1;
    ped.cMotivo = 1;
    ped.xMotivo = "Juros & multa <10%>";
    ped.tpAmb = 2;
    ped.verAplic = "Orvo-1.0";
    ped.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    Provedor().MontarPedidoEvento(r);
    EXPECT_EQ(Descricoes(r.Erros), "");
    const std::string codigo = foundation::FiltrarDigitos(tpEventoParaStr(c.tipo));
    const std::string& xml = r.ArquivoEnvio;
    EXPECT_NE(xml.find(c.carga), std::string::npos) << xml;
    EXPECT_NE(xml.find("<infPedReg Id=\"PRE" + std::string(kChave) + codigo + "001\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<infEvento Id=\"EVT" + std::string(kChave) + codigo + "001\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<nDFe>77</nDFe>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("</chNFSe><nPedRegEvento>001</nPedRegEvento>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<xMotivo>Juros &amp; multa &lt;10%&gt;</xMotivo>"), std::string::npos) << xml;
    if (c.tipo == TtpEvento::teRejeicaoTomador) {
      EXPECT_NE(xml.find("<infRej><cMotivo>1</cMotivo>"), std::string::npos) << xml;
    }
    EXPECT_TRUE(r.PathNome.ends_with(std::string(kChave) + codigo + "001-pedRegEvento.xml")) << r.PathNome;
    dfe::TOrvoXmlDocument documento;
    EXPECT_NO_THROW(documento.LoadFromXml(xml));
  }
  TNFSeEnviarEventoResponse invalida;
  invalida.InfEvento.pedRegEvento.chNFSe = "3550308121122233300018100000000ABCDEFGHI";
  Provedor().MontarPedidoEvento(invalida);
  EXPECT_EQ(invalida.Erros.Count(), 1);
  EXPECT_EQ(invalida.ArquivoEnvio, "");
}

TEST_F(ProvedorDBSellerAPI, TheEventReplyOfTheNationalDataEnvironmentKeepsTheLastKey) {
  TNFSeEnviarEventoResponse r;
  r.InfEvento.pedRegEvento.chNFSe = "K2";
  r.ArquivoRetorno = "<Retorno><respostaADN><RespostaADN><resposta>{\"DataHoraProcessamento\":\"2026-12-14T10:12:00\","
                     "\"Lote\":[{\"ChaveAcesso\":\"K1\"},{\"ChaveAcesso\":\"K2\"}]}</resposta></RespostaADN>"
                     "</respostaADN></Retorno>";
  Provedor().LerRespostaEvento(r);
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(r.Link, "K2");
  EXPECT_NE(r.Data, 0);
  TNFSeEnviarEventoResponse vazia;
  Provedor().LerRespostaEvento(vazia);
  EXPECT_EQ(Descricoes(vazia.Erros), "X201 WebService retornou um XML vazio.\n");
}

// An event reply answers only for the note asked for: the environment's batch without its key,
// a receipt without a protocol, a reply of neither form or a date-time that is none is no
// registration, each named.
TEST_F(ProvedorDBSellerAPI, AnEventReplyWithoutTheNoteAskedForIsNoRegistration) {
  const auto adn = [](const std::string& json) {
    return "<Retorno><respostaADN><RespostaADN><resposta>" + json + "</resposta></RespostaADN></respostaADN></Retorno>";
  };
  const std::string x211 = "X211 Não foi retornado nenhum Evento.";
  const struct {
    const char* caso;
    std::string resposta, erro;
  } casos[] = {
      {"another note's key", adn("{\"Lote\":[{\"ChaveAcesso\":\"K9\"}]}"),
       x211 + " A resposta traz o evento da NFS-e K9, não o da NFS-e K2 pedida.\n"},
      {"an empty batch", adn("{\"Lote\":[]}"), x211 + "\n"},
      {"a date-time that is no date", adn("{\"DataHoraProcessamento\":\"ontem\",\"Lote\":[{\"ChaveAcesso\":\"K2\"}]}"),
       "X999 Resposta do serviço ilegível: Campo DataHoraProcessamento com conteúdo inválido: \"ontem\"\n"},
      {"a receipt without its protocol",
       "<Retorno><outputXML><CancelarNfseResposta><status>1</status></CancelarNfseResposta></outputXML></Retorno>",
       x211 + " A resposta não traz o protocolo (protocolo).\n"},
      {"neither form", "<Retorno/>", x211 + "\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSeEnviarEventoResponse r;
    r.InfEvento.pedRegEvento.chNFSe = "K2";
    r.ArquivoRetorno = c.resposta;
    Provedor().LerRespostaEvento(r);
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_EQ(r.Link, "");
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
