// nfse/danfse/danfse_rl.h — the base of the DANFSe forms: the report and its PDF filter, the note
// printed, the printer whose settings apply and the provider's line-break marker. A form is
// made for one note and lives for one print, preview or export; several notes print as one job,
// each numbered from page 1.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/danfse/nfse_danfse_rl.h"
#include "platform/report/document.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

class IOrvoNFSeXProvider;
class TConfigGeral;
class TItemServicoCollectionItem;

class TfrlXDANFSeRL {
 public:
  TfrlXDANFSeRL();
  virtual ~TfrlXDANFSeRL();
  TfrlXDANFSeRL(const TfrlXDANFSeRL&) = delete;
  TfrlXDANFSeRL& operator=(const TfrlXDANFSeRL&) = delete;

  reports::TRLReport RLNFSe;
  reports::TRLPDFFilter RLPDFFilter1;
  TOrvoNFSeXDANFSeRL* fpDANFSe = nullptr;
  const TNFSe* fpNFSe = nullptr;

  // The provider's line-break marker, kept by this form alone: the texts it prints have each
  // occurrence replaced by a line break.
  void QuebradeLinha(const std::string& AValue) { FQuebradeLinha = AValue; }
  const std::string& QuebradeLinha() const { return FQuebradeLinha; }

  // Multiplies the form's geometry and font sizes (the printer's NovaEscala / 96).
  void Escalar(double fator) { FBandas.Escalar(fator); }

  // A control of the form's bands by name (nullptr when there is none), and the text it shows.
  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // The form of the layout: portrait, SimplISS, ISSnet or national.
  static std::unique_ptr<TfrlXDANFSeRL> Criar(TLayoutDANFSe ALayout);

  // Every note in one job, each numbered from page 1: a preview (a PDF in the preview folder)
  // with MostraPreview, else the current printer. Nothing for an empty list.
  static void Imprimir(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe, const std::vector<const TNFSe*>& ANotas);
  static void SalvarPDF(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe, const TNFSe& ANFSe,
                        const std::string& AFile);
  // Appends the note's PDF bytes to AStream.
  static void SalvarPDF(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe, const TNFSe& ANFSe, std::string& AStream);

  // The PDF's title "NFSe - <number>" and its keywords (number, emission date, taker, taker's
  // CNPJ as stored, service amount in the Brazilian format whatever the program's settings).
  static report::DocumentInfo AjustarInfoPDF(const TNFSe& ANFSe);

 protected:
  // The bound component's provider; null when there is none.
  IOrvoNFSeXProvider* Provedor() const;
  // The provider's general settings, or the defaults of a provider when there is none.
  const TConfigGeral& ConfigGeral() const;
  // The text with every line-break marker replaced by a line break.
  std::string ComQuebras(const std::string& ATexto) const;
  // The report on an A4 sheet at the form's own margins (6 mm left, 8 mm top and bottom and
  // `AMargemDireita` mm right), replaced by the DANFSe's at report start.
  void IniciarRelatorio(double AMargemDireita);
  // One record for the note, and the sub-detail's items one by one into `AItem`.
  void PercorrerItens(report::SubDetail& ASubDetalhe, int& AItem);

  // The item sub-detail "subItens" with its band "rlbItensServico", growing with the description.
  report::Band& NovaBandaDeItens(report::SubDetail*& ASubItens, report::Band*& ABanda);

  // The note starts printing: its title, the printer's margins and the note's own provider (the
  // configured issuer where the note is silent); the items or the description as `ADetalhar`
  // says (`ADescricao` may be null where the description prints elsewhere).
  void IniciarNota(bool ADetalhar, report::Band& ACabecalhoItens, report::SubDetail& ASubItens,
                   report::Band* ADescricao);
  // The city hall's heading in "rlmPrefeitura", hidden when the main logo is enlarged into the
  // layout's place.
  void PreencherPrefeitura(double AEsquerda, double ATopo, double ALargura, double AAltura);
  // The taker's block: name, identification, registrations, address, complement, municipality,
  // state, phone and e-mail.
  void PreencherTomador();
  // An item's quantity, description, unit value and total.
  void PreencherItem(const TItemServicoCollectionItem& AItem);
  // The same with its calculation base and ISS.
  void PreencherItemComISS(const TItemServicoCollectionItem& AItem);
  // The item of that index; one without its total gets quantity times unit value, kept in the note.
  TItemServicoCollectionItem& ItemComTotal(int AIndice) const;
  // The construction work's code and ART with their captions, shown only when the note has one;
  // true when it has.
  bool PreencherObra();
  // The remarks added to `ADados`: the DANFSe's or else the note's own (the note's first with
  // `ADaNotaPrimeiro`), then the note's complementary information, each with its line breaks.
  void AcrescentarObservacoes(report::Memo& ADados, bool ADaNotaPrimeiro) const;
  // The stub's provider name and the note's number in eleven digits.
  void PreencherCanhoto(const std::string& ANome);

  // The form's bands, made by the layout.
  reports::BandasDoFormulario FBandas;

 private:
  static std::unique_ptr<TfrlXDANFSeRL> CriarPara(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe,
                                                  const TNFSe& ANFSe);
  std::string FQuebradeLinha;
};

// The municipal providers' forms (portrait, SimplISS and ISSnet) share one skeleton of bands:
// the heading, the provider, the taker, the description and the items, the values and taxes,
// the remarks and the stub. Each layout builds them to its own design and fills them; this
// class holds them and calls the layout's filling before each band prints.
class TfrlXDANFSeRLMunicipal : public TfrlXDANFSeRL {
 public:
  report::Band* rlbCabecalho = nullptr;
  report::Band* rlbPrestador = nullptr;
  report::Band* rlbTomador = nullptr;
  report::Band* rlbHeaderItens = nullptr;
  report::Band* rlbHeaderItensDetalhado = nullptr;
  report::SubDetail* subItens = nullptr;
  report::Band* rlbItensServico = nullptr;
  report::Band* rlbISSQN = nullptr;
  report::Band* rbOutrasInformacoes = nullptr;
  report::Band* rlbCanhoto = nullptr;

 protected:
  // Called by the layout once its bands are built: the report and each shared band call the
  // layout's filling, and the items are walked one by one.
  void LigarBandas();

  virtual void RLNFSeBeforePrint() = 0;
  virtual void rlbCabecalhoBeforePrint() = 0;
  virtual void rlbPrestadorBeforePrint() = 0;
  virtual void rlbTomadorBeforePrint() = 0;
  virtual void rlbItensServicoBeforePrint() = 0;
  virtual void rlbISSQNBeforePrint() = 0;
  virtual void rbOutrasInformacoesBeforePrint() = 0;

  int FItem = 0;  // the service item printing
};

}  // namespace orvo::nfse
