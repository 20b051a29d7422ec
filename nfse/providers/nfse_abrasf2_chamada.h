// nfse/providers/nfse_abrasf2_chamada.h — the client of an ABRASF 2.0x member whose request
// shape is made at each call: the operation element's prefix and namespace, the SOAP action
// base and the answer path may come from the municipality table of the environment in force,
// so the client is built with them when the operation starts (switching the component between
// homologation and production changes them on the next call, never leaving a stale value).
#pragma once
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TOrvoNFSeX;

// The keys of the municipality table whose value a client binds a prefix to: "<Pro|Hom>NameSpace",
// "<Pro|Hom>XMLNameSpace", "<Pro|Hom>SoapAction".
enum class TChaveNameSpace : std::uint8_t { Nenhuma, NameSpace, XMLNameSpace, SoapAction };

// How a member's city takes its requests.
struct TFormaAbrasf2 {
  std::string Prefixo = "nfse";              // the operation element's prefix ("urn", "tns"...)
  std::string SufixoElemento = "Request";    // after the operation's name ("" for "urn:<O>")
  TLocalNameSpace LocalNameSpace = TLocalNameSpace::Envelope;
  std::string NameSpace;                     // bound to the prefix
  // The table's key NameSpace was read from: the client refuses to be made without that value
  // (NameSpaceExigidoDaTabela). Nenhuma: a namespace of the provider's own.
  TChaveNameSpace NameSpaceDaTabela = TChaveNameSpace::Nenhuma;
  std::string AcaoBase;                      // before each operation's name, as stored
  bool SemAcao = false;                      // the city takes an empty SOAP action
  bool ComCabecalho = true;                  // "nfseCabecMsg" sent beside "nfseDadosMsg"
  std::string FilhoCabecalho = "nfseCabecMsg";  // the header's child when ComCabecalho
  std::string FilhoDados = "nfseDadosMsg";   // the message's child; empty: directly inside
  std::string_view Envoltorio = {};          // an element between the operation and its children
  // The answer path: these tags, then the operation's answer element unless SemResposta.
  std::vector<std::string> TagsAntes = {"outputXML"};
  bool SemResposta = false;
  // The answer path ends in "<operation>Result" in front of the answer element.
  bool ComResultado = false;
  // Operations whose request element has another name than "<operation><SufixoElemento>".
  std::vector<std::pair<TMetodo, std::string>> ElementosProprios = {};
  // Operations whose SOAP action ends in another name than the operation's (after AcaoBase).
  std::vector<std::pair<TMetodo, std::string>> AcoesProprias = {};
  // How the header and the message go inside their children.
  TEmpacotamento Empacotamento = TEmpacotamento::Escapado;
  // Further declarations after the prefix's own (" xmlns:xd=\"...\""), in the same place.
  std::string DeclaracoesExtras;
  // The table's hooks where the city needs them (its Elemento, CabecalhoSoap, CredencialSalva,
  // RespostaAlternativa); the operations, action base and clean-up here are unused.
  TTabelaCliente Ganchos = {};
};

// The rows of a member's operations in the form given, with the texts they point to.
class TTabelaAbrasf2DaChamada {
 public:
  TTabelaAbrasf2DaChamada(const TFormaAbrasf2& AForma, std::span<const TOperacaoAbrasf2> AOperacoes,
                          std::span<const TPassoLimpeza> ALimpeza);
  TTabelaAbrasf2DaChamada(const TTabelaAbrasf2DaChamada&) = delete;
  TTabelaAbrasf2DaChamada& operator=(const TTabelaAbrasf2DaChamada&) = delete;

  const TTabelaCliente& Tabela() const { return FTabela; }
  // ` xmlns:<prefix>="<namespace>"`; empty when the form binds none.
  const std::string& Declaracao() const { return FDeclaracao; }

 private:
  std::string_view Guardar(std::string ATexto);

  std::deque<std::string> FTextos;
  std::vector<TOperacaoCliente> FLinhas;
  std::string FDeclaracao;
  TTabelaCliente FTabela;
};

namespace detalhe {
// Holds the table ahead of the client base, which keeps a reference to it.
struct TGuardaTabelaAbrasf2 {
  TTabelaAbrasf2DaChamada FTabelaDaChamada;
  TGuardaTabelaAbrasf2(const TFormaAbrasf2& AForma, std::span<const TOperacaoAbrasf2> AOperacoes,
                       std::span<const TPassoLimpeza> ALimpeza)
      : FTabelaDaChamada(AForma, AOperacoes, ALimpeza) {}
};
}  // namespace detalhe

// A member's SOAP 1.1 client for the form of this call.
class TOrvoNFSeXWebserviceAbrasf2DaChamada : private detalhe::TGuardaTabelaAbrasf2,
                                             public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceAbrasf2DaChamada(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType,
                                       const TFormaAbrasf2& AForma,
                                       std::span<const TOperacaoAbrasf2> AOperacoes = OperacoesAbrasf2(),
                                       std::span<const TPassoLimpeza> ALimpeza = LimpezaAbrasf2());
};

// A member whose client is the table of a form made at each call: the form, its operations and
// its clean-up.
struct TChamadaAbrasf2 {
  TFormaAbrasf2 (*Forma)(TOrvoNFSeX& AOwner, TMetodo AMetodo);
  std::span<const TOperacaoAbrasf2> Operacoes;
  std::span<const TPassoLimpeza> Limpeza;
};

// The table client over SOAP 1.1 ("text/xml") at AURL for the operation, keeping the table of the
// form AChamada makes for the call.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAbrasf2DaChamada(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                   const std::string& AURL,
                                                                   const TChamadaAbrasf2& AChamada);

// A row's CriarCliente for the member AChamada: its address first (a missing one is the error
// reported), then the table client the library already has, keeping the table of the call.
template <const TChamadaAbrasf2& AChamada, class TFamilia>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDaChamada(TFamilia& AProvedor, TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  return CriarClienteAbrasf2DaChamada(AProvedor.Owner(), AMetodo, url, AChamada);
}

// The member's client by its city's name, made at a given address: the client CriarClienteDaChamada
// makes, with no code of its own.
template <const TChamadaAbrasf2& AChamada>
class TClienteDaChamada : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TClienteDaChamada(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                    const std::string& AMimeType)
      : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                             AChamada.Forma(AOwner, AMetodo), AChamada.Operacoes, AChamada.Limpeza) {}
};

// The layout's ten operations with the range query answered as "ConsultarNfsePorFaixaResposta"
// (the name some members' services give it).
std::span<const TOperacaoAbrasf2> OperacoesAbrasf2RespostaPorFaixa();

// The form of a member whose operations go under its own prefix bound to ANameSpace on the
// envelope, the SOAP action that namespace + "/" + the operation (the recipe's shape otherwise).
TFormaAbrasf2 FormaComPrefixoProprio(const std::string& APrefixo, const std::string& ANameSpace);

// ---- WS-Security user-name tokens ------------------------------------------------------------

// The SOAP Header's "wsse:Security" (mustUnderstand "1", the OASIS 2004 extension and utility
// prefixes declared) holding AConteudo.
std::string SegurancaWsse(const std::string& AConteudo);
// The token's password element of the plain-text type holding ASenha as given.
std::string SenhaWsse(const std::string& ASenha);
// The token's password element of ASenha as sent and as the saved copy shows it ("********");
// none (the envelope itself is saved) when there is no password.
TCredencialDoEnvelope CredencialSenhaWsse(const std::string& ASenha);

// Whether the component works in production now (environment code 1).
bool EmProducaoAgora(TOrvoNFSeX& AOwner);
// The table's values of the environment in force: production for code 1, else homologation.
const TWebserviceInfo& InfoDoAmbienteAgora(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner);
// The value the municipality table gives the environment in force under AChave, for a client that
// binds a prefix of its envelope to it. Without it the envelope would use an undeclared prefix or
// bind one to nothing, which no city can read, so its absence raises EOrvoDFeException "Namespace
// do serviço não informado: a tabela de municípios não tem a chave \"<key>\" do município <code>"
// (the key "HomNameSpace", "ProSoapAction"...) before anything is sent. Clients call it when they
// are made, after their address is known, so a missing address is still the error reported.
const std::string& NameSpaceExigidoDaTabela(TOrvoNFSeX& AOwner, TChaveNameSpace AChave = TChaveNameSpace::NameSpace);

}  // namespace orvo::nfse
