// mdfe/xml/mdfe_xml_reader_test.cpp — the MDF-e reader: documents of every transport mode written
// and read back, the other systems' samples read, written and read again, and one table for the
// roots, the protocol and the reader's own rules.
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/xml/mdfe_xml_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "mdfe/xml/mdfe_xml_writer_test_util.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/datas_horas_xml.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

using namespace testes;

std::string Escrever(TMDFe& doc) {
  TMDFeXmlWriter w(doc);
  w.GerarXml();
  return w.Document().Xml();
}

void Ler(TMDFe& doc, const std::string& xml) {
  TMDFeXmlReader r(&doc);
  r.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
}

// The written text as "path=text" lines, so a difference names the field.
std::string Campos(const std::string& xml) {
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(xml);
  std::string saida;
  Listar(doc.Root(), doc.Root()->LocalName(), saida);
  return saida;
}

// Every mode written, read into a new document and written again gives the same text, field by
// field; the values the text cannot show (dates, decimals, codes) are checked in the model.
TEST(MDFeXmlReader, EveryModeWrittenAndReadBack) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
  } casos[] = {
      {"rodoviario completo", PreencherRodoviarioCompleto}, {"carga propria", PreencherCargaPropria},
      {"aereo", PreencherAereo},                            {"aquaviario", PreencherAquaviario},
      {"ferroviario", PreencherFerroviario},
  };
  for (const auto& c : casos) {
    TMDFe original;
    c.preencher(original);
    original.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=1&tpAmb=2";
    original.procMDFe.tpAmb = TOrvoTipoAmbiente::taHomologacao;
    original.procMDFe.chDFe = "41211022545265000108580260000004081908511405";
    original.procMDFe.dhRecbto = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 31, 0);
    original.procMDFe.nProt = "941210000016541";
    original.procMDFe.cStat = 100;
    original.procMDFe.xMotivo = "Autorizado o uso do MDF-e";
    const std::string primeiro = Escrever(original);

    TMDFe lido;
    Ler(lido, primeiro);
    EXPECT_EQ(Campos(Escrever(lido)), Campos(primeiro)) << c.nome;

    EXPECT_EQ(lido.infMDFe.Id, original.infMDFe.Id) << c.nome;
    EXPECT_EQ(lido.infMDFe.versao, 3.0) << c.nome;
    EXPECT_EQ(lido.Ide.modelo, "58") << c.nome;
    EXPECT_EQ(lido.Ide.modal, original.Ide.modal) << c.nome;
    EXPECT_EQ(lido.Ide.dhEmi, original.Ide.dhEmi) << c.nome;
    EXPECT_EQ(lido.Ide.tpEmit, original.Ide.tpEmit) << c.nome;
    EXPECT_EQ(lido.procMDFe.dhRecbto, original.procMDFe.dhRecbto) << c.nome;
    EXPECT_EQ(lido.procMDFe.nProt, "941210000016541") << c.nome;
    EXPECT_EQ(lido.procMDFe.chDFe, original.procMDFe.chDFe) << c.nome;
    EXPECT_EQ(lido.infMDFeSupl.qrCodMDFe, original.infMDFeSupl.qrCodMDFe) << c.nome;
    EXPECT_EQ(lido.tot.qCarga, original.tot.qCarga) << c.nome;
    EXPECT_EQ(lido.tot.cUnid, original.tot.cUnid) << c.nome;
    EXPECT_EQ(lido.aereo.dVoo, original.aereo.dVoo) << c.nome;
    EXPECT_EQ(lido.ferrov.dhTrem, original.ferrov.dhTrem) << c.nome;
    EXPECT_EQ(lido.aquav.tpNav, original.aquav.tpNav) << c.nome;
    EXPECT_EQ(lido.prodPred.infLocalDescarrega.latitude, original.prodPred.infLocalDescarrega.latitude) << c.nome;
    EXPECT_EQ(lido.rodo.veicTracao.prop.tpProp, original.rodo.veicTracao.prop.tpProp) << c.nome;
    const TinfANTT& a = original.rodo.infANTT;
    const TinfANTT& b = lido.rodo.infANTT;
    ASSERT_EQ(b.infPag.Count(), a.infPag.Count()) << c.nome;
    for (int i = 0; i < a.infPag.Count(); ++i) {
      EXPECT_EQ(b.infPag[i]->indAntecipaAdiant, a.infPag[i]->indAntecipaAdiant) << c.nome << i;
      EXPECT_EQ(b.infPag[i]->tpAntecip, a.infPag[i]->tpAntecip) << c.nome << i;
      ASSERT_EQ(b.infPag[i]->infPrazo.Count(), a.infPag[i]->infPrazo.Count()) << c.nome << i;
      for (int j = 0; j < a.infPag[i]->infPrazo.Count(); ++j)
        EXPECT_EQ(b.infPag[i]->infPrazo[j]->dVenc, a.infPag[i]->infPrazo[j]->dVenc) << c.nome << i << j;
    }
    ASSERT_EQ(lido.infDoc.infMunDescarga.Count(), original.infDoc.infMunDescarga.Count()) << c.nome;
    for (int i = 0; i < original.infDoc.infMunDescarga.Count(); ++i) {
      const TinfMunDescargaCollectionItem& m1 = *original.infDoc.infMunDescarga[i];
      const TinfMunDescargaCollectionItem& m2 = *lido.infDoc.infMunDescarga[i];
      ASSERT_EQ(m2.infCTe.Count(), m1.infCTe.Count()) << c.nome;
      for (int j = 0; j < m1.infCTe.Count(); ++j) {
        EXPECT_EQ(m2.infCTe[j]->indPrestacaoParcial, m1.infCTe[j]->indPrestacaoParcial) << c.nome;
        EXPECT_EQ(m2.infCTe[j]->infEntregaParcial.qtdParcial, m1.infCTe[j]->infEntregaParcial.qtdParcial) << c.nome;
      }
    }

    // A second reading of the same text gives the same lists, not doubled ones.
    Ler(lido, primeiro);
    EXPECT_EQ(Campos(Escrever(lido)), Campos(primeiro)) << c.nome;
  }
}

std::filesystem::path PastaAmostras() { return testing::SharedDataDir() / "samples/mdfe/sped-da"; }

// Other systems' files: each reads, and what is written from it reads into the same document.
// The writer never writes veicPrincipal, cMsg and xMsg, and rewrites the key's Id, cDV and cMDF
// from the fields; the comparison is of the two written texts, which leave all of those aside.
// A sample whose Id its own fields do not give (mdfe_modelo_nao_valido.xml) is written under
// another key beside its protocol, which then is no longer this document's: read again, it has
// none.
TEST(MDFeXmlReaderAmostras, ReadWrittenAndReadAgain) {
  ZonaDosEstados zona;
  int lidas = 0;
  int chavesReescritas = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(PastaAmostras())) {
    const std::string nome = entrada.path().filename().string();
    TMDFe primeiro;
    ASSERT_NO_THROW(Ler(primeiro, testing::ReadFileBytes(entrada.path()))) << nome;
    EXPECT_FALSE(primeiro.infMDFe.Id.empty()) << nome;
    const std::string idLido = primeiro.infMDFe.Id;
    const std::string escrito = Escrever(primeiro);
    TMDFe segundo;
    Ler(segundo, escrito);
    EXPECT_EQ(segundo.Ide.dhEmi, primeiro.Ide.dhEmi) << nome;
    ++lidas;
    if (segundo.infMDFe.Id != idLido && !primeiro.procMDFe.nProt.empty()) {
      ++chavesReescritas;
      EXPECT_EQ(segundo.procMDFe.nProt, "") << nome;
      EXPECT_EQ(segundo.procMDFe.cStat, 0) << nome;
      TMDFe semProtocolo = primeiro;
      semProtocolo.procMDFe.nProt.clear();
      EXPECT_EQ(Campos(Escrever(segundo)), Campos(Escrever(semProtocolo))) << nome;
      continue;
    }
    EXPECT_EQ(Campos(Escrever(segundo)), Campos(escrito)) << nome;
    EXPECT_EQ(segundo.procMDFe.nProt, primeiro.procMDFe.nProt) << nome;
    EXPECT_EQ(segundo.procMDFe.cStat, primeiro.procMDFe.cStat) << nome;
    EXPECT_EQ(segundo.procMDFe.dhRecbto, primeiro.procMDFe.dhRecbto) << nome;
  }
  EXPECT_GE(lidas, 11);
  EXPECT_EQ(chavesReescritas, 1);
}

// Other systems' documents written again keep every date-time as they carried it, offset
// included ("-00:00", "-02:00" of the former summer time), whatever the host's zone. Groups the
// document model does not hold (the closing and cancellation events some files append) are not
// written, so only the date-times of written paths are compared.
TEST(MDFeXmlReaderAmostras, WrittenAgainKeepEveryDateTimeWithItsOffset) {
  for (const char* zona : {"UTC", "America/Sao_Paulo"}) {
    testing::WithTimeZone(zona, [&] {
      int comparadas = 0;
      for (const auto& entrada : std::filesystem::directory_iterator(PastaAmostras())) {
        const std::string nome = entrada.path().filename().string();
        const std::string original = testing::ReadFileBytes(entrada.path());
        TMDFe doc;
        Ler(doc, original);
        comparadas += testing::CompararDatasHoras(Campos(original), Campos(Escrever(doc)), std::string(zona) + " " + nome);
      }
      // The samples' dhEmi and dhRecbto, but for mdfe_2025.xml: its protocol names another key,
      // so it is written as a bare MDFe whose paths are not the original's.
      EXPECT_GE(comparadas, 16) << zona;
    });
  }
}

TEST(MDFeXmlReaderAmostras, WhatIsReadFromTheSamplesFieldByField) {
  TMDFe doc;
  Ler(doc, testing::ReadFileBytes(PastaAmostras() / "41200879549135000160580260000004061987672979-mdfe.xml"));
  EXPECT_EQ(doc.procMDFe.cStat, 100);
  EXPECT_FALSE(doc.procMDFe.nProt.empty());
  EXPECT_NE(doc.procMDFe.dhRecbto, 0);
  EXPECT_EQ(doc.Ide.modelo, "58");
  EXPECT_EQ(doc.infMDFe.Id, "MDFe41200879549135000160580260000004061987672979");
  EXPECT_FALSE(doc.signature.SignatureValue.empty());
  EXPECT_EQ(doc.signature.URI, "#" + doc.infMDFe.Id);
  EXPECT_EQ(doc.infMDFeSupl.qrCodMDFe.find("CDATA"), std::string::npos);
}

// The valid sample, rewritten and signed again with the test certificate, still passes the schema.
TEST(MDFeXmlReaderAmostras, TheValidSampleRewrittenAndSignedStillValidates) {
  TMDFe doc;
  Ler(doc, testing::ReadFileBytes(PastaAmostras() / "43240186933033000100580010000045181240181540-rep.xml"));
  doc.signature = dfe::TSignature();
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const std::string assinado = ssl.Assinar(Escrever(doc), "MDFe", "infMDFe");
  const std::filesystem::path esquema =
      testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03/mdfe_v3.00.xsd";
  std::string msg;
  EXPECT_TRUE(ssl.Validar(assinado, esquema.string(), msg)) << msg << "\n" << assinado;
}

// ---- The reader's own rules ---------------------------------------------------------------

const char* const kProt =
    "<protMDFe versao=\"3.00\"><infProt><tpAmb>{AMB}</tpAmb><verAplic>RS1</verAplic>"
    "<chMDFe>41211022545265000108580260000004081908511405</chMDFe>"
    "<dhRecbto>2021-10-09T13:42:31-03:00</dhRecbto><nProt>941210000016541</nProt>"
    "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo><cMsg>7</cMsg>"
    "<xMsg>mensagem</xMsg></infProt></protMDFe>";

const char* const kMDFe =
    "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe41211022545265000108580260000004081908511405\" versao=\"{VER}\">"
    "<ide><cUF>41</cUF><tpAmb>2</tpAmb><mod>58</mod><modal>{MODAL}</modal>"
    "<dhEmi>2021-10-09T13:42:27-03:00</dhEmi><indCanalVerde>1</indCanalVerde></ide>"
    "<infModal versaoModal=\"3.00\">{MODO}</infModal>{RESTO}</infMDFe>{SUPL}</MDFe>";

std::string Substituir(std::string texto, const std::string& marca, const std::string& valor) {
  for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + valor.size()))
    texto.replace(p, marca.size(), valor);
  return texto;
}

struct Montagem {
  std::string raiz{};  // empty: the MDFe alone
  std::string amb = "2";
  std::string versao = "3.00";
  std::string modal = "1";
  std::string modo{};
  std::string resto{};
  std::string supl{};
  bool comMDFe = true;
  bool comProt = true;

  std::string Xml() const {
    std::string mdfe = Substituir(kMDFe, "{VER}", versao);
    mdfe = Substituir(mdfe, "{MODAL}", modal);
    mdfe = Substituir(mdfe, "{MODO}", modo);
    mdfe = Substituir(mdfe, "{RESTO}", resto);
    mdfe = Substituir(mdfe, "{SUPL}", supl);
    if (raiz.empty()) return mdfe;
    const std::string prot = comProt ? Substituir(kProt, "{AMB}", amb) : "";
    return "<" + raiz + " xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" + (comMDFe ? mdfe : "") +
           prot + "</" + raiz + ">";
  }
};

TEST(MDFeXmlReader, RootsProtocolAndFrameErrors) {
  const rtl::TDateTime recebido = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 31, 0);
  const struct {
    const char* nome;
    std::function<std::string()> xml;
    const char* erro;  // empty: reads
    std::function<void(const TMDFe&)> verificar;
  } casos[] = {
      {"mdfeProc", [] { return Montagem{.raiz = "mdfeProc"}.Xml(); }, "",
       [&](const TMDFe& d) {
         EXPECT_EQ(d.procMDFe.cStat, 100);
         EXPECT_EQ(d.procMDFe.nProt, "941210000016541");
         EXPECT_EQ(d.procMDFe.dhRecbto, recebido);
         EXPECT_EQ(d.procMDFe.tpAmb, TOrvoTipoAmbiente::taHomologacao);
         EXPECT_EQ(d.procMDFe.chDFe, "41211022545265000108580260000004081908511405");
         EXPECT_EQ(d.procMDFe.cMsg, 7);
         EXPECT_EQ(d.procMDFe.xMsg, "mensagem");
         EXPECT_EQ(d.procMDFe.digVal, "abc=");
         EXPECT_EQ(d.infMDFe.Id, "MDFe41211022545265000108580260000004081908511405");
       }},
      {"MDFeProc", [] { return Montagem{.raiz = "MDFeProc"}.Xml(); }, "",
       [&](const TMDFe& d) {
         EXPECT_EQ(d.procMDFe.cStat, 100);
         EXPECT_EQ(d.infMDFe.Id, "MDFe41211022545265000108580260000004081908511405");
       }},
      {"MDFe alone leaves the protocol", [] { return Montagem{}.Xml(); }, "",
       [](const TMDFe& d) {
         EXPECT_EQ(d.procMDFe.cStat, 0);
         EXPECT_EQ(d.procMDFe.tpAmb, TOrvoTipoAmbiente::taProducao);
         EXPECT_EQ(d.infMDFe.Id, "MDFe41211022545265000108580260000004081908511405");
       }},
      {"mdfeProc without MDFe", [] { return Montagem{.raiz = "mdfeProc", .comMDFe = false}.Xml(); }, "",
       [](const TMDFe& d) {
         EXPECT_EQ(d.procMDFe.cStat, 100);
         EXPECT_EQ(d.infMDFe.Id, "");
       }},
      {"mdfeProc without protMDFe", [] { return Montagem{.raiz = "mdfeProc", .comProt = false}.Xml(); }, "",
       [](const TMDFe& d) {
         EXPECT_EQ(d.procMDFe.cStat, 0);
         EXPECT_EQ(d.infMDFe.Id, "MDFe41211022545265000108580260000004081908511405");
       }},
      {"case of the root counts", [] { return Montagem{.raiz = "MdfeProc"}.Xml(); }, "Arquivo xml incorreto.", nullptr},
      {"enviMDFe", [] { return Montagem{.raiz = "enviMDFe", .comProt = false}.Xml(); }, "Arquivo xml incorreto.",
       nullptr},
      {"no Id",
       [] { return Substituir(Montagem{}.Xml(), "Id=\"MDFe41211022545265000108580260000004081908511405\"", ""); }, "Não encontrei o atributo: Id", nullptr},
      {"no versao",
       [] { return Substituir(Montagem{}.Xml(), "versao=\"3.00\"", ""); }, "Não encontrei o atributo: versao",
       nullptr},
      {"versao no number", [] { return Montagem{.versao = "3,0O"}.Xml(); },
       "Campo <infMDFe/versao> com conteúdo inválido: \"3,0O\"", nullptr},
      {"versao empty", [] { return Montagem{.versao = ""}.Xml(); }, "Campo <infMDFe/versao> com conteúdo inválido: \"\"",
       nullptr},
      {"protocol environment 3", [] { return Montagem{.raiz = "mdfeProc", .amb = "3"}.Xml(); },
       "Valor string inválido para TOrvoTipoAmbiente: 3", nullptr},
      {"protocol environment absent", [] { return Montagem{.raiz = "mdfeProc", .amb = ""}.Xml(); },
       "Valor string inválido para TOrvoTipoAmbiente: ", nullptr},
  };
  for (const auto& c : casos) {
    TMDFe doc;
    TMDFeXmlReader r(&doc);
    r.Arquivo = c.xml();
    if (*c.erro) {
      try {
        r.LerXml();
        ADD_FAILURE() << c.nome << ": no error";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), c.erro) << c.nome;
      }
      continue;
    }
    ASSERT_TRUE(r.LerXml()) << c.nome;
    c.verificar(doc);
  }
}

// A processed file may join a manifest with another one's protocol, and a cancelled one carries
// the reply to its cancellation event: the protocol is taken only when it names the manifest's
// key, the cancellation only when it is a registered 110111 of that key.
TEST(MDFeXmlReader, TheProtocolAndTheCancellationOfTheManifestsOwnKey) {
  const std::string chave = "41211022545265000108580260000004081908511405";
  const std::string outra = "41211022545265000108580260000004091908511400";
  auto cancelamento = [](const std::string& ch, const char* tpEvento, const char* cStat) {
    return std::string("<retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><cStat>") + cStat +
           "</cStat><chMDFe>" + ch + "</chMDFe><tpEvento>" + tpEvento +
           "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>941210000016542</nProt></infEvento></retEventoMDFe>";
  };
  const struct {
    const char* nome;
    std::string protocolo;  // the infProt's key
    std::string depois;     // after protMDFe
    const char* nProt;
    bool cancelado;
  } casos[] = {
      {"its own key", chave, "", "941210000016541", false},
      {"another key", outra, "", "", false},
      {"no key", "", "", "", false},
      {"cancelled in procCancMDFe", chave, "<procCancMDFe>" + cancelamento(chave, "110111", "135") + "</procCancMDFe>",
       "941210000016541", true},
      {"cancelled beside the protocol", chave, cancelamento(chave, "110111", "155"), "941210000016541", true},
      {"another manifest's cancellation", chave,
       "<procCancMDFe>" + cancelamento(outra, "110111", "135") + "</procCancMDFe>", "941210000016541", false},
      {"a cancellation refused", chave, cancelamento(chave, "110111", "218"), "941210000016541", false},
      {"a closing", chave, cancelamento(chave, "110112", "135"), "941210000016541", false},
  };
  for (const auto& c : casos) {
    std::string xml = Substituir(Montagem{.raiz = "mdfeProc"}.Xml(), "<chMDFe>" + chave, "<chMDFe>" + c.protocolo);
    xml = Substituir(xml, "</mdfeProc>", c.depois + "</mdfeProc>");
    TMDFe doc;
    doc.CanceladoNoArquivo = true;  // a former reading's mark goes
    Ler(doc, xml);
    EXPECT_EQ(doc.procMDFe.nProt, c.nProt) << c.nome;
    EXPECT_EQ(doc.procMDFe.cStat, *c.nProt ? 100 : 0) << c.nome;
    EXPECT_EQ(doc.CanceladoNoArquivo, c.cancelado) << c.nome;
  }
  // A cut file that does not parse leaves no former reading's mark either.
  TMDFe cortado;
  cortado.CanceladoNoArquivo = true;
  TMDFeXmlReader leitor(&cortado);
  leitor.Arquivo = "<mdfeProc versao=\"3.00\"><MDFe><infMDFe";
  EXPECT_ANY_THROW(leitor.LerXml());
  EXPECT_FALSE(cortado.CanceladoNoArquivo);

  // The other systems' files: one cancelled, one whose protocol names another issuer's key.
  TMDFe cancelado;
  Ler(cancelado, testing::ReadFileBytes(PastaAmostras() / "41200879549135000160580260000004071215501196-mdfe.xml"));
  EXPECT_TRUE(cancelado.CanceladoNoArquivo);
  EXPECT_EQ(cancelado.procMDFe.nProt, "941200000019291");
  TMDFe outroProtocolo;
  Ler(outroProtocolo, testing::ReadFileBytes(PastaAmostras() / "mdfe_2025.xml"));
  EXPECT_EQ(outroProtocolo.infMDFe.Id, "MDFe43250509231544000139580010000050701307347338");
  EXPECT_EQ(outroProtocolo.procMDFe.nProt, "");
  EXPECT_EQ(outroProtocolo.procMDFe.cStat, 0);
  EXPECT_FALSE(outroProtocolo.CanceladoNoArquivo);
}

TEST(MDFeXmlReader, FrameErrorsAreGeneralRuntimeErrors) {
  TMDFeXmlReader semDestino(nullptr);
  semDestino.Arquivo = "<MDFe/>";
  EXPECT_THROW(
      {
        try {
          semDestino.LerXml();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Destino não informado, informe a classe [TMDFe] de destino.");
          throw;
        }
      },
      std::runtime_error);
  TMDFe doc;
  TMDFeXmlReader vazio(&doc);
  try {
    vazio.LerXml();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Arquivo xml da MDFe não carregado.");
  }
}

TEST(MDFeXmlReader, FieldRules) {
  const std::string rodoBase = "<rodo><infANTT>{ANTT}</infANTT>{VEIC}</rodo>";
  const struct {
    const char* nome;
    Montagem m;
    std::function<void(TMDFe&)> antes;  // may be null
    std::function<void(const TMDFe&)> verificar;
  } casos[] = {
      {"dhEmi keeps the wall-clock time", Montagem{}, nullptr,
       [](const TMDFe& d) { EXPECT_EQ(d.Ide.dhEmi, rtl::EncodeDateTime(2021, 10, 9, 13, 42, 27, 0)); }},
      {"indCanalVerde 1 at 3.00", Montagem{}, nullptr,
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.indCanalVerde, TIndicador::tiSim);
         EXPECT_EQ(d.Ide.indCarregaPosterior, TIndicador::tiNao);
       }},
      {"indCanalVerde ignored at 1.00", Montagem{.versao = "1.00"},
       [](TMDFe& d) { d.Ide.indCarregaPosterior = TIndicador::tiSim; },
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.indCanalVerde, TIndicador::tiNao);
         EXPECT_EQ(d.Ide.indCarregaPosterior, TIndicador::tiSim);
       }},
      {"modal 2 reads no rodo", Montagem{.modal = "2", .modo = "<rodo><codAgPorto>X</codAgPorto></rodo>"}, nullptr,
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.modal, TModalMDFe::moAereo);
         EXPECT_EQ(d.rodo.codAgPorto, "");
       }},
      {"CPFPg lands in CNPJPg",
       Montagem{.modo = "<rodo><infANTT><valePed><disp><CNPJForn>1</CNPJForn><CPFPg>52998224725</CPFPg>"
                        "</disp></valePed><infPag><xNome>P</xNome><tpAntecip>1</tpAntecip></infPag></infANTT></rodo>"},
       [](TMDFe& d) { d.rodo.infANTT.valePed.disp.New(); },
       [](const TMDFe& d) {
         ASSERT_EQ(d.rodo.infANTT.valePed.disp.Count(), 1);
         EXPECT_EQ(d.rodo.infANTT.valePed.disp[0]->CNPJPg, "52998224725");
         ASSERT_EQ(d.rodo.infANTT.infPag.Count(), 1);
         EXPECT_EQ(d.rodo.infANTT.infPag[0]->indAntecipaAdiant, TIndicador::tiNao);
         EXPECT_EQ(d.rodo.infANTT.infPag[0]->tpAntecip, TtpAntecip::taPermiteAntecipar);
       }},
      {"veicPrincipal after veicTracao wins, owner kept",
       Montagem{.modo = "<rodo><veicTracao><placa>AAA1111</placa><tara>1</tara><prop><xNome>DONO</xNome></prop>"
                        "<condutor><xNome>A</xNome><CPF>1</CPF></condutor><tpRod>01</tpRod></veicTracao>"
                        "<veicPrincipal><placa>BBB2222</placa><tara>2</tara><condutor><xNome>B</xNome>"
                        "<CPF>2</CPF></condutor></veicPrincipal></rodo>"},
       nullptr,
       [](const TMDFe& d) {
         const TveicTracao& v = d.rodo.veicTracao;
         EXPECT_EQ(v.placa, "BBB2222");
         EXPECT_EQ(v.tara, 2);
         EXPECT_EQ(v.prop.xNome, "DONO");
         ASSERT_EQ(v.condutor.Count(), 1);
         EXPECT_EQ(v.condutor[0]->xNome, "B");
       }},
      {"nViag and tpNav", Montagem{.modal = "3", .modo = "<aquav><nViag>77</nViag><tpNav>1</tpNav></aquav>"}, nullptr,
       [](const TMDFe& d) {
         EXPECT_EQ(d.aquav.nViagem, "77");
         EXPECT_EQ(d.aquav.tpNav, TTipoNavegacao::tnCabotagem);
       }},
      {"nAver keeps its blanks, qrCod loses the markers",
       Montagem{.resto = "<seg><nApol> A </nApol><nAver> 12 </nAver><nAver>3</nAver></seg>",
                .supl = "<infMDFeSupl><qrCodMDFe>&lt;![CDATA[https://x?a=1&amp;b=2]]&gt;</qrCodMDFe></infMDFeSupl>"},
       nullptr,
       [](const TMDFe& d) {
         ASSERT_EQ(d.seg.Count(), 1);
         EXPECT_EQ(d.seg[0]->nApol, "A");
         ASSERT_EQ(d.seg[0]->aver.Count(), 2);
         EXPECT_EQ(d.seg[0]->aver[0]->nAver, " 12 ");
         EXPECT_EQ(d.infMDFeSupl.qrCodMDFe, "https://x?a=1&b=2");
       }},
      {"an absent group stays, an absent list empties",
       Montagem{.resto = ""},
       [](TMDFe& d) {
         d.tot.qCTe = 5;
         d.lacres.New()->nLacre = "L";
         d.rodo.veicReboque.New();
       },
       [](const TMDFe& d) {
         EXPECT_EQ(d.tot.qCTe, 5);
         EXPECT_EQ(d.lacres.Count(), 0);
         EXPECT_EQ(d.rodo.veicReboque.Count(), 1);  // rodo is absent
       }},
      {"CT-e without indPrestacaoParcial",
       Montagem{.resto = "<infDoc><infMunDescarga><cMunDescarga>1</cMunDescarga><infCTe><chCTe>K</chCTe></infCTe>"
                         "<infCTe><chCTe>L</chCTe><indPrestacaoParcial>1</indPrestacaoParcial></infCTe>"
                         "</infMunDescarga></infDoc>"},
       nullptr,
       [](const TMDFe& d) {
         ASSERT_EQ(d.infDoc.infMunDescarga.Count(), 1);
         const TinfCTeCollection& ctes = d.infDoc.infMunDescarga[0]->infCTe;
         ASSERT_EQ(ctes.Count(), 2);
         EXPECT_EQ(ctes[0]->indPrestacaoParcial, TIndicadorEx::tieNenhum);
         EXPECT_EQ(ctes[1]->indPrestacaoParcial, TIndicadorEx::tieSim);
       }},
      {"empty fields and values written loosely",
       Montagem{.resto = "<emit><enderEmit><CEP>01001-000</CEP></enderEmit></emit>"
                         "<tot><qCTe></qCTe><cUnid></cUnid><qCarga> 1.5 </qCarga></tot>"},
       [](TMDFe& d) { d.tot.cUnid = TUnidMed::uTON; },
       [](const TMDFe& d) {
         EXPECT_EQ(d.emit.enderEmit.CEP, 1001000);
         EXPECT_EQ(d.tot.qCTe, 0);
         EXPECT_EQ(d.tot.cUnid, TUnidMed::uM3);
         EXPECT_EQ(d.tot.qCarga, 1.5);
       }},
      {"another system's unset owner type reads as before",
       Montagem{.modo = "<rodo><veicTracao><placa>AAA1111</placa><prop><xNome>DONO</xNome><tpProp>-1</tpProp>"
                        "</prop></veicTracao></rodo>"},
       nullptr, [](const TMDFe& d) { EXPECT_EQ(d.rodo.veicTracao.prop.tpProp, TtpProp::tpTACAgregado); }},
  };
  for (const auto& c : casos) {
    TMDFe doc;
    if (c.antes) c.antes(doc);
    TMDFeXmlReader r(&doc);
    r.Arquivo = c.m.Xml();
    ASSERT_TRUE(r.LerXml()) << c.nome;
    SCOPED_TRACE(c.nome);
    c.verificar(doc);
  }
}

// A number, date or code field holding text that is not a value of its type stops the read,
// naming the group, the field and the text; what was read before stays.
TEST(MDFeXmlReader, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  const std::string nf = "<infDoc><infMunDescarga><infNF><CNPJ>1</CNPJ>{NF}</infNF></infMunDescarga></infDoc>";
  const struct {
    const char* campo;
    std::string xml;
    const char* erro;
  } casos[] = {
      {"ide tpAmb", Substituir(Montagem{}.Xml(), "<tpAmb>2</tpAmb>", "<tpAmb>9</tpAmb>"),
       "Campo <ide/tpAmb> com conteúdo inválido: \"9\""},
      {"ide modal", Montagem{.modal = "rodo"}.Xml(), "Campo <ide/modal> com conteúdo inválido: \"rodo\""},
      {"ide dhEmi", Substituir(Montagem{}.Xml(), "2021-10-09T13:42:27-03:00", "ontem"),
       "Campo <ide/dhEmi> com conteúdo inválido: \"ontem\""},
      {"protocol dhRecbto", Substituir(Montagem{.raiz = "mdfeProc"}.Xml(), "2021-10-09T13:42:31", "2021-13-09T13:42:31"),
       "Campo <infProt/dhRecbto> com conteúdo inválido: \"2021-13-09T13:42:31-03:00\""},
      {"protocol cStat", Substituir(Montagem{.raiz = "mdfeProc"}.Xml(), "<cStat>100", "<cStat>1OO"),
       "Campo <infProt/cStat> com conteúdo inválido: \"1OO\""},
      {"tot cUnid", Montagem{.resto = "<tot><cUnid>99</cUnid></tot>"}.Xml(),
       "Campo <tot/cUnid> com conteúdo inválido: \"99\""},
      {"tot qCTe", Montagem{.resto = "<tot><qCTe>3a</qCTe></tot>"}.Xml(),
       "Campo <tot/qCTe> com conteúdo inválido: \"3a\""},
      {"tot qCTe out of range", Montagem{.resto = "<tot><qCTe>4294967296</qCTe></tot>"}.Xml(),
       "Campo <tot/qCTe> com conteúdo inválido: \"4294967296\""},
      {"tot vCarga", Montagem{.resto = "<tot><vCarga>R$ 10,00</vCarga></tot>"}.Xml(),
       "Campo <tot/vCarga> com conteúdo inválido: \"R$ 10,00\""},
      {"tot qCarga", Montagem{.resto = "<tot><qCarga>nan</qCarga></tot>"}.Xml(),
       "Campo <tot/qCarga> com conteúdo inválido: \"nan\""},
      // A decimal of the layout has one form: digits and one point.
      {"tot vCarga with a comma", Montagem{.resto = "<tot><vCarga>238.643,07</vCarga></tot>"}.Xml(),
       "Campo <tot/vCarga> com conteúdo inválido: \"238.643,07\""},
      {"issuer CEP", Montagem{.resto = "<emit><enderEmit><CEP>01001-00a</CEP></enderEmit></emit>"}.Xml(),
       "Campo <enderEmit/CEP> com conteúdo inválido: \"01001-00a\""},
      {"owner tpProp", Montagem{.modo = "<rodo><veicTracao><prop><tpProp>3</tpProp></prop></veicTracao></rodo>"}.Xml(),
       "Campo <prop/tpProp> com conteúdo inválido: \"3\""},
      {"CT-e indPrestacaoParcial",
       Montagem{.resto = "<infDoc><infMunDescarga><infCTe><chCTe>K</chCTe><indPrestacaoParcial>2"
                         "</indPrestacaoParcial></infCTe></infMunDescarga></infDoc>"}
           .Xml(),
       "Campo <infCTe/indPrestacaoParcial> com conteúdo inválido: \"2\""},
      {"paper invoice without nNF", Montagem{.resto = Substituir(nf, "{NF}", "")}.Xml(),
       "Campo <infNF/nNF> com conteúdo inválido: \"\""},
      {"paper invoice nNF", Montagem{.resto = Substituir(nf, "{NF}", "<nNF>12A</nNF>")}.Xml(),
       "Campo <infNF/nNF> com conteúdo inválido: \"12A\""},
      {"paper invoice dEmi", Montagem{.resto = Substituir(nf, "{NF}", "<nNF>1</nNF><dEmi>2021-02-30</dEmi>")}.Xml(),
       "Campo <infNF/dEmi> com conteúdo inválido: \"2021-02-30\""},
  };
  for (const auto& c : casos) {
    TMDFe doc;
    TMDFeXmlReader r(&doc);
    r.Arquivo = c.xml;
    try {
      r.LerXml();
      ADD_FAILURE() << c.campo << ": read";
    } catch (const EOrvoMDFeException& e) {
      EXPECT_STREQ(e.what(), c.erro) << c.campo;
    }
    // The key is read first, the protocol that must name it next, the groups after.
    EXPECT_EQ(doc.infMDFe.Id, "MDFe41211022545265000108580260000004081908511405") << c.campo << ": what was read before stays";
  }
  TMDFe doc;
  Ler(doc, Montagem{.resto = "<infDoc><infMunDescarga><infNF><nNF> 123 </nNF></infNF></infMunDescarga></infDoc>"}.Xml());
  EXPECT_EQ(doc.infDoc.infMunDescarga[0]->infNF[0]->nNF, 123);
}

}  // namespace
}  // namespace orvo::mdfe
