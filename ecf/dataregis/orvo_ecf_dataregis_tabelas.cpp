// ecf/dataregis/orvo_ecf_dataregis_tabelas.cpp — the DataRegis tables: tax rates, payment
// methods, non-fiscal receipt types and units of measure as each firmware generation keeps
// them, their programming, and the operator code.
#include <cmath>
#include <limits>

#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/ecf_utils.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

std::string DoisDataRegis(int n) { return foundation::InteiroComZeros(n, 2); }

// A field of the printer's answer that must be a whole number of digits alone (a count, a rate, a
// unit index, an operator code): blank or anything else is the named error.
int64_t InteiroDataRegis(const std::string& campo, std::string_view nome) {
  return DigitosDaResposta(rtl::Trim(campo), nome);
}

double CentesimosDataRegis(const std::string& campo, std::string_view nome) {
  return std::nearbyint(static_cast<double>(InteiroDataRegis(campo, nome))) / 100.0;
}

double ValorTabelaDataRegis(const std::string& campo) {
  return std::nearbyint(NumeroDaResposta(rtl::Trim(campo))) / 100.0;
}

// The 1-based position of the first letter of a text (its length + 1 when there is none).
size_t PosicaoPrimeiraLetraDataRegis(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z')) return i + 1;
  return t.size() + 1;
}

std::string SemQuebrasDataRegis(std::string t) {
  std::erase(t, '\n');
  return t;
}

}  // namespace

// ---- Tax rates ----

void TOrvoECFDataRegis::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  fsIndFF.clear();
  fsIndNN.clear();
  fsIndII.clear();
  try {
    const auto adicionar = [this](char tipo, const std::string& indice, double aliquota, double total) {
      if (tipo >= 'a' && tipo <= 'z') tipo = static_cast<char>(tipo - 'a' + 'A');
      auto* a = new TOrvoECFAliquota();
      a->Indice = indice;
      a->Aliquota = aliquota;
      a->Total = total;
      if (tipo == 'F') fsIndFF = indice;
      if (tipo == 'I') fsIndII = indice;
      if (tipo == 'N') fsIndNN = indice;
      a->SetTipo(tipo == 'F' || tipo == 'I' || tipo == 'N' ? 'T' : tipo);
      FAliquotas->Add(a);
    };
    if (Geracao0304()) {
      const std::string r = EnviaComando("Q");
      const auto n = static_cast<int>(InteiroDataRegis(CopiaCampo(r, 1, 2), "QuantidadeAliquotas"));
      for (int i = 0; i < n; ++i) {
        const std::string registro = CopiaCampo(r, 5 * i + 3, 5);
        adicionar(registro.empty() ? ' ' : registro[0], DoisDataRegis(i),
                  CentesimosDataRegis(CopiaCampo(registro, 2, 4), "Aliquota" + DoisDataRegis(i)), 0);
      }
    } else {
      std::string resto = EnviaComando("p");
      resto = resto.size() > 14 ? resto.substr(0, resto.size() - 14) : std::string();
      int contador = 0;
      while (!resto.empty()) {
        const size_t l = std::min(resto.size(), PosicaoPrimeiraLetraDataRegis(resto.substr(1)));
        std::string registro = resto.substr(0, l);
        registro.resize(std::max<size_t>(registro.size(), 33), '0');
        const std::string indice = DoisDataRegis(contador++);
        adicionar(registro[0], indice, CentesimosDataRegis(CopiaCampo(registro, 2, 4), "Aliquota" + indice),
                  ValorTabelaDataRegis(CopiaCampo(registro, 6, 14)));
        resto.erase(0, l);
      }
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFDataRegis::LerTotaisAliquota() {
  CarregaAliquotas();
  if (!Geracao0304()) return;
  std::string r = EnviaComando("GSN");
  r.erase(0, std::min<size_t>(r.size(), 229));
  TOrvoECFAliquotas& lista = Aliquotas();
  for (int i = 0; i < lista.Count(); ++i) {
    lista[i]->Total = ValorTabelaDataRegis(CopiaCampo(r, 6, 14));
    r.erase(0, std::min<size_t>(r.size(), 33));
  }
}

TOrvoECFAliquota* TOrvoECFDataRegis::AchaICMSAliquota(std::string& AliquotaICMS) {
  const char primeiro = AliquotaICMS.empty() ? '\0' : AliquotaICMS[0];
  if (primeiro == 'F' || primeiro == 'I' || primeiro == 'N') {
    Aliquotas();
    const std::string& indice = primeiro == 'F' ? fsIndFF : primeiro == 'I' ? fsIndII : fsIndNN;
    if (!indice.empty())
      if (TOrvoECFAliquota* a = AchaICMSIndice(indice)) {
        AliquotaICMS = indice;
        return a;
      }
  } else if (primeiro == 'S' || primeiro == 'T') {
    AliquotaICMS = "T" + foundation::PreencherComZeros(CopiaCampo(AliquotaICMS, 2, 2), 2);
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFDataRegis::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  const char tipo = (Tipo >= 'a' && Tipo <= 'z') ? static_cast<char>(Tipo - 'a' + 'A') : Tipo;
  EnviaComando("Z01" + std::string(1, tipo) + NumeroFixo(Aliquota, 4, 2), 20);
  CarregaAliquotas();
}

// ---- Payment methods ----

void TOrvoECFDataRegis::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    if (Geracao0304()) {
      const std::string r = SemQuebrasDataRegis(EnviaComando("f"));
      for (int i = 1; i <= 32; ++i) {
        const std::string slot = rtl::Trim(CopiaCampo(r, 30 * i - 29, 30));
        if (slot.empty()) continue;
        auto* f = new TOrvoECFFormaPagamento();
        f->Indice = DoisDataRegis(i - 1);
        f->Descricao = CopiaCampo(slot, 3, 14);
        f->Total = ValorTabelaDataRegis(CopiaCampo(slot, 18, 14));
        f->PermiteVinculado = true;
        FFormasPagamento->Add(f);
      }
    } else {
      std::string resto = SemQuebrasDataRegis(EnviaComando("L"));
      int contador = 0;
      while (!resto.empty()) {
        auto* f = new TOrvoECFFormaPagamento();
        f->Indice = DoisDataRegis(contador++);
        f->Descricao = rtl::Trim(CopiaCampo(resto, 1, 14));
        f->PermiteVinculado = CopiaCampo(resto, 15, 1) == "T";
        f->Total = ValorTabelaDataRegis(CopiaCampo(resto, 16, 14));
        FFormasPagamento->Add(f);
        resto.erase(0, std::min<size_t>(resto.size(), 29));
      }
    }
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFDataRegis::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

void TOrvoECFDataRegis::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  if (AchaFPGDescricao(Descricao, true)) throw EOrvoECFErro("Forma de Pagamento já cadastrada");
  const std::string descricao = TextoFixoECF(rtl::Trim(Descricao), 14);
  if (Geracao0304())
    EnviaComando("t01" + descricao + "/");
  else
    EnviaComando("t01" + std::string(PermiteVinculado ? "T" : "N") + descricao + "01");
  auto* f = new TOrvoECFFormaPagamento();
  f->Indice = DoisDataRegis(FormasPagamento().Count());
  f->Descricao = rtl::Trim(Descricao);
  f->PermiteVinculado = PermiteVinculado;
  FFormasPagamento->Add(f);
}

// ---- Non-fiscal receipt types ----

void TOrvoECFDataRegis::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  if (Geracao0304()) return;
  try {
    std::string resto = EnviaComando("q", 5);
    for (int contador = 1; !resto.empty(); ++contador) {
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Indice = DoisDataRegis(contador);
      c->Descricao = rtl::Trim(CopiaCampo(resto, 1, 20));
      FComprovantesNaoFiscais->Add(c);
      resto.erase(0, std::min<size_t>(resto.size(), 24));
    }
    resto = EnviaComando("W", 5);
    for (int contador = 90; !resto.empty(); ++contador) {
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Indice = std::to_string(contador);
      c->Descricao = rtl::Trim(CopiaCampo(resto, 1, 12));
      c->Total = ValorTabelaDataRegis(CopiaCampo(resto, 13, 14));
      FComprovantesNaoFiscais->Add(c);
      resto.erase(0, std::min<size_t>(resto.size(), 30));
    }
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFDataRegis::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFDataRegis::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&, const std::string&) {
  EnviaComando("e01" + TextoFixoECF(Descricao, 20) + "01");
  CarregaComprovantesNaoFiscais();
}

// ---- Units of measure ----

void TOrvoECFDataRegis::CarregaUnidadesMedida() {
  TOrvoECFClass::CarregaUnidadesMedida();
  const std::string g = Geracao();
  if (g != "05" && g != "06") return;
  try {
    std::string resto = EnviaComando("m", 5);
    while (!resto.empty()) {
      auto u = std::make_unique<TOrvoECFUnidadeMedida>();
      u->Indice = DoisDataRegis(static_cast<int>(InteiroDataRegis(CopiaCampo(resto, 1, 2), "IndiceUnidadeMedida")));
      u->Descricao = rtl::Trim(CopiaCampo(resto, 3, 2));
      FUnidadesMedida->Add(u.release());
      resto.erase(0, std::min<size_t>(resto.size(), 4));
    }
  } catch (...) {
    FUnidadesMedida.reset();
    throw;
  }
}

void TOrvoECFDataRegis::ProgramaUnidadeMedida(std::string& Descricao) {
  const std::string g = Geracao();
  if (g != "05" && g != "06") return;
  const std::string descricao = TextoFixoECF(Descricao, 2);
  if (AchaUMDDescricao(descricao)) return;
  EnviaComando("s01" + descricao);
  CarregaUnidadesMedida();
}

// ---- Operator ----

int64_t TOrvoECFDataRegis::GetOperador() {
  return Geracao0304() ? InteiroDataRegis(CopiaCampo(EnviaComando("gSN"), 8, 6), "Operador")
                       : InteiroDataRegis(CopiaCampo(EnviaComando("l"), 22, 10), "Operador");
}

void TOrvoECFDataRegis::SetOperador(int64_t Codigo) {
  const bool curto = Geracao0304();
  const int64_t maximo = curto ? 999999 : 9999999999LL;
  if (Codigo < 0 || Codigo > maximo) throw EOrvoECFErro("Valor Inválido para o Operador");
  EnviaComando("O" + foundation::InteiroComZeros(Codigo, curto ? 6 : 10));
}

void TOrvoECFDataRegis::IdentificaOperador(const std::string& Nome) {
  const std::string digitos = foundation::FiltrarDigitos(Nome);
  if (digitos.empty()) return;
  // More digits than the widest code can hold are an invalid operator, not a cut code.
  if (digitos.size() > 10) throw EOrvoECFErro("Valor Inválido para o Operador");
  SetOperador(std::stoll(digitos));
}

}  // namespace orvo::ecf
