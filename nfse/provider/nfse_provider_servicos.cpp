// nfse/provider/nfse_provider_servicos.cpp — the services of the provider base: every service
// runs the same steps (reset, build, sign, schema check, send, read) over its response object; a
// provider supplies only the phases.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "dfe/exceptions.h"
#include "foundation/util_filesio.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

// What distinguishes one service in the common steps.
struct TPassosDoServico {
  TNFSeWebserviceResponse& Response;
  TStatusOrvoNFSe StatusInicial;
  TMetodo Metodo;
  std::function<void()> MontarPedido;
  std::function<void()> AssinarPedido;
  std::function<void()> LerResposta;
  // Sets the client's file prefix (and what else the service needs of it) and calls the
  // operation; returns the located reply.
  std::function<std::string(TOrvoNFSeXWebservice&)> Chamar;
  // Reset and starting status already done by the caller (the substitution does them itself).
  bool JaIniciado = false;
  // The signed request becomes the transport body (MontarCorpoEnvio).
  bool MontarCorpo = false;
  bool CopiarHtmlRetorno = false;
  TStatusOrvoNFSe StatusEnvio = TStatusOrvoNFSe::stNFSeEnvioWebService;
};

namespace {

void ReiniciarResposta(TNFSeWebserviceResponse& R) {
  R.Sucesso = false;
  R.Erros.Clear();
  R.Alertas.Clear();
  R.Resumos.Clear();
}

// A value a caller or a reply gave, fit to name the client's files.
std::string PrefixoDeArquivoSeguro(const std::string& AValor) { return foundation::NomeArquivoSeguro(AValor); }

void AplicarModoEnvio(TNFSeEmiteResponse& R, const TConfigGeral& g) {
  if (R.ModoEnvio == TmodoEnvio::meAutomatico) R.ModoEnvio = g.ModoEnvio;
  R.MaxRps = R.ModoEnvio == TmodoEnvio::meUnitario ? g.NumMaxRpsGerar : g.NumMaxRpsEnviar;
}

TMetodo MetodoDoModoEnvio(TmodoEnvio AModo) {
  switch (AModo) {
    case TmodoEnvio::meLoteAssincrono: return TMetodo::tmRecepcionar;
    case TmodoEnvio::meLoteSincrono: return TMetodo::tmRecepcionarSincrono;
    case TmodoEnvio::meTeste: return TMetodo::tmTeste;
    default: return TMetodo::tmGerar;
  }
}

std::string NumeroComZeros(int64_t AValor, int ALargura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", ALargura, static_cast<long long>(AValor));
  return texto;
}

int64_t NumeroDaConsultaOuZero(const std::string& ATexto) {
  int64_t n = 0;
  return rtl::TryStrToInt64(ATexto, n) ? n : 0;
}

// A note of the list whose NFS-e the reply returned (saved and confirmed): the RPS's own number,
// read from the shop's form, is no sign of one.
bool AlgumaNotaEmitida(TNotasFiscais& ANotas) {
  for (int i = 0; i < ANotas.Count(); ++i)
    if (ANotas.Items(i)->Confirmada) return true;
  return false;
}

}  // namespace

void TOrvoNFSeXProvider::ReiniciarCamposDaChamada() {}

void TOrvoNFSeXProvider::AjustarPedido(TNFSeWebserviceResponse&, TMetodo) {}

void TOrvoNFSeXProvider::AjustarResposta(TNFSeWebserviceResponse&, TMetodo) {}

void TOrvoNFSeXProvider::ExecutarServico(TPassosDoServico& P) {
  TNFSeWebserviceResponse& R = P.Response;
  ReiniciarCamposDaChamada();
  if (!P.JaIniciado) {
    ReiniciarResposta(R);
    FAOwner->SetStatus(P.StatusInicial);
  }
  const auto parou = [&] {
    if (R.Erros.Count() == 0) return false;
    FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    return true;
  };
  P.MontarPedido();
  if (parou()) return;
  AjustarPedido(R, P.Metodo);
  P.AssinarPedido();
  if (parou()) return;
  ConferirSchema(R, P.Metodo);
  if (parou()) return;
  ConferirChavesDoEmitente(R);
  if (parou()) return;
  if (P.MontarCorpo) R.ArquivoEnvio = MontarCorpoEnvio(R.ArquivoEnvio, P.Metodo);

  std::unique_ptr<TOrvoNFSeXWebservice> cliente;
  try {
    FAOwner->SetStatus(P.StatusEnvio);
    cliente = InstanciarWebservice(P.Metodo);
    if (!cliente) throw dfe::EOrvoDFeException("O provedor não tem cliente de web service para este serviço");
    R.ArquivoRetorno = P.Chamar(*cliente);
    R.Sucesso = true;
    R.EnvelopeEnvio = cliente->Envio();
    R.EnvelopeRetorno = cliente->Retorno();
    if (P.CopiarHtmlRetorno) R.HtmlRetorno = cliente->HtmlRetorno();
  } catch (const std::exception& e) {
    // A transfer that did not complete is a failure, whatever the client had already received;
    // an empty reply is told as such, with the status and content type that came.
    R.Sucesso = false;
    if (cliente) {
      R.EnvelopeEnvio = cliente->Envio();
      R.EnvelopeRetorno = cliente->Retorno();
    }
    auto* m = R.Erros.New();
    if (dynamic_cast<const ERespostaVaziaNFSe*>(&e) != nullptr) {
      m->Codigo = Cod201;
      m->Descricao = e.what();
    } else if (const auto* falha = dynamic_cast<const EFalhaSoapNFSe*>(&e)) {
      // The city's refusal as a SOAP fault: its own code and text.
      m->Codigo = falha->Codigo;
      m->Descricao = falha->Texto;
    } else {
      m->Codigo = Cod999;
      m->Descricao = DescricaoDaFalhaDoServico(e);
    }
  }
  cliente.reset();

  if (R.Sucesso) {
    FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeAguardaProcesso);
    AjustarResposta(R, P.Metodo);
    P.LerResposta();
    FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    R.Sucesso = R.Erros.Count() == 0;
  } else {
    FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  }
}

// ---- Emission ----------------------------------------------------------------------------------

void TOrvoNFSeXProvider::Emite() {
  TNFSeEmiteResponse& R = EmiteResponse();
  ReiniciarResposta(R);
  FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeRecepcao);
  R.MinRps = ConfigGeral().NumMinRpsEnviar;
  AplicarModoEnvio(R, ConfigGeral());
  const TMetodo metodo = MetodoDoModoEnvio(R.ModoEnvio);
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeRecepcao, metodo,
                     [&] { MontarPedidoEmissao(R); },
                     [&] { AssinarPedidoEmissao(R); },
                     [&] { LerRespostaEmissao(R); },
                     [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.NumeroLote);
                       const std::string& cab = ConfigMsgDados().DadosCabecalho;
                       switch (R.ModoEnvio) {
                         case TmodoEnvio::meLoteAssincrono: return c.Recepcionar(cab, R.ArquivoEnvio);
                         case TmodoEnvio::meLoteSincrono: return c.RecepcionarSincrono(cab, R.ArquivoEnvio);
                         case TmodoEnvio::meTeste: return c.TesteEnvio(cab, R.ArquivoEnvio);
                         default: return c.GerarNFSe(cab, R.ArquivoEnvio);
                       }
                     }};
  p.JaIniciado = true;
  p.MontarCorpo = true;
  p.CopiarHtmlRetorno = metodo == TMetodo::tmGerar;
  ExecutarServico(p);
  // An asynchronous batch is taken only under a protocol: a reply without one (and without a
  // note issued at once) is no reception, whatever else it held, for the batch could never be
  // queried. A provider that declares no batch query at all answers each RPS at the reception
  // (its number in the reply) and gives no protocol to query by.
  const auto& servicos = ConfigGeral().ServicosDisponibilizados;
  const bool consultaLote = servicos.ConsultarSituacao || servicos.ConsultarLote;
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono && consultaLote && R.Erros.Count() == 0 &&
      rtl::Trim(R.Protocolo).empty() && rtl::Trim(R.NumeroNota).empty() && rtl::Trim(R.idNota).empty() &&
      !AlgumaNotaEmitida(FAOwner->NotasFiscais())) {
    auto* m = R.Erros.New();
    m->Codigo = Cod216;
    m->Descricao = Desc216;
    R.Sucesso = false;
  }
}

void TOrvoNFSeXProvider::GeraLote() {
  TNFSeEmiteResponse& R = GerarResponse();
  ReiniciarResposta(R);
  FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeRecepcao);
  AplicarModoEnvio(R, ConfigGeral());
  const TMetodo metodo = MetodoDoModoEnvio(R.ModoEnvio);
  const auto parou = [&] {
    if (R.Erros.Count() == 0) return false;
    FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    return true;
  };
  MontarPedidoEmissao(R);
  if (parou()) return;
  AjustarPedido(R, metodo);
  AssinarPedidoEmissao(R);
  if (parou()) return;
  ConferirSchema(R, metodo);
  if (parou()) return;

  // The batch file is the point of this service: it is written whatever the save switch says.
  const std::string nome = foundation::NomeArquivoSeguro(R.NumeroLote) + "-env-lot.xml";
  R.NomeArq = nome;
  FAOwner->Gravar(nome, R.ArquivoEnvio, "", true);
  R.NomeArq = foundation::PastaComBarra(FAOwner->Configuracoes().Arquivos().PathSalvar()) + nome;
  FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  R.Sucesso = R.Erros.Count() == 0;
}

// ---- Queries, cancellation, substitution, token, events, downloads ---------------------------

#define ORVO_NFSE_FASES(Resp, Servico)                                                  \
  [&] { MontarPedido##Servico(Resp); }, [&] { AssinarPedido##Servico(Resp); }, [&] { \
    LerResposta##Servico(Resp);                                                         \
  }

namespace {

// A reply read without a refusal that is about another document than the one asked for: the
// failure ACodigo, its text followed by what the reply brought and what was asked.
void RespostaDeOutroPedido(TNFSeWebserviceResponse& Response, const char* ACodigo, const char* ADescricao,
                           const std::string& AOutra, const std::string& APedida) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = std::string(ADescricao) + " A resposta traz " + AOutra + ", não " + APedida + ".";
  Response.Sucesso = false;
}
// A reply that returned, of the notes it brought, none of the one asked for: "X203".
void NotaDeOutroPedido(TNFSeWebserviceResponse& Response, const std::string& AOutra, const std::string& APedida) {
  RespostaDeOutroPedido(Response, Cod203, Desc203, AOutra, APedida);
}

// What a query of a batch asked for: its protocol and, when the caller gave it, its number.
struct TLotePedido {
  std::string Protocolo;
  std::string Numero;
  explicit TLotePedido(const TNFSeWebserviceResponse& R)
      : Protocolo(rtl::Trim(R.Protocolo)), Numero(rtl::Trim(R.NumeroLote)) {}
};

// A batch query read without a refusal whose reply names another batch than the one asked for
// (another protocol, or another batch number where both were given): "X217" naming both, and
// nothing of that other batch (its situation, its note) left as the answer; the response keeps
// the protocol and number asked for.
void ConferirLoteDaResposta(TNFSeWebserviceResponse& R, const TLotePedido& APedido, bool AProtocoloConta,
                            bool ANumeroConta) {
  if (R.Erros.Count() > 0) return;
  const std::string protocolo = rtl::Trim(R.Protocolo);
  const std::string numero = rtl::Trim(R.NumeroLote);
  if (AProtocoloConta && !APedido.Protocolo.empty() && !protocolo.empty() &&
      !MesmoNumeroDeNota(protocolo, APedido.Protocolo))
    RespostaDeOutroPedido(R, Cod217, Desc217, "o protocolo " + protocolo, "o " + APedido.Protocolo + " pedido");
  else if (ANumeroConta && !APedido.Numero.empty() && !numero.empty() && !MesmoNumeroDeNota(numero, APedido.Numero))
    RespostaDeOutroPedido(R, Cod217, Desc217, "o lote " + numero, "o " + APedido.Numero + " pedido");
  else
    return;
  R.Protocolo = APedido.Protocolo;
  R.NumeroLote = APedido.Numero;
  R.Situacao.clear();
  R.DescSituacao.clear();
  R.NumeroNota.clear();
  R.CodigoVerificacao.clear();
  R.idNota.clear();
  R.NumeroRps.clear();
  R.SerieRps.clear();
  R.Link.clear();
  R.Resumos.Clear();
}

}  // namespace

void TOrvoNFSeXProvider::ConsultaSituacao() {
  TNFSeConsultaSituacaoResponse& R = ConsultaSituacaoResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsultaSituacao, TMetodo::tmConsultarSituacao,
                     ORVO_NFSE_FASES(R, ConsultaSituacao), [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.Protocolo);
                       return c.ConsultarSituacao(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  const TLotePedido pedido(R);
  ExecutarServico(p);
  ConferirLoteDaResposta(R, pedido, RespostaDoLoteNomeiaProtocolo(), RespostaDoLoteNomeiaNumero());
}

void TOrvoNFSeXProvider::ConsultaLoteRps() {
  TNFSeConsultaLoteRpsResponse& R = ConsultaLoteRpsResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsulta, TMetodo::tmConsultarLote, ORVO_NFSE_FASES(R, ConsultaLoteRps),
                     [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.Protocolo);
                       return c.ConsultarLote(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  const TLotePedido pedido(R);
  ExecutarServico(p);
  ConferirLoteDaResposta(R, pedido, RespostaDoLoteNomeiaProtocolo(), RespostaDoLoteNomeiaNumero());
}

namespace {

// What each note of the list held before a reply was read: the notes the reply added, or whose
// NFS-e it changed, are the notes it returned.
struct TRetratoDasNotas {
  std::vector<std::pair<const TNotaFiscal*, std::string>> Notas;

  explicit TRetratoDasNotas(TNotasFiscais& ANotas) {
    for (int i = 0; i < ANotas.Count(); ++i) Notas.emplace_back(ANotas.Items(i), ANotas.Items(i)->XmlNfse());
  }
  std::vector<const TNotaFiscal*> Devolvidas(TNotasFiscais& ANotas) const {
    std::vector<const TNotaFiscal*> r;
    for (int i = 0; i < ANotas.Count(); ++i) {
      const TNotaFiscal* nota = ANotas.Items(i);
      const auto antes = std::find_if(Notas.begin(), Notas.end(), [nota](const auto& n) { return n.first == nota; });
      if (antes == Notas.end() || antes->second != nota->XmlNfse()) r.push_back(nota);
    }
    return r;
  }
};

std::string NumeroDaNota(const TNFSe& ANFSe) { return rtl::Trim(ANFSe.Numero.empty() ? ANFSe.infNFSe.nNFSe : ANFSe.Numero); }

// An access key as it compares: trimmed, without the "NFS" the national layout's Id puts before it.
std::string ChaveSemPrefixo(std::string_view AChave) {
  std::string chave = rtl::Trim(AChave);
  if (chave.size() > 3 && chave.starts_with("NFS")) chave.erase(0, 3);
  return chave;
}
// The access key a note carries (its own, else its Id's); empty when it carries none.
std::string ChaveDaNota(const TNFSe& ANFSe) {
  const std::string chave = ChaveSemPrefixo(ANFSe.ChaveAcesso);
  return chave.empty() ? ChaveSemPrefixo(ANFSe.infNFSe.ID) : chave;
}

}  // namespace

void TOrvoNFSeXProvider::ConsultaNFSeporRps() {
  TNFSeConsultaNFSeporRpsResponse& R = ConsultaNFSeporRpsResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsulta, TMetodo::tmConsultarNFSePorRps,
                     ORVO_NFSE_FASES(R, ConsultaNFSePorRps), [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.NumeroRps + R.SerieRps);
                       return c.ConsultarNFSePorRps(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  // A note the reply returns is the query's only when it is the NFS-e of the RPS asked for: while
  // the reply is read, that RPS stands for the RPS sent (an emission's, when held, come back after),
  // so no other RPS's note is saved under a note's name, and a reply that brings only another
  // RPS's note is no answer. The same check as the send's.
  const std::vector<TRpsEnviado> enviados = FAOwner->RpsEnviados();
  // (A DPS asked for by its id, "DPS" and 42 digits, names no RPS number to compare.)
  const std::string numeroPedido = rtl::Trim(R.NumeroRps);
  const bool idDps = numeroPedido.size() == 45 && numeroPedido.starts_with("DPS");
  const bool daConsulta = !numeroPedido.empty() && !idDps && rtl::Trim(R.idRps).empty();
  // The RPS asked for by its number, with the series and type of the emission's RPS of that number
  // when one is held: the query names the shop's own issuer, which the city answers for, and what a
  // layout calls the query's series is not always the RPS's (ISSDSF asks by the series of the
  // service).
  if (daConsulta) {
    // The issuer the query asks for, where an emission's RPS of that number is held: its own, by
    // its CNPJ or CPF (the query names the configured registration, which a note's RPS may not).
    TRpsEnviado pedido;
    pedido.Numero = numeroPedido;
    pedido.Tipo = TTipoRPS::trNone;
    TNFSe pedida;
    pedida.IdentificacaoRps.Numero = numeroPedido;
    pedida.IdentificacaoRps.Tipo = TTipoRPS::trNone;
    for (const TRpsEnviado& e : enviados) {
      TRpsEnviado semEmissor = e;
      semEmissor.CnpjCpf.clear();
      semEmissor.InscricaoMunicipal.clear();
      if (OutroRpsDaNota(pedida, semEmissor).empty()) {
        pedido.Serie = e.Serie;
        pedido.Tipo = e.Tipo;
        pedido.CnpjCpf = e.CnpjCpf;
        break;
      }
    }
    FAOwner->DefinirRpsEnviados({pedido});
  }
  const rtl::ScopeExit restaurar([&]() noexcept {
    if (daConsulta) FAOwner->DefinirRpsEnviados(enviados);
  });
  const TRetratoDasNotas antes(FAOwner->NotasFiscais());
  ExecutarServico(p);
  if (R.Erros.Count() > 0 || !daConsulta) return;
  std::string outra;
  for (const TNotaFiscal* nota : antes.Devolvidas(FAOwner->NotasFiscais())) {
    if (!NotaEmitida(nota->NFSe())) continue;
    const std::string rps = FAOwner->OutroRpsDaEmissao(nota->NFSe());
    if (rps.empty()) return;
    if (outra.empty()) outra = "a NFS-e " + NumeroDaNota(nota->NFSe()) + " do " + rps;
  }
  if (!outra.empty()) {
    const TRpsEnviado& pedido = FAOwner->RpsEnviados().front();
    NotaDeOutroPedido(R, outra, "a do " + DescreverRps(pedido.Numero, pedido.Serie, pedido.Tipo) + " pedido");
  }
}

void TOrvoNFSeXProvider::ConsultaNFSe() {
  TNFSeConsultaNFSeResponse& R = ConsultaNFSeResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsulta, R.Metodo, ORVO_NFSE_FASES(R, ConsultaNFSe),
                     [&](TOrvoNFSeXWebservice& c) {
                       TInfConsultaNFSe& inf = R.InfConsultaNFSe;
                       if (inf.DataInicial > 0 && inf.DataFinal > 0)
                         c.Prefixo = rtl::FormatDateTime("yyyymmdd", inf.DataInicial) +
                                     rtl::FormatDateTime("yyyymmdd", inf.DataFinal);
                       else
                         c.Prefixo = NumeroComZeros(NumeroDaConsultaOuZero(inf.NumeroIniNFSe), 15) +
                                     NumeroComZeros(NumeroDaConsultaOuZero(inf.NumeroFinNFSe), 15) +
                                     NumeroComZeros(inf.Pagina, 6);
                       const std::string& cab = ConfigMsgDados().DadosCabecalho;
                       switch (R.Metodo) {
                         case TMetodo::tmConsultarNFSePorFaixa:
                           inf.tpConsulta = TtpConsulta::tcPorFaixa;
                           return c.ConsultarNFSePorFaixa(cab, R.ArquivoEnvio);
                         case TMetodo::tmConsultarNFSeServicoPrestado:
                           inf.tpConsulta = TtpConsulta::tcServicoPrestado;
                           return c.ConsultarNFSeServicoPrestado(cab, R.ArquivoEnvio);
                         case TMetodo::tmConsultarNFSeServicoTomado:
                           inf.tpConsulta = TtpConsulta::tcServicoTomado;
                           return c.ConsultarNFSeServicoTomado(cab, R.ArquivoEnvio);
                         case TMetodo::tmConsultarNFSePorChave:
                           inf.tpConsulta = TtpConsulta::tcPorChave;
                           return c.ConsultarNFSePorChave(cab, R.ArquivoEnvio);
                         default:
                           inf.tpConsulta = TtpConsulta::tcPorNumero;
                           return c.ConsultarNFSe(cab, R.ArquivoEnvio);
                       }
                     }};
  p.CopiarHtmlRetorno = true;
  // The builder chooses the request kind (Metodo) from the query kind: the schema check and the
  // client follow it.
  p.MontarPedido = [&] {
    MontarPedidoConsultaNFSe(R);
    p.Metodo = R.Metodo;
  };
  const TRetratoDasNotas antes(FAOwner->NotasFiscais());
  ExecutarServico(p);
  const TInfConsultaNFSe& inf = R.InfConsultaNFSe;
  // A query by the access key likewise, where the notes it brings carry theirs.
  if (inf.tpConsulta == TtpConsulta::tcPorChave) {
    const std::string chave = ChaveSemPrefixo(inf.ChaveNFSe);
    if (R.Erros.Count() > 0 || chave.empty()) return;
    std::string outra;
    for (const TNotaFiscal* nota : antes.Devolvidas(FAOwner->NotasFiscais())) {
      if (!NotaEmitida(nota->NFSe())) continue;
      const std::string daNota = ChaveDaNota(nota->NFSe());
      if (daNota.empty() || daNota == chave) return;
      if (outra.empty()) outra = "a NFS-e " + NumeroDaNota(nota->NFSe()) + " de chave " + daNota;
    }
    if (!outra.empty()) NotaDeOutroPedido(R, outra, "a de chave " + chave + " pedida");
    return;
  }
  // A query of one note by its number is answered only by that note: a reply that brings other
  // notes and not it is no answer (their files are the city's notes, saved as such).
  const std::string pedida = rtl::Trim(inf.NumeroIniNFSe);
  const std::string final_ = rtl::Trim(inf.NumeroFinNFSe);
  if (R.Erros.Count() > 0 || inf.tpConsulta != TtpConsulta::tcPorNumero || pedida.empty() ||
      (!final_.empty() && !MesmoNumeroDeNota(final_, pedida)) || inf.DataInicial != 0 || inf.DataFinal != 0)
    return;
  std::string outra;
  for (const TNotaFiscal* nota : antes.Devolvidas(FAOwner->NotasFiscais())) {
    if (!NotaEmitida(nota->NFSe())) continue;
    const std::string numero = NumeroDaNota(nota->NFSe());
    if (MesmoNumeroDeNota(numero, pedida)) return;
    if (outra.empty()) outra = "a NFS-e " + numero;
  }
  if (!outra.empty()) NotaDeOutroPedido(R, outra, "a NFS-e " + pedida + " pedida");
}

void TOrvoNFSeXProvider::ConsultaLinkNFSe() {
  TNFSeConsultaLinkNFSeResponse& R = ConsultaLinkNFSeResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsulta, R.Metodo, ORVO_NFSE_FASES(R, ConsultaLinkNFSe),
                     [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.Protocolo);
                       return c.ConsultarLinkNFSe(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  p.StatusEnvio = TStatusOrvoNFSe::stNFSeConsulta;
  p.MontarPedido = [&] {
    MontarPedidoConsultaLinkNFSe(R);
    p.Metodo = R.Metodo;
  };
  ExecutarServico(p);
  if (R.Erros.Count() > 0) return;
  // The link asked for by a note's number (or, without one, by its RPS's) is the link of that note:
  // of the links the reply brings, the one naming it answers; a reply whose links all name another
  // note is no answer, and no link is left. A reply that names no note decides nothing.
  const TInfConsultaLinkNFSe& inf = R.InfConsultaLinkNFSe();
  const bool porNota = !rtl::Trim(inf.NumeroNFSe).empty();
  const std::string pedido = porNota ? rtl::Trim(inf.NumeroNFSe) : inf.NumeroRps > 0 ? std::to_string(inf.NumeroRps) : "";
  if (pedido.empty()) return;
  const auto numeroDo = [porNota](const auto& AItem) { return rtl::Trim(porNota ? AItem.NumeroNota : AItem.NumeroRps); };
  std::string outro;
  bool doPedido = false;
  const auto conferir = [&](const std::string& ANumero) {
    if (ANumero.empty()) return false;
    if (MesmoNumeroDeNota(ANumero, pedido)) return doPedido = true;
    if (outro.empty()) outro = ANumero;
    return false;
  };
  conferir(numeroDo(R));
  for (const TNFSeResumoCollectionItem* resumo : R.Resumos) {
    if (!conferir(numeroDo(*resumo)) || rtl::Trim(resumo->Link).empty()) continue;
    R.NumeroNota = resumo->NumeroNota;
    R.NumeroRps = resumo->NumeroRps;
    R.SerieRps = resumo->SerieRps;
    R.Link = resumo->Link;
    R.LinkVerificacao = resumo->LinkVerificacao;
    break;
  }
  if (doPedido || outro.empty()) return;
  const std::string doque = porNota ? "da NFS-e " : "do RPS ";
  NotaDeOutroPedido(R, "o link " + doque + outro, "o " + doque + pedido + (porNota ? " pedida" : " pedido"));
  R.Link.clear();
  R.LinkVerificacao.clear();
  R.NumeroNota.clear();
}

void TOrvoNFSeXProvider::CancelaNFSe() {
  TNFSeCancelaNFSeResponse& R = CancelaNFSeResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeCancelamento, TMetodo::tmCancelarNFSe, ORVO_NFSE_FASES(R, CancelaNFSe),
                     [&](TOrvoNFSeXWebservice& c) {
                       const TInfCancelamento& inf = R.InfCancelamento;
                       c.Prefixo = PrefixoDeArquivoSeguro(inf.NumeroNFSe.empty() ? inf.ChaveNFSe : inf.NumeroNFSe);
                       return c.Cancelar(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::SubstituiNFSe() {
  TNFSeSubstituiNFSeResponse& R = SubstituiNFSeResponse();
  ReiniciarResposta(R);
  FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeSubstituicao);

  {
    // The cancellation request the substitution carries: built and signed, never sent alone, from
    // all the shop gave of the note, as a cancellation alone is (a city that names the note by its
    // access key or its issue date finds it so inside the substitution too).
    TNFSeCancelaNFSeResponse cancelamento;
    cancelamento.Sucesso = false;
    cancelamento.InfCancelamento = R.InfCancelamento;
    const auto levarErros = [&] {
      if (cancelamento.Erros.Count() == 0) return false;
      for (const TNFSeEventoCollectionItem* erro : cancelamento.Erros) {
        auto* m = R.Erros.New();
        m->Codigo = erro->Codigo;
        m->Descricao = erro->Descricao;
      }
      FAOwner->SetStatus(TStatusOrvoNFSe::stNFSeIdle);
      return true;
    };
    MontarPedidoCancelaNFSe(cancelamento);
    if (levarErros()) return;
    AjustarPedido(cancelamento, TMetodo::tmCancelarNFSe);
    AssinarPedidoCancelaNFSe(cancelamento);
    if (levarErros()) return;
    R.PedCanc = RecortarElementoXml(cancelamento.ArquivoEnvio, "CancelarNfseEnvio", false, true);
  }

  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeSubstituicao, TMetodo::tmSubstituirNFSe,
                     ORVO_NFSE_FASES(R, SubstituiNFSe), [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.InfCancelamento.NumeroNFSe);
                       return c.SubstituirNFSe(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  p.JaIniciado = true;
  // The substitution is answered for the note asked to be substituted and by the NFS-e of the RPS
  // sent to replace it: while the reply is read, the RPS held stand for the RPS sent, so a reply
  // that substitutes another note, or whose replacing NFS-e is another RPS's, is no substitution.
  const std::vector<TRpsEnviado> enviados = FAOwner->RpsEnviados();
  std::vector<TRpsEnviado> substitutos;
  {
    const TEmitenteConfNFSe& emitente = FAOwner->Configuracoes().Geral().Emitente;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      TRpsEnviado rps = RpsEnviadoDaNota(notas.Items(i)->NFSe(), emitente.CNPJ, emitente.InscMun);
      if (!rps.Numero.empty()) substitutos.push_back(std::move(rps));
    }
  }
  if (!substitutos.empty()) FAOwner->DefinirRpsEnviados(substitutos);
  const rtl::ScopeExit restaurar([&]() noexcept {
    if (!substitutos.empty()) FAOwner->DefinirRpsEnviados(enviados);
  });
  const TRetratoDasNotas antes(FAOwner->NotasFiscais());
  ExecutarServico(p);
  if (R.Erros.Count() > 0) return;
  const std::string pedida = rtl::Trim(R.InfCancelamento.NumeroNFSe);
  const std::string substituida = rtl::Trim(R.NumNotaSubstituida);
  if (!pedida.empty() && !substituida.empty() && !MesmoNumeroDeNota(substituida, pedida)) {
    RespostaDeOutroPedido(R, Cod206, Desc206, "a NFS-e " + substituida, "a " + pedida + " pedida");
    return;
  }
  if (substitutos.empty()) return;
  const std::string substituidora = rtl::Trim(R.NumNotaSubstituidora);
  for (const TNotaFiscal* nota : antes.Devolvidas(FAOwner->NotasFiscais())) {
    if (!NotaEmitida(nota->NFSe())) continue;
    const std::string numero = NumeroDaNota(nota->NFSe());
    if (!substituidora.empty() ? !MesmoNumeroDeNota(numero, substituidora) : MesmoNumeroDeNota(numero, pedida))
      continue;
    const std::string rps = FAOwner->OutroRpsDaEmissao(nota->NFSe());
    if (rps.empty()) return;
    const TRpsEnviado& enviado = substitutos.front();
    RespostaDeOutroPedido(R, Cod207, Desc207, "a NFS-e " + numero + " do " + rps,
                          "a do " + DescreverRps(enviado.Numero, enviado.Serie, enviado.Tipo) + " enviado");
    return;
  }
}

void TOrvoNFSeXProvider::GerarToken() {
  TNFSeGerarTokenResponse& R = GerarTokenResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeGerarToken, TMetodo::tmGerarToken, ORVO_NFSE_FASES(R, Token),
                     [&](TOrvoNFSeXWebservice& c) {
                       return c.GerarToken(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::EnviarEvento() {
  TNFSeEnviarEventoResponse& R = EnviarEventoResponse();
  // The status enumeration has no value of its own for sending an event.
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeGerarToken, TMetodo::tmEnviarEvento, ORVO_NFSE_FASES(R, Evento),
                     [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.InfEvento.pedRegEvento.ID);
                       const TEmitenteConfNFSe& emitente = FAOwner->Configuracoes().Geral().Emitente;
                       c.Path = FAOwner->Configuracoes().Arquivos().GetPathEvento(
                           0, emitente.CNPJ, emitente.DadosEmitente.InscricaoEstadual);
                       return c.EnviarEvento(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  p.MontarCorpo = true;
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::ConsultarEvento() {
  TNFSeConsultarEventoResponse& R = ConsultarEventoResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsultarEvento, TMetodo::tmConsultarEvento,
                     ORVO_NFSE_FASES(R, ConsultaEvento), [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.ChaveNFSe);
                       return c.ConsultarEvento(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::ConsultarDFe() {
  TNFSeConsultarDFeResponse& R = ConsultarDFeResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsultarDFe, TMetodo::tmConsultarDFe, ORVO_NFSE_FASES(R, ConsultaDFe),
                     [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = PrefixoDeArquivoSeguro(R.ChaveNFSe);
                       return c.ConsultarDFe(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::ConsultarParam() {
  TNFSeConsultarParamResponse& R = ConsultarParamResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsultarParam, TMetodo::tmConsultarParam,
                     ORVO_NFSE_FASES(R, ConsultaParam), [&](TOrvoNFSeXWebservice& c) {
                       c.Prefixo = std::to_string(R.CodigoMunicipio) + "-" + ParamMunicParaStr(R.tpParamMunic);
                       return c.ConsultarParam(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::ConsultarSeqRps() {
  TNFSeConsultarSeqRpsResponse& R = ConsultarSeqRpsResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSeConsultarSeqRps, TMetodo::tmConsultarSeqRps,
                     ORVO_NFSE_FASES(R, ConsultaSeqRps), [&](TOrvoNFSeXWebservice& c) {
                       return c.ConsultarSeqRps(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

void TOrvoNFSeXProvider::ObterDANFSE() {
  TNFSeObterDANFSEResponse& R = ObterDANFSEResponse();
  TPassosDoServico p{R, TStatusOrvoNFSe::stNFSEObterDANFSE, TMetodo::tmObterDANFSE, ORVO_NFSE_FASES(R, DANFSE),
                     [&](TOrvoNFSeXWebservice& c) {
                       return c.ObterDANFSE(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
                     }};
  ExecutarServico(p);
}

#undef ORVO_NFSE_FASES

}  // namespace orvo::nfse
