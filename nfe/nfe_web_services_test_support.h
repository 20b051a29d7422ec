// nfe/nfe_web_services_test_support.h — what the tests of the NF-e web-service clients share:
// the component set up against the tax-service stand-in on loopback HTTPS with the test PKI's
// client certificate and a service list that gives every state, SVC, AN and SVRS section of
// both models its own paths, the documents they send, and reading the requests the stand-in
// recorded.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/events/nfe_evento_test_support.h"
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

// The authorisation service's answer (retEnviNFe) with the status of the batch; `miolo` is
// what follows the receipt time (a protocol, a receipt).
inline std::string RetEnviNFe(const std::string& miolo, int cStat, const std::string& xMotivo = "Lote processado") {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><retEnviNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>" + miolo +
         "</retEnviNFe></nfeResultMsg>";
}

// The synchronous answer for the document of the request: its protocol with the status.
inline std::string RetEnviSincrona(const RecordedRequest& r, int cStat, const std::string& xMotivo) {
  return RetEnviNFe(Protocolo(DoPedido(r), cStat, xMotivo), 104);
}

// ---- Replies of the situation query, the event batch and the distribution --------------------

// A situation reply for the key; `miolo` is what follows the key (a protocol, events).
inline std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& chave, const std::string& miolo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\"><retConsSitNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T12:00:00-03:00</dhRecbto><chNFe>" + chave + "</chNFe>" + miolo +
         "</retConsSitNFe></nfeResultMsg>";
}

// The authority's answer to one event of the request, by its position in the batch.
using StatusDoItem = std::function<int(size_t)>;

// A batch answer made from the request: one item per event, in reverse order (an answer need not
// follow the batch), each carrying the event's key, kind and sequence and a protocol of its own.
inline std::string RetEnvEvento(const RecordedRequest& pedido, int cStat, const StatusDoItem& status) {
  std::string itens;
  const std::vector<std::string> eventos = TaxServiceStandIn::Payloads(pedido, "evento");
  for (size_t i = eventos.size(); i-- > 0;) {
    const std::string& e = eventos[i];
    const int item = status(i);
    itens += "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
             "<cOrgao>35</cOrgao><cStat>" + std::to_string(item) + "</cStat><xMotivo>" +
             (item == 135 ? "Evento registrado e vinculado a NF-e" : "Rejeicao: Duplicidade de evento") +
             "</xMotivo><chNFe>" + Trecho(e, "<chNFe>([^<]*)<") + "</chNFe><tpEvento>" +
             Trecho(e, "<tpEvento>([^<]*)<") + "</tpEvento><xEvento>Registrado</xEvento><nSeqEvento>" +
             Trecho(e, "<nSeqEvento>([^<]*)<") + "</nSeqEvento><dhRegEvento>2026-12-14T11:0" + std::to_string(i) +
             ":00-03:00</dhRegEvento><nProt>13526000000010" + std::to_string(i) + "</nProt></infEvento></retEvento>";
  }
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\"><retEnvEvento " +
         std::string(kNS) + " versao=\"1.00\"><idLote>" + Trecho(pedido.body, "<idLote>([^<]*)<") +
         "</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" +
         (cStat == 128 ? "Lote de Evento Processado" : "Rejeicao: CNPJ do autor do evento invalido") +
         "</xMotivo>" + (cStat == 128 ? itens : std::string()) + "</retEnvEvento></nfeResultMsg>";
}

// Each event's detail against the schema of its own kind, as the authority checks it.
inline std::string ConferirDetalhes(const RecordedRequest& pedido) {
  std::string erros;
  for (const std::string& evento : TaxServiceStandIn::Payloads(pedido, "evento")) {
    TInfEvento e;
    bool ok = false;
    e.tpEvento = TextToTpEventoNFe(ok, Trecho(evento, "<tpEvento>([^<]*)<"));
    e.chNFe = Trecho(evento, "<chNFe>([^<]*)<");
    std::string detalhe = Elementos(evento, "detEvento").at(0);
    detalhe.insert(std::string("<detEvento").size(), std::string(" xmlns=\"") + kNamespaceNFe + "\"");
    dfe::TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    std::string msg;
    if (!ssl.Validar(detalhe, SchemaDoDetalhe(e), msg)) erros += e.TipoEvento() + ": " + msg;
  }
  return erros;
}

// A taxpayer-register reply with that many registered establishments.
// The register's reply about the taxpayer `identificacao` ("<CNPJ>…</CNPJ>", "<IE>…</IE>" or
// "<CPF>…</CPF>") of the state `uf`, with that many establishments; each gives the
// identification asked (and, for a CNPJ or CPF, a registration of its own).
inline std::string RetConsCad(int cStat, const std::string& xMotivo, int contribuintes, const std::string& uf = "SP",
                              const std::string& identificacao = "<CNPJ>11222333000181</CNPJ>") {
  std::string cadastros;
  for (int i = 0; i < contribuintes; ++i)
    cadastros += "<infCad>" +
                 (identificacao.starts_with("<IE>") ? identificacao + "<CNPJ>11222333000181</CNPJ>"
                                                    : "<IE>11004249011" + std::to_string(i) + "</IE>" + identificacao) +
                 "<UF>" + uf + "</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
                 "<indCredCTe>4</indCredCTe><xNome>EMPRESA DE TESTE " +
                 std::to_string(i) + "</xNome></infCad>";
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><retConsCad " +
         std::string(kNS) + " versao=\"2.00\"><infCons><verAplic>SP-CAD_PL_200</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><UF>" + uf + "</UF>" + identificacao +
         "<dhCons>2026-12-14T10:00:00-03:00</dhCons><cUF>35</cUF>" + cadastros + "</infCons></retConsCad></nfeResultMsg>";
}

// The same about the state and taxpayer the request asks, as the service answers.
inline std::string RetConsCadDoPedido(const RecordedRequest& pedido, int cStat, const std::string& xMotivo,
                                      int contribuintes) {
  const std::string consulta = TaxServiceStandIn::Payload(pedido, "ConsCad");
  std::smatch uf, identificacao;
  std::regex_search(consulta, uf, std::regex("<UF>([^<]*)</UF>"));
  std::regex_search(consulta, identificacao, std::regex("<(IE|CNPJ|CPF)>[^<]*</\\1>"));
  return RetConsCad(cStat, xMotivo, contribuintes, uf.str(1), identificacao.str(0));
}

// A distributed document, compressed as the distribution service sends it.
inline std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& xml) {
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         foundation::EncodeBase64(foundation::ComprimirTextoGZip(xml)) + "</docZip>";
}

inline std::string ResNFe(const std::string& chave) {
  return "<resNFe " + std::string(kNS) + " versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CNPJ>11222333000181</CNPJ><xNome>EMPRESA DE TESTE</xNome><IE>110042490114</IE>"
         "<dhEmi>2026-12-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.00</vNF>"
         "<digVal>QkNEREVGR0hJSktMTU5PUFFSU1Q=</digVal><dhRecbto>2026-12-10T10:00:05-03:00</dhRecbto>"
         "<nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

inline std::string RetDist(int cStat, const std::string& itens) {
  return "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult><retDistDFeInt " + std::string(kNS) + " versao=\"1.01\"><tpAmb>2</tpAmb>"
         "<verAplic>1.4.0</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
         (cStat == 138 ? "Documento localizado" : cStat == 137 ? "Nenhum documento localizado" : "Rejeicao: Consumo Indevido") +
         "</xMotivo><dhResp>2026-12-14T10:00:00-03:00</dhResp><ultNSU>000000000000102</ultNSU>"
         "<maxNSU>000000000000102</maxNSU>" + (itens.empty() ? "" : "<loteDistDFeInt>" + itens + "</loteDistDFeInt>") +
         "</retDistDFeInt></nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>";
}

class ClientesNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    Configurar(nfe);
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    nfe.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfe.Status()); };
    nfe.WebServices().Retorno().Espera.Dormir = [this](int ms) { esperas.push_back(ms); };
  }

  // A component set against the stand-in: the test PKI's certificate and CA, the schemas, the
  // service list below and the temporary folder for its files.
  void Configurar(TOrvoNFe& componente) {
    TConfiguracoesNFe& c = componente.Configuracoes();
    c.Arquivos().SetPathSchemas((SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    c.Arquivos().PathNFe = dir.path().string();
    c.Arquivos().SetPathSalvar(dir.path().string());
    c.Arquivos().Salvar = false;
    c.Geral().Salvar = false;
    c.Geral().SetCSC("CSCDETESTE123");
    c.Geral().SetIdCSC("1");
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    // The stand-in answers at once; a busy machine may not run it at once.
    c.WebServices().SetTimeOut(60000);
    dfe::teste::PrepararAssinaturaDeTeste(c);
    WriteFileBytes(dir / "servicos.ini", ListaDeServicos());
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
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

  // The authority of the path checks every event batch (its schema, each event's signature
  // and detail) and answers the batch with `cStat`, each event with what `status` gives.
  void AutoridadeDeEventos(const std::string& rota, int cStat = 128,
                           StatusDoItem status = [](size_t) { return 135; }) {
    sefaz.CheckRequests(rota, {sefaz.SchemaCheck("envEvento", PastaDeSchemas() / "envEvento_v1.00.xsd"),
                               sefaz.EachSignatureCheck("evento", kNamespaceNFe, "infEvento"), ConferirDetalhes});
    sefaz.ReplyScripted(rota, {[cStat, status](const RecordedRequest& r) { return RetEnvEvento(r, cStat, status); }});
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
