// monitor/nfse/cidade_anterior_conam_test_support.h — the older NFS-e component's CONAM city in the
// local homologation service: Bebedouro/SP on CONAM's layout 2.00 (e-Transparência), reached through
// the shipped city list and the shipped provider file "CONAM.ini" (its row in
// cidades_anteriores_proprias_d_test_support.h).
//
// The city answers as CONAM's service does: SOAP 1.1 on one address for every operation, each the
// operation element ws_nfe.<OPERATION> of the namespace "NFe" under the SOAP action
// "NFeaction/AWS_NFE.<OPERATION>", holding the layout's message as elements. It checks the login
// of every message (CodigoUsuario and CodigoContribuinte), that the batch is of layout 2.00 and of
// the issuer it registered, that its period holds every issue date, that its totals record counts
// and sums the records it closes (nfse/providers/conam/cidade_conam_test_support.h), that each RPS
// names its taker's city (MunTom, by name), and refuses an
// RPS it issued before with E402 (the local service's code: no table of CONAM's codes is in the
// shared data) issuing nothing. An accepted batch is processed at once: "Arquivo Aceito" with its
// protocol, the situation query by that protocol answers "5" (processed), the notes query by it
// answers the notes. Notes rise one by one from 5001 and are kept in the records folder across
// restarts; each carries what was sent (taker, service, values as declared) with its number,
// verification code, times and the provider as the city registered it. A request it cannot read is
// a SOAP fault.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/conam/cidade_conam_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {

class CidadeAnteriorConam {
 public:
  static constexpr const char* kMunicipio = "3506102";
  static constexpr const char* kNome = "Bebedouro/SP";
  static constexpr const char* kProvedor = "CONAM";
  static constexpr const char* kExemplo = "nfse-anterior-conam-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-conam";
  // The login the city gave the test company (the RPS's [ide] UsuarioWeb and SenhaWeb), and the
  // issuer it registered.
  static constexpr const char* kUsuario = "bebedouro-loja-teste";
  static constexpr const char* kSenha = "conam-contribuinte-4471";
  static constexpr const char* kCnpj = "11222333000181";
  // The city's code refusing an RPS it issued before.
  static constexpr const char* kRpsJaInformado = "E402";
  // An RPS of the test company in Bebedouro, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "UsuarioWeb=bebedouro-loja-teste\r\nSenhaWeb=conam-contribuinte-4471\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=3506102\r\nUF=SP\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3506102\r\nUF=SP\r\nCEP=14700000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3506102\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorConam(std::filesystem::path ARegistros) : FRegistros(std::move(ARegistros)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    sefaz.server().Route(kCaminho, [this](const orvo::testing::RecordedRequest& r) { return Atender(r); });
  }
  CidadeAnteriorConam(const CidadeAnteriorConam&) = delete;
  CidadeAnteriorConam& operator=(const CidadeAnteriorConam&) = delete;

  // The one address of every operation, on the TLS port without a client certificate.
  std::string Url() { return sefaz.server().Url(orvo::testing::LoopbackPort::Https, kCaminho); }

  // CONAM's batch is asynchronous only (MetodoEnvio=1): the send, then the situation and the notes
  // by the protocol.
  static LinhaCidadeAnterior Linha() { return LinhaDaCidadeAnterior<CidadeAnteriorConam>("CONAM 2.00", "", "1"); }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }

 private:
  static constexpr const char* kCaminho = "/sp.bebedouro/webservice/aws_nfe.aspx";
  static constexpr const char* kNs = "NFe";
  // The provider as the city registered it.
  static constexpr const char* kRazao = "EMPRESA TESTE LTDA";
  static constexpr int kPrimeiraNota = 5001;
  static constexpr int kPrimeiroProtocolo = 8001;

  // Each operation: its message's root, its answer's root.
  struct Operacao {
    const char* nome;
    const char* pedido;
    const char* resposta;
  };
  static constexpr Operacao kOperacoes[] = {
      {"PROCESSARPS", "Sdt_processarpsin", "Sdt_processarpsout"},
      {"CONSULTAPROTOCOLO", "Sdt_consultaprotocoloin", "Sdt_consultaprotocoloout"},
      {"CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloin", "Sdt_consultanotasprotocoloout"},
  };

  using No = const dfe::TOrvoXmlNode*;
  struct Recusa {
    std::string codigo, mensagem;
  };

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }
  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static std::string Mensagem(const std::string& id, const std::string& descricao) {
    return "<Messages><Message><Id>" + EscaparTextoDaCidade(id) + "</Id><Description>" +
           EscaparTextoDaCidade(descricao) + "</Description></Message></Messages>";
  }

  bool Emitido(const std::string& rps, const std::string& serie) const {
    return std::any_of(FEmitidas.begin(), FEmitidas.end(),
                       [&](const auto& e) { return e.at("rps") == rps && e.at("serie") == serie; });
  }

  // A batch of the issuer, of layout 2.00 and whole (its period, its totals): its notes issued at
  // once under a new protocol; nothing issued when one of its RPS was issued before.
  std::string Receber(No raiz) {
    if (const std::string motivo = nfse::teste::ConferirLoteConam(raiz, "2.00"); !motivo.empty())
      throw Recusa{"E2", motivo};
    No sdt = dfe::resposta::Filho(raiz, "SDTRPS");
    if (T(sdt, "CPFCNPJ") != kCnpj) throw Recusa{"E3", "Contribuinte " + T(sdt, "CPFCNPJ") + " nao cadastrado"};
    const auto itens = dfe::resposta::Filho(sdt, "Reg20")->Childrens().FindAllAnyNs("Reg20Item");
    for (size_t i = 0; i < itens.size(); ++i) {
      const std::string rps = T(itens[i], "NumRps"), serie = T(itens[i], "SerRps");
      // The taker's city goes by its name, which the layout requires.
      if (T(itens[i], "MunTom").empty()) throw Recusa{"E5", "RPS " + rps + ": MunTom (municipio do tomador) nao informado"};
      bool repetido = Emitido(rps, serie);
      for (size_t j = 0; j < i; ++j) repetido = repetido || (T(itens[j], "NumRps") == rps && T(itens[j], "SerRps") == serie);
      if (repetido) throw Recusa{kRpsJaInformado, "RPS " + rps + " serie " + serie + " ja informado"};
    }
    int numero = kPrimeiraNota - 1, protocolo = kPrimeiroProtocolo - 1;
    for (const auto& e : FEmitidas) {
      numero = std::max(numero, std::stoi(e.at("numero")));
      protocolo = std::max(protocolo, std::stoi(e.at("protocolo")));
    }
    const std::string este = std::to_string(protocolo + 1);
    for (No item : itens) {
      const std::string n = std::to_string(++numero);
      FEmitidas.push_back({{"numero", n}, {"codigo", "CNM" + n + "V"}, {"protocolo", este},
                           {"rps", T(item, "NumRps")}, {"serie", T(item, "SerRps")},
                           {"emissao", AgoraNaCidade("%d/%m/%Y")}, {"gerada", AgoraNaCidade("%d/%m/%Y %H:%M:%S")},
                           {"declaracao", item->OuterXml()}});
    }
    GuardarEmitidasDaCidade(Arquivo(), FEmitidas);
    return Mensagem("Arquivo Aceito", "Arquivo aceito para processamento") + E("Protocolo", este);
  }

  // A note as the city answers it: its number, code and times, the provider as registered, the
  // taker, service and values as the RPS declared them.
  static std::string Nota(const std::map<std::string, std::string>& e) {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(e.at("declaracao"));
    No d = doc.Root();
    std::string nota = "<Reg20Item>" + E("NumNf", e.at("numero")) + E("CodVernf", e.at("codigo")) + E("SerNf", "E") +
                       E("CpfCnpjPre", kCnpj) + E("RazSocPre", kRazao) + E("LogPre", "Rua das Palmeiras") +
                       E("NumEndPre", "100") + E("BairroPre", "Centro") + E("MunPre", "BEBEDOURO") +
                       E("SiglaUFPre", "SP") + E("CepPre", "14700000") + E("DtEmi", e.at("emissao")) +
                       E("DtEmiRps", T(d, "DtEmi")) + E("DtHrGerNf", e.at("gerada")) + E("NumRps", e.at("rps")) +
                       E("SerRps", e.at("serie")) + E("SitNf", "1") + E("TipoTribPre", "NA");
    for (const char* campo : {"CodSrv", "DiscrSrv", "VlNFS", "VlDed", "DiscrDed", "VlBasCalc", "AlqIss", "VlIss",
                              "VlIssRet", "RazSocTom", "LogTom", "NumEndTom", "ComplEndTom", "BairroTom", "MunTom",
                              "SiglaUFTom", "CepTom"})
      nota += E(campo, T(d, campo));
    nota += E("CpfCnpjTom", T(d, "CpfCnpTom"));
    if (No reg30 = dfe::resposta::Filho(d, "Reg30")) nota += reg30->OuterXml();
    return nota + "</Reg20Item>";
  }

  std::string Situacao(No raiz) {
    const std::string protocolo = T(raiz, "Protocolo");
    for (const auto& e : FEmitidas)
      if (e.at("protocolo") == protocolo) return E("PrtCSerRps", protocolo) + E("PrtXSts", "5");
    throw Recusa{"E404", "Protocolo " + protocolo + " nao encontrado"};
  }

  std::string Notas(No raiz) {
    const std::string protocolo = T(raiz, "Protocolo");
    std::string notas;
    for (const auto& e : FEmitidas)
      if (e.at("protocolo") == protocolo) notas += Nota(e);
    if (notas.empty()) throw Recusa{"E404", "Protocolo " + protocolo + " nao encontrado"};
    return "<XML_Notas><Reg20>" + notas + "</Reg20></XML_Notas>";
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    const Operacao* op = nullptr;
    for (const Operacao& o : kOperacoes)
      if (g.elemento == std::string("nfe:ws_nfe.") + o.nome) op = &o;
    std::string motivo;
    if (g.versaoSoap != 11) motivo = "not a SOAP 1.1 request";
    else if (op == nullptr) motivo = "operation " + g.elemento + " is not served here";
    else if (r.body.find(std::string("xmlns:nfe=\"") + kNs + "\"") == std::string::npos)
      motivo = "operation element outside the namespace " + std::string(kNs);
    else if (g.soapAction.value_or("") != std::string("\"NFeaction/AWS_NFE.") + op->nome + "\"" &&
             g.soapAction.value_or("") != std::string("NFeaction/AWS_NFE.") + op->nome)
      motivo = "SOAP action " + g.soapAction.value_or("(none)") + " for " + g.elemento;
    std::string mensagem;
    if (motivo.empty()) mensagem = orvo::testing::Desempacotar(r, {"", orvo::testing::Embalagem::Elementos, ""}, motivo);
    dfe::TOrvoXmlDocument doc;
    if (motivo.empty())
      motivo = nfse::teste::ConferirMensagemConam(mensagem, op->pedido, kUsuario, kSenha, doc);
    if (motivo.empty() && op != nullptr && doc.Root() != nullptr) {
      // The message as the layout has it: in the service's namespace.
      bool noNs = false;
      for (const auto* ns : doc.Root()->Namespaces()) noNs = noNs || (ns->Prefixo().empty() && ns->Content() == kNs);
      if (!noNs) motivo = std::string(op->pedido) + " outside the namespace " + kNs;
    }
    if (!motivo.empty()) {
      FRecusas.push_back(motivo);
      // A login the city does not know is its own refusal; anything else it cannot read is a fault.
      if (op != nullptr && motivo == "login refused") return Responder(*op, Mensagem("E1", "Usuario ou senha invalidos"));
      return FalhaSoap11DaCidade(motivo);
    }
    try {
      const std::string nome = op->nome;
      if (nome == "PROCESSARPS") return Responder(*op, Receber(doc.Root()));
      if (nome == "CONSULTAPROTOCOLO") return Responder(*op, Situacao(doc.Root()));
      return Responder(*op, Notas(doc.Root()));
    } catch (const Recusa& e) {
      FRecusas.push_back(std::string(op->nome) + ": " + e.codigo + " " + e.mensagem);
      return Responder(*op, Mensagem(e.codigo, e.mensagem));
    }
  }

  static orvo::testing::CannedResponse Responder(const Operacao& op, const std::string& conteudo) {
    const std::string resposta = std::string("<") + op.resposta + ">" + conteudo + "</" + op.resposta + ">";
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        orvo::testing::RespostaSoap(11, std::string("ws_nfe.") + op.nome + "Response",
                                    std::string("xmlns=\"") + kNs + "\"", "", resposta, orvo::testing::Carga::Inline));
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  std::vector<std::string> FRecusas;

 public:
  // Last, so it stops answering before anything its answers read goes.
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
