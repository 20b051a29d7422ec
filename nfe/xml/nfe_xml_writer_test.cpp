#include "nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_document.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using dfe::TOrvoXmlDocument;
using dfe::TOrvoXmlNode;

// A key with a correct check digit, issuer and date.
const std::string& ChaveValida() {
  static const std::string chave = dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2024, 5, 6), "11222333000181", 1,
                                                            100, 1, 12345678, 55);
  return chave;
}

// The test NF-e, its registrations typed with their punctuation, paid in cash; free of
// findings.
void PreencherNFe(TNFe& nfe) {
  PreencherNFeDeTeste(nfe);
  nfe.Emit.IE = "110.042.490.114";
  nfe.Dest.CNPJCPF = "123.456.789-09";
  nfe.pag.New()->vPag = Currency(20);
}

// The written document, parsed again, with look-ups by path of local names.
struct Escrita {
  std::string xml;
  TOrvoXmlDocument doc;

  explicit Escrita(TNFeXmlWriter& writer) {
    writer.GerarXml();
    xml = writer.Document().Xml();
    doc.LoadFromXml(xml);
  }
  // The element at the path below the root ("infNFe/ide"); null when absent.
  TOrvoXmlNode* No(const std::string& caminho) const {
    TOrvoXmlNode* no = doc.Root();
    size_t inicio = 0;
    while (no && inicio <= caminho.size()) {
      size_t fim = caminho.find('/', inicio);
      if (fim == std::string::npos) fim = caminho.size();
      no = no->Childrens().FindAnyNs(caminho.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
    return no;
  }
  std::string Texto(const std::string& caminho) const {
    TOrvoXmlNode* no = No(caminho);
    return no ? no->Content() : "<ausente>";
  }
  std::vector<std::string> Filhos(const std::string& caminho) const {
    std::vector<std::string> nomes;
    TOrvoXmlNode* no = caminho.empty() ? doc.Root() : No(caminho);
    if (!no) return {"<ausente>"};
    for (TOrvoXmlNode* filho : no->Childrens()) {
      if (filho->NodeType() == dfe::TOrvoXmlNodeType::ntElement) nomes.push_back(filho->LocalName());
    }
    return nomes;
  }
};

// The text of the child element, "<ausente>" when there is none.
std::string TextoDe(const TOrvoXmlNode* no, const char* nome) {
  const TOrvoXmlNode* filho = no ? no->Childrens().FindAnyNs(nome) : nullptr;
  return filho ? filho->Content() : "<ausente>";
}

std::string Juntar(const std::vector<std::string>& nomes) {
  std::string r;
  for (const auto& n : nomes) r += (r.empty() ? "" : " ") + n;
  return r;
}

std::string Alertas(const TNFeXmlWriter& writer) {
  std::string r;
  for (const auto& a : writer.ListaDeAlertas) r += a + "\n";
  return r;
}

class NFeXmlWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { PreencherNFe(nfe); }
  TNFe nfe;
  TNFeXmlWriter writer{nfe};
  TDetCollectionItem& Item() { return *nfe.Det.Items(0); }
};

// ---- Frame ----------------------------------------------------------------------------

TEST_F(NFeXmlWriterTest, CompleteDocumentHasNoAlertsAndTheFrameOrder) {
  Escrita e(writer);
  EXPECT_EQ(Alertas(writer), "");
  EXPECT_EQ(e.doc.Root()->LocalName(), "NFe");
  EXPECT_NE(e.xml.find("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe"), std::string::npos)
      << e.xml;
  EXPECT_NE(e.xml.find("versao=\"4.00\""), std::string::npos);
  EXPECT_EQ(Juntar(e.Filhos("infNFe")), "ide emit dest det total transp pag");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det")), "prod imposto");
  EXPECT_EQ(e.No("infNFe/det")->Attributes().GetItem("nItem")->Content(), "1");
}

TEST_F(NFeXmlWriterTest, KeyIdAndCheckDigitGoIntoTheDocument) {
  Escrita e(writer);
  const std::string chave = nfe.infNFe.ID.substr(3);
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(chave.substr(0, 6), "352405");
  EXPECT_EQ(chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(chave.substr(20, 2), "55");
  EXPECT_EQ(chave.substr(22, 3), "001");
  EXPECT_EQ(chave.substr(25, 9), "000000100");
  EXPECT_EQ(chave.substr(34, 1), "1");
  EXPECT_EQ(chave.substr(35, 8), "12345678");
  EXPECT_EQ(nfe.Ide.cDV, chave.back() - '0');
  EXPECT_TRUE(dfe::ChaveAcessoValida(chave));
  EXPECT_EQ(e.Texto("infNFe/ide/cDV"), std::string(1, chave.back()));
  EXPECT_EQ(writer.ObterNomeArquivo(), chave + "-nfe.xml");
}

TEST_F(NFeXmlWriterTest, TaxOfficeIssueIdentifiesTheKey) {
  nfe.Avulsa.CNPJ = "00394460005887";
  Escrita e(writer);
  EXPECT_EQ(nfe.infNFe.ID.substr(9, 14), "00394460005887");
  EXPECT_EQ(Juntar(e.Filhos("infNFe")), "ide emit avulsa dest det total transp pag");
}

TEST_F(NFeXmlWriterTest, WritingTwiceGivesTheSameBytesAndKeepsTheRandomCode) {
  nfe.Ide.cNF = 0;
  nfe.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  Escrita primeira(writer);
  const int sorteado = nfe.Ide.cNF;
  EXPECT_GT(sorteado, 0);
  EXPECT_LT(sorteado, 100000000);
  EXPECT_NE(sorteado, nfe.Ide.nNF);
  EXPECT_EQ(nfe.infNFe.ID.substr(38, 8), primeira.Texto("infNFe/ide/cNF"));
  const std::vector<std::string> alertas(writer.ListaDeAlertas.begin(), writer.ListaDeAlertas.end());

  Escrita segunda(writer);
  EXPECT_EQ(nfe.Ide.cNF, sorteado);
  EXPECT_EQ(segunda.xml, primeira.xml);
  EXPECT_EQ(std::vector<std::string>(writer.ListaDeAlertas.begin(), writer.ListaDeAlertas.end()), alertas);
}

TEST_F(NFeXmlWriterTest, ProtocolMakesTheProcessedRoot) {
  nfe.procNFe.nProt = "135240000000001";
  Escrita e(writer);
  EXPECT_EQ(e.doc.Root()->LocalName(), "nfeProc");
  EXPECT_EQ(e.doc.Root()->Attributes().GetItem("versao")->Content(), "4.00");
  EXPECT_EQ(Juntar(e.Filhos("")), "NFe protNFe");
  EXPECT_EQ(e.xml.rfind("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe", 0), 0u)
      << e.xml;
}

TEST_F(NFeXmlWriterTest, NFCeSupplementByQrCodeForm) {
  struct Caso {
    double versao;
    const char* qrCode;
    bool cdata;
    bool urlChave;
  } casos[] = {
      {4.00, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240511222333000181650010000001001123456788|2|2|1|ABC",
       false, true},
      {4.00, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=3524&nVersao=100&tpAmb=2&cDest=1&x=y", true,
       true},
      {3.10, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=3524&nVersao=100&tpAmb=2&cDest=1&x=y", true,
       false},
  };
  for (const auto& c : casos) {
    nfe.infNFe.Versao = c.versao;
    nfe.infNFeSupl.qrCode = c.qrCode;
    nfe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
    Escrita e(writer);
    EXPECT_EQ(Juntar(e.Filhos("")), "infNFe infNFeSupl") << c.qrCode;
    EXPECT_EQ(e.xml.find("<qrCode><![CDATA[") != std::string::npos, c.cdata) << e.xml;
    EXPECT_EQ(e.Texto("infNFeSupl/qrCode"), c.qrCode);
    EXPECT_EQ(e.No("infNFeSupl/urlChave") != nullptr, c.urlChave) << c.versao;
  }
}

TEST_F(NFeXmlWriterTest, SignatureModes) {
  using enum TOrvoTagAssinatura;
  struct Caso {
    TOrvoTagAssinatura modo;
    bool assinada;
    bool escrita;
  } casos[] = {
      {taSempre, false, true},
      {taNunca, true, false},
      {taSomenteSeAssinada, true, true},
      {taSomenteSeAssinada, false, false},
      {taSomenteParaNaoAssinada, false, true},
      {taSomenteParaNaoAssinada, true, false},
  };
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240511222333000181650010000001|2";
  for (const auto& c : casos) {
    nfe.signature = {};
    if (c.assinada) {
      nfe.signature.DigestValue = "ZGlnZXN0";
      nfe.signature.SignatureValue = "c2lnbmF0dXJl";
      nfe.signature.X509Certificate = "Y2VydA==";
    }
    writer.Opcoes().GerarTagAssinatura = c.modo;
    Escrita e(writer);
    const std::string esperado = c.escrita ? "infNFe infNFeSupl Signature" : "infNFe infNFeSupl";
    EXPECT_EQ(Juntar(e.Filhos("")), esperado) << static_cast<int>(c.modo) << " " << c.assinada;
    if (c.escrita) {
      EXPECT_EQ(nfe.signature.URI, "#" + nfe.infNFe.ID);
      EXPECT_NE(e.xml.find("<Reference URI=\"#" + nfe.infNFe.ID + "\">"), std::string::npos);
    }
  }
}

// What follows infNFe written again after signing gives the bytes and alerts the whole writer
// gives for the model as it now stands: the supplement and the signature given since, a
// supplement whose QR code brings an alert, an infNFe alert kept once, and the whole document
// when there was none or the protocol came or went since.
TEST_F(NFeXmlWriterTest, WritingAgainAfterInfNFeGivesTheWholeWritersDocument) {
  struct Caso {
    const char* caso;
    bool processadaAntes, escritoAntes;
    void (*depois)(TNFe&);
  } casos[] = {
      {"supplement and signature", false, true,
       [](TNFe& n) {
         n.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524051122233300018165|2";
         n.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica";
         n.signature.DigestValue = "ZGlnZXN0";
         n.signature.SignatureValue = "c2lnbmF0dXJl";
         n.signature.X509Certificate = "Y2VydA==";
       }},
      {"supplement with an alert", false, true, [](TNFe& n) { n.infNFeSupl.qrCode = "curto?p=1"; }},
      {"protocol kept", true, true, [](TNFe& n) { n.signature.DigestValue = "ZGlnZXN0"; }},
      {"protocol given since", false, true, [](TNFe& n) { n.procNFe.nProt = "135240000000001"; }},
      {"protocol taken since", true, true, [](TNFe& n) { n.procNFe.nProt.clear(); }},
      {"nothing written before", false, false, [](TNFe&) {}},
  };
  for (const auto& c : casos) {
    TNFe modelo;
    PreencherNFe(modelo);
    modelo.Emit.xNome = "";  // an alert inside infNFe
    if (c.processadaAntes) modelo.procNFe.nProt = "135240000000001";
    TNFeXmlWriter escritor(modelo);
    if (c.escritoAntes) escritor.GerarXml();
    c.depois(modelo);
    escritor.GerarXmlAposAssinatura();
    TNFeXmlWriter inteiro(modelo);
    inteiro.GerarXml();
    EXPECT_EQ(escritor.Document().Xml(), inteiro.Document().Xml()) << c.caso;
    EXPECT_EQ(escritor.ListaDeAlertas.Text(), inteiro.ListaDeAlertas.Text()) << c.caso;
    EXPECT_NE(inteiro.ListaDeAlertas.Text(), "") << c.caso;
  }
}

TEST_F(NFeXmlWriterTest, RecipientOfAnNFCeOnlyWhenIdentified) {
  struct Caso {
    int modelo;
    const char* cpf;
    const char* uf;
    bool dest;
  } casos[] = {
      {65, "", "SP", false}, {65, "", "", false}, {55, "", "SP", true}, {65, "12345678909", "SP", true},
      {65, "", "EX", true},
  };
  for (const auto& c : casos) {
    nfe.Ide.modelo = c.modelo;
    nfe.Dest.CNPJCPF = c.cpf;
    nfe.Dest.EnderDest.UF = c.uf;
    Escrita e(writer);
    EXPECT_EQ(e.No("infNFe/dest") != nullptr, c.dest) << c.modelo << " " << c.cpf << " " << c.uf;
  }
}

TEST_F(NFeXmlWriterTest, OneMissingFieldGivesExactlyOneAlert) {
  struct Caso {
    const char* nome;
    void (*apagar)(TNFe&);
    const char* alerta;
  } casos[] = {
      {"natOp", [](TNFe& n) { n.Ide.natOp.clear(); },
       "TAG:<natOp> ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado."},
      {"xNome do emitente", [](TNFe& n) { n.Emit.xNome.clear(); },
       "TAG:<xNome> ID:C03/xNome(Razão social ou Nome) - Nenhum valor informado."},
      {"xBairro do destinatário", [](TNFe& n) { n.Dest.EnderDest.xBairro.clear(); },
       "TAG:<xBairro> ID:E09/xBairro(Bairro) - Nenhum valor informado."},
      {"xProd", [](TNFe& n) { n.Det.Items(0)->Prod.xProd.clear(); },
       "TAG:<xProd> ID:I04/xProd(Descrição do Produto ou Serviço) - Nenhum valor informado."},
      {"uTrib", [](TNFe& n) { n.Det.Items(0)->Prod.uTrib.clear(); },
       "TAG:<uTrib> ID:I13/uTrib(Unidade Tributável) - Nenhum valor informado."},
      {"cMunFG", [](TNFe& n) { n.Ide.cMunFG = 3550307; },
       "TAG:<cMunFG> ID:B12/cMunFG(Código do Município FG) - Conteúdo inválido."},
      {"verProc longo", [](TNFe& n) { n.Ide.verProc = "123456789012345678901"; },
       "TAG:<verProc> ID:B27/verProc(Versão do processo de emissão) - Tamanho maior que o máximo permitido "
       "[123456789012345678901]."},
  };
  for (const auto& c : casos) {
    TNFe documento;
    PreencherNFe(documento);
    c.apagar(documento);
    TNFeXmlWriter w(documento);
    w.GerarXml();
    EXPECT_EQ(Alertas(w), std::string(c.alerta) + "\n") << c.nome;
  }
}

// ---- Identification and references -------------------------------------------------------

TEST_F(NFeXmlWriterTest, IdeOrderByLayoutVersion) {
  nfe.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 7, 8, 0, 0, 0);
  nfe.Ide.hSaiEnt = rtl::EncodeTime(8, 0, 0, 0);
  nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
  nfe.Ide.NFref.New()->refNFe = ChaveValida();
  struct Caso {
    double versao;
    TqzdFinalidadeNFe fin;
    const char* ordem;
  } casos[] = {
      {2.00, TqzdFinalidadeNFe::fnNormal,
       "cUF cNF natOp indPag mod serie nNF dEmi dSaiEnt hSaiEnt tpNF cMunFG NFref tpImp tpEmis cDV tpAmb finNFe "
       "procEmi verProc dhCont xJust"},
      {3.10, TqzdFinalidadeNFe::fnNormal,
       "cUF cNF natOp indPag mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis cDV tpAmb finNFe "
       "indFinal indPres procEmi verProc dhCont xJust NFref"},
      {4.00, TqzdFinalidadeNFe::fnNormal,
       "cUF cNF natOp mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis cDV tpAmb finNFe indFinal "
       "indPres procEmi verProc dhCont xJust NFref"},
      {4.00, TqzdFinalidadeNFe::fnDebito,
       "cUF cNF natOp mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis cDV tpAmb finNFe tpNFDebito "
       "indFinal indPres procEmi verProc dhCont xJust NFref"},
      {4.00, TqzdFinalidadeNFe::fnCredito,
       "cUF cNF natOp mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis cDV tpAmb finNFe tpNFCredito "
       "indFinal indPres procEmi verProc dhCont xJust NFref"},
  };
  for (const auto& c : casos) {
    nfe.infNFe.Versao = c.versao;
    nfe.Ide.finNFe = c.fin;
    nfe.Ide.tpNFDebito = TtpNFDebito::tdAnulacao;
    nfe.Ide.tpNFCredito = TtpNFCredito::tcMultaJuros;
    Escrita e(writer);
    EXPECT_EQ(Juntar(e.Filhos("infNFe/ide")), c.ordem) << c.versao << " " << static_cast<int>(c.fin);
  }
}

// A document made in the program is stamped with the host's zone (the default time-zone
// setting), whatever zone that is.
TEST_F(NFeXmlWriterTest, IdeDatesAndContingency) {
  struct Zona {
    const char* tz;
    const char* fuso;
  };
  const Zona zonas[] = {{"America/Sao_Paulo", "-03:00"}, {"UTC", "+00:00"}, {"America/Manaus", "-04:00"}};
  const TNFe original = nfe;
  for (const Zona& zona : zonas) {
    SCOPED_TRACE(zona.tz);
    testing::WithTimeZone(zona.tz, [&] {
      nfe = original;
      nfe.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 7, 8, 0, 0, 0);
      Escrita e(writer);
      EXPECT_EQ(e.Texto("infNFe/ide/dhEmi"), std::string("2024-05-06T10:20:30") + zona.fuso);
      EXPECT_EQ(e.Texto("infNFe/ide/dhSaiEnt"), std::string("2024-05-07T08:00:00") + zona.fuso);
      EXPECT_EQ(e.No("infNFe/ide/indIntermed"), nullptr);  // iiSemOperacao writes nothing
      EXPECT_EQ(e.No("infNFe/ide/dhCont"), nullptr);

      nfe.Ide.modelo = 65;  // an NFC-e has no departure date
      nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";  // dhCont zero: written all the same
      nfe.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
      Escrita nfce(writer);
      EXPECT_EQ(nfce.No("infNFe/ide/dhSaiEnt"), nullptr);
      EXPECT_EQ(nfce.Texto("infNFe/ide/dhCont").size(), 25u);
      EXPECT_EQ(nfce.Texto("infNFe/ide/dhCont").substr(19), zona.fuso);
      EXPECT_EQ(nfce.Texto("infNFe/ide/indIntermed"), "1");
    });
  }
}

TEST_F(NFeXmlWriterTest, ReferencedDocuments) {
  TNFrefCollectionItem& ambas = *nfe.Ide.NFref.New();
  ambas.refNFe = ChaveValida();
  ambas.refNFeSig = "35240511222333000181550010000001001123456789";
  ambas.RefNF.cUF = 35;
  ambas.RefNF.AAMM = "2405";
  ambas.RefNF.CNPJ = "11.222.333/0001-81";
  ambas.RefNF.modelo = 1;
  ambas.RefNF.serie = 1;
  ambas.RefNF.nNF = 55;
  nfe.Ide.NFref.New()->refNFeSig = "35240511222333000181550010000001001123456789";  // not checked
  TNFrefCollectionItem& produtor = *nfe.Ide.NFref.New();
  produtor.RefNFP.cUF = 35;
  produtor.RefNFP.AAMM = "2413";
  produtor.RefNFP.CNPJCPF = "12345678909";
  produtor.RefNFP.IE = "ISENTO";
  produtor.RefNFP.modelo = "04";
  produtor.RefNFP.nNF = 7;
  TNFrefCollectionItem& ecf = *nfe.Ide.NFref.New();
  ecf.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.RefECF.nECF = "1";
  ecf.RefECF.nCOO = "ABC";  // not a number: zeros
  nfe.Ide.NFref.New()->refCTe = "35240511222333000181570010000001001123456780";

  Escrita e(writer);
  TOrvoXmlNode* ide = e.No("infNFe/ide");
  const auto refs = ide->Childrens().FindAllAnyNs("NFref");
  ASSERT_EQ(refs.size(), 5u);
  const auto filhos = [](TOrvoXmlNode* no) {
    std::string r;
    for (TOrvoXmlNode* f : no->Childrens()) r += (r.empty() ? "" : " ") + f->LocalName();
    return r;
  };
  EXPECT_EQ(filhos(refs[0]), "refNFe refNF");
  EXPECT_EQ(filhos(refs[1]), "refNFeSig");
  EXPECT_EQ(filhos(refs[2]), "refNFP");
  EXPECT_EQ(filhos(refs[3]), "refECF");
  EXPECT_EQ(filhos(refs[4]), "refCTe");
  EXPECT_EQ(TextoDe(refs[2]->Childrens().FindAnyNs("refNFP"), "CPF"), "12345678909");
  EXPECT_EQ(TextoDe(refs[2]->Childrens().FindAnyNs("refNFP"), "mod"), "04");
  EXPECT_EQ(TextoDe(refs[3]->Childrens().FindAnyNs("refECF"), "mod"), "2D");
  EXPECT_EQ(TextoDe(refs[3]->Childrens().FindAnyNs("refECF"), "nECF"), "001");
  EXPECT_EQ(TextoDe(refs[3]->Childrens().FindAnyNs("refECF"), "nCOO"), "000000");
  EXPECT_EQ(Alertas(writer),
            "TAG:<AAMM> ID:B20c/AAMM(Ano e Mês) - Periodo inválido.\n"
            "TAG:<refCTe> ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido.\n");
}

TEST_F(NFeXmlWriterTest, MoreThan999ReferencesAreAllWrittenWithOneAlert) {
  for (int i = 0; i < 1000; ++i) nfe.Ide.NFref.New()->refNFe = ChaveValida();
  Escrita e(writer);
  EXPECT_EQ(e.No("infNFe/ide")->Childrens().FindAllAnyNs("NFref").size(), 1000u);
  EXPECT_EQ(Alertas(writer),
            "TAG:<NFref> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o "
            "máximo permitido - Máximo 999.\n");
}

// ---- Parties and places --------------------------------------------------------------------

TEST_F(NFeXmlWriterTest, TestEnvironmentRenamesRecipientAndFirstNFCeItem) {
  nfe.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  nfe.Ide.modelo = 65;
  TDetCollectionItem& segundo = *nfe.Det.New();
  segundo.Prod = Item().Prod;
  segundo.Prod.nItem = 2;
  Escrita e(writer);
  EXPECT_EQ(e.Texto("infNFe/dest/xNome"), "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  EXPECT_EQ(nfe.Dest.xNome, "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  EXPECT_EQ(nfe.Det.Items(0)->Prod.xProd, "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  EXPECT_EQ(nfe.Det.Items(1)->Prod.xProd, "CAMISETA");
}

TEST_F(NFeXmlWriterTest, ForeignRecipient) {
  nfe.Dest.CNPJCPF.clear();
  nfe.Dest.EnderDest.cPais = 2496;
  nfe.Dest.EnderDest.xPais = "ESTADOS UNIDOS";
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/dest")), "idEstrangeiro xNome enderDest indIEDest");
  EXPECT_EQ(e.Texto("infNFe/dest/idEstrangeiro"), "");
  EXPECT_EQ(e.Texto("infNFe/dest/enderDest/cMun"), "9999999");
  EXPECT_EQ(e.Texto("infNFe/dest/enderDest/xMun"), "EXTERIOR");
  EXPECT_EQ(e.Texto("infNFe/dest/enderDest/UF"), "EX");
  EXPECT_EQ(Alertas(writer), "");
}

TEST_F(NFeXmlWriterTest, RecipientRegistrations) {
  struct Caso {
    double versao;
    int modelo;
    TindIEDest ind;
    const char* ie;
    const char* esperado;  // "<ausente>" when no IE element
  } casos[] = {
      {4.00, 55, TindIEDest::inIsento, "110042490114", "<ausente>"},
      {4.00, 55, TindIEDest::inContribuinte, "ISENTO", "ISENTO"},
      {4.00, 55, TindIEDest::inContribuinte, "110.042.490.114", "110042490114"},
      {4.00, 55, TindIEDest::inContribuinte, "", "<ausente>"},
      {2.00, 55, TindIEDest::inIsento, "", ""},  // before 3.10 the indicator becomes contribuinte
      {4.00, 65, TindIEDest::inContribuinte, "   ", "<ausente>"},
      {4.00, 55, TindIEDest::inContribuinte, "   ", ""},
  };
  for (const auto& c : casos) {
    nfe.infNFe.Versao = c.versao;
    nfe.Ide.modelo = c.modelo;
    nfe.Dest.indIEDest = c.ind;
    nfe.Dest.IE = c.ie;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infNFe/dest/IE"), c.esperado) << c.versao << " '" << c.ie << "'";
  }
  EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
}

TEST_F(NFeXmlWriterTest, NFCeRecipientWithCpfOnly) {
  nfe.Ide.modelo = 65;
  nfe.Dest.EnderDest = TEnderDest();
  nfe.Dest.xNome.clear();
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/dest")), "CPF indIEDest");
  EXPECT_EQ(e.Texto("infNFe/dest/CPF"), "12345678909");
}

TEST_F(NFeXmlWriterTest, IssuerFields) {
  nfe.Emit.CNAE = "4781400";  // without IM no CNAE
  nfe.Emit.EnderEmit.cPais = 2496;  // the issuer is always in Brazil
  nfe.Emit.EnderEmit.fone = "(11) 3333-4444";
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/emit")), "CNPJ xNome enderEmit IE CRT");
  EXPECT_EQ(e.Texto("infNFe/emit/IE"), "110042490114");
  EXPECT_EQ(e.Texto("infNFe/emit/CRT"), "3");
  EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/cPais"), "1058");
  EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/CEP"), "01001000");
  EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/fone"), "1133334444");

  nfe.Emit.IE = "ISENTO";
  nfe.Emit.IM = "12345";
  Escrita isento(writer);
  EXPECT_EQ(isento.Texto("infNFe/emit/IE"), "ISENTO");
  EXPECT_EQ(Juntar(isento.Filhos("infNFe/emit")), "CNPJ xNome enderEmit IE IM CNAE CRT");
}

TEST_F(NFeXmlWriterTest, StreetNumberPadding) {
  struct Caso {
    const char* nro;
    const char* esperado;
  } casos[] = {{"5", "005"}, {"12", "012"}, {"123", "123"}, {"S/N", "S/N"}};
  writer.Opcoes().AjustarTagNro = true;
  for (const auto& c : casos) {
    nfe.Emit.EnderEmit.nro = c.nro;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/nro"), c.esperado) << c.nro;
  }
}

TEST_F(NFeXmlWriterTest, CityNormalisationFromTheMunicipalityFile) {
  testing::TempDir pasta;
  testing::GravarCacheIBGE(pasta / "OrvoIBGE.txt");
  writer.Opcoes().NormatizarMunicipios = true;
  writer.Opcoes().PathArquivoMunicipios = pasta.path().string();
  nfe.Dest.EnderDest.cMun = 0;
  nfe.Dest.EnderDest.xMun = "SAO PAULO";
  nfe.Emit.EnderEmit.xMun.clear();
  nfe.Emit.EnderEmit.UF.clear();
  Escrita e(writer);
  EXPECT_EQ(e.Texto("infNFe/dest/enderDest/cMun"), "3550308");
  EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/xMun"), "Sao Paulo");  // accents removed by the options
  EXPECT_EQ(e.Texto("infNFe/emit/enderEmit/UF"), "SP");
}

// The municipality table is read once and shared: the next documents find their cities
// without reading the file again (here it is gone), and a name is matched whole, never as
// the beginning of another municipality's name.
TEST_F(NFeXmlWriterTest, CityNormalisationReadsTheTableOnceForEveryDocument) {
  testing::TempDir pasta;
  testing::GravarCacheIBGE(pasta / "OrvoIBGE.txt");
  writer.Opcoes().NormatizarMunicipios = true;
  writer.Opcoes().PathArquivoMunicipios = pasta.path().string();
  nfe.Dest.EnderDest.cMun = 0;
  nfe.Dest.EnderDest.xMun = "SAO PAULO";
  { Escrita primeira(writer); }
  std::filesystem::remove(pasta / "OrvoIBGE.txt");
  struct Caso {
    const char* xMun;
    const char* UF;
    const char* cMun;
  } casos[] = {
      {"Rio de Janeiro", "RJ", "3304557"}, {"  porto alegre ", "RS", "4314902"}, {"BOM JESUS", "PI", "2201903"},
      {"Mogi", "SP", "0"},  // only the beginning of Mogi das Cruzes, Mogi Guaçu, Mogi Mirim
      {"Curitiba", "SP", "0"},  // in another state
  };
  for (const auto& c : casos) {
    nfe.Dest.EnderDest.cMun = 0;
    nfe.Dest.EnderDest.xMun = c.xMun;
    nfe.Dest.EnderDest.UF = c.UF;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infNFe/dest/enderDest/cMun"), c.cMun) << c.xMun;
  }
}

TEST_F(NFeXmlWriterTest, PlacesAuthorisedReadersAndAgriculture) {
  nfe.Retirada.xLgr = "   ";  // a blank street: no pick-up place
  nfe.Retirada.CNPJCPF = "11222333000181";
  nfe.Entrega.CNPJCPF = "11222333000181";
  nfe.Entrega.xLgr = "RUA DA ENTREGA";
  nfe.Entrega.nro = "1";
  nfe.Entrega.xBairro = "CENTRO";
  nfe.Entrega.cMun = 3550308;
  nfe.Entrega.xMun = "SAO PAULO";
  nfe.Entrega.UF = "SP";
  nfe.Entrega.IE = "110.042.490.114";
  nfe.autXML.New()->CNPJCPF = "12345678909";
  nfe.autXML.New()->CNPJCPF = "11222333000181";
  nfe.agropecuario.defensivo.New()->nReceituario = "123";
  nfe.agropecuario.defensivo.Items(0)->CPFRespTec = "12345678909";
  nfe.agropecuario.guiaTransito.tpGuia = TtpGuia::tpgGTA;  // the pesticide form wins
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe")), "ide emit dest entrega autXML autXML det total transp pag agropecuario");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/entrega")),
            "CNPJ xLgr nro xBairro cMun xMun UF IE");
  EXPECT_EQ(e.Texto("infNFe/entrega/IE"), "110042490114");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/agropecuario")), "defensivo");
  EXPECT_EQ(Alertas(writer), "");

  nfe.agropecuario.defensivo.Clear();
  nfe.agropecuario.guiaTransito.nGuia = "42";
  Escrita guia(writer);
  EXPECT_EQ(Juntar(guia.Filhos("infNFe/agropecuario/guiaTransito")), "tpGuia UFGuia nGuia");
  EXPECT_EQ(guia.Texto("infNFe/agropecuario/guiaTransito/nGuia"), "42");
}

// ---- Items and products ----------------------------------------------------------------------

TEST_F(NFeXmlWriterTest, NoBarCodeFromDecember2018) {
  struct Caso {
    double versao;
    int dia;
    const char* esperado;
  } casos[] = {{4.00, 2, "SEM GTIN"}, {4.00, 1, ""}, {3.10, 2, ""}};
  for (const auto& c : casos) {
    TNFe documento;
    PreencherNFe(documento);
    documento.infNFe.Versao = c.versao;
    documento.Ide.dEmi = rtl::EncodeDateTime(2018, 12, c.dia, 23, 0, 0, 0);
    TNFeXmlWriter w(documento);
    Escrita e(w);
    EXPECT_EQ(e.Texto("infNFe/det/prod/cEAN"), c.esperado) << c.versao << " " << c.dia;
    EXPECT_EQ(e.Texto("infNFe/det/prod/cEANTrib"), c.esperado);
    EXPECT_EQ(documento.Det.Items(0)->Prod.cEAN, c.esperado);
  }
}

TEST_F(NFeXmlWriterTest, BarCodeCheckDigit) {
  Item().Prod.cEAN = "7891000315500";
  Item().Prod.cEANTrib = "7891000315507";
  Escrita e(writer);
  ASSERT_EQ(writer.ListaDeAlertas.Count(), 1) << Alertas(writer);
  EXPECT_EQ(writer.ListaDeAlertas[0].rfind("TAG:<cEAN> ID:I03/cEAN(Código de Barra do Item) - ", 0), 0u)
      << Alertas(writer);
}

TEST_F(NFeXmlWriterTest, ProductOrderByLayoutVersion) {
  TProd& prod = Item().Prod;
  prod.CEST = "28.038.00";
  prod.indEscala = TqzdIndEscala::ieRelevante;
  prod.CNPJFab = "11222333000181";
  prod.cBenef = "SP123456";
  prod.NVE.New()->NVE = "AA0001";
  prod.xPed = "PED1";
  prod.nItemPed = "0001";
  TRastroCollectionItem& lote = *prod.rastro.New();
  lote.nLote = "L1";
  lote.qLote = Currency(1);
  lote.dFab = rtl::EncodeDate(2024, 1, 1);
  lote.dVal = rtl::EncodeDate(2025, 1, 1);
  prod.nRECOPI = "20130000000000000000";
  struct Caso {
    double versao;
    const char* ordem;
  } casos[] = {
      {4.00,
       "cProd cEAN xProd NCM NVE CEST indEscala CNPJFab cBenef CFOP uCom qCom vUnCom vProd cEANTrib uTrib qTrib "
       "vUnTrib indTot xPed nItemPed rastro nRECOPI"},
      {3.10,
       "cProd cEAN xProd NCM NVE CEST CFOP uCom qCom vUnCom vProd cEANTrib uTrib qTrib vUnTrib indTot xPed "
       "nItemPed nRECOPI"},
  };
  for (const auto& c : casos) {
    nfe.infNFe.Versao = c.versao;
    Escrita e(writer);
    EXPECT_EQ(Juntar(e.Filhos("infNFe/det/prod")), c.ordem) << c.versao;
    EXPECT_EQ(e.Texto("infNFe/det/prod/CEST"), "2803800");
  }
  prod.CEST.clear();
  nfe.infNFe.Versao = 4.00;
  Escrita semCEST(writer);
  EXPECT_EQ(semCEST.No("infNFe/det/prod/indEscala"), nullptr);
  EXPECT_EQ(semCEST.Texto("infNFe/det/prod/cBenef"), "SP123456");
}

TEST_F(NFeXmlWriterTest, ImportDeclarationAndExport) {
  TProd& prod = Item().Prod;
  TDICollectionItem& di = *prod.DI.New();
  di.nDi = "2401234567";
  di.dDi = rtl::EncodeDate(2024, 4, 1);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = rtl::EncodeDate(2024, 4, 2);
  di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
  di.cExportador = "EXP1";
  TAdiCollectionItem& adi = *di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FAB";
  prod.detExport.New()->nDraw = "";
  TdetExportCollectionItem& exp = *prod.detExport.New();
  exp.nRE = "241234567890";
  exp.chNFe = ChaveValida();
  exp.qExport = Currency(2);
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/prod/DI")),
            "nDI dDI xLocDesemb UFDesemb dDesemb tpViaTransp vAFRMM tpIntermedio cExportador adi");
  EXPECT_EQ(e.Texto("infNFe/det/prod/DI/vAFRMM"), "0.00");
  EXPECT_EQ(e.Texto("infNFe/det/prod/DI/tpViaTransp"), "1");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/prod/DI/adi")), "nAdicao nSeqAdic cFabricante");
  const auto exports = e.No("infNFe/det/prod")->Childrens().FindAllAnyNs("detExport");
  ASSERT_EQ(exports.size(), 2u);
  EXPECT_EQ(exports[0]->Childrens().Count(), 0);
  EXPECT_EQ(exports[1]->Childrens().Find("exportInd")->Childrens().Count(), 3);

  di.tpViaTransp = TqzdTipoViaTransp::tvAerea;
  Escrita aerea(writer);
  EXPECT_EQ(aerea.No("infNFe/det/prod/DI/vAFRMM"), nullptr);
}

TEST_F(NFeXmlWriterTest, ItemGroupsAfterTheTaxes) {
  TDetCollectionItem& det = Item();
  det.pDevol = Currency(50);
  det.vIPIDevol = Currency(1.5);
  det.infAdProd = "LINHA 1\nLINHA 2";
  det.obsCont.xCampo = " CAMPO ";
  det.obsCont.xTexto = "TEXTO";
  det.vItem = Currency(20);
  det.DFeReferenciado.chaveAcesso = ChaveValida();
  det.DFeReferenciado.nItem = 3;
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det")), "prod imposto impostoDevol infAdProd obsItem vItem DFeReferenciado");
  EXPECT_EQ(e.Texto("infNFe/det/infAdProd"), "LINHA 1;LINHA 2");
  EXPECT_EQ(e.Texto("infNFe/det/impostoDevol/pDevol"), "50.00");
  EXPECT_EQ(e.Texto("infNFe/det/impostoDevol/IPI/vIPIDevol"), "1.50");
  EXPECT_EQ(e.No("infNFe/det/obsItem/obsCont")->Attributes().GetItem("xCampo")->Content(), " CAMPO ");
  EXPECT_EQ(e.Texto("infNFe/det/DFeReferenciado/nItem"), "3");
  EXPECT_EQ(Alertas(writer), "");

  det.obsCont.xCampo = "  123456789012345678901  ";
  det.obsFisco.xTexto = "FISCO";
  Escrita alertas(writer);
  EXPECT_EQ(Juntar(alertas.Filhos("infNFe/det/obsItem")), "obsCont obsFisco");
  EXPECT_EQ(Alertas(writer),
            "TAG:<xCampo> ID:VA03/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.\n"
            "TAG:<xCampo> ID:VA06/xCampo(Identificação do Campo) - Nenhum valor informado.\n");
}

TEST_F(NFeXmlWriterTest, PresumedCreditsOverTheLimit) {
  for (int i = 0; i < 5; ++i) {
    TCredPresumidoCollectionItem& c = *Item().Prod.CredPresumido.New();
    c.cCredPresumido = "SP000001";
    c.pCredPresumido = 1.5;
    c.vCredPresumido = 0.3;
  }
  Escrita e(writer);
  EXPECT_EQ(e.No("infNFe/det/prod")->Childrens().FindAllAnyNs("gCred").size(), 5u);
  EXPECT_EQ(e.Texto("infNFe/det/prod/gCred/pCredPresumido"), "1.5000");
  EXPECT_EQ(Alertas(writer),
            "TAG:<gCred> ID:I05g/gCred(Quantidade de Documento Fiscal) - Número de ocorrências maior que o "
            "máximo permitido - Máximo 4.\n");
}

// ---- Specific products and fuel ------------------------------------------------------------------

TEST_F(NFeXmlWriterTest, VehicleByLayoutVersion) {
  TveicProd& v = Item().Prod.veicProd;
  v.chassi = "   ";
  Escrita vazio(writer);
  EXPECT_EQ(vazio.No("infNFe/det/prod/veicProd"), nullptr);

  v.chassi = "9BWZZZ377VT004251";
  v.Cilin = "1600";
  v.CMT = "000001500";
  v.anoMod = 2024;
  v.anoFab = 2024;
  v.lota = 5;
  nfe.infNFe.Versao = 1.10;
  Escrita antigo(writer);
  const std::string filhos = Juntar(antigo.Filhos("infNFe/det/prod/veicProd"));
  EXPECT_NE(filhos.find("CM3"), std::string::npos) << filhos;
  EXPECT_NE(filhos.find("CMKG"), std::string::npos);
  EXPECT_EQ(filhos.find("lota"), std::string::npos);
  nfe.infNFe.Versao = 4.00;
  Escrita atual(writer);
  EXPECT_EQ(atual.Texto("infNFe/det/prod/veicProd/cilin"), "1600");
  EXPECT_EQ(atual.Texto("infNFe/det/prod/veicProd/lota"), "5");
}

TEST_F(NFeXmlWriterTest, MedicinesAndWeapons) {
  for (int i = 0; i < 2; ++i) {
    TMedCollectionItem& med = *Item().Prod.med.New();
    med.cProdANVISA = "1234567890123";
    med.vPMC = Currency(10);
  }
  Escrita e(writer);
  EXPECT_EQ(e.No("infNFe/det/prod")->Childrens().FindAllAnyNs("med").size(), 2u);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/prod/med")), "cProdANVISA vPMC");
  EXPECT_EQ(Alertas(writer),
            "TAG:<med> ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo permitido - "
            "Máximo 1.\n");
}

TEST_F(NFeXmlWriterTest, FuelGroups) {
  TComb& comb = Item().Prod.comb;
  comb.CIDE.vCIDE = Currency(1);
  Escrita semANP(writer);
  EXPECT_EQ(semANP.No("infNFe/det/prod/comb"), nullptr);

  comb.cProdANP = 210203001;
  comb.descANP = "GLP";
  comb.pGLP = Currency(100);
  comb.UFcons = "SP";
  comb.encerrante.nBico = 5;
  comb.encerrante.nTanque = 1;
  comb.encerrante.vEncIni = Currency(100);
  comb.encerrante.vEncFin = Currency(150.5);
  TorigCombCollectionItem& origem = *comb.origComb.New();
  origem.cUFOrig = 35;
  origem.pOrig = Currency(100);
  Escrita glp(writer);
  EXPECT_EQ(Juntar(glp.Filhos("infNFe/det/prod/comb")),
            "cProdANP descANP pGLP pGNn pGNi UFCons CIDE encerrante origComb");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/pGLP"), "100.00");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/pGNn"), "0.0000");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/CIDE/qBCProd"), "0.0000");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/CIDE/vCIDE"), "1.00");
  EXPECT_EQ(Juntar(glp.Filhos("infNFe/det/prod/comb/encerrante")), "nBico nTanque vEncIni vEncFin");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/encerrante/vEncFin"), "150.500");
  EXPECT_EQ(glp.Texto("infNFe/det/prod/comb/origComb/indImport"), "0");

  comb.cProdANP = 320102001;
  comb.CIDE = TCIDE();
  comb.encerrante.nBico = 0;
  Escrita outro(writer);
  EXPECT_EQ(Juntar(outro.Filhos("infNFe/det/prod/comb")), "cProdANP descANP UFCons origComb");
}

// ---- Item taxes ------------------------------------------------------------------------------------

TEST_F(NFeXmlWriterTest, TaxGroupsByKindOfItemAndDocument) {
  struct Caso {
    const char* nome;
    void (*preparar)(TNFe&);
    const char* grupos;
  } casos[] = {
      {"venda", [](TNFe&) {}, "ICMS PIS COFINS"},
      {"serviço", [](TNFe& n) {
         TImposto& i = n.Det.Items(0)->Imposto;
         i.ISSQN.cListServ = "14.01";
         i.ISSQN.cMunFG = 3550308;
         i.IPI.CST = TqzdCstIpi::ipi53;
       },
       "vTotTrib IPI ISSQN PIS COFINS"},
      {"importação", [](TNFe& n) { n.Det.Items(0)->Prod.CFOP = "3.102"; }, "vTotTrib ICMS II PIS COFINS"},
      {"nota de crédito", [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnCredito; }, "vTotTrib"},
      {"nota de débito", [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnDebito; }, "vTotTrib"},
      {"crédito de retorno", [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnCredito;
         n.Ide.tpNFCredito = TtpNFCredito::tcRetorno;
       },
       "vTotTrib ICMS PIS COFINS"},
      {"devolução", [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao; }, "vTotTrib ICMS PIS COFINS"},
      {"recebimento de compra governamental",
       [](TNFe& n) { n.Ide.gCompraGov.tpOperGov = TtpOperGov::togRecebimentoPag; }, "vTotTrib"},
      {"partilha", [](TNFe& n) { n.Det.Items(0)->Imposto.ICMSUFDest.pICMSInterPart = Currency(100); },
       "vTotTrib ICMS PIS COFINS ICMSUFDest"},
  };
  for (const auto& c : casos) {
    TNFe documento;
    PreencherNFe(documento);
    documento.Det.Items(0)->Imposto.vTotTrib = Currency(5);
    if (std::string(c.nome) == "venda") documento.Det.Items(0)->Imposto.vTotTrib = Currency();
    c.preparar(documento);
    TNFeXmlWriter w(documento);
    Escrita e(w);
    EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto")), c.grupos) << c.nome;
  }
}

TEST_F(NFeXmlWriterTest, ImportTaxGroup) {
  Item().Prod.CFOP = "3102";
  Escrita importacao(writer);
  EXPECT_EQ(Juntar(importacao.Filhos("infNFe/det/imposto/II")), "vBC vDespAdu vII vIOF");
  EXPECT_EQ(importacao.Texto("infNFe/det/imposto/II/vIOF"), "0.00");
  Item().Prod.CFOP = "5102";
  Item().Imposto.II.vIOF = Currency(1);
  Escrita comValor(writer);
  EXPECT_NE(comValor.No("infNFe/det/imposto/II"), nullptr);
}

TEST_F(NFeXmlWriterTest, IPIGroups) {
  TIPI& ipi = Item().Imposto.IPI;
  ipi.CST = TqzdCstIpi::ipi52;
  ipi.clEnq = "ABCDE";
  Escrita naoTributado(writer);
  EXPECT_EQ(Juntar(naoTributado.Filhos("infNFe/det/imposto/IPI")), "cEnq IPINT");
  EXPECT_EQ(naoTributado.Texto("infNFe/det/imposto/IPI/IPINT/CST"), "52");
  EXPECT_EQ(ipi.cEnq, "999");

  writer.Opcoes().GerarTagIPIparaNaoTributado = false;
  Escrita semGrupo(writer);
  EXPECT_EQ(semGrupo.No("infNFe/det/imposto/IPI"), nullptr);

  ipi.CST = TqzdCstIpi::ipi50;
  ipi.cEnq.clear();
  ipi.vIPI = Currency(2);
  Escrita valor(writer);
  EXPECT_EQ(Juntar(valor.Filhos("infNFe/det/imposto/IPI/IPITrib")), "CST vBC pIPI vIPI");
  EXPECT_EQ(valor.Texto("infNFe/det/imposto/IPI/cEnq"), "999");
  EXPECT_EQ(valor.Texto("infNFe/det/imposto/IPI/IPITrib/pIPI"), "0.0000");

  ipi.vBC = Currency(20);
  ipi.pIPI = Currency(10);
  ipi.qUnid = Currency(2);
  ipi.vUnid = Currency(1);
  Escrita unidade(writer);
  EXPECT_EQ(Juntar(unidade.Filhos("infNFe/det/imposto/IPI/IPITrib")), "CST qUnid vUnid vIPI");
  EXPECT_EQ(Alertas(writer),
            "TAG:<IPITrib> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em "
            "conjunto com as TAG <qUnid> e <vUnid>.\n");

  nfe.infNFe.Versao = 3.10;
  Escrita v310(writer);
  EXPECT_EQ(v310.Texto("infNFe/det/imposto/IPI/clEnq"), "ABCDE");

  nfe.Ide.modelo = 65;
  Escrita nfce(writer);
  EXPECT_EQ(nfce.No("infNFe/det/imposto/IPI"), nullptr);
}

TEST_F(NFeXmlWriterTest, ZeroValuePISAndCOFINSByCSTAndModel) {
  struct Caso {
    int cst;  // the code's number
    const char* nfce;
    const char* nfe;
  } casos[] = {
      {1, "", "Aliq"}, {2, "", "Aliq"}, {3, "", "Qtde"}, {4, "NT", "NT"}, {7, "NT", "NT"}, {9, "NT", "NT"},
      {49, "Outr", "Outr"}, {50, "", "Outr"}, {98, "", "Outr"}, {99, "Outr", "Outr"},
  };
  for (const auto& c : casos) {
    for (int modelo : {65, 55}) {
      TNFe documento;
      PreencherNFe(documento);
      documento.Ide.modelo = modelo;
      TImposto& imposto = documento.Det.Items(0)->Imposto;
      bool ok = false;
      char codigo[3] = {static_cast<char>('0' + c.cst / 10), static_cast<char>('0' + c.cst % 10), 0};
      imposto.PIS = TPIS();
      imposto.PIS.CST = dfe::CodigoParaCSTPis(ok, codigo);
      ASSERT_TRUE(ok) << codigo;
      imposto.COFINS = TCOFINS();
      imposto.COFINS.CST = dfe::CodigoParaCSTCofins(ok, codigo);
      TNFeXmlWriter w(documento);
      Escrita e(w);
      const std::string sufixo = modelo == 65 ? c.nfce : c.nfe;
      const std::string pis = sufixo.empty() ? "<ausente>" : "PIS" + sufixo;
      const std::string cofins = sufixo.empty() ? "<ausente>" : "COFINS" + sufixo;
      EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/PIS")), sufixo.empty() ? "<ausente>" : pis)
          << codigo << " " << modelo;
      EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/COFINS")), sufixo.empty() ? "<ausente>" : cofins)
          << codigo << " " << modelo;
      if (sufixo == "Aliq" || sufixo == "Outr") {
        EXPECT_EQ(e.Texto("infNFe/det/imposto/PIS/PIS" + sufixo + "/vBC"), "0.00");
        EXPECT_EQ(e.Texto("infNFe/det/imposto/COFINS/COFINS" + sufixo + "/pCOFINS"), "0.0000");
      }
    }
  }
}

TEST_F(NFeXmlWriterTest, QuantityFormsWinOverRateForms) {
  TImposto& imposto = Item().Imposto;
  imposto.PIS.CST = TCSTPis::pis99;
  imposto.PIS.qBCProd = Currency(2);
  imposto.PIS.vAliqProd = Currency(0.5);
  imposto.COFINS.CST = TCSTCofins::cof99;
  imposto.COFINS.qBCProd = Currency(2);
  imposto.COFINS.vAliqProd = Currency(0.5);
  imposto.PISST.vBc = Currency(20);
  imposto.PISST.pPis = Currency(1);
  imposto.PISST.qBCProd = Currency(2);
  imposto.PISST.vAliqProd = Currency(0.1);
  imposto.PISST.vPIS = Currency(0.2);
  imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
  imposto.COFINSST.vBC = Currency(20);
  imposto.COFINSST.qBCProd = Currency(2);
  imposto.COFINSST.vAliqProd = Currency(0.1);
  Escrita e(writer);
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto")), "ICMS PIS PISST COFINS COFINSST");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/PIS/PISOutr")), "CST qBCProd vAliqProd vPIS");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/COFINS/COFINSOutr")), "CST qBCProd vAliqProd vCOFINS");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/PISST")), "qBCProd vAliqProd vPIS indSomaPISST");
  EXPECT_EQ(e.Texto("infNFe/det/imposto/PISST/indSomaPISST"), "1");
  EXPECT_EQ(Juntar(e.Filhos("infNFe/det/imposto/COFINSST")), "qBCProd vAliqProd vCOFINS");
  EXPECT_EQ(Alertas(writer),
            "TAG:<PISOutr> ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser "
            "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.\n"
            "TAG:<PISST> ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser "
            "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.\n"
            "TAG:<COFINSOutr> ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG <vBC> e <pCOFINS> não podem "
            "ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.\n"
            "TAG:<COFINSST> ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS> "
            "não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.\n");

  // Only the tax value: no ST group; at 3.10 no indicator.
  imposto.PISST = TPISST();
  imposto.PISST.vPIS = Currency(1);
  imposto.COFINSST = TCOFINSST();
  imposto.COFINSST.vBC = Currency(20);
  imposto.COFINSST.pCOFINS = Currency(3);
  imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;
  nfe.infNFe.Versao = 3.10;
  Escrita v310(writer);
  EXPECT_EQ(v310.No("infNFe/det/imposto/PISST"), nullptr);
  EXPECT_EQ(Juntar(v310.Filhos("infNFe/det/imposto/COFINSST")), "vBC pCOFINS vCOFINS");
}

TEST_F(NFeXmlWriterTest, ServiceTaxByLayoutVersion) {
  TISSQN& iss = Item().Imposto.ISSQN;
  iss.vBC = Currency(20);
  iss.vAliq = Currency(5);
  iss.vISSQN = Currency(1);
  iss.cMunFG = 3550308;
  iss.cListServ = "14.01";
  iss.cServico = "1401";
  writer.Opcoes().ValidarListaServicos = true;
  Escrita v400(writer);
  EXPECT_EQ(Juntar(v400.Filhos("infNFe/det/imposto/ISSQN")),
            "vBC vAliq vISSQN cMunFG cListServ indISS cServico indIncentivo");
  EXPECT_EQ(v400.Texto("infNFe/det/imposto/ISSQN/vAliq"), "5.0000");
  EXPECT_EQ(Alertas(writer), "");

  iss.cListServ = "99.99";
  Escrita invalido(writer);
  EXPECT_EQ(Alertas(writer),
            "TAG:<cListServ> ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido.\n");

  nfe.infNFe.Versao = 2.00;
  iss.cListServ = "1401";
  iss.cSitTrib = TqzdISSQNcSitTrib::ISSQNcSitTribNORMAL;
  Escrita v200(writer);
  EXPECT_EQ(Juntar(v200.Filhos("infNFe/det/imposto/ISSQN")), "vBC vAliq vISSQN cMunFG cListServ cSitTrib");
  EXPECT_EQ(v200.Texto("infNFe/det/imposto/ISSQN/vAliq"), "5.00");
  EXPECT_EQ(Alertas(writer), "");
}

TEST_F(NFeXmlWriterTest, DestinationStateShare) {
  TICMSUFDest& d = Item().Imposto.ICMSUFDest;
  d.pICMSInterPart = Currency(100);
  d.pICMSInter = Currency(12);
  Escrita v400(writer);
  EXPECT_EQ(Juntar(v400.Filhos("infNFe/det/imposto/ICMSUFDest")),
            "vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest "
            "vICMSUFRemet");
  EXPECT_EQ(v400.Texto("infNFe/det/imposto/ICMSUFDest/pICMSInter"), "12.00");
  EXPECT_EQ(v400.Texto("infNFe/det/imposto/ICMSUFDest/pICMSInterPart"), "100.0000");
  nfe.infNFe.Versao = 3.10;
  Escrita v310(writer);
  EXPECT_EQ(v310.No("infNFe/det/imposto/ICMSUFDest/vBCFCPUFDest"), nullptr);
}

// ---- Number texts ------------------------------------------------------------------------------------

// The invoice number is optional: an invoice given by its values alone is written without an
// empty nFat (which the schema refuses) and without a finding, whatever the option says.
TEST_F(NFeXmlWriterTest, InvoiceWithoutNumber) {
  struct Caso {
    bool obrigatorios;
    const char* nFat;
    const char* fat;
  };
  const Caso casos[] = {
      {true, "", "<fat><vOrig>10.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat>"},
      {true, "   ", "<fat><vOrig>10.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat>"},
      {false, "", "<fat><vOrig>10.00</vOrig><vLiq>10.00</vLiq></fat>"},
      {true, "123", "<fat><nFat>123</nFat><vOrig>10.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat>"},
      {false, "123", "<fat><nFat>123</nFat><vOrig>10.00</vOrig><vLiq>10.00</vLiq></fat>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.obrigatorios ? "obrigatórios" : "opcionais") + " [" + c.nFat + "]");
    writer.Opcoes().CamposFatObrigatorios = c.obrigatorios;
    nfe.Cobr.Fat.nFat = c.nFat;
    nfe.Cobr.Fat.vOrig = Currency(10);
    nfe.Cobr.Fat.vLiq = Currency(10);
    Escrita e(writer);
    EXPECT_NE(e.xml.find(std::string("<cobr>") + c.fat + "</cobr>"), std::string::npos) << e.xml;
    EXPECT_EQ(Alertas(writer), "");
  }
}

// A regular IBS/CBS item: CST 000 with the state, municipal and federal rates.
void IBSCBSDoItem(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  i.CST = TCSTIBSCBS::cst000;
  i.cClassTrib = "000001";
  i.gIBSCBS.vBC = 20;
  i.gIBSCBS.gIBSUF.pIBSUF = 0.1;
  i.gIBSCBS.gIBSUF.vIBSUF = 0.02;
  i.gIBSCBS.vIBS = 0.02;
  i.gIBSCBS.gCBS.pCBS = 0.9;
  i.gIBSCBS.gCBS.vCBS = 0.18;
}

// The rules that decide which IBS/CBS sub-groups an item carries.
TEST_F(NFeXmlWriterTest, IBSCBSSubGroupRules) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&)> preparar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  };
  auto compraGovernamental = [](TNFe& n) {
    n.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
    n.Ide.gCompraGov.pRedutor = 10;
    n.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
  };
  const std::vector<Caso> casos = {
      {"sem redução fora de compra governamental", [](TNFe&) {}, {"<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>"}, {"<gRed>"}},
      {"compra governamental traz a redução, mesmo zerada", compraGovernamental,
       {"<gIBSUF><pIBSUF>0.1000</pIBSUF><gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed>",
        "<gIBSMun><pIBSMun>0.0000</pIBSMun><gRed>", "<gCBS><pCBS>0.9000</pCBS><gRed>", "<gTribCompraGov>"},
       {}},
      {"nota de débito por perda em estoque estorna o crédito, mesmo zerado",
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDebito;
         n.Ide.tpNFDebito = TtpNFDebito::tdPerdaEmEstoque;
       },
       {"<gEstornoCred><vIBSEstCred>0.00</vIBSEstCred><vCBSEstCred>0.00</vCBSEstCred></gEstornoCred>"},
       {}},
      {"outra nota de débito sem estorno",
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDebito;
         n.Ide.tpNFDebito = TtpNFDebito::tdMultaJuros;
       },
       {"<IBSCBS>"}, {"<gEstornoCred>"}},
      {"crédito presumido da operação e da ZFM: só o da operação",
       [](TNFe& n) {
         TIBSCBS& i = n.Det[0]->Imposto.IBSCBS;
         i.gCredPresOper.vBCCredPres = 20;
         i.gCredPresOper.cCredPres = TcCredPres::cp01;
         i.gCredPresIBSZFM.competApur = rtl::EncodeDate(2026, 1, 1);
         i.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensConsumoFinal;
         i.gCredPresIBSZFM.vCredPresIBSZFM = 0.5;
       },
       {"<gCredPresOper><vBCCredPres>20.00</vBCCredPres>"}, {"<gCredPresIBSZFM>"}},
      {"crédito presumido da ZFM sozinho",
       [](TNFe& n) {
         TIBSCBS& i = n.Det[0]->Imposto.IBSCBS;
         i.gCredPresIBSZFM.competApur = rtl::EncodeDate(2026, 1, 1);
         i.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensConsumoFinal;
       },
       {"<gCredPresIBSZFM><competApur>2026-01</competApur>"}, {"<gCredPresOper>"}},
      {"monofasia: só a quantidade não faz o grupo padrão",
       [](TNFe& n) {
         TIBSCBS& i = n.Det[0]->Imposto.IBSCBS;
         i.CST = TCSTIBSCBS::cst620;
         i.cClassTrib = "620001";
         i.gIBSCBSMono.gMonoPadrao.qBCMono = 10;
       },
       {"<gIBSCBSMono><vTotIBSMonoItem>"}, {"<gMonoPadrao>", "<qBCMono>"}},
      {"monofasia: a alíquota ad rem faz o grupo padrão",
       [](TNFe& n) {
         TIBSCBS& i = n.Det[0]->Imposto.IBSCBS;
         i.CST = TCSTIBSCBS::cst620;
         i.cClassTrib = "620001";
         i.gIBSCBSMono.gMonoPadrao.qBCMono = 10;
         i.gIBSCBSMono.gMonoPadrao.adRemIBS = 0.1;
       },
       {"<gIBSCBSMono><gMonoPadrao><qBCMono>10.0000</qBCMono><adRemIBS>0.1000</adRemIBS>"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe documento;
    PreencherNFe(documento);
    IBSCBSDoItem(documento);
    c.preparar(documento);
    TNFeXmlWriter w(documento);
    Escrita e(w);
    for (const std::string& t : c.presentes) EXPECT_NE(e.xml.find(t), std::string::npos) << t << "\n" << e.xml;
    for (const std::string& t : c.ausentes) EXPECT_EQ(e.xml.find(t), std::string::npos) << t << "\n" << e.xml;
  }
}

// Advance payments: up to 99 referenced keys without a finding, one more with one.
TEST_F(NFeXmlWriterTest, AdvancePaymentLimit) {
  for (const int quantidade : {99, 100}) {
    SCOPED_TRACE(quantidade);
    nfe.Ide.gPagAntecipado.Clear();
    for (int i = 0; i < quantidade; ++i) nfe.Ide.gPagAntecipado.New()->refNFe = ChaveValida();
    Escrita e(writer);
    EXPECT_EQ(static_cast<int>(e.Filhos("infNFe/ide/gPagAntecipado").size()), quantidade);
    EXPECT_EQ(Alertas(writer).find("Número de ocorrências maior que o máximo permitido - Máximo 99") !=
                  std::string::npos,
              quantidade > 99)
        << Alertas(writer);
  }
}

// The technical responsible's security code goes in only with its identifier set.
TEST_F(NFeXmlWriterTest, TechnicalResponsibleSecurityCode) {
  struct Caso {
    int IdCSRT;
    const char* CSRT;
    bool escrito;
  };
  const Caso casos[] = {{0, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", false},
                        {1, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", true},
                        {1, "", false}};
  nfe.infRespTec.CNPJ = "11222333000181";
  nfe.infRespTec.xContato = "SUPORTE";
  nfe.infRespTec.email = "suporte@example.com";
  nfe.infRespTec.fone = "1133334444";
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.IdCSRT) + " [" + c.CSRT + "]");
    writer.IdCSRT = c.IdCSRT;
    writer.CSRT = c.CSRT;
    Escrita e(writer);
    EXPECT_EQ(Juntar(e.Filhos("infNFe/infRespTec")),
              c.escrito ? "CNPJ xContato email fone idCSRT hashCSRT" : "CNPJ xContato email fone");
    if (c.escrito) {
      EXPECT_EQ(e.Texto("infNFe/infRespTec/idCSRT"), "01");
      EXPECT_EQ(e.Texto("infNFe/infRespTec/hashCSRT").size(), 28u);
    }
    EXPECT_EQ(Alertas(writer), "");
  }
}

// With ValidarInscricoes each registration that its check refuses gets one alert; without
// the option none is checked.
TEST_F(NFeXmlWriterTest, RegistrationChecks) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&)> preparar;
    const char* alerta;  // empty: none
  };
  const Caso casos[] = {
      {"todas válidas",
       [](TNFe& n) {
         n.Dest.indIEDest = TindIEDest::inContribuinte;
         n.Dest.CNPJCPF = "11222333000181";
         n.Dest.IE = "110042490114";
         n.Dest.ISUF = "200123459";
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.xNome = "TRANSPORTADORA";
         n.Transp.Transporta.IE = "110042490114";
         n.Transp.Transporta.UF = "SP";
       },
       ""},
      {"IE do emitente", [](TNFe& n) { n.Emit.IE = "110042490115"; }, "ID:C17/IE(Inscrição Estadual) - Conteúdo inválido"},
      {"IE do emitente ausente", [](TNFe& n) { n.Emit.IE = ""; }, "ID:C17/IE(Inscrição Estadual) - Nenhum valor"},
      {"IE do destinatário",
       [](TNFe& n) {
         n.Dest.indIEDest = TindIEDest::inContribuinte;
         n.Dest.CNPJCPF = "11222333000181";
         n.Dest.IE = "110042490115";
       },
       "ID:E17/IE(Inscrição Estadual) - Conteúdo inválido"},
      {"SUFRAMA do destinatário", [](TNFe& n) { n.Dest.ISUF = "200123458"; },
       "ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido"},
      {"IE do transportador",
       [](TNFe& n) {
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.xNome = "TRANSPORTADORA";
         n.Transp.Transporta.IE = "110042490115";
         n.Transp.Transporta.UF = "SP";
       },
       "ID:X07/IE(Inscrição Estadual) - Conteúdo inválido"},
  };
  for (const Caso& c : casos) {
    for (const bool validar : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (validar ? " com verificação" : " sem verificação"));
      TNFe documento;
      PreencherNFe(documento);
      c.preparar(documento);
      TNFeXmlWriter w(documento);
      w.Opcoes().ValidarInscricoes = validar;
      Escrita e(w);
      const std::string alertas = Alertas(w);
      if (validar && *c.alerta) {
        EXPECT_NE(alertas.find(c.alerta), std::string::npos) << alertas;
        EXPECT_EQ(static_cast<int>(w.ListaDeAlertas.Count()), 1) << alertas;
      } else {
        EXPECT_EQ(alertas, "");
      }
    }
  }
}

TEST_F(NFeXmlWriterTest, NumbersUseAPointAndRoundHalfAwayFromZero) {
  rtl::FormatSettings().DecimalSeparator = ',';
  Item().Prod.vProd = Currency(1234.5);
  Item().Prod.vFrete = Currency(2.005);   // a binary double just below 2.005
  Item().Prod.vUnCom = 0.12345678905;
  Item().Prod.vUnTrib = 0.1 + 0.2;  // 0.30000000000000004: ten places at the most
  Escrita e(writer);
  EXPECT_EQ(e.Texto("infNFe/det/prod/vProd"), "1234.50");
  EXPECT_EQ(e.Texto("infNFe/det/prod/vFrete"), "2.01");
  EXPECT_EQ(e.Texto("infNFe/det/prod/vUnCom"), "0.1234567891");
  EXPECT_EQ(e.Texto("infNFe/det/prod/vUnTrib"), "0.3000000000");
  EXPECT_EQ(Alertas(writer),
            "TAG:<vUnCom> ID:I10a/vUnCom(Valor Unitário de Comercialização) - Numero máximo de casas decimais "
            "permitidas 10 [0,12345678905].\n"
            "TAG:<vFrete> ID:I15/vFrete(Valor Total do Frete) - Numero máximo de casas decimais permitidas 2 "
            "[2,005].\n");
  rtl::FormatSettings() = rtl::BrazilianFormatSettings();
}

}  // namespace
}  // namespace orvo::nfe
