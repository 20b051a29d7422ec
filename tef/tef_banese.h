// tef/tef_banese.h — the Banese card program, reached through files of its own in "C:\bcard":
// a one-line request ("SP0001TTTTC" and the amount for a sale, "L" and "M" requests of the
// administrative menu, "CF0000TTTT00" to confirm), a status file and a response whose first
// line holds the result code (characters 19–20) and the receipt (from character 25, in slices
// of 40). The program is never started by the point of sale.
#pragma once
#include <functional>
#include <string>

#include "tef/tef_formato_proprio.h"

namespace orvo::tef {

class TOrvoTEFDRespBanese : public TOrvoTEFDResp {
 public:
  bool TransacaoAprovada() const override { return true; }
  void ConteudoToProperty() override;
  // 899-130 is the operator's text.
  void ProcessarTipoInterno(TOrvoTEFLinha& ALinha) override;
  void GravaInformacao(int Identificacao, std::string_view Informacao);
};

// The receipt lines of a response: its first line from character 25, 40 characters each.
rtl::TStringList ComprovanteBanese(std::string_view APrimeiraLinha);
// The request line of a sale: "SP0001TTTTC" and the amount as "0.00" without the separator,
// twelve digits.
std::string PedidoDeVendaBanese(double AValor);

class TOrvoTEFDBanese : public TOrvoTEFDClassFormatoProprio {
 public:
  explicit TOrvoTEFDBanese(TOrvoTEFD& AOwner);

  const std::string& ArqRespBkp() const { return fArqRespBkp; }
  void SetArqRespBkp(std::string_view AValor);
  const std::string& ArqRespMovBkp() const { return fArqRespMovBkp; }
  void SetArqRespMovBkp(std::string_view AValor) { fArqRespMovBkp = std::string(AValor); }
  // The administrative menu: the host sets the choice (1 reprint, 2 and 3 the L and M
  // requests); left at -1 nothing is done.
  std::function<void(int& ItemSelecionado)> OnObtemInformacao;

  void AtivarGP() override;
  bool ADM() override;
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0) override;
  using TOrvoTEFDClassFormatoProprio::CNF;
  // Sends the confirmation request; no answer is awaited.
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado) override;

 private:
  enum class Pedido { Venda, L, M };
  bool Transacao(const std::string& AHeader, double AValor);
  bool Enviar(Pedido APedido, double AValor);
  void EnviarConfirmacao();
  // The first line of a response file, empty when there is none.
  std::string PrimeiraLinha(const std::string& AArquivo) const;

  std::string fArqRespBkp = "C:\\bcard\\resposta.txt";
  std::string fArqRespMovBkp = "C:\\bcard\\copiamovimento.txt";
};

}  // namespace orvo::tef
