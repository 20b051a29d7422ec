// nfse_legacy/danfse/pnfs_danfse_class.cpp
#include "nfse_legacy/danfse/pnfs_danfse_class.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

TOrvoNFSeDANFSeClass::TOrvoNFSeDANFSeClass(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {}

TOrvoNFSeDANFSeClass::~TOrvoNFSeDANFSeClass() {
  // The component must not keep pointing at a printer that is gone.
  if (FOrvoNFSe && FOrvoNFSe->DANFSE() == this) FOrvoNFSe->SetDANFSE(nullptr);
  AvisarRemocao();
}

void TOrvoNFSeDANFSeClass::SetOrvoNFSe(foundation::TOrvoComponent* AValue) {
  if (AValue == FOrvoNFSe) return;
  auto* novo = dynamic_cast<TOrvoNFSeDono*>(AValue);
  if (AValue && !novo) throw foundation::EOrvoException("OrvoDANFSe.NFSe deve ser do tipo TOrvoNFSe");
  TOrvoNFSeDono* antigo = FOrvoNFSe;
  if (antigo) RemoveFreeNotification(antigo);
  FOrvoNFSe = novo;
  // Only this printer's own link is undone: another printer linked there stays linked.
  if (antigo && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
  if (novo) {
    FreeNotification(novo);
    novo->SetDANFSE(this);
  }
}

void TOrvoNFSeDANFSeClass::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFeReport::Notification(AComponent);
  if (FOrvoNFSe && AComponent == static_cast<const foundation::TOrvoComponent*>(FOrvoNFSe)) FOrvoNFSe = nullptr;
}

std::string TOrvoNFSeDANFSeClass::MontarPastaPDF(const std::string& APasta) {
  if (!FOrvoNFSe || FOrvoNFSe->NotasFiscais().Count() == 0) return APasta;
  const TNFSe& nota = FOrvoNFSe->NotasFiscais().Items(0).NFSe();
  TConfiguracoesNFSe& conf = FOrvoNFSe->Configuracoes();
  TArquivosConfNFSe& arquivos = conf.Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFSe ? nota.DataEmissao : rtl::Now();
  const std::string literal = arquivos.AdicionarLiteral ? FOrvoNFSe->GetNomeModeloDFe() : std::string();
  const TIdentificacaoPrestador& prestador = nota.PrestadorServico.IdentificacaoPrestador;
  return arquivos.GetPath(APasta, literal, foundation::FiltrarDigitos(prestador.Cnpj),
                          foundation::FiltrarDigitos(prestador.InscricaoEstadual), data, "");
}

void TOrvoNFSeDANFSeClass::VisualizarDANFSe(TNFSe* /*NFSe*/) { throw foundation::EOrvoException("VisualizarDANFSe"); }

void TOrvoNFSeDANFSeClass::ImprimirDANFSe(TNFSe* /*NFSe*/) { throw foundation::EOrvoException("ImprimirDANFSe"); }

void TOrvoNFSeDANFSeClass::ImprimirDANFSePDF(TNFSe* /*NFSe*/) {
  throw foundation::EOrvoException("ImprimirDANFSePDF");
}

}  // namespace orvo::nfse_legacy
