// nfse/providers/agili/cidade_agili_test_support.h — an Agili city (its own layout 1.00) as strict
// as the service, on the plain TLS port (Agili asks for no certificate): each operation at its own
// address, the layout's document alone posted as "application/xml" (no SOAP), the reply document
// the whole body. Every request is checked against Agili's published schema (the shared data's
// corrected set, nfse_v_1.00.xsd with its one blank-padded type name mended), and a request the
// schema or the address does not take is refused with HTTP 400 and the reason. Then the request
// must open with the managing unit the city is (the city hall's CNPJ) and name the issuer the
// city registered, by its digital key, CNPJ and municipal registration, in the batch, in each
// declaration and in the queries; what it refuses is its "ListaMensagemRetorno".
//
// One RPS alone ("GerarNfseEnvio") is issued at once and answered with its note; a batch (two RPS
// at least, as the schema has it) is processed at its reception and answered with its protocol,
// the batch query by that protocol answering its notes; the query by RPS answers that RPS's note.
// An RPS it issued before (its number, series and type) is refused with E10 and nothing of the
// request is issued. Its notes are numbered 1, 2... and kept in a records folder across restarts;
// a note carries the declaration as it was sent, its number, authentication code (32 characters),
// the Brasília time of issue and the provider as the city registered it.
//
// Its own copy of what Agili offers: tests never read the provider's tables.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

class CidadeAgiliDeTeste {
 public:
  // Nova Monte Verde/MT, which the built-in table serves with no provider (no municipality of the
  // table is on Agili any more).
  static constexpr const char* kCodigoMunicipio = "5108956";
  static constexpr const char* kNome = "Nova Monte Verde";
  // The managing unit the city is (the settings' [NFSe] CNPJPrefeitura), and the issuer it
  // registered with the digital key it gave it (the settings' [NFSe] WSChaveAcesso, 32 characters).
  static constexpr const char* kUnidadeGestora = "99888777000100";
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kChaveDigital = "agili-homologacao-novamonte-4Rx9";
  static constexpr const char* kNameSpace = "http://www.agili.com.br/nfse_v_1.00.xsd";
  // The city's codes: an RPS issued before, a key it did not give, an issuer it does not know,
  // another managing unit, a batch whose count is not its list, a batch or RPS it does not know.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kChaveInvalida = "E2";
  static constexpr const char* kPrestadorDesconhecido = "E3";
  static constexpr const char* kQuantidadeRps = "E5";
  static constexpr const char* kLoteNaoEncontrado = "E6";
  static constexpr const char* kRpsNaoEncontrado = "E7";
  static constexpr const char* kUnidadeGestoraInvalida = "E8";

  static std::filesystem::path Esquema() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "1.00-corrected" /
           "nfse_v_1.00.xsd";
  }

  // Given a records folder, what it issued is kept there ("emitidas.xml") and read back now.
  explicit CidadeAgiliDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosDaCidade(FRegistros / "emitidas.xml");
    for (const auto& [chave, operacao] : Operacoes())
      FCidade.Servico.server().Route(Caminho(chave), [this, operacao](const RecordedRequest& r) {
        return Atender(r, operacao);
      });
  }

  static std::string Caminho(const std::string& chave) { return "/agili/api/" + chave; }

  // The municipality's section naming the provider, its version 1.00 and the address of each
  // operation the city offers (the table's default of the others is the batch's address), and the
// activity element its municipality names.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t = TabelaDoMunicipio("Agili", "1.00", kCodigoMunicipio, kNome, "MT");
    for (const auto& [chave, operacao] : Operacoes()) t.homologacao[chave] = FCidade.UrlSemCertificado(Caminho(chave));
    // As most of Agili's municipalities have it: the service's item of the list as the activity,
    // neither CNAE nor item code in the services.
    t.extras["Params"] = "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica|NaoGerarTag:ItemLei116,CodigoCnae";
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  // The RPS numbers of the notes issued, in order.
  std::vector<std::string> RpsEmitidos() const {
    std::lock_guard<std::mutex> trava(FTrava);
    std::vector<std::string> r;
    for (const auto& e : FEmitidas) r.push_back(e.at("rps"));
    return r;
  }

 private:
  // The table's key of each operation -> the root element of its request.
  static const std::map<std::string, std::string>& Operacoes() {
    static const std::map<std::string, std::string> o = {{"Recepcionar", "EnviarLoteRpsEnvio"},
                                                         {"GerarNFSe", "GerarNfseEnvio"},
                                                         {"ConsultarLote", "ConsultarLoteRpsEnvio"},
                                                         {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio"}};
    return o;
  }

  struct Ilegivel {
    std::string motivo;
  };
  struct Recusa {
    std::string codigo, mensagem;
  };
  using Emitida = std::map<std::string, std::string>;

  static const dfe::TOrvoXmlNode* Filho(const dfe::TOrvoXmlNode* no, const std::string& nome) {
    return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
  }
  static std::string Texto(const dfe::TOrvoXmlNode* no, const std::string& nome) {
    const dfe::TOrvoXmlNode* f = Filho(no, nome);
    return f == nullptr ? std::string() : f->Content();
  }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }

  // The issuer as the city registered it: its key, its CNPJ and its registration.
  static void ConferirPrestador(const dfe::TOrvoXmlNode* id, const std::string& onde) {
    if (id == nullptr) throw Recusa{kPrestadorDesconhecido, "IdentificacaoPrestador ausente em " + onde};
    if (Texto(id, "ChaveDigital") != kChaveDigital) throw Recusa{kChaveInvalida, "Chave digital invalida em " + onde};
    if (Texto(Filho(id, "CpfCnpj"), "Cnpj") != kCnpj || Texto(id, "InscricaoMunicipal") != kInscricao)
      throw Recusa{kPrestadorDesconhecido, "Prestador nao cadastrado nesta prefeitura em " + onde};
  }

  static std::string Documento(const std::string& raiz, const std::string& corpo) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + raiz + " xmlns=\"" + kNameSpace + "\">" +
           E("UnidadeGestora", kUnidadeGestora) + corpo + "</" + raiz + ">";
  }
  static std::string Mensagens(const Recusa& r) {
    return "<ListaMensagemRetorno><MensagemRetorno>" + E("Codigo", r.codigo) + E("Mensagem", r.mensagem) +
           "<Versao>1.00</Versao></MensagemRetorno></ListaMensagemRetorno>";
  }

  // The declarations issued, each its note, under the protocol given (none for one issued alone);
  // nothing is issued when one of them is refused. The caller holds the lock.
  std::vector<Emitida> Emitir(const dfe::TOrvoXmlNodeArray& declaracoes, const std::string& protocolo) {
    std::vector<Emitida> novas;
    for (const dfe::TOrvoXmlNode* d : declaracoes) {
      ConferirPrestador(Filho(d, "IdentificacaoPrestador"), "DeclaracaoPrestacaoServico");
      const dfe::TOrvoXmlNode* id = Filho(Filho(d, "Rps"), "IdentificacaoRps");
      const std::string rps = Texto(id, "Numero"), serie = Texto(id, "Serie"), tipo = Texto(id, "Tipo");
      const auto repetida = [&](const Emitida& e) {
        return e.at("rps") == rps && e.at("serie") == serie && e.at("tipo") == tipo;
      };
      if (std::any_of(FEmitidas.begin(), FEmitidas.end(), repetida) || std::any_of(novas.begin(), novas.end(), repetida))
        throw Recusa{kRpsJaInformado, "RPS ja informado: o RPS " + rps + " serie " + serie + " ja gerou uma NFS-e"};
      const std::string numero = std::to_string(FEmitidas.size() + novas.size() + 1);
      // The declaration travels in the reply's namespace, which it already is in.
      const std::string declaracao = std::regex_replace(d->OuterXml(), std::regex(" xmlns=\"[^\"]*\""), "",
                                                        std::regex_constants::format_first_only);
      std::string codigo = "AGILI" + numero;
      codigo += std::string(32 - codigo.size(), 'K');
      novas.push_back({{"numero", numero}, {"codigo", codigo}, {"rps", rps}, {"serie", serie}, {"tipo", tipo},
                       {"protocolo", protocolo}, {"emissao", AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S")},
                       {"declaracao", declaracao}});
    }
    FEmitidas.insert(FEmitidas.end(), novas.begin(), novas.end());
    Guardar();
    return novas;
  }

  // A note as the city answers it: its number, code and time, the provider as the city registered
  // it, the declaration as it was sent.
  static std::string Nota(const Emitida& e) {
    const std::string municipio = std::string("<Municipio><CodigoMunicipioIBGE>") + kCodigoMunicipio +
                                  "</CodigoMunicipioIBGE><Uf>MT</Uf></Municipio>";
    return "<Nfse>" + E("Numero", e.at("numero")) + E("CodigoAutenticidade", e.at("codigo")) +
           E("DataEmissao", e.at("emissao")) + "<SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse>" +
           "<IdentificacaoOrgaoGerador>" + municipio + "</IdentificacaoOrgaoGerador><DadosPrestador>" +
           "<RazaoSocial>LOJA DE TESTE LTDA</RazaoSocial><Endereco><TipoLogradouro>Rua</TipoLogradouro>" +
           "<Logradouro>A</Logradouro><Numero>10</Numero><Bairro>Centro</Bairro>" + municipio +
           "<Pais><CodigoPaisBacen>1058</CodigoPaisBacen></Pais><Cep>78593000</Cep></Endereco></DadosPrestador>" +
           e.at("declaracao") + "</Nfse>";
  }

  // A batch: its issuer, its count, its notes issued at its reception, its protocol answered.
  std::string Receber(const dfe::TOrvoXmlNode& raiz) {
    const dfe::TOrvoXmlNode* lote = Filho(&raiz, "LoteRps");
    ConferirPrestador(Filho(lote, "IdentificacaoPrestador"), "LoteRps");
    const auto declaracoes = Filho(lote, "ListaRps")->Childrens().FindAllAnyNs("DeclaracaoPrestacaoServico");
    if (Texto(lote, "QuantidadeRps") != std::to_string(declaracoes.size()))
      throw Recusa{kQuantidadeRps, "QuantidadeRps nao confere com a lista de RPS"};
    int ultimo = 70000;
    for (const auto& e : FEmitidas)
      if (!e.at("protocolo").empty()) ultimo = std::max(ultimo, std::stoi(e.at("protocolo")));
    const std::string protocolo = std::to_string(ultimo + 1);
    Emitir(declaracoes, protocolo);
    return E("NumeroLote", Texto(lote, "NumeroLote")) + E("DataRecebimento", AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S")) +
           E("Protocolo", protocolo) + "<Versao>1.00</Versao>";
  }

  std::string ConsultarLote(const dfe::TOrvoXmlNode& raiz) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarLoteRpsEnvio");
    const std::string protocolo = Texto(&raiz, "Protocolo");
    std::string notas;
    for (const auto& e : FEmitidas)
      if (e.at("protocolo") == protocolo) notas += Nota(e);
    if (notas.empty()) throw Recusa{kLoteNaoEncontrado, "Lote de protocolo " + protocolo + " nao encontrado"};
    return "<Situacao>-4</Situacao><ListaNfse>" + notas + "</ListaNfse>";
  }

  std::string ConsultarRps(const dfe::TOrvoXmlNode& raiz) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarNfseRpsEnvio");
    const dfe::TOrvoXmlNode* id = Filho(&raiz, "IdentificacaoRps");
    for (const auto& e : FEmitidas)
      if (e.at("rps") == Texto(id, "Numero") && e.at("serie") == Texto(id, "Serie") && e.at("tipo") == Texto(id, "Tipo"))
        return Nota(e);
    throw Recusa{kRpsNaoEncontrado, "RPS nao encontrado"};
  }

  orvo::testing::CannedResponse Atender(const RecordedRequest& r, const std::string& AEnvio) {
    const std::lock_guard<std::mutex> trava(FTrava);
    const std::string operacao = AEnvio.substr(0, AEnvio.size() - 5);
    try {
      if (r.method != "POST" || r.Header("Content-Type").rfind("application/xml", 0) != 0)
        throw Ilegivel{"not an XML document posted as application/xml: " + r.method + " " + r.Header("Content-Type")};
      if (const std::string e = orvo::testing::ConferirEsquema(r.body, Esquema()); !e.empty())
        throw Ilegivel{"refused by the layout's schema: " + e};
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(r.body);
      const dfe::TOrvoXmlNode* raiz = doc.Root();
      if (raiz->Name() != AEnvio) throw Ilegivel{raiz->Name() + " is not served at this address, " + AEnvio + " is"};
      if (Texto(raiz, "UnidadeGestora") != kUnidadeGestora)
        throw Recusa{kUnidadeGestoraInvalida, "Unidade gestora " + Texto(raiz, "UnidadeGestora") + " nao e esta prefeitura"};
      const std::string resposta = operacao + "Resposta";
      if (AEnvio == "EnviarLoteRpsEnvio") return Responder(resposta, Receber(*raiz));
      if (AEnvio == "GerarNfseEnvio")
        return Responder(resposta, Nota(Emitir(raiz->Childrens().FindAllAnyNs("DeclaracaoPrestacaoServico"), "").front()));
      if (AEnvio == "ConsultarLoteRpsEnvio") return Responder(resposta, ConsultarLote(*raiz));
      return Responder(resposta, ConsultarRps(*raiz));
    } catch (const Ilegivel& i) {
      return orvo::testing::RespostaCrua("text/plain; charset=utf-8", i.motivo, 400);
    } catch (const Recusa& e) {
      // The batch query's refusal carries the batch situation its schema asks for.
      const std::string situacao = AEnvio == "ConsultarLoteRpsEnvio" ? "<Situacao>-3</Situacao>" : "";
      return Responder(operacao + "Resposta", situacao + Mensagens(e));
    }
  }
  static orvo::testing::CannedResponse Responder(const std::string& raiz, const std::string& corpo) {
    return orvo::testing::RespostaCrua("application/xml; charset=utf-8", Documento(raiz, corpo));
  }

  // Written whole after each issue (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas) {
      RegistroDaCidade& r = registros.emplace_back();
      for (const char* campo : {"numero", "codigo", "rps", "serie", "tipo", "protocolo", "emissao", "declaracao"})
        r.emplace_back(campo, e.at(campo));
    }
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
  }

  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
