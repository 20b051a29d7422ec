// cte/xml/cte_xml_reader_gtve.cpp — the values carried by a GTV-e (detGTV) and the groups of the
// simplified CT-e: its deliveries (det, with their places, values, components, NF-e keys and
// previous CT-e) and its transport-mode group.
#include "cte/xml/cte_xml_reader.h"

namespace orvo::cte {

// ---- GTV-e -----------------------------------------------------------------------------------------

void TCTeXmlReader::LerDetGTV(TNode ANode) {
  if (!ANode) return;
  TdetGTV& det = CTe->detGTV;
  det.qCarga = Decimal(ANode, "qCarga");
  det.infEspecie.Clear();
  for (TNode no : Filhos(ANode, "infEspecie")) {
    TinfEspecieCollectionItem& e = *det.infEspecie.New();
    e.tpEspecie = Codigo(TextoParaEspecieCTe, no, "tpEspecie");
    e.vEspecie = Decimal(no, "vEspecie");
    e.tpNumerario = Codigo(TextoParaTipoNumerarioCTe, no, "tpNumerario");
    e.xMoedaEstr = Texto(no, "xMoedaEstr");
  }
  det.infVeiculo.Clear();
  for (TNode no : Filhos(ANode, "infVeiculo")) {
    TinfVeiculoCollectionItem& v = *det.infVeiculo.New();
    v.placa = Texto(no, "placa");
    v.UF = Texto(no, "UF");
    v.RNTRC = Texto(no, "RNTRC");
  }
}

// ---- Simplified CT-e -----------------------------------------------------------------------------------

void TCTeXmlReader::LerDet(TNode infCte) {
  CTe->det.Clear();
  for (TNode no : Filhos(infCte, "det")) {
    TdetCollectionItem& det = *CTe->det.New();
    det.cMunIni = Inteiro(no, "cMunIni");
    det.xMunIni = Texto(no, "xMunIni");
    det.cMunFim = Inteiro(no, "cMunFim");
    det.xMunFim = Texto(no, "xMunFim");
    det.vPrest = Decimal(no, "vPrest");
    det.vRec = Decimal(no, "vRec");
    LerComp(no, det.Comp);
    LerInfNFe(no, det.infNFe);
    for (TNode ant : Filhos(no, "infDocAnt")) {
      TinfDocAntCollectionItem& doc = *det.infdocAnt.New();
      doc.chCTe = Texto(ant, "chCTe");
      doc.tpPrest = Codigo(TextoParaTipoPrestacaoCTe, ant, "tpPrest");
      for (TNode parcial : Filhos(ant, "infNFeTranspParcial")) {
        doc.infNFeTranspParcial.New()->chNFe = Texto(parcial, "chNFe");
      }
    }
  }
}

void TCTeXmlReader::LerInfModalSimp(TNode ANode) {
  if (!ANode) return;
  TinfModal& modal = CTe->infModal;
  LerRodo(Filho(ANode, "rodo"), modal.rodo);
  LerAereo(Filho(ANode, "aereo"), modal.aereo);
  LerAquav(Filho(ANode, "aquav"), modal.aquav);
}

}  // namespace orvo::cte
