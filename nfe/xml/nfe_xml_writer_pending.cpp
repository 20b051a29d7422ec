// nfe/xml/nfe_xml_writer_pending.cpp — the groups of the NF-e writer that are not built yet:
// the item's IBS/CBS group, the totals, transport, billing and payment, and the closing
// groups (intermediary, additional information, export, purchase, sugar cane, technical
// responsible, protocol, government purchase and advance payment).
//
// NOT YET BUILT: each of these writes nothing, so a document written today lacks these
// groups and does not validate against the schema. Each definition moves to its own
// nfe_xml_writer_<topic>.cpp when its group is written.
#include "nfe/xml/nfe_xml_writer.h"

namespace orvo::nfe {

// Not yet built: IBSCBS of the item.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarIBSCBS(const TIBSCBS&) { return nullptr; }
// Not yet built: total.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarTotal() { return nullptr; }
// Not yet built: transp.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarTransp() { return nullptr; }
// Not yet built: cobr.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarCobr() { return nullptr; }
// Not yet built: pag.
void TNFeXmlWriter::GerarPag(TNFeXmlNodes&) {}
// Not yet built: infIntermed.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfIntermed() { return nullptr; }
// Not yet built: infAdic.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfAdic() { return nullptr; }
// Not yet built: exporta.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarExporta() { return nullptr; }
// Not yet built: compra.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarCompra() { return nullptr; }
// Not yet built: cana.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarCana() { return nullptr; }
// Not yet built: infRespTec.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfRespTec() { return nullptr; }
// Not yet built: protNFe.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarProtNFe() { return nullptr; }
// Not yet built: gCompraGov of ide.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCompraGov() { return nullptr; }
// Not yet built: gPagAntecipado of ide.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarGPagAntecipado() { return nullptr; }

}  // namespace orvo::nfe
