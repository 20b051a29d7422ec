// nfse/providers/infisc/nfse_provider_infisc.h — the Infisc provider of Infisc's own layout,
// version 1.00 (TOrvoNFSeProviderInfisc) and 1.01 (TOrvoNFSeProviderInfisc101): each note is
// written and read in the layout of nfse_w_infisc.h / nfse_r_infisc.h, the data version of the
// notes being "1.00" or "1.1".
//
// Five services over SOAP 1.1: the asynchronous batch ("envioLote"), the batch query
// ("pedidoStatusLote"), the NFS-e query by number range ("pedidoLoteNFSe") and by access key
// ("pedidoNFSe"), and the cancellation ("pedCancelaNFSe"). Every request opens with the version
// attribute and the issuer's CNPJ digits; caller values go in XML-escaped. Version 1.01 signs
// every request on its root, without URI; 1.00 signs nothing.
//
// The service's messages ("motivos/mot") are errors, except inside a batch-query reply whose
// NFS-e has the situation "100", where they are alerts. The situation counts only while the reply
// that carried it is read: a later reply's messages are errors again, so a refused cancellation
// is never reported as a success. A reply that is not the operation's answer element is an
// unreadable reply ("X999"), never a success.
#pragma once
#include <memory>
#include <string>

#include "nfse/provider/nfse_provider_proprio.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The Infisc service namespace of a service address: its scheme and host followed by "/"
// ("https://cidade.exemplo.com.br/" for "https://cidade.exemplo.com.br/services/nfse/ws/Servicos").
std::string NameSpaceInfisc(const std::string& AURL);

// Infisc's SOAP 1.1 client, its table's (the provider makes it): each request goes plain inside its
// operation's request element ("enviarLoteNotasRequest"...), with an empty SOAP action and the
// service namespace, read from the operation's address, as the envelope's default namespace.
using TOrvoNFSeXWebserviceInfisc = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderInfisc : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<NFS-e>" + the content of the note's "NFS-e" element + "</NFS-e>": the root loses its
  // attributes and prefix.
  std::string AjustarTagRps(const std::string& AXml) override;
  // Only the batch has a schema ("nfse.xsd" of the layout's version); the queries and the
  // cancellation have none, so they are sent unvalidated rather than refused against it.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;

  // "X122" for a note without its issue date ("dEmi" and "hEmi" come from it), before anything is
  // written; otherwise the batch of the own-layout base.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "envioLote": the issuer's CNPJ, the sending time, the notes.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X111" without the batch number.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // 1.01: both numbers (empty elements when unset), then the dates that are set; 1.00: the two
  // numbers when both are set, else the two dates; then the series when given.
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  // "X118" without the key.
  void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  // "X118" without the key, else "X109" without the cancellation code (sent as "motivo").
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "sit" "100" gives "NFS-e Cancelada".
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The "mot" messages of the node's "motivos" (or its own "mot" children): alerts while a
  // batch-query NFS-e of situation "100" is being read, errors otherwise.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // The root's start with its version attribute, and the issuer's CNPJ.
  std::string CabecalhoDoPedido(const char* ARaiz);
  // The NFS-e of the query reply AResposta stored in their notes and saved, up to the first
  // without "Id".
  void GuardarNotasDaResposta(TNFSeConsultaNFSeResponse& Response, const char* AResposta);

  // The situation of the batch-query NFS-e being read; empty outside that reading.
  std::string FpSituacao;
};

// Version 1.01 is the same provider serving that version: its settings, its writer and reader.
using TOrvoNFSeProviderInfisc101 = TOrvoNFSeProviderInfisc;

}  // namespace orvo::nfse
