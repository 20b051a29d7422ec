// fuzz/alvo_fuzz.h — what every fuzz target of outside input provides: the libFuzzer entry
// point and the seed inputs its corpus starts from (written by the replay program, so the
// corpus is made, not copied from elsewhere).
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<std::string> SementesDoAlvo();

// A family's document read from its INI form (odd first byte) or its XML (even first byte),
// the rest of the input being the text; a malformed text is refused with the reader's message.
template <class TDocumento, class TLeitorIni, class TLeitorXml>
void LerIniOuXml(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  TDocumento documento;
  try {
    if (data[0] & 1) {
      TLeitorIni leitor(&documento);
      leitor.LerIni(texto);
    } else {
      TLeitorXml leitor(&documento);
      leitor.Arquivo = texto;
      leitor.LerXml();
    }
  } catch (const std::exception&) {
  }
}

// A reader that works over a document of its own (its Leitor.Arquivo holding the text) on the
// text; a malformed text is refused with the reader's message, which the caller catches.
template <class TDocumento, class TLeitor>
void LerComLeitor(const std::string& texto) {
  TDocumento documento;
  TLeitor leitor(documento);
  leitor.Leitor.Arquivo = texto;
  leitor.LerXml();
}
