// nfse/nfse_funcoes.cpp — provider names, the service-description file, element cutting and
// document keys.
#include "nfse/nfse_funcoes.h"

#include <algorithm>
#include <filesystem>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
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

// The elements in which an RPS layout carries one of the issuer's secrets: the web-service
// password ("Senha", "pass"), the secret phrase, the authorisation token and the access key under
// the names the layouts give it.
constexpr std::string_view kElementosDeCredencial[] = {"Senha", "pass", "FraseSecreta", "Token",
                                                       "ChaveDigital", "ChaveAutenticacao", "chave", "tokenRPS"};

bool ElementoDeCredencial(std::string_view nome) {
  const size_t doisPontos = nome.rfind(':');
  if (doisPontos != std::string_view::npos) nome.remove_prefix(doisPontos + 1);
  for (std::string_view c : kElementosDeCredencial)
    if (nome == c) return true;
  return false;
}

}  // namespace

std::string SemCredenciaisNoXml(std::string_view xml, std::initializer_list<std::string_view> segredos) {
  std::string r(xml);
  constexpr std::string_view kMascara = "********";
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
    if (!ElementoDeCredencial(nome)) continue;
    if (std::string_view(r).substr(proximo, nome.size() + 3) != "</" + std::string(nome) + ">") continue;
    const std::string conteudo = foundation::DecodificarTextoXml(std::string_view(r).substr(fim + 1, proximo - fim - 1));
    bool segredo = false;
    for (std::string_view s : segredos) {
      const std::string_view valor = rtl::TrimView(s);
      if (!valor.empty() && conteudo == valor) segredo = true;
    }
    if (!segredo) continue;
    r.replace(fim + 1, proximo - fim - 1, kMascara);
    fim += kMascara.size();
  }
  return r;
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
