// dfe/xml/xml_leitura_segura.h — the one safe set-up of a parser for documents from outside.
#pragma once

struct _xmlParserCtxt;

namespace orvo::dfe {

// Sets a freshly created parser context to read outside documents safely: errors kept in the
// context instead of printed, nothing fetched from the network, no entity substituted and no
// DTD or external entity loaded — whatever the library's process-wide defaults, which other
// parts of the program may switch on for their own documents, say. The library itself refuses
// entity references that loop or expand beyond its limits ("billion laughs").
void PrepararLeituraSegura(_xmlParserCtxt* ctxt);

}  // namespace orvo::dfe
