// nfse/providers/versatecnologia/nfse_provider_versatecnologia.h — the VersaTecnologia providers
// (ABRASF 2.00, 2.01, 2.02 and 2.04).
//
// One SOAP 1.1 client serves the four versions: the operations are "ns1:<operation>Request" with
// the header and the message escaped; "ns1" is bound to "http://" + the service address +
// "/nfse.wsdl", the SOAP action is "http://" + that address + "/servicos#" (2.04: "/nfse.wsdl/")
// + the operation. The service address is the municipality's Params "URLProducao" or
// "URLHomologacao" (by environment, without scheme) followed by the version's path ("/webservice"
// for 2.01, "/webservices/2.02", "/webservices/2.04", nothing for 2.00); the requests still go to
// the operation addresses of the municipality table.
//
// The messages of 2.01, 2.02 and 2.04 (2.04 without "GerarGrupoIBSCBS") are written and checked
// in the municipality's XML namespace, and sent in the web-service namespace (2.01: its first
// "/webservice" taken out). The swap works on the text, never re-serialising a signed document;
// each part is signed already in the namespace it is sent in, so the city verifies the bytes it
// receives. The schemas of those versions lie in a folder per
// municipality (the version's folder followed by the IBGE code).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options of 2.00 and 2.02 (the row's): rates divided by 100 unless "NaoDividir100";
// every value of the Valores group written; the withholding party, the service country and the
// intermediary's name always written.
using TNFSeW_VersaTecnologia200 = TNFSeW_ABRASFv2;
void AjustarEscritaVersaTecnologia200(TNFSeW_ABRASFv2& w);

// The deductions always written, the withholding party when filled, the taker as "TomadorServico".
// A note with no ISS amount but an ISS withheld is given the withheld amount as its ISS amount (in
// the note itself, which keeps it).
class TNFSeW_VersaTecnologia201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void AjustarOpcoesGravacao() override;
  TNode GravarValores() override;
};

using TNFSeW_VersaTecnologia202 = TNFSeW_VersaTecnologia200;

// The writer's options of 2.04 (the row's), after 2.00's: rates as given with four decimals, no
// service country, the total of taxes, the taker as "TomadorServico"; with "GerarGrupoIBSCBS" the
// IBS/CBS group closes the declaration when the note has IBS/CBS data. The city's "Servico":
// CodigoNbs before Discriminacao, IdentifNaoExigibilidade after ExigibilidadeISS; no second
// CodigoTributacaoMunicipio, Discriminacao or CodigoMunicipio and no CodigoServicoNacional.
using TNFSeW_VersaTecnologia204 = TNFSeW_ABRASFv2;

using TNFSeR_VersaTecnologia200 = TNFSeR_ABRASFv2;
using TNFSeR_VersaTecnologia201 = TNFSeR_ABRASFv2;
using TNFSeR_VersaTecnologia202 = TNFSeR_ABRASFv2;
using TNFSeR_VersaTecnologia204 = TNFSeR_ABRASFv2;

// The layout's client with the form of the component's environment and version (the rows'
// CriarCliente, nfse_provider_versatecnologia.cpp).
using TOrvoNFSeXWebserviceVersaTecnologia200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// The service address of the component's environment and version, without scheme.
std::string EnderecoDoServicoVersaTecnologia(TOrvoNFSeX& AOwner);

// Every version serves its row: its settings, the writer's options and the client (2.01 has a
// writer of its own).
class TOrvoNFSeProviderVersaTecnologia200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_VersaTecnologia200, TNFSeR_VersaTecnologia200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;

  // "1" the taker, "2" the provider; the intermediary and nobody have no code.
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;
  // The schemas of 2.01, 2.02 and 2.04 (without "GerarGrupoIBSCBS") are the municipality's (the
  // version's folder followed by its IBGE code); 2.00's and 2.04's with the group, the version's.
  std::string GetSchemaPath() override;

  // The settings of the versions that write in the municipality's XML namespace.
  void UsarNameSpacesDoMunicipio(const std::string& ASchema);
  // The web-service namespace of the environment in force (2.01: its first "/webservice" out).
  std::string NameSpaceDoServico();
  // Whether the messages are written in the municipality's XML namespace and go in the
  // web-service namespace (2.01, 2.02, and 2.04 without "GerarGrupoIBSCBS"): the rows'
  // TextoDaCidade, so that every part is signed already in the web-service namespace (a namespace
  // changed after signing would change the canonical form of the signed elements, and the city
  // could not verify them) and the messages are checked in the municipality's.
  bool TrocaNameSpace();

 protected:
  // Whether the municipality asks for the IBS/CBS group (2.04 in the layout's namespace).
  bool GeraGrupoIBSCBS();
  // The version's folder followed by the municipality's IBGE code.
  std::string PastaDoMunicipio();
};

// 2.01, 2.02 and 2.04 are 2.00's provider serving their own rows: their settings (the configured
// municipality in the cancellation, no namespace repeated on InfPedidoCancelamento; 2.04 also no
// attribute there) and 2.01's writer of its own.
using TOrvoNFSeProviderVersaTecnologia201 = TOrvoNFSeProviderVersaTecnologia200;
using TOrvoNFSeProviderVersaTecnologia202 = TOrvoNFSeProviderVersaTecnologia200;
using TOrvoNFSeProviderVersaTecnologia204 = TOrvoNFSeProviderVersaTecnologia200;

extern const TOrvoNFSeProviderVersaTecnologia200::TLinha kLinhaVersaTecnologia200, kLinhaVersaTecnologia201,
    kLinhaVersaTecnologia202, kLinhaVersaTecnologia204;

}  // namespace orvo::nfse
