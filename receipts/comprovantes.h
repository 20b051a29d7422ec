// receipts/comprovantes.h — the sale-type receipts printed from "COMPROVANTE.INI" on an 84 mm
// roll: the sale, contract and quote receipt (the standard model A, with a larger-spacing
// layout, the model M and the summary model R), the pre-sale order (model B, printed twice
// by "CPE.prevenda"), the fuel-station sale and the 20-column sale.
//
// The form is made for one command. Its creation reads the switches of "Vestrel_DFe.ini"
// (section `Geral`: `MaiorEsp`, `ModeloImp40Col` and the header settings) and counts the
// items of the file; every band reads the file again when it prints (a file that did not
// change on disk is not read twice).
//
// Texts and rules:
//   - title of the document block: "VENDA OR" when `compra`.`Orcamento` is "S", else
//     "CONTRATO DE COMPRA" when `Termo` is on, else "DADOS DA COMPRA";
//   - `SubTotal`, `Desconto` and `Total` are numbers written with the decimal comma and no
//     thousands marks, printed "###,###,##0.00"; a value that is no such number stops the
//     receipt with "[compra] <key>="<value>": não é um número"; `Abatimento`, `Pago` and
//     `Troco` print as written;
//   - a few stores asked for rules of their own, found by a word in the store's name or the
//     payment plan (letter case aside): the exchange-rights note, the pre-sale with prices,
//     and the store card's annuity line among the observations.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/report/elements.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"
#include "receipts/parcelas_comprovante.h"

namespace orvo::receipts {

// The observation line that replaces the fourth one for the store card's plans.
inline constexpr const char* kAnuidadeCartao = "** ANUIDADE DE R$ 8,99 CARTAO BELVO **";

class TfrmComprovantes : public TfrmComprovante {
 public:
  explicit TfrmComprovantes(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmComprovantes"; }

  // The models; their bands and controls are found by name (Report::FindBand, Band::Find).
  reports::TRLReport Modelo40ColA;    // standard (and its larger-spacing layout)
  reports::TRLReport Modelo40ColM;
  reports::TRLReport Modelo40ColR;    // summary: no items
  reports::TRLReport Modelo40ColB;    // pre-sale order
  reports::TRLReport Modelo40ColGas;  // fuel station
  reports::TRLReport Modelo20Col;

  // The instalment lists that are grids.
  TGradeParcelas rlbParcelas, rlbParcelas2, rlbParcelasM, rlbParcelas20Col, RLBand11;

  // The next item of the second item line of models A and M; fSeqProd serves the first line
  // and the record loop.
  int fSeqProd2 = 1;
  int fSeqParc = 1;

 protected:
  void FormCreate() override;

 private:
  // Each builds one model's bands and handlers.
  void MontarModeloA();
  void MontarModeloM();
  void MontarModeloR();
  void MontarModeloB();
  void MontarModeloGas();
  void MontarModelo20Col();
  // The document blocks of a 40-column model; `obs` names the model's observation block,
  // whose exchange-rights note they decide.
  struct TDesenhoTopo {
    const char* nome;
    const char* sufixo;
    double passo;  // units a row
  };
  void CriarTopos(reports::TRLReport& r, std::initializer_list<TDesenhoTopo> topos, const char* obs, double w,
                  bool itens);
  // The two item lines of models A and M: code and description (advancing fSeqProd), then
  // the quantities, price and total (advancing fSeqProd2).
  void CriarLinhasDoItem(reports::TRLReport& r, const char* primeira, const std::string& s1, const char* segunda,
                         const std::string& s2, double w);
  // An instalment grid rebuilt from the file each time it prints, filtered or by number.
  void LigarGrade(TGradeParcelas& grade, bool filtrar);
  // What every model does when it starts a run: the items from the first again.
  void LigarInicio(reports::TRLReport& modelo);
  // The receipt file as it stands now.
  std::shared_ptr<const TArquivoComprovante> Comprovante() { return FComprovante.Ler(); }
  // The item section of the counter for an item band; empty when the list ended there (the
  // band is then not printed and the loop ends).
  std::string SecaoDoItem(int& contador, bool& PrintIt, const TArquivoComprovante& ini);

  TLeitorDeComprovante FComprovante;
  TBlocoLogo FLogoA, FLogoB, FLogoM, FLogoR;
  report::Band* FEmpresaA = nullptr;
  report::Band* FEmpresa2 = nullptr;
  report::Band* FEmpresaM = nullptr;
  report::Band* FEmpresaR = nullptr;
  report::Band* FEmpresa20Col = nullptr;
};

}  // namespace orvo::receipts
