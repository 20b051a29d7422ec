#include "tests/support/homologacao_mdfe.h"

#include <algorithm>
#include <ctime>

namespace orvo::testing {

namespace fs = std::filesystem;
using dfe::Elemento;
using dfe::Numero;
using dfe::Preencher;
using dfe::SoDigitos;
using dfe::Tag;
using dfe::Valor;

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/mdfe";
constexpr const char* kVerAplic = "ORVO-MDFE-1.0";
constexpr const char* kAmbienteDiverge = "Rejeicao: Tipo do ambiente do MDF-e difere do ambiente do Web Service";
constexpr const char* kFalhaNoSchema = "Rejeicao: Falha no schema XML";
constexpr const char* kAssinaturaDifere = "Rejeicao: Assinatura difere do calculado";
constexpr const char* kNaoConsta = "Rejeicao: MDF-e nao consta na base de dados da SEFAZ";

std::string Resultado(const std::string& elemento, const std::string& wsdl, const std::string& corpo) {
  return "<" + elemento + " xmlns=\"" + std::string(kNamespace) + "/wsdl/" + wsdl + "\">" + corpo + "</" + elemento +
         ">";
}

std::string Raiz(const std::string& nome, const std::string& corpo) {
  return "<" + nome + " xmlns=\"" + std::string(kNamespace) + "\" versao=\"3.00\">" + corpo + "</" + nome + ">";
}

// The element's text with the MDF-e namespace declared on it, so it reads alone as it read inside
// the message (its namespace was declared above it).
std::string Sozinho(std::string elemento) {
  const size_t fim = elemento.find_first_of(" />");
  if (fim != std::string::npos && elemento.substr(0, elemento.find('>')).find("xmlns=") == std::string::npos)
    elemento.insert(fim, " xmlns=\"" + std::string(kNamespace) + "\"");
  return elemento;
}

// The event types of the manifest: the detail's element, its schema and the name the
// registration gives the event.
struct TipoDeEvento {
  const char* tpEvento;
  const char* detalhe;
  const char* esquema;
  const char* xEvento;
};
constexpr TipoDeEvento kEventos[] = {
    {"110111", "evCancMDFe", "evCancMDFe_v3.00.xsd", "Cancelamento"},
    {"110112", "evEncMDFe", "evEncMDFe_v3.00.xsd", "Encerramento"},
    {"110114", "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd", "Inclusao Condutor"},
    {"110115", "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd", "Inclusao DF-e"},
    {"110116", "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd", "Pagamento Operacao MDF-e"},
    {"110117", "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd", "Confirma Servico Transporte"},
    {"110118", "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd", "Alteracao Pagamento Servico MDF-e"},
};

// The modals by their code in ide: the element that carries each and its schema's name.
struct Modal {
  const char* codigo;
  const char* elemento;
  const char* esquema;
};
constexpr Modal kModais[] = {
    {"1", "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"2", "aereo", "mdfeModalAereo_v3.00.xsd"},
    {"3", "aquav", "mdfeModalAquaviario_v3.00.xsd"},
    {"4", "ferrov", "mdfeModalFerroviario_v3.00.xsd"},
};

}  // namespace

// The services by the paths of their URLs, each with the function that answers it.
const std::pair<const char*, std::string (HomologacaoMDFe::*)(const RecordedRequest&)> HomologacaoMDFe::kAtendimentos[] = {
    {"MDFeStatusServico", &HomologacaoMDFe::Status},     {"MDFeRecepcaoSinc", &HomologacaoMDFe::RecepcaoSinc},
    {"MDFeRecepcao", &HomologacaoMDFe::Recepcao},        {"MDFeRetRecepcao", &HomologacaoMDFe::RetRecepcao},
    {"MDFeConsulta", &HomologacaoMDFe::Consulta},        {"MDFeRecepcaoEvento", &HomologacaoMDFe::Evento},
    {"MDFeConsNaoEnc", &HomologacaoMDFe::ConsNaoEnc},
};

const std::vector<std::string>& HomologacaoMDFe::Servicos() {
  static const std::vector<std::string> servicos = [] {
    std::vector<std::string> nomes;
    for (const auto& [nome, atender] : kAtendimentos) nomes.push_back(nome);
    return nomes;
  }();
  return servicos;
}

HomologacaoMDFe::HomologacaoMDFe(TaxServiceStandIn& sefaz, fs::path pasta)
    : HomologacaoMDFe(sefaz, std::move(pasta), SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03") {}

HomologacaoMDFe::HomologacaoMDFe(TaxServiceStandIn& sefaz, fs::path pasta, fs::path esquemas)
    : sefaz_(sefaz), pasta_(std::move(pasta)), esquemas_(std::move(esquemas)) {
  pasta_.Carregar([this](const std::string& nome, const std::string& xml) {
    if (nome.starts_with("recibo-")) {
      recibos_[nome.substr(7)] = xml;
      ++recibos_emitidos_;
    } else if (const size_t traco = nome.find('-'); traco != std::string::npos) {
      Registrar(nome.substr(traco + 1), xml);
    }
  });
  protocolos_.Continuar(registros_);
  sefaz_.KeepConnections();
  for (const auto& [nome, atender] : kAtendimentos)
    sefaz_.ReplyScripted(std::string("/") + nome, UmPedidoPorVez(mutex_, this, atender));
}

HomologacaoMDFe::~HomologacaoMDFe() {
  // The stand-in stops calling the services first...
  dfe::TirarDoAr(sefaz_, Servicos());
  // ...and a request being answered ends before the checks it uses go.
  std::lock_guard<std::mutex> lock(mutex_);
}

std::string HomologacaoMDFe::Url(const std::string& servico) const { return sefaz_.Url("/" + servico); }

std::string HomologacaoMDFe::ListaDeServicos() const {
  const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  const std::pair<const char*, const char*> servicos[] = {
      {"MDFeStatusServico_3.00", "MDFeStatusServico"},  {"MDFeRecepcaoSinc_3.00", "MDFeRecepcaoSinc"},
      {"MDFeRecepcao_3.00", "MDFeRecepcao"},            {"MDFeRetRecepcao_3.00", "MDFeRetRecepcao"},
      {"MDFeConsultaProtocolo_3.00", "MDFeConsulta"},   {"RecepcaoEvento_3.00", "MDFeRecepcaoEvento"},
      {"MDFeConsNaoEnc_3.00", "MDFeConsNaoEnc"}};
  std::string ini;
  for (const char* uf : ufs)
    for (const char* ambiente : {"P", "H"}) {
      ini += std::string("[MDFe_") + uf + "_" + ambiente + "]\r\n";
      for (const auto& [chave, servico] : servicos) ini += std::string(chave) + "=" + Url(servico) + "\r\n";
      ini += "URL-QRCode=" + sefaz_.HttpUrl("/mdfe/qrCode") + "\r\nURL-ConsultaMDFe=" +
             sefaz_.HttpUrl("/MDFe/consulta") + "\r\n";
    }
  return ini;
}

// ---- Records --------------------------------------------------------------------------------

void HomologacaoMDFe::Guardar(const std::string& tipo, const std::string& xml) {
  pasta_.Gravar(Preencher(std::to_string(registros_ + 1), 15) + "-" + tipo, xml);
  Registrar(tipo, xml);
}

void HomologacaoMDFe::Registrar(const std::string& tipo, const std::string& xml) {
  if (tipo == "procMDFe") {
    Manifesto m;
    m.mdfe = Elemento(xml, "MDFe");
    m.protocolo = Elemento(xml, "protMDFe");
    m.chave = Valor(m.protocolo, "chMDFe");
    m.nProt = Valor(m.protocolo, "nProt");
    m.dhRecbto = Valor(m.protocolo, "dhRecbto");
    m.autorizado = dfe::InstanteDoRegistro("protMDFe/infProt/dhRecbto", m.dhRecbto);
    const std::string emit = Elemento(m.mdfe, "emit"), ide = Elemento(m.mdfe, "ide");
    m.emitente = Valor(emit, "CNPJ").empty() ? Valor(emit, "CPF") : Valor(emit, "CNPJ");
    m.placa = Valor(Elemento(m.mdfe, "veicTracao"), "placa");
    m.tpEmit = Valor(ide, "tpEmit");
    m.ufFim = Valor(ide, "UFFim");
    numeros_[{m.emitente, Valor(ide, "serie"), Numero(Valor(ide, "nMDF"))}] = m.chave;
    manifestos_[m.chave] = m;
    ++registros_;
  } else if (tipo == "procEventoMDFe") {
    const std::string inf = Elemento(xml, "infEvento");
    Manifesto& m = manifestos_[Valor(inf, "chMDFe")];
    m.eventos.push_back(xml);
    const std::string tpEvento = Valor(inf, "tpEvento");
    if (tpEvento == "110111") m.cancelado = true;
    if (tpEvento == "110112") m.encerrado = true;
    ++registros_;
  }
}

// ---- Services -------------------------------------------------------------------------------

std::string HomologacaoMDFe::Status(const RecordedRequest& r) {
  const PedidoLido pedido(TaxServiceStandIn::Payload(r, "consStatServMDFe"));
  int cStat = 107;
  std::string xMotivo = "Servico em Operacao";
  if (!conferencia_.Esquema(pedido, esquemas_ / "consStatServMDFe_v3.00.xsd").empty()) {
    cStat = 215, xMotivo = kFalhaNoSchema;
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = kAmbienteDiverge;
  }
  return Resultado("mdfeStatusServicoMDFResult", "MDFeStatusServico",
                   Raiz("retConsStatServMDFe", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                                   Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                                   Tag("cUF", "43") + Tag("dhRecbto", dfe::Agora()) +
                                                   (cStat == 107 ? Tag("tMed", "1") : "")));
}

std::string HomologacaoMDFe::ConferirModal(const std::string& mdfe) {
  const std::string codigo = Valor(Elemento(mdfe, "ide"), "modal");
  const std::string infModal = Elemento(mdfe, "infModal");
  for (const Modal& modal : kModais)
    if (codigo == modal.codigo) {
      const std::string elemento = Elemento(infModal, modal.elemento);
      if (elemento.empty()) return std::string("no ") + modal.elemento + " in infModal";
      return conferencia_.Esquema(PedidoLido(Sozinho(elemento)), esquemas_ / modal.esquema);
    }
  return "unknown modal " + codigo;
}

std::string HomologacaoMDFe::ProtocoloDe(const std::string& mdfe, bool assinatura_ok) {
  const std::string chave = dfe::ChaveDoId(mdfe, "MDFe");
  const std::string ide = Elemento(mdfe, "ide"), emit = Elemento(mdfe, "emit");
  const std::string emitente = Valor(emit, "CNPJ").empty() ? Valor(emit, "CPF") : Valor(emit, "CNPJ");
  const std::string serie = Valor(ide, "serie"), dhEmi = Valor(ide, "dhEmi");
  const long nMDF = Numero(Valor(ide, "nMDF"));
  int cStat = 100;
  std::string xMotivo = "Autorizado o uso do MDF-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 100) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!ConferirModal(mdfe).empty()) recusar(580, "Rejeicao: Falha no schema XML especifico para o modal");
  if (!assinatura_ok) recusar(297, kAssinaturaDifere);
  if (Valor(ide, "tpAmb") != "2") recusar(252, kAmbienteDiverge);
  if (!ConferenciaDFe::ChaveValida(chave))
    recusar(253, "Rejeicao: Digito Verificador da chave de acesso composta invalido");
  if (chave.size() == 44 &&
      (chave.substr(0, 2) != Valor(ide, "cUF") || dhEmi.size() < 7 ||
       chave.substr(2, 4) != dhEmi.substr(2, 2) + dhEmi.substr(5, 2) || chave.substr(6, 14) != Preencher(emitente, 14) ||
       chave.substr(20, 2) != Valor(ide, "mod") || chave.substr(22, 3) != Preencher(serie, 3) ||
       chave.substr(25, 9) != Preencher(Valor(ide, "nMDF"), 9) || chave.substr(34, 1) != Valor(ide, "tpEmis") ||
       chave.substr(35, 8) != Preencher(Valor(ide, "cMDF"), 8) || chave.substr(43, 1) != Valor(ide, "cDV")))
    recusar(227, "Rejeicao: Chave de Acesso do Campo Id difere da concatenacao dos campos correspondentes");
  if (auto m = manifestos_.find(chave); m != manifestos_.end() && !m->second.nProt.empty())
    recusar(204, "Rejeicao: Duplicidade de MDF-e [nProt:" + m->second.nProt + "][dhAut:" + m->second.dhRecbto + "]");
  if (auto n = numeros_.find({emitente, serie, nMDF}); n != numeros_.end() && n->second != chave) {
    const Manifesto& anterior = manifestos_[n->second];
    recusar(539, "Rejeicao: Duplicidade de MDF-e, com diferenca na Chave de Acesso [chMDFe:" + n->second + "][nProt:" +
                     anterior.nProt + "][dhAut:" + anterior.dhRecbto + "]");
  }
  // One open manifest a traction vehicle, issuer type and unloading state.
  const std::string placa = Valor(Elemento(mdfe, "veicTracao"), "placa");
  for (const auto& [outra, m] : manifestos_)
    if (!placa.empty() && !m.nProt.empty() && !m.cancelado && !m.encerrado && m.emitente == emitente &&
        m.placa == placa && m.tpEmit == Valor(ide, "tpEmit") && m.ufFim == Valor(ide, "UFFim") && outra != chave)
      recusar(611, "Rejeicao: Existe MDF-e nao encerrado para esta placa, tipo de emitente e UF descarregamento "
                   "[chMDFe:" + outra + "][nProt:" + m.nProt + "]");

  const std::string protocolo = dfe::Protocolo{"MDFe", "3.00", kVerAplic, chave, dfe::Agora(),
                                               cStat == 100 ? protocolos_.Novo() : "", Valor(mdfe, "DigestValue"), cStat,
                                               xMotivo}
                                    .Xml();
  if (cStat == 100)
    Guardar("procMDFe", "<mdfeProc xmlns=\"" + std::string(kNamespace) + "\" versao=\"3.00\">" + mdfe + protocolo +
                            "</mdfeProc>");
  return protocolo;
}

std::string HomologacaoMDFe::RecepcaoSinc(const RecordedRequest& r) {
  // The manifest travels compressed; plain, it is read as it is.
  std::string texto = dfe::Descompactado(Valor(r.body, "mdfeDadosMsg"));
  if (texto.empty()) texto = TaxServiceStandIn::Payload(r, "MDFe");
  if (texto.starts_with("<?xml")) texto = texto.substr(texto.find("?>") + 2);
  const PedidoLido pedido(texto);
  const std::string cUF = Valor(Elemento(texto, "ide"), "cUF");
  int cStat = 215;
  std::string xMotivo = kFalhaNoSchema, protocolo;
  if (conferencia_.Esquema(pedido, esquemas_ / "mdfe_v3.00.xsd").empty()) {
    protocolo = ProtocoloDe(texto, conferencia_.Assinatura(pedido.Raiz(), texto).empty());
    cStat = static_cast<int>(Numero(Valor(protocolo, "cStat")));
    xMotivo = Valor(protocolo, "xMotivo");
    // A refused manifest's answer carries its reason, not a protocol.
    if (cStat != 100) protocolo.clear();
  }
  return Resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc",
                   Raiz("retMDFe", Tag("tpAmb", "2") + Tag("cUF", SoDigitos(cUF) ? cUF : "43") +
                                       Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) +
                                       Tag("xMotivo", xMotivo) + protocolo));
}

std::string HomologacaoMDFe::Recepcao(const RecordedRequest& r) {
  const PedidoLido lote(TaxServiceStandIn::Payload(r, "enviMDFe"));
  const std::vector<std::string> manifestos = TaxServiceStandIn::Payloads(r, "MDFe");
  const std::string cUF = manifestos.empty() ? "43" : Valor(Elemento(manifestos[0], "ide"), "cUF");
  int cStat = 103;
  std::string xMotivo = "Arquivo recebido com sucesso", recibo;
  if (!conferencia_.Esquema(lote, esquemas_ / "enviMDFe_v3.00.xsd").empty()) {
    cStat = 215, xMotivo = kFalhaNoSchema;
  } else {
    const std::vector<_xmlNode*> arvores = lote.Elementos("MDFe", manifestos.size());
    std::string protocolos;
    for (size_t i = 0; i < manifestos.size(); ++i)
      protocolos += ProtocoloDe(manifestos[i], conferencia_.Assinatura(arvores[i], manifestos[i]).empty());
    recibo = Preencher(cUF, 2) + "1" + Preencher(std::to_string(++recibos_emitidos_), 12);
    pasta_.Gravar("recibo-" + recibo, protocolos);
    recibos_[recibo] = protocolos;
  }
  return Resultado("mdfeRecepcaoLoteResult", "MDFeRecepcao",
                   Raiz("retEnviMDFe", Tag("tpAmb", "2") + Tag("cUF", SoDigitos(cUF) ? cUF : "43") +
                                           Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) +
                                           Tag("xMotivo", xMotivo) +
                                           (recibo.empty() ? ""
                                                           : "<infRec>" + Tag("nRec", recibo) +
                                                                 Tag("dhRecbto", dfe::Agora()) + Tag("tMed", "1") +
                                                                 "</infRec>")));
}

std::string HomologacaoMDFe::RetRecepcao(const RecordedRequest& r) {
  const PedidoLido pedido(TaxServiceStandIn::Payload(r, "consReciMDFe"));
  const std::string recibo = Valor(pedido.Texto(), "nRec");
  int cStat = 104;
  std::string xMotivo = "Arquivo processado", protocolos;
  if (!conferencia_.Esquema(pedido, esquemas_ / "consReciMDFe_v3.00.xsd").empty()) {
    cStat = 215, xMotivo = kFalhaNoSchema;
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = kAmbienteDiverge;
  } else if (auto it = recibos_.find(recibo); it == recibos_.end()) {
    cStat = 106, xMotivo = "Rejeicao: Arquivo nao localizado";
  } else {
    protocolos = it->second;
  }
  return Resultado("mdfeRetRecepcaoResult", "MDFeRetRecepcao",
                   Raiz("retConsReciMDFe", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                               Tag("nRec", SoDigitos(recibo) ? recibo : std::string(15, '0')) +
                                               Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                               Tag("cUF", recibo.size() >= 2 ? recibo.substr(0, 2) : "43") +
                                               protocolos));
}

std::string HomologacaoMDFe::Consulta(const RecordedRequest& r) {
  const PedidoLido pedido(TaxServiceStandIn::Payload(r, "consSitMDFe"));
  const std::string chave = Valor(pedido.Texto(), "chMDFe");
  int cStat = 217;
  std::string xMotivo = kNaoConsta, miolo;
  if (!conferencia_.Esquema(pedido, esquemas_ / "consSitMDFe_v3.00.xsd").empty()) {
    cStat = 215, xMotivo = kFalhaNoSchema;
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = kAmbienteDiverge;
  } else if (!ConferenciaDFe::ChaveValida(chave)) {
    cStat = 236, xMotivo = "Rejeicao: Chave de Acesso invalida (Digito Verificador)";
  } else if (auto it = manifestos_.find(chave); it != manifestos_.end() && !it->second.nProt.empty()) {
    const Manifesto& m = it->second;
    cStat = m.cancelado ? 101 : m.encerrado ? 132 : 100;
    xMotivo = m.cancelado   ? "Cancelamento de MDF-e homologado"
              : m.encerrado ? "Encerramento de MDF-e homologado"
                            : "Autorizado o uso do MDF-e";
    miolo = m.protocolo;
    for (const std::string& evento : m.eventos) miolo += evento;
  }
  return Resultado("mdfeConsultaMDFResult", "MDFeConsulta",
                   Raiz("retConsSitMDFe", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                              Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                              Tag("cUF", SoDigitos(chave.substr(0, 2)) && chave.size() >= 2
                                                             ? chave.substr(0, 2)
                                                             : "43") +
                                              miolo));
}

std::string HomologacaoMDFe::Evento(const RecordedRequest& r) {
  const PedidoLido pedido(TaxServiceStandIn::Payload(r, "eventoMDFe"));
  const std::string& evento = pedido.Texto();
  const std::string inf = Elemento(evento, "infEvento");
  const std::string chave = Valor(inf, "chMDFe"), tpEvento = Valor(inf, "tpEvento"), nSeq = Valor(inf, "nSeqEvento");
  const std::string autor = Valor(inf, "CNPJ").empty() ? Valor(inf, "CPF") : Valor(inf, "CNPJ");
  const std::string detEvento = Elemento(inf, "detEvento");
  int cStat = 135;
  std::string xMotivo = "Evento registrado e vinculado a MDF-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 135) cStat = codigo, xMotivo = std::move(motivo);
  };
  const TipoDeEvento* tipo = nullptr;
  for (const TipoDeEvento& t : kEventos)
    if (tpEvento == t.tpEvento) tipo = &t;
  if (!conferencia_.Esquema(pedido, esquemas_ / "eventoMDFe_v3.00.xsd").empty()) recusar(215, kFalhaNoSchema);
  if (tipo == nullptr) recusar(629, "Rejeicao: O tpEvento informado invalido");
  if (tipo != nullptr &&
      !conferencia_
           .Esquema(PedidoLido(Sozinho(Elemento(detEvento, tipo->detalhe))),
                    esquemas_ / tipo->esquema)
           .empty())
    recusar(630, "Rejeicao: Falha no Schema XML especifico para o evento");
  if (!conferencia_.Assinatura(pedido.Raiz(), evento).empty()) recusar(297, kAssinaturaDifere);
  if (Valor(inf, "tpAmb") != "2") recusar(252, kAmbienteDiverge);
  if (!ConferenciaDFe::ChaveValida(chave)) recusar(236, "Rejeicao: Chave de Acesso invalida (Digito Verificador)");
  auto documento = manifestos_.find(chave);
  const bool conhecido = documento != manifestos_.end() && !documento->second.nProt.empty();
  if (!conhecido) recusar(217, kNaoConsta);
  if (conhecido) {
    const Manifesto& m = documento->second;
    if (autor != m.emitente) recusar(632, "Rejeicao: O autor do evento diverge do emissor do MDF-e");
    // A manifest cancelled or closed takes no event at all: that is said before a repeated one.
    if (m.cancelado) recusar(218, "Rejeicao: MDF-e ja esta cancelado na base de dados da SEFAZ");
    if (m.encerrado) recusar(609, "Rejeicao: MDF-e ja esta encerrado na base de dados da SEFAZ");
    for (const std::string& registrado : m.eventos)
      if (Valor(registrado, "tpEvento") == tpEvento && Numero(Valor(registrado, "nSeqEvento")) == Numero(nSeq))
        recusar(631, "Rejeicao: Duplicidade de evento");
    if ((tpEvento == "110111" || tpEvento == "110112") && Valor(detEvento, "nProt") != m.nProt)
      recusar(222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado");
    if (tpEvento == "110111" && std::time(nullptr) - m.autorizado > kHorasParaCancelar * 3600)
      recusar(220, "Rejeicao: Prazo de Cancelamento superior a 24 horas");
  }
  const std::string nProt = cStat == 135 ? protocolos_.Novo() : "";
  const std::string resposta = Raiz(
      "retEventoMDFe",
      "<infEvento>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("cOrgao", Valor(inf, "cOrgao")) +
          Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
          (SoDigitos(chave) && chave.size() == 44 ? Tag("chMDFe", chave) : "") +
          (cStat == 135 ? Tag("tpEvento", tpEvento) + Tag("xEvento", tipo->xEvento) + Tag("nSeqEvento", nSeq) +
                              Tag("dhRegEvento", dfe::Agora()) + Tag("nProt", nProt)
                        : Tag("dhRegEvento", dfe::Agora())) +
          "</infEvento>");
  if (cStat == 135) {
    std::string sem_declaracao = evento;
    if (sem_declaracao.starts_with("<?xml")) sem_declaracao = sem_declaracao.substr(sem_declaracao.find("?>") + 2);
    Guardar("procEventoMDFe", Raiz("procEventoMDFe", sem_declaracao + resposta));
  }
  return Resultado("mdfeRecepcaoEventoResult", "MDFeRecepcaoEvento", resposta);
}

std::string HomologacaoMDFe::ConsNaoEnc(const RecordedRequest& r) {
  const PedidoLido pedido(TaxServiceStandIn::Payload(r, "consMDFeNaoEnc"));
  const std::string emitente =
      Valor(pedido.Texto(), "CNPJ").empty() ? Valor(pedido.Texto(), "CPF") : Valor(pedido.Texto(), "CNPJ");
  int cStat = 112;
  std::string xMotivo = "Consulta MDF-e nao encerrados nao localizou MDF-e nessa situacao", abertos;
  if (!conferencia_.Esquema(pedido, esquemas_ / "consMDFeNaoEnc_v3.00.xsd").empty()) {
    cStat = 215, xMotivo = kFalhaNoSchema;
  } else if (Valor(pedido.Texto(), "tpAmb") != "2") {
    cStat = 252, xMotivo = kAmbienteDiverge;
  } else {
    for (const auto& [chave, m] : manifestos_)
      if (m.emitente == emitente && !m.nProt.empty() && !m.cancelado && !m.encerrado)
        abertos += "<infMDFe>" + Tag("chMDFe", chave) + Tag("nProt", m.nProt) + "</infMDFe>";
    if (!abertos.empty()) cStat = 111, xMotivo = "Consulta MDF-e nao encerrados localizou MDF-e nessa situacao";
  }
  return Resultado("mdfeConsNaoEncResult", "MDFeConsNaoEnc",
                   Raiz("retConsMDFeNaoEnc", Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                                 Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                                 Tag("cUF", "43") + abertos));
}

}  // namespace orvo::testing
