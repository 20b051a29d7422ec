// nfse/providers/nfse_provider_proprio_kit.h — the conventions every provider of a municipality
// with a layout of its own follows, in one place, so each such provider only names its elements:
//
// - Client factories. The operation's address comes first, refused with the environment's text
//   when the municipality table has none ("Não informado a URL de Homologação…" in homologation,
//   "…de Produção…" in production) before anything is appended to it. SOAP providers use
//   CriarClienteDoMetodo of the provider kit; REST providers CriarClienteRest (the address
//   followed by the provider's FpPath, its FpMethod, its FpMimeType or the transport's content
//   type); multipart providers CriarClienteMultipart (nothing appended). The per-call fields are
//   set by each request builder and put back to their defaults at the start of every service
//   (TOrvoNFSeProviderProprio), so no call inherits the path or method of the one before.
// - Messages other than the note documents are built as text. Every value a caller gives
//   (registration, key, code, reason...) goes in XML-escaped (ElementoComValor), so the city
//   reads back the exact text whatever it holds; ordinary values keep their bytes. A message that
//   travels inside another is then escaped or put in CDATA as a whole by the client's table.
// - Request checks (ConferirPedido): most providers report only the first failing check; the few
//   whose layout asks for it report all of them.
// - Reply readers (LerRespostaXmlProprio, LerRespostaJsonProprio): an empty reply is "X201"
//   "WebService retornou um XML vazio." and nothing else; the reply is loaded inside the guarded
//   part, then the service's messages and the result are read; anything raised there becomes
//   "X999" "Resposta do serviço ilegível: " + its message, with Sucesso false. A JSON provider says whether a
//   reply that is not JSON is caught that way or reaches the caller.
// - Message lists (LerListaMensagensProprias): the list's parent under the root (the root itself
//   when it is missing or not named), every message element under it as an error (or an alert),
//   an empty description replaced by the element's whole text.
// - Reply clean-up: the named steps of the provider kit, in the order each provider lists them
//   (the SOAP Body, line breaks and markers, entity decoding, the declaration, the UTF-8
//   declaration, the usual prefixes, renames, blanks between tags, bare "&", replacements). The
//   replies stay UTF-8; a city that answers in "ANSI" has its bytes read as Windows-1252 (the
//   LerAnsi step), never through the process locale.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/provider/nfse_provider_proprio.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

class TOrvoNFSeProviderPadraoNacional;

// ---- Client factories ------------------------------------------------------------------------

// The REST client of the call in progress: the operation's address (refused first when missing)
// followed by FpPath, with FpMethod and FpMimeType (or AMimePadrao when that is empty).
template <class TCliente>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteRest(TOrvoNFSeProviderProprio& AProvedor, TOrvoNFSeX& AOwner,
                                                      TMetodo AMetodo,
                                                      const std::string& AMimePadrao = "application/json") {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  return std::make_unique<TCliente>(AOwner, AMetodo, url + AProvedor.FpPath, AProvedor.FpMethod,
                                    AProvedor.FpMimeType.empty() ? AMimePadrao : AProvedor.FpMimeType);
}

// The multipart client of the call in progress: the operation's address as it stands, FpMethod
// and FpMimeType (or AMimePadrao).
template <class TCliente>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteMultipart(TOrvoNFSeProviderProprio& AProvedor, TOrvoNFSeX& AOwner,
                                                           TMetodo AMetodo, const std::string& AMimePadrao) {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  return std::make_unique<TCliente>(AOwner, AMetodo, url, AProvedor.FpMethod,
                                    AProvedor.FpMimeType.empty() ? AMimePadrao : AProvedor.FpMimeType);
}

// ---- Messages ----------------------------------------------------------------------------------

// "<ANome>" + the value XML-escaped + "</ANome>".
std::string ElementoComValor(std::string_view ANome, std::string_view AValor);

// The content of the first element of AXml whose local name is ANomeLocal in any letter case (its
// prefix ignored), without its own tags, up to the last end tag of the same qualified name; empty
// for an empty element; nothing when there is no such element or it is never closed.
std::optional<std::string> ConteudoDoPrimeiroElemento(const std::string& AXml, std::string_view ANomeLocal);

// ---- Request checks ----------------------------------------------------------------------------

enum class TModoConferencia : std::uint8_t {
  Primeira,  // only the first failing check is reported
  Todas,     // every failing check is reported, in order
};

struct TConferencia {
  bool Falhou;
  const char* Codigo;
  const char* Descricao;
};

// The failing checks as error items, as the mode says; true when none failed.
bool ConferirPedido(TNFSeWebserviceResponse& Response, std::initializer_list<TConferencia> AConferencias,
                    TModoConferencia AModo = TModoConferencia::Primeira);

// Whether the RPS a reply names (its number and series, when it names one) is one the emission
// sent (or no emission's RPS are held): otherwise "X203" "Não foi retornado nenhuma NFSe. A resposta
// traz o <RPS named>, não o <RPS sent> enviado." and false.
bool RpsDaRespostaEnviado(TOrvoNFSeX& AOwner, TNFSeWebserviceResponse& Response, const std::string& ANumero,
                          const std::string& ASerie);

// The key of the national data environment's batch (its "Lote" items' "ChaveAcesso") that is the
// note asked for (AChave; the last one when AChave is empty): empty, with "X211" (naming the key
// the batch holds instead) unless the reply holds a refusal already, when none is.
std::string ChaveDoLoteNacional(foundation::TOrvoJSONObject& AJson, const std::string& AChave,
                                TNFSeWebserviceResponse& Response);

// One error item.
void AdicionarErroProprio(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao,
                          const std::string& ACorrecao = "");

// ---- Reply readers -----------------------------------------------------------------------------

// The XML reply of the response read by ALer from its root (see the header's comment).
void LerRespostaXmlProprio(TNFSeWebserviceResponse& Response,
                           const std::function<void(const dfe::TOrvoXmlNode*)>& ALer);

// The JSON reply read by ALer. A reply that is not JSON is "X999" when ACapturarNaoJson, else it
// reaches the caller as raised; what ALer raises is always "X999".
void LerRespostaJsonProprio(TNFSeWebserviceResponse& Response,
                            const std::function<void(foundation::TOrvoJSONObject&)>& ALer, bool ACapturarNaoJson);

// The JSON reply of a national-layout cancellation event of an own API (EL's, SimplISS's): the
// provider's "Erros" list, "dataHoraProcessamento" as the date; a reply without a refusal holds
// only with the registered event of the note and kind asked for (as the national API answers it;
// else "X211"), a cancellation's marking the note cancelled. A reply that is not JSON is "X999".
void LerRespostaEventoJsonNacional(TOrvoNFSeProviderPadraoNacional& AProvedor, TNFSeEnviarEventoResponse& Response);

// Where a message element's fields are.
struct TCamposMensagem {
  std::string_view Codigo;
  std::string_view Descricao;
  std::string_view Correcao;  // empty: the layout has no correction text
  // Read for the text when the description is empty and the list itself is the message (a list
  // without message elements); empty: none.
  std::string_view DescricaoDaLista = {};
};

// The message elements AMensagem under the parent AListaPai of ARoot (the root itself when the
// parent is not named or missing), each one that AIgnorar does not skip added to ALista.
void LerListaMensagensProprias(const dfe::TOrvoXmlNode* ARoot, TNFSeEventoCollection& ALista,
                               std::string_view AListaPai, std::string_view AMensagem, const TCamposMensagem& ACampos,
                               const std::function<bool(const dfe::TOrvoXmlNode*)>& AIgnorar = {});

// The messages of the list AListTag under ANode whose message elements are AMensagem (the list
// itself when it holds none): each with a text or a correction goes to the alerts when its code
// holds "L000" and to the errors otherwise; one with neither is skipped. False when ANode has no
// such list.
bool LerMensagensComAvisoL000(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                              std::string_view AListTag, std::string_view AMensagem, const TCamposMensagem& ACampos);

// The element's whole text (the text of all it holds).
std::string TextoInteiro(const dfe::TOrvoXmlNode* ANo);

// Every element named ANome (local name) under ANo, at any depth (one inside another found is not
// searched).
std::vector<const dfe::TOrvoXmlNode*> ElementosDescendentes(const dfe::TOrvoXmlNode* ANo, std::string_view ANome);

}  // namespace orvo::nfse
