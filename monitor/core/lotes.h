// monitor/core/lotes.h — the batch folders of the commands that gather documents before
// sending them ("adicionarnfe" then "enviarlotenfe", and the like of the other objects): one
// folder a batch under the program folder, "Lotes/Lote" + the batch number without its
// surrounding blanks, one file a document.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvo::monitor {

// The batch number of a parameter (the command's parameter `posicao`, counted from 1): its digits,
// leading zeros kept ("LOTE-0012" is 0012), or "1" when none is given. A parameter without a digit
// is refused naming it ("Parâmetro 2 (lote)="abc": não é um número inteiro"), never sent as 1.
std::string LoteDoParametro(const std::string& parametro, std::string_view posicao = "2");
// The folder of a batch: "<program folder>/Lotes/Lote<batch>".
std::string PastaDoLote(const std::string& lote);
// Every regular file of the batch folder whose name ends with `sufixo` (in any letter case,
// "-nfe.xml" for the NF-e), by name.
std::vector<std::string> ArquivosDoLote(const std::string& pasta, std::string_view sufixo);

}  // namespace orvo::monitor
