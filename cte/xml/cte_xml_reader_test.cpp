// cte/xml/cte_xml_reader_test.cpp — the CT-e reader: every document the writer makes read back
// and written again to the same bytes, the other systems' files, the roots and the protocol, the
// frame errors with their texts, the reading rules of values and codes, reading twice into one
// model, and a document that names an outside file in an entity.
#include "cte/xml/cte_xml_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cte/cte_exceptions.h"
#include "cte/xml/cte_xml_test_documentos.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace testes;

constexpr const char* kNs = "http://www.portalfiscal.inf.br/cte";

// The process-wide zone setting by the issuer's state for the test's length.
class ZonaPorEstado {
 public:
  ZonaPorEstado() { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD); }
  ~ZonaPorEstado() { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }
};

// The writer's text of a document, with the technical responsible's code set.
std::string Escrever(TCTe& cte) {
  TCTeXmlWriter writer(cte);
  writer.IdCSRT = 1;
  writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  writer.GerarXml();
  return writer.Document().Xml();
}

void Ler(TCTe& cte, const std::string& xml) {
  TCTeXmlReader leitor(&cte);
  leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.LerXml());
}

// ---- Every document the writer makes, read back ------------------------------------------------

TEST(CTeXmlReader, EveryWrittenDocumentReadBackIsWrittenAgainByteForByte) {
  // What this reader never reads, so the documents below leave it empty: the places of
  // collection and delivery (rem.locColeta, dest.locEnt), the taker's SUFRAMA registration
  // (toma.ISUF), the layout 2.00 groups (ide.forPag, infCTeNorm.peri, ferrov.detVag, the key
  // idDocAntEle.chave), the peri fields of layout 2.00, and the signature's Id attributes
  // (IdSignature, IdSignatureValue). idCSRT and hashCSRT are written from the writer's own code.
  // The simplified CT-e carries its taker's registration indicator in toma, not in ide: its
  // ide.indIEToma (by which the writer decides on an empty ICMSUFFim) stays at its first value.
  ZonaPorEstado zona;
  for (const DocumentoDoEscritor& c : DocumentosDoEscritor()) {
    TCTe original;
    PreencherDocumento(original, c);
    const std::string xml = Escrever(original);

    TCTe lido;
    Ler(lido, xml);
    EXPECT_EQ(Escrever(lido), xml) << c.nome;
  }
}

// ---- Other systems' files ---------------------------------------------------------------------------

std::string Amostra(const char* nome) {
  return testing::ReadFileBytes(testing::SharedDataDir() / "samples/cte/sped-da" / nome);
}

TEST(CTeXmlReaderAmostras, WhatIsReadFromTheSamples) {
  TCTe comProt;
  Ler(comProt, Amostra("cte_hom_com_prot.xml"));
  EXPECT_EQ(comProt.procCTe.cStat, 100);
  EXPECT_EQ(comProt.infCTeNorm.infDoc.infNFe.Count(), 31);
  EXPECT_EQ(comProt.infCTe.versao, 3.0);
  EXPECT_EQ(comProt.infCTe.Id, "CTe41181028796029000140570260000000081486169211");

  TCTe semProt;
  semProt.procCTe.nProt = "anterior";
  semProt.procCTe.cStat = 7;
  Ler(semProt, Amostra("cte_hom_sem_prot.xml"));
  EXPECT_EQ(semProt.procCTe.nProt, "anterior");
  EXPECT_EQ(semProt.procCTe.cStat, 7);
  EXPECT_EQ(semProt.ide.nCT, 9);

  TCTe v200;
  v200.ide.toma03.Toma = TqzteTomador::tmOutros;
  Ler(v200, Amostra("cte_hom_prot_canc.xml"));
  EXPECT_EQ(v200.ide.toma03.Toma, TqzteTomador::tmRemetente);
  EXPECT_EQ(v200.infCTe.versao, 2.0);
  EXPECT_EQ(v200.ide.nCT, 1003);

  // A processed file followed by its cancellation: the document and its protocol are read.
  TCTe cancelado;
  Ler(cancelado, Amostra("41200679549135000160570260000000141828508111-procCancCTe.xml"));
  EXPECT_EQ(cancelado.infCTe.Id, "CTe41200679549135000160570260000000141828508111");
  EXPECT_EQ(cancelado.ide.nCT, 14);
  EXPECT_EQ(cancelado.procCTe.nProt, "141200000043917");
  EXPECT_EQ(cancelado.procCTe.cStat, 100);
  EXPECT_EQ(cancelado.procCTe.dhRecbto, rtl::EncodeDateTime(2020, 8, 21, 14, 21, 11, 0));
}

// Element names in order and, for leaves, their texts, of two trees: one line per difference,
// the path alone for a leaf whose text differs.
void Comparar(const dfe::TOrvoXmlNode* amostra, const dfe::TOrvoXmlNode* nosso, const std::string& caminho,
              std::string& diferencas) {
  auto elementos = [](const dfe::TOrvoXmlNode* no) {
    std::vector<const dfe::TOrvoXmlNode*> r;
    for (dfe::TOrvoXmlNode* f : no->Childrens()) {
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) r.push_back(f);
    }
    return r;
  };
  auto nomes = [](const std::vector<const dfe::TOrvoXmlNode*>& nos) {
    std::string r;
    for (const dfe::TOrvoXmlNode* n : nos) r += (r.empty() ? "" : " ") + n->LocalName();
    return r;
  };
  const auto a = elementos(amostra);
  const auto n = elementos(nosso);
  if (a.empty() && n.empty()) {
    if (rtl::Trim(amostra->Content()) != rtl::Trim(nosso->Content())) diferencas += caminho + "\n";
    return;
  }
  if (nomes(a) != nomes(n)) {
    diferencas += caminho + ": [" + nomes(a) + "] x [" + nomes(n) + "]\n";
    return;
  }
  for (size_t i = 0; i < a.size(); ++i) Comparar(a[i], n[i], caminho + "/" + a[i]->LocalName(), diferencas);
}

// Each file read and written again equals the original but where the writer's own rules differ
// from what the other system wrote: accents taken out and line breaks made ";" in texts, the
// required CEP and Brazil's country code written in addresses, a party abroad written with the
// CNPJ of zeros, an optional total of taxes of 0.00 left out; and the cancellation that follows
// a processed file, which is no part of the document. Every date-time keeps the offset it was
// read with, whatever the host's zone.
TEST(CTeXmlReaderAmostras, ReadAndWrittenAgainEqualsTheOriginalButForTheWritersRules) {
  const struct {
    const char* arquivo;
    const char* diferencas;
  } casos[] = {
      {"24210231626841000132570010000007811746401259.xml",
       "cteProc/CTe/infCte/ide/xMunIni\n"
       "cteProc/CTe/infCte/compl/xObs\n"
       "cteProc/CTe/infCte/rem/enderReme: [xLgr nro xBairro cMun xMun UF] x [xLgr nro xBairro cMun xMun CEP UF cPais]\n"},
      {"cte_hom_com_prot.xml",
       "cteProc/CTe/infCte/compl/xObs\n"
       "cteProc/CTe/infCte/dest/enderDest: [xLgr nro xBairro cMun xMun UF cPais xPais] x "
       "[xLgr nro xBairro cMun xMun CEP UF cPais xPais]\n"
       "cteProc/CTe/infCte/imp: [ICMS vTotTrib] x [ICMS]\n"},
      {"cte_hom_sem_prot.xml",
       "CTe/infCte/compl/xObs\n"
       "CTe/infCte/dest: [CPF IE xNome enderDest] x [CNPJ IE xNome enderDest]\n"
       "CTe/infCte/imp: [ICMS vTotTrib] x [ICMS]\n"},
      {"41200679549135000160570260000000141828508111-procCancCTe.xml",
       "cteProc: [CTe protCTe procCancCTe] x [CTe protCTe]\n"},
      {"cte_hom_prot_canc.xml", "cteProc: [CTe protCTe procCancCTe] x [CTe protCTe]\n"},
  };
  for (const char* zona : {"UTC", "America/Sao_Paulo", "America/Manaus"}) {
    testing::WithTimeZone(zona, [&] {
      for (const auto& c : casos) {
        const std::string original = Amostra(c.arquivo);
        TCTe cte;
        Ler(cte, original);
        TCTeXmlWriter writer(cte);
        writer.GerarXml();
        dfe::TOrvoXmlDocument amostra;
        amostra.LoadFromXml(original);
        dfe::TOrvoXmlDocument nosso;
        nosso.LoadFromXml(writer.Document().Xml());
        std::string diferencas;
        Comparar(amostra.Root(), nosso.Root(), amostra.Root()->LocalName(), diferencas);
        EXPECT_EQ(diferencas, c.diferencas) << zona << " " << c.arquivo;
      }
    });
  }
}

// ---- Roots, protocol and frame errors ------------------------------------------------------------------

const std::string kIde =
    "<ide><cUF>35</cUF><cCT>12345678</cCT><CFOP>5353</CFOP><natOp>PRESTACAO</natOp><mod>57</mod><serie>1</serie>"
    "<nCT>10</nCT><dhEmi>2024-05-10T14:30:00-03:00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV>"
    "<tpAmb>2</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi><verProc>1.0</verProc><cMunEnv>3550308</cMunEnv>"
    "<xMunEnv>SAO PAULO</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>0</tpServ></ide>";

const std::string kProtocolo =
    "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-4</verAplic><chCTe>35240512345678000195570010000000101123456785"
    "</chCTe><dhRecbto>2024-05-10T14:31:05-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>ZGln</digVal>"
    "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";

// A bare CT-e whose infCte holds the identification and `grupos`.
std::string Documento(const std::string& grupos, const std::string& atributos = " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"",
                      const std::string& ide = kIde) {
  return std::string("<CTe xmlns=\"") + kNs + "\"><infCte" + atributos + ">" + ide + grupos + "</infCte></CTe>";
}

std::string Processado(const std::string& documento) {
  return std::string("<cteProc xmlns=\"") + kNs + "\" versao=\"4.00\">" + documento + kProtocolo + "</cteProc>";
}

std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const size_t pos = texto.find(de);
  if (pos != std::string::npos) texto.replace(pos, de.size(), para);
  return texto;
}

TEST(CTeXmlReader, TheRootsOfEachModelAndTheirProtocol) {
  const struct {
    const char* raiz;
    const char* documento;
  } casos[] = {{"cteProc", "CTe"}, {"cteOSProc", "CTeOS"}, {"cteSimpProc", "CTeSimp"}, {"GTVeProc", "GTVe"}};
  for (const auto& c : casos) {
    const std::string xml = std::string("<") + c.raiz + " xmlns=\"" + kNs + "\">" + kProtocolo + "<" + c.documento +
                            "><infCte Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\">" + kIde + "</infCte></" + c.documento + "></" +
                            c.raiz + ">";
    TCTe cte;
    Ler(cte, xml);
    EXPECT_EQ(cte.procCTe.nProt, "135240000000001") << c.raiz;
    EXPECT_EQ(cte.procCTe.tpAmb, TOrvoTipoAmbiente::taHomologacao) << c.raiz;
    EXPECT_EQ(cte.procCTe.dhRecbto, rtl::EncodeDateTime(2024, 5, 10, 14, 31, 5, 0)) << c.raiz;
    EXPECT_EQ(cte.procCTe.xMotivo, "Autorizado o uso do CT-e") << c.raiz;
    EXPECT_EQ(cte.infCTe.Id, "CTe35240512345678000195570010000000101123456785") << c.raiz;
  }

  // Any other root is the document itself, whatever its name; a protocol without infProt is
  // left alone.
  TCTe outro;
  outro.procCTe.cStat = 9;
  Ler(outro, std::string("<Qualquer><infCte Id=\" CTe3 \" versao=\"3,00\">") + kIde +
                 "</infCte><protCTe><cStat>100</cStat></protCTe></Qualquer>");
  EXPECT_EQ(outro.infCTe.Id, " CTe3 ");
  EXPECT_EQ(outro.infCTe.versao, 3.0);
  EXPECT_EQ(outro.procCTe.cStat, 9);
}

// A processed file may join a document with another one's protocol, and a cancelled one carries
// the reply to its cancellation event: the protocol is taken only when it names the document's
// key, the cancellation only when it is a registered 110111 of that key.
TEST(CTeXmlReader, TheProtocolAndTheCancellationOfTheDocumentsOwnKey) {
  const std::string chave = "35240512345678000195570010000000101123456785";
  const std::string outra = "35240512345678000195570010000000111123456780";
  auto cancelamento = [](const std::string& ch, const char* tpEvento, const char* cStat) {
    return std::string("<retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><cStat>") + cStat +
           "</cStat><xMotivo>Evento registrado</xMotivo><chCTe>" + ch + "</chCTe><tpEvento>" + tpEvento +
           "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135240000000002</nProt></infEvento></retEventoCTe>";
  };
  const struct {
    const char* nome;
    std::string protocolo;  // the infProt's key
    std::string depois;     // after protCTe
    const char* nProt;
    int cStat;
    bool cancelado;
  } casos[] = {
      {"its own key", chave, "", "135240000000001", 100, false},
      {"the key in another form", "CTe" + chave, "", "135240000000001", 100, false},
      {"another key", outra, "", "", 0, false},
      {"no key", "", "", "", 0, false},
      {"cancelled in procCancCTe", chave, "<procCancCTe>" + cancelamento(chave, "110111", "135") + "</procCancCTe>",
       "135240000000001", 100, true},
      {"cancelled beside the protocol, out of time", chave, cancelamento(chave, "110111", "155"), "135240000000001",
       100, true},
      {"another CT-e's cancellation", chave, "<procCancCTe>" + cancelamento(outra, "110111", "135") + "</procCancCTe>",
       "135240000000001", 100, false},
      {"a cancellation refused", chave, "<procCancCTe>" + cancelamento(chave, "110111", "573") + "</procCancCTe>",
       "135240000000001", 100, false},
      {"another event", chave, cancelamento(chave, "110110", "135"), "135240000000001", 100, false},
  };
  for (const auto& c : casos) {
    const std::string xml = std::string("<cteProc xmlns=\"") + kNs + "\" versao=\"4.00\">" + Documento("") +
                            Trocar(kProtocolo, "<chCTe>" + chave + "</chCTe>", "<chCTe>" + c.protocolo + "</chCTe>") +
                            c.depois + "</cteProc>";
    TCTe cte;
    cte.procCTe.CanceladoNoArquivo = true;  // a former reading's mark goes
    Ler(cte, xml);
    EXPECT_EQ(cte.procCTe.nProt, c.nProt) << c.nome;
    EXPECT_EQ(cte.procCTe.cStat, c.cStat) << c.nome;
    EXPECT_EQ(cte.procCTe.CanceladoNoArquivo, c.cancelado) << c.nome;
  }
  // A cut file that does not parse leaves no former reading's mark either.
  TCTe cortado;
  cortado.procCTe.CanceladoNoArquivo = true;
  TCTeXmlReader leitor(&cortado);
  leitor.Arquivo = "<cteProc versao=\"4.00\"><CTe><infCte";
  EXPECT_ANY_THROW(leitor.LerXml());
  EXPECT_FALSE(cortado.procCTe.CanceladoNoArquivo);

  // The other systems' cancelled files.
  for (const char* nome : {"41200679549135000160570260000000141828508111-procCancCTe.xml", "cte_hom_prot_canc.xml"}) {
    TCTe cte;
    Ler(cte, Amostra(nome));
    EXPECT_TRUE(cte.procCTe.CanceladoNoArquivo) << nome;
    EXPECT_EQ(cte.procCTe.cStat, 100) << nome;
  }
  TCTe autorizado;
  Ler(autorizado, Amostra("cte_hom_com_prot.xml"));
  EXPECT_FALSE(autorizado.procCTe.CanceladoNoArquivo);
}

TEST(CTeXmlReader, FrameAndCodeErrorsKeepTheProtocolReadBefore) {
  // The frame errors are plain run-time errors; the codes of the shared tables raise the
  // family's conversion error; a cargo unit outside the table is a conversion error. The
  // protocol stays once the document's key is read; before it, no protocol is taken, for none
  // can be told to be this document's.
  enum class Tipo { Geral, Conversao, Rtl };
  const struct Caso {
    const char* nome;
    std::string xml;
    Tipo tipo;
    const char* mensagem;
    const char* protocolo = "135240000000001";
  } casos[] = {
      {"sem CTe", std::string("<cteProc xmlns=\"") + kNs + "\">" + kProtocolo + "</cteProc>", Tipo::Geral,
       "Arquivo Xml incorreto.", ""},
      {"sem infCte", Processado("<CTe><infCTe Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"/></CTe>"), Tipo::Geral,
       "Arquivo Xml incorreto.", ""},
      {"sem Id", Processado(Documento("", " versao=\"4.00\"")), Tipo::Geral, "Não encontrei o atributo: Id.", ""},
      {"sem versao", Processado(Documento("", " Id=\"CTe35240512345678000195570010000000101123456785\"")), Tipo::Geral, "Não encontrei o atributo: versão."},
      {"procEmi 7", Processado(Documento("", " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"", Trocar(kIde, "<procEmi>0", "<procEmi>7"))),
       Tipo::Conversao, "Valor string inválido para TOrvoProcessoEmissao: 7"},
      {"tpImp 9", Processado(Documento("", " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"", Trocar(kIde, "<tpImp>1", "<tpImp>9"))),
       Tipo::Conversao, "Valor string inválido para TOrvoTipoImpressao: 9"},
      {"tpNav 3",
       Processado(Documento("<infCTeNorm><infModal><aquav><xNavio>N</xNavio><tpNav>3</tpNav></aquav></infModal>"
                            "</infCTeNorm>")),
       Tipo::Conversao, "Valor string inválido para TTipoNavegacao: 3"},
      {"mod de nota em papel",
       Processado(Documento("<infCTeNorm><infDoc><infNF><mod>55</mod></infNF></infDoc></infCTeNorm>")),
       Tipo::Conversao, "Valor string inválido para TqzteModeloNF: 55"},
      {"tpProp de proprietário do CT-e OS",
       Processado(Documento("<toma><xNome>T</xNome></toma><infCTeNorm><infModal><rodoOS><veic><placa>ABC1234</placa>"
                            "<prop><CPF>12345678909</CPF><tpProp>9</tpProp></prop></veic></rodoOS></infModal>"
                            "</infCTeNorm>",
                            " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"", Trocar(kIde, "<mod>57", "<mod>67"))),
       Tipo::Conversao, "Valor string inválido para TtpProp: 9"},
      {"cUnid 07",
       Processado(Documento("<infCTeNorm><infCarga><infQ><cUnid>07</cUnid></infQ></infCarga></infCTeNorm>")),
       Tipo::Conversao, "Campo <infQ/cUnid> com conteúdo inválido: \"07\""},
      {"cUnid vazio",
       Processado(Documento("<infCTeNorm><infCarga><infQ><cUnid></cUnid></infQ></infCarga></infCTeNorm>")),
       Tipo::Conversao, "Campo <infQ/cUnid> com conteúdo inválido: \"\""},
      {"nPag sem número",
       Processado(Documento("<pgtoVinc><pgto nPag=\"x\"><tpMeioPgto>17</tpMeioPgto></pgto></pgtoVinc>")),
       Tipo::Conversao, "Campo <pgto/nPag> com conteúdo inválido: \"x\""},
      {"pgto sem nPag", Processado(Documento("<pgtoVinc><pgto><tpMeioPgto>17</tpMeioPgto></pgto></pgtoVinc>")),
       Tipo::Conversao, "Campo <pgto/nPag> com conteúdo inválido: \"\""},
      {"versao sem número", Processado(Documento("", " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"quatro\"")), Tipo::Conversao,
       "Campo <infCte/versao> com conteúdo inválido: \"quatro\""},
  };
  for (const Caso& c : casos) {
    TCTe cte;
    TCTeXmlReader leitor(&cte);
    leitor.Arquivo = c.xml;
    try {
      leitor.LerXml();
      ADD_FAILURE() << c.nome << ": nada levantado";
    } catch (const rtl::EConvertError&) {
      EXPECT_EQ(c.tipo, Tipo::Rtl) << c.nome;
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(c.tipo, Tipo::Conversao) << c.nome;
      EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(c.tipo, Tipo::Geral) << c.nome;
      EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
    }
    EXPECT_EQ(cte.procCTe.nProt, c.protocolo) << c.nome;
  }

  TCTe cte;
  TCTeXmlReader vazio(&cte);
  try {
    vazio.LerXml();
    ADD_FAILURE() << "Arquivo vazio";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Arquivo Xml do CTe não carregado.");
  }
  TCTeXmlReader semModelo(nullptr);
  semModelo.Arquivo = Documento("");
  try {
    semModelo.LerXml();
    ADD_FAILURE() << "sem modelo";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Destino não informado, informe a classe [TCTe] de destino.");
  }
}

// ---- Reading rules --------------------------------------------------------------------------------------

TEST(CTeXmlReader, DatesCodesAndNumbersAsWritten) {
  TCTe cte;
  cte.ide.retira = TqzteRetira::rtSim;
  cte.ide.indIEToma = TindIEDest::inIsento;
  cte.ide.xJust = "anterior";
  cte.imp.ICMS.SituTrib = TCSTIcms::cst90;
  cte.infCTeNorm.rodo.lota = TqzteLotacao::ltSim;
  cte.infCTeNorm.aquav.tpNav = TTipoNavegacao::tnCabotagem;
  cte.infCTeNorm.ferrov.ferroEnv.New()->CNPJ = "anterior";
  cte.infCteComp10.New()->chCTe = "anterior";
  const std::string ide = Trocar(kIde, "2024-05-10T14:30:00-03:00", "2024-11-03T23:59:58-02:00");
  Ler(cte, Documento(
               "<compl><xObs>OBS</xObs><Entrega><comData><tpPer>1</tpPer><dProg>2024-05-12</dProg></comData>"
               "<comHora><tpHor>1</tpHor><hProg>08:30:15</hProg></comHora></Entrega></compl>"
               "<emit><CNPJ>12345678000195</CNPJ><enderEmit><CEP>01001-000</CEP></enderEmit></emit>"
               "<rem><CPF>12345678909</CPF><enderReme><CEP> 01001000 </CEP><cPais>1058</cPais></enderReme></rem>"
               "<imp><ICMS><ICMS45><CST>45</CST></ICMS45></ICMS></imp>"
               "<infCTeNorm><infDoc><infNFe><chNFe>35240512345678000195550010000000011000000010</chNFe></infNFe>"
               "</infDoc><infModal><rodo><RNTRC>12345678</RNTRC></rodo><aquav><xNavio>N</xNavio></aquav>"
               "<ferrov><tpTraf>0</tpTraf><fluxo>F</fluxo></ferrov></infModal></infCTeNorm>"
               "<infCteComp><chCTe>A</chCTe></infCteComp><infCteComp><chCTe>B</chCTe></infCteComp>",
               " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"3.00\"", ide));
  EXPECT_EQ(cte.ide.dhEmi, rtl::EncodeDateTime(2024, 11, 3, 23, 59, 58, 0));
  EXPECT_EQ(cte.ide.tpServ, TqzteTipoServico::tsNormal);
  EXPECT_EQ(cte.ide.retira, TqzteRetira::rtSim);
  EXPECT_EQ(cte.ide.indIEToma, TindIEDest::inIsento);
  EXPECT_EQ(cte.ide.xJust, "");
  EXPECT_EQ(cte.compl_.Entrega.TipoData, TqzteTipoDataPeriodo::tdNaData);
  EXPECT_EQ(cte.compl_.Entrega.comData.tpPer, TqzteTipoDataPeriodo::tdNaData);
  EXPECT_EQ(cte.compl_.Entrega.comData.dProg, rtl::EncodeDate(2024, 5, 12));
  EXPECT_EQ(cte.compl_.Entrega.TipoHora, TqzteTipoHorarioIntervalo::thNoHorario);
  EXPECT_EQ(cte.compl_.Entrega.comHora.hProg, rtl::EncodeTime(8, 30, 15, 0));
  EXPECT_EQ(cte.emit.enderEmit.CEP, 1001000);
  EXPECT_EQ(cte.rem.enderReme.CEP, 1001000);
  EXPECT_EQ(cte.rem.CNPJCPF, "12345678909");
  EXPECT_EQ(cte.imp.ICMS.SituTrib, TCSTIcms::cst90);
  EXPECT_EQ(cte.imp.ICMS.ICMS45.CST, TCSTIcms::cst45);
  EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe[0]->chave, "35240512345678000195550010000000011000000010");
  EXPECT_EQ(cte.infCTeNorm.rodo.lota, TqzteLotacao::ltNao);
  EXPECT_EQ(cte.infCTeNorm.aquav.tpNav, TTipoNavegacao::tnCabotagem);
  ASSERT_EQ(cte.infCTeNorm.ferrov.ferroEnv.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.ferrov.ferroEnv[0]->CNPJ, "anterior");
  // Up to 3.00 the first complemented key only; the list of the newer layout stays.
  EXPECT_EQ(cte.infCteComp.chave, "A");
  ASSERT_EQ(cte.infCteComp10.Count(), 1);
  EXPECT_EQ(cte.infCteComp10[0]->chCTe, "anterior");

  TCTe v400;
  Ler(v400, Documento("<infCteComp><chCTe>A</chCTe></infCteComp><infCteComp><chCTe>B</chCTe></infCteComp>"));
  ASSERT_EQ(v400.infCteComp10.Count(), 2);
  EXPECT_EQ(v400.infCteComp10[1]->chCTe, "B");
  EXPECT_EQ(v400.infCteComp.chave, "");

  TCTe toma;
  Ler(toma, Documento("", " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"",
                      Trocar(kIde, "</ide>", "<toma3><toma>0</toma></toma3><toma4><toma>4</toma><CNPJ>22545265000108"
                                             "</CNPJ><xNome>OUTRO</xNome></toma4></ide>")));
  EXPECT_EQ(toma.ide.toma4.toma, TqzteTomador::tmOutros);
  EXPECT_EQ(toma.ide.toma03.Toma, TqzteTomador::tmOutros);
  EXPECT_EQ(toma.ide.toma4.CNPJCPF, "22545265000108");
}

// A number, date, time or code field holding text that is not a value of its type or table
// stops the read with the family's error naming the group, the field and the text; the protocol
// read before stays. Empty fields and values written loosely read as they always did.
TEST(CTeXmlReader, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  const std::string versao = " Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\"";
  const struct {
    const char* campo;
    std::string xml;
    const char* erro;
  } casos[] = {
      {"ide tpServ", Documento("", versao, Trocar(kIde, "<tpServ>0", "<tpServ>5")),
       "Campo <ide/tpServ> com conteúdo inválido: \"5\""},
      {"ide tpCTe", Documento("", versao, Trocar(kIde, "<tpCTe>0", "<tpCTe>x")),
       "Campo <ide/tpCTe> com conteúdo inválido: \"x\""},
      {"ide CFOP empty", Documento("", versao, Trocar(kIde, "<CFOP>5353", "<CFOP>")),
       "Campo <ide/CFOP> com conteúdo inválido: \"\""},
      {"ide CFOP", Documento("", versao, Trocar(kIde, "<CFOP>5353", "<CFOP>5.353")),
       "Campo <ide/CFOP> com conteúdo inválido: \"5.353\""},
      {"ide cMunEnv", Documento("", versao, Trocar(kIde, "<cMunEnv>3550308", "<cMunEnv>355O308")),
       "Campo <ide/cMunEnv> com conteúdo inválido: \"355O308\""},
      {"ide nCT out of range", Documento("", versao, Trocar(kIde, "<nCT>10", "<nCT>99999999999")),
       "Campo <ide/nCT> com conteúdo inválido: \"99999999999\""},
      {"ide dhEmi", Documento("", versao, Trocar(kIde, "2024-05-10T14:30:00-03:00", "10/05/2024 14h")),
       "Campo <ide/dhEmi> com conteúdo inválido: \"10/05/2024 14h\""},
      {"protocol cStat", Processado(Documento("")) , "Campo <infProt/cStat> com conteúdo inválido: \"1OO\""},
      {"vPrest vTPrest", Documento("<vPrest><vTPrest>1,2,x</vTPrest></vPrest>"),
       "Campo <vPrest/vTPrest> com conteúdo inválido: \"1,2,x\""},
      // A decimal of the layout has one form: digits and one point.
      {"vPrest vTPrest with a comma", Documento("<vPrest><vTPrest>238.643,07</vTPrest></vPrest>"),
       "Campo <vPrest/vTPrest> com conteúdo inválido: \"238.643,07\""},
      {"vPrest vRec with a comma", Documento("<vPrest><vRec>12,50</vRec></vPrest>"),
       "Campo <vPrest/vRec> com conteúdo inválido: \"12,50\""},
      {"Comp vComp", Documento("<vPrest><Comp><xNome>F</xNome><vComp>inf</vComp></Comp></vPrest>"),
       "Campo <Comp/vComp> com conteúdo inválido: \"inf\""},
      {"sender CEP", Documento("<rem><CPF>1</CPF><enderReme><CEP>0100-1000</CEP></enderReme></rem>"),
       "Campo <enderReme/CEP> com conteúdo inválido: \"0100-1000\""},
      {"delivery dProg",
       Documento("<compl><Entrega><comData><tpPer>1</tpPer><dProg>2024-02-30</dProg></comData></Entrega></compl>"),
       "Campo <comData/dProg> com conteúdo inválido: \"2024-02-30\""},
      {"delivery hProg",
       Documento("<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00:00</hProg></comHora></Entrega></compl>"),
       "Campo <comHora/hProg> com conteúdo inválido: \"25:00:00\""},
      {"delivery tpPer", Documento("<compl><Entrega><comData><tpPer>7</tpPer></comData></Entrega></compl>"),
       "Campo <comData/tpPer> com conteúdo inválido: \"7\""},
      {"road lota", Documento("<infCTeNorm><infModal><rodo><RNTRC>1</RNTRC><lota>s</lota></rodo></infModal></infCTeNorm>"),
       "Campo <rodo/lota> com conteúdo inválido: \"s\""},
      {"cancelled dEmi", Documento("<infCteAnu><chCte>1</chCte><dEmi>2024-13-45</dEmi></infCteAnu>"),
       "Campo <infCteAnu/dEmi> com conteúdo inválido: \"2024-13-45\""},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TCTeXmlReader leitor(&cte);
    leitor.Arquivo = std::string(c.campo) == "protocol cStat" ? Trocar(c.xml, "<cStat>100", "<cStat>1OO") : c.xml;
    try {
      leitor.LerXml();
      ADD_FAILURE() << c.campo << ": read";
    } catch (const EOrvoCTeException& e) {
      EXPECT_STREQ(e.what(), c.erro) << c.campo;
    }
  }

  TCTe cte;
  Ler(cte, Documento("<vPrest><vTPrest> 12.50 </vTPrest><vRec></vRec><Comp><xNome>F</xNome><vComp>-1.5</vComp>"
                     "</Comp></vPrest><rem><CPF>1</CPF><enderReme><CEP></CEP></enderReme></rem>"
                     "<compl><Entrega><comData><tpPer></tpPer><dProg></dProg></comData></Entrega></compl>",
                     versao, Trocar(kIde, "<cMunEnv>3550308", "<cMunEnv> 3550308 ")));
  EXPECT_EQ(cte.vPrest.vTPrest, 12.5);
  EXPECT_EQ(cte.vPrest.vRec, 0);
  ASSERT_EQ(cte.vPrest.Comp.Count(), 1);
  EXPECT_EQ(cte.vPrest.Comp[0]->vComp, -1.5);
  EXPECT_EQ(cte.rem.enderReme.CEP, 0);
  EXPECT_EQ(cte.compl_.Entrega.comData.dProg, 0);
  EXPECT_EQ(cte.ide.cMunEnv, 3550308);
}

TEST(CTeXmlReader, ICMS45TakesOnlyItsOwnSituations) {
  const struct {
    const char* cst;
    TCSTIcms situacao;
  } casos[] = {{"40", TCSTIcms::cst40}, {"41", TCSTIcms::cst41}, {"51", TCSTIcms::cst51}, {"45", TCSTIcms::cst20}};
  for (const auto& c : casos) {
    TCTe cte;
    cte.imp.ICMS.SituTrib = TCSTIcms::cst20;
    Ler(cte, Documento(std::string("<imp><ICMS><ICMS45><CST>") + c.cst +
                       "</CST><vICMSDeson>12.50</vICMSDeson><cBenef>SP000123</cBenef></ICMS45></ICMS></imp>"));
    EXPECT_EQ(cte.imp.ICMS.SituTrib, c.situacao) << c.cst;
    EXPECT_EQ(cte.imp.ICMS.ICMS45.vICMSDeson, 12.5) << c.cst;
    EXPECT_EQ(cte.imp.ICMS.ICMS45.cBenef, "SP000123") << c.cst;
  }
}

// The internal code of a vehicle is text: letters and leading zeros are kept.
TEST(CTeXmlReader, TheVehicleInternalCodeIsText) {
  TCTe cte;
  Ler(cte, Documento("<infCTeNorm><infModal><rodo><veic><cInt>007A</cInt><tpRod>01</tpRod><tpCar>02</tpCar></veic>"
                     "<veic><cInt>0042</cInt><tpRod>01</tpRod><tpCar>02</tpCar></veic></rodo></infModal></infCTeNorm>"));
  ASSERT_EQ(cte.infCTeNorm.rodo.veic.Count(), 2);
  EXPECT_EQ(cte.infCTeNorm.rodo.veic[0]->cInt, "007A");
  EXPECT_EQ(cte.infCTeNorm.rodo.veic[1]->cInt, "0042");
}

TEST(CTeXmlReader, TheQRTextLosesItsLiteralMarkersOnce) {
  TCTe cte;
  Ler(cte, std::string("<CTe xmlns=\"") + kNs + "\"><infCte Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\">" + kIde +
               "</infCte><infCTeSupl><qrCodCTe>&lt;![CDATA[https://q?a=1&amp;b=2]]&gt;]]&gt;</qrCodCTe></infCTeSupl>"
               "</CTe>");
  EXPECT_EQ(cte.infCTeSupl.qrCodCTe, "https://q?a=1&b=2]]>");
  TCTe secao;
  Ler(secao, std::string("<CTe><infCte Id=\"CTe35240512345678000195570010000000101123456785\" versao=\"4.00\">") + kIde +
                 "</infCte><infCTeSupl><qrCodCTe><![CDATA[https://q?a=1&b=2]]></qrCodCTe></infCTeSupl></CTe>");
  EXPECT_EQ(secao.infCTeSupl.qrCodCTe, "https://q?a=1&b=2");
}

TEST(CTeXmlReader, ReadingOneDocumentTwiceKeepsOneItemPerElement) {
  TCTe base;
  PreencherCTe(base);
  CTeCompleto(base);
  const std::string xml = Escrever(base);
  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.Arquivo = xml;
  leitor.LerXml();
  leitor.LerXml();
  EXPECT_EQ(cte.compl_.ObsCont.Count(), 1);
  EXPECT_EQ(cte.compl_.ObsFisco.Count(), 1);
  EXPECT_EQ(cte.compl_.fluxo.pass.Count(), 2);
  EXPECT_EQ(cte.autXML.Count(), 2);
  EXPECT_EQ(cte.pgtoVinc.pgto.Count(), 2);
  EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.cobr.dup.Count(), 2);
  EXPECT_EQ(cte.vPrest.Comp.Count(), 2);
  EXPECT_EQ(Escrever(cte), xml);
}

// The text reaches the parser as its UTF-8 bytes, even when its declaration names the code
// page of the file it came from.
TEST(CTeXmlReader, AccentsSurviveAnotherDeclaredEncoding) {
  TCTe cte;
  Ler(cte, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
               Documento("<compl><xObs>Ação — São Paulo</xObs></compl>"));
  EXPECT_EQ(cte.compl_.xObs, "Ação — São Paulo");
}

// An entity naming an outside file never brings that file's text into the document.
TEST(CTeXmlReader, AnExternalEntityIsNotLoaded) {
  testing::TempDir pasta;
  testing::WriteFileBytes(pasta / "segredo.txt", "SEGREDO-LOCAL");
  const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE CTe [<!ENTITY x SYSTEM \"file://" +
                          (pasta / "segredo.txt").string() + "\">]>" + Documento("<compl><xObs>A&x;B</xObs></compl>");
  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.Arquivo = xml;
  bool lido = true;
  try {
    leitor.LerXml();
  } catch (const std::exception&) {
    lido = false;  // refusing the document is as good as leaving the entity out
  }
  EXPECT_EQ(cte.compl_.xObs.find("SEGREDO"), std::string::npos) << cte.compl_.xObs;
  if (lido) {
    EXPECT_EQ(cte.compl_.xObs, "AB");
  }
}

}  // namespace
}  // namespace orvo::cte

