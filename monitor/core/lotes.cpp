// monitor/core/lotes.cpp — the batch folders.
#include "monitor/core/lotes.h"

#include "foundation/base.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/util_strings.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace fs = std::filesystem;

std::string LoteDoParametro(const std::string& parametro, std::string_view posicao) {
  const std::string lote = orvo::rtl::Trim(parametro);
  if (lote.empty()) return "1";
  // Point-of-sale programs name batches "LOTE-0012": the digits are the number.
  const std::string digitos = orvo::foundation::FiltrarDigitos(lote);
  if (digitos.empty())
    throw orvo::foundation::EOrvoException("Parâmetro " + std::string(posicao) + " (lote)=\"" + parametro +
                                           "\": não é um número inteiro");
  return digitos;
}

std::string PastaDoLote(const std::string& lote) { return PastaDoPrograma() + "Lotes/Lote" + orvo::rtl::Trim(lote); }

std::vector<std::string> ArquivosDoLote(const std::string& pasta, std::string_view sufixo) {
  std::vector<std::string> arquivos;
  for (const fs::directory_entry& entrada : fs::directory_iterator(pasta)) {
    std::error_code erro;
    if (!entrada.is_regular_file(erro)) continue;
    const std::string nome = entrada.path().filename().string();
    if (nome.size() >= sufixo.size() &&
        orvo::rtl::SameText(std::string_view(nome).substr(nome.size() - sufixo.size()), sufixo))
      arquivos.push_back(entrada.path().string());
  }
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

}  // namespace orvo::monitor
