// nfse/providers/publica/nfse_provider_publica.cpp — Publica's settings, its unit send and reply,
// its range query, its cancellation, its reply of the query by RPS and its client table.
#include "nfse/providers/publica/nfse_provider_publica.h"

#include <algorithm>
#include <cctype>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// Every operation "ns2:<Operation>" holding "XML" with the message in CDATA, no SOAP action, the
// answer escaped in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClientePublica() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ns2:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "", "XML", TEmpacotamento::CDATA,
     {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmGerar, "ns2:GerarNfse", TLocalNameSpace::Envelope, "", "", "XML", TEmpacotamento::CDATA,
     {"return", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "ns2:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "", "XML",
     TEmpacotamento::CDATA, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ns2:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope, "", "", "XML",
     TEmpacotamento::CDATA, {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ns2:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "", "XML",
     TEmpacotamento::CDATA, {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmConsultarNFSe, "ns2:ConsultarNfseFaixa", TLocalNameSpace::Envelope, "", "", "XML",
     TEmpacotamento::CDATA, {"return", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmCancelarNFSe, "ns2:CancelarNfse", TLocalNameSpace::Envelope, "", "", "XML", TEmpacotamento::CDATA,
     {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content, line breaks and markers out, the escaped answer decoded, its declaration and
// the blanks between tags out, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaPublica[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},  {TTipoPassoLimpeza::LimparPrefixos},
};

// No header goes; the cancellation's CDATA starts with the XML declaration.
std::string ElementoPublica(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                            const std::string&, const std::string& AMensagem) {
  const std::string mensagem = AOperacao.Metodo == TMetodo::tmCancelarNFSe
                                   ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + AMensagem
                                   : AMensagem;
  return MontarElementoOperacao(AOperacao, ADeclaracao, "", mensagem);
}

const TTabelaCliente kClientePublica{OperacoesDoClientePublica, "", kLimpezaPublica, &ElementoPublica};

constexpr size_t kDigitosNumeroPublica = 15;

// Whether the trimmed text is a number (digits only, at least one).
bool EhNumeroPublica(const std::string& ATexto) {
  const std::string t = rtl::Trim(ATexto);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number written with fifteen digits, zero-filled on the left; a text that is no number is zero.
std::string NumeroPublica(const std::string& ATexto) {
  std::string digitos = EhNumeroPublica(ATexto) ? rtl::Trim(ATexto) : "0";
  const size_t primeiro = digitos.find_first_not_of('0');
  digitos = primeiro == std::string::npos ? "0" : digitos.substr(primeiro);
  if (digitos.size() >= kDigitosNumeroPublica) return digitos;
  return std::string(kDigitosNumeroPublica - digitos.size(), '0') + digitos;
}

// The message's enveloped signature (its root's last child, as the signer writes it) moved right
// after "Prestador", where Publica's schema has it in the batch-situation, batch and range queries.
// Its reference is the whole message less the signature itself, so the move leaves it valid. A
// message without both elements is left as it is.
void AssinaturaAposPrestadorPublica(std::string& AXml) {
  static const std::string kFimPrestador = "</Prestador>";
  static const std::string kFimAssinatura = "</Signature>";
  const size_t inicio = AXml.rfind("<Signature ");
  const size_t fim = inicio == std::string::npos ? std::string::npos : AXml.find(kFimAssinatura, inicio);
  const size_t prestador = AXml.find(kFimPrestador);
  if (fim == std::string::npos || prestador == std::string::npos || prestador > inicio) return;
  const std::string assinatura = AXml.substr(inicio, fim + kFimAssinatura.size() - inicio);
  AXml.erase(inicio, assinatura.size());
  AXml.insert(prestador + kFimPrestador.size(), assinatura);
}

}  // namespace

const TTabelaCliente& TabelaPublica(TOrvoNFSeX&) { return kClientePublica; }
std::string DeclaracaoPublica(TOrvoNFSeX&, TMetodo) {
  return std::string(" xmlns:ns2=\"") + kPublicaNameSpaceServico + "\"";
}

// ---- The client ----------------------------------------------------------------------------------

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderPublica::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.UseCertificateHTTP = false;
  g.CancPreencherMotivo = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;

  // Publica's schema wants every query signed, the range query as much as the one by number.
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.ConsultarNFSePorFaixa = a.CancelarNFSe = a.LoteGerarNFSe = true;

  UsarNameSpaceUnico(kPublicaNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
  m.GerarNFSe.InfElemento = "InfRps";
  m.GerarNFSe.DocElemento = "Rps";
  ConfigWebServices().AtribVerLote = "versao";
}

std::string TOrvoNFSeProviderPublica::MontarIdCancelamento(const std::string&, const std::string&,
                                                           const std::string& C) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"CANC" + C + "\"";
}

void TOrvoNFSeProviderPublica::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
    TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (!ConferirLoteUnitario(Response, notas.Count())) return;
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i)
    lista += RpsDaMensagem(*notas.Items(i), "", ConfigAssinar().RpsGerarNFSe, false);
  lista = foundation::TrocarQuebrasDeLinha(lista, "");
  const std::string& ns = ConfigMsgDados().GerarNFSe.xmlns;
  Response.ArquivoEnvio =
      "<GerarNfseEnvio" + (ns.empty() ? std::string() : " xmlns=\"" + ns + "\"") + ">" + lista + "</GerarNfseEnvio>";
}

void TOrvoNFSeProviderPublica::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
    TOrvoNFSeProviderABRASFv1::LerRespostaEmissao(Response);
    return;
  }
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    LerListaMensagens(raiz, Response, "ListaMensagemRetornoLote", "MensagemRetorno");
    // Both lists fall back to the one the reply has: a message is listed once.
    RemoverMensagensRepetidasAbrasf(Response.Erros);
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = Texto(raiz, "Protocolo");
    LerNfseDoLoteUnitario(*this, Owner().NotasFiscais(), raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderPublica::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  // Every NFS-e found becomes a new note.
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* item = Filho(Filho(raiz, "ListaNfse"), "CompNfse");
    if (!item) item = Filho(raiz, "ComplNfse");
    if (!item) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    const TOrvoXmlNode* conteudo = Filho(item, "tcCompNfse");
    if (!conteudo) conteudo = item;
    if (const TOrvoXmlNode* confirmacao = Filho(Filho(conteudo, "NfseCancelamento"), "Confirmacao")) {
      Response.Data = dfe::resposta::DataHora(confirmacao, "DataHora");
      Response.DescSituacao = "Nota Cancelada";
    }
    const TOrvoXmlNode* nfse = Filho(conteudo, "Nfse");
    if (!nfse) return;
    const TOrvoXmlNode* inf = Filho(nfse, "InfNfse");
    Response.idNota = rtl::Trim(dfe::resposta::Atributo(inf, "id"));
    Response.NumeroNota = Texto(inf, "Numero");
    Response.Link = foundation::SubstituirTextoRapido(Texto(inf, "LinkVisualizacaoNfse"), "&amp;", "&");
    Response.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotaFiscal* nota = GuardarXmlNfse(nullptr, XmlDoNoComNameSpaces(item));
    GravarArquivoNfse(*nota);
  });
}

void TOrvoNFSeProviderPublica::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (inf.tpConsulta != TtpConsulta::tcPorNumero && inf.tpConsulta != TtpConsulta::tcPorFaixa &&
      inf.tpConsulta != TtpConsulta::tcPorPeriodo) {
    AdicionarErroAbrasf(Response, Cod001, Desc001);
    return;
  }
  inf.NumeroIniNFSe = NumeroPublica(inf.NumeroIniNFSe);
  inf.NumeroFinNFSe = NumeroPublica(inf.NumeroFinNFSe);
  Response.Metodo = TMetodo::tmConsultarNFSe;
  const std::string& ns = ConfigMsgDados().ConsultarNFSe.xmlns;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  // The CNPJ in digits, as Publica's schema takes it (fourteen characters) and as its other
  // messages carry it.
  Response.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + (ns.empty() ? std::string() : " xmlns=\"" + ns + "\"") +
                          "><Prestador><Cnpj>" + foundation::FiltrarDigitos(emitente.CNPJ) + "</Cnpj>" +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), "") +
                          "</Prestador><Faixa><NumeroNfseInicial>" + inf.NumeroIniNFSe +
                          "</NumeroNfseInicial><NumeroNfseFinal>" + inf.NumeroFinNFSe +
                          "</NumeroNfseFinal></Faixa></ConsultarNfseFaixaEnvio>";
}

void TOrvoNFSeProviderPublica::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  TInfCancelamento& inf = Response.InfCancelamento;
  // Padding would turn a missing number into a request to cancel NFS-e zero.
  if (!EhNumeroPublica(inf.NumeroNFSe)) {
    AdicionarErroAbrasf(Response, Cod108, Desc108);
    return;
  }
  // Without the issue date the number would carry the year 1899.
  if (inf.DataEmissaoNFSe == 0) {
    AdicionarErroAbrasf(Response, Cod122, Desc122);
    return;
  }
  inf.NumeroNFSe = NumeroPublica(inf.NumeroNFSe);
  TOrvoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(Response);
}

void TOrvoNFSeProviderPublica::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string numero = rtl::FormatDateTime("yyyy", inf.DataEmissaoNFSe) + inf.NumeroNFSe.substr(4);
  const auto elemento = [&t](const char* nome, const std::string& valor) {
    return "<" + t + nome + ">" + valor + "</" + t + nome + ">";
  };
  // The start tag keeps its blank before the namespace text, as the city reads it.
  Response.ArquivoEnvio =
      "<" + p + "CancelarNfseEnvio " + Params.NameSpace + "><" + p + "Pedido><" + t + "InfPedidoCancelamento" +
      Params.IdAttr + "><" + t + "IdentificacaoNfse>" + elemento("Numero", numero) +
      elemento("Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
      elemento("CodigoMunicipio", ConfigGeral().CodIBGE) +
      elemento("CodigoVerificacao", EscaparValorAbrasf(inf.CodVerificacao)) + "</" + t + "IdentificacaoNfse>" +
      elemento("CodigoCancelamento", EscaparValorAbrasf(inf.CodCancelamento)) + Params.Motivo + "</" + t +
      "InfPedidoCancelamento></" + p + "Pedido></" + p + "CancelarNfseEnvio>";
}

void TOrvoNFSeProviderPublica::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmCancelarNFSe) return;
  TOrvoNFSeProviderABRASFv1::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderPublica::AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  TOrvoNFSeProviderABRASFv1::AssinarPedidoConsultaSituacao(Response);
  AssinaturaAposPrestadorPublica(Response.ArquivoEnvio);
}

void TOrvoNFSeProviderPublica::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  TOrvoNFSeProviderABRASFv1::AssinarPedidoConsultaLoteRps(Response);
  AssinaturaAposPrestadorPublica(Response.ArquivoEnvio);
}

void TOrvoNFSeProviderPublica::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  TOrvoNFSeProviderABRASFv1::AssinarPedidoConsultaNFSe(Response);
  AssinaturaAposPrestadorPublica(Response.ArquivoEnvio);
}

std::string TOrvoNFSeProviderPublica::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  if (t == TnfseNaturezaOperacao::no511) return "511 - ISS devido para outro município (Simples Nacional)";
  return TOrvoNFSeProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

}  // namespace orvo::nfse
