// The contents of the older CT-e reader: the normal content group with its documents,
// modals and billing, and the top-level groups of the simplified CT-e.
#include <string>

#include "dfe/qzd_conversao.h"
#include "foundation/util_math.h"
#include "legacy_readers/internal/campos_leitor.h"
#include "legacy_readers/qzte_cte_r.h"
#include "platform/rtl/exceptions.h"

namespace orvo::legacy_readers {

using namespace orvo::cte;
using dfe::TOrvoTipoCampo;
using internal::CamposLeitor;

namespace {

// The unit of measure of a load quantity: its code is the unit's position among the six
// units. A code that is no number, or one outside the six units, raises rtl::EConvertError
// naming the field.
dfe::TUnidMed UnidadeDeMedida(CamposLeitor& c) {
  const std::string texto = c.Str("cUnid");
  const long long n = c.Arredondado("cUnid");
  if (n < 0 || n > static_cast<long long>(dfe::TUnidMed::uMMBTU)) dfe::CampoInvalidoDoLeitor(c.L, "cUnid", texto);
  return static_cast<dfe::TUnidMed>(n);
}

void LerLacres(CamposLeitor& c, int nivel, std::string_view tag, TLacreCollection& lista) {
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, tag, i); ++i) lista.New()->nLacre = c.Str("nLacre");
}

}  // namespace

void TCTeR::LerInfCTeNorm() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "infCTeNorm")) return;
  TInfCTeNorm& norm = FCTe.infCTeNorm;
  norm.refCTeCanc = c.Str("refCTeCanc");

  if (c.Grupo(2, "infServico")) {
    norm.infServico.xDescServ = c.Str("xDescServ");
    norm.infServico.qCarga = c.De4("qCarga");
  }

  norm.infDocRef.Clear();
  for (int i = 1; c.Grupo(2, "infDocRef", i); ++i) {
    TinfDocRefCollectionItem& d = *norm.infDocRef.New();
    d.nDoc = c.Esp("nDoc");
    d.serie = c.Str("serie");
    d.subserie = c.Str("subserie");
    d.dEmi = c.Dat("dEmi");
    d.vDoc = c.De("vDoc");
    d.chBPe = c.Str("chBPe");
  }

  LerInfCarga(2, norm.infCarga);

  if (c.Grupo(2, "infDoc")) {
    LerInfNF(3, norm.infDoc.infNF);
    LerInfNFe(3, norm.infDoc.infNFe);
    LerInfOutros(3, norm.infDoc.infOutros);
  }

  LerDocAnt();

  // Level 2 is anywhere inside the content group: insurance of a modal group counts too.
  norm.seg.Clear();
  for (int i = 1; c.Grupo(2, "seg", i); ++i) {
    TSegCollectionItem& s = *norm.seg.New();
    s.respSeg = c.Cod("respSeg", TextoParaRespSeguroCTe);
    s.xSeg = c.Str("xSeg");
    s.nApol = c.Str("nApol");
    s.nAver = c.Str("nAver");
    s.vCarga = c.De("vCarga");
  }

  LerRodo(norm.rodo);
  LerRodoOS();
  LerAereo(norm.aereo);
  LerAquav(norm.aquav);
  LerFerrov();
  LerDuto();
  LerMultimodal();

  // The dangerous goods of the air modal are found here as well.
  LerPeri(norm.peri);

  norm.veicNovos.Clear();
  for (int i = 1; c.Grupo(2, "veicNovos", i); ++i) {
    TVeicNovosCollectionItem& v = *norm.veicNovos.New();
    v.chassi = c.Str("chassi");
    v.cCor = c.Str("cCor");
    v.xCor = c.Str("xCor");
    v.cMod = c.Str("cMod");
    v.vUnit = c.De("vUnit");
    v.vFrete = c.De("vFrete");
  }

  LerCobr(2, norm.cobr);

  norm.infGTVe.Clear();
  for (int i = 1; c.Grupo(2, "infGTVe", i); ++i) {
    TinfGTVeCollectionItem& g = *norm.infGTVe.New();
    g.chCTe = c.Str("chCTe");
    for (int j = 1; c.Grupo(3, "Comp", j); ++j) {
      TinfGTVeCompCollectionItem& comp = *g.Comp.New();
      comp.tpComp = c.Cod("tpComp", TextoParaComponenteGTVe);
      comp.vComp = c.De("vComp");
      comp.xComp = c.Str("xComp");
    }
  }

  LerInfCteSub(2, norm.infCteSub);

  if (c.Grupo(2, "infGlobalizado")) norm.infGlobalizado.xObs = c.Str("xObs");

  if (c.Grupo(2, "infServVinc")) {
    norm.infServVinc.infCTeMultimodal.Clear();
    for (int i = 1; c.Grupo(3, "infCTeMultimodal", i); ++i) {
      norm.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = c.Str("chCTeMultimodal");
    }
  }
}

void TCTeR::LerInfCarga(int nivel, TInfCarga& carga) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(nivel, "infCarga")) return;
  carga.vCarga = c.De("vCarga");
  carga.proPred = c.Str("proPred");
  carga.xOutCat = c.Str("xOutCat");
  carga.vCargaAverb = c.De("vCargaAverb");
  carga.infQ.Clear();
  for (int i = 1; c.Grupo(nivel + 1, "infQ", i); ++i) {
    TInfQCollectionItem& q = *carga.infQ.New();
    q.cUnid = UnidadeDeMedida(c);
    q.tpMed = c.Str("tpMed");
    q.qCarga = c.De4("qCarga");
  }
}

void TCTeR::LerInfNF(int nivel, TInfNFCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, "infNF", i); ++i) {
    TInfNFCollectionItem& nf = *lista.New();
    nf.nRoma = c.Str("nRoma");
    nf.nPed = c.Str("nPed");
    nf.modelo = c.Cod("mod", TextoParaModeloNFCTe);
    nf.serie = c.Str("serie");
    nf.nDoc = c.Esp("nDoc");
    nf.dEmi = c.Dat("dEmi");
    nf.vBC = c.De("vBC");
    nf.vICMS = c.De("vICMS");
    nf.vBCST = c.De("vBCST");
    nf.vST = c.De("vST");
    nf.vProd = c.De("vProd");
    nf.vNF = c.De("vNF");
    nf.nCFOP = c.Int("nCFOP");
    nf.nPeso = c.De("nPeso", TOrvoTipoCampo::tcDe3);
    nf.PIN = c.Str("PIN");
    nf.dPrev = c.Dat("dPrev");
    LerUnidades(nivel, nf);
  }
}

void TCTeR::LerInfNFe(int nivel, TInfNFeCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, "infNFe", i); ++i) {
    TInfNFeCollectionItem& nfe = *lista.New();
    nfe.chave = c.Str("chave");
    if (nfe.chave.empty()) nfe.chave = c.Str("chNFe");
    nfe.PIN = c.Str("PIN");
    nfe.dPrev = c.Dat("dPrev");
    LerUnidades(nivel, nfe);
  }
}

void TCTeR::LerInfOutros(int nivel, TInfOutrosCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, "infOutros", i); ++i) {
    TInfOutrosCollectionItem& o = *lista.New();
    o.tpDoc = c.Cod("tpDoc", TextoParaTipoDocumentoCTe);
    o.descOutros = c.Str("descOutros");
    o.nDoc = c.Str("nDoc");
    o.dEmi = c.Dat("dEmi");
    o.vDocFisc = c.De("vDocFisc");
    o.dPrev = c.Dat("dPrev");
    LerUnidades(nivel, o);
  }
}

template <class Documento>
void TCTeR::LerUnidades(int nivel, Documento& doc) {
  CamposLeitor c(Leitor);
  doc.infUnidTransp.Clear();
  for (int i = 1; c.Grupo(nivel + 1, "infUnidTransp", i); ++i) {
    TinfUnidTranspCollectionItem& u = *doc.infUnidTransp.New();
    u.tpUnidTransp = c.Cod("tpUnidTransp", dfe::CodigoParaUnidTransp);
    u.idUnidTransp = c.Str("idUnidTransp");
    u.qtdRat = internal::QtdRatDaUnidade(Leitor.Grupo);
    LerLacres(c, nivel + 2, "lacUnidTransp", u.lacUnidTransp);
    u.infUnidCarga.Clear();
    for (int j = 1; c.Grupo(nivel + 2, "infUnidCarga", j); ++j) {
      TinfUnidCargaCollectionItem& carga = *u.infUnidCarga.New();
      carga.tpUnidCarga = c.Cod("tpUnidCarga", dfe::CodigoParaUnidCarga);
      carga.idUnidCarga = c.Str("idUnidCarga");
      carga.qtdRat = c.De("qtdRat");
      LerLacres(c, nivel + 3, "lacUnidCarga", carga.lacUnidCarga);
    }
  }
  // Load units written in the document itself count only without transport units.
  if (doc.infUnidTransp.Count() == 0) LerUnidadesDeCarga(nivel + 1, doc.infUnidCarga);
}

void TCTeR::LerUnidadesDeCarga(int nivel, TinfUnidCargaCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, "infUnidCarga", i); ++i) {
    TinfUnidCargaCollectionItem& carga = *lista.New();
    carga.tpUnidCarga = c.Cod("tpUnidCarga", dfe::CodigoParaUnidCarga);
    carga.idUnidCarga = c.Str("idUnidCarga");
    carga.qtdRat = c.De("qtdRat");
    LerLacres(c, nivel + 1, "lacUnidCarga", carga.lacUnidCarga);
  }
}

void TCTeR::LerDocAnt() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "docAnt")) return;
  TDocAnt& docAnt = FCTe.infCTeNorm.docAnt;
  docAnt.emiDocAnt.Clear();
  for (int i = 1; c.Grupo(3, "emiDocAnt", i); ++i) {
    TEmiDocAntCollectionItem& emi = *docAnt.emiDocAnt.New();
    emi.CNPJCPF = c.CNPJCPF();
    emi.IE = c.Str("IE");
    emi.UF = c.Str("UF");
    emi.xNome = c.Str("xNome");
    for (int j = 1; c.Grupo(4, "idDocAnt", j); ++j) {
      TIdDocAntCollectionItem& id = *emi.idDocAnt.New();
      for (int k = 1; c.Grupo(5, "idDocAntPap", k); ++k) {
        TIdDocAntPapCollectionItem& pap = *id.idDocAntPap.New();
        pap.tpDoc = c.Cod("tpDoc", TextoParaTipoDocumentoAnteriorCTe);
        pap.serie = c.Str("serie");
        pap.subser = c.Str("subser");
        pap.nDoc = c.Str("nDoc");
        pap.dEmi = c.Dat("dEmi");
      }
      for (int k = 1; c.Grupo(5, "idDocAntEle", k); ++k) {
        TIdDocAntEleCollectionItem& ele = *id.idDocAntEle.New();
        if (V200()) ele.chave = c.Str("chave");
        else ele.chCTe = c.Str("chCTe");
      }
    }
  }
}

void TCTeR::LerCobr(int nivel, TCobr& cobr) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(nivel, "cobr")) return;
  cobr.fat.nFat = c.Str("nFat");
  cobr.fat.vOrig = c.De("vOrig");
  cobr.fat.vDesc = c.De("vDesc");
  cobr.fat.vLiq = c.De("vLiq");
  cobr.dup.Clear();
  for (int i = 1; c.Grupo(nivel + 1, "dup", i); ++i) {
    TDupCollectionItem& d = *cobr.dup.New();
    d.nDup = c.Str("nDup");
    d.dVenc = c.Dat("dVenc");
    d.vDup = c.De("vDup");
  }
}

void TCTeR::LerInfCteSub(int nivel, TInfCteSub& sub) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(nivel, "infCteSub")) return;
  sub.chCte = c.Str("chCte");
  if (!V200()) sub.refCteAnu = c.Str("refCteAnu");
  const std::string altera = c.Str("indAlteraToma");
  bool ok = false;
  if (!altera.empty()) sub.indAlteraToma = dfe::CodigoParaIndicador(ok, altera);
  if (c.Grupo(nivel + 1, "tomaICMS")) {
    sub.tomaICMS.refNFe = c.Str("refNFe");
    sub.tomaICMS.refCte = c.Str("refCte");
    if (c.Grupo(nivel + 2, "refNF")) {
      TRefNF& nf = sub.tomaICMS.refNF;
      nf.CNPJCPF = c.CNPJCPF();
      nf.modelo = c.Str("mod");
      nf.serie = c.Int("serie");
      nf.subserie = c.Int("subserie");
      nf.nro = c.Int("nro");
      nf.valor = c.De("valor");
      nf.dEmi = c.Dat("dEmi");
    }
  }
  if (c.Grupo(nivel + 1, "tomaNaoICMS")) sub.tomaNaoICMS.refCteAnu = c.Str("refCteAnu");
}

void TCTeR::LerRodo(TRodo& rodo) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "rodo")) return;
  bool ok = false;
  rodo.RNTRC = c.Str("RNTRC");
  rodo.dPrev = c.Dat("dPrev");
  const std::string lota = c.Str("lota");
  if (!lota.empty()) rodo.lota = TextoParaLotacaoCTe(ok, lota);
  rodo.CIOT = c.Str("CIOT");

  rodo.occ.Clear();
  for (int i = 1; c.Grupo(3, "occ", i); ++i) {
    TOccCollectionItem& o = *rodo.occ.New();
    o.serie = c.Str("serie");
    o.nOcc = c.Int("nOcc");
    o.dEmi = c.Dat("dEmi");
    if (c.Grupo(4, "emiOcc")) {
      o.emiOcc.CNPJ = c.Str("CNPJ");
      o.emiOcc.cInt = c.Str("cInt");
      o.emiOcc.IE = c.Str("IE");
      o.emiOcc.UF = c.Str("UF");
      o.emiOcc.fone = c.Str("fone");
    }
  }
  rodo.valePed.Clear();
  for (int i = 1; c.Grupo(3, "valePed", i); ++i) {
    TValePedCollectionItem& v = *rodo.valePed.New();
    v.CNPJForn = c.Str("CNPJForn");
    v.nCompra = c.Str("nCompra");
    v.CNPJPg = c.Str("CNPJPg");
    v.vValePed = c.De("vValePed");
  }
  rodo.veic.Clear();
  for (int i = 1; c.Grupo(3, "veic", i); ++i) {
    TVeicCollectionItem& v = *rodo.veic.New();
    v.cInt = c.Str("cInt");
    v.RENAVAM = c.Str("RENAVAM");
    v.placa = c.Str("placa");
    v.tara = c.Int("tara");
    v.capKG = c.Int("capKG");
    v.capM3 = c.Int("capM3");
    v.tpProp = c.Cod("tpProp", TextoParaTipoPropriedadeCTe);
    v.tpVeic = c.Cod("tpVeic", TextoParaTipoVeiculoCTe);
    v.tpRod = c.Cod("tpRod", dfe::CodigoParaTipoRodado);
    v.tpCar = c.Cod("tpCar", dfe::CodigoParaTipoCarroceria);
    v.UF = c.Str("UF");
    if (c.Grupo(4, "prop")) {
      v.Prop.CNPJCPF = c.CNPJCPF();
      v.Prop.RNTRC = c.Str("RNTRC");
      v.Prop.xNome = c.Str("xNome");
      v.Prop.IE = c.Str("IE");
      v.Prop.UF = c.Str("UF");
      v.Prop.tpProp = c.Cod("tpProp", dfe::CodigoParaTpProp);
    }
  }
  LerLacres(c, 3, "lacRodo", rodo.lacRodo);
  rodo.moto.Clear();
  for (int i = 1; c.Grupo(3, "moto", i); ++i) {
    TMotoCollectionItem& m = *rodo.moto.New();
    m.xNome = c.Str("xNome");
    m.CPF = c.Str("CPF");
  }
}

void TCTeR::LerRodoOS() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "rodoOS")) return;
  TRodoOS& r = FCTe.infCTeNorm.rodoOS;
  r.TAF = c.Str("TAF");
  r.NroRegEstadual = c.Str("NroRegEstadual");
  if (c.Grupo(3, "veic")) {
    r.veic.placa = c.Str("placa");
    r.veic.RENAVAM = c.Str("RENAVAM");
    r.veic.UF = c.Str("UF");
    if (c.Grupo(4, "prop")) {
      TPropOS& p = r.veic.prop;
      p.CNPJCPF = c.CNPJCPF();
      p.TAF = c.Str("TAF");
      p.NroRegEstadual = c.Str("NroRegEstadual");
      p.xNome = c.Str("xNome");
      p.IE = c.Str("IE");
      p.UF = c.Str("UF");
      p.tpProp = c.Cod("tpProp", dfe::CodigoParaTpProp);
    }
  }
  if (c.Grupo(3, "infFretamento")) {
    r.infFretamento.tpFretamento = c.Cod("tpFretamento", TextoParaTipoFretamentoCTe);
    r.infFretamento.dhViagem = c.DH("dhViagem");
    r.infFretamento.dhViagemFuso = c.Fuso("dhViagem");
  }
}

void TCTeR::LerAereo(TAereo& aereo) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "aereo")) return;
  aereo.nMinu = c.Int("nMinu");
  aereo.nOCA = c.Str("nOCA");
  aereo.dPrevAereo = c.Dat("dPrevAereo");
  aereo.xLAgEmi = c.Str("xLAgEmi");
  aereo.IdT = c.Str("IdT");
  if (c.Grupo(3, "tarifa")) {
    aereo.tarifa.CL = c.Str("CL");
    aereo.tarifa.cTar = c.Str("cTar");
    aereo.tarifa.vTar = c.De("vTar");
  }
  if (c.Grupo(3, "natCarga")) {
    aereo.natCarga.xDime = c.Str("xDime");
    aereo.natCarga.cIMP = c.Str("cIMP");
    aereo.natCarga.cinfManu.Clear();
    for (int i = 1; c.Grupo(4, "cInfManu", i); ++i) {
      bool ok = false;
      const std::string codigo = c.Str("cInfManu");
      aereo.natCarga.cinfManu.New()->nInfManu =
          V200() ? TextoCurtoParaInfManuCTe(ok, codigo) : TextoParaInfManuCTe(ok, codigo);
    }
  }
  LerPeri(aereo.peri);
}

void TCTeR::LerPeri(TPeriCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(2, "peri", i); ++i) {
    TPeriCollectionItem& p = *lista.New();
    p.nONU = c.Str("nONU");
    p.xNomeAE = c.Str("xNomeAE");
    p.xClaRisco = c.Str("xClaRisco");
    p.grEmb = c.Str("grEmb");
    p.qTotProd = c.Str("qTotProd");
    p.qVolTipo = c.Str("qVolTipo");
    p.pontoFulgor = c.Str("pontoFulgor");
    p.qTotEmb = c.Str("qTotEmb");
    p.uniAP = c.Cod("uniAP", TextoParaUniMedCTe);
  }
}

void TCTeR::LerAquav(TAquav& aquav) {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "aquav")) return;
  aquav.vPrest = c.De("vPrest");
  aquav.vAFRMM = c.De("vAFRMM");
  aquav.nBooking = c.Str("nBooking");
  aquav.nCtrl = c.Str("nCtrl");
  aquav.xNavio = c.Str("xNavio");
  aquav.nViag = c.Str("nViag");
  aquav.direc = c.Cod("direc", TextoParaDirecaoCTe);
  aquav.prtEmb = c.Str("prtEmb");
  aquav.prtTrans = c.Str("prtTrans");
  aquav.prtDest = c.Str("prtDest");
  aquav.tpNav = c.Cod("tpNav", dfe::CodigoParaTipoNavegacao);
  aquav.irin = c.Str("irin");
  aquav.balsa.Clear();
  for (int i = 1; c.Grupo(3, "balsa", i); ++i) aquav.balsa.New()->xBalsa = c.Str("xBalsa");
  aquav.detCont.Clear();
  for (int i = 1; c.Grupo(3, "detCont", i); ++i) {
    TdetContCollectionItem& cont = *aquav.detCont.New();
    cont.nCont = c.Str("nCont");
    LerLacres(c, 4, "lacre", cont.Lacre);
    if (c.Grupo(4, "infDoc")) {
      cont.infDoc.infNF.Clear();
      cont.infDoc.infNFe.Clear();
      for (int j = 1; c.Grupo(5, "infNF", j); ++j) {
        TInfNFAquavCollectionItem& nf = *cont.infDoc.infNF.New();
        nf.serie = c.Str("Serie");
        nf.nDoc = c.Str("nDoc");
        nf.unidRat = c.De("unidRat");
      }
      for (int j = 1; c.Grupo(5, "infNFe", j); ++j) {
        TInfNFeAquavCollectionItem& nfe = *cont.infDoc.infNFe.New();
        nfe.chave = c.Str("chave");
        nfe.unidRat = c.De("unidRat");
      }
    }
  }
}

void TCTeR::LerFerrov() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "ferrov")) return;
  TFerrov& f = FCTe.infCTeNorm.ferrov;
  f.tpTraf = c.Cod("tpTraf", TextoParaTipoTrafegoCTe);
  f.fluxo = c.Str("fluxo");
  f.idTrem = c.Str("idTrem");

  const auto ler_ferrovias = [&](int nivel) {
    f.ferroEnv.Clear();
    for (int i = 1; c.Grupo(nivel, "ferroEnv", i); ++i) {
      TFerroEnvCollectionItem& e = *f.ferroEnv.New();
      e.CNPJ = c.Str("CNPJ");
      e.cInt = c.Str("cInt");
      e.IE = c.Str("IE");
      e.xNome = c.Str("xNome");
      if (c.Grupo(nivel + 1, "enderFerro")) {
        e.enderFerro.xLgr = c.Str("xLgr");
        e.enderFerro.nro = c.Str("nro");
        e.enderFerro.xCpl = c.Str("xCpl");
        e.enderFerro.xBairro = c.Str("xBairro");
        e.enderFerro.cMun = c.Int("cMun");
        e.enderFerro.xMun = c.Str("xMun");
        e.enderFerro.CEP = c.Int("CEP");
        e.enderFerro.UF = c.Str("UF");
      }
    }
  };

  if (!V200()) {
    if (c.Grupo(3, "trafMut")) {
      f.trafMut.respFat = c.Cod("respFat", TextoParaTrafegoMutuoCTe);
      f.trafMut.ferrEmi = c.Cod("ferrEmi", TextoParaTrafegoMutuoCTe);
      f.trafMut.vFrete = c.De("vFrete");
      f.trafMut.chCTeFerroOrigem = c.Str("chCTeFerroOrigem");
      ler_ferrovias(4);
    }
    return;
  }

  f.vFrete = c.De("vFrete");
  if (c.Grupo(3, "trafMut")) {
    f.trafMut.respFat = c.Cod("respFat", TextoParaTrafegoMutuoCTe);
    f.trafMut.ferrEmi = c.Cod("ferrEmi", TextoParaTrafegoMutuoCTe);
  }
  ler_ferrovias(3);
  f.detVag.Clear();
  for (int i = 1; c.Grupo(3, "detVag", i); ++i) {
    TDetVagCollectionItem& v = *f.detVag.New();
    v.nVag = c.Int("nVag");
    v.cap = c.De("cap");
    v.tpVag = c.Str("tpVag");
    v.pesoR = c.De("pesoR");
    v.pesoBC = c.De("pesoBC");
  }
}

void TCTeR::LerDuto() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "duto")) return;
  FCTe.infCTeNorm.duto.vTar = c.De("vTar", TOrvoTipoCampo::tcDe6);
  FCTe.infCTeNorm.duto.dIni = c.Dat("dIni");
  FCTe.infCTeNorm.duto.dFim = c.Dat("dFim");
}

void TCTeR::LerMultimodal() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "multimodal")) return;
  TMultimodal& m = FCTe.infCTeNorm.multimodal;
  m.COTM = c.Str("COTM");
  m.indNegociavel = c.Cod("indNegociavel", TextoParaIndNegociavelCTe);
  m.xSeg = c.Str("xSeg");
  m.CNPJ = c.Str("CNPJ");
  m.nApol = c.Str("nApol");
  m.nAver = c.Str("nAver");
}

void TCTeR::LerSimplificado() {
  CamposLeitor c(Leitor);
  LerInfCarga(1, FCTe.infCarga);

  FCTe.det.Clear();
  for (int i = 1; c.Grupo(1, "det", i); ++i) {
    TdetCollectionItem& det = *FCTe.det.New();
    det.cMunIni = c.Int("cMunIni");
    det.xMunIni = c.Str("xMunIni");
    det.cMunFim = c.Int("cMunFim");
    det.xMunFim = c.Str("xMunFim");
    det.vPrest = c.De("vPrest");
    det.vRec = c.De("vRec");
    det.Comp.Clear();
    for (int j = 1; c.Grupo(2, "Comp", j); ++j) {
      TCompCollectionItem& comp = *det.Comp.New();
      comp.xNome = c.Str("xNome");
      comp.vComp = c.De("vComp");
    }
    LerInfNFe(2, det.infNFe);
    det.infdocAnt.Clear();
    for (int j = 1; c.Grupo(2, "infDocAnt", j); ++j) {
      TinfDocAntCollectionItem& ant = *det.infdocAnt.New();
      ant.chCTe = c.Str("chCTe");
      ant.tpPrest = c.Cod("tpPrest", TextoParaTipoPrestacaoCTe);
      ant.infNFeTranspParcial.Clear();
      for (int k = 1; c.Grupo(3, "infNFeTranspParcial", k); ++k) {
        ant.infNFeTranspParcial.New()->chNFe = c.Str("chNFe");
      }
    }
  }

  if (c.Grupo(1, "infModal")) {
    LerRodo(FCTe.infModal.rodo);
    LerAereo(FCTe.infModal.aereo);
    LerAquav(FCTe.infModal.aquav);
  }
  LerCobr(1, FCTe.cobr);
  LerInfCteSub(1, FCTe.infCteSub);
}

}  // namespace orvo::legacy_readers
