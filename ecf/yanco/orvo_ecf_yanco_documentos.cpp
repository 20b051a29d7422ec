// ecf/yanco/orvo_ecf_yanco_documentos.cpp — the Yanco documents: the coupon with its items,
// discounts and payments (the amount paid kept in the state file), reports and linked vouchers,
// readings, the drawer, summer time and the operator.
#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/yanco/orvo_ecf_yanco.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

namespace {

// A value scaled to whole units, rounded half to even, in a checked field.
std::string FixoYanco(double escalado, int largura) { return NumeroFixo(std::nearbyint(escalado), largura, 0); }

}  // namespace

// ---- Coupon ----

void TOrvoECFYanco::AbreCupom() {
  EnviaComando("130", 40);
  fsNumItem = 1;
  fsEmVenda = true;
}

void TOrvoECFYanco::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                              double Qtd, double ValorUnitario, double ValorDescontoAcrescimo, const std::string&,
                              const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo, int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  if (!fsEmVenda) fsNumItem = 1;
  const std::string descricao =
      TextoFixoECF(foundation::InteiroComZeros(fsNumItem, 3) + " " + foundation::PrimeirosCaracteres(TextoDaPaginaECF(Descricao), 26), 30);
  EnviaComando("14" + TextoFixoECF(Codigo, 13) + descricao + FixoYanco(ValorUnitario * 1000, 9) +
                   FixoYanco(Qtd * 1000, 7) + FixoYanco(ValorUnitario * Qtd * 1000, 12) + AliquotaECF + "0",
               12);
  ++fsNumItem;
  fsEmVenda = true;
  if (ValorDescontoAcrescimo > 0) {
    const bool desconto = DescontoAcrescimo == "D";
    if (TipoDescontoAcrescimo == "%")
      EnviaComando("18" + std::string(12, '0') + FixoYanco(ValorDescontoAcrescimo * 100, 4) + (desconto ? "1" : "3"));
    else
      EnviaComando("18" + FixoYanco(ValorDescontoAcrescimo * 1000, 12) + "0000" + (desconto ? "0" : "2"));
  }
}

void TOrvoECFYanco::CancelaItemVendido(int32_t NumItem) {
  EnviaComando("35" + NumeroFixo(NumItem, 3, 0) + std::string(20, ' '));
}

void TOrvoECFYanco::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (fsEmPagamento) return;
  if (DescontoAcrescimo != 0)
    EnviaComando("1B" + FixoYanco(std::fabs(DescontoAcrescimo) * 1000, 13) + "0000" +
                 (DescontoAcrescimo < 0 ? "0" : "2"));
  fsEmPagamento = true;
  AcumularTotalPago(0);
}

void TOrvoECFYanco::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string&, bool,
                                    int32_t) {
  EnviaComando("15" + CodFormaPagto + FixoYanco(Valor * 1000, 13), 10);
  AcumularTotalPago(Valor);
  fsEmPagamento = true;
}

void TOrvoECFYanco::FechaCupom(const std::string& Observacao, int32_t) {
  std::string obs = Observacao;
  std::erase(obs, '\n');
  EnviaComando("1600" + TextoFixoECF(obs, 168), 40);
  fsEmVenda = false;
  fsEmPagamento = false;
  AcumularTotalPago(0);
  DescartarBuffers(Device());
}

void TOrvoECFYanco::CancelaCupom(int32_t) {
  EnviaComando(CopiaCampo(Status(), 11, 1) == "1" ? "1E" : "1D", 40);
  fsEmVenda = Estado() == devices::estVenda;
  if (Subtotal() > 0) fsEmPagamento = true;
  if (!fsEmPagamento) AcumularTotalPago(0);
}

// ---- Reports and readings ----

void TOrvoECFYanco::AbreRelatorioGerencial(int32_t) {
  EnviaComando(CopiaCampo(Status(), 3, 1) == "3" ? "120" : "240" + std::string(13, ' '), 40);
}

void TOrvoECFYanco::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  EnviaComando("2A0" + TextoFixoECF(Linha, 46));
}

void TOrvoECFYanco::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                       double) {
  if (!AchaFPGIndice(CodFormaPagto))
    throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  EnviaComando("132", 40);
}

void TOrvoECFYanco::LinhaCupomVinculado(const std::string& Linha) { EnviaComando("2B0" + TextoFixoECF(Linha, 46)); }

void TOrvoECFYanco::FechaRelatorio() {
  EnviaComando(CopiaCampo(Status(), 11, 1) == "2" ? "1600" + std::string(168, ' ') : std::string("2C"), 40);
}

void TOrvoECFYanco::LeituraX() {
  EnviaComando(CopiaCampo(Status(), 3, 1) == "3" ? std::string("121") : "241" + TextoFixoECF(Operador, 13), 40);
}

void TOrvoECFYanco::ReducaoZ(TDateTime) { EnviaComando("221" + TextoFixoECF(Operador, 13), 40); }

void TOrvoECFYanco::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  EnviaComando("28000000000000" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) + "1",
               ReducaoFinal - ReducaoInicial + 10);
}

void TOrvoECFYanco::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  const auto dias = static_cast<int32_t>(std::fabs(std::floor(DataFinal) - std::floor(DataInicial)));
  EnviaComando("28" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal) +
                   "00000000" + "0",
               dias + 10);
}

void TOrvoECFYanco::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                               bool) {
  Linhas.Clear();
  Linhas.SetText(EnviaComando("2F", TimeOut() + (ReducaoFinal - ReducaoInicial) / 5));
}

void TOrvoECFYanco::AbreGaveta() {
  EnviaComando("26");
  PausaDoECF(100);
}

void TOrvoECFYanco::MudaHorarioVerao() { EnviaComando(HorarioVerao() ? "080" : "081"); }

void TOrvoECFYanco::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

void TOrvoECFYanco::IdentificaOperador(const std::string& Nome) { EnviaComando("11" + TextoFixoECF(Nome, 13)); }

// The printer has no command to stop a cheque: saying it worked would be false.
void TOrvoECFYanco::CancelaImpressaoCheque() { ErroNaoImplementado("CancelaImpressaoCheque"); }

}  // namespace orvo::ecf
