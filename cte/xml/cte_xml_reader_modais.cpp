// cte/xml/cte_xml_reader_modais.cpp — the group of each transport mode: road (with collection
// orders, toll vouchers, vehicles, seals and drivers), road of the CT-e OS, air with its
// dangerous goods, waterway with barges and containers, rail with mutual traffic, pipeline and
// multimodal. The road, air and waterway readers fill the groups of infCTeNorm and those of the
// simplified CT-e alike.
#include "cte/xml/cte_xml_reader.h"

#include "dfe/dfe_conversao.h"

namespace orvo::cte {

// ---- Road ----------------------------------------------------------------------------------------

void TCTeXmlReader::LerRodo(TNode ANode, TRodo& rodo) {
  if (!ANode) return;
  rodo.RNTRC = Texto(ANode, "RNTRC");
  rodo.dPrev = Data(ANode, "dPrev");
  rodo.lota = Codigo(TextoParaLotacaoCTe, ANode, "lota");
  rodo.CIOT = Texto(ANode, "CIOT");

  rodo.occ.Clear();
  for (TNode no : Filhos(ANode, "occ")) {
    TOccCollectionItem& occ = *rodo.occ.New();
    occ.serie = Texto(no, "serie");
    occ.nOcc = Inteiro(no, "nOcc");
    occ.dEmi = Data(no, "dEmi");
    if (TNode emi = Filho(no, "emiOcc")) {
      occ.emiOcc.CNPJ = Texto(emi, "CNPJ");
      occ.emiOcc.cInt = Texto(emi, "cInt");
      occ.emiOcc.IE = Texto(emi, "IE");
      occ.emiOcc.UF = Texto(emi, "UF");
      occ.emiOcc.fone = Texto(emi, "fone");
    }
  }

  rodo.valePed.Clear();
  for (TNode no : Filhos(ANode, "valePed")) {
    TValePedCollectionItem& vale = *rodo.valePed.New();
    vale.CNPJForn = Texto(no, "CNPJForn");
    vale.nCompra = Texto(no, "nCompra");
    vale.CNPJPg = Texto(no, "CNPJPg");
    vale.vValePed = Decimal(no, "vValePed");
  }

  rodo.veic.Clear();
  for (TNode no : Filhos(ANode, "veic")) {
    TVeicCollectionItem& veic = *rodo.veic.New();
    // The vehicle's internal code is text (up to 10 characters): letters and leading zeros stay.
    veic.cInt = Texto(no, "cInt");
    veic.RENAVAM = Texto(no, "RENAVAM");
    veic.placa = Texto(no, "placa");
    veic.UF = Texto(no, "UF");
    veic.tara = Inteiro(no, "tara");
    veic.capKG = Inteiro(no, "capKG");
    veic.capM3 = Inteiro(no, "capM3");
    veic.tpProp = Codigo(TextoParaTipoPropriedadeCTe, no, "tpProp");
    veic.tpVeic = Codigo(TextoParaTipoVeiculoCTe, no, "tpVeic");
    veic.tpRod = dfe::TextoParaTipoRodado(Texto(no, "tpRod"));
    veic.tpCar = dfe::TextoParaTipoCarroceria(Texto(no, "tpCar"));
    if (TNode prop = Filho(no, "prop")) {
      TProp& p = veic.Prop;
      p.CNPJCPF = ObterCNPJCPF(prop);
      p.RNTRC = Texto(prop, "RNTRC");
      p.xNome = Texto(prop, "xNome");
      p.IE = Texto(prop, "IE");
      p.UF = Texto(prop, "UF");
      p.tpProp = dfe::TextoParaTpProp(Texto(prop, "tpProp"));
    }
  }

  rodo.lacRodo.Clear();
  for (TNode no : Filhos(ANode, "lacRodo")) rodo.lacRodo.New()->nLacre = Texto(no, "nLacre");

  rodo.moto.Clear();
  for (TNode no : Filhos(ANode, "moto")) {
    TMotoCollectionItem& moto = *rodo.moto.New();
    moto.xNome = Texto(no, "xNome");
    moto.CPF = Texto(no, "CPF");
  }
}

void TCTeXmlReader::LerRodoOS(TNode ANode) {
  if (!ANode) return;
  TRodoOS& r = CTe->infCTeNorm.rodoOS;
  r.TAF = Texto(ANode, "TAF");
  r.NroRegEstadual = Texto(ANode, "NroRegEstadual");
  if (TNode veic = Filho(ANode, "veic")) {
    r.veic.placa = Texto(veic, "placa");
    r.veic.RENAVAM = Texto(veic, "RENAVAM");
    r.veic.UF = Texto(veic, "UF");
    if (TNode prop = Filho(veic, "prop")) {
      TPropOS& p = r.veic.prop;
      p.CNPJCPF = ObterCNPJCPF(prop);
      p.TAF = Texto(prop, "TAF");
      p.NroRegEstadual = Texto(prop, "NroRegEstadual");
      p.xNome = Texto(prop, "xNome");
      p.IE = Texto(prop, "IE");
      p.UF = Texto(prop, "UF");
      p.tpProp = dfe::TextoParaTpProp(Texto(prop, "tpProp"));
    }
  }
  if (TNode fret = Filho(ANode, "infFretamento")) {
    r.infFretamento.tpFretamento = Codigo(TextoParaTipoFretamentoCTe, fret, "tpFretamento");
    r.infFretamento.dhViagem = DataHora(fret, "dhViagem");
    r.infFretamento.dhViagemFuso = Fuso(fret, "dhViagem");
  }
}

// ---- Air -----------------------------------------------------------------------------------------

void TCTeXmlReader::LerAereo(TNode ANode, TAereo& aereo) {
  if (!ANode) return;
  aereo.nMinu = Inteiro(ANode, "nMinu");
  aereo.nOCA = Texto(ANode, "nOCA");
  aereo.dPrevAereo = Data(ANode, "dPrevAereo");
  aereo.xLAgEmi = Texto(ANode, "xLAgEmi");
  aereo.IdT = Texto(ANode, "IdT");
  if (TNode tarifa = Filho(ANode, "tarifa")) {
    aereo.tarifa.CL = Texto(tarifa, "CL");
    aereo.tarifa.cTar = Texto(tarifa, "cTar");
    aereo.tarifa.vTar = Decimal(tarifa, "vTar");
  }
  if (TNode nat = Filho(ANode, "natCarga")) {
    TNatCarga& n = aereo.natCarga;
    n.xDime = Texto(nat, "xDime");
    n.cIMP = Texto(nat, "cIMP");
    n.cinfManu.Clear();
    for (TNode manu : Filhos(nat, "cInfManu", true)) {
      n.cinfManu.New()->nInfManu =
          CodigoDoCampo(TextoParaInfManuCTe, nat, "cInfManu", manu,
                        rtl::VarToStr(ObterConteudo(manu, dfe::TOrvoTipoCampo::tcStr)));
    }
  }
  aereo.peri.Clear();
  for (TNode no : Filhos(ANode, "peri")) {
    TPeriCollectionItem& p = *aereo.peri.New();
    p.nONU = Texto(no, "nONU");
    p.qTotEmb = Texto(no, "qTotEmb");
    if (TNode tot = Filho(no, "infTotAP")) {
      p.qTotProd = Texto(tot, "qTotProd");
      p.uniAP = Codigo(TextoParaUniMedCTe, tot, "uniAP");
    }
  }
}

// ---- Waterway --------------------------------------------------------------------------------------

void TCTeXmlReader::LerAquav(TNode ANode, TAquav& aquav) {
  if (!ANode) return;
  aquav.vPrest = Decimal(ANode, "vPrest");
  aquav.vAFRMM = Decimal(ANode, "vAFRMM");
  aquav.nBooking = Texto(ANode, "nBooking");
  aquav.nCtrl = Texto(ANode, "nCtrl");
  aquav.xNavio = Texto(ANode, "xNavio");
  aquav.nViag = Texto(ANode, "nViag");
  aquav.direc = Codigo(TextoParaDirecaoCTe, ANode, "direc");
  aquav.prtEmb = Texto(ANode, "prtEmb");
  aquav.prtTrans = Texto(ANode, "prtTrans");
  aquav.prtDest = Texto(ANode, "prtDest");
  if (const std::string tpNav = Texto(ANode, "tpNav"); !tpNav.empty()) {
    aquav.tpNav = dfe::TextoParaTipoNavegacao(tpNav);
  }
  aquav.irin = Texto(ANode, "irin");

  aquav.balsa.Clear();
  for (TNode no : Filhos(ANode, "balsa")) aquav.balsa.New()->xBalsa = Texto(no, "xBalsa");

  aquav.detCont.Clear();
  for (TNode no : Filhos(ANode, "detCont")) {
    TdetContCollectionItem& cont = *aquav.detCont.New();
    cont.nCont = Texto(no, "nCont");
    for (TNode lacre : Filhos(no, "lacre")) cont.Lacre.New()->nLacre = Texto(lacre, "nLacre");
    TNode doc = Filho(no, "infDoc");
    for (TNode nf : Filhos(doc, "infNF")) {
      TInfNFAquavCollectionItem& item = *cont.infDoc.infNF.New();
      item.serie = Texto(nf, "serie");
      item.nDoc = Texto(nf, "nDoc");
      item.unidRat = Decimal(nf, "unidRat");
    }
    for (TNode nfe : Filhos(doc, "infNFe")) {
      TInfNFeAquavCollectionItem& item = *cont.infDoc.infNFe.New();
      item.chave = Texto(nfe, "chave");
      item.unidRat = Decimal(nfe, "unidRat");
    }
  }
}

// ---- Rail --------------------------------------------------------------------------------------------

// The partner railways are read only inside the mutual traffic group, where the layout has them.
void TCTeXmlReader::LerFerrov(TNode ANode) {
  if (!ANode) return;
  TFerrov& f = CTe->infCTeNorm.ferrov;
  f.tpTraf = Codigo(TextoParaTipoTrafegoCTe, ANode, "tpTraf");
  f.fluxo = Texto(ANode, "fluxo");
  f.idTrem = Texto(ANode, "idTrem");
  f.vFrete = Decimal(ANode, "vFrete");
  TNode mut = Filho(ANode, "trafMut");
  if (!mut) return;
  f.trafMut.respFat = Codigo(TextoParaTrafegoMutuoCTe, mut, "respFat");
  f.trafMut.ferrEmi = Codigo(TextoParaTrafegoMutuoCTe, mut, "ferrEmi");
  f.trafMut.vFrete = Decimal(mut, "vFrete");
  f.trafMut.chCTeFerroOrigem = Texto(mut, "chCTeFerroOrigem");
  f.ferroEnv.Clear();
  for (TNode no : Filhos(mut, "ferroEnv")) {
    TFerroEnvCollectionItem& env = *f.ferroEnv.New();
    env.CNPJ = Texto(no, "CNPJ");
    env.cInt = Texto(no, "cInt");
    env.IE = Texto(no, "IE");
    env.xNome = Texto(no, "xNome");
    if (TNode ender = Filho(no, "enderFerro")) {
      TEnderFerro& e = env.enderFerro;
      e.xLgr = Texto(ender, "xLgr");
      e.nro = Texto(ender, "nro");
      e.xCpl = Texto(ender, "xCpl");
      e.xBairro = Texto(ender, "xBairro");
      e.cMun = Inteiro(ender, "cMun");
      e.xMun = Texto(ender, "xMun");
      e.CEP = Campos::Cep(ender, "CEP", Filho(ender, "CEP"));
      e.UF = Texto(ender, "UF");
    }
  }
}

// ---- Pipeline and multimodal ---------------------------------------------------------------------------

void TCTeXmlReader::LerDuto(TNode ANode) {
  if (!ANode) return;
  TDuto& d = CTe->infCTeNorm.duto;
  d.vTar = Decimal(ANode, "vTar");
  d.dIni = Data(ANode, "dIni");
  d.dFim = Data(ANode, "dFim");
  d.classDuto = StrParaClassDuto(Texto(ANode, "classDuto"));
  d.tpContratacao = StrParaTipoContratacao(Texto(ANode, "tpContratacao"));
  d.codPontoEntrada = Texto(ANode, "codPontoEntrada");
  d.codPontoSaida = Texto(ANode, "codPontoSaida");
  d.nContrato = Texto(ANode, "nContrato");
}

void TCTeXmlReader::LerMultimodal(TNode ANode) {
  if (!ANode) return;
  TMultimodal& m = CTe->infCTeNorm.multimodal;
  m.COTM = Texto(ANode, "COTM");
  m.indNegociavel = Codigo(TextoParaIndNegociavelCTe, ANode, "indNegociavel");
  TNode seg = Filho(ANode, "seg");
  if (!seg) return;
  m.nApol = Texto(seg, "nApol");
  m.nAver = Texto(seg, "nAver");
  if (TNode inf = Filho(seg, "infSeg")) {
    m.xSeg = Texto(inf, "xSeg");
    m.CNPJ = Texto(inf, "CNPJ");
  }
}

}  // namespace orvo::cte
