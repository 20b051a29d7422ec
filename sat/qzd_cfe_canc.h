// sat/qzd_cfe_canc.h — the cancellation of a CF-e in memory: the request the point of sale
// sends to the SAT device to cancel its last sale (the key of the sale, the software house,
// the till and, in the older layouts, the buyer) and the signed cancellation document the
// device returns. A smaller set of groups than the sale; the sale's group names are reused,
// so this unit's groups live in their own namespace.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/qzd_signature.h"
#include "sat/qzd_cfe_id.h"
#include "foundation/collection.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::sat::canc {

using rtl::Currency;
using rtl::TDateTime;

// One stored date-time seen as its whole days (dEmi) and its time of day (hEmi); writing
// one view keeps the other.
class TDataHoraEmissao {
 public:
  TDateTime dEmi() const { return rtl::DateOf(FDataHora); }
  void SetdEmi(TDateTime Value) { FDataHora = rtl::DateOf(Value) + rtl::TimeOf(FDataHora); }
  TDateTime hEmi() const { return rtl::TimeOf(FDataHora); }
  void SethEmi(TDateTime Value) { FDataHora = rtl::DateOf(FDataHora) + rtl::TimeOf(Value); }

 private:
  TDateTime FDataHora = 0;
};

class TInfCFe : public TDataHoraEmissao {
 public:
  Currency versao;
  std::string ID;      // the key of the cancellation as held
  std::string chCanc;  // the key of the CF-e being cancelled, with its "CFe" prefix
};

class Tide : public TDataHoraEmissao {
 public:
  int32_t cUF = 0;
  int32_t cNF = 0;
  int32_t modelo = 0;  // element "mod"
  int32_t nserieSAT = 0;
  int32_t nCFe = 0;
  int32_t cDV = 0;
  std::string CNPJ;  // the software house of the point-of-sale application
  std::string signAC;
  std::string assinaturaQRCODE;
  int32_t numeroCaixa = 0;
};

struct TenderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::string xMun;
  int32_t CEP = 0;
};

struct TEmit {
  std::string CNPJ;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IM;
};

struct TDest {
  std::string CNPJCPF;
};

struct TTotal {
  Currency vCFe;
};

struct TobsFiscoCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = foundation::TOrvoCollection<TobsFiscoCollectionItem>;

struct TInfAdic {
  TobsFiscoCollection obsFisco;
};

class TCFeCanc {
 public:
  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  TTotal Total;
  TInfAdic InfAdic;
  dfe::qzd::TSignature signature = AssinaturaDoSAT();
  std::string NomeArquivo;  // the file last loaded or saved

  // Options handed to the writer.
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int32_t TamanhoIdentacao = 3;

  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // XMLOriginal when it is not empty, else the whole document generated now.
  std::string AsXMLString();
  void SetAsXMLString(std::string_view AValue) { SetXMLString(AValue); }

  // Everything back to a new document's state; the emission date-time of infCFe stays.
  void Clear();
  // Empties what belongs to one cancellation.
  void ClearSessao();

  // The request for the device (ApenasTagsAplicacao) or the whole document, UTF-8 with its
  // declaration; stored as XMLOriginal.
  std::string GerarXML(bool ApenasTagsAplicacao = false);
  // Reads the document (TCFeCancR, which empties the model first) and keeps the bytes as
  // XMLOriginal.
  void SetXMLString(std::string_view AValue);
  bool LoadFromFile(const std::string& AFileName);
  // Writes the bytes of AsXMLString, replacing the file; NomeArquivo becomes the name.
  bool SaveToFile(const std::string& AFileName);

 private:
  std::string FXMLOriginal;
};

// An owning list of cancellations; New appends one with the defaults.
using TLoteCFeCancCollection = foundation::TOrvoCollection<TCFeCanc>;

}  // namespace orvo::sat::canc

namespace orvo::sat {
using canc::TCFeCanc;
using canc::TLoteCFeCancCollection;
}  // namespace orvo::sat
