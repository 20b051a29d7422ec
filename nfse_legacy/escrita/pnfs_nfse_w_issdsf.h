// nfse_legacy/escrita/pnfs_nfse_w_issdsf.h — the writers of the DSF layout family: one RPS as
// the "RPS" element of DSF and CTA (TNFSeW_ISSDSF) and of Siat (TNFSeW_Siat, the same document
// with four differences: the provider's name never taken from Prestador, the foreign taker's
// document always, no service code, item unit values with four decimals).
//
// Its "Assinatura" is no key signature: the lower-case hexadecimal SHA-1 of a 94-character text
// of fixed-width fields of the note, in Windows-1252 bytes (TextoAssinaturaRpsDSF), taken from the
// values the RPS carries (a note without series is signed with the "NF" it is written with). The
// replaced RPS number comes before the replaced NFS-e number, as the layout's schema orders them;
// the RPS group carries the identifier attribute only when the provider names one. Municipalities
// are written as their four-digit TOM codes; phones are split into area code and number. A taker
// or service municipality code that is empty or no number is written as an empty element with
// its alert (a foreign taker has no city), never a stop: the writers' convention is alerts.
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

namespace issdsf {

// The providers of TNFSeW_ISSDSF that write the foreign taker's document (Siat always does).
inline constexpr TConjuntoProvedores kDocTomadorEstrangeiro = {proIssDSF};
// The providers of TNFSeW_ISSDSF that write the service code (Siat never does).
inline constexpr TConjuntoProvedores kCodigoServico = {proCTA};

struct TConjuntoNomeado {
  std::string_view Nome;
  const TConjuntoProvedores* Conjunto;
};
inline constexpr TConjuntoNomeado kConjuntos[] = {
    {"kDocTomadorEstrangeiro", &kDocTomadorEstrangeiro},
    {"kCodigoServico", &kCodigoServico},
};

}  // namespace issdsf

// The signature text of the note (UTF-8; eleven fixed-width parts, 94 characters when each part
// fills its width): the provider's registration, series, RPS number, RPS date, taxation letter,
// situation, ISS withheld, services less deductions, deductions, CNAE and the taker's document.
std::string TextoAssinaturaRpsDSF(const TNFSe& ANFSe);
// The "Assinatura" value: SHA-1 of TextoAssinaturaRpsDSF in Windows-1252 bytes, 40 lower-case
// hexadecimal digits.
std::string AssinaturaRpsDSF(const TNFSe& ANFSe);
// A phone's area code and number: 11 digits beginning with "0" give digits 2-3 and the last 8,
// other 11 digits the first 2 and the last 9, 10 digits the first 2 and the last 8, any other
// count no area code and every digit.
void SepararTelefoneDSF(std::string_view ATelefone, std::string& ADDD, std::string& ANumero);

class TNFSeW_ISSDSF : public TNFSeWClass {
 public:
  explicit TNFSeW_ISSDSF(TNFSeW& AOwner) : TNFSeWClass(AOwner) {}

  std::string ClassName() const override { return "TNFSeW_ISSDSF"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

  // The RPS situation letter of the last run: "N" normal, "C" cancelled.
  std::string Situacao;
  // The collection letter of the last run: "A" normal, "R" withheld, empty for substitution.
  std::string TipoRecolhimento;

 protected:
  // Siat's writer is this one with its four differences.
  TNFSeW_ISSDSF(TNFSeW& AOwner, bool ASiat) : TNFSeWClass(AOwner), FSiat(ASiat) {}

 private:
  void GerarRPS();
  void GerarPrestadorEIdentificacao();
  void GerarTomador();
  void GerarServico();
  void GerarTelefonesECancelamento();
  void GerarDeducoes();
  void GerarItens();
  // A municipality as its TOM code, or an empty element with its alert when the code is no number.
  void GerarMunicipioTOM(std::string_view ATag, std::string_view ACodigoIBGE);

  bool FSiat = false;
};

class TNFSeW_Siat : public TNFSeW_ISSDSF {
 public:
  explicit TNFSeW_Siat(TNFSeW& AOwner) : TNFSeW_ISSDSF(AOwner, true) {}

  std::string ClassName() const override { return "TNFSeW_Siat"; }
};

}  // namespace orvo::nfse_legacy
