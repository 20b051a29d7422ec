// sat/qzd_cfe.h — one CF-e, the electronic sale receipt of a SAT device, in memory: the
// identification, issuer, buyer, delivery address, sale items with their taxes, totals,
// payment means, additional information and the XML signature. The SAT component keeps one
// for the sale under way: the parts fixed between sales come from its configuration, the
// point of sale fills the rest, the model is written as the sale data the device expects,
// and the signed CF-e the device returns is read back into the same model.
//
// Plain data with owned groups: no tax arithmetic and no validation; every value is written
// and read unchanged. Money, rates and versions are Currency (four decimals held exactly);
// quantity and unit price are double; a date-time of 0 means not set.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_signature.h"
#include "sat/qzd_cfe_id.h"
#include "foundation/collection.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::sat {

using rtl::Currency;
using rtl::TDateTime;

using dfe::TCodigoMP;
using dfe::TCSOSNIcms;
using dfe::TCSTCofins;
using dfe::TCSTIcms;
using dfe::TCSTPis;
using dfe::TindIncentivo;
using dfe::TindRatISSQN;
using dfe::TindRegra;
using dfe::TOrigemMercadoria;
using dfe::TOrvoTipoAmbiente;
using dfe::TRegTrib;
using dfe::TRegTribISSQN;

// An owning list of the model: New and Add append an empty item and return it; Items of an
// index outside the list raises rtl::EListError; SetItem replaces (and frees) an item.
template <class T>
using TCFeCollection = foundation::TOrvoCollection<T>;

struct TInfCFe {
  Currency versao;          // the CF-e layout version
  Currency versaoDadosEnt;  // the sale-data layout version: decides what the writer emits
  int32_t versaoSB = 0;     // version of the device's basic software
  std::string ID;           // the access key as held
};

class Tide {
 public:
  int32_t cUF = 0;
  int32_t cNF = 0;
  int32_t modelo = 0;  // element "mod"
  int32_t nserieSAT = 0;
  int32_t nCFe = 0;
  int32_t cDV = 0;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string CNPJ;  // the software house of the point-of-sale application
  std::string signAC;
  std::string assinaturaQRCODE;
  int32_t numeroCaixa = 0;

  // Two views of the one emission date-time: the whole days and the time of day. Writing
  // one keeps the other.
  TDateTime dEmi() const;
  void SetdEmi(TDateTime Value);
  TDateTime hEmi() const;
  void SethEmi(TDateTime Value);

 private:
  TDateTime FDataHoraEmissao = 0;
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
  TRegTrib cRegTrib = TRegTrib::RTSimplesNacional;
  TRegTribISSQN cRegTribISSQN = TRegTribISSQN::RTISSNenhum;
  TindRatISSQN indRatISSQN = TindRatISSQN::irSim;
};

struct TDest {
  std::string CNPJCPF;
  std::string xNome;
};

struct TEntrega {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::string xMun;
  std::string UF;
};

struct TobsFiscoDetCollectionItem {
  std::string xCampoDet;
  std::string xTextoDet;
};
using TobsFiscoDetCollection = TCFeCollection<TobsFiscoDetCollectionItem>;

struct TProd {
  std::string cProd;
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  std::string CEST;
  std::string CFOP;
  std::string uCom;
  bool EhCombustivel = false;
  double qCom = 0;
  double vUnCom = 0;
  Currency vProd;
  TindRegra indRegra = TindRegra::irArredondamento;  // the writer sets it from EhCombustivel
  Currency vDesc;
  Currency vOutro;
  Currency vItem;
  Currency vRatDesc;
  Currency vRatAcr;
  TobsFiscoDetCollection obsFiscoDet;
  int32_t cANP = 0;
};

struct TICMS {
  TOrigemMercadoria orig = TOrigemMercadoria::oeNacional;
  TCSTIcms CST = TCSTIcms::cst00;
  TCSOSNIcms CSOSN = TCSOSNIcms::csosnVazio;
  Currency pICMS;
  Currency vICMS;
};

struct TPIS {
  TCSTPis CST = TCSTPis::pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

struct TPISST {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

struct TCOFINS {
  TCSTCofins CST = TCSTCofins::cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vAliqProd;
  Currency qBCProd;
};

struct TCOFINSST {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

struct TISSQN {
  Currency vDeducISSQN;
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int32_t cMunFG = 0;
  std::string cListServ;
  std::string cServTribMun;
  int32_t cNatOp = 0;
  TindIncentivo indIncFisc = TindIncentivo::iiNao;
};

struct TImposto {
  Currency vItem12741;  // approximate taxes of the item (Law 12741)
  TICMS ICMS;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
};

struct TDetCollectionItem {
  int32_t nItem = 0;
  TProd Prod;
  TImposto Imposto;
  std::string infAdProd;
};
using TDetCollection = TCFeCollection<TDetCollectionItem>;

struct TICMSTot {
  Currency vICMS;
  Currency vProd;
  Currency vDesc;
  Currency vPIS;
  Currency vCOFINS;
  Currency vPISST;
  Currency vCOFINSST;
  Currency vOutro;
};

struct TISSQNtot {
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  Currency vPISST;
  Currency vCOFINSST;
};

struct TDescAcrEntr {
  Currency vDescSubtot;
  Currency vAcresSubtot;
};

struct TTotal {
  TICMSTot ICMSTot;
  Currency vCFe;
  TISSQNtot ISSQNtot;
  TDescAcrEntr DescAcrEntr;
  Currency vCFeLei12741;  // approximate taxes of the CF-e
};

struct TMPCollectionItem {
  TCodigoMP cMP = TCodigoMP::mpDinheiro;
  Currency vMP;
  int32_t cAdmC = 0;  // card administrator
  std::string cAut;   // authorisation number
};

// The payment means and the change given; Clear also zeroes the change.
class TMPCollection : public TCFeCollection<TMPCollectionItem> {
 public:
  Currency vTroco;
  void Clear();
};

struct TobsFiscoCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = TCFeCollection<TobsFiscoCollectionItem>;

struct TInfAdic {
  std::string infCpl;
  TobsFiscoCollection obsFisco;  // placed inside infAdic up to data version 0.07
};

class TCFe {
 public:
  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  TEntrega Entrega;
  TDetCollection Det;
  TTotal Total;
  TMPCollection Pagto;
  TInfAdic InfAdic;
  TobsFiscoCollection obsFisco;  // placed at the end of infCFe from data version 0.08
  dfe::qzd::TSignature signature = AssinaturaDoSAT();
  std::string NomeArquivo;  // the file last loaded or saved

  // Options handed to the writer.
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int32_t TamanhoIdentacao = 3;
  bool AjustarTagNro = true;

  // The XML bytes as last loaded or generated; empty after Clear and ClearSessao.
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // XMLOriginal when it is not empty, else the whole CF-e generated now (which then becomes
  // XMLOriginal).
  std::string AsXMLString();
  void SetAsXMLString(std::string_view AValue) { SetXMLString(AValue); }

  // Everything back to a new document's state, the configured parts included.
  void Clear();
  // Empties what belongs to one sale; infCFe, the fixed fields of ide and Emit stay.
  void ClearSessao();

  // The sale data for the device (ApenasTagsAplicacao) or the whole CF-e, as UTF-8 XML with
  // its declaration; stored as XMLOriginal. The writer's alerts are not consulted.
  std::string GerarXML(bool ApenasTagsAplicacao = false);
  // Fills the model from CF-e XML (TCFeR) and keeps the bytes as XMLOriginal. An item number
  // that is not a whole number raises rtl::EConvertError; the model keeps what was read.
  void SetXMLString(std::string_view AValue);
  // Reads the file and loads it with SetXMLString; NomeArquivo becomes the name.
  bool LoadFromFile(const std::string& AFileName);
  // Writes the bytes of AsXMLString to the file, replacing it (no folder is created, no
  // line break added); NomeArquivo becomes the name.
  bool SaveToFile(const std::string& AFileName);
  // Adds to the model what the INI text (or the INI file named) holds (sat/qzd_cfe_ini.h);
  // nothing is cleared first. Text that is no INI, or a file that does not exist, raises the
  // loader's error and leaves the model as it was; an error while the values are read clears
  // the model and gives false.
  bool LoadFromIni(std::string_view IniArquivoOuString);

 private:
  std::string FXMLOriginal;
};

// An owning list of whole documents; New appends a new TCFe with its defaults.
using TLoteCFeCollection = TCFeCollection<TCFe>;

}  // namespace orvo::sat
