// monitor/console/seletor_arquivos.cpp — the confined file and folder pickers.
#include "monitor/console/seletor_arquivos.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "foundation/base.h"

namespace orvo::monitor {

namespace fs = std::filesystem;

namespace {

// The path with links and ".." resolved as far as it exists.
fs::path Resolvido(const std::string& caminho) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(caminho, ec), ec);
  return ec ? fs::path() : p;
}

bool Dentro(const fs::path& caminho, const fs::path& raiz) {
  auto c = caminho.begin();
  for (auto r = raiz.begin(); r != raiz.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator
    if (c == caminho.end() || *c != *r) return false;
  }
  return true;
}

std::vector<std::string> Separar(const std::string& mascaras) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= mascaras.size()) {
    size_t fim = mascaras.find(';', pos);
    if (fim == std::string::npos) fim = mascaras.size();
    std::string m = mascaras.substr(pos, fim - pos);
    if (!m.empty()) out.push_back(m);
    pos = fim + 1;
  }
  return out;
}

}  // namespace

bool CombinaMascara(const std::string& nome, const std::string& mascara) {
  return ::fnmatch(mascara.c_str(), nome.c_str(), FNM_CASEFOLD) == 0;
}

std::optional<std::string> PastaPermitida(const std::string& caminho, const std::vector<std::string>& permitidas) {
  if (caminho.empty()) return std::nullopt;
  const fs::path alvo = Resolvido(caminho);
  if (alvo.empty()) return std::nullopt;
  for (const auto& raiz : permitidas) {
    if (raiz.empty()) continue;
    const fs::path r = Resolvido(raiz);
    if (!r.empty() && Dentro(alvo, r)) return r.string();
  }
  return std::nullopt;
}

TListagemPasta ListarPasta(const std::string& pasta, const std::string& mascaras,
                           const std::vector<std::string>& permitidas) {
  if (!PastaPermitida(pasta, permitidas)) throw orvo::foundation::EOrvoException("Pasta fora das pastas permitidas");
  TListagemPasta out;
  const fs::path p = Resolvido(pasta);
  std::error_code ec;
  if (!fs::is_directory(p, ec)) throw orvo::foundation::EOrvoException("Pasta não encontrada");
  out.Pasta = p.string();
  if (p.has_parent_path() && p.parent_path() != p && PastaPermitida(p.parent_path().string(), permitidas))
    out.Acima = p.parent_path().string();
  const auto lista = Separar(mascaras);
  for (fs::directory_iterator it(p, fs::directory_options::skip_permission_denied, ec), fim; !ec && it != fim;
       it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    std::error_code ec2;
    if (it->is_directory(ec2)) {
      out.Pastas.push_back(nome);
    } else if (lista.empty() ||
               std::any_of(lista.begin(), lista.end(), [&](const std::string& m) { return CombinaMascara(nome, m); })) {
      out.Arquivos.push_back(nome);
    }
  }
  std::sort(out.Pastas.begin(), out.Pastas.end());
  std::sort(out.Arquivos.begin(), out.Arquivos.end());
  return out;
}

}  // namespace orvo::monitor
