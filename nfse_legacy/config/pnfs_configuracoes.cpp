#include "nfse_legacy/config/pnfs_configuracoes.h"

#include <filesystem>
#include <system_error>

#include "dfe/dfe_pastas_sem_criar.h"

namespace orvo::nfse_legacy {

// ---- TEmitenteConfNFSe -------------------------------------------------------------------------

void TEmitenteConfNFSe::Assign(const TEmitenteConfNFSe& Source) {
  if (&Source == this) return;
  CNPJ = Source.CNPJ;
  InscMun = Source.InscMun;
  RazSocial = Source.RazSocial;
  WebUser = Source.WebUser;
  WebSenha = Source.WebSenha;
  WebFraseSecr = Source.WebFraseSecr;
  WebChaveAcesso = Source.WebChaveAcesso;
  DadosEmitente.Assign(Source.DadosEmitente);
}

// ---- TGeralConfNFSe ----------------------------------------------------------------------------

TGeralConfNFSe::TGeralConfNFSe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TGeralConf(AConfiguracoes) {}

void TGeralConfNFSe::Assign(const TGeralConfNFSe& De) {
  dfe::TGeralConf::Assign(De);
  FProvedor = De.FProvedor;
  Emitente.Assign(De.Emitente);
}

void TGeralConfNFSe::SetCodigoMunicipio(int AValue) {
  FCodigoMunicipio = AValue;
  if (AValue != 0) SetConfigMunicipio();
}

// ---- TArquivosConfNFSe -------------------------------------------------------------------------

TArquivosConfNFSe::TArquivosConfNFSe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TArquivosConf(AConfiguracoes) {}

void TArquivosConfNFSe::Assign(const TArquivosConfNFSe& De) {
  dfe::TArquivosConf::Assign(De);
  EmissaoPathNFSe = De.EmissaoPathNFSe;
  SalvarApenasNFSeProcessadas = De.SalvarApenasNFSeProcessadas;
  PathGer = De.PathGer;
  PathRPS = De.PathRPS;
  PathNFSe = De.PathNFSe;
  PathCan = De.PathCan;
  NomeLongoNFSe = De.NomeLongoNFSe;
  TabServicosExt = De.TabServicosExt;
}

std::string TArquivosConfNFSe::PastaDoServico(const std::string& APropria, const char* ALiteral, rtl::TDateTime Data,
                                              const std::string& CNPJ, const std::string& IE) {
  if (!APropria.empty()) return GetPath(APropria, ALiteral, CNPJ, IE, Data, "");
  // Below the general folder the sub-folder is always there, whatever AdicionarLiteral says.
  std::string pasta = (std::filesystem::path(GetPathGer(Data, CNPJ, IE)) / ALiteral).string();
  if (dfe::TPastasSemCriar::Ativo()) return pasta;
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);  // a folder that cannot be made shows when a file is saved
  return pasta;
}

std::string TArquivosConfNFSe::GetPathGer(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathGer, "NFSe", CNPJ, IE, Data, "");
}

std::string TArquivosConfNFSe::GetPathRPS(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return PastaDoServico(PathRPS, "Recibos", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathNFSe(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return PastaDoServico(PathNFSe, "Notas", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathCan(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return PastaDoServico(PathCan, "Can", Data, CNPJ, IE);
}

// ---- TConfiguracoesNFSe ------------------------------------------------------------------------

TConfiguracoesNFSe::TConfiguracoesNFSe(foundation::TOrvoComponent* AOwner) : dfe::TConfiguracoes(AOwner) {
  WebServices().ResourceName = "OrvoNFSeServicos";
}

TGeralConfNFSe& TConfiguracoesNFSe::Geral() const {
  return static_cast<TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}

TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() const {
  return static_cast<TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesNFSe::Assign(const TConfiguracoesNFSe& De) {
  Geral().Assign(De.Geral());
  WebServices().Assign(De.WebServices());
  Certificados().Assign(De.Certificados());
  Arquivos().Assign(De.Arquivos());
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesNFSe::CriarGeralConf() {
  return std::make_unique<TGeralConfNFSe>(this);
}

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesNFSe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfNFSe>(this);
}

}  // namespace orvo::nfse_legacy
