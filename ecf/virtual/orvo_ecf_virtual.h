// ecf/virtual/orvo_ecf_virtual.h — the virtual fiscal printer: a printer that exists only in
// memory and in one INI state file ("fiscal memory"), kept whole on every change. It answers
// every query from that state and carries out coupons, non-fiscal receipts, reports, the X
// reading and the Z reduction by bookkeeping alone; it prints nothing. Where a real printer
// would print, it calls an empty extension point a concrete virtual printer may fill.
//
// The component TOrvoECFVirtual sits beside the fiscal printer component and lends it its
// driver, TOrvoECFVirtualClass (model ecfECFVirtual); the fiscal printer component never frees it.
//
// The state file lives in the printer data folder (PastaDados; the program folder by default).
// Every change rewrites it whole through a temporary file and a rename, so a crash leaves the
// old or the new file. A failed operation reloads the file: memory always equals the file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/ini_files.h"

namespace orvo::ecf {

class TOrvoECFVirtualClass;
class TOrvoECFVirtualClassCupom;

// ---- The coupon record ---------------------------------------------------------------------

class TOrvoECFVirtualClassItemCupom {
 public:
  explicit TOrvoECFVirtualClassItemCupom(TOrvoECFVirtualClassCupom* cupom) : FCupom(cupom) {}
  int32_t AliqPos = 0;
  int32_t CodDepartamento = -1;
  std::string Descricao;
  int32_t Sequencia = 0;
  std::string Unidade;
  double ValorUnit = 0;
  double Qtd = 0;  // 0 marks a cancelled item
  std::string Codigo;
  double DescAcres = 0;  // discount negative, surcharge positive
  double TotalBruto() const;
  double TotalLiquido() const;
  std::string AsString() const;
  void SetAsString(const std::string& AValue);

 private:
  TOrvoECFVirtualClassCupom* FCupom;
};

class TOrvoECFVirtualClassPagamentoCupom {
 public:
  std::string Observacao;
  double ValorPago = 0;  // always the absolute amount
  int32_t PosFPG = 0;    // 0 is the change, "TROCO"
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

class TOrvoECFVirtualClassCNFCupom {
 public:
  std::string Observacao;
  int32_t Sequencia = 0;
  double Valor = 0;  // 0 marks a cancelled entry
  int32_t PosCNF = 0;
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

class TOrvoECFVirtualClassAliquotaCupom {
 public:
  int32_t AliqPos = 0;
  double AliqValor = 0;
  double Rateio = 0;
  char Tipo = 'T';
  double Total = 0;
  double TotalLiquido() const { return Total + Rateio; }
  std::string AsString() const;
  void SetAsString(const std::string& AValue);
};

template <class T>
using TOrvoECFVirtualLista = std::vector<std::unique_ptr<T>>;

class TOrvoECFVirtualClassCupom {
 public:
  explicit TOrvoECFVirtualClassCupom(TOrvoECFVirtualClass* AECFVirtualClasse);

  const TOrvoECFVirtualLista<TOrvoECFVirtualClassItemCupom>& Itens() const { return FItens; }
  const TOrvoECFVirtualLista<TOrvoECFVirtualClassPagamentoCupom>& Pagamentos() const { return FPagamentos; }
  const TOrvoECFVirtualLista<TOrvoECFVirtualClassCNFCupom>& CNF() const { return FCNFs; }
  const TOrvoECFVirtualLista<TOrvoECFVirtualClassAliquotaCupom>& Aliquotas() const { return FAliquotas; }
  TOrvoECFVirtualClassAliquotaCupom* AchaAliquota(int32_t APos) const;

  rtl::Currency SubtotalICMS() const { return FSubtotalICMS; }
  rtl::Currency SubtotalISSQN() const { return FSubtotalISSQN; }
  rtl::Currency TotalPago() const { return FTotalPago; }
  rtl::Currency DescAcresSubtotalICMS() const { return FDescAcresSubtotalICMS; }
  rtl::Currency DescAcresSubtotalISSQN() const { return FDescAcresSubtotalISSQN; }
  rtl::Currency SubTotal() const { return FSubtotalICMS + FSubtotalISSQN; }
  rtl::Currency DescAcresSubtotal() const { return FDescAcresSubtotalICMS + FDescAcresSubtotalISSQN; }
  // Apportions a subtotal discount (negative) or surcharge over the coupon's rates.
  void SetDescAcresSubtotal(rtl::Currency AValue);
  TOrvoECFVirtualClass* ECFVirtualClasse() const { return FECFVirtualClasse; }
  std::string ChaveDFe;

  void Clear();
  TOrvoECFVirtualClassItemCupom* VendeItem(const std::string& ACodigo, const std::string& ADescricao, double AQtd,
                                           double AValorUnitario, double ADescAcres, const TOrvoECFAliquota& AAliq,
                                           const std::string& AUnidade, int32_t ACodDepartamento);
  void DescAcresItem(int32_t NumItem, double ADescAcres);
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto);
  // Returns false when the item's rate entry is gone (nothing was taken from the subtotals).
  bool CancelaItem(int32_t NumItem);
  TOrvoECFVirtualClassPagamentoCupom* EfetuaPagamento(double AValor, const std::string& AObservacao, int32_t APosFPG);
  TOrvoECFVirtualClassCNFCupom* RegistraCNF(rtl::Currency AValor, const std::string& AObservacao, int32_t APosCNF);
  void CancelaCNF(int32_t NumItem);
  void LoadFromINI(const rtl::TMemIniFile& AIni);
  void SaveToINI(rtl::TMemIniFile& AIni) const;
  void VerificaFaixaItem(int32_t NumItem) const;

 private:
  rtl::Currency& SubtotalDoTipo(char tipo) { return tipo == 'S' ? FSubtotalISSQN : FSubtotalICMS; }
  rtl::Currency& ParcelaDoTipo(char tipo) { return tipo == 'S' ? FDescAcresSubtotalISSQN : FDescAcresSubtotalICMS; }

  TOrvoECFVirtualClass* FECFVirtualClasse;
  TOrvoECFVirtualLista<TOrvoECFVirtualClassAliquotaCupom> FAliquotas;
  TOrvoECFVirtualLista<TOrvoECFVirtualClassItemCupom> FItens;
  TOrvoECFVirtualLista<TOrvoECFVirtualClassPagamentoCupom> FPagamentos;
  TOrvoECFVirtualLista<TOrvoECFVirtualClassCNFCupom> FCNFs;
  rtl::Currency FTotalPago, FSubtotalICMS, FSubtotalISSQN, FDescAcresSubtotalICMS, FDescAcresSubtotalISSQN;
};

// ---- Events --------------------------------------------------------------------------------

using TOrvoECFVirtualLerGravarINI = std::function<void(rtl::TStringList& ConteudoINI, bool& Tratado)>;
using TOrvoECFVirtualQuandoCancelarCupom =
    std::function<void(int32_t NumCOOCancelar, TOrvoECFVirtualClassCupom& CupomVirtual, bool& PermiteCancelamento)>;
using TOrvoECFVirtualQuandoMudarEstado = std::function<void(TOrvoECFEstado EstadoAtual, TOrvoECFEstado& NovoEstado)>;
using TOrvoECFVirtualQuandoImprimirLinha = std::function<void(const std::string& ALinha)>;

// ---- The driver ----------------------------------------------------------------------------

class TOrvoECFVirtualClass : public TOrvoECFClass {
 public:
  explicit TOrvoECFVirtualClass(TOrvoECFVirtual* AECFVirtual);
  ~TOrvoECFVirtualClass() override;

  TOrvoECFVirtualLerGravarINI QuandoGravarArqINI;
  TOrvoECFVirtualLerGravarINI QuandoLerArqINI;
  TOrvoECFVirtualQuandoCancelarCupom QuandoCancelarCupom;
  TOrvoECFVirtualQuandoMudarEstado QuandoMudarEstado;
  TOrvoECFVirtualQuandoImprimirLinha QuantoImprimirLinha;

  TOrvoECFVirtual* ECFVirtual() const { return OwnerVirtual(); }
  TOrvoECFVirtualClassCupom& Cupom() { return *fpCupom; }

  // The folder of the state file when NomeArqINI is empty (the program folder when empty).
  std::string PastaDados;
  // The state file: empty means "orvoecf" + NumECF + ".ini" in the data folder.
  std::string NomeArqINI() const { return fpNomeArqINI; }
  void SetNomeArqINI(const std::string& AValue) { fpNomeArqINI = AValue; }
  std::string NomeArqINIPadrao();
  virtual int32_t GetColunas() { return Colunas; }
  void SetNumSerie(const std::string& AValue) {
    if (AValue != fpNumSerie) fpNumSerie = AValue;
  }
  void SetNumECF(int32_t AValue);
  void SetNumCRO(int32_t AValue);
  void SetCNPJ(const std::string& AValue) { fpCNPJ = AValue; }
  void SetIE(const std::string& AValue) { fpIE = AValue; }
  void SetIM(const std::string& AValue) { fpIM = AValue; }
  std::string ChaveCupom() const;
  void SetChaveCupom(const std::string& AValue);

  // Values after the day's rounding rule: NBR 5891 with ArredondaItemMFD, cut to cents without.
  double RoundECF(double AValue) const;

  void LeArqINI();
  void GravaArqINI();

  // ---- Base operations replaced ----
  void Ativar() override;
  void Desativar() override;
  std::string ModeloStr() override { return FModeloStr; }
  std::string NumCupom() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCDC() override;
  std::string NumCCF() override;
  std::string NumCFC() override;
  std::string NumGNFC() override;
  std::string NumCOOInicial() override;
  std::string NumCRZ() override;
  std::string NumECF() override;
  std::string NumCRO() override;
  int32_t NumUltItem() override;
  std::string NumReducoesZRestantes() override;
  std::string NumSerie() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string PAF() override;
  std::string UsuarioAtual() override;
  std::string SubModeloECF() override;
  std::string NumVersao() override;
  TDateTime DataHora() override;
  TDateTime DataHoraSB() override;
  TDateTime DataMovimento() override;
  // The day's totalisers as this printer keeps them (each logged as it is read; the change is
  // the total of the "TROCO" entry "00" of the payment methods); the rest are the base's.
  double Total(TTotalizador Totalizador) override;
  double Subtotal() override;
  double TotalPago() override;
  // The record of the last reduction, as it was made: kept with the printer's memory.
  std::string DadosUltimaReducaoZ() override;
  bool Arredonda() override;
  bool HorarioVerao() override;
  TOrvoECFEstado Estado() override;

  void AbreCupom() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D") override;
  void CancelaItemVendido(int32_t NumItem) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;

  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void CancelaItemNaoFiscal(int32_t AItem) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF, const std::string& DescricaoFPG,
               int32_t IndiceBMP = 0) override;
  void LeituraX() override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void CortaPapel(bool CorteParcial = false) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  void IdentificaOperador(const std::string& Nome) override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;
  std::string TraduzirTag(const std::string& ATag) override;
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;

 protected:
  // ---- State file and document steps ----
  virtual void AjustaTabelasAtivacao();
  virtual void INItoClass(const rtl::TStringList& ConteudoINI);
  virtual void ClasstoINI(rtl::TStringList& ConteudoINI);
  virtual void CriarMemoriaInicial();
  virtual void CarregaArqINI(rtl::TStringList& ConteudoINI);
  virtual void SalvaArqINI(const rtl::TStringList& ConteudoINI);
  virtual void AbreDia();
  virtual void AbreDocumento();

  // ---- Extension points (empty here; a concrete virtual printer prints in them) ----
  virtual void DocumentoAberto() {}
  virtual void ItemVendido(TOrvoECFVirtualClassItemCupom&) {}
  virtual void ItemCancelado(int32_t) {}
  virtual void DescontoAcrescimoItemAplicado(TOrvoECFVirtualClassItemCupom&, double) {}
  virtual void DescontoAcrescimoItemCancelado(TOrvoECFVirtualClassItemCupom&, const std::string&) {}
  virtual void CupomSubtotalizado(const std::string&) {}
  virtual void PagamentoEfetuado(TOrvoECFVirtualClassPagamentoCupom&) {}
  virtual void DocumentoFechado(const std::string&, int32_t) {}
  virtual void VerificaPodeCancelarCupom(int32_t NumCOOCancelar);
  virtual void CupomCancelado() {}
  virtual void LeituraXEmitida() {}
  virtual void ReducaoZEmitida(TDateTime) {}
  virtual void EstadoVerificado() {}
  virtual void RelatorioGerencialAberto(int32_t) {}
  virtual void CupomVinculadoAberto(const std::string&, TOrvoECFFormaPagamento&, double, double, const std::string&) {}
  virtual void RelatorioFechado() {}
  virtual void NaoFiscalAberto(const std::string&, const std::string&, const std::string&) {}
  virtual void ItemNaoFiscalRegistrado(TOrvoECFVirtualClassCNFCupom&) {}
  virtual void EnviaConsumidor();

  void SetEstadoECFVirtual(TOrvoECFEstado NovoEstado);
  // Runs the steps; when one fails the state file is read back and the error passed on.
  template <class F>
  void Guardado(F&& passos) {
    try {
      passos();
    } catch (...) {
      RecarregarAposFalha();
      throw;
    }
  }
  void RecarregarAposFalha();
  void CriaAliquotasPadrao();
  void CriaFormasPagamentoPadrao();
  void ReorganizaAliquotas();
  void ReorganizaFormasPagamento();
  void VerificaNumItem(int32_t& NumItem);
  void VerificaEstadoVenda(const std::string& complemento = "");
  TOrvoECFAliquota* AliquotaDaPosicao(int32_t pos);
  void LogConsulta(const std::string& texto, const std::string& valor) { GravaLog(texto + valor); }

  std::unique_ptr<TOrvoECFVirtualClassCupom> fpCupom;
  std::string fpNomeArqINI;
  std::string fpNumSerie;
  int32_t fpNumECF = 1;
  std::string fpIE = "012.345.678.90";
  std::string fpCNPJ = "01.234.567/0001-22";
  std::string fpPAF;
  std::string fpIM = "1234-0";
  bool fpVerao = false;
  TDateTime fpDia = 0;
  int32_t fpReducoesZ = 0;
  int32_t fpLeiturasX = 0;
  int32_t fpCuponsCancelados = 0;
  double fpCuponsCanceladosTotalICMS = 0;
  double fpCuponsCanceladosTotalISSQN = 0;
  int32_t fpCNFCancelados = 0;
  double fpCNFCanceladosTotal = 0;
  int32_t fpCuponsCanceladosEmAberto = 0;
  double fpCuponsCanceladosEmAbertoTotalICMS = 0;
  double fpCuponsCanceladosEmAbertoTotalISSQN = 0;
  int32_t fpCOOInicial = 0;
  std::string fpDadosUltimaReducaoZ;
  // The record of the reduction about to be made, from the day's figures before it clears them.
  std::string DadosDaReducaoAEmitir(TDateTime DataHora);
  int32_t fpCOOFinal = 0;
  int32_t fpNumCRO = 1;
  int32_t fpNumCOO = 0;
  int32_t fpNumGNF = 0;
  int32_t fpNumGRG = 0;
  int32_t fpNumCDC = 0;
  int32_t fpNumCER = 0;
  double fpGrandeTotal = 0;
  double fpVendaBruta = 0;
  int32_t fpNumCCF = 0;
  double fpTotalDescontosICMS = 0;
  double fpTotalAcrescimosICMS = 0;
  double fpTotalDescontosISSQN = 0;
  double fpTotalAcrescimosISSQN = 0;

 public:
  double& TotalDescontosDoTipo(char tipo) { return tipo == 'S' ? fpTotalDescontosISSQN : fpTotalDescontosICMS; }
  double& TotalAcrescimosDoTipo(char tipo) { return tipo == 'S' ? fpTotalAcrescimosISSQN : fpTotalAcrescimosICMS; }
};

// ---- The component -------------------------------------------------------------------------

class TOrvoECFVirtual {
 public:
  TOrvoECFVirtual();
  virtual ~TOrvoECFVirtual();
  TOrvoECFVirtual(const TOrvoECFVirtual&) = delete;
  TOrvoECFVirtual& operator=(const TOrvoECFVirtual&) = delete;

  // The fiscal printer component linked (set by SetECF or by the component's SetECFVirtual).
  TOrvoECF* ECF = nullptr;
  // Links both ways (none unlinks); refused while the fiscal printer component is active.
  virtual void SetECF(TOrvoECF* AValue);
  // The driver the fiscal printer component borrows.
  virtual TOrvoECFClass* ECFClass() { return fpECFVirtualClass.get(); }
  TOrvoECFVirtualClass& ECFVirtualClass() { return *fpECFVirtualClass; }

  std::string NomeArqINI();
  void SetNomeArqINI(const std::string& AValue) { fpECFVirtualClass->SetNomeArqINI(AValue); }
  std::string PastaDados() const { return fpECFVirtualClass->PastaDados; }
  void SetPastaDados(const std::string& AValue) { fpECFVirtualClass->PastaDados = AValue; }
  void LeArqINI() { fpECFVirtualClass->LeArqINI(); }
  void GravaArqINI() { fpECFVirtualClass->GravaArqINI(); }

 protected:
  // Makes the driver; a concrete virtual printer makes its own driver class here.
  virtual std::unique_ptr<TOrvoECFVirtualClass> CriarECFVirtualClass();
  void Iniciar();
  std::unique_ptr<TOrvoECFVirtualClass> fpECFVirtualClass;
};

// The virtual printer's rounding: NBR 5891 when `arredonda`, the value cut to cents otherwise.
double ArredondarItemECF(double valor, bool arredonda);

}  // namespace orvo::ecf
