// nfse/providers/assessorpublico/cidade_assessorpublico_test_support.h — an AssessorPublico city as
// strict as the service, on the plain TLS port (no client certificate): its one SOAP 1.1 operation
// "Nfse.Execute" (action "nfseaction/ANFSE.Execute", in the namespace "nfse", by the prefix "nfse" or
// as the default namespace) carrying the
// operation number (1 send, 2 cancellation, 3 batch query, 4 NFS-e query), the web-service user, the
// lower-case hex MD5 of the password's Windows-1252 bytes and the request escaped in "Webxml". A wrong
// login, an issuer it does not know, a request whose kind is not the operation's number, a note out of
// the layout and an RPS it issued before are refused with "INCONSISTENCIA" messages, nothing issued.
// AssessorPublico publishes no schema: the city checks what the layout fixes, each NOTA's elements in
// the layout's order with their sizes, the ones it cannot do without filled, numbers, values, dates
// and marks in their forms (the time of an RPS issued at midnight
// empty, as the writer leaves it), one to ten services. A batch is taken whole (its protocol answered) and
// its notes are issued at once, numbered after the city's last; the batch query (by the batch number
// of the issuer's last batch of that number) and the NFS-e query answer them as "NOTA" documents, the
// cancellation cancels an NFS-e of the issuer once; each note carries the data of the RPS it was
// issued from (taker, service, values). What it issued is kept in its records folder
// ("emitidas.json") and read back when it starts again.
#pragma once
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

class CidadeAssessorPublicoDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "1600055";  // Serra do Navio/AP
  static constexpr const char* kInscricao = "123456";          // the test company's registration
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kUsuario = "loja.assessor";
  static constexpr const char* kSenha = "assessor-homologacao-4";
  static constexpr const char* kCaminho = "/issonline/servlet/anfse";
  static constexpr const char* kRpsJaInformado = "RPS ja informado";
  using json = nlohmann::ordered_json;

  // Given a records folder, the notes it issued are kept there ("emitidas.json") and read back now.
  explicit CidadeAssessorPublicoDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    FCidade.Servico.server().Route(kCaminho, [this](const RecordedRequest& r) { return Receber(r); });
  }

  // Its section of the municipality table: the municipality naming AssessorPublico 1.00 and its
  // one address for every service.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "AssessorPublico";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Serra do Navio";
    t.uf = "AP";
    for (const char* chave : {"Recepcionar", "ConsultarLote", "ConsultarNFSe", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.UrlSemCertificado(kCaminho);
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  std::vector<json> Emitidas() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FEmitidas;
  }

 private:
  using Elementos = std::vector<std::pair<std::string, std::string>>;

  // The child elements of a fragment, in order, each with its content as written; false when the
  // fragment is anything else (text between elements, an element not closed).
  static bool Filhos(const std::string& AXml, Elementos& AFilhos) {
    static const std::regex abre("\\s*<([A-Z]+)(/?)>");
    size_t i = 0;
    while (i < AXml.size()) {
      std::smatch m;
      const std::string resto = AXml.substr(i);
      if (resto.find_first_not_of(" \t\r\n") == std::string::npos) break;
      if (!std::regex_search(resto, m, abre, std::regex_constants::match_continuous)) return false;
      const std::string nome = m[1].str();
      i += static_cast<size_t>(m.length(0));
      if (m[2].length() > 0) {
        AFilhos.emplace_back(nome, "");
        continue;
      }
      const size_t fim = AXml.find("</" + nome + ">", i);
      if (fim == std::string::npos) return false;
      AFilhos.emplace_back(nome, AXml.substr(i, fim - i));
      i = fim + nome.size() + 3;
    }
    return true;
  }
  static std::string Valor(const Elementos& AFilhos, const std::string& ANome) {
    for (const auto& [nome, valor] : AFilhos)
      if (nome == ANome) return valor;
    return {};
  }
  // The text of an element's content (the five entities and numeric references decoded); empty
  // with `motivo` set when it holds markup.
  static std::string Texto(const std::string& AConteudo, std::string& motivo) {
    if (AConteudo.find('<') != std::string::npos) {
      motivo = "elemento dentro de um campo";
      return {};
    }
    return orvo::testing::DecodificarTextoXml(AConteudo, motivo);
  }

  enum class Forma { Livre, Preenchido, Digitos, Decimal, Data, Hora, SimNao, Local };
  struct Campo {
    const char* nome;
    size_t tamanho;
    Forma forma;
    bool opcional = false;
  };

  // What is wrong with the value in the form; empty when nothing.
  static std::string ConferirForma(const Campo& c, const std::string& v) {
    static const std::regex digitos("[0-9]+"), decimal("[0-9]{1,12}\\.[0-9]{2}"),
        data("(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/(19|20)[0-9]{2}"), hora("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
    const std::string nome = c.nome;
    if (v.size() > c.tamanho) return nome + " excede " + std::to_string(c.tamanho) + " caracteres";
    switch (c.forma) {
      case Forma::Livre: return {};
      case Forma::Preenchido: return v.empty() ? nome + " nao informado" : "";
      case Forma::Digitos: return std::regex_match(v, digitos) ? "" : nome + " invalido";
      case Forma::Decimal: return std::regex_match(v, decimal) ? "" : nome + " invalido";
      case Forma::Data: return std::regex_match(v, data) ? "" : nome + " invalida";
      // The writer leaves a midnight time empty, as every time field of its kind.
      case Forma::Hora: return v.empty() || std::regex_match(v, hora) ? "" : nome + " invalida";
      case Forma::SimNao: return v == "S" || v == "N" ? "" : nome + " invalido";
      case Forma::Local: return v == "D" || v == "F" ? "" : nome + " invalido";
    }
    return {};
  }

  // The elements in the layout's order against the fields; the first fault, empty when none.
  static std::string ConferirCampos(const Elementos& AFilhos, const std::vector<Campo>& ACampos, size_t& i) {
    for (const Campo& c : ACampos) {
      if (i >= AFilhos.size() || AFilhos[i].first != c.nome) {
        if (c.opcional) continue;
        return std::string("Elemento ") + c.nome + " esperado" +
               (i < AFilhos.size() ? " onde esta " + AFilhos[i].first : std::string());
      }
      std::string motivo;
      const std::string v = Texto(AFilhos[i].second, motivo);
      if (!motivo.empty()) return std::string(c.nome) + ": " + motivo;
      if (std::string e = ConferirForma(c, v); !e.empty()) return e;
      ++i;
    }
    return {};
  }

  // The first fault of a NOTA of a batch; empty when it keeps to the layout.
  static std::string ConferirNota(const Elementos& n) {
    const std::vector<Campo> cabeca = {
        {"LOTE", 15, Forma::Digitos},        {"SEQUENCIA", 15, Forma::Digitos}, {"DATAEMISSAO", 10, Forma::Data},
        {"HORAEMISSAO", 8, Forma::Hora},     {"LOCAL", 1, Forma::Local},        {"UFFORA", 2, Forma::Preenchido, true},
        {"MUNICIPIOFORA", 7, Forma::Digitos, true},
        {"SITUACAO", 4, Forma::Digitos},     {"RETIDO", 1, Forma::SimNao},      {"ATIVIDADE", 10, Forma::Livre},
        {"ALIQUOTAAPLICADA", 5, Forma::Decimal}, {"DEDUCAO", 15, Forma::Decimal}, {"IMPOSTO", 15, Forma::Decimal},
        {"RETENCAO", 15, Forma::Decimal},    {"OBSERVACAO", 1000, Forma::Livre}, {"CPFCNPJ", 14, Forma::Digitos},
        {"RGIE", 14, Forma::Livre},          {"NOMERAZAO", 60, Forma::Preenchido}, {"NOMEFANTASIA", 60, Forma::Livre},
        {"MUNICIPIO", 7, Forma::Digitos},    {"BAIRRO", 60, Forma::Livre},      {"CEP", 10, Forma::Livre},
        {"PREFIXO", 10, Forma::Livre},       {"LOGRADOURO", 60, Forma::Livre},  {"COMPLEMENTO", 60, Forma::Livre},
        {"NUMERO", 10, Forma::Livre},        {"EMAIL", 100, Forma::Livre},      {"DENTROPAIS", 1, Forma::SimNao},
        {"DATAVENCIMENTO", 10, Forma::Data, true}, {"PIS", 15, Forma::Decimal}, {"RETPIS", 1, Forma::SimNao, true},
        {"COFINS", 15, Forma::Decimal},      {"RETCOFINS", 1, Forma::SimNao, true}, {"INSS", 15, Forma::Decimal},
        {"RETINSS", 1, Forma::SimNao, true}, {"IR", 15, Forma::Decimal},        {"RETIR", 1, Forma::SimNao, true},
        {"CSLL", 15, Forma::Decimal},        {"RETCSLL", 1, Forma::SimNao, true}};
    size_t i = 0;
    if (std::string e = ConferirCampos(n, cabeca, i); !e.empty()) return e;
    const std::string cpfcnpj = Valor(n, "CPFCNPJ");
    if (cpfcnpj.size() != 11 && cpfcnpj.size() != 14) return "CPFCNPJ invalido";
    if ((Valor(n, "LOCAL") == "F") != !Valor(n, "UFFORA").empty()) return "UFFORA e MUNICIPIOFORA conforme LOCAL";
    if (i >= n.size() || n[i].first != "SERVICOS") return "Elemento SERVICOS esperado";
    if (i + 1 != n.size()) return "Elemento " + n[i + 1].first + " fora do leiaute";
    Elementos servicos;
    if (!Filhos(n[i].second, servicos) || servicos.empty() || servicos.size() > 10)
      return "SERVICOS deve ter de 1 a 10 SERVICO";
    const std::vector<Campo> servico = {{"DESCRICAO", 60, Forma::Preenchido},
                                        {"VALORUNIT", 15, Forma::Decimal},
                                        {"QUANTIDADE", 10, Forma::Decimal},
                                        {"DESCONTO", 10, Forma::Decimal}};
    for (const auto& [nome, conteudo] : servicos) {
      Elementos campos;
      if (nome != "SERVICO" || !Filhos(conteudo, campos)) return "SERVICO fora do leiaute";
      size_t j = 0;
      if (std::string e = ConferirCampos(campos, servico, j); !e.empty()) return "SERVICO: " + e;
      if (j != campos.size()) return "SERVICO: elemento " + campos[j].first + " fora do leiaute";
    }
    return {};
  }

  static std::string Inconsistencias(const std::vector<std::string>& AErros) {
    std::string r = "<NFSE>";
    for (const std::string& e : AErros)
      r += "<INCONSISTENCIA><ERRO>" + foundation::TraduzirEntidadesXml(e) + "</ERRO></INCONSISTENCIA>";
    return r + "</NFSE>";
  }

  // The data of the RPS the note was issued from, as the NFS-e names them: the activity and the
  // values (the base the services' total less the deduction, the ISS the base at the rate), the
  // description, the taker and the services. Empty for a note kept before the city kept them.
  static std::string DadosEnviados(const json& e) {
    if (!e.contains("enviada")) return {};
    const json& n = e["enviada"];
    const auto texto = [&n](const char* nome) { return foundation::TraduzirEntidadesXml(n.value(nome, std::string())); };
    const auto elemento = [](const char* nome, const std::string& valor) {
      return std::string("<") + nome + ">" + valor + "</" + nome + ">";
    };
    const double aliquota = std::stod(n.value("ALIQUOTAAPLICADA", std::string("0")));
    const double base = std::stod(e["total"].get<std::string>()) - std::stod(n.value("DEDUCAO", std::string("0")));
    char base_texto[32], imposto[32];
    std::snprintf(base_texto, sizeof base_texto, "%.2f", base);
    std::snprintf(imposto, sizeof imposto, "%.2f", base * aliquota / 100.0);
    std::string r = elemento("ATIVCOD", texto("ATIVIDADE")) + elemento("ALIQUOTA", texto("ALIQUOTAAPLICADA")) +
                    elemento("BASECALC", base_texto) + elemento("IMPOSTO", imposto) + elemento("DEDUCAO", texto("DEDUCAO")) +
                    elemento("RETENCAO", texto("RETENCAO"));
    for (const char* tributo : {"PIS", "COFINS", "INSS", "IR", "CSLL"}) r += elemento(tributo, texto(tributo));
    r += elemento("OBSSERVICO", texto("OBSERVACAO")) + elemento("TOMCPFCNPJ", texto("CPFCNPJ")) +
         elemento("TOMNOMERAZAO", texto("NOMERAZAO")) + elemento("TOMPREFIXODESC", texto("PREFIXO")) +
         elemento("TOMLOGDESC", texto("LOGRADOURO")) + elemento("TOMNUMERO", texto("NUMERO")) +
         elemento("TOMBAIRRODESC", texto("BAIRRO")) + elemento("TOMMUNICIPIOCOD", texto("MUNICIPIO")) +
         elemento("TOMCEP", texto("CEP")) + "<SERVICOS>";
    for (const json& s : n.value("servicos", json::array()))
      r += "<SERVICO>" + elemento("DESCRICAO", foundation::TraduzirEntidadesXml(s["DESCRICAO"].get<std::string>())) +
           elemento("QUANTIDADE", s["QUANTIDADE"].get<std::string>()) +
           elemento("VALOR", s["VALORUNIT"].get<std::string>()) + elemento("DESCONTO", s["DESCONTO"].get<std::string>()) +
           "</SERVICO>";
    return r + "</SERVICOS>";
  }

  // The NFS-e as the city returns it: its number, the RPS's batch and sequence, the verification
  // code, the RPS's date and time, the competence, the issuer, the services' total, the data of the
  // RPS and, once cancelled, the cancellation.
  static std::string NotaDaCidade(const json& e) {
    std::string cancelamento;
    if (e.value("cancelada", false))
      cancelamento = "<DATACANCEL>" + e["datacancel"].get<std::string>() + "</DATACANCEL><HORACANCEL>" +
                     e["horacancel"].get<std::string>() + "</HORACANCEL><MOTIVOCANCEL>" +
                     foundation::TraduzirEntidadesXml(e["motivo"].get<std::string>()) + "</MOTIVOCANCEL>";
    return "<NOTA><COD>" + e["cod"].get<std::string>() + "</COD><LOTE>" + e["lote"].get<std::string>() +
           "</LOTE><SEQUENCIA>" + e["sequencia"].get<std::string>() + "</SEQUENCIA><RPS>" +
           e["codigo"].get<std::string>() + "</RPS><DATA>" + e["data"].get<std::string>() + "</DATA><HORA>" +
           e["hora"].get<std::string>() + "</HORA><MESCOMP>" + e["mescomp"].get<std::string>() +
           "</MESCOMP><ANOCOMP>" + e["anocomp"].get<std::string>() + "</ANOCOMP><PRESTCPFCNPJ>" + kCnpj +
           "</PRESTCPFCNPJ><PRESTINSCRICAOMUN>" + kInscricao + "</PRESTINSCRICAOMUN><VALORTOTALSERVICOS>" +
           e["total"].get<std::string>() + "</VALORTOTALSERVICOS><RETIDO>" + e["retido"].get<std::string>() +
           "</RETIDO>" + DadosEnviados(e) + cancelamento + "</NOTA>";
  }

  // Brasília time, whatever the zone of the machine running the city.
  static std::string Agora(const char* AFormato) { return orvo::testing::HoraDeBrasilia(AFormato); }

  // ---- The operations ----

  std::string Enviar(const Elementos& AIdentificacao, const std::string& ANotas) {
    static const std::regex mes("0[1-9]|1[0-2]"), ano("(19|20)[0-9]{2}");
    if (AIdentificacao.size() != 4 || AIdentificacao[0].first != "MESCOMP" || AIdentificacao[1].first != "ANOCOMP" ||
        AIdentificacao[2].first != "INSCRICAO" || AIdentificacao[3].first != "VERSAO")
      return Inconsistencias({"IDENTIFICACAO fora do leiaute"});
    if (!std::regex_match(AIdentificacao[0].second, mes) || !std::regex_match(AIdentificacao[1].second, ano))
      return Inconsistencias({"Competencia invalida"});
    if (AIdentificacao[3].second != "1.00") return Inconsistencias({"Versao do leiaute invalida"});
    Elementos notas;
    if (!Filhos(ANotas, notas) || notas.empty()) return Inconsistencias({"NOTAS sem NOTA"});
    std::vector<std::string> erros;
    std::vector<Elementos> lidas;
    for (const auto& [nome, conteudo] : notas) {
      Elementos n;
      if (nome != "NOTA" || !Filhos(conteudo, n)) {
        erros.push_back("NOTA fora do leiaute");
        continue;
      }
      const std::string sequencia = Valor(n, "SEQUENCIA");
      if (std::string e = ConferirNota(n); !e.empty()) {
        erros.push_back("RPS " + sequencia + ": " + e);
        continue;
      }
      bool repetida = false;
      for (const json& e : FEmitidas) repetida = repetida || e["sequencia"] == sequencia;
      for (const Elementos& l : lidas) repetida = repetida || Valor(l, "SEQUENCIA") == sequencia;
      if (repetida) {
        erros.push_back(std::string(kRpsJaInformado) + ": " + sequencia);
        continue;
      }
      lidas.push_back(n);
    }
    if (!erros.empty()) return Inconsistencias(erros);
    // Taken whole: each note issued at once, the batch's protocol answered.
    const std::string protocolo = Agora("%Y%m%d") + std::to_string(1001 + FEmitidas.size());
    for (const Elementos& n : lidas) {
      double total = 0;
      Elementos servicos;
      Filhos(Valor(n, "SERVICOS"), servicos);
      std::string motivo;
      json enviada = json::object(), lista = json::array();
      for (const auto& [nome, conteudo] : n)
        if (nome != "SERVICOS") enviada[nome] = Texto(conteudo, motivo);
      for (const auto& [nome, conteudo] : servicos) {
        Elementos s;
        Filhos(conteudo, s);
        total += std::stod(Valor(s, "VALORUNIT")) * std::stod(Valor(s, "QUANTIDADE")) - std::stod(Valor(s, "DESCONTO"));
        json servico = json::object();
        for (const auto& [campo, valor] : s) servico[campo] = Texto(valor, motivo);
        lista.push_back(servico);
      }
      enviada["servicos"] = lista;
      char valor[32];
      std::snprintf(valor, sizeof valor, "%.2f", total);
      const std::string cod = std::to_string(501 + FEmitidas.size());
      FEmitidas.push_back(json{{"cod", cod},
                               {"lote", Valor(n, "LOTE")},
                               {"sequencia", Valor(n, "SEQUENCIA")},
                               {"codigo", "AP" + cod + "X"},
                               {"data", Valor(n, "DATAEMISSAO")},
                               {"hora", Valor(n, "HORAEMISSAO")},
                               {"mescomp", AIdentificacao[0].second},
                               {"anocomp", AIdentificacao[1].second},
                               {"total", valor},
                               {"retido", Valor(n, "RETIDO")},
                               {"protocolo", protocolo},
                               {"cancelada", false},
                               {"enviada", enviada}});
    }
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    return protocolo;
  }

  std::string ConsultarLote(const std::string& ALote) {
    std::string protocolo;
    for (const json& e : FEmitidas)
      if (e["lote"] == ALote) protocolo = e["protocolo"];
    if (protocolo.empty()) return Inconsistencias({"Lote " + ALote + " nao encontrado"});
    std::string r = "<NFSE>";
    for (const json& e : FEmitidas)
      if (e["protocolo"] == protocolo) r += NotaDaCidade(e);
    return r + "</NFSE>";
  }

  json* Achar(const std::string& ALote, const std::string& ASequencia) {
    for (json& e : FEmitidas)
      if (e["lote"] == ALote && e["sequencia"] == ASequencia) return &e;
    return nullptr;
  }

  std::string ConsultarNFSe(const std::string& ALote, const std::string& ASequencia) {
    const json* e = Achar(ALote, ASequencia);
    if (!e) return Inconsistencias({"NFS-e nao encontrada"});
    return "<NFSE>" + NotaDaCidade(*e) + "</NFSE>";
  }

  std::string Cancelar(const std::string& ALote, const std::string& ASequencia, const std::string& AMotivo) {
    json* e = Achar(ALote, ASequencia);
    if (!e) return Inconsistencias({"NFS-e nao encontrada"});
    if ((*e)["cancelada"].get<bool>()) return Inconsistencias({"NFS-e ja cancelada"});
    if (AMotivo.empty()) return Inconsistencias({"Motivo do cancelamento nao informado"});
    (*e)["cancelada"] = true;
    (*e)["datacancel"] = Agora("%d/%m/%Y");
    (*e)["horacancel"] = Agora("%H:%M:%S");
    (*e)["motivo"] = AMotivo;
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    // The answer is the note cancelled, its cancellation in it.
    return "<NFSE>" + NotaDaCidade(*e) + "</NFSE>";
  }

  // ---- The carrier ----

  static orvo::testing::CannedResponse Responder(const std::string& AMensagem) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8", orvo::testing::RespostaSoap(11, "Nfse.ExecuteResponse", "xmlns=\"nfse\"", "Mensagem",
                                                               AMensagem, orvo::testing::Carga::Escapada));
  }

  orvo::testing::CannedResponse Receber(const RecordedRequest& r) {
    std::lock_guard<std::mutex> t(FTrava);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    const auto falha = [](const std::string& texto) {
      return orvo::testing::FalhaSoap(11, "soap:Client", texto, true);
    };
    // The operation in the namespace "nfse", by a prefix or as the default namespace.
    const bool prefixada = g.elemento == "nfse:Nfse.Execute" && r.body.find("xmlns:nfse=\"nfse\"") != std::string::npos;
    const bool padrao = g.elemento == "Nfse.Execute" && r.body.find("<Nfse.Execute xmlns=\"nfse\">") != std::string::npos;
    if (r.method != "POST" || g.versaoSoap != 11 || (!prefixada && !padrao))
      return falha("Requisicao fora do servico Nfse.Execute");
    if (!g.soapAction || (*g.soapAction != "nfseaction/ANFSE.Execute" && *g.soapAction != "\"nfseaction/ANFSE.Execute\""))
      return falha("SOAPAction invalida");
    static const std::regex credenciais_prefixadas(
        "<nfse:Operacao>([1-4])</nfse:Operacao><nfse:Usuario>([^<]*)</nfse:Usuario><nfse:Senha>([^<]*)</nfse:Senha>"
        "<nfse:Webxml>");
    static const std::regex credenciais_padrao(
        "<Operacao>([1-4])</Operacao><Usuario>([^<]*)</Usuario><Senha>([^<]*)</Senha><Webxml>");
    std::smatch m;
    if (!std::regex_search(r.body, m, prefixada ? credenciais_prefixadas : credenciais_padrao))
      return falha("Operacao, Usuario, Senha e Webxml esperados");
    std::string motivo;
    const std::string usuario = orvo::testing::DecodificarTextoXml(m[2].str(), motivo);
    const std::string digesto = orvo::testing::ResumoPeloOpenssl(
        rtl::Utf8ToCp1252(kSenha), orvo::testing::AlgoritmoResumo::MD5, orvo::testing::FormaResumo::Hex);
    if (usuario != kUsuario || m[3].str() != digesto) return Responder(Inconsistencias({"Usuario ou senha invalidos"}));
    const std::string msg = orvo::testing::Desempacotar(r, {"Webxml", orvo::testing::Embalagem::Escapado, ""}, motivo);
    Elementos raiz, nfse, identificacao;
    if (!motivo.empty() || !Filhos(msg, raiz) || raiz.size() != 1 || raiz[0].first != "NFSE" ||
        !Filhos(raiz[0].second, nfse) || nfse.empty() || nfse[0].first != "IDENTIFICACAO" ||
        !Filhos(nfse[0].second, identificacao))
      return Responder(Inconsistencias({"Webxml fora do leiaute"}));
    // The issuer by its registration (the send names it third, after the competence).
    const std::string inscricao = Valor(identificacao, "INSCRICAO");
    if (inscricao != kInscricao) return Responder(Inconsistencias({"Inscricao " + inscricao + " nao cadastrada"}));
    const std::string operacao = m[1].str();
    const bool envio = nfse.size() == 2 && nfse[1].first == "NOTAS";
    if ((operacao == "1") != envio) return Responder(Inconsistencias({"Operacao " + operacao + " fora do pedido"}));
    if (envio) return Responder(Enviar(identificacao, nfse[1].second));
    if (nfse.size() != 1 || identificacao.empty() || identificacao[0].first != "INSCRICAO")
      return Responder(Inconsistencias({"IDENTIFICACAO fora do leiaute"}));
    const std::string lote = Valor(identificacao, "LOTE"), sequencia = Valor(identificacao, "SEQUENCIA");
    const std::string observacao = Texto(Valor(identificacao, "OBSERVACAO"), motivo);
    if (operacao == "3" && identificacao.size() == 2 && !lote.empty()) return Responder(ConsultarLote(lote));
    if (operacao == "4" && identificacao.size() == 3 && !lote.empty() && !sequencia.empty())
      return Responder(ConsultarNFSe(lote, sequencia));
    if (operacao == "2" && identificacao.size() == 4 && !lote.empty() && !sequencia.empty() && motivo.empty())
      return Responder(Cancelar(lote, sequencia, observacao));
    return Responder(Inconsistencias({"Operacao " + operacao + " fora do leiaute"}));
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  std::vector<json> FEmitidas;
  PrefeituraDeTeste FCidade;  // last: it stops (and stops calling the city) first
};

}  // namespace orvo::nfse::teste
