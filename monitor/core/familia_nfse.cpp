#include "monitor/core/familia_nfse.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "monitor/core/componente_nfse_adiado.h"

namespace orvo::monitor {

void RegistrarFamiliaNFSe(TfrmOrvoNfeMonitor& monitor, TObterFamiliaNFSe familia) {
  auto obter = std::make_shared<TObterFamiliaNFSe>(std::move(familia));
  monitor.OrvoNFSeX1 =
      std::make_unique<TComponenteNFSeXAdiado>([obter] { return (*obter)().CriarComponenteNFSeX(); });
  monitor.OrvoNFSe1 =
      std::make_unique<TComponenteNFSeAntigoAdiado>([obter] { return (*obter)().CriarComponenteNFSeAntigo(); });
  AdicionarAcoesTeste(monitor, {AcaoImprimirNFSe([obter](TfrmOrvoNfeMonitor&, const std::vector<std::string>& r) {
                        return (*obter)().ImprimirDoConsole(r);
                      })});
  monitor.RegistrarExecutor("NFSE", [obter](TOrvoNFeCTeCmd& cmd) { (*obter)().ProcessarComando(cmd); });
}

namespace {

// The library loaded once for the run and never unloaded: the components it made and their
// virtual tables live in it until the program ends.
class TModuloNFSe {
 public:
  explicit TModuloNFSe(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {}

  IFamiliaNFSe& Familia() {
    if (!FFamilia) FFamilia.reset(Carregar());
    return *FFamilia;
  }

 private:
  IFamiliaNFSe* Carregar() const {
    std::error_code erro;
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro)
      throw EModuloNFSe(std::string("Módulo NFS-e não carregado: a pasta do programa não se lê (") + erro.message() +
                        ")");
    const std::string arquivo = (programa.parent_path() / kModuloNFSe).string();
    void* modulo = ::dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (modulo == nullptr) {
      const char* causa = ::dlerror();
      throw EModuloNFSe("Módulo NFS-e não carregado: " + arquivo + " (" + (causa ? causa : "causa desconhecida") +
                        ")");
    }
    auto fabrica = reinterpret_cast<TFabricaFamiliaNFSe>(::dlsym(modulo, kFabricaFamiliaNFSe));
    if (fabrica == nullptr) {
      const char* causa = ::dlerror();
      const std::string motivo = causa ? causa : "sem a função de entrada";
      ::dlclose(modulo);
      throw EModuloNFSe("Módulo NFS-e não carregado: " + arquivo + " (" + motivo + ")");
    }
    return fabrica(FMonitor);
  }

  TfrmOrvoNfeMonitor& FMonitor;
  std::unique_ptr<IFamiliaNFSe> FFamilia;
};

}  // namespace

TObterFamiliaNFSe FamiliaDoModuloNFSe(TfrmOrvoNfeMonitor& monitor) {
  auto modulo = std::make_shared<TModuloNFSe>(monitor);
  return [modulo]() -> IFamiliaNFSe& { return modulo->Familia(); };
}

}  // namespace orvo::monitor
