// nfse/providers/el/cidade_el_test_support.h — an EL city (Porto Velho/RO) as strict as the
// service, on the plain TLS port (EL takes no client certificate). Every request must be a SOAP
// 1.1 envelope with an empty action whose Body holds the operation's "el:" element, its prefix
// declared on it with the service's namespace.
//
// The login takes the known CNPJ and password (compared once decoded) and issues a fresh hash; a
// wrong one is answered with an empty "return". The batch demands the latest hash (a missing, old
// or ended hash is refused), its "arquivo" unpacked from CDATA and checked against EL's schema,
// its emitter and count checked; an RPS already issued refuses the whole batch. The logout must
// name the latest hash and ends it. Queries by protocol, RPS and NFS-e number; an NFS-e cancelled
// once. Given a records folder, what it issued is kept there ("emitidas.xml") and read back at the
// next start.
//
// Its own copy of what EL offers: tests never read the provider's tables. Refusals of the service
// carry their messages in "return/mensagens" as "<code> - <text>".
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/servico_municipal_rotas.h"

namespace orvo::nfse::teste {

class CidadeELDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "1100205";
  static constexpr const char* kNameSpace = "http://www.el.com.br/nfse/services";
  // The taxpayer the city knows: the CNPJ (digits) and the web-service password.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kSenha = "s3nha&<teste>";
  static constexpr const char* kChaves[] = {"AbrirSessao",   "FecharSessao",     "Recepcionar",   "ConsultarSituacao",
                                           "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe"};

  explicit CidadeELDeTeste(std::filesystem::path ARegistros = {})
      : FRotas(FCidade.Servico.server()), FRegistros(std::move(ARegistros)) {
    Carregar();
    FRotas.Login(
        Caminho("AbrirSessao"),
        [this](const RecordedRequest& r) {
          No op = nullptr;
          dfe::TOrvoXmlDocument doc;
          const std::string motivo = Operacao(r, "autenticarContribuinte", doc, op);
          if (!motivo.empty()) return Achado("AbrirSessao", motivo);
          if (T(op, "identificacaoPrestador") != kCnpj || T(op, "senha") != kSenha) return std::string("senha");
          return std::string();
        },
        [](const std::string& hash) { return Responder("autenticarContribuinte", "<return>" + hash + "</return>"); },
        [](const std::string&) { return Responder("autenticarContribuinte", "<return></return>"); });
    FRotas.ComHash(Caminho("Recepcionar"), orvo::testing::DoElemento("hashIdentificador"),
                   [this](const RecordedRequest& r) { return Lote(r); });
    FRotas.Logout(Caminho("FecharSessao"), orvo::testing::DoElemento("hashIdentificador"),
                  Responder("finalizarSessao", "<return>true</return>"));
    Servir("ConsultarSituacao", "ConsultarSituacaoLoteRpsEnvio", [this](No op) { return Situacao(op); });
    Servir("ConsultarLote", "ConsultarLoteRpsEnvio", [this](No op) { return ConsultarLote(op); });
    Servir("ConsultarNFSeRps", "ConsultarNfseRpsEnvio", [this](No op) { return PorRps(op); });
    Servir("ConsultarNFSe", "ConsultarNfseEnvio", [this](No op) { return PorNumero(op); });
    Servir("CancelarNFSe", "CancelarNfseEnvio", [this](No op) { return Cancelar(op); });
  }

  // Its row of the municipality table: the provider section with the homologation addresses.
  TabelaMunicipal Tabela(bool comEnderecos = true) {
    TabelaMunicipal t;
    t.provedor = "EL";
    t.versao = "1.00";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Porto Velho";
    t.uf = "RO";
    if (comEnderecos)
      for (const char* chave : kChaves) t.homologacao[chave] = FCidade.UrlSemCertificado(Caminho(chave));
    return t;
  }
  static std::string Caminho(const std::string& chave) { return "/el/" + chave; }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  orvo::testing::RotasDaPrefeitura& Rotas() { return FRotas; }
  // The operation elements received on the path, as sent.
  std::vector<std::string> Recebidas(const std::string& chave) const {
    std::vector<std::string> r;
    for (const RecordedRequest& p : FCidade.Servico.Requests())
      if (p.Path() == Caminho(chave)) r.push_back(p.body);
    return r;
  }
  // Everything refused: the city's findings and its routes'.
  std::vector<std::string> Findings() const {
    std::vector<std::string> r = FCidade.Findings();
    for (const std::string& f : FRotas.Findings()) r.push_back(f);
    std::lock_guard<std::mutex> trava(FTrava);
    for (const std::string& f : FAchados) r.push_back(f);
    return r;
  }
  // The batches the city took, each the "LoteRps" document unpacked from its CDATA.
  std::vector<std::string> Lotes() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FLotes;
  }

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string rps, id, numero, protocolo;
    bool cancelada = false;
    std::string processamento;  // the moment it was issued, Brasília time ("2026-12-14T10:32:00")
    std::string lote;           // the number of the batch it came in
  };

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static orvo::testing::CannedResponse Responder(const std::string& operacao, const std::string& conteudo) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        orvo::testing::RespostaSoap(11, "ns2:" + operacao + "Response", std::string("xmlns:ns2=\"") + kNameSpace + "\"",
                                    "", conteudo, orvo::testing::Carga::Inline));
  }
  static std::string Mensagem(const std::string& codigo, const std::string& texto) {
    return "<return>" + E("mensagens", codigo + " - " + texto) + "</return>";
  }

  std::string Achado(const std::string& chave, const std::string& motivo) {
    std::lock_guard<std::mutex> trava(FTrava);
    FAchados.push_back(Caminho(chave) + ": " + motivo);
    return motivo;
  }

  // The operation element of the request, parsed into `doc`; the reason when the request is not
  // one the service takes.
  static std::string Operacao(const RecordedRequest& r, const std::string& operacao, dfe::TOrvoXmlDocument& doc,
                              No& op) {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    if (g.versaoSoap != 11) return "SOAP version " + std::to_string(g.versaoSoap);
    if (!g.soapAction || !g.soapAction->empty()) return "the SOAP action is not empty";
    if (g.elemento != "el:" + operacao) return "operation element " + g.elemento;
    if (g.localNameSpace != orvo::testing::LocalDoNameSpace::NoElemento ||
        r.body.find(std::string("<el:") + operacao + " xmlns:el=\"" + kNameSpace + "\"") == std::string::npos)
      return "el: not declared on the operation element with the service's namespace";
    try {
      doc.LoadFromXml(r.body);
    } catch (const std::exception& e) {
      return std::string("envelope: ") + e.what();
    }
    No body = doc.Root() ? dfe::resposta::Filho(doc.Root(), "Body") : nullptr;
    op = body ? dfe::resposta::Filho(body, operacao) : nullptr;
    return op ? "" : "no operation element";
  }

  // A route without login: the request checked, then answered by `responder`.
  void Servir(const char* chave, const std::string& operacao, std::function<std::string(No)> responder) {
    FCidade.Servico.server().Route(Caminho(chave), [this, chave, operacao, responder](const RecordedRequest& r) {
      dfe::TOrvoXmlDocument doc;
      No op = nullptr;
      std::string motivo = Operacao(r, operacao, doc, op);
      if (motivo.empty() && T(op, "identificacaoPrestador") != kCnpj) motivo = "unknown taxpayer";
      if (!motivo.empty()) {
        Achado(chave, motivo);
        return orvo::testing::FalhaSoap(11, "soap:Client", motivo, true);
      }
      std::lock_guard<std::mutex> trava(FTrava);
      return Responder(operacao.substr(0, operacao.size() - 5), responder(op));
    });
  }

  orvo::testing::CannedResponse Lote(const RecordedRequest& r) {
    dfe::TOrvoXmlDocument doc;
    No op = nullptr;
    std::string motivo = Operacao(r, "EnviarLoteRpsEnvio", doc, op);
    const std::string lote = op ? T(op, "arquivo") : "";
    if (motivo.empty() && T(op, "identificacaoPrestador") != kCnpj) motivo = "unknown taxpayer";
    if (motivo.empty() && r.body.find("<arquivo><![CDATA[<LoteRps ") == std::string::npos)
      motivo = "arquivo not in CDATA";
    if (motivo.empty()) motivo = orvo::testing::ConferirEsquema(lote, std::filesystem::path(EsquemaDoLote()));
    dfe::TOrvoXmlDocument docLote;
    if (motivo.empty()) {
      docLote.LoadFromXml(lote);
      No id = dfe::resposta::Filho(docLote.Root(), "IdentificacaoPrestador");
      const auto rps = dfe::resposta::Filho(docLote.Root(), "ListaRps")->Childrens().FindAllAnyNs("Rps");
      if (T(id, "CpfCnpj") != kCnpj) motivo = "batch of another taxpayer";
      else if (T(docLote.Root(), "QuantidadeRps") != std::to_string(rps.size())) motivo = "QuantidadeRps";
    }
    if (!motivo.empty()) {
      Achado("Recepcionar", motivo);
      return orvo::testing::FalhaSoap(11, "soap:Client", motivo, true);
    }
    std::lock_guard<std::mutex> trava(FTrava);
    FLotes.push_back(lote);
    const auto rps = dfe::resposta::Filho(docLote.Root(), "ListaRps")->Childrens().FindAllAnyNs("Rps");
    for (No r1 : rps)
      for (const Emitida& e : FEmitidas)
        if (e.id == T(r1, "Id"))
          return Responder("EnviarLoteRps", Mensagem("E10", "RPS " + e.rps + " ja informado na NFS-e " + e.numero +
                                                               " - Informe outro numero de RPS"));
    const std::string protocolo = "PROT" + std::to_string(++FProtocolos);
    for (No r1 : rps)
      FEmitidas.push_back({T(dfe::resposta::Filho(r1, "IdentificacaoRps"), "Numero"), T(r1, "Id"),
                           std::to_string(1000 + FEmitidas.size() + 1), protocolo, false,
                           orvo::testing::DataHoraDeBrasilia(), T(docLote.Root(), "NumeroLote")});
    Guardar();
    return Responder("EnviarLoteRps", "<return>" + E("dataRecebimento", orvo::testing::DataHoraDeBrasilia()) +
                                          E("numeroLote", T(docLote.Root(), "NumeroLote")) +
                                          E("numeroProtocolo", protocolo) + "</return>");
  }

  static std::string Nota(const Emitida& e) {
    return "<nfeRpsNotaFiscal>" + E("idNota", "IDN" + e.numero) + E("numero", e.numero) +
           E("dataProcessamento", e.processamento) + E("situacao", e.cancelada ? "C" : "A") +
           E("rpsNumero", e.rps) + E("idRps", e.id) + "</nfeRpsNotaFiscal>";
  }

  std::string Situacao(No op) {
    for (const Emitida& e : FEmitidas)
      if (e.protocolo == T(op, "numeroProtocolo"))
        return "<return>" + (e.lote.empty() ? std::string() : E("numeroLote", e.lote)) + E("situacaoLoteRps", "4") +
               "</return>";
    return Mensagem("E20", "Protocolo nao encontrado");
  }
  std::string ConsultarLote(No op) {
    std::string notas;
    for (const Emitida& e : FEmitidas)
      if (e.protocolo == T(op, "numeroProtocolo")) notas += Nota(e);
    return notas.empty() ? Mensagem("E20", "Protocolo nao encontrado") : "<return><notasFiscais>" + notas +
                                                                            "</notasFiscais></return>";
  }
  std::string PorRps(No op) {
    for (const Emitida& e : FEmitidas)
      if (e.rps == T(op, "identificacaoRps")) return "<return>" + Nota(e) + "</return>";
    return Mensagem("E21", "RPS nao encontrado");
  }
  std::string PorNumero(No op) {
    for (const Emitida& e : FEmitidas)
      if (e.numero == T(op, "numeroNfse")) {
        const std::string nota = Nota(e);
        return "<return>" + nota.substr(18, nota.size() - 18 - 19) + "</return>";
      }
    return Mensagem("E22", "NFS-e nao encontrada");
  }
  std::string Cancelar(No op) {
    for (Emitida& e : FEmitidas)
      if (e.numero == T(op, "numeroNfse")) {
        if (e.cancelada) return Mensagem("E30", "NFS-e ja cancelada");
        e.cancelada = true;
        Guardar();
        return "<return>" + Nota(e) + "</return>";
      }
    return Mensagem("E22", "NFS-e nao encontrada");
  }

  // What it issued, written whole into the records folder (none given: kept in memory only).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"rps", e.rps}, {"id", e.id}, {"numero", e.numero}, {"protocolo", e.protocolo},
                           {"cancelada", e.cancelada ? "1" : "0"}, {"processamento", e.processamento}, {"lote", e.lote}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }
  // What it issued before, its protocols counted on after the last one.
  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& campos : LerRegistrosDaCidade(FRegistros / "emitidas.xml")) {
      // (a note kept before its moment was is dated 2026-12-14T10:32:00)
      const std::string processamento = campos.count("processamento") ? campos["processamento"] : "2026-12-14T10:32:00";
      FEmitidas.push_back(
          {campos["rps"], campos["id"], campos["numero"], campos["protocolo"], campos["cancelada"] == "1", processamento,
           campos.count("lote") ? campos["lote"] : ""});
      const std::string& p = FEmitidas.back().protocolo;
      if (p.size() > 4 && p.find_first_not_of("0123456789", 4) == std::string::npos)
        FProtocolos = std::max(FProtocolos, std::stoi(p.substr(4)));
    }
  }

  static std::string EsquemaDoLote() {
    return (orvo::testing::SharedDataDir() / "schemas/nfse-providers/EL/el-nfse.xsd").string();
  }

  PrefeituraDeTeste FCidade;
  orvo::testing::RotasDaPrefeitura FRotas;
  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<std::string> FAchados;
  std::vector<std::string> FLotes;
  std::vector<Emitida> FEmitidas;
  int FProtocolos = 0;
};

}  // namespace orvo::nfse::teste
