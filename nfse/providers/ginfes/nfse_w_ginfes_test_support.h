// nfse/providers/ginfes/nfse_w_ginfes_test_support.h — a note with every group the Ginfes RPS
// carries, for the writer's tests and its benchmark.
#pragma once

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/providers/ginfes/nfse_w_ginfes.h"

namespace orvo::nfse::teste {

// A note with every Ginfes group: foreign trade, CST 01 with values, the approximate-tax
// percentages, a taker in Portugal (BACEN 6076) with street and postal code, IBS/CBS with a CST.
inline void PreencherNotaGinfes(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.Intermediario = {};
  n.RpsSubstituido = {};
  n.ConstrucaoCivil = {};
  n.Servico.CodigoNBS = "1.1502.10.00";
  TComExterior& c = n.Servico.comExt;
  c.mdPrestacao = TmdPrestacao{2};
  c.vincPrest = TvincPrest{1};
  c.tpMoeda = 978;
  c.vServMoeda = 180.5;
  c.mecAFComexP = TmecAFComexP{3};
  c.mecAFComexT = TmecAFComexT{4};
  c.movTempBens = TMovTempBens{1};
  c.nDI = "DI123";
  c.nRE = "RE456";
  c.mdic = 1;
  TtribFed& f = n.Servico.Valores.tribFed;
  f.CST = TCST::cst01;
  f.vBCPisCofins = 1000;
  f.pAliqPis = 0.65;
  f.pAliqCofins = 3;
  f.vPis = 6.5;
  f.vCofins = 30;
  f.tpRetPisCofins = TtpRetPisCofins{1};
  TtotTrib& t = n.Servico.Valores.totTrib;
  t.pTotTribFed = 13.45;
  t.pTotTribEst = 0;
  t.pTotTribMun = 2;
  TEndereco& e = n.Tomador.Endereco;
  e.CodigoPais = 6076;
  e.Endereco = "Rua Augusta 10, Lisboa";
  e.CEP = "1100-053";
  e.xMunicipio = "Lisboa";
  e.UF = "Lisboa";
  e.CodigoMunicipio.clear();
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3516200;
  n.infNFSe.IBSCBS.pRedutor = 10;
  n.infNFSe.IBSCBS.valores.vBC = 1000;
}

// The Ginfes writer with every group made as an element, as the family's hooks make them: the
// reference the RPS written as text is held to.
class TNFSeW_GinfesEmElementos : public TNFSeW_Ginfes {
 public:
  using TNFSeW_Ginfes::TNFSeW_Ginfes;
};

}  // namespace orvo::nfse::teste
