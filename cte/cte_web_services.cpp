// cte/cte_web_services.cpp
#include "cte/cte_web_services.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cte/conhecimentos.h"
#include "cte/cte_exceptions.h"
#include "cte/messages/cte_cons_sit.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_inut.h"
#include "cte/messages/cte_ret_inut.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "cte/messages/cte_ret_cons_sit.h"
#include "cte/model/cte_classes.h"
#include "cte/model/proc_cte.h"
#include "cte/orvo_cte.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_util.h"
#include "dfe/dfe_web_services_base.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/qzd_auxiliar.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_cons_reci_dfe.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

namespace {

using dfe::ConteudoDoRetorno;
using dfe::VersaoComPonto;

std::string NamespaceCTe() { return "xmlns=\"" + std::string(kNamespaceCTe) + "\""; }

// The layout version of the first document, or the configured one for an empty list.
TVersaoCTe VersaoDoLote(TConhecimentos& lista, TVersaoCTe configurada) {
  if (lista.Count() == 0) return configurada;
  bool ok = false;
  const TVersaoCTe v = NumeroParaVersaoCTe(ok, lista.Items(0)->CTe().infCTe.versao);
  return ok ? v : configurada;
}

// The document element of a model.
const char* RaizDoModelo(TModeloCTe modelo) {
  switch (modelo) {
    case TModeloCTe::moCTeOS: return "CTeOS";
    case TModeloCTe::moCTeSimp: return "CTeSimp";
    case TModeloCTe::moGTVe: return "GTVe";
    case TModeloCTe::moCTe: break;
  }
  return "CTe";
}

// The signed document cut to its root element: anything before or after it (the declaration)
// is dropped.
std::string ElementoRaiz(const std::string& xml, TModeloCTe modelo) {
  const std::string raiz = RaizDoModelo(modelo);
  // "<CTe" must not stop at "<CTeOS" or "<CTeSimp": the tag name ends at a blank or ">".
  size_t inicio = 0;
  for (; (inicio = xml.find("<" + raiz, inicio)) != std::string::npos; ++inicio) {
    const size_t depois = inicio + raiz.size() + 1;
    if (depois < xml.size() && (xml[depois] == ' ' || xml[depois] == '>' || xml[depois] == '\t' ||
                                xml[depois] == '\r' || xml[depois] == '\n'))
      break;
  }
  if (inicio == std::string::npos) return "";
  const std::string fim = "</" + raiz + ">";
  const size_t final = xml.find(fim, inicio);
  if (final == std::string::npos) return "";
  return xml.substr(inicio, final + fim.size() - inicio);
}

}  // namespace

Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave) {
  return dfe::DocumentoDaChave(lista, chave);
}

// ---- TCTeWebService ----------------------------------------------------------------------------

TCTeWebService::TCTeWebService(TOrvoCTe* AOwner)
    : dfe::TDFeWebService(AOwner), FPConfiguracoesCTe(&AOwner->Configuracoes()) {
  HeaderElement = "cteCabecMsg";
  BodyElement = "cteDadosMsg";
}

TOrvoCTe& TCTeWebService::OrvoCTe() const { return *static_cast<TOrvoCTe*>(FPDFeOwner); }

TConfiguracoesCTe& TCTeWebService::ConfiguracoesCTe() const { return *FPConfiguracoesCTe; }

bool TCTeWebService::Versao400() const { return FPConfiguracoesCTe->Geral().VersaoDF() > TVersaoCTe::ve300; }

void TCTeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeIdle;
  if (FPDFeOwner) FPDFeOwner->SSL().UseCertificateHTTP = true;
}

void TCTeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  OrvoCTe().SetStatus(FPStatus);
}

void TCTeWebService::EncerrarServico() { OrvoCTe().SetStatus(TStatusOrvoCTe::stCTeIdle); }

void TCTeWebService::AjustarCabecalho() { HeaderElement = Versao400() ? "" : "cteCabecMsg"; }

void TCTeWebService::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = 0;
  OrvoCTe().LerServicoDeParams(FPLayout, versao, FPURL);
  FPVersaoServico = VersaoComPonto(versao);
}

void TCTeWebService::ModeloEUFDoLote(TConhecimentos& ALista, TModeloCTe& AModelo, int& ACUF) {
  TConfiguracoesCTe& conf = ConfiguracoesCTe();
  AModelo = conf.Geral().ModeloDF();
  ACUF = conf.WebServices().UFCodigo();
  if (ALista.Count() == 0) return;
  const TCTe& primeiro = ALista.Items(0)->CTe();
  switch (primeiro.ide.modelo) {
    case 64: AModelo = TModeloCTe::moGTVe; break;
    case 67: AModelo = TModeloCTe::moCTeOS; break;
    default: AModelo = TModeloCTe::moCTe;
  }
  if (primeiro.ide.tpCTe == TqzteTipoCTe::tcCTeSimp || primeiro.ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl)
    AModelo = TModeloCTe::moCTeSimp;
  ACUF = primeiro.ide.cUF;
  if (primeiro.ide.tpAmb != conf.WebServices().Ambiente)
    throw EOrvoCTeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
}

void TCTeWebService::DefinirURLPorDocumento(TModeloCTe AModelo, int ACUF, TVersaoCTe AVersao) {
  DefinirURLPorDocumento(AModelo, ACUF, AVersao, FPConfiguracoes->WebServices().Ambiente);
}

void TCTeWebService::DefinirURLPorDocumento(TModeloCTe AModelo, int ACUF, TVersaoCTe AVersao,
                                            TOrvoTipoAmbiente AAmbiente) {
  std::string autorizador;
  switch (ConfiguracoesCTe().Geral().FormaEmissao) {
    case dfe::TOrvoTipoEmissao::teSVCRS: autorizador = "SVC-RS"; break;
    case dfe::TOrvoTipoEmissao::teSVCSP: autorizador = "SVC-SP"; break;
    default: autorizador = SiglaUF(ACUF);
  }
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = VersaoCTeParaNumero(AVersao);
  FPDFeOwner->LerServicoDeParams(ModeloCTeParaRaiz(AModelo), autorizador, AAmbiente, LayOutCTeParaServico(FPLayout),
                                 versao, FPURL);
  FPVersaoServico = VersaoComPonto(versao);
}

TModeloCTe TCTeWebService::ModeloDaChave(const std::string& AChave) {
  const std::string digitos = foundation::FiltrarDigitos(AChave);
  const std::string codigo = digitos.size() >= 22 ? digitos.substr(20, 2) : std::string();
  if (codigo == "64") return TModeloCTe::moGTVe;
  if (codigo == "67") return TModeloCTe::moCTeOS;
  return TModeloCTe::moCTe;
}

void TCTeWebService::DefinirServicoPorNome(const std::string& ANomeServico, const std::string& ASufixoAcao) {
  FPServico = PrefixoWsdl() + ANomeServico;
  FPSoapAction = FPServico + ASufixoAcao;
}

std::string TCTeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = OrvoCTe().LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

void TCTeWebService::AplicarProtocolo(Conhecimento& doc, const TProtocoloCTe& prot, bool compor) {
  TConfiguracoesCTe& conf = ConfiguracoesCTe();
  TCTe& cte = doc.CTe();
  if (conf.Geral().ValidarDigest && !dfe::DigestDaAutorizacaoConfere(prot.cStat, prot.digVal, cte.signature.DigestValue,
                                                                          dfe::TDigestDoDocumento::DoEnvio))
    throw EOrvoCTeException("DigestValue do documento " + doc.NumID() + " não confere.");
  TProcCTe& p = cte.procCTe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chCTe = prot.chCTe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  if (!compor) return;

  TProcCTe escritor;
  escritor.XML_CTe = foundation::TirarPrologoXml(doc.XMLAssinado());
  escritor.XML_prot = prot.XML_prot;
  escritor.Versao = FPVersaoServico;
  CopiarOpcoesGerador(escritor.Gerador().Opcoes);
  // A document the builder cannot join keeps the text it has rather than being emptied and
  // saved empty.
  if (!escritor.GerarXML() || escritor.Gerador().ArquivoFormatoXML.empty()) return;
  doc.SetXMLOriginal(escritor.Gerador().ArquivoFormatoXML);
  TArquivosConfCTe& arquivos = conf.Arquivos();
  if (!arquivos.Salvar || (arquivos.SalvarApenasCTeProcessados && !doc.Processado())) return;
  GravarDocumentoProcessado(doc);
}

void TCTeWebService::GravarDocumentoProcessado(Conhecimento& doc) {
  // The file the document came from is replaced whole (temporary file, flush, rename), so a
  // crash leaves either the signed or the authorised document, never a half-written one.
  std::error_code erro;
  bool gravou = false;
  if (!doc.NomeArq().empty() && std::filesystem::exists(doc.NomeArq(), erro))
    gravou = OrvoCTe().Gravar(doc.NomeArq(), doc.XMLOriginal());
  if (!gravou || doc.NomeArq() != doc.CalcularNomeArquivoCompleto()) doc.GravarXML();
}

std::string TCTeWebService::SiglaUF(int ACUF) { return ACUF > 0 ? dfe::SiglaUFPorCodigo(ACUF) : std::string(); }

std::string TCTeWebService::DataHora(rtl::TDateTime AValor) {
  return AValor == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AValor);
}

// ---- Service status ----------------------------------------------------------------------------

TCTeStatusServico::TCTeStatusServico(TOrvoCTe* AOwner) : TStatusServicoComum(AOwner) { Clear(); }

void TCTeStatusServico::Clear() {
  TStatusServicoComum::Clear();
  FPStatus = TStatusOrvoCTe::stCTeStatusServico;
  FPLayout = TLayOutCTe::LayCTeStatusServico;
  LimparStatusServico();
}

void TCTeStatusServico::DefinirURL() {
  TCTeWebService::DefinirURL();
  AjustarCabecalho();
}

void TCTeStatusServico::DefinirServicoEAction() {
  DefinirServicoPorNome(Versao400() ? "CTeStatusServicoV4" : "CteStatusServico", "/cteStatusServicoCT");
}

void TCTeStatusServico::DefinirDadosMsg() {
  const bool v400 = Versao400();
  dfe::TConsStatServ cons(FPVersaoServico, NamespaceCTe(), v400 ? "CTe" : "Cte", v400);
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.cUF = FPConfiguracoes->WebServices().UFCodigo();
  FPDadosMsg = cons.GerarXML();
}

bool TCTeStatusServico::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteStatusServicoCTResult"}, FPRetornoWS);
  ExigirResposta();
  // The older root name is read as the current one.
  FPRetWS = foundation::SubstituirTextoRapido(FPRetWS, "retConsStatServCte", "retConsStatServCTe");
  dfe::TRetConsStatServ ret("CTe");
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  TomarStatus(ret);
  ConcluirStatus();
  return cStat == 107 || cStat == 113;
}

// ---- Authorisation -----------------------------------------------------------------------------

TCTeRecepcao::TCTeRecepcao(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos)
    : TCTeWebService(AOwner), FConhecimentos(AConhecimentos) {
  Clear();
}

TCTeRecepcao::~TCTeRecepcao() = default;

std::string TCTeRecepcao::Lote() const { return rtl::Trim(FLote); }
std::string TCTeRecepcao::Recibo() const { return rtl::Trim(FRecibo); }

void TCTeRecepcao::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeRecepcao;
  FPLayout = TLayOutCTe::LayCTeRecepcao;
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  cStat = 0;
  FRecibo.clear();
  FProtocolo.clear();
  dhRecbto = 0;
  TMed = 0;
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FCTeRetornoSincrono = std::make_unique<TRetConsSitCTe>(FPVersaoServico);
  FCTeRetorno = std::make_unique<dfe::TretEnvDFe>();
}

bool TCTeRecepcao::EhLote() const {
  return ConfiguracoesCTe().Geral().ModeloDF() == TModeloCTe::moCTe && !Sincrono;
}

void TCTeRecepcao::PrepararServico() {
  if (Versao400()) Sincrono = true;
  FVersaoDF = VersaoDoLote(FConhecimentos, ConfiguracoesCTe().Geral().VersaoDF());
  TCTeWebService::PrepararServico();
}

void TCTeRecepcao::DefinirURL() {
  const bool v400 = Versao400();
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case TModeloCTe::moCTe:
      FPLayout = Sincrono ? TLayOutCTe::LayCTeRecepcaoSinc : TLayOutCTe::LayCTeRecepcao;
      HeaderElement = Sincrono ? "" : "cteCabecMsg";
      break;
    case TModeloCTe::moCTeOS:
      FPLayout = TLayOutCTe::LayCTeRecepcaoOS;
      HeaderElement = v400 ? "" : "cteCabecMsg";
      break;
    case TModeloCTe::moGTVe:
      FPLayout = TLayOutCTe::LayCTeRecepcaoGTVe;
      HeaderElement.clear();
      break;
    case TModeloCTe::moCTeSimp:
      FPLayout = TLayOutCTe::LayCTeRecepcaoSimp;
      HeaderElement.clear();
      break;
  }
  TModeloCTe modelo;
  int uf;
  ModeloEUFDoLote(FConhecimentos, modelo, uf);
  DefinirURLPorDocumento(modelo, uf, FVersaoDF);
}

void TCTeRecepcao::DefinirServicoEAction() {
  const bool v400 = Versao400();
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case TModeloCTe::moCTe:
      if (!Sincrono)
        DefinirServicoPorNome("CteRecepcao", "/cteRecepcaoLote");
      else if (v400)
        DefinirServicoPorNome("CTeRecepcaoSincV4", "/cteRecepcao");
      else
        DefinirServicoPorNome("CteRecepcaoSinc", "/cteRecepcaoSinc");
      break;
    case TModeloCTe::moCTeOS:
      if (v400)
        DefinirServicoPorNome("CTeRecepcaoOSV4", "/cteRecepcaoOS");
      else
        DefinirServicoPorNome("CteRecepcaoOS", "/cteOSRecepcao");
      break;
    case TModeloCTe::moCTeSimp: DefinirServicoPorNome("CTeRecepcaoSimpV4", "/cteRecepcaoSimp"); break;
    case TModeloCTe::moGTVe:
      DefinirServicoPorNome(v400 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe", "/cteRecepcaoGTVe");
      break;
  }
}

void TCTeRecepcao::DefinirDadosMsg() {
  const TModeloCTe modelo = ConfiguracoesCTe().Geral().ModeloDF();
  const bool v400 = Versao400();
  const int quantidade = FConhecimentos.Count();
  if (!EhLote() && quantidade > 1) {
    const std::string atual = std::to_string(quantidade);
    switch (modelo) {
      case TModeloCTe::moCTeOS:
        DispararExcecao("ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. Quantidade atual: " +
                        atual);
        break;
      case TModeloCTe::moCTeSimp:
        DispararExcecao(
            "ERRO: Conjunto de CT-e Simplificado transmitidos (máximo de 1 CT-e Simplificado) excedido. "
            "Quantidade atual: " + atual);
        break;
      case TModeloCTe::moGTVe:
        DispararExcecao("ERRO: Conjunto de GTV-e transmitidos (máximo de 1 GTV-e) excedido. Quantidade atual: " +
                        atual);
        break;
      case TModeloCTe::moCTe:
        DispararExcecao("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                        atual);
        break;
    }
  }
  if (EhLote()) {
    std::string documentos;
    for (int i = 0; i < quantidade; ++i)
      documentos += ElementoRaiz(FConhecimentos.Items(i)->XMLAssinado(), modelo);
    FMsgUnZip.clear();
    FPDadosMsg = "<enviCTe " + NamespaceCTe() + " versao=\"" + FPVersaoServico + "\"><idLote>" + Lote() +
                 "</idLote>" + documentos + "</enviCTe>";
  } else {
    FPDadosMsg = quantidade > 0 ? ElementoRaiz(FConhecimentos.Items(0)->XMLAssinado(), modelo) : std::string();
    const bool comprimir = modelo == TModeloCTe::moGTVe || modelo == TModeloCTe::moCTe || v400;
    if (comprimir) {
      FMsgUnZip = FPDadosMsg;
      // The signed UTF-8 bytes go into the gzip as they are: any other encoding would change
      // accented text and break the signed digest.
      FPDadosMsg = foundation::EncodeBase64(foundation::ComprimirTextoGZip(FMsgUnZip));
      FPDadosMsgArquivo = FMsgUnZip;
    } else {
      FMsgUnZip.clear();
    }
  }
  const int tamanho = rtl::Utf8Length(FPDadosMsg);
  if (tamanho > kTamanhoMaximoDados)
    DispararExcecao("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                    " Kbytes");
  FRecibo.clear();
}

bool TCTeRecepcao::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                               "cteRecepcaoOSCTResult", "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult",
                               "cteRecepcaoSimpResult", "cteRecepcaoResult"},
                              FPRetornoWS);
  ExigirResposta();
  if (EhLote()) {
    dfe::TretEnvDFe& ret = *FCTeRetorno;
    ret.XmlRetorno = FPRetWS;
    dfe::resposta::ExigirLeitura(ret.LerXml());
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    dhRecbto = ret.infRec.dhRecbto;
    TMed = ret.infRec.tMed;
    FPMsg = xMotivo;
    FRecibo = ret.infRec.nRec;
    return cStat == 103;
  }

  // Every synchronous reply (retCTe, retCTeOS, retCTeSimp, retGTVe...) is read as a situation
  // reply: the same fields under its own root, which its errors name.
  TRetConsSitCTe& ret = *FCTeRetornoSincrono;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // The protocol is of the document sent, or the reply is about another one and gives none of
  // its results.
  Conhecimento* doc = dfe::DocumentoDoProtocolo(FConhecimentos, ret.protCTe.chDFe, ret.protCTe.cStat);
  // A refusal's protocol gives nothing, yet it is of a document sent or the refusal is not ours.
  dfe::DocumentoDoProtocolo(FConhecimentos, ret.chCTeDoProtocolo, 0);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cUF = ret.cUF;
  cStat = ret.protCTe.cStat > 0 ? ret.protCTe.cStat : ret.cStat;
  if (ConfiguracoesCTe().Geral().ModeloDF() == TModeloCTe::moCTe) dhRecbto = ret.protCTe.dhRecbto;
  xMotivo = !ret.protCTe.xMotivo.empty() ? ret.protCTe.xMotivo : ret.xMotivo;
  FPMsg = xMotivo;
  if (!TOrvoCTe::cStatProcessado(ret.protCTe.cStat)) return false;

  FProtocolo = ret.protCTe.nProt;
  if (doc) {
    TProtocoloCTe prot;
    prot.tpAmb = ret.tpAmb;
    prot.verAplic = ret.verAplic;
    prot.chCTe = ret.protCTe.chDFe;
    prot.dhRecbto = ret.protCTe.dhRecbto;
    prot.nProt = ret.protCTe.nProt;
    prot.digVal = ret.protCTe.digVal;
    prot.cStat = ret.protCTe.cStat;
    prot.xMotivo = ret.protCTe.xMotivo;
    prot.XML_prot = ret.XMLprotCTe;
    AplicarProtocolo(*doc, prot, true);
  }
  return true;
}

std::string TCTeRecepcao::MontarMsgLog() {
  if (!EhLote()) {
    const TRetConsSitCTe& ret = *FCTeRetornoSincrono;
    const bool cte = ConfiguracoesCTe().Geral().ModeloDF() == TModeloCTe::moCTe;
    const int codigo = cte && ret.protCTe.cStat != 0 ? ret.protCTe.cStat : ret.cStat;
    const std::string descricao = cte ? ret.protCTe.xMotivo : ret.xMotivo;
    return "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaCodigo(ret.tpAmb) +
           " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(codigo) +
           " \r\nStatus Descrição: " + descricao + " \r\nUF: " + SiglaUF(ret.cUF) +
           " \r\ndhRecbto: " + DataHora(ret.protCTe.dhRecbto) + " \r\nchCTe: " + ret.chCTe + " \r\n";
  }
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaCodigo(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + SiglaUF(cUF) + " \r\nRecibo: " + FRecibo +
         " \r\nRecebimento: " + DataHora(dhRecbto) + " \r\nTempo Médio: " + std::to_string(TMed) + " \r\n";
}

std::string TCTeRecepcao::CarimboArquivo() {
  if (EhLote()) return Lote();
  if (!Recibo().empty()) {
    FPArqResp = "pro-rec";
    return Recibo();
  }
  FPArqResp = "pro-lot";
  return Lote();
}

// ---- Receipt queries ---------------------------------------------------------------------------

TCTeConsultaRecibo::TCTeConsultaRecibo(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos, int AcStatSucesso)
    : TConsultaReciboComum(AOwner, AcStatSucesso), FConhecimentos(AConhecimentos) {}

TCTeConsultaRecibo::~TCTeConsultaRecibo() = default;

void TCTeConsultaRecibo::LimparResultados(TStatusOrvoCTe AStatus) {
  FPStatus = AStatus;
  FPLayout = TLayOutCTe::LayCTeRetRecepcao;
  LimparResultadosRecibo("CTe");
}

void TCTeConsultaRecibo::PrepararServico() {
  FVersaoDF = VersaoDoLote(FConhecimentos, ConfiguracoesCTe().Geral().VersaoDF());
  TCTeWebService::PrepararServico();
}

void TCTeConsultaRecibo::DefinirURL() {
  AjustarCabecalho();
  FPLayout = TLayOutCTe::LayCTeRetRecepcao;
  TModeloCTe modelo;
  int uf;
  ModeloEUFDoLote(FConhecimentos, modelo, uf);
  DefinirURLPorDocumento(modelo, uf, FVersaoDF);
}

void TCTeConsultaRecibo::DefinirServicoEAction() { DefinirServicoPorNome("CteRetRecepcao", "/cteRetRecepcao"); }

void TCTeConsultaRecibo::DefinirDadosMsg() {
  dfe::TConsReciDFe cons(FPVersaoServico, NamespaceCTe(), "CTe");
  CopiarOpcoesGerador(cons.Gerador.Opcoes);
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.nRec = Recibo();
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TCTeConsultaRecibo::TratarResposta() {
  return LerRespostaRecibo({"cteRetRecepcaoResult"});
}

TCTeRetRecepcao::TCTeRetRecepcao(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos)
    : TCTeConsultaRecibo(AOwner, AConhecimentos, 105) {
  Clear();
}

void TCTeRetRecepcao::Clear() {
  // The protocols of the previous reply leave the documents: only the final reply's count.
  if (FRetornoRecibo) {
    dfe::ParaCadaDocumentoDoLote(FRetornoRecibo->ProtDFe(), FConhecimentos, [](Conhecimento& doc, const auto&) {
      TProcCTe& p = doc.CTe().procCTe;
      p.verAplic.clear();
      p.chCTe.clear();
      p.dhRecbto = 0;
      p.nProt.clear();
      p.digVal.clear();
      p.cStat = 0;
      p.xMotivo.clear();
    });
  }
  TCTeWebService::Clear();
  LimparResultados(TStatusOrvoCTe::stCTeRetRecepcao);
  FProtocolo.clear();
  FChaveCTe.clear();
}

bool TCTeRetRecepcao::Executar() {
  if (!dfe::ConsultarReciboComStatus(OrvoCTe(), TStatusOrvoCTe::stCTeRetRecepcao, TStatusOrvoCTe::stCTeIdle,
                                     FPConfiguracoes->WebServices(), Espera,
                                     [this] { return TCTeConsultaRecibo::Executar(); }))
    dfe::EsperaDoReciboInterrompida(Recibo());
  if (cStat != 104) return false;
  return ConcluirRetornoLote();
}

// The status stays on the polling between the tries.
void TCTeRetRecepcao::EncerrarServico() {}

bool TCTeRetRecepcao::ConcluirRetornoLote() {
  return ConcluirLote(
      FConhecimentos, FChaveCTe, FProtocolo, "Conhecimento(s) não confirmados:\r\n",
      [this](Conhecimento& doc, const dfe::TProtDFeCollectionItem& item) {
        const auto prot = dfe::ProtocoloDoItem(item, &TProtocoloCTe::chCTe);
        // A rejected document takes its protocol but builds and saves nothing.
        AplicarProtocolo(doc, prot, TOrvoCTe::cStatProcessado(item.cStat));
      },
      [](const Conhecimento& doc) { return doc.Confirmado(); },
      [](const Conhecimento& doc) { return doc.CTe().ide.nCT; });
}

std::string TCTeRetRecepcao::MontarMsgLog() { return MsgLogRecibo(FRetornoRecibo->nRec, SiglaUF(cUF), true); }

std::string TCTeRetRecepcao::CarimboArquivo() { return Recibo(); }

TCTeRecibo::TCTeRecibo(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos)
    : TCTeConsultaRecibo(AOwner, AConhecimentos, 104) {
  Clear();
}

void TCTeRecibo::Clear() {
  TCTeWebService::Clear();
  LimparResultados(TStatusOrvoCTe::stCTeRecibo);
}

std::string TCTeRecibo::MontarMsgLog() { return MsgLogRecibo(FRetornoRecibo->nRec, SiglaUF(cUF), false); }

// ---- Protocol query ----------------------------------------------------------------------------

namespace {

// A name part taken from a reply: exactly `tamanho` characters, digits only or, for a key, digits
// and capital letters. Anything else would let a reply name a file outside its folder.
bool ParteDeNomeSegura(const std::string& texto, size_t tamanho, bool aceitaLetras) {
  if (texto.size() != tamanho) return false;
  for (const char c : texto)
    if (!((c >= '0' && c <= '9') || (aceitaLetras && c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace

TCTeConsulta::TCTeConsulta(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos)
    : TCTeWebService(AOwner), FConhecimentos(AConhecimentos) {
  Clear();
}

TCTeConsulta::~TCTeConsulta() = default;

void TCTeConsulta::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeConsulta;
  FPLayout = TLayOutCTe::LayCTeConsulta;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  FXMotivo.clear();
  FProtocolo.clear();
  FDhRecbto = 0;
  FRetCTeDFe.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FprotCTe = std::make_unique<TProcCTe>();
  FretCancCTe = std::make_unique<TRetCancCTe>();
  FRetorno = std::make_unique<TRetConsSitCTe>(FPVersaoServico);
}

int TCTeConsulta::procEventoCTeCount() const { return FRetorno->procEventoCTe.Count(); }

TRetEventoCTeCollectionItem& TCTeConsulta::procEventoCTe(int Index) { return *FRetorno->procEventoCTe.Items(Index); }

void TCTeConsulta::SetCTeChave(const std::string& AValue) {
  if (AValue == FCTeChave) return;
  const std::string digitos = foundation::FiltrarDigitos(AValue);
  if (!dfe::ConferirChaveAcesso(digitos)) throw EOrvoCTeException("Chave \"" + AValue + "\" inválida.");
  FCTeChave = digitos;
}

void TCTeConsulta::DefinirURL() {
  AjustarCabecalho();
  cUF = dfe::UFDaChave(FCTeChave);
  // The environment of the loaded documents, which the request then asks for too.
  TpAmb = FConhecimentos.Count() > 0 ? FConhecimentos.Items(0)->CTe().ide.tpAmb
                                     : FPConfiguracoes->WebServices().Ambiente;
  DefinirURLPorDocumento(ModeloDaChave(FCTeChave), cUF, ConfiguracoesCTe().Geral().VersaoDF(), TpAmb);
}

void TCTeConsulta::DefinirServicoEAction() {
  DefinirServicoPorNome(Versao400() ? "CTeConsultaV4" : "CteConsulta", "/cteConsultaCT");
}

void TCTeConsulta::DefinirDadosMsg() {
  TConsSitCTe cons;
  cons.tpAmb = TpAmb;
  cons.chCTe = FCTeChave;
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
}

std::string TCTeConsulta::MontarUFSoap() { return "<cUF>" + std::to_string(dfe::UFDaChave(FCTeChave)) + "</cUF>"; }

std::string TCTeConsulta::CarimboArquivo() { return rtl::Trim(FCTeChave); }

bool TCTeConsulta::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteConsultaCTResult"}, FPRetornoWS);
  ExigirResposta();
  FRetorno = std::make_unique<TRetConsSitCTe>(FPVersaoServico);
  TRetConsSitCTe& ret = *FRetorno;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // A reply about another document than the one asked gives none of its results.
  if (!rtl::Trim(FCTeChave).empty()) ExigirRespostaDaChave(ret);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  FXMotivo = ret.xMotivo;
  cUF = ret.cUF;
  FDhRecbto = ret.dhRecbto;
  FPMsg = FXMotivo;

  bool tomado = false;
  if (ret.retCancCTe.cStat > 0) {
    *FretCancCTe = ret.retCancCTe;
    FProtocolo = ret.retCancCTe.nProt;
    FDhRecbto = ret.retCancCTe.dhRecbto;
    FPMsg = ret.xMotivo;
    tomado = true;
  }
  TProcCTe& p = *FprotCTe;
  p.PathCTe = ret.protCTe.PathDFe;
  p.PathRetConsReciCTe = ret.protCTe.PathRetConsReciDFe;
  p.PathRetConsSitCTe = ret.protCTe.PathRetConsSitDFe;
  p.tpAmb = ret.protCTe.tpAmb;
  p.verAplic = ret.protCTe.verAplic;
  p.chCTe = ret.protCTe.chDFe;
  p.dhRecbto = ret.protCTe.dhRecbto;
  p.nProt = ret.protCTe.nProt;
  p.digVal = ret.protCTe.digVal;
  p.cStat = ret.protCTe.cStat;
  p.xMotivo = ret.protCTe.xMotivo;
  if (FCTeChave.empty()) {
    FCTeChave = p.chCTe;
    FDhRecbto = p.dhRecbto;
  }
  // A cancellation registered as an event is the document's current situation.
  for (int i = 0; i < ret.procEventoCTe.Count(); ++i) {
    const TRetEventoCTe& evento = ret.procEventoCTe.Items(i)->RetEventoCTe;
    for (int j = 0; j < evento.retEvento.Count(); ++j) {
      const TRetInfEvento& r = evento.retEvento.Items(j)->RetInfEvento;
      if (r.tpEvento != TOrvoTipoEvento::teCancelamento) continue;
      FProtocolo = r.nProt;
      FDhRecbto = r.dhRegEvento;
      FPMsg = r.xMotivo;
      tomado = true;
    }
  }
  if (!tomado && !p.nProt.empty()) {
    FProtocolo = p.nProt;
    FDhRecbto = p.dhRecbto;
    FPMsg = p.xMotivo;
  }

  if (!TOrvoCTe::cStatProcessado(cStat) && !TOrvoCTe::cStatCancelado(cStat)) return false;
  if (FConhecimentos.Count() > 0) {
    if (Conhecimento* doc = ConhecimentoDaChave(FConhecimentos, FCTeChave)) AtualizarDocumento(*doc, ret);
  } else if (ExtrairEventos && FPRetWS.find("procEventoCTe") != std::string::npos) {
    SalvarEventos(EventosParaSalvar(ret));
  }
  return true;
}

void TCTeConsulta::ExigirRespostaDaChave(const TRetConsSitCTe& ret) const {
  // Every key the reply names is the one asked: its own (before 4.00), its protocol's, its
  // cancellation's and its events'. A situation it gives as found names the key at least once.
  dfe::TChavesDaResposta chaves(FCTeChave);
  chaves.Conferir(ret.chCTe);
  chaves.Conferir(ret.protCTe.chDFe);
  chaves.Conferir(ret.retCancCTe.chCTe);
  for (int i = 0; i < ret.procEventoCTe.Count(); ++i) {
    const TRetEventoCTe& evento = ret.procEventoCTe.Items(i)->RetEventoCTe;
    chaves.Conferir(evento.InfEvento.chCTe);
    for (int j = 0; j < evento.retEvento.Count(); ++j) chaves.Conferir(evento.retEvento.Items(j)->RetInfEvento.chCTe);
  }
  if (TOrvoCTe::cStatProcessado(ret.cStat) || TOrvoCTe::cStatCancelado(ret.cStat)) chaves.ExigirNomeada();
}

void TCTeConsulta::AtualizarDocumento(Conhecimento& doc, const TRetConsSitCTe& ret) {
  TConfiguracoesCTe& conf = ConfiguracoesCTe();
  // The events' files are named and placed before anything is written: one whose time does not
  // read makes the reply unreadable, and nothing of it is filed.
  const TEventosParaSalvar eventos = ExtrairEventos ? EventosParaSalvar(ret) : TEventosParaSalvar();
  bool atualizar = !ret.XMLprotCTe.empty() && !TOrvoCTe::cStatCancelado(ret.protCTe.cStat);
  // Mato Grosso answers a cancelled CT-e with the cancellation in its protocol.
  if (ret.cUF == 51 && ret.cStat == 101) atualizar = true;

  TCTe& cte = doc.CTe();
  // The digest is base64, whose letters differ by case: compared as written.
  if (conf.Geral().ValidarDigest &&
      !dfe::DigestDaAutorizacaoConfere(ret.protCTe.cStat, ret.protCTe.digVal, cte.signature.DigestValue,
                                       dfe::TDigestDoDocumento::PodeFaltar))
    throw EOrvoCTeException("DigestValue do documento " + doc.NumID() + " não confere.");

  TProcCTe& p = cte.procCTe;
  p.cStat = ret.protCTe.cStat;
  if (atualizar) {
    p.Id = ret.protCTe.Id;
    p.tpAmb = ret.tpAmb;
    p.verAplic = ret.verAplic;
    p.chCTe = !ret.chCTe.empty() ? ret.chCTe : ret.protCTe.chDFe;  // 4.00 answers carry it in the protocol only
    p.dhRecbto = FDhRecbto;
    p.nProt = FProtocolo;
    p.digVal = ret.protCTe.digVal;
    p.cStat = ret.protCTe.cStat;
    p.xMotivo = ret.protCTe.xMotivo;

    TProcCTe escritor;
    escritor.XML_CTe = foundation::TirarPrologoXml(doc.XMLOriginal());
    escritor.XML_prot = ret.XMLprotCTe;
    escritor.Versao = FPVersaoServico;
    CopiarOpcoesGerador(escritor.Gerador().Opcoes);
    if (escritor.GerarXML() && !escritor.Gerador().ArquivoFormatoXML.empty())
      doc.SetXMLOriginal(escritor.Gerador().ArquivoFormatoXML);

    FRetCTeDFe.clear();
    const size_t eventos = FPRetWS.find("<procEventoCTe");
    if (eventos != std::string::npos) {
      const size_t fim = FPRetWS.find("</retConsSitCTe", eventos);
      FRetCTeDFe = "<CTeDFe><procCTe versao=\"" + ret.versao + "\">" +
                   foundation::ConteudoDaTagXml(doc.XMLOriginal(), "cteProc") + "</procCTe><procEventoCTe versao=\"" +
                   ret.versao + "\">" + FPRetWS.substr(eventos, fim == std::string::npos ? std::string::npos : fim - eventos) +
                   "</procEventoCTe></CTeDFe>";
    }

    TArquivosConfCTe& arquivos = conf.Arquivos();
    if (arquivos.Salvar && (!arquivos.SalvarApenasCTeProcessados || doc.Processado())) {
      const std::string pasta = foundation::PastaComBarra(arquivos.GetPathCTe(
          arquivos.EmissaoPathCTe ? cte.ide.dhEmi : rtl::Now(), cte.emit.CNPJ, cte.emit.IE, 0));
      if (!FRetCTeDFe.empty()) {
        if (ParteDeNomeSegura(FCTeChave, 44, true))
          OrvoCTe().Gravar(pasta + FCTeChave + "-CTeDFe.xml", FRetCTeDFe);
        else
          RegistrarLog("Chave da resposta imprópria para nome de arquivo: " + FCTeChave);
      }
      GravarDocumentoProcessado(doc);
    }
  }
  SalvarEventos(eventos);
}

void TCTeConsulta::SalvarEventos(const TEventosParaSalvar& eventos) {
  for (const auto& [arquivo, conteudo] : eventos) OrvoCTe().Gravar(arquivo, conteudo);
}

TCTeConsulta::TEventosParaSalvar TCTeConsulta::EventosParaSalvar(const TRetConsSitCTe& ret) {
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  TEventosParaSalvar salvar;
  if (!arquivos.SalvarEvento) return salvar;
  const size_t tamanho = Versao400() || ret.versao == "4.00" ? 53 : 52;
  for (int i = 0; i < ret.procEventoCTe.Count(); ++i) {
    const std::string& xml = ret.procEventoCTe.Items(i)->RetEventoCTe.XML;
    std::string texto = "<procEventoCTe versao=\"" + ret.versao + "\" " + NamespaceCTe() + ">" +
                        foundation::ConteudoDaTagXml(xml, "procEventoCTe") + "</procEventoCTe>";
    // The event's identifier (type, key and sequence behind its "ID") names the file; only
    // digits reach the name, so a reply can never name a file outside the event folder.
    std::string nome;
    if (const size_t id = texto.find("Id="); id != std::string::npos) {
      nome = id + 6 <= texto.size() ? texto.substr(id + 6, tamanho) : std::string();
      if (!ParteDeNomeSegura(nome, tamanho, false)) {
        RegistrarLog("Identificador de evento impróprio para nome de arquivo: " + nome);
        continue;
      }
    } else {
      nome = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
    }
    bool ok = false;
    const TOrvoTipoEvento tipo =
        TextoParaTipoEventoCTe(ok, rtl::Trim(foundation::TrechoEntreMarcas(texto, "<tpEvento>", "</tpEvento>")));
    const rtl::TDateTime data = dfe::resposta::DiaDoEvento(foundation::TrechoEntreMarcas(texto, "<dhEvento>", "</dhEvento>"));
    std::string autor = foundation::TrechoEntreMarcas(texto, "<CNPJ>", "</CNPJ>");
    if (autor.empty()) autor = foundation::TrechoEntreMarcas(texto, "<CPF>", "</CPF>");
    const std::string pasta = foundation::PastaComBarra(arquivos.GetPathEvento(tipo, autor, "", data));
    texto = foundation::SubstituirTextoRapido(texto, "ds:", "");
    if (!texto.empty()) salvar.emplace_back(pasta + nome + "-procEventoCTe.xml", texto);
  }
  return salvar;
}

std::string TCTeConsulta::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + FCTeChave + " \r\nAmbiente: " +
         dfe::TipoAmbienteParaCodigo(TpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
         std::to_string(cStat) + " \r\nStatus Descrição: " + FXMotivo + " \r\nUF: " + SiglaUF(cUF) +
         " \r\nChave Acesso: " + FCTeChave + " \r\nRecebimento: " + DataHora(FDhRecbto) + " \r\nProtocolo: " +
         FProtocolo + " \r\nDigest Value: " + FprotCTe->digVal + " \r\n";
}

// ---- Event send --------------------------------------------------------------------------------

namespace {

using enum TOrvoTipoEvento;

// The detail element of an event type and its schema; schErro for a type the client does not
// send.
std::pair<const char*, TSchemaCTe> DetalheDoEvento(TOrvoTipoEvento tipo) {
  using enum TSchemaCTe;
  switch (tipo) {
    case teCCe: return {"evCCeCTe", schevCCeCTe};
    case teCancelamento: return {"evCancCTe", schevCancCTe};
    case teEPEC: return {"evEPECCTe", schevEPECCTe};
    case teMultiModal: return {"evRegMultimodal", schevRegMultimodal};
    case tePrestDesacordo: return {"evPrestDesacordo", schevPrestDesacordo};
    case teGTV: return {"evGTV", schevGTV};
    case teComprEntrega: return {"evCECTe", schevCECTe};
    case teCancComprEntrega: return {"evCancCECTe", schevCancCECTe};
    case teCancPrestDesacordo: return {"evCancPrestDesacordo", schevCancPrestDesacordo};
    case teInsucessoEntregaCTe: return {"evIECTe", schevIECTe};
    case teCancInsucessoEntregaCTe: return {"evCancIECTe", schevCancIECTe};
    case teVinculoPgto: return {"evVincPgto", schevVincPgto};
    case teCancVinculoPgto: return {"evCancVincPgto", schevCancVincPgto};
    default: return {"", schErro};
  }
}

// The types the authorizer's own event service receives; every other one (EPEC among them)
// goes to the national environment.
bool EventoDoAutorizador(TOrvoTipoEvento tipo) {
  switch (tipo) {
    case teCCe:
    case teCancelamento:
    case teMultiModal:
    case tePrestDesacordo:
    case teGTV:
    case teComprEntrega:
    case teCancComprEntrega:
    case teCancPrestDesacordo:
    case teInsucessoEntregaCTe:
    case teCancInsucessoEntregaCTe:
    case teVinculoPgto:
    case teCancVinculoPgto: return true;
    default: return false;
  }
}

bool EventoRegistrado(int cStat) { return cStat == 134 || cStat == 135 || cStat == 136; }

}  // namespace

TCTeEnvEvento::TCTeEnvEvento(TOrvoCTe* AOwner, TEventoCTe& AEvento) : TCTeWebService(AOwner), FEvento(AEvento) {
  Clear();
}

TCTeEnvEvento::~TCTeEnvEvento() = default;

void TCTeEnvEvento::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeEvento;
  FPLayout = TLayOutCTe::LayCTeEvento;
  FPArqEnv = "ped-eve";
  FPArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  FCNPJ.clear();
  if (FPConfiguracoes) TpAmb = FPConfiguracoes->WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoCTe>();
}

bool TCTeEnvEvento::Executar() {
  // Each event travels in a request of its own, so each is checked against the schema of its
  // own type and takes the answer to itself.
  const int total = FEvento.Evento.Count();
  if (total == 0) {
    FIndice = 0;
    return TCTeWebService::Executar();
  }
  for (FIndice = 0; FIndice < total; ++FIndice)
    if (!TCTeWebService::Executar()) return false;
  return true;
}

void TCTeEnvEvento::DefinirURL() {
  AjustarCabecalho();
  std::string chave;
  TOrvoTipoEvento tipo = teNaoMapeado;
  if (FIndice < FEvento.Evento.Count()) {
    const TInfEvento& evento = FEvento.Evento.Items(FIndice)->InfEvento;
    FCNPJ = evento.CNPJ;
    FIE = evento.detEvento.IE;
    TpAmb = evento.tpAmb;
    chave = evento.chCTe;
    tipo = evento.tpEvento;
  }
  FPLayout = EventoDoAutorizador(tipo) ? TLayOutCTe::LayCTeEvento : TLayOutCTe::LayCTeEventoAN;
  DefinirURLPorDocumento(ModeloDaChave(chave), dfe::UFDaChave(foundation::FiltrarDigitos(chave)),
                         ConfiguracoesCTe().Geral().VersaoDF(), TpAmb);
}

void TCTeEnvEvento::DefinirServicoEAction() {
  DefinirServicoPorNome(Versao400() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento", "/cteRecepcaoEvento");
}

void TCTeEnvEvento::DefinirDadosMsg() {
  // The request is written from a copy of the event: the component's event keeps what the
  // caller gave it and takes back only its identifier once the request is valid.
  TEventoCTe mensagem;
  mensagem.idLote = idLote;
  TOrvoTipoEvento tipo = teNaoMapeado;
  if (FIndice < FEvento.Evento.Count()) {
    const TInfEventoCollectionItem& original = *FEvento.Evento.Items(FIndice);
    // An event without its date and time would go to the authority as 30/12/1899.
    if (original.InfEvento.dhEvento == 0)
      throw EOrvoCTeException("Falha na validação dos dados do Evento: dhEvento (data e hora do evento) não informado");
    TInfEvento& e = mensagem.Evento.New()->InfEvento;
    e = original.InfEvento;
    e.tpAmb = TpAmb;
    e.SetcOrgao(original.InfEvento.cOrgao());
    tipo = e.tpEvento;
  }
  mensagem.Versao = FPVersaoServico;
  CopiarOpcoesWriter(mensagem.Opcoes());
  mensagem.GerarXml();

  AssinarDadosMsg(mensagem.XmlEnvio, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");

  // The message against its schema, then the detail against the schema of its type.
  const double versao = foundation::TextoParaFloatOuPadrao(FPVersaoServico, 0);
  std::string erro;
  bool valido = FPDFeOwner->SSL().Validar(FPDadosMsg, OrvoCTe().GerarNomeArqSchema(FPLayout, versao), erro);
  if (valido) {
    const auto [elemento, esquema] = DetalheDoEvento(tipo);
    const std::string detalhe = dfe::ExtrairGrupoComNamespace(
        foundation::ConteudoDaTagXml(FPDadosMsg, "detEvento", true, false), elemento, kNamespaceCTe);
    if (esquema == TSchemaCTe::schErro || detalhe.empty()) {
      valido = false;
      erro = "Schema do Evento não foi definido";
    } else {
      valido = FPDFeOwner->SSL().Validar(detalhe, OrvoCTe().GerarNomeArqSchemaEvento(esquema, versao), erro);
    }
  }
  if (!valido) {
    FPMsg = erro;
    throw EOrvoCTeException("Falha na validação dos dados do Evento: " + erro);
  }
  if (FIndice < FEvento.Evento.Count() && mensagem.Evento.Count() > 0)
    FEvento.Evento.Items(FIndice)->InfEvento.Id = mensagem.Evento.Items(0)->InfEvento.Id;
}

void TCTeEnvEvento::MontarEnvelopeSoap() {
  // Mato Grosso's service reads the envelope under the prefix "soap"; no request carries a header.
  const std::string s = FPConfiguracoes->WebServices().UFCodigo() == 51 ? "soap" : "soap12";
  FPEnvelopeSoap = std::string(foundation::kDeclaracaoXmlUtf8) + "<" + s +
                   ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" + s +
                   "=\"http://www.w3.org/2003/05/soap-envelope\"><" + s + ":Body><cteDadosMsg xmlns=\"" + FPServico +
                   "\">" + FPDadosMsg + "</cteDadosMsg></" + s + ":Body></" + s + ":Envelope>";
}

std::string TCTeEnvEvento::CarimboArquivo() {
  // Several events travel in requests of their own: each keeps its request and reply files.
  if (FEvento.Evento.Count() > 1) return std::to_string(idLote) + "-" + std::to_string(FIndice + 1);
  return std::to_string(idLote);
}

bool TCTeEnvEvento::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteRecepcaoEventoResult"}, FPRetornoWS);
  ExigirResposta();
  FEvento.idLote = idLote;
  // The reply is read aside and taken only once its answers are known to be about the event sent:
  // a reply about another event leaves no status or reason of its own to stand for this one's.
  auto lido = std::make_unique<TRetEventoCTe>();
  lido->XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(lido->LerXml());
  std::vector<dfe::TEventoEnviado> enviado;
  if (FIndice < FEvento.Evento.Count())
    enviado.push_back(dfe::EventoEnviado(FEvento.Evento.Items(FIndice)->InfEvento, &TInfEvento::chCTe));
  const std::vector<dfe::TRespostaAoEvento> respostas =
      dfe::RespostasAosEventos(lido->retEvento, &TRetInfEvento::chCTe, EventoRegistrado);
  if (!enviado.empty()) dfe::ExigirRespostasAosEventos(enviado, respostas, EventoRegistrado(lido->cStat));
  FEventoRetorno = std::move(lido);
  TRetEventoCTe& ret = *FEventoRetorno;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  TpAmb = ret.tpAmb;
  FPMsg = xMotivo;
  if (!EventoRegistrado(cStat)) return false;
  if (enviado.empty()) return true;

  TInfEventoCollectionItem& item = *FEvento.Evento.Items(FIndice);
  const TInfEvento& evento = item.InfEvento;
  const int achado = dfe::RespostasDosEventos(enviado, respostas)[0];
  if (achado < 0) return true;

  TRetInfEvento& resposta = ret.retEvento.Items(achado)->RetInfEvento;
  TRetInfEvento& destino = item.RetInfEvento;
  destino.tpAmb = resposta.tpAmb;
  destino.nProt = resposta.nProt;
  destino.dhRegEvento = resposta.dhRegEvento;
  destino.cStat = resposta.cStat;
  destino.xMotivo = resposta.xMotivo;
  destino.chCTe = resposta.chCTe;
  if (!EventoRegistrado(resposta.cStat)) return true;

  // The processed event: the event as it was signed, with the authority's answer to it.
  const std::string versao = OrvoCTe().LerVersaoDeParams(TLayOutCTe::LayCTeEvento);
  const std::string processado =
      "<procEventoCTe versao=\"" + versao + "\" " + NamespaceCTe() + "><eventoCTe versao=\"" + versao + "\">" +
      foundation::ConteudoDaTagXml(FPDadosMsg, "infEvento", true, false) +
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
      foundation::ConteudoDaTagXml(FPDadosMsg, "Signature", false, false) + "</Signature></eventoCTe><retEventoCTe versao=\"" +
      versao + "\">" + foundation::ConteudoDaTagXml(FPRetWS, "infEvento", true, false) +
      "</retEventoCTe></procEventoCTe>";
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  if (arquivos.SalvarEvento) {
    // The name comes from the identifier this request was written with, never from the reply.
    const std::string arquivo =
        foundation::PastaComBarra(arquivos.GetPathEvento(evento.tpEvento, evento.CNPJ, evento.detEvento.IE)) +
        foundation::FiltrarDigitos(evento.Id) + "-procEventoCTe.xml";
    OrvoCTe().Gravar(arquivo, processado);
    resposta.NomeArquivo = arquivo;
    destino.NomeArquivo = arquivo;
  }
  const std::string texto = foundation::GarantirXmlUtf8(foundation::Utf8ParaTexto(processado));
  resposta.XML = texto;
  destino.XML = texto;
  return true;
}

std::string TCTeEnvEvento::MontarMsgLog() {
  const TRetEventoCTe& ret = *FEventoRetorno;
  std::string texto = "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaCodigo(ret.tpAmb) +
                      " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(ret.cStat) +
                      " \r\nStatus Descrição: " + ret.xMotivo + " \r\n";
  if (ret.retEvento.Count() > 0)
    texto += "Recebimento: " + DataHora(ret.retEvento.Items(0)->RetInfEvento.dhRegEvento) + " \r\n";
  return texto;
}

// ---- Number voiding ---------------------------------------------------------------------------

TCTeInutilizacao::TCTeInutilizacao(TOrvoCTe* AOwner) : TCTeWebService(AOwner) { Clear(); }

void TCTeInutilizacao::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeInutilizacao;
  FPLayout = TLayOutCTe::LayCTeInutilizacao;
  FPArqEnv = "ped-inu";
  FPArqResp = "inu";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = 0;
  Protocolo.clear();
  XML_procInutCTe.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
}

void TCTeInutilizacao::SetJustificativa(const std::string& AValue) {
  const std::string texto = rtl::Trim(AValue);
  if (texto.empty())
    DispararExcecao("Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico");
  else if (rtl::Utf8Length(texto) < 15)
    DispararExcecao("A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo "
                    "15 caracteres");
  FJustificativa = texto;
}

void TCTeInutilizacao::DefinirURL() {
  // Refused before the address is even looked up, so a list without the service cannot hide why.
  if (Versao400()) throw EOrvoCTeException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  AjustarCabecalho();
  TModeloCTe modelo;
  switch (Modelo) {
    case 57: modelo = TModeloCTe::moCTe; break;
    case 64: modelo = TModeloCTe::moGTVe; break;
    case 67: modelo = TModeloCTe::moCTeOS; break;
    default: throw EOrvoCTeException("Modelo Inválido: " + std::to_string(Modelo));
  }
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = VersaoCTeParaNumero(ConfiguracoesCTe().Geral().VersaoDF());
  FPDFeOwner->LerServicoDeParams(ModeloCTeParaRaiz(modelo), FPConfiguracoes->WebServices().UF(),
                                 FPConfiguracoes->WebServices().Ambiente, LayOutCTeParaServico(FPLayout), versao, FPURL);
  FPVersaoServico = VersaoComPonto(versao);
}

void TCTeInutilizacao::DefinirServicoEAction() { DefinirServicoPorNome("CteInutilizacao", "/cteInutilizacaoCT"); }

void TCTeInutilizacao::DefinirDadosMsg() {
  TinutCTe inut;
  inut.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  inut.cUF = FPConfiguracoes->WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nCTIni = NumeroInicial;
  inut.nCTFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = FPVersaoServico;
  CopiarOpcoesGerador(inut.Gerador.Opcoes);
  inut.GerarXML();
  AssinarDadosMsg(inut.Gerador.ArquivoFormatoXML, "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.");
  ID = inut.ID;
}

std::string TCTeInutilizacao::CarimboArquivo() { return rtl::Trim(foundation::FiltrarDigitos(ID)); }

std::string TCTeInutilizacao::GerarPathInutilizacao() {
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  return arquivos.GetPathInu(rtl::Now(), arquivos.SepararPorCNPJ ? CNPJ : "", "");
}

bool TCTeInutilizacao::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteInutilizacaoCTResult"}, FPRetornoWS);
  ExigirResposta();
  TRetInutCTe ret;
  ret.Leitor.Arquivo = foundation::Utf8ParaTexto(foundation::TraduzirEntidadesXml(FPRetWS, true, true));
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // A reply about another range gives none of its results.
  dfe::ExigirMesmaFaixa({ret.CNPJ, ret.ano, ret.Modelo, ret.Serie, ret.nCTIni, ret.nCTFin},
                        {CNPJ, Ano, Modelo, Serie, NumeroInicial, NumeroFinal}, ret.cStat == 102);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  Protocolo = ret.nProt;
  FPMsg = xMotivo;
  // A voided range, and one the authority reports as voided before (682), is kept as the request
  // with its answer.
  if (cStat == 102 || cStat == 682) {
    XML_procInutCTe = std::string(foundation::kDeclaracaoXmlUtf8) + "<ProcInutCTe versao=\"" + FPVersaoServico +
                      "\" " + NamespaceCTe() + ">" + foundation::TirarPrologoXml(FPDadosMsg) +
                      foundation::TirarPrologoXml(FPRetWS) + "</ProcInutCTe>";
    NomeArquivo = foundation::PastaComBarra(GerarPathInutilizacao()) + CarimboArquivo() + "-procInutCTe.xml";
    if (ConfiguracoesCTe().Arquivos().Salvar) OrvoCTe().Gravar(NomeArquivo, XML_procInutCTe);
  }
  return cStat == 102;
}

std::string TCTeInutilizacao::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaCodigo(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + SiglaUF(cUF) + " \r\nRecebimento: " + DataHora(dhRecbto) +
         " \r\n";
}

// ---- Taxpayer-registry query ------------------------------------------------------------------

namespace {
constexpr const char* kWsdlNFe = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* kVersaoConsCad = "2.00";
}

TCTeConsultaCadastro::TCTeConsultaCadastro(TOrvoCTe* AOwner) : TConsultaCadastroComum(AOwner) { Clear(); }

TCTeConsultaCadastro::~TCTeConsultaCadastro() = default;

void TCTeConsultaCadastro::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusOrvoCTe::stCTeCadastro;
  FPLayout = TLayOutCTe::LayCTeCadastro;
  LimparConsultaCadastro();
}

bool TCTeConsultaCadastro::CorpoConsultaCadastro() const {
  const std::string uf = UF.empty() ? FPConfiguracoes->WebServices().UF() : UF;
  return ConfiguracoesCTe().Geral().VersaoDF() != TVersaoCTe::ve200 && rtl::Utf8UpperCase(uf) != "MT";
}

bool TCTeConsultaCadastro::Executar() {
  const std::string anterior = BodyElement;
  rtl::ScopeExit restaurar([this, anterior]() noexcept { BodyElement = anterior; });
  if (CorpoConsultaCadastro()) BodyElement = "consultaCadastro";
  return TCTeWebService::Executar();
}

void TCTeConsultaCadastro::DefinirURL() {
  AjustarCabecalho();
  if (UF.empty()) UF = FPConfiguracoes->WebServices().UF();
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = VersaoCTeParaNumero(ConfiguracoesCTe().Geral().VersaoDF());
  FPDFeOwner->LerServicoDeParams(OrvoCTe().GetNomeModeloDFe(), UF, FPConfiguracoes->WebServices().Ambiente,
                                 LayOutCTeParaServico(FPLayout), versao, FPURL, FPServico, FPSoapAction);
  // The list files the registry under the CT-e layout's version, but the registry service speaks
  // its own message layout only: a ConsCad of any other version is refused by its schema.
  FPVersaoServico = kVersaoConsCad;
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
  // The registry is the NF-e's service: its namespace, unless the list names another.
  if (ConfiguracoesCTe().Geral().VersaoDF() != TVersaoCTe::ve200) {
    if (FPServico.empty()) FPServico = std::string(kWsdlNFe) + "CadConsultaCadastro4";
    if (FPSoapAction.empty()) FPSoapAction = FPServico + "/consultaCadastro";
  } else {
    FPServico = std::string(kWsdlNFe) + "CadConsultaCadastro2";
    FPSoapAction = FPServico;
  }
}

bool TCTeConsultaCadastro::TratarResposta() {
  return LerRespostaCadastro({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
}

// ---- Distribution ------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TOrvoCTe* AOwner) : TDistribuicaoDFeComum(AOwner) { Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TDistribuicaoDFeComum::Clear();
  FPStatus = TStatusOrvoCTe::stCTeDistDFeInt;
  FPLayout = TLayOutCTe::LayCTeDistDFeInt;
  FPArqEnv = "con-dist-dfe";
  FPArqResp = "dist-dfe";
  BodyElement = "cteDistDFeInteresse";
  HeaderElement.clear();
  NovoRetorno("CTe");
}

void TDistribuicaoDFe::DefinirURL() {
  AjustarCabecalho();
  FPLayout = TLayOutCTe::LayCTeDistDFeInt;
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = VersaoCTeParaNumero(ConfiguracoesCTe().Geral().VersaoDF());
  FPDFeOwner->LerServicoDeParams(OrvoCTe().GetNomeModeloDFe(), "AN", FPConfiguracoes->WebServices().Ambiente,
                                 LayOutCTeParaServico(FPLayout), versao, FPURL);
  FPVersaoServico = VersaoComPonto(versao);
}

void TDistribuicaoDFe::DefinirServicoEAction() { DefinirServicoPorNome("CTeDistribuicaoDFe", "/cteDistDFeInteresse"); }

void TDistribuicaoDFe::DefinirDadosMsg() {
  dfe::TDistDFeInt dist(FPVersaoServico, NamespaceCTe(), "cteDadosMsg", "consChCTe", "chCTe", true);
  dist.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = CNPJCPF;
  dist.ultNSU = ultNSU;
  dist.NSU = NSU;
  dist.Chave = rtl::Trim(chCTe);
  FPDadosMsg = dist.GerarXML();
}

bool TDistribuicaoDFe::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"cteDistDFeInteresseResult"}, FPRetornoWS);
  ExigirResposta();
  // Documents and events alike are saved when the configuration saves files.
  const bool salvar = ConfiguracoesCTe().Arquivos().Salvar;
  return LerDistribuicao([salvar](const dfe::TdocZipCollectionItem&) { return salvar; }, rtl::Trim(NSU));
}

// ---- Generic send ------------------------------------------------------------------------------

TCTeEnvioWebService::TCTeEnvioWebService(TOrvoCTe* AOwner) : TEnvioWebServiceComum(AOwner) { Clear(); }

void TCTeEnvioWebService::Clear() {
  TEnvioWebServiceComum::Clear();
  FPStatus = TStatusOrvoCTe::stCTeEnvioWebService;
}

// ---- Holder ------------------------------------------------------------------------------------

TWebServices::TWebServices(TOrvoCTe* AOwner) : FOrvoCTe(AOwner) {
  FStatusServico = std::make_unique<TCTeStatusServico>(AOwner);
  FEnviar = std::make_unique<TCTeRecepcao>(AOwner, AOwner->Conhecimentos());
  FRetorno = std::make_unique<TCTeRetRecepcao>(AOwner, AOwner->Conhecimentos());
  FRecibo = std::make_unique<TCTeRecibo>(AOwner, AOwner->Conhecimentos());
  FConsulta = std::make_unique<TCTeConsulta>(AOwner, AOwner->Conhecimentos());
  FEnvEvento = std::make_unique<TCTeEnvEvento>(AOwner, AOwner->EventoCTe());
  FInutilizacao = std::make_unique<TCTeInutilizacao>(AOwner);
  FConsultaCadastro = std::make_unique<TCTeConsultaCadastro>(AOwner);
  FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
  FEnvioWebService = std::make_unique<TCTeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() {
  FStatusServico.reset();
  FEnviar.reset();
  FRetorno.reset();
  FRecibo.reset();
  FConsulta.reset();
  FEnvEvento.reset();
  FInutilizacao.reset();
  FConsultaCadastro.reset();
  FDistribuicaoDFe.reset();
  FEnvioWebService.reset();
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  FEnviar->Sincrono = ASincrono;
  if (!FEnviar->Executar()) FOrvoCTe->GerarException(FEnviar->Msg());
  // A synchronous reply without a receipt was the authorisation itself.
  if (FEnviar->Sincrono && (FEnviar->Recibo().empty() || FEnviar->cStat != 103)) return true;
  FRetorno->SetRecibo(FEnviar->Recibo());
  if (!FRetorno->Executar()) FOrvoCTe->GerarException(FRetorno->Msg());
  return true;
}

bool TWebServices::Envia(int64_t ALote, bool ASincrono) { return Envia(std::to_string(ALote), ASincrono); }

bool TWebServices::EnviaOS(const std::string& ALote) {
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  if (!FEnviar->Executar()) FOrvoCTe->GerarException(FEnviar->Msg());
  return true;
}

bool TWebServices::EnviaOS(int64_t ALote) { return EnviaOS(std::to_string(ALote)); }

void TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
  const std::string digitos = foundation::FiltrarDigitos(CNPJ);
  if (!dfe::CNPJValido(digitos)) throw EOrvoCTeException("CNPJ: " + digitos + ", inválido.");
  TCTeInutilizacao& inut = *FInutilizacao;
  inut.CNPJ = digitos;
  inut.Modelo = Modelo;
  inut.Serie = Serie;
  inut.Ano = Ano;
  inut.NumeroInicial = NumeroInicial;
  inut.NumeroFinal = NumeroFinal;
  inut.SetJustificativa(AJustificativa);
  if (!inut.Executar()) FOrvoCTe->GerarException(inut.Msg());
}

}  // namespace orvo::cte
