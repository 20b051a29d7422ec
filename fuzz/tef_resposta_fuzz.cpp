// The reply files of every payment manager: the first byte of the input chooses the manager's
// reply reader, the rest is the file as the manager writes it (field lines "NNN-SSS = value",
// in any coding). The file is read from disk as the component reads it, then mapped onto the
// reply's properties.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "tef/tef_banese.h"
#include "tef/tef_clidtef.h"
#include "tef/tef_clisitef.h"
#include "tef/tef_paygo.h"
#include "tef/tef_paygoweb.h"
#include "tef/tef_scope_getcard.h"
#include "tef/tef_ticketcar.h"
#include "tef/tef_txt.h"
#include "tef/tef_vespague.h"

namespace {

using namespace orvo::tef;

std::unique_ptr<TOrvoTEFResp> Leitor(uint8_t escolha) {
  switch (escolha % 9) {
    case 0: return std::make_unique<TOrvoTEFDRespTXT>();
    case 1: return std::make_unique<TOrvoTEFDRespPayGo>();
    case 2: return std::make_unique<TOrvoTEFDRespPayGoWeb>();
    case 3: return std::make_unique<TOrvoTEFDRespScopeGetcard>();
    case 4: return std::make_unique<TOrvoTEFDRespCliSiTef>();
    case 5: return std::make_unique<TOrvoTEFDRespCliDTEF>();
    case 6: return std::make_unique<TOrvoTEFDRespBanese>();
    case 7: return std::make_unique<TOrvoTEFDRespTicketCar>();
    default: return std::make_unique<TOrvoTEFDRespVeSPague>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string arquivo = [] {
    static std::string caminho = "/tmp/orvo_fuzz_tef_" + std::to_string(getpid()) + ".001";
    std::atexit([] { ::unlink(caminho.c_str()); });  // the run leaves no file behind
    return caminho;
  }();
  {
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  }
  try {
    auto resposta = Leitor(data[0]);
    resposta->LeArquivo(arquivo);
    (void)resposta->TransacaoAprovada();
  } catch (const std::exception&) {
    // A malformed file is refused with the component's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  const std::string aprovada =
      "000-000 = CRT\r\n001-000 = 123\r\n002-000 = 000123\r\n003-000 = 1050\r\n004-000 = 0\r\n009-000 = 0\r\n"
      "010-000 = VISA\r\n011-000 = 10\r\n012-000 = 654321\r\n013-000 = 998877\r\n015-000 = 1003250930\r\n"
      "017-000 = 0\r\n018-000 = 2\r\n019-001 = 05042025\r\n020-001 = 525\r\n022-000 = 01032025\r\n"
      "023-000 = 093015\r\n027-000 = 1234567890\r\n028-000 = 2\r\n029-001 = \"COMPROVANTE\"\r\n"
      "029-002 = \"VIA CLIENTE\"\r\n030-000 = TRANSACAO APROVADA\r\n040-000 = CREDITO\r\n"
      "740-000 = 411111******1111\r\n899-001 = S\r\n999-999 = 0\r\n";
  const std::string negada = "000-000 = CRT\r\n001-000 = 124\r\n009-000 = FF\r\n030-000 = CARTAO RECUSADO\r\n999-999 = 0\r\n";
  std::vector<std::string> sementes;
  for (int gerenciador = 0; gerenciador < 9; ++gerenciador) {
    const std::string escolha(1, static_cast<char>(gerenciador));
    sementes.push_back(escolha + aprovada);
    sementes.push_back(escolha + negada);
  }
  sementes.push_back(std::string("\x01\xEF\xBB\xBF") + "030-000 = A\xC3\xA7\xC3\xA3o\r\n");
  sementes.push_back("\x02" "999-999 =");
  return sementes;
}
