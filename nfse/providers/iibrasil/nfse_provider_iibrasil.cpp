// nfse/providers/iibrasil/nfse_provider_iibrasil.cpp — iiBrasil's settings, client, integrity
// element and unit replies.
#include "nfse/providers/iibrasil/nfse_provider_iibrasil.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

// The reply: the Body's content, the escaped answer decoded, the CDATA marks, the declaration,
// the usual marks and the blanks between tags out.
constexpr TPassoLimpeza kLimpezaIiBrasil[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::RemoverCDATA},         {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::CompactarEspacos},
};

// The layout's operations, the range query answered under "ConsultarNfsePorFaixaResposta".
std::vector<TOperacaoAbrasf2> OperacoesIiBrasil() {
  std::vector<TOperacaoAbrasf2> ops(OperacoesAbrasf2().begin(), OperacoesAbrasf2().end());
  for (TOperacaoAbrasf2& op : ops)
    if (op.Metodo == TMetodo::tmConsultarNFSePorFaixa) op.Resposta = "ConsultarNfsePorFaixaResposta";
  return ops;
}

const TTabelaAbrasf2& ClienteIiBrasil() {
  static const std::vector<TOperacaoAbrasf2> operacoes = OperacoesIiBrasil();
  static const TTabelaAbrasf2 tabela(operacoes, kLimpezaIiBrasil);
  return tabela;
}

// The root of the requests that carry the integrity element.
const char* RaizComIntegridadeIiBrasil(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmGerar: return "GerarNfseEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmCancelarNFSe: return "CancelarNfseEnvio";
    case TMetodo::tmSubstituirNFSe: return "SubstituirNfseEnvio";
    default: return nullptr;
  }
}

std::string MinusculasIiBrasil(std::string_view ATexto) {
  std::string r(ATexto);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

// Where the first start tag of ANome (any case, any prefix) ends and where its end tag begins;
// false when the text holds no such element.
bool LocalizarElementoIiBrasil(const std::string& AXml, const std::string& ANome, size_t& AInicio, size_t& AFim) {
  const std::string texto = MinusculasIiBrasil(AXml);
  const std::string nome = MinusculasIiBrasil(ANome);
  for (size_t pos = texto.find('<'); pos != std::string::npos; pos = texto.find('<', pos + 1)) {
    size_t a = pos + 1;
    if (a < texto.size() && (texto[a] == '/' || texto[a] == '?' || texto[a] == '!')) continue;
    size_t fimNome = a;
    while (fimNome < texto.size() && texto[fimNome] != '>' && texto[fimNome] != '/' &&
           !std::isspace(static_cast<unsigned char>(texto[fimNome])))
      ++fimNome;
    const std::string qualificado = texto.substr(a, fimNome - a);
    const size_t doisPontos = qualificado.find(':');
    const std::string local = doisPontos == std::string::npos ? qualificado : qualificado.substr(doisPontos + 1);
    if (local != nome) continue;
    const size_t fechaAbertura = texto.find('>', fimNome);
    if (fechaAbertura == std::string::npos || texto[fechaAbertura - 1] == '/') return false;
    const size_t fechamento = texto.find("</" + qualificado + ">", fechaAbertura);
    if (fechamento == std::string::npos) return false;
    AInicio = fechaAbertura + 1;
    AFim = fechamento;
    return true;
  }
  return false;
}

// Fills the response from "InformacoesNfse" under the reply's root.
void LerInformacoesNfseIiBrasil(TOrvoNFSeProviderABRASFv2& AProvedor, TNFSeWebserviceResponse& Response) {
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const dfe::TOrvoXmlNode* raiz = documento.Root();
    AProvedor.LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const dfe::TOrvoXmlNode* info = dfe::resposta::Filho(raiz, "InformacoesNfse");
    if (!info) {
      // No note came back: never a success, even without a message of the city.
      Response.Sucesso = false;
      AdicionarErroAbrasf(Response, Cod202, Desc202);
      return;
    }
    Response.NumeroNota = dfe::resposta::Texto(info, "NumeroNfse");
    Response.SerieNota = dfe::resposta::Texto(info, "SerieNfse");
    Response.CodigoVerificacao = dfe::resposta::Texto(info, "CodigoVerificacao");
    Response.Link = dfe::resposta::Texto(info, "LinkNfse");
    Response.Link = foundation::DecodeBase64(Response.Link);
  } catch (const std::exception& e) {
    Response.Sucesso = false;
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
  }
}

}  // namespace

namespace {

// A notice in plain text: one message without code whose text is the notice.
std::optional<std::string> AvisoEmTextoIiBrasil(const std::string& AXml) {
  std::string resto = foundation::TirarPrologoXml(AXml);
  if (resto.empty() || foundation::PareceXml(resto)) return std::nullopt;
  return MensagemDaPaginaHtml(resto);
}

}  // namespace

const TTabelaCliente& TabelaiiBrasil204(TOrvoNFSeX& /*AOwner*/) {
  static const TTabelaCliente tabela = [] {
    TTabelaCliente t = ClienteIiBrasil().Tabela();
    t.RespostaForaDoLeiaute = &AvisoEmTextoIiBrasil;
    return t;
  }();
  return tabela;
}

std::string DeclaracaoiiBrasil204(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) { return ClienteIiBrasil().Declaracao(); }

void TOrvoNFSeProvideriiBrasil204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.CancPreencherSerieNfse = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  m.DadosCabecalho = MontarCabecalho();
  // The only published iiBrasil schemas are of an older layout that does not fit these messages.
  ConfigSchemas().Validar = false;
}

void TOrvoNFSeProvideriiBrasil204::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (const char* raiz = RaizComIntegridadeIiBrasil(AMetodo)) {
    size_t inicio = 0, fim = 0;
    if (LocalizarElementoIiBrasil(Response.ArquivoEnvio, raiz, inicio, fim)) {
      const std::string digest = Owner().GerarIntegridade(Response.ArquivoEnvio.substr(inicio, fim - inicio));
      const size_t fimDaTag = Response.ArquivoEnvio.find('>', fim);
      const std::string fechamento = Response.ArquivoEnvio.substr(fim, fimDaTag - fim + 1);
      Response.ArquivoEnvio =
          Response.ArquivoEnvio.substr(0, fim) + "<Integridade>" + digest + "</Integridade>" + fechamento;
    }
  }
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProvideriiBrasil204::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
    TOrvoNFSeProviderABRASFv2::LerRespostaEmissao(Response);
    return;
  }
  LerInformacoesNfseIiBrasil(*this, Response);
}

void TOrvoNFSeProvideriiBrasil204::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  LerInformacoesNfseIiBrasil(*this, Response);
}

}  // namespace orvo::nfse
