// receipts/formulario_comprovante.h — what every store receipt form shares: the monitor's
// program folder and error handler it works with, its report models found by name, its PDF
// export filter, and the creation step whose errors go to the monitor's error handler.
//
// A receipt form is made for one CPE command and freed when the command ends. Its creation
// handler reads its start-up settings; its report models read the receipt file band by band
// while they are prepared.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/elements.h"
#include "platform/rtl/ini_files.h"
#include "reports/common/dfe_report_fortes.h"

namespace orvo::receipts {

// The monitor's settings file in the program folder.
inline constexpr const char* kArquivoConfiguracaoComprovante = "Vestrel_DFe.ini";

// What a receipt form takes from the monitor.
struct TAmbienteComprovante {
  // The program folder, ending with "/": the receipt files, "Vestrel_DFe.ini" and logos given
  // by a bare name are there.
  std::string PastaPrograma;
  // The monitor's application-wide error handler (answer pane and command log).
  std::function<void(const std::exception&)> TratarExcecao;

  // A file of the program folder; a name with a folder stays as it is.
  std::string Arquivo(std::string_view nome) const;
};

// The receipts' settings of the program folder's "Vestrel_DFe.ini", read once when a form is
// made, before any of it is built: every switch the receipts use is checked then, so a value that
// does not read stops the receipt whole instead of printing it with a default in its place.
class TConfiguracaoComprovante {
 public:
  // Reads and checks the file; a missing file or key gives the defaults. A switch is "0" (off) or
  // "1" (on), as the configuration pages save it, blanks around it allowed; any other text raises
  // "Configuração não lida (Vestrel_DFe.ini): [Geral] bEmpCpe="N": não é 0 (desligado) nem 1
  // (ligado). O comprovante não foi impresso." with every such key of the file, "; " between them.
  static TConfiguracaoComprovante Ler(const TAmbienteComprovante& ambiente);

  // A switch of the receipts (one of kChavesLogicas): `padrao` when absent or blank.
  bool Logico(std::string_view secao, std::string_view chave, bool padrao) const;
  // A text key as written ("" when absent).
  std::string Texto(std::string_view secao, std::string_view chave) const;

  // The switches the receipts read, by section.
  struct TChave {
    std::string_view secao, chave;
  };
  static const std::vector<TChave>& ChavesLogicas();

 private:
  std::shared_ptr<const rtl::TMemIniFile> FIni;
};

class TfrmComprovante {
 public:
  explicit TfrmComprovante(TAmbienteComprovante ambiente);
  virtual ~TfrmComprovante();
  TfrmComprovante(const TfrmComprovante&) = delete;
  TfrmComprovante& operator=(const TfrmComprovante&) = delete;

  virtual std::string ClassName() const = 0;
  // The report model of that name ("Modelo40ColA", ...); nullptr when the form has none.
  reports::TRLReport* Modelo(std::string_view nome) const;

  // The PDF export: a print whose filter names a file writes the file instead of printing.
  reports::TRLPDFFilter RLPDFFilter1;

  // Runs the creation handler. An exception raised there does not stop the form: it goes to
  // the monitor's error handler, and the steps after it are skipped (the form prints as far
  // as it was set up).
  void Criar();

  // The settings as they were when the form was made.
  const TConfiguracaoComprovante& Configuracao() const { return FConfiguracao; }

  // The record loop of the forms: the creation handler counts the records of the receipt file
  // (fEOF) and the detail band advances the number of the next one (fSeqProd).
  int fSeqProd = 1;
  int fEOF = 0;

 protected:
  // The creation handler: start-up settings, counting the records of the receipt file.
  virtual void FormCreate() {}
  // Makes a model known by its Name.
  void RegistrarModelo(reports::TRLReport& modelo);
  // Runs the model's records while fSeqProd has not passed fEOF.
  void LigarLacoDeRegistros(reports::TRLReport& modelo);

  TAmbienteComprovante FAmbiente;
  // Read before the derived form builds any band: its values are checked whole first.
  const TConfiguracaoComprovante FConfiguracao;

 private:
  std::vector<reports::TRLReport*> FModelos;
};

// A new form, created (its creation handler run).
template <class TForm>
std::unique_ptr<TForm> CriarFormulario(const TAmbienteComprovante& ambiente) {
  auto form = std::make_unique<TForm>(ambiente);
  form->Criar();
  return form;
}

// Layout helpers of the voucher and payment forms.

// A model printed on a roll `largura` mm wide whose page is as long as its content
// (`comprimento` mm is the paper's nominal length), with its margins in millimetres.
struct TMargens {
  double Esquerda, Topo, Direita, Base;
};
void PapelDoComprovante(reports::TRLReport& modelo, const std::string& nome, const std::string& titulo,
                        double largura, double comprimento, const TMargens& margens);

// A caption over its value, both `largura` wide from (`esquerda`, `topo`): the caption in bold
// Arial of `tamanho_titulo` points, the value in Arial of `tamanho_valor` points under it.
// Returns the value's label (named `nome`); the caption is named `nome` + "Titulo".
report::Label& CampoComTitulo(report::Band& banda, const std::string& nome, const std::string& titulo,
                              double esquerda, double topo, double largura, double tamanho_titulo,
                              double tamanho_valor, report::Alignment alinhamento = report::Alignment::Left);

// A caption in bold with its value beside it on one line, both in Arial of `tamanho` points:
// the caption `largura_titulo` wide from `esquerda`, the value `largura_valor` wide after it.
// Returns the value's label (named `nome`).
report::Label& CampoAoLado(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                           double topo, double largura_titulo, double largura_valor, double tamanho);

// A title in bold white letters on a black bar `largura` wide, centred.
report::Label& TarjaDeTitulo(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                             double topo, double largura, double altura, double tamanho);

// A Code 128 barcode of its caption across its box (the character sets chosen by the data,
// so a reader gives back the same text), with the text under the bars when `ShowText`. The
// modules are narrowed so that the quiet zone scanners need (ten modules on either side)
// stays inside the box, however long the text.
class TCodigoDeBarrasComprovante : public report::Barcode {
 public:
  TCodigoDeBarrasComprovante();
  void AdjustSize() override;
};

}  // namespace orvo::receipts
