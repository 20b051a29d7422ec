// dfe/dfe_web_services_base.h — what the NF-e, CT-e and MDF-e web-service clients do alike over
// the web-service template: reading a reply's message, finding a document of the list by its
// access key, the polling of a batch receipt and the reading of its reply, the protocols of a
// processed batch taken by their documents and the list of those left unconfirmed, and the
// client parts the families have the same way: the receipt query, the taxpayer register query,
// the distribution of the documents addressed to a company and the generic send of a caller's
// request. Each family puts its own texts, codes and types in; the family's web-service base,
// status and document types come in as template parameters, so this layer names no family.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/dfe_integrador.h"
#include "dfe/dfe_web_service.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

// A service version as the header writes it: "4.00", "3.00".
std::string VersaoComPonto(double versao);

// Every "de" (any letter case) replaced by "para"; a text whose lower case changes its length
// stays as it is.
std::string TrocarSemCaixa(const std::string& texto, const std::string& de, const std::string& para);

bool ContemSemCaixa(const std::string& texto, const std::string& parte);

// The reply message: the content of the first of the elements present, in any letter case and
// under any namespace prefix, whichever way the authority writes them.
std::string ConteudoDoRetorno(std::initializer_list<std::string_view> tags, const std::string& xml);

// A time of a log text: "dd/mm/yyyy hh:nn:ss", empty for the zero date.
std::string DataHoraDoLog(rtl::TDateTime AValor);

// The digits of an access key as a document list compares them.
std::string DigitosDaChave(const std::string& chave);

// A reply about something else than what was sent raises EOrvoDFeException
// "Resposta do serviço sobre <outro>: <recebido>, <enviado>" (e.g. "outro lote", "1", "enviado 2").
[[noreturn]] void RespostaSobreOutro(std::string_view outro, const std::string& recebido, const std::string& enviado);
// Nothing when the key the reply names has the digits of the key sent; otherwise (also for a
// reply that names none) raises "Resposta do serviço sobre outro documento: chave <recebida>,
// enviada <enviada>" ("sem chave" for none).
void ExigirMesmaChave(const std::string& recebida, const std::string& enviada);
// The same for a key the reply may leave out: an empty one passes.
void ExigirMesmaChaveSeHouver(const std::string& recebida, const std::string& enviada);
// The keys a situation reply names (its own, its protocol's, its events'...), each checked against
// the key asked as it comes (ExigirMesmaChaveSeHouver); ExigirNomeada then asks that one was named
// at all, for a reply that gives the document as found.
class TChavesDaResposta {
 public:
  explicit TChavesDaResposta(std::string AEnviada) : FEnviada(std::move(AEnviada)) {}
  void Conferir(const std::string& chave);
  void ExigirNomeada() const { ExigirMesmaChave(FNomeada, FEnviada); }

 private:
  std::string FEnviada;
  std::string FNomeada;
};

// One event as a reply's failure names it: "evento <type code> nº <sequence> da chave <key>"
// (the type's code left out when the table has none for it).
std::string DescricaoDoEvento(TOrvoTipoEvento tipo, int sequencia, const std::string& chave);
// True when a reply's answer to an event (its key; its type and sequence when it gives them,
// as a refusal may not) is about the event sent.
bool RespostaDoEvento(const std::string& chaveResposta, TOrvoTipoEvento tipoResposta, int sequenciaResposta,
                      const std::string& chave, TOrvoTipoEvento tipo, int sequencia);
// Raises "Resposta do serviço sobre outro evento: <the reply's>, enviado <the one sent>" unless
// the reply's answer is about the event sent (see RespostaDoEvento).
void ExigirMesmoEvento(const std::string& chaveResposta, TOrvoTipoEvento tipoResposta, int sequenciaResposta,
                       const std::string& chave, TOrvoTipoEvento tipo, int sequencia);

// A range of numbers to void as a request asks it and a reply names it.
struct TFaixaInutilizada {
  std::string CNPJ;  // or CPF: its digits
  int ano = 0;       // two digits or four
  int modelo = 0;
  int serie = 0;
  int inicial = 0;
  int final = 0;
};
// Raises "Resposta do serviço sobre outra faixa: <the reply's>, enviada <the one asked>" (each as
// "CNPJ <digits>, ano <yy>, modelo <m>, série <s>, números <a> a <b>") unless the reply's range
// is the one asked: every field when `completa` (a range voided), else the fields the reply
// gives (a refusal may leave them out: an empty issuer or a zero is not compared).
void ExigirMesmaFaixa(const TFaixaInutilizada& recebida, const TFaixaInutilizada& enviada, bool completa);

// Raises "Resposta do serviço sobre outro contribuinte: <the reply's>, enviado <the one asked>"
// (each as "<IE|CNPJ|CPF> <its letters and digits> de <UF>"; "sem contribuinte" for a reply that
// names none) unless the register reply `ret` is about the taxpayer asked: the identification of
// the kind sent (the state registration when one was asked, else the CNPJ, else the CPF) and the
// state (when one was asked). A reply that finds the taxpayer (111, 112) must name both, and each of its
// establishments that gives an identification of that kind must give the one asked; a refusal
// may leave them out, but what it names is compared.
void ExigirMesmoContribuinte(const TRetConsCad& ret, const std::string& uf, const std::string& ie,
                             const std::string& cnpj, const std::string& cpf);

// One event of a request, and one answer of its reply: its key, type, sequence and whether it
// registers the event.
struct TEventoEnviado {
  std::string chave;
  TOrvoTipoEvento tipo;
  int sequencia;
};
struct TRespostaAoEvento {
  std::string chave;
  TOrvoTipoEvento tipo;
  int sequencia;
  bool registrado;
};
// An event of a family's request as the check takes it: the key its member `chave` holds (chNFe,
// chCTe, chMDFe), its type and sequence.
template <class TInf>
TEventoEnviado EventoEnviado(const TInf& evento, std::string TInf::*chave) {
  return {evento.*chave, evento.tpEvento, evento.nSeqEvento};
}
// Every event of a request's list of items (each holding its InfEvento).
template <class TItens, class TInf>
std::vector<TEventoEnviado> EventosEnviados(const TItens& itens, std::string TInf::*chave) {
  std::vector<TEventoEnviado> enviados;
  for (const auto* item : itens) enviados.push_back(EventoEnviado(item->InfEvento, chave));
  return enviados;
}
// Every answer of a reply's list of items (each holding its RetInfEvento), registered when the
// family's `registrado` says so of its status.
template <class TItens, class TRet, class FRegistrado>
std::vector<TRespostaAoEvento> RespostasAosEventos(const TItens& itens, std::string TRet::*chave,
                                                   FRegistrado registrado) {
  std::vector<TRespostaAoEvento> respostas;
  for (const auto* item : itens) {
    const TRet& r = item->RetInfEvento;
    respostas.push_back({r.*chave, r.tpEvento, r.nSeqEvento, registrado(r.cStat)});
  }
  return respostas;
}
// The answers of a reply to the events a request sent: each about one of them (see
// RespostaDoEvento; a refusal that names no key passes), else "Resposta do serviço sobre outro
// evento: <the answer>, enviado <the events sent, by commas>"; and, when the request was processed
// (`processado`), every event answered, else "Resposta do serviço sobre outro evento: sem resposta
// ao <the event>, enviado <the events sent>". An event is answered when it takes an answer in
// RespostasDosEventos: one answer that leaves out type and sequence answers one event only.
void ExigirRespostasAosEventos(const std::vector<TEventoEnviado>& enviados,
                               const std::vector<TRespostaAoEvento>& respostas, bool processado);
// For each event sent, the index of the answer it takes (-1 for none): the first answer about it
// no earlier event took. Each answer goes to one event only.
std::vector<int> RespostasDosEventos(const std::vector<TEventoEnviado>& enviados,
                                     const std::vector<TRespostaAoEvento>& respostas);

// Nothing when the NSU a reply's document carries is the one asked (as numbers: leading zeros
// aside); otherwise raises "Resposta do serviço sobre outro NSU: NSU <its>, enviado <asked>".
void ExigirMesmoNSU(const std::string& recebido, const std::string& pedido);

// The first document of the list whose access key equals the digits of `chave`; none (or a key
// without digits): null.
template <class TLista>
auto DocumentoDaChave(TLista& lista, const std::string& chave) -> decltype(lista.Items(0)) {
  const std::string digitos = DigitosDaChave(chave);
  if (digitos.empty()) return nullptr;
  for (int i = 0; i < lista.Count(); ++i)
    if (lista.Items(i)->NumID() == digitos) return lista.Items(i);
  return nullptr;
}

// Each protocol of a batch reply handed with the document of its key, in the reply's order;
// a protocol no loaded document has is passed over.
template <class TLista, class FTratar>
void ParaCadaDocumentoDoLote(TProtDFeCollection& protocolos, TLista& lista, FTratar tratar) {
  for (int i = 0; i < protocolos.Count(); ++i) {
    const TProtDFeCollectionItem& item = *protocolos.Items(i);
    if (auto* doc = DocumentoDaChave(lista, item.chDFe)) tratar(*doc, item);
  }
}

// Nothing when every protocol of the batch reply is of a document of the list; otherwise raises
// "Resposta do serviço sobre outro documento: chave <its key>, enviada <the keys of the list, ", "
// between them>".
template <class TLista>
void ExigirLoteDasChaves(TProtDFeCollection& protocolos, TLista& lista) {
  for (int i = 0; i < protocolos.Count(); ++i) {
    const std::string& chave = protocolos.Items(i)->chDFe;
    if (DocumentoDaChave(lista, chave)) continue;
    std::string enviadas;
    for (int j = 0; j < lista.Count(); ++j) enviadas += (j > 0 ? ", " : "") + lista.Items(j)->NumID();
    RespostaSobreOutro("outro documento", DigitosDaChave(chave).empty() ? std::string("sem chave") : "chave " + chave,
                       "enviada " + enviadas);
  }
}

// The document of the list a synchronous reply's protocol is of (its key `chave`); a protocol
// (a status `cStat` or a key) of a key no document of the list has raises as
// ExigirLoteDasChaves; a reply without a protocol: null.
template <class TLista>
auto DocumentoDoProtocolo(TLista& lista, const std::string& chave, int cStat) -> decltype(lista.Items(0)) {
  auto* doc = DocumentoDaChave(lista, chave);
  if (doc || (cStat <= 0 && rtl::Trim(chave).empty())) return doc;
  TProtDFeCollection protocolo;
  protocolo.New()->chDFe = chave;
  ExigirLoteDasChaves(protocolo, lista);
  return nullptr;
}

// A family's protocol (the fields tpAmb, verAplic, dhRecbto, nProt, digVal, cStat, xMotivo and
// XML_prot, and the access key in the member `chave`) taken from a batch reply's protocol.
template <class TProtocolo>
TProtocolo ProtocoloDoItem(const TProtDFeCollectionItem& item, std::string TProtocolo::*chave) {
  TProtocolo prot;
  prot.tpAmb = item.tpAmb;
  prot.verAplic = item.verAplic;
  prot.*chave = item.chDFe;
  prot.dhRecbto = item.dhRecbto;
  prot.nProt = item.nProt;
  prot.digVal = item.digVal;
  prot.cStat = item.cStat;
  prot.xMotivo = item.xMotivo;
  prot.XML_prot = item.XMLprotDFe;
  return prot;
}

// True when some document of the list is confirmed. When not all are, `msg` becomes `titulo`
// followed by one line per unconfirmed document: "<number>-><status>-<reason>".
template <class TLista, class FConfirmado, class FNumero>
bool ConferirConfirmados(TLista& lista, const std::string& titulo, FConfirmado confirmado, FNumero numero,
                         std::string& msg) {
  bool algum = false;
  bool todos = true;
  for (int i = 0; i < lista.Count(); ++i) {
    if (confirmado(*lista.Items(i)))
      algum = true;
    else
      todos = false;
  }
  if (!todos) {
    msg = titulo;
    for (int i = 0; i < lista.Count(); ++i) {
      const auto& doc = *lista.Items(i);
      if (confirmado(doc)) continue;
      msg += std::to_string(numero(doc)) + "->" + std::to_string(doc.cStat()) + "-" + doc.Msg() + "\r\n";
    }
  }
  return algum;
}

// Where the document a protocol is checked against comes from.
enum class TDigestDoDocumento {
  // The document sent (or its batch's): the service's digVal is the digest of what it signed,
  // so a document with no digest against a digVal does not match.
  DoEnvio,
  // A document read for a status query, which may carry no signature: its digest, when there is
  // none, is not compared.
  PodeFaltar,
};

// Whether a protocol's digVal is `digest`, the digest of the document's signature; compared
// without case with `semCaixa`. A protocol without digVal is not compared, but an authorisation
// (cStat 100 or 150) of a document whose digest is known must carry it: an empty digVal then
// raises EOrvoDFeException "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo
// inválido: \"\"".
bool DigestDaAutorizacaoConfere(int32_t cStat, const std::string& digVal, const std::string& digest,
                                TDigestDoDocumento origem, bool semCaixa = false);

// The polling of a receipt with the component's status on `emConsulta` the whole time and back
// on `ocioso` afterwards, also when the polling raises (a failing status handler then does not
// hide the polling's own outcome). False when a stop cut it short (ConsultarEnquantoEmProcessamento).
template <class TComponente, class TStatus>
bool ConsultarReciboComStatus(TComponente& componente, TStatus emConsulta, TStatus ocioso, const TWebServicesConf& ws,
                              const TEsperaIntegrador& Espera, const std::function<bool()>& Consultar) {
  componente.SetStatus(emConsulta);
  rtl::ScopeExit voltar([&componente, ocioso]() noexcept {
    try {
      componente.SetStatus(ocioso);
    } catch (...) {
    }
  });
  // A batch still in process (105) is asked again after the interval.
  return ConsultarEnquantoEmProcessamento(ws, Espera, Consultar);
}

// The failure of a receipt's polling a stop cut short: EOrvoDFeException "Espera pela
// confirmação do recibo <receipt> interrompida: o monitor está sendo encerrado". The documents
// stay sent and unconfirmed; the receipt is what the shop queries once the monitor is back.
[[noreturn]] void EsperaDoReciboInterrompida(const std::string& recibo);

// The receipt reply (its entities decoded) read; with a client, also into the client's results:
// versao, TpAmb, verAplic, cStat, xMotivo, cUF, cMsg and xMsg (TomarRetornoRecibo, for a reply
// read before).
void LerRetornoRecibo(TRetConsReciDFe& ret, const std::string& AResposta);
template <class TCliente>
void TomarRetornoRecibo(const TRetConsReciDFe& ret, TCliente& cliente) {
  cliente.versao = ret.versao;
  cliente.TpAmb = ret.tpAmb;
  cliente.verAplic = ret.verAplic;
  cliente.cStat = ret.cStat;
  cliente.xMotivo = ret.xMotivo;
  cliente.cUF = ret.cUF;
  cliente.cMsg = ret.cMsg;
  cliente.xMsg = ret.xMsg;
}
template <class TCliente>
void LerRetornoRecibo(TRetConsReciDFe& ret, const std::string& AResposta, TCliente& cliente) {
  LerRetornoRecibo(ret, AResposta);
  TomarRetornoRecibo(ret, cliente);
}

// The service status of every family, over the family's web-service base: the results of the
// reply, their reading, the wait before a receipt query set from the average time when the
// configuration asks, and the log.
template <class TBase>
class TStatusServicoComum : public TBase {
 public:
  using TBase::TBase;

  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  int TMed = 0;
  rtl::TDateTime dhRetorno = 0;
  std::string xObs;

 protected:
  // The results emptied (the environment and state the configured ones); the files are named
  // "ped-sta"/"sta".
  void LimparStatusServico() {
    this->FPArqEnv = "ped-sta";
    this->FPArqResp = "sta";
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    dhRecbto = 0;
    TMed = 0;
    dhRetorno = 0;
    xObs.clear();
    if (this->FPConfiguracoes) {
      tpAmb = this->FPConfiguracoes->WebServices().Ambiente;
      cUF = this->FPConfiguracoes->WebServices().UFCodigo();
    }
  }

  // The reply read into the results.
  void TomarStatus(const TRetConsStatServ& ret) {
    versao = ret.versao;
    tpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    dhRecbto = ret.dhRecbto;
    TMed = ret.tMed;
    dhRetorno = ret.dhRetorno;
    xObs = ret.xObs;
  }

  // The message (reason and observation) and, when the configuration adjusts it, the wait
  // before a receipt query made the average time.
  void ConcluirStatus() {
    this->FPMsg = xMotivo + "\r\n" + xObs;
    if (this->FPConfiguracoes->WebServices().AjustaAguardaConsultaRet)
      this->FPConfiguracoes->WebServices().AguardarConsultaRet = static_cast<uint32_t>(std::max(TMed, 0)) * 1000u;
  }

  std::string MontarMsgLog() override {
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaCodigo(tpAmb) +
           "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + TBase::SiglaUF(cUF) +
           "\r\nRecebimento: " + DataHoraDoLog(dhRecbto) + "\r\nTempo Médio: " + std::to_string(TMed) +
           "\r\nRetorno: " + DataHoraDoLog(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
  }

  std::string MontarMsgErro(const std::exception&) override {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
  }
};

// What the receipt polling and the receipt query of every family share, over the family's
// web-service base: the receipt asked, the results of its reply and the reading of that reply.
template <class TBase>
class TConsultaReciboComum : public TBase {
 public:
  // AcStatSucesso: the reply status for which a run answers true.
  template <class TOwner>
  TConsultaReciboComum(TOwner* AOwner, int AcStatSucesso) : TBase(AOwner), FcStatSucesso(AcStatSucesso) {}

  std::string Recibo() const { return rtl::Trim(FRecibo); }
  void SetRecibo(const std::string& AValue) { FRecibo = AValue; }
  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  int cMsg = 0;
  std::string xMsg;

 protected:
  // The results emptied (the environment and state the configured ones) and a new reply reader
  // for the family's documents ("NFe", "CTe", "MDFe"); the files are named "ped-rec"/"pro-rec".
  void LimparResultadosRecibo(const std::string& AtpDFe) {
    this->FPArqEnv = "ped-rec";
    this->FPArqResp = "pro-rec";
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    cMsg = 0;
    xMsg.clear();
    if (this->FPConfiguracoes) {
      TpAmb = this->FPConfiguracoes->WebServices().Ambiente;
      cUF = this->FPConfiguracoes->WebServices().UFCodigo();
    }
    FRetornoRecibo = std::make_unique<TRetConsReciDFe>(AtpDFe);
  }

  // The reply message out of the first of the elements named, read into the results; true on
  // the status of success. A reply about another receipt than the one asked (one it names, or
  // none on a batch in process, processed or with protocols) is a failure naming both.
  bool LerRespostaRecibo(std::initializer_list<std::string_view> tags) {
    this->FPRetWS = ConteudoDoRetorno(tags, this->FPRetornoWS);
    this->ExigirResposta();
    LerRetornoRecibo(*FRetornoRecibo, this->FPRetWS);
    // A reply about another receipt gives none of its results.
    const std::string recebido = rtl::Trim(FRetornoRecibo->nRec);
    const int status = FRetornoRecibo->cStat;
    const bool doLote = status == 104 || status == 105 || FRetornoRecibo->ProtDFe().Count() > 0;
    if ((!recebido.empty() || doLote) && recebido != Recibo())
      RespostaSobreOutro("outro recibo", recebido.empty() ? std::string("sem recibo") : "recibo " + recebido,
                         "enviado " + Recibo());
    TomarRetornoRecibo(*FRetornoRecibo, *this);
    this->FPMsg = xMotivo;
    return cStat == FcStatSucesso;
  }

  // The log of the reply: layout, environment, application, receipt, status, reason and state,
  // with AComMensagem also the authority's message (cMsg, xMsg).
  std::string MsgLogRecibo(const std::string& ARecibo, const std::string& AUF, bool AComMensagem) const {
    std::string log = "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaCodigo(TpAmb) +
                      " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + ARecibo +
                      " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
                      " \r\nUF: " + AUF + " \r\n";
    if (AComMensagem) log += "cMsg: " + std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
    return log;
  }

  // The end of a processed batch: the first protocol's reason as the message, each protocol
  // handed with its document to `Aplicar`, the unconfirmed documents listed under `titulo` (see
  // ConferirConfirmados), then the first protocol's key, number and status taken as the batch's.
  // True when some document of the list is confirmed. A protocol of a key no document of the
  // batch has is a reply about another document: a failure (see ExigirLoteDasChaves) before any
  // document takes a protocol.
  template <class TLista, class FAplicar, class FConfirmado, class FNumero>
  bool ConcluirLote(TLista& lista, std::string& AChave, std::string& AProtocolo, const std::string& titulo,
                    FAplicar Aplicar, FConfirmado Confirmado, FNumero Numero) {
    TProtDFeCollection& protocolos = FRetornoRecibo->ProtDFe();
    ExigirLoteDasChaves(protocolos, lista);
    if (protocolos.Count() > 0) {
      this->FPMsg = protocolos.Items(0)->xMotivo;
      xMotivo = this->FPMsg;
    }
    ParaCadaDocumentoDoLote(protocolos, lista, Aplicar);
    const bool algum = ConferirConfirmados(lista, titulo, Confirmado, Numero, this->FPMsg);
    if (protocolos.Count() > 0) {
      AChave = protocolos.Items(0)->chDFe;
      AProtocolo = protocolos.Items(0)->nProt;
      cStat = protocolos.Items(0)->cStat;
    }
    return algum;
  }

  std::string FRecibo;
  int FcStatSucesso;
  std::unique_ptr<TRetConsReciDFe> FRetornoRecibo;
};

// The request of the taxpayer register query: the state and one identification (state
// registration, CNPJ or CPF) at the version; with ACorpo wrapped in nfeDadosMsg.
std::string MensagemConsultaCadastro(const std::string& AUF, const std::string& AIE, const std::string& ACNPJ,
                                     const std::string& ACPF, const std::string& AVersao, bool ACorpo);

// The SOAP header's state part for a state's letters: "<cUF>code</cUF>".
std::string UFSoapDaSigla(const std::string& AUF);

// The situation of a taxpayer in a state's register, asked by state registration, CNPJ or CPF,
// over the family's web-service base: the request, the results of the reply, their reading and
// their log. The family names the service, its address and when the body is wrapped.
template <class TBase>
class TConsultaCadastroComum : public TBase {
 public:
  using TBase::TBase;

  std::string UF;  // the state asked (empty: the configured one)
  const std::string& IE() const { return FIE; }
  const std::string& CNPJ() const { return FCNPJ; }
  const std::string& CPF() const { return FCPF; }
  // Setting one identification that is not empty empties the other two.
  void SetIE(const std::string& AValue) {
    FIE = AValue;
    if (AValue.empty()) return;
    FCNPJ.clear();
    FCPF.clear();
  }
  void SetCNPJ(const std::string& AValue) {
    FCNPJ = AValue;
    if (AValue.empty()) return;
    FIE.clear();
    FCPF.clear();
  }
  void SetCPF(const std::string& AValue) {
    FCPF = AValue;
    if (AValue.empty()) return;
    FIE.clear();
    FCNPJ.clear();
  }

  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime DhCons = 0;
  // The reply with its taxpayers.
  TRetConsCad& RetConsCad() { return *FRetConsCad; }

 protected:
  // The request body element "consultaCadastro" with the message wrapped in nfeDadosMsg.
  virtual bool CorpoConsultaCadastro() const = 0;

  // The results emptied (the state the configured one) and a new reply reader; the files are
  // named "ped-cad"/"cad".
  void LimparConsultaCadastro() {
    this->FPArqEnv = "ped-cad";
    this->FPArqResp = "cad";
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    DhCons = 0;
    if (this->FPConfiguracoes) cUF = this->FPConfiguracoes->WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
  }

  void DefinirDadosMsg() override {
    this->FPDadosMsg =
        MensagemConsultaCadastro(UF, FIE, FCNPJ, FCPF, this->FPVersaoServico, CorpoConsultaCadastro());
  }

  std::string MontarUFSoap() override { return UFSoapDaSigla(UF); }

  // The reply message out of the first of the elements named, read into the results; true for a
  // taxpayer found (111) or several (112).
  bool LerRespostaCadastro(std::initializer_list<std::string_view> tags) {
    this->FPRetWS = ConteudoDoRetorno(tags, this->FPRetornoWS);
    this->ExigirResposta();
    FRetConsCad->XmlRetorno = this->FPRetWS;
    resposta::ExigirLeitura(FRetConsCad->LerXML());
    versao = FRetConsCad->versao;
    verAplic = FRetConsCad->verAplic;
    cStat = FRetConsCad->cStat;
    xMotivo = FRetConsCad->xMotivo;
    DhCons = FRetConsCad->dhCons;
    cUF = FRetConsCad->cUF;
    this->FPMsg = xMotivo;
    // A reply about another taxpayer (or state) answers nothing about the one asked.
    ExigirMesmoContribuinte(*FRetConsCad, UF, FIE, FCNPJ, FCPF);
    return cStat == 111 || cStat == 112;
  }

  std::string MontarMsgLog() override {
    return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
           TBase::SiglaUF(cUF) + " \r\nConsulta: " + DataHoraDoLog(DhCons) +
           " \r\n";
  }

  std::string FIE;
  std::string FCNPJ;
  std::string FCPF;
  std::unique_ptr<TRetConsCad> FRetConsCad;
};

// The documents and events addressed to a company, downloaded from the national environment by
// NSU, over the family's web-service base: each document and event of the reply is listed and
// saved, as the family says, under the name and in the folder the shared reply reader gives it
// (summaries are neither listed nor saved).
template <class TBase>
class TDistribuicaoDFeComum : public TBase {
 public:
  using TBase::TBase;

  const std::string& NomeArq() const { return FNomeArq; }
  // The names of the documents and events of the last reply with their folders, in order.
  rtl::TStringList& ListaArqs() { return *FListaArqs; }
  const rtl::TStringList& ListaArqs() const { return *FListaArqs; }
  TRetDistDFeInt& retDistDFeInt() { return *FretDistDFeInt; }

 protected:
  std::string NomeDaClasse() const override { return "TDistribuicaoDFe"; }

  // A new reply reader for the family's documents ("NFe", "CTe", "MDFe") and an empty list.
  void NovoRetorno(const std::string& AtpDFe) {
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(this->FPDFeOwner, AtpDFe);
    FListaArqs = std::make_unique<rtl::TStringList>();
  }

  // Reads the reply message already in FPRetWS; each document goes under the name and folder
  // the reply reader made for it, which hold only the letters and digits of the reply's data,
  // and is saved when `Salvar` says so. True for documents found (137) or none (138). With one
  // NSU asked (`NSUPedido`), a document of another NSU makes the reply one about another:
  // "Resposta do serviço sobre outro NSU: NSU <its>, enviado <asked>", before anything is listed
  // or saved. So does, with one document asked by its key (`ChavePedida`, no NSU), a document or
  // event that names another key ("… sobre outro documento: chave <its>, enviada <asked>").
  bool LerDistribuicao(const std::function<bool(const TdocZipCollectionItem&)>& Salvar,
                       const std::string& NSUPedido = {}, const std::string& ChavePedida = {}) {
    TRetDistDFeInt& ret = *FretDistDFeInt;
    ret.XmlRetorno = this->FPRetWS;
    resposta::ExigirLeitura(ret.LerXml());
    if (!rtl::Trim(NSUPedido).empty()) {
      for (int i = 0; i < ret.docZip().Count(); ++i)
        ExigirMesmoNSU(ret.docZip().GetItem(i)->NSU, NSUPedido);
    } else if (!rtl::Trim(ChavePedida).empty()) {
      for (int i = 0; i < ret.docZip().Count(); ++i) {
        const TdocZipCollectionItem& item = *ret.docZip().GetItem(i);
        for (const std::string* chave : {&item.resDFe.chDFe, &item.resEvento.chDFe, &item.procEvento.chDFe})
          ExigirMesmaChaveSeHouver(*chave, rtl::Trim(ChavePedida));
      }
    }
    for (int i = 0; i < ret.docZip().Count(); ++i) {
      const TdocZipCollectionItem& item = *ret.docZip().GetItem(i);
      FNomeArq.clear();
      if (item.XML.empty()) continue;
      if (ret.GerarNomeArquivo(item).empty()) continue;  // a summary
      FNomeArq = item.NomeArq;
      FListaArqs->Add(item.NomeArq);
      if (Salvar(item)) this->FPDFeOwner->Gravar(item.NomeArq, item.XML);
    }
    this->FPMsg = ret.xMotivo;
    return ret.cStat == 137 || ret.cStat == 138;
  }

  std::string MontarMsgLog() override {
    const TRetDistDFeInt& ret = *FretDistDFeInt;
    return "Versão Layout: " + ret.versao + " \r\nAmbiente: " + TipoAmbienteParaCodigo(ret.tpAmb) +
           " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(ret.cStat) +
           " \r\nStatus Descrição: " + ret.xMotivo + " \r\nResposta: " + DataHoraDoLog(ret.dhResp) +
           " \r\nÚltimo NSU: " + ret.ultNSU + " \r\nMáximo NSU: " + ret.maxNSU + " \r\n";
  }

  std::string MontarMsgErro(const std::exception&) override {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
  }

  std::string FNomeArq;
  std::unique_ptr<rtl::TStringList> FListaArqs;
  std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

// The versao attribute of the root of a request text, as the generic send writes it into the
// header.
std::string VersaoDoEnvio(const std::string& AXML);

// The content of a reply's "soap:Body".
std::string CorpoSoapDaResposta(const std::string& AResposta);

// The caller's XML sent unchanged to the caller's address with the caller's SOAP action (which
// names the service too), over the family's web-service base; the answer is the content of the
// reply's "soap:Body".
template <class TBase>
class TEnvioWebServiceComum : public TBase {
 public:
  using TBase::TBase;

  void Clear() override {
    TBase::Clear();
    FVersao.clear();
  }

  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;
  // The versao attribute of the text sent.
  const std::string& Versao() const { return FVersao; }

 protected:
  void DefinirURL() override { this->FPURL = URLEnvio; }

  void DefinirServicoEAction() override {
    // The caller's action names the service too.
    this->FPServico = SoapActionEnvio;
    this->FPSoapAction = SoapActionEnvio;
  }

  void DefinirDadosMsg() override {
    FVersao = VersaoDoEnvio(XMLEnvio);
    this->FPVersaoServico = FVersao;
    this->FPDadosMsg = XMLEnvio;
  }

  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + FVersao + "</versaoDados>"; }

  bool TratarResposta() override {
    this->FPRetWS = CorpoSoapDaResposta(this->FPRetornoWS);
    this->ExigirResposta();
    this->FPMsg.clear();
    return true;
  }

  std::string MontarMsgErro(const std::exception&) override {
    return "WebService: " + this->FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
  }

  std::string FVersao;
};

}  // namespace orvo::dfe
