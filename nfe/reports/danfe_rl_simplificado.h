// nfe/reports/danfe_rl_simplificado.h — the simplified DANFE on a roll 90 mm wide whose page grows
// with its content: access key with its barcode and protocol, issuer, identification, recipient
// with the status message, the items, totals, billing, up to fifteen duplicates, approximate
// taxes and additional information. With Etiqueta the same form prints a shorter variant
// without items, taxes, billing and duplicates. Also the texts it shares with the label form.
#pragma once
#include <string>

#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::reports {

// ---- What the simplified and label forms print alike -----------------------------------------

// The document's number: "000.001.234" with FormatarNumeroDocumento, else plain digits.
std::string NumeroDoDANFeSimplificado(const TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota);
// The issuer's printed name, its address and "CNPJ: ... IE: ...", one a line.
std::string LinhasDoEmitenteSimplificado(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota);
// The key band: barcode, key in blocks of four, the protocol's description and text.
void PreencherChaveSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                const nfe::TNFe& nota);
// The emission form, entry/exit, number and series, issue date.
void PreencherIdentificacaoSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                        const nfe::TNFe& nota);
// The recipient's lines and the status message under them (the last message that applies).
void PreencherDestinatarioSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                       const nfe::TNFe& nota);

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
 public:
  TfrlDANFeRLSimplificado();

  void Escalar(double fator) override;

  report::Band* rlb01_Chave = nullptr;
  report::Band* rlb02_Emitente = nullptr;
  report::Band* rlb03_DadosGerais = nullptr;
  report::Band* rlb04_Destinatario = nullptr;
  report::Band* rlb05a_Cab_Itens = nullptr;
  report::SubDetail* subItens = nullptr;
  report::Band* rlb05b_Desc_Itens = nullptr;
  report::Band* rlb05b_Desc_Itens_Cont = nullptr;
  report::Band* rlb06a_Totais = nullptr;
  report::Band* rlbFaturaReal = nullptr;
  report::Band* rlbFatura = nullptr;
  report::Band* rlb06b_Tributos = nullptr;
  report::Band* rlb06a_Totais_Etiqueta = nullptr;
  report::Band* RLBand1 = nullptr;
  report::Band* rlb05c_Lin_Itens = nullptr;

  int FNumItem = 0;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // The report's before-print: title, margins, the product-code width, the Etiqueta variant,
  // billing, duplicates and taxes.
  void RLNFeBeforePrint();

 private:
  void CriarBandas();
  void rlb02_EmitenteBeforePrint();
  void rlb05b_Desc_ItensBeforePrint();
  void rlb06a_TotaisBeforePrint();
  void rlb06b_TributosBeforePrint();
  void RLBand1BeforePrint();
  void Fatura();
  void Duplicatas();

  BandasDoFormulario FBandas;
};

}  // namespace orvo::reports
