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

namespace {

void AjustarEscritaMegaSoft200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  w.NrOcorrCodTribMun_2 = w.NrOcorrInfAdicional = w.NrOcorrCepTomador_2 = 0;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrSerieRPS = w.NrOcorrTipoRPS = w.NrOcorrUFTomador = w.NrOcorrCodigoPaisServico =
      w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrCepTomador = w.NrOcorrValorIss = w.NrOcorrCompetencia = w.NrOcorrRegimeEspecialTributacao = -1;
  w.NrOcorrOptanteSimplesNacional = w.NrOcorrIncentCultural = -1;
  // No RPS status and no taker contact.
  w.NrOcorrStatus = -1;
  w.CamposTomador.Remover("Contato");
  // No ISS requirement nor NBS code: MegaSoft's schema has neither in the service group.
  w.CamposServico.Manter(
      {"Valores", "IssRetido", "CodigoMunicipio", "CodigoTributacaoMunicipio_2", "Discriminacao_2", "InfAdicional"});
}

// The layout's client in this city's form.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteMegaSoft200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaComPrefixoProprio("ws", kNameSpaceServicoMegaSoft), kOperacoesMegaSoft,
      kLimpezaMegaSoft);
}

}  // namespace

const TOrvoNFSeProviderMegaSoft200::TLinha kLinhaMegaSoft200{
    .AjustarEscrita = &AjustarEscritaMegaSoft200,
    .CriarCliente = &CriarClienteMegaSoft200,
};

}  // namespace orvo::nfse
