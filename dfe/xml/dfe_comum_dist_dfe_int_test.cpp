#include "dfe/xml/dfe_comum_dist_dfe_int.h"

#include <gtest/gtest.h>
#include <filesystem>
#include "dfe/dfe.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "foundation/compress.h"
#include "foundation/util_filesio.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;
namespace foundation = orvo::foundation;
using orvo::testing::TempDir;

namespace {
constexpr const char* kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kChave = "35240511222333000181550010000000011000000010";

TDistDFeInt NovoPedido() { return TDistDFeInt("1.01", kNs, "nfeDadosMsg", "consChNFe", "chNFe", true); }
}  // namespace

TEST(TDistDFeInt, WritesTheQueryThatApplies) {
  struct {
    const char *cnpjcpf, *ultNSU, *nsu, *chave, *parte, *consulta;
  } casos[] = {
      {"11.222.333/0001-81", "120", "", "", "<CNPJ>11222333000181</CNPJ>",
       "<distNSU><ultNSU>000000000000120</ultNSU></distNSU>"},
      {"222333000181", "", "55", "352405", "<CNPJ>00222333000181</CNPJ>", "<consNSU><NSU>000000000000055</NSU></consNSU>"},
      {"123.456.789-09", "", "", "352405", "<CPF>12345678909</CPF>", "<consChNFe><chNFe>352405</chNFe></consChNFe>"},
      {"", "", "", "", "<CPF></CPF>", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      // NSUs beyond 32 bits keep their value (a wrap would restart the download from zero).
      {"45678909", "4294967396", "", "", "<CPF>00045678909</CPF>",
       "<distNSU><ultNSU>000004294967396</ultNSU></distNSU>"},
  };
  for (const auto& c : casos) {
    TDistDFeInt dist = NovoPedido();
    dist.tpAmb = TOrvoTipoAmbiente::taHomologacao;
    dist.cUFAutor = 35;
    dist.CNPJCPF = c.cnpjcpf;
    dist.ultNSU = c.ultNSU;
    dist.NSU = c.nsu;
    dist.Chave = c.chave;
    EXPECT_EQ(dist.GerarXML(), std::string("<nfeDadosMsg><distDFeInt ") + kNs +
                                   " versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>" + c.parte + c.consulta +
                                   "</distDFeInt></nfeDadosMsg>")
        << c.cnpjcpf;
  }
  // An NSU that is no number, and a document too long to be one, are never sent as another
  // (NSU 0 restarts the download; a cut CNPJ names another taxpayer).
  const struct {
    const char *cnpjcpf, *ultNSU, *nsu, *falha;
  } recusados[] = {
      {"11222333000181", "abc", "", "ultNSU=\"abc\": não é um NSU"},
      {"11222333000181", "12x", "", "ultNSU=\"12x\": não é um NSU"},
      {"11222333000181", "-1", "", "ultNSU=\"-1\": não é um NSU"},
      {"11222333000181", "1000000000000000", "", "ultNSU=\"1000000000000000\": não é um NSU"},
      {"11222333000181", "", "1.5", "NSU=\"1.5\": não é um NSU"},
      {"112223330001810", "0", "", "CNPJCPF=\"112223330001810\": não é um CNPJ nem um CPF"},
  };
  for (const auto& c : recusados) {
    TDistDFeInt dist = NovoPedido();
    dist.CNPJCPF = c.cnpjcpf;
    dist.ultNSU = c.ultNSU;
    dist.NSU = c.nsu;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { dist.GerarXML(); }), c.falha) << c.ultNSU << c.nsu;
  }

  TDistDFeInt semGrupo("1.00", kNs, "", "consChCTe", "chCTe", false);
  semGrupo.cUFAutor = 35;
  semGrupo.CNPJCPF = "11222333000181";
  EXPECT_EQ(semGrupo.GerarXML(), std::string("<distDFeInt ") + kNs +
                                     " versao=\"1.00\"><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ><distNSU><ultNSU>"
                                     "000000000000000</ultNSU></distNSU></distDFeInt>");
  EXPECT_EQ(semGrupo.ObterNomeArquivo().substr(14), "-con-dist-dfe.xml");
}

namespace {

std::string doc_zip(const std::string& nsu, const std::string& schema, const std::string& xml) {
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         EncodeBase64(foundation::ComprimirTextoGZip(xml)) + "</docZip>";
}

std::string resposta(const std::string& docs) {
  return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
         "<verAplic>1.5.0</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
         "<dhResp>2024-05-06T10:00:00-03:00</dhResp><ultNSU>000000000000203</ultNSU>"
         "<maxNSU>000000000000300</maxNSU><loteDistDFeInt>" + docs + "</loteDistDFeInt></retDistDFeInt>";
}

const std::string kResumo =
    "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + kChave +
    "</chNFe><CNPJ>11222333000181</CNPJ><xNome>LOJA</xNome><IE>111222333444</IE>"
    "<dhEmi>2024-05-01T09:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.75</vNF><digVal>dig=</digVal>"
    "<dhRecbto>2024-05-01T09:01:00-03:00</dhRecbto><nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";

const std::string kProcNFe =
    "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + kChave +
    "\" versao=\"4.00\"><ide><dhEmi>2024-05-01T09:00:00-03:00</dhEmi><tpNF>0</tpNF></ide><emit>"
    "<CPF>12345678909</CPF><xNome>PRODUTOR</xNome><IE>ISENTO</IE></emit><total><ICMSTot><vNF>99.90</vNF>"
    "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><digVal>d2=</digVal>"
    "<dhRecbto>2024-05-01T09:02:00-03:00</dhRecbto><nProt>135240000000009</nProt><cStat>101</cStat></infProt>"
    "</protNFe></nfeProc>";

const std::string kProcEvento =
    "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
    "<infEvento Id=\"ID110110" + kChave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"
    "<chNFe>" + kChave + "</chNFe><dhEvento>2024-05-02T08:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de Correcao"
    "</descEvento><xCorrecao>Texto corrigido</xCorrecao></detEvento></infEvento></evento>"
    "<retEvento versao=\"1.00\"><infEvento Id=\"ID135240000000010\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
    "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + kChave +
    "</chNFe><tpEvento>110110</tpEvento><xEvento>Carta de Correcao registrada</xEvento><nSeqEvento>1</nSeqEvento>"
    "<dhRegEvento>2024-05-02T08:00:05-03:00</dhRegEvento><nProt>135240000000010</nProt></infEvento></retEvento>"
    "</procEventoNFe>";

struct Componente {
  TempDir dir;
  TOrvoDFe dfe;
  Componente() {
    dfe.Configuracoes().Arquivos().SetPathSalvar(dir.path().string());
    dfe.Configuracoes().Arquivos().Salvar = true;
  }
};

}  // namespace

TEST(TRetDistDFeInt, DecodesSummaryDocumentAndEvent) {
  Componente c;
  TRetDistDFeInt ret(&c.dfe, "NFe");
  ret.XmlRetorno = resposta(doc_zip("000000000000201", "resNFe_v1.01.xsd", kResumo) +
                            doc_zip("000000000000202", "procNFe_v4.00.xsd", kProcNFe) +
                            doc_zip("000000000000203", "procEventoNFe_v1.00.xsd", kProcEvento));
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "1.01");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.cStat, 138);
  EXPECT_EQ(ret.ultNSU, "000000000000203");
  EXPECT_EQ(ret.maxNSU, "000000000000300");
  ASSERT_EQ(ret.docZip().Count(), 3);
  const std::string pasta = foundation::PastaComBarra(c.dfe.Configuracoes().Arquivos().GetPathDownload());

  const TdocZipCollectionItem& res = *ret.docZip().GetItem(0);
  EXPECT_EQ(res.NSU, "000000000000201");
  EXPECT_EQ(res.schema, TSchemaDFe::schresNFe);
  EXPECT_EQ(res.resDFe.chDFe, kChave);
  EXPECT_EQ(res.resDFe.CNPJCPF, "11222333000181");
  EXPECT_EQ(res.resDFe.tpNF, TTipoNFe::tnSaida);
  EXPECT_DOUBLE_EQ(res.resDFe.vNF, 150.75);
  EXPECT_EQ(res.resDFe.cSitDFe, TSituacaoDFe::snAutorizado);
  EXPECT_EQ(res.XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe", 0), 0u) << res.XML;
  EXPECT_EQ(res.NomeArq, pasta + kChave + "-resNFe.xml");

  const TdocZipCollectionItem& doc = *ret.docZip().GetItem(1);
  EXPECT_EQ(doc.schema, TSchemaDFe::schprocNFe);
  EXPECT_EQ(doc.resDFe.chDFe, kChave);
  EXPECT_EQ(doc.resDFe.CNPJCPF, "12345678909");
  EXPECT_EQ(doc.resDFe.tpNF, TTipoNFe::tnEntrada);
  EXPECT_DOUBLE_EQ(doc.resDFe.vNF, 99.90);
  EXPECT_EQ(doc.resDFe.nProt, "135240000000009");
  EXPECT_EQ(doc.resDFe.cSitDFe, TSituacaoDFe::snCancelado);
  EXPECT_EQ(doc.NomeArq, pasta + kChave + "-nfe.xml");

  const TdocZipCollectionItem& ev = *ret.docZip().GetItem(2);
  EXPECT_EQ(ev.schema, TSchemaDFe::schprocEventoNFe);
  EXPECT_EQ(ev.procEvento.Id, "ID110110" + kChave + "01");
  EXPECT_EQ(ev.procEvento.tpEvento, TOrvoTipoEvento::teCCe);
  EXPECT_EQ(ev.procEvento.nSeqEvento, 1);
  EXPECT_EQ(ev.procEvento.detEvento.descEvento, "Carta de Correcao");
  EXPECT_EQ(ev.procEvento.detEvento.xCorrecao, "Texto corrigido");
  EXPECT_EQ(ev.procEvento.RetinfEvento.cStat, 135);
  EXPECT_EQ(ev.procEvento.RetinfEvento.nProt, "135240000000010");
  const std::string pastaEvento = foundation::PastaComBarra(
      c.dfe.Configuracoes().Arquivos().GetPathDownloadEvento(TOrvoTipoEvento::teCCe, "", "11222333000181"));
  EXPECT_EQ(ev.NomeArq, pastaEvento + "110110" + kChave + "01-procEventoNFe.xml");
  // The last decoded item stays in XML.
  EXPECT_NE(ret.XML.find("procEventoNFe"), std::string::npos);
}

TEST(TRetDistDFeInt, UnknownSchemaStopsAndKeepsEarlierItems) {
  Componente c;
  TRetDistDFeInt ret(&c.dfe, "NFe");
  ret.XmlRetorno = resposta(doc_zip("1", "resNFe_v1.01.xsd", kResumo) + doc_zip("2", "outroDoc_v1.00.xsd", kResumo) +
                            doc_zip("3", "resNFe_v1.01.xsd", kResumo));
  EXPECT_FALSE(ret.LerXml());
  ASSERT_EQ(ret.docZip().Count(), 2);
  EXPECT_EQ(ret.docZip().GetItem(0)->resDFe.chDFe, kChave);

  TRetDistDFeInt vazio(&c.dfe, "NFe");
  EXPECT_FALSE(vazio.LerXml());
  vazio.XmlRetorno = "<retDistDFeInt><docZip>";
  EXPECT_FALSE(vazio.LerXml());
}

TEST(TRetDistDFeInt, ReplyDataCannotSteerTheFileOutOfItsFolder) {
  Componente c;
  TRetDistDFeInt ret(&c.dfe, "NFe");
  std::string resumo = kResumo;
  resumo.replace(resumo.find(kChave), kChave.size(), "../../../etc/passwd");
  ret.XmlRetorno = resposta(doc_zip("1", "resNFe_v1.01.xsd", resumo));
  ASSERT_TRUE(ret.LerXml());
  const std::string pasta = foundation::PastaComBarra(c.dfe.Configuracoes().Arquivos().GetPathDownload());
  EXPECT_EQ(ret.docZip().GetItem(0)->NomeArq, pasta + "etcpasswd-resNFe.xml");
}

TEST(TRetDistDFeInt, OversizedDocZipIsRefused) {
  Componente c;
  TRetDistDFeInt ret(&c.dfe, "NFe");
  const std::string enorme = "<resNFe>" + std::string(TRetDistDFeInt::kLimiteDocZip + 16, ' ') + "</resNFe>";
  ret.XmlRetorno = resposta(doc_zip("1", "resNFe_v1.01.xsd", kResumo) + doc_zip("2", "resNFe_v1.01.xsd", enorme));
  EXPECT_FALSE(ret.LerXml());
  EXPECT_EQ(ret.docZip().Count(), 2);
  EXPECT_EQ(ret.docZip().GetItem(1)->XML, "");
}

TEST(TRetDistDFeInt, ReadFromFileSavesTheItems) {
  Componente c;
  orvo::testing::WriteFileBytes(c.dir / "ret.xml", resposta(doc_zip("1", "resNFe_v1.01.xsd", kResumo)));
  TRetDistDFeInt ret(&c.dfe, "");
  ASSERT_TRUE(ret.LerXMLFromFile((c.dir / "ret.xml").string(), "NFe"));
  ASSERT_EQ(ret.docZip().Count(), 1);
  EXPECT_TRUE(std::filesystem::exists(ret.docZip().GetItem(0)->NomeArq));
  EXPECT_ANY_THROW(ret.LerXMLFromFile((c.dir / "nada.xml").string(), "NFe"));
}
