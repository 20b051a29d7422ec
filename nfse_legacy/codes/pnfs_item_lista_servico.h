// nfse_legacy/codes/pnfs_item_lista_servico.h — the description of a sub-item of the national
// list of services (LC 116/2003), for the layouts that carry only the sub-item's code.
#pragma once
#include <string>
#include <string_view>

namespace orvo::nfse_legacy {

// The description of the sub-item whose code is the text, from the table built into the program;
// the empty text when there is none. The code is the group times 100 plus the sub-item, written in
// digits only, leading zeros allowed ("101", "0101" and "00101" are 1.01); a text that is not all
// digits ("1.01", "abc", the empty text) or beyond the signed 32-bit range counts as 0, which has
// no row. The texts are UTF-8, in Portuguese without accents except the three keys outside the
// list's own wording (1520, 2798, 6491).
std::string ItemListaServicoParaDescricao(std::string_view codigo);

}  // namespace orvo::nfse_legacy
