// nfse/providers/dbseller/nfse_provider_dbseller.cpp — DBSeller's settings, its writer option,
// its refusal element and its client table.
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The message in CDATA inside "xml"; the answer escaped in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteDBSeller() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA,
     {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA,
     {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "e:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::CDATA, {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::CDATA, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "e:ConsultarNfse", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA,
     {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA,
     {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The escaped answer in "return" decoded, its declaration and the usual prefixes out.
constexpr TPassoLimpeza kLimpezaDBSeller[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteDBSeller{OperacoesDoClienteDBSeller, "", kLimpezaDBSeller};

}  // namespace

const TTabelaCliente& TabelaClienteDBSeller() { return kClienteDBSeller; }

std::span<const TPassoLimpeza> LimpezaDBSeller() { return kLimpezaDBSeller; }

void LerErroWebServiceDBSeller(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response) {
  const dfe::TOrvoXmlNode* erro = dfe::resposta::Filho(ARoot, "ErroWebServiceResposta");
  if (!erro) return;
  TNFSeEventoCollectionItem mensagem;
  mensagem.Descricao = dfe::resposta::Texto(erro, "MensagemErro");
  if (mensagem.Descricao.empty()) return;
  mensagem.Codigo = dfe::resposta::Texto(erro, "CodigoErro");
  GuardarMensagemRetorno(Response.Erros, mensagem);
}

std::string DeclaracaoDBSeller(const std::string& AURL, int AAmbienteCodigo) {
  // The base address: the URL up to the first "/" after the scheme's "//", that "/" left out.
  const size_t esquema = AURL.find("//");
  const size_t barra = AURL.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  const std::string base = barra == std::string::npos ? AURL : AURL.substr(0, barra);
  return " xmlns:e=\"" + base + "/webservice/index/" + (AAmbienteCodigo == 1 ? "producao" : "homologacao") + "\"";
}

namespace {

void AjustarEscritaDBSeller(TNFSeW_ABRASFv1& w) {
  w.NrOcorrRegimeEspecialTributacao = -1;
  // DBSeller's RPS has no intermediary group (its schema refuses one).
  w.CamposInfRps.Remover("IntermediarioServico");
}

void LerMensagensDBSeller(TOrvoNFSeProviderABRASFv1& p, const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                          const std::string& AListTag, const std::string& AMessageTag) {
  if (!ARoot) return;
  if (dfe::resposta::Filho(ARoot, AListTag)) {
    p.LerListaMensagensDoLayout(ARoot, Response, AListTag, AMessageTag);
    return;
  }
  LerErroWebServiceDBSeller(ARoot, Response);
}

void ConfigurarDBSeller(TOrvoNFSeProviderABRASFv1& p) {
  p.LerMensagensDaCidade = &LerMensagensDBSeller;
  p.ConfigGeral().Identificador = "";
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().IncluirURI = false;
}

std::string DeclaracaoDoEnderecoDBSeller(const std::string& AURL, TOrvoNFSeX& AOwner) {
  return DeclaracaoDBSeller(AURL, AOwner.Configuracoes().WebServices().AmbienteCodigo());
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDBSeller(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  return CriarClienteTabeladoDoEndereco(p, AMetodo, TabelaClienteDBSeller(), &DeclaracaoDoEnderecoDBSeller);
}

}  // namespace

const TOrvoNFSeProviderDBSeller::TLinha kLinhaDBSeller{
    .Configurar = &ConfigurarDBSeller,
    .AjustarEscrita = &AjustarEscritaDBSeller,
    .CriarCliente = &CriarClienteDBSeller,
};

}  // namespace orvo::nfse
