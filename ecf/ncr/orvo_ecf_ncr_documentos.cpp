// ecf/ncr/orvo_ecf_ncr_documentos.cpp — the NCR driver's documents: the fiscal coupon, non-fiscal
// receipts, X and Z readings, managerial reports and linked vouchers, fiscal-memory readings,
// summer time, drawer, line feed, cheque and CMC7.
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"

namespace orvo::ecf {

namespace {

// A value as the printer takes it: the shortest decimal text, the formatting settings' separator.
std::string NumeroNCR(double valor) { return rtl::FloatToStr(valor); }

bool SoDigitosNCR(const std::string& texto) { return !texto.empty() && foundation::ContemSoDigitos(texto); }

bool ContemParadoNCR(const std::exception& e) { return std::string(e.what()).find("012/015") != std::string::npos; }

}  // namespace

void TOrvoECFNCR::AbreCupom() { Executar("21", {"4"}); }

void TOrvoECFNCR::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                            double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                            const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                            const std::string& DescontoAcrescimo, int32_t) {
  const double total = foundation::ArredondarNBR5891(
      static_cast<double>(foundation::TruncarCorrigido(Qtd * ValorUnitario * 100)) / 100, 2);
  std::vector<std::string> params = {Codigo.substr(0, 14),      Descricao.substr(0, 233), NumeroNCR(Qtd),
                                     Unidade.substr(0, 3),      NumeroNCR(ValorUnitario), NumeroNCR(total)};
  if (SoDigitosNCR(AliquotaECF) && AliquotaECF.size() <= 9) {
    TOrvoECFAliquotas& aliquotas = Aliquotas();
    const int32_t k = std::stoi(AliquotaECF);
    if (k < 1 || k > aliquotas.Count())
      throw std::out_of_range("List index out of bounds (" + std::to_string(k - 1) + ")");
    params.push_back("1");
    params.push_back(rtl::FormatFloat("###,##0.00", aliquotas[k - 1]->Aliquota));
  } else {
    params.push_back(AliquotaECF == "F" ? "3" : AliquotaECF == "N" ? "4" : "2");
    params.push_back("0,00");
  }
  Executar("30", params);
  if (ValorDescontoAcrescimo > 0) {
    const double valor = TipoDescontoAcrescimo == "%"
                             ? foundation::ArredondarSimples(total * ValorDescontoAcrescimo / 100, -2)
                             : ValorDescontoAcrescimo;
    Executar(DescontoAcrescimo == "D" ? "31" : "33", {"0", NumeroNCR(valor)});
  }
}

void TOrvoECFNCR::CancelaItemVendido(int32_t NumItem) { Executar("35", {std::to_string(NumItem)}); }

void TOrvoECFNCR::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo != 0)
    Executar(DescontoAcrescimo < 0 ? "38" : "40", {NumeroNCR(std::fabs(DescontoAcrescimo))});
  Executar("36");
}

void TOrvoECFNCR::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                  bool, int32_t) {
  Executar("42", {CodFormaPagto, "1", NumeroNCR(Valor), Observacao});
}

void TOrvoECFNCR::FechaCupom(const std::string& Observacao, int32_t) {
  TOrvoECFConsumidor& consumidor = Consumidor();
  if (!consumidor.Enviado()) {
    const std::string& endereco = consumidor.Endereco();
    Executar("207", {consumidor.Documento().substr(0, 20), consumidor.Nome().substr(0, 30), endereco.substr(0, 40),
                     endereco.size() > 40 ? endereco.substr(40, 39) : std::string()});
  }
  if (!rtl::Trim(Observacao).empty()) {
    rtl::TStringList linhas;
    linhas.SetText(FatiarEmLinhasECF(Observacao, 42));
    std::vector<std::string> params = {linhas.Count() > 0 ? linhas[0] : std::string()};
    if (linhas.Count() > 1) params.push_back(linhas[1]);
    Executar("233", params);
  }
  Executar("22");
}

void TOrvoECFNCR::CancelaCupom(int32_t) {
  if (Executar("68").Param(0) == "0") throw EOrvoECFErro("Não existe documento para ser cancelado.");
  const std::string seq = LocalizarPagamento("");
  if (!seq.empty()) {
    Executar("211", {seq, "1", "0"});
    Executar("22");
  }
  Executar("37");
}

void TOrvoECFNCR::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string&, const std::string&) {
  if (!rtl::Trim(CPF_CNPJ).empty()) Consumidor().AtribuiConsumidor(CPF_CNPJ, "", "");
  Executar("21", {"07"});
}

void TOrvoECFNCR::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  Executar("201", {CodCNF, "", NumeroNCR(Valor)});
}

void TOrvoECFNCR::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
  SubtotalizaCupom(DescontoAcrescimo, "");
}

void TOrvoECFNCR::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                           const std::string& Observacao, bool ImprimeVinculado) {
  EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
}

void TOrvoECFNCR::FechaNaoFiscal(const std::string& Observacao, int32_t) { FechaCupom(Observacao, 0); }

void TOrvoECFNCR::CancelaNaoFiscal() { CancelaCupom(); }

void TOrvoECFNCR::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                    const std::string& Obs, int32_t) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) throw EOrvoECFErro(kMsgNaoAtivo);
  ecf->AbreNaoFiscal("", "", "");
  try {
    ecf->RegistraItemNaoFiscal(CodCNF, Valor, "");
    try {
      ecf->SubtotalizaNaoFiscal(0, "");
      ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor, "", false);
    } catch (const std::exception& e) {
      // The printer may total and pay a one-item receipt on its own.
      GravaLog(std::string("   NaoFiscalCompleto: ") + e.what(), true);
    }
    ecf->FechaNaoFiscal(Obs, 0);
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception& e) {
      GravaLog(std::string("   NaoFiscalCompleto: CancelaNaoFiscal: ") + e.what(), true);
    }
    throw;
  }
}

void TOrvoECFNCR::LeituraX() {
  Executar(FEstado == devices::estRequerX ? "18" : "19", {}, TempoInicioMsg + 2);
}

void TOrvoECFNCR::ReducaoZ(TDateTime) { Executar("17", {"0", "0"}, TempoInicioMsg + 2); }

void TOrvoECFNCR::AbreRelatorioGerencial(int32_t) { Executar("28", {"1"}); }

void TOrvoECFNCR::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Linha, Colunas));
  for (int i = 0; i < linhas.Count(); ++i) Executar("204", {linhas[i]});
}

void TOrvoECFNCR::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                     double) {
  const std::string seq = LocalizarPagamento(CodFormaPagto);
  if (seq.empty()) throw EOrvoECFErro("Não registrado nenhum pagamento para comprovante vinculado.");
  Executar("210", {seq, "1", "0"});
}

void TOrvoECFNCR::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha); }

void TOrvoECFNCR::FechaRelatorio() {
  try {
    FechaCupom("");
  } catch (const EOrvoECFErro& e) {
    if (!ContemParadoNCR(e)) throw;
  }
}

void TOrvoECFNCR::PulaLinhas(int32_t NumLinhas) {
  Executar("205", {std::to_string(NumLinhas == 0 ? LinhasEntreCupons : NumLinhas)});
}

void TOrvoECFNCR::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  Executar(Simplificada ? "24" : "26", {std::to_string(ReducaoInicial), std::to_string(ReducaoFinal)});
}

void TOrvoECFNCR::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  Executar(Simplificada ? "23" : "25",
           {rtl::FormatDateTime("ddmmyy", DataInicial), rtl::FormatDateTime("ddmmyy", DataFinal)});
}

void TOrvoECFNCR::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFNCR::MudaHorarioVerao(bool EHorarioVerao) { Executar("11", {EHorarioVerao ? "1" : "0"}); }

void TOrvoECFNCR::AbreGaveta() { Executar("206"); }

void TOrvoECFNCR::CorrigeEstadoErro(bool Reducao) {
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  if (Estado() == devices::estLivre) return;
  try {
    Executar("20");
    PausaDoECF(500);
  } catch (const std::exception& e) {
    GravaLog(std::string("   CorrigeEstadoErro: ") + e.what(), true);
  }
}

void TOrvoECFNCR::ImprimeCheque(const std::string&, double Valor, const std::string& Favorecido,
                                const std::string& Cidade, TDateTime, const std::string& Observacao) {
  // Without a cheque printer nothing is printed: the caller learns it instead of a false success.
  if (!fsImprimeCheque) ErroNaoImplementado("ImprimeCheque");
  Executar("232", {NumeroNCR(Valor), Favorecido.substr(0, 40), Cidade.substr(0, 30), Observacao});
}

std::string TOrvoECFNCR::LeituraCMC7() {
  if (!fsLeituraCMC7) return "";
  return Executar("216", {"0", ""}).Param(0);
}

std::string TOrvoECFNCR::LocalizarPagamento(const std::string& CodFormaPagto) {
  const auto& r = Executar("224");
  const std::string campo = CodFormaPagto.empty() ? r.Param(0) : r.Param(2);
  const auto n = static_cast<int32_t>(InteiroDaResposta(campo, CodFormaPagto.empty() ? "QuantidadePagamentos"
                                                                                  : "QuantidadePagamentosForma"));
  for (int32_t i = 1; i <= n; ++i) {
    const auto& p = Executar("225", {std::to_string(i)});
    if (CodFormaPagto.empty() ? p.Param(2) == "2" : p.Param(3) == CodFormaPagto) return p.Param(0);
  }
  return "";
}

}  // namespace orvo::ecf
