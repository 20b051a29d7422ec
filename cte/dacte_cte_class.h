// cte/dacte_cte_class.h — the DACTE printer as the CT-e component sees it: the DACTE settings,
// the two-way link with the CT-e component, and the eight print operations. This base prints
// nothing: each operation raises its own name; the report forms of the printing layer derive
// from it and print.
#pragma once
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "dfe/dfe_report.h"

namespace orvo::cte {

class TCTe;
class TOrvoCTe;

// Where the receipt stub stands, and how it is laid out.
enum class TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };

class TOrvoCTeDACTEClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoCTeDACTEClass(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoCTeDACTEClass() override;

  // The CT-e component this printer prints for (not owned). Linking unlinks the previous one
  // (clearing its DACTE when it still names this printer) and links the new one back; none
  // only unlinks.
  TOrvoCTe* OrvoCTE() const { return FOrvoCTE; }
  void SetOrvoCTE(TOrvoCTe* AValue);
  // The linked component going away leaves the printer unlinked.
  void Notification(const foundation::TOrvoComponent* AComponent) override;
  // The character the observation texts use for a line break: the linked component's setting,
  // "|" without one.
  std::string CaractereQuebraDeLinha() const;
  // The PDF folder of the linked component's first CT-e: the component's document folder with
  // its literal ("CTe", "CTeOS") when AdicionarLiteral asks for it, by issue date when
  // EmissaoPathCTe asks for it; unchanged without a linked component or CT-e.
  std::string MontarPastaPDF(const std::string& APasta) override;

  bool ImprimirHoraSaida = false;
  std::string ImprimirHoraSaida_Hora;
  dfe::TOrvoTipoImpressao TipoDACTE = dfe::TOrvoTipoImpressao::tiSemGeracao;
  TqzdTamanhoPapel TamanhoPapel = TqzdTamanhoPapel::tpA4;
  std::string Protocolo;
  bool Cancelada = false;
  bool ExibeResumoCanhoto = false;
  bool EPECEnviado = false;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
  bool ImprimeDescPorc = false;
  // The file the last PDF print wrote (several, one a line, for the events).
  std::string ArquivoPDF;

  // Each prints the given CT-e or, without one, every document of the linked component's list
  // (the events and the voiding: the component's event message or voiding message). The
  // stream form writes the PDF into AStream.
  virtual void ImprimirDACTe(const TCTe* ACTe = nullptr);
  virtual void ImprimirDACTePDF(const TCTe* ACTe = nullptr);
  virtual void ImprimirDACTePDF(std::string& AStream, const TCTe* ACTe = nullptr);
  virtual void ImprimirEVENTO(const TCTe* ACTe = nullptr);
  virtual void ImprimirEVENTOPDF(const TCTe* ACTe = nullptr);
  virtual void ImprimirEVENTOPDF(std::string& AStream, const TCTe* ACTe = nullptr);
  virtual void ImprimirINUTILIZACAO(const TCTe* ACTe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TCTe* ACTe = nullptr);

 private:
  TOrvoCTe* FOrvoCTE = nullptr;
};

}  // namespace orvo::cte
