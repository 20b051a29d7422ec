// cte/xml/cte_xml_reader_documentos.cpp — the contents of the normal CT-e and the CT-e OS
// (infCTeNorm: service, referenced documents, cargo, documents carried with their transport and
// cargo units and seals, previous documents, insurance, the transport mode, new vehicles,
// billing, GTV-e references, substitution, globalized CT-e, linked multimodal service) and the
// keys of the complement and annulment CT-e.
#include "cte/xml/cte_xml_reader.h"

#include <optional>
#include <string>

#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"

namespace orvo::cte {

namespace {

// The unit of a cargo quantity: the code's number is the unit's place in TUnidMed ("00" cubic
// metres .. "05" MMBTU); an empty code, or one outside them, names no unit.
std::optional<dfe::TUnidMed> UnidadeDeMedida(const std::string& codigo) {
  int32_t numero = 0;
  if (!foundation::ContemSoDigitos(codigo) || !rtl::TryStrToInt(codigo, numero) ||
      numero > static_cast<int>(dfe::TUnidMed::uMMBTU))
    return std::nullopt;
  return static_cast<dfe::TUnidMed>(numero);
}

}  // namespace

// ---- Contents of the normal CT-e and the CT-e OS -------------------------------------------------

void TCTeXmlReader::LerInfCTeNorm(TNode ANode) {
  if (!ANode) return;
  TInfCTeNorm& norm = CTe->infCTeNorm;
  norm.refCTeCanc = Texto(ANode, "refCTeCanc");
  if (TNode serv = Filho(ANode, "infServico")) {
    norm.infServico.xDescServ = Texto(serv, "xDescServ");
    norm.infServico.qCarga = Decimal(Filho(serv, "infQ"), "qCarga");
  }

  norm.infDocRef.Clear();
  for (TNode ref : Filhos(ANode, "infDocRef")) {
    TinfDocRefCollectionItem& item = *norm.infDocRef.New();
    item.nDoc = Texto(ref, "nDoc");
    item.serie = Texto(ref, "serie");
    item.subserie = Texto(ref, "subserie");
    item.dEmi = Data(ref, "dEmi");
    item.vDoc = Decimal(ref, "vDoc");
    item.chBPe = Texto(ref, "chBPe");
  }

  LerInfCarga(Filho(ANode, "infCarga"), norm.infCarga);
  LerInfDoc(Filho(ANode, "infDoc"));
  LerDocAnt(Filho(ANode, "docAnt"));

  norm.seg.Clear();
  for (TNode seg : Filhos(ANode, "seg")) {
    TSegCollectionItem& item = *norm.seg.New();
    item.respSeg = Codigo(TextoParaRespSeguroCTe, seg, "respSeg");
    item.xSeg = Texto(seg, "xSeg");
    item.nApol = Texto(seg, "nApol");
    item.nAver = Texto(seg, "nAver");
    item.vCarga = Decimal(seg, "vCarga");
  }

  if (TNode modal = Filho(ANode, "infModal")) {
    LerRodo(Filho(modal, "rodo"), norm.rodo);
    LerRodoOS(Filho(modal, "rodoOS"));
    LerAereo(Filho(modal, "aereo"), norm.aereo);
    LerAquav(Filho(modal, "aquav"), norm.aquav);
    LerFerrov(Filho(modal, "ferrov"));
    LerDuto(Filho(modal, "duto"));
    LerMultimodal(Filho(modal, "multimodal"));
  }

  norm.veicNovos.Clear();
  for (TNode veic : Filhos(ANode, "veicNovos")) {
    TVeicNovosCollectionItem& item = *norm.veicNovos.New();
    item.chassi = Texto(veic, "chassi");
    item.cCor = Texto(veic, "cCor");
    item.xCor = Texto(veic, "xCor");
    item.cMod = Texto(veic, "cMod");
    item.vUnit = Decimal(veic, "vUnit");
    item.vFrete = Decimal(veic, "vFrete");
  }

  LerCobr(Filho(ANode, "cobr"), norm.cobr);

  norm.infGTVe.Clear();
  for (TNode gtve : Filhos(ANode, "infGTVe")) {
    TinfGTVeCollectionItem& item = *norm.infGTVe.New();
    item.chCTe = Texto(gtve, "chCTe");
    for (TNode comp : Filhos(gtve, "Comp")) {
      TinfGTVeCompCollectionItem& c = *item.Comp.New();
      c.tpComp = Codigo(TextoParaComponenteGTVe, comp, "tpComp");
      c.vComp = Decimal(comp, "vComp");
      c.xComp = Texto(comp, "xComp");
    }
  }

  LerInfCteSub(Filho(ANode, "infCteSub"), norm.infCteSub);
  if (TNode glob = Filho(ANode, "infGlobalizado")) norm.infGlobalizado.xObs = Texto(glob, "xObs");
  if (TNode vinc = Filho(ANode, "infServVinc")) {
    TInfCTeMultimodalCollection& lista = norm.infServVinc.infCTeMultimodal;
    lista.Clear();
    for (TNode multi : Filhos(vinc, "infCTeMultimodal")) {
      lista.New()->chCTeMultimodal = Texto(multi, "chCTeMultimodal");
    }
  }
}

// The cargo of the normal CT-e or of the simplified CT-e.
void TCTeXmlReader::LerInfCarga(TNode ANode, TInfCarga& carga) {
  if (!ANode) return;
  carga.vCarga = Decimal(ANode, "vCarga");
  carga.proPred = Texto(ANode, "proPred");
  carga.xOutCat = Texto(ANode, "xOutCat");
  carga.vCargaAverb = Decimal(ANode, "vCargaAverb");
  carga.infQ.Clear();
  for (TNode q : Filhos(ANode, "infQ")) {
    TInfQCollectionItem& item = *carga.infQ.New();
    const std::optional<dfe::TUnidMed> unidade = UnidadeDeMedida(Texto(q, "cUnid"));
    if (!unidade) Campos::Invalido(q, "cUnid", Filho(q, "cUnid"));
    item.cUnid = *unidade;
    item.tpMed = Texto(q, "tpMed");
    item.qCarga = Decimal(q, "qCarga");
  }
}

// ---- Documents carried -----------------------------------------------------------------------------

void TCTeXmlReader::LerInfDoc(TNode ANode) {
  if (!ANode) return;
  TInfDoc& doc = CTe->infCTeNorm.infDoc;

  doc.infNF.Clear();
  for (TNode no : Filhos(ANode, "infNF")) {
    TInfNFCollectionItem& nf = *doc.infNF.New();
    nf.nRoma = Texto(no, "nRoma");
    nf.nPed = Texto(no, "nPed");
    nf.modelo = StrParaModeloNFCTe(Texto(no, "mod"));
    nf.serie = Texto(no, "serie");
    nf.nDoc = Texto(no, "nDoc");
    nf.dEmi = Data(no, "dEmi");
    nf.vBC = Decimal(no, "vBC");
    nf.vICMS = Decimal(no, "vICMS");
    nf.vBCST = Decimal(no, "vBCST");
    nf.vST = Decimal(no, "vST");
    nf.vProd = Decimal(no, "vProd");
    nf.vNF = Decimal(no, "vNF");
    nf.nCFOP = Inteiro(no, "nCFOP");
    nf.nPeso = Decimal(no, "nPeso");
    nf.PIN = Texto(no, "PIN");
    nf.dPrev = Data(no, "dPrev");
    LerUnidades(no, nf.infUnidTransp, nf.infUnidCarga);
  }

  LerInfNFe(ANode, doc.infNFe);

  doc.infOutros.Clear();
  for (TNode no : Filhos(ANode, "infOutros")) {
    TInfOutrosCollectionItem& outro = *doc.infOutros.New();
    outro.tpDoc = Codigo(TextoParaTipoDocumentoCTe, no, "tpDoc");
    outro.descOutros = Texto(no, "descOutros");
    outro.nDoc = Texto(no, "nDoc");
    outro.dEmi = Data(no, "dEmi");
    outro.vDocFisc = Decimal(no, "vDocFisc");
    outro.dPrev = Data(no, "dPrev");
    LerUnidades(no, outro.infUnidTransp, outro.infUnidCarga);
  }

  doc.infDCe.Clear();
  for (TNode no : Filhos(ANode, "infDCe")) doc.infDCe.New()->chave = Texto(no, "chave");
}

// The NF-e keys carried by a normal CT-e (under chave) or by a delivery of the simplified CT-e
// (under chNFe).
void TCTeXmlReader::LerInfNFe(TNode pai, TInfNFeCollection& lista) {
  lista.Clear();
  for (TNode no : Filhos(pai, "infNFe")) {
    TInfNFeCollectionItem& nfe = *lista.New();
    nfe.chave = Texto(no, "chave");
    if (nfe.chave.empty()) nfe.chave = Texto(no, "chNFe");
    nfe.PIN = Texto(no, "PIN");
    nfe.dPrev = Data(no, "dPrev");
    LerUnidades(no, nfe.infUnidTransp, nfe.infUnidCarga);
  }
}

// The transport units of a document (each with its seals and its own cargo units) and its
// cargo units: every seal list belongs to the unit that holds it.
void TCTeXmlReader::LerUnidades(TNode documento, TinfUnidTranspCollection& transp,
                                TinfUnidCargaCollection& carga) {
  for (TNode no : Filhos(documento, "infUnidTransp")) {
    TinfUnidTranspCollectionItem& u = *transp.New();
    u.tpUnidTransp = dfe::TextoParaUnidTransp(Texto(no, "tpUnidTransp"));
    u.idUnidTransp = Texto(no, "idUnidTransp");
    for (TNode lacre : Filhos(no, "lacUnidTransp")) u.lacUnidTransp.New()->nLacre = Texto(lacre, "nLacre");
    LerInfUnidCarga(no, u.infUnidCarga);
    u.qtdRat = Decimal(no, "qtdRat");
  }
  LerInfUnidCarga(documento, carga);
}

void TCTeXmlReader::LerInfUnidCarga(TNode pai, TinfUnidCargaCollection& lista) {
  for (TNode no : Filhos(pai, "infUnidCarga")) {
    TinfUnidCargaCollectionItem& u = *lista.New();
    u.tpUnidCarga = dfe::TextoParaUnidCarga(Texto(no, "tpUnidCarga"));
    u.idUnidCarga = Texto(no, "idUnidCarga");
    for (TNode lacre : Filhos(no, "lacUnidCarga")) u.lacUnidCarga.New()->nLacre = Texto(lacre, "nLacre");
    u.qtdRat = Decimal(no, "qtdRat");
  }
}

// ---- Previous documents ------------------------------------------------------------------------------

void TCTeXmlReader::LerDocAnt(TNode ANode) {
  if (!ANode) return;
  TEmiDocAntCollection& lista = CTe->infCTeNorm.docAnt.emiDocAnt;
  lista.Clear();
  for (TNode no : Filhos(ANode, "emiDocAnt")) {
    TEmiDocAntCollectionItem& emi = *lista.New();
    emi.CNPJCPF = ObterCNPJCPF(no);
    emi.IE = Texto(no, "IE");
    emi.UF = Texto(no, "UF");
    emi.xNome = Texto(no, "xNome");
    for (TNode idNo : Filhos(no, "idDocAnt")) {
      TIdDocAntCollectionItem& id = *emi.idDocAnt.New();
      for (TNode pap : Filhos(idNo, "idDocAntPap")) {
        TIdDocAntPapCollectionItem& p = *id.idDocAntPap.New();
        p.tpDoc = Codigo(TextoParaTipoDocumentoAnteriorCTe, pap, "tpDoc");
        p.serie = Texto(pap, "serie");
        p.subser = Texto(pap, "subser");
        p.nDoc = Texto(pap, "nDoc");
        p.dEmi = Data(pap, "dEmi");
      }
      for (TNode ele : Filhos(idNo, "idDocAntEle")) id.idDocAntEle.New()->chCTe = Texto(ele, "chCTe");
    }
  }
}

// ---- Complement and annulment -------------------------------------------------------------------------

// Up to 3.00 one complemented CT-e, later a list of them.
void TCTeXmlReader::LerInfCteComp(TNode infCte) {
  const dfe::TOrvoXmlNodeArray comps = Filhos(infCte, "infCteComp");
  if (CTe->infCTe.versao <= 3.00) {
    if (!comps.empty()) CTe->infCteComp.chave = Texto(comps.front(), "chCTe");
    return;
  }
  CTe->infCteComp10.Clear();
  for (TNode comp : comps) CTe->infCteComp10.New()->chCTe = Texto(comp, "chCTe");
}

void TCTeXmlReader::LerInfCteAnu(TNode ANode) {
  if (!ANode) return;
  CTe->infCteAnu.chCTe = Texto(ANode, "chCte");
  CTe->infCteAnu.dEmi = Data(ANode, "dEmi");
}

}  // namespace orvo::cte
