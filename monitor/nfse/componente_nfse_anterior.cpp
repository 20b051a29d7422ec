// monitor/nfse/componente_nfse_anterior.cpp — the window's older NFS-e component.
#include "monitor/nfse/componente_nfse_anterior.h"

#include "foundation/base.h"
#include "monitor/core/nfe_monitor.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"

namespace orvo::monitor {

TComponenteNFSeAntigo::TComponenteNFSeAntigo()
    : FNFSe(std::make_unique<orvo::nfse_legacy::TOrvoNFSe>()),
      FDANFSe(std::make_unique<orvo::nfse_legacy::TOrvoNFSeDANFSeRL>()) {
  FNFSe->SetDANFSE(FDANFSe.get());
  // The program's own choices for this component, which the settings never change: the batch is
  // queried after its send, its reply waited for 3 s at first and asked for up to 10 times (the
  // wait adjusted to the city's), the descriptions break at "|", and the files go to monthly
  // folders ordered by date, model and literal.
  orvo::nfse_legacy::TConfiguracoesNFSe& conf = FNFSe->Configuracoes();
  conf.Geral().ConsultaLoteAposEnvio = true;
  orvo::dfe::TWebServicesConf& ws = conf.WebServices();
  ws.AguardarConsultaRet = 3000;
  ws.SetTentativas(10);
  ws.AjustaAguardaConsultaRet = true;
  ws.QuebradeLinha = "|";
  orvo::nfse_legacy::TArquivosConfNFSe& arquivos = conf.Arquivos();
  arquivos.SetSepararPorMes(true);
  arquivos.OrdenacaoPath.Clear();
  for (orvo::dfe::TTagOrdenacaoPath nivel : {orvo::dfe::opData, orvo::dfe::opModelo, orvo::dfe::opLiteral})
    arquivos.OrdenacaoPath.Add()->Item = nivel;
}

TComponenteNFSeAntigo::~TComponenteNFSeAntigo() {
  // Unlinked first, so neither side is left pointing at the other.
  FNFSe->SetDANFSE(nullptr);
}

orvo::dfe::TConfiguracoes& TComponenteNFSeAntigo::ConfiguracoesDFe() { return FNFSe->Configuracoes(); }

void TComponenteNFSeAntigo::SetPastas(const TPastasNFSe& pastas) {
  orvo::nfse_legacy::TConfiguracoesNFSe& conf = FNFSe->Configuracoes();
  orvo::nfse_legacy::TGeralConfNFSe& geral = conf.Geral();
  geral.Salvar = pastas.Salvar;
  geral.PathIniCidades = pastas.PathIniCidades;
  geral.PathIniProvedor = pastas.PathIniProvedor;
  orvo::nfse_legacy::TArquivosConfNFSe& arquivos = conf.Arquivos();
  AplicarPastasNFSe(arquivos, pastas);
  arquivos.SalvarApenasNFSeProcessadas = pastas.SalvarApenasNFSeProcessadas;
}

void TComponenteNFSeAntigo::SetCodigoMunicipio(int32_t codigo) { FCodigoMunicipio = codigo; }

void TComponenteNFSeAntigo::SetConfigMunicipio() {
  orvo::nfse_legacy::TGeralConfNFSe& geral = FNFSe->Configuracoes().Geral();
  // Storing a code reads its municipality; no code is told as a municipality not found.
  geral.SetCodigoMunicipio(FCodigoMunicipio);
  if (FCodigoMunicipio == 0) geral.SetConfigMunicipio();
}

void TComponenteNFSeAntigo::SetChaveAcesso(const std::string& chave) {
  FNFSe->Configuracoes().Geral().Emitente.WebChaveAcesso = chave;
}

void TComponenteNFSeAntigo::SetCNPJPrefeitura(const std::string& cnpj) {
  FNFSe->Configuracoes().Geral().CNPJPrefeitura = cnpj;
}

void TComponenteNFSeAntigo::SetRetirarAcentos(bool retirar) {
  FNFSe->Configuracoes().Geral().RetirarAcentos = retirar;
}

void TComponenteNFSeAntigo::SetPathPDFDANFSe(const std::string& pasta) { FDANFSe->SetPathPDF(pasta); }

bool TComponenteNFSeAntigo::TemDANFSe() const { return FNFSe->DANFSE() != nullptr; }

void TComponenteNFSeAntigo::ConfigurarDANFSe(const TAjustesDANFSe& ajustes) {
  FDANFSe->Logo = ajustes.Logo;
  if (ajustes.PrestLogo) FDANFSe->PrestLogo = *ajustes.PrestLogo;
  FDANFSe->Prefeitura = ajustes.Prefeitura;
}

void RegistrarComponenteNFSeAntigo(TfrmOrvoNfeMonitor& monitor) {
  monitor.OrvoNFSe1 =
      std::make_unique<TComponenteNFSeAntigoAdiado>([] { return std::make_unique<TComponenteNFSeAntigo>(); });
}

orvo::nfse_legacy::TOrvoNFSe& ComponenteNFSeAntigo(const TfrmOrvoNfeMonitor& monitor) {
  auto* componente = dynamic_cast<TComponenteNFSeAntigoAdiado*>(monitor.OrvoNFSe1.get());
  if (componente == nullptr)
    throw orvo::foundation::EOrvoException("Componente NFS-e anterior não registrado no monitor");
  auto* adaptador = dynamic_cast<TComponenteNFSeAntigo*>(&componente->Adaptador());
  if (adaptador == nullptr)
    throw orvo::foundation::EOrvoException("Componente NFS-e anterior não registrado no monitor");
  return adaptador->Componente();
}

}  // namespace orvo::monitor
