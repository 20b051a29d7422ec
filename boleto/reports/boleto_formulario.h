// boleto/reports/boleto_formulario.h — the report form of the bank slips, shared by the standard
// layout and the others: the current title, the value rules every layout prints by (bank number,
// beneficiary line, dates, money, payer address, instructions, barcode, typed line) and the
// boxed fields the forms are drawn with.
#pragma once
#include <initializer_list>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "boleto/reports/boleto_relatorio.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/common/formulario_rl.h"

namespace orvo::boleto {

inline constexpr double kLargura = 760;      // the slip's width on an A4 sheet (units)
inline constexpr double kDireita = 560;      // where the right column of the form starts
inline constexpr double kLinha = 26;         // a row of boxes
inline constexpr double kAlturaFicha = 445;  // the compensation form, room for a PIX QR code beside the bars

// One box of a column of boxes: the value label's name and the caption.
struct CaixaDaColuna {
  const char* nome;
  const char* titulo;
};

class TOrvoBoletoFCFortesFr {
 public:
  explicit TOrvoBoletoFCFortesFr(TOrvoBoletoFCFortes& ABoletoFC);

  TOrvoBoletoFCFortes& BoletoFC() const { return fBoletoFC; }
  TOrvoBoleto& Boleto() const { return *fBoletoFC.OrvoBoleto(); }
  // The report of the layout, with its record loop over the titles.
  report::Report& Relatorio() { return fRelatorio; }
  reports::BandasDoFormulario& Bandas() { return fBandas; }
  // The title being printed: IndiceImprimirIndividual's in individual mode, else the record's.
  TOrvoTitulo& Titulo() const;

  // Shared value rules.
  std::string NumeroBanco() const;  // "001-9"; a digit of 10 or more prints "X"
  std::string LinhaCedente() const;  // name - "CPF: "/"CNPJ: "/"DOC.: " document
  static std::string Data(TDateTime d);                // dd/mm/yyyy
  static std::string DataOuVazio(TDateTime d);         // empty for 0
  static std::string DataProcessamento(TDateTime d);   // today for 0
  static std::string Dinheiro(double v);               // 1.234,56
  static std::string DinheiroOuVazio(double v);        // empty when not above 0
  std::string Moeda() const;                           // EspecieMod, or "R$"
  std::string DocumentoSacado() const;                 // masked CPF/CNPJ
  std::string EnderecoSacadoLongo() const;
  std::string EnderecoCedenteComFone() const;          // the receipt's beneficiary address
  // The payer's and the beneficiary's address with the CEP after the street and before the district.
  std::string EnderecoSacadoComCEP() const;
  std::string EnderecoCedenteComCEP() const;
  // An address of the parts there are: each part that is not blank, after its separator when a
  // part was written before it, so an empty number, complement or district leaves no ",  ,"
  // behind. A part's caption (`rotulo`, "CEP: ") is written only with the part.
  struct ParteEndereco {
    std::string_view separador;
    std::string_view texto;
    std::string_view rotulo = {};
  };
  static std::string Endereco(std::initializer_list<ParteEndereco> partes);
  // "name - CPF: doc" of the guarantor, and its long address; empty without a guarantor name.
  std::string BeneficiarioFinal() const;
  std::string EnderecoBeneficiarioFinal() const;
  // The title's messages and the component's standard ones.
  std::string Instrucoes() const;
  std::string Orientacoes() const;
  // The 44 digits of the title's barcode; raises when the bank gives a code no Interleaved 2 of
  // 5 symbol can carry (a slip without bars cannot be paid).
  std::string CodigoBarras() const;
  std::string LinhaDigitavel(const std::string& barras) const;

  // Drawing helpers: a framed box with its caption on top and a value label named `nome`.
  report::Label& Campo(report::Band& b, const std::string& nome, const std::string& titulo, double x, double y, double w,
                       double h, report::Alignment al = report::Alignment::Left, double tamanho = 8,
                       bool negrito = false);
  report::Image& Logo(report::Band& b, const std::string& nome, double x, double y, double w, double h);
  report::Barcode& Barras(report::Band& b, const std::string& nome, double x, double y, double w, double h);
  report::Barcode& QRCode(report::Band& b, const std::string& nome);
  // The head of a slip part: the bank logo (`prefixo` + "Logo") and the bank number
  // (`prefixo` + "NumeroBanco") between two rules, from (x0, y0).
  void CabecalhoDoBanco(report::Band& b, const std::string& prefixo, double x0 = 0, double y0 = 0);
  // A box with its caption and two small lines: `nome` and `linha2`.
  void CaixaDeDuasLinhas(report::Band& b, const std::string& nome, const std::string& linha2, const std::string& titulo,
                         double x, double y, double w);
  // The courier's part: who received it (the two captions given), date and signature, and the
  // nine reasons of no delivery under `tituloMotivo`; `altura` 70 units from `y`.
  void CaixasDoEntregador(report::Band& b, double y, const char* recebemos, const char* caracteristicas,
                          const char* tituloMotivo);
  // Writes the caption of the label named on the band.
  void Texto(report::Band& b, const std::string& nome, const std::string& texto) const;
  // Fills the instruction box (the memo "Instrucoes"): the lines at the box's own size, lowered
  // half a point at a time down to 5 points until every line shows; with no bank orientations the
  // box reaches down over theirs. Instructions that do not fit even then raise EOrvoBoleto naming
  // the title and how many lines the box holds: a slip is never printed with some left out.
  void PreencherInstrucoes(report::Band& b, const std::string& texto) const;
  // Loads the bank logo into the image named on the band: the file is looked for once a print
  // and its picture shown on every slip of it (the component's event, when set, is asked each
  // time).
  void CarregarLogo(report::Band& b, const std::string& nome) const;
  // Draws the barcode and typed line of the current title into the named elements.
  void PreencherCodigo(report::Band& b, const std::string& barras, const std::string& linha) const;
  // The PIX QR code of the current title drawn in the area, or hidden when it has none.
  void PreencherQRCode(report::Band& b, const std::string& nome, double x, double y, double w, double h) const;

  // The layouts; each adds its bands to the report and sets its paper.
  void LayoutBoleto();
  void BoletoCarne();
  void BoletoReciboTopo();
  void LayoutFaturaDetal();
  void LayoutTermica();
  void LayoutServicos();
  void LayoutCarneA5();
  // Boxes one under the other from (x, y), each `altura` high; returns the bottom.
  double Coluna(report::Band& b, double x, double y, double largura, double altura,
                std::initializer_list<CaixaDaColuna> caixas, double tamanho = 8);
  // "001 /" and "012": the instalment and the number of instalments.
  std::string Parcela() const;
  std::string TotalParcelas() const;
  // A band that starts a page for every title but the first.
  void NovaPaginaPorTitulo();

  // The slip's compensation form (and, with `recibo`, the payer's receipt laid the same way)
  // from (x0, y0), `largura` wide: kAlturaFicha units high with the bar code, 372 as a receipt.
  void FichaPadrao(report::Band& b, bool recibo, double x0 = 0, double y0 = 0, double largura = 760);
  void PreencherFichaPadrao(report::Band& b, bool recibo);
  // The delivery receipt the courier signs: RLBand4 of lPadraoEntrega (`segundo` false, with the
  // payment place and the company logo) or the one of lPadraoEntrega2 (with the typed line).
  void ComprovanteEntrega(report::Band& b, bool segundo);
  void PreencherComprovanteEntrega(report::Band& b, bool segundo);
  // The PIX band of lPadraoPIX: beneficiary, value, copy-and-paste text and QR code.
  void BandaPix(report::Band& b);
  void PreencherBandaPix(report::Band& b);

 private:
  TOrvoBoletoFCFortes& fBoletoFC;
  report::Report fRelatorio;
  reports::BandasDoFormulario fBandas;
  int fIndice = 0;
  // The bank logo of this print, once looked for.
  mutable bool fLogoProcurado = false;
  mutable std::shared_ptr<const report::Bitmap> fLogo;
};

// The margins of a layout (mm), replaced by the component's where it sets them.
void AplicarMargens(report::PageSetup& p, TOrvoBoletoFCClass& fc, double esquerda, double topo, double direita,
                    double inferior, bool doComponente = true);

}  // namespace orvo::boleto
