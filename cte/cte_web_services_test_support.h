// cte/cte_web_services_test_support.h — what the tests of the CT-e web-service clients share:
// the component set up against the tax-service stand-in on loopback HTTPS with the test PKI's
// client certificate and a service list whose sections (every model, the issuer's state and the
// SVC authorizers) name the stand-in's paths; documents of every model issued by the test
// company; the authority's replies in the official layout, made from the requests so the key
// and digest come from the document sent; and reading the requests the stand-in recorded.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "cte/conhecimentos.h"
#include "cte/cte_web_services.h"
#include "cte/dacte_cte_class.h"
#include "cte/ini/cte_ini_test_textos.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::cte::teste {

using orvo::testing::RecordedRequest;
using orvo::testing::SharedDataDir;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;
using namespace textos_de_teste;

inline const std::string kNSCTe = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
inline const std::string kWsdlCTe = "http://www.portalfiscal.inf.br/cte/wsdl/";
inline const char* kEmpresa = "11222333000181";  // the test PKI's company

inline std::filesystem::path PastaDeSchemasCTe() {
  return SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00";
}

inline std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// The SOAP action of a request, from its content type's action parameter or its header.
inline std::string Acao(const RecordedRequest& r) {
  std::string acao = Trecho(r.Header("Content-Type"), "action=\"?([^\";]*)");
  if (acao.empty()) acao = r.Header("SOAPAction");
  if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
  return acao;
}

// The request's payload: the body element's content, unpacked when it travelled compressed
// (Base64 of gzip), else the body as it is.
inline std::string Dados(const RecordedRequest& r) {
  const std::string zip = Trecho(r.body, "<cteDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</cteDadosMsg>");
  if (!zip.empty()) return foundation::DescomprimirTexto(foundation::DecodeBase64(zip));
  return r.body;
}

// The document a request carried: its key and its signature's digest.
struct Documento {
  std::string chave, digest;
};
inline Documento DoPedido(const RecordedRequest& r) {
  const std::string dados = Dados(r);
  return {Trecho(dados, "Id=\"CTe(\\d{44})\""), Trecho(dados, "<DigestValue>([^<]*)</DigestValue>")};
}

inline std::string ProtCTe(const Documento& d, int cStat, const std::string& xMotivo,
                           const std::string& nProt = "324260000000001") {
  return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>RN-CTe-4.00</verAplic><chCTe>" + d.chave +
         "</chCTe><dhRecbto>2026-12-14T10:00:05-03:00</dhRecbto><nProt>" + nProt + "</nProt>" +
         (d.digest.empty() ? "" : "<digVal>" + d.digest + "</digVal>") + "<cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protCTe>";
}

// The reply of a synchronous reception of the model (its root, such as "retCTe" or "retCTeOS")
// inside the result element of its service.
inline std::string RetSincrono(const std::string& resultado, const std::string& servico, const std::string& raiz,
                               int cStat, const std::string& xMotivo, const std::string& protocolo) {
  return "<" + resultado + " xmlns=\"" + kWsdlCTe + servico + "\"><" + raiz + " " + kNSCTe +
         " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>24</cUF><verAplic>RN-CTe-4.00</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + protocolo + "</" + raiz + "></" +
         resultado + ">";
}

// The batch reply: received (103) with its receipt.
inline std::string RetEnviCTe(int cStat, const std::string& xMotivo, const std::string& nRec) {
  return "<cteRecepcaoLoteResult xmlns=\"" + kWsdlCTe + "CteRecepcao\"><retEnviCte " + kNSCTe +
         " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>24</cUF><verAplic>RN-CTe-3.00</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" +
         (nRec.empty() ? "" : "<infRec><nRec>" + nRec + "</nRec><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>"
                              "<tMed>1</tMed></infRec>") +
         "</retEnviCte></cteRecepcaoLoteResult>";
}

// The receipt reply: in process (105) or processed (104) with its protocols.
inline std::string RetConsReciCTe(int cStat, const std::string& xMotivo, const std::string& protocolos = "") {
  return "<cteRetRecepcaoResult xmlns=\"" + kWsdlCTe + "CteRetRecepcao\"><retConsReciCTe " + kNSCTe +
         " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RN-CTe-3.00</verAplic><nRec>241000000000017</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>24</cUF>" + protocolos +
         "</retConsReciCTe></cteRetRecepcaoResult>";
}

// The status reply under the root given (the older "retConsStatServCte" included).
inline std::string RetConsStatServ(const std::string& raiz, int cStat, const std::string& xMotivo,
                                   const std::string& xObs, int tMed = 1) {
  return "<cteStatusServicoCTResult xmlns=\"" + kWsdlCTe + "CTeStatusServicoV4\"><" + raiz + " " + kNSCTe +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>RN-CTe-4.00</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>24</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>"
         "<tMed>" + std::to_string(tMed) + "</tMed>" + (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") + "</" +
         raiz + "></cteStatusServicoCTResult>";
}

// A situation reply; `miolo` follows the state code (a protocol, events).
inline std::string RetConsSitCTe(int cStat, const std::string& xMotivo, const std::string& miolo) {
  return "<cteConsultaCTResult xmlns=\"" + kWsdlCTe + "CTeConsultaV4\"><retConsSitCTe " + kNSCTe +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>RN-CTe-4.00</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>24</cUF>" + miolo + "</retConsSitCTe></cteConsultaCTResult>";
}

// The event service's answer to the event the request carried: the batch code and one result
// with that event's key (or the key given), type and sequence.
inline std::string RetEventoDoPedido(const RecordedRequest& pedido, int cStat, const std::string& nProt,
                                     const std::string& chave = "") {
  const std::string dados = Dados(pedido);
  return "<cteRecepcaoEventoResult xmlns=\"" + kWsdlCTe + "CTeRecepcaoEventoV4\"><retEventoCTe " + kNSCTe +
         " versao=\"4.00\"><infEvento Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>RN-CTe-4.00</verAplic>"
         "<cOrgao>24</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
         (cStat == 135 ? "Evento registrado e vinculado a CT-e" : "Rejeicao: Duplicidade de evento") +
         "</xMotivo><chCTe>" + (chave.empty() ? Trecho(dados, "<chCTe>([^<]*)<") : chave) + "</chCTe><tpEvento>" +
         Trecho(dados, "<tpEvento>([^<]*)<") + "</tpEvento><xEvento>Registrado</xEvento><nSeqEvento>" +
         Trecho(dados, "<nSeqEvento>([^<]*)<") + "</nSeqEvento><dhRegEvento>2026-12-14T11:00:00-03:00</dhRegEvento>"
         "<nProt>" + nProt + "</nProt></infEvento></retEventoCTe></cteRecepcaoEventoResult>";
}

// The voiding reply for the range the request carried.
inline std::string RetInutCTe(const RecordedRequest& pedido, int cStat, const std::string& xMotivo) {
  const std::string dados = Dados(pedido);
  return "<cteInutilizacaoCTResult xmlns=\"" + kWsdlCTe + "CteInutilizacao\"><retInutCTe " + kNSCTe +
         " versao=\"3.00\"><infInut Id=\"ID324260000000300\"><tpAmb>2</tpAmb><verAplic>RN-CTe-3.00</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>24</cUF><ano>" +
         Trecho(dados, "<ano>([^<]*)<") + "</ano><CNPJ>" + Trecho(dados, "<CNPJ>([^<]*)<") + "</CNPJ><mod>" +
         Trecho(dados, "<mod>([^<]*)<") + "</mod><serie>" + Trecho(dados, "<serie>([^<]*)<") + "</serie><nCTIni>" +
         Trecho(dados, "<nCTIni>([^<]*)<") + "</nCTIni><nCTFin>" + Trecho(dados, "<nCTFin>([^<]*)<") +
         "</nCTFin><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto><nProt>324260000000300</nProt></infInut>"
         "</retInutCTe></cteInutilizacaoCTResult>";
}

// The form's text issued by the test company (the certificate's CNPJ), its name accented.
inline std::string DaEmpresa(std::string texto) {
  texto = foundation::SubstituirTextoRapido(texto, "\nCNPJ=31626841000132", std::string("\nCNPJ=") + kEmpresa);
  return foundation::SubstituirTextoRapido(texto, "COM E REPRESENTACOES", "COMÉRCIO E REPRESENTAÇÕES");
}

inline std::string TextoNormal(int nCT = 781) {
  return foundation::SubstituirTextoRapido(Ide(57, 0), "nCT=781", "nCT=" + std::to_string(nCT)) + kEmit + kRemDest +
         kValoresEImpostos + kConteudoRodoviario + "[infNFe001]\nchave=" + Chave(55, 781) + "\n";
}
inline std::string TextoCTeOS() { return Ide(67, 0) + kEmit + kTomador + kValoresEImpostos + kCTeOSPassageiros; }
// A CT-e of the older layout 3.00.
inline std::string TextoNormal300(int nCT) {
  return foundation::SubstituirTextoRapido(TextoNormal(nCT), "versao=4.00", "versao=3.00");
}

// A printer stand-in that counts the documents it printed.
class DACTEContador : public TOrvoCTeDACTEClass {
 public:
  void ImprimirDACTe(const TCTe* ACTe) override { impressos.push_back(ACTe ? ACTe->ide.nCT : 0); }
  std::vector<int> impressos;
};

class ClientesCTe : public ::testing::Test {
 protected:
  void SetUp() override {
    Configurar(cte);
    cte.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    cte.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(cte.Status()); };
    cte.WebServices().Retorno().Espera.Dormir = [this](int ms) { esperas.push_back(ms); };
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  void TearDown() override { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }

  // A component set against the stand-in: the test PKI's certificate and CA, the schemas, the
  // service list below and the temporary folder for its files; issuer in Rio Grande do Norte,
  // homologation.
  void Configurar(TOrvoCTe& componente) {
    TConfiguracoesCTe& c = componente.Configuracoes();
    c.Arquivos().SetPathSchemas(PastaDeSchemasCTe().string());
    c.Arquivos().PathCTe = (dir / "cte").string();
    c.Arquivos().SetPathSalvar((dir / "salvos").string());
    c.Arquivos().Salvar = false;
    c.Geral().Salvar = false;
    c.Geral().ExibirErroSchema = true;
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetUF("RN");
    c.WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.Certificados().SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    WriteFileBytes(dir / "servicos.ini", ListaDeServicos());
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
  }

  // Every model root in RN, SP, MT and the SVC authorizers, each environment, and the national
  // environment, each service on a path of its own: "/<section>/<service>".
  std::string ListaDeServicos() const {
    std::string ini;
    for (const char* raiz : {"CTe", "CTeOS", "GTVe", "CTeSimp"})
      for (const char* uf : {"RN", "SP", "MT", "SVC-RS", "SVC-SP"})
        for (const char* amb : {"P", "H"}) {
          const std::string secao = std::string(raiz) + "_" + uf + "_" + amb;
          ini += "[" + secao + "]\r\nURL-QRCode=https://qrcode.example/" + secao + "\r\n";
          for (const char* servico :
               {"CTeStatusServico_3.00", "CTeStatusServico_4.00", "CTeRecepcao_3.00", "CTeRetRecepcao_3.00",
                "CTeRecepcaoOS_3.00", "CTeRecepcaoOS_4.00", "CTeRecepcaoSinc_3.00", "CTeRecepcaoSinc_4.00",
                "CTeRecepcaoGTVe_3.00", "CTeRecepcaoGTVe_4.00", "CTeRecepcaoSimp_4.00", "CTeConsultaProtocolo_3.00",
                "CTeConsultaProtocolo_4.00", "RecepcaoEvento_4.00", "RecepcaoEventoAN_4.00", "CTeInutilizacao_3.00",
                "CTeConsultaCadastro_3.00"}) {
            const std::string nome(servico);
            ini += nome + "=" + sefaz.Url("/" + secao + "/" + nome.substr(0, nome.find('_'))) + "\r\n";
          }
        }
    // The national environment offers the distribution only.
    for (const char* amb : {"P", "H"})
      ini += std::string("[CTe_AN_") + amb + "]\r\nCTeDistribuicaoDFe_1.00=" +
             sefaz.Url(std::string("/CTe_AN_") + amb + "/CTeDistribuicaoDFe") + "\r\n";
    return ini;
  }

  Conhecimento& Carregar(const std::string& texto) {
    EXPECT_TRUE(cte.Conhecimentos().LoadFromIni(DaEmpresa(texto)));
    return *cte.Conhecimentos()[cte.Conhecimentos().Count() - 1];
  }

  std::vector<RecordedRequest> PedidosPara(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }

  std::string Falha(const std::function<void()>& operacao) {
    try {
      operacao();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "sem exceção";
  }

  // xmllint's verdict on a text against a schema of the CT-e package.
  int ValidarEsquema(const std::string& xml, const std::string& esquema) {
    WriteFileBytes(dir / "validar.xml", xml);
    const auto r = orvo::testing::RunCommand(
        "xmllint --noout --schema " + (PastaDeSchemasCTe() / esquema).string() + " " + (dir / "validar.xml").string(),
        true);
    if (r.status != 0) ADD_FAILURE() << r.output;
    return r.status;
  }

  TaxServiceStandIn sefaz;
  TempDir dir;
  TOrvoCTe cte;
  std::vector<std::string> log;
  std::vector<TStatusOrvoCTe> estados;
  std::vector<int> esperas;
};

}  // namespace orvo::cte::teste
