// ecf/dataregis/orvo_ecf_dataregis.h — the driver of DataRegis fiscal printers: frames of 0xFE,
// a sequence number, the command letter, the parameter count, the parameters and a check byte;
// replies of a status byte and blocks; the firmware generations "03" to "06"; the registers and
// tables; the coupon, whose state the driver keeps itself in a state file so that an open coupon
// survives a restart; reports, readings and cheques with the table of cheque layouts by bank.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ecf/ecf_class.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

class TOrvoECFDataRegis : public TOrvoECFClass {
 public:
  explicit TOrvoECFDataRegis(TOrvoECF* AOwner);
  ~TOrvoECFDataRegis() override;

  // The frame of a command text (empty for an empty text, which takes no sequence number);
  // `Seq` is the last number used and advances 1..250, then 1.
  static std::string MontaFrame(const std::string& cmd, int32_t& Seq);
  // The payload of a raw reply: every block's bytes between its header and its check byte.
  static std::string ExtrairResposta(const std::string& Bruta);
  // The printer's text for a result code ("" for "K").
  static std::string TextoErro(char Codigo);

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  int32_t SEQ() const { return fsSEQ; }
  void SetSEQ(int32_t AValue) { fsSEQ = AValue; }
  uint8_t ACK() const { return fsACK; }
  // The firmware generation: the last two characters of the version.
  std::string Geracao();

  // The folder of the state file and of the cheque layouts (the program folder when empty).
  std::string PastaDados;
  // The state file chosen by the application (empty: "OrvoECFDataRegis" + NumECF + ".ini").
  std::string NomeArqINI;
  std::string ArqINI() const { return fsArqINI; }

  // ---- Registers and state ----
  std::string NumVersao() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  TDateTime DataHora() override;
  TDateTime DataMovimento() override;
  std::string NumCupom() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string NumCRO() override;
  std::string NumCCF() override;
  std::string NumCRZ() override;
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  double Subtotal() override;
  double TotalPago() override;
  // The non-taxed totals are those of the non-taxed entries of the rate table; the rest from
  // the table of the generation.
  double Total(TTotalizador Totalizador) override;
  std::string CNPJ() override;
  std::string IE() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  bool ChequePronto() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  void CarregaUnidadesMedida() override;
  void ProgramaUnidadeMedida(std::string& Descricao) override;
  void IdentificaOperador(const std::string& Nome) override;
  int64_t GetOperador();
  void SetOperador(int64_t Codigo);
  const std::string& IndFF() const { return fsIndFF; }
  const std::string& IndII() const { return fsIndII; }
  const std::string& IndNN() const { return fsIndNN; }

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
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaNaoFiscal() override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreGaveta() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  const rtl::TStringList& ItensCupom() const { return fsItensCupom; }
  double DescontoAcrescimoPendente() const { return fsDescontoAcrescimo; }
  double TotalAcumulado() const { return fsTotalAcumulado; }

  // ---- Cheques ----
  const rtl::TStringList& ModelosCheque();
  std::string ArqPrgBcoTXT() const { return fsArqPrgBcoTXT; }
  void SetArqPrgBcoTXT(const std::string& AValue);
  std::string AchaModeloBanco(const std::string& Banco);
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;

 private:
  std::string MontarComando(const std::string& cmd) { return MontaFrame(cmd, fsSEQ); }
  // The status reply of "R", at least `Minimo` characters long; a shorter one is the
  // unreadable-answer error naming `Campo`.
  std::string StatusDataRegis(size_t Minimo, std::string_view Campo);
  std::string PastaDeDados() const;
  void GravarEstadoCupom();
  void LerEstadoCupom();
  void LimparCupom(bool ZerarAcumulado);
  void EnviarMensagemRodape(const std::string& Mensagem);
  std::string ObservacaoPagamento(const std::string& Observacao);
  void CarregarModelosCheque();
  bool Geracao0304();
  double TotalDaAliquota(const std::string& Indice);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;

  std::string fsNumVersao;
  std::string fsNumSerie;
  std::string fsNumECF;
  int32_t fsSEQ = 0;
  uint8_t fsACK = 0;
  rtl::TStringList fsModelosCheque;
  double fsDescontoAcrescimo = 0;
  double fsTotalPago = 0;
  rtl::TStringList fsItensCupom;
  std::string fsIndFF, fsIndNN, fsIndII;
  std::string fsArqPrgBcoTXT;
  std::string fsArqINI;
  double fsTotalAcumulado = 0;
  // The length of the reply when the last end-of-block EOT went out: one EOT per block.
  size_t fsTamanhoNoUltimoEOT = 0;
};

void RegistrarDriverDataRegis();

}  // namespace orvo::ecf
