// foundation/documents/mascaras.cpp — display masks of document numbers and phones.
#include "foundation/documents/mascaras.h"

#include <vector>

#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

namespace {

// The characters of the text as slices of its bytes.
std::vector<std::string_view> caracteres(std::string_view texto) {
  std::vector<std::string_view> lista;
  lista.reserve(texto.size());
  size_t pos = 0;
  while (pos < texto.size()) {
    const size_t inicio = pos;
    rtl::NextCodePoint(texto, pos);
    lista.push_back(texto.substr(inicio, pos - inicio));
  }
  return lista;
}

}  // namespace

std::string AplicarMascara(std::string_view texto, std::string_view mascara) {
  const std::string aparado = rtl::Trim(texto);
  const std::vector<std::string_view> letras = caracteres(aparado);
  const std::vector<std::string_view> posicoes = caracteres(mascara);
  std::vector<std::string_view> saida(posicoes.size());
  size_t restantes = letras.size();
  for (size_t i = posicoes.size(); i-- > 0;) {
    if (posicoes[i] == "*")
      saida[i] = restantes > 0 ? letras[--restantes] : std::string_view("0");
    else
      saida[i] = posicoes[i];
  }
  std::string resultado;
  resultado.reserve(mascara.size() + aparado.size());
  for (auto parte : saida) resultado += parte;
  return resultado;
}

std::string MascararCPF(std::string_view documento) {
  return AplicarMascara(CompletarAEsquerda(FiltrarDigitos(documento), 11, U'0'), "***.***.***-**");
}

std::string MascararCNPJ(std::string_view documento) {
  return AplicarMascara(CompletarAEsquerda(FiltrarLetrasEDigitos(documento), 14, U'0'), "**.***.***/****-**");
}

std::string MascararCAEPF(std::string_view documento) {
  return AplicarMascara(CompletarAEsquerda(FiltrarDigitos(documento), 14, U'0'), "***.***.***/***-**");
}

std::string MascararCNPJouCPF(std::string_view documento) {
  const std::string letras_e_digitos = FiltrarLetrasEDigitos(documento);
  switch (letras_e_digitos.size()) {
    case 11:
      return MascararCPF(letras_e_digitos);
    case 14:
      return MascararCNPJ(letras_e_digitos);
    default:
      return std::string(documento);
  }
}

std::string MascararPlaca(std::string_view placa) {
  const std::string texto = rtl::Utf8UpperCase(rtl::Trim(placa));
  return rtl::Utf8Copy(texto, 1, 3) + "-" + rtl::Utf8Copy(texto, 4, 4);
}

std::string MascararNumeroCheque(std::string_view numero) {
  return AplicarMascara(PreencherComZeros(numero, 7), "******-*");
}

std::string MascararPIS(std::string_view numero) {
  return AplicarMascara(PreencherComZeros(numero, 11), "**.*****.***.*");
}

std::string MascararCEP(std::string_view cep) {
  std::string digitos = FiltrarDigitos(cep);
  if (digitos.size() < 5) digitos = CompletarAEsquerda(digitos, 5, U'0');
  if (digitos.size() == 5)
    digitos += "000";
  else
    digitos = CompletarAEsquerda(digitos, 8, U'0');
  return digitos.substr(0, 5) + "-" + digitos.substr(5, 3);
}

std::string MascararCEPNumerico(int cep) { return MascararCEP(std::to_string(cep)); }

std::string MascararCEPSeHouver(int cep) { return cep > 0 ? MascararCEPNumerico(cep) : std::string(); }

std::string MascararSuframa(std::string_view inscricao) { return std::string(inscricao); }

std::string MascaraDaInscricaoEstadual(std::string_view inscricao, std::string_view uf) {
  const std::string estado = rtl::Utf8UpperCase(uf);
  const int n = rtl::Utf8Length(inscricao);
  const auto e = [&estado](std::initializer_list<std::string_view> siglas) {
    for (auto s : siglas)
      if (estado == s) return true;
    return false;
  };
  if (e({"AC"})) return "**.***.***/***-**";
  if (e({"AL", "AP", "ES", "MA", "PI"})) return "*********";
  if (e({"AM", "GO", "MS", "SE"})) return "**.***.***-*";
  if (e({"BA"})) return "*******-**";
  if (e({"CE", "PB", "RR"})) return "********-*";
  if (e({"DF"})) return "***********-**";
  if (e({"MT"})) return "**********-*";
  if (e({"MG"})) return "***.***.***/****";
  if (e({"PA"})) return "**-******-*";
  if (e({"PR"})) return "***.*****-**";
  if (e({"PE"})) return n < 10 ? "*******-**" : "**.*.***.*******-*";
  if (e({"RJ"})) return "**.***.**-*";
  if (e({"RN"})) return n < 10 ? "**.***.***-*" : "**.*.***.***-*";
  if (e({"RS"})) return "***/*******";
  if (e({"RO"})) return "*************-*";
  if (e({"SC"})) return "***.***.***";
  if (e({"SP"})) return (n >= 2 && inscricao[0] == 'P') ? "*-********.*/***" : "***.***.***.***";
  if (e({"TO"})) return n == 11 ? "**.**.******-*" : "**.***.***-*";
  return std::string(n > 0 ? n : 0, '*');
}

std::string MascararInscricaoEstadual(std::string_view inscricao, std::string_view uf) {
  if (rtl::Utf8UpperCase(rtl::Trim(inscricao)) == "ISENTO") return std::string(inscricao);
  return AplicarMascara(FiltrarLetrasEDigitos(inscricao), MascaraDaInscricaoEstadual(inscricao, uf));
}

std::string MascararTelefone(std::string_view telefone, std::string_view dddPadrao) {
  std::string numero = FiltrarDigitos(telefone);
  const bool comecavaComZero = !numero.empty() && numero[0] == '0';
  numero = RemoverZerosIniciais(numero);
  if (numero.empty() || numero == "0") return "";

  if (numero.size() <= 9 && !dddPadrao.empty()) numero = rtl::Utf8Copy(dddPadrao, 1, 2) + numero;
  // Past 12 digits the first two are the country code; zeros after it (a trunk prefix) go.
  if (numero.size() > 12) {
    const size_t resto = numero.find_first_not_of('0', 2);
    numero.erase(2, (resto == std::string::npos ? numero.size() : resto) - 2);
  }

  const int n = rtl::Utf8Length(numero);
  const char* mascara;
  if (n == 9)
    mascara = "*****-****";
  else if (n == 10)
    // 0800 and the other toll-free forms: their zeros were dropped above.
    mascara = (comecavaComZero && numero.compare(1, 2, "00") == 0) ? "****-***-****" : "(**)****-****";
  else if (n == 11)
    mascara = "(**)*****-****";
  else if (n == 12)
    mascara = "+**(**)****-****";
  else if (n > 12)
    mascara = "+**(**)*****-****";
  else
    mascara = "****-****";
  return AplicarMascara(numero, mascara);
}

}  // namespace orvo::foundation
