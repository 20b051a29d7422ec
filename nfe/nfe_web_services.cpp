// nfe/nfe_web_services.cpp
#include "nfe/nfe_web_services.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <thread>

#include "dfe/dfe_integrador.h"
#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "dfe/xml/qzd_cons_reci_dfe.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/messages/mensagens_comum.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/model/proc_nfe.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr size_t kTamanhoMaximoDados = 512000;

std::string VersaoComPonto(double versao) { return foundation::FloatParaTextoComSeparador(versao, U'.', "0.00"); }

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

// The first document of the list whose key equals the digits of the protocol's key.
NotaFiscal* DocumentoDaChave(TNotasFiscais& notas, const std::string& chave) {
  const std::string digitos = foundation::FiltrarDigitos(chave);
  if (digitos.empty()) return nullptr;
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i)->NumID() == digitos) return notas.Items(i);
  return nullptr;
}

// Every "de" (any letter case) replaced by "para".
std::string TrocarSemCaixa(const std::string& texto, const std::string& de, const std::string& para) {
  const std::string minusculo = rtl::Utf8LowerCase(texto);
  const std::string alvo = rtl::Utf8LowerCase(de);
  if (minusculo.size() != texto.size()) return texto;
  std::string r;
  size_t inicio = 0;
  for (size_t p; (p = minusculo.find(alvo, inicio)) != std::string::npos; inicio = p + alvo.size())
    r += texto.substr(inicio, p - inicio) + para;
  return r + texto.substr(inicio);
}

bool ContemSemCaixa(const std::string& texto, const std::string& parte) {
  return rtl::Utf8LowerCase(texto).find(rtl::Utf8LowerCase(parte)) != std::string::npos;
}

// The reply message: the content of the first of the elements present, in any letter case and
// under any namespace prefix, whichever way the authority writes them.
std::string ConteudoDoRetorno(std::initializer_list<std::string_view> tags, const std::string& xml) {
  return foundation::ConteudoDaPrimeiraTagXml(tags, xml, true, true);
}

}  // namespace

// ---- TNFeWebService ----------------------------------------------------------------------------

void TNFeWebService::AplicarProtocoloAoDocumento(NotaFiscal& nota, const TProtocoloDocumento& prot, bool compor) {
  TOrvoNFe& componente = OrvoNFe();
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TNFe& nfe = nota.NFe();
  if (conf.Geral().ValidarDigest && !prot.digVal.empty() && prot.digVal != nfe.signature.DigestValue)
    throw EOrvoNFeException("DigestValue do documento " + nota.NumID() + " não confere.");
  TProcNFe& p = nfe.procNFe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chNFe = prot.chNFe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  p.cMsg = prot.cMsg;
  p.xMsg = prot.xMsg;
  p.XML_prot = prot.XML_prot;
  if (!compor) return;

  TProcNFe escritor;
  escritor.XML_NFe = foundation::TirarPrologoXml(nota.XMLAssinado());
  escritor.XML_prot = prot.XML_prot;
  escritor.Versao = FPVersaoServico;
  CopiarOpcoesGerador(escritor.Gerador().Opcoes);
  escritor.GerarXML();
  nota.SetXMLOriginal(escritor.Gerador().ArquivoFormatoXML);

  TArquivosConfNFe& arquivos = conf.Arquivos();
  if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada())) return;
  // The file the document came from is replaced whole (temporary file, flush, rename), so a
  // crash leaves either the signed or the authorised document, never a half-written one.
  std::error_code erro;
  if (!nota.NomeArq().empty() && std::filesystem::exists(nota.NomeArq(), erro))
    componente.Gravar(nota.NomeArq(), foundation::InserirPrologoXml(nota.XMLOriginal()));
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

TNFeStatusServico::TNFeStatusServico(TOrvoNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeStatusServico;
  FPLayout = TLayOut::LayNfeStatusServico;
  FPArqEnv = "ped-sta";
  FPArqResp = "sta";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = 0;
  TMed = 0;
  dhRetorno = 0;
  xObs.clear();
  if (FPConfiguracoes) {
    tpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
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

bool TNFeStatusServico::TratarResposta() {
  FPRetWS = ConteudoDoRetorno(
      {"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  dfe::TRetConsStatServ ret;
  ret.XmlRetorno = FPRetWS;
  ret.LerXml();
  versao = ret.versao;
  tpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  TMed = ret.tMed;
  dhRetorno = ret.dhRetorno;
  xObs = ret.xObs;
  dhRecbto = ret.dhRecbto;
  // The virtual authority of RS answered for a while with its clock an hour ahead outside the
  // former daylight-saving period: such a time is brought back by the hour.
  if (NoHostSVRS() && dhRecbto != 0 && std::fabs(dhRecbto - rtl::Now()) * 24 * 60 > 50 &&
      !foundation::EmHorarioDeVerao(SiglaUF(ret.cUF), dhRecbto))
    dhRecbto = rtl::IncMinute(dhRecbto, -60);
  FPMsg = xMotivo + "\r\n" + xObs;
  if (FPConfiguracoes->WebServices().AjustaAguardaConsultaRet)
    FPConfiguracoes->WebServices().AguardarConsultaRet = static_cast<uint32_t>(std::max(TMed, 0)) * 1000u;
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

std::string TNFeStatusServico::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(tpAmb) + "\r\nVersão Aplicativo: " +
         verAplic + " \r\nStatus Código: " + std::to_string(cStat) + "\r\nStatus Descrição: " + xMotivo +
         "\r\nUF: " + SiglaUF(cUF) + "\r\nRecebimento: " + DataHora(dhRecbto) +
         "\r\nTempo Médio: " + std::to_string(TMed) + "\r\nRetorno: " + DataHora(dhRetorno) +
         "\r\nObservação: " + xObs + "\r\n";
}

std::string TNFeStatusServico::MontarMsgErro(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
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
  if (Zipado)
    FPDadosMsg = foundation::EncodeBase64(foundation::ComprimirTextoGZip(
        foundation::TextoParaUtf8(std::string(foundation::kDeclaracaoXmlUtf8) + FPDadosMsg)));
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
    FNFeRetorno->LerXml();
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

  std::string texto = FPRetWS;
  if (ContemSemCaixa(texto, "retEnviNFe"))
    texto = TrocarSemCaixa(texto, "retEnviNFe", "retConsSitNFe");
  else if (ContemSemCaixa(texto, "retConsReciNFe"))
    texto = TrocarSemCaixa(texto, "retConsReciNFe", "retConsSitNFe");
  TRetConsSitNFe& ret = *FNFeRetornoSincrono;
  ret.XmlRetorno = texto;
  ret.LerXml();
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  FdhRecbto = ret.dhRecbto;
  cUF = ret.cUF;
  FRecibo = ret.nRec;
  cStat = ret.protNFe.cStat > 0 ? ret.protNFe.cStat : ret.cStat;
  xMotivo = !ret.protNFe.xMotivo.empty() ? ret.protNFe.xMotivo : ret.xMotivo;
  FPMsg = xMotivo;
  const bool autorizado = ret.cStat == 104 && TOrvoNFe::CstatProcessado(ret.protNFe.cStat);
  if (!autorizado) return false;
  FProtocolo = ret.protNFe.nProt;
  if (NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, ret.protNFe.chNFe)) {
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
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais), FcStatSucesso(AcStatSucesso) {}

TNFeConsultaRecibo::~TNFeConsultaRecibo() = default;

std::string TNFeConsultaRecibo::Recibo() const { return rtl::Trim(FRecibo); }

void TNFeConsultaRecibo::LimparResultados(TStatusOrvoNFe AStatus) {
  FPStatus = AStatus;
  FPLayout = TLayOut::LayNfeRetRecepcao;
  FPArqEnv = "ped-rec";
  FPArqResp = "pro-rec";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  cMsg = 0;
  xMsg.clear();
  if (FPConfiguracoes) {
    TpAmb = FPConfiguracoes->WebServices().Ambiente;
    cUF = FPConfiguracoes->WebServices().UFCodigo();
  }
  FNFeRetorno = std::make_unique<dfe::TRetConsReciDFe>("NFe");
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
  FPRetWS = ConteudoDoRetorno(
      {"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"}, FPRetornoWS);
  ExigirResposta();
  FNFeRetorno->Leitor.Arquivo = foundation::Utf8ParaTexto(foundation::TraduzirEntidadesXml(FPRetWS, true, true));
  FNFeRetorno->LerXML();
  versao = FNFeRetorno->versao;
  TpAmb = FNFeRetorno->tpAmb;
  verAplic = FNFeRetorno->verAplic;
  cStat = FNFeRetorno->cStat;
  xMotivo = FNFeRetorno->xMotivo;
  cUF = FNFeRetorno->cUF;
  cMsg = FNFeRetorno->cMsg;
  xMsg = FNFeRetorno->xMsg;
  FPMsg = xMotivo;
  return cStat == FcStatSucesso;
}

TNFeRetRecepcao::TNFeRetRecepcao(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaRecibo(AOwner, ANotasFiscais, 105) {
  Clear();
}

void TNFeRetRecepcao::Clear() {
  // The protocols of the previous attempt leave the documents: only the final reply's count.
  if (FNFeRetorno) {
    for (int i = 0; i < FNFeRetorno->ProtDFe().Count(); ++i) {
      NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, FNFeRetorno->ProtDFe().Items(i)->chDFe);
      if (!nota) continue;
      TProcNFe& p = nota->NFe().procNFe;
      p.verAplic.clear();
      p.chNFe.clear();
      p.dhRecbto = 0;
      p.nProt.clear();
      p.digVal.clear();
      p.cStat = 0;
      p.xMotivo.clear();
      p.cMsg = 0;
      p.xMsg.clear();
    }
  }
  TNFeWebService::Clear();
  LimparResultados(TStatusOrvoNFe::stNFeRetRecepcao);
  FProtocolo.clear();
  FChaveNFe.clear();
}

void TNFeRetRecepcao::Dormir(uint32_t Milissegundos) {
  if (Milissegundos == 0) return;
  if (Espera.Dormir)
    Espera.Dormir(static_cast<int>(Milissegundos));
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(Milissegundos));
}

bool TNFeRetRecepcao::Executar() {
  TOrvoNFe& componente = OrvoNFe();
  dfe::TWebServicesConf& ws = FPConfiguracoes->WebServices();
  componente.SetStatus(TStatusOrvoNFe::stNFeRetRecepcao);
  {
    rtl::ScopeExit ocioso([&componente]() noexcept {
      try {
        componente.SetStatus(TStatusOrvoNFe::stIdle);
      } catch (...) {  // a failing status handler must not hide the query's own outcome
      }
    });
    Dormir(ws.AguardarConsultaRet);
    const uint32_t intervalo = std::max<uint32_t>(ws.IntervaloTentativas(), 1000);
    const int tentativas = std::max(ws.Tentativas(), 0);
    int feitas = 0;
    // A batch still in process (105) is asked again after the interval.
    while (TNFeConsultaRecibo::Executar() && feitas < tentativas) {
      Dormir(intervalo);
      ++feitas;
    }
  }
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
  dfe::TProtDFeCollection& protocolos = FNFeRetorno->ProtDFe();
  if (protocolos.Count() > 0) {
    FPMsg = protocolos.Items(0)->xMotivo;
    xMotivo = FPMsg;
  }
  for (int i = 0; i < protocolos.Count(); ++i) {
    const dfe::TProtDFeCollectionItem& item = *protocolos.Items(i);
    NotaFiscal* nota = DocumentoDaChave(FNotasFiscais, item.chDFe);
    if (!nota) continue;
    TProtocoloDocumento prot;
    prot.tpAmb = item.tpAmb;
    prot.verAplic = item.verAplic;
    prot.chNFe = item.chDFe;
    prot.dhRecbto = item.dhRecbto;
    prot.nProt = item.nProt;
    prot.digVal = item.digVal;
    prot.cStat = item.cStat;
    prot.xMotivo = item.xMotivo;
    prot.cMsg = item.cMSg;
    prot.xMsg = item.xMsg;
    prot.XML_prot = item.XMLprotDFe;
    AplicarProtocoloAoDocumento(*nota, prot, TOrvoNFe::CstatProcessado(item.cStat));
  }
  bool algumaConfirmada = false;
  bool todasConfirmadas = true;
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    if (FNotasFiscais.Items(i)->Confirmada())
      algumaConfirmada = true;
    else
      todasConfirmadas = false;
  }
  if (!todasConfirmadas) {
    FPMsg = "Nota(s) não confirmadas:\r\n";
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
      NotaFiscal& nota = *FNotasFiscais.Items(i);
      if (nota.Confirmada()) continue;
      FPMsg += std::to_string(nota.NFe().Ide.nNF) + "->" + std::to_string(nota.cStat()) + "-" + nota.Msg() + "\r\n";
    }
  }
  if (protocolos.Count() > 0) {
    FChaveNFe = protocolos.Items(0)->chDFe;
    FProtocolo = protocolos.Items(0)->nProt;
    cStat = protocolos.Items(0)->cStat;
  }
  return algumaConfirmada;
}

std::string TNFeRetRecepcao::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + FNFeRetorno->nRec +
         " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         SiglaUF(cUF) + " \r\ncMsg: " + std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

std::string TNFeRetRecepcao::CarimboArquivo() { return Recibo(); }

TNFeRecibo::TNFeRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaRecibo(AOwner, ANotasFiscais, 104) {
  Clear();
}

void TNFeRecibo::Clear() {
  TNFeWebService::Clear();
  LimparResultados(TStatusOrvoNFe::stNFeRecibo);
}

std::string TNFeRecibo::MontarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + FNFeRetorno->nRec +
         " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         SiglaUF(cUF) + " \r\n";
}

// ---- Holder ------------------------------------------------------------------------------------

TWebServices::TWebServices(TOrvoNFe* AOwner) : FOrvoNFe(AOwner) {
  FStatusServico = std::make_unique<TNFeStatusServico>(AOwner);
  FEnviar = std::make_unique<TNFeRecepcao>(AOwner, AOwner->NotasFiscais());
  FRetorno = std::make_unique<TNFeRetRecepcao>(AOwner, AOwner->NotasFiscais());
  FRecibo = std::make_unique<TNFeRecibo>(AOwner, AOwner->NotasFiscais());
}

TWebServices::~TWebServices() {
  FStatusServico.reset();
  FEnviar.reset();
  FRetorno.reset();
  FRecibo.reset();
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

}  // namespace orvo::nfe
