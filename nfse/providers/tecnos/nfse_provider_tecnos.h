// nfse/providers/tecnos/nfse_provider_tecnos.h — the Tecnos provider (ABRASF 2.01 with Tecnos's
// own version "20.01") and its web-service client.
//
// Every Tecnos municipality gets this provider, whatever version its table gives. Batches go
// synchronously; each RPS, the RPS of a unit send and the cancellation are signed. The service
// offers no unit send and no substitution; the asynchronous batch, the situation query, the plain
// NFS-e query and the services-taken query have no schema, so the pipeline refuses them ("X001")
// while validation is on.
//
// The client speaks SOAP 1.1 with one element per operation declaring the service's ASP.NET
// default namespace, the message escaped inside its "remessa" child, no header; the SOAP action is
// that namespace followed by the operation's name and the answer lies under "<operation>Result".
//
// The issuer's company name goes into the batch query and the query by RPS as "RazaoSocial" right
// after the issuer's CpfCnpj, accent-free and XML-escaped, whether or not a municipal
// registration follows it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ASP.NET default namespace the operations are declared in (the SOAP actions start with it).
inline constexpr const char* kTecnosNameSpaceOperacoes = "http://tempuri.org/";
// The namespace of Tecnos's header ("cabecalho").
inline constexpr const char* kTecnosNameSpaceServico = "http://www.nfse-tecnos.com.br";

// The client's table and its request elements' declaration.
const TTabelaCliente& TabelaTecnos(TOrvoNFSeX& AOwner);
std::string DeclaracaoTecnos(TOrvoNFSeX& AOwner, TMetodo);
using TOrvoNFSeXWebserviceTecnos201 = TClienteDaTabela<&TabelaTecnos, &DeclaracaoTecnos>;

class TOrvoNFSeProviderTecnos201 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The shared INI form with Tecnos's construction-work, service and IBS/CBS sections.
  std::string GerarIni(TNFSe& aNFSe) override;

  // ` Id="1<year><issuer CNPJ digits><batch number digits padded to 16>"`, written even without
  // an identifier name.
  std::string MontarIdLote(const std::string& ALote) override;
  // ` Id="<CNPJ digits><NFS-e number digits padded to 9>"`; the municipal registration unused.
  std::string MontarIdCancelamento(const std::string& ACnpj, const std::string& AInscMun,
                                   const std::string& ANumero) override;

  // The company name inserted, then the base's signing step.
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

  // The emission reply is the layout's, each returned NFS-e found in "CompNfse/tcCompNfse/Nfse" (a
  // CompNfse without "tcCompNfse" or "Nfse" ends the reading) and its declaration only in
  // "DeclaracaoPrestacaoServico".
  const dfe::TOrvoXmlNode* InfNfseDaEmissao(const dfe::TOrvoXmlNode* AComp) override;
  const dfe::TOrvoXmlNode* DeclaracaoDaNfseEmitida(const dfe::TOrvoXmlNode* AInfNfse) override;


  // Messages with a text: code "A0000" an alert, any other an error; then every
  // "ListaMensagemAlertaRetorno" item with a text an alert.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // ---- Tecnos's code tables ------------------------------------------------------------------
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;

 private:
  // "<RazaoSocial>" with the issuer's accent-free, escaped company name right after the first
  // closing CpfCnpj of the request (the issuer's).
  std::string ComRazaoSocial(const std::string& APedido);
};

}  // namespace orvo::nfse
