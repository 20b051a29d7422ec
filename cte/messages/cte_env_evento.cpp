#include "cte/messages/cte_env_evento.h"

#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

namespace {

using dfe::TOrvoXmlNode;
using dfe::kMsgConteudoInvalido;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;

constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr int16_t kObrigatorio = 1;
constexpr int16_t kOpcional = 0;

rtl::Variant Valor(Currency c) { return c.ToDouble(); }
rtl::Variant Data(TDateTime data) { return rtl::Variant::FromDateTime(data); }

// Writes the infEvento element of one event.
class EscritorDeEvento {
 public:
  EscritorDeEvento(TEventoCTe& escritor, TInfEvento& evento) : w(escritor), e(evento), d(evento.detEvento) {}

  std::unique_ptr<TOrvoXmlNode> InfEvento() {
    // Layout 4.00 numbers the sequence with three digits, the older ones with two.
    const int digitosSequencia = w.VersaoDF >= TVersaoCTe::ve400 ? 3 : 2;
    e.Id = "ID" + e.TipoEvento() + foundation::FiltrarDigitos(e.chCTe) +
           foundation::InteiroComZeros(e.nSeqEvento, digitosSequencia);
    if (rtl::Utf8Length(e.Id) < 54) w.RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");
    auto inf = w.NovoElemento("infEvento");
    inf->SetAttribute("Id", e.Id);
    TOrvoXmlNode* p = inf.get();
    Campo(p, tcInt, "HP08", "cOrgao", 1, 2, kObrigatorio, e.cOrgao());
    Campo(p, tcStr, "HP09", "tpAmb", 1, 1, kObrigatorio, dfe::TipoAmbienteParaTexto(e.tpAmb));
    Autor(p);
    Campo(p, tcStr, "HP12", "chCTe", 44, 44, kObrigatorio, e.chCTe);
    if (!dfe::ChaveAcessoValida(e.chCTe)) w.RegistrarAlerta("HP12", "chCTe", "", "Chave de CT-e inválida");
    const std::string dhEvento = foundation::DataHoraComFusoLidoOuDoEstado(
        e.dhEvento, e.dhEventoFuso, foundation::CodigoParaSiglaUF(e.cOrgao()));
    Campo(p, tcStr, "HP13", "dhEvento", 1, 50, kObrigatorio, dhEvento);
    Campo(p, tcInt, "HP14", "tpEvento", 6, 6, kObrigatorio, e.TipoEvento());
    Campo(p, tcInt, "HP15", "nSeqEvento", 1, 2, kObrigatorio, e.nSeqEvento);
    DetEvento(p);
    return inf;
  }

 private:
  void Campo(TOrvoXmlNode* pai, dfe::TOrvoTipoCampo tipo, std::string_view id, std::string_view tag, int16_t min,
             int16_t max, int16_t ocorrencias, const rtl::Variant& valor, std::string_view descricao = "") {
    pai->AppendChild(w.GerarCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
  }
  TOrvoXmlNode* Grupo(TOrvoXmlNode* pai, std::string_view tag) { return pai->AppendChild(w.NovoElemento(tag)); }
  void LimiteDeOcorrencias(int quantidade, int maximo, std::string_view tag) {
    if (quantidade > maximo) w.RegistrarAlerta("#1", tag, "", std::string(kMsgOcorrencias) + std::to_string(maximo));
  }
  // A date-time with the offset it was read with, else that of the state given.
  static std::string ComFuso(TDateTime dataHora, const std::string& fuso, std::string_view uf) {
    return foundation::DataHoraComFusoLidoOuDoEstado(dataHora, fuso, uf);
  }
  // A state's letters; anything but a state or "EX" is reported.
  void UF(TOrvoXmlNode* g, std::string_view id, std::string_view tag, const std::string& uf, int16_t ocorrencias) {
    Campo(g, tcStr, id, tag, 2, 2, ocorrencias, uf, "Sigla da UF");
    if ((ocorrencias == kObrigatorio || !uf.empty()) && !dfe::SiglaUFValida(uf))
      w.RegistrarAlerta(id, tag, "Sigla da UF", kMsgConteudoInvalido);
  }
  // The state registration, only when given: "ISENTO" or its digits, checked for the state.
  void IE(TOrvoXmlNode* g, std::string_view id, const std::string& ie, const std::string& uf) {
    if (ie.empty()) return;
    const bool isento = rtl::Trim(ie) == "ISENTO";
    const std::string valor = isento ? std::string("ISENTO") : foundation::FiltrarDigitos(ie);
    Campo(g, tcStr, id, "IE", 0, 14, kOpcional, valor, "Inscrição Estadual");
    if (!dfe::InscricaoEstadualValida(valor, uf))
      w.RegistrarAlerta(id, "IE", "Inscrição Estadual", kMsgConteudoInvalido);
  }

  // The author: its own document, else the issuer's from the key.
  void Autor(TOrvoXmlNode* inf) {
    std::string documento = foundation::FiltrarDigitos(e.CNPJ);
    if (documento.empty()) documento = dfe::CNPJCPFDaChave(e.chCTe);
    const bool cnpj = rtl::Utf8Length(documento) == 14;
    const std::string_view id = cnpj ? "HP10" : "HP11";
    const std::string_view tag = cnpj ? "CNPJ" : "CPF";
    const std::string_view descricao = cnpj ? "CNPJ(MF)" : "CPF";
    Campo(inf, tcStr, id, tag, cnpj ? 14 : 11, cnpj ? 14 : 11, kObrigatorio, documento);
    if (!(cnpj ? dfe::CNPJValido(documento) : dfe::CPFValido(documento)))
      w.RegistrarAlerta(id, tag, descricao, kMsgConteudoInvalido);
  }

  void Protocolo(TOrvoXmlNode* g, std::string_view id = "EP03") {
    Campo(g, tcStr, id, "nProt", 15, 15, kObrigatorio, d.nProt);
  }

  void DetEvento(TOrvoXmlNode* inf) {
    TOrvoXmlNode* det = Grupo(inf, "detEvento");
    det->SetAttribute("versaoEvento", w.Versao);
    const auto abrir = [&](std::string_view tag, std::string_view idDescricao) {
      TOrvoXmlNode* g = Grupo(det, tag);
      Campo(g, tcStr, idDescricao, "descEvento", 4, 60, kObrigatorio, e.DescEvento());
      return g;
    };
    switch (e.tpEvento) {
      case teCCe: {
        TOrvoXmlNode* g = abrir("evCCeCTe", "HP19");
        for (const TInfCorrecaoCollectionItem* c : d.infCorrecao) {
          TOrvoXmlNode* gc = Grupo(g, "infCorrecao");
          Campo(gc, tcStr, "EP04", "grupoAlterado", 1, 20, kObrigatorio, c->grupoAlterado);
          Campo(gc, tcStr, "EP05", "campoAlterado", 1, 20, kObrigatorio, c->campoAlterado);
          Campo(gc, tcStr, "EP06", "valorAlterado", 1, 500, kObrigatorio, c->valorAlterado);
          Campo(gc, tcInt, "EP07", "nroItemAlterado", 2, 2, kOpcional, c->nroItemAlterado);
        }
        LimiteDeOcorrencias(d.infCorrecao.Count(), 990, "infCorrecao");
        Campo(g, tcStr, "HP20a", "xCondUso", 1, 5000, kObrigatorio, d.xCondUso());
        break;
      }
      case teCancelamento: {
        TOrvoXmlNode* g = abrir("evCancCTe", "EP02");
        Protocolo(g);
        Campo(g, tcStr, "EP04", "xJust", 15, 255, kObrigatorio, d.xJust);
        break;
      }
      case teEPEC: Epec(abrir("evEPECCTe", "EP02")); break;
      case teMultiModal: {
        TOrvoXmlNode* g = abrir("evRegMultimodal", "HP19");
        Campo(g, tcStr, "EP03", "xRegistro", 15, 1000, kObrigatorio, d.xRegistro);
        Campo(g, tcStr, "EP04", "nDoc", 1, 43, kOpcional, d.nDoc);
        break;
      }
      case tePrestDesacordo: {
        TOrvoXmlNode* g = abrir("evPrestDesacordo", "EP02");
        Campo(g, tcStr, "EP03", "indDesacordoOper", 1, 1, kObrigatorio, "1");
        Campo(g, tcStr, "EP04", "xObs", 15, 255, kObrigatorio, d.xOBS);
        break;
      }
      case teGTV: Gtv(abrir("evGTV", "EP02")); break;
      case teComprEntrega: ComprovanteDeEntrega(abrir("evCECTe", "EP02")); break;
      case teCancComprEntrega: {
        TOrvoXmlNode* g = abrir("evCancCECTe", "IP02");
        Protocolo(g, "IP03");
        Campo(g, tcStr, "IP04", "nProtCE", 15, 15, kObrigatorio, d.nProtCE);
        break;
      }
      case teCancPrestDesacordo:
        Campo(abrir("evCancPrestDesacordo", "EP02"), tcStr, "EP03", "nProtEvPrestDes", 1, 15, kObrigatorio, d.nProt);
        break;
      case teInsucessoEntregaCTe: InsucessoDeEntrega(abrir("evIECTe", "EP02")); break;
      case teCancInsucessoEntregaCTe: {
        TOrvoXmlNode* g = abrir("evCancIECTe", "IP02");
        Protocolo(g, "IP03");
        Campo(g, tcStr, "IP04", "nProtIE", 15, 15, kObrigatorio, d.nProtIE);
        break;
      }
      case teVinculoPgto: {
        TOrvoXmlNode* g = abrir("evVincPgto", "EP02");
        Protocolo(g);
        TOrvoXmlNode* pgto = Grupo(g, "pgto");
        pgto->SetAttribute("nPag", std::to_string(d.pgto.nPag));
        pgto->SetAttribute("idTransacao", d.pgto.idTransacao);
        Campo(pgto, tcStr, "#44", "tpMeioPgto", 2, 2, kObrigatorio, d.pgto.tpMeioPgto, "Meio de pagamento utilizado");
        Campo(pgto, tcStr, "#44", "CNPJReceb", 14, 14, kObrigatorio, d.pgto.CNPJReceb, "CNPJ do recebedor do pagamento");
        Campo(pgto, tcStr, "#44", "CNPJBasePSP", 8, 8, kObrigatorio, d.pgto.CNPJBasePSP,
              "CNPJ base da instituição financeira");
        break;
      }
      case teCancVinculoPgto: {
        TOrvoXmlNode* g = abrir("evCancVincPgto", "EP02");
        Protocolo(g);
        Campo(g, tcStr, "EP04", "nProtVincPgto", 15, 15, kObrigatorio, d.nProtVincPgto);
        break;
      }
      default: break;  // a type the CT-e does not send leaves detEvento empty
    }
  }

  void Epec(TOrvoXmlNode* g) {
    const bool desde300 = w.VersaoDF >= TVersaoCTe::ve300;
    Campo(g, tcStr, "EP04", "xJust", 15, 255, kObrigatorio, d.xJust);
    Campo(g, tcDe2, "EP05", "vICMS", 1, 15, kObrigatorio, Valor(d.vICMS), "Valor do ICMS");
    Campo(g, tcDe2, "EP05", "vICMSST", 1, 15, kObrigatorio, Valor(d.vICMSST), "Valor do ICMS");
    Campo(g, tcDe2, "EP06", "vTPrest", 1, 15, kObrigatorio, Valor(d.vTPrest), "Valor total da prestação do serviço");
    Campo(g, tcDe2, "EP07", "vCarga", 1, 15, kObrigatorio, Valor(d.vCarga), "Valor total da mercadoria");
    TOrvoXmlNode* toma = Grupo(g, desde300 ? "toma4" : "toma04");
    Campo(toma, tcStr, "EP09", "toma", 1, 1, kObrigatorio, TomadorCTeParaTexto(d.toma));
    UF(toma, "EP10", "UF", d.UF, kObrigatorio);
    toma->AppendChild(w.IncluirCNPJCPF("EP11", "EP12", d.CNPJCPF, true, true));
    IE(toma, "EP13", d.IE, d.UF);
    Campo(g, tcStr, "EP14", "modal", 2, 2, kObrigatorio, dfe::ModalParaTexto(d.modal));
    UF(g, "EP15", "UFIni", d.UFIni, kObrigatorio);
    UF(g, "EP16", "UFFim", d.UFFim, kObrigatorio);
    if (desde300) {
      Campo(g, tcStr, "EP17", "tpCTe", 1, 1, kObrigatorio, "0");
      Campo(g, tcStr, "EP18", "dhEmi", 25, 25, kObrigatorio, ComFuso(d.dhEmi, d.dhEmiFuso, d.UF));
    }
  }

  void Parte(TOrvoXmlNode* g, const TInfRemDest& parte, std::string_view idCNPJ, std::string_view idCPF,
             std::string_view idIE, std::string_view idUF, std::string_view idNome) {
    g->AppendChild(w.IncluirCNPJCPF(idCNPJ, idCPF, parte.CNPJCPF, true, true));
    IE(g, idIE, parte.IE, parte.UF);
    UF(g, idUF, "UF", parte.UF, kObrigatorio);
    Campo(g, tcStr, idNome, "xNome", 2, 60, kObrigatorio, parte.xNome);
  }

  void Gtv(TOrvoXmlNode* g) {
    for (const TInfGTVCollectionItem* gtv : d.infGTV) {
      TOrvoXmlNode* gg = Grupo(g, "infGTV");
      Campo(gg, tcStr, "EP04", "nDoc", 20, 20, kObrigatorio, gtv->nDoc);
      Campo(gg, tcStr, "EP05", "id", 20, 20, kObrigatorio, gtv->id);
      Campo(gg, tcStr, "EP06", "serie", 3, 3, kOpcional, gtv->serie);
      Campo(gg, tcStr, "EP07", "subserie", 3, 3, kOpcional, gtv->subserie);
      Campo(gg, tcDat, "EP08", "dEmi", 10, 10, kObrigatorio, Data(gtv->dEmi));
      Campo(gg, tcInt, "EP09", "nDV", 1, 1, kObrigatorio, gtv->nDV);
      Campo(gg, tcDe4, "EP10", "qCarga", 1, 15, kObrigatorio, Valor(gtv->qCarga));
      for (const TInfEspecieCollectionItem* especie : gtv->infEspecie) {
        TOrvoXmlNode* ge = Grupo(gg, "infEspecie");
        Campo(ge, tcStr, "EP12", "tpEspecie", 1, 1, kObrigatorio, EspecieCTeParaTexto(especie->tpEspecie));
        Campo(ge, tcDe2, "EP13", "vEspecie", 1, 15, kOpcional, Valor(especie->vEspecie));
      }
      Parte(Grupo(gg, "rem"), gtv->rem, "EP15", "EP16", "EP17", "EP18", "EP19");
      Parte(Grupo(gg, "dest"), gtv->dest, "EP21", "EP22", "EP23", "EP24", "EP25");
      Campo(gg, tcStr, "EP26", "placa", 7, 7, kOpcional, gtv->placa);
      UF(gg, "EP27", "UF", gtv->UF, kOpcional);
      Campo(gg, tcStr, "EP28", "RNTRC", 6, 8, kOpcional, gtv->RNTRC);
    }
    LimiteDeOcorrencias(d.infGTV.Count(), 990, "infGTV");
  }

  void Entregas(TOrvoXmlNode* g) {
    for (const TInfEntregaCollectionItem* entrega : d.infEntrega)
      Campo(Grupo(g, "infEntrega"), tcStr, "EP12", "chNFe", 44, 44, kObrigatorio, entrega->chNFe);
    LimiteDeOcorrencias(d.infEntrega.Count(), 2000, "infEntrega");
  }

  void ComprovanteDeEntrega(TOrvoXmlNode* g) {
    Protocolo(g);
    Campo(g, tcStr, "EP05", "dhEntrega", 25, 25, kObrigatorio, ComFuso(d.dhEntrega, d.dhEntregaFuso, d.UF), "Data de emissão");
    Campo(g, tcStr, "EP04", "nDoc", 2, 20, kObrigatorio, d.nDoc);
    Campo(g, tcStr, "EP06", "xNome", 2, 60, kObrigatorio, d.xNome);
    Campo(g, tcDe6, "EP07", "latitude", 1, 10, kOpcional, d.latitude);
    Campo(g, tcDe6, "EP08", "longitude", 1, 11, kOpcional, d.longitude);
    Campo(g, tcStr, "EP09", "hashEntrega", 28, 28, kObrigatorio, d.hashEntrega);
    Campo(g, tcStr, "EP10", "dhHashEntrega", 25, 25, kObrigatorio, ComFuso(d.dhHashEntrega, d.dhHashEntregaFuso, d.UF));
    Entregas(g);
  }

  void InsucessoDeEntrega(TOrvoXmlNode* g) {
    Protocolo(g);
    Campo(g, tcStr, "EP05", "dhTentativaEntrega", 25, 25, kObrigatorio, ComFuso(d.dhTentativaEntrega, d.dhTentativaEntregaFuso, d.UF),
          "Data de emissão");
    Campo(g, tcInt, "EP04", "nTentativa", 3, 3, kOpcional, d.nTentativa);
    Campo(g, tcStr, "EP06", "tpMotivo", 1, 1, kObrigatorio, MotivoInsucessoCTeParaTexto(d.tpMotivo));
    // The justification belongs to the reason "other" only.
    if (d.tpMotivo == TtpMotivo::tmOutro) Campo(g, tcStr, "EP07", "xJustMotivo", 25, 250, kOpcional, d.xJustMotivo);
    Campo(g, tcDe6, "EP08", "latitude", 1, 10, kOpcional, d.latitude);
    Campo(g, tcDe6, "EP09", "longitude", 1, 11, kOpcional, d.longitude);
    Campo(g, tcStr, "EP10", "hashTentativaEntrega", 28, 28, kObrigatorio, d.hashTentativaEntrega);
    Campo(g, tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, kOpcional,
          d.dhHashTentativaEntrega == 0 ? std::string() : ComFuso(d.dhHashTentativaEntrega, d.dhHashTentativaEntregaFuso, d.UF));
    Entregas(g);
  }

  TEventoCTe& w;
  TInfEvento& e;
  const TDetEvento& d;
};

}  // namespace

TEventoCTe::TEventoCTe() = default;
TEventoCTe::~TEventoCTe() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TEventoCTe::CriarOpcoes() {
  return std::make_unique<dfe::TOrvoXmlWriterOptions>();
}

bool TEventoCTe::GerarXml() {
  bool ok = false;
  VersaoDF = TextoParaVersaoCTe(ok, Versao);
  ListaDeAlertas.Clear();
  Document().Clear();
  TInfEventoCollectionItem& item = *Evento.Items(0);
  auto raiz = NovoElemento("eventoCTe", kNamespaceCTe);
  raiz->SetAttribute("versao", Versao);
  TOrvoXmlNode* evento = raiz.get();
  Document().SetRoot(std::move(raiz));
  evento->AppendChild(EscritorDeEvento(*this, item.InfEvento).InfEvento());
  if (!item.signature.URI.empty()) evento->AppendChild(MontarAssinatura(item.signature));
  XmlEnvio = foundation::TrocarQuebrasDeLinha(Document().Xml(), "");
  return true;
}

std::string TEventoCTe::ObterNomeArquivo(TOrvoTipoEvento tpEvento) {
  const auto doLote = [&](std::string_view sufixo) { return std::to_string(idLote) + std::string(sufixo); };
  const auto daChave = [&](std::string_view sufixo) { return Evento.Items(0)->InfEvento.chCTe + std::string(sufixo); };
  switch (tpEvento) {
    case teCCe: return doLote("-cce.xml");
    case teCancelamento:
    case teCancSubst: return doLote("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return doLote("-man-des.xml");
    case teEPEC: return daChave("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2: return daChave("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2: return daChave("-can-prorr.xml");
    // The table names the receipt types as they stand; the receipt this message sends
    // (teComprEntrega) has no default name.
    case teComprEntregaCTe: return daChave("-comp-entr.xml");
    case teCancComprEntregaCTe: return daChave("-can-entr.xml");
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace orvo::cte
