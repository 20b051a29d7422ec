// monitor/core/familia_nfse.h — the NFS-e family as the program reaches it: the program is shipped
// with the family in a library of its own, loaded beside it at the first NFS-e use (a command, the
// console's NFS-e action, settings that name a municipality), so a start never maps it. The
// library exports one function, kFabricaFamiliaNFSe, that hands the program this interface; the
// rest of the family (both components, the NFSE handler, their forms) stays behind it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base.h"
#include "monitor/core/acoes_teste.h"
#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/componentes_monitor.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class IFamiliaNFSe {
 public:
  virtual ~IFamiliaNFSe() = default;
  // The window's components, made now (the multi-provider one with its DANFSe printer linked).
  virtual std::unique_ptr<IComponenteNFSeX> CriarComponenteNFSeX() = 0;
  virtual std::unique_ptr<IComponenteNFSeAntigo> CriarComponenteNFSeAntigo() = 0;
  // The NFSE object's command, on the window the family was made for.
  virtual void ProcessarComando(TOrvoNFeCTeCmd& cmd) = 0;
  // The console's "Imprimir NFSe".
  virtual TResultadoAcao ImprimirDoConsole(const std::vector<std::string>& respostas) = 0;
};

// The library's one entry: the family for that window, made once per load of the library and
// kept by it (never freed by the program).
using TFabricaFamiliaNFSe = IFamiliaNFSe* (*)(TfrmOrvoNfeMonitor& monitor);
inline constexpr const char* kFabricaFamiliaNFSe = "orvo_familia_nfse";
// The library's file, beside the program's own.
inline constexpr const char* kModuloNFSe = "orvo_monitor_nfse.so";

// The library could not be loaded (not there, not readable, a symbol it needs the program lacks):
// every NFS-e use answers this, the rest of the monitor goes on.
class EModuloNFSe : public orvo::foundation::EOrvoException {
 public:
  using EOrvoException::EOrvoException;
};

// The console's test action of the NFS-e components ("Imprimir NFSe": an NFS-e file of the server
// printed as PDF), run by `executar`.
inline TAcaoTeste AcaoImprimirNFSe(
    std::function<TResultadoAcao(TfrmOrvoNfeMonitor&, const std::vector<std::string>&)> executar) {
  return {"Button2", "pComandos", "Imprimir NFSe",
          {PerguntaArquivo("Selecione a NFSE", "*-nfse.XML", "Arquivos NFSe (*-nfse.XML)|*-nfse.XML",
                           [](TfrmOrvoNfeMonitor& m) { return PastaSalvarDFe(m.Controles); })},
          std::move(executar)};
}

// The family of one run, asked for at each use: made at the first call that succeeds, raising at
// each call until then.
using TObterFamiliaNFSe = std::function<IFamiliaNFSe&()>;

// Installs over `familia` the window's two NFS-e components (made at their first use), the NFSE
// handler and the console's NFS-e action; none of them asks for the family before its first use.
void RegistrarFamiliaNFSe(TfrmOrvoNfeMonitor& monitor, TObterFamiliaNFSe familia);

// The family in the library kModuloNFSe beside the running program (the folder of
// /proc/self/exe: never the current folder, the loader's search path or a setting), loaded at the
// first call. A library that is missing or does not load raises EModuloNFSe naming the file and
// the loader's cause, at that call and at every one after until it loads.
TObterFamiliaNFSe FamiliaDoModuloNFSe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
