// ecf/yanco/orvo_ecf_yanco.h — the driver of Yanco fiscal printers: frames STX, a four-digit
// sequence number, the command, ETX and a 16-bit sum; each frame acknowledged by 0x14 before the
// reply comes; replies whose two-byte data are a status code; the registers read with "34…",
// "25", "2D0" and "2E"; and the document operations. The amount paid of the open coupon is kept
// in "OrvoECFYanco.ini" so that it survives a restart.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

class TOrvoECFYanco : public TOrvoECFClass {
 public:
  explicit TOrvoECFYanco(TOrvoECF* AOwner);
  ~TOrvoECFYanco() override;

  // STX + sequence (4 digits) + command + ETX + sum high byte + sum low byte; `Seq` is the last
  // number used and advances 1..9999, then 1. An empty command gives an empty frame.
  static std::string EmoldurarComando(const std::string& cmd, int32_t& Seq);
  // The printer's text for a status code ("" for "00").
  static std::string TextoErro(const std::string& Codigo);
  // The data of the reply to the frame `Quadro` and its status code in `Codigo`: "00" done, the
  // printer's two-character code, or "EE" for a reply that does not answer the frame.
  static std::string ExtraiResposta(const std::string& Recebido, const std::string& Quadro, std::string& Codigo);

  // The folder of the state file (the program folder when empty).
  std::string PastaDados;
  std::string ININame() const;
  void AcumularTotalPago(double Valor);
  int32_t SEQ() const { return fsSEQ; }
  void SetSEQ(int32_t AValue) { fsSEQ = AValue; }
  bool EmPagamento() const { return fsEmPagamento; }

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;

  // ---- Registers ----
  TDateTime DataHora() override;
  std::string NumCupom() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  std::string NumCRO() override;
  std::string NumCRZ() override;
  double Subtotal() override;
  // Discounts and surcharges (two registers each) are given in cents; the cancellations are read
  // apart; the other totalisers come from the table.
  double Total(TTotalizador Totalizador) override;
  bool HorarioVerao() override;
  std::string CNPJ() override;
  std::string IE() override;
  TDateTime DataMovimento() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool ChequePronto() override;
  double TotalPago() override;
  TOrvoECFEstado Estado() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void CarregaFormasPagamento() override;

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
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void AbreGaveta() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void IdentificaOperador(const std::string& Nome) override;
  void CancelaImpressaoCheque() override;

 private:
  double LerValor(const std::string& Comando);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  std::string Status() { return EnviaComando("25"); }

  std::string fsNumVersao, fsNumECF, fsNumCRO, fsNumCRZ;
  bool fsEmPagamento = false;
  int32_t fsSEQ = 0;
  int32_t fsNumItem = 0;
  bool fsEmVenda = false;
  double fsTotalPago = 0;
};

void RegistrarDriverYanco();

}  // namespace orvo::ecf
