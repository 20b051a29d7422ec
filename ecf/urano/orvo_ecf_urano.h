// ecf/urano/orvo_ecf_urano.h — the driver of Urano fiscal printers: plain-text commands behind
// ESC "f" ending with "XXXXX", replies of one status character and a fixed number of data
// characters, the "24" registers, the state, the tables read from the printer, and the
// document operations.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

class TOrvoECFUrano : public TOrvoECFClass {
 public:
  explicit TOrvoECFUrano(TOrvoECF* AOwner);
  ~TOrvoECFUrano() override;

  // ESC "f" + the command text (nothing for an empty command).
  static std::string MontaFrame(const std::string& cmd);
  // The printer's text for a status character (empty for "!").
  static std::string MensagemStatus(const std::string& Resposta);

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;
  int32_t BytesResp() const { return fsBytesResp; }

  // ---- Registers and state ----
  std::string RetornaInfoECF(const std::string& Registrador) override;
  double LerValorRegistrador(const std::string& Registrador);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  TDateTime DataHora() override;
  std::string NumCupom() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string NumCRZ() override;
  std::string NumGNF() override;
  std::string NumCOOInicial() override;
  double Subtotal() override;
  // The gross sale is the grand total less register 32; the other totalisers come from the table.
  double Total(TTotalizador Totalizador) override;
  double TotalPago() override;
  TOrvoECFEstado Estado() override;
  bool PoucoPapel() override;
  bool GavetaAberta() override;
  bool HorarioVerao() override;
  bool Arredonda() override;

  // ---- Tables ----
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void CarregaComprovantesNaoFiscais() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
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
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void FechaRelatorio() override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreGaveta() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void MudaArredondamento(bool Arredondar) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;

 private:
  // An operation this printer does not have: kept as a no-op that the log tells about.
  void SemComando(const char* operacao);

  int32_t fsBytesResp = 0;
  std::string fsNumVersao;
  std::string fsNumECF;
  std::string fsNumCRO;
  char fsArredonda = ' ';
  double fsTotalPago = 0;
};

void RegistrarDriverUrano();

}  // namespace orvo::ecf
