// The bank return files (CNAB 240 and 400) of every bank layout: the first byte of the input
// chooses the bank, the rest is the file as a bank sends it. The bank's number is put where
// the first line carries it (positions 1-3 of a 240-character line, 77-79 of a 400-character
// one), so every layout's reader gets the lines rather than the refusal of another bank.
#include <stdexcept>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "fuzz/alvo_fuzz.h"

namespace {

using namespace orvo::boleto;

std::string Numero3(int numero) {
  std::string s = std::to_string(numero % 1000);
  return std::string(3 - s.size(), '0') + s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool registrados = [] {
    RegistrarBancos();
    return true;
  }();
  (void)registrados;
  std::string arquivo(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(static_cast<TOrvoTipoCobranca>(1 + data[0] % (LinhasBancos().size() - 1)));
    const size_t fim = arquivo.find_first_of("\r\n");
    const size_t primeira = fim == std::string::npos ? arquivo.size() : fim;
    const std::string numero = Numero3(boleto.Banco().Numero());
    if (primeira == 240) arquivo.replace(0, 3, numero);
    if (primeira == 400) arquivo.replace(76, 3, numero);
    boleto.LerRetorno(&arquivo);
  } catch (const std::exception&) {
    // A malformed file is refused with the reader's message.
  }
  return 0;
}

namespace {

std::string Linha(size_t tamanho, std::initializer_list<std::pair<size_t, std::string>> campos) {
  std::string l(tamanho, '0');
  for (const auto& [pos, texto] : campos) l.replace(pos - 1, texto.size(), texto);
  return l;
}

}  // namespace

std::vector<std::string> SementesDoAlvo() {
  std::vector<std::string> sementes;
  const std::string h400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {95, "100125"}, {395, "000001"}});
  const std::string d400 = Linha(400, {{1, "1"}, {109, "06"}, {111, "060325"}, {147, "050325"}, {153, "0000000015050"},
                                       {395, "000002"}});
  const std::string t400 = Linha(400, {{1, "9"}, {395, "000003"}});
  const std::string h240 = Linha(240, {{4, "0000"}, {8, "0"}, {143, "2"}, {144, "10012025"}});
  const std::string l240 = Linha(240, {{4, "0001"}, {8, "1"}, {9, "T"}});
  const std::string t240 = Linha(240, {{4, "0001"}, {8, "3"}, {14, "T"}, {16, "06"}, {74, "DOC1"}, {82, "05032025"},
                                       {87, "000000000015050"}});
  const std::string u240 = Linha(240, {{4, "0001"}, {8, "3"}, {14, "U"}, {16, "06"}, {78, "000000000015050"},
                                       {138, "06032025"}, {146, "06032025"}});
  const std::string f240 = Linha(240, {{4, "9999"}, {8, "9"}});
  for (int banco = 0; banco < static_cast<int>(LinhasBancos().size()) - 1; ++banco) {
    const std::string escolha(1, static_cast<char>(banco));
    sementes.push_back(escolha + h400 + "\r\n" + d400 + "\r\n" + t400 + "\r\n");
    sementes.push_back(escolha + h240 + "\r\n" + l240 + "\r\n" + t240 + "\r\n" + u240 + "\r\n" + f240 + "\r\n");
  }
  sementes.push_back("");
  sementes.push_back("\x01" "02RETORNO");
  return sementes;
}
