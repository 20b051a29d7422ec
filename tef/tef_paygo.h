// tef/tef_paygo.h — the PayGo payment manager program, reached through the TEF-dial request,
// status and reply files in "C:\PAYGO" (or, on an older installation, "C:\TEF_DIAL"). Every
// transaction request tells the manager who the point of sale is and what it can do
// (interface version, application, capabilities); the reply's 7xx lines carry the customer and
// merchant copies, the card and the network, which the network table names for the CF-e SAT.
//
// The Scope/Getcard manager speaks the same 7xx lines; what both share (the identification
// lines, the receipt time stamp, the copies and the card kind of a reply) is here once, and
// each manager says what is its own: the interface version, the capabilities sum, the version
// line 725 and the network lines 739–748 (PayGo only).
#pragma once
#include <string_view>

#include "tef/tef_txt.h"

namespace orvo::tef {

struct TOrvoTEFDIdentificacao;
class TOrvoTEFD;

// What the point of sale can do, as a capabilities sum is built from it.
struct TOpcoesDeAutomacao {
  bool AutoEfetuarPagamento = false;
  bool SuportaSaque = false;
  bool SuportaDesconto = false;
  bool ImprimirViaClienteReduzida = false;
  bool SuportaViasDiferenciadas = true;
  bool SuportaReajusteValor = false;
  bool SuportaNSUEstendido = true;
};

// The component's own part of those options (the manager's own ones at their defaults).
TOpcoesDeAutomacao OpcoesDeAutomacaoDoComponente(const TOrvoTEFD& AOwner);

// 706-000 of PayGo: with automatic payment 5 (withdrawal only), 6 (discount only) or 4; else
// 4 + 1 (withdrawal) + 2 (discount) + 24 or 8 (different copies, reduced or not) + 96
// (re-adjusted amount) + 128 (extended NSU).
int CapacidadesPayGo(const TOpcoesDeAutomacao& AOpcoes);
// 706-000 of Scope/Getcard: with automatic payment 1 (withdrawal only), 2 (discount only) or
// 0; else 4 + 1 + 2 + 8 (different copies) + 16 (reduced copy, only with the 8).
int CapacidadesScopeGetcard(const TOpcoesDeAutomacao& AOpcoes);

// The identification lines of a transaction request: 733-000 (interface version), 735, 736
// and 738 from the application when not empty, 716-000 (company name, else the software house,
// absent when both are empty) and 706-000 (capabilities).
void IncluirIdentificacaoDaAutomacao(TOrvoTEFDReq& AReq, const TOrvoTEFDIdentificacao& AIdentificacao,
                                     std::string_view AVersaoInterface, int ACapacidades);
// 717-000, the receipt time stamp "YYMMDDhhnnss", when the request has a date (022-000 not
// blank) and is one of CRT, CHQ, ADM, CNC, CNF and NCN.
void IncluirDataHoraDoComprovante(TOrvoTEFDReq& AReq);
// After the common mapping: the copies to print (737, 710–715), the larger copy's line count,
// credit or debit (731), the financing (732), the SAT authorisation (the NSU) and whether the
// transaction must be confirmed (729 "2").
void MapearViasECartao(TOrvoTEFDRespTXT& AResp);
// 707, 708, 709 and 727: the amount before adjustment, withdrawal, discount and service fee.
// False for any other line.
bool MapearValoresDaResposta(TOrvoTEFDResp& AResp, TOrvoTEFLinha& ALinha);

class TOrvoTEFDRespPayGo : public TOrvoTEFDRespTXT {
 public:
  void ConteudoToProperty() override;
  void ProcessarTipoInterno(TOrvoTEFLinha& ALinha) override;
};

class TOrvoTEFDPayGo : public TOrvoTEFDClassTXT {
 public:
  explicit TOrvoTEFDPayGo(TOrvoTEFD& AOwner);

  bool SuportaReajusteValor = false;
  bool SuportaNSUEstendido = true;
  bool SuportaViasDiferenciadas = true;

  void IncluirDadosAutomacao() override;
  void FinalizarRequisicao() override;
  // Only a reply that must be confirmed is kept in a backup file.
  void ProcessarResposta() override;
  // The first start moves to "C:\TEF_DIAL" when the request file is still the default, there
  // is no "C:\PAYGO\REQ" folder and there is a "C:\TEF_DIAL\req" one.
  void Inicializar() override;
};

}  // namespace orvo::tef
