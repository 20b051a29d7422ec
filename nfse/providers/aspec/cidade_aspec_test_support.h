// nfse/providers/aspec/cidade_aspec_test_support.h — an Aspec city as strict as the service, on
// the plain TLS port (no client certificate): the send is a POST of "application/json" whose body
// the city parses with a real JSON parser as an array of exactly one object with the layout's
// members in order; the issuer is known by its document and its access key ("tokenRPS"), the RPS
// number must be an integer and an RPS already issued is refused. Refusals are the service's
// array form [{"msg": …}]; an issued note is the object {"numeroNFSe", "codigoVerificacao", "msg"}
// (numbers from 88). In its test environment the city answers "AMBIENTE DE TESTE" and issues
// nothing. Its own copy of what Aspec offers: tests never read the provider's tables.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse::teste {

class CidadeAspecDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "5107602";  // Rondonópolis/MT
  static constexpr const char* kDocumentoPrestador = "11.222.333/0001-81";
  static constexpr const char* kChaveAcesso = "aspec-token-5Kd9";
  static constexpr const char* kCaminho = "/aspec/api/rps";
  using json = nlohmann::ordered_json;

  // The members of the note in the layout's order, the two document members named as the
  // documents give them.
  static std::vector<std::string> Membros(const std::string& prestador, const std::string& tomador) {
    return {prestador, tomador, "nomePessoaTomador", "razaoSocialPessoaTomador", "nomeFantasiaTomador", "bairroId",
            "logradouroId", "bairroEnderecoTomador", "logradouroEnderecoTomador", "numeroEnderecoTomador",
            "complementoEnderecoTomador", "inscricaoEstadualTomador", "inscricaoMunicipalTomador", "dddFixoTomador",
            "telefoneFixoTomador", "emailTomador", "paisLocalPrestacaoServico", "localPrestacaoServico", "servico",
            "aliquota", "issRetidoPeloTomador", "discriminacaoServico", "valorTotal", "valorDeducoes",
            "descontoCondicionado", "descontoIncondicionado", "valorBaseCalculo", "cofins", "csll", "inss", "irrf",
            "pisPasep", "rpsDataEmissaoStr", "rpsSerie", "rpsNumero", "tokenRPS"};
  }

  // Given a records folder, the notes it issued are kept there ("emitidas.json") and read back now.
  explicit CidadeAspecDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    FCidade.Servico.server().Route(kCaminho, [this](const RecordedRequest& r) { return Receber(r); });
  }

  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "Aspec";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Rondonopolis";
    t.uf = "MT";
    t.homologacao["Recepcionar"] = FCidade.UrlSemCertificado(kCaminho);
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  std::vector<RecordedRequest> Pedidos() const { return FCidade.Servico.Requests(); }
  void AmbienteDeTeste(bool sim) {
    std::lock_guard<std::mutex> t(FTrava);
    FAmbienteDeTeste = sim;
  }
  // The notes the city issued, as it read them.
  std::vector<json> Emitidas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FEmitidas;
  }
  std::vector<std::string> Recusas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FRecusas;
  }

 private:
  orvo::testing::CannedResponse Recusa(const std::string& msg) {
    FRecusas.push_back(msg);
    return orvo::testing::RespostaCrua("application/json; charset=utf-8", json::array({json{{"msg", msg}}}).dump(), 400);
  }

  orvo::testing::CannedResponse Receber(const RecordedRequest& r) {
    std::lock_guard<std::mutex> t(FTrava);
    if (r.method != "POST") return Recusa("Método " + r.method + " não aceito.");
    if (r.Header("Content-Type").rfind("application/json", 0) != 0) return Recusa("Content-Type inválido.");
    json corpo;
    try {
      corpo = json::parse(rtl::Cp1252ToUtf8(r.body));
    } catch (const std::exception& e) {
      return Recusa(std::string("JSON inválido: ") + e.what());
    }
    if (!corpo.is_array() || corpo.size() != 1 || !corpo[0].is_object()) return Recusa("Envie uma nota por vez.");
    const json& o = corpo[0];
    std::vector<std::string> chaves;
    for (auto it = o.begin(); it != o.end(); ++it) chaves.push_back(it.key());
    if (chaves.size() < 2 || chaves != Membros(chaves[0], chaves[1])) return Recusa("Nota fora do leiaute.");
    if (o.value("tokenRPS", "") != kChaveAcesso) return Recusa("Token inválido.");
    const std::string documento = o.contains("cnpjPessoaPrestador") ? o["cnpjPessoaPrestador"].get<std::string>() : "";
    if (documento != kDocumentoPrestador) return Recusa("Prestador não cadastrado.");
    if (!o["rpsNumero"].is_number_integer() || !o["localPrestacaoServico"]["codIBGE"].is_number_integer())
      return Recusa("Tipos fora do leiaute.");
    for (const json& e : FEmitidas)
      if (e["rpsNumero"] == o["rpsNumero"] && e["rpsSerie"] == o["rpsSerie"])
        return Recusa("RPS " + o["rpsNumero"].dump() + " já enviado.");
    if (FAmbienteDeTeste)
      return orvo::testing::RespostaCrua(
          "application/json; charset=utf-8",
          json{{"numeroNFSe", "0"}, {"codigoVerificacao", ""}, {"msg", "Nota validada em AMBIENTE DE TESTE."}}.dump());
    FEmitidas.push_back(o);
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    const std::string numero = std::to_string(87 + FEmitidas.size());
    return orvo::testing::RespostaCrua(
        "application/json; charset=utf-8",
        json{{"numeroNFSe", numero}, {"codigoVerificacao", "AB" + numero}, {"msg", "NFS-e gerada."}}.dump());
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<json> FEmitidas;
  std::vector<std::string> FRecusas;
  bool FAmbienteDeTeste = false;
};

}  // namespace orvo::nfse::teste
