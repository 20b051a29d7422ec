// ecf/dataregis/orvo_ecf_dataregis_documentos.cpp — the DataRegis documents: the coupon, whose
// items, subtotal adjustment and payments the driver keeps in its state file (the printer has no
// command to open or close a coupon), non-fiscal receipts, managerial reports and linked
// vouchers, readings, the drawer and the summer-time switch.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/ecf_utils.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// A value already scaled to a whole number of units, rounded half to even, in a checked field.
std::string InteiroDataRegis(double escalado, int largura) { return NumeroFixo(std::nearbyint(escalado), largura, 0); }

std::string CentavosDataRegis(double valor, int largura) { return InteiroDataRegis(valor * 100, largura); }

std::string DDMMAADataRegis(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

}  // namespace

// ---- Coupon state ----

void TOrvoECFDataRegis::GravarEstadoCupom() {
  if (fsNumSerie.empty()) NumSerie();
  rtl::TMemIniFile ini(fsArqINI);
  ini.WriteString("ECF", "NumECF", fsNumECF);
  ini.WriteString("ECF", "NumSerie", fsNumSerie);
  ini.WriteFloat("Variaveis", "TotalPago", fsTotalPago);
  ini.WriteFloat("Variaveis", "DescontoAcrescimo", fsDescontoAcrescimo);
  ini.WriteFloat("Variaveis", "TotalAcumulado", fsTotalAcumulado);
  ini.EraseSection("Itens");
  if (fsTotalPago != 0) {
    fsItensCupom.Clear();
  } else {
    for (int i = 0; i < fsItensCupom.Count(); ++i)
      ini.WriteString("Itens", foundation::InteiroComZeros(i, 3), fsItensCupom[i]);
  }
  ini.UpdateFile();
}

void TOrvoECFDataRegis::LerEstadoCupom() {
  fsItensCupom.Clear();
  fsDescontoAcrescimo = 0;
  fsTotalPago = 0;
  fsTotalAcumulado = 0;
  const TOrvoECFEstado estado = Estado();
  if (!std::filesystem::exists(fsArqINI)) {
    if (estado == devices::estVenda) fsTotalAcumulado = Subtotal();
    return;
  }
  if (fsNumECF.empty()) NumECF();
  if (fsNumSerie.empty()) NumSerie();
  rtl::TMemIniFile ini(fsArqINI);
  if (rtl::Trim(ini.ReadString("ECF", "NumECF", "")) != rtl::Trim(fsNumECF) ||
      rtl::Trim(ini.ReadString("ECF", "NumSerie", "")) != rtl::Trim(fsNumSerie))
    return;
  fsTotalPago = ini.ReadFloat("Variaveis", "TotalPago", 0);
  fsDescontoAcrescimo = ini.ReadFloat("Variaveis", "DescontoAcrescimo", 0);
  fsTotalAcumulado = ini.ReadFloat("Variaveis", "TotalAcumulado", 0);
  if (fsTotalAcumulado > 0) {
    const double subtotal = Subtotal();
    if (fsTotalAcumulado != subtotal) fsTotalAcumulado = subtotal;
  }
  if (estado == devices::estVenda) {
    for (int i = 0;; ++i) {
      const std::string item = ini.ReadString("Itens", foundation::InteiroComZeros(i, 3), "*FIM*");
      if (item == "*FIM*") break;
      fsItensCupom.Add(item);
    }
  } else {
    ini.EraseSection("Itens");
    ini.WriteFloat("Variaveis", "TotalAcumulado", 0);
    ini.UpdateFile();
  }
}

void TOrvoECFDataRegis::LimparCupom(bool ZerarAcumulado) {
  fsItensCupom.Clear();
  fsTotalPago = 0;
  fsDescontoAcrescimo = 0;
  if (ZerarAcumulado) fsTotalAcumulado = 0;
  GravarEstadoCupom();
}

void TOrvoECFDataRegis::EnviarMensagemRodape(const std::string& Mensagem) {
  if (rtl::Trim(Mensagem).empty()) return;
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Mensagem, Colunas, 6));
  std::string cmd = "S";
  for (int i = 0; i < 6; ++i) {
    if (i < linhas.Count())
      cmd += "S" + TextoFixoECF(linhas[i], Colunas);
    else
      cmd += "N" + std::string(static_cast<size_t>(Colunas), ' ');
  }
  EnviaComando(cmd);
}

// ---- Coupon ----

void TOrvoECFDataRegis::AbreCupom() {
  if (Estado() == devices::estLivre) LimparCupom(false);
}

void TOrvoECFDataRegis::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                  const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                  double ValorDescontoAcrescimo, const std::string& Unidade,
                                  const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                  int32_t) {
  if (Qtd > 999.999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  const std::string unidade = TextoFixoECF(Unidade, 2);
  std::string codigo = rtl::Trim(Codigo);
  if (codigo.size() < 6) codigo = foundation::PreencherComZeros(codigo, 6);
  std::string campo = codigo + " " + foundation::InteiroComZeros(fsItensCupom.Count() + 1, 3) + " " +
                      rtl::Trim(Descricao);
  campo = TextoFixoECF(campo, DescricaoGrande && campo.size() > 36 ? 76 : 36);
  const std::string quantidade = InteiroDataRegis(Qtd * 1000, 6);
  const double percentual = TipoDescontoAcrescimo == "%"
                                ? ValorDescontoAcrescimo
                                : (ValorUnitario * Qtd == 0 ? 0 : ValorDescontoAcrescimo / (ValorUnitario * Qtd) * 100);
  const std::string desconto = InteiroDataRegis(percentual * 100, 4);
  const bool acrescimo = DescontoAcrescimo == "A";
  const double centavos = ValorUnitario * 100;
  const bool duasCasas = std::fabs(centavos - std::nearbyint(centavos)) < 1e-6;
  std::string letra, preco, marca;
  if (duasCasas) {
    letra = acrescimo ? "v" : "A";
    preco = InteiroDataRegis(centavos, 9);
  } else {
    letra = acrescimo ? "w" : "a";
    preco = InteiroDataRegis(ValorUnitario * 1000, 9);
    marca = "A";
  }
  std::string registro = campo + AliquotaECF + quantidade + preco + desconto;
  std::string cmd = letra + registro + marca;
  const std::string g = Geracao();
  if (g == "05" || g == "06") {
    TOrvoECFUnidadeMedida* u = AchaUMDDescricao(unidade);
    if (!u) u = AchaUMDDescricao("UN");
    if (!u) throw EOrvoECFErro("Unidade de Medida não cadastrada");
    cmd += u->Indice;
    registro += u->Indice;
  }
  const bool primeiro = fsItensCupom.Count() == 0;
  if (primeiro) {
    AguardaImpressao = true;
    EnviaComando(cmd, 10);
  } else {
    EnviaComando(cmd);
  }
  fsDescontoAcrescimo = 0;
  fsTotalPago = 0;
  fsItensCupom.Add(registro);
  if (duasCasas)
    fsTotalAcumulado += static_cast<double>(foundation::TruncarCorrigido(Qtd * ValorUnitario * 100)) / 100;
  else
    fsTotalAcumulado += foundation::ArredondarNBR5891(Qtd * ValorUnitario, 2);
  if (primeiro) {
    GravarEstadoCupom();
  } else {
    rtl::TMemIniFile ini(fsArqINI);
    ini.WriteFloat("Variaveis", "TotalAcumulado", fsTotalAcumulado);
    ini.WriteString("Itens", foundation::InteiroComZeros(fsItensCupom.Count() - 1, 3), registro);
    ini.UpdateFile();
  }
}

void TOrvoECFDataRegis::CancelaItemVendido(int32_t NumItem) {
  if (NumItem < 1 || NumItem > fsItensCupom.Count())
    throw EOrvoECFErro("Item (" + foundation::InteiroComZeros(NumItem, 3) + ") não encontrado");
  EnviaComando("b" + fsItensCupom[NumItem - 1]);
  fsTotalAcumulado = Subtotal();
}

void TOrvoECFDataRegis::SubtotalizaCupom(double DescontoAcrescimo, const std::string& MensagemRodape) {
  if (fsTotalPago != 0) throw EOrvoECFErro("SubTotalizaCupom já efetuado");
  EnviarMensagemRodape(MensagemRodape);
  fsDescontoAcrescimo = DescontoAcrescimo;
  fsTotalPago = 0;
  GravarEstadoCupom();
}

std::string TOrvoECFDataRegis::ObservacaoPagamento(const std::string& Observacao) {
  return Geracao0304() ? TextoFixoECF(Observacao, 18) : std::string();
}

void TOrvoECFDataRegis::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                        bool, int32_t) {
  const std::string obs = ObservacaoPagamento(Observacao);
  std::string cmd;
  if (fsDescontoAcrescimo == 0) {
    cmd = "D" + CodFormaPagto + obs + CentavosDataRegis(Valor, 14);
  } else {
    const double ajuste = foundation::ArredondarSimples(std::fabs(fsDescontoAcrescimo), -4);
    cmd = "c" + CodFormaPagto + obs + CentavosDataRegis(Valor, 14) + CentavosDataRegis(ajuste, 14) +
          (fsDescontoAcrescimo > 0 ? "A" : "D");
  }
  AguardaImpressao = true;
  EnviaComando(cmd, 15);
  fsTotalAcumulado = 0;
  fsTotalPago = fsTotalPago + Valor - fsDescontoAcrescimo;
  fsDescontoAcrescimo = 0;
  GravarEstadoCupom();
}

void TOrvoECFDataRegis::FechaCupom(const std::string&, int32_t) { LimparCupom(false); }

void TOrvoECFDataRegis::CancelaCupom(int32_t) {
  const TOrvoECFEstado estado = Estado();
  bool cancelar = true;
  if (estado == devices::estVenda) {
    const double subtotal = Subtotal();
    SubtotalizaCupom(0, "");
    EfetuaPagamento("00", subtotal);
    cancelar = subtotal != 0;
  } else if (estado == devices::estPagamento) {
    EfetuaPagamento("00", Subtotal());
  }
  if (cancelar) {
    AguardaImpressao = true;
    EnviaComando("F", 20);
  }
  LimparCupom(true);
}

// ---- Non-fiscal receipts ----

void TOrvoECFDataRegis::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  fsTotalPago = 0;
  fsDescontoAcrescimo = 0;
}

void TOrvoECFDataRegis::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  std::string obs = rtl::Trim(Obs);
  if (obs.empty()) obs = std::string(36, '_');
  obs = TextoFixoECF(obs, obs.size() > 36 ? 76 : 36);
  const std::string indice = rtl::Trim(CodCNF);
  int32_t numero = -1;
  if (foundation::FiltrarDigitos(indice) != indice || indice.empty() || indice.size() > 2 ||
      (numero = std::stoi(indice)) < 90 || numero > 99)
    throw EOrvoECFErro("CodCnf fora da faixa permitida de 90 a 99");
  AguardaImpressao = true;
  EnviaComando("A" + obs + indice + "001000" + CentavosDataRegis(Valor, 9) + "000000");
}

void TOrvoECFDataRegis::SubtotalizaNaoFiscal(double, const std::string& MensagemRodape) {
  EnviarMensagemRodape(MensagemRodape);
  if (fsTotalPago != 0) throw EOrvoECFErro("SubTotalizaCupom já efetuado");
  fsTotalPago = 0;
}

void TOrvoECFDataRegis::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                                 const std::string& Observacao, bool) {
  AguardaImpressao = true;
  EnviaComando("D" + CodFormaPagto + ObservacaoPagamento(Observacao) + CentavosDataRegis(Valor, 14), 15);
  fsTotalAcumulado = 0;
  fsTotalPago = fsTotalPago + Valor - fsDescontoAcrescimo;
  fsDescontoAcrescimo = 0;
}

void TOrvoECFDataRegis::FechaNaoFiscal(const std::string& Observacao, int32_t) { EnviarMensagemRodape(Observacao); }

void TOrvoECFDataRegis::CancelaNaoFiscal() { throw EOrvoECFErro("Impressora Dataregis não possui esse recurso"); }

void TOrvoECFDataRegis::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                          const std::string& Obs, int32_t) {
  AbreNaoFiscal();
  RegistraItemNaoFiscal(CodCNF, Valor, Obs);
  SubtotalizaNaoFiscal(0, "");
  EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
  FechaNaoFiscal("");
}

// ---- Reports and linked vouchers ----

void TOrvoECFDataRegis::AbreRelatorioGerencial(int32_t) {
  AguardaImpressao = true;
  const std::string brancos(static_cast<size_t>(std::max(Colunas, 0)), ' ');
  if (Geracao0304())
    EnviaComando("j" + brancos, 75);
  else
    EnviaComando("j00" + brancos, 15);
}

void TOrvoECFDataRegis::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  EnviarTextoPorLinhas(Linha, Geracao0304() ? "j" : "j00");
}

void TOrvoECFDataRegis::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto,
                                           const std::string& CodComprovanteNaoFiscal, double) {
  if (!AchaFPGIndice(CodFormaPagto))
    throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  const std::string cmd = Geracao0304()
                              ? "J" + CodFormaPagto + std::string(38, ' ')
                              : "J" + (CodComprovanteNaoFiscal.empty() ? std::string("00") : CodComprovanteNaoFiscal) +
                                    std::string(40, ' ');
  AguardaImpressao = true;
  EnviaComando(cmd, 15);
}

void TOrvoECFDataRegis::LinhaCupomVinculado(const std::string& Linha) {
  EnviarTextoPorLinhas(Linha, Geracao0304() ? "J" : "J00");
}

void TOrvoECFDataRegis::FechaRelatorio() {
  if (Estado() != devices::estRelatorio) return;
  try {
    AguardaImpressao = true;
    EnviaComando("k", 15);
  } catch (const EOrvoECFErro&) {
    AguardaImpressao = true;
    EnviaComando("K", 15);
  }
}

// ---- Readings ----

void TOrvoECFDataRegis::LeituraX() {
  AguardaImpressao = true;
  if (Geracao0304())
    EnviaComando("GNS", 75);
  else
    EnviaComando("G", 33);
  LimparCupom(true);
}

void TOrvoECFDataRegis::LeituraXSerial(rtl::TStringList& Linhas) {
  Linhas.Clear();
  Linhas.SetText(EnviaComando("GSN", 15));
}

void TOrvoECFDataRegis::ReducaoZ(TDateTime) {
  AguardaImpressao = true;
  if (Geracao0304())
    EnviaComando("HN", 145);
  else
    EnviaComando("H", 35);
  LimparCupom(true);
}

void TOrvoECFDataRegis::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  if (Geracao0304()) throw EOrvoECFErro("Essa Impressora Fiscal não possui este recurso");
  const auto dias = static_cast<int32_t>(std::fabs(std::floor(DataFinal) - std::floor(DataInicial)));
  AguardaImpressao = true;
  EnviaComando("IN" + DDMMAADataRegis(DataInicial) + DDMMAADataRegis(DataFinal), dias + 20);
}

void TOrvoECFDataRegis::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  EnviaComando("iN" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0),
               static_cast<int32_t>((ReducaoFinal - ReducaoInicial) / 2.0 + 10));
}

void TOrvoECFDataRegis::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                                   rtl::TStringList& Linhas, bool) {
  if (Geracao0304()) throw EOrvoECFErro("Essa Impressora Fiscal não possui este recurso");
  const auto dias = std::fabs(std::floor(DataFinal) - std::floor(DataInicial));
  Linhas.Clear();
  Linhas.SetText(EnviaComando("IS" + DDMMAADataRegis(DataInicial) + DDMMAADataRegis(DataFinal),
                              static_cast<int32_t>(dias / 2 + 10)));
}

void TOrvoECFDataRegis::LeituraMemoriaFiscalSerial(int32_t, int32_t, rtl::TStringList&, bool) {
  throw EOrvoECFErro("Impressora fiscal não possui este recurso");
}

// ---- Drawer and summer time ----

void TOrvoECFDataRegis::AbreGaveta() { EnviaComando("N"); }

void TOrvoECFDataRegis::MudaHorarioVerao() {
  const TDateTime agora = DataHora();
  uint16_t hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
  rtl::DecodeTime(agora, hora, minuto, segundo, milissegundo);
  const int32_t minutos = hora * 60 + minuto;
  if (HorarioVerao()) {
    if (hora < 23)
      throw std::runtime_error(
          "Não é possível retornar do horário de verão.\rAguarde ate as 00:00 para poder alterar.");
    AguardaImpressao = true;
    EnviaComando("TD", 10);
  } else {
    if (minutos > 0 && minutos < 60)
      throw std::runtime_error(
          "Não é possível mudar para o horário de verão.\rAguarde ate a hora 01:00 para poder alterar");
    AguardaImpressao = true;
    EnviaComando("TA", 10);
  }
}

void TOrvoECFDataRegis::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

}  // namespace orvo::ecf
