// nfse/providers/smarapd/nfse_provider_smarapd_v2.cpp — SmarAPD's ABRASF 2.03 and 2.04 settings,
// writer options and wrappers.
#include "nfse/providers/smarapd/nfse_provider_smarapd_v2.h"

#include <cctype>

#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

// The Body's content, line breaks and markers out, the answer's entities decoded, its
// declaration and the blanks between tags out.
constexpr TPassoLimpeza kLimpezaSmarAPDAbrasf[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

// Wrapper A: "nfse:<operation>" with its first letter in lower case, the message in CDATA in
// "xml", no action, the answer under "return".
TFormaAbrasf2 FormaSmarAPDA() {
  TFormaAbrasf2 forma;
  forma.NameSpace = kSmarAPDNameSpaceAbrasf;
  forma.SufixoElemento.clear();
  forma.SemAcao = true;
  forma.ComCabecalho = false;
  forma.FilhoDados = "xml";
  forma.Empacotamento = TEmpacotamento::CDATA;
  forma.TagsAntes = {"return"};
  for (const TOperacaoAbrasf2& op : OperacoesAbrasf2()) {
    std::string nome(op.Operacao);
    nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
    forma.ElementosProprios.emplace_back(op.Metodo, nome);
  }
  return forma;
}

// Wrapper B: the layout's usual request shape under the service namespace.
TFormaAbrasf2 FormaSmarAPDB() {
  TFormaAbrasf2 forma;
  forma.NameSpace = kSmarAPDNameSpaceAbrasf;
  forma.AcaoBase = std::string(kSmarAPDNameSpaceAbrasf) + "/";
  return forma;
}

TEnvoltorioSmarAPD EnvoltorioSmarAPD204(int ASubVersao) {
  return ASubVersao == 1 ? TEnvoltorioSmarAPD::A : TEnvoltorioSmarAPD::B;
}

}  // namespace

void TOrvoNFSeProviderSmarAPD204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  const std::string valor = rtl::Trim(ConfigGeral().Params.ValorParametro("SubVersao"));
  FSubVersao = 0;
  if (!valor.empty() && valor.size() < 10 && valor.find_first_not_of("0123456789") == std::string::npos)
    FSubVersao = std::stoi(valor);
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.IncluirURI = FSubVersao == 0;
  // The queries go unsigned: SmarAPD's 2.04 schema has no signature in them.
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  // The 2.04 schema requires the range's last number: a range of one number carries it too.
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSmarAPD204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      *this, Owner(), AMetodo, "text/xml",
      EnvoltorioSmarAPD204(FSubVersao) == TEnvoltorioSmarAPD::A ? FormaSmarAPDA() : FormaSmarAPDB(),
      OperacoesAbrasf2(), kLimpezaSmarAPDAbrasf);
}

namespace {

void ConfigurarSmarAPD203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  p.ConfigWebServices().VersaoDados = p.ConfigWebServices().VersaoAtrib = "2.03";
}

void AjustarEscritaSmarAPD203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrValTotTrib = 0;
  w.NrOcorrAliquota = 1;
  w.NrOcorrCodigoPaisServico = -1;
}

void AjustarEscritaSmarAPD204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrValTotTrib = 0;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

// The layout's client in this city's form, its operations the layout's: the services queries
// answered under the names SmarAPD's 2.03 schema gives them ("ConsultarNfseServicoPrestadoResposta",
// "ConsultarNfseServicoTomadoResposta"; under "ConsultarNfseResposta", which that schema does not
// have, no answer of the city was found).
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSmarAPD203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaSmarAPDA(), OperacoesAbrasf2(),
      kLimpezaSmarAPDAbrasf);
}

}  // namespace

// The RPS's and the cancellation request's signatures refer to no Id (URI=""): in the unit send
// and the substitution they are made over the message as sent (signed alone, each covered a
// document the city never gets, and none verified).
const TOrvoNFSeProviderSmarAPD203::TLinha kLinhaSmarAPD203{
    .Configurar = &ConfigurarSmarAPD203,
    .AjustarEscrita = &AjustarEscritaSmarAPD203,
    .CriarCliente = &CriarClienteSmarAPD203,
    .AssinaturaSobreAMensagem = true,
};

// The client is the provider's (made with its sub-version).
const TOrvoNFSeProviderSmarAPD204::TLinha kLinhaSmarAPD204{
    .AjustarEscrita = &AjustarEscritaSmarAPD204,
};

}  // namespace orvo::nfse
