// nfse/providers/publica/nfse_w_publica.h — the Publica RPS writer and reader.
//
// The RPS is the ABRASF 1.00 one (the rate as a fraction unless the municipality says
// "NaoDividir100", no CNAE, municipal taxation code or special regime, the complementary
// information when filled) with Publica's additions: the place of service, the provider's
// country, the NBS code and the foreign trade after the service; the unit, federal taxes and
// municipal immunity after the values; the taker's address with "Cep" before "CodigoPais" and the
// municipality's name last; the recipient, the property, the payment condition with its
// instalments and a construction work identified by its kind.
//
// The reader reads back the payment condition and the construction work; the instalments of the
// INI form are the sections "Parcelas01", "Parcelas02"...
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // The family's options, then Publica's: "Servico" closed by the municipality and country of the
  // service, "cNBS" and the foreign trade group; "Valores" by the service unit, the federal taxes
  // and the municipal taxation; the taker's address with "Cep" before "CodigoPais" and closed by
  // the municipality's name.
  void AjustarOpcoesGravacao() override;
  // Only for a work of kind 1 (its address) or 2 (its code).
  TNode GravarConstrucaoCivil() override;
  // Nothing without instalments; more than ten are all written, with an alert.
  TNode GravarCondicaoPagamento() override;
  std::vector<TNode> GravarParcelas() override;
  // Nothing without the recipient's name.
  TNode GravarDestinatario() override;
  // Nothing without the property's CIB or a postal code.
  TNode GravarImovel() override;

  // Only when the currency is given.
  TNode GravarComExt();
  // When there is a federal withholding or a PIS/COFINS situation; "PisCofins" only with the latter.
  TNode GravarTributosFederais();
  TNode GravarPisCofins();
  // Only for an immune service.
  TNode GravarTribMun();
  TNode GravarEnderecoDestinatario();
  TNode GravarEnderecoImovel();

 private:
  struct TEnderecoPublica;
  TNode GravarEnderecoPublica(const TEnderecoPublica& AEndereco);
};

class TNFSeR_Publica : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_Publica"; }
  // The layout's reading, then the payment condition of "InfNfse".
  void ExtrairInfNfse(TNode ANode) override;
  void ExtrairConstrucaoCivil(TNode ANode) override;
  void ExtrairCondicaoPagamento(TNode ANode) override;
  // "Parcelas01", "Parcelas02"... up to the first without a "Parcela" (or with "FIM").
  void LerSecaoParcelas(const rtl::TMemIniFile& AINIRec) override;
};

}  // namespace orvo::nfse
