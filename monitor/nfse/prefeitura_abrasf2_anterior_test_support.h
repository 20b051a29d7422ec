// monitor/nfse/prefeitura_abrasf2_anterior_test_support.h — a municipality on ABRASF 2.04 for the
// older NFS-e component, as the tests of the NFSE commands meet it: a city list and a provider file
// written into folders of their own (the format of the shipped ABRASFv2.ini, for Abaco's 2.04
// layout, which has the synchronous send and the batch situation query the generic model lacks;
// every address at the loopback stand-in), and the stand-in answering as the city
// hall does: the synchronous send with the NFS-e, the batch send with a protocol, the situation of
// the batch, the batch with its NFS-e (with its error, an RPS already informed, once processed with
// errors). The sends are checked first (schema, both signatures); a
// send that fails a check is refused, never answered.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class PrefeituraAbrasf2Anterior {
 public:
  // Sections of "Vestrel_DFe.ini", each with its keys in order.
  using Ajustes = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

  // The municipality (its code known to the multi-provider table too, so switching UsarPadraoNac
  // on leaves the settings loadable).
  static constexpr const char* kMunicipio = "3550308";
  static constexpr const char* kProtocoloSincrono = "PROT-SINC-1";
  static constexpr const char* kProtocoloLote = "778899";

  PrefeituraAbrasf2Anterior() {
    std::filesystem::create_directories(Cidades());
    std::filesystem::create_directories(Provedores());
    orvo::testing::WriteFileBytes(Cidades() / "Cidades.ini",
                                  std::string("[") + kMunicipio + "]\r\nProvedor=Abacov2\r\nNome=Cidade ABRASF\r\nUF=SP\r\n" +
                                      "NomeURL_H=" + sefaz.Url("/nfse") + "\r\nNomeURL_P=" + sefaz.Url("/nfse") +
                                      "\r\nVersaoDados=2.04\r\n");
    orvo::testing::WriteFileBytes(Provedores() / "Abacov2.ini", ArquivoDoProvedor());
    sefaz.ReplyScripted("/nfse", {[this](const orvo::testing::RecordedRequest& r) { return Responder(r); }});
    sefaz.CheckRequests("/nfse", {[this](const orvo::testing::RecordedRequest& r) { return Conferir(r); }});
  }

  // The monitor's settings for this city on the older component: the test CA as the trusted roots,
  // the test company's certificate, homologation, the folders of the city list and provider file,
  // the send mode (0 synchronous, 1 asynchronous) and the ABRASF 2.04 schemas.
  Ajustes AjustesDoMonitor(const std::string& metodo_envio = "0") const {
    const std::filesystem::path pki = orvo::testing::TestPkiDir();
    return {{"WebService", {{"ArquivoCA", (pki / "ca.pem").string()}, {"Ambiente", "1"}}},
            {"Certificado",
             {{"CryptLib", "1"},
              {"HttpLib", "3"},
              {"XmlSignLib", "4"},
              {"Caminho", (pki / "company.pfx").string()},
              {"Senha", "1234"}}},
            {"NFSe",
             {{"CodMunicipio", kMunicipio},
              {"UsarPadraoNac", "0"},
              {"Ambiente", "1"},
              {"MetodoEnvio", metodo_envio},
              {"IniCfg", Cidades().string()},
              {"IniProv", Provedores().string()},
              {"Schemas", Esquemas().string()}}}};
  }

  // From now on the requests are answered without the checks (a benchmark's sends after the first,
  // which was checked).
  void ResponderSemConferir() { sefaz.CheckRequests("/nfse", {}); }

  std::filesystem::path Cidades() const { return FPastas.path() / "cidades"; }
  std::filesystem::path Provedores() const { return FPastas.path() / "provedores"; }
  static std::filesystem::path Esquemas() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04";
  }

  // The situation the batch-situation query answers ("4": processed), and an error that reply
  // carries (code and text; none when empty).
  void Situacao(const std::string& situacao, const std::string& erro = "") {
    const std::lock_guard<std::mutex> trava(FTrava);
    FSituacao = situacao;
    FErroSituacao = erro;
  }

  // A batch the city received before under that protocol (from another program, another day), with
  // the RPS it held: its situation query names that batch, its batch query that RPS's note.
  void LoteDoProtocolo(const std::string& protocolo, const std::string& lote,
                       const std::string& rps = "<Numero>1</Numero><Serie>A1</Serie>") {
    const std::lock_guard<std::mutex> trava(FTrava);
    FLotes[protocolo] = lote;
    FRpsDoProtocolo[protocolo] = rps;
  }

  // From now on every request is answered with this text as it stands, whatever it asks (empty: the
  // city's own answers again) — a reply that holds nothing of the request, a web page, a cut one.
  void RespostaFixa(const std::string& texto) {
    const std::lock_guard<std::mutex> trava(FTrava);
    FRespostaFixa = texto;
  }

  // The number the city writes on the NFS-e it issues from now on ("501" at first): a number a
  // city's system got wrong, as the reply carries it.
  void NumeroDaNfse(const std::string& numero) {
    const std::lock_guard<std::mutex> trava(FTrava);
    FNumeroNfse = numero;
  }

  // The requests of one operation ("EnviarLoteRpsSincronoEnvio", "ConsultarSituacaoLoteRpsEnvio"...),
  // their payloads in order.
  std::vector<std::string> Pedidos(const std::string& raiz) const {
    std::vector<std::string> payloads;
    for (const auto& r : sefaz.Requests()) {
      const std::string p = orvo::testing::TaxServiceStandIn::Payload(r, raiz);
      if (!p.empty()) payloads.push_back(p);
    }
    return payloads;
  }
  // The first value of an element in a payload (any prefix); empty when there is none.
  static std::string Valor(const std::string& xml, const std::string& elemento) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<(\\w+:)?" + elemento + "(\\s[^>]*)?>([^<]*)</")) ? m[3].str()
                                                                                                     : std::string();
  }

 private:
  static std::string Envelope(const std::string& operacao) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ws=\"%NameSpace%\"><soapenv:Header/><soapenv:Body><ws:" +
           operacao + "Request><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg><nfseDadosMsg><![CDATA[%DadosMsg%]]>"
                      "</nfseDadosMsg></ws:" +
           operacao + "Request></soapenv:Body></soapenv:Envelope>";
  }
  static std::string ArquivoDoProvedor() {
    return "[Geral]\r\nVersaoSoap=1.1\r\nUseCertificado=1\r\nIdentificador=Id\r\n"
           "[NameSpace]\r\nProducao=http://nfse.abrasf.org.br\r\nHomologacao=http://nfse.abrasf.org.br\r\n"
           "[Assinar]\r\nRPS=1\r\nLote=1\r\nURI=1\r\n"
           "[XML]\r\nLayout=ABRASF\r\nVersaoXML=2.00\r\nVersaoDados=2.04\r\nVersaoAtrib=2.04\r\n"
           "NameSpace=http://www.abrasf.org.br/nfse.xsd\r\n"
           "[Schemas]\r\nValidar=1\r\nServicoEnviar=nfse_v2-04.xsd\r\nServicoEnviarSincrono=nfse_v2-04.xsd\r\n"
           "[SoapAction]\r\nRecepcionar=http://nfse.abrasf.org.br/RecepcionarLoteRps\r\n"
           "ConsSit=http://nfse.abrasf.org.br/ConsultarSituacaoLoteRps\r\n"
           "ConsLote=http://nfse.abrasf.org.br/ConsultarLoteRps\r\n"
           "RecSincrono=http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono\r\n"
           "[URL_H]\r\nRecepcaoLoteRPS=%NomeURL_H%\r\n[URL_P]\r\nRecepcaoLoteRPS=%NomeURL_P%\r\n"
           "[CabecalhoMsg]\r\nTexto1=<cabecalho xmlns=\"%NameSpaceXML%\" versao=\"%VersaoAtrib%\"><versaoDados>"
           "%VersaoDados%</versaoDados></cabecalho>\r\n"
           "[Recepcionar]\r\nTexto1=" +
           Envelope("RecepcionarLoteRps") + "\r\n[ConsSit]\r\nTexto1=" + Envelope("ConsultarSituacaoLoteRps") +
           "\r\n[ConsLote]\r\nTexto1=" + Envelope("ConsultarLoteRps") + "\r\n[RecSincrono]\r\nTexto1=" +
           Envelope("RecepcionarLoteRpsSincrono") +
           "\r\n[RetornoNFSe]\r\nTexto1=<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\">%DadosNFSe%</CompNfse>\r\n"
           "[GrupoMsgRet]\r\nGrupoMsg=\r\n";
  }

  static std::string Escapar(const std::string& xml) {
    std::string r;
    for (const char c : xml) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    return r;
  }
  // The answer inside the WSDL's "outputXML".
  static std::string Saida(const std::string& operacao, const std::string& resposta) {
    return "<ws:" + operacao + "Response xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>" +
           Escapar(resposta.substr(0, resposta.find('>')) + " xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                   resposta.substr(resposta.find('>') + 1)) +
           "</outputXML></ws:" + operacao + "Response>";
  }
  // The refusal of a query of a protocol the city never gave.
  static std::string ProtocoloDesconhecido(const std::string& operacao) {
    return Saida(operacao, "<" + operacao + "Resposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo>"
                           "<Mensagem>Protocolo nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno></" +
                           operacao + "Resposta>");
  }
  // The city's clock, as it writes a moment.
  static std::string Agora() { return orvo::testing::HoraLocal("%Y-%m-%dT%H:%M:%S"); }
  // The NFS-e the city issues for the RPS of a request: issued now, the RPS's date and competence
  // as the request gave them.
  std::string Nfse(const std::string& pedido) const {
    const std::string rps = Valor(pedido, "Numero");
    const std::string serie = Valor(pedido, "Serie");
    const std::string data = Valor(pedido, "DataEmissao").substr(0, 10), competencia = Valor(pedido, "Competencia");
    return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N501\"><Numero>" + FNumeroNfse +
           "</Numero><CodigoVerificacao>CV501</CodigoVerificacao><DataEmissao>" +
           Agora() +
           "</DataEmissao><ValoresNfse><BaseCalculo>100.00"
           "</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00"
           "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D501\">"
           "<Rps><IdentificacaoRps><Numero>" +
           rps + "</Numero><Serie>" + serie +
           "</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>" +
           data + "</DataEmissao><Status>1</Status></Rps><Competencia>" + competencia +
           "</Competencia></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
           "</InfNfse></Nfse></CompNfse>";
  }

  std::string Responder(const orvo::testing::RecordedRequest& r) {
    using orvo::testing::TaxServiceStandIn;
    const std::lock_guard<std::mutex> trava(FTrava);
    if (!FRespostaFixa.empty()) return FRespostaFixa;
    if (const std::string p = TaxServiceStandIn::Payload(r, "EnviarLoteRpsSincronoEnvio"); !p.empty()) {
      return Saida("RecepcionarLoteRpsSincrono",
                   "<EnviarLoteRpsSincronoResposta><NumeroLote>" + Valor(p, "NumeroLote") + "</NumeroLote><Protocolo>" +
                       kProtocoloSincrono + "</Protocolo><ListaNfse>" + Nfse(p) +
                       "</ListaNfse></EnviarLoteRpsSincronoResposta>");
    }
    if (const std::string p = TaxServiceStandIn::Payload(r, "EnviarLoteRpsEnvio"); !p.empty()) {
      FUltimoLote = Valor(p, "NumeroLote");
      FLotes[kProtocoloLote] = FUltimoLote;
      FRpsDoProtocolo[kProtocoloLote] = p;
      return Saida("RecepcionarLoteRps", "<EnviarLoteRpsResposta><NumeroLote>" + FUltimoLote +
                                             "</NumeroLote><DataRecebimento>" + Agora() + "</DataRecebimento>"
                                             "<Protocolo>" +
                                             std::string(kProtocoloLote) + "</Protocolo></EnviarLoteRpsResposta>");
    }
    if (const std::string p = TaxServiceStandIn::Payload(r, "ConsultarSituacaoLoteRpsEnvio"); !p.empty()) {
      // The batch of the protocol asked; a protocol the city never gave is refused.
      const auto lote = FLotes.find(Valor(p, "Protocolo"));
      if (lote == FLotes.end())
        return ProtocoloDesconhecido("ConsultarSituacaoLoteRps");
      const std::string erro =
          FErroSituacao.empty() ? std::string()
                                : "<ListaMensagemRetorno><MensagemRetorno><Codigo>E86</Codigo><Mensagem>" +
                                      FErroSituacao + "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
      return Saida("ConsultarSituacaoLoteRps", "<ConsultarSituacaoLoteRpsResposta><NumeroLote>" + lote->second +
                                                   "</NumeroLote><Situacao>" + FSituacao + "</Situacao>" + erro +
                                                   "</ConsultarSituacaoLoteRpsResposta>");
    }
    if (const std::string p = TaxServiceStandIn::Payload(r, "ConsultarLoteRpsEnvio"); !p.empty()) {
      // The batch of the protocol asked; a protocol the city never gave is refused.
      const auto rps = FRpsDoProtocolo.find(Valor(p, "Protocolo"));
      if (rps == FRpsDoProtocolo.end())
        return ProtocoloDesconhecido("ConsultarLoteRps");
      // Processed with errors: the batch's errors.
      if (FSituacao == "3")
        return Saida("ConsultarLoteRps", "<ConsultarLoteRpsResposta><Situacao>3</Situacao><ListaMensagemRetorno>"
                                         "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
                                         "</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                         "</ConsultarLoteRpsResposta>");
      if (FSituacao != "4")
        return Saida("ConsultarLoteRps", "<ConsultarLoteRpsResposta><Situacao>" + FSituacao +
                                             "</Situacao></ConsultarLoteRpsResposta>");
      return Saida("ConsultarLoteRps", "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Nfse(rps->second) +
                                           "</ListaNfse></ConsultarLoteRpsResposta>");
    }
    return "";
  }

  // A send is refused unless it follows the schema and both of its signatures (the RPS's and the
  // batch's) verify with the test CA.
  std::string Conferir(const orvo::testing::RecordedRequest& r) {
    for (const char* raiz : {"EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsEnvio"}) {
      const std::string lote = orvo::testing::TaxServiceStandIn::Payload(r, raiz);
      if (lote.empty()) continue;
      std::string achados = sefaz.SchemaCheck(raiz, Esquemas() / "nfse_v2-04.xsd")(r);
      for (const char* assinatura : {"(//*[local-name()='Rps']/*[local-name()='Signature'])[1]",
                                     "/*/*[local-name()='Signature']"})
        achados += VerificarAssinatura(lote, assinatura);
      return achados;
    }
    return "";
  }
  std::string VerificarAssinatura(const std::string& xml, const std::string& xpath) {
    const std::filesystem::path arquivo = FPastas.path() / ("assinado-" + std::to_string(++FVerificados) + ".xml");
    orvo::testing::WriteFileBytes(arquivo, xml);
    const auto r = orvo::testing::RunCommand(
        "xmlsec1 --verify --id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:InfDeclaracaoPrestacaoServico' "
        "--id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:LoteRps' --node-xpath \"" +
            xpath + "\" --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" +
            arquivo.string() + "'",
        true);
    return r.status == 0 ? "" : "signature " + xpath + ": " + r.output;
  }

  orvo::testing::TempDir FPastas;
  std::mutex FTrava;
  std::string FSituacao = "4";
  std::string FErroSituacao;
  std::string FUltimoLote;
  std::map<std::string, std::string> FLotes;  // the batch of each protocol the city gave
  std::map<std::string, std::string> FRpsDoProtocolo;  // the RPS of that batch
  std::string FRespostaFixa;
  std::string FNumeroNfse = "501";
  int FVerificados = 0;

 public:
  // Last, so it stops answering before anything its answers read goes.
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
