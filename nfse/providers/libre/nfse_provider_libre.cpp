// nfse/providers/libre/nfse_provider_libre.cpp — Libre's settings, writer, reader and client.
#include "nfse/providers/libre/nfse_provider_libre.h"

#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The layout's operations but the synchronous batch and the unit send, which Libre does not offer.
std::span<const TOperacaoAbrasf2> OperacoesLibre() {
  static const std::vector<TOperacaoAbrasf2> operacoes = [] {
    std::vector<TOperacaoAbrasf2> r;
    for (const TOperacaoAbrasf2& op : OperacoesAbrasf2())
      if (op.Metodo != TMetodo::tmRecepcionarSincrono && op.Metodo != TMetodo::tmGerar) r.push_back(op);
    return r;
  }();
  return operacoes;
}

// The Body's content, the escaped answer decoded, its declaration out, Libre's error reply named
// as the batch's answer.
constexpr TPassoLimpeza kLimpezaLibre[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::RenomearTags, "ErroWebServiceResposta", "EnviarLoteRpsResposta"},
};

void AjustarEscritaLibre204(TNFSeW_ABRASFv2& w) {
  w.TagTomador = "TomadorServico";
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrCodigoPaisTomador = -1;
}

void ConfigurarLibre204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.Identificador.clear();
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  p.ConfigWebServices().AtribVerLote.clear();
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.UsarNameSpaceUnico(kNameSpaceLibre);
}

}  // namespace

namespace {

void AjustarLeituraLibre204(TNFSeR_ABRASFv2& ALeitor) {
  using L = TNFSeR_ABRASFv2;
  ALeitor.CamposPrestadorServico.RenomearGrupo("PrestadorServico");
  ALeitor.CamposPrestadorServico.Remover("IdentificacaoPrestador");
  ALeitor.CamposInfNfse.InserirApos("PrestadorServico", {.Chave = "Prestador", .Ler = [](L& l, L::TNode inf) {
                                      L::TNode prestador = l.Filho(inf, "Prestador");
                                      if (!prestador) return;
                                      TIdentificacao& id = l.NFSe->Prestador.IdentificacaoPrestador;
                                      if (l.Filho(prestador, "CpfCnpj")) id.CpfCnpj = l.CpfCnpjDoGrupo(prestador);
                                      id.InscricaoMunicipal = l.Texto(prestador, "InscricaoMunicipal");
                                    }});
}

// The client of the environment in force: its namespace comes from it.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteLibre204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.SufixoElemento = "";
  forma.NameSpace = InfoDoAmbienteAgora(p, p.Owner()).NameSpace;
  forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
  forma.SemAcao = true;
  forma.ComCabecalho = false;
  forma.FilhoDados = "xml";
  forma.TagsAntes = {"return"};
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml", forma,
                                                                    OperacoesLibre(), kLimpezaLibre);
}

// Libre's own error reply to the batch with an empty message list made the layout's list of one
// message.
void AjustarRespostaLibre204(TOrvoNFSeProviderABRASFv2&, TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmRecepcionar && AMetodo != TMetodo::tmRecepcionarSincrono &&
      AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmTeste)
    return;
  const std::string& r = Response.ArquivoRetorno;
  // The located answer may come with the empty list written either way.
  const bool listaVazia = r.find("<ListaMensagemRetorno></ListaMensagemRetorno>") != std::string::npos ||
                          r.find("<ListaMensagemRetorno/>") != std::string::npos;
  if (r.find("CodigoErro") != std::string::npos && listaVazia) {
    const std::string corpo = foundation::ConteudoDaTagXmlComPrefixo(r, "EnviarLoteRpsResposta");
    const std::string codigo = foundation::ConteudoDaTagXmlComPrefixo(corpo, "CodigoErro");
    const std::string mensagem = foundation::ConteudoDaTagXmlComPrefixo(corpo, "MensagemErro");
    Response.ArquivoRetorno = "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo +
                              "</Codigo><Mensagem>" + mensagem +
                              "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>"
                              "</EnviarLoteRpsResposta>";
  }
}

}  // namespace

const TOrvoNFSeProviderLibre204::TLinha kLinhaLibre204{
    .Configurar = &ConfigurarLibre204,
    .AjustarEscrita = &AjustarEscritaLibre204,
    .AjustarLeitura = &AjustarLeituraLibre204,
    .CriarCliente = &CriarClienteLibre204,
    .AjustarResposta = &AjustarRespostaLibre204,
};

}  // namespace orvo::nfse
