// nfse_legacy/servicos/pnfs_servico_consultas_lote.cpp — the batch situation query and its
// waiting rule.
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"

#include <regex>
#include <string>

#include "dfe/dfe_web_service.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::nfse_legacy {

namespace {

constexpr const char* kSitLoteCrLf = "\r\n";
constexpr const char* kSitLoteNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kSitLoteNsAbrasfUmaBarra = "http:/www.abrasf.org.br/nfse.xsd";
constexpr const char* kSitLoteHostTinusTeste = "www2.tinus.com.br";

// Number their situations from "1" (waiting) and name them their own way.
constexpr TConjuntoProvedores kSitLoteCodigosProprios{proEquiplano, proEL};
// Tinus's municipalities that keep the ABRASF root name.
bool SitLoteTinusMantemRaiz(int municipio) { return municipio == 2403251 || municipio == 2607208; }

// The signature's Id attribute as the signer writes it into the start tag: the query's locator
// ends inside its open value ("Id=\"consultar"), which would leave the tag unparseable.
std::string SitLoteAtributoAssinatura(const std::string& atributo) {
  size_t aspas = 0;
  for (const char c : atributo) aspas += c == '"';
  return aspas % 2 == 1 ? atributo + "\"" : atributo;
}

std::string SitLoteTrocar(const std::string& texto, const std::string& de, const std::string& para) {
  return foundation::SubstituirTextoRapido(texto, de, para);
}

// Publica's batch queries carry the protocol after the signature, outside the signed content (its
// schema: Prestador, Signature, Protocolo). An unsigned message has no place to move it to and
// keeps it where the generator wrote it.
std::string SitLoteProtocoloAposAssinatura(const std::string& mensagem, const std::string& protocolo_numero,
                                           const std::string& raiz) {
  const size_t fim_assinatura = mensagem.find("</Signature>");
  if (fim_assinatura == std::string::npos) return mensagem;
  const std::string protocolo = "<Protocolo>" + protocolo_numero + "</Protocolo>";
  const std::string antes = SitLoteTrocar(mensagem.substr(0, fim_assinatura), protocolo, "");
  return antes + "</Signature>" + protocolo + "</" + raiz + ">";
}

// Whether a query's body asks by a protocol that is empty: the element the layout names the
// batch's protocol by, written with nothing in it. Such a query asks for no batch at all, and a
// city refuses it (or answers some other): it is never sent.
bool SitLoteProtocoloVazio(const std::string& corpo, const std::string& protocolo) {
  if (!rtl::Trim(protocolo).empty()) return false;
  static const std::regex vazio(
      "<(?:[A-Za-z0-9_]+:)?(Protocolo|numeroProtocolo|cLote|codrecibo)(?:\\s[^>]*)?(?:/>|>\\s*</(?:[A-Za-z0-9_]+:)?\\1>)");
  return std::regex_search(corpo, vazio);
}

constexpr const char* kSitLoteSemProtocolo =
    "O protocolo do lote não foi informado (o 2º parâmetro de NFSE.Consultar): a consulta não foi enviada";

}  // namespace

std::string AtributoAssinaturaConsultaNFSe(const std::string& atributo) { return SitLoteAtributoAssinatura(atributo); }

namespace {

constexpr const char* kConsLoteVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kConsLoteVersaTeste = "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";
// Goes on without a request or a template: the provider's own exchange needs none.
constexpr TConjuntoProvedores kConsLoteSemRecusa{proIPM};
// The credential block goes inside the message.
constexpr TConjuntoProvedores kConsLoteSenhaNaMensagem{proAEG};
// The protocol goes after the signature, as in the provider's situation query.
constexpr TConjuntoProvedores kConsLoteProtocoloAposAssinatura{proPublica};

}  // namespace

std::string CorrigirConsultaNFSe(std::string msg, TnfseProvedor provedor, int municipio, bool homologacao,
                                    const std::string& raiz) {
  switch (provedor) {
    case proTinus:
      if (!SitLoteTinusMantemRaiz(municipio)) msg = SitLoteTrocar(msg, raiz, "Arg");
      if (homologacao) msg = SitLoteTrocar(msg, TNFSeEnderecosPadrao::HostTinus, kSitLoteHostTinusTeste);
      return msg;
    case proDSFSJC:
      return SitLoteTrocar(msg, kSitLoteNsAbrasf, kSitLoteNsAbrasfUmaBarra);
    default:
      return msg;
  }
}

std::string TextoSituacaoLoteNFSe(TnfseProvedor AProvedor, const std::string& ACodigo) {
  if (kSitLoteCodigosProprios.Contem(AProvedor)) {
    const bool el = AProvedor == proEL;
    switch (ACodigo.empty() ? '\0' : ACodigo[0]) {
      case '1': return "Aguardando processamento";
      case '2': return "Não Processado, lote com erro";
      case '3': return el ? "Lote Processado com avisos" : "Lote Processado com sucesso";
      case '4': return el ? "Lote Processado com sucesso" : "Lote Processado com avisos";
      default: return "";
    }
  }
  bool ok = false;
  switch (TextoParaSituacaoLoteNFSe(ok, ACodigo)) {
    case slNaoProcessado: return "Lote não Processado.";
    case slProcessadoComErro: return "Lote Processado com Erro.";
    case slProcessadoComSucesso: return "Lote Processado com Sucesso.";
    case slNaoRecebido:
    default: return "Lote não Recebido.";
  }
}

TNFSeConsultarSituacaoLoteRPS::TNFSeConsultarSituacaoLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeConsultarSituacaoLoteRPS::~TNFSeConsultarSituacaoLoteRPS() = default;

void TNFSeConsultarSituacaoLoteRPS::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeConsultaSituacao;
  FPLayout = LayNfseConsultaSitLoteRps;
  FPArqEnv = "con-sit";
  FPArqResp = "sit";
  FSituacao.clear();
  FOutroLote.clear();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirServicoEAction() {
  FPServico = "NFSeConsSitLoteRPS";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.ConsSit;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirURL() {
  FPLayout = LayNfseConsultaSitLoteRps;
  TNFSeWebService::DefinirURL();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.ConsSit;
  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoConSit;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  bool semProtocolo = false;
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (!FDocElemento.empty()) FDocElemento = FPrefixo3 + FDocElemento;
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.Protocolo = FProtocolo;
    g.NumeroLote = FNumeroLote;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = g.Gera_DadosMsgConsSitLote();
    semProtocolo = SitLoteProtocoloVazio(corpo, FProtocolo);
    // A provider without this query gets no request: the group tags around an empty body would
    // reach the city as a query it refuses, so the service refuses it as not offered.
    FPDadosMsg = mensagens::kSemConsSitLote.Contem(FProvedor) ? std::string() : FTagI + corpo + FTagF;
    FIDLote = g.IdLote;
  }

  DefinirDadosAssinatura(FTagGrupo);
  if (geral.ConfigAssinar.ConsSit && !FPDadosMsg.empty())
    AssinarDadosMsg(FPDadosMsg, FTagGrupo, FInfElemento, "Falha ao Assinar - Consultar Situação do Lote: ",
                    FxSignatureNode, FxDSIGNSLote, SitLoteAtributoAssinatura(FxIdSignature));
  IncluirEncodingDados(p.IncluiEncodingDados);
  FDadosEnvelope = p.Envelope;

  switch (FProvedor) {
    case proPublica:
      FPDadosMsg = SitLoteProtocoloAposAssinatura(FPDadosMsg, FProtocolo, "ConsultarSituacaoLoteRpsEnvio");
      break;
    default:
      FPDadosMsg = CorrigirConsultaNFSe(
          FPDadosMsg, FProvedor, geral.CodigoMunicipio(),
          FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao,
          "ConsultarSituacaoLoteRpsEnvio");
      break;
  }

  if (FPDadosMsg.empty() || FDadosEnvelope.empty())
    DispararExcecao("A funcionalidade [Consultar Situação do Lote] não foi disponibilizada pelo provedor: " +
                    geral.xProvedor());
  if (semProtocolo) DispararExcecao(kSitLoteSemProtocolo);
}

bool TNFSeConsultarSituacaoLoteRPS::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FRetSitLote = std::make_unique<TretSitLote>();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.ConsSit);
  FRetSitLote->Leitor.Arquivo = FPRetWS;
  FRetSitLote->Provedor = FProvedor;
  FRetSitLote->LerXml();
  FFalhaLeitura = FRetSitLote->Falha;
  // A reply about another batch tells nothing of this one: no situation, and no more waiting.
  FOutroLote = SituacaoDeOutroLoteNFSe(FRetSitLote->InfSit, FProvedor, FNumeroLote, FProtocolo);
  if (!FOutroLote.empty()) {
    FSituacao.clear();
    return false;
  }
  FSituacao = FRetSitLote->InfSit.Situacao;
  return FSituacao == (kSitLoteCodigosProprios.Contem(FProvedor) ? "1" : "2");
}

bool TNFSeConsultarSituacaoLoteRPS::Executar() {
  Componente().SetStatus(stNFSeConsultaSituacao);
  {
    // Idle again however the waiting ends, a failed query included.
    rtl::ScopeExit ocioso([this]() noexcept {
      try {
        Componente().SetStatus(stNFSeIdle);
      } catch (...) {
      }
    });
    FInterrompida = false;
    // The shared polling checks for a stop before each query (in its pauses).
    if (!dfe::ConsultarEnquantoEmProcessamento(FPConfiguracoesNFSe->WebServices(), Espera, [this] {
          try {
            return dfe::TDFeWebService::Executar();
          } catch (...) {
            // A query the stop cut: the batch stays sent and not confirmed.
            if (rtl::WaitsInterrupted()) {
              FInterrompida = true;
              return false;
            }
            throw;
          }
        }))
      FInterrompida = true;
  }
  if (FInterrompida) {
    FaMsg.clear();
    FPMsg = dfe::MensagemDeEsperaDoLoteInterrompida(FNumeroLote, FProtocolo);
    return false;
  }
  return AvaliarSituacao();
}

bool TNFSeConsultarSituacaoLoteRPS::AvaliarSituacao() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const std::string crlf = kSitLoteCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(LayNfseConsultaSitLoteRps);
  FPMsg.clear();
  FaMsg.clear();
  static const TInfSit kSemResposta;
  const TInfSit& sit = FRetSitLote ? FRetSitLote->InfSit : kSemResposta;
  if (!FOutroLote.empty()) {
    FPMsg = FOutroLote;
    return false;
  }

  // Infisc's note is the NFS-e the issuer wrote: the city issues it when its situation names the
  // note's own access key as accepted ("100"), and the note sent is then kept as the NFS-e. A note
  // the reply does not name so is not issued, whatever the batch's situation.
  if ((FProvedor == proInfisc || FProvedor == proInfiscv11) && FSituacao == "4") {
    TNotasFiscais& notas = *FNotasFiscais;
    for (int i = 0; i < notas.Count(); ++i) {
      NotaFiscal& nota = notas[i];
      TNFSe& n = nota.NFSe();
      const std::string chave = rtl::Trim(n.ChaveNFSe);
      for (const TNotaSitLote& s : sit.Notas) {
        if (chave.empty() || s.chvAcessoNFSe != chave || s.sit != "100" || nota.XMLOriginal().empty()) continue;
        n.Situacao = FSituacao;
        GuardarNFSeRetornada(nota, n, GerarRetornoNFSe(foundation::TirarPrologoXml(nota.XMLOriginal())));
        break;
      }
    }
  }
  if (sit.MsgRetorno.Count() == 0 && FSituacao.empty()) {
    // Neither a situation nor a message: the reply told nothing of the batch (empty, a web page,
    // cut short). The notes keep their situation and the failure says what came.
    FPMsg = MsgSemRetorno();
  } else if (sit.MsgRetorno.Count() == 0) {
    TNotasFiscais& notas = *FNotasFiscais;
    for (int i = 0; i < notas.Count(); ++i) notas[i].NFSe().Situacao = FSituacao;
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + sit.NumeroLote + crlf +
            "Situação...... : " + FSituacao + "-" + TextoSituacaoLoteNFSe(FProvedor, FSituacao) + crlf;
  } else {
    // A processed batch's messages are notes of the log; any other situation's are the failure.
    const bool so_no_log = sit.Situacao == "4";
    for (int i = 0; i < sit.MsgRetorno.Count(); ++i) {
      const TMsgRetornoSitCollectionItem& m = *sit.MsgRetorno.GetItem(i);
      if (!so_no_log) AcrescentarMsg(m.Codigo, m.Mensagem, m.Correcao);
      FaMsg += "Método..... : " + metodo + crlf + "Código Erro : " + m.Codigo + crlf + "Mensagem... : " + m.Mensagem +
               crlf + "Correção... : " + m.Correcao + crlf + "Provedor... : " + geral.xProvedor() + crlf;
    }
  }
  return FPMsg.empty();
}

// ---- TNFSeConsultarLoteRPS -----------------------------------------------------------------------

TNFSeConsultarLoteRPS::TNFSeConsultarLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeConsultarLoteRPS::~TNFSeConsultarLoteRPS() = default;

void TNFSeConsultarLoteRPS::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeConsulta;
  FPLayout = LayNfseConsultaLote;
  FPArqEnv = "con-lot";
  FPArqResp = "lista-nfse";
  // The flag says what this run's reply says: one without NFS-e (a rejection, a failed
  // exchange) must not keep an earlier reply's "not processed" and have the caller ask again.
  FLoteNaoProc = false;
}

void TNFSeConsultarLoteRPS::DefinirServicoEAction() {
  FPServico = "NFSeConsLote";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.ConsLote;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarLoteRPS::DefinirURL() {
  FPLayout = LayNfseConsultaLote;
  TNFSeWebService::DefinirURL();
}

std::string TNFSeConsultarLoteRPS::CarimboArquivo() { return foundation::RemoverPontuacao(FProtocolo); }

void TNFSeConsultarLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.ConsLote;
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoConLot;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  bool semProtocolo = false;
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.Protocolo = FProtocolo;
    g.NumeroLote = FNumeroLote;
    // The test flag of the requester (Elotech) follows the list, as in the batch.
    g.Transacao = FNotasFiscais->Transacao;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = g.Gera_DadosMsgConsLote();
    semProtocolo = SitLoteProtocoloVazio(corpo, FProtocolo);
    FPDadosMsg = FTagI + corpo + (kConsLoteSenhaNaMensagem.Contem(FProvedor) ? FDadosSenha : std::string()) + FTagF;
    // No batch query for this provider: nothing to send (the group tags alone are no query).
    if (mensagens::kSemConsLote.Contem(FProvedor)) FPDadosMsg.clear();
    FIDLote = g.IdLote;
  }
  if (FProvedor == proNFSeBrasil) FPDadosMsg = FProtocolo;

  if (geral.ConfigAssinar.ConsLote && !FPDadosMsg.empty())
    AssinarDadosMsg(FPDadosMsg, FTagGrupo, FInfElemento, "Falha ao Assinar - Consultar Lote de RPS: ",
                    FxSignatureNode, FxDSIGNSLote, SitLoteAtributoAssinatura(FxIdSignature));
  IncluirEncodingDados(p.IncluiEncodingDados);
  FDadosEnvelope = p.Envelope;

  // Publica's batch query has the shape of its situation query: the protocol after the signature.
  if (kConsLoteProtocoloAposAssinatura.Contem(FProvedor))
    FPDadosMsg = SitLoteProtocoloAposAssinatura(FPDadosMsg, FProtocolo, "ConsultarLoteRpsEnvio");
  FPDadosMsg = CorrigirConsultaNFSe(FPDadosMsg, FProvedor, geral.CodigoMunicipio(), homologacao,
                                       "ConsultarLoteRpsEnvio");
  if (FProvedor == proVersaTecnologia && homologacao)
    FPDadosMsg = SitLoteTrocar(FPDadosMsg, kConsLoteVersaProducao, kConsLoteVersaTeste);

  const bool semConsulta = FPDadosMsg.empty() || FDadosEnvelope.empty();
  if (semConsulta && !kConsLoteSemRecusa.Contem(FProvedor))
    DispararExcecao("A funcionalidade [Consultar Lote] não foi disponibilizada pelo provedor: " + geral.xProvedor());
  // A query the provider offers is never sent asking for no batch; one it does not offer goes on
  // to be answered as such.
  if (semProtocolo && !semConsulta) DispararExcecao(kSitLoteSemProtocolo);
}

bool TNFSeConsultarLoteRPS::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.ConsLote);
  const bool resultado = ExtrairNotasRetorno();
  if (FRetornoNFSe) FSituacao = FRetornoNFSe->Situacao;
  return resultado;
}

}  // namespace orvo::nfse_legacy
