// sat/sat_extrato_class.h — the CF-e receipt ("extrato") as the SAT component sees it: the
// two-way link with the component, the print options every receipt form reads and the print
// operations. This base prints nothing: each operation only takes its documents (the linked
// component's when none is given), fills the consumer-app message and sets the layout; the
// receipt forms derive from it and print.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/dfe_report.h"
#include "platform/rtl/date_time.h"

namespace orvo::sat {

class TCFe;
class TOrvoSAT;
namespace canc {
class TCFeCanc;
}

enum class TOrvoSATExtratoLayOut : std::uint8_t { lCompleto, lResumido, lCancelamento };
// Where a print goes: the printer or its preview (fiNenhum), a PDF or an HTML file; fiSVG and
// fiPNG produce nothing.
enum class TOrvoSATExtratoFiltro : std::uint8_t { fiNenhum, fiPDF, fiHTML, fiSVG, fiPNG };

class TOrvoSATExtratoClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoSATExtratoClass(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoSATExtratoClass() override;

  // The SAT component this receipt prints for (not owned). A component that is no TOrvoSAT
  // fails with "OrvoSATExtrato.SAT deve ser do tipo TOrvoSAT". Linking unlinks the previous one
  // (clearing its Extrato when it still names this receipt) and links the new one back.
  TOrvoSAT* OrvoSAT() const { return FOrvoSAT; }
  void SetOrvoSAT(foundation::TOrvoComponent* AValue);
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  bool ImprimeQRCode = true;
  // The approximate-tax value opens the taxpayer observations.
  bool ImprimeMsgOlhoNoImposto = true;
  // "CONSUMIDOR NÃO IDENTIFICADO" when the buyer has no document.
  bool ImprimeCPFNaoInformado = true;
  // Serial, date-time, buyer and app message beside the QR code instead of above and below it.
  bool ImprimeQRCodeLateral = true;
  // The logo left of the letterhead instead of above it.
  bool ImprimeLogoLateral = true;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeDescAcrescItem = true;
  // The EAN instead of the product code when the item has one.
  bool ImprimeCodigoEan = false;
  // The logo picture as its file bytes (PNG, JPEG or BMP); empty: none. Assigning copies it.
  std::string PictureLogo;
  TOrvoSATExtratoFiltro Filtro = TOrvoSATExtratoFiltro::fiNenhum;
  // The message about the consumer app printed near the QR code; filled by the first print
  // when empty.
  std::string MsgAppQRCode;

  TOrvoSATExtratoLayOut LayOut = TOrvoSATExtratoLayOut::lCompleto;
  // The documents of the current print (not owned); they keep the last print's.
  const TCFe* CFe = nullptr;
  const canc::TCFeCanc* CFeCanc = nullptr;
  // The stream the current print writes into; none between prints.
  std::string* Stream() const { return FStream; }

  // Without a document, the linked component's CF-e (and cancellation) are taken; without a
  // document and without a linked component: "Componente OrvoSAT não atribuído".
  virtual void ImprimirExtrato(const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoResumido(const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoCancelamento(const TCFe* ACFe = nullptr, const canc::TCFeCanc* ACFeCanc = nullptr);
  // The same, into AStream (the receipt forms write PDF bytes there).
  virtual void ImprimirExtrato(std::string& AStream, const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoResumido(std::string& AStream, const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoCancelamento(std::string& AStream, const TCFe* ACFe = nullptr,
                                           const canc::TCFeCanc* ACFeCanc = nullptr);

  // The receipts' PDF folder: the given folder with its separator, then "SAT".
  std::string MontarPastaPDF(const std::string& APasta) override;

  // The QR code's content: the key, the date-time "yyyymmddhhnnss", the value with two
  // decimals and a point, the buyer's document trimmed and the signature, joined by "|".
  static std::string CalcularConteudoQRCode(const std::string& ID, rtl::TDateTime dEmi_hEmi, double Valor,
                                            const std::string& CPFCNPJ, const std::string& assinaturaQRCODE);

 protected:
  // Forgets the stream of the print that ends.
  void EsquecerStream() { FStream = nullptr; }

 private:
  void Preparar(TOrvoSATExtratoLayOut ALayOut, const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc,
                std::string* AStream);
  void PreencherMsgAppQRCode();
  TOrvoSAT* FOrvoSAT = nullptr;
  std::string* FStream = nullptr;
};

}  // namespace orvo::sat
