// nfse_legacy/config/pnfs_configuracoes.h — the settings of the older NFS-e component: the
// fiscal-document configuration with its general section replaced by one that holds the
// municipality, its provider and everything the city list and the provider file dictate
// (addresses, namespaces, SOAP actions, signing flags, schema names, templates, envelopes,
// reply groups, links) plus the issuer's web credentials, and its file section replaced by one
// that adds the folders of RPS receipts, NFS-e and cancellations.
//
// Credentials (SenhaWeb, the issuer's WebSenha, WebFraseSecr, WebChaveAcesso, Key, Auth) are
// held in memory only: the sections here add no key to the configuration's INI, so saving the
// settings never writes them, and nothing here logs them.
#pragma once
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "foundation/collection.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// General provider values.
struct TConfigGeral {
  std::string VersaoSoap;  // "1.2" selects SOAP 1.2
  std::string Prefixo2, Prefixo3, Prefixo4;
  std::string Identificador;  // the identifier attribute of the provider's elements
  std::string QuebradeLinha;
  std::string RetornoNFSe;  // template of the NFS-e as stored from a reply
  std::string ProLinkNFSe, HomLinkNFSe;  // templates of the NFS-e viewing link
  std::string DadosSenha;  // template of a message's credential block
  bool UseCertificateHTTP = false;
};

// Namespaces of the web services in each environment.
struct TConfigNameSpace {
  std::string Producao, Homologacao;
};

// Which messages or elements are signed.
struct TConfigAssinar {
  bool RPS = false, Lote = false, URI = false, ConsSit = false, ConsLote = false, ConsNFSeRps = false,
       ConsNFSe = false, Cancelar = false, RpsGerar = false, LoteGerar = false, SubstituirRps = false,
       Substituir = false, AbrirSessao = false, FecharSessao = false, ConsURL = false;
};

// Layout and versions of the XML.
struct TConfigXML {
  std::string Layout;  // "ABRASFv1", "ABRASFv2" or the provider's own layout name
  std::string VersaoDados, VersaoXML, NameSpace;
  bool CabecalhoStr = false;  // the header goes as escaped text
  bool DadosStr = false;      // the data message goes as escaped text
  std::string VersaoAtrib;
};

// Schema file names and validation.
struct TConfigSchemas {
  bool Validar = false;
  std::string DefTipos, Cabecalho, ServicoTeste, ServicoEnviar, ServicoConSit, ServicoConLot, ServicoConRps,
      ServicoConSeqRps, ServicoConNfse, ServicoCancelar, ServicoGerar, ServicoEnviarSincrono, ServicoSubstituir,
      ServicoAbrirSessao, ServicoFecharSessao, ServicoConURL;
};

// The SOAP action of each service.
struct TConfigSoapAction {
  std::string Teste, Recepcionar, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono,
      Substituir, AbrirSessao, FecharSessao, ConsURL;
};

// Web-service addresses. The production ones are declared in another order than the
// homologation ones: copy and compare them by name, never by position.
struct TConfigURL {
  std::string HomRecepcaoLoteRPS, HomConsultaLoteRPS, HomConsultaNFSeRPS, HomConsultaSitLoteRPS,
      HomConsultaSeqRPS, HomConsultaNFSe, HomCancelaNFSe, HomGerarNFSe, HomRecepcaoSincrono, HomSubstituiNFSe,
      HomAbrirSessao, HomFecharSessao, HomConsultaURL;
  std::string ProRecepcaoLoteRPS, ProConsultaLoteRPS, ProConsultaSeqRPS, ProConsultaNFSeRPS,
      ProConsultaSitLoteRPS, ProConsultaNFSe, ProCancelaNFSe, ProGerarNFSe, ProRecepcaoSincrono, ProSubstituiNFSe,
      ProAbrirSessao, ProFecharSessao, ProConsultaURL;
};

// The reply's message-group element and the reply group of each service.
struct TConfigGrupoMsgRet {
  std::string GrupoMsg, Recepcionar, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono,
      Substituir, AbrirSessao, FecharSessao, ConsURL;
};

// What the web services strip from a reply.
struct TConfigRemover {
  bool QuebradeLinhaRetorno = false, EComercial = false, Tabulacao = false, TagQuebradeLinhaUnica = false,
       TagTransform = false;
};

// The access data of a provider's test environment that its RPS carries in homologation (the
// WebFisco layout: two user codes and two taxpayer CNPJs, one of each for a Simples Nacional
// optant, and one password), from the provider file's section "AcessoHomologacao" (keys
// "Usuario", "UsuarioSimples", "Senha", "CNPJ", "CNPJSimples"). They are credentials: kept in
// memory only, never written to a log or to the settings file, masked in the saved requests.
struct TConfigAcessoHomologacao {
  std::string Usuario, UsuarioSimples, Senha, CNPJ, CNPJSimples;
};

// The envelope of one service and the parameters of its request.
struct TParamEnvelope {
  std::string Envelope;
  bool IncluiEncodingCab = false;
  bool IncluiEncodingDados = false;
  bool CabecalhoStr = false;
  bool DadosStr = false;
  std::string TagGrupo, TagElemento, DocElemento, InfElemento;
};

// The message header template and one envelope per service.
class TConfigEnvelope {
 public:
  TConfigEnvelope() = default;
  TConfigEnvelope(const TConfigEnvelope&) = delete;
  TConfigEnvelope& operator=(const TConfigEnvelope&) = delete;

  std::string CabecalhoMsg;
  TParamEnvelope Recepcionar, Teste, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono,
      Substituir, AbrirSessao, FecharSessao, ConsURL;
};

// The issuer's own data.
class TDadosEmitente {
 public:
  std::string NomeFantasia, InscricaoEstadual, Endereco, Numero, CEP, Bairro, Complemento, Municipio, UF,
      CodigoMunicipio, Telefone, Email;
  void Assign(const TDadosEmitente& Source) { *this = Source; }
};

// A placeholder of the credential block ("%" + Param + "%") and its content.
class TDadosSenhaParamsCollectionItem {
 public:
  std::string Param;
  std::string Conteudo;
};

// The issuer's credential-block parameters, replaced item by item in list order.
class TDadosSenhaParamsCollection : public foundation::TOrvoCollection<TDadosSenhaParamsCollectionItem> {
 public:
  // Raise rtl::EListError for an index outside the list.
  TDadosSenhaParamsCollectionItem* GetItem(int Index) const { return Items(Index); }
  // Copies the fields of Value into the item at the index.
  void SetItem(int Index, const TDadosSenhaParamsCollectionItem& Value) { *Items(Index) = Value; }
};

// The issuer as the city hall's web services know it.
class TEmitenteConfNFSe {
 public:
  TEmitenteConfNFSe() = default;
  TEmitenteConfNFSe(const TEmitenteConfNFSe&) = delete;
  TEmitenteConfNFSe& operator=(const TEmitenteConfNFSe&) = delete;

  std::string CNPJ, InscMun, RazSocial, WebUser, WebSenha, WebFraseSecr, WebChaveAcesso;

  TDadosSenhaParamsCollection& DadosSenhaParams() { return FDadosSenhaParams; }
  const TDadosSenhaParamsCollection& DadosSenhaParams() const { return FDadosSenhaParams; }
  // Copies the given items into the held list: the list stays this issuer's own.
  void SetDadosSenhaParams(const TDadosSenhaParamsCollection& AValue) { FDadosSenhaParams.Assign(AValue); }
  TDadosEmitente DadosEmitente;

  // Copies the seven texts and the issuer data; the credential parameters stay as they are.
  void Assign(const TEmitenteConfNFSe& Source);

 private:
  TDadosSenhaParamsCollection FDadosSenhaParams;
};

class TConfiguracoesNFSe;

// The general section: the municipality, its provider and what the city list and the provider
// file give for them, plus the host's credentials and flags.
class TGeralConfNFSe : public dfe::TGeralConf {
 public:
  explicit TGeralConfNFSe(dfe::TConfiguracoes* AConfiguracoes);

  // The base's copy, Provedor and the issuer; nothing else (not the municipality code, the
  // folders, the records or the envelopes). A copy through the base class copies the base
  // values only.
  using dfe::TGeralConf::Assign;
  void Assign(const TGeralConfNFSe& DeGeralConfNFSe);

  // Loads the municipality CodigoMunicipio from the city list "Cidades.ini" and its provider's
  // file, each found by the rule of pnfs_arquivos_parametro.h: in PathIniCidades / PathIniProvedor
  // only, when set; else beside the program (the program's folder is then stored in
  // PathIniCidades), else the built-in copy. Every value it reaches is overwritten (a missing
  // key gives its default); the test envelope is read only for proSP and proNotaBlu. Raises
  // foundation::EOrvoException when the city list is missing, when the municipality has no known
  // provider (the city-list values stay stored) or when the provider file is missing.
  virtual void SetConfigMunicipio();

  TConfigGeral ConfigGeral;
  TConfigNameSpace ConfigNameSpace;
  TConfigAssinar ConfigAssinar;
  TConfigXML ConfigXML;
  TConfigSchemas ConfigSchemas;
  TConfigSoapAction ConfigSoapAction;
  TConfigURL ConfigURL;
  TConfigEnvelope ConfigEnvelope;
  TConfigGrupoMsgRet ConfigGrupoMsgRet;
  TConfigAcessoHomologacao ConfigAcessoHomologacao;

  int CodigoMunicipio() const { return FCodigoMunicipio; }
  // Stores the code; a code other than 0 loads the municipality (SetConfigMunicipio).
  void SetCodigoMunicipio(int AValue);

  // From the city list (read-only to the host).
  TnfseProvedor Provedor() const { return FProvedor; }
  const std::string& xLinkURL_H() const { return FxLinkURL_H; }
  const std::string& xLinkURL_P() const { return FxLinkURL_P; }
  const std::string& xProvedor() const { return FxProvedor; }
  const std::string& xMunicipio() const { return FxMunicipio; }
  const std::string& xUF() const { return FxUF; }
  const std::string& xNomeURL_H() const { return FxNomeURL_H; }
  const std::string& xNomeURL_P() const { return FxNomeURL_P; }
  const std::string& Banco_P() const { return FBanco_P; }
  const std::string& Banco_H() const { return FBanco_H; }

  // Set by the host.
  std::string SenhaWeb, UserWeb;
  std::string CNPJPrefeitura;
  bool ConsultaLoteAposEnvio = false;
  std::string PathIniCidades;   // folder of the city list (empty: the program's, else built in)
  std::string PathIniProvedor;  // folder of the provider files (empty: the program's, else built in)
  TEmitenteConfNFSe Emitente;
  TConfigRemover ConfigRemover;
  std::string Key, Auth, RequestId;
  int Resposta = 0;

 private:
  int FCodigoMunicipio = 0;
  TnfseProvedor FProvedor = proNenhum;
  std::string FxLinkURL_H, FxLinkURL_P, FxProvedor, FxMunicipio, FxUF, FxNomeURL_H, FxNomeURL_P;
  std::string FBanco_P, FBanco_H;
};

// The file section with the folders of the older NFS-e files.
class TArquivosConfNFSe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfNFSe(dfe::TConfiguracoes* AConfiguracoes);

  // The base's copy, then the eight properties below.
  using dfe::TArquivosConf::Assign;
  void Assign(const TArquivosConfNFSe& DeArquivosConfNFSe);

  // The folders (made when missing). With its own folder set, each is the base's folder rule
  // on it with its literal ("NFSe", "Recibos", "Notas", "Can"), which is added only when
  // AdicionarLiteral is on. With its own folder empty, RPS, NFS-e and cancellation files go to
  // a sub-folder "Recibos", "Notas" or "Can" always added below the general folder's result.
  std::string GetPathGer(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathRPS(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathNFSe(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathCan(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");

  bool EmissaoPathNFSe = false;  // the dated sub-folders follow the note's issue date
  bool SalvarApenasNFSeProcessadas = false;
  std::string PathGer, PathRPS, PathNFSe, PathCan;
  bool NomeLongoNFSe = false;
  bool TabServicosExt = false;  // service descriptions from the external table file

 private:
  std::string PastaDoServico(const std::string& APropria, const char* ALiteral, rtl::TDateTime Data,
                             const std::string& CNPJ, const std::string& IE);
};

// The configuration of the older NFS-e component; its built-in address list is
// "OrvoNFSeServicos" (all addresses empty: the ones in use come from the provider file).
class TConfiguracoesNFSe : public dfe::TConfiguracoes {
 public:
  explicit TConfiguracoesNFSe(foundation::TOrvoComponent* AOwner = nullptr);

  TGeralConfNFSe& Geral() const;
  TArquivosConfNFSe& Arquivos() const;

  // Copies the general, web-services, certificates and files sections, in this order; the
  // technical contact is not copied. A copy through the base class is the base's.
  using dfe::TConfiguracoes::Assign;
  void Assign(const TConfiguracoesNFSe& DeConfiguracoesNFSe);

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;
};

}  // namespace orvo::nfse_legacy
