// mdfe/messages/mdfe_env_evento_test.cpp — the eventoMDFe message: each MDF-e event written,
// signed and checked against the official schemas and by xmlsec1, then read back; the rules of
// the identifier, the author, the date-time, the groups by type, the file names and the
// reading of a stored event.
#include "mdfe/messages/mdfe_env_evento.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "mdfe/messages/mdfe_evento_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::mdfe {
namespace {

using namespace teste;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/mdfe";

// The zone of the receiving state for every date-time written; the setting as it was after.
class ZonaDosEstados {
 public:
  ZonaDosEstados() : FAnterior(foundation::ObterTimeZoneConf().ModoDeteccao()) {
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  ~ZonaDosEstados() { foundation::ObterTimeZoneConf().SetModoDeteccao(FAnterior); }

 private:
  foundation::TTimeZoneModoDeteccao FAnterior;
};

// A message of one event of the type, filled as its layout asks.
void MensagemDeUmEvento(TEventoMDFe& msg, TOrvoTipoEvento tipo, const std::string& versao = "3.00") {
  msg.Versao = versao;
  msg.Evento.Clear();
  PreencherEvento(msg.Evento.New()->InfEvento, tipo);
}

TInfEvento& Evento(TEventoMDFe& msg) { return msg.Evento.Items(0)->InfEvento; }

bool TemAlerta(const TEventoMDFe& msg, const std::string& trecho) {
  return msg.ListaDeAlertas.Text().find(trecho) != std::string::npos;
}

// Every field the stored event gives back, side by side with the event written.
void CompararEventos(const TInfEvento& lido, const TInfEvento& escrito, const std::string& caso) {
  EXPECT_EQ(lido.Id, escrito.Id) << caso;
  EXPECT_EQ(lido.cOrgao(), escrito.cOrgao()) << caso;
  EXPECT_EQ(lido.tpAmb, escrito.tpAmb) << caso;
  EXPECT_EQ(lido.CNPJCPF, escrito.CNPJCPF) << caso;
  EXPECT_EQ(lido.chMDFe, escrito.chMDFe) << caso;
  EXPECT_EQ(lido.dhEvento, escrito.dhEvento) << caso;
  EXPECT_EQ(lido.tpEvento, escrito.tpEvento) << caso;
  EXPECT_EQ(lido.nSeqEvento, escrito.nSeqEvento) << caso;
  EXPECT_EQ(lido.versaoEvento, "3.00") << caso;
  const TDetEvento& a = lido.detEvento;
  const TDetEvento& b = escrito.detEvento;
  EXPECT_EQ(a.descEvento, escrito.DescEvento()) << caso;
  EXPECT_EQ(a.nProt, b.nProt) << caso;
  EXPECT_EQ(a.dtEnc, b.dtEnc) << caso;
  EXPECT_EQ(a.cUF, b.cUF) << caso;
  EXPECT_EQ(a.cMun, b.cMun) << caso;
  EXPECT_EQ(a.xJust, b.xJust) << caso;
  EXPECT_EQ(a.xNome, b.xNome) << caso;
  EXPECT_EQ(a.CPF, b.CPF) << caso;
  EXPECT_EQ(a.indEncPorTerceiro, b.indEncPorTerceiro) << caso;
  EXPECT_EQ(a.cMunCarrega, b.cMunCarrega) << caso;
  EXPECT_EQ(a.xMunCarrega, b.xMunCarrega) << caso;
  EXPECT_EQ(a.infViagens.qtdViagens, b.infViagens.qtdViagens) << caso;
  EXPECT_EQ(a.infViagens.nroViagem, b.infViagens.nroViagem) << caso;
  ASSERT_EQ(a.infDoc.Count(), b.infDoc.Count()) << caso;
  for (int i = 0; i < a.infDoc.Count(); ++i) {
    EXPECT_EQ(a.infDoc[i]->cMunDescarga, b.infDoc[i]->cMunDescarga) << caso << " infDoc " << i;
    EXPECT_EQ(a.infDoc[i]->xMunDescarga, b.infDoc[i]->xMunDescarga) << caso << " infDoc " << i;
    EXPECT_EQ(a.infDoc[i]->chNFe, b.infDoc[i]->chNFe) << caso << " infDoc " << i;
  }
  ASSERT_EQ(a.infPag.Count(), b.infPag.Count()) << caso;
  for (int i = 0; i < a.infPag.Count(); ++i) {
    const TinfPagCollectionItem& p = *a.infPag[i];
    const TinfPagCollectionItem& q = *b.infPag[i];
    const std::string item = caso + " infPag " + std::to_string(i);
    EXPECT_EQ(p.xNome, q.xNome) << item;
    EXPECT_EQ(p.CNPJCPF, q.CNPJCPF) << item;
    EXPECT_EQ(p.idEstrangeiro, q.idEstrangeiro) << item;
    EXPECT_EQ(p.vContrato, q.vContrato) << item;
    EXPECT_EQ(p.indPag, q.indPag) << item;
    EXPECT_EQ(p.vAdiant, q.vAdiant) << item;
    EXPECT_EQ(p.indAntecipaAdiant, q.indAntecipaAdiant) << item;
    EXPECT_EQ(p.tpAntecip, q.tpAntecip) << item;
    ASSERT_EQ(p.Comp.Count(), q.Comp.Count()) << item;
    for (int j = 0; j < p.Comp.Count(); ++j) {
      EXPECT_EQ(p.Comp[j]->tpComp, q.Comp[j]->tpComp) << item;
      EXPECT_EQ(p.Comp[j]->vComp, q.Comp[j]->vComp) << item;
      EXPECT_EQ(p.Comp[j]->xComp, q.Comp[j]->xComp) << item;
    }
    ASSERT_EQ(p.infPrazo.Count(), q.infPrazo.Count()) << item;
    for (int j = 0; j < p.infPrazo.Count(); ++j) {
      EXPECT_EQ(p.infPrazo[j]->nParcela, q.infPrazo[j]->nParcela) << item;
      EXPECT_EQ(p.infPrazo[j]->dVenc, q.infPrazo[j]->dVenc) << item;
      EXPECT_EQ(p.infPrazo[j]->vParcela, q.infPrazo[j]->vParcela) << item;
    }
    EXPECT_EQ(p.infBanc.PIX, q.infBanc.PIX) << item;
    EXPECT_EQ(p.infBanc.CNPJIPEF, q.infBanc.CNPJIPEF) << item;
    EXPECT_EQ(p.infBanc.codBanco, q.infBanc.codBanco) << item;
    EXPECT_EQ(p.infBanc.codAgencia, q.infBanc.codAgencia) << item;
  }
}

class EscritaDeEventos : public ::testing::Test {
 protected:
  void SetUp() override { PrepararAssinaturaDeTeste(ssl); }

  // Signs the event over its infEvento and writes the message again with the signature.
  void Assinar(TEventoMDFe& msg) {
    msg.GerarXml();
    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(msg.XmlEnvio, "eventoMDFe", "infEvento"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), msg.Evento.Items(0)->signature);
    msg.GerarXml();
  }

  ZonaDosEstados zona;
  dfe::TDFeSSL ssl;
  TempDir dir;
};

// Each MDF-e event, signed: the message passes its schema, its detail (lifted with the
// namespace) the schema of its type, and the signature our check and xmlsec1's; reading the
// message back gives every field that was written.
TEST_F(EscritaDeEventos, EveryTypeIsSignedValidAndReadBack) {
  for (const TipoMDFe& t : TiposMDFe()) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, t.tipo);
    const std::string caso = Evento(msg).TipoEvento();
    Assinar(msg);
    EXPECT_EQ(msg.ListaDeAlertas.Text(), "") << caso;
    std::string erro;
    EXPECT_TRUE(ssl.Validar(msg.XmlEnvio, Schema("eventoMDFe"), erro)) << caso << ": " << erro << "\n" << msg.XmlEnvio;
    const std::string detalhe = dfe::ExtrairGrupoComNamespace(msg.XmlEnvio, t.grupo, kNamespace);
    ASSERT_FALSE(detalhe.empty()) << caso;
    EXPECT_TRUE(ssl.Validar(detalhe, Schema(t.schema), erro)) << caso << ": " << erro << "\n" << detalhe;
    EXPECT_TRUE(ssl.VerificarAssinatura(msg.XmlEnvio, erro, "infEvento")) << caso << ": " << erro;
    WriteFileBytes(dir / "evento.xml", msg.XmlEnvio);
    const auto xmlsec = VerificarComXmlsec(dir / "evento.xml");
    EXPECT_EQ(xmlsec.status, 0) << caso << "\n" << xmlsec.output;

    TEventoMDFe lido;
    EXPECT_TRUE(lido.LerXMLFromString(msg.XmlEnvio)) << caso;
    ASSERT_EQ(lido.Evento.Count(), 1) << caso;
    const TInfEventoCollectionItem& item = *lido.Evento.Items(0);
    EXPECT_EQ(item.XML, msg.XmlEnvio) << caso;
    CompararEventos(item.InfEvento, Evento(msg), caso);
    // A bare event carries no reply, and its signature is not read.
    EXPECT_EQ(item.RetInfEvento.XML, "") << caso;
    EXPECT_EQ(item.signature.URI, "") << caso;
  }
}

// A processed event gives the event, its signature and its first reply.
TEST_F(EscritaDeEventos, AProcessedEventGivesSignatureAndReply) {
  const std::string evento = EventoAssinado(ssl, tePagamentoOperacao);
  const std::string proc =
      ProcEvento(evento, RetEvento(InfEventoDaResposta({.tpEvento = "110116", .nProt = "941250000065432"})));
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(evento);
  dfe::TSignature assinatura;
  dfe::LerAssinaturaXml(doc.Root()->Childrens().FindAnyNs("Signature"), assinatura);
  TEventoMDFe lido;
  ASSERT_TRUE(lido.LerXMLFromString(proc));
  ASSERT_EQ(lido.Evento.Count(), 1);
  const TInfEventoCollectionItem& item = *lido.Evento.Items(0);
  EXPECT_EQ(item.XML, proc);
  EXPECT_EQ(item.InfEvento.tpEvento, tePagamentoOperacao);
  EXPECT_EQ(item.InfEvento.detEvento.infPag.Count(), 2);
  EXPECT_EQ(item.signature.URI, "#" + item.InfEvento.Id);
  EXPECT_EQ(item.signature.DigestValue, assinatura.DigestValue);
  EXPECT_EQ(item.signature.SignatureValue, assinatura.SignatureValue);
  EXPECT_EQ(item.signature.X509Certificate, assinatura.X509Certificate);
  EXPECT_EQ(item.RetInfEvento.nProt, "941250000065432");
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.tpEvento, tePagamentoOperacao);
  EXPECT_NE(item.RetInfEvento.XML.find("<nProt>941250000065432</nProt>"), std::string::npos);
}

// The fields of each type as they stand in the message.
TEST_F(EscritaDeEventos, EveryTypeFieldByField) {
  const std::string chave = Chave();
  const struct {
    TOrvoTipoEvento tipo;
    const char* caminho;  // below infEvento
    std::string esperado;
  } casos[] = {
      {teCancelamento, "", "cOrgao tpAmb CNPJ chMDFe dhEvento tpEvento nSeqEvento detEvento"},
      {teCancelamento, "cOrgao", "41"},
      {teCancelamento, "tpAmb", "2"},
      {teCancelamento, "CNPJ", kCNPJEmpresa},
      {teCancelamento, "chMDFe", chave},
      {teCancelamento, "dhEvento", "2025-03-07T14:05:09-03:00"},
      {teCancelamento, "tpEvento", "110111"},
      {teCancelamento, "nSeqEvento", "1"},
      {teCancelamento, "detEvento", "evCancMDFe"},
      {teCancelamento, "detEvento/evCancMDFe", "descEvento nProt xJust"},
      {teCancelamento, "detEvento/evCancMDFe/descEvento", "Cancelamento"},
      {teCancelamento, "detEvento/evCancMDFe/nProt", "941250000012345"},
      {teCancelamento, "detEvento/evCancMDFe/xJust", "Viagem cancelada pelo contratante"},
      {teEncerramento, "tpEvento", "110112"},
      {teEncerramento, "detEvento/evEncMDFe", "descEvento nProt dtEnc cUF cMun indEncPorTerceiro"},
      {teEncerramento, "detEvento/evEncMDFe/dtEnc", "2025-03-08"},
      {teEncerramento, "detEvento/evEncMDFe/cUF", "42"},
      {teEncerramento, "detEvento/evEncMDFe/cMun", "4205407"},
      {teEncerramento, "detEvento/evEncMDFe/indEncPorTerceiro", "1"},
      {teInclusaoCondutor, "tpEvento", "110114"},
      {teInclusaoCondutor, "detEvento/evIncCondutorMDFe", "descEvento condutor"},
      {teInclusaoCondutor, "detEvento/evIncCondutorMDFe/descEvento", "Inclusao Condutor"},
      {teInclusaoCondutor, "detEvento/evIncCondutorMDFe/condutor", "xNome CPF"},
      {teInclusaoCondutor, "detEvento/evIncCondutorMDFe/condutor/xNome", "Joao da Silva"},
      {teInclusaoCondutor, "detEvento/evIncCondutorMDFe/condutor/CPF", "11144477735"},
      {teInclusaoDFe, "tpEvento", "110115"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe", "descEvento nProt cMunCarrega xMunCarrega infDoc infDoc"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/descEvento", "Inclusao DF-e"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/cMunCarrega", "4106902"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/xMunCarrega", "Curitiba"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/infDoc[1]", "cMunDescarga xMunDescarga chNFe"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/infDoc[1]/cMunDescarga", "4314902"},
      {teInclusaoDFe, "detEvento/evIncDFeMDFe/infDoc[1]/xMunDescarga", "Porto Alegre"},
      {tePagamentoOperacao, "tpEvento", "110116"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe", "descEvento nProt infViagens infPag infPag"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/descEvento", "Pagamento Operacao MDF-e"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infViagens/qtdViagens", "00003"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infViagens/nroViagem", "00002"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]", "xNome CNPJ Comp Comp vContrato indPag infBanc"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/CNPJ", "88880563000162"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/Comp[0]", "tpComp vComp"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/Comp[0]/tpComp", "04"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/Comp[0]/vComp", "1500.50"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/Comp[1]/tpComp", "01"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/vContrato", "1580.75"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/indPag", "0"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[0]/infBanc/PIX", "+5541999998888"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]",
       "xNome idEstrangeiro Comp vContrato indPag vAdiant indAntecipaAdiant infPrazo infPrazo tpAntecip infBanc"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/idEstrangeiro", "EX123456"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/Comp[0]", "tpComp vComp xComp"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/Comp[0]/tpComp", "99"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/Comp[0]/xComp", "Seguro adicional"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/indPag", "1"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/vAdiant", "50.00"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/indAntecipaAdiant", "1"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infPrazo[1]/nParcela", "002"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infPrazo[1]/dVenc", "2025-04-20"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infPrazo[1]/vParcela", "150.00"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/tpAntecip", "1"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infBanc", "codBanco codAgencia"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infBanc/codBanco", "341"},
      {tePagamentoOperacao, "detEvento/evPagtoOperMDFe/infPag[1]/infBanc/codAgencia", "1234"},
      {teConfirmaServMDFe, "tpEvento", "110117"},
      {teConfirmaServMDFe, "detEvento/evConfirmaServMDFe", "descEvento nProt"},
      {teConfirmaServMDFe, "detEvento/evConfirmaServMDFe/descEvento", "Confirmacao Servico Transporte"},
      {teAlteracaoPagtoServMDFe, "tpEvento", "110118"},
      {teAlteracaoPagtoServMDFe, "detEvento/evAlteracaoPagtoServMDFe", "descEvento nProt infPag infPag"},
      {teAlteracaoPagtoServMDFe, "detEvento/evAlteracaoPagtoServMDFe/descEvento", "Alteracao Pagamento Servico MDFe"},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, c.tipo);
    msg.GerarXml();
    const Xml xml(msg.XmlEnvio);
    const std::string caminho = std::string("infEvento") + (*c.caminho ? "/" : "") + c.caminho;
    // A group is described by the names of its children, a field by its text.
    const dfe::TOrvoXmlNode* no = xml.No(caminho);
    ASSERT_NE(no, nullptr) << caminho;
    const bool grupo = xml.Filhos(caminho) != "";
    EXPECT_EQ(grupo ? xml.Filhos(caminho) : xml.Texto(caminho), c.esperado)
        << Evento(msg).TipoEvento() << " " << caminho;
  }
  TEventoMDFe msg;
  MensagemDeUmEvento(msg, teCancelamento);
  msg.GerarXml();
  const Xml xml(msg.XmlEnvio);
  EXPECT_EQ(xml.doc.Root()->LocalName(), "eventoMDFe");
  EXPECT_EQ(dfe::resposta::Atributo(xml.doc.Root(), "versao"), "3.00");
  EXPECT_EQ(dfe::resposta::Atributo(xml.No("infEvento"), "Id"), "ID110111" + chave + "01");
  EXPECT_EQ(dfe::resposta::Atributo(xml.No("infEvento/detEvento"), "versaoEvento"), "3.00");
  EXPECT_EQ(msg.XmlEnvio.find('\n'), std::string::npos);
}

// The groups written or left out by the event's data.
TEST(EscritaDeEventosGrupos, GroupsFollowTheData) {
  ZonaDosEstados zona;
  const struct {
    const char* caso;
    TOrvoTipoEvento tipo;
    std::function<void(TDetEvento&)> ajuste;
    const char* caminho;  // below infEvento/detEvento
    const char* filhos;
  } casos[] = {
      {"closing by the carrier itself", teEncerramento,
       [](TDetEvento& d) { d.indEncPorTerceiro = TIndicador::tiNao; }, "evEncMDFe",
       "descEvento nProt dtEnc cUF cMun"},
      {"driver inclusion", teInclusaoCondutor, [](TDetEvento& d) { d.nProt = "941250000012345"; },
       "evIncCondutorMDFe", "descEvento condutor"},
      {"payment at sight with instalments in the list", tePagamentoOperacao,
       [](TDetEvento& d) {
         d.infPag[0]->infPrazo.New()->vParcela = 10;
         d.infPag[1]->indPag = TIndPag::ipVista;
       },
       "evPagtoOperMDFe/infPag[1]", "xNome idEstrangeiro Comp vContrato indPag vAdiant indAntecipaAdiant tpAntecip infBanc"},
      {"advance not anticipated", tePagamentoOperacao,
       [](TDetEvento& d) { d.infPag[1]->indAntecipaAdiant = TIndicador::tiNao; }, "evPagtoOperMDFe/infPag[1]",
       "xNome idEstrangeiro Comp vContrato indPag vAdiant infPrazo infPrazo tpAntecip infBanc"},
      {"PIX and bank data", tePagamentoOperacao,
       [](TDetEvento& d) {
         d.infPag[0]->infBanc.CNPJIPEF = "88880563000162";
         d.infPag[0]->infBanc.codBanco = "341";
         d.infPag[0]->infBanc.codAgencia = "1";
       },
       "evPagtoOperMDFe/infPag[0]/infBanc", "PIX"},
      {"payment institution and bank data", tePagamentoOperacao,
       [](TDetEvento& d) {
         d.infPag[1]->infBanc.CNPJIPEF = "88880563000162";
       },
       "evPagtoOperMDFe/infPag[1]/infBanc", "CNPJIPEF"},
      {"a payee by CPF", teAlteracaoPagtoServMDFe, [](TDetEvento& d) { d.infPag[0]->CNPJCPF = "11144477735"; },
       "evAlteracaoPagtoServMDFe/infPag[0]", "xNome CPF Comp Comp vContrato indPag infBanc"},
      {"a payment without name or advance", teAlteracaoPagtoServMDFe,
       [](TDetEvento& d) {
         d.infPag[1]->xNome.clear();
         d.infPag[1]->vAdiant = 0;
         d.infPag[1]->tpAntecip = TtpAntecip::taNenhum;
       },
       "evAlteracaoPagtoServMDFe/infPag[1]", "idEstrangeiro Comp vContrato indPag indAntecipaAdiant infPrazo infPrazo infBanc"},
      {"correction letter", teCCe, [](TDetEvento&) {}, "", ""},
      {"an event the MDF-e does not have", teNaoMapeado, [](TDetEvento&) {}, "", ""},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, c.tipo == teCCe || c.tipo == teNaoMapeado ? tePagamentoOperacao : c.tipo);
    Evento(msg).tpEvento = c.tipo;
    c.ajuste(Evento(msg).detEvento);
    msg.GerarXml();
    const Xml xml(msg.XmlEnvio);
    const std::string caminho = std::string("infEvento/detEvento") + (*c.caminho ? "/" : "") + c.caminho;
    EXPECT_EQ(xml.Filhos(caminho), c.filhos) << c.caso << "\n" << msg.XmlEnvio;
  }
}

// The identifier: "ID", the event code, the key's digits and the sequence with at least two
// digits; anything shorter than 54 characters is flagged.
TEST(EscritaDeEventosId, IdentifierAndItsCheck) {
  const std::string chave = Chave();
  const struct {
    int nSeqEvento;
    std::string chMDFe;
    std::string id;
    bool alerta;
  } casos[] = {
      {1, chave, "ID110112" + chave + "01", false},
      {10, chave, "ID110112" + chave + "10", false},
      {100, chave, "ID110112" + chave + "100", false},
      {1, chave.substr(0, 43), "ID110112" + chave.substr(0, 43) + "01", true},
      {1, "", "ID11011201", true},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, teEncerramento);
    Evento(msg).nSeqEvento = c.nSeqEvento;
    Evento(msg).chMDFe = c.chMDFe;
    msg.GerarXml();
    EXPECT_EQ(Evento(msg).Id, c.id) << c.nSeqEvento << " " << c.chMDFe;
    EXPECT_EQ(TemAlerta(msg, "ID:HP07/ID() - ID de Evento inválido"), c.alerta) << c.id << "\n"
                                                                               << msg.ListaDeAlertas.Text();
    EXPECT_EQ(TemAlerta(msg, "ID:HP12/chMDFe() - Chave de MDF-e inválida"), c.chMDFe != chave) << c.id;
  }
}

// The author: the event's own document, else the issuer's from the key; an issuer identified
// by CPF (series 910 to 969) is written as that CPF.
TEST(EscritaDeEventosAutor, AuthorFromTheEventOrTheKey) {
  const struct {
    const char* caso;
    std::string CNPJCPF;
    std::string chMDFe;
    const char* campo;
    std::string valor;
    const char* alerta;  // empty: none
  } casos[] = {
      {"own CNPJ with punctuation", "11.222.333/0001-81", Chave(), "CNPJ", kCNPJEmpresa, ""},
      {"issuer from the key", "", Chave(), "CNPJ", kCNPJEmpresa, ""},
      {"own CPF", "111.444.777-35", Chave(), "CPF", "11144477735", ""},
      {"CPF issuer, series 920", "00011144477735", Chave(920, "00011144477735"), "CPF", "11144477735", ""},
      {"CPF issuer from the key", "", Chave(920, "00011144477735"), "CPF", "11144477735", ""},
      {"CNPJ outside the CPF series", "88880563000162", Chave(969 + 1), "CNPJ", "88880563000162", ""},
      {"invalid CNPJ", "11222333000182", Chave(), "CNPJ", "11222333000182",
       "ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido"},
      {"invalid CPF", "11144477736", Chave(), "CPF", "11144477736", "ID:HP11/CPF(CPF) - Conteúdo inválido"},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, teConfirmaServMDFe);
    Evento(msg).CNPJCPF = c.CNPJCPF;
    Evento(msg).chMDFe = c.chMDFe;
    msg.GerarXml();
    const Xml xml(msg.XmlEnvio);
    EXPECT_EQ(xml.Texto(std::string("infEvento/") + c.campo), c.valor) << c.caso << "\n" << msg.XmlEnvio;
    if (*c.alerta) {
      EXPECT_TRUE(TemAlerta(msg, c.alerta)) << c.caso << "\n" << msg.ListaDeAlertas.Text();
    } else {
      EXPECT_EQ(msg.ListaDeAlertas.Text(), "") << c.caso;
    }
  }
}

// dhEvento keeps the time as entered; layout 3.00 adds the zone of the receiving state, any
// other version no zone, whatever the host's zone.
TEST(EscritaDeEventosDataHora, OffsetOfTheReceivingStateOnlyInLayout300) {
  ZonaDosEstados zona;
  const struct {
    const char* versao;
    int cOrgao;
    const char* dhEvento;
    bool alerta;
  } casos[] = {
      {"3.00", 0, "2025-03-07T14:05:09-03:00", false},  // the key's state, Paraná
      {"3.00", 13, "2025-03-07T14:05:09-04:00", false},
      {"3.00", 12, "2025-03-07T14:05:09-05:00", false},
      {"1.00", 0, "2025-03-07T14:05:09", false},
      {"3.0", 13, "2025-03-07T14:05:09", false},
  };
  for (const char* host : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    testing::WithTimeZone(host, [&] {
      for (const auto& c : casos) {
        TEventoMDFe msg;
        MensagemDeUmEvento(msg, teConfirmaServMDFe, c.versao);
        Evento(msg).SetcOrgao(c.cOrgao);
        msg.GerarXml();
        const Xml xml(msg.XmlEnvio);
        EXPECT_EQ(xml.Texto("infEvento/dhEvento"), c.dhEvento) << c.versao << " " << c.cOrgao << " " << host;
        EXPECT_EQ(msg.ListaDeAlertas.Text(), "") << c.versao << " " << host;
      }
    });
  }
}

// An event read from XML and written again keeps the offset its dhEvento carried (here the
// former summer time's -02:00, not the state's -03:00 of today), in any host zone.
TEST_F(EscritaDeEventos, AnEventReadAndWrittenAgainKeepsItsOffset) {
  std::string evento = EventoAssinado(ssl, teConfirmaServMDFe);
  const size_t inicio = evento.find("<dhEvento>") + std::string("<dhEvento>").size();
  const std::string lido = evento.substr(inicio, 19);
  evento.replace(inicio, evento.find("</dhEvento>") - inicio, "2017-01-26T13:30:09-02:00");
  for (const char* host : {"America/Sao_Paulo", "UTC"}) {
    testing::WithTimeZone(host, [&] {
      ZonaDosEstados zona;
      TEventoMDFe msg;
      ASSERT_TRUE(msg.LerXMLFromString(evento)) << lido;
      msg.Versao = "3.00";
      msg.GerarXml();
      EXPECT_EQ(Xml(msg.XmlEnvio).Texto("infEvento/dhEvento"), "2017-01-26T13:30:09-02:00") << host;
    });
  }
}

// More than 990 repetitions of a group are flagged; the groups are written all the same.
TEST(EscritaDeEventosOcorrencias, MoreThan990RepetitionsAreFlagged) {
  const struct {
    const char* tag;
    TOrvoTipoEvento tipo;
    std::function<void(TDetEvento&, int)> encher;
    const char* caminho;
  } casos[] = {
      {"infDoc", teInclusaoDFe,
       [](TDetEvento& d, int n) {
         while (d.infDoc.Count() < n) *d.infDoc.New() = *d.infDoc[0];
       },
       "infEvento/detEvento/evIncDFeMDFe/infDoc[%d]"},
      {"infPag", tePagamentoOperacao,
       [](TDetEvento& d, int n) {
         while (d.infPag.Count() < n) *d.infPag.New() = *d.infPag[0];
       },
       "infEvento/detEvento/evPagtoOperMDFe/infPag[%d]"},
      {"Comp", tePagamentoOperacao,
       [](TDetEvento& d, int n) {
         while (d.infPag[0]->Comp.Count() < n) *d.infPag[0]->Comp.New() = *d.infPag[0]->Comp[0];
       },
       "infEvento/detEvento/evPagtoOperMDFe/infPag[0]/Comp[%d]"},
      {"infPrazo", tePagamentoOperacao,
       [](TDetEvento& d, int n) {
         while (d.infPag[1]->infPrazo.Count() < n) *d.infPag[1]->infPrazo.New() = *d.infPag[1]->infPrazo[0];
       },
       "infEvento/detEvento/evPagtoOperMDFe/infPag[1]/infPrazo[%d]"},
  };
  for (const auto& c : casos) {
    for (int n : {990, 991}) {
      TEventoMDFe msg;
      MensagemDeUmEvento(msg, c.tipo);
      c.encher(Evento(msg).detEvento, n);
      msg.GerarXml();
      const std::string alerta =
          std::string("ID:#1/") + c.tag + "() - Número de ocorrências maior que o máximo permitido - Máximo 990";
      EXPECT_EQ(TemAlerta(msg, alerta), n > 990) << c.tag << " " << n << "\n" << msg.ListaDeAlertas.Text();
      char caminho[128];
      std::snprintf(caminho, sizeof caminho, c.caminho, n - 1);
      EXPECT_NE(Xml(msg.XmlEnvio).No(caminho), nullptr) << c.tag << " " << n;
    }
  }
}

// A required field left empty or out of its size is flagged and written as it stands.
TEST(EscritaDeEventosCampos, RequiredAndSizedFieldsAreFlagged) {
  const struct {
    TOrvoTipoEvento tipo;
    std::function<void(TDetEvento&)> ajuste;
    const char* alerta;
  } casos[] = {
      {teCancelamento, [](TDetEvento& d) { d.xJust = "Curta"; },
       "ID:EP04/xJust() - Tamanho menor que o mínimo permitido"},
      {teCancelamento, [](TDetEvento& d) { d.nProt.clear(); }, "ID:EP03/nProt() - Nenhum valor informado"},
      {teInclusaoCondutor, [](TDetEvento& d) { d.CPF = "123"; }, "ID:EP05/CPF() - Tamanho menor"},
      {teInclusaoDFe, [](TDetEvento& d) { d.infDoc[0]->chNFe.pop_back(); }, "ID:HP09/chNFe() - Tamanho menor"},
      {tePagamentoOperacao, [](TDetEvento& d) { d.infPag[0]->infBanc.PIX.clear(); },
       "ID:HP19/codBanco(Código do Banco) - Nenhum valor informado"},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    MensagemDeUmEvento(msg, c.tipo);
    c.ajuste(Evento(msg).detEvento);
    EXPECT_TRUE(msg.GerarXml());
    EXPECT_TRUE(TemAlerta(msg, c.alerta)) << c.alerta << "\n" << msg.ListaDeAlertas.Text();
  }
}

// The name a request is saved under: the first event's key and the suffix of the type.
TEST(NomeDoArquivoDeEvento, SuffixOfEachType) {
  const std::string chave = Chave();
  const struct {
    TOrvoTipoEvento tipo;
    const char* sufixo;
  } casos[] = {
      {teCancelamento, "-can-eve.xml"}, {teEncerramento, "-ped-eve.xml"},    {teInclusaoCondutor, "-inc-eve.xml"},
      {teInclusaoDFe, "-inc-eve.xml"},  {tePagamentoOperacao, "-pag-eve.xml"}, {teConfirmaServMDFe, "-ser-eve.xml"},
      {teAlteracaoPagtoServMDFe, "-alt-eve.xml"},
  };
  TEventoMDFe msg;
  MensagemDeUmEvento(msg, teCancelamento);
  for (const auto& c : casos) EXPECT_EQ(msg.ObterNomeArquivo(c.tipo), chave + c.sufixo) << c.sufixo;
  for (TOrvoTipoEvento tipo : {teCCe, teEncerramentoFisco, teNaoMapeado})
    EXPECT_EQ(testing::ExceptionMessage([&] { msg.ObterNomeArquivo(tipo); }),
              "Obter nome do arquivo de Evento não Implementado!");
  EXPECT_THROW(msg.ObterNomeArquivo(teCCe), EventoException);
  msg.Evento.Clear();
  EXPECT_THROW(msg.ObterNomeArquivo(teCancelamento), rtl::EListError);
}

// A text that is not an event still gives one element, holding the text alone.
TEST(LeituraDeEventoArmazenado, EveryReadAppendsOneElement) {
  TEventoMDFe msg;
  EXPECT_FALSE(msg.LerXMLFromString("isto não é XML"));
  ASSERT_EQ(msg.Evento.Count(), 1);
  const TInfEventoCollectionItem& item = *msg.Evento.Items(0);
  EXPECT_EQ(item.XML, "isto não é XML");
  EXPECT_EQ(item.InfEvento.chMDFe, "");
  EXPECT_EQ(item.InfEvento.Id, "");
  EXPECT_EQ(item.signature.URI, "");
  EXPECT_EQ(item.RetInfEvento.cStat, 0);
  EXPECT_FALSE(msg.LerXMLFromString(""));
  EXPECT_EQ(msg.Evento.Count(), 2);
}

// A stored event read from its file; the file's errors pass.
TEST(LeituraDeEventoArmazenado, FromAFile) {
  ZonaDosEstados zona;
  TEventoMDFe escrito;
  MensagemDeUmEvento(escrito, teEncerramento);
  Evento(escrito).SetcOrgao(0);
  escrito.GerarXml();
  TempDir dir;
  WriteFileBytes(dir / "evento.xml", escrito.XmlEnvio);
  TEventoMDFe msg;
  EXPECT_TRUE(msg.LerXML((dir / "evento.xml").string()));
  ASSERT_EQ(msg.Evento.Count(), 1);
  const TInfEvento& e = msg.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.chMDFe, Chave());
  EXPECT_EQ(e.cOrgao(), 41);
  EXPECT_EQ(e.detEvento.cMun, 4205407);
  EXPECT_ANY_THROW(msg.LerXML((dir / "nao-existe.xml").string()));
}

}  // namespace
}  // namespace orvo::mdfe
