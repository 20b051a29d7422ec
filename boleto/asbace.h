// boleto/asbace.h — the two control digits of the ASBACE key (the free field of the barcode of the
// banks of the former state-bank association): the first by modulo 10 with weights 2 and 1 from the
// right (a product above 9 reduced by 9), the second by modulo 11 with weights 2 to 7 over the key
// and the first digit; a remainder of 1 moves the first digit up by one (9 to 0) and the second is
// computed again.
#pragma once
#include <string>
#include <string_view>

namespace orvo::boleto {

// The two digits of a key of decimal digits; a key holding anything else raises EOrvoBoleto.
std::string CalculaDigitosChaveASBACE(std::string_view Chave);

}  // namespace orvo::boleto
