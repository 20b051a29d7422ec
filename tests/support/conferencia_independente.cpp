// tests/support/conferencia_independente.cpp — digests and signatures by the openssl tool, and
// positional files line by line (see the header).
#include "tests/support/conferencia_independente.h"

#include <cctype>
#include <stdexcept>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::testing {
namespace {

const char* NomeNoOpenssl(AlgoritmoResumo a) {
  switch (a) {
    case AlgoritmoResumo::MD5: return "-md5";
    case AlgoritmoResumo::SHA1: return "-sha1";
    case AlgoritmoResumo::SHA256: return "-sha256";
    case AlgoritmoResumo::SHA512: return "-sha512";
  }
  return "";
}

std::string Aspas(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The line as a sum: its digits (leading blanks and zeros allowed); false for anything else.
bool Numero(const std::string& texto, long long& valor) {
  size_t i = 0;
  while (i < texto.size() && texto[i] == ' ') ++i;
  if (i == texto.size()) return false;
  valor = 0;
  for (; i < texto.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(texto[i]))) return false;
    valor = valor * 10 + (texto[i] - '0');
  }
  return true;
}

}  // namespace

// ---- Digests and signatures ------------------------------------------------------------------------

std::string ResumoPeloOpenssl(const std::string& bytes, AlgoritmoResumo algoritmo, FormaResumo forma) {
  TempDir pasta;
  const auto dados = pasta.path() / "dados.bin";
  const auto resumo = pasta.path() / "resumo.bin";
  WriteFileBytes(dados, bytes);
  const CommandResult r = RunCommand("openssl dgst " + std::string(NomeNoOpenssl(algoritmo)) + " -binary -out " +
                                         Aspas(resumo) + " " + Aspas(dados),
                                     true);
  if (r.status != 0) throw std::runtime_error("openssl dgst: " + r.output);
  const std::string cru = ReadFileBytes(resumo);
  if (forma == FormaResumo::Base64) {
    const CommandResult b = RunCommand("openssl base64 -A -in " + Aspas(resumo), true);
    if (b.status != 0) throw std::runtime_error("openssl base64: " + b.output);
    std::string t = b.output;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t;
  }
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : cru) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

std::string ConferirResumo(const std::string& bytes, AlgoritmoResumo algoritmo, FormaResumo forma,
                           const std::string& recebido) {
  const std::string esperado = ResumoPeloOpenssl(bytes, algoritmo, forma);
  if (recebido == esperado) return "";
  return std::string("digest ") + std::string(NomeNoOpenssl(algoritmo)).substr(1) + " \"" + recebido + "\" where \"" + esperado +
         "\" was computed";
}

std::string ConferirAssinaturaRsaSha1(const std::string& bytes, const std::string& assinatura,
                                      const std::filesystem::path& certificado) {
  TempDir pasta;
  const auto dados = pasta.path() / "dados.bin";
  const auto sig = pasta.path() / "assinatura.bin";
  const auto chave = pasta.path() / "publica.pem";
  WriteFileBytes(dados, bytes);
  WriteFileBytes(sig, assinatura);
  const CommandResult k =
      RunCommand("openssl x509 -pubkey -noout -in " + Aspas(certificado) + " -out " + Aspas(chave), true);
  if (k.status != 0) return "certificate: " + k.output;
  const CommandResult r = RunCommand(
      "openssl dgst -sha1 -verify " + Aspas(chave) + " -signature " + Aspas(sig) + " " + Aspas(dados), true);
  return r.status == 0 ? "" : "RSA-SHA1 signature: " + r.output;
}

// ---- Positional files ------------------------------------------------------------------------------

ArquivoPosicional ConferirArquivoPosicional(const std::string& bytes, const LeiautePosicional& leiaute) {
  ArquivoPosicional a;
  const auto achado = [&](int linha, const std::string& motivo) {
    a.achados.push_back("line " + std::to_string(linha) + ": " + motivo);
  };
  // Lines, each to its CR LF.
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t lf = bytes.find('\n', pos);
    LinhaPosicional l;
    l.numero = static_cast<int>(a.linhas.size()) + 1;
    std::string crua;
    if (lf == std::string::npos) {
      crua = bytes.substr(pos);
      achado(l.numero, "no CR LF at its end");
      pos = bytes.size();
    } else {
      crua = bytes.substr(pos, lf - pos);
      if (!crua.empty() && crua.back() == '\r') crua.pop_back();
      else achado(l.numero, "ends in LF alone");
      pos = lf + 1;
    }
    if (crua.find('\r') != std::string::npos) achado(l.numero, "a CR inside the line");
    l.texto = leiaute.windows1252 ? rtl::Cp1252ToUtf8(crua) : crua;
    l.bytes = crua.size();
    l.caracteres = static_cast<size_t>(rtl::Utf8Length(l.texto));
    a.linhas.push_back(std::move(l));
  }
  // Each line's record, width and slices.
  for (LinhaPosicional& l : a.linhas) {
    const RegistroPosicional* reg = nullptr;
    for (const RegistroPosicional& r : leiaute.registros)
      if (rtl::Utf8Copy(l.texto, r.posicaoTipo, static_cast<int>(rtl::Utf8Length(r.tipo))) == r.tipo) reg = &r;
    if (!reg) {
      achado(l.numero, "no record type of the layout");
      continue;
    }
    l.tipo = reg->tipo;
    const size_t medida = leiaute.medida == MedidaDaLargura::Bytes ? l.bytes : l.caracteres;
    if (medida != static_cast<size_t>(reg->largura))
      achado(l.numero, "record " + reg->tipo + " of " + std::to_string(l.caracteres) + " characters (" +
                           std::to_string(l.bytes) + " bytes) where " + std::to_string(reg->largura) +
                           (leiaute.medida == MedidaDaLargura::Bytes ? " bytes" : " characters") + " are due");
    for (const CampoPosicional& c : reg->campos) l.campos[c.nome] = rtl::Utf8Copy(l.texto, c.posicao, c.largura);
  }
  // The order of the records.
  if (!leiaute.ordem.empty()) {
    size_t i = 0;
    for (const OcorrenciaPosicional& o : leiaute.ordem) {
      int vezes = 0;
      while (i < a.linhas.size() && a.linhas[i].tipo == o.tipo && vezes < o.maximo) ++i, ++vezes;
      if (vezes < o.minimo) {
        achado(i < a.linhas.size() ? a.linhas[i].numero : static_cast<int>(a.linhas.size()) + 1,
               "record " + (i < a.linhas.size() ? a.linhas[i].tipo : std::string("(end of file)")) + " where " +
                   o.tipo + " is due");
        i = a.linhas.size() + 1;
        break;
      }
    }
    if (i < a.linhas.size()) achado(a.linhas[i].numero, "record " + a.linhas[i].tipo + " after the last one due");
  }
  // Trailers: count and totals recomputed.
  for (const RodapePosicional& r : leiaute.rodapes)
    for (const LinhaPosicional& l : a.linhas) {
      if (l.tipo != r.tipo) continue;
      const auto contado = [&](const LinhaPosicional& x) {
        if (r.contados.empty()) return true;
        for (const std::string& t : r.contados)
          if (x.tipo == t) return true;
        return false;
      };
      long long quantidade = 0;
      for (const LinhaPosicional& x : a.linhas) quantidade += contado(x) ? 1 : 0;
      if (!r.campoQuantidade.empty()) {
        long long dito = 0;
        const std::string texto = l.campos.count(r.campoQuantidade) ? l.campos.at(r.campoQuantidade) : "";
        if (!Numero(texto, dito) || dito != quantidade)
          achado(l.numero, r.campoQuantidade + " \"" + texto + "\" where " + std::to_string(quantidade) +
                               " records were counted");
      }
      for (const auto& [campo, origem] : r.totais) {
        long long soma = 0;
        for (const LinhaPosicional& x : a.linhas) {
          if (x.tipo != origem.first) continue;
          long long v = 0;
          const std::string texto = x.campos.count(origem.second) ? x.campos.at(origem.second) : "";
          if (!Numero(texto, v)) achado(x.numero, origem.second + " \"" + texto + "\" is no number");
          soma += v;
        }
        long long dito = 0;
        const std::string texto = l.campos.count(campo) ? l.campos.at(campo) : "";
        if (!Numero(texto, dito) || dito != soma)
          achado(l.numero, campo + " \"" + texto + "\" where the records add up to " + std::to_string(soma));
      }
    }
  return a;
}

}  // namespace orvo::testing
