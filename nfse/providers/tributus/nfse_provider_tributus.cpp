// nfse/providers/tributus/nfse_provider_tributus.cpp — Tributus's settings, writer and client.
#include "nfse/providers/tributus/nfse_provider_tributus.h"

#include "dfe/exceptions.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

constexpr const char* kParametroChaveTributus = "?tokenAuth=";

// The sends declare only the API prefix; the queries, the cancellation and the substitution also
// the XML signature's.
bool DeclaraAssinaturaTributus(TMetodo AMetodo) {
  return AMetodo != TMetodo::tmRecepcionar && AMetodo != TMetodo::tmRecepcionarSincrono &&
         AMetodo != TMetodo::tmGerar;
}

TFormaAbrasf2 FormaTributus(TOrvoNFSeX& /*AOwner*/, TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.Prefixo = "api";
  forma.NameSpace = kNameSpaceApiTributus;
  forma.AcaoBase = kNameSpaceApiTributus;
  forma.Empacotamento = TEmpacotamento::CDATA;
  if (DeclaraAssinaturaTributus(AMetodo)) forma.DeclaracoesExtras = " xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\"";
  forma.Ganchos.EnderecoNasMensagens = &EnderecoSemChaveTributus;
  return forma;
}

}  // namespace

std::string EnderecoSemChaveTributus(const std::string& AURL) {
  const size_t pos = AURL.find(kParametroChaveTributus);
  if (pos == std::string::npos) return AURL;
  return AURL.substr(0, pos) + kParametroChaveTributus + "***";
}

const TChamadaAbrasf2 kChamadaTributus204{&FormaTributus, OperacoesAbrasf2(), {}};

namespace {

void ConfigurarTributus204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Identificador = "id";
  g.Autenticacao.RequerChaveAutorizacao = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
}

void AjustarEscritaTributus204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.GerarIDRps = true;
}

}  // namespace

const TOrvoNFSeProviderTributus204::TLinha kLinhaTributus204{
    .Configurar = &ConfigurarTributus204,
    .AjustarEscrita = &AjustarEscritaTributus204,
    .Declaracao = {},  // the provider makes its client
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderTributus204::InstanciarWebservice(TMetodo AMetodo) {
  const std::string chave = rtl::Trim(Owner().Configuracoes().Geral().Emitente.WSChaveAutoriz);
  const std::string url = URLExigidaDoMetodo(*this, AMetodo) + kParametroChaveTributus + SegmentoDeCaminhoNFSe(chave);
  return CriarClienteAbrasf2DaChamada(Owner(), AMetodo, url, kChamadaTributus204);
}

}  // namespace orvo::nfse
