#include "legacy_readers/qzd_nfe_r.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "legacy_readers/internal/campos_leitor.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"

namespace orvo::legacy_readers {

using namespace orvo::nfe;
using dfe::TOrvoTipoCampo;
using internal::CamposLeitor;

namespace {

constexpr size_t npos = std::string::npos;
constexpr std::string_view kInicioDoItem = "<det nItem=";

// The text form of a number read as a decimal ("1" for 1, "1.5" for 1.5), for the codes the
// document writes as numbers.
std::string TextoDoNumero(double valor) {
  if (std::floor(valor) == valor && std::fabs(valor) < 1e15) return std::to_string(static_cast<long long>(valor));
  char texto[32];
  std::snprintf(texto, sizeof texto, "%g", valor);
  return texto;
}

// The address of the issuer or the recipient.
void LerEndereco(CamposLeitor& c, TEndereco& e) {
  e.xLgr = c.Str("xLgr");
  e.nro = c.Str("nro");
  e.xCpl = c.Str("xCpl");
  e.xBairro = c.Str("xBairro");
  e.cMun = c.Int("cMun");
  e.xMun = c.Str("xMun");
  e.UF = c.Str("UF");
  e.CEP = c.Int("CEP");
  e.cPais = c.Int("cPais");
  e.xPais = c.Str("xPais");
  e.fone = c.Str("fone");
  // An address without country is a Brazilian one.
  if (e.cPais == 0) e.cPais = 1058;
  if (e.xPais.empty()) e.xPais = "BRASIL";
}

// The pick-up or delivery place, read as written (no country default).
void LerLocal(CamposLeitor& c, TLocal& l) {
  l.CNPJCPF = c.CNPJCPF();
  l.xNome = c.Str("xNome");
  l.xLgr = c.Str("xLgr");
  l.nro = c.Str("nro");
  l.xCpl = c.Str("xCpl");
  l.xBairro = c.Str("xBairro");
  l.cMun = c.Int("cMun");
  l.xMun = c.Str("xMun");
  l.UF = c.Str("UF");
  l.CEP = c.Int("CEP");
  l.cPais = c.Int("cPais");
  l.xPais = c.Str("xPais");
  l.fone = c.Str("fone");
  l.Email = c.Str("email");
  l.IE = c.Str("IE");
}

void LerVeiculo(CamposLeitor& c, TVeiculo& v) {
  v.placa = c.Str("placa");
  v.UF = c.Str("UF");
  v.RNTC = c.Str("RNTC");
}

}  // namespace

bool TNFeR::LerXml() {
  CamposLeitor c(Leitor);
  TNFe& nfe = FNFe;
  Leitor.Grupo = Leitor.Arquivo;
  const char aspas = Leitor.Arquivo.find("versao=\"") != npos ? '"' : '\'';

  nfe.infNFe.ID = c.Atributo("Id=", "infNFe");
  if (foundation::FiltrarDigitos(nfe.infNFe.ID).empty()) throw foundation::EOrvoException("Não encontrei o atributo: Id");
  const std::string versao = c.Atributo("versao=", "infNFe");
  if (foundation::TextoParaFloatOuPadrao(versao, -1) == -1) throw foundation::EOrvoException("Não encontrei o atributo: versao");
  nfe.infNFe.Versao = foundation::ConverterTextoEmFloat(versao);
  FV3 = nfe.infNFe.Versao >= 3;
  FV4 = nfe.infNFe.Versao >= 4;

  // ---- Identification ----
  if (c.Grupo(1, "ide")) {
    TIde& ide = nfe.Ide;
    ide.cUF = c.Int("cUF");
    ide.cNF = c.Int("cNF");
    // A random code of zero is kept apart from "not read".
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = c.Str("natOp");
    ide.indPag = c.Cod("indPag", TextToIndPag);
    ide.modelo = c.Int("mod");
    ide.serie = c.Int("serie");
    ide.nNF = c.Int("nNF");
    if (FV3) {
      ide.dEmi = c.DH("dhEmi");
      ide.dSaiEnt = c.DH("dhSaiEnt");
      ide.dEmiFuso = c.Fuso("dhEmi");
      ide.dSaiEntFuso = c.Fuso("dhSaiEnt");
    } else {
      ide.dEmiFuso.clear();
      ide.dSaiEntFuso.clear();
      ide.dEmi = c.Dat("dEmi");
      ide.dSaiEnt = c.Dat("dSaiEnt");
      ide.hSaiEnt = c.Hor("hSaiEnt");
    }
    ide.tpNF = c.Cod("tpNF", dfe::CodigoParaTipoNFe);
    if (FV3) ide.idDest = c.Cod("idDest", TextToIdDest);
    ide.cMunFG = c.Int("cMunFG");
    ide.tpImp = c.Cod("tpImp", dfe::CodigoParaTipoImpressao);
    ide.tpEmis = c.Cod("tpEmis", dfe::CodigoParaTipoEmissao);
    ide.cDV = c.Int("cDV");
    ide.tpAmb = c.Cod("tpAmb", dfe::CodigoParaTipoAmbiente);
    ide.finNFe = c.Cod("finNFe", TextToFinNFe);
    if (FV3) {
      ide.indFinal = c.Cod("indFinal", TextToIndFinal);
      ide.indPres = c.Cod("indPres", TextToIndPres);
    }
    if (FV4) ide.indIntermed = c.Cod("indIntermed", TextToIndIntermed);
    ide.procEmi = c.Cod("procEmi", dfe::CodigoParaProcessoEmissao);
    ide.verProc = c.Str("verProc");
    ide.dhCont = c.DH("dhCont");
    ide.dhContFuso = c.Fuso("dhCont");
    ide.xJust = c.Str("xJust");

    c.Grupo(1, "ide");
    ide.NFref.Clear();
    for (int i = 1; c.Grupo(2, "NFref", i); ++i) {
      TNFrefCollectionItem& ref = *ide.NFref.New();
      ref.refNFe = c.Esp("refNFe");
      ref.refNFeSig = c.Esp("refNFeSig");
      if (!c.Esp("refNF").empty()) {
        ref.RefNF.cUF = c.Int("cUF");
        ref.RefNF.AAMM = c.Esp("AAMM");
        ref.RefNF.CNPJ = c.Esp("CNPJ");
        ref.RefNF.modelo = c.Int("mod");
        ref.RefNF.serie = c.Int("serie");
        ref.RefNF.nNF = c.Int("nNF");
      }
      if (!c.Esp("refNFP").empty()) {
        ref.RefNFP.cUF = c.Int("cUF");
        ref.RefNFP.AAMM = c.Esp("AAMM");
        ref.RefNFP.CNPJCPF = c.CNPJCPF();
        ref.RefNFP.IE = c.Esp("IE");
        ref.RefNFP.modelo = std::to_string(c.Int("mod"));
        ref.RefNFP.serie = c.Int("serie");
        ref.RefNFP.nNF = c.Int("nNF");
      }
      ref.refCTe = c.Esp("refCTe");
      ref.RefECF.modelo = c.Cod("mod", TextToModRefECF);
      ref.RefECF.nECF = c.Str("nECF");
      ref.RefECF.nCOO = c.Str("nCOO");
    }
  }

  // ---- Issuer ----
  if (c.Grupo(1, "emit")) {
    TEmit& emit = nfe.Emit;
    emit.CNPJCPF = c.CNPJCPF();
    emit.xNome = c.Str("xNome");
    emit.xFant = c.Str("xFant");
    emit.IE = c.Str("IE");
    emit.IEST = c.Str("IEST");
    emit.IM = c.Str("IM");
    emit.CNAE = c.Str("CNAE");
    emit.CRT = c.Cod("CRT", TextToCRTNFe);
    c.Grupo(1, "emit");
    if (c.Grupo(2, "enderEmit")) LerEndereco(c, emit.EnderEmit);
  }

  if (c.Grupo(1, "avulsa")) {
    TAvulsa& a = nfe.Avulsa;
    a.CNPJ = c.Str("CNPJ");
    a.xOrgao = c.Str("xOrgao");
    a.matr = c.Str("matr");
    a.xAgente = c.Str("xAgente");
    a.fone = c.Str("fone");
    a.UF = c.Str("UF");
    a.nDAR = c.Str("nDAR");
    a.dEmi = c.Dat("dEmi");
    a.vDAR = c.De("vDAR");
    a.repEmi = c.Str("repEmi");
    a.dPag = c.Dat("dPag");
  }

  // ---- Recipient ----
  if (c.Grupo(1, "dest")) {
    TDest& dest = nfe.Dest;
    dest.CNPJCPF = c.CNPJCPF();
    if (FV3) dest.idEstrangeiro = c.Str("idEstrangeiro");
    dest.xNome = c.Str("xNome");
    if (FV3) dest.indIEDest = c.Cod("indIEDest", dfe::CodigoParaIndIEDest);
    dest.IE = c.Str("IE");
    dest.ISUF = c.Str("ISUF");
    if (FV3) dest.IM = c.Str("IM");
    dest.Email = c.Str("email");
    c.Grupo(1, "dest");
    if (c.Grupo(2, "enderDest")) LerEndereco(c, dest.EnderDest);
  } else {
    nfe.Dest.indIEDest = dfe::TindIEDest::inNaoContribuinte;
  }

  if (c.Grupo(1, "retirada")) LerLocal(c, nfe.Retirada);
  if (c.Grupo(1, "entrega")) LerLocal(c, nfe.Entrega);

  nfe.autXML.Clear();
  for (int i = 1; c.Grupo(1, "autXML", i); ++i) nfe.autXML.New()->CNPJCPF = c.CNPJCPF();

  // ---- Items ----
  LerItens(aspas);

  // ---- Totals ----
  if (c.Grupo(1, "total")) {
    if (c.Grupo(2, "ICMSTot")) {
      TICMSTot& t = nfe.Total.ICMSTot;
      t.vBC = c.De("vBC");
      t.vICMS = c.De("vICMS");
      t.vICMSDeson = c.De("vICMSDeson");
      t.vFCPUFDest = c.De("vFCPUFDest");
      t.vICMSUFDest = c.De("vICMSUFDest");
      t.vICMSUFRemet = c.De("vICMSUFRemet");
      t.vFCP = c.De("vFCP");
      t.vBCST = c.De("vBCST");
      t.vST = c.De("vST");
      t.vFCPST = c.De("vFCPST");
      t.vFCPSTRet = c.De("vFCPSTRet");
      t.qBCMono = c.De("qBCMono");
      t.vICMSMono = c.De("vICMSMono");
      t.qBCMonoReten = c.De("qBCMonoReten");
      t.vICMSMonoReten = c.De("vICMSMonoReten");
      t.qBCMonoRet = c.De("qBCMonoRet");
      t.vICMSMonoRet = c.De("vICMSMonoRet");
      t.vProd = c.De("vProd");
      t.vFrete = c.De("vFrete");
      t.vSeg = c.De("vSeg");
      t.vDesc = c.De("vDesc");
      t.vII = c.De("vII");
      t.vIPI = c.De("vIPI");
      t.vIPIDevol = c.De("vIPIDevol");
      t.vPIS = c.De("vPIS");
      t.vCOFINS = c.De("vCOFINS");
      t.vOutro = c.De("vOutro");
      t.vNF = c.De("vNF");
      t.vTotTrib = c.De("vTotTrib");
    }
    if (c.Grupo(2, "ISSQNtot")) {
      TISSQNtot& t = nfe.Total.ISSQNtot;
      t.vServ = c.De("vServ");
      t.vBC = c.De("vBC");
      t.vISS = c.De("vISS");
      t.vPIS = c.De("vPIS");
      t.vCOFINS = c.De("vCOFINS");
      if (FV3) {
        t.dCompet = c.Dat("dCompet");
        t.vDeducao = c.De("vDeducao");
        t.vOutro = c.De("vOutro");
        t.vDescIncond = c.De("vDescIncond");
        t.vDescCond = c.De("vDescCond");
        t.vISSRet = c.De("vISSRet");
        const std::string regime = c.Str("cRegTrib");
        bool ok = false;
        t.cRegTrib = regime.empty() ? dfe::TRegTribISSQN::RTISSNenhum : dfe::CodigoParaRegTribISSQN(ok, regime);
      }
    }
    if (c.Grupo(2, "retTrib")) {
      TretTrib& t = nfe.Total.retTrib;
      t.vRetPIS = c.De("vRetPIS");
      t.vRetCOFINS = c.De("vRetCOFINS");
      t.vRetCSLL = c.De("vRetCSLL");
      t.vBCIRRF = c.De("vBCIRRF");
      t.vIRRF = c.De("vIRRF");
      t.vBCRetPrev = c.De("vBCRetPrev");
      t.vRetPrev = c.De("vRetPrev");
    }
  }

  // ---- Transport ----
  if (c.Grupo(1, "transp")) {
    TTransp& t = nfe.Transp;
    t.modFrete = c.Cod("modFrete", TextToModFrete);
    t.vagao = c.Str("vagao");
    t.balsa = c.Str("balsa");
    if (c.Grupo(2, "transporta")) {
      t.Transporta.CNPJCPF = c.CNPJCPF();
      t.Transporta.xNome = c.Str("xNome");
      t.Transporta.IE = c.Str("IE");
      t.Transporta.xEnder = c.Str("xEnder");
      t.Transporta.xMun = c.Str("xMun");
      t.Transporta.UF = c.Str("UF");
    }
    if (c.Grupo(2, "retTransp")) {
      t.retTransp.vServ = c.De("vServ");
      t.retTransp.vBCRet = c.De("vBCRet");
      t.retTransp.pICMSRet = c.De("pICMSRet");
      t.retTransp.vICMSRet = c.De("vICMSRet");
      t.retTransp.CFOP = c.Esp("CFOP");
      t.retTransp.cMunFG = c.IntExigido("cMunFG");
    }
    if (c.Grupo(2, "veicTransp")) LerVeiculo(c, t.veicTransp);
    t.Reboque.Clear();
    for (int i = 1; c.Grupo(2, "reboque", i); ++i) LerVeiculo(c, *t.Reboque.New());
    t.Vol.Clear();
    for (int i = 1; c.Grupo(2, "vol", i); ++i) {
      TVolCollectionItem& vol = *t.Vol.New();
      vol.qVol = c.Int("qVol");
      vol.esp = c.Str("esp");
      vol.marca = c.Str("marca");
      vol.nVol = c.Str("nVol");
      vol.pesoL = c.De("pesoL", TOrvoTipoCampo::tcDe3);
      vol.pesoB = c.De("pesoB", TOrvoTipoCampo::tcDe3);
      vol.Lacres.Clear();
      for (int j = 1; c.Grupo(3, "lacres", j); ++j) vol.Lacres.New()->nLacre = c.Str("nLacre");
    }
  }

  // ---- Billing ----
  if (c.Grupo(1, "cobr")) {
    if (c.Grupo(1, "fat")) {
      TFat& f = nfe.Cobr.Fat;
      f.nFat = c.Str("nFat");
      f.vOrig = c.De("vOrig");
      f.vDesc = c.De("vDesc");
      f.vLiq = c.De("vLiq");
    }
    nfe.Cobr.Dup.Clear();
    for (int i = 1; c.Grupo(1, "dup", i); ++i) {
      TDupCollectionItem& d = *nfe.Cobr.Dup.New();
      d.nDup = c.Str("nDup");
      d.dVenc = c.Dat("dVenc");
      d.vDup = c.De("vDup");
    }
  }

  // ---- Payments ----
  if (FV3) {
    nfe.pag.Clear();
    std::string_view grupoPagamento = "pag";
    if (FV4) {
      if (c.Grupo(1, "pag")) nfe.pag.vTroco = c.De("vTroco");
      grupoPagamento = "detPag";
    }
    for (int i = 1; c.Grupo(1, grupoPagamento, i); ++i) {
      TpagCollectionItem& p = *nfe.pag.New();
      p.indPag = c.Cod("indPag", TextToIndPag);
      p.tPag = c.Cod("tPag", TextToTPag);
      p.xPag = c.Str("xPag");
      p.vPag = c.De("vPag");
      p.dPag = c.Dat("dPag");
      p.CNPJPag = c.Str("CNPJPag");
      p.UFPag = c.Str("UFPag");
      if (c.Grupo(2, "card")) {
        p.tpIntegra = c.Cod("tpIntegra", dfe::CodigoParaTpIntegra);
        p.CNPJ = c.Str("CNPJ");
        p.tBand = c.Cod("tBand", TextToTBand);
        p.cAut = c.Str("cAut");
        p.CNPJReceb = c.Str("CNPJReceb");
        p.idTermPag = c.Str("idTermPag");
      }
    }
  }

  if (c.Grupo(1, "infIntermed")) {
    nfe.infIntermed.CNPJ = c.Str("CNPJ");
    nfe.infIntermed.idCadIntTran = c.Str("idCadIntTran");
  }

  // ---- Additional information ----
  if (c.Grupo(1, "infAdic")) {
    TInfAdic& a = nfe.InfAdic;
    a.infAdFisco = c.Str("infAdFisco");
    a.infCpl = c.Str("infCpl");
    a.obsCont.Clear();
    for (int i = 1; c.Grupo(2, "obsCont", i); ++i) {
      TobsContCollectionItem& o = *a.obsCont.New();
      o.xCampo = c.Atributo("xCampo");
      o.xTexto = c.Str("xTexto");
    }
    a.obsFisco.Clear();
    for (int i = 1; c.Grupo(2, "obsFisco", i); ++i) {
      TobsFiscoCollectionItem& o = *a.obsFisco.New();
      o.xCampo = c.Atributo("xCampo");
      o.xTexto = c.Str("xTexto");
    }
    a.procRef.Clear();
    for (int i = 1; c.Grupo(2, "procRef", i); ++i) {
      TprocRefCollectionItem& p = *a.procRef.New();
      p.nProc = c.Str("nProc");
      p.indProc = c.Cod("indProc", TextToIndProc);
      p.tpAto = c.Cod("tpAto", TextToTpAto);
    }
  }

  if (c.Grupo(1, "exporta")) {
    nfe.exporta.UFembarq = c.Str("UFEmbarq");
    nfe.exporta.xLocEmbarq = c.Str("xLocEmbarq");
    nfe.exporta.UFSaidaPais = c.Str("UFSaidaPais");
    nfe.exporta.xLocExporta = c.Str("xLocExporta");
    nfe.exporta.xLocDespacho = c.Str("xLocDespacho");
  }

  if (c.Grupo(1, "compra")) {
    nfe.compra.xNEmp = c.Str("xNEmp");
    nfe.compra.xPed = c.Str("xPed");
    nfe.compra.xCont = c.Str("xCont");
  }

  if (c.Grupo(1, "cana")) {
    Tcana& cana = nfe.cana;
    cana.safra = c.Str("safra");
    cana.ref = c.Str("ref");
    cana.qTotMes = c.De("qTotMes", TOrvoTipoCampo::tcDe10);
    cana.qTotAnt = c.De("qTotAnt", TOrvoTipoCampo::tcDe10);
    cana.qTotGer = c.De("qTotGer", TOrvoTipoCampo::tcDe10);
    cana.vFor = c.De("vFor");
    cana.vTotDed = c.De("vTotDed");
    cana.vLiqFor = c.De("vLiqFor");
    cana.fordia.Clear();
    for (int i = 1; c.Grupo(2, "forDia", i); ++i) {
      TForDiaCollectionItem& d = *cana.fordia.New();
      d.dia = c.AtributoIntExigido("dia");
      d.qtde = c.De("qtde", TOrvoTipoCampo::tcDe10);
    }
    cana.deduc.Clear();
    for (int i = 1; c.Grupo(2, "deduc", i); ++i) {
      TDeducCollectionItem& d = *cana.deduc.New();
      d.xDed = c.Str("xDed");
      d.vDed = c.De("vDed");
    }
  }

  if (c.Grupo(1, "infRespTec")) {
    TinfRespTec& r = nfe.infRespTec;
    r.CNPJ = c.Str("CNPJ");
    r.xContato = c.Str("xContato");
    r.email = c.Str("email");
    r.fone = c.Str("fone");
    r.idCSRT = c.Int("idCSRT");
    r.hashCSRT = c.Str("hashCSRT");
  }

  // ---- Signature: the first of each value anywhere in the document ----
  Leitor.Grupo = Leitor.Arquivo;
  nfe.signature.URI = c.Atributo("Reference URI=");
  nfe.signature.DigestValue = c.Str("DigestValue");
  nfe.signature.SignatureValue = c.Str("SignatureValue");
  nfe.signature.X509Certificate = c.Str("X509Certificate");

  if (c.Grupo(1, "infNFeSupl")) {
    nfe.infNFeSupl.qrCode = internal::SemMarcasCData(c.Str("qrCode"));
    nfe.infNFeSupl.urlChave = c.Str("urlChave");
  }

  if (c.Grupo(1, "agropecuario")) {
    if (c.Grupo(2, "guiaTransito")) {
      TguiaTransito& g = nfe.agropecuario.guiaTransito;
      g.UFGuia = c.Str("UFGuia");
      g.tpGuia = TextToTpGuia(c.Str("tpGuia"));
      g.serieGuia = c.Str("serieGuia");
      g.nGuia = std::to_string(c.Int("nGuia"));
    } else {
      c.Grupo(1, "agropecuario");
      nfe.agropecuario.defensivo.Clear();
      for (int i = 1; c.Grupo(2, "defensivo", i); ++i) {
        TdefensivoCollectionItem& d = *nfe.agropecuario.defensivo.New();
        d.nReceituario = c.Str("nReceituario");
        d.CPFRespTec = c.Str("CPFRespTec");
      }
    }
  }

  // A protocol about another key is not this note's: no authorisation of another document is
  // taken as its own.
  if (c.Grupo(1, "protNFe") && dfe::ChaveDoDocumento(c.Str("chNFe"), nfe.infNFe.ID)) {
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = c.Cod("tpAmb", dfe::CodigoParaTipoAmbiente);
    p.verAplic = c.Str("verAplic");
    p.chNFe = c.Str("chNFe");
    p.dhRecbto = c.DH("dhRecbto");
    p.dhRecbtoFuso = c.Fuso("dhRecbto");
    p.nProt = c.Str("nProt");
    p.digVal = c.Str("digVal");
    p.cStat = c.Int("cStat");
    p.xMotivo = c.Str("xMotivo");
    p.cMsg = c.Int("cMsg");
    p.xMsg = c.Str("xMsg");
  }
  return true;
}

// Each item is read with the document text replaced by that item's text alone, so that the
// tag reader's whole-text searches stay inside the item; the whole text is put back after.
void TNFeR::LerItens(char aspas) {
  const std::string copia = Leitor.Arquivo;

  // The items' region: from the first item to the totals, without CR LF pairs.
  std::string regiao;
  const size_t inicio = copia.find(kInicioDoItem);
  if (inicio != npos) {
    const size_t total = copia.find("<total");
    if (total != npos && total > inicio) {
      regiao.reserve(total - inicio);
      for (size_t i = inicio; i < total; ++i) {
        if (copia[i] == '\r' && i + 1 < total && copia[i + 1] == '\n') {
          ++i;
          continue;
        }
        regiao.push_back(copia[i]);
      }
    }
  }

  // The next item's text from a position of the region: its start tag through the end of its
  // first "</det>"; empty when none is left. The position only moves forward, so the region
  // is never copied again.
  size_t posicao = 0;
  const auto proximo_item = [&regiao, &posicao]() -> std::string_view {
    const size_t ini = regiao.find(kInicioDoItem, posicao);
    if (ini == npos) return {};
    const size_t fim = regiao.find("</det>", ini);
    if (fim == npos) return {};
    posicao = fim + 6;
    return std::string_view(regiao).substr(ini, fim + 6 - ini);
  };

  FNFe.Det.Clear();
  for (std::string_view item = proximo_item(); !item.empty(); item = proximo_item()) {
    Leitor.Arquivo.assign("Item ");
    Leitor.Arquivo.append(item);

    // The item number: between "nItem=" and its quote character and the next one.
    std::string numero;
    const size_t atributo = item.find("nItem=");
    if (atributo != npos && atributo + 6 < item.size() && item[atributo + 6] == aspas) {
      const size_t de = atributo + 7;
      const size_t ate = item.find(aspas, de);
      numero = std::string(item.substr(de, ate == npos ? npos : ate - de));
    }
    // Every item carries its number: none, or one that is no integer, stops the reading naming it.
    const std::optional<int64_t> lido = dfe::InteiroExigidoDoTexto(numero);
    if (!lido) throw rtl::EConvertError(dfe::MensagemDeCampoInvalido("det", "nItem", numero));
    const int nItem = static_cast<int>(*lido);

    const std::string q(1, aspas);
    Leitor.rExtrai(1, "det nItem=" + q + std::to_string(nItem) + q, "det");
    TDetCollectionItem& det = *FNFe.Det.New();
    det.Prod.nItem = nItem;
    LerItem(det);
  }
  Leitor.Arquivo = copia;
}

void TNFeR::LerItem(TDetCollectionItem& det) {
  CamposLeitor c(Leitor);
  det.infAdProd = c.Str("infAdProd");

  // ---- Product ----
  TProd& prod = det.Prod;
  c.Grupo(2, "prod");
  prod.cProd = c.Str("cProd");
  prod.cEAN = c.Str("cEAN");
  prod.cBarra = c.Str("cBarra");
  prod.xProd = c.Str("xProd");
  prod.NCM = c.Str("NCM");
  prod.CEST = c.Str("CEST");
  if (FV4) {
    prod.indEscala = c.Cod("indEscala", TextToIndEscala);
    prod.CNPJFab = c.Str("CNPJFab");
    prod.cBenef = c.Str("cBenef");
    prod.CredPresumido.Clear();
    for (int i = 1; c.Grupo(2, "gCred", i); ++i) {
      TCredPresumidoCollectionItem& cred = *prod.CredPresumido.New();
      cred.cCredPresumido = c.Str("cCredPresumido");
      if (c.Grupo(2, "pCredPresumido", "", i)) cred.pCredPresumido = c.De("pCredPresumido");
      if (c.Grupo(2, "vCredPresumido", "", i)) cred.vCredPresumido = c.De("vCredPresumido");
    }
  }

  // The credit loop took level 2: the product again for the rest of it.
  c.Grupo(2, "prod");
  prod.EXTIPI = c.Str("EXTIPI");
  prod.CFOP = c.Esp("CFOP");
  prod.uCom = c.Str("uCom");
  prod.qCom = c.De4("qCom");
  prod.vUnCom = c.De("vUnCom", TOrvoTipoCampo::tcDe10);
  prod.vProd = c.De("vProd");
  prod.cEANTrib = c.Str("cEANTrib");
  prod.cBarraTrib = c.Str("cBarraTrib");
  prod.uTrib = c.Str("uTrib");
  prod.qTrib = c.De4("qTrib");
  prod.vUnTrib = c.De("vUnTrib", TOrvoTipoCampo::tcDe10);
  prod.vFrete = c.De("vFrete");
  prod.vSeg = c.De("vSeg");
  prod.vDesc = c.De("vDesc");
  prod.vOutro = c.De("vOutro");
  {
    bool ok = false;
    prod.IndTot = TextToIndTot(ok, TextoDoNumero(c.De("indTot")));
  }
  prod.xPed = c.Str("xPed");
  prod.nItemPed = c.Str("nItemPed");
  prod.nRECOPI = c.Str("nRECOPI");
  prod.nFCI = c.Str("nFCI");

  prod.NVE.Clear();
  for (int i = 1; c.Grupo(3, "NVE", i); ++i) prod.NVE.New()->NVE = c.Str("NVE");

  prod.DI.Clear();
  for (int i = 1; c.Grupo(3, "DI", i); ++i) {
    TDICollectionItem& di = *prod.DI.New();
    di.nDi = c.Str("nDI");
    di.dDi = c.Dat("dDI");
    di.xLocDesemb = c.Str("xLocDesemb");
    di.UFDesemb = c.Str("UFDesemb");
    di.dDesemb = c.Dat("dDesemb");
    bool ok = false;
    di.tpViaTransp = TextToTpViaTransp(ok, std::to_string(c.Int("tpViaTransp")));
    di.vAFRMM = c.De("vAFRMM");
    di.tpIntermedio = TextToTpIntermedio(ok, std::to_string(c.Int("tpIntermedio")));
    di.CNPJ = c.CNPJCPF();
    di.UFTerceiro = c.Str("UFTerceiro");
    di.cExportador = c.Str("cExportador");
    di.adi.Clear();
    for (int j = 1; c.Grupo(4, "adi", j); ++j) {
      TAdiCollectionItem& adi = *di.adi.New();
      adi.nAdicao = c.Int("nAdicao");
      adi.nSeqAdi = c.Int("nSeqAdic");
      adi.cFabricante = c.Str("cFabricante");
      adi.vDescDI = c.De("vDescDI");
      adi.nDraw = c.Str("nDraw");
    }
  }

  prod.detExport.Clear();
  for (int i = 1; c.Grupo(3, "detExport", i); ++i) {
    TdetExportCollectionItem& e = *prod.detExport.New();
    e.nDraw = c.Str("nDraw");
    if (c.Grupo(4, "exportInd")) {
      e.nRE = c.Str("nRE");
      e.chNFe = c.Str("chNFe");
      e.qExport = c.De4("qExport");
    }
  }

  prod.rastro.Clear();
  for (int i = 1; c.Grupo(3, "rastro", i); ++i) {
    TRastroCollectionItem& r = *prod.rastro.New();
    r.nLote = c.Str("nLote");
    r.qLote = c.De("qLote", TOrvoTipoCampo::tcDe3);
    r.dFab = c.Dat("dFab");
    r.dVal = c.Dat("dVal");
    r.cAgreg = c.Str("cAgreg");
  }

  if (c.Grupo(3, "veicProd")) {
    TveicProd& v = prod.veicProd;
    v.tpOP = c.Cod("tpOp", TextToTpOP);
    v.chassi = c.Str("chassi");
    v.cCor = c.Str("cCor");
    v.xCor = c.Str("xCor");
    v.pot = c.Str("pot");
    v.Cilin = c.Str("cilin");
    v.pesoL = c.Str("pesoL");
    v.pesoB = c.Str("pesoB");
    v.nSerie = c.Str("nSerie");
    v.tpComb = c.Str("tpComb");
    v.nMotor = c.Str("nMotor");
    v.CMT = c.Str("CMT");
    v.dist = c.Str("dist");
    v.anoMod = c.Int("anoMod");
    v.anoFab = c.Int("anoFab");
    v.tpPint = c.Str("tpPint");
    v.tpVeic = c.Int("tpVeic");
    v.espVeic = c.Int("espVeic");
    v.VIN = c.Str("VIN");
    v.condVeic = c.Cod("condVeic", TextToCondVeic);
    v.cMod = c.Str("cMod");
    v.cCorDENATRAN = c.Str("cCorDENATRAN");
    v.lota = c.Int("lota");
    v.tpRest = c.Int("tpRest");
  }

  prod.med.Clear();
  for (int i = 1; c.Grupo(3, "med", i); ++i) {
    TMedCollectionItem& m = *prod.med.New();
    m.cProdANVISA = c.Str("cProdANVISA");
    m.xMotivoIsencao = c.Str("xMotivoIsencao");
    m.nLote = c.Str("nLote");
    m.qLote = c.De("qLote", TOrvoTipoCampo::tcDe3);
    m.dFab = c.Dat("dFab ");
    m.dVal = c.Dat("dVal ");
    m.vPMC = c.De("vPMC ");
  }

  prod.arma.Clear();
  for (int i = 1; c.Grupo(3, "arma", i); ++i) {
    TArmaCollectionItem& a = *prod.arma.New();
    a.tpArma = c.Cod("tpArma", TextToTpArma);
    a.nSerie = c.Str("nSerie");
    a.nCano = c.Str("nCano");
    a.descr = c.Str("descr");
  }

  if (c.Grupo(3, "comb")) {
    TComb& comb = prod.comb;
    comb.cProdANP = c.Int("cProdANP");
    comb.pMixGN = c.De4("qMixGN");
    comb.descANP = c.Str("descANP");
    comb.pGLP = c.De4("pGLP");
    comb.pGNn = c.De4("pGNn");
    comb.pGNi = c.De4("pGNi");
    comb.vPart = c.De("vPart");
    comb.CODIF = c.Esp("CODIF");
    comb.qTemp = c.De4("qTemp");
    comb.UFcons = c.Str("UFCons");
    comb.ICMSCons.UFcons = c.Str("UFcons");
    comb.pBio = c.De4("pBio");
    comb.origComb.Clear();
    for (int i = 1; c.Grupo(4, "origComb", i); ++i) {
      TorigCombCollectionItem& o = *comb.origComb.New();
      o.indImport = c.Cod("indImport", TextToIndImport);
      o.cUFOrig = c.Int("cUFOrig");
      o.pOrig = c.De4("pOrig");
    }
    if (c.Grupo(4, "CIDE")) {
      comb.CIDE.qBCProd = c.De4("qBCProd");
      comb.CIDE.vAliqProd = c.De4("vAliqProd");
      comb.CIDE.vCIDE = c.De("vCIDE");
    }
    if (c.Grupo(4, "encerrante")) {
      comb.encerrante.nBico = c.Int("nBico");
      comb.encerrante.nBomba = c.Int("nBomba");
      comb.encerrante.nTanque = c.Int("nTanque");
      comb.encerrante.vEncIni = c.De("vEncIni", TOrvoTipoCampo::tcDe3);
      comb.encerrante.vEncFin = c.De("vEncFin", TOrvoTipoCampo::tcDe3);
    }
    if (c.Grupo(4, "ICMSComb")) {
      comb.ICMS.vBCICMS = c.De("vBCICMS");
      comb.ICMS.vICMS = c.De("vICMS");
      comb.ICMS.vBCICMSST = c.De("vBCICMSST");
      comb.ICMS.vICMSST = c.De("vICMSST");
    }
    if (c.Grupo(4, "ICMSInter")) {
      comb.ICMSInter.vBCICMSSTDest = c.De("vBCICMSSTDest");
      comb.ICMSInter.vICMSSTDest = c.De("vICMSSTDest");
    }
    if (c.Grupo(4, "ICMSCons")) {
      comb.ICMSCons.vBCICMSSTCons = c.De("vBCICMSSTCons");
      comb.ICMSCons.vICMSSTCons = c.De("vICMSSTCons");
      comb.ICMSCons.UFcons = c.Str("UFCons");
    }
  }

  // ---- Taxes ----
  TImposto& imp = det.Imposto;
  c.Grupo(2, "imposto");
  imp.vTotTrib = c.De("vTotTrib");
  if (c.Grupo(3, "ICMS")) LerICMS(imp.ICMS);

  if (c.Grupo(3, "ICMSUFDest")) {
    TICMSUFDest& u = imp.ICMSUFDest;
    u.vBCUFDest = c.De("vBCUFDest");
    u.vBCFCPUFDest = c.De("vBCFCPUFDest");
    u.pFCPUFDest = c.De("pFCPUFDest");
    u.pICMSUFDest = c.De("pICMSUFDest");
    u.pICMSInter = c.De("pICMSInter");
    u.pICMSInterPart = c.De("pICMSInterPart");
    u.vFCPUFDest = c.De("vFCPUFDest");
    u.vICMSUFDest = c.De("vICMSUFDest");
    u.vICMSUFRemet = c.De("vICMSUFRemet");
  }

  if (c.Grupo(3, "IPI")) {
    TIPI& ipi = imp.IPI;
    ipi.clEnq = c.Str("clEnq");
    ipi.CNPJProd = c.Str("CNPJProd");
    ipi.cSelo = c.Str("cSelo");
    ipi.qSelo = c.Int("qSelo");
    ipi.cEnq = c.Str("cEnq");
    // Without a situation of its own the IPI is "other entries" or "other exits".
    ipi.CST = FNFe.Ide.tpNF == dfe::TTipoNFe::tnEntrada ? TqzdCstIpi::ipi53 : TqzdCstIpi::ipi03;
    if (c.Grupo(3, "IPITrib")) {
      ipi.CST = c.Cod("CST", TextToCSTIPI);
      ipi.vBC = c.De("vBC");
      ipi.qUnid = c.De4("qUnid");
      ipi.vUnid = c.De4("vUnid");
      ipi.pIPI = c.De("pIPI");
      ipi.vIPI = c.De("vIPI");
    }
    if (c.Grupo(3, "IPINT")) ipi.CST = c.Cod("CST", TextToCSTIPI);
  }

  if (c.Grupo(3, "II")) {
    imp.II.vBc = c.De("vBC");
    imp.II.vDespAdu = c.De("vDespAdu");
    imp.II.vII = c.De("vII");
    imp.II.vIOF = c.De("vIOF");
  }

  if (c.Grupo(3, "PIS")) {
    TPIS& p = imp.PIS;
    p.CST = c.Cod("CST", dfe::CodigoParaCSTPis);
    p.vBC = c.De("vBC");
    p.pPIS = c.De("pPIS");
    p.vPIS = c.De("vPIS");
    p.qBCProd = c.De4("qBCProd");
    p.vAliqProd = c.De4("vAliqProd");
  }

  if (c.Grupo(3, "PISST")) {
    TPISST& p = imp.PISST;
    p.vBc = c.De("vBC");
    p.pPis = c.De("pPIS");
    p.qBCProd = c.De4("qBCProd");
    p.vAliqProd = c.De4("vAliqProd");
    p.vPIS = c.De("vPIS");
    p.indSomaPISST = c.Cod("indSomaPISST", TextToIndSomaPISST);
  }

  if (c.Grupo(3, "COFINS")) {
    TCOFINS& p = imp.COFINS;
    p.CST = c.Cod("CST", dfe::CodigoParaCSTCofins);
    p.vBC = c.De("vBC");
    p.pCOFINS = c.De("pCOFINS");
    p.qBCProd = c.De4("qBCProd");
    p.vAliqProd = c.De4("vAliqProd");
    p.vCOFINS = c.De("vCOFINS");
  }

  if (c.Grupo(3, "COFINSST")) {
    TCOFINSST& p = imp.COFINSST;
    p.vBC = c.De("vBC");
    p.pCOFINS = c.De("pCOFINS");
    p.qBCProd = c.De4("qBCProd");
    p.vAliqProd = c.De4("vAliqProd");
    p.vCOFINS = c.De("vCOFINS");
    p.indSomaCOFINSST = c.Cod("indSomaCOFINSST", TextToIndSomaCOFINSST);
  }

  if (c.Grupo(3, "ISSQN")) {
    TISSQN& s = imp.ISSQN;
    s.vBC = c.De("vBC");
    s.vAliq = c.De("vAliq");
    s.vISSQN = c.De("vISSQN");
    s.cMunFG = c.Int("cMunFG");
    s.cListServ = c.Str("cListServ");
    s.cSitTrib = c.Cod("cSitTrib", TextToCSitTribISSQN);
    s.vDeducao = c.De("vDeducao");
    s.vOutro = c.De("vOutro");
    s.vDescIncond = c.De("vDescIncond");
    s.vDescCond = c.De("vDescCond");
    s.vISSRet = c.De("vISSRet");
    s.indISS = c.Cod("indISS", TextToIndISS);
    s.cServico = c.Str("cServico");
    s.cMun = c.Int("cMun");
    s.cPais = c.Int("cPais");
    s.nProcesso = c.Str("nProcesso");
    s.indIncentivo = c.Cod("indIncentivo", dfe::CodigoParaIndIncentivo);
  }

  // ---- Returned goods and item observations ----
  if (c.Grupo(2, "impostoDevol")) {
    det.pDevol = c.De("pDevol");
    if (c.Grupo(3, "IPI")) det.vIPIDevol = c.De("vIPIDevol");
  }
  if (c.Grupo(2, "obsItem")) {
    if (c.Grupo(3, "obsCont")) {
      det.obsCont.xCampo = c.Atributo("xCampo");
      det.obsCont.xTexto = c.Str("xTexto");
    }
    if (c.Grupo(3, "obsFisco")) {
      det.obsFisco.xCampo = c.Atributo("xCampo");
      det.obsFisco.xTexto = c.Str("xTexto");
    }
  }
}

void TNFeR::LerICMS(TICMS& icms) {
  CamposLeitor c(Leitor);
  bool ok = false;
  icms.orig = c.Cod("orig", dfe::CodigoParaOrigemMercadoria);
  icms.CST = c.Cod("CST", dfe::CodigoParaCSTIcms);
  icms.CSOSN = dfe::CodigoParaCSOSNIcms(ok, std::to_string(c.Int("CSOSN")));
  icms.modBC = c.Cod("modBC", TextToModBC);
  icms.pRedBC = c.De("pRedBC");
  icms.vBC = c.De("vBC");
  icms.pICMS = c.De("pICMS");
  icms.vICMSOp = c.De("vICMSOp");
  icms.pDif = c.De4("pDif");
  icms.vICMSDif = c.De("vICMSDif");
  icms.vICMS = c.De("vICMS");
  icms.vBCFCP = c.De("vBCFCP");
  icms.pFCP = c.De4("pFCP");
  icms.vFCP = c.De("vFCP");
  icms.modBCST = c.Cod("modBCST", TextToModBCST);
  icms.pMVAST = c.De("pMVAST");
  icms.pRedBCST = c.De("pRedBCST");
  icms.vBCST = c.De("vBCST");
  icms.pICMSST = c.De("pICMSST");
  icms.vICMSST = c.De("vICMSST");
  icms.vBCFCPST = c.De("vBCFCPST");
  icms.pFCPST = c.De4("pFCPST");
  icms.vFCPST = c.De("vFCPST");
  icms.UFST = c.Str("UFST");
  icms.pBCOp = c.De("pBCOp");
  icms.vBCSTRet = c.De("vBCSTRet");
  icms.vICMSSTRet = c.De("vICMSSTRet");
  icms.vICMSDeson = c.De("vICMSDeson");
  icms.vBCFCPSTRet = c.De("vBCFCPSTRet");
  icms.pFCPSTRet = c.De4("pFCPSTRet");
  icms.vFCPSTRet = c.De("vFCPSTRet");
  icms.pST = c.De4("pST");
  icms.motDesICMS = c.Cod("motDesICMS", TextToMotDesICMS);
  icms.pCredSN = c.De("pCredSN");
  icms.vCredICMSSN = c.De("vCredICMSSN");
  icms.vBCSTDest = c.De("vBCSTDest");
  icms.vICMSSTDest = c.De("vICMSSTDest");
  icms.pRedBCEfet = c.De4("pRedBCEfet");
  icms.vBCEfet = c.De("vBCEfet");
  icms.pICMSEfet = c.De4("pICMSEfet");
  icms.vICMSEfet = c.De("vICMSEfet");
  icms.vICMSSTDeson = c.De("vICMSSTDeson");
  icms.motDesICMSST = c.Cod("motDesICMSST", TextToMotDesICMS);
  icms.pFCPDif = c.De4("pFCPDif");
  icms.vFCPDif = c.De("vFCPDif");
  icms.vFCPEfet = c.De("vFCPEfet");
  icms.adRemICMS = c.De4("adRemICMS");
  icms.vICMSMono = c.De("vICMSMono");
  icms.adRemICMSReten = c.De4("adRemICMSReten");
  icms.vICMSMonoReten = c.De("vICMSMonoReten");
  icms.vICMSMonoDif = c.De("vICMSMonoDif");
  icms.adRemICMSRet = c.De4("adRemICMSRet");
  icms.vICMSMonoRet = c.De("vICMSMonoRet");
  icms.qBCMono = c.De4("qBCMono");
  icms.qBCMonoReten = c.De4("qBCMonoReten");
  icms.pRedAdRem = c.De4("pRedAdRem");
  if (icms.pRedAdRem != rtl::Currency()) icms.motRedAdRem = c.Cod("motRedAdRem", TextToMotRedAdRem);
  icms.qBCMonoRet = c.De4("qBCMonoRet");
  icms.vICMSMonoOp = c.De("vICMSMonoOp");
  icms.vICMSSubstituto = c.De("vICMSSubstituto");
  const std::string deduz = c.Str("indDeduzDeson");
  icms.indDeduzDeson = deduz == "1"   ? dfe::TIndicadorEx::tieSim
                       : deduz == "0" ? dfe::TIndicadorEx::tieNao
                                      : dfe::TIndicadorEx::tieNenhum;
  icms.cBenefRBC = c.Str("cBenefRBC");

  // Sharing between states and passing on of withheld tax have situation codes of their own.
  if (c.Grupo(4, "ICMSPart")) {
    if (icms.CST == dfe::TCSTIcms::cst10) icms.CST = dfe::TCSTIcms::cstPart10;
    else if (icms.CST == dfe::TCSTIcms::cst90) icms.CST = dfe::TCSTIcms::cstPart90;
  } else if (c.Grupo(4, "ICMSST")) {
    if (icms.CST == dfe::TCSTIcms::cst41) icms.CST = dfe::TCSTIcms::cstRep41;
    else if (icms.CST == dfe::TCSTIcms::cst60) icms.CST = dfe::TCSTIcms::cstRep60;
  }
}

}  // namespace orvo::legacy_readers
