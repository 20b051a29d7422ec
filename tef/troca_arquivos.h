// tef/troca_arquivos.h — the folders a payment-manager program shares with the point of sale.
// The managers name their files as Windows paths ("C:\TEF_DIAL\req\intpos.001"); here the drive
// stands for one root folder (`PastaRaiz`, "C" in the program folder when empty), "\" becomes
// "/", and every folder and file name is found without regard to letter case, since the
// manager may create "Tef_dial/Resp" where the point of sale says "TEF_DIAL\resp". Requests are
// written whole under a temporary name, reach the disk and only then take the name the manager
// watches. Waits go through an injected clock and pause, so tests need no real time.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"

namespace orvo::tef {

// A wait on the manager cut by a stop of the program.
inline constexpr const char* kMsgEsperaTEFInterrompida =
    "Espera pelo gerenciador de pagamento TEF interrompida: o monitor está terminando.";

struct TConfiguracaoTrocaDeArquivos {
  // The folder standing for "C:\"; empty means "C" in the program folder.
  std::string PastaRaiz;
  // The clock and the pause of the waits; empty means the host's clock and a real sleep.
  std::function<rtl::TDateTime()> Agora;
  std::function<void(int Milissegundos)> Dormir;
};

class TTrocaDeArquivos {
 public:
  TConfiguracaoTrocaDeArquivos Config;

  // The root folder, ending in "/".
  std::string PastaRaiz() const;
  // The local path of a manager's name: "C:\X\y" (any drive letter) is <root>/X/y; a name
  // without a drive that uses "\" is taken below the root too; a name already in local form
  // ("/..." or without "\") is kept. Each part that exists under another letter case is
  // taken as it exists.
  std::string Caminho(std::string_view ANome) const;
  // Whether the file exists (letter case aside).
  bool Existe(std::string_view ANome) const;
  // Writes the bytes whole to ATemporario (its folder must exist), makes them reach the disk and
  // renames the file to ADefinitivo. A failure of the rename raises EOrvoTEFArquivo
  // "Erro ao renomear o arquivo: <temp> para: <final>" and the system's reason.
  void GravarERenomear(std::string_view ATemporario, std::string_view ADefinitivo, std::string_view ABytes) const;
  // Renames an existing file (letter case aside); the same error on failure.
  void Renomear(std::string_view AOrigem, std::string_view ADestino) const;

  rtl::TDateTime Agora() const;
  // Pauses; false when the program is asked to stop (the real pause then ends at once): the
  // wait goes no further and the exchange files stay as they are.
  bool Dormir(int Milissegundos) const;
  // Raises EOrvoTEFErro kMsgEsperaTEFInterrompida once the program is asked to stop.
  void ExigirSemParada() const;
  // Pauses; a stop of the program during the pause (or before it) raises as ExigirSemParada.
  void PausarOuParar(int Milissegundos) const;
};

// Resolves every part of the relative path below the folder without regard to letter case:
// a part that exists under another case is taken as it exists, one that does not is kept.
std::string ResolverSemCaixa(std::string_view APasta, std::string_view ARelativo);

}  // namespace orvo::tef
