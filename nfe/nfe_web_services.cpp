// nfe/nfe_web_services.cpp
#include "nfe/nfe_web_services.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <thread>

#include "dfe/dfe_web_services_base.h"
#include "dfe/dfe_integrador.h"
#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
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
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/messages/mensagens_comum.h"
#include "nfe/messages/nfe_cons_sit.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/messages/nfe_ret_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/model/proc_nfe.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr size_t kTamanhoMaximoDados = 512000;

using dfe::ConteudoDoRetorno;
using dfe::DocumentoDaChave;
using dfe::VersaoComPonto;

std::string NamespaceNFe() { return "xmlns=\"" + std::string(mensagens::kNamespaceNFe) + "\""; }

// The layout version of the first document, or the configured one for an empty list.
TqzdVersaoDF VersaoDoLote(TNotasFiscais& notas, TqzdVersaoDF configurada) {
  if (notas.Count() == 0) return configurada;
  bool ok = false;
  const TqzdVersaoDF v = FloatToVersaoDFNFe(ok, notas.Items(0)->NFe().infNFe.Versao);
  return ok ? v : configurada;
}

TqzdModeloDF ModeloDoCodigo(int codigo, TqzdModeloDF padrao) {
  if (codigo == 65) return TqzdModeloDF::moNFCe;
  if (codigo == 55) return TqzdModeloDF::moNFe;
  return padrao;
}

}  // namespace

// ---- TNFeWebService ----------------------------------------------------------------------------

void TNFeWebService::AplicarProtocoloAoDocumento(NotaFiscal& nota, const TProtocoloDocumento& prot, bool compor) {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TNFe& nfe = nota.NFe();
  if (conf.Geral().ValidarDigest && !dfe::DigestDaAutorizacaoConfere(prot.cStat, prot.digVal, nfe.signature.DigestValue,
                                                                          dfe::TDigestDoDocumento::DoEnvio))
    throw EOrvoNFeException("DigestValue do documento " + nota.NumID() + " não confere.");
  TProcNFe& p = nfe.procNFe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chNFe = prot.chNFe;
  p.dhRecbto = prot.dhRecbto;
  // The zone the authority wrote the moment in, as reading the processed file gives it.
  p.dhRecbtoFuso = foundation::FusoHorarioDoTexto(foundation::ConteudoDaTagXmlComPrefixo(prot.XML_prot, "dhRecbto"));
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  p.cMsg = prot.cMsg;
  p.xMsg = prot.xMsg;
  p.XML_prot = prot.XML_prot;
  if (!compor) return;

  ComporProcessado(nota, nota.XMLAssinado(), prot.XML_prot, FPVersaoServico);
  TArquivosConfNFe& arquivos = conf.Arquivos();
  if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada())) return;
  GravarDocumentoProcessado(nota);
}

bool TNFeWebService::ComporProcessado(NotaFiscal& nota, const std::string& documento, const std::string& protocolo,
                                      const std::string& versao) {
  TProcNFe escritor;
  escritor.XML_NFe = foundation::TirarPrologoXml(documento);
  escritor.XML_prot = protocolo;
  escritor.Versao = versao;
  CopiarOpcoesGerador(escritor.Gerador().Opcoes);
  // A document part the writer cannot take (no NFe element of its own) gives no text: the
  // document keeps the one it has rather than being emptied and saved empty.
  if (!escritor.GerarXML() || escritor.Gerador().ArquivoFormatoXML.empty()) return false;
  nota.SetXMLOriginal(escritor.Gerador().ArquivoFormatoXML);
  return true;
}

void TNFeWebService::GravarDocumentoProcessado(NotaFiscal& nota) {
  // The file the document came from is replaced whole (temporary file, flush, rename), so a
  // crash leaves either the signed or the authorised document, never a half-written one.
  // Inside a command the replacement goes into place with the command's other files, at the
  // flush before its answer (the rest of the command works on the document in memory).
  std::error_code erro;
  if (!nota.NomeArq().empty() && std::filesystem::exists(nota.NomeArq(), erro)) {
    const rtl::TSubstituicoesNoFim no_fim;
    OrvoNFe().Gravar(nota.NomeArq(), foundation::InserirPrologoXml(nota.XMLOriginal()));
  }
  if (nota.NomeArq() != nota.CalcularNomeArquivoCompleto()) nota.GravarXML();
}

TNFeWebService::TNFeWebService(TOrvoNFe* AOwner)
    : dfe::TDFeWebService(AOwner), FPConfiguracoesNFe(&AOwner->Configuracoes()) {
  FPLayout = TLayOut::LayNfeStatusServico;
}

TOrvoNFe& TNFeWebService::OrvoNFe() const { return *static_cast<TOrvoNFe*>(FPDFeOwner); }

void TNFeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stIdle;
  if (FPDFeOwner) FPDFeOwner->SSL().UseCertificateHTTP = true;
}

void TNFeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  FOldSSLType = FPDFeOwner->SSL().SSLType;
  FOldHeaderElement = HeaderElement;
  FSalvouEstado = true;
  try {
    if (ConfiguracoesNFe().Geral().VersaoDF() > TqzdVersaoDF::ve310) HeaderElement.clear();
    OrvoNFe().SetStatus(FPStatus);
  } catch (...) {
    EncerrarServico();
    throw;
  }
}

void TNFeWebService::AjustarCabecalho(TqzdVersaoDF AVersao) {
  HeaderElement = AVersao >= TqzdVersaoDF::ve400 ? std::string() : FOldHeaderElement;
}

void TNFeWebService::EncerrarServico() {
  if (FSalvouEstado) {
    FPDFeOwner->SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
    FSalvouEstado = false;
  }
  OrvoNFe().SetStatus(TStatusOrvoNFe::stIdle);
}

void TNFeWebService::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = 0;
  OrvoNFe().LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TNFeWebService::DefinirURLPorDocumento(TqzdModeloDF AModelo, int ACUF, dfe::TOrvoTipoAmbiente AAmbiente,
                                            double AVersao) {
  std::string uf;
  switch (ConfiguracoesNFe().Geral().FormaEmissao) {
    case dfe::TOrvoTipoEmissao::teSVCAN: uf = "SVC-AN"; break;
    case dfe::TOrvoTipoEmissao::teSVCRS: uf = "SVC-RS"; break;
    default: uf = dfe::SiglaUFPorCodigo(ACUF);
  }
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = AVersao;
  FPDFeOwner->LerServicoDeParams(ModeloDFNFeToName(AModelo), uf, AAmbiente, LayOutNFeToText(FPLayout), versao,
                                 FPURL, FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TNFeWebService::DefinirServicoPorNome(const std::string& ANomeServico, const std::string& AAcao400,
                                           const std::string& AAcaoAntiga, bool Versao400) {
  const std::string servico = PrefixoWsdl() + ANomeServico;
  if (Versao400) {
    if (FPServico.empty()) FPServico = servico;
    if (FPSoapAction.empty()) FPSoapAction = FPServico + "/" + AAcao400;
  } else {
    FPServico = servico;
    FPSoapAction = AAcaoAntiga.empty() ? servico : servico + "/" + AAcaoAntiga;
  }
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = OrvoNFe().LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

void TNFeWebService::ParametrizarIntegrador() {
  dfe::TDFeWebService::ParametrizarIntegrador();
  if (TemIntegrador())
    FPDFeOwner->Integrador()->NomeComponente =
        rtl::Utf8UpperCase(ModeloDFNFeToName(ConfiguracoesNFe().Geral().ModeloDF()));
}

void TNFeWebService::NomearMetodoIntegrador(const std::string& AMetodo) {
  if (TemIntegrador())
    FPDFeOwner->Integrador()->SetNomeMetodo(AMetodo, FPConfiguracoes->WebServices().AmbienteCodigo() == 2);
}

void TNFeWebService::TransmitirEnvelope() {
  dfe::TOrvoIntegrador* integrador = FPDFeOwner->Integrador();
  if (!integrador || ConfiguracoesNFe().Geral().ModeloDF() != TqzdModeloDF::moNFe) {
    dfe::TDFeWebService::TransmitirEnvelope();
    return;
  }
  // Model 55 always goes over HTTPS: the integrator is set aside for the transmission only.
  FPDFeOwner->SetIntegrador(nullptr);
  rtl::ScopeExit religar([this, integrador]() noexcept { FPDFeOwner->SetIntegrador(integrador); });
  dfe::TDFeWebService::TransmitirEnvelope();
}

TqzdModeloDF TNFeWebService::ModeloPelaChave(const std::string& AChave) {
  const std::string chave = rtl::Trim(AChave);
  if (!chave.empty()) {
    bool ok = false;
    const TqzdModeloDF m = TextToModeloDFNFe(ok, dfe::ModeloDaChave(chave));
    if (ok) return m;
  }
  return ConfiguracoesNFe().Geral().ModeloDF();
}

std::string TNFeWebService::SiglaUF(int ACUF) { return ACUF > 0 ? dfe::SiglaUFPorCodigo(ACUF) : std::string(); }

std::string TNFeWebService::DataHora(rtl::TDateTime AValor, bool SempreFormatar) {
  if (AValor == 0 && !SempreFormatar) return "";
  return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AValor);
}

// ---- Service status ----------------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TOrvoNFe* AOwner) : TStatusServicoComum(AOwner) { Clear(); }

void TNFeStatusServico::Clear() {
  TStatusServicoComum::Clear();
  FPStatus = TStatusOrvoNFe::stNFeStatusServico;
  FPLayout = TLayOut::LayNfeStatusServico;
  LimparStatusServico();
}

void TNFeStatusServico::DefinirServicoEAction() {
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  if (geral.VersaoDF() >= TqzdVersaoDF::ve400) {
    DefinirServicoPorNome("NFeStatusServico4", "nfeStatusServicoNF", "", true);
  } else if (FPConfiguracoes->WebServices().UFCodigo() == 29 && geral.ModeloDF() == TqzdModeloDF::moNFe &&
             geral.VersaoDF() == TqzdVersaoDF::ve310 && geral.FormaEmissao == dfe::TOrvoTipoEmissao::teNormal) {
    DefinirServicoPorNome("NfeStatusServico", "", "NfeStatusServicoNF", false);
  } else {
    DefinirServicoPorNome("NfeStatusServico2", "", "", false);
  }
}

void TNFeStatusServico::DefinirDadosMsg() {
  dfe::TConsStatServ cons(FPVersaoServico, NamespaceNFe(), "", true);
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.cUF = FPConfiguracoes->WebServices().UFCodigo();
  FPDadosMsg = cons.GerarXML();
}

void TNFeStatusServico::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  FPDFeOwner->Integrador()->Parametros.SetValues("versaoDados",
                                                  VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  NomearMetodoIntegrador("NfeStatusServico2Soap12");
}

namespace {

// How far, in minutes, the reply's dhRecbto (read as the wall time it was written in) stands from
// the host's clock: both in UTC when the reply gives its offset, else both as wall times.
double DistanciaDoRelogioEmMinutos(const std::string& resposta, rtl::TDateTime dhRecbto) {
  const rtl::TDateTime agora = rtl::Now();
  std::string texto;
  if (const size_t inicio = resposta.find("<dhRecbto>"); inicio != std::string::npos) {
    const size_t fim = resposta.find("</dhRecbto>", inicio);
    if (fim != std::string::npos) texto = resposta.substr(inicio + 10, fim - inicio - 10);
  }
  const std::string fuso = foundation::FusoHorarioDoTexto(texto);
  if (fuso.empty()) return std::fabs(dhRecbto - agora) * 24 * 60;
  const double resposta_utc = dhRecbto + foundation::MinutosDoFuso(fuso) / 1440.0;
  const double agora_utc = agora + foundation::MinutosDoFuso(foundation::FusoHorarioDoSistema(agora)) / 1440.0;
  return std::fabs(resposta_utc - agora_utc) * 24 * 60;
}

}  // namespace

bool TNFeStatusServico::TratarResposta() {
  FPRetWS = ConteudoDoRetorno(
      {"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  dfe::TRetConsStatServ ret;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  TomarStatus(ret);
  // The virtual authority of RS answered for a while with its clock an hour ahead outside the
  // former daylight-saving period: such a time is brought back by the hour. The reply's time is
  // compared in UTC, by its own offset, with the host's clock in UTC: a host in another zone
  // than the reply's is no hour off.
  if (NoHostSVRS() && dhRecbto != 0 && DistanciaDoRelogioEmMinutos(FPRetWS, dhRecbto) > 50 &&
      !foundation::EmHorarioDeVerao(SiglaUF(ret.cUF), dhRecbto))
    dhRecbto = rtl::IncMinute(dhRecbto, -60);
  ConcluirStatus();
  return cStat == 107;
}

// The SVRS host is the one of the status address the service list gives the virtual authority of
// RS for the configured model and environment.
bool TNFeStatusServico::NoHostSVRS() {
  std::string url;
  try {
    double versao = VersaoDFNFeToFloat(ConfiguracoesNFe().Geral().VersaoDF());
    FPDFeOwner->LerServicoDeParams(OrvoNFe().GetNomeModeloDFe(), "SVRS", FPConfiguracoes->WebServices().Ambiente,
                                   LayOutNFeToText(TLayOut::LayNfeStatusServico), versao, url);
  } catch (const dfe::EOrvoDFeException&) {
    return false;  // a list without SVRS: no address lies there
  }
  const size_t esquema = url.find("://");
  if (esquema == std::string::npos) return false;
  const std::string host = rtl::Utf8LowerCase(url.substr(0, url.find('/', esquema + 3)));
  const std::string atual = rtl::Utf8LowerCase(FPURL);
  return atual.rfind(host, 0) == 0 && (atual.size() == host.size() || atual[host.size()] == '/');
}

// ---- Batch authorisation -----------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {
  Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

std::string TNFeRecepcao::Lote() const { return rtl::Trim(FLote); }
std::string TNFeRecepcao::Recibo() const { return rtl::Trim(FRecibo); }

void TNFeRecepcao::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeRecepcao;
  FPLayout = TLayOut::LayNfeRecepcao;
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  FRecibo.clear();
  FProtocolo.clear();
  FdhRecbto = 0;
  FTMed = 0;
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
  FNFeRetorno = std::make_unique<dfe::TretEnvDFe>();
}

void TNFeRecepcao::PrepararServico() {
  const int quantidade = FNotasFiscais.Count();
  if (ConfiguracoesNFe().Geral().ModeloDF() == TqzdModeloDF::moNFCe) {
    Sincrono = true;
    if (quantidade > 1)
      DispararExcecao("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: " +
                      std::to_string(quantidade));
  } else if (quantidade > 50) {
    DispararExcecao("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                    std::to_string(quantidade));
  }
  FVersaoDF = VersaoDoLote(FNotasFiscais, ConfiguracoesNFe().Geral().VersaoDF());
  TNFeWebService::PrepararServico();
  AjustarCabecalho(FVersaoDF);
}

void TNFeRecepcao::DefinirURL() {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TqzdModeloDF modelo = conf.Geral().ModeloDF();
  int uf = conf.WebServices().UFCodigo();
  if (FNotasFiscais.Count() > 0) {
    const TNFe& primeira = FNotasFiscais.Items(0)->NFe();
    modelo = ModeloDoCodigo(primeira.Ide.modelo, modelo);
    uf = primeira.Ide.cUF;
    if (primeira.Ide.tpAmb != conf.WebServices().Ambiente)
      throw EOrvoNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  FPLayout = TOrvoNFe::EhAutorizacao(FVersaoDF, modelo, uf) ? TLayOut::LayNfeAutorizacao : TLayOut::LayNfeRecepcao;
  DefinirURLPorDocumento(modelo, uf, conf.WebServices().Ambiente, VersaoDFNFeToFloat(FVersaoDF));
}

void TNFeRecepcao::DefinirServicoEAction() {
  const bool v400 = FVersaoDF >= TqzdVersaoDF::ve400;
  if (FPLayout == TLayOut::LayNfeAutorizacao) {
    if (v400)
      DefinirServicoPorNome("NFeAutorizacao4", "nfeAutorizacaoLote", "", true);
    else
      DefinirServicoPorNome("NfeAutorizacao", "", "", false);
  } else {
    DefinirServicoPorNome("NfeRecepcao2", "", "", false);
  }
  if (Zipado) {
    FPSoapAction += v400 ? "ZIP" : "LoteZip";
    BodyElement = "nfeDadosMsgZip";
  } else {
    BodyElement = "nfeDadosMsg";
  }
}

bool TNFeRecepcao::LeituraAssincrona() const {
  return (ConfiguracoesNFe().Geral().ModeloDF() == TqzdModeloDF::moNFe && FVersaoDF < TqzdVersaoDF::ve310) ||
         !Sincrono;
}

void TNFeRecepcao::DefinirDadosMsg() {
  std::string indSinc;
  if (FPLayout == TLayOut::LayNfeAutorizacao || ConfiguracoesNFe().Geral().ModeloDF() == TqzdModeloDF::moNFCe ||
      FVersaoDF >= TqzdVersaoDF::ve310)
    indSinc = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";
  std::string documentos;
  for (int i = 0; i < FNotasFiscais.Count(); ++i)
    documentos +=
        "<NFe" + foundation::TrechoEntreMarcas(FNotasFiscais.Items(i)->XMLAssinado(), "<NFe", "</NFe>") + "</NFe>";
  FPDadosMsg = "<enviNFe " + NamespaceNFe() + " versao=\"" + FPVersaoServico + "\"><idLote>" + Lote() +
               "</idLote>" + indSinc + documentos + "</enviNFe>";
  if (Zipado) {
    FPDadosMsgArquivo = FPDadosMsg;
    FPDadosMsg = foundation::EncodeBase64(foundation::ComprimirTextoGZip(
        foundation::TextoParaUtf8(std::string(foundation::kDeclaracaoXmlUtf8) + FPDadosMsg)));
  }
  if (FPDadosMsg.size() > kTamanhoMaximoDados)
    DispararExcecao("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                    std::to_string(FPDadosMsg.size() / 1024) + " Kbytes");
  FRecibo.clear();
}

void TNFeRecepcao::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  dfe::TOrvoIntegrador& integrador = *FPDFeOwner->Integrador();
  if (FNotasFiscais.Count() > 0) {
    const TNFe& nfe = FNotasFiscais.Items(0)->NFe();
    integrador.Parametros.SetValues("versaoDados", VersaoComPonto(nfe.infNFe.Versao));
    integrador.Parametros.SetValues("NumeroNFCe", foundation::FiltrarDigitos(nfe.infNFe.ID));
    integrador.Parametros.SetValues("DataHoraNFCeGerado", rtl::FormatDateTime("yyyymmddhhnnss", nfe.Ide.dEmi));
    integrador.Parametros.SetValues("ValorNFCe", VersaoComPonto(nfe.Total.ICMSTot.vNF.ToDouble()));
  } else {
    integrador.Parametros.SetValues("versaoDados", VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  }
  NomearMetodoIntegrador("NfeAutorizacaoLote12");
}

bool TNFeRecepcao::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult",
                                                  "nfeAutorizacaoLoteZipResult", "nfeResultMsg", "nfeResultMsgZip",
                                                  "nfeRecepcaoLote2Result"}, FPRetornoWS);
  ExigirResposta();
  if (LeituraAssincrona()) {
    FNFeRetorno->XmlRetorno = FPRetWS;
    dfe::resposta::ExigirLeitura(FNFeRetorno->LerXml());
    versao = FNFeRetorno->versao;
    TpAmb = FNFeRetorno->tpAmb;
    verAplic = FNFeRetorno->verAplic;
    cStat = FNFeRetorno->cStat;
    xMotivo = FNFeRetorno->xMotivo;
    cUF = FNFeRetorno->cUF;
    FdhRecbto = FNFeRetorno->infRec.dhRecbto;
    FTMed = FNFeRetorno->infRec.tMed;
    FPMsg = xMotivo;
    FRecibo = FNFeRetorno->infRec.nRec;
    return cStat == 103;
  }

  // The synchronous reply (retEnviNFe, or retConsReciNFe) is read as a situation reply: the
  // same fields under its own root, which its errors name.
  TRetConsSitNFe& ret = *FNFeRetornoSincrono;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // The protocol is of the document sent, or the reply is about another one and gives none of
  // its results.
  NotaFiscal* nota = dfe::DocumentoDoProtocolo(FNotasFiscais, ret.protNFe.chNFe, ret.protNFe.cStat);
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  FdhRecbto = ret.dhRecbto;
  cUF = ret.cUF;
  FRecibo = ret.nRec;
  cStat = ret.protNFe.cStat > 0 ? ret.protNFe.cStat : ret.cStat;
  xMotivo = !ret.protNFe.xMotivo.empty() ? ret.protNFe.xMotivo : ret.xMotivo;
  FPMsg = xMotivo;
  // A synchronous send the authority took for later processing ("Lote recebido com sucesso")
  // carries a receipt: the send succeeded, and the receipt is polled for the protocols.
  // Its receipt stands in infRec, as in an asynchronous reply.
  if (ret.cStat == 103) {
    FNFeRetorno->XmlRetorno = FPRetWS;
    dfe::resposta::ExigirLeitura(FNFeRetorno->LerXml());
    if (FRecibo.empty()) FRecibo = FNFeRetorno->infRec.nRec;
    FTMed = FNFeRetorno->infRec.tMed;
    if (!rtl::Trim(FRecibo).empty()) return true;
  }
  const bool autorizado = ret.cStat == 104 && TOrvoNFe::CstatProcessado(ret.protNFe.cStat);
  if (!autorizado) return false;
  FProtocolo = ret.protNFe.nProt;
  if (nota) {
    TProtocoloDocumento prot;
    prot.tpAmb = ret.tpAmb;
    prot.verAplic = ret.verAplic;
    prot.chNFe = ret.protNFe.chNFe;
    prot.dhRecbto = ret.protNFe.dhRecbto;
    prot.nProt = ret.protNFe.nProt;
    prot.digVal = ret.protNFe.digVal;
    prot.cStat = ret.protNFe.cStat;
    prot.xMotivo = ret.protNFe.xMotivo;
    prot.cMsg = ret.protNFe.cMsg;
    prot.xMsg = ret.protNFe.xMsg;
    prot.XML_prot = ret.XMLprotNFe;
    AplicarProtocoloAoDocumento(*nota, prot, true);
  }
  return true;
}

std::string TNFeRecepcao::MontarMsgLog() {
  const std::string amb = dfe::TipoAmbienteParaTexto(TpAmb);
  if (!LeituraAssincrona()) {
    const TRetConsSitNFe& ret = *FNFeRetornoSincrono;
    return "Versão Layout: " + ret.versao + " \r\nAmbiente: " + amb + " \r\nVersão Aplicativo: " + ret.verAplic +
           " \r\nStatus Código: " + std::to_string(ret.protNFe.cStat) +
           " \r\nStatus Descrição: " + ret.protNFe.xMotivo + " \r\nUF: " + SiglaUF(ret.cUF) +
           " \r\ndhRecbto: " + DataHora(ret.dhRecbto, true) + " \r\nchNFe: " + ret.chNfe + " \r\n";
  }
  return "Versão Layout: " + versao + " \r\nAmbiente: " + amb + " \r\nVersão Aplicativo: " + verAplic +
         " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         SiglaUF(cUF) + " \r\nRecibo: " + FRecibo + " \r\nRecebimento: " + DataHora(FdhRecbto) +
         " \r\nTempo Médio: " + std::to_string(FTMed) + " \r\n";
}

std::string TNFeRecepcao::CarimboArquivo() {
  if (LeituraAssincrona()) return Lote();
  if (!Recibo().empty()) {
    FPArqResp = "pro-rec";
    return Recibo();
  }
  FPArqResp = "pro-lot";
  return Lote();
}

// ---- Receipt queries ---------------------------------------------------------------------------

TNFeConsultaRecibo::TNFeConsultaRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais, int AcStatSucesso)
    : TConsultaReciboComum(AOwner, AcStatSucesso), FNotasFiscais(ANotasFiscais) {}

TNFeConsultaRecibo::~TNFeConsultaRecibo() = default;

void TNFeConsultaRecibo::LimparResultados(TStatusOrvoNFe AStatus) {
  FPStatus = AStatus;
  FPLayout = TLayOut::LayNfeRetRecepcao;
  LimparResultadosRecibo("NFe");
}

void TNFeConsultaRecibo::PrepararServico() {
  FVersaoDF = VersaoDoLote(FNotasFiscais, ConfiguracoesNFe().Geral().VersaoDF());
  TNFeWebService::PrepararServico();
  AjustarCabecalho(FVersaoDF);
}

void TNFeConsultaRecibo::DefinirURL() {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TqzdModeloDF modelo = conf.Geral().ModeloDF();
  int uf = conf.WebServices().UFCodigo();
  if (FNotasFiscais.Count() > 0) {
    const TNFe& primeira = FNotasFiscais.Items(0)->NFe();
    modelo = ModeloDoCodigo(primeira.Ide.modelo, modelo);
    uf = primeira.Ide.cUF;
    if (primeira.Ide.tpAmb != conf.WebServices().Ambiente)
      throw EOrvoNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  FPLayout = TOrvoNFe::EhAutorizacao(FVersaoDF, modelo, uf) ? TLayOut::LayNfeRetAutorizacao
                                                             : TLayOut::LayNfeRetRecepcao;
  DefinirURLPorDocumento(modelo, uf, conf.WebServices().Ambiente, VersaoDFNFeToFloat(FVersaoDF));
}

void TNFeConsultaRecibo::DefinirServicoEAction() {
  if (FPLayout == TLayOut::LayNfeRetAutorizacao) {
    if (FVersaoDF >= TqzdVersaoDF::ve400)
      DefinirServicoPorNome("NFeRetAutorizacao4", "nfeRetAutorizacaoLote", "", true);
    else
      DefinirServicoPorNome("NfeRetAutorizacao", "", "", false);
  } else {
    DefinirServicoPorNome("NfeRetRecepcao2", "", "", false);
  }
}

void TNFeConsultaRecibo::DefinirDadosMsg() {
  dfe::TConsReciDFe cons(FPVersaoServico, NamespaceNFe(), "NFe");
  CopiarOpcoesGerador(cons.Gerador.Opcoes);
  cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  cons.nRec = Recibo();
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeConsultaRecibo::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  FPDFeOwner->Integrador()->Parametros.SetValues("versaoDados",
                                                  VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  NomearMetodoIntegrador("NfeRetAutorizacaoLote12");
}

bool TNFeConsultaRecibo::TratarResposta() {
  return LerRespostaRecibo(
      {"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
}

TNFeRetRecepcao::TNFeRetRecepcao(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaRecibo(AOwner, ANotasFiscais, 105) {
  Clear();
}

void TNFeRetRecepcao::Clear() {
  // The protocols of the previous attempt leave the documents: only the final reply's count.
  if (FRetornoRecibo) {
    dfe::ParaCadaDocumentoDoLote(FRetornoRecibo->ProtDFe(), FNotasFiscais, [](NotaFiscal& nota, const auto&) {
      TProcNFe& p = nota.NFe().procNFe;
      p.verAplic.clear();
      p.chNFe.clear();
      p.dhRecbto = 0;
      p.nProt.clear();
      p.digVal.clear();
      p.cStat = 0;
      p.xMotivo.clear();
      p.cMsg = 0;
      p.xMsg.clear();
    });
  }
  TNFeWebService::Clear();
  LimparResultados(TStatusOrvoNFe::stNFeRetRecepcao);
  FProtocolo.clear();
  FChaveNFe.clear();
}

bool TNFeRetRecepcao::Executar() {
  if (!dfe::ConsultarReciboComStatus(OrvoNFe(), TStatusOrvoNFe::stNFeRetRecepcao, TStatusOrvoNFe::stIdle,
                                     FPConfiguracoes->WebServices(), Espera,
                                     [this] { return TNFeConsultaRecibo::Executar(); }))
    dfe::EsperaDoReciboInterrompida(Recibo());
  if (cStat != 104) return false;
  return AplicarProtocolos();
}

void TNFeRetRecepcao::EncerrarServico() {
  if (FSalvouEstado) {
    FPDFeOwner->SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
    FSalvouEstado = false;
  }
}

bool TNFeRetRecepcao::AplicarProtocolos() {
  return ConcluirLote(
      FNotasFiscais, FChaveNFe, FProtocolo, "Nota(s) não confirmadas:\r\n",
      [this](NotaFiscal& nota, const dfe::TProtDFeCollectionItem& item) {
        auto prot = dfe::ProtocoloDoItem(item, &TProtocoloDocumento::chNFe);
        prot.cMsg = item.cMSg;
        prot.xMsg = item.xMsg;
        AplicarProtocoloAoDocumento(nota, prot, TOrvoNFe::CstatProcessado(item.cStat));
      },
      [](const NotaFiscal& nota) { return nota.Confirmada(); },
      [](const NotaFiscal& nota) { return nota.NFe().Ide.nNF; });
}

std::string TNFeRetRecepcao::MontarMsgLog() { return MsgLogRecibo(FRetornoRecibo->nRec, SiglaUF(cUF), true); }

std::string TNFeConsultaRecibo::CarimboArquivo() { return Recibo(); }

TNFeRecibo::TNFeRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaRecibo(AOwner, ANotasFiscais, 104) {
  Clear();
}

void TNFeRecibo::Clear() {
  TNFeWebService::Clear();
  LimparResultados(TStatusOrvoNFe::stNFeRecibo);
}

std::string TNFeRecibo::MontarMsgLog() { return MsgLogRecibo(FRetornoRecibo->nRec, SiglaUF(cUF), false); }

// ---- Protocol query ----------------------------------------------------------------------------

namespace {

// The content of the first element of the name in the text (between its opening and closing
// tags); empty when the element is not there.
std::string ConteudoDoElemento(const std::string& xml, const std::string& tag) {
  const size_t inicio = xml.find("<" + tag);
  if (inicio == std::string::npos) return "";
  const size_t abertura = xml.find('>', inicio);
  const size_t fim = xml.find("</" + tag + ">", abertura);
  if (abertura == std::string::npos || fim == std::string::npos) return "";
  return xml.substr(abertura + 1, fim - abertura - 1);
}

// The value of the first versao attribute of the text.
std::string PrimeiraVersao(const std::string& xml) {
  const size_t p = xml.find("versao=");
  if (p == std::string::npos || p + 8 > xml.size()) return "";
  const char aspas = xml[p + 7];
  const size_t fim = xml.find(aspas, p + 8);
  return fim == std::string::npos ? "" : xml.substr(p + 8, fim - p - 8);
}

// The processed events of a situation reply: from the first procEventoNFe up to the end of the
// reply's root.
std::string EventosDaResposta(const std::string& xml) {
  const size_t inicio = xml.find("<procEventoNFe");
  if (inicio == std::string::npos) return "";
  const size_t fim = xml.find("</retConsSitNFe", inicio);
  return xml.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

}  // namespace

TNFeConsulta::TNFeConsulta(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {
  Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeConsulta;
  FPLayout = TLayOut::LayNfeConsulta;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  verAplic.clear();
  cStat = 0;
  FXMotivo.clear();
  FProtocolo.clear();
  FDhRecbto = 0;
  versao.clear();
  FRetNFeDFe.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FprotNFe = std::make_unique<TProcNFe>();
  FretCancNFe = std::make_unique<TRetCancNFe>();
  FprocEventoNFe = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::SetNFeChave(const std::string& AValue) {
  if (AValue == FNFeChave) return;
  const std::string digitos = foundation::FiltrarDigitos(AValue);
  if (!dfe::ChaveAcessoValida(digitos)) throw EOrvoNFeException("Chave \"" + AValue + "\" inválida.");
  FNFeChave = digitos;
}

void TNFeConsulta::DefinirURL() {
  const TqzdModeloDF modelo = ModeloPelaChave(FNFeChave);
  cUF = dfe::UFDaChave(FNFeChave);
  // The environment of the loaded documents, which the request then asks for too.
  TpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0)->NFe().Ide.tpAmb : FPConfiguracoes->WebServices().Ambiente;
  DefinirURLPorDocumento(modelo, cUF, TpAmb, VersaoDFNFeToFloat(ConfiguracoesNFe().Geral().VersaoDF()));
}

void TNFeConsulta::DefinirServicoEAction() {
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  if (geral.VersaoDF() >= TqzdVersaoDF::ve400)
    DefinirServicoPorNome("NFeConsultaProtocolo4", "nfeConsultaNF", "", true);
  else if (FPConfiguracoes->WebServices().UFCodigo() == 29 && geral.ModeloDF() == TqzdModeloDF::moNFe &&
           geral.VersaoDF() == TqzdVersaoDF::ve310 && geral.FormaEmissao == dfe::TOrvoTipoEmissao::teNormal)
    DefinirServicoPorNome("NfeConsulta", "", "", false);
  else
    DefinirServicoPorNome("NfeConsulta2", "", "", false);
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe cons;
  cons.tpAmb = TpAmb;
  cons.chNFe = FNFeChave;
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
}

void TNFeConsulta::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  FPDFeOwner->Integrador()->Parametros.SetValues("versaoDados",
                                                  VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  NomearMetodoIntegrador("NfeConsulta2Soap12");
}

std::string TNFeConsulta::MontarUFSoap() { return "<cUF>" + std::to_string(dfe::UFDaChave(FNFeChave)) + "</cUF>"; }

std::string TNFeConsulta::CarimboArquivo() { return FNFeChave; }

bool TNFeConsulta::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  TRetConsSitNFe ret(FPVersaoServico);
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

  bool cancelada = false;
  if (ret.retCancNFe.cStat > 0) {
    TRetCancNFe& c = *FretCancNFe;
    c.versao = ret.retCancNFe.versao;
    c.tpAmb = ret.retCancNFe.tpAmb;
    c.verAplic = ret.retCancNFe.verAplic;
    c.cStat = ret.retCancNFe.cStat;
    c.xMotivo = ret.retCancNFe.xMotivo;
    c.cUF = ret.retCancNFe.cUF;
    c.chNFE = ret.retCancNFe.chNFE;
    c.dhRecbto = ret.retCancNFe.dhRecbto;
    c.nProt = ret.retCancNFe.nProt;
    cancelada = true;
    FProtocolo = c.nProt;
    FDhRecbto = c.dhRecbto;
    FPMsg = ret.xMotivo;
  }

  TProcNFe& p = *FprotNFe;
  p.PathNFe = ret.protNFe.PathNFe;
  p.PathRetConsReciNFe = ret.protNFe.PathRetConsReciNFe;
  p.PathRetConsSitNFe = ret.protNFe.PathRetConsSitNFe;
  p.tpAmb = ret.protNFe.tpAmb;
  p.verAplic = ret.protNFe.verAplic;
  p.chNFe = ret.protNFe.chNFe;
  p.dhRecbto = ret.protNFe.dhRecbto;
  p.dhRecbtoFuso = ret.protNFe.dhRecbtoFuso;
  p.nProt = ret.protNFe.nProt;
  p.digVal = ret.protNFe.digVal;
  p.cStat = ret.protNFe.cStat;
  p.xMotivo = ret.protNFe.xMotivo;
  p.cMsg = ret.protNFe.cMsg;
  p.xMsg = ret.protNFe.xMsg;
  p.Versao = ret.versao;

  if (ret.procEventoNFe && ret.procEventoNFe->Count() > 0) {
    FprocEventoNFe->Clear();
    for (int i = 0; i < ret.procEventoNFe->Count(); ++i) {
      const TRetEventoNFe& evento = ret.procEventoNFe->Items(i)->RetEventoNFe;
      FprocEventoNFe->New()->RetEventoNFe = evento;
      // A cancellation registered as an event is the document's current situation; the last
      // one of the reply wins.
      for (int j = 0; j < evento.retEvento.Count(); ++j) {
        const TRetInfEvento& r = evento.retEvento.Items(j)->RetInfEvento;
        if (r.tpEvento != TOrvoTipoEvento::teCancelamento && r.tpEvento != TOrvoTipoEvento::teCancSubst) continue;
        cancelada = true;
        FProtocolo = r.nProt;
        FDhRecbto = r.dhRegEvento;
        FPMsg = r.xMotivo;
      }
    }
  }
  if (!cancelada && !p.nProt.empty()) {
    FProtocolo = p.nProt;
    FDhRecbto = p.dhRecbto;
    FPMsg = p.xMotivo;
  }

  const bool resultado = !FPDFeOwner || TOrvoNFe::CstatProcessado(cStat) || TOrvoNFe::CstatCancelada(cStat);
  if (!resultado) return false;

  if (FNotasFiscais.Count() > 0) {
    if (NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, FNFeChave)) AtualizarDocumento(*nota, ret);
  } else if (ExtrairEventos) {
    const std::string eventos = EventosDaResposta(FPRetWS);
    SalvarEventos(EventosParaSalvar(eventos, PrimeiraVersao(eventos)));
  }
  return true;
}

void TNFeConsulta::ExigirRespostaDaChave(const TRetConsSitNFe& ret) const {
  // Every key the reply names is the one asked: its own, its protocol's, its cancellation's and
  // its events'. A situation it gives as found names the key at least once.
  dfe::TChavesDaResposta chaves(FNFeChave);
  chaves.Conferir(ret.chNfe);
  chaves.Conferir(ret.protNFe.chNFe);
  chaves.Conferir(ret.retCancNFe.chNFE);
  if (ret.procEventoNFe)
    for (int i = 0; i < ret.procEventoNFe->Count(); ++i) {
      const TRetEventoNFe& evento = ret.procEventoNFe->Items(i)->RetEventoNFe;
      for (int j = 0; j < evento.retEvento.Count(); ++j) chaves.Conferir(evento.retEvento.Items(j)->RetInfEvento.chNFe);
    }
  if (TOrvoNFe::CstatProcessado(ret.cStat) || TOrvoNFe::CstatCancelada(ret.cStat)) chaves.ExigirNomeada();
}

void TNFeConsulta::AtualizarDocumento(NotaFiscal& nota, const TRetConsSitNFe& ret) {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  const bool atualizarCancelada = conf.Geral().AtualizarXMLCancelado;
  const bool respostaCancelada = TOrvoNFe::CstatCancelada(ret.cStat);
  // A cancelled document keeps its XML unless the configuration asks otherwise; its
  // authorisation protocol, when the reply carries it, is still written.
  bool atualizar = !ret.XMLprotNFe.empty();
  if (respostaCancelada && !atualizarCancelada) atualizar = false;
  if (!atualizar && TOrvoNFe::CstatProcessado(ret.protNFe.cStat)) atualizar = true;
  // The events' files are named and placed before anything is changed or written: one whose
  // time does not read makes the reply unreadable, and nothing of it is filed.
  const std::string eventos = EventosDaResposta(FPRetWS);
  const std::string versaoEventos = PrimeiraVersao(eventos);
  const TEventosParaSalvar arquivosDeEventos = ExtrairEventos && conf.Arquivos().Salvar && atualizar
                                                   ? EventosParaSalvar(eventos, versaoEventos)
                                                   : TEventosParaSalvar();

  TNFe& nfe = nota.NFe();
  // The digest is base64, whose letters differ by case: compared as written.
  if (conf.Geral().ValidarDigest &&
      !dfe::DigestDaAutorizacaoConfere(ret.protNFe.cStat, ret.protNFe.digVal, nfe.signature.DigestValue,
                                       dfe::TDigestDoDocumento::PodeFaltar))
    throw EOrvoNFeException("DigestValue do documento " + nota.NumID() + " não confere.");

  TProcNFe& p = nfe.procNFe;
  p.cStat = ret.cStat;
  if (atualizar && respostaCancelada && atualizarCancelada) {
    p.tpAmb = ret.tpAmb;
    p.verAplic = ret.verAplic;
    p.chNFe = ret.chNfe;
    p.dhRecbto = FDhRecbto;
    p.nProt = FProtocolo;
    p.digVal = ret.protNFe.digVal;
    p.cStat = ret.cStat;
    p.xMotivo = ret.xMotivo;
    p.Versao = ret.versao;
    nota.GerarXML();
  } else if (atualizar) {
    const TProcNFe& prot = ret.protNFe;
    p.tpAmb = prot.tpAmb;
    p.verAplic = prot.verAplic;
    p.chNFe = prot.chNFe;
    p.dhRecbto = prot.dhRecbto;
    p.dhRecbtoFuso = prot.dhRecbtoFuso;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    p.cMsg = prot.cMsg;
    p.xMsg = prot.xMsg;
    p.Versao = ret.versao;
    // The authorisation protocol is written, but a cancelled document keeps its cancelled
    // status: every print after this query shows the mark.
    if (respostaCancelada) p.cStat = ret.cStat;
    std::string protocolo = ret.XMLprotNFe;
    std::replace(protocolo.begin(), protocolo.end(), '\'', '"');
    ComporProcessado(nota, nota.XMLOriginal(), protocolo, ret.versao.empty() ? FPVersaoServico : ret.versao);
  }

  FRetNFeDFe.clear();
  if (!eventos.empty())
    FRetNFeDFe = std::string(foundation::kDeclaracaoXmlUtf8) + "<NFeDFe><procNFe versao=\"" + ret.versao + "\">" +
                 ConteudoDoElemento(nota.XMLOriginal(), "nfeProc") + "</procNFe>" + eventos + "</NFeDFe>";

  if (!conf.Arquivos().Salvar || !atualizar) return;
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : 0;
  const std::string pasta =
      foundation::PastaComBarra(conf.Arquivos().GetPathNFe(data, nfe.Emit.CNPJCPF, nfe.Emit.IE, nfe.Ide.modelo));
  if (!FRetNFeDFe.empty()) OrvoNFe().Gravar(pasta + FNFeChave + "-NFeDFe.xml", FRetNFeDFe);
  GravarDocumentoProcessado(nota);
  SalvarEventos(arquivosDeEventos);
}

void TNFeConsulta::SalvarEventos(const TEventosParaSalvar& eventos) {
  for (const auto& [arquivo, conteudo] : eventos) OrvoNFe().Gravar(arquivo, conteudo);
}

TNFeConsulta::TEventosParaSalvar TNFeConsulta::EventosParaSalvar(std::string AEventos, const std::string& AVersao) {
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  TEventosParaSalvar salvar;
  if (!arquivos.SalvarEvento) return salvar;
  static const std::string kFim = "</procEventoNFe>";
  while (!AEventos.empty()) {
    const size_t inicio = AEventos.find("<procEventoNFe");
    const size_t fim = inicio == std::string::npos ? std::string::npos : AEventos.find(kFim, inicio);
    if (fim == std::string::npos) break;  // what is left holds no whole event
    const std::string elemento = AEventos.substr(inicio, fim + kFim.size() - inicio);
    AEventos.erase(0, fim + kFim.size());
    const std::string texto = "<procEventoNFe versao=\"" + AVersao + "\" " + NamespaceNFe() + ">" +
                              ConteudoDoElemento(elemento, "procEventoNFe") + "</procEventoNFe>";

    // The event's identifier (type, key and sequence behind its "ID") names the file. The
    // reply's text reaches the file name only when it is made of letters and digits, so a
    // reply can never name a file outside the event folder.
    std::string nome;
    if (const size_t id = texto.find("Id="); id != std::string::npos && id + 6 <= texto.size())
      nome = texto.substr(id + 6, 52);
    if (nome.size() != 52 || foundation::FiltrarLetrasEDigitos(nome) != nome)
      nome = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());

    bool ok = false;
    const TOrvoTipoEvento tipo =
        TextToTpEventoNFe(ok, rtl::Trim(foundation::TrechoEntreMarcas(texto, "<tpEvento>", "</tpEvento>")));
    const rtl::TDateTime data = dfe::resposta::DiaDoEvento(foundation::TrechoEntreMarcas(texto, "<dhEvento>", "</dhEvento>"));
    std::string autor = foundation::TrechoEntreMarcas(texto, "<CNPJ>", "</CNPJ>");
    if (autor.empty()) autor = foundation::TrechoEntreMarcas(texto, "<CPF>", "</CPF>");
    const std::string pasta = foundation::PastaComBarra(arquivos.GetPathEvento(tipo, autor, "", data));
    salvar.emplace_back(pasta + nome + "-procEventoNFe.xml", texto);
  }
  return salvar;
}

std::string TNFeConsulta::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nIdentificador: " + FNFeChave + " \r\nAmbiente: " +
         dfe::TipoAmbienteParaTexto(TpAmb) + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
         std::to_string(cStat) + " \r\nStatus Descrição: " + FXMotivo + " \r\nUF: " + SiglaUF(cUF) +
         " \r\nChave Acesso: " + FNFeChave + " \r\nRecebimento: " + DataHora(FDhRecbto) + " \r\nProtocolo: " +
         FProtocolo + " \r\nDigest Value: " + FprotNFe->digVal + " \r\n";
}

// ---- Number voiding ----------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TOrvoNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeInutilizacao;
  FPLayout = TLayOut::LayNfeInutilizacao;
  FPArqEnv = "ped-inu";
  FPArqResp = "inu";
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  versao.clear();
  dhRecbto = 0;
  Protocolo.clear();
  XML_ProcInutNFe.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
}

void TNFeInutilizacao::SetJustificativa(const std::string& AValue) {
  const std::string texto = rtl::Trim(AValue);
  if (texto.empty())
    DispararExcecao("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  else if (rtl::Utf8Length(texto) < 15)
    DispararExcecao("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo "
                    "15 caracteres");
  FJustificativa = texto;
}

TqzdModeloDF TNFeInutilizacao::ModeloDaFaixa() const {
  bool ok = false;
  const TqzdModeloDF modelo = TextToModeloDFNFe(ok, std::to_string(Modelo));
  if (!ok) throw EOrvoNFeException("Modelo Inválido: " + std::to_string(Modelo));
  return modelo;
}

void TNFeInutilizacao::DefinirURL() {
  const TqzdModeloDF modelo = ModeloDaFaixa();
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = VersaoDFNFeToFloat(ConfiguracoesNFe().Geral().VersaoDF());
  // The configured state answers for every voiding, contingency or not.
  FPDFeOwner->LerServicoDeParams(ModeloDFNFeToName(modelo), FPConfiguracoes->WebServices().UF(),
                                 FPConfiguracoes->WebServices().Ambiente, LayOutNFeToText(FPLayout), versao, FPURL,
                                 FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TNFeInutilizacao::DefinirServicoEAction() {
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  if (geral.VersaoDF() >= TqzdVersaoDF::ve400)
    DefinirServicoPorNome("NFeInutilizacao4", "nfeInutilizacaoNF", "", true);
  else if (FPConfiguracoes->WebServices().UFCodigo() == 29 && Modelo == 55 && geral.VersaoDF() == TqzdVersaoDF::ve310 &&
           geral.FormaEmissao == dfe::TOrvoTipoEmissao::teNormal)
    DefinirServicoPorNome("NfeInutilizacao", "", "NfeInutilizacao", false);
  else
    DefinirServicoPorNome("NfeInutilizacao2", "", "", false);
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TinutNFe inut;
  inut.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  inut.cUF = FPConfiguracoes->WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nNFIni = NumeroInicial;
  inut.nNFFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = FPVersaoServico;
  AssinarDadosMsg(foundation::TextoParaUtf8(inut.GerarXML()), "inutNFe", "infInut",
                  "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
  ID = inut.ID;
}

void TNFeInutilizacao::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  FPDFeOwner->Integrador()->Parametros.SetValues("versaoDados",
                                                  VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  NomearMetodoIntegrador("NfeInutilizacao2Soap12");
}

std::string TNFeInutilizacao::CarimboArquivo() { return foundation::FiltrarDigitos(ID); }

std::string TNFeInutilizacao::PastaInutilizacao() {
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  return arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : "", "", ModeloDFNFeToName(ModeloDaFaixa()));
}

bool TNFeInutilizacao::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  TRetInutNFe ret;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  // A reply about another range gives none of its results.
  dfe::ExigirMesmaFaixa({ret.CNPJ, ret.ano, ret.Modelo, ret.Serie, ret.nNFIni, ret.nNFFin},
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
  // A voided range, and one voided before (563), is kept as the request with its answer.
  if (cStat == 102 || cStat == 563) {
    XML_ProcInutNFe = std::string(foundation::kDeclaracaoXmlUtf8) + "<ProcInutNFe versao=\"" + FPVersaoServico +
                      "\" " + NamespaceNFe() + ">" + foundation::TirarPrologoXml(FPDadosMsg) +
                      foundation::TirarPrologoXml(FPRetWS) + "</ProcInutNFe>";
    NomeArquivo =
        foundation::PastaComBarra(PastaInutilizacao()) + foundation::FiltrarDigitos(ID) + "-procInutNFe.xml";
    if (ConfiguracoesNFe().Arquivos().Salvar) OrvoNFe().Gravar(NomeArquivo, XML_ProcInutNFe);
  }
  return cStat == 102;
}

std::string TNFeInutilizacao::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + SiglaUF(cUF) + " \r\nRecebimento: " + DataHora(dhRecbto) +
         " \r\n";
}

// ---- Taxpayer register -------------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TOrvoNFe* AOwner) : TConsultaCadastroComum(AOwner) { Clear(); }

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeCadastro;
  FPLayout = TLayOut::LayNfeCadastro;
  LimparConsultaCadastro();
}

bool TNFeConsultaCadastro::CorpoConsultaCadastro() const {
  return ConfiguracoesNFe().Geral().VersaoDF() >= TqzdVersaoDF::ve400 && rtl::Utf8UpperCase(UF) != "MT";
}

void TNFeConsultaCadastro::PrepararServico() {
  // Kept before the family step, which does not change it, so that its clean-up after a
  // failure puts back what was there.
  FOldBodyElement = BodyElement;
  TNFeWebService::PrepararServico();
  if (CorpoConsultaCadastro()) BodyElement = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico() {
  TNFeWebService::EncerrarServico();
  BodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL() {
  if (UF.empty()) UF = FPConfiguracoes->WebServices().UF();
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = VersaoDFNFeToFloat(ConfiguracoesNFe().Geral().VersaoDF());
  FPDFeOwner->LerServicoDeParams(OrvoNFe().GetNomeModeloDFe(), UF, FPConfiguracoes->WebServices().Ambiente,
                                 LayOutNFeToText(FPLayout), versao, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  if (ConfiguracoesNFe().Geral().VersaoDF() >= TqzdVersaoDF::ve400)
    DefinirServicoPorNome("CadConsultaCadastro4", "consultaCadastro", "", true);
  else
    DefinirServicoPorNome("CadConsultaCadastro2", "", "", false);
}

void TNFeConsultaCadastro::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  FPDFeOwner->Integrador()->Parametros.SetValues("versaoDados",
                                                  VersaoDFNFeToText(ConfiguracoesNFe().Geral().VersaoDF()));
  NomearMetodoIntegrador("CadConsultaCadastro2Soap12");
}

bool TNFeConsultaCadastro::TratarResposta() {
  return LerRespostaCadastro(
      {"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
}

// ---- Holder ------------------------------------------------------------------------------------

TWebServices::TWebServices(TOrvoNFe* AOwner) : FOrvoNFe(AOwner) {
  FStatusServico = std::make_unique<TNFeStatusServico>(AOwner);
  FEnviar = std::make_unique<TNFeRecepcao>(AOwner, AOwner->NotasFiscais());
  FRetorno = std::make_unique<TNFeRetRecepcao>(AOwner, AOwner->NotasFiscais());
  FRecibo = std::make_unique<TNFeRecibo>(AOwner, AOwner->NotasFiscais());
  FConsulta = std::make_unique<TNFeConsulta>(AOwner, AOwner->NotasFiscais());
  FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
  FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
  FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner->EventoNFe());
  FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
  FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
  FEnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() {
  FStatusServico.reset();
  FEnviar.reset();
  FRetorno.reset();
  FRecibo.reset();
  FConsulta.reset();
  FInutilizacao.reset();
  FConsultaCadastro.reset();
  FEnvEvento.reset();
  FAdministrarCSCNFCe.reset();
  FDistribuicaoDFe.reset();
  FEnvioWebService.reset();
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  FEnviar->Sincrono = ASincrono;
  FEnviar->Zipado = AZipado;
  if (!FEnviar->Executar()) FOrvoNFe->GerarException(FEnviar->Msg());
  if (FEnviar->Sincrono && (FEnviar->Recibo().empty() || FEnviar->cStat != 103)) return true;
  FRetorno->SetRecibo(FEnviar->Recibo());
  if (!FRetorno->Executar()) FOrvoNFe->GerarException(FRetorno->Msg());
  return true;
}

bool TWebServices::Envia(int64_t ALote, bool ASincrono, bool AZipado) {
  return Envia(std::to_string(ALote), ASincrono, AZipado);
}

void TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
  const std::string digitos = foundation::FiltrarDigitos(CNPJ);
  if (!dfe::CNPJouCPFValido(digitos)) throw EOrvoNFeException("CNPJ: " + digitos + ", inválido.");
  TNFeInutilizacao& inut = *FInutilizacao;
  inut.CNPJ = digitos;
  inut.Modelo = Modelo;
  inut.Serie = Serie;
  inut.Ano = Ano;
  inut.NumeroInicial = NumeroInicial;
  inut.NumeroFinal = NumeroFinal;
  inut.SetJustificativa(AJustificativa);
  if (!inut.Executar()) FOrvoNFe->GerarException(inut.Msg());
}

}  // namespace orvo::nfe
