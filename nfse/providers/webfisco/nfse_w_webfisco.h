// nfse/providers/webfisco/nfse_w_webfisco.h — the WebFisco RPS: one flat "EnvNfe" document whose
// children are short field names, every one of them present in every document, in a fixed order.
//
// Version 1.00 spreads the note over numbered slots: twelve instalment slots (the first six carry
// the note's instalments), three service-item slots followed by five constant ones, eight Simples
// Nacional slots of which only the first carries a value, and five empty rows of four elements:
// 203 elements in production, 201 in homologation (no "usuario" nor "pass"). Version 1.01 sends one
// service item, the approximate tax percentages and the PIS/COFINS base: 99 and 97 elements.
//
// Each document is a list of field rows (element, value, format, size limits) built from the note;
// every row becomes exactly one element, so the counts hold whatever the note holds. A filled field
// carries xsi:type="xsd:string" (the SOAP envelope declares the prefix); an empty one is an empty
// element without the attribute and the alert "Nenhum valor informado". Sizes only raise alerts.
//
// A note without any service item is still written: its item fields are empty, with their alerts.
#pragma once
#include <string>
#include <vector>

#include "nfse/xml/nfse_xml_writer.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

// One field of "EnvNfe": its element, its type for GerarCampo (tcStr, tcDe2, tcDatVcto, tcInt) and
// the value, with the size limits.
struct TCampoEnvNfe {
  std::string Tag;
  TOrvoTipoCampo Tipo = TOrvoTipoCampo::tcStr;
  int16_t Min = 1;
  int16_t Max = 1;
  rtl::Variant Valor;
};

// What both versions derive from the note before writing.
struct TDerivadosWebFisco {
  bool Optante = false;
  std::string Local;    // "BR", "EXTERIOR" or "NAOINFORMADO"
  std::string NifInf;   // "1"/"0" for a taker abroad, else empty
};

class TNFSeW_WebFisco : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // The homologation value of "prf".
  static constexpr const char* kPrfHomologacao = "00.000.000/0000-00";

 protected:
  virtual TDerivadosWebFisco CalcularDerivados() const;
  // The document's rows, in order: those of the version the writer serves (VersaoNFSe).
  std::vector<TCampoEnvNfe> CamposDoDocumento(const TDerivadosWebFisco& D) const;
  std::vector<TCampoEnvNfe> CamposDoDocumento100(const TDerivadosWebFisco& D) const;
  std::vector<TCampoEnvNfe> CamposDoDocumento101(const TDerivadosWebFisco& D) const;
  // Rows shared by both versions.
  virtual void CamposDeAcesso(std::vector<TCampoEnvNfe>& C) const;  // usuario, pass, prf, usr
  std::string CnpjCpfNif(const TDerivadosWebFisco& D) const;
  std::string NifMotivo(const TDerivadosWebFisco& D) const;
  std::string PaisTomador(const TDerivadosWebFisco& D) const;
  std::string EprTomador(const TDerivadosWebFisco& D) const;
  std::string PaisLocal() const;
  std::string SitTribPisCofins() const;
  std::string DataInicioSimples(const TDerivadosWebFisco& D) const;
  // The first service item's description, empty (with its alert) for a note without items.
  std::string DescricaoPrimeiroItem() const;
  // Rows of both versions: the works' address, the event's dates, name and address, the Simples
  // Nacional taker's answer, annex and start date.
  void CamposDoEnderecoDaObra(std::vector<TCampoEnvNfe>& C) const;
  void CamposDoEvento(std::vector<TCampoEnvNfe>& C) const;
  void CamposDoSimples(std::vector<TCampoEnvNfe>& C, const TDerivadosWebFisco& D) const;
  // The amount paid: the services less the discounts and the ISS withheld.
  double ValorLiquido() const;
};

// Version 1.01 is the same writer serving that version.
using TNFSeW_WebFisco101 = TNFSeW_WebFisco;

// Row makers: a text, a decimal of two places, a date "dd/mm/yyyy", an integer; a decimal that is
// written empty (as text) unless greater than zero.
TCampoEnvNfe CampoTexto(std::string ATag, std::string AValor, int16_t AMax, int16_t AMin = 1);
TCampoEnvNfe CampoDecimal(std::string ATag, double AValor, int16_t AMax);
TCampoEnvNfe CampoData(std::string ATag, rtl::TDateTime AValor, int16_t AMax);
TCampoEnvNfe CampoInteiro(std::string ATag, int AValor, int16_t AMax);
TCampoEnvNfe CampoDecimalOuVazio(std::string ATag, double AValor, int16_t AMax);

}  // namespace orvo::nfse
