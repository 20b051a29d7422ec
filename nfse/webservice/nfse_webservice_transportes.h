// nfse/webservice/nfse_webservice_transportes.h — how a provider's message travels: SOAP 1.1,
// SOAP 1.2, bare XML, REST, a JSON wrapper with the credentials, multipart form data, and three
// mixed transports that choose by the content type. A provider's client class derives from one
// of them; each supplies MontarEnvelope (which takes and clears the facade's HTTP object, so the
// headers it adds belong to this call only), and the ones derived from NoSoap keep the reply as
// it came (no Body extraction).
//
// | class  | content type                                | request                        | extra header | body         |
// |--------|---------------------------------------------|--------------------------------|--------------|--------------|
// | Soap11 | as given                                    | SOAP 1.1 envelope              | SOAPAction   | UTF-8        |
// | Soap12 | as given + ";action=\"<action>\""           | SOAP 1.2 envelope              | -            | UTF-8        |
// | NoSoap | as given                                    | the message                    | SOAPAction   | UTF-8        |
// | Rest   | as given                                    | the message                    | -            | as declared  |
// | Rest2  | as given                                    | {"xml": …, "usuario": …, "senha": …} | -      | UTF-8        |
// | Multi2 | multipart, boundary "----=_Part_3_XXXXXXXX" | one file part                  | -            | Windows-1252 |
// | Misto1 | as given                                    | JSON: the message; else SOAP 1.1 | SOAP case: SOAPAction | SOAP UTF-8, JSON as declared |
// | Misto3 | JSON stays; else multipart "XXXXXXXX_Synapse_boundary" | JSON: the message; else login, senha and the file | - | JSON UTF-8, multipart Windows-1252 |
// | Misto4 | JSON stays; else multipart "----=_Part_3_XXXXXXXX" | JSON: the message; else one file part | - | JSON UTF-8, multipart Windows-1252 |
//
// "as declared": a body goes in the encoding it declares itself: a JSON body, and XML declared
// UTF-8 or without an encoding, as UTF-8 (the signatures inside were made over those bytes);
// Windows-1252 only for XML whose declaration names another encoding. Multipart forms keep
// Windows-1252, as the form-based services read them (Multi2's file part says so).
//
// The "SOAPAction" header carries the action exactly (no quotes), also when it is empty. No XML
// declaration is added to an envelope. The multipart file part is named prefix + "-" + ArqEnv +
// ".xml". The boundary is drawn once, when the client is made, from the numeric random source
// (dfe::SortearNumero).
//
// Rest2 and Misto3 (multipart) need the web-service user and password: an empty one is reported
// as "O provedor <xProvedor> necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser
// seja informada." (WSSenha for the password), raised unless the log handler marks it handled.
// Each JSON value is escaped as a JSON string, so a quote, backslash or control character in the
// message or the credentials cannot change the object; the "-soap" request file keeps the
// password masked.
#pragma once
#include <string>
#include <vector>

#include "nfse/webservice/nfse_webservice_base.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceSoap11 : public TOrvoNFSeXWebservice {
 public:
  TOrvoNFSeXWebserviceSoap11(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeXWebserviceSoap12 : public TOrvoNFSeXWebservice {
 public:
  TOrvoNFSeXWebserviceSoap12(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;

 private:
  // The content type before any ";action=" parameter.
  std::string FMimeTypeSemAcao;
};

class TOrvoNFSeXWebserviceNoSoap : public TOrvoNFSeXWebservice {
 public:
  TOrvoNFSeXWebserviceNoSoap(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);

 protected:
  std::string ExtrairConteudoBody(const std::string& ATexto) override;
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeXWebserviceRest : public TOrvoNFSeXWebserviceNoSoap {
 public:
  TOrvoNFSeXWebserviceRest(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                           const std::string& AMimeType);

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeXWebserviceRest2 : public TOrvoNFSeXWebserviceNoSoap {
 public:
  TOrvoNFSeXWebserviceRest2(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                            const std::string& AMimeType);

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeXWebserviceMulti2 : public TOrvoNFSeXWebserviceNoSoap {
 public:
  TOrvoNFSeXWebserviceMulti2(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
  const std::string& Bound() const { return FBound; }

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;

 private:
  std::string FBound;
};

class TOrvoNFSeXWebserviceMisto1 : public TOrvoNFSeXWebservice {
 public:
  TOrvoNFSeXWebserviceMisto1(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeXWebserviceMisto3 : public TOrvoNFSeXWebserviceNoSoap {
 public:
  TOrvoNFSeXWebserviceMisto3(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
  const std::string& Bound() const { return FBound; }

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;

 private:
  std::string FBound;
};

class TOrvoNFSeXWebserviceMisto4 : public TOrvoNFSeXWebserviceNoSoap {
 public:
  TOrvoNFSeXWebserviceMisto4(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
  const std::string& Bound() const { return FBound; }

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;

 private:
  std::string FBound;
};

}  // namespace orvo::nfse
