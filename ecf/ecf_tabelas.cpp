// ecf/ecf_tabelas.cpp — the printer tables' entries, lists and text forms.
#include "ecf/ecf_tabelas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "ecf/ecf_erros.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

const rtl::TFormatSettings& AjustesTabelas() { return rtl::BrazilianFormatSettings(); }

}  // namespace

std::vector<std::string> DividirNasBarras(const std::string& texto) {
  std::vector<std::string> partes;
  std::string atual;
  for (char c : texto) {
    if (c == '|') {
      partes.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) partes.push_back(atual);
  return partes;
}

namespace {

std::string BoolTabela(bool valor) { return valor ? "-1" : "0"; }

bool LerBoolTabela(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (rtl::SameText(t, "true")) return true;
  if (rtl::SameText(t, "false")) return false;
  int32_t n = 0;
  if (rtl::TryStrToInt(t, n)) return n != 0;
  throw rtl::EConvertError("'" + texto + "' is not a valid boolean value");
}

int32_t LerInteiroTabela(const std::string& texto) {
  int32_t n = 0;
  if (!rtl::TryStrToInt(rtl::Trim(texto), n)) throw rtl::EConvertError("'" + texto + "' is not a valid integer value");
  return n;
}

std::string TotalTabela(double total) { return NumeroTabela(ArredondarCentavos(total)); }

}  // namespace

double ArredondarCentavos(double valor) { return std::nearbyint(valor * 100.0) / 100.0; }

double ArredondarDuasCasas(double valor) { return foundation::ArredondarSimples(valor, -2); }

std::string NumeroTabela(double valor) { return rtl::FloatToStr(valor, AjustesTabelas()); }

double LerNumeroTabela(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty() || t.find_first_not_of("+-0123456789.eE") != std::string::npos)
    throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
  char* fim = nullptr;
  errno = 0;
  const double valor = std::strtod(t.c_str(), &fim);
  if (fim == nullptr || *fim != '\0' || errno != 0 || !std::isfinite(valor))
    throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
  return valor;
}

// ---- Rate ----

void TOrvoECFAliquota::SetTipo(char AValue) {
  char tipo = AValue;
  if (tipo >= 'a' && tipo <= 'z') tipo = static_cast<char>(tipo - 'a' + 'A');
  if (tipo == ' ') tipo = 'T';
  if (tipo != 'S' && tipo != 'T') throw EOrvoECFErro(kMsgTipoAliquota);
  FTipo = tipo;
}

void TOrvoECFAliquota::Assign(const TOrvoECFAliquota& origem) {
  Sequencia = origem.Sequencia;
  Indice = origem.Indice;
  Aliquota = origem.Aliquota;
  FTipo = origem.FTipo;
  Total = origem.Total;
}

std::string TOrvoECFAliquota::AsString() const {
  return std::to_string(Sequencia) + "|" + Indice + "|" + NumeroTabela(Aliquota) + "|" + std::string(1, FTipo) + "|" +
         TotalTabela(Total) + "|";
}

void TOrvoECFAliquota::SetAsString(const std::string& AValue) {
  const std::vector<std::string> p = DividirNasBarras(AValue);
  if (p.size() < 5) return;
  const int32_t sequencia = LerInteiroTabela(p[0]);
  const double aliquota = LerNumeroTabela(p[2]);
  const double total = LerNumeroTabela(p[4]);
  SetTipo(p[3].empty() ? ' ' : p[3][0]);
  Sequencia = static_cast<uint8_t>(sequencia);
  Indice = p[1];
  Aliquota = aliquota;
  Total = total;
}

// ---- Non-taxed totalizer ----

void TOrvoECFTotalizadorNaoTributado::SetTipo(char AValue) {
  if (AValue != 'S' && AValue != 'T') throw EOrvoECFErro(kMsgTipoAliquota);
  FTipo = AValue;
}

void TOrvoECFTotalizadorNaoTributado::Assign(const TOrvoECFTotalizadorNaoTributado& origem) {
  Indice = origem.Indice;
  FTipo = origem.FTipo;
  Total = origem.Total;
}

std::string TOrvoECFTotalizadorNaoTributado::AsString() const {
  return Indice + "|" + std::string(1, FTipo) + "|" + TotalTabela(Total) + "|";
}

void TOrvoECFTotalizadorNaoTributado::SetAsString(const std::string& AValue) {
  const std::vector<std::string> p = DividirNasBarras(AValue);
  if (p.size() < 3) return;
  const double total = LerNumeroTabela(p[2]);
  SetTipo(p[1].empty() ? ' ' : p[1][0]);
  Indice = p[0];
  Total = total;
}

// ---- Payment method ----

void TOrvoECFFormaPagamento::Assign(const TOrvoECFFormaPagamento& origem) {
  Indice = origem.Indice;
  Descricao = origem.Descricao;
  PermiteVinculado = origem.PermiteVinculado;
  Total = origem.Total;
  Data = origem.Data;
}

std::string TOrvoECFFormaPagamento::AsString() const {
  return Indice + "|" + Descricao + "|" + BoolTabela(PermiteVinculado) + "|" + TotalTabela(Total) + "|" +
         rtl::DateTimeToStr(Data, AjustesTabelas()) + "|" + TipoDoc + "|";
}

void TOrvoECFFormaPagamento::SetAsString(const std::string& AValue) {
  const std::vector<std::string> p = DividirNasBarras(AValue);
  if (p.size() < 6) return;
  const bool vinculado = LerBoolTabela(p[2]);
  const double total = LerNumeroTabela(p[3]);
  const rtl::TDateTime data = rtl::StrToDateTime(p[4], AjustesTabelas());
  Indice = p[0];
  Descricao = p[1];
  PermiteVinculado = vinculado;
  Total = total;
  Data = data;
  TipoDoc = p[5];
}

// ---- Managerial report type ----

void TOrvoECFRelatorioGerencial::Assign(const TOrvoECFRelatorioGerencial& origem) {
  Indice = origem.Indice;
  Descricao = origem.Descricao;
  Contador = origem.Contador;
}

std::string TOrvoECFRelatorioGerencial::AsString() const {
  return Indice + "|" + Descricao + "|" + std::to_string(Contador);
}

void TOrvoECFRelatorioGerencial::SetAsString(const std::string& AValue) {
  const std::vector<std::string> p = DividirNasBarras(AValue);
  if (p.size() < 3) return;
  const int32_t contador = LerInteiroTabela(p[2]);
  Indice = p[0];
  Descricao = p[1];
  Contador = contador;
}

// ---- Non-fiscal receipt type ----

void TOrvoECFComprovanteNaoFiscal::Assign(const TOrvoECFComprovanteNaoFiscal& origem) {
  Indice = origem.Indice;
  Descricao = origem.Descricao;
  PermiteVinculado = origem.PermiteVinculado;
  FormaPagamento = origem.FormaPagamento;
  Total = origem.Total;
  Contador = origem.Contador;
}

std::string TOrvoECFComprovanteNaoFiscal::AsString() const {
  return Indice + "|" + Descricao + "|" + BoolTabela(PermiteVinculado) + "|" + FormaPagamento + "|" +
         TotalTabela(Total) + "|" + std::to_string(Contador) + "|";
}

void TOrvoECFComprovanteNaoFiscal::SetAsString(const std::string& AValue) {
  const std::vector<std::string> p = DividirNasBarras(AValue);
  if (p.size() < 6) return;
  const bool vinculado = LerBoolTabela(p[2]);
  const double total = LerNumeroTabela(p[4]);
  const int32_t contador = LerInteiroTabela(p[5]);
  Indice = p[0];
  Descricao = p[1];
  PermiteVinculado = vinculado;
  FormaPagamento = p[3];
  Total = total;
  Contador = contador;
}

// ---- Lists ----

int TOrvoECFAliquotas::Add(TOrvoECFAliquota* item) {
  const int indice = TOrvoECFLista::Add(item);
  item->Sequencia = static_cast<uint8_t>(Count());
  return indice;
}

void TOrvoECFFormasPagamento::Ordenar() {
  auto chave = [](const TOrvoECFFormaPagamento* f) {
    return rtl::FormatDateTime("yyyymmdd", f->Data, AjustesTabelas()) + rtl::Trim(f->Descricao);
  };
  std::stable_sort(FItens.begin(), FItens.end(), [&](const TOrvoECFFormaPagamento* a, const TOrvoECFFormaPagamento* b) {
    return rtl::CompareText(chave(a), chave(b)) < 0;
  });
}

bool DescricaoConfere(const std::string& procurada, const std::string& descricao, bool BuscaExata, bool IgnorarCase,
                      bool IgnorarAcentos) {
  auto tratar = [&](std::string texto) {
    texto = rtl::TrimRight(texto);
    if (IgnorarAcentos) texto = foundation::RemoverAcentuacao(texto);
    if (IgnorarCase) texto = rtl::Utf8UpperCase(texto);
    return texto;
  };
  const std::string alvo = tratar(procurada);
  std::string candidato = rtl::TrimRight(descricao);
  if (!BuscaExata) candidato = foundation::PrimeirosCaracteres(candidato, foundation::TamanhoDoTexto(alvo));
  return tratar(candidato) == alvo;
}

}  // namespace orvo::ecf
