// nfse/providers/geisweb/nfse_provider_geisweb.cpp — GeisWeb's settings, messages, reply readers
// and rpc/encoded client.
#include "nfse/providers/geisweb/nfse_provider_geisweb.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/geisweb/nfse_r_geisweb.h"
#include "nfse/providers/geisweb/nfse_w_geisweb.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

std::string HostGeisWeb() { return std::string("www.") + kGeisWebURL + ".com.br"; }

constexpr TPassoLimpeza kLimpezaGeisWeb[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},       {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::Aparar},
};

const TTabelaCodigosMembro<TnfseRegimeEspecialTributacao, 4> kRegimeGeisWeb{
    {TnfseRegimeEspecialTributacao::retSimplesNacional, TnfseRegimeEspecialTributacao::retMicroempresarioIndividual,
     TnfseRegimeEspecialTributacao::retImune, TnfseRegimeEspecialTributacao::retOutros},
    {"1", "2", "4", "6"},
    {"Simples Nacional", "Microempresário Individual (MEI)", "Imune", "Outros/Sem Vinculo"}};

std::string CnpjDigitosGeisWeb(TOrvoNFSeX& AOwner) {
  return foundation::FiltrarDigitos(AOwner.Configuracoes().Geral().Emitente.CNPJ);
}

bool Reforma(TOrvoNFSeXProvider& AProvedor) { return AProvedor.ConfigGeral().Versao == TVersaoNFSe::ve101; }

}  // namespace

std::string NameSpaceRpsGeisWeb(TVersaoNFSe AVersao) {
  return "http://" + HostGeisWeb() +
         (AVersao == TVersaoNFSe::ve101 ? "/xsd/envio_lote_rps_reforma.xsd" : "/xsd/envio_lote_rps.xsd");
}

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceGeisWeb::AliasCidade() const {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(Owner().Provider().get());
  return provedor ? provedor->ConfigGeral().Params.ValorParametro("AliasCidade") : std::string();
}

std::string TOrvoNFSeXWebserviceGeisWeb::Urn() const {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(Owner().Provider().get());
  const std::string reforma = provedor && Reforma(*provedor) ? "reforma/" : "";
  const std::string ambiente =
      EmProducaoAgora(Owner()) ? "producao/" + reforma + AliasCidade() : "homologacao/" + reforma + "modelo";
  return "urn:https://" + HostGeisWeb() + "/" + ambiente + "/webservice/GeisWebServiceImpl.php";
}

std::string TOrvoNFSeXWebserviceGeisWeb::Chamar(const char* AElemento, const char* AParametro, const char* AAcao,
                                                const char* AResposta, const std::string& AMSG) {
  MsgOrig = AMSG;
  const std::string elemento = std::string("geis:") + AElemento;
  const std::string corpo = "<" + elemento + NameSpace() + "><" + AParametro + " xsi:type=\"xsd:string\">" +
                            EscaparMensagem(AMSG) + "</" + AParametro + "></" + elemento + ">";
  return EnviarRequisicao(SoapAction() + AAcao, corpo, {AResposta, AResposta},
                          {"soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TOrvoNFSeXWebserviceGeisWeb::RecepcionarSincrono(const std::string&, const std::string& AMSG) {
  return Chamar("EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRpsResposta", AMSG);
}
std::string TOrvoNFSeXWebserviceGeisWeb::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Chamar("ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps", "ConsultaLoteRpsResposta", AMSG);
}
std::string TOrvoNFSeXWebserviceGeisWeb::ConsultarNFSe(const std::string&, const std::string& AMSG) {
  return Chamar("ConsultaNfseRequest", "ConsultaNfse", "ConsultaNfse", "ConsultaNfseResposta", AMSG);
}
std::string TOrvoNFSeXWebserviceGeisWeb::ConsultarLinkNFSe(const std::string&, const std::string& AMSG) {
  return Chamar("GeraPDFNFSeRequest", "GeraPDFNFSe", "GeraPDFNFSe", "GeraPDFNFSeResposta", AMSG);
}
std::string TOrvoNFSeXWebserviceGeisWeb::Cancelar(const std::string&, const std::string& AMSG) {
  return Chamar("CancelaNfseRequest", "CancelaNfse", "CancelaNfse", "CancelaNfseResposta", AMSG);
}

std::string TOrvoNFSeXWebserviceGeisWeb::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaGeisWeb, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(t); });
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderGeisWeb::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  FpURL = kGeisWebURL;
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarNfse = s.ConsultarLinkNfse = s.CancelarNfse = true;
  ConfigAssinar().Rps = true;
  const bool reforma = Reforma(*this);
  UsarNameSpaceUnico(NameSpaceRpsGeisWeb(g.Versao));
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = true;
  m.XmlRps.DocElemento = "Rps";
  m.XmlRps.InfElemento = "Rps";
  UsarSchemaUnico("***");
  TConfigSchemas& sc = ConfigSchemas();
  sc.Validar = true;
  sc.RecepcionarSincrono = reforma ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd";
  sc.ConsultarLote = "consulta_lote_rps.xsd";
  sc.ConsultarNFSe = "consulta_nfse.xsd";
  sc.CancelarNFSe = "cancela_nfse.xsd";
  sc.ConsultarLinkNFSe = "baixa_nfse_pdf.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGeisWeb::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_GeisWeb>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGeisWeb::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_GeisWeb>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGeisWeb::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceGeisWeb>(*this, Owner(), AMetodo, "text/xml");
}

std::string TOrvoNFSeProviderGeisWeb::AjustarTagRps(const std::string& AXml) {
  const std::string conteudo = ConteudoDoPrimeiroElemento(AXml, "Rps").value_or("");
  return "<Rps xmlns=\"" + ConfigMsgDados().XmlRps.xmlns + "\">" + conteudo + "</Rps>";
}

void TOrvoNFSeProviderGeisWeb::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmConsultarLinkNFSe) return;
  if (AMetodo == TMetodo::tmRecepcionarSincrono && Reforma(*this)) return;
  TOrvoNFSeProviderProprio::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderGeisWeb::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = "<EnviaLoteRps" + Params.NameSpace + ">" +
                          ElementoComValor("CnpjCpf", CnpjDigitosGeisWeb(Owner())) +
                          ElementoComValor("NumeroLote", Response.NumeroLote) + Params.Xml + "</EnviaLoteRps>";
}

// ---- Messages and replies -------------------------------------------------------------------------

void TOrvoNFSeProviderGeisWeb::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                 const std::string&, const std::string&) {
  if (!RootNode) return;
  for (const TOrvoXmlNode* msg : RootNode->Childrens().FindAllAnyNs("Msg"))
    AdicionarErroProprio(Response, Texto(msg, "Erro"), Texto(msg, "Status"));
}

bool TOrvoNFSeProviderGeisWeb::GuardarNotasDaResposta(const TOrvoXmlNode* ARaiz, const char* AElemento,
                                                      TNFSeWebserviceResponse& Response) {
  const auto elementos = ARaiz->Childrens().FindAllAnyNs(AElemento);
  if (elementos.empty()) return false;
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (const TOrvoXmlNode* el : elementos) {
    const TOrvoXmlNode* idNfse = Filho(el, "IdentificacaoNfse");
    std::string numeroRps = Texto(idNfse, "NumeroRps");
    if (numeroRps.empty()) numeroRps = Texto(Filho(el, "IdentificacaoRps"), "NumeroRps");
    if (const rtl::TDateTime data = dfe::resposta::DataHora(el, "DataLancamento", TOrvoTipoCampo::tcDatVcto); data != 0)
      Response.Data = data;
    const std::string link = Texto(el, "LinkConsulta");
    if (!link.empty()) Response.Link = foundation::SubstituirTextoRapido(link, "&amp;", "&");
    if (idNfse) {
      Response.NumeroNota = Texto(idNfse, "NumeroNfse");
      Response.CodigoVerificacao = Texto(idNfse, "CodigoVerificacao");
    }
    TNotaFiscal* nota = GuardarXmlNfse(numeroRps.empty() ? nullptr : notas.FindByRps(numeroRps), XmlDoNoComNameSpaces(el));
    if (idNfse) {
      nota->NFSe().Numero = Response.NumeroNota;
      nota->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
    }
    GravarArquivoNfse(*nota);
  }
  return true;
}

void TOrvoNFSeProviderGeisWeb::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!GuardarNotasDaResposta(raiz, "Nfse", Response)) {
      Response.Sucesso = false;
      AdicionarErroProprio(Response, Cod203, Desc203);
    }
  });
}

void TOrvoNFSeProviderGeisWeb::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroLote.empty(), Cod111, Desc111}})) return;
  const std::string cnpj = CnpjDigitosGeisWeb(Owner());
  Response.ArquivoEnvio = "<ConsultaLoteRps>" + ElementoComValor("CnpjCpf", cnpj) + "<Consulta>" +
                          ElementoComValor("CnpjCpfPrestador", cnpj) + ElementoComValor("NumeroLote", Response.NumeroLote) +
                          "</Consulta></ConsultaLoteRps>";
}

void TOrvoNFSeProviderGeisWeb::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!GuardarNotasDaResposta(raiz, "Rps", Response)) AdicionarErroProprio(Response, Cod208, Desc208);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderGeisWeb::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (!ConferirPedido(Response, {{inf.NumeroIniNFSe.empty(), Cod108, Desc108}})) return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  const std::string inicial = foundation::FiltrarDigitos(inf.NumeroIniNFSe);
  std::string final_ = foundation::FiltrarDigitos(inf.NumeroFinNFSe);
  if (inicial == final_) {
    inf.NumeroFinNFSe.clear();
    final_.clear();
  }
  const bool semDatas = inf.DataInicial == 0 && inf.DataFinal == 0;
  std::string selecao;
  if (!inicial.empty() && final_.empty() && semDatas)
    selecao = ElementoComValor("NumeroNfse", inicial) + "<DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>";
  else if (!inicial.empty() && !final_.empty() && semDatas)
    selecao = "<NumeroNfse/><DtInicial/><DtFinal/>" + ElementoComValor("NumeroInicial", inicial) +
              ElementoComValor("NumeroFinal", final_);
  else if (inicial.empty() && final_.empty() && inf.DataInicial > 0 && inf.DataFinal > 0)
    selecao = "<NumeroNfse/>" + ElementoComValor("DtInicial", rtl::FormatDateTime("yyyy-mm-dd", inf.DataInicial)) +
              ElementoComValor("DtFinal", rtl::FormatDateTime("yyyy-mm-dd", inf.DataFinal)) +
              "<NumeroInicial/><NumeroFinal/>";
  const std::string cnpj = CnpjDigitosGeisWeb(Owner());
  Response.ArquivoEnvio = "<ConsultaNfse>" + ElementoComValor("CnpjCpf", cnpj) + "<Consulta>" +
                          ElementoComValor("CnpjCpfPrestador", cnpj) + selecao +
                          ElementoComValor("Pagina", std::to_string(inf.Pagina)) + "</Consulta></ConsultaNfse>";
}

void TOrvoNFSeProviderGeisWeb::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    if (!GuardarNotasDaResposta(raiz, "Nfse", Response)) AdicionarErroProprio(Response, Cod203, Desc203);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderGeisWeb::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  MontarPedidoConsultaNFSePorNumero(Response);
}

void TOrvoNFSeProviderGeisWeb::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaConsultaNFSePorNumero(Response);
}

void TOrvoNFSeProviderGeisWeb::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  const std::string& cnpj = Owner().Configuracoes().Geral().Emitente.CNPJ;
  if (!ConferirPedido(Response, {{cnpj.empty(), Cod130, Desc130},
                                 {inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.CnpjCpfToma.empty(), Cod127, Desc127}}))
    return;
  // The emitter's CNPJ as stored, punctuation included: this message alone takes it so.
  Response.ArquivoEnvio = "<GeraPDFNFSe>" + ElementoComValor("CnpjCpf", cnpj) + "<Baixa>" +
                          ElementoComValor("NumeroNfse", inf.NumeroNFSe) + ElementoComValor("Tomador", inf.CnpjCpfToma) +
                          "</Baixa></GeraPDFNFSe>";
}

void TOrvoNFSeProviderGeisWeb::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.NumeroNota = Texto(raiz, "NumeroNfse");
    Response.Link = foundation::SubstituirTextoRapido(Texto(raiz, "Link"), "&amp;", "&");
  });
}

void TOrvoNFSeProviderGeisWeb::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108}})) return;
  const std::string cnpj = CnpjDigitosGeisWeb(Owner());
  Response.ArquivoEnvio = "<CancelaNfse>" + ElementoComValor("CnpjCpf", cnpj) + "<Cancela>" +
                          ElementoComValor("CnpjCpfPrestador", cnpj) + ElementoComValor("NumeroNfse", inf.NumeroNFSe) +
                          "</Cancela></CancelaNfse>";
}

void TOrvoNFSeProviderGeisWeb::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.NumeroLote = Texto(raiz, "NumeroLote");
    if (!GuardarNotasDaResposta(raiz, "Nfse", Response)) AdicionarErroProprio(Response, Cod203, Desc203);
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    // The confirmation is the note asked for, returned cancelled (its TipoLancamento "C"): a
    // returned note of another number, or one still in force, confirms nothing.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    std::string outra;
    for (const TOrvoXmlNode* el : raiz->Childrens().FindAllAnyNs("Nfse")) {
      const std::string numero = rtl::Trim(Texto(Filho(el, "IdentificacaoNfse"), "NumeroNfse"));
      if (!MesmoNumeroDeNota(numero, pedida)) {
        if (outra.empty()) outra = numero;
        continue;
      }
      if (rtl::Trim(Texto(Filho(el, "Servico"), "TipoLancamento")) == "C") {
        Response.NumeroNota = numero;
        Response.SucessoCanc = true;
        return;
      }
    }
    CancelamentoNaoConfirmado(Response, pedida,
                              outra.empty() ? std::string("o lançamento cancelado (TipoLancamento \"C\")")
                                            : "o lançamento cancelado: a resposta é da NFS-e " + outra);
    Response.Sucesso = false;
  });
}

// ---- Regime codes --------------------------------------------------------------------------------

std::string TOrvoNFSeProviderGeisWeb::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimeGeisWeb.Codigo(t);
}

TnfseRegimeEspecialTributacao TOrvoNFSeProviderGeisWeb::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimeGeisWeb.Valor(ok, s);
}

std::string TOrvoNFSeProviderGeisWeb::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  return kRegimeGeisWeb.Descricao(t);
}

}  // namespace orvo::nfse
