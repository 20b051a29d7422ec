// nfse_legacy/config/pnfs_config_municipio_bench.cpp — loading a municipality as the monitor does
// at every NFSE command: a city list of 5,000 municipalities and a provider file of 300 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "nfse_legacy/config/pnfs_configuracoes.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;

void MunicipioBenchGravar(const fs::path& arquivo, const std::string& texto) {
  std::ofstream(arquivo, std::ios::binary) << texto;
}

void BM_SetConfigMunicipio5000Cidades300Linhas(benchmark::State& state) {
  const fs::path pasta = fs::temp_directory_path() / ("pnfs_bench_" + std::to_string(::getpid()));
  fs::create_directories(pasta);

  std::string cidades;
  for (int i = 0; i < 5000; ++i) {
    cidades += "[" + std::to_string(1100000 + i) + "]\nProvedor=Ginfes\nNome=Municipio " + std::to_string(i) +
               "\nUF=SP\nNomeURL_H=h" + std::to_string(i) + "\nNomeURL_P=p" + std::to_string(i) + "\n";
  }
  MunicipioBenchGravar(pasta / "Cidades.ini", cidades);

  // 300 lines: the plain sections, then the thirteen service sections with long templates.
  std::string provedor =
      "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n[XML]\nVersaoXML=1.00\nNameSpace=http://ns\n"
      "[NameSpace]\nProducao=http://%NomeURL_P%/ns\n[URL_P]\nRecepcaoLoteRPS=https://%NomeURL_P%/ws\n"
      "[URL_H]\nRecepcaoLoteRPS=https://%NomeURL_H%/ws\n";
  int linhas = 12;
  const char* servicos[] = {"Recepcionar", "ConsSit",     "ConsLote",   "ConsNFSeRps",  "ConsNFSe",
                            "Cancelar",    "Gerar",       "RecSincrono", "Substituir", "AbrirSessao",
                            "FecharSessao", "ConsURL",    "CabecalhoMsg"};
  for (int s = 0; linhas < 300; s = (s + 1) % 13) {
    provedor += std::string("[") + servicos[s] + (linhas > 150 ? "_" + std::to_string(linhas) : "") + "]\n";
    ++linhas;
    for (int n = 1; n <= 20 && linhas < 300; ++n, ++linhas)
      provedor += "Texto" + std::to_string(n) + "=<elemento" + std::to_string(n) + ">%DadosMsg%</elemento>\n";
  }
  MunicipioBenchGravar(pasta / "Ginfes.ini", provedor);

  TConfiguracoesNFSe conf;
  conf.Geral().PathIniCidades = pasta.string();
  conf.Geral().PathIniProvedor = pasta.string();
  for (auto _ : state) {
    conf.Geral().SetCodigoMunicipio(1104999);
    benchmark::DoNotOptimize(conf.Geral().ConfigURL.ProConsultaURL);
  }
  std::error_code ec;
  fs::remove_all(pasta, ec);
}
BENCHMARK(BM_SetConfigMunicipio5000Cidades300Linhas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::nfse_legacy
