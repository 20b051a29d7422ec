// nfse/providers/conam/cidade_conam_test_support.h — a Conam city (Itirapina/SP) as strict as the
// service, on the plain TLS port (Conam takes no client certificate): every message parsed, its
// root the operation's, its login the one the city knows; a batch whose period does not hold every
// issue date, whose service description is longer than the layout's 4,000 characters, whose
// month is not the period's, or whose totals record does not count and sum the records it closes
// is refused, as is an RPS already issued; an accepted batch gets a protocol and its notes are
// issued numbered after the last one; the batch's situation ("5" once processed) and its notes by
// the protocol; the print link of an issued NFS-e; an NFS-e cancelled once, with a
// reason and its own value. What it issued may be kept in a folder across restarts.
//
// Its own copy of what Conam offers: tests never read the provider's tables. Refusals are the
// service's "Messages/Message" with a code of the city.
#pragma once
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_math.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {

// ---- What a Conam city checks --------------------------------------------------------------------

// An amount as the layout writes it ("1234,50", ",50"); -1 when it is none.
inline double ValorDoLeiauteConam(const std::string& ATexto) {
  if (ATexto.find('.') != std::string::npos || ATexto.find(',') == std::string::npos) return -1;
  return foundation::TextoParaFloatOuPadrao(ATexto, -1);
}

// The city's refusal: one message with its code.
inline std::string RecusaConam(const std::string& ARaiz, const std::string& AId, const std::string& ADescricao) {
  return "<" + ARaiz + "><Messages><Message><Id>" + AId + "</Id><Description>" +
         foundation::TraduzirEntidadesXml(ADescricao) + "</Description></Message></Messages></" + ARaiz + ">";
}

// The message parsed, its root ARaiz and its login the one the city knows; empty when accepted,
// else the reason.
inline std::string ConferirMensagemConam(const std::string& AMensagem, const std::string& ARaiz,
                                         const std::string& AUsuario, const std::string& ASenha,
                                         dfe::TOrvoXmlDocument& ADocumento) {
  try {
    ADocumento.LoadFromXml(AMensagem);
  } catch (const std::exception& e) {
    return std::string("not XML: ") + e.what();
  }
  const dfe::TOrvoXmlNode* raiz = ADocumento.Root();
  if (!raiz || raiz->LocalName() != ARaiz) return "root is not " + ARaiz;
  const dfe::TOrvoXmlNode* login = dfe::resposta::Filho(raiz, "Login");
  if (!login) return "no Login";
  if (dfe::resposta::Texto(login, "CodigoUsuario") != AUsuario ||
      dfe::resposta::Texto(login, "CodigoContribuinte") != ASenha)
    return "login refused";
  return "";
}

// The batch of that layout version ("4.00", or the older "2.00", whose totals record counts no
// Reg40 and Reg50 records): the period holds every issue date and its month is the period's, the
// totals record counts and sums the records it closes; empty when accepted, else the reason.
inline std::string ConferirLoteConam(const dfe::TOrvoXmlNode* ARaiz, const std::string& AVersao = "4.00") {
  using dfe::resposta::Filho;
  using dfe::resposta::Texto;
  const dfe::TOrvoXmlNode* sdt = Filho(ARaiz, "SDTRPS");
  if (!sdt) return "no SDTRPS";
  if (Texto(sdt, "Versao") != AVersao) return "layout version " + Texto(sdt, "Versao");
  const rtl::TDateTime inicio = rtl::StrToDateDef(Texto(sdt, "DTIni"), -1, rtl::BrazilianFormatSettings());
  const rtl::TDateTime fim = rtl::StrToDateDef(Texto(sdt, "DTFin"), -1, rtl::BrazilianFormatSettings());
  if (inicio < 0 || fim < inicio) return "period " + Texto(sdt, "DTIni") + " to " + Texto(sdt, "DTFin");
  const std::string mes = Texto(sdt, "Mes");
  if (mes.size() != 2 || Texto(sdt, "Ano") + mes != rtl::FormatDateTime("yyyymm", inicio)) return "month " + mes;
  const dfe::TOrvoXmlNode* reg20 = Filho(sdt, "Reg20");
  const dfe::TOrvoXmlNode* reg90 = Filho(sdt, "Reg90");
  if (!reg20 || !reg90) return "no Reg20 or Reg90";
  const auto itens = [](const dfe::TOrvoXmlNode* no, const char* grupo, const char* item) {
    const dfe::TOrvoXmlNode* g = Filho(no, grupo);
    return g ? static_cast<int>(g->Childrens().FindAllAnyNs(item).size()) : 0;
  };
  int qtd = 0, qtd30 = 0, qtd40 = 0, qtd50 = 0;
  double valor = 0, iss = 0;
  for (const dfe::TOrvoXmlNode* item : reg20->Childrens().FindAllAnyNs("Reg20Item")) {
    ++qtd;
    const rtl::TDateTime dia = rtl::StrToDateDef(Texto(item, "DtEmi"), -1, rtl::BrazilianFormatSettings());
    if (dia < inicio || dia > fim) return "RPS " + Texto(item, "NumRps") + " outside the period";
    if (rtl::Utf8Length(Texto(item, "DiscrSrv")) > 4000)
      return "RPS " + Texto(item, "NumRps") + ": DiscrSrv longer than 4000 characters";
    const double vl = ValorDoLeiauteConam(Texto(item, "VlNFS"));
    if (vl < 0) return "VlNFS " + Texto(item, "VlNFS");
    valor += vl;
    iss += ValorDoLeiauteConam(Texto(item, "VlIss"));
    qtd30 += itens(item, "Reg30", "Reg30Item");
    qtd40 += itens(item, "Reg40", "Reg40Item");
    qtd50 += itens(item, "Reg50", "Reg50Item");
  }
  if (qtd == 0) return "no Reg20Item";
  if (Texto(reg90, "QtdRegNormal") != std::to_string(qtd)) return "QtdRegNormal " + Texto(reg90, "QtdRegNormal");
  if (std::fabs(ValorDoLeiauteConam(Texto(reg90, "ValorNFS")) - valor) > 0.005)
    return "ValorNFS " + Texto(reg90, "ValorNFS");
  if (std::fabs(ValorDoLeiauteConam(Texto(reg90, "ValorISS")) - iss) > 0.005)
    return "ValorISS " + Texto(reg90, "ValorISS");
  if (Texto(reg90, "QtdReg30") != std::to_string(qtd30)) return "QtdReg30 " + Texto(reg90, "QtdReg30");
  if (AVersao != "2.00") {
    if (Texto(reg90, "QtdReg40") != std::to_string(qtd40)) return "QtdReg40 " + Texto(reg90, "QtdReg40");
    if (Texto(reg90, "QtdReg50") != std::to_string(qtd50)) return "QtdReg50 " + Texto(reg90, "QtdReg50");
  } else if (qtd40 + qtd50 > 0 || Filho(reg90, "QtdReg40") || Filho(reg90, "QtdReg50")) {
    return "Reg40 or Reg50 in a batch of layout 2.00";
  }
  for (const char* campo : {"ValorDed", "ValorIssRetTom", "ValorTributos"})
    if (ValorDoLeiauteConam(Texto(reg90, campo)) < 0) return std::string(campo) + " " + Texto(reg90, campo);
  return "";
}

// ---- The city ------------------------------------------------------------------------------------

class CidadeConamDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3523602";
  static constexpr const char* kNameSpace = "NFe";
  // The login the city knows.
  static constexpr const char* kUsuario = "loja-conam";
  static constexpr const char* kSenha = "s3nha&<conam>";

  struct Operacao {
    const char* chave;     // the municipality table's key
    const char* operacao;  // "PROCESSARPS"
    const char* pedido;    // the message's root
    const char* resposta;  // the answer's root
  };
  static constexpr Operacao kOperacoes[] = {
      {"Recepcionar", "PROCESSARPS", "Sdt_processarpsin", "Sdt_processarpsout"},
      {"ConsultarSituacao", "CONSULTAPROTOCOLO", "Sdt_consultaprotocoloin", "Sdt_consultaprotocoloout"},
      {"ConsultarLote", "CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloin", "Sdt_consultanotasprotocoloout"},
      {"ConsultarLinkNFSe", "IMPRESSAOLINKNFSE", "SDT_IMPRESSAO_IN", "SDT_IMPRESSAO_OUT"},
      {"CancelarNFSe", "CANCELANOTAELETRONICA", "Sdt_cancelanfe", "Sdt_retornocancelanfe"},
  };

  // With ARegistros, what it issued is kept there ("emitidas.xml") and read back when it starts
  // again.
  explicit CidadeConamDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    Carregar();
    for (const Operacao& o : kOperacoes) Oferecer(o);
  }

  // Its row of the municipality table: the provider section with the homologation addresses, the
  // municipality.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "Conam";
    t.versao = "2.00";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Itirapina";
    t.uf = "SP";
    for (const Operacao& o : kOperacoes) t.homologacao[o.chave] = Url(o.chave);
    return t;
  }
  std::string Url(const std::string& chave) { return FCidade.UrlSemCertificado(Caminho(chave)); }
  static std::string Caminho(const std::string& chave) { return "/conam-cidade/" + chave; }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string protocolo, rps, serieRps, numero, codigo, data, valor, iss, documento, tomador;
    bool cancelada = false;
    std::string motivo;
  };

  void Oferecer(const Operacao& o) {
    const std::string operacao = o.operacao;
    const bool link = operacao == "IMPRESSAOLINKNFSE";
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    op.elemento = "nfe:ws_nfe." + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpace;
    op.carregador = link ? Carregador{"Xml_entrada", Embalagem::Escapado, ""} : Carregador{"", Embalagem::Elementos, ""};
    op.elementoResposta = "ws_nfe." + operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kNameSpace + "\"";
    op.elementoResultado = link ? "Xml_saida" : "";
    const std::string pedido = o.pedido, resposta = o.resposta;
    FCidade.Oferecer(
        op,
        {[this, operacao, pedido, resposta](const std::string& mensagem) {
          std::lock_guard<std::mutex> trava(FTrava);
          dfe::TOrvoXmlDocument documento;
          const std::string motivo = ConferirMensagemConam(mensagem, pedido, kUsuario, kSenha, documento);
          if (!motivo.empty()) return RecusaConam(resposta, "E1", motivo);
          No raiz = documento.Root();
          if (operacao == "PROCESSARPS") return Lote(raiz);
          if (operacao == "CONSULTAPROTOCOLO") return Situacao(raiz);
          if (operacao == "CONSULTANOTASPROTOCOLO") return Notas(raiz);
          if (operacao == "IMPRESSAOLINKNFSE") return Link(raiz);
          return Cancelar(raiz);
        }},
        link ? Carga::Escapada : Carga::Inline);
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static std::string Ok(const std::string& ARaiz, const std::string& AConteudo) {
    return "<" + ARaiz + ">" + AConteudo + "<Messages><Message><Id>OK</Id><Description>Processado</Description>"
           "</Message></Messages></" + ARaiz + ">";
  }

  std::string Lote(No raiz) {
    const char* r = "Sdt_processarpsout";
    std::string motivo = ConferirLoteConam(raiz);
    if (!motivo.empty()) return RecusaConam(r, "E2", motivo);
    const auto itens = dfe::resposta::Filho(dfe::resposta::Filho(raiz, "SDTRPS"), "Reg20")->Childrens().FindAllAnyNs("Reg20Item");
    for (No item : itens)
      if (const Emitida* ja = AcharRps(T(item, "NumRps"), T(item, "SerRps")))
        return RecusaConam(r, "E402", "RPS " + ja->rps + " ja informado na NFS-e " + ja->numero);
    const std::string protocolo = "CONAM" + std::to_string(++FLotes);
    for (No item : itens) {
      Emitida e;
      e.protocolo = protocolo;
      e.rps = T(item, "NumRps");
      e.serieRps = T(item, "SerRps");
      e.numero = std::to_string(701 + FEmitidas.size());
      e.codigo = "CV" + e.numero;
      e.data = T(item, "DtEmi");
      e.valor = T(item, "VlNFS");
      e.iss = T(item, "VlIss");
      e.documento = T(item, "CpfCnpTom");
      e.tomador = T(item, "RazSocTom");
      FEmitidas.push_back(std::move(e));
    }
    Guardar();
    return Ok(r, E("Protocolo", protocolo));
  }

  std::string Situacao(No raiz) {
    const char* r = "Sdt_consultaprotocoloout";
    const std::string protocolo = T(raiz, "Protocolo");
    if (!TemProtocolo(protocolo)) return RecusaConam(r, "E404", "Protocolo " + protocolo + " nao encontrado");
    return Ok(r, E("PrtCSerRps", protocolo) + E("PrtXSts", "5"));
  }

  std::string Notas(No raiz) {
    const char* r = "Sdt_consultanotasprotocoloout";
    const std::string protocolo = T(raiz, "Protocolo");
    if (!TemProtocolo(protocolo)) return RecusaConam(r, "E404", "Protocolo " + protocolo + " nao encontrado");
    std::string registros;
    for (const Emitida& e : FEmitidas) {
      if (e.protocolo != protocolo) continue;
      registros += "<Reg20Item>" + E("NumNf", e.numero) + E("SerNf", "E") + E("SitNf", e.cancelada ? "2" : "1") +
                   E("DtEmi", e.data) + E("DtEmiRps", e.data) + E("NumRps", e.rps) + E("SerRps", e.serieRps) +
                   E("CodVernf", e.codigo) + E("VlNFS", e.valor) + E("VlIss", e.iss) + E("VlIssRet", "0,00") +
                   E("RazSocTom", e.tomador) + E("CpfCnpjTom", e.documento) + "</Reg20Item>";
    }
    return Ok(r, "<XML_Notas><Reg20>" + registros + "</Reg20></XML_Notas>");
  }

  std::string Link(No raiz) {
    const char* r = "SDT_IMPRESSAO_OUT";
    No nota = dfe::resposta::Filho(raiz, "Nota");
    const Emitida* e = AcharNota(T(nota, "Nota_Numero"));
    if (!e || T(nota, "RPS_Numero") != e->rps || T(nota, "RPS_Serie") != e->serieRps)
      return std::string("<") + r + "><Sucesso>false</Sucesso><Messages><Message><Id>E404</Id>"
             "<Description>Nota nao encontrada</Description></Message></Messages></" + r + ">";
    return "<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota>" +
           E("LinkImpressao", "https://bebedouro.conam.teste/nfse?numero=" + e->numero + "&codigo=" + e->codigo) +
           "</Nota></Lista_Notas></SDT_IMPRESSAO_OUT>";
  }

  std::string Cancelar(No raiz) {
    const char* r = "Sdt_retornocancelanfe";
    No nota = dfe::resposta::Filho(raiz, "Nota");
    Emitida* e = AcharNota(T(nota, "NumeroNota"));
    if (!e || T(nota, "SerieNota") != "E") return RecusaConam(r, "E404", "Nota nao encontrada");
    const std::string valor = T(nota, "ValorNota");
    if (valor.find(',') != std::string::npos ||
        std::fabs(foundation::TextoParaFloatOuPadrao(valor, -1) - ValorDoLeiauteConam(e->valor)) > 0.005)
      return RecusaConam(r, "E410", "Valor da nota " + valor + " nao confere");
    const std::string motivo = T(nota, "MotivoCancelamento");
    if (motivo.empty()) return RecusaConam(r, "E411", "Motivo nao informado");
    if (e->cancelada) return RecusaConam(r, "E412", "Nota ja cancelada");
    e->cancelada = true;
    e->motivo = motivo;
    Guardar();
    return "<Sdt_retornocancelanfe>" + E("PrtCSerRps", "C" + e->numero) +
           "<Messages><Message><Id>EXITO</Id><Description>Nota cancelada</Description></Message></Messages>"
           "</Sdt_retornocancelanfe>";
  }

  // ---- Records ----------------------------------------------------------------------------------

  std::filesystem::path ArquivoDeRegistros() const { return FRegistros / "emitidas.xml"; }
  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(ArquivoDeRegistros())) {
      FEmitidas.push_back(Emitida{c["protocolo"], c["rps"], c["serieRps"], c["numero"], c["codigo"], c["data"],
                                  c["valor"], c["iss"], c["documento"], c["tomador"], c["cancelada"] == "1",
                                  c["motivo"]});
      FLotes = std::max(FLotes, std::atoi(c["protocolo"].substr(5).c_str()));
    }
  }
  // Written whole after each change (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"protocolo", e.protocolo}, {"rps", e.rps}, {"serieRps", e.serieRps},
                           {"numero", e.numero}, {"codigo", e.codigo}, {"data", e.data}, {"valor", e.valor},
                           {"iss", e.iss}, {"documento", e.documento}, {"tomador", e.tomador},
                           {"cancelada", e.cancelada ? "1" : "0"}, {"motivo", e.motivo}});
    GravarRegistrosDaCidade(ArquivoDeRegistros(), registros);
  }
  bool TemProtocolo(const std::string& protocolo) const {
    for (const Emitida& e : FEmitidas)
      if (e.protocolo == protocolo) return true;
    return false;
  }
  const Emitida* AcharRps(const std::string& rps, const std::string& serie) const {
    for (const Emitida& e : FEmitidas)
      if (e.rps == rps && e.serieRps == serie) return &e;
    return nullptr;
  }
  Emitida* AcharNota(const std::string& numero) {
    for (Emitida& e : FEmitidas)
      if (e.numero == numero) return &e;
    return nullptr;
  }

  std::filesystem::path FRegistros;
  std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  int FLotes = 0;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
