// Reading an NFS-e list reply of a 200-note batch: one note reader per note, each note searched by
// its position in the list.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/retorno/pnfs_ler_lista_nfse.h"

namespace {

using namespace orvo::nfse_legacy;

std::string NotaListaNFSeBench(int numero) {
  const std::string n = std::to_string(numero);
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + n + "\"><Numero>" + n +
         "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2022-08-02T09:00:00</DataEmissao><ValoresNfse>"
         "<BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><RazaoSocial>Prestadora"
         "</RazaoSocial><Endereco><Endereco>Av B</Endereco><Numero>1</Numero><CodigoMunicipio>3550308"
         "</CodigoMunicipio><Uf>SP</Uf></Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308"
         "</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
         "<Rps><IdentificacaoRps><Numero>" + n +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao></Rps>"
         "<Competencia>2022-08-01</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
         "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte tecnico</Discriminacao>"
         "<CodigoMunicipio>3550308</CodigoMunicipio></Servico><TomadorServico><RazaoSocial>Cliente</RazaoSocial>"
         "</TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse>";
}

void BM_ListaNFSeLote(benchmark::State& state) {
  std::string xml = "<ConsultarLoteRpsResposta><NumeroLote>9</NumeroLote><Protocolo>P9</Protocolo><ListaNfse>";
  for (int i = 1; i <= state.range(0); ++i) xml += NotaListaNFSeBench(i);
  xml += "</ListaNfse></ConsultarLoteRpsResposta>";
  for (auto _ : state) {
    TRetornoNFSe leitor;
    leitor.Leitor.Arquivo = xml;
    leitor.Provedor = proWebISSv2;
    benchmark::DoNotOptimize(leitor.LerXml());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ListaNFSeLote)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
