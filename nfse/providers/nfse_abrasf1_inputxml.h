// nfse/providers/nfse_abrasf1_inputxml.h — what the ABRASF 1.00 cities whose service takes the
// message escaped in "inputXML" and answers in "outputXML" share (ISSRecife, ISSRio): the client's
// operations (each request element "<Op>Request" declaring the city's service namespace as its
// default, no header, the SOAP action that namespace followed by the operation), the clean-up of
// the replies, and the unit send: "GerarNfseEnvio" holding the RPS of the component's notes, no
// batch around them, answered at once with the NFS-e.
//
// A message the city lists twice (once in each of the reply's message lists) is one error.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The seven operations, the message escaped in "inputXML", the answer under "outputXML".
std::span<const TOperacaoCliente> OperacoesInputXml();
// The Body's content, the escaped answer decoded.
std::span<const TPassoLimpeza> LimpezaInputXml();

// The unit message moved into the city's schema namespace: the layout's declaration
// `xmlns="<ALayout>"` of the root's start tag replaced by ADeclaracaoDaCidade, and each "InfRps"
// start tag declaring the layout's namespace again (each RPS body stays in the layout's). Markup
// alone changes: the declaration is looked for in the root's start tag only (a text may hold the
// same words, its quotes being written as they are) and "<InfRps Id=" can only be a tag (a text's
// "<" is always escaped).
std::string MensagemUnitariaNoNameSpaceDaCidade(std::string AMensagem, const std::string& ALayout,
                                                const std::string& ADeclaracaoDaCidade);

// Every message equal in code, text and correction to one before it taken out.
void RetirarMensagensRepetidas(TNFSeEventoCollection& AMensagens);

// A city's client over its table ATabela (the city's service namespace as the action base): the
// request elements declare that namespace as their default.
template <TTabelaDoComponente ATabela>
std::string DeclaracaoInputXml(TOrvoNFSeX& AOwner, TMetodo) {
  return " xmlns=\"" + std::string(ATabela(AOwner).AcaoBase) + "\"";
}
template <TTabelaDoComponente ATabela>
using TOrvoNFSeXWebserviceInputXml = TClienteDaTabela<ATabela, &DeclaracaoInputXml<ATabela>>;
template <TTabelaDoComponente ATabela, class TFamilia>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteInputXml(TFamilia& AProvedor, TMetodo AMetodo) {
  return CriarClienteDaTabela<ATabela, &DeclaracaoInputXml<ATabela>, TFamilia>(AProvedor, AMetodo);
}

// The provider of such a city: the ABRASF 1.00 provider serving the city's row (its writer's
// options and its client) with the unit send.
template <class TEscritor, class TLeitor>
class TProvedorInputXml : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TEscritor, TLeitor> {
  using TBase = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TEscritor, TLeitor>;

 public:
  using TBase::TBase;

  // The unit send: "X002" without notes, "X003" beyond the unit maximum (nothing built); otherwise
  // "GerarNfseEnvio" in the ABRASF 1.00 namespace with every note's RPS (signed when the
  // provider signs the unit RPS). Any other mode: the ABRASF 1.00 batch.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override {
    if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
      TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
      return;
    }
    TNotasFiscais& notas = this->Owner().NotasFiscais();
    if (!ConferirLoteUnitario(Response, notas.Count())) return;
    std::string lista;
    for (int i = 0; i < notas.Count(); ++i)
      lista += this->RpsDaMensagem(*notas.Items(i), "", this->ConfigAssinar().RpsGerarNFSe, false);
    const std::string& ns = this->ConfigMsgDados().GerarNFSe.xmlns;
    // Formatting out; a text's line break, written as references, stays.
    Response.ArquivoEnvio = "<GerarNfseEnvio" + (ns.empty() ? std::string() : " xmlns=\"" + ns + "\"") + ">" +
                            foundation::TrocarQuebrasDeLinha(lista, "") + "</GerarNfseEnvio>";
  }

  // The unit reply: the messages of both lists (each once), the reception data, the NFS-e the
  // city reads its own way. Any other mode: the ABRASF 1.00 reading.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override {
    if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
      TOrvoNFSeProviderABRASFv1::LerRespostaEmissao(Response);
      return;
    }
    LerRespostaAbrasf(Response, [&](const dfe::TOrvoXmlNode* raiz) {
      this->LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
      this->LerListaMensagens(raiz, Response, "ListaMensagemRetornoLote", "MensagemRetorno");
      RetirarMensagensRepetidas(Response.Erros);
      Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", this->FpFormatoDataRecebimento);
      Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
      LerNfseDaRespostaUnitaria(raiz, Response);
    });
  }

 protected:
  // The NFS-e of the unit reply, each kept in its note and saved.
  virtual void LerNfseDaRespostaUnitaria(const dfe::TOrvoXmlNode* ARaiz, TNFSeEmiteResponse& Response) = 0;
};

}  // namespace orvo::nfse
