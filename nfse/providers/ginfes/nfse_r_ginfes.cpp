// nfse/providers/ginfes/nfse_r_ginfes.cpp — reading Ginfes's own groups of the RPS and the NFS-e,
// and their INI sections.
#include "nfse/providers/ginfes/nfse_r_ginfes.h"

#include "foundation/util_math.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {

void TNFSeR_Ginfes::ExtrairServico(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairServico(ANode);
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  TDadosServico& servico = NFSe->Servico;
  servico.CodigoNBS = Texto(s, "CodigoNbs");
  TNode comExt = Filho(s, "comExt");
  if (!comExt) return;
  TComExterior& c = servico.comExt;
  c.mdPrestacao = PorCodigo(StrParamdPrestacao, Texto(comExt, "mdPrestacao"));
  c.vincPrest = PorCodigo(StrParavincPrest, Texto(comExt, "vincPrest"));
  c.movTempBens = PorCodigo(StrParaMovTempBens, Texto(comExt, "movTempBens"));
  c.tpMoeda = static_cast<int32_t>(foundation::TextoParaFloatOuPadrao(Texto(comExt, "tpMoeda")));
  c.vServMoeda = foundation::TextoParaFloatOuPadrao(Texto(comExt, "vServMoeda"));
  c.mecAFComexP = PorCodigo(StrParamecAFComexP, Texto(comExt, "mecAFComexP"));
  // The taker's mechanism only when its code is known.
  bool ok = false;
  const TmecAFComexT mecT = StrParamecAFComexT(ok, Texto(comExt, "mecAFComexT"));
  if (ok) c.mecAFComexT = mecT;
  c.nDI = Texto(comExt, "nDI");
  c.nRE = Texto(comExt, "nRE");
  c.mdic = static_cast<int32_t>(foundation::TextoParaFloatOuPadrao(Texto(comExt, "mdic")));
}

void TNFSeR_Ginfes::ExtrairValores(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairValores(ANode);
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  TtotTrib& tot = NFSe->Servico.Valores.totTrib;
  if (TNode trib = Filho(valores, "trib")) {
    if (TNode totTrib = Filho(trib, "totTrib")) {
      tot.pTotTribSN = Decimal(totTrib, "pTotTribSN");
      TNode pTotTrib = Filho(totTrib, "pTotTrib");
      if (!pTotTrib) pTotTrib = Filho(trib, "pTotTrib");
      if (pTotTrib) {
        tot.pTotTribFed = Decimal(pTotTrib, "pTotTribFed");
        tot.pTotTribEst = Decimal(pTotTrib, "pTotTribEst");
        tot.pTotTribMun = Decimal(pTotTrib, "pTotTribMun");
      }
    }
  }
  if (TNode ibscbs = Filho(valores, "IBSCBS")) {
    ExtrairIBSCBS(ibscbs, NFSe->IBSCBS);
    TIBSCBSNfse& nfse = NFSe->infNFSe.IBSCBS;
    ExtrairIBSCBSNfse(ibscbs, nfse);
    if (TNode v = Filho(ibscbs, "valores")) {
      if (Filho(v, "cLocalidadeIncid")) {
        nfse.cLocalidadeIncid = Inteiro(v, "cLocalidadeIncid");
        std::string nome;
        LerMunicipioIbge(nfse.cLocalidadeIncid, nfse.UFLocalidadeIncid, nome);
      }
      if (Filho(v, "pRedutor")) nfse.pRedutor = Decimal(v, "pRedutor");
    }
  }
}

void TNFSeR_Ginfes::ExtrairTomadorServico(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairTomadorServico(ANode);
  TNode tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  TNode exterior = Filho(tomador, "EnderecoExterior");
  if (!exterior) return;
  TEndereco& e = NFSe->Tomador.Endereco;
  e.CodigoPais = CodigoISOPaisParaCodigoBacen(Inteiro(exterior, "CodigoPais"));
  e.Endereco = Texto(exterior, "EnderecoCompletoExterior");
  e.CEP = Texto(exterior, "cEndPost");
  e.xMunicipio = Texto(exterior, "xCidade");
  e.UF = Texto(exterior, "xEstProvReg");
}

void TNFSeR_Ginfes::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  using namespace ini;
  TComExterior& c = NFSe->Servico.comExt;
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
  TNFSeR_ABRASFv1::LerSecaoValores(AINIRec);
  LerSecaoDoIniSeHouver(AINIRec, "tribFederal", CamposTribFederal(*NFSe));
  TtotTrib& t = NFSe->Servico.Valores.totTrib;
  Campos totTrib = CamposTotTrib(*NFSe);
  // The common form only writes the indicator and the Simples percentage; they are read here too
  // (the indicator "0" when missing).
  totTrib[0] = Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, "0");
  totTrib[1] = Numero("pTotTribSN", t.pTotTribSN);
  LerSecaoDoIniSeHouver(AINIRec, "totTrib", totTrib);
}

}  // namespace orvo::nfse
