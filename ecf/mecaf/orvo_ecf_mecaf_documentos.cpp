// ecf/mecaf/orvo_ecf_mecaf_documentos.cpp — the Mecaf driver's documents: the fiscal coupon
// (items with their price markers and long descriptions, discounts, one linked-voucher payment
// per coupon, closing with the observation, cancelling an empty coupon), the non-fiscal
// receipt, reports and linked vouchers, readings, the drawer, the clock, rounding and cheques.
#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/mecaf/orvo_ecf_mecaf.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

std::string CentavosMecaf(double valor, int largura) { return NumeroFixo(valor, largura, 2); }

std::string DataMecaf(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

int32_t DiasEntreMecaf(TDateTime inicial, TDateTime final) {
  return static_cast<int32_t>(std::trunc(std::fabs(final - inicial)));
}

}  // namespace

std::string TOrvoECFMecaf::TextoSemAcentos(const std::string& Texto, int Largura) {
  return TextoFixoECF(foundation::RemoverAcentuacao(TextoDaPaginaECF(Texto)), Largura);
}

// ---- Fiscal coupon ----

void TOrvoECFMecaf::AbreCupom() {
  EsquecerUltimoPoucoPapel();
  const std::string documento = rtl::Trim(Consumidor().Documento());
  std::string parametro;
  if (!FirmwareNovo() && !documento.empty()) parametro = TextoSemAcentos(documento, 28);
  EnviaComando("10" + parametro, 8);
  Consumidor().SetEnviado(!parametro.empty() && rtl::Trim(Consumidor().Nome()).empty() &&
                          rtl::Trim(Consumidor().Endereco()).empty());
}

void TOrvoECFMecaf::VendeItem(const std::string& Codigo, const std::string& Descricao,
                              const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                              double ValorDescontoAcrescimo, const std::string& Unidade,
                              const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                              int32_t) {
  VerificarItemSemAcrescimo(Qtd, 9999, ValorDescontoAcrescimo, DescontoAcrescimo, ModeloStr());
  std::string marcador, quantidade, preco;
  if (FirmwareNovo()) {
    quantidade = NumeroFixo(Qtd, 6, 3);
    marcador = DescricaoGrande ? "" : "-";
    preco = CentavosMecaf(ValorUnitario, 11);
  } else {
    quantidade = NumeroFixo(Qtd, 7, 3);
    if (std::round(ValorUnitario * 100) / 100 == ValorUnitario) {
      marcador = "G";
      preco = CentavosMecaf(ValorUnitario, 11);
    } else {
      marcador = "H";
      preco = NumeroFixo(ValorUnitario, 11, 3);
    }
  }
  const std::string desconto = TipoDescontoAcrescimo == "%" ? "%" + NumeroFixo(ValorDescontoAcrescimo, 4, 2)
                                                             : "&" + CentavosMecaf(ValorDescontoAcrescimo, 15);
  std::string descricao = rtl::TrimRight(TextoDaPaginaECF(Descricao));
  descricao = foundation::RemoverAcentuacao(foundation::PrimeirosCaracteres(descricao, 190));
  const int tamanho = foundation::TamanhoDoTexto(descricao);
  int linhas = 0;
  if (tamanho > 20 && DescricaoGrande) {
    linhas = tamanho > 38 ? (tamanho + 37) / 38 : 1;
    descricao = foundation::CompletarADireita(descricao, 38 * linhas);
  } else {
    descricao = foundation::CompletarADireita(descricao, 20);
  }
  EnviaComando("11" + marcador + quantidade + preco + AliquotaECF + desconto + TextoSemAcentos(Unidade, 2) +
                   TextoSemAcentos(Codigo, 13) + std::to_string(linhas) + rtl::Utf8ToCp1252(descricao),
               2);
}

void TOrvoECFMecaf::CancelaItemVendido(int32_t NumItem) { EnviaComando("12" + NumeroFixo(NumItem, 3, 0), 1); }

void TOrvoECFMecaf::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  EnviaComando(std::string("06") + (DescontoAcrescimo > 0 ? "@" : "") + "&" +
                   CentavosMecaf(std::fabs(DescontoAcrescimo), 15),
               2);
  fsVinculado = false;
}

void TOrvoECFMecaf::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                    bool ImprimeVinculado, int32_t) {
  if (ImprimeVinculado) {
    if (fsVinculado)
      throw EOrvoECFErro("Já existe Forma de Pagamento com \ncomprovante NAO fiscal vinculado pendente. \n"
                         "Impressora: " +
                         ModeloStr() + " aceita apenas um \nComprovante não Fiscal Viculado por Cupom.");
    fsVinculado = true;
  }
  const std::string observacao = FirmwareNovo() ? std::string() : foundation::RemoverAcentuacao(TextoDaPaginaECF(Observacao));
  const int tamanho = foundation::TamanhoDoTexto(observacao);
  std::string modo, texto = observacao;
  if (tamanho > 41) {
    modo = "4";
    texto = foundation::CompletarADireita(observacao, 80);
  } else if (tamanho >= 2) {
    modo = "2";
    texto = foundation::CompletarADireita(observacao, 40);
  }
  EnviaComando("07" + CodFormaPagto + CentavosMecaf(Valor, 15) + modo + rtl::Utf8ToCp1252(texto), 5);
  if (TotalPago() > Subtotal()) {
    // Paid beyond the total: the change is given in cash.
    TOrvoECFFormaPagamento* dinheiro = AchaFPGDescricao("Dinheiro");
    EnviaComando("07" + (dinheiro ? dinheiro->Indice : std::string("00")) + std::string(15, '0'), 5);
  }
}

void TOrvoECFMecaf::FechaCupom(const std::string& Observacao, int32_t) {
  rtl::TStringList linhas;
  linhas.SetText(foundation::FatiarEmLinhas(foundation::RemoverAcentuacao(TextoDaPaginaECF(Observacao)), Colunas, 8, true));
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += foundation::CompletarADireita(linhas[i], Colunas) + "\n";
  texto = rtl::Utf8ToCp1252(texto);
  EnviaComando("08S" + NumeroFixo(static_cast<double>(texto.size()), 3, 0) + texto, linhas.Count() + 7);
  fsVinculado = false;
}

void TOrvoECFMecaf::CancelaCupom(int32_t) {
  try {
    EnviaComando("14", 18);
  } catch (const EOrvoECFErro& e) {
    // An empty coupon cannot be cancelled: one item of one cent is sold first.
    if (std::string(e.what()).find("51") == std::string::npos) throw;
    VendeItem("00000", "CUPOM SERA CANCELADO", "NN", 1, 0.01, 0, "", "%", "D", -1);
    EnviaComando("14", 18);
  }
  FechaRelatorio();
}

// ---- Non-fiscal receipt, reports and linked vouchers ----

void TOrvoECFMecaf::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  EnviaComando("22", 10);
}

void TOrvoECFMecaf::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  EnviaComando("23" + CodCNF + CentavosMecaf(Valor, 15) + "&" + std::string(15, '0'), 5);
  if (!rtl::Trim(Obs).empty()) LinhaRelatorioGerencial(foundation::PrimeirosCaracteres(Obs, 2 * Colunas));
}

void TOrvoECFMecaf::SubtotalizaNaoFiscal(double, const std::string&) {}

void TOrvoECFMecaf::FechaNaoFiscal(const std::string&, int32_t) { EnviaComando("21", 12); }

void TOrvoECFMecaf::CancelaNaoFiscal() { EnviaComando("25", 10); }

void TOrvoECFMecaf::AbreRelatorioGerencial(int32_t) { EnviaComando("151", 40); }

void TOrvoECFMecaf::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  EnviarTextoPorLinhas(foundation::RemoverAcentuacao(TextoDaPaginaECF(Linha)), "260");
}

void TOrvoECFMecaf::AbreCupomVinculado(const std::string&, const std::string&, const std::string&, double) {
  EnviaComando("20", 8);
}

void TOrvoECFMecaf::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha); }

void TOrvoECFMecaf::FechaRelatorio() {
  if ((LerStatus84() & 0x07) != 0) EnviaComando("21", 12);
}

// ---- Readings, device operations and cheques ----

void TOrvoECFMecaf::AbreGaveta() {
  PausaDoECF(300);
  EnviaComando("240\x14P");
}

void TOrvoECFMecaf::LeituraX() { EnviaComando("150", 40); }

void TOrvoECFMecaf::ReducaoZ(TDateTime) { EnviaComando("160", 40); }

void TOrvoECFMecaf::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFMecaf::MudaHorarioVerao(bool EHorarioVerao) { EnviaComando(EHorarioVerao ? "27+" : "27-", 3); }

void TOrvoECFMecaf::MudaArredondamento(bool Arredondar) { EnviaComando(Arredondar ? "501" : "500"); }

void TOrvoECFMecaf::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  EnviaComando("18" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0),
               ReducaoFinal - ReducaoInicial + 400);
}

void TOrvoECFMecaf::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  EnviaComando("17" + DataMecaf(DataInicial) + DataMecaf(DataFinal), DiasEntreMecaf(DataInicial, DataFinal) + 400);
}

namespace {

void LinhasDaLeituraMecaf(std::string r, rtl::TStringList& Linhas) {
  for (char& c : r)
    if (c == '\0') c = ' ';
  Linhas.Clear();
  Linhas.SetText(rtl::Cp1252ToUtf8(r));
}

}  // namespace

void TOrvoECFMecaf::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                               rtl::TStringList& Linhas, bool) {
  LinhasDaLeituraMecaf(EnviaComando("37" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0),
                                    ReducaoFinal - ReducaoInicial + 60),
                       Linhas);
}

void TOrvoECFMecaf::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                               bool) {
  LinhasDaLeituraMecaf(EnviaComando("36" + DataMecaf(DataInicial) + DataMecaf(DataFinal),
                                    DiasEntreMecaf(DataInicial, DataFinal) + 60),
                       Linhas);
}

void TOrvoECFMecaf::ImprimeCheque(const std::string&, double Valor, const std::string& Favorecido,
                                  const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  // The printer's fixed layout of the cheque's fields.
  static const std::string kLayout = "\x24\x4B\x48\x0A\x24\x0A\x24\x24\x28\x24\x24\x4B";
  const std::string valor = CentavosMecaf(Valor, 15);
  const std::string observacao =
      rtl::Utf8ToCp1252(foundation::RemoverAcentuacao(foundation::PrimeirosCaracteres(Observacao, 160)));
  EnviaComando("011");
  EnviaComando("02" + kLayout + valor + rtl::Utf8ToCp1252(foundation::CompletarADireita(Favorecido, 80)) +
                   rtl::Utf8ToCp1252(foundation::CompletarADireita(Cidade, 20)) + "1" +
                   rtl::FormatDateTime("dd", Data) + rtl::FormatDateTime("mm", Data) + rtl::FormatDateTime("yy", Data) +
                   observacao,
               10);
}

void TOrvoECFMecaf::CancelaImpressaoCheque() { EnviaComando("04"); }

}  // namespace orvo::ecf
