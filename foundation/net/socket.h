// foundation/net/socket.h — text routines of the network unit.
#pragma once
#include <string>
#include <string_view>

namespace orvo::foundation {

// Numeric ("&#65;", "&#x42;") and named ("&lt;", "&aacute;") character references replaced by
// their characters, left to right; a reference that does not convert, or a name the HTML
// table lacks, stays as written, and so does an "&" with no ";" after it.
std::string DecodificarEntidadesHtml(std::string_view texto);

}  // namespace orvo::foundation
