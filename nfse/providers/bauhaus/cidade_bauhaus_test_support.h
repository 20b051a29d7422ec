// nfse/providers/bauhaus/cidade_bauhaus_test_support.h — a Bauhaus city as strict as the service,
// on the plain TLS port (Bauhaus takes no client certificate): every request must carry the
// issuer's authorisation key as its "Authorization" header (else 401); the send, the
// cancellation and the substitution are POSTs of JSON ("application/json") that the city parses
// with a real JSON parser (a body that is not JSON is refused with 400), reading the members in
// the layout's order; the send is refused for another municipal registration and for an RPS
// already issued (duplicate), and issues an NFS-e numbered after the last one; the queries are
// GETs without a body with exactly one parameter ("NumeroRps" or "NumeroNfse", decoded as a URL
// query is), answering the NFS-e with its document gzip-compressed in Base64 ("XmlCompactado");
// an NFS-e is cancelled once, with a reason; a substitution needs both notes.
//
// Every refusal is the service's "Message" object (code "NFSE0<nnn>") with status 400 (401 for the
// key) and is kept as a refusal the test may read; the answers are built with a JSON writer.
// The city may be put in its test environment, where a send is answered with the message
// "AMBIENTE DE TESTE" and issues nothing.
//
// Its own copy of what Bauhaus offers: tests never read the provider's tables.
#pragma once
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/relogio_brasilia.h"

namespace orvo::nfse::teste {

class CidadeBauhausDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "1506138";  // Redenção/PA
  static constexpr const char* kInscricao = "987654";
  static constexpr const char* kChaveAutorizacao = "bauhaus-chave-7Q2w";
  static constexpr const char* kCaminhoNfse = "/bauhaus/api/nfse";
  static constexpr const char* kCaminhoCancelar = "/bauhaus/api/nfse/cancelar";
  static constexpr const char* kCaminhoSubstituir = "/bauhaus/api/nfse/substituir";

  using json = nlohmann::ordered_json;

  struct Emitida {
    std::string numero, rps, serie, codigo;
    json dados;  // the "DadosNota" the city read
    bool cancelada = false;
    std::string motivo, substituta;
    std::string emissao;  // the moment it was issued, Brasília time ("2026-12-14T10:30:00")
  };

  // Given a records folder, what it issued is kept there ("emitidas.json") and read back now.
  explicit CidadeBauhausDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    Carregar();
    auto& s = FCidade.Servico.server();
    s.Route(kCaminhoNfse, [this](const RecordedRequest& r) { return Atender(r, [&](const RecordedRequest& p) {
      return p.method == "GET" ? Consultar(p) : Emitir(p);
    }); });
    s.Route(kCaminhoCancelar, [this](const RecordedRequest& r) { return Atender(r, [&](const RecordedRequest& p) { return Cancelar(p, false); }); });
    s.Route(kCaminhoSubstituir, [this](const RecordedRequest& r) { return Atender(r, [&](const RecordedRequest& p) { return Cancelar(p, true); }); });
  }

  // Its row of the municipality table: the Bauhaus section with the homologation addresses.
  TabelaMunicipal Tabela(bool comEnderecos = true) {
    TabelaMunicipal t;
    t.provedor = "Bauhaus";
    t.versao = "1.00";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Redencao";
    t.uf = "PA";
    if (comEnderecos) {
      t.homologacao["Recepcionar"] = Url(kCaminhoNfse);
      t.homologacao["CancelarNFSe"] = Url(kCaminhoCancelar);
      t.homologacao["SubstituirNFSe"] = Url(kCaminhoSubstituir);
    }
    return t;
  }

  std::string Url(const std::string& caminho) { return FCidade.UrlSemCertificado(caminho); }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  std::vector<RecordedRequest> Pedidos() const { return FCidade.Servico.Requests(); }

  // From now on a send is answered as the test environment answers it.
  void AmbienteDeTeste(bool sim) {
    std::lock_guard<std::mutex> t(FTrava);
    FAmbienteDeTeste = sim;
  }
  // The refusals, each "<code>: <message>", in order.
  std::vector<std::string> Recusas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FRecusas;
  }
  std::vector<Emitida> Emitidas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FEmitidas;
  }
  // The NFS-e document the city compresses into "XmlCompactado".
  static std::string DocumentoNfse(const Emitida& e) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Retorno><ComplNfse xmlns=\"http://www.bauhaus.test/nfse\">\n  <Nfse>"
           "<Numero>" + e.numero + "</Numero><CodigoVerificacao>" + e.codigo + "</CodigoVerificacao></Nfse>\n</ComplNfse></Retorno>";
  }

 private:
  using Handler = std::function<orvo::testing::CannedResponse(const RecordedRequest&)>;

  static orvo::testing::CannedResponse Json(const json& j, int status = 200) {
    return orvo::testing::RespostaCrua("application/json; charset=utf-8", j.dump(), status);
  }
  orvo::testing::CannedResponse Recusa(int status, const std::string& codigo, const std::string& mensagem,
                                       const std::vector<std::string>& detalhes = {}) {
    FRecusas.push_back(codigo + ": " + mensagem);
    json m = json::object();
    m["Code"] = codigo;
    m["Message"] = mensagem;
    m["MessageDev"] = "";
    m["Detail"] = "";
    m["DetailDev"] = "";
    m["DetailError"] = detalhes;
    return Json(json{{"Message", m}}, status);
  }

  orvo::testing::CannedResponse Atender(const RecordedRequest& r, const Handler& h) {
    std::lock_guard<std::mutex> t(FTrava);
    if (r.Header("Authorization") != kChaveAutorizacao) return Recusa(401, "NFSE0401", "Chave de autorização inválida.");
    if (r.method != "GET" && r.method != "POST") return Recusa(400, "NFSE0405", "Método " + r.method + " não aceito.");
    return h(r);
  }

  // The body parsed (the client sends Windows-1252 bytes); nothing when it is not one JSON object.
  std::optional<json> Corpo(const RecordedRequest& r, std::string& motivo) {
    if (r.Header("Content-Type").rfind("application/json", 0) != 0) {
      motivo = "Content-Type " + r.Header("Content-Type");
      return std::nullopt;
    }
    try {
      json j = json::parse(rtl::Cp1252ToUtf8(r.body));
      if (!j.is_object()) throw std::runtime_error("not an object");
      return j;
    } catch (const std::exception& e) {
      motivo = e.what();
      return std::nullopt;
    }
  }

  static std::vector<std::string> Chaves(const json& o) {
    std::vector<std::string> r;
    if (o.is_object())
      for (auto it = o.begin(); it != o.end(); ++it) r.push_back(it.key());
    return r;
  }

  orvo::testing::CannedResponse Emitir(const RecordedRequest& r) {
    if (r.target != kCaminhoNfse) return Recusa(400, "NFSE0400", "Envio com parâmetros: " + r.target);
    std::string motivo;
    auto corpo = Corpo(r, motivo);
    if (!corpo) return Recusa(400, "NFSE0400", "JSON inválido: " + motivo);
    const json& d = (*corpo)["DadosNota"];
    static const std::vector<std::string> kOrdem = {"MunicipioPrestacao", "NaturezaOperacao", "IssRetido", "Observacoes",
                                                     "Atividade", "Prestador", "Tomador", "Rps", "Servicos", "Valores"};
    if (Chaves(d) != kOrdem) return Recusa(400, "NFSE0410", "DadosNota fora do leiaute.");
    if (d["Prestador"].value("InscricaoMunicipal", "") != kInscricao)
      return Recusa(400, "NFSE0411", "Prestador não encontrado.");
    if (!d["Rps"]["Numero"].is_number_integer() || !d["Rps"]["Serie"].is_number_integer() ||
        !d["Valores"]["ValorServicos"].is_number() || !d["Servicos"].is_array())
      return Recusa(400, "NFSE0412", "Tipos fora do leiaute.");
    const std::string rps = std::to_string(d["Rps"]["Numero"].get<long long>());
    for (const Emitida& e : FEmitidas)
      if (e.rps == rps) return Recusa(400, "NFSE0042", "RPS " + rps + " já convertido em NFS-e.", {"Rps.Numero"});
    if (FAmbienteDeTeste)
      return Json(json{{"DadosNfse", {{"Numero", ""}, {"Mensagem", "NFS-e validada. AMBIENTE DE TESTE: nenhuma nota emitida."}}}});
    Emitida e;
    e.numero = std::to_string(++FUltimoNumero);
    e.rps = rps;
    e.serie = std::to_string(d["Rps"]["Serie"].get<long long>());
    e.codigo = "BH" + e.numero;
    e.dados = d;
    e.emissao = orvo::testing::DataHoraDeBrasilia();
    FEmitidas.push_back(e);
    Guardar();
    return Json(json{{"DadosNfse", {{"Numero", e.numero}, {"Mensagem", "NFS-e gerada com sucesso."}}}});
  }

  static std::string Decodificar(const std::string& v) {
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
        r += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        r += v[i] == '+' ? ' ' : v[i];
      }
    }
    return r;
  }

  orvo::testing::CannedResponse Consultar(const RecordedRequest& r) {
    if (!r.body.empty()) return Recusa(400, "NFSE0400", "Consulta com corpo.");
    const size_t q = r.target.find('?');
    const std::string consulta = q == std::string::npos ? "" : r.target.substr(q + 1);
    const size_t igual = consulta.find('=');
    if (igual == std::string::npos || consulta.find('&') != std::string::npos)
      return Recusa(400, "NFSE0400", "Consulta inválida: " + consulta);
    const std::string nome = consulta.substr(0, igual), valor = Decodificar(consulta.substr(igual + 1));
    if (nome != "NumeroRps" && nome != "NumeroNfse") return Recusa(400, "NFSE0400", "Parâmetro " + nome + " desconhecido.");
    for (const Emitida& e : FEmitidas)
      if ((nome == "NumeroRps" ? e.rps : e.numero) == valor) return Json(Nota(e));
    return Recusa(400, "NFSE0404", "NFS-e não encontrada: " + valor);
  }

  json Nota(const Emitida& e) {
    json d = json::object();
    d["NumeroNfse"] = e.numero;
    d["CodigoValidacao"] = e.codigo;
    d["LinkNfse"] = "https://bauhaus.test/nfse?n=" + e.numero + "&amp;c=" + e.codigo;
    d["DataEmissao"] = e.emissao;
    d["Competencia"] = "2026-12-01";
    d["SituacaoNfse"] = e.cancelada ? "2" : "1";
    if (e.cancelada) d["Cancelamento"] = {{"Data", "2026-12-15"}, {"Motivo", e.motivo}};
    d["Motivo"] = e.motivo;
    d["Rps"] = {{"Numero", e.rps}, {"Serie", e.serie}};
    d["XmlCompactado"] = orvo::testing::Base64(orvo::testing::Gzip(DocumentoNfse(e)));
    return json{{"DadosNfse", d}};
  }

  orvo::testing::CannedResponse Cancelar(const RecordedRequest& r, bool substituir) {
    if (r.method != "POST") return Recusa(400, "NFSE0405", "Método " + r.method + " não aceito.");
    std::string motivo;
    auto corpo = Corpo(r, motivo);
    if (!corpo) return Recusa(400, "NFSE0400", "JSON inválido: " + motivo);
    const json& d = (*corpo)["DadosNota"];
    const std::vector<std::string> ordem = substituir
                                               ? std::vector<std::string>{"Numero", "Substituta", "Cancelamento", "Prestador"}
                                               : std::vector<std::string>{"Numero", "Cancelamento", "Prestador"};
    if (Chaves(d) != ordem || !d["Numero"].is_number_integer() || !d["Prestador"]["InscricaoMunicipal"].is_number_integer())
      return Recusa(400, "NFSE0410", "DadosNota fora do leiaute.");
    if (std::to_string(d["Prestador"]["InscricaoMunicipal"].get<long long>()) != kInscricao)
      return Recusa(400, "NFSE0411", "Prestador não encontrado.");
    const std::string texto = d["Cancelamento"].value("Motivo", "");
    if (texto.empty()) return Recusa(400, "NFSE0420", "Motivo não informado.");
    const std::string numero = std::to_string(d["Numero"].get<long long>());
    Emitida* alvo = nullptr;
    Emitida* substituta = nullptr;
    for (Emitida& e : FEmitidas) {
      if (e.numero == numero) alvo = &e;
      if (substituir && d["Substituta"].is_number_integer() && e.numero == std::to_string(d["Substituta"].get<long long>()))
        substituta = &e;
    }
    if (!alvo) return Recusa(400, "NFSE0404", "NFS-e não encontrada: " + numero);
    if (alvo->cancelada) return Recusa(400, "NFSE0043", "NFS-e " + numero + " já cancelada.");
    if (substituir && (!substituta || substituta == alvo)) return Recusa(400, "NFSE0404", "NFS-e substituta não encontrada.");
    alvo->cancelada = true;
    alvo->motivo = texto;
    if (substituta) alvo->substituta = substituta->numero;
    Guardar();
    return Json(json{{"DadosNfse", {{"Numero", numero}, {"DataCancelamento", "2026-12-15"}}}});
  }

  // What it issued, written whole into the records folder (none given: kept in memory only).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<json> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back(json{{"numero", e.numero}, {"rps", e.rps}, {"serie", e.serie}, {"codigo", e.codigo},
                               {"dados", e.dados}, {"cancelada", e.cancelada}, {"motivo", e.motivo},
                               {"substituta", e.substituta}, {"emissao", e.emissao}});
    GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", registros);
  }
  // What it issued before, its numbers counted on after the last one.
  void Carregar() {
    if (FRegistros.empty()) return;
    for (const json& r : LerRegistrosJsonDaCidade(FRegistros / "emitidas.json")) {
      const auto t = [&r](const char* nome) { return r[nome].get<std::string>(); };
      FEmitidas.push_back({t("numero"), t("rps"), t("serie"), t("codigo"), r["dados"], r["cancelada"].get<bool>(),
                           t("motivo"), t("substituta"),
                           // (a note kept before its moment was is dated 2026-12-14T10:30:00)
                           r.contains("emissao") ? t("emissao") : std::string("2026-12-14T10:30:00")});
      FUltimoNumero = std::max(FUltimoNumero, std::stoi(FEmitidas.back().numero));
    }
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  PrefeituraDeTeste FCidade;
  std::vector<Emitida> FEmitidas;
  std::vector<std::string> FRecusas;
  int FUltimoNumero = 700;
  bool FAmbienteDeTeste = false;
};

}  // namespace orvo::nfse::teste
