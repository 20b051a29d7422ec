// dfe/xml/qzd_ret_cons_reci_dfe.h — the reply to the batch-receipt query: its header and,
// for a processed batch, one protocol per document in document order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TProtDFeCollectionItem {
 public:
  std::string XMLprotDFe;  // the whole protocol group as received
  std::string Id;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chDFe;  // access key of the document the protocol belongs to
  rtl::TDateTime dhRecbto = 0;
  std::string nProt, digVal;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cMSg = 0;
  std::string xMsg;
};

class TProtDFeCollection : public foundation::TOrvoObjectList<TProtDFeCollectionItem> {
 public:
  TProtDFeCollectionItem* New();
};

class TRetConsReciDFe {
 public:
  explicit TRetConsReciDFe(std::string AtagGrupoMsg) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

  TLeitor Leitor;  // the caller puts the reply in Leitor.Arquivo
  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string verAplic, nRec;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0, cMsg = 0;
  std::string xMsg;

  TProtDFeCollection& ProtDFe() { return FProtDFe; }
  // Makes the list refer to the given collection's items (the list's Assign).
  void SetProtDFe(const TProtDFeCollection& Value) { FProtDFe.Assign(Value); }

  // Never raises: false without the reply group or on a fault, what was read staying.
  bool LerXML();

 private:
  TProtDFeCollection FProtDFe;
  std::string FtagGrupoMsg;
};

}  // namespace orvo::dfe
