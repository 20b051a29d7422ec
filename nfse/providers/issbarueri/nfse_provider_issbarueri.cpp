// nfse/providers/issbarueri/nfse_provider_issbarueri.cpp — Barueri's settings, its file messages,
// its reply readers and its client table.
#include "nfse/providers/issbarueri/nfse_provider_issbarueri.h"

#include <cctype>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/issbarueri/nfse_issbarueri_codigos.h"
#include "nfse/providers/issbarueri/nfse_r_issbarueri.h"
#include "nfse/providers/issbarueri/nfse_w_issbarueri.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// Each operation: "nfe:<Op>" with the namespace of "nfe" on the envelope, the action the
// namespace + "/" + the operation, the result in "<Op>Result".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteBarueri() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfe:NFeLoteEnviarArquivo", TLocalNameSpace::Envelope, "NFeLoteEnviarArquivo", "",
     "nfe:MensagemXML", TEmpacotamento::CDATA, {"NFeLoteEnviarArquivoResult"}},
    {TMetodo::tmConsultarSituacao, "nfe:NFeLoteStatusArquivo", TLocalNameSpace::Envelope, "NFeLoteStatusArquivo", "",
     "nfe:MensagemXML", TEmpacotamento::CDATA, {"NFeLoteStatusArquivoResult"}},
    {TMetodo::tmConsultarLote, "nfe:NFeLoteBaixarArquivo", TLocalNameSpace::Envelope, "NFeLoteBaixarArquivo", "",
     "nfe:MensagemXML", TEmpacotamento::CDATA, {"NFeLoteBaixarArquivoResult"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "nfe:ConsultaNFeRecebidaPeriodo", TLocalNameSpace::Envelope,
     "ConsultaNFeRecebidaPeriodo", "", "nfe:MensagemXML", TEmpacotamento::CDATA,
     {"ConsultaNFeRecebidaPeriodoResult"}},
    {TMetodo::tmCancelarNFSe, "nfe:NFeLoteEnviarArquivo", TLocalNameSpace::Envelope, "NFeLoteEnviarArquivo", "",
     "nfe:MensagemXML", TEmpacotamento::CDATA, {"NFeLoteEnviarArquivoResult"}},
  };
  return linhas;
}

// The results are XML as they are: the Body's content only.
constexpr TPassoLimpeza kLimpezaBarueri[] = {{TTipoPassoLimpeza::ConteudoBody}};

constexpr const char* kAcaoBaseBarueri = "http://www.barueri.sp.gov.br/nfe/";

// "<nfe:Op><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>" + the message in CDATA +
// "</nfe:MensagemXML></nfe:Op>".
std::string ElementoBarueri(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string&, const std::string&,
                            const std::string& AMensagem) {
  const std::string op(AOperacao.Elemento);
  return "<" + op + "><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>" + EnvolverMensagemEmCDATA(AMensagem) +
         "</nfe:MensagemXML></" + op + ">";
}

const TTabelaCliente kClienteBarueri{OperacoesDoClienteBarueri, kAcaoBaseBarueri, kLimpezaBarueri, &ElementoBarueri};

// The CR LF lines of a text.
std::vector<std::string> LinhasBarueri(const std::string& ATexto) {
  std::vector<std::string> r;
  size_t inicio = 0;
  while (inicio < ATexto.size()) {
    size_t fim = ATexto.find("\r\n", inicio);
    if (fim == std::string::npos) fim = ATexto.size();
    r.push_back(ATexto.substr(inicio, fim - inicio));
    inicio = fim + 2;
  }
  return r;
}

std::string CampoDaLinhaBarueri(const std::vector<std::string>& ALinhas, size_t AIndice, int APos, int ALarg) {
  return AIndice < ALinhas.size() ? rtl::Trim(rtl::Utf8Copy(ALinhas[AIndice], APos, ALarg)) : std::string();
}

}  // namespace

void TOrvoNFSeProviderISSBarueri::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.Identificador.clear();
  g.UseCertificateHTTP = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.FormatoArqRecibo = TFormatoArq::tfaTxt;
  g.NumMaxRpsEnviar = 1000;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarServicoTomado = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "nfe";
  m.LoteRps.DocElemento = "NFeLoteEnviarArquivo";
  m.ConsultarSituacao.DocElemento = "NFeLoteStatusArquivo";
  m.ConsultarLote.DocElemento = "NFeLoteBaixarArquivo";
  m.ConsultarNFSe.DocElemento = "ConsultaNFeRecebidaPeriodo";
  m.GerarNSLoteRps = false;
  m.GerarPrestadorLoteRps = false;
  m.UsarNumLoteConsLote = false;
  UsarNameSpaceUnico(kBarueriNameSpace);
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSBarueri::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSBarueri>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSBarueri::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSBarueri>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSBarueri::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLDoMetodo(AMetodo);
  if (url.empty()) throw dfe::EOrvoDFeException("ERR_SEM_URL");
  return std::make_unique<TOrvoNFSeXWebserviceISSBarueri>(Owner(), AMetodo, url, "POST", "application/soap+xml",
                                                          kClienteBarueri,
                                                          std::string(" xmlns:nfe=\"") + kBarueriNameSpace + "\"");
}

std::string TOrvoNFSeProviderISSBarueri::Contribuinte() {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return ElementoComValor("InscricaoMunicipal", emitente.InscMun) + ElementoComValor("CPFCNPJContrib", emitente.CNPJ);
}

std::string TOrvoNFSeProviderISSBarueri::PedidoDeArquivo(const std::string& ANomeArquivo,
                                                         const std::string& AArquivo) {
  return std::string("<NFeLoteEnviarArquivo xmlns=\"") + kBarueriNameSpace + "\">" + Contribuinte() +
         ElementoComValor("NomeArquivoRPS", ANomeArquivo) + "<ApenasValidaArq>false</ApenasValidaArq>" +
         ElementoComValor("ArquivoRPSBase64", foundation::EncodeBase64(AArquivo)) + "</NFeLoteEnviarArquivo>";
}

// ---- The remittance ------------------------------------------------------------------------------

void TOrvoNFSeProviderISSBarueri::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const TNFSe& primeira = Owner().NotasFiscais().Items(0)->NFSe();
  const std::string identificacao = IdentificacaoRemessaBarueri(primeira);
  const std::string cabecalho = RegistroCabecalhoBarueri(Owner().Configuracoes().Geral().Emitente.InscMun,
                                                         VersaoLeiauteBarueri(*this), primeira);
  Params.Xml = cabecalho + "\r\n" + Params.Xml + RegistroRodapeBarueri(Params.Xml) + "\r\n";
  Response.ArquivoEnvio = PedidoDeArquivo("Rps-0" + identificacao + ".txt", Params.Xml);
}

void TOrvoNFSeProviderISSBarueri::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = rtl::Now();
    Response.Protocolo = Texto(raiz, "ProtocoloRemessa");
  });
}

// ---- Status of the remittance ------------------------------------------------------------------

void TOrvoNFSeProviderISSBarueri::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = std::string("<NFeLoteStatusArquivo xmlns=\"") + kBarueriNameSpace + "\">" + Contribuinte() +
                          ElementoComValor("ProtocoloRemessa", Response.Protocolo) + "</NFeLoteStatusArquivo>";
}

void TOrvoNFSeProviderISSBarueri::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* lista = Filho(raiz, "ListaNfeArquivosRPS");
    if (!lista) {
      AdicionarErroProprio(Response, Cod201, Desc201);
      Response.Sucesso = false;
      return;
    }
    Response.Data = dfe::resposta::DataHora(lista, "DataEnvioArq");
    Response.NumeroRps = Texto(lista, "CodigoRemessa");
    Response.Protocolo = Texto(lista, "NomeArqRetorno");
    Response.Situacao = Texto(lista, "SituacaoArq");
    bool ok = false;
    Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
  });
}

// ---- The returned file ---------------------------------------------------------------------------

void TOrvoNFSeProviderISSBarueri::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = std::string("<NFeLoteBaixarArquivo xmlns=\"") + kBarueriNameSpace + "\">" + Contribuinte() +
                          ElementoComValor("NomeArqRetorno", Response.Protocolo) + "</NFeLoteBaixarArquivo>";
}

void TOrvoNFSeProviderISSBarueri::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const std::string base64 = Texto(raiz, "ArquivoRPSBase64");
    if (base64.empty()) {
      AdicionarErroProprio(Response, Cod201, Desc201);
      Response.Sucesso = false;
      return;
    }
    const std::string retorno = rtl::Cp1252ToUtf8(foundation::DecodeBase64(base64));
    const std::vector<std::string> linhas = LinhasBarueri(retorno);
    for (const std::string& linha : linhas) {
      if (!LinhaComErrosBarueri(linha)) continue;
      for (const std::string& codigo : CodigosDaLinhaBarueri(linha)) {
        const int kind = StrToCodigoErroBarueri(codigo);
        AdicionarErroProprio(Response, codigo, CodigoErroDescricaoBarueri(kind), CodigoErroCorrecaoBarueri(kind));
      }
    }
    Response.Sucesso = Response.Erros.Count() == 0;

    const bool pmb004 = VersaoLeiauteBarueri(*this) == "PMB004";
    if (pmb004) {
      Response.NumeroRps = CampoDaLinhaBarueri(linhas, 1, Response.Sucesso ? 55 : 16, 10);
    } else if (!linhas.empty()) {
      const size_t pos = linhas[0].find("PMB002");
      Response.NumeroRps =
          pos == std::string::npos
              ? std::string()
              : rtl::Trim(foundation::SubstituirTextoRapido(linhas[0].substr(pos), "PMB002", ""));
    }
    if (!Response.Sucesso || linhas.size() < 2 || rtl::Utf8Length(linhas[0]) <= 26) return;

    Response.Situacao = "1";
    Response.DescSituacao = "Arquivo Importado";
    Response.Protocolo = CampoDaLinhaBarueri(linhas, 1, 27, 24);
    Response.NumeroNota = CampoDaLinhaBarueri(linhas, 1, 7, 6);
    Response.SerieRps = CampoDaLinhaBarueri(linhas, 1, 51, 4);
    Response.SerieNota = CampoDaLinhaBarueri(linhas, 1, 2, 5);
    Response.idNota = CampoDaLinhaBarueri(linhas, 1, 1629, 50);
    Response.Data = DataDoRegistroBarueri(CampoDaLinhaBarueri(linhas, 1, 13, 8), CampoDaLinhaBarueri(linhas, 1, 21, 6),
                                          "DataEmissao", "HoraEmissao");
    const std::string documento = CampoDaLinhaBarueri(linhas, 1, 94, 14);
    // The note's page: the city's own address, unless the municipality table names another for
    // the environment ("ProLinkURL"/"HomLinkURL"), as a local homologation city does.
    const bool producao = ConfigGeral().Ambiente == dfe::TOrvoTipoAmbiente::taProducao;
    std::string pagina = producao ? ConfigWebServices().Producao.LinkURL : ConfigWebServices().Homologacao.LinkURL;
    if (pagina.empty()) pagina = producao ? PaginaProducao : PaginaTeste;
    // The query values come from the city's file: percent-encoded, so they cannot change the address.
    Response.Link = pagina + "?codigoautenticidade=" + SegmentoDeCaminhoNFSe(Response.Protocolo) +
                    "&numdoc=" + SegmentoDeCaminhoNFSe(documento);
    // A page that does not come is a connection failure, not a reply that does not read.
    std::string pagina_lida;
    try {
      pagina_lida = Owner().SSL().HTTPGet(Response.Link);
    } catch (const std::exception& e) {
      Response.Sucesso = false;
      AdicionarErroProprio(Response, Cod999, DescricaoDaFalhaDoServico(e));
      return;
    }
    Response.SetXmlRetorno(pagina_lida);
    // The download is the note only when it is the city's document of it: an empty body, a web
    // page or anything else came without the note, which is then not taken (nor saved) at all.
    if (pagina_lida.find("<ConsultarNfeServPrestadoResposta") == std::string::npos) {
      const std::string inicio = rtl::Trim(pagina_lida.substr(0, 512));
      std::string minusculas = inicio;
      for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const char* veio = inicio.empty()                                                                   ? "veio vazio"
                         : minusculas.find("<html") != std::string::npos || minusculas.starts_with("<!doctype")
                             ? "trouxe uma página HTML"
                             : "não trouxe o documento da nota (ConsultarNfeServPrestadoResposta)";
      Response.Sucesso = false;
      AdicionarErroProprio(Response, Cod999,
                           "O download da NFS-e " + Response.NumeroNota + " (" + Response.Link + ") " + veio +
                               ": nenhuma nota foi registrada; consulte-a mais tarde");
      return;
    }
    const std::string nfse = foundation::GarantirXmlUtf8(foundation::TirarPrologoXml(pagina_lida));
    TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(Response.NumeroRps);
    GravarArquivoNfse(*GuardarXmlNfse(nota, nfse));
  });
}

// ---- Cancellation --------------------------------------------------------------------------------

void TOrvoNFSeProviderISSBarueri::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (!ConferirPedido(Response,
                      {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                       {inf.CodCancelamento.empty(), Cod109, Desc109},
                       {inf.MotCancelamento.empty(), Cod110, Desc110},
                       {notas.Count() == 0, Cod002, Desc002}},
                      TModoConferencia::Todas)) {
    Response.Sucesso = false;
    return;
  }
  std::string identificacao;
  TNotaFiscal* nota = nullptr;
  if (inf.NumeroRps > 0) {
    identificacao = std::to_string(inf.NumeroRps);
    nota = notas.FindByRps(identificacao);
  } else {
    identificacao = inf.NumeroNFSe;
    nota = notas.FindByNFSe(identificacao);
  }
  // Never another note: cancelling the first one in its place could cancel the wrong NFS-e.
  if (!nota) {
    AdicionarErroProprio(Response, Cod002,
                         inf.NumeroRps > 0 ? "Nenhuma nota do componente com o RPS " + identificacao + "."
                                           : "Nenhuma nota do componente com a NFS-e " + identificacao + ".");
    Response.Sucesso = false;
    return;
  }
  TNFSe& n = nota->NFSe();
  n.StatusRps = TStatusRPS::srCancelado;
  n.MotivoCancelamento = inf.MotCancelamento;
  n.CodigoCancelamento = inf.CodCancelamento;
  nota->GerarXML();
  nota->XmlRps = foundation::TirarPrologoXml(nota->XmlRps);
  GravarArquivoRps(*nota);
  Response.ArquivoEnvio = PedidoDeArquivo("Rps-Canc-" + identificacao + ".txt", nota->XmlRps);
}

void TOrvoNFSeProviderISSBarueri::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = rtl::Now();
    Response.Protocolo = Texto(raiz, "ProtocoloRemessa");
    // The city takes the cancellation as a remittance: only its protocol says it was received.
    if (Response.Erros.Count() == 0 && rtl::Trim(Response.Protocolo).empty())
      CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe,
                                "o protocolo da remessa (ProtocoloRemessa)");
  });
}

// ---- Services taken --------------------------------------------------------------------------------

void TOrvoNFSeProviderISSBarueri::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  std::string corpo;
  if (!inf.CNPJTomador.empty()) corpo += ElementoComValor("CPFCNPJTomador", inf.CNPJTomador);
  if (inf.DataInicial > 0 && inf.DataFinal > 0)
    corpo += ElementoComValor("DataInicial", rtl::FormatDateTime("yyyy-mm-dd", inf.DataInicial)) +
             ElementoComValor("DataFinal", rtl::FormatDateTime("yyyy-mm-dd", inf.DataFinal));
  if (!inf.CNPJPrestador.empty()) corpo += ElementoComValor("CPFCNPJPrestador", inf.CNPJPrestador);
  corpo += ElementoComValor("Pagina", std::to_string(inf.Pagina));
  Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  Response.ArquivoEnvio =
      std::string("<NFeRecebidaPeriodo xmlns=\"") + kBarueriNameSpace + "\">" + corpo + "</NFeRecebidaPeriodo>";
}

void TOrvoNFSeProviderISSBarueri::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  Owner().NotasFiscais().Clear();
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "");
    const TOrvoXmlNode* lista = Filho(raiz, "ListaNfe");
    LerListaMensagens(lista ? lista : raiz, Response, "ListaMensagemRetorno", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* pai = lista ? lista : raiz;
    const auto comps = pai->Childrens().FindAllAnyNs("CompNfe");
    if (comps.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    for (const TOrvoXmlNode* comp : comps) {
      const std::string numero = Texto(Filho(Filho(comp, "Nfe"), "InfNFe"), "NumeroNfe");
      TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(numero);
      GravarArquivoNfse(*GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp)));
    }
  });
}

// ---- Codes -----------------------------------------------------------------------------------------

std::string TOrvoNFSeProviderISSBarueri::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  return SituacaoLoteRpsBarueriParaStr(t);
}
TSituacaoLoteRps TOrvoNFSeProviderISSBarueri::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  // Only a code of the table is known: any other text is no situation (not "waiting").
  const TSituacaoLoteRps situacao = StrParaSituacaoLoteRpsBarueri(s);
  ok = SituacaoLoteRpsBarueriParaStr(situacao) == s;
  return situacao;
}
std::string TOrvoNFSeProviderISSBarueri::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  return SituacaoLoteRpsBarueriDescricao(t);
}
std::string TOrvoNFSeProviderISSBarueri::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  return TipoTributacaoRPSBarueriParaStr(t);
}
TTipoTributacaoRPS TOrvoNFSeProviderISSBarueri::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  ok = true;
  return StrParaTipoTributacaoRPSBarueri(s);
}

void TOrvoNFSeProviderISSBarueri::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                    const std::string& AListTag, const std::string&) {
  const TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  if (!lista) return;
  const std::string codigo = Texto(lista, "Codigo");
  if (codigo == "OK200") return;
  AdicionarErroProprio(Response, codigo, Texto(lista, "Mensagem"), Texto(lista, "Correcao"));
}

}  // namespace orvo::nfse
