// nfse/abrasf/nfse_abrasf_respostas.h — what the ABRASF providers of both layouts (1.00 and 2.0x)
// do alike with their messages and replies: the start of every reply reader ("X201" for an empty
// reply, anything raised while reading "X999"), one reply message, the substitution group of a
// returned NFS-e, one returned NFS-e kept in its note and summarised, and the cancellation
// document saved after a confirmed cancellation.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

class TOrvoNFSeXProvider;
class TNotasFiscais;
class TNotaFiscal;

// One error of this program's own (code and description) added to the response.
void AdicionarErroAbrasf(TNFSeWebserviceResponse& Response, const char* ACodigo, const std::string& ADescricao);

// A cancellation reply that holds no refusal and does not confirm the note asked for: "X204" naming
// the note and what the reply lacks (a reply without a refusal is no cancellation).
void CancelamentoNaoConfirmado(TNFSeWebserviceResponse& Response, const std::string& ANumero,
                               std::string_view AFalta);

// The end of an ABRASF cancellation reply read without a refusal: the confirmation holds only with
// its date and, where it names the note, under the number asked for; otherwise "X204" saying what it
// lacks or which note it names. A confirmed one is marked cancelled with its date.
void ConferirConfirmacaoCancelamentoAbrasf(TNFSeCancelaNFSeResponse& Response);

// A caller's value as XML text: the markup characters as entities, every other byte as it is
// (digits keep their bytes).
std::string EscaparValorAbrasf(const std::string& AValor);

// The start every ABRASF reply reader shares: "X201" "WebService retornou um XML vazio." for an
// empty reply; otherwise the reply parsed and ALer given its root element. Anything raised while
// parsing or reading becomes "X999" "Resposta do serviço ilegível: " + its message.
void LerRespostaAbrasf(TNFSeWebserviceResponse& Response, const std::function<void(const dfe::TOrvoXmlNode*)>& ALer);

// One message of a reply: the trimmed texts of its "Codigo", "Mensagem" and "Correcao".
TNFSeEventoCollectionItem LerMensagemRetorno(const dfe::TOrvoXmlNode* AItem);
// The message added to the list (Erros or Alertas).
void GuardarMensagemRetorno(TNFSeEventoCollection& ALista, const TNFSeEventoCollectionItem& AMensagem);

// Every message of the list repeated exactly (same code, text and correction) after its first
// occurrence taken out: a reply read through two lists that fall back to one another lists it once.
void RemoverMensagensRepetidasAbrasf(TNFSeEventoCollection& ALista);

// The substitution group of a returned NFS-e: the replacing number into NumNotaSubstituidora and,
// once there is one, DescSituacao "Nota Substituida". Nothing changes without "NfseSubstituicao".
void LerNfseSubstituicaoAbrasf(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);

// What identifies a returned NFS-e.
struct TNfseRetornadaAbrasf {
  std::string NumeroNota;
  std::string CodigoVerificacao;
  std::string NumeroRps;
  std::string SerieRps;
  rtl::TDateTime Data = 0;  // the summary's date; none when zero
  std::string CampoRps = "IdentificacaoRps/Numero";  // where the reply gives NumeroRps
};
// One returned NFS-e: a summary added to Resumos, its numbers and verification code copied into
// the response, the element AComp (with its tags) kept in the note of its RPS number (when that is
// a positive integer), else of its NFS-e number, else in a new note at the end of the list, and
// the note's file named and saved. Gives the note and the summary. An RPS number that is no whole
// number raises EOrvoDFeException naming CampoRps, before anything is kept.
std::pair<TNotaFiscal*, TNFSeResumoCollectionItem*> GuardarNfseRetornadaAbrasf(
    TOrvoNFSeXProvider& AProvedor, TNotasFiscais& ANotas, const TNfseRetornadaAbrasf& ANfse,
    const dfe::TOrvoXmlNode* AComp, TNFSeWebserviceResponse& Response);

// The value of the attribute AAttr of the request's "Pedido"/"InfPedidoCancelamento"; empty when
// there is none (or the request cannot be read).
std::string IdDoPedidoCancelamentoAbrasf(const std::string& AEnvio, const std::string& AAttr);
// The name of the cancellation document: the reply's Id + "-procCancNFSe", or, when that Id leaves
// nothing a file name may hold, the request's own Id (attribute AAttr), so one cancellation never
// overwrites another's.
std::string NomeDocumentoCancelamentoAbrasf(const std::string& AIdResposta, const std::string& AEnvio,
                                            const std::string& AAttr);
// The cancellation document: "<Cancelamento " + the attributes of the request's
// "CancelarNfseEnvio" (its namespace declarations) + ">", the request's first "Pedido" element
// (any letter case or prefix), AConfirmacao, "</Cancelamento>".
std::string DocumentoCancelamentoAbrasf(const std::string& AEnvio, const std::string& AConfirmacao);

}  // namespace orvo::nfse
