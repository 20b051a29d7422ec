// nfse_legacy/danfse/pnfs_danfse_class.h — the DANFSe printing interface of the older NFS-e
// component: the issuer's and taker's texts printed where a note has none, the activity, the
// cancellation mark and the receipt stub switches, the provider whose texts the nature of the
// operation takes, and the two-way link with the component (TOrvoNFSeDono::DANFSE). This class prints
// nothing: its three operations raise their own names; the report-form printer
// (pnfs_danfse_rl_class.h) prints, previews and writes PDF files.
#pragma once
#include <string>

#include "dfe/dfe_report.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TOrvoNFSeDono;

class TOrvoNFSeDANFSeClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoNFSeDANFSeClass(foundation::TOrvoComponent* AOwner = nullptr);
  // Leaves the linked component without a link to this printer.
  ~TOrvoNFSeDANFSeClass() override;

  // The linked component; not owned. Setting it unlinks the former component and links the new
  // one back to this printer (its DANFSE), so both sides always point at each other. A component
  // that is not a TOrvoNFSe raises "OrvoDANFSe.NFSe deve ser do tipo TOrvoNFSe".
  TOrvoNFSeDono* OrvoNFSe() const { return FOrvoNFSe; }
  void SetOrvoNFSe(foundation::TOrvoComponent* AValue);
  // The linked component going away clears the link.
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // With UsaSeparadorPathPDF, the sub-folders of the files' rules (literal "NFSe" with
  // AdicionarLiteral, the issuer's CNPJ and state registration, the date: the first note's
  // emission with EmissaoPathNFSe, else now) from the first note of the component's list; the
  // folder unchanged without a component or a note.
  std::string MontarPastaPDF(const std::string& APasta) override;

  // The given note, or every note of the linked component's list. Here each raises its own name
  // ("VisualizarDANFSe", "ImprimirDANFSe", "ImprimirDANFSePDF").
  virtual void VisualizarDANFSe(TNFSe* NFSe = nullptr);
  virtual void ImprimirDANFSe(TNFSe* NFSe = nullptr);
  virtual void ImprimirDANFSePDF(TNFSe* NFSe = nullptr);

  // The last PDF file written.
  const std::string& ArquivoPDF() const { return ArquivoPDFGerado(); }

  // The issuer's texts, printed where the note has none (";" starts a new line in Prefeitura and
  // OutrasInformacaoesImp).
  std::string PrestLogo;  // the issuer's logo: a file name or the picture data itself
  std::string Prefeitura;
  std::string RazaoSocial;
  std::string UF;
  std::string Endereco;
  std::string Complemento;
  std::string Fone;
  std::string Municipio;
  std::string OutrasInformacaoesImp;
  std::string InscMunicipal;
  std::string EMail_Prestador;
  std::string CNPJ_Prestador;
  // The taker's, same rule.
  std::string T_InscEstadual;
  std::string T_InscMunicipal;
  std::string T_Fone;
  std::string T_Endereco;
  std::string T_Complemento;
  std::string T_Email;
  // Printed in the service-code box.
  std::string Atividade;
  // The environment the notes print in: the component sets its configured one before each
  // printing; homologation (snNao) prints the homologation notice, as does a note that says so.
  TnfseSimNao Producao = snSim;
  // Prints "NFS-e CANCELADA" whatever the note says.
  bool Cancelada = false;
  bool ImprimeCanhoto = false;
  // The provider whose texts the nature of the operation takes; the note list sets it from the
  // note before printing.
  TnfseProvedor Provedor = proNenhum;

 private:
  TOrvoNFSeDono* FOrvoNFSe = nullptr;
};

}  // namespace orvo::nfse_legacy
