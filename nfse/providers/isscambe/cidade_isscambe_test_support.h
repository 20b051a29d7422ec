// nfse/providers/isscambe/cidade_isscambe_test_support.h — an ISSCambe city as strict as the service,
// on the plain TLS port (the provider presents no certificate): SOAP 1.1 bodies
// "GeracaoNFSeRequest" and "ConsultarNFSeRequest" with ISSCambe's message namespace as their own
// default one, the message's elements inside them, the authentication block of the SOAP header
// carrying the web-service user and password the city gave the issuer and its CNPJ, a wrong one
// refused before anything else. No schema of ISSCambe is published: the city checks what the layout
// fixes (the RPS number and date, the issuer's registration it knows, the taker's kind and
// document, the service's value, the description up to 1,400 characters). An RPS issued before is
// refused with its code; each declaration is issued at once, numbered after the issuer's last
// NFS-e, its mirror in the reply; the range query answers the issuer's notes of the range. What it
// issued may be kept in a folder across restarts.
//
// Its own copy of what ISSCambe offers: tests never read the provider's tables.
#pragma once
#include <ctime>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal_rotas.h"

namespace orvo::nfse::teste {

class CidadeISSCambeDeTeste {
 public:
  struct Municipio {
    std::string codigoIBGE, nome, uf;
  };
  // The issuer the city knows and the web-service login it gave it.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kUsuario = "loja-cambe";
  static constexpr const char* kSenha = "cambe-homologacao-6f1d";
  // The code of the city's refusal of an RPS issued before.
  static constexpr const char* kRpsJaInformado = "L017";
  static constexpr const char* kNameSpace = "http://www.cambe.pr.gov.br/nfse-ws/xmlschema/v1_0";

  // Given a records folder, what it issued is kept there and read back.
  CidadeISSCambeDeTeste(Municipio AMunicipio, std::filesystem::path ARegistros = {})
      : FMunicipio(std::move(AMunicipio)), FRegistros(std::move(ARegistros)) {
    Carregar();
    Oferecer("GerarNFSe", "GeracaoNFSeRequest", "GeracaoNFSeResponse", [this](const std::string& m) { return Gerar(m); });
    Oferecer("ConsultarNFSePorFaixa", "ConsultarNFSeRequest", "ConsultarNFSeResponse",
             [this](const std::string& m) { return Faixa(m); });
  }

  static std::string Caminho(const std::string& chave) { return "/isscambe/" + chave; }

  // The municipality's section naming the provider, its version and the addresses (the send's also
  // as "Recepcionar", the table's default of the services it does not name).
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "ISSCambe";
    t.codigoIBGE = FMunicipio.codigoIBGE;
    t.nome = FMunicipio.nome;
    t.uf = FMunicipio.uf;
    t.homologacao["Recepcionar"] = t.homologacao["GerarNFSe"] = FCidade.UrlSemCertificado(Caminho("GerarNFSe"));
    t.homologacao["ConsultarNFSePorFaixa"] = FCidade.UrlSemCertificado(Caminho("ConsultarNFSePorFaixa"));
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;
  struct Emitida {
    std::string rps, numero, codigo, data, tomador;
  };

  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& resposta,
                std::function<std::string(const std::string&)> atender) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
    op.nameSpace = kNameSpace;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.elementoResposta = resposta;
    op.elementoResultado = "";
    // The city takes only the login it gave the issuer, from the header's authentication block.
    op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento("username"), kUsuario, "username"),
                       orvo::testing::ExigirValor(orvo::testing::DoElemento("password"), kSenha, "password"),
                       orvo::testing::ExigirValor(orvo::testing::DoElemento("CNPJ"), kCnpj, "CNPJ")};
    FCidade.Oferecer(op, {std::move(atender)}, Carga::Inline);
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static std::string Recusa(const std::string& codigo, const std::string& texto) {
    return "<ListaMensagemRetorno><MensagemRetorno>" + E("Codigo", codigo) + E("Mensagem", texto) +
           "</MensagemRetorno></ListaMensagemRetorno>";
  }
  static std::string Agora() {
    return AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S");
  }
  // The characters (not bytes) of a UTF-8 text.
  static size_t Caracteres(const std::string& texto) {
    size_t n = 0;
    for (const unsigned char c : texto) n += (c & 0xC0) != 0x80;
    return n;
  }
  // The mirror of an issued note as the replies carry it.
  std::string Espelho(const Emitida& e) const {
    return "<DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe>" + E("numero", e.numero) +
           E("codigoVerificacao", e.codigo) + E("linkImpressao", "https://isscambe.teste/nfse?n=" + e.numero) +
           E("dataEmissao", e.data) + E("anoCompetencia", e.data.substr(0, 4)) +
           E("mesCompetencia", std::to_string(std::stoi(e.data.substr(5, 2)))) + E("statusNFSe", "NORMAL") +
           "</identificacaoNFSe><dadosNFSe><dadosPrestador>" + E("prestadorCMC", kInscricao) +
           E("prestadorCNPJ", kCnpj) + E("prestadorMunicipio", FMunicipio.codigoIBGE) +
           "</dadosPrestador><dadosTomador>" + E("tomadorCPFCNPJ", e.tomador) +
           "</dadosTomador></dadosNFSe></NFSe></EspelhoXML></DadosNFSe>";
  }

  // The declaration of the request: its root, else why not.
  static No Declaracao(dfe::TOrvoXmlDocument& doc, const std::string& m, std::string& motivo) {
    try {
      doc.LoadFromXml("<r>" + m + "</r>");
    } catch (const std::exception&) {
      motivo = "XML mal formado.";
      return nullptr;
    }
    No d = doc.Root() ? dfe::resposta::Filho(doc.Root(), "declaracaoPrestacaoServico") : nullptr;
    if (!d) motivo = "Declaracao de prestacao de servico nao informada.";
    return d;
  }

  std::string Gerar(const std::string& m) {
    // The reply's children (its element, "GeracaoNFSeResponse", is the SOAP body's).
    const auto resposta = [](const std::string& conteudo) { return conteudo; };
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    No d = Declaracao(doc, m, motivo);
    if (!d) return resposta(Recusa("L001", motivo));
    No rps = dfe::resposta::Filho(d, "RPS");
    No tomador = dfe::resposta::Filho(d, "dadosTomador");
    No demais = dfe::resposta::Filho(d, "demaisDados");
    static const std::regex numero("[0-9]{1,10}"), data("[0-9]{4}-[0-9]{2}-[0-9]{2}"), tipo("[1-5]"),
        documento("[0-9]{11}|[0-9]{14}"), valor("[0-9]{1,12}\\.[0-9]{2}");
    if (!std::regex_match(T(rps, "RPSNumero"), numero) || !std::regex_match(T(rps, "RPSDataEmissao"), data))
      return resposta(Recusa("L002", "RPS invalido."));
    if (T(dfe::resposta::Filho(d, "dadosPrestador"), "prestadorCMC") != kInscricao)
      return resposta(Recusa("L003", "Prestador nao cadastrado no municipio."));
    if (!std::regex_match(T(tomador, "tipoTomador"), tipo) ||
        (T(tomador, "tipoTomador") != "4" && !std::regex_match(T(tomador, "tomadorCPFCNPJ"), documento)))
      return resposta(Recusa("L004", "Tomador invalido."));
    if (!std::regex_match(T(demais, "servicoValor"), valor)) return resposta(Recusa("L005", "Valor do servico invalido."));
    if (Caracteres(T(demais, "servicoDiscriminacao")) > 1400)
      return resposta(Recusa("L006", "Discriminacao do servico com mais de 1400 caracteres."));
    std::lock_guard<std::mutex> trava(FTrava);
    for (const Emitida& e : FEmitidas)
      if (e.rps == T(rps, "RPSNumero"))
        return resposta(Recusa(kRpsJaInformado, "RPS " + e.rps + " ja convertido na NFS-e " + e.numero + "."));
    const std::string n = std::to_string(FEmitidas.size() + 1);
    FEmitidas.push_back({T(rps, "RPSNumero"), n, "CB" + n + "V", Agora(), T(tomador, "tomadorCPFCNPJ")});
    Guardar();
    return resposta("<ListaDadosNFSeInfo>" + Espelho(FEmitidas.back()) + "</ListaDadosNFSeInfo>");
  }

  // The issuer's notes numbered from the first to the last number of the range.
  std::string Faixa(const std::string& m) {
    const auto resposta = [](const std::string& conteudo) { return conteudo; };
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml("<r>" + m + "</r>");
    } catch (const std::exception&) {
      return resposta(Recusa("L001", "XML mal formado."));
    }
    if (T(dfe::resposta::Filho(doc.Root(), "dadosPrestador"), "prestadorCMC") != kInscricao)
      return resposta(Recusa("L003", "Prestador nao cadastrado no municipio."));
    No faixa = dfe::resposta::Filho(doc.Root(), "faixaNumero");
    const auto inteiro = [](const std::string& t) {
      return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos ? std::stol(t) : -1L;
    };
    const long inicial = inteiro(T(faixa, "numeroInicial")), final_ = inteiro(T(faixa, "numeroFinal"));
    std::string lista;
    std::lock_guard<std::mutex> trava(FTrava);
    for (const Emitida& e : FEmitidas)
      if (inteiro(e.numero) >= inicial && inteiro(e.numero) <= final_) lista += Espelho(e);
    if (lista.empty()) return resposta(Recusa("L010", "Nenhuma NFS-e encontrada."));
    return resposta("<ListaDadosNFSeInfo>" + lista + "</ListaDadosNFSeInfo>");
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["rps"], c["numero"], c["codigo"], c["data"], c["tomador"]});
  }
  // Written whole after each note issued (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"rps", e.rps}, {"numero", e.numero}, {"codigo", e.codigo}, {"data", e.data},
                           {"tomador", e.tomador}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  Municipio FMunicipio;
  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
