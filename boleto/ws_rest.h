// boleto/ws_rest.h — the base of the bank writers that talk to a JSON/REST API, and of their
// reply readers. The base runs the whole exchange (proxy, client certificate, ordered headers,
// method, body, compressed replies, result code and log); a bank writer fills the request
// pieces through its overrides and configures the token client.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/ws_base.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

class TBoletoWSREST : public TBoletoWSClass {
 public:
  explicit TBoletoWSREST(TBoletoWS& ABoletoWS);

  std::string NomeClasse() const override { return "TBoletoWSREST"; }
  // Clears the request headers, runs GerarHeader and GerarDados; the body the writer built.
  std::string GerarRemessa() override;
  // True for a status 200..207; an error status is no exception (the reader gets the body).
  bool Enviar() override;
  // Always fetches a new token, whatever the flag; true when one came.
  bool NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken, bool ANewForceToken) override;
  TBoletoWSREST& AddHeaderParam(const std::string& AParamName, const std::string& AParamValue);
  TBoletoWSREST& ClearHeaderParams();

  rtl::TStringList& Headers() { return FPHeaders; }

  rtl::TStringList FPHeaders;
  std::string FPContentType, FPKeyUser, FPIdentificador, FPAccept, FPAuthorization;
  TMetodoHTTP FMetodoHTTP = htPOST;
  std::string FParamsOAuth;
  std::vector<TParams> FHeaderParamsList;

 protected:
  virtual void Authorization() { NaoImplementado("Authorization"); }
  virtual void DefinirTipoConteudo();
  virtual void DefinirURL() { NaoImplementado("DefinirURL"); }
  virtual void GerarHeader() { NaoImplementado("GerarHeader"); }
  virtual void GerarDados() { NaoImplementado("GerarDados"); }
  // The token of the token client, empty when it could not get one.
  virtual std::string ObterTokenOAuth();
  virtual void MontarParametrosOAuth();
  // The client certificate and key of the component's settings into the TLS settings, the
  // server always checked.
  void CarregarCertificado();

 private:
  void Executar();
};

// What a bank's reply to an operation holds when the bank did it: members (any one of them, with
// a value) that carry the title's number, typed line, bar code or status, each looked for where
// the bank's reply puts it, as `ChaveNossoNumero` is (a name alone at the reply's top, "a.b.nome"
// inside, places split by '|'): a member of that name inside a payer, a discount or an error
// object is not the reply's. Without members any JSON with a member will do. `SemCorpo`: the bank answers the
// operation with a success status and no body.
struct TRespostaEsperadaREST {
  TRespostaEsperadaREST(std::vector<std::string> AChaves = {}, bool ASemCorpo = false, std::string AChaveNossoNumero = "",
                        bool ANossoNumeroLido = false)
      : Chaves(std::move(AChaves)),
        SemCorpo(ASemCorpo),
        ChaveNossoNumero(std::move(AChaveNossoNumero)),
        NossoNumeroLido(ANossoNumeroLido) {}
  std::vector<std::string> Chaves;
  bool SemCorpo = false;
  // The member in which the bank gives back the title's own nosso número (a bank that numbers
  // the slip itself has none): when the reply has it, it must be the title's number (with its
  // check digit, or as the slip's whole field), or the reply is about another title. A reply
  // without it, when the title was sent with a number, names no title and is refused: a bank
  // sets the member only for the operations whose reply gives the number back. The member is
  // looked for where the bank's reply puts it, never at another depth: a name alone is a member
  // of the reply's top, "a.b.nome" one inside the member "b" of the member "a" (a list on the way,
  // the reply's own included, is looked in item by item), and places split by '|' are each looked
  // in; every place the reply has it must name the title.
  std::string ChaveNossoNumero;
  // The number compared is the one the bank's reader took from the reply (the title's nosso
  // número of its reply), where the bank gives it inside another member (the bar code) or under
  // one of several; `ChaveNossoNumero` names where it is for the rejection.
  bool NossoNumeroLido = false;
};

// The keys of the members `ANomes` where the bank puts them: each name at every place of
// `ALugares` (a place as a key gives it, "" for the reply's top), one key per name.
std::vector<std::string> ChavesEmREST(std::initializer_list<std::string_view> ALugares,
                                      std::initializer_list<std::string_view> ANomes);

// A member of the bank's reply that names the title as the request named it (the bank's own id
// in the path, the seu número or document number in the body, a request code) and the value the
// request sent: a reply without it, or with another value, is no answer about that title. `Chave`
// gives where the member is as TRespostaEsperadaREST::ChaveNossoNumero does.
struct TIdentificadorREST {
  std::string Chave;
  std::string Enviado;
};

class TRetornoEnvioREST : public TRetornoEnvioClass {
 public:
  using TRetornoEnvioClass::TRetornoEnvioClass;
  std::string NomeClasse() const override { return "TRetornoEnvioREST"; }
  // A list reply when the component has no titles or the operation is tpConsulta; else the
  // reply of title `AIndex`.
  bool RetornoEnvio(int AIndex) override;
  // The judge of every REST bank: true only for a success status whose reply holds what the
  // operation returns (RespostaEsperada). Every false leaves in the title's reply (or the first
  // reply of a list) a rejection with the HTTP status as its code and the bank's text, cut
  // (TextoRespostaWS), unless the bank's own rejections were read from the reply. A reply that
  // is empty (where the bank answers with a body), or no JSON (an HTML page, a cut text), never
  // reaches the bank's reader. A 204 (No Content) to a change, write-off or cancel is the
  // bank's word that it was done.
  bool LerResposta(int AIndex, bool AEnviado) override;

 protected:
  // By default: the title's number, typed line or bar code under the names most banks use, and
  // for a detail query its status too; other operations any JSON with a member.
  virtual TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const;
  // Whether the reply is read as a list (into the component's ListaConsultaRetornoWeb) rather
  // than as the title's: as RetornoEnvio routes it.
  virtual bool RespostaEmLista(TOperacao AOperacao) const;
  // What the request of the operation sent that the bank's reply gives back, taken from the
  // title before its reply is read; none by default. A value sent empty is not compared.
  virtual std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const;
  // A rejection the bank's reader gives the title for what the bank's reply says (a write-off
  // the bank answers it did not do), with the status as its code and `AMensagem`: the reply's
  // account of the refusal, which LerResposta keeps as the only one.
  void RejeitarPelaResposta(TOrvoBoletoRetornoWS& ARetornoWS, const std::string& AMensagem);
  // The reply as the bank sent it, for the rejections to quote: the reply itself by default.
  virtual std::string RespostaDoBanco() const { return FRetWS; }

 private:
  // The reader of the reply being judged refused the title by what the reply says.
  bool FRecusadoPelaResposta = false;
};

// A reply as a rejection tells it: the text of an HTML or XML page without its tags, blanks run
// together, cut at `ALimite` bytes (never inside a UTF-8 character) and then marked "...".
std::string TextoRespostaWS(const std::string& AResposta, size_t ALimite = 300);

// The reply bytes inflated when they start like gzip (1F 8B 08), zlib (78 9C) or zip
// ("PK\3\4"); the bytes as they came when they do not or when inflating fails.
std::string DescomprimirRespostaWS(const std::string& ABytes);

}  // namespace orvo::boleto
