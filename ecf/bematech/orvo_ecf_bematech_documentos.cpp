// ecf/bematech/orvo_ecf_bematech_documentos.cpp — the Bematech driver's tables (tax rates,
// payment methods, managerial reports, non-fiscal receipt types), the fiscal coupon and the
// passenger ticket, the non-fiscal documents, reports, readings and settings, and the cheque.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ecf/bematech/bematech_campos.h"
#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace bm = bematech;

namespace bematech {
namespace {

std::string Dois(int64_t n) { return Digitos(n, 2); }

// The whole days between two dates.
int32_t DiasEntre(TDateTime a, TDateTime b) { return static_cast<int32_t>(std::trunc(std::fabs(b - a))); }

std::string DDMMYY(TDateTime d) { return rtl::FormatDateTime("ddmmyy", d); }

void PreencherLinhas(rtl::TStringList& Linhas, const std::string& texto) { Linhas.SetText(texto); }

}  // namespace
}  // namespace bematech

// ---- Tax rates ----

void TOrvoECFBematech::CarregaAliquotas() {
  std::string iss;
  try {
    iss = LerRegistrador(29);
  } catch (const std::exception&) {
    iss.clear();
  }
  const auto m1 = static_cast<uint8_t>(iss.size() > 0 ? iss[0] : 0);
  const auto m2 = static_cast<uint8_t>(iss.size() > 1 ? iss[1] : 0);
  const std::string r = Comando("\x1A", 33);
  const std::string digitos = foundation::BcdParaTexto(r.size() > 1 ? r.substr(1) : std::string());
  // Every rate is read before the table is dropped: one that does not read leaves it as it was.
  double aliquotas[16] = {};
  int ultima = 0;
  for (int p = 1; p <= 16; ++p) {
    aliquotas[p - 1] = bm::Dinheiro(CopiaCampo(digitos, 4 * (p - 1) + 1, 4), 100, "Aliquota" + bm::Dois(p));
    if (aliquotas[p - 1] > 0) ultima = p;
  }
  TOrvoECFClass::CarregaAliquotas();
  for (int p = 1; p <= ultima; ++p) {
    auto* a = new TOrvoECFAliquota();
    a->Indice = bm::Dois(p);
    a->Aliquota = ArredondarCentavos(aliquotas[p - 1]);
    const bool issqn = p <= 8 ? (m1 >> (8 - p)) & 1 : (m2 >> (16 - p)) & 1;
    if (issqn) a->SetTipo('S');
    FAliquotas->Add(a);
  }
}

void TOrvoECFBematech::LerTotaisAliquota() {
  if (!FAliquotas) CarregaAliquotas();
  fsTotalizadoresParciais.clear();
  // Every total is read before any is changed.
  std::vector<double> totais;
  for (int i = 0; i < FAliquotas->Count(); ++i) totais.push_back(ArredondarCentavos(ValorParcial(7 * i + 1)));
  for (int i = 0; i < FAliquotas->Count(); ++i) (*FAliquotas)[i]->Total = totais[static_cast<size_t>(i)];
}

void TOrvoECFBematech::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  const char tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
  Comando(std::string("\x07") + bm::Campo(Aliquota, 100, 4) + (tipo == 'S' ? "1" : "0"));
  CarregaAliquotas();
}

TOrvoECFAliquota* TOrvoECFBematech::AchaICMSAliquota(std::string& AliquotaICMS) {
  std::string texto = AliquotaICMS;
  if (!texto.empty() && std::toupper(static_cast<unsigned char>(texto[0])) == 'T')
    texto = "T" + foundation::CompletarAEsquerda(CopiaCampo(texto, 2, 2), 2, U'0');
  TOrvoECFAliquota* r = TOrvoECFClass::AchaICMSAliquota(texto);
  if (!texto.empty()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(texto[0])));
    if (c == 'F' || c == 'I' || c == 'N') {
      // The printer's codes of the non-taxed totalizers: FF, II, NN (ICMS) and SF, SI, SN (ISS).
      if (texto.size() > 1 && std::toupper(static_cast<unsigned char>(texto[1])) == 'S')
        texto = std::string("S") + c;
      else
        texto = std::string(2, c);
    }
  }
  AliquotaICMS = texto;
  return r;
}

// ---- Payment methods ----

void TOrvoECFBematech::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    CarregaFormasPagamentoDoRegistrador();
  } catch (...) {
    // No half table: it is read again at its next use.
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFBematech::CarregaFormasPagamentoDoRegistrador() {
  if (fs25MFD) {
    const std::string r = LerRegistrador(49);
    for (int i = 1; i <= 20; ++i) {
      const std::string descricao = rtl::Trim(CopiaCampo(r, 16 * i - 15, 16));
      if (descricao.empty()) continue;
      auto f = std::make_unique<TOrvoECFFormaPagamento>();
      f->Indice = bm::Dois(i);
      f->Descricao = DecodificarPaginaDeCodigoECF(descricao);
      f->PermiteVinculado = i >= 2 && CopiaCampo(r, 600 + i, 1) == "U";
      f->Total = bm::Quatro(bm::Dinheiro(bm::Bcd(CopiaCampo(r, 7 * i + 314, 7)), 100, "Total" + f->Indice));
      FFormasPagamento->Add(f.release());
    }
  } else {
    const std::string r = LerRegistrador(32);
    for (int i = 1; i <= 50; ++i) {
      const std::string descricao = rtl::Trim(CopiaCampo(r, 16 * i - 14, 16));
      if (descricao.empty()) continue;
      auto f = std::make_unique<TOrvoECFFormaPagamento>();
      f->Indice = bm::Dois(i);
      f->Descricao = DecodificarPaginaDeCodigoECF(descricao);
      f->PermiteVinculado = i > 1;
      f->Total = bm::Quatro(bm::Dinheiro(bm::Bcd(CopiaCampo(r, 10 * i + 824, 10)), 10000, "Total" + f->Indice));
      FFormasPagamento->Add(f.release());
    }
  }
}

void TOrvoECFBematech::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

TOrvoECFFormaPagamento* TOrvoECFBematech::AchaFPGDescricao(const std::string& Descricao, bool BuscaExata,
                                                          bool IgnorarCase, bool IgnorarAcentos) {
  if (!fs25MFD) {
    // The older printers give the index of a description only by programming it (an existing
    // one keeps its index).
    std::string descricao = Descricao;
    ProgramaFormaPagamento(descricao, true);
  }
  return TOrvoECFClass::AchaFPGDescricao(Descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

void TOrvoECFBematech::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  const bool vinculado = fs25MFD ? PermiteVinculado : true;
  const std::string flag = fs25MFD ? (PermiteVinculado ? "1" : "2") : "";
  const std::string digitos = bm::Bcd(Comando("G" + Texto(Descricao, 16) + flag, 2));
  const std::string indice = CopiaCampo(digitos, 2, 1) + CopiaCampo(digitos, 4, 1);
  if (bm::Inteiro(indice, 0) > 0 && FFormasPagamento) {
    TOrvoECFFormaPagamento* f = AchaFPGIndice(indice);
    if (!f) {
      f = new TOrvoECFFormaPagamento();
      f->Indice = indice;
      f->Descricao = rtl::Trim(Descricao);
      f->PermiteVinculado = vinculado;
      FFormasPagamento->Add(f);
    }
    Descricao = f->Descricao;
  }
}

// ---- Managerial reports ----

void TOrvoECFBematech::CarregaRelatoriosGerenciais() {
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  if (!MFD) return;
  try {
    const std::string r = LerRegistrador(51);
    for (int i = 1; i <= 30; ++i) {
      const std::string registro = CopiaCampo(r, 19 * (i - 1) + 1, 19);
      const std::string descricao = CopiaCampo(registro, 3, 17);
      if (rtl::Trim(descricao).empty() || (descricao.size() > 1 && static_cast<uint8_t>(descricao[1]) == 0xFF))
        continue;
      auto* g = new TOrvoECFRelatorioGerencial();
      g->Indice = bm::Dois(i);
      g->Descricao = DecodificarPaginaDeCodigoECF(descricao);
      g->Contador = static_cast<int32_t>(bm::InteiroLido(bm::Bcd(CopiaCampo(registro, 1, 2)), "Contador" + g->Indice));
      FRelatoriosGerenciais->Add(g);
    }
  } catch (...) {
    FRelatoriosGerenciais.reset();
    throw;
  }
}

void TOrvoECFBematech::LerTotaisRelatoriosGerenciais() { CarregaRelatoriosGerenciais(); }

void TOrvoECFBematech::ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao) {
  CarregaRelatoriosGerenciais();
  Descricao = rtl::Trim(Descricao);
  int64_t p = bm::Inteiro(Posicao, -1);
  if (!MFD) throw EOrvoECFErro("Impressoras sem MFD não suportam Programação de Relatórios Gerenciais");
  if (AchaRGDescricao(Descricao, true, true)) throw EOrvoECFErro("Relatório Gerencial (" + Descricao + ") já existe.");
  if (p < 2 || p > 30) {
    p = 31;
    for (int i = 2; i <= 30; ++i)
      if (!AchaRGIndice(bm::Dois(i))) {
        p = i;
        break;
      }
  }
  if (p > 30) throw EOrvoECFErro("Não há espaço para programar novos RGs");
  Comando("R" + bm::Dois(p) + Texto(Descricao, 17));
  CarregaRelatoriosGerenciais();
}

// ---- Non-fiscal receipt types ----

void TOrvoECFBematech::CarregaComprovantesNaoFiscais() {
  try {
    const std::string r = LerRegistrador(33);
    TOrvoECFClass::CarregaComprovantesNaoFiscais();
    for (int a = 1; a <= 50; ++a) {
      const std::string registro = CopiaCampo(r, 31 * (a - 1) + 1, 31);
      const std::string descricao = rtl::Trim(CopiaCampo(registro, 13, 19));
      if (descricao.empty()) continue;
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Indice = bm::Dois(a);
      c->Descricao = DecodificarPaginaDeCodigoECF(descricao);
      c->Contador = static_cast<int32_t>(bm::InteiroLido(bm::Bcd(CopiaCampo(registro, 1, 2)), "Contador" + c->Indice));
      c->Total = bm::Quatro(bm::Dinheiro(bm::Bcd(CopiaCampo(registro, 3, 10)), 10000, "Total" + c->Indice));
      FComprovantesNaoFiscais->Add(c);
    }
    const std::string contadores = fs25MFD ? LerRegistrador(47) : std::string();
    auto* sangria = new TOrvoECFComprovanteNaoFiscal();
    sangria->Indice = "SA";
    sangria->Descricao = "Sangria";
    sangria->Total = ValorParcial(fs25MFD ? 393 : 197);
    sangria->Contador = static_cast<int32_t>(bm::InteiroLido(CopiaCampo(contadores, 113, 4), "ContadorSA"));
    FComprovantesNaoFiscais->Insert(0, sangria);
    auto* suprimento = new TOrvoECFComprovanteNaoFiscal();
    suprimento->Indice = "SU";
    suprimento->Descricao = "Suprimento";
    suprimento->Total = ValorParcial(fs25MFD ? 400 : 204);
    suprimento->Contador = static_cast<int32_t>(bm::InteiroLido(CopiaCampo(contadores, 117, 4), "ContadorSU"));
    FComprovantesNaoFiscais->Insert(1, suprimento);
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFBematech::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFBematech::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&,
                                                     const std::string& Posicao) {
  const std::string descricao = TextoFixoECF(Descricao, 19);
  CarregaComprovantesNaoFiscais();
  int64_t a = bm::Inteiro(Posicao, 0);
  if (a <= 0 || a > 50) a = FComprovantesNaoFiscais->Count() + 1;
  if (a > 50) throw EOrvoECFErro("Não há espaço para programar novos Comprovantes não Fiscais");
  Comando("(" + bm::Dois(a) + descricao);
  auto* c = new TOrvoECFComprovanteNaoFiscal();
  c->Indice = bm::Dois(a);
  c->Descricao = descricao;
  FComprovantesNaoFiscais->Add(c);
  Descricao = descricao;
}

// ---- Fiscal coupon ----

void TOrvoECFBematech::AbreCupom() {
  TOrvoECFConsumidor& consumidor = Consumidor();
  std::string x;
  if (!rtl::Trim(consumidor.Documento()).empty()) {
    x = Texto(consumidor.Documento(), 29);
    if (fs25MFD && !rtl::Trim(consumidor.Nome()).empty()) {
      x += Texto(consumidor.Nome(), 30);
      if (!rtl::Trim(consumidor.Endereco()).empty()) x += Texto(consumidor.Endereco(), 80);
    }
  }
  AguardaImpressao = true;
  Comando(std::string(1, '\0') + x, 0, 10);
  consumidor.SetEnviado(!x.empty());
  fsTotalPago = 0;
}

void TOrvoECFBematech::AbreBilhetePassagem(const std::string& Origem, const std::string& Destino,
                                          const std::string& Linha, const std::string& Agencia, TDateTime DataHora,
                                          const std::string& Poltrona, const std::string& Plataforma,
                                          devices::TOrvoECFTipoBilhete Tipo, const std::string& UFDestino,
                                          const std::string& PassageiroRG, const std::string& PassageiroNome,
                                          const std::string& PassageiroEnd) {
  const int tipo = static_cast<int>(Tipo);
  if (tipo < 0 || tipo > 8) throw EOrvoECFErro("Tipo de Bilhete de passagem desconhecido!");
  const std::string cmd = "%011" + Texto(Origem, 40) + Texto(Destino, 40) + Texto(Linha, 40) + std::string(80, ' ') +
                          Texto(Agencia, 40) + bm::DDMMYY(DataHora) + rtl::FormatDateTime("hhnnss", DataHora) +
                          Texto(Poltrona, 2) + Texto(Plataforma, 3) + std::to_string(tipo) + Texto(UFDestino, 2) +
                          Texto(PassageiroRG, 29) + Texto(PassageiroNome, 30) + Texto(PassageiroEnd, 80);
  AguardaImpressao = true;
  Comando(cmd, 0, 10);
  Consumidor().SetEnviado(false);
  fsTotalPago = 0;
}

void TOrvoECFBematech::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                 const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                 double ValorDescontoAcrescimo, const std::string& Unidade,
                                 const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                 int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  const std::string descricao = rtl::Trim(Descricao);
  const std::string unidade = foundation::CompletarADireita(Unidade, 2);
  if (MFD && ArredondaItemMFD) {
    const bool percentual = TipoDescontoAcrescimo == "%";
    std::string desconto = "0000", acrescimo = "0000";
    if (ValorDescontoAcrescimo != 0) {
      const std::string v = bm::Campo(ValorDescontoAcrescimo, 100, percentual ? 4 : 8);
      (DescontoAcrescimo == "A" ? acrescimo : desconto) = v;
    }
    try {
      Comando(">I" + Texto(Codigo, 14) + AliquotaECF + CodificarPaginaDeCodigoECF(unidade) + bm::Campo(Qtd, 1000, 7) +
              bm::Campo(ValorUnitario, 1000, 8) + desconto + std::string(1, '\0') + acrescimo + std::string(1, '\0') +
              CodificarPaginaDeCodigoECF(descricao) + std::string(1, '\0'));
    } catch (const EOrvoECFSemResposta&) {
      // A printer without the rounding form refuses it as an unknown command: sold in the other form.
      if (!foundation::BitLigado(ST1(), 2)) throw;
      ArredondaItemMFD = false;
      VendeItem(Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
                TipoDescontoAcrescimo, DescontoAcrescimo, -1);
      return;
    }
  } else {
    VendeItemForma(Codigo, descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo, unidade,
                   TipoDescontoAcrescimo, DescontoAcrescimo);
  }
  fsTotalPago = 0;
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::VendeItemForma(const std::string& Codigo, const std::string& descricao,
                                      const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                      double ValorDescontoAcrescimo, const std::string& unidade,
                                      const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo) {
  ArredondaItemMFD = false;
  const bool percentual = TipoDescontoAcrescimo == "%";
  if (fs25MFD || (DescontoAcrescimo != "D" && ValorDescontoAcrescimo > 0)) {
    int64_t v = 0;
    if (!percentual) {
      v = static_cast<int64_t>(std::nearbyint(ValorDescontoAcrescimo * 100));
    } else {
      const double total = ValorUnitario * Qtd;
      v = Arredonda() ? static_cast<int64_t>(std::nearbyint(foundation::ArredondarNBR5891(total, 2) *
                                                             ValorDescontoAcrescimo))
                      : foundation::TruncarCorrigido(ArredondarCentavos(total) * ValorDescontoAcrescimo);
    }
    const std::string campo = bm::Digitos(v, 10), zeros(10, '0');
    const bool acrescimo = DescontoAcrescimo != "D";
    Comando("?" + AliquotaECF + bm::Campo(ValorUnitario, 1000, 9) + bm::Campo(Qtd, 1000, 7) + (acrescimo ? zeros : campo) +
            (acrescimo ? campo : zeros) + "01" + std::string(20, '0') + CodificarPaginaDeCodigoECF(unidade) +
            CodificarPaginaDeCodigoECF(rtl::Trim(Codigo)) + std::string(1, '\0') +
            TextoCortadoECF(descricao, 200) + std::string(1, '\0'));
    return;
  }
  const std::string quantidade = Qtd == std::trunc(Qtd) ? bm::Campo(Qtd, 1, 4) : bm::Campo(Qtd, 1000, 7);
  const bool duasCasas = ValorUnitario == ArredondarCentavos(ValorUnitario);
  const std::string preco = duasCasas ? bm::Campo(ValorUnitario, 100, 8) : bm::Campo(ValorUnitario, 1000, 8);
  const char comando = duasCasas ? '\x09' : '\x38';
  const std::string desconto = bm::Campo(ValorDescontoAcrescimo, 100, percentual ? 4 : 8);
  const int64_t versao = bm::Inteiro(NumVersao(), 0);
  if (versao >= 300 && !rtl::Trim(unidade).empty()) Comando(">3" + CodificarPaginaDeCodigoECF(unidade));
  if (DescricaoGrande && rtl::Utf8Length(descricao) >= 30 && versao >= 300)
    Comando(">4" + TextoCortadoECF(descricao, 200));
  Comando(std::string(1, comando) + Texto(Codigo, 13) + Texto(descricao, 29) + AliquotaECF + quantidade + preco +
          desconto);
}

void TOrvoECFBematech::VendeItemEx(const TOrvoECFVendeItemEx& i) {
  if (i.Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  const auto cem = [](double v, int largura) { return bm::Campo(v, 100, largura); };
  const auto primeiro = [](const std::string& t) { return t.empty() ? std::string(" ") : t.substr(0, 1); };
  std::string cmd = "\x0A";
  cmd += Texto(i.Codigo, 14) + Texto(i.EAN13, 13) + Texto(i.Descricao, 120) + Texto(i.AliquotaICMS, 2) +
         Texto(i.Unidade, 2) + bm::Campo(i.Qtd, std::pow(10.0, i.CasasDecimaisQtde), 7) +
         bm::Campo(i.ValorUnitario, std::pow(10.0, i.CasasDecimaisValor), 8) + std::string(1, i.ArredondaTrunca) +
         primeiro(i.TipoDescontoAcrescimo) + cem(i.ValorDescontoAcrescimo, 8) + Texto(i.NCM, 8) + Texto(i.CFOP, 4) +
         Texto(i.CST_ICMS, 2) + std::to_string(i.OrigemProduto) + Texto(i.CSOSN, 3) + cem(i.ValorBaseCalculoSN, 8) +
         cem(i.ValorICMSRetidoSN, 8) + Texto(i.InformacaoAdicional, 80) + primeiro(i.DescontoAcrescimo) +
         foundation::PreencherComZeros(i.CodigoIBGE, 7) + std::to_string(i.ModalidadeBCICMS) +
         cem(i.PercentualReducaoBCICMS, 4) + std::to_string(i.ModalidadeBCICMSST) +
         cem(i.PercentualMargemICMSST, 4) + cem(i.PercentualReducaoBCICMSST, 4) + cem(i.ValorReducaoBCICMSST, 15) +
         cem(i.AliquotaICMSST, 4) + cem(i.ValorICMSST, 15) + cem(i.ValorICMSDesonerado, 15) +
         bm::Digitos(i.MotivoDesoneracaoICMS, 2) + cem(i.AliquotaCalculoCreditoSN, 4) + cem(i.ValorCreditoICMSSN, 15) +
         cem(i.TotalDosTributos, 8) + Texto(i.CST_PIS, 2) + cem(i.BaseCalculoPIS, 15) + cem(i.AliquotaPIS, 4) +
         cem(i.ValorPIS, 15) + cem(i.QuantidadeVendidaPIS, 15) + cem(i.ValorAliquotaPIS, 15) +
         Texto(i.CST_COFINS, 2) + cem(i.BaseCalculoCOFINS, 15) + cem(i.AliquotaCOFINS, 4) + cem(i.ValorCOFINS, 15) +
         cem(i.QuantidadeVendidaCOFINS, 15) + cem(i.ValorAliquotaCOFINS, 15);
  Comando(cmd);
  fsTotalPago = 0;
  fsTotalizadoresParciais.clear();
  const std::string cest = foundation::FiltrarDigitos(i.CEST);
  if (!cest.empty()) Comando(">_C" + bm::Digitos(NumUltItem(), 3) + foundation::PreencherComZeros(cest, 7));
}

void TOrvoECFBematech::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo,
                                                     const std::string& DescontoAcrescimo,
                                                     const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  if (!fs25MFD) {
    // The older printers have no discount on a sold item: nothing is sent, and the log says so.
    GravaLog("   DescontoAcrescimoItemAnterior: sem comando no protocolo antigo da Bematech; nada enviado");
    return;
  }
  const int32_t item = NumItem == 0 ? NumUltItem() : NumItem;
  const std::string tipo = DescontoAcrescimo == "A" ? "A" : "D";
  Comando("]" + tipo + bm::Digitos(item, 3) +
          bm::Campo(ValorDescontoAcrescimo, 100, TipoDescontoAcrescimo == "%" ? 4 : 8));
}

void TOrvoECFBematech::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  if (!fs25MFD) return;
  const int32_t item = NumItem == 0 ? NumUltItem() : NumItem;
  Comando("r" + std::string(TipoAcrescimoDesconto == "A" ? "A" : "D") + bm::Digitos(item, 3));
}

void TOrvoECFBematech::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  Comando(std::string("\x20") + (DescontoAcrescimo < 0 ? "d" : "a") + bm::Campo(std::fabs(DescontoAcrescimo), 100, 14));
  fsTotalPago = 0;
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                      bool, int32_t) {
  Comando("H" + CodFormaPagto + bm::Campo(Valor, 100, 14) +
          TextoCortadoECF(Observacao, 80));
  fsTotalPago += ArredondarCentavos(Valor);
}

void TOrvoECFBematech::FechaCupom(const std::string& Observacao, int32_t) {
  // The observation comes in the printer's code page already (the component translated its tags);
  // the consumer and the operator are this driver's texts.
  TOrvoECFConsumidor& consumidor = Consumidor();
  std::string o;
  if (!consumidor.Enviado() && !consumidor.Documento().empty()) {
    std::string linhas = "CNPJ/CPF: " + consumidor.Documento() + "\n";
    if (!consumidor.Nome().empty()) {
      linhas += "Nome: " + consumidor.Nome() + "\n";
      if (!consumidor.Endereco().empty()) linhas += "Endereco: " + consumidor.Endereco() + "\n";
    }
    o = CodificarPaginaDeCodigoECF(linhas);
  }
  o += Observacao;
  if (!Operador.empty()) {
    if (!o.empty()) o += "\n";
    o += CodificarPaginaDeCodigoECF("Operador: " + Operador);
  }
  if (o.empty() || o.back() != '\n') o += "\n";
  if (o.size() > 492) o.resize(492);
  AguardaImpressao = true;
  Comando("\"" + o, 0, 15);
  fsTotalPago = 0;
}

void TOrvoECFBematech::CancelaCupom(int32_t) {
  uint8_t f = 0;
  try {
    f = LerByteRegistrador(17);
  } catch (const std::exception&) {
    f = 0;
  }
  if (!(f & 0x20)) {
    if (fs25MFD) {
      uint8_t d = 0;
      try {
        d = LerByteRegistrador(65);
      } catch (const std::exception&) {
        d = 0;
      }
      if (d & 0x40) {
        try {
          AguardaImpressao = true;
          Comando("f", 0, 5);
        } catch (const std::exception&) {
          // Only a preparation: the cancel itself follows.
        }
      }
    } else if (f & 0x01) {
      // The older printers do not cancel a coupon without items.
      try {
        VendeItem("00000", "CUPOM SERA CANCELADO", "NN", 1, 0.01, 0, "", "%", "D", -1);
      } catch (const std::exception&) {
        // Only a preparation: the cancel itself follows.
      }
    }
  }
  AguardaImpressao = true;
  Comando("\x0E", 0, 15);
  fsTotalPago = 0;
  fsTotalizadoresParciais.clear();
  if (!MFD || Estado() == devices::estRelatorio) {
    try {
      FechaRelatorio();
    } catch (const std::exception&) {
      // No report was open.
    }
  }
}

void TOrvoECFBematech::CancelaItemVendido(int32_t NumItem) { Comando("\x1F" + bm::Digitos(NumItem, 4)); }

// ---- Non-fiscal documents ----

void TOrvoECFBematech::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                         const std::string& Obs, int32_t IndiceBMP) {
  fsTotalizadoresParciais.clear();
  if (fs25MFD) {
    TOrvoECFClass::NaoFiscalCompleto(CodCNF, Valor, CodFormaPagto, Obs, IndiceBMP);
    return;
  }
  TOrvoECFFormaPagamento* fpg = AchaFPGIndice(CodFormaPagto);
  if (!fpg) throw EOrvoECFErro("Forma de pagamento: " + CodFormaPagto + " não encontrada");
  AguardaImpressao = true;
  Comando("\x19" + CodCNF + bm::Campo(Valor, 100, 14) + Texto(fpg->Descricao, 16), 0, 13);
}

void TOrvoECFBematech::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                                    const std::string& Endereco) {
  if (fs25MFD) {
    AguardaImpressao = true;
    std::string documento = rtl::TrimRight(CPF_CNPJ), nome = Nome, endereco = Endereco;
    if (!documento.empty()) {
      documento = foundation::CompletarADireita(documento, 29);
      if (!nome.empty()) {
        nome = foundation::CompletarADireita(nome, 30);
        if (!endereco.empty()) endereco = foundation::CompletarADireita(endereco, 80);
      }
    }
    Comando("M" + CodificarPaginaDeCodigoECF(documento + nome + endereco), 0, 5);
  }
  fsNFValor = 0;
  fsNFCodCNF.clear();
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  if (fs25MFD) {
    const std::string tipo = CodCNF == "SA" ? "29" : CodCNF == "SU" ? "30" : CodCNF;
    Comando("N" + tipo + bm::Campo(Valor, 100, 14));
    fsNFValor = 0;
    fsNFCodCNF.clear();
  } else {
    if (!fsNFCodCNF.empty()) throw EOrvoECFErro("Essa versão de ECF apenas permite o registro de 1 Item não Fiscal");
    fsNFCodCNF = CodCNF;
    fsNFValor = Valor;
  }
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
  if (fs25MFD) {
    Comando(std::string("O") + (DescontoAcrescimo < 0 ? "d" : "a") + bm::Campo(std::fabs(DescontoAcrescimo), 100, 14));
    fsTotalizadoresParciais.clear();
  } else {
    fsNFValor += DescontoAcrescimo;
    if (fsNFValor <= 0) fsNFValor = 0;
  }
}

void TOrvoECFBematech::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                               const std::string& Observacao, bool ImprimeVinculado) {
  fsNFCodFPG.clear();
  if (fs25MFD)
    EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
  else
    fsNFCodFPG = CodFormaPagto;
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  if (fs25MFD) {
    FechaCupom(Observacao, IndiceBMP);
  } else if (!fsNFCodFPG.empty() && !fsNFCodCNF.empty() && fsNFValor > 0) {
    NaoFiscalCompleto(fsNFCodCNF, fsNFValor, fsNFCodFPG, Observacao, IndiceBMP);
  }
  fsTotalizadoresParciais.clear();
}

void TOrvoECFBematech::CancelaNaoFiscal() {
  if (fs25MFD) Comando("Q");
}

// ---- Reports and linked vouchers ----

void TOrvoECFBematech::AbreRelatorioGerencial(int32_t Indice) {
  AguardaImpressao = true;
  if (MFD && Indice > 0) {
    const std::string indice = bm::Dois(Indice);
    if (!AchaRGIndice(indice)) throw EOrvoECFErro("Relatório Gerencial: " + indice + " não foi cadastrado.");
    Comando("S" + indice, 0, 10);
  } else {
    Comando("\x14", 0, 30);
  }
}

void TOrvoECFBematech::LinhasEmBlocos(const std::string& Linha, const std::string& Prefixo, bool Relatorio) {
  // The lines come in the printer's code page already (one byte a character).
  const std::string texto = FatiarEmLinhasECF(Linha, Colunas);
  if (!Termica) {
    EnviarTextoPorLinhas(texto, Prefixo);
    return;
  }
  const size_t colunas = static_cast<size_t>(std::max(Colunas, 1));
  std::string resto = texto;
  while (!resto.empty()) {
    size_t n = resto.size();
    if (n > 620) {
      const size_t lf = resto.rfind('\n', 619);
      n = lf == std::string::npos ? 0 : lf + 1;
      if (n == 0) n = Relatorio ? colunas : 620;
    }
    const std::string bloco = resto.substr(0, n);
    resto.erase(0, bloco.size());
    const auto linhas = static_cast<int32_t>(std::count(bloco.begin(), bloco.end(), '\n'));
    const int32_t t = linhas / 4;
    if (t > 3) AguardaImpressao = true;
    Comando(Prefixo + bloco, 0, t);
    if (Relatorio && bloco.size() == colunas && bloco.back() != '\n' && !resto.empty() && resto.front() == '\n')
      resto.erase(0, 1);
  }
}

void TOrvoECFBematech::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  LinhasEmBlocos(Linha, "\x14", true);
}

void TOrvoECFBematech::LinhaCupomVinculado(const std::string& Linha) { LinhasEmBlocos(Linha, "C", false); }

void TOrvoECFBematech::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                         const std::string&, double Valor) {
  TOrvoECFFormaPagamento* fpg = AchaFPGIndice(CodFormaPagto);
  if (!fpg) throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  const std::string coo = foundation::PreencherComZeros(COO, 6);
  const std::string descricao = Texto(fpg->Descricao, 16);
  if (Valor > 0 && (fs25MFD || bm::Inteiro(NumVersao(), 0) > 309)) {
    try {
      AguardaImpressao = true;
      Comando("B" + descricao + bm::Campo(Valor, 100, 14) + coo, 0, 10);
      return;
    } catch (const std::exception&) {
      // Printers that do not take the value and the COO open the voucher by the method alone.
    }
  }
  AguardaImpressao = true;
  Comando("B" + descricao, 0, 10);
}

void TOrvoECFBematech::FechaRelatorio() {
  AguardaImpressao = true;
  Comando("\x15", 0, 10);
}

// ---- Readings ----

void TOrvoECFBematech::LeituraX() {
  AguardaImpressao = true;
  Comando("\x06", 0, MFD ? 20 : 40);
}

void TOrvoECFBematech::LeituraSerial(const std::string& cmd, int32_t TimeOutMinimo, rtl::TStringList& Linhas) {
  Linhas.Clear();
  bm::PreencherLinhas(Linhas, DecodificarPaginaDeCodigoECF(Comando(cmd, -1, TimeOutMinimo)));
}

void TOrvoECFBematech::LeituraXSerial(rtl::TStringList& Linhas) { LeituraSerial("E", 10, Linhas); }

void TOrvoECFBematech::ReducaoZ(TDateTime DataHora) {
  AguardaImpressao = true;
  std::string cmd = "\x05";
  if (DataHora != 0) cmd += rtl::FormatDateTime("ddmmyyhhnnss", DataHora);
  Comando(cmd, 0, MFD ? 30 : 40);
}

void TOrvoECFBematech::AbreGaveta() {
  Comando("\x16\x64");
  bm::Pausa(100);
}

void TOrvoECFBematech::MudaHorarioVerao() { Comando("\x12"); }

void TOrvoECFBematech::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

void TOrvoECFBematech::MudaArredondamento(bool Arredondar) {
  Comando(std::string("'") + (Arredondar ? '\x01' : '\0'));
  fsArredonda = ' ';
}

void TOrvoECFBematech::CortaPapel(bool CorteParcial) {
  if (!MFD) {
    TOrvoECFClass::CortaPapel(CorteParcial);
    return;
  }
  if (Estado() != devices::estRelatorio) return;
  try {
    LinhaRelatorioGerencial(CorteParcial ? "\x1Bm" : "\x1Bw");
    bm::Pausa(100);
  } catch (const EOrvoECFSemResposta&) {
    if (!foundation::BitLigado(ST1(), 2)) throw;
    TOrvoECFClass::CortaPapel(CorteParcial);
  }
}

void TOrvoECFBematech::ImpactoAgulhas(int32_t NivelForca) {
  if (fs25MFD || bm::Inteiro(NumVersao(), 0) < 310)
    throw EOrvoECFErro("Comando para aumentar o impacto das agulhas não disponível neste modelo de ECF.");
  Comando("|" + std::to_string(std::clamp(NivelForca, 1, 3)));
}

void TOrvoECFBematech::CorrigeEstadoErro(bool Reducao) {
  try {
    Comando("F");
    bm::Pausa(200);
  } catch (const std::exception&) {
    // The printer had nothing to recover.
  }
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  const TOrvoECFEstado estado = Estado();
  if (estado == devices::estVenda || estado == devices::estPagamento) {
    try {
      AbreCupom();
    } catch (const std::exception&) {
      // A coupon is open already.
    }
    try {
      CancelaCupom();
    } catch (const std::exception&) {
      // Left for the operator.
    }
  }
}

void TOrvoECFBematech::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  fsPAF = foundation::CompletarADireita(MD5, 42) + foundation::CompletarADireita(NomeVersao, 42);
  Comando(">@" + CodificarPaginaDeCodigoECF(fsPAF));
}

// ---- Cheque ----

void TOrvoECFBematech::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                     const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  const int64_t numero = bm::Inteiro(Banco, -1);
  if (numero < 0) throw rtl::EConvertError("'" + Banco + "' is not a valid integer value");
  const std::string banco = bm::Digitos(numero, 3);
  const std::string favorecido = Texto(Favorecido, 45);
  const std::string cidade = CodificarPaginaDeCodigoECF(foundation::CompletarAEsquerda(rtl::Trim(Cidade), 27));
  const std::string observacao = TextoCortadoECF(Observacao, 120);
  const std::string valor = bm::Campo(std::fabs(Valor), 100, 14);
  TOrvoCHQModelo* modelo = fsModelosCheque->AchaModeloBanco(banco);
  if (!modelo) throw EOrvoECFErro("Modelo de cheque do Banco: " + banco + " não encontrado");
  std::string layout;
  for (int32_t n : {modelo->ColunaValor, modelo->ColunaExtenso1, modelo->ColunaExtenso2, modelo->ColunaFavorecido,
                    modelo->ColunaLocal, modelo->ColunaDia, modelo->ColunaMes, modelo->ColunaAno, modelo->LinhaValor,
                    modelo->LinhaExtenso1, modelo->LinhaExtenso2, modelo->LinhaFavorecido, modelo->LinhaLocal})
    layout += static_cast<char>(n & 0xFF);
  Comando("9" + valor + favorecido + cidade + rtl::FormatDateTime("ddmmyyyy", Data) + layout + observacao);
}

void TOrvoECFBematech::CancelaImpressaoCheque() { Comando(">1"); }

bool TOrvoECFBematech::ChequePronto() {
  const std::string r = Comando(">0", 1);
  return r.empty() || !(static_cast<uint8_t>(r[0]) & 0x20);
}

// ---- Memory readings ----

void TOrvoECFBematech::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  AguardaImpressao = true;
  Comando("\x08" + bm::DDMMYY(DataInicial) + bm::DDMMYY(DataFinal) + (Simplificada ? "i" : "I"), 0,
          bm::DiasEntre(DataInicial, DataFinal) + 80);
}

void TOrvoECFBematech::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  AguardaImpressao = true;
  Comando("\x08" + bm::Digitos(ReducaoInicial, 6) + bm::Digitos(ReducaoFinal, 6) + (Simplificada ? "i" : "I"), 0,
          ReducaoFinal - ReducaoInicial + 80);
}

void TOrvoECFBematech::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                                  rtl::TStringList& Linhas, bool Simplificada) {
  LeituraSerial("\x08" + bm::DDMMYY(DataInicial) + bm::DDMMYY(DataFinal) + (Simplificada ? "r" : "R"),
                bm::DiasEntre(DataInicial, DataFinal) / 2 + 30, Linhas);
}

void TOrvoECFBematech::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                  rtl::TStringList& Linhas, bool Simplificada) {
  LeituraSerial("\x08" + bm::Digitos(ReducaoInicial, 6) + bm::Digitos(ReducaoFinal, 6) + (Simplificada ? "r" : "R"),
                (ReducaoFinal - ReducaoInicial) / 2 + 30, Linhas);
}

void TOrvoECFBematech::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                        TOrvoECFTipoDocumentoSet) {
  LeituraSerial(">ED" + bm::DDMMYY(DataInicial) + bm::DDMMYY(DataFinal), bm::DiasEntre(DataInicial, DataFinal) / 2 + 30, Linhas);
}

void TOrvoECFBematech::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                        TOrvoECFTipoDocumentoSet) {
  const std::string prop = Prop();
  LeituraSerial(">EC" + bm::Digitos(COOInicial, 6) + bm::Digitos(COOFinal, 6) + prop, (COOFinal - COOInicial) * 2 + 30,
                Linhas);
}

}  // namespace orvo::ecf
