// receipts/ordem_servico.h — the service order receipts ("CPE.os"): an object (typically a
// mobile phone) a customer leaves for repair, from "COMPROVANTE.INI", on the 40-column roll.
//
// `compra`/`tipo` exactly "S" makes the exit receipt ("RECIBO DE SAIDA": exit date, technical
// report, parts and services charged, totals and warranty); anything else the entry receipt
// ("RECIBO DE ENTRADA"). Both carry the customer, the object, the problem description, the
// accessories checklist, the items and the signatures of customer and technician.
//
// `SubTotal`, `Desconto` and `Total` are decimal numbers in the program's regional form,
// printed "###,###,##0.00"; they are read before each frame is drawn, so a value that is no
// such number (an empty one included) stops the print, on entry receipts too. `Abatimento`,
// `Pago` and `Troco` print as written. The header follows the sale receipts' settings
// (`bEmpCpe`, `LogoCpe`, `bLogoCpe`).
#pragma once
#include <array>
#include <string>

#include "platform/report/elements.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

class TfrmOS : public TfrmComprovante {
 public:
  explicit TfrmOS(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmOS"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  TBlocoEmpresa rlbEmpresa;
  report::Band* rlbTopo = nullptr;
  report::Band* RLBand6 = nullptr;  // the checklist
  report::Band* rlbObs = nullptr;
  report::Band* rlbLaudo = nullptr;
  report::Band* rlbProdutos = nullptr;
  report::Band* rlbTotais = nullptr;
  report::Band* rlbTermo = nullptr;
  report::Band* RlbAss = nullptr;
  report::Band* RLBand5 = nullptr;

 protected:
  void FormCreate() override;

 private:
  std::string Arquivo() const;
  void MontarTopo(double largura);
  void MontarQuadros(double largura);
  void MontarItens(double largura);
  void MontarResumo(double largura);
  void TopoBeforePrint();
  // Before each frame: the three numbers formatted and the three amounts as written.
  void PreencherTotais();
  void ProdutosBeforePrint(bool& PrintIt);

  // An exit receipt ("[compra] tipo=S"), as the form's creation read it; else an entry receipt.
  bool FReciboDeSaida = false;
  // The exit date line, shown on exit receipts only.
  std::array<report::Label*, 3> FSaida{};
  std::array<report::Label*, 4> FObs{};
  std::array<report::Label*, 4> FLaudo{};
  std::array<report::Label*, 6> FTotais{};  // SubTotal, Desconto, Abatimento, Total, Pago, Troco
  report::Label* FTitulo = nullptr;
  report::Label* FCliente = nullptr;
  report::Memo* FEndereco = nullptr;
  struct TCampo {
    report::Label* rotulo;
    const char* secao;
    const char* chave;
  };
  std::vector<TCampo> FCampos;
  // Where the document block's elements are designed; the exit line and the address move them.
  std::vector<std::pair<report::Element*, std::pair<double, double>>> FDesenhoTopo;

  struct TLinhaItem {
    report::Label* Codigo = nullptr;
    report::Memo* Descricao = nullptr;
    report::Label* QtdTot = nullptr;
    report::Label* Menos = nullptr;
    report::Label* QtdDesc = nullptr;
    report::Label* Igual = nullptr;
    report::Label* Qtd = nullptr;
    report::Label* Preco = nullptr;
    report::Label* Total = nullptr;
  } FItem;
};

}  // namespace orvo::receipts
