// nfse/providers/infisc/nfse_w_infisc.h — the Infisc note: one complete "NFS-e" document per note,
// in Infisc's own layout, version 1.00 (TNFSeW_Infisc) or 1.01 (TNFSeW_Infisc101).
//
// The two versions share one writer: every element is a row of a table that says in which
// versions it is written (1.00 only, 1.01 only, both), so a difference between the versions is a
// row, not a branch. 1.00 names the provider "emit", its installments "cobr" and ends with
// "Observacoes"; 1.01 names it "prest", its installments "faturas", writes the expenses and ends
// with the incidence municipality, the additional information in pieces of 250 characters and
// "infAdicAT".
//
// The reference key "refNF" (state code, issuer document, model, series, number, code) is also
// stored in the note. Sizes and missing values only add alerts; the element is written all the
// same, also past the layout's 999 occurrences of a list.
#pragma once
#include <span>
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

namespace detail_infisc {
struct CampoInfisc;
struct FonteInfisc;
}  // namespace detail_infisc

// The reference key of a note: the IBGE code of the provider's state (-1 when unknown), the
// digits of its CNPJ/CPF left-filled to 14, the model, the series in upper case left-filled to 3,
// the number left-filled to 9 and the numeric code left-filled to 9.
std::string ChaveReferenciaInfisc(const TNFSe& ANFSe);

class TNFSeW_Infisc : public TNFSeWClass {
 public:
  // AVersao: the layout version written, 1.00 or 1.01.
  explicit TNFSeW_Infisc(IOrvoNFSeXProvider& AOwner, TVersaoNFSe AVersao = TVersaoNFSe::ve100)
      : TNFSeWClass(AOwner), FVersaoDoLeiaute(AVersao) {}
  void AjustarOpcoesGravacao() override;
  bool GerarXml() override;

  TVersaoNFSe Versao() const { return FPVersao; }
  // State and name of a municipality in the provider's table (for "Praca").
  void LerMunicipioIbgeInfisc(int ACodigo, std::string& AUF, std::string& ANome) const;

 protected:
  TVersaoNFSe FPVersao = TVersaoNFSe::ve100;
  // The sums of the items' base and ISS, for the "ISS" group of the total.
  double FPdTotBCISS = 0;
  double FPdTotISS = 0;

 private:
  const TVersaoNFSe FVersaoDoLeiaute;
  TNode GravarId();
  TNode GravarPrestador();
  TNode GravarTomador();
  TNode GravarObra();
  TNode GravarTransportadora();
  void GravarItens(dfe::TOrvoXmlNode& AInf);
  TNode GravarServico(const TItemServicoCollectionItem& AItem, int APosicao);
  TNode GravarISSST(const TItemServicoCollectionItem& AItem);
  TNode GravarDespesas();
  TNode GravarTotal();
  TNode GravarISS();
  TNode GravarParcelas();
  void GravarInformacoesAdicionais(dfe::TOrvoXmlNode& AInf);
  // The rows of a table for this version into ANo, in order.
  void GravarCampos(dfe::TOrvoXmlNode& ANo, std::span<const detail_infisc::CampoInfisc> ACampos,
                    const detail_infisc::FonteInfisc& AFonte);
  // The "#54" alert of a list longer than the layout's 999 entries.
  void ConferirOcorrencias(int AQuantidade, const char* ATag);
  bool Versao101() const { return FPVersao == TVersaoNFSe::ve101; }
};

// Version 1.01: the layout's writer made for it.
class TNFSeW_Infisc101 : public TNFSeW_Infisc {
 public:
  explicit TNFSeW_Infisc101(IOrvoNFSeXProvider& AOwner) : TNFSeW_Infisc(AOwner, TVersaoNFSe::ve101) {}
};

}  // namespace orvo::nfse
