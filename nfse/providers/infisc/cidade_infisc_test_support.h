// nfse/providers/infisc/cidade_infisc_test_support.h — an Infisc city (Caxias do Sul/RS) as strict
// as the service, on the client-certificate port: each request taken out of its operation element
// ("enviarLoteNotasRequest"...), the envelope declaring the service namespace as its default one;
// the layout version the city's table gives ("1.00" or "1.01") decides the data version of the
// notes and, for 1.01, that every request carries a valid signature (unsigned requests of 1.00).
// The issuer is known by its CNPJ digits; every request opens with the version attribute "1.0" and
// that CNPJ, a wrong one refused in "motivos". A batch's notes must be bare "NFS-e" elements of the
// city's version with their reference key; a note number already issued is refused. Batches are
// queried by number, NFS-e by number range (the version's shape of the request) and by access key
// (the reference key), and cancelled once, with a cancellation code.
//
// Its own copy of what Infisc offers: tests never read the provider's tables. Accepted notes have
// the situation "100"; refusals "200" with their messages.
#pragma once
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeInfiscDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "4305108";
  // The issuer the city knows (the test company of PrepararComponenteMunicipal).
  static constexpr const char* kCNPJ = "11222333000181";

  struct Operacao {
    const char* chave;     // the municipality table's key
    const char* elemento;  // the request element
    const char* raiz;      // the request's root
    const char* resposta;  // the reply's root
  };
  static constexpr Operacao kOperacoes[] = {
      {"Recepcionar", "enviarLoteNotasRequest", "envioLote", "confirmaLote"},
      {"ConsultarLote", "obterCriticaLoteRequest", "pedidoStatusLote", "resultadoLote"},
      {"ConsultarNFSePorFaixa", "obterLoteNotaFiscalRequest", "pedidoLoteNFSe", "resPedidoLoteNFSe"},
      {"ConsultarNFSePorChave", "obterNotaFiscalRequest", "pedidoNFSe", "resPedidoNFSe"},
      {"CancelarNFSe", "cancelarNotaFiscalRequest", "pedCancelaNFSe", "resCancelaNFSe"},
  };

  explicit CidadeInfiscDeTeste(std::string AVersao = "1.00") : FVersao(std::move(AVersao)) {
    for (const Operacao& o : kOperacoes) Oferecer(o, {[this, o](const std::string& m) { return Atender(o, m); }});
  }

  // Its row of the municipality table: the provider section with the homologation addresses.
  TabelaMunicipal Tabela(bool comEnderecos = true) {
    TabelaMunicipal t;
    t.provedor = "Infisc";
    t.versao = FVersao;
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Caxias do Sul";
    t.uf = "RS";
    if (comEnderecos)
      for (const Operacao& o : kOperacoes) t.homologacao[o.chave] = Url(o.chave);
    return t;
  }

  std::string Url(const std::string& chave) { return FCidade.Url(Caminho(chave)); }
  static std::string Caminho(const std::string& chave) { return "/infisc/services/" + chave; }
  // The service namespace: the address's scheme and host and "/".
  std::string NameSpace() {
    const std::string url = Url("Recepcionar");
    return url.substr(0, url.find('/', url.find("://") + 3)) + "/";
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

  // The next requests of the operation are answered with these texts in order (the last one
  // again), whatever they ask; the city's checks of the request still apply.
  void Responder(const std::string& chave, std::vector<std::string> textos) {
    for (const Operacao& o : kOperacoes)
      if (chave == o.chave) {
        std::vector<PrefeituraDeTeste::Resposta> r;
        for (std::string& t : textos) r.push_back([t](const std::string&) { return t; });
        Oferecer(o, std::move(r));
      }
  }

  // The cancellation code of each cancelled NFS-e, by its key, as the city read it.
  std::map<std::string, std::string> Cancelamentos() const {
    std::lock_guard<std::mutex> trava(FTrava);
    std::map<std::string, std::string> r;
    for (const Emitida& e : FEmitidas)
      if (e.cancelada) r[e.chave] = e.codigoCancelamento;
    return r;
  }

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string lote, numero, chave, documento;
    bool cancelada = false;
    std::string codigoCancelamento;
  };

  void Oferecer(const Operacao& o, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    op.elemento = o.elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = NameSpace();
    op.carregador = {"", Embalagem::Elementos, ""};
    op.assinada = FVersao == "1.01";
    op.elementoResposta = std::string(o.elemento).replace(std::string(o.elemento).find("Request"), 7, "Response");
    op.declaracaoResposta = "xmlns=\"" + NameSpace() + "\"";
    op.elementoResultado = "";
    FCidade.Oferecer(op, std::move(respostas), Carga::Inline);
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static std::string Recusa(const char* raiz, const std::string& texto) {
    return std::string("<") + raiz + "><sit>200</sit><motivos>" + E("mot", texto) + "</motivos></" + raiz + ">";
  }
  // The local names of the element's child elements other than its signature, in order.
  static std::vector<std::string> Filhos(No no) {
    std::vector<std::string> r;
    if (!no) return r;
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement && f->LocalName() != "Signature")
        r.push_back(f->LocalName());
    return r;
  }
  static std::string Atributo(No no, const char* nome) {
    const dfe::TOrvoXmlAttribute* a = no->Attributes().GetItem(nome);
    return a ? a->Content() : "";
  }
  static std::string Agora() { return "2026-12-15 10:00:00"; }

  std::string Atender(const Operacao& o, const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return Recusa(o.resposta, "Arquivo XML mal formado.");
    }
    No raiz = doc.Root();
    if (!raiz || raiz->Name() != o.raiz) return Recusa(o.resposta, std::string("Raiz esperada: ") + o.raiz + ".");
    if (m.find("xmlns=") != std::string::npos && m.find("xmlns=") < m.find("<Signature"))
      return Recusa(o.resposta, "Mensagem com namespace.");
    if (Atributo(raiz, "versao") != "1.0") return Recusa(o.resposta, "Versão do pedido inválida.");
    const std::vector<std::string> filhos = Filhos(raiz);
    if (filhos.empty() || filhos[0] != "CNPJ" || T(raiz, "CNPJ") != kCNPJ)
      return Recusa(o.resposta, "CNPJ do emissor não autorizado.");
    const std::vector<std::string> resto(filhos.begin() + 1, filhos.end());
    const std::string chave = o.chave;
    if (chave == "Recepcionar") return Lote(raiz, resto);
    if (chave == "ConsultarLote") return ConsultarLote(raiz, resto);
    if (chave == "ConsultarNFSePorFaixa") return ConsultarFaixa(raiz, resto);
    if (chave == "ConsultarNFSePorChave") return ConsultarChave(raiz, resto);
    return Cancelar(raiz, resto);
  }

  // What is wrong with one note of a batch; empty when the city takes it.
  std::string ConferirNota(No nota) const {
    if (nota->Attributes().Count() != 0) return "NFS-e com atributos.";
    No inf = dfe::resposta::Filho(nota, "infNFSe");
    if (Filhos(nota) != std::vector<std::string>{"infNFSe"}) return "NFS-e fora do leiaute.";
    if (Atributo(inf, "versao") != (FVersao == "1.01" ? "1.1" : "1.00")) return "Versão da NFS-e inválida.";
    const std::vector<std::string> grupos = Filhos(inf);
    const char* prestador = FVersao == "1.01" ? "prest" : "emit";
    if (grupos.size() < 4 || grupos[0] != "Id" || grupos[1] != prestador || grupos[2] != "TomS")
      return "Grupos da NFS-e fora do leiaute.";
    No id = dfe::resposta::Filho(inf, "Id");
    static const std::regex numero("[0-9]{1,9}");
    if (!std::regex_match(T(id, "nNFS-e"), numero)) return "Número da NFS-e inválido.";
    static const std::regex chave("43[0-9]{16}[0-9A-Z]{3}[0-9]{18}");
    if (!std::regex_match(T(id, "refNF"), chave)) return "Chave de referência inválida.";
    if (dfe::resposta::Filho(inf, "det") == nullptr) return "NFS-e sem itens.";
    return "";
  }

  std::string Lote(No raiz, const std::vector<std::string>& resto) {
    static const std::regex hora("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    if (resto.empty() || resto[0] != "dhTrans" || !std::regex_match(T(raiz, "dhTrans"), hora))
      return Recusa("confirmaLote", "Data e hora da transmissão inválidas.");
    std::vector<No> notas;
    for (size_t i = 1; i < resto.size(); ++i)
      if (resto[i] != "NFS-e") return Recusa("confirmaLote", "Elemento " + resto[i] + " fora do leiaute.");
    for (const dfe::TOrvoXmlNode* n : raiz->Childrens().FindAll("NFS-e")) notas.push_back(n);
    if (notas.empty()) return Recusa("confirmaLote", "Lote sem NFS-e.");
    for (No n : notas) {
      const std::string motivo = ConferirNota(n);
      if (!motivo.empty()) return Recusa("confirmaLote", motivo);
      const std::string numero = T(dfe::resposta::Filho(dfe::resposta::Filho(n, "infNFSe"), "Id"), "nNFS-e");
      if (Achar("", numero)) return Recusa("confirmaLote", "NFS-e " + numero + " já emitida.");
    }
    const std::string lote = std::to_string(9001 + FLotes++);
    for (No n : notas) {
      No id = dfe::resposta::Filho(dfe::resposta::Filho(n, "infNFSe"), "Id");
      FEmitidas.push_back(Emitida{lote, T(id, "nNFS-e"), T(id, "refNF"), n->OuterXml(), false, ""});
    }
    return "<confirmaLote>" + E("cLote", lote) + E("dhRecbto", Agora()) + E("sit", "100") + "</confirmaLote>";
  }

  std::string ConsultarLote(No raiz, const std::vector<std::string>& resto) {
    if (resto != std::vector<std::string>{"cLote"}) return Recusa("resultadoLote", "Pedido fora do leiaute.");
    const std::string lote = T(raiz, "cLote");
    std::string notas;
    for (const Emitida& e : FEmitidas)
      if (e.lote == lote)
        notas += "<NFS-e>" + E("chvAcessoNFSe", e.chave) + E("sit", "100") + "</NFS-e>";
    if (notas.empty()) return Recusa("resultadoLote", "Lote " + lote + " não encontrado.");
    return "<resultadoLote>" + E("cLote", lote) + E("dhRecbto", Agora()) + E("sit", "100") + notas +
           "</resultadoLote>";
  }

  std::string ConsultarFaixa(No raiz, const std::vector<std::string>& resto) {
    // 1.01: both numbers, then the dates given; 1.00: the numbers or the dates.
    std::vector<std::string> pedido = resto;
    if (!pedido.empty() && pedido.back() == "serieNotaFiscal") pedido.pop_back();
    const std::vector<std::string> numeros = {"notaInicial", "notaFinal"};
    const std::vector<std::string> datas = {"emissaoInicial", "emissaoFinal"};
    bool forma = false;
    if (FVersao == "1.01") {
      forma = pedido.size() >= 2 && pedido[0] == numeros[0] && pedido[1] == numeros[1];
      for (size_t i = 2; forma && i < pedido.size(); ++i) forma = pedido[i] == datas[0] || pedido[i] == datas[1];
    } else {
      forma = pedido == numeros || pedido == datas;
    }
    if (!forma) return Recusa("resPedidoLoteNFSe", "Pedido fora do leiaute.");
    const std::string inicial = T(raiz, "notaInicial"), final_ = T(raiz, "notaFinal");
    std::string notas;
    for (const Emitida& e : FEmitidas)
      if (!inicial.empty() && std::stol(e.numero) >= std::stol(inicial) &&
          (final_.empty() || std::stol(e.numero) <= std::stol(final_)))
        notas += e.documento;
    if (notas.empty()) return Recusa("resPedidoLoteNFSe", "Nenhuma NFS-e encontrada.");
    return "<resPedidoLoteNFSe>" + notas + "</resPedidoLoteNFSe>";
  }

  std::string ConsultarChave(No raiz, const std::vector<std::string>& resto) {
    if (resto != std::vector<std::string>{"chvAcessoNFS-e"}) return Recusa("resPedidoNFSe", "Pedido fora do leiaute.");
    const Emitida* e = Achar(T(raiz, "chvAcessoNFS-e"), "");
    if (!e) return Recusa("resPedidoNFSe", "NFS-e não encontrada.");
    return "<resPedidoNFSe>" + e->documento + "</resPedidoNFSe>";
  }

  std::string Cancelar(No raiz, const std::vector<std::string>& resto) {
    if (resto != std::vector<std::string>{"chvAcessoNFS-e", "motivo"})
      return Recusa("resCancelaNFSe", "Pedido fora do leiaute.");
    // The code as it was sent: the parser's one decoding, no trimming.
    const dfe::TOrvoXmlNode* noMotivo = dfe::resposta::Filho(raiz, "motivo");
    const std::string codigo = noMotivo ? noMotivo->Content() : "";
    Emitida* e = Achar(T(raiz, "chvAcessoNFS-e"), "");
    if (!e) return Recusa("resCancelaNFSe", "NFS-e não encontrada.");
    if (e->cancelada) return Recusa("resCancelaNFSe", "NFS-e já cancelada.");
    e->cancelada = true;
    e->codigoCancelamento = codigo;
    return "<resCancelaNFSe>" + E("dhRecbto", Agora()) + E("nProt", "CAN" + e->numero) + E("sit", "100") +
           "</resCancelaNFSe>";
  }

  Emitida* Achar(const std::string& chave, const std::string& numero) {
    for (Emitida& e : FEmitidas)
      if ((!chave.empty() && e.chave == chave) || (!numero.empty() && e.numero == numero)) return &e;
    return nullptr;
  }

  std::string FVersao;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  int FLotes = 0;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
