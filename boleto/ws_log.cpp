// boleto/ws_log.cpp — the bank web services' log lines and the masking of their secrets.
#include "boleto/ws_log.h"

#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "foundation/chaves_secretas.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr std::string_view kMascara = "***";

bool MesmoTextoSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Header lines whose value is a credential (the banks' API keys, transaction tokens and request
// signatures among them; "acess-token" is spelled as the bank spells it).
constexpr std::array<std::string_view, 9> kCabecalhosSecretos = {
    "Authorization", "Proxy-Authorization", "KeyUser",      "X-Application-Key", "x-api-key",
    "token",         "acess-token",         "access_token", "X-Brad-Signature"};
// Parameter and member names whose value is a credential (Banco do Brasil's developer application
// key travels in the query as gw-dev-app-key; a "username" of the password grant is the
// beneficiary's KeyUser, a secret as well; the client id is the credential itself where a bank
// takes it as its token or bearer).
constexpr std::array<std::string_view, 10> kParametrosSecretos = {
    "client_secret", "password",       "assertion", "client_assertion", "access_token",
    "refresh_token", "token",          "gw-dev-app-key", "username",   "client_id"};
// XML elements whose content is a credential.
constexpr std::array<std::string_view, 2> kElementosSecretos = {"token", "senha"};

bool CaractereDeNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// Masks the value of every secret header, up to the end of its line. A header name counts where
// a line starts or after a colon or a blank ("Header Envio:Authorization: Basic ...").
std::string MascararCabecalhos(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    bool inicioDeNome = i == 0 || texto[i - 1] == '\n' || texto[i - 1] == '\r' || texto[i - 1] == ':' ||
                        texto[i - 1] == ' ' || texto[i - 1] == '\t';
    bool achou = false;
    if (inicioDeNome) {
      for (std::string_view nome : kCabecalhosSecretos) {
        if (i + nome.size() >= texto.size() || texto[i + nome.size()] != ':' ||
            !MesmoTextoSemCaixa(texto.substr(i, nome.size()), nome))
          continue;
        size_t fim = texto.find_first_of("\r\n", i);
        if (fim == std::string_view::npos) fim = texto.size();
        saida.append(texto.substr(i, nome.size() + 1)).append(" ").append(kMascara);
        i = fim;
        achou = true;
        break;
      }
    }
    if (!achou) saida.push_back(texto[i++]);
  }
  return saida;
}

// Masks name=value (form, query) and "name": "value" (JSON) of the secret parameters.
std::string MascararParametros(const std::string& texto) {
  std::string saida;
  saida.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    bool achou = false;
    if (i == 0 || !CaractereDeNome(texto[i - 1])) {
      for (std::string_view nome : kParametrosSecretos) {
        bool aspas = texto[i] == '"';
        size_t inicioNome = aspas ? i + 1 : i;
        if (texto.compare(inicioNome, nome.size(), nome) != 0) continue;
        size_t p = inicioNome + nome.size();
        if (aspas) {
          if (p >= texto.size() || texto[p] != '"') continue;
          ++p;
          while (p < texto.size() && (texto[p] == ' ' || texto[p] == '\t')) ++p;
          if (p >= texto.size() || texto[p] != ':') continue;
          ++p;
          while (p < texto.size() && (texto[p] == ' ' || texto[p] == '\t')) ++p;
          saida.append(texto, i, p - i);
          if (p < texto.size() && texto[p] == '"') {
            size_t q = p + 1;
            while (q < texto.size() && texto[q] != '"') q += texto[q] == '\\' ? 2 : 1;
            saida.append("\"").append(kMascara).append("\"");
            i = std::min(q + 1, texto.size());
          } else {
            size_t q = p;
            while (q < texto.size() && texto[q] != ',' && texto[q] != '}' && texto[q] != '\n') ++q;
            saida.append(kMascara);
            i = q;
          }
        } else {
          if (p >= texto.size() || texto[p] != '=') continue;
          size_t q = p + 1;
          while (q < texto.size() && texto[q] != '&' && texto[q] != ' ' && texto[q] != '\r' && texto[q] != '\n' &&
                 texto[q] != '"')
            ++q;
          saida.append(texto, i, p + 1 - i).append(kMascara);
          i = q;
        }
        achou = true;
        break;
      }
    }
    if (!achou) saida.push_back(texto[i++]);
  }
  return saida;
}

// Masks the content of the secret XML elements (any namespace prefix).
std::string MascararElementos(const std::string& texto) {
  std::string saida = texto;
  for (std::string_view nome : kElementosSecretos) {
    size_t pos = 0;
    while ((pos = saida.find('<', pos)) != std::string::npos) {
      size_t fimTag = saida.find('>', pos);
      if (fimTag == std::string::npos) break;
      std::string_view tag(saida.data() + pos + 1, fimTag - pos - 1);
      if (tag.empty() || tag.front() == '/' || tag.back() == '/') {
        pos = fimTag;
        continue;
      }
      size_t fimNome = 0;
      while (fimNome < tag.size() && tag[fimNome] != ' ' && tag[fimNome] != '\t') ++fimNome;
      std::string_view nomeTag = tag.substr(0, fimNome);
      size_t doisPontos = nomeTag.find(':');
      std::string_view local = doisPontos == std::string_view::npos ? nomeTag : nomeTag.substr(doisPontos + 1);
      if (!MesmoTextoSemCaixa(local, nome)) {
        pos = fimTag;
        continue;
      }
      std::string fecha = "</" + std::string(nomeTag) + ">";
      size_t fim = saida.find(fecha, fimTag);
      if (fim == std::string::npos) {
        pos = fimTag;
        continue;
      }
      saida.replace(fimTag + 1, fim - fimTag - 1, kMascara);
      pos = fimTag + 1 + kMascara.size() + fecha.size();
    }
  }
  return saida;
}

std::string DoisDigitos(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string MascararSegredosWS(std::string_view texto) {
  return MascararElementos(MascararParametros(MascararCabecalhos(texto)));
}

std::string LinhaDeLogWS(rtl::TDateTime agora, int deslocamentoMinutos, std::string_view texto) {
  uint16_t a, m, d, h, n, s, z;
  rtl::DecodeDate(agora, a, m, d);
  rtl::DecodeTime(agora, h, n, s, z);
  std::string ms = std::to_string(z);
  while (ms.size() < 3) ms.insert(ms.begin(), '0');
  int absoluto = deslocamentoMinutos < 0 ? -deslocamentoMinutos : deslocamentoMinutos;
  std::string linha = DoisDigitos(d) + "/" + DoisDigitos(m) + "/" + DoisDigitos(a % 100) + " " + DoisDigitos(h) + ":" +
                      DoisDigitos(n) + ":" + DoisDigitos(s) + ":" + ms + " " + (deslocamentoMinutos < 0 ? "-" : "+") +
                      DoisDigitos(absoluto / 60) + ":" + DoisDigitos(absoluto % 60) + " - ";
  linha.append(texto);
  return linha;
}

int DeslocamentoLocalMinutos(rtl::TDateTime agora) {
  uint16_t a, m, d, h, n, s, z;
  rtl::DecodeDate(agora, a, m, d);
  rtl::DecodeTime(agora, h, n, s, z);
  std::tm tm{};
  tm.tm_year = a - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = n;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string ArquivoDeLogWS(TOrvoArquivos& arquivos) {
  if (arquivos.NomeArquivoLog.empty()) arquivos.NomeArquivoLog = "ArqBoletoWS.log";
  std::error_code ec;
  if (!arquivos.PathGravarRegistro.empty() && std::filesystem::is_directory(arquivos.PathGravarRegistro, ec))
    return (std::filesystem::path(arquivos.PathGravarRegistro) /
            std::filesystem::path(arquivos.NomeArquivoLog).filename())
        .string();
  return arquivos.NomeArquivoLog;
}

void TDestinoLogWS::Registrar(const std::string& texto, TNivelLog nivel) const {
  if (nivel == logNenhum || Arquivos == nullptr) return;
  std::string linha = MascararSegredosWS(texto);
  if (Credenciais)
    linha = foundation::MascararValoresSecretos(
        linha, std::array<std::string, 3>{Credenciais->ClientID, Credenciais->ClientSecret, Credenciais->KeyUser});
  linha = foundation::FiltrarPelaPaginaAnsi(linha);
  bool tratado = false;
  if (Arquivos->OnGravarLog) Arquivos->OnGravarLog(linha, tratado);
  if (!(tratado || Arquivos->LogNivel >= nivel) || ArqLOG.empty()) return;
  rtl::TDateTime agora = Agora ? Agora() : rtl::Now();
  int deslocamento = Deslocamento ? Deslocamento(agora) : DeslocamentoLocalMinutos(agora);
  std::ofstream arq(ArqLOG, std::ios::binary | std::ios::app);
  if (arq) arq << LinhaDeLogWS(agora, deslocamento, linha) << "\r\n";
}

}  // namespace orvo::boleto
