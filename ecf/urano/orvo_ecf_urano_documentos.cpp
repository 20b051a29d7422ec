// ecf/urano/orvo_ecf_urano_documentos.cpp — the Urano driver's documents: the fiscal coupon
// (items with whole or fractional quantities, item discount, subtotal adjustment, payments,
// closing with the consumer's document, cancelling by state), report and linked-voucher lines in
// blocks of ten, readings, the drawer and line feeds, and non-fiscal registrations.
#include <cmath>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "ecf/urano/orvo_ecf_urano.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr const char* kFimUrano = "XXXXX";

int32_t DiasUrano(TDateTime inicial, TDateTime final) {
  return static_cast<int32_t>(std::trunc(std::fabs(final - inicial)));
}

std::string DataUrano(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

}  // namespace

// ---- Fiscal coupon ----

void TOrvoECFUrano::AbreCupom() {
  fsTotalPago = 0;
  try {
    EnviaComando(std::string("00") + kFimUrano);
  } catch (const EOrvoECFErro& e) {
    // The header already printed: the coupon is open all the same.
    if (std::string(e.what()).find("já impresso") == std::string::npos) throw;
  }
}

void TOrvoECFUrano::VendeItem(const std::string& Codigo, const std::string& Descricao,
                              const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                              double ValorDescontoAcrescimo, const std::string& Unidade,
                              const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                              int32_t) {
  VerificarItemSemAcrescimo(Qtd, 9999, ValorDescontoAcrescimo, DescontoAcrescimo, ModeloStr());
  std::string quantidade, preco, decimais;
  if (Qtd == std::trunc(Qtd)) {
    quantidade = NumeroFixo(Qtd, 7, 0);
    preco = NumeroFixo(ValorUnitario, 9, 2);
    decimais = "0";
  } else {
    // Three digits, a comma and three decimals: a quantity of a thousand or more has no room
    // in the field and is refused (never sent without its thousands digit).
    const std::string q = NumeroFixo(Qtd, 6, 3);
    quantidade = q.substr(0, 3) + "," + q.substr(3, 3);
    preco = NumeroFixo(ValorUnitario, 9, 3);
    decimais = "2";
  }
  std::string desconto;
  if (ValorDescontoAcrescimo > 0)
    desconto = "030" + TextoFixoECF("Desconto Aplicado", 26) +
               (TipoDescontoAcrescimo == "%" ? NumeroFixo(ValorUnitario * Qtd * ValorDescontoAcrescimo, 11, 0)
                                             : NumeroFixo(ValorDescontoAcrescimo, 9, 2)) +
               kFimUrano;
  EnviaComando("01" + TextoFixoECF(Codigo, 13) + TextoFixoECF(Descricao, 66) + quantidade + preco + AliquotaECF +
                   TextoFixoECF(Unidade, 2) + decimais + kFimUrano,
               20);
  if (!desconto.empty()) EnviaComando(desconto);
  fsTotalPago = 0;
}

void TOrvoECFUrano::CancelaItemVendido(int32_t NumItem) {
  EnviaComando("02" + TextoFixoECF("Item Cancelado", 22) + NumeroFixo(NumItem, 3, 0) + kFimUrano);
}

void TOrvoECFUrano::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo != 0)
    EnviaComando(std::string(DescontoAcrescimo > 0 ? "090" : "100") + std::string(10, ' ') +
                 NumeroFixo(std::fabs(DescontoAcrescimo), 10, 2) + kFimUrano);
  fsTotalPago = 0;
}

void TOrvoECFUrano::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                    bool ImprimeVinculado, int32_t) {
  EnviaComando("04" + CodFormaPagto + TextoFixoECF(Observacao, 17) + NumeroFixo(Valor, 11, 2) +
               (ImprimeVinculado ? "1" : "0") + kFimUrano);
  fsTotalPago += std::round(Valor * 100) / 100;
}

void TOrvoECFUrano::FechaCupom(const std::string& Observacao, int32_t) {
  const std::string documento = rtl::Trim(Consumidor().Documento());
  if (!documento.empty()) {
    const bool cpf = rtl::Trim(foundation::PrimeirosCaracteres(documento, 18)).size() == 11;
    EnviaComando("34" + TextoFixoECF("IDENTIFICACAO DO CONSUMIDOR", 42) + (cpf ? "0" : "1") + TextoFixoECF(documento, 18) +
                 std::string(84, ' ') + kFimUrano);
  }
  if (!rtl::Trim(Observacao).empty()) EnviaComando("170" + TextoFixoECF(Observacao, 192) + kFimUrano, 10);
  EnviaComando("050" + TextoFixoECF(Operador, 8) + kFimUrano, 10);
  fsTotalPago = 0;
}

void TOrvoECFUrano::CancelaCupom(int32_t) {
  const TOrvoECFEstado estado = Estado();
  if (estado == devices::estLivre)
    EnviaComando("081" + TextoFixoECF(Operador, 8) + kFimUrano, 20);
  else if (estado == devices::estVenda || estado == devices::estPagamento)
    EnviaComando("07" + TextoFixoECF(Operador, 8) + kFimUrano, 20);
  FechaRelatorio();
  fsTotalPago = 0;
}

// ---- Reports and linked vouchers ----

void TOrvoECFUrano::AbreRelatorioGerencial(int32_t) { SemComando("AbreRelatorioGerencial"); }

void TOrvoECFUrano::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Linha, Colunas));
  for (int inicio = 0; inicio < linhas.Count(); inicio += 10) {
    std::string bloco;
    for (int i = inicio; i < linhas.Count() && i < inicio + 10; ++i) bloco += TextoFixoECF(linhas[i], Colunas);
    bloco.resize(480, '\0');
    EnviaComando("06" + bloco + kFimUrano, 35);
  }
}

void TOrvoECFUrano::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha); }

void TOrvoECFUrano::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                       double) {
  if (!AchaFPGIndice(CodFormaPagto))
    throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  EnviaComando(std::string("4400000001") + kFimUrano);
}

void TOrvoECFUrano::FechaRelatorio() {
  if (Estado() == devices::estRelatorio) EnviaComando("12" + TextoFixoECF(Operador, 8) + kFimUrano, 5);
}

// ---- Device operations and readings ----

void TOrvoECFUrano::PulaLinhas(int32_t NumLinhas) {
  if (NumLinhas == 0) NumLinhas = LinhasEntreCupons;
  EnviaComando("200" + NumeroFixo(NumLinhas, 2, 0) + kFimUrano);
}

void TOrvoECFUrano::LeituraX() { EnviaComando(std::string("110") + kFimUrano, 35); }

void TOrvoECFUrano::ReducaoZ(TDateTime) { EnviaComando(std::string("111") + kFimUrano, 35); }

void TOrvoECFUrano::AbreGaveta() { EnviaComando(std::string("19") + kFimUrano, 5); }

void TOrvoECFUrano::MudaHorarioVerao() { SemComando("MudaHorarioVerao"); }
void TOrvoECFUrano::MudaHorarioVerao(bool) { SemComando("MudaHorarioVerao"); }
void TOrvoECFUrano::MudaArredondamento(bool) { SemComando("MudaArredondamento"); }

void TOrvoECFUrano::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  EnviaComando("161" + std::string(12, ' ') + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) +
                   kFimUrano,
               (ReducaoFinal - ReducaoInicial + 1) * 30);
}

void TOrvoECFUrano::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  EnviaComando("160" + DataUrano(DataInicial) + DataUrano(DataFinal) + std::string(8, ' ') + kFimUrano,
               30 * DiasUrano(DataInicial, DataFinal));
}

void TOrvoECFUrano::LeituraMemoriaFiscalSerial(int32_t, int32_t, rtl::TStringList&, bool) {
  SemComando("LeituraMemoriaFiscalSerial");
}

void TOrvoECFUrano::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                               bool) {
  Linhas.Clear();
  fsBytesResp = -1;
  const std::string r = EnviaComando("16" + DataUrano(DataInicial) + DataUrano(DataFinal) + "00000000" + kFimUrano,
                                     static_cast<int32_t>(DiasUrano(DataInicial, DataFinal) / 5 + TimeOut()));
  Linhas.SetText(rtl::Cp1252ToUtf8(r));
}

// ---- Non-fiscal registrations ----

void TOrvoECFUrano::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  SemComando("AbreNaoFiscal");
}

void TOrvoECFUrano::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  EnviaComando("41" + CodCNF + std::string(20, ' ') + NumeroFixo(Valor, 9, 2) + kFimUrano);
}

void TOrvoECFUrano::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                      const std::string& Obs, int32_t) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) throw EOrvoECFErro(kMsgNaoAtivo);
  ecf->RegistraItemNaoFiscal(CodCNF, Valor, "");
  try {
    ecf->EfetuaPagamento(CodFormaPagto, Valor, "", false);
    ecf->FechaCupom(Obs, 0);
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception& e) {
      GravaLog(std::string("   NaoFiscalCompleto: CancelaNaoFiscal: ") + e.what(), true);
    }
    throw;
  }
}

}  // namespace orvo::ecf
