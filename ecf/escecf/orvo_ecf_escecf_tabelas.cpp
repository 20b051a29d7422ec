// ecf/escecf/orvo_ecf_escecf_tabelas.cpp — the ESC/ECF driver's tables: tax rates, non-taxed
// totalizers, payment methods, managerial reports and non-fiscal receipt types, each loaded from
// its register (fixed-size groups of fields, one group per entry), their totals, and the
// commands that program a new entry with a normalised description.
#include <memory>
#include <optional>
#include <vector>
#include "ecf/ecf_utils.h"

#include "ecf/escecf/orvo_ecf_escecf.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"

namespace orvo::ecf {

namespace {

// A total in hundredths: the field read as a decimal number (0 when not one) / 100.
double CentesimosDaTabelaEscECF(const std::string& texto) {
  return NumeroDaResposta(rtl::Trim(texto)) / 100.0;
}

// The position of a new entry: `Posicao` when given (a text that is no whole number is refused
// before anything is programmed); otherwise the last entry's index + 1 (the count + 1 when that
// index is not a number, as a rate's "T01" is not); 1 on an empty list.
template <class Lista>
int64_t PosicaoNovaEscECF(const Lista& lista, const std::string& Posicao) {
  if (!rtl::Trim(Posicao).empty()) return foundation::Inteiro64DoParametro(Posicao, "Posicao");
  if (lista.Count() == 0) return 1;
  const std::string ultimo = rtl::Trim(lista[lista.Count() - 1]->Indice);
  int64_t indice = 0;
  return (foundation::ContemSoDigitos(ultimo) && rtl::TryStrToInt64(ultimo, indice) ? indice : lista.Count()) + 1;
}

// The pairs or triples of a totals register, read whole before any entry takes its figures: an
// answer with a field that does not read changes no total.
struct TotalLidoEscECF {
  std::string indice;
  int32_t contador = 0;
  double total = 0;
};

// Fills a freshly created list from the reply's groups; an entry that fails frees the
// half-filled list, so the next use loads it again, and the error passes on.
template <class Lista, class Preencher>
void PreencherListaEscECF(std::unique_ptr<Lista>& lista, const rtl::TStringList& campos, int grupo,
                          Preencher preencher) {
  try {
    for (int g = 0; g < campos.Count() / grupo; ++g) preencher(*lista, g * grupo);
  } catch (...) {
    lista.reset();
    throw;
  }
}

}  // namespace

std::string TOrvoECFEscECF::NormalizarDescricao(const std::string& Descricao) {
  std::string t = foundation::RemoverAcentuacao(Descricao);
  if (t.size() > 15) t.resize(15);
  return t;
}

void TOrvoECFEscECF::ProgramarEntrada(uint8_t CMD, int64_t Posicao, std::string& Descricao,
                                      const std::string& Marcador) {
  Descricao = NormalizarDescricao(Descricao);
  fsEscECFComando->SetCMD(CMD);
  fsEscECFComando->AddParamInteger(Posicao);
  fsEscECFComando->AddParamString(Descricao);
  if (!Marcador.empty()) fsEscECFComando->AddParamString(Marcador);
  EnviarComando();
}

// ---- Tax rates ----

void TOrvoECFEscECF::CarregaAliquotas() {
  try {
    RetornaInfoECF("5");
  } catch (const EOrvoECFErro&) {
    // An Epson printer with no rates programmed refuses the register as a wrong parameter.
    if (!(IsEpson() && fsEscECFResposta->CAT == 2 && fsEscECFResposta->RET().ECF == 1)) throw;
    TOrvoECFClass::CarregaAliquotas();
    return;
  }
  TOrvoECFClass::CarregaAliquotas();
  const rtl::TStringList& campos = fsEscECFResposta->Params();
  PreencherListaEscECF(FAliquotas, campos, 4, [&](TOrvoECFAliquotas& lista, int i) {
    auto a = std::make_unique<TOrvoECFAliquota>();
    const std::string tipo = campos[i + 1];
    a->SetTipo(tipo.empty() ? '\0' : tipo[0]);
    a->Indice = std::string(1, a->Tipo()) + campos[i];
    std::string taxa;
    for (char c : campos[i + 2])
      if (c != ',' && c != '.') taxa += c;
    a->Aliquota = static_cast<double>(InteiroDaResposta(taxa, "Aliquota", std::nullopt)) / 100.0;
    a->Total = CentesimosDaTabelaEscECF(campos[i + 3]);
    TOrvoECFAliquota* adicionada = a.release();
    lista.Add(adicionada);
    // Its order in the reply, from 0 (the list numbers its entries from 1).
    adicionada->Sequencia = static_cast<uint8_t>(i / 4);
  });
}

TOrvoECFAliquota* TOrvoECFEscECF::AchaICMSAliquota(std::string& AliquotaICMS) {
  if (!AliquotaICMS.empty()) {
    // The letter is doubled upper-cased: the base takes the first away and looks the rest up
    // among the indexes, which it knows only in capitals.
    const char primeiro = AliquotaICMS[0];
    if (primeiro == 'S' || primeiro == 's' || primeiro == 'T' || primeiro == 't') {
      const char letra = static_cast<char>(primeiro == 's' || primeiro == 't' ? primeiro - 32 : primeiro);
      AliquotaICMS = std::string(2, letra) + foundation::PreencherComZeros(AliquotaICMS.substr(1, 2), 2);
    }
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFEscECF::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  const int64_t posicao = PosicaoNovaEscECF(Aliquotas(), Posicao);
  fsEscECFComando->SetCMD(81);
  fsEscECFComando->AddParamInteger(posicao);
  fsEscECFComando->AddParamString(std::string(1, Tipo));
  fsEscECFComando->AddParamString(
      foundation::PreencherComZeros(std::to_string(foundation::TruncarCorrigido(Aliquota * 100)), 4));
  EnviarComando();
  CarregaAliquotas();
}

// ---- Non-taxed totalizers ----

void TOrvoECFEscECF::CarregaTotalizadoresNaoTributados() {
  FTotalizadoresNaoTributados = std::make_unique<TOrvoECFTotalizadoresNaoTributados>(true);
  RetornaInfoECF("6|0");
  const rtl::TStringList& campos = fsEscECFResposta->Params();
  PreencherListaEscECF(FTotalizadoresNaoTributados, campos, 2, [&](TOrvoECFTotalizadoresNaoTributados& lista, int i) {
    TOrvoECFTotalizadorNaoTributado* t = lista.New();
    t->Indice = campos[i];
    t->SetTipo(campos[i].find('S') != std::string::npos ? 'S' : 'T');
    t->Total = CentesimosDaTabelaEscECF(campos[i + 1]);
  });
}

// ---- Payment methods ----

void TOrvoECFEscECF::CarregaFormasPagamento() {
  RetornaInfoECF("14");
  TOrvoECFClass::CarregaFormasPagamento();
  const rtl::TStringList& campos = fsEscECFResposta->Params();
  PreencherListaEscECF(FFormasPagamento, campos, 3, [&](TOrvoECFFormasPagamento& lista, int i) {
    TOrvoECFFormaPagamento* f = lista.New();
    f->Indice = campos[i];
    f->Descricao = campos[i + 1];
    f->PermiteVinculado = campos[i + 2] == "1";
  });
}

void TOrvoECFEscECF::LerTotaisFormaPagamento() {
  FormasPagamento();
  RetornaInfoECF("7");
  const rtl::TStringList campos = fsEscECFResposta->Params();
  std::vector<TotalLidoEscECF> lidos;
  for (int i = 0; i + 1 < campos.Count(); i += 2)
    lidos.push_back({std::to_string(InteiroDaResposta(campos[i], "Indice", std::nullopt)), 0,
                     CentesimosDaTabelaEscECF(campos[i + 1])});
  for (const auto& l : lidos)
    if (TOrvoECFFormaPagamento* f = AchaFPGIndice(l.indice)) f->Total = l.total;
}

void TOrvoECFEscECF::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                            const std::string& Posicao) {
  ProgramarEntrada(84, PosicaoNovaEscECF(FormasPagamento(), Posicao), Descricao, PermiteVinculado ? "1" : "0");
  CarregaFormasPagamento();
}

TOrvoECFFormaPagamento* TOrvoECFEscECF::AchaFPGDescricao(const std::string& Descricao, bool BuscaExata,
                                                         bool IgnorarCase, bool IgnorarAcentos) {
  return TOrvoECFClass::AchaFPGDescricao(NormalizarDescricao(Descricao), BuscaExata, IgnorarCase, IgnorarAcentos);
}

// ---- Managerial reports ----

void TOrvoECFEscECF::CarregaRelatoriosGerenciais() {
  RetornaInfoECF("13");
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  const rtl::TStringList& campos = fsEscECFResposta->Params();
  PreencherListaEscECF(FRelatoriosGerenciais, campos, 2, [&](TOrvoECFRelatoriosGerenciais& lista, int i) {
    TOrvoECFRelatorioGerencial* r = lista.New();
    r->Indice = campos[i];
    r->Descricao = campos[i + 1];
  });
}

void TOrvoECFEscECF::LerTotaisRelatoriosGerenciais() {
  RelatoriosGerenciais();
  RetornaInfoECF("2");
  const rtl::TStringList campos = fsEscECFResposta->Params();
  std::vector<TotalLidoEscECF> lidos;
  for (int i = 0; i + 1 < campos.Count(); i += 2)
    lidos.push_back({campos[i], static_cast<int32_t>(InteiroDaResposta(campos[i + 1], "Contador", std::nullopt))});
  for (const auto& l : lidos)
    if (TOrvoECFRelatorioGerencial* r = AchaRGIndice(l.indice)) r->Contador = l.contador;
}

void TOrvoECFEscECF::ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao) {
  ProgramarEntrada(86, PosicaoNovaEscECF(RelatoriosGerenciais(), Posicao), Descricao, "");
  CarregaRelatoriosGerenciais();
}

TOrvoECFRelatorioGerencial* TOrvoECFEscECF::AchaRGDescricao(const std::string& Descricao, bool BuscaExata,
                                                            bool IgnorarCase) {
  return TOrvoECFClass::AchaRGDescricao(NormalizarDescricao(Descricao), BuscaExata, IgnorarCase);
}

// ---- Non-fiscal receipt types ----

void TOrvoECFEscECF::CarregaComprovantesNaoFiscais() {
  RetornaInfoECF("12");
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  const rtl::TStringList& campos = fsEscECFResposta->Params();
  PreencherListaEscECF(FComprovantesNaoFiscais, campos, 2, [&](TOrvoECFComprovantesNaoFiscais& lista, int i) {
    TOrvoECFComprovanteNaoFiscal* c = lista.New();
    c->Indice = campos[i];
    c->Descricao = campos[i + 1];
  });
}

void TOrvoECFEscECF::LerTotaisComprovanteNaoFiscal() {
  ComprovantesNaoFiscais();
  RetornaInfoECF("3");
  const rtl::TStringList campos = fsEscECFResposta->Params();
  std::vector<TotalLidoEscECF> lidos;
  for (int i = 0; i + 2 < campos.Count(); i += 3)
    lidos.push_back({campos[i], static_cast<int32_t>(InteiroDaResposta(campos[i + 1], "Contador", std::nullopt)),
                     CentesimosDaTabelaEscECF(campos[i + 2])});
  for (const auto& l : lidos) {
    TOrvoECFComprovanteNaoFiscal* c = AchaCNFIndice(l.indice);
    if (!c) continue;
    c->Contador = l.contador;
    c->Total = l.total;
  }
}

void TOrvoECFEscECF::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                  const std::string& Posicao) {
  ProgramarEntrada(85, PosicaoNovaEscECF(ComprovantesNaoFiscais(), Posicao), Descricao, Tipo == "-" ? "S" : "E");
  CarregaComprovantesNaoFiscais();
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFEscECF::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                               bool IgnorarCase) {
  return TOrvoECFClass::AchaCNFDescricao(NormalizarDescricao(Descricao), BuscaExata, IgnorarCase);
}

}  // namespace orvo::ecf
