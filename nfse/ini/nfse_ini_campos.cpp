// nfse/ini/nfse_ini_campos.cpp — the rows of the NFS-e INI form and their value forms.
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::ini {

std::string TextoInteiro(int valor) { return std::to_string(valor); }

std::string TextoNumero(double valor) { return rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()); }

std::string TextoData(rtl::TDateTime valor) { return rtl::DateToStr(valor, rtl::BrazilianFormatSettings()); }

std::string TextoDataHora(rtl::TDateTime valor) {
  return rtl::DateTimeToStr(valor, rtl::BrazilianFormatSettings());
}

int LerInteiro(const std::string* valor, int padrao) {
  if (valor == nullptr || EmBranco(*valor)) return padrao;
  int32_t numero = 0;
  if (!rtl::TryStrToInt(*valor, numero)) throw ValorIlegivel("não é um número inteiro");
  return numero;
}

double LerNumero(const std::string* valor) {
  if (valor == nullptr || EmBranco(*valor)) return 0;
  const double numero = foundation::TextoParaFloatOuPadrao(*valor, std::numeric_limits<double>::quiet_NaN());
  if (!std::isfinite(numero)) throw ValorIlegivel("não é um número");
  return numero;
}

double LerNumeroRegional(const std::string* valor) {
  if (valor == nullptr) return 0;
  std::string_view texto = *valor;
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  if (texto.empty()) return 0;
  std::string numero;
  numero.reserve(texto.size());
  bool decimal = false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == ',' && !decimal) {
      decimal = true;
      numero.push_back('.');
    } else if ((c >= '0' && c <= '9') || ((c == '-' || c == '+') && i == 0)) {
      if (c != '+') numero.push_back(c);
    } else {
      // A point, a second comma or any other character: not a regional number.
      throw ValorIlegivel("não é um número (vírgula decimal)");
    }
  }
  double resultado = 0;
  const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), resultado);
  if (erro != std::errc() || fim != numero.data() + numero.size()) throw ValorIlegivel("não é um número (vírgula decimal)");
  return resultado;
}

rtl::TDateTime LerDataFlexivel(const std::string* valor) {
  if (valor == nullptr || EmBranco(*valor)) return 0;
  const rtl::TDateTime data =
      foundation::TextoParaDataHoraOuPadrao(*valor, "DD/MM/YYYY", std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(data)) {
    // "0" is the form's own writing of no date.
    if (rtl::Trim(*valor) == "0") return 0;
    throw ValorIlegivel("não é uma data válida");
  }
  return data;
}

rtl::TDateTime LerDataRegional(const std::string* valor, rtl::TDateTime padrao, bool comHora) {
  if (valor == nullptr || EmBranco(*valor)) return padrao;
  rtl::TDateTime data = 0;
  const bool lida = comHora ? rtl::TryStrToDateTime(*valor, data, rtl::BrazilianFormatSettings())
                            : rtl::TryStrToDate(*valor, data, rtl::BrazilianFormatSettings());
  if (!lida) throw ValorIlegivel("não é uma data válida");
  return data;
}

rtl::TDateTime DataDoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  const std::string valor = ini.ReadString(secao, chave, "");
  if (EmBranco(valor) || rtl::Trim(valor) == "0") return 0;
  const rtl::TDateTime data =
      foundation::TextoParaDataHoraOuPadrao(rtl::Trim(valor), "", std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(data)) foundation::ErroDataDoIni(secao, chave, rtl::Trim(valor));
  return data;
}

std::optional<std::string> ValorPreenchidoDoIni(const rtl::TMemIniFile& ini, std::string_view secao,
                                                std::string_view chave) {
  const std::string valor = rtl::Trim(ini.ReadString(secao, chave, ""));
  if (EmBranco(valor)) return std::nullopt;
  return valor;
}

bool EmBranco(std::string_view texto) { return texto.find_first_not_of(" \t\r\n") == std::string_view::npos; }

namespace {

Campo Linha(std::string_view chave, Lado lado) {
  Campo c;
  c.chaves = {chave};
  c.lado = lado;
  return c;
}

}  // namespace

Campo Texto(std::string_view chave, std::string& p, Lado lado, std::string_view padrao, Leitura quando) {
  Campo c = Linha(chave, lado);
  c.escrever = [&p] { return std::optional<std::string>(p); };
  c.ler = [&p, padrao, quando](const std::string* v) {
    if (v != nullptr) p = *v;
    else if (quando == Leitura::Sempre) p = padrao;
  };
  return c;
}

Campo TextoSeHouver(std::string_view chave, std::string& p) {
  Campo c = Texto(chave, p);
  c.escrever = [&p] { return p.empty() ? std::nullopt : std::optional<std::string>(p); };
  return c;
}

Campo Inteiro(std::string_view chave, int32_t& p, Lado lado) {
  Campo c = Linha(chave, lado);
  c.escrever = [&p] { return std::optional<std::string>(TextoInteiro(p)); };
  c.ler = [&p](const std::string* v) { p = LerInteiro(v); };
  return c;
}

Campo Numero(std::string_view chave, double& p, Lado lado) {
  Campo c = Linha(chave, lado);
  c.escrever = [&p] { return std::optional<std::string>(TextoNumero(p)); };
  c.ler = [&p](const std::string* v) { p = LerNumero(v); };
  return c;
}

Campo NumeroRegional(std::string_view chave, double& p) {
  Campo c = Numero(chave, p);
  c.ler = [&p](const std::string* v) { p = LerNumeroRegional(v); };
  return c;
}

Campo Flag(std::string_view chave, bool& p, bool padrao, Lado lado) {
  Campo c = Linha(chave, lado);
  c.escrever = [&p] { return std::optional<std::string>(p ? "1" : "0"); };
  c.ler = [&p, padrao](const std::string* v) {
    if (v == nullptr || EmBranco(*v)) {
      p = padrao;
      return;
    }
    int32_t numero = 0;
    if (!rtl::TryStrToInt(*v, numero)) throw ValorIlegivel("não é 0 nem 1");
    p = numero != 0;
  };
  return c;
}

namespace {

Campo CampoData(std::string_view chave, rtl::TDateTime& p, FormaData forma, Leitura quando, Lado lado,
                bool comHora) {
  Campo c = Linha(chave, lado);
  c.escrever = [&p, comHora] { return std::optional<std::string>(comHora ? TextoDataHora(p) : TextoData(p)); };
  c.ler = [&p, forma, quando, comHora](const std::string* v) {
    if (v == nullptr && quando == Leitura::SoPresente) return;
    p = forma == FormaData::Flexivel ? LerDataFlexivel(v) : LerDataRegional(v, 0, comHora);
  };
  return c;
}

}  // namespace

Campo Data(std::string_view chave, rtl::TDateTime& p, FormaData forma, Leitura quando, Lado lado) {
  return CampoData(chave, p, forma, quando, lado, false);
}

Campo DataHora(std::string_view chave, rtl::TDateTime& p, FormaData forma, Leitura quando, Lado lado) {
  return CampoData(chave, p, forma, quando, lado, true);
}

Campo Fixo(std::string_view chave, std::string valor) {
  Campo c = Linha(chave, Lado::Escrita);
  c.escrever = [valor = std::move(valor)] { return std::optional<std::string>(valor); };
  return c;
}

Campo Comentario(int numero, std::string_view texto) {
  // The rows keep their key names as views: the names are held here for the program's life.
  static constexpr std::string_view kChaves[] = {"OrvoDocF1", "OrvoDocF2", "OrvoDocF3", "OrvoDocF4",
                                                 "OrvoDocF5", "OrvoDocF6", "OrvoDocF7", "OrvoDocF8",
                                                 "OrvoDocF9", "OrvoDocF10"};
  Campo c = Fixo(kChaves[numero - 1], std::string(texto));
  c.comentario = true;
  return c;
}

Campo ComAlternativas(Campo c, std::initializer_list<std::string_view> alternativas) {
  c.chaves.insert(c.chaves.end(), alternativas.begin(), alternativas.end());
  return c;
}

Campo EscritoSe(Campo c, std::function<bool()> condicao) {
  auto escrever = std::move(c.escrever);
  c.escrever = [escrever = std::move(escrever), condicao = std::move(condicao)]() -> std::optional<std::string> {
    if (!condicao()) return std::nullopt;
    return escrever();
  };
  return c;
}

int MaximoDaLista(const Lista& lista) { return lista.maximo > 0 ? lista.maximo : MaximoDoIndice(lista.largura); }

int MaximoDoIndice(int largura) {
  int maximo = 1;
  for (int i = 0; i < largura; ++i) maximo *= 10;
  return maximo - 1;
}

std::string NomeSecao(std::string_view nome, int numero, int largura) {
  std::string digitos = std::to_string(numero);
  std::string secao(nome);
  if (static_cast<int>(digitos.size()) < largura) secao.append(largura - digitos.size(), '0');
  return secao + digitos;
}

void GravarCampos(rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos, bool documentar) {
  for (const Campo& campo : campos) {
    if (campo.lado == Lado::Leitura || !campo.escrever) continue;
    if (campo.comentario && !documentar) continue;
    if (std::optional<std::string> valor = campo.escrever()) ini.WriteString(secao, campo.chaves.front(), *valor);
  }
}

void LerCampos(const rtl::IniFormLookup::SectionKeys& chaves, const Campos& campos) {
  for (const Campo& campo : campos) {
    if (campo.lado == Lado::Escrita || !campo.ler) continue;
    const std::string* valor = nullptr;
    std::string_view achada;
    for (std::string_view chave : campo.chaves)
      if ((valor = chaves.Find({chave})) != nullptr) {
        achada = chave;
        break;
      }
    try {
      campo.ler(valor);
    } catch (const ValorIlegivel& e) {
      throw foundation::EOrvoException("[" + chaves.Section() + "] " + std::string(achada) + "=\"" +
                                       (valor != nullptr ? rtl::Trim(*valor) : std::string()) + "\": " + e.what());
    }
  }
}

Campo LidoPor(std::string_view chave, std::function<void(const std::string*)> ler) {
  Campo c;
  c.chaves = {chave};
  c.lado = Lado::Leitura;
  c.ler = std::move(ler);
  return c;
}

void LerSecaoDoIni(const rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos) {
  const rtl::IniFormLookup form(ini);
  LerCampos(form.Keys(secao), campos);
}

void LerSecaoDoIniSeHouver(const rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos) {
  if (ini.SectionExists(secao)) LerSecaoDoIni(ini, secao, campos);
}

}  // namespace orvo::nfse::ini
