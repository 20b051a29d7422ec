// ecf/ecf_utils.cpp — helpers shared by the fiscal printer component and its drivers.
#include "ecf/ecf_utils.h"

#include "devices/device.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "ecf/ecf_erros.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

void RespostaIlegivel(std::string_view Campo, std::string_view Texto) {
  throw EOrvoECFRespostaIlegivel("Resposta da impressora ilegível: " +
                     (Campo.empty() ? std::string("conteúdo inválido")
                                    : "Campo " + std::string(Campo) + " com conteúdo inválido") +
                     ": \"" + std::string(Texto) + "\"");
}

int64_t InteiroDaResposta(std::string_view Texto, std::string_view Campo, std::optional<int64_t> Padrao) {
  const std::string t = rtl::Trim(Texto);
  if (t.empty() && Padrao) return *Padrao;
  const size_t inicio = !t.empty() && t[0] == '+' ? 1 : 0;
  int64_t v = 0;
  const char* fim = t.data() + t.size();
  const auto [ate, erro] = std::from_chars(t.data() + inicio, fim, v);
  if (t.empty() || erro != std::errc() || ate != fim || (inicio && t[1] == '-')) RespostaIlegivel(Campo, t);
  return v;
}

bool SimNaoDaResposta(std::string_view Texto, std::string_view Sim, std::string_view Nao, std::string_view Campo) {
  const std::string t = rtl::Trim(Texto);
  if (t != Sim && t != Nao) RespostaIlegivel(Campo, t);
  return t == Sim;
}

int64_t DigitosDaResposta(std::string_view Texto, std::string_view Campo) {
  if (Texto.empty() || Texto.find_first_not_of("0123456789") != std::string_view::npos) RespostaIlegivel(Campo, Texto);
  return InteiroDaResposta(Texto, Campo);
}

double DataDaResposta(int64_t Ano, int64_t Mes, int64_t Dia, std::string_view Campo, std::string_view Texto) {
  rtl::TDateTime data = 0;
  if (Ano < 1 || Ano > 9999 || Mes < 1 || Mes > 12 || Dia < 1 || Dia > 31 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(Ano), static_cast<uint16_t>(Mes), static_cast<uint16_t>(Dia), data))
    RespostaIlegivel(Campo, Texto);
  return data;
}

double DataCurtaDaResposta(int64_t Ano, int64_t Mes, int64_t Dia, std::string_view Campo, std::string_view Texto) {
  rtl::TFormatSettings formato = rtl::FormatSettings();
  formato.ShortDateFormat = "dd/mm/yy";
  formato.DateSeparator = '/';
  rtl::TDateTime data = 0;
  if (Ano < 0 || Ano > 99 || Mes < 0 || Dia < 0 ||
      !rtl::TryStrToDate(std::to_string(Dia) + "/" + std::to_string(Mes) + "/" + std::to_string(Ano), data, formato))
    RespostaIlegivel(Campo, Texto);
  return data;
}

double HoraDaResposta(int64_t Hora, int64_t Minuto, int64_t Segundo, std::string_view Campo, std::string_view Texto) {
  rtl::TDateTime hora = 0;
  if (Hora < 0 || Hora > 23 || Minuto < 0 || Minuto > 59 || Segundo < 0 || Segundo > 59 ||
      !rtl::TryEncodeTime(static_cast<uint16_t>(Hora), static_cast<uint16_t>(Minuto), static_cast<uint16_t>(Segundo), 0, hora))
    RespostaIlegivel(Campo, Texto);
  return hora;
}

int64_t HexaDaResposta(std::string_view Texto, std::string_view Campo) {
  const std::string t = rtl::Trim(Texto);
  if (t.empty()) return 0;
  int64_t v = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
  if (erro != std::errc() || fim != t.data() + t.size() || t[0] == '-') RespostaIlegivel(Campo, t);
  return v;
}

double NumeroDaResposta(std::string_view Texto, std::string_view Campo) {
  const std::string t = rtl::Trim(Texto);
  if (t.empty()) return 0;
  // Read as the lenient conversion reads it, so every number that read before reads the same.
  const double v = foundation::TextoParaFloatOuPadrao(t, std::nan(""));
  if (!std::isfinite(v)) RespostaIlegivel(Campo, t);
  return v;
}
namespace {

// The text cut into its characters (a lone byte that starts no valid sequence is one character).
std::vector<std::string> Caracteres(const std::string& texto) {
  std::vector<std::string> r;
  for (size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > texto.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(texto[i + k]) & 0xC0) != 0x80) n = 1;
    r.push_back(texto.substr(i, n));
    i += n;
  }
  return r;
}

}  // namespace

std::string PreencheCampoDaMascara(const std::string& Linha, const std::string& Mascara, char Letra,
                                   const std::string& Valor, bool AlinharADireita) {
  const std::vector<std::string> mascara = Caracteres(Mascara), linha = Caracteres(Linha), valor = Caracteres(Valor);
  const std::string letra(1, Letra);
  std::vector<std::string> r(mascara.size());
  std::vector<size_t> posicoes;
  for (size_t i = 0; i < mascara.size(); ++i) {
    if (mascara[i] == letra)
      posicoes.push_back(i);
    else
      r[i] = i < linha.size() ? linha[i] : " ";
  }
  for (size_t k = 0; k < posicoes.size(); ++k) {
    if (AlinharADireita) {
      const size_t pos = posicoes[posicoes.size() - 1 - k];
      r[pos] = k < valor.size() ? valor[valor.size() - 1 - k] : " ";
    } else {
      r[posicoes[k]] = k < valor.size() ? valor[k] : " ";
    }
  }
  std::string texto;
  for (const std::string& c : r) texto += c;
  return texto;
}

std::string CopiaCampo(const std::string& Texto, int Inicio, int Tamanho) {
  const std::vector<std::string> caracteres = Caracteres(Texto);
  if (Inicio < 1 || Tamanho < 1 || static_cast<size_t>(Inicio) > caracteres.size()) return "";
  std::string r;
  for (size_t i = static_cast<size_t>(Inicio) - 1; i < caracteres.size() && i < static_cast<size_t>(Inicio - 1 + Tamanho);
       ++i)
    r += caracteres[i];
  return r;
}

std::string NumeroFixo(double Valor, int Largura, int Decimais) {
  const double escalado = std::round(Valor * std::pow(10.0, Decimais));
  if (!std::isfinite(escalado) || escalado < 0 || escalado >= std::pow(10.0, Largura))
    throw EOrvoECFCMDInvalido("Valor " + std::to_string(Valor) + " não cabe em " + std::to_string(Largura) + " dígitos");
  std::string digitos = std::to_string(static_cast<long long>(escalado));
  return std::string(static_cast<size_t>(Largura) - digitos.size(), '0') + digitos;
}

void DescartarBuffers(devices::TOrvoDevice* Device) {
  if (!Device) return;
  try {
    Device->Limpar();
  } catch (const std::exception&) {
    // Nothing waiting to be discarded.
  }
}

std::string MensagemRetentarAck(const std::string& Erro) {
  return Erro +
         "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\n"
         "experimente desligar a impressora durante 5 seg,\r\n"
         "liga-la novamente, e repetir a operação...";
}

void VerificarItemSemAcrescimo(double Qtd, int Limite, double ValorDescontoAcrescimo,
                               const std::string& DescontoAcrescimo, const std::string& Modelo) {
  if (Qtd > Limite) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a " + std::to_string(Limite) + ".");
  if (ValorDescontoAcrescimo > 0 && DescontoAcrescimo == "A")
    throw EOrvoECFCMDInvalido("ECF " + Modelo + " não permite Acréscimo por Item");
}

}  // namespace orvo::ecf
