// ecf/naofiscal/ecf_nao_fiscal.h — the fiscal printer emulated on a plain printer (model
// ecfNaoFiscal). It keeps the whole fiscal memory itself — tax-rate rows, payment methods,
// receipt types, counters, day totals and the open document — in one INI state file, and
// prints every document as text lines through the device (a file, a serial port or a
// "RAW:queue" print queue). It is the one driver that works without fiscal hardware; what it
// prints says "N A O   E   C U P O M   F I S C A L".
//
// The state file is replaced whole (a temporary file and a rename) on every change. Every
// operation that prints and then records takes a snapshot first; when the state file cannot be
// written it rolls memory back to the snapshot and raises, so memory always equals the file and
// the caller knows the paper shows a document the memory does not hold.
//
// The lines of a document are kept in the pending-lines file (the state file's name with
// ".BUF") until the device took them; lines left there by an interrupted run are printed at the
// next activation.
//
// Using the emulator for commercial sales is refused by a legal notice shown at every
// activation while the state file's "Aviso_Legal" reads "SIM": the question goes to
// OnAvisoLegal, and without a handler the answer is No.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"
#include "platform/rtl/string_list.h"

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::ecf {

// ---- Records of the emulated fiscal memory ---------------------------------------------------

struct TOrvoECFNaoFiscalAliquota {
  double fsAliquota = 0;  // percent
  bool fsISS = false;     // a service-tax (ISSQN) row rather than ICMS
  double fsTotalDia = 0;  // net sales of the day under the row
  std::string fsDescricao;
};

struct TOrvoECFNaoFiscalFormaPagamento {
  std::string fsDescricao;
  double fsTotalDia = 0;
  std::string fsIndice;
};

struct TOrvoECFNaoFiscalComprovanteNaoFiscal {
  std::string fsDescricao;
  double fsTotalDia = 0;
  std::string fsIndice;
};

struct TOrvoECFNaoFiscalItemCupom {
  std::string fsDescricao;
  double fsValorUnit = 0;
  double fsQtd = 0;  // 0 marks a cancelled item
  int32_t fsPosAliq = 0;
  std::string fsCodigo;
  double fsBaseICMS = 0;  // the net amount counted in the item's row; 0 once cancelled
  double fsDesconto = 0;  // discount negative, surcharge positive
};

struct TOrvoECFNaoFiscalPagamentoCupom {
  double fsValorPago = 0;  // negative for the change booked back to position 0
  int32_t fsPosFPG = 0;
};

struct TOrvoECFNaoFiscalCNFCupom {
  double fsValor = 0;
  int32_t fsPosCNF = 0;
};

// The legal notice, word for word.
extern const char* const kAvisoLegalNaoFiscal;

// The emulated fiscal memory that moves with the documents: counters, day totals, the tables and
// the lists of the current or last document. The driver holds it and a snapshot copy of it.
struct TOrvoECFNaoFiscalMemoria {
  bool fsVERAO = false;
  TDateTime fsDia = 0;
  int32_t fsReducoesZ = 0, fsLeiturasX = 0, fsCuponsCancelados = 0;
  double fsCuponsCanceladosTotal = 0;
  int32_t fsCOOInicial = 0, fsCOOFinal = 0, fsNumCupom = 0, fsNumGNF = 0, fsNumGRG = 0, fsNumCDC = 0, fsNumCER = 0;
  double fsGrandeTotal = 0, fsVendaBruta = 0;
  int32_t fsNumCCF = 0;
  double fsSubTotal = 0, fsTotalPago = 0;
  std::vector<TOrvoECFNaoFiscalAliquota> fsAliquotas;
  std::vector<TOrvoECFNaoFiscalFormaPagamento> fsFormasPagamento;
  std::vector<TOrvoECFNaoFiscalComprovanteNaoFiscal> fsComprovantesNaoFiscais;
  std::vector<TOrvoECFNaoFiscalItemCupom> fsItensCupom;
  std::vector<TOrvoECFNaoFiscalPagamentoCupom> fsPagamentosCupom;
  std::vector<TOrvoECFNaoFiscalCNFCupom> fsCNFCupom;
};

// ---- The driver -------------------------------------------------------------------------------

class TOrvoECFNaoFiscal : public TOrvoECFClass, private TOrvoECFNaoFiscalMemoria {
 public:
  explicit TOrvoECFNaoFiscal(TOrvoECF* AOwner);
  ~TOrvoECFNaoFiscal() override;

  // The Yes/No/Cancel question of the legal notice; unassigned answers No.
  TOrvoECFPerguntaAviso OnAvisoLegal;

  // The state file: the name set, else the file in use, else the default name.
  std::string NomeArqINI() const;
  void SetNomeArqINI(const std::string& AValue);
  // The drawer command as the state file gives it (empty: the drawer is not opened).
  const std::string& GavetaCmd() const { return fsGavetaCmd; }
  // Set by the cash-drawer component; an empty command is read from the state file again.
  void SetGavetaCmd(const std::string& AValue) { fsGavetaCmd = AValue; }

  // ---- Queries (no printer traffic) ----
  std::string NumCupom() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCDC() override;
  std::string NumCCF() override;
  std::string NumCRO() override;
  std::string NumECF() override;
  std::string NumSerie() override;
  std::string IE() override;
  std::string CNPJ() override;
  std::string PAF() override;
  std::string IM() override;
  std::string UsuarioAtual() override;
  std::string SubModeloECF() override;
  std::string NumVersao() override;
  TDateTime DataHoraSB() override;
  std::string Cliche() override;
  int32_t NumUltItem() override;
  double Subtotal() override;
  double TotalPago() override;
  // The totalisers this printer keeps in memory; the rest are the base's.
  double Total(TTotalizador Totalizador) override;
  TDateTime DataMovimento() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  TOrvoECFEstado Estado() override;

  // ---- Life and the printing path ----
  void Ativar() override;
  void Desativar() override;
  std::string EnviaComando_ECF(const std::string& cmd) override;
  void AbreGaveta() override;
  void CortaPapel(bool CorteParcial = false) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;

  // ---- The fiscal coupon ----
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
  double CalcularTotalItem(double ValorUnitario, double Qtd);

  // ---- Non-fiscal documents and readings ----
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  TOrvoECFAliquota* AchaICMSAliquota(double Aliquota, char Tipo = ' ') override;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  TOrvoECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                           bool IgnorarCase = true, bool IgnorarAcentos = false) override;
  TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                 bool IgnorarCase = true) override;
  int32_t PosicaoFormaPagamento(const std::string& Codigo) const;
  int32_t PosicaoComprovanteNaoFiscal(const std::string& Codigo) const;

  // The emulated memory, for readers of its tables.
  const std::vector<TOrvoECFNaoFiscalAliquota>& AliquotasEmuladas() const { return fsAliquotas; }
  const std::vector<TOrvoECFNaoFiscalFormaPagamento>& FormasPagamentoEmuladas() const { return fsFormasPagamento; }
  const std::vector<TOrvoECFNaoFiscalComprovanteNaoFiscal>& ComprovantesEmulados() const {
    return fsComprovantesNaoFiscais;
  }
  const std::vector<TOrvoECFNaoFiscalItemCupom>& ItensCupom() const { return fsItensCupom; }
  const std::vector<TOrvoECFNaoFiscalPagamentoCupom>& PagamentosCupom() const { return fsPagamentosCupom; }

 private:
  // ---- The state file ----
  void GravarArquivoEstado();
  void LerArquivoEstado();
  void ConfirmarAvisoLegal();
  void GuardarCopiaEstado();
  void RestaurarCopiaEstado();
  // Runs a recording step after the snapshot: a failure rolls memory back to the snapshot and
  // raises EOrvoECFErro with its message.
  template <class F>
  void Registrar(F&& passo);
  std::string NomePadraoArqINI() const;
  std::string ArquivoPendente() const;

  // ---- The printing path ----
  void EnviarParaImpressora(const std::string& Bytes);
  void ImprimirLista(const rtl::TStringList& Lista);
  void ImprimirLinhasPendentes();
  void LimparLinhasPendentes();
  void GuardarLinhasPendentes();
  void AbrirArquivoPendente();
  void InserirCabecalhoDocumento(rtl::TStringList& Lista);
  void AdicionarRodapeDocumento();
  void AdicionarCabecalhoItens();
  void IniciarDocumento(bool RenovarDia);
  void MontarTotaisLeitura();
  void EsvaziarDocumento();
  template <class Registro, class Lista>
  void ProgramarTabela(std::vector<Registro>& registros, Lista* tabela, std::string& Descricao, bool PermiteVinculado);
  void ExigirEmLinha();
  int32_t ColunasExpandido() const;

  // Line composition.
  std::string Regua(char c = '-') const;
  std::string Centralizado(const std::string& texto) const;
  std::string Titulo(const std::string& texto) const;
  std::string TituloJustificado(const std::string& texto) const;
  std::string TituloSecao(const std::string& texto) const;
  std::string Justificado(const std::string& texto) const;
  std::string Preenchido(const std::string& texto) const;
  std::string MarcaVerao() const { return fsVERAO ? "V" : " "; }
  void AdicionarFatiado(const std::string& texto);

  // Fields.
  std::string fsNomeArqINI;
  std::string fsArqINI;
  rtl::TStringList fsBuffer;
  std::string fsNumSerie, fsNumECF;
  std::string fsIE = "012.345.678.90", fsCNPJ = "01.234.567/0001-22", fsPAF = "OrvoMonitor", fsIM = "1234-0";
  int32_t fsCRO = 1;
  std::vector<std::string> fsCabecalho;
  std::vector<std::string> fsCabecalhoItem;
  std::string fsMascaraItem;
  std::string fsGavetaCmd, fsCortaPapelCompletoCmd, fsCortaPapelParcialCmd;
  std::string fsCmdImpZera = "\x1b\x40", fsCmdImpCondensado = "\x0f", fsCmdImpExpandidoUmaLinha = "\x0e",
              fsCmdImpFimExpandido = "\x14";

  // The snapshot of the movable memory and of the state.
  TOrvoECFNaoFiscalMemoria fsw;
  TOrvoECFEstado fswESTADO = devices::estNaoInicializada;
};

// Registers the emulated printer under its model in the drivers' registry.
void RegistrarECFNaoFiscal();

}  // namespace orvo::ecf
