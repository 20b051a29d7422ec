// nfse/providers/coplan/nfse_provider_coplan_api.cpp — Coplan's own national-layout API: settings,
// the toolkit client, the DPS emission and queries and their readers.
#include "nfse/providers/coplan/nfse_provider_coplan_api.h"

#include <exception>
#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
namespace resp = dfe::resposta;

// One toolkit operation: the outer element, the request element R, the action after
// "Tributarioaction/" and the answer element; the answer lies under "outputXML" inside the Body's
// "<R>response" content.
#define COPLAN_API_OPERACAO(METODO, EXTERNO, R, ACAO, RESPOSTA)                                              \
  TOperacaoCliente {                                                                                        \
    TMetodo::METODO, EXTERNO, TLocalNameSpace::Envelope, ACAO, "trib1:nfseCabecMsg", "trib1:nfseDadosMsg", \
        TEmpacotamento::CDATA, {"outputXML", RESPOSTA}, "trib:" R                                           \
  }

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteCoplanAPI() {
  static const TOperacaoCliente linhas[] = {
    COPLAN_API_OPERACAO(tmRecepcionar, "trib:nfse_web.RECEPCIONARLOTEDPS", "Recepcionarlotedpsrequest",
                        "ANFSE_WEB.RECEPCIONARLOTEDPS", "EnviarLoteDpsResposta"),
    COPLAN_API_OPERACAO(tmRecepcionarSincrono, "trib:nfse_web.RECEPCIONARLOTEDPSSINCRONO",
                        "Recepcionarlotedpssincronorequest", "ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO",
                        "EnviarLoteDpsSincronoResposta"),
    COPLAN_API_OPERACAO(tmGerar, "trib:nfse_web.GERARNFSE", "Gerarnfserequest", "ANFSE_WEB.GERARNFSE",
                        "GerarNfseResposta"),
    COPLAN_API_OPERACAO(tmConsultarLote, "trib:nfse_ws.CONSULTARLOTEDPS", "Consultarlotedpsrequest",
                        "ANFSE_WS.CONSULTARLOTEDPS", "ConsultarLoteDpsResposta"),
    COPLAN_API_OPERACAO(tmConsultarNFSePorRps, "trib:nfse_ws.CONSULTARNFSEPORDPS", "Consultarnfsepordpsrequest",
                        "ANFSE_WS.CONSULTARNFSEPORDPS", "ConsultarNfseRpsResposta"),
    COPLAN_API_OPERACAO(tmConsultarNFSePorFaixa, "trib:nfse_ws.CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest",
                        "ANFSE_WS.CONSULTARNFSEFAIXA", "ConsultarNfseProFaixaResposta"),
    COPLAN_API_OPERACAO(tmConsultarNFSeServicoPrestado, "trib:nfse_ws.CONSULTARNFSESERVICOPRESTADO",
                        "Consultarnfseservicoprestadorequest", "ANFSE_WS.CONSULTARNFSESERVICOPRESTADO",
                        "ConsultarNfseServicoPrestadoResposta"),
    COPLAN_API_OPERACAO(tmConsultarNFSeServicoTomado, "trib:nfse_ws.CONSULTARNFSESERVICOTOMADO",
                        "Consultarnfseservicotomadorequest", "ANFSE_WS.CONSULTARNFSESERVICOTOMADO",
                        "ConsultarNfseServicoTomadoResposta"),
    COPLAN_API_OPERACAO(tmCancelarNFSe, "trib:nfse_ws.CANCELARNFSE", "Cancelarnfserequest", "ANFSE_WEB.CANCELARNFSE",
                        "CancelarNfseResposta"),
    COPLAN_API_OPERACAO(tmSubstituirNFSe, "trib:nfse_ws.SUBSTITUIRNFSE", "Substituirnfserequest",
                        "ANFSE_WEB.SUBSTITUIRNFSE", "SubstituirNfseResposta"),
  };
  return linhas;
}
#undef COPLAN_API_OPERACAO

const TTabelaCliente kTabelaCoplanAPI{OperacoesDoClienteCoplanAPI, "Tributarioaction/", {}};

const char* AmbienteTrib1CoplanAPI(bool AProducao) {
  return AProducao ? "Tributario_PRODUCAO_FULL" : "Tributario_HOMOLOGACAO_FULL";
}

bool ConsultaNacionalCoplanAPI(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmConsultarEvento || AMetodo == TMetodo::tmConsultarDFe ||
         AMetodo == TMetodo::tmConsultarParam || AMetodo == TMetodo::tmConsultarNFSePorChave ||
         AMetodo == TMetodo::tmObterDANFSE;
}

// A child the national document must have; its absence ends the reading as a failure.
const TOrvoXmlNode* FilhoExigidoCoplanAPI(const TOrvoXmlNode* APai, const char* ANome) {
  const TOrvoXmlNode* filho = resp::Filho(APai, ANome);
  if (!filho) throw std::runtime_error(std::string("Grupo ") + ANome + " não encontrado na NFSe retornada.");
  return filho;
}

// What identifies a returned national NFS-e.
struct TNfseNacionalCoplanAPI {
  const TOrvoXmlNode* NFSe;
  std::string CodigoVerificacao, NumeroNota, NumeroDps;
  rtl::TDateTime Data;
};

// The "NFSe" read: the digits of the "infNFSe" Id, its number, its processing time and its DPS
// number; raises for a document without "infNFSe", "DPS" or "infDPS".
TNfseNacionalCoplanAPI LerNfseNacionalCoplanAPI(const TOrvoXmlNode* ANFSe) {
  const TOrvoXmlNode* inf = FilhoExigidoCoplanAPI(ANFSe, "infNFSe");
  const TOrvoXmlNode* infDps = FilhoExigidoCoplanAPI(FilhoExigidoCoplanAPI(inf, "DPS"), "infDPS");
  return {ANFSe, foundation::FiltrarDigitos(resp::Atributo(inf, "Id")), resp::Texto(inf, "nNFSe"),
          resp::Texto(infDps, "nDPS"), resp::DataHora(inf, "dhProc", dfe::TOrvoTipoCampo::tcDatHor)};
}

}  // namespace

// ---- The ABRASF side ------------------------------------------------------------------------------

// The ABRASF 2.0x requests and readers with Coplan's DPS names. It works on the same component as
// the provider and takes the provider's settings before each step; its DPS are written by the
// provider's writer.
class TCoplanAPIPedidosAbrasf : public TOrvoNFSeProviderABRASFv2 {
 public:
  TCoplanAPIPedidosAbrasf(TOrvoNFSeX* AOwner, TOrvoNFSeProviderCoplanAPIPropria& ADono)
      : TOrvoNFSeProviderABRASFv2(AOwner), FDono(ADono) {}

  void CopiarConfiguracao() {
    ConfigGeral() = FDono.ConfigGeral();
    ConfigWebServices() = FDono.ConfigWebServices();
    ConfigMsgDados() = FDono.ConfigMsgDados();
    ConfigAssinar() = FDono.ConfigAssinar();
    ConfigSchemas() = FDono.ConfigSchemas();
  }

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override { return FDono.InstanciarGravadorXml(ANFSe); }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override { return FDono.InstanciarLeitorXml(ANFSe); }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return FDono.InstanciarWebservice(AMetodo);
  }
  std::string AjustarTagRps(const std::string& AXml) override { return FDono.AjustarTagRps(AXml); }

  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  // The unit send as the layout's; a batch as "LoteDps" with "QuantidadeDps" and "ListaDps", the
  // message declaring "ns2" for the signature namespace.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override {
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste) {
      TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(Response, Params);
      return;
    }
    const std::string& p = Params.Prefixo;
    const std::string& t = Params.Prefixo2;
    const auto e = [&](const std::string& nome, const std::string& conteudo) {
      return "<" + t + nome + ">" + conteudo + "</" + t + nome + ">";
    };
    Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace +
                            " xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\"><" + p + "LoteDps" + Params.NameSpace2 +
                            Params.IdAttr + Params.Versao + ">" + e("NumeroLote", EscaparValorAbrasf(Response.NumeroLote)) +
                            MontarGrupoEmitente("Prestador", Params, t) +
                            e("QuantidadeDps", std::to_string(Owner().NotasFiscais().Count())) +
                            e("ListaDps", Params.Xml) + "</" + p + "LoteDps></" + p + Params.TagEnvio + ">";
  }

  // Every NFS-e query in one message, "ConsultarNfseEnvio", after the issuer.
  void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override {
    EnvelopeConsulta(Response, Params);
  }
  void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override {
    EnvelopeConsulta(Response, Params);
  }
  void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                TNFSeParamsResponse& Params) override {
    EnvelopeConsulta(Response, Params);
  }
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override { LerListaNfse(Response); }
  void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override { LerListaNfse(Response); }
  void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override { LerListaNfse(Response); }

  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe;
  // The service takes neither series nor reason nor verification code, whatever was built.
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override {
    Params.Serie.clear();
    Params.Motivo.clear();
    Params.CodigoVerificacao.clear();
    TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe(Response, Params);
  }

  // A message with a code or a text: an alert when its code holds "L000", else an error.
  bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem, const std::string&) override {
    return (!ACodigo.empty() || !AMensagem.empty()) && ACodigo.find("L000") != std::string::npos;
  }
  bool CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem, const std::string&) override {
    return (!ACodigo.empty() || !AMensagem.empty()) && ACodigo.find("L000") == std::string::npos;
  }

  // A returned NFS-e is read only through its declaration ("DeclaracaoPrestacaoServico" or "Rps",
  // then "InfDeclaracaoPrestacaoServico"); one without it is not taken.
  const TOrvoXmlNode* NfseDoCompNfse(const TOrvoXmlNode* AComp) override {
    const TOrvoXmlNode* nfse = resp::Filho(AComp, "Nfse");
    const TOrvoXmlNode* inf = resp::Filho(nfse, "InfNfse");
    const TOrvoXmlNode* declaracao = resp::Filho(inf, "DeclaracaoPrestacaoServico");
    if (!declaracao) declaracao = resp::Filho(inf, "Rps");
    return resp::Filho(declaracao, "InfDeclaracaoPrestacaoServico") ? nfse : nullptr;
  }

  // The "CompNfse" items of a reply's "ListaNfse", its messages read ("X202", "X203").
  using TOrvoNFSeProviderABRASFv2::CompNfseDaEmissao;

  // The issuer group ("Prestador" holding "CpfCnpj" and the registration).
  std::string MontarGrupoEmitente(const std::string& AGrupo, const TNFSeParamsResponse& Params, const std::string&) {
    return TOrvoNFSeProviderABRASFv2::MontarGrupoEmitente(AGrupo, Params);
  }

 private:
  void EnvelopeConsulta(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) {
    const std::string& p = Params.Prefixo;
    Response.ArquivoEnvio = "<" + p + "ConsultarNfseEnvio" + Params.NameSpace + ">" +
                            TOrvoNFSeProviderABRASFv2::MontarGrupoEmitente("Prestador", Params) + Params.Xml + "<" + p +
                            "Pagina>" + std::to_string(Response.InfConsultaNFSe.Pagina) + "</" + p +
                            "Pagina></" + p + "ConsultarNfseEnvio>";
  }

  // The NFS-e of a query reply become the component's notes: "ListaNfse" ("X202") with its
  // "CompNfse" items ("X203"); an item without "Nfse" ends the reading, one that cannot be read
  // ends it with "X203".
  void LerListaNfse(TNFSeConsultaNFSeResponse& Response) {
    Owner().NotasFiscais().Clear();
    LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
      LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
      for (const TOrvoXmlNode* comp : CompNfseDaEmissao(raiz, Response)) {
        LerConfirmacaoCancelamento(comp, Response);
        LerNfseSubstituicao(comp, Response);
        if (!resp::Filho(comp, "Nfse")) return;
        const TOrvoXmlNode* nota = NfseDoCompNfse(comp);
        if (!nota || !LerNfseConsultaNFSe(nota, comp, Response)) {
          AdicionarErroAbrasf(Response, Cod203, Desc203);
          return;
        }
      }
    });
  }

  TOrvoNFSeProviderCoplanAPIPropria& FDono;
};

// ---- Client ---------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceCoplanAPIPropria::TOrvoNFSeXWebserviceCoplanAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                           const std::string& AURL,
                                                                           const std::string& AMethod,
                                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kTabelaCoplanAPI,
                                   std::string(" xmlns:trib=\"Tributario\" xmlns:trib1=\"") +
                                       AmbienteTrib1CoplanAPI(EmProducaoAgora(AOwner)) + "\""),
      FProducao(EmProducaoAgora(AOwner)) {}

std::string TOrvoNFSeXWebserviceCoplanAPIPropria::Namespace() const {
  return std::string("xmlns:trib1=\"") + AmbienteTrib1CoplanAPI(FProducao) + "\"";
}

std::string TOrvoNFSeXWebserviceCoplanAPIPropria::EnviarMensagemNacional(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceCoplanAPIPropria::ConsultarNFSePorChave(const std::string&, const std::string& AMSG) {
  return EnviarMensagemNacional(AMSG);
}
std::string TOrvoNFSeXWebserviceCoplanAPIPropria::ConsultarEvento(const std::string&, const std::string& AMSG) {
  return EnviarMensagemNacional(AMSG);
}
std::string TOrvoNFSeXWebserviceCoplanAPIPropria::ConsultarDFe(const std::string&, const std::string& AMSG) {
  return EnviarMensagemNacional(AMSG);
}
std::string TOrvoNFSeXWebserviceCoplanAPIPropria::ConsultarParam(const std::string&, const std::string& AMSG) {
  return EnviarMensagemNacional(AMSG);
}
std::string TOrvoNFSeXWebserviceCoplanAPIPropria::ObterDANFSE(const std::string&, const std::string& AMSG) {
  return EnviarMensagemNacional(AMSG);
}

std::string TOrvoNFSeXWebserviceCoplanAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  // Every declaration, also the one of an answer that came in CDATA.
  std::string texto = foundation::TirarPrologoXml(TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml), true);
  texto = AplicarPassoLimpeza({TTipoPassoLimpeza::RemoverCDATA}, texto);
  texto = AplicarPassoLimpeza({TTipoPassoLimpeza::CompactarEspacos}, texto);
  return SubstituirNasTags(texto, "GX_KB_Tributario_Tributario", "");
}

// ---- Provider -------------------------------------------------------------------------------------

TOrvoNFSeProviderCoplanAPIPropria::TOrvoNFSeProviderCoplanAPIPropria(TOrvoNFSeX* AOwner)
    : TOrvoNFSeProviderPadraoNacional(AOwner) {}

TOrvoNFSeProviderCoplanAPIPropria::~TOrvoNFSeProviderCoplanAPIPropria() = default;

TCoplanAPIPedidosAbrasf& TOrvoNFSeProviderCoplanAPIPropria::Abrasf() {
  if (!FAbrasf) FAbrasf = std::make_unique<TCoplanAPIPedidosAbrasf>(&Owner(), *this);
  FAbrasf->CopiarConfiguracao();
  return *FAbrasf;
}

void TOrvoNFSeProviderCoplanAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;

  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  m.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
  m.LoteRpsSincrono.InfElemento = "LoteDps";
  m.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";

  ConfigAssinar().CancelarNFSe = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderCoplanAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_CoplanAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

void AjustarLeituraCoplanAPIPropria(TNFSeR_CoplanAPIPropria& ALeitor) {
  ALeitor.LeitorDoDocumento = [](TNFSeR_PadraoNacional& l) -> std::unique_ptr<TNFSeRClass> {
    bool compNfseAbrasf = false;
    try {
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(l.Arquivo);
      const TOrvoXmlNode* raiz = doc.Root();
      compNfseAbrasf = raiz && raiz->LocalName() == "CompNfse" && resp::Filho(resp::Filho(raiz, "Nfse"), "InfNfse");
    } catch (const std::exception&) {
      // Not a document at all: the national reading says so.
    }
    if (!compNfseAbrasf) return nullptr;
    return std::make_unique<TNFSeR_ABRASFv2>(l.Owner());
  };
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderCoplanAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = TLeitorAjustado<TNFSeR_CoplanAPIPropria, &AjustarLeituraCoplanAPIPropria>::CriarLeitor(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCoplanAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceCoplanAPIPropria>(
      Owner(), AMetodo, url + Path, Method, ConsultaNacionalCoplanAPI(AMetodo) ? "application/json" : "text/xml");
}

void TOrvoNFSeProviderCoplanAPIPropria::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderPadraoNacional::ReiniciarCamposDaChamada();
  Path.clear();
  Method = "POST";
}

std::string TOrvoNFSeProviderCoplanAPIPropria::AjustarTagRps(const std::string& AXml) {
  const std::string& prefixo = ConfigMsgDados().PrefixoTS;
  const size_t fim = AXml.find('>');
  return "<" + (prefixo.empty() ? std::string() : prefixo + ":") + "DPS>" +
         (fim == std::string::npos ? std::string() : AXml.substr(fim + 1));
}

std::string TOrvoNFSeProviderCoplanAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo) { return AXml; }

// ---- Emission ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  Abrasf().MontarPedidoEmissao(Response);
  Method = "POST";
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = rtl::DateOf(resp::DataHora(raiz, "DataRecebimento", dfe::TOrvoTipoCampo::tcDatHor));
    Response.Protocolo = resp::Texto(raiz, "Protocolo");
    if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) return;

    for (const TOrvoXmlNode* comp : Abrasf().CompNfseDaEmissao(raiz, Response)) {
      const TOrvoXmlNode* nfse = resp::Filho(comp, "NFSe");
      if (!nfse) return;
      const TNfseNacionalCoplanAPI lida = LerNfseNacionalCoplanAPI(nfse);
      Response.NumeroNota = lida.NumeroNota;
      Response.Data = lida.Data;
      const std::string xml = nfse->OuterXml();
      Response.SetXmlRetorno(xml);

      auto* resumo = Response.Resumos.New();
      resumo->NumeroNota = lida.NumeroNota;
      resumo->CodigoVerificacao = lida.CodigoVerificacao;
      resumo->NumeroRps = lida.NumeroDps;
      TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(lida.NumeroDps), xml);
      GravarArquivoNfse(*nota);
      resumo->NomeArq = nota->NomeArq;
    }
  });
}

// ---- Queries ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  Abrasf().MontarPedidoConsultaLoteRps(Response);
  Method = "POST";
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  Abrasf().LerRespostaConsultaLoteRps(Response);
}

std::string TOrvoNFSeProviderCoplanAPIPropria::IdentificacaoDps(const std::string& ASerie, const std::string& ANumero) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string documento = foundation::FiltrarDigitos(emitente.CNPJ);
  return "DPS" + foundation::PreencherComZeros(emitente.DadosEmitente.CodigoMunicipio, 7) +
         (documento.size() == 11 ? "1" : "2") + foundation::CompletarAEsquerda(documento, 14, U'0') +
         foundation::PreencherComZeros(ASerie, 5) + foundation::PreencherComZeros(ANumero, 15);
}

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    AdicionarErroAbrasf(Response, Cod102, Desc102);
    return;
  }
  TCoplanAPIPedidosAbrasf& abrasf = Abrasf();
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarNFSeRps, m.LoteRps.xmlns, params);
  const std::string& p = params.Prefixo;
  Response.ArquivoEnvio = "<" + p + "ConsultarNfseDpsEnvio" + params.NameSpace + "><" + p + "IdentificacaoDPS>" +
                          EscaparValorAbrasf(IdentificacaoDps(Response.SerieRps, Response.NumeroRps)) + "</" + p +
                          "IdentificacaoDPS>" + abrasf.MontarGrupoEmitente("Prestador", params, p) + "</" + p +
                          "ConsultarNfseDpsEnvio>";
  Method = "POST";
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const TOrvoXmlNode* comp = resp::Filho(raiz, "CompNfse");
    if (!comp) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    const TNfseNacionalCoplanAPI lida = LerNfseNacionalCoplanAPI(FilhoExigidoCoplanAPI(comp, "NFSe"));
    Response.CodigoVerificacao = lida.CodigoVerificacao;
    Response.NumeroNota = lida.NumeroNota;
    Response.Data = lida.Data;
    Response.NumeroRps = lida.NumeroDps;
    TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(lida.NumeroDps), XmlDoNoComNameSpaces(lida.NFSe));
    GravarArquivoNfse(*nota);
  });
}

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorChave:
      Response.Metodo = TMetodo::tmConsultarNFSePorChave;
      TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaNFSePorChave(Response);
      Method = "GET";
      return;
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
    case TtpConsulta::tcServicoPrestado:
    case TtpConsulta::tcServicoTomado:
      Abrasf().MontarPedidoConsultaNFSe(Response);
      break;
    default:
      Response.Metodo = TMetodo::tmConsultarNFSe;
      AdicionarErroAbrasf(Response, Cod001, Desc001);
      break;
  }
  Method = "POST";
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorChave:
      TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaNFSePorChave(Response);
      return;
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
    case TtpConsulta::tcServicoPrestado:
    case TtpConsulta::tcServicoTomado:
      Abrasf().LerRespostaConsultaNFSe(Response);
      return;
    default:
      AdicionarErroAbrasf(Response, Cod001, Desc001);
  }
}

// ---- Cancellation and substitution ----------------------------------------------------------------

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  Abrasf().MontarPedidoCancelaNFSe(Response);
  Method = "POST";
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  Abrasf().LerRespostaCancelaNFSe(Response);
}

void TOrvoNFSeProviderCoplanAPIPropria::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  Abrasf().MontarPedidoSubstituiNFSe(Response);
}

void TOrvoNFSeProviderCoplanAPIPropria::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  Abrasf().LerRespostaSubstituiNFSe(Response);
}

void TOrvoNFSeProviderCoplanAPIPropria::LerConfirmacaoCancelamento(const TOrvoXmlNode* ANode,
                                                                   TNFSeWebserviceResponse& Response) {
  Abrasf().LerConfirmacaoCancelamento(ANode, Response);
}

void TOrvoNFSeProviderCoplanAPIPropria::LerListaMensagens(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                          const std::string& AListTag, const std::string& AMessageTag) {
  Abrasf().LerListaMensagens(ANode, Response, AListTag, AMessageTag);
}

}  // namespace orvo::nfse
