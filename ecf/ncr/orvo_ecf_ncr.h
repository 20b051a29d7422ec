// ecf/ncr/orvo_ecf_ncr.h — the driver of NCR 7167/7197 fiscal printers: numbered SOH command
// packets acknowledged by ACK (WAK: busy, NAK: refused), the reply asked for with ENQ and split
// into fixed-width fields by command code, CAN error replies with a two-byte return code, SYN
// synchronisation of the sequence number, the registers, the state, the tables and the documents.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

// The printer's text for a two-byte return code (group, detail); empty when it has none.
std::string DescricaoRetornoNCR(const std::string& Retorno);

// The command being built: code, parameters and sequence number; one object serves every command.
class TOrvoECFNCRComando {
 public:
  const std::string& Comando() const { return fsComando; }
  // A new command: the next sequence number (255 is followed by 1), no parameters, no time-out.
  void SetComando(const std::string& Value);
  const std::vector<std::string>& Params() const { return fsParams; }
  void AddParam(const std::string& AParam) { fsParams.push_back(AParam); }
  uint8_t Seq() const { return fsSeq; }
  void SetSeq(uint8_t Value) { fsSeq = Value; }
  int32_t TimeOut() const { return fsTimeOut; }
  void SetTimeOut(int32_t Value) { fsTimeOut = Value; }
  // SOH, Seq, code byte, length of the parameters, the parameters each closed by "\", check byte.
  std::string PacoteEnvio() const;

 private:
  std::string fsComando;
  std::vector<std::string> fsParams;
  uint8_t fsSeq = 1;
  int32_t fsTimeOut = 0;
};

// The reply read after ENQ: a SOH packet split into the fields of its command, or a CAN error
// reply with its return code.
class TOrvoECFNCRResposta {
 public:
  using TOrvoPosParam = std::vector<uint8_t>;

  const std::string& Resposta() const { return fsResposta; }
  // Parses the reply; a malformed packet raises EOrvoECFErro.
  void SetResposta(const std::string& Value);
  uint8_t Seq() const { return fsSeq; }
  uint8_t Cmd() const { return fsCmd; }
  const std::string& Retorno() const { return fsRetorno; }
  const std::vector<std::string>& Params() const { return fsParams; }
  // Field `i` of the reply; one beyond the reply's fields raises the list's index error.
  const std::string& Param(size_t i) const;
  const std::string& ChkSum() const { return fsChkSum; }
  std::string DescRetorno() const { return DescricaoRetornoNCR(fsRetorno); }
  // The widths of the fields of a reply to the command code (empty for a code without fields).
  static TOrvoPosParam Layout(uint8_t Cmd);

 private:
  std::string fsResposta;
  uint8_t fsSeq = 0;
  uint8_t fsCmd = 0;
  std::string fsRetorno;
  std::vector<std::string> fsParams;
  std::string fsChkSum;
  TOrvoPosParam fsPosParam;
};

class TOrvoECFNCR : public TOrvoECFClass {
 public:
  explicit TOrvoECFNCR(TOrvoECF* AOwner);
  ~TOrvoECFNCR() override;

  TOrvoECFNCRComando& NCRComando() { return fsNCRComando; }
  TOrvoECFNCRResposta& NCRResposta() { return fsNCRResposta; }

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;
  void Sincronizar();
  bool ImprimeChequeDisponivel() const { return fsImprimeCheque; }
  bool LeituraCMC7Disponivel() const { return fsLeituraCMC7; }

  // ---- Registers and state ----
  TDateTime DataHora() override;
  std::string NumLoja() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string NumVersao() override;
  double Subtotal() override;
  double TotalPago() override;
  // The gross sale is the grand total less the one at the day's start (command 71); the other
  // totalisers come from the table.
  double Total(TTotalizador Totalizador) override;
  TDateTime DataMovimento() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool ChequePronto() override;
  bool HorarioVerao() override;
  TOrvoECFEstado Estado() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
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
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void AbreGaveta() override;
  void CorrigeEstadoErro(bool Reducao = true) override;
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                     const std::string& Cidade, TDateTime Data, const std::string& Observacao = "") override;
  std::string LeituraCMC7() override;
  // The sequence number of a payment of the open document: the one of that payment method, or
  // (no code) the first of status "2"; empty when none.
  std::string LocalizarPagamento(const std::string& CodFormaPagto);

 private:
  // Sets the command and its parameters, sends it through the command path and returns the
  // reply object.
  TOrvoECFNCRResposta& Executar(const std::string& Comando, const std::vector<std::string>& Params = {},
                                int32_t TimeOutMinimo = 0);
  double LerDinheiro(const std::string& Comando, const std::string& Param);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  TTabelaInformacoes Informacoes() override;
  std::string LerInformacao(const TRegistroInformacao& Linha) override;
  // A total of the open document ("70"); 0 when the printer has none open.
  double LerDinheiroEmDocumento(const std::string& Param);

  std::string fsNumLoja;
  std::string fsCNPJ;
  std::string fsIE;
  std::string fsHorarioVerao;
  TOrvoECFNCRComando fsNCRComando;
  TOrvoECFNCRResposta fsNCRResposta;
  bool fsImprimeCheque = false;
  bool fsLeituraCMC7 = false;
};

void RegistrarDriverNCR();

}  // namespace orvo::ecf
