// tests/support/servico_ipp.cpp
#include "tests/support/servico_ipp.h"

namespace orvo::testing {
namespace {

void Dois(std::string& s, unsigned v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

void Atributo(std::string& s, unsigned char tag, const std::string& nome, const std::string& valor) {
  s += static_cast<char>(tag);
  Dois(s, static_cast<unsigned>(nome.size()));
  s += nome;
  Dois(s, static_cast<unsigned>(valor.size()));
  s += valor;
}

}  // namespace

int OperacaoIpp(const RecordedRequest& pedido) {
  if (pedido.body.size() < 8) return -1;
  return (static_cast<unsigned char>(pedido.body[2]) << 8) | static_cast<unsigned char>(pedido.body[3]);
}

CannedResponse RespostaIpp(const RecordedRequest& pedido, uint16_t status, int job_id, const std::string& printer_name) {
  std::string corpo = pedido.body.size() >= 8 ? pedido.body.substr(0, 2) : std::string("\x02\x00", 2);
  Dois(corpo, status);
  corpo += pedido.body.size() >= 8 ? pedido.body.substr(4, 4) : std::string(4, '\0');
  corpo += '\x01';  // operation attributes
  Atributo(corpo, 0x47, "attributes-charset", "utf-8");
  Atributo(corpo, 0x48, "attributes-natural-language", "en");
  if (job_id > 0) {
    corpo += '\x02';  // job attributes
    const auto id = static_cast<uint32_t>(job_id);
    Atributo(corpo, 0x21, "job-id",
             std::string{static_cast<char>(id >> 24), static_cast<char>((id >> 16) & 0xFF),
                         static_cast<char>((id >> 8) & 0xFF), static_cast<char>(id & 0xFF)});
  }
  if (!printer_name.empty()) {
    corpo += '\x04';  // printer attributes
    Atributo(corpo, 0x42, "printer-name", printer_name);
  }
  corpo += '\x03';  // end of attributes
  CannedResponse r;
  r.headers = {"Content-Type: application/ipp"};
  r.body = std::move(corpo);
  return r;
}

}  // namespace orvo::testing
