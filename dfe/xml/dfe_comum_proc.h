// dfe/xml/dfe_comum_proc.h — the processed document: a signed document and its
// authorisation protocol joined under the family's group element (NFe and protNFe in
// nfeProc, CTe in cteProc, MDFe in mdfeProc). The texts are joined by concatenation; the
// document and the protocol can also be gathered from files or the protocol written from
// the object's own fields.
#pragma once
#include <cstdint>
#include <string>
#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TProcDFe {
 public:
  // ANameSpace is the whole namespace attribute of the group element (xmlns="...").
  TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe);

  std::string PathDFe;             // the document file
  std::string PathRetConsReciDFe;  // a batch-receipt reply holding the protocol
  std::string PathRetConsSitDFe;   // a status-query reply holding the protocol
  std::string Id;                  // carried only

  // The protocol written from the object's own fields.
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chDFe;
  rtl::TDateTime dhRecbto = 0;
  // The zone offset dhRecbto carried when the protocol was read from XML; empty otherwise
  // (the zone of the document's state on that date is written).
  std::string dhRecbtoFuso;
  std::string nProt, digVal;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cMsg = 0;
  std::string xMsg;

  std::string XML_DFe;   // the document text
  std::string XML_prot;  // the protocol text

  // Copies the paths, Id, the protocol fields and both texts (not the texts of the creation).
  void Assign(const TProcDFe& Source);

  // The processed document; empty when the document or the protocol is missing. With both
  // texts empty they are gathered first from PathDFe and the reply named (or the own
  // fields). A missing file raises "Arquivo não encontrado"; a document without its key
  // raises "Numero da chave da DFe:Nenhum valor informado". From a batch-receipt reply only
  // the protocol whose key is the document's key is taken.
  std::string GerarXML();

 private:
  std::string ProtocoloDosCampos() const;
  std::string ProtocoloDoRecibo();
  std::string ProtocoloDaSituacao();

  std::string FpVersao, FpNameSpace, FptagGrupo, FptagDFe;
};

}  // namespace orvo::dfe
