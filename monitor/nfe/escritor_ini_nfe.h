// monitor/nfe/escritor_ini_nfe.h — an NF-e given back to the point-of-sale program in the
// monitor's own INI form (the form the create commands read, monitor/nfe/leitor_ini_nfe.h):
// the answer of "lernfe".
//
// The writer covers less of the form than the reader reads, and writes a few keys of its own
// that the reader does not read back (the infNFe ID, the state, code, city and environment of
// the identification, each product's nItem, the invoice's original and net values, the whole
// procNFe section, and the model of a fiscal-printer reference under "modelo").
#pragma once
#include <string>

namespace orvo::nfe {
class TNFe;
class TOrvoNFe;
}  // namespace orvo::nfe

namespace orvo::monitor {

// The INI text of the document: sections in a fixed order, each key written even when its
// value is empty; amounts in the shortest decimal form with the comma ("10,5", "0"); the two
// unit prices and the sugar-cane totals with up to 15 significant digits; dates dd/mm/yyyy,
// times hh:nn:ss; codes as the layout writes them. The text has no empty line (a value that
// holds line breaks continues on the following lines as it stands) and ends with CR LF.
std::string EscreverIniNFe(const orvo::nfe::TNFe& nfe);

// Empties the component's document list and loads one document: from the file the parameter
// names (a name or a mask that an entry matches), as it stands; otherwise from the parameter
// as XML text, its "\x" escapes decoded, read by the older tag-by-tag reader and written again
// as XML. Answers EscreverIniNFe of the first document, which stays in the list. Raises the
// reader's, the loader's and the list's errors (an empty list: the list's index error).
std::string ConverterNFeParaIni(const std::string& parametro, orvo::nfe::TOrvoNFe& componente);

}  // namespace orvo::monitor
