// cte/xml/cte_xml_writer_documentos.cpp — the documents a normal CT-e transports (paper
// invoices, NF-e keys, other documents, DC-e keys), each with its cargo and transport units and
// their seals, and the transport documents that preceded it (docAnt).
#include "cte/xml/cte_xml_writer.h"

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

}  // namespace

// ---- Documents carried -------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfDoc() {
  const TInfDoc& doc = FCTe.infCTeNorm.infDoc;
  if (doc.infNF.Count() == 0 && doc.infNFe.Count() == 0 && doc.infOutros.Count() == 0 && doc.infDCe.Count() == 0) {
    return nullptr;
  }
  TNode no = NovoElemento("infDoc");
  Anexar(*no, GerarInfNF());
  Anexar(*no, GerarInfNFe(doc.infNFe));
  Anexar(*no, GerarInfOutros());
  Anexar(*no, GerarInfDCe());
  return no;
}

void TCTeXmlWriter::ValidarPIN(const std::string& PIN, std::string_view ID) {
  if (Opcoes().ValidarInscricoes && !Vazio(PIN) && !dfe::InscricaoSuframaValida(PIN)) {
    RegistrarAlerta(ID, "PIN", "Inscrição na SUFRAMA", dfe::kMsgConteudoInvalido);
  }
}

TCTeXmlNodes TCTeXmlWriter::GerarInfNF() {
  const TInfNFCollection& lista = FCTe.infCTeNorm.infDoc.infNF;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TInfNFCollectionItem* nf : lista) {
    TNode no = NovoElemento("infNF");
    no->AppendChild(GerarCampo(tcStr, "#263", "nRoma", 1, 20, 0, nf->nRoma, "Numero do Romaneio"));
    no->AppendChild(GerarCampo(tcStr, "#264", "nPed", 1, 20, 0, nf->nPed, "Numero do Pedido"));
    no->AppendChild(
        GerarCampo(tcStr, "#265", "mod", 2, 2, 1, ModeloNFCTeParaStr(nf->modelo), "Modelo do Documento Fiscal"));
    no->AppendChild(GerarCampo(tcStr, "#266", "serie", 1, 3, 1, nf->serie, "Série do Documento Fiscal"));
    no->AppendChild(
        GerarCampo(tcStr, "#267", "nDoc", 1, 20, 1, foundation::FiltrarDigitos(nf->nDoc), "Número da Nota Fiscal"));
    no->AppendChild(GerarCampo(tcDat, "#268", "dEmi", 10, 10, 1, Data(nf->dEmi), "Data de emissão"));
    no->AppendChild(GerarCampo(tcDe2, "#269", "vBC", 1, 15, 1, Valor(nf->vBC), "Valor da BC do ICMS"));
    no->AppendChild(GerarCampo(tcDe2, "#270", "vICMS", 1, 15, 1, Valor(nf->vICMS), "Valor do ICMS"));
    no->AppendChild(GerarCampo(tcDe2, "#271", "vBCST", 1, 15, 1, Valor(nf->vBCST), "Valor da BC do ICMS ST"));
    no->AppendChild(
        GerarCampo(tcDe2, "#272", "vST", 1, 15, 1, Valor(nf->vST), "Valor do ICMS Substituição Tributária"));
    no->AppendChild(GerarCampo(tcDe2, "#273", "vProd", 1, 15, 1, Valor(nf->vProd),
                               "Valor Total Bruto dos Produtos ou Serviços"));
    no->AppendChild(GerarCampo(tcDe2, "#274", "vNF", 1, 15, 1, Valor(nf->vNF), "Valor Total do DF-e"));
    no->AppendChild(GerarCampo(tcInt, "#275", "nCFOP", 4, 4, 1, nf->nCFOP, "CFOP"));
    no->AppendChild(GerarCampo(tcDe3, "#276", "nPeso", 1, 15, 0, Valor(nf->nPeso), "Peso"));
    no->AppendChild(GerarCampo(tcStr, "#277", "PIN", 2, 9, 0, nf->PIN, "Inscrição na SUFRAMA"));
    ValidarPIN(nf->PIN, "#277");
    no->AppendChild(GerarCampo(tcDat, "#278", "dPrev", 10, 10, 0, Data(nf->dPrev), "Data prevista de entrega"));
    GerarUnidades(*no, nf->infUnidCarga, nf->infUnidTransp);
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#262", "infNF", "Informações da Nota Fiscal");
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfNFe(const TInfNFeCollection& infNFe) {
  const char* tagChave = ModeloDF == TModeloCTe::moCTeSimp ? "chNFe" : "chave";
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(infNFe.Count()));
  for (const TInfNFeCollectionItem* nfe : infNFe) {
    TNode no = NovoElemento("infNFe");
    const std::string chave = Chave(nfe->chave);
    no->AppendChild(
        GerarCampo(tcStr, "#298", tagChave, 44, 44, 1, chave, "Chave de acesso das NF-e referenciadas"));
    ValidarChave(chave, "#298", tagChave);
    no->AppendChild(GerarCampo(tcStr, "#299", "PIN", 2, 9, 0, nfe->PIN, "Inscrição na SUFRAMA"));
    ValidarPIN(nfe->PIN, "#299");
    no->AppendChild(GerarCampo(tcDat, "#300", "dPrev", 10, 10, 0, Data(nfe->dPrev), "Data prevista de entrega"));
    GerarUnidades(*no, nfe->infUnidCarga, nfe->infUnidTransp);
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(infNFe.Count(), 990, "990", "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfOutros() {
  const TInfOutrosCollection& lista = FCTe.infCTeNorm.infDoc.infOutros;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TInfOutrosCollectionItem* outro : lista) {
    TNode no = NovoElemento("infOutros");
    no->AppendChild(GerarCampo(tcStr, "#320", "tpDoc", 2, 2, 1, TipoDocumentoCTeParaTexto(outro->tpDoc),
                               "Tipo de documento originário"));
    no->AppendChild(GerarCampo(tcStr, "#321", "descOutros", 1, 100, 0, outro->descOutros, "Descrição"));
    no->AppendChild(GerarCampo(tcStr, "#322", "nDoc", 1, 20, 0, outro->nDoc, "Número do documento"));
    no->AppendChild(GerarCampo(tcDat, "#323", "dEmi", 10, 10, 0, Data(outro->dEmi), "Data de emissão"));
    no->AppendChild(GerarCampo(tcDe2, "#324", "vDocFisc", 1, 15, 0, Valor(outro->vDocFisc), "Valor do documento"));
    no->AppendChild(GerarCampo(tcDat, "#325", "dPrev", 10, 10, 0, Data(outro->dPrev), "Data prevista de entrega"));
    GerarUnidades(*no, outro->infUnidCarga, outro->infUnidTransp);
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#319", "infOutros", "informações dos demais documentos");
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfDCe() {
  const TInfDCeCollection& lista = FCTe.infCTeNorm.infDoc.infDCe;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TInfDCeCollectionItem* dce : lista) {
    TNode no = NovoElemento("infDCe");
    const std::string chave = Chave(dce->chave);
    no->AppendChild(GerarCampo(tcStr, "#298", "chave", 44, 44, 1, chave, "Chave de acesso das NF-e referenciadas"));
    ValidarChave(chave, "#298", "chave");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#297", "infDCe", "Informações da Nota Fiscal Eletrônica");
  return nos;
}

// ---- Units and seals -----------------------------------------------------------------------------

void TCTeXmlWriter::GerarUnidades(dfe::TOrvoXmlNode& pai, const TinfUnidCargaCollection& carga,
                                  const TinfUnidTranspCollection& transp) {
  Anexar(pai, GerarInfUnidCarga(carga));
  Anexar(pai, GerarInfUnidTransp(transp));
}

// The apportioned quantity: three decimals from 4.00 on, two before.
TCTeXmlWriter::TNode TCTeXmlWriter::GerarQtdRat(double qtdRat) {
  return GerarCampo(VersaoDF == TVersaoCTe::ve400 ? tcDe3 : tcDe2, "#296", "qtdRat", 1, 5, 0, qtdRat,
                    "Quantidade Rateada");
}

TCTeXmlNodes TCTeXmlWriter::GerarInfUnidCarga(const TinfUnidCargaCollection& lista) {
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TinfUnidCargaCollectionItem* u : lista) {
    TNode no = NovoElemento("infUnidCarga");
    no->AppendChild(GerarCampo(tcStr, "#292", "tpUnidCarga", 1, 1, 1, dfe::UnidCargaParaTexto(u->tpUnidCarga),
                               "Tipo de Unidade de Carga"));
    no->AppendChild(
        GerarCampo(tcStr, "#293", "idUnidCarga", 1, 20, 1, u->idUnidCarga, "Identificação da Unidade de Carga"));
    for (const TLacreCollectionItem* lacre : u->lacUnidCarga) {
      no->AppendChild(NovoElemento("lacUnidCarga"))
          ->AppendChild(GerarCampo(tcStr, "#295", "nLacre", 1, 20, 1, lacre->nLacre, "Número dos Lacres"));
    }
    no->AppendChild(GerarQtdRat(u->qtdRat));
    nos.push_back(std::move(no));
  }
  return nos;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfUnidTransp(const TinfUnidTranspCollection& lista) {
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TinfUnidTranspCollectionItem* u : lista) {
    TNode no = NovoElemento("infUnidTransp");
    no->AppendChild(GerarCampo(tcStr, "#280", "tpUnidTransp", 1, 1, 1, dfe::UnidTranspParaTexto(u->tpUnidTransp),
                               "Tipo de Unidade de Transporte"));
    no->AppendChild(GerarCampo(tcStr, "#281", "idUnidTransp", 1, 20, 1, u->idUnidTransp,
                               "Identificação da Unidade de Transporte"));
    for (const TLacreCollectionItem* lacre : u->lacUnidTransp) {
      no->AppendChild(NovoElemento("lacUnidTransp"))
          ->AppendChild(GerarCampo(tcStr, "#283", "nLacre", 1, 20, 1, lacre->nLacre, "Número dos Lacres"));
    }
    Anexar(*no, GerarInfUnidCarga(u->infUnidCarga));
    no->AppendChild(GerarQtdRat(u->qtdRat));
    nos.push_back(std::move(no));
  }
  return nos;
}

// ---- Previous transport documents ----------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDocAnt() {
  const TEmiDocAntCollection& lista = FCTe.infCTeNorm.docAnt.emiDocAnt;
  TNode no = NovoElemento("docAnt");
  for (const TEmiDocAntCollectionItem* emi : lista) no->AppendChild(GerarEmiDocAnt(*emi));
  AlertarOcorrencias(lista.Count(), 990, "990", "#345", "emiDocAnt", "Emissor do documento anterior");
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarEmiDocAnt(const TEmiDocAntCollectionItem& emi) {
  TNode no = NovoElemento("emiDocAnt");
  no->AppendChild(IncluirCNPJCPF("#346", "#347", emi.CNPJCPF, true, true));
  no->AppendChild(GerarIE(emi.IE, emi.UF));
  no->AppendChild(GerarCampo(tcStr, "#349", "UF", 2, 2, 1, emi.UF, "Sigla da UF"));
  // Checked even when empty: the issuer of a previous document always has a state.
  if (!dfe::SiglaUFValida(emi.UF)) RegistrarAlerta("#349", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  no->AppendChild(GerarCampo(tcStr, "#350", "xNome", 2, 60, 1, emi.xNome, "Razão social ou Nome"));
  for (const TIdDocAntCollectionItem* id : emi.idDocAnt) no->AppendChild(GerarIdDocAnt(*id));
  AlertarOcorrencias(emi.idDocAnt.Count(), 2, "02", "#351", "idDocAnt", "Documentos de transporte anterior");
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarIdDocAnt(const TIdDocAntCollectionItem& id) {
  TNode no = NovoElemento("idDocAnt");
  for (const TIdDocAntPapCollectionItem* pap : id.idDocAntPap) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("idDocAntPap"));
    g->AppendChild(GerarCampo(tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorCTeParaTexto(pap->tpDoc),
                              "Tipo do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcStr, "#354", "serie", 1, 3, 1, pap->serie, "Série do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcStr, "#355", "subser", 1, 2, 0, pap->subser, "Série do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcStr, "#356", "nDoc", 1, 30, 1, pap->nDoc, "Numero do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcDat, "#357", "dEmi", 10, 10, 1, Data(pap->dEmi), "Data de emissão"));
  }
  AlertarOcorrencias(id.idDocAntPap.Count(), 990, "990", "#352", "idDocAntPap",
                     "Documentos de transporte anterior de Papel");

  // The 2.00 layout names the key chave; later ones chCTe, each from its own property.
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  const char* tag = ve200 ? "chave" : "chCTe";
  for (const TIdDocAntEleCollectionItem* ele : id.idDocAntEle) {
    const std::string chave = Chave(ve200 ? ele->chave : ele->chCTe);
    no->AppendChild(NovoElemento("idDocAntEle"))
        ->AppendChild(GerarCampo(tcStr, "#359", tag, 44, 44, 1, chave, "Chave do DFe"));
    ValidarChave(chave, "#359", tag, "Chave de acesso do CT-e referenciado");
  }
  AlertarOcorrencias(id.idDocAntEle.Count(), 990, "990", "#358", "idDocAntEle",
                     "Documentos de transporte anterior eletrônicos");
  return no;
}

}  // namespace orvo::cte
