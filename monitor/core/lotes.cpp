// monitor/core/lotes.cpp — the batch folders.
#include "monitor/core/lotes.h"

#include "foundation/base.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "monitor/core/util_unit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace fs = std::filesystem;

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string LoteDoParametro(const std::string& parametro, std::string_view posicao) {
  const std::string lote = orvo::rtl::Trim(parametro);
  if (lote.empty()) return "1";
  // The number, or the point-of-sale form "LOTE-0012": a word, a dash or a blank, then the
  // digits. Any other character ("1/../x", "1e3", "1.5") makes the text no batch number: its
  // digits would name another batch, or another folder.
  size_t i = 0;
  while (i < lote.size() && Letra(lote[i])) ++i;
  if (i > 0 && i < lote.size() && (lote[i] == '-' || lote[i] == ' ')) ++i;
  const std::string digitos = lote.substr(i);
  if (digitos.empty() || !std::all_of(digitos.begin(), digitos.end(), Digito))
    throw orvo::foundation::EOrvoException("Parâmetro " + std::string(posicao) + " (lote)=\"" + parametro +
                                           "\": não é um número inteiro");
  return digitos;
}

std::string PastaDoLote(const std::string& parametro, std::string_view posicao) {
  return PastaDoNumeroDoLote(LoteDoParametro(parametro, posicao));
}

std::string PastaDoNumeroDoLote(const std::string& lote) { return PastaDoPrograma() + "Lotes/Lote" + lote; }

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
