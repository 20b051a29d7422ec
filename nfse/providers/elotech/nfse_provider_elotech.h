// nfse/providers/elotech/nfse_provider_elotech.h — the EloTech provider (ABRASF 2.03).
//
// Every request identifies the requester with "IdentificacaoRequerente" (the issuer's CNPJ,
// municipal registration and web-service password, escaped, and "Homologa" true in homologation)
// in place of the provider group; the messages travel in the SOAP body as they are, with no
// operation wrapper, no SOAP action and no reply path, "nfse" declared on the envelope. The RPS
// lists its service items with a deduction each, its own "Valores" group and the IBS/CBS groups.
// No client certificate, no Id attributes, nothing validated; the saved request files carry the
// password masked.
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// EloTech's published schema location.
inline constexpr const char* kBaseEloTech = "http://shad.elotech.com.br";
// The most service items the city takes in one RPS.
inline constexpr int kMaximoItensEloTech = 10;

class TNFSeW_Elotech203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // The family's options, then Elotech's: the declaration closed by "InfIbsCbs" when the note has
  // IBS/CBS data, "Servico" by the NFS-e IBS/CBS group, "Valores" by the PIS/COFINS situation (every
  // value but the services' only when set).
  void AjustarOpcoesGravacao() override;
  // "ListaItensServico": every item (an alert beyond the city's maximum).
  TNode GravarListaItensServico() override;
  std::vector<TNode> GravarItemServico() override;
  TNode GravarDest(const TDadosdaPessoa& Dest) override;
  TNode GravarDadosDeducao(const TDadosDeducao& ADeducao);
};

class TNFSeR_EloTech203 : public TNFSeR_ABRASFv2 {
 public:
  // The family's groups with the PIS/COFINS tax situation after the values.
  explicit TNFSeR_EloTech203(IOrvoNFSeXProvider& AOwner);
  void ExtrairListaServicos(TNode ANode) override;
  void ExtrairItemServico(TNode ANode) override;
  // The items with their CNAE, taxable flag and discount; each with the deductions of its number.
  void LerSecaoItens(const rtl::TMemIniFile& AINIRec) override;
  void LerSecaoDadosDeducao(const rtl::TMemIniFile& AINIRec, TItemServicoCollectionItem& AItem, int AIndice) override;
  void ExtrairDadosDeducao(TNode AItem, TDadosDeducao& ADeducao);
};

class TOrvoNFSeXWebserviceEloTech203 : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMsg);
};

class TOrvoNFSeProviderEloTech203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Elotech203, TNFSeR_EloTech203,
                                TOrvoNFSeXWebserviceEloTech203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;

  // The requester block, every value escaped.
  std::string MontarIdentificacaoRequerente(const std::string& ACnpj, const std::string& AInscMun,
                                            const std::string& ASenha);
  // The shared INI form, then each item's "DadosDeducao" section of its number.
  std::string GerarIni(TNFSe& aNFSe) override;

  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                         TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                TNFSeParamsResponse& Params) override;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  // "X201", the messages, then "X209", "X210", "X204" for a missing level; "X999" for anything else.
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;

 private:
  std::string Requerente();
  std::string ConsultaComRequerente(const char* AEnvio, TNFSeConsultaNFSeResponse& Response,
                                    const TNFSeParamsResponse& Params);
};

}  // namespace orvo::nfse
