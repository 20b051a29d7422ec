// nfse/config/nfse_parametros_provedor.h — the five parameter sets every NFS-e provider owns,
// saying how its municipalities' web services behave: general behaviour and limits, what the
// provider needs and offers and the municipality's Params (TConfigGeral); endpoints and
// namespaces per environment (TConfigWebServices); the names of the message elements
// (TConfigMsgDados); which messages are signed (TConfigAssinar); the schema of each operation
// (TConfigSchemas). The element names, schema files, signing switches and authentication start
// at the provider base's values; the general settings start at zero, false or empty until the
// provider base sets them. The provider loads endpoints and Params from the municipality table
// and overrides what differs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

// A municipality's parameters: "name=value" entries loaded from the table's "Params" texts
// ("Nome:valor|Flag:|Lista:a,b").
class TOrvoNFSeXConfigParams : public rtl::TStringList {
 public:
  // The text last assigned.
  const std::string& AsString() const { return FAsString; }
  // The entries of a Params text, in place of the ones there were: the text is split at every "|"
  // (parts kept as they are), ":" becomes "=", and a name without ":" is an entry with an empty
  // value. The same text assigned again changes nothing.
  void SetAsString(std::string_view AValue);
  // Whether an entry has the name (trimmed; letter case ignored).
  bool TemParametro(std::string_view AParam) const;
  // The value of the first entry with the name; empty when none.
  std::string ValorParametro(std::string_view AParam) const;
  // Whether the entry's value holds the text, both in lower case.
  bool ParamTemValor(std::string_view AParam, std::string_view AValor) const;

 private:
  std::string FAsString;
};

// What the provider requires to authenticate.
struct TOrvoNFSeXAutenticacao {
  bool RequerCertificado = true;
  bool RequerLogin = false;
  bool RequerChaveAcesso = false;
  bool RequerChaveAutorizacao = false;
  bool RequerFraseSecreta = false;
};

// The services the provider offers.
struct TOrvoNFSeXServicosDispobilizados {
  bool EnviarLoteAssincrono = false;
  bool EnviarLoteSincrono = false;
  bool EnviarUnitario = false;
  bool ConsultarSituacao = false;
  bool ConsultarLote = false;
  bool ConsultarRps = false;
  bool ConsultarNfse = false;
  bool ConsultarFaixaNfse = false;
  bool ConsultarServicoPrestado = false;
  bool ConsultarServicoTomado = false;
  bool CancelarNfse = false;
  bool SubstituirNfse = false;
  bool GerarToken = false;
  bool EnviarEvento = false;
  bool ConsultarEvento = false;
  bool ConsultarDFe = false;
  bool ConsultarParam = false;
  bool ConsultarSeqRps = false;
  bool ConsultarLinkNfse = false;
  bool ConsultarNfseChave = false;
  bool TestarEnvio = false;
  bool ObterDANFSE = false;
};

struct TOrvoNFSeXParticularidades {
  bool PermiteMaisDeUmServico = false;
  bool PermiteTagOutrasInformacoes = false;
  bool AtendeReformaTributaria = false;
};

class TConfigGeral {
 public:
  std::string Identificador;  // name of the identifier attribute ("Id"); empty: none
  std::string QuebradeLinha;  // line-break marker inside text fields
  bool UseCertificateHTTP = false;
  bool UseAuthorizationHeader = false;
  int32_t NumMaxRpsGerar = 0;
  int32_t NumMaxRpsEnviar = 0;
  int32_t NumMinRpsEnviar = 0;
  bool TabServicosExt = false;
  TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
  bool ConsultaSitLote = false;
  bool ConsultaLote = false;
  bool ConsultaNFSe = false;
  bool ConsultaPorFaixa = false;
  bool CancPreencherMotivo = false;
  bool CancPreencherSerieNfse = false;
  bool CancPreencherCodVerificacao = false;
  bool ConsultaPorFaixaPreencherNumNfseFinal = false;
  TOrvoNFSeXConfigParams Params;
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  std::string xMunicipio;
  dfe::TOrvoTipoAmbiente Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  std::string CodIBGE;
  bool DetalharServico = false;
  TLayout Layout = TLayout::loABRASF;
  std::string IniTabServicos;
  TFormatoArq FormatoArqEnvio = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqRetorno = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqEnvioSoap = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqRecibo = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqNota = TFormatoArq::tfaXml;
  TFormatoArq FormatoArqEvento = TFormatoArq::tfaXml;
  bool ImprimirLocalPrestServ = false;
  TOrvoNFSeXAutenticacao Autenticacao;
  TOrvoNFSeXServicosDispobilizados ServicosDisponibilizados;
  TOrvoNFSeXParticularidades Particularidades;
  bool ImprimirOptanteSN = false;

  // Params := the "Params" key of the table's section (empty when missing).
  void LoadParams(const rtl::TMemIniFile& AINI, std::string_view ASession);
  // Params := the municipality's "Params" followed by its provider section's, so a look-up finds
  // the municipality's value first; nothing of an earlier municipality stays.
  void LoadParams(const rtl::TMemIniFile& AINI, std::string_view AMunicipio, std::string_view AProvedor);
};

// The endpoints and namespaces of one environment.
struct TWebserviceInfo {
  std::string LinkURL;
  std::string NameSpace;
  std::string XMLNameSpace;
  std::string Recepcionar;
  std::string ConsultarLote;
  std::string ConsultarNFSeRps;
  std::string ConsultarSituacao;
  std::string ConsultarNFSe;
  std::string ConsultarNFSePorChave;
  std::string ConsultarNFSePorFaixa;
  std::string ConsultarNFSeServicoPrestado;
  std::string ConsultarNFSeServicoTomado;
  std::string ConsultarLinkNFSe;
  std::string CancelarNFSe;
  std::string GerarNFSe;
  std::string RecepcionarSincrono;
  std::string SubstituirNFSe;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string TesteEnvio;
  std::string SoapAction;
  std::string GerarToken;
  std::string EnviarEvento;
  std::string ConsultarEvento;
  std::string ConsultarDFe;
  std::string ConsultarParam;
  std::string ConsultarSeqRps;
  std::string ObterDANFSE;
};

class TConfigWebServices {
 public:
  std::string VersaoDados;
  std::string VersaoAtrib;
  std::string AtribVerLote;
  TWebserviceInfo Producao;
  TWebserviceInfo Homologacao;

  // Every endpoint of the environment from "Pro"/"Hom" + the service's name; the Recepcionar
  // endpoint is the default of every other service.
  void LoadUrlProducao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadUrlHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadLinkUrlProducao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadLinkUrlHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadNameSpaceProducao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadNameSpaceHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadXMLNameSpaceProducao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadXMLNameSpaceHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadSoapActionProducao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  void LoadSoapActionHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession);
  // One national-standard service's endpoint from the "PadraoNacional" section, without a
  // default; a name outside the seven services raises "Valor string inválido para
  // TServicoAPIPadraoNacional: <name>".
  void LoadUrlProducaoAPIPadraoNacional(const rtl::TMemIniFile& AINI, std::string_view AService);
  void LoadUrlHomologacaoAPIPadraoNacional(const rtl::TMemIniFile& AINI, std::string_view AService);
};

// The namespace, the signed (or identified) element and the root element of a message.
struct TDocElement {
  std::string xmlns;
  std::string InfElemento;
  std::string DocElemento;
};

class TConfigMsgDados {
 public:
  std::string Prefixo;
  std::string PrefixoTS;
  std::string DadosCabecalho;
  TDocElement XmlRps{"", "InfRps", "Rps"};
  TDocElement LoteRps{"", "LoteRps", "EnviarLoteRpsEnvio"};
  TDocElement LoteRpsSincrono{"", "LoteRps", "EnviarLoteRpsSincronoEnvio"};
  TDocElement ConsultarSituacao{"", "", "ConsultarSituacaoLoteRpsEnvio"};
  TDocElement ConsultarLote{"", "", "ConsultarLoteRpsEnvio"};
  TDocElement ConsultarNFSeRps{"", "", "ConsultarNfseRpsEnvio"};
  TDocElement ConsultarNFSe{"", "", "ConsultarNfseEnvio"};
  TDocElement ConsultarNFSePorChave;
  TDocElement ConsultarNFSePorFaixa{"", "", "ConsultarNfseFaixaEnvio"};
  TDocElement ConsultarNFSeServicoPrestado{"", "", "ConsultarNfseServicoPrestadoEnvio"};
  TDocElement ConsultarNFSeServicoTomado{"", "", "ConsultarNfseServicoTomadoEnvio"};
  TDocElement ConsultarLinkNFSe;
  TDocElement CancelarNFSe{"", "InfPedidoCancelamento", "Pedido"};
  TDocElement GerarNFSe{"", "", "GerarNfseEnvio"};
  TDocElement SubstituirNFSe{"", "SubstituicaoNfse", "SubstituirNfseEnvio"};
  TDocElement AbrirSessao;
  TDocElement FecharSessao;
  TDocElement GerarToken;
  TDocElement EnviarEvento;
  TDocElement ConsultarEvento;
  TDocElement ConsultarDFe;
  TDocElement ConsultarParam;
  TDocElement ConsultarSeqRps;
  TDocElement ObterDANFSE;
  bool GerarNSLoteRps = false;
  bool GerarPrestadorLoteRps = false;
  bool UsarNumLoteConsLote = false;
};

// Which messages are signed.
struct TConfigAssinar {
  bool Rps = false;
  bool LoteRps = false;
  bool ConsultarSituacao = false;
  bool ConsultarLote = false;
  bool ConsultarNFSeRps = false;
  bool ConsultarNFSe = false;
  bool ConsultarNFSePorChave = false;
  bool ConsultarNFSePorFaixa = false;
  bool ConsultarNFSeServicoPrestado = false;
  bool ConsultarNFSeServicoTomado = false;
  bool ConsultarLinkNFSe = false;
  bool CancelarNFSe = false;
  bool RpsGerarNFSe = false;
  bool LoteGerarNFSe = false;
  bool RpsSubstituirNFSe = false;
  bool SubstituirNFSe = false;
  bool AbrirSessao = false;
  bool FecharSessao = false;
  bool GerarToken = false;
  bool EnviarEvento = false;
  bool ConsultarEvento = false;
  bool ConsultarDFe = false;
  bool ConsultarParam = false;
  bool ConsultarSeqRps = false;
  bool IncluirURI = true;
  bool AssinaturaAdicional = false;
  TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
  std::string IdSignatureValue;
  bool ObterDANFSE = false;
};

// The schema file of each operation ("nfse.xsd" unless the provider says otherwise).
struct TConfigSchemas {
  std::string Recepcionar = "nfse.xsd";
  std::string ConsultarSituacao = "nfse.xsd";
  std::string ConsultarLote = "nfse.xsd";
  std::string ConsultarNFSeRps = "nfse.xsd";
  std::string ConsultarNFSe = "nfse.xsd";
  std::string ConsultarNFSePorChave = "nfse.xsd";
  std::string ConsultarNFSePorFaixa = "nfse.xsd";
  std::string ConsultarNFSeServicoPrestado = "nfse.xsd";
  std::string ConsultarNFSeServicoTomado = "nfse.xsd";
  std::string CancelarNFSe = "nfse.xsd";
  std::string GerarNFSe = "nfse.xsd";
  std::string RecepcionarSincrono = "nfse.xsd";
  std::string SubstituirNFSe = "nfse.xsd";
  std::string AbrirSessao = "nfse.xsd";
  std::string FecharSessao = "nfse.xsd";
  std::string Teste = "nfse.xsd";
  std::string GerarToken = "nfse.xsd";
  std::string EnviarEvento = "nfse.xsd";
  std::string ConsultarEvento = "nfse.xsd";
  std::string ConsultarDFe = "nfse.xsd";
  std::string ConsultarParam = "nfse.xsd";
  std::string ConsultarSeqRps = "nfse.xsd";
  std::string ConsultarLinkNFSe = "nfse.xsd";
  std::string ObterDANFSE = "nfse.xsd";
  bool Validar = true;
};

}  // namespace orvo::nfse
