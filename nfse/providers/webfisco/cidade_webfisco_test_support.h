// nfse/providers/webfisco/cidade_webfisco_test_support.h — a WebFisco city (Barra Bonita/SP) as
// strict as the service, on the plain TLS port (WebFisco takes no client certificate), SOAP 1.1
// with each message bare in the Body: an RPS ("EnvNfe") of the homologation environment must carry
// no credentials, "prf" "00.000.000/0000-00", the issuer it knows as "usr", every element of its
// version's list (201 for 1.00, 97 for 1.01) and a filled element typed as a string, a service
// code, an issue date "dd/mm/yyyy" and the service's text within 720 characters; it is issued as an
// NFS-e numbered after the last one, and an RPS already issued is refused. Queries ("ConsultaNfe", by NFS-e number "tipo" 1 or RPS "tipo" 2)
// and cancellations ("CancelaNfe", with a reason, once) need the city's login, its CNPJ and the
// issuer's. Every answer is "<op>Response/return/item", the status in "okk" ("OK", a link for a
// cancellation, else the refusal's text).
//
// Each note is dated at the moment the city issued it (Brasília time), and its link is the page of
// the note, its "&" escaped once in the XML as any text. Given a records folder, what it issued is
// kept there ("emitidas.xml") and read back at the next start.
//
// Its own copy of what WebFisco offers: tests never read the provider's tables.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/relogio_brasilia.h"

namespace orvo::nfse::teste {

class CidadeWebFiscoDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3505302";
  // The issuer it knows (its CNPJ, compared by its digits) and the city's own CNPJ.
  static constexpr const char* kCnpjEmitente = "11222333000181";
  static constexpr const char* kCnpjPrefeitura = "46185736000195";
  // The web-service login the city gives the issuer.
  static constexpr const char* kUsuario = "loja01";
  static constexpr const char* kSenha = "webfisco-7d2c";
  static constexpr int kPrimeiraNfse = 1001;

  struct Operacao {
    const char* chave;     // the municipality table's key
    const char* elemento;  // the message's root, bare in the Body
  };
  static constexpr Operacao kOperacoes[] = {
      {"GerarNFSe", "EnvNfe"},
      {"ConsultarNFSeRps", "ConsultaNfe"},
      {"ConsultarNFSe", "ConsultaNfe"},
      {"CancelarNFSe", "CancelaNfe"},
  };

  // AVersao: the version the city's table gives ("1.00" or "1.01"); the municipality (Barra Bonita
  // unless another is given) and the provider its table names (WebFisco, or Facundo or FGMaiss,
  // which run the same service on hosts of their own) only make the city's row of the table.
  explicit CidadeWebFiscoDeTeste(std::string AVersao = "1.00", std::filesystem::path ARegistros = {},
                                 std::string ACodigoMunicipio = kCodigoMunicipio, std::string ANome = "Barra Bonita",
                                 std::string AProvedor = "WebFisco")
      : FVersao(std::move(AVersao)),
        FRegistros(std::move(ARegistros)),
        FCodigoMunicipio(std::move(ACodigoMunicipio)),
        FNome(std::move(ANome)),
        FProvedor(std::move(AProvedor)) {
    if (!FRegistros.empty())
      for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
        FEmitidas.push_back({c["rps"], c["numero"], c["codigo"], c["cancelada"] == "1", c["data"], c["hora"]});
    for (const Operacao& o : kOperacoes) {
      const std::string elemento = o.elemento;
      OperacaoDaCidade op;
      op.caminho = Caminho(o.chave);
      op.elemento = elemento;
      op.localNameSpace = orvo::testing::LocalDoNameSpace::Nenhum;
      op.carregador = {"", Embalagem::SemRaiz, elemento};
      op.elementoResposta = elemento + "Response";
      op.elementoResultado = "return";
      op.versaoSoap = 11;
      FCidade.Oferecer(
          op,
          {[this, elemento](const std::string& m) {
            const std::string conteudo = elemento == "EnvNfe"      ? Emitir(m)
                                         : elemento == "CancelaNfe" ? Cancelar(m)
                                                                    : Consultar(m);
            return "<item>" + conteudo + "</item>";
          }},
          Carga::Inline);
    }
  }

  // Its row of the municipality table: the provider's section with the homologation addresses.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = FProvedor;
    t.versao = FVersao;
    t.codigoIBGE = FCodigoMunicipio;
    t.nome = FNome;
    t.uf = "SP";
    for (const Operacao& o : kOperacoes) t.homologacao[o.chave] = FCidade.UrlSemCertificado(Caminho(o.chave));
    return t;
  }
  static std::string Caminho(const std::string& chave) { return "/webfisco/issqn/wservice/" + chave; }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

  // WebFisco's message read as the service reads it (the older component's city reads its RPS so).
  // The message's fields in order (name, text decoded, whether typed as a string); an element the
  // city cannot read gives `invalido`.
  static std::vector<std::tuple<std::string, std::string, bool>> Campos(const std::string& m, const std::string& raiz,
                                                                        bool& invalido) {
    std::vector<std::tuple<std::string, std::string, bool>> r;
    invalido = true;
    const std::string abre = "<" + raiz + ">", fecha = "</" + raiz + ">";
    if (m.rfind(abre, 0) != 0 || !m.ends_with(fecha)) return r;
    const std::string corpo = m.substr(abre.size(), m.size() - abre.size() - fecha.size());
    static const std::regex reCampo("<([a-z0-9_]+)( xsi:type=\"xsd:string\")?>([^<]*)</\\1>|<([a-z0-9_]+)/>");
    size_t lido = 0;
    for (auto it = std::sregex_iterator(corpo.begin(), corpo.end(), reCampo); it != std::sregex_iterator(); ++it) {
      if (static_cast<size_t>(it->position(0)) != lido) return r;
      lido += static_cast<size_t>(it->length(0));
      std::string motivo;
      if ((*it)[4].matched)
        r.emplace_back((*it)[4].str(), "", false);
      else
        r.emplace_back((*it)[1].str(), orvo::testing::DecodificarTextoXml((*it)[3].str(), motivo), (*it)[2].matched);
      if (!motivo.empty()) return r;
    }
    invalido = lido != corpo.size();
    return r;
  }
  static std::string Valor(const std::vector<std::tuple<std::string, std::string, bool>>& campos, const char* nome) {
    for (const auto& [n, v, tipado] : campos)
      if (n == nome) return v;
    return "";
  }
  static std::string Okk(const std::string& texto) { return "<okk>" + foundation::TraduzirEntidadesXml(texto) + "</okk>"; }

 private:
  struct Emitida {
    std::string rps, numero, codigo;
    bool cancelada = false;
    std::string data, hora;  // when it was issued, Brasília's wall time ("2026-12-14", "10:31:00")
  };

  std::string Emitir(const std::string& m) {
    bool invalido = false;
    const auto campos = Campos(m, "EnvNfe", invalido);
    if (invalido) return Okk("XML invalido");
    const size_t esperados = FVersao == "1.01" ? 97 : 201;
    if (campos.size() != esperados) return Okk("Layout invalido: " + std::to_string(campos.size()) + " campos");
    for (const auto& [nome, valor, tipado] : campos)
      if (!valor.empty() && !tipado) return Okk("Campo " + nome + " sem tipo");
    if (std::get<0>(campos[0]) != "prf" || Valor(campos, "prf") != "00.000.000/0000-00")
      return Okk("Prefeitura invalida para homologacao");
    if (Valor(campos, "usuario") != "" || Valor(campos, "pass") != "") return Okk("Credenciais nao aceitas em homologacao");
    if (foundation::FiltrarDigitos(Valor(campos, "usr")) != kCnpjEmitente) return Okk("Prestador nao cadastrado");
    const std::string rps = Valor(campos, "ctr");
    if (rps.empty() || foundation::FiltrarDigitos(rps) != rps) return Okk("Numero de controle invalido");
    if (!std::regex_match(Valor(campos, "dataemissao"), std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}")))
      return Okk("Data de emissao invalida");
    if (Valor(campos, "item1").empty()) return Okk("Item da lista de servico nao informado");
    // The service's text takes 720 characters (UTF-8 continuation bytes not counted).
    const std::string txt = Valor(campos, "txt");
    if (std::count_if(txt.begin(), txt.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) >
        720)
      return Okk("Texto do servico com mais de 720 caracteres");
    std::lock_guard<std::mutex> trava(FTrava);
    for (const Emitida& e : FEmitidas)
      if (e.rps == rps) return Okk("RPS " + rps + " ja enviado");
    const std::string numero = std::to_string(kPrimeiraNfse + static_cast<int>(FEmitidas.size()));
    FEmitidas.push_back({rps, numero, "WF" + numero, false, orvo::testing::HoraDeBrasilia("%Y-%m-%d"),
                         orvo::testing::HoraDeBrasilia("%H:%M:%S")});
    Guardar();
    return Okk("OK");
  }

  // The login, the city and the issuer of a query or cancellation; the refusal's text, else empty.
  static std::string ConferirAcesso(const std::vector<std::tuple<std::string, std::string, bool>>& campos) {
    if (Valor(campos, "usuario") != kUsuario || Valor(campos, "pass") != kSenha) return "Usuario ou senha invalidos";
    if (foundation::FiltrarDigitos(Valor(campos, "prf")) != kCnpjPrefeitura) return "Prefeitura invalida";
    if (foundation::FiltrarDigitos(Valor(campos, "usr")) != kCnpjEmitente) return "Prestador nao cadastrado";
    const std::string tipo = Valor(campos, "tipo");
    if (tipo != "1" && tipo != "2") return "Tipo de consulta invalido";
    return "";
  }
  Emitida* Achar(const std::vector<std::tuple<std::string, std::string, bool>>& campos) {
    const std::string ctr = Valor(campos, "ctr");
    const bool porRps = Valor(campos, "tipo") == "2";
    for (Emitida& e : FEmitidas)
      if ((porRps ? e.rps : e.numero) == ctr) return &e;
    return nullptr;
  }

  std::string Consultar(const std::string& m) {
    bool invalido = false;
    const auto campos = Campos(m, "ConsultaNfe", invalido);
    if (invalido) return Okk("XML invalido");
    if (const std::string recusa = ConferirAcesso(campos); !recusa.empty()) return Okk(recusa);
    std::lock_guard<std::mutex> trava(FTrava);
    const Emitida* e = Achar(campos);
    if (!e) return Okk("Nota nao encontrada");
    // (A note kept by an earlier run of the city without its moment is dated by today.)
    const std::string data = e->data.empty() ? orvo::testing::HoraDeBrasilia("%Y-%m-%d") : e->data;
    const std::string hora = e->hora.empty() ? orvo::testing::HoraDeBrasilia("%H:%M:%S") : e->hora;
    return Okk("OK") + "<nfenumero>" + e->numero + "</nfenumero><nfenumerorps>" + e->rps + "</nfenumerorps><nfedata>" +
           data + "</nfedata><nfehora>" + hora + "</nfehora><nfeautenticacao>" + e->codigo +
           "</nfeautenticacao><nfelink>" +
           foundation::TraduzirEntidadesXml("https://barrabonita.webfisco.test/nota.php?n=" + e->numero + "&c=" + e->codigo) +
           "</nfelink><nfestatus>" + (e->cancelada ? "Sim" : "Nao") + "</nfestatus><emitentecnpj>" + kCnpjEmitente +
           "</emitentecnpj>";
  }

  std::string Cancelar(const std::string& m) {
    bool invalido = false;
    const auto campos = Campos(m, "CancelaNfe", invalido);
    if (invalido) return Okk("XML invalido");
    if (const std::string recusa = ConferirAcesso(campos); !recusa.empty()) return Okk(recusa);
    if (Valor(campos, "obs").empty()) return Okk("Motivo nao informado");
    std::lock_guard<std::mutex> trava(FTrava);
    Emitida* e = Achar(campos);
    if (!e) return Okk("Nota nao encontrada");
    if (e->cancelada) return Okk("Nota ja cancelada");
    e->cancelada = true;
    Guardar();
    return Okk("www.barrabonita.webfisco.test/cancelada.php?n=" + e->numero);
  }

  // What it issued, written whole into the records folder (none given: kept in memory only).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"rps", e.rps}, {"numero", e.numero}, {"codigo", e.codigo},
                           {"cancelada", e.cancelada ? "1" : "0"}, {"data", e.data}, {"hora", e.hora}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  std::string FVersao;
  std::filesystem::path FRegistros;
  std::string FCodigoMunicipio, FNome, FProvedor;
  PrefeituraDeTeste FCidade;
  std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
};

}  // namespace orvo::nfse::teste
