// dfe/xml/dfe_comum_ret_dist_dfe_int.h — the reply of the document-distribution service: its
// status, the last and highest NSU, and the batch of docZip items. Each item is decoded
// (Base64, then gzip), summarised into typed records by its schema, kept as XML with a
// declaration, and given the folder and file name under which the component saves it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "dfe/dfe_conversao.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TOrvoDFe;
class TOrvoXmlNode;

class TresDFe {
 public:
  std::string chDFe, CNPJCPF, xNome, IE;
  rtl::TDateTime dhEmi = 0;
  TTipoNFe tpNF = TTipoNFe::tnEntrada;
  double vNF = 0;
  std::string digVal;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  TSituacaoDFe cSitDFe = TSituacaoDFe::snAutorizado;
};

class TresEvento {
 public:
  int32_t cOrgao = 0;
  std::string CNPJCPF, chDFe;
  rtl::TDateTime dhEvento = 0;
  TOrvoTipoEvento tpEvento = TOrvoTipoEvento::teNaoMapeado;
  int8_t nSeqEvento = 0;
  std::string xEvento;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
};

class TDetEventoCTe {
 public:
  std::string chCTe;
  TModal modal = TModal::mdRodoviario;
  rtl::TDateTime dhEmi = 0;
  std::string nProt;
  rtl::TDateTime dhRecbto = 0;
};

class TDetEventoEmit {
 public:
  std::string CNPJ, IE, xNome;
};

class TitensAverbadosCollectionItem {
 public:
  rtl::TDateTime dhEmbarque = 0, dhAverbacao = 0;
  std::string nDue;
  int32_t nItem = 0, nItemDue = 0;
  double qItem = 0;
  int32_t motAlteracao = 0;
};

template <typename T>
class TColecaoDeRetorno : public foundation::TOrvoObjectList<T> {
 public:
  T* New() {
    auto item = std::make_unique<T>();
    T* p = item.get();
    this->Add(std::move(item));
    return p;
  }
  // An index out of range raises the list's range error.
  T* GetItem(int Index) const { return this->Items(Index); }
  void SetItem(int Index, std::unique_ptr<T> Value) { foundation::TOrvoObjectList<T>::SetItem(Index, std::move(Value)); }
};

using TitensAverbadosCollection = TColecaoDeRetorno<TitensAverbadosCollectionItem>;

class TprocEvento_DetEvento {
 public:
  std::string versao, descEvento, nProt, xJust, xCorrecao;
  int32_t tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  TitensAverbadosCollection itensAverbados;
};

class TprocEvento_RetInfEvento {
 public:
  std::string Id;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string verAplic;
  int32_t cOrgao = 0, cStat = 0;
  std::string xMotivo, chDFe;
  TOrvoTipoEvento tpEvento = TOrvoTipoEvento::teNaoMapeado;
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest, emailDest;
  int32_t cOrgaoAutor = 0;
  rtl::TDateTime dhRegEvento = 0;
  std::string nProt;
};

class TprocEvento {
 public:
  std::string Id;
  int32_t cOrgao = 0;  // carried, not read
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string CNPJ, chDFe;
  rtl::TDateTime dhEvento = 0;
  TOrvoTipoEvento tpEvento = TOrvoTipoEvento::teNaoMapeado;
  int32_t nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
 public:
  std::string NSU;
  TSchemaDFe schema = TSchemaDFe::schresNFe;
  std::string InfZip;  // the Base64 content as received
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the decoded document with an XML declaration
  std::string NomeArq;  // folder and file name
};

using TdocZipCollection = TColecaoDeRetorno<TdocZipCollectionItem>;

class TRetDistDFeInt {
 public:
  // The owner's file configuration gives the download folders and the save switch.
  TRetDistDFeInt(TOrvoDFe* AOwner, std::string AtpDFe);
  ~TRetDistDFeInt();

  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  rtl::TDateTime dhResp = 0;
  std::string ultNSU, maxNSU;
  std::string XML;  // the reply, then each decoded item in turn
  std::string XmlRetorno;

  TdocZipCollection& docZip() { return *FdocZip; }
  void SetdocZip(std::unique_ptr<TdocZipCollection> Value) { FdocZip = std::move(Value); }

  // Never raises: false for an empty or unparsable reply, an item that does not decode or
  // an unknown schema, the items read before it staying in the list.
  bool LerXml();
  // Reads the reply file for the family and, when the configuration saves files, saves
  // every decoded item under its NomeArq. A missing file raises.
  bool LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe);
  // XmlRetorno := the whole file; "Arquivo: <name> não encontrado." when it is missing.
  void CarregarArquivo(const std::string& CaminhoArquivo);

  // The folder and the file name of an item. The file name keeps only the letters and
  // digits of the reply's data before its fixed suffix, so a reply cannot steer the file
  // out of its folder.
  std::string GerarPathDistribuicao(const TdocZipCollectionItem& AItem) const;
  std::string GerarNomeArquivo(const TdocZipCollectionItem& AItem) const;

  // Largest decoded size of one docZip item.
  static constexpr size_t kLimiteDocZip = size_t{32} << 20;

 protected:
  void LerLoteDistDFeInt(const TOrvoXmlNode* ANode);
  void LerDocumentoDecodificado(const std::string& DocDecod, int Index);
  void LerResumo(const TOrvoXmlNode* ANode, int Index);
  void LerResumoEvento(const TOrvoXmlNode* ANode, int Index);
  void LerDocumento(const TOrvoXmlNode* ANode, int Index);
  void LerEvento(const TOrvoXmlNode* ANode, int Index);
  void LerGrupo_detEvento(const TOrvoXmlNode* ANode, int Index);
  void LerGrupo_retEvento(const TOrvoXmlNode* ANode, int Index);

 private:
  TOrvoTipoEvento tipo_evento(std::string_view codigo) const;

  TOrvoDFe* FOwner;
  std::unique_ptr<TdocZipCollection> FdocZip;
  std::string FptpDFe;
};

}  // namespace orvo::dfe
