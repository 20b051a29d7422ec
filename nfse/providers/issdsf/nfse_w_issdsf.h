// nfse/providers/issdsf/nfse_w_issdsf.h — the ISSDSF RPS: one element "RPS" per note, carrying its
// own digest ("Assinatura": the lower-case hexadecimal SHA-1 of a fixed-width text of the note's
// key values), the provider, the RPS and the replaced RPS, the taker, the activity and its taxes,
// the telephones split into area code and number, and the deduction and service item lists
// (written whole; more than 10 entries only add an alert).
//
// ISSCampinas writes the same layout; its writer changes only what its city does otherwise (no
// service code, its own deduction texts).
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The fixed-width text whose SHA-1 is the RPS's "Assinatura": registration (11), series (5,
// blanks), number (12), RPS date, taxation letter and a blank, situation, retention letter,
// services less deductions and deductions (15 digits each), CNAE (9 right-filled with "0", then
// 10) and the taker's document (14). 94 characters in the usual case. UTF-8 text; the digest is
// taken over its Windows-1252 bytes.
std::string TextoDoResumoRpsISSDSF(const TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);

// The amount as the fixed-width texts carry it: two decimals with "." whatever the process
// locale, the digits only, zero-filled on the left to 15 (the first 15 when longer).
std::string ValorDoTextoRpsISSDSF(double AValor);

class TNFSeW_ISSDSF : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // The deduction type as the layout writes it (ISSDSF: the provider's texts).
  virtual std::string TextoTipoDeducao(TTipoDeducao ATipo);
  // Whether the note's service code is written (ISSDSF: for layout version 1.01).
  virtual bool GravaCodigoServico() const;

  TNode GravarDeducao(const TDeducaoCollectionItem& ADeducao);
  TNode GravarDeducoes();
  TNode GravarItem(const TItemServicoCollectionItem& AItem);
  TNode GravarItens();

  std::string FPSituacao;
  std::string FPTipoRecolhimento;
};

}  // namespace orvo::nfse
