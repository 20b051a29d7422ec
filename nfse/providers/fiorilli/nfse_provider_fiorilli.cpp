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

std::string Credenciais(const std::string& AUsuario, const std::string& ASenha) {
  return "<username>" + AUsuario + "</username><password>" + ASenha + "</password>";
}

// The operation element with the login, "<username>…</username><password>…</password>" from the
// component's settings (each escaped), right before its end tag.
std::string ElementoFiorilli(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                             const std::string& ACabecalho, const std::string& AMensagem) {
  const std::string elemento = MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  const std::string login = Credenciais(EscaparValorAbrasf(emitente.WSUser), EscaparValorAbrasf(emitente.WSSenha));
  const size_t fim = elemento.rfind("</");
  return fim == std::string::npos ? elemento + login : elemento.substr(0, fim) + login + elemento.substr(fim);
}

TCredencialDoEnvelope CredencialFiorilli(TOrvoNFSeX& AOwner) {
  const std::string& senha = AOwner.Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {"<password>" + EscaparValorAbrasf(senha) + "</password>",
          std::string("<password>") + kSenhaMascaradaFiorilli + "</password>"};
}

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
    FTabela = TTabelaCliente{FLinhas, "", kLimpezaFiorilli, &ElementoFiorilli, nullptr, &CredencialFiorilli};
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

}  // namespace

// ---- The client ------------------------------------------------------------------------------------

const TTabelaCliente& TabelaFiorilli200(TOrvoNFSeX& /*AOwner*/) { return ClienteFiorilli().Tabela(); }

std::string DeclaracaoFiorilli200(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) { return ClienteFiorilli().Declaracao(); }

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
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceFiorilli200>(*this, AMetodo);
}

void TOrvoNFSeProviderFiorilli200::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  Response.NumeroLote = NumeroLoteFiorilli(Response.NumeroLote);
  TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(Response);
}

}  // namespace orvo::nfse
