// tools/pasta/pasta_do_programa.cpp
#include "tools/pasta/pasta_do_programa.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

namespace orvo::tools {
namespace {

namespace fs = std::filesystem;

std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw fs::filesystem_error("cannot read", arquivo, std::make_error_code(std::errc::io_error));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `texto` into a new file readable and writable by its owner only; false when the file
// exists already (it is left alone).
bool CriarSoDoDono(const fs::path& arquivo, const std::string& texto) {
  const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw fs::filesystem_error("cannot create", arquivo, std::error_code(errno, std::generic_category()));
  }
  size_t feito = 0;
  while (feito < texto.size()) {
    const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int erro = errno;
      ::close(fd);
      throw fs::filesystem_error("cannot write", arquivo, std::error_code(erro, std::generic_category()));
    }
    feito += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw fs::filesystem_error("cannot write", arquivo, std::error_code(errno, std::generic_category()));
  return true;
}

// Replaces the file's bytes in one step (a new file renamed over it), keeping its permissions.
void Substituir(const fs::path& arquivo, const std::string& texto) {
  const fs::perms permissoes = fs::status(arquivo).permissions();
  const fs::path novo = arquivo.string() + ".novo";
  fs::remove(novo);
  CriarSoDoDono(novo, texto);
  fs::permissions(novo, permissoes);
  fs::rename(novo, arquivo);
}

// The .xsd files of a folder, sorted by name; none when there is no such folder.
std::vector<fs::path> Esquemas(const fs::path& pacote) {
  std::vector<fs::path> arquivos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pacote, ec))
    if (e.path().extension() == ".xsd") arquivos.push_back(e.path());
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

// A link `link` to `alvo`, replacing whatever link or file had that name.
void Ligar(const fs::path& alvo, const fs::path& link) {
  fs::remove(link);
  fs::create_symlink(alvo, link);
}

// Links each schema of the package the folder does not have yet.
void LigarOsQueFaltam(const fs::path& pacote, const fs::path& schemas) {
  for (const fs::path& e : Esquemas(pacote)) {
    const fs::path link = schemas / e.filename();
    if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(e, link);
  }
}

// The words of a text separated by blanks (a name holding a blank is written with "|" for it).
std::vector<std::string> Palavras(std::string_view texto) {
  std::vector<std::string> palavras;
  std::istringstream entrada{std::string(texto)};
  for (std::string p; entrada >> p;) {
    std::replace(p.begin(), p.end(), '|', ' ');
    palavras.push_back(p);
  }
  return palavras;
}

// The links of one row's NFS-e folders, added to `links` (link -> file) where no earlier row gave
// that name: <provider>/<version>/<name> for each of the row's source folders' files (a later
// folder's file over an earlier one's of the same name) and each name the row gives to one of those
// files. A source the shared data lacks gives nothing.
void EsquemasDoProvedor(const EsquemasDeProvedorNFSe& e, const fs::path& provedores, const fs::path& schemas,
                        std::map<fs::path, fs::path>& links) {
  for (const std::string& provedor : Palavras(e.provedores)) {
    std::map<std::string, fs::path> arquivos;
    for (const std::string& origem : Palavras(e.origens))
      for (const fs::path& arquivo : Esquemas((provedores / (origem == "@" ? provedor : origem)).lexically_normal()))
        arquivos[arquivo.filename().string()] = arquivo;
    if (arquivos.empty()) continue;
    for (const std::string& par : Palavras(e.nomes)) {
      const size_t igual = par.find('=');
      if (igual == std::string::npos) continue;
      const auto it = arquivos.find(par.substr(igual + 1));
      if (it != arquivos.end()) arquivos[par.substr(0, igual)] = it->second;
    }
    for (const std::string& versao : Palavras(e.versoes))
      for (const auto& [nome, alvo] : arquivos) links.emplace(schemas / provedor / versao / nome, alvo);
  }
}

// The NFS-e tree: a link the folder lacks is added; one an older version made into the shared
// data's tree, now pointing at another of its files, is moved to the file this version takes (a
// schema published since replaces the model that stood for it); any other file or link under that
// name is the shop's, left as it stands.
void LigarEsquemasNFSe(const fs::path& provedores, const fs::path& schemas) {
  std::map<fs::path, fs::path> links;
  for (const EsquemasDeProvedorNFSe& e : EsquemasNFSe()) EsquemasDoProvedor(e, provedores, schemas, links);
  const fs::path dados = provedores.parent_path().lexically_normal();
  for (const auto& [link, alvo] : links) {
    const fs::file_status st = fs::symlink_status(link);
    if (!fs::exists(st)) {
      fs::create_directories(link.parent_path());
      fs::create_symlink(alvo, link);
      continue;
    }
    if (!fs::is_symlink(st)) continue;
    const fs::path atual = fs::read_symlink(link).lexically_normal();
    const fs::path relativo = atual.lexically_relative(dados);
    const bool nosDados = !relativo.empty() && *relativo.begin() != "..";
    if (nosDados && atual != alvo.lexically_normal()) Ligar(alvo, link);
  }
}

// The settings text with "ArquivoCA=<ca>" at the head of its [WebService] section (a section
// added at the end when there is none); the other lines stay as they stand.
std::string ComArquivoCA(const std::string& texto, const std::string& ca) {
  std::istringstream linhas(texto);
  std::string linha, saida;
  bool posta = false;
  while (std::getline(linhas, linha)) {
    const bool quebra = !linhas.eof();
    saida += linha + (quebra ? "\n" : "");
    std::string nome = linha;
    if (!nome.empty() && nome.back() == '\r') nome.pop_back();
    if (!posta && nome == "[WebService]") {
      if (!quebra) saida += "\r\n";
      saida += "ArquivoCA=" + ca + "\r\n";
      posta = true;
    }
  }
  if (!posta) {
    if (!saida.empty() && saida.back() != '\n') saida += "\r\n";
    saida += "[WebService]\r\nArquivoCA=" + ca + "\r\n";
  }
  return saida;
}

bool NomeiaArquivoCA(const std::string& texto) {
  std::istringstream linhas(texto);
  std::string linha;
  while (std::getline(linhas, linha))
    if (linha.starts_with("ArquivoCA=")) return true;
  return false;
}

}  // namespace

std::string ConfiguracaoInicial() {
  return "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nVersao=4.00\r\nAmbiente=1\r\n";
}

void PrepararPastaDoPrograma(const fs::path& pasta, const fs::path& compartilhados) {
  // Links and the CA file's name hold the shared data's full path: they work from any folder.
  const fs::path dados = fs::absolute(compartilhados).lexically_normal();
  fs::create_directories(pasta);
  // The folder holds the settings, the documents and the logs: its owner's alone, whatever the
  // mask it was made under (another account cannot even list the names in it).
  fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path ini = pasta / kArquivoDeConfiguracao;
  CriarSoDoDono(ini, ConfiguracaoInicial());

  // An older folder had "schemas" as a link to one package: it becomes a folder of links.
  const fs::path schemas = pasta / "schemas";
  if (fs::is_symlink(schemas)) fs::remove(schemas);
  const fs::path origem = dados / "schemas";
  if (fs::is_directory(origem / "nfe") && !fs::exists(schemas)) {
    fs::create_directory(schemas);
    for (const char* pacote : kPacotesNFe)
      for (const fs::path& e : Esquemas(origem / pacote)) Ligar(e, schemas / e.filename());
  }
  if (fs::is_directory(schemas)) {
    if (!fs::exists(fs::symlink_status(schemas / "cte_v4.00.xsd"))) LigarOsQueFaltam(origem / kPacoteCTe, schemas);
    const fs::path tipos = origem / kPacoteCTe / kTiposBasicos, link = schemas / kTiposBasicos;
    const fs::file_status estado = fs::symlink_status(link);
    if (fs::is_regular_file(tipos) && (fs::is_symlink(estado) || !fs::exists(estado)) &&
        (!fs::is_symlink(estado) || fs::read_symlink(link) != tipos))
      Ligar(tipos, link);
    if (!fs::exists(fs::symlink_status(schemas / "mdfe_v3.00.xsd"))) LigarOsQueFaltam(origem / kPacoteMDFe, schemas);
  }

  // The NFS-e tree: every provider's schema folders, what a folder lacks added.
  if (fs::is_directory(schemas))
    LigarEsquemasNFSe(origem / "nfse-providers", schemas);

  const fs::path ca = dados / "ca" / "icp-brasil" / "icp-brasil-roots.pem";
  if (fs::is_regular_file(ca)) {
    const std::string texto = Ler(ini);
    if (!NomeiaArquivoCA(texto)) Substituir(ini, ComArquivoCA(texto, ca.string()));
  }
}

}  // namespace orvo::tools
