// nfse/providers/fiorilli/nfse_provider_fiorilli.cpp — Fiorilli's settings, its batch number, and
// its client: the operation table, the login beside the message and the clean-up of its replies.
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"

#include <charconv>

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/fiorilli/nfse_w_fiorilli.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

// The line-break text Fiorilli keeps inside its texts: backslash, s, backslash, n.
constexpr const char* kQuebraFiorilli = "\\s\\n";
// What stands for the password in the saved copy of a request.
constexpr const char* kSenhaMascaradaFiorilli = "********";

// One operation: the message inline in "ws:<op>", the bare name as the action, one reply tag.
constexpr TOperacaoCliente Operacao(TMetodo AMetodo, std::string_view AElemento, std::string_view AAcao) {
  return TOperacaoCliente{AMetodo, AElemento, TLocalNameSpace::Envelope, AAcao, "", "", TEmpacotamento::Elementos, {}};
}

struct OperacaoFiorilli {
  TMetodo metodo;
  const char* elemento;
  const char* acao;
  const char* resposta;
};
constexpr OperacaoFiorilli kOperacoesFiorilli[] = {
    {TMetodo::tmRecepcionar, "ws:recepcionarLoteRps", "recepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "ws:recepcionarLoteRpsSincrono", "recepcionarLoteRpsSincrono",
     "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "ws:gerarNfse", "gerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ws:consultarLoteRps", "consultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ws:consultarNfsePorFaixa", "consultarNfsePorFaixa",
     "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ws:consultarNfsePorRps", "consultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ws:consultarNfseServicoPrestado", "consultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ws:consultarNfseServicoTomado", "consultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "ws:cancelarNfse", "cancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "ws:substituirNfse", "substituirNfse", "SubstituirNfseResposta"},
};

// The clean-up of a reply: the declaration out, the Body's content, every carriage-return
// reference and line feed made the line-break text (a reference followed by that text counts
// once), an escaped answer unpacked, the prefixes and the usual marks out, and a bare ampersand
// (one that starts no reference) escaped so the answer still parses.
constexpr TPassoLimpeza kLimpezaFiorilli[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::Renomear, "&#xd;\\s\\n", "\\s\\n"},
    {TTipoPassoLimpeza::Renomear, "&#xd;", "\\s\\n"},
    {TTipoPassoLimpeza::Renomear, "\n", "\\s\\n"},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::EscaparEComercial},
};

// The client table: rows and reply tags kept for the life of the program.
class TabelaFiorilli {
 public:
  TabelaFiorilli() : FDeclaracao(std::string(" xmlns:ws=\"") + kFiorilliBaseSoap + "/\"") {
    FLinhas.reserve(std::size(kOperacoesFiorilli));
    for (const OperacaoFiorilli& o : kOperacoesFiorilli) {
      TOperacaoCliente linha = Operacao(o.metodo, o.elemento, o.acao);
      linha.TagsResposta = {o.resposta};
      FLinhas.push_back(std::move(linha));
    }
    FTabela = TTabelaCliente{FLinhas, "", kLimpezaFiorilli};
  }
  const TTabelaCliente& Tabela() const { return FTabela; }
  const std::string& Declaracao() const { return FDeclaracao; }

 private:
  std::string FDeclaracao;
  std::vector<TOperacaoCliente> FLinhas;
  TTabelaCliente FTabela;
};

const TabelaFiorilli& ClienteFiorilli() {
  static const TabelaFiorilli tabela;
  return tabela;
}

std::string Credenciais(const std::string& AUsuario, const std::string& ASenha) {
  return "<username>" + AUsuario + "</username><password>" + ASenha + "</password>";
}

}  // namespace

// ---- The client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceFiorilli200::TOrvoNFSeXWebserviceFiorilli200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteFiorilli().Tabela(),
                                   ClienteFiorilli().Declaracao()) {}

std::string TOrvoNFSeXWebserviceFiorilli200::DadosUsuario() const {
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  return Credenciais(EscaparValorAbrasf(emitente.WSUser), EscaparValorAbrasf(emitente.WSSenha));
}

std::string TOrvoNFSeXWebserviceFiorilli200::MontarEnvelope(const std::string& AMessage,
                                                            const std::string& ASoapAction,
                                                            const std::string& ASoapHeader,
                                                            const std::vector<std::string>& ANamespaces) {
  // The operation element ends with its own end tag: the login goes right before it.
  const size_t fim = AMessage.rfind("</");
  const std::string login = DadosUsuario();
  const std::string corpo = fim == std::string::npos ? AMessage + login
                                                     : AMessage.substr(0, fim) + login + AMessage.substr(fim);
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(corpo, ASoapAction, ASoapHeader, ANamespaces);
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  if (!emitente.WSSenha.empty()) {
    const std::string senha = "<password>" + EscaparValorAbrasf(emitente.WSSenha) + "</password>";
    const size_t pos = envelope.rfind(senha);
    if (pos != std::string::npos) {
      EnvioParaArquivo = envelope;
      EnvioParaArquivo.replace(pos, senha.size(), std::string("<password>") + kSenhaMascaradaFiorilli + "</password>");
    }
  }
  return envelope;
}

// ---- The provider -----------------------------------------------------------------------------------

std::string NumeroLoteFiorilli(const std::string& ANumero) {
  const std::string texto = rtl::Trim(ANumero);
  // No number at all stays missing, so the layout's check refuses the batch ("X111") instead of
  // sending batch 0.
  if (texto.empty()) return texto;
  long long numero = 0;
  const char* fim = texto.data() + texto.size();
  const auto [ate, erro] = std::from_chars(texto.data(), fim, numero);
  if (erro != std::errc{} || ate != fim) numero = 0;
  return std::to_string(numero);
}

const TOrvoNFSeProviderFiorilli200::TLinha kLinhaFiorilli200{
    .AjustarEscrita = &AjustarEscritaFiorilli200,
    .Declaracao = {},
};

void TOrvoNFSeProviderFiorilli200::ConfigurarProvedor() {
  TProvedorDaLinha::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = kQuebraFiorilli;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;

  TConfigAssinar& a = ConfigAssinar();
  if (a.Assinaturas == TAssinaturas::taConfigProvedor && !g.Params.ParamTemValor("Assinar", "NaoAssinar"))
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderFiorilli200::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceFiorilli200>(*this, Owner(), AMetodo, "text/xml");
}

void TOrvoNFSeProviderFiorilli200::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  Response.NumeroLote = NumeroLoteFiorilli(Response.NumeroLote);
  TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(Response);
}

}  // namespace orvo::nfse
