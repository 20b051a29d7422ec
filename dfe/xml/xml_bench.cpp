// dfe/xml/xml_bench.cpp — the document model on a document of about 1 MB (a note of many
// items, as a large sale or a distribution reply holds): parsing with the whole tree
// wrapped, looking fields up by local name and reading them, serialising; and the writer
// base producing a note of 990 items field by field. The process keeps freed memory for reuse,
// as the monitor program does from its start.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/security/dfe_bench_support.h"
#include "dfe/xml/xml_document.h"
#include "dfe/xml/xml_writer.h"

namespace orvo::dfe {
namespace {

// About 1 MB: a note with `itens` items, each with its product and tax groups.
std::string DocumentoGrande(int itens) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  x += "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe35\" versao=\"4.00\">";
  x += "<ide><cUF>35</cUF><natOp>Venda de mercadoria</natOp><mod>55</mod></ide>";
  for (int i = 1; i <= itens; ++i) {
    const std::string n = std::to_string(i);
    x += "<det nItem=\"" + n + "\"><prod><cProd>PROD" + n + "</cProd><cEAN>SEM GTIN</cEAN>";
    x += "<xProd>Produto de número " + n + " com descrição acentuada — ação</xProd><NCM>61091000</NCM>";
    x += "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>10.5000000000</vUnCom>";
    x += "<vProd>21.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>";
    x += "<vUnTrib>10.5000000000</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>3.15</vTotTrib>";
    x += "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>21.00</vBC><pICMS>18.00</pICMS>";
    x += "<vICMS>3.78</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>21.00</vBC><pPIS>1.65</pPIS>";
    x += "<vPIS>0.35</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>21.00</vBC>";
    x += "<pCOFINS>7.60</pCOFINS><vCOFINS>1.60</vCOFINS></COFINSAliq></COFINS></imposto></det>";
  }
  x += "<total><ICMSTot><vProd>0.00</vProd></ICMSTot></total></infNFe></NFe></nfeProc>";
  return x;
}

const std::string& Documento() {
  static const std::string doc = DocumentoGrande(1300);
  return doc;
}

void BM_Parse1MB(benchmark::State& state) {
  const std::string& xml = Documento();
  for (auto _ : state) {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    benchmark::DoNotOptimize(doc.Root());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_Parse1MB)->Unit(benchmark::kMillisecond);

void BM_LookUp1MB(benchmark::State& state) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml(Documento());
  TOrvoXmlNode* infNFe = doc.Root()->Childrens().FindAnyNs("NFe")->Childrens().FindAnyNs("infNFe");
  for (auto _ : state) {
    size_t total = 0;
    for (TOrvoXmlNode* det : infNFe->Childrens().FindAllAnyNs("det")) {
      TOrvoXmlNode* prod = det->Childrens().FindAnyNs("prod");
      total += prod->Childrens().FindAnyNs("xProd")->Content().size();
      total += prod->Childrens().FindAnyNs("vProd")->Content().size();
      total += det->Attributes().GetItem("nItem")->Content().size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LookUp1MB)->Unit(benchmark::kMillisecond);

void BM_Serialise1MB(benchmark::State& state) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml(Documento());
  doc.SaveOptions = xsoNoDeclaration | xsoNoEmptyTags;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string xml = doc.Xml();
    bytes = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Serialise1MB)->Unit(benchmark::kMillisecond);

// A family writer in miniature: the items of a note, each field through GerarCampo.
class EscritorDeItens : public TOrvoXmlWriter {
 public:
  explicit EscritorDeItens(int itens) : FItens(itens) {}
  std::unique_ptr<TOrvoXmlWriterOptions> CriarOpcoes() override { return std::make_unique<TOrvoXmlWriterOptions>(); }
  bool GerarXml() override {
    using enum TOrvoTipoCampo;
    ListaDeAlertas.Clear();
    Document().Clear();
    Document().SetRoot(NovoElemento("NFe", "http://www.portalfiscal.inf.br/nfe"));
    TOrvoXmlNode* inf = Document().Root()->AddChild("infNFe");
    inf->SetAttribute("Id", "NFe35240311222333000181550010000000011123456785");
    for (int i = 1; i <= FItens; ++i) {
      TOrvoXmlNode* det = inf->AddChild("det");
      det->SetAttribute("nItem", std::to_string(i));
      TOrvoXmlNode* prod = det->AddChild("prod");
      prod->AppendChild(GerarCampo(tcStr, "I02", "cProd", 1, 60, 1, "PROD" + std::to_string(i)));
      prod->AppendChild(GerarCampo(tcStr, "I03", "cEAN", 0, 14, 1, "SEM GTIN"));
      prod->AppendChild(GerarCampo(tcStr, "I04", "xProd", 1, 120, 1, "Produto de número com descrição — ação"));
      prod->AppendChild(GerarCampo(tcStr, "I05", "NCM", 2, 8, 1, "61091000"));
      prod->AppendChild(GerarCampo(tcInt, "I08", "CFOP", 4, 4, 1, 5102));
      prod->AppendChild(GerarCampo(tcStr, "I09", "uCom", 1, 6, 1, "UN"));
      prod->AppendChild(GerarCampo(tcDe4, "I10", "qCom", 1, 15, 1, 2.0));
      prod->AppendChild(GerarCampo(tcDe10, "I10a", "vUnCom", 1, 21, 1, 10.5));
      prod->AppendChild(GerarCampo(tcDe2, "I11", "vProd", 1, 15, 1, 21.0));
      prod->AppendChild(GerarCampo(tcDe2, "I17", "vFrete", 1, 15, 0, 0.0));
      prod->AppendChild(GerarCampo(tcInt, "I17b", "indTot", 1, 1, 1, 1));
      TOrvoXmlNode* icms = det->AddChild("imposto")->AddChild("ICMS")->AddChild("ICMS00");
      icms->AppendChild(GerarCampo(tcInt, "N11", "orig", 1, 1, 1, 0));
      icms->AppendChild(GerarCampo(tcStr, "N12", "CST", 2, 2, 1, "00"));
      icms->AppendChild(GerarCampo(tcDe2, "N15", "vBC", 1, 15, 1, 21.0));
      icms->AppendChild(GerarCampo(tcDe4, "N16", "pICMS", 1, 7, 1, 18.0));
      icms->AppendChild(GerarCampo(tcDe2, "N17", "vICMS", 1, 15, 1, 3.78));
    }
    inf->AppendChild(IncluirCNPJCPF("C02", "C02a", "11.222.333/0001-81", true, true));
    return true;
  }

 private:
  int FItens;
};

void BM_Writer990Items(benchmark::State& state) {
  EscritorDeItens escritor(990);
  size_t bytes = 0;
  for (auto _ : state) {
    escritor.GerarXml();
    const std::string xml = escritor.Document().Xml();
    bytes = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Writer990Items)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::dfe
