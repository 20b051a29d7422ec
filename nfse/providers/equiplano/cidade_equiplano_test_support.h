// nfse/providers/equiplano/cidade_equiplano_test_support.h — an Equiplano city as strict as the
// service, on the client-certificate port: SOAP 1.1 operations "ser:es…" carrying the layout
// version ("nrVersaoXml") and the message escaped in "xml"; every message checked against its
// published schema and its signature verified. The batch names the issuer the city knows (CNPJ,
// municipal registration) and the city's entity code ("idEntidade"), its RPS count matches its RPS,
// and an RPS issued before (number and issuer of RPS) is refused at reception; a batch taken is
// processed at once: the situation query answers it processed and the batch query answers its
// NFS-e, numbered after the last one. The query by RPS answers what it issued. Answers are written
// as the provider's reply schemas take them. What it issued may be kept in a folder across
// restarts.
//
// Its own copy of what Equiplano offers: tests never read the provider's tables.
#pragma once
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// Where the published Equiplano schemas are in the shared data.
inline std::filesystem::path EsquemasEquiplano() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Equiplano";
}

// An operation of an Equiplano city on the path `caminho`: "ser:<operacao>" with the layout version
// ("nrVersaoXml") before the message, escaped in "xml", checked against the published schema
// `esquema` and signed; the answers escaped in "return" of "ns1:<operacao>Response".
inline OperacaoDaCidade OperacaoDaCidadeEquiplano(const std::string& caminho, const std::string& operacao,
                                                  const char* esquema) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = "ser:" + operacao;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = "http://services.enfsws.es";
  op.filhoCabecalho = "nrVersaoXml";
  op.carregador = {"xml", Embalagem::Escapado, ""};
  op.esquema = EsquemasEquiplano() / esquema;
  op.assinada = true;
  op.elementoResposta = "ns1:" + operacao + "Response";
  op.declaracaoResposta = "xmlns:ns1=\"http://services.enfsws.es\"";
  op.elementoResultado = "return";
  return op;
}

// A reply root `raiz` of the Equiplano namespace around `conteudo`.
inline std::string RaizEquiplano(const std::string& raiz, const std::string& conteudo) {
  return "<ns2:" + raiz + " xmlns:ns2=\"http://www.equiplano.com.br/esnfs\">" + conteudo + "</ns2:" + raiz + ">";
}

class CidadeEquiplanoDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "4100806";  // Alvorada do Sul/PR
  static constexpr const char* kCodigoCidade = "350";         // the city's entity code at Equiplano
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  // The code of the city's refusal of an RPS issued before.
  static constexpr const char* kRpsJaInformado = "E150";

  // Given a records folder, what it issued and the batches it took are kept there and read back.
  // The municipality and the entity code the city takes are Alvorada do Sul's unless given.
  explicit CidadeEquiplanoDeTeste(std::filesystem::path ARegistros = {}, std::string AMunicipio = kCodigoMunicipio,
                                  std::string ANome = "Alvorada do Sul", std::string AEntidade = kCodigoCidade)
      : FRegistros(std::move(ARegistros)),
        FMunicipio(std::move(AMunicipio)),
        FNome(std::move(ANome)),
        FEntidade(std::move(AEntidade)) {
    Carregar();
    Oferecer("Recepcionar", "esRecepcionarLoteRps", "esRecepcionarLoteRpsEnvio_v01.xsd",
             [this](const std::string& m) { return Receber(m); });
    Oferecer("ConsultarSituacao", "esConsultarSituacaoLoteRps", "esConsultarSituacaoLoteRpsEnvio_v01.xsd",
             [this](const std::string& m) { return Situacao(m); });
    Oferecer("ConsultarLote", "esConsultarLoteRps", "esConsultarLoteRpsEnvio_v01.xsd",
             [this](const std::string& m) { return Lote(m); });
    Oferecer("ConsultarNFSeRps", "esConsultarNfsePorRps", "esConsultarNfsePorRpsEnvio_v01.xsd",
             [this](const std::string& m) { return PorRps(m); });
    // As the provider's service: every operation on one address too.
    FCidade.ServirNoMesmoEndereco(Caminho(kEnderecoUnico), {Caminho("Recepcionar"), Caminho("ConsultarSituacao"),
                                                            Caminho("ConsultarLote"), Caminho("ConsultarNFSeRps")});
  }

  // The address of every operation.
  std::string Url() const { return FCidade.Url(Caminho(kEnderecoUnico)); }

  static std::string Caminho(const std::string& chave) { return "/equiplano/" + chave; }

  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "Equiplano";
    t.codigoIBGE = FMunicipio;
    t.nome = FNome;
    t.uf = "PR";
    for (const char* chave : {"Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps"})
      t.homologacao[chave] = FCidade.Url(Caminho(chave));
    t.extras["Params"] = "CodigoCidade:" + FEntidade;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;
  static constexpr const char* kEnderecoUnico = "services/Enfs";
  struct Emitida {
    std::string lote, protocolo, rps, emissor, numero, codigo, data;
  };

  void Oferecer(const std::string& chave, const std::string& operacao, const char* esquema,
                PrefeituraDeTeste::Resposta resposta) {
    FCidade.Oferecer(OperacaoDaCidadeEquiplano(Caminho(chave), operacao, esquema), {std::move(resposta)});
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string Raiz(const std::string& raiz, const std::string& conteudo) { return RaizEquiplano(raiz, conteudo); }
  static std::string Erro(const std::string& raiz, const std::string& codigo, const std::string& texto) {
    return Raiz(raiz, "<mensagemRetorno><listaErros><erro><cdMensagem>" + codigo + "</cdMensagem><dsMensagem>" +
                          foundation::TraduzirEntidadesXml(texto) + "</dsMensagem></erro></listaErros></mensagemRetorno>");
  }
  // The issuer of a message's "prestador": empty when the city knows it, else why not.
  std::string ConferirPrestador(No prestador, const char* cnpj) const {
    if (!prestador) return "Prestador não informado.";
    if (T(prestador, cnpj) != kCnpj || T(prestador, "nrInscricaoMunicipal") != kInscricao)
      return "Prestador não cadastrado no município.";
    if (T(prestador, "idEntidade") != FEntidade) return "Entidade " + T(prestador, "idEntidade") + " inválida.";
    return "";
  }
  static std::string Agora() {
    return AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S");
  }
  template <typename F>
  static std::string ComMensagem(const std::string& m, const std::string& raiz, F&& f) {
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return Erro(raiz, "E001", "XML mal formado.");
    }
    if (!doc.Root()) return Erro(raiz, "E001", "XML mal formado.");
    return f(doc.Root());
  }

  std::string Receber(const std::string& m) {
    const std::string raiz = "enviarLoteRpsResposta";
    return ComMensagem(m, raiz, [&](No envio) {
      No lote = dfe::resposta::Filho(envio, "lote");
      const std::string prestador = ConferirPrestador(dfe::resposta::Filho(lote, "prestador"), "nrCnpj");
      if (!prestador.empty()) return Erro(raiz, "E100", prestador);
      std::vector<No> rps;
      if (No lista = dfe::resposta::Filho(lote, "listaRps"))
        for (const dfe::TOrvoXmlNode* r : lista->Childrens().FindAllAnyNs("rps")) rps.push_back(r);
      if (T(lote, "qtRps") != std::to_string(rps.size()))
        return Erro(raiz, "E110", "Quantidade de RPS difere da informada.");
      std::lock_guard<std::mutex> trava(FTrava);
      for (No r : rps)
        for (const Emitida& e : FEmitidas)
          if (e.rps == T(r, "nrRps") && e.emissor == T(r, "nrEmissorRps"))
            return Erro(raiz, kRpsJaInformado, "RPS " + e.rps + " já informado na NFS-e " + e.numero + ".");
      const std::string protocolo = std::to_string(9001 + FProtocolos++);
      for (No r : rps) {
        const std::string numero = std::to_string(301 + FEmitidas.size());
        FEmitidas.push_back({T(lote, "nrLote"), protocolo, T(r, "nrRps"), T(r, "nrEmissorRps"), numero,
                             "EQP" + numero + "AUTH", Agora()});
      }
      Guardar();
      return Raiz(raiz, "<protocolo><nrLote>" + T(lote, "nrLote") + "</nrLote><dtRecebimento>" + Agora() +
                            "</dtRecebimento><nrProtocolo>" + protocolo + "</nrProtocolo></protocolo>");
    });
  }

  // The notes of the batch the query names by protocol, else by batch number.
  std::vector<const Emitida*> DoLote(No consulta) const {
    std::vector<const Emitida*> r;
    const std::string protocolo = T(consulta, "nrProtocolo"), lote = T(consulta, "nrLoteRps");
    for (const Emitida& e : FEmitidas)
      if (protocolo.empty() ? e.lote == lote : e.protocolo == protocolo) r.push_back(&e);
    return r;
  }

  // A batch query (situation or notes) of the issuer: the notes of the batch it names answered by
  // `responder`.
  template <typename F>
  std::string ConsultarLote(const std::string& m, const std::string& raiz, F&& responder) {
    return ComMensagem(m, raiz, [&](No consulta) {
      const std::string prestador = ConferirPrestador(dfe::resposta::Filho(consulta, "prestador"), "cnpj");
      if (!prestador.empty()) return Erro(raiz, "E100", prestador);
      std::lock_guard<std::mutex> trava(FTrava);
      const auto notas = DoLote(consulta);
      if (notas.empty()) return Erro(raiz, "E120", "Lote não encontrado.");
      return Raiz(raiz, responder(notas));
    });
  }

  std::string Situacao(const std::string& m) {
    return ConsultarLote(m, "esConsultarSituacaoLoteRpsResposta", [](const std::vector<const Emitida*>& notas) {
      return "<nrLoteRps>" + notas.front()->lote + "</nrLoteRps><stLote>3</stLote>";
    });
  }

  // The NFS-e as the replies carry it.
  static std::string Nfse(const Emitida& e) {
    return "<nfse><nrNfs>" + e.numero + "</nrNfs><cdAutenticacao>" + e.codigo + "</cdAutenticacao><dtEmissaoNfs>" +
           e.data + "</dtEmissaoNfs><nrRps>" + e.rps + "</nrRps><nrEmissorRps>" + e.emissor + "</nrEmissorRps></nfse>";
  }

  std::string Lote(const std::string& m) {
    return ConsultarLote(m, "esConsultarLoteRpsResposta", [](const std::vector<const Emitida*>& notas) {
      std::string lista;
      for (const Emitida* e : notas) lista += "<nfse>" + Nfse(*e) + "</nfse>";
      return "<listaNfse>" + lista + "</listaNfse>";
    });
  }

  std::string PorRps(const std::string& m) {
    const std::string raiz = "esConsultarNfsePorRpsResposta";
    return ComMensagem(m, raiz, [&](No consulta) {
      const std::string prestador = ConferirPrestador(dfe::resposta::Filho(consulta, "prestador"), "cnpj");
      if (!prestador.empty()) return Erro(raiz, "E100", prestador);
      No rps = dfe::resposta::Filho(consulta, "rps");
      std::lock_guard<std::mutex> trava(FTrava);
      for (const Emitida& e : FEmitidas)
        if (e.rps == T(rps, "nrRps") && e.emissor == T(rps, "nrEmissorRps"))
          return Raiz(raiz, Nfse(e));
      return Erro(raiz, "E130", "RPS não encontrado.");
    });
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["lote"], c["protocolo"], c["rps"], c["emissor"], c["numero"], c["codigo"], c["data"]});
    for (auto& c : LerRegistrosDaCidade(FRegistros / "protocolos.xml")) FProtocolos = std::stoi(c["usados"]);
  }
  // Written whole after each batch taken (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"lote", e.lote}, {"protocolo", e.protocolo}, {"rps", e.rps}, {"emissor", e.emissor},
                           {"numero", e.numero}, {"codigo", e.codigo}, {"data", e.data}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
    GravarRegistrosDaCidade(FRegistros / "protocolos.xml", {{{"usados", std::to_string(FProtocolos)}}});
  }

  std::filesystem::path FRegistros;
  std::string FMunicipio, FNome, FEntidade;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  int FProtocolos = 0;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
