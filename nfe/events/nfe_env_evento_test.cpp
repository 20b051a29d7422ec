// nfe/events/nfe_env_evento_test.cpp
#include "nfe/events/nfe_env_evento.h"

#include <gtest/gtest.h>

#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "nfe/events/nfe_evento_test_support.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfe {
namespace {

using namespace teste;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

bool TemAlerta(const TEventoNFe& lote, const std::string& trecho) {
  for (int i = 0; i < lote.ListaDeAlertas.Count(); ++i)
    if (lote.ListaDeAlertas[i].find(trecho) != std::string::npos) return true;
  return false;
}

std::string Alertas(const TEventoNFe& lote) { return lote.ListaDeAlertas.Text(); }

// A batch of one event of the type, filled as its layout asks.
void LoteDeUmEvento(TEventoNFe& lote, TOrvoTipoEvento tipo, int modelo = 55) {
  lote.Versao = "1.00";
  lote.idLote = 42;
  lote.Evento.Clear();
  PreencherEvento(lote.Evento.New()->InfEvento, tipo, modelo);
}

class EscritaDeEventos : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepararAssinaturaDeTeste(ssl);
  }

  // Signs each event of the batch over its infEvento, as the NF-e component does, and writes
  // the batch again with the signatures in place.
  void AssinarLote(TEventoNFe& lote) {
    lote.GerarXml();
    const std::vector<std::string> eventos = Elementos(lote.XmlEnvio, "evento");
    ASSERT_EQ(static_cast<int>(eventos.size()), lote.Evento.Count()) << lote.XmlEnvio;
    for (int i = 0; i < lote.Evento.Count(); ++i) {
      dfe::TOrvoXmlDocument assinado;
      assinado.LoadFromXml(ssl.Assinar(eventos[i], "evento", "infEvento"));
      dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), lote.Evento.Items(i)->signature);
    }
    lote.GerarXml();
  }

  // The envelope against envEvento, then each detail in a document of its own against the
  // schema of its event; the findings, empty when both stages pass.
  std::string ValidarEmDuasEtapas(const TEventoNFe& lote) {
    std::string erros;
    std::string msg;
    if (!ssl.Validar(lote.XmlEnvio, (PastaDeSchemas() / "envEvento_v1.00.xsd").string(), msg))
      erros += "envEvento: " + msg + "\n";
    const std::vector<std::string> detalhes = Elementos(lote.XmlEnvio, "detEvento");
    for (int i = 0; i < lote.Evento.Count(); ++i) {
      const TInfEvento& e = lote.Evento.Items(i)->InfEvento;
      if (i >= static_cast<int>(detalhes.size())) return erros + "sem detEvento";
      std::string detalhe = detalhes[i];
      detalhe.insert(std::string("<detEvento").size(), std::string(" xmlns=\"") + kNamespaceNFe + "\"");
      if (!ssl.Validar(detalhe, SchemaDoDetalhe(e), msg)) erros += e.TipoEvento() + ": " + msg + "\n" + detalhe;
    }
    return erros;
  }

  // xmlsec1's verdict on each signed event of the request.
  void VerificarComXmlsec(const TEventoNFe& lote, const std::string& caso) {
    for (const std::string& evento : Elementos(lote.XmlEnvio, "evento")) {
      WriteFileBytes(dir / "evento.xml", evento);
      const auto r = VerificarAssinaturaComXmlsec(dir / "evento.xml", "infEvento");
      EXPECT_EQ(r.status, 0) << caso << "\n" << r.output << "\n" << evento;
    }
  }

  dfe::TDFeSSL ssl;
  TempDir dir;
};

TEST_F(EscritaDeEventos, EveryTypeIsSignedAndValidInBothStages) {
  struct Caso {
    TOrvoTipoEvento tipo;
    int modelo;
  };
  std::vector<Caso> casos;
  for (TOrvoTipoEvento tipo : TiposComDetalhe()) casos.push_back({tipo, 55});
  casos.push_back({teEPECNFe, 65});
  for (const Caso& c : casos) {
    TEventoNFe lote;
    LoteDeUmEvento(lote, c.tipo, c.modelo);
    const std::string caso = lote.Evento.Items(0)->InfEvento.TipoEvento() + " modelo " + std::to_string(c.modelo);
    AssinarLote(lote);
    // Every event the schema accepts is written without a finding: the long descriptions of
    // the reform events and the base64 hash of a failed delivery included.
    EXPECT_EQ(Alertas(lote), "") << caso;
    EXPECT_EQ(ValidarEmDuasEtapas(lote), "") << caso << "\n" << lote.XmlEnvio;
    VerificarComXmlsec(lote, caso);
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(Elementos(lote.XmlEnvio, "evento")[0], msg, "infEvento")) << caso << msg;
  }
}

// The hash of a failed delivery is a SHA-1 digest of 20 bytes in base64, 28 characters: a
// shorter or longer text is flagged.
TEST(EscritaDeEventosTamanhos, DeliveryAttemptHashHoldsTwentyBytes) {
  struct Caso {
    const char* hash;
    const char* alerta;  // empty: none
  };
  const Caso casos[] = {
      {"QUJDREVGR0hJSktMTU5PUFFSU1Q=", ""},
      {"QUJDREVGR0hJSktMTU5PUA==", "ID:P36/hashTentativaEntrega() - Tamanho menor"},
      {"QUJDREVGR0hJSktMTU5PUFFSU1RVVg==", "ID:P36/hashTentativaEntrega() - Tamanho maior"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.hash);
    TEventoNFe lote;
    LoteDeUmEvento(lote, teInsucessoEntregaNFe);
    lote.Evento.Items(0)->InfEvento.detEvento.hashTentativaEntrega = c.hash;
    lote.GerarXml();
    if (*c.alerta) {
      EXPECT_TRUE(TemAlerta(lote, c.alerta)) << Alertas(lote);
    } else {
      EXPECT_EQ(Alertas(lote), "");
    }
  }
}

TEST_F(EscritaDeEventos, SeveralSignedEventsInOneRequest) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  for (TOrvoTipoEvento tipo : {teCCe, teAtorInteressadoNFe, teCancelamento})
    PreencherEvento(lote.Evento.New()->InfEvento, tipo);
  AssinarLote(lote);
  EXPECT_EQ(ValidarEmDuasEtapas(lote), "") << lote.XmlEnvio;
  VerificarComXmlsec(lote, "lote de três");
}

TEST(TEventoNFe, IdentifierAndItsAlert) {
  const std::string chave = Chave();
  struct {
    std::string chNFe;
    int nSeqEvento;
    std::string id;
    bool alerta;
  } casos[] = {
      {chave, 1, "ID110110" + chave + "01", false},
      {chave, 100, "ID110110" + chave + "100", false},
      {"", 1, "ID11011001", true},
      {"NFe" + chave, 2, "ID110110" + chave + "02", false},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    LoteDeUmEvento(lote, teCCe);
    TInfEvento& e = lote.Evento.Items(0)->InfEvento;
    e.chNFe = c.chNFe;
    e.nSeqEvento = c.nSeqEvento;
    e.id = "anterior";
    lote.GerarXml();
    EXPECT_EQ(e.id, c.id) << c.chNFe;
    EXPECT_NE(lote.XmlEnvio.find("<infEvento Id=\"" + c.id + "\">"), std::string::npos) << lote.XmlEnvio;
    EXPECT_EQ(TemAlerta(lote, "ID:HP07/ID() - ID de Evento inválido."), c.alerta) << Alertas(lote);
  }
}

TEST(TEventoNFe, TwentyOneEventsAreAllWrittenWithOneCountAlert) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  for (int i = 0; i < 21; ++i) {
    TInfEvento& e = lote.Evento.New()->InfEvento;
    PreencherEvento(e, teCancelamento);
    e.nSeqEvento = i + 1;
  }
  lote.GerarXml();
  EXPECT_EQ(Elementos(lote.XmlEnvio, "evento").size(), 21u);
  EXPECT_EQ(lote.ListaDeAlertas.Count(), 1) << Alertas(lote);
  EXPECT_EQ(lote.ListaDeAlertas[0],
            "TAG:<evento> ID:#1/evento() - Número de ocorrências maior que o máximo permitido - Máximo 20.");
}

TEST(TEventoNFe, AuthorTakenFromTheKeyOfAnIssuerIdentifiedByCPF) {
  // Contingency key of series 920 whose issuer field holds three zeros and a CPF.
  const std::string chave =
      dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), "00011144477735", 920, 123, 3, 12345678, 55);
  for (auto [tipo, esperado] : {std::pair{teCancelamento, "<CPF>11144477735</CPF>"},
                                std::pair{teManifDestCiencia, "<CNPJ>00011144477735</CNPJ>"}}) {
    TEventoNFe lote;
    LoteDeUmEvento(lote, tipo);
    TInfEvento& e = lote.Evento.Items(0)->InfEvento;
    e.CNPJ = "";
    e.chNFe = chave;
    lote.GerarXml();
    EXPECT_NE(lote.XmlEnvio.find(esperado), std::string::npos) << esperado << "\n" << lote.XmlEnvio;
  }
  // An author of its own is kept, punctuation dropped.
  TEventoNFe lote;
  LoteDeUmEvento(lote, teCancelamento);
  lote.Evento.Items(0)->InfEvento.CNPJ = "111.444.777-35";
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<CPF>11144477735</CPF>"), std::string::npos) << lote.XmlEnvio;
  lote.Evento.Items(0)->InfEvento.CNPJ = "11.222.333/0001-00";
  lote.GerarXml();
  EXPECT_TRUE(TemAlerta(lote, "ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido.")) << Alertas(lote);
}

// Series 910 to 969 belong to issuers identified by CPF: the author, given in the 14-digit
// issuer form or taken from the key, is the CPF at both edges and the CNPJ field just outside.
TEST(TEventoNFe, AuthorSeriesOfIssuersByCPFAtTheirEdges) {
  const std::pair<int, const char*> casos[] = {{909, "<CNPJ>00011144477735</CNPJ>"},
                                               {910, "<CPF>11144477735</CPF>"},
                                               {969, "<CPF>11144477735</CPF>"},
                                               {970, "<CNPJ>00011144477735</CNPJ>"}};
  for (const char* autor : {"00011144477735", ""}) {
    for (const auto& [serie, esperado] : casos) {
      SCOPED_TRACE(std::to_string(serie) + " autor [" + autor + "]");
      TEventoNFe lote;
      LoteDeUmEvento(lote, teCancelamento);
      TInfEvento& e = lote.Evento.Items(0)->InfEvento;
      e.CNPJ = autor;
      e.chNFe =
          dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), "00011144477735", serie, 123, 1, 12345678, 55);
      lote.GerarXml();
      EXPECT_NE(lote.XmlEnvio.find(esperado), std::string::npos) << esperado << "\n" << lote.XmlEnvio;
    }
  }
}

TEST(TEventoNFe, OrganAndTimeZoneOfTheEventDate) {
  foundation::TTimeZoneConf& fuso = foundation::ObterTimeZoneConf();
  const foundation::TTimeZoneConf anterior = fuso;
  fuso.SetModoDeteccao(foundation::tzVUD);
  struct {
    int cOrgao;
    int cUF;
    const char* orgao;
    const char* dhEvento;
  } casos[] = {
      {91, 13, "<cOrgao>91</cOrgao>", "<dhEvento>2025-03-07T14:05:09-03:00</dhEvento>"},  // DF
      {0, 13, "<cOrgao>13</cOrgao>", "<dhEvento>2025-03-07T14:05:09-04:00</dhEvento>"},   // AM from the key
      {0, 12, "<cOrgao>12</cOrgao>", "<dhEvento>2025-03-07T14:05:09-05:00</dhEvento>"},   // AC
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    LoteDeUmEvento(lote, teCancelamento);
    TInfEvento& e = lote.Evento.Items(0)->InfEvento;
    e.SetcOrgao(c.cOrgao);
    e.chNFe = dfe::MontarChaveDeAcesso(c.cUF, rtl::EncodeDate(2025, 3, 1), kCNPJEmpresa, 1, 123, 1, 12345678);
    lote.GerarXml();
    EXPECT_NE(lote.XmlEnvio.find(c.orgao), std::string::npos) << lote.XmlEnvio;
    EXPECT_NE(lote.XmlEnvio.find(c.dhEvento), std::string::npos) << lote.XmlEnvio;
  }
  fuso.Assign(anterior);
}

TEST(TEventoNFe, EpecOfAnNFeAndOfAnNFCe) {
  TEventoNFe lote;
  LoteDeUmEvento(lote, teEPECNFe, 65);
  lote.Evento.Items(0)->InfEvento.detEvento.dest.UF = "";
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.find("<dest>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_NE(lote.XmlEnvio.find("<IE>110042490114</IE><vNF>1500.50</vNF><vICMS>270.09</vICMS></detEvento>"),
            std::string::npos)
      << lote.XmlEnvio;

  LoteDeUmEvento(lote, teEPECNFe, 55);
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<dest><UF>SP</UF><CPF>11144477735</CPF><IE>110042490114</IE><vNF>1500.50</vNF>"
                               "<vICMS>270.09</vICMS><vST>12.30</vST></dest></detEvento>"),
            std::string::npos)
      << lote.XmlEnvio;

  // A foreign recipient without its identification: the element empty, with the alert.
  TDestinatario& dest = lote.Evento.Items(0)->InfEvento.detEvento.dest;
  dest.UF = "EX";
  dest.IE = "";
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<dest><UF>EX</UF><idEstrangeiro></idEstrangeiro><vNF>"), std::string::npos)
      << lote.XmlEnvio;
  EXPECT_TRUE(TemAlerta(lote, "ID:HP30/idEstrangeiro() - Nenhum valor informado.")) << Alertas(lote);
}

TEST(TEventoNFe, EmptyVersionLeavesEmptyAttributesAndAnAlert) {
  TEventoNFe lote;
  LoteDeUmEvento(lote, teManifDestCiencia);
  lote.Versao = "";
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.rfind("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"\">", 0), 0u)
      << lote.XmlEnvio;
  EXPECT_NE(lote.XmlEnvio.find("<verEvento></verEvento><detEvento versao=\"\">"), std::string::npos);
  EXPECT_TRUE(TemAlerta(lote, "ID:HP16/verEvento() - Nenhum valor informado.")) << Alertas(lote);
}

TEST(TEventoNFe, InterestedPartyAndFailedDeliveryOptionalGroups) {
  TEventoNFe lote;
  LoteDeUmEvento(lote, teAtorInteressadoNFe);
  TDetEvento& d = lote.Evento.Items(0)->InfEvento.detEvento;
  d.tpAutorizacao = TAutorizacao::taNaoInformar;
  d.autXML.New()->CNPJCPF = "1114447773";  // a CPF written with its leading zero
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.find("<tpAutorizacao>"), std::string::npos);
  EXPECT_EQ(lote.XmlEnvio.find("<xCondUso>"), std::string::npos);
  EXPECT_NE(lote.XmlEnvio.find("<autXML><CPF>01114447773</CPF></autXML>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_TRUE(TemAlerta(lote, "ID:#1/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 1."))
      << Alertas(lote);

  LoteDeUmEvento(lote, teInsucessoEntregaNFe);
  lote.Evento.Items(0)->InfEvento.detEvento.tpMotivo = TtpMotivo::tmRecusa;
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.find("<xJustMotivo>"), std::string::npos);
  EXPECT_NE(lote.XmlEnvio.find("<nTentativa>002</nTentativa><tpMotivo>2</tpMotivo><latGPS>"), std::string::npos)
      << lote.XmlEnvio;
}

// Accent removal is switched off only while the detail of an event whose texts carry accents
// is written: the events after it, and later requests, get the option as it was.
TEST(TEventoNFe, AccentRemovalSwitchedOffForOneEventIsSwitchedBack) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  PreencherEvento(lote.Evento.New()->InfEvento, teAtorInteressadoNFe);
  TInfEvento& cancelamento = lote.Evento.New()->InfEvento;
  PreencherEvento(cancelamento, teCancelamento);
  cancelamento.detEvento.xJust = "Operação não concluída";
  ASSERT_TRUE(lote.Opcoes().RetirarAcentos);
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<xCondUso>O emitente ou destinatário da NF-e"), std::string::npos);
  EXPECT_NE(lote.XmlEnvio.find("<xJust>Operacao nao concluida</xJust>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_TRUE(lote.Opcoes().RetirarAcentos);

  // A caller that keeps accents keeps them everywhere.
  lote.Opcoes().RetirarAcentos = false;
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<xJust>Operação não concluída</xJust>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_FALSE(lote.Opcoes().RetirarAcentos);
}

TEST(TEventoNFe, ReformDetails) {
  TEventoNFe lote;
  LoteDeUmEvento(lote, teSolicApropCredPres);
  lote.GerarXml();
  // The first item has no IBS credit: vBC and gCBS only; every item keeps its own number.
  EXPECT_NE(lote.XmlEnvio.find("<gCredPres nItem=\"5\"><vBC>100.00</vBC><gCBS><cCredPres>01</cCredPres>"
                               "<pCredPres>1.50</pCredPres><vCredPres>1.50</vCredPres></gCBS></gCredPres>"
                               "<gCredPres nItem=\"9\"><vBC>100.00</vBC><gIBS><cCredPres>13</cCredPres>"),
            std::string::npos)
      << lote.XmlEnvio;
  lote.Evento.Items(0)->InfEvento.detEvento.gCredPres.Clear();
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<verAplic>Orvo 1.0</verAplic></detEvento>"), std::string::npos) << lote.XmlEnvio;

  for (auto [tipo, esperado] :
       {std::pair{teAceiteDebitoApuracaoNotaCredito, "<tpAutor>2</tpAutor><verAplic>Orvo 1.0</verAplic>"
                                                     "<indAceitacao>1</indAceitacao>"},
        std::pair{teManifPedTransfCredCBSSucessao, "<tpAutor>8</tpAutor><verAplic>Orvo 1.0</verAplic>"
                                                   "<indAceitacao>1</indAceitacao>"},
        std::pair{teImporALCZFM, "<gConsumo nItem=\"4\"><vIBS>10.50</vIBS><vCBS>20.25</vCBS><gControleEstoque>"
                                 "<qtde>3.1250</qtde><unidade>UN</unidade></gControleEstoque></gConsumo>"},
        std::pair{teCancGenerico, "<descEvento>Cancelamento de Evento</descEvento><cOrgaoAutor>35</cOrgaoAutor>"
                                  "<verAplic>Orvo 1.0</verAplic><tpEventoAut>211120</tpEventoAut>"}}) {
    LoteDeUmEvento(lote, tipo);
    lote.GerarXml();
    EXPECT_NE(lote.XmlEnvio.find(esperado), std::string::npos) << esperado << "\n" << lote.XmlEnvio;
  }

  // Personal consumption always carries its stock control and referenced document.
  LoteDeUmEvento(lote, teDestItemConsPessoal);
  lote.Evento.Items(0)->InfEvento.detEvento.gConsumo.Items(0)->DFeReferenciado = {};
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<DFeReferenciado><chaveAcesso></chaveAcesso><nItem>0</nItem></DFeReferenciado>"),
            std::string::npos)
      << lote.XmlEnvio;
  EXPECT_TRUE(TemAlerta(lote, "ID:HP31/chaveAcesso() - Nenhum valor informado.")) << Alertas(lote);

  LoteDeUmEvento(lote, teSolicApropCredBensServicos);
  TgCreditoCollection& creditos = lote.Evento.Items(0)->InfEvento.detEvento.gCredito;
  creditos.Clear();
  for (int i = 1; i <= 991; ++i) creditos.New()->nItem = i;
  lote.GerarXml();
  EXPECT_EQ(Elementos(lote.XmlEnvio, "gCredito").size(), 991u);
  EXPECT_TRUE(TemAlerta(lote, "ID:#1/gCredito() - Número de ocorrências maior que o máximo permitido - Máximo 990."))
      << Alertas(lote);
}

TEST(TEventoNFe, FileNames) {
  TEventoNFe lote;
  LoteDeUmEvento(lote, teCCe);
  lote.idLote = 15;
  const std::string chave = lote.Evento.Items(0)->InfEvento.chNFe;
  struct {
    TOrvoTipoEvento tipo;
    std::string nome;
  } casos[] = {
      {teCCe, "15-cce.xml"},
      {teCancelamento, "15-can-eve.xml"},
      {teCancSubst, "15-can-eve.xml"},
      {teManifDestOperNaoRealizada, "15-man-des.xml"},
      {teEPECNFe, chave + "-ped-epec.xml"},
      {tePedProrrog2, chave + "-ped-prorr.xml"},
      {teCanPedProrrog1, chave + "-can-prorr.xml"},
      {teComprEntregaNFe, chave + "-comp-entr.xml"},
      {teCancComprEntregaNFe, chave + "-can-entr.xml"},
      {teAtorInteressadoNFe, chave + "-ator-inter.xml"},
  };
  for (const auto& c : casos) EXPECT_EQ(lote.ObterNomeArquivo(c.tipo), c.nome);
  try {
    lote.ObterNomeArquivo(teEncerramento);
    ADD_FAILURE() << "sem exceção";
  } catch (const EventoException& e) {
    EXPECT_STREQ(e.what(), "Obter nome do arquivo de Evento não Implementado!");
  }
  lote.Evento.Clear();
  EXPECT_EQ(lote.ObterNomeArquivo(teCCe), "15-cce.xml");
  EXPECT_THROW(lote.ObterNomeArquivo(teEPECNFe), rtl::EListError);
}

}  // namespace
}  // namespace orvo::nfe
