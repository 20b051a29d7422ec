// nfse/providers/issbarueri/nfse_provider_issbarueri.h — the ISSBarueri provider and its web
// service.
//
// Barueri works on files over SOAP 1.2 with the client certificate: the remittance file of the
// notes (header, the notes' records, trailer) goes in Base64 and gets a remittance protocol; the
// status of the remittance names the returned file once the city has processed it; the returned
// file (Base64, Windows-1252) echoes the notes with their NFS-e data or carries error codes after
// position 1970 of a line, which the city's code table explains. A successful note's NFS-e XML is
// then fetched from the city's page. A cancellation is a file of the note's own records, "C" in
// record 2. Services taken in a period are listed as NFS-e XML.
//
// Every message is in the city's namespace (also the envelope's prefix "nfe" and the base of the
// actions); each operation element holds "nfe:VersaoSchema" 1 and the message in CDATA in
// "nfe:MensagemXML"; the action travels in the content type. Caller values in the messages go in
// XML-escaped; the page's query values are percent-encoded.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The city's namespace: every message's, the envelope's prefix "nfe" and the actions' base.
inline constexpr const char* kBarueriNameSpace = "http://www.barueri.sp.gov.br/nfe";
// The pages serving one note's NFS-e XML, in production and in test.
inline constexpr const char* kBarueriPaginaProducao = "https://www.barueri.sp.gov.br/nfe/xmlNFe.ashx";
inline constexpr const char* kBarueriPaginaTeste = "https://testeeiss.barueri.sp.gov.br/nfe/xmlNFe.ashx";

// The table client over SOAP 1.2 with Barueri's table (nfse_provider_issbarueri.cpp): each
// operation as "<nfe:Op><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>" + the message in
// CDATA + "</nfe:MensagemXML></nfe:Op>".
using TOrvoNFSeXWebserviceISSBarueri = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>;

class TOrvoNFSeProviderISSBarueri : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // Without the operation's address: EOrvoDFeException "ERR_SEM_URL".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The note's records keep their lines and CR LF.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  std::string NormalizarQuebraLinha(const std::string& AXml, const std::string&) override { return AXml; }

  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // Header, the notes' records, trailer, in "NFeLoteEnviarArquivo".
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X101" without the protocol.
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  // "X101" without the returned file's name (the protocol after a status query).
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // The status reply's Protocolo is the name of the file to fetch next, the returned file's its
  // note's authentication code: neither is the protocol asked by.
  bool RespostaDoLoteNomeiaProtocolo() const override { return false; }
  // "X108", "X109", "X110", "X002", all reported; a note the component does not hold is an error
  // naming it, and nothing is sent.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  // "ListaMensagemRetorno": one error unless its "Codigo" is "OK200".
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The NFS-e XML page of each environment (tests point them at a stand-in).
  std::string PaginaProducao = kBarueriPaginaProducao;
  std::string PaginaTeste = kBarueriPaginaTeste;

 private:
  // "NFeLoteEnviarArquivo" of the file under that name.
  std::string PedidoDeArquivo(const std::string& ANomeArquivo, const std::string& AArquivo);
  // "InscricaoMunicipal" and "CPFCNPJContrib" of the emitter.
  std::string Contribuinte();
};

}  // namespace orvo::nfse
