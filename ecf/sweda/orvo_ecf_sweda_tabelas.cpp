// ecf/sweda/orvo_ecf_sweda_tabelas.cpp — the Sweda printer's tables: tax rates, payment methods,
// managerial report types and non-fiscal receipt types, loaded from the register replies cut at
// fixed places, their totals, and their programming.
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "ecf/ecf_utils.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

struct CorteSweda {
  const char* cmd;
  int pos, tam;
};

// The text of a table's replies, each cut at its place. Every reply must begin with `inicio`: a
// part of the table that does not come is no shorter table (programming one over it would lose
// the entries the printer has, and totals read past it would go to other entries), so it is the
// unreadable-answer error naming `campo`.
template <class Enviar>
std::string CadeiaSweda(Enviar enviar, std::initializer_list<CorteSweda> cortes, const char* inicio,
                        std::string_view campo) {
  std::string texto;
  for (const CorteSweda& c : cortes) {
    const std::string r = enviar(c.cmd);
    if (r.rfind(inicio, 0) != 0) RespostaIlegivel(campo, r);
    texto += CampoLargoEscPonto(CopiaCampo(r, c.pos, c.tam), c.tam);
  }
  return texto;
}

std::string SemBrancosAoFimSweda(const std::string& t) {
  const size_t f = t.find_last_not_of(' ');
  return f == std::string::npos ? std::string() : t.substr(0, f + 1);
}

std::string MaiusculasSweda(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t;
}

}  // namespace

void TOrvoECFSweda::CarregaAliquotas() {
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  try {
    const bool deB = VersaoSweda() >= swdB;
    const std::string texto =
        deB ? CadeiaSweda(enviar, {{"293", 49, 28}, {"294", 8, 49}, {"295", 8, 28}}, ".+T", "Aliquotas")
            : CadeiaSweda(enviar, {{"293", 49, 64}, {"294", 8, 112}, {"295", 8, 64}}, ".+T", "Aliquotas");
    TOrvoECFClass::CarregaAliquotas();
    const int largura = deB ? 7 : 16;
    for (int i = 0; i < 15; ++i) {
      const std::string e = CopiaCampo(texto, i * largura + 1, largura);
      if (e.empty()) break;
      std::string indice = CopiaCampo(e, 2, 2);
      if (deB) indice = rtl::Trim(indice);
      const char tipo = e[0];
      if (InteiroDaResposta(indice, "IndiceAliquota") <= 0 || (tipo != 'T' && tipo != 'S')) continue;
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = CopiaCampo(e, 1, 3);
      a->Aliquota = static_cast<double>(InteiroDaResposta(CopiaCampo(e, deB ? 4 : 9, 4), "Aliquota" + a->Indice)) / 100.0;
      a->SetTipo(tipo == 'S' ? 'S' : 'T');
      FAliquotas->Add(a.release());
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFSweda::LerTotaisAliquota() {
  TOrvoECFAliquotas& lista = Aliquotas();
  if (VersaoSweda() < swdB) return;
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  const std::string texto =
      CadeiaSweda(enviar, {{"273", 94, 15}, {"274", 8, 105}, {"275", 8, 105}}, ".+C", "TotaisAliquotas");
  TotaisDaTabelaEscPonto(lista, texto, 15, 4, 12);
}

TOrvoECFAliquota* TOrvoECFSweda::AchaICMSAliquota(std::string& AliquotaICMS) {
  std::string t = AliquotaICMS;
  if (t.size() >= 2 && std::string("TT,SS").find(t.substr(0, 2)) != std::string::npos) t = rtl::Trim(CopiaCampo(t, 2, 5));
  const std::string dois = t.substr(0, std::min<size_t>(2, t.size()));
  std::string fixo;
  if (dois == "SF")
    fixo = "FS1";
  else if (dois == "SN")
    fixo = "NS1";
  else if (dois == "SI")
    fixo = "IS1";
  else if (!t.empty() && (t[0] == 'F' || t[0] == 'I' || t[0] == 'N'))
    fixo = std::string(1, t[0]) + "  ";
  else if (!t.empty() && t[0] == 'S')
    t = "TS" + CampoLargoEscPonto(CopiaCampo(t, 2, 2), 2);
  else if (!t.empty() && t[0] == 'T')
    t = "TT" + CampoLargoEscPonto(CopiaCampo(t, 2, 2), 2);
  if (!fixo.empty()) {
    AliquotaICMS = fixo;
    return nullptr;
  }
  AliquotaICMS = t;
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFSweda::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  const std::string taxa = CampoNumericoEscPonto(Aliquota, 4, 2);
  Tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
  CarregaAliquotas();
  auto conhecido = [this](const std::string& indice) {
    for (const TOrvoECFAliquota* a : *FAliquotas)
      if (a->Indice == indice) return true;
    return false;
  };
  int64_t slot = ParametroEscPonto(Posicao, "Posicao", -1);
  if (slot < 1 || slot > 15) {
    slot = 1;
    while (slot <= 16 && (conhecido("T" + foundation::InteiroComZeros(slot, 2)) ||
                          conhecido("S" + foundation::InteiroComZeros(slot, 2))))
      ++slot;
  }
  if (slot > 15) throw EOrvoECFErro("Não há espaço para programar novas Aliquotas");
  const char tipo = Tipo == 'S' ? 'S' : 'T';
  EnviaComando(std::string("33") + tipo + foundation::InteiroComZeros(slot, 2) + taxa);
  auto* a = new TOrvoECFAliquota();
  a->Indice = std::string(1, tipo) + foundation::InteiroComZeros(slot, 2);
  a->Aliquota = Aliquota;
  a->SetTipo(tipo);
  FAliquotas->Add(a);
}

void TOrvoECFSweda::CarregaFormasPagamento() {
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  const TOrvoECFSwedaVersao v = VersaoSweda();
  std::string texto;
  if (v >= swdD) {
    texto = CadeiaSweda(enviar, {{"295", 36, 48}, {"296", 8, 112}, {"29Q", 8, 96}, {"29R", 8, 64}}, ".+T",
                        "FormasPagamento");
  } else {
    auto bandeira = [](const std::string& r, size_t pos) { return pos <= r.size() ? r[pos - 1] : 'S'; };
    const std::string r295 = RegistroEscPonto("295", ".+T", "FormasPagamento");
    const int f = v >= swdB ? 36 : 72;
    for (int k = 0; k < 3; ++k)
      texto += std::string(1, bandeira(r295, static_cast<size_t>(81 + k))) +
               CampoLargoEscPonto(CopiaCampo(r295, f + 15 * k, 15), 15);
    const std::string r296 = RegistroEscPonto("296", ".+T", "FormasPagamento");
    for (int k = 0; k < 7; ++k)
      texto += std::string(1, bandeira(r296, static_cast<size_t>(113 + k))) +
               CampoLargoEscPonto(CopiaCampo(r296, 8 + 15 * k, 15), 15);
  }
  TOrvoECFClass::CarregaFormasPagamento();
  for (int i = 1; i <= 20; ++i) {
    const std::string e = SemBrancosAoFimSweda(CopiaCampo(texto, (i - 1) * 16 + 1, 16));
    const std::string descricao = CopiaCampo(e, 2, 15);
    if (descricao.empty()) break;
    auto* f = new TOrvoECFFormaPagamento();
    f->Indice = foundation::InteiroComZeros(i, 2);
    f->Descricao = descricao;
    f->PermiteVinculado = e[0] != 'N';
    FFormasPagamento->Add(f);
  }
}

void TOrvoECFSweda::LerTotaisFormaPagamento() {
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  if (VersaoSweda() < swdB) return;
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  std::string texto = CadeiaSweda(enviar, {{"276", 8, 112}, {"277", 8, 48}}, ".+C", "TotaisFormasPagamento");
  if (VersaoSweda() >= swdST) {
    const std::string r = RegistroEscPonto("27L", ".+C", "TotaisFormasPagamento");
    const std::string totais = CampoLargoEscPonto(CopiaCampo(r, 8, 120), 120);
    for (int k = 0; k < 10; ++k) texto += "0000" + totais.substr(static_cast<size_t>(k) * 12, 12);
  }
  TotaisDaTabelaEscPonto(lista, texto, 16, 5, 12);
}

void TOrvoECFSweda::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string& Posicao) {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (v <= swdC) PermiteVinculado = true;
  std::string entrada = TextoFixoECF(Descricao, 15);
  if (v >= swdC) entrada = (PermiteVinculado ? "S" : "N") + entrada;
  std::string tabela;
  if (v >= swdST) {
    tabela = entrada;
  } else {
    CarregaFormasPagamento();
    if (v >= swdC)
      for (const TOrvoECFFormaPagamento* f : *FFormasPagamento)
        tabela += (f->PermiteVinculado ? "S" : "N") + TextoFixoECF(f->Descricao, 15);
    const int64_t posicao = ParametroEscPonto(Posicao, "Posicao", -1);
    if (posicao >= 1 && posicao <= 10) {
      const size_t em = static_cast<size_t>(v >= swdC ? 16 * posicao - 16 : 15 * posicao - 15);
      tabela.insert(std::min(em, tabela.size()), entrada);
    } else {
      tabela += entrada;
    }
    if (static_cast<int>(tabela.size()) > (v >= swdC ? 160 : 150))
      throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
  }
  EnviaComando("39" + tabela);
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  auto* f = new TOrvoECFFormaPagamento();
  f->Indice = foundation::InteiroComZeros(lista.Count(), 2);
  f->Descricao = Descricao;
  f->PermiteVinculado = PermiteVinculado;
  lista.Add(f);
}

void TOrvoECFSweda::CarregaRelatoriosGerenciais() {
  try {
    if (!MFD) {
      TOrvoECFClass::CarregaRelatoriosGerenciais();
      return;
    }
    auto enviar = [this](const char* c) { return EnviaComando(c); };
    const std::string descricoes =
        CadeiaSweda(enviar, {{"29M", 8, 120}, {"29N", 8, 120}, {"29O", 8, 120}, {"29P", 8, 90}}, ".+T",
                    "RelatoriosGerenciais");
    const std::string contadores = CopiaCampo(RegistroEscPonto("27K", ".+C", "RelatoriosGerenciais"), 8, 120);
    TOrvoECFClass::CarregaRelatoriosGerenciais();
    for (int i = 1; i <= 30; ++i) {
      const std::string d = rtl::Trim(CopiaCampo(descricoes, 15 * (i - 1) + 1, 15));
      if (d.empty() || (d.size() >= 2 && static_cast<unsigned char>(d[1]) == 0xFF)) continue;
      auto g = std::make_unique<TOrvoECFRelatorioGerencial>();
      g->Indice = foundation::InteiroComZeros(i, 2);
      g->Descricao = d;
      g->Contador = static_cast<int32_t>(
          InteiroDaResposta(CopiaCampo(contadores, 4 * (i - 1) + 1, 4), "Contador" + g->Indice));
      FRelatoriosGerenciais->Add(g.release());
    }
  } catch (...) {
    FRelatoriosGerenciais.reset();
    throw;
  }
}

void TOrvoECFSweda::LerTotaisRelatoriosGerenciais() { CarregaRelatoriosGerenciais(); }

void TOrvoECFSweda::ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao) {
  CarregaRelatoriosGerenciais();
  Descricao = rtl::Trim(Descricao);
  int64_t posicao = ParametroEscPonto(Posicao, "Posicao", -1);
  if (!MFD) throw EOrvoECFErro("Impressoras sem MFD não suportam Programação de Relatórios Gerenciais");
  for (const TOrvoECFRelatorioGerencial* g : *FRelatoriosGerenciais)
    if (MaiusculasSweda(g->Descricao) == MaiusculasSweda(Descricao))
      throw EOrvoECFErro("Relatório Gerencial (" + Descricao + ") já existe.");
  if (posicao < 2 || posicao > 30) {
    posicao = 0;
    for (int i = 2; i <= 30 && posicao == 0; ++i) {
      const std::string indice = foundation::InteiroComZeros(i, 2);
      bool usado = false;
      for (const TOrvoECFRelatorioGerencial* g : *FRelatoriosGerenciais) usado = usado || g->Indice == indice;
      if (!usado) posicao = i;
    }
    if (posicao == 0) throw EOrvoECFErro("Não há espaço para programar novos RGs");
  }
  EnviaComando("32" + TextoFixoECF(Descricao, 15));
  CarregaRelatoriosGerenciais();
}

void TOrvoECFSweda::CarregaComprovantesNaoFiscais() {
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  const std::string texto =
      VersaoSweda() >= swdB
          ? CadeiaSweda(enviar,
                        {{"297", 8, 120}, {"298", 8, 120}, {"299", 8, 120}, {"29A", 8, 120}, {"29B", 8, 120},
                         {"29C", 8, 120}, {"29D", 8, 60}},
                        ".+T", "ComprovantesNaoFiscais")
          : CadeiaSweda(enviar, {{"297", 8, 120}, {"298", 8, 120}, {"299", 8, 60}}, ".+T", "ComprovantesNaoFiscais");
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  for (int i = 1; i <= 50; ++i) {
    const std::string d = rtl::Trim(CopiaCampo(texto, 15 * i - 14, 15));
    if (d.empty()) continue;
    auto* c = new TOrvoECFComprovanteNaoFiscal();
    c->Indice = i == 1 ? "A " : i == 2 ? "B " : foundation::InteiroComZeros(i - 2, 2);
    c->Descricao = d;
    FComprovantesNaoFiscais->Add(c);
  }
}

void TOrvoECFSweda::LerTotaisComprovanteNaoFiscal() {
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  if (VersaoSweda() < swdB) return;
  auto enviar = [this](const char* c) { return EnviaComando(c); };
  const std::string texto = CadeiaSweda(enviar,
                                        {{"277", 88, 32},
                                         {"278", 8, 112},
                                         {"279", 8, 112},
                                         {"27A", 8, 112},
                                         {"27B", 8, 112},
                                         {"27C", 8, 112},
                                         {"27D", 8, 112},
                                         {"27E", 8, 96}},
                                        ".+C", "TotaisComprovantesNaoFiscais");
  // Every entry is read before any is changed: one that does not read leaves the table as it was.
  std::vector<std::pair<int32_t, double>> lidos;
  for (int k = 1; k + 1 < lista.Count() && 16 * (k - 1) < static_cast<int>(texto.size()); ++k) {
    const std::string e = CopiaCampo(texto, 16 * (k - 1) + 1, 16);
    lidos.emplace_back(static_cast<int32_t>(InteiroDaResposta(CopiaCampo(e, 1, 4), "Contador" + lista[k + 1]->Indice)),
                       CentavosEscPonto(CopiaCampo(e, 5, 12), "Total" + lista[k + 1]->Indice));
  }
  for (size_t k = 0; k < lidos.size(); ++k)
    std::tie(lista[static_cast<int>(k) + 2]->Contador, lista[static_cast<int>(k) + 2]->Total) = lidos[k];
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFSweda::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                              bool IgnorarCase) {
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  std::string d = rtl::Trim(Descricao);
  if (IgnorarCase) d = MaiusculasSweda(d);
  for (TOrvoECFComprovanteNaoFiscal* c : lista) {
    const std::string t = IgnorarCase ? MaiusculasSweda(c->Descricao) : c->Descricao;
    size_t inicio = std::string::npos;
    if (t.compare(0, d.size(), d) == 0)
      inicio = 0;
    else if (t.size() > 1 && t.compare(1, d.size(), d) == 0)
      inicio = 1;
    if (inicio == std::string::npos) continue;
    if (BuscaExata && t.substr(inicio) != d) continue;
    return c;
  }
  return nullptr;
}

void TOrvoECFSweda::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                 const std::string& Posicao) {
  std::string tipo = rtl::Trim(Tipo);
  if (tipo.empty()) tipo = "+";
  if (tipo != "&" && tipo != "+" && tipo != "-")
    throw EOrvoECFErro(
        "Os Tipos válidos para Sweda são:\r\n&  Criaçao de um novo Grupo (Titulo)\r\n+  Entrada de Recursos\r\n-  "
        "Saida de Recursos\r\n\r\nDentro de um Grupo (titulo) deve ter\r\napenas legendas de mesmo sinal");
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  std::string tabela;
  int64_t posicao = -1;
  if (VersaoSweda() <= swdD) {
    for (int i = 2; i < lista.Count(); ++i) tabela += TextoFixoECF(lista[i]->Descricao, 15);
    posicao = ParametroEscPonto(Posicao, "Posicao", -1);
    if (posicao < 1 || posicao > 50) posicao = -1;
  }
  const std::string entrada = TextoFixoECF(tipo + Descricao, 15);
  if (posicao > 0)
    tabela.insert(std::min(static_cast<size_t>(15 * posicao - 15), tabela.size()), entrada);
  else
    tabela += entrada;
  if (tabela.size() > 750) throw EOrvoECFErro("Não há espaço para programar novos Comprovantes não Fiscais");
  EnviaComando("38N" + tabela);
  auto* c = new TOrvoECFComprovanteNaoFiscal();
  c->Indice = foundation::InteiroComZeros(posicao > 0 ? posicao : 0, 2);
  c->Descricao = Descricao;
  lista.Add(c);
}

}  // namespace orvo::ecf
