// nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.cpp — NFSeBrasil's settings, its batch, its
// bare-number requests, its reply readers and its RPC client table.
#include "nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.h"

#include <algorithm>
#include <cctype>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr const char* kXsiNFSeBrasil = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kTipadoNFSeBrasil = " xsi:type=\"xsd:string\"";
constexpr const char* kChaveMascaradaNFSeBrasil = "********";

// Each operation: the wrapper, its raw action, the data child with its packing, the reply tags.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteNFSeBrasil() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "urn:tm_lote_rps_service.importarLoteRPS", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.importarLoteRPS", "", "xml", TEmpacotamento::CDATA,
     {"return", "RespostaLoteRps"}},
    {TMetodo::tmConsultarLote, "urn:tm_lote_rps_service.consultarLoteRPS", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.consultarLoteRPS", "", "protocolo", TEmpacotamento::Escapado, {"return"}},
    {TMetodo::tmConsultarNFSePorRps, "urn:tm_lote_rps_service.consultarRPS", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.consultarRPS", "", "numeroRPS", TEmpacotamento::Escapado, {"return"}},
    {TMetodo::tmConsultarNFSe, "urn:tm_lote_rps_service.consultarNFSE", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.consultarNFSE", "", "numeroNFSE", TEmpacotamento::Escapado,
     {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "urn:tm_lote_rps_service.cancelarNFSE", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.cancelarNFSE", "", "numeroNFSE", TEmpacotamento::Escapado,
     {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmTeste, "urn:tm_lote_rps_service.testarLoteRPSRequest", TLocalNameSpace::Envelope,
     "urn:loterpswsdl#tm_lote_rps_service.testarLoteRPS", "", "xml", TEmpacotamento::Escapado,
     {"return", "RespostaLoteRps"}},
  };
  return linhas;
}

// The Body's content with the escaped answer decoded, declarations, CDATA marks, blanks, prefixes
// and line breaks out, and every ampersand that starts no reference escaped. Two text rules bounded
// by a tag: the "R$" that starts a text out (the service writes its amounts "R$ 10,00" in CDATA),
// and the "]]" right before a tag (a CDATA section it closes without its ">"); an "R$" or "]]"
// inside a text, as a shop's description may hold, stays.
constexpr TPassoLimpeza kLimpezaNFSeBrasil[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},        {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},     {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::TirarPrologo},          {TTipoPassoLimpeza::RemoverCDATA},
    {TTipoPassoLimpeza::CompactarEspacos},      {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},  {TTipoPassoLimpeza::Renomear, ">R$", ">"},
    {TTipoPassoLimpeza::EscaparEComercial},     {TTipoPassoLimpeza::Renomear, "]]<", "<"},
};

std::string DeclaracoesNFSeBrasil() {
  return std::string(" xmlns:urn=\"") + kNFSeBrasilNameSpaceServico + "\" xmlns:xsi=\"" + kXsiNFSeBrasil +
         "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
}

// One user-data element: typed, its value escaped.
std::string ElementoTipadoNFSeBrasil(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + kTipadoNFSeBrasil + ">" + EscaparMensagem(AValor) + "</" + ANome + ">";
}

// The wrapper with the SOAP encoding style, the data child, the user data.
std::string ElementoNFSeBrasil(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string&,
                               const std::string&, const std::string& AMensagem) {
  const TGeralConfNFSe& geral = AOwner.Configuracoes().Geral();
  const std::string nome(AOperacao.Elemento);
  const std::string filho(AOperacao.FilhoDados);
  const bool tipado = filho == "xml";
  return "<" + nome + " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><" + filho +
         (tipado ? kTipadoNFSeBrasil : "") + ">" + EmpacotarMensagem(AMensagem, AOperacao.Empacotamento) + "</" +
         filho + ">" + ElementoTipadoNFSeBrasil("codMunicipio", std::to_string(geral.CodigoMunicipio())) +
         ElementoTipadoNFSeBrasil("cnpjPrestador", foundation::FiltrarDigitos(geral.Emitente.CNPJ)) +
         ElementoTipadoNFSeBrasil("hashValidador", rtl::Utf8LowerCase(geral.Emitente.WSChaveAcesso)) + "</" + nome +
         ">";
}

TCredencialDoEnvelope CredencialNFSeBrasil(TOrvoNFSeX& AOwner) {
  const std::string& chave = AOwner.Configuracoes().Geral().Emitente.WSChaveAcesso;
  if (chave.empty()) return {};
  return {ElementoTipadoNFSeBrasil("hashValidador", rtl::Utf8LowerCase(chave)),
          ElementoTipadoNFSeBrasil("hashValidador", kChaveMascaradaNFSeBrasil)};
}

const TTabelaCliente kClienteNFSeBrasil{OperacoesDoClienteNFSeBrasil, "", kLimpezaNFSeBrasil, &ElementoNFSeBrasil, nullptr,
                                        &CredencialNFSeBrasil};

}  // namespace

// ---- The client ----------------------------------------------------------------------------------

const TTabelaCliente& TabelaNFSeBrasil(TOrvoNFSeX& /*AOwner*/) { return kClienteNFSeBrasil; }

std::string DeclaracaoNFSeBrasil(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) { return DeclaracoesNFSeBrasil(); }

// ---- The provider --------------------------------------------------------------------------------

std::string TOrvoNFSeProviderNFSeBrasil::NameSpaceDoAmbiente() {
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  // The value closes its own quote and declares "xsi" after it: written in a quoted attribute it
  // gives that attribute and the XML Schema instance declaration.
  return std::string(producao ? kNFSeBrasilSchemaProducao : kNFSeBrasilSchemaHomologacao) + "\" xmlns:xsi=\"" +
         kXsiNFSeBrasil;
}

void TOrvoNFSeProviderNFSeBrasil::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaSitLote = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  g.ServicosDisponibilizados.TestarEnvio = true;
  ConfigMsgDados().Prefixo = "xs";
  UsarNameSpaceUnico(NameSpaceDoAmbiente());
  ConfigMsgDados().ConsultarNFSe.DocElemento = "ConsultarNfsePorRpsEnvio";
  ConfigWebServices().AtribVerLote = "versao=\"1\"";
  UsarSchemaUnico("rps.xsd");
  ConfigSchemas().Validar = false;
}

// ---- The emission --------------------------------------------------------------------------------

void TOrvoNFSeProviderNFSeBrasil::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meUnitario) AdicionarErroAbrasf(Response, Cod001, Desc001);
  if (!ConferirLoteUnitario(Response, Owner().NotasFiscais().Count()) || Response.Erros.Count() > 0) return;

  // The environment may have changed since the provider was set up.
  UsarNameSpaceUnico(NameSpaceDoAmbiente());
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.LoteRps, m.LoteRps.xmlns, params);
  params.TagEnvio = m.LoteRps.DocElemento;
  TNotasFiscais& notas = Owner().NotasFiscais();
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) lista += RpsDaMensagem(*notas.Items(i), params.Prefixo2, false, false);
  const std::string& identificador = ConfigGeral().Identificador;
  CompletarLote(params,
                identificador.empty() ? "" : " " + identificador + "=\"" + EscaparValorAbrasf(Response.NumeroLote) + "\"",
                lista);
  params.Versao = " versao=\"1.00\"";
  EnveloparPedidoEmissao(Response, params);
}

void TOrvoNFSeProviderNFSeBrasil::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
    TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao(Response, Params);
    return;
  }
  const TGeralConfNFSe& geral = Owner().Configuracoes().Geral();
  const std::string& t = Params.Prefixo2;
  const auto elemento = [&t](const char* nome, const std::string& conteudo) {
    return "<" + t + nome + ">" + conteudo + "</" + t + nome + ">";
  };
  Response.ArquivoEnvio =
      "<" + Params.TagEnvio + "><LoteRps codMunicipio=\"" + std::to_string(geral.CodigoMunicipio()) + "\"" +
      Params.Versao + Params.NameSpace2 + Params.IdAttr + ">" +
      elemento("NumeroLote", EscaparValorAbrasf(Response.NumeroLote)) +
      elemento("Cnpj", foundation::FiltrarDigitos(geral.Emitente.CNPJ)) +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(geral.Emitente.InscMun), t) +
      elemento("QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) + elemento("ListaRps", Params.Xml) +
      "</LoteRps></" + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderNFSeBrasil::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (!Response.ArquivoRetorno.empty()) Response.ArquivoRetorno = NormalizarResposta(Response.ArquivoRetorno);
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    // A plain-text answer is one error under "a"/"RespostaLoteRps".
    const TOrvoXmlNode* resposta = raiz->LocalName() == "a" ? Filho(raiz, "RespostaLoteRps") : raiz;
    LerListaMensagens(resposta, Response, "erros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Situacao = Texto(resposta, "status");
    const std::string protocolo = Texto(resposta, "protocolo");
    const bool temDigito = std::any_of(protocolo.begin(), protocolo.end(),
                                       [](unsigned char c) { return std::isdigit(c) != 0; });
    Response.Protocolo = temDigito ? protocolo : "";
  });
}

// ---- The bare-number requests --------------------------------------------------------------------

void TOrvoNFSeProviderNFSeBrasil::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  Response.ArquivoEnvio = Response.Protocolo;
}

void TOrvoNFSeProviderNFSeBrasil::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  Response.ArquivoEnvio = Response.NumeroRps;
}

void TOrvoNFSeProviderNFSeBrasil::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio = Response.InfConsultaNFSe.NumeroIniNFSe;
}

void TOrvoNFSeProviderNFSeBrasil::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  Response.ArquivoEnvio = Response.InfCancelamento.NumeroNFSe;
}

// ---- The replies ---------------------------------------------------------------------------------

std::string TOrvoNFSeProviderNFSeBrasil::NormalizarResposta(const std::string& AResposta) {
  if (AResposta.find("RespostaLoteRps") != std::string::npos) return AResposta;
  const std::string texto = ConteudoDoPrimeiroElemento(AResposta, "return").value_or("");
  // The text as the one error; a bare ampersand it holds once decoded is written as a reference,
  // so the document still reads.
  return EscaparEComerciaisSoltos(foundation::TraduzirEntidadesXml(
      "<a><RespostaLoteRps><erros><erro>" + texto + "</erro></erros></RespostaLoteRps></a>", true));
}

void TOrvoNFSeProviderNFSeBrasil::LerListaMensagens(const TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                                    const std::string& AListTag, const std::string& AMessageTag) {
  if (!ARoot) return;
  const auto ler = [ARoot](const std::string& lista, const std::string& mensagem, TNFSeEventoCollection& destino) {
    for (const TOrvoXmlNode* item : ARoot->Childrens().FindAllAnyNs(lista)) {
      const std::string texto = Texto(item, mensagem);
      if (texto.empty()) continue;
      TNFSeEventoCollectionItem m;
      m.Descricao = texto;
      GuardarMensagemRetorno(destino, m);
    }
  };
  ler(AListTag, AMessageTag, Response.Erros);
  ler("avisos", "aviso", Response.Alertas);
}

void TOrvoNFSeProviderNFSeBrasil::LerNotasDaResposta(const TOrvoXmlNode* AResposta, TNFSeWebserviceResponse& Response,
                                                     bool ADados) {
  const TOrvoXmlNode* notas = Filho(AResposta, "notas");
  if (!notas) {
    AdicionarErroAbrasf(Response, Cod202, Desc202);
    return;
  }
  const dfe::TOrvoXmlNodeArray itens = notas->Childrens().FindAllAnyNs("nota");
  if (itens.empty()) {
    AdicionarErroAbrasf(Response, Cod203, Desc203);
    return;
  }
  TNotasFiscais& lista = Owner().NotasFiscais();
  for (const TOrvoXmlNode* item : itens) {
    const TOrvoXmlNode* xml = Filho(item, "xml");
    const TOrvoXmlNode* inf = Filho(Filho(Filho(xml, "CompNfse"), "Nfse"), "InfNfse");
    // A note without its NFS-e ends the reading: what follows is not trusted either.
    if (!inf) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    const std::string numero = Texto(inf, "Numero");
    TNotaFiscal* nota = GuardarXmlNfse(lista.FindByNFSe(numero), XmlDoNoComNameSpaces(xml));
    GravarArquivoNfse(*nota);
    Response.Situacao = "4";
    if (!ADados) continue;
    Response.idNota = rtl::Trim(dfe::resposta::Atributo(inf, "Id"));
    Response.NumeroNota = numero;
    Response.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    Response.Data = DataDiaPrimeiroNFSeBrasil(Texto(inf, "DataEmissao"));
  }
}

void TOrvoNFSeProviderNFSeBrasil::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  Response.Situacao = "3";
  Response.ArquivoRetorno = NormalizarResposta(Response.ArquivoRetorno);
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* resposta = Filho(raiz, "RespostaLoteRps");
    if (!resposta) {
      AdicionarErroAbrasf(Response, Cod201, Desc201);
      return;
    }
    LerListaMensagens(resposta, Response, "erros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Situacao = Texto(resposta, "status");
    LerNotasDaResposta(resposta, Response, false);
  });
}

void TOrvoNFSeProviderNFSeBrasil::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  Response.Situacao = "3";
  Response.ArquivoRetorno = NormalizarResposta(Response.ArquivoRetorno);
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    // The messages are sought on the root, not under "RespostaLoteRps".
    LerListaMensagens(raiz, Response, "erros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* resposta = Filho(raiz, "RespostaLoteRps");
    if (!resposta) {
      AdicionarErroAbrasf(Response, Cod202, Desc202);
      return;
    }
    Response.Situacao = Texto(resposta, "status");
    Response.Protocolo = Texto(resposta, "protocolo");
    LerNotasDaResposta(resposta, Response, true);
  });
}

}  // namespace orvo::nfse
