// boleto/bancos/registro_nfe_cnab400.h — the CNAB 400 records of type 4 that carry the NF-e a title
// collects, three to a record, as Daycoval, Pine and Industrial do Brasil take them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "boleto/boleto_modelo.h"

namespace orvo::boleto {

// The title's NF-e records: three invoices to a record in list order (number blank-filled to 15,
// value in cents in 13, issue date "ddmmyyyy", access key zero-filled to 44), an empty slot as 15
// blanks and 65 zeros, the first record numbered `APrimeiraSequencia`. The records keep their case.
// None for a title without NF-e. A value or key wider than its place is refused with EOrvoBoleto
// naming the bank and the title.
std::vector<std::string> RegistrosNFe400(TOrvoTitulo& ATitulo, int APrimeiraSequencia, std::string_view ABanco);

}  // namespace orvo::boleto
