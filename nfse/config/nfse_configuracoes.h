// nfse/config/nfse_configuracoes.h — the configuration of the multi-provider NFS-e component:
// the shared fiscal-document configuration with an NFS-e general section (the municipality and
// what it resolves to, the issuer and its web-service credentials, layout and signing choices)
// and an NFS-e files section. Everything is stored in the INI section "NFSe".
//
// Setting a non-zero CodigoMunicipio resolves the municipality through the municipality table
// "OrvoNFSeXServicos" (the file named by Arquivos.IniServicos when it exists, else the built-in
// one, loaded once per component): name, state, provider, layout version and Params; the owning
// component then selects the provider.
//
// The web-service credentials (WSSenha, WSFraseSecr, WSChaveAcesso, WSChaveAutoriz) are secrets:
// in the INI they are scrambled with the key of the configuration's stored passwords and
// Base64-encoded behind the mark "crypt:"; a value without the mark, as older files hold it, is
// read as it stands. A new INI file is created readable by its owner only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "dfe/exceptions.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

// The exception of the NFS-e component (and of its configuration).
class EOrvoNFSeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
};

// What a configuration asks of the NFS-e component that owns it: the municipality table loaded,
// and the provider in use told of a version or of the extended services table. The component
// implements it; the configuration reaches it through its owner and does nothing without one.
class IComponenteConfNFSe {
 public:
  // Loads the municipality table into the configuration's service list (TOrvoNFSeX::LerCidades).
  virtual void LerCidades() = 0;
  // Chooses the provider of the configured municipality (TOrvoNFSeX::SetProvider).
  virtual void SetProvider() = 0;
  // The layout the provider in use writes; none without a provider.
  virtual std::optional<TLayout> LayoutDoProvedor() const = 0;
  // The version the provider in use serves for AVersao: AVersao when it supports it, else ve100;
  // AVersao itself without a provider.
  virtual TVersaoNFSe VersaoServida(TVersaoNFSe AVersao) const = 0;
  // Hands the version set to the provider in use (its AlteraVersao); nothing without one.
  virtual void VersaoAlterada(TVersaoNFSe AVersao) = 0;
  // Hands the switch of the extended services table to the provider in use; nothing without one.
  virtual void TabServicosExtAlterada(bool AValor) = 0;

 protected:
  ~IComponenteConfNFSe() = default;
};

// What the chosen provider requires, which services it offers (ObterDANFSE stays with the
// provider) and its particularities: the provider's own sets, all false until a provider is chosen.
using TAutenticacao = TOrvoNFSeXAutenticacao;
using TServicosDispobilizados = TOrvoNFSeXServicosDispobilizados;
using TParticularidades = TOrvoNFSeXParticularidades;

struct TDadosEmitente {
  std::string NomeFantasia;
  std::string InscricaoEstadual;
  std::string Endereco;
  std::string Numero;
  std::string CEP;
  std::string Bairro;
  std::string Complemento;
  std::string Municipio;
  std::string UF;
  std::string CodigoMunicipio;
  std::string Telefone;
  std::string Email;
};

// The issuer and its web-service credentials.
struct TEmitenteConfNFSe {
  std::string CNPJ;
  std::string InscMun;
  std::string CodigoImobiliario;
  std::string RazSocial;
  std::string WSUser;
  std::string WSSenha;
  std::string WSFraseSecr;
  std::string WSChaveAcesso;
  std::string WSChaveAutoriz;
  TDadosEmitente DadosEmitente;
  void Assign(const TEmitenteConfNFSe& Source) { *this = Source; }
};

// The municipality table as the lines it was loaded from and their parsed form.
struct TTabelaMunicipiosNFSe {
  rtl::TStringList Linhas;
  rtl::TMemIniFile Ini;
};
// The parsed table of these lines: parsed the first time the process meets them, then shared by
// every configuration that loads the same lines (the built-in table, or the same file).
std::shared_ptr<const TTabelaMunicipiosNFSe> TabelaMunicipiosCompartilhada(const rtl::TStringList& ALinhas);
// Fills AWebServices.Params and ArquivoParams with the municipality table as reading it would:
// the file AArquivo (Arquivos.IniServicos) when it is one and not empty, else the built-in table.
// The built-in table is decoded and parsed once per process; a file is read every time and
// decoded and parsed again only when its bytes changed.
void LerTabelaMunicipios(dfe::TWebServicesConf& AWebServices, const std::string& AArquivo);

class TGeralConfNFSe : public dfe::TGeralConf {
 public:
  explicit TGeralConfNFSe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TGeralConf& DeGeralConf) override;
  // The NFS-e keys after the base ones; the version is not saved (it comes from the table).
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  // "CodigoMunicipio" is read and applied first (the municipality is resolved with the
  // LayoutNFSe in force), then the other keys, which do not resolve again.
  void LerIni(const rtl::TMemIniFile& AIni) override;

  int32_t CodigoMunicipio() const { return FCodigoMunicipio; }
  // Stores the code; a non-zero one resolves the municipality (LerParamsMunicipio).
  void SetCodigoMunicipio(int32_t AValue);
  // Resolves the municipality of CodigoMunicipio through the table. Raises EOrvoNFSeException
  // "Código do Município [<code>] não Encontrado." for a code the table lacks (or whose
  // provider names no provider) and "CodIBGE/Município: [<code>/<name>] não está associado a
  // nenhum Provedor." for a municipality without a provider. Does nothing without an owning
  // component.
  void LerParamsMunicipio();

  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TVersaoNFSe Versao() const { return FVersao; }
  // With a provider selected: the value when the provider supports it, else ve100, handed to
  // the provider's AlteraVersao. Without one: the value.
  void SetVersao(TVersaoNFSe AValue);
  const std::string& xProvedor() const { return FxProvedor; }
  const std::string& xMunicipio() const { return FxMunicipio; }
  const std::string& xUF() const { return FxUF; }
  // That the municipality's provider, in the version of the municipality table, is not one this
  // program carries: "Provedor Fiorilli versão 2.01 do município [1100023] Ariquemes/RO não está
  // disponível neste monitor."
  std::string MensagemProvedorIndisponivel() const;
  std::string CNPJPrefeitura;
  bool ConsultaLoteAposEnvio = true;
  bool ConsultaAposCancelar = true;
  TEmitenteConfNFSe Emitente;
  bool MontarPathSchema = true;
  TLayout Layout() const { return FLayout; }
  TLayoutNFSe LayoutNFSe = TLayoutNFSe::lnfsProvedor;
  TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
  // The municipality table as last loaded (parsed once per process for the same lines).
  const rtl::TMemIniFile& PIniParams() const;
  // What the chosen provider requires and offers; the component copies them from the provider.
  TAutenticacao Autenticacao{false};
  TServicosDispobilizados ServicosDisponibilizados;
  TFormatoDiscriminacao FormatoDiscriminacao = TFormatoDiscriminacao::fdNenhum;
  TParticularidades Particularidades;
  bool APIPropria() const { return FAPIPropria; }
  bool GerarTodasSecoes = false;
  bool Documentar = false;

 private:
  IComponenteConfNFSe* Componente() const;

  int32_t FCodigoMunicipio = 0;
  TVersaoNFSe FVersao = TVersaoNFSe::ve100;
  std::string FxProvedor, FxMunicipio, FxUF;
  TLayout FLayout = TLayout::loABRASF;
  // The municipality table PIniParams reads, shared with every configuration of the process
  // that loaded the same lines.
  std::shared_ptr<const TTabelaMunicipiosNFSe> FTabela;
  bool FAPIPropria = false;
};

class TArquivosConfNFSe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfNFSe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TArquivosConf& DeArquivosConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  // The folders of the family (made when missing): the general one ("NFSe" under PathGer, or the
  // save folder), and those of RPS ("Recibos"), notes ("Notas"), cancellations ("Can") and events
  // ("Eventos"), each under its own folder when set, else under the general one.
  std::string GetPathGer(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathRPS(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathNFSe(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathCan(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  std::string GetPathEvento(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");

  // Folders dated by the note's RPS issue date instead of today.
  bool EmissaoPathNFSe = false;
  std::string PathGer;
  std::string PathRPS;
  std::string PathNFSe;
  std::string PathCan;
  bool NomeLongoNFSe = false;
  bool TabServicosExt() const { return FTabServicosExt; }
  // Also passed to the current provider.
  void SetTabServicosExt(bool AValue);
  // The program folder + "TabServicos.ini" when empty (the value is then kept).
  std::string IniTabServicos() const;
  void SetIniTabServicos(const std::string& AValue) { FIniTabServicos = AValue; }

 private:
  std::string SubpastaDaGeral(const std::string& pasta, const std::string& literal, rtl::TDateTime Data,
                              const std::string& CNPJ, const std::string& IE);

  bool FTabServicosExt = false;
  mutable std::string FIniTabServicos;
};

class TConfiguracoesNFSe : public dfe::TConfiguracoes {
 public:
  // Section "NFSe", municipality table "OrvoNFSeXServicos".
  explicit TConfiguracoesNFSe(foundation::TOrvoComponent* AOwner = nullptr);

  TGeralConfNFSe& Geral() const;
  TArquivosConfNFSe& Arquivos() const;

  // Arquivos, Geral, WebServices and Certificados, in that order.
  void Assign(const dfe::TConfiguracoes& DeConfiguracoes) override;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;
};

}  // namespace orvo::nfse
