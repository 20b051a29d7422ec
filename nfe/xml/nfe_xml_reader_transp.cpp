// nfe/xml/nfe_xml_reader_transp.cpp — reading of the groups after the totals: transport
// (carrier, withheld ICMS, vehicle, trailers, volumes and seals), billing and payment (by the
// layout version), intermediary, additional information, export, purchase, sugar-cane supply
// and the technical contact.
#include <string>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_do_grupo.h"
#include "dfe/xml/xml_base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/xml/nfe_xml_reader.h"

namespace orvo::nfe {

namespace {

// The day of a daily supply, its element's attribute: an absent or empty attribute is day 0;
// one that is no integer raises naming it.
int DiaDoFornecimento(const dfe::TOrvoXmlNode* dia) {
  return dfe::TCamposDoGrupo<EOrvoNFeException>::AtributoInteiro(dia, "dia", 0);
}

}  // namespace

void TNFeXmlReader::LerTransp(TNode ANode) {
  if (!ANode) return;
  TTransp& transp = NFe->Transp;
  transp.modFrete = Codigo(ANode, "modFrete", TextToModFrete);
  transp.vagao = Texto(ANode, "vagao");
  transp.balsa = Texto(ANode, "balsa");

  if (TNode no = Filho(ANode, "transporta")) {
    TTransporta& t = transp.Transporta;
    t.CNPJCPF = ObterCNPJCPF(no);
    t.xNome = Nome(no, "xNome");
    t.IE = Texto(no, "IE");
    t.xEnder = Texto(no, "xEnder");
    t.xMun = Texto(no, "xMun");
    t.UF = Texto(no, "UF");
  }
  if (TNode no = Filho(ANode, "retTransp")) {
    TretTransp& r = transp.retTransp;
    r.vServ = Decimal(no, "vServ");
    r.vBCRet = Decimal(no, "vBCRet");
    r.pICMSRet = Decimal(no, "pICMSRet");
    r.vICMSRet = Decimal(no, "vICMSRet");
    r.CFOP = Texto(no, "CFOP");
    r.cMunFG = Inteiro(no, "cMunFG");
  }
  const auto lerVeiculo = [this](TNode no, TVeiculo& veiculo) {
    veiculo.placa = Texto(no, "placa");
    veiculo.UF = Texto(no, "UF");
    veiculo.RNTC = Texto(no, "RNTC");
  };
  if (TNode no = Filho(ANode, "veicTransp")) lerVeiculo(no, transp.veicTransp);
  transp.Reboque.Clear();
  for (TNode no : ANode->Childrens().FindAll("reboque")) lerVeiculo(no, *transp.Reboque.New());
  transp.Vol.Clear();
  for (TNode no : ANode->Childrens().FindAll("vol")) LerVol(no, transp);
}

void TNFeXmlReader::LerVol(TNode ANode, TTransp& Transp) {
  TVolCollectionItem& vol = *Transp.Vol.New();
  vol.qVol = Inteiro(ANode, "qVol");
  vol.esp = Texto(ANode, "esp");
  vol.marca = Texto(ANode, "marca");
  vol.nVol = Texto(ANode, "nVol");
  vol.pesoL = Decimal(ANode, "pesoL");
  vol.pesoB = Decimal(ANode, "pesoB");
  vol.Lacres.Clear();
  for (TNode lacre : ANode->Childrens().FindAll("lacres")) vol.Lacres.New()->nLacre = Texto(lacre, "nLacre");
}

// Billing and payment are looked for among the children of infNFe by local name. From 4.00
// the payments are the detPag entries of one pag group; in the 3.x layouts each payment is a
// pag group of its own; older layouts have none.
void TNFeXmlReader::LerCobrPag(TNode ANode) {
  if (!ANode) return;
  if (TNode cobr = FilhoAnyNs(ANode, "cobr")) {
    if (TNode fat = FilhoAnyNs(cobr, "fat")) {
      TFat& f = NFe->Cobr.Fat;
      f.nFat = Texto(fat, "nFat");
      f.vOrig = Decimal(fat, "vOrig");
      f.vDesc = Decimal(fat, "vDesc");
      f.vLiq = Decimal(fat, "vLiq");
    }
    NFe->Cobr.Dup.Clear();
    for (TNode dup : cobr->Childrens().FindAll("dup")) {
      TDupCollectionItem& d = *NFe->Cobr.Dup.New();
      d.nDup = Texto(dup, "nDup");
      d.dVenc = Data(dup, "dVenc");
      d.vDup = Decimal(dup, "vDup");
    }
  }

  dfe::TOrvoXmlNodeArray entradas;
  if (Versao() >= 4.00) {
    NFe->pag.Clear();
    if (TNode pag = FilhoAnyNs(ANode, "pag")) {
      NFe->pag.vTroco = Decimal(pag, "vTroco");
      entradas = pag->Childrens().FindAllAnyNs("detPag");
    }
  } else if (Versao() >= 3.00) {
    NFe->pag.Clear();
    entradas = ANode->Childrens().FindAllAnyNs("pag");
  }

  for (TNode entrada : entradas) {
    TpagCollectionItem& p = *NFe->pag.New();
    p.indPag = TextToIndicadorPagamento(Texto(entrada, "indPag"));
    p.tPag = Codigo(entrada, "tPag", TextToTPag);
    p.xPag = Texto(entrada, "xPag");
    p.vPag = Decimal(entrada, "vPag");
    p.dPag = Data(entrada, "dPag");
    p.CNPJPag = Texto(entrada, "CNPJPag");
    p.UFPag = Texto(entrada, "UFPag");
    if (TNode card = Filho(entrada, "card")) {
      p.tpIntegra = Codigo(card, "tpIntegra", dfe::CodigoParaTpIntegra);
      p.CNPJ = Texto(card, "CNPJ");
      p.tBand = Codigo(card, "tBand", TextToTBand);
      p.cAut = Texto(card, "cAut");
      p.CNPJReceb = Texto(card, "CNPJReceb");
      p.idTermPag = Texto(card, "idTermPag");
    }
  }
}

void TNFeXmlReader::LerInfIntermed(TNode ANode) {
  if (!ANode) return;
  NFe->infIntermed.CNPJ = Texto(ANode, "CNPJ");
  NFe->infIntermed.idCadIntTran = Texto(ANode, "idCadIntTran");
}

void TNFeXmlReader::LerInfAdic(TNode ANode) {
  if (!ANode) return;
  TInfAdic& inf = NFe->InfAdic;
  inf.infAdFisco = Texto(ANode, "infAdFisco");
  inf.infCpl = Texto(ANode, "infCpl");
  // The field name is an attribute; an observation without it keeps the name empty.
  const auto lerObservacoes = [this, ANode](std::string_view grupo, auto& lista) {
    lista.Clear();
    for (TNode obs : ANode->Childrens().FindAll(grupo)) {
      auto& item = *lista.New();
      if (const dfe::TOrvoXmlAttribute* campo = obs->Attributes().GetItem("xCampo"))
        item.xCampo = dfe::ConteudoDoAtributo(campo);
      item.xTexto = Texto(obs, "xTexto");
    }
  };
  lerObservacoes("obsCont", inf.obsCont);
  lerObservacoes("obsFisco", inf.obsFisco);
  inf.procRef.Clear();
  for (TNode proc : ANode->Childrens().FindAll("procRef")) {
    TprocRefCollectionItem& item = *inf.procRef.New();
    item.nProc = Texto(proc, "nProc");
    item.indProc = Codigo(proc, "indProc", TextToIndProc);
    item.tpAto = Codigo(proc, "tpAto", TextToTpAto);
  }
}

// Both generations of the export fields are read; those a document lacks read empty.
void TNFeXmlReader::LerExporta(TNode ANode) {
  if (!ANode) return;
  TExporta& exp = NFe->exporta;
  exp.UFembarq = Texto(ANode, "UFEmbarq");
  exp.xLocEmbarq = Texto(ANode, "xLocEmbarq");
  exp.UFSaidaPais = Texto(ANode, "UFSaidaPais");
  exp.xLocExporta = Texto(ANode, "xLocExporta");
  exp.xLocDespacho = Texto(ANode, "xLocDespacho");
}

void TNFeXmlReader::LerCompra(TNode ANode) {
  if (!ANode) return;
  NFe->compra.xNEmp = Texto(ANode, "xNEmp");
  NFe->compra.xPed = Texto(ANode, "xPed");
  NFe->compra.xCont = Texto(ANode, "xCont");
}

void TNFeXmlReader::LerCana(TNode ANode) {
  if (!ANode) return;
  Tcana& cana = NFe->cana;
  cana.safra = Texto(ANode, "safra");
  cana.ref = Texto(ANode, "ref");
  cana.qTotMes = Decimal(ANode, "qTotMes");
  cana.qTotAnt = Decimal(ANode, "qTotAnt");
  cana.qTotGer = Decimal(ANode, "qTotGer");
  cana.vFor = Decimal(ANode, "vFor");
  cana.vTotDed = Decimal(ANode, "vTotDed");
  cana.vLiqFor = Decimal(ANode, "vLiqFor");
  cana.fordia.Clear();
  for (TNode dia : ANode->Childrens().FindAll("forDia")) {
    TForDiaCollectionItem& item = *cana.fordia.New();
    item.dia = DiaDoFornecimento(dia);
    item.qtde = Decimal(dia, "qtde");
  }
  cana.deduc.Clear();
  for (TNode ded : ANode->Childrens().FindAll("deduc")) {
    TDeducCollectionItem& item = *cana.deduc.New();
    item.xDed = Texto(ded, "xDed");
    item.vDed = Decimal(ded, "vDed");
  }
}

// The CSRT hash is taken as written; it is neither recomputed nor checked.
void TNFeXmlReader::LerInfRespTec(TNode ANode) {
  if (!ANode) return;
  TinfRespTec& resp = NFe->infRespTec;
  resp.CNPJ = Texto(ANode, "CNPJ");
  resp.xContato = Texto(ANode, "xContato");
  resp.email = Texto(ANode, "email");
  resp.fone = Texto(ANode, "fone");
  resp.idCSRT = Inteiro(ANode, "idCSRT");
  resp.hashCSRT = Texto(ANode, "hashCSRT");
}

}  // namespace orvo::nfe
