// nfse/nfse_funcoes.cpp — provider names, the service-description file, element cutting and
// document keys.
#include "nfse/nfse_funcoes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/chaves_secretas.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_nomes_provedores.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// An identifier longer than this never names a value.
constexpr std::size_t kMaiorIdentificador = 255;

bool SoAscii(std::string_view texto) {
  for (const char c : texto)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// 1-based position of the first occurrence of `parte` in `texto` from byte `inicio`; 0 when none.
std::size_t Posicao(std::string_view parte, std::string_view texto, std::size_t inicio = 1) {
  if (inicio == 0 || inicio > texto.size() + 1) return 0;
  const auto p = texto.find(parte, inicio - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

// The text from the 1-based byte `inicio`, `tamanho` bytes long, the last character kept whole;
// empty for a size that is not positive, cut at the end of the text.
std::string_view Copia(std::string_view texto, std::ptrdiff_t inicio, std::ptrdiff_t tamanho) {
  if (inicio < 1) inicio = 1;
  if (tamanho <= 0 || static_cast<std::size_t>(inicio) > texto.size()) return {};
  const std::size_t de = static_cast<std::size_t>(inicio - 1);
  std::size_t ate = std::min(texto.size(), de + static_cast<std::size_t>(tamanho));
  while (ate < texto.size() && (static_cast<unsigned char>(texto[ate]) & 0xC0) == 0x80) ++ate;
  return texto.substr(de, ate - de);
}

// The first `n` characters (code points) of the text from byte `inicio` (1-based).
std::string_view CopiaDeCaracteres(std::string_view texto, std::size_t inicio, std::ptrdiff_t n) {
  if (n <= 0 || inicio < 1 || inicio > texto.size()) return {};
  std::size_t fim = inicio - 1;
  for (std::ptrdiff_t lidos = 0; fim < texto.size() && lidos < n; ++lidos) {
    ++fim;
    while (fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) ++fim;
  }
  return texto.substr(inicio - 1, fim - (inicio - 1));
}

std::ptrdiff_t Caracteres(std::string_view texto) { return static_cast<std::ptrdiff_t>(rtl::Utf8Length(texto)); }

}  // namespace

TnfseProvedor ProvedorPorNome(std::string_view nome) {
  if (nome.size() + 3 > kMaiorIdentificador || !SoAscii(nome)) return TnfseProvedor::proNenhum;
  bool ok = false;
  const TnfseProvedor provedor = kNomesProvedoresNFSe.Valor(ok, nome);
  return ok ? provedor : TnfseProvedor::proNenhum;
}

std::string NomeDoProvedor(TnfseProvedor provedor) { return kNomesProvedoresNFSe.Codigo(provedor); }

std::string DescricaoServicoTabServicos(std::string_view codigo, std::string_view pasta) {
  const std::string arquivo =
      foundation::PastaComBarra(pasta.empty() ? foundation::PastaDoPrograma() : std::string(pasta)) +
      "TabServicos.txt";
  std::error_code erro;
  if (codigo.empty() || !std::filesystem::is_regular_file(arquivo, erro)) return {};
  rtl::TStringList linhas;
  try {
    linhas.LoadFromFile(arquivo);
  } catch (const std::exception&) {
    return {};  // a file that cannot be read describes nothing
  }
  for (const std::string& linha : linhas) {
    const auto p = linha.find(codigo);
    if (p == std::string::npos) continue;
    std::string resto = linha;
    resto.erase(p, codigo.size());
    std::string descricao = rtl::Trim(resto);
    if (!descricao.empty()) return descricao;
  }
  return {};
}

std::string RecortarElementoXml(std::string_view xml, std::string_view tag, bool manterTags, bool tentarPrefixo) {
  const std::string abertura = "<" + std::string(tag);
  const std::string barra = "/" + std::string(tag);
  std::ptrdiff_t fim = 0;
  std::string resultado;
  if (manterTags) {
    const std::size_t inicio = Posicao(abertura, xml);
    if (inicio > 0) {
      const std::size_t posBarra = Posicao(barra, xml);
      if (posBarra > 0) {
        fim = static_cast<std::ptrdiff_t>(posBarra + tag.size() + 3);
        resultado = Copia(xml, static_cast<std::ptrdiff_t>(inicio), fim - static_cast<std::ptrdiff_t>(inicio) - 1);
      } else {
        // Without an end tag the length counts from the tag's size alone: the first characters
        // of the start tag at most.
        fim = Caracteres(tag) + 3;
        const std::ptrdiff_t antes = Caracteres(xml.substr(0, inicio - 1)) + 1;
        resultado = CopiaDeCaracteres(xml, inicio, fim - antes - 1);
      }
    }
  } else {
    const std::size_t p = Posicao(abertura, xml);
    if (p > 0) {
      const std::size_t fecha = Posicao(">", xml, p);
      const std::size_t inicio = fecha > 0 ? fecha + 1 : p;
      fim = static_cast<std::ptrdiff_t>(Posicao(barra + ">", xml));
      resultado = Copia(xml, static_cast<std::ptrdiff_t>(inicio), fim - static_cast<std::ptrdiff_t>(inicio) - 1);
    }
  }
  if (fim != 0) return resultado;
  if (!tentarPrefixo) return {};
  const std::size_t doisPontos = Posicao(":" + std::string(tag), xml);
  if (doisPontos <= 1) return {};
  // The namespace prefix: the characters before ":tag" back to the nearest "<".
  const std::size_t ateDoisPontos = doisPontos - 1;
  const std::size_t menor = xml.rfind('<', ateDoisPontos - 1);
  const std::size_t comeco = menor == std::string_view::npos ? 0 : menor + 1;
  const std::string prefixo(xml.substr(comeco, ateDoisPontos - comeco));
  return foundation::ConteudoDaTagXml(xml, prefixo + ":" + std::string(tag), manterTags, true, false);
}

std::string ComporChaveDocumento(int cUF, std::string_view cnpj, int modelo, std::int64_t numero,
                                 rtl::TDateTime dataEmissao) {
  std::uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(dataEmissao, ano, mes, dia);
  std::string chave = foundation::PreencherComZeros(std::to_string(cUF), 2);
  chave += foundation::PreencherComZeros(std::to_string(ano % 100), 2);
  chave += foundation::PreencherComZeros(std::to_string(mes), 2);
  chave.append(cnpj);
  chave += foundation::PreencherComZeros(std::to_string(modelo), 2);
  chave += foundation::PreencherComZeros(std::to_string(numero), 15);
  return chave;
}

namespace {

// The fields (elements, JSON members, form parameters) in which the layouts carry one of the
// issuer's secrets, in lower case: the web-service password ("Senha", "pass", "password"), the
// secret phrase, the authorisation token and the access key under the names the layouts give it.
constexpr std::string_view kCamposDeCredencial[] = {
    "senha",      "pass",        "password",         "frasesecreta",      "token",        "tokenrps",
    "chave",      "chavedigital", "chaveautenticacao", "chaveacesso",     "chaveautorizacao", "chaveprivada",
    "accesskey",  "key",         "auth",             "hashvalidador",     "tschvacs",     "validacao"};

bool CampoDeCredencial(std::string_view nome) {
  const size_t doisPontos = nome.rfind(':');
  if (doisPontos != std::string_view::npos) nome.remove_prefix(doisPontos + 1);
  const std::string minusculo = rtl::Utf8LowerCase(nome);
  for (std::string_view c : kCamposDeCredencial)
    if (minusculo == c) return true;
  return false;
}

bool UmDosSegredos(std::string_view conteudo, const std::vector<std::string>& segredos) {
  return std::find(segredos.begin(), segredos.end(), conteudo) != segredos.end();
}

constexpr std::string_view kMascara = foundation::kMascaraDeSegredo;

// The text of each credential element that reads as a secret (once its entities are decoded).
void MascararElementos(std::string& r, const std::vector<std::string>& segredos) {
  for (size_t fim = r.find('>'); fim != std::string::npos; fim = r.find('>', fim + 1)) {
    const size_t proximo = r.find('<', fim + 1);
    if (proximo == std::string::npos) break;
    if (proximo == fim + 1) continue;
    // The start tag this text follows, and the end tag of that same element right after it.
    const size_t abre = r.rfind('<', fim);
    if (abre == std::string::npos || r[fim - 1] == '/') continue;
    const std::string_view marca = std::string_view(r).substr(abre + 1, fim - abre - 1);
    if (marca.empty() || marca[0] == '/' || marca[0] == '?' || marca[0] == '!') continue;
    const std::string_view nome = marca.substr(0, marca.find_first_of(" \t\r\n"));
    if (!CampoDeCredencial(nome)) continue;
    if (std::string_view(r).substr(proximo, nome.size() + 3) != "</" + std::string(nome) + ">") continue;
    const std::string conteudo = foundation::DecodificarTextoXml(std::string_view(r).substr(fim + 1, proximo - fim - 1));
    if (!UmDosSegredos(conteudo, segredos)) continue;
    r.replace(fim + 1, proximo - fim - 1, kMascara);
    fim += kMascara.size();
  }
}

// The string of each credential member ("tokenRPS": "...") that reads as a secret once its
// escapes are undone.
void MascararMembrosJson(std::string& r, const std::vector<std::string>& segredos) {
  for (size_t aspas = r.find('"'); aspas != std::string::npos; aspas = r.find('"', aspas + 1)) {
    const size_t fechaNome = r.find('"', aspas + 1);
    if (fechaNome == std::string::npos) break;
    const std::string_view nome = std::string_view(r).substr(aspas + 1, fechaNome - aspas - 1);
    size_t p = fechaNome + 1;
    while (p < r.size() && std::isspace(static_cast<unsigned char>(r[p]))) ++p;
    if (p >= r.size() || r[p] != ':' || !CampoDeCredencial(nome)) {
      aspas = fechaNome;
      continue;
    }
    ++p;
    while (p < r.size() && std::isspace(static_cast<unsigned char>(r[p]))) ++p;
    if (p >= r.size() || r[p] != '"') {
      aspas = fechaNome;
      continue;
    }
    std::string valor;
    size_t q = p + 1;
    for (; q < r.size() && r[q] != '"'; ++q) {
      if (r[q] == '\\' && q + 1 < r.size()) ++q;
      valor += r[q];
    }
    if (q >= r.size()) break;
    if (UmDosSegredos(valor, segredos)) {
      r.replace(p + 1, q - p - 1, kMascara);
      q = p + 1 + kMascara.size();
    }
    aspas = q;
  }
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of each credential parameter of a form or query ("senha=...&") that reads as a
// secret once its percent-encoding is undone.
void MascararParametros(std::string& r, const std::vector<std::string>& segredos) {
  for (size_t igual = r.find('='); igual != std::string::npos; igual = r.find('=', igual + 1)) {
    size_t inicioNome = igual;
    while (inicioNome > 0 && (std::isalnum(static_cast<unsigned char>(r[inicioNome - 1])) || r[inicioNome - 1] == '_' ||
                              r[inicioNome - 1] == '-' || r[inicioNome - 1] == '.'))
      --inicioNome;
    if (inicioNome == igual || !CampoDeCredencial(std::string_view(r).substr(inicioNome, igual - inicioNome))) continue;
    if (inicioNome > 0 && std::string_view("&?; \t\r\n").find(r[inicioNome - 1]) == std::string_view::npos) continue;
    size_t fim = igual + 1;
    while (fim < r.size() && std::string_view("&; \t\r\n\"<").find(r[fim]) == std::string_view::npos) ++fim;
    std::string valor;
    for (size_t i = igual + 1; i < fim; ++i) {
      if (r[i] == '+') {
        valor += ' ';
      } else if (r[i] == '%' && i + 2 < fim && ValorHex(r[i + 1]) >= 0 && ValorHex(r[i + 2]) >= 0) {
        valor += static_cast<char>(ValorHex(r[i + 1]) * 16 + ValorHex(r[i + 2]));
        i += 2;
      } else {
        valor += r[i];
      }
    }
    if (fim == igual + 1 || !UmDosSegredos(valor, segredos)) continue;
    r.replace(igual + 1, fim - igual - 1, kMascara);
    igual += kMascara.size();
  }
}

}  // namespace

std::vector<std::string> CredenciaisDoEmitente(const TEmitenteConfNFSe& emitente) {
  std::vector<std::string> r;
  for (const std::string* s : {&emitente.WSSenha, &emitente.WSFraseSecr, &emitente.WSChaveAutoriz, &emitente.WSChaveAcesso}) {
    std::string v = rtl::Trim(*s);
    if (!v.empty()) r.push_back(std::move(v));
  }
  return r;
}

std::string SemCredenciais(std::string_view texto, const TEmitenteConfNFSe& emitente) {
  const std::vector<std::string> segredos = CredenciaisDoEmitente(emitente);
  std::string r(texto);
  if (segredos.empty()) return r;
  MascararElementos(r, segredos);
  MascararMembrosJson(r, segredos);
  MascararParametros(r, segredos);
  // Then each value wherever it stands, unless it is too short or public to tell from the data.
  const std::vector<std::string> publicos = {emitente.CNPJ, emitente.InscMun, emitente.WSUser};
  return foundation::MascararValoresSecretos(r, segredos, publicos, emitente.WSUser);
}

std::string ExtensaoDoFormato(TFormatoArq AFormato) {
  switch (AFormato) {
    case TFormatoArq::tfaJson:
      return ".json";
    case TFormatoArq::tfaTxt:
      return ".txt";
    default:
      return ".xml";
  }
}

}  // namespace orvo::nfse
