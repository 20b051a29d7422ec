// nfse/providers/ciga/nfse_provider_ciga.cpp — CIGA's settings, writer options, client table, its
// web pages read as errors and its cancellation reply.
#include "nfse/providers/ciga/nfse_provider_ciga.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

constexpr const char* kNameSpaceAbrasf2CIGA = "http://www.abrasf.org.br/nfse.xsd";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteCIGA() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRpsRequest", TLocalNameSpace::Envelope, "/RecepcionarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsRequest", TLocalNameSpace::Envelope, "/ConsultarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsRequest", TLocalNameSpace::Envelope,
     "/ConsultarSituacaoLoteRps", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfseRpsRequest", TLocalNameSpace::Envelope,
     "/ConsultarNfsePorRps", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "nfse:ConsultarNfseRequest", TLocalNameSpace::Envelope, "/ConsultarNfse",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfseRequest", TLocalNameSpace::Envelope, "/CancelarNfse",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content and the escaped answer decoded, then freed of its own declaration (left in
// the middle of the reply, it would make a good answer unreadable).
constexpr TPassoLimpeza kLimpezaCIGA[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kClienteCIGA{OperacoesDoClienteCIGA, kBaseServicoAbrasf2, kLimpezaCIGA};

}  // namespace

TOrvoNFSeXWebserviceCIGA::TOrvoNFSeXWebserviceCIGA(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                   const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteCIGA,
                                   std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"") {}

std::string TOrvoNFSeXWebserviceCIGA::TratarXmlRetornado(const std::string& AXml) {
  if (EhPaginaHtml(AXml))
    return MensagemDaPaginaHtml(TextoDaPaginaHtml(AXml, "<div class=\"error\"", "</div>"));
  return TOrvoNFSeXWebserviceTabelado::TratarXmlRetornado(AXml);
}

void TOrvoNFSeXWebserviceCIGA::LevantarExcecaoHttp() {}

namespace {

void AjustarEscritaCIGA(TNFSeW_ABRASFv1& w) { w.NrOcorrCodigoPaisTomador = -1; }

void ConfigurarCIGA(TOrvoNFSeProviderABRASFv1& p) {
  p.UsarNameSpaceUnico(kNameSpaceAbrasf2CIGA);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  // No version attribute on "LoteRps": CIGA's schema allows none there.
}

}  // namespace

const TOrvoNFSeProviderCIGA::TLinha kLinhaCIGA{
    .Configurar = &ConfigurarCIGA,
    .AjustarEscrita = &AjustarEscritaCIGA,
    .Declaracao = {},
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCIGA::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceCIGA>(*this, Owner(), AMetodo, "text/xml");
}

void TOrvoNFSeProviderCIGA::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* grupo = dfe::resposta::Filho(raiz, "Cancelamento");
    if (!grupo) grupo = dfe::resposta::Filho(raiz, "RetCancelamento");
    if (!grupo) {
      AdicionarErroAbrasf(Response, Cod209, Desc209);
      return;
    }
    if (const TOrvoXmlNode* nfse = dfe::resposta::Filho(grupo, "NfseCancelamento")) grupo = nfse;
    // The layout's confirmation holds the request and the date.
    if (const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(grupo, "Confirmacao")) grupo = confirmacao;
    TRetCancelamento& ret = Response.RetCancelamento();
    ret.DataHora = dfe::resposta::DataHora(grupo, "DataHoraCancelamento", FpFormatoDataHora);
    if (ret.DataHora <= 0) ret.DataHora = dfe::resposta::DataHora(grupo, "DataHora", FpFormatoDataHora);
    const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    if (const TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(grupo, "Pedido"), "InfPedidoCancelamento")) {
      ret.Pedido.InfID.ID = dfe::resposta::Atributo(inf, idAttr);
      ret.Pedido.CodigoCancelamento = dfe::resposta::Texto(inf, "CodigoCancelamento");
      if (const TOrvoXmlNode* id = dfe::resposta::Filho(inf, "IdentificacaoNfse")) {
        TIdentificacaoNfse& i = ret.Pedido.IdentificacaoNfse;
        i.Numero = dfe::resposta::Texto(id, "Numero");
        i.Cnpj = dfe::resposta::Texto(id, "Cnpj");
        i.InscricaoMunicipal = dfe::resposta::Texto(id, "InscricaoMunicipal");
        i.CodigoMunicipio = dfe::resposta::Texto(id, "CodigoMunicipio");
      }
    }
    if (const TOrvoXmlNode* conf = dfe::resposta::Filho(grupo, "InfConfirmacaoCancelamento")) {
      ret.Sucesso = dfe::resposta::Texto(conf, "Sucesso");
      ret.DataHora = dfe::resposta::DataHora(conf, "DataHora", FpFormatoDataHora);
    }
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

}  // namespace orvo::nfse
