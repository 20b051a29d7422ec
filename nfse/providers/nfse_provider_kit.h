// nfse/providers/nfse_provider_kit.h — what every municipal provider shares to reach its city's
// web service: the endpoint of an operation (refused with the environment's message when the
// municipality table gives none), the table of its client operations (request element, where its
// namespace is declared, SOAP action, header and data children, how the messages are packed,
// reply tags), the one client that reads such a table over SOAP 1.1 or 1.2, and the clean-up of
// the replies as an ordered list of named steps (the steps in nfse/xml/nfse_limpeza.h).
//
// A provider is data here: its constants table and clean-up list; a client subclass only where
// its city really departs from the table.
//
// Packing the messages. Escaped: every "&", "<", ">", double quote and apostrophe as its entity,
// "&" first, so the one decoding the city makes gives the message back byte for byte (escaping
// "<" and ">" alone would leave a taker "A &amp; B" decoded to a bare "&", which breaks the
// message). CDATA: the message unchanged in one section; a "]]>" inside it is split across two
// sections ("]]]]><![CDATA[>"), since it would otherwise end the section early.
//
// Replies stay UTF-8 through every step: no detour through an 8-bit code page.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/exceptions.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "nfse/xml/nfse_limpeza.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The provider's client of the operation, owned by the component AOwner, made with the address,
// "POST" and the content type.
template <class TCliente, class... TArgs>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDoMetodo(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner,
                                                         TMetodo AMetodo, const std::string& AMimeType,
                                                         TArgs&&... AArgs) {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  return std::make_unique<TCliente>(AOwner, AMetodo, url, "POST", AMimeType, std::forward<TArgs>(AArgs)...);
}

// A row's CriarCliente for a city whose client is a class of its own: TCliente over "text/xml". A
// client that is its table alone (TClienteDaTabela, below) is made as the table client it names.
template <class TCliente, class TFamilia>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDaClasse(TFamilia& AProvedor, TMetodo AMetodo) {
  if constexpr (requires { requires std::is_same_v<typename TCliente::TSomenteTabela, TCliente>; })
    return TCliente::CriarDoProvedor(AProvedor, AMetodo);
  else
    return CriarClienteDoMetodo<TCliente>(AProvedor, AProvedor.Owner(), AMetodo, "text/xml");
}

// A reader named to TProvedorDeClasses that is its family's reader TLeitor with the edits AAjustar
// of a city's documents (as a row's AjustarLeitura): no reader class of its own.
template <class TLeitor, void (*AAjustar)(TLeitor&)>
struct TLeitorAjustado {
  static std::unique_ptr<TNFSeRClass> CriarLeitor(IOrvoNFSeXProvider& AOwner) {
    auto leitor = std::make_unique<TLeitor>(AOwner);
    AAjustar(*leitor);
    return leitor;
  }
};

// A writer named to TProvedorDeClasses that is its family's writer TEscritor with a city's options
// AAjustar (as a row's AjustarEscrita, run each time the options are set): no writer class of its own.
template <class TEscritor, void (*AAjustar)(TEscritor&)>
struct TEscritorAjustado {
  static std::unique_ptr<TNFSeWClass> CriarEscritor(IOrvoNFSeXProvider& AOwner) {
    return TNFSeWClass::CriarComAjuste<TEscritor>(AOwner, AAjustar);
  }
};

// The three factories of a provider whose writer, reader and client (over "text/xml") are the
// classes given (the writer may be a TEscritorAjustado, the reader a TLeitorAjustado): a member derives from this over its
// layout's provider and keeps only its settings and the steps it really overrides.
template <class TBase, class TEscritor, class TLeitor, class TCliente>
class TProvedorDeClasses : public TBase {
 public:
  using TBase::TBase;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeWClass> escritor;
    if constexpr (requires { TEscritor::CriarEscritor(*this); })
      escritor = TEscritor::CriarEscritor(*this);
    else
      escritor = TNFSeWClass::Criar<TEscritor>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeRClass> leitor;
    if constexpr (requires { TLeitor::CriarLeitor(*this); })
      leitor = TLeitor::CriarLeitor(*this);
    else
      leitor = std::make_unique<TLeitor>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return CriarClienteDaClasse<TCliente>(*this, AMetodo);
  }
};

// The v03 form of the ABRASF 1.00 messages that cities publish under a schema base of their own
// (Ginfes, ISSSJP): the header "ns2:cabecalho" of version 3, each message's namespace ABase + "/"
// + its v03 schema file (the range query's the NFS-e query's), and validation against those six
// files, every other message kind refused ("***").
void UsarMensagensV03(TOrvoNFSeXProvider& AProvedor, const std::string& ABase);

// ---- Packing ---------------------------------------------------------------------------------

enum class TEmpacotamento : std::uint8_t {
  Escapado,  // the message as text, every markup character escaped
  CDATA,     // the message in a CDATA section
  Elementos, // the message's elements as they are
  SemRaiz,   // the content of the message's root element, without the root
};

std::string EscaparMensagem(std::string_view AMensagem);
std::string EnvolverMensagemEmCDATA(std::string_view AMensagem);
std::string EmpacotarMensagem(std::string_view AMensagem, TEmpacotamento AEmpacotamento);
// The reply with each escaped message unpacked: a text between tags (or the whole reply) that,
// decoded once, is a message (a declaration, or a tag and more markup, to a ">") is
// replaced by that message, and a message packed inside it is unpacked in turn. Every other text
// keeps its entities, for the reader to decode once: a taker "A &amp; B" stays well formed, and a
// description "&lt;manutenção&gt;" is never taken for markup.
std::string DesempacotarMensagensEscapadas(std::string_view ATexto);

// ---- Operation table -------------------------------------------------------------------------

// Where the namespace of the request element is declared.
enum class TLocalNameSpace : std::uint8_t {
  Elemento,  // in the request element's own start tag
  Envelope,  // in the envelope's declaration list
  Nenhum,    // nowhere (the element has no prefix or the city needs none)
};

// One operation of a city's client.
struct TOperacaoCliente {
  TMetodo Metodo;                  // the operation this row serves
  std::string_view Elemento;       // the request element, with its prefix ("ns1:CancelarNfseV3")
  TLocalNameSpace LocalNameSpace;  // where the client's namespace declaration goes
  std::string_view Acao;           // the SOAP action after the table's action base (may be empty)
  std::string_view FilhoCabecalho; // the header child ("arg0"); empty: the city takes no header
  std::string_view FilhoDados;     // the data child ("arg1"); empty: the message directly inside
  TEmpacotamento Empacotamento;
  std::vector<std::string_view> TagsResposta;  // the path to the answer in the cleaned reply
  std::string_view Envoltorio = {};  // an unprefixed element between the request element and its
                                     // children ("RecepcionarLoteRpsRequest"); empty: none
  bool CabecalhoNoHeaderSoap = false;  // the header goes as the SOAP Header's content (the row then
                                       // has no header child)
};

// ---- The city's client -----------------------------------------------------------------------

// A credential as the envelope carries it and as the copy saved with the note shows it; and, where
// the message itself holds it (unescaped), as the message carries it and as its saved copy shows it.
struct TCredencialDoEnvelope {
  std::string Enviada;
  std::string Mascarada;
  std::string NaMensagem = {};
  std::string MascaradaNaMensagem = {};
};

// The copy of a request envelope for the saved files: the credential element as sent (AEnviado)
// replaced by its masked form (AMascarado); empty when the envelope does not hold it.
std::string CopiaComCredencialMascarada(const std::string& AEnvelope, const std::string& AEnviado,
                                        const std::string& AMascarado);

// The operations of a city's client: a list given as it is, or a function that makes the list at
// its first call. A city's rows hold their reply paths as vectors, so a table written at namespace
// scope would be built (and its vectors allocated) before `main` in every start; made by its
// function, it is built the first time a note goes to that city.
class TOperacoesCliente {
 public:
  constexpr TOperacoesCliente() = default;
  constexpr TOperacoesCliente(std::span<const TOperacaoCliente> ALinhas) : FLinhas(ALinhas) {}
  template <std::size_t N>
  constexpr TOperacoesCliente(const TOperacaoCliente (&ALinhas)[N]) : FLinhas(ALinhas) {}
  TOperacoesCliente(const std::vector<TOperacaoCliente>& ALinhas) : FLinhas(ALinhas) {}
  constexpr TOperacoesCliente(std::span<const TOperacaoCliente> (*AFazer)()) : FFazer(AFazer) {}

  std::span<const TOperacaoCliente> Linhas() const { return FFazer ? FFazer() : FLinhas; }
  auto begin() const { return Linhas().begin(); }
  auto end() const { return Linhas().end(); }
  std::size_t size() const { return Linhas().size(); }
  bool empty() const { return Linhas().empty(); }
  const TOperacaoCliente& operator[](std::size_t i) const { return Linhas()[i]; }

 private:
  std::span<const TOperacaoCliente> FLinhas;
  std::span<const TOperacaoCliente> (*FFazer)() = nullptr;
};

// What one city's client is: its operations, its action base, its clean-up.
struct TTabelaCliente {
  TOperacoesCliente Operacoes;
  std::string_view AcaoBase;  // put in front of each operation's action
  std::span<const TPassoLimpeza> Limpeza;
  // The operation element where the city builds it otherwise (a header renamed, the message given
  // a declaration or moved into the city's namespace, a carrier of the city's own), AOwner being
  // the client's component; none: MontarElementoOperacao.
  std::string (*Elemento)(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                          const std::string& ACabecalho, const std::string& AMensagem) = nullptr;
  // The SOAP Header content every call carries beside its operation element (a security token made
  // for the call from the component's settings); none or empty: no SOAP header.
  std::string (*CabecalhoSoap)(TOrvoNFSeX& AOwner) = nullptr;
  // The credential the envelope carries as sent and as the saved copy shows it, for a city whose
  // envelope holds a password: the copies saved with the note (the envelope's, the message's) have
  // its first occurrence masked; none, or an empty credential: they are saved as sent.
  TCredencialDoEnvelope (*CredencialSalva)(TOrvoNFSeX& AOwner) = nullptr;
  // The answer's path read when the reply holds the operation's path ATags only down to its first
  // tag (the city answers under other names); none, or an empty path: what was found stays.
  std::vector<std::string> (*RespostaAlternativa)(const std::vector<std::string>& ATags) = nullptr;
  // The address AURL as a failure's text names it, for a city whose address carries a key (the
  // key masked); none: the address as it is.
  std::string (*EnderecoNasMensagens)(const std::string& AURL) = nullptr;
  // The reply as read where the city answers outside its layout (a notice in plain text), taken
  // whole instead of cleaned; none, or nothing returned: the clean-up.
  std::optional<std::string> (*RespostaForaDoLeiaute)(const std::string& AResposta) = nullptr;
  // The batch (Recepcionar) sent and saved without its first XML declaration (the later documents
  // keep theirs); false: as given.
  bool LoteSemPrologo = false;
  // The copy saved with the note of a text sent (the envelope, the message), for a city that
  // takes the credentials out itself (each of them wherever it is); none: CredencialSalva's.
  std::string (*CopiaSemCredenciais)(std::string ATexto) = nullptr;
};

// The operation element of a row: the request element (with the declaration ADeclaracao in its
// start tag when the row says so), the row's wrapper when it has one, the header child (written
// also when the header is empty), the data child, packed as the row says.
std::string MontarElementoOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                   const std::string& ACabecalho, const std::string& AMensagem);
// The message without its first XML declaration (TTabelaCliente::LoteSemPrologo).
std::string MensagemSemPrimeiroPrologo(const std::string& AMensagem);
// The row of the operation; none when the city does not offer it.
const TOperacaoCliente* OperacaoDaTabela(const TTabelaCliente& ATabela, TMetodo AMetodo);

// A city's client on the SOAP transport TTransporte (TOrvoNFSeXWebserviceSoap11 or Soap12):
// every operation of the table goes through it; any other is refused as the base refuses it.
// ADeclaracao is the namespace declaration of the request elements (" xmlns:ns1=\"...\"").
template <class TTransporte>
class TOrvoNFSeXWebserviceTabelado : public TTransporte {
 public:
  TOrvoNFSeXWebserviceTabelado(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                               const std::string& AMimeType, const TTabelaCliente& ATabela, std::string ADeclaracao)
      : TTransporte(AOwner, AMetodo, AURL, AMethod, AMimeType), FTabela(ATabela), FDeclaracao(std::move(ADeclaracao)) {}
  // The client of a table made for this call, which it keeps: ADono holds the table and the texts
  // its rows point to (its Tabela() and Declaracao()).
  template <class TDono>
  TOrvoNFSeXWebserviceTabelado(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                               const std::string& AMimeType, std::unique_ptr<TDono> ADono)
      : TTransporte(AOwner, AMetodo, AURL, AMethod, AMimeType),
        FDono(ADono.release(), [](void* d) { delete static_cast<TDono*>(d); }),
        FTabela(static_cast<TDono*>(FDono.get())->Tabela()),
        FDeclaracao(static_cast<TDono*>(FDono.get())->Declaracao()) {}

  // The namespace declaration of the request elements.
  const std::string& NameSpace() const { return FDeclaracao; }

  std::string Recepcionar(const std::string& C, const std::string& M) override {
    if (FTabela.LoteSemPrologo) {
      if (auto r = Operar(TMetodo::tmRecepcionar, C, MensagemSemPrimeiroPrologo(M))) return *r;
    } else if (auto r = Operar(TMetodo::tmRecepcionar, C, M)) {
      return *r;
    }
    return TTransporte::Recepcionar(C, M);
  }
  std::string ConsultarLote(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarLote, C, M)) return *r;
    return TTransporte::ConsultarLote(C, M);
  }
  std::string ConsultarSituacao(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarSituacao, C, M)) return *r;
    return TTransporte::ConsultarSituacao(C, M);
  }
  std::string ConsultarNFSePorRps(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSePorRps, C, M)) return *r;
    return TTransporte::ConsultarNFSePorRps(C, M);
  }
  std::string ConsultarNFSe(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSe, C, M)) return *r;
    return TTransporte::ConsultarNFSe(C, M);
  }
  std::string ConsultarNFSePorFaixa(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSePorFaixa, C, M)) return *r;
    return TTransporte::ConsultarNFSePorFaixa(C, M);
  }
  std::string ConsultarNFSePorChave(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSePorChave, C, M)) return *r;
    return TTransporte::ConsultarNFSePorChave(C, M);
  }
  std::string ConsultarNFSeServicoPrestado(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSeServicoPrestado, C, M)) return *r;
    return TTransporte::ConsultarNFSeServicoPrestado(C, M);
  }
  std::string ConsultarNFSeServicoTomado(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarNFSeServicoTomado, C, M)) return *r;
    return TTransporte::ConsultarNFSeServicoTomado(C, M);
  }
  std::string Cancelar(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmCancelarNFSe, C, M)) return *r;
    return TTransporte::Cancelar(C, M);
  }
  std::string GerarNFSe(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmGerar, C, M)) return *r;
    return TTransporte::GerarNFSe(C, M);
  }
  std::string RecepcionarSincrono(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmRecepcionarSincrono, C, M)) return *r;
    return TTransporte::RecepcionarSincrono(C, M);
  }
  std::string SubstituirNFSe(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmSubstituirNFSe, C, M)) return *r;
    return TTransporte::SubstituirNFSe(C, M);
  }
  std::string ConsultarLinkNFSe(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarLinkNFSe, C, M)) return *r;
    return TTransporte::ConsultarLinkNFSe(C, M);
  }
  std::string TesteEnvio(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmTeste, C, M)) return *r;
    return TTransporte::TesteEnvio(C, M);
  }
  std::string ConsultarSeqRps(const std::string& C, const std::string& M) override {
    if (auto r = Operar(TMetodo::tmConsultarSeqRps, C, M)) return *r;
    return TTransporte::ConsultarSeqRps(C, M);
  }

 protected:
  // The operation element of the row sent for the header and the message: the table's own way
  // when it has one (a city that adds a credential of the client's state overrides it).
  virtual std::string ElementoDaOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                         const std::string& ACabecalho, const std::string& AMensagem) {
    if (FTabela.Elemento) return FTabela.Elemento(this->Owner(), AOperacao, ADeclaracao, ACabecalho, AMensagem);
    return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  }
  // The SOAP Header content every call of the city carries beside its operation element (a
  // security token...); empty: no SOAP header.
  std::string CabecalhoSoap() { return FTabela.CabecalhoSoap ? FTabela.CabecalhoSoap(this->Owner()) : std::string(); }
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                             const std::string& ASoapHeader, const std::vector<std::string>& ANamespaces) override {
    std::string envelope = TTransporte::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
    if (FTabela.CopiaSemCredenciais) {
      std::string copia = FTabela.CopiaSemCredenciais(envelope);
      if (copia != envelope) this->EnvioParaArquivo = std::move(copia);
      this->MsgOrig = FTabela.CopiaSemCredenciais(std::move(this->MsgOrig));
    }
    if (FTabela.CredencialSalva) {
      const TCredencialDoEnvelope credencial = FTabela.CredencialSalva(this->Owner());
      if (!credencial.Enviada.empty())
        this->EnvioParaArquivo = CopiaComCredencialMascarada(envelope, credencial.Enviada, credencial.Mascarada);
      if (!credencial.NaMensagem.empty()) {
        std::string mensagem =
            CopiaComCredencialMascarada(this->MsgOrig, credencial.NaMensagem, credencial.MascaradaNaMensagem);
        if (!mensagem.empty()) this->MsgOrig = std::move(mensagem);
      }
    }
    return envelope;
  }
  std::string LocalizarRespostaXml(const std::string& ARetorno, const std::vector<std::string>& ATags) override {
    std::string achada = TTransporte::LocalizarRespostaXml(ARetorno, ATags);
    if (!FTabela.RespostaAlternativa || ATags.empty() || !achada.starts_with("<" + ATags.front())) return achada;
    const std::vector<std::string> alternativa = FTabela.RespostaAlternativa(ATags);
    return alternativa.empty() ? achada : TTransporte::LocalizarRespostaXml(ARetorno, alternativa);
  }
  void ExecutarHttp(int32_t& AHTTPResultCode, int32_t& AInternalErrorCode) override {
    if (!FTabela.EnderecoNasMensagens) return TTransporte::ExecutarHttp(AHTTPResultCode, AInternalErrorCode);
    const auto mostrar = [this](std::string texto) {
      const std::string endereco = this->URL();
      const std::string mostrado = FTabela.EnderecoNasMensagens(endereco);
      for (size_t p = texto.find(endereco); !endereco.empty() && p != std::string::npos;
           p = texto.find(endereco, p + mostrado.size()))
        texto.replace(p, endereco.size(), mostrado);
      return texto;
    };
    // (the city's refusal stays one, its texts shown as any other's)
    ComTextosDasFalhas([&] { TTransporte::ExecutarHttp(AHTTPResultCode, AInternalErrorCode); }, mostrar);
  }
  std::string TratarXmlRetornado(const std::string& AXml) override {
    if (FTabela.RespostaForaDoLeiaute)
      if (std::optional<std::string> lida = FTabela.RespostaForaDoLeiaute(AXml)) return *std::move(lida);
    if (FTabela.Limpeza.empty()) return TTransporte::TratarXmlRetornado(AXml);
    return AplicarLimpeza(FTabela.Limpeza, AXml,
                          [this](const std::string& t) { return TTransporte::TratarXmlRetornado(t); });
  }

 private:
  // Nothing when the table has no row for the operation (the base then refuses it).
  std::optional<std::string> Operar(TMetodo AMetodo, const std::string& ACabecalho, const std::string& AMensagem) {
    const TOperacaoCliente* op = OperacaoDaTabela(FTabela, AMetodo);
    if (!op) return std::nullopt;
    this->MsgOrig = AMensagem;
    const bool noElemento = op->LocalNameSpace == TLocalNameSpace::Elemento;
    std::vector<std::string> declaracoes;
    if (op->LocalNameSpace == TLocalNameSpace::Envelope && !FDeclaracao.empty())
      declaracoes.push_back(std::string(Aparado(FDeclaracao)));
    std::vector<std::string> tags(op->TagsResposta.begin(), op->TagsResposta.end());
    const std::string acao = std::string(FTabela.AcaoBase) + std::string(op->Acao);
    const std::string elemento = ElementoDaOperacao(*op, noElemento ? FDeclaracao : "", ACabecalho, AMensagem);
    if (op->CabecalhoNoHeaderSoap)
      return this->EnviarRequisicaoComCabecalho(acao, elemento, ACabecalho, tags, declaracoes);
    if (const std::string cabecalhoSoap = CabecalhoSoap(); !cabecalhoSoap.empty())
      return this->EnviarRequisicaoComCabecalho(acao, elemento, cabecalhoSoap, tags, declaracoes);
    return this->EnviarRequisicao(acao, elemento, tags, declaracoes);
  }
  static std::string_view Aparado(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  }

  std::unique_ptr<void, void (*)(void*)> FDono{nullptr, [](void*) {}};  // the table made for the call
  const TTabelaCliente& FTabela;
  std::string FDeclaracao;
};

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- The ABRASF 2.0x members ---------------------------------------------------------------------
//
// Every city on the ABRASF 2.0x service shape takes its requests the same way: the operation's
// request element "nfse:<Operation>Request" holding "nfseCabecMsg" (the header) and "nfseDadosMsg"
// (the message), both escaped; "xmlns:nfse" bound to the service base in the envelope's
// declarations; the SOAP action the service base + "/" + the operation; the answer escaped in
// "outputXML" under the operation's answer element. A member gives only what differs from this
// recipe: its list of operations, its clean-up, its service base.

// The service base of the layout's web service.
inline constexpr const char* kBaseServicoAbrasf2 = "http://nfse.abrasf.org.br";

// One operation of the recipe: the operation's name and its answer element.
struct TOperacaoAbrasf2 {
  TMetodo Metodo;
  std::string_view Operacao;  // "RecepcionarLoteRps"
  std::string_view Resposta;  // "EnviarLoteRpsResposta"
};

// The layout's ten operations, by the names the service publishes.
std::span<const TOperacaoAbrasf2> OperacoesAbrasf2();
// The usual clean-up of the replies: the Body's content, line breaks and markers out, the
// escaped answer decoded, its declaration and the usual prefixes out.
std::span<const TPassoLimpeza> LimpezaAbrasf2();

// The client table a member's recipe gives: the rows and the texts they point to, kept together
// (a member keeps one for the life of the program, since its clients hold the table).
class TTabelaAbrasf2 {
 public:
  explicit TTabelaAbrasf2(std::span<const TOperacaoAbrasf2> AOperacoes = OperacoesAbrasf2(),
                          std::span<const TPassoLimpeza> ALimpeza = LimpezaAbrasf2(),
                          std::string ABaseServico = kBaseServicoAbrasf2);
  TTabelaAbrasf2(const TTabelaAbrasf2&) = delete;
  TTabelaAbrasf2& operator=(const TTabelaAbrasf2&) = delete;

  const TTabelaCliente& Tabela() const { return FTabela; }
  // The envelope's declaration of the request elements' prefix: ` xmlns:nfse="<service base>"`.
  const std::string& Declaracao() const { return FDeclaracao; }

 private:
  std::string_view Guardar(std::string ATexto);

  std::deque<std::string> FTextos;  // a deque keeps its texts where they are as it grows
  std::vector<TOperacaoCliente> FLinhas;
  std::string FBaseServico;
  std::string FDeclaracao;
  TTabelaCliente FTabela;
};

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- Members on the single-element wrapper -------------------------------------------------------
//
// Some ABRASF 2.0x members publish each operation as one element with a default-namespace
// declaration (the service's own namespace), holding one parameter element with the message
// packed in it; the SOAP action is that namespace followed by the element's name, no header goes
// with the message, and the answer lies under the operation's "…Result" element. A member gives
// its operations, its parameter element, its namespace and its clean-up.

// One operation of such a member: the operation element (also the end of its SOAP action), the
// result element and the answer element inside it.
struct TOperacaoElementoUnico {
  TMetodo Metodo;
  std::string_view Elemento;   // "mConsultaLoteRPS"
  std::string_view Resultado;  // "mConsultaLoteRPSResult"
  std::string_view Resposta;   // "ConsultarLoteRpsResposta"
};

// The client table of a single-element member (kept for the life of the program, since its
// clients hold the table).
class TTabelaElementoUnico {
 public:
  TTabelaElementoUnico(std::span<const TOperacaoElementoUnico> AOperacoes, std::string_view AParametro,
                       TEmpacotamento AEmpacotamento, std::string ANameSpace, std::span<const TPassoLimpeza> ALimpeza);
  TTabelaElementoUnico(const TTabelaElementoUnico&) = delete;
  TTabelaElementoUnico& operator=(const TTabelaElementoUnico&) = delete;

  const TTabelaCliente& Tabela() const { return FTabela; }
  // The operation element's declaration: ` xmlns="<namespace>"`.
  const std::string& Declaracao() const { return FDeclaracao; }

 private:
  std::vector<TOperacaoCliente> FLinhas;
  std::string FNameSpace;
  std::string FDeclaracao;
  TTabelaCliente FTabela;
};

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- A member's code tables ----------------------------------------------------------------------
//
// A member that writes its own codes for an enumeration keeps them as parallel lists: values,
// codes and the texts of their descriptions. Value to code takes the code at the value's place
// (empty for a value not listed); code to value the first code equal to the text, ignoring letter
// case, else the first value with failure reported; the description is the code, " - " and the
// text (empty for a value not listed).
template <class E, std::size_t N>
struct TTabelaCodigosMembro {
  std::array<E, N> Valores;
  std::array<std::string_view, N> Codigos;
  std::array<std::string_view, N> Textos;

  std::string Codigo(E AValor) const { return dfe::BuscarTextoPorEnumerado(AValor, Codigos, Valores); }
  E Valor(bool& ok, std::string_view ACodigo) const { return dfe::BuscarEnumeradoPorTexto(ok, ACodigo, Codigos, Valores); }
  std::string Descricao(E AValor) const {
    for (std::size_t i = 0; i < N; ++i)
      if (Valores[i] == AValor) return std::string(Codigos[i]) + " - " + std::string(Textos[i]);
    return {};
  }
};

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- Messages sent without their namespace -------------------------------------------------------
//
// Some cities refuse the layout's namespace on the messages they take, while the schema they
// publish declares it. Such a provider builds its messages in the namespace as usual; every
// signature is made on the text already without the declaration (a declaration taken out after
// signing would change the signed element's canonical form, and the city could not verify it), the
// request is checked against the schema with the declaration put back on its root, and it goes
// without it.

// The text with every ` xmlns="<ANameSpace>"` taken out.
std::string SemDeclaracaoPadrao(std::string_view AXml, std::string_view ANameSpace);
// The text with ` xmlns="<ANameSpace>"` on its root element (after its XML declaration, if any).
std::string ComDeclaracaoPadraoNaRaiz(std::string_view AXml, std::string_view ANameSpace);

// ---- A request completed as data ---------------------------------------------------------------
//
// Many cities take their layout's request with one thing more: a token or a login in the provider
// group, the municipality's code, an attribute on an element, the request inside one more element,
// an element under another name, only one group of the layout's request.
// A provider-version gives these as rows (TAjustePedido) instead of searching the request text
// itself: each row of the operation being sent is applied, in order, to the built request before
// it is signed (the provider's AjustarPedido), so what is signed, checked against the schema, saved
// and sent is the completed request.
//
// The named element is the first one in document order whose local name (the name without its
// prefix) is the row's; comments, declarations and CDATA sections are passed over, and an
// attribute value may hold ">" or "/". A request without that element is left as it is (a query
// whose body has no provider group gets no token there). The inserted element is written with the
// name as given (a prefix included); values are taken from the component's settings when the
// request is built and escaped (every "&", "<", ">", double quote and apostrophe as a reference).

// Where an element goes, relative to the named element.
enum class TLugarNoPedido : std::uint8_t {
  Antes,   // just before its start tag
  Depois,  // just after its end tag
  Inicio,  // as its first child
  Fim,     // as its last child
};

// The setting of the component an inserted element or attribute takes its value from.
enum class TValorDoPedido : std::uint8_t {
  Nenhum,            // none: an empty element, an empty attribute
  ChaveAutorizacao,  // the issuer's authorisation key (the "token" of most cities)
  ChaveAcesso,       // the issuer's access key
  Usuario,           // the web-service user
  Senha,             // the web-service password
  FraseSecreta,      // the web-service secret phrase
  CodigoMunicipio,   // the municipality's IBGE code
  // Of the cancellation being asked (empty in any other request):
  ChaveNFSe,           // the NFS-e's access key
  CodigoCancelamento,  // the cancellation code
  MotivoCancelamento,  // the reason given
};

enum class TTipoAjustePedido : std::uint8_t {
  Elemento,    // <Nome>value</Nome> placed at Lugar of the named element
  Atributo,    // Nome="value" added at the end of the named element's start tag (Lugar unused)
  Envoltorio,  // the named element, whole, inside <Nome>...</Nome> (Lugar and Valor unused)
  Renomear,    // the named element called Nome, its prefix kept (Lugar and Valor unused)
  Extrair,     // the request reduced to the named element, whole (Lugar, Nome and Valor unused)
};

// One completion of one operation's request.
struct TAjustePedido {
  TMetodo Metodo;           // the operation whose request it completes
  TTipoAjustePedido Tipo;
  std::string_view Alvo;    // the local name of the named element ("Prestador")
  TLugarNoPedido Lugar = {};
  std::string_view Nome = {};  // the element, attribute, wrapper or new name written ("Token")
  TValorDoPedido Valor = TValorDoPedido::Nenhum;
};

// The text AInserir put at ALugar of the first element whose local name is AAlvo (a self-closing
// element given content is opened and closed: `<X/>` becomes `<X>...</X>`). False, the request
// unchanged, without such an element or when its end tag is missing.
bool InserirNoPedido(std::string& AXml, std::string_view AAlvo, TLugarNoPedido ALugar, std::string_view AInserir);
// ` ANome="AValor"` (AValor already escaped) at the end of the first AAlvo's start tag; false,
// unchanged, without one.
bool AtributoNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome, std::string_view AValor);
// The first AAlvo element, whole, inside `<ANome>` and `</ANome>`; false, unchanged, without one.
bool EnvolverNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome);
// The first AAlvo element's start and end tags named ANome, their prefix kept; false, unchanged,
// without one (or without its end tag).
bool RenomearNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome);
// The request reduced to its first AAlvo element, whole; false, unchanged, without one (or without
// its end tag).
bool ExtrairDoPedido(std::string& AXml, std::string_view AAlvo);
// Every start and end tag whose name is ADe, whole ("<ADe>", "<ADe ...>", "<ADe/>", "</ADe>"),
// named APara; a longer name that begins with ADe stays, and so does a text holding the same words.
std::string RenomearTags(std::string AXml, std::string_view ADe, std::string_view APara);
// ADe replaced by APara inside the tags alone (a namespace declaration, a name): texts, comments and
// CDATA sections stay as they are.
std::string SubstituirNasTags(std::string_view AXml, std::string_view ADe, std::string_view APara);
// The component's setting AValor (or the cancellation's field), as it is; empty for Nenhum.
std::string ValorDoPedido(TOrvoNFSeXProvider& AProvedor, const TNFSeWebserviceResponse& Response,
                          TValorDoPedido AValor);
// Each row of AMetodo applied in order to the request (Response.ArquivoEnvio).
void AplicarAjustesPedido(std::span<const TAjustePedido> AAjustes, TOrvoNFSeXProvider& AProvedor,
                          TNFSeWebserviceResponse& Response, TMetodo AMetodo);

// ---- A provider-version as a row -----------------------------------------------------------------
//
// Most provider-versions depart from their layout family only in data: settings set after the
// family's, a few options of the family's RPS writer, and the table of their city's operations.
// Such a provider-version is one row: the family's provider, writer and reader serve it as they
// are, made with the row; a class of its own is written only for a behaviour the family lacks (it
// then derives from TProvedorDaLinha and keeps its row for the rest).

// A row's table of operations and the declaration its request elements carry.
struct TTabelaDaLinha {
  const TTabelaCliente* Cliente = nullptr;
  std::string_view Declaracao = {};
};

// The row of a provider-version of the layout family TFamilia whose RPS writer is TEscritor and
// whose reader is TLeitor.
template <class TFamilia, class TEscritor, class TLeitor = TNFSeRClass>
struct TLinhaDeProvedor {
  // The provider-version's settings, set after the family's.
  void (*Configurar)(TFamilia& AProvedor) = nullptr;
  // The writer's options, set after the family's.
  void (*AjustarEscrita)(TEscritor& AEscritor) = nullptr;
  // The reader's groups as the city's documents have them: edits of the reader's field lists.
  void (*AjustarLeitura)(TLeitor& ALeitor) = nullptr;
  // The city's operations: a client reading this table (over SOAP 1.2 when Soap12), its request
  // elements declaring Declaracao, its requests of content type TipoConteudo; or, for a client of
  // its own, CriarCliente (made with CriarClienteDoMetodo<TClienteX>(p, p.Owner(), AMetodo, ...)).
  const TTabelaCliente* Cliente = nullptr;
  std::string_view Declaracao = {};
  // In place of Cliente and Declaracao, a table whose texts are put together when it is made: made
  // at the first call that needs it, not at the program's start.
  TTabelaDaLinha (*ClienteFeitoNoPrimeiroUso)() = nullptr;
  bool Soap12 = false;
  std::string_view TipoConteudo = "text/xml";
  std::unique_ptr<TOrvoNFSeXWebservice> (*CriarCliente)(TFamilia& AProvedor, TMetodo AMetodo) = nullptr;
  // What the city's requests carry beyond the family's (applied before signing).
  std::span<const TAjustePedido> AjustesPedido = {};
  // The namespace the city refuses (empty: none): its messages are signed and sent without its
  // default declaration, and checked against the schema with it on their root.
  std::string_view NameSpaceRetirado = {};
  // The layout's signatures of the RPS and of the cancellation request refer to no Id (URI="", the
  // whole document): each made in a document of its own would cover bytes the city never gets, so
  // in the unit send and in the substitution they are made again over the message as sent
  // (TProvedorDaLinha).
  bool AssinaturaSobreAMensagem = false;
  // The writer and the reader of a provider-version whose layout departs from the family's in
  // code: classes of their own (CriarEscritorDaClasse, CriarLeitorDaClasse), made in place of
  // TEscritor and TLeitor, the row's AjustarEscrita and AjustarLeitura then unused; null: the
  // row's TEscritor and TLeitor.
  std::unique_ptr<TNFSeWClass> (*CriarEscritor)(IOrvoNFSeXProvider& AProvedor) = nullptr;
  std::unique_ptr<TNFSeRClass> (*CriarLeitor)(IOrvoNFSeXProvider& AProvedor) = nullptr;
  // The batch's Id as the city writes it: ` <Identificador>="<PrefixoIdLote><batch number>"`, the
  // number escaped (empty without an identifier name); null: the family's.
  const char* PrefixoIdLote = nullptr;
  // The request as the city takes it, made on it once the family's schema check is over (its
  // credentials put in, its root or a namespace changed): the hook sees the check's errors and
  // calls the family's steps by their qualified names; null: the request as checked.
  void (*AposConferirSchema)(TFamilia& AProvedor, TNFSeWebserviceResponse& Response, TMetodo AMetodo) = nullptr;
  // The reply of the operation AMetodo given the layout's form before the family reads it (a city's
  // own error reply made the layout's message list); null: the reply as it came.
  void (*AjustarResposta)(TFamilia& AProvedor, TNFSeWebserviceResponse& Response, TMetodo AMetodo) = nullptr;
  // A city that takes the layout's request with its text changed (a host, a root's name) gives the
  // change both ways: the city's text (AParaACidade) and back the text as built. Each part is
  // signed already in the city's text (AMetodo empty: the part signed, not a whole request), the
  // schema checks the whole request as built, the city's text is sent; null: the text as built.
  std::string (*TextoDaCidade)(TFamilia& AProvedor, const std::string& AXml, std::optional<TMetodo> AMetodo,
                               bool AParaACidade) = nullptr;
};

// ` <Identificador>="<APrefixo><ALote>"` with the batch number escaped; empty without an identifier
// name.
std::string IdDeLoteComPrefixo(TOrvoNFSeXProvider& AProvedor, std::string_view APrefixo, const std::string& ALote);

// A row's CriarEscritor and CriarLeitor for a writer or a reader of a class of its own.
template <class TEscritor>
std::unique_ptr<TNFSeWClass> CriarEscritorDaClasse(IOrvoNFSeXProvider& AProvedor) {
  return TNFSeWClass::Criar<TEscritor>(AProvedor);
}
template <class TLeitor>
std::unique_ptr<TNFSeRClass> CriarLeitorDaClasse(IOrvoNFSeXProvider& AProvedor) {
  return std::make_unique<TLeitor>(AProvedor);
}

// (Below, with the other signature helpers.)
std::string SemAssinaturaApos(const std::string& AXml, const std::string& AFimAssinado);

// A row's CriarCliente for a city whose client is the table ATabela's over SOAP 1.1 ("text/xml")
// with a declaration ADeclaracao makes from the operation's address and the component, once the
// address is known (a namespace on the city's own host, or the municipality table's).
template <class TFamilia>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteTabeladoDoEndereco(
    TFamilia& AProvedor, TMetodo AMetodo, const TTabelaCliente& ATabela,
    std::string (*ADeclaracao)(const std::string& AURL, TOrvoNFSeX& AOwner)) {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      AProvedor.Owner(), AMetodo, url, "POST", "text/xml", ATabela, ADeclaracao(url, AProvedor.Owner()));
}

// ---- A city whose client is its table ----------------------------------------------------------
//
// Most cities' clients are the table client with their table and their request elements'
// declaration, both possibly chosen for the component (the environment in force, the city's
// parameters), the declaration also for the operation. The provider makes that table client
// itself (CriarClienteDaTabela, or CriarClienteDaClasse of the name); the city's client keeps its
// name as TClienteDaTabela over the same two functions, for code that makes one at a given
// address, with no code of its own. (CriarClienteDoMetodo of that name would make the named type
// itself: the same behaviour, a class more in the library.)
using TTabelaDoComponente = const TTabelaCliente& (*)(TOrvoNFSeX& AOwner);
using TDeclaracaoDoComponente = std::string (*)(TOrvoNFSeX& AOwner, TMetodo AMetodo);

// The table client over SOAP 1.1 ("text/xml") for the operation: its address first (a missing one
// is the error reported), then the table and the declaration.
template <TTabelaDoComponente ATabela, TDeclaracaoDoComponente ADeclaracao, class TFamilia = TOrvoNFSeXProvider>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDaTabela(TFamilia& AProvedor, TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(AProvedor, AMetodo);
  TOrvoNFSeX& owner = AProvedor.Owner();
  return std::make_unique<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      owner, AMetodo, url, "POST", "text/xml", ATabela(owner), ADeclaracao(owner, AMetodo));
}

template <TTabelaDoComponente ATabela, TDeclaracaoDoComponente ADeclaracao>
class TClienteDaTabela : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TClienteDaTabela(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                   const std::string& AMimeType)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ATabela(AOwner),
                                     ADeclaracao(AOwner, AMetodo)) {}

  // The client a provider makes under this name: the table client itself. A class derived from
  // this one is not this one, so it is made as itself.
  using TSomenteTabela = TClienteDaTabela;
  static std::unique_ptr<TOrvoNFSeXWebservice> CriarDoProvedor(TOrvoNFSeXProvider& AProvedor, TMetodo AMetodo) {
    return CriarClienteDaTabela<ATabela, ADeclaracao>(AProvedor, AMetodo);
  }
};

// The table and declaration of a row: its Cliente and Declaracao, or the table it makes at its
// first use.
template <class TLinha>
TTabelaDaLinha TabelaDaLinha(const TLinha& ALinha) {
  if (ALinha.ClienteFeitoNoPrimeiroUso) return ALinha.ClienteFeitoNoPrimeiroUso();
  return {ALinha.Cliente, ALinha.Declaracao};
}

// A row's client by its city's name, made at a given address: the table client the provider makes
// from the row's table and declaration (over SOAP 1.1), with no code of its own.
template <const auto& ALinha>
class TClienteDaLinha : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TClienteDaLinha(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                  const std::string& AMimeType)
      : TClienteDaLinha(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaDaLinha(ALinha)) {}

 private:
  TClienteDaLinha(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                  const std::string& AMimeType, const TTabelaDaLinha& ATabela)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, *ATabela.Cliente,
                                     std::string(ATabela.Declaracao)) {}
};

// The reader TLeitor with the edits of a row, made to its groups once it is made.
template <class TLeitor>
std::unique_ptr<TNFSeRClass> CriarLeitorDaLinha(IOrvoNFSeXProvider& AOwner, void (*AAjustar)(TLeitor&)) {
  auto leitor = std::make_unique<TLeitor>(AOwner);
  if (AAjustar) AAjustar(*leitor);
  return leitor;
}

// The provider of the family TFamilia serving a row: the family's settings and then the row's,
// the writer TEscritor with the row's options, the reader TLeitor with the row's edits, the row's
// client.
template <class TFamilia, class TEscritor, class TLeitor>
class TProvedorDaLinha : public TFamilia {
 public:
  using TLinha = TLinhaDeProvedor<TFamilia, TEscritor, TLeitor>;

  // A row whose writer or reader is a class of its own (CriarEscritor, CriarLeitor) would silently
  // lose the options it also gives the family's (AjustarEscrita, AjustarLeitura): such a row is
  // refused when its provider is made, which the check that every row resolves reaches.
  TProvedorDaLinha(TOrvoNFSeX* AOwner, const TLinha& ALinha) : TFamilia(AOwner), FLinha(ALinha) {
    if ((FLinha.CriarEscritor && FLinha.AjustarEscrita) || (FLinha.CriarLeitor && FLinha.AjustarLeitura))
      throw std::logic_error("linha de provedor com classe própria e ajustes da família");
  }

  void ConfigurarProvedor() override {
    TFamilia::ConfigurarProvedor();
    if (FLinha.Configurar) FLinha.Configurar(*this);
  }
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeWClass> escritor = FLinha.CriarEscritor
                                                ? FLinha.CriarEscritor(*this)
                                                : TNFSeWClass::CriarComAjuste<TEscritor>(*this, FLinha.AjustarEscrita);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    std::unique_ptr<TNFSeRClass> leitor =
        FLinha.CriarLeitor ? FLinha.CriarLeitor(*this) : CriarLeitorDaLinha<TLeitor>(*this, FLinha.AjustarLeitura);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  void AjustarPedido(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override {
    TFamilia::AjustarPedido(Response, AMetodo);
    AplicarAjustesPedido(FLinha.AjustesPedido, *this, Response, AMetodo);
  }
  void AjustarResposta(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override {
    TFamilia::AjustarResposta(Response, AMetodo);
    if (FLinha.AjustarResposta) FLinha.AjustarResposta(*this, Response, AMetodo);
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    if (FLinha.CriarCliente) return FLinha.CriarCliente(*this, AMetodo);
    // A row without a client of any kind would otherwise be read through a null table at the
    // first send: the shop gets the provider's fault named instead.
    const TTabelaDaLinha tabela = TabelaDaLinha(FLinha);
    if (!tabela.Cliente)
      throw dfe::EOrvoDFeException("O provedor " + this->Owner().Configuracoes().Geral().xProvedor() +
                                   " não tem tabela de operações do web service");
    if (FLinha.Soap12)
      return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>>(
          *this, this->Owner(), AMetodo, std::string(FLinha.TipoConteudo), *tabela.Cliente,
          std::string(tabela.Declaracao));
    return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
        *this, this->Owner(), AMetodo, std::string(FLinha.TipoConteudo), *tabela.Cliente,
        std::string(tabela.Declaracao));
  }

  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override {
    TFamilia::AssinarPedidoEmissao(Response);
    if (FLinha.AssinaturaSobreAMensagem) this->AssinarRpsSobreAMensagemUnitaria(Response);
  }
  // With AssinaturaSobreAMensagem, the substitution's cancellation request and RPS signed again in
  // their places, over the message as sent and in the document's order: the RPS's signature out
  // while the request's is made (an earlier signature is verified without the later ones), then
  // the RPS's over the message with the request's; the substitution's own signature after them.
  void AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override {
    const TConfigAssinar& a = this->ConfigAssinar();
    if (FLinha.AssinaturaSobreAMensagem && a.RpsSubstituirNFSe && !Response.ArquivoEnvio.empty()) {
      const TConfigMsgDados& m = this->ConfigMsgDados();
      const std::string prefixo = m.PrefixoTS.empty() ? "" : m.PrefixoTS + ":";
      Response.ArquivoEnvio = SemAssinaturaApos(Response.ArquivoEnvio, "</" + prefixo + m.XmlRps.InfElemento + ">");
      this->AssinarPedido(Response, a.CancelarNFSe, m.CancelarNFSe);
      if (Response.Erros.Count() == 0) this->AssinarRpsNaMensagem(Response);
      if (Response.Erros.Count() > 0) return;
    }
    TFamilia::AssinarPedidoSubstituiNFSe(Response);
  }

  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override {
    std::string daCidade;
    if (FLinha.TextoDaCidade) {
      daCidade = Response.ArquivoEnvio;
      Response.ArquivoEnvio = FLinha.TextoDaCidade(*this, daCidade, AMetodo, false);
    }
    if (FLinha.NameSpaceRetirado.empty()) {
      TFamilia::ConferirSchema(Response, AMetodo);
    } else {
      const std::string enviado = SemDeclaracaoPadrao(Response.ArquivoEnvio, FLinha.NameSpaceRetirado);
      Response.ArquivoEnvio = ComDeclaracaoPadraoNaRaiz(enviado, FLinha.NameSpaceRetirado);
      TFamilia::ConferirSchema(Response, AMetodo);
      Response.ArquivoEnvio = enviado;
    }
    if (FLinha.TextoDaCidade) Response.ArquivoEnvio = FLinha.TextoDaCidade(*this, daCidade, AMetodo, true);
    if (FLinha.AposConferirSchema) FLinha.AposConferirSchema(*this, Response, AMetodo);
  }

  std::string MontarIdLote(const std::string& ALote) override {
    if (!FLinha.PrefixoIdLote) return TFamilia::MontarIdLote(ALote);
    return IdDeLoteComPrefixo(*this, FLinha.PrefixoIdLote, ALote);
  }

  // The row served: two provider-versions of one class are told apart by it.
  const TLinha& Linha() const { return FLinha; }

 protected:
  std::string AssinarTexto(const std::string& AXml, const std::string& AIdDoc, const std::string& ADocElemento,
                           const std::string& AInf, const std::string& AIdAttr) override {
    if (FLinha.TextoDaCidade)
      return AssinarSemONameSpace(FLinha.TextoDaCidade(*this, AXml, std::nullopt, true), AIdDoc, ADocElemento, AInf,
                                  AIdAttr);
    return AssinarSemONameSpace(AXml, AIdDoc, ADocElemento, AInf, AIdAttr);
  }

 private:
  std::string AssinarSemONameSpace(const std::string& AXml, const std::string& AIdDoc, const std::string& ADocElemento,
                                   const std::string& AInf, const std::string& AIdAttr) {
    if (FLinha.NameSpaceRetirado.empty()) return TFamilia::AssinarTexto(AXml, AIdDoc, ADocElemento, AInf, AIdAttr);
    return TFamilia::AssinarTexto(SemDeclaracaoPadrao(AXml, FLinha.NameSpaceRetirado), AIdDoc, ADocElemento, AInf,
                                  AIdAttr);
  }
  const TLinha& FLinha;
};

// The factory of the catalogue for the provider class TClasse (a TProvedorDaLinha, or a class of
// its own derived from one) serving the row ALinha.
template <class TClasse, const auto& ALinha>
std::shared_ptr<IOrvoNFSeXProvider> CriarDaLinha(TOrvoNFSeX& AOwner) {
  return TOrvoNFSeXProvider::Criar<TClasse>(&AOwner, ALinha);
}

}  // namespace orvo::nfse

namespace orvo::nfse {

class TNotasFiscais;

// ---- A unit send of a small batch ----------------------------------------------------------------
//
// Some ABRASF 1.00 cities take a unit send as a batch of a few signed RPS wrapped in a message of
// their own ("GerarNfseEnvio" around a "LoteRps"), answered at once with the NFS-e. Each city keeps
// its exact bytes: the differences are the form's fields.

// How one city writes the message.
struct TFormaLoteUnitario {
  std::string Raiz = "GerarNfseEnvio";  // the message element
  std::string Lote = "LoteRps";         // the batch element
  std::string NameSpace;                // the message's default namespace (empty: none declared)
  bool NameSpaceNoLote = false;         // the declaration repeated on the batch element
  std::string AtributoId;               // the batch's Id attribute ("Id"; empty: none), "Lote_" + number
  std::string AtributoVersao;           // the batch's version attribute ("versao"; empty: none)
  std::string Versao;                   // its value
};

// "X002" without notes, "X003" beyond the response's maximum; true when neither was recorded. The
// batch number and the minimum are not checked.
bool ConferirLoteUnitario(TNFSeEmiteResponse& Response, int ANotas);
// Every note whose issue date `AData` gives none (zero) becomes error "X122" naming the element
// `ACampo` and the RPS: a zero date would go to the city as 30/12/1899. True when every note has
// its date; nothing is sent otherwise.
bool ConferirDataEmissao(TNFSeWebserviceResponse& Response, TNotasFiscais& ANotas, std::string_view ACampo,
                         rtl::TDateTime (*AData)(const TNFSe&));
// The message on one line: the batch number, the issuer's CNPJ digits, its municipal registration's
// letters and digits, the quantity and the RPS list (already signed, without line breaks).
std::string MontarLoteUnitario(const TFormaLoteUnitario& AForma, const std::string& ANumeroLote,
                               const std::string& ACnpj, const std::string& AInscMun, int AQuantidade,
                               const std::string& AListaRps);
// The NFS-e of the reply's "ListaNfse" (its root ARaiz): "X202" without the list, "X203" without a
// "CompNfse"; each one kept in the note of its RPS number or in a new note, and saved; the first
// one's number, id and verification code answered as the send's result.
void LerNfseDoLoteUnitario(TOrvoNFSeXProvider& AProvedor, TNotasFiscais& ANotas, const dfe::TOrvoXmlNode* ARaiz,
                           TNFSeWebserviceResponse& Response);

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- A signature made again -----------------------------------------------------------------------------

// The text without the signature that starts right after AFimAssinado (the closing tag of the
// signed group), blanks between them allowed; unchanged when no signature follows it. A provider
// that changes a signed request takes the signature out this way and signs it again.
std::string SemAssinaturaApos(const std::string& AXml, const std::string& AFimAssinado);

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- A web page for an answer --------------------------------------------------------------------
//
// Some cities answer a failure with a web page instead of their reply document. Such a page is
// recognised by "<html" or "<!DOCTYPE html" (any letter case) and always becomes one error of the
// layout's message list: the text of the element the city puts its message in, else the page's
// whole text without its tags, never an answer without a message.

bool EhPaginaHtml(std::string_view ATexto);
// The text of the page's first element whose start tag begins with AAbertura (compared ignoring
// letter case, `<div class="error"`, `<h1`), up to the end tag AFechamento; without one, the text
// of the whole page; tags out, entities decoded, blanks and line breaks made single blanks.
std::string TextoDaPaginaHtml(std::string_view APagina, std::string_view AAbertura, std::string_view AFechamento);
// The message as the layout's list under a root "a": an empty code, the message (escaped), an
// empty correction.
std::string MensagemDaPaginaHtml(std::string_view AMensagem);

}  // namespace orvo::nfse

namespace orvo::nfse {

struct TRetCancelamento;

// ---- A confirmed cancellation ------------------------------------------------------------------------

// From a cancellation's confirmation: its "DataHora" (date-time) and, from "Pedido"/
// "InfPedidoCancelamento", the cancellation code and the NFS-e's number, document ("CpfCnpj"/"Cnpj",
// else "CpfCnpj"/"Cpf", else a "Cnpj" of its own), registration and municipality. A missing group
// leaves its data empty.
void LerConfirmacaoCancelamentoMembro(const dfe::TOrvoXmlNode* AConfirmacao, TRetCancelamento& ARet);

}  // namespace orvo::nfse
