// The event INI form of the commands "enviarevento" and "cartadecorrecao" on any text.
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "monitor/nfe/leitor_ini_evento.h"
#include "nfe/events/nfe_env_evento.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A text that names a file would read it: only form text is tried here.
  if (texto.find('[') == std::string::npos || texto.find('=') == std::string::npos) return 0;
  orvo::nfe::TEventoNFe lote;
  try {
    orvo::monitor::LerIniEvento(texto, lote, data[0] & 1);
  } catch (const std::exception&) {
    // A malformed form is answered with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "\x00[EVENTO]\r\nidLote=1\r\n[EVENTO001]\r\nchNFe=35240311222333000181550010000000101123456780\r\ncOrgao=35\r\n"
      "CNPJ=11222333000181\r\ndhEvento=05/03/2024 10:00:00\r\ntpEvento=110111\r\nnSeqEvento=1\r\nnProt=1\r\n"
      "xJust=Cancelamento por erro\r\n[EVENTO002]\r\nchNFe=FIM\r\n",
      "\x01[CCE]\r\nidLote=x\r\n[EVENTO001]\r\nchNFe=1\r\nxCorrecao=corrigido\r\n",
      "\x00[EVENTO001]\\x0D\\x0AchNFe=1\\x0D\\x0AtpEvento=110140\\x0D\\x0AvNF=1.23456\\x0D\\x0A[DEST]\\x0D\\x0AUF=SP\\x0D\\x0A",
      "\x00[EVENTO001]\\x0D\\x0AchNFe=1\\xZZ",
  };
}
