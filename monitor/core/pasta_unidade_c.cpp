#include "monitor/core/pasta_unidade_c.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "foundation/util_filesio.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace fs = std::filesystem;

std::string PastaDaUnidadeCPadrao() { return orvo::foundation::PastaComBarra(PastaDoPrograma() + "C"); }

std::string PastaDaUnidadeC(const orvo::rtl::TMemIniFile& configuracao) {
  const std::string pasta = orvo::rtl::Trim(configuracao.ReadString("SAT", "TEFPasta", ""));
  return pasta.empty() ? PastaDaUnidadeCPadrao() : orvo::foundation::PastaComBarra(pasta);
}

std::string CaminhoNaUnidadeC(std::string_view pasta, std::string_view nome) {
  std::string_view resto = orvo::rtl::TrimView(nome);
  if (resto.size() >= 2 && resto[1] == ':' && std::isalpha(static_cast<unsigned char>(resto[0])))
    resto.remove_prefix(2);
  std::string atual = orvo::foundation::PastaSemBarra(pasta);
  std::size_t inicio = 0;
  while (inicio <= resto.size()) {
    std::size_t fim = resto.find_first_of("\\/", inicio);
    if (fim == std::string_view::npos) fim = resto.size();
    const std::string parte(resto.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (parte.empty()) continue;
    std::string achado = parte;
    std::error_code erro;
    if (!fs::exists(fs::path(atual) / parte, erro)) {
      for (fs::directory_iterator it(atual.empty() ? "." : atual, erro), ultimo; !erro && it != ultimo;
           it.increment(erro)) {
        const std::string existente = it->path().filename().string();
        if (orvo::rtl::CompareStringsLatin1(existente, parte, false) == 0) {
          achado = existente;
          break;
        }
      }
    }
    atual += "/" + achado;
  }
  return atual;
}

}  // namespace orvo::monitor
