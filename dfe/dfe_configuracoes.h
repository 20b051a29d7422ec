// dfe/dfe_configuracoes.h — the configuration every fiscal-document component owns: general
// settings, web services, certificate, files and folders, technical contact. It saves itself to
// and reads itself from an INI file ("DFe", "Proxy" and the family's own section), copies itself
// from another configuration, and pushes every certificate, proxy, time-out, TLS and library
// setting into the owner's security facade the moment it changes.
//
// Each family derives its own configuration and sections and overrides the section factories;
// the sections are made on first use, so the family's factories are the ones called.
//
// Secrets: the certificate password is held scrambled in memory; in the INI both passwords are
// scrambled and Base64-encoded, the certificate one never under an empty key (the shell's key
// applies when the configuration has none), and a new INI file is created readable by its owner
// only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_ssl_base.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::dfe {

class TOrvoDFe;
class TDFeSSL;
class TConfiguracoes;

// The typed reads of a configuration INI (the components' LerIni): a key absent or blank keeps
// `atual`; one whose text is no value of its kind is an error naming it (EOrvoException,
// "[NFe] SalvarGer="sim": não é 0 (desligado) nem 1 (ligado)", "[NFe] Timeout="5s": não é um número
// inteiro"), never the current value in silence. A switch is "0" or "1", as GravarIni writes it.
bool LerLogicoDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, bool atual);
int32_t LerInteiroDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                 int32_t atual);
int64_t LerInteiro64DaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                   int64_t atual);
// An ordinal of an enumeration of `quantos` values: a number outside them is refused as well,
// "[NFe] VersaoDF="9": fora de 0 a 3".
int32_t LerOrdinalDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                 int quantos, int32_t atual);

// The key the certificate password is scrambled with in the INI when a configuration has no
// ChaveCryptINI of its own: the monitor's key for its stored secrets. Process-wide; the shell
// sets it at start (it has a built-in default).
std::string ChaveCryptINIPadrao();
void DefinirChaveCryptINIPadrao(const std::string& Chave);

// Legacy one-word choice of the three libraries.
enum TSSLLib : uint8_t { libNone, libOpenSSL, libCapicom, libCapicomIndy, libWinCrypt, libCustom };

class TGeralConf : public foundation::TOrvoComponent {
 public:
  explicit TGeralConf(TConfiguracoes* AConfiguracoes);

  virtual void Assign(const TGeralConf& DeGeralConf);
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni);

  TSSLLib SSLLib() const { return FSSLLib; }
  // Sets the three libraries by the legacy table (libCustom changes none).
  void SetSSLLib(TSSLLib AValue);
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);

  TOrvoTipoEmissao FormaEmissao = TOrvoTipoEmissao::teNormal;
  // The emission form's numeric tpEmis code.
  int FormaEmissaoCodigo() const;
  bool Salvar = true;
  bool ExibirErroSchema = true;
  // The default template when the stored one is empty or has no placeholder.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& AValue) { FFormatoAlerta = AValue; }
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

 protected:
  TConfiguracoes* FConfiguracoes;

 private:
  void DerivarSSLLib();

  TSSLLib FSSLLib = libNone;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  bool FDerivando = true;  // off while SetSSLLib sets the three libraries
  std::string FFormatoAlerta;
};

class TWebServicesConf : public foundation::TOrvoComponent {
 public:
  explicit TWebServicesConf(TConfiguracoes* AConfiguracoes);

  // The service-address text of the file named by Arquivos.IniServicos (empty when none).
  virtual std::string LerParamsDoArquivo();
  // The built-in service-address text named by ResourceName.
  virtual std::string LerParamsDoRecurso();
  virtual void Assign(const TWebServicesConf& DeWebServicesConf);
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni, bool ValidarAmbiente = false);
  // Fills Params from the file, else from the built-in resource.
  virtual void LerParams();

  bool Visualizar = false;
  const std::string& UF() const { return FUF; }
  // Only one of the 27 state abbreviations, written exactly, is taken; anything else is ignored.
  void SetUF(const std::string& AValue);
  int UFCodigo() const { return FUFCodigo; }
  TOrvoTipoAmbiente Ambiente = TOrvoTipoAmbiente::taHomologacao;
  // 1 production, 2 homologation.
  int AmbienteCodigo() const;
  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& AValue);
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& AValue);
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& AValue);
  const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const std::string& AValue);
  uint32_t AguardarConsultaRet = 0;
  int32_t Tentativas() const { return FTentativas; }
  // Above 0 kept, anything else 5.
  void SetTentativas(int32_t AValue);
  uint32_t IntervaloTentativas() const { return FIntervaloTentativas; }
  // Above 1000 kept, anything else 1000.
  void SetIntervaloTentativas(uint32_t AValue);
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;
  rtl::TStringList Params;
  // Where Params came from: the service-list file read, or empty for the built-in list
  // (ResourceName). Messages about a missing service name it.
  std::string ArquivoParams;
  int32_t TimeOut() const { return FTimeOut; }
  void SetTimeOut(int32_t AValue);
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool AValue);
  std::string QuebradeLinha = "|";
  foundation::TTimeZoneConf TimeZoneConf;
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType AValue);
  // Check the tax service's certificate chain and name (on by default); turning it off is
  // logged at every exchange.
  bool VerificarServidor() const { return FVerificarServidor; }
  void SetVerificarServidor(bool AValue);
  // A PEM file of further roots trusted for the tax services (the ICP-Brasil chain); empty for
  // the system's roots only.
  const std::string& ArquivoCA() const { return FArquivoCA; }
  void SetArquivoCA(const std::string& AValue);
  std::string ResourceName = "OrvoServicos";

 protected:
  TConfiguracoes* FConfiguracoes;

 private:
  std::string FUF = "SP";
  int FUFCodigo = 35;
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int32_t FTentativas = 5;
  uint32_t FIntervaloTentativas = 1000;
  int32_t FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = LT_TLSv1_2;
  bool FVerificarServidor = true;
  std::string FArquivoCA;
};

class TCertificadosConf : public foundation::TOrvoComponent {
 public:
  explicit TCertificadosConf(TConfiguracoes* AConfiguracoes);

  virtual void Assign(const TCertificadosConf& DeCertificadosConf);
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni);

  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& AValue);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  // Stored without blanks, upper-cased and trimmed.
  void SetNumeroSerie(const std::string& AValue);
  // The password, unscrambled for the caller.
  std::string Senha() const;
  // Kept scrambled under a key made when it is set; a changed password goes to the facade.
  void SetSenha(const std::string& AValue);
  bool VerificarValidade = true;
  // Where the store-based crypto back ends find certificates on this host: a folder of PKCS#12
  // and PEM files, and the PKCS#11 module of the tokens (empty for none); each goes to the facade.
  const std::string& PastaCertificados() const { return FPastaCertificados; }
  void SetPastaCertificados(const std::string& AValue);
  const std::string& ModuloPKCS11() const { return FModuloPKCS11; }
  void SetModuloPKCS11(const std::string& AValue);

 protected:
  TConfiguracoes* FConfiguracoes;

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie, FPastaCertificados, FModuloPKCS11;
  std::string FSenha;  // scrambled
  std::string FK;      // its key
};

// A level of the folder of a saved document.
enum TTagOrdenacaoPath : uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

// The display names of the levels.
std::string OrdenacaoPathParaTexto(TTagOrdenacaoPath AValue);

class TOrdenacaoPathItem {
 public:
  TTagOrdenacaoPath Item = opNenhum;
  void Assign(const TOrdenacaoPathItem& Source) { Item = Source.Item; }
};

// The explicit order of the folder levels.
class TOrdenacaoPath {
 public:
  TOrdenacaoPathItem* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TOrdenacaoPathItem* Items(int Index) const;
  void SetItems(int Index, const TOrdenacaoPathItem& AValue);
  void Clear() { FItems.clear(); }
  // Replaces the items by copies of the source's.
  void Assign(const TOrdenacaoPath& Source);

 private:
  std::vector<std::unique_ptr<TOrdenacaoPathItem>> FItems;
};

// Folder rules of downloaded documents: an empty PathDownload means PathSalvar.
class TDownloadConf {
 public:
  std::string PathDownload;
  bool SepararPorNome = false;
  void Assign(const TDownloadConf& Source) {
    PathDownload = Source.PathDownload;
    SepararPorNome = Source.SepararPorNome;
  }
};

class TArquivosConf : public foundation::TOrvoComponent {
 public:
  explicit TArquivosConf(TConfiguracoes* AConfiguracoes);

  virtual void Assign(const TArquivosConf& DeArquivosConf);
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni);
  // The folder of a document (made when missing): APath (or PathSalvar), then the levels of
  // OrdenacaoPath (filled from the flags when empty).
  virtual std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ = "",
                              const std::string& IE = "", rtl::TDateTime Data = 0,
                              const std::string& ModeloDescr = "");
  // The folder of a downloaded document ("Down"), and of a downloaded event ("Evento", with
  // AdicionarLiteral followed by the event's name).
  std::string GetPathDownload(const std::string& xNome = "", const std::string& CNPJ = "",
                              const std::string& IE = "", rtl::TDateTime Data = 0);
  std::string GetPathDownloadEvento(TOrvoTipoEvento tipoEvento, const std::string& xNome = "",
                                    const std::string& CNPJ = "", const std::string& IE = "",
                                    rtl::TDateTime Data = 0);

  // Each read trims the stored text and ends it with the folder separator; with an owner an
  // empty one gives the program folder + "Docs" (respectively "Schemas").
  std::string PathSalvar() const;
  void SetPathSalvar(const std::string& AValue) { FPathSalvar = AValue; }
  std::string PathSchemas() const;
  void SetPathSchemas(const std::string& AValue) { FPathSchemas = AValue; }
  // With an owner an empty one gives the program folder + WebServices.ResourceName + ".ini".
  std::string IniServicos() const;
  void SetIniServicos(const std::string& AValue) { FIniServicos = AValue; }
  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  bool SepararPorMes() const { return FSepararPorMes; }
  // False also clears SepararPorDia.
  void SetSepararPorMes(bool AValue);
  bool SepararPorDia() const { return FSepararPorDia; }
  // True also sets SepararPorMes.
  void SetSepararPorDia(bool AValue);
  TOrdenacaoPath OrdenacaoPath;
  TDownloadConf DownloadDFe;

 protected:
  // An event folder: the folder GetPath gave, followed by the event's name with
  // AdicionarLiteral; made when missing unless a TPastasSemCriar lives.
  std::string PastaDoEvento(const std::string& dir, TOrvoTipoEvento tipoEvento) const;

  TConfiguracoes* FConfiguracoes;

 private:
  std::string BasePathDownload(const std::string& xNome);

  mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
};

// The technical contact's security code; the CSRT is stored scrambled.
class TRespTecConf : public foundation::TOrvoComponent {
 public:
  explicit TRespTecConf(TConfiguracoes* AConfiguracoes);
  virtual void Assign(const TRespTecConf& DeRespTecConf);
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni);

  int32_t IdCSRT = 0;
  std::string CSRT;

 protected:
  TConfiguracoes* FConfiguracoes;
};

class TConfiguracoes : public foundation::TOrvoComponent {
 public:
  // An owner that is not a TOrvoDFe raises "Owner de TConfiguracoes deve ser do tipo TOrvoDFe".
  explicit TConfiguracoes(foundation::TOrvoComponent* AOwner, const std::string& aSessaoIni = "");
  ~TConfiguracoes() override;

  // The sections, made on first use through the factories (in the order general, web services,
  // certificates, files, technical contact).
  TGeralConf& Geral() const;
  TWebServicesConf& WebServices() const;
  TCertificadosConf& Certificados() const;
  TArquivosConf& Arquivos() const;
  TRespTecConf& RespTec() const;
  const std::string& SessaoIni() const { return FSessaoIni; }
  // Key of the passwords written to the INI.
  std::string ChaveCryptINI;

  virtual void Assign(const TConfiguracoes& DeConfiguracoes);
  // A file-backed INI that does not exist yet is created readable by its owner only.
  virtual void GravarIni(rtl::TMemIniFile& AIni) const;
  virtual void LerIni(const rtl::TMemIniFile& AIni, bool ValidarAmbiente = false);
  // Loads a service-address file into WebServices.Params; a missing file raises
  // "Arquivo de Parâmetro não encontrado: " + name.
  void LerParams(const std::string& NomeArqParams);

  // The owning component, or nullptr.
  TOrvoDFe* OwnerDFe() const { return FOwnerDFe; }
  // The owner's facade, or nullptr without an owner.
  TDFeSSL* SSL() const;
  // The key the certificate password is scrambled with in the INI.
  std::string ChaveDaSenhaNoIni() const;

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeralConf();
  virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
  virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
  virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();
  virtual std::unique_ptr<TRespTecConf> CriarRespTecConf();

 private:
  void CriarSecoes() const;

  TOrvoDFe* FOwnerDFe = nullptr;
  std::string FSessaoIni;
  mutable bool FCriando = false;
  mutable std::unique_ptr<TGeralConf> FGeralConf;
  mutable std::unique_ptr<TWebServicesConf> FWebServicesConf;
  mutable std::unique_ptr<TCertificadosConf> FCertificadosConf;
  mutable std::unique_ptr<TArquivosConf> FArquivosConf;
  mutable std::unique_ptr<TRespTecConf> FRespTecConf;
};

}  // namespace orvo::dfe
