// nfse/nfse_provider.h — the face of an NFS-e provider the component sees: the note conversions,
// the services it runs, its five parameter sets, its schema folder, its layout versions and its codes of the enumerations (the writers and
// readers convert through them). A provider is held through std::shared_ptr and lives as long as
// a holder keeps it.
#pragma once
#include <string>
#include <string_view>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_parametros_provedor.h"

namespace orvo::nfse {

struct TNFSe;

class IOrvoNFSeXProvider {
 public:
  virtual ~IOrvoNFSeXProvider() = default;

  // ---- Note conversions, through the provider's own writer and reader -------------------------
  // The note in the provider's layout: aXml receives the writer's text (a text layout's content,
  // else the XML), aAlerts its alerts one a line; the writer's result.
  virtual bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) = 0;
  // The note read from the text: ATipo receives what the reader recognised (RPS, NFS-e, mirror),
  // aXmlTratado the text after the reader's normalisation; the reader's result.
  virtual bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo, std::string& aXmlTratado) = 0;
  // The note in the INI form, through the provider's writer.
  virtual std::string GerarIni(TNFSe& aNFSe) = 0;
  // The INI form (text, or the name of an INI file) read into the note by the provider's
  // reader; the reader's result.
  virtual bool LerIni(const std::string& aINI, TNFSe& aNFSe) = 0;

  // ---- The services: the component puts a call's input into the service's response object
  // (WebService), runs the service and reads the outcome from the same object ------------------
  // Builds, signs and checks the batch of the component's notes and saves it, without sending.
  virtual void GeraLote() = 0;
  virtual void Emite() = 0;
  virtual void ConsultaSituacao() = 0;
  virtual void ConsultaLoteRps() = 0;
  virtual void ConsultaNFSeporRps() = 0;
  virtual void ConsultaNFSe() = 0;
  virtual void ConsultaLinkNFSe() = 0;
  virtual void CancelaNFSe() = 0;
  virtual void SubstituiNFSe() = 0;
  virtual void GerarToken() = 0;
  virtual void EnviarEvento() = 0;
  virtual void ConsultarEvento() = 0;
  virtual void ConsultarDFe() = 0;
  virtual void ConsultarParam() = 0;
  virtual void ConsultarSeqRps() = 0;
  virtual void ObterDANFSE() = 0;

  virtual TConfigGeral& ConfigGeral() = 0;
  virtual TConfigWebServices& ConfigWebServices() = 0;
  virtual TConfigMsgDados& ConfigMsgDados() = 0;
  virtual TConfigAssinar& ConfigAssinar() = 0;
  virtual TConfigSchemas& ConfigSchemas() = 0;
  // The provider's schema folder.
  virtual std::string GetSchemaPath() = 0;
  // Told of a change of the layout version.
  virtual void AlteraVersao(TVersaoNFSe AVersao) = 0;
  // Whether the provider writes that layout version.
  virtual bool SuportaVersao(TVersaoNFSe AVersao) = 0;

  // ---- The provider's codes of the enumerations (value to code, code to value with ok, and
  // the captions printed on the DANFSe) ----------------------------------------------------
  virtual std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) = 0;
  virtual TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) = 0;
  virtual std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) = 0;
  virtual std::string SimNaoToStr(TnfseSimNao t) = 0;
  virtual TnfseSimNao StrToSimNao(bool& ok, std::string_view s) = 0;
  virtual std::string SimNaoDescricao(TnfseSimNao t) = 0;
  virtual std::string SimNaoOpcToStr(TnfseSimNaoOpc t) = 0;
  virtual TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) = 0;
  virtual std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) = 0;
  virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) = 0;
  virtual std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) = 0;
  virtual std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) = 0;
  virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) = 0;
  virtual std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) = 0;
  virtual std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) = 0;
  virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) = 0;
  virtual std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) = 0;
  virtual std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) = 0;
  virtual std::string TipoPessoaToStr(TTipoPessoa t) = 0;
  virtual TTipoPessoa StrToTipoPessoa(bool& ok, std::string_view s) = 0;
  virtual std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) = 0;
  virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) = 0;
  virtual std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) = 0;
  virtual std::string TipoRPSToStr(TTipoRPS t) = 0;
  virtual TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) = 0;
  virtual std::string SituacaoTribToStr(TSituacaoTrib t) = 0;
  virtual TSituacaoTrib StrToSituacaoTrib(bool& ok, std::string_view s) = 0;
  virtual std::string TributacaoToStr(TTributacao t) = 0;
  virtual TTributacao StrToTributacao(bool& ok, std::string_view s) = 0;
  virtual std::string TributacaoDescricao(TTributacao t) = 0;
  virtual std::string TipoDeducaoToStr(TTipoDeducao t) = 0;
  virtual TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) = 0;
  virtual std::string DeducaoPorToStr(TDeducaoPor t) = 0;
  virtual TDeducaoPor StrToDeducaoPor(bool& ok, std::string_view s) = 0;
  virtual std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) = 0;
  virtual TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) = 0;
  virtual std::string CondicaoPagToStr(TnfseCondicaoPagamento t) = 0;
  virtual TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) = 0;
  virtual std::string StatusRPSToStr(TStatusRPS t) = 0;
  virtual TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) = 0;
  virtual std::string tpDedRedToStr(TtpDedRed t) = 0;
  virtual TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) = 0;
};

}  // namespace orvo::nfse
