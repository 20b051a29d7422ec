// sat/qzd_cfe_w.h — writes a CF-e as XML in one of two forms: the sale data the point-of-sale
// application hands to the SAT device (only the tags the application fills) or the whole
// CF-e as the device issues it (version attributes, access key, every value, signature).
//
// Text comes from the older generator: each field is formatted by its type, an empty
// optional field is left out, and every problem becomes an alert line; alerts never stop the
// text. What the writer emits follows the sale-data layout version (infCFe.versaoDadosEnt),
// never the CF-e version.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_gerador.h"
#include "sat/qzd_cfe.h"

namespace orvo::sat {

// The writer's own options.
class TGeradorOpcoes {
 public:
  // Street numbers of one or two digits are written with zeros in front ("7" -> "007").
  bool AjustarTagNro = true;
  // When the Signature element is written.
  dfe::TOrvoTagAssinatura GerarTagAssinatura = dfe::TOrvoTagAssinatura::taSomenteSeAssinada;
  // cListServ is checked against the federal service list.
  bool ValidarListaServicos = false;
};

class TCFeW {
 public:
  explicit TCFeW(TCFe& AOwner) : FCFe(AOwner) {}

  bool ApenasTagsAplicacao = false;  // set by each GerarXml
  dfe::TGerador Gerador;
  TGeradorOpcoes Opcoes;
  TCFe& CFe() const { return FCFe; }

  // Writes the text into Gerador.ArquivoFormatoXML (emptied first); true when no alert was
  // recorded. Sets Prod.indRegra of every item in the model (truncation for fuel, rounding
  // otherwise) and, when the signature is written, signature.URI.
  bool GerarXml(bool AApenasTagsAplicacao);
  // The digits of infCFe.ID followed by "-cfe.xml".
  std::string ObterNomeArquivo() const;

 private:
  void GerarInfCFe();
  void GerarIde();
  void GerarEmit();
  void GerarEnderEmit();
  void GerarDest();
  void GerarEntrega();
  void GerarDet();
  void GerarProd(TDetCollectionItem& item);
  void GerarObsFiscoDet(const TobsFiscoDetCollection& lista);
  void GerarImposto(const TImposto& imposto);
  void GerarICMS(const TICMS& icms);
  void GerarISSQN(const TISSQN& issqn);
  void GerarPIS(const TPIS& pis);
  void GerarPISST(const TPISST& pisst);
  void GerarCOFINS(const TCOFINS& cofins);
  void GerarCOFINSST(const TCOFINSST& cofinsst);
  void GerarTotal();
  void GerarPagto();
  void GerarInfAdic();
  void GerarObsFisco(const TobsFiscoCollection& lista);
  void GerarAssinatura();
  // From the given sale-data version on.
  bool DesdeVersao(double versao) const;

  TCFe& FCFe;
};

}  // namespace orvo::sat
