// monitor/core/carregar_dfe.h — the kinds of fiscal document a command parameter may carry,
// as XML text, the path of its file or a mask of files, and the loaders through which each kind
// reaches the object of its component (TfrmOrvoNfeMonitor::CarregarDFe). Every handler resolves
// its document parameters through it: its registration gives the loaders of its family's kinds
// (TfrmOrvoNfeMonitor::RegistrarCarregadorDFe; the NFE handler's in monitor/nfe/monitor_nfe.cpp).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace orvo::monitor {

enum class TDFeCarregar {
  tDFeNFe,
  tDFeEventoNFe,
  tDFeInutNFe,
  tDFeCTe,
  tDFeEventoCTe,
  tDFeInutCTe,
  tDFeMDFe,
  tDFeEventoMDFe,
  tDFeGNRe
};

// How one kind loads: from XML text and from a file, each answering whether it loaded, and
// how many documents its destination holds (unset for a destination that is one object
// from the start, such as the voiding request).
struct TCarregadorDFe {
  std::function<bool(const std::string& xml)> DeTexto;
  std::function<bool(const std::string& arquivo)> DeArquivo;
  std::function<int()> Quantidade;
};

// Whether the parameter is taken as XML text: it holds a "<" and a ">" anywhere.
bool StringIsXML(std::string_view texto);

// The messages of a kind: its XML text did not load, its file did not load, its file (or,
// where masks are taken, any file of the mask) is missing. Empty for tDFeGNRe.
std::string MensagemErroTexto(TDFeCarregar tipo);
std::string MensagemErroArquivo(TDFeCarregar tipo, const std::string& caminho);
std::string MensagemArquivoAusente(TDFeCarregar tipo, const std::string& caminho);

}  // namespace orvo::monitor
