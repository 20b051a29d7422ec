// ecf/daruma/orvo_ecf_daruma_cupom.cpp — the Daruma driver's fiscal coupon: opening, item
// sale with the item fields of each command family, discounts and cancellations, subtotal,
// payments, closing with the consumer, cancelling, and the drawer, paper cut and operator.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ecf/daruma/daruma_campos.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::ecf {

using daruma::Digitos;
using daruma::DuasCasas;
using daruma::kESC;
using daruma::kFF;
using daruma::kFS;
using daruma::Pad;
using daruma::Posicao;

namespace {

std::string SemBrancosAoFimDaruma(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Every line break as CR LF (a CR LF already there is kept as it is).
std::string QuebrasCRLFDaruma(const std::string& texto) {
  std::string r;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')) r += '\r';
    r += texto[i];
  }
  return r;
}

// The quantity in its shortest decimal form, rounded to fit `largura` characters, with the
// given separator (none when '\0'), filled with zeros on the left.
std::string CampoQuantidadeDaruma(double qtd, size_t largura, char separador) {
  auto curta = [](double v, int casas) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", casas, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  };
  std::string s = curta(qtd, 9);
  const size_t sep = s.find('.');
  const size_t medida = separador == '\0' && sep != std::string::npos ? s.size() - 1 : s.size();
  if (medida > largura && sep != std::string::npos) {
    const size_t ocupadas = sep + (separador == '\0' ? 0 : 1);
    const int casas = largura > ocupadas ? static_cast<int>(largura - ocupadas) : 0;
    s = curta(qtd, casas);
  }
  const size_t p = s.find('.');
  if (p != std::string::npos) {
    if (separador == '\0')
      s.erase(p, 1);
    else
      s[p] = separador;
  }
  if (s.size() < largura) s.insert(0, largura - s.size(), '0');
  return s.substr(0, largura);
}

bool AteDuasCasasDaruma(double qtd) {
  const double centesimos = qtd * 100.0;
  return std::fabs(centesimos - std::nearbyint(centesimos)) < 1e-6;
}

}  // namespace

std::string TOrvoECFDaruma::BlocoConsumidor() {
  TOrvoECFConsumidor& c = Consumidor();
  return c.Documento().substr(0, 20) + kFF + c.Nome().substr(0, 30) + kFF + c.Endereco().substr(0, 79) + kFF;
}

int32_t TOrvoECFDaruma::VerificaIndiceBitmap(int32_t Indice, const std::string& Texto) {
  if (Indice > 5) throw EOrvoECFErro("Indice do bitmap deve ser um valor entre 1 e 5, ou 0 para nenhum.");
  if (Indice > 0 && PossuiTagCodBarra(Texto)) return 0;
  return Indice;
}

// ---- Opening and items ----

void TOrvoECFDaruma::AbreCupom() {
  fsSubTotal = 0;
  fsNumCupom.clear();
  fsNumCCF.clear();
  fsNumUltimoItem = 0;
  AguardaImpressao = true;
  if (MFD) {
    const std::string r = EnviaComando(std::string{kFS, 'F', '\xC8'} + BlocoConsumidor());
    Consumidor().SetEnviado(true);
    RespostasComando().Clear();
    RespostasComando().SetValues("COO", rtl::Trim(Posicao(r, 10, 6)));
    RespostasComando().SetValues("CCF", rtl::Trim(Posicao(r, 16, 6)));
    fsNumCupom = RespostasComando().Values("COO");
    fsNumCCF = RespostasComando().Values("CCF");
    if (EmModoPreVenda()) EnviaComando(std::string{kFS, 'C', '\xE2', '1'});
  } else {
    EnviaComando(std::string{kESC, '\xC8'}, 8);
  }
  LimparDadosCupom();
}

void TOrvoECFDaruma::LegendaInmetroProximoItem() {
  if (MFD) EnviaComando(std::string{kFS, 'C', '\xD7', '1'});
}

void TOrvoECFDaruma::VendeItem(const std::string& Codigo, const std::string& Descricao,
                               const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                               double ValorDescontoAcrescimo, const std::string& Unidade,
                               const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                               int32_t) {
  if (Qtd > 99999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 99999.");
  const bool desconto = DescontoAcrescimo.empty() || DescontoAcrescimo[0] != 'A';
  const bool percentual = TipoDescontoAcrescimo == "%";

  if (MFD) {
    const std::string codigo = Pad(Codigo, 14);
    const std::string unidade = Pad(Unidade, 3);
    const std::string descricao = SemBrancosAoFimDaruma(Descricao.substr(0, 233)) + kFF;
    const std::string tipo = DescricaoGrande ? "00" : "18";
    const std::string qtd = Digitos(Qtd * std::pow(10.0, DecimaisQtd()), 7);
    const std::string preco = Digitos(ValorUnitario * std::pow(10.0, DecimaisPreco()), 8);
    const std::string campoDesconto(12, '0');
    std::string cmd;
    if (fsModeloDaruma > fs700L || (fsModeloDaruma == fs700L && NumeroVersao() > 10000)) {
      cmd = std::string{kFS, 'F', '\xCF'} + AliquotaECF + qtd + preco + campoDesconto + tipo + codigo + unidade +
            (ArredondaItemMFD ? 'A' : 'T') + descricao;
    } else {
      if (ArredondaItemMFD) {
        try {
          EnviaComando(std::string{kFS, 'C', '\xDB', 'A'});
        } catch (const std::exception& e) {
          // A printer that cannot round sells truncating.
          GravaLog("   Daruma: arredondamento recusado, item truncado: " + std::string(e.what()));
          ArredondaItemMFD = false;
        }
      }
      cmd = std::string{kFS, 'F', '\xC9'} + AliquotaECF + qtd + preco + campoDesconto + tipo + codigo + unidade +
            descricao;
    }
    const std::string r = EnviaComando(cmd);
    RespostasComando().Clear();
    RespostasComando().SetValues("NumeroItem", Posicao(r, 10, 3));
    RespostasComando().SetValues("ValorLiquido", Posicao(r, 14, 11));
    fsNumUltimoItem = static_cast<int32_t>(daruma::NumeroLido(Posicao(r, 10, 3), "NumeroItem"));
    if (ValorDescontoAcrescimo > 0)
      DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo,
                                    fsNumUltimoItem);
    LimparDadosCupom();
    return;
  }

  ArredondaItemMFD = false;
  std::string cmd;
  if (FamiliaFS2000()) {
    std::string campoDesconto(10, '0');
    if (ValorDescontoAcrescimo > 0) {
      if (percentual)
        campoDesconto = std::string(1, desconto ? '0' : '2') + "00000" + Digitos(ValorDescontoAcrescimo * 100, 4);
      else
        campoDesconto = std::string(1, desconto ? '1' : '3') + Digitos(ValorDescontoAcrescimo * 100, 9);
    }
    cmd = std::string{kESC, '\xCA'} + AliquotaECF + Pad(Codigo, 18) + campoDesconto +
          Digitos(ValorUnitario * 1000, 10) + Digitos(Qtd * 1000, 8) + Pad(Unidade, 2) +
          SemBrancosAoFimDaruma(Descricao.substr(0, 200)) + kFF;
  } else {
    std::string codigo = Pad(Codigo, 13);
    const std::string unidade = Pad(Unidade, 2);
    const double bruto = ValorUnitario * Qtd;
    const double porcentagem =
        percentual ? ValorDescontoAcrescimo * 100 : (bruto > 0 ? ValorDescontoAcrescimo / bruto * 10000 : 0);
    const std::string campoDesconto = std::string(1, desconto ? '0' : '1') + Digitos(porcentagem, 4);
    char byte = 0;
    std::string preco, quantidade, descricao;
    if (NumeroVersao() < 345) {
      descricao = Pad(Descricao, 30);
      preco = Digitos(ValorUnitario * 100, 9);
      codigo += "000";
      byte = '\xD7';
      quantidade = CampoQuantidadeDaruma(Qtd, 5, '\0');
    } else {
      descricao = SemBrancosAoFimDaruma(Descricao.substr(0, 174)) + kFF;
      if (AteDuasCasasDaruma(Qtd)) {
        preco = Digitos(ValorUnitario * 1000, 9);
        codigo += "000";
        byte = '\xE1';
        quantidade = CampoQuantidadeDaruma(Qtd, 6, ',');
      } else {
        const double q = std::nearbyint(Qtd * 1000) / 1000;
        preco = Digitos(ValorUnitario * 1000, 10);
        byte = '\xDF';
        quantidade = Digitos(q * 1000, 8);
      }
    }
    cmd = std::string{kESC, byte} + AliquotaECF + codigo + campoDesconto + preco + quantidade + unidade + descricao;
  }
  EnviaComando(cmd);
  LimparDadosCupom();
}

void TOrvoECFDaruma::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo,
                                                   const std::string& DescontoAcrescimo,
                                                   const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  if (!MFD) return;
  const bool desconto = DescontoAcrescimo.empty() || DescontoAcrescimo[0] != 'A';
  std::string valor;
  if (TipoDescontoAcrescimo == "%")
    valor = std::string(1, desconto ? '0' : '2') + Digitos(ValorDescontoAcrescimo * 100, 4) + "0000000";
  else
    valor = std::string(1, desconto ? '1' : '3') + Digitos(ValorDescontoAcrescimo * 100, 11);
  EnviaComando(std::string{kFS, 'F', '\xCA'} + Digitos(NumItem, 3) + valor);
}

void TOrvoECFDaruma::CancelaItemVendido(int32_t NumItem) {
  if (MFD) {
    const std::string r = EnviaComando(std::string{kFS, 'F', '\xCB'} + Digitos(NumItem, 3));
    RespostasComando().Clear();
    RespostasComando().SetValues("ValorCancelado", Posicao(r, 13, 11));
  } else if (FamiliaFS2000()) {
    EnviaComando(std::string{kESC, '\xCC'} + Digitos(NumItem, 3));
  } else {
    EnviaComando(std::string{kESC, '\xCD'} + Digitos(NumItem, 3));
  }
}

void TOrvoECFDaruma::CancelaItemVendidoParcial(int32_t NumItem, double Quantidade) {
  if (!MFD) return;
  const std::string r = EnviaComando(std::string{kFS, 'F', '\xCC'} + Digitos(NumItem, 3) +
                                     Digitos(Quantidade * std::pow(10.0, DecimaisQtd()), 7));
  RespostasComando().Clear();
  RespostasComando().SetValues("ValorCancelado", Posicao(r, 10, 11));
}

void TOrvoECFDaruma::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string&) {
  if (MFD) EnviaComando(std::string{kFS, 'F', '\xCD'} + Digitos(NumItem, 3));
}

// ---- Subtotal and payments ----

void TOrvoECFDaruma::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  const std::string campo = std::string(1, DescontoAcrescimo > 0 ? '3' : '1') + Digitos(DescontoAcrescimo * 100, 12);
  fsRet244.clear();
  if (MFD) {
    const std::string r = EnviaComando(std::string{kFS, 'F', '\xCE'} + campo, 5);
    RespostasComando().Clear();
    RespostasComando().SetValues("SubTotal", Posicao(r, 10, 12));
    fsSubTotal = daruma::ValorLido(Posicao(r, 10, 12), "SubTotal");
  } else if (FamiliaFS2000()) {
    EnviaComando(std::string{kESC, '\xCE'} + campo, 5);
  } else {
    EnviaComando(std::string{kESC, '\xF1'} + campo, 5);
  }
  fsEmPagamento = true;
  fsTotalAPagar = Subtotal();
}

void TOrvoECFDaruma::CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto) {
  if (!MFD) return;
  const char tipo = TipoAcrescimoDesconto == 'D' ? '0' : TipoAcrescimoDesconto == 'A' ? '1' : TipoAcrescimoDesconto;
  EnviaComando(std::string{kFS, 'F', '\xD0', tipo});
}

void TOrvoECFDaruma::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                     bool, int32_t) {
  const std::string valor = Digitos(Valor * 100, 12);
  fsRet244.clear();
  if (MFD) {
    const std::string r =
        EnviaComando(std::string{kFS, 'F', '\xD1'} + CodFormaPagto + valor + Observacao.substr(0, 84) + kFF, 2);
    fsEmPagamento = true;
    const std::string sinal = Posicao(r, 10, 1);
    const int64_t saldo = daruma::NumeroLido(Posicao(r, 11, 12), "Saldo");
    fsTotalAPagar = (sinal == "-" ? -1.0 : 1.0) * static_cast<double>(saldo) / 100.0;
    RespostasComando().Clear();
    if (sinal == "+") {
      RespostasComando().SetValues("Saldo", Posicao(r, 11, 12));
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15g", -static_cast<double>(saldo));
      RespostasComando().SetValues("Saldo", buf);
    }
    return;
  }
  const char byte = FamiliaFS2000() ? '\xCF' : '\xF2';
  EnviaComando(std::string{kESC, byte} + CodFormaPagto + valor + Observacao.substr(0, 48) + kFF, 2);
  // A payment without a subtotal first opens the payment phase from the printer's subtotal,
  // so that the amount paid is counted from the coupon's total, not from the "no payment" mark.
  if (fsTotalAPagar == kSemPagamento) fsTotalAPagar = Subtotal() + DuasCasas(Valor);
  fsEmPagamento = true;
  fsTotalAPagar = DuasCasas(fsTotalAPagar - DuasCasas(Valor));
}

void TOrvoECFDaruma::EstornaPagamento(const std::string& CodFormaPagtoEstornar,
                                      const std::string& CodFormaPagtoEfetivar, double Valor,
                                      const std::string& Observacao) {
  if (!MFD) return;
  EnviaComando(std::string{kFS, 'F', '\xE4'} + CodFormaPagtoEstornar + CodFormaPagtoEfetivar + Digitos(Valor * 100, 12) +
               Observacao.substr(0, 619) + kFF);
}

// ---- Closing and cancelling ----

void TOrvoECFDaruma::FechaCupom(const std::string& Observacao, int32_t IndiceBMP) {
  TOrvoECFConsumidor& consumidor = Consumidor();
  if (!consumidor.Enviado()) {
    AguardaImpressao = true;
    try {
      if (MFD && fsNumVersao != "010400")
        EnviaComando(std::string{kFS, 'F', '\xF0'} + BlocoConsumidor());
      else if (MFD || FamiliaFS345())
        EnviaComando(std::string{kESC, '\xC9'} + Pad(consumidor.Nome(), 84) + Pad(consumidor.Endereco(), 84) +
                     Pad(consumidor.Documento(), 84));
      else
        EnviaComando(std::string{kESC, '\xD0'} +
                     Pad(Pad(consumidor.Documento(), 27) + Pad(consumidor.Nome(), 42) + Pad(consumidor.Endereco(), 42),
                         153));
    } catch (const std::exception& e) {
      // The coupon is closed all the same; the log keeps why the consumer is missing.
      GravaLog("   Daruma: consumidor não identificado: " + std::string(e.what()));
    }
    consumidor.SetEnviado(true);
  }
  std::string obs = QuebrasCRLFDaruma(Observacao) + kFF;
  if (MFD) {
    const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Observacao);
    if (indice > 0) obs = std::string{kESC, 'B', static_cast<char>('0' + indice)} + obs;
    const std::string r = EnviaComando(std::string{kFS, 'F', '\xD2', '0'} + obs, 5);
    RespostasComando().Clear();
    RespostasComando().SetValues("COO", Posicao(r, 10, 6));
    RespostasComando().SetValues("TotalLiquido", Posicao(r, 16, 12));
    fsSubTotal = daruma::ValorLido(Posicao(r, 16, 12), "TotalLiquido");
  } else if (FamiliaFS2000()) {
    EnviaComando(std::string{kESC, '\xD1'} + obs, 10);
  } else {
    EnviaComando(std::string{kESC, '\xF3'} + obs, 10);
  }
  LimparDadosCupom();
}

void TOrvoECFDaruma::CancelaCupom(int32_t) {
  fsNumCupom.clear();
  AguardaImpressao = true;
  if (MFD) {
    const std::string r46 = EnviaComando(std::string{kFS, 'R', '\xC8', '0', '4', '6'});
    if (Posicao(r46, 6, 1) == "0") {
      AguardaImpressao = false;
      throw EOrvoECFCMDInvalido("Não existe documento para cancelar.");
    }
    try {
      const std::string r50 = EnviaComando(std::string{kFS, 'R', '\xC8', '0', '5', '0'});
      const int64_t ultimo = daruma::NumeroLido(Posicao(r50, 6, 6), "COOUltimoCupom");
      // The linked receipts printed after the coupon are reversed first.
      for (int64_t coo = daruma::NumeroLido(NumCupom(), "COO"); coo >= ultimo + 1; --coo) {
        EnviaComando(std::string{kFS, 'F', '\xD6'}, 15);
        EnviaComando(std::string{kFS, 'F', '\xDA'} + daruma::Zeros(coo, 6) + kFF + kFF + kFF, 15);
        EnviaComando(std::string{kFS, 'F', '\xD6'}, 15);
      }
    } catch (const std::exception& e) {
      GravaLog("   Daruma: estorno de vinculados antes do cancelamento: " + std::string(e.what()));
    }
    AguardaImpressao = true;
    const std::string r = EnviaComando(std::string{kFS, 'F', '\xD3'}, 15);
    RespostasComando().Clear();
    RespostasComando().SetValues("COO", Posicao(r, 10, 6));
    RespostasComando().SetValues("CCF", Posicao(r, 16, 6));
    RespostasComando().SetValues("ValorCancelado", Posicao(r, 22, 12));
    fsNumCupom.clear();
    fsNumCCF.clear();
  } else if (FamiliaFS2000()) {
    EnviaComando(std::string{kESC, '\xD3'}, 15);
  } else {
    EnviaComando(std::string{kESC, '\xCE'}, 15);
  }
  LimparDadosCupom();
  FechaRelatorio();
}

void TOrvoECFDaruma::FechaRelatorio() {
  if (MFD) {
    const std::string aberto = rtl::Trim(RetornaInfoECF("056"));
    if (aberto == "2")
      EnviaComando(std::string{kFS, 'F', '\xE2'}, 8);
    else if (aberto == "3")
      EnviaComando(std::string{kFS, 'F', '\xD6'}, 8);
    else if (aberto == "4")
      EnviaComando(std::string{kFS, 'F', '\xE8'}, 8);
    fsTipoRel = ' ';
    return;
  }
  if (FamiliaFS2000()) {
    const std::string c = Posicao(EnviaComando(std::string{kESC, '\xEB'}), 7, 1);
    if (c == "2" || c == "3" || c == "4" || c == "5") {
      AguardaImpressao = true;
      EnviaComando(std::string{kESC, '\xD8'}, 8);
    }
    return;
  }
  const std::string c = Posicao(EnviaComando(std::string{kESC, '\xEF'}), 8, 1);
  if (c == "0" || c == "3") {
    AguardaImpressao = true;
    EnviaComando(std::string{kESC, '\xD4'}, 8);
  }
}

// ---- Drawer, paper, operator ----

void TOrvoECFDaruma::AbreGaveta() {
  const bool retentar = Retentar;
  rtl::ScopeExit restaurar([&]() noexcept { Retentar = retentar; });
  Retentar = false;
  // The drawer opens whatever the printer answers; its errors only go to the log.
  try {
    EnviaComando(std::string{kESC, 'p', '0', '0', '0'});
  } catch (const std::exception& e) {
    GravaLog("   Daruma: erro ao abrir a gaveta: " + std::string(e.what()));
  }
  try {
    EnviaComando(std::string{kESC, '\xE6'}, 5);
  } catch (const std::exception& e) {
    GravaLog("   Daruma: erro após abrir a gaveta: " + std::string(e.what()));
  }
}

void TOrvoECFDaruma::CortaPapel(bool CorteParcial) {
  if (!MFD) {
    TOrvoECFClass::CortaPapel(CorteParcial);
    return;
  }
  const std::string guilhotina = RetornaInfoECF("113");
  if (guilhotina < "1" || fsModeloDaruma == fs700L) {
    TOrvoECFClass::CortaPapel(CorteParcial);
    return;
  }
  std::string cmd{kFS, 'N', '\xCA'};
  if (fsModeloDaruma >= fs700H) cmd += CorteParcial ? '\0' : '\x01';
  EnviaComando(cmd);
  Esperar(100);
}

void TOrvoECFDaruma::IdentificaOperador(const std::string& Nome) {
  if (MFD)
    EnviaComando(std::string{kFS, 'C', '\xD1'} + Pad(Nome, 20));
  else
    EnviaComando(std::string{kESC, '\xDA', 'O'} + Pad(Nome, 20));
}

void TOrvoECFDaruma::CancelaImpressaoCheque() { EnviaComando(std::string{kESC, 'm', 'E'}); }

void TOrvoECFDaruma::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                   const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  bool continuar = true;
  NotificarEstadoCheque(devices::chqIdle, continuar);
  const std::string banco = daruma::Zeros(rtl::StrToInt(rtl::Trim(Banco)), 3);
  // At most so many characters, in the printer's code page.
  auto cortado = [this](const std::string& texto, int largura) {
    return rtl::TrimRight(TextoFixoECF(rtl::Trim(texto), largura));
  };
  const std::string favorecido = cortado(Favorecido, 65);
  const std::string cidade = cortado(Cidade, 25);
  const std::string observacao = cortado(Observacao, 80);
  EnviaComando(std::string{kESC, '\xBE', '2', '0'});
  EnviaComando(std::string{kESC, 'b'} + banco);
  EnviaComando(std::string{kESC, 'c'} + cidade + kFF);
  EnviaComando(std::string{kESC, 'd'} + rtl::FormatDateTime("ddmmyyyy", Data));
  EnviaComando(std::string{kESC, 'f'} + favorecido + kFF);
  AguardaImpressao = true;
  continuar = true;
  NotificarEstadoCheque(devices::chqPosicione, continuar);
  if (!continuar) {
    CancelaImpressaoCheque();
    return;
  }
  NotificarEstadoCheque(devices::chqImprimindo, continuar);
  EnviaComando(std::string{kESC, 'v'} + Digitos(std::fabs(Valor) * 100, 12));
  NotificarEstadoCheque(devices::chqRetire, continuar);
  if (observacao.empty()) return;
  AguardaImpressao = true;
  continuar = true;
  NotificarEstadoCheque(devices::chqAutenticacao, continuar);
  if (continuar)
    EnviaComando(std::string{kESC, 't'} + observacao + kFF);
  else
    CancelaImpressaoCheque();
}

}  // namespace orvo::ecf

namespace orvo::ecf {

using daruma::Digitos;
using daruma::kESC;
using daruma::kFF;
using daruma::kFS;

// ---- Non-fiscal receipts and cash ----

void TOrvoECFDaruma::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                                   const std::string& Endereco) {
  fsNumCupom.clear();
  fsRet244.clear();
  if (!MFD) return;
  EnviaComando(std::string{kFS, 'F', '\xDB'} + rtl::Trim(CPF_CNPJ) + kFF + rtl::Trim(Nome) + kFF +
               rtl::Trim(Endereco) + kFF);
}

void TOrvoECFDaruma::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  fsRet244.clear();
  if (MFD)
    EnviaComando(std::string{kFS, 'F', '\xDC'} + CodCNF + Digitos(Valor * 100, 11) + std::string(12, '0'));
  else
    EnviaComando(std::string{kESC, '\xD9'} + CodCNF + std::string(13, '0') + Digitos(Valor * 100, 12) +
                 Obs.substr(0, 40) + kFF);
}

void TOrvoECFDaruma::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
  fsRet244.clear();
  if (!MFD) return;
  EnviaComando(std::string{kFS, 'F', '\xDF', DescontoAcrescimo > 0 ? '3' : '1'} + Digitos(DescontoAcrescimo * 100, 12));
}

void TOrvoECFDaruma::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                              const std::string& Observacao, bool ImprimeVinculado) {
  fsRet244.clear();
  if (!MFD) {
    EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
    return;
  }
  EnviaComando(std::string{kFS, 'F', '\xE1'} + CodFormaPagto + Digitos(Valor * 100, 12) + Observacao.substr(0, 84) +
               kFF);
}

void TOrvoECFDaruma::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  fsRet244.clear();
  fsEmPagamento = false;
  if (!MFD) return;
  const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Observacao);
  std::string obs = QuebrasCRLFDaruma(Observacao).substr(0, 619);
  if (indice > 0) obs = std::string{kESC, 'B', static_cast<char>('0' + indice)} + obs;
  EnviaComando(std::string{kFS, 'F', '\xE2'} + obs + kFF);
}

void TOrvoECFDaruma::CancelaNaoFiscal() {
  fsRet244.clear();
  fsNumCupom.clear();
  if (MFD)
    EnviaComando(std::string{kFS, 'F', '\xE5'});
  else
    CancelaCupom();
}

void TOrvoECFDaruma::CancelaItemNaoFiscal(int32_t AItem) {
  EnviaComando(std::string{kFS, 'F', '\xDD'} + Digitos(AItem, 3));
}

void TOrvoECFDaruma::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                       const std::string& Obs, int32_t IndiceBMP) {
  fsNumCupom.clear();
  const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Obs);
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  const bool componente = ecf && &ecf->ECF() == this;
  // Through the component when this is its driver, so that each step is logged and checked there.
  if (componente)
    ecf->AbreNaoFiscal();
  else
    AbreNaoFiscal();
  try {
    if (componente)
      ecf->RegistraItemNaoFiscal(CodCNF, Valor);
    else
      RegistraItemNaoFiscal(CodCNF, Valor);
    try {
      if (componente) {
        ecf->SubtotalizaNaoFiscal(0);
        ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
      } else {
        SubtotalizaNaoFiscal(0);
        EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
      }
    } catch (const std::exception& e) {
      GravaLog("   Daruma: subtotal ou pagamento do não fiscal: " + std::string(e.what()));
    }
    if (componente)
      ecf->FechaNaoFiscal(Obs, indice);
    else
      FechaNaoFiscal(Obs, indice);
  } catch (...) {
    try {
      CancelaNaoFiscal();
    } catch (const std::exception& e) {
      GravaLog("   Daruma: cancelamento do não fiscal: " + std::string(e.what()));
    }
    throw;
  }
}

void TOrvoECFDaruma::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                             const std::string& DescricaoFPG, int32_t IndiceBMP) {
  if (!MFD) {
    TOrvoECFClass::Sangria(Valor, Obs, DescricaoCNF, DescricaoFPG, IndiceBMP);
    return;
  }
  const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Obs);
  const std::string prefixo = indice > 0 ? std::string{kESC, 'B'} + std::to_string(indice) : "";
  EnviaComando(std::string{kFS, 'F', '\xE3'} + Digitos(Valor * 100, 11) + (prefixo + Obs).substr(0, 619) + kFF);
}

void TOrvoECFDaruma::Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                                const std::string& DescricaoFPG, int32_t IndiceBMP) {
  if (!MFD) {
    TOrvoECFClass::Suprimento(Valor, Obs, DescricaoCNF, DescricaoFPG, IndiceBMP);
    return;
  }
  const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Obs);
  const std::string prefixo = indice > 0 ? std::string{kESC, 'B'} + std::to_string(indice) : "";
  EnviaComando(std::string{kFS, 'F', '\xEC'} + Digitos(Valor * 100, 11) + (prefixo + Obs).substr(0, 619) + kFF);
}

}  // namespace orvo::ecf
