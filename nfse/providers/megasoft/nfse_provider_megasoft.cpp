// nfse/providers/megasoft/nfse_provider_megasoft.cpp — MegaSoft's settings, writer and client.
#include "nfse/providers/megasoft/nfse_provider_megasoft.h"

#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The two services MegaSoft publishes.
constexpr TOperacaoAbrasf2 kOperacoesMegaSoft[] = {
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
};

// The Body's content, the escaped answer decoded, its declaration, line breaks and markers and the
// blanks between tags out.
constexpr TPassoLimpeza kLimpezaMegaSoft[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::CompactarEspacos},
};
}  // namespace

void TNFSeW_MegaSoft200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoEmissao = FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  NrOcorrCodTribMun_2 = NrOcorrInfAdicional = NrOcorrCepTomador_2 = 0;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrSerieRPS = NrOcorrTipoRPS = NrOcorrUFTomador = NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  NrOcorrCepTomador = NrOcorrValorIss = NrOcorrCompetencia = NrOcorrRegimeEspecialTributacao = -1;
  NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
  // No ISS requirement nor NBS code: MegaSoft's schema has neither in the service group.
  CamposServico.Manter(
      {"Valores", "IssRetido", "CodigoMunicipio", "CodigoTributacaoMunicipio_2", "Discriminacao_2", "InfAdicional"});
}

TOrvoNFSeXWebserviceMegaSoft200::TOrvoNFSeXWebserviceMegaSoft200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                           FormaComPrefixoProprio("ws", kNameSpaceServicoMegaSoft),
                                           kOperacoesMegaSoft, kLimpezaMegaSoft) {}

void TOrvoNFSeProviderMegaSoft200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.ImprimirOptanteSN = false;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarLoteSincrono = sd.ConsultarLote = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.CancelarNfse = sd.SubstituirNfse = false;
  ConfigAssinar().RpsGerarNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "1.00";
  UsarNameSpaceUnico(kNameSpaceMegaSoft);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.GerarNFSe = s.ConsultarNFSeRps = "nfse_v01.xsd";
}

void TOrvoNFSeProviderMegaSoft200::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmConsultarNFSePorRps) {
    std::string& envio = Response.ArquivoEnvio;
    const size_t serie = envio.find("<Serie>");
    const size_t fim = serie == std::string::npos ? std::string::npos : envio.find("</IdentificacaoRps>", serie);
    if (fim != std::string::npos) envio.erase(serie, fim - serie);
  }
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

}  // namespace orvo::nfse
