// nfse/orvo_nfsex_servicos.cpp — the NFS-e component's operations on its provider: each clears
// its response object, writes the caller's arguments into it and runs the provider's service;
// the emission adds its follow-up queries and printing, the cancellation its NFS-e query.
#include <memory>
#include <optional>
#include <string_view>

#include "dfe/dfe_web_service.h"
#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::nfse {
namespace {

// A reason as the providers send it: line breaks become ";", accents go and every other
// character outside printable ASCII becomes a blank.
std::string NormalizarMotivo(const std::string& AMotivo) {
  return foundation::RemoverAcentuacao(foundation::TrocarQuebrasDeLinha(AMotivo, ";"));
}

}  // namespace

IOrvoNFSeXProvider& TOrvoNFSeX::ProviderSelecionado() {
  if (!FProvider) throw EOrvoNFSeException("Nenhum provedor selecionado");
  return *FProvider;
}

bool TOrvoNFSeX::Esperar(uint32_t AMilissegundos) { return dfe::PausarAteParada(Espera, AMilissegundos); }

// ---- Emission -----------------------------------------------------------------------------------

void TOrvoNFSeX::GerarLote(const std::string& aLote, int32_t aqMaxRps, TmodoEnvio aModoEnvio) {
  const std::shared_ptr<IOrvoNFSeXProvider> provedor = FProvider;
  ProviderSelecionado();
  TNFSeEmiteResponse& gerar = FWebService->Gerar();
  gerar.Clear();
  gerar.NumeroLote = aLote;
  gerar.MaxRps = aqMaxRps;
  gerar.ModoEnvio = aModoEnvio;
  provedor->GeraLote();
}

void TOrvoNFSeX::Emitir(const std::string& aLote, TmodoEnvio aModoEnvio, bool aImprimir) {
  // Kept for the whole emission: a provider replaced meanwhile lives until its service ends.
  const std::shared_ptr<IOrvoNFSeXProvider> provedor = FProvider;
  ProviderSelecionado();
  TNFSeEmiteResponse& emite = FWebService->Emite();
  emite.Clear();
  emite.NumeroLote = aLote;
  emite.ModoEnvio = aModoEnvio;
  FEsperaInterrompida = false;
  FSituacaoIlegivel = false;
  // The follow-up queries' responses hold this emission's batch, asked or not: never the last
  // command's, whatever the provider queries.
  FWebService->ConsultaSituacao().Clear();
  FWebService->ConsultaLoteRps().Clear();
  // What the replies of this emission must name, kept before the provider reads any of them.
  FRpsEnviados.clear();
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  for (int i = 0; i < FNotasFiscais->Count(); ++i)
    FRpsEnviados.push_back(RpsEnviadoDaNota(FNotasFiscais->Items(i)->NFSe(), emitente.CNPJ, emitente.InscMun));
  provedor->Emite();

  // A refused emission is neither queried nor printed.
  if (emite.Erros.Count() > 0) return;

  const TGeralConfNFSe& geral = Configuracoes().Geral();
  if (geral.ConsultaLoteAposEnvio &&
      (emite.ModoEnvio == TmodoEnvio::meLoteAssincrono || geral.APIPropria()) &&
      (!emite.Protocolo.empty() || !emite.NumeroLote.empty()))
    ConsultasAposEmissao();

  if (!FDANFSE) return;
  SetStatus(TStatusOrvoNFSe::stNFSeImprimir);
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    TNotaFiscal& nota = *FNotasFiscais->Items(i);
    if (aImprimir && nota.Confirmada) nota.Imprimir();
  }
  SetStatus(TStatusOrvoNFSe::stNFSeIdle);
}

namespace {

// The batch sent and not confirmed, with its protocol: what to do about it.
std::string LoteNaoConfirmado(const TNFSeEmiteResponse& AEmissao) {
  return "O lote " + rtl::Trim(AEmissao.NumeroLote) + dfe::TrechoDoProtocolo(AEmissao.Protocolo) +
         " foi enviado e não foi confirmado: consulte-o depois.";
}

// A follow-up query of the emission not made because the program is being stopped: "X218",
// naming the batch sent so that it can be queried later.
void MarcarEsperaInterrompida(TNFSeWebserviceResponse& R, const TNFSeEmiteResponse& AEmissao) {
  auto* m = R.Erros.New();
  m->Codigo = Cod218;
  m->Descricao = Desc218;
  m->Correcao = LoteNaoConfirmado(AEmissao);
  R.Sucesso = false;
}

// The batch situation of a reply, as the integer the polling compares; nothing when the reply
// gave none that reads as one (empty, text, a number cut or out of range).
std::optional<int32_t> SituacaoDoLote(const TNFSeConsultaSituacaoResponse& R) {
  const std::optional<int64_t> codigo = dfe::InteiroExigidoDoTexto(R.Situacao);
  if (!codigo) return std::nullopt;
  return static_cast<int32_t>(*codigo);
}

// Whether a situation query without a situation that reads had a reply that came: one read
// without a refusal, one its reader could not read, an empty one or one about another batch. A
// query that never reached the service (refused before it went, a connection failure) is only a
// try that failed, and so is a refusal, which the batch query answers in full.
bool RespostaSemSituacao(const TNFSeConsultaSituacaoResponse& R) {
  if (R.Erros.Count() == 0) return true;
  for (const TNFSeEventoCollectionItem* m : R.Erros)
    if (m->Codigo == Cod201 || m->Codigo == Cod217 || std::string_view(m->Descricao).starts_with(DescRespostaIlegivel))
      return true;
  return false;
}

// A situation query whose reply gave no situation that reads: "X999" naming the field and its
// text (unless the reader already said why it could not read the reply), and the batch sent and
// not confirmed, with its protocol, in that response and, when it follows, the batch query's.
void MarcarSituacaoIlegivel(TNFSeConsultaSituacaoResponse& R, TNFSeConsultaLoteRpsResponse* ALote,
                            const TNFSeEmiteResponse& AEmissao) {
  const std::string correcao = LoteNaoConfirmado(AEmissao);
  if (R.Erros.Count() == 0) {
    auto* m = R.Erros.New();
    m->Codigo = Cod999;
    m->Descricao = std::string(DescRespostaIlegivel) +
                   dfe::MensagemDeCampoInvalido(std::string_view(), "Situacao", R.Situacao);
  }
  TNFSeEventoCollectionItem& causa = *R.Erros.Items(0);
  causa.Correcao = causa.Correcao.empty() ? correcao : causa.Correcao + " " + correcao;
  R.Sucesso = false;
  if (ALote == nullptr) return;
  *ALote->Erros.New() = causa;
  ALote->Sucesso = false;
}

}  // namespace

void TOrvoNFSeX::ConsultasAposEmissao() {
  const std::shared_ptr<IOrvoNFSeXProvider> provedor = FProvider;
  TNFSeEmiteResponse& emite = FWebService->Emite();
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  const bool consultaSituacao = provedor->ConfigGeral().ConsultaSitLote;
  const bool consultaLote = provedor->ConfigGeral().ConsultaLote;

  TNFSeConsultaLoteRpsResponse& lote = FWebService->ConsultaLoteRps();
  if (consultaLote) {
    lote.Protocolo = emite.Protocolo;
    lote.NumeroLote = provedor->ConfigMsgDados().UsarNumLoteConsLote ? emite.NumeroLote : "";
  }
  // A stop during a pause ends the follow-up at once: no query goes out after it, and the query
  // that was next says so.
  const auto interrompida = [&](TNFSeWebserviceResponse& proxima) {
    FEsperaInterrompida = true;
    MarcarEsperaInterrompida(proxima, emite);
    if (consultaLote && &proxima != &lote) MarcarEsperaInterrompida(lote, emite);
  };

  if (consultaSituacao) {
    TNFSeConsultaSituacaoResponse& situacao = FWebService->ConsultaSituacao();
    situacao.Protocolo = emite.Protocolo;
    situacao.NumeroLote = emite.NumeroLote;
    if (!Esperar(ws.AguardarConsultaRet)) return interrompida(situacao);
    const uint32_t intervalo = ws.IntervaloTentativas() <= 1000 ? 1000 : ws.IntervaloTentativas();
    int32_t tentativas = 0;
    for (;;) {
      // Each attempt's situation is its own reply's, never the one before it.
      situacao.Situacao.clear();
      provedor->ConsultaSituacao();
      // A query the stop cut: the batch stays sent and not confirmed, as at a stop in a pause.
      if (situacao.Erros.Count() > 0 && rtl::WaitsInterrupted()) return interrompida(situacao);
      ++tentativas;
      // A reply whose situation does not read says nothing of the batch: polling on would only
      // spend the tries, and the batch is not asked for on the strength of it.
      const std::optional<int32_t> codigo = SituacaoDoLote(situacao);
      if (!codigo && RespostaSemSituacao(situacao)) {
        FSituacaoIlegivel = true;
        return MarcarSituacaoIlegivel(situacao, consultaLote ? &lote : nullptr, emite);
      }
      // 3 and above: the batch was processed, with or without errors; a try that did not reach
      // the service is tried again.
      if (codigo.value_or(0) >= 3 || tentativas >= ws.Tentativas()) break;
      if (!Esperar(intervalo)) return interrompida(situacao);
    }
  }

  if (consultaLote) {
    if (!consultaSituacao && !Esperar(ws.AguardarConsultaRet)) return interrompida(lote);
    // A stop that came during the last situation query: the batch is not asked for either.
    if (rtl::WaitsInterrupted()) return interrompida(lote);
    provedor->ConsultaLoteRps();
    if (lote.Erros.Count() > 0 && rtl::WaitsInterrupted()) return interrompida(lote);
  }
}

std::string TOrvoNFSeX::OutroRpsDaEmissao(const TNFSe& ANFSe) const {
  std::string outro;
  for (const TRpsEnviado& rps : FRpsEnviados) {
    outro = OutroRpsDaNota(ANFSe, rps);
    if (outro.empty()) return "";
  }
  return outro;
}

TNotaFiscal* TOrvoNFSeX::NotaEmitidaDoRpsEnviado() const {
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    TNotaFiscal* nota = FNotasFiscais->Items(i);
    if (NotaEmitida(nota->NFSe()) && OutroRpsDaEmissao(nota->NFSe()).empty()) return nota;
  }
  return nullptr;
}

std::string TOrvoNFSeX::NotaEmitidaDeOutroRps() const {
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    const TNFSe& n = FNotasFiscais->Items(i)->NFSe();
    if (!NotaEmitida(n)) continue;
    const std::string outro = OutroRpsDaEmissao(n);
    if (outro.empty()) continue;
    const std::string numero = rtl::Trim(n.Numero.empty() ? n.infNFSe.nNFSe : n.Numero);
    return "a NFS-e " + numero + " do " + outro;
  }
  return "";
}

// ---- Queries ------------------------------------------------------------------------------------

void TOrvoNFSeX::ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaSituacaoResponse& r = FWebService->ConsultaSituacao();
  r.Clear();
  r.Protocolo = AProtocolo;
  r.NumeroLote = ANumLote;
  provedor.ConsultaSituacao();
}

void TOrvoNFSeX::ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaLoteRpsResponse& r = FWebService->ConsultaLoteRps();
  r.Clear();
  r.Protocolo = AProtocolo;
  r.NumeroLote = ANumLote;
  provedor.ConsultaLoteRps();
}

void TOrvoNFSeX::ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie, const std::string& ATipo,
                                     const std::string& ACodVerificacao, const std::string& ACNPJTomador,
                                     const std::string& ANumLote) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps();
  r.Clear();
  r.NumeroRps = ANumRPS;
  r.SerieRps = ASerie;
  r.TipoRps = ATipo;
  r.CodigoVerificacao = ACodVerificacao;
  r.CNPJCPFTomador = ACNPJTomador;
  r.NumeroLote = ANumLote;
  provedor.ConsultaNFSeporRps();
}

void TOrvoNFSeX::ConsultarDPSPorChave(const std::string& aChave) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps();
  r.Clear();
  r.NumeroRps = aChave;
  r.idRps = aChave;
  provedor.ConsultaNFSeporRps();
}

void TOrvoNFSeX::ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps();
  r.Clear();
  r.NumeroRps = aNumero;
  r.SerieRps = aSerie;
  provedor.ConsultaNFSeporRps();
}

void TOrvoNFSeX::ConsultarNFSe() { ProviderSelecionado().ConsultaNFSe(); }

namespace {

// The query fields every NFS-e query variant starts from: a cleared response, an XML reply.
TInfConsultaNFSe& NovaConsulta(TWebServices& AWebService, TtpConsulta ATipo) {
  TNFSeConsultaNFSeResponse& r = AWebService.ConsultaNFSe();
  r.Clear();
  r.InfConsultaNFSe.tpConsulta = ATipo;
  r.InfConsultaNFSe.tpRetorno = TtpRetorno::trXml;
  return r.InfConsultaNFSe;
}

void Periodo(TInfConsultaNFSe& AInf, int32_t aPagina, rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
             TtpPeriodo aTipoPeriodo) {
  AInf.Pagina = aPagina;
  AInf.DataInicial = aDataInicial;
  AInf.DataFinal = aDataFinal;
  AInf.tpPeriodo = aTipoPeriodo;
}

// A query for one NFS-e number: the first and the last number of the range.
void Numero(TInfConsultaNFSe& AInf, const std::string& aNumero) {
  AInf.NumeroIniNFSe = aNumero;
  AInf.NumeroFinNFSe = aNumero;
}

}  // namespace

void TOrvoNFSeX::ConsultarNFSePorNumero(const std::string& aNumero, int32_t aPagina) {
  TInfConsultaNFSe& inf = NovaConsulta(*FWebService, TtpConsulta::tcPorNumero);
  Numero(inf, aNumero);
  inf.Pagina = aPagina;
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal,
                                       int32_t aPagina) {
  TInfConsultaNFSe& inf = NovaConsulta(*FWebService, TtpConsulta::tcPorFaixa);
  inf.NumeroIniNFSe = aNumeroInicial;
  inf.NumeroFinNFSe = aNumeroFinal;
  inf.Pagina = aPagina;
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSePorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal, int32_t aPagina,
                                         const std::string& aNumeroLote, TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& inf = NovaConsulta(*FWebService, TtpConsulta::tcPorPeriodo);
  Periodo(inf, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  inf.NumeroLote = aNumeroLote;
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSePorChave(const std::string& aChave) {
  NovaConsulta(*FWebService, TtpConsulta::tcPorChave).ChaveNFSe = aChave;
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSeServico(TtpConsulta ATipo, const std::string* aNumero, int32_t aPagina,
                                      rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                      TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& inf = NovaConsulta(*FWebService, ATipo);
  if (aNumero) Numero(inf, *aNumero);
  Periodo(inf, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSePorParte(TtpConsulta ATipo, std::string TInfConsultaNFSe::*ACnpj,
                                       std::string TInfConsultaNFSe::*AInscMun, const std::string& aCNPJ,
                                       const std::string& aInscMun, int32_t aPagina, rtl::TDateTime aDataInicial,
                                       rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& inf = NovaConsulta(*FWebService, ATipo);
  inf.*ACnpj = aCNPJ;
  inf.*AInscMun = aInscMun;
  Periodo(inf, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int32_t aPagina,
                                                       rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                                       TtpPeriodo aTipoPeriodo) {
  ConsultarNFSeServico(TtpConsulta::tcServicoPrestado, &aNumero, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoPrestadoPorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                                        int32_t aPagina, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSeServico(TtpConsulta::tcServicoPrestado, nullptr, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                                        int32_t aPagina, rtl::TDateTime aDataInicial,
                                                        rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorParte(TtpConsulta::tcServicoPrestado, &TInfConsultaNFSe::CNPJTomador, &TInfConsultaNFSe::IMTomador,
                        aCNPJ, aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                              int32_t aPagina, rtl::TDateTime aDataInicial,
                                                              rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorParte(TtpConsulta::tcServicoPrestado, &TInfConsultaNFSe::CNPJInter, &TInfConsultaNFSe::IMInter,
                        aCNPJ, aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int32_t aPagina,
                                                     rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                                     TtpPeriodo aTipoPeriodo) {
  ConsultarNFSeServico(TtpConsulta::tcServicoTomado, &aNumero, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoTomadoPorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                                      int32_t aPagina, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSeServico(TtpConsulta::tcServicoTomado, nullptr, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ, const std::string& aInscMun,
                                                        int32_t aPagina, rtl::TDateTime aDataInicial,
                                                        rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorParte(TtpConsulta::tcServicoTomado, &TInfConsultaNFSe::CNPJPrestador, &TInfConsultaNFSe::IMPrestador,
                        aCNPJ, aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                                      int32_t aPagina, rtl::TDateTime aDataInicial,
                                                      rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorParte(TtpConsulta::tcServicoTomado, &TInfConsultaNFSe::CNPJTomador, &TInfConsultaNFSe::IMTomador,
                        aCNPJ, aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                            int32_t aPagina, rtl::TDateTime aDataInicial,
                                                            rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  ConsultarNFSePorParte(TtpConsulta::tcServicoTomado, &TInfConsultaNFSe::CNPJInter, &TInfConsultaNFSe::IMInter,
                        aCNPJ, aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TOrvoNFSeX::ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe) {
  TNFSeConsultaNFSeResponse& r = FWebService->ConsultaNFSe();
  r.Clear();
  r.InfConsultaNFSe = aInfConsultaNFSe;
  ConsultarNFSe();
}

void TOrvoNFSeX::ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultaLinkNFSeResponse& r = FWebService->ConsultaLinkNFSe();
  r.Clear();
  r.InfConsultaLinkNFSe() = AInfConsultaLinkNFSe;
  provedor.ConsultaLinkNFSe();
}

// ---- Cancellation and substitution --------------------------------------------------------------

void TOrvoNFSeX::CancelarNFSe(TInfCancelamento& aInfCancelamento) {
  const std::shared_ptr<IOrvoNFSeXProvider> provedor = FProvider;
  ProviderSelecionado();
  TNFSeCancelaNFSeResponse& r = FWebService->CancelaNFSe();
  r.Clear();
  if (aInfCancelamento.CodMunicipio == 0) aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  TInfCancelamento& inf = r.InfCancelamento;
  inf = aInfCancelamento;
  inf.MotCancelamento = NormalizarMotivo(aInfCancelamento.MotCancelamento);
  // The NFS-e number sits in the national key from its 22nd character, 9 digits.
  if (!inf.ChaveNFSe.empty() && inf.NumeroNFSe.empty()) inf.NumeroNFSe = rtl::Utf8Copy(inf.ChaveNFSe, 22, 9);
  provedor->CancelaNFSe();

  if (!Configuracoes().Geral().ConsultaAposCancelar || !provedor->ConfigGeral().ConsultaNFSe) return;
  // A cancellation refused before it was sent (a missing number, a signature or schema refusal)
  // changed nothing at the city: there is nothing to query after it.
  const TNFSeCancelaNFSeResponse& cancelamento = FWebService->CancelaNFSe();
  if (cancelamento.Erros.Count() > 0 && cancelamento.EnvelopeEnvio.empty()) return;
  TNFSeConsultaNFSeResponse& consulta = FWebService->ConsultaNFSe();
  consulta.Clear();
  TInfConsultaNFSe& q = consulta.InfConsultaNFSe;
  q.tpConsulta = provedor->ConfigGeral().ConsultaPorFaixa ? TtpConsulta::tcPorFaixa : TtpConsulta::tcPorNumero;
  q.NumeroIniNFSe = inf.NumeroNFSe;
  q.NumeroFinNFSe = inf.NumeroNFSe;
  q.NumeroLote = inf.NumeroLote;
  q.Pagina = 1;
  provedor->ConsultaNFSe();
}

void TOrvoNFSeX::SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe,
                                const std::string& ACodCancelamento, const std::string& AMotCancelamento,
                                const std::string& ANumLote, const std::string& ACodVerificacao,
                                const std::string& ANumNFSeSub) {
  TInfCancelamento dados;  // CodMunicipio 0: the configured municipality
  dados.NumeroNFSe = ANumNFSe;
  dados.SerieNFSe = ASerieNFSe;
  dados.CodCancelamento = ACodCancelamento;
  dados.MotCancelamento = AMotCancelamento;
  dados.NumeroLote = ANumLote;
  dados.CodVerificacao = ACodVerificacao;
  dados.NumeroNFSeSubst = ANumNFSeSub;
  SubstituirNFSe(dados);
}

void TOrvoNFSeX::SubstituirNFSe(TInfCancelamento& aInfCancelamento) {
  if (aInfCancelamento.NumeroNFSe.empty()) GerarException("Numero da NFS-e não informada");
  if (aInfCancelamento.CodCancelamento.empty()) GerarException("Código de Cancelamento não informado");
  if (FNotasFiscais->Count() <= 0) GerarException("Nenhum RPS adicionado ao Lote");
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeSubstituiNFSeResponse& r = FWebService->SubstituiNFSe();
  r.Clear();
  // Only what a substitution uses (the note as its cancellation names it: number, series, access
  // key, issue date); the substituting RPS is the provider's pick of the notes.
  TInfCancelamento& inf = r.InfCancelamento;
  inf.NumeroNFSe = aInfCancelamento.NumeroNFSe;
  inf.SerieNFSe = aInfCancelamento.SerieNFSe;
  inf.ChaveNFSe = aInfCancelamento.ChaveNFSe;
  inf.DataEmissaoNFSe = aInfCancelamento.DataEmissaoNFSe;
  inf.CodCancelamento = aInfCancelamento.CodCancelamento;
  inf.MotCancelamento = NormalizarMotivo(aInfCancelamento.MotCancelamento);
  inf.NumeroLote = aInfCancelamento.NumeroLote;
  inf.CodVerificacao = aInfCancelamento.CodVerificacao;
  inf.NumeroNFSeSubst = aInfCancelamento.NumeroNFSeSubst;
  if (aInfCancelamento.CodMunicipio == 0) aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  inf.CodMunicipio = aInfCancelamento.CodMunicipio;
  provedor.SubstituiNFSe();
}

// ---- Token, sequence, DANFSe, events, DF-e and parameters ---------------------------------------

void TOrvoNFSeX::GerarToken() {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  FWebService->GerarToken().Clear();
  provedor.GerarToken();
}

void TOrvoNFSeX::ConsultarSeqRps() {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  FWebService->ConsultarSeqRps().Clear();
  provedor.ConsultarSeqRps();
}

void TOrvoNFSeX::ObterDANFSE(const std::string& aChave) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeObterDANFSEResponse& r = FWebService->ObterDANFSE();
  r.Clear();
  r.ChaveNFSe = aChave;
  provedor.ObterDANFSE();
}

void TOrvoNFSeX::EnviarEvento(const TInfEvento& aInfEvento) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeEnviarEventoResponse& r = FWebService->EnviarEvento();
  r.Clear();
  const TpedRegEvento& de = aInfEvento.pedRegEvento;
  TpedRegEvento& para = r.InfEvento.pedRegEvento;
  para.tpAmb = de.tpAmb;
  para.verAplic = de.verAplic;
  para.dhEvento = de.dhEvento;
  para.chNFSe = de.chNFSe;
  para.nPedRegEvento = de.nPedRegEvento;
  para.tpEvento = de.tpEvento;
  para.cMotivo = de.cMotivo;
  para.xMotivo = NormalizarMotivo(de.xMotivo);
  para.chSubstituta = de.chSubstituta;
  provedor.EnviarEvento();
}

void TOrvoNFSeX::ConsultarEvento(const std::string& aChave) { ConsultarEvento(aChave, TtpEvento::teNenhum); }

void TOrvoNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultarEventoResponse& r = FWebService->ConsultarEvento();
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = atpEvento;
  r.nSeqEvento = 0;
  provedor.ConsultarEvento();
}

void TOrvoNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int32_t aNumSeq) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultarEventoResponse& r = FWebService->ConsultarEvento();
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = atpEvento;
  r.nSeqEvento = aNumSeq >= 1 ? aNumSeq : 1;
  provedor.ConsultarEvento();
}

void TOrvoNFSeX::ConsultarDFe(const std::string& aCNPJ, int32_t aNSU) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  if (!aCNPJ.empty() && rtl::Utf8Length(aCNPJ) != 14) throw EOrvoNFSeException("Cnpj inválido");
  TNFSeConsultarDFeResponse& r = FWebService->ConsultarDFe();
  r.Clear();
  r.NSU = aNSU;
  r.Cnpj = aCNPJ;
  r.ChaveNFSe.clear();
  provedor.ConsultarDFe();
}

void TOrvoNFSeX::ConsultarDFe(int32_t aNSU) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultarDFeResponse& r = FWebService->ConsultarDFe();
  r.Clear();
  r.NSU = aNSU;
  r.ChaveNFSe.clear();
  provedor.ConsultarDFe();
}

void TOrvoNFSeX::ConsultarDFe(const std::string& aChave) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultarDFeResponse& r = FWebService->ConsultarDFe();
  r.Clear();
  r.NSU = -1;
  r.ChaveNFSe = aChave;
  provedor.ConsultarDFe();
}

void TOrvoNFSeX::ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico,
                                     rtl::TDateTime ACompetencia, const std::string& ANumeroBeneficio) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TNFSeConsultarParamResponse& r = FWebService->ConsultarParam();
  r.Clear();
  r.tpParamMunic = ATipoParamMunic;
  r.CodigoMunicipio = Configuracoes().Geral().CodigoMunicipio();
  r.CodigoServico = ACodigoServico;
  r.Competencia = ACompetencia;
  r.NumeroBeneficio = ANumeroBeneficio;
  provedor.ConsultarParam();
}

// ---- E-mail -------------------------------------------------------------------------------------

void TOrvoNFSeX::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                             const rtl::TStringList* sCC, const rtl::TStringList* Anexos, const std::string* StreamNFSe,
                             const std::string& NomeArq, const rtl::TStringList* sReplyTo,
                             const rtl::TStringList* sBCC) {
  SetStatus(TStatusOrvoNFSe::stNFSeEmail);
  try {
    dfe::TOrvoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFSe, NomeArq, sReplyTo, sBCC);
  } catch (...) {
    SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    throw;
  }
  SetStatus(TStatusOrvoNFSe::stNFSeIdle);
}

}  // namespace orvo::nfse
