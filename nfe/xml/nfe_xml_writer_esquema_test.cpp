// Documents written by the NF-e writer, signed with the test company's certificate, checked
// against the official schemas and verified by xmlsec1: each must give no alert and no
// schema error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/documents/validador.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

std::filesystem::path Esquema(const char* pacote, const char* arquivo) {
  return SharedDataDir() / "schemas" / "nfe" / pacote / arquivo;
}

struct Caso {
  const char* nome;
  std::function<void(TNFe&)> preparar;
  std::vector<std::string> trechos;  // texts the final document must hold
  const char* pacote = "PL_010d_NT2026.004_v1.02";
  // A schema rejection: the text the schema's message holds.
  const char* rejeicao = nullptr;
  // The alert the writer raises for it (none expected when null).
  const char* alerta = nullptr;
};

class EsquemaNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    teste::PrepararAssinaturaDeTeste(ssl);
  }

  // Writes, signs over infNFe, writes again with the signature in place, and checks the
  // alerts, the schema and the signature. Returns the final document.
  std::string Conferir(TNFe& nfe, const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    TNFeXmlWriter writer(nfe);
    writer.IdCSRT = 1;
    writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    writer.GerarXml();
    if (nfe.infNFeSupl.qrCode.ends_with("?p=")) {  // the QR text carries the key just made
      // Offline, the text also carries the day, the total and the digest of the document.
      const bool offline = nfe.Ide.tpEmis == TOrvoTipoEmissao::teOffLine;
      nfe.infNFeSupl.qrCode += nfe.infNFe.ID.substr(3) + "|2|2|" +
                               (offline ? "10|20.00|" + std::string(56, 'B') + "|" : std::string()) + "1|" +
                               std::string(40, 'A');
      writer.GerarXml();
    } else if (nfe.infNFeSupl.qrCode.ends_with("?chNFe=")) {  // the older form, its parameters joined by "&"
      nfe.infNFeSupl.qrCode += nfe.infNFe.ID.substr(3) + "&nVersao=100&tpAmb=2&dhEmi=" + std::string(50, 'a') +
                               "&vNF=20.00&vICMS=3.60&digVal=" + std::string(56, 'b') +
                               "&cIdToken=000001&cHashQRCode=" + std::string(40, 'C');
      writer.GerarXml();
    }
    std::string alertas;
    for (const auto& a : writer.ListaDeAlertas) alertas += a + "\n";
    if (caso.alerta) {
      EXPECT_NE(alertas.find(caso.alerta), std::string::npos) << caso.nome << ": " << alertas;
    } else {
      EXPECT_EQ(alertas, "") << caso.nome;
    }

    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nfe.signature);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();

    std::string msg;
    const char* raiz = nfe.procNFe.nProt.empty() ? "nfe_v4.00.xsd" : "procNFe_v4.00.xsd";
    if (nfe.infNFe.Versao < 4.00) raiz = nfe.procNFe.nProt.empty() ? "nfe_v3.10.xsd" : "procNFe_v3.10.xsd";
    const bool valido = ssl.Validar(xml, Esquema(caso.pacote, raiz).string(), msg);
    if (caso.rejeicao) {
      EXPECT_FALSE(valido) << caso.nome << ": the schema now accepts it";
      EXPECT_NE(msg.find(caso.rejeicao), std::string::npos) << caso.nome << ": " << msg;
    } else {
      EXPECT_TRUE(valido) << caso.nome << ": " << msg << "\n" << xml;
    }

    WriteFileBytes(dir / "nfe.xml", xml);
    const auto r = teste::VerificarAssinaturaComXmlsec(dir / "nfe.xml", "infNFe");
    EXPECT_EQ(r.status, 0) << caso.nome << "\n" << r.output;
    for (const std::string& trecho : caso.trechos) {
      EXPECT_NE(xml.find(trecho), std::string::npos) << caso.nome << ": " << trecho << "\n" << xml;
    }
    return xml;
  }

  dfe::TDFeSSL ssl;
  TempDir dir;
};

TEST_F(EsquemaNFe, FixtureMatrix) {
  for (const DocumentoDaMatriz& documento : MatrizDeDocumentos()) {
    if (documento.pacote == nullptr) continue;  // no schema in the shared data: the reader's round trip alone
    const Caso caso{documento.nome, documento.preparar, documento.trechos, documento.pacote};
    SCOPED_TRACE(caso.nome);
    TNFe nfe;
    NotaCompleta(nfe);
    caso.preparar(nfe);
    const std::string xml = Conferir(nfe, caso);
    // The valid, signed document read back and written again gives the same bytes.
    TNFe lido;
    TNFeXmlReader leitor(&lido);
    leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml()) << caso.nome;
    TNFeXmlWriter writer(lido);
    writer.IdCSRT = 1;
    writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    writer.GerarXml();
    EXPECT_EQ(writer.Document().Xml(), xml) << caso.nome;
    EXPECT_EQ(lido.infNFe.ID, nfe.infNFe.ID) << caso.nome;
    EXPECT_EQ(lido.Det.Count(), nfe.Det.Count()) << caso.nome;
    ConferirAssimetrias(nfe, lido);
  }
}

// Documents the schema rejects: the writer writes what it was given and raises an alert, so
// that the rejection never passes unnoticed. A case without an alert is a rejection the writer
// does not see yet, kept here so that it stays known.
TEST_F(EsquemaNFe, SchemaRejectionsTheWriterAlerts) {
  auto umItem = [](std::function<void(TICMS&)> preparar) {
    return [preparar](TNFe& nfe) {
      TICMS& i = nfe.Det[0]->Imposto.ICMS;
      i = TICMS();
      i.vBC = Currency(20);
      i.pICMS = Currency(18);
      i.vICMS = Currency(3.6);
      i.vBCST = Currency(28);
      i.pICMSST = Currency(18);
      i.vICMSST = Currency(1.44);
      preparar(i);
    };
  };
  constexpr const char* kPacote = "PL_010d_NT2026.004_v1.02";
  const Caso casos[] = {
      {"ICMS10 com UF da partilha", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cst10;
         i.UFST = "RJ";
         i.pBCOp = Currency(50);
       }),
       {"<pBCOp>50.0000</pBCOp><UFST>RJ</UFST></ICMS10>"}, kPacote, "pBCOp", "ID:N24/UFST("},
      {"ICMS90 com UF da partilha", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cst90;
         i.UFST = "RJ";
       }),
       {"<UFST>RJ</UFST></ICMS90>"}, kPacote, "pBCOp", "ID:N24/UFST("},
      {"ICMSPart de CST 10 com desoneração do ST", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cstPart10;
         i.UFST = "RJ";
         i.vICMSSTDeson = Currency(0.5);
         i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros;
       }),
       {"<vICMSSTDeson>0.50</vICMSSTDeson>"}, kPacote, "vICMSSTDeson", "ID:N33a/vICMSSTDeson("},
      {"contingência sem data de entrada",
       [](TNFe& nfe) {
         DevolucaoEmContingencia(nfe);
         nfe.Ide.dhCont = 0;
       },
       {}, kPacote, "dhCont", "ID:B28/dhCont(Data e Hora da entrada em contingência) - Nenhum valor informado."},
      {"ajuste de competência sem mês",
       [](TNFe& nfe) {
         ReformaTransferenciaEAjuste(nfe);
         nfe.Det[1]->Imposto.IBSCBS.gAjusteCompet.competApur = 0;
       },
       {}, kPL010, "competApur", "ID:UB112/competApur() - Nenhum valor informado."},
      {"NF-e sem pagamento", [](TNFe& nfe) { nfe.pag.Clear(); }, {"<pag></pag>"}, kPacote, "detPag",
       "ID:YA01a/detPag(Grupo Detalhamento do Pagamento) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
      {"NFC-e sem pagamento",
       [](TNFe& nfe) {
         NFCeEmDinheiro(nfe);
         nfe.pag.Clear();
         nfe.pag.vTroco = Currency();
       },
       {"<pag></pag>"}, kPacote, "detPag",
       "ID:YA01a/detPag(Grupo Detalhamento do Pagamento) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
      {"documento sem itens", [](TNFe& nfe) { nfe.Det.Clear(); }, {}, kPacote, "det",
       "ID:H01/det(Detalhamento de Produtos e Serviços) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
  };
  for (const Caso& caso : casos) {
    TNFe nfe;
    NotaCompleta(nfe);
    caso.preparar(nfe);
    Conferir(nfe, caso);
  }
}

}  // namespace
}  // namespace orvo::nfe
