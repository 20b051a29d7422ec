// nfse/providers/giap/cidade_giap_test_support.h — a city of Giap's system as strict as the
// service, one class for its three rows (Giap 1.00, Giap 1.01 and Intertec, Giap's system under
// another name), on the plain TLS port: plain XML posted as "application/xml" to each operation's
// address, the issuer known by its municipal registration and authorisation key in the two headers
// "Authorization: <registration>-<key>" and "postman-token: <key>". A wrong key is refused with the
// status 401 inside the reply, a note out of the layout, an issuer it does not know and an RPS it
// issued before with 406 and the city's text, nothing issued. The 1.00 send is Giap's own "nfe" of
// "notaFiscal" documents; Giap publishes no schema of it, so the city checks what the layout fixes:
// each group's elements in the layout's order with their sizes (the description and the remarks up
// to 4,000 characters) and forms. The 1.01 send is the signed ABRASF 1.00 batch in Ginfes's v03
// namespaces, checked against Ginfes's published v03 schema and its signature verified. Each RPS of a
// send is issued at once and answered as a "notaFiscal" with its number, verification code and link;
// the query by verification code and the cancellation (once) answer from what the city issued, kept
// in its records folder ("emitidas.json") and read back when it starts again. Each operation has
// its address, and one more address serves them all by the request's root.
#pragma once
#include <cctype>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

class CidadeGiapDeTeste {
 public:
  static constexpr const char* kInscricao = "123456";  // the test company's registration
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kChaveAutorizacao = "giap-chave-homologacao-9Tz";
  static constexpr const char* kRpsJaInformado = "ja informado";
  using json = nlohmann::ordered_json;

  // The city of the provider's section name ("Giap", "Intertec") and version ("1.00", "1.01") in
  // the municipality; what it issues kept in ARegistros.
  CidadeGiapDeTeste(std::string AProvedor, std::string AVersao, std::string ACodigo, std::string ANome,
                    std::filesystem::path ARegistros)
      : FProvedor(std::move(AProvedor)), FVersao(std::move(AVersao)), FCodigo(std::move(ACodigo)),
        FNome(std::move(ANome)), FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    Oferecer(Caminho("Recepcionar"), [this](const std::string& m) { return Enviar(m); });
    Oferecer(Caminho("ConsultarNFSeRps"), [this](const std::string& m) { return Consultar(m); });
    Oferecer(Caminho("CancelarNFSe"), [this](const std::string& m) { return Cancelar(m); });
    // One address for every operation, as a city list of one address per municipality names it:
    // the request's root tells the operation ("consulta" the query, "nfe" holding "cancelaNota"
    // the cancellation, any other the send).
    Oferecer(CaminhoUnico(), [this](const std::string& m) {
      Elementos raiz, nfe;
      if (leiaute_proprio::Filhos(m, raiz) && raiz.size() == 1 && raiz[0].first == "consulta") return Consultar(m);
      if (leiaute_proprio::Filhos(m, raiz) && raiz.size() == 1 && raiz[0].first == "nfe" &&
          leiaute_proprio::Filhos(raiz[0].second, nfe) && nfe.size() == 1 && nfe[0].first == "cancelaNota")
        return Cancelar(m);
      return Enviar(m);
    });
  }

  // Its section of the municipality table: the municipality naming the provider, the version and
  // an address per operation.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = FProvedor;
    t.versao = FVersao;
    t.codigoIBGE = FCodigo;
    t.nome = FNome;
    t.uf = "AP";
    for (const char* chave : {"Recepcionar", "ConsultarNFSeRps", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.UrlSemCertificado(Caminho(chave));
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  std::string Caminho(const std::string& chave) const { return "/giap/" + FCodigo + "/" + chave; }
  std::string CaminhoUnico() const { return "/giap/" + FCodigo + "/ws"; }
  std::string UrlUnica() { return FCidade.UrlSemCertificado(CaminhoUnico()); }

 private:
  using Elementos = leiaute_proprio::Elementos;
  using Campo = leiaute_proprio::Campo;
  using Forma = leiaute_proprio::Forma;

  // The request's lines: the content type and the two headers of the issuer's key (their names in
  // any letter case, as HTTP takes them); what is wrong, empty when they may pass.
  static std::string ConferirChave(const RecordedRequest& r) {
    int autorizacao = 0, token = 0;
    for (const std::string& linha : r.header_lines) {
      const size_t dois = linha.find(':');
      if (dois == std::string::npos) continue;
      std::string nome = linha.substr(0, dois);
      for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const size_t inicio = linha.find_first_not_of(" \t", dois + 1);
      const std::string valor = inicio == std::string::npos ? "" : linha.substr(inicio);
      if (nome == "authorization" && valor == std::string(kInscricao) + "-" + kChaveAutorizacao) ++autorizacao;
      if (nome == "postman-token" && valor == kChaveAutorizacao) ++token;
    }
    return autorizacao == 1 && token == 1 ? "" : "Chave de autorizacao invalida";
  }

  void Oferecer(const std::string& caminho, std::function<std::string(const std::string&)> responder) {
    FCidade.Servico.server().Route(caminho, [this, responder = std::move(responder)](const RecordedRequest& r) {
      std::lock_guard<std::mutex> t(FTrava);
      const auto resposta = [](const std::string& corpo) {
        return orvo::testing::RespostaCrua("application/xml; charset=utf-8",
                                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeResposta>" + corpo +
                                               "</nfeResposta>");
      };
      if (r.method != "POST" || r.Header("Content-Type").rfind("application/xml", 0) != 0)
        return resposta(Recusa("415", "Envie o XML por POST como application/xml"));
      if (const std::string e = ConferirChave(r); !e.empty()) return resposta(Recusa("401", e));
      return resposta(responder(r.body));
    });
  }

  static std::string Recusa(const std::string& status, const std::string& texto) {
    return "<notaFiscal><statusEmissao>" + status + "</statusEmissao><messages>" +
           foundation::TraduzirEntidadesXml(texto) + "</messages></notaFiscal>";
  }
  static std::string Texto(const std::string& AConteudo) {
    std::string motivo;
    return orvo::testing::DecodificarTextoXml(AConteudo, motivo);
  }

  // The first fault of a 1.00 "notaFiscal"; empty when it keeps to the layout.
  static std::string ConferirNota100(const Elementos& n) {
    const auto opcional = [](const char* nome, size_t tamanho, Forma forma = Forma::Livre) {
      return Campo{nome, tamanho, forma, true};
    };
    if (std::string e = leiaute_proprio::ConferirCampos(
            n, {{"dadosPrestador", 0, Forma::Grupo}, {"dadosServico", 0, Forma::Grupo},
                {"dadosTomador", 0, Forma::Grupo}, {"detalheServico", 0, Forma::Grupo}});
        !e.empty())
      return e;
    Elementos prestador, servico, tomador, detalhe, item;
    leiaute_proprio::Filhos(leiaute_proprio::Valor(n, "dadosPrestador"), prestador);
    leiaute_proprio::Filhos(leiaute_proprio::Valor(n, "dadosServico"), servico);
    leiaute_proprio::Filhos(leiaute_proprio::Valor(n, "dadosTomador"), tomador);
    leiaute_proprio::Filhos(leiaute_proprio::Valor(n, "detalheServico"), detalhe);
    leiaute_proprio::Filhos(leiaute_proprio::Valor(detalhe, "item"), item);
    const struct {
      const char* grupo;
      const Elementos& elementos;
      std::vector<Campo> campos;
    } grupos[] = {
        {"dadosPrestador", prestador,
         {{"dataEmissao", 21, Forma::Preenchido}, {"im", 11, Forma::Preenchido}, {"numeroRps", 11, Forma::Digitos},
          opcional("loteRps", 11), opcional("numeroNota", 11), opcional("codigoVerificacao", 11), opcional("link", 11)}},
        {"dadosServico", servico,
         {{"bairro", 25, Forma::Livre}, {"cep", 9, Forma::Livre}, {"cidade", 30, Forma::Livre},
          opcional("complemento", 30), {"logradouro", 50, Forma::Livre}, {"numero", 10, Forma::Livre},
          {"pais", 9, Forma::Livre}, {"uf", 2, Forma::Livre}}},
        {"dadosTomador", tomador,
         {{"bairro", 25, Forma::Livre}, {"cep", 9, Forma::Livre}, {"cidade", 50, Forma::Livre},
          opcional("complemento", 30), {"documento", 14, Forma::Digitos, false, 11}, {"email", 14, Forma::Livre},
          opcional("ie", 14, Forma::Digitos), {"logradouro", 50, Forma::Livre}, {"nomeTomador", 120, Forma::Preenchido},
          {"numero", 10, Forma::Livre}, {"pais", 9, Forma::Livre}, {"tipoDoc", 1, Forma::Preenchido},
          {"uf", 2, Forma::Livre}}},
        {"detalheServico", detalhe,
         {{"cofins", 15, Forma::Decimal}, {"csll", 15, Forma::Decimal}, {"deducaoMaterial", 15, Forma::Decimal},
          {"descontoIncondicional", 15, Forma::Decimal}, {"inss", 15, Forma::Decimal}, {"ir", 15, Forma::Decimal},
          {"issRetido", 1, Forma::Digitos}, {"item", 0, Forma::Grupo}, {"obs", 4000, Forma::Livre},
          {"pisPasep", 15, Forma::Decimal}}},
        {"item", item,
         {{"aliquota", 15, Forma::Decimal}, opcional("cnae", 8, Forma::Digitos), opcional("nbs", 9, Forma::Digitos),
          {"codigo", 4, Forma::Digitos}, {"descricao", 4000, Forma::Preenchido}, {"valor", 15, Forma::Decimal}}},
    };
    for (const auto& g : grupos)
      if (std::string e = leiaute_proprio::ConferirCampos(g.elementos, g.campos); !e.empty())
        return std::string(g.grupo) + ": " + e;
    const std::string documento = leiaute_proprio::Valor(tomador, "documento");
    if (leiaute_proprio::Valor(tomador, "tipoDoc") != (documento.size() == 11 ? "F" : "J")) return "tipoDoc invalido";
    return {};
  }

  // The RPS of a send, each its number and the issuer's registration; a fault in `motivo`.
  std::vector<std::pair<std::string, std::string>> RpsDoEnvio(const std::string& m, std::string& motivo) const {
    std::vector<std::pair<std::string, std::string>> rps;
    if (FVersao == "1.01") {
      motivo = orvo::testing::ConferirEsquema(m, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                     "Ginfes" / "servico_enviar_lote_rps_envio_v03.xsd");
      if (motivo.empty() && m.find("<Signature") == std::string::npos) motivo = "Lote sem assinatura";
      if (motivo.empty()) motivo = orvo::testing::ConferirAssinaturas(m);
      if (!motivo.empty()) return {};
      static const std::regex infRps("<(\\w+:)?InfRps[ >].*?</(\\w+:)?InfRps>");
      static const std::regex numero("<(\\w+:)?IdentificacaoRps><(\\w+:)?Numero>([0-9]+)</");
      static const std::regex inscricao("<(\\w+:)?Prestador>.*?<(\\w+:)?InscricaoMunicipal>([^<]*)</");
      for (auto it = std::sregex_iterator(m.begin(), m.end(), infRps); it != std::sregex_iterator(); ++it) {
        const std::string texto = it->str();
        std::smatch n, i;
        std::regex_search(texto, n, numero);
        std::regex_search(texto, i, inscricao);
        rps.emplace_back(n[3].str(), i[3].str());
      }
      if (rps.empty()) motivo = "Lote sem RPS";
      return rps;
    }
    Elementos raiz, notas;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "nfe" ||
        !leiaute_proprio::Filhos(raiz[0].second, notas) || notas.empty()) {
      motivo = "Envio fora do leiaute";
      return {};
    }
    for (const auto& [nome, conteudo] : notas) {
      Elementos n, prestador;
      if (nome != "notaFiscal" || !leiaute_proprio::Filhos(conteudo, n)) {
        motivo = "notaFiscal fora do leiaute";
        return {};
      }
      motivo = ConferirNota100(n);
      if (!motivo.empty()) return {};
      leiaute_proprio::Filhos(leiaute_proprio::Valor(n, "dadosPrestador"), prestador);
      rps.emplace_back(leiaute_proprio::Valor(prestador, "numeroRps"), Texto(leiaute_proprio::Valor(prestador, "im")));
    }
    return rps;
  }

  static std::string Link(const json& e) {
    return "https://giap.homologacao.local/nfse?n=" + e["numero"].get<std::string>() + "&amp;c=" +
           e["codigo"].get<std::string>();
  }

  std::string Enviar(const std::string& m) {
    std::string motivo;
    const auto rps = RpsDoEnvio(m, motivo);
    if (!motivo.empty()) return Recusa("406", motivo);
    std::vector<std::string> vistos;
    for (const auto& [numero, inscricao] : rps) {
      if (foundation::FiltrarDigitos(inscricao) != kInscricao) return Recusa("406", "Prestador nao cadastrado");
      for (const json& e : FEmitidas)
        if (e["rps"] == numero) return Recusa("406", "RPS " + numero + " " + kRpsJaInformado);
      for (const std::string& v : vistos)
        if (v == numero) return Recusa("406", "RPS " + numero + " " + kRpsJaInformado);
      vistos.push_back(numero);
    }
    std::string notas;
    for (const std::string& numero : vistos) {
      const std::string nota = std::to_string(4001 + FEmitidas.size());
      FEmitidas.push_back(json{{"rps", numero}, {"numero", nota}, {"codigo", "GP" + nota}, {"cancelada", false}});
      notas += "<notaFiscal><statusEmissao>200</statusEmissao><numeroNota>" + nota + "</numeroNota><codigoVerificacao>" +
               FEmitidas.back()["codigo"].get<std::string>() + "</codigoVerificacao><link>" + Link(FEmitidas.back()) +
               "</link><numeroRps>" + numero + "</numeroRps><messages>Nota emitida</messages></notaFiscal>";
    }
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    return notas;
  }

  std::string Consultar(const std::string& m) {
    Elementos raiz, c;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "consulta" ||
        !leiaute_proprio::Filhos(raiz[0].second, c) || leiaute_proprio::Valor(c, "inscricaoMunicipal") != kInscricao)
      return Recusa("406", "Consulta fora do leiaute");
    const std::string codigo = Texto(leiaute_proprio::Valor(c, "codigoVerificacao"));
    const std::string marca = FVersao == "1.01" ? "codigoVerificacao" : "codVerificacao";
    for (const json& e : FEmitidas)
      if (e["codigo"] == codigo)
        return "<" + marca + ">" + codigo + "</" + marca + "><notaExiste>" +
               (e["cancelada"].get<bool>() ? "Cancelada" : "Sim") + "</notaExiste><numeroNota>" +
               e["numero"].get<std::string>() + "</numeroNota><wsLink>" + Link(e) + "</wsLink>";
    return "<" + marca + ">" + foundation::TraduzirEntidadesXml(codigo) + "</" + marca + "><notaExiste>Nao</notaExiste>";
  }

  std::string Cancelar(const std::string& m) {
    Elementos raiz, nfe, c;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "nfe" ||
        !leiaute_proprio::Filhos(raiz[0].second, nfe) || nfe.size() != 1 || nfe[0].first != "cancelaNota" ||
        !leiaute_proprio::Filhos(nfe[0].second, c) || leiaute_proprio::Valor(c, "codigoMotivo").empty())
      return Recusa("406", "Cancelamento fora do leiaute");
    const std::string numero = leiaute_proprio::Valor(c, "numeroNota");
    for (json& e : FEmitidas) {
      if (e["numero"] != numero) continue;
      if (e["cancelada"].get<bool>()) return Recusa("406", "Nota " + numero + " ja cancelada");
      e["cancelada"] = true;
      if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
      return "<notaFiscal><statusEmissao>200</statusEmissao><numeroNota>" + numero +
             "</numeroNota><messages>Nota cancelada</messages></notaFiscal>";
    }
    return Recusa("406", "Nota " + numero + " nao encontrada");
  }

  std::string FProvedor, FVersao, FCodigo, FNome;
  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<json> FEmitidas;
};

}  // namespace orvo::nfse::teste
