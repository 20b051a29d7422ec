// nfse/providers/webfisco/nfse_r_webfisco.h — reading WebFisco documents back into the note: the
// RPS ("EnvNfe", as both writer versions write it) and the NFS-e the web service returns (a flat
// element whose children are named "nfe…", "emitente…" and "destinatario…").
//
// The kind is told by the root element: "EnvNfe" is an RPS; another root whose children carry the
// NFS-e names is an NFS-e; anything else is read as an RPS. Missing elements read empty or zero,
// numbers that are no numbers read 0.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_WebFisco : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_WebFisco"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); the parser's error for a text that is no XML.
  bool LerXml() override;

 protected:
  virtual bool LerXmlNfse(TNode ANode);
  virtual bool LerXmlRps(TNode ANode);
  // Whether the root is an NFS-e as the service returns it.
  static bool EhNfseWebFisco(TNode ARaiz);
};

using TNFSeR_WebFisco101 = TNFSeR_WebFisco;

}  // namespace orvo::nfse
