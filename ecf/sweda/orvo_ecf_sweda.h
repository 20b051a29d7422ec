// ecf/sweda/orvo_ecf_sweda.h — the driver of Sweda fiscal printers speaking the ESC "." link:
// the printer's generation found from its model letter and firmware version (the command set
// and field positions follow it), the reply classes with the printer's texts and the paper
// status, the wait for the end of printing, the registers and state, the tables, the coupon and
// the non-fiscal receipt, the readings, reports, linked vouchers and cheques, and the detail and
// fiscal memory files made by the maker's library.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ecf/escdot/escdot.h"

namespace orvo::ecf {

// The printer's generation, in the order comparisons use ("from C" means C, D and ST).
enum TOrvoECFSwedaVersao { swdNenhum, swdA, swdB, swdC, swdD, swdST };

class TOrvoBibliotecaCONVECF;

class TOrvoECFSweda : public TOrvoECFEscPonto {
 public:
  explicit TOrvoECFSweda(TOrvoECF* AOwner);
  ~TOrvoECFSweda() override;

  // ---- Link and identification ----
  // Reads a reply without what comes before its ".": the error it reports in `Erro` ("" when
  // none, a line fault's "Verifique:" lines added), whether the paper is only near its end; the
  // sequence of a positive reply is kept in `OldSeq`, against which the paper status is read.
  // `ModeloSweda` 'B' has no status character at 5. The reply as the driver returns it.
  static std::string InterpretaResposta(const std::string& Recebido, char ModeloSweda, std::string& OldSeq,
                                        std::string& Erro, bool& PoucoPapel);
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  std::string NumVersao() override;
  std::string SubModeloECF() override { return fsSubModeloECF; }
  TOrvoECFSwedaVersao VersaoSweda();
  char ModeloSweda() const { return fsModeloSweda; }
  TDateTime EsperaMinima() const { return fsEsperaMinima; }

  // ---- Registers and state ----
  std::string NumCupom() override;
  std::string NumCCF() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCDC() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumCRZ() override;
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  std::string NumReducoesZRestantes() override;
  std::string NumSerie() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string UsuarioAtual() override;
  std::string Cliche() override;
  TDateTime DataHora() override;
  TDateTime DataMovimento() override;
  TDateTime DataHoraSB() override;
  // The cancellations are two fields of register 271; the other totalisers come from the table.
  double Total(TTotalizador Totalizador) override;
  double Subtotal() override;
  double TotalPago() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool ChequePronto() override;
  bool HorarioVerao() override;
  bool Arredonda() override { return fsArredonda; }
  TOrvoECFEstado Estado() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  TOrvoECFAliquota* AchaICMSAliquota(double Aliquota, char Tipo = ' ') override {
    return TOrvoECFClass::AchaICMSAliquota(Aliquota, Tipo);
  }
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                 bool IgnorarCase = true) override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;

  // ---- Coupon and non-fiscal receipt ----
  void AbreCupom() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto) override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;

  // ---- Readings, reports, vouchers, cheques ----
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void ImprimirViasRelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t Indice) override;
  void ImprimirViasCupomVinculado(const rtl::TStringList& Relatorio, int32_t Vias) override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void CortaPapel(bool CorteParcial = false) override;
  void AbreGaveta() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void CorrigeEstadoErro(bool Reducao = true) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos) override;
  void LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos) override;
  std::string LeituraCMC7() override;
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;
  // The question asked when a printed cheque is still in place: true (OK) waits 5 s more.
  // Without a handler nobody can answer: Cancel.
  std::function<bool(const std::string& Pergunta)> OnPerguntaRemoverCheque;

  // ---- Files through the maker's library ("CONVECF.DLL" in PathDLL) ----
  void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  void EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade) override;
  void ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                      devices::TOrvoECFTipoContador TipoContador) override;
  void ArquivoMF_Binario_DLL(const std::string& NomeArquivo) override;
  // The folder where a file named without a folder is written (the program folder when empty).
  std::string PastaDados;

  // Rounds of the recovery of a refused coupon cancellation before the last refusal is raised.
  static constexpr int kTentativasCancelamento = 5;

 private:
  // Waits (at most `Milissegundos`) for one of the states.
  void AguardaEstado(std::initializer_list<TOrvoECFEstado> Estados, int32_t Milissegundos);
  void LimpaBufferSerial(const std::string& Origem);
  void BaixarDTRouRTS();
  void LevantarDTRouRTS();
  std::string ContadorMFD(const std::string& cmdMFD, int posMFD, int tamMFD, const std::string& cmd, int pos, int tam,
                          int largura, bool somenteMFD, std::string_view campo);
  double TotalRegistro(const std::string& cmd, int pos, int tam, std::string_view campo);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  void LerUsuarios();
  std::string Resposta28();
  std::string ArquivoNaPasta(const std::string& NomeArquivo) const;
  void CarregaFuncoesDLL();
  void CarregaFuncaoDLL(const char* Nome, void*& Campo);
  void AbrePortaSerialDLL();
  // Loads the library, lends it the port for `Chamada` and takes it back (the library's close,
  // then Ativo as it was), whatever happens; with `IgnorarFalhaDaVolta` a failure of taking the
  // port back is only logged.
  void ComBibliotecaSweda(const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta = false);

  std::string fsNumVersao;
  std::string fsNumCRO;
  std::string fsSubModeloECF;
  std::string fsNumECF;
  char fsModeloSweda = ' ';
  bool fsArredonda = false;
  int32_t fsVinculado = 0;
  double fsTotalPago = -1;
  std::string fsCMDVinculado;
  TOrvoECFSwedaVersao fsVersaoSweda = swdNenhum;
  TDateTime fsEsperaMinima = 0;
  bool fsEmVinculado = false;
  std::string fsCNPJ, fsIE, fsIM, fsUsuarioAtual;
  std::shared_ptr<TOrvoBibliotecaCONVECF> fsBiblioteca;
  void* xECF_AbrePortaSerial = nullptr;
  void* xECF_DownloadMFD = nullptr;
  void* xECF_ReproduzirMemoriaFiscalMFD = nullptr;
  void* xECF_FechaPortaSerial = nullptr;
  void* xECF_DownloadMF = nullptr;
};

void RegistrarDriverSweda();

}  // namespace orvo::ecf
