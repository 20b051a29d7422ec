// The record definitions of the four TXT layouts, checked whole: every record of every
// version with its group and its fields in order, against the tables below (4.00 in full,
// each older version as its differences from the next one).
#include "legacy_readers/qzd_layout_txt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "legacy_readers/qzd_nfe_rtxt.h"

namespace orvo::legacy_readers {
namespace {

struct Definicao {
  const char* registro;
  const char* grupo;   // null: the version has no such record
  const char* campos;  // field names separated by blanks; empty for a group marker
};

// Layout 4.00: record, group, fields separated by blanks.
const Definicao kLayout400[] = {
    {"B", "B01", "cUF cNF NatOp mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis CDV tpAmb finNFe indFinal indPres procEmi verProc dhCont xJust"},
    {"BA02", "BA", "refNFe"},
    {"BA03", "BA03", "cUF AAMM CNPJ Mod serie nNF"},
    {"BA10", "BA10", "cUF AAMM IE Mod serie nNF refCTe"},
    {"BA13", "BA13", "CNPJ"},
    {"BA14", "BA14", "CPF"},
    {"BA20", "BA20", "mod nECF nCOO"},
    {"C", "C01", "XNome XFant IE IEST IM CNAE CRT"},
    {"C02", "C01", "CNPJ"},
    {"C02a", "C01", "CPF"},
    {"C05", "C05", "XLgr Nro xCpl xBairro CMun XMun UF CEP CPais XPais Fone"},
    {"D", "D01", "CNPJ XOrgao Matr XAgente Fone UF NDAR DEmi VDAR RepEmi DPag"},
    {"E", "E01", "XNome indIEDest IE ISUF IM EMAIL"},
    {"E02", "E01", "CNPJ"},
    {"E03", "E01", "CPF"},
    {"E03a", "E01", "idEstrangeiro"},
    {"E05", "E05", "XLgr Nro XCpl XBairro CMun XMun UF CEP CPais XPais Fone"},
    {"F", "F01", "XLgr Nro XCpl XBairro CMun XMun UF CEP CPais XPais Fone Email IE"},
    {"F02", "F01", "CNPJ"},
    {"F02a", "F01", "CPF"},
    {"F02b", "F01", "XNome"},
    {"G", "G01", "XLgr Nro XCpl XBairro CMun XMun UF CEP CPais XPais Fone Email IE"},
    {"G02", "G01", "CNPJ"},
    {"G02a", "G01", "CPF"},
    {"G02b", "G01", "XNome"},
    {"GA02", "G01", "CNPJ"},
    {"GA03", "G01", "CPF"},
    {"H", "H01", "NItem InfAdProd"},
    {"I", "I01", "CProd CEAN XProd NCM EXTIPI CFOP UCom QCom VUnCom VProd CEANTrib UTrib QTrib VUnTrib VFrete VSeg VDesc VOutro indTot xPed nItemPed nFCI indEscala CNPJFab cBenef"},
    {"I05a", "I05A", "NVE"},
    {"I05c", "I05c", "CEST"},
    {"I18", "I18", "NDI DDI XLocDesemb UFDesemb DDesemb tpViaTransp vAFRMM tpIntermedio CNPJ UFTerceiro CExportador"},
    {"I25", "I25", "NAdicao NSeqAdic CFabricante VDescDI nDraw"},
    {"I50", "I50", "nDraw"},
    {"I52", "I52", "nRE chNFe qExport"},
    {"I80", "I80", "nLote qLote dFab dVal cAgreg"},
    {"JA", "J01", "tpOp chassi cCor xCor pot Cilin pesoL pesoB NSerie TpComb NMotor CMT Dist AnoMod AnoFab TpPint TpVeic EspVeic VIN CondVeic CMod cCorDENATRAN lota tpRest"},
    {"K", "K01", "cProdANVISA xMotivoIsencao vPMC"},
    {"L", "L01", "TpArma NSerie NCano Descr"},
    {"LA", "LA", "cProdANP descANP pGLP pGNn pGNi vPart CODIF qTemp UFCons"},
    {"LA07", "LA07", "QBCProd VAliqProd VCIDE"},
    {"LA11", "LA11", "nBico nBomba nTanque vEncIni vEncFin"},
    {"LB", "LB", "nRECOPI"},
    {"M", "M01", "VTotTrib"},
    {"N", "N01", ""},
    {"N02", "N02", "Orig CST ModBC VBC PICMS VICMS pFCP vFCP"},
    {"N03", "N03", "Orig CST ModBC VBC PICMS VICMS vBCFCP pFCP vFCP ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST vBCFCPST pFCPST vFCPST"},
    {"N04", "N04", "Orig CST ModBC PRedBC VBC PICMS VICMS vBCFCP pFCP vFCP VICMSDeson MotDesICMS"},
    {"N05", "N05", "Orig CST ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST vBCFCPST pFCPST vFCPST VICMSDeson MotDesICMS"},
    {"N06", "N06", "Orig CST vICMSDeson MotDesICMS"},
    {"N07", "N07", "Orig CST ModBC PRedBC VBC PICMS VICMSOp PDif VICMSDif VICMS vBCFCP pFCP vFCP"},
    {"N08", "N08", "Orig CST VBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet"},
    {"N09", "N09", "Orig CST ModBC PRedBC VBC PICMS VICMS vBCFCP pFCP vFCP ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST vBCFCPST pFCPST vFCPST VICMSDeson MotDesICMS"},
    {"N10", "N10", "Orig CST ModBC VBC PRedBC PICMS VICMS vBCFCP pFCP vFCP ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST vBCFCPST pFCPST vFCPST VICMSDeson MotDesICMS"},
    {"N10a", "N10a", "Orig CST ModBC VBC PRedBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST pBCOp UFST"},
    {"N10b", "N10b", "Orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest pRedBCEfet vBCEfet pICMSEfet vICMSEfet"},
    {"N10c", "N10c", "Orig CSOSN pCredSN vCredICMSSN"},
    {"N10d", "N10d", "Orig CSOSN"},
    {"N10e", "N10e", "Orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN"},
    {"N10f", "N10f", "Orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST"},
    {"N10g", "N10g", "Orig CSOSN vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet"},
    {"N10h", "N10h", "Orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN"},
    {"NA", "NA", "vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest vICMSUFRemet"},
    {"O", "O01", "CNPJProd CSelo QSelo CEnq"},
    {"O07", "O07", "CST VIPI"},
    {"O10", "O07", "VBC PIPI VIPI"},
    {"O11", "O07", "QUnid VUnid VIPI"},
    {"O08", "O08", "CST"},
    {"P", "P01", "VBC VDespAdu VII VIOF"},
    {"Q", "Q01", ""},
    {"Q02", "Q02", "CST VBC PPIS VPIS"},
    {"Q03", "Q03", "CST QBCProd VAliqProd VPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST VPIS"},
    {"Q07", "Q05", "VBC PPIS VPIS"},
    {"Q10", "Q05", "QBCProd VAliqProd"},
    {"R", "R01", "VPIS"},
    {"R02", "R01", "VBC PPIS VPIS"},
    {"R04", "R01", "QBCProd VAliqProd VPIS"},
    {"S", "S01", ""},
    {"S02", "S02", "CST VBC PCOFINS VCOFINS"},
    {"S03", "S03", "CST QBCProd VAliqProd VCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST VCOFINS"},
    {"S07", "S05", "VBC PCOFINS"},
    {"S09", "S05", "QBCProd VAliqProd"},
    {"T", "T01", "VCOFINS"},
    {"T02", "T01", "VBC PCOFINS"},
    {"T04", "T01", "QBCProd VAliqProd"},
    {"U", "U01", "VBC VAliq VISSQN CMunFG CListServ VDeducao VOutro VDescIncond VDescCond VISSRet IndISS CServico CMun CPais NProcesso IndIncentivo"},
    {"UA", "U50", "PDevol"},
    {"UA3", "U60", "vIPIDevol"},
    {"W", "W01", ""},
    {"W02", "W02", "vBC vICMS vICMSDeson vFCP vBCST vST vFCPST vFCPSTRet vProd vFrete vSeg vDesc vII vIPI vIPIDevol vPIS vCOFINS vOutro vNF vTotTrib"},
    {"W04c", "W04c", "vFCPUFDest"},
    {"W04e", "W04e", "vICMSUFDest"},
    {"W04g", "W04g", "vICMSUFRemet"},
    {"W17", "W17", "VServ VBC VISS VPIS VCOFINS dCompet vDeducao vOutro vDescIncond vDescCond vISSRet cRegTrib"},
    {"W23", "W23", "VRetPIS VRetCOFINS VRetCSLL VBCIRRF VIRRF VBCRetPrev VRetPrev"},
    {"X", "X01", "ModFrete"},
    {"X03", "X03", "XNome IE XEnder XMun UF"},
    {"X04", "X03", "CNPJ"},
    {"X05", "X03", "CPF"},
    {"X11", "X11", "VServ VBCRet PICMSRet VICMSRet CFOP CMunFG"},
    {"X18", "X18", "Placa UF RNTC"},
    {"X22", "X22", "Placa UF RNTC"},
    {"X25a", "X25a", "Vagao"},
    {"X25b", "X25b", "Balsa"},
    {"X26", "X26", "QVol Esp Marca NVol PesoL PesoB"},
    {"X33", "X26", "NLacre"},
    {"Y", "Y01", ""},
    {"Y02", "Y02", "NFat VOrig VDesc VLiq"},
    {"Y07", "Y07", "NDup DVenc VDup"},
    {"YA", "YA01", ""},
    {"YA01", "YA01a", "indPag tPag vPag"},
    {"YA04", "YA04", "CNPJ tBand cAut"},
    {"YA09", "YA09", "vTroco"},
    {"Z", "Z01", "InfAdFisco InfCpl"},
    {"Z04", "Z04", "XCampo XTexto"},
    {"Z07", "Z07", "XCampo XTexto"},
    {"Z10", "Z10", "NProc IndProc"},
    {"ZA", "ZA", "UFSaidaPais XLocExporta XLocDespacho"},
    {"ZB", "ZB", "XNEmp XPed XCont"},
    {"ZC", "ZC", "Safra Ref QTotMes QTotAnt QTotGer VFor VTotDed VLiqFor"},
    {"ZC04", "ZC04", "Dia Qtde"},
    {"ZC10", "ZC10", "XDed VDed"},
    {"ZD01", "ZD01", "CNPJ xContato email fone"},
    {"ZD07", "ZD07", "idCSRT hashCSRT"},
};

// 3.10: the records that differ from 4.00; a null group marks a record 3.10 lacks.
const Definicao kDiferencas310[] = {
    {"B", "B01", "cUF cNF NatOp indPag mod serie nNF dhEmi dhSaiEnt tpNF idDest cMunFG tpImp tpEmis CDV tpAmb finNFe indFinal indPres procEmi verProc dhCont xJust"},
    {"F", "F01", "XLgr Nro XCpl XBairro CMun XMun UF"},
    {"G", "G01", "XLgr Nro XCpl XBairro CMun XMun UF"},
    {"I", "I01", "CProd CEAN XProd NCM EXTIPI CFOP UCom QCom VUnCom VProd CEANTrib UTrib QTrib VUnTrib VFrete VSeg VDesc VOutro indTot xPed nItemPed nFCI"},
    {"K", "K01", "NLote QLote DFab DVal VPMC"},
    {"LA", "LA", "CProdANP pMixGN CODIF QTemp UFCons"},
    {"N02", "N02", "Orig CST ModBC VBC PICMS VICMS"},
    {"N03", "N03", "Orig CST ModBC VBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST"},
    {"N04", "N04", "Orig CST ModBC PRedBC VBC PICMS VICMS VICMSDeson MotDesICMS"},
    {"N05", "N05", "Orig CST ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST VICMSDeson MotDesICMS"},
    {"N07", "N07", "Orig CST ModBC PRedBC VBC PICMS VICMSOp PDif VICMSDif VICMS"},
    {"N08", "N08", "Orig CST VBCSTRet VICMSSTRet"},
    {"N09", "N09", "Orig CST ModBC PRedBC VBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST VICMSDeson MotDesICMS"},
    {"N10", "N10", "Orig CST ModBC VBC PRedBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST VICMSDeson MotDesICMS"},
    {"N10b", "N10b", "Orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest"},
    {"N10e", "N10e", "Orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST pCredSN vCredICMSSN"},
    {"N10f", "N10f", "Orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST"},
    {"N10g", "N10g", "Orig CSOSN vBCSTRet vICMSSTRet"},
    {"N10h", "N10h", "Orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST pCredSN vCredICMSSN"},
    {"NA", "NA", "vBCUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest vICMSUFRemet"},
    {"O", "O01", "ClEnq CNPJProd CSelo QSelo CEnq"},
    {"R02", "R01", "VBC PPIS"},
    {"R04", "R01", "QBCProd VAliqProd"},
    {"UA", "UA", "ImpostoDevol PDevol IPI VIPIDevol"},
    {"W02", "W02", "vBC vICMS vICMSDeson vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF vTotTrib"},
    {"X22", "X22", "Placa UF RNTC Vagao Balsa"},
    {"YA", "YA", "TPag VPag Card CNPJ TBand CAut"},
    {"F02b", nullptr, nullptr},
    {"G02b", nullptr, nullptr},
    {"I80", nullptr, nullptr},
    {"LA11", nullptr, nullptr},
    {"UA3", nullptr, nullptr},
    {"X25a", nullptr, nullptr},
    {"X25b", nullptr, nullptr},
    {"YA01", nullptr, nullptr},
    {"YA04", nullptr, nullptr},
    {"YA09", nullptr, nullptr},
    {"ZD01", nullptr, nullptr},
    {"ZD07", nullptr, nullptr},
};

// 2.00: the records that differ from 3.10; a null group marks a record 2.00 lacks.
const Definicao kDiferencas200[] = {
    {"B", "B01", "cUF cNF NatOp indPag mod serie nNF dEmi dSaiEnt hSaiEnt tpNF cMunFG TpImp TpEmis CDV TpAmb FinNFe ProcEmi VerProc dhCont xJust"},
    {"B13", "B12a", "refNFe"},
    {"B14", "B14", "cUF AAMM CNPJ Mod serie nNF"},
    {"B20a", "B20a", "cUF AAMM IE Mod serie nNF"},
    {"B20d", "B20d", "CNPJ"},
    {"B20e", "B20e", "CPF"},
    {"B20i", "B20i", "refCTe"},
    {"B20j", "B20j", "mod nECF nCOO"},
    {"E", "E01", "XNome IE ISUF EMAIL"},
    {"I18", "I18", "NDI DDI XLocDesemb UFDesemb DDesemb CExportador"},
    {"I25", "I25", "NAdicao NSeqAdic CFabricante VDescDI"},
    {"J", "J01", "tpOp chassi cCor xCor pot Cilin pesoL pesoB NSerie TpComb NMotor CMT Dist AnoMod AnoFab TpPint TpVeic EspVeic VIN CondVeic CMod cCorDENATRAN lota tpRest"},
    {"L", "L00", "TpArma NSerie NCano Descr"},
    {"L01", "L01", "CProdANP CODIF QTemp UFCons"},
    {"L105", "L105", "QBCProd VAliqProd VCIDE"},
    {"L109", "L109", "VBCICMS VICMS VBCICMSST VICMSST"},
    {"L114", "L114", "VBCICMSSTDest VICMSSTDest"},
    {"L117", "L117", "VBCICMSSTCons VICMSSTCons UFCons"},
    {"N04", "N04", "Orig CST ModBC PRedBC VBC PICMS VICMS"},
    {"N05", "N05", "Orig CST ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST"},
    {"N06", "N06", "Orig CST"},
    {"N07", "N07", "Orig CST ModBC PRedBC VBC PICMS VICMS"},
    {"N09", "N09", "Orig CST ModBC PRedBC VBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST"},
    {"N10", "N10", "Orig CST ModBC PRedBC VBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST"},
    {"N10a", "N10a", "Orig CST ModBC PRedBC VBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST pBCOp UFST"},
    {"N10g", "N10g", "Orig CSOSN modBCST vBCSTRet vICMSSTRet"},
    {"O10", "O07", "VBC PIPI"},
    {"O11", "O07", "QUnid VUnid"},
    {"Q07", "Q05", "VBC PPIS"},
    {"U", "U01", "VBC VAliq VISSQN CMunFG CListServ CSitTrib"},
    {"W02", "W02", "VBC VICMS VBCST VST VProd VFrete VSeg VDesc VII VIPI VPIS VCOFINS VOutro VNF VTotTrib"},
    {"W17", "W17", "VServ VBC VISS VPIS VCOFINS"},
    {"X03", "X03", "XNome IE XEnder UF XMun"},
    {"X22", "X22", "Placa UF RNTC"},
    {"X33", "X33", "NLacre"},
    {"ZA", "ZA01", "UFEmbarq XLocEmbarq"},
    {"ZB", "ZB01", "XNEmp XPed XCont"},
    {"BA02", nullptr, nullptr},
    {"BA03", nullptr, nullptr},
    {"BA10", nullptr, nullptr},
    {"BA13", nullptr, nullptr},
    {"BA14", nullptr, nullptr},
    {"BA20", nullptr, nullptr},
    {"E03a", nullptr, nullptr},
    {"GA02", nullptr, nullptr},
    {"GA03", nullptr, nullptr},
    {"I05a", nullptr, nullptr},
    {"I05c", nullptr, nullptr},
    {"I50", nullptr, nullptr},
    {"I52", nullptr, nullptr},
    {"JA", nullptr, nullptr},
    {"LA", nullptr, nullptr},
    {"LA07", nullptr, nullptr},
    {"LB", nullptr, nullptr},
    {"NA", nullptr, nullptr},
    {"UA", nullptr, nullptr},
    {"W04c", nullptr, nullptr},
    {"W04e", nullptr, nullptr},
    {"W04g", nullptr, nullptr},
    {"YA", nullptr, nullptr},
    {"ZC", nullptr, nullptr},
    {"ZC04", nullptr, nullptr},
    {"ZC10", nullptr, nullptr},
};

// 1.10: the records that differ from 2.00; a null group marks a record 1.10 lacks.
const Definicao kDiferencas110[] = {
    {"B", "B01", "cUF cNF NatOp indPag mod serie nNF dEmi dSaiEnt tpNF cMunFG TpImp TpEmis CDV TpAmb FinNFe ProcEmi VerProc"},
    {"C", "C01", "XNome XFant IE IEST IM CNAE"},
    {"E", "E01", "XNome IE ISUF"},
    {"F", "F01", "CNPJ XLgr Nro XCpl XBairro CMun XMun UF"},
    {"G", "G01", "CNPJ XLgr Nro XCpl XBairro CMun XMun UF"},
    {"I", "I01", "CProd CEAN XProd NCM EXTIPI Genero CFOP UCom QCom VUnCom VProd CEANTrib UTrib QTrib VUnTrib VFrete VSeg VDesc"},
    {"J", "J01", "TpOp Chassi CCor XCor Pot CM3 PesoL PesoB NSerie TpComb NMotor CMKG Dist RENAVAM AnoMod AnoFab TpPint TpVeic EspVeic VIN CondVeic CMod"},
    {"L01", "L01", "CProdANP CODIF QTemp"},
    {"N08", "N08", "Orig CST VBCST VICMSST"},
    {"N10", "N10", "Orig CST ModBC VBC PRedBC PICMS VICMS ModBCST PMVAST PRedBCST VBCST PICMSST VICMSST"},
    {"U", "U01", "VBC VAliq VISSQN CMunFG CListServ"},
    {"B20a", nullptr, nullptr},
    {"B20d", nullptr, nullptr},
    {"B20e", nullptr, nullptr},
    {"B20i", nullptr, nullptr},
    {"B20j", nullptr, nullptr},
    {"F02", nullptr, nullptr},
    {"F02a", nullptr, nullptr},
    {"G02", nullptr, nullptr},
    {"G02a", nullptr, nullptr},
    {"N10a", nullptr, nullptr},
    {"N10b", nullptr, nullptr},
    {"N10c", nullptr, nullptr},
    {"N10d", nullptr, nullptr},
    {"N10e", nullptr, nullptr},
    {"N10f", nullptr, nullptr},
    {"N10g", nullptr, nullptr},
    {"N10h", nullptr, nullptr},
    {"Z07", nullptr, nullptr},
};

std::string Maiusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Record identifier -> group and field names, all in upper case.
using Layout = std::map<std::string, std::pair<std::string, std::vector<std::string>>>;

template <size_t N>
void Aplicar(Layout& layout, const Definicao (&definicoes)[N]) {
  for (const Definicao& d : definicoes) {
    if (!d.grupo) {
      ASSERT_EQ(layout.erase(Maiusculas(d.registro)), 1u) << d.registro;
      continue;
    }
    std::vector<std::string> campos;
    std::istringstream nomes(d.campos);
    for (std::string nome; nomes >> nome;) campos.push_back(Maiusculas(nome));
    layout[Maiusculas(d.registro)] = {Maiusculas(d.grupo), campos};
  }
}

Layout Esperado(const std::string& versao) {
  Layout layout;
  Aplicar(layout, kLayout400);
  if (versao == "4.00") return layout;
  Aplicar(layout, kDiferencas310);
  if (versao == "3.10") return layout;
  Aplicar(layout, kDiferencas200);
  if (versao == "2.00") return layout;
  Aplicar(layout, kDiferencas110);
  return layout;
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) linhas.push_back(linha);
  return linhas;
}

// "<GROUP>  ID|F1¨|F2¨" -> ID, GROUP and F1, F2.
std::pair<std::string, std::pair<std::string, std::vector<std::string>>> Ler(const std::string& linha) {
  const size_t fecha = linha.find('>');
  const std::string grupo = linha.substr(1, fecha - 1);
  std::string resto = linha.substr(fecha + 1);
  resto.erase(0, resto.find_first_not_of(' '));
  std::vector<std::string> partes;
  for (size_t barra; (barra = resto.find('|')) != std::string::npos; resto.erase(0, barra + 1))
    partes.push_back(resto.substr(0, barra));
  partes.push_back(resto);
  const std::string id = partes[0];
  std::vector<std::string> campos;
  for (size_t i = 1; i < partes.size(); ++i) {
    EXPECT_TRUE(partes[i].ends_with("\xC2\xA8")) << linha;
    campos.push_back(partes[i].substr(0, partes[i].size() - 2));
  }
  return {id, {grupo, campos}};
}

TEST(ObterLayoutTXT, EveryRecordOfEveryVersion) {
  const struct {
    const char* versao;
    size_t definicoes;
    const char* cabecalho;
  } casos[] = {
      {"4.00", 130, "<B>NOTA FISCAL|1"},
      {"3.10", 118, "<B>NOTA FISCAL|1"},
      {"2.00", 105, "<B01>NOTA FISCAL|1"},
      {"1.10", 87, "<B01>NOTA FISCAL|1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    const std::vector<std::string> linhas = Linhas(ObterLayoutTXT(c.versao));
    ASSERT_EQ(linhas.size(), c.definicoes);
    EXPECT_EQ(linhas[0], c.cabecalho);
    EXPECT_EQ(linhas[1], "<B01>     A|" + std::string(c.versao) + "|^ID^");
    Layout lido;
    for (size_t i = 2; i < linhas.size(); ++i) {
      auto [id, definicao] = Ler(linhas[i]);
      EXPECT_TRUE(lido.emplace(id, definicao).second) << "defined twice: " << id;
    }
    const Layout esperado = Esperado(c.versao);
    for (const auto& [id, definicao] : esperado) {
      const auto it = lido.find(id);
      if (it == lido.end()) {
        ADD_FAILURE() << "missing: " << id;
        continue;
      }
      EXPECT_EQ(it->second.first, definicao.first) << id;
      EXPECT_EQ(it->second.second, definicao.second) << id;
    }
    for (const auto& [id, definicao] : lido) EXPECT_TRUE(esperado.contains(id)) << "not in the layout: " << id;
  }
}

TEST(ObterLayoutTXT, OtherVersionsHaveNoLayout) {
  for (const char* versao : {"5.00", "", "4.0", "4.00 ", "3.1", "1.1"})
    EXPECT_EQ(ObterLayoutTXT(versao), "") << '"' << versao << '"';
}

TEST(ObterLayoutTXT, DefinitionsComeUpperCasedWithTheirGroup) {
  const std::vector<std::string> linhas = Linhas(ObterLayoutTXT("4.00"));
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "<C01>  C02A|CPF\xC2\xA8"), linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "<C01>   C02|CNPJ\xC2\xA8"), linhas.end());
}

// The prepared definition ("§" + the definition without its group) of a record.
std::string Preparada(const std::string& versao, const std::string& registro) {
  for (const std::string& linha : Linhas(ObterLayoutTXT(versao))) {
    std::string resto = linha.substr(linha.find('>') + 1);
    resto.erase(0, resto.find_first_not_of(' '));
    if (resto.starts_with(registro + "|")) return "\xC2\xA7" + resto;
  }
  return "";
}

TEST(LocalizarPosicaoTAG, FindsAFieldByNameInAnyCase) {
  const struct {
    const char* versao;
    const char* registro;
    const char* campo;
    int posicao;
  } casos[] = {
      {"4.00", "N03", "VBC", 4},      // not VBCST nor vBCFCP
      {"4.00", "N03", "vBCST", 13},
      {"4.00", "N03", "vbcfcp", 7},
      {"4.00", "E02", "cnpj", 1},
      {"3.10", "LA", "pMixGN", 2},
      {"3.10", "ZC", "Safra", 1},
      {"4.00", "ZC", "safra", 1},
      {"3.10", "ZB", "xNEmp", 1},
      {"3.10", "ZB", "xPed", 2},
      {"3.10", "ZB", "xCont", 3},
      {"4.00", "B", " cNF ", 2},      // blanks around the name do not count
      {"4.00", "N03", "VB", 0},
      {"4.00", "N03", "CST ", 2},
      {"4.00", "B", "hSaiEnt", 0},
      {"2.00", "B", "HSAIENT", 10},
      {"4.00", "A", "4.00", 0},       // the version of the A definition is no field
      {"1.10", "ZC", "Safra", 0},     // 1.10 has no ZC: the empty definition
  };
  for (const auto& c : casos)
    EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG(Maiusculas(c.campo), Preparada(c.versao, Maiusculas(c.registro))),
              c.posicao)
        << c.versao << " " << c.registro << " " << c.campo;
}

}  // namespace
}  // namespace orvo::legacy_readers
