// nfse_legacy/danfse/pnfs_danfse_rl_class.cpp
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"

#include <filesystem>
#include <string_view>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_retrato.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

TOrvoNFSeDANFSeRL::TOrvoNFSeDANFSeRL(foundation::TOrvoComponent* AOwner) : TOrvoNFSeDANFSeClass(AOwner) {}

TOrvoNFSeDono& TOrvoNFSeDANFSeRL::Componente() const {
  TOrvoNFSeDono* componente = OrvoNFSe();
  if (!componente) throw EOrvoNFSeException("Componente OrvoNFSe não associado ao DANFSe.");
  return *componente;
}

std::vector<TNFSe*> TOrvoNFSeDANFSeRL::NotasAImprimir(TNFSe* NFSe) const {
  if (NFSe) return {NFSe};
  const TNotasFiscais& lista = Componente().NotasFiscais();
  std::vector<TNFSe*> notas;
  notas.reserve(static_cast<size_t>(lista.Count()));
  for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i).NFSe());
  return notas;
}

void TOrvoNFSeDANFSeRL::ImprimirDANFSe(TNFSe* NFSe) {
  TOrvoNFSeDono& componente = Componente();
  TfrlDANFSeRLRetrato::QuebradeLinha(componente.Configuracoes().Geral().ConfigGeral.QuebradeLinha);
  TfrlDANFSeRLRetrato::Imprimir(*this, NotasAImprimir(NFSe));
}

std::string TOrvoNFSeDANFSeRL::NomeArquivoPDF(const std::string& APasta, const TNFSe& ANFSe, int AIndice) {
  const std::string pasta = foundation::PastaComBarra(APasta);
  const std::string documento = rtl::Trim(NomeDocumento());
  if (documento.empty()) {
    // The identifier comes from the note (a number a city hall or a file gave): it stays a plain
    // name inside the PDF folder.
    const std::string id = foundation::NomeArquivoSeguro(Componente().GetNumID(&ANFSe));
    // A note of a file the component named for it (its own name, "<issuer>-<municipality>-<number>"
    // of whichever municipality it was saved in, or the name of a note saved beside another of its
    // number, which holds its RPS too) has its DANFSe named as that file,
    // so two notes whose files differ (two municipalities', a note saved beside another) never
    // share a PDF; also when read back from that file with the RPS series its reply did not name.
    // A file named otherwise prints by the note as read from it.
    std::string proprio;
    try {
      proprio = Componente().NomeArquivoNota(&ANFSe);
    } catch (const std::exception&) {
    }
    const std::string numero = foundation::NomeArquivoSeguro(ANFSe.Numero);
    const TNotasFiscais& lista = Componente().NotasFiscais();
    for (int i = 0; i < lista.Count(); ++i) {
      if (&lista.Items(i).NFSe() != &ANFSe) continue;
      const std::string nome = foundation::NomeArquivoSeguro(std::filesystem::path(lista.Items(i).NomeArq).filename().string());
      const auto deste = [&nome](const std::string& prefixo) {
        return !prefixo.empty() && (nome == prefixo + "-nfse.xml" || nome.starts_with(prefixo + "-rps-"));
      };
      const size_t emissor = nome.find('-');
      const size_t municipio = emissor == std::string::npos ? emissor : nome.find('-', emissor + 1);
      const bool salvo = municipio != std::string::npos && emissor >= 11 && emissor <= 14 && municipio == emissor + 8 &&
                         foundation::FiltrarDigitos(nome.substr(0, municipio)).size() == municipio - 1 &&
                         !numero.empty() && deste(nome.substr(0, municipio + 1) + numero);
      const bool dado = salvo || deste(proprio) || nome.starts_with(id + "-rps") ||
                        (!numero.empty() && nome.starts_with(numero + "-rps"));
      if (dado && nome.ends_with("-nfse.xml"))
        return pasta + nome.substr(0, nome.size() - std::string_view("-nfse.xml").size()) + "-nfse.pdf";
    }
    return pasta + id + "-nfse.pdf";
  }
  // The name is kept with ".pdf" (given or added when it was set); the suffix follows its stem.
  std::string nome = documento;
  if (nome.size() > 4 && rtl::Utf8LowerCase(nome.substr(nome.size() - 4)) == ".pdf") nome.resize(nome.size() - 4);
  if (AIndice > 0) nome += "-" + std::to_string(AIndice + 1);
  return pasta + nome + "-nfse.pdf";
}

void TOrvoNFSeDANFSeRL::ImprimirDANFSePDF(TNFSe* NFSe) {
  TOrvoNFSeDono& componente = Componente();
  TfrlDANFSeRLRetrato::QuebradeLinha(componente.Configuracoes().WebServices().QuebradeLinha);
  const std::vector<TNFSe*> notas = NotasAImprimir(NFSe);
  if (notas.empty()) return;
  // One folder for the run: its dated sub-folder does not change between two notes.
  const std::string pasta = PathPDF();
  for (size_t i = 0; i < notas.size(); ++i) {
    const std::string arquivo = NomeArquivoPDF(pasta, *notas[i], static_cast<int>(i));
    SetArquivoPDF(arquivo);
    TfrlDANFSeRLRetrato::SalvarPDF(*this, *notas[i], arquivo);
  }
}

}  // namespace orvo::nfse_legacy
