// cte/ini/cte_ini_formulario.cpp — names of the numbered sections and the value forms of the
// CT-e INI text form.
#include "cte/ini/cte_ini_formulario.h"

#include <charconv>

#include "dfe/valores_do_ini.h"
#include "foundation/util_filesio.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

int MaximoDoContador(int largura) {
  int maximo = 1;
  for (int i = 0; i < largura; ++i) maximo *= 10;
  return maximo - 1;
}

std::string NumeroDaSecao(int numero, int largura) {
  // Thousands of names per form: the digits are written without the formatting routine.
  char digitos[16];
  const char* fim = std::to_chars(digitos, digitos + sizeof digitos, numero < 0 ? 0 : numero).ptr;
  const auto quantos = static_cast<size_t>(fim - digitos);
  const auto minimo = static_cast<size_t>(largura > 0 ? largura : 0);
  std::string texto;
  texto.reserve(minimo > quantos ? minimo : quantos);
  if (minimo > quantos) texto.append(minimo - quantos, '0');
  texto.append(digitos, quantos);
  return texto;
}

std::string NumeroDaSecaoInfNFe(int numero) {
  return NumeroDaSecao(numero, numero > MaximoDoContador(kContadorTresDigitos) ? 4 : kContadorTresDigitos);
}

std::string NomeDaSecao(std::string_view prefixo, int numero, int largura) {
  return NomeDaSecao(prefixo, {}, numero, largura);
}

std::string NomeDaSecao(std::string_view prefixo, std::string_view numerosDosPais, int numero, int largura) {
  std::string nome;
  nome.reserve(prefixo.size() + numerosDosPais.size() + 4);
  nome.append(prefixo).append(numerosDosPais).append(NumeroDaSecao(numero, largura));
  return nome;
}

std::string TextoDoInteiro(int valor) { return std::to_string(valor); }

std::string TextoDoMontante(rtl::Currency valor) { return TextoDoReal(valor.ToDouble()); }

std::string TextoDoReal(double valor) { return rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()); }

std::string TextoDoRealComoMontante(double valor) { return TextoDoMontante(rtl::Currency(valor)); }

std::string TextoDaData(rtl::TDateTime valor) { return rtl::DateToStr(valor, rtl::BrazilianFormatSettings()); }

std::string TextoDaDataHora(rtl::TDateTime valor) {
  return rtl::DateTimeToStr(valor, rtl::BrazilianFormatSettings());
}

std::string TextoDaHora(rtl::TDateTime valor) { return rtl::TimeToStr(valor, rtl::BrazilianFormatSettings()); }

const std::string* TFormularioCTeIni::Valor(std::string_view secao, Nomes chaves) const {
  if (!FTemSecao || FSecao != secao) {
    FChaves = FIni.FindSectionKeys(secao);
    FSecao.assign(secao);
    FTemSecao = true;
  }
  for (const std::string_view& chave : chaves)
    if (const std::string* valor = FChaves.FindValue(chave)) return valor;
  return nullptr;
}

std::string TFormularioCTeIni::Texto(std::string_view secao, Nomes chaves, std::string_view padrao) const {
  const std::string* valor = Valor(secao, chaves);
  return valor != nullptr ? *valor : std::string(padrao);
}

std::string_view TFormularioCTeIni::ChaveDada(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  for (const std::string_view& nome : chaves)
    if (valor != nullptr && FChaves.FindValue(nome) == valor) return nome;
  return *chaves.begin();
}

// A value that does not read is refused naming its key: a 0 in its place would issue another
// document (another municipality, series, number or amount).
int TFormularioCTeIni::Inteiro(std::string_view secao, Nomes chaves, int padrao) const {
  const std::string* valor = Valor(secao, chaves);
  if (valor == nullptr || rtl::Trim(*valor).empty()) return padrao;
  int32_t lido = 0;
  if (rtl::TryStrToIntDecimal(*valor, lido)) return lido;
  foundation::ErroInteiroDoIni(secao, ChaveDada(secao, chaves), *valor);
}

int TFormularioCTeIni::InteiroEstrito(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  int32_t lido = 0;
  if (valor == nullptr || !rtl::TryStrToIntDecimal(*valor, lido))
    foundation::ErroInteiroDoIni(secao, ChaveDada(secao, chaves), valor != nullptr ? *valor : std::string());
  return lido;
}

rtl::Currency TFormularioCTeIni::Montante(std::string_view secao, Nomes chaves) const {
  return rtl::Currency(Real(secao, chaves));
}

double TFormularioCTeIni::Real(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  if (valor == nullptr) return 0;
  return foundation::DecimalDoTextoDoIni(secao, ChaveDada(secao, chaves), *valor, 0);
}

rtl::TDateTime TFormularioCTeIni::Data(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  if (valor == nullptr) return 0;
  return dfe::DataHoraDoTextoIni(secao, ChaveDada(secao, chaves), *valor);
}

rtl::TDateTime TFormularioCTeIni::Hora(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  if (valor == nullptr || valor->empty()) return 0;  // absent or empty: midnight, as "0"
  rtl::TDateTime hora = 0;
  if (!rtl::TryStrToTime(*valor, hora)) foundation::ErroDataDoIni(secao, ChaveDada(secao, chaves), *valor);
  return hora;
}

// A text that does not read as it stands is read as the form's other dates are ("08-02-2021"),
// never as no date.
rtl::TDateTime TFormularioCTeIni::DataHoraSemAjuste(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  if (valor == nullptr || dfe::ValorEmBranco(*valor)) return 0;
  rtl::TDateTime lido = 0;
  if (rtl::TryStrToDateTime(*valor, lido)) return lido;
  return dfe::DataHoraDoTextoIni(secao, ChaveDada(secao, chaves), *valor);
}

bool TFormularioCTeIni::FimDaLista(std::string_view secao, Nomes chaves) const {
  const std::string* valor = Valor(secao, chaves);
  return valor == nullptr || *valor == kFimDaLista || valor->find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace orvo::cte
