// nfe/nfe_validar_regras.h — the tax authority's business rules checked locally over one NF-e
// (model 55) or NFC-e (model 65), so that the common rejections are found before the
// document is sent.
//
// Every finding is a line that begins with the authority's rejection code and a hyphen,
// ended by CR LF, in the order the rules run; a finding about an item also names the item
// (" [nItem: n]"). Findings are never raised. When there are findings, Erros begins with a
// header line naming the document's number.
//
// Money, quantities and rates are compared on the model's fixed-point values: two values
// differ when they are more than 0.001 apart (the ICMS of an item allows 0.01, the document's
// total 0.009). Date rules count fractional days from the reference time given to Validar.
#pragma once
#include <string>

#include "nfe/codes/qzd_conversao_nfe.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

class TNFe;

class TNFeValidarRegras {
 public:
  // The document under check; not owned, and not changed.
  explicit TNFeValidarRegras(const TNFe* AOwner);

  const TNFe* NFe;

  // The settings of the component the document is meant for.
  TqzdVersaoDF VersaoDF = TqzdVersaoDF::ve400;  // the configured layout version (no rule reads it)
  TOrvoTipoAmbiente Ambiente = TOrvoTipoAmbiente::taHomologacao;  // of the web service
  int tpEmis = 1;     // the configured emission form as its code (1 normal ... 9 offline)
  int CodigoUF = 0;   // IBGE code of the authorising state
  std::string UF;     // its letters (no rule reads it)

  // The findings of the last Validar; empty when the document passed.
  std::string Erros;

  // Runs every rule with `Agora` as the reception time; true when nothing was found.
  bool Validar(rtl::TDateTime Agora);

 private:
  void AdicionarErro(const char* mensagem);
  void AdicionarErroItem(const char* mensagem, int nItem);

  void ValidarRegrasComuns();
  void ValidarRegrasNFe();
  void ValidarRegrasNFCe();
  void ValidarRegrasIdentificacaoEPartes();
  void ValidarItensETotais();
  void ValidarPagamentos();

  rtl::TDateTime FpAgora = 0;
};

}  // namespace orvo::nfe
