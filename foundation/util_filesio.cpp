#include "foundation/util_filesio.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>

#include "foundation/base.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "platform/rtl/codigo_confiavel.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

extern char** environ;

namespace orvo::foundation {
namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view s, char c) { return !s.empty() && s.back() == c; }

std::string ArquivoNaoEncontrado(std::string_view arquivo) {
  return "Arquivo: " + std::string(arquivo) + " não encontrado.";
}

[[noreturn]] void ErroAoApagar(const std::string& nome, int erro) {
  throw EOrvoException("Erro ao apagar: " + nome + (erro == 0 ? "" : " (" + rtl::DescricaoErroDoSistema(erro) + ")"));
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

// The folder part of a path with its trailing "/" (empty when there is none).
std::string_view FolderOf(std::string_view path) {
  size_t slash = path.rfind(kSeparadorDePastas);
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

struct Entry {
  std::string name;
  int64_t mtime;
};

// The mask's last part as the names are matched against it, without regard to case ("*.*"
// matches every name, as on the hosts whose masks the callers write).
std::string PadraoDaMascara(std::string_view mascara, std::string_view folder) {
  std::string pattern(mascara.substr(folder.size()));
  if (pattern == "*.*") pattern = "*";
  return pattern;
}
bool NomeNaMascara(const std::string& pattern, const std::string& name) {
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The entries of the mask's folder whose names match its last part; their modification times
// only when `comData` asks for them.
std::vector<Entry> MatchingEntries(std::string_view mascara, bool comData = false) {
  std::string folder(FolderOf(mascara));
  const std::string pattern = PadraoDaMascara(mascara, folder);
  std::vector<Entry> out;
  for (std::string& name : NomesNaPasta(folder)) {
    if (!NomeNaMascara(pattern, name)) continue;
    struct stat st;
    const int64_t mtime =
        comData && ::stat((folder + name).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
    out.push_back({std::move(name), mtime});
  }
  return out;
}

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

bool Enclosed(std::string_view texto, char open, char close) {
  const std::string t = rtl::Trim(texto);
  return !t.empty() && t.front() == open && t.back() == close;
}

}  // namespace

// ---- Folders and names -----------------------------------------------------------------

std::string NomeArquivoSeguro(std::string_view nome) {
  std::string r;
  for (char c : nome) {
    const bool permitido = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.' || c == '-';
    if (!permitido || (c == '.' && (r.empty() || r.back() == '.'))) continue;
    r += c;
  }
  return r;
}

std::string PastaComBarra(std::string_view pasta) {
  std::string p = rtl::Trim(pasta);
  if (!p.empty() && !EndsWith(p, kSeparadorDePastas)) p += kSeparadorDePastas;
  return p;
}

std::string PastaSemBarra(std::string_view pasta) {
  std::string p = rtl::Trim(pasta);
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

std::string PastaDoPrograma() {
  // The program's file is the one it was started from for as long as it runs: looked up once,
  // not on every print that looks for a logo beside it.
  static const std::string pasta = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : PastaComBarra(exe.parent_path().string());
  }();
  return pasta;
}

void SepararCaminhoDoArquivo(std::string_view arquivo, std::string& pasta, std::string& nome,
                             std::string& extensao) {
  pasta = std::string(FolderOf(arquivo));
  std::string_view file = arquivo.substr(pasta.size());
  size_t dot = file.rfind('.');
  extensao = dot == std::string_view::npos ? std::string() : std::string(file.substr(dot));
  // The extension is taken off the end: a name such as "x.ab.a" keeps its ".ab".
  nome = std::string(file.substr(0, file.size() - extensao.size()));
}

std::string MontarNomeDeArquivo(std::string_view pasta, std::string_view nomePadrao, std::string_view nome,
                                std::string_view extensaoPadrao) {
  std::string folder = PastaComBarra(pasta);
  std::string name = rtl::Trim(nome);
  if (name.empty()) name = rtl::Trim(nomePadrao);
  std::string ownFolder, bare, ownExt;
  SepararCaminhoDoArquivo(name, ownFolder, bare, ownExt);
  return (ownFolder.empty() ? folder : ownFolder) + bare + (ownExt.empty() ? std::string(extensaoPadrao) : ownExt);
}

// ---- Listing, deleting, copying --------------------------------------------------------

// Read straight from the folder's descriptor: opendir would also ask for the folder's
// attributes, which the listing does not need.
std::vector<std::string> NomesNaPasta(const std::string& pasta) {
  std::vector<std::string> nomes;
  const char* nome_pasta = pasta.empty() ? "." : pasta.c_str();
  constexpr int kModo = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;
  // Refused for a folder of another user (the schemas' folder, say), which is then listed as
  // any reader lists it; the refusal is not remembered, so the program's own folders keep it.
  int fd = ::open(nome_pasta, kModo | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = ::open(nome_pasta, kModo);
  if (fd < 0) return nomes;
  alignas(dirent64) char bloco[32768];
  for (;;) {
    const ssize_t n = ::getdents64(fd, bloco, sizeof bloco);
    if (n <= 0) break;
    for (ssize_t p = 0; p < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(bloco + p);
      const std::string_view nome = e->d_name;
      if (nome != "." && nome != "..") nomes.emplace_back(nome);
      p += e->d_reclen;
    }
  }
  ::close(fd);
  return nomes;
}

void ListarArquivosDaMascara(std::string_view mascara, rtl::TStringList& lista, bool comPasta,
                             OrdenacaoArquivos ordenacao, DirecaoOrdenacao direcao) {
  lista.Clear();
  const std::string prefix = comPasta ? std::string(FolderOf(mascara)) : std::string();
  std::vector<Entry> entries = MatchingEntries(mascara, ordenacao == OrdenacaoArquivos::PorData);
  if (ordenacao != OrdenacaoArquivos::Nenhuma) {
    // By date: the time first, then the name, as a compact time stamp before the name would sort.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      if (ordenacao == OrdenacaoArquivos::PorData && a.mtime != b.mtime) return a.mtime < b.mtime;
      return rtl::CompareStringsLatin1(a.name, b.name, false) < 0;
    });
    if (direcao == DirecaoOrdenacao::Decrescente) std::reverse(entries.begin(), entries.end());
  }
  for (const Entry& e : entries) lista.Add(prefix + e.name);
}

bool ExisteArquivoNaMascara(std::string_view mascara) { return !MatchingEntries(mascara).empty(); }

void TListagensDePastas::Listar(std::string_view mascara, rtl::TStringList& lista, bool comPasta) {
  lista.Clear();
  const std::string folder(FolderOf(mascara));
  auto pasta = std::find_if(FPastas.begin(), FPastas.end(), [&](const auto& p) { return p.first == folder; });
  if (pasta == FPastas.end()) pasta = FPastas.insert(FPastas.end(), {folder, NomesNaPasta(folder)});
  const std::string pattern = PadraoDaMascara(mascara, folder);
  for (const std::string& name : pasta->second)
    if (NomeNaMascara(pattern, name)) lista.Add(comPasta ? folder + name : name);
}

void ApagarArquivosDaMascara(std::string_view mascara, bool gerarErro) {
  const std::string folder(FolderOf(mascara));
  for (const Entry& e : MatchingEntries(mascara)) {
    std::string full = folder + e.name;
    if (::unlink(full.c_str()) != 0 && errno != ENOENT && gerarErro) ErroAoApagar(full, errno);
  }
}

void ApagarArquivoComEspera(std::string_view arquivo, int limiteMs) {
  const std::string name(arquivo);
  if (name.empty() || !FileExists(name)) return;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
  while (true) {
    const int erro = ::unlink(name.c_str()) == 0 ? 0 : errno;  // a file that went meanwhile is as good as deleted
    if (!FileExists(name)) return;
    if (std::chrono::steady_clock::now() >= limit) ErroAoApagar(name, erro);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void MarcarArquivoDeDocumentoEmitido(std::string_view arquivo) {
  namespace fs = std::filesystem;
  std::error_code erro;
  const fs::path caminho{std::string(arquivo)};
  if (arquivo.empty() || !fs::is_regular_file(caminho, erro)) return;
  fs::permissions(caminho, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, erro);
}

bool ArquivoDeDocumentoEmitido(std::string_view arquivo) {
  namespace fs = std::filesystem;
  std::error_code erro;
  if (arquivo.empty()) return false;
  const fs::file_status estado = fs::status(fs::path{std::string(arquivo)}, erro);
  if (erro || !fs::is_regular_file(estado)) return false;
  // The permission bits, not an attempt to open the file: a process run as root may write any file.
  const fs::perms escrita = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (estado.permissions() & escrita) == fs::perms::none;
}

std::string NomeDoRpsReenviado(std::string_view arquivo) {
  const std::string original(arquivo);
  if (!ArquivoDeDocumentoEmitido(original)) return original;
  std::string pasta, nome, extensao;
  SepararCaminhoDoArquivo(original, pasta, nome, extensao);
  std::string base = nome, sufixo = extensao;
  if (const size_t rps = nome.rfind("-rps"); rps != std::string::npos && rps > 0) {
    base = nome.substr(0, rps);
    sufixo = nome.substr(rps) + extensao;
  }
  for (int n = 2;; ++n) {
    std::string candidato = pasta + base + "-reenvio-" + std::to_string(n) + sufixo;
    if (!ArquivoDeDocumentoEmitido(candidato)) return candidato;
  }
}

bool CopiarArquivo(std::string_view origem, std::string_view destino, bool falharSeExiste) {
  std::error_code ec;
  return fs::copy_file(fs::path(origem), fs::path(destino),
                       falharSeExiste ? fs::copy_options::none : fs::copy_options::overwrite_existing, ec) &&
         !ec;
}

// ---- Writing and reading files ---------------------------------------------------------

void GravarDadosEmArquivo(std::string_view arquivo, std::string_view dados, bool adicionar, bool criarPastas,
                          bool quebraDeLinha) {
  const std::string name(arquivo);
  if (name.empty()) return;
  const bool exists = FileExists(name);
  if (exists && dados.empty()) return;
  if (!exists && criarPastas) {
    std::string_view folder = FolderOf(name);
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(fs::path(folder), ec);
  }
  std::string bytes(dados);
  if (quebraDeLinha) bytes += "\r\n";
  if (adicionar && exists)
    rtl::AppendFileBytes(name, bytes);
  else
    rtl::SaveFileBytesAtomically(name, bytes);
}

void SobrescreverArquivo(std::string_view arquivo, std::string_view dados, bool criarPastas) {
  GravarDadosEmArquivo(arquivo, dados, false, criarPastas, false);
}

void GravarLinhaDeLog(std::string_view arquivo, std::string_view dados, bool mostrarControles) {
  if (arquivo.empty()) return;
  try {
    // With the flag the line is plain ASCII already, so it is the same in ANSI.
    std::string line = mostrarControles ? MostrarCaracteresDeControle(dados) : std::string(dados);
    line += "\r\n";
    rtl::AppendFileBytes(std::string(arquivo), line);
  } catch (...) {
    // The log never stops the work it records.
  }
}

std::string MostrarCaracteresDeControle(std::string_view bytes) {
  static const char* const kNames[32] = {
      "NUL", "SOH", "STX", "ETX", nullptr, "ENQ", "ACK", nullptr, "BS",  "TAB", "LF",
      nullptr, "FF", "CR",  nullptr, nullptr, nullptr, "WAK", nullptr, nullptr, nullptr, "NAK",
      nullptr, nullptr, nullptr, nullptr, nullptr, "ESC", "FS", "GS", nullptr, nullptr};
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b >= 32 && b <= 126) {
      out.push_back(ch);
    } else {
      out.push_back('[');
      out += b < 32 && kNames[b] ? kNames[b] : std::to_string(b);
      out.push_back(']');
    }
  }
  return out;
}

std::string LerArquivoInteiro(std::string_view arquivo) {
  const std::string name(arquivo);
  if (!FileExists(name)) throw EOrvoException(ArquivoNaoEncontrado(arquivo));
  return Utf8ParaTexto(rtl::LoadFileBytes(name));
}

std::string LerTextoDoArquivoIni(std::string_view arquivo) {
  const std::string name(arquivo);
  if (!FileExists(name)) throw EOrvoException(ArquivoNaoEncontrado(arquivo));
  const std::string bytes = rtl::LoadFileBytes(name);
  rtl::TTextEncoding found;
  std::optional<size_t> ilegivel;
  std::string texto = rtl::DecodeTextFile(bytes, found, ilegivel);
  if (!ilegivel) return texto;
  // The line of the first byte the mark's coding does not take: the line breaks before it.
  rtl::TTextEncoding antes;
  const std::string inicio = rtl::DecodeTextFile(bytes.substr(0, *ilegivel), antes);
  size_t linha = 1;
  for (size_t i = 0; i < inicio.size(); ++i)
    if (inicio[i] == '\n' || (inicio[i] == '\r' && (i + 1 == inicio.size() || inicio[i + 1] != '\n'))) ++linha;
  const char* codificacao = found == rtl::TTextEncoding::Utf8Bom ? "UTF-8" : "UTF-16";
  throw EOrvoException("Arquivo " + name + ", linha " + std::to_string(linha) + ": texto que não é " + codificacao +
                       " num arquivo marcado como " + codificacao);
}

std::string LerConteudoOuArquivo(std::string_view arquivoOuConteudo) {
  if (!PareceNomeDeArquivo(arquivoOuConteudo)) return std::string(arquivoOuConteudo);
  const std::string name(arquivoOuConteudo);
  if (!FileExists(name)) return "";
  rtl::TStringList lines;
  lines.LoadFromFile(name);
  return lines.Text();
}

// The INI text is read in place by the INI object, with no list of lines in between.
int32_t InteiroDoFormularioIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                               int32_t padrao) {
  if (!ini.ValueExists(secao, chave)) return padrao;
  const std::string valor = ini.ReadString(secao, chave, "");
  if (rtl::Trim(valor).empty()) return padrao;
  int32_t lido = 0;
  if (!rtl::TryStrToIntDecimal(valor, lido)) ErroInteiroDoIni(secao, chave, valor);
  return lido;
}

void ErroInteiroDoIni(std::string_view secao, std::string_view chave, std::string_view valor) {
  throw EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + std::string(valor) +
                       "\": não é um número inteiro");
}

void ErroDataDoIni(std::string_view secao, std::string_view chave, std::string_view valor) {
  throw EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + std::string(valor) +
                       "\": não é uma data válida");
}

void ErroDecimalDoIni(std::string_view secao, std::string_view chave, std::string_view valor) {
  throw EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + std::string(valor) +
                       "\": não é um número");
}

void ErroCodigoDoIni(std::string_view secao, std::string_view chave, std::string_view valor) {
  throw EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + std::string(valor) +
                       "\": não é um código da tabela");
}

// The lenient reading gives the value of every text that is a number; it is asked for a NaN in
// place of a default, which no text of digits reads as, to tell the others apart.
double DecimalDoTextoDoIni(std::string_view secao, std::string_view chave, std::string_view valor, double padrao) {
  if (rtl::TrimView(valor).empty()) return padrao;
  const double lido = TextoParaFloatOuPadrao(valor, std::numeric_limits<double>::quiet_NaN());
  if (!std::isfinite(lido)) ErroDecimalDoIni(secao, chave, valor);
  return lido;
}

double DecimalDoFormularioIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              double padrao) {
  if (!ini.ValueExists(secao, chave)) return padrao;
  return DecimalDoTextoDoIni(secao, chave, ini.ReadString(secao, chave, ""), padrao);
}

namespace {

[[noreturn]] void ErroInteiroDoParametro(std::string_view valor, std::string_view nome) {
  throw EOrvoException("Parâmetro " + std::string(nome) + "=\"" + std::string(valor) + "\": não é um número inteiro");
}

}  // namespace

int32_t InteiroDoParametro(std::string_view valor, std::string_view nome) {
  const int64_t lido = Inteiro64DoParametro(valor, nome);
  if (lido < INT32_MIN || lido > INT32_MAX) ErroInteiroDoParametro(valor, nome);
  return static_cast<int32_t>(lido);
}

int64_t Inteiro64DoParametro(std::string_view valor, std::string_view nome) {
  // Decimal digits alone, a "-" before them for a negative: no "+", hexadecimal ("0x1", "$1"),
  // exponent or digits of other scripts.
  const std::string texto = rtl::Trim(valor);
  const size_t inicio = !texto.empty() && texto[0] == '-' ? 1 : 0;
  if (texto.size() == inicio || texto.find_first_not_of("0123456789", inicio) != std::string::npos)
    ErroInteiroDoParametro(valor, nome);
  int64_t lido = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), lido);
  if (erro != std::errc() || fim != texto.data() + texto.size()) ErroInteiroDoParametro(valor, nome);
  return lido;
}

void CarregarIniDeArquivoOuTexto(std::string_view arquivoOuTexto, rtl::TMemIniFile& ini) {
  if (PareceIni(arquivoOuTexto)) {
    // Escaped bytes come back as they were sent: UTF-8 kept, anything else read as ANSI.
    // Plain ASCII without escapes, the usual form, comes back unchanged: it is read in place.
    if (rtl::IsAscii(arquivoOuTexto) && arquivoOuTexto.find("\\x") == std::string_view::npos)
      ini.SetText(arquivoOuTexto);
    else
      ini.SetText(Utf8ParaTexto(DesescaparBytes(arquivoOuTexto)));
  } else if (!PareceNomeDeArquivo(arquivoOuTexto)) {
    throw EOrvoException("String INI informada não é válida.");
  } else {
    ini.SetText(LerTextoDoArquivoIni(arquivoOuTexto));
  }
  RecusarLinhaSemChave(ini);
}

void ErroLinhaSemChave(std::string_view secao, std::string_view linha) {
  throw EOrvoException("[" + std::string(secao) + "] \"" + std::string(linha) +
                       "\": linha sem \"=\": o formulário está cortado ou malformado");
}

void RecusarLinhaSemChave(const rtl::TMemIniFile& ini) {
  if (const std::optional<rtl::TMemIniFile::TTextLine> solta = ini.FirstTextLine())
    ErroLinhaSemChave(solta->section, solta->text);
}

// ---- Recognising content ---------------------------------------------------------------

bool PareceXml(std::string_view texto) { return Contains(texto, "<") && Contains(texto, ">"); }
bool PareceJsonObjeto(std::string_view texto) { return Enclosed(texto, '{', '}'); }
bool PareceJsonVetor(std::string_view texto) { return Enclosed(texto, '[', ']'); }
bool PareceJson(std::string_view texto) { return PareceJsonObjeto(texto) || PareceJsonVetor(texto); }
bool PareceIni(std::string_view texto) {
  return Contains(texto, "[") && Contains(texto, "]") && Contains(texto, "=");
}
bool PareceConteudoPdf(std::string_view texto) { return Contains(texto, "%PDF-"); }
bool PareceNomeDeArquivo(std::string_view texto) {
  return !texto.empty() && !PareceXml(texto) && !PareceIni(texto) && !PareceJson(texto) &&
         rtl::Utf8Length(texto) < 255;
}

// ---- Versions --------------------------------------------------------------------------

std::string ParteDeVersaoComZeros(std::string_view parte) {
  if (parte.empty()) return "000000000";
  if (std::all_of(parte.begin(), parte.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::string digits(parte.substr(0, 9));
    return std::string(9 - digits.size(), '0') + digits;
  }
  return rtl::Trim(parte);
}

double DiferencaDeVersao(std::string_view primeira, std::string_view segunda, char separador) {
  const std::string a = rtl::Trim(primeira);
  const std::string b = rtl::Trim(segunda);
  if (a == b) return 0;
  const int n = static_cast<int>(std::max(std::count(a.begin(), a.end(), separador),
                                          std::count(b.begin(), b.end(), separador)));
  // The next part of a text, from `pos` to its next separator or its end.
  auto nextPart = [separador](std::string_view s, size_t& pos) {
    if (pos >= s.size()) return std::string_view();
    size_t end = s.find(separador, pos);
    if (end == std::string_view::npos) end = s.size();
    std::string_view part = s.substr(pos, end - pos);
    pos = end + 1;
    return part;
  };
  double result = 0;
  size_t pa = 0, pb = 0;
  for (int k = n; k >= 0; --k) {
    std::string x = ParteDeVersaoComZeros(nextPart(a, pa));
    std::string y = ParteDeVersaoComZeros(nextPart(b, pb));
    if (x > y)
      result += std::pow(10.0, k);
    else if (x < y)
      result -= std::pow(10.0, k);
  }
  return result;
}

std::string VersaoDoArquivo(std::string_view) { return ""; }

// ---- Host services ---------------------------------------------------------------------

bool ExecutarPrograma(std::string_view programa, const std::vector<std::string>& argumentos, bool aguardar) {
  const std::string program = rtl::Trim(programa);
  // A program another account could replace is never started: it would run as this process.
  if (program.empty() || !rtl::MotivoCodigoNaoConfiavel(program).empty()) return false;
  std::vector<char*> argv;
  argv.reserve(argumentos.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  auto reap = [pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  };
  if (aguardar)
    reap();
  else
    std::thread(reap).detach();  // collects the child when it ends, so it leaves no zombie
  return true;
}

bool CarregarFuncaoDeDllComModulo(std::string_view biblioteca, std::string_view funcao, void*& endereco,
                                  void*& modulo, std::string* motivo) {
  endereco = nullptr;
  modulo = nullptr;
  if (motivo) motivo->clear();
  // A library another account could replace is never loaded: it would run as this process.
  if (std::string recusa = rtl::MotivoCodigoNaoConfiavel(std::string(biblioteca)); !recusa.empty()) {
    if (motivo) *motivo = std::move(recusa);
    return false;
  }
  ::dlerror();
  modulo = ::dlopen(std::string(biblioteca).c_str(), RTLD_NOW);
  if (!modulo) {
    const char* erro = ::dlerror();
    if (motivo) *motivo = rtl::DescricaoErroDoCarregador(erro ? erro : "");
    return false;
  }
  endereco = ::dlsym(modulo, std::string(funcao).c_str());
  return endereco != nullptr;
}

bool CarregarFuncaoDeDll(std::string_view biblioteca, std::string_view funcao, void*& endereco) {
  void* modulo = nullptr;
  return CarregarFuncaoDeDllComModulo(biblioteca, funcao, endereco, modulo);
}

bool LiberarDll(std::string_view biblioteca) {
  if (biblioteca.empty()) return true;
  void* handle = ::dlopen(std::string(biblioteca).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return true;
  ::dlclose(handle);  // the reference the look-up just took
  return ::dlclose(handle) == 0;
}

bool GravarBuffersDaUnidade(std::string_view unidade) {
  int fd = ::open(std::string(unidade).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && (S_ISBLK(st.st_mode) ? ::fsync(fd) == 0 : ::syncfs(fd) == 0);
  ::close(fd);
  return ok;
}

void CarregarBlockInput() {}

TBlockInput FuncaoBlockInput() { return nullptr; }

std::string CodigoDeErroHexa(int32_t codigo) {
  if (codigo == 0) codigo = errno;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(codigo));
  return buf;
}

bool DefinirVariavelDeAmbiente(std::string_view nome, std::string_view valor, bool) {
  return ::setenv(std::string(nome).c_str(), std::string(valor).c_str(), 1) == 0;
}

}  // namespace orvo::foundation
