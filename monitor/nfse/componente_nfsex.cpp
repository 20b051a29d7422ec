// monitor/nfse/componente_nfsex.cpp — the window's multi-provider NFS-e component.
#include "monitor/nfse/componente_nfsex.h"

#include <sys/stat.h>

#include "foundation/base.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "nfse/nfse_danfse_class.h"

namespace orvo::monitor {

TComponenteNFSeX::TComponenteNFSeX() : FNFSe(std::make_unique<orvo::nfse::TOrvoNFSeX>()) {
  // A note's texts go to the city with their accents: the municipal schemas take UTF-8 text, and a
  // taker, description or address without them is not what the shop wrote. A provider whose layout
  // strips them does so in its own writer. The settings never change it afterwards.
  FNFSe->Configuracoes().Geral().RetirarAcentos = false;
}

TComponenteNFSeX::~TComponenteNFSeX() = default;

orvo::dfe::TConfiguracoes& TComponenteNFSeX::ConfiguracoesDFe() { return FNFSe->Configuracoes(); }

void TComponenteNFSeX::SetPastas(const TPastasNFSe& pastas) {
  orvo::nfse::TConfiguracoesNFSe& conf = FNFSe->Configuracoes();
  conf.Geral().Salvar = pastas.Salvar;
  orvo::nfse::TArquivosConfNFSe& arquivos = conf.Arquivos();
  AplicarPastasNFSe(arquivos, pastas);
  // The municipality table: a file of the user's own in the program folder, when there is one,
  // is read instead of the built-in table (as the NF-e's service list is); never a file that
  // happens to lie beside the executable. A changed name, or the same file rewritten, is read
  // again at the next resolution.
  const std::string tabela = PastaDoPrograma() + conf.WebServices().ResourceName + ".ini";
  struct stat st {};
  std::array<long long, 5> versao{};
  if (::stat(tabela.c_str(), &st) == 0)
    versao = {static_cast<long long>(st.st_dev), static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
              static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
  if (arquivos.IniServicos() != tabela || versao != FVersaoTabela) {
    FVersaoTabela = versao;
    arquivos.SetIniServicos(tabela);
    conf.WebServices().Params.Clear();
    FNFSe->DescartarIniParams();
  }
}

void TComponenteNFSeX::SetCodigoMunicipio(int32_t codigo) { FNFSe->Configuracoes().Geral().SetCodigoMunicipio(codigo); }

std::string TComponenteNFSeX::ProvedorIndisponivel() const {
  const orvo::nfse::TGeralConfNFSe& geral = FNFSe->Configuracoes().Geral();
  if (geral.CodigoMunicipio() == 0 || FNFSe->Provider() || geral.xMunicipio().empty()) return {};
  return geral.MensagemProvedorIndisponivel();
}

void TComponenteNFSeX::SetPathPDFDANFSe(const std::string& pasta) {
  FPathPDF = pasta;
  if (FNFSe->DANFSE() != nullptr) FNFSe->DANFSE()->SetPathPDF(pasta);
}

bool TComponenteNFSeX::TemDANFSe() const { return FNFSe->DANFSE() != nullptr; }

void TComponenteNFSeX::ConfigurarDANFSe(const TAjustesDANFSe& ajustes) {
  orvo::nfse::TOrvoNFSeXDANFSeClass* danfse = FNFSe->DANFSE();
  if (danfse == nullptr) return;
  danfse->Logo = ajustes.Logo;
  danfse->Prefeitura = ajustes.Prefeitura;
  danfse->SetPathPDF(FPathPDF);
}

void TComponenteNFSeX::DescarregarCertificado() { FNFSe->SSL().DescarregarCertificado(); }

void TComponenteNFSeX::SetEmitenteWS(const TCredenciaisNFSe& credenciais) {
  orvo::nfse::TEmitenteConfNFSe& emitente = FNFSe->Configuracoes().Geral().Emitente;
  emitente.WSUser = credenciais.Usuario;
  emitente.WSSenha = credenciais.Senha;
  emitente.WSChaveAcesso = credenciais.ChaveAcesso;
  emitente.WSChaveAutoriz = credenciais.ChaveAutoriz;
  emitente.WSFraseSecr = credenciais.FraseSecr;
}

void TComponenteNFSeX::SetCNPJPrefeitura(const std::string& cnpj) {
  FNFSe->Configuracoes().Geral().CNPJPrefeitura = cnpj;
}

void TComponenteNFSeX::SetLayoutProvedor() {
  FNFSe->Configuracoes().Geral().LayoutNFSe = orvo::nfse::TLayoutNFSe::lnfsProvedor;
}

void RegistrarComponenteNFSeX(TfrmOrvoNfeMonitor& monitor) {
  monitor.OrvoNFSeX1 = std::make_unique<TComponenteNFSeXAdiado>([] { return std::make_unique<TComponenteNFSeX>(); });
}

TComponenteNFSeXAdiado& InterfaceNFSeX(const TfrmOrvoNfeMonitor& monitor) {
  auto* componente = dynamic_cast<TComponenteNFSeXAdiado*>(monitor.OrvoNFSeX1.get());
  if (componente == nullptr) throw orvo::foundation::EOrvoException("Componente NFS-e não registrado no monitor");
  return *componente;
}

orvo::nfse::TOrvoNFSeX& ComponenteNFSeX(const TfrmOrvoNfeMonitor& monitor) {
  auto* componente = dynamic_cast<TComponenteNFSeX*>(&InterfaceNFSeX(monitor).Adaptador());
  if (componente == nullptr) throw orvo::foundation::EOrvoException("Componente NFS-e não registrado no monitor");
  return componente->Componente();
}

}  // namespace orvo::monitor
