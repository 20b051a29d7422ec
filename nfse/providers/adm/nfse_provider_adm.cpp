// nfse/providers/adm/nfse_provider_adm.cpp — Adm's settings, writer, client and credentials.
#include "nfse/providers/adm/nfse_provider_adm.h"

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// The answers come under "<operation>Result"; two answer elements carry the operation's name.
constexpr TOperacaoAbrasf2 kOperacoesAdm[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

constexpr TPassoLimpeza kLimpezaAdm[] = {{TTipoPassoLimpeza::ConteudoBody}};

}  // namespace

namespace {

void ConfigurarAdm201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "1.00";
  p.UsarNameSpaceUnico(kAdmNameSpaceMensagens);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.UsarSchemaUnico("nfse_v201.xsd");
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAdm201(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.LocalNameSpace = TLocalNameSpace::Elemento;
  forma.NameSpace = InfoDoAmbienteAgora(p, p.Owner()).NameSpace;
  forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
  forma.SemAcao = true;
  forma.TagsAntes = {};
  forma.ComResultado = true;
  forma.ElementosProprios = {{TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsRequest"}};
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml", forma,
                                                                    kOperacoesAdm, kLimpezaAdm);
}

// The credentials put in the checked request (the family's signing made again where they land in
// a signed group).
void CredenciaisAdm201(TOrvoNFSeProviderABRASFv2& p, TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (Response.Erros.Count() > 0) return;

  const TEmitenteConfNFSe& emitente = p.Owner().Configuracoes().Geral().Emitente;
  if (emitente.WSUser.empty()) {
    AdicionarErroAbrasf(Response, Cod119, Desc119);
    return;
  }
  if (emitente.WSChaveAcesso.empty()) {
    AdicionarErroAbrasf(Response, Cod124, Desc124);
    return;
  }
  if (emitente.WSChaveAutoriz.empty()) {
    AdicionarErroAbrasf(Response, Cod125, Desc125);
    return;
  }
  const std::string bloco = "<Key>" + EscaparValorAbrasf(emitente.WSChaveAcesso) + "</Key><Auth>" +
                            EscaparValorAbrasf(emitente.WSChaveAutoriz) + "</Auth><RequestId>" +
                            EscaparValorAbrasf(emitente.WSUser) + "</RequestId>";
  std::string& pedido = Response.ArquivoEnvio;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
    case TMetodo::tmRecepcionarSincrono: {
      auto* emite = dynamic_cast<TNFSeEmiteResponse*>(&Response);
      if (!emite) return;
      std::string completo = SemAssinaturaApos(pedido, "</LoteRps>");
      if (!InserirNoPedido(completo, "QuantidadeRps", TLugarNoPedido::Antes, bloco)) return;
      InserirNoPedido(completo, "ListaRps", TLugarNoPedido::Antes, "<Resposta>1</Resposta>");
      pedido = std::move(completo);
      p.TOrvoNFSeProviderABRASFv2::AssinarPedidoEmissao(*emite);
      return;
    }
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado: InserirNoPedido(pedido, "Prestador", TLugarNoPedido::Fim, bloco); return;
    case TMetodo::tmCancelarNFSe: {
      auto* cancela = dynamic_cast<TNFSeCancelaNFSeResponse*>(&Response);
      if (!cancela) return;
      std::string completo = SemAssinaturaApos(pedido, "</InfPedidoCancelamento>");
      if (!InserirNoPedido(completo, "CodigoMunicipio", TLugarNoPedido::Antes, bloco)) return;
      pedido = std::move(completo);
      p.TOrvoNFSeProviderABRASFv2::AssinarPedidoCancelaNFSe(*cancela);
      return;
    }
    default: return;
  }
}

}  // namespace

const TOrvoNFSeProviderAdm201::TLinha kLinhaAdm201{
    .Configurar = &ConfigurarAdm201,
    .Declaracao = {},
    .CriarCliente = &CriarClienteAdm201,
    .AposConferirSchema = &CredenciaisAdm201,
};

}  // namespace orvo::nfse
