// monitor/nfse/cidade_anterior_el_test_support.h — the older NFS-e component's EL city in the local
// homologation service: Barreiras/BA on EL's own layout 1.00, reached through the shipped city list
// and the shipped provider file "EL.ini" (its row in cidades_anteriores_proprias_d_test_support.h).
//
// The city answers as EL's RpsService does: every operation on one address (the plain TLS port, no
// client certificate), SOAP 1.1 with an empty or absent SOAP action, the Body's element an
// operation of the service's namespace (the published WSDL's) whose parameters carry no namespace.
// Its answers put their data in "return" and its refusals in "return/mensagens" as
// "<four-character code> - <text>".
//
// The session: autenticarContribuinte takes the CNPJ and the web-service password of the taxpayer it
// registered and gives a fresh session id; a CNPJ or password it does not know gets an empty
// "return" and no session, as EL's service answers. A batch (EnviarLoteRpsEnvio) is taken only with
// the id of an open session of the same taxpayer: a missing, unknown or ended id is refused with
// E101 and nothing is issued. finalizarSessao ends the session it names ("true"); an id that is no
// open session answers "false". A restart ends every session.
//
// The batch ("arquivo", the LoteRps document as text) is checked against EL's published schema
// (el-nfse.xsd), its issuer and each RPS's against the taxpayer registered (CNPJ and registration),
// its count against its list. An RPS (number and series) issued before refuses the whole batch with
// E110. A batch taken is processed at once: its protocol, then the situation query answers "4"
// (processed) and the batch query the notes in EL's listing shape (notasFiscais/nfeRpsNotaFiscal:
// the note's id, number, processing time, situation and the RPS's number and id); the component
// rebuilds the note from the RPS it sent. A protocol the city never gave is refused with E120. Notes
// are numbered from 501 and kept in its records folder across restarts. The codes are the local
// service's: the shared data hold no table of EL's message codes.
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorEL {
 public:
  static constexpr const char* kMunicipio = "2903201";
  static constexpr const char* kNome = "Barreiras/BA";
  static constexpr const char* kProvedor = "EL";
  static constexpr const char* kExemplo = "nfse-anterior-el-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-el";
  // The taxpayer the city registered: the test company's CNPJ, its registration and its
  // web-service password (the form's [ide] SenhaWeb; UsuarioWeb is the CNPJ).
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kSenha = "el-barreiras-2903";
  // The service's namespace, as EL's published WSDL names it.
  static constexpr const char* kNs = "http://des36.el.com.br:8080/el-issonline/";
  // The city's codes: a batch without an open session, an RPS issued before, a protocol unknown.
  static constexpr const char* kSessaoInvalida = "E101";
  static constexpr const char* kRpsJaInformado = "E110";
  static constexpr const char* kProtocoloDesconhecido = "E120";
  // An RPS of the test company in Barreiras, in the NFS-e INI form, with the e-mails EL's schema
  // asks of both parties.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "UsuarioWeb=11222333000181\r\nSenhaWeb=el-barreiras-2903\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=2903201\r\nUF=BA\r\n"
      "Email=nf@empresateste.com.br\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=2903201\r\nUF=BA\r\nCEP=47800000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=2903201\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\nValorLiquidoNfse=100,00\r\n";

  explicit CidadeAnteriorEL(std::filesystem::path ARegistros) : FRegistros(std::move(ARegistros)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    sefaz.server().Route(kCaminho, [this](const orvo::testing::RecordedRequest& r) { return Atender(r); });
  }
  CidadeAnteriorEL(const CidadeAnteriorEL&) = delete;
  CidadeAnteriorEL& operator=(const CidadeAnteriorEL&) = delete;

  // The one address of every operation, on the TLS port without a client certificate.
  std::string Url() { return sefaz.server().Url(orvo::testing::LoopbackPort::Https, kCaminho); }

  // EL has no synchronous send: the batch, its situation and the batch query.
  static LinhaCidadeAnterior Linha() { return LinhaDaCidadeAnterior<CidadeAnteriorEL>("EL 1.00", "EL/1.00", "1"); }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }
  // The sessions open now.
  size_t SessoesAbertas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FSessoes.size();
  }

 private:
  static constexpr const char* kCaminho = "/el/barreiras/RpsService";

  using No = const dfe::TOrvoXmlNode*;
  struct Ilegivel {
    std::string motivo;
  };
  struct Recusa {
    std::string codigo, mensagem;
  };

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }
  static std::filesystem::path Esquema() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "EL" / "el-nfse.xsd";
  }

  static No Filho(No no, const std::string& nome) { return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome); }
  static std::string Texto(No no, const std::string& nome) {
    const No f = Filho(no, nome);
    return f == nullptr ? std::string() : f->Content();
  }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static std::string Mensagem(const Recusa& r) { return "<return>" + E("mensagens", r.codigo + " - " + r.mensagem) + "</return>"; }
  static orvo::testing::CannedResponse Responder(const std::string& operacao, const std::string& conteudo) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        orvo::testing::RespostaSoap(11, "ns2:" + operacao + "Response", std::string("xmlns:ns2=\"") + kNs + "\"", "",
                                    conteudo, orvo::testing::Carga::Inline));
  }

  // The operation element of the request (the Body's one element, of the service's namespace,
  // its parameters in none); what the service cannot read is a fault.
  static No Operacao(const orvo::testing::RecordedRequest& r, dfe::TOrvoXmlDocument& doc) {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    if (r.method != "POST") throw Ilegivel{"method " + r.method};
    if (g.versaoSoap != 11) throw Ilegivel{"not a SOAP 1.1 envelope"};
    if (g.soapAction && !g.soapAction->empty() && *g.soapAction != "\"\"")
      throw Ilegivel{"the SOAP action is not empty: " + *g.soapAction};
    try {
      doc.LoadFromXml(r.body);
    } catch (const std::exception& e) {
      throw Ilegivel{std::string("the envelope does not parse: ") + e.what()};
    }
    const No corpo = Filho(doc.Root(), "Body");
    if (corpo == nullptr || corpo->Childrens().Count() != 1) throw Ilegivel{"no operation in the Body"};
    const No op = corpo->Childrens().GetItem(0);
    const _xmlNode* h = op->Handle();
    if (h->ns == nullptr || std::string(reinterpret_cast<const char*>(h->ns->href)) != kNs)
      throw Ilegivel{op->Name() + " is not of the service's namespace"};
    for (const No p : op->Childrens())
      if (p->Handle()->type == XML_ELEMENT_NODE && p->Handle()->ns != nullptr)
        throw Ilegivel{op->Name() + ": the parameter " + p->Name() + " carries a namespace"};
    return op;
  }

  // ---- The session ------------------------------------------------------------------------------

  std::string Autenticar(No op) {
    // A taxpayer or password the city does not know: no session, an empty return.
    if (Texto(op, "identificacaoPrestador") != kCnpj || Texto(op, "senha") != kSenha) {
      FRecusas.push_back("autenticarContribuinte: unknown taxpayer or password");
      return "<return></return>";
    }
    static const char* const kHex = "0123456789abcdef";
    std::random_device aleatorio;
    std::string hash;
    for (int i = 0; i < 40; ++i) hash += kHex[aleatorio() % 16];
    FSessoes[hash] = kCnpj;
    return E("return", hash);
  }

  std::string Finalizar(No op) {
    const bool aberta = FSessoes.erase(Texto(op, "hashIdentificador")) > 0;
    if (!aberta) FRecusas.push_back("finalizarSessao: no open session of that id");
    return E("return", aberta ? "true" : "false");
  }

  // ---- The batch --------------------------------------------------------------------------------

  // The issuer as the city registered it, in the group given.
  static void ConferirPrestador(No id, const std::string& onde) {
    if (Texto(id, "CpfCnpj") != kCnpj || Texto(id, "InscricaoMunicipal") != kInscricao)
      throw Recusa{"E103", "Prestador nao cadastrado neste municipio em " + onde};
  }

  std::string Lote(No op) {
    const std::string hash = Texto(op, "hashIdentificador");
    const auto sessao = FSessoes.find(hash);
    if (hash.empty() || sessao == FSessoes.end() || sessao->second != Texto(op, "identificacaoPrestador"))
      throw Recusa{kSessaoInvalida, "Sessao invalida ou encerrada: autentique o contribuinte antes de enviar o lote"};
    // The batch travels as the text of "arquivo" (escaped or in CDATA: the same text).
    const std::string arquivo = Texto(op, "arquivo");
    if (arquivo.empty()) throw Recusa{"E102", "Arquivo do lote nao informado"};
    if (const std::string e = orvo::testing::ConferirEsquema(arquivo, Esquema()); !e.empty())
      throw Recusa{"E104", "Lote fora do esquema el-nfse.xsd: " + e};
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(arquivo);
    const No lote = doc.Root();
    ConferirPrestador(Filho(lote, "IdentificacaoPrestador"), "LoteRps");
    const auto rps = Filho(lote, "ListaRps")->Childrens().FindAllAnyNs("Rps");
    if (Texto(lote, "QuantidadeRps") != std::to_string(rps.size()))
      throw Recusa{"E105", "QuantidadeRps nao confere com a lista do lote"};
    int ultima = 500;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    int ultimo_protocolo = 7000;
    for (const auto& e : FEmitidas) ultimo_protocolo = std::max(ultimo_protocolo, std::stoi(e.at("protocolo")));
    const std::string protocolo = std::to_string(ultimo_protocolo + 1);
    const std::string agora = AgoraNaCidade("%Y-%m-%dT%H:%M:%S");
    std::vector<std::map<std::string, std::string>> novas;
    for (const No r : rps) {
      ConferirPrestador(Filho(Filho(r, "DadosPrestador"), "IdentificacaoPrestador"), "Rps");
      const No id = Filho(r, "IdentificacaoRps");
      const std::string numero_rps = Texto(id, "Numero"), serie = Texto(id, "Serie");
      auto repetida = [&](const std::map<std::string, std::string>& e) {
        return e.at("rps") == numero_rps && e.at("serie") == serie;
      };
      for (const auto* lista : {&FEmitidas, &novas})
        for (const auto& e : *lista)
          if (repetida(e))
            throw Recusa{kRpsJaInformado, "RPS " + numero_rps + " serie " + serie + " ja informado na NFS-e " +
                                              e.at("numero") + ": informe outro numero de RPS"};
      const std::string numero = std::to_string(ultima + 1 + static_cast<int>(novas.size()));
      novas.push_back({{"numero", numero}, {"idNota", "EL" + numero + "BRS2903201"}, {"rps", numero_rps},
                       {"serie", serie}, {"idRps", Texto(r, "Id")}, {"protocolo", protocolo},
                       {"lote", Texto(lote, "NumeroLote")}, {"processamento", agora}});
    }
    FEmitidas.insert(FEmitidas.end(), novas.begin(), novas.end());
    GuardarEmitidasDaCidade(Arquivo(), FEmitidas);
    return "<return>" + E("dataRecebimento", agora) + E("numeroLote", Texto(lote, "NumeroLote")) +
           E("numeroProtocolo", protocolo) + "</return>";
  }

  // ---- The queries ------------------------------------------------------------------------------

  std::vector<const std::map<std::string, std::string>*> DoProtocolo(No op) {
    if (Texto(op, "identificacaoPrestador") != kCnpj) throw Recusa{"E103", "Prestador nao cadastrado neste municipio"};
    const std::string protocolo = Texto(op, "numeroProtocolo");
    std::vector<const std::map<std::string, std::string>*> notas;
    for (const auto& e : FEmitidas)
      if (!protocolo.empty() && e.at("protocolo") == protocolo) notas.push_back(&e);
    if (notas.empty()) throw Recusa{kProtocoloDesconhecido, "Protocolo " + protocolo + " nao encontrado"};
    return notas;
  }
  std::string Situacao(No op) {
    return "<return>" + E("numeroLote", DoProtocolo(op).front()->at("lote")) + E("situacaoLoteRps", "4") + "</return>";
  }
  // The batch's notes in EL's listing shape.
  std::string ConsultarLote(No op) {
    std::string notas;
    for (const auto* e : DoProtocolo(op))
      notas += "<nfeRpsNotaFiscal>" + E("idNota", e->at("idNota")) + E("numero", e->at("numero")) +
               E("dataProcessamento", e->at("processamento")) + E("situacao", "A") + E("rpsNumero", e->at("rps")) +
               E("idRps", e->at("idRps")) + "</nfeRpsNotaFiscal>";
    return "<return><notasFiscais>" + notas + "</notasFiscais></return>";
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    std::string operacao = "?";
    try {
      dfe::TOrvoXmlDocument doc;
      const No op = Operacao(r, doc);
      operacao = op->LocalName();
      try {
        if (operacao == "autenticarContribuinte") return Responder(operacao, Autenticar(op));
        if (operacao == "finalizarSessao") return Responder(operacao, Finalizar(op));
        if (operacao == "EnviarLoteRpsEnvio") return Responder(operacao, Lote(op));
        if (operacao == "ConsultarSituacaoLoteRpsEnvio") return Responder(operacao, Situacao(op));
        if (operacao == "ConsultarLoteRpsEnvio") return Responder(operacao, ConsultarLote(op));
      } catch (const Recusa& e) {
        FRecusas.push_back(operacao + ": " + e.codigo + " " + e.mensagem);
        return Responder(operacao, Mensagem(e));
      }
      throw Ilegivel{operacao + " is not served here"};
    } catch (const Ilegivel& i) {
      FRecusas.push_back(operacao + ": " + i.motivo);
      return FalhaSoap11DaCidade(i.motivo);
    }
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  // The open sessions: id -> the taxpayer's CNPJ.
  std::map<std::string, std::string> FSessoes;
  std::vector<std::string> FRecusas;

 public:
  // Last, so it stops answering before anything its answers read goes.
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
