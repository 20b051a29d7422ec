// ecf/schalter/orvo_ecf_schalter_documentos.cpp — the Schalter driver's documents: the fiscal
// coupon (opening with the consumer's document, items in the two firmware forms, discounts,
// subtotal, payments, closing and cancelling with the recovery of a coupon in payment), the
// non-fiscal receipt, managerial reports and linked vouchers, readings, the Z reduction with
// the clearing of pending linked vouchers, fiscal-memory readings, the drawer and the clock.
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

#include "ecf/orvo_ecf.h"
#include "ecf/schalter/orvo_ecf_schalter.h"
#include "ecf/schalter/schalter_campos.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::ecf {

namespace sch = schalter;

namespace {

constexpr double kSegundoSchalter = 1.0 / 86400.0;

void EsperaSchalter(int ms) { PausaDoECF(ms); }

// The shortest fixed decimal text of a value ("1.5", "99999", "1.234").
std::string TextoCurtoSchalter(double valor) {
  char buf[64];
  const auto [fim, erro] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
  return erro == std::errc() ? std::string(buf, fim) : std::string();
}

// The quantity in 7 characters: its shortest text, rounded to the decimals that fit, with ","
// and zeros on the left. A quantity that does not fit is refused, never cut.
std::string QuantidadeSchalter(double qtd) {
  std::string t = TextoCurtoSchalter(qtd);
  if (t.size() > 7) {
    const size_t ponto = t.find('.');
    if (ponto != std::string::npos) {
      const int decimais = std::max(0, 7 - static_cast<int>(ponto + 1));
      const double p = std::pow(10.0, decimais);
      t = TextoCurtoSchalter(std::round(qtd * p) / p);
    }
  }
  for (char& c : t)
    if (c == '.') c = ',';
  if (qtd < 0 || t.empty() || t.size() > 7)
    throw EOrvoECFCMDInvalido("Quantidade " + t + " não cabe no campo de 7 caracteres");
  return std::string(7 - t.size(), '0') + t;
}

// A number written by a mask with the Brazilian separators, right-aligned in `largura`.
std::string MascaraSchalter(double valor, const char* mascara, int largura) {
  const std::string t = foundation::FormatarNumeroBrasil(valor, mascara);
  if (static_cast<int>(t.size()) > largura)
    throw EOrvoECFCMDInvalido("Valor " + t + " não cabe no campo de " + std::to_string(largura) + " caracteres");
  return std::string(static_cast<size_t>(largura) - t.size(), ' ') + t;
}

}  // namespace

// ---- Common pieces ----

std::string TOrvoECFSchalter::Imprimir(const std::string& cmd, int32_t segundos) {
  AguardaImpressao = true;
  return segundos > 0 ? EnviaComando(cmd, segundos) : EnviaComando(cmd);
}

std::string TOrvoECFSchalter::Operador8() { return TextoFixoECF(Operador, 8); }

void TOrvoECFSchalter::DocumentoConsumidor(const std::string& documento, int32_t segundos) {
  const std::string comando = sch::Bytes({0x05, 0x20, 0x20});
  const std::string cmd = documento.size() > 11
                              ? comando + TextoFixoECF(documento, 18) + std::string(11, ' ')
                              : comando + std::string(18, ' ') + TextoFixoECF(documento, 11);
  if (segundos > 0)
    Imprimir(cmd, segundos);
  else
    EnviaComando(cmd);
}

// ---- Fiscal coupon ----

void TOrvoECFSchalter::AbreCupom() {
  EsquecerUltimoPoucoPapel();
  const std::string documento = rtl::Trim(Consumidor().Documento());
  Imprimir(sch::Bytes({0x01, 0x92}), 10);
  fsTotalPago = 0;
  fsEmPagamento = false;
  const double versao = Versao();
  if (versao > 3) {
    const int32_t timeOutAnterior = TimeOut();
    SetTimeOut(1);
    rtl::ScopeExit restaurar([&]() noexcept {
      try {
        SetTimeOut(timeOutAnterior);
      } catch (...) {
        // The device keeps the shorter time-out; the next command sets its own.
      }
    });
    if (!documento.empty()) {
      try {
        DocumentoConsumidor(documento, 0);
      } catch (...) {
        // The printer may still take the document late: it is asked until the coupon's counter
        // and state read again, at most for the time-out, and the last failure goes on.
        std::exception_ptr ultimo = std::current_exception();
        const TDateTime limite = Agora() + timeOutAnterior * kSegundoSchalter;
        for (;;) {
          try {
            NumCupom();
            if (Estado() != devices::estDesconhecido) break;
          } catch (...) {
            ultimo = std::current_exception();
          }
          if (Agora() >= limite) std::rethrow_exception(ultimo);
          EsperaSchalter(200);
        }
      }
    }
    Consumidor().SetEnviado(!documento.empty() && rtl::Trim(Consumidor().Nome()).empty() &&
                            rtl::Trim(Consumidor().Endereco()).empty());
  } else if (versao > 2.04) {
    EnviaComando("n" + foundation::CompletarADireita("Item  Codigo      Descricao", Colunas));
    EnviaComando("n" + foundation::CompletarADireita("                    Qtd            Preco", Colunas));
  }
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                 const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                 double ValorDescontoAcrescimo, const std::string& Unidade,
                                 const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                 int32_t) {
  VerificarItemSemAcrescimo(Qtd, 99999, ValorDescontoAcrescimo, DescontoAcrescimo, ModeloStr());
  std::string cmd;
  if (Versao() > 3) {
    const std::string preco = TextoCurtoSchalter(ValorUnitario);
    const size_t ponto = preco.find('.');
    const int decimais = ponto != std::string::npos && preco.size() - ponto - 1 >= 3 ? 3 : 2;
    cmd = sch::Bytes({0xD0, 0x20, 0x20, 0x20, 0x20}) + TextoFixoECF(Codigo, 13) + " " + TextoFixoECF(Descricao, 62) +
          QuantidadeSchalter(Qtd) + "x" + TextoFixoECF(Unidade, 2) + std::string(9, ' ') + std::to_string(decimais) +
          NumeroFixo(ValorUnitario, 9, decimais) + AliquotaECF;
  } else {
    std::string total = NumeroFixo(ValorUnitario * Qtd, 15, 2);
    total = total.substr(std::min(total.find_first_not_of('0'), total.size() - 10));
    cmd = std::string(1, '\xD6') + TextoFixoECF(Codigo, 10) + TextoFixoECF(Descricao, 48) +
          MascaraSchalter(Qtd, "##,##0.00", 9) + MascaraSchalter(ValorUnitario, "###,##0.00", 10) + total +
          AliquotaECF;
  }
  // The discount is checked before the item goes: a refused discount sends nothing.
  std::string desconto;
  if (ValorDescontoAcrescimo > 0) {
    const double centavos = TipoDescontoAcrescimo == "%" ? ValorDescontoAcrescimo * ValorUnitario * Qtd
                                                         : ValorDescontoAcrescimo * 100;
    desconto = sch::Bytes({0xD3, 0x03, 0x20, 0x00}) + std::string(65, ' ') + NumeroFixo(centavos, 9, 0);
  }
  EnviaComando(cmd);
  fsTotalPago = 0;
  fsEmPagamento = false;
  fsDadosLeituraX.clear();
  if (!desconto.empty()) EnviaComando(desconto);
}

void TOrvoECFSchalter::CancelaItemVendido(int32_t NumItem) {
  EnviaComando(std::string(1, '\xD4') + NumeroFixo(NumItem, 4, 0) + std::string(30, ' '));
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  Imprimir(sch::Bytes({0xD1, 0x20}));
  if (DescontoAcrescimo < 0)
    Imprimir(sch::Bytes({0xD9, 0x00, 0x00}) + foundation::CompletarADireita("Desconto:", 25) +
             sch::Centavos(-DescontoAcrescimo, 10));
  else if (DescontoAcrescimo > 0)
    Imprimir(sch::Bytes({0xD9, 0x01, 0x00}) + foundation::CompletarADireita("Acrescimo:", 25) +
             sch::Centavos(DescontoAcrescimo, 10));
  fsTotalPago = 0;
  fsDadosLeituraX.clear();
  fsEmPagamento = true;
}

void TOrvoECFSchalter::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                       bool, int32_t) {
  const bool nova = Versao() > 3;
  const std::string observacao = foundation::PrimeirosCaracteres(Observacao, nova ? 48 : 10);
  const std::string valor = sch::Centavos(Valor, 10);
  if (nova)
    Imprimir(sch::Bytes({0xD5, 0x00, observacao.empty() ? 0x00 : 0x01, 0x00}) + std::string(10, ' ') +
                 CodFormaPagto + valor,
             5);
  else
    Imprimir(sch::Bytes({0xD5, 0x00, 0x00, 0x00}) + std::string(12, ' ') + valor, 5);
  fsTotalPago += Valor;
  fsEmPagamento = true;
  fsDadosLeituraX.clear();
  if (!observacao.empty() && nova) Imprimir("n" + foundation::CompletarADireita(observacao, Colunas));
}

void TOrvoECFSchalter::FechaCupom(const std::string& Observacao, int32_t) {
  if (!Observacao.empty())
    EnviarTextoPorLinhas(FatiarEmLinhasECF(Observacao, Colunas, 8), "n");
  Imprimir(sch::Bytes({0x06, 0x20, 0x20}) + Operador8(), 10);
  fsTotalPago = 0;
  fsEmPagamento = false;
  fsDadosLeituraX.clear();
  PulaLinhas(0);
}

void TOrvoECFSchalter::CancelaCupom(int32_t) {
  const TOrvoECFEstado estado = Estado();
  if (estado == devices::estVenda) {
    Imprimir(sch::Bytes({0x07, 0x20, 0x20}) + Operador8() + "    ", 15);
  } else {
    if (estado == devices::estPagamento) {
      // A coupon in payment cannot be cancelled: what is missing is paid in cash, the coupon is
      // closed, and then cancelled as the last coupon.
      const double subtotal = Subtotal();
      if (subtotal > 0 && subtotal > fsTotalPago) {
        try {
          TOrvoECFFormaPagamento* dinheiro = AchaFPGDescricao("DINHEIRO");
          if (!dinheiro && FormasPagamento().Count() > 0) dinheiro = FormasPagamento()[0];
          EfetuaPagamento(dinheiro ? dinheiro->Indice : std::string(), subtotal - fsTotalPago, "CUPOM SERA CANCELADO");
        } catch (const std::exception& e) {
          GravaLog(std::string("   CancelaCupom: pagamento não aceito: ") + e.what(), true);
        }
      }
      Imprimir(sch::Bytes({0x06, 0x20, 0x20}) + Operador8(), 15);
    }
    Imprimir(sch::Bytes({0xC7, 0x20, 0x20}) + Operador8(), 15);
  }
  fsDadosLeituraX.clear();
  fsEmPagamento = false;
  fsTotalPago = 0;
  PulaLinhas(0);
  FechaRelatorio();
}

// ---- Non-fiscal receipt, reports and linked vouchers ----

void TOrvoECFSchalter::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string&, const std::string&) {
  EsquecerUltimoPoucoPapel();
  Imprimir(sch::Bytes({0x01, 0x92}), 10);
  Imprimir(sch::Bytes({0xDD, 0x20}), 5);
  const std::string documento = rtl::Trim(CPF_CNPJ);
  if (!documento.empty()) {
    fsTotalPago = 0;
    fsEmPagamento = false;
    DocumentoConsumidor(documento, 5);
  }
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  Imprimir(std::string(1, '\xD6') + TextoFixoECF(Obs, 78) + sch::Centavos(Valor, 9) + CodCNF, 5);
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::SubtotalizaNaoFiscal(double, const std::string&) {}

void TOrvoECFSchalter::AbreRelatorioGerencial(int32_t) {
  Imprimir(std::string(1, '\x10') + Operador8(), 35);
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::LinhaRelatorioGerencial(const std::string& Linha, int32_t) { EnviarTextoPorLinhas(Linha, "n"); }

void TOrvoECFSchalter::LinhaCupomVinculado(const std::string& Linha) { EnviarTextoPorLinhas(Linha, "n"); }

void TOrvoECFSchalter::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                          const std::string& CodComprovanteNaoFiscal, double Valor) {
  TOrvoECFFormaPagamento* forma = AchaFPGIndice(CodFormaPagto);
  if (!forma) throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  TOrvoECFComprovanteNaoFiscal* cnf = nullptr;
  if (!CodComprovanteNaoFiscal.empty()) {
    cnf = AchaCNFIndice(CodComprovanteNaoFiscal);
    if (!cnf) throw EOrvoECFErro("Comprovante NÃO Fiscal: " + CodComprovanteNaoFiscal + " não cadastrado.");
  } else {
    cnf = AchaCNFFormaPagamento(forma->Indice);
    if (!cnf)
      throw EOrvoECFErro("Não existe nenhum Comprovante NÃO Fiscal  associado a Forma de Pagamento: " +
                         forma->Indice);
  }
  if (!cnf->PermiteVinculado)
    throw EOrvoECFErro("O Comprovante não Fiscal: " + cnf->Descricao + " não permite Cupom NÃO Fiscal Vinculado");
  const std::string coo = foundation::PreencherComZeros(rtl::Trim(COO), 6);
  const std::string valor = sch::Centavos(Valor, 9);
  Imprimir(sch::Bytes({0x01, 0x92}), 10);
  Imprimir(std::string(1, '\xDE') + coo + cnf->Indice + valor, 10);
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::FechaRelatorio() {
  AguardaImpressao = true;
  const std::string estado = sch::Campo(LerStatus(), 6, 1);
  if (estado == "Z" || estado == "z" || estado == "|") {
    Imprimir(sch::Bytes({0x06, 0x20, 0x20}) + Operador8(), 10);
    PulaLinhas(0);
  }
  fsDadosLeituraX.clear();
}

// ---- Device operations, readings and the Z reduction ----

void TOrvoECFSchalter::PulaLinhas(int32_t NumLinhas) {
  if (NumLinhas == 0) NumLinhas = LinhasEntreCupons;
  EnviaComando(sch::Bytes({0xEC, 0x31}) + NumeroFixo(NumLinhas, 2, 0));
}

void TOrvoECFSchalter::AbreGaveta() {
  Imprimir(sch::Bytes({0xFA, 0x20, 0x20}));
  EsperaSchalter(100);
}

void TOrvoECFSchalter::LeituraX() {
  Imprimir(std::string(1, '\x14') + Operador8(), 35);
  PulaLinhas(0);
}

void TOrvoECFSchalter::ReducaoZ(TDateTime) {
  Imprimir(std::string(1, '\x13') + Operador8(), 45);
  PulaLinhas(0);
  fsDadosLeituraX.clear();
  CancelarVinculosPendentes();
}

void TOrvoECFSchalter::MudaHorarioVerao() {
  // The printer takes the computer's clock: the same command whatever is asked.
  const TDateTime agora = rtl::Now();
  const std::string hora = rtl::FormatDateTime(rtl::FormatSettings().LongTimeFormat, agora);
  EnviaComando(std::string(1, '\x16') + sch::Campo(hora, 7, 2) + sch::Campo(hora, 4, 2) + sch::Campo(hora, 1, 2) +
               " " + rtl::FormatDateTime("ddmmyy", agora));
}

void TOrvoECFSchalter::MudaHorarioVerao(bool) { MudaHorarioVerao(); }

void TOrvoECFSchalter::CorrigeEstadoErro(bool Reducao) {
  try {
    CancelarVinculosPendentes();
  } catch (const std::exception& e) {
    GravaLog(std::string("   CorrigeEstadoErro: ") + e.what(), true);
  }
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
}

void TOrvoECFSchalter::CancelarVinculosPendentes() {
  if (Versao() <= 3) return;
  rtl::TStringList texto;
  texto.Add("** CANCELANDO VINCULO PENDENTE **");
  for (int i = 0; i <= 29; ++i) {
    const std::string r = LerRegistrador(std::string(1, '\xE7') + sch::Dois(i), 67);
    if (sch::Campo(r, 4, 1) != "S") continue;
    double valor = sch::Valor(sch::Campo(r, 8, 20), "ValorVinculado");
    if (valor == 0) valor = sch::Valor(sch::Campo(r, 29, 20), "ValorVinculadoEstorno");
    CupomVinculado(sch::Campo(r, 50, 6), sch::Campo(r, 5, 2), "", valor, texto, 1);
    CancelaCupom();
  }
  fsDadosLeituraX.clear();
}

void TOrvoECFSchalter::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  Imprimir(sch::Bytes({0x15, 0x02}) + std::string(12, '0') + NumeroFixo(ReducaoInicial, 4, 0) +
               NumeroFixo(ReducaoFinal, 4, 0),
           ReducaoFinal - ReducaoInicial + 40);
}

void TOrvoECFSchalter::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  const auto dias = static_cast<int32_t>(std::trunc(DataFinal - DataInicial));
  Imprimir(sch::Bytes({0x15, 0x01}) + rtl::FormatDateTime("ddmmyy", DataInicial) +
               rtl::FormatDateTime("ddmmyy", DataFinal) + std::string(8, '0'),
           dias + 40);
}

namespace {

// A reading sent to the computer: LF becomes CR LF; the closing EOT is not text.
void LinhasDaLeituraSchalter(std::string r, rtl::TStringList& Linhas) {
  const size_t eot = r.rfind(sch::kEOT);
  if (eot != std::string::npos) r.erase(eot);
  std::string texto;
  for (char c : r) texto += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Linhas.Clear();
  Linhas.SetText(rtl::Cp1252ToUtf8(texto));
}

}  // namespace

void TOrvoECFSchalter::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                  rtl::TStringList& Linhas, bool) {
  fsBytesResp = -1;
  LinhasDaLeituraSchalter(EnviaComando(sch::Bytes({0x15, 0x04}) + std::string(12, '0') +
                                           NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0),
                                       ReducaoFinal - ReducaoInicial + 60),
                          Linhas);
}

void TOrvoECFSchalter::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                                  rtl::TStringList& Linhas, bool) {
  const auto dias = static_cast<int32_t>(std::trunc(DataFinal - DataInicial));
  fsBytesResp = -1;
  LinhasDaLeituraSchalter(EnviaComando(sch::Bytes({0x15, 0x03}) + rtl::FormatDateTime("ddmmyy", DataInicial) +
                                           rtl::FormatDateTime("ddmmyy", DataFinal) + std::string(8, '0'),
                                       dias + 60),
                          Linhas);
}

}  // namespace orvo::ecf
