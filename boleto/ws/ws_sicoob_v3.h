// boleto/ws/ws_sicoob_v3.h — Sicoob's slip API, version 3 ("cobranca-bancaria/v3"): register,
// change by instruction, write off, query one slip, and the movement list in three steps
// (request, file identifiers, the zipped movements). Production asks the bank's token server
// (client id in the body, Basic with the id and no secret); homologation goes to the bank's
// sandbox with its fixed bearer and never asks for a token.
//
// The pieces the version 2 client shares (addresses, slip key, the members of a registration
// and of its instructions, the reply dates) are declared here too.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "boleto/ws_rest.h"
#include "foundation/json.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

class TOrvoTitulo;
class TOrvoBoletoTituloRet;

// The bank's addresses and the sandbox bearer: settings with their defaults.
struct TEnderecoSicoob {
  std::string URLProducao = "https://api.sicoob.com.br";
  std::string URLSandBox = "https://sandbox.sicoob.com.br";
  std::string URLAutenticacao = "https://auth.sicoob.com.br";
  // The bearer the bank publishes for its sandbox; homologation sends it instead of a token.
  std::string TokenSandBox = "7a2e4d09-b5f1-4c8e-a3d6-2e07f9b4c815";
};
TEnderecoSicoob& EnderecoSicoob();

// The token endpoint on the authentication host.
std::string URLTokenSicoob();

// The slip key of the paths: the digits of the nosso número and its check digit, leading zeros
// removed; empty without a title.
std::string ChaveTituloSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo* ATitulo);
// Whether the title's nosso número names a slip (a digit other than zero): the operations on a
// registered slip are refused before any request without one.
bool TemNossoNumeroSicoob(TOrvoTitulo& ATitulo);
// What a reply of either version holds when the bank did the operation (`APadrao`: the REST
// default): the detail query and the registration name the title's own nosso número, the
// registration's at `ANossoNumeroIncluido` (each version has it at its own place).
TRespostaEsperadaREST RespostaEsperadaSicoob(TOperacao AOperacao, TRespostaEsperadaREST APadrao,
                                             const char* ALugarIncluido);
// The digits of the printed nosso número (number and check digit).
std::string NossoNumeroImpressoSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo);
// The integer of a setting or title value named `ACampo`; the default when it is empty. Any other
// text that is not digits raises EOrvoBoleto naming it: sent as the default it would be another
// beneficiary, modality or file.
int32_t InteiroSicoob(const std::string& ATexto, int32_t APadrao, std::string_view ACampo);
// The amount written after "R$" in a history text; 0 without one. An "R$" followed by no number
// raises foundation::EOrvoInformacaoInvalida naming the member `ACampo`, never an amount of 0.
double ValorAposRealSicoob(const std::string& ATexto, std::string_view ACampo);

// How a body writes its dates.
using TDataSicoob = std::function<std::string(rtl::TDateTime)>;

// The members of a registration and of its instructions, shared by both versions.
// Discounts: "tipoDesconto" and the first, second and third discounts.
void AdicionarDescontosSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData);
// The second and third discounts, when their dates are set.
void AdicionarDescontosSeguintesSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo,
                                       const TDataSicoob& AData);
// Interest: an empty CodigoMora is filled on the title from CodigoMoraJuros first ("1" a value
// per day, "2" a monthly rate, "3" exempt); codes 0 and 3 write "tipoJurosMora" 3 with value 0,
// codes 1 and 2 their type, date and value; any other code nothing.
void AdicionarJurosSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData);
// Fine: 1 fixed value, 2 percentage (dated by DataMulta, else DataMoraJuros), 0 without one.
void AdicionarMultaSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData);
// "seuNumero": the document number, else SeuNumero, else the printed nosso número;
// "identificacaoBoletoEmpresa": SeuNumero, else the printed nosso número.
std::string SeuNumeroSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo);
std::string IdentificacaoEmpresaSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo);

// The registration body (one object): the version 3 members, or with `AVersao2` those of version
// 2 ("numeroContrato", "modalidade", "especieDocumento", "email" as an array, the instruction
// messages as an object with their type, no collection contract).
std::string CorpoInclusaoSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo, bool AVersao2, const TDataSicoob& AData);

// From a slip's reply: the fine by "tipoMulta" (1 fixed, 2 percentage, 3 exempt), the interest
// by "tipoJurosMora" (1 per day, 2 monthly, 3 exempt), and the payer of "pagador".
void LerMultaRetornoSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoBoletoTituloRet& ATituloRet);
void LerJurosRetornoSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoBoletoTituloRet& ATituloRet);
void LerPagadorRetornoSicoob(foundation::TOrvoJSONObject& AJSON, TOrvoBoletoTituloRet& ATituloRet);

// What both Sicoob APIs share: the token (production: the bank's token server with the client id
// and scope in the body and an empty secret; homologation: the sandbox bearer), the "client_id"
// header and the client certificate loaded before the body and the send.
class TBoletoWSicoobREST : public TBoletoWSREST {
 public:
  explicit TBoletoWSicoobREST(TBoletoWS& ABoletoWS);
  // The certificates, then the header and the body.
  std::string GerarRemessa() override;
  // True for 200..207.
  bool Enviar() override;

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void GerarHeader() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;
};

class TBoletoW_Sicoob_V3 : public TBoletoWSicoobREST {
 public:
  explicit TBoletoW_Sicoob_V3(TBoletoWS& ABoletoWS) : TBoletoWSicoobREST(ABoletoWS) {}
  std::string NomeClasse() const override { return "TBoletoW_Sicoob_V3"; }
  // Paces the title loop in groups of 2 with a pause of 1000 ms; true for 200..207.
  bool Enviar() override;

 protected:
  void DefinirURL() override;
  void GerarDados() override;

 private:
  void GerarInclusao();
  void GerarInstrucao();
  void GerarBaixa();
  void GerarListaMovimento();
  std::string CaminhoInstrucao();
  // {"numeroCliente", "codigoModalidade"} of the beneficiary.
  std::unique_ptr<foundation::TOrvoJSONObject> Identificacao();
};

class TRetornoEnvio_Sicoob_V3 : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Sicoob_V3"; }
  // One step of the movement list into new replies of the component's list.
  bool LerListaRetorno() override;
  // The reply of one title; any failure to read it becomes a rejection holding the reply.
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

}  // namespace orvo::boleto
