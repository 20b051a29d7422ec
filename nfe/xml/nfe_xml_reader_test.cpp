// nfe/xml/nfe_xml_reader_test.cpp — the NF-e XML reader: its frame errors and roots, the
// version rules, group recognition, lists cleared or appended to, names and dates, and every
// NF-e/NFC-e document of other systems in the shared samples, checked against an independent
// XPath reading of the same file.
#include "nfe/xml/nfe_xml_reader.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_exemplos_test_support.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using testing::ExceptionMessage;

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kId = "NFe35240512345678000195550010000012341000012340";

// An NF-e whose infNFe holds `conteudo`, in the layout version given.
std::string Documento(const std::string& conteudo, const std::string& versao = "4.00") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"") + kNamespace +
         "\"><infNFe Id=\"" + kId + "\" versao=\"" + versao + "\">" + conteudo + "</infNFe></NFe>";
}

std::string Protocolo() {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>35240512345678000195550010000012341000012340</chNFe>"
         "<dhRecbto>2024-05-10T14:31:02-03:00</dhRecbto><nProt>135240000012345</nProt>"
         "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
         "<cMsg>7</cMsg><xMsg>Mensagem</xMsg></infProt></protNFe>";
}

std::string Processado(const std::string& documento, const std::string& raiz = "nfeProc") {
  std::string semDeclaracao = documento.substr(documento.find("<NFe"));
  return "<" + raiz + " xmlns=\"" + kNamespace + "\" versao=\"4.00\">" + semDeclaracao + Protocolo() + "</" +
         raiz + ">";
}

void Ler(TNFe& nfe, const std::string& xml) {
  TNFeXmlReader leitor(&nfe);
  leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.LerXml());
}

const std::string kIde =
    "<ide><cUF>35</cUF><cNF>00001234</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
    "<nNF>1234</nNF><dhEmi>2024-05-10T14:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
    "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb>"
    "<finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
    "<verProc>1.0</verProc></ide>";

// ---- Frame -------------------------------------------------------------------------------

TEST(LeitorNFeQuadro, FrameErrors) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::string mensagem;
  } casos[] = {
      {"vazio", "", "Arquivo xml da Nfe não carregado."},
      {"sem infNFe", std::string("<enviNFe xmlns=\"") + kNamespace + "\"><idLote>1</idLote></enviNFe>",
       "Arquivo xml incorreto."},
      {"sem Id", std::string("<NFe><infNFe versao=\"4.00\"/></NFe>"), "Não encontrei o atributo: Id"},
      {"sem versao", std::string("<NFe><infNFe Id=\"NFe1\"/></NFe>"), "Não encontrei o atributo: versao"},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = c.xml;
    EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), c.mensagem) << c.nome;
  }

  TNFeXmlReader semDestino(nullptr);
  semDestino.Arquivo = Documento(kIde);
  EXPECT_EQ(ExceptionMessage([&] { semDestino.LerXml(); }), "Destino não informado, informe a classe [TNFe] de destino.");

  TNFe nfe;
  TNFeXmlReader leitor(&nfe);
  leitor.Arquivo = "<NFe><infNFe";
  EXPECT_THROW(leitor.LerXml(), dfe::EOrvoXmlException);
  // A version that is no number (or none) names the attribute, never a version 0.
  for (const char* versao : {"quatro", ""}) {
    leitor.Arquivo = std::string("<NFe><infNFe Id=\"NFe1\" versao=\"") + versao + "\"/></NFe>";
    EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }),
              std::string("Campo <infNFe/versao> com conteúdo inválido: \"") + versao + "\"");
  }
}

TEST(LeitorNFeQuadro, VersionWithEitherSeparator) {
  for (const char* versao : {"4.00", "4,00"}) {
    TNFe nfe;
    Ler(nfe, Documento(kIde, versao));
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 4.0) << versao;
    EXPECT_EQ(nfe.infNFe.ID, kId);
  }
}

TEST(LeitorNFeQuadro, ProcessedFileGivesTheSameDocumentAndItsProtocol) {
  const std::string doc = Documento(kIde + "<emit><CNPJ>12345678000195</CNPJ><xNome>Loja</xNome></emit>");
  TNFe simples;
  Ler(simples, doc);
  for (const char* raiz : {"nfeProc", "procNFe"}) {
    TNFe processado;
    Ler(processado, Processado(doc, raiz));
    EXPECT_EQ(processado.infNFe.ID, simples.infNFe.ID) << raiz;
    EXPECT_EQ(processado.Ide.nNF, 1234) << raiz;
    EXPECT_EQ(processado.Emit.xNome, "Loja") << raiz;
    const TProcNFe& p = processado.procNFe;
    EXPECT_EQ(p.tpAmb, TOrvoTipoAmbiente::taHomologacao) << raiz;
    EXPECT_EQ(p.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(p.chNFe, "35240512345678000195550010000012341000012340");
    EXPECT_EQ(p.dhRecbto, rtl::EncodeDateTime(2024, 5, 10, 14, 31, 2, 0));
    EXPECT_EQ(p.nProt, "135240000012345");
    EXPECT_EQ(p.digVal, "abc=");
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(p.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(p.cMsg, 7);
    EXPECT_EQ(p.xMsg, "Mensagem");
    EXPECT_EQ(p.Versao, "");  // the protocol's versao attribute is not read
  }
  EXPECT_EQ(simples.procNFe.nProt, "");
}

// The protocol is the document's only when it names the document's key; the cancellation a file
// carries after it marks the document only when registered (135, 155) for that key.
TEST(LeitorNFeQuadro, ProtocolAndCancellationCountOnlyForTheDocumentsKey) {
  const std::string chave = "35240512345678000195550010000012341000012340";
  const std::string outra = "35240512345678000195550010000099991000012349";
  const std::string doc = Documento(kIde);
  auto evento = [](const std::string& tipo, const std::string& cStat, const std::string& ch) {
    return "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cOrgao>35</cOrgao><cStat>" + cStat +
           "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + ch + "</chNFe><tpEvento>" + tipo +
           "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135240000099999</nProt></infEvento></retEvento>";
  };
  struct {
    const char* caso;
    std::string protocoloDe, depois;
    bool protocolado, cancelada;
  } casos[] = {
      {"own protocol", chave, "", true, false},
      {"another key's protocol", outra, "", false, false},
      {"protocol naming no key", "", "", false, false},
      {"registered cancellation", chave, evento("110111", "135", chave), true, true},
      {"cancellation registered out of time", chave, evento("110111", "155", chave), true, true},
      {"cancellation refused", chave, evento("110111", "573", chave), true, false},
      {"correction letter", chave, evento("110110", "135", chave), true, false},
      {"cancellation of another key", chave, evento("110111", "135", outra), true, false},
      {"cancellation beside another key's protocol", outra, evento("110111", "135", chave), false, true},
  };
  for (const auto& c : casos) {
    std::string xml = Processado(doc);
    xml.replace(xml.find("<chNFe>" + chave), chave.size() + 7, "<chNFe>" + c.protocoloDe);
    xml.insert(xml.rfind("</nfeProc>"), c.depois);
    TNFe nfe;
    Ler(nfe, xml);
    EXPECT_EQ(nfe.procNFe.nProt, c.protocolado ? "135240000012345" : "") << c.caso;
    EXPECT_EQ(nfe.procNFe.cStat, c.protocolado ? 100 : 0) << c.caso;
    EXPECT_EQ(nfe.procNFe.CanceladaNoArquivo, c.cancelada) << c.caso;
  }
}

TEST(LeitorNFeQuadro, ProcessedFileWithoutDocumentReadsOnlyTheProtocol) {
  TNFe nfe;
  nfe.Ide.nNF = 77;
  nfe.infNFe.ID = "antes";
  Ler(nfe, std::string("<nfeProc xmlns=\"") + kNamespace + "\" versao=\"4.00\">" + Protocolo() + "</nfeProc>");
  EXPECT_EQ(nfe.procNFe.nProt, "135240000012345");
  EXPECT_EQ(nfe.Ide.nNF, 77);
  EXPECT_EQ(nfe.infNFe.ID, "antes");
}

TEST(LeitorNFeQuadro, SupplementPaaAndSignature) {
  const std::string conteudo = kIde;
  std::string xml = Documento(conteudo);
  xml.insert(xml.rfind("</NFe>"),
             "<infNFeSupl><qrCode>&lt;![CDATA[https://qr?p=1]]&gt;|fim]]&gt;</qrCode>"
             "<urlChave>https://consulta</urlChave></infNFeSupl>"
             "<infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature><SignatureValue>c2ln</SignatureValue>"
             "<RSAKeyValue><Modulus>bW9k</Modulus><Exponent>AQAB</Exponent></RSAKeyValue></PAASignature></infPAA>"
             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFe1\">"
             "<DigestValue>ZGln</DigestValue></Reference></SignedInfo><SignatureValue>c3Y=</SignatureValue>"
             "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>");
  TNFe nfe;
  Ler(nfe, xml);
  // Markers standing as text lose their first occurrence each.
  EXPECT_EQ(nfe.infNFeSupl.qrCode, "https://qr?p=1|fim]]>");
  EXPECT_EQ(nfe.infNFeSupl.urlChave, "https://consulta");
  EXPECT_EQ(nfe.infPAA.CNPJPAA, "11222333000181");
  EXPECT_EQ(nfe.infPAA.SignatureValue, "c2ln");
  EXPECT_EQ(nfe.infPAA.Modulus, "bW9k");
  EXPECT_EQ(nfe.infPAA.Exponent, "AQAB");
  EXPECT_EQ(nfe.signature.URI, "#NFe1");
  EXPECT_EQ(nfe.signature.DigestValue, "ZGln");
  EXPECT_EQ(nfe.signature.SignatureValue, "c3Y=");
  EXPECT_EQ(nfe.signature.X509Certificate, "Y2VydA==");
}

TEST(LeitorNFeQuadro, SecondReadAppendsToSomeListsAndEmptiesOthers) {
  const std::string det = "<det nItem=\"1\"><prod><cProd>1</cProd></prod></det>";
  const std::string xml = Documento(
      "<ide><cUF>35</cUF><NFref><refNFe>1</refNFe></NFref></ide><autXML><CPF>12345678909</CPF></autXML>" + det +
      "<transp><modFrete>9</modFrete><vol><qVol>1</qVol></vol></transp>"
      "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag></pag>");
  TNFe nfe;
  Ler(nfe, xml);
  Ler(nfe, xml);
  EXPECT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det[1]->Prod.nItem, 2);
  EXPECT_EQ(nfe.autXML.Count(), 2);
  EXPECT_EQ(nfe.autXML[0]->CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Ide.NFref.Count(), 2);
  EXPECT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol.Count(), 1);
}

// A failure keeps what was read before it.
TEST(LeitorNFeQuadro, FailureKeepsWhatWasRead) {
  TNFe nfe;
  TNFeXmlReader leitor(&nfe);
  leitor.Arquivo = Documento("<ide><cUF>35</cUF><natOp>VENDA</natOp><indPag>7</indPag><mod>55</mod></ide>");
  EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), "Valor string inválido para TqzdIndicadorPagamento: 7");
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA");
  EXPECT_EQ(nfe.Ide.modelo, 0);
}

// ---- Identification and parties ------------------------------------------------------

TEST(LeitorNFeIde, IdentificationOfALayout4Document) {
  TNFe nfe;
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipPrazo;
  Ler(nfe, Documento(kIde));
  const TIde& ide = nfe.Ide;
  EXPECT_EQ(ide.cUF, 35);
  EXPECT_EQ(ide.cNF, 1234);
  EXPECT_EQ(ide.indPag, TqzdIndicadorPagamento::ipNenhum);  // no indPag in ide from 4.00
  EXPECT_EQ(ide.modelo, 55);
  // The wall-clock time as written; the offset is dropped.
  EXPECT_EQ(ide.dEmi, rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0));
  EXPECT_EQ(ide.tpNF, TTipoNFe::tnSaida);
  EXPECT_EQ(ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ide.indFinal, TqzdConsumidorFinal::cfConsumidorFinal);
  EXPECT_EQ(ide.indPres, TqzdPresencaComprador::pcPresencial);
  EXPECT_EQ(ide.verProc, "1.0");

  TNFe zero;
  Ler(zero, Documento("<ide><cNF>00000000</cNF><dhEmi>2024-05-10T14:30:00+05:00</dhEmi></ide>"));
  EXPECT_EQ(zero.Ide.cNF, -2);
  EXPECT_EQ(zero.Ide.dEmi, rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0));
}

TEST(LeitorNFeIde, OlderLayoutsReadTheirOwnDateFields) {
  const std::string ide =
      "<ide><dEmi>2010-03-04</dEmi><dhEmi>2024-05-10T14:30:00-03:00</dhEmi><dSaiEnt>2010-03-05</dSaiEnt>"
      "<hSaiEnt>08:15:30</hSaiEnt><idDest>2</idDest><indFinal>1</indFinal></ide>";
  TNFe v2;
  Ler(v2, Documento(ide, "2.00"));
  EXPECT_EQ(v2.Ide.dEmi, rtl::EncodeDate(2010, 3, 4));
  EXPECT_EQ(v2.Ide.dSaiEnt, rtl::EncodeDate(2010, 3, 5));
  EXPECT_EQ(v2.Ide.hSaiEnt, rtl::EncodeTime(8, 15, 30, 0));
  EXPECT_EQ(v2.Ide.idDest, TqzdDestinoOperacao::doInterna);  // not read below 3.00
  EXPECT_EQ(v2.Ide.indFinal, TqzdConsumidorFinal::cfNao);

  TNFe v31;
  Ler(v31, Documento(ide, "3.10"));
  EXPECT_EQ(v31.Ide.dEmi, rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0));
  EXPECT_EQ(v31.Ide.idDest, TqzdDestinoOperacao::doInterestadual);
}

TEST(LeitorNFeIde, ReferencesGovernmentPurchaseAndAdvancePayments) {
  TNFe nfe;
  Ler(nfe, Documento("<ide><NFref><refNFe>4124</refNFe><refNF><cUF>41</cUF><AAMM>2401</AAMM>"
                     "<CNPJ>12345678000195</CNPJ><mod>01</mod><serie>2</serie><nNF>33</nNF></refNF></NFref>"
                     "<NFref><refNFP><cUF>35</cUF><AAMM>2402</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE>"
                     "<mod>04</mod><serie>0</serie><nNF>9</nNF></refNFP></NFref>"
                     "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref>"
                     "<gCompraGov><tpEnteGov>2</tpEnteGov><pRedutor>12.3456</pRedutor><tpOperGov>1</tpOperGov>"
                     "</gCompraGov><gPagAntecipado><refNFe> 111 </refNFe><refNFe>222</refNFe><refNFe>333</refNFe>"
                     "</gPagAntecipado></ide>"));
  const TIde& ide = nfe.Ide;
  ASSERT_EQ(ide.NFref.Count(), 3);
  EXPECT_EQ(ide.NFref[0]->refNFe, "4124");
  EXPECT_EQ(ide.NFref[0]->RefNF.modelo, 1);
  EXPECT_EQ(ide.NFref[0]->RefNF.nNF, 33);
  EXPECT_EQ(ide.NFref[1]->RefNFP.CNPJCPF, "12345678909");
  EXPECT_EQ(ide.NFref[1]->RefNFP.modelo, "4");
  EXPECT_EQ(ide.NFref[2]->RefECF.modelo, TqzdECFModRef::ECFModRef2D);
  EXPECT_EQ(ide.NFref[2]->RefECF.nCOO, "000123");
  EXPECT_EQ(ide.gCompraGov.tpEnteGov, TtpEnteGov::tcgEstados);
  EXPECT_DOUBLE_EQ(ide.gCompraGov.pRedutor, 12.3456);
  ASSERT_EQ(ide.gPagAntecipado.Count(), 3);
  EXPECT_EQ(ide.gPagAntecipado[0]->refNFe, " 111 ");  // taken as written
}

TEST(LeitorNFeIde, StrictCodesRaiseTheirMessage) {
  struct Caso {
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"<ide><indPag>7</indPag></ide>", "Valor string inválido para TqzdIndicadorPagamento: 7"},
      {"<ide><tpNFDebito>99</tpNFDebito></ide>", "Valor string inválido para TtpNFDebito: 99"},
      {"<ide><gCompraGov><tpEnteGov>9</tpEnteGov></gCompraGov></ide>", "Valor string inválido para TtpEnteGov: 9"},
      {"<agropecuario><guiaTransito><tpGuia>8</tpGuia></guiaTransito></agropecuario>",
       "Valor string inválido para TtpGuia: 8"},
      {"<det><prod><tpCredPresIBSZFM>9</tpCredPresIBSZFM></prod></det>",
       "Valor string inválido para TTpCredPresIBSZFM: 9"},
      {"<det><imposto><IBSCBS><CST>999</CST></IBSCBS></imposto></det>", "Valor string inválido para TCSTIBSCBS: 999"},
      {"<det><imposto><IBSCBS><CST>000</CST><gCredPresOper><cCredPres>99</cCredPres></gCredPresOper></IBSCBS>"
       "</imposto></det>",
       "Valor string inválido para TcCredPres: 99"},
      {"<pag><detPag><indPag>5</indPag></detPag></pag>", "Valor string inválido para TqzdIndicadorPagamento: 5"},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = Documento(c.conteudo);
    EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), c.mensagem) << c.conteudo;
    try {
      leitor.LerXml();
    } catch (const foundation::EOrvoException&) {
      continue;
    } catch (...) {
    }
    ADD_FAILURE() << "not the component's exception: " << c.conteudo;
  }
}

// A number, date or time field holding text that is not one is an error naming the group, the
// field and the text; it never reads as 0 or as no date.
TEST(LeitorNFeCampos, TextThatIsNoValueOfItsTypeRaisesNamingTheField) {
  struct Caso {
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"<ide><cUF>SP</cUF></ide>", "Campo <ide/cUF> com conteúdo inválido: \"SP\""},
      {"<ide><nNF>12a</nNF></ide>", "Campo <ide/nNF> com conteúdo inválido: \"12a\""},
      {"<ide><nNF>1.5</nNF></ide>", "Campo <ide/nNF> com conteúdo inválido: \"1.5\""},
      {"<ide><nNF>99999999999</nNF></ide>", "Campo <ide/nNF> com conteúdo inválido: \"99999999999\""},
      {"<ide><nNF>-</nNF></ide>", "Campo <ide/nNF> com conteúdo inválido: \"-\""},
      {"<ide><dhEmi>ontem</dhEmi></ide>", "Campo <ide/dhEmi> com conteúdo inválido: \"ontem\""},
      {"<ide><dhEmi>2024-13-45T10:00:00-03:00</dhEmi></ide>",
       "Campo <ide/dhEmi> com conteúdo inválido: \"2024-13-45T10:00:00-03:00\""},
      {"<det nItem=\"1\"><prod><vUnCom>dez</vUnCom></prod></det>", "Campo <prod/vUnCom> com conteúdo inválido: \"dez\""},
      {"<det nItem=\"1\"><prod><qCom>1,2,x</qCom></prod></det>", "Campo <prod/qCom> com conteúdo inválido: \"1,2,x\""},
      {"<det nItem=\"1\"><prod><vProd>nan</vProd></prod></det>", "Campo <prod/vProd> com conteúdo inválido: \"nan\""},
      {"<det nItem=\"1\"><prod><gCred><pCredPresumido>%</pCredPresumido></gCred></prod></det>",
       "Campo <gCred/pCredPresumido> com conteúdo inválido: \"%\""},
      {"<total><ICMSTot><vNF>R$ 10,00</vNF></ICMSTot></total>", "Campo <ICMSTot/vNF> com conteúdo inválido: \"R$ 10,00\""},
      // An XML decimal has one form: digits and one point; a comma or thousands marks are none.
      {"<total><ICMSTot><vNF>238.643,07</vNF></ICMSTot></total>", "Campo <ICMSTot/vNF> com conteúdo inválido: \"238.643,07\""},
      {"<det nItem=\"1\"><prod><qCom>2,5</qCom></prod></det>", "Campo <prod/qCom> com conteúdo inválido: \"2,5\""},
      {"<det nItem=\"1\"><prod><vProd>1.000.000</vProd></prod></det>", "Campo <prod/vProd> com conteúdo inválido: \"1.000.000\""},
      {"<det nItem=\"1\"><prod><vUnCom>1e3</vUnCom></prod></det>", "Campo <prod/vUnCom> com conteúdo inválido: \"1e3\""},
      {"<agropecuario><guiaTransito><tpGuia>1</tpGuia><nGuia>x1</nGuia></guiaTransito></agropecuario>",
       "Campo <guiaTransito/nGuia> com conteúdo inválido: \"x1\""},
      {"<cobr><dup><nDup>001</nDup><dVenc>32/01/2024</dVenc></dup></cobr>",
       "Campo <dup/dVenc> com conteúdo inválido: \"32/01/2024\""},
      // A code its table lacks.
      {"<ide><tpNF>7</tpNF></ide>", "Campo <ide/tpNF> com conteúdo inválido: \"7\""},
      {"<ide><tpAmb>produção</tpAmb></ide>", "Campo <ide/tpAmb> com conteúdo inválido: \"produção\""},
      {"<emit><CRT>9</CRT></emit>", "Campo <emit/CRT> com conteúdo inválido: \"9\""},
      {"<det nItem=\"1\"><prod><indTot>2</indTot></prod></det>", "Campo <prod/indTot> com conteúdo inválido: \"2\""},
      {"<transp><modFrete>5</modFrete></transp>", "Campo <transp/modFrete> com conteúdo inválido: \"5\""},
      {"<det nItem=\"1\"><prod><DI><tpViaTransp>99</tpViaTransp></DI></prod></det>",
       "Campo <DI/tpViaTransp> com conteúdo inválido: \"99\""},
      {"<det nItem=\"1\"><prod><DI><tpViaTransp>1</tpViaTransp><tpIntermedio>x</tpIntermedio></DI></prod></det>",
       "Campo <DI/tpIntermedio> com conteúdo inválido: \"x\""},
      {"<total><ISSQNtot><cRegTrib>9</cRegTrib></ISSQNtot></total>", "Campo <ISSQNtot/cRegTrib> com conteúdo inválido: \"9\""},
      // The day attribute of a daily supply, the month of competence and a postal code.
      {"<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>", "Campo <forDia/dia> com conteúdo inválido: \"x\""},
      {"<cana><forDia dia=\"3.5\"><qtde>1</qtde></forDia></cana>", "Campo <forDia/dia> com conteúdo inválido: \"3.5\""},
      {"<det><imposto><IBSCBS><gAjusteCompet><competApur>2026-13</competApur></gAjusteCompet></IBSCBS></imposto></det>",
       "Campo <gAjusteCompet/competApur> com conteúdo inválido: \"2026-13\""},
      {"<det><imposto><IBSCBS><gCredPresIBSZFM><competApur>2026-03-01</competApur></gCredPresIBSZFM></IBSCBS>"
       "</imposto></det>",
       "Campo <gCredPresIBSZFM/competApur> com conteúdo inválido: \"2026-03-01\""},
      {"<det><imposto><IBSCBS><gAjusteCompet><competApur>março</competApur></gAjusteCompet></IBSCBS></imposto></det>",
       "Campo <gAjusteCompet/competApur> com conteúdo inválido: \"março\""},
      {"<emit><enderEmit><CEP>01001-00O</CEP></enderEmit></emit>", "Campo <enderEmit/CEP> com conteúdo inválido: \"01001-00O\""},
      {"<emit><enderEmit><CEP>010-01000</CEP></enderEmit></emit>", "Campo <enderEmit/CEP> com conteúdo inválido: \"010-01000\""},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = Documento(c.conteudo);
    EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), c.mensagem) << c.conteudo;
  }
  // The protocol of a processed file and a time of the older layout read the same way.
  TNFe nfe;
  TNFeXmlReader leitor(&nfe);
  std::string processado = Processado(Documento(kIde));
  processado.replace(processado.find("<cStat>100"), 10, "<cStat>1O0");
  leitor.Arquivo = processado;
  EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), "Campo <infProt/cStat> com conteúdo inválido: \"1O0\"");
  leitor.Arquivo = Documento("<ide><dSaiEnt>2010-05-10</dSaiEnt><hSaiEnt>1x:00:00</hSaiEnt></ide>", "2.00");
  EXPECT_EQ(ExceptionMessage([&] { leitor.LerXml(); }), "Campo <ide/hSaiEnt> com conteúdo inválido: \"1x:00:00\"");
}

// What reads today keeps reading the same: empty and missing fields are the empty value (a code
// its converter's value for no text), blanks around a value and a sign are allowed, and a
// decimal may leave out its integer digits.
TEST(LeitorNFeCampos, EmptyFieldsAndValidTextsReadAsBefore) {
  TNFe nfe;
  TNFe vazia;
  Ler(vazia, Documento("<ide/>"));
  Ler(nfe, Documento("<ide><cUF> 35 </cUF><nNF></nNF><dhEmi> </dhEmi><tpNF></tpNF><tpAmb> 2 </tpAmb></ide>"
                     "<det nItem=\"1\"><prod><qCom>0.0000</qCom><vUnCom> 12.50 </vUnCom><vProd>.5</vProd>"
                     "<vDesc/></prod></det><total><ICMSTot><vNF>-0.01</vNF></ICMSTot></total>"));
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.nNF, 0);
  EXPECT_EQ(nfe.Ide.dEmi, 0);
  EXPECT_EQ(nfe.Ide.tpNF, vazia.Ide.tpNF);
  EXPECT_EQ(nfe.Ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(nfe.Det[0]->Prod.qCom, 0);
  EXPECT_DOUBLE_EQ(nfe.Det[0]->Prod.vUnCom, 12.5);
  EXPECT_DOUBLE_EQ(nfe.Det[0]->Prod.vProd.ToDouble(), 0.5);
  EXPECT_EQ(nfe.Det[0]->Prod.vDesc, 0);
  EXPECT_DOUBLE_EQ(nfe.Total.ICMSTot.vNF.ToDouble(), -0.01);

  // A postal code written with its dash reads as its digits, as the CT-e and MDF-e readers take
  // it; an empty day and an empty month of competence are no day and no date.
  TNFe outra;
  Ler(outra, Documento("<emit><enderEmit><CEP>01001-000</CEP></enderEmit></emit>"
                       "<retirada><CNPJ>12345678000195</CNPJ><CEP> 20040-020 </CEP></retirada>"
                       "<det><imposto><IBSCBS><gAjusteCompet><competApur></competApur></gAjusteCompet></IBSCBS>"
                       "</imposto></det><cana><forDia dia=\"\"><qtde>1</qtde></forDia></cana>"));
  EXPECT_EQ(outra.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(outra.Retirada.CEP, 20040020);
  ASSERT_EQ(outra.Det.Count(), 1);
  EXPECT_EQ(outra.Det[0]->Imposto.IBSCBS.gAjusteCompet.competApur, 0);
  ASSERT_EQ(outra.cana.fordia.Count(), 1);
  EXPECT_EQ(outra.cana.fordia[0]->dia, 0);
}

TEST(LeitorNFeIde, NamesKeepAccentsAndDecodeAmpersandsEscapedTwice) {
  TNFe nfe;
  Ler(nfe, Documento("<emit><CNPJ>12345678000195</CNPJ><xNome>Caf&amp;amp; Ação Łódź 漢字</xNome>"
                     "<xFant>Pão &amp; Cia</xFant><IE>ISENTO</IE><CRT>1</CRT></emit>"
                     "<dest><CPF>12345678909</CPF><xNome>José &amp;lt;Ñ&amp;gt;</xNome></dest>"
                     "<transp><transporta><xNome>Frete &amp;amp; Cia — Ltda</xNome></transporta></transp>"));
  EXPECT_EQ(nfe.Emit.xNome, "Caf& Ação Łódź 漢字");
  EXPECT_EQ(nfe.Emit.xFant, "Pão & Cia");
  EXPECT_EQ(nfe.Emit.IE, "ISENTO");
  EXPECT_EQ(nfe.Emit.CRT, TqzdCRT::crtSimplesNacional);
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Dest.xNome, "José <Ñ>");
  EXPECT_EQ(nfe.Transp.Transporta.xNome, "Frete & Cia — Ltda");
}

// A file in Latin-1 loaded from disk becomes UTF-8 text while its declaration still names
// Latin-1; its accents must not be decoded twice.
TEST(LeitorNFeIde, LatinFileLoadedFromDiskKeepsItsAccents) {
  const std::string latin = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
                            "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><emit><xNome>A\xE7\xE3o</xNome></emit>"
                            "</infNFe></NFe>";
  testing::TempDir pasta;
  testing::WriteFileBytes(pasta / "latin.xml", latin);
  for (bool doDisco : {false, true}) {
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    if (doDisco)
      leitor.CarregarArquivo((pasta / "latin.xml").string());
    else
      leitor.Arquivo = latin;  // the file's own bytes
    leitor.LerXml();
    EXPECT_EQ(nfe.Emit.xNome, "Ação") << doDisco;
  }
}

TEST(LeitorNFeIde, RecipientAndPlaces) {
  TNFe semDest;
  semDest.Dest.xNome = "anterior";
  Ler(semDest, Documento(kIde));
  EXPECT_EQ(semDest.Dest.indIEDest, TindIEDest::inNaoContribuinte);
  EXPECT_EQ(semDest.Dest.xNome, "anterior");

  TNFe nfe;
  nfe.Entrega.cPais = 1058;
  Ler(nfe, Documento("<emit><enderEmit><xLgr>Rua A</xLgr><CEP>01001000</CEP><cPais>1600</cPais>"
                     "<xPais>CHINA</xPais></enderEmit></emit>"
                     "<dest><idEstrangeiro>X1</idEstrangeiro><indIEDest>2</indIEDest><IM>55</IM>"
                     "<email>a@b.c</email><enderDest><xMun>São Paulo</xMun></enderDest></dest>"
                     "<entrega><CNPJ>12345678000195</CNPJ><xNome>Depósito</xNome><cMun>3550308</cMun></entrega>"));
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1600);
  EXPECT_EQ(nfe.Dest.idEstrangeiro, "X1");
  EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inIsento);
  EXPECT_EQ(nfe.Dest.Email, "a@b.c");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Entrega.cPais, 0);
  EXPECT_EQ(nfe.Entrega.xPais, "");
  EXPECT_EQ(nfe.Entrega.xNome, "Depósito");
}

TEST(LeitorNFeIde, AgriculturalGroupByLocalName) {
  TNFe nfe;
  Ler(nfe, Documento("<agropecuario><defensivo><nReceituario>R1</nReceituario><CPFRespTec>12345678909</CPFRespTec>"
                     "</defensivo><defensivo><nReceituario>R2</nReceituario></defensivo>"
                     "<guiaTransito><UFGuia>MT</UFGuia><tpGuia>1</tpGuia><serieGuia>A</serieGuia>"
                     "<nGuia>000123</nGuia></guiaTransito></agropecuario>"));
  ASSERT_EQ(nfe.agropecuario.defensivo.Count(), 2);
  EXPECT_EQ(nfe.agropecuario.defensivo[1]->nReceituario, "R2");
  EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, TtpGuia::tpgGTA);
  EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, "123");
}

// ---- Items ---------------------------------------------------------------------------

TEST(LeitorNFeItens, ItemsAreNumberedByPosition) {
  TNFe nfe;
  Ler(nfe, Documento("<det nItem=\"5\"><prod><cProd>A</cProd></prod></det>"
                     "<det nItem=\"9\"><prod><cProd>B</cProd></prod></det>"
                     "<det nItem=\"2\"><prod><cProd>C</cProd></prod></det>"));
  ASSERT_EQ(nfe.Det.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(nfe.Det[i]->Prod.nItem, i + 1);
  EXPECT_EQ(nfe.Det[2]->Prod.cProd, "C");
}

TEST(LeitorNFeItens, ProductAndItsDetails) {
  const std::string prod =
      "<prod><cProd>001</cProd><cEAN>SEM GTIN</cEAN><xProd>Produto</xProd><NCM>22021000</NCM>"
      "<indEscala>N</indEscala><gCred><cCredPresumido>SP000001</cCredPresumido><pCredPresumido>1.5</pCredPresumido>"
      "<vCredPresumido>2.25</vCredPresumido></gCred><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.5000</qCom>"
      "<vUnCom>1.2345678901</vUnCom><vProd>3.09</vProd><qTrib>2.5</qTrib><indTot>1</indTot><NVE>AA0001</NVE>"
      "<NVE>BB0002</NVE><DI><nDI>1</nDI><dDI>2024-01-02</dDI><tpViaTransp>01</tpViaTransp>"
      "<tpIntermedio>2</tpIntermedio><CPF>12345678909</CPF><adi><nAdicao>1</nAdicao></adi></DI>"
      "<DI><nDI>2</nDI><adi><nAdicao>1</nAdicao></adi><adi><nAdicao>2</nAdicao></adi><adi><nSeqAdic>3</nSeqAdic>"
      "<vDescDI>1.23456</vDescDI></adi></DI>"
      "<detExport><nDraw>D1</nDraw><exportInd><nRE>123</nRE><chNFe>K</chNFe><qExport>4</qExport></exportInd>"
      "</detExport><rastro><nLote>L1</nLote><qLote>5</qLote><dFab>2024-01-01</dFab><dVal>2025-01-01</dVal></rastro>"
      "<med><cProdANVISA>123</cProdANVISA><nLote>X</nLote><vPMC>9.99</vPMC></med>"
      "<arma><tpArma>1</tpArma><nSerie>S</nSerie></arma>"
      "<comb><cProdANP>210203001</cProdANP><pMixGN>12.5</pMixGN><UFCons>SP</UFCons><UFcons>RJ</UFcons>"
      "<CIDE><vCIDE>1</vCIDE></CIDE><encerrante><nBico>2</nBico><vEncIni>100.5</vEncIni></encerrante>"
      "<origComb><indImport>1</indImport><cUFOrig>35</cUFOrig><pOrig>100</pOrig></origComb>"
      "<ICMSCons><vICMSSTCons>3</vICMSSTCons><UFCons>MG</UFCons></ICMSCons></comb></prod>";
  TNFe nfe;
  Ler(nfe, Documento("<det nItem=\"1\">" + prod +
                     "<impostoDevol><pDevol>50</pDevol></impostoDevol><infAdProd>info</infAdProd>"
                     "<obsItem><obsCont><xTexto>T</xTexto></obsCont><obsFisco xCampo=\"F\"><xTexto>U</xTexto>"
                     "</obsFisco></obsItem><vItem>3.09</vItem><DFeReferenciado><chaveAcesso>K</chaveAcesso>"
                     "<nItem>4</nItem></DFeReferenciado></det>"));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TDetCollectionItem& item = *nfe.Det[0];
  const TProd& p = item.Prod;
  EXPECT_EQ(p.cEAN, "SEM GTIN");
  EXPECT_EQ(p.indEscala, TqzdIndEscala::ieNaoRelevante);
  ASSERT_EQ(p.CredPresumido.Count(), 1);
  EXPECT_DOUBLE_EQ(p.CredPresumido[0]->vCredPresumido, 2.25);
  EXPECT_EQ(p.qCom, Currency(2.5));
  EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901);  // unit values keep their decimals
  EXPECT_EQ(p.IndTot, TqzdIndicadorTotal::itSomaTotalNFe);
  ASSERT_EQ(p.NVE.Count(), 2);
  EXPECT_EQ(p.NVE[1]->NVE, "BB0002");
  ASSERT_EQ(p.DI.Count(), 2);
  EXPECT_EQ(p.DI[0]->tpViaTransp, TqzdTipoViaTransp::tvMaritima);
  EXPECT_EQ(p.DI[0]->tpIntermedio, TqzdTipoIntermedio::tiContaOrdem);
  EXPECT_EQ(p.DI[0]->CNPJ, "12345678909");
  ASSERT_EQ(p.DI[1]->adi.Count(), 3);
  EXPECT_EQ(p.DI[1]->adi[2]->nSeqAdi, 3);
  EXPECT_EQ(p.DI[1]->adi[2]->vDescDI, Currency(1.2346));
  EXPECT_EQ(p.detExport[0]->nRE, "123");
  EXPECT_EQ(p.rastro[0]->dVal, rtl::EncodeDate(2025, 1, 1));
  EXPECT_EQ(p.med[0]->cProdANVISA, "123");
  EXPECT_EQ(p.med[0]->nLote, "X");  // every medicine field is read at every version
  EXPECT_EQ(p.arma[0]->tpArma, TqzdTipoArma::taUsoRestrito);
  EXPECT_EQ(p.comb.pMixGN, Currency(12.5));
  EXPECT_EQ(p.comb.UFcons, "SP");
  EXPECT_EQ(p.comb.ICMSCons.UFcons, "MG");
  EXPECT_EQ(p.comb.encerrante.vEncIni, Currency(100.5));
  EXPECT_EQ(p.comb.origComb[0]->indImport, TindImport::iiImportado);
  EXPECT_EQ(item.pDevol, Currency(50));
  EXPECT_EQ(item.infAdProd, "info");
  EXPECT_EQ(item.obsCont.xTexto, "T");
  EXPECT_EQ(item.obsFisco.xCampo, "F");
  EXPECT_EQ(item.vItem, Currency(3.09));
  EXPECT_EQ(item.DFeReferenciado.nItem, 4);

  // Before 4.00 the scale indicator and the presumed credits are not read.
  TNFe v31;
  Ler(v31, Documento("<det>" + prod + "</det>", "3.10"));
  EXPECT_EQ(v31.Det[0]->Prod.indEscala, TqzdIndEscala::ieNenhum);
  EXPECT_EQ(v31.Det[0]->Prod.CredPresumido.Count(), 0);
}

// ---- Item taxes ----------------------------------------------------------------------

TEST(LeitorNFeImpostos, IcmsGroupGivesWhereTheValuesStandAndTheCodeGivesTheSituation) {
  struct Caso {
    std::string grupo;
    TCSTIcms cst;
    TCSOSNIcms csosn;
  } casos[] = {
      {"<ICMS40><orig>0</orig><CST>41</CST></ICMS40>", TCSTIcms::cst41, TCSOSNIcms::csosnVazio},
      {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", TCSTIcms::cstRep41, TCSOSNIcms::csosnVazio},
      {"<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", TCSTIcms::cstRep60, TCSOSNIcms::csosnVazio},
      {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", TCSTIcms::cst60, TCSOSNIcms::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", TCSTIcms::cstPart10, TCSOSNIcms::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", TCSTIcms::cstPart90, TCSOSNIcms::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>20</CST></ICMSPart>", TCSTIcms::cst20, TCSOSNIcms::csosnVazio},
      {"<ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102>", TCSTIcms::cstVazio, TCSOSNIcms::csosn400},
      {"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900>", TCSTIcms::cstVazio, TCSOSNIcms::csosn900},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    Ler(nfe, Documento("<det><imposto><ICMS>" + c.grupo + "</ICMS></imposto></det>"));
    EXPECT_EQ(nfe.Det[0]->Imposto.ICMS.CST, c.cst) << c.grupo;
    EXPECT_EQ(nfe.Det[0]->Imposto.ICMS.CSOSN, c.csosn) << c.grupo;
  }
}

TEST(LeitorNFeImpostos, IcmsFieldsAbsentCodesAndReductionReason) {
  TNFe nfe;
  Ler(nfe, Documento("<det><imposto><ICMS><ICMS51><orig>2</orig><CST>51</CST><modBC>3</modBC>"
                     "<pDif>33.3333</pDif><vBC>100.00</vBC><indDeduzDeson>0</indDeduzDeson></ICMS51></ICMS>"
                     "</imposto></det><det><imposto><ICMS><ICMS15><CST>15</CST><pRedAdRem>10</pRedAdRem>"
                     "<motRedAdRem>9</motRedAdRem></ICMS15></ICMS></imposto></det>"
                     "<det><imposto><ICMS><ICMS15><CST>15</CST><pRedAdRem>0</pRedAdRem>"
                     "<motRedAdRem>9</motRedAdRem></ICMS15></ICMS></imposto></det>"));
  const TICMS& a = nfe.Det[0]->Imposto.ICMS;
  EXPECT_EQ(a.orig, TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil);
  EXPECT_EQ(a.CST, TCSTIcms::cst51);
  EXPECT_EQ(a.modBC, TqzdDeterminacaoBaseIcms::dbiValorOperacao);
  EXPECT_EQ(a.pDif, Currency(33.3333));
  EXPECT_EQ(a.vBC, Currency(100));
  EXPECT_EQ(a.indDeduzDeson, TIndicadorEx::tieNao);
  // Codes the group does not carry read as "no code".
  EXPECT_EQ(static_cast<int>(a.modBCST), kAusente);
  EXPECT_EQ(static_cast<int>(a.motDesICMS), kAusente);
  const TICMS& b = nfe.Det[1]->Imposto.ICMS;
  EXPECT_EQ(b.modBC, TqzdDeterminacaoBaseIcms::dbiNenhum);
  EXPECT_EQ(b.indDeduzDeson, TIndicadorEx::tieNenhum);
  EXPECT_EQ(b.motRedAdRem, TmotRedAdRem::motOutros);
  // Without a reduction the reason is not read.
  EXPECT_EQ(nfe.Det[2]->Imposto.ICMS.motRedAdRem, TmotRedAdRem::motTranspColetivo);
}

TEST(LeitorNFeImpostos, IpiPisCofinsIssqnAndSelectiveTax) {
  TNFe nfe;
  Ler(nfe, Documento("<ide><tpNF>1</tpNF></ide>"
                     "<det><imposto><vTotTrib>1.5</vTotTrib><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
                     "<vBC>10</vBC><pIPI>5</pIPI><vIPI>0.5</vIPI></IPITrib></IPI>"
                     "<PIS><PISAliq><CST>01</CST><vBC>10</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq>"
                     "<PISNT><CST>07</CST></PISNT></PIS>"
                     "<COFINS><COFINSOutr><CST>99</CST><qBCProd>2</qBCProd><vAliqProd>0.5</vAliqProd>"
                     "<vCOFINS>1</vCOFINS></COFINSOutr></COFINS>"
                     "<ISSQN><vBC>10</vBC><vAliq>5</vAliq><vISSQN>0.5</vISSQN><cMunFG>3550308</cMunFG>"
                     "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo>"
                     "</ISSQN><IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>10</vBCIS>"
                     "<pIS>1.123456</pIS><vIS>0.11</vIS></IS></imposto></det>"
                     "<det><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det>"));
  const TImposto& i = nfe.Det[0]->Imposto;
  EXPECT_EQ(i.vTotTrib, Currency(1.5));
  EXPECT_EQ(i.IPI.CST, TqzdCstIpi::ipi50);
  EXPECT_EQ(i.IPI.vIPI, Currency(0.5));
  EXPECT_EQ(i.PIS.CST, TCSTPis::pis07);  // the later sub-group's situation...
  EXPECT_EQ(i.PIS.vPIS, Currency(0.17));  // ...the values of the earlier one
  EXPECT_EQ(i.COFINS.CST, TCSTCofins::cof99);
  EXPECT_EQ(i.COFINS.qBCProd, Currency(2));
  EXPECT_EQ(i.ISSQN.cMunFG, 3550308);
  EXPECT_EQ(i.ISSQN.cListServ, "14.01");
  EXPECT_EQ(i.ISSQN.indISS, TqzdindISS::iiExigivel);
  EXPECT_EQ(i.ISSQN.indIncentivo, TindIncentivo::iiNao);
  EXPECT_EQ(i.ISel.CSTIS, "000");
  EXPECT_DOUBLE_EQ(i.ISel.pIS, 1.123456);
  // Without a sub-group the situation follows the direction: an exit is 03.
  EXPECT_EQ(nfe.Det[1]->Imposto.IPI.CST, TqzdCstIpi::ipi03);

  TNFe entrada;
  Ler(entrada, Documento("<ide><tpNF>0</tpNF></ide><det><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det>"));
  EXPECT_EQ(entrada.Det[0]->Imposto.IPI.CST, TqzdCstIpi::ipi53);
}

TEST(LeitorNFeImpostos, IbsCbsGroupsReachTheNestedModel) {
  TNFe nfe;
  Ler(nfe, Documento(
               "<det><imposto><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><indDoacao>1</indDoacao>"
               "<gIBSCBS><vBC>100.00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><gDif><pDif>10</pDif><vDif>0.01</vDif></gDif>"
               "<gRed><pRedAliq>20</pRedAliq><pAliqEfet>0.08</pAliqEfet></gRed><vIBSUF>0.09</vIBSUF></gIBSUF>"
               "<gIBSMun><pIBSMun>0.05</pIBSMun><vIBSMun>0.05</vIBSMun></gIBSMun><vIBS>0.14</vIBS>"
               "<gCBS><pCBS>0.9</pCBS><gDevTrib><vDevTrib>0.2</vDevTrib></gDevTrib><vCBS>0.9</vCBS></gCBS>"
               "<gTribRegular><CSTReg>200</CSTReg><cClassTribReg>200001</cClassTribReg>"
               "<pAliqEfetRegCBS>0.45</pAliqEfetRegCBS></gTribRegular></gIBSCBS>"
               "<gIBSCBSMono><gMonoRet><qBCMonoRet>3</qBCMonoRet><vCBSMonoRet>1.5</vCBSMonoRet></gMonoRet>"
               "</gIBSCBSMono><gAjusteCompet><competApur>2026-03</competApur><vIBS>1</vIBS><vCBS>2</vCBS>"
               "</gAjusteCompet><gCredPresOper><vBCCredPres>50</vBCCredPres><cCredPres>01</cCredPres>"
               "<gCBSCredPres><pCredPres>1</pCredPres><vCredPres>0.5</vCredPres></gCBSCredPres></gCredPresOper>"
               "<gCredPresIBSZFM><competApur>2026-04</competApur><tpCredPresIBSZFM>1</tpCredPresIBSZFM>"
               "<vCredPresIBSZFM>7</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS></imposto></det>"
               "<det><imposto><IBSCBS><CST></CST></IBSCBS></imposto></det>"));
  const TIBSCBS& g = nfe.Det[0]->Imposto.IBSCBS;
  EXPECT_EQ(g.CST, TCSTIBSCBS::cst000);
  EXPECT_EQ(g.cClassTrib, "000001");
  EXPECT_EQ(g.indDoacao, TIndicadorEx::tieSim);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.vBC, 100.0);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSUF.pIBSUF, 0.1);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSUF.gDif.vDif, 0.01);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSUF.gRed.pAliqEfet, 0.08);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSMun.vIBSMun, 0.05);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.vIBS, 0.14);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gCBS.gDevTrib.vDevTrib, 0.2);
  EXPECT_EQ(g.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cst200);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gTribRegular.pAliqEfetRegCBS, 0.45);
  EXPECT_DOUBLE_EQ(g.gIBSCBSMono.gMonoRet.vCBSMonoRet, 1.5);
  EXPECT_DOUBLE_EQ(g.gIBSCBSMono.vTotIBSMonoItem, 0);
  EXPECT_EQ(g.gAjusteCompet.competApur, rtl::EncodeDate(2026, 3, 1));
  EXPECT_EQ(g.gCredPresOper.cCredPres, TcCredPres::cp01);
  EXPECT_DOUBLE_EQ(g.gCredPresOper.gCBSCredPres.vCredPres, 0.5);
  EXPECT_DOUBLE_EQ(g.gCredPresOper.gIBSCredPres.vCredPres, 0);
  EXPECT_EQ(g.gCredPresIBSZFM.competApur, rtl::EncodeDate(2026, 4, 1));
  EXPECT_EQ(g.gCredPresIBSZFM.tpCredPresIBSZFM, TTpCredPresIBSZFM::tcpBensConsumoFinal);
  EXPECT_EQ(nfe.Det[1]->Imposto.IBSCBS.CST, TCSTIBSCBS::cstNenhum);
}

// ---- Totals, transport, payment and closing groups ------------------------------------

TEST(LeitorNFeTotais, TotalsAsWritten) {
  const std::string total =
      "<total><ICMSTot><vBC>10.00</vBC><vProd>99.99</vProd><vNF>123.45</vNF><vTotTrib>1.23</vTotTrib></ICMSTot>"
      "<ISSQNtot><vServ>50</vServ><dCompet>2024-05-01</dCompet><vISSRet>1</vISSRet></ISSQNtot>"
      "<retTrib><vRetPIS>1</vRetPIS><vRetPrev>2</vRetPrev></retTrib><ISTot><vIS>3.5</vIS></ISTot>"
      "<IBSCBSTot><vBCIBSCBS>100</vBCIBSCBS><gIBS><gIBSMun><vIBSMun>0.05</vIBSMun></gIBSMun><vIBS>0.15</vIBS>"
      "</gIBS><gCBS><vCBS>0.9</vCBS></gCBS><gMono><vIBSMono>1</vIBSMono></gMono>"
      "<gEstornoCred><vCBSEstCred>4</vCBSEstCred></gEstornoCred></IBSCBSTot></total>";
  TNFe nfe;
  nfe.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF = 8;
  nfe.Total.vNFTot = 5;
  Ler(nfe, Documento(total, "3.10"));
  const TTotal& t = nfe.Total;
  EXPECT_EQ(t.ICMSTot.vNF, Currency(123.45));
  EXPECT_EQ(t.ICMSTot.vProd, Currency(99.99));
  EXPECT_EQ(t.ISSQNtot.vServ, Currency(50));
  EXPECT_EQ(t.ISSQNtot.dCompet, rtl::EncodeDate(2024, 5, 1));
  EXPECT_EQ(t.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(t.retTrib.vRetPrev, Currency(2));
  EXPECT_DOUBLE_EQ(t.ISTot.vIS, 3.5);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot.gIBS.gIBSMunTot.vIBSMun, 0.05);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 8);  // absent sub-group keeps its values
  EXPECT_DOUBLE_EQ(t.IBSCBSTot.gIBS.vIBS, 0.15);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot.gCBS.vCBS, 0.9);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot.gEstornoCred.vCBSEstCred, 4);
  EXPECT_DOUBLE_EQ(t.vNFTot, 0);

  TNFe v2;
  Ler(v2, Documento(total, "2.00"));
  EXPECT_EQ(v2.Total.ISSQNtot.dCompet, 0);
  EXPECT_EQ(v2.Total.ISSQNtot.vISSRet, Currency(0));
}

TEST(LeitorNFeTransporte, TransportVolumesAndSeals) {
  TNFe nfe;
  nfe.Transp.Transporta.xNome = "anterior";
  nfe.Transp.Reboque.New();
  Ler(nfe, Documento("<transp><modFrete>1</modFrete><retTransp><vServ>10</vServ><CFOP>5353</CFOP>"
                     "<cMunFG>3550308</cMunFG></retTransp><veicTransp><placa>ABC1234</placa></veicTransp>"
                     "<vol><qVol>2</qVol><esp>CX</esp><pesoL>1.5</pesoL><lacres><nLacre>L1</nLacre></lacres>"
                     "<lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>1</qVol></vol></transp>"));
  const TTransp& t = nfe.Transp;
  EXPECT_EQ(t.modFrete, TqzdModalidadeFrete::mfContaDestinatario);
  EXPECT_EQ(t.Transporta.xNome, "anterior");
  EXPECT_EQ(t.retTransp.cMunFG, 3550308);
  EXPECT_EQ(t.veicTransp.placa, "ABC1234");
  EXPECT_EQ(t.Reboque.Count(), 0);
  ASSERT_EQ(t.Vol.Count(), 2);
  EXPECT_EQ(t.Vol[0]->pesoL, Currency(1.5));
  ASSERT_EQ(t.Vol[0]->Lacres.Count(), 2);
  EXPECT_EQ(t.Vol[0]->Lacres[1]->nLacre, "L2");
}

TEST(LeitorNFeTransporte, PaymentsByLayoutVersion) {
  TNFe v4;
  Ler(v4, Documento("<cobr><fat><nFat>1</nFat><vLiq>9</vLiq></fat></cobr>"
                    "<pag><detPag><indPag>0</indPag><tPag>03</tPag><vPag>10.00</vPag><card><tpIntegra>1</tpIntegra>"
                    "<CNPJ>12345678000195</CNPJ><tBand>02</tBand><cAut>A1</cAut></card></detPag>"
                    "<detPag><tPag>01</tPag><vPag>5.00</vPag></detPag><vTroco>1.50</vTroco></pag>"));
  EXPECT_EQ(v4.Cobr.Fat.vLiq, Currency(9));
  EXPECT_EQ(v4.Cobr.Dup.Count(), 0);
  ASSERT_EQ(v4.pag.Count(), 2);
  EXPECT_EQ(v4.pag.vTroco, Currency(1.5));
  EXPECT_EQ(v4.pag[0]->indPag, TqzdIndicadorPagamento::ipVista);
  EXPECT_EQ(v4.pag[0]->tPag, TqzdFormaPagamento::fpCartaoCredito);
  EXPECT_EQ(v4.pag[0]->tBand, TqzdBandeiraCartao::bcMasterCard);
  EXPECT_EQ(v4.pag[0]->CNPJ, "12345678000195");
  EXPECT_EQ(v4.pag[1]->indPag, TqzdIndicadorPagamento::ipNenhum);
  EXPECT_EQ(static_cast<int>(v4.pag[1]->tBand), kAusente);

  TNFe v31;
  Ler(v31, Documento("<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>04</tPag><vPag>2.00</vPag></pag>",
                     "3.10"));
  ASSERT_EQ(v31.pag.Count(), 2);
  EXPECT_EQ(v31.pag[1]->tPag, TqzdFormaPagamento::fpCartaoDebito);
  EXPECT_EQ(v31.pag[1]->indPag, TqzdIndicadorPagamento::ipNenhum);

  TNFe v2;
  v2.pag.New();
  Ler(v2, Documento("<pag><tPag>01</tPag></pag>", "2.00"));
  EXPECT_EQ(v2.pag.Count(), 1);
  EXPECT_EQ(v2.pag[0]->tPag, TqzdFormaPagamento::fpDinheiro);
}

TEST(LeitorNFeTransporte, ClosingGroups) {
  TNFe nfe;
  Ler(nfe, Documento("<infIntermed><CNPJ>1</CNPJ><idCadIntTran>loja</idCadIntTran></infIntermed>"
                     "<infAdic><infCpl>texto</infCpl><obsCont xCampo=\"A\"><xTexto>1</xTexto></obsCont>"
                     "<obsCont><xTexto>2</xTexto></obsCont><obsFisco xCampo=\"F\"><xTexto>3</xTexto></obsFisco>"
                     "<procRef><nProc>P</nProc><indProc>1</indProc><tpAto>08</tpAto></procRef></infAdic>"
                     "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>Santos</xLocExporta></exporta>"
                     "<compra><xPed>77</xPed></compra>"
                     "<cana><safra>2024/2025</safra><forDia dia=\"3\"><qtde>1.23456789</qtde></forDia>"
                     "<qTotMes>1.5</qTotMes><deduc><xDed>D</xDed><vDed>2</vDed></deduc></cana>"
                     "<infRespTec><CNPJ>12345678000195</CNPJ><xContato>Ana</xContato><idCSRT>1</idCSRT>"
                     "<hashCSRT>aGFzaA==</hashCSRT></infRespTec>"));
  EXPECT_EQ(nfe.infIntermed.idCadIntTran, "loja");
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 2);
  EXPECT_EQ(nfe.InfAdic.obsCont[0]->xCampo, "A");
  EXPECT_EQ(nfe.InfAdic.obsCont[1]->xCampo, "");
  EXPECT_EQ(nfe.InfAdic.obsFisco[0]->xTexto, "3");
  EXPECT_EQ(nfe.InfAdic.procRef[0]->indProc, TqzdIndicadorProcesso::ipJusticaFederal);
  EXPECT_EQ(nfe.exporta.xLocExporta, "Santos");
  EXPECT_EQ(nfe.compra.xPed, "77");
  ASSERT_EQ(nfe.cana.fordia.Count(), 1);
  EXPECT_EQ(nfe.cana.fordia[0]->dia, 3);
  EXPECT_EQ(nfe.cana.fordia[0]->qtde, Currency(1.2346));
  EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 1.5);
  EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
  EXPECT_EQ(nfe.infRespTec.hashCSRT, "aGFzaA==");

}

// ---- Round trip through the writer ---------------------------------------------------

std::string Escrever(TNFe& nfe) {
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  return writer.Document().Xml();
}

// The test NF-e with a departure date, names that need escaping and converting, the GTIN
// marks and values with more places than the writer keeps.
void PreencherNFe(TNFe& nfe) {
  PreencherNFeDeTeste(nfe);
  nfe.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 6, 11, 0, 0, 0);
  nfe.Emit.xNome = "EMPRESA & FILHOS AÇÕES Łódź";
  nfe.Emit.xFant = "LOJA";
  nfe.Dest.Email = "cliente@example.com";
  TDetCollectionItem& det = *nfe.Det[0];
  TProd& prod = det.Prod;
  prod.cEAN = "SEM GTIN";
  prod.cEANTrib = "SEM GTIN";
  prod.vUnCom = 10.125;
  prod.vProd = Currency(20.25);
  prod.vUnTrib = 10.125;
  TImposto& imposto = det.Imposto;
  imposto.vTotTrib = Currency(3.5);
  imposto.ICMS.vBC = Currency(20.25);
  imposto.ICMS.vICMS = Currency(3.65);
  imposto.PIS.vBC = Currency(20.25);
  imposto.COFINS.vBC = Currency(20.25);
  imposto.COFINS.vCOFINS = Currency(1.54);
}

TEST(LeitorNFeIdaEVolta, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  // The documents with a schema go through the same round trip in the schema matrix.
  for (const DocumentoDaMatriz& caso : MatrizDeDocumentos()) {
    if (caso.pacote != nullptr) continue;
    SCOPED_TRACE(caso.nome);
    TNFe original;
    PreencherNFe(original);
    caso.preparar(original);
    const std::string x1 = Escrever(original);

    TNFe lido;
    Ler(lido, x1);
    const std::string x2 = Escrever(lido);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(lido.infNFe.ID, original.infNFe.ID);
    EXPECT_EQ(lido.Det.Count(), original.Det.Count());
    ConferirAssimetrias(original, lido);
  }
}

// Groups that documents of other systems carry and that must come back when the document
// is read and written again; `ausentes` are texts that must not appear in what is written.
TEST(LeitorNFeIdaEVolta, GroupsOfOtherSystemsComeBackWhenWrittenAgain) {
  const std::string item =
      "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>BEBIDA</xProd><NCM>22030000</NCM><CFOP>5102</CFOP>"
      "<uCom>UN</uCom><qCom>2</qCom><vUnCom>500</vUnCom><vProd>1000.00</vProd><uTrib>UN</uTrib><qTrib>2</qTrib>"
      "<vUnTrib>500</vUnTrib><indTot>1</indTot></prod><imposto>";
  struct Caso {
    const char* nome;
    std::string xml;
    std::vector<std::string> trechos;
    std::vector<std::string> ausentes;
  };
  const std::vector<Caso> casos = {
      {"imposto seletivo do item e do total",
       Documento(kIde + item +
                 "<IS><CSTIS>000</CSTIS><cClassTribIS>000000</cClassTribIS><vBCIS>1000.00</vBCIS>"
                 "<pIS>5.0000</pIS><uTrib>UN</uTrib><qTrib>2.0000</qTrib><vIS>50.00</vIS></IS></imposto></det>"
                 "<total><ICMSTot><vNF>1050.00</vNF></ICMSTot><ISTot><vIS>50.00</vIS></ISTot></total>"),
       {"<IS><CSTIS>000</CSTIS><cClassTribIS>000000</cClassTribIS><vBCIS>1000.00</vBCIS>"
                          "<pIS>5.0000</pIS><uTrib>UN</uTrib><qTrib>2.0000</qTrib><vIS>50.00</vIS></IS></imposto>",
        "</ICMSTot><ISTot><vIS>50.00</vIS></ISTot>"},
       {}},
      {"imposto seletivo só com a situação e a alíquota específica",
       Documento(kIde + item +
                 "<IS><CSTIS>410</CSTIS><cClassTribIS>410001</cClassTribIS></IS></imposto></det>"
                 "<det nItem=\"2\"><prod><cProd>2</cProd></prod><imposto><IS><CSTIS>000</CSTIS>"
                 "<cClassTribIS>000000</cClassTribIS><vBCIS>10.00</vBCIS><pIS>0.00</pIS><pISEspec>1.5000</pISEspec>"
                 "<vIS>3.00</vIS></IS></imposto></det>"),
       {"<IS><CSTIS>410</CSTIS><cClassTribIS>410001</cClassTribIS></IS>",
        "<vBCIS>10.00</vBCIS><pIS>0.0000</pIS><pISEspec>1.5000</pISEspec><vIS>3.00</vIS></IS>",
        "<ISTot><vIS>0.00</vIS></ISTot>"},
       {"<uTrib>UN</uTrib><qTrib>0"}},
      {"assinatura do aplicativo autorizado no fim de infNFe",
       Documento(kIde + "<infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature><SignatureValue>c2ln</SignatureValue>"
                        "<RSAKeyValue><Modulus>bW9k</Modulus><Exponent>AQAB</Exponent></RSAKeyValue></PAASignature>"
                        "</infPAA>"),
       {"<infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature><SignatureValue>c2ln</SignatureValue>"
        "<RSAKeyValue><Modulus>bW9k</Modulus><Exponent>AQAB</Exponent></RSAKeyValue></PAASignature></infPAA>"
        "</infNFe>"},
       {}},
      {"identificador do protocolo", Processado(Documento(kIde)),
       {"<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\"><tpAmb>2</tpAmb>"}, {}},
      {"mensagem do fisco no protocolo", Processado(Documento(kIde)),
       {"<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>7</cMsg><xMsg>Mensagem</xMsg></infProt></protNFe>"}, {}},
      {"protocolo sem mensagem do fisco",
       [] {
         std::string xml = Processado(Documento(kIde));
         xml.erase(xml.find("<cMsg>"), std::string("<cMsg>7</cMsg><xMsg>Mensagem</xMsg>").size());
         return xml;
       }(),
       {"<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"}, {"cMsg", "xMsg"}},
      {"fatura sem número", Documento(kIde + "<cobr><fat><vOrig>10.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat></cobr>"),
       {"<cobr><fat><vOrig>10.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat></cobr>"}, {"nFat"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe nfe;
    Ler(nfe, caso.xml);
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();
    std::string alertas;
    for (const auto& a : writer.ListaDeAlertas) alertas += a + "\n";
    for (const std::string& trecho : caso.trechos) EXPECT_NE(xml.find(trecho), std::string::npos) << trecho << "\n" << xml;
    for (const std::string& ausente : caso.ausentes) {
      EXPECT_EQ(xml.find(ausente), std::string::npos) << ausente << "\n" << xml;
      EXPECT_EQ(alertas.find(ausente), std::string::npos) << ausente << "\n" << alertas;
    }
  }
}

// The date-times of a document read from a file keep the offset they were written with,
// whatever zone the host is set to; a document made here is stamped with the host's zone
// (the default time-zone setting).
TEST(LeitorNFeIdaEVolta, DateTimesKeepTheirOffsetWhateverTheHostZone) {
  struct Zona {
    const char* tz;
    const char* fusoDoSistema;
  };
  const Zona zonas[] = {{"America/Sao_Paulo", "-03:00"}, {"UTC", "+00:00"}, {"America/Manaus", "-04:00"}};
  const char* const fusosLidos[] = {"-03:00", "-04:00", "-05:00", "+00:00"};
  for (const Zona& zona : zonas) {
    testing::WithTimeZone(zona.tz, [&] {
      for (const char* fuso : fusosLidos) {
        SCOPED_TRACE(std::string(zona.tz) + " " + fuso);
        const std::string f = fuso;
        std::string ide = kIde;
        ide.replace(ide.find("2024-05-10T14:30:00-03:00"), 25, "2024-05-10T14:30:00" + f);
        ide.insert(ide.find("<tpNF>"), "<dhSaiEnt>2024-05-10T15:00:00" + f + "</dhSaiEnt>");
        ide.insert(ide.find("</ide>"), "<dhCont>2024-05-10T09:00:00" + f + "</dhCont><xJust>SEM CONEXAO COM A SEFAZ</xJust>");
        std::string xml = Processado(Documento(ide));
        xml.replace(xml.find("2024-05-10T14:31:02-03:00"), 25, "2024-05-10T14:31:02" + f);
        TNFe nfe;
        Ler(nfe, xml);
        TNFeXmlWriter writer(nfe);
        writer.GerarXml();
        const std::string escrito = writer.Document().Xml();
        for (const std::string& trecho :
             {"<dhEmi>2024-05-10T14:30:00" + f + "</dhEmi>", "<dhSaiEnt>2024-05-10T15:00:00" + f + "</dhSaiEnt>",
              "<dhCont>2024-05-10T09:00:00" + f + "</dhCont>", "<dhRecbto>2024-05-10T14:31:02" + f + "</dhRecbto>"}) {
          EXPECT_NE(escrito.find(trecho), std::string::npos) << trecho << "\n" << escrito;
        }
      }
      SCOPED_TRACE(std::string(zona.tz) + " documento novo");
      TNFe novo;
      PreencherNFeDeTeste(novo);
      novo.procNFe.nProt = "135240000012345";
      novo.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 10, 25, 0, 0);
      const std::string escrito = Escrever(novo);
      const std::string f = zona.fusoDoSistema;
      EXPECT_NE(escrito.find("<dhEmi>2024-05-06T10:20:30" + f + "</dhEmi>"), std::string::npos) << escrito;
      EXPECT_NE(escrito.find("<dhRecbto>2024-05-06T10:25:00" + f + "</dhRecbto>"), std::string::npos) << escrito;
      EXPECT_EQ(escrito.find("Id=\"ID"), std::string::npos) << escrito;
    });
  }
}

// ---- Documents of other systems ------------------------------------------------------

// An independent reading of a document by XPath (libxml2 directly).
class ConsultaXPath {
 public:
  explicit ConsultaXPath(const std::string& xml)
      : doc_(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET),
             xmlFreeDoc),
        ctx_(nullptr, xmlXPathFreeContext) {
    if (!doc_) throw std::runtime_error("xml");
    ctx_.reset(xmlXPathNewContext(doc_.get()));
    xmlXPathRegisterNs(ctx_.get(), BAD_CAST "n", BAD_CAST kNamespace);
    xmlXPathRegisterNs(ctx_.get(), BAD_CAST "ds", BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
  }
  std::string Texto(const std::string& expr) const {
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> r(
        xmlXPathEvalExpression(BAD_CAST("string(" + expr + ")").c_str(), ctx_.get()), xmlXPathFreeObject);
    return r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
  }
  int Contagem(const std::string& expr) const {
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> r(
        xmlXPathEvalExpression(BAD_CAST("count(" + expr + ")").c_str(), ctx_.get()), xmlXPathFreeObject);
    return r ? static_cast<int>(r->floatval) : -1;
  }
  Currency Valor(const std::string& expr) const {
    const std::string t = Texto(expr);
    return t.empty() ? Currency() : Currency(std::stod(t));
  }

 private:
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc_;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx_;
};

TEST(LeitorNFeExemplos, EveryNFeSampleReadsAsItsXmlSays) {
  const std::vector<std::string> arquivos = DocumentosDeExemplo();
  ASSERT_GE(arquivos.size(), 20u);
  const char* const kTotais[] = {"vBC", "vICMS", "vICMSDeson", "vBCST", "vST", "vProd", "vFrete", "vSeg",
                                 "vDesc", "vII", "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF", "vTotTrib"};
  for (const std::string& arquivo : arquivos) {
    SCOPED_TRACE(arquivo);
    const std::string xml = testing::ReadFileBytes(testing::SharedDataDir() / arquivo);
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = xml;
    ASSERT_NO_THROW(leitor.LerXml());
    const ConsultaXPath x(xml);
    const std::string inf = "//n:NFe/n:infNFe";
    EXPECT_EQ(nfe.infNFe.ID, x.Texto(inf + "/@Id"));
    EXPECT_EQ(nfe.Det.Count(), x.Contagem(inf + "/n:det"));
    EXPECT_EQ(nfe.Ide.nNF, std::stoi(x.Texto(inf + "/n:ide/n:nNF")));
    EXPECT_EQ(nfe.Emit.CNPJCPF, x.Texto(inf + "/n:emit/n:CNPJ") + x.Texto(inf + "/n:emit/n:CPF"));
    const TICMSTot& tot = nfe.Total.ICMSTot;
    const Currency TICMSTot::*campos[] = {&TICMSTot::vBC,  &TICMSTot::vICMS,   &TICMSTot::vICMSDeson,
                                          &TICMSTot::vBCST, &TICMSTot::vST,     &TICMSTot::vProd,
                                          &TICMSTot::vFrete, &TICMSTot::vSeg,   &TICMSTot::vDesc,
                                          &TICMSTot::vII,  &TICMSTot::vIPI,    &TICMSTot::vPIS,
                                          &TICMSTot::vCOFINS, &TICMSTot::vOutro, &TICMSTot::vNF,
                                          &TICMSTot::vTotTrib};
    for (size_t i = 0; i < std::size(kTotais); ++i)
      EXPECT_EQ(tot.*campos[i], x.Valor(inf + "/n:total/n:ICMSTot/n:" + kTotais[i])) << kTotais[i];
    Currency somaItens;
    for (const TDetCollectionItem* item : nfe.Det) somaItens += item->Prod.vProd;
    Currency somaXml;
    for (int i = 1; i <= nfe.Det.Count(); ++i)
      somaXml += x.Valor(inf + "/n:det[" + std::to_string(i) + "]/n:prod/n:vProd");
    EXPECT_EQ(somaItens, somaXml);
    // A protocol naming another key (an anonymised sample's) is not read.
    const std::string chaveDoProtocolo = x.Texto("/n:nfeProc/n:protNFe/n:infProt/n:chNFe");
    const bool daNota = !chaveDoProtocolo.empty() && "NFe" + chaveDoProtocolo == nfe.infNFe.ID;
    EXPECT_EQ(nfe.procNFe.nProt, daNota ? x.Texto("/n:nfeProc/n:protNFe/n:infProt/n:nProt") : "");
    EXPECT_EQ(nfe.procNFe.chNFe, daNota ? chaveDoProtocolo : "");
    EXPECT_EQ(nfe.signature.DigestValue, x.Texto("//n:NFe/ds:Signature/ds:SignedInfo/ds:Reference/ds:DigestValue"));
    EXPECT_EQ(nfe.infNFeSupl.qrCode, x.Texto("//n:NFe/n:infNFeSupl/n:qrCode"));
    EXPECT_EQ(nfe.pag.Count(), nfe.infNFe.Versao >= 4.0 ? x.Contagem(inf + "/n:pag/n:detPag") : x.Contagem(inf + "/n:pag"));
  }
}

// ---- Documents of other systems read and written again --------------------------------

// The leaves below an element: the text of every element without element children and every
// attribute, by path of local names; a name repeated among its siblings carries its position
// ("det[2]").
using Folhas = std::map<std::string, std::string>;

void ColherFolhas(const xmlNode* no, const std::string& caminho, Folhas& folhas) {
  for (const xmlAttr* a = no->properties; a; a = a->next) {
    xmlChar* valor = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    folhas[caminho + "/@" + reinterpret_cast<const char*>(a->name)] = valor ? reinterpret_cast<const char*>(valor) : "";
    xmlFree(valor);
  }
  std::map<std::string, int> contagem;
  for (const xmlNode* f = no->children; f; f = f->next)
    if (f->type == XML_ELEMENT_NODE) ++contagem[reinterpret_cast<const char*>(f->name)];
  if (contagem.empty()) {
    xmlChar* valor = xmlNodeGetContent(no);
    folhas[caminho] = valor ? reinterpret_cast<const char*>(valor) : "";
    xmlFree(valor);
    return;
  }
  std::map<std::string, int> posicao;
  for (const xmlNode* f = no->children; f; f = f->next) {
    if (f->type != XML_ELEMENT_NODE) continue;
    const std::string nome = reinterpret_cast<const char*>(f->name);
    const int n = ++posicao[nome];
    ColherFolhas(f, caminho + "/" + nome + (contagem[nome] > 1 ? "[" + std::to_string(n) + "]" : ""), folhas);
  }
}

// The leaves of the first infNFe of a document, after canonicalisation (exclusive C14N of the
// whole document, parsed again), so that the comparison sees what a signature would see.
Folhas FolhasDeInfNFe(const std::string& xml) {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  if (!doc) throw std::runtime_error("xml");
  xmlChar* canonico = nullptr;
  const int tamanho = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_EXCLUSIVE_1_0, nullptr, 0, &canonico);
  if (tamanho < 0) throw std::runtime_error("c14n");
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> c14n(
      xmlReadMemory(reinterpret_cast<const char*>(canonico), tamanho, nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  xmlFree(canonico);
  std::function<const xmlNode*(const xmlNode*)> achar = [&](const xmlNode* no) -> const xmlNode* {
    for (; no; no = no->next) {
      if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, BAD_CAST "infNFe")) return no;
      if (const xmlNode* r = achar(no->children)) return r;
    }
    return nullptr;
  };
  const xmlNode* infNFe = achar(xmlDocGetRootElement(c14n.get()));
  if (!infNFe) throw std::runtime_error("infNFe");
  Folhas folhas;
  ColherFolhas(infNFe, "infNFe", folhas);
  return folhas;
}

bool Numero(const std::string& texto, double& valor) {
  static const std::regex kNumero(R"(-?[0-9]+(\.[0-9]+)?)");
  if (!std::regex_match(texto, kNumero)) return false;
  valor = std::stod(texto);
  return true;
}

std::string Folha(const Folhas& folhas, const std::string& caminho) {
  const auto f = folhas.find(caminho);
  return f == folhas.end() ? std::string() : f->second;
}

// Whether the access key in the document's Id says what its own fields say (state, year and
// month of issue, issuer, model, series, number, emission form and numeric code) and has a
// correct check digit.
bool ChaveConfereComOsCampos(const Folhas& f) {
  const std::string id = Folha(f, "infNFe/@Id");
  std::string data = Folha(f, "infNFe/ide/dhEmi");
  if (data.empty()) data = Folha(f, "infNFe/ide/dEmi");
  std::string emitente = Folha(f, "infNFe/emit/CNPJ") + Folha(f, "infNFe/emit/CPF");
  if (id.size() != 47 || data.size() < 7 || emitente.empty()) return false;
  auto preencher = [](const std::string& texto, size_t tamanho) {
    return texto.size() >= tamanho ? texto : std::string(tamanho - texto.size(), '0') + texto;
  };
  const std::string campos = preencher(Folha(f, "infNFe/ide/cUF"), 2) + data.substr(2, 2) + data.substr(5, 2) +
                             preencher(emitente, 14) + preencher(Folha(f, "infNFe/ide/mod"), 2) +
                             preencher(Folha(f, "infNFe/ide/serie"), 3) + preencher(Folha(f, "infNFe/ide/nNF"), 9) +
                             Folha(f, "infNFe/ide/tpEmis") + preencher(Folha(f, "infNFe/ide/cNF"), 8);
  return id.substr(3, 43) == campos && dfe::ChaveAcessoValida(id.substr(3));
}

constexpr const char* kTextoDeHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// The normalisations the writer makes by rule, each with the reason it is allowed. A
// difference that none of them explains is a loss or a corruption.
struct Normalizacao {
  const char* motivo;
  std::function<bool(const std::string& caminho, const std::string& original, const std::string& escrito,
                     const Folhas& folhasOriginais)>
      explica;
};

const std::vector<Normalizacao>& NormalizacoesPrevistas() {
  auto termina = [](const std::string& caminho, std::string_view fim) {
    std::string semPosicao = std::regex_replace(caminho, std::regex(R"(\[[0-9]+\])"), "");
    return semPosicao.ends_with(fim);
  };
  static const std::vector<Normalizacao> lista = {
      {"number format: the same number with other decimal places",
       [](const std::string&, const std::string& a, const std::string& b, const Folhas&) {
         double x = 0, y = 0;
         return Numero(a, x) && Numero(b, y) && x == y;
       }},
      {"optional zero: a zero or empty field written on one side only",
       [](const std::string&, const std::string& a, const std::string& b, const Folhas&) {
         double n = 0;
         const std::string& presente = a.empty() ? b : a;
         return (a.empty() || b.empty()) && (presente.empty() || (Numero(presente, n) && n == 0));
       }},
      {"text trimmed: the layout's text fields are written without leading and trailing blanks",
       [](const std::string&, const std::string& a, const std::string& b, const Folhas&) {
         return !b.empty() && a != b && rtl::Trim(a) == b;
       }},
      {"key recomputed: the file's key contradicts its own fields or its check digit (edited or anonymised "
       "samples)",
       [termina](const std::string& c, const std::string&, const std::string&, const Folhas& f) {
         return (c == "infNFe/@Id" || termina(c, "infNFe/ide/cDV")) && !ChaveConfereComOsCampos(f);
       }},
      {"test environment: the recipient's name and the first NFC-e item's description are forced",
       [termina](const std::string& c, const std::string&, const std::string& b, const Folhas& f) {
         return Folha(f, "infNFe/ide/tpAmb") == "2" && b == kTextoDeHomologacao &&
                (termina(c, "dest/xNome") || termina(c, "prod/xProd"));
       }},
      {"\"SEM GTIN\" written for a product without a bar code",
       [termina](const std::string& c, const std::string& a, const std::string& b, const Folhas& f) {
         return a.empty() && b == "SEM GTIN" && (termina(c, "prod/cEAN") || termina(c, "prod/cEANTrib")) &&
                Folha(f, "infNFe/@versao") >= "4.00";
       }},
      {"recipient fields outside the layout (xFant, CNAE, CRT) are not written; the schema refuses them",
       [termina](const std::string& c, const std::string&, const std::string& b, const Folhas&) {
         return b.empty() && (termina(c, "dest/xFant") || termina(c, "dest/CNAE") || termina(c, "dest/CRT"));
       }},
      {"the recipient's state-registration indicator, required from 3.10, written for a file that lacks it",
       [termina](const std::string& c, const std::string& a, const std::string&, const Folhas& f) {
         return a.empty() && termina(c, "dest/indIEDest") && Folha(f, "infNFe/@versao") >= "3.10";
       }},
      {"a recipient's document of 12 digits (no CPF has 12) is written as a CNPJ",
       [termina](const std::string& c, const std::string& a, const std::string& b, const Folhas& f) {
         const std::string cpf = Folha(f, "infNFe/dest/CPF");
         if (cpf.size() <= 11) return false;
         return (termina(c, "dest/CPF") && b.empty()) ||
                (termina(c, "dest/CNPJ") && a.empty() && b == std::string(14 - cpf.size(), '0') + cpf);
       }},
  };
  return lista;
}

// Every difference between the original's leaves and those written again that no prescribed
// normalisation explains.
std::vector<std::string> DiferencasNaoPrevistas(const Folhas& original, const Folhas& escrito) {
  std::set<std::string> caminhos;
  for (const auto& [caminho, valor] : original) caminhos.insert(caminho);
  for (const auto& [caminho, valor] : escrito) caminhos.insert(caminho);
  std::vector<std::string> diferencas;
  for (const std::string& caminho : caminhos) {
    const auto a = original.find(caminho);
    const auto b = escrito.find(caminho);
    const std::string va = a == original.end() ? std::string() : a->second;
    const std::string vb = b == escrito.end() ? std::string() : b->second;
    if (a != original.end() && b != escrito.end() && va == vb) continue;
    bool explicada = false;
    for (const Normalizacao& n : NormalizacoesPrevistas()) explicada = explicada || n.explica(caminho, va, vb, original);
    if (explicada) continue;
    diferencas.push_back(caminho + ": " + (a == original.end() ? "<absent>" : "[" + va + "]") + " -> " +
                         (b == escrito.end() ? "<absent>" : "[" + vb + "]"));
  }
  return diferencas;
}

// Every NF-e and NFC-e of other systems, read and written with the options that keep text as
// it came, holds the same data in infNFe, but for the normalisations listed above.
TEST(LeitorNFeExemplos, EveryNFeSampleReadAndWrittenAgainKeepsItsData) {
  const std::vector<std::string> arquivos = DocumentosDeExemplo();
  ASSERT_GE(arquivos.size(), 20u);
  for (const std::string& arquivo : arquivos) {
    SCOPED_TRACE(arquivo);
    const std::string xml = testing::ReadFileBytes(testing::SharedDataDir() / arquivo);
    TNFe nfe;
    Ler(nfe, xml);
    TNFeXmlWriter writer(nfe);
    writer.Opcoes().RetirarAcentos = false;
    writer.Opcoes().RetirarEspacos = false;
    writer.Opcoes().QuebraLinha = "\n";
    writer.GerarXml();
    std::string lista;
    for (const std::string& d : DiferencasNaoPrevistas(FolhasDeInfNFe(xml), FolhasDeInfNFe(writer.Document().Xml())))
      lista += d + "\n";
    EXPECT_EQ(lista, "");
  }
}

// The reader's tree leaves out the blanks between tags; a tree that keeps them, as one parsed to be
// edited does, gives every sample the same note, written back to the same text.
TEST(LeitorNFeExemplos, EverySampleReadsTheSameAsFromATreeThatKeepsItsBlanks) {
  struct LeitorComBrancos : TNFeXmlReader {
    explicit LeitorComBrancos(TNFe* nfe) : TNFeXmlReader(nfe) { FSoLeitura = false; }
  };
  const auto escrito = [](TNFe& nfe) {
    TNFeXmlWriter writer(nfe);
    writer.Opcoes().RetirarAcentos = false;
    writer.Opcoes().RetirarEspacos = false;
    writer.Opcoes().QuebraLinha = "\n";
    writer.GerarXml();
    return writer.Document().Xml();
  };
  const std::vector<std::string> arquivos = DocumentosDeExemplo();
  ASSERT_GE(arquivos.size(), 20u);
  for (const std::string& arquivo : arquivos) {
    SCOPED_TRACE(arquivo);
    const std::string xml = testing::ReadFileBytes(testing::SharedDataDir() / arquivo);
    TNFe lida;
    Ler(lida, xml);
    TNFe comBrancos;
    LeitorComBrancos leitor(&comBrancos);
    leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(escrito(lida), escrito(comBrancos));
    EXPECT_EQ(lida.procNFe.nProt, comBrancos.procNFe.nProt);
    EXPECT_EQ(lida.procNFe.xMotivo, comBrancos.procNFe.xMotivo);
    EXPECT_EQ(lida.signature.DigestValue, comBrancos.signature.DigestValue);
    EXPECT_EQ(lida.signature.X509Certificate, comBrancos.signature.X509Certificate);
    EXPECT_EQ(lida.infNFeSupl.qrCode, comBrancos.infNFeSupl.qrCode);
  }
}

}  // namespace
}  // namespace orvo::nfe
