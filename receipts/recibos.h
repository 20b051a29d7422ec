// receipts/recibos.h — the store's receipts for paid instalments ("COMPROVANTE DE PAGAMENTO"),
// from "RECIBO.INI" in the program folder:
//   TfrmRecibos: one paid title (section `titulo`), 40 columns, on an 85 mm roll;
//   TfrmRecibosUnico: any number of paid titles (sections "Titulo001", "Titulo002"...) with the
//   amounts paid added up by payment kind, in 40 (Modelo40ColA) or 20 columns (Modelo20ColA).
// Both show the company block by `bEmpCpe` and the logo block by `bLogoCpeRecibo` of section
// `Geral` of "Vestrel_DFe.ini". The single receipt's logo is the picture `empresa`/`Logo` names
// in the program folder; the configured `LogoCpe` shows only on the receipt of many titles.
#pragma once
#include <array>
#include <string>

#include "platform/report/elements.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr const char* kArquivoRecibo = "RECIBO.INI";

class TfrmRecibos : public TfrmComprovante {
 public:
  explicit TfrmRecibos(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmRecibos"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  TBlocoEmpresa rlbEmpresa;
  report::Band* rlbTopo = nullptr;  // the receipt box

 protected:
  void FormCreate() override;

 private:
  void rlbTopoBeforePrint();

  std::string FArquivo;
};

// The payment kinds the receipt of many titles adds up, in the order their totals are listed.
inline constexpr std::array<const char*, 10> kFormasDePagamento = {
    "DINHEIRO",   "CHEQUE", "CARTAO CREDITO",  "CARTAO DEBITO", "FINANCEIRA",
    "HAVER",      "PIX",    "TICKET REFEICAO", "PERMUTA",       "LINK PAGAMENTO",
};
// The kind a title's `Forma` (trimmed, exact) counts under: its place in kFormasDePagamento
// ("DEPOSITO / PIX" is PIX, "VALE ALIMENTACAO" is TICKET REFEICAO), or -1 for any other text.
int ClassificarFormaDePagamento(const std::string& forma);

class TfrmRecibosUnico : public TfrmComprovante {
 public:
  // The payment summary has eight places; kinds past the eighth with a total are not shown.
  static constexpr int kVagasDeForma = 8;

  explicit TfrmRecibosUnico(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmRecibosUnico"; }

  // One model's bands, in printing order. fSeqProd is the next title, fEOF their number.
  struct TModelo {
    reports::TRLReport Relatorio;
    TBlocoLogo rlbLogo;
    TBlocoEmpresa rlbEmpresa;
    report::Band* rlbTopo = nullptr;      // title, client
    report::Band* rlbParcelas = nullptr;  // one paid title
    report::Band* RLFormas = nullptr;     // the totals by payment kind
    report::Band* rlbTotais = nullptr;    // totals of the file and the closing block
    std::array<report::Label*, kVagasDeForma> FormaNome{};
    std::array<report::Label*, kVagasDeForma> FormaValor{};
  };
  TModelo Modelo40ColA;
  TModelo Modelo20ColA;

  // The amounts paid by kind so far (in the order of kFormasDePagamento).
  std::array<double, kFormasDePagamento.size()> Totais{};

  // Shows one place of the payment summary (1 to kVagasDeForma) with the kind and its total.
  void SetarForma(TModelo& modelo, int vaga, const std::string& forma, double valor);

 protected:
  void FormCreate() override;

 private:
  void Montar(TModelo& modelo, bool vinte_colunas);
  void rlbTopoBeforePrint(TModelo& modelo);
  void rlbParcelasBeforePrint(TModelo& modelo, bool& PrintIt);
  void RLFormasBeforePrint(TModelo& modelo, bool& PrintIt);

  std::string FArquivo;
};

}  // namespace orvo::receipts
