// legacy_readers/qzte_cte_r.h — the older tag-by-tag reader of a CT-e, CT-e OS, GTV-e or
// simplified CT-e XML text (layouts 2.00, 3.00 and 4.00, bare or with its protocol) into the
// CT-e model.
#pragma once
#include <string_view>

#include "cte/model/cte_classes.h"
#include "dfe/xml/qzd_leitor.h"

namespace orvo::legacy_readers {

// Fills the document it is given (not owned): put the XML text into Leitor.Arquivo, call
// LerXml, read the model. No parse, no schema check, no signature check: groups and fields
// are found by name in the text and what is not found is left as it was; each list read is
// emptied first. The kind of document is taken from ide (tpCTe, mod), not from the root.
class TCTeR {
 public:
  explicit TCTeR(cte::TCTe& AOwner) : FCTe(AOwner) {}

  dfe::TLeitor Leitor;
  cte::TCTe& CTe() const { return FCTe; }
  // The layout the reading follows: 2, 3 or 4 exactly; any other version reads as 2.00.
  cte::TVersaoCTe VersaoDF{};

  // Reads Leitor.Arquivo (left unchanged) into the document and returns true. Raises
  // EOrvoException "Não encontrei o atributo: Id" when the Id of infCte holds no digit and
  // "Não encontrei o atributo: versao" when its versao is no number; rtl::EConvertError for a
  // cCT, CFOP or cUnid that is no number (or a cUnid outside the six units), a malformed
  // date, or a missing or malformed delivery time. What was read before a failure stays.
  bool LerXml();

 private:
  bool V200() const { return VersaoDF == cte::TVersaoCTe::ve200; }
  bool V400() const { return VersaoDF == cte::TVersaoCTe::ve400; }

  void LerIde();
  void LerCompl();
  void LerEmit();
  void LerToma();
  void LerRem();
  void LerExped();
  void LerReceb();
  void LerDest();
  void LerOrigemDestino();
  void LerDetGTV();
  void LerVPrest();
  void LerImp();
  void LerTotal();
  void LerInfCTeNorm();
  void LerInfCteComp();
  void LerInfCteAnu();
  void LerAutXML();
  void LerInfRespTec();
  void LerInfCTeSupl();
  void LerAssinatura();
  void LerProtCTe();

  void LerInfCarga(int nivel, cte::TInfCarga& carga);
  void LerInfNF(int nivel, cte::TInfNFCollection& lista);
  void LerInfNFe(int nivel, cte::TInfNFeCollection& lista);
  void LerInfOutros(int nivel, cte::TInfOutrosCollection& lista);
  template <class Documento>
  void LerUnidades(int nivel, Documento& doc);
  void LerUnidadesDeCarga(int nivel, cte::TinfUnidCargaCollection& lista);
  void LerDocAnt();
  void LerCobr(int nivel, cte::TCobr& cobr);
  void LerInfCteSub(int nivel, cte::TInfCteSub& sub);
  void LerRodo(cte::TRodo& rodo);
  void LerRodoOS();
  void LerAereo(cte::TAereo& aereo);
  void LerAquav(cte::TAquav& aquav);
  void LerFerrov();
  void LerDuto();
  void LerMultimodal();
  void LerPeri(cte::TPeriCollection& lista);
  void LerSimplificado();

  cte::TCTe& FCTe;
};

}  // namespace orvo::legacy_readers
