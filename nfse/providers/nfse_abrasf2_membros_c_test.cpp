// The MegaSoft, Mitra, NEAInformatica, NotaInteligente, Prodata, PRODAUB, Saatri, SafeWeb and SH3
// providers, and SiapNet, SisPMJP, SSInformatica, Sintese and Siam, against their cities
// on the loopback service, each component reading a municipality table that names its provider:
// every operation's envelope as the member's city reads it (one table over the members: request
// element, declarations of the envelope, packing of header and message, raw SOAP action, the
// answer found in the member's reply path among other elements), the operations each member does
// not offer refused with nothing sent; then each member's own rules through the component.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/megasoft/nfse_provider_megasoft.h"
#include "nfse/providers/mitra/nfse_provider_mitra.h"
#include "nfse/providers/neainformatica/nfse_provider_neainformatica.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/notainteligente/nfse_provider_notainteligente.h"
#include "nfse/providers/prodata/nfse_provider_prodata.h"
#include "nfse/providers/prodaub/nfse_provider_prodaub.h"
#include "nfse/providers/abase/nfse_provider_abase.h"
#include "nfse/providers/saatri/nfse_provider_saatri.h"
#include "nfse/providers/safeweb/nfse_provider_safeweb.h"
#include "nfse/providers/sh3/nfse_provider_sh3.h"
#include "nfse/providers/siam/nfse_provider_siam.h"
#include "nfse/providers/siapnet/nfse_provider_siapnet.h"
#include "nfse/providers/sintese/nfse_provider_sintese.h"
#include "nfse/providers/sispmjp/nfse_provider_sispmjp.h"
#include "nfse/providers/sistemas4r/nfse_provider_sistemas4r.h"
#include "nfse/providers/sysiss/nfse_provider_sysiss.h"
#include "nfse/providers/systempro/nfse_provider_systempro.h"
#include "nfse/providers/tcheinfo/nfse_provider_tcheinfo.h"
#include "nfse/providers/ssinformatica/nfse_provider_ssinformatica.h"
#include "platform/rtl/date_time.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace membros_c {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasC = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kEnvelopeSoap11C = "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
// The namespaces of the municipality table, one per environment (NotaInteligente reads them).
const std::string kNameSpaceHomC = "http://notainteligente.cidade.test/homologacao";
const std::string kNameSpaceProC = "http://notainteligente.cidade.test/producao";
// The tests' own copies of the members' namespaces.
const std::string kServicoMegaSoftC = "http://ws.megasoftarrecadanet.com.br";
const std::string kEsquemaMegaSoftC = "http://megasoftarrecadanet.com.br/xsd/nfse_v01.xsd";
const std::string kEsquemaMitraC = "http://www.mitra.com.br/nfse/rps_importacao_manual.xsd";
const std::string kServicoProdataC = "http://services.nfse.prodata.com.br";
const std::string kServicoAbrasfC = kBaseServicoAbrasf2Cidade;
const std::string kTempuriC = "http://tempuri.org/";
const std::string kServicoSystemProC = "http://service.nfse.integracao.systempro.com.br/";
// The SOAP action base the municipality table gives (Sintese reads it).
const std::string kAcaoDaTabelaC = "http://sintese.cidade.test/ws";

std::string CaminhoC(const std::string& chave) { return "/ws/" + chave; }

// How a member's city takes one operation and where its answer lies.
struct OperacaoC {
  OperacaoDaCidade op;
  std::string acao;                        // the raw SOAP action
  std::vector<std::string> declaracoes;    // the envelope's, after the SOAP one
  std::string resposta;                    // the answer element, inside op.elementoResultado
  std::string interno;                     // one more element around the answer (empty: none)
  Carga carga = Carga::Escapada;
};

// The operation on the recipe's shape: "<prefix>:<operation>Request" bound on the envelope, header
// and message escaped, the answer under "outputXML".
OperacaoC ReceitaC(const OperacaoAbrasf2& o, const std::string& prefixo, const std::string& ns,
                   const std::string& acao, const std::string& resposta, Carga carga) {
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = prefixo + ":" + o.operacao + "Request";
  c.op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  c.op.nameSpace = ns;
  c.op.filhoCabecalho = "nfseCabecMsg";
  c.op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
  c.op.elementoResposta = prefixo + ":" + o.operacao + "Response";
  c.op.declaracaoResposta = "xmlns:" + prefixo + "=\"" + ns + "\"";
  c.op.elementoResultado = "outputXML";
  c.acao = acao;
  c.declaracoes = {"xmlns:" + prefixo + "=\"" + ns + "\""};
  c.resposta = resposta;
  c.carga = carga;
  return c;
}

std::string RespostaPorExtenso(const OperacaoAbrasf2& o) {
  return std::string(o.chave) == "ConsultarNFSePorFaixa" ? "ConsultarNfsePorFaixaResposta" : o.resposta;
}

std::optional<OperacaoC> MegaSoftC(const OperacaoAbrasf2& o) {
  const std::string chave = o.chave;
  if (chave != "GerarNFSe" && chave != "ConsultarNFSeRps") return std::nullopt;
  return ReceitaC(o, "ws", kServicoMegaSoftC, kServicoMegaSoftC + "/" + o.operacao, o.resposta, Carga::Escapada);
}

std::optional<OperacaoC> MitraC(const OperacaoAbrasf2& o) {
  OperacaoC c = ReceitaC(o, "ns2", kEsquemaMitraC, "", RespostaPorExtenso(o), Carga::Inline);
  c.op.elementoResultado = "return";
  c.interno = "outputXML";
  return c;
}

// The message element of each operation of NEAInformatica.
std::string InternoNEAC(const std::string& operacao) {
  if (operacao == "RecepcionarLoteRps") return "EnviarLoteRpsEnvio";
  if (operacao == "RecepcionarLoteRpsSincrono") return "EnviarLoteRpsSincronoEnvio";
  return operacao + "Envio";
}

std::optional<OperacaoC> NEAInformaticaC(const OperacaoAbrasf2& o) {
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = std::string("nfse:") + o.operacao;
  c.op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  c.op.nameSpace = kServicoAbrasfC;
  c.op.carregador = {InternoNEAC(o.operacao), Embalagem::CDATA, ""};
  c.op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
  c.op.declaracaoResposta = "xmlns:nfse=\"" + kServicoAbrasfC + "\"";
  c.op.elementoResultado = "outputXML";
  c.declaracoes = {"xmlns:nfse=\"" + kServicoAbrasfC + "\""};
  c.resposta = std::string(o.operacao) + "Response";
  c.carga = Carga::Inline;
  return c;
}

std::optional<OperacaoC> NotaInteligenteC(const OperacaoAbrasf2& o) {
  const std::string chave = o.chave;
  if (chave != "Recepcionar" && chave != "GerarNFSe" && chave != "ConsultarLote" && chave != "CancelarNFSe" &&
      chave != "SubstituirNFSe")
    return std::nullopt;
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = o.operacao;
  c.op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  c.op.nameSpace = kNameSpaceHomC;
  c.op.carregador = {"Body", Embalagem::Escapado, ""};
  // The answer element is the Body's content itself.
  c.op.elementoResposta = o.resposta;
  c.op.declaracaoResposta = "xmlns=\"" + kNameSpaceHomC + "\"";
  c.op.elementoResultado = "";
  c.acao = o.operacao;
  c.declaracoes = {"xmlns=\"" + kNameSpaceHomC + "\""};
  c.resposta = o.resposta;
  c.carga = Carga::Inline;
  return c;
}

std::optional<OperacaoC> ProdataC(const OperacaoAbrasf2& o) {
  return ReceitaC(o, "ser", kServicoProdataC, kServicoProdataC + "/" + o.operacao, RespostaPorExtenso(o),
                  Carga::Escapada);
}

std::optional<OperacaoC> PRODAUBC(const OperacaoAbrasf2& o) {
  return ReceitaC(o, "nfse", kServicoAbrasfC, kServicoAbrasfC + "/" + o.operacao, o.resposta, Carga::Escapada);
}

std::optional<OperacaoC> SaatriC(const OperacaoAbrasf2& o) {
  const std::string chave = o.chave;
  const std::string resposta = chave == "RecepcionarSincrono" ? "EnviarLoteRpsResposta" : RespostaPorExtenso(o);
  return ReceitaC(o, "nfse", kServicoAbrasfC, kServicoAbrasfC + "/Infse/" + o.operacao, resposta, Carga::Escapada);
}

std::optional<OperacaoC> SafeWebC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
      {"Recepcionar", {"RecepcionarLoteRps", "enviarLoteRpsEnvio"}},
      {"ConsultarLote", {"ConsultarLoteRps", "consultarLoteRpsEnvio"}},
      {"ConsultarNFSePorFaixa", {"ConsultarNfseFaixa", "consultarNfseFaixaEnvio"}},
      {"ConsultarNFSeRps", {"ConsultarNfsePorRps", "consultarNfseRpsEnvio"}},
      {"CancelarNFSe", {"CancelarNfse", "cancelarNfseEnvio"}},
      {"SubstituirNFSe", {"SubstituirNfse", "substituirNfseEnvio"}},
  };
  const auto nome = nomes.find(o.chave);
  if (nome == nomes.end()) return std::nullopt;
  const auto& [elemento, dados] = nome->second;
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = elemento;
  c.op.localNameSpace = LocalDoNameSpace::NoElemento;
  c.op.nameSpace = kTempuriC;
  c.op.filhoCabecalho = "cabecalho";
  c.op.carregador = {dados, Embalagem::Escapado, ""};
  c.op.elementoResposta = elemento + "Response";
  c.op.declaracaoResposta = "xmlns=\"" + kTempuriC + "\"";
  c.op.elementoResultado = elemento + "Result";
  c.acao = kTempuriC + elemento;
  c.resposta = o.resposta;
  c.carga = Carga::Escapada;
  return c;
}

std::optional<OperacaoC> SH3C(const OperacaoAbrasf2& o) {
  return ReceitaC(o, "nfse", kServicoAbrasfC, kServicoAbrasfC + "/" + o.operacao, o.resposta, Carga::CDATA);
}

std::optional<OperacaoC> AbrasfC(const OperacaoAbrasf2& o) {
  return ReceitaC(o, "nfse", kServicoAbrasfC, kServicoAbrasfC + "/" + o.operacao, o.resposta, Carga::Escapada);
}

std::optional<OperacaoC> SSInformaticaC(const OperacaoAbrasf2& o) {
  OperacaoC c = *AbrasfC(o);
  if (std::string(o.chave) == "GerarNFSe") c.interno = "nfseDadosMsg";
  return c;
}

std::optional<OperacaoC> SinteseC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
      {"Recepcionar", {"EnviarLoteRpsEnvio", "RecepcionarLoteRps"}},
      {"RecepcionarSincrono", {"EnviarLoteRpsSincronoEnvio", "RecepcionarLoteRpsSincrono"}},
      {"GerarNFSe", {"GerarNfseEnvio", "GerarNfse"}},
      {"ConsultarLote", {"ConsultarLoteRpsEnvio", "ConsultarLoteRps"}},
      {"ConsultarNFSePorFaixa", {"ConsultarNfseFaixaEnvio", "ConsultarNfseFaixa"}},
      {"ConsultarNFSeRps", {"ConsultarNfseRpsEnvio", "ConsultarNfseRps"}},
      {"ConsultarNFSeServicoPrestado", {"ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestado"}},
      {"ConsultarNFSeServicoTomado", {"ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomado"}},
      {"CancelarNFSe", {"CancelarNfseEnvio", "CancelarNfse"}},
      {"SubstituirNFSe", {"SubstituirNfseEnvio", "SubstituirNfse"}},
  };
  const auto& [elemento, acao] = nomes.at(o.chave);
  OperacaoC c = *AbrasfC(o);
  c.op.elemento = "nfse:" + elemento;
  c.op.elementoResposta = "nfse:" + elemento + "Response";
  c.acao = kAcaoDaTabelaC + "/" + acao;
  return c;
}

// An operation whose element "<prefix>:<local>" is bound on the envelope, its response element
// "<prefix>:<local>Response", the answer under `resultado`.
OperacaoC ComPrefixoC(const OperacaoAbrasf2& o, const std::string& prefixo, const std::string& local,
                      const std::string& ns, const std::string& filhoCabecalho, const Carregador& carregador,
                      const std::string& resultado, const std::string& acao) {
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = prefixo + ":" + local;
  c.op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  c.op.nameSpace = ns;
  c.op.filhoCabecalho = filhoCabecalho;
  c.op.carregador = carregador;
  c.op.elementoResposta = prefixo + ":" + local + "Response";
  c.op.declaracaoResposta = "xmlns:" + prefixo + "=\"" + ns + "\"";
  c.op.elementoResultado = resultado;
  c.acao = acao;
  c.declaracoes = {"xmlns:" + prefixo + "=\"" + ns + "\""};
  c.resposta = o.resposta;
  c.carga = Carga::Escapada;
  return c;
}

std::optional<OperacaoC> SiamC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::string> elementos = {
      {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio"},
      {"ConsultarLote", "ConsultarLoteRpsEnvio"},
      {"CancelarNFSe", "CancelarNfseEnvio"},
  };
  const auto elemento = elementos.find(o.chave);
  if (elemento == elementos.end()) return std::nullopt;
  OperacaoC c = ComPrefixoC(o, "tem", elemento->second, kTempuriC, "", {"param", Embalagem::Escapado, ""}, "return",
                            kTempuriC + "INfse/" + elemento->second);
  c.interno = "outputXML";
  c.carga = Carga::Inline;
  return c;
}

std::optional<OperacaoC> ABaseC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::string> nomes = {
      {"Recepcionar", "RecepcionarLoteRps"},
      {"ConsultarLote", "ConsultaLoteRps"},
      {"ConsultarNFSeRps", "ConsultaNfseRps"},
      {"CancelarNFSe", "CancelaNfse"},
  };
  const auto nome = nomes.find(o.chave);
  if (nome == nomes.end()) return std::nullopt;
  const std::string ns = "http://nfse.abase.com.br/NFSeWS";
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = "nfs:" + nome->second;
  c.op.localNameSpace = LocalDoNameSpace::NoElemento;
  c.op.nameSpace = ns;
  c.op.filhoCabecalho = "nfseCabecMsg";
  c.op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
  c.op.elementoResposta = nome->second + "Response";
  c.op.declaracaoResposta = "xmlns=\"" + ns + "\"";
  c.op.elementoResultado = nome->second + "Result";
  c.acao = ns + "/" + nome->second;
  c.resposta = o.resposta;
  c.carga = Carga::Escapada;
  return c;
}

// Sistemas4R's operations: the element and action of production, or those of any other
// environment, each in its own default namespace.
struct OperacaoSistemas4RC {
  std::string producao, acaoProducao, outro, acaoOutro, nameSpace;
};
const std::map<std::string, OperacaoSistemas4RC>& OperacoesSistemas4RC() {
  static const std::map<std::string, OperacaoSistemas4RC> operacoes = {
      {"RecepcionarSincrono",
       {"RecepcionarLoteRpsSincrono.Execute", "Abrasf2action/ARECEPCIONARLOTERPSSINCRONO.Execute",
        "hRecepcionarLoteRpsSincrono.Execute", "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute", "Abrasf2"}},
      {"ConsultarLote",
       {"ConsultarLoteRps.Execute", "AbrasfNFSeactionACONSULTARLOTERPS.Execute", "hConsultarLoteRps.Execute",
        "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute", "AbrasfNFSe"}},
      {"ConsultarNFSeRps",
       {"ConsultarNfsePorRps.Execute", "Abrasf2action/ACONSULTARNFSEPORRPS.Execute", "hConsultarNfsePorRps.Execute",
        "Abrasf2action/AHCONSULTARNFSEPORRPS.Execute", "Abrasf2"}},
      {"CancelarNFSe",
       {"CancelarNfse.Execute", "Abrasf2action/ACANCELARNFSE.Execute", "hCancelarNfse.Execute",
        "Abrasf2action/AHCANCELARNFSE.Execute", "Abrasf2"}},
  };
  return operacoes;
}

std::optional<OperacaoC> Sistemas4RNoAmbienteC(const OperacaoAbrasf2& o, bool producao) {
  const auto achada = OperacoesSistemas4RC().find(o.chave);
  if (achada == OperacoesSistemas4RC().end()) return std::nullopt;
  const OperacaoSistemas4RC& s = achada->second;
  const std::string elemento = producao ? s.producao : s.outro;
  OperacaoC c;
  c.op.caminho = CaminhoC(o.chave);
  c.op.elemento = elemento;
  c.op.localNameSpace = LocalDoNameSpace::NoElemento;
  c.op.nameSpace = s.nameSpace;
  c.op.carregador = {"Entrada", Embalagem::Escapado, ""};
  c.op.elementoResposta = elemento + "Response";
  c.op.declaracaoResposta = "xmlns=\"" + s.nameSpace + "\"";
  c.op.elementoResultado = "Resposta";
  c.acao = producao ? s.acaoProducao : s.acaoOutro;
  c.resposta = o.resposta;
  c.carga = Carga::Escapada;
  return c;
}

std::optional<OperacaoC> Sistemas4RC(const OperacaoAbrasf2& o) { return Sistemas4RNoAmbienteC(o, false); }

// SystemPro's operations: "ns2:<element>" with header and message, the sends in CDATA, the range
// query and the cancellation escaped; an empty action; the answer under "return".
std::optional<OperacaoC> SystemProC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::pair<std::string, Embalagem>> elementos = {
      {"RecepcionarSincrono", {"EnviarLoteRpsSincrono", Embalagem::CDATA}},
      {"GerarNFSe", {"GerarNfse", Embalagem::CDATA}},
      {"ConsultarNFSePorFaixa", {"ConsultarNfseFaixa", Embalagem::Escapado}},
      {"CancelarNFSe", {"CancelarNfse", Embalagem::Escapado}},
      {"SubstituirNFSe", {"SubstituirNfse", Embalagem::CDATA}},
  };
  const auto achado = elementos.find(o.chave);
  if (achado == elementos.end()) return std::nullopt;
  const auto& [elemento, embalagem] = achado->second;
  return ComPrefixoC(o, "ns2", elemento, kServicoSystemProC, "nfseCabecMsg", {"nfseDadosMsg", embalagem, ""}, "return",
                     "");
}

// SysISS's operations: "ws:ws.<NAME>" holding "ws:<Name>in", the action "wsaction/AWS." + NAME,
// the answer under "<Name>out".
std::optional<OperacaoC> SysISSC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
      {"Recepcionar", {"ENVIARLOTERPS", "Enviarloterps"}},
      {"RecepcionarSincrono", {"ENVIARLOTERPSSINCRONO", "Enviarloterpssincrono"}},
      {"GerarNFSe", {"GERARNFSE", "Gerarnfse"}},
      {"ConsultarLote", {"CONSULTARLOTERPS", "Consultarloterps"}},
      {"ConsultarNFSePorFaixa", {"CONSULTARNFSEFAIXA", "Consultarnfsefaixa"}},
      {"ConsultarNFSeRps", {"CONSULTARNFSERPS", "Consultarnfserps"}},
      {"ConsultarNFSeServicoPrestado", {"CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestado"}},
      {"ConsultarNFSeServicoTomado", {"CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomado"}},
      {"CancelarNFSe", {"CANCELARNFSE", "Cancelarnfse"}},
      {"SubstituirNFSe", {"SUBSTITUIRNFSE", "Substituirnfse"}},
  };
  const auto& [nome, filho] = nomes.at(o.chave);
  return ComPrefixoC(o, "ws", "ws." + nome, "ws", "", {filho + "in", Embalagem::Escapado, ""}, filho + "out",
                     "wsaction/AWS." + nome);
}

// TcheInfo's operations: "nfse:NfseWebService.<NAME>" with "nfse:Nfsecabecmsg" and
// "nfse:Nfsedadosmsg" escaped, the action the layout's namespace + "action/ANFSEWEBSERVICE." + NAME,
// the answer under "Outputxml".
std::optional<OperacaoC> TcheInfoC(const OperacaoAbrasf2& o) {
  static const std::map<std::string, std::string> nomes = {
      {"GerarNFSe", "GERARNFSE"}, {"ConsultarNFSeRps", "CONSULTARNFSERPS"}, {"CancelarNFSe", "CANCELARNFSE"}};
  const auto achado = nomes.find(o.chave);
  if (achado == nomes.end()) return std::nullopt;
  const std::string ns = kNsAbrasf2;
  return ComPrefixoC(o, "nfse", "NfseWebService." + achado->second, ns, "Nfsecabecmsg",
                     {"Nfsedadosmsg", Embalagem::Escapado, ""}, "Outputxml",
                     ns + "action/ANFSEWEBSERVICE." + achado->second);
}

// One member: its table section, its port, its operations as its city takes them (none: not
// offered), and whether the whole cleaned answer is read (no reply path).
struct MembroC {
  const char* provedor;
  const char* versao;
  bool semCertificado;
  std::optional<OperacaoC> (*operacao)(const OperacaoAbrasf2&);
  bool respostaInteira = false;
  const char* params = "";  // the municipality's "Params"
};
void PrintTo(const MembroC& m, std::ostream* os) { *os << m.provedor; }

const MembroC kMembrosC[] = {
    {"MegaSoft", "1.00", false, MegaSoftC},
    {"Mitra", "2.00", true, MitraC},
    {"NEAInformatica", "2.00", false, NEAInformaticaC},
    {"NotaInteligente", "2.00", false, NotaInteligenteC, true},
    {"Prodata", "2.01", false, ProdataC},
    {"PRODAUB", "2.04", false, PRODAUBC},
    {"Saatri", "2.01", true, SaatriC},
    {"SafeWeb", "2.00", false, SafeWebC},
    {"SH3", "2.00", false, SH3C, false, "ResponseTag:outputXML"},
    {"SiapNet", "2.00", false, AbrasfC},
    {"SisPMJP", "2.02", false, AbrasfC},
    {"SSInformatica", "2.03", false, SSInformaticaC},
    {"Sintese", "2.04", false, SinteseC},
    {"Siam", "2.00", true, SiamC},
    {"ABase", "2.01", true, ABaseC},
    {"Sistemas4R", "2.00", false, Sistemas4RC},
    {"SystemPro", "2.01", false, SystemProC},
    {"SysISS", "2.02", false, SysISSC},
    {"TcheInfo", "2.04", true, TcheInfoC},
};

const MembroC& MembroCDe(const std::string& provedor) {
  for (const MembroC& m : kMembrosC)
    if (provedor == m.provedor) return m;
  throw std::logic_error("no member " + provedor);
}

std::string SemDeclaracaoC(std::string r) {
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  return r;
}

// The component of a shop of São Paulo served by the member in the environment, saving under
// APasta, every operation on its own path of ACidade; validation off (the tests that validate link
// the member's schema themselves).
void PrepararMembroC(TOrvoNFSeX& ANFSe, const fs::path& APasta, PrefeituraDeTeste& ACidade, const MembroC& m,
                     dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                     const std::string& AUsuario = "11222333000181", const std::string& ASenha = "segredo-1") {
  TabelaMunicipal t;
  t.provedor = m.provedor;
  t.versao = m.versao;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
    const std::string url =
        m.semCertificado ? ACidade.UrlSemCertificado(CaminhoC(o.chave)) : ACidade.Url(CaminhoC(o.chave));
    t.homologacao[o.chave] = url;
    t.producao[o.chave] = url;
  }
  t.extras = {{"HomNameSpace", kNameSpaceHomC},
              {"ProNameSpace", kNameSpaceProC},
              {"HomSoapAction", kAcaoDaTabelaC},
              {"ProSoapAction", kAcaoDaTabelaC}};
  if (*m.params) t.extras["Params"] = m.params;
  auto& c = ANFSe.Configuracoes();
  // The web-service user and password are set before the provider is made (SafeWeb's header is
  // made with it).
  c.Geral().Emitente.WSUser = AUsuario;
  c.Geral().Emitente.WSSenha = ASenha;
  c.Arquivos().SetPathSchemas((APasta / "esquemas").string() + "/");
  c.Geral().MontarPathSchema = false;
  PrepararComponenteDaCidade(ANFSe, APasta, t, AAmbiente);
  c.Geral().Emitente.RazSocial = "Empresa de Teste";
  if (ANFSe.Provider()) ANFSe.Provider()->ConfigSchemas().Validar = false;
}

// The schema folder of the member: AArquivo of the shared folder APasta under the name ANome.
void LigarEsquemaC(TOrvoNFSeX& ANFSe, const fs::path& APastaTeste, const std::string& APasta,
                   const std::string& AArquivo, const std::string& ANome) {
  const fs::path onde = APastaTeste / "esquemas";
  fs::create_directories(onde);
  fs::create_symlink(kEsquemasC / APasta / AArquivo, onde / ANome);
  fs::create_symlink(kEsquemasC / APasta / "xmldsig-core-schema20020212.xsd",
                     onde / "xmldsig-core-schema20020212.xsd");
  ANFSe.Provider()->ConfigSchemas().Validar = true;
}

class MembrosCNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const MembroC& m, dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::string& AUsuario = "11222333000181", const std::string& ASenha = "segredo-1") {
    PrepararMembroC(nfse, pasta.path(), cidade, m, AAmbiente, AUsuario, ASenha);
  }
  // The member's city serving the operation of the key, answering `resposta` in the member's reply
  // path.
  void Oferecer(const MembroC& m, const std::string& chave, const std::string& resposta,
                const std::function<void(OperacaoDaCidade&)>& ajuste = {}) {
    OperacaoC c = *m.operacao(OperacaoAbrasf2DaChave(chave));
    if (ajuste) ajuste(c.op);
    const std::string interno = c.interno;
    cidade.Oferecer(c.op,
                    {[interno, resposta](const std::string&) {
                      const std::string r = SemDeclaracaoC(resposta);
                      return interno.empty() ? r : "<" + interno + ">" + r + "</" + interno + ">";
                    }},
                    c.carga);
  }
  // The member prepared to send a signed batch: the city's schema APasta/AArquivo linked as the
  // component's "nfse.xsd", the city checking the batch's signatures and that schema and answering
  // the batch ALote with the receipt AProtocolo in ANameSpace.
  void OferecerLoteAssinado(const MembroC& m, const std::string& APasta, const std::string& AArquivo,
                            const std::string& ALote, const std::string& AProtocolo,
                            const std::string& ANameSpace = kNsAbrasf2) {
    Preparar(m);
    LigarEsquemaC(nfse, pasta.path(), APasta, AArquivo, "nfse.xsd");
    const RespostasAbrasf2 respostas{[ANameSpace](const std::string&) { return ANameSpace; }, ANameSpace};
    Oferecer(m, "Recepcionar", respostas.Recibo(ALote, AProtocolo), [&](OperacaoDaCidade& op) {
      op.assinada = true;
      op.esquema = kEsquemasC / APasta / AArquivo;
    });
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
    return n;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- Every member's envelopes -------------------------------------------------------------------------

class MembroCNaPrefeitura : public MembrosCNaPrefeitura, public ::testing::WithParamInterface<MembroC> {};

// Each of the layout's ten operations from a fixed header and message: offered, the request
// element and its binding, the envelope's declarations in order, the message as the city unpacks
// it, the raw SOAP action, the answer taken from the member's reply path (a sibling before it is
// not taken); not offered, refused by the client with nothing sent.
TEST_P(MembroCNaPrefeitura, EachOperationAsItsCityReadsIt) {
  const MembroC& m = GetParam();
  Preparar(m);
  const std::string cabecalho = "<c versao=\"1\">x</c>";
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    const std::optional<OperacaoC> c = m.operacao(o);
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    if (!c) {
      EXPECT_NE(orvo::testing::ExceptionMessage(
                    [&] { ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], cabecalho, mensagem); })
                    .find("não implementado para este provedor."),
                std::string::npos);
      EXPECT_TRUE(cidade.Pedidos(CaminhoC(o.chave)).empty());
      continue;
    }
    const std::string resposta =
        m.respostaInteira ? "<Outro><a>outro</a></Outro><a>ok</a>"
                          : "<Outro><a>outro</a></Outro><" + c->resposta + "><a>ok</a></" + c->resposta + ">";
    Oferecer(m, o.chave, resposta);
    const std::string achada = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], cabecalho, mensagem);
    EXPECT_NE(achada.find("<a>ok</a>"), std::string::npos) << achada;
    EXPECT_EQ(achada.find("<a>outro</a>") != std::string::npos, m.respostaInteira) << achada;
    const auto pedidos = cidade.Pedidos(CaminhoC(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(c->acao));
    std::vector<std::string> declaracoes = {kEnvelopeSoap11C};
    declaracoes.insert(declaracoes.end(), c->declaracoes.begin(), c->declaracoes.end());
    EXPECT_EQ(pedidos[0].declaracoesEnvelope, declaracoes);
    EXPECT_EQ(pedidos[0].elemento, c->op.elemento);
    EXPECT_EQ(pedidos[0].sujeitoCertificado.empty(), m.semCertificado);
    const auto mensagens = cidade.Mensagens(CaminhoC(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Membros, MembroCNaPrefeitura, ::testing::ValuesIn(kMembrosC),
                         [](const ::testing::TestParamInfo<MembroC>& i) { return std::string(i.param.provedor); });

// ---- MegaSoft -------------------------------------------------------------------------------------------

// The unit send goes signed, valid at the city against "nfse_v01.xsd", the dates with their time,
// the reduced service group the schema describes (no ISS requirement, NBS code, item code, CNAE or
// national code), no series, type, status or contact; the note is read back.
TEST_F(MembrosCNaPrefeitura, MegaSoftSendsOneValidSignedRps) {
  const MembroC& m = MembroCDe("MegaSoft");
  Preparar(m);
  LigarEsquemaC(nfse, pasta.path(), "MegaSoft", "nfse_v01.xsd", "nfse_v01.xsd");
  const std::string ns = kEsquemaMegaSoftC;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "GerarNFSe", respostas.ListaNfse("GerarNfseResposta", {"42"}, 15, "11222333000181"),
           [](OperacaoDaCidade& op) {
             op.esquema = kEsquemasC / "MegaSoft" / "nfse_v01.xsd";
             op.assinada = true;
           });
  // The city's schema has no intermediary or works group, no deductions, other withholdings or
  // conditional discount: a note without them.
  TNFSe& n = NovaNota("42");
  n.Servico.Valores.ValorDeducoes = n.Servico.Valores.OutrasRetencoes = n.Servico.Valores.DescontoCondicionado = 0;
  n.Tomador.Contato.Email = "tomador@cidade.test";
  n.Servico.CodigoNBS = "115021000";
  n.Intermediario = TDadosIntermediario{};
  n.ConstrucaoCivil = TDadosConstrucaoCivil{};
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(CaminhoC("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& rps = mensagens[0];
  const size_t servico = rps.find("<Servico>");
  ASSERT_NE(servico, std::string::npos) << rps;
  const std::string grupo = rps.substr(servico, rps.find("</Servico>") - servico);
  for (const char* ausente : {"<ItemListaServico>", "<CodigoCnae>", "<ExigibilidadeISS>", "<CodigoNbs>",
                              "<Exigibilidade>", "<NumeroNbs>"})
    EXPECT_EQ(grupo.find(ausente), std::string::npos) << ausente;
  for (const char* ausente : {"<Serie>", "<Tipo>", "<Status>", "<Contato>", "<Competencia>", "<ValorIss>"})
    EXPECT_EQ(rps.find(ausente), std::string::npos) << ausente;
  EXPECT_NE(rps.find("<DataEmissao>2026-12-14T10:30:00"), std::string::npos) << rps;
}

// The query by RPS carries the RPS number alone, valid against "nfse_v01.xsd", with MegaSoft's
// header of version "1.00" in its own namespace.
TEST_F(MembrosCNaPrefeitura, MegaSoftQueriesByRpsNumberOnly) {
  const MembroC& m = MembroCDe("MegaSoft");
  Preparar(m);
  LigarEsquemaC(nfse, pasta.path(), "MegaSoft", "nfse_v01.xsd", "nfse_v01.xsd");
  const std::string ns = kEsquemaMegaSoftC;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "ConsultarNFSeRps", respostas.Raiz("ConsultarNfseRpsResposta", respostas.CompNfse("15", "42", "11222333000181")),
           [](OperacaoDaCidade& op) { op.esquema = kEsquemasC / "MegaSoft" / "nfse_v01.xsd"; });
  nfse.ConsultarNFSePorRps("42", "B", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(CaminhoC("ConsultarNFSeRps"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<IdentificacaoRps><Numero>42</Numero></IdentificacaoRps>"), std::string::npos)
      << mensagens[0];
  EXPECT_EQ(Provedor().ConfigMsgDados().DadosCabecalho,
            "<cabecalho versao=\"1.00\" xmlns=\"" + kEsquemaMegaSoftC + "\"><versaoDados>1.00</versaoDados></cabecalho>");
}

// Every other service is refused by the schema check ("X001") with nothing sent.
TEST_F(MembrosCNaPrefeitura, MegaSoftRefusesEveryOtherServiceBeforeSending) {
  Preparar(MembroCDe("MegaSoft"));
  LigarEsquemaC(nfse, pasta.path(), "MegaSoft", "nfse_v01.xsd", "nfse_v01.xsd");
  const struct {
    const char* servico;
    std::function<const TNFSeWebserviceResponse&(TOrvoNFSeX&)> chamar;
  } casos[] = {
      {"batch query", [](TOrvoNFSeX& c) -> const TNFSeWebserviceResponse& {
         c.ConsultarLoteRps("P-1", "1");
         return c.WebService().ConsultaLoteRps();
       }},
      {"cancellation", [](TOrvoNFSeX& c) -> const TNFSeWebserviceResponse& {
         TInfCancelamento canc;
         canc.NumeroNFSe = "15";
         canc.CodCancelamento = "1";
         c.CancelarNFSe(canc);
         return c.WebService().CancelaNFSe();
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.servico);
    const Mensagens erros = ErrosDaResposta(c.chamar(nfse));
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0].first, "X001");
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- Mitra ----------------------------------------------------------------------------------------------

// A batch goes to the plain TLS port in Mitra's schema namespace, the header carrying it; the
// receipt is read under "return"/"outputXML".
TEST_F(MembrosCNaPrefeitura, MitraSendsABatchInItsSchemaNamespace) {
  const MembroC& m = MembroCDe("Mitra");
  Preparar(m);
  const std::string ns = kEsquemaMitraC;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "Recepcionar", respostas.Recibo("3", "M-3"));
  NovaNota("42");
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "M-3");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<EnviarLoteRpsEnvio xmlns=\"" + kEsquemaMitraC + "\""), std::string::npos) << lotes[0];
  EXPECT_EQ(Provedor().ConfigMsgDados().DadosCabecalho,
            "<cabecalho versao=\"2.00\" xmlns=\"" + kEsquemaMitraC + "\"><versaoDados>2.00</versaoDados></cabecalho>");
  EXPECT_EQ(Provedor().ConfigSchemas().Recepcionar, "rps_importacao_manual.xsd");
}

// ---- NEAInformatica -------------------------------------------------------------------------------------

// The message travels whole in one CDATA section of its own element; no header goes.
TEST_F(MembrosCNaPrefeitura, NEAInformaticaSendsTheMessageInOneCdataSection) {
  const MembroC& m = MembroCDe("NEAInformatica");
  Preparar(m);
  Oferecer(m, "ConsultarLote", "<ConsultarLoteRpsResposta><a>ok</a></ConsultarLoteRpsResposta>");
  const std::string mensagem = "<ConsultarLoteRpsEnvio><Protocolo>A &amp; B</Protocolo></ConsultarLoteRpsEnvio>";
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarLote);
  cliente->ConsultarLote("<cabecalho/>", mensagem);
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string& corpo = pedidos[0].body;
  EXPECT_NE(corpo.find("<nfse:ConsultarLoteRps><ConsultarLoteRpsEnvio><![CDATA[" + mensagem +
                       "]]></ConsultarLoteRpsEnvio></nfse:ConsultarLoteRps>"),
            std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("cabecalho"), std::string::npos) << corpo;
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A description's line breaks go as "|"; the federal
// values and the ISS are always written.
TEST_F(MembrosCNaPrefeitura, NEAInformaticaWritesLineBreaksAsBars) {
  Preparar(MembroCDe("NEAInformatica"));
  const struct {
    const char* discriminacao;
    const char* escrita;
  } casos[] = {
      {"Linha 1\nLinha 2", "<Discriminacao>Linha 1|Linha 2</Discriminacao>"},
      {"Linha 1\r\nLinha 2\nLinha 3", "<Discriminacao>Linha 1|Linha 2|Linha 3</Discriminacao>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.discriminacao);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.Servico.Discriminacao = c.discriminacao;
    nota.Servico.Valores.ValorPis = 0;
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    EXPECT_NE(xml.find(c.escrita), std::string::npos) << xml;
    for (const char* campo : {"<ValorPis>", "<ValorCofins>", "<ValorInss>", "<ValorIr>", "<ValorCsll>", "<ValorIss>"})
      EXPECT_NE(xml.find(campo), std::string::npos) << campo;
  }
}

// A signed batch goes and its receipt is read under "outputXML"/"RecepcionarLoteRpsResponse".
TEST_F(MembrosCNaPrefeitura, NEAInformaticaSendsASignedBatch) {
  const MembroC& m = MembroCDe("NEAInformatica");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  // The answer's children come in "<operation>Response" inside "outputXML".
  Oferecer(m, "Recepcionar",
           SemDeclaracaoC(respostas.Raiz("RecepcionarLoteRpsResponse", "<NumeroLote>5</NumeroLote><Protocolo>N-5</Protocolo>")),
           [](OperacaoDaCidade& op) { op.assinada = true; });
  NovaNota("42");
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "N-5");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- NotaInteligente ------------------------------------------------------------------------------------

// The request's default namespace is the table's "NameSpace" of the environment in force.
TEST_F(MembrosCNaPrefeitura, NotaInteligenteTakesTheNamespaceOfTheEnvironment) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    std::string nameSpace;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, kNameSpaceHomC},
      {dfe::TOrvoTipoAmbiente::taProducao, kNameSpaceProC},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nameSpace);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroC(componente, p.path(), cid, MembroCDe("NotaInteligente"), c.ambiente);
    OperacaoC op = *NotaInteligenteC(OperacaoAbrasf2DaChave("CancelarNFSe"));
    op.op.nameSpace = c.nameSpace;
    op.op.declaracaoResposta = "xmlns=\"" + c.nameSpace + "\"";
    cid.Oferecer(op.op, {[](const std::string&) { return std::string("<a>ok</a>"); }}, Carga::Inline);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    auto cliente = provedor->InstanciarWebservice(TMetodo::tmCancelarNFSe);
    EXPECT_NE(cliente->Cancelar("<c/>", "<m/>").find("<a>ok</a>"), std::string::npos);
    const auto pedidos = cid.Pedidos(CaminhoC("CancelarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].declaracoesEnvelope,
              (std::vector<std::string>{kEnvelopeSoap11C, "xmlns=\"" + c.nameSpace + "\""}));
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// A signed batch goes with the taker as "TomadorServico"; its receipt is read.
TEST_F(MembrosCNaPrefeitura, NotaInteligenteSendsASignedBatch) {
  const MembroC& m = MembroCDe("NotaInteligente");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "Recepcionar", "<NumeroLote>6</NumeroLote><Protocolo>NI-6</Protocolo>",
           [](OperacaoDaCidade& op) { op.assinada = true; });
  NovaNota("42");
  nfse.Emitir("6", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "NI-6");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<TomadorServico>"), std::string::npos) << lotes[0];
}

// ---- ABase ---------------------------------------------------------------------------------------------

// A signed batch goes valid against ABase's own schema, the operation declaring "nfs" itself with
// the header and the message in "nfs:" children; the receipt is read.
TEST_F(MembrosCNaPrefeitura, ABaseSendsAValidSignedBatch) {
  const MembroC& m = MembroCDe("ABase");
  OferecerLoteAssinado(m, "ABase", "nfse.xsd", "9", "AB-9", kNameSpaceEsquemaABase);
  TNFSe& n = NovaNota("43");
  n.OutrasInformacoes = "Entrega em maos";
  nfse.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "AB-9");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  std::vector<RecordedRequest> envios;
  for (const RecordedRequest& p : cidade.Servico.Requests())
    if (p.Path() == CaminhoC("Recepcionar")) envios.push_back(p);
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_NE(envios[0].body.find("<nfs:nfseCabecMsg>"), std::string::npos) << envios[0].body;
  EXPECT_NE(envios[0].body.find("<nfs:nfseDadosMsg>"), std::string::npos);
  const auto mensagens = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<OutrasInformacoes>Entrega em maos</OutrasInformacoes>"), std::string::npos);
}

// The query by RPS: the note under "ListaNfse" or under the root, stored in the note of its NFS-e
// number or else of its RPS number, the RPS identified right in "InfNfse" or, as ABase's schema
// puts it, in the declaration's RPS; a note the list does not hold (or one without an RPS
// identification) kept as a note of its own; no note and no message gives only "X203".
TEST_F(MembrosCNaPrefeitura, ABaseReadsItsQueryByRps) {
  const MembroC& m = MembroCDe("ABase");
  const std::string inicio =
      "<CompNfse><Nfse><InfNfse><Numero>501</Numero><CodigoVerificacao>CV-1</CodigoVerificacao>"
      "<DataEmissao>2026-12-14T10:11:12</DataEmissao>";
  const std::string comp =
      inicio + "<IdentificacaoRps><Numero>44</Numero></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  const std::string naDeclaracao =
      inicio +
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>44</Numero>"
      "<Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-14</DataEmissao><Status>1</Status>"
      "</Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  const std::string semRps = inicio + "</InfNfse></Nfse></CompNfse>";
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    std::string numero;
    bool notaNaLista;  // the RPS's note in the component's list before the query
    int notas;         // the notes of the list after it
  } casos[] = {
      {"under ListaNfse", "<ConsultarNfseRpsResposta><ListaNfse>" + comp + "</ListaNfse></ConsultarNfseRpsResposta>", {},
       "501", true, 1},
      {"under the root", "<ConsultarNfseRpsResposta>" + comp + "</ConsultarNfseRpsResposta>", {}, "501", true, 1},
      {"the RPS in the declaration",
       "<ConsultarNfseRpsResposta><ListaNfse>" + naDeclaracao + "</ListaNfse></ConsultarNfseRpsResposta>", {}, "501",
       true, 1},
      {"the RPS in the declaration, the list empty",
       "<ConsultarNfseRpsResposta><ListaNfse>" + naDeclaracao + "</ListaNfse></ConsultarNfseRpsResposta>", {}, "501",
       false, 1},
      {"no RPS identification, the list empty",
       "<ConsultarNfseRpsResposta><ListaNfse>" + semRps + "</ListaNfse></ConsultarNfseRpsResposta>", {}, "501", false,
       1},
      {"no note and no message", "<ConsultarNfseRpsResposta></ConsultarNfseRpsResposta>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, "", true, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Preparar(m);
    if (c.notaNaLista) NovaNota("44");
    Oferecer(m, "ConsultarNFSeRps", c.resposta);
    nfse.ConsultarNFSePorRps("44", "1", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.NumeroNota, c.numero);
    ASSERT_EQ(nfse.NotasFiscais().Count(), c.notas);
    if (c.numero.empty()) continue;
    EXPECT_EQ(r.CodigoVerificacao, "CV-1");
    EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<Numero>501</Numero>"), std::string::npos);
  }
}

// ---- Prodata --------------------------------------------------------------------------------------------

// The service item goes formatted without its leading zero; the federal values and the rate are
// always written, the ISS value never.
TEST_F(MembrosCNaPrefeitura, ProdataWritesTheItemWithoutItsLeadingZero) {
  Preparar(MembroCDe("Prodata"));
  const struct {
    const char* item;
    const char* escrito;
  } casos[] = {{"0901", "<ItemListaServico>9.01</ItemListaServico>"},
               {"09.01", "<ItemListaServico>9.01</ItemListaServico>"},
               {"1401", "<ItemListaServico>14.01</ItemListaServico>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.Servico.ItemListaServico = c.item;
    nota.Servico.Valores.ValorPis = 0;
    nota.Servico.Valores.Aliquota = 0;
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    EXPECT_NE(xml.find(c.escrito), std::string::npos) << xml;
    for (const char* campo : {"<ValorPis>", "<ValorCofins>", "<ValorInss>", "<ValorIr>", "<ValorCsll>", "<Aliquota>"})
      EXPECT_NE(xml.find(campo), std::string::npos) << campo;
    EXPECT_EQ(xml.find("<ValorIss>"), std::string::npos);
  }
}

// A signed batch goes valid against the layout's 2.01 schema; the receipt is read.
TEST_F(MembrosCNaPrefeitura, ProdataSendsAValidSignedBatch) {
  const MembroC& m = MembroCDe("Prodata");
  OferecerLoteAssinado(m, "abrasf-2.01", "nfse v2 01.xsd", "8", "PD-8");
  NovaNota("42");
  nfse.Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "PD-8");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- PRODAUB --------------------------------------------------------------------------------------------

// The batch goes valid against the layout's 2.04 schema with the declaration's Id "ID_" + number,
// series and type, each signature's Id "ID_ASSINATURA_" + what follows the signed Id's first "_";
// every signature verifies on the bytes received.
TEST_F(MembrosCNaPrefeitura, PRODAUBSignsWithItsOwnIds) {
  const MembroC& m = MembroCDe("PRODAUB");
  OferecerLoteAssinado(m, "abrasf-2.04", "nfse_v2-04.xsd", "7", "PB-7");
  TNFSe& n = NovaNota("58");
  n.IdentificacaoRps.Serie = "2";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "PB-7");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& lote = lotes[0];
  EXPECT_NE(lote.find("<InfDeclaracaoPrestacaoServico Id=\"ID_5821\""), std::string::npos) << lote;
  EXPECT_NE(lote.find("<SignatureValue Id=\"ID_ASSINATURA_5821\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<SignatureValue Id=\"ID_ASSINATURA_7\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(lote.find("<Prestador>"), std::string::npos);
}

// The cancellation's Id is "ID_PEDIDO_CANCELAMENTO_" + its identification; without an identifier
// attribute it has none. The request is signed and verifies either way.
TEST_F(MembrosCNaPrefeitura, PRODAUBCancellationIdOnlyWithAnIdentifier) {
  const struct {
    const char* identificador;
    bool comId;
  } casos[] = {{"Id", true}, {"", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.identificador);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroC& m = MembroCDe("PRODAUB");
    PrepararMembroC(componente, p.path(), cid, m);
    OperacaoC op = *m.operacao(OperacaoAbrasf2DaChave("CancelarNFSe"));
    op.op.assinada = true;
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    cid.Oferecer(op.op,
                 {[&](const std::string&) {
                   return SemDeclaracaoC(respostas.Cancelamento("<ns4:Pedido/>", "2026-12-14T10:00:00"));
                 }},
                 op.carga);
    componente.Provider()->ConfigGeral().Identificador = c.identificador;
    TInfCancelamento canc;
    canc.NumeroNFSe = "15";
    canc.CodCancelamento = "1";
    componente.CancelarNFSe(canc);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().CancelaNFSe()), Mensagens{});
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    const auto pedidos = cid.Mensagens(CaminhoC("CancelarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    const std::regex comId("<InfPedidoCancelamento[^>]* Id=\"ID_PEDIDO_CANCELAMENTO_11222333000181123456");
    EXPECT_EQ(std::regex_search(pedidos[0], comId), c.comId) << pedidos[0];
    EXPECT_EQ(std::regex_search(pedidos[0], std::regex("<InfPedidoCancelamento[^>]* Id=")), c.comId) << pedidos[0];
  }
}

// ---- Saatri ---------------------------------------------------------------------------------------------

// Every call carries the user-name token in the SOAP Header, user and password escaped; the saved
// copies of the request show the password masked.
TEST_F(MembrosCNaPrefeitura, SaatriSendsTheUserNameTokenInTheSoapHeader) {
  const struct {
    const char* usuario;
    const char* senha;
    const char* usuarioEscrito;
    const char* senhaEscrita;
  } casos[] = {
      {"usuario-1", "segredo-saatri", "usuario-1", "segredo-saatri"},
      {"a&b", "<s>\"x\"", "a&amp;b", "&lt;s&gt;&quot;x&quot;"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroC& m = MembroCDe("Saatri");
    PrepararMembroC(componente, p.path(), cid, m, dfe::TOrvoTipoAmbiente::taHomologacao, c.usuario, c.senha);
    componente.Configuracoes().WebServices().Salvar = true;
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    OperacaoC op = *m.operacao(OperacaoAbrasf2DaChave("Recepcionar"));
    op.op.assinada = true;
    cid.Oferecer(op.op, {[&](const std::string&) { return SemDeclaracaoC(respostas.Recibo("4", "S-4")); }}, op.carga);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.Servico.CodigoNBS.clear();
    componente.Emitir("4", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(componente.WebService().Emite().Protocolo, "S-4");
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    ASSERT_EQ(cid.Pedidos(CaminhoC("Recepcionar")).size(), 1u);
    std::string corpo;
    for (const auto& r : cid.Servico.Requests())
      if (r.Path() == CaminhoC("Recepcionar")) corpo = r.body;
    EXPECT_EQ(orvo::testing::ConteudoDoHeaderSoap(corpo),
              std::string("<wsse:Security soapenv:mustUnderstand=\"1\" "
                          "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
                          "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
                          "<wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>") +
                  c.usuarioEscrito +
                  "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
                  "oasis-200401-wss-username-token-profile-1.0#PasswordText\">" +
                  c.senhaEscrita + "</wsse:Password></wsse:UsernameToken></wsse:Security>");
    const auto copias = ArquivosSalvos(p.path(), "-soap");
    ASSERT_FALSE(copias.empty());
    for (const std::string& copia : copias) {
      EXPECT_EQ(copia.find(c.senhaEscrita), std::string::npos) << copia;
      if (copia.find("wsse:Password") != std::string::npos) {
        EXPECT_NE(copia.find("PasswordText\">********</wsse:Password>"), std::string::npos) << copia;
      }
    }
  }
}

// Version 2.02 has no Saatri provider; 2.01 and 2.03 do.
TEST_F(MembrosCNaPrefeitura, SaatriServesVersions201And203Only) {
  const struct {
    const char* versao;
    bool provedor;
  } casos[] = {{"2.01", true}, {"2.02", false}, {"2.03", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    MembroC m = MembroCDe("Saatri");
    m.versao = c.versao;
    PrepararMembroC(componente, p.path(), cid, m);
    EXPECT_EQ(componente.Provider() != nullptr, c.provedor);
  }
}

// The RPS's Id is "rps" + number, series and type, the declaration's "Declaracao_" + the
// provider's CNPJ; 2.01 writes the description before the NBS code, 2.03 after it (once each).
TEST_F(MembrosCNaPrefeitura, SaatriIdsAndTheDescriptionsPlaceByVersion) {
  const struct {
    const char* versao;
    bool depoisDoNbs;
  } casos[] = {{"2.01", false}, {"2.03", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    MembroC m = MembroCDe("Saatri");
    m.versao = c.versao;
    PrepararMembroC(componente, p.path(), cid, m);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    const std::string xml = DocumentoDoEscritor(componente, nota);
    EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico Id=\"Declaracao_11222333000181\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("Id=\"rps42B1\""), std::string::npos) << xml;
    const size_t descricao = xml.find("<Discriminacao>");
    ASSERT_NE(descricao, std::string::npos);
    EXPECT_EQ(xml.find("<Discriminacao>", descricao + 1), std::string::npos);
    EXPECT_EQ(descricao > xml.find("<CodigoNbs>"), c.depoisDoNbs) << xml;
    EXPECT_EQ(xml.find("<CodigoMunicipio>3550308</CodigoMunicipio>") > xml.find("<CodigoNbs>"), c.depoisDoNbs);
  }
}

// ---- SafeWeb --------------------------------------------------------------------------------------------

std::string CabecalhoSafeWebC(const std::string& ambiente, const std::string& cnpj) {
  return std::string("<CabecalhoEnvio versao=\"2\" xmlns=\"") + kNsAbrasf2 + "\"><versaoDados>2</versaoDados><TpAmb>" +
         ambiente + "</TpAmb><Cnpj>" + cnpj + "</Cnpj><CodigoIbge>3550308</CodigoIbge></CabecalhoEnvio>";
}

// The header names the environment (2 homologation, 1 production), the web-service user escaped
// as the CNPJ and the city code; it is what the batch carries in "cabecalho".
TEST_F(MembrosCNaPrefeitura, SafeWebHeaderCarriesEnvironmentUserAndCity) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* usuario;
    std::string cabecalho;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, "11222333000181", CabecalhoSafeWebC("2", "11222333000181")},
      {dfe::TOrvoTipoAmbiente::taProducao, "11222333000181", CabecalhoSafeWebC("1", "11222333000181")},
      {dfe::TOrvoTipoAmbiente::taHomologacao, "A&B<1>", CabecalhoSafeWebC("2", "A&amp;B&lt;1&gt;")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cabecalho);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroC& m = MembroCDe("SafeWeb");
    PrepararMembroC(componente, p.path(), cid, m, c.ambiente, c.usuario);
    ASSERT_NE(componente.Provider(), nullptr);
    EXPECT_EQ(componente.Provider()->ConfigMsgDados().DadosCabecalho, c.cabecalho);
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    // The RPS's signature is made over the RPS that carries the Id ("#rps…"; the declaration has
    // none), and the batch's over the batch: the city verifies both.
    OperacaoC op = *m.operacao(OperacaoAbrasf2DaChave("Recepcionar"));
    op.op.assinada = true;
    cid.Oferecer(op.op, {[&](const std::string&) { return SemDeclaracaoC(respostas.Recibo("2", "SW-2")); }}, op.carga);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    componente.Emitir("2", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(componente.WebService().Emite().Protocolo, "SW-2");
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    std::string motivo;
    ASSERT_EQ(cid.Pedidos(CaminhoC("Recepcionar")).size(), 1u);
    for (const auto& r : cid.Servico.Requests()) {
      if (r.Path() == CaminhoC("Recepcionar")) {
        EXPECT_EQ(orvo::testing::DesempacotarCabecalho(r, "cabecalho", Embalagem::Escapado, motivo), c.cabecalho);
      }
    }
    const auto lotes = cid.Mensagens(CaminhoC("Recepcionar"));
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_NE(lotes[0].find("<InfDeclaracaoPrestacaoServico>"), std::string::npos) << lotes[0];
    EXPECT_NE(lotes[0].find("Id=\"rps42B\""), std::string::npos) << lotes[0];
    EXPECT_NE(lotes[0].find("<Reference URI=\"#rps42B\">"), std::string::npos) << lotes[0];
  }
}

// The header is made with the provider: a user changed afterwards reaches it only when the
// provider is made again.
TEST_F(MembrosCNaPrefeitura, SafeWebHeaderChangesOnlyWithANewProvider) {
  Preparar(MembroCDe("SafeWeb"));
  nfse.Configuracoes().Geral().Emitente.WSUser = "99888777000166";
  EXPECT_EQ(nfse.Provider()->ConfigMsgDados().DadosCabecalho, CabecalhoSafeWebC("2", "11222333000181"));
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  EXPECT_EQ(nfse.Provider()->ConfigMsgDados().DadosCabecalho, CabecalhoSafeWebC("2", "99888777000166"));
}

// ---- SH3 ------------------------------------------------------------------------------------------------

// With "ResponseTag" naming the element around the answer, the answer alone is read; without it
// the first step of the path is empty and the reply's own content is read, the answer in it.
TEST_F(MembrosCNaPrefeitura, SH3FindsTheAnswerWithOrWithoutResponseTag) {
  const struct {
    const char* params;
    bool soResposta;
  } casos[] = {{"ResponseTag:outputXML", true}, {"", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    MembroC m = MembroCDe("SH3");
    m.params = c.params;
    PrepararMembroC(componente, p.path(), cid, m);
    const OperacaoC op = *m.operacao(OperacaoAbrasf2DaChave("ConsultarLote"));
    cid.Oferecer(op.op,
                 {[](const std::string&) {
                   return std::string("<Outro><a>outro</a></Outro><ConsultarLoteRpsResposta><a>ok</a>"
                                      "</ConsultarLoteRpsResposta>");
                 }},
                 op.carga);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    auto cliente = provedor->InstanciarWebservice(TMetodo::tmConsultarLote);
    TOrvoNFSeXWebserviceSH3200 nomeado(componente, TMetodo::tmConsultarLote,
                                       URLExigidaDoMetodo(*provedor, TMetodo::tmConsultarLote), "POST", "text/xml");
    auto* sh3 = &nomeado;
    ASSERT_NE(sh3, nullptr);
    EXPECT_EQ(sh3->ResponseTag(), c.soResposta ? "outputXML" : "");
    const std::string achada = cliente->ConsultarLote("<c/>", "<m/>");
    EXPECT_NE(achada.find("<a>ok</a>"), std::string::npos) << achada;
    EXPECT_EQ(achada.find("<a>outro</a>") == std::string::npos, c.soResposta) << achada;
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// ---- SiapNet --------------------------------------------------------------------------------------------

// A returned note's service group as SiapNet writes it: the city code completed ("9999999" kept,
// an empty code empty with the city named "/"), the withheld ISS kept beside the ISS value.
TEST_F(MembrosCNaPrefeitura, SiapNetReadsItsOwnServiceGroup) {
  Preparar(MembroCDe("SiapNet"));
  const struct {
    const char* codigo;
    const char* lido;
    const char* municipio;
    bool naTabela;  // the code names a municipality of the table
  } casos[] = {
      {"9999999", "9999999", "", false},
      {"", "", "/", false},
      {"355030", "3550308", "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const std::string xml =
        std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
        "\"><Nfse versao=\"2.00\"><InfNfse><Numero>15</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
        "<DataEmissao>2026-12-14T10:00:00</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
        "<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorIss>2.00</ValorIss>"
        "<DescontoCondicionado>1.00</DescontoCondicionado></Valores><IssRetido>1</IssRetido>"
        "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>" +
        c.codigo +
        "</CodigoMunicipio><CodigoPais>1058</CodigoPais><ExigibilidadeISS>1</ExigibilidadeISS>"
        "<MunicipioIncidencia>" +
        c.codigo +
        "</MunicipioIncidencia></Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
        "</InfNfse></Nfse></CompNfse>";
    const TNFSe nota = NotaLidaPeloProvedor(nfse, xml);
    EXPECT_EQ(nota.Servico.CodigoMunicipio, c.lido);
    if (c.naTabela) {
      EXPECT_NE(nota.Servico.MunicipioPrestacaoServico, "/");
      EXPECT_TRUE(nota.Servico.MunicipioPrestacaoServico.ends_with("/SP")) << nota.Servico.MunicipioPrestacaoServico;
    } else {
      EXPECT_EQ(nota.Servico.MunicipioPrestacaoServico, std::string(c.municipio) + (*c.municipio ? "" : "/"));
    }
    EXPECT_EQ(nota.Servico.CodigoPais, 1058);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorIss, 2.0);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorIssRetido, 2.0);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorTotalNotaFiscal, 99.0);
  }
}

// A municipality code that is no number stops the reading naming the element and the text as
// written, where completing it used to make it "Codigo Invalido" and the city "/".
TEST_F(MembrosCNaPrefeitura, SiapNetRefusesAMunicipalityCodeThatIsNoNumber) {
  Preparar(MembroCDe("SiapNet"));
  const std::string servico = "<CodigoMunicipio>3550308</CodigoMunicipio><CodigoPais>1058</CodigoPais>";
  const std::string incidencia = "<MunicipioIncidencia>3550308</MunicipioIncidencia>";
  const std::string endereco = "<Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>3550308</CodigoMunicipio>";
  const struct {
    std::string de, para;
    const char* erro;
  } casos[] = {
      {servico, "<CodigoMunicipio>SP</CodigoMunicipio><CodigoPais>1058</CodigoPais>",
       "Campo <Servico/CodigoMunicipio> com conteúdo inválido: \"SP\""},
      {incidencia, "<MunicipioIncidencia>355O308</MunicipioIncidencia>",
       "Campo <Servico/MunicipioIncidencia> com conteúdo inválido: \"355O308\""},
      {endereco, "<Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>Santos</CodigoMunicipio>",
       "Campo <Endereco/CodigoMunicipio> com conteúdo inválido: \"Santos\""},
  };
  const std::string xml =
      std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
      "\"><Nfse versao=\"2.00\"><InfNfse><Numero>15</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
      "<DataEmissao>2026-12-14T10:00:00</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
      "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
      "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao>" +
      servico + "<ExigibilidadeISS>1</ExigibilidadeISS>" + incidencia +
      "</Servico><TomadorServico><RazaoSocial>Maria</RazaoSocial>" + endereco +
      "<Uf>SP</Uf></Endereco></TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
      "</InfNfse></Nfse></CompNfse>";
  const TNFSe certa = NotaLidaPeloProvedor(nfse, xml);
  EXPECT_EQ(certa.Tomador.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(certa.Servico.MunicipioIncidencia, 3550308);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    std::string ruim = xml;
    ruim.replace(ruim.find(c.de), c.de.size(), c.para);
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(ruim, n, tipo, tratado); }), c.erro);
  }
}

// ---- SisPMJP --------------------------------------------------------------------------------------------

// The ISS value is written for a municipal micro-enterprise, and for a micro or small enterprise
// outside the Simples Nacional; never otherwise.
TEST_F(MembrosCNaPrefeitura, SisPMJPWritesTheIssValueByRegime) {
  Preparar(MembroCDe("SisPMJP"));
  using R = TnfseRegimeEspecialTributacao;
  const struct {
    TnfseSimNao simples;
    R regime;
    bool comIss;
  } casos[] = {
      {TnfseSimNao::snSim, R::retMicroempresarioEmpresaPP, false},
      {TnfseSimNao::snSim, R::retMicroempresaMunicipal, true},
      {TnfseSimNao::snNao, R::retMicroempresarioEmpresaPP, true},
      {TnfseSimNao::snNao, R::retMicroempresaMunicipal, true},
      {TnfseSimNao::snNao, R::retEstimativa, false},
      {TnfseSimNao::snSim, R::retNenhum, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.regime) * 10 + static_cast<int>(c.simples));
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.OptanteSimplesNacional = c.simples;
    nota.RegimeEspecialTributacao = c.regime;
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    EXPECT_EQ(xml.find("<ValorIss>") != std::string::npos, c.comIss) << xml;
    EXPECT_NE(xml.find("<ItemListaServico>107</ItemListaServico>"), std::string::npos) << xml;
  }
}

// A signed batch of a Simples Nacional micro enterprise goes valid against SisPMJP's schema.
TEST_F(MembrosCNaPrefeitura, SisPMJPSendsAValidSignedBatch) {
  const MembroC& m = MembroCDe("SisPMJP");
  OferecerLoteAssinado(m, "SisPMJP", "nfse v2 02.xsd", "9", "SP-9");
  TNFSe& n = NovaNota("42");
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
  nfse.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "SP-9");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_EQ(lotes[0].find("<ValorIss>"), std::string::npos) << lotes[0];
}

// ---- SSInformatica --------------------------------------------------------------------------------------

// The text of the element `nome` (first) in the header, and the value of the attribute `atributo`
// of the element `elemento`.
std::string TextoNoCabecalhoC(const std::string& cabecalho, const std::string& nome) {
  const std::regex re("<" + nome + "(?:\\s[^>]*)?>([^<]*)</" + nome + ">");
  std::smatch m;
  return std::regex_search(cabecalho, m, re) ? m[1].str() : std::string("(none)");
}
std::string AtributoNoCabecalhoC(const std::string& cabecalho, const std::string& elemento, const std::string& atributo) {
  const std::regex re("<" + elemento + "\\s[^>]*" + atributo + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(cabecalho, m, re) ? m[1].str() : std::string("(none)");
}

class SSInformaticaNaPrefeitura : public MembrosCNaPrefeitura {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }
  // The SOAP headers of two queries by RPS sent within the same second.
  std::vector<std::string> DuasConsultas() {
    const MembroC& m = MembroCDe("SSInformatica");
    for (int i = 0; i < 2; ++i) Oferecer(m, "ConsultarNFSeRps", "<ConsultarNfseRpsResposta><a>ok</a></ConsultarNfseRpsResposta>");
    std::vector<std::string> cabecalhos;
    for (int i = 0; i < 2; ++i) {
      auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarNFSePorRps);
      cliente->ConsultarNFSePorRps("<c/>", "<m/>");
    }
    for (const auto& r : cidade.Servico.Requests()) cabecalhos.push_back(orvo::testing::ConteudoDoHeaderSoap(r.body));
    return cabecalhos;
  }
  rtl::TLocalClock relogio;
};

// The token's Id is "UsernameToken-" + the SHA-1 the city recomputes from the recorded nonce,
// creation time and password; the password is the CNPJ in Base64 (empty without a CNPJ); the time
// ends with the configured state's zone; two calls in the same second differ in nonce and Id.
TEST_F(SSInformaticaNaPrefeitura, EachCallCarriesANewVerifiableToken) {
  const struct {
    const char* cnpj;
    const char* uf;
  } casos[] = {{"11.222.333/0001-81", "SP"}, {"", "AM"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.uf);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroC& m = MembroCDe("SSInformatica");
    PrepararMembroC(componente, p.path(), cid, m, dfe::TOrvoTipoAmbiente::taHomologacao, "usuario&1");
    componente.Configuracoes().Geral().Emitente.CNPJ = c.cnpj;
    componente.Configuracoes().WebServices().SetUF(c.uf);
    OperacaoC op = *m.operacao(OperacaoAbrasf2DaChave("ConsultarNFSeRps"));
    for (int i = 0; i < 2; ++i)
      cid.Oferecer(op.op, {[](const std::string&) { return std::string("<ConsultarNfseRpsResposta><a>ok</a></ConsultarNfseRpsResposta>"); }},
                   op.carga);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    for (int i = 0; i < 2; ++i) provedor->InstanciarWebservice(TMetodo::tmConsultarNFSePorRps)->ConsultarNFSePorRps("<c/>", "<m/>");
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    std::vector<std::string> nonces, ids;
    for (const auto& r : cid.Servico.Requests()) {
      const std::string h = orvo::testing::ConteudoDoHeaderSoap(r.body);
      const std::string nonce = TextoNoCabecalhoC(h, "wsse:Nonce");
      const std::string criado = TextoNoCabecalhoC(h, "wsu:Created");
      const std::string senha = TextoNoCabecalhoC(h, "wsse:Password");
      const std::string id = AtributoNoCabecalhoC(h, "wsse:UsernameToken", "wsu:Id");
      EXPECT_EQ(id, "UsernameToken-" + orvo::testing::ResumoPeloOpenssl(nonce + criado + senha,
                                                                        orvo::testing::AlgoritmoResumo::SHA1,
                                                                        orvo::testing::FormaResumo::Base64));
      EXPECT_EQ(senha, foundation::EncodeBase64(c.cnpj));
      EXPECT_EQ(TextoNoCabecalhoC(h, "wsse:Username"), "usuario&amp;1");
      const rtl::TDateTime agora = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0);
      EXPECT_EQ(criado, "2026-12-14T10:11:12" + foundation::TextoDoFusoHorario(c.uf, agora));
      const std::string decimal = foundation::DecodeBase64(nonce);
      EXPECT_TRUE(!decimal.empty() && decimal.size() <= 8 &&
                  decimal.find_first_not_of("0123456789") == std::string::npos)
          << decimal;
      EXPECT_NE(h.find("EncodingType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary\""),
                std::string::npos);
      nonces.push_back(nonce);
      ids.push_back(id);
    }
    ASSERT_EQ(nonces.size(), 2u);
    EXPECT_NE(nonces[0], nonces[1]);
    EXPECT_NE(ids[0], ids[1]);
  }
}

// The nonce is drawn from the numbers source: its decimal text, in Base64.
TEST_F(SSInformaticaNaPrefeitura, TheNonceComesFromTheNumbersSource) {
  Preparar(MembroCDe("SSInformatica"));
  const auto anterior = dfe::DefinirSorteioNumerico([](int64_t limite) {
    EXPECT_EQ(limite, 99999999);
    return int64_t{4242};
  });
  const auto cabecalhos = DuasConsultas();
  dfe::DefinirSorteioNumerico(anterior);
  ASSERT_EQ(cabecalhos.size(), 2u);
  EXPECT_EQ(TextoNoCabecalhoC(cabecalhos[0], "wsse:Nonce"), foundation::EncodeBase64("4242"));
}

// The unit send's answer lies under "outputXML"/"nfseDadosMsg"; the copies saved of the request
// show the password masked.
TEST_F(SSInformaticaNaPrefeitura, TheSavedCopiesMaskThePassword) {
  const MembroC& m = MembroCDe("SSInformatica");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  // (The unit send goes unsigned: SSInformatica signs the RPS of a batch only.)
  Oferecer(m, "GerarNFSe", respostas.ListaNfse("GerarNfseResposta", {"42"}, 15, "11222333000181"));
  nfse.Configuracoes().WebServices().Salvar = true;
  NovaNota("42");
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string senha = foundation::EncodeBase64("11.222.333/0001-81");
  const auto copias = ArquivosSalvos(pasta.path(), "-soap");
  ASSERT_FALSE(copias.empty());
  bool mascarada = false;
  for (const std::string& copia : copias) {
    EXPECT_EQ(copia.find(senha), std::string::npos) << copia;
    mascarada = mascarada || copia.find("PasswordText\">********</wsse:Password>") != std::string::npos;
  }
  EXPECT_TRUE(mascarada);
}

// ---- Sintese --------------------------------------------------------------------------------------------

// The action base is the table's "SoapAction" with one "/" before the action name (added when
// missing, never doubled); Sintese's own address without one.
TEST_F(MembrosCNaPrefeitura, SinteseTakesTheActionBaseOfTheTable) {
  const struct {
    const char* acaoDaTabela;
    std::string acao;
  } casos[] = {
      {"http://x/ws", "http://x/ws/RecepcionarLoteRps"},
      {"http://x/ws/", "http://x/ws/RecepcionarLoteRps"},
      {"", std::string(kAcaoPadraoSintese) + "RecepcionarLoteRps"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.acaoDaTabela);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroC(componente, p.path(), cid, MembroCDe("Sintese"));
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    provedor->ConfigWebServices().Homologacao.SoapAction = c.acaoDaTabela;
    OperacaoC op = *SinteseC(OperacaoAbrasf2DaChave("Recepcionar"));
    cid.Oferecer(op.op, {[](const std::string&) { return std::string("<EnviarLoteRpsResposta><a>ok</a></EnviarLoteRpsResposta>"); }},
                 op.carga);
    provedor->InstanciarWebservice(TMetodo::tmRecepcionar)->Recepcionar("<c/>", "<m/>");
    const auto pedidos = cid.Pedidos(CaminhoC("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(c.acao));
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// A signed batch goes valid against the layout's 2.04 schema, the taker as "TomadorServico"
// without a country, rates with two decimals, the provider group in the batch.
TEST_F(MembrosCNaPrefeitura, SinteseSendsAValidSignedBatch) {
  const MembroC& m = MembroCDe("Sintese");
  OferecerLoteAssinado(m, "abrasf-2.04", "nfse_v2-04.xsd", "3", "SI-3");
  NovaNota("42");
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "SI-3");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& lote = lotes[0];
  const size_t tomador = lote.find("<TomadorServico>");
  ASSERT_NE(tomador, std::string::npos) << lote;
  EXPECT_EQ(lote.substr(tomador, lote.find("</TomadorServico>") - tomador).find("<CodigoPais>"), std::string::npos);
  EXPECT_NE(lote.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Prestador>"), std::string::npos);
}

// ---- Siam -----------------------------------------------------------------------------------------------

// The message goes escaped in "tem:param" right inside the operation element, without header, to
// the city's plain TLS port.
TEST_F(MembrosCNaPrefeitura, SiamSendsTheMessageInTemParam) {
  const MembroC& m = MembroCDe("Siam");
  Preparar(m);
  Oferecer(m, "CancelarNFSe", "<CancelarNfseResposta><a>ok</a></CancelarNfseResposta>");
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmCancelarNFSe);
  EXPECT_NE(cliente->Cancelar("<cabecalho/>", "<m>A &amp; B</m>").find("<a>ok</a>"), std::string::npos);
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<tem:CancelarNfseEnvio><tem:param>&lt;m&gt;A &amp;amp; B&lt;/m&gt;</tem:param>"
                                 "</tem:CancelarNfseEnvio>"),
            std::string::npos)
      << pedidos[0].body;
  EXPECT_EQ(pedidos[0].body.find("cabecalho"), std::string::npos);
  EXPECT_EQ(Provedor().ConfigMsgDados().XmlRps.xmlns, "http://www.siam.com.br/siam/nfse.xsd");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// ---- Sistemas4R -----------------------------------------------------------------------------------------

// Production takes the first set of element and action; every other environment the "h" set.
TEST_F(MembrosCNaPrefeitura, Sistemas4RNamesItsOperationsByEnvironment) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    bool producao;
    const char* elemento;
    const char* acao;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, false, "hCancelarNfse.Execute", "Abrasf2action/AHCANCELARNFSE.Execute"},
      {dfe::TOrvoTipoAmbiente::taProducao, true, "CancelarNfse.Execute", "Abrasf2action/ACANCELARNFSE.Execute"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.elemento);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroC(componente, p.path(), cid, MembroCDe("Sistemas4R"), c.ambiente);
    OperacaoC op = *Sistemas4RNoAmbienteC(OperacaoAbrasf2DaChave("CancelarNFSe"), c.producao);
    cid.Oferecer(op.op, {[](const std::string&) { return std::string("<CancelarNfseResposta><a>ok</a></CancelarNfseResposta>"); }},
                 op.carga);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    EXPECT_NE(provedor->InstanciarWebservice(TMetodo::tmCancelarNFSe)->Cancelar("", "<m/>").find("<a>ok</a>"),
              std::string::npos);
    const auto pedidos = cid.Pedidos(CaminhoC("CancelarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].elemento, c.elemento);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(c.acao));
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// A synchronous batch goes valid against Sistemas4R's "nfsev20.xsd", the RPS signed on its "Rps"
// element (the id on "InfDeclaracaoPrestacaoServico" left out, the signature after it, made over
// the inner "Rps" that carries the Id), dates with their time; the city verifies the signatures.
TEST_F(MembrosCNaPrefeitura, Sistemas4RSendsAValidSignedSynchronousBatch) {
  const MembroC& m = MembroCDe("Sistemas4R");
  Preparar(m);
  LigarEsquemaC(nfse, pasta.path(), "Sistemas4R", "nfsev20.xsd", "nfse.xsd");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "RecepcionarSincrono", respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 15, "11222333000181"),
           [](OperacaoDaCidade& op) {
             op.esquema = kEsquemasC / "Sistemas4R" / "nfsev20.xsd";
             op.assinada = true;
           });
  NovaNota("42");
  nfse.Emitir("3", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoC("RecepcionarSincrono"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& lote = lotes[0];
  EXPECT_EQ(lote.find("<InfDeclaracaoPrestacaoServico Id="), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << lote;
  EXPECT_NE(lote.find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Reference URI=\"#Rps_42B\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<DataEmissao>2026-12-14T10:30:00"), std::string::npos) << lote;
}

// A text of the city's NFS-e reads as the city wrote it, its references decoded once ("&lt;" is
// "<", "&amp;" is "&"; writing every "&" as "&amp;" first read them as "&lt;" and "&amp;"); a bare
// "&", which no XML may hold, reads as "&"; the line break the city writes as the text "<br>" reads
// as a line break.
TEST_F(MembrosCNaPrefeitura, Sistemas4RReadsTheCitysTextsAsWritten) {
  Preparar(MembroCDe("Sistemas4R"));
  const struct {
    const char* escrito;
    const char* lido;
  } casos[] = {
      {"Suporte &lt;b&gt;", "Suporte <b>"},
      {"A &amp; B", "A & B"},
      {"A & B", "A & B"},
      {"Linha 1&lt;br&gt;Linha 2 &amp;lt;", "Linha 1\r\nLinha 2 &lt;"},
      {"Suporte", "Suporte"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escrito);
    const std::string xml =
        std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
        "\"><Nfse versao=\"2.00\"><InfNfse><Numero>15</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
        "<DataEmissao>2026-12-14T10:00:00</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
        "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
        "<ItemListaServico>01.07</ItemListaServico><Discriminacao>" +
        c.escrito +
        "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
        "</Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
    EXPECT_EQ(NotaLidaPeloProvedor(nfse, xml).Servico.Discriminacao, c.lido);
  }
}

// ---- SystemPro ------------------------------------------------------------------------------------------

// The unit send goes signed and valid against SystemPro's "nfse_v2_01.xsd"; the RPS's "Rps" group
// is written only when the municipality's "Params" hold "GerarGrupoRps".
TEST_F(MembrosCNaPrefeitura, SystemProWritesTheRpsGroupOnlyWhenTheCityAsks) {
  const struct {
    const char* params;
    bool grupoRps;
  } casos[] = {{"GerarGrupoRps:", true}, {"", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    MembroC m = MembroCDe("SystemPro");
    m.params = c.params;
    PrepararMembroC(componente, p.path(), cid, m);
    LigarEsquemaC(componente, p.path(), "SystemPro", "nfse_v2_01.xsd", "nfse.xsd");
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    OperacaoC op = *SystemProC(OperacaoAbrasf2DaChave("GerarNFSe"));
    op.op.assinada = true;
    op.op.esquema = kEsquemasC / "SystemPro" / "nfse_v2_01.xsd";
    const std::string resposta = SemDeclaracaoC(respostas.ListaNfse("GerarNfseResposta", {"42"}, 15, "11222333000181"));
    cid.Oferecer(op.op, {[resposta](const std::string&) { return resposta; }}, op.carga);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "42";
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
    componente.Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    const auto mensagens = cid.Mensagens(CaminhoC("GerarNFSe"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].find("<InfDeclaracaoPrestacaoServico Id=\"") != std::string::npos, true) << mensagens[0];
    EXPECT_EQ(mensagens[0].find("<Rps><IdentificacaoRps>") != std::string::npos, c.grupoRps) << mensagens[0];
  }
}

// ---- SysISS ---------------------------------------------------------------------------------------------

// The city's answer may hold a bare "&" in a text once unescaped: the answer still reads, and a
// text the city escaped properly keeps its single "&".
TEST_F(MembrosCNaPrefeitura, SysISSReadsAnAnswerWithABareAmpersand) {
  const struct {
    const char* naResposta;  // the text inside the escaped answer
  } casos[] = {{"Nota A & B inexistente"}, {"Nota A &amp; B inexistente"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.naResposta);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroC(componente, p.path(), cid, MembroCDe("SysISS"));
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    OperacaoC op = *SysISSC(OperacaoAbrasf2DaChave("CancelarNFSe"));
    const std::string resposta = SemDeclaracaoC(respostas.Mensagens("CancelarNfseResposta", {{"E79", c.naResposta}}));
    cid.Oferecer(op.op, {[resposta](const std::string&) { return resposta; }}, op.carga);
    TInfCancelamento canc;
    canc.NumeroNFSe = "15";
    canc.CodCancelamento = "1";
    componente.CancelarNFSe(canc);
    const Mensagens erros = ErrosDaResposta(componente.WebService().CancelaNFSe());
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E79", "Nota A & B inexistente"}));
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// ---- TcheInfo -------------------------------------------------------------------------------------------

// The header: in homologation the city code "9999999", the web-service user as "CpfCnpj" and
// password as "Token", both XML-escaped. Each request makes it from the settings as they stand then,
// so a login changed after the provider was set up (as an RPS form gives it) is the one the city sees.
TEST_F(MembrosCNaPrefeitura, TcheInfoMakesItsHeaderFromTheCurrentLogin) {
  Preparar(MembroCDe("TcheInfo"), dfe::TOrvoTipoAmbiente::taHomologacao, "11222333000181", "to&k<en");
  const std::string esperado = "<cabecalho versao=\"1.00\" xmlns=\"" + std::string(kNsAbrasf2) +
                               "\"><versaoDados>2.04</versaoDados><CodigoIBGE>9999999</CodigoIBGE><CpfCnpj>"
                               "11222333000181</CpfCnpj><Token>to&amp;k&lt;en</Token></cabecalho>";
  EXPECT_EQ(Provedor().ConfigMsgDados().DadosCabecalho, esperado);
  Oferecer(MembroCDe("TcheInfo"), "CancelarNFSe", "<CancelarNfseResposta><a>ok</a></CancelarNfseResposta>");
  Provedor().InstanciarWebservice(TMetodo::tmCancelarNFSe)->Cancelar(Provedor().ConfigMsgDados().DadosCabecalho, "<m/>");
  nfse.Configuracoes().Geral().Emitente.WSUser = "99888777000166";
  nfse.Configuracoes().Geral().Emitente.WSSenha = "outro";
  Provedor().InstanciarWebservice(TMetodo::tmCancelarNFSe)->Cancelar(Provedor().ConfigMsgDados().DadosCabecalho, "<m/>");
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_NE(pedidos[0].body.find("&lt;CpfCnpj&gt;11222333000181&lt;/CpfCnpj&gt;&lt;Token&gt;to&amp;amp;k&amp;lt;en&lt;/Token&gt;"),
            std::string::npos)
      << pedidos[0].body;
  EXPECT_NE(pedidos[1].body.find("&lt;CpfCnpj&gt;99888777000166&lt;/CpfCnpj&gt;&lt;Token&gt;outro&lt;/Token&gt;"),
            std::string::npos)
      << pedidos[1].body;
}

// The unit send goes to the plain TLS port with its RPS signed (the RPS has no Id: the signature is
// made over the message as sent, and the city verifies it), the taker as "TomadorServico", its
// answer read; the copies saved of the request show the token masked, the wire keeps it.
TEST_F(MembrosCNaPrefeitura, TcheInfoSavedCopiesMaskTheToken) {
  const MembroC& m = MembroCDe("TcheInfo");
  Preparar(m, dfe::TOrvoTipoAmbiente::taHomologacao, "11222333000181", "segredo-tche");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "GerarNFSe", respostas.ListaNfse("GerarNfseResposta", {"42"}, 15, "11222333000181"),
           [](OperacaoDaCidade& op) { op.assinada = true; });
  nfse.Configuracoes().WebServices().Salvar = true;
  NovaNota("42");
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("segredo-tche"), std::string::npos);
  EXPECT_NE(cidade.Mensagens(CaminhoC("GerarNFSe"))[0].find("</InfDeclaracaoPrestacaoServico><Signature"),
            std::string::npos);
  EXPECT_NE(cidade.Mensagens(CaminhoC("GerarNFSe"))[0].find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(cidade.Mensagens(CaminhoC("GerarNFSe"))[0].find("<TomadorServico>"), std::string::npos);
  const auto copias = ArquivosSalvos(pasta.path(), "-soap");
  ASSERT_FALSE(copias.empty());
  bool mascarada = false;
  for (const std::string& copia : copias) {
    EXPECT_EQ(copia.find("segredo-tche"), std::string::npos) << copia;
    mascarada = mascarada || copia.find("&lt;Token&gt;********&lt;/Token&gt;") != std::string::npos;
  }
  EXPECT_TRUE(mascarada);
}

}  // namespace membros_c
}  // namespace
}  // namespace orvo::nfse::teste
