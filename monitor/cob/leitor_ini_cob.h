// monitor/cob/leitor_ini_cob.h — the COB handler's own bank-slip INI: beneficiary, bank, account,
// software house, PDF name and titles read into the slip component and its print component, and
// the answer of every title (its nosso número, bar code and typed line as the bank's layout
// builds them). Keys an INI leaves out keep what the component already holds, so the beneficiary,
// bank and account of one command carry over to the next.
#pragma once
#include <string>

#include "boleto/boleto.h"
#include "boleto/reports/boleto_impressao.h"

namespace orvo::monitor {

// The slip component and its print component the INI fills, and the folder names are taken in.
struct TDestinoIniBoleto {
  orvo::boleto::TOrvoBoleto& Boleto;
  orvo::boleto::TOrvoBoletoFCClass& Impresso;
  std::string Pasta;  // the program folder: the INI, NomeArquivo and DirRemessa stay inside it
};

// A name from a command or an INI resolved in `pasta`: a relative name inside it, an absolute
// one only when it lies inside it; ".." or a name leading elsewhere raises
// "Caminho fora da pasta do programa: <name>". An empty name stays empty.
std::string CaminhoNaPasta(const std::string& pasta, const std::string& nome);

// Reads the INI `arquivo` (a name in the program folder) and returns the answer: one section per
// title ("[Titulo1]", "[Titulo2]"... or "[Titulo]"), every line ending in CR LF; empty when the
// INI has no title. Raises on the first failure, with the titles read so far left in the list.
std::string LerIniBoletoOuFalhar(const TDestinoIniBoleto& destino, const std::string& arquivo);

// The same, a failure answered as "[Erro]" CR LF "Mensagem=" + message instead of raised.
std::string LerIniBoleto(const TDestinoIniBoleto& destino, const std::string& arquivo);

// Empties the slip component's list of titles; the titles of a large one are freed on several
// threads.
void SoltarTitulos(orvo::boleto::TOrvoBoleto& boleto) noexcept;

// The error answer of the COB commands.
std::string RespostaDeErroBoleto(const std::string& mensagem);

}  // namespace orvo::monitor
