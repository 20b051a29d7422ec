// nfse/providers/governa/cidade_governa_test_support.h — a Governa city (Uberlândia/MG) as strict
// as the service, on the plain TLS port (Governa takes no client certificate): every request's
// "tem:pArquivoXML" unescaped and parsed; the emitter known by its registration (digits only), the
// file version and the access key, any of them wrong refused in the message's validation list;
// every RPS checked (no namespace, its fields in the layout's order for the city's version, amounts
// with a comma and two decimals, texts no longer than the layout's sizes, at least one item) and
// issued as an NFS-e numbered after the last one, an RPS already issued refused; RPS queried by
// number and verification code; NFS-e cancelled once, with a reason, the reason kept as the city
// read it. What it issued may be kept in a folder across restarts.
//
// Its own copy of what Governa offers: tests never read the provider's tables. The flag of an
// accepted entry is "V"; refusals carry "E".
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {

class CidadeGovernaDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3170206";
  static constexpr const char* kNameSpace = "http://tempuri.org/";
  // The emitter the city knows: its registration (the digits), the file version, the access key.
  static constexpr const char* kInscricao = "987654";
  static constexpr const char* kVersaoArquivo = "2";
  static constexpr const char* kChaveAcesso = "chave-de-homologacao-7f3a";

  struct Operacao {
    const char* chave;     // the municipality table's key
    const char* operacao;  // "RecepcionarLoteRps"
  };
  static constexpr Operacao kOperacoes[] = {
      {"Recepcionar", "RecepcionarLoteRps"},
      {"ConsultarNFSeRps", "RecepcionarConsultaRPS"},
      {"CancelarNFSe", "RecepcionarLoteNotasCanceladas"},
  };

  // AVersao: the layout version the city's table gives ("1.00" or "1.01"); with ARegistros, what
  // it issued is kept there ("emitidas.xml") and read back when it starts again.
  explicit CidadeGovernaDeTeste(std::string AVersao = "1.00", std::filesystem::path ARegistros = {})
      : FVersao(std::move(AVersao)), FRegistros(std::move(ARegistros)) {
    Carregar();
    Oferecer("Recepcionar", [this](const std::string& m) { return Lote(m); });
    Oferecer("ConsultarNFSeRps", [this](const std::string& m) { return ConsultarRps(m); });
    Oferecer("CancelarNFSe", [this](const std::string& m) { return Cancelar(m); });
  }

  // Its row of the municipality table: the provider section with the homologation addresses and
  // the Params, the municipality.
  TabelaMunicipal Tabela(bool comEnderecos = true) {
    TabelaMunicipal t;
    t.provedor = "Governa";
    t.versao = FVersao;
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Uberlandia";
    t.uf = "MG";
    if (comEnderecos)
      for (const Operacao& o : kOperacoes) t.homologacao[o.chave] = Url(o.chave);
    t.extras["Params"] = std::string("VersaoArquivo:") + kVersaoArquivo + "|VersaoImpressao:1";
    return t;
  }

  std::string Url(const std::string& chave) { return FCidade.UrlSemCertificado(Caminho(chave)); }
  static std::string Caminho(const std::string& chave) { return "/governa/" + chave; }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

  // The reason of each cancelled NFS-e, as the city read it.
  std::map<std::string, std::string> Motivos() const {
    std::lock_guard<std::mutex> trava(FTrava);
    std::map<std::string, std::string> r;
    for (const Emitida& e : FEmitidas)
      if (e.cancelada) r[e.numero] = e.motivo;
    return r;
  }

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string rps, numero, codigo;
    bool cancelada = false;
    std::string motivo;
  };

  void Oferecer(const char* chave, PrefeituraDeTeste::Resposta r) {
    const std::string operacao = OperacaoDaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "tem:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpace;
    op.carregador = {"pArquivoXML", Embalagem::Escapado, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kNameSpace + "\"";
    op.elementoResultado = operacao + "Result";
    FCidade.Oferecer(op, {std::move(r)});
  }
  static std::string OperacaoDaChave(const std::string& chave) {
    for (const Operacao& o : kOperacoes)
      if (chave == o.chave) return o.operacao;
    return "";
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  // One validation entry: the flag and the text.
  static std::string Validacao(const char* elemento, const std::string& flag, const std::string& texto) {
    return std::string("<") + elemento + ">" + E("tsFlgEtt", flag) + E("tsDesOco", texto) + "</" + elemento + ">";
  }
  // The local names of the element's child elements, in order.
  static std::vector<std::string> Filhos(No no) {
    std::vector<std::string> r;
    if (!no) return r;
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) r.push_back(f->LocalName());
    return r;
  }

  // What is wrong with the emitter's identification of the message; empty when it is the one the
  // city knows.
  static std::string ConferirEmitente(No raiz) {
    const std::vector<std::string> filhos = Filhos(raiz);
    if (filhos.size() < 3 || filhos[0] != "tsCodCadBic" || filhos[1] != "tsVrsArq" || filhos[2] != "tsChvAcs")
      return "Identificação do emitente fora do leiaute.";
    if (T(raiz, "tsCodCadBic") != kInscricao) return "Cadastro " + T(raiz, "tsCodCadBic") + " não encontrado.";
    if (T(raiz, "tsVrsArq") != kVersaoArquivo) return "Versão do arquivo " + T(raiz, "tsVrsArq") + " inválida.";
    if (T(raiz, "tsChvAcs") != kChaveAcesso) return "Chave de acesso inválida.";
    return "";
  }

  // The order of the fields of "tcInfRps" for the note's collection regime and the city's version.
  std::vector<std::string> OrdemDoRps(bool comRegime) const {
    std::vector<std::string> r = {"tsNumRps",    "tsCodVer",    "tsVrsImp",  "tsNumDocTmd", "tsInsEstTmd",
                                  "tsTlfTmd",    "tsInsMunTmd", "tsNomTmd",  "tsDesEndTmd", "tsNomBaiTmd",
                                  "tsNomCidTmd", "tsCodEstTmd", "tsCEPTmd",  "tsEmlTmd",    "tsCodAti",
                                  "tsPerAlq"};
    if (comRegime) {
      r.insert(r.end(), {"tsRegRec", "tsFrmRec"});
      if (FVersao == "1.01")
        r.insert(r.end(), {"tsMesCmp", "tsAnoCmp", "tsDatEmsRps"});
      else
        r.insert(r.end(), {"tsDatEmsRps", "tsAnoCpt", "tsMesCpt"});
    } else {
      r.insert(r.end(), {"tsFrmTrb", "tsTipRec"});
    }
    r.insert(r.end(), {"tsVlrRep", "tsVlrDed", "tsVlrDsc", "tsVlrPIS", "tsVlrCOFINS", "tsVlrINSS", "tsVlrIR",
                       "tsVlrCSLL", "tsVlrOtrRtn"});
    if (comRegime) r.insert(r.end(), {"tsEstServ", "tsMunSvc", "tsDesOtrRtn"});
    r.insert(r.end(), {"tsObs", "tcItensRps"});
    return r;
  }

  // What is wrong with one RPS; empty when the city takes it.
  std::string ConferirRps(No rps) const {
    if (Filhos(rps) != std::vector<std::string>{"tcInfRps"}) return "RPS fora do leiaute.";
    No inf = dfe::resposta::Filho(rps, "tcInfRps");
    const bool comRegime = dfe::resposta::Filho(inf, "tsRegRec") != nullptr;
    if (Filhos(inf) != OrdemDoRps(comRegime)) return "Campos do RPS fora da ordem do leiaute.";
    static const std::regex numero("[0-9]{1,10}");
    if (!std::regex_match(T(inf, "tsNumRps"), numero)) return "Número do RPS inválido.";
    static const std::regex valor("[0-9]{1,13},[0-9]{2}");
    for (const char* campo : {"tsPerAlq", "tsVlrRep", "tsVlrDed", "tsVlrDsc", "tsVlrPIS", "tsVlrCOFINS", "tsVlrINSS",
                              "tsVlrIR", "tsVlrCSLL", "tsVlrOtrRtn"})
      if (!std::regex_match(T(inf, campo), valor)) return std::string("Valor inválido em ") + campo + ".";
    // The texts no longer than the layout takes (counted in characters).
    static const std::pair<const char*, int> kTextos[] = {
        {"tsNumDocTmd", 14}, {"tsInsEstTmd", 20}, {"tsTlfTmd", 11},     {"tsInsMunTmd", 20}, {"tsNomTmd", 100},
        {"tsDesEndTmd", 100}, {"tsNomBaiTmd", 60}, {"tsNomCidTmd", 60}, {"tsEmlTmd", 50},    {"tsCodAti", 10},
        {"tsDesOtrRtn", 1000}, {"tsObs", 1000}};
    for (const auto& [campo, maximo] : kTextos)
      if (rtl::Utf8Length(T(inf, campo)) > maximo)
        return std::string("Campo ") + campo + " maior que " + std::to_string(maximo) + " caracteres.";
    No lista = dfe::resposta::Filho(inf, "tcItensRps");
    if (Filhos(lista).empty()) return "RPS sem itens de serviço.";
    for (const dfe::TOrvoXmlNode* item : lista->Childrens().FindAllAnyNs("tcItemRps"))
      if (rtl::Utf8Length(T(item, "tsDesSvc")) > 100) return "Campo tsDesSvc maior que 100 caracteres.";
    return "";
  }

  // Parses the message; false (and the reason in AMotivo) when it is no XML without namespaces
  // whose root is ARaiz.
  static bool Ler(dfe::TOrvoXmlDocument& ADoc, const std::string& m, const char* ARaiz, std::string& AMotivo) {
    if (m.find("xmlns") != std::string::npos) {
      AMotivo = "Mensagem com namespace.";
      return false;
    }
    try {
      ADoc.LoadFromXml(m);
    } catch (const std::exception&) {
      AMotivo = "Arquivo XML mal formado.";
      return false;
    }
    if (!ADoc.Root() || ADoc.Root()->LocalName() != ARaiz) {
      AMotivo = std::string("Raiz esperada: ") + ARaiz + ".";
      return false;
    }
    return true;
  }

  std::string Lote(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto recusa = [](const std::string& texto) {
      return "<tcRetornoLoteRps>" + Validacao("tcValidaLoteRps", "E", texto) + "</tcRetornoLoteRps>";
    };
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    if (!Ler(doc, m, "tcLoteRps", motivo)) return recusa(motivo);
    No raiz = doc.Root();
    motivo = ConferirEmitente(raiz);
    if (!motivo.empty()) return recusa(motivo);
    const std::vector<std::string> filhos = Filhos(raiz);
    std::vector<No> rps;
    for (size_t i = 3; i < filhos.size(); ++i)
      if (filhos[i] != "tcRps") return recusa("Elemento " + filhos[i] + " fora do leiaute.");
    for (const dfe::TOrvoXmlNode* f : raiz->Childrens().FindAllAnyNs("tcRps")) rps.push_back(f);
    if (rps.empty()) return recusa("Lote sem RPS.");
    for (No r : rps) {
      motivo = ConferirRps(r);
      if (!motivo.empty()) return recusa(motivo);
    }
    std::string retornos;
    for (No r : rps) {
      No inf = dfe::resposta::Filho(r, "tcInfRps");
      const std::string numeroRps = T(inf, "tsNumRps");
      const Emitida* ja = AcharRps(numeroRps);
      if (ja) {
        retornos += "<tcInfRetRps>" + E("tsNumRps", numeroRps) + E("tsNumNot", "") + E("tsCodVer", "") +
                    E("tsFlgRet", "E") + E("tsDesOco", "RPS já informado na NFS-e " + ja->numero + ".") +
                    "</tcInfRetRps>";
        continue;
      }
      Emitida e{numeroRps, std::to_string(501 + FEmitidas.size()), "", false, ""};
      e.codigo = "GV" + e.numero;
      retornos += "<tcInfRetRps>" + E("tsNumRps", e.rps) + E("tsNumNot", e.numero) + E("tsCodVer", e.codigo) +
                  E("tsFlgRet", "V") + E("tsDesOco", "RPS convertido em NFS-e.") + "</tcInfRetRps>";
      FEmitidas.push_back(std::move(e));
    }
    Guardar();
    return "<tcRetornoLoteRps>" + Validacao("tcValidaLoteRps", "V", "Lote recebido.") + "<tcRetRps>" + retornos +
           "</tcRetRps></tcRetornoLoteRps>";
  }

  std::string ConsultarRps(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto recusa = [](const std::string& texto) {
      return "<tcRetornoConsultaRPS>" + Validacao("tcValidaConsultaRPS", "E", texto) + "</tcRetornoConsultaRPS>";
    };
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    if (!Ler(doc, m, "tcConsultaRPS", motivo)) return recusa(motivo);
    No raiz = doc.Root();
    motivo = ConferirEmitente(raiz);
    if (!motivo.empty()) return recusa(motivo);
    No inf = dfe::resposta::Filho(raiz, "tcInfConsultaRPS");
    if (Filhos(inf) != std::vector<std::string>{"tsNumRPS", "tsCodVer"}) return recusa("Consulta fora do leiaute.");
    const Emitida* e = AcharRps(T(inf, "tsNumRPS"));
    if (!e || e->codigo != T(inf, "tsCodVer")) return recusa("RPS não encontrado.");
    return "<tcRetornoConsultaRPS>" + Validacao("tcValidaConsultaRPS", "V", "Consulta realizada.") +
           "<tcRetConsultaRPS><tcInfRetConsultaRPS>" + E("tsNumRps", e->rps) + E("tsNumNot", e->numero) +
           E("tsCodVer", e->codigo) + E("tsFlgRet", e->cancelada ? "C" : "V") +
           E("tsDesOco", e->cancelada ? "NFS-e cancelada." : "NFS-e normal.") +
           "</tcInfRetConsultaRPS></tcRetConsultaRPS></tcRetornoConsultaRPS>";
  }

  std::string Cancelar(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto recusa = [](const std::string& texto) {
      return "<tcRetornoLoteCancelamento>" + Validacao("tcValidaLoteCancelamento", "E", texto) +
             "</tcRetornoLoteCancelamento>";
    };
    dfe::TOrvoXmlDocument doc;
    std::string motivo;
    if (!Ler(doc, m, "tcLoteCancelamento", motivo)) return recusa(motivo);
    No raiz = doc.Root();
    motivo = ConferirEmitente(raiz);
    if (!motivo.empty()) return recusa(motivo);
    No inf = dfe::resposta::Filho(dfe::resposta::Filho(raiz, "tcNotCan"), "tcInfNotCan");
    if (Filhos(inf) != std::vector<std::string>{"tsNumNot", "tsCodVer", "tsDesMotCan"})
      return recusa("Cancelamento fora do leiaute.");
    // The reason as it was sent: the parser's one decoding, no trimming.
    const dfe::TOrvoXmlNode* noMotivo = dfe::resposta::Filho(inf, "tsDesMotCan");
    const std::string motivoCancelamento = noMotivo ? noMotivo->Content() : "";
    if (motivoCancelamento.empty()) return recusa("Motivo do cancelamento não informado.");
    Emitida* e = AcharNota(T(inf, "tsNumNot"));
    if (!e || e->codigo != T(inf, "tsCodVer")) return recusa("NFS-e não encontrada.");
    if (e->cancelada) return recusa("NFS-e já cancelada.");
    e->cancelada = true;
    e->motivo = motivoCancelamento;
    Guardar();
    return "<tcRetornoLoteCancelamento>" + Validacao("tcValidaLoteCancelamento", "V", "Lote recebido.") +
           "<tcRetNotCan><tcInfRetNotCan>" + E("tsNumNot", e->numero) + E("tsCodVer", e->codigo) +
           E("tsFlgRet", "C") + E("tsDesOco", "NFS-e cancelada.") + "</tcInfRetNotCan></tcRetNotCan>"
           "</tcRetornoLoteCancelamento>";
  }

  // ---- Records ----------------------------------------------------------------------------------

  std::filesystem::path ArquivoDeRegistros() const { return FRegistros / "emitidas.xml"; }
  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(ArquivoDeRegistros()))
      FEmitidas.push_back(Emitida{c["rps"], c["numero"], c["codigo"], c["cancelada"] == "1", c["motivo"]});
  }
  // Written whole after each change (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"rps", e.rps}, {"numero", e.numero}, {"codigo", e.codigo},
                           {"cancelada", e.cancelada ? "1" : "0"}, {"motivo", e.motivo}});
    GravarRegistrosDaCidade(ArquivoDeRegistros(), registros);
  }

  Emitida* AcharRps(const std::string& rps) {
    for (Emitida& e : FEmitidas)
      if (e.rps == rps) return &e;
    return nullptr;
  }
  Emitida* AcharNota(const std::string& numero) {
    for (Emitida& e : FEmitidas)
      if (e.numero == numero) return &e;
    return nullptr;
  }

  std::string FVersao;
  std::filesystem::path FRegistros;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
