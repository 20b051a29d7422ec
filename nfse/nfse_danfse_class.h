// nfse/nfse_danfse_class.h — the DANFSe printing component as the NFS-e component and its note
// list see it: the display options, the provider data the provider block prints (refilled from
// each note before it prints, with the configured issuer where the note is silent), the taker
// data the layouts fall back on, the provider and environment the form shows, the file of the
// last PDF, and printing one note (or, without a note, every note of the component's list) to
// the printer, to a PDF file or into a memory stream. The printing component of the report
// forms derives from it; this class prints nothing itself.
//
// The link with the NFS-e component goes both ways: binding this component through
// SetOrvoNFSe points the NFS-e component's DANFSE back at it, and either going away unties
// the other.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_report.h"
#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

struct TNFSe;
class TOrvoNFSeX;

// The provider printed in the provider block. Every value but Logo is written again before
// each note prints; Logo (a file name or the picture itself) is the user's.
class TPrestadorConfig : public foundation::TOrvoComponent {
 public:
  explicit TPrestadorConfig(foundation::TOrvoComponent* AOwner);

  std::string RazaoSocial;
  std::string NomeFantasia;
  std::string InscricaoMunicipal;
  std::string InscricaoEstadual;
  std::string CNPJ;
  std::string Endereco;
  std::string Complemento;
  std::string Municipio;
  std::string UF;
  std::string Fone;
  std::string EMail;
  std::string Logo;
  std::string Numero;
  std::string CEP;
  std::string Bairro;
  std::string CodigoMunicipio;
};

// The taker values a layout prints where the note has none.
struct TValoresTomador {
  std::string InscricaoEstadual;
  std::string InscricaoMunicipal;
  std::string Fone;
  std::string Endereco;
  std::string Complemento;
  std::string Email;
};

class TTomadorConfig : public foundation::TOrvoComponent, public TValoresTomador {
 public:
  explicit TTomadorConfig(foundation::TOrvoComponent* AOwner);
};

class TOrvoNFSeXDANFSeClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoNFSeXDANFSeClass(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSeXDANFSeClass() override;

  // The bound NFS-e component (not owned); null when none.
  TOrvoNFSeX* OrvoNFSe() const { return FOrvoNFSe; }
  // Binds to the NFS-e component (null unbinds). Anything else raises "OrvoDANFSeX.OrvoNFSe
  // deve ser do tipo TOrvoNFSeX" and keeps the binding. The old component's DANFSE is cleared
  // when it still points here; the new one's is set to this component.
  void SetOrvoNFSe(foundation::TOrvoComponent* AValue);
  // The bound component going away unbinds it.
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  TPrestadorConfig& Prestador() const { return *FPrestador; }
  TTomadorConfig& Tomador() const { return *FTomador; }

  // Extra remarks printed in the remarks block (the name is spelled so).
  std::string OutrasInformacaoesImp;
  // The city-hall heading; may hold the provider's line-break marker.
  std::string Prefeitura;
  // The activity printed with the service codes.
  std::string Atividade;
  // Prints the "NFS-e CANCELADA" notice whatever the note says.
  bool Cancelada = false;
  // Prints the receipt stub.
  bool ImprimeCanhoto = false;
  // tpPadraoNacional prints every note on the national layout.
  TTipoDANFSE TipoDANFSE = TTipoDANFSE::tpGeral;
  // Kept with the settings; no form reads them.
  int TamanhoFonte = 6;
  bool FormatarNumeroDocumentoNFSe = true;
  // The provider whose layout the form follows: taken from the configuration at the start of
  // every print.
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  // snSim in production; snNao prints the homologation notice.
  TnfseSimNao Producao = TnfseSimNao::snSim;
  // The competence as day/month/year instead of month/year.
  bool DataCompetenciaCompleta = false;
  // The logo of the national NFS-e.
  std::string LogoNFSe;

  // The file of the last PDF written.
  std::string ArquivoPDF() const { return ArquivoPDFGerado(); }

  // Fills Prestador (all but Logo) from the note, each value the configured issuer's where the
  // note has none. Without a note, from the first note of the bound component's list; with no
  // note at all, from the configured issuer alone.
  void SetDadosPrestador(const TNFSe* NFSe = nullptr);
  // Overwrites each Tomador value for which the note has one.
  void SetDadosTomador(const TNFSe& NFSe);
  // The same with the note at that position of the bound component's list.
  void SetDadosTomador(int Index);

  // With a bound component holding notes: the folder of the first note by the component's
  // file settings (its issue date with EmissaoPathNFSe, else today; the model name with
  // AdicionarLiteral; the provider's CNPJ/CPF and state registration digits).
  std::string MontarPastaPDF(const std::string& APasta) override;

  // Each raises an error named after the operation until a printing component implements it.
  virtual void VisualizarDANFSe(const TNFSe* NFSe = nullptr);
  // The note, or every note of the component's list when none is given.
  virtual void ImprimirDANFSe(const TNFSe* NFSe = nullptr);
  virtual void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr);
  // The PDF into the memory stream.
  virtual void ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe = nullptr);

  // The taker values for the note about to print: the values the user had set when the print
  // began, then the note's own over them, so that nothing of a note printed before shows on
  // this one.
  void PrepararTomador(const TNFSe& NFSe);

 protected:
  // Keeps the user's taker values for the print that begins, and puts them back when the print
  // ends (also on error): a print never leaves a note's taker data behind.
  class TImpressaoEmCurso {
   public:
    explicit TImpressaoEmCurso(TOrvoNFSeXDANFSeClass& ADANFSe);
    ~TImpressaoEmCurso();
    TImpressaoEmCurso(const TImpressaoEmCurso&) = delete;
    TImpressaoEmCurso& operator=(const TImpressaoEmCurso&) = delete;

   private:
    TOrvoNFSeXDANFSeClass& FDANFSe;
    TValoresTomador FAnterior;
    bool FEmCursoAntes;
  };

 private:
  TOrvoNFSeX* FOrvoNFSe = nullptr;
  std::unique_ptr<TPrestadorConfig> FPrestador;
  std::unique_ptr<TTomadorConfig> FTomador;
  // The user's taker values while a print runs.
  TValoresTomador FTomadorDoUsuario;
  bool FImpressaoEmCurso = false;
};

}  // namespace orvo::nfse
