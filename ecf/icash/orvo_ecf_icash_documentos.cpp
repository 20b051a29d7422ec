// ecf/icash/orvo_ecf_icash_documentos.cpp — the ICash tables (tax rates, payment methods,
// non-fiscal receipt types in the "67" registers) and documents: the coupon with the consumer,
// non-fiscal receipts, withdrawal and supply, reports, readings and the Z reduction with its
// clock adjustment.
#include <algorithm>
#include <cmath>

#include "ecf/ecf_utils.h"
#include "ecf/icash/orvo_ecf_icash.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// A value in cents, rounded half to even, in a checked field.
std::string CentavosICash(double valor, int largura) { return NumeroFixo(std::nearbyint(valor * 100), largura, 0); }

double Total2ICash(const std::string& campo) {
  return std::nearbyint(NumeroDaResposta(rtl::Trim(campo))) / 100;
}

}  // namespace

// ---- Tables ----

void TOrvoECFICash::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    for (int i = 0; i <= 16; ++i) {
      const std::string r = RetornaInfoECF(std::to_string(19 + i));
      const char tipo = r.empty() ? ' ' : r[0];
      if (tipo != 'T' && tipo != 'S') continue;
      auto* a = new TOrvoECFAliquota();
      a->Indice = std::string(1, tipo) + foundation::InteiroComZeros(i + 1, 2);
      a->Aliquota = NumeroDaResposta(CopiaCampo(r, 2, 5));
      a->SetTipo(tipo);
      a->Total = Total2ICash(CopiaCampo(r, 8, 13));
      FAliquotas->Add(a);
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFICash::LerTotaisAliquota() { CarregaAliquotas(); }

void TOrvoECFICash::ProgramaAliquota(double, char, const std::string&) {
  throw EOrvoECFErro("ECF " + ModeloStr() + " só permite programação de Aliquotas em Estado de Intervenção técnica.");
}

TOrvoECFAliquota* TOrvoECFICash::AchaICMSAliquota(std::string& AliquotaICMS) {
  if (AliquotaICMS.rfind("TT", 0) == 0) AliquotaICMS = AliquotaICMS.substr(1, 7);
  const char primeiro = AliquotaICMS.empty() ? '\0' : AliquotaICMS[0];
  if (primeiro == 'F' || primeiro == 'I' || primeiro == 'N') {
    AliquotaICMS = TextoFixoECF(std::string(1, primeiro) + "1", 7);
    return nullptr;
  }
  if (primeiro == 'S' || primeiro == 'T')
    AliquotaICMS = std::string(primeiro == 'S' ? "TS" : "TT") +
                   foundation::PreencherComZeros(CopiaCampo(AliquotaICMS, 2, 2), 2);
  TOrvoECFAliquota* a = TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  if (!a) return nullptr;
  std::string taxa = rtl::FormatFloat("00.00", a->Aliquota);
  const size_t sep = taxa.find_first_of(".,");
  if (sep != std::string::npos) taxa[sep] = ',';
  AliquotaICMS = std::string(1, a->Tipo()) + taxa + "%";
  return a;
}

void TOrvoECFICash::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    for (int i = 0; i <= 9; ++i) {
      const std::string r = RetornaInfoECF(std::to_string(65 + i));
      const std::string descricao = rtl::Trim(CopiaCampo(r, 16, 15));
      if (descricao.empty()) continue;
      auto* f = new TOrvoECFFormaPagamento();
      f->Indice = foundation::InteiroComZeros(i + 1, 2);
      f->Descricao = descricao;
      f->Total = Total2ICash(CopiaCampo(r, 1, 14));
      f->PermiteVinculado = CopiaCampo(r, 31, 1) == "1";
      FFormasPagamento->Add(f);
    }
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFICash::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

void TOrvoECFICash::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string& Posicao) {
  std::string posicao = Posicao;
  if (posicao.empty()) {
    CarregaFormasPagamento();
    posicao = foundation::InteiroComZeros(FormasPagamento().Count() + 1, 2);
  }
  EnviaComando("0A" + posicao + TextoFixoECF(Descricao, 15) + (PermiteVinculado ? "1" : "0"));
  CarregaFormasPagamento();
}

void TOrvoECFICash::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  try {
    for (int i = 0; i <= 19; ++i) {
      const std::string r = RetornaInfoECF(std::to_string(45 + i));
      const std::string descricao = rtl::Trim(CopiaCampo(r, 19, 15));
      if (descricao.empty()) continue;
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Indice = foundation::InteiroComZeros(i + 1, 2);
      c->Descricao = descricao;
      c->Total = Total2ICash(CopiaCampo(r, 1, 13));
      FComprovantesNaoFiscais->Add(c);
    }
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFICash::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFICash::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                 const std::string& Posicao) {
  std::string posicao = Posicao;
  if (posicao.empty()) {
    CarregaComprovantesNaoFiscais();
    posicao = foundation::InteiroComZeros(ComprovantesNaoFiscais().Count() + 1, 2);
  }
  const std::string tipo = Tipo.empty() ? "+" : Tipo;
  EnviaComando("09" + posicao + (tipo == "+" ? "1" : "2") + TextoFixoECF(Descricao, 15));
}

// ---- Pieces of documents ----

std::string TOrvoECFICash::BlocoObservacao(const std::string& Observacao, bool segundo) {
  if (rtl::Trim(Observacao).empty()) return {};
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Observacao, Colunas, 8));
  const int primeira = segundo ? 4 : 0;
  if (linhas.Count() <= primeira) return {};
  std::string bloco;
  for (int i = primeira; i < primeira + 4; ++i) bloco += "0" + TextoFixoECF(i < linhas.Count() ? linhas[i] : "", 48);
  return bloco;
}

void TOrvoECFICash::IdentificarConsumidor() {
  TOrvoECFConsumidor& c = Consumidor();
  if (c.Enviado() || c.Documento().empty()) return;
  const std::string d = rtl::Trim(foundation::FiltrarDigitos(c.Documento()));
  const auto p = [&](int inicio, int tamanho) { return CopiaCampo(d, inicio, tamanho); };
  const std::string campo = d.size() < 12
                                ? std::string(18, ' ') + p(1, 3) + "." + p(4, 3) + "." + p(7, 3) + "-" + p(10, 2)
                                : p(1, 2) + "." + p(3, 3) + "." + p(6, 3) + "/" + p(9, 4) + "-" + p(13, 2) +
                                      std::string(14, ' ');
  EnviaComando("2C" + TextoFixoECF(c.Nome(), 30) + TextoFixoECF(c.Endereco(), 79) + campo, 5);
  c.SetEnviado(true);
}

void TOrvoECFICash::FecharComObservacao(const std::string& Observacao, const std::string& Bloco,
                                        const std::string& Fecho) {
  for (bool segundo : {false, true}) {
    const std::string bloco = BlocoObservacao(Observacao, segundo);
    if (!bloco.empty()) EnviaComando(Bloco + bloco, 6);
  }
  IdentificarConsumidor();
  EnviaComando(Fecho, 5);
  fsVinculado = false;
}

// The discount (negative) or surcharge at subtotal: nothing is sent for 0.
void TOrvoECFICash::AjustarSubtotal(const std::string& Comando, double DescontoAcrescimo) {
  if (DescontoAcrescimo == 0) return;
  EnviaComando(Comando + (DescontoAcrescimo < 0 ? "2" : "4") + "0000" + CentavosICash(std::fabs(DescontoAcrescimo), 12));
}

// ---- Coupon ----

void TOrvoECFICash::AbreCupom() {
  EsquecerUltimoPoucoPapel();
  EnviaComando("200", 10);
  IdentificarConsumidor();
}

void TOrvoECFICash::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                              double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                              const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                              const std::string& DescontoAcrescimo, int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  const int decimais = std::fabs(ValorUnitario - std::nearbyint(ValorUnitario * 100) / 100) > 1e-9 ? 3 : 2;
  const std::string preco = NumeroFixo(std::nearbyint(ValorUnitario * std::pow(10.0, decimais)), 8, 0);
  const std::string r = EnviaComando("21" + TextoFixoECF(Codigo, 14) + TextoFixoECF(Descricao, 28) +
                                         NumeroFixo(std::nearbyint(Qtd * 1000), 7, 0) + TextoFixoECF(Unidade, 3) + preco +
                                         std::to_string(decimais) + AliquotaECF,
                                     7);
  if (ValorDescontoAcrescimo <= 0) return;
  const bool desconto = DescontoAcrescimo != "A";
  const std::string campo =
      TipoDescontoAcrescimo == "%"
          ? std::string(desconto ? "1" : "3") + NumeroFixo(std::nearbyint(ValorDescontoAcrescimo * 100), 4, 0) +
                std::string(12, '0')
          : std::string(desconto ? "2" : "4") + "0000" + CentavosICash(ValorDescontoAcrescimo, 12);
  EnviaComando("26" + campo + foundation::PreencherComZeros(rtl::Trim(CopiaCampo(r, 1, 3)), 3), 4);
}

void TOrvoECFICash::CancelaItemVendido(int32_t NumItem) { EnviaComando("25" + NumeroFixo(NumItem, 3, 0), 10); }

void TOrvoECFICash::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  AjustarSubtotal("27", DescontoAcrescimo);
}

void TOrvoECFICash::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string&, bool, int32_t) {
  EnviaComando("22" + CodFormaPagto + CentavosICash(Valor, 13));
}

void TOrvoECFICash::FechaCupom(const std::string& Observacao, int32_t) { FecharComObservacao(Observacao, "23", "17"); }

void TOrvoECFICash::CancelaCupom(int32_t) {
  if (Estado() == devices::estLivre)
    EnviaComando("2A", 20);
  else
    EnviaComando("29", 8);
}

// ---- Non-fiscal receipts, withdrawal and supply ----

void TOrvoECFICash::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string&, const std::string&) {
  if (!rtl::Trim(CPF_CNPJ).empty())
    Consumidor().AtribuiConsumidor(CPF_CNPJ, Consumidor().Nome(), Consumidor().Endereco());
  EnviaComando("30", 10);
  IdentificarConsumidor();
}

void TOrvoECFICash::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  EnviaComando("31" + CentavosICash(Valor, 12) + CodCNF);
}

void TOrvoECFICash::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
  AjustarSubtotal("37", DescontoAcrescimo);
}

void TOrvoECFICash::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string&, bool) {
  EnviaComando("32" + CodFormaPagto + CentavosICash(Valor, 13));
}

void TOrvoECFICash::FechaNaoFiscal(const std::string& Observacao, int32_t) {
  FecharComObservacao(Observacao, "33", "18");
}

void TOrvoECFICash::CancelaNaoFiscal() {
  if (Estado() == devices::estNaoFiscal)
    EnviaComando("38", 16);
  else
    EnviaComando("39", 16);
}

void TOrvoECFICash::MovimentoDeCaixa(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                                     const std::string& DescricaoFPG) {
  TOrvoECFComprovanteNaoFiscal* cnf = AchaCNFDescricao(DescricaoCNF, true, true);
  if (!cnf)
    throw EOrvoECFErro("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"" + DescricaoCNF + "\"");
  TOrvoECFFormaPagamento* fpg = AchaFPGDescricao(DescricaoFPG, true, true, false);
  if (!fpg)
    throw EOrvoECFErro("Não existe nenhuma Forma de Pagamento cadastrada como: \"" + DescricaoFPG + "\"");
  EnviaComando("41" + cnf->Indice + fpg->Indice + CentavosICash(Valor, 13) + BlocoObservacao(Obs, false), 15);
}

void TOrvoECFICash::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                            const std::string& DescricaoFPG, int32_t) {
  MovimentoDeCaixa(Valor, Obs, DescricaoCNF, DescricaoFPG);
}

void TOrvoECFICash::Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                               const std::string& DescricaoFPG, int32_t) {
  const std::string cnf = rtl::Utf8UpperCase(rtl::Trim(DescricaoCNF)) == "SUPRIMENTO" ? "FUNDO DE CAIXA" : DescricaoCNF;
  MovimentoDeCaixa(Valor, Obs, cnf, DescricaoFPG);
}

// ---- Reports and readings ----

void TOrvoECFICash::AbreRelatorioGerencial(int32_t) { EnviaComando("5601", 50); }

void TOrvoECFICash::LinhaRelatorioGerencial(const std::string& Linha, int32_t) { EnviarTextoPorLinhas(Linha, "570"); }

void TOrvoECFICash::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, const std::string&,
                                       double Valor) {
  EnviaComando("47" + CodFormaPagto + "01" + CentavosICash(Valor, 13) + COO);
}

void TOrvoECFICash::LinhaCupomVinculado(const std::string& Linha) { EnviarTextoPorLinhas(Linha, "420"); }

void TOrvoECFICash::FechaRelatorio() {
  if (Estado() != devices::estRelatorio) return;
  EnviaComando(fsST1 == 66 ? "58" : "43");
}

void TOrvoECFICash::LeituraX() { EnviaComando("510", 50); }

void TOrvoECFICash::RelatorioSerial(const std::string& Comando, rtl::TStringList& Linhas) {
  fsLeDadosSerial = true;
  std::string texto = EnviaComando(Comando, 20);
  std::replace(texto.begin(), texto.end(), '\0', ' ');
  Linhas.Clear();
  Linhas.SetText(texto);
}

void TOrvoECFICash::LeituraXSerial(rtl::TStringList& Linhas) { RelatorioSerial("650", Linhas); }

void TOrvoECFICash::ReducaoZ(TDateTime DataHora) {
  std::string ajuste = "00";
  if (DataHora != 0) {
    const TDateTime relogio = this->DataHora();
    const double segundos = std::fabs(DataHora - relogio) * 86400.0;
    const auto d = static_cast<int>(std::min(5.0, std::floor(segundos + 1e-6)));
    if (d != 0) ajuste = std::string(DataHora > relogio ? "0" : "1") + std::to_string(d);
  }
  EnviaComando("72" + ajuste, 50);
}

void TOrvoECFICash::AbreGaveta() { EnviaComando("45"); }

void TOrvoECFICash::PulaLinhas(int32_t NumLinhas) {
  EnviaComando("44" + foundation::InteiroComZeros(std::clamp(NumLinhas, 0, 99), 2));
}

void TOrvoECFICash::MudaHorarioVerao() { EnviaComando("71", 3); }

void TOrvoECFICash::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

void TOrvoECFICash::IdentificaOperador(const std::string& Nome) {
  const std::string atual = RetornaInfoECF("090");
  if (rtl::Utf8UpperCase(rtl::Trim(Nome)) != atual) EnviaComando("70" + TextoFixoECF(Nome, 10));
}

void TOrvoECFICash::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  EnviaComando("54" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) + (Simplificada ? "1" : "0"),
               ReducaoFinal - ReducaoInicial + 60);
}

void TOrvoECFICash::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  const auto dias = static_cast<int32_t>(std::fabs(std::floor(DataFinal) - std::floor(DataInicial)));
  EnviaComando("55" + rtl::FormatDateTime("ddmmyyyy", DataInicial) + rtl::FormatDateTime("ddmmyyyy", DataFinal) +
                   (Simplificada ? "1" : "0"),
               dias + 60);
}

void TOrvoECFICash::LeituraMemoriaFiscalSerial(TDateTime, TDateTime, rtl::TStringList& Linhas, bool) {
  RelatorioSerial("660", Linhas);
}

void TOrvoECFICash::LeituraMemoriaFiscalSerial(int32_t, int32_t, rtl::TStringList& Linhas, bool Simplificada) {
  const TDateTime agora = rtl::Now();
  LeituraMemoriaFiscalSerial(agora, agora, Linhas, Simplificada);
}

}  // namespace orvo::ecf
