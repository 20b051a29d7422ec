// nfse/providers/eiss/cidade_eiss_test_support.h — an eISS city as strict as the service, on the
// plain TLS port (no client certificate): the token route takes a POST of a JSON object (parsed by
// a real JSON parser) naming the issuer's access key, CNPJ (by its digits) and municipality code,
// and answers a fresh token as plain text, or {"message": …} with status 401 for anything else; the batch route
// takes a POST whose body is Base64 (decoded strictly) of the Windows-1252 bytes of a JSON object
// {"Notas": [{"NotaFiscal": {…}}…]}, with "Authorization: Bearer <the latest token>" (a missing or
// stale token is refused, 401), checks every note's members in the layout's order and JSON types,
// refuses a note of an issuer of another municipality and a note already imported ("Correlacao")
// and answers "{}". Refusals are {"message": …}. Its own copy of
// what eISS offers: tests never read the provider's tables.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse::teste {

class CidadeeISSDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3541406";  // Presidente Prudente/SP
  static constexpr const char* kCNPJ = "11.222.333/0001-81";
  static constexpr const char* kChaveAcesso = "eiss-acesso-\"9\\x";
  static constexpr const char* kBase = "/eiss";
  using json = nlohmann::ordered_json;

  static std::vector<std::string> MembrosDaNota() {
    return {"MesPrestacao", "AnoPrestacao", "CodigoServico", "CodigoIbgeMunicipioPrestacao", "Vencimento",
            "ForaDoMunicipio", "Valor", "ValorDeducao", "ValorDescontoCondicional", "ValorDescontoIncondicional",
            "ValorPis", "ValorCofins", "ValorIrrf", "ValorInss", "ValorCsll", "ValorOutrasRetencoes", "Aliquota",
            "Tributacao", "PercentualIbpt", "Observacoes", "PaisPrestacao", "CodigoArt", "MatriculaCei", "Correlacao",
            "Tomador", "TomadorPais", "Itens"};
  }

  // Given a records folder, the notes it imported are kept there ("importadas.json") and read back
  // now.
  explicit CidadeeISSDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FImportadas = LerRegistrosJsonDaCidade(FRegistros / "importadas.json");
    auto& s = FCidade.Servico.server();
    s.Route(std::string(kBase) + "/Api/Integracao/Token", [this](const RecordedRequest& r) { return Token(r); });
    s.Route(std::string(kBase) + "/Api/Importacao/NotaFiscal/Prestador", [this](const RecordedRequest& r) { return Notas(r); });
  }

  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "eISS";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Presidente Prudente";
    t.uf = "SP";
    t.homologacao["Recepcionar"] = FCidade.UrlSemCertificado(kBase);
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  std::vector<RecordedRequest> Pedidos() const { return FCidade.Servico.Requests(); }
  std::vector<std::string> Tokens() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FTokens;
  }
  // The notes imported, as the city read them.
  std::vector<json> Importadas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FImportadas;
  }
  std::vector<std::string> Recusas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FRecusas;
  }

 private:
  orvo::testing::CannedResponse Recusa(int status, const std::string& mensagem) {
    FRecusas.push_back(mensagem);
    return orvo::testing::RespostaCrua("application/json; charset=utf-8", json{{"message", mensagem}}.dump(), status);
  }

  // The member whose JSON type is not the layout's; empty when none.
  static std::string ConferirTipos(const json& nota) {
    const auto inteiros = {"MesPrestacao", "AnoPrestacao", "CodigoIbgeMunicipioPrestacao", "PercentualIbpt",
                           "PaisPrestacao"};
    const auto numeros = {"Valor", "ValorDeducao", "ValorDescontoCondicional", "ValorDescontoIncondicional",
                          "ValorPis", "ValorCofins", "ValorIrrf", "ValorInss", "ValorCsll", "ValorOutrasRetencoes",
                          "Aliquota"};
    const auto textos = {"CodigoServico", "Vencimento", "Tributacao", "Observacoes", "CodigoArt", "MatriculaCei",
                         "Correlacao", "TomadorPais"};
    for (const char* m : inteiros)
      if (!nota[m].is_number_integer()) return std::string(m) + " deve ser inteiro.";
    for (const char* m : numeros)
      if (!nota[m].is_number()) return std::string(m) + " deve ser numérico.";
    for (const char* m : textos)
      if (!nota[m].is_string()) return std::string(m) + " deve ser texto.";
    if (!nota["ForaDoMunicipio"].is_boolean()) return "ForaDoMunicipio deve ser booleano.";
    if (!nota["Tomador"].is_object()) return "Tomador deve ser objeto.";
    if (!nota["Itens"].is_array()) return "Itens deve ser lista.";
    if (nota["Correlacao"].get<std::string>().empty()) return "Correlacao não informada.";
    return {};
  }

  orvo::testing::CannedResponse Token(const RecordedRequest& r) {
    std::lock_guard<std::mutex> t(FTrava);
    if (r.method != "POST") return Recusa(405, "Método não aceito.");
    json corpo;
    try {
      corpo = json::parse(rtl::Cp1252ToUtf8(r.body));
    } catch (const std::exception& e) {
      return Recusa(400, std::string("JSON inválido: ") + e.what());
    }
    // The issuer's CNPJ compared by its digits: written with or without its mask.
    const auto digitos = [](std::string t) {
      std::erase_if(t, [](char c) { return c < '0' || c > '9'; });
      return t;
    };
    if (!corpo.is_object() || corpo.size() != 3 || corpo.value("AccessKey", "") != kChaveAcesso ||
        !corpo["Documento"].is_string() || digitos(corpo.value("Documento", "")) != digitos(kCNPJ) ||
        corpo.value("CodigoCidade", "") != kCodigoMunicipio)
      return Recusa(401, "Chave inválida");
    FTokens.push_back("tk-" + std::to_string(FTokens.size() + 1));
    return orvo::testing::RespostaCrua("text/plain; charset=utf-8", FTokens.back());
  }

  orvo::testing::CannedResponse Notas(const RecordedRequest& r) {
    std::lock_guard<std::mutex> t(FTrava);
    if (r.method != "POST") return Recusa(405, "Método não aceito.");
    const std::string autorizacao = r.Header("Authorization");
    if (FTokens.empty() || autorizacao != "Bearer " + FTokens.back()) return Recusa(401, "Token inválido ou expirado.");
    std::string motivo;
    const std::string bytes = orvo::testing::DecodificarBase64Estrito(r.body, motivo);
    if (!motivo.empty()) return Recusa(400, "Corpo inválido: " + motivo);
    json corpo;
    try {
      corpo = json::parse(rtl::Cp1252ToUtf8(bytes));
    } catch (const std::exception& e) {
      return Recusa(400, std::string("JSON inválido: ") + e.what());
    }
    if (!corpo.is_object() || corpo.size() != 1 || !corpo.contains("Notas") || !corpo["Notas"].is_array() ||
        corpo["Notas"].empty())
      return Recusa(400, "Informe as notas.");
    std::vector<std::string> correlacoes;
    for (const json& j : FImportadas) correlacoes.push_back(j["NotaFiscal"].value("Correlacao", ""));
    for (const json& nota : corpo["Notas"]) {
      if (!nota.is_object() || nota.size() != 1 || !nota.contains("NotaFiscal")) return Recusa(400, "Nota sem NotaFiscal.");
      std::vector<std::string> chaves;
      for (auto it = nota["NotaFiscal"].begin(); it != nota["NotaFiscal"].end(); ++it) chaves.push_back(it.key());
      if (chaves != MembrosDaNota()) return Recusa(400, "Nota fora do leiaute.");
      if (const std::string e = ConferirTipos(nota["NotaFiscal"]); !e.empty()) return Recusa(400, e);
      // The city imports the notes of its own issuers only.
      if (nota["NotaFiscal"]["CodigoIbgeMunicipioPrestacao"] != std::stoi(kCodigoMunicipio))
        return Recusa(400, "Prestador não estabelecido no município.");
      const std::string correlacao = nota["NotaFiscal"].value("Correlacao", "");
      for (const std::string& c : correlacoes)
        if (c == correlacao) return Recusa(400, "Nota " + correlacao + " já importada.");
      correlacoes.push_back(correlacao);
    }
    for (const json& n : corpo["Notas"]) FImportadas.push_back(n);
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "importadas.json", FImportadas);
    return orvo::testing::RespostaCrua("application/json; charset=utf-8", "{}");
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<std::string> FTokens;
  std::vector<json> FImportadas;
  std::vector<std::string> FRecusas;
};

}  // namespace orvo::nfse::teste
