#include "nfse_legacy/config/pnfs_arquivos_parametro.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/util_filesio.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::nfse_legacy {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kParametroPastaRecursos = "nfse_legacy/";

bool ParametroArquivoExiste(const std::string& arquivo) {
  std::error_code ec;
  return fs::is_regular_file(arquivo, ec);
}

// The file in the folder: the name exactly, else (when asked) a file whose name matches it without
// regard to case, the first by name so the choice never depends on the order of the listing.
std::string ParametroNaPasta(const std::string& pasta, const std::string& nome, bool ignorar_caixa) {
  const std::string exato = (fs::path(pasta) / nome).string();
  if (ParametroArquivoExiste(exato) || !ignorar_caixa) return ParametroArquivoExiste(exato) ? exato : "";
  std::vector<std::string> achados;
  std::error_code ec;
  for (fs::directory_iterator it(pasta.empty() ? fs::path(".") : fs::path(pasta), ec), fim; !ec && it != fim;
       it.increment(ec)) {
    const std::string candidato = it->path().filename().string();
    if (rtl::SameText(candidato, nome) && ParametroArquivoExiste((fs::path(pasta) / candidato).string()))
      achados.push_back(candidato);
  }
  if (achados.empty()) return "";
  return (fs::path(pasta) / *std::min_element(achados.begin(), achados.end())).string();
}

std::string ParametroEmbutido(const std::string& nome, bool ignorar_caixa) {
  const std::string exato = std::string(kParametroPastaRecursos) + nome;
  if (resources::FindResource(exato)) return exato;
  if (!ignorar_caixa) return "";
  std::vector<std::string> achados;
  for (std::string_view recurso : resources::ResourceNames())
    if (rtl::SameText(recurso, exato)) achados.emplace_back(recurso);
  return achados.empty() ? std::string() : *std::min_element(achados.begin(), achados.end());
}

}  // namespace

std::optional<TArquivoParametroNFSe> LocalizarArquivoParametroNFSe(const std::string& PastaConfigurada,
                                                                    const std::string& PastaPrograma,
                                                                    const std::string& Nome, bool IgnorarCaixa,
                                                                    std::string& Procurado) {
  const std::string pasta = PastaConfigurada.empty() ? PastaPrograma : foundation::PastaComBarra(PastaConfigurada);
  Procurado = (fs::path(pasta) / Nome).string();
  if (std::string arquivo = ParametroNaPasta(pasta, Nome, IgnorarCaixa); !arquivo.empty())
    return TArquivoParametroNFSe{arquivo, ""};
  if (!PastaConfigurada.empty()) return std::nullopt;
  if (std::string recurso = ParametroEmbutido(Nome, IgnorarCaixa); !recurso.empty())
    return TArquivoParametroNFSe{"", recurso};
  return std::nullopt;
}

std::unique_ptr<rtl::TMemIniFile> AbrirArquivoParametroNFSe(const TArquivoParametroNFSe& Arquivo) {
  if (!Arquivo.Embutido()) return std::make_unique<rtl::TMemIniFile>(Arquivo.Arquivo);
  auto ini = std::make_unique<rtl::TMemIniFile>();
  rtl::TTextEncoding encontrada;
  ini->SetText(rtl::DecodeTextFile(*resources::FindResource(Arquivo.Recurso), encontrada));
  return ini;
}

}  // namespace orvo::nfse_legacy
