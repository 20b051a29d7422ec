// boleto/bancos/linha_banco.h — how a bank's row is written: its kind, its class and its values in
// one line (ORVO_BANCO_LINHA), an older name of a bank as an alias (ORVO_BANCO_APELIDO), and the
// ways its bank number reaches it. The registry's table is written with these; so is a bank kept
// out of the table and given to AcrescentarLinhaBanco.
#pragma once
#include <memory>

#include "boleto/banco.h"

namespace orvo::boleto {

template <class TBanco>
std::unique_ptr<TOrvoBancoClass> CriarLayout(TOrvoBanco& owner) {
  return std::make_unique<TBanco>(owner);
}

// The ways a row is reached by its bank number (see TBuscaPorNumero).
constexpr TBuscaPorNumero BuscaNenhuma() { return {}; }
constexpr TBuscaPorNumero BuscaPadrao(int outro1 = 0, int outro2 = 0) {
  return {true, TBuscaPorNumero::kQualquerCarteira, {outro1, outro2}};
}
constexpr TBuscaPorNumero BuscaCarteira(int carteira) { return {true, carteira, {0, 0}}; }

}  // namespace orvo::boleto

// A kind with its layout: kind, class, number, digit, name, maximum nosso número, branch, account
// and portfolio widths, correspondent, and how its number reaches it.
#define ORVO_BANCO_LINHA(tipo, classe, numero, digito, nome, nosso, agencia, conta, carteira, correspondente, busca) \
  ::orvo::boleto::TLinhaBanco {                                                                                     \
    tipo, #tipo,                                                                                                    \
        ::orvo::boleto::TValoresBanco{numero, digito, nome, nosso, agencia, conta, carteira, correspondente},       \
        &::orvo::boleto::CriarLayout<classe>, tipo, busca                                                           \
  }
// An older name of another kind's bank: the same layout and values, under a name of its own.
#define ORVO_BANCO_APELIDO(tipo, de, busca) \
  ::orvo::boleto::TLinhaBanco { tipo, #tipo, ::orvo::boleto::TValoresBanco{}, nullptr, de, busca }
