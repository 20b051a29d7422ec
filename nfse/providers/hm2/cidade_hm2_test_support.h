// nfse/providers/hm2/cidade_hm2_test_support.h — an HM2 city as strict as the service, on the port
// that demands the client certificate: every request a POST of "application/json" to the
// operation's address with "?sys=TRB". The send is {"xml": "<EnviarLoteRpsEnvio…>"}: the batch of
// one RPS (the reply names one DPS and one NFS-e), each RPS's signature verified; HM2 publishes no
// schema, so the batch is checked against the ABRASF 2.03 model once HM2's own closing of "Servico"
// (the national tax code, the NBS code, the ISSQN taxation and, for an immunity only, its kind) is
// checked by the layout and taken out; the issuer must be the one the city knows. An RPS issued
// before (its number and series) is refused with its code; each one is issued at once, numbered
// after the last, and answered as the national API answers: the DPS id, the access key and the
// national NFS-e gzipped in Base64 ("nfseXmlGZipB64"). The query by RPS ({"numeroRPS": …}) answers
// the note of that RPS the same way. Refusals are {"erros": [{"código", "descrição"}]}. What it
// issued may be kept in a folder across restarts.
//
// Its own copy of what HM2 offers: tests never read the provider's tables.
#pragma once
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

class CidadeHM2DeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "2601102";  // Araripina/PE, which the table gives HM2
  static constexpr const char* kNome = "Araripina";
  static constexpr const char* kCnpj = "11222333000181";  // the issuer the city knows
  // The codes of the city's refusals.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kPedidoInvalido = "E01";
  static constexpr const char* kAssinaturaInvalida = "E02";
  static constexpr const char* kForaDoEsquema = "E03";
  static constexpr const char* kPrestadorDesconhecido = "E04";
  static constexpr const char* kNfseNaoEncontrada = "E11";
  using json = nlohmann::ordered_json;

  // Given a records folder, what it issued is kept there ("emitidas.json") and read back now.
  explicit CidadeHM2DeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    auto& s = FCidade.Servico.server();
    s.Route(Caminho("Recepcionar"), [this](const RecordedRequest& r) { return Atender(r, true); });
    s.Route(Caminho("ConsultarNFSeRps"), [this](const RecordedRequest& r) { return Atender(r, false); });
  }

  static std::string Caminho(const std::string& chave) { return "/hm2/" + chave; }

  // The municipality's section naming the provider, its version 2.03 and the addresses.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t = TabelaDoMunicipio("HM2", "2.03", kCodigoMunicipio, kNome, "PE");
    t.homologacao["Recepcionar"] = FCidade.Url(Caminho("Recepcionar"));
    t.homologacao["ConsultarNFSeRps"] = FCidade.Url(Caminho("ConsultarNFSeRps"));
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  // The notes issued, as the city keeps them.
  std::vector<json> Emitidas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FEmitidas;
  }

 private:
  static orvo::testing::CannedResponse Resposta(int status, const json& corpo) {
    return orvo::testing::RespostaCrua("application/json; charset=utf-8", corpo.dump(), status);
  }
  static orvo::testing::CannedResponse Recusa(int status, const std::string& codigo, const std::string& texto) {
    return Resposta(status, json{{"erros", json::array({json{{"código", codigo}, {"descrição", texto}}})}});
  }
  // Brasília time with its offset ("2026-12-19T10:31:00-03:00").
  static std::string Agora() { return orvo::testing::DataHoraComFusoDeBrasilia(); }

  // The note as the replies carry it: the national NFS-e of the number, its DPS the RPS's.
  static json Nota(const json& e) {
    const std::string numero = e.value("numero", ""), chave = e.value("chave", "");
    const std::string nfse =
        "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe Id=\"NFS" + chave + "\">" +
        "<xLocEmi>" + kNome + "</xLocEmi><xLocPrestacao>" + kNome + "</xLocPrestacao><nNFSe>" + numero +
        "</nNFSe><cLocIncid>" + kCodigoMunicipio + "</cLocIncid><xLocIncid>" + kNome + "</xLocIncid>" +
        "<dhProc>" + e.value("data", "") + "</dhProc><DPS versao=\"1.00\"><infDPS Id=\"" + e.value("idDps", "") +
        "\"><tpAmb>2</tpAmb><serie>" + e.value("serie", "") + "</serie><nDPS>" + e.value("rps", "") +
        "</nDPS><prest><CNPJ>" + kCnpj + "</CNPJ></prest></infDPS></DPS></infNFSe></NFSe>";
    return json{{"tipoAmbiente", 2},
                {"versaoAplicativo", "HM2-homologacao"},
                {"dataHoraProcessamento", e.value("data", "")},
                {"idDps", e.value("idDps", "")},
                {"chaveAcesso", chave},
                {"nfseXmlGZipB64", foundation::EncodeBase64(foundation::ComprimirTextoGZip(nfse))}};
  }

  orvo::testing::CannedResponse Atender(const RecordedRequest& r, bool envio) {
    if (r.method != "POST" || r.target.find("?sys=TRB") == std::string::npos ||
        r.Header("Content-Type").rfind("application/json", 0) != 0)
      return Recusa(400, kPedidoInvalido, "Requisição inválida.");
    const json corpo = json::parse(r.body, nullptr, false);
    if (corpo.is_discarded() || !corpo.is_object()) return Recusa(400, kPedidoInvalido, "JSON inválido.");
    if (!envio) {
      if (corpo.size() != 1 || !corpo.contains("numeroRPS") || !corpo["numeroRPS"].is_string())
        return Recusa(400, kPedidoInvalido, "Informe o numeroRPS.");
      std::lock_guard<std::mutex> t(FTrava);
      for (const json& e : FEmitidas)
        if (e.value("rps", "") == corpo["numeroRPS"].get<std::string>()) return Resposta(200, Nota(e));
      return Recusa(404, kNfseNaoEncontrada, "NFS-e não encontrada para o RPS informado.");
    }
    if (corpo.size() != 1 || !corpo.contains("xml") || !corpo["xml"].is_string())
      return Recusa(400, kPedidoInvalido, "Informe o lote em xml.");
    return Receber(corpo["xml"].get<std::string>());
  }

  // The batch's RPS taken: refused with the first fault, or issued.
  orvo::testing::CannedResponse Receber(const std::string& lote) {
    if (std::string e = orvo::testing::ConferirAssinaturas(lote); !e.empty())
      return Recusa(400, kAssinaturaInvalida, "Assinatura inválida: " + e);
    // HM2's closing of each "Servico", checked by the layout and taken out for the model.
    static const std::regex fecho(
        "<cTribNac>([^<]*)</cTribNac>(?:<cNBS>([^<]*)</cNBS>)?<tribISSQN>([^<]*)</tribISSQN>"
        "(?:<tpImunidade>([^<]*)</tpImunidade>)?</Servico>");
    static const std::regex seis("[0-9]{6}"), nove("[0-9]{9}"), trib("[1-4]"), imunidade("[0-5]");
    size_t servicos = 0, fechados = 0;
    for (size_t p = lote.find("</Servico>"); p != std::string::npos; p = lote.find("</Servico>", p + 1)) ++servicos;
    for (std::sregex_iterator it(lote.begin(), lote.end(), fecho), fim; it != fim; ++it, ++fechados) {
      const std::smatch& m = *it;
      if (!std::regex_match(m[1].str(), seis)) return Recusa(400, kForaDoEsquema, "cTribNac deve ter 6 dígitos.");
      if (m[2].matched && !std::regex_match(m[2].str(), nove))
        return Recusa(400, kForaDoEsquema, "cNBS deve ter 9 dígitos.");
      if (!std::regex_match(m[3].str(), trib)) return Recusa(400, kForaDoEsquema, "tribISSQN inválido.");
      // The kind of immunity with an immunity ("2") and only then.
      if ((m[3].str() == "2") != m[4].matched || (m[4].matched && !std::regex_match(m[4].str(), imunidade)))
        return Recusa(400, kForaDoEsquema, "tpImunidade inválido.");
    }
    if (servicos == 0 || fechados != servicos)
      return Recusa(400, kForaDoEsquema, "Servico sem cTribNac e tribISSQN ao final.");
    const std::string modelo = std::regex_replace(lote, fecho, "</Servico>");
    const std::filesystem::path esquema =
        orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.03" / "nfse_v2-03 2016.xsd";
    if (std::string e = orvo::testing::ConferirEsquema(modelo, esquema); !e.empty())
      return Recusa(400, kForaDoEsquema, e);

    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(lote);
    using dfe::resposta::Filho;
    using dfe::resposta::Texto;
    const dfe::TOrvoXmlNode* loteRps = Filho(doc.Root(), "LoteRps");
    if (Texto(Filho(loteRps, "CpfCnpj"), "Cnpj") != kCnpj)
      return Recusa(400, kPrestadorDesconhecido, "Prestador não habilitado no município.");
    const dfe::TOrvoXmlNode* lista = Filho(loteRps, "ListaRps");
    const dfe::TOrvoXmlNodeArray rpss = lista ? lista->Childrens().FindAllAnyNs("Rps") : dfe::TOrvoXmlNodeArray{};
    if (rpss.size() != 1) return Recusa(400, kPedidoInvalido, "O lote deve ter um RPS.");
    const dfe::TOrvoXmlNode* id =
        Filho(Filho(Filho(rpss[0], "InfDeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
    const std::string rps = Texto(id, "Numero"), serie = Texto(id, "Serie");
    std::lock_guard<std::mutex> t(FTrava);
    for (const json& e : FEmitidas)
      if (e.value("rps", "") == rps && e.value("serie", "") == serie)
        return Recusa(400, kRpsJaInformado,
                      "RPS " + rps + " série " + serie + " já informado (NFS-e " + e.value("numero", "") + ").");
    const std::string numero = std::to_string(FEmitidas.size() + 1);
    const auto zeros = [](const std::string& v, size_t n) { return std::string(n - std::min(n, v.size()), '0') + v; };
    const std::string data = Agora();
    // The national access key: municipality, environment, issuer kind, CNPJ, number, year and
    // month, a code, a digit.
    const std::string chave = std::string(kCodigoMunicipio) + "2" + "2" + kCnpj + zeros(numero, 13) +
                              data.substr(2, 2) + data.substr(5, 2) + zeros(numero, 9) + "0";
    const std::string idDps = "DPS" + std::string(kCodigoMunicipio) + "2" + kCnpj + zeros(serie, 5) + zeros(rps, 15);
    FEmitidas.push_back(json{{"rps", rps}, {"serie", serie}, {"numero", numero}, {"chave", chave},
                             {"idDps", idDps}, {"data", data}});
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    return Resposta(201, Nota(FEmitidas.back()));
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<json> FEmitidas;
};

}  // namespace orvo::nfse::teste
