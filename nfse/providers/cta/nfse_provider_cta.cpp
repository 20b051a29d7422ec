// nfse/providers/cta/nfse_provider_cta.cpp — CTA's settings, its security keys, both requests,
// their replies and its client.
#include "nfse/providers/cta/nfse_provider_cta.h"

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/cta/nfse_r_cta.h"
#include "nfse/providers/cta/nfse_w_cta.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr const char* kDeclaracaoCTA = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Replies with markup: the Body's content (the whole reply), entities decoded (an "&" they leave
// bare written "&amp;" again, so a link holding "&amp;" still loads), the declaration, blanks
// between tags and line breaks out.
constexpr TPassoLimpeza kLimpezaCTA[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The children of ANo named ANome.
std::vector<const TOrvoXmlNode*> FilhosCTA(const TOrvoXmlNode* ANo, std::string_view ANome) {
  std::vector<const TOrvoXmlNode*> r;
  if (!ANo) return r;
  for (const auto& filho : ANo->Childrens())
    if (filho->LocalName() == ANome) r.push_back(filho);
  return r;
}

// "&amp;" of a link read back as "&".
std::string LinkCTA(const TOrvoXmlNode* ANo, std::string_view ANome) {
  return foundation::SubstituirTextoRapido(Texto(ANo, ANome), "&amp;", "&");
}

// The note the element belongs to (by RPS number, else by NFS-e number), the element stored into
// it (or into a new note) and its NFS-e file written.
void GuardarNfseCTA(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner, const std::string& ANumeroRps,
                    const std::string& ANumeroNota, const TOrvoXmlNode* AElemento) {
  TNotasFiscais& notas = AOwner.NotasFiscais();
  TNotaFiscal* nota = !ANumeroRps.empty() ? notas.FindByRps(ANumeroRps) : notas.FindByNFSe(ANumeroNota);
  TNotaFiscal* guardada = AProvedor.GuardarXmlNfse(nota, XmlDoNoComNameSpaces(AElemento));
  if (guardada) AProvedor.GravarArquivoNfse(*guardada);
}

// The fields of a cancelled note ("nf" of the reply, or the reply's root) into the response, and
// one summary of them.
void LerNotaCanceladaCTA(const TOrvoXmlNode* ANo, TNFSeCancelaNFSeResponse& Response) {
  Response.NumeroNota = Texto(ANo, "numero_nfse");
  Response.SerieNota = Texto(ANo, "serie_nfse");
  Response.Data = dfe::resposta::DataHora(ANo, "data_nfse", TOrvoTipoCampo::tcDatVcto) +
                  dfe::resposta::DataHora(ANo, "hora_nfse", TOrvoTipoCampo::tcHor);
  Response.Situacao = Texto(ANo, "situacao_codigo_nfse");
  Response.DescSituacao = Texto(ANo, "situacao_descricao_nfse");
  Response.Link = LinkCTA(ANo, "link_nfse");
  Response.Protocolo = Texto(ANo, "cod_verificador_autenticidade");
  TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
  resumo->NumeroNota = Response.NumeroNota;
  resumo->SerieNota = Response.SerieNota;
  resumo->Data = Response.Data;
  resumo->Link = Response.Link;
  resumo->Protocolo = Response.Protocolo;
  resumo->Situacao = Response.Situacao;
  resumo->DescSituacao = Response.DescSituacao;
}

}  // namespace

// ---- The client ----------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceCTA200::Recepcionar(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {"Informacoes"});
}

std::string TOrvoNFSeXWebserviceCTA200::Cancelar(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {"GerarNfseResposta"});
}

std::string TOrvoNFSeXWebserviceCTA200::TratarXmlRetornado(const std::string& AXml) {
  if (AXml.find("</") != std::string::npos)
    return AplicarLimpeza(kLimpezaCTA, AXml, [this](const std::string& t) { return ExtrairConteudoBody(t); });
  // The text goes in escaped, so the message reads back exactly as the city wrote it.
  return "<a><mensagem><codigo></codigo>" + ElementoComValor("Mensagem", AXml) + "<Correcao></Correcao></mensagem></a>";
}

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderCTA200::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.DetalharServico = true;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigWebServices().VersaoDados = "2.00";
  ConfigWebServices().VersaoAtrib = "2.00";
  ConfigWebServices().AtribVerLote = "versao";
  UsarNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderCTA200::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_CTA200>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderCTA200::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_CTA200>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCTA200::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteMultipart<TOrvoNFSeXWebserviceCTA200>(*this, Owner(), AMetodo, "text/xml");
}

std::string TOrvoNFSeProviderCTA200::AjustarTagRps(const std::string& AXml) {
  if (auto conteudo = ConteudoDoPrimeiroElemento(AXml, "Rps")) return "<Rps>" + *conteudo + "</Rps>";
  return AXml;
}

std::string TOrvoNFSeProviderCTA200::MontarIdLote(const std::string& ALote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"" + EscaparMensagem(ALote) + "\"";
}

std::string TOrvoNFSeProviderCTA200::CarimboDeTempo() {
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", rtl::Now());
}

std::string TOrvoNFSeProviderCTA200::TextoDaChave(const std::string& ACarimbo) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return rtl::Utf8ToCp1252(emitente.CNPJ + emitente.WSChaveAcesso + ACarimbo);
}

std::string TOrvoNFSeProviderCTA200::ChaveSegurancaEmissao(const std::string& ACarimbo) {
  const std::string hex =
      rtl::Utf8LowerCase(Owner().SSL().CalcHash(TextoDaChave(ACarimbo), dfe::dgstSHA256, dfe::outHexa, false));
  return foundation::EncodeBase64(hex);
}

std::string TOrvoNFSeProviderCTA200::ChaveSegurancaCancelamento(const std::string& ACarimbo) {
  return foundation::EncodeBase64(
      Owner().SSL().CalcHash(TextoDaChave(ACarimbo), dfe::dgstSHA1, dfe::outBinary, false));
}

std::string TOrvoNFSeProviderCTA200::Producao() {
  return ConfigGeral().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao ? "1" : "2";
}

void TOrvoNFSeProviderCTA200::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  FpMethod = "POST";
  const std::string carimbo = CarimboDeTempo();
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  TNotasFiscais& notas = Owner().NotasFiscais();
  const TNFSe* primeira = notas.Count() > 0 ? &notas.Items(0)->NFSe() : nullptr;
  const std::string ie = primeira ? primeira->Prestador.IdentificacaoPrestador.InscricaoEstadual : "";
  const TnfseSimNao optante = primeira ? primeira->OptanteSimplesNacional : TnfseSimNao::snNao;
  const TnfseSimNao incentivo = primeira ? primeira->IncentivadorCultural : TnfseSimNao::snNao;
  Response.ArquivoEnvio = std::string(kDeclaracaoCTA) + "<RpsNfse versao=\"" +
                          EscaparMensagem(ConfigWebServices().VersaoAtrib) + "\"" + Params.IdAttr + ">" +
                          ElementoComValor("ChaveSeguranca", ChaveSegurancaEmissao(carimbo)) +
                          ElementoComValor("Producao", Producao()) + "<Prestador>" +
                          ElementoComValor("DataEmissao", carimbo) + ElementoComValor("Cnpj", emitente.CNPJ) +
                          ElementoComValor("InscricaoEstadual", ie) +
                          ElementoComValor("InscricaoMunicipal", emitente.InscMun) +
                          ElementoComValor("OptanteSimplesNacional", SimNaoToStr(optante)) +
                          ElementoComValor("IncentivoFiscalImunidade", SimNaoToStr(incentivo)) + "</Prestador>" +
                          "<ListaRps>" + Params.Xml + "</ListaRps></RpsNfse>";
}

void TOrvoNFSeProviderCTA200::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "a", "mensagem");
    Response.Sucesso = Response.Erros.Count() == 0;
    const auto nfses = FilhosCTA(raiz, "Nfse");
    if (nfses.empty() && Response.Sucesso) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* nfse : nfses) {
      const std::string rps = Texto(Filho(nfse, "IdentificacaoRps"), "Numero");
      Response.NumeroNota = Texto(nfse, "NumeroNFSe");
      Response.Data = dfe::resposta::DataHora(nfse, "DataEmissaoNFSe", TOrvoTipoCampo::tcDat);
      Response.Link = LinkCTA(nfse, "LinkNFSe");
      Response.CodigoVerificacao = Texto(nfse, "CodigoVerificacao");
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroNota = Response.NumeroNota;
      resumo->Data = Response.Data;
      resumo->Link = Response.Link;
      resumo->CodigoVerificacao = Response.CodigoVerificacao;
      GuardarNfseCTA(*this, Owner(), rps, Response.NumeroNota, nfse);
    }
    if (Response.Sucesso) return;
    const TOrvoXmlNode* ultimo = nfses.empty() ? raiz : nfses.back();
    if (const TOrvoXmlNode* rps = Filho(ultimo, "Rps")) {
      Response.NumeroRps = Texto(rps, "NumeroRPS");
      Response.DescSituacao = Texto(rps, "EstadoDoRPS");
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroRps = Response.NumeroRps;
      resumo->DescSituacao = Response.DescSituacao;
    }
  });
}

void TOrvoNFSeProviderCTA200::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response,
                      {{inf.NumeroNFSe.empty(), Cod108, Desc108}, {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  FpMethod = "POST";
  const std::string carimbo = CarimboDeTempo();
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const TConfigWebServices& ws = ConfigWebServices();
  Response.ArquivoEnvio = "<CancelaNfse " + ws.AtribVerLote + "=\"" + EscaparMensagem(ws.VersaoDados) + "\" Id=\"" +
                          EscaparMensagem(inf.NumeroNFSe) + "\">" +
                          ElementoComValor("ChaveSeguranca", ChaveSegurancaCancelamento(carimbo)) +
                          ElementoComValor("Producao", Producao()) + "<Prestador>" +
                          ElementoComValor("DataEmissao", carimbo) + ElementoComValor("Cnpj", emitente.CNPJ) +
                          "</Prestador><Nfse><IdentificacaoNfse>" + ElementoComValor("Numero", inf.NumeroNFSe) +
                          ElementoComValor("Justificativa", inf.MotCancelamento) +
                          "</IdentificacaoNfse></Nfse></CancelaNfse>";
}

void TOrvoNFSeProviderCTA200::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const bool comNfse = Response.ArquivoRetorno.find("<nfse>") != std::string::npos;
  const std::string pedida = rtl::Trim(Response.InfCancelamento.NumeroNFSe);
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "a", "mensagem");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    // Only the note asked for confirms the cancellation: a reply about another number, or naming
    // none, confirms nothing, and another note it brings is not stored as one of the shop's.
    if (!comNfse) {
      const std::string numero = rtl::Trim(Texto(raiz, "numero_nfse"));
      if (numero.empty()) {
        CancelamentoNaoConfirmado(Response, pedida, "o seu número (numero_nfse)");
      } else if (!MesmoNumeroDeNota(numero, pedida)) {
        AdicionarErroProprio(Response, Cod204,
                             std::string(Desc204) + " A confirmação é da NFS-e " + numero + ", não da NFS-e " +
                                 pedida + " pedida.");
      } else {
        LerNotaCanceladaCTA(raiz, Response);
      }
      Response.Sucesso = Response.Erros.Count() == 0;
      return;
    }
    const auto nfses = FilhosCTA(raiz, "nfse");
    if (nfses.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    std::string outra;
    bool confirmada = false;
    for (const TOrvoXmlNode* nfse : nfses) {
      const TOrvoXmlNode* nf = Filho(nfse, "nf");
      if (!nf) continue;
      const std::string numero = rtl::Trim(Texto(nf, "numero_nfse"));
      if (!MesmoNumeroDeNota(numero, pedida)) {
        if (outra.empty()) outra = numero.empty() ? "?" : numero;
        continue;
      }
      const std::string rps = Texto(Filho(nfse, "rps"), "nro_recibo_provisorio");
      LerNotaCanceladaCTA(nf, Response);
      GuardarNfseCTA(*this, Owner(), rps, Response.NumeroNota, nfse);
      confirmada = true;
    }
    if (confirmada) return;
    if (outra.empty())
      CancelamentoNaoConfirmado(Response, pedida, "o seu número (numero_nfse)");
    else
      AdicionarErroProprio(Response, Cod204,
                           std::string(Desc204) + " A confirmação é da NFS-e " + outra + ", não da NFS-e " + pedida +
                               " pedida.");
    Response.Sucesso = false;
  });
}

std::string TOrvoNFSeProviderCTA200::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  switch (t) {
    case TTipoTributacaoRPS::ttTribnoMun:
      return "0";
    case TTipoTributacaoRPS::ttTribforaMun:
      return "1";
    case TTipoTributacaoRPS::ttTribnoMunIsento:
    case TTipoTributacaoRPS::ttTribforaMunIsento:
    case TTipoTributacaoRPS::ttTribnoMunImune:
    case TTipoTributacaoRPS::ttTribforaMunImune:
      return "2";
    case TTipoTributacaoRPS::ttTribnoMunSuspensa:
    case TTipoTributacaoRPS::ttTribforaMunSuspensa:
      return "3";
    case TTipoTributacaoRPS::ttSimplesNacional:
      return "4";
    case TTipoTributacaoRPS::ttRetidonoMun:
      return "5";
    default:
      return "";
  }
}

TTipoTributacaoRPS TOrvoNFSeProviderCTA200::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  static constexpr std::pair<std::string_view, TTipoTributacaoRPS> kCodigos[] = {
      {"0", TTipoTributacaoRPS::ttTribnoMun},         {"1", TTipoTributacaoRPS::ttTribforaMun},
      {"2", TTipoTributacaoRPS::ttTribnoMunIsento},   {"3", TTipoTributacaoRPS::ttTribnoMunSuspensa},
      {"4", TTipoTributacaoRPS::ttSimplesNacional},   {"5", TTipoTributacaoRPS::ttRetidonoMun},
  };
  for (const auto& [codigo, valor] : kCodigos)
    if (codigo == s) {
      ok = true;
      return valor;
    }
  ok = false;
  return kCodigos[0].second;
}

void TOrvoNFSeProviderCTA200::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  if (!lista) lista = Filho(RootNode, "Rps");
  if (!lista) lista = RootNode;
  auto mensagens = FilhosCTA(lista, AMessageTag);
  if (mensagens.empty()) mensagens = FilhosCTA(lista, "ListadeErros");
  for (const TOrvoXmlNode* m : mensagens) {
    const std::string texto = TextoInteiro(m);
    if (!texto.empty()) AdicionarErroProprio(Response, "", texto);
  }
}

}  // namespace orvo::nfse
