// boleto/boleto.h — TOrvoBoleto, the bank-slip component: it owns the beneficiary, the bank
// facade, the titles, the replies of web-service list queries and the configuration. It creates
// the titles, tells the bank from its number, adds the default messages of a slip, turns a
// due-date factor back into a date, lists the occurrences, and checks the data each bank needs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto_conversao.h"
#include "boleto/boleto_modelo.h"
#include "boleto/ocorrencias.h"
#include "boleto/retorno_ws.h"

namespace orvo::foundation {
class TOrvoMail;
}

namespace orvo::boleto {

// The print component as the slip component sees it (boleto/reports/ gives the real one): it
// prints the component's titles, all of them or the one of its individual index.
class TOrvoBoletoImpressao {
 public:
  virtual ~TOrvoBoletoImpressao() = default;
  virtual void Imprimir() = 0;
  virtual void Imprimir(std::string* AStream) = 0;
  virtual std::string GerarPDF() = 0;
  virtual std::string GerarPDF(int AIndex) = 0;
  virtual void GerarPDF(std::string& AStream) = 0;
  virtual void GerarPDF(int AIndex, std::string& AStream) = 0;
  // Return the file written.
  virtual std::string GerarHTML() = 0;
  virtual std::string GerarJPG() = 0;
  // The title printed alone; -1 prints every title.
  virtual int IndiceIndividual() const = 0;
  virtual void SetIndiceIndividual(int AIndice) = 0;
  // The slip component it prints for is going away.
  virtual void SoltarDoBoleto() = 0;
};

class TOrvoBoleto {
 public:
  // The bank layouts come from the product's registry, or from `ARegistroBancos` when given (a
  // test's own banks).
  explicit TOrvoBoleto(foundation::TRegistroDeDrivers<FabricaBanco>* ARegistroBancos = nullptr);
  ~TOrvoBoleto();
  TOrvoBoleto(const TOrvoBoleto&) = delete;
  TOrvoBoleto& operator=(const TOrvoBoleto&) = delete;

  TOrvoBanco& Banco() { return *FBanco; }
  std::string DirArqRemessa;
  std::string DirArqRetorno;
  TOrvoLayoutRemessa LayoutRemessa = c400;
  bool ImprimirMensagemPadrao = true;
  TListadeBoletos& ListadeBoletos() { return *FListadeBoletos; }
  TOrvoCedente& Cedente() { return *FCedente; }
  std::string NomeArqRemessa;
  std::string NomeArqRetorno;
  int NumeroArquivo = 0;
  TDateTime DataArquivo = 0;
  TDateTime DataCreditoLanc = 0;
  bool LeCedenteRetorno = false;
  bool Homologacao = false;
  bool RemoveAcentosArqRemessa = false;
  bool LerNossoNumeroCompleto = false;
  TConfiguracoes& Configuracoes() { return *FConfiguracoes; }
  TListaOrvoBoletoRetornoWS& ListaConsultaRetornoWeb() { return *FListaConsultaRetornoWeb; }
  std::string PrefixArqRemessa;
  // Fired by the bank facade when the bank changes.
  std::function<void(TOrvoBanco& Sender)> OnQuandoAlterarBanco;
  // Bank-API tokens kept by the host: before any check it may restore one, when none is valid it
  // may supply one instead of a new request, and afterwards it is told the token in use.
  std::function<void(std::string& AToken, TDateTime& AValidadeToken)> OnAntesAutenticar;
  std::function<void(std::string& AToken, TDateTime& AValidadeToken)> OnPrecisaAutenticar;
  std::function<void(const std::string& AToken, TDateTime AValidadeToken)> OnDepoisAutenticar;
  std::string KeySoftwareHouse;

  // Sends the titles (or, with tpConsulta and no titles, one list query) through the bank's web
  // service; the replies land in each title's RetornoWeb or in ListaConsultaRetornoWeb. A
  // failure raises "Erro: " with the bank's return code and message when it gave them.
  bool Enviar();
  bool EnviarBoleto();
  // A new bank-API token and its validity.
  bool GerarTokenAutenticacao(std::string& AToken, TDateTime& AValidadeToken);

  // A new title of this component (its defaults taken from the beneficiary and the bank),
  // appended to the list and returned.
  TOrvoTitulo* CriarTituloNaLista();
  // A new empty reply, appended to the list of query replies and returned.
  TOrvoBoletoRetornoWS* CriarRetornoWebNaLista();
  // The number of titles (each title carries its own reply) and the reply of title `Indice`.
  int TotalListaRetornoWeb() { return FListadeBoletos->Count(); }
  TOrvoBoletoRetornoWS& GetListaRetornoWeb(int Indice) { return FListadeBoletos->GetObject(Indice)->RetornoWeb(); }

  // Appends the default message lines of a title (protest, negativation, rebate, discounts,
  // interest, fine, payment limit); nothing when ImprimirMensagemPadrao is off. May change the
  // title's CodigoMoraJuros to match its bank interest code.
  void AdicionarMensagensPadroes(TOrvoTitulo& Titulo, rtl::TStringList& AStringList);

  // The mandatory-data checks of the bank, in order: beneficiary name, account, account digit,
  // branch, branch digit; the first that fails raises its message.
  void ChecarDadosObrigatorios();
  void EhObrigatorioAgencia();
  void EhObrigatorioAgenciaDV();
  void EhObrigatorioConta();
  void EhObrigatorioContaDV();
  void EhObrigatorioNomeBeneficiario();
  void NaoPermiteFiltroWSNenhum();

  // The collection kind of a bank number; banks that share a number (637, 643) are told apart by
  // the portfolio. An unknown number raises EOrvoBoleto "Erro ao configurar o tipo de cobrança."
  // + line break + "Número do Banco inválido: <n>".
  TOrvoTipoCobranca GetTipoCobranca(int NumeroBanco, const std::string& Carteira = "");
  // The due date of a barcode factor: with the reset, 22/02/2025 is factor 1000; without it,
  // 07/10/1997 is factor 0. Factor 0 is no date (0).
  TDateTime CalcularVencimentoBoletoFatorParaData(uint32_t AFatorVencimento, bool AReset22Fev2025);

  // The remittance file: "Lista de Boletos está vazia" without titles, then the mandatory data,
  // then the folder DirArqRemessa (created with its parents; "Diretório inválido:" and the folder
  // on the next line when it cannot be), then GerarRemessaStream; the file is written only when
  // the whole text was built. Returns the file name. With `Registros`, the file's records, once
  // all made, are handed there (the file written or not) instead of being freed here, for a
  // caller that frees a large file's tens of thousands of them when it suits it (after answering).
  std::string GerarRemessa(int NumeroRemessa, rtl::TStringList* Registros = nullptr);
  // The remittance text into `Stream` (bytes in Windows-1252, every line ended by CR LF), built by
  // the bank's header, one detail per title and the trailer of LayoutRemessa. Returns the file
  // name: DirArqRemessa and NomeArqRemessa (kept inside the folder: only letters, digits, "_", "."
  // and "-" count), or the bank's own name.
  std::string GerarRemessaStream(int NumeroRemessa, std::string& Stream);
  // Reads a return file (or the bytes of `AStream`) into the title list, which is emptied first.
  // The layout comes from the first line (240 or 400 characters; a file saved as UTF-8 is
  // decoded first); a file of another bank raises "Arquivo de retorno de banco diferente do
  // Cedente" unless LeCedenteRetorno, which switches the bank. The bank's reader then creates the
  // titles from the lines, which it gets as Windows-1252 bytes (one byte per character, so record
  // positions are byte positions); a CNAB 240 file it took is then refused where a title lacks its
  // segment U or has two, or a U is no title's (ExigirSegmentoUDosTitulos240). A file refused
  // leaves no titles.
  void LerRetorno(const std::string* AStream = nullptr);

  // The print component and the e-mail component. Writing the print component links it both
  // ways (the print component's own SetOrvoBoleto does the linking).
  TOrvoBoletoImpressao* OrvoBoletoFC() const { return FOrvoBoletoFC; }
  void SetOrvoBoletoFC(TOrvoBoletoImpressao* AValue) { FOrvoBoletoFC = AValue; }
  foundation::TOrvoMail* MAIL() const { return FMAIL; }
  void SetMAIL(foundation::TOrvoMail* AValue) { FMAIL = AValue; }

  // Printing through the print component ("Nenhum componente "OrvoBoletoFC" associado" without
  // one): a bank must be chosen ("Banco não definido, impossivel listar boleto") and the
  // beneficiary's mandatory data present. The indexed forms print the title of that index
  // alone and restore the print component's index afterwards, also after a failure.
  void Imprimir();
  void Imprimir(int AIndice);
  void Imprimir(std::string* AStream);
  void Imprimir(int AIndice, std::string* AStream);
  // The same files through the print component, after the mandatory-data checks.
  std::string GerarPDF();
  std::string GerarPDF(int AIndex);
  void GerarPDF(std::string& AStream);
  void GerarPDF(int AIndex, std::string& AStream);
  std::string GerarHTML();
  std::string GerarJPG();
  // E-mails the slips through MAIL ("Componente OrvoMail não associado" without one):
  // "a@x;b@y" (or split at commas, quotes kept) gives one recipient each; with EnviaPDF the PDF
  // (of every title, or of the print component's individual index under its own name), else
  // the HTML page, goes inline. Absent lists are skipped.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   bool EnviaPDF, const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const rtl::TStringList* AReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr);

  TOrvoOcorrenciasRemessa GetOcorrenciasRemessa() { return ListarOcorrenciasRemessa(); }
  TOrvoOcorrenciasRetorno GetOcorrenciasRetorno() { return ListarOcorrenciasRetorno(); }

 private:
  // The remittance's records (UTF-8, one line each) of the header, the titles and the trailer, and
  // the file's name, free when they are whole; shared by the file and the text forms.
  std::string MontarRegistrosDaRemessa(int NumeroRemessa, rtl::TStringList& linhas);
  // The CNAB 400 detail records of a layout that numbers each at `coluna`, made title by title
  // apart and added in the titles' order, each title's as one `passo`.
  template <class Passo>
  void AcrescentarDetalhes400Separados(rtl::TStringList& linhas, int coluna, const Passo& passo);
  template <class Passo>
  void AcrescentarSegmentos240Separados(rtl::TStringList& linhas, const Passo& passo);

  std::unique_ptr<TOrvoCedente> FCedente;
  std::unique_ptr<TOrvoBanco> FBanco;
  std::unique_ptr<TListadeBoletos> FListadeBoletos;
  std::unique_ptr<TConfiguracoes> FConfiguracoes;
  std::unique_ptr<TListaOrvoBoletoRetornoWS> FListaConsultaRetornoWeb;
  TOrvoBoletoImpressao* FOrvoBoletoFC = nullptr;
  foundation::TOrvoMail* FMAIL = nullptr;

  TOrvoBoletoImpressao& Impressao();
};

}  // namespace orvo::boleto
