// nfse/providers/webiss/nfse_provider_webiss.cpp — WebISS 1.00 and 2.02: settings, writers,
// readers and the two client tables.
#include "nfse/providers/webiss/nfse_provider_webiss.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/giss/nfse_w_giss.h"

namespace orvo::nfse {
namespace {

// ---- 1.00 ----

constexpr const char* kAcaoBaseWebISS = "http://tempuri.org/INfseServices/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteWebISS() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", TLocalNameSpace::Elemento, "RecepcionarLoteRps", "cabec", "msg",
     TEmpacotamento::Escapado, {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", TLocalNameSpace::Elemento, "ConsultarSituacaoLoteRps",
     "cabec", "msg", TEmpacotamento::Escapado, {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", TLocalNameSpace::Elemento, "ConsultarLoteRps", "cabec", "msg",
     TEmpacotamento::Escapado, {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", TLocalNameSpace::Elemento, "ConsultarNfsePorRps", "cabec",
     "msg", TEmpacotamento::Escapado, {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", TLocalNameSpace::Elemento, "ConsultarNfse", "cabec", "msg",
     TEmpacotamento::Escapado, {"ConsultarNfseResult", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", TLocalNameSpace::Elemento, "CancelarNfse", "cabec", "msg",
     TEmpacotamento::Escapado, {"CancelarNfseResult", "CancelarNfseResposta"}},
  };
  return linhas;
}

// Both layouts clean their replies alike; prefixes stay.
constexpr TPassoLimpeza kLimpezaWebISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

const TTabelaCliente kClienteWebISS{OperacoesDoClienteWebISS, kAcaoBaseWebISS, kLimpezaWebISS};

// ---- 2.02 ----

constexpr const char* kAcaoBaseWebISS202 = "http://nfse.abrasf.org.br/";

// The three sends take header and message in CDATA, every other operation escaped.
#define WEBISS202_LINHA(metodo, operacao, empacotamento, resposta)                                            \
  TOperacaoCliente {                                                                                           \
    metodo, "nfse:" operacao "Request", TLocalNameSpace::Envelope, operacao, "nfseCabecMsg", "nfseDadosMsg", \
        TEmpacotamento::empacotamento, { "outputXML", resposta }                                             \
  }
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteWebISS202() {
  static const TOperacaoCliente linhas[] = {
    WEBISS202_LINHA(TMetodo::tmRecepcionar, "RecepcionarLoteRps", CDATA, "EnviarLoteRpsResposta"),
    WEBISS202_LINHA(TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", CDATA,
                    "EnviarLoteRpsSincronoResposta"),
    WEBISS202_LINHA(TMetodo::tmGerar, "GerarNfse", CDATA, "GerarNfseResposta"),
    WEBISS202_LINHA(TMetodo::tmConsultarLote, "ConsultarLoteRps", Escapado, "ConsultarLoteRpsResposta"),
    WEBISS202_LINHA(TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", Escapado, "ConsultarNfseFaixaResposta"),
    WEBISS202_LINHA(TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", Escapado, "ConsultarNfseRpsResposta"),
    WEBISS202_LINHA(TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", Escapado,
                    "ConsultarNfseServicoPrestadoResposta"),
    WEBISS202_LINHA(TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", Escapado,
                    "ConsultarNfseServicoTomadoResposta"),
    WEBISS202_LINHA(TMetodo::tmCancelarNFSe, "CancelarNfse", Escapado, "CancelarNfseResposta"),
    WEBISS202_LINHA(TMetodo::tmSubstituirNFSe, "SubstituirNfse", Escapado, "SubstituirNfseResposta"),
  };
  return linhas;
}
#undef WEBISS202_LINHA

const TTabelaCliente kClienteWebISS202{OperacoesDoClienteWebISS202, kAcaoBaseWebISS202, kLimpezaWebISS};

}  // namespace

// ---- 1.00 ------------------------------------------------------------------------------------------

namespace {

const std::string kDeclaracaoWebISS = std::string(" xmlns=\"") + kNameSpaceServicoWebISS + "\"";

void AjustarEscritaWebISS(TNFSeW_ABRASFv1& w) {
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.NrOcorrAliquota = 1;
}

void ConfigurarWebISS(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().NumMaxRpsGerar = 3;
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().RpsGerarNFSe = true;
  p.UsarNameSpaceUnico(kNameSpaceWebISS);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kNameSpaceWebISS);
  p.UsarSchemaUnico("***");
  TConfigSchemas& s = p.ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  s.GerarNFSe = "servico_gerar_nfse_envio.xsd";
}

}  // namespace

const TOrvoNFSeProviderWebISS::TLinha kLinhaWebISS{
    .Configurar = &ConfigurarWebISS,
    .AjustarEscrita = &AjustarEscritaWebISS,
    .Cliente = &kClienteWebISS,
    .Declaracao = kDeclaracaoWebISS,
};

// ---- 2.02 ------------------------------------------------------------------------------------------

namespace {

void AjustarEscritaWebISS202(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = w.Owner().ConfigGeral().Params.TemParametro("FormatarItemServicoNaoSeAplica")
                                  ? TFormatoItemListaServico::filsNaoSeAplica
                                  : TFormatoItemListaServico::filsSemFormatacao;
  w.NrOcorrCodigoPaisServico = 0;
  w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrcCredPres = -1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.NrOcorrExigibilidadeISS = 1;
  w.GerarDest = w.GerarImovel = w.GerarTribRegular = w.GerargDif = false;
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                    if (TemGrupoIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                  }});
  w.OpcoesDaNota = &TNFSeW_ABRASFv2::AliquotaSempreNoSimples;
}

const std::string kDeclaracaoWebISS202 = std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";

void AjustarLeituraWebISS202(TNFSeR_ABRASFv2& ALeitor) {
  using L = TNFSeR_ABRASFv2;
  ALeitor.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Ler = [](L& l, L::TNode decl) {
                                          if (L::TNode grupo = l.Filho(decl, "IBSCBS")) l.ExtrairIBSCBS(grupo, l.NFSe->IBSCBS);
                                        }});
  ALeitor.CamposInfNfse.Acrescentar({.Chave = "IBSCBS", .Ler = [](L& l, L::TNode inf) {
                                       if (L::TNode grupo = l.Filho(inf, "IBSCBS"))
                                         l.ExtrairIBSCBSNfse(grupo, l.NFSe->infNFSe.IBSCBS);
                                     }});
}

void ConfigurarWebISS202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.02";
  p.ConfigWebServices().VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderWebISS202::TLinha kLinhaWebISS202{
    .Configurar = &ConfigurarWebISS202,
    .AjustarEscrita = &AjustarEscritaWebISS202,
    .AjustarLeitura = &AjustarLeituraWebISS202,
    .Cliente = &kClienteWebISS202,
    .Declaracao = kDeclaracaoWebISS202,
};

}  // namespace orvo::nfse
