// ecf/sweda/orvo_ecf_sweda_documentos.cpp — the Sweda printer's documents: the fiscal coupon
// and the non-fiscal receipt, the X and Z readings, managerial reports and linked vouchers with
// their copies, the fiscal and detail memory readings, the cheque and the small operations.
#include <cstdio>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

constexpr double kSegundoSwedaDoc = 1.0 / 86400;

// A value written with the pattern "00.00" and the locale's decimal separator.
std::string ValorComoTextoSweda(double valor) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%05.2f", valor);
  std::string t = texto;
  const size_t ponto = t.find('.');
  if (ponto != std::string::npos) t.replace(ponto, 1, std::string(1, static_cast<char>(rtl::FormatSettings().DecimalSeparator)));
  return t;
}

std::vector<std::string> LinhasDoTextoSweda(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t lf = texto.find('\n'); lf != std::string::npos; lf = texto.find('\n', inicio)) {
    linhas.push_back(texto.substr(inicio, lf - inicio));
    inicio = lf + 1;
  }
  if (inicio < texto.size()) linhas.push_back(texto.substr(inicio));
  return linhas;
}

}  // namespace

// ---- Fiscal coupon ----

void TOrvoECFSweda::AbreCupom() {
  EsquecerUltimoPoucoPapel();
  const TOrvoECFSwedaVersao v = VersaoSweda();
  std::string parametro;
  if (v >= swdB && !Consumidor().Documento().empty())
    parametro = foundation::CompletarADireita(CodificarPaginaDeCodigoECF(Consumidor().Documento()), 20);
  AguardaImpressao = true;
  EnviaComando("17" + parametro, v == swdST ? 5 : 10);
  fsTotalPago = -1;
  Consumidor().SetEnviado(!parametro.empty() && rtl::Trim(Consumidor().Nome()).empty() &&
                          rtl::Trim(Consumidor().Endereco()).empty());
  AguardaEstado({devices::estVenda}, 2000);
}

void TOrvoECFSweda::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                              double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                              const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                              const std::string& DescontoAcrescimo, int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  if (ValorDescontoAcrescimo > 0 && DescontoAcrescimo == "A")
    throw EOrvoECFCMDInvalido("ECF " + ModeloStr() + " não permite Acréscimo por Item");
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const std::string codigo = TextoFixoECF(Codigo, 13);
  std::string descricao = CodificarPaginaDeCodigoECF(Descricao);
  if (!Unidade.empty()) descricao += " " + TextoFixoECF(Unidade, 2);
  std::string extra;
  if (DescricaoGrande && descricao.size() > 23) {
    extra = descricao.substr(23, v == swdST ? 209 : 40);
    if (rtl::Trim(extra).empty())
      extra.clear();
    else if (v == swdST)
      extra = extra.substr(0, extra.find_last_not_of(' ') + 1);
    else
      extra = foundation::CompletarADireita(extra, 40);
  }
  descricao = foundation::CompletarADireita(descricao, 23);
  const double total =
      Arredonda() ? foundation::ArredondarNBR5891(Qtd * ValorUnitario, 2, 0.00001)
                  : ArredondarParEscPonto(static_cast<double>(foundation::TruncarCorrigido(Qtd * ValorUnitario * 100)) / 100);
  const int32_t intervalo = IntervaloAposComando;
  rtl::ScopeExit devolve([&]() noexcept { IntervaloAposComando = intervalo; });
  if (!MFD) IntervaloAposComando = std::max(IntervaloAposComando, 200);
  std::string aliquota = AliquotaECF;
  AchaICMSAliquota(aliquota);
  const std::string cmd = "01" + codigo + CampoNumericoEscPonto(Qtd, 7, 3) + CampoNumericoEscPonto(ValorUnitario, 9, 3) +
                          CampoNumericoEscPonto(total, 12) + "~" + descricao + CampoLargoEscPonto(aliquota, 3) + extra;
  EnviaComando(cmd, 5, 5);
  fsTotalPago = -1;
  if (ValorDescontoAcrescimo > 0) {
    const double desconto = TipoDescontoAcrescimo == "%"
                                ? ArredondarParEscPonto(ValorDescontoAcrescimo / 100 * total)
                                : ValorDescontoAcrescimo;
    EnviaComando("02" + (v <= swdC ? foundation::CompletarADireita(ValorComoTextoSweda(ValorDescontoAcrescimo), 10)
                                   : std::string("0000")) +
                 CampoNumericoEscPonto(desconto, 12));
  }
}

void TOrvoECFSweda::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string&,
                                                  const std::string&, int32_t) {
  EnviaComando("02" + (VersaoSweda() <= swdC
                           ? foundation::CompletarADireita(ValorComoTextoSweda(ValorDescontoAcrescimo), 10)
                           : std::string("0000")) +
               CampoNumericoEscPonto(ValorDescontoAcrescimo, 12));
}

void TOrvoECFSweda::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (DescontoAcrescimo < 0) {
    const std::string d = CampoNumericoEscPonto(-DescontoAcrescimo, 12);
    std::string cmd;
    if (v == swdA)
      cmd = "03        R$" + d;
    else if (v == swdB && rtl::Trim(fsNumVersao) == "1.1")
      cmd = "030000" + d + "S";
    else if (v == swdB || v == swdC)
      cmd = "03        R$" + d + "S";
    else if (v == swdD)
      cmd = "030000" + d + "S";
    else
      cmd = "030000" + d;
    EnviaComando(cmd, 10);
  } else if (DescontoAcrescimo > 0) {
    const std::string a = CampoNumericoEscPonto(DescontoAcrescimo, 11);
    if (v >= swdB)
      EnviaComando("11510000" + a + (v == swdD ? "" : "S"), 3);
    else
      EnviaComando("11530000" + a + "   N", 3);
  }
  if (v >= swdB) EnviaComando("10");
  fsVinculado = 0;
  fsTotalPago = 0;
}

void TOrvoECFSweda::CancelaDescontoAcrescimoSubTotal(char) { EnviaComando("630"); }

void TOrvoECFSweda::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                    bool ImprimeVinculado, int32_t) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (ImprimeVinculado) {
    if (v <= swdC && fsVinculado > 0)
      throw EOrvoECFErro("Já existe Forma de Pagamento com \r\ncomprovante NAO fiscal vinculado pendente. \r\nImpressora: " +
                         ModeloStr() + " Modelo: " + std::string(1, fsModeloSweda) + "\r\n" +
                         " aceita apenas 1 Compr.NAO Fiscal Viculado por Cupom.");
    ++fsVinculado;
  }
  std::string nota;
  if (v >= swdB && !rtl::Trim(Observacao).empty())
    nota = "{" + TextoCortadoECF(Observacao, 80);
  AguardaImpressao = fsModeloSweda == 'B' || fsModeloSweda == 'C';
  EnviaComando("10" + CodFormaPagto + CampoNumericoEscPonto(Valor, 12) + nota);
  if (fsTotalPago <= 0) {
    if (v <= swdD) {
      // The printer is asked (not the amount kept here, which is 0 right after the subtotal)
      // until it shows the payment.
      fsTotalPago = -1;
      try {
        for (int pausas = 0; TotalPago() == 0 && pausas < 10; ++pausas) EsperarEscPonto(200);
      } catch (const std::exception&) {
        // A failed read ends the wait.
      }
    }
    fsTotalPago = 0;
  }
  fsTotalPago += Valor;
}

void TOrvoECFSweda::FechaCupom(const std::string& Observacao, int32_t) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  std::string rodape;
  for (const std::string& linha : LinhasDoTextoSweda(FatiarEmLinhasECF(Observacao, Colunas, 8)))
    rodape += "0" + TextoFixoECF(linha, Colunas);
  std::string cmd = "12";
  if (v >= swdB) {
    if (rtl::Trim(NumVersao()) != "1.1" && v != swdD) cmd += fsVinculado > 0 ? "S" : "N";
    cmd += "N";
  }
  if (v <= swdD) EsperarEscPonto(1000);
  AguardaImpressao = true;
  EnviaComando(cmd + rodape, v == swdST ? 5 : 20);
  fsVinculado = 0;
  fsTotalPago = -1;
  AguardaEstado({devices::estLivre}, 5000);
}

void TOrvoECFSweda::CancelaCupom(int32_t) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const int32_t t = v == swdST ? 10 : 25;
  AguardaImpressao = true;
  fsTotalPago = -1;
  std::string m;
  try {
    EnviaComando("05", t);
  } catch (const EOrvoECFErro& e) {
    m = e.what();
  }
  if (!m.empty()) {
    if (v == swdST) {
      // A pending linked voucher is reversed and the coupon cancelled again; a printer that
      // keeps asking for it after some rounds gets its last refusal raised.
      for (int rodada = 0; m.find("ESTORNAR CCD") != std::string::npos && rodada < kTentativasCancelamento; ++rodada) {
        m.clear();
        try {
          EnviaComando("53");
          EnviaComando("12");
          EnviaComando("05", t);
        } catch (const EOrvoECFErro& e) {
          m = e.what();
        }
      }
    } else {
      m.clear();
      try {
        const double subtotal = Subtotal();
        EnviaComando("1001" + CampoNumericoEscPonto(subtotal, 12));
        AguardaImpressao = true;
        EnviaComando(std::string("12") + (v >= swdB ? "N" : "") + (v == swdB || v == swdC ? "N" : ""), 10);
        AguardaImpressao = true;
        EnviaComando("05", t);
      } catch (const EOrvoECFErro& e) {
        m = e.what();
      }
    }
  }
  if (!m.empty()) throw EOrvoECFErro(m);
  FechaRelatorio();
}

void TOrvoECFSweda::CancelaItemVendido(int32_t NumItem) { EnviaComando("04" + NumeroFixo(NumItem, 3, 0)); }

void TOrvoECFSweda::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  // The receipt opens with its first item.
}

void TOrvoECFSweda::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (Estado() != devices::estNaoFiscal) {
    std::string codigo = CodCNF;
    const int64_t numero = NumeroEscPonto(CodCNF, -1);
    for (int64_t k = numero - 1; numero > 0 && k > 0; --k) {
      const TOrvoECFComprovanteNaoFiscal* c = AchaCNFIndice(foundation::InteiroComZeros(k, 2));
      if (!c) break;
      if (c->Descricao.substr(0, 3).find('&') != std::string::npos) {
        codigo = c->Indice;
        break;
      }
    }
    AguardaImpressao = true;
    EnviaComando("19" + codigo, v == swdST ? 5 : 15);
    fsTotalPago = -1;
  }
  EnviaComando("07" + CodCNF + CampoNumericoEscPonto(Valor, 12) + (v >= swdB ? std::string(40, ' ') : ""));
}

void TOrvoECFSweda::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                      const std::string& Obs, int32_t IndiceBMP) {
  TOrvoECF* ecf = Owner();
  try {
    ecf->AbreNaoFiscal();
    ecf->RegistraItemNaoFiscal(CodCNF, Valor);
    try {
      ecf->SubtotalizaNaoFiscal(0);
      ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
    } catch (const std::exception&) {
      // The printer pays the receipt itself when it does not take these steps.
    }
    ecf->FechaNaoFiscal(Obs, IndiceBMP);
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception&) {
      // The failure that matters is the one raised below.
    }
    throw;
  }
}

// ---- Readings and reports ----

void TOrvoECFSweda::LeituraX() {
  AguardaImpressao = true;
  EnviaComando("13N", VersaoSweda() == swdST ? 20 : 120);
}

void TOrvoECFSweda::LeituraXSerial(rtl::TStringList& Linhas) {
  Linhas.Clear();
  if (VersaoSweda() == swdST) LeRelatorioSerial("13|", Linhas);
}

void TOrvoECFSweda::ReducaoZ(TDateTime DataHora) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  std::string cmd = "14";
  if (v >= swdB) cmd += "N";
  if (DataHora != 0) cmd += rtl::FormatDateTime("ddmmyy", DataHora);
  AguardaImpressao = true;
  if (v <= swdD) fsEsperaMinima = AgoraEscPonto() + 30 * kSegundoSwedaDoc;
  EnviaComando(cmd, 180);
  AguardaEstado({devices::estLivre, devices::estRequerX}, 5000);
}

void TOrvoECFSweda::AbreRelatorioGerencial(int32_t Indice) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  std::string parametro = "S";
  if (Indice > 0) {
    const TOrvoECFRelatorioGerencial* g = AchaRGIndice(foundation::InteiroComZeros(Indice, 2));
    if (!g) throw EOrvoECFErro("Relatório Gerencial: " + std::to_string(Indice) + " não foi cadastrado.");
    parametro += TextoFixoECF(g->Descricao, 15);
  }
  // The print wait is set once the report type is known: loading the types is no printing.
  AguardaImpressao = true;
  if (v <= swdD) fsEsperaMinima = AgoraEscPonto() + 30 * kSegundoSwedaDoc;
  EnviaComando("13" + parametro, v == swdST ? 10 : 50);
}

void TOrvoECFSweda::LinhaRelatorioGerencial(const std::string& Linha, int32_t) { EnviarTextoPorLinhas(Linha, "080"); }

void TOrvoECFSweda::LinhaCupomVinculado(const std::string& Linha) { EnviarTextoPorLinhas(Linha, "080"); }

void TOrvoECFSweda::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, const std::string&,
                                       double) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const int64_t coo = ParametroEscPonto(COO, "COO", -1);
  fsCMDVinculado = (coo >= 0 ? NumeroFixo(static_cast<double>(coo), 4, 0) : std::string(4, ' ')) + CodFormaPagto;
  const std::string fim = v == swdB || v >= swdD ? std::string(20, ' ') + "01" : "";
  AguardaImpressao = true;
  EnviaComando("1900" + fsCMDVinculado + fim, v == swdST ? 5 : 10);
  AguardaEstado({devices::estNaoFiscal}, 2000);
  fsEmVinculado = true;
}

void TOrvoECFSweda::FechaRelatorio() {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const bool b11 = v == swdB && rtl::Trim(NumVersao()) == "1.1";
  bool esperar = false;
  // What is open is read from the status record: a reply that is none tells nothing open, and a
  // report left open is no report closed.
  const std::string r = EnviaComando("28");
  MarcaDoStatusEscPonto(r, "FechaRelatorio");
  const int l = v >= swdB ? 10 : 7;
  std::string x;
  if (v == swdST)
    x = "N";
  else if ((v == swdB && !b11) || v == swdC)
    x = "NN";
  auto maiusculas = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  const std::string s = maiusculas(CopiaCampo(r, l, 1));
  const std::string d = rtl::Trim(maiusculas(CopiaCampo(r, l + 1, 8)));
  const std::string k = rtl::Trim(CopiaCampo(r, l + 9, 2));
  if ((s != "C" && d == "N.FISCAL") || (k == "08" && d == "VENDAS")) {
    AguardaImpressao = true;
    EnviaComando("12" + x, 10);
    if (v == swdD) {
      AguardaImpressao = true;
      EnviaComando("12N", 10);
      esperar = true;
    }
  } else if (s != "C" && d == "LEIT. X") {
    AguardaImpressao = true;
    EnviaComando("08", 10);
    esperar = true;
  }
  if (b11 && fsEmVinculado) {
    fsEmVinculado = false;
    try {
      EnviaComando("13N");
      DataHora();
    } catch (const std::exception&) {
      // This printer closes a voucher with an X reading; its failure leaves the voucher closed.
    }
  }
  if (esperar) AguardaEstado({devices::estLivre}, 2000);
}

void TOrvoECFSweda::ImprimirViasRelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t) {
  const bool antigas = VersaoSweda() <= swdB;
  TOrvoECF* ecf = Owner();
  for (int32_t via = 1; via <= Vias; ++via) {
    const std::string modelo = antigas ? "Enviando %s  %dª Via " : MsgRelatorio;
    std::string mensagem;
    try {
      mensagem = rtl::Format(modelo, {std::string("Relatório Gerencial"), via});
    } catch (const std::exception&) {
      mensagem = modelo;
    }
    FormMsgPinta(mensagem);
    for (int i = 0; i < Relatorio.Count(); ++i)
      ecf->LinhaRelatorioGerencial(foundation::PrimeirosCaracteres(Relatorio[i], Colunas), 0);
    if (via < Vias) {
      ecf->PulaLinhas(0);
      ecf->CortaPapel(false);
      if (!antigas) PausarEntreVias(via);
    }
  }
  FormMsgPinta(antigas ? "Imprimindo Relatório Gerencial" : "Fechando Relatório Gerencial");
  ecf->FechaRelatorio();
}

void TOrvoECFSweda::ImprimirViasCupomVinculado(const rtl::TStringList& Relatorio, int32_t Vias) {
  if (VersaoSweda() >= swdC) {
    TOrvoECFClass::ImprimirViasCupomVinculado(Relatorio, Vias);
    return;
  }
  for (int32_t via = 1; via <= Vias; ++via) {
    FormMsgPinta(rtl::Format("Enviando %s  %dª Via ", {std::string("Cupom Vinculado"), via}));
    for (int i = 0; i < Relatorio.Count(); ++i) LinhaCupomVinculado(foundation::PrimeirosCaracteres(Relatorio[i], Colunas));
    if (via < Vias) {
      PulaLinhas(0);
      EnviaComando("1900" + fsCMDVinculado);
    }
  }
  for (int32_t via = Vias; via >= 1; --via) {
    FechaRelatorio();
    if (via > 1) PausarEntreVias(via);
  }
}

void TOrvoECFSweda::PulaLinhas(int32_t NumLinhas) {
  if (NumLinhas == 0) NumLinhas = LinhasEntreCupons;
  NumLinhas = std::clamp(NumLinhas, 0, 9);
  EnviaComando((VersaoSweda() == swdA ? "089D" : "089") + std::to_string(NumLinhas));
}

void TOrvoECFSweda::CortaPapel(bool CorteParcial) {
  if (MFD)
    EnviaComando("087");
  else
    TOrvoECFClass::CortaPapel(CorteParcial);
}

void TOrvoECFSweda::AbreGaveta() {
  const char m = fsModeloSweda;
  try {
    EnviaComando(m == 'B' || m == 'C' || m == 'E' || m == 'H' ? "21" : "42");
  } catch (const std::exception&) {
    EsperarEscPonto(300);
  }
}

void TOrvoECFSweda::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFSweda::MudaHorarioVerao(bool EHorarioVerao) { EnviaComando(std::string("36") + (EHorarioVerao ? "S" : "N"), 3); }

void TOrvoECFSweda::CorrigeEstadoErro(bool Reducao) {
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  try {
    EnviaComando("35" + rtl::FormatDateTime("hhnnssddmmyy", rtl::Now()));
  } catch (const std::exception&) {
    // The clock is set again at the next correction.
  }
}

void TOrvoECFSweda::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const int32_t base = v == swdB ? 400 : v == swdST ? 40 : 180;
  const std::string sufixo = v == swdST && Simplificada ? "NS" : "";
  AguardaImpressao = true;
  const int32_t dias = static_cast<int32_t>(rtl::DateOf(DataFinal) - rtl::DateOf(DataInicial));
  EnviaComando("16" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal) + sufixo,
               base + std::max(0, dias));
}

void TOrvoECFSweda::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  const int32_t base = v == swdB ? 400 : v == swdST ? 40 : 180;
  const std::string sufixo = v == swdST && Simplificada ? "NS" : "";
  AguardaImpressao = true;
  EnviaComando("15" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) + sufixo,
               base + std::max(0, ReducaoFinal - ReducaoInicial));
}

void TOrvoECFSweda::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                               bool Simplificada) {
  LeRelatorioSerial("16" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal) +
                        "|" + (VersaoSweda() == swdST && Simplificada ? "S" : ""),
                    Linhas);
}

void TOrvoECFSweda::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                               bool Simplificada) {
  LeRelatorioSerial("15" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) + "|" +
                        (VersaoSweda() == swdST && Simplificada ? "S" : ""),
                    Linhas);
}

void TOrvoECFSweda::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                     TOrvoECFTipoDocumentoSet) {
  if (VersaoSweda() == swdST)
    LeRelatorioSerial("56" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal) + "#",
                      Linhas);
  else
    GravaLog("   LeituraMFDSerial: a impressora " + ModeloStr() + " não envia a MFD pela porta serial");
  EsperarEscPonto(300);
}

void TOrvoECFSweda::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                     TOrvoECFTipoDocumentoSet) {
  if (VersaoSweda() == swdST)
    LeRelatorioSerial("55" + NumeroFixo(COOInicial, 6, 0) + NumeroFixo(COOFinal, 6, 0) + "#", Linhas);
  else
    GravaLog("   LeituraMFDSerial: a impressora " + ModeloStr() + " não envia a MFD pela porta serial");
  EsperarEscPonto(300);
}

std::string TOrvoECFSweda::LeituraCMC7() {
  std::string resultado;
  if (MFD && VersaoSweda() == swdST) {
    // The line comes in its own mark ".{…}"; an answer without it (a plain acknowledgement,
    // noise, another command's late reply) holds no line and is never "no cheque".
    // The line ends at the frame's closing brace, which the printer may follow with CR LF.
    const std::string r = EnviaComando("492", 13);
    const size_t fim = r.rfind('}');
    if (r.rfind(".{", 0) != 0 || fim == std::string::npos || fim < 2) RespostaIlegivel("CMC7", rtl::Trim(r));
    resultado = r.substr(2, fim - 2);
  }
  EsperarEscPonto(100);
  return resultado;
}

void TOrvoECFSweda::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                  const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  if (!ChequePronto()) throw EOrvoECFErro("Cheque não está posicionado");
  const int64_t banco = ParametroEscPonto(Banco, "Banco", 1);
  EnviaComando("44" + TextoFixoECF(Favorecido, 80) +
               TextoFixoECF(Cidade, 30) +
               foundation::CompletarADireita("Real", 20) + foundation::CompletarADireita("Reais", 20));
  EsperarEscPonto(300);
  const bool retentar = Retentar;
  rtl::ScopeExit devolve([&]() noexcept { Retentar = retentar; });
  Retentar = false;
  const std::string cmd = "24" + NumeroFixo(static_cast<double>(banco), 3, 0) + CampoNumericoEscPonto(Valor, 12) + " " +
                          TextoFixoECF(Observacao, 120) + "4" +
                          rtl::FormatDateTime("ddmmyyyy", Data);
  TDateTime inicio = AgoraEscPonto();
  AguardaImpressao = true;
  EnviaComando(cmd, 25);
  if (VersaoSweda() == swdB) {
    inicio = AgoraEscPonto();
    AguardaImpressao = true;
    EnviaComando(cmd, 25);
  }
  int32_t limite = 25;
  for (;;) {
    bool presente = true;
    while (presente && AgoraEscPonto() <= inicio + limite * kSegundoSwedaDoc) {
      try {
        presente = ChequePronto();
      } catch (const std::exception&) {
        presente = true;
        EsperarEscPonto(100);
      }
    }
    if (!presente) return;
    const bool ok = OnPerguntaRemoverCheque && OnPerguntaRemoverCheque("Favor remover o cheque e pressionar OK");
    if (!ok) return;
    inicio = AgoraEscPonto();
    limite = 5;
  }
}

void TOrvoECFSweda::CancelaImpressaoCheque() { EnviaComando("25"); }

void TOrvoECFSweda::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  EnviaComando("57" + foundation::CompletarADireita(MD5, 42) +
               TextoFixoECF(NomeVersao, 42));
}

}  // namespace orvo::ecf
