// nfse/danfse/nfse_danfse_rl.cpp
#include "nfse/danfse/nfse_danfse_rl.h"

#include <filesystem>

#include "foundation/util_filesio.h"
#include "nfse/danfse/danfse_rl.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {

TLayoutDANFSe EscolherLayoutDANFSe(TnfseProvedor AProvedor, TTipoDANFSE ATipoDANFSE, TLayout ALayout) {
  if (AProvedor == TnfseProvedor::proPadraoNacional || ATipoDANFSE == TTipoDANFSE::tpPadraoNacional ||
      ALayout == TLayout::loPadraoNacional)
    return TLayoutDANFSe::ldPadraoNacional;
  if (AProvedor == TnfseProvedor::proISSNet) return TLayoutDANFSe::ldISSnet;
  if (AProvedor == TnfseProvedor::proSimplISS) return TLayoutDANFSe::ldSimplISS;
  return TLayoutDANFSe::ldRetrato;
}

TOrvoNFSeXDANFSeRL::TOrvoNFSeXDANFSeRL(foundation::TOrvoComponent* AOwner) : TOrvoNFSeXDANFSeClass(AOwner) {}

TOrvoNFSeXDANFSeRL::~TOrvoNFSeXDANFSeRL() = default;

std::vector<const TNFSe*> TOrvoNFSeXDANFSeRL::NotasAImprimir(const TNFSe* NFSe) const {
  TOrvoNFSeX* componente = OrvoNFSe();
  if (!componente) throw EOrvoNFSeException("Componente OrvoNFSe não associado ao DANFSe.");
  if (NFSe) return {NFSe};
  const TNotasFiscais& lista = componente->NotasFiscais();
  if (lista.Count() == 0) throw EOrvoNFSeException("Nenhuma NFS-e carregada para imprimir o DANFSe.");
  std::vector<const TNFSe*> notas;
  for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i)->NFSe());
  return notas;
}

TLayoutDANFSe TOrvoNFSeXDANFSeRL::LayoutDaImpressao() {
  TOrvoNFSeX* componente = OrvoNFSe();
  if (!componente) return EscolherLayoutDANFSe(Provedor, TipoDANFSE, TLayout::loABRASF);
  return EscolherLayoutDANFSe(Provedor, TipoDANFSE, componente->Configuracoes().Geral().Layout());
}

TLayoutDANFSe TOrvoNFSeXDANFSeRL::IniciarImpressao(const std::vector<const TNFSe*>& notas) {
  SetDadosPrestador(notas.front());
  Provedor = OrvoNFSe()->Configuracoes().Geral().Provedor;
  return LayoutDaImpressao();
}

void TOrvoNFSeXDANFSeRL::ImprimirDANFSe(const TNFSe* NFSe) {
  const std::vector<const TNFSe*> notas = NotasAImprimir(NFSe);
  const TLayoutDANFSe layout = IniciarImpressao(notas);
  TImpressaoEmCurso emCurso(*this);
  TfrlXDANFSeRL::Imprimir(layout, *this, notas);
}

void TOrvoNFSeXDANFSeRL::ImprimirDANFSePDF(const TNFSe* NFSe) {
  const std::vector<const TNFSe*> notas = NotasAImprimir(NFSe);
  const TLayoutDANFSe layout = IniciarImpressao(notas);
  TImpressaoEmCurso emCurso(*this);
  for (const TNFSe* nota : notas) {
    // Named as the note's file: the name it was saved under (a note saved beside another of its
    // name has one of its own), else the name the component gives it; kept to a plain file name
    // inside the PDF folder.
    std::string padrao = OrvoNFSe()->NomeArquivoNota(nota) + "-nfse.pdf";
    const TNotasFiscais& lista = OrvoNFSe()->NotasFiscais();
    for (int i = 0; i < lista.Count(); ++i) {
      if (&lista.Items(i)->NFSe() != nota) continue;
      const std::string salvo = foundation::NomeArquivoSeguro(std::filesystem::path(lista.Items(i)->NomeArq).stem().string());
      if (salvo.size() > 5 && salvo.ends_with("-nfse")) padrao = salvo + ".pdf";
    }
    const std::string arquivo = foundation::MontarNomeDeArquivo(PathPDF(), padrao, NomeDocumento(), ".pdf");
    SetArquivoPDF(arquivo);
    TfrlXDANFSeRL::SalvarPDF(layout, *this, *nota, arquivo);
  }
}

void TOrvoNFSeXDANFSeRL::ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe) {
  const std::vector<const TNFSe*> notas = NotasAImprimir(NFSe);
  const TLayoutDANFSe layout = IniciarImpressao(notas);
  TImpressaoEmCurso emCurso(*this);
  for (const TNFSe* nota : notas) TfrlXDANFSeRL::SalvarPDF(layout, *this, *nota, AStream);
}

}  // namespace orvo::nfse
