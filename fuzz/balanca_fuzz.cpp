// The scale on any bytes a device (or a serial-to-network converter) may send: the scale
// component reads one weight over TCP from the loopback server of the fuzz targets, which answers
// the request with the input and closes the connection.
#include <stdexcept>
#include <string>

#include "devices/bal.h"
#include "fuzz/alvo_fuzz.h"
#include "fuzz/servidor_de_respostas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& servidor = Servidor();
  servidor.Responder(std::string(reinterpret_cast<const char*>(data), size));
  try {
    orvo::devices::TOrvoBAL balanca;
    balanca.SetPorta("TCP:127.0.0.1:" + std::to_string(servidor.Porta()));
    (void)balanca.LePeso(100);
    balanca.Desativar();
  } catch (const std::exception&) {
    // A connection that failed is reported with the device's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {"\x02" "01235\x03", "\x02IIIII\x03", "\x02NNNNN\x03", "\x02SSSSS\x03", "ruido\x02" "00500\x03",
          "\x02" "12\x03", "\x02" "0123456\x03", std::string("\x02\0\0\0\0\0\x03", 7), ""};
}
