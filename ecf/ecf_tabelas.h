// ecf/ecf_tabelas.h — the tables a fiscal printer keeps programmed: tax rates with their totals,
// non-taxed totalizers, payment methods, managerial report types, non-fiscal receipt types and
// units of measure, each with its "|"-separated text form (numbers with the comma, Booleans as
// -1 and 0, as the fixed Brazilian settings write them).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::ecf {

// The message of a rate or totalizer type other than "T" (ICMS) or "S" (ISSQN).
inline constexpr const char* kMsgTipoAliquota =
    "Valores válidos para TOrvoECFAliquota.Tipo: \"T\" - ICMS ou \"S\" - ISS";

// Cents: the value times 100 rounded to the nearest integer, halves to the even one, over 100.
double ArredondarCentavos(double valor);
// The value at 2 decimals, halves away from zero (rates compared by value).
double ArredondarDuasCasas(double valor);
// A number in the text forms (the comma as decimal separator).
std::string NumeroTabela(double valor);
// The parts of a text form: the text split at every "|" into lines (a final "|" ends the last
// line, so it adds no part).
std::vector<std::string> DividirNasBarras(const std::string& texto);
// A text form's number: "," or "." as decimal separator; a text that is none raises
// rtl::EConvertError.
double LerNumeroTabela(const std::string& texto);

class TOrvoECFAliquota {
 public:
  uint8_t Sequencia = 0;
  std::string Indice;
  double Aliquota = 0;
  char Tipo() const { return FTipo; }
  // A lower-case letter is taken as upper case, a blank as "T"; anything but "S" and "T" raises.
  void SetTipo(char AValue);
  double Total = 0;
  void Assign(const TOrvoECFAliquota& origem);
  std::string AsString() const;
  void SetAsString(const std::string& AValue);

 private:
  char FTipo = 'T';
};

class TOrvoECFTotalizadorNaoTributado {
 public:
  std::string Indice;
  char Tipo() const { return FTipo; }
  // Only "S" or "T", exactly.
  void SetTipo(char AValue);
  double Total = 0;
  void Assign(const TOrvoECFTotalizadorNaoTributado& origem);
  std::string AsString() const;
  void SetAsString(const std::string& AValue);

 private:
  char FTipo = 'T';
};

class TOrvoECFFormaPagamento {
 public:
  std::string Indice;
  std::string Descricao;
  bool PermiteVinculado = true;
  double Total = 0;
  rtl::TDateTime Data = 0;
  std::string TipoDoc;
  void Assign(const TOrvoECFFormaPagamento& origem);
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

class TOrvoECFRelatorioGerencial {
 public:
  std::string Indice;
  std::string Descricao;
  int32_t Contador = 0;
  void Assign(const TOrvoECFRelatorioGerencial& origem);
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

class TOrvoECFComprovanteNaoFiscal {
 public:
  std::string Indice;
  std::string Descricao;
  bool PermiteVinculado = true;
  std::string FormaPagamento;
  double Total = 0;
  int32_t Contador = 0;
  void Assign(const TOrvoECFComprovanteNaoFiscal& origem);
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

class TOrvoECFUnidadeMedida {
 public:
  std::string Indice;
  std::string Descricao;
};

// A typed list of entries, owning them or not; an index out of range raises rtl::EListError.
template <class T>
class TOrvoECFLista {
 public:
  explicit TOrvoECFLista(bool donaDosItens = true) : FDona(donaDosItens) {}
  ~TOrvoECFLista() { Clear(); }
  TOrvoECFLista(const TOrvoECFLista&) = delete;
  TOrvoECFLista& operator=(const TOrvoECFLista&) = delete;

  int Count() const { return static_cast<int>(FItens.size()); }
  bool empty() const { return FItens.empty(); }
  // Takes the entry (freed with the list when the list owns its entries); returns its index.
  virtual int Add(T* item) {
    FItens.push_back(item);
    return Count() - 1;
  }
  void Insert(int indice, T* item) {
    Verificar(indice, Count());
    FItens.insert(FItens.begin() + indice, item);
  }
  T* New() {
    T* item = new T();
    Add(item);
    return item;
  }
  T* operator[](int indice) const {
    Verificar(indice, Count() - 1);
    return FItens[static_cast<size_t>(indice)];
  }
  void SetItem(int indice, T* item) {
    Verificar(indice, Count() - 1);
    if (FDona && FItens[static_cast<size_t>(indice)] != item) delete FItens[static_cast<size_t>(indice)];
    FItens[static_cast<size_t>(indice)] = item;
  }
  void Clear() {
    if (FDona)
      for (T* item : FItens) delete item;
    FItens.clear();
  }
  typename std::vector<T*>::const_iterator begin() const { return FItens.begin(); }
  typename std::vector<T*>::const_iterator end() const { return FItens.end(); }

 protected:
  std::vector<T*> FItens;

 private:
  static void Verificar(int indice, int maximo) {
    if (indice < 0 || indice > maximo) throw rtl::EListError::IndexOutOfBounds(indice);
  }
  bool FDona;
};

// `Add` gives the rate its 1-based position in this list.
class TOrvoECFAliquotas : public TOrvoECFLista<TOrvoECFAliquota> {
 public:
  using TOrvoECFLista::TOrvoECFLista;
  int Add(TOrvoECFAliquota* item) override;
};
using TOrvoECFTotalizadoresNaoTributados = TOrvoECFLista<TOrvoECFTotalizadorNaoTributado>;
class TOrvoECFFormasPagamento : public TOrvoECFLista<TOrvoECFFormaPagamento> {
 public:
  using TOrvoECFLista::TOrvoECFLista;
  // By date ("YYYYMMDD") and then description, trimmed, without regard to letter case.
  void Ordenar();
};
using TOrvoECFRelatoriosGerenciais = TOrvoECFLista<TOrvoECFRelatorioGerencial>;
using TOrvoECFComprovantesNaoFiscais = TOrvoECFLista<TOrvoECFComprovanteNaoFiscal>;
using TOrvoECFUnidadesMedida = TOrvoECFLista<TOrvoECFUnidadeMedida>;

// Description lookups: the wanted text and each description without trailing blanks and control
// characters, accents and letter case ignored on request; with `BuscaExata` false only the
// beginning of each description (the wanted text's length) is compared.
bool DescricaoConfere(const std::string& procurada, const std::string& descricao, bool BuscaExata, bool IgnorarCase,
                      bool IgnorarAcentos);

}  // namespace orvo::ecf
