// cte/messages/cte_env_evento_test.cpp — the CT-e event message: every type the CT-e sends
// written, signed, checked by the schemas and xmlsec1 and read back; the Id and the layout
// versions; the findings written as alerts; the default file names.
#include "cte/messages/cte_env_evento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/messages/cte_evento_test_support.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;
using testing::TempDir;
using testing::WriteFileBytes;

TInfEvento& Evento(TEventoCTe& msg) { return msg.Evento.Items(0)->InfEvento; }

// The fields the message gives back when it reads an event it wrote.
void CompararEventos(const TInfEvento& lido, const TInfEvento& escrito, const std::string& caso) {
  EXPECT_EQ(lido.Id, escrito.Id) << caso;
  EXPECT_EQ(lido.cOrgao(), escrito.cOrgao()) << caso;
  EXPECT_EQ(lido.tpAmb, escrito.tpAmb) << caso;
  EXPECT_EQ(lido.CNPJ, escrito.CNPJ) << caso;
  EXPECT_EQ(lido.chCTe, escrito.chCTe) << caso;
  EXPECT_EQ(lido.dhEvento, escrito.dhEvento) << caso;
  EXPECT_EQ(lido.tpEvento, escrito.tpEvento) << caso;
  EXPECT_EQ(lido.nSeqEvento, escrito.nSeqEvento) << caso;
  EXPECT_EQ(lido.versaoEvento, "4.00") << caso;
  const TDetEvento& a = lido.detEvento;
  const TDetEvento& b = escrito.detEvento;
  EXPECT_EQ(a.descEvento, escrito.DescEvento()) << caso;
  EXPECT_EQ(a.nProt, b.nProt) << caso;
  EXPECT_EQ(a.xJust, b.xJust) << caso;
  EXPECT_EQ(a.vICMS, b.vICMS) << caso;
  EXPECT_EQ(a.vICMSST, b.vICMSST) << caso;
  EXPECT_EQ(a.vTPrest, b.vTPrest) << caso;
  EXPECT_EQ(a.vCarga, b.vCarga) << caso;
  EXPECT_EQ(a.toma, b.toma) << caso;
  EXPECT_EQ(a.CNPJCPF, b.CNPJCPF) << caso;
  EXPECT_EQ(a.IE, b.IE) << caso;
  EXPECT_EQ(a.modal, b.modal) << caso;
  EXPECT_EQ(a.UFIni, b.UFIni) << caso;
  EXPECT_EQ(a.UFFim, b.UFFim) << caso;
  EXPECT_EQ(a.dhEmi, b.dhEmi) << caso;
  EXPECT_EQ(a.xRegistro, b.xRegistro) << caso;
  EXPECT_EQ(a.xOBS, b.xOBS) << caso;
  EXPECT_EQ(a.dhEntrega, b.dhEntrega) << caso;
  EXPECT_EQ(a.nDoc, b.nDoc) << caso;
  EXPECT_EQ(a.xNome, b.xNome) << caso;
  EXPECT_DOUBLE_EQ(a.latitude, b.latitude) << caso;
  EXPECT_DOUBLE_EQ(a.longitude, b.longitude) << caso;
  EXPECT_EQ(a.hashEntrega, b.hashEntrega) << caso;
  EXPECT_EQ(a.dhHashEntrega, b.dhHashEntrega) << caso;
  EXPECT_EQ(a.nProtCE, b.nProtCE) << caso;
  EXPECT_EQ(a.nProtIE, b.nProtIE) << caso;
  EXPECT_EQ(a.dhTentativaEntrega, b.dhTentativaEntrega) << caso;
  EXPECT_EQ(a.nTentativa, b.nTentativa) << caso;
  EXPECT_EQ(a.tpMotivo, b.tpMotivo) << caso;
  EXPECT_EQ(a.xJustMotivo, b.xJustMotivo) << caso;
  EXPECT_EQ(a.hashTentativaEntrega, b.hashTentativaEntrega) << caso;
  EXPECT_EQ(a.dhHashTentativaEntrega, b.dhHashTentativaEntrega) << caso;
  EXPECT_EQ(a.pgto.nPag, b.pgto.nPag) << caso;
  EXPECT_EQ(a.pgto.idTransacao, b.pgto.idTransacao) << caso;
  EXPECT_EQ(a.pgto.tpMeioPgto, b.pgto.tpMeioPgto) << caso;
  EXPECT_EQ(a.pgto.CNPJReceb, b.pgto.CNPJReceb) << caso;
  EXPECT_EQ(a.pgto.CNPJBasePSP, b.pgto.CNPJBasePSP) << caso;
  EXPECT_EQ(a.nProtVincPgto, b.nProtVincPgto) << caso;
  EXPECT_EQ(a.xCondUso(), kCondicaoDeUsoCCeCTe) << caso;
  ASSERT_EQ(a.infCorrecao.Count(), b.infCorrecao.Count()) << caso;
  for (int i = 0; i < a.infCorrecao.Count(); ++i) {
    EXPECT_EQ(a.infCorrecao[i]->grupoAlterado, b.infCorrecao[i]->grupoAlterado) << caso;
    EXPECT_EQ(a.infCorrecao[i]->campoAlterado, b.infCorrecao[i]->campoAlterado) << caso;
    EXPECT_EQ(a.infCorrecao[i]->valorAlterado, b.infCorrecao[i]->valorAlterado) << caso;
    EXPECT_EQ(a.infCorrecao[i]->nroItemAlterado, b.infCorrecao[i]->nroItemAlterado) << caso;
  }
  ASSERT_EQ(a.infGTV.Count(), b.infGTV.Count()) << caso;
  for (int i = 0; i < a.infGTV.Count(); ++i) {
    const TInfGTVCollectionItem& p = *a.infGTV[i];
    const TInfGTVCollectionItem& q = *b.infGTV[i];
    EXPECT_EQ(p.nDoc, q.nDoc) << caso;
    EXPECT_EQ(p.id, q.id) << caso;
    EXPECT_EQ(p.serie, q.serie) << caso;
    EXPECT_EQ(p.subserie, q.subserie) << caso;
    EXPECT_EQ(p.dEmi, q.dEmi) << caso;
    EXPECT_EQ(p.nDV, q.nDV) << caso;
    EXPECT_EQ(p.qCarga, q.qCarga) << caso;
    EXPECT_EQ(p.placa, q.placa) << caso;
    EXPECT_EQ(p.UF, q.UF) << caso;
    EXPECT_EQ(p.RNTRC, q.RNTRC) << caso;
    ASSERT_EQ(p.infEspecie.Count(), q.infEspecie.Count()) << caso;
    for (int j = 0; j < p.infEspecie.Count(); ++j) {
      EXPECT_EQ(p.infEspecie[j]->tpEspecie, q.infEspecie[j]->tpEspecie) << caso;
      EXPECT_EQ(p.infEspecie[j]->vEspecie, q.infEspecie[j]->vEspecie) << caso;
    }
    for (auto [x, y] : {std::pair{&p.rem, &q.rem}, std::pair{&p.dest, &q.dest}}) {
      EXPECT_EQ(x->CNPJCPF, y->CNPJCPF) << caso;
      EXPECT_EQ(x->IE, y->IE) << caso;
      EXPECT_EQ(x->UF, y->UF) << caso;
      EXPECT_EQ(x->xNome, y->xNome) << caso;
    }
  }
  ASSERT_EQ(a.infEntrega.Count(), b.infEntrega.Count()) << caso;
  for (int i = 0; i < a.infEntrega.Count(); ++i) EXPECT_EQ(a.infEntrega[i]->chNFe, b.infEntrega[i]->chNFe) << caso;
}

class EscritaDeEventos : public ::testing::Test {
 protected:
  void SetUp() override { dfe::teste::PrepararAssinaturaDeTeste(ssl); }

  ZonaDosEstados zona;
  dfe::TDFeSSL ssl;
  TempDir dir;
};

// Each type the CT-e sends, signed: the message passes its schema, its detail (lifted with the
// namespace) the schema of its type, and the signature our check and xmlsec1's; reading the
// message back gives every field the message copies.
TEST_F(EscritaDeEventos, EveryTypeIsSignedValidAndReadBack) {
  for (const TipoCTe& t : TiposCTe()) {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, t.tipo);
    const std::string caso = Evento(msg).TipoEvento();
    AssinarEvento(ssl, msg);
    EXPECT_EQ(msg.ListaDeAlertas.Text(), "") << caso;
    EXPECT_EQ(msg.VersaoDF, TVersaoCTe::ve400) << caso;
    std::string erro;
    EXPECT_TRUE(ssl.Validar(msg.XmlEnvio, Schema("eventoCTe"), erro)) << caso << ": " << erro << "\n" << msg.XmlEnvio;
    const std::string detalhe = dfe::ExtrairGrupoComNamespace(msg.XmlEnvio, t.grupo, kNamespaceCTe);
    ASSERT_FALSE(detalhe.empty()) << caso;
    EXPECT_TRUE(ssl.Validar(detalhe, Schema(SchemaCTeParaTexto(t.schema)), erro)) << caso << ": " << erro << "\n"
                                                                                    << detalhe;
    EXPECT_TRUE(ssl.VerificarAssinatura(msg.XmlEnvio, erro, "infEvento")) << caso << ": " << erro;
    WriteFileBytes(dir / "evento.xml", msg.XmlEnvio);
    const auto xmlsec = dfe::teste::VerificarAssinaturaComXmlsec(dir / "evento.xml", kNamespaceCTe, "infEvento");
    EXPECT_EQ(xmlsec.status, 0) << caso << "\n" << xmlsec.output;

    TEventoCTe lido;
    EXPECT_TRUE(lido.LerXMLFromString(msg.XmlEnvio)) << caso;
    ASSERT_EQ(lido.Evento.Count(), 1) << caso;
    const TInfEventoCollectionItem& item = *lido.Evento.Items(0);
    EXPECT_EQ(item.XML, msg.XmlEnvio) << caso;
    CompararEventos(item.InfEvento, Evento(msg), caso);
    EXPECT_EQ(item.signature.URI, "#" + Evento(msg).Id) << caso;
    EXPECT_EQ(item.signature.SignatureValue, msg.Evento.Items(0)->signature.SignatureValue) << caso;
    EXPECT_EQ(item.RetInfEvento.XML, "") << caso;
  }
}

// The Id carries a three-digit sequence from layout 4.00 on, two before; the issuer comes from
// the key when the event has none, as a CPF for an issuer identified by one.
TEST_F(EscritaDeEventos, IdSequenceAndIssuerByLayout) {
  const struct {
    const char* versao;
    const char* cnpj;
    std::string chave;
    const char* fim;
    size_t tamanho;
    const char* autor;
  } casos[] = {
      {"4.00", kCNPJEmpresa, Chave(), "001", 55, "<CNPJ>11222333000181</CNPJ>"},
      {"3.00", kCNPJEmpresa, Chave(), "01", 54, "<CNPJ>11222333000181</CNPJ>"},
      {"9.99", "", Chave(), "01", 54, "<CNPJ>11222333000181</CNPJ>"},
      // Emission type 3 with an issuer identified by CPF (in the last eleven of fourteen digits).
      {"4.00", "", dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), "11144477735", 1, 5, 3, 1234567, 57),
       "001", 55, "<CPF>11144477735</CPF>"},
  };
  for (const auto& c : casos) {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, teCancelamento);
    msg.Versao = c.versao;
    Evento(msg).CNPJ = c.cnpj;
    Evento(msg).chCTe = c.chave;
    msg.GerarXml();
    const std::string& id = Evento(msg).Id;
    EXPECT_EQ(id.size(), c.tamanho) << c.versao << " " << id;
    EXPECT_TRUE(id.starts_with("ID110111" + c.chave)) << id;
    EXPECT_TRUE(id.ends_with(c.fim)) << id;
    EXPECT_NE(msg.XmlEnvio.find(c.autor), std::string::npos) << c.versao << "\n" << msg.XmlEnvio;
    EXPECT_NE(msg.XmlEnvio.find("<dhEvento>2025-03-07T14:05:09-03:00</dhEvento>"), std::string::npos)
        << msg.XmlEnvio;
  }
}

// The EPEC names its taker group by layout and writes the type and date of issue from 3.00 on.
TEST_F(EscritaDeEventos, EpecByLayout) {
  const struct {
    const char* versao;
    const char* tomador;
    bool comEmissao;
  } casos[] = {{"2.00", "toma04", false}, {"3.00", "toma4", true}, {"4.00", "toma4", true}};
  for (const auto& c : casos) {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, teEPEC);
    msg.Versao = c.versao;
    msg.GerarXml();
    const std::string& xml = msg.XmlEnvio;
    EXPECT_NE(xml.find(std::string("<") + c.tomador + "><toma>3</toma><UF>PR</UF><CNPJ>88880563000162</CNPJ>"
                                                      "<IE>ISENTO</IE></" + c.tomador + ">"),
              std::string::npos)
        << c.versao << "\n" << xml;
    EXPECT_EQ(xml.find("<tpCTe>0</tpCTe><dhEmi>2025-03-07T13:00:00-03:00</dhEmi>") != std::string::npos, c.comEmissao)
        << c.versao << "\n" << xml;
    EXPECT_NE(xml.find("<vICMS>180.50</vICMS><vICMSST>0.00</vICMSST><vTPrest>1500.25</vTPrest>"), std::string::npos)
        << xml;
  }
}

// The text of the element (its first occurrence) in the message.
std::string TextoDe(const std::string& xml, const std::string& tag) {
  return foundation::TrechoEntreMarcas(xml, "<" + tag + ">", "</" + tag + ">");
}

// An event read from XML and written again carries each of its date-times with the offset it was
// read with, not the receiving state's nor the host's, whatever the host's zone and the zone
// setting; the date-time itself is not converted.
TEST_F(EscritaDeEventos, AnEventReadAndWrittenAgainKeepsItsOffsets) {
  const struct {
    TOrvoTipoEvento tipo;
    std::vector<std::string> campos;
  } tipos[] = {
      {teCancelamento, {"dhEvento"}},
      {teEPEC, {"dhEvento", "dhEmi"}},
      {teComprEntrega, {"dhEvento", "dhEntrega", "dhHashEntrega"}},
      {teInsucessoEntregaCTe, {"dhEvento", "dhTentativaEntrega", "dhHashTentativaEntrega"}},
  };
  for (const auto& t : tipos) {
    const std::string feito = EventoAssinado(ssl, t.tipo);
    for (const char* fuso : {"-02:00", "-03:00", "-04:00", "-05:00"}) {
      // The stored event with every date-time of the case in that offset.
      std::string guardado = feito;
      for (const std::string& campo : t.campos) {
        const size_t fim = guardado.find("</" + campo + ">");
        ASSERT_NE(fim, std::string::npos) << campo;
        guardado.replace(fim - 6, 6, fuso);
      }
      for (const auto modo : {foundation::tzSistema, foundation::tzVUD}) {
        foundation::ObterTimeZoneConf().SetModoDeteccao(modo);
        for (const char* host : {"UTC", "America/Sao_Paulo", "America/Manaus"}) {
          testing::WithTimeZone(host, [&] {
            TEventoCTe msg;
            ASSERT_TRUE(msg.LerXMLFromString(guardado));
            msg.Versao = "4.00";
            msg.GerarXml();
            for (const std::string& campo : t.campos)
              EXPECT_EQ(TextoDe(msg.XmlEnvio, campo), TextoDe(guardado, campo))
                  << campo << " " << fuso << " " << host << " " << modo;
          });
        }
      }
    }
  }
}

// Findings become alerts and the message is written all the same.
TEST_F(EscritaDeEventos, FindingsAreAlertsAndTheTextIsWritten) {
  const auto alerta = [](const TEventoCTe& msg, const std::string& texto) {
    return msg.ListaDeAlertas.Text().find(texto) != std::string::npos;
  };
  {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, teCCe);
    TInfCorrecaoCollection& correcoes = Evento(msg).detEvento.infCorrecao;
    while (correcoes.Count() < 991) correcoes.New()->grupoAlterado = "rem";
    msg.GerarXml();
    EXPECT_TRUE(alerta(msg, "Número de ocorrências maior que o máximo permitido - Máximo 990")) << msg.ListaDeAlertas.Text();
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(msg.XmlEnvio);
    EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("infEvento")->Childrens().FindAnyNs("detEvento")->Childrens()
                  .FindAnyNs("evCCeCTe")->Childrens().FindAll("infCorrecao").size(),
              991u);
  }
  {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, teCancelamento);
    std::string chave = Chave();
    chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
    Evento(msg).chCTe = chave;
    msg.GerarXml();
    EXPECT_TRUE(alerta(msg, "Chave de CT-e inválida")) << msg.ListaDeAlertas.Text();
    EXPECT_NE(msg.XmlEnvio.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
  }
  {
    TEventoCTe msg;
    MensagemDeUmEvento(msg, teInsucessoEntregaCTe);
    Evento(msg).detEvento.tpMotivo = TtpMotivo::tmRecusa;
    msg.GerarXml();
    EXPECT_EQ(msg.XmlEnvio.find("xJustMotivo"), std::string::npos) << msg.XmlEnvio;
    EXPECT_NE(msg.XmlEnvio.find("<tpMotivo>2</tpMotivo>"), std::string::npos);
    EXPECT_NE(msg.XmlEnvio.find("<nTentativa>002</nTentativa>"), std::string::npos);
  }
}

// Only the first event of the list is written; an empty list is the list's index error.
TEST_F(EscritaDeEventos, OnlyTheFirstEventIsWritten) {
  TEventoCTe msg;
  MensagemDeUmEvento(msg, teCancelamento);
  PreencherEvento(msg.Evento.New()->InfEvento, teCCe);
  msg.GerarXml();
  EXPECT_NE(msg.XmlEnvio.find("evCancCTe"), std::string::npos);
  EXPECT_EQ(msg.XmlEnvio.find("evCCeCTe"), std::string::npos);
  EXPECT_EQ(msg.XmlEnvio.find('\n'), std::string::npos);
  TEventoCTe vazio;
  EXPECT_THROW(vazio.GerarXml(), rtl::EListError);
}

TEST(NomeDoArquivoDeEventoCTe, ByType) {
  TEventoCTe msg;
  msg.Evento.New()->InfEvento.chCTe = Chave();
  const struct {
    TOrvoTipoEvento tipo;
    std::string nome;
  } casos[] = {
      {teCCe, "0-cce.xml"},
      {teCancelamento, "0-can-eve.xml"},
      {teCancSubst, "0-can-eve.xml"},
      {teManifDestCiencia, "0-man-des.xml"},
      {teEPEC, Chave() + "-ped-epec.xml"},
      {tePedProrrog2, Chave() + "-ped-prorr.xml"},
      {teCanPedProrrog1, Chave() + "-can-prorr.xml"},
      {teComprEntregaCTe, Chave() + "-comp-entr.xml"},
      {teCancComprEntregaCTe, Chave() + "-can-entr.xml"},
  };
  for (const auto& c : casos) EXPECT_EQ(msg.ObterNomeArquivo(c.tipo), c.nome) << c.nome;
  msg.idLote = 42;
  EXPECT_EQ(msg.ObterNomeArquivo(teCCe), "42-cce.xml");
  for (TOrvoTipoEvento tipo : {teComprEntrega, teGTV, teNaoMapeado}) {
    try {
      msg.ObterNomeArquivo(tipo);
      ADD_FAILURE() << "sem exceção";
    } catch (const EventoException& e) {
      EXPECT_STREQ(e.what(), "Obter nome do arquivo de Evento não Implementado!");
    }
  }
}

}  // namespace
}  // namespace orvo::cte
