// dfe/security/dfe_bench_support.h — what the benchmarks of the document layer share: the
// memory setting of the monitor program, a piece of work timed against a reference in the same
// process, and libxml2's own parse-and-validate as the reference of schema validation (into a
// tree, as it reads, or through its text reader).
#pragma once
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/process_memory.h"

namespace orvo::dfe::bench {

// The benchmarks run with freed memory kept for reuse, as the monitor program runs from its
// start (a tree freed after one document is the next one's without new pages).
inline const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

// The document a peer is timed on beside the benchmark (tools/medir_pares.py names its file in the
// variable); empty, the benchmark ended with the reason, when none is named or it cannot be read.
inline std::string DocumentoDoPar(benchmark::State& state, const char* variavel) {
  const char* caminho = std::getenv(variavel);
  std::ifstream arquivo(caminho != nullptr ? caminho : "", std::ios::binary);
  std::ostringstream texto;
  texto << arquivo.rdbuf();
  if (texto.str().empty()) state.SkipWithError((std::string("no document: set ") + variavel + " to an XML file").c_str());
  return texto.str();
}

// A printed form of a peer's document, as a peer makes it: each round the XML read into a new
// `TDocumento` by a `TLeitor` and `imprimir(pdf, documento)` writing its PDF in memory.
template <class TDocumento, class TLeitor, class Imprimir>
void FormularioDoPar(benchmark::State& state, const char* variavel, Imprimir&& imprimir) {
  const std::string texto = DocumentoDoPar(state, variavel);
  std::string pdf;
  for (auto _ : state) {
    if (texto.empty()) break;
    TDocumento documento;
    TLeitor leitor(&documento);
    leitor.Arquivo = texto;
    leitor.LerXml();
    imprimir(pdf, documento);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}

// The processor time the calling thread has used, in seconds: on a shared machine the time the
// thread waits for a processor is left out.
inline double TempoDoThread() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times `sujeito` and `referencia` one after the other in every iteration, the order swapped
// each time, so that a busy machine weighs on both alike; each is timed by the processor time of
// the thread. The benchmark's time is the subject's; "referencia_us" is the reference's mean and
// "razao" the median of the iterations' ratios (subject over reference), the figure the targets
// are set on.
template <class Sujeito, class Referencia>
void MedirContraReferencia(benchmark::State& state, Sujeito&& sujeito, Referencia&& referencia) {
  auto medir = [](auto& trabalho) {
    const double inicio = TempoDoThread();
    trabalho();
    return TempoDoThread() - inicio;
  };
  std::vector<double> razoes;
  double total_referencia = 0;
  bool sujeito_primeiro = true;
  for (auto _ : state) {
    double t_sujeito = 0, t_referencia = 0;
    if (sujeito_primeiro) {
      t_sujeito = medir(sujeito);
      t_referencia = medir(referencia);
    } else {
      t_referencia = medir(referencia);
      t_sujeito = medir(sujeito);
    }
    sujeito_primeiro = !sujeito_primeiro;
    state.SetIterationTime(t_sujeito);
    total_referencia += t_referencia;
    razoes.push_back(t_sujeito / t_referencia);
  }
  if (razoes.empty()) return;
  std::nth_element(razoes.begin(), razoes.begin() + static_cast<std::ptrdiff_t>(razoes.size() / 2), razoes.end());
  state.counters["razao"] = razoes[razoes.size() / 2];
  state.counters["referencia_us"] = total_referencia / static_cast<double>(razoes.size()) * 1e6;
}

// libxml2 alone on a document: xmlReadMemory builds its tree, xmlSchemaValidateDoc checks it
// against the schema compiled once (with one validation context kept), and the tree is freed.
class ValidacaoLibXml2 {
 public:
  explicit ValidacaoLibXml2(const std::string& arquivo_schema) {
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(arquivo_schema.c_str());
    FSchema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    FContexto = FSchema ? xmlSchemaNewValidCtxt(FSchema) : nullptr;
  }
  ~ValidacaoLibXml2() {
    if (FContexto) xmlSchemaFreeValidCtxt(FContexto);
    if (FSchema) xmlSchemaFree(FSchema);
  }
  ValidacaoLibXml2(const ValidacaoLibXml2&) = delete;
  ValidacaoLibXml2& operator=(const ValidacaoLibXml2&) = delete;

  // True when the text is well-formed and valid, read into a tree and validated.
  bool operator()(const std::string& xml) const {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
    const bool valido = doc && FContexto && xmlSchemaValidateDoc(FContexto, doc) == 0;
    xmlFreeDoc(doc);
    return valido;
  }
  // The same validated as it is read, without a tree (the library's streaming validation), as
  // the component validates.
  bool SemArvore(const std::string& xml) const {
    if (!FContexto) return false;
    xmlParserInputBufferPtr entrada =
        xmlParserInputBufferCreateMem(xml.data(), static_cast<int>(xml.size()), XML_CHAR_ENCODING_NONE);
    // The input is the parser's from here on, freed with it.
    return entrada && xmlSchemaValidateStream(FContexto, entrada, XML_CHAR_ENCODING_NONE, nullptr, nullptr) == 0;
  }
  // The same validated by libxml2's text reader with the compiled schema, node by node as it
  // reads (each node freed once passed), the way a libxml2 program validates a stream.
  bool PeloLeitorDeTexto(const std::string& xml) const {
    if (!FSchema) return false;
    xmlTextReaderPtr leitor = xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
    if (!leitor) return false;
    bool valido = xmlTextReaderSchemaValidateCtxt(leitor, FContexto, 0) == 0;
    int lido = 1;
    while (valido && (lido = xmlTextReaderRead(leitor)) == 1) {
    }
    valido = valido && lido == 0 && xmlTextReaderIsValid(leitor) == 1;
    xmlFreeTextReader(leitor);
    return valido;
  }

 private:
  xmlSchemaPtr FSchema = nullptr;
  xmlSchemaValidCtxtPtr FContexto = nullptr;
};

}  // namespace orvo::dfe::bench
