#include "legacy_readers/qzd_mdfe_r.h"

#include <cmath>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "legacy_readers/internal/campos_leitor.h"
#include "platform/rtl/integer_text.h"

namespace orvo::legacy_readers {

using namespace orvo::mdfe;
using dfe::TOrvoTipoCampo;
using internal::CamposLeitor;

namespace {

constexpr size_t npos = std::string::npos;

// A code the document writes as a whole number (cMDF, the number of a paper invoice): an empty
// text or one that is no integer raises rtl::EConvertError naming the group and the field.
int32_t Inteiro(CamposLeitor& c, std::string_view tag) { return c.IntExigido(tag); }

// A transport unit's apportioned quantity is kept to 4 decimals, halves to the even digit.
double QuatroCasas(double valor) { return std::nearbyint(valor * 10000) / 10000; }

// A vehicle's state. Without an owner group the first UF of the vehicle is its own; with one,
// the first UF is the owner's, so only a UF written right after the body type is taken and the
// vehicle's UF is otherwise left as it was.
void LerUFDoVeiculo(CamposLeitor& c, std::string& uf) {
  if (c.L.Grupo.find("<prop>") == npos) {
    uf = c.Str("UF");
    return;
  }
  if (const auto proprio = internal::UFAposTipoCarroceria(c.L.Grupo)) uf = *proprio;
}

void LerProp(CamposLeitor& c, Tprop& p) {
  p.CNPJCPF = c.CNPJCPF();
  p.RNTRC = c.Str("RNTRC");
  p.xNome = c.Str("xNome");
  p.IE = c.Str("IE");
  p.UF = c.Str("UF");
  p.tpProp = c.Cod("tpProp", dfe::CodigoParaTpProp);
}

void LerLacres(CamposLeitor& c, int nivel, std::string_view tag, TlacresCollection& lista) {
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, tag, i); ++i) lista.New()->nLacre = c.Str("nLacre");
}

void LerLocal(CamposLeitor& c, TinfLocal& l) {
  l.CEP = c.Int("CEP");
  l.latitude = c.De("latitude", TOrvoTipoCampo::tcDe6);
  l.longitude = c.De("longitude", TOrvoTipoCampo::tcDe6);
}

}  // namespace

bool TMDFeR::LerXml() {
  CamposLeitor c(Leitor);
  Leitor.Grupo = Leitor.Arquivo;

  FMDFe.infMDFe.Id = c.Atributo("Id=", "infMDFe");
  if (foundation::FiltrarDigitos(FMDFe.infMDFe.Id).empty()) throw foundation::EOrvoException("Não encontrei o atributo: Id");
  FMDFe.infMDFe.versao = foundation::TextoParaFloatOuPadrao(c.Atributo("versao=", "infMDFe"), -1);
  if (FMDFe.infMDFe.versao == -1) throw foundation::EOrvoException("Não encontrei o atributo: versao");

  LerIde();
  LerEmit();
  if (c.Grupo(1, "infModal")) {
    LerRodo();
    LerAereo();
    LerAquav();
    LerFerrov();
  }
  LerInfDoc();
  LerSeg();
  LerProdPred();
  LerTot();
  LerFechamento();
  LerProtMDFe();
  return true;
}

void TMDFeR::LerIde() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "ide")) return;
  TIde& ide = FMDFe.Ide;
  ide.cUF = c.Int("cUF");
  ide.tpAmb = c.Cod("tpAmb", dfe::CodigoParaTipoAmbiente);
  ide.tpEmit = c.Cod("tpEmit", TextoParaTipoEmitenteMDFe);
  if (V3()) ide.tpTransp = c.Cod("tpTransp", TextoParaTransportadorMDFe);
  ide.modelo = c.Str("mod");
  ide.serie = c.Int("serie");
  ide.nMDF = c.Int("nMDF");
  ide.cMDF = Inteiro(c, "cMDF");
  ide.cDV = c.Int("cDV");
  ide.modal = c.Cod("modal", TextoParaModalMDFe);
  ide.dhEmi = c.DH("dhEmi");
  ide.dhEmiFuso = c.Fuso("dhEmi");
  ide.tpEmis = c.Cod("tpEmis", dfe::CodigoParaTipoEmissao);
  ide.procEmi = c.Cod("procEmi", dfe::CodigoParaProcessoEmissao);
  ide.verProc = c.Str("verProc");
  ide.UFIni = c.Str("UFIni");
  ide.UFFim = c.Str("UFFim");
  ide.dhIniViagem = c.DH("dhIniViagem");
  ide.dhIniViagemFuso = c.Fuso("dhIniViagem");
  if (V3()) {
    // Set only by a "1"; any other text, or none, means no.
    ide.indCanalVerde = c.Str("indCanalVerde") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
    ide.indCarregaPosterior = c.Str("indCarregaPosterior") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
  }

  ide.infMunCarrega.Clear();
  for (int i = 1; c.Grupo(2, "infMunCarrega", i); ++i) {
    TinfMunCarregaCollectionItem& m = *ide.infMunCarrega.New();
    m.cMunCarrega = c.Int("cMunCarrega");
    m.xMunCarrega = c.Str("xMunCarrega");
  }
  ide.infPercurso.Clear();
  for (int i = 1; c.Grupo(2, "infPercurso", i); ++i) ide.infPercurso.New()->UFPer = c.Str("UFPer");
}

void TMDFeR::LerEmit() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "emit")) return;
  Temit& emit = FMDFe.emit;
  emit.CNPJCPF = c.CNPJCPF();
  emit.IE = c.Str("IE");
  emit.xNome = c.Str("xNome");
  emit.xFant = c.Str("xFant");
  if (!c.Grupo(2, "enderEmit")) return;
  TenderEmit& e = emit.enderEmit;
  e.xLgr = c.Str("xLgr");
  e.nro = c.Str("nro");
  e.xCpl = c.Str("xCpl");
  e.xBairro = c.Str("xBairro");
  e.cMun = c.Int("cMun");
  e.xMun = c.Str("xMun");
  e.CEP = c.Int("CEP");
  e.UF = c.Str("UF");
  e.fone = c.Str("fone");
  e.email = c.Str("email");
}

// ---- Road mode ---------------------------------------------------------------------------

void TMDFeR::LerRodo() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "rodo")) return;
  Trodo& rodo = FMDFe.rodo;
  // The first RNTRC written before any owner group; from 3.00 on it is the one of infANTT.
  rodo.RNTRC = c.Str("RNTRC", "prop");
  rodo.CIOT = c.Str("CIOT");
  rodo.codAgPorto = c.Str("codAgPorto");

  if (V3()) LerInfANTT();
  LerVeicTracao();
  LerVeicReboque();

  // Before 3.00 the toll voucher is a group of rodo itself.
  if (!V3() && c.Grupo(3, "valePed")) {
    rodo.valePed.disp.Clear();
    for (int i = 1; c.Grupo(4, "disp", i); ++i) {
      TdispCollectionItem& d = *rodo.valePed.disp.New();
      d.CNPJForn = c.Str("CNPJForn");
      d.CNPJPg = c.Str("CNPJPg");
      d.nCompra = c.Str("nCompra");
    }
  }
}

void TMDFeR::LerInfANTT() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(3, "infANTT")) return;
  TinfANTT& antt = FMDFe.rodo.infANTT;
  antt.RNTRC = c.Str("RNTRC");

  antt.infCIOT.Clear();
  for (int i = 1; c.Grupo(4, "infCIOT", i); ++i) {
    TinfCIOTCollectionItem& ciot = *antt.infCIOT.New();
    ciot.CIOT = c.Str("CIOT");
    ciot.CNPJCPF = c.CNPJCPF();
  }

  if (c.Grupo(4, "valePed")) {
    antt.valePed.categCombVeic = c.Cod("categCombVeic", TextoParaCategCombVeic);
    antt.valePed.disp.Clear();
    for (int i = 1; c.Grupo(5, "disp", i); ++i) {
      TdispCollectionItem& d = *antt.valePed.disp.New();
      d.CNPJForn = c.Str("CNPJForn");
      d.CNPJPg = c.Str("CNPJPg");
      // A payer without CNPJ is a person: the CPF takes the payer's place.
      if (d.CNPJPg.empty()) d.CNPJPg = c.Str("CPFPg");
      d.nCompra = c.Str("nCompra");
      d.vValePed = c.De("vValePed");
      d.tpValePed = c.Cod("tpValePed", TextoParaTpValePed);
    }
  }

  antt.infContratante.Clear();
  for (int i = 1; c.Grupo(4, "infContratante", i); ++i) {
    TinfContratanteCollectionItem& h = *antt.infContratante.New();
    h.xNome = c.Str("xNome");
    h.idEstrangeiro = c.Str("idEstrangeiro");
    if (h.idEstrangeiro.empty()) h.CNPJCPF = c.CNPJCPF();
    h.infContrato.NroContrato = c.Str("NroContrato");
    h.infContrato.vContratoGlobal = c.De("vContratoGlobal");
  }

  antt.infPag.Clear();
  for (int i = 1; c.Grupo(4, "infPag", i); ++i) LerInfPag(*antt.infPag.New());
}

void TMDFeR::LerInfPag(TinfPagCollectionItem& pag) {
  CamposLeitor c(Leitor);
  pag.xNome = c.Str("xNome");
  pag.idEstrangeiro = c.Str("idEstrangeiro");
  if (pag.idEstrangeiro.empty()) pag.CNPJCPF = c.CNPJCPF();
  pag.vContrato = c.De("vContrato");
  pag.indAltoDesemp = c.Cod("indAltoDesemp", TextoParaIndAltoDesemp);
  pag.indPag = c.Cod("indPag", TextoParaIndPag);
  pag.vAdiant = c.De("vAdiant");
  const std::string antecipa = c.Str("indAntecipaAdiant");
  if (!antecipa.empty()) {
    bool ok = false;
    pag.indAntecipaAdiant = dfe::CodigoParaIndicador(ok, antecipa);
  }
  pag.tpAntecip = c.Cod("tpAntecip", TextoParaTpAntecip);

  pag.Comp.Clear();
  for (int j = 1; c.Grupo(5, "Comp", j); ++j) {
    TCompCollectionItem& comp = *pag.Comp.New();
    comp.tpComp = c.Cod("tpComp", TextoParaComp);
    comp.vComp = c.De("vComp");
    comp.xComp = c.Str("xComp");
  }
  // Instalments only for a payment on credit.
  if (pag.indPag == TIndPag::ipPrazo) {
    pag.infPrazo.Clear();
    for (int j = 1; c.Grupo(5, "infPrazo", j); ++j) {
      TInfPrazoCollectionItem& prazo = *pag.infPrazo.New();
      prazo.nParcela = c.Int("nParcela");
      prazo.dVenc = c.Dat("dVenc");
      prazo.vParcela = c.De("vParcela");
    }
  }
  // The account is a PIX key, or a payment institution, or a bank and agency.
  if (c.Grupo(5, "infBanc")) {
    TinfBanc& banco = pag.infBanc;
    banco.PIX = c.Str("PIX");
    if (!banco.PIX.empty()) return;
    banco.CNPJIPEF = c.Str("CNPJIPEF");
    if (!banco.CNPJIPEF.empty()) return;
    banco.codBanco = c.Str("codBanco");
    banco.codAgencia = c.Str("codAgencia");
  }
}

void TMDFeR::LerVeicTracao() {
  CamposLeitor c(Leitor);
  // Older documents name the traction unit veicPrincipal.
  if (!c.Grupo(3, "veicTracao") && !c.Grupo(3, "veicPrincipal")) return;
  TveicTracao& v = FMDFe.rodo.veicTracao;
  v.cInt = c.Str("cInt");
  v.placa = c.Str("placa");
  v.RENAVAM = c.Str("RENAVAM");
  v.tara = c.Int("tara");
  v.capKG = c.Int("capKG");
  v.capM3 = c.Int("capM3");
  v.tpRod = c.Cod("tpRod", dfe::CodigoParaTipoRodado);
  v.tpCar = c.Cod("tpCar", dfe::CodigoParaTipoCarroceria);
  LerUFDoVeiculo(c, v.UF);
  if (c.Grupo(4, "prop")) LerProp(c, v.prop);
  v.condutor.Clear();
  for (int i = 1; c.Grupo(4, "condutor", i); ++i) {
    TcondutorCollectionItem& condutor = *v.condutor.New();
    condutor.xNome = c.Str("xNome");
    condutor.CPF = c.Str("CPF");
  }
}

void TMDFeR::LerVeicReboque() {
  CamposLeitor c(Leitor);
  TveicReboqueCollection& lista = FMDFe.rodo.veicReboque;
  lista.Clear();
  for (int i = 1; c.Grupo(3, "veicReboque", i); ++i) {
    TveicReboqueCollectionItem& v = *lista.New();
    v.cInt = c.Str("cInt");
    v.placa = c.Str("placa");
    v.RENAVAM = c.Str("RENAVAM");
    v.tara = c.Int("tara");
    v.capKG = c.Int("capKG");
    v.capM3 = c.Int("capM3");
    v.tpCar = c.Cod("tpCar", dfe::CodigoParaTipoCarroceria);
    LerUFDoVeiculo(c, v.UF);
    if (c.Grupo(4, "prop")) LerProp(c, v.prop);
  }
}

// ---- Air, waterway and rail modes ----------------------------------------------------------

void TMDFeR::LerAereo() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "aereo")) return;
  Taereo& a = FMDFe.aereo;
  a.nac = c.Str("nac");
  a.matr = c.Str("matr");
  a.nVoo = c.Str("nVoo");
  a.cAerEmb = c.Str("cAerEmb");
  a.cAerDes = c.Str("cAerDes");
  a.dVoo = c.Dat("dVoo");
}

void TMDFeR::LerAquav() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "aquav")) return;
  Taquav& a = FMDFe.aquav;
  a.CNPJAgeNav = c.Str("CNPJAgeNav");
  a.irin = c.Str("irin");
  a.tpEmb = c.Str("tpEmb");
  a.cEmbar = c.Str("cEmbar");
  a.xEmbar = c.Str("xEmbar");
  a.nViagem = c.Str("nViag");
  a.cPrtEmb = c.Str("cPrtEmb");
  a.cPrtDest = c.Str("cPrtDest");
  a.prtTrans = c.Str("prtTrans");
  a.tpNav = c.Cod("tpNav", dfe::CodigoParaTipoNavegacao);

  a.infTermCarreg.Clear();
  for (int i = 1; c.Grupo(3, "infTermCarreg", i); ++i) {
    TinfTermCarregCollectionItem& t = *a.infTermCarreg.New();
    t.cTermCarreg = c.Str("cTermCarreg");
    t.xTermCarreg = c.Str("xTermCarreg");
  }
  a.infTermDescarreg.Clear();
  for (int i = 1; c.Grupo(3, "infTermDescarreg", i); ++i) {
    TinfTermDescarregCollectionItem& t = *a.infTermDescarreg.New();
    t.cTermDescarreg = c.Str("cTermDescarreg");
    t.xTermDescarreg = c.Str("xTermDescarreg");
  }
  a.infEmbComb.Clear();
  for (int i = 1; c.Grupo(3, "infEmbComb", i); ++i) {
    TinfEmbCombCollectionItem& e = *a.infEmbComb.New();
    e.cEmbComb = c.Str("cEmbComb");
    e.xBalsa = c.Str("xBalsa");
  }
  a.infUnidCargaVazia.Clear();
  for (int i = 1; c.Grupo(3, "infUnidCargaVazia", i); ++i) {
    TinfUnidCargaVaziaCollectionItem& u = *a.infUnidCargaVazia.New();
    u.idUnidCargaVazia = c.Str("idUnidCargaVazia");
    u.tpUnidCargaVazia = c.Cod("tpUnidCargaVazia", dfe::CodigoParaUnidCarga);
  }
  a.infUnidTranspVazia.Clear();
  for (int i = 1; c.Grupo(3, "infUnidTranspVazia", i); ++i) {
    TinfUnidTranspVaziaCollectionItem& u = *a.infUnidTranspVazia.New();
    u.idUnidTranspVazia = c.Str("idUnidTranspVazia");
    u.tpUnidTranspVazia = c.Cod("tpUnidTranspVazia", dfe::CodigoParaUnidTransp);
  }
}

void TMDFeR::LerFerrov() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(2, "ferrov")) return;
  Tferrov& f = FMDFe.ferrov;
  if (c.Grupo(3, "trem")) {
    f.xPref = c.Str("xPref");
    f.dhTrem = c.DH("dhTrem");
    f.dhTremFuso = c.Fuso("dhTrem");
    f.xOri = c.Str("xOri");
    f.xDest = c.Str("xDest");
    f.qVag = c.Int("qVag");
  }
  f.vag.Clear();
  for (int i = 1; c.Grupo(3, "vag", i); ++i) {
    TvagCollectionItem& v = *f.vag.New();
    v.pesoBC = c.De("pesoBC", TOrvoTipoCampo::tcDe3);
    v.pesoR = c.De("pesoR", TOrvoTipoCampo::tcDe3);
    v.tpVag = c.Str("tpVag");
    v.serie = c.Str("serie");
    v.nVag = c.Int("nVag");
    v.nSeq = c.Int("nSeq");
    v.TU = c.De("TU", TOrvoTipoCampo::tcDe3);
  }
}

// ---- Documents carried ---------------------------------------------------------------------

void TMDFeR::LerInfDoc() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "infDoc")) return;
  TinfMunDescargaCollection& municipios = FMDFe.infDoc.infMunDescarga;
  municipios.Clear();
  for (int i = 1; c.Grupo(2, "infMunDescarga", i); ++i) {
    TinfMunDescargaCollectionItem& mun = *municipios.New();
    mun.cMunDescarga = c.Int("cMunDescarga");
    mun.xMunDescarga = c.Str("xMunDescarga");

    mun.infCTe.Clear();
    for (int j = 1; c.Grupo(3, "infCTe", j); ++j) {
      TinfCTeCollectionItem& d = *mun.infCTe.New();
      d.chCTe = c.Str("chCTe");
      d.SegCodBarra = c.Str("SegCodBarra");
      if (V3()) {
        d.indReentrega = c.Str("indReentrega");
        d.indPrestacaoParcial = c.Cod("indPrestacaoParcial", dfe::CodigoParaIndicadorEx);
      }
      LerUnidades(4, d);
      if (!V3()) continue;
      LerPeri(4, d.peri);
      if (c.Grupo(4, "infEntregaParcial")) {
        d.infEntregaParcial.qtdTotal = c.De4("qtdTotal");
        d.infEntregaParcial.qtdParcial = c.De4("qtdParcial");
      }
      d.infNFePrestParcial.Clear();
      for (int k = 1; c.Grupo(4, "infNFePrestParcial", k); ++k) d.infNFePrestParcial.New()->chNFe = c.Str("chNFe");
    }

    mun.infCT.Clear();
    for (int j = 1; c.Grupo(3, "infCT", j); ++j) {
      TinfCTCollectionItem& d = *mun.infCT.New();
      d.nCT = c.Str("nCT");
      d.serie = c.Int("serie");
      d.subser = c.Int("subser");
      d.dEmi = c.Dat("dEmi");
      d.vCarga = c.De("vCarga");
      LerUnidades(4, d);
    }

    mun.infNFe.Clear();
    for (int j = 1; c.Grupo(3, "infNFe", j); ++j) {
      TinfNFeCollectionItem& d = *mun.infNFe.New();
      d.chNFe = c.Str("chNFe");
      d.SegCodBarra = c.Str("SegCodBarra");
      if (V3()) d.indReentrega = c.Str("indReentrega");
      LerUnidades(4, d);
      if (V3()) LerPeri(4, d.peri);
    }

    mun.infNF.Clear();
    for (int j = 1; c.Grupo(3, "infNF", j); ++j) {
      TinfNFCollectionItem& d = *mun.infNF.New();
      d.CNPJ = c.Str("CNPJ");
      d.UF = c.Str("UF");
      d.nNF = Inteiro(c, "nNF");
      d.serie = c.Int("serie");
      d.dEmi = c.Dat("dEmi");
      d.vNF = c.De("vNF");
      d.PIN = c.Int("PIN");
      LerUnidades(4, d);
    }

    mun.infMDFeTransp.Clear();
    for (int j = 1; c.Grupo(3, "infMDFeTransp", j); ++j) {
      TinfMDFeTranspCollectionItem& d = *mun.infMDFeTransp.New();
      d.chMDFe = c.Str("chMDFe");
      if (V3()) d.indReentrega = c.Str("indReentrega");
      LerUnidades(4, d);
      if (V3()) LerPeri(4, d.peri);
    }
  }
}

template <class Documento>
void TMDFeR::LerUnidades(int nivel, Documento& doc) {
  CamposLeitor c(Leitor);
  doc.infUnidTransp.Clear();
  for (int i = 1; c.Grupo(nivel, "infUnidTransp", i); ++i) {
    TinfUnidTranspCollectionItem& u = *doc.infUnidTransp.New();
    u.tpUnidTransp = c.Cod("tpUnidTransp", dfe::CodigoParaUnidTransp);
    u.idUnidTransp = c.Str("idUnidTransp");
    // The unit's own qtdRat shares its name with those of its cargo units: it is the one after
    // the last cargo unit.
    u.qtdRat = QuatroCasas(internal::QtdRatDaUnidade(Leitor.Grupo));
    LerLacres(c, nivel + 1, "lacUnidTransp", u.lacUnidTransp);
    u.infUnidCarga.Clear();
    for (int j = 1; c.Grupo(nivel + 1, "infUnidCarga", j); ++j) {
      TinfUnidCargaCollectionItem& carga = *u.infUnidCarga.New();
      carga.tpUnidCarga = c.Cod("tpUnidCarga", dfe::CodigoParaUnidCarga);
      carga.idUnidCarga = c.Str("idUnidCarga");
      carga.qtdRat = c.De("qtdRat");
      LerLacres(c, nivel + 2, "lacUnidCarga", carga.lacUnidCarga);
    }
  }
}

void TMDFeR::LerPeri(int nivel, TPeriCTeCollection& lista) {
  CamposLeitor c(Leitor);
  lista.Clear();
  for (int i = 1; c.Grupo(nivel, "peri", i); ++i) {
    TPeriCollectionItem& p = *lista.New();
    p.nONU = c.Str("nONU");
    p.xNomeAE = c.Str("xNomeAE");
    p.xClaRisco = c.Str("xClaRisco");
    p.grEmb = c.Str("grEmb");
    p.qTotProd = c.Str("qTotProd");
    p.qVolTipo = c.Str("qVolTipo");
  }
}

// ---- Insurance, product, totals and closing groups ---------------------------------------

void TMDFeR::LerSeg() {
  if (!V3()) return;
  CamposLeitor c(Leitor);
  FMDFe.seg.Clear();
  for (int i = 1; c.Grupo(1, "seg", i); ++i) {
    TSegCollectionItem& s = *FMDFe.seg.New();
    s.nApol = c.Str("nApol");
    s.aver.Clear();
    for (int j = 1; c.Grupo(2, "nAver", j); ++j) s.aver.New()->nAver = c.Str("nAver");
    if (c.Grupo(2, "infResp")) {
      s.respSeg = c.Cod("respSeg", TextoParaRspSegMDFe);
      s.CNPJCPF = c.CNPJCPF();
    }
    if (c.Grupo(2, "infSeg")) {
      s.xSeg = c.Str("xSeg");
      s.CNPJ = c.Str("CNPJ");
    }
  }
}

void TMDFeR::LerProdPred() {
  if (!V3()) return;
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "prodPred")) return;
  TprodPred& p = FMDFe.prodPred;
  p.tpCarga = c.Cod("tpCarga", TextoParaCarga);
  p.xProd = c.Str("xProd");
  p.cEAN = c.Str("cEAN");
  p.NCM = c.Str("NCM");
  if (!c.Grupo(2, "infLotacao")) return;
  if (c.Grupo(3, "infLocalCarrega")) LerLocal(c, p.infLocalCarrega);
  if (c.Grupo(3, "infLocalDescarrega")) LerLocal(c, p.infLocalDescarrega);
}

void TMDFeR::LerTot() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "tot")) return;
  Ttot& t = FMDFe.tot;
  t.qCTe = c.Int("qCTe");
  t.qCT = c.Int("qCT");
  t.qNFe = c.Int("qNFe");
  t.qNF = c.Int("qNF");
  t.qMDFe = c.Int("qMDFe");
  t.vCarga = c.De("vCarga");
  t.cUnid = c.Cod("cUnid", dfe::CodigoParaUnidMed);
  t.qCarga = c.De4("qCarga");
}

void TMDFeR::LerFechamento() {
  CamposLeitor c(Leitor);
  LerLacres(c, 1, "lacres", FMDFe.lacres);

  FMDFe.autXML.Clear();
  for (int i = 1; c.Grupo(1, "autXML", i); ++i) FMDFe.autXML.New()->CNPJCPF = c.CNPJCPF();

  if (c.Grupo(1, "infAdic")) {
    FMDFe.infAdic.infAdFisco = c.Str("infAdFisco");
    FMDFe.infAdic.infCpl = c.Str("infCpl");
  }

  if (c.Grupo(1, "infRespTec")) {
    TinfRespTec& r = FMDFe.infRespTec;
    r.CNPJ = c.Str("CNPJ");
    r.xContato = c.Str("xContato");
    r.email = c.Str("email");
    r.fone = c.Str("fone");
    r.idCSRT = c.Int("idCSRT");
    r.hashCSRT = c.Str("hashCSRT");
  }

  // The signature's values are the first of their names anywhere in the text.
  Leitor.Grupo = Leitor.Arquivo;
  FMDFe.signature.URI = c.Atributo("URI=", "Reference");
  FMDFe.signature.DigestValue = c.Str("DigestValue");
  FMDFe.signature.SignatureValue = c.Str("SignatureValue");
  FMDFe.signature.X509Certificate = c.Str("X509Certificate");

  if (c.Grupo(1, "infMDFeSupl")) FMDFe.infMDFeSupl.qrCodMDFe = internal::SemMarcasCData(c.Str("qrCodMDFe"));
}

void TMDFeR::LerProtMDFe() {
  CamposLeitor c(Leitor);
  // A protocol about another key is not this manifest's: no authorisation of another document is
  // taken as its own.
  if (!c.Grupo(1, "protMDFe") || !dfe::ChaveDoDocumento(c.Str("chMDFe"), FMDFe.infMDFe.Id)) return;
  dfe::TProcDFe& p = FMDFe.procMDFe;
  // The environment of an authorisation must be one of the two: anything else ends the reading.
  p.tpAmb = dfe::TextoParaTipoAmbiente(c.Str("tpAmb"));
  p.verAplic = c.Str("verAplic");
  p.chDFe = c.Str("chMDFe");
  p.dhRecbto = c.DH("dhRecbto");
  p.dhRecbtoFuso = c.Fuso("dhRecbto");
  p.nProt = c.Str("nProt");
  p.digVal = c.Str("digVal");
  p.cStat = c.Int("cStat");
  p.xMotivo = c.Str("xMotivo");
  p.cMsg = c.Int("cMsg");
  p.xMsg = c.Str("xMsg");
}

}  // namespace orvo::legacy_readers
