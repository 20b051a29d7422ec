// mdfe/mdfe_web_services.cpp
#include "mdfe/mdfe_web_services.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dfe/dfe_util.h"
#include "dfe/dfe_web_services_base.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_proc.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_cons_reci_dfe.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

namespace {

using dfe::ConteudoDoRetorno;
using dfe::VersaoComPonto;

std::string AtributoNamespace() { return std::string("xmlns=\"") + kNamespaceMDFe + "\""; }

// One element with its text escaped, so a free text keeps the message well-formed.
std::string Elemento(std::string_view tag, std::string_view texto) {
  std::string s = "<";
  s.append(tag).append(">").append(foundation::TraduzirEntidadesXml(texto)).append("</").append(tag).append(">");
  return s;
}

// The MDFe element of a text (signed or processed), with its tags; empty when it holds none.
std::string ElementoMDFe(const std::string& xml) {
  const size_t inicio = xml.find("<MDFe");
  const size_t fim = xml.find("</MDFe>");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return "";
  return xml.substr(inicio, fim + 7 - inicio);
}

}  // namespace

TManifesto* ManifestoDaChave(TManifestos& lista, const std::string& chave) { return dfe::DocumentoDaChave(lista, chave); }

// ---- Request messages ------------------------------------------------------------------------

std::string TConsSitMDFe::GerarXML() const {
  return "<consSitMDFe " + AtributoNamespace() + " versao=\"" + foundation::TraduzirEntidadesXml(Versao) + "\">" +
         Elemento("tpAmb", dfe::TipoAmbienteParaTexto(tpAmb)) + Elemento("xServ", "CONSULTAR") +
         Elemento("chMDFe", chMDFe) + "</consSitMDFe>";
}

std::string TConsSitMDFe::ObterNomeArquivo() const { return foundation::FiltrarDigitos(chMDFe) + "-ped-sit.xml"; }

std::string TConsMDFeNaoEnc::GerarXML() const {
  const std::string digitos = foundation::FiltrarDigitos(CNPJCPF);
  return "<consMDFeNaoEnc " + AtributoNamespace() + " versao=\"" + foundation::TraduzirEntidadesXml(Versao) + "\">" +
         Elemento("tpAmb", dfe::TipoAmbienteParaTexto(tpAmb)) + Elemento("xServ", "CONSULTAR NÃO ENCERRADOS") +
         Elemento(digitos.size() == 14 ? "CNPJ" : "CPF", digitos) + "</consMDFeNaoEnc>";
}

// ---- TMDFeWebService -------------------------------------------------------------------------------

TMDFeWebService::TMDFeWebService(TOrvoMDFe* AOwner) : dfe::TDFeWebService(AOwner) {
  HeaderElement = "mdfeCabecMsg";
  BodyElement = "mdfeDadosMsg";
}

TOrvoMDFe& TMDFeWebService::OrvoMDFe() const { return *static_cast<TOrvoMDFe*>(FPDFeOwner); }

TConfiguracoesMDFe& TMDFeWebService::ConfiguracoesMDFe() const { return OrvoMDFe().Configuracoes(); }

void TMDFeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeIdle;
  if (FPDFeOwner) FPDFeOwner->SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  OrvoMDFe().SetStatus(FPStatus);
}

void TMDFeWebService::EncerrarServico() { OrvoMDFe().SetStatus(TStatusOrvoMDFe::stMDFeIdle); }

void TMDFeWebService::DefinirURLPara(int ACUF, TOrvoTipoAmbiente AAmbiente, double AVersao) {
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = AVersao;
  try {
    FPDFeOwner->LerServicoDeParams("MDFe", dfe::SiglaUFPorCodigo(ACUF), AAmbiente, LayOutMDFeParaServico(FPLayout),
                                   versao, FPURL);
  } catch (const dfe::EOrvoDFeException& e) {
    // A service the list does not offer at this version has no address: the template then
    // names the client that has none ("URL não definida para: "). Any other fault of the list
    // (a missing section, a circular redirection) is raised as it is.
    if (std::string_view(e.what()).rfind("URL para o serviço", 0) != 0) throw;
    FPURL.clear();
  }
  FPVersaoServico = VersaoComPonto(versao);
}

void TMDFeWebService::DefinirURL() {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  DefinirURLPara(conf.WebServices().UFCodigo(), conf.WebServices().Ambiente,
                 VersaoMDFeParaNumero(conf.Geral().VersaoDF()));
}

void TMDFeWebService::DefinirServicoPorNome(const std::string& ANomeServico, const std::string& AAcao) {
  FPServico = PrefixoWsdl() + ANomeServico;
  FPSoapAction = FPServico + "/" + AAcao;
}

std::string TMDFeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = OrvoMDFe().LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

std::string TMDFeWebService::SiglaUF(int ACUF) { return ACUF > 0 ? dfe::SiglaUFPorCodigo(ACUF) : std::string(); }

std::string TMDFeWebService::DataHora(rtl::TDateTime AValor) {
  return AValor == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AValor);
}

void TMDFeWebService::AplicarProtocolo(TManifesto& m, const TProtocoloMDFe& prot, bool compor,
                                       const std::string& documento, bool digestSemCaixa) {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  TMDFe& mdfe = m.MDFe();
  if (conf.Geral().ValidarDigest &&
      !dfe::DigestDaAutorizacaoConfere(prot.cStat, prot.digVal, mdfe.signature.DigestValue,
                                       dfe::TDigestDoDocumento::DoEnvio, digestSemCaixa))
    throw EOrvoMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
  dfe::TProcDFe& p = mdfe.procMDFe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chDFe = prot.chMDFe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  if (!compor) return;

  dfe::TProcDFe processado(FPVersaoServico, AtributoNamespace(), "mdfeProc", "MDFe");
  processado.XML_DFe = ElementoMDFe(documento);
  processado.XML_prot = prot.XML_prot;
  // A document part that cannot be joined leaves the manifest's text as it was rather than
  // emptying it and saving it empty.
  const std::string xml = processado.XML_DFe.empty() ? std::string() : processado.GerarXML();
  if (!xml.empty()) m.SetXMLOriginal(xml);
  TArquivosConfMDFe& arquivos = conf.Arquivos();
  if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !m.Processado())) return;
  GravarProcessado(m);
}

void TMDFeWebService::GravarProcessado(TManifesto& m) {
  // The file the manifest came from is replaced whole (temporary file, flush, rename), so a
  // crash leaves either the signed or the authorised manifest, never a half-written one.
  std::error_code erro;
  if (!m.NomeArq().empty() && std::filesystem::exists(m.NomeArq(), erro))
    OrvoMDFe().Gravar(m.NomeArq(), m.XMLOriginal());
  if (m.NomeArq() != m.CalcularNomeArquivoCompleto()) m.GravarXML();
}

// ---- Service status -------------------------------------------------------------------------------

TMDFeStatusServico::TMDFeStatusServico(TOrvoMDFe* AOwner) : TStatusServicoComum(AOwner) { Clear(); }

void TMDFeStatusServico::Clear() {
  TStatusServicoComum::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeStatusServico;
  FPLayout = TLayOutMDFe::LayMDFeStatusServico;
  LimparStatusServico();
}

void TMDFeStatusServico::DefinirServicoEAction() { DefinirServicoPorNome("MDFeStatusServico", "mdfeStatusServicoMDF"); }

void TMDFeStatusServico::DefinirDadosMsg() {
  dfe::TConsStatServ cons(FPVersaoServico, AtributoNamespace(), "MDFe", false);
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.cUF = FPConfiguracoes->WebServices().UFCodigo();
  FPDadosMsg = cons.GerarXML();
}

bool TMDFeStatusServico::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"mdfeStatusServicoMDFResult"}, FPRetornoWS);
  ExigirResposta();
  dfe::TRetConsStatServ ret("MDFe");
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  TomarStatus(ret);
  ConcluirStatus();
  return cStat == 107;
}

// ---- Authorisation --------------------------------------------------------------------------------

namespace {

// The layout version of the first manifest, or the configured one for an empty list.
TVersaoMDFe VersaoDoLote(TManifestos& lista, TVersaoMDFe configurada) {
  if (lista.Count() == 0) return configurada;
  bool ok = false;
  return NumeroParaVersaoMDFe(ok, lista.Items(0)->MDFe().infMDFe.versao);
}

// The state of the first manifest (the configured one for an empty list); a manifest made for
// another environment than the configured one is refused.
int UFDoLote(TManifestos& lista, TConfiguracoesMDFe& conf) {
  if (lista.Count() == 0) return conf.WebServices().UFCodigo();
  const TMDFe& primeiro = lista.Items(0)->MDFe();
  if (primeiro.Ide.tpAmb != conf.WebServices().Ambiente)
    throw EOrvoMDFeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  return primeiro.Ide.cUF;
}

}  // namespace

TMDFeRecepcao::TMDFeRecepcao(TOrvoMDFe* AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos) {
  Clear();
}

TMDFeRecepcao::~TMDFeRecepcao() = default;

std::string TMDFeRecepcao::Lote() const { return rtl::Trim(FLote); }
std::string TMDFeRecepcao::Recibo() const { return rtl::Trim(FRecibo); }

void TMDFeRecepcao::Clear() {
  TMDFeWebService::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeRecepcao;
  FPLayout = TLayOutMDFe::LayMDFeRecepcao;
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  FRecibo.clear();
  FProtocolo.clear();
  FMsgUnZip.clear();
  dhRecbto = 0;
  TMed = 0;
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FRetornoSincrono = std::make_unique<TRetConsSitMDFe>(FPVersaoServico);
  FRetorno = std::make_unique<dfe::TretEnvDFe>();
}

void TMDFeRecepcao::PrepararServico() {
  Sincrono = true;
  FVersaoDF = VersaoDoLote(FManifestos, ConfiguracoesMDFe().Geral().VersaoDF());
  TMDFeWebService::PrepararServico();
}

void TMDFeRecepcao::DefinirURL() {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  cUF = UFDoLote(FManifestos, conf);
  FPLayout = Sincrono ? TLayOutMDFe::LayMDFeRecepcaoSinc : TLayOutMDFe::LayMDFeRecepcao;
  TpAmb = conf.WebServices().Ambiente;
  DefinirURLPara(cUF, TpAmb, VersaoMDFeParaNumero(FVersaoDF));
}

void TMDFeRecepcao::DefinirServicoEAction() {
  if (Sincrono)
    DefinirServicoPorNome("MDFeRecepcaoSinc", "mdfeRecepcao");
  else
    DefinirServicoPorNome("MDFeRecepcao", "mdfeRecepcaoLote");
}

void TMDFeRecepcao::DefinirDadosMsg() {
  const int quantidade = FManifestos.Count();
  if (Sincrono) {
    if (quantidade > 1)
      DispararExcecao("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                      std::to_string(quantidade));
    FMsgUnZip = quantidade == 0 ? std::string() : ElementoMDFe(FManifestos.Items(0)->XMLAssinado());
    // The signed manifest's own UTF-8 bytes are zipped: its signature covers exactly them.
    FPDadosMsg = foundation::EncodeBase64(foundation::ComprimirTextoGZip(FMsgUnZip));
    FPDadosMsgArquivo = FMsgUnZip;
  } else {
    std::string documentos;
    for (int i = 0; i < quantidade; ++i) documentos += ElementoMDFe(FManifestos.Items(i)->XMLAssinado());
    FPDadosMsg = "<enviMDFe " + AtributoNamespace() + " versao=\"" + FPVersaoServico + "\">" +
                 Elemento("idLote", Lote()) + documentos + "</enviMDFe>";
    FMsgUnZip = FPDadosMsg;
  }
  if (FPDadosMsg.size() > kTamanhoMaximoDados)
    DispararExcecao("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: " +
                    std::to_string(FPDadosMsg.size() / 1024) + " Kbytes");
  FRecibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
  FPRetWS = rtl::Trim(ConteudoDoRetorno({"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"}, FPRetornoWS));
  ExigirResposta();
  if (!Sincrono) {
    FRetorno->XmlRetorno = FPRetWS;
    dfe::resposta::ExigirLeitura(FRetorno->LerXml());
    versao = FRetorno->versao;
    TpAmb = FRetorno->tpAmb;
    verAplic = FRetorno->verAplic;
    cStat = FRetorno->cStat;
    xMotivo = FRetorno->xMotivo;
    cUF = FRetorno->cUF;
    dhRecbto = FRetorno->infRec.dhRecbto;
    TMed = FRetorno->infRec.tMed;
    FRecibo = FRetorno->infRec.nRec;
    FPMsg = xMotivo;
    return cStat == 103;
  }

  // The synchronous reply (retMDFe) has the shape of a situation reply: the same fields under
  // its own root, which its errors name.
  TRetConsSitMDFe& ret = *FRetornoSincrono;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // The protocol is of the document sent, or the reply is about another one and gives none of
  // its results.
  TManifesto* m = dfe::DocumentoDoProtocolo(FManifestos, ret.protMDFe.chDFe, ret.protMDFe.cStat);
  // A refusal's protocol gives nothing, yet it is of a manifest sent or the refusal is not ours.
  dfe::DocumentoDoProtocolo(FManifestos, ret.chMDFeDoProtocolo, 0);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cUF = ret.cUF;
  dhRecbto = ret.protMDFe.dhRecbto;
  cStat = ret.protMDFe.cStat > 0 ? ret.protMDFe.cStat : ret.cStat;
  xMotivo = !ret.protMDFe.xMotivo.empty() ? ret.protMDFe.xMotivo : ret.xMotivo;
  FPMsg = xMotivo;
  if (!(ret.cStat == 100 && TOrvoMDFe::cStatProcessado(ret.protMDFe.cStat))) return false;
  FProtocolo = ret.protMDFe.nProt;
  dhRecbto = ret.protMDFe.dhRecbto;
  if (m) {
    TProtocoloMDFe prot;
    prot.tpAmb = ret.tpAmb;
    prot.verAplic = ret.verAplic;
    prot.chMDFe = ret.protMDFe.chDFe;
    prot.dhRecbto = ret.protMDFe.dhRecbto;
    prot.nProt = ret.protMDFe.nProt;
    prot.digVal = ret.protMDFe.digVal;
    prot.cStat = ret.protMDFe.cStat;
    prot.xMotivo = ret.protMDFe.xMotivo;
    prot.XML_prot = ret.XMLprotMDFe;
    AplicarProtocolo(*m, prot, true, m->XMLAssinado());
  }
  return true;
}

std::string TMDFeRecepcao::MontarMsgLog() {
  const std::string amb = dfe::TipoAmbienteParaTexto(TpAmb);
  if (Sincrono) {
    const TRetConsSitMDFe& ret = *FRetornoSincrono;
    return "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(ret.tpAmb) +
           " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(ret.cStat) +
           " \r\nStatus Descrição: " + ret.xMotivo + " \r\nUF: " + SiglaUF(ret.cUF) +
           " \r\ndhRecbto: " + DataHora(ret.protMDFe.dhRecbto) + " \r\nchMDFe: " + ret.chMDFe + " \r\n";
  }
  return "Versão Layout: " + versao + " \r\nAmbiente: " + amb + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         SiglaUF(cUF) + " \r\nRecibo: " + FRecibo + " \r\nRecebimento: " + DataHora(dhRecbto) +
         " \r\nTempo Médio: " + std::to_string(TMed) + " \r\n";
}

std::string TMDFeRecepcao::CarimboArquivo() {
  if (!Sincrono) return Lote();
  if (!Recibo().empty()) {
    FPArqResp = "pro-rec";
    return Recibo();
  }
  FPArqResp = "pro-lot";
  return Lote();
}

// ---- Receipt polling and query --------------------------------------------------------------------

TMDFeConsultaRecibo::TMDFeConsultaRecibo(TOrvoMDFe* AOwner, TManifestos& AManifestos, int AcStatSucesso)
    : TConsultaReciboComum(AOwner, AcStatSucesso), FManifestos(AManifestos) {}

TMDFeConsultaRecibo::~TMDFeConsultaRecibo() = default;

void TMDFeConsultaRecibo::LimparResultados(TStatusOrvoMDFe AStatus) {
  FPStatus = AStatus;
  FPLayout = TLayOutMDFe::LayMDFeRetRecepcao;
  LimparResultadosRecibo("MDFe");
}

void TMDFeConsultaRecibo::PrepararServico() { TMDFeWebService::PrepararServico(); }

void TMDFeConsultaRecibo::DefinirURL() {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  const TVersaoMDFe versao = VersaoDoLote(FManifestos, conf.Geral().VersaoDF());
  FPLayout = TLayOutMDFe::LayMDFeRetRecepcao;
  DefinirURLPara(UFDoLote(FManifestos, conf), conf.WebServices().Ambiente, VersaoMDFeParaNumero(versao));
}

void TMDFeConsultaRecibo::DefinirServicoEAction() { DefinirServicoPorNome("MDFeRetRecepcao", "mdfeRetRecepcao"); }

void TMDFeConsultaRecibo::DefinirDadosMsg() {
  dfe::TConsReciDFe cons(FPVersaoServico, AtributoNamespace(), "MDFe");
  CopiarOpcoesGerador(cons.Gerador.Opcoes);
  cons.tpAmb = TpAmb;
  cons.nRec = Recibo();
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsultaRecibo::TratarResposta() {
  return LerRespostaRecibo({"mdfeRetRecepcaoResult"});
}

std::string TMDFeConsultaRecibo::MontarMsgLog() { return MsgLogRecibo(Recibo(), SiglaUF(cUF), true); }

TMDFeRetRecepcao::TMDFeRetRecepcao(TOrvoMDFe* AOwner, TManifestos& AManifestos)
    : TMDFeConsultaRecibo(AOwner, AManifestos, 105) {
  Clear();
}

void TMDFeRetRecepcao::Clear() {
  // The protocols of the previous reply leave their manifests: only the final reply's count.
  if (FRetornoRecibo) {
    dfe::ParaCadaDocumentoDoLote(FRetornoRecibo->ProtDFe(), FManifestos, [](TManifesto& m, const auto&) {
      dfe::TProcDFe& p = m.MDFe().procMDFe;
      p.verAplic.clear();
      p.chDFe.clear();
      p.dhRecbto = 0;
      p.nProt.clear();
      p.digVal.clear();
      p.cStat = 0;
      p.xMotivo.clear();
    });
  }
  TMDFeWebService::Clear();
  LimparResultados(TStatusOrvoMDFe::stMDFeRetRecepcao);
  FProtocolo.clear();
  FChaveMDFe.clear();
}

bool TMDFeRetRecepcao::Executar() {
  if (!dfe::ConsultarReciboComStatus(OrvoMDFe(), TStatusOrvoMDFe::stMDFeRetRecepcao, TStatusOrvoMDFe::stMDFeIdle,
                                     FPConfiguracoes->WebServices(), Espera,
                                     [this] { return TMDFeConsultaRecibo::Executar(); }))
    dfe::EsperaDoReciboInterrompida(Recibo());
  if (cStat != 104) return false;
  return AplicarProtocolos();
}

bool TMDFeRetRecepcao::AplicarProtocolos() {
  return ConcluirLote(
      FManifestos, FChaveMDFe, FProtocolo, "Manifesto(s) não confirmado(s):\r\n",
      [this](TManifesto& m, const dfe::TProtDFeCollectionItem& item) {
        const auto prot = dfe::ProtocoloDoItem(item, &TProtocoloMDFe::chMDFe);
        AplicarProtocolo(m, prot, item.cStat == 100, m.XMLAssinado());
      },
      [](const TManifesto& m) { return m.Confirmado(); }, [](const TManifesto& m) { return m.MDFe().Ide.nMDF; });
}

void TMDFeRetRecepcao::TomarResultado(const TMDFeRecepcao& Envio) {
  TpAmb = Envio.TpAmb;
  verAplic = Envio.verAplic;
  cStat = Envio.cStat;
  xMotivo = Envio.xMotivo;
  cUF = Envio.cUF;
  FPMsg = Envio.Msg();
  FRecibo = Envio.Recibo();
  FProtocolo = Envio.Protocolo();
}

TMDFeRecibo::TMDFeRecibo(TOrvoMDFe* AOwner, TManifestos& AManifestos) : TMDFeConsultaRecibo(AOwner, AManifestos, 104) {
  Clear();
}

void TMDFeRecibo::Clear() {
  TMDFeWebService::Clear();
  LimparResultados(TStatusOrvoMDFe::stMDFeRecibo);
}

std::string TMDFeRecibo::MontarMsgLog() { return MsgLogRecibo(Recibo(), SiglaUF(cUF), false); }

// ---- Situation query ----------------------------------------------------------------------------

TMDFeConsulta::TMDFeConsulta(TOrvoMDFe* AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos) {
  Clear();
}

TMDFeConsulta::~TMDFeConsulta() = default;

void TMDFeConsulta::Clear() {
  TMDFeWebService::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeConsulta;
  FPLayout = TLayOutMDFe::LayMDFeConsulta;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  FXMotivo.clear();
  FProtocolo.clear();
  FDhRecbto = 0;
  FRetMDFeDFe.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FprotMDFe = std::make_unique<dfe::TProcDFe>(FPVersaoServico, AtributoNamespace(), "mdfeProc", "MDFe");
  FprocEventoMDFe.Clear();
  FprocInfraSA = TProcInfraSA();
}

void TMDFeConsulta::SetMDFeChave(const std::string& AValue) {
  if (AValue == FMDFeChave) return;
  const std::string digitos = foundation::FiltrarDigitos(AValue);
  if (!dfe::ChaveAcessoValida(digitos)) throw EOrvoMDFeException("Chave \"" + AValue + "\" inválida.");
  FMDFeChave = digitos;
}

void TMDFeConsulta::DefinirURL() {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  cUF = 0;
  rtl::TryStrToInt(FMDFeChave.substr(0, 2), cUF);
  TpAmb = FManifestos.Count() > 0 ? FManifestos.Items(0)->MDFe().Ide.tpAmb : conf.WebServices().Ambiente;
  FPLayout = TLayOutMDFe::LayMDFeConsulta;
  DefinirURLPara(cUF, TpAmb, VersaoMDFeParaNumero(conf.Geral().VersaoDF()));
}

void TMDFeConsulta::DefinirServicoEAction() { DefinirServicoPorNome("MDFeConsulta", "mdfeConsultaMDF"); }

std::string TMDFeConsulta::MontarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

void TMDFeConsulta::DefinirDadosMsg() {
  TConsSitMDFe cons;
  cons.tpAmb = TpAmb;
  cons.chMDFe = FMDFeChave;
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
}

void TMDFeConsulta::ExigirRespostaDaChave(const TRetConsSitMDFe& ret) const {
  // Every key the reply names is the one asked: its own where it places one, its protocol's and
  // its events'. A situation it gives as found names the key at least once.
  if (rtl::Trim(FMDFeChave).empty()) return;
  dfe::TChavesDaResposta chaves(FMDFeChave);
  chaves.Conferir(ret.chMDFe);
  chaves.Conferir(ret.protMDFe.chDFe);
  for (const TRetEventoMDFeCollectionItem* item : ret.procEventoMDFe) {
    chaves.Conferir(item->RetEventoMDFe.InfEvento.chMDFe);
    for (const TRetInfEventoCollectionItem* resposta : item->RetEventoMDFe.retEvento)
      chaves.Conferir(resposta->RetInfEvento.chMDFe);
  }
  if (TOrvoMDFe::cStatProcessado(ret.cStat) || TOrvoMDFe::cStatCancelado(ret.cStat) || ret.cStat == 132)
    chaves.ExigirNomeada();
}

bool TMDFeConsulta::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"mdfeConsultaMDFResult"}, FPRetornoWS);
  ExigirResposta();
  TRetConsSitMDFe ret(FPVersaoServico);
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // A reply about another document gives none of its results.
  ExigirRespostaDaChave(ret);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  FXMotivo = ret.xMotivo;
  cUF = ret.cUF;
  FPMsg = FXMotivo;
  FprocInfraSA = ret.procInfraSA;
  FprotMDFe->Assign(ret.protMDFe);

  // The protocol the caller wants: of the last cancellation or closing, else the authorisation's.
  bool eventoVisto = false;
  if (ret.procEventoMDFe.Count() > 0) {
    FprocEventoMDFe = ret.procEventoMDFe;
    for (const TRetEventoMDFeCollectionItem* item : FprocEventoMDFe)
      for (const TRetInfEventoCollectionItem* resposta : item->RetEventoMDFe.retEvento) {
        const TRetInfEvento& r = resposta->RetInfEvento;
        if (r.tpEvento != TOrvoTipoEvento::teCancelamento && r.tpEvento != TOrvoTipoEvento::teEncerramento) continue;
        eventoVisto = true;
        FProtocolo = r.nProt;
        FDhRecbto = r.dhRegEvento;
        FPMsg = r.xMotivo;
      }
  }
  if (!eventoVisto && !ret.protMDFe.nProt.empty()) {
    FProtocolo = ret.protMDFe.nProt;
    FDhRecbto = ret.protMDFe.dhRecbto;
    FPMsg = ret.protMDFe.xMotivo;
  }

  const bool sucesso = TOrvoMDFe::cStatProcessado(cStat) || TOrvoMDFe::cStatCancelado(cStat) || cStat == 132;
  if (!sucesso) return false;

  std::string eventos;
  if (const size_t inicio = FPRetWS.find("<procEventoMDFe"); inicio != std::string::npos) {
    const size_t fim = FPRetWS.find("</retConsSitMDFe", inicio);
    eventos = FPRetWS.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
  }
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  // The events' files are named and placed before anything is written: one whose time does not
  // read makes the reply unreadable, and nothing of it is filed.
  const TEventosParaSalvar salvar = ExtrairEventos && arquivos.SalvarEvento ? EventosParaSalvar(eventos) : TEventosParaSalvar();
  if (FManifestos.Count() == 0) {
    SalvarEventos(salvar);
    return true;
  }

  TManifesto* m = ManifestoDaChave(FManifestos, FMDFeChave);
  if (!m) return true;
  const bool atualizar = !ret.XMLprotMDFe.empty() && !TOrvoMDFe::cStatCancelado(cStat);
  TMDFe& mdfe = m->MDFe();
  // The digest is base64, whose letters differ by case: compared as written.
  if (ConfiguracoesMDFe().Geral().ValidarDigest &&
      !dfe::DigestDaAutorizacaoConfere(ret.protMDFe.cStat, ret.protMDFe.digVal, mdfe.signature.DigestValue,
                                       dfe::TDigestDoDocumento::PodeFaltar))
    throw EOrvoMDFeException("DigestValue do documento " + m->NumID() + " não confere.");
  mdfe.procMDFe.cStat = cStat;
  if (!atualizar) return true;

  dfe::TProcDFe& p = mdfe.procMDFe;
  p.tpAmb = ret.tpAmb;
  p.verAplic = ret.verAplic;
  p.chDFe = ret.chMDFe;
  p.dhRecbto = FDhRecbto;
  p.nProt = FProtocolo;
  p.digVal = ret.protMDFe.digVal;
  p.cStat = cStat;
  p.xMotivo = FXMotivo;
  dfe::TProcDFe processado(FPVersaoServico, AtributoNamespace(), "mdfeProc", "MDFe");
  processado.XML_DFe = ElementoMDFe(m->XMLOriginal());
  processado.XML_prot = ret.XMLprotMDFe;
  const std::string xml = processado.XML_DFe.empty() ? std::string() : processado.GerarXML();
  if (!xml.empty()) m->SetXMLOriginal(xml);

  FRetMDFeDFe.clear();
  if (!eventos.empty())
    FRetMDFeDFe = "<MDFeDFe><procMDFe versao=\"" + versao + "\">" +
                  foundation::ConteudoDaTagXml(m->XMLOriginal(), "mdfeProc") + "</procMDFe><procEventoMDFe versao=\"" +
                  versao + "\">" + eventos + "</procEventoMDFe></MDFeDFe>";

  if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !m->Processado())) return true;
  const rtl::TDateTime data = arquivos.EmissaoPathMDFe ? mdfe.Ide.dhEmi : rtl::Now();
  const std::string pasta = foundation::PastaComBarra(arquivos.GetPathMDFe(data, mdfe.emit.CNPJCPF, mdfe.emit.IE));
  if (!FRetMDFeDFe.empty()) OrvoMDFe().Gravar(pasta + FMDFeChave + "-MDFeDFe.xml", FRetMDFeDFe);
  GravarProcessado(*m);
  SalvarEventos(salvar);
  return true;
}

void TMDFeConsulta::SalvarEventos(const TEventosParaSalvar& Eventos) {
  for (const auto& [arquivo, conteudo] : Eventos) OrvoMDFe().Gravar(arquivo, conteudo);
}

TMDFeConsulta::TEventosParaSalvar TMDFeConsulta::EventosParaSalvar(std::string Eventos) {
  static constexpr std::string_view kAbertura = "<procEventoMDFe";
  static constexpr std::string_view kFechamento = "</procEventoMDFe>";
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  TEventosParaSalvar salvar;
  // Only whole events are taken: blanks, the infrastructure protocol or a cut-off event after
  // the last one end the loop.
  for (;;) {
    const size_t inicio = Eventos.find(kAbertura);
    if (inicio == std::string::npos) break;
    const size_t fim = Eventos.find(kFechamento, inicio);
    if (fim == std::string::npos) break;
    const std::string bloco = Eventos.substr(inicio, fim + kFechamento.size() - inicio);
    Eventos.erase(0, fim + kFechamento.size());

    const size_t abre = bloco.find('>');
    const std::string interior = bloco.substr(abre + 1, bloco.size() - kFechamento.size() - abre - 1);
    const std::string conteudo = "<procEventoMDFe versao=\"" + versao + "\" " + AtributoNamespace() + ">" + interior +
                                 "</procEventoMDFe>";
    // The name comes from the event's Id (type, key and sequence): digits only, so a reply
    // cannot steer the file out of its folder; otherwise the time.
    std::string prefixo;
    if (const size_t id = conteudo.find("Id="); id != std::string::npos && id + 6 + 52 <= conteudo.size()) {
      prefixo = conteudo.substr(id + 6, 52);
      if (prefixo.find_first_not_of("0123456789") != std::string::npos) prefixo.clear();
    }
    if (prefixo.empty()) prefixo = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());

    bool ok = false;
    const TOrvoTipoEvento tipo =
        TextoParaTipoEventoMDFe(ok, rtl::Trim(foundation::TrechoEntreMarcas(bloco, "<tpEvento>", "</tpEvento>")));
    const rtl::TDateTime data = dfe::resposta::DiaDoEvento(foundation::TrechoEntreMarcas(bloco, "<dhEvento>", "</dhEvento>"));
    std::string autor = foundation::TrechoEntreMarcas(bloco, "<CNPJ>", "</CNPJ>");
    if (autor.empty()) autor = foundation::TrechoEntreMarcas(bloco, "<CPF>", "</CPF>");
    const std::string pasta =
        foundation::PastaComBarra(arquivos.GetPathEvento(tipo, foundation::FiltrarDigitos(autor), "", data));
    salvar.emplace_back(pasta + prefixo + "-procEventoMDFe.xml", conteudo);
  }
  return salvar;
}

std::string TMDFeConsulta::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + FMDFeChave + " \r\nAmbiente: " +
         dfe::TipoAmbienteParaTexto(TpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
         std::to_string(cStat) + " \r\nStatus Descrição: " + FXMotivo + " \r\nUF: " + SiglaUF(cUF) +
         " \r\nChave Acesso: " + FMDFeChave + " \r\nRecebimento: " + DataHora(FDhRecbto) + " \r\nProtocolo: " +
         FProtocolo + " \r\nDigest Value: " + FprotMDFe->digVal + " \r\n";
}

// ---- Event send ------------------------------------------------------------------------------------

namespace {

struct DetalheDoEvento {
  TSchemaMDFe schema;
  const char* elemento;
};

DetalheDoEvento DetalheDe(TOrvoTipoEvento tipo) {
  switch (tipo) {
    case TOrvoTipoEvento::teCancelamento: return {TSchemaMDFe::schevCancMDFe, "evCancMDFe"};
    case TOrvoTipoEvento::teEncerramento: return {TSchemaMDFe::schevEncMDFe, "evEncMDFe"};
    case TOrvoTipoEvento::teInclusaoCondutor: return {TSchemaMDFe::schevIncCondutorMDFe, "evIncCondutorMDFe"};
    case TOrvoTipoEvento::teInclusaoDFe: return {TSchemaMDFe::schevInclusaoDFeMDFe, "evIncDFeMDFe"};
    case TOrvoTipoEvento::tePagamentoOperacao: return {TSchemaMDFe::schevPagtoOperMDFe, "evPagtoOperMDFe"};
    case TOrvoTipoEvento::teConfirmaServMDFe: return {TSchemaMDFe::schevConfirmaServMDFe, "evConfirmaServMDFe"};
    case TOrvoTipoEvento::teAlteracaoPagtoServMDFe:
      return {TSchemaMDFe::schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"};
    default: return {TSchemaMDFe::schErro, ""};
  }
}

// A payment as the event carries it: instalments only for a payment by instalments.
void CopiarPagamento(const TinfPagCollectionItem& de, TinfPagCollectionItem& para) {
  para = de;
  if (para.indPag != TIndPag::ipPrazo) para.infPrazo.Clear();
}

}  // namespace

TMDFeEnvEvento::TMDFeEnvEvento(TOrvoMDFe* AOwner, TEventoMDFe& AEvento) : TMDFeWebService(AOwner), FEvento(AEvento) {
  Clear();
}

TMDFeEnvEvento::~TMDFeEnvEvento() = default;

void TMDFeEnvEvento::Clear() {
  TMDFeWebService::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeEvento;
  FPLayout = TLayOutMDFe::LayMDFeEvento;
  FPArqEnv = "ped-eve";
  FPArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  FCNPJ.clear();
  if (FPConfiguracoes) TpAmb = FPConfiguracoes->WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoMDFe>();
}

void TMDFeEnvEvento::DefinirURL() {
  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  int uf = conf.WebServices().UFCodigo();
  if (FEvento.Evento.Count() > 0) {
    const TInfEvento& primeiro = FEvento.Evento.Items(0)->InfEvento;
    FCNPJ = primeiro.CNPJCPF;
    TpAmb = primeiro.tpAmb;
    rtl::TryStrToInt(foundation::FiltrarDigitos(primeiro.chMDFe).substr(0, 2), uf);
  }
  FPLayout = TLayOutMDFe::LayMDFeEvento;
  DefinirURLPara(uf, TpAmb, VersaoMDFeParaNumero(conf.Geral().VersaoDF()));
}

void TMDFeEnvEvento::DefinirServicoEAction() { DefinirServicoPorNome("MDFeRecepcaoEvento", "mdfeRecepcaoEvento"); }

void TMDFeEnvEvento::DefinirDadosMsg() {
  // The message is written from a copy: the component's events keep what the caller gave them,
  // and take back only their identifiers once the message is valid.
  TEventoMDFe copia;
  copia.idLote = idLote;
  DetalheDoEvento detalhe{TSchemaMDFe::schErro, ""};
  bool primeiro = true;
  for (const TInfEventoCollectionItem* item : FEvento.Evento) {
    const TInfEvento& o = item->InfEvento;
    // An event, or a closing, without its date would go to the authority as 30/12/1899.
    if (o.dhEvento == 0)
      throw EOrvoMDFeException("Falha na validação dos dados do Evento: dhEvento (data e hora do evento) não informado");
    if (o.tpEvento == TOrvoTipoEvento::teEncerramento && o.detEvento.dtEnc == 0)
      throw EOrvoMDFeException("Falha na validação dos dados do Evento: dtEnc (data do encerramento) não informado");
    TInfEvento& e = copia.Evento.New()->InfEvento;
    e.tpAmb = TpAmb;
    e.CNPJCPF = o.CNPJCPF;
    e.chMDFe = o.chMDFe;
    e.dhEvento = o.dhEvento;
    e.tpEvento = o.tpEvento;
    e.nSeqEvento = o.nSeqEvento;
    e.versaoEvento = o.versaoEvento;
    const TDetEvento& d = o.detEvento;
    TDetEvento& c = e.detEvento;
    switch (o.tpEvento) {
      case TOrvoTipoEvento::teCancelamento:
        c.nProt = d.nProt;
        c.xJust = d.xJust;
        break;
      case TOrvoTipoEvento::teEncerramento:
        c.nProt = d.nProt;
        c.dtEnc = d.dtEnc;
        c.cUF = d.cUF;
        c.cMun = d.cMun;
        c.indEncPorTerceiro = d.indEncPorTerceiro;
        break;
      case TOrvoTipoEvento::teInclusaoCondutor:
        c.xNome = d.xNome;
        c.CPF = d.CPF;
        break;
      case TOrvoTipoEvento::teInclusaoDFe:
        c.nProt = d.nProt;
        c.cMunCarrega = d.cMunCarrega;
        c.xMunCarrega = d.xMunCarrega;
        c.infDoc = d.infDoc;
        break;
      case TOrvoTipoEvento::tePagamentoOperacao:
        c.nProt = d.nProt;
        c.infViagens = d.infViagens;
        for (const TinfPagCollectionItem* pag : d.infPag) CopiarPagamento(*pag, *c.infPag.New());
        break;
      case TOrvoTipoEvento::teConfirmaServMDFe: c.nProt = d.nProt; break;
      case TOrvoTipoEvento::teAlteracaoPagtoServMDFe:
        c.nProt = d.nProt;
        if (d.infPag.Count() > 0) CopiarPagamento(*d.infPag.Items(0), *c.infPag.New());
        break;
      default: break;
    }
    const DetalheDoEvento deste = DetalheDe(o.tpEvento);
    if (deste.schema != TSchemaMDFe::schErro || primeiro) detalhe = deste;
    primeiro = false;
  }
  copia.Versao = FPVersaoServico;
  CopiarOpcoesWriter(copia.Opcoes());
  copia.GerarXml();

  // Each event is signed on its own; the component sends one.
  std::string conteudo = foundation::TextoParaUtf8(copia.XmlEnvio);
  static const std::string kFim = "</eventoMDFe>";
  while (!conteudo.empty()) {
    const size_t fim = conteudo.find(kFim);
    const size_t corte = fim == std::string::npos ? conteudo.size() : fim + kFim.size();
    AssinarDadosMsg(conteudo.substr(0, corte), "eventoMDFe", "infEvento", "Falha ao assinar o Envio de Evento ");
    conteudo.erase(0, corte);
  }

  // The message against the event schema, then its detail against the schema of its type.
  TOrvoMDFe& componente = OrvoMDFe();
  const double versao = foundation::TextoParaFloatOuPadrao(FPVersaoServico, 0);
  std::string erro;
  if (!componente.SSL().Validar(FPDadosMsg, componente.GerarNomeArqSchema(TLayOutMDFe::LayMDFeEvento, versao), erro))
    throw EOrvoMDFeException("Falha na validação dos dados do Evento: " + erro);
  const std::string detalheXml = detalhe.schema == TSchemaMDFe::schErro
                                     ? std::string()
                                     : dfe::ExtrairGrupoComNamespace(FPDadosMsg, detalhe.elemento, kNamespaceMDFe);
  erro.clear();
  if (!componente.SSL().Validar(detalheXml, componente.GerarNomeArqSchemaEvento(detalhe.schema, versao), erro))
    throw EOrvoMDFeException("Falha na validação dos dados do Evento: " +
                             (erro.empty() ? std::string("detalhe do evento não reconhecido") : erro));

  for (int i = 0; i < FEvento.Evento.Count() && i < copia.Evento.Count(); ++i)
    FEvento.Evento.Items(i)->InfEvento.Id = copia.Evento.Items(i)->InfEvento.Id;
}

bool TMDFeEnvEvento::TratarResposta() {
  FEvento.idLote = idLote;
  FPRetWS = ConteudoDoRetorno({"mdfeRecepcaoEventoResult"}, FPRetornoWS);
  ExigirResposta();
  // The reply is read aside and taken only once its answers are known to be about the events
  // sent: a reply about another event leaves no status or reason of its own to stand for ours.
  auto lido = std::make_unique<TRetEventoMDFe>();
  lido->XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(lido->LerXml());
  const auto registrado = [](int c) { return c == 135 || c == 136; };
  const std::vector<dfe::TEventoEnviado> enviados = dfe::EventosEnviados(FEvento.Evento, &TInfEvento::chMDFe);
  const std::vector<dfe::TRespostaAoEvento> respostas =
      dfe::RespostasAosEventos(lido->retEvento, &TRetInfEvento::chMDFe, registrado);
  dfe::ExigirRespostasAosEventos(enviados, respostas, registrado(lido->cStat));
  FEventoRetorno = std::move(lido);
  TRetEventoMDFe& ret = *FEventoRetorno;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  FPMsg = xMotivo;
  TpAmb = ret.tpAmb;
  if (!registrado(cStat)) return false;

  TConfiguracoesMDFe& conf = ConfiguracoesMDFe();
  const std::string v = OrvoMDFe().LerVersaoDeParams(TLayOutMDFe::LayMDFeEvento);
  const std::string processado =
      "<procEventoMDFe versao=\"" + v + "\" " + AtributoNamespace() + "><eventoMDFe versao=\"" + v + "\">" +
      foundation::ConteudoDaTagXml(FPDadosMsg, "infEvento", true) +
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + foundation::ConteudoDaTagXml(FPDadosMsg, "Signature") +
      "</Signature></eventoMDFe><retEventoMDFe versao=\"" + v + "\">" +
      foundation::ConteudoDaTagXml(FPRetWS, "infEvento", true) + "</retEventoMDFe></procEventoMDFe>";
  const std::vector<int> achados = dfe::RespostasDosEventos(enviados, respostas);
  for (int i = 0; i < FEvento.Evento.Count(); ++i) {
    TInfEventoCollectionItem* item = FEvento.Evento.Items(i);
    if (achados[static_cast<size_t>(i)] < 0) continue;
    TRetInfEventoCollectionItem* resposta = ret.retEvento.Items(achados[static_cast<size_t>(i)]);
    TRetInfEvento& destino = item->RetInfEvento;
    const TRetInfEvento& origem = resposta->RetInfEvento;
    destino.tpAmb = origem.tpAmb;
    destino.nProt = origem.nProt;
    destino.dhRegEvento = origem.dhRegEvento;
    destino.cStat = origem.cStat;
    destino.xMotivo = origem.xMotivo;
    if (conf.Arquivos().SalvarEvento) {
      const std::string nome = foundation::FiltrarDigitos(item->InfEvento.Id) + "-procEventoMDFe.xml";
      const std::string pasta = foundation::PastaComBarra(conf.Arquivos().GetPathEvento(
          FEvento.Evento.Items(0)->InfEvento.tpEvento, item->InfEvento.CNPJCPF, "", rtl::Now()));
      OrvoMDFe().Gravar(pasta + nome, processado);
      resposta->RetInfEvento.NomeArquivo = pasta + nome;
      destino.NomeArquivo = pasta + nome;
    }
    // The processed event keeps its UTF-8 bytes: it is saved and mailed as it stands.
    resposta->RetInfEvento.XML = processado;
    destino.XML = processado;
  }
  return true;
}

std::string TMDFeEnvEvento::MontarMsgLog() {
  const TRetEventoMDFe& ret = *FEventoRetorno;
  std::string log = "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(ret.tpAmb) +
                    " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(ret.cStat) +
                    " \r\nStatus Descrição: " + ret.xMotivo + " \r\n";
  if (ret.retEvento.Count() > 0)
    log += "Recebimento: " + DataHora(ret.retEvento.Items(0)->RetInfEvento.dhRegEvento) + " \r\n";
  return log;
}

// ---- Not-closed query ---------------------------------------------------------------------------------

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TOrvoMDFe* AOwner) : TMDFeWebService(AOwner) { Clear(); }

void TMDFeConsultaMDFeNaoEnc::Clear() {
  TMDFeWebService::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeConsulta;
  FPLayout = TLayOutMDFe::LayMDFeConsNaoEnc;
  FPArqEnv = "ped-cons";
  FPArqResp = "cons";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  if (FPConfiguracoes) {
    tpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FInfMDFe.Clear();
}

void TMDFeConsultaMDFeNaoEnc::DefinirURL() {
  FPLayout = TLayOutMDFe::LayMDFeConsNaoEnc;
  TMDFeWebService::DefinirURL();
}

void TMDFeConsultaMDFeNaoEnc::DefinirServicoEAction() { DefinirServicoPorNome("MDFeConsNaoEnc", "mdfeConsNaoEnc"); }

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
  TConsMDFeNaoEnc cons;
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.CNPJCPF = foundation::FiltrarDigitos(CNPJCPF);
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"mdfeConsNaoEncResult"}, FPRetornoWS);
  ExigirResposta();
  TRetConsMDFeNaoEnc ret;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  versao = ret.versao;
  tpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  FPMsg = xMotivo;
  for (const TRetInfMDFeCollectionItem* item : ret.InfMDFe) {
    TRetInfMDFeCollectionItem& novo = *FInfMDFe.New();
    novo.chMDFe = item->chMDFe;
    novo.nProt = item->nProt;
  }
  return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(tpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + SiglaUF(cUF) + " \r\n";
}

std::string TMDFeConsultaMDFeNaoEnc::MontarMsgErro(const std::exception&) {
  return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- Distribution ----------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TOrvoMDFe* AOwner) : TDistribuicaoDFeComum(AOwner) { Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TDistribuicaoDFeComum::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeDistDFeInt;
  FPLayout = TLayOutMDFe::LayMDFeDistDFeInt;
  FPArqEnv = "con-dist-dfe";
  FPArqResp = "dist-dfe";
  FNomeArq.clear();
  NovoRetorno("MDFe");
}

void TDistribuicaoDFe::DefinirURL() {
  FPLayout = TLayOutMDFe::LayMDFeDistDFeInt;
  TMDFeWebService::DefinirURL();
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  DefinirServicoPorNome("MDFeDistribuicaoDFe", "mdfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  dfe::TDistDFeInt dist(FPVersaoServico, AtributoNamespace(), "", "consChMDFe", "chMDFe", false);
  dist.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  dist.CNPJCPF = CNPJCPF;
  dist.ultNSU = ultNSU;
  dist.NSU = NSU;
  dist.Chave = rtl::Trim(chMDFe);
  FPDadosMsg = dist.GerarXML();
}

bool TDistribuicaoDFe::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"mdfeDistDFeInteresseResult"}, FPRetornoWS);
  ExigirResposta();
  // An event is saved only when the configuration saves events too.
  TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
  return LerDistribuicao([&arquivos](const dfe::TdocZipCollectionItem& item) {
    if (!arquivos.Salvar) return false;
    return item.schema != dfe::TSchemaDFe::schprocEventoMDFe || arquivos.SalvarEvento;
  }, rtl::Trim(NSU));
}

// ---- Generic send ------------------------------------------------------------------------------

TMDFeEnvioWebService::TMDFeEnvioWebService(TOrvoMDFe* AOwner) : TEnvioWebServiceComum(AOwner) { Clear(); }

void TMDFeEnvioWebService::Clear() {
  TEnvioWebServiceComum::Clear();
  FPStatus = TStatusOrvoMDFe::stMDFeEnvioWebService;
}

void TMDFeEnvioWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  // This client does not show in the component's status.
  OrvoMDFe().SetStatus(TStatusOrvoMDFe::stMDFeIdle);
}

void TMDFeEnvioWebService::DefinirDadosMsg() {
  // The header's version is the request's own.
  FVersao = dfe::LerURIDoElemento(XMLEnvio, "", "versao");
  FPVersaoServico = FVersao;
  FPDadosMsg = XMLEnvio;
}



// ---- TWebServices ------------------------------------------------------------------------------------

TWebServices::TWebServices(TOrvoMDFe* AOwner) : FOrvoMDFe(AOwner) {
  TManifestos& manifestos = AOwner->Manifestos();
  FStatusServico = std::make_unique<TMDFeStatusServico>(AOwner);
  FEnviar = std::make_unique<TMDFeRecepcao>(AOwner, manifestos);
  FRetorno = std::make_unique<TMDFeRetRecepcao>(AOwner, manifestos);
  FRecibo = std::make_unique<TMDFeRecibo>(AOwner, manifestos);
  FConsulta = std::make_unique<TMDFeConsulta>(AOwner, manifestos);
  FEnvEvento = std::make_unique<TMDFeEnvEvento>(AOwner, AOwner->EventoMDFe());
  FConsMDFeNaoEnc = std::make_unique<TMDFeConsultaMDFeNaoEnc>(AOwner);
  FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
  FEnvioWebService = std::make_unique<TMDFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  FEnviar->Sincrono = ASincrono;
  const bool enviado = FEnviar->Executar();
  if (!enviado) {
    FRetorno->TomarResultado(*FEnviar);
    FOrvoMDFe->GerarException(FEnviar->Msg());
    return false;
  }
  // Only a manifest taken for later processing (103, with its receipt) is polled: a synchronous
  // answer is final, and polling without a receipt would report an authorised manifest as
  // failed (and a resend would duplicate it).
  if (FEnviar->cStat == 103 && !FEnviar->Recibo().empty()) {
    FRetorno->SetRecibo(FEnviar->Recibo());
    if (!FRetorno->Executar()) FOrvoMDFe->GerarException(FRetorno->Msg());
    return true;
  }
  FRetorno->TomarResultado(*FEnviar);
  return true;
}

bool TWebServices::Envia(int64_t ALote, bool ASincrono) { return Envia(std::to_string(ALote), ASincrono); }

bool TWebServices::ConsultaMDFeNaoEnc(const std::string& ACNPJCPF) {
  FConsMDFeNaoEnc->CNPJCPF = ACNPJCPF;
  if (!FConsMDFeNaoEnc->Executar()) FOrvoMDFe->GerarException(FConsMDFeNaoEnc->Msg());
  return true;
}

}  // namespace orvo::mdfe
