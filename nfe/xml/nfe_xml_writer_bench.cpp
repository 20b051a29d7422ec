// Building, writing, signing and validating a 990-item NF-e with the compiled schema kept
// between runs (the figure the NF-e component sees for its largest document). The process
// keeps freed memory for reuse, as the monitor program does from its start. Writing the
// document is also timed against validating its signed text, both the facade's validation and
// libxml2's own parse-and-validate, alternated in one process ("razao" is the ratio).
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/security/dfe_bench_support.h"
#include "dfe/security/dfe_ssl.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/xml/nfe_xml_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfe;

fs::path PastaDeDados() {
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

// The company's test certificate, in the shared data.
void Configurar(dfe::TDFeSSL& ssl, const fs::path& dados) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
}

std::string Esquema(const fs::path& dados) {
  return (dados / "schemas/nfe/PL_010d_NT2026.004_v1.02/nfe_v4.00.xsd").string();
}

// The unsigned XML of the 990-item document.
std::string XmlDoDocumento() {
  TNFe nfe;
  MontarNFe990Itens(nfe);
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  return writer.Document().Xml();
}

void BM_NFe990ItensMontarEscreverAssinarValidar(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  const std::string esquema = Esquema(dados);
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  std::string msg;
  for (auto _ : state) {
    TNFe nfe;
    MontarNFe990Itens(nfe);
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    const std::string assinado = ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe");
    if (!ssl.Validar(assinado, esquema, msg)) state.SkipWithError(msg.c_str());
    benchmark::DoNotOptimize(assinado.data());
  }
}
BENCHMARK(BM_NFe990ItensMontarEscreverAssinarValidar)->Unit(benchmark::kMillisecond);

// The phases one by one, each on the output of the one before.

void BM_NFe990ItensMontar(benchmark::State& state) {
  for (auto _ : state) {
    TNFe nfe;
    MontarNFe990Itens(nfe);
    benchmark::DoNotOptimize(&nfe);
  }
}
BENCHMARK(BM_NFe990ItensMontar)->Unit(benchmark::kMillisecond);

void BM_NFe990ItensGerarXml(benchmark::State& state) {
  TNFe nfe;
  MontarNFe990Itens(nfe);
  for (auto _ : state) {
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    benchmark::DoNotOptimize(writer.Document().Root());
  }
}
BENCHMARK(BM_NFe990ItensGerarXml)->Unit(benchmark::kMillisecond);

// GerarXml from a writer made for it to its document freed, as the NF-e component writes one.
void GerarXml(TNFe& nfe) {
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  benchmark::DoNotOptimize(writer.Document().Root());
}

void BM_NFe990ItensGerarXmlContraValidar(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  const std::string esquema = Esquema(dados);
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  TNFe nfe;
  MontarNFe990Itens(nfe);
  const std::string assinado = ssl.Assinar(XmlDoDocumento(), "NFe", "infNFe");
  std::string msg;
  dfe::bench::MedirContraReferencia(
      state, [&] { GerarXml(nfe); },
      [&] {
        if (!ssl.Validar(assinado, esquema, msg)) state.SkipWithError(msg.c_str());
      });
}
BENCHMARK(BM_NFe990ItensGerarXmlContraValidar)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NFe990ItensGerarXmlContraLibXml2(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  TNFe nfe;
  MontarNFe990Itens(nfe);
  const std::string assinado = ssl.Assinar(XmlDoDocumento(), "NFe", "infNFe");
  dfe::bench::ValidacaoLibXml2 libxml2(Esquema(dados));
  if (!libxml2.SemArvore(assinado)) state.SkipWithError("libxml2 refuses the document");
  // The writing includes turning the document into its text, as every document sent is.
  dfe::bench::MedirContraReferencia(
      state,
      [&] {
        TNFeXmlWriter writer(nfe);
        writer.GerarXml();
        benchmark::DoNotOptimize(writer.Document().Xml().data());
      },
      [&] { benchmark::DoNotOptimize(libxml2.SemArvore(assinado)); });
}
BENCHMARK(BM_NFe990ItensGerarXmlContraLibXml2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NFe990ItensSerializar(benchmark::State& state) {
  TNFe nfe;
  MontarNFe990Itens(nfe);
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  for (auto _ : state) {
    const std::string xml = writer.Document().Xml();
    benchmark::DoNotOptimize(xml.data());
  }
}
BENCHMARK(BM_NFe990ItensSerializar)->Unit(benchmark::kMillisecond);

void BM_NFe990ItensAssinar(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  const std::string xml = XmlDoDocumento();
  for (auto _ : state) {
    const std::string assinado = ssl.Assinar(xml, "NFe", "infNFe");
    benchmark::DoNotOptimize(assinado.data());
  }
}
BENCHMARK(BM_NFe990ItensAssinar)->Unit(benchmark::kMillisecond);

void BM_NFe990ItensValidar(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  const std::string esquema = Esquema(dados);
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  const std::string assinado = ssl.Assinar(XmlDoDocumento(), "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) {
    if (!ssl.Validar(assinado, esquema, msg)) state.SkipWithError(msg.c_str());
  }
}
BENCHMARK(BM_NFe990ItensValidar)->Unit(benchmark::kMillisecond);

}  // namespace
