// ecf/sweda/convecf.h — Sweda's library "CONVECF.DLL" (with its companion "Swmfd.dll" beside
// it), loaded once per process for every Sweda driver that uses it (the ESC "." driver and the
// STX one) and released when the last of them lets it go. The files are found in their folder
// without regard to case ("convecf.dll" is the same library).
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orvo::ecf {

class TOrvoECFClass;

inline constexpr const char* kNomeCONVECF = "CONVECF.DLL";
inline constexpr const char* kNomeSwmfd = "Swmfd.dll";

// A file named without a folder is the data folder's (the program folder when that is empty);
// one with a folder stays where it is named.
std::string ArquivoNaPastaCONVECF(const std::string& PastaDados, const std::string& NomeArquivo);
// A date as the library takes it: "DD/MM/YY", whatever the locale's separator.
std::string DataCONVECF(double Data);

class TOrvoBibliotecaCONVECF {
 public:
  // The library of the folder `Pasta` (the program folder when empty), shared while anyone
  // holds it. When `ExigeSwmfd` (the ESC "." driver's use) and "Swmfd.dll" is not beside it:
  // EOrvoECFErro "Não foi encontrada a dll auxiliar Swmfd.dll.", and nothing is loaded.
  static std::shared_ptr<TOrvoBibliotecaCONVECF> Obter(const std::string& Pasta, bool ExigeSwmfd = true);
  ~TOrvoBibliotecaCONVECF();
  TOrvoBibliotecaCONVECF(const TOrvoBibliotecaCONVECF&) = delete;
  TOrvoBibliotecaCONVECF& operator=(const TOrvoBibliotecaCONVECF&) = delete;

  // An export by its exact name; nullptr when the library or the name is missing (the reason
  // is in Motivo()).
  void* Funcao(const char* Nome);
  const std::string& Caminho() const { return FCaminho; }
  const std::string& Pasta() const { return FPasta; }
  const std::string& Motivo() const { return FMotivo; }

  // Binds the export `Nome` into `Campo` unless bound already; the loader's reason for a failure
  // goes to the driver's log, and the failure is EOrvoECFErro "Erro ao carregar a função:" + name +
  // " de: CONVECF.DLL".
  void Vincular(TOrvoECFClass& Driver, const char* Nome, void*& Campo);
  // Lends the driver's port to the library for `Chamada`: `Abrir` lets the driver's port go and
  // opens the library's connection; then, whatever happens, the library's close (`Fecha`, an
  // export without arguments) and the driver active again as it was. With `IgnorarFalhaDaVolta`
  // a failure of taking the port back is only logged.
  static void Emprestar(TOrvoECFClass& Driver, void* Fecha, const std::function<void()>& Abrir,
                        const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta);

  // Writes the library's settings file "SWC.INI" beside it, whole (a temporary file renamed over
  // it), over the one already there whatever the case of its name.
  void GravarConfiguracao(const std::string& Bytes) const;

  // The file of that name in the folder, found without regard to case; the exact name in the
  // folder when there is none.
  static std::string AcharSemCaixa(const std::string& Pasta, const std::string& Nome);

 private:
  TOrvoBibliotecaCONVECF(std::string Pasta, std::string Caminho) : FPasta(std::move(Pasta)), FCaminho(std::move(Caminho)) {}
  std::string FPasta;
  std::string FCaminho;
  std::string FMotivo;
  int FReferencias = 0;  // each successful look-up holds the library once
  std::mutex FTrava;
};

}  // namespace orvo::ecf
