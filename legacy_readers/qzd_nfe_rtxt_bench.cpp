// A 4.00 TXT note of 990 items (the most one note may carry) read into an empty NF-e: the
// text split into lines, the layout indexed, and every record of every item stored. Freed
// memory is kept between notes as the monitor keeps it.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "legacy_readers/qzd_nfe_rtxt.h"
#include "platform/rtl/process_memory.h"

namespace {

using namespace orvo;

// Freed memory is kept for the next document, as the monitor keeps it.
const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

std::string Nota(int itens) {
  std::string t =
      "NOTAFISCAL|1\r\nA|4.00|NFe35240511222333000181550010000001001123456780|\r\n"
      "B|35|12345678|VENDA DE MERCADORIA|55|1|100|2024-05-06T10:20:30-03:00|2024-05-06T11:00:00-03:00|1|1|3550308|1|1|"
      "0|2|1|1|1|0|Orvo 1.0|||\r\n"
      "C|EMPRESA DE TESTE LTDA|LOJA TESTE|110042490114||||3|\r\nC02|11222333000181|\r\n"
      "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|\r\n"
      "E|CLIENTE DE TESTE|9||||cliente@example.com|\r\nE03|12345678909|\r\n"
      "E05|AVENIDA BRASIL|2000||JARDIM|3550308|SAO PAULO|SP|01002000|1058|BRASIL||\r\n";
  for (int i = 1; i <= itens; ++i) {
    const std::string n = std::to_string(i);
    t += "H|" + n + "|ITEM " + n + "|\r\n";
    t += "I|" + n + "|SEM GTIN|PRODUTO DE TESTE NUMERO " + n +
         "|61091000||5102|UN|2,0000|10,1234567890|20,25|SEM GTIN|UN|2,0000|10,1234567890|1,00||0,50||1|PED" + n +
         "|1||S||SP123456|\r\n";
    t += "I05c|1234567|\r\nM|5,45|\r\nN|\r\n";
    t += i % 2 ? "N02|0|00|3|20,25|18,00|3,65|2,00|0,41|\r\n"
               : "N10|0|70|3|100,00|10,00|18,00|16,20|1,00|2,00|3,00|4|40,00|5,00|50,00|18,00|9,00|6,00|7,00|8,00|9,00|9|\r\n";
    t += "O|||0|999|\r\nO07|99|0,00|\r\nQ|\r\nQ02|01|20,25|1,65|0,33|\r\nS|\r\nS02|01|20,25|7,60|1,54|\r\n";
  }
  t += "W|\r\nW02|20050,00|3600,00|0|0|0|0|0|0|20047,50|0|0|495,00|0|0|0|326,70|1524,60|0|20047,50|5395,50|\r\n"
       "X|9|\r\nX26|1|CAIXA|ORVO|1|1,500|1,750|\r\nX33|L001|\r\nY|\r\nY02|100|20047,50|0|20047,50|\r\n"
       "Y07|001|2024-06-06|10023,75|\r\nY07|002|2024-07-06|10023,75|\r\nYA|\r\nYA01|1|03|20047,50|\r\n"
       "YA04|11222333000181|01|123456|\r\nZ||OBRIGADO PELA PREFERENCIA|\r\n";
  return t;
}

void BM_TNFeRTXTNota990Itens(benchmark::State& state) {
  const std::string texto = Nota(990);
  for (auto _ : state) {
    nfe::TNFe nfe;
    legacy_readers::TNFeRTXT leitor(nfe);
    leitor.ConteudoArquivo.SetText(texto);
    if (!leitor.LerTxt() || nfe.Det.Count() != 990) throw std::runtime_error("nota não lida");
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texto.size()));
}
BENCHMARK(BM_TNFeRTXTNota990Itens)->Unit(benchmark::kMillisecond);

}  // namespace
