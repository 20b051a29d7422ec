// Loading a query reply of 500 NFS-e into the note list: each document is cut from the one text
// and read into its own note, so the time grows with the number of documents, not its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"

namespace {

using namespace orvo::nfse_legacy;

std::string RespostaComNotas(int quantas) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsResposta><ListaNfse>\r\n";
  for (int i = 1; i <= quantas; ++i) {
    const std::string n = std::to_string(i);
    xml += "  <CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>ABC" + n +
           "</CodigoVerificacao><DataEmissao>2023-11-02T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + n +
           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>150.00"
           "</ValorServicos><IssRetido>2</IssRetido></Valores><ItemListaServico>01.07</ItemListaServico>"
           "<Discriminacao>Servicos de desenvolvimento</Discriminacao></Servico></InfNfse></Nfse></CompNfse>\r\n";
  }
  return xml + "</ListaNfse></ConsultarLoteRpsResposta>";
}

// A municipality of an ABRASF 1.00 provider, from a city list and provider file in a folder
// of its own under the system's temporary folder.
void ConfigurarMunicipio(TOrvoNFSe& nfse) {
  const std::filesystem::path pasta =
      std::filesystem::temp_directory_path() / ("orvo-notas-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / "Cidades.ini") << "[3304557]\nProvedor=ABRASFv1\nNome=Rio de Janeiro\nUF=RJ\n";
  std::ofstream(pasta / "ABRASFv1.ini") << "[XML]\nVersaoXML=1.00\n";
  nfse.Configuracoes().Geral().PathIniCidades = pasta.string();
  nfse.Configuracoes().Geral().PathIniProvedor = pasta.string();
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3304557);
  std::filesystem::remove_all(pasta);
}

void BM_LoadFromStringNFSe(benchmark::State& state) {
  const std::string xml = RespostaComNotas(static_cast<int>(state.range(0)));
  TOrvoNFSe nfse;
  ConfigurarMunicipio(nfse);
  for (auto _ : state) {
    nfse.NotasFiscais().Clear();
    benchmark::DoNotOptimize(nfse.NotasFiscais().LoadFromString(xml));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadFromStringNFSe)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
