// nfe/xml/nfe_xml_writer_pag.cpp — the billing group cobr (invoice and instalments) and the
// payment group pag of the NF-e writer, by layout version: from 4.00 one pag with a detPag
// per payment and the change; before 4.00 (NFC-e) one pag per payment.
#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCobr() {
  TNode fat = GerarFat();
  TNFeXmlNodes dup = GerarDup();
  if (!fat && dup.empty()) return nullptr;
  TNode no = NovoElemento("cobr");
  no->AnexarFilho(std::move(fat));
  Anexar(*no, std::move(dup));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarFat() {
  const TFat& f = FNFe.Cobr.Fat;
  const Currency zero;
  if (rtl::Trim(f.nFat).empty() && !(f.vOrig > zero || f.vDesc > zero || f.vLiq > zero)) return nullptr;
  const int16_t ocorrencias = Opcoes().CamposFatObrigatorios && Versao() >= 4.00 ? 1 : 0;
  TNode no = NovoElemento("fat");
  // The invoice number is optional in the layout, and an empty element is refused: an invoice
  // given by its values alone is written without it, with no finding.
  const bool temNumero = !rtl::Trim(f.nFat).empty();
  no->AnexarFilho(GerarCampo(tcStr, "Y03", "nFat", 1, 60, temNumero ? ocorrencias : int16_t{0}, f.nFat,
                             "Número da fatura"));
  no->AnexarFilho(GerarCampo(tcDe2, "Y04", "vOrig", 1, 15, ocorrencias, Valor(f.vOrig), "Valor Original da Fatura"));
  no->AnexarFilho(GerarCampo(tcDe2, "Y05", "vDesc", 1, 15, ocorrencias, Valor(f.vDesc), "Valor do desconto"));
  no->AnexarFilho(GerarCampo(tcDe2, "Y06", "vLiq", 1, 15, ocorrencias, Valor(f.vLiq), "Valor Líquido da Fatura"));
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarDup() {
  const int16_t ocorrencias = Versao() >= 4.00 ? 1 : 0;
  TNFeXmlNodes nos;
  for (const TDupCollectionItem* d : FNFe.Cobr.Dup) {
    TNode no = NovoElemento("dup");
    no->AnexarFilho(GerarCampo(tcStr, "Y08", "nDup", 1, 60, ocorrencias, d->nDup, "Número da duplicata"));
    no->AnexarFilho(GerarCampo(tcDat, "Y09", "dVenc", 10, 10, ocorrencias, Data(d->dVenc), "Data de vencimento"));
    no->AnexarFilho(GerarCampo(tcDe2, "Y10", "vDup", 1, 15, 1, Valor(d->vDup), "Valor da duplicata"));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(FNFe.Cobr.Dup.Count(), 120, "Y07", "dup", "Numero do item");
  return nos;
}

void TNFeXmlWriter::GerarPag(TNFeXmlNodes& pag) {
  const TpagCollection& pagamentos = FNFe.pag;
  if (Versao() >= 4.00) {
    TNode no = NovoElemento("pag");
    for (const TpagCollectionItem* p : pagamentos) GerarDetPag(*no->AddChild("detPag"), *p);
    // From 4.00 every NF-e and NFC-e carries at least one payment ("90" when there is none).
    AlertarNenhumaOcorrencia(pagamentos.Count(), "YA01a", "detPag", "Grupo Detalhamento do Pagamento");
    no->AnexarFilho(GerarCampo(tcDe2, "YA09", "vTroco", 1, 15, 0, Valor(pagamentos.vTroco), "Valor do Pagamento"));
    pag.push_back(std::move(no));
  } else {
    for (const TpagCollectionItem* p : pagamentos) {
      TNode no = NovoElemento("pag");
      GerarDetPag(*no, *p);
      pag.push_back(std::move(no));
    }
  }
  AlertarOcorrencias(pagamentos.Count(), 100, "YA01", "pag");
}

void TNFeXmlWriter::GerarDetPag(dfe::TOrvoXmlNode& no, const TpagCollectionItem& p) {
  if (Versao() >= 4.00) {
    no.AnexarFilho(GerarCampo(tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoToText(p.indPag),
                              "Indicador da forma de pagamento"));
  }
  no.AnexarFilho(GerarCampo(tcStr, "YA02", "tPag", 2, 2, 1, TPagToText(p.tPag), "Forma de Pagamento"));
  no.AnexarFilho(GerarCampo(tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento"));
  no.AnexarFilho(GerarCampo(tcDe2, "YA03", "vPag", 1, 15, 1, Valor(p.vPag), "Valor do Pagamento"));
  no.AnexarFilho(GerarCampo(tcDat, "YA03a", "dPag", 10, 10, 0, Data(p.dPag),
                            "Data de pagamento do Documento de Arrecadação"));
  // The transaction's CNPJ and its state go together: one given requires the other.
  if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
    no.AnexarFilho(GerarCampo(tcStr, "YA03c", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento"));
    no.AnexarFilho(GerarCampo(tcStr, "YA03d", "UFPag", 2, 2, 1, p.UFPag,
                              "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"));
  }
  if (p.tpIntegra == TtpIntegra::tiNaoInformado) return;
  dfe::TOrvoXmlNode* card = no.AddChild("card");
  card->AnexarFilho(GerarCampo(tcStr, "YA04a", "tpIntegra", 1, 1, 1, dfe::TpIntegraParaTexto(p.tpIntegra),
                               "Tipo de Integração para pagamento"));
  card->AnexarFilho(GerarCampo(tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)"));
  card->AnexarFilho(GerarCampo(tcStr, "YA06", "tBand", 2, 2, 0, TBandToText(p.tBand),
                               "Bandeira da Operadora de Cartão"));
  card->AnexarFilho(GerarCampo(tcStr, "YA07", "cAut", 1, 128, 0, p.cAut, "Número da Autorização"));
  card->AnexarFilho(GerarCampo(tcStr, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb,
                               "CNPJ do beneficiário do pagamento"));
  card->AnexarFilho(GerarCampo(tcStr, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag,
                               "Identificador do terminal de pagamento"));
}

}  // namespace orvo::nfe
