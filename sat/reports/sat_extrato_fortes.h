// sat/reports/sat_extrato_fortes.h — the CF-e receipt printed on the roll: the sale receipt
// (complete or summarised) and the cancellation receipt, to the printer or its preview, as a
// PDF or HTML file, or as PDF bytes. Every print makes one receipt form
// (sat/reports/sat_extrato_fortes_fr.h) and frees it before returning, also on failure.
#pragma once
#include <memory>
#include <string>

#include "sat/reports/sat_extrato_report_class.h"

namespace orvo::sat {

class TOrvoSATExtratoFortesFr;

class TOrvoSATExtratoFortes : public TOrvoSATExtratoReportClass {
 public:
  explicit TOrvoSATExtratoFortes(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoSATExtratoFortes() override;

  void ImprimirExtrato(const TCFe* ACFe = nullptr) override;
  void ImprimirExtratoResumido(const TCFe* ACFe = nullptr) override;
  void ImprimirExtratoCancelamento(const TCFe* ACFe = nullptr, const canc::TCFeCanc* ACFeCanc = nullptr) override;
  // Into the stream always as PDF, whatever Filtro says (Filtro is kept).
  void ImprimirExtrato(std::string& AStream, const TCFe* ACFe = nullptr) override;
  void ImprimirExtratoResumido(std::string& AStream, const TCFe* ACFe = nullptr) override;
  void ImprimirExtratoCancelamento(std::string& AStream, const TCFe* ACFe = nullptr,
                                   const canc::TCFeCanc* ACFeCanc = nullptr) override;

  // The roll's paper width in millimetres: LarguraBobina pixels at 96 to the inch, rounded.
  int LarguraDoPapelMM() const;
  // The report's title: "CFe-" (or "CFeCan-" for the cancellation) and the key in groups of
  // four joined by "_".
  std::string TituloDoRelatorio() const;
  // The receipt form of the prepared documents and layout, its report set to the roll: width,
  // margins, title, end space; no page break.
  std::unique_ptr<TOrvoSATExtratoFortesFr> CriarFormulario();

 private:
  // Prints the prepared documents as Filtro says (or into the stream of the print).
  void Imprimir();
};

}  // namespace orvo::sat
