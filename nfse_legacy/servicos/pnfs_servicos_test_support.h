// nfse_legacy/servicos/pnfs_servicos_test_support.h — what the tests of the older NFS-e service
// clients share: a city list, a provider file written by each test from real envelope templates
// (ABRASF 2.0x SOAP 1.1 after the ABRASF 2.01 WSDL's operations, SOAP 1.2, escaped data), the
// component set up for the loopback tax-service stand-in with the test certificates, and SOAP
// replies in either version.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy::teste_servicos {

inline constexpr const char* kNsAbrasfServicos = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kNsWsAbrasfServicos = "http://nfse.abrasf.org.br";
inline constexpr const char* kNsSoap11Servicos = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kNsSoap12Servicos = "http://www.w3.org/2003/05/soap-envelope";

// The header every ABRASF 2.0x message carries in "nfseCabecMsg".
inline constexpr const char* kCabecalhoAbrasfServicos =
    "<cabecalho xmlns=\"%NameSpaceXML%\" versao=\"%VersaoAtrib%\"><versaoDados>%VersaoDados%</versaoDados>"
    "</cabecalho>";

// The batch send of the ABRASF 2.01 WSDL ("RecepcionarLoteRpsRequest" of input type: header and
// data as strings), in SOAP 1.1 and in SOAP 1.2.
inline constexpr const char* kEnvelopeSoap11Servicos =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:RecepcionarLoteRpsRequest><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
    "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:RecepcionarLoteRpsRequest></soapenv:Body>"
    "</soapenv:Envelope>";
inline constexpr const char* kEnvelopeSoap12Servicos =
    "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ws=\"%NameSpace%\">"
    "<soap12:Body><ws:RecepcionarLoteRpsRequest><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
    "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:RecepcionarLoteRpsRequest></soap12:Body>"
    "</soap12:Envelope>";
// The same request with header and data as escaped text (no CDATA).
inline constexpr const char* kEnvelopeEscapadoServicos =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:RecepcionarLoteRpsRequest><nfseCabecMsg>%CabMsg%</nfseCabecMsg>"
    "<nfseDadosMsg>%DadosMsg%</nfseDadosMsg></ws:RecepcionarLoteRpsRequest></soapenv:Body></soapenv:Envelope>";

inline constexpr const char* kCidadesServicos =
    "[4106902]\nProvedor=ABRASFv2\nNome=Curitiba\nUF=PR\n"
    "[4119905]\nProvedor=ABRASFv2\nNome=Ponta Grossa\nUF=PR\n"
    "[4205407]\nProvedor=Ginfes\nNome=Florianopolis\nUF=SC\n"
    "[4202404]\nProvedor=IPM\nNome=Blumenau\nUF=SC\n"
    "[3509502]\nProvedor=IssDSF\nNome=Campinas\nUF=SP\n"
    "[1501402]\nProvedor=Siat\nNome=Belem\nUF=PA\n"
    "[3170107]\nProvedor=Centi\nNome=Uberaba\nUF=MG\n"
    "[3303906]\nProvedor=SafeWeb\nNome=Petropolis\nUF=RJ\n"
    "[4314902]\nProvedor=TcheInfov2\nNome=Porto Alegre\nUF=RS\n"
    "[3205002]\nProvedor=EgoverneISS\nNome=Serra\nUF=ES\n"
    "[3505302]\nProvedor=WEBFISCO\nNome=Barra Bonita\nUF=SP\n"
    "[3109006]\nProvedor=SigIss\nNome=Brumadinho\nUF=MG\n"
    "[3512407]\nProvedor=GeisWeb\nNome=Cordeiropolis\nUF=SP\n"
    "[3513900]\nProvedor=Lencois\nNome=Divinolandia\nUF=SP\n"
    "[3132404]\nProvedor=MegaSoft\nNome=Itajuba\nUF=MG\n"
    "[2607208]\nProvedor=Tinus\nNome=Ipojuca\nUF=PE\n"
    "[5208707]\nProvedor=Goiania\nNome=Goiania\nUF=GO\n"
    "[4301602]\nProvedor=Pronim\nNome=Bage\nUF=RS\n"
    "[4304606]\nProvedor=Thema\nNome=Canoas\nUF=RS\n"
    "[4208203]\nProvedor=DBSeller\nNome=Itajai\nUF=SC\n"
    "[3550308]\nProvedor=SP\nNome=Sao Paulo\nUF=SP\n"
    "[4108304]\nProvedor=Governa\nNome=Foz\nUF=PR\n"
    "[3548500]\nProvedor=CTA\nNome=Santos\nUF=SP\n"
    "[3505708]\nProvedor=Giap\nNome=Barueri\nUF=SP\n"
    "[3205309]\nProvedor=Smarapd\nNome=Vitoria\nUF=ES\n"
    "[3147105]\nProvedor=Equiplano\nNome=Para de Minas\nUF=MG\n"
    "[3201308]\nProvedor=EL\nNome=Cariacica\nUF=ES\n"
    "[5103403]\nProvedor=Abacov2\nNome=Cuiaba\nUF=MT\n"
    "[3115300]\nProvedor=VersaTecnologia\nNome=Cataguases\nUF=MG\n"
    "[3303500]\nProvedor=Tiplanv2\nNome=Nova Iguacu\nUF=RJ\n"
    "[3201209]\nProvedor=NFSeBrasil\nNome=Cachoeiro\nUF=ES\n"
    "[5208608]\nProvedor=ISSNet\nNome=Goianesia\nUF=GO\n";

// A provider file: the ABRASF 2.0x batch send in SOAP 1.1 unless a test changes it. The *Linhas
// fields add keys ("Chave=valor\n") to their sections.
struct TProvedorIniServicos {
  std::string VersaoSoap = "1.1";
  std::string Prefixo3, Prefixo4, Identificador = "Id";
  std::string VersaoXML = "2.00", VersaoDados = "2.04", VersaoAtrib = "2.04";
  std::string NameSpaceXML = kNsAbrasfServicos;
  std::string NsProducao = kNsWsAbrasfServicos, NsHomologacao = kNsWsAbrasfServicos;
  std::string SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps";
  std::string SoapActionTeste;
  std::string Url;
  std::string CabecalhoMsg = kCabecalhoAbrasfServicos;
  std::string Envelope = kEnvelopeSoap11Servicos;
  std::string EnvelopeTeste;
  std::string RecepcionarLinhas;  // DadosStr=1, CabecalhoStr=1, IncluiEncodingDados=1...
  std::string DadosSenha;
  std::string RetornoNFSe = std::string("<CompNfse xmlns=\"") + kNsAbrasfServicos + "\">%DadosNFSe%</CompNfse>";
  std::string GrupoMsg, GrupoRecepcionar;
  std::string RemoverLinhas, AssinarLinhas, SchemasLinhas;
  std::string SoapActionLinhas;  // the other services' actions
  std::string Secoes;            // whole sections the fields above do not write

  std::string Texto() const {
    auto modelo = [](const std::string& secao, const std::string& texto, const std::string& linhas = "") {
      return "[" + secao + "]\n" + (texto.empty() ? std::string() : "Texto1=" + texto + "\n") + linhas;
    };
    return "[Geral]\nUseCertificado=1\nVersaoSoap=" + VersaoSoap + "\nPrefixo3=" + Prefixo3 + "\nPrefixo4=" +
           Prefixo4 + "\nIdentificador=" + Identificador + "\n[NameSpace]\nProducao=" + NsProducao +
           "\nHomologacao=" + NsHomologacao + "\n[XML]\nVersaoXML=" + VersaoXML + "\nVersaoDados=" + VersaoDados +
           "\nVersaoAtrib=" + VersaoAtrib + "\nNameSpace=" + NameSpaceXML +
           "\n[Schemas]\nServicoEnviar=nfse_v2-04.xsd\nServicoTeste=nfse_v2-04.xsd\n" + SchemasLinhas +
           "[SoapAction]\nRecepcionar=" + SoapAction +
           (SoapActionTeste.empty() ? std::string() : "\nTeste=" + SoapActionTeste) + "\n" + SoapActionLinhas +
           "[URL_H]\nRecepcaoLoteRPS=" +
           Url + "\n[URL_P]\nRecepcaoLoteRPS=" + Url + "\n" + modelo("CabecalhoMsg", CabecalhoMsg) +
           modelo("Recepcionar", Envelope, RecepcionarLinhas) + modelo("Teste", EnvelopeTeste) +
           modelo("DadosSenha", DadosSenha) + modelo("RetornoNFSe", RetornoNFSe) + "[GrupoMsgRet]\nGrupoMsg=" +
           GrupoMsg + "\nRecepcionar=" + GrupoRecepcionar + "\n[Remover]\n" + RemoverLinhas + "[Assinar]\n" +
           AssinarLinhas + Secoes;
  }
};

// The component configured for the stand-in: a test company, the test certificates, files saved
// in a temporary folder only when a test asks for it.
class ServicosNFSeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", kCidadesServicos);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().PathIniCidades = dir.path().string();
    c.Geral().PathIniProvedor = dir.path().string();
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
    dfe::teste::PrepararAssinaturaDeTeste(c);
    c.Arquivos().SetPathSalvar((dir / "salvos").string());
    c.Arquivos().PathNFSe = (dir / "notas").string();
    c.Geral().Salvar = false;
    c.WebServices().Salvar = false;
    c.Arquivos().Salvar = false;
    TEmitenteConfNFSe& e = Emitente();
    e.CNPJ = "11222333000181";
    e.InscMun = "12345";
    e.RazSocial = "Empresa Teste";
    e.WebUser = "usuario";
    e.WebSenha = "segredo";
    e.WebFraseSecr = "frase";
    e.WebChaveAcesso = "chave";
    nfse.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    provedor.Url = sefaz.Url("/nfse");
  }

  TEmitenteConfNFSe& Emitente() { return nfse.Configuracoes().Geral().Emitente; }
  TGeralConfNFSe& Geral() { return nfse.Configuracoes().Geral(); }

  // Writes the provider file of the municipality's provider and loads the municipality.
  void Municipio(int codigo, const std::string& nome_provedor) {
    orvo::testing::WriteFileBytes(dir / (nome_provedor + ".ini"), provedor.Texto());
    Geral().SetCodigoMunicipio(codigo);
  }

  // The body of the envelope of a SOAP reply in the given version.
  static std::string EnvelopeResposta(const std::string& corpo, bool soap12 = false) {
    return std::string("<soap:Envelope xmlns:soap=\"") + (soap12 ? kNsSoap12Servicos : kNsSoap11Servicos) +
           "\"><soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
  }
  // The stand-in answers every request to /nfse with the text, as text/xml.
  void Responder(const std::string& envelope) {
    orvo::testing::CannedResponse r;
    r.headers = {"Content-Type: text/xml; charset=utf-8"};
    r.body = envelope;
    sefaz.Reply("/nfse", r);
  }

  orvo::testing::TempDir dir;
  orvo::testing::TaxServiceStandIn sefaz;
  TOrvoNFSe nfse;
  TProvedorIniServicos provedor;
  std::vector<std::string> log;
};

}  // namespace orvo::nfse_legacy::teste_servicos
