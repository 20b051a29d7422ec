// nfse_legacy/codes/pnfs_tab_servicos.cpp — look-up in the external services table.
#include "nfse_legacy/codes/pnfs_tab_servicos.h"

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/util_filesio.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

constexpr std::string_view kArquivoTabServicosNFSe = "TabServicos.txt";

bool letras_iguais_tab_servicos(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The path of the table in the folder: the exact name when it is there, else the first entry whose
// name matches it without regard to letter case; nothing when there is none.
std::optional<std::string> arquivo_tab_servicos(std::string_view pasta) {
  const std::string base = foundation::PastaComBarra(pasta);
  const std::string exato = base + std::string(kArquivoTabServicosNFSe);
  std::error_code erro;
  if (std::filesystem::is_regular_file(exato, erro)) return exato;
  for (const std::string& nome : foundation::NomesNaPasta(base))
    if (letras_iguais_tab_servicos(nome, kArquivoTabServicosNFSe) &&
        std::filesystem::is_regular_file(base + nome, erro))
      return base + nome;
  return std::nullopt;
}

// The digits of a code without its leading zeros ("0" for a code of zeros); nothing when the code
// holds no digit.
std::optional<std::string> digitos_do_codigo_tab_servicos(std::string_view codigo) {
  std::string digitos;
  bool algum = false;
  for (char c : codigo) {
    if (c < '0' || c > '9') continue;
    algum = true;
    if (c == '0' && digitos.empty()) continue;
    digitos += c;
  }
  if (!algum) return std::nullopt;
  return digitos.empty() ? std::string("0") : digitos;
}

// The description a line gives for the code's digits, or nothing when its leading code is another.
std::optional<std::string_view> descricao_da_linha_tab_servicos(std::string_view linha, std::string_view digitos) {
  std::size_t i = 0;
  while (i < linha.size() && static_cast<unsigned char>(linha[i]) <= ' ') ++i;
  const std::size_t inicio = i;
  while (i < linha.size() && ((linha[i] >= '0' && linha[i] <= '9') || linha[i] == '.')) ++i;
  const auto codigo_da_linha = digitos_do_codigo_tab_servicos(linha.substr(inicio, i - inicio));
  if (!codigo_da_linha || *codigo_da_linha != digitos) return std::nullopt;
  return rtl::TrimView(linha.substr(i));
}

}  // namespace

std::string DescricaoTabServicosNFSe(std::string_view codigo, std::string_view pasta) {
  const auto digitos = digitos_do_codigo_tab_servicos(codigo);
  if (!digitos) return {};
  const auto arquivo = arquivo_tab_servicos(pasta);
  if (!arquivo) return {};
  rtl::TTextEncoding codificacao{};
  const std::string texto = rtl::DecodeTextFile(rtl::LoadFileBytes(*arquivo), codificacao);
  std::string_view resto = texto;
  while (!resto.empty()) {
    const std::size_t fim = resto.find_first_of("\r\n");
    const std::string_view linha = resto.substr(0, fim);
    if (fim == std::string_view::npos) {
      resto = {};
    } else {
      const std::size_t quebra = resto.compare(fim, 2, "\r\n") == 0 ? 2 : 1;
      resto = resto.substr(fim + quebra);
    }
    const auto descricao = descricao_da_linha_tab_servicos(linha, *digitos);
    if (descricao && !descricao->empty()) return std::string(*descricao);
  }
  return {};
}

std::string DescricaoTabServicosNFSe(std::string_view codigo) {
  return DescricaoTabServicosNFSe(codigo, foundation::PastaDoPrograma());
}

}  // namespace orvo::nfse_legacy
