// tef/tef_ticketcar.h — the TicketCar program ("C:\TCS\tcs.exe"), started for every request and
// reached through field-line files in "C:\TCS": the request in TX\INTTCS.001, the status in
// RX\INTTCS.RET (517-000 non-zero: refused, 517-001 the reason) and the response in
// RX\INTTCS.001 (514-000 receipt lines, 515-001.. each quoted). A sale carries the item sold,
// which the host gives through OnObtemDadosVenda; an administrative request may instead carry
// the host's price list (the program then started with "/A").
#pragma once
#include <functional>
#include <string>

#include "tef/tef_arquivo.h"
#include "tef/tef_formato_proprio.h"

namespace orvo::tef {

class TOrvoTEFDRespTicketCar : public TOrvoTEFDResp {
 public:
  bool TransacaoAprovada() const override { return true; }
  void ConteudoToProperty() override;
  void GravaInformacao(int Identificacao, std::string_view Informacao);
};

class TOrvoTEFDTicketCar : public TOrvoTEFDClassFormatoProprio {
 public:
  explicit TOrvoTEFDTicketCar(TOrvoTEFD& AOwner);

  int32_t NumLoja = 0;
  int32_t NumCaixa = 0;
  bool AtualizaPrecos = false;
  std::function<void(int32_t& NumGNF, int32_t& NumCOO, int32_t& NumCNF, int32_t& CodProduto, int32_t& IndProdServ,
                     int32_t& IndISS, int32_t& PosTotalizador, std::string& CodTCS, std::string& DescricaoProduto,
                     double& QuantProduto, double& VlrDesconto, double& VlrUnitario)>
      OnObtemDadosVenda;
  std::function<void(rtl::TStringList& ListaProdutos)> OnObtemListaProdutos;

  const TOrvoTEFArquivo& ConteudoResp() const { return fConteudoResp; }
  const TOrvoTEFArquivo& ConteudoRet() const { return fConteudoRet; }

  void AtivarGP() override;
  bool ADM() override;
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0) override;
  using TOrvoTEFDClassFormatoProprio::CNF;
  void CNF(const std::string&, const std::string&, const std::string&, const std::string&) override {}

 private:
  // A failed transaction raises EOrvoTEFDErro with an empty message.
  void Transacao(const std::string& AHeader, double AValor);
  bool Enviar(const std::string& ATexto);

  TOrvoTEFArquivo fConteudoResp, fConteudoRet;
};

}  // namespace orvo::tef
