// ecf/icash/orvo_ecf_icash.h — the driver of ICash fiscal printers: frames STX, command, ETX and a
// 16-bit sum, each acknowledged by ACK or NAK (two failures retried quietly, then the operator is
// asked); replies of two status bytes and a checked frame, refused with NAK and read again when
// their sum is wrong; reports that end at a form feed; the "67" registers, the tables and the
// document operations.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

class TOrvoECFICash : public TOrvoECFClass {
 public:
  explicit TOrvoECFICash(TOrvoECF* AOwner);
  ~TOrvoECFICash() override;

  static std::string MontaFrame(const std::string& cmd);
  // The result of a reply and its status bytes ST1 and ST2 (0 when the reply is too short): at
  // its start, or at its end for the data of a report read from the serial port.
  static std::string ExtraiResposta(const std::string& Recebido, bool LeDadosSerial, int32_t& ST1, int32_t& ST2);
  // The texts of the printer's state (ST1) and of the command's result (ST2, "" on success).
  std::string TextoStatus(int ST1);
  std::string TextoErro(int ST2);
  // The observation cut into lines of Colunas (at most 8): the block of lines 1-4 (`segundo`
  // false) or 5-8, each "0" + 48 characters, four lines; empty when it has no line.
  std::string BlocoObservacao(const std::string& Observacao, bool segundo);

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;
  int32_t ST1() const { return fsST1; }
  int32_t ST2() const { return fsST2; }

  // ---- Registers ----
  std::string RetornaInfoECF(const std::string& Registrador) override;
  TDateTime DataHora() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumLoja() override;
  std::string NumVersao() override;
  TOrvoECFEstado Estado() override;
  double TotalPago() override;
  double Subtotal() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  TDateTime DataMovimento() override;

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
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaNaoFiscal() override;
  void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF, const std::string& DescricaoFPG,
               int32_t IndiceBMP = 0) override;
  void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                  const std::string& DescricaoFPG, int32_t IndiceBMP = 0) override;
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
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void IdentificaOperador(const std::string& Nome) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;

 private:
  double Valor(const std::string& Registrador, int Inicio = 1, int Tamanho = 0);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  TTabelaInformacoes Informacoes() override;
  std::string LerInformacao(const TRegistroInformacao& Linha) override;
  void IdentificarConsumidor();
  void AjustarSubtotal(const std::string& Comando, double DescontoAcrescimo);
  void FecharComObservacao(const std::string& Observacao, const std::string& Bloco, const std::string& Fecho);
  void RelatorioSerial(const std::string& Comando, rtl::TStringList& Linhas);
  void MovimentoDeCaixa(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                        const std::string& DescricaoFPG);

  int32_t fsACK = 0;
  int32_t fsST1 = 0;
  int32_t fsST2 = 0;
  std::string fsNumVersao, fsNumCRO, fsNumECF, fsNumLoja;
  bool fsLeDadosSerial = false;
  bool fsVinculado = false;
};

void RegistrarDriverICash();

}  // namespace orvo::ecf
