#include "monitor/core/util_unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "foundation/base.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/controles_configuracao.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

std::string& Pasta() {
  static std::string pasta;
  return pasta;
}

int DigitoHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of the hexadecimal pairs from the start of the text up to the first pair that
// is not hexadecimal; an odd last digit is left out.
std::string HexaAteOPrimeiroErro(std::string_view texto) {
  std::string bytes;
  for (size_t i = 0; i + 1 < texto.size(); i += 2) {
    const int alto = DigitoHexa(texto[i]);
    const int baixo = DigitoHexa(texto[i + 1]);
    if (alto < 0 || baixo < 0) break;
    bytes += static_cast<char>(alto * 16 + baixo);
  }
  return bytes;
}

bool EscreverTudo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Puts the bytes under `destino` only when no file has that name: written first under a
// private temporary name, then linked to the final name, which fails when it exists. The
// new file is readable by its owner only.
bool CriarArquivoPrivadoSemSubstituir(const std::string& destino, std::string_view bytes) {
  const std::string temporario = destino + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 && EscreverTudo(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::link(temporario.c_str(), destino.c_str()) == 0;
  ::unlink(temporario.c_str());
  if (ok) SincronizarPastaDe(destino);
  return ok;
}

}  // namespace

const std::string& PastaDoPrograma() { return Pasta(); }

void DefinirPastaDoPrograma(std::string pasta) {
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  Pasta() = std::move(pasta);
}

std::string CompletarCaminho(std::string_view nome) {
  std::string aparado = orvo::rtl::Trim(nome);
  if (!aparado.empty() && nome.find('/') == std::string_view::npos)
    return PastaDoPrograma() + std::string(nome);
  return aparado;
}

std::string LerIniEmbaralhado(const orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              std::string_view chave_embaralhamento) {
  using namespace orvo::foundation;
  const std::string valor = ini.ReadString(secao, chave, "");
  // Only whole hexadecimal pairs that unscramble to text are a value the file keeps scrambled;
  // anything else is a value typed into the file by hand, taken as it stands (the next save
  // scrambles it).
  if (valor.size() % 2 != 0) return valor;
  const std::string bytes = HexaAteOPrimeiroErro(valor);
  if (bytes.size() * 2 != valor.size()) return valor;
  const std::string claro = EmbaralharComChave(bytes, TextoParaAnsi(chave_embaralhamento));
  for (char c : claro)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return valor;
  return AnsiParaTexto(claro);
}

void GravarIniEmbaralhado(orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                          std::string_view chave_embaralhamento, std::string_view valor) {
  using namespace orvo::foundation;
  ini.WriteString(secao, chave,
                  BytesParaHexa(EmbaralharComChave(TextoParaAnsi(valor), TextoParaAnsi(chave_embaralhamento))));
}

std::string LerIniEmbaralhadoComMarca(const orvo::rtl::TMemIniFile& ini, std::string_view secao,
                                      std::string_view chave, std::string_view chave_embaralhamento) {
  using namespace orvo::foundation;
  const std::string valor = ini.ReadString(secao, chave, "");
  if (!valor.starts_with(kMarcaEmbaralhado)) return valor;
  const std::string bytes = HexaAteOPrimeiroErro(std::string_view(valor).substr(kMarcaEmbaralhado.size()));
  return AnsiParaTexto(EmbaralharComChave(bytes, TextoParaAnsi(chave_embaralhamento)));
}

void GravarIniEmbaralhadoComMarca(orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                  std::string_view chave_embaralhamento, std::string_view valor) {
  using namespace orvo::foundation;
  if (valor.empty()) {
    ini.WriteString(secao, chave, "");
    return;
  }
  ini.WriteString(secao, chave,
                  std::string(kMarcaEmbaralhado) +
                      BytesParaHexa(EmbaralharComChave(TextoParaAnsi(valor), TextoParaAnsi(chave_embaralhamento))));
}

void MigrarINI() {
  const std::string novo = PastaDoPrograma() + kArquivoConfiguracao;
  const std::string antigo = PastaDoPrograma() + kArquivoConfiguracaoAntigo;
  struct stat st {};
  if (::lstat(novo.c_str(), &st) == 0 || ::stat(antigo.c_str(), &st) != 0) return;
  try {
    CriarArquivoPrivadoSemSubstituir(novo, orvo::rtl::LoadFileBytes(antigo));
  } catch (const std::exception&) {
    // An older file that cannot be read is as good as none: the monitor starts without
    // configuration.
  }
}

void RecusarArquivoAusente(std::string_view parametro) {
  if (parametro.find_first_of("\r\n[") == std::string_view::npos && !orvo::rtl::TrimView(parametro).empty())
    throw orvo::foundation::EOrvoException("Arquivo " + std::string(parametro) + " não encontrado.");
}

bool CarregarIniDoTexto(std::string_view texto, orvo::rtl::TMemIniFile& ini) {
  if (texto.find('\n') == std::string_view::npos && orvo::foundation::ExisteArquivoNaMascara(texto)) {
    ini.SetText(orvo::foundation::LerTextoDoArquivoIni(texto));
    return true;
  }
  RecusarArquivoAusente(texto);
  ini.SetText(ConverterEscapesHex(texto));
  return false;
}

std::unique_ptr<orvo::rtl::TMemIniFile> LerConverterIni(std::string_view texto) {
  auto ini = std::make_unique<orvo::rtl::TMemIniFile>(" ");
  try {
    CarregarIniDoTexto(texto, *ini);
  } catch (const std::exception& e) {
    throw orvo::foundation::EOrvoException(std::string("Erro ao carregar arquivo\r\n") + e.what());
  }
  orvo::foundation::RecusarLinhaSemChave(*ini);
  return ini;
}

}  // namespace orvo::monitor
