// monitor/core/lotes.h — the batch folders of the commands that gather documents before
// sending them ("adicionarnfe" then "enviarlotenfe", and the like of the other objects): one
// folder a batch under the program folder, "Lotes/Lote" + the batch number, one file a document.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvo::monitor {

// The batch number of a parameter (the command's parameter `posicao`, counted from 1): its
// digits, blanks around them aside and leading zeros kept, also after a word and a dash or a
// blank ("LOTE-0012" is 0012); "1" when none is given. Any other text ("abc", "1e3", "1/../x")
// is refused naming the parameter ("Parâmetro 2 (lote)="abc": não é um número inteiro"), never
// read as another number.
std::string LoteDoParametro(const std::string& parametro, std::string_view posicao = "2");
// The folder of the batch a parameter names (LoteDoParametro, refused as it refuses): always
// "<program folder>/Lotes/Lote<digits>", never a path the text makes.
std::string PastaDoLote(const std::string& parametro, std::string_view posicao);
// The folder of a batch number LoteDoParametro gave.
std::string PastaDoNumeroDoLote(const std::string& lote);
// Every regular file of the batch folder whose name ends with `sufixo` (in any letter case,
// "-nfe.xml" for the NF-e), by name.
std::vector<std::string> ArquivosDoLote(const std::string& pasta, std::string_view sufixo);

}  // namespace orvo::monitor
