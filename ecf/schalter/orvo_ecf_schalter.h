// ecf/schalter/orvo_ecf_schalter.h — the driver of Schalter fiscal printers: the ESC "f" frame
// with its check byte (text lines ESC "n" … CR), the one-byte result codes and data replies,
// the status register and the state built on it, the registers (register data, identification,
// user data, X-reading data, rates, payment methods, receipt types, pending linked vouchers),
// the printer's tables, and the document operations.
//
// Several command forms depend on the firmware version, read once and compared as a number:
// above 3 the newer forms, above 2.04 a middle group.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

class TOrvoECFSchalter : public TOrvoECFClass {
 public:
  explicit TOrvoECFSchalter(TOrvoECF* AOwner);
  ~TOrvoECFSchalter() override;

  // The frame of a command text: ESC "n" … CR for a text line (a text beginning with "n"),
  // else ESC "f" + the text + the byte that makes the whole frame sum to 0 modulo 256.
  static std::string MontaFrame(const std::string& cmd);
  // The reply as the driver returns it (a data frame whose check fails becomes "\x01") and the
  // printer's error text in `Erro` ("" when none); `Codigo` the code of its first byte (0 for the
  // data of a reply of variable length).
  static std::string InterpretaResposta(const std::string& Recebido, bool TamanhoVariavel, const std::string& Modelo,
                                        int& Codigo, std::string& Erro);

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  // The expected reply length of the next command (1 between commands; negative: open length
  // ending with EOT).
  int32_t BytesResp() const { return fsBytesResp; }

  // ---- State and registers ----
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  double TotalPago() override;
  TDateTime DataHora() override;
  std::string NumCupom() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  double Subtotal() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string NumLoja() override;
  std::string NumCRZ() override;
  std::string NumCRO() override;
  std::string NumCOOInicial() override;
  TDateTime DataMovimento() override;
  int32_t NumUltItem() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;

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
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void AbreGaveta() override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void CorrigeEstadoErro(bool Reducao = true) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;

 private:
  // A register command with its reply length (and a time-out in seconds for that one command,
  // 0 for the device's).
  std::string LerRegistrador(const std::string& cmd, int32_t bytes, int32_t segundos = 0);
  // A printing command: the base waits for the end of printing after it.
  std::string Imprimir(const std::string& cmd, int32_t segundos = 0);
  std::string LerStatus();
  const std::string& DadosLeituraX();
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  const std::string& DadosUsuario();
  std::string Operador8();
  double Versao();
  void DocumentoConsumidor(const std::string& documento, int32_t segundos);
  void CancelarVinculosPendentes();

  int32_t fsBytesResp = 1;
  std::string fsNumVersao;
  std::string fsNumECF;
  double fsTotalPago = 0;
  bool fsEmPagamento = false;
  std::string fsDadosUsuario;
  std::string fsDadosLeituraX;
};

void RegistrarDriverSchalter();

}  // namespace orvo::ecf
