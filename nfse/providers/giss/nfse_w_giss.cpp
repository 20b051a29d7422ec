// nfse/providers/giss/nfse_w_giss.cpp — the groups Giss adds to the ABRASF 2.0x RPS, each
// written from its table of elements.
#include "nfse/providers/giss/nfse_w_giss.h"

#include <span>

#include "dfe/dfe_conversao.h"
#include "nfse/codes/pais_moeda.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// One element of a group: its type, name, width, occurrence and where its value comes from.
struct CampoGiss {
  TOrvoTipoCampo tipo;
  const char* tag;
  int16_t minimo, maximo, ocorrencia;
  rtl::Variant (*valor)(const TNFSe&);
};

const CampoGiss kComExt[] = {
    {tcStr, "mdPrestacao", 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return mdPrestacaoParaStr(n.Servico.comExt.mdPrestacao); }},
    {tcStr, "vincPrest", 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return vincPrestParaStr(n.Servico.comExt.vincPrest); }},
    {tcInt, "tpMoeda", 3, 3, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.comExt.tpMoeda; }},
    {tcDe2, "vServMoeda", 1, 15, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.comExt.vServMoeda; }},
    {tcStr, "mecAFComexP", 2, 2, 1, [](const TNFSe& n) -> rtl::Variant { return mecAFComexPParaStr(n.Servico.comExt.mecAFComexP); }},
    {tcStr, "mecAFComexT", 2, 2, 1, [](const TNFSe& n) -> rtl::Variant { return mecAFComexTParaStr(n.Servico.comExt.mecAFComexT); }},
    {tcStr, "movTempBens", 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return MovTempBensParaStr(n.Servico.comExt.movTempBens); }},
    {tcStr, "nDI", 1, 12, 0, [](const TNFSe& n) -> rtl::Variant { return n.Servico.comExt.nDI; }},
    {tcStr, "nRE", 1, 12, 0, [](const TNFSe& n) -> rtl::Variant { return n.Servico.comExt.nRE; }},
    {tcInt, "mdic", 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.comExt.mdic; }},
};

// "piscofins" after "CST"; the two rates' occurrence is decided by the CST (kOcorrenciaPelaCST).
constexpr int16_t kOcorrenciaPelaCST = 2;
const CampoGiss kPisCofins[] = {
    {tcDe2, "vBCPisCofins", 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.tribFed.vBCPisCofins; }},
    {tcDe2, "pAliqPis", 1, 5, kOcorrenciaPelaCST, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.tribFed.pAliqPis; }},
    {tcDe2, "pAliqCofins", 1, 5, kOcorrenciaPelaCST, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.tribFed.pAliqCofins; }},
    {tcDe2, "vPis", 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.tribFed.vPis; }},
    {tcDe2, "vCofins", 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.tribFed.vCofins; }},
    {tcStr, "tpRetPisCofins", 1, 1, 0, [](const TNFSe& n) -> rtl::Variant { return tpRetPisCofinsParaStr(n.Servico.Valores.tribFed.tpRetPisCofins); }},
};

const CampoGiss kPTotTrib[] = {
    {tcDe2, "pTotTribFed", 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.totTrib.pTotTribFed; }},
    {tcDe2, "pTotTribEst", 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.totTrib.pTotTribEst; }},
    {tcDe2, "pTotTribMun", 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.totTrib.pTotTribMun; }},
};

const CampoGiss kValoresIBSCBS[] = {
    {tcInt, "cLocalidadeIncid", 7, 7, 1, [](const TNFSe& n) -> rtl::Variant { return n.infNFSe.IBSCBS.cLocalidadeIncid; }},
    {tcDe2, "pRedutor", 1, 7, 1, [](const TNFSe& n) -> rtl::Variant { return n.infNFSe.IBSCBS.pRedutor; }},
    {tcDe2, "vBC", 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return n.infNFSe.IBSCBS.valores.vBC; }},
};

const CampoGiss kEnderecoExterior[] = {
    {tcStr, "cEndPost", 1, 11, 1, [](const TNFSe& n) -> rtl::Variant { return n.Tomador.Endereco.CEP; }},
    {tcStr, "xCidade", 1, 60, 1, [](const TNFSe& n) -> rtl::Variant { return n.Tomador.Endereco.xMunicipio; }},
    {tcStr, "xEstProvReg", 1, 60, 1, [](const TNFSe& n) -> rtl::Variant { return n.Tomador.Endereco.UF; }},
};

bool CSTComAliquotasGiss(TCST ACST) { return ACST == TCST::cst04 || ACST == TCST::cst06; }

}  // namespace

bool TemGrupoIBSCBS(const TNFSe& n) {
  const TIBSCBSDPS& i = n.IBSCBS;
  return !i.dest.xNome.empty() || !i.imovel.cCIB.empty() || !i.imovel.ender.CEP.empty() ||
         !i.imovel.ender.endExt.cEndPost.empty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

// The elements of a table appended to the group, each as its row says (AOcorrenciaPelaCST for
// the rows whose occurrence the CST decides).
static void AnexarCampos(TNFSeW_Giss204& AEscritor, dfe::TOrvoXmlNode& ANo, std::span<const CampoGiss> ACampos,
                         const TNFSe& ANFSe, int16_t AOcorrenciaPelaCST = 0) {
  for (const CampoGiss& c : ACampos) {
    const int16_t ocorrencia = c.ocorrencia == kOcorrenciaPelaCST ? AOcorrenciaPelaCST : c.ocorrencia;
    ANo.AppendChild(AEscritor.GerarCampo(c.tipo, "#1", c.tag, c.minimo, c.maximo, ocorrencia, c.valor(ANFSe)));
  }
}

void TNFSeW_Giss204::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrCodigoPaisServico = 0;
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrcCredPres = -1;
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrCodigoMunic_2 = 1;
  NrOcorrExigibilidadeISS = 1;
  GerarDest = false;
  GerarImovel = false;
  GerarTribRegular = false;
  GerargDif = false;
  TagTomador = "TomadorServico";
  // The lists belong to this writer: the writer they are written with is this class.
  CamposServico.Acrescentar({.Chave = "comExt", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                               no.AppendChild(static_cast<TNFSeW_Giss204&>(e).GravarComExt());
                             }});
  CamposValores.Acrescentar({.Chave = "trib", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                               const bool temTrib = e.NFSe->Servico.Valores.tribFed.CST != TCST::cstVazio ||
                                                    e.NFSe->IBSCBS.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
                               if (temTrib) no.AppendChild(static_cast<TNFSeW_Giss204&>(e).GravarTrib());
                             }});
  CamposValores.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                               if (TemGrupoIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                             }});
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarValoresIBSCBS(const Tvalorestrib& Valores) {
  TNode no = TNFSeW_ABRASFv2::GravarValoresIBSCBS(Valores);
  AnexarCampos(*this, *no, kValoresIBSCBS, *NFSe);
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarComExt() {
  if (NFSe->Servico.comExt.vServMoeda <= 0) return nullptr;
  TNode no = NovoElemento("comExt");
  AnexarCampos(*this, *no, kComExt, *NFSe);
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarTrib() {
  TNode no = NovoElemento("trib");
  no->AppendChild(GravarTribFed());
  no->AppendChild(GravarTotTrib());
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarTribFed() {
  TNode no = NovoElemento("tribFed");
  if (NFSe->Servico.Valores.tribFed.CST != TCST::cstVazio) no->AppendChild(GravarPisCofins());
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarPisCofins() {
  const TtribFed& t = NFSe->Servico.Valores.tribFed;
  TNode no = NovoElemento("piscofins");
  no->AppendChild(GerarCampo(tcStr, "#1", "CST", 2, 2, 1, CSTParaStr(t.CST)));
  const bool comValores = t.vBCPisCofins > 0 || t.pAliqPis > 0 || t.pAliqCofins > 0 || t.vPis > 0 || t.vCofins > 0;
  if (!comValores && !CSTComAliquotasGiss(t.CST)) return no;
  AnexarCampos(*this, *no, kPisCofins, *NFSe, CSTComAliquotasGiss(t.CST) ? 1 : 0);
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarTotTrib() {
  const TtotTrib& t = NFSe->Servico.Valores.totTrib;
  TNode no = NovoElemento("totTrib");
  if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0) {
    TNode p = NovoElemento("pTotTrib");
    AnexarCampos(*this, *p, kPTotTrib, *NFSe);
    no->AppendChild(std::move(p));
  } else {
    no->AppendChild(GerarCampo(tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarEnderecoExterior() {
  TNode no = TNFSeW_ABRASFv2::GravarEnderecoExterior();
  if (no && !NFSe->Tomador.Endereco.CEP.empty()) AnexarCampos(*this, *no, kEnderecoExterior, *NFSe);
  return no;
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarCodigoPaisServico() {
  return GerarCampo(tcInt, "#36", "CodigoPais", 4, 4, static_cast<int16_t>(NrOcorrCodigoPaisServico),
                    CodigoBacenParaCodigoISOPais(NFSe->Servico.CodigoPais), "Codigo do Pais");
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarCodigoPaisEndereco() {
  return GerarCampo(tcInt, "#44", "CodigoPais", 4, 4, static_cast<int16_t>(NrOcorrCodigoPaisTomador),
                    CodigoBacenParaCodigoISOPais(NFSe->Tomador.Endereco.CodigoPais), "Codigo do Pais do Tomador");
}

TNFSeWClass::TNode TNFSeW_Giss204::GravarCodigoPaisExterior() {
  return GerarCampo(tcInt, "#39", "CodigoPais", 4, 4, 0,
                    CodigoBacenParaCodigoISOPais(NFSe->Tomador.Endereco.CodigoPais), "Codigo do Pais");
}

}  // namespace orvo::nfse
