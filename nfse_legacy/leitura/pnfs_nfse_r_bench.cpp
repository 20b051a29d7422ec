// Reading one NFS-e of 200 service items through the reader frame: recognition, the header, the
// cancellation and substitution searches over the whole text (the reply readers do this once per
// note of a reply).
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"

namespace {

using namespace orvo::nfse_legacy;

std::string NfseDeDuzentosItens() {
  std::string xml =
      "<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"nfse1\"><Numero>1</Numero>"
      "<CodigoVerificacao>ABC</CodigoVerificacao><DataEmissao>2023-11-02T10:00:00</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><ListaServicos>";
  for (int i = 0; i < 200; ++i) {
    xml += "<Servico><Valores><ValorServicos>10.00</ValorServicos><Aliquota>2</Aliquota></Valores>"
           "<ItemListaServico>01.01</ItemListaServico><Discriminacao>Item " +
           std::to_string(i) + "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>";
  }
  xml += "</ListaServicos></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse>";
  return xml;
}

void BM_LerXmlNfseDuzentosItens(benchmark::State& state) {
  const std::string xml = NfseDeDuzentosItens();
  for (auto _ : state) {
    TNFSe nota;
    TNFSeR leitor(nota);
    leitor.Provedor = proWebISSv2;
    leitor.Leitor.Arquivo = xml;
    benchmark::DoNotOptimize(leitor.LerXml());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LerXmlNfseDuzentosItens)->Unit(benchmark::kMicrosecond);

}  // namespace
