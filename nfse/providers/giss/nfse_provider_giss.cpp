// nfse/providers/giss/nfse_provider_giss.cpp — Giss's settings, its emission, cancellation,
// range-query and substitution messages, and its client on the ABRASF 2.0x recipe.
#include "nfse/providers/giss/nfse_provider_giss.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/giss/nfse_r_giss.h"
#include "nfse/providers/giss/nfse_w_giss.h"

namespace orvo::nfse {
namespace {

const std::string kBaseGiss = kGissBaseEsquemas;
const std::string kTiposGiss = kBaseGiss + "/tipos-v2_04.xsd";

// The message kinds and their schema files (the namespace is the base + "/" + the file).
struct MensagemDaGiss {
  TDocElement TConfigMsgDados::* doc;
  std::string TConfigSchemas::* esquema;
  const char* arquivo;
};
const MensagemDaGiss kMensagensGiss[] = {
    {&TConfigMsgDados::LoteRps, &TConfigSchemas::Recepcionar, "enviar-lote-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarLote, &TConfigSchemas::ConsultarLote, "consultar-lote-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeRps, &TConfigSchemas::ConsultarNFSeRps, "consultar-nfse-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSePorFaixa, &TConfigSchemas::ConsultarNFSePorFaixa,
     "consultar-nfse-faixa-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeServicoPrestado, &TConfigSchemas::ConsultarNFSeServicoPrestado,
     "consultar-nfse-servico-prestado-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeServicoTomado, &TConfigSchemas::ConsultarNFSeServicoTomado,
     "consultar-nfse-servico-tomado-envio-v2_04.xsd"},
    {&TConfigMsgDados::CancelarNFSe, &TConfigSchemas::CancelarNFSe, "cancelar-nfse-envio-v2_04.xsd"},
    {&TConfigMsgDados::GerarNFSe, &TConfigSchemas::GerarNFSe, "gerar-nfse-envio-v2_04.xsd"},
    {&TConfigMsgDados::LoteRpsSincrono, &TConfigSchemas::RecepcionarSincrono,
     "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
    {&TConfigMsgDados::SubstituirNFSe, &TConfigSchemas::SubstituirNFSe, "substituir-nfse-envio-v2_04.xsd"},
};

// The client: the ABRASF 2.0x recipe as it is.
const TTabelaAbrasf2& ClienteGiss() {
  static const TTabelaAbrasf2 tabela;
  return tabela;
}

// Every "<InfDeclaracaoPrestacaoServico " start tag (with its blank: the ones that carry
// attributes) given the declaration after its name; a text holding the same words stays (its "<"
// is always escaped).
std::string DeclararNasDeclaracoes(const std::string& AXml, const std::string& ADeclaracao) {
  return foundation::SubstituirTextoRapido(AXml, "<InfDeclaracaoPrestacaoServico ",
                                           "<InfDeclaracaoPrestacaoServico" + ADeclaracao + " ");
}

// The text without its first "Signature" element.
std::string SemAssinatura(const std::string& AXml) {
  const size_t inicio = AXml.find("<Signature");
  const size_t fim = AXml.find("</Signature>", inicio == std::string::npos ? 0 : inicio);
  if (inicio == std::string::npos || fim == std::string::npos) return AXml;
  return AXml.substr(0, inicio) + AXml.substr(fim + std::string_view("</Signature>").size());
}

}  // namespace

const TTabelaCliente& TabelaGiss(TOrvoNFSeX&) { return ClienteGiss().Tabela(); }
std::string DeclaracaoGiss(TOrvoNFSeX&, TMetodo) { return ClienteGiss().Declaracao(); }

void TOrvoNFSeProviderGiss204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  // "Pedido" under "ns3" (the element the signer looks for), no repeated declaration on the
  // cancellation information, the configured municipality.
  PedidoCancelamento = TPedidoCancelamento::MunicipioConfiguradoPedidoNaMensagem;
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  // The query of services taken goes unsigned: Giss's schema of it has no signature.
  a.ConsultarNFSeServicoPrestado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.SubstituirNFSe = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";

  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  m.XmlRps.xmlns = kTiposGiss;
  TConfigSchemas& s = ConfigSchemas();
  for (const MensagemDaGiss& msg : kMensagensGiss) {
    (m.*msg.doc).xmlns = kBaseGiss + "/" + msg.arquivo;
    s.*msg.esquema = msg.arquivo;
  }
  m.DadosCabecalho = MontarCabecalho(kBaseGiss + "/cabecalho-v2_04.xsd");
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGiss204::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Giss204>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGiss204::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = CriarLeitorDaLinha<TNFSeR_ABRASFv2>(*this, &AjustarLeituraGiss204);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGiss204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaTabela<&TabelaGiss, &DeclaracaoGiss>(*this, AMetodo);
}

void TOrvoNFSeProviderGiss204::ComPrefixos(TPrefixosGiss APrefixos, const std::function<void()>& AFase) {
  TConfigMsgDados& m = ConfigMsgDados();
  struct Esvaziar {
    TConfigMsgDados& m;
    ~Esvaziar() {
      m.Prefixo.clear();
      m.PrefixoTS.clear();
    }
  } esvaziar{m};
  m.Prefixo = APrefixos.Mensagem;
  m.PrefixoTS = APrefixos.Tipos;
  AFase();
}

std::string TOrvoNFSeProviderGiss204::DeclaracaoPadrao(const std::string& ANameSpace) {
  return " xmlns=\"" + ANameSpace + "\"";
}

// ---- Emission ------------------------------------------------------------------------------------

void TOrvoNFSeProviderGiss204::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  ComPrefixos(kPrefixosEmissaoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(Response); });
}

void TOrvoNFSeProviderGiss204::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const TmodoEnvio modo = Response.ModoEnvio;
  const std::string tipos = DeclaracaoPadrao(ConfigMsgDados().XmlRps.xmlns);
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste) {
    Response.ArquivoEnvio = "<GerarNfseEnvio" + DeclaracaoPadrao(ConfigMsgDados().GerarNFSe.xmlns) + ">" +
                            DeclararNasDeclaracoes(Params.Xml, tipos) + "</GerarNfseEnvio>";
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto grupo = [&](const char* nome, const std::string& conteudo) {
    return std::string("<") + nome + tipos + ">" + conteudo + "</" + nome + ">";
  };
  const std::string prestador =
      grupo("Prestador", "<CpfCnpj>" + MontarTagCnpjCpf(emitente.CNPJ, "") + "</CpfCnpj>" +
                             MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), ""));
  Response.ArquivoEnvio = "<" + Params.TagEnvio + Params.NameSpace + "><LoteRps" + Params.IdAttr + Params.Versao + ">" +
                          grupo("NumeroLote", EscaparValorAbrasf(Response.NumeroLote)) + prestador +
                          grupo("QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
                          grupo("ListaRps", Params.Xml) + "</LoteRps></" + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderGiss204::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  ComPrefixos(kPrefixosEmissaoGiss, [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoEmissao(Response); });
}

// ---- Queries ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderGiss204::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaLoteRps(Response); });
}
void TOrvoNFSeProviderGiss204::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaLoteRps(Response); });
}

void TOrvoNFSeProviderGiss204::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorRps(Response); });
}
void TOrvoNFSeProviderGiss204::AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSePorRps(Response); });
}

void TOrvoNFSeProviderGiss204::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorFaixa(Response); });
}
void TOrvoNFSeProviderGiss204::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                   TNFSeParamsResponse& Params) {
  Params.Xml = foundation::SubstituirTextoRapido(Params.Xml, "ns4", "ns3");
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorFaixa(Response, Params);
}
void TOrvoNFSeProviderGiss204::AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSePorFaixa(Response); });
}

void TOrvoNFSeProviderGiss204::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss,
              [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoPrestado(Response); });
}
void TOrvoNFSeProviderGiss204::AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss,
              [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoPrestado(Response); });
}

void TOrvoNFSeProviderGiss204::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoTomado(Response); });
}
void TOrvoNFSeProviderGiss204::AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss,
              [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoTomado(Response); });
}

// ---- Cancellation ------------------------------------------------------------------------------------

void TOrvoNFSeProviderGiss204::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(Response); });
}

void TOrvoNFSeProviderGiss204::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::AssinarPedidoCancelaNFSe(Response); });
}

// ---- Substitution ----------------------------------------------------------------------------------

void TOrvoNFSeProviderGiss204::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] { TOrvoNFSeProviderABRASFv2::MontarPedidoSubstituiNFSe(Response); });
}

void TOrvoNFSeProviderGiss204::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  const TConfigMsgDados& m = ConfigMsgDados();
  // The cancellation request goes in unsigned: it is signed where it is sent (see
  // AssinarPedidoSubstituiNFSe).
  Response.PedCanc = SemAssinatura(Response.PedCanc);
  std::string rps = Params.Xml;
  const size_t pos = rps.find("Rps");
  if (pos != std::string::npos) rps.insert(pos + 3, DeclaracaoPadrao(m.SubstituirNFSe.xmlns));
  Params.Xml = DeclararNasDeclaracoes(rps, DeclaracaoPadrao(m.XmlRps.xmlns));
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe(Response, Params);
}

void TOrvoNFSeProviderGiss204::AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  ComPrefixos(kPrefixosPedidoGiss, [&] {
    // The cancellation's signature made inside the substitution message: its canonical form takes
    // the prefixes declared on the message, and "ns3" is the substitution's namespace here, not
    // the cancellation's, so a signature made in the cancellation message would never verify.
    AssinarPedido(Response, ConfigAssinar().CancelarNFSe, ConfigMsgDados().CancelarNFSe);
    if (Response.Erros.Count() == 0) TOrvoNFSeProviderABRASFv2::AssinarPedidoSubstituiNFSe(Response);
  });
}

}  // namespace orvo::nfse
