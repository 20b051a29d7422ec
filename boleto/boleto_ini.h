// boleto/boleto_ini.h — the bank-slip component as INI text: LerArqIni reads the configuration
// (beneficiary, bank, account, files, web service), the titles with their NF-e and the filter of
// a bank-API query; GravarArqIni writes the return INI (configuration and one section per title
// with the result of a return file or web-service reply). Secrets (certificate password,
// client secret) are written scrambled ("crypt:") and read in either form.
#pragma once
#include <string>

#include "boleto/boleto.h"

namespace orvo::boleto {

// Reads the file named, or the INI text itself, into the component; true when any of the
// beneficiary, bank, account, web-service or query sections, or a title, was read. The titles
// are appended to the list. `ALayOut`, when given, is the print layout the "LAYOUTBOL" key of
// the beneficiary section sets.
bool LerArqIni(TOrvoBoleto& ABoleto, const std::string& AIniBoletos, TOrvoBolLayOut* ALayOut = nullptr);
bool LerConfiguracao(TOrvoBoleto& ABoleto, const std::string& AIniBoletos, TOrvoBolLayOut* ALayOut = nullptr);

// The return INI: the content of DirIniRetorno/NomeArquivo ("Retorno.ini" when empty) when that
// file exists, with the component's keys written over it; one [TituloN] per title unless
// SomenteConfig. The file itself is left as it is.
std::string GravarArqIni(TOrvoBoleto& ABoleto, const std::string& DirIniRetorno, const std::string& NomeArquivo,
                         bool SomenteConfig = false);
// The configuration part saved to DirIniRetorno + NomeArquivo; true.
bool GravarConfiguracao(TOrvoBoleto& ABoleto, const std::string& DirIniRetorno, const std::string& NomeArquivo);

}  // namespace orvo::boleto
