// ecf/daruma/orvo_ecf_daruma_tabelas.cpp — the Daruma driver's tables (tax rates, non-taxed
// totalizers, payment methods, non-fiscal and linked-receipt types), the rate codes each family
// sends, the configuration string, and the formatting and barcode tags.
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "ecf/daruma/daruma_campos.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/ecf_dados_rz.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

using daruma::Digitos;
using daruma::kESC;
using daruma::kFF;
using daruma::kFS;
using daruma::Posicao;

namespace {

// Blank after trimming, or a second character FF: a table entry never programmed.
bool EntradaVaziaDaruma(const std::string& e) {
  return rtl::Trim(e).empty() || (e.size() > 1 && e[1] == kFF);
}

// The amounts of a table's entries, `tamanho` digits each, one after the other from `inicio` of
// `r`: all are read before any entry is changed, so one that does not read leaves the table as it
// was.
template <class Lista>
void TotaisDaruma(Lista& lista, const std::string& r, size_t inicio, size_t tamanho) {
  std::vector<double> totais;
  for (auto* e : lista)
    totais.push_back(daruma::ValorLido(Posicao(r, inicio + tamanho * totais.size(), tamanho), "Total" + e->Indice));
  size_t k = 0;
  for (auto* e : lista) e->Total = totais[k++];
}

std::string MaiusculasDaruma(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

// ---- Tax rates ----

void TOrvoECFDaruma::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  if (MFD) {
    const std::string r = RegistradorDaruma("125");
    int contagem = 0;
    for (int k = 1; k <= 16; ++k) {
      const std::string e = Posicao(r, 5 * k - 4, 5);
      if (!EntradaVaziaDaruma(e) && daruma::NumeroLido(Posicao(e, 2, 4), "Aliquota" + Digitos(k, 2)) > 0) contagem = k;
    }
    if (contagem == 0) contagem = 16;
    for (int k = 1; k <= contagem; ++k) {
      const std::string e = Posicao(r, 5 * k - 4, 5);
      if (EntradaVaziaDaruma(e)) continue;
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = Digitos(k, 2);
      a->Aliquota = daruma::ValorLido(Posicao(e, 2, 4), "Aliquota" + a->Indice);
      a->SetTipo(e[0] == '0' ? 'T' : 'S');
      FAliquotas->Add(a.release());
    }
    return;
  }
  std::string r = ConsultaDaruma(std::string{kESC, '\xE7'}, ":", "Aliquotas");
  const size_t corte = FamiliaFS2000() ? 3 : 1;
  r = r.size() > 2 + corte ? r.substr(2, r.size() - 2 - corte) : std::string();
  while (!r.empty()) {
    const std::string numero = FamiliaFS2000() ? Posicao(r, 1, 4) : Posicao(r, 2, 4);
    const int64_t centesimos = daruma::NumeroLido(numero, std::string("Aliquota") + r[0], -1);
    if (centesimos >= 0) {
      const char letra = r[0];
      auto* a = new TOrvoECFAliquota();
      a->Indice = std::string("T") + static_cast<char>(letra >= 'a' && letra <= 'z' ? letra - 32 : letra);
      a->Aliquota = static_cast<double>(centesimos) / 100.0;
      a->SetTipo(letra >= 'a' && letra <= 'z' ? 'S' : 'T');
      FAliquotas->Add(a);
    }
    r.erase(0, std::min<size_t>(5, r.size()));
  }
}

TOrvoECFAliquota* TOrvoECFDaruma::AchaICMSAliquota(std::string& AliquotaICMS) {
  if (!AliquotaICMS.empty() && (AliquotaICMS[0] == 'T' || AliquotaICMS[0] == 't')) {
    const char segundo = AliquotaICMS.size() > 1 ? AliquotaICMS[1] : '\0';
    const bool letra = segundo == '\0' || (segundo >= 'A' && segundo <= 'Z') || (segundo >= 'a' && segundo <= 'z');
    // The base takes away the first T and looks the rest up among the indexes.
    AliquotaICMS = letra ? "T" + AliquotaICMS.substr(0, 2)
                         : "T" + foundation::PreencherComZeros(AliquotaICMS.substr(1, 2), 2);
  }
  TOrvoECFAliquota* achada = TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  const std::string& t = AliquotaICMS;
  if (!MFD) {
    if (!t.empty() && (t[0] == 'F' || t[0] == 'I' || t[0] == 'N')) AliquotaICMS += ' ';
    return achada;
  }
  static const struct {
    const char* indice;
    const char* numero;
  } kNaoTributados[] = {{"F1", "17"},  {"F2", "18"},  {"I1", "19"},  {"I2", "20"},  {"N1", "21"},  {"N2", "22"},
                        {"FS1", "23"}, {"FS2", "24"}, {"IS1", "25"}, {"IS2", "26"}, {"NS1", "27"}, {"NS2", "28"}};
  for (const auto& n : kNaoTributados)
    if (t == n.indice) {
      AliquotaICMS = n.numero;
      break;
    }
  return achada;
}

void TOrvoECFDaruma::LerTotaisAliquota() {
  CarregaAliquotas();
  if (MFD) {
    TotaisDaruma(Aliquotas(), RegistradorDaruma("003"), 1, 13);
    return;
  }
  if (!FamiliaFS345() || NumeroVersao() <= 344) return;
  // The totals query answers with its echo: another reply's places hold no rate's total.
  const std::string r =
      Posicao(ConsultaDaruma(std::string{kESC, '\xF0'}, std::string{':', kESC, '\xF0'}, "TotaisAliquotas"), 92,
              std::string::npos);
  TotaisDaruma(Aliquotas(), r, 1, 14);
}

void TOrvoECFDaruma::LerTotaisTotalizadoresNaoTributados() {
  if (!MFD) {
    TOrvoECFClass::LerTotaisTotalizadoresNaoTributados();
    return;
  }
  const std::string r = RegistradorDaruma("003");
  TotaisDaruma(TotalizadoresNaoTributados(), r, 209, 13);
}

void TOrvoECFDaruma::CarregaTotalizadoresNaoTributados() {
  if (!MFD) {
    TOrvoECFClass::CarregaTotalizadoresNaoTributados();
    return;
  }
  FTotalizadoresNaoTributados = std::make_unique<TOrvoECFTotalizadoresNaoTributados>(true);
  const char* indices[] = {"F1", "F2", "I1", "I2", "N1", "N2", "FS1", "FS2", "IS1", "IS2", "NS1", "NS2"};
  for (int k = 0; k < 12; ++k) {
    TOrvoECFTotalizadorNaoTributado* t = FTotalizadoresNaoTributados->New();
    t->Indice = indices[k];
    t->SetTipo(k >= 6 ? 'S' : 'T');
  }
}

// ---- Payment methods, non-fiscal and linked-receipt types ----

void TOrvoECFDaruma::CarregaFormasPagamento() {
  FFormasPagamento = std::make_unique<TOrvoECFFormasPagamento>(true);
  FComprovantesNaoFiscais = std::make_unique<TOrvoECFComprovantesNaoFiscais>(true);
  fsCNFVinc = std::make_unique<TOrvoECFComprovantesNaoFiscais>(true);
  try {
    auto pagamento = [this](const std::string& indice, const std::string& descricao, bool vinculado) {
      TOrvoECFFormaPagamento* f = FFormasPagamento->New();
      f->Indice = indice;
      f->Descricao = descricao;
      f->PermiteVinculado = vinculado;
    };
    auto naoFiscal = [](TOrvoECFComprovantesNaoFiscais& lista, const std::string& indice,
                        const std::string& descricao, bool vinculado) {
      TOrvoECFComprovanteNaoFiscal* c = lista.New();
      c->Indice = indice;
      c->Descricao = descricao;
      c->PermiteVinculado = vinculado;
    };
    if (MFD) {
      const std::string nomes = RegistradorDaruma("126");
      const std::string cnfs = RegistradorDaruma("127");
      for (int k = 1; k <= 20; ++k) {
        const std::string p = Posicao(nomes, 15 * k - 14, 15);
        if (!EntradaVaziaDaruma(p)) pagamento(Digitos(k, 2), rtl::Trim(p), k != 1);
        const std::string c = Posicao(cnfs, 15 * k - 14, 15);
        if (!EntradaVaziaDaruma(c)) naoFiscal(*FComprovantesNaoFiscais, Digitos(k, 2), rtl::Trim(c), false);
      }
    } else if (FamiliaFS2000()) {
      const std::string r = ConsultaDaruma(std::string{kESC, '\xEA'}, ":", "FormasPagamento");
      for (int k = 1; k <= 16; ++k) {
        const std::string e = Posicao(r, 33 + 22 * (k - 1), 22);
        if (!EntradaVaziaDaruma(e))
          naoFiscal(*FComprovantesNaoFiscais, std::string(1, static_cast<char>(64 + k)), rtl::Trim(e), false);
      }
      for (int k = 1; k <= 32; ++k) {
        const std::string e = Posicao(r, 721 + 22 * (k - 1), 22);
        const std::string descricao = rtl::Trim(Posicao(e, 2, 17));
        if (descricao.empty() || (e.size() > 1 && e[1] == kFF)) continue;
        pagamento(Digitos(k <= 16 ? k : k + 34, 2), descricao, !e.empty() && e[0] == 'V');
      }
    } else {
      const std::string r = ConsultaDaruma(std::string{kESC, '\xEE'}, ":", "FormasPagamento");
      for (int k = 1; k <= 16; ++k) {
        const std::string letra(1, static_cast<char>(64 + k));
        const std::string p = Posicao(r, 710 + 18 * (k - 1), 18);
        const std::string descricao = rtl::Trim(Posicao(p, 2, 17));
        if (!descricao.empty() && !(p.size() > 1 && p[1] == kFF) &&
            MaiusculasDaruma(descricao) != "PAGAMENTO TIPO " + letra)
          pagamento(letra, descricao, !p.empty() && p[0] == 'V');
        const std::string c = Posicao(r, 22 + 22 * (k - 1), 22);
        const std::string cDescricao = rtl::Trim(Posicao(c, 2, 21));
        if (!cDescricao.empty() && !(c.size() > 1 && c[1] == kFF))
          naoFiscal(*FComprovantesNaoFiscais, letra, cDescricao, false);
        const std::string v = Posicao(r, 374 + 21 * (k - 1), 21);
        if (!EntradaVaziaDaruma(v)) naoFiscal(*fsCNFVinc, letra, rtl::Trim(v), true);
      }
    }
  } catch (...) {
    FFormasPagamento.reset();
    FComprovantesNaoFiscais.reset();
    fsCNFVinc.reset();
    throw;
  }
}

void TOrvoECFDaruma::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                            const std::string& Posicao) {
  if (AchaFPGDescricao(Descricao, true)) throw EOrvoECFErro("Forma de Pagamento já cadastrada");
  if (FamiliaFS2000()) throw EOrvoECFErro("ProgramaFormaPagamento ainda não implemenado na FS2000");
  const int64_t pedida = daruma::Numero(Posicao, -1);
  if (MFD) {
    int64_t posicao = pedida;
    if (posicao < 2 || posicao > 15) {
      posicao = -1;
      for (int p = 2; p <= 20 && posicao < 0; ++p)
        if (!AchaFPGIndice(Digitos(p, 2))) posicao = p;
    }
    if (posicao < 0) throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
    EnviaComando(std::string{kFS, 'C', '\xCB'} + Digitos(static_cast<double>(posicao), 2) + daruma::Pad(Descricao, 15));
    CarregaFormasPagamento();
    return;
  }
  int64_t posicao = pedida;
  if (posicao < 0 || posicao > 15) {
    posicao = 17;
    for (int p = 0; p <= 16 && posicao > 16; ++p)
      if (!AchaFPGIndice(std::string(1, static_cast<char>(65 + p)))) posicao = p;
  }
  if (posicao > 15) throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
  const std::string indice(1, static_cast<char>(65 + posicao));
  EnviaComando(std::string{kESC, '\xDA', 'P', 'G', PermiteVinculado ? 'V' : 'X'} + indice + daruma::Pad(Descricao, 17));
  TOrvoECFFormaPagamento* f = FormasPagamento().New();
  f->Indice = indice;
  f->Descricao = rtl::Trim(Descricao);
  f->PermiteVinculado = PermiteVinculado;
  // A linkable method needs a linked-receipt type of its name to print its receipts.
  if (PermiteVinculado && !AchaCNFVincDescricao(Descricao)) {
    std::string tipo = Descricao;
    ProgramaComprovanteNaoFiscal(tipo, "V");
  }
}

void TOrvoECFDaruma::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                  const std::string& Posicao) {
  if (FamiliaFS2000()) throw EOrvoECFErro("ProgramaComprovanteNaoFiscal ainda não implemenado na FS2000");
  const std::string descricao = rtl::Trim(Descricao);
  const std::string jaExiste = "Comprovante não fiscal (" + descricao + ") já existe.";
  if (MFD) {
    if (AchaCNFDescricao(descricao, true)) throw EOrvoECFErro(jaExiste);
    int64_t posicao = daruma::Numero(Posicao, -1);
    if (posicao < 3 || posicao > 20) {
      posicao = -1;
      for (int p = 3; p <= 20 && posicao < 0; ++p)
        if (!AchaCNFIndice(Digitos(p, 2))) posicao = p;
    }
    if (posicao < 0) throw EOrvoECFErro("Não há espaço para programar novas CNFs");
    EnviaComando(std::string{kFS, 'C', '\xCC'} + Digitos(static_cast<double>(posicao), 2) + daruma::Pad(descricao, 15));
    CarregaFormasPagamento();
    return;
  }
  std::string tipo = MaiusculasDaruma(rtl::Trim(Tipo));
  if (tipo.empty()) tipo = "V";
  if (tipo.size() != 1 || std::string("V+-").find(tipo) == std::string::npos)
    throw EOrvoECFErro("Os Tipos válidos para Daruma são:\r\nV  Comprovante Vinculado\r\n+  Entrada de Recursos\r\n"
                       "-  Saida de Recursos");
  if (tipo == "V" ? AchaCNFVincDescricao(descricao) != nullptr : AchaCNFDescricao(descricao, true) != nullptr)
    throw EOrvoECFErro(jaExiste);
  EnviaComando(std::string{kESC, '\xE2'} + tipo + daruma::Pad(Descricao, 21));
  CarregaFormasPagamento();
}

void TOrvoECFDaruma::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  if (FamiliaFS2000()) throw EOrvoECFErro("ProgramaAliquota ainda não implemenado na FS2000");
  const bool issqn = Tipo == 'S' || Tipo == 's';
  if (MFD) {
    CarregaAliquotas();
    if (AchaICMSAliquota(Aliquota, issqn ? 'S' : 'T'))
      throw EOrvoECFErro("Aliquota (" + rtl::FormatFloat("###,##0.00", Aliquota) + ") já existe.");
    int64_t posicao = daruma::Numero(Posicao, -1);
    if (posicao < 1 || posicao > 16) {
      posicao = -1;
      for (int p = 1; p <= 16 && posicao < 0; ++p)
        if (!AchaICMSIndice(Digitos(p, 2))) posicao = p;
    }
    if (posicao < 0) throw EOrvoECFErro("Não há espaço para programar novas Aliquotas !");
  }
  // The printer takes the next free position itself.
  EnviaComando(std::string{kESC, '\xDC'} + (issqn ? "S" : "") + Digitos(Aliquota * 100, 4));
  CarregaAliquotas();
}

void TOrvoECFDaruma::LerTotaisFormaPagamento() {
  if (!FFormasPagamento || !FComprovantesNaoFiscais || !fsCNFVinc) CarregaFormasPagamento();
  fsRet244.clear();
  if (MFD) {
    // On these printers an entry's index is its place in the printer's table. Every entry is read
    // before any is changed: one that does not read leaves the tables as they were.
    std::vector<double> pagos;
    for (TOrvoECFFormaPagamento* f : FormasPagamento()) {
      const std::string r = EnviaComando(std::string{kFS, 'R', '\xC9', '0', '0', '9'} + f->Indice);
      pagos.push_back(daruma::ValorLido(Posicao(r, 6, 13), "Total" + f->Indice));
    }
    std::vector<std::pair<double, int32_t>> recebidos;
    for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais()) {
      const std::string& indice = c->Indice;
      const double total = daruma::ValorLido(
          Posicao(EnviaComando(std::string{kFS, 'R', '\xC9', '0', '1', '0'} + indice), 6, 13), "Total" + indice);
      recebidos.emplace_back(total, static_cast<int32_t>(daruma::NumeroLido(
                                        Posicao(EnviaComando(std::string{kFS, 'R', '\xC9', '0', '1', '1'} + indice), 6, 4),
                                        "Contador" + indice)));
    }
    size_t k = 0;
    for (TOrvoECFFormaPagamento* f : FormasPagamento()) f->Total = pagos[k++];
    k = 0;
    for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais()) std::tie(c->Total, c->Contador) = recebidos[k++];
    return;
  }
  if (FamiliaFS2000()) {
    const std::string r =
        Posicao(ConsultaDaruma(std::string{kESC, '\xED'}, ":", "TotaisFormasPagamento"), 163, std::string::npos);
    TotaisDaruma(FormasPagamento(), r, 1, 14);
    return;
  }
  if (NumeroVersao() <= 344) return;
  const std::string r = LerRet244();
  const std::string pagamentos = Posicao(r, 50, 224);
  // Each receipt type's entry is the one at its place in its own list; every entry is read before
  // any is changed.
  const auto ler = [&](TOrvoECFComprovantesNaoFiscais& lista, size_t inicio, bool vinculado) {
    const std::string bloco = Posicao(r, inicio, 224);
    std::vector<std::pair<TOrvoECFComprovanteNaoFiscal*, std::pair<double, int32_t>>> lidos;
    int i = 0;
    for (TOrvoECFComprovanteNaoFiscal* c : lista) {
      const std::string e = Posicao(bloco, 18 * i++ + 1, 18);
      if (c->PermiteVinculado != vinculado) continue;
      lidos.push_back({c,
                       {daruma::ValorLido(Posicao(e, 1, 14), "Total" + c->Indice),
                        static_cast<int32_t>(daruma::NumeroLido(Posicao(e, 15, 4), "Contador" + c->Indice))}});
    }
    return lidos;
  };
  const auto naoFiscais = ler(ComprovantesNaoFiscais(), 288, false);
  const auto vinculados = ler(ComprovantesNaoFiscaisVinculado(), 618, true);
  TotaisDaruma(FormasPagamento(), pagamentos, 1, 14);
  for (const auto& lidos : {naoFiscais, vinculados})
    for (const auto& [c, valores] : lidos) std::tie(c->Total, c->Contador) = valores;
}

double TOrvoECFDaruma::SomaNaoFiscais() {
  LerTotaisComprovanteNaoFiscal();
  double total = 0;
  for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais())
    if (!c->PermiteVinculado) total += daruma::DuasCasas(c->Total);
  for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscaisVinculado())
    if (c->PermiteVinculado) total += daruma::DuasCasas(c->Total);
  return daruma::DuasCasas(total);
}

// ---- Text validation ----

bool TOrvoECFDaruma::DecodificaTexto(char Operacao, const std::string& Texto, std::string& Resposta) {
  if (!MFD) throw EOrvoECFErro("A Impressora não suporta este comando ! ");
  const int32_t versao = NumeroVersao();
  const bool suporta = ((fsModeloDaruma == fs600 || fsModeloDaruma == fs600USB) && versao > 10400) ||
                       ((fsModeloDaruma == fs700L || fsModeloDaruma == fs700H || fsModeloDaruma == fs700M) &&
                        versao >= 10001);
  if (!suporta) throw EOrvoECFErro("Versão do Firmeware da Impressora não suporta este comando ! ");
  const std::string r = EnviaComando(std::string{kFS, 'F', '\xF4', Operacao} + Texto + kFF, 10);
  Resposta = r.size() > 12 ? Posicao(r, 10, r.size() - 12) : "";
  return !(Operacao == 'V' && Resposta == "0");
}

// ---- The last Z reduction ----

std::string TOrvoECFDaruma::DadosUltimaReducaoZ() {
  if (!MFD) return "";
  PrepararDadosRZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  TOrvoECFAliquotas& aliquotas = Aliquotas();
  TOrvoECFComprovantesNaoFiscais& cnfs = ComprovantesNaoFiscais();
  TOrvoECFRelatoriosGerenciais& rgs = RelatoriosGerenciais();
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  rz.DataHoraEmissao = ecf ? ecf->DataHoraUltimaReducaoZ() : DataHoraUltimaReducaoZ();
  const std::string d = RegistradorDaruma("140");
  // The register's fields are named by their place in it.
  const auto campo = [](size_t posicao) { return "Registrador140:" + std::to_string(posicao); };
  const auto valor = [&](size_t posicao, size_t tamanho = 14) {
    return daruma::ValorLido(Posicao(d, posicao, tamanho), campo(posicao));
  };
  const auto inteiro = [&](size_t posicao, size_t tamanho) {
    return static_cast<int32_t>(daruma::NumeroLido(Posicao(d, posicao, tamanho), campo(posicao)));
  };
  TDateTime movimento = 0;
  if (rtl::TryEncodeDate(static_cast<uint16_t>(2000 + inteiro(7, 2)), static_cast<uint16_t>(inteiro(3, 2)),
                         static_cast<uint16_t>(inteiro(1, 2)), movimento))
    rz.SetDataDoMovimento(movimento);
  rz.ValorGrandeTotal = valor(9, 18);
  rz.ValorVendaBruta = daruma::DuasCasas(rz.ValorGrandeTotal - valor(27, 18));
  rz.DescontoICMS = valor(45);
  rz.DescontoISSQN = valor(59);
  rz.CancelamentoICMS = valor(73);
  rz.CancelamentoISSQN = valor(87);
  rz.AcrescimoICMS = valor(101);
  rz.AcrescimoISSQN = valor(115);
  for (int k = 0; k < aliquotas.Count(); ++k) {
    auto* a = new TOrvoECFAliquota();
    a->Assign(*aliquotas[k]);
    a->Total = valor(129 + 14 * static_cast<size_t>(k));
    rz.AdicionaAliquota(a);
  }
  const auto par = [&](size_t posicao) { return daruma::DuasCasas(valor(posicao) + valor(posicao + 14)); };
  rz.SubstituicaoTributariaICMS = par(353);
  rz.IsentoICMS = par(381);
  rz.NaoTributadoICMS = par(409);
  rz.SubstituicaoTributariaISSQN = par(437);
  rz.IsentoISSQN = par(465);
  rz.NaoTributadoISSQN = par(493);
  rz.DescontoOPNF = valor(801);
  rz.CancelamentoOPNF = valor(815);
  rz.AcrescimoOPNF = valor(829);
  rz.CRO = inteiro(923, 4);
  rz.CRZ = inteiro(927, 4);
  rz.COO = inteiro(935, 6);
  rz.GNF = inteiro(941, 6);
  rz.CCF = inteiro(947, 6);
  rz.GRG = inteiro(959, 6);
  rz.CFD = inteiro(965, 6);
  rz.CFC = inteiro(985, 4);
  rz.NCN = inteiro(997, 4);
  rz.CDC = inteiro(1001, 4);
  // The receipt types and reports are numbered by their place in the printer's tables.
  for (TOrvoECFComprovanteNaoFiscal* c : cnfs) {
    const auto k = static_cast<size_t>(daruma::Numero(c->Indice, 1) - 1);
    if (k >= 20) continue;
    auto* copia = rz.TotalizadoresNaoFiscais.New();
    copia->Assign(*c);
    copia->Total = valor(521 + 14 * k);
    copia->Contador = inteiro(1005 + 4 * k, 4);
  }
  for (TOrvoECFRelatorioGerencial* g : rgs) {
    const auto k = static_cast<size_t>(daruma::Numero(g->Indice, 1) - 1);
    if (k >= 20) continue;
    auto* copia = new TOrvoECFRelatorioGerencial();
    copia->Assign(*g);
    copia->Contador = inteiro(1085 + 4 * k, 4);
    rz.RelatorioGerencial.Add(copia);
  }
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

// ---- Managerial reports (printers with a detail memory) ----

void TOrvoECFDaruma::CarregaRelatoriosGerenciais() {
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  try {
    if (FamiliaFS2000()) throw EOrvoECFErro("ProgramaRelatorioGerencial ainda não implemenado na FS2000");
    if (FamiliaFS345()) throw EOrvoECFErro("ECF FS345 não suporta RelatorioGerencial");
    const std::string nomes = RetornaInfoECF("128");
    const std::string contadores = RetornaInfoECF("044");
    for (int k = 1; k <= 20; ++k) {
      const std::string nome = Posicao(nomes, 15 * k - 14, 15);
      if (EntradaVaziaDaruma(nome)) continue;
      auto* g = new TOrvoECFRelatorioGerencial();
      g->Indice = Digitos(k, 2);
      g->Descricao = rtl::Trim(nome);
      g->Contador = static_cast<int32_t>(daruma::NumeroLido(Posicao(contadores, 4 * k - 3, 4), "Contador" + g->Indice));
      FRelatoriosGerenciais->Add(g);
    }
  } catch (...) {
    FRelatoriosGerenciais.reset();
    throw;
  }
}

void TOrvoECFDaruma::ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao) {
  CarregaRelatoriosGerenciais();
  const std::string descricao = rtl::Trim(Descricao);
  if (AchaRGDescricao(descricao, true)) throw EOrvoECFErro("Relatório Gerencial (" + descricao + ") já existe.");
  int64_t posicao = daruma::Numero(Posicao, -1);
  if (posicao < 2 || posicao > 20) {
    posicao = -1;
    for (int p = 2; p <= 20 && posicao < 0; ++p)
      if (!AchaRGIndice(Digitos(p, 2))) posicao = p;
  }
  if (posicao < 0) throw EOrvoECFErro("Não há espaço para programar novos RGs");
  EnviaComando(std::string{kFS, 'C', '\xCD'} + Digitos(static_cast<double>(posicao), 2) + daruma::Pad(descricao, 15));
  CarregaRelatoriosGerenciais();
}

TOrvoECFComprovantesNaoFiscais& TOrvoECFDaruma::ComprovantesNaoFiscaisVinculado() {
  if (!fsCNFVinc) CarregaFormasPagamento();
  return *fsCNFVinc;
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFDaruma::AchaCNFVincIndice(const std::string& Indice) {
  for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscaisVinculado())
    if (c->Indice == Indice) return c;
  return nullptr;
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFDaruma::AchaCNFVincDescricao(const std::string& Descricao) {
  const std::string procurada = rtl::Utf8UpperCase(rtl::Trim(Descricao));
  for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscaisVinculado())
    if (rtl::Utf8UpperCase(rtl::Trim(c->Descricao)) == procurada) return c;
  return nullptr;
}

// ---- Configuration string ----

void TOrvoECFDaruma::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFDaruma::MudaHorarioVerao(bool EHorarioVerao) {
  const char flag = EHorarioVerao ? '1' : '0';
  if (fsModeloDaruma == fs315 || fsModeloDaruma == fs345 || fsModeloDaruma == fs2000)
    EnviaComando(std::string{kESC, '\xE4'} + std::string(5, 'X') + flag + std::string(34, 'X'));
  else
    EnviaComando(std::string{kFS, 'C', '\xC8', flag});
}

void TOrvoECFDaruma::MudaArredondamento(bool Arredondar) {
  EnviaComando(std::string{kESC, '\xE4'} + std::string(4, 'X') + (Arredondar ? '1' : '0') + std::string(35, 'X'));
  fsArredonda = ' ';
}

void TOrvoECFDaruma::ImpactoAgulhas(int32_t NivelForca) {
  if (MFD) return;
  EnviaComando(std::string{kESC, '\xE4'} + std::string(13, 'X') + (NivelForca < 3 ? '0' : '2') + std::string(26, 'X'));
}

// ---- Tags ----

std::string TraduzirTagDaruma(const std::string& ATag) {
  static const struct {
    const char* tag;
    const char* bytes;
    size_t tamanho;
  } kTags[] = {{"<e>", "\x1BW\x01", 3},  {"</e>", "\x1BW\x00", 3}, {"<n>", "\x1BG\x01", 3},
               {"</n>", "\x1BG\x00", 3}, {"<s>", "\x1B-\x01", 3},  {"</s>", "\x1B-\x00", 3},
               {"<c>", "\x1B\x0F", 2},   {"</c>", "\x12", 1}};
  for (const auto& t : kTags)
    if (ATag == t.tag) return std::string(t.bytes, t.tamanho);
  return "";
}

std::string MontaCodBarrasDaruma(int32_t Tipo, const std::string& Conteudo, TOrvoECFClass& Driver) {
  const devices::TOrvoECFConfigBarras* cfg = Driver.ConfigBarras();
  const devices::TOrvoECFConfigBarras padrao;
  const devices::TOrvoECFConfigBarras& c = cfg ? *cfg : padrao;
  const TOrvoECF* ecf = ComponenteECFDoDriver(&Driver);
  const bool escECF = ecf && ecf->Modelo() == ecfEscECF;
  const int32_t largura = std::clamp(c.LarguraLinha, 2, 5);
  const int32_t altura = c.Altura == 0 ? (escECF ? 50 : 5) : std::clamp(c.Altura, 5, 99);
  const int32_t mostrar = c.MostrarCodigo ? 1 : 0;
  if (escECF)
    return std::string{kESC, 'b', static_cast<char>(Tipo), static_cast<char>(largura), static_cast<char>(altura),
                       static_cast<char>(mostrar)} +
           Conteudo + '\0' + '\x10' + '\x0C';
  return std::string{kESC, 'b'} + Digitos(Tipo, 2) + static_cast<char>('0' + largura) + Digitos(altura, 2) +
         Digitos(mostrar, 2) + Conteudo + '\0';
}

std::string TraduzirTagBlocoDaruma(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver) {
  static const struct {
    const char* tag;
    int32_t tipo;
  } kCodigos[] = {{"<ean8>", 2},  {"<ean13>", 1}, {"<std>", 3},     {"<inter>", 4}, {"<code11>", 11}, {"<code39>", 6},
                  {"<code93>", 7}, {"<code128>", 5}, {"<upca>", 8}, {"<codabar>", 9}, {"<msi>", 10}};
  for (const auto& c : kCodigos)
    if (ATag == c.tag) return MontaCodBarrasDaruma(c.tipo, Conteudo, Driver);
  return Conteudo;
}

}  // namespace orvo::ecf
