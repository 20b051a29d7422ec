// dfe/xml/dfe_comum_ret_cons_cad.h — the reply to the taxpayer-registry query: its header
// and one record per registered establishment.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "foundation/base.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TInfCadCollectionItem {
 public:
  std::string IE, CNPJ, CPF, UF;
  int32_t cSit = 0, indCredNFe = 0, indCredCTe = 0;
  std::string xNome, xFant, xRegApur;
  int32_t CNAE = 0;
  rtl::TDateTime dIniAtiv = 0, dUltSit = 0, dBaixa = 0;
  std::string IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
  int32_t cMun = 0;
  std::string xMun, CEP;
};

class TInfCadCollection : public foundation::TOrvoObjectList<TInfCadCollectionItem> {
 public:
  TInfCadCollectionItem* New();
  // An index out of range raises the list's range error.
  TInfCadCollectionItem* GetItem(int Index) const { return Items(Index); }
  void SetItem(int Index, std::unique_ptr<TInfCadCollectionItem> Value) {
    TOrvoObjectList::SetItem(Index, std::move(Value));
  }
};

class TRetConsCad {
 public:
  std::string versao, verAplic;
  int32_t cStat = 0;
  std::string xMotivo, UF, IE, CNPJ, CPF;
  rtl::TDateTime dhCons = 0;
  int32_t cUF = 0;
  std::string XmlRetorno;

  TInfCadCollection& InfCad() { return FInfCad; }
  const TInfCadCollection& InfCad() const { return FInfCad; }
  // Replaces the records by copies of the other list's records.
  void SetInfCad(const TInfCadCollection& Value);

  // Reads XmlRetorno; never raises (false on any fault, what was read staying). A CNPJ
  // shorter than 14 and a CPF of up to 10 characters get their leading zeros back.
  bool LerXML();

 private:
  TInfCadCollection FInfCad;
};

}  // namespace orvo::dfe
