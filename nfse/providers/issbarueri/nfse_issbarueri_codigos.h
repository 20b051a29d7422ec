// nfse/providers/issbarueri/nfse_issbarueri_codigos.h — Barueri's code tables: the error codes
// the city appends to the lines of a returned file (each with its description and correction),
// the situations of a remittance and the tax forms of an RPS.
//
// The error table holds the city's codes in its order ("100" to "102", "200" to "266", "300" to
// "305", "400" to "403", "000", "500", "600", "700", "800" to "846", "900", "901") and "999" for a
// code it does not list. The texts at hand are those of the rows most often met; a row whose text
// the city's published layout gives but which is not at hand reads "Desconhecido", as an unknown
// code does.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

// The position of the code in the error table; the position of "999" for a code not in it.
int StrToCodigoErroBarueri(std::string_view ACodigo);
// The code, description and correction of a position ("Desconhecido" where no text is at hand).
std::string CodigoErroBarueri(int AIndice);
std::string CodigoErroDescricaoBarueri(int AIndice);
std::string CodigoErroCorrecaoBarueri(int AIndice);
// The number of rows of the error table, "999" included.
int QuantidadeCodigosErroBarueri();

// Whether a returned line carries error codes: longer than 1971 characters and starting with a
// record type ("1", "2", "3", "4", "5" or "9").
bool LinhaComErrosBarueri(std::string_view ALinha);
// The codes from position 1971 of such a line: ";"-separated, blanks also separate, double quotes
// group; empty codes left out.
std::vector<std::string> CodigosDaLinhaBarueri(std::string_view ALinha);

// The remittance situations: "-2" waiting, "-1" in process, "0" validated, "1" imported,
// "2" with errors. A code outside the table reads as waiting; a situation outside it gives "".
std::string SituacaoLoteRpsBarueriParaStr(TSituacaoLoteRps ASituacao);
TSituacaoLoteRps StrParaSituacaoLoteRpsBarueri(std::string_view ACodigo);
std::string SituacaoLoteRpsBarueriDescricao(TSituacaoLoteRps ASituacao);

// The tax forms: "1" in the municipality, "2" outside it, "3" exempt, "4" suspended. A code
// outside the table reads as in the municipality; a form outside it gives "".
std::string TipoTributacaoRPSBarueriParaStr(TTipoTributacaoRPS ATipo);
TTipoTributacaoRPS StrParaTipoTributacaoRPSBarueri(std::string_view ACodigo);

}  // namespace orvo::nfse
