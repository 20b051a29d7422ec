#include "mdfe/messages/mdfe_env_evento.h"

#include <cstdio>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;

constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr int kMaximoOcorrencias = 990;
constexpr int16_t kObrigatorio = 1;
constexpr int16_t kOpcional = 0;

// The number written with at least `digitos` digits (1 gives "01" for two).
std::string ComZeros(int numero, int digitos) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%.*d", digitos, numero);
  return texto;
}

rtl::Variant Data(rtl::TDateTime data) { return rtl::Variant::FromDateTime(data); }

// Writes the infEvento element of one event.
class EscritorDeEvento {
 public:
  EscritorDeEvento(TEventoMDFe& escritor, TInfEvento& evento) : w(escritor), e(evento), d(evento.detEvento) {}

  std::unique_ptr<TOrvoXmlNode> InfEvento() {
    e.Id = "ID" + e.TipoEvento() + foundation::FiltrarDigitos(e.chMDFe) + ComZeros(e.nSeqEvento, 2);
    if (rtl::Utf8Length(e.Id) < 54) w.RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");
    auto inf = w.NovoElemento("infEvento");
    inf->SetAttribute("Id", e.Id);
    TOrvoXmlNode* p = inf.get();
    Campo(p, tcInt, "HP08", "cOrgao", 1, 2, kObrigatorio, e.cOrgao());
    Campo(p, tcStr, "HP09", "tpAmb", 1, 1, kObrigatorio, dfe::TipoAmbienteParaTexto(e.tpAmb),
          "Identificação do Ambiente");
    Autor(p);
    Campo(p, tcStr, "HP12", "chMDFe", 44, 44, kObrigatorio, e.chMDFe, "Chave do DFe");
    if (!dfe::ChaveAcessoValida(e.chMDFe)) w.RegistrarAlerta("HP12", "chMDFe", "", "Chave de MDF-e inválida");
    // Layout 3.00 carries the zone of the receiving state; the others a date-time without one.
    const bool comFuso = w.Versao == "3.00";
    const std::string dhEvento =
        comFuso ? foundation::DataHoraComFusoLidoOuDoEstado(e.dhEvento, e.dhEventoFuso,
                                                            foundation::CodigoParaSiglaUF(e.cOrgao()))
                : foundation::DataHoraIso(e.dhEvento);
    Campo(p, tcStr, "HP13", "dhEvento", 1, comFuso ? 50 : 25, kObrigatorio, dhEvento);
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
  void LimiteDeOcorrencias(int quantidade, std::string_view tag) {
    if (quantidade > kMaximoOcorrencias)
      w.RegistrarAlerta("#1", tag, "", std::string(kMsgOcorrencias) + std::to_string(kMaximoOcorrencias));
  }

  // The author: its own document, else the issuer's from the key. An issuer identified by CPF
  // (series 910 to 969) has the CPF in the last eleven of the fourteen digits.
  void Autor(TOrvoXmlNode* inf) {
    std::string documento = foundation::FiltrarDigitos(e.CNPJCPF);
    if (documento.empty()) documento = dfe::CNPJCPFDaChave(e.chMDFe);
    const int64_t serie = dfe::SerieDaChave(e.chMDFe);
    if (rtl::Utf8Length(documento) == 14 && serie >= 910 && serie <= 969) documento = rtl::Utf8Copy(documento, 4, 11);
    const bool cnpj = rtl::Utf8Length(documento) == 14;
    const std::string_view id = cnpj ? "HP10" : "HP11";
    const std::string_view tag = cnpj ? "CNPJ" : "CPF";
    const std::string_view descricao = cnpj ? "CNPJ(MF)" : "CPF";
    Campo(inf, tcStr, id, tag, cnpj ? 14 : 11, cnpj ? 14 : 11, kObrigatorio, documento, descricao);
    if (!(cnpj ? dfe::CNPJValido(documento) : dfe::CPFValido(documento)))
      w.RegistrarAlerta(id, tag, descricao, dfe::kMsgConteudoInvalido);
  }

  void Protocolo(TOrvoXmlNode* g) { Campo(g, tcStr, "EP03", "nProt", 15, 15, kObrigatorio, d.nProt); }

  void DetEvento(TOrvoXmlNode* inf) {
    TOrvoXmlNode* det = Grupo(inf, "detEvento");
    det->SetAttribute("versaoEvento", w.Versao);
    const auto abrir = [&](std::string_view tag) {
      TOrvoXmlNode* g = Grupo(det, tag);
      Campo(g, tcStr, "EP02", "descEvento", 4, 60, kObrigatorio, e.DescEvento());
      return g;
    };
    switch (e.tpEvento) {
      case teCancelamento: {
        TOrvoXmlNode* g = abrir("evCancMDFe");
        Protocolo(g);
        Campo(g, tcStr, "EP04", "xJust", 15, 255, kObrigatorio, d.xJust);
        break;
      }
      case teEncerramento: {
        TOrvoXmlNode* g = abrir("evEncMDFe");
        Protocolo(g);
        Campo(g, tcDat, "EP04", "dtEnc", 10, 10, kObrigatorio, Data(d.dtEnc));
        Campo(g, tcInt, "EP05", "cUF", 2, 2, kObrigatorio, d.cUF);
        Campo(g, tcInt, "EP06", "cMun", 7, 7, kObrigatorio, d.cMun);
        if (d.indEncPorTerceiro == TIndicador::tiSim)
          Campo(g, tcStr, "EP07", "indEncPorTerceiro", 1, 1, kObrigatorio, "1");
        break;
      }
      case teInclusaoCondutor: {
        TOrvoXmlNode* condutor = Grupo(abrir("evIncCondutorMDFe"), "condutor");
        Campo(condutor, tcStr, "EP04", "xNome", 1, 60, kObrigatorio, d.xNome);
        Campo(condutor, tcStr, "EP05", "CPF", 11, 11, kObrigatorio, d.CPF);
        break;
      }
      case teInclusaoDFe: {
        TOrvoXmlNode* g = abrir("evIncDFeMDFe");
        Protocolo(g);
        Campo(g, tcInt, "HP04", "cMunCarrega", 7, 7, kObrigatorio, d.cMunCarrega);
        Campo(g, tcStr, "HP05", "xMunCarrega", 2, 60, kObrigatorio, d.xMunCarrega);
        for (const TInfDocCollectionItem* doc : d.infDoc) {
          TOrvoXmlNode* gd = Grupo(g, "infDoc");
          Campo(gd, tcInt, "HP07", "cMunDescarga", 7, 7, kObrigatorio, doc->cMunDescarga);
          Campo(gd, tcStr, "HP08", "xMunDescarga", 2, 60, kObrigatorio, doc->xMunDescarga);
          Campo(gd, tcStr, "HP09", "chNFe", 44, 44, kObrigatorio, doc->chNFe);
        }
        LimiteDeOcorrencias(d.infDoc.Count(), "infDoc");
        break;
      }
      case tePagamentoOperacao: {
        TOrvoXmlNode* g = abrir("evPagtoOperMDFe");
        Protocolo(g);
        TOrvoXmlNode* viagens = Grupo(g, "infViagens");
        Campo(viagens, tcInt, "EP04", "qtdViagens", 5, 5, kObrigatorio, d.infViagens.qtdViagens);
        Campo(viagens, tcInt, "EP04", "nroViagem", 5, 5, kObrigatorio, d.infViagens.nroViagem);
        Pagamentos(g);
        break;
      }
      case teConfirmaServMDFe: Protocolo(abrir("evConfirmaServMDFe")); break;
      case teAlteracaoPagtoServMDFe: {
        TOrvoXmlNode* g = abrir("evAlteracaoPagtoServMDFe");
        Protocolo(g);
        Pagamentos(g);
        break;
      }
      default: break;  // a type outside the MDF-e events leaves detEvento empty
    }
  }

  void Pagamentos(TOrvoXmlNode* pai) {
    for (const TinfPagCollectionItem* pag : d.infPag) Pagamento(Grupo(pai, "infPag"), *pag);
    LimiteDeOcorrencias(d.infPag.Count(), "infPag");
  }

  void Pagamento(TOrvoXmlNode* g, const TinfPagCollectionItem& pag) {
    Campo(g, tcStr, "HP07", "xNome", 2, 60, kOpcional, pag.xNome, "Razão social ou Nome");
    if (!pag.idEstrangeiro.empty())
      Campo(g, tcStr, "HP07", "idEstrangeiro", 2, 20, kOpcional, pag.idEstrangeiro, "Identificação do Estrangeiro");
    else
      g->AppendChild(w.IncluirCNPJCPF("EP11", "EP12", pag.CNPJCPF, true, false));
    for (const TCompCollectionItem* comp : pag.Comp) {
      TOrvoXmlNode* gc = Grupo(g, "Comp");
      Campo(gc, tcStr, "HP07", "tpComp", 2, 2, kObrigatorio, CompParaTexto(comp->tpComp),
            "Tipo de Componente de Pagamento do Frete");
      Campo(gc, tcDe2, "HP08", "vComp", 1, 15, kObrigatorio, comp->vComp, "Valor do Componente de Pagamento do Frete");
      Campo(gc, tcStr, "HP09", "xComp", 2, 60, kOpcional, comp->xComp,
            "Descrição do Componente de Pagamento do Frete (Outros)");
    }
    LimiteDeOcorrencias(pag.Comp.Count(), "Comp");
    Campo(g, tcDe2, "HP08", "vContrato", 1, 15, kObrigatorio, pag.vContrato, "Valor do Contrato");
    Campo(g, tcStr, "HP09", "indPag", 1, 1, kObrigatorio, IndPagParaTexto(pag.indPag),
          "Indicador da forma de pagamento");
    Campo(g, tcDe2, "HP08", "vAdiant", 1, 15, kOpcional, pag.vAdiant, "Valor do Adiantamento");
    if (pag.indAntecipaAdiant == TIndicador::tiSim)
      Campo(g, tcStr, "HP08", "indAntecipaAdiant", 1, 1, kObrigatorio, "1");
    // Instalments belong to a payment in instalments only.
    if (pag.indPag == TIndPag::ipPrazo) {
      for (const TInfPrazoCollectionItem* prazo : pag.infPrazo) {
        TOrvoXmlNode* gp = Grupo(g, "infPrazo");
        Campo(gp, tcStr, "HP07", "nParcela", 3, 3, kObrigatorio, ComZeros(prazo->nParcela, 3), "Numero da Parcela");
        Campo(gp, tcDat, "HP08", "dVenc", 10, 10, kObrigatorio, Data(prazo->dVenc), "Data de vencimento");
        Campo(gp, tcDe2, "HP09", "vParcela", 1, 15, kObrigatorio, prazo->vParcela, "Valor da Parcela");
      }
      LimiteDeOcorrencias(pag.infPrazo.Count(), "infPrazo");
    }
    Campo(g, tcStr, "HP08", "tpAntecip", 1, 1, kOpcional, TpAntecipParaTexto(pag.tpAntecip),
          "Tipo de Permissão de Antecipação das parcelas");
    // One way to pay: PIX, else the payment institution, else the bank and branch.
    TOrvoXmlNode* banco = Grupo(g, "infBanc");
    const TinfBanc& b = pag.infBanc;
    if (!b.PIX.empty()) {
      Campo(banco, tcStr, "HP19", "PIX", 2, 60, kObrigatorio, b.PIX);
    } else if (!b.CNPJIPEF.empty()) {
      Campo(banco, tcStr, "HP19", "CNPJIPEF", 14, 14, kObrigatorio, b.CNPJIPEF,
            "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
      Campo(banco, tcStr, "HP19", "codBanco", 3, 5, kObrigatorio, b.codBanco, "Código do Banco");
      Campo(banco, tcStr, "HP19", "codAgencia", 1, 10, kObrigatorio, b.codAgencia, "Código da Agência");
    }
  }

  TEventoMDFe& w;
  TInfEvento& e;
  const TDetEvento& d;
};

}  // namespace

TEventoMDFe::TEventoMDFe() = default;
TEventoMDFe::~TEventoMDFe() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TEventoMDFe::CriarOpcoes() {
  return std::make_unique<dfe::TOrvoXmlWriterOptions>();
}

bool TEventoMDFe::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  TInfEventoCollectionItem& item = *Evento.Items(0);
  auto raiz = NovoElemento("eventoMDFe", kNamespaceMDFe);
  raiz->SetAttribute("versao", Versao);
  TOrvoXmlNode* evento = raiz.get();
  Document().SetRoot(std::move(raiz));
  evento->AppendChild(EscritorDeEvento(*this, item.InfEvento).InfEvento());
  if (!item.signature.URI.empty()) evento->AppendChild(MontarAssinatura(item.signature));
  XmlEnvio = foundation::TrocarQuebrasDeLinha(Document().Xml(), "");
  return true;
}

std::string TEventoMDFe::ObterNomeArquivo(TOrvoTipoEvento tpEvento) {
  const auto daChave = [&](std::string_view sufixo) { return Evento.Items(0)->InfEvento.chMDFe + std::string(sufixo); };
  switch (tpEvento) {
    case teCancelamento: return daChave("-can-eve.xml");
    case teEncerramento: return daChave("-ped-eve.xml");
    case teInclusaoCondutor:
    case teInclusaoDFe: return daChave("-inc-eve.xml");
    case tePagamentoOperacao: return daChave("-pag-eve.xml");
    case teConfirmaServMDFe: return daChave("-ser-eve.xml");
    case teAlteracaoPagtoServMDFe: return daChave("-alt-eve.xml");
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace orvo::mdfe
