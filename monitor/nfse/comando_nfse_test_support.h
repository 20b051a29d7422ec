// monitor/nfse/comando_nfse_test_support.h — the NFSE handler on the monitor's own loop in a
// temporary program folder: the settings file written first, the window's two NFS-e components
// and the handler installed as the program installs them, each command written into
// the command file and its answer taken from the answer file.
#pragma once
#include <filesystem>
#include <string>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfse/comando_nfse.h"
#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/componente_nfsex.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// The sections as the settings file holds them.
inline std::string TextoDosAjustes(const AjustesDoMonitor& ajustes) {
  std::string texto;
  for (const auto& [secao, chaves] : ajustes) {
    texto += "[" + secao + "]\r\n";
    for (const auto& [chave, valor] : chaves) texto += chave + "=" + valor + "\r\n";
  }
  return texto;
}

class MonitorNFSeDeTeste {
 public:
  // The program folder with `ajustes` as its "Vestrel_DFe.ini" (after a 50 ms command interval)
  // and `tabela`, when not empty, as its municipality table; the monitor started, watching the
  // command folder only when asked (a benchmark runs the loop; a test ticks it).
  MonitorNFSeDeTeste(const AjustesDoMonitor& ajustes, const std::string& tabela, bool vigiar_pasta = false) {
    DefinirPastaDoPrograma(FPasta.path().string());
    orvo::testing::WriteFileBytes(FPasta / "Vestrel_DFe.ini",
                                  "[VestrelNFe]\r\nIntervalo=50\r\n" + TextoDosAjustes(ajustes));
    if (!tabela.empty()) orvo::testing::WriteFileBytes(FPasta / ServicoNacionalNFSe::kTabelaDeMunicipios, tabela);
    FMonitor.VigiarPasta = vigiar_pasta;
    RegistrarComponenteNFSeX(FMonitor);
    RegistrarComponenteNFSeAntigo(FMonitor);
    RegistrarComandoNFSe(FMonitor);
    FMonitor.FormCreate();
    FMonitor.DoOrvoTimer();  // the first tick completes the start-up
  }
  ~MonitorNFSeDeTeste() { FMonitor.FormClose(); }

  const std::filesystem::path& Pasta() const { return FPasta.path(); }
  TfrmOrvoNfeMonitor& Monitor() { return FMonitor; }

  // The answer file's bytes, "(sem resposta)" when the command left none.
  std::string Executar(const std::string& comando) {
    orvo::testing::WriteFileBytes(FPasta / "ENTNFE.TXT", comando);
    FMonitor.DoOrvoTimer();
    const std::filesystem::path saida = FPasta / "SAINFE.TXT";
    if (!std::filesystem::exists(saida)) return "(sem resposta)";
    std::string resposta = orvo::testing::ReadFileBytes(saida);
    std::filesystem::remove(saida);
    return resposta;
  }

 private:
  orvo::testing::TempDir FPasta;
  TEventLoop FLaco;
  TfrmOrvoNfeMonitor FMonitor{FLaco};
};

// The monitor ready for the stand-in of the national API from its own settings (the stand-in's
// CA and the test company's certificate, São Paulo on the national standard, synchronous, the
// national schemas linked into a schema folder, the table in the program folder) and `extras`;
// `Rps` is a full national form in the program folder.
struct MonitorNoNacional {
  explicit MonitorNoNacional(const AjustesDoMonitor& extras = {}, bool vigiar_pasta = false)
      : Programa(Ajustes(Esquemas.path(), extras), Servico.TabelaDeMunicipios(), vigiar_pasta),
        Rps((Programa.Pasta() / "rps.ini").string()) {
    orvo::testing::WriteFileBytes(Rps, kFormularioNacional);
  }
  // "NFSE.CriarEnviar" of `Rps`, the batch 12: its answer. Each send numbers its RPS after the
  // last one, as a point-of-sale program does (the service refuses a DPS it already converted).
  std::string CriarEnviar() {
    std::string formulario = kFormularioNacional;
    const std::string numero = "Numero=321\r\n";
    formulario.replace(formulario.find(numero), numero.size(), "Numero=" + std::to_string(FProximoRps++) + "\r\n");
    orvo::testing::WriteFileBytes(Rps, formulario);
    return Programa.Executar("NFSE.CriarEnviar(\"" + Rps + "\",12)");
  }

  ServicoNacionalNFSe Servico;
  orvo::testing::TempDir Esquemas;
  MonitorNFSeDeTeste Programa;
  std::string Rps;

 private:
  int FProximoRps = 321;
  static AjustesDoMonitor Ajustes(const std::filesystem::path& esquemas, const AjustesDoMonitor& extras) {
    ServicoNacionalNFSe::LigarEsquemas(esquemas);
    AjustesDoMonitor ajustes = ServicoNacionalNFSe::AjustesDeAcesso();
    for (const auto& secao : ServicoNacionalNFSe::AjustesNFSe(esquemas)) ajustes.push_back(secao);
    for (const auto& secao : extras) ajustes.push_back(secao);
    return ajustes;
  }
};

}  // namespace orvo::monitor::teste
