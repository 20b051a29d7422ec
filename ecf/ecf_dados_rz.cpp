// ecf/ecf_dados_rz.cpp — the Z-reduction record and its INI text.
#include "ecf/ecf_dados_rz.h"

#include <cmath>

#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

namespace orvo::ecf {
namespace {

constexpr const char* kFimLinha = "\r\n";

const rtl::TFormatSettings& AjustesDadosRZ() { return rtl::BrazilianFormatSettings(); }

std::string Dinheiro(double valor) { return rtl::FormatFloat("0.00", valor, AjustesDadosRZ()); }
std::string Contador(int32_t valor, const char* mascara) { return rtl::FormatFloat(mascara, valor, AjustesDadosRZ()); }

void Linha(std::string& s, const char* rotulo, double valor) {
  if (valor > -1) s += std::string(rotulo) + " = " + Dinheiro(valor) + kFimLinha;
}
void LinhaContador(std::string& s, const char* rotulo, int32_t valor) {
  if (valor >= 0) s += std::string(rotulo) + " = " + Contador(valor, "000000") + kFimLinha;
}
void LinhaTexto(std::string& s, const char* rotulo, const std::string& valor) {
  if (!valor.empty()) s += std::string(rotulo) + " = " + valor + kFimLinha;
}
void LinhaData(std::string& s, const char* rotulo, rtl::TDateTime valor, const char* mascara) {
  if (valor > 0) s += std::string(rotulo) + " = " + rtl::FormatDateTime(mascara, valor, AjustesDadosRZ()) + kFimLinha;
}
void Secao(std::string& s, const char* nome) { s += std::string(kFimLinha) + nome + kFimLinha; }
std::string Indice2(const std::string& indice) { return foundation::CompletarADireita(indice, 2); }

}  // namespace

TOrvoECFDadosRZ::TOrvoECFDadosRZ() { Clear(); }

void TOrvoECFDadosRZ::SetDataDoMovimento(rtl::TDateTime AValue) {
  if (AValue != FDataDoMovimento) FDataDoMovimento = std::floor(AValue);
}

void TOrvoECFDadosRZ::Clear() {
  TotalizadoresNaoFiscais.Clear();
  ICMS.Clear();
  ISSQN.Clear();
  TodasAliquotas.Clear();
  RelatorioGerencial.Clear();
  MeiosDePagamento.Clear();
  COO = CFD = GNFC = CRO = CRZ = GRG = GNF = CFC = CCF = CDC = CCDC = NCN = -1;
  CancelamentoISSQN = ValorVendaBruta = AcrescimoICMS = DescontoICMS = NaoTributadoICMS = -1;
  ValorGrandeTotal = AcrescimoISSQN = NaoTributadoISSQN = IsentoICMS = SubstituicaoTributariaICMS = -1;
  TotalOperacaoNaoFiscal = DescontoISSQN = CancelamentoOPNF = AcrescimoOPNF = DescontoOPNF = CancelamentoICMS = -1;
  IsentoISSQN = SubstituicaoTributariaISSQN = VendaLiquida = TotalISSQN = TotalICMS = TotalTroco = -1;
  DataDaImpressora = DataHoraEmissao = 0;
  FDataDoMovimento = 0;
  NumeroCOOInicial.clear();
  NumeroDoECF.clear();
  NumeroDeSerie.clear();
  NumeroDeSerieMFD.clear();
  NumeroDaLoja.clear();
}

void TOrvoECFDadosRZ::AdicionaAliquota(TOrvoECFAliquota* AliqZ) {
  TodasAliquotas.Add(AliqZ);
  if (AliqZ->Tipo() == 'S')
    ISSQN.Add(AliqZ);
  else
    ICMS.Add(AliqZ);
}

void TOrvoECFDadosRZ::CalculaValoresVirtuais() {
  auto soma = [](const auto& lista, double& destino) {
    if (destino >= 0) return;
    if (lista.empty()) {
      destino = -1;
      return;
    }
    destino = 0;
    for (const auto* item : lista) destino += item->Total;
  };
  soma(TotalizadoresNaoFiscais, TotalOperacaoNaoFiscal);
  soma(ICMS, TotalICMS);
  soma(ISSQN, TotalISSQN);

  if (ValorVendaBruta < 0) {
    double total = 0;
    for (double parcela : {IsentoICMS, NaoTributadoICMS, SubstituicaoTributariaICMS, DescontoICMS, CancelamentoICMS,
                           IsentoISSQN, NaoTributadoISSQN, SubstituicaoTributariaISSQN, DescontoISSQN,
                           CancelamentoISSQN})
      if (parcela > -1) total += parcela;
    for (const TOrvoECFAliquota* aliquota : TodasAliquotas) total += aliquota->Total;
    if (total > 0) ValorVendaBruta = total;
  }

  if (VendaLiquida < 0 && ValorVendaBruta > -1) {
    VendaLiquida = ValorVendaBruta;
    for (double parcela : {CancelamentoICMS, DescontoICMS, TotalISSQN, CancelamentoISSQN, DescontoISSQN,
                           SubstituicaoTributariaISSQN, NaoTributadoISSQN, IsentoISSQN})
      if (parcela > -1) VendaLiquida -= parcela;
  }
}

std::string TOrvoECFDadosRZ::MontaDadosReducaoZ() const {
  std::string s = std::string("[ECF]") + kFimLinha;
  LinhaData(s, "DataECF", DataDaImpressora, "dd/mm/yy");
  LinhaData(s, "DataMovimento", FDataDoMovimento, "dd/mm/yy");
  LinhaData(s, "DataHoraEmissao", DataHoraEmissao, "dd/mm/yy hh:nn:ss");
  LinhaTexto(s, "NumSerie", NumeroDeSerie);
  LinhaTexto(s, "NumSerieMFD", NumeroDeSerieMFD);
  LinhaTexto(s, "NumECF", NumeroDoECF);
  LinhaTexto(s, "NumLoja", NumeroDaLoja);
  LinhaTexto(s, "NumCOOInicial", NumeroCOOInicial);
  LinhaContador(s, "NumCOO", COO);
  LinhaContador(s, "NumCRZ", CRZ);
  LinhaContador(s, "NumCRO", CRO);
  LinhaContador(s, "NumGNF", GNF);
  LinhaContador(s, "NumCCF", CCF);
  LinhaContador(s, "NumCFD", CFD);
  LinhaContador(s, "NumCDC", CDC);
  LinhaContador(s, "NumGRG", GRG);
  // Both counters of non-fiscal vouchers are the GNFC.
  LinhaContador(s, "NumNFC", GNFC);
  LinhaContador(s, "NumGNFC", GNFC);
  LinhaContador(s, "NumCFC", CFC);
  LinhaContador(s, "NumNCN", NCN);
  LinhaContador(s, "NumCCDC", CCDC);

  Secao(s, "[Totalizadores]");
  Linha(s, "VendaBruta", ValorVendaBruta);
  Linha(s, "VendaLiquida", VendaLiquida);
  Linha(s, "GrandeTotal", ValorGrandeTotal);
  Linha(s, "TotalDescontos", DescontoICMS);
  Linha(s, "TotalCancelamentos", CancelamentoICMS);
  Linha(s, "TotalAcrescimos", AcrescimoICMS);
  Linha(s, "TotalDescontosISSQN", DescontoISSQN);
  Linha(s, "TotalCancelamentosISSQN", CancelamentoISSQN);
  Linha(s, "TotalAcrescimosISSQN", AcrescimoISSQN);
  Linha(s, "TotalNaoFiscal", TotalOperacaoNaoFiscal);
  Linha(s, "TotalDescontosOPNF", DescontoOPNF);
  Linha(s, "TotalCancelamentosOPNF", CancelamentoOPNF);
  Linha(s, "TotalAcrescimosOPNF", AcrescimoOPNF);
  Linha(s, "TotalTroco", TotalTroco);

  if (!TodasAliquotas.empty()) {
    Secao(s, "[Aliquotas]");
    for (int i = 0; i < TodasAliquotas.Count(); ++i) {
      const TOrvoECFAliquota* a = TodasAliquotas[i];
      // The line number is the rate's position among all rates, not its ICMS or ISSQN one.
      s += Contador(i + 1, "00") + std::string(1, a->Tipo()) +
           foundation::PreencherComZeros(std::to_string(static_cast<int64_t>(std::nearbyint(a->Aliquota * 100))), 4) +
           " = " + Dinheiro(a->Total) + kFimLinha;
    }
  }

  Secao(s, "[OutrasICMS]");
  Linha(s, "TotalICMS", TotalICMS);
  Linha(s, "TotalISSQN", TotalISSQN);
  Linha(s, "TotalSubstituicaoTributaria", SubstituicaoTributariaICMS);
  Linha(s, "TotalNaoTributado", NaoTributadoICMS);
  Linha(s, "TotalIsencao", IsentoICMS);
  Linha(s, "TotalSubstituicaoTributariaISSQN", SubstituicaoTributariaISSQN);
  Linha(s, "TotalNaoTributadoISSQN", NaoTributadoISSQN);
  Linha(s, "TotalIsencaoISSQN", IsentoISSQN);

  if (!TotalizadoresNaoFiscais.empty()) {
    Secao(s, "[NaoFiscais]");
    for (const TOrvoECFComprovanteNaoFiscal* c : TotalizadoresNaoFiscais)
      s += Indice2(c->Indice) + "_" + c->Descricao + " = " + Dinheiro(c->Total) + kFimLinha;
    for (const TOrvoECFComprovanteNaoFiscal* c : TotalizadoresNaoFiscais)
      s += "CON_" + c->Descricao + " = " + Contador(c->Contador, "0000") + kFimLinha;
  }
  s += kFimLinha;

  if (!RelatorioGerencial.empty()) {
    Secao(s, "[RelatoriosGerenciais]");
    for (const TOrvoECFRelatorioGerencial* r : RelatorioGerencial)
      s += Indice2(r->Indice) + "_" + r->Descricao + " = " + Contador(r->Contador, "0000") + kFimLinha;
  }
  if (!MeiosDePagamento.empty()) {
    Secao(s, "[MeiosDePagamento]");
    for (const TOrvoECFFormaPagamento* f : MeiosDePagamento)
      s += Indice2(f->Indice) + "_" + f->Descricao + " = " + Dinheiro(f->Total) + kFimLinha;
  }
  return s;
}

}  // namespace orvo::ecf
