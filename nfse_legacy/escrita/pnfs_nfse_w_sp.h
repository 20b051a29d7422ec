// nfse_legacy/escrita/pnfs_nfse_w_sp.h — the writer of the SP layout (São Paulo and Blumenau): one
// RPS as the "RPS" element with the RPS key, type, date, status and taxation, the amounts, the
// taker, an optional intermediary, the description, the approximate tax burden and the civil
// construction references.
//
// Its "Assinatura" is not computed here: the note list signs the note's fixed-width text (RSA-SHA1)
// before it generates the XML, and the writer copies the note's Assinatura unchanged (empty, with
// its alert, when the XML is generated without signing). While it runs, whole amounts are written
// without decimals ("980") and others with two ("980.40"); the service rate is a fraction for São
// Paulo ("0.03" for 3%) and a percentage for Blumenau ("3.00").
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

namespace sp {

// The providers whose service rate is written as a fraction (the rate divided by 100).
inline constexpr TConjuntoProvedores kAliquotaEmFracao = {proSP};
// The providers that write the municipality of the service for a taxation outside their own.
inline constexpr TConjuntoProvedores kMunicipioPrestacao = {proSP};

struct TConjuntoNomeado {
  std::string_view Nome;
  const TConjuntoProvedores* Conjunto;
};
inline constexpr TConjuntoNomeado kConjuntos[] = {
    {"kAliquotaEmFracao", &kAliquotaEmFracao},
    {"kMunicipioPrestacao", &kMunicipioPrestacao},
};

}  // namespace sp

class TNFSeW_SP : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SP"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarRPS();
  void GerarTomador();
  void GerarIntermediario();
  // The service rate's text: "0" for a rate of 0 or below, else "0.00##" with a point.
  std::string TextoAliquota() const;
};

}  // namespace orvo::nfse_legacy
