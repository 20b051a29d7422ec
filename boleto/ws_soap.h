// boleto/ws_soap.h — the base of the bank writers that talk to a SOAP service, and of their
// reply readers. The body is built with the XML generator (root element, header, data); the
// bank writer wraps it in its envelope; the send goes through the settings' security facade,
// or, when the bank wants an authorization line, as a plain POST with exactly that line and
// the content type.
#pragma once
#include <string>
#include <vector>

#include "boleto/ws_base.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_leitor.h"

namespace orvo::boleto {

class EOrvoBoletoWSSOAPException : public EOrvoBoletoWSException {
 public:
  using EOrvoBoletoWSException::EOrvoBoletoWSException;
};

class TBoletoWSSOAP : public TBoletoWSClass {
 public:
  explicit TBoletoWSSOAP(TBoletoWS& ABoletoWS);

  std::string NomeClasse() const override { return "TBoletoWSSOAP"; }
  // Root element, header and data through the generator.
  std::string GerarRemessa() override;
  // True for a status 200..202.
  bool Enviar() override;
  // The text's digest (SHA-256 by default) in Base64.
  std::string GerarHashTexto(const std::string& ATexto);

  dfe::TGerador& Gerador() { return FGerador; }

  std::string FPHeaderElement;
  std::string FPSoapVersion = "soapenv";
  std::string FPSoapEnvelopeAtributtes;
  std::string FPEnvelopeSoap;
  std::string FPVersaoServico;
  std::string FPServico;
  std::string FPSoapAction;
  std::string FPContentType = "text/xml; charset=utf-8";
  std::string FPMimeType = "text/xml";
  std::string FPRootElement;
  std::string FPCloseRootElement;
  std::string FPAuthorization;

 protected:
  // Writers call it from their constructor, after their own members are set: the envelope
  // attributes come from DefinirAtributosEnvelope.
  void Iniciar() { FPSoapEnvelopeAtributtes = DefinirAtributosEnvelope(); }

  virtual void DefinirEnvelopeSoap() { NaoImplementadoSOAP("DefinirEnvelopeSoap"); }
  virtual void DefinirURL() { NaoImplementadoSOAP("DefinirURL"); }
  virtual void DefinirServicoEAction() { NaoImplementadoSOAP("DefinirServicoEAction"); }
  virtual void DefinirTipoConteudo();
  virtual void DefinirTipoMime();
  virtual void RootElement() { NaoImplementadoSOAP("RootElement"); }
  virtual void Authorization() { NaoImplementadoSOAP("Authorization"); }
  virtual void GerarHeader() { NaoImplementadoSOAP("GerarHeader"); }
  virtual void GerarDados() { NaoImplementadoSOAP("GerarDados"); }
  virtual std::string DefinirAtributosEnvelope() { NaoImplementadoSOAP("DefinirServicoEAction"); }

  [[noreturn]] void NaoImplementadoSOAP(const std::string& AMetodo) const;

  dfe::TGerador FGerador;

 private:
  void Executar();
};

class TRetornoEnvioSOAP : public TRetornoEnvioClass {
 public:
  explicit TRetornoEnvioSOAP(TOrvoBoleto& AOrvoBoleto) : TRetornoEnvioClass(AOrvoBoleto) {}
  std::string NomeClasse() const override { return "TRetornoEnvioSOAP"; }
  // The reply (entities decoded) into the reader; a list reply without titles, else the reply
  // of title `AIndex`.
  bool RetornoEnvio(int AIndex) override;
  // As for the REST banks: true only for a success status whose reply is a SOAP message holding
  // one of the operation's elements (ElementosEsperados) with a text; an empty reply, a page or
  // a cut text, and every error status, leave in the title's reply a rejection with the status
  // and the reply's text (TextoRespostaWS).
  bool LerResposta(int AIndex, bool AEnviado) override;

 protected:
  // The elements (any one, with a text, whatever their prefix) the bank's reply to the operation
  // holds when it did it; none: any SOAP message will do.
  virtual std::vector<std::string> ElementosEsperados(TOperacao) const { return {}; }

  dfe::TLeitor FLeitor;
};

}  // namespace orvo::boleto
