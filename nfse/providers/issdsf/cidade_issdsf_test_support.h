// nfse/providers/issdsf/cidade_issdsf_test_support.h — an ISSDSF city (ISSDSF's own layout, the same
// for ISSCampinas) as strict as the service, on the client-certificate port: each operation
// "lot:<op>" bound on the envelope to the city's namespace, its message in the CDATA of
// "mensagemXml", checked against ISSDSF's published schema and its signature verified where the
// layout signs. The batch (synchronous or asynchronous) names the city by its TOM code and the issuer the city knows
// (CNPJ of the sender, municipal registration of each RPS), its RPS count matches its RPS, each RPS's
// digest is recomputed, and an RPS issued before (registration, series and number) is refused with
// its code; each RPS taken is issued at once, numbered after the last NFS-e of the issuer, its keys
// in the synchronous reply, else in the reply of the batch query. The query by RPS answers what it issued; a note is cancelled once, only when its
// number and verification code are the city's. What it issued may be kept in a folder across
// restarts.
//
// Its own copy of what ISSDSF offers: tests never read the provider's tables.
#pragma once
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/issdsf/nfse_issdsf_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// Where ISSDSF's published schemas are in the shared data.
inline std::filesystem::path EsquemasISSDSF() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSDSF";
}

class CidadeISSDSFDeTeste {
 public:
  // The provider as the municipality table names it ("ISSDSF", "ISSCampinas") and the municipality.
  struct Municipio {
    std::string provedor, codigoIBGE, codigoTOM, nome, uf;
  };
  // The issuer the city knows.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  // The code of the city's refusal of an RPS issued before.
  static constexpr const char* kRpsJaInformado = "640";
  // The city's service namespace ("lot" of the operations).
  static constexpr const char* kNameSpace = "http://issdigital.teste/WsNFe2/LoteRps.jws";

  // Given a records folder, what it issued is kept there and read back.
  CidadeISSDSFDeTeste(Municipio AMunicipio, std::filesystem::path ARegistros = {})
      : FMunicipio(std::move(AMunicipio)), FRegistros(std::move(ARegistros)), FPrefixo("lot"), FNameSpace(kNameSpace) {
    OferecerTodas();
  }
  // The one-address form of a DSF-family service: the operations' prefix, their namespace (empty:
  // the address itself, as each DSF city's WSDL names it) and whether DSF's synchronous send, its
  // validation-only "testeEnviar" and its query by RPS are offered (Siat's service, Belem's, has the
  // asynchronous batch, the batch query and the cancellation only, and a homologation server that
  // issues).
  // CTA's service is DSF's with a token in every message's header: `esquemas` names the revision
  // of DSF's schemas that has it (under ISSDSF's folder), `token` the one the city gave the issuer.
  struct EnderecoUnico {
    std::string prefixo;
    std::string nameSpace;
    bool sincrono = true;
    std::string esquemas = {};
    std::string token = {};
  };
  // The service as DSF publishes it, one address for every operation ("/WsNFe2/LoteRps.jws", the
  // namespace of the operations "<prefixo>:<op>", as the WSDL of each city names its own address),
  // with the validation-only "testeEnviar": a batch checked as the send checks it, answered taken
  // with the batch number 0 and no note, nothing issued nor kept.
  CidadeISSDSFDeTeste(Municipio AMunicipio, std::filesystem::path ARegistros, std::string APrefixo)
      : CidadeISSDSFDeTeste(std::move(AMunicipio), std::move(ARegistros), EnderecoUnico{std::move(APrefixo), ""}) {}
  CidadeISSDSFDeTeste(Municipio AMunicipio, std::filesystem::path ARegistros, EnderecoUnico AForma)
      : FMunicipio(std::move(AMunicipio)),
        FRegistros(std::move(ARegistros)),
        FPrefixo(std::move(AForma.prefixo)),
        FEsquemas(std::move(AForma.esquemas)),
        FToken(std::move(AForma.token)) {
    FNameSpace = AForma.nameSpace.empty() ? FCidade.Url(kEnderecoUnico) : AForma.nameSpace;
    OferecerTodas(AForma.sincrono);
    std::vector<std::string> caminhos = {Caminho("Recepcionar"), Caminho("ConsultarLote"), Caminho("CancelarNFSe")};
    if (AForma.sincrono) {
      Oferecer("TesteEnviar", "testeEnviar", "ReqEnvioLoteRPS.xsd", true,
               [this](const std::string& m) { return Receber(m, false, true); });
      caminhos.insert(caminhos.end(), {Caminho("RecepcionarSincrono"), Caminho("TesteEnviar"), Caminho("ConsultarNFSeRps")});
    }
    FCidade.ServirNoMesmoEndereco(kEnderecoUnico, caminhos);
  }
  // The address of every operation of the one-address form.
  std::string Url() const { return FCidade.Url(kEnderecoUnico); }

 private:
  static constexpr const char* kEnderecoUnico = "/WsNFe2/LoteRps.jws";
  void OferecerTodas(bool sincrono = true) {
    Carregar();
    Oferecer("Recepcionar", "enviar", "ReqEnvioLoteRPS.xsd", true,
             [this](const std::string& m) { return Receber(m, false); });
    if (sincrono)
      Oferecer("RecepcionarSincrono", "enviarSincrono", "ReqEnvioLoteRPS.xsd", true,
               [this](const std::string& m) { return Receber(m, true); });
    Oferecer("ConsultarLote", "consultarLote", "ReqConsultaLote.xsd", false,
             [this](const std::string& m) { return Lote(m); });
    if (sincrono)
      Oferecer("ConsultarNFSeRps", "consultarNFSeRps", "ReqConsultaNFSeRPS.xsd", true,
               [this](const std::string& m) { return PorRps(m); });
    Oferecer("CancelarNFSe", "cancelar", "ReqCancelamentoNFSe.xsd", true,
             [this](const std::string& m) { return Cancelar(m); });
  }

 public:
  std::string Caminho(const std::string& chave) const { return "/" + FMunicipio.provedor + "/" + chave; }

  // The municipality's section naming the provider, its version, the addresses and the namespace.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = FMunicipio.provedor;
    t.codigoIBGE = FMunicipio.codigoIBGE;
    t.nome = FMunicipio.nome;
    t.uf = FMunicipio.uf;
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.Url(Caminho(chave));
    t.extras["HomNameSpace"] = kNameSpace;
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;
  struct Emitida {
    std::string lote, serie, rps, numero, codigo, data;
    bool cancelada = false;
  };

  void Oferecer(const std::string& chave, const std::string& operacao, const char* esquema, bool assinada,
                PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = FPrefixo + ":" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = FNameSpace;
    op.carregador = {"mensagemXml", Embalagem::CDATA, ""};
    op.esquema = FEsquemas.empty() ? EsquemasISSDSF() / esquema : EsquemasISSDSF() / FEsquemas / esquema;
    op.assinada = assinada;
    op.elementoResposta = "ns1:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:ns1=\"" + FNameSpace + "\"";
    op.elementoResultado = operacao + "Return";
    FCidade.Oferecer(op, {std::move(resposta)});
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  // A reply document of the batch namespace.
  static std::string Retorno(const std::string& elemento, const std::string& conteudo) {
    return "<ns2:" + elemento + " xmlns:ns2=\"http://localhost:8080/WsNFe2/lote\" "
           "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\">" + conteudo + "</ns2:" + elemento + ">";
  }
  static std::string Erros(const std::string& codigo, const std::string& texto) {
    return "<Erros><Erro>" + E("Codigo", codigo) + E("Descricao", texto) + "</Erro></Erros>";
  }
  static std::string Agora() {
    return AgoraEmBrasilia("%Y-%m-%dT%H:%M:%S");
  }
  // The send's reply: its header, the refusal (empty: none) and the keys of the notes issued (none
  // for the asynchronous batch, whose notes its query brings).
  std::string RetornoEnvio(const std::string& lote, bool sucesso, const std::string& erros,
                           const std::vector<const Emitida*>& notas, bool assincrono = false) const {
    std::string chaves;
    for (const Emitida* e : notas)
      chaves += "<ChaveNFSeRPS><ChaveNFe>" + E("InscricaoPrestador", kInscricao) + E("NumeroNFe", e->numero) +
                E("CodigoVerificacao", e->codigo) + E("RazaoSocialPrestador", "Loja de Teste Ltda") +
                "</ChaveNFe><ChaveRPS>" + E("InscricaoPrestador", kInscricao) + E("SerieRPS", e->serie) +
                E("NumeroRPS", e->rps) + E("DataEmissaoRPS", e->data) +
                E("RazaoSocialPrestador", "Loja de Teste Ltda") + "</ChaveRPS></ChaveNFSeRPS>";
    if (assincrono) chaves.clear();
    return Retorno("RetornoEnvioLoteRPS",
                   "<Cabecalho>" + E("CodCidade", FMunicipio.codigoTOM) + E("Sucesso", sucesso ? "true" : "false") +
                       E("NumeroLote", lote) + E("CPFCNPJRemetente", kCnpj) + E("DataEnvioLote", Agora()) +
                       E("QtdNotasProcessadas", std::to_string(notas.size())) + "<TempoProcessamento>1"
                       "</TempoProcessamento><ValorTotalServicos>0</ValorTotalServicos><ValorTotalDeducoes>0"
                       "</ValorTotalDeducoes><Versao>1</Versao>" + E("Assincrono", assincrono ? "S" : "N") + "</Cabecalho>" +
                       erros + (chaves.empty() ? "" : "<ChavesNFSeRPS>" + chaves + "</ChavesNFSeRPS>"));
  }
  // A reply with the header of the query and its content.
  std::string RetornoConsulta(const std::string& elemento, bool sucesso, const std::string& conteudo) const {
    return Retorno(elemento, "<Cabecalho>" + E("CodCidade", FMunicipio.codigoTOM) +
                                 E("Sucesso", sucesso ? "true" : "false") + "</Cabecalho>" + conteudo);
  }
  // A returned NFS-e of the city.
  static std::string Nota(const Emitida& e) {
    return "<Nota>" + E("NumeroNota", e.numero) + E("DataProcessamento", e.data) + E("NumeroLote", e.lote) +
           E("CodigoVerificacao", e.codigo) + E("NumeroRPS", e.rps) + E("SerieRPS", e.serie) +
           E("DataEmissaoRPS", e.data.substr(0, 10)) + E("SituacaoRPS", e.cancelada ? "C" : "N") + "</Nota>";
  }
  template <typename F>
  static std::string ComMensagem(const std::string& m, const std::string& erro, F&& f) {
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return erro;
    }
    return doc.Root() ? f(doc.Root()) : erro;
  }
  // What is wrong with the message's header for this city and issuer; empty when nothing.
  std::string ConferirCabecalho(No cabecalho) const {
    if (!cabecalho) return "Cabecalho nao informado.";
    if (!FToken.empty() && T(cabecalho, "TokenEnvio") != FToken) return "Token de envio invalido.";
    if (T(cabecalho, "CodCidade") != FMunicipio.codigoTOM) return "Codigo da cidade " + T(cabecalho, "CodCidade") + " invalido.";
    if (T(cabecalho, "CPFCNPJRemetente") != kCnpj) return "Remetente nao autorizado.";
    return "";
  }

  // A batch: issued at once, its notes' keys in the reply of the synchronous send.
  // A test batch (`teste`) is checked alike and issues nothing.
  std::string Receber(const std::string& m, bool sincrono, bool teste = false) {
    const std::string mal = RetornoEnvio("0", false, Erros("601", "XML mal formado."), {});
    return ComMensagem(m, mal, [&](No envio) {
      No cabecalho = dfe::resposta::Filho(envio, "Cabecalho");
      if (const std::string motivo = ConferirCabecalho(cabecalho); !motivo.empty())
        return RetornoEnvio("0", false, Erros("602", motivo), {});
      std::vector<No> rps;
      if (No lote = dfe::resposta::Filho(envio, "Lote"))
        for (const dfe::TOrvoXmlNode* r : lote->Childrens().FindAllAnyNs("RPS")) rps.push_back(r);
      if (T(cabecalho, "QtdRPS") != std::to_string(rps.size()))
        return RetornoEnvio("0", false, Erros("603", "Quantidade de RPS difere da informada."), {});
      if (const std::string resumos = ConferirResumosDoLote(m); !resumos.empty())
        return RetornoEnvio("0", false, Erros("604", "Assinatura do RPS invalida."), {});
      std::lock_guard<std::mutex> trava(FTrava);
      for (No r : rps) {
        if (T(r, "InscricaoMunicipalPrestador") != kInscricao)
          return RetornoEnvio("0", false, Erros("605", "Prestador nao cadastrado no municipio."), {});
        for (const Emitida& e : FEmitidas)
          if (e.rps == T(r, "NumeroRPS") && e.serie == T(r, "SerieRPS"))
            return RetornoEnvio("0", false,
                                Erros(kRpsJaInformado, "RPS " + e.rps + " ja informado na NFS-e " + e.numero + "."), {});
      }
      if (teste) return RetornoEnvio("0", true, "", {}, true);
      const std::string lote = std::to_string(++FLotes);
      std::vector<const Emitida*> notas;
      for (No r : rps) {
        const std::string numero = std::to_string(FEmitidas.size() + 1);
        FEmitidas.push_back({lote, T(r, "SerieRPS"), T(r, "NumeroRPS"), numero, "DSF" + numero + "V", Agora()});
      }
      for (size_t i = FEmitidas.size() - rps.size(); i < FEmitidas.size(); ++i) notas.push_back(&FEmitidas[i]);
      Guardar();
      return RetornoEnvio(lote, true, "", notas, !sincrono);
    });
  }

  // The batch of the issuer the query names, by its number: the keys of its notes.
  std::string Lote(const std::string& m) {
    const auto resposta = [&](const std::string& lote, bool sucesso, const std::string& conteudo) {
      return Retorno("RetornoConsultaLote",
                     "<Cabecalho>" + E("CodCidade", FMunicipio.codigoTOM) + E("Sucesso", sucesso ? "true" : "false") +
                         E("NumeroLote", lote) + E("CPFCNPJRemetente", kCnpj) +
                         E("RazaoSocialRemetente", "Loja de Teste Ltda") + E("DataEnvioLote", Agora()) +
                         "<QtdNotasProcessadas>1</QtdNotasProcessadas><TempoProcessamento>1</TempoProcessamento>"
                         "<ValorTotalServicos>0</ValorTotalServicos><ValorTotalDeducoes>0</ValorTotalDeducoes>"
                         "<Versao>1</Versao></Cabecalho>" + conteudo);
    };
    return ComMensagem(m, resposta("0", false, Erros("601", "XML mal formado.")), [&](No consulta) {
      No cabecalho = dfe::resposta::Filho(consulta, "Cabecalho");
      if (const std::string motivo = ConferirCabecalho(cabecalho); !motivo.empty())
        return resposta("0", false, Erros("602", motivo));
      const std::string lote = T(cabecalho, "NumeroLote");
      std::string lista;
      std::lock_guard<std::mutex> trava(FTrava);
      for (const Emitida& e : FEmitidas)
        if (e.lote == lote)
          lista += "<ConsultaNFSe>" + E("InscricaoPrestador", kInscricao) + E("NumeroNFe", e.numero) +
                   E("CodigoVerificacao", e.codigo) + E("SerieRPS", e.serie) + E("NumeroRPS", e.rps) +
                   E("DataEmissaoRPS", e.data) + E("RazaoSocialPrestador", "Loja de Teste Ltda") + "</ConsultaNFSe>";
      if (lista.empty()) return resposta(lote, false, Erros("610", "Lote " + lote + " nao encontrado."));
      return resposta(lote, true, "<ListaNFSe>" + lista + "</ListaNFSe>");
    });
  }

  std::string PorRps(const std::string& m) {
    const std::string raiz = "RetornoConsultaNFSeRPS";
    return ComMensagem(m, RetornoConsulta(raiz, false, Erros("601", "XML mal formado.")), [&](No consulta) {
      No cabecalho = dfe::resposta::Filho(consulta, "Cabecalho");
      if (const std::string motivo = ConferirCabecalho(cabecalho); !motivo.empty())
        return RetornoConsulta(raiz, false, Erros("602", motivo));
      No rps = dfe::resposta::Filho(dfe::resposta::Filho(dfe::resposta::Filho(consulta, "Lote"), "RPSConsulta"), "RPS");
      std::lock_guard<std::mutex> trava(FTrava);
      for (const Emitida& e : FEmitidas)
        if (T(rps, "InscricaoMunicipalPrestador") == kInscricao && e.rps == T(rps, "NumeroRPS"))
          return RetornoConsulta(raiz, true, "<NotasConsultadas>" + Nota(e) + "</NotasConsultadas>");
      return RetornoConsulta(raiz, false, Erros("606", "RPS nao encontrado."));
    });
  }

  std::string Cancelar(const std::string& m) {
    const std::string raiz = "RetornoCancelamentoNFSe";
    return ComMensagem(m, RetornoConsulta(raiz, false, Erros("601", "XML mal formado.")), [&](No pedido) {
      No cabecalho = dfe::resposta::Filho(pedido, "Cabecalho");
      if (const std::string motivo = ConferirCabecalho(cabecalho); !motivo.empty())
        return RetornoConsulta(raiz, false, Erros("602", motivo));
      No nota = dfe::resposta::Filho(dfe::resposta::Filho(pedido, "Lote"), "Nota");
      std::lock_guard<std::mutex> trava(FTrava);
      for (Emitida& e : FEmitidas) {
        if (T(nota, "InscricaoMunicipalPrestador") != kInscricao || e.numero != T(nota, "NumeroNota")) continue;
        if (e.codigo != T(nota, "CodigoVerificacao"))
          return RetornoConsulta(raiz, false, Erros("607", "Codigo de verificacao invalido."));
        if (e.cancelada) return RetornoConsulta(raiz, false, Erros("608", "NFS-e ja cancelada."));
        e.cancelada = true;
        Guardar();
        return RetornoConsulta(raiz, true, "<NotasCanceladas>" + Nota(e) + "</NotasCanceladas>");
      }
      return RetornoConsulta(raiz, false, Erros("609", "NFS-e nao encontrada."));
    });
  }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidas.push_back({c["lote"], c["serie"], c["rps"], c["numero"], c["codigo"], c["data"], c["cancelada"] == "1"});
    for (auto& c : LerRegistrosDaCidade(FRegistros / "lotes.xml")) FLotes = std::stoi(c["usados"]);
  }
  // Written whole after each change (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"lote", e.lote}, {"serie", e.serie}, {"rps", e.rps}, {"numero", e.numero},
                           {"codigo", e.codigo}, {"data", e.data}, {"cancelada", e.cancelada ? "1" : "0"}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", registros);
    GravarRegistrosDaCidade(FRegistros / "lotes.xml", {{{"usados", std::to_string(FLotes)}}});
  }

  Municipio FMunicipio;
  std::filesystem::path FRegistros;
  std::string FPrefixo, FNameSpace, FEsquemas, FToken;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  int FLotes = 0;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
