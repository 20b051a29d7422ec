// Time from a command file "NFSE.CriarEnviar" of an RPS on the older NFS-e component (UsarPadraoNac
// off, synchronous) appearing in the command folder to its complete answer file: the NFS-e INI form
// read, the ABRASF 2.04 batch written, both signatures made, validated against the schema and sent
// over HTTPS (client certificate) on loopback to the stand-in of an ABRASF 2.04 city hall, its NFS-e
// merged into the note, saved and answered. The stand-in checks the first send (schema, both
// signatures) and then answers at once. Reported as the median and 90th percentile of the round
// trips.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/nfse/comando_nfse_test_support.h"
#include "monitor/nfse/prefeitura_abrasf2_anterior_test_support.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

constexpr const char* kRpsAnteriorBench =
    "[ide]\r\nNumero=41\r\nSerie=A1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=3550308\r\nUF=SP\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
    "CodMun=3550308\r\nUF=SP\r\nCEP=01001000\r\n"
    "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3550308\r\n"
    "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

std::string EmitidaAnterior(const std::string& texto) {
  return texto.find("Sucesso   = 1") == std::string::npos ? texto : std::string();
}

void CriarEnviarNFSeAnterior(benchmark::State& state) {
  teste::PrefeituraAbrasf2Anterior prefeitura;
  teste::MonitorNFSeDeTeste programa(prefeitura.AjustesDoMonitor("0"), "", true);
  const fs::path dir = programa.Pasta();
  orvo::testing::WriteFileBytes(dir / "rps.ini", kRpsAnteriorBench);
  const std::string comando = "NFSE.CriarEnviar(\"" + (dir / "rps.ini").string() + "\",7)";

  // The first send goes through the checking stand-in; the next are answered at once.
  const std::string primeira = programa.Executar(comando);
  if (!EmitidaAnterior(primeira).empty() || !prefeitura.sefaz.Findings().empty()) {
    state.SkipWithError(("a primeira emissão falhou: " + primeira).c_str());
    return;
  }
  prefeitura.ResponderSemConferir();

  TEventLoop& laco = programa.Monitor().Loop();
  std::thread executor([&laco] { laco.Run(); });
  bench::MedirIdaEVolta(state, dir, [&](int) { return comando; }, EmitidaAnterior);
  laco.Terminate();
  executor.join();
}
BENCHMARK(CriarEnviarNFSeAnterior)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
