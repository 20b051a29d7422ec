// ecf/mecaf/orvo_ecf_mecaf.h — the driver of Mecaf fiscal printers: the STX ESC "$" … ETX frame
// and its "+"/"-" replies with the printer's error table, the status command and the state,
// the "34M" registers, the tables of rates, payment methods and non-fiscal receipt types, and
// the document operations (coupon, non-fiscal receipt, reports, linked voucher, readings, cheque).
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

class TOrvoECFMecaf : public TOrvoECFClass {
 public:
  explicit TOrvoECFMecaf(TOrvoECF* AOwner);
  ~TOrvoECFMecaf() override;

  // STX ESC "$" + the command text + ETX; there is no check byte.
  static std::string MontaFrame(const std::string& cmd);
  // The printer's text for a refusal code ("Erro retornado pelo ECF: " + code when unknown).
  static std::string MensagemErro(int32_t Codigo);
  // The text of a reply between its first and last bytes ("+..." done, "-..." refused) and the
  // code at its positions 6 and 7 (0 when they hold no number).
  static std::string ExtraiResposta(const std::string& Recebido, int32_t& Codigo);

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;

  // ---- State and registers ----
  TDateTime DataHora() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumVersao() override;
  double TotalPago() override;
  double Subtotal() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  bool ChequePronto() override;
  std::string CNPJ() override;
  std::string IE() override;
  TDateTime DataMovimento() override;
  std::string NumGNF() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;

  // ---- Documents ----
  void AbreCupom() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaNaoFiscal() override;
  void AbreGaveta() override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void MudaArredondamento(bool Arredondar) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;

 private:
  // User text without accents in a fixed-width field of the printer's code page.
  std::string TextoSemAcentos(const std::string& Texto, int Largura);
  // The reply of register "34M" + number, or empty when it does not begin with "+".
  std::string Registrador(int numero);
  double ValorRegistrador(int numero, int inicio, int tamanho);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  TTabelaInformacoes Informacoes() override;
  std::string LerInformacao(const TRegistroInformacao& Linha) override;
  // The five status bytes of command "32" (S1 to S5).
  struct Status {
    int S1 = 0, S2 = 0, S3 = 0, S4 = 0, S5 = 0;
  };
  Status LerStatus();
  int LerStatus84();
  bool FirmwareNovo();
  void LerCNPJeIE();

  std::string fsNumVersao;
  std::string fsNumCRO;
  std::string fsCNPJ;
  std::string fsIE;
  std::string fsNumECF;
  char fsArredonda = ' ';
  bool fsVinculado = false;
};

void RegistrarDriverMecaf();

}  // namespace orvo::ecf
