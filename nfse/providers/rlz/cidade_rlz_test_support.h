// nfse/providers/rlz/cidade_rlz_test_support.h — a city of RLZ's own layout (1.00) as strict as the
// service, on the plain TLS port (the provider presents no certificate): SOAP 1.1 calls
// "gravaNotaXML" and "listarNotasXML" in RLZ's namespace "urn:server.issqn", the message escaped in
// their "params". No schema of that layout is published (the shared data's RLZ schemas are those of
// RLZ's ABRASF messages): the city checks the "nota" elements in the layout's order, with their sizes
// and forms (an empty due date taken, as for a note paid at once), and the issuer it knows by its
// CNPJ, municipal registration and the access key it gave it, a wrong one refused. The layout
// carries no RPS number, so the city cannot tell the same RPS sent again from a new one: every
// "nota" taken is a new note, numbered after the issuer's last one and answered at once. The month query answers the issuer's notes of that month. What it issued may
// be kept in a folder across restarts.
//
// Its own copy of what RLZ offers: tests never read the provider's tables.
#pragma once
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeRLZDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3524808";  // Jales/SP, which the table gives RLZ 1.00
  static constexpr const char* kNome = "Jales";
  // The issuer the city knows and the access key it gave it.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kChaveAcesso = "rlz-jales-5c2e";
  static constexpr const char* kNameSpace = "urn:server.issqn";
  // The codes of the city's answers: the note taken, an issuer or key it does not know, a note out
  // of the layout, a message it cannot read.
  static constexpr const char* kAceita = "1";
  static constexpr const char* kNaoAutorizado = "2";
  static constexpr const char* kForaDoLeiaute = "3";
  static constexpr const char* kIlegivel = "4";

  // Given a records folder, what it issued is kept there and read back.
  explicit CidadeRLZDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    Carregar();
    Oferecer("GerarNFSe", "gravaNotaXML", [this](const std::string& m) { return Gravar(m); });
    Oferecer("ConsultarNFSe", "listarNotasXML", [this](const std::string& m) { return Listar(m); });
  }

  static std::string Caminho(const std::string& chave) { return "/rlz/" + chave; }

  // The municipality's section naming the provider, its version 1.00 and the addresses (the send's
  // also as "Recepcionar", the table's default of the services it does not name): the built-in
  // table's RLZ section is the ABRASF form's.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "RLZ";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = kNome;
    t.uf = "SP";
    t.homologacao["Recepcionar"] = t.homologacao["GerarNFSe"] = FCidade.UrlSemCertificado(Caminho("GerarNFSe"));
    t.homologacao["ConsultarNFSe"] = FCidade.UrlSemCertificado(Caminho("ConsultarNFSe"));
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;
  using Forma = leiaute_proprio::Forma;
  struct Emitida {
    std::string numero, codigo, data, nota;  // `nota`: the elements the note was sent with
  };

  void Oferecer(const std::string& chave, const std::string& elemento,
                std::function<std::string(const std::string&)> atender) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "urn:" + elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpace;
    op.carregador = {"params", Embalagem::Escapado, ""};
    op.elementoResposta = "ns1:" + elemento + "Response";
    op.declaracaoResposta = std::string("xmlns:ns1=\"") + kNameSpace + "\"";
    op.elementoResultado = "return";
    FCidade.Oferecer(op, {std::move(atender)});
  }

  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static std::string Recusa(const std::string& codigo, const std::string& texto) {
    return "<nota>" + E("codigo", codigo) + E("mensagem", texto) + "</nota>";
  }
  static std::string Hoje() {
    return AgoraEmBrasilia("%Y-%m-%d");
  }

  // The layout's "nota", its "servico" and its "tomador", in order.
  static const std::vector<leiaute_proprio::Campo>& CamposDaNota() {
    static const std::vector<leiaute_proprio::Campo> c = {
        {"cpfcnpj", 14, Forma::Digitos, false, 11}, {"inscricao", 20, Forma::Digitos},
        {"chave", 50, Forma::Preenchido},           {"cep", 10, Forma::Preenchido},
        {"data", 10, Forma::Data},                  {"modelo", 10, Forma::Preenchido},
        {"serie", 5, Forma::Preenchido},            {"fatura", 10, Forma::Livre, true},
        {"orcamento", 10, Forma::Livre, true},      {"vencimento", 10, Forma::Livre},
        {"pis", 15, Forma::Decimal},                {"csll", 15, Forma::Decimal},
        {"cofins", 15, Forma::Decimal},             {"irff", 15, Forma::Decimal},
        {"situacao", 10, Forma::Preenchido},        {"optante", 3, Forma::Preenchido},
        {"aliquota", 6, Forma::Decimal, true},      {"texto", 3200, Forma::Livre, true},
        {"servicos", 0, Forma::Grupo},              {"tomador", 0, Forma::Grupo},
    };
    return c;
  }
  static const std::vector<leiaute_proprio::Campo>& CamposDoServico() {
    static const std::vector<leiaute_proprio::Campo> c = {
        {"quantidade", 18, Forma::Decimal},        {"atividade", 320, Forma::Preenchido},
        {"valor", 18, Forma::Decimal},             {"deducao", 18, Forma::Decimal},
        {"codigoservico", 5, Forma::Preenchido},   {"aliquota", 6, Forma::Decimal, true},
        {"inss", 18, Forma::Decimal, true},        {"total", 18, Forma::Decimal, true},
    };
    return c;
  }
  static const std::vector<leiaute_proprio::Campo>& CamposDoTomador() {
    static const std::vector<leiaute_proprio::Campo> c = {
        {"endereco", 40, Forma::Preenchido},      {"numero", 10, Forma::Livre, true},
        {"complemento", 20, Forma::Livre, true},  {"bairro", 40, Forma::Preenchido},
        {"cep", 10, Forma::Preenchido},           {"cidade", 50, Forma::Preenchido},
        {"uf", 2, Forma::Preenchido, false, 2},   {"nome", 80, Forma::Preenchido},
        {"nomefantasia", 40, Forma::Livre, true}, {"inscricao", 20, Forma::Livre, true},
        {"cpfcnpj", 14, Forma::Digitos, false, 11}, {"rgie", 20, Forma::Digitos, true},
        {"email", 40, Forma::Livre, true},        {"ddd", 2, Forma::Digitos, true},
        {"fone", 8, Forma::Digitos, true},
    };
    return c;
  }

  // The first fault of the "nota" against the layout; empty when none.
  static std::string ConferirNota(const std::string& conteudo) {
    using leiaute_proprio::Elementos;
    Elementos nota;
    if (!leiaute_proprio::Filhos(conteudo, nota)) return "nota mal formada";
    if (std::string e = leiaute_proprio::ConferirCampos(nota, CamposDaNota()); !e.empty()) return e;
    if (leiaute_proprio::Valor(nota, "modelo") != "Eletronica") return "modelo invalido";
    // A note without a due date (paid at once) leaves it empty; one given is a date.
    if (const std::string v = leiaute_proprio::Valor(nota, "vencimento"); !v.empty()) {
      if (std::string e = leiaute_proprio::ConferirForma({"vencimento", 10, Forma::Data}, v); !e.empty()) return e;
    }
    if (const std::string o = leiaute_proprio::Valor(nota, "optante"); o != "Sim" && o != "Nao")
      return "optante invalido";
    Elementos servicos;
    if (!leiaute_proprio::Filhos(leiaute_proprio::Valor(nota, "servicos"), servicos)) return "servicos mal formados";
    if (servicos.empty()) return "Nenhum servico informado";
    if (servicos.size() > 10) return "Mais de 10 servicos";
    for (const auto& [nome, servico] : servicos) {
      if (nome != "servico") return "Elemento " + nome + " fora do leiaute";
      Elementos campos;
      if (!leiaute_proprio::Filhos(servico, campos)) return "servico mal formado";
      if (std::string e = leiaute_proprio::ConferirCampos(campos, CamposDoServico()); !e.empty()) return e;
    }
    Elementos tomador;
    if (!leiaute_proprio::Filhos(leiaute_proprio::Valor(nota, "tomador"), tomador)) return "tomador mal formado";
    return leiaute_proprio::ConferirCampos(tomador, CamposDoTomador());
  }

  // The content of the message's root element `raiz`; false when the message is anything else.
  static bool ConteudoDaRaiz(const std::string& m, const std::string& raiz, std::string& conteudo) {
    leiaute_proprio::Elementos elementos;
    if (!leiaute_proprio::Filhos(m, elementos) || elementos.size() != 1 || elementos[0].first != raiz) return false;
    conteudo = elementos[0].second;
    return true;
  }
  // Whether the issuer and key are the ones the city knows.
  static bool Autorizado(const leiaute_proprio::Elementos& e) {
    return leiaute_proprio::Valor(e, "cpfcnpj") == kCnpj && leiaute_proprio::Valor(e, "inscricao") == kInscricao &&
           leiaute_proprio::Valor(e, "chave") == kChaveAcesso;
  }

  // An issued note as the replies carry it: the number, the date, the verification code, the link
  // and the note's own elements as the issuer sent them (its key left out).
  static std::string Nota(const Emitida& e) {
    return "<nota>" + E("codigo", kAceita) + E("mensagem", "Nota emitida") + E("numero", e.numero) +
           E("data", e.data) + E("guia", "G" + e.numero) + E("codigoverificacao", e.codigo) +
           E("url", "https://rlz.teste/nfse?n=" + e.numero + "&c=" + e.codigo) + E("situacao", "Emitida") +
           "<prestador>" + E("cpfcnpj", kCnpj) + E("inscricao", kInscricao) + E("cidade", kCodigoMunicipio) +
           E("uf", "SP") + "</prestador>" + e.nota + "</nota>";
  }

  std::string Gravar(const std::string& m) {
    std::string conteudo;
    if (!ConteudoDaRaiz(m, "nota", conteudo)) return Recusa(kIlegivel, "Nota nao informada");
    leiaute_proprio::Elementos nota;
    if (!leiaute_proprio::Filhos(conteudo, nota)) return Recusa(kIlegivel, "nota mal formada");
    if (!Autorizado(nota)) return Recusa(kNaoAutorizado, "Contribuinte ou chave de acesso invalidos");
    if (std::string e = ConferirNota(conteudo); !e.empty()) return Recusa(kForaDoLeiaute, e);
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string n = std::to_string(FEmitidas.size() + 1);
    // What the note kept of the request: its services and its taker, as sent.
    const auto grupo = [&](const char* nome) {
      return "<" + std::string(nome) + ">" + leiaute_proprio::Valor(nota, nome) + "</" + nome + ">";
    };
    FEmitidas.push_back({n, "RLZ" + n + "V", Hoje(), grupo("servicos") + grupo("tomador")});
    Guardar();
    return Nota(FEmitidas.back());
  }

  // The issuer's notes of the month asked for.
  std::string Listar(const std::string& m) {
    std::string conteudo;
    leiaute_proprio::Elementos pedido;
    if (!ConteudoDaRaiz(m, "notas", conteudo) || !leiaute_proprio::Filhos(conteudo, pedido))
      return "<notas>" + Recusa(kIlegivel, "Consulta nao informada") + "</notas>";
    if (!Autorizado(pedido))
      return "<notas>" + Recusa(kNaoAutorizado, "Contribuinte ou chave de acesso invalidos") + "</notas>";
    const std::string ano = leiaute_proprio::Valor(pedido, "ano"), mes = leiaute_proprio::Valor(pedido, "mes");
    std::string lista;
    std::lock_guard<std::mutex> trava(FTrava);
    for (const Emitida& e : FEmitidas)
      if (e.data.substr(0, 4) == ano && std::to_string(std::stoi(e.data.substr(5, 2))) == mes) lista += Nota(e);
    return "<notas>" + lista + "</notas>";
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["numero"], c["codigo"], c["data"], c["nota"]});
  }
  // Written whole after each note issued (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"numero", e.numero}, {"codigo", e.codigo}, {"data", e.data}, {"nota", e.nota}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
