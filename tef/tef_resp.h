// tef/tef_resp.h — a payment manager's answer to one operation (approval or refusal, network,
// NSU, amounts, card data, receipt images, instalments, bills paid at a banking correspondent)
// and the list of approved payments of the receipt in progress. The record keeps the raw field
// lines it was built from (`Conteudo`), so a reply saved to a backup file and read back is
// complete; the component's own bookkeeping lives in the reserved field 899.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tef/tef_arquivo.h"

namespace orvo::tef {

// The payment managers, in declaration order.
enum class TOrvoTEFDTipo {
  gpNenhum, gpTefDial, gpTefDisc, gpHiperTef, gpCliSiTef, gpTefGpu, gpVeSPague, gpBanese,
  gpTefAuttar, gpGoodCard, gpFoxWin, gpCliDTEF, gpPetrocard, gpCrediShop, gpTicketCar, gpConvCard,
  gpCappta, gpPayGo, gpPayGoWeb, gpCliSiTefModular, gpTefDirecao, gpTefDialScopeGetcard, gpTefElgin,
};
// The name of a manager type as written in code ("gpTefDial").
std::string NomeDoTipo(TOrvoTEFDTipo ATipo);

enum class TOrvoTEFRespParceladoPor { parcNenhum, parcADM, parcLoja };
enum class TOrvoTEFRespTipoOperacao { opOutras, opAvista, opParcelado, opPreDatado };

// Amounts of the card-payment component: two decimals, an exact half to the even digit.
double ArredondarValorTEF(double AValor);
// An amount in messages and logs: "0.00" with the decimal comma ("10,50").
std::string FormatarValorTEF(double AValor);

// Card data for the electronic receipt.
struct TOrvoTEFRespNFCeSAT {
  std::string CodCredenciadora, Autorizacao, Bandeira, CNPJCredenciadora, DonoCartao, DataExpiracao,
      UltimosQuatroDigitos;
  void Clear() { *this = {}; }
};

struct TOrvoTEFRespParcela {
  rtl::TDateTime Vencimento = 0;
  double Valor = 0;
  std::string NSUParcela;
};
using TOrvoTEFRespParcelas = std::vector<TOrvoTEFRespParcela>;

// One bill paid at a banking correspondent.
struct TOrvoTEFRespCB {
  double Acrescimo = 0;
  rtl::TDateTime DataPagamento = 0, DataVencimento = 0;
  double Desconto = 0;
  std::string Documento, NSUCancelamento, NSUTransacaoCB;
  int32_t TipoDocumento = 0;
  double ValorOriginal = 0, ValorPago = 0;
};
struct TOrvoTEFRespListaCB {
  std::vector<TOrvoTEFRespCB> Itens;
  double TotalTitulos = 0, TotalTitulosNaoPago = 0;
};

// The data of a reply that copying takes as it is (everything but the raw lines).
struct TOrvoTEFRespDados {
  std::string Agencia, AgenciaDC, Autenticacao;
  std::string fpArqBackup;
  std::string ArqRespPendente;
  bool ViaClienteReduzida = false;
  std::string Banco, Cheque, ChequeDC, CMC7;
  bool fpCNFEnviado = false;
  std::string CodigoAutorizacaoTransacao, CodigoOperadoraCelular, Conta, ContaDC;
  TOrvoTEFRespListaCB CorrespBancarios;
  rtl::TDateTime DataCheque = 0, DataHoraTransacaoCancelada = 0, DataHoraTransacaoComprovante = 0,
                 DataHoraTransacaoHost = 0, DataHoraTransacaoLocal = 0, DataPreDatado = 0;
  std::string DocumentoPessoa, Finalizacao, Header;
  int32_t ID = 0, Moeda = 0;
  std::string NomeAdministradora, NomeOperadoraCelular, NSU, NSUTransacaoCancelada;
  int64_t NumeroLoteTransacao = 0;
  std::string NumeroRecargaCelular;
  int32_t QtdLinhasComprovante = 0, QtdParcelas = 0;
  std::string Rede, StatusTransacao, TextoEspecialCliente, TextoEspecialOperador;
  char TipoPessoa = ' ';
  int32_t TipoTransacao = 0;
  std::string Trailer, BIN;
  std::string fpPAN;
  double ValorTotal = 0, ValorOriginal = 0, ValorRecargaCelular = 0, Saque = 0, Desconto = 0, TaxaServico = 0;
  std::string DocumentoVinculado;
  int32_t TipoParcelamento = 0;
  TOrvoTEFRespParcelas Parcelas;
  rtl::TStringList ImagemComprovante1aVia, ImagemComprovante2aVia;
  rtl::TDateTime DataVencimento = 0;
  std::string Instituicao, ModalidadePagto, ModalidadePagtoDescrita, ModalidadePagtoExtenso, CodigoRedeAutorizada;
  bool Debito = false, Credito = false, Voucher = false, Digitado = false;
  TOrvoTEFRespParceladoPor ParceladoPor = TOrvoTEFRespParceladoPor::parcNenhum;
  double ValorEntradaCDC = 0;
  rtl::TDateTime DataEntradaCDC = 0;
  TOrvoTEFRespTipoOperacao TipoOperacao = TOrvoTEFRespTipoOperacao::opOutras;
  TOrvoTEFRespNFCeSAT NFCeSAT;
  int32_t IdPagamento = 0, IdRespostaFiscal = 0;
  std::string SerialPOS, Estabelecimento, CodigoBandeiraPadrao;
  bool Confirmar = false;
  std::string QRCode, IdCarteiraDigital, NomeCarteiraDigital, CodigoPSP, NSU_TEF, EndToEndID;
  bool Sucesso = false;
};

class TOrvoTEFResp : public TOrvoTEFRespDados {
 public:
  TOrvoTEFResp();
  virtual ~TOrvoTEFResp() = default;
  TOrvoTEFResp(const TOrvoTEFResp&) = delete;
  TOrvoTEFResp& operator=(const TOrvoTEFResp&) = delete;

  virtual bool TransacaoAprovada() const { return Sucesso; }
  // Copies the lines and every datum, then rebuilds this record's properties from the lines.
  virtual void Assign(const TOrvoTEFResp& Source);
  // Maps the raw lines onto the properties; the base maps nothing.
  virtual void ConteudoToProperty() {}
  // The component's own lines (field 899); any other line is ignored.
  virtual void ProcessarTipoInterno(TOrvoTEFLinha& ALinha);
  virtual void Clear();

  // Clear, the lines of the file, then ConteudoToProperty; a missing file raises.
  void LeArquivo(const std::string& NomeArquivo);
  foundation::TOrvoInformacao& LeInformacao(int Identificacao, int Sequencia = 0) {
    return FConteudo.LeInformacao(Identificacao, Sequencia);
  }

  TOrvoTEFArquivo& Conteudo() { return FConteudo; }
  const TOrvoTEFArquivo& Conteudo() const { return FConteudo; }

  const std::string& ArqBackup() const { return fpArqBackup; }
  void SetArqBackup(std::string_view AValor);
  bool CNFEnviado() const { return fpCNFEnviado; }
  // Also kept in line 899-001 ("S" or "N"), so a backup read back knows it.
  void SetCNFEnviado(bool AValor);
  const std::string& PAN() const { return fpPAN; }
  // Stored trimmed; fills BIN and the last four digits when they are still empty.
  void SetPAN(std::string_view AValor);

 protected:
  TOrvoTEFArquivo FConteudo;
};

// The reply as the component keeps it: which manager produced it, the printer's payment method
// and the order of the payment in the fiscal receipt (0 while not registered, 999 for a cheque
// printed in a managerial report).
class TOrvoTEFDResp : public TOrvoTEFResp {
 public:
  void Assign(const TOrvoTEFResp& Source) override;
  void ProcessarTipoInterno(TOrvoTEFLinha& ALinha) override;
  void Clear() override;

  TOrvoTEFDTipo TipoGP = TOrvoTEFDTipo::gpNenhum;
  int32_t OrdemPagamento() const { return fpOrdemPagamento; }
  void SetOrdemPagamento(int32_t AValor);
  const std::string& IndiceFPG_ECF() const { return fpIndiceFPG_ECF; }
  void SetIndiceFPG_ECF(std::string_view AValor);

 private:
  int32_t fpOrdemPagamento = 0;
  std::string fpIndiceFPG_ECF;
};

// The most lines or installments a count of a reply file may make its reader go through: the
// file's own lines, or 99 (the most installments a payment has) when it holds fewer.
int LimiteDeContagem(const TOrvoTEFArquivo& AArquivo);

// BIN: up to six leading digits; fewer than six only when the number is masked with "*".
std::string BINDoPAN(std::string_view APAN);
// Up to four trailing digits.
std::string UltimosDigitosDoPAN(std::string_view APAN);
// The card number as a log may show it: the first six and the last four digits, the rest "*".
std::string PANMascarado(std::string_view APAN);
// A free text as a log may show it: every run of 13 to 19 digits (a card number) masked as
// PANMascarado does.
std::string MascararPANsNoTexto(std::string_view ATexto);

// An owning list of replies.
class TOrvoTEFRespostas {
 public:
  virtual ~TOrvoTEFRespostas() = default;
  int Add(std::unique_ptr<TOrvoTEFResp> Obj);
  void Insert(int Index, std::unique_ptr<TOrvoTEFResp> Obj);
  // The reply at Index; an index outside the list raises rtl::EListError.
  TOrvoTEFResp& Objects(int Index) const;
  int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }
  void Delete(int Index);

 protected:
  std::vector<std::unique_ptr<TOrvoTEFResp>> FItens;
};

class TOrvoTEFRespostasPendentes : public TOrvoTEFRespostas {
 public:
  // round(Σ (ValorTotal − Saque)).
  double TotalPago() const;
  // −round(Σ Desconto): ready to be passed as the discount of the printer's subtotal.
  double TotalDesconto() const;
};

class TOrvoTEFDRespostasPendentes : public TOrvoTEFRespostasPendentes {
 public:
  double SaldoAPagar = 0;
  // What is still to pay once the approved replies not yet registered in the printer count.
  double SaldoRestante() const;
};

}  // namespace orvo::tef
