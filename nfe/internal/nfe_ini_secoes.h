// nfe/internal/nfe_ini_secoes.h — the names of the numbered sections of the NF-e INI form,
// which its reader and its writer build alike: the prefix followed by each number written
// with leading zeros to its width (pag001, gPagAntecipado01, rastro002003).
#pragma once
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvo::nfe::ini {

// A section's name held in place, without an allocation: a form has thousands of names, all
// short. Built from a prefix and numbers, each with leading zeros to its width.
class TNomeSecao {
 public:
  TNomeSecao(std::string_view prefixo, int numero, int largura) {
    Acrescentar(prefixo);
    Numero(numero, largura);
  }
  // Another number after the name (the entry's number after the item's).
  TNomeSecao& Numero(int numero, int largura) {
    char digitos[16];
    size_t tamanho;
    if (numero < 0) {  // the sign before the zeros, as "%0*d" puts it
      const int escritos = std::snprintf(digitos, sizeof digitos, "%0*d", largura, numero);
      tamanho = escritos < 0 ? 0 : static_cast<size_t>(escritos);
      Acrescentar(std::string_view(digitos, tamanho < sizeof digitos ? tamanho : sizeof digitos - 1));
      return *this;
    }
    if (numero < 1000) {  // nearly every number of a form: written digit by digit
      tamanho = numero < 10 ? 1 : numero < 100 ? 2 : 3;
      for (size_t i = tamanho; i-- > 0; numero /= 10) digitos[i] = static_cast<char>('0' + numero % 10);
    } else {
      tamanho = static_cast<size_t>(std::to_chars(digitos, digitos + sizeof digitos, numero).ptr - digitos);
    }
    const auto minimo = static_cast<size_t>(largura > 0 ? largura : 0);
    if (minimo > tamanho) Zeros(minimo - tamanho);
    Acrescentar(std::string_view(digitos, tamanho));
    return *this;
  }

  std::string_view Texto() const { return {FTexto, FTamanho}; }
  operator std::string_view() const { return Texto(); }

 private:
  void Reservar(size_t mais) const {
    if (FTamanho + mais > sizeof FTexto) throw std::length_error("nome de seção longo demais");
  }
  void Acrescentar(std::string_view parte) {
    Reservar(parte.size());
    std::memcpy(FTexto + FTamanho, parte.data(), parte.size());
    FTamanho += parte.size();
  }
  void Zeros(size_t quantos) {
    Reservar(quantos);
    std::memset(FTexto + FTamanho, '0', quantos);
    FTamanho += quantos;
  }

  char FTexto[48];
  size_t FTamanho = 0;
};

// The prefix followed by the number with leading zeros to the width.
inline std::string Secao(std::string_view prefixo, int numero, int largura) {
  return std::string(TNomeSecao(prefixo, numero, largura).Texto());
}

// A section of an item: the item's number with three digits, then the entry's number.
inline std::string Secao(std::string_view prefixo, int item, int numero, int largura) {
  return std::string(TNomeSecao(prefixo, item, 3).Numero(numero, largura).Texto());
}

}  // namespace orvo::nfe::ini
