#include "tests/support/homologacao_nfe.h"

#include <algorithm>
#include <cmath>

namespace orvo::testing {

namespace fs = std::filesystem;
using namespace dfe;

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kVerAplic = "ORVO-HOM-1.0";

std::string Resultado(const std::string& wsdl, const std::string& corpo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + corpo + "</nfeResultMsg>";
}

// An issue date older than this is refused, and one later than the receipt by more than the
// tolerance.
constexpr long kAtrasoMaximoDeEmissao = 30L * 24 * 3600;
constexpr long kToleranciaDeEmissaoFutura = 300;
// The most an item's vProd may differ from qCom × vUnCom.
constexpr double kToleranciaDoValorDoProduto = 0.01;

// For each element `grupo` of the document, its first element `parte` (the element itself when
// they are the same name).
std::vector<std::string> Partes(const std::string& nfe, const char* grupo, const char* parte) {
  std::vector<std::string> partes;
  std::string prefixo;
  for (size_t de = TaxServiceStandIn::FindOpening(nfe, grupo, 0, prefixo); de != std::string::npos;
       de = TaxServiceStandIn::FindOpening(nfe, grupo, de + 1, prefixo))
    partes.push_back(Elemento(nfe.substr(de), parte));
  return partes;
}

// The items of the document, each with its prod.
std::vector<std::string> Produtos(const std::string& nfe) { return Partes(nfe, "det", "prod"); }

// Whether some item's vProd differs from its qCom × vUnCom by more than the rounding allows; only
// for a note where CampoIlegivel found every one of them readable.
bool ValorDeProdutoDiverge(const std::string& nfe) {
  for (const std::string& prod : Produtos(nfe)) {
    const double q = Decimal(Valor(prod, "qCom")).value(), u = Decimal(Valor(prod, "vUnCom")).value(),
                 v = Decimal(Valor(prod, "vProd")).value();
    if (std::fabs(q * u - v) > kToleranciaDoValorDoProduto + 1e-9) return true;
  }
  return false;
}

// The payments of the document (each detPag).
std::vector<std::string> Pagamentos(const std::string& nfe) { return Partes(nfe, "detPag", "detPag"); }

// Whether an NFC-e's payments, less its change, differ from its total (the authority's 767); a note
// "sem pagamento" (tPag 90) has none to add up. Only for a note where CampoIlegivel found every
// amount readable.
bool PagamentoDivergeDoTotal(const std::string& nfe) {
  if (Valor(Elemento(nfe, "ide"), "mod") != "65") return false;
  const std::vector<std::string> pagamentos = Pagamentos(nfe);
  if (pagamentos.empty()) return false;
  double pago = 0;
  for (const std::string& p : pagamentos) {
    if (Valor(p, "tPag") == "90") return false;
    pago += Decimal(Valor(p, "vPag")).value();
  }
  const std::string troco = Valor(Elemento(nfe, "pag"), "vTroco");
  if (!troco.empty()) pago -= Decimal(troco).value();
  const double total = Decimal(Valor(Elemento(nfe, "ICMSTot"), "vNF")).value();
  return std::fabs(pago - total) > 0.005;
}

// The path of the first field the checks of the documents read that does not read as its type
// (the date-time, an item's quantity, unit price or value), as the schema check names a
// field it refuses; empty when every one reads.
std::string CampoIlegivel(const std::vector<std::string>& nfes) {
  for (size_t i = 0; i < nfes.size(); ++i) {
    const std::string nfe = nfes.size() > 1 ? "NFe[" + std::to_string(i + 1) + "]" : "NFe";
    if (!Instante(Valor(Elemento(nfes[i], "ide"), "dhEmi"))) return nfe + "/infNFe/ide/dhEmi";
    const std::vector<std::string> produtos = Produtos(nfes[i]);
    for (size_t d = 0; d < produtos.size(); ++d)
      for (const char* campo : {"qCom", "vUnCom", "vProd"})
        if (!Decimal(Valor(produtos[d], campo)))
          return nfe + "/infNFe/det" + (produtos.size() > 1 ? "[" + std::to_string(d + 1) + "]" : "") + "/prod/" +
                 campo;
    if (Valor(Elemento(nfes[i], "ide"), "mod") != "65") continue;
    if (!Decimal(Valor(Elemento(nfes[i], "ICMSTot"), "vNF"))) return nfe + "/infNFe/total/ICMSTot/vNF";
    const std::vector<std::string> pagamentos = Pagamentos(nfes[i]);
    for (size_t p = 0; p < pagamentos.size(); ++p)
      if (!Decimal(Valor(pagamentos[p], "vPag")))
        return nfe + "/infNFe/pag/detPag" + (pagamentos.size() > 1 ? "[" + std::to_string(p + 1) + "]" : "") + "/vPag";
    const std::string troco = Valor(Elemento(nfes[i], "pag"), "vTroco");
    if (!troco.empty() && !Decimal(troco)) return nfe + "/infNFe/pag/vTroco";
  }
  return "";
}

}  // namespace

const std::vector<std::string>& HomologacaoNFe::Servicos() {
  static const std::vector<std::string> servicos = {
      "NfeStatusServico",    "NfeAutorizacao",         "NfeRetAutorizacao",  "NfeConsultaProtocolo",
      "RecepcaoEvento",      "NfeInutilizacao",        "NfeConsultaCadastro", "NFeDistribuicaoDFe",
      "AdministrarCSCNFCe"};
  return servicos;
}

HomologacaoNFe::HomologacaoNFe(TaxServiceStandIn& sefaz, fs::path pasta)
    : HomologacaoNFe(sefaz, std::move(pasta), SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02",
                     SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full") {}

HomologacaoNFe::HomologacaoNFe(TaxServiceStandIn& sefaz, fs::path pasta, fs::path esquemas, fs::path esquemas_eventos)
    : sefaz_(sefaz), pasta_(std::move(pasta)), esquemas_(std::move(esquemas)),
      esquemas_eventos_(std::move(esquemas_eventos)) {
  Carregar();
  auto servico = [this](std::string (HomologacaoNFe::*atender)(const RecordedRequest&)) {
    return UmPedidoPorVez(mutex_, this, atender);
  };
  sefaz_.KeepConnections();
  sefaz_.ReplyScripted("/NfeStatusServico", servico(&HomologacaoNFe::Status));
  sefaz_.ReplyScripted("/NfeAutorizacao", servico(&HomologacaoNFe::Autorizacao));
  sefaz_.ReplyScripted("/NfeRetAutorizacao", servico(&HomologacaoNFe::RetAutorizacao));
  sefaz_.ReplyScripted("/NfeConsultaProtocolo", servico(&HomologacaoNFe::ConsultaProtocolo));
  sefaz_.ReplyScripted("/RecepcaoEvento", servico(&HomologacaoNFe::Evento));
  sefaz_.ReplyScripted("/NfeInutilizacao", servico(&HomologacaoNFe::Inutilizar));
  sefaz_.ReplyScripted("/NfeConsultaCadastro", servico(&HomologacaoNFe::ConsultaCadastro));
  sefaz_.ReplyScripted("/NFeDistribuicaoDFe", servico(&HomologacaoNFe::Distribuicao));
  sefaz_.ReplyScripted("/AdministrarCSCNFCe", servico(&HomologacaoNFe::AdministrarCSC));
}

HomologacaoNFe::~HomologacaoNFe() {
  // The stand-in stops calling the services first...
  TirarDoAr(sefaz_, Servicos());
  // ...and a request being answered ends before the checks it uses go.
  std::lock_guard<std::mutex> lock(mutex_);
}

std::string HomologacaoNFe::Url(const std::string& servico) const { return sefaz_.Url("/" + servico); }

std::string HomologacaoNFe::ListaDeServicos() const {
  const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
                       "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "SVC-AN", "SVC-RS", "AN", "SVRS"};
  const std::pair<const char*, const char*> servicos[] = {
      {"NfeStatusServico_4.00", "NfeStatusServico"},       {"NfeAutorizacao_4.00", "NfeAutorizacao"},
      {"NfeRetAutorizacao_4.00", "NfeRetAutorizacao"},     {"NfeConsultaProtocolo_4.00", "NfeConsultaProtocolo"},
      {"NfeInutilizacao_4.00", "NfeInutilizacao"},         {"NfeConsultaCadastro_2.00", "NfeConsultaCadastro"},
      {"RecepcaoEvento_1.00", "RecepcaoEvento"},           {"EventoEPEC_1.00", "RecepcaoEvento"},
      {"AdministrarCSCNFCe_1.00", "AdministrarCSCNFCe"},   {"NFeDistribuicaoDFe_1.01", "NFeDistribuicaoDFe"}};
  std::string ini;
  for (const char* modelo : {"NFe", "NFCe"})
    for (const char* uf : ufs)
      for (const char* ambiente : {"P", "H"}) {
        ini += std::string("[") + modelo + "_" + uf + "_" + ambiente + "]\r\n";
        if (std::string(modelo) == "NFCe")
          ini += "URL-QRCode=" + sefaz_.HttpUrl("/NFCe/QRCode") + "\r\nURL-ConsultaNFCe=" +
                 sefaz_.HttpUrl("/NFCe/Consulta") + "\r\n";
        for (const auto& [chave, servico] : servicos) ini += std::string(chave) + "=" + Url(servico) + "\r\n";
      }
  return ini;
}

int HomologacaoNFe::DigitoDaChave(const std::string& chave43) { return ConferenciaDFe::DigitoDaChave(chave43); }

// ---- Records --------------------------------------------------------------------------------

void HomologacaoNFe::Carregar() {
  pasta_.Carregar([this](const std::string& nome, const std::string& xml) {
    if (nome.starts_with("recibo-")) {
      recibos_[nome.substr(7)] = xml;
      ++recibos_emitidos_;
    } else if (const size_t traco = nome.find('-'); traco != std::string::npos) {
      Registrar(nome.substr(traco + 1), xml);
    }
  });
  protocolos_.Continuar(static_cast<long>(distribuicao_.size()));
}

void HomologacaoNFe::Guardar(const std::string& tipo, const std::string& xml) {
  const std::string nsu = Preencher(std::to_string(distribuicao_.size() + 1), 15);
  pasta_.Gravar(nsu + "-" + tipo, xml);
  Registrar(tipo, xml);
}

void HomologacaoNFe::Registrar(const std::string& tipo, const std::string& xml) {
  if (tipo == "procNFe") {
    Documento d;
    d.nfe = Elemento(xml, "NFe");
    d.protocolo = Elemento(xml, "protNFe");
    d.chave = Valor(d.protocolo, "chNFe");
    d.nProt = Valor(d.protocolo, "nProt");
    d.dhRecbto = Valor(d.protocolo, "dhRecbto");
    numeros_[{Valor(Elemento(d.nfe, "emit"), "CNPJ"), Valor(d.nfe, "mod"), Valor(d.nfe, "serie"),
              Numero(Valor(d.nfe, "nNF"))}] = d.chave;
    // An EPEC registered for the key before the document came stays with it.
    if (auto antes = documentos_.find(d.chave); antes != documentos_.end()) d.eventos = antes->second.eventos;
    documentos_[d.chave] = d;
    distribuicao_.emplace_back("procNFe_v4.00.xsd", xml);
  } else if (tipo == "procEventoNFe") {
    const std::string chave = Valor(Elemento(xml, "infEvento"), "chNFe");
    Documento& d = documentos_[chave];
    d.eventos.push_back(xml);
    if (Valor(xml, "tpEvento") == "110111") d.cancelada = true;
    distribuicao_.emplace_back("procEventoNFe_v1.00.xsd", xml);
  } else if (tipo == "procInutNFe") {
    const std::string inf = Elemento(xml, "infInut");
    inutilizacoes_.push_back({Valor(inf, "CNPJ"), Valor(inf, "mod"), Valor(inf, "serie"), Numero(Valor(inf, "nNFIni")),
                              Numero(Valor(inf, "nNFFin"))});
    distribuicao_.emplace_back("", xml);  // a voiding is no document of the distribution
  }
}

// ---- Services -------------------------------------------------------------------------------

std::string HomologacaoNFe::Status(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consStatServ");
  int cStat = 107;
  std::string xMotivo = "Servico em Operacao";
  if (!conferencia_.Esquema(PedidoLido(pedido), esquemas_ / "consStatServ_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  }
  return Resultado("NFeStatusServico4", "<retConsStatServ xmlns=\"" + std::string(kNamespace) +
                                            "\" versao=\"4.00\">" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                            Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                            Tag("cUF", Valor(pedido, "cUF").empty() ? "35" : Valor(pedido, "cUF")) +
                                            Tag("dhRecbto", Agora()) + (cStat == 107 ? Tag("tMed", "1") : "") +
                                            "</retConsStatServ>");
}

std::string HomologacaoNFe::ProtocoloDe(const std::string& nfe, bool assinatura_ok) {
  const std::string chave = ChaveDoId(nfe, "NFe");
  const std::string ide = Elemento(nfe, "ide");
  const std::string cnpj = Valor(Elemento(nfe, "emit"), "CNPJ");
  const std::string modelo = Valor(ide, "mod"), serie = Valor(ide, "serie");
  const long nNF = Numero(Valor(ide, "nNF"));
  int cStat = 100;
  std::string xMotivo = "Autorizado o uso da NF-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 100) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!assinatura_ok) recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(ide, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (!ConferenciaDFe::ChaveValida(chave))
    recusar(253, "Rejeicao: Digito Verificador da chave de acesso composta invalida");
  if (chave.size() == 44 &&
      (chave.substr(0, 2) != Valor(ide, "cUF") || chave.substr(6, 14) != Preencher(cnpj, 14) ||
       chave.substr(20, 2) != modelo || chave.substr(22, 3) != Preencher(serie, 3) ||
       chave.substr(25, 9) != Preencher(Valor(ide, "nNF"), 9) || chave.substr(35, 8) != Preencher(Valor(ide, "cNF"), 8)))
    recusar(502, "Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos correspondentes");
  if (auto d = documentos_.find(chave); d != documentos_.end() && !d->second.nProt.empty())
    recusar(204, "Rejeicao: Duplicidade de NF-e [nProt:" + d->second.nProt + "][dhAut:" + d->second.dhRecbto + "]");
  if (auto n = numeros_.find({cnpj, modelo, serie, nNF}); n != numeros_.end() && n->second != chave)
    recusar(539, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe:" + n->second + "]");
  for (const Inutilizacao& i : inutilizacoes_)
    if (i.cnpj == cnpj && i.modelo == modelo && Numero(i.serie) == Numero(serie) && nNF >= i.inicio && nNF <= i.fim)
      recusar(206, "Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ");
  const std::string recebimento = Agora();
  // The date-time and the items' values are read as their types below: a note where one
  // does not read is refused naming it, never let through to an exception in the handler.
  if (const std::string campo = CampoIlegivel({nfe}); !campo.empty()) {
    recusar(225, "Rejeicao: Falha no Schema XML do lote de NFe [campo: " + campo + "]");
  } else {
    const long emissao = Instante(Valor(ide, "dhEmi")).value(), agora = Instante(recebimento).value();
    if (agora - emissao > kAtrasoMaximoDeEmissao) recusar(228, "Rejeicao: Data de Emissao muito atrasada");
    if (emissao - agora > kToleranciaDeEmissaoFutura)
      recusar(703, "Rejeicao: Data-Hora de Emissao posterior ao horario de recebimento");
    if (ValorDeProdutoDiverge(nfe))
      recusar(629,
              "Rejeicao: Valor do Produto difere do produto Valor Unitario de Comercializacao e Quantidade Comercial");
    if (PagamentoDivergeDoTotal(nfe))
      recusar(767, "Rejeicao: NFC-e com somatorio dos pagamentos diferente do total da Nota Fiscal");
  }

  const std::string protocolo = dfe::Protocolo{"NFe", "4.00", kVerAplic, chave, recebimento,
                                               cStat == 100 ? protocolos_.Novo() : "", Valor(nfe, "DigestValue"), cStat,
                                               xMotivo}
                                    .Xml();
  if (cStat == 100)
    Guardar("procNFe", "<nfeProc xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + nfe + protocolo +
                           "</nfeProc>");
  return protocolo;
}

std::string HomologacaoNFe::Autorizacao(const RecordedRequest& r) {
  const std::vector<std::string> nfes = TaxServiceStandIn::Payloads(r, "NFe");
  const std::string cUF = nfes.empty() ? "35" : Valor(nfes[0], "cUF");
  const PedidoLido lote(TaxServiceStandIn::Payload(r, "enviNFe"));
  const bool sincrono = Valor(lote.Texto(), "indSinc") == "1";
  int cStat = 104;
  std::string xMotivo = "Lote processado", miolo;
  // A field that does not read as its type refuses the batch, naming the field: the schema's
  // check first, then the fields the checks below read.
  std::string recusado;
  const bool fora_do_esquema = !conferencia_.Esquema(lote, esquemas_ / "enviNFe_v4.00.xsd", &recusado).empty();
  const std::string campo = fora_do_esquema ? recusado : CampoIlegivel(nfes);
  if (fora_do_esquema || !campo.empty()) {
    cStat = 225, xMotivo = "Rejeicao: Falha no Schema XML do lote de NFe";
    if (!campo.empty()) xMotivo += " [campo: " + campo + "]";
  } else if (sincrono && nfes.size() > 1) {
    cStat = 452, xMotivo = "Rejeicao: Solicitada resposta sincrona para Lote com mais de uma NF-e (indSinc=1)";
  } else {
    std::string protocolos;
    const std::vector<_xmlNode*> arvores = lote.Elementos("NFe", nfes.size());
    for (size_t i = 0; i < nfes.size(); ++i) {
      protocolos += ProtocoloDe(nfes[i], conferencia_.Assinatura(arvores[i], nfes[i]).empty());
    }
    if (sincrono) {
      miolo = protocolos;
    } else {
      const std::string recibo = Preencher(cUF, 2) + "1" + Preencher(std::to_string(++recibos_emitidos_), 12);
      pasta_.Gravar("recibo-" + recibo, protocolos);
      recibos_[recibo] = protocolos;
      cStat = 103, xMotivo = "Lote recebido com sucesso";
      miolo = "<infRec>" + Tag("nRec", recibo) + Tag("tMed", "1") + "</infRec>";
    }
  }
  return Resultado("NFeAutorizacao4", "<retEnviNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" +
                                          Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                          Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                          Tag("cUF", cUF) + Tag("dhRecbto", Agora()) + miolo + "</retEnviNFe>");
}

std::string HomologacaoNFe::RetAutorizacao(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consReciNFe");
  const std::string recibo = Valor(pedido, "nRec");
  int cStat = 104;
  std::string xMotivo = "Lote processado", protocolos;
  if (!conferencia_.Esquema(PedidoLido(pedido), esquemas_ / "consReciNFe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (auto it = recibos_.find(recibo); it == recibos_.end()) {
    cStat = 106, xMotivo = "Lote nao localizado";
  } else {
    protocolos = it->second;
  }
  return Resultado("NFeRetAutorizacao4",
                   "<retConsReciNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + Tag("tpAmb", "2") +
                       Tag("verAplic", kVerAplic) + Tag("nRec", SoDigitos(recibo) ? recibo : std::string(15, '0')) +
                       Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                       Tag("cUF", recibo.size() >= 2 ? recibo.substr(0, 2) : "35") + Tag("dhRecbto", Agora()) +
                       protocolos + "</retConsReciNFe>");
}

std::string HomologacaoNFe::ConsultaProtocolo(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consSitNFe");
  const std::string chave = Valor(pedido, "chNFe");
  int cStat = 217;
  std::string xMotivo = "Rejeicao: NF-e nao consta na base de dados da SEFAZ", miolo;
  if (!conferencia_.Esquema(PedidoLido(pedido), esquemas_ / "consSitNFe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (!ConferenciaDFe::ChaveValida(chave)) {
    cStat = 236, xMotivo = "Rejeicao: Chave de Acesso invalida (Digito Verificador)";
  } else if (auto it = documentos_.find(chave); it != documentos_.end() && !it->second.nProt.empty()) {
    const Documento& d = it->second;
    cStat = d.cancelada ? 101 : 100;
    xMotivo = d.cancelada ? "Cancelamento de NF-e homologado" : "Autorizado o uso da NF-e";
    miolo = d.protocolo;
    for (const std::string& evento : d.eventos) miolo += evento;
  }
  return Resultado("NFeConsultaProtocolo4",
                   "<retConsSitNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + Tag("tpAmb", "2") +
                       Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                       Tag("cUF", chave.size() >= 2 ? chave.substr(0, 2) : "35") + Tag("dhRecbto", Agora()) +
                       Tag("chNFe", chave) + miolo + "</retConsSitNFe>");
}

std::string HomologacaoNFe::RetEventoDe(const std::string& evento, bool assinatura_ok) {
  const std::string inf = Elemento(evento, "infEvento");
  const std::string chave = Valor(inf, "chNFe"), tpEvento = Valor(inf, "tpEvento"), nSeq = Valor(inf, "nSeqEvento");
  int cStat = 135;
  std::string xMotivo = "Evento registrado e vinculado a NF-e";
  auto documento = documentos_.find(chave);
  const bool conhecida = documento != documentos_.end() && !documento->second.nProt.empty();
  // The prior-issue event (EPEC) registers the key of a document in EPEC emission, by its issuer,
  // before the authority holds the document: registered, not yet linked.
  const bool epec = tpEvento == "110140" && !conhecida && chave.size() == 44 && chave[34] == '4' &&
                    Valor(inf, "CNPJ") == chave.substr(6, 14);
  if (epec) cStat = 136, xMotivo = "Evento registrado, mas nao vinculado a NF-e";
  const int aceito = cStat;
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == aceito) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!assinatura_ok) recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(inf, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (!ConferenciaDFe::ChaveValida(chave))
    recusar(236, "Rejeicao: Chave de Acesso invalida (Digito Verificador)");
  if (!conhecida && !epec) recusar(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
  if (documento != documentos_.end())
    for (const std::string& registrado : documento->second.eventos)
      if (Valor(registrado, "tpEvento") == tpEvento && Numero(Valor(registrado, "nSeqEvento")) == Numero(nSeq))
        recusar(573, "Rejeicao: Duplicidade de Evento");
  if (conhecida) {
    const Documento& d = documento->second;
    if (d.cancelada) recusar(218, "Rejeicao: NF-e ja esta cancelada na base de dados da SEFAZ");
    if (tpEvento == "110111" && Valor(Elemento(inf, "detEvento"), "nProt") != d.nProt)
      recusar(222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado");
  }
  const bool registrado = cStat == aceito;
  const std::string nProt = registrado ? protocolos_.Novo() : "";
  const std::string resposta =
      "<retEvento versao=\"1.00\"><infEvento>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
      Tag("cOrgao", Valor(inf, "cOrgao")) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
      (SoDigitos(chave) && chave.size() == 44 ? Tag("chNFe", chave) : "") +
      (registrado ? Tag("tpEvento", tpEvento) + Tag("xEvento", Valor(inf, "descEvento")) + Tag("nSeqEvento", nSeq) +
                          Tag("dhRegEvento", Agora()) + Tag("nProt", nProt)
                    : Tag("dhRegEvento", Agora())) +
      "</infEvento></retEvento>";
  if (registrado)
    Guardar("procEventoNFe", "<procEventoNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.00\">" + evento +
                                 resposta + "</procEventoNFe>");
  return resposta;
}

std::string HomologacaoNFe::Evento(const RecordedRequest& r) {
  const PedidoLido lote(TaxServiceStandIn::Payload(r, "envEvento"));
  const std::string& pedido = lote.Texto();
  int cStat = 128;
  std::string xMotivo = "Lote de Evento Processado", itens, cOrgao = "35";
  if (!conferencia_.Esquema(lote, esquemas_eventos_ / "envEvento_v1.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else {
    const std::vector<std::string> eventos = TaxServiceStandIn::Payloads(r, "evento");
    const std::vector<_xmlNode*> arvores = lote.Elementos("evento", eventos.size());
    for (size_t i = 0; i < eventos.size(); ++i) {
      cOrgao = Valor(eventos[i], "cOrgao");
      itens += RetEventoDe(eventos[i], conferencia_.Assinatura(arvores[i], eventos[i]).empty());
    }
  }
  return Resultado("NFeRecepcaoEvento4", "<retEnvEvento xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.00\">" +
                                             Tag("idLote", SoDigitos(Valor(pedido, "idLote")) ? Valor(pedido, "idLote") : "0") +
                                             Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("cOrgao", cOrgao) +
                                             Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + itens +
                                             "</retEnvEvento>");
}

std::string HomologacaoNFe::Inutilizar(const RecordedRequest& r) {
  const PedidoLido lido(TaxServiceStandIn::Payload(r, "inutNFe"));
  const std::string& pedido = lido.Texto();
  const std::string inf = Elemento(pedido, "infInut");
  const std::string cnpj = Valor(inf, "CNPJ"), modelo = Valor(inf, "mod"), serie = Valor(inf, "serie");
  const long inicio = Numero(Valor(inf, "nNFIni")), fim = Numero(Valor(inf, "nNFFin"));
  int cStat = 102;
  std::string xMotivo = "Inutilizacao de numero homologado";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 102) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!conferencia_.Esquema(lido, esquemas_ / "inutNFe_v4.00.xsd").empty())
    recusar(215, "Rejeicao: Falha no schema XML");
  if (!conferencia_.Assinatura(lido.Raiz(), pedido).empty())
    recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(inf, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (inicio > fim) recusar(224, "Rejeicao: A faixa inicial e maior que a faixa final");
  for (const auto& [numero, chave] : numeros_)
    if (std::get<0>(numero) == cnpj && std::get<1>(numero) == modelo && Numero(std::get<2>(numero)) == Numero(serie) &&
        std::get<3>(numero) >= inicio && std::get<3>(numero) <= fim)
      recusar(241, "Rejeicao: Um numero da faixa ja foi utilizado");
  for (const Inutilizacao& i : inutilizacoes_)
    if (i.cnpj == cnpj && i.modelo == modelo && Numero(i.serie) == Numero(serie) && inicio <= i.fim && fim >= i.inicio)
      recusar(256, "Rejeicao: Uma NF-e da faixa ja esta inutilizada na Base de dados da SEFAZ");
  const std::string nProt = cStat == 102 ? protocolos_.Novo() : "";
  const std::string resposta =
      "<retInutNFe versao=\"4.00\"><infInut>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
      Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + Tag("cUF", Valor(inf, "cUF")) +
      Tag("ano", Valor(inf, "ano")) + Tag("CNPJ", cnpj) + Tag("mod", modelo) + Tag("serie", serie) +
      Tag("nNFIni", Valor(inf, "nNFIni")) + Tag("nNFFin", Valor(inf, "nNFFin")) + Tag("dhRecbto", Agora()) +
      (nProt.empty() ? "" : Tag("nProt", nProt)) + "</infInut></retInutNFe>";
  if (cStat == 102)
    Guardar("procInutNFe", "<ProcInutNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + pedido +
                               resposta + "</ProcInutNFe>");
  std::string comNamespace = resposta;
  comNamespace.insert(std::string("<retInutNFe").size(), " xmlns=\"" + std::string(kNamespace) + "\"");
  return Resultado("NFeInutilizacao4", comNamespace);
}

std::string HomologacaoNFe::ConsultaCadastro(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "ConsCad");
  const std::string uf = Valor(pedido, "UF");
  std::string documento;
  for (const char* campo : {"CNPJ", "CPF", "IE"})
    if (!Valor(pedido, campo).empty()) documento = Tag(campo, Valor(pedido, campo));
  int cStat = 111;
  std::string xMotivo = "Consulta cadastro com uma ocorrencia", cadastro;
  if (!conferencia_.Esquema(PedidoLido(pedido), esquemas_eventos_ / "consCad_v2.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else {
    const std::string ie = Valor(pedido, "IE").empty() ? "110042490114" : Valor(pedido, "IE");
    const std::string identificacao = Valor(pedido, "IE").empty() ? documento : Tag("CNPJ", "11222333000181");
    cadastro = "<infCad>" + Tag("IE", ie) + identificacao + Tag("UF", uf) + Tag("cSit", "1") + Tag("indCredNFe", "1") +
               Tag("indCredCTe", "4") + Tag("xNome", "EMPRESA DE HOMOLOGACAO") + "</infCad>";
  }
  return Resultado("CadConsultaCadastro4", "<retConsCad xmlns=\"" + std::string(kNamespace) +
                                               "\" versao=\"2.00\"><infCons>" + Tag("verAplic", kVerAplic) +
                                               Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                               Tag("UF", uf) + documento + Tag("dhCons", Agora()) +
                                               Tag("cUF", "35") + cadastro + "</infCons></retConsCad>");
}

std::string HomologacaoNFe::Distribuicao(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "distDFeInt");
  int cStat = 137;
  std::string xMotivo = "Nenhum documento localizado", lote;
  const long maximo = static_cast<long>(distribuicao_.size());
  long ultimo = 0;
  auto incluir = [&](long nsu) {
    const auto& [esquema, xml] = distribuicao_[static_cast<size_t>(nsu - 1)];
    if (esquema.empty()) return;
    lote += "<docZip NSU=\"" + Preencher(std::to_string(nsu), 15) + "\" schema=\"" + esquema + "\">" +
            Base64(Gzip(xml)) + "</docZip>";
  };
  if (!conferencia_.Esquema(PedidoLido(pedido), esquemas_eventos_ / "distDFeInt_v1.01.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (const std::string nsu = Valor(Elemento(pedido, "consNSU"), "NSU"); !nsu.empty()) {
    ultimo = Numero(nsu);
    if (ultimo >= 1 && ultimo <= maximo) incluir(ultimo);
  } else if (const std::string chave = Valor(Elemento(pedido, "consChNFe"), "chNFe"); !chave.empty()) {
    for (long i = 1; i <= maximo; ++i)
      if (distribuicao_[static_cast<size_t>(i - 1)].first == "procNFe_v4.00.xsd" &&
          Valor(Elemento(distribuicao_[static_cast<size_t>(i - 1)].second, "protNFe"), "chNFe") == chave)
        incluir(ultimo = i);
  } else {
    ultimo = std::max(0L, Numero(Valor(Elemento(pedido, "distNSU"), "ultNSU")));
    // At most 50 documents an answer, as the authority sends them.
    for (int dados = 0; ultimo < maximo && dados < 50;) {
      ++ultimo;
      if (!distribuicao_[static_cast<size_t>(ultimo - 1)].first.empty()) ++dados;
      incluir(ultimo);
    }
  }
  if (!lote.empty()) cStat = 138, xMotivo = "Documento localizado";
  return "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult><retDistDFeInt xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.01\">" +
         Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
         Tag("dhResp", Agora()) + Tag("ultNSU", Preencher(std::to_string(ultimo), 15)) +
         Tag("maxNSU", Preencher(std::to_string(maximo), 15)) +
         (lote.empty() ? "" : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") +
         "</retDistDFeInt></nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>";
}

std::string HomologacaoNFe::AdministrarCSC(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "admCscNFCe");
  const std::string indOp = Valor(pedido, "indOp"), raiz = Valor(pedido, "raizCNPJ");
  int cStat = 150;
  std::string xMotivo = "Consulta de CSC realizada com sucesso", dados;
  std::string& ativo = cscs_[raiz];
  if (ativo.empty()) ativo = "000001";
  if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (indOp == "2") {
    ativo = Preencher(std::to_string(Numero(ativo) + 1), 6);
    cStat = 151, xMotivo = "Novo CSC gerado com sucesso";
  } else if (indOp == "3") {
    if (Valor(Elemento(pedido, "dadosCsc"), "idCsc") != ativo) {
      cStat = 464, xMotivo = "Rejeicao: CSC informado nao confere com o CSC ativo";
    } else {
      cStat = 152, xMotivo = "CSC revogado com sucesso";
    }
  }
  if (cStat >= 150 && cStat <= 152)
    dados = "<dadosCsc>" + Tag("idCsc", ativo) + Tag("codigoCsc", "HOMOLOGACAO" + raiz + ativo) + "</dadosCsc>";
  return "<admCscNFCeResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><retAdmCscNFCe xmlns=\"" +
         std::string(kNamespace) + "\" versao=\"1.00\">" + Tag("tpAmb", "2") + Tag("indOp", indOp) +
         Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + dados + "</retAdmCscNFCe></admCscNFCeResult>";
}

}  // namespace orvo::testing
