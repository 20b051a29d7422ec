// sat/qzd_rede_w.h — writes the network settings of a SAT device as the "config" document:
// the wireless fields only for a wireless interface, the PPPoE or fixed-address fields only
// for that LAN type, the proxy fields only when a proxy is used.
#pragma once
#include "dfe/xml/qzd_gerador.h"
#include "sat/qzd_rede.h"

namespace orvo::sat {

class TRedeW {
 public:
  explicit TRedeW(TRede& AOwner) : FRede(AOwner) {}

  const dfe::TGerador& Gerador() const { return FGerador; }
  TRede& Rede() const { return FRede; }
  dfe::TGeradorOpcoes& Opcoes() { return FGerador.Opcoes; }

  // Writes the document into Gerador().ArquivoFormatoXML (emptied first); true when no
  // alert was recorded.
  bool GerarXml();

 private:
  // A key or password: written as typed (XML special characters as entities), never
  // trimmed, stripped of accents or compacted, and never quoted in an alert.
  void CampoSecreto(std::string_view ID, std::string_view TAG, int16_t max, const std::string& valor,
                    std::string_view Descricao);

  dfe::TGerador FGerador;
  TRede& FRede;
};

}  // namespace orvo::sat
