// monitor/nfe/comandos_nfe_envio.h — the NF-e commands that create documents and send them:
// an NF-e or NFC-e built from the monitor's INI form ("criarnfe", "criarenviarnfe",
// "adicionarnfe") or from the TXT layout (the same names ending in "sefaz"), signed, checked
// against the schemas and saved, kept unsigned in a numbered batch folder, or sent at once
// with the answer of the tax service; a batch folder sent or prepared ("enviarlotenfe",
// "enviardpecnfe"); an XML file sent for later processing with its receipt polled
// ("enviarnfe"); and the query of a receipt ("recibonfe").
//
// Batch folders lie under the monitor's program folder (monitor/core/lotes.h): "Lotes/Lote" +
// the batch number without its surrounding blanks, one "<44-digit key>-nfe.xml" file a document.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/dfe_comum_ret_envio.h"
#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::nfe {
class TNFeRecepcao;
}

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// "criarnfe", "criarnfesefaz", "criarenviarnfe", "criarenviarnfesefaz", "adicionarnfe",
// "adicionarnfesefaz", "enviarlotenfe" and "enviardpecnfe". A create command answers the
// path of the signed document (in the NF-e save folder) and its alerts; an add command the
// path of the unsigned document in the batch folder; a send answers the tax service's reply:
// - the document is recorded in the in-flight register before it travels, and the row stays
//   unless the service rejects it;
// - a rejection as a duplicate whose number has an earlier attempt in the register answers
//   with the situation of that earlier document instead, when that attempt is this document
//   (the same key, or another key whose file holds the same content, see
//   MesmaNFeEmOutraMontagem); a duplicate under another key with other content, or whose
//   earlier file cannot be read, is an error with the authority's reason, "CStat=" and the
//   "ChNFe=" of the key sent, and the earlier attempt's row and files stay;
// - in the contingency emission form the key goes into the contingency store;
// - an NFC-e authorised at once is printed, as many times as the copies setting says, when
//   parameter 2 is "1".
bool ExecutarCriarEnviarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "enviarnfe": the XML file of parameter 0 sent for later processing in the batch of
// parameter 1 (kept as it was when parameter 2 is "0"), the receipt polled, one protocol
// section per document of the file; parameter 3 "1" prints the first document once it is
// authorised, on the printer of parameter 4 or the first printer setting.
bool ExecutarEnviarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "recibonfe": the result of the receipt number of parameter 0, one protocol section per
// document, and, when the component saves its working files, the file of the reply.
bool ExecutarReciboNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// The authority's status code rejects the document as a duplicate of one it already holds
// (204, the same NF-e; 539, another key with its number), whatever the reason's spelling.
bool RejeicaoPorDuplicidade(int32_t cStat);

// Two NF-e XML texts (an NFe or an nfeProc each) hold the same infNFe but for what a new build
// of the same form draws anew: the Id (the key), ide/cNF and ide/cDV, ide/dhEmi and
// ide/dhSaiEnt, and infRespTec/hashCSRT (made from the key); the signature and infNFeSupl lie
// outside infNFe. Blanks between tags do not count. False when either text is no XML or holds
// no infNFe.
bool MesmaNFeEmOutraMontagem(std::string_view xml, std::string_view outro);

// The send client's last reply as the send answers read it (a synchronous reply is held in
// the client's own fields, not in its batch reply).
orvo::dfe::TretEnvDFe RetornoDoEnvio(orvo::nfe::TNFeRecepcao& envio);

}  // namespace orvo::monitor
