// nfse/providers/ctaconsult/cidade_ctaconsult_test_support.h — a CTAConsult city (its own layout
// 1.00) as strict as the service, on the plain TLS port (CTAConsult asks for no certificate): the
// SOAP 1.1 operation "wsn:executar" in the namespace "http://www.ctaconsult.com/", the header
// document escaped in "arg0" (version 1.00 of the homologation environment, else refused) and the
// message escaped in "arg1", checked against CTAConsult's published schema
// (RecepcaoNFSe_v1.00.xsd); the answer escaped in "return". The message's token must be the one
// the city gave the issuer, and the issuer (CNPJ and municipal registration) the one that token
// belongs to; the municipality must be the city's TOM code. Each refusal is a "retornoNfseLote"
// with the city's code and no note.
//
// The layout carries no RPS number, so the city cannot tell the same RPS sent again from a new
// one: every "nfseLote" taken is a new note, numbered after the issuer's last one and answered at
// once with its number and security key, in the published reply's order (municipality,
// protocol, token flag, status, errors, number, key). No NFS-e document comes back. What it
// issued may be kept in a folder across restarts.
//
// Its own copy of what CTAConsult offers: tests never read the provider's tables.
#pragma once
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

class CidadeCTAConsultDeTeste {
 public:
  // Tartarugalzinho/AP, which the built-in table serves with no provider, and its TOM code.
  static constexpr const char* kCodigoMunicipio = "1600709";
  static constexpr const char* kNome = "Tartarugalzinho";
  static constexpr const char* kCodigoTOM = "0617";
  // The issuer the city knows and the token it gave it (32 characters, as the layout takes).
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kToken = "c7a0f3e19b2d4c58a6e1f0b37d92c4aa";
  static constexpr const char* kNameSpace = "http://www.ctaconsult.com/nfse";
  static constexpr const char* kNameSpaceServico = "http://www.ctaconsult.com/";
  // The city's status codes: the note issued, a token it did not give, an issuer the token is not
  // of, another municipality, a message it cannot read.
  static constexpr const char* kAceita = "100";
  static constexpr const char* kTokenInvalido = "401";
  static constexpr const char* kPrestadorInvalido = "403";
  static constexpr const char* kMunicipioInvalido = "404";
  static constexpr const char* kIlegivel = "500";

  // Given a records folder, what it issued is kept there and read back.
  explicit CidadeCTAConsultDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    Carregar();
    OperacaoDaCidade op;
    op.caminho = Caminho("GerarNFSe");
    op.elemento = "wsn:executar";
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpaceServico;
    op.filhoCabecalho = "arg0";
    op.carregador = {"arg1", Embalagem::Escapado, ""};
    op.esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "CTAConsult" / "RecepcaoNFSe_v1.00.xsd";
    op.elementoResposta = "ns2:executarResponse";
    op.declaracaoResposta = std::string("xmlns:ns2=\"") + kNameSpaceServico + "\"";
    op.conferencias = {[](const RecordedRequest& r) { return ConferirCabecalho(r); }};
    FCidade.Oferecer(op, {[this](const std::string& m) { return Emitir(m); }});
  }

  static std::string Caminho(const std::string& chave) { return "/ctaconsult/" + chave; }

  // The municipality's section naming the provider, its version 1.00 and the address of the send
  // (also as "Recepcionar", the table's default of the services it does not name).
  TabelaMunicipal Tabela() {
    TabelaMunicipal t = TabelaDoMunicipio("CTAConsult", "1.00", kCodigoMunicipio, kNome, "AP");
    t.homologacao["Recepcionar"] = t.homologacao["GerarNFSe"] = FCidade.UrlSemCertificado(Caminho("GerarNFSe"));
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  struct Emitida {
    std::string numero, chave, protocolo, data, nota;  // `nota`: the message's groups as sent
  };

  // The header in "arg0": CTAConsult's version 1.00 in the homologation environment.
  static std::string ConferirCabecalho(const RecordedRequest& r) {
    std::string motivo;
    const std::string c = orvo::testing::DesempacotarCabecalho(r, "arg0", Embalagem::Escapado, motivo);
    if (!motivo.empty()) return motivo;
    leiaute_proprio::Elementos raiz, campos;
    if (!leiaute_proprio::Filhos(c, raiz) || raiz.size() != 1 || raiz[0].first != "cabecalhoNfseLote" ||
        c.find(std::string("xmlns=\"") + kNameSpace + "\"") == std::string::npos ||
        !leiaute_proprio::Filhos(raiz[0].second, campos))
      return "arg0 is no cabecalhoNfseLote of " + std::string(kNameSpace);
    if (leiaute_proprio::Valor(campos, "versao") != "1.00") return "cabecalhoNfseLote: versao is not 1.00";
    if (leiaute_proprio::Valor(campos, "ambiente") != "2") return "cabecalhoNfseLote: ambiente is not 2 (homologation)";
    return "";
  }

  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  // The reply in the published order; `depois` the errors or the note's number and key.
  static std::string Retorno(const std::string& municipio, const std::string& protocolo, bool aceita,
                             const std::string& status, const std::string& depois) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retornoNfseLote xmlns=\"") + kNameSpace + "\">" +
           E("codigoMunicipio", municipio) + E("protocolo", protocolo) + "<autenticacao>" +
           E("token", aceita ? "1" : "0") + "</autenticacao>" + E("codigoStatus", status) + depois +
           "</retornoNfseLote>";
  }
  static std::string Recusa(const std::string& municipio, const std::string& status, const std::string& texto) {
    return Retorno(municipio, "0", false, status,
                   "<erros><erro>" + E("codigo", status) + E("descricao", texto) + "</erro></erros>");
  }
  static std::string Texto(const std::string& conteudo) {
    std::string motivo;
    return orvo::testing::DecodificarTextoXml(conteudo, motivo);
  }

  std::string Emitir(const std::string& m) {
    using leiaute_proprio::Valor;
    leiaute_proprio::Elementos raiz, lote, prestador;
    if (!leiaute_proprio::Filhos(m, raiz) || raiz.size() != 1 || raiz[0].first != "nfseLote" ||
        !leiaute_proprio::Filhos(raiz[0].second, lote))
      return Recusa("0", kIlegivel, "Lote nao informado");
    const std::string municipio = Texto(Valor(lote, "codigoMunicipio"));
    leiaute_proprio::Elementos autenticacao;
    if (!leiaute_proprio::Filhos(Valor(lote, "autenticacao"), autenticacao) ||
        Texto(Valor(autenticacao, "token")) != kToken)
      return Recusa(municipio, kTokenInvalido, "Token invalido");
    if (municipio != kCodigoTOM) return Recusa(municipio, kMunicipioInvalido, "Municipio nao atendido pelo token");
    if (!leiaute_proprio::Filhos(Valor(lote, "prestador"), prestador) || Texto(Valor(prestador, "cnpj")) != kCnpj ||
        Texto(Valor(prestador, "inscricaoMunicipal")) != kInscricao)
      return Recusa(municipio, kPrestadorInvalido, "Prestador nao corresponde ao token");
    // What the note kept of the request: its groups from the issuer on, as sent.
    const size_t inicio = raiz[0].second.find("<prestador");
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string n = std::to_string(FEmitidas.size() + 1);
    FEmitidas.push_back({"2026" + std::string(6 - std::min<size_t>(6, n.size()), '0') + n, "CTA" + n + "K",
                         std::to_string(880000 + FEmitidas.size() + 1), AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S"),
                         raiz[0].second.substr(inicio)});
    Guardar();
    const Emitida& e = FEmitidas.back();
    return Retorno(municipio, e.protocolo, true, kAceita, E("numeroNota", e.numero) + E("chaveSeguranca", e.chave));
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["numero"], c["chave"], c["protocolo"], c["data"], c["nota"]});
  }
  // Written whole after each note issued (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"numero", e.numero},
                           {"chave", e.chave},
                           {"protocolo", e.protocolo},
                           {"data", e.data},
                           {"nota", e.nota}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
