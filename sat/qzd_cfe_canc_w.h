// sat/qzd_cfe_canc_w.h — writes a CF-e cancellation as XML: the request for the SAT device
// (the key of the sale being cancelled, the software house, the till, empty issuer and
// total) or the whole signed document as the device returns it. Field forms, alerts and
// options are those of the sale writer.
#pragma once
#include <string>

#include "dfe/xml/qzd_gerador.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/qzd_cfe_w.h"

namespace orvo::sat {

class TCFeCancW {
 public:
  explicit TCFeCancW(TCFeCanc& AOwner) : FCFeCanc(AOwner) {}

  bool ApenasTagsAplicacao = false;  // set by each GerarXml
  dfe::TGerador Gerador;
  TGeradorOpcoes Opcoes;
  TCFeCanc& CFeCanc() const { return FCFeCanc; }

  // Writes the UTF-8 declaration and the document into Gerador.ArquivoFormatoXML (emptied
  // first); true when no alert was recorded.
  bool GerarXml(bool AApenasTagsAplicacao);
  // The digits of infCFe.ID followed by "-can-cfe.xml".
  std::string ObterNomeArquivo() const;

 private:
  void GerarInfCFe();
  void GerarIde();
  void GerarEmit();
  void GerarDest();
  void GerarTotal();
  void GerarInfAdic();
  void GerarAssinatura();

  TCFeCanc& FCFeCanc;
};

}  // namespace orvo::sat
