// nfse/providers/ssinformatica/nfse_provider_ssinformatica.cpp — SSInformatica's settings, writer,
// security header and client.
#include "nfse/providers/ssinformatica/nfse_provider_ssinformatica.h"

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaSSInformatica[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The password of the token: the issuer's CNPJ in Base64.
TCredencialDoEnvelope CredencialSSInformatica(TOrvoNFSeX& AOwner) {
  return CredencialSenhaWsse(foundation::EncodeBase64(AOwner.Configuracoes().Geral().Emitente.CNPJ));
}

TFormaAbrasf2 FormaSSInformatica(TOrvoNFSeX& /*AOwner*/, TMetodo AMetodo) {
  TFormaAbrasf2 forma = FormaServicoAbrasf2();
  if (AMetodo == TMetodo::tmGerar) forma.TagsAntes = {"outputXML", "nfseDadosMsg"};
  forma.Ganchos.CabecalhoSoap = &CabecalhoSoapSSInformatica203;
  forma.Ganchos.CredencialSalva = &CredencialSSInformatica;
  return forma;
}

}  // namespace

const TChamadaAbrasf2 kChamadaSSInformatica203{&FormaSSInformatica, OperacoesAbrasf2(), kLimpezaSSInformatica};

std::string CabecalhoSoapSSInformatica203(TOrvoNFSeX& AOwner) {
  const TConfiguracoesNFSe& conf = AOwner.Configuracoes();
  const std::string nonce = foundation::EncodeBase64(std::to_string(dfe::SortearNumero(99999999)));
  const rtl::TDateTime agora = rtl::Now();
  const std::string criado = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", agora) +
                             foundation::TextoDoFusoHorario(conf.WebServices().UF(), agora);
  const std::string senha = foundation::EncodeBase64(conf.Geral().Emitente.CNPJ);
  const std::string id = AOwner.SSL().CalcHash(nonce + criado + senha, dfe::dgstSHA1, dfe::outBase64);
  return SegurancaWsse("<wsse:UsernameToken wsu:Id=\"UsernameToken-" + id + "\"><wsse:Username>" +
                       EscaparValorAbrasf(conf.Geral().Emitente.WSUser) + "</wsse:Username>" + SenhaWsse(senha) +
                       "<wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
                       "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">" +
                       nonce + "</wsse:Nonce><wsu:Created>" + criado + "</wsu:Created></wsse:UsernameToken>");
}

namespace {

void ConfigurarSSInformatica203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().Autenticacao.RequerLogin = true;
  p.ConfigAssinar().Rps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void AjustarEscritaSSInformatica203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
}

}  // namespace

const TOrvoNFSeProviderSSInformatica203::TLinha kLinhaSSInformatica203{
    .Configurar = &ConfigurarSSInformatica203,
    .AjustarEscrita = &AjustarEscritaSSInformatica203,
    .CriarCliente = &CriarClienteDaChamada<kChamadaSSInformatica203, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
