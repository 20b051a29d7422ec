// nfse/providers/nfse_prefeitura_test_support.h — a city's NFS-e web service for the tests of the
// municipal providers, over the loopback tax service: the municipality table naming it (a
// provider section, one municipality, one address per operation on its own path), its operations
// (each carrier as the city reads it, its checks of signature and schema on the message it takes
// out, a queue of answers made from the request) and the ABRASF answers it gives.
//
// Own layouts (REST, multipart forms, whole bodies) are offered the same way with their own
// unpacking (OferecerProprio), their checks of the request before the message's.
//
// The operations are the tests' own copy of what each city offers: tests never read the
// providers' tables. A request the city cannot unpack, or whose message fails a check, is answered
// with a fault and kept as a finding (path, reason): the test then fails on Findings().
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "nfse/orvo_nfsex.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

namespace fs = std::filesystem;
using orvo::testing::Carga;
using orvo::testing::Carregador;
using orvo::testing::Embalagem;
using orvo::testing::RecordedRequest;

// ---- Municipality table --------------------------------------------------------------------------

struct TabelaMunicipal {
  std::string provedor;                 // the provider's section ("Ginfes")
  std::string versao = "1.00";
  std::string codigoIBGE = "3550308", nome = "Sao Paulo", uf = "SP";
  // Operation key ("Recepcionar", "ConsultarSituacao"...) -> address, for each environment.
  std::map<std::string, std::string> producao, homologacao;
  // Further keys of the provider section: "ProNameSpace", "HomSoapAction", "Params"...
  std::map<std::string, std::string> extras;
  // The version, the addresses and the further keys in the municipality's own section, no provider
  // section written: what a shop whose municipality the built-in table gives no provider writes in
  // its own table file, naming there the provider and version its city uses. Cities of one provider
  // on different versions then share one table without their provider sections clashing.
  bool provedorNoMunicipio = false;
};

// The municipality's own section of a city on that provider and version (its IBGE code, name and
// state), no provider section written: the city adds its addresses and further keys.
inline TabelaMunicipal TabelaDoMunicipio(std::string provedor, std::string versao, std::string codigoIBGE,
                                         std::string nome, std::string uf) {
  TabelaMunicipal t;
  t.provedor = std::move(provedor);
  t.versao = std::move(versao);
  t.codigoIBGE = std::move(codigoIBGE);
  t.nome = std::move(nome);
  t.uf = std::move(uf);
  t.provedorNoMunicipio = true;
  return t;
}

// Brasília time now in the strftime form AFormato ("%Y-%m-%d"), as a city stamps what it issues,
// whatever the zone of the machine running it (the one clock of the local services).
inline std::string AgoraEmBrasilia(const char* AFormato) { return orvo::testing::HoraDeBrasilia(AFormato); }

// The table's text as the component reads it.
inline std::string TextoDaTabelaMunicipal(const TabelaMunicipal& T) {
  std::string chaves = "Versao=" + T.versao + "\r\n";
  for (const auto& [chave, url] : T.producao) chaves += "Pro" + chave + "=" + url + "\r\n";
  for (const auto& [chave, url] : T.homologacao) chaves += "Hom" + chave + "=" + url + "\r\n";
  for (const auto& [chave, valor] : T.extras) chaves += chave + "=" + valor + "\r\n";
  const std::string municipio =
      "[" + T.codigoIBGE + "]\r\nNome=" + T.nome + "\r\nUF=" + T.uf + "\r\nProvedor=" + T.provedor + "\r\n";
  if (T.provedorNoMunicipio) return municipio + chaves;
  return "[" + T.provedor + "]\r\n" + chaves + municipio;
}

// The table written to AArquivo.
inline fs::path GravarTabelaMunicipal(const fs::path& AArquivo, const TabelaMunicipal& T) {
  std::ofstream(AArquivo, std::ios::binary) << TextoDaTabelaMunicipal(T);
  return AArquivo;
}

// The component of a shop of the municipality ACodigoIBGE reading the municipality table file
// ATabela, in the environment, saving under APasta (notes in "notas", cancellations in
// "cancelamentos"), signing with the certificate APfx (the test company's), trusting the CA ACA;
// the issuer the test company with the municipal registration AInscMun.
inline void PrepararComponenteMunicipal(TOrvoNFSeX& ANFSe, const fs::path& APasta, const fs::path& ATabela,
                                        int ACodigoIBGE, const std::string& AInscMun,
                                        dfe::TOrvoTipoAmbiente AAmbiente,
                                        const fs::path& ACA = orvo::testing::TestPkiDir() / "ca.pem",
                                        const fs::path& APfx = {}) {
  auto& c = ANFSe.Configuracoes();
  c.Arquivos().SetIniServicos(ATabela.string());
  c.Arquivos().SetPathSalvar(APasta.string());
  c.Arquivos().PathNFSe = (APasta / "notas").string();
  c.Arquivos().PathCan = (APasta / "cancelamentos").string();
  c.Arquivos().Salvar = true;
  c.Geral().Salvar = true;
  c.WebServices().Ambiente = AAmbiente;
  // The loopback city answers at once; a busy machine may not run it at once.
  c.WebServices().SetTimeOut(60000);
  c.WebServices().SetArquivoCA(ACA.string());
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  dfe::teste::PrepararAssinaturaDeTeste(c);
  if (!APfx.empty()) c.Certificados().SetArquivoPFX(APfx.string());
  c.Geral().Emitente.CNPJ = "11.222.333/0001-81";
  c.Geral().Emitente.InscMun = AInscMun;
  c.Geral().SetCodigoMunicipio(ACodigoIBGE);
  // The test city answers at once: the pauses between batch-situation queries are not waited.
  ANFSe.Espera.Dormir = [](int) {};
}

// The component of a shop of the table's municipality (the test company, municipal registration
// "123456") reading the table written into APasta, in the environment, saving into APasta, signing
// with the test certificate and trusting the test CA.
inline void PrepararComponenteDaCidade(TOrvoNFSeX& ANFSe, const fs::path& APasta, const TabelaMunicipal& ATabela,
                                       dfe::TOrvoTipoAmbiente AAmbiente) {
  PrepararComponenteMunicipal(ANFSe, APasta, GravarTabelaMunicipal(APasta / "municipios.ini", ATabela),
                              std::stoi(ATabela.codigoIBGE), "123456", AAmbiente);
}

// A schema folder AOnde holding the layout's one schema AArquivo of AOrigem under the name the
// providers validate with ("nfse.xsd"), beside the signature schema it imports.
inline void LigarEsquemaUnico(const fs::path& AOnde, const fs::path& AOrigem, const std::string& AArquivo) {
  fs::create_directories(AOnde);
  fs::create_symlink(AOrigem / AArquivo, AOnde / "nfse.xsd");
  fs::create_symlink(AOrigem / "xmldsig-core-schema20020212.xsd", AOnde / "xmldsig-core-schema20020212.xsd");
}

// ---- What a city keeps across restarts ---------------------------------------------------------------

// One record of a city (an issued note...): its fields by name, in order.
using RegistroDaCidade = std::vector<std::pair<std::string, std::string>>;

// A city's records file written whole (its folder made when missing): the bytes go beside it, reach
// the disk and take its name, so a service killed while writing leaves the last records or the new
// ones, never a cut file read as fewer notes. Every records file of the cities goes through here.
inline void GravarArquivoDaCidade(const fs::path& AArquivo, const std::string& ATexto) {
  foundation::SobrescreverArquivo(AArquivo.string(), ATexto, true);
}

// A records file that does not read whole stops the city: what it issued is not known, and a city
// that forgot a note would issue a repeated RPS twice.
[[noreturn]] inline void RecusarRegistrosDaCidade(const fs::path& AArquivo, const std::string& ACausa) {
  throw std::runtime_error("the records of the city in " + AArquivo.string() + " do not read (" + ACausa +
                           "): restore or remove the file");
}

// A document the city kept, as written; one that does not parse whole stops the city.
inline std::string LerXmlDaCidade(const fs::path& AArquivo) {
  std::string xml = orvo::testing::ReadFileBytes(AArquivo);
  try {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    if (doc.Root() == nullptr) RecusarRegistrosDaCidade(AArquivo, "no document");
  } catch (const dfe::EOrvoXmlException& e) {
    RecusarRegistrosDaCidade(AArquivo, e.what());
  }
  return xml;
}

// The records kept in AArquivo, each an element "e" with the fields as attributes, in order; none
// when the file does not exist. A file that does not read whole stops the city.
inline std::vector<std::map<std::string, std::string>> LerRegistrosDaCidade(const fs::path& AArquivo) {
  std::vector<std::map<std::string, std::string>> r;
  if (!fs::exists(AArquivo)) return r;
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(LerXmlDaCidade(AArquivo));
  for (const dfe::TOrvoXmlNode* e : doc.Root()->Childrens().FindAll("e")) {
    std::map<std::string, std::string>& campos = r.emplace_back();
    for (const dfe::TOrvoXmlAttribute* a : e->Attributes()) campos[a->Name()] = a->Content();
  }
  return r;
}

// The records written whole into AArquivo, each field escaped.
inline void GravarRegistrosDaCidade(const fs::path& AArquivo, const std::vector<RegistroDaCidade>& ARegistros) {
  std::string texto = "<emitidas>";
  for (const RegistroDaCidade& registro : ARegistros) {
    texto += "<e";
    for (const auto& [nome, valor] : registro) texto += " " + nome + "=\"" + foundation::TraduzirEntidadesXml(valor) + "\"";
    texto += "/>";
  }
  GravarArquivoDaCidade(AArquivo, texto + "</emitidas>");
}

// The JSON records of a city (the notes as it read them) kept in AArquivo, in order; none when the
// file does not exist. A file that does not read whole stops the city.
inline std::vector<nlohmann::ordered_json> LerRegistrosJsonDaCidade(const fs::path& AArquivo) {
  if (!fs::exists(AArquivo)) return {};
  try {
    return nlohmann::ordered_json::parse(orvo::testing::ReadFileBytes(AArquivo)).get<std::vector<nlohmann::ordered_json>>();
  } catch (const std::exception& e) {
    RecusarRegistrosDaCidade(AArquivo, e.what());
  }
}

// The JSON records written whole into AArquivo.
inline void GravarRegistrosJsonDaCidade(const fs::path& AArquivo, const std::vector<nlohmann::ordered_json>& ARegistros) {
  GravarArquivoDaCidade(AArquivo, nlohmann::ordered_json(ARegistros).dump());
}

// ---- The city's service ----------------------------------------------------------------------------

// One operation as the city offers it (the tests' own copy).
struct OperacaoDaCidade {
  std::string caminho;          // its path on the stand-in
  std::string elemento;         // the operation element's qualified name
  orvo::testing::LocalDoNameSpace localNameSpace;
  std::string nameSpace;        // the namespace its prefix must be bound to (empty: not checked)
  std::string filhoCabecalho;   // empty: no header child
  Carregador carregador;
  fs::path esquema;             // the message's schema (empty: not checked)
  bool assinada = false;        // the message must carry a valid signature
  std::string elementoResposta; // the response element ("ns1:ConsultarNfseV3Response")
  std::string declaracaoResposta;
  std::string elementoResultado = "return";  // empty: the answer right inside the response element
  int versaoSoap = 11;
  // A city that refuses its schema's namespace on the message (empty: none): a message declaring
  // it as its default is refused; the schema is checked with the declaration put back on the
  // message's root, the signatures on the bytes received.
  std::string nameSpaceRecusado;
  // The login the city requires as the last children of the operation element, after the message
  // ("<username>", "<password>"; compared once decoded); none: the city takes no login there.
  std::optional<std::pair<std::string, std::string>> login;
  // The city's own check of the message taken out, made before its schema: a reason refuses the
  // request; it may take out of `paraEsquema` (a copy of the message) what the city takes beyond
  // its schema (credentials), the schema then checked on that copy.
  std::function<std::string(std::string& paraEsquema)> conferirMensagem;
  // The city's checks of the request around the message (a login or key in a sibling element of
  // the message, a header line...), made before the message is taken out; the first refusal counts.
  std::vector<orvo::testing::ConferenciaDoPedido> conferencias;
};

// Takes the message out of a request whose carrier is no SOAP child: empty, with `motivo` saying
// why, when it cannot.
using DesempacotadorProprio = std::function<std::string(const RecordedRequest&, std::string& motivo)>;

// The bytes of the form part `nome` of a multipart request, read from Windows-1252 into UTF-8 unless
// the city takes them as they are (the multipart transports send Windows-1252 whatever the part's
// content type says).
inline DesempacotadorProprio DaParteDoFormulario(const std::string& nome, bool windows1252 = true) {
  return [nome, windows1252](const RecordedRequest& r, std::string& motivo) -> std::string {
    const auto f = orvo::testing::DesmontarMultipart(r, motivo);
    if (!motivo.empty()) return "";
    const auto* parte = f.Parte(nome);
    if (!parte) {
      motivo = "no form part " + nome;
      return "";
    }
    return windows1252 ? rtl::Cp1252ToUtf8(parte->bytes) : parte->bytes;
  };
}
// The whole body (Windows-1252 read into UTF-8 when said), refused when empty.
inline DesempacotadorProprio DoCorpoInteiro(bool windows1252 = false) {
  return [windows1252](const RecordedRequest& r, std::string& motivo) -> std::string {
    if (r.body.empty()) motivo = "empty body";
    return windows1252 ? rtl::Cp1252ToUtf8(r.body) : r.body;
  };
}
// The whole body decoded from Base64.
inline DesempacotadorProprio DoCorpoEmBase64() {
  return [](const RecordedRequest& r, std::string& motivo) { return orvo::testing::CorpoBase64(r, motivo); };
}

// One operation of an own layout as the city offers it (the tests' own copy).
struct OperacaoPropria {
  std::string caminho;
  std::string metodo = "POST";
  DesempacotadorProprio desempacotar;
  std::vector<orvo::testing::ConferenciaDoPedido> conferencias;  // in order; the first refusal counts
  fs::path esquema;           // the message's schema (empty: not checked)
  bool assinada = false;      // the message must carry a valid signature
  std::string contentType = "text/xml; charset=utf-8";
  bool respostaWindows1252 = false;
};

class PrefeituraDeTeste {
 public:
  // An answer made from the inner message of the request (what goes inside the result element).
  using Resposta = std::function<std::string(const std::string& mensagem)>;

  std::string Url(const std::string& caminho) const { return Servico.Url(caminho); }
  std::string UrlSemCertificado(const std::string& caminho) {
    return Servico.server().Url(orvo::testing::LoopbackPort::Https, caminho);
  }

  // Serves the operation: every request is read, unpacked and checked; the answers of the queue are
  // given in order (the last one again once the queue is at its end), carried as `carga`.
  void Oferecer(const OperacaoDaCidade& op, std::vector<Resposta> respostas, Carga carga = Carga::Escapada) {
    auto fila = std::make_shared<Fila>();
    fila->respostas.assign(respostas.begin(), respostas.end());
    auto atender = [this, op, fila, carga](const RecordedRequest& r) {
      std::string msg;
      const std::string achado = Conferir(op, r, msg);
      if (!achado.empty()) {
        Achado(op.caminho, achado);
        return orvo::testing::FalhaSoap(op.versaoSoap, "soap:Client", achado, true);
      }
      const std::string corpo = Alterada(op.caminho, fila->Proxima(msg));
      return orvo::testing::RespostaCrua(
          op.versaoSoap == 12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8",
          orvo::testing::RespostaSoap(op.versaoSoap, op.elementoResposta, op.declaracaoResposta,
                                      op.elementoResultado, corpo, carga));
    };
    {
      std::lock_guard<std::mutex> trava(FTrava);
      FOperacoes[op.caminho] = {op.elemento, atender};
    }
    Servico.server().Route(op.caminho, std::move(atender));
  }
  // Serves on `caminho` too every operation offered on `caminhos`, each request handed to the one
  // its operation element names: a service with one address for all its operations. A request of
  // no such operation is refused with a fault, as a finding.
  void ServirNoMesmoEndereco(const std::string& caminho, const std::vector<std::string>& caminhos) {
    std::vector<std::pair<std::string, orvo::testing::RequestHandler>> operacoes;
    {
      std::lock_guard<std::mutex> trava(FTrava);
      for (const std::string& c : caminhos) operacoes.push_back(FOperacoes.at(c));
    }
    Servico.server().Route(caminho, [this, caminho, operacoes](const RecordedRequest& r) {
      const std::string elemento = orvo::testing::LerPedido(r).elemento;
      for (const auto& [nome, atender] : operacoes)
        if (nome == elemento) return atender(r);
      Achado(caminho, "no operation " + elemento + " at this address");
      return orvo::testing::FalhaSoap(11, "soap:Client", "operation " + elemento + " unknown", true);
    });
  }
  // Serves an operation of an own layout (REST, multipart, a whole body): the method, the city's
  // checks of the request (credentials, header lines, a hash...), the message taken out by
  // `desempacotar`, then its schema and signatures; the answers of the queue in order, in the
  // content type of the operation (in Windows-1252 bytes when it says so). A request refused is a
  // finding answered with status 400 and the reason, never with an answer of the queue.
  void OferecerProprio(const OperacaoPropria& op, std::vector<Resposta> respostas) {
    auto fila = std::make_shared<Fila>();
    fila->respostas.assign(respostas.begin(), respostas.end());
    Servico.server().Route(op.caminho, [this, op, fila](const RecordedRequest& r) {
      std::string motivo = r.method == op.metodo ? "" : "method " + r.method + " where " + op.metodo + " is due";
      for (const auto& conferir : op.conferencias)
        if (motivo.empty()) motivo = conferir(r);
      std::string msg;
      if (motivo.empty()) {
        msg = op.desempacotar(r, motivo);
        if (!motivo.empty()) motivo = "message: " + motivo;
      }
      if (motivo.empty()) motivo = ConferirMensagem(op.caminho, msg, op.esquema, op.assinada);
      if (!motivo.empty()) {
        Achado(op.caminho, motivo);
        return orvo::testing::RespostaCrua("text/plain; charset=utf-8", motivo, 400);
      }
      const std::string corpo = Alterada(op.caminho, fila->Proxima(msg));
      return op.respostaWindows1252 ? orvo::testing::RespostaWindows1252(op.contentType, corpo)
                                    : orvo::testing::RespostaCrua(op.contentType, corpo);
    });
  }
  // From now on every answer the city makes on the path passes through `alterar` before it goes
  // out in its carrier: a city that answers about another RPS, or with another note's number.
  void AlterarRespostas(const std::string& caminho, std::function<std::string(std::string)> alterar) {
    std::lock_guard<std::mutex> trava(FTrava);
    FAlteracoes[caminho] = std::move(alterar);
  }
  // A reply that is no answer of the service (an empty body, a fault, text, HTML...).
  void ResponderCru(const std::string& caminho, orvo::testing::CannedResponse r) { Servico.Reply(caminho, std::move(r)); }

  // The messages taken out of the requests to the path, in order.
  std::vector<std::string> Mensagens(const std::string& caminho) const {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto it = FMensagens.find(caminho);
    return it == FMensagens.end() ? std::vector<std::string>{} : it->second;
  }
  std::vector<orvo::testing::PedidoGravado> Pedidos(const std::string& caminho) const {
    std::vector<orvo::testing::PedidoGravado> r;
    for (const RecordedRequest& p : Servico.Requests())
      if (p.Path() == caminho) r.push_back(orvo::testing::LerPedido(p));
    return r;
  }
  // From now on only the last `most` messages of each path, and the last `most` requests, are kept
  // (a city that runs for days, as the local homologation program's, would keep every one).
  void GuardarUltimas(size_t most) {
    std::lock_guard<std::mutex> trava(FTrava);
    FMaisMensagens = most;
    Servico.KeepLastRequests(most);
  }
  // Whether nothing at all reached the service.
  bool NadaRecebido() const { return Servico.Requests().empty(); }
  // What the city refused, each "<path>: <reason>".
  std::vector<std::string> Findings() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FAchados;
  }

  orvo::testing::TaxServiceStandIn Servico;

 private:
  struct Fila {
    std::mutex trava;
    std::deque<Resposta> respostas;
    // The next answer of the queue made from the message; the last one again once at its end.
    std::string Proxima(const std::string& msg) {
      std::lock_guard<std::mutex> t(trava);
      const std::string corpo = (respostas.size() > 1 ? respostas.front() : respostas.back())(msg);
      if (respostas.size() > 1) respostas.pop_front();
      return corpo;
    }
  };

  std::string Alterada(const std::string& caminho, std::string corpo) {
    std::function<std::string(std::string)> alterar;
    {
      std::lock_guard<std::mutex> trava(FTrava);
      const auto it = FAlteracoes.find(caminho);
      if (it != FAlteracoes.end()) alterar = it->second;
    }
    return alterar ? alterar(std::move(corpo)) : corpo;
  }

  void Achado(const std::string& caminho, const std::string& motivo) {
    std::lock_guard<std::mutex> trava(FTrava);
    FAchados.push_back(caminho + ": " + motivo);
  }

  // The message taken out is kept for the path, then checked against the schema and its signatures.
  std::string ConferirMensagem(const std::string& caminho, const std::string& msg, const fs::path& esquema,
                               bool assinada) {
    {
      std::lock_guard<std::mutex> trava(FTrava);
      auto& mensagens = FMensagens[caminho];
      mensagens.push_back(msg);
      if (mensagens.size() > FMaisMensagens) mensagens.erase(mensagens.begin());
    }
    if (!esquema.empty()) {
      const std::string e = orvo::testing::ConferirEsquema(msg, esquema);
      if (!e.empty()) return e;
    }
    if (assinada) return orvo::testing::ConferirAssinaturas(msg);
    return "";
  }

  std::string Conferir(const OperacaoDaCidade& op, const RecordedRequest& r, std::string& msg) {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    if (g.versaoSoap != op.versaoSoap) return "SOAP version " + std::to_string(g.versaoSoap);
    if (g.elemento != op.elemento) return "operation element " + g.elemento;
    if (g.localNameSpace != op.localNameSpace) return "namespace of " + g.elemento + " declared elsewhere";
    if (!op.nameSpace.empty()) {
      // An unprefixed element is in the default namespace its envelope declares.
      const size_t dois = g.elemento.find(':');
      const std::string declaracao = dois == std::string::npos ? "xmlns" : "xmlns:" + g.elemento.substr(0, dois);
      if (r.body.find(declaracao + "=\"" + op.nameSpace + "\"") == std::string::npos)
        return "operation element " + g.elemento + " outside the namespace " + op.nameSpace;
    }
    std::string motivo;
    for (const auto& conferir : op.conferencias)
      if (motivo.empty()) motivo = conferir(r);
    if (!motivo.empty()) return motivo;
    if (!op.filhoCabecalho.empty()) {
      orvo::testing::DesempacotarCabecalho(r, op.filhoCabecalho, op.carregador.embalagem, motivo);
      if (!motivo.empty()) return "header: " + motivo;
    }
    msg = orvo::testing::Desempacotar(r, op.carregador, motivo);
    if (!motivo.empty()) return "message: " + motivo;
    if (op.login) {
      static const std::regex reLogin("<username>([^<]*)</username><password>([^<]*)</password>$");
      std::smatch m;
      if (!std::regex_search(msg, m, reLogin)) return "no login after the message";
      std::string motivoUsuario, motivoSenha;
      const std::string usuario = orvo::testing::DecodificarTextoXml(m[1].str(), motivoUsuario);
      const std::string senha = orvo::testing::DecodificarTextoXml(m[2].str(), motivoSenha);
      if (!motivoUsuario.empty() || !motivoSenha.empty() || usuario != op.login->first || senha != op.login->second)
        return "login refused";
      msg = msg.substr(0, static_cast<size_t>(m.position(0)));
    }
    if (op.conferirMensagem) {
      std::string paraEsquema = msg;
      motivo = op.conferirMensagem(paraEsquema);
      if (!motivo.empty()) return motivo;
      motivo = ConferirMensagem(op.caminho, msg, {}, op.assinada);
      if (!motivo.empty() || op.esquema.empty()) return motivo;
      return orvo::testing::ConferirEsquema(paraEsquema, op.esquema);
    }
    if (!op.nameSpaceRecusado.empty()) {
      const std::string declaracao = " xmlns=\"" + op.nameSpaceRecusado + "\"";
      motivo = ConferirMensagem(op.caminho, msg, {}, op.assinada);
      if (!motivo.empty()) return motivo;
      if (msg.find(declaracao) != std::string::npos) return "message in the namespace " + op.nameSpaceRecusado;
      if (op.esquema.empty()) return "";
      static const std::regex reRaiz("^((?:<\\?[^>]*\\?>)?\\s*<[A-Za-z0-9_:]+)");
      return orvo::testing::ConferirEsquema(std::regex_replace(msg, reRaiz, "$1" + declaracao,
                                                               std::regex_constants::format_first_only),
                                            op.esquema);
    }
    return ConferirMensagem(op.caminho, msg, op.esquema, op.assinada);
  }

  mutable std::mutex FTrava;
  // Each offered path's operation element and its handler.
  std::map<std::string, std::pair<std::string, orvo::testing::RequestHandler>> FOperacoes;
  std::map<std::string, std::vector<std::string>> FMensagens;
  size_t FMaisMensagens = static_cast<size_t>(-1);
  std::vector<std::string> FAchados;
  std::map<std::string, std::function<std::string(std::string)>> FAlteracoes;
};

// ---- ABRASF 1.00 answers -------------------------------------------------------------------------------

// The texts of the elements of that local name (any prefix) in the message, in order.
inline std::vector<std::string> TextosDe(const std::string& mensagem, const std::string& local) {
  std::vector<std::string> r;
  const std::regex re("<(?:[A-Za-z0-9_]+:)?" + local + "(?:\\s[^>]*)?>([^<]*)</(?:[A-Za-z0-9_]+:)?" + local + ">");
  for (auto it = std::sregex_iterator(mensagem.begin(), mensagem.end(), re); it != std::sregex_iterator(); ++it)
    r.push_back((*it)[1].str());
  return r;
}

// A returned NFS-e of the layout (types prefix `t`, "" for unprefixed): number, verification code,
// its RPS number, the issuer.
inline std::string CompNfseAbrasf1(const std::string& t, const std::string& numero, const std::string& rps,
                                   const std::string& cnpj) {
  const auto e = [&](const std::string& nome, const std::string& conteudo) {
    return "<" + t + nome + ">" + conteudo + "</" + t + nome + ">";
  };
  return e("CompNfse",
           e("Nfse", "<" + t + "InfNfse Id=\"nfse" + numero + "\">" + e("Numero", numero) +
                         e("CodigoVerificacao", "CV" + numero) + e("DataEmissao", "2026-12-14T10:31:00") +
                         (rps.empty() ? "" : e("IdentificacaoRps", e("Numero", rps) + e("Serie", "A") + e("Tipo", "1"))) +
                         e("NaturezaOperacao", "1") + e("OptanteSimplesNacional", "2") +
                         e("IncentivadorCultural", "2") + e("Competencia", "2026-12-01T00:00:00") +
                         e("Servico", e("Valores", e("ValorServicos", "1000.00") + e("IssRetido", "2")) +
                                          e("ItemListaServico", "0107") + e("Discriminacao", "Suporte A &amp; B") +
                                          e("CodigoMunicipio", "3550308")) +
                         e("PrestadorServico", e("IdentificacaoPrestador", e("Cnpj", cnpj))) + "</" + t +
                         "InfNfse>"));
}

// The reply element `elemento` of namespace `ns` (prefix "ns3", types "ns4" bound to `nsTipos`).
inline std::string RespostaAbrasf1(const std::string& elemento, const std::string& ns, const std::string& nsTipos,
                                   const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns3:" + elemento + " xmlns:ns3=\"" + ns + "\" xmlns:ns4=\"" +
         nsTipos + "\">" + conteudo + "</ns3:" + elemento + ">";
}

inline std::string SituacaoAbrasf1(const std::string& ns, const std::string& nsTipos, const std::string& lote,
                                   const std::string& situacao) {
  return RespostaAbrasf1("ConsultarSituacaoLoteRpsResposta", ns, nsTipos,
                         "<ns3:NumeroLote>" + lote + "</ns3:NumeroLote><ns3:Situacao>" + situacao + "</ns3:Situacao>");
}

// A list of returned NFS-e, one per RPS number of the request, numbered from `primeira`.
inline std::string ListaNfseAbrasf1(const std::string& elemento, const std::string& ns, const std::string& nsTipos,
                                    const std::vector<std::string>& rps, int primeira, const std::string& cnpj) {
  std::string lista;
  for (size_t i = 0; i < rps.size(); ++i)
    lista += CompNfseAbrasf1("ns4:", std::to_string(primeira + static_cast<int>(i)), rps[i], cnpj);
  return RespostaAbrasf1(elemento, ns, nsTipos, "<ns3:ListaNfse>" + lista + "</ns3:ListaNfse>");
}

// The confirmed cancellation, its request echoed (the "Pedido" of the message).
inline std::string CancelamentoAbrasf1(const std::string& ns, const std::string& nsTipos, const std::string& pedido,
                                       const std::string& dataHora) {
  return RespostaAbrasf1("CancelarNfseResposta", ns, nsTipos,
                         "<ns3:Cancelamento><ns4:Confirmacao Id=\"conf1\">" + pedido +
                             "<ns4:InfConfirmacaoCancelamento><ns4:Sucesso>true</ns4:Sucesso><ns4:DataHora>" +
                             dataHora + "</ns4:DataHora></ns4:InfConfirmacaoCancelamento></ns4:Confirmacao>"
                             "</ns3:Cancelamento>");
}

// The message list of a refusal.
inline std::string MensagensAbrasf1(const std::string& elemento, const std::string& ns, const std::string& nsTipos,
                                    const std::string& codigo, const std::string& texto) {
  return RespostaAbrasf1(elemento, ns, nsTipos,
                         "<ns4:ListaMensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>" + codigo +
                             "</ns4:Codigo><ns4:Mensagem>" + texto +
                             "</ns4:Mensagem></ns4:MensagemRetorno></ns4:ListaMensagemRetorno>");
}

// ---- ABRASF 2.0x cities ----------------------------------------------------------------------------------
//
// Every city on the ABRASF 2.0x service shape reads its requests the same way and answers in
// "outputXML"; a member's city differs only in its paths, its schemas and the namespaces of its
// answers, which the tables below take as data.

// The service base of the layout's web service (the tests' own copy).
inline constexpr const char* kBaseServicoAbrasf2Cidade = "http://nfse.abrasf.org.br";

// One operation of the layout's service: the table's key, the operation's name, its answer element.
struct OperacaoAbrasf2 {
  const char* chave;
  const char* operacao;
  const char* resposta;
};
inline const OperacaoAbrasf2 kOperacoesAbrasf2[] = {
    {"Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {"GerarNFSe", "GerarNfse", "GerarNfseResposta"},
    {"ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {"ConsultarNFSePorFaixa", "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {"CancelarNFSe", "CancelarNfse", "CancelarNfseResposta"},
    {"SubstituirNFSe", "SubstituirNfse", "SubstituirNfseResposta"},
};

// The client operations of the layout, in the order of kOperacoesAbrasf2.
inline constexpr TMetodo kMetodosAbrasf2[] = {
    TMetodo::tmRecepcionar,          TMetodo::tmRecepcionarSincrono,         TMetodo::tmGerar,
    TMetodo::tmConsultarLote,        TMetodo::tmConsultarNFSePorFaixa,       TMetodo::tmConsultarNFSePorRps,
    TMetodo::tmConsultarNFSeServicoPrestado, TMetodo::tmConsultarNFSeServicoTomado, TMetodo::tmCancelarNFSe,
    TMetodo::tmSubstituirNFSe};

// The client's operation of the method called with the header and the message.
template <class TCliente>
std::string ChamarOperacaoAbrasf2(TCliente& ACliente, TMetodo AMetodo, const std::string& ACabecalho,
                                  const std::string& AMensagem) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return ACliente.Recepcionar(ACabecalho, AMensagem);
    case TMetodo::tmRecepcionarSincrono: return ACliente.RecepcionarSincrono(ACabecalho, AMensagem);
    case TMetodo::tmGerar: return ACliente.GerarNFSe(ACabecalho, AMensagem);
    case TMetodo::tmConsultarLote: return ACliente.ConsultarLote(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSePorFaixa: return ACliente.ConsultarNFSePorFaixa(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSePorRps: return ACliente.ConsultarNFSePorRps(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSeServicoPrestado: return ACliente.ConsultarNFSeServicoPrestado(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSeServicoTomado: return ACliente.ConsultarNFSeServicoTomado(ACabecalho, AMensagem);
    case TMetodo::tmCancelarNFSe: return ACliente.Cancelar(ACabecalho, AMensagem);
    case TMetodo::tmSubstituirNFSe: return ACliente.SubstituirNFSe(ACabecalho, AMensagem);
    default: throw std::logic_error("no ABRASF 2.0x operation for the method");
  }
}

// The document the provider's writer makes of the note, without its declaration and final line breaks;
// the writer's alerts in *AAlertas when given.
inline std::string DocumentoDoEscritor(TOrvoNFSeX& ANFSe, TNFSe& ANota, std::string* AAlertas = nullptr) {
  std::string xml, alertas;
  ANFSe.Provider()->GerarXml(ANota, xml, alertas);
  if (AAlertas) *AAlertas = alertas;
  std::string documento = foundation::TirarPrologoXml(xml);
  while (!documento.empty() && (documento.back() == '\n' || documento.back() == '\r')) documento.pop_back();
  return documento;
}

// The note the provider's reader makes of the text (a failed reading is a test failure).
inline TNFSe NotaLidaPeloProvedor(TOrvoNFSeX& ANFSe, const std::string& AXml) {
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  EXPECT_TRUE(ANFSe.Provider()->LerXML(AXml, n, tipo, tratado));
  return n;
}

// The contents of every file under APasta whose name holds ATrecho.
inline std::vector<std::string> ArquivosSalvos(const fs::path& APasta, const std::string& ATrecho) {
  std::vector<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(APasta))
    if (e.is_regular_file() && e.path().filename().string().find(ATrecho) != std::string::npos)
      r.push_back(orvo::testing::ReadFileBytes(e.path()));
  return r;
}

// The (code, text) pairs of the response's errors, in order.
inline std::vector<std::pair<std::string, std::string>> ErrosDaResposta(const TNFSeWebserviceResponse& AResposta) {
  std::vector<std::pair<std::string, std::string>> e;
  for (const TNFSeEventoCollectionItem* i : AResposta.Erros) e.emplace_back(i->Codigo, i->Descricao);
  return e;
}

// Whether a city of those operations (the table's keys) offers that one.
inline bool OfereceOperacao(const std::vector<std::string>& AOperacoes, const std::string& AChave) {
  return std::find(AOperacoes.begin(), AOperacoes.end(), AChave) != AOperacoes.end();
}

// The send a city of those operations takes: the synchronous batch, else the unit send, else the
// batch.
inline TmodoEnvio ModoDeEnvioDaCidade(const std::vector<std::string>& AOperacoes) {
  if (OfereceOperacao(AOperacoes, "RecepcionarSincrono")) return TmodoEnvio::meLoteSincrono;
  if (OfereceOperacao(AOperacoes, "GerarNFSe")) return TmodoEnvio::meUnitario;
  return TmodoEnvio::meLoteAssincrono;
}

inline const OperacaoAbrasf2& OperacaoAbrasf2DaChave(const std::string& chave) {
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2)
    if (chave == o.chave) return o;
  throw std::logic_error("no ABRASF 2.0x operation " + chave);
}

// The operation as the city reads it: "nfse:<Operation>Request" declared on the envelope, the
// header in "nfseCabecMsg", the message escaped in "nfseDadosMsg", the answer escaped in
// "outputXML" of "nfse:<Operation>Response".
inline OperacaoDaCidade OperacaoAbrasf2DaCidade(const OperacaoAbrasf2& o, const std::string& caminho,
                                                const fs::path& esquema, bool assinada) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = std::string("nfse:") + o.operacao + "Request";
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
  op.declaracaoResposta = std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2Cidade + "\"";
  op.elementoResultado = "outputXML";
  return op;
}

// The operation as a city of the "def:" form reads it (Sudoeste, ModernizacaoPublica):
// "def:<Operation>" declared on the envelope in the service namespace ANameSpace, the header in
// "Nfsecabecmsg", the message escaped in "Nfsedadosmsg", the answer escaped in "<Operation>Return".
inline OperacaoDaCidade OperacaoDefDaCidade(const OperacaoAbrasf2& o, const std::string& caminho,
                                            const std::string& ANameSpace, const fs::path& esquema, bool assinada) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = std::string("def:") + o.operacao;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = ANameSpace;
  op.filhoCabecalho = "Nfsecabecmsg";
  op.carregador = {"Nfsedadosmsg", Embalagem::Escapado, ""};
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = std::string("def:") + o.operacao + "Response";
  op.declaracaoResposta = "xmlns:def=\"" + ANameSpace + "\"";
  op.elementoResultado = std::string(o.operacao) + "Return";
  return op;
}

// The answers of a city of the layout, made from its namespaces: the answer element's own
// (`nsDaResposta` of its name) and the types'.
struct RespostasAbrasf2 {
  std::function<std::string(const std::string& elemento)> nsDaResposta;
  std::string nsTipos;
  // The RPS type and status in the city's own codes.
  std::string tipoRps = "1";
  std::string statusRps = "1";

  // The answer element holding `conteudo`, in its namespace, the types under "ns4".
  std::string Raiz(const std::string& elemento, const std::string& conteudo) const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + elemento + " xmlns=\"" + nsDaResposta(elemento) +
           "\" xmlns:ns4=\"" + nsTipos + "\">" + conteudo + "</" + elemento + ">";
  }
  // The receipt of an asynchronous batch.
  std::string Recibo(const std::string& lote, const std::string& protocolo) const {
    return Raiz("EnviarLoteRpsResposta", "<NumeroLote>" + lote +
                                             "</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
                                             "<Protocolo>" + protocolo + "</Protocolo>");
  }
  // A returned NFS-e: number, its RPS (of series `serie`), the issuer, and `valoresExtra` at the end
  // of the declaration's "Valores" (its "trib" group...); the NFS-e's ISS is `iss`.
  std::string CompNfse(const std::string& numero, const std::string& rps, const std::string& cnpj,
                       const std::string& valoresExtra = "", const std::string& iss = "20.00",
                       const std::string& serie = "A") const {
    const auto e = [](const std::string& nome, const std::string& c) {
      return "<ns4:" + nome + ">" + c + "</ns4:" + nome + ">";
    };
    const std::string declaracao =
        "<ns4:InfDeclaracaoPrestacaoServico Id=\"dec" + rps + "\">" +
        e("Rps", e("IdentificacaoRps", e("Numero", rps) + e("Serie", serie) + e("Tipo", tipoRps)) +
                     e("DataEmissao", "2026-12-14") + e("Status", statusRps)) +
        e("Competencia", "2026-12-01") +
        e("Servico", e("Valores", e("ValorServicos", "1000.00") + valoresExtra) + e("IssRetido", "2") +
                         e("ItemListaServico", "01.07") + e("Discriminacao", "Suporte A &amp; B") +
                         e("CodigoMunicipio", "3550308") + e("ExigibilidadeISS", "1")) +
        e("Prestador", e("CpfCnpj", e("Cnpj", cnpj))) + e("OptanteSimplesNacional", "2") +
        e("IncentivoFiscal", "2") + "</ns4:InfDeclaracaoPrestacaoServico>";
    return e("CompNfse",
             e("Nfse", "<ns4:InfNfse Id=\"nfse" + numero + "\">" + e("Numero", numero) +
                           e("CodigoVerificacao", "CV" + numero) + e("DataEmissao", "2026-12-14T10:31:00") +
                           e("ValoresNfse", e("BaseCalculo", "1000.00") + e("Aliquota", "2.00") +
                                                e("ValorIss", iss) + e("ValorLiquidoNfse", "1000.00")) +
                           e("DeclaracaoPrestacaoServico", declaracao) + "</ns4:InfNfse>"));
  }
  // A list of returned NFS-e, one per RPS, numbered from `primeira`.
  std::string ListaNfse(const std::string& elemento, const std::vector<std::string>& rps, int primeira,
                        const std::string& cnpj) const {
    std::string lista;
    for (size_t i = 0; i < rps.size(); ++i) lista += CompNfse(std::to_string(primeira + static_cast<int>(i)), rps[i], cnpj);
    return Raiz(elemento, "<ListaNfse>" + lista + "</ListaNfse>");
  }
  // The confirmed cancellation, its request's "Pedido" echoed.
  std::string Cancelamento(const std::string& pedido, const std::string& dataHora) const {
    return Raiz("CancelarNfseResposta", "<RetCancelamento><ns4:NfseCancelamento><ns4:Confirmacao>" + pedido +
                                            "<ns4:DataHora>" + dataHora +
                                            "</ns4:DataHora></ns4:Confirmacao></ns4:NfseCancelamento></RetCancelamento>");
  }
  // The replaced and the replacing NFS-e.
  // The replacing one is of the RPS sent: its number `rps` and series `serieRps`.
  std::string Substituicao(const std::string& substituida, const std::string& substituidora, const std::string& rps,
                           const std::string& cnpj, const std::string& serieRps = "A") const {
    return Raiz("SubstituirNfseResposta", "<RetSubstituicao><NfseSubstituida>" + CompNfse(substituida, rps, cnpj) +
                                              "</NfseSubstituida><NfseSubstituidora>" +
                                              CompNfse(substituidora, rps, cnpj, "", "20.00", serieRps) +
                                              "</NfseSubstituidora></RetSubstituicao>");
  }
  // The message list of an answer: (code, text) pairs in order.
  std::string Mensagens(const std::string& elemento,
                        const std::vector<std::pair<std::string, std::string>>& mensagens) const {
    std::string lista;
    for (const auto& [codigo, texto] : mensagens)
      lista += "<ns4:MensagemRetorno><ns4:Codigo>" + codigo + "</ns4:Codigo><ns4:Mensagem>" + texto +
               "</ns4:Mensagem></ns4:MensagemRetorno>";
    return Raiz(elemento, "<ListaMensagemRetorno>" + lista + "</ListaMensagemRetorno>");
  }
};

// The provider manager gives a provider of class T for AProvedor at every layout version.
template <class T>
void ConferirProvedorEmTodasAsVersoes(TnfseProvedor AProvedor) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    nfse.SetProvedor(AProvedor, static_cast<TVersaoNFSe>(v));
    EXPECT_TRUE(std::dynamic_pointer_cast<T>(nfse.Provider())) << v;
  }
}

// The text without its leading XML declaration.
inline std::string SemDeclaracaoXml(std::string r) {
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  return r;
}

// The content of the SOAP 1.1 Body of a request, as written (the whole body without one).
inline std::string CorpoSoapDoPedido(const RecordedRequest& r) {
  const size_t inicio = r.body.find("<soapenv:Body>");
  const size_t fim = r.body.find("</soapenv:Body>");
  if (inicio == std::string::npos || fim == std::string::npos) return r.body;
  return r.body.substr(inicio + 14, fim - inicio - 14);
}

}  // namespace orvo::nfse::teste
