// nfse/providers/isslencois/cidade_isslencois_test_support.h — an ISSLencois city as strict as the
// service, on the plain TLS port (the provider presents no certificate): SOAP 1.2 operations
// "apl2:GerarNotaFiscal" and "apl2:CancelarNotaFiscal" bound on the envelope to the service's
// namespace, the issuer's municipal registration and the web-service password ("validacao") the city
// gave it before the document escaped in "apl2:xml"; a wrong registration or password is refused
// before anything else. No schema of ISSLencois is published: the city checks what the layout fixes
// (the document's namespace and version, the registration of the issuer it knows, the PAS number
// and date, the taker's document, the description up to 1,000 characters, the values as numbers).
// A PAS issued before is refused with its code; each note is issued at once, numbered after the
// issuer's last NFS-e, and returned in the reply; a note is cancelled once, only when its number and
// validation code are the city's. What it issued may be kept in a folder across restarts.
//
// Its own copy of what ISSLencois offers: tests never read the provider's tables.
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

class CidadeISSLencoisDeTeste {
 public:
  struct Municipio {
    std::string codigoIBGE, nome, uf;
  };
  // The issuer the city knows and the web-service password it gave it.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "4455";
  static constexpr const char* kSenha = "lencois-homologacao-3b9e";
  // The code of the city's refusal of a PAS issued before.
  static constexpr const char* kRpsJaInformado = "E41";
  static constexpr const char* kNameSpace = "http://tempuri.org/";

  // Given a records folder, what it issued is kept there and read back.
  CidadeISSLencoisDeTeste(Municipio AMunicipio, std::filesystem::path ARegistros = {})
      : FMunicipio(std::move(AMunicipio)), FRegistros(std::move(ARegistros)) {
    Carregar();
    Oferecer("GerarNFSe", "GerarNotaFiscal", "inscricaoMunicipal", [this](const std::string& m) { return Gerar(m); });
    Oferecer("CancelarNFSe", "CancelarNotaFiscal", "inscricao", [this](const std::string& m) { return Cancelar(m); });
  }

  static std::string Caminho(const std::string& chave) { return "/isslencois/" + chave; }

  // The municipality's section naming the provider, its version and the addresses (the send's also
  // as "Recepcionar", the table's default of the services it does not name).
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "ISSLencois";
    t.codigoIBGE = FMunicipio.codigoIBGE;
    t.nome = FMunicipio.nome;
    t.uf = FMunicipio.uf;
    t.homologacao["Recepcionar"] = t.homologacao["GerarNFSe"] = FCidade.UrlSemCertificado(Caminho("GerarNFSe"));
    t.homologacao["CancelarNFSe"] = FCidade.UrlSemCertificado(Caminho("CancelarNFSe"));
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;
  struct Emitida {
    std::string pas, numero, codigo, data;
    bool cancelada = false;
  };

  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& inscricao,
                PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "apl2:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpace;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kNameSpace + "\"";
    op.elementoResultado = operacao + "Result";
    op.versaoSoap = 12;
    // The city takes only the issuer it knows, with the password it gave it.
    op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento(inscricao), kInscricao, "registration"),
                       orvo::testing::ExigirValor(orvo::testing::DoElemento("validacao"), kSenha, "password")};
    FCidade.Oferecer(op, {std::move(resposta)});
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static std::string Erro(const std::string& codigo, const std::string& texto) {
    return "<Erros><Erro>" + E("Codigo", codigo) + E("Descricao", texto) + "</Erro></Erros>";
  }
  static std::string Hoje() {
    return AgoraEmBrasilia("%Y-%m-%d");
  }
  // The document of the namespace, version 1.1, of the issuer the city knows; its root, else why not.
  static No Documento(dfe::TOrvoXmlDocument& doc, const std::string& m, const std::string& nameSpace,
                      std::string& motivo) {
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      motivo = "XML mal formado.";
      return nullptr;
    }
    No nota = doc.Root();
    if (!nota || nota->LocalName() != "Nota" || m.find("<Nota xmlns=\"" + nameSpace + "\">") != 0)
      motivo = "Documento fora do leiaute.";
    else if (T(nota, "Versao") != "1.1")
      motivo = "Versao do leiaute invalida.";
    else if (T(nota, "InscricaoMunicipal") != kInscricao)
      motivo = "Prestador nao cadastrado.";
    return motivo.empty() ? nota : nullptr;
  }
  // The NFS-e as the replies carry it.
  std::string Nfse(const Emitida& e) const {
    std::string cancelamento;
    if (e.cancelada)
      cancelamento = "<Cancelamento><PAS>" + E("DataGeracao", Hoje()) + E("DataProcessamento", Hoje() + "T10:00:00") +
                     "</PAS></Cancelamento>";
    return "<Nota>" + E("Situacao", e.cancelada ? "0" : "1") + E("Numero", e.numero) + E("EmissaoData", e.data) +
           E("CodigoValidacao", e.codigo) + "<Prestador>" + E("Inscricao", kCnpj) + E("InscricaoMunicipal", kInscricao) +
           E("RazaoSocial", "Loja de Teste Ltda") + "<Endereco>" + E("CidadeIBGE", FMunicipio.codigoIBGE) +
           E("Cidade", FMunicipio.nome) + E("Estado", FMunicipio.uf) + "</Endereco></Prestador><PAS>" +
           E("Numero", e.pas) + E("DataGeracao", e.data) + E("DataProcessamento", e.data + "T10:00:00") + "</PAS>" +
           cancelamento + "</Nota>";
  }

  std::string Gerar(const std::string& m) {
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    No nota = Documento(doc, m, "NotaFiscal-Geracao.xsd", motivo);
    if (!nota) return "<Retorno>" + Erro("E10", motivo) + "</Retorno>";
    No pasnf = dfe::resposta::Filho(nota, "PASNF");
    static const std::regex pas("[0-9]{1,5}"), data("[0-9]{4}-[0-9]{2}-[0-9]{2}"), documento("[0-9]{11}|[0-9]{14}"),
        valor("[0-9]{1,12}\\.[0-9]{2}");
    if (!std::regex_match(T(pasnf, "Numero"), pas) || !std::regex_match(T(pasnf, "Data"), data))
      return "<Retorno>" + Erro("E11", "PAS invalido.") + "</Retorno>";
    No tomador = dfe::resposta::Filho(nota, "Tomador");
    if (!tomador || !std::regex_match(T(tomador, "CPF_CNPJ"), documento))
      return "<Retorno>" + Erro("E12", "Documento do tomador invalido.") + "</Retorno>";
    const std::string descricao = T(nota, "Descricao");
    if (descricao.empty() || Caracteres(descricao) > 1000)
      return "<Retorno>" + Erro("E13", "Descricao deve ter de 1 a 1000 caracteres.") + "</Retorno>";
    if (!std::regex_match(T(nota, "ValorTotal"), valor))
      return "<Retorno>" + Erro("E14", "Valor total invalido.") + "</Retorno>";
    std::lock_guard<std::mutex> trava(FTrava);
    for (const Emitida& e : FEmitidas)
      if (e.pas == T(pasnf, "Numero"))
        return "<Retorno>" + Erro(kRpsJaInformado, "PAS " + e.pas + " ja convertido na NFS-e " + e.numero + ".") +
               "</Retorno>";
    const std::string numero = std::to_string(FEmitidas.size() + 1);
    FEmitidas.push_back({T(pasnf, "Numero"), numero, "LC" + numero + "V", T(pasnf, "Data")});
    Guardar();
    return "<Retorno>" + E("url", "https://isslencois.teste/nfse/" + numero) + Nfse(FEmitidas.back()) + "</Retorno>";
  }

  std::string Cancelar(const std::string& m) {
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    No nota = Documento(doc, m, "NotaFiscal-Cancelamento.xsd", motivo);
    if (!nota) return "<Retorno>" + Erro("E10", motivo) + "</Retorno>";
    if (T(nota, "DescricaoCancelamento").empty())
      return "<Retorno>" + Erro("E15", "Motivo do cancelamento nao informado.") + "</Retorno>";
    std::lock_guard<std::mutex> trava(FTrava);
    for (Emitida& e : FEmitidas) {
      if (e.numero != T(nota, "NotaNumero")) continue;
      if (e.codigo != T(nota, "CodigoValidacao"))
        return "<Retorno>" + Erro("E16", "Codigo de validacao invalido.") + "</Retorno>";
      if (e.cancelada) return "<Retorno>" + Erro("E17", "NFS-e ja cancelada.") + "</Retorno>";
      e.cancelada = true;
      Guardar();
      return "<Retorno>" + E("url", "https://isslencois.teste/nfse/" + e.numero) + Nfse(e) + "</Retorno>";
    }
    return "<Retorno>" + Erro("E18", "NFS-e nao encontrada.") + "</Retorno>";
  }

  // The characters (not bytes) of a UTF-8 text.
  static size_t Caracteres(const std::string& texto) {
    size_t n = 0;
    for (const unsigned char c : texto) n += (c & 0xC0) != 0x80;
    return n;
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["pas"], c["numero"], c["codigo"], c["data"], c["cancelada"] == "1"});
  }
  // Written whole after each change (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"pas", e.pas}, {"numero", e.numero}, {"codigo", e.codigo}, {"data", e.data},
                           {"cancelada", e.cancelada ? "1" : "0"}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  Municipio FMunicipio;
  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
