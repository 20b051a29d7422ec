// ecf/fiscnet/orvo_ecf_fiscnet_tags.cpp — the FiscNET printer bytes of the component's formatting
// tags (two sets, by model) and of its barcode tags.
#include <algorithm>

#include "ecf/fiscnet/orvo_ecf_fiscnet.h"

namespace orvo::ecf {

std::string TOrvoECFFiscNET::TraduzirTag(const std::string& ATag) {
  const std::string novos = "3202DT|X5|ELGIN FIT|ELGIN K|URANO/1FIT LOGGER|ZPM/1FIT LOGGER";
  const bool novo = !fsModeloECF.empty() && novos.find(fsModeloECF) != std::string::npos;
  if (ATag == "<e>") return novo ? std::string("\x1B!\x20", 3) : std::string("\x0E");
  if (ATag == "</e>") return novo ? std::string("\x1B!\x00", 3) : std::string();
  if (ATag == "<n>") return novo ? std::string("\x1B!\x08", 3) : std::string("\x1B" "E");
  if (ATag == "</n>") return novo ? std::string("\x1B!\x00", 3) : std::string("\x1B" "F");
  return {};
}

std::string TOrvoECFFiscNET::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  static const struct {
    const char* tag;
    char sistema;
  } barras[] = {{"<ean8>", 3}, {"<ean13>", 2}, {"<inter>", 5}, {"<code39>", 4}, {"<upca>", 0}, {"<codabar>", 6}};
  const auto b = std::find_if(std::begin(barras), std::end(barras), [&](const auto& x) { return ATag == x.tag; });
  if (b == std::end(barras)) return Conteudo;
  devices::TOrvoECFConfigBarras padrao;
  const devices::TOrvoECFConfigBarras& config = ConfigBarras() ? *ConfigBarras() : padrao;
  std::string r = config.MostrarCodigo ? std::string("\x1DH\x02\x1D" "f", 5) + '\0' : std::string("\x1DH\x00", 3);
  if (config.Altura > 0) r += std::string("\x1Dh") + static_cast<char>(std::clamp(config.Altura, 1, 255));
  if (config.LarguraLinha > 0) r += std::string("\x1Dw") + static_cast<char>(std::clamp(config.LarguraLinha, 2, 6));
  r += std::string("\x1Dk") + b->sistema + Conteudo + '\0';
  return r;
}

}  // namespace orvo::ecf
