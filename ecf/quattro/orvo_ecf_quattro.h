// ecf/quattro/orvo_ecf_quattro.h — the driver of Quattro fiscal printers over the ESC "." link:
// the reply analysis with the printer's table of error numbers and the paper status, the end of
// printing asked with the status frame, the block-by-block reports, the registers and state,
// the tables, the coupon, non-fiscal receipts, reports and readings, and cheques printed from the
// bank layouts ("Formato_cheque.txt" in the printer's data folder, or the built-in ones).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ecf/escdot/escdot.h"

namespace orvo::ecf {

// The printer's text for one of its error numbers; empty for a number without one.
std::string DescricaoErroQuattro(int32_t Numero);

class TOrvoECFQuattro : public TOrvoECFEscPonto {
 public:
  explicit TOrvoECFQuattro(TOrvoECF* AOwner);
  ~TOrvoECFQuattro() override;

  // ---- Link ----
  // Reads a reply (no reply reads as the printer's error 98): the error it reports in `Erro`
  // ("" when none, a line fault's "Verifique:" lines added), whether that error is the end of
  // the paper, whether the paper is only near its end; the sequence of a positive reply is kept
  // in `OldSeq`, against which the paper status is read. The reply as the driver returns it.
  static std::string InterpretaResposta(const std::string& Recebido, std::string& OldSeq, std::string& Erro,
                                        bool& FimDePapel, bool& PoucoPapel);
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;

  // ---- Registers and state ----
  TDateTime DataHora() override;
  TDateTime DataMovimento() override;
  std::string NumCupom() override;
  std::string NumCCF() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  std::string NumCRZ() override;
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  double TotalPago() override;
  double Subtotal() override;
  // The cancellations are two fields of register 271; the other totalisers come from the table.
  double Total(TTotalizador Totalizador) override;
  std::string CNPJ() override;
  std::string IE() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool ChequePronto() override { return true; }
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
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreGaveta() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void MudaArredondamento(bool Arredondar) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;

  // ---- Cheques ----
  // The cheque layouts, one line each: the bank's three digits, then the layout digits; loaded
  // on first use.
  const std::vector<std::string>& ModelosCheque();
  const std::string& ArqFormato_ChequeTXT() const { return fsArqFormato_ChequeTXT; }
  // Stores the file of layouts and loads it again (a missing file is reported, forgotten, and
  // the built-in layouts are used).
  void SetArqFormato_ChequeTXT(const std::string& AValue);
  // The layout digits of a bank (its code left-filled with zeros to 3); empty when none.
  std::string AchaModeloBanco(const std::string& Banco);
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;
  // The folder of the printer's data: "Formato_cheque.txt" is looked for there when no file is
  // set (the program folder when empty).
  std::string PastaDados;

 private:
  void CarregarModelosCheque();
  double TotalRegistro(const std::string& cmd, int pos, int tam, std::string_view campo);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;

  char fsArredonda = ' ';
  std::string fsNumVersao;
  std::string fsNumCRO;
  std::string fsNumECF;
  bool fsFechando = false;
  std::vector<std::string> fsModelosCheque;
  std::string fsArqFormato_ChequeTXT;
};

void RegistrarDriverQuattro();

}  // namespace orvo::ecf
