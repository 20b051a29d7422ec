// nfse/providers/issnet/nfse_provider_issnet204.cpp — ISSNet on ABRASF 2.04: its settings, its RPS,
// its query and cancellation messages, the NFS-e link query and its client table.
#include "nfse/providers/issnet/nfse_provider_issnet204.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

const std::string kAcaoBaseISSNet204 = std::string(kBaseServicoAbrasf2) + "/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSNet204() {
  static const TOperacaoCliente linhas[] = {
    ORVO_OPERACAO_ISSNET(tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    ORVO_OPERACAO_ISSNET(tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    ORVO_OPERACAO_ISSNET(tmGerar, "GerarNfse", "GerarNfseResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                            "ConsultarNfseServicoPrestadoResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                            "ConsultarNfseServicoTomadoResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"),
    ORVO_OPERACAO_ISSNET(tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
    ORVO_OPERACAO_ISSNET(tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult"),
  };
  return linhas;
}

// The answer decoded, then any ampersand left bare escaped again (a text the city sends with a
// plain "&" would not load), blanks between tags and line breaks out.
constexpr TPassoLimpeza kLimpezaISSNet204[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial}, {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

const TTabelaCliente kClienteISSNet204{OperacoesDoClienteISSNet204, kAcaoBaseISSNet204, kLimpezaISSNet204};

}  // namespace

std::string PeriodoISSNet(const char* AGrupo, rtl::TDateTime AInicio, rtl::TDateTime AFim) {
  const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
  return std::string("<") + AGrupo + "><DataInicial>" + data(AInicio) + "</DataInicial><DataFinal>" + data(AFim) +
         "</DataFinal></" + AGrupo + ">";
}

bool ConferirConsultaLinkISSNet(const std::string& ACnpj, const std::string& AInscricao,
                                TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  const bool semNumero = inf.NumeroNFSe.empty();
  const bool comRps = semNumero && inf.NumeroRps != 0;
  return ConferirPedido(Response, {{ACnpj.empty(), Cod130, Desc130},
                                   {AInscricao.empty(), Cod129, Desc129},
                                   {semNumero && inf.NumeroRps == 0 && inf.Competencia == 0 && inf.DtEmissao == 0,
                                    Cod108, Desc108},
                                   {comRps && inf.SerieRps.empty(), Cod103, Desc103},
                                   {comRps && inf.TipoRps.empty(), Cod104, Desc104},
                                   {inf.Pagina == 0, Cod132, Desc132}});
}

void LerLinksISSNet(TNFSeConsultaLinkNFSeResponse& Response, const TNomesLinkISSNet& ANomes,
                    const std::function<void(const dfe::TOrvoXmlNode*)>& ALerMensagens) {
  using dfe::resposta::Filho;
  using dfe::resposta::Texto;
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    const dfe::TOrvoXmlNode* lista = Filho(raiz, "ListaLinks");
    Response.Sucesso = lista != nullptr;
    if (!lista) {
      ALerMensagens(raiz);
      return;
    }
    const dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("Links");
    if (itens.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    for (const dfe::TOrvoXmlNode* item : itens) {
      const dfe::TOrvoXmlNode* nfse = Filho(item, "IdentificacaoNfse");
      if (!nfse) return;
      const dfe::TOrvoXmlNode* rps = Filho(item, ANomes.Rps);
      TNFSeResumoCollectionItem& resumo = *Response.Resumos.New();
      resumo.NumeroNota = Texto(nfse, ANomes.Numero);
      resumo.NumeroRps = Texto(rps, ANomes.NumeroRps);
      resumo.SerieRps = Texto(rps, ANomes.SerieRps);
      resumo.Link = Texto(item, "UrlVisualizacaoNfse");
      resumo.LinkVerificacao = Texto(item, "UrlVerificaAutenticidade");
      if (resumo.Link.empty()) continue;
      Response.NumeroNota = resumo.NumeroNota;
      Response.NumeroRps = resumo.NumeroRps;
      Response.SerieRps = resumo.SerieRps;
      Response.Link = resumo.Link;
      Response.LinkVerificacao = resumo.LinkVerificacao;
    }
  });
}

std::pair<rtl::TDateTime, rtl::TDateTime> PeriodoDaCompetenciaISSNet(rtl::TDateTime ACompetencia,
                                                                     rtl::TDateTime AHoje) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(ACompetencia, ano, mes, dia);
  const rtl::TDateTime inicio = rtl::EncodeDate(ano, mes, 1);
  rtl::TDateTime fim = rtl::EncodeDate(ano, mes, rtl::DaysInMonth(inicio));
  const rtl::TDateTime hoje = static_cast<rtl::TDateTime>(static_cast<int64_t>(AHoje));
  if (fim > hoje) fim = hoje;
  return {inicio, fim};
}

// ---- Writer and reader -----------------------------------------------------------------------------

namespace {

void OpcoesDaNotaISSNet204(TNFSeW_ABRASFv2& w) {
  const TNFSe& n = *w.NFSe;
  const TEndereco& endereco = n.Tomador.Endereco;
  const TnfseExigibilidadeISS exigibilidade = n.Servico.ExigibilidadeISS;
  if ((endereco.CodigoMunicipio == "9999999" || endereco.UF == "EX") &&
      (exigibilidade == TnfseExigibilidadeISS::exiExigivel || exigibilidade == TnfseExigibilidadeISS::exiExportacao))
    w.NrOcorrCodigoPaisServico = 1;
  if (n.OptanteSimplesNacional == TnfseSimNao::snSim ||
      n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresarioIndividual) {
    const auto& params = w.Owner().ConfigGeral().Params;
    if (params.TemParametro("TagAliquotaObrigSN")) w.NrOcorrAliquota = 1;
    if (params.TemParametro("TagValorISSObrigSN")) w.NrOcorrValorIss = 1;
  }
}

void AjustarEscritaISSNet204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrCodTribMun_1 = 0;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.OpcoesDaNota = &OpcoesDaNotaISSNet204;
}

}  // namespace

// ---- Client -------------------------------------------------------------------------------------------

const TOrvoNFSeProviderISSNet204::TLinha kLinhaISSNet204{
    .AjustarEscrita = &AjustarEscritaISSNet204,
    .AjustarLeitura = &AjustarLeituraISSNet<TNFSeR_ABRASFv2>,
    .Cliente = &kClienteISSNet204,
    .Declaracao = " xmlns:nfse=\"http://nfse.abrasf.org.br\"",
};

// ---- Provider ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNet204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  TConfigAssinar& a = ConfigAssinar();
  // The NFS-e queries go unsigned: ISSNet's 2.04 schema has no signature in them.
  a.Rps = a.LoteRps = a.ConsultarLinkNFSe = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  a.IncluirURI = false;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "1.00";
  TConfigMsgDados& m = ConfigMsgDados();
  m.DadosCabecalho = MontarCabecalho();
  m.GerarPrestadorLoteRps = true;
  m.ConsultarLinkNFSe.DocElemento = "ConsultarUrlNfseEnvio";
}

std::string TOrvoNFSeProviderISSNet204::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  switch (t) {
    case TnfseNaturezaOperacao::no1: return "1 - Exigível";
    case TnfseNaturezaOperacao::no2: return "2 - Não Incidência";
    case TnfseNaturezaOperacao::no4: return "4 - Exportação";
    case TnfseNaturezaOperacao::no5: return "5 - Imunidade";
    case TnfseNaturezaOperacao::no6: return "6 - Exigibilidade Suspensa por Decisão Judicial";
    case TnfseNaturezaOperacao::no7: return "7 - Exigibilidade Suspensa por Processo Administrativo";
    default: return TOrvoNFSeProviderABRASFv2::NaturezaOperacaoDescricao(t);
  }
}

// The query's root holding its content directly, as ISSNet's 2.04 schema describes it.
static std::string ISSNet204SemPedido(const std::string& AEnvio, const TNFSeParamsResponse& Params,
                               const std::string& AConteudo) {
  return "<" + AEnvio + Params.NameSpace + ">" + AConteudo + "</" + AEnvio + ">";
}

std::string TOrvoNFSeProviderISSNet204::ComPedido(const std::string& AEnvio, const TNFSeParamsResponse& Params,
                                                  const std::string& AConteudo) {
  return "<" + AEnvio + Params.NameSpace + "><Pedido>" + AConteudo + "</Pedido></" + AEnvio + ">";
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                                TNFSeParamsResponse& Params) {
  std::string corpo = MontarGrupoEmitente("Prestador", Params) + ElementoComValor("Protocolo", Response.Protocolo);
  if (ConfigMsgDados().UsarNumLoteConsLote) corpo += ElementoComValor("NumeroLote", Response.NumeroLote);
  Response.ArquivoEnvio = "<" + Params.TagEnvio + Params.NameSpace + ">" + corpo + "</" + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                   TNFSeParamsResponse& Params) {
  const std::string rps = "<IdentificacaoRps>" + ElementoComValor("Numero", Response.NumeroRps) +
                          ElementoComValor("Serie", Response.SerieRps) + ElementoComValor("Tipo", Response.TipoRps) +
                          "</IdentificacaoRps>";
  Response.ArquivoEnvio = ISSNet204SemPedido(Params.TagEnvio, Params, rps + MontarGrupoEmitente("Prestador", Params));
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                     TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ISSNet204SemPedido("ConsultarNfseFaixaEnvio", Params,
                                    MontarGrupoEmitente("Prestador", Params) + Params.Xml +
                                        ElementoComValor("Pagina", std::to_string(Response.InfConsultaNFSe.Pagina)));
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                            TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ISSNet204SemPedido("ConsultarNfseServicoPrestadoEnvio", Params,
                                    MontarGrupoEmitente("Prestador", Params) + Params.Xml +
                                        ElementoComValor("Pagina", std::to_string(Response.InfConsultaNFSe.Pagina)));
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                          TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ISSNet204SemPedido("ConsultarNfseServicoTomadoEnvio", Params,
                                    MontarGrupoEmitente("Consulente", Params) + Params.Xml +
                                        ElementoComValor("Pagina", std::to_string(Response.InfConsultaNFSe.Pagina)));
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const bool producao = Owner().Configuracoes().WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taProducao;
  const std::string municipio = producao ? ConfigGeral().CodIBGE : kMunicipioHomologacaoISSNet;
  const std::string identificacao =
      ElementoComValor("Numero", inf.NumeroNFSe) + Params.Serie + "<CpfCnpj>" + MontarTagCnpjCpf(emitente.CNPJ, "") +
      "</CpfCnpj>" + MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), "") +
      ElementoComValor("CodigoMunicipio", municipio) + Params.CodigoVerificacao;
  Response.ArquivoEnvio = "<CancelarNfseEnvio" + Params.NameSpace + "><Pedido><InfPedidoCancelamento" +
                          Params.IdAttr + Params.NameSpace2 + "><IdentificacaoNfse>" + identificacao +
                          "</IdentificacaoNfse>" + ElementoComValor("CodigoCancelamento", inf.CodCancelamento) +
                          Params.Motivo + "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

// ---- NFS-e link query ----------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNet204::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  if (!ConferirConsultaLinkISSNet(emitente.CNPJ, emitente.InscMun, Response)) return;
  FpParamsLink = TNFSeParamsResponse{};
  MontarNameSpaces(ConfigMsgDados().ConsultarLinkNFSe, "", FpParamsLink);
  FpParamsLink.TagEnvio = ConfigMsgDados().ConsultarLinkNFSe.DocElemento;
  EnveloparPedidoConsultaLinkNFSe(Response);
}

void TOrvoNFSeProviderISSNet204::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  std::string seletor;
  if (!inf.NumeroNFSe.empty()) {
    seletor = ElementoComValor("NumeroNfse", inf.NumeroNFSe);
  } else if (inf.NumeroRps != 0) {
    seletor = "<IdentificacaoRps>" + ElementoComValor("Numero", std::to_string(inf.NumeroRps)) +
              ElementoComValor("Serie", inf.SerieRps) + ElementoComValor("Tipo", inf.TipoRps) + "</IdentificacaoRps>";
  } else if (inf.DtEmissao != 0) {
    seletor = PeriodoISSNet("PeriodoEmissao", inf.DtEmissao, inf.DtEmissao);
  } else if (inf.Competencia != 0) {
    const auto [inicio, fim] = PeriodoDaCompetenciaISSNet(inf.Competencia, rtl::Date());
    seletor = PeriodoISSNet("PeriodoCompetencia", inicio, fim);
  }
  Response.ArquivoEnvio = ComPedido(FpParamsLink.TagEnvio, FpParamsLink,
                                    MontarGrupoEmitente("Prestador", FpParamsLink) + seletor +
                                        ElementoComValor("Pagina", std::to_string(inf.Pagina)));
}

void TOrvoNFSeProviderISSNet204::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  LerLinksISSNet(Response, {"Numero", "IdentificacaoRps", "Numero", "Serie"}, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

}  // namespace orvo::nfse
