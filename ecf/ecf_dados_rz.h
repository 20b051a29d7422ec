// ecf/ecf_dados_rz.h — the Z-reduction record: what the printer's counters and totalizers held
// when the fiscal day was closed, the totals derived from them and its INI-style text. Every
// counter and amount has a "not informed" value, -1, so a figure the printer lacks is left out
// of the text instead of written as a false zero.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_tabelas.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

class TOrvoECFDadosRZ {
 public:
  TOrvoECFDadosRZ();

  int32_t COO, CFD;
  double CancelamentoISSQN;
  int32_t GNFC, CRO;
  double ValorVendaBruta;
  TOrvoECFComprovantesNaoFiscais TotalizadoresNaoFiscais{true};
  // The ICMS and ISSQN rates refer to entries of TodasAliquotas.
  TOrvoECFAliquotas ICMS{false};
  TOrvoECFAliquotas TodasAliquotas{true};
  double AcrescimoICMS, DescontoICMS, NaoTributadoICMS;
  TOrvoECFRelatoriosGerenciais RelatorioGerencial{true};
  int32_t CRZ;
  TOrvoECFAliquotas ISSQN{false};
  int32_t GRG;
  double ValorGrandeTotal, AcrescimoISSQN, NaoTributadoISSQN, IsentoICMS, SubstituicaoTributariaICMS;
  rtl::TDateTime DataDaImpressora, DataHoraEmissao;
  double TotalOperacaoNaoFiscal, DescontoISSQN, CancelamentoOPNF, AcrescimoOPNF, DescontoOPNF, CancelamentoICMS;
  int32_t GNF;
  double IsentoISSQN, SubstituicaoTributariaISSQN, VendaLiquida;
  int32_t CFC, CCF;
  double TotalISSQN, TotalICMS;
  int32_t CDC, CCDC, NCN;
  rtl::TDateTime DataDoMovimento() const { return FDataDoMovimento; }
  // Keeps the date only.
  void SetDataDoMovimento(rtl::TDateTime AValue);
  TOrvoECFFormasPagamento MeiosDePagamento{true};
  std::string NumeroCOOInicial, NumeroDoECF, NumeroDeSerie, NumeroDeSerieMFD, NumeroDaLoja;
  double TotalTroco;

  void Clear();
  // Takes the rate over: into TodasAliquotas, then ISSQN ("S") or ICMS, whose position it keeps.
  void AdicionaAliquota(TOrvoECFAliquota* AliqZ);
  // Fills the totals the printer did not give from the ones it gave.
  void CalculaValoresVirtuais();
  std::string MontaDadosReducaoZ() const;

 private:
  rtl::TDateTime FDataDoMovimento = 0;
};

// A driver's reading of the record (`Ler`, which fills `rz` as it goes and returns its text): one
// that fails leaves the record cleared, every figure not informed, for a record half filled from
// an answer that did not read is no reduction's record; the error passes on.
template <class Ler>
std::string LerDadosRZOuLimpar(TOrvoECFDadosRZ& rz, Ler&& ler) {
  try {
    return ler();
  } catch (...) {
    rz.Clear();
    throw;
  }
}

}  // namespace orvo::ecf
