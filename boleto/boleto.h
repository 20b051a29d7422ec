// boleto/boleto.h — TOrvoBoleto, the bank-slip component: it owns the beneficiary, the bank
// facade, the titles, the replies of web-service list queries and the configuration. It creates
// the titles, tells the bank from its number, adds the default messages of a slip, turns a
// due-date factor back into a date, lists the occurrences, and checks the data each bank needs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto_conversao.h"
#include "boleto/boleto_modelo.h"
#include "boleto/ocorrencias.h"
#include "boleto/retorno_ws.h"

namespace orvo::boleto {

class TOrvoBoleto {
 public:
  TOrvoBoleto();
  ~TOrvoBoleto();
  TOrvoBoleto(const TOrvoBoleto&) = delete;
  TOrvoBoleto& operator=(const TOrvoBoleto&) = delete;

  TOrvoBanco& Banco() { return *FBanco; }
  std::string DirArqRemessa;
  std::string DirArqRetorno;
  TOrvoLayoutRemessa LayoutRemessa = c400;
  bool ImprimirMensagemPadrao = true;
  TListadeBoletos& ListadeBoletos() { return *FListadeBoletos; }
  TOrvoCedente& Cedente() { return *FCedente; }
  std::string NomeArqRemessa;
  std::string NomeArqRetorno;
  int NumeroArquivo = 0;
  TDateTime DataArquivo = 0;
  TDateTime DataCreditoLanc = 0;
  bool LeCedenteRetorno = false;
  bool Homologacao = false;
  bool RemoveAcentosArqRemessa = false;
  bool LerNossoNumeroCompleto = false;
  TConfiguracoes& Configuracoes() { return *FConfiguracoes; }
  TListaOrvoBoletoRetornoWS& ListaConsultaRetornoWeb() { return *FListaConsultaRetornoWeb; }
  std::string PrefixArqRemessa;
  // Fired by the bank facade when the bank changes.
  std::function<void(TOrvoBanco& Sender)> OnQuandoAlterarBanco;
  std::string KeySoftwareHouse;

  // A new title of this component (its defaults taken from the beneficiary and the bank),
  // appended to the list and returned.
  TOrvoTitulo* CriarTituloNaLista();
  // A new empty reply, appended to the list of query replies and returned.
  TOrvoBoletoRetornoWS* CriarRetornoWebNaLista();
  // The number of titles (each title carries its own reply) and the reply of title `Indice`.
  int TotalListaRetornoWeb() { return FListadeBoletos->Count(); }
  TOrvoBoletoRetornoWS& GetListaRetornoWeb(int Indice) { return FListadeBoletos->GetObject(Indice)->RetornoWeb(); }

  // Appends the default message lines of a title (protest, negativation, rebate, discounts,
  // interest, fine, payment limit); nothing when ImprimirMensagemPadrao is off. May change the
  // title's CodigoMoraJuros to match its bank interest code.
  void AdicionarMensagensPadroes(TOrvoTitulo& Titulo, rtl::TStringList& AStringList);

  // The mandatory-data checks of the bank, in order: beneficiary name, account, account digit,
  // branch, branch digit; the first that fails raises its message.
  void ChecarDadosObrigatorios();
  void EhObrigatorioAgencia();
  void EhObrigatorioAgenciaDV();
  void EhObrigatorioConta();
  void EhObrigatorioContaDV();
  void EhObrigatorioNomeBeneficiario();
  void NaoPermiteFiltroWSNenhum();

  // The collection kind of a bank number; banks that share a number (637, 643) are told apart by
  // the portfolio. An unknown number raises EOrvoBoleto "Erro ao configurar o tipo de cobrança."
  // + line break + "Número do Banco inválido: <n>".
  TOrvoTipoCobranca GetTipoCobranca(int NumeroBanco, const std::string& Carteira = "");
  // The due date of a barcode factor: with the reset, 22/02/2025 is factor 1000; without it,
  // 07/10/1997 is factor 0. Factor 0 is no date (0).
  TDateTime CalcularVencimentoBoletoFatorParaData(uint32_t AFatorVencimento, bool AReset22Fev2025);

  TOrvoOcorrenciasRemessa GetOcorrenciasRemessa() { return ListarOcorrenciasRemessa(); }
  TOrvoOcorrenciasRetorno GetOcorrenciasRetorno() { return ListarOcorrenciasRetorno(); }

 private:
  std::unique_ptr<TOrvoCedente> FCedente;
  std::unique_ptr<TOrvoBanco> FBanco;
  std::unique_ptr<TListadeBoletos> FListadeBoletos;
  std::unique_ptr<TConfiguracoes> FConfiguracoes;
  std::unique_ptr<TListaOrvoBoletoRetornoWS> FListaConsultaRetornoWeb;
};

}  // namespace orvo::boleto
