// nfse/providers/saatri/nfse_provider_saatri.cpp — Saatri's settings, writers and client.
#include "nfse/providers/saatri/nfse_provider_saatri.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The layout's operations, the synchronous batch answered as the asynchronous one and the range
// query as "ConsultarNfsePorFaixaResposta".
std::span<const TOperacaoAbrasf2> OperacoesSaatri() {
  static const std::vector<TOperacaoAbrasf2> operacoes = [] {
    std::vector<TOperacaoAbrasf2> r(OperacoesAbrasf2RespostaPorFaixa().begin(), OperacoesAbrasf2RespostaPorFaixa().end());
    for (TOperacaoAbrasf2& op : r)
      if (op.Metodo == TMetodo::tmRecepcionarSincrono) op.Resposta = "EnviarLoteRpsResposta";
    return r;
  }();
  return operacoes;
}

// The Body's content, line breaks and markers out, the escaped answer decoded.
constexpr TPassoLimpeza kLimpezaSaatri[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

// The WS-Security header: the user-name token with the issuer's web-service user and password.
std::string CabecalhoSoapSaatri(TOrvoNFSeX& AOwner) {
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  return SegurancaWsse("<wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>" +
                       EscaparValorAbrasf(emitente.WSUser) + "</wsse:Username>" +
                       SenhaWsse(EscaparValorAbrasf(emitente.WSSenha)) + "</wsse:UsernameToken>");
}

TCredencialDoEnvelope CredencialSaatri(TOrvoNFSeX& AOwner) {
  return CredencialSenhaWsse(EscaparValorAbrasf(AOwner.Configuracoes().Geral().Emitente.WSSenha));
}

TFormaAbrasf2 FormaSaatri(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  TFormaAbrasf2 forma = FormaServicoAbrasf2();
  forma.AcaoBase = std::string(kBaseServicoAbrasf2) + "/Infse/";
  forma.Ganchos.CabecalhoSoap = &CabecalhoSoapSaatri;
  forma.Ganchos.CredencialSalva = &CredencialSaatri;
  return forma;
}

void ConfigurarSaatri(TOrvoNFSeXProvider& AProvedor, const char* AVersao) {
  TConfigGeral& g = AProvedor.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerLogin = true;
  TConfigAssinar& a = AProvedor.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = AProvedor.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = AVersao;
  AProvedor.ConfigMsgDados().DadosCabecalho = AProvedor.MontarCabecalho();
}

}  // namespace

const TChamadaAbrasf2 kChamadaSaatri201{&FormaSaatri, OperacoesSaatri(), kLimpezaSaatri};

namespace {

void ConfigurarSaatri201(TOrvoNFSeProviderABRASFv2& p) { ConfigurarSaatri(p, "2.01"); }
void ConfigurarSaatri203(TOrvoNFSeProviderABRASFv2& p) { ConfigurarSaatri(p, "2.03"); }

void AjustarEscritaSaatri201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.GerarIDRps = true;
  w.FormaIdRps = {"rps", TParteDoId::DigitosDoNumero, true, true};
  w.FormaIdDeclaracao = {"Declaracao_", TParteDoId::DigitosDoCnpjPrestador, false};
}

// 2.03: 2.01's, with the description and the municipality code in their second places.
void AjustarEscritaSaatri203(TNFSeW_ABRASFv2& w) {
  AjustarEscritaSaatri201(w);
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
}

}  // namespace

const TOrvoNFSeProviderSaatri201::TLinha kLinhaSaatri201{
    .Configurar = &ConfigurarSaatri201,
    .AjustarEscrita = &AjustarEscritaSaatri201,
    .CriarCliente = &CriarClienteDaChamada<kChamadaSaatri201, TOrvoNFSeProviderABRASFv2>,
};

const TOrvoNFSeProviderSaatri203::TLinha kLinhaSaatri203{
    .Configurar = &ConfigurarSaatri203,
    .AjustarEscrita = &AjustarEscritaSaatri203,
    .CriarCliente = &CriarClienteDaChamada<kChamadaSaatri201, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
