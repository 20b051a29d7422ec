// nfe/nfe_ini_escrita.cpp — the groups of the NF-e INI form that the component's writer and the
// monitor's write alike.
#include "nfe/nfe_ini_escrita.h"

#include "dfe/qzd_conversao.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/internal/nfe_ini_secoes.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

std::string TEscritaIniNFe::NomeDaSecao(std::string_view prefixo, int numero) const {
  return ini::Secao(prefixo, numero, 3);
}

void TEscritaIniNFe::Real(std::string_view secao, std::string_view chave, double valor) {
  Texto(secao, chave, rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()));
}

void TEscritaIniNFe::Data(std::string_view secao, std::string_view chave, TDateTime valor) {
  Texto(secao, chave, rtl::DateToStr(valor, rtl::BrazilianFormatSettings()));
}

void TEscritaIniNFe::EscreverInfNFe() {
  Texto("infNFe", "ID", NFe.infNFe.ID);
  Real("infNFe", "Versao", NFe.infNFe.Versao);
}

void TEscritaIniNFe::EscreverReferencias(bool comRefNFeSig) {
  const auto preenchido = [](std::string_view valor) { return !rtl::Trim(valor).empty(); };
  for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
    const TNFrefCollectionItem& ref = *NFe.Ide.NFref[i];
    const std::string s = NomeDaSecao("NFRef", i + 1);
    if (preenchido(ref.refNFe)) {
      Texto(s, "Tipo", "NFe");
      Texto(s, "refNFe", ref.refNFe);
    } else if (comRefNFeSig && preenchido(ref.refNFeSig)) {
      Texto(s, "Tipo", "NFe");
      Texto(s, "refNFeSig", ref.refNFeSig);
    } else if (preenchido(ref.RefNF.CNPJ)) {
      Texto(s, "Tipo", "NF");
      Inteiro(s, "cUF", ref.RefNF.cUF);
      Texto(s, "AAMM", ref.RefNF.AAMM);
      Texto(s, "CNPJ", ref.RefNF.CNPJ);
      Inteiro(s, "Modelo", ref.RefNF.modelo);
      Inteiro(s, "Serie", ref.RefNF.serie);
      Inteiro(s, "nNF", ref.RefNF.nNF);
    } else if (preenchido(ref.RefNFP.CNPJCPF)) {
      Texto(s, "Tipo", "NFP");
      Inteiro(s, "cUF", ref.RefNFP.cUF);
      Texto(s, "AAMM", ref.RefNFP.AAMM);
      Texto(s, "CNPJ", ref.RefNFP.CNPJCPF);
      Texto(s, "IE", ref.RefNFP.IE);
      Texto(s, "Modelo", ref.RefNFP.modelo);
      Inteiro(s, "Serie", ref.RefNFP.serie);
      Inteiro(s, "nNF", ref.RefNFP.nNF);
    } else if (preenchido(ref.refCTe)) {
      Texto(s, "Tipo", "CTe");
      Texto(s, "refCTe", ref.refCTe);
    } else if (preenchido(ref.RefECF.nCOO)) {
      Texto(s, "Tipo", "ECF");
      Texto(s, "modelo", ModRefECFToText(ref.RefECF.modelo));
      Texto(s, "nECF", ref.RefECF.nECF);
      Texto(s, "nCOO", ref.RefECF.nCOO);
    }
  }
}

void TEscritaIniNFe::EscreverAvulsa() {
  const TAvulsa& a = NFe.Avulsa;
  if (a.CNPJ.empty()) return;
  const std::string_view s = "Avulsa";
  Texto(s, "CNPJ", a.CNPJ);
  Texto(s, "xOrgao", a.xOrgao);
  Texto(s, "matr", a.matr);
  Texto(s, "xAgente", a.xAgente);
  Texto(s, "fone", a.fone);
  Texto(s, "UF", a.UF);
  Texto(s, "nDAR", a.nDAR);
  DataHora(s, "dEmi", a.dEmi);
  Valor(s, "vDAR", a.vDAR);
  Texto(s, "repEmi", a.repEmi);
  DataHora(s, "dPag", a.dPag);
}

void TEscritaIniNFe::EscreverVeiculo(int n, const TveicProd& v, bool tambemNomesAntigos) {
  if (v.chassi.empty()) return;
  const std::string s = NomeDaSecao("Veiculo", n);
  Texto(s, "tpOP", TpOPToText(v.tpOP));
  Texto(s, "Chassi", v.chassi);
  Texto(s, "cCor", v.cCor);
  Texto(s, "xCor", v.xCor);
  Texto(s, "pot", v.pot);
  if (tambemNomesAntigos) Texto(s, "CM3", v.Cilin);
  Texto(s, "Cilin", v.Cilin);
  Texto(s, "pesoL", v.pesoL);
  Texto(s, "pesoB", v.pesoB);
  Texto(s, "nSerie", v.nSerie);
  Texto(s, "tpComb", v.tpComb);
  Texto(s, "nMotor", v.nMotor);
  if (tambemNomesAntigos) Texto(s, "CMKG", v.CMT);
  Texto(s, "CMT", v.CMT);
  Texto(s, "dist", v.dist);
  Inteiro(s, "anoMod", v.anoMod);
  Inteiro(s, "anoFab", v.anoFab);
  Texto(s, "tpPint", v.tpPint);
  Inteiro(s, "tpVeic", v.tpVeic);
  Inteiro(s, "espVeic", v.espVeic);
  Texto(s, "VIN", v.VIN);
  Texto(s, "condVeic", CondVeicToText(v.condVeic));
  Texto(s, "cMod", v.cMod);
  Texto(s, "cCorDENATRAN", v.cCorDENATRAN);
  Inteiro(s, "lota", v.lota);
  Inteiro(s, "tpRest", v.tpRest);
}

void TEscritaIniNFe::EscreverMedicamentos(int n, const TProd& prod, bool anvisaDesde400) {
  const bool anvisa = anvisaDesde400 && NFe.infNFe.Versao >= 4.0;
  for (int j = 0; j < prod.med.Count(); ++j) {
    const TMedCollectionItem& m = *prod.med[j];
    const std::string s = NomeDaSecao("Medicamento", n, j + 1);
    if (anvisa) {
      Texto(s, "cProdANVISA", m.cProdANVISA);
      Texto(s, "xMotivoIsencao", m.xMotivoIsencao);
    } else {
      Texto(s, "nLote", m.nLote);
      Valor(s, "qLote", m.qLote);
      DataHora(s, "dFab", m.dFab);
      DataHora(s, "dVal", m.dVal);
    }
    Valor(s, "vPMC", m.vPMC);
  }
}

void TEscritaIniNFe::EscreverArmas(int n, const TProd& prod) {
  for (int j = 0; j < prod.arma.Count(); ++j) {
    const TArmaCollectionItem& a = *prod.arma[j];
    const std::string s = NomeDaSecao("Arma", n, j + 1);
    Texto(s, "tpArma", TpArmaToText(a.tpArma));
    Texto(s, "nSerie", a.nSerie);
    Texto(s, "nCano", a.nCano);
    Texto(s, "descr", a.descr);
  }
}

void TEscritaIniNFe::EscreverICMSDoCombustivel(int n, const TComb& comb) {
  const std::string icms = NomeDaSecao("ICMSComb", n);
  Valor(icms, "vBCICMS", comb.ICMS.vBCICMS);
  Valor(icms, "vICMS", comb.ICMS.vICMS);
  Valor(icms, "vBCICMSST", comb.ICMS.vBCICMSST);
  Valor(icms, "vICMSST", comb.ICMS.vICMSST);
  if (comb.ICMSInter.vBCICMSSTDest.Escalado() > 0) {
    const std::string s = NomeDaSecao("ICMSInter", n);
    Valor(s, "vBCICMSSTDest", comb.ICMSInter.vBCICMSSTDest);
    Valor(s, "vICMSSTDest", comb.ICMSInter.vICMSSTDest);
  }
  if (comb.ICMSCons.vBCICMSSTCons.Escalado() > 0) {
    const std::string s = NomeDaSecao("ICMSCons", n);
    Valor(s, "vBCICMSSTCons", comb.ICMSCons.vBCICMSSTCons);
    Valor(s, "vICMSSTCons", comb.ICMSCons.vICMSSTCons);
    Texto(s, "UFCons", comb.ICMSCons.UFcons);
  }
}

void TEscritaIniNFe::EscreverRetTrib() {
  const std::string_view s = "retTrib";
  const TretTrib& t = NFe.Total.retTrib;
  Valor(s, "vRetPIS", t.vRetPIS);
  Valor(s, "vRetCOFINS", t.vRetCOFINS);
  Valor(s, "vRetCSLL", t.vRetCSLL);
  Valor(s, "vBCIRRF", t.vBCIRRF);
  Valor(s, "vIRRF", t.vIRRF);
  Valor(s, "vBCRetPrev", t.vBCRetPrev);
  Valor(s, "vRetPrev", t.vRetPrev);
}

void TEscritaIniNFe::EscreverCana() {
  const std::string_view s = "cana";
  const Tcana& cana = NFe.cana;
  Texto(s, "safra", cana.safra);
  Texto(s, "ref", cana.ref);
  Real(s, "qTotMes", cana.qTotMes);
  Real(s, "qTotAnt", cana.qTotAnt);
  Real(s, "qTotGer", cana.qTotGer);
  Valor(s, "vFor", cana.vFor);
  Valor(s, "vTotDed", cana.vTotDed);
  Valor(s, "vLiqFor", cana.vLiqFor);
  for (int i = 0; i < cana.fordia.Count(); ++i) {
    const std::string d = NomeDaSecao("forDia", i + 1);
    Inteiro(d, "dia", cana.fordia[i]->dia);
    Valor(d, "qtde", cana.fordia[i]->qtde);
  }
  for (int i = 0; i < cana.deduc.Count(); ++i) {
    const std::string d = NomeDaSecao("deduc", i + 1);
    Texto(d, "xDed", cana.deduc[i]->xDed);
    Valor(d, "vDed", cana.deduc[i]->vDed);
  }
}

void TEscritaIniNFe::EscreverProtocolo() {
  const std::string_view s = "procNFe";
  const TProcNFe& p = NFe.procNFe;
  Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(p.tpAmb));
  Texto(s, "verAplic", p.verAplic);
  Texto(s, "chNFe", p.chNFe);
  DataHora(s, "dhRecbto", p.dhRecbto);
  Texto(s, "nProt", p.nProt);
  Texto(s, "digVal", p.digVal);
  Inteiro(s, "cStat", p.cStat);
  Texto(s, "xMotivo", p.xMotivo);
}

void TEscritaIniNFe::EscreverEndereco(std::string_view s, const TEndereco& e, const TChavesEndereco& chaves) {
  Texto(s, chaves.xLgr, e.xLgr);
  Texto(s, chaves.nro, e.nro);
  Texto(s, chaves.xCpl, e.xCpl);
  Texto(s, chaves.xBairro, e.xBairro);
  Inteiro(s, chaves.cMun, e.cMun);
  Texto(s, chaves.xMun, e.xMun);
  Texto(s, "UF", e.UF);
  Inteiro(s, "CEP", e.CEP);
  Inteiro(s, chaves.cPais, e.cPais);
  Texto(s, chaves.xPais, e.xPais);
  Texto(s, "Fone", e.fone);
}

void TEscritaIniNFe::EscreverEmitente(const TChavesEmitente& chaves) {
  const std::string_view s = "Emitente";
  const TEmit& emit = NFe.Emit;
  Texto(s, chaves.CNPJCPF, emit.CNPJCPF);
  Texto(s, chaves.xNome, emit.xNome);
  Texto(s, chaves.xFant, emit.xFant);
  Texto(s, "IE", emit.IE);
  Texto(s, "IEST", emit.IEST);
  Texto(s, "IM", emit.IM);
  Texto(s, "CNAE", emit.CNAE);
  Texto(s, "CRT", CRTNFeToText(emit.CRT));
  EscreverEndereco(s, emit.EnderEmit, chaves.Endereco);
}

void TEscritaIniNFe::EscreverTransporte(const TChavesTransporte& chaves) {
  const std::string_view s = "Transportador";
  const TTransp& t = NFe.Transp;
  Texto(s, chaves.modFrete, ModFreteToText(t.modFrete));
  Texto(s, chaves.CNPJCPF, t.Transporta.CNPJCPF);
  Texto(s, chaves.xNome, t.Transporta.xNome);
  Texto(s, "IE", t.Transporta.IE);
  Texto(s, chaves.xEnder, t.Transporta.xEnder);
  Texto(s, chaves.xMun, t.Transporta.xMun);
  Texto(s, "UF", t.Transporta.UF);
  Valor(s, chaves.vServ, t.retTransp.vServ);
  Valor(s, chaves.vBCRet, t.retTransp.vBCRet);
  Valor(s, chaves.pICMSRet, t.retTransp.pICMSRet);
  Valor(s, chaves.vICMSRet, t.retTransp.vICMSRet);
  Texto(s, "CFOP", t.retTransp.CFOP);
  Inteiro(s, chaves.cMunFG, t.retTransp.cMunFG);
  Texto(s, "Placa", t.veicTransp.placa);
  Texto(s, "UFPlaca", t.veicTransp.UF);
  Texto(s, "RNTC", t.veicTransp.RNTC);
  Texto(s, "vagao", t.vagao);
  Texto(s, "balsa", t.balsa);
  for (int i = 0; i < t.Reboque.Count(); ++i) {
    const TReboqueCollectionItem& r = *t.Reboque[i];
    const std::string sr = NomeDaSecao("Reboque", i + 1);
    Texto(sr, "placa", r.placa);
    Texto(sr, "UF", r.UF);
    Texto(sr, "RNTC", r.RNTC);
  }
  for (int i = 0; i < t.Vol.Count(); ++i) {
    const TVolCollectionItem& v = *t.Vol[i];
    const std::string sv = NomeDaSecao("Volume", i + 1);
    Inteiro(sv, chaves.qVol, v.qVol);
    Texto(sv, chaves.esp, v.esp);
    Texto(sv, "Marca", v.marca);
    Texto(sv, chaves.nVol, v.nVol);
    Valor(sv, chaves.pesoL, v.pesoL);
    Valor(sv, chaves.pesoB, v.pesoB);
    for (int j = 0; j < v.Lacres.Count(); ++j) Texto(NomeDaSecao("Lacre", i + 1, j + 1), "nLacre", v.Lacres[j]->nLacre);
  }
}

void TEscritaIniNFe::EscreverCobranca(const TChavesCobranca& chaves) {
  const std::string_view s = "Fatura";
  const TFat& fat = NFe.Cobr.Fat;
  Texto(s, chaves.nFat, fat.nFat);
  Valor(s, chaves.vOrig, fat.vOrig);
  Valor(s, chaves.vDesc, fat.vDesc);
  Valor(s, chaves.vLiq, fat.vLiq);
  for (int i = 0; i < NFe.Cobr.Dup.Count(); ++i) {
    const TDupCollectionItem& d = *NFe.Cobr.Dup[i];
    const std::string sd = NomeDaSecao("Duplicata", i + 1);
    Texto(sd, chaves.nDup, d.nDup);
    DataHora(sd, chaves.dVenc, d.dVenc);
    Valor(sd, chaves.vDup, d.vDup);
  }
}

void TEscritaIniNFe::EscreverObservacoes(const TChavesObservacoes& chaves, bool comTpAto) {
  const TInfAdic& adic = NFe.InfAdic;
  Texto("DadosAdicionais", chaves.infAdFisco, adic.infAdFisco);
  Texto("DadosAdicionais", chaves.infCpl, adic.infCpl);
  for (int i = 0; i < adic.obsCont.Count(); ++i) {
    const std::string s = NomeDaSecao("InfAdic", i + 1);
    Texto(s, chaves.xCampo, adic.obsCont[i]->xCampo);
    Texto(s, chaves.xTexto, adic.obsCont[i]->xTexto);
  }
  for (int i = 0; i < adic.obsFisco.Count(); ++i) {
    const std::string s = NomeDaSecao("ObsFisco", i + 1);
    Texto(s, chaves.xCampo, adic.obsFisco[i]->xCampo);
    Texto(s, chaves.xTexto, adic.obsFisco[i]->xTexto);
  }
  for (int i = 0; i < adic.procRef.Count(); ++i) {
    const TprocRefCollectionItem& p = *adic.procRef[i];
    const std::string s = NomeDaSecao("procRef", i + 1);
    Texto(s, "nProc", p.nProc);
    Texto(s, "indProc", IndProcToText(p.indProc));
    if (comTpAto) Texto(s, "tpAto", TpAtoToText(p.tpAto));
  }
}

void TEscritaIniNFe::EscreverContribuicao(std::string_view s, const std::string& cst,
                                          const TChavesContribuicao& chaves, Currency vBC, Currency aliquota,
                                          Currency qBCProd, Currency vAliqProd, Currency valor) {
  Texto(s, "CST", cst);
  const bool porBase = cst == "01" || cst == "02" || cst == "99";
  const bool porQuantidade = cst == "03" || cst == "99";
  if (porBase) {
    Valor(s, chaves.vBC, vBC);
    Valor(s, chaves.aliquota, aliquota);
  }
  if (porQuantidade) {
    Valor(s, chaves.qBCProd, qBCProd);
    Valor(s, chaves.vAliqProd, vAliqProd);
  }
  if (porBase || porQuantidade) Valor(s, chaves.valor, valor);
}

}  // namespace orvo::nfe
