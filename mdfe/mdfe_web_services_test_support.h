// mdfe/mdfe_web_services_test_support.h — what the tests of the MDF-e web-service clients share:
// the component set up against the tax-service stand-in on loopback HTTPS with the test PKI's
// client certificate and a service list whose SVRS sections (where every state goes) name the
// stand-in's paths; the authority's replies in the official layout, made from the requests; and
// reading the requests the stand-in recorded.
#pragma once
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "mdfe/mdfe_test_support.h"
#include "mdfe/mdfe_web_services.h"
#include "tests/support/tax_service.h"

namespace orvo::mdfe::teste {

using orvo::testing::RecordedRequest;
using orvo::testing::SharedDataDir;
using orvo::testing::TaxServiceStandIn;

inline const std::string kNSMDFe = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";
inline const std::string kWsdlMDFe = "http://www.portalfiscal.inf.br/mdfe/wsdl/";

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

// The request's payload: the body element's content, unpacked when it travelled zipped.
inline std::string Dados(const RecordedRequest& r) {
  const std::string zip = Trecho(r.body, "<mdfeDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</mdfeDadosMsg>");
  if (!zip.empty()) return foundation::DescomprimirTexto(foundation::DecodeBase64(zip));
  return r.body;
}

// The manifest a request carried: its key and its signature's digest.
struct Documento {
  std::string chave, digest;
};
inline Documento DoPedido(const RecordedRequest& r) {
  const std::string dados = Dados(r);
  return {Trecho(dados, "Id=\"MDFe(\\d{44})\""), Trecho(dados, "<DigestValue>([^<]*)</DigestValue>")};
}

inline std::string ProtMDFe(const std::string& chave, int cStat, const std::string& xMotivo,
                            const std::string& digest, const std::string& nProt = "941250000000001") {
  return "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic><chMDFe>" + chave +
         "</chMDFe><dhRecbto>2025-03-01T10:00:05-03:00</dhRecbto>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") + "<digVal>" + digest + "</digVal><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protMDFe>";
}

// The synchronous send's reply, without and with the result element around it.
inline std::string RetMDFe(int cStat, const std::string& xMotivo, const std::string& protocolo) {
  return "<retMDFe " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>41</cUF><verAplic>RS20250301</verAplic>"
         "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + protocolo + "</retMDFe>";
}
inline std::string Resultado(const std::string& elemento, const std::string& servico, const std::string& xml) {
  return "<" + elemento + " xmlns=\"" + kWsdlMDFe + servico + "\">" + xml + "</" + elemento + ">";
}

inline std::string RetConsReci(int cStat, const std::string& xMotivo, const std::string& protocolos) {
  return "<retConsReciMDFe " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic>"
         "<nRec>411000000000001</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>41</cUF>" + protocolos + "</retConsReciMDFe>";
}

// A processed event of the type for the key: the test PKI's signed event and the authority's
// registration with its protocol.
inline std::string EventoProcessado(dfe::TDFeSSL& ssl, TOrvoTipoEvento tipo, const std::string& chave,
                                    const char* nProt) {
  Resposta r;
  r.tpEvento = tipo == TOrvoTipoEvento::teCancelamento ? "110111" : "110112";
  r.nProt = nProt;
  std::string texto = ProcEvento(EventoAssinado(ssl, tipo), RetEvento(InfEventoDaResposta(r)));
  for (size_t p = 0; (p = texto.find(Chave(), p)) != std::string::npos; p += chave.size()) texto.replace(p, 44, chave);
  return texto;
}

// A situation reply; `miolo` follows the key (a protocol, events, the infrastructure protocol).
inline std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& miolo) {
  return "<retConsSitMDFe " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF>" + miolo +
         "</retConsSitMDFe>";
}

// The reply of the event service for the event the request carried.
inline std::string RetEvento(const RecordedRequest& pedido, int cStat) {
  const std::string dados = Dados(pedido);
  return "<retEventoMDFe " + kNSMDFe + " versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic>"
         "<cOrgao>41</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
         (cStat == 135 ? "Evento registrado e vinculado a MDF-e" : "Rejeicao: Duplicidade de evento") +
         "</xMotivo><chMDFe>" + Trecho(dados, "<chMDFe>([^<]*)<") + "</chMDFe><tpEvento>" +
         Trecho(dados, "<tpEvento>([^<]*)<") + "</tpEvento><xEvento>Registrado</xEvento><nSeqEvento>" +
         Trecho(dados, "<nSeqEvento>([^<]*)<") + "</nSeqEvento><dhRegEvento>2025-03-02T11:00:00-03:00</dhRegEvento>"
         "<nProt>941250000000099</nProt></infEvento></retEventoMDFe>";
}

class ClientesMDFe : public ComponenteMDFe {
 protected:
  void SetUp() override {
    ComponenteMDFe::SetUp();
    TConfiguracoesMDFe& c = mdfe.Configuracoes();
    c.Geral().Salvar = false;
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
    c.Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    orvo::testing::WriteFileBytes(dir / "servicos.ini", ListaDeServicos());
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
    mdfe.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    mdfe.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(mdfe.Status()); };
    mdfe.WebServices().Retorno().Espera.Dormir = [this](int ms) { esperas.push_back(ms); };
  }

  // Every state goes to SVRS, whose services answer on the stand-in's paths; the layout 1.00
  // has no synchronous send, as the built-in list.
  std::string ListaDeServicos() {
    const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                         "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    std::string ini;
    for (const char* amb : {"P", "H"}) {
      for (const char* uf : ufs) ini += std::string("[MDFe_") + uf + "_" + amb + "]\r\nUsar=MDFe_SVRS_" + amb + "\r\n";
      ini += std::string("[MDFe_SVRS_") + amb + "]\r\n";
      for (const char* servico : {"RecepcaoEvento_3.00", "MDFeRecepcao_3.00", "MDFeRetRecepcao_3.00",
                                  "MDFeConsultaProtocolo_3.00", "MDFeStatusServico_3.00", "MDFeConsNaoEnc_3.00",
                                  "MDFeDistDFeInt_1.00", "MDFeRecepcaoSinc_3.00", "MDFeStatusServico_1.00",
                                  "MDFeRecepcao_1.00"}) {
        const std::string nome(servico);
        ini += nome + "=" + sefaz.Url("/" + std::string(amb) + "/" + nome.substr(0, nome.find('_'))) + "\r\n";
      }
      ini += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n";
    }
    return ini;
  }

  std::vector<RecordedRequest> PedidosPara(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }

  // xmllint's verdict on a text against a schema of the MDF-e package (or another path).
  int ValidarEsquema(const std::string& xml, const std::filesystem::path& xsd) {
    orvo::testing::WriteFileBytes(dir / "validar.xml", xml);
    const auto r = orvo::testing::RunCommand(
        "xmllint --noout --schema " + xsd.string() + " " + (dir / "validar.xml").string(), true);
    if (r.status != 0) ADD_FAILURE() << r.output;
    return r.status;
  }

  TaxServiceStandIn sefaz;
  std::vector<std::string> log;
  std::vector<TStatusOrvoMDFe> estados;
  std::vector<int> esperas;
};

}  // namespace orvo::mdfe::teste
