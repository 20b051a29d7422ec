// nfse/providers/etherium/nfse_provider_etherium.cpp — Etherium's settings, writers and clients.
#include "nfse/providers/etherium/nfse_provider_etherium.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const std::string kNameSpaceEtherium203 = std::string(kBaseSoapEtherium) + "/";

// The usual clean-up; a synchronous answer under "RecepcionarLoteRpsSincronoResult" that the city
// names "EnviarLoteRpsResposta" is renamed to the element the reply path looks for.
constexpr TPassoLimpeza kLimpezaEtherium203[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::RenomearTags, "EnviarLoteRpsResposta", "RecepcionarLoteRpsSincrono",
     "RecepcionarLoteRpsSincronoResult"},
};

TOperacaoCliente OperacaoEtherium203(TMetodo AMetodo, std::string_view AElemento, std::string_view AResultado,
                                     std::string_view AResposta) {
  return TOperacaoCliente{AMetodo, AElemento, TLocalNameSpace::Envelope, AElemento, "nfseCabecMsg", "nfseDadosMsg",
                          TEmpacotamento::Escapado, {AResultado, AResposta}};
}

const TTabelaCliente& TabelaEtherium203() {
  static const TOperacaoCliente linhas[] = {
      OperacaoEtherium203(TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResult",
                          "EnviarLoteRpsResposta"),
      OperacaoEtherium203(TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
                          "RecepcionarLoteRpsSincronoResult", "RecepcionarLoteRpsSincrono"),
      OperacaoEtherium203(TMetodo::tmGerar, "GerarNfse", "GerarNfseResult", "GerarNfseResposta"),
      OperacaoEtherium203(TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResult",
                          "ConsultarLoteRpsResposta"),
      OperacaoEtherium203(TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResult",
                          "ConsultarNfsePorFaixa"),
      OperacaoEtherium203(TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                          "ConsultarNfseRpsResposta"),
      OperacaoEtherium203(TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResult", "CancelarNfseResposta"),
      OperacaoEtherium203(TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult",
                          "SubstituirNfseResposta"),
  };
  static const TTabelaCliente tabela{linhas, kNameSpaceEtherium203, kLimpezaEtherium203};
  return tabela;
}

// The ten operations of 2.04, the range query under Etherium's name.
constexpr TOperacaoAbrasf2 kOperacoesEtherium204[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

// The table's namespace of the environment in force names the service and its actions.
TFormaAbrasf2 FormaEtherium204(TOrvoNFSeX& AOwner) {
  TFormaAbrasf2 forma;
  forma.Prefixo = "ws";
  forma.SufixoElemento = "";
  forma.ComCabecalho = false;
  forma.FilhoDados = "xml";
  forma.TagsAntes = {};
  forma.ComResultado = true;
  if (auto* p = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) {
    forma.NameSpace = InfoDoAmbienteAgora(*p, AOwner).NameSpace;
    forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
    forma.AcaoBase = forma.NameSpace + "#";
  }
  return forma;
}

}  // namespace

// ---- Providers ---------------------------------------------------------------------------------

namespace {

const std::string kDeclaracaoEtherium203 = " xmlns=\"" + kNameSpaceEtherium203 + "\"";

// The NFS-e's issue date and the cancellation's date and time, month first.
void AjustarLeituraEtherium203(TNFSeR_Etherium203& ALeitor) {
  ALeitor.CamposInfNfse.TrocarTipo("DataEmissao", dfe::TOrvoTipoCampo::tcDatUSA);
  ALeitor.CamposConfirmacaoCancelamento.TrocarTipo("DataHora", dfe::TOrvoTipoCampo::tcDatUSA);
  ALeitor.CamposInfConfirmacaoCancelamento.TrocarTipo("DataHora", dfe::TOrvoTipoCampo::tcDatUSA);
}

void AjustarEscritaEtherium203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
}

void ConfigurarEtherium203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kNameSpaceEtherium203);
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  p.ConfigGeral().ServicosDisponibilizados.ConsultarServicoPrestado = false;
  p.ConfigGeral().ServicosDisponibilizados.ConsultarServicoTomado = false;
  p.FormatarDatasDasRespostas(dfe::TOrvoTipoCampo::tcDatUSA);
}

void ConfigurarEtherium204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
}

}  // namespace

const TOrvoNFSeProviderEtherium203::TLinha kLinhaEtherium203{
    .Configurar = &ConfigurarEtherium203,
    .AjustarEscrita = &AjustarEscritaEtherium203,
    .AjustarLeitura = &AjustarLeituraEtherium203,
    .Cliente = &TabelaEtherium203(),
    .Declaracao = kDeclaracaoEtherium203,
};

namespace {

void AjustarEscritaEtherium204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrAliquota = 1;
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCepTomador = 1;
  w.NrOcorrCodigoPaisTomador = w.NrOcorrCodigoNBS = -1;
  w.TagTomador = "TomadorServico";
  w.CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#35", .Max = 9, .Ocorrencia = 1,
                               .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Codigo NBS"});
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBSNfse", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  no.AppendChild(e.GravarIBSCBSNfse());
                                }});
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteEtherium204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceEtherium204>(p, p.Owner(), AMetodo, "text/xml",
                                                               FormaEtherium204(p.Owner()), kOperacoesEtherium204);
}

}  // namespace

const TOrvoNFSeProviderEtherium204::TLinha kLinhaEtherium204{
    .Configurar = &ConfigurarEtherium204,
    .AjustarEscrita = &AjustarEscritaEtherium204,
    .CriarCliente = &CriarClienteEtherium204,
};

}  // namespace orvo::nfse
