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

// Why the file holds no document of the kind, in Portuguese: it cannot be read (the system's
// reason), it is empty, it is no well-formed XML (the parser's reason and line), or its root
// element is another document's ("o elemento raiz é procEventoMDFe").
std::string MotivoSemDocumento(TDFeCarregar tipo, const std::string& caminho);

// The kind's message that its file did not load, followed by why: "Erro ao abrir o arquivo do
// Manifesto: <file> (nenhum MDFe no arquivo: o elemento raiz é procEventoMDFe)".
std::string MensagemErroArquivoComMotivo(TDFeCarregar tipo, const std::string& caminho);

}  // namespace orvo::monitor
