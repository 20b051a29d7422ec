// boleto/boleto_texto.cpp — clamped position reads.
#include "boleto/boleto_texto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "boleto/banco_base.h"
#include "foundation/util_math.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

std::string Copiar(std::string_view texto, int pos, int n) { return std::string(Trecho(texto, pos, n)); }

std::string_view Trecho(std::string_view texto, int pos, int n) {
  int64_t inicio = pos;
  int64_t quantos = n;
  if (inicio < 1) {
    quantos -= 1 - inicio;
    inicio = 1;
  }
  const auto tamanho = static_cast<int64_t>(texto.size());
  if (quantos <= 0 || inicio > tamanho) return {};
  quantos = std::min(quantos, tamanho - inicio + 1);
  return texto.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(quantos));
}

int InteiroOuZero(std::string_view texto) {
  int32_t valor = 0;
  return rtl::TryStrToInt(rtl::Trim(texto), valor) ? valor : 0;
}

int64_t NumeroDoTextoNoCampo(std::string_view texto, std::string_view banco, std::string_view campo) {
  const std::string t = rtl::Trim(texto);
  if (t.empty()) return 0;
  int64_t valor = 0;
  if (t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos || !rtl::TryStrToInt64(t, valor))
    throw EOrvoBoleto(std::string(banco) + ": " + std::string(campo) + " (" + t + ") não é um número");
  return valor;
}

int64_t CarteiraDaLista(std::string_view texto, std::string_view banco, std::initializer_list<int64_t> aceitas) {
  const int64_t numero = NumeroDoTextoNoCampo(texto, banco, "Carteira");
  std::string lista;
  for (int64_t aceita : aceitas) {
    if (!rtl::Trim(texto).empty() && numero == aceita) return numero;
    lista += (lista.empty() ? "" : ", ") + std::to_string(aceita);
  }
  throw EOrvoBoleto(std::string(banco) + ": Carteira (" + rtl::Trim(texto) + ") não é uma carteira do banco; aceitas: " +
                    lista);
}

int64_t DiaCivil(rtl::TDateTime data) { return static_cast<int64_t>(std::floor(data)); }

int64_t EmCentavos(rtl::Currency valor) {
  const int64_t escalado = valor.Escalado();
  return (escalado >= 0 ? escalado + 50 : escalado - 50) / 100;
}

int64_t EmCentavosPar(rtl::Currency valor) {
  const int64_t escalado = valor.Escalado();
  int64_t centavos = escalado / 100;
  const int64_t resto = escalado % 100;
  const int64_t sinal = escalado < 0 ? -1 : 1;
  const int64_t meio = resto * sinal;  // 0..99
  if (meio > 50 || (meio == 50 && centavos % 2 != 0)) centavos += sinal;
  return centavos;
}

int64_t CentesimosArredondados(double valor) {
  const double limpo = std::round(valor * 100 * 1e6) / 1e6;
  return static_cast<int64_t>(std::nearbyint(limpo));
}

EOrvoCampoNaoCabe::EOrvoCampoNaoCabe(std::string banco, std::string campo, std::string valor, int largura,
                                     std::string titulo)
    : EOrvoBoleto((banco.empty() ? std::string() : banco + ": ") + campo +
                  (titulo.empty() ? std::string() : " do título \"" + titulo + "\"") + " (" + valor + ") não cabe em " +
                  std::to_string(largura) + (largura == 1 ? " posição" : " posições")),
      fBanco(std::move(banco)),
      fCampo(std::move(campo)),
      fValor(std::move(valor)),
      fTitulo(std::move(titulo)),
      fLargura(largura) {}

EOrvoCampoNaoCabe EOrvoCampoNaoCabe::Completada(std::string_view banco, std::string_view titulo) const {
  // (a writer that named the title in the field's name already said it)
  const bool com_titulo = !fTitulo.empty() || fCampo.find(" do título ") != std::string::npos;
  return EOrvoCampoNaoCabe(fBanco.empty() ? std::string(banco) : fBanco, fCampo, fValor, fLargura,
                           com_titulo ? fTitulo : std::string(titulo));
}

std::string NumeroNoCampo(int64_t valor, int largura, std::string_view banco, std::string_view campo) {
  const std::string texto = std::to_string(valor);
  if (valor < 0 || static_cast<int>(texto.size()) > largura)
    throw EOrvoCampoNaoCabe(std::string(banco), std::string(campo), texto, largura);
  return std::string(static_cast<std::size_t>(largura) - texto.size(), '0') + texto;
}

std::string NumeroNoCampo(int64_t valor, int largura, std::string_view campo) {
  return NumeroNoCampo(valor, largura, {}, campo);
}

std::string DigitosNoCampo(std::string_view texto, int largura, std::string_view banco, std::string_view campo) {
  if (static_cast<int>(texto.size()) > largura)
    throw EOrvoCampoNaoCabe(std::string(banco), std::string(campo), std::string(texto), largura);
  return std::string(static_cast<std::size_t>(largura) - texto.size(), '0') + std::string(texto);
}

std::string DigitosNoCampo(std::string_view texto, int largura, std::string_view campo) {
  return DigitosNoCampo(texto, largura, {}, campo);
}

std::string SignificativosNoCampo(std::string_view texto, int largura, std::string_view banco, std::string_view campo) {
  return DigitosNoCampo(foundation::RemoverZerosIniciais(texto), largura, banco, campo);
}

std::string ValorBrasil(rtl::Currency valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble(), "#,##0.00"); }

std::string ValorNoCodigoBarras(rtl::Currency valor, std::string_view documento) {
  constexpr int64_t kMaximo = 9'999'999'999;  // 99.999.999,99 in cents
  const int64_t centavos = EmCentavos(valor);
  if (centavos < 0)
    throw EOrvoBoleto("Valor do documento negativo (" + ValorBrasil(valor) + ") no título \"" + std::string(documento) +
                      "\".");
  if (centavos > kMaximo)
    throw EOrvoBoleto("Valor do documento " + ValorBrasil(valor) + " do título \"" + std::string(documento) +
                      "\" não cabe no código de barras (máximo 99.999.999,99).");
  const std::string texto = std::to_string(centavos);
  return std::string(10 - texto.size(), '0') + texto;
}

}  // namespace orvo::boleto
