// nfe/nfe_web_services_test_support.h — what the tests of the NF-e web-service clients share:
// the component set up against the tax-service stand-in on loopback HTTPS with the test PKI's
// client certificate and a service list that gives every state, SVC, AN and SVRS section of
// both models its own paths, the documents they send, and reading the requests the stand-in
// recorded.
#pragma once
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_web_services.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfe::teste {

using orvo::testing::RecordedRequest;
using orvo::testing::SharedDataDir;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

inline const char* kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

inline std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// The SOAP action of a request, from its SOAPAction header or its content type's action.
inline std::string Acao(const RecordedRequest& r) {
  std::string acao = r.Header("SOAPAction");
  if (acao.empty()) acao = Trecho(r.Header("Content-Type"), "action=\"?([^\";]*)");
  if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
  return acao;
}

// The request's payload: the body element's content, unpacked when it travelled zipped.
inline std::string Dados(const RecordedRequest& r) {
  const std::string zip = Trecho(r.body, "<nfeDadosMsgZip[^>]*>([^<]*)</nfeDadosMsgZip>");
  if (!zip.empty()) return foundation::DescomprimirTexto(foundation::DecodeBase64(zip));
  return r.body;
}

// A protocol for the document the request (or an earlier request) carried.
struct Documento {
  std::string chave, digest;
};

inline Documento DoPedido(const RecordedRequest& r) {
  const std::string dados = Dados(r);
  return {Trecho(dados, "Id=\"NFe(\\d{44})\""), Trecho(dados, "<DigestValue>([^<]*)</DigestValue>")};
}

inline std::string Protocolo(const Documento& d, int cStat, const std::string& xMotivo = "Autorizado o uso da NF-e",
                      const std::string& digest = "") {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + d.chave +
         "</chNFe><dhRecbto>2026-12-14T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>" +
         (digest.empty() ? d.digest : digest) + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
         xMotivo + "</xMotivo></infProt></protNFe>";
}

class ClientesNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Arquivos().SetPathSchemas((SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    c.Arquivos().PathNFe = dir.path().string();
    c.Arquivos().SetPathSalvar(dir.path().string());
    c.Arquivos().Salvar = false;
    c.Geral().Salvar = false;
    c.Geral().SetCSC("CSCDETESTE123");
    c.Geral().SetIdCSC("1");
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.Certificados().SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    WriteFileBytes(dir / "servicos.ini", ListaDeServicos());
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    nfe.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfe.Status()); };
    nfe.WebServices().Retorno().Espera.Dormir = [this](int ms) { esperas.push_back(ms); };
  }

  // Every state, SVC, AN and SVRS section of both models on its own path; AC goes to SVRS.
  std::string ListaDeServicos() {
    const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
                         "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "SVC-AN", "SVC-RS",
                         "AN", "SVRS"};
    std::string ini;
    for (const char* modelo : {"NFe", "NFCe"})
      for (const char* uf : ufs)
        for (const char* amb : {"P", "H"}) {
          const std::string secao = std::string(modelo) + "_" + uf + "_" + amb;
          ini += "[" + secao + "]\r\n";
          if (std::string(modelo) == "NFCe")
            ini += "URL-QRCode=https://qrcode.example/" + secao + "\r\nURL-ConsultaNFCe=https://consulta.example/" +
                   secao + "\r\n";
          if (std::string(uf) == "AC") {
            ini += "Usar=" + std::string(modelo) + "_SVRS_" + amb + "\r\n";
            continue;
          }
          // SVRS answers on a host of its own name.
          const char* host = std::string(uf) == "SVRS" ? "localhost" : "127.0.0.1";
          for (const char* servico : {"NfeStatusServico_4.00", "NfeAutorizacao_4.00", "NfeRetAutorizacao_4.00",
                                      "NfeConsultaProtocolo_4.00", "NfeConsultaProtocolo_3.10",
                                      "NfeInutilizacao_4.00", "NfeConsultaCadastro_2.00", "RecepcaoEvento_1.00",
                                      "EventoEPEC_1.00", "AdministrarCSCNFCe_1.00", "NFeDistribuicaoDFe_1.01"}) {
            const std::string nome(servico);
            ini += nome + "=" +
                   sefaz.server().Url(orvo::testing::LoopbackPort::HttpsClientCert,
                                      "/" + secao + "/" + nome.substr(0, nome.find('_')), host) +
                   "\r\n";
          }
        }
    return ini;
  }

  NotaFiscal& NovaNFe() {
    NotaFiscal& nota = *nfe.NotasFiscais().Add();
    NotaCompleta(nota.NFe());
    return nota;
  }
  NotaFiscal& NovaNFCe() {
    NotaFiscal& nota = NovaNFe();
    NFCeEmDinheiro(nota.NFe());
    nota.NFe().infNFeSupl = TinfNFeSupl();
    return nota;
  }
  void ConfigurarNFCe() { nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe); }

  std::vector<RecordedRequest> PedidosPara(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }

  // The schema verdict of xmllint on a text.
  int ValidarEsquema(const std::string& xml, const std::string& esquema) {
    WriteFileBytes(dir / "validar.xml", xml);
    const auto xsd = SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / esquema;
    const auto r = orvo::testing::RunCommand(
        "xmllint --noout --schema " + xsd.string() + " " + (dir / "validar.xml").string(), true);
    if (r.status != 0) ADD_FAILURE() << r.output;
    return r.status;
  }

  TaxServiceStandIn sefaz;
  TempDir dir;
  TOrvoNFe nfe;
  std::vector<std::string> log;
  std::vector<TStatusOrvoNFe> estados;
  std::vector<int> esperas;
};

}  // namespace orvo::nfe::teste
