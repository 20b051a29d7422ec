#include "nfe/events/nfe_env_evento.h"

#include <cstdio>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_evento_grupos.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;

constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr std::string_view kCondicoesAtorInteressado =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";
// descEvento is one of the texts each event's layout enumerates; the longest of them (the
// request for appropriation of credit that depends on the acquirer) has 98 characters.
constexpr int16_t kTamanhoMaximoDescEvento = 98;
constexpr int16_t kObrigatorio = 1;
constexpr int16_t kOpcional = 0;

bool Manifestacao(TOrvoTipoEvento tipo) {
  return tipo == teManifDestConfirmacao || tipo == teManifDestCiencia || tipo == teManifDestDesconhecimento ||
         tipo == teManifDestOperNaoRealizada;
}

// The types whose texts carry accents that the layout keeps.
bool MantemAcentos(TOrvoTipoEvento tipo) {
  return tipo == teAtorInteressadoNFe || tipo == teCancConcFinanceira ||
         (tipo >= tePagIntegLibCredPresAdq && tipo <= teAtualizacaoDataPrevisaoEntrega);
}

// A date-time of the layout with the zone offset it was read with, or, for an event made here,
// the zone of the state by the time-zone setting.
std::string DataHoraComFuso(rtl::TDateTime dataHora, const std::string& fuso, std::string_view uf) {
  return foundation::DataHoraComFusoLidoOuDoEstado(dataHora, fuso, uf);
}

std::string DataHoraComFusoDoOrgao(rtl::TDateTime dataHora, const std::string& fuso, int cOrgao) {
  return DataHoraComFuso(dataHora, fuso, foundation::CodigoParaSiglaUF(cOrgao));
}

// The sequence number written with at least two digits.
std::string SequenciaDoEvento(int nSeqEvento) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%.2d", nSeqEvento);
  return texto;
}

rtl::Variant Data(rtl::TDateTime data) { return rtl::Variant::FromDateTime(data); }

// Writes one event of the batch into the writer's document.
class EscritorDeEvento {
 public:
  EscritorDeEvento(TEventoNFe& escritor, TInfEventoCollectionItem& item)
      : w(escritor), e(item.InfEvento), d(item.InfEvento.detEvento) {}

  std::unique_ptr<TOrvoXmlNode> Evento(const dfe::TSignature& assinatura) {
    e.id = "ID" + e.TipoEvento() + foundation::FiltrarDigitos(e.chNFe) + SequenciaDoEvento(e.nSeqEvento);
    if (rtl::Utf8Length(e.id) < 54) w.RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");
    auto evento = w.NovoElemento("evento", kNamespaceNFe);
    evento->SetAttribute("versao", w.Versao);
    InfEvento(evento.get());
    if (!assinatura.URI.empty()) evento->AppendChild(w.MontarAssinatura(assinatura));
    return evento;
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
  // A CNPJ (14 digits) or a CPF field, checked after it is written.
  void CNPJouCPF(TOrvoXmlNode* pai, std::string_view idCNPJ, std::string_view idCPF, const std::string& documento) {
    const bool cnpj = rtl::Utf8Length(documento) == 14;
    const std::string_view id = cnpj ? idCNPJ : idCPF;
    const std::string_view tag = cnpj ? "CNPJ" : "CPF";
    const std::string_view descricao = cnpj ? "CNPJ(MF)" : "CPF";
    Campo(pai, tcStr, id, tag, cnpj ? 14 : 11, cnpj ? 14 : 11, kObrigatorio, documento, descricao);
    if (!(cnpj ? dfe::CNPJValido(documento) : dfe::CPFValido(documento)))
      w.RegistrarAlerta(id, tag, descricao, dfe::kMsgConteudoInvalido);
  }

  void InfEvento(TOrvoXmlNode* evento) {
    auto inf = w.NovoElemento("infEvento");
    inf->SetAttribute("Id", e.id);
    TOrvoXmlNode* p = inf.get();
    Campo(p, tcInt, "HP08", "cOrgao", 1, 2, kObrigatorio, e.cOrgao());
    Campo(p, tcStr, "HP09", "tpAmb", 1, 1, kObrigatorio, dfe::TipoAmbienteParaCodigo(e.tpAmb),
          "Identificação do Ambiente");
    Autor(p);
    Campo(p, tcStr, "HP12", "chNFe", 44, 44, kObrigatorio, e.chNFe, "Chave do DFe");
    if (!dfe::ChaveAcessoValida(e.chNFe)) w.RegistrarAlerta("HP12", "chNFe", "", "Chave de NF-e inválida");
    Campo(p, tcStr, "HP13", "dhEvento", 1, 50, kObrigatorio,
          DataHoraComFusoDoOrgao(e.dhEvento, e.dhEventoFuso, e.cOrgao()));
    Campo(p, tcInt, "HP14", "tpEvento", 6, 6, kObrigatorio, e.TipoEvento());
    Campo(p, tcInt, "HP15", "nSeqEvento", 1, 2, kObrigatorio, e.nSeqEvento);
    Campo(p, tcStr, "HP16", "verEvento", 1, 4, kObrigatorio, w.Versao);
    // The detail of the types whose texts carry accents is written with them, and the option
    // is given back for the events and batches that follow.
    dfe::TOrvoXmlWriterOptions& opcoes = w.Opcoes();
    const bool retirarAcentos = opcoes.RetirarAcentos;
    if (MantemAcentos(e.tpEvento)) opcoes.RetirarAcentos = false;
    {
      rtl::ScopeExit restaurar([&]() noexcept { opcoes.RetirarAcentos = retirarAcentos; });
      DetEvento(p);
    }
    evento->AppendChild(std::move(inf));
  }

  // The author: its own document, else the issuer's from the key. An issuer identified by CPF
  // (series 910 to 969) signs with the CPF held in the last eleven digits, except in the
  // recipient's manifestations.
  void Autor(TOrvoXmlNode* inf) {
    std::string documento = foundation::FiltrarDigitos(e.CNPJ);
    if (documento.empty()) documento = dfe::CNPJCPFDaChave(e.chNFe);
    const int64_t serie = dfe::SerieDaChave(e.chNFe);
    if (rtl::Utf8Length(documento) == 14 && serie >= 910 && serie <= 969 && !Manifestacao(e.tpEvento))
      documento = rtl::Utf8Copy(documento, 4, 11);
    CNPJouCPF(inf, "HP10", "HP11", documento);
  }

  TOrvoXmlNode* AbrirDetalhe(TOrvoXmlNode* inf, std::string_view idDescricao) {
    TOrvoXmlNode* det = Grupo(inf, "detEvento");
    det->SetAttribute("versao", w.Versao);
    Campo(det, tcStr, idDescricao, "descEvento", 4, kTamanhoMaximoDescEvento, kObrigatorio, e.DescEvento());
    return det;
  }

  // cOrgaoAutor, tpAutor and verAplic.
  void BlocoDoAutor(TOrvoXmlNode* det, std::string_view idOrgao, std::string_view idTpAutor, const std::string& tpAutor,
                    std::string_view idVerAplic) {
    Campo(det, tcInt, idOrgao, "cOrgaoAutor", 1, 2, kObrigatorio, d.cOrgaoAutor);
    Campo(det, tcStr, idTpAutor, "tpAutor", 1, 1, kObrigatorio, tpAutor);
    Campo(det, tcStr, idVerAplic, "verAplic", 1, 20, kObrigatorio, d.verAplic);
  }

  void DetEvento(TOrvoXmlNode* inf) {
    switch (e.tpEvento) {
      case teCCe: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcStr, "HP20", "xCorrecao", 15, 1000, kObrigatorio, d.xCorrecao);
        Campo(det, tcStr, "HP20a", "xCondUso", 1, 5000, kObrigatorio, d.xCondUso());
        break;
      }
      case teCancelamento: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcStr, "HP20", "nProt", 15, 17, kObrigatorio, d.nProt);
        Campo(det, tcStr, "HP21", "xJust", 15, 255, kObrigatorio, d.xJust);
        break;
      }
      case teManifDestConfirmacao:
      case teManifDestCiencia: AbrirDetalhe(inf, "HP19"); break;
      case teManifDestDesconhecimento:
      case teManifDestOperNaoRealizada: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcStr, "HP20", "xJust", 15, 255,
              e.tpEvento == teManifDestOperNaoRealizada ? kObrigatorio : kOpcional, d.xJust);
        break;
      }
      case teEPECNFe: EPEC(AbrirDetalhe(inf, "HP19")); break;
      case tePedProrrog1:
      case tePedProrrog2: PedidoDeProrrogacao(AbrirDetalhe(inf, "HP19")); break;
      case teCanPedProrrog1:
      case teCanPedProrrog2: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcStr, "HP20", "idPedidoCancelado", 54, 54, kObrigatorio, d.idPedidoCancelado);
        Campo(det, tcStr, "HP21", "nProt", 15, 17, kObrigatorio, d.nProt);
        break;
      }
      case teCancSubst: CancelamentoPorSubstituicao(AbrirDetalhe(inf, "HP19")); break;
      case teComprEntregaNFe: ComprovanteDeEntrega(AbrirDetalhe(inf, "HP19")); break;
      case teCancComprEntregaNFe: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        BlocoDoAutor(det, "HP20", "HP21", "1", "HP22");
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 17, kObrigatorio, d.nProtEvento);
        break;
      }
      case teAtorInteressadoNFe: AtorInteressado(AbrirDetalhe(inf, "HP19")); break;
      case teInsucessoEntregaNFe: InsucessoNaEntrega(AbrirDetalhe(inf, "HP19")); break;
      case teCancInsucessoEntregaNFe: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcInt, "P20", "cOrgaoAutor", 1, 2, kObrigatorio, d.cOrgaoAutor);
        Campo(det, tcStr, "P21", "verAplic", 1, 20, kObrigatorio, d.verAplic);
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 17, kObrigatorio, d.nProtEvento);
        break;
      }
      case teConcFinanceira: ConciliacaoFinanceira(AbrirDetalhe(inf, "P19")); break;
      case teCancConcFinanceira: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "P19");
        Campo(det, tcStr, "P22", "verAplic", 1, 20, kObrigatorio, d.verAplic);
        Campo(det, tcStr, "P23", "nProtEvento", 15, 17, kObrigatorio, d.nProtEvento);
        break;
      }
      case teAtualizacaoDataPrevisaoEntrega: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "P19");
        BlocoDoAutor(det, "P20", "P21", TpAutorToText(d.tpAutor), "P22");
        Campo(det, tcDat, "P23", "dPrevEntrega", 10, 10, kObrigatorio, Data(d.dPrevEntrega));
        break;
      }
      case teCancGenerico: {
        TOrvoXmlNode* det = AbrirDetalhe(inf, "HP19");
        Campo(det, tcInt, "HP20", "cOrgaoAutor", 1, 2, kObrigatorio, d.cOrgaoAutor);
        Campo(det, tcStr, "P21", "verAplic", 1, 20, kObrigatorio, d.verAplic);
        Campo(det, tcStr, "HP22", "tpEventoAut", 6, 6, kObrigatorio, d.tpEventoAut);
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 17, kObrigatorio, d.nProtEvento);
        break;
      }
      default:
        if (e.tpEvento >= tePagIntegLibCredPresAdq && e.tpEvento <= teManifPedTransfCredCBSSucessao)
          EventoDaReforma(AbrirDetalhe(inf, "P19"));
        break;  // a type without a detail ends its infEvento with verEvento
    }
  }

  // ---- Classic details --------------------------------------------------------------

  void EPEC(TOrvoXmlNode* det) {
    const std::string digitos = foundation::FiltrarDigitos(e.chNFe);
    const bool nfe = digitos.size() > 20 && digitos.substr(20, 2) == "55";
    Campo(det, tcInt, "HP20", "cOrgaoAutor", 1, 2, kObrigatorio, d.cOrgaoAutor);
    Campo(det, tcStr, "HP21", "tpAutor", 1, 1, kObrigatorio, "1");
    Campo(det, tcStr, "HP22", "verAplic", 1, 20, kObrigatorio, d.verAplic);
    Campo(det, tcStr, "HP23", "dhEmi", 1, 50, kObrigatorio,
          DataHoraComFusoDoOrgao(d.dhEmi, d.dhEmiFuso, d.cOrgaoAutor));
    Campo(det, tcStr, "HP24", "tpNF", 1, 1, kObrigatorio, dfe::TipoNFeParaCodigo(d.tpNF));
    Campo(det, tcStr, "HP25", "IE", 2, 14, kObrigatorio, d.IE);
    const TDestinatario& dest = d.dest;
    // A model-55 recipient always, with the totals inside; an NFC-e recipient only when it is
    // identified, the totals then following it.
    if (nfe || (!dest.UF.empty() && (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty()))) {
      TOrvoXmlNode* g = Grupo(det, "dest");
      Campo(g, tcStr, "HP27", "UF", 2, 2, kObrigatorio, dest.UF);
      if (!dest.idEstrangeiro.empty() || dest.UF == "EX")
        Campo(g, tcStr, "HP30", "idEstrangeiro", 5, 20, kObrigatorio, dest.idEstrangeiro);
      else
        CNPJouCPF(g, "HP28", "HP29", foundation::FiltrarDigitos(dest.CNPJCPF));
      if (nfe) {
        Campo(g, tcStr, "HP31", "IE", 2, 14, kOpcional, dest.IE);
        Totais(g, true);
      }
    }
    if (!nfe) Totais(det, false);
  }

  void Totais(TOrvoXmlNode* pai, bool comST) {
    Campo(pai, tcDe2, "HP32", "vNF", 1, 15, kObrigatorio, d.vNF.ToDouble(), "Valor Total do DF-e");
    Campo(pai, tcDe2, "HP33", "vICMS", 1, 15, kObrigatorio, d.vICMS.ToDouble(), "Valor do ICMS");
    if (comST)
      Campo(pai, tcDe2, "HP34", "vST", 1, 15, kObrigatorio, d.vST.ToDouble(),
            "Valor TOTAL Icms substituição Tributária");
  }

  void PedidoDeProrrogacao(TOrvoXmlNode* det) {
    Campo(det, tcStr, "HP20", "nProt", 15, 17, kObrigatorio, d.nProt);
    for (const TitemPedidoCollectionItem* item : d.itemPedido) {
      TOrvoXmlNode* g = Grupo(det, "itemPedido");
      g->SetAttribute("numItem", std::to_string(item->numItem));
      Campo(g, tcDe2, "HP22", "qtdeItem", 1, 15, kObrigatorio, item->qtdeItem.ToDouble());
    }
    LimiteDeOcorrencias(d.itemPedido.Count(), 990, "itemPedido");
  }

  void CancelamentoPorSubstituicao(TOrvoXmlNode* det) {
    BlocoDoAutor(det, "HP20", "HP21", "1", "HP22");
    Campo(det, tcStr, "HP23", "nProt", 15, 17, kObrigatorio, d.nProt);
    Campo(det, tcStr, "HP24", "xJust", 15, 255, kObrigatorio, d.xJust);
    Campo(det, tcStr, "HP25", "chNFeRef", 44, 44, kObrigatorio, d.chNFeRef, "Chave do DFe");
    if (!dfe::ChaveAcessoValida(d.chNFeRef))
      w.RegistrarAlerta("HP25", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
  }

  void ComprovanteDeEntrega(TOrvoXmlNode* det) {
    BlocoDoAutor(det, "HP20", "HP21", "1", "HP22");
    Campo(det, tcStr, "HP23", "dhEntrega", 25, 25, kObrigatorio,
          DataHoraComFusoDoOrgao(d.dhEntrega, d.dhEntregaFuso, d.cOrgaoAutor), "Data de emissão");
    Campo(det, tcStr, "HP24", "nDoc", 2, 20, kObrigatorio, d.nDoc);
    Campo(det, tcStr, "HP25", "xNome", 2, 60, kObrigatorio, d.xNome);
    Campo(det, tcDe6, "HP26", "latGPS", 1, 10, kOpcional, d.latGPS);
    Campo(det, tcDe6, "HP27", "longGPS", 1, 11, kOpcional, d.longGPS);
    Campo(det, tcStr, "HP28", "hashComprovante", 28, 28, kObrigatorio, d.hashComprovante);
    Campo(det, tcStr, "HP29", "dhHashComprovante", 25, 25, kObrigatorio,
          DataHoraComFusoDoOrgao(d.dhHashComprovante, d.dhHashComprovanteFuso, d.cOrgaoAutor), "Data de emissão");
  }

  void AtorInteressado(TOrvoXmlNode* det) {
    BlocoDoAutor(det, "HP20", "HP21", TpAutorToText(d.tpAutor), "HP22");
    for (const TautXMLCollectionItem* item : d.autXML)
      Grupo(det, "autXML")->AppendChild(w.IncluirCNPJCPF("HP24", "HP25", item->CNPJCPF, true, true));
    LimiteDeOcorrencias(d.autXML.Count(), 1, "autXML");
    Campo(det, tcStr, "HP27", "tpAutorizacao", 1, 1, kOpcional, TpAutorizacaoToText(d.tpAutorizacao));
    if (d.tpAutorizacao == TAutorizacao::taPermite)
      Campo(det, tcStr, "HP28", "xCondUso", 1, 255, kObrigatorio, kCondicoesAtorInteressado);
  }

  void InsucessoNaEntrega(TOrvoXmlNode* det) {
    Campo(det, tcInt, "P20", "cOrgaoAutor", 1, 2, kObrigatorio, d.cOrgaoAutor);
    Campo(det, tcStr, "P21", "verAplic", 1, 20, kObrigatorio, d.verAplic);
    Campo(det, tcStr, "P30", "dhTentativaEntrega", 1, 50, kObrigatorio,
          DataHoraComFuso(d.dhTentativaEntrega, d.dhTentativaEntregaFuso, d.UF));
    Campo(det, tcInt, "P31", "nTentativa", 3, 3, kOpcional, d.nTentativa);
    Campo(det, tcStr, "P32", "tpMotivo", 1, 1, kObrigatorio, TpMotivoToText(d.tpMotivo));
    if (d.tpMotivo == TtpMotivo::tmOutro) Campo(det, tcStr, "P33", "xJustMotivo", 25, 250, kOpcional, d.xJustMotivo);
    Campo(det, tcDe6, "P34", "latGPS", 1, 10, kOpcional, d.latGPS);
    Campo(det, tcDe6, "P35", "longGPS", 1, 11, kOpcional, d.longGPS);
    // A SHA-1 digest of 20 bytes, written in base64: 28 characters.
    Campo(det, tcStr, "P36", "hashTentativaEntrega", 28, 28, kObrigatorio, d.hashTentativaEntrega);
    Campo(det, tcStr, "P37", "dhHashTentativaEntrega", 25, 25, kOpcional,
          DataHoraComFuso(d.dhHashTentativaEntrega, d.dhHashTentativaEntregaFuso, d.UF));
  }

  void ConciliacaoFinanceira(TOrvoXmlNode* det) {
    Campo(det, tcStr, "P20", "verAplic", 1, 20, kObrigatorio, d.verAplic);
    for (const TdetPagCollectionItem* pag : d.detPag) {
      TOrvoXmlNode* g = Grupo(det, "detPag");
      Campo(g, tcStr, "P22", "indPag", 1, 1, kOpcional, IndPagToText(pag->indPag), "Indicador da forma de pagamento");
      Campo(g, tcStr, "P23", "tPag", 2, 2, kObrigatorio, TPagToText(pag->tPag), "Forma de Pagamento");
      Campo(g, tcStr, "P24", "xPag", 2, 60, kOpcional, pag->xPag, "Descrição da forma de Pagamento");
      Campo(g, tcDe2, "P25", "vPag", 1, 15, kObrigatorio, pag->vPag.ToDouble(), "Valor do Pagamento");
      Campo(g, tcDat, "P26", "dPag", 10, 10, kObrigatorio, Data(pag->dPag),
            "Data de pagamento do Documento de Arrecadação");
      if (!pag->CNPJPag.empty() || !pag->UFPag.empty()) {
        Campo(g, tcStr, "P28", "CNPJPag", 14, 14, kObrigatorio, pag->CNPJPag, "CNPJ Transacional do Pagamento");
        Campo(g, tcStr, "P29", "UFPag", 2, 2, kObrigatorio, pag->UFPag,
              "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
        Campo(g, tcStr, "P30", "CNPJIF", 14, 14, kOpcional, pag->CNPJIF,
              "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
        Campo(g, tcStr, "P31", "tBand", 2, 2, kOpcional, TBandToText(pag->tBand), "Bandeira da Operadora de Cartão");
        Campo(g, tcStr, "P32", "cAut", 1, 128, kOpcional, pag->cAut, "Número da Autorização");
      }
      if (!pag->CNPJReceb.empty() || !pag->UFReceb.empty()) {
        Campo(g, tcStr, "P28", "CNPJReceb", 14, 14, kObrigatorio, pag->CNPJReceb, "CNPJ do beneficiário do pagamento");
        Campo(g, tcStr, "P29", "UFReceb", 2, 2, kObrigatorio, pag->UFReceb,
              "UF do CNPJ do estabelecimento beneficiário do pagamento.");
      }
    }
    LimiteDeOcorrencias(d.detPag.Count(), 100, "detPag");
  }

  // ---- Tax-reform details -----------------------------------------------------------

  void EventoDaReforma(TOrvoXmlNode* det) {
    // The events of the supplier's side and the credit-transfer manifestations carry the
    // author block under the IDs P20 and P21, the acquirer's under HP20 and HP21.
    const bool idsP = e.tpEvento == teImporALCZFM || e.tpEvento == tePerecPerdaRouboFurtoTranspContratFornec ||
                      e.tpEvento == teFornecNaoRealizPagAntec || e.tpEvento == teManifPedTransfCredIBSSucessao ||
                      e.tpEvento == teManifPedTransfCredCBSSucessao;
    BlocoDoAutor(det, idsP ? "P20" : "HP20", idsP ? "P21" : "HP21", TpAutorToText(d.tpAutor), "P22");
    if (detail::ComGrupoReforma(e.tpEvento, [&](const auto& grupo) { GruposDaReforma(det, grupo); })) return;
    switch (e.tpEvento) {
      case tePagIntegLibCredPresAdq: Campo(det, tcStr, "P23", "indQuitacao", 1, 1, kObrigatorio, "1"); break;
      case teSolicApropCredPres: CreditoPresumido(det); break;
      case teAceiteDebitoApuracaoNotaCredito:
        Campo(det, tcInt, "P23", "indAceitacao", 1, 2, kObrigatorio, static_cast<int>(d.indAceitacao));
        break;
      case teSolicApropCredBensServicos:
        GruposDeItens(det, "gCredito", d.gCredito, [&](TOrvoXmlNode* g, const TgCreditoCollectionItem& item) {
          Campo(g, tcDe2, "HP25", "vCredIBS", 1, 15, kObrigatorio, item.vCredIBS);
          Campo(g, tcDe2, "HP26", "vCredCBS", 1, 15, kObrigatorio, item.vCredCBS);
        });
        break;
      case teManifPedTransfCredIBSSucessao:
      case teManifPedTransfCredCBSSucessao:
        Campo(det, tcStr, "P23", "indAceitacao", 1, 1, kObrigatorio, dfe::IndAceitacaoParaTexto(d.indAceitacao));
        break;
      default: break;
    }
  }

  // One element per item, numbered by its nItem attribute, then the count check.
  template <class Item, class F>
  void GruposDeItens(TOrvoXmlNode* det, std::string_view tag, const TNFeCollection<Item>& lista, F&& preencher) {
    for (const Item* item : lista) {
      TOrvoXmlNode* g = Grupo(det, tag);
      g->SetAttribute("nItem", std::to_string(item->nItem));
      preencher(g, *item);
    }
    LimiteDeOcorrencias(lista.Count(), 990, tag);
  }

  template <class Item>
  void GruposDaReforma(TOrvoXmlNode* det, const detail::TGrupoReforma<Item>& grupo) {
    GruposDeItens(det, grupo.tag, d.*grupo.lista, [&](TOrvoXmlNode* g, const Item& item) {
      Campo(g, tcDe2, grupo.idVIBS, "vIBS", 1, 15, kObrigatorio, item.vIBS);
      Campo(g, tcDe2, grupo.idVCBS, "vCBS", 1, 15, kObrigatorio, item.vCBS);
      const auto& estoque = item.gControleEstoque;
      TOrvoXmlNode* controle = Grupo(g, "gControleEstoque");
      Campo(controle, tcDe4, grupo.idQuantidade, grupo.nomeQuantidade, 1, grupo.maxQuantidade, kObrigatorio,
            estoque.*grupo.quantidade);
      Campo(controle, tcStr, grupo.idUnidade, grupo.nomeUnidade, 1, 6, kObrigatorio, estoque.*grupo.unidade);
      if constexpr (detail::kEstoqueComValores<Item>) {
        Campo(controle, tcDe2, "P31", "vIBS", 1, 15, kObrigatorio, estoque.vIBS);
        Campo(controle, tcDe2, "P32", "vCBS", 1, 15, kObrigatorio, estoque.vCBS);
      }
      if constexpr (detail::kComDFeReferenciado<Item>) {
        TOrvoXmlNode* ref = Grupo(g, "DFeReferenciado");
        Campo(ref, tcStr, "HP31", "chaveAcesso", 1, 44, kObrigatorio, item.DFeReferenciado.chaveAcesso);
        Campo(ref, tcInt, "HP32", "nItem", 1, 3, kObrigatorio, item.DFeReferenciado.nItem);
      }
    });
  }

  void CreditoPresumido(TOrvoXmlNode* det) {
    GruposDeItens(det, "gCredPres", d.gCredPres, [&](TOrvoXmlNode* g, const TgCredPresCollectionItem& item) {
      Campo(g, tcDe2, "HP22", "vBC", 1, 15, kObrigatorio, item.vBC);
      for (auto [tag, credito] : {std::pair{"gIBS", &item.gIBS}, std::pair{"gCBS", &item.gCBS}}) {
        if (credito->cCredPres == TcCredPres::cpNenhum) continue;
        TOrvoXmlNode* gc = Grupo(g, tag);
        Campo(gc, tcStr, "HP27", "cCredPres", 2, 2, kObrigatorio, dfe::CCredPresParaTexto(credito->cCredPres),
              "Código de Classificação do Crédito Presumido");
        Campo(gc, tcDe2, "HP28", "pCredPres", 1, 7, kObrigatorio, credito->pCredPres);
        Campo(gc, tcDe2, "HP29", "vCredPres", 1, 15, kObrigatorio, credito->vCredPres);
      }
    });
  }

  TEventoNFe& w;
  TInfEvento& e;
  const TDetEvento& d;
};

}  // namespace

TEventoNFe::TEventoNFe() = default;
TEventoNFe::~TEventoNFe() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TEventoNFe::CriarOpcoes() {
  return std::make_unique<dfe::TOrvoXmlWriterOptions>();
}

bool TEventoNFe::GerarXml() {
  ListaDeAlertas.Clear();
  Document().Clear();
  auto raiz = NovoElemento("envEvento", kNamespaceNFe);
  raiz->SetAttribute("versao", Versao);
  TOrvoXmlNode* envEvento = raiz.get();
  Document().SetRoot(std::move(raiz));
  envEvento->AppendChild(GerarCampo(tcInt64, "#1", "idLote", 1, 15, kObrigatorio, idLote, "Numero do Lote"));
  for (TInfEventoCollectionItem* item : Evento)
    envEvento->AppendChild(EscritorDeEvento(*this, *item).Evento(item->signature));
  if (Evento.Count() > 20) RegistrarAlerta("#1", "evento", "", std::string(kMsgOcorrencias) + "20");
  XmlEnvio = foundation::TrocarQuebrasDeLinha(Document().Xml(), "");
  return true;
}

std::string TEventoNFe::ObterNomeArquivo(TOrvoTipoEvento tpEvento) {
  const auto doLote = [&](std::string_view sufixo) { return std::to_string(idLote) + std::string(sufixo); };
  const auto daChave = [&](std::string_view sufixo) { return Evento.Items(0)->InfEvento.chNFe + std::string(sufixo); };
  switch (tpEvento) {
    case teCCe: return doLote("-cce.xml");
    case teCancelamento:
    case teCancSubst: return doLote("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return doLote("-man-des.xml");
    case teEPECNFe: return daChave("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2: return daChave("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2: return daChave("-can-prorr.xml");
    case teComprEntregaNFe: return daChave("-comp-entr.xml");
    case teCancComprEntregaNFe: return daChave("-can-entr.xml");
    case teAtorInteressadoNFe: return daChave("-ator-inter.xml");
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace orvo::nfe
