// nfse/providers/el/nfse_provider_el_api.h — EL municipalities on EL's own national-style API.
//
// The national provider, writer and reader under EL's names, with three differences: every call's
// address ends with "?token=" and the issuer's access key (percent-encoded, so "&", "#" or a blank
// cannot change the request), and no log line or error text shows it (the value is masked); the
// event request is EL's "evento" document holding the national "pedRegEvento", always signed; the
// replies are cleaned EL's way (a reply that is neither JSON nor XML becomes the national error
// object "E9999" with its text).
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

// What logs and error texts show instead of the access key of the address.
inline constexpr const char* kTokenMascaradoEL = "********";

using TNFSeW_ELAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_ELAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceELAPIPropria : public TOrvoNFSeXWebservicePadraoNacional {
 public:
  // AToken: the access key as it stands in the address (percent-encoded), masked wherever the
  // client reports.
  TOrvoNFSeXWebserviceELAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                   const std::string& AMethod, const std::string& AMimeType, std::string AToken);

  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

  // The text with the access key masked.
  std::string SemToken(const std::string& ATexto) const;

 protected:
  // The Body's content; a PDF unchanged; else line breaks and markers out, entities decoded,
  // blanks between tags out, the declaration and the usual prefixes out; a text that is neither
  // JSON nor XML made the national error object.
  std::string TratarXmlRetornado(const std::string& AXml) override;
  void RegistrarLog(const std::string& AMsg, bool AExibir = false) override;
  void LevantarExcecao(const std::string& AMsg, const std::exception* E = nullptr) override;

 private:
  // The operation run with any failure's text masked.
  template <class F>
  std::string Mascarado(F AOperacao);

  std::string FToken;
};

class TOrvoNFSeProviderELAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address (refused first when missing), the current path, "?token=" and the
  // access key percent-encoded; JSON with the current method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "X004" without the note's key; else EL's "evento" around the national "pedRegEvento", the
  // request number always 1.
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // Always signed at "infEvento", then saved as "<ID>-pedRegEvento" (the file holds the bytes sent);
  // a failure is "X801" and nothing is saved.
  void AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // The "Erros" of the JSON reply; success cancels the note ("Nota Cancelada").
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
};

}  // namespace orvo::nfse
