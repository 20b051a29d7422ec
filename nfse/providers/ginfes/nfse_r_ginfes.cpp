// nfse/providers/ginfes/nfse_r_ginfes.cpp — reading Ginfes's own groups of the RPS and the NFS-e,
// and their INI sections.
#include "nfse/providers/ginfes/nfse_r_ginfes.h"

#include "foundation/util_math.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {

namespace {

using LeitorGinfes = TNFSeR_ABRASFv1;
using TNode = LeitorGinfes::TNode;

void ExtrairServicoGinfes(LeitorGinfes& l, TNode ANode) {
  l.ExtrairServico(ANode);
  TNode s = l.Filho(ANode, "Servico");
  if (!s) return;
  TDadosServico& servico = l.NFSe->Servico;
  servico.CodigoNBS = l.Texto(s, "CodigoNbs");
  TNode comExt = l.Filho(s, "comExt");
  if (!comExt) return;
  TComExterior& c = servico.comExt;
  c.mdPrestacao = l.LerCodigoOuPrimeiro(comExt, "mdPrestacao", StrParamdPrestacao);
  c.vincPrest = l.LerCodigoOuPrimeiro(comExt, "vincPrest", StrParavincPrest);
  c.movTempBens = l.LerCodigoOuPrimeiro(comExt, "movTempBens", StrParaMovTempBens);
  c.tpMoeda = l.Inteiro(comExt, "tpMoeda");
  c.vServMoeda = l.Decimal(comExt, "vServMoeda");
  c.mecAFComexP = l.LerCodigoOuPrimeiro(comExt, "mecAFComexP", StrParamecAFComexP);
  // The taker's mechanism only when one is given.
  if (!l.Texto(comExt, "mecAFComexT").empty()) c.mecAFComexT = l.LerCodigo(comExt, "mecAFComexT", StrParamecAFComexT);
  c.nDI = l.Texto(comExt, "nDI");
  c.nRE = l.Texto(comExt, "nRE");
  c.mdic = l.Inteiro(comExt, "mdic");
}

void ExtrairValoresGinfes(LeitorGinfes& l, TNode ANode) {
  l.ExtrairValores(ANode);
  TNode valores = l.Filho(ANode, "Valores");
  if (!valores) return;
  TtotTrib& tot = l.NFSe->Servico.Valores.totTrib;
  if (TNode trib = l.Filho(valores, "trib")) {
    if (TNode totTrib = l.Filho(trib, "totTrib")) {
      tot.pTotTribSN = l.Decimal(totTrib, "pTotTribSN");
      TNode pTotTrib = l.Filho(totTrib, "pTotTrib");
      if (!pTotTrib) pTotTrib = l.Filho(trib, "pTotTrib");
      if (pTotTrib) {
        tot.pTotTribFed = l.Decimal(pTotTrib, "pTotTribFed");
        tot.pTotTribEst = l.Decimal(pTotTrib, "pTotTribEst");
        tot.pTotTribMun = l.Decimal(pTotTrib, "pTotTribMun");
      }
    }
  }
  if (TNode ibscbs = l.Filho(valores, "IBSCBS")) {
    l.ExtrairIBSCBS(ibscbs, l.NFSe->IBSCBS);
    TIBSCBSNfse& nfse = l.NFSe->infNFSe.IBSCBS;
    l.ExtrairIBSCBSNfse(ibscbs, nfse);
    if (TNode v = l.Filho(ibscbs, "valores")) {
      if (l.Filho(v, "cLocalidadeIncid")) {
        nfse.cLocalidadeIncid = l.Inteiro(v, "cLocalidadeIncid");
        std::string nome;
        l.LerMunicipioIbge(nfse.cLocalidadeIncid, nfse.UFLocalidadeIncid, nome);
      }
      if (l.Filho(v, "pRedutor")) nfse.pRedutor = l.Decimal(v, "pRedutor");
    }
  }
}

void ExtrairTomadorServicoGinfes(LeitorGinfes& l, TNode ANode) {
  l.ExtrairTomadorServico(ANode);
  TNode tomador = l.Filho(ANode, "Tomador");
  if (!tomador) return;
  TNode exterior = l.Filho(tomador, "EnderecoExterior");
  if (!exterior) return;
  TEndereco& e = l.NFSe->Tomador.Endereco;
  e.CodigoPais = CodigoISOPaisParaCodigoBacen(l.Inteiro(exterior, "CodigoPais"));
  e.Endereco = l.Texto(exterior, "EnderecoCompletoExterior");
  e.CEP = l.Texto(exterior, "cEndPost");
  e.xMunicipio = l.Texto(exterior, "xCidade");
  e.UF = l.Texto(exterior, "xEstProvReg");
}

void LerSecaoValoresGinfes(LeitorGinfes& l, const rtl::TMemIniFile& AINIRec) {
  using namespace ini;
  TComExterior& c = l.NFSe->Servico.comExt;
  LerSecaoDoIniSeHouver(AINIRec, "ComercioExterior",
                        {
                            Codigo("mdPrestacao", c.mdPrestacao, mdPrestacaoParaStr, StrParamdPrestacao, "0"),
                            Codigo("vincPrest", c.vincPrest, vincPrestParaStr, StrParavincPrest, "0"),
                            ini::Inteiro("tpMoeda", c.tpMoeda),
                            Numero("vServMoeda", c.vServMoeda),
                            Codigo("mecAFComexP", c.mecAFComexP, mecAFComexPParaStr, StrParamecAFComexP, "00"),
                            Codigo("mecAFComexT", c.mecAFComexT, mecAFComexTParaStr, StrParamecAFComexT, "00"),
                            Codigo("movTempBens", c.movTempBens, MovTempBensParaStr, StrParaMovTempBens, "00"),
                            ini::Texto("nDI", c.nDI),
                            ini::Texto("nRE", c.nRE),
                            ini::Inteiro("mdic", c.mdic),
                        });
  l.LerSecaoValores(AINIRec);
  LerSecaoDoIniSeHouver(AINIRec, "tribFederal", CamposTribFederal(*l.NFSe));
  TtotTrib& t = l.NFSe->Servico.Valores.totTrib;
  Campos totTrib = CamposTotTrib(*l.NFSe);
  // The common form only writes the indicator and the Simples percentage; they are read here too
  // (the indicator "0" when missing).
  totTrib[0] = Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, "0");
  totTrib[1] = Numero("pTotTribSN", t.pTotTribSN);
  LerSecaoDoIniSeHouver(AINIRec, "totTrib", totTrib);
}

}  // namespace

void AjustarLeituraGinfes(TNFSeR_ABRASFv1& ALeitor) {
  ALeitor.CamposInfRps.TrocarLeitura("Servico", &ExtrairServicoGinfes);
  ALeitor.CamposCorpoNfse.TrocarLeitura("Servico", &ExtrairServicoGinfes);
  ALeitor.CamposServico.TrocarLeitura("Valores", &ExtrairValoresGinfes);
  ALeitor.CamposInfRps.TrocarLeitura("TomadorServico", &ExtrairTomadorServicoGinfes);
  ALeitor.CamposCorpoNfse.TrocarLeitura("TomadorServico", &ExtrairTomadorServicoGinfes);
  ALeitor.SecoesIni.TrocarLeitura("Valores", &LerSecaoValoresGinfes);
}

}  // namespace orvo::nfse
