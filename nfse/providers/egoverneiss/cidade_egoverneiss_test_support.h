// nfse/providers/egoverneiss/cidade_egoverneiss_test_support.h — an eGoverneISS city as strict as
// the service, on the plain TLS port (no client certificate): the SOAP 1.1 operations of the contract
// "INotaFiscalEletronicaServico", each "tem:<Operation>" with the message as elements in
// "tem:request" and the answer inside "<Operation>Result". The issuer is known by the access key it
// was given, inside every message: a wrong key, a note out of the layout and a receipt (RPS) it issued
// before are refused with "Erro" true and the city's text, nothing issued. eGoverneISS publishes no
// schema: the city checks what the layout fixes, each note's elements in the layout's order with
// their sizes and forms (the marks "true"/"false", the municipality codes of seven digits, the
// values). One note (RTC_EmitirNFE) is issued at once and answered with its number, authenticator
// and link; a batch (RTC_EmitirNFELote) is taken whole, its notes issued, and answered with the
// batch's code at the end of its message, by which RTC_ConsultarLote answers them; RTC_ConsultarNFE
// answers the note of a receipt number, Cancelar cancels a note of the issuer once. What it issued is
// kept in its records folder ("emitidas.json") and read back when it starts again.
#pragma once
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeeGoverneISSDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "1600105";  // Amapá/AP
  static constexpr const char* kChaveAcesso = "5f0c2a9e-egoverne-homologacao-41";
  static constexpr const char* kRpsJaInformado = "ja emitido";
  using json = nlohmann::ordered_json;

  explicit CidadeeGoverneISSDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    Oferecer("Recepcionar", "RTC_EmitirNFELote", [this](const std::string& m) { return EmitirLote(m); });
    Oferecer("GerarNFSe", "RTC_EmitirNFE", [this](const std::string& m) { return Emitir(m); });
    Oferecer("ConsultarLote", "RTC_ConsultarLote", [this](const std::string& m) { return ConsultarLote(m); });
    Oferecer("ConsultarNFSeRps", "RTC_ConsultarNFE", [this](const std::string& m) { return ConsultarNFE(m); });
    Oferecer("CancelarNFSe", "Cancelar", [this](const std::string& m) { return Cancelar(m); });
  }

  // Its section of the municipality table: the municipality naming eGoverneISS 1.00 and an address
  // per operation.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "eGoverneISS";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Amapa";
    t.uf = "AP";
    for (const char* chave : {"Recepcionar", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.UrlSemCertificado(Caminho(chave));
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  static std::string Caminho(const std::string& chave) { return "/egoverneiss/" + chave; }

 private:
  using Elementos = leiaute_proprio::Elementos;
  using Campo = leiaute_proprio::Campo;
  using Forma = leiaute_proprio::Forma;

  void Oferecer(const std::string& chave, const std::string& operacao, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "tem:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = "http://tempuri.org/";
    op.carregador = {"request", Embalagem::Elementos, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = "xmlns=\"http://tempuri.org/\"";
    op.elementoResultado = operacao + "Result";
    FCidade.Oferecer(op, {[this, resposta = std::move(resposta)](const std::string& m) {
                       std::lock_guard<std::mutex> t(FTrava);
                       return resposta(m);
                     }},
                     Carga::Inline);
  }

  static std::string Recusa(const std::string& texto) {
    return "<Erro>true</Erro><MensagemErro>" + foundation::TraduzirEntidadesXml(texto) + "</MensagemErro>";
  }

  // The first fault of a note; empty when it keeps to the layout.
  static std::string ConferirNota(const Elementos& n) {
    const auto tf = [](const char* nome) { return Campo{nome, 5, Forma::VerdadeiroFalso}; };
    const auto opcional = [](const char* nome, size_t tamanho, Forma forma = Forma::Livre) {
      return Campo{nome, tamanho, forma, true};
    };
    const std::vector<Campo> nota = {
        {"Aliquota", 15, Forma::Decimal}, {"Atividade", 9, Forma::Preenchido}, {"ChaveAutenticacao", 36, Forma::Preenchido},
        opcional("CodObra", 15), opcional("DataRecibo", 10, Forma::Data), opcional("EqptoRecibo", 5),
        tf("Homologacao"), opcional("InformacoesAdicionais", 2300), opcional("NotaSubstituida", 10),
        tf("NotificarTomadorPorEmail"), opcional("NumeroCDC", 15), opcional("NumeroCei", 15),
        opcional("NumeroRecibo", 15, Forma::Digitos), tf("SimplesNacional"), tf("SubstituicaoTributaria"),
        {"BairroPrestacaoServico", 36, Forma::Livre}, {"CEPPrestacaoServico", 36, Forma::Livre},
        {"CidadePrestacaoServico", 36, Forma::Livre}, {"CodigoCidadeIBGEPrestacaoServico", 7, Forma::Digitos, false, 7},
        {"EnderecoPrestacaoServico", 36, Forma::Livre}, {"EstadoPrestacaoServico", 2, Forma::Preenchido, false, 2},
        {"NumeroPrestacaoServico", 36, Forma::Livre}, opcional("PaisPrestacaoServico", 36), tf("SemIncidenciaISS"),
        opcional("Tomador", 0, Forma::Grupo), tf("TomadorEstrangeiro"), {"Valor", 15, Forma::Decimal},
        opcional("ValorCSLL", 15, Forma::Decimal), opcional("ValorCOFINS", 15, Forma::Decimal),
        {"ValorDeducao", 15, Forma::Decimal}, opcional("ValorINSS", 15, Forma::Decimal),
        opcional("ValorIR", 15, Forma::Decimal), opcional("ValorOutrosImpostos", 15, Forma::Decimal),
        opcional("ValorPisPasep", 15, Forma::Decimal), opcional("ValorRepasse", 15, Forma::Decimal),
        opcional("ClassTrib", 6), opcional("CodigoNBS", 6), opcional("IdLocalIncidencia", 1, Forma::Digitos),
        {"IndOperacao", 6, Forma::Livre}};
    if (std::string e = leiaute_proprio::ConferirCampos(n, nota); !e.empty()) return e;
    const std::string tomador = leiaute_proprio::Valor(n, "Tomador");
    if (tomador.empty()) return {};
    Elementos t, endereco;
    if (!leiaute_proprio::Filhos(tomador, t) || t.empty()) return "Tomador fora do leiaute";
    const bool cpf = t[0].first == "CPF";
    const std::vector<Campo> campos = {
        {cpf ? "CPF" : "CNPJ", cpf ? 11u : 14u, Forma::Digitos, false, cpf ? 11u : 14u}, opcional("DDD", 3, Forma::Digitos),
        opcional("Email", 120), {"Endereco", 0, Forma::Grupo}, opcional("InscricaoMunicipal", 11),
        opcional("Nome", 120), opcional("Telefone", 8, Forma::Digitos)};
    if (std::string e = leiaute_proprio::ConferirCampos(t, campos); !e.empty()) return "Tomador: " + e;
    if (!leiaute_proprio::Filhos(leiaute_proprio::Valor(t, "Endereco"), endereco)) return "Endereco fora do leiaute";
    const std::vector<Campo> local = {
        {"Bairro", 50, Forma::Preenchido}, {"CEP", 8, Forma::Digitos, false, 8}, {"Cidade", 50, Forma::Preenchido},
        {"CodigoCidadeIBGE", 7, Forma::Digitos, false, 7}, opcional("Complemento", 30), {"Estado", 2, Forma::Preenchido, false, 2},
        {"Logradouro", 50, Forma::Preenchido}, {"Numero", 9, Forma::Preenchido}, {"Pais", 8, Forma::Preenchido},
        opcional("TipoLogradouro", 10)};
    if (std::string e = leiaute_proprio::ConferirCampos(endereco, local); !e.empty()) return "Endereco: " + e;
    return {};
  }

  // The first fault of the notes, each checked with the access key it carries; the notes to
  // issue otherwise.
  std::string Conferir(const std::vector<Elementos>& ANotas) const {
    std::vector<std::string> recibos;
    for (const Elementos& n : ANotas) {
      if (leiaute_proprio::Valor(n, "ChaveAutenticacao") != kChaveAcesso) return "Chave de autenticacao invalida";
      if (std::string e = ConferirNota(n); !e.empty()) return e;
      const std::string recibo = leiaute_proprio::Valor(n, "NumeroRecibo");
      if (recibo.empty()) continue;
      for (const json& e : FEmitidas)
        if (e["recibo"] == recibo) return "Recibo " + recibo + " " + kRpsJaInformado;
      for (const std::string& r : recibos)
        if (r == recibo) return "Recibo " + recibo + " " + kRpsJaInformado;
      recibos.push_back(recibo);
    }
    return {};
  }

  // The notes issued, numbered after the city's last, recorded under the batch code given.
  std::vector<json> EmitirNotas(const std::vector<Elementos>& ANotas, const std::string& ALote) {
    std::vector<json> novas;
    for (const Elementos& n : ANotas) {
      const std::string numero = std::to_string(3001 + FEmitidas.size());
      FEmitidas.push_back(json{{"recibo", leiaute_proprio::Valor(n, "NumeroRecibo")},
                               {"numero", numero},
                               {"autenticador", "EG" + numero + "K"},
                               {"lote", ALote},
                               {"cancelada", false}});
      novas.push_back(FEmitidas.back());
    }
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    return novas;
  }

  static std::string Link(const json& e) {
    return "https://egoverne.homologacao.local/nfe?n=" + e["numero"].get<std::string>() + "&amp;c=" +
           e["autenticador"].get<std::string>();
  }

  std::string Emitir(const std::string& m) {
    Elementos raiz, nota;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "NotaFiscal_RTC" ||
        !leiaute_proprio::Filhos(raiz[0].second, nota))
      return Recusa("Requisicao fora do leiaute");
    if (std::string e = Conferir({nota}); !e.empty()) return Recusa(e);
    const json e = EmitirNotas({nota}, "").front();
    return "<Erro>false</Erro><NotaFiscalGerada><Numero>" + e["numero"].get<std::string>() + "</Numero><Autenticador>" +
           e["autenticador"].get<std::string>() + "</Autenticador><Link>" + Link(e) + "</Link></NotaFiscalGerada>";
  }

  std::string EmitirLote(const std::string& m) {
    Elementos raiz, lote, notas;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "Notas" ||
        !leiaute_proprio::Filhos(raiz[0].second, lote) || lote.size() != 3 || lote[0].first != "ChaveAutenticacao" ||
        lote[1].first != "EmailContato" || lote[2].first != "Notas" || !leiaute_proprio::Filhos(lote[2].second, notas) ||
        notas.empty())
      return Recusa("Lote fora do leiaute");
    if (lote[0].second != kChaveAcesso) return Recusa("Chave de autenticacao invalida");
    std::vector<Elementos> lidas;
    for (const auto& [nome, conteudo] : notas) {
      Elementos n;
      if (nome != "NotaFiscalLote_RTC_DTO" || !leiaute_proprio::Filhos(conteudo, n)) return Recusa("Nota fora do leiaute");
      lidas.push_back(n);
    }
    if (std::string e = Conferir(lidas); !e.empty()) return Recusa(e);
    const std::string codigo = std::to_string(70001 + FEmitidas.size());
    EmitirNotas(lidas, codigo);
    return "<Erro>false</Erro><Mensagem>Lote recebido e processado. Codigo do lote: " + codigo + "</Mensagem>";
  }

  // The access key of a query or cancellation, first of its elements.
  static bool ChaveCerta(const Elementos& AElementos) {
    return !AElementos.empty() && AElementos[0].first == "ChaveAutenticacao" && AElementos[0].second == kChaveAcesso;
  }

  std::string ConsultarLote(const std::string& m) {
    Elementos e;
    if (!leiaute_proprio::Filhos(m, e) || e.size() != 2 || e[1].first != "CodigoLote") return Recusa("Requisicao fora do leiaute");
    if (!ChaveCerta(e)) return Recusa("Chave de autenticacao invalida");
    std::string notas;
    for (const json& n : FEmitidas)
      if (n["lote"] == e[1].second)
        notas += "<NotaFiscalLoteGeradaDTO><Numero>" + n["numero"].get<std::string>() + "</Numero><Autenticador>" +
                 n["autenticador"].get<std::string>() + "</Autenticador><Link>" + Link(n) + "</Link></NotaFiscalLoteGeradaDTO>";
    if (notas.empty()) return Recusa("Lote " + e[1].second + " nao encontrado");
    return "<Erro>false</Erro><NotasGeradas>" + notas + "</NotasGeradas>";
  }

  std::string ConsultarNFE(const std::string& m) {
    Elementos e;
    if (!leiaute_proprio::Filhos(m, e) || e.size() != 2 || e[1].first != "NumeroReciboUnico")
      return Recusa("Requisicao fora do leiaute");
    if (!ChaveCerta(e)) return Recusa("Chave de autenticacao invalida");
    for (const json& n : FEmitidas)
      if (n["recibo"] == e[1].second)
        return "<Erro>false</Erro><NotasGeradas><NotaFiscalConsultaDTO><Numero>" + n["numero"].get<std::string>() +
               "</Numero><CodigoAutenticidade>" + n["autenticador"].get<std::string>() + "</CodigoAutenticidade><LinkNFE>" +
               Link(n) + "</LinkNFE>" + (n["cancelada"].get<bool>() ? "<MensagemErro>Nota cancelada</MensagemErro>" : "") +
               "</NotaFiscalConsultaDTO></NotasGeradas>";
    return Recusa("Recibo " + e[1].second + " nao encontrado");
  }

  std::string Cancelar(const std::string& m) {
    Elementos e;
    if (!leiaute_proprio::Filhos(m, e) || e.size() != 3 || e[1].first != "Homologacao" || e[2].first != "NumeroNota")
      return Recusa("Requisicao fora do leiaute");
    if (!ChaveCerta(e)) return Recusa("Chave de autenticacao invalida");
    for (json& n : FEmitidas) {
      if (n["numero"] != e[2].second) continue;
      if (n["cancelada"].get<bool>()) return Recusa("Nota " + e[2].second + " ja cancelada");
      n["cancelada"] = true;
      if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
      return "<Erro>false</Erro><Mensagem>Nota " + e[2].second + " cancelada</Mensagem>";
    }
    return Recusa("Nota " + e[2].second + " nao encontrada");
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<json> FEmitidas;
};

}  // namespace orvo::nfse::teste
