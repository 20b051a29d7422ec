// monitor/nfe/leitor_ini_nfe_itens.cpp — the items of the monitor's NF-e INI form: product,
// batch, the item's lists, vehicle, fuel, the tax groups, and the IBS and CBS of the tax
// reform computed from the item's value and three rates.
#include <cmath>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/nfe/internal/leitura_ini_nfe.h"
#include "monitor/nfe/produtos_anp.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor::leitura_ini {

namespace {

using namespace orvo::nfe;
using orvo::rtl::Currency;

// Liquefied petroleum gas: its fuel group carries fixed shares of LPG, natural gas and the
// starting value.
constexpr int kCodigoANPGLP = 210203001;

// ---- IBS and CBS ---------------------------------------------------------------------------

// A rate in millionths of a percent point, so the rates a form writes ("0.1", "0,9", "60")
// are held exactly.
constexpr int64_t kEscalaTaxa = 1000000;

int64_t TaxaEscalada(double percentual) { return static_cast<int64_t>(std::llround(percentual * kEscalaTaxa)); }

// n / d rounded to the nearest integer, a half to the even neighbour (d > 0).
__int128 DividirMeioParaPar(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r < 0) {  // the floor quotient and a remainder in [0, d)
    q -= 1;
    r += d;
  }
  if (2 * r > d || (2 * r == d && q % 2 != 0)) q += 1;
  return q;
}

// The value of a base at a rate after a reduction, in cents, rounded half to even on the
// decimal value: base (ten-thousandths of a real) × rate × (100 − reduction) / 100 / 100.
// Computed on integers: 0.015 gives 0.02 and 0.005 gives 0.00, as the decimals say, where a
// double would hold 0.01499... or 0.00500...1.
int64_t ValorEmCentavos(Currency base, int64_t taxa, int64_t reducao) {
  // base/1e4 × taxa/1e6 × (100e6 − reducao)/1e6 / 100 / 100 reais = n / 1e20 reais = n / 1e18 cents
  const __int128 n = static_cast<__int128>(base.Escalado()) * taxa * (100 * kEscalaTaxa - reducao);
  const __int128 d = static_cast<__int128>(1000000000) * 1000000000;  // 1e18
  return static_cast<int64_t>(DividirMeioParaPar(n, d));
}

double Reais(int64_t centavos) { return static_cast<double>(centavos) / 100.0; }

// The rate after the reduction, as the model keeps it.
double TaxaEfetiva(int64_t taxa, int64_t reducao) {
  // taxa/1e6 × (100 − reducao/1e6) / 100
  const __int128 n = static_cast<__int128>(taxa) * (100 * kEscalaTaxa - reducao);
  return static_cast<double>(n) / (100.0 * kEscalaTaxa * kEscalaTaxa);
}

class TLeituraItens {
 public:
  TLeituraItens(const TValores& ini, TNFe& nfe, const TControlesConfiguracao& controles, TSomasItens& somas)
      : ini(ini), NFe(nfe), Controles(controles), Somas(somas) {}

  void Ler() {
    for (int n = 1; n <= kMaximoDaLista; ++n) {
      const std::string s = Secao("Produto", n);
      const std::string* codigo = ini.Valor(s, {"Codigo", "cProd"});
      if (codigo == nullptr || *codigo == kFim) break;
      TDetCollectionItem& det = *NFe.Det.New();
      det.Prod.nItem = n;
      LerProduto(s, det);
      LerListas(n, det.Prod);
      const std::string devol = Secao("impostoDevol", n);
      if (ini.PresenteSemFim(devol, {"pDevol"})) {
        det.pDevol = ini.Decimal(devol, {"pDevol"});
        det.vIPIDevol = ini.Decimal(devol, {"vIPIDevol"});
      }
      LerVeiculo(n, det.Prod.veicProd);
      LerMedicamentosEArmas(n, det.Prod);
      LerCombustivel(n, det.Prod.comb);
      LerICMS(n, det);
      LerICMSUFDest(n, det.Imposto.ICMSUFDest);
      LerIPI(n, det.Imposto.IPI);
      LerII(n, det.Imposto.II);
      LerPISCOFINS(n, det.Imposto);
      LerISSQN(n, det.Imposto.ISSQN);
      LerIBSCBS(n, det);
    }
  }

 private:
  void LerProduto(const std::string& s, TDetCollectionItem& det) {
    TProd& prod = det.Prod;
    det.infAdProd = ini.Texto(s, {"infAdProd"});
    prod.cProd = ini.Texto(s, {"Codigo", "cProd"});
    prod.cEAN = ini.Texto(s, {"EAN", "cEAN"}, "SEM GTIN");
    prod.xProd = ini.Texto(s, {"Descricao", "xProd"});
    prod.NCM = ini.Texto(s, {"NCM"}, Controles.edtNCMPadrao);
    prod.CEST = ini.Texto(s, {"CEST"}, "2899900");
    prod.EXTIPI = ini.Texto(s, {"EXTIPI"});
    prod.CFOP = ini.Texto(s, {"CFOP"});
    prod.uCom = ini.Texto(s, {"Unidade", "uCom"}, Controles.edtUNPadrao);
    const double qCom = ini.Decimal(s, {"Quantidade", "qCom"});
    prod.qCom = qCom;
    prod.vUnCom = ini.Decimal(s, {"ValorUnitario", "vUnCom"});
    prod.vProd = ini.Decimal(s, {"ValorTotal", "vProd"});
    prod.cEANTrib = ini.Texto(s, {"cEANTrib"}, "SEM GTIN");
    prod.uTrib = ini.Texto(s, {"uTrib"}, prod.uCom);
    prod.qTrib = ini.Decimal(s, {"qTrib"}, qCom);
    prod.vUnTrib = ini.Decimal(s, {"vUnTrib"}, prod.vUnCom);
    prod.vFrete = ini.Decimal(s, {"vFrete"});
    prod.vSeg = ini.Decimal(s, {"vSeg"});
    prod.vDesc = ini.Decimal(s, {"ValorDesconto", "vDesc"});
    prod.vOutro = ini.Decimal(s, {"vOutro"});
    prod.IndTot = ini.Codigo(TextToIndTot, s, {"indTot"}, "1");
    prod.xPed = ini.Texto(s, {"xPed"});
    prod.nItemPed = std::to_string(ini.Inteiro(s, {"nItemPed"}));
    prod.nFCI = ini.Texto(s, {"nFCI"});
    prod.cBenef = ini.Texto(s, {"cBenef"});
    prod.nRECOPI = ini.Texto(s, {"nRECOPI"});
    det.pDevol = ini.Decimal(s, {"pDevol"});
    det.vIPIDevol = ini.Decimal(s, {"vIPIDevol"});
    det.Imposto.vTotTrib = ini.Decimal(s, {"vTotTrib"});

    const std::string nLote = orvo::rtl::Trim(ini.Texto(s, {"nLote"}));
    if (!nLote.empty()) {
      TRastroCollectionItem& rastro = *prod.rastro.New();
      rastro.nLote = nLote;
      rastro.qLote = ini.Decimal(s, {"qLote"});
      rastro.dFab = ini.Data(s, {"dFab"});
      rastro.dVal = ini.Data(s, {"dVal"});
      rastro.cAgreg = ini.Texto(s, {"cAgreg"});
    }
  }

  // NVE codes, import declarations with their additions, export details.
  void LerListas(int n, TProd& prod) {
    for (int j = 1; j <= kMaximoDaLista; ++j) {
      const std::string s = Secao("NVE", n, j);
      const std::string nve = ini.Texto(s, {"NVE"});
      if (nve.empty()) break;
      prod.NVE.New()->NVE = nve;
    }

    for (int j = 1; j <= kMaximoDaLista; ++j) {
      const std::string s = Secao("DI", n, j);
      const std::string nDi = ini.Texto(s, {"NumeroDI", "nDi"});
      if (nDi.empty()) break;
      TDICollectionItem& di = *prod.DI.New();
      di.nDi = nDi;
      di.dDi = ini.Data(s, {"DataRegistroDI", "dDi"});
      di.xLocDesemb = ini.Texto(s, {"LocalDesembaraco", "xLocDesemb"});
      di.UFDesemb = ini.Texto(s, {"UFDesembaraco", "UFDesemb"});
      di.dDesemb = ini.Data(s, {"DataDesembaraco", "dDesemb"});
      di.tpViaTransp = ini.Codigo(TextToTpViaTransp, s, {"tpViaTransp"}, "");
      di.vAFRMM = ini.Decimal(s, {"vAFRMM"});
      di.tpIntermedio = ini.Codigo(TextToTpIntermedio, s, {"tpIntermedio"}, "");
      di.CNPJ = ini.Texto(s, {"CNPJ"});
      di.UFTerceiro = ini.Texto(s, {"UFTerceiro"});
      di.cExportador = ini.Texto(s, {"CodigoExportador", "cExportador"});
      for (int k = 1; k <= kMaximoDaLista; ++k) {
        const std::string a = Secao("LADI", n, j, k);
        if (!ini.Preenchido(a, {"NumeroAdicao", "nAdicao"})) break;
        TAdiCollectionItem& adi = *di.adi.New();
        adi.nAdicao = ini.InteiroEstrito(a, {"NumeroAdicao", "nAdicao"});
        adi.nSeqAdi = ini.Inteiro(a, {"nSeqAdi"}, k);
        adi.cFabricante = ini.Texto(a, {"CodigoFabricante", "cFabricante"});
        adi.vDescDI = ini.Decimal(a, {"DescontoADI", "vDescDI"});
        adi.nDraw = ini.Texto(a, {"nDraw"});
      }
    }

    for (int j = 1; j <= kMaximoDaLista; ++j) {
      const std::string s = Secao("detExport", n, j);
      if (!ini.Preenchido(s, {"nDraw", "nRE"})) break;
      TdetExportCollectionItem& exp = *prod.detExport.New();
      exp.nDraw = ini.Texto(s, {"nDraw"});
      exp.nRE = ini.Texto(s, {"nRE"});
      exp.chNFe = ini.Texto(s, {"chNFe"});
      exp.qExport = ini.Decimal(s, {"qExport"});
    }
  }

  void LerVeiculo(int n, TveicProd& v) {
    const std::string s = Secao("Veiculo", n);
    if (!ini.PresenteSemFim(s, {"Chassi"})) return;
    v.tpOP = ini.Codigo(TextToTpOP, s, {"tpOP"}, "0");
    v.chassi = ini.Texto(s, {"Chassi"});
    v.Cilin = ini.Texto(s, {"CM3", "Cilin"});
    v.CMT = ini.Texto(s, {"CMKG", "CMT"});
    v.condVeic = ini.Codigo(TextToCondVeic, s, {"condVeic"}, "1");
    v.anoMod = ini.Inteiro(s, {"anoMod"});
    v.anoFab = ini.Inteiro(s, {"anoFab"});
    v.tpVeic = ini.Inteiro(s, {"tpVeic"});
    v.espVeic = ini.Inteiro(s, {"espVeic"});
    v.lota = ini.Inteiro(s, {"lota"});
    v.tpRest = ini.Inteiro(s, {"tpRest"});
    v.cCor = ini.Texto(s, {"cCor"});
    v.xCor = ini.Texto(s, {"xCor"});
    v.pot = ini.Texto(s, {"pot"});
    v.pesoL = ini.Texto(s, {"pesoL"});
    v.pesoB = ini.Texto(s, {"pesoB"});
    v.nSerie = ini.Texto(s, {"nSerie"});
    v.tpComb = ini.Texto(s, {"tpComb"});
    v.nMotor = ini.Texto(s, {"nMotor"});
    v.dist = ini.Texto(s, {"dist"});
    v.tpPint = ini.Texto(s, {"tpPint"});
    v.VIN = ini.Texto(s, {"VIN"});
    v.cMod = ini.Texto(s, {"cMod"});
    v.cCorDENATRAN = ini.Texto(s, {"cCorDENATRAN"});
  }

  void LerMedicamentosEArmas(int n, TProd& prod) {
    for (int j = 1; j <= kMaximoDaLista; ++j) {
      const std::string s = Secao("Medicamento", n, j);
      if (!ini.Preenchido(s, {"nLote"})) break;
      TMedCollectionItem& med = *prod.med.New();
      med.nLote = ini.Texto(s, {"nLote"});
      med.qLote = ini.Decimal(s, {"qLote"});
      med.dFab = ini.Data(s, {"dFab"});
      med.dVal = ini.Data(s, {"dVal"});
      med.vPMC = ini.Decimal(s, {"vPMC"});
    }
    for (int j = 1; j <= kMaximoDaLista; ++j) {
      const std::string s = Secao("Arma", n, j);
      if (!ini.Preenchido(s, {"nSerie"})) break;
      TArmaCollectionItem& arma = *prod.arma.New();
      arma.nSerie = ini.Texto(s, {"nSerie"});
      arma.tpArma = ini.Codigo(TextToTpArma, s, {"tpArma"}, "0");
      arma.nCano = ini.Texto(s, {"nCano"});
      arma.descr = ini.Texto(s, {"descr"});
    }
  }

  // The fuel group; the CIDE, ICMS, interstate and consumption sections only with it.
  void LerCombustivel(int n, TComb& comb) {
    const std::string s = Secao("Combustivel", n);
    if (!ini.PresenteSemFim(s, {"cProdANP"})) return;
    comb.cProdANP = ini.Inteiro(s, {"cProdANP"});
    comb.descANP = DescricaoProdutoANP(std::to_string(comb.cProdANP));
    if (comb.cProdANP == kCodigoANPGLP) {
      comb.pGLP = 60;
      comb.pGNn = 40;
      comb.vPart = 10;
    }
    comb.pMixGN = ini.Decimal(s, {"pMixGN"});
    comb.CODIF = ini.Texto(s, {"CODIF"});
    comb.qTemp = ini.Decimal(s, {"qTemp"});
    comb.UFcons = ini.Texto(s, {"UFCons"});

    const std::string cide = Secao("CIDE", n);
    comb.CIDE.qBCProd = ini.Decimal(cide, {"qBCprod"});
    comb.CIDE.vAliqProd = ini.Decimal(cide, {"vAliqProd"});
    comb.CIDE.vCIDE = ini.Decimal(cide, {"vCIDE"});

    const std::string icms = Secao("ICMSComb", n);
    comb.ICMS.vBCICMS = ini.Decimal(icms, {"vBCICMS"});
    comb.ICMS.vICMS = ini.Decimal(icms, {"vICMS"});
    comb.ICMS.vBCICMSST = ini.Decimal(icms, {"vBCICMSST"});
    comb.ICMS.vICMSST = ini.Decimal(icms, {"vICMSST"});

    const std::string inter = Secao("ICMSInter", n);
    if (ini.PresenteSemFim(inter, {"vBCICMSSTDest"})) {
      comb.ICMSInter.vBCICMSSTDest = ini.Decimal(inter, {"vBCICMSSTDest"});
      comb.ICMSInter.vICMSSTDest = ini.Decimal(inter, {"vICMSSTDest"});
    }
    const std::string cons = Secao("ICMSCons", n);
    if (ini.PresenteSemFim(cons, {"vBCICMSSTCons"})) {
      comb.ICMSCons.vBCICMSSTCons = ini.Decimal(cons, {"vBCICMSSTCons"});
      comb.ICMSCons.vICMSSTCons = ini.Decimal(cons, {"vICMSSTCons"});
      comb.ICMSCons.UFcons = ini.Texto(cons, {"UFCons"});
    }
  }

  void LerICMS(int n, TDetCollectionItem& det) {
    const std::string s = Secao("ICMS", n);
    if (!ini.PresenteSemFim(s, {"CST", "CSOSN"})) return;
    TICMS& icms = det.Imposto.ICMS;
    icms.orig = ini.Codigo(dfe::CodigoParaOrigemMercadoria, s, {"Origem", "orig"}, "0");
    icms.CST = ini.Codigo(dfe::CodigoParaCSTIcms, s, {"CST"}, "00");
    icms.CSOSN = ini.Codigo(dfe::CodigoParaCSOSNIcms, s, {"CSOSN"}, "");
    icms.modBC = ini.Codigo(TextToModBC, s, {"Modalidade", "modBC"}, "0");
    icms.pRedBC = ini.Decimal(s, {"PercentualReducao", "pRedBC"});
    icms.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
    icms.pICMS = ini.Decimal(s, {"Aliquota", "pICMS"});
    icms.vICMS = ini.Decimal(s, {"Valor", "vICMS"});
    icms.modBCST = ini.Codigo(TextToModBCST, s, {"ModalidadeST", "modBCST"}, "0");
    icms.pMVAST = ini.Decimal(s, {"PercentualMargemST", "pMVAST"});
    icms.pRedBCST = ini.Decimal(s, {"PercentualReducaoST", "pRedBCST"});
    icms.vBCST = ini.Decimal(s, {"ValorBaseST", "vBCST"});
    icms.pICMSST = ini.Decimal(s, {"AliquotaST", "pICMSST"});
    icms.vICMSST = ini.Decimal(s, {"ValorST", "vICMSST"});
    icms.UFST = ini.Texto(s, {"UFST"});
    icms.motDesICMS = ini.Codigo(TextToMotDesICMS, s, {"motDesICMS"}, "0");
    icms.pBCOp = ini.Decimal(s, {"pBCOp"});
    icms.vBCSTRet = ini.Decimal(s, {"vBCSTRet"});
    icms.vICMSSTRet = ini.Decimal(s, {"vICMSSTRet"});
    icms.pST = ini.Decimal(s, {"pST"});
    icms.pCredSN = ini.Decimal(s, {"pCredSN"});
    icms.vCredICMSSN = ini.Decimal(s, {"vCredICMSSN"});
    icms.vBCSTDest = ini.Decimal(s, {"vBCSTDest"});
    icms.vICMSSTDest = ini.Decimal(s, {"vICMSSTDest"});
    icms.vICMSDeson = ini.Decimal(s, {"vICMSDeson"});
    icms.vICMSOp = ini.Decimal(s, {"vICMSOp"});
    icms.pDif = ini.Decimal(s, {"pDif"});
    icms.vICMSDif = ini.Decimal(s, {"vICMSDif"});
    icms.vBCFCPST = ini.Decimal(s, {"vBCFCPST"});
    icms.pFCPST = ini.Decimal(s, {"pFCPST"});
    icms.vFCPST = ini.Decimal(s, {"vFCPST"});
    icms.qBCMono = ini.Decimal(s, {"qBCMono"});
    icms.vICMSMono = ini.Decimal(s, {"vICMSMono"});
    icms.qBCMonoRet = ini.Decimal(s, {"qBCMonoRet"});
    icms.vICMSMonoRet = ini.Decimal(s, {"vICMSMonoRet"});
    icms.qBCMonoReten = ini.Decimal(s, {"qBCMonoReten"});
    icms.vICMSMonoReten = ini.Decimal(s, {"vICMSMonoReten"});
    Somas.vBCICMS += icms.vBC;
    Somas.vICMS += icms.vICMS;

    // The configured issuer's deferred-ICMS items carry a fixed benefit code: one for entry
    // operations (CFOP starting below 3, or none), another for the rest.
    const std::string& beneficiario = Controles.edtCNPJBeneficio;
    if (icms.CST == TCSTIcms::cst51 && !beneficiario.empty() && NFe.Emit.CNPJCPF == beneficiario) {
      const std::string& cfop = det.Prod.CFOP;
      det.Prod.cBenef = cfop.empty() || cfop[0] < '3' ? "SP052600" : "SP053500";
    }
  }

  void LerICMSUFDest(int n, TICMSUFDest& uf) {
    const std::string s = Secao("ICMSUFDest", n);
    if (!ini.PresenteSemFim(s, {"vBCUFDest"})) return;
    uf.vBCUFDest = ini.Decimal(s, {"vBCUFDest"});
    uf.vBCFCPUFDest = ini.Decimal(s, {"vBCFCPUFDest"});
    uf.pFCPUFDest = ini.Decimal(s, {"pFCPUFDest"});
    uf.pICMSUFDest = ini.Decimal(s, {"pICMSUFDest"});
    uf.pICMSInter = ini.Decimal(s, {"pICMSInter"});
    uf.pICMSInterPart = ini.Decimal(s, {"pICMSInterPart"});
    uf.vFCPUFDest = ini.Decimal(s, {"vFCPUFDest"});
    uf.vICMSUFDest = ini.Decimal(s, {"vICMSUFDest"});
    uf.vICMSUFRemet = ini.Decimal(s, {"vICMSUFRemet"});
  }

  void LerIPI(int n, TIPI& ipi) {
    const std::string s = Secao("IPI", n);
    if (!ini.PresenteSemFim(s, {"CST"})) return;
    ipi.CST = ini.Codigo(TextToCSTIPI, s, {"CST"}, "");
    ipi.clEnq = ini.Texto(s, {"ClasseEnquadramento", "clEnq"});
    ipi.CNPJProd = ini.Texto(s, {"CNPJProdutor", "CNPJProd"});
    ipi.cSelo = ini.Texto(s, {"CodigoSeloIPI", "cSelo"});
    ipi.qSelo = ini.Inteiro(s, {"QuantidadeSelos", "qSelo"});
    ipi.cEnq = ini.Texto(s, {"CodigoEnquadramento", "cEnq"});
    ipi.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
    ipi.qUnid = ini.Decimal(s, {"Quantidade", "qUnid"});
    ipi.vUnid = ini.Decimal(s, {"ValorUnidade", "vUnid"});
    ipi.pIPI = ini.Decimal(s, {"Aliquota", "pIPI"});
    ipi.vIPI = ini.Decimal(s, {"Valor", "vIPI"});
  }

  void LerII(int n, TII& ii) {
    const std::string s = Secao("II", n);
    if (!ini.PresenteSemFim(s, {"ValorBase", "vBC"})) return;
    ii.vBc = ini.Decimal(s, {"ValorBase", "vBC"});
    ii.vDespAdu = ini.Decimal(s, {"ValorDespAduaneiras", "vDespAdu"});
    ii.vII = ini.Decimal(s, {"ValorII", "vII"});
    ii.vIOF = ini.Decimal(s, {"ValorIOF", "vIOF"});
  }

  // The ST groups of PIS and COFINS are read unless the section has neither a base nor a
  // quantity under either spelling: each pair is joined, an absent base as "F" and an absent
  // quantity as "IM", and only "FIM" from both pairs leaves the group out.
  bool GrupoSTPresente(const std::string& s) const {
    const auto juntar = [&](std::string_view base, std::string_view quantidade) {
      const std::string* b = ini.Valor(s, {base});
      const std::string* q = ini.Valor(s, {quantidade});
      return (b != nullptr ? *b : std::string("F")) + (q != nullptr ? *q : std::string("IM"));
    };
    std::string teste = juntar("ValorBase", "Quantidade");
    if (teste == kFim) teste = juntar("vBC", "qBCProd");
    return teste != kFim;
  }

  void LerPISCOFINS(int n, TImposto& imposto) {
    std::string s = Secao("PIS", n);
    if (ini.PresenteSemFim(s, {"CST"})) {
      TPIS& pis = imposto.PIS;
      pis.CST = ini.Codigo(dfe::CodigoParaCSTPis, s, {"CST"}, "01");
      pis.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
      pis.pPIS = ini.Decimal(s, {"Aliquota", "pPIS"});
      pis.qBCProd = ini.Decimal(s, {"Quantidade", "qBCProd"});
      pis.vAliqProd = ini.Decimal(s, {"ValorAliquota", "vAliqProd"});
      pis.vPIS = ini.Decimal(s, {"Valor", "vPIS"});
    }
    s = Secao("PISST", n);
    if (GrupoSTPresente(s)) {
      TPISST& st = imposto.PISST;
      st.vBc = ini.Decimal(s, {"ValorBase", "vBC"});
      st.pPis = ini.Decimal(s, {"AliquotaPerc", "pPis"});
      st.qBCProd = ini.Decimal(s, {"Quantidade", "qBCProd"});
      st.vAliqProd = ini.Decimal(s, {"AliquotaValor", "vAliqProd"});
      st.vPIS = ini.Decimal(s, {"ValorPISST", "vPIS"});
    }
    s = Secao("COFINS", n);
    if (ini.PresenteSemFim(s, {"CST"})) {
      TCOFINS& cofins = imposto.COFINS;
      cofins.CST = ini.Codigo(dfe::CodigoParaCSTCofins, s, {"CST"}, "01");
      cofins.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
      cofins.pCOFINS = ini.Decimal(s, {"Aliquota", "pCOFINS"});
      cofins.qBCProd = ini.Decimal(s, {"Quantidade", "qBCProd"});
      cofins.vAliqProd = ini.Decimal(s, {"ValorAliquota", "vAliqProd"});
      cofins.vCOFINS = ini.Decimal(s, {"Valor", "vCOFINS"});
    }
    s = Secao("COFINSST", n);
    if (GrupoSTPresente(s)) {
      TCOFINSST& st = imposto.COFINSST;
      st.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
      st.pCOFINS = ini.Decimal(s, {"AliquotaPerc", "pCOFINS"});
      st.qBCProd = ini.Decimal(s, {"Quantidade", "qBCProd"});
      st.vAliqProd = ini.Decimal(s, {"AliquotaValor", "vAliqProd"});
      st.vCOFINS = ini.Decimal(s, {"ValorCOFINSST", "vCOFINS"});
    }
  }

  // Read when the base is there, is not "FIM" and reads as a positive amount.
  void LerISSQN(int n, TISSQN& iss) {
    const std::string s = Secao("ISSQN", n);
    if (!ini.PresenteSemFim(s, {"ValorBase", "vBC"}) || ini.Decimal(s, {"ValorBase", "vBC"}) <= 0) return;
    iss.vBC = ini.Decimal(s, {"ValorBase", "vBC"});
    iss.vAliq = ini.Decimal(s, {"Aliquota", "vAliq"});
    iss.vISSQN = ini.Decimal(s, {"ValorISSQN", "vISSQN"});
    iss.cMunFG = ini.InteiroEstrito(s, {"MunicipioFatoGerador", "cMunFG"});
    iss.cListServ = ini.Texto(s, {"CodigoServico", "cListServ"});
    iss.cSitTrib = ini.Codigo(TextToCSitTribISSQN, s, {"cSitTrib"}, "");
    iss.vDeducao = ini.Decimal(s, {"ValorDeducao", "vDeducao"});
    iss.vOutro = ini.Decimal(s, {"ValorOutro", "vOutro"});
    iss.vDescIncond = ini.Decimal(s, {"ValorDescontoIncondicional", "vDescIncond"});
    iss.vDescCond = ini.Decimal(s, {"vDescontoCondicional", "vDescCond"});
    iss.vISSRet = ini.Decimal(s, {"ValorISSRetido", "vISSRet"});
    iss.indISS = ini.Codigo(TextToIndISS, s, {"indISS"}, "");
    iss.cServico = ini.Texto(s, {"cServico"});
    iss.cMun = ini.Inteiro(s, {"cMun"});
    iss.cPais = ini.Inteiro(s, {"cPais"}, 1058);
    iss.nProcesso = ini.Texto(s, {"nProcesso"});
    iss.indIncentivo = ini.Codigo(dfe::CodigoParaIndIncentivo, s, {"indIncentivo"}, "");
  }

  // A rate of the IBS/CBS section: its default when the key is absent, 0 when it is blank;
  // a value that is no number is the form's error naming the key.
  double Taxa(const std::string& s, std::string_view chave, double padrao) const {
    const std::string* v = ini.Valor(s, {chave});
    return v != nullptr ? orvo::foundation::DecimalDoTextoDoIni(s, chave, *v, 0) : padrao;
  }

  // IBS and CBS of every item, with or without its section: the item's value at the state
  // IBS and the CBS rates (the municipal IBS is 0), reduced for situations 200 and 515,
  // deferred whole for 515, nothing for 400, 410 and 620.
  void LerIBSCBS(int n, TDetCollectionItem& det) {
    const std::string s = Secao("IBSCBS", n);
    TIBSCBS& grupo = det.Imposto.IBSCBS;
    TgIBSCBS& g = grupo.gIBSCBS;
    std::string cst = ini.Texto(s, {"CST"});
    if (cst.empty()) cst = "000";
    grupo.cClassTrib = ini.Texto(s, {"cClassTrib"});
    if (grupo.cClassTrib.empty()) grupo.cClassTrib = "000001";
    Currency base = det.Prod.vProd;
    g.vBC = base.ToDouble();
    grupo.CST = dfe::TextoParaCSTIBSCBS(cst);

    double pIBS = Taxa(s, "pIBS", 0.1);
    double pCBS = Taxa(s, "pCBS", 0.9);
    double pRed = Taxa(s, "pRedAliq", 60);
    if (cst == "400" || cst == "410" || cst == "620") {
      base = Currency();
      g.vBC = 0;
      pIBS = pCBS = pRed = 0;
    }
    const bool diferido = cst == "515";
    const bool reduzido = diferido || cst == "200";
    const int64_t taxaIBS = TaxaEscalada(pIBS);
    const int64_t taxaCBS = TaxaEscalada(pCBS);
    const int64_t reducao = reduzido ? TaxaEscalada(pRed) : 0;

    const int64_t vIBS = ValorEmCentavos(base, taxaIBS, reducao);
    const int64_t vCBS = ValorEmCentavos(base, taxaCBS, reducao);
    g.vIBS = Reais(vIBS);
    g.gIBSUF.pIBSUF = pIBS;
    g.gIBSUF.vIBSUF = Reais(vIBS);
    g.gIBSMun.pIBSMun = 0;
    g.gIBSMun.vIBSMun = 0;
    g.gCBS.pCBS = pCBS;
    g.gCBS.vCBS = Reais(vCBS);
    if (diferido) {
      g.gIBSUF.gDif.pDif = 100;
      g.gIBSUF.gDif.vDif = Reais(vIBS);
      g.gIBSUF.vIBSUF = 0;
      g.vIBS = 0;
      g.gIBSMun.gDif.pDif = 100;
      g.gIBSMun.gDif.vDif = 0;
      g.gCBS.gDif.pDif = 100;
      g.gCBS.gDif.vDif = Reais(vCBS);
      g.gCBS.vCBS = 0;
    }
    if (reduzido) {
      g.gCBS.gRed.pRedAliq = pRed;
      g.gCBS.gRed.pAliqEfet = TaxaEfetiva(taxaCBS, reducao);
      g.gIBSUF.gRed.pRedAliq = pRed;
      g.gIBSUF.gRed.pAliqEfet = TaxaEfetiva(taxaIBS, reducao);
      g.gIBSMun.gRed.pRedAliq = pRed;
      g.gIBSMun.gRed.pAliqEfet = 0;
    }

    Somas.vBCIBSCBS += base;
    Somas.vIBSUF += diferido ? 0 : vIBS;
    Somas.vDifIBSUF += diferido ? vIBS : 0;
    Somas.vIBS += diferido ? 0 : vIBS;
    Somas.vCBS += diferido ? 0 : vCBS;
    Somas.vDifCBS += diferido ? vCBS : 0;
  }

  const TValores& ini;
  TNFe& NFe;
  const TControlesConfiguracao& Controles;
  TSomasItens& Somas;
};

}  // namespace

void LerItens(const TValores& ini, TNFe& nfe, const TControlesConfiguracao& controles, TSomasItens& somas) {
  TLeituraItens(ini, nfe, controles, somas).Ler();
}

}  // namespace orvo::monitor::leitura_ini
