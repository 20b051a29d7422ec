#include "tests/support/homologacao_cte.h"

#include <libxml/tree.h>

#include <ctime>

#include "tests/support/test_support.h"

namespace orvo::testing {

namespace fs = std::filesystem;
using namespace dfe;

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/cte";
constexpr const char* kWsdl = "http://www.portalfiscal.inf.br/cte/wsdl/";
constexpr const char* kVerAplic = "ORVO-HOM-CTe-1.0";

std::string Raiz(const std::string& nome, const std::string& corpo) {
  return "<" + nome + " xmlns=\"" + kNamespace + "\" versao=\"4.00\">" + corpo + "</" + nome + ">";
}

std::string Resultado(const std::string& resultado, const std::string& wsdl, const std::string& corpo) {
  return "<" + resultado + " xmlns=\"" + kWsdl + wsdl + "\">" + corpo + "</" + resultado + ">";
}

// The child element of that local name; null when there is none.
xmlNodePtr Filho(xmlNodePtr pai, const char* nome) {
  if (pai == nullptr) return nullptr;
  for (xmlNodePtr n = pai->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0) return n;
  return nullptr;
}

// The first child element; null when there is none.
xmlNodePtr PrimeiroFilho(xmlNodePtr pai) {
  if (pai == nullptr) return nullptr;
  for (xmlNodePtr n = pai->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE) return n;
  return nullptr;
}

std::string Texto(xmlNodePtr pai, const char* nome) { return Conteudo(Filho(pai, nome)); }

// The schema of a modal's data or of an event's detail, by the element's name.
std::string EsquemaDoModal(const std::string& elemento) {
  static const std::map<std::string, std::string> modais = {
      {"rodo", "cteModalRodoviario"},     {"rodoOS", "cteModalRodoviarioOS"}, {"aereo", "cteModalAereo"},
      {"aquav", "cteModalAquaviario"},    {"duto", "cteModalDutoviario"},     {"ferrov", "cteModalFerroviario"},
      {"multimodal", "cteMultiModal"}};
  const auto it = modais.find(elemento);
  return it == modais.end() ? "" : it->second + "_v4.00.xsd";
}

}  // namespace

struct HomologacaoCTe::Modelo {
  const char* caminho;    // the URL's path
  const char* raiz;       // the document's root
  const char* esquema;    // its schema file
  const char* resultado;  // the SOAP result element
  const char* wsdl;       // the service's name
  const char* resposta;   // the reply's root
  const char* processo;   // the processed document's root
};

const std::vector<std::string>& HomologacaoCTe::Servicos() {
  static const std::vector<std::string> servicos = {"CTeStatusServico",     "CTeRecepcaoSinc",
                                                    "CTeRecepcaoOS",        "CTeRecepcaoGTVe",
                                                    "CTeRecepcaoSimp",      "CTeConsultaProtocolo",
                                                    "CTeRecepcaoEvento"};
  return servicos;
}

namespace {

const HomologacaoCTe::Modelo kModelos[] = {
    {"CTeRecepcaoSinc", "CTe", "cte_v4.00.xsd", "cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", "cteProc"},
    {"CTeRecepcaoOS", "CTeOS", "cteOS_v4.00.xsd", "cteRecepcaoOSResult", "CTeRecepcaoOSV4", "retCTeOS", "cteOSProc"},
    {"CTeRecepcaoGTVe", "GTVe", "GTVe_v4.00.xsd", "cteRecepcaoGTVeResult", "CTeRecepcaoGTVeV4", "retGTVe",
     "GTVeProc"},
    {"CTeRecepcaoSimp", "CTeSimp", "cteSimp_v4.00.xsd", "cteRecepcaoSimpResult", "CTeRecepcaoSimpV4", "retCTeSimp",
     "cteSimpProc"}};

}  // namespace

HomologacaoCTe::HomologacaoCTe(TaxServiceStandIn& sefaz, fs::path pasta)
    : HomologacaoCTe(sefaz, std::move(pasta), SharedDataDir() / "schemas" / "cte" / "PL_CTe_400_NT2026.002_RTC_1.00") {}

HomologacaoCTe::HomologacaoCTe(TaxServiceStandIn& sefaz, fs::path pasta, fs::path esquemas)
    : sefaz_(sefaz), pasta_(std::move(pasta)), esquemas_(std::move(esquemas)) {
  Carregar();
  auto servico = [this](auto atender) {
    return std::vector<TaxServiceStandIn::ScriptedReply>{[this, atender](const RecordedRequest& r) {
      std::lock_guard<std::mutex> lock(mutex_);
      return atender(r);
    }};
  };
  sefaz_.KeepConnections();
  sefaz_.ReplyScripted("/CTeStatusServico", servico([this](const RecordedRequest& r) { return Status(r); }));
  for (const Modelo& modelo : kModelos)
    sefaz_.ReplyScripted(std::string("/") + modelo.caminho,
                         servico([this, &modelo](const RecordedRequest& r) { return Autorizacao(modelo, r); }));
  sefaz_.ReplyScripted("/CTeConsultaProtocolo",
                       servico([this](const RecordedRequest& r) { return ConsultaProtocolo(r); }));
  sefaz_.ReplyScripted("/CTeRecepcaoEvento", servico([this](const RecordedRequest& r) { return Evento(r); }));
}

HomologacaoCTe::~HomologacaoCTe() {
  // The stand-in stops calling the services first...
  TirarDoAr(sefaz_, Servicos());
  // ...and a request being answered ends before the checks it uses go.
  std::lock_guard<std::mutex> lock(mutex_);
}

std::string HomologacaoCTe::Url(const std::string& servico) const { return sefaz_.Url("/" + servico); }

std::string HomologacaoCTe::ListaDeServicos() const {
  const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "SVRS",
                       "SVC-RS", "SVC-SP"};
  const std::pair<const char*, const char*> servicos[] = {
      {"CTeStatusServico_4.00", "CTeStatusServico"},   {"CTeRecepcaoSinc_4.00", "CTeRecepcaoSinc"},
      {"CTeRecepcaoOS_4.00", "CTeRecepcaoOS"},         {"CTeRecepcaoGTVe_4.00", "CTeRecepcaoGTVe"},
      {"CTeRecepcaoSimp_4.00", "CTeRecepcaoSimp"},     {"CTeConsultaProtocolo_4.00", "CTeConsultaProtocolo"},
      {"RecepcaoEvento_4.00", "CTeRecepcaoEvento"},    {"RecepcaoEventoAN_4.00", "CTeRecepcaoEvento"}};
  std::string ini;
  for (const char* uf : ufs)
    for (const char* ambiente : {"P", "H"}) {
      const std::string cte = std::string("CTe_") + uf + "_" + ambiente;
      ini += "[" + cte + "]\r\nURL-QRCode=" + sefaz_.HttpUrl("/CTe/QRCode") + "\r\nURL-ConsultaCTe=" +
             sefaz_.HttpUrl("/CTe/Consulta") + "\r\n";
      for (const auto& [chave, servico] : servicos) ini += std::string(chave) + "=" + Url(servico) + "\r\n";
      // The other models are answered by the CT-e's authority.
      for (const char* modelo : {"CTeOS", "GTVe", "CTeSimp"})
        ini += std::string("[") + modelo + "_" + uf + "_" + ambiente + "]\r\nUsar=" + cte + "\r\n";
    }
  return ini;
}

std::string HomologacaoCTe::Dados(const RecordedRequest& r) {
  std::string prefixo;
  const size_t abertura = TaxServiceStandIn::FindOpening(r.body, "cteDadosMsg", 0, prefixo);
  const size_t inicio = abertura == std::string::npos ? abertura : r.body.find('>', abertura);
  const size_t fim = r.body.rfind("</" + prefixo + "cteDadosMsg>");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return "";
  const std::string dados = r.body.substr(inicio + 1, fim - inicio - 1);
  if (dados.find('<') != std::string::npos) return dados;  // the message itself
  // What does not unpack is no message: the schema check refuses it.
  return dfe::Descompactado(dados);
}

// ---- Records --------------------------------------------------------------------------------

void HomologacaoCTe::Carregar() {
  pasta_.Carregar([this](const std::string& nome, const std::string& xml) {
    if (const size_t traco = nome.find('-'); traco != std::string::npos) Registrar(nome.substr(traco + 1), xml);
  });
  protocolos_.Continuar(registros_);
}

void HomologacaoCTe::Guardar(const std::string& tipo, const std::string& xml) {
  pasta_.Gravar(Preencher(std::to_string(registros_ + 1), 15) + "-" + tipo, xml);
  Registrar(tipo, xml);
}

void HomologacaoCTe::Registrar(const std::string& tipo, const std::string& xml) {
  ++registros_;
  if (tipo == "procEventoCTe") {
    const std::string inf = Elemento(xml, "infEvento");
    Documento& d = documentos_[Valor(inf, "chCTe")];
    d.eventos.push_back(xml);
    if (Valor(inf, "tpEvento") == "110111") d.cancelado = true;
    return;
  }
  Documento d;
  d.protocolo = Elemento(xml, "protCTe");
  d.chave = Valor(d.protocolo, "chCTe");
  d.nProt = Valor(d.protocolo, "nProt");
  d.dhRecbto = Valor(d.protocolo, "dhRecbto");
  d.autorizado_em = InstanteDoRegistro("protCTe/infProt/dhRecbto", d.dhRecbto);
  const std::string ide = Elemento(xml, "ide");
  d.cnpj = d.chave.size() == 44 ? d.chave.substr(6, 14) : "";
  numeros_[{d.cnpj, Valor(ide, "mod"), Numero(Valor(ide, "serie")), Numero(Valor(ide, "nCT"))}] = d.chave;
  documentos_[d.chave] = d;
}

// ---- Services -------------------------------------------------------------------------------

std::string HomologacaoCTe::Status(const RecordedRequest& r) {
  const PedidoLido pedido(Dados(r));
  int cStat = 107;
  std::string xMotivo = "Servico em Operacao";
  if (!conferencia_.Esquema(pedido, esquemas_ / "consStatServCTe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  }
  const std::string cUF = Valor(pedido.Texto(), "cUF");
  return Resultado("cteStatusServicoCTResult", "CTeStatusServicoV4",
                   Raiz("retConsStatServCTe", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                                  Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                                  Tag("cUF", SoDigitos(cUF) ? cUF : "35") + Tag("dhRecbto", Agora()) +
                                                  (cStat == 107 ? Tag("tMed", "1") : "")));
}

std::string HomologacaoCTe::ProtocoloDe(const Modelo& modelo, const PedidoLido& lido, int& cStat,
                                        std::string& xMotivo) {
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 100) cStat = codigo, xMotivo = std::move(motivo);
  };
  const xmlNodePtr raiz = lido.Raiz();
  const xmlNodePtr inf = Filho(raiz, "infCte");
  const xmlNodePtr ide = Filho(inf, "ide");
  const std::string id = Atributo(inf, "Id");
  const std::string chave = id.starts_with("CTe") ? id.substr(3) : "";
  const std::string cnpj = Texto(Filho(inf, "emit"), "CNPJ");
  const std::string mod = Texto(ide, "mod"), serie = Texto(ide, "serie"), nCT = Texto(ide, "nCT");
  const std::string dhEmi = Texto(ide, "dhEmi");

  if (!conferencia_.Assinatura(raiz, lido.Texto()).empty()) recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Texto(ide, "tpAmb") != "2")
    recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (!ConferenciaDFe::ChaveValida(chave, true))
    recusar(253, "Rejeicao: Digito Verificador da chave de acesso composta invalida");
  const std::string aamm = dhEmi.size() >= 7 ? dhEmi.substr(2, 2) + dhEmi.substr(5, 2) : "";
  if (chave.size() == 44 &&
      (chave.substr(0, 2) != Texto(ide, "cUF") || chave.substr(2, 4) != aamm || chave.substr(6, 14) != Preencher(cnpj, 14) ||
       chave.substr(20, 2) != mod || chave.substr(22, 3) != Preencher(serie, 3) || chave.substr(25, 9) != Preencher(nCT, 9) ||
       chave.substr(34, 1) != Texto(ide, "tpEmis") || chave.substr(35, 8) != Preencher(Texto(ide, "cCT"), 8) ||
       chave.substr(43, 1) != Texto(ide, "cDV")))
    recusar(502, "Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos correspondentes");
  // The document is sent to the authority of its issuer's state (UFEnv): the state of its code and
  // of the issuer's address are that one.
  const std::string ufEnv = Texto(ide, "UFEnv");
  if (SiglaDaUF(Texto(ide, "cUF")) != ufEnv) recusar(226, "Rejeicao: Codigo da UF do Emitente diverge da UF autorizadora");
  if (Texto(Filho(Filho(inf, "emit"), "enderEmit"), "UF") != ufEnv)
    recusar(247, "Rejeicao: Sigla da UF do Emitente diverge da UF autorizadora");
  if (auto d = documentos_.find(chave); d != documentos_.end() && !d->second.nProt.empty())
    recusar(204, "Rejeicao: Duplicidade de CT-e [nProt:" + d->second.nProt + "][dhAut:" + d->second.dhRecbto + "]");
  if (auto n = numeros_.find({Preencher(cnpj, 14), mod, Numero(serie), Numero(nCT)});
      n != numeros_.end() && n->second != chave)
    recusar(539, "Rejeicao: Duplicidade de CT-e, com diferenca na Chave de Acesso [chCTe:" + n->second +
                     "][nProt:" + documentos_[n->second].nProt + "][dhAut:" + documentos_[n->second].dhRecbto + "]");

  const std::string protocolo =
      dfe::Protocolo{"CTe", "4.00", kVerAplic, chave.size() == 44 ? chave : std::string(44, '0'), Agora(),
                     cStat == 100 ? protocolos_.Novo() : "", Valor(lido.Texto(), "DigestValue"), cStat, xMotivo}
          .Xml();
  if (cStat == 100) {
    // The document as it came, without an XML declaration.
    std::string documento = lido.Texto();
    if (documento.starts_with("<?xml")) documento.erase(0, documento.find("?>") + 2);
    Guardar("procCTe", std::string("<") + modelo.processo + " xmlns=\"" + kNamespace + "\" versao=\"4.00\">" +
                           documento + protocolo + "</" + modelo.processo + ">");
  }
  return protocolo;
}

std::string HomologacaoCTe::Autorizacao(const Modelo& modelo, const RecordedRequest& r) {
  const PedidoLido lido(Dados(r));
  const xmlNodePtr inf = Filho(lido.Raiz(), "infCte");
  std::string erro = conferencia_.Esquema(lido, esquemas_ / modelo.esquema);
  // The modal's data, which the document's schema leaves open, against the modal's own schema.
  if (const xmlNodePtr modal = PrimeiroFilho(Achar(inf, "infModal")); erro.empty() && modal != nullptr) {
    const std::string esquema = EsquemaDoModal(reinterpret_cast<const char*>(modal->name));
    erro = esquema.empty() ? "unknown modal" : conferencia_.Esquema(modal, esquemas_ / esquema);
  }
  const std::string cUF = Texto(Filho(inf, "ide"), "cUF");
  int cStat = 100;
  std::string xMotivo = "Autorizado o uso do CT-e", protocolo;
  if (!erro.empty() || lido.Raiz() == nullptr || xmlStrcmp(lido.Raiz()->name, BAD_CAST modelo.raiz) != 0) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else {
    protocolo = ProtocoloDe(modelo, lido, cStat, xMotivo);
  }
  return Resultado(modelo.resultado, modelo.wsdl,
                   Raiz(modelo.resposta, Tag("tpAmb", "2") + Tag("cUF", SoDigitos(cUF) ? cUF : "35") +
                                             Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) +
                                             Tag("xMotivo", xMotivo) + protocolo));
}

std::string HomologacaoCTe::ConsultaProtocolo(const RecordedRequest& r) {
  const PedidoLido pedido(Dados(r));
  const std::string chave = Valor(pedido.Texto(), "chCTe");
  int cStat = 217;
  std::string xMotivo = "Rejeicao: CT-e nao consta na base de dados da SEFAZ", miolo;
  if (!conferencia_.Esquema(pedido, esquemas_ / "consSitCTe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (!ConferenciaDFe::ChaveValida(chave, true)) {
    cStat = 236, xMotivo = "Rejeicao: Chave de Acesso invalida (Digito Verificador)";
  } else if (auto it = documentos_.find(chave); it != documentos_.end() && !it->second.nProt.empty()) {
    const Documento& d = it->second;
    cStat = d.cancelado ? 101 : 100;
    xMotivo = d.cancelado ? "Cancelamento de CT-e homologado" : "Autorizado o uso do CT-e";
    miolo = d.protocolo;
    for (const std::string& evento : d.eventos) miolo += evento;
  }
  return Resultado("cteConsultaCTResult", "CTeConsultaV4",
                   Raiz("retConsSitCTe", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                             Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                             Tag("cUF", chave.size() >= 2 && SoDigitos(chave.substr(0, 2)) ? chave.substr(0, 2) : "35") +
                                             miolo));
}

std::string HomologacaoCTe::Evento(const RecordedRequest& r) {
  const PedidoLido lido(Dados(r));
  const xmlNodePtr inf = Filho(lido.Raiz(), "infEvento");
  const std::string chave = Texto(inf, "chCTe"), tpEvento = Texto(inf, "tpEvento"), nSeq = Texto(inf, "nSeqEvento");
  const xmlNodePtr detalhe = PrimeiroFilho(Filho(inf, "detEvento"));
  int cStat = 135;
  std::string xMotivo = "Evento registrado e vinculado a CT-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 135) cStat = codigo, xMotivo = std::move(motivo);
  };
  std::string erro = conferencia_.Esquema(lido, esquemas_ / "eventoCTe_v4.00.xsd");
  // The event's detail, which the event's schema leaves open, against the schema of its kind.
  if (erro.empty()) {
    const std::string nome = detalhe != nullptr ? reinterpret_cast<const char*>(detalhe->name) : "";
    const fs::path esquema = esquemas_ / (nome + "_v4.00.xsd");
    erro = nome.empty() || !fs::exists(esquema) ? "unknown event detail" : conferencia_.Esquema(detalhe, esquema);
  }
  if (!erro.empty()) recusar(215, "Rejeicao: Falha no schema XML");
  if (!conferencia_.Assinatura(lido.Raiz(), lido.Texto()).empty())
    recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Texto(inf, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (!ConferenciaDFe::ChaveValida(chave, true)) recusar(236, "Rejeicao: Chave de Acesso invalida (Digito Verificador)");
  const std::string autor = Texto(inf, "CNPJ").empty() ? Texto(inf, "CPF") : Texto(inf, "CNPJ");
  // The service's taker registers its disagreement; every other event is the issuer's.
  const bool do_tomador = tpEvento == "610110" || tpEvento == "610111";
  if (!do_tomador && chave.size() == 44 && Preencher(autor, 14) != chave.substr(6, 14))
    recusar(574, "Rejeicao: O autor do evento diverge do emissor do CT-e");
  auto documento = documentos_.find(chave);
  const bool conhecido = documento != documentos_.end() && !documento->second.nProt.empty();
  if (!conhecido) recusar(217, "Rejeicao: CT-e nao consta na base de dados da SEFAZ");
  if (conhecido) {
    const Documento& d = documento->second;
    if (d.cancelado) recusar(218, "Rejeicao: CT-e ja esta cancelado na base de dados da SEFAZ");
    long ultimo = 0;  // the last sequence of the kind registered
    for (const std::string& registrado : d.eventos) {
      const std::string inf_registrado = Elemento(registrado, "infEvento");
      if (Valor(inf_registrado, "tpEvento") != tpEvento) continue;
      const long sequencia = Numero(Valor(inf_registrado, "nSeqEvento"));
      if (sequencia == Numero(nSeq)) recusar(573, "Rejeicao: Duplicidade de Evento");
      ultimo = std::max(ultimo, sequencia);
    }
    if (tpEvento == "110111") {
      if (Texto(detalhe, "nProt") != d.nProt) recusar(222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado");
      if (std::time(nullptr) - d.autorizado_em > kPrazoDeCancelamento)
        recusar(220, "Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao");
    }
    // A correction letter follows the last one registered: the next number of the sequence.
    if (tpEvento == "110110" && Numero(nSeq) != ultimo + 1)
      recusar(636, "Rejeicao: Numero sequencial do evento nao e o proximo da sequencia [nSeqEvento esperado:" +
                       std::to_string(ultimo + 1) + "]");
  }
  const std::string nProt = cStat == 135 ? protocolos_.Novo() : "";
  const std::string cOrgao = Texto(inf, "cOrgao");
  const std::string xEvento = tpEvento == "110111" ? "Cancelamento" : tpEvento == "110110" ? "Carta de Correcao" : "Registrado";
  const std::string resposta =
      "<retEventoCTe versao=\"4.00\"><infEvento" +
      (cStat == 135 ? " Id=\"ID" + nProt + "\"" : std::string()) + ">" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
      Tag("cOrgao", SoDigitos(cOrgao) ? cOrgao : "35") + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
      (cStat == 135 ? Tag("chCTe", chave) + Tag("tpEvento", tpEvento) + Tag("xEvento", xEvento) +
                          Tag("nSeqEvento", nSeq) + Tag("dhRegEvento", Agora()) + Tag("nProt", nProt)
                    : "") +
      "</infEvento></retEventoCTe>";
  if (cStat == 135) {
    std::string evento = lido.Texto();
    if (evento.starts_with("<?xml")) evento.erase(0, evento.find("?>") + 2);
    Guardar("procEventoCTe",
            "<procEventoCTe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + evento + resposta + "</procEventoCTe>");
  }
  std::string comNamespace = resposta;
  comNamespace.insert(std::string("<retEventoCTe").size(), " xmlns=\"" + std::string(kNamespace) + "\"");
  return Resultado("cteRecepcaoEventoResult", "CTeRecepcaoEventoV4", comNamespace);
}

}  // namespace orvo::testing
