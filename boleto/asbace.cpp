// boleto/asbace.cpp — the control digits of the ASBACE key.
#include "boleto/asbace.h"

#include "boleto/banco_base.h"

namespace orvo::boleto {

namespace {

int Modulo10Asbace(std::string_view chave) {
  int soma = 0, peso = 2;
  for (auto it = chave.rbegin(); it != chave.rend(); ++it) {
    int produto = (*it - '0') * peso;
    if (produto > 9) produto -= 9;
    soma += produto;
    peso = peso == 2 ? 1 : 2;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// The remainder of the key weighted 2 to 7 from the right, modulo 11.
int RestoModulo11Asbace(std::string_view chave) {
  int soma = 0, peso = 2;
  for (auto it = chave.rbegin(); it != chave.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  return soma % 11;
}

}  // namespace

std::string CalculaDigitosChaveASBACE(std::string_view Chave) {
  for (char c : Chave)
    if (c < '0' || c > '9') throw EOrvoBoleto("Chave ASBACE com caractere não numérico: \"" + std::string(Chave) + "\"");
  int d1 = Modulo10Asbace(Chave);
  int resto = RestoModulo11Asbace(std::string(Chave) + static_cast<char>('0' + d1));
  if (resto == 1) {
    d1 = (d1 + 1) % 10;
    resto = RestoModulo11Asbace(std::string(Chave) + static_cast<char>('0' + d1));
  }
  const int d2 = resto == 0 ? 0 : 11 - resto;
  return std::string{static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
}

}  // namespace orvo::boleto
