// nfe/xml/nfe_xml_writer_icms.cpp — the ICMS groups of the NF-e item.
#include "nfe/xml/nfe_xml_writer_icms.h"

#include <cmath>
#include <initializer_list>

#include "dfe/xml/xml_document.h"
#include "dfe/xml/xml_writer.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

using dfe::TOrvoTipoCampo;
using rtl::Currency;
using TRotulo = TNFeXmlWriterICMS::TRotulo;

namespace {

// ---- the fields, in the words of the layout ----
constexpr TRotulo korig{"N11", "orig", "Origem da mercadoria"};
constexpr TRotulo kCST{"N12", "CST", "Código da situação tributária "};
constexpr TRotulo kCSOSN{"N12a", "CSOSN", "Código de Situação da Operação – Simples Nacional"};

constexpr TRotulo kmodBC{"N13", "modBC", "Modalidade de determinação da BC do ICMS"};
constexpr TRotulo kpRedBC{"N14", "pRedBC", "Percentual da Redução de BC"};
constexpr TRotulo kcBenefRBC{"N14a", "cBenefRBC",
                             "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC."};
constexpr TRotulo kvBC{"N15", "vBC", "Valor da BC do ICMS"};
constexpr TRotulo kpICMS{"N16", "pICMS", "Alíquota do imposto"};
constexpr TRotulo kvICMS{"N17", "vICMS", "Valor do ICMS"};

constexpr TRotulo kFCP[3] = {
    {"N17a", "vBCFCP", "Valor da Base de Cálculo do FCP"},
    {"N17b", "pFCP", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"N17c", "vFCP", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"}};
// The same fields under the IDs of the group of CST 70.
constexpr TRotulo kFCP70[3] = {{"N23a", kFCP[0].tag, kFCP[0].descricao},
                               {"N23b", kFCP[1].tag, kFCP[1].descricao},
                               {"N23d", kFCP[2].tag, kFCP[2].descricao}};

constexpr TRotulo kpFCPDif{"N17d", "pFCPDif",
                           "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
constexpr TRotulo kvFCPDif{"N17e", "vFCPDif",
                           "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"};
constexpr TRotulo kvFCPEfet{"N17f", "vFCPEfet", "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};

constexpr TRotulo kmodBCST{"N18", "modBCST", "Modalidade de determinação da BC do ICMS ST"};
constexpr TRotulo kpMVAST{"N19", "pMVAST", "Percentual da margem de valor Adicionado do ICMS ST"};
constexpr TRotulo kpRedBCST{"N20", "pRedBCST", "Percentual da Redução de BC do ICMS ST"};
constexpr TRotulo kvBCST{"N21", "vBCST", "Valor da BC do ICMS ST"};
constexpr TRotulo kpICMSST{"N22", "pICMSST", "Alíquota do imposto do ICMS ST"};
constexpr TRotulo kvICMSST{"N23", "vICMSST", "Valor do ICMS Substituição Tributaria"};

constexpr TRotulo kvBCFCPST{"N23a", "vBCFCPST", "Valor da Base de Cálculo do FCP por Substituição Tributária"};
constexpr TRotulo kpFCPST{"N23b", "pFCPST", "Percentual do FCP retido por Substituição Tributária"};
constexpr TRotulo kvFCPST{"N23d", "vFCPST", "Valor do FCP retido por Substituição Tributária"};

constexpr TRotulo kDeson[3] = {{"N27a", "vICMSDeson", "Valor do ICMS Desoneração"},
                               {"N28", "motDesICMS", "Motivo da desoneração do ICMS"},
                               {"N28b", "indDeduzDeson", ""}};
// The same fields under the IDs of the group of CST 40, 41 and 50.
constexpr TRotulo kDeson40[3] = {{"N13a", kDeson[0].tag, kDeson[0].descricao},
                                 {"N13b", kDeson[1].tag, kDeson[1].descricao},
                                 {"N13c", kDeson[2].tag, kDeson[2].descricao}};

constexpr TRotulo kvICMSSTDeson{"N33a", "vICMSSTDeson", "Valor do ICMS- ST desonerado"};
constexpr TRotulo kmotDesICMSST{"N33b", "motDesICMSST", "Motivo da desoneração do ICMS- ST"};

constexpr TRotulo kpBCOp{"N25", "pBCOp", "Percentual da BC operação própria"};
constexpr TRotulo kUFST{"N24", "UFST", "UF para qual é devido o ICMS ST"};

constexpr TRotulo kvBCSTRet{"N26", "vBCSTRet", "Valor da BC do ICMS ST Retido"};
constexpr TRotulo kpST{"N26.1", "pST", "Alíquota suportada pelo Consumidor Final"};
constexpr TRotulo kvICMSSubstituto{"N26b", "vICMSSubstituto", "Valor do ICMS Substituto"};
constexpr TRotulo kvICMSSTRet{"N27", "vICMSSTRet", "Valor do ICMS Substituição Tributaria Retido"};

constexpr std::string_view kvBCFCPSTRetTag = "vBCFCPSTRet";
constexpr std::string_view kvBCFCPSTRetDescricao = "Valor da Base de Cálculo do FCP por Substituição Tributária";
constexpr TRotulo kpFCPSTRet{"N27b", "pFCPSTRet",
                             "Percentual do FCP retido anteriormente por Substituição Tributária"};
constexpr TRotulo kvFCPSTRet{"N27d", "vFCPSTRet", "Valor do FCP retido por Substituição Tributária"};

constexpr TRotulo kpRedBCEfet{"N34", "pRedBCEfet", "Percentual de redução da base de cálculo efetiva"};
constexpr TRotulo kvBCEfet{"N35", "vBCEfet", "Valor da base de cálculo efetiva"};
constexpr TRotulo kpICMSEfet{"N36", "pICMSEfet", "Alíquota do ICMS efetiva"};
constexpr TRotulo kvICMSEfet{"N37", "vICMSEfet", "Valor do ICMS efetivo"};

constexpr TRotulo kpCredSN{"N29", "pCredSN", "Alíquota aplicável de cálculo do crédito (Simples Nacional)."};
constexpr TRotulo kvCredICMSSN{
    "N30", "vCredICMSSN",
    "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"};

// Deferral rows of the groups of CST 51 and 90 (their IDs differ).
constexpr TRotulo kvICMSOp51{"N16a", "vICMSOp", "Valor do ICMS"};
constexpr TRotulo kpDif51{"N16b", "pDif", "Percentual do diferimento"};
constexpr TRotulo kvICMSDif51{"N16c", "vICMSDif", "Valor do ICMS"};
constexpr TRotulo kvICMSOp90{"N16b", "vICMSOp", "Valor do ICMS"};
constexpr TRotulo kpDif90{"N16c", "pDif", "Percentual do diferimento"};
constexpr TRotulo kvICMSDif90{"N16d", "vICMSDif", "Valor do ICMS"};

// The ST repass group.
constexpr TRotulo kvBCSTRetRep{"N26", "vBCSTRet", "BC do ICMS ST retido"};
constexpr TRotulo kpSTRep{"N26a", "pST", "Alíquota suportada pelo Consumidor Final"};
constexpr TRotulo kFCPSTRetRep[3] = {{"N27a", "vBCFCPSTRet", kFCP[0].descricao},
                                     {"N27b", "pFCPSTRet", kFCP[1].descricao},
                                     {"N27c", "vFCPSTRet", kFCP[2].descricao}};
constexpr TRotulo kvBCSTDest{"N31", "vBCSTDest", "BC do ICMS ST da UF de destino"};
constexpr TRotulo kvICMSSTDest{"N32", "vICMSSTDest", "BC do ICMS ST da UF de destino"};

// Single-phase fuel.
constexpr TRotulo kqBCMono{"N15", "qBCMono", "Quantidade tributada"};
constexpr TRotulo kadRemICMS{"N15", "adRemICMS", "Alíquota ad rem do imposto"};
constexpr TRotulo kvICMSMono{"N17", "vICMSMono", "Valor do ICMS próprio"};
constexpr TRotulo kqBCMonoReten{"N15", "qBCMonoReten", "Quantidade tributada sujeita a retenção"};
constexpr TRotulo kadRemICMSReten{"N15", "adRemICMSReten", "Alíquota ad rem do imposto com retenção "};
constexpr TRotulo kvICMSMonoReten{"N17", "vICMSMonoReten", "Valor do ICMS com retenção"};
constexpr TRotulo kpRedAdRem{"N15", "pRedAdRem", "Percentual de redução do valor da alíquota adrem do ICMS"};
constexpr TRotulo kmotRedAdRem{"N33b", "motRedAdRem", "Motivo da redução do adrem"};
constexpr TRotulo kvICMSMonoOp{"N15", "vICMSMonoOp", "Valor do ICMS da operação"};
constexpr TRotulo kpDif53{"N15", "pDif", "Percentual do diferimento"};
constexpr TRotulo kvICMSMonoDif{"N43", "vICMSMonoDif", "Valor do ICMS diferido"};
constexpr TRotulo kvICMSMono53{"N39", "vICMSMono", "Valor do ICMS próprio"};
constexpr TRotulo kqBCMonoRet{"N15", "qBCMonoRet", "Quantidade tributada retida anteriormente"};
constexpr TRotulo kadRemICMSRet{"N15", "adRemICMSRet", "Alíquota ad rem do imposto retido anteriormente"};
constexpr TRotulo kvICMSMonoRet{"N17", "vICMSMonoRet", "Valor do ICMS retido anteriormente"};

bool Positivo(Currency v) { return v.Escalado() > 0; }
bool AlgumPositivo(std::initializer_list<Currency> valores) {
  for (Currency v : valores) {
    if (Positivo(v)) return true;
  }
  return false;
}

// Whether a forcing setting holds for a document of the environment `ambiente`.
bool ForcarPorAmbiente(TForcarGeracaoTag forcar, TOrvoTipoAmbiente ambiente) {
  switch (forcar) {
    case TForcarGeracaoTag::fgtSempre:
      return true;
    case TForcarGeracaoTag::fgtSomenteProducao:
      return ambiente == TOrvoTipoAmbiente::taProducao;
    case TForcarGeracaoTag::fgtSomenteHomologacao:
      return ambiente == TOrvoTipoAmbiente::taHomologacao;
    default:
      return false;
  }
}

// The group name's suffix of a normal-regime or single-phase CST; empty for a situation that
// has no group of its own in the NF-e. The partition of CST 20 has no partition group in the
// layout, so it is written as the group of CST 20, which a reader takes back as that CST.
std::string SufixoGrupoICMS(TCSTIcms cst, int versao) {
  using enum TCSTIcms;
  switch (cst) {
    case cst00: return "00";
    case cst10: return "10";
    case cstPart10:
    case cstPart90: return "Part";
    case cst20:
    case cstPart20: return "20";
    case cst30: return "30";
    case cst40:
    case cst41:
    case cst50: return "40";
    case cst51: return "51";
    case cst60: return "60";
    case cst70: return "70";
    case cst80: return "80";
    case cst81: return "81";
    case cst90: return "90";
    case cstRep41: return "ST";
    case cstRep60: return versao < 400 ? "60" : "ST";
    case cst02: return "02";
    case cst15: return "15";
    case cst53: return "53";
    case cst61: return "61";
    default: return "";
  }
}

bool EhMonofasico(TCSTIcms cst) {
  using enum TCSTIcms;
  return cst == cst02 || cst == cst15 || cst == cst53 || cst == cst61;
}

}  // namespace

TNFeXmlWriterICMS::TNFeXmlWriterICMS(dfe::TOrvoXmlWriter& writer, const TNFe& nfe,
                                     const TNFeXmlWriterOptions& opcoes, TOrvoTipoCampo& FormatoAliq4ou2)
    : FWriter(writer), FNFe(nfe), FOpcoes(opcoes), FFormatoAliq4ou2(FormatoAliq4ou2) {}

std::unique_ptr<dfe::TOrvoXmlNode> TNFeXmlWriterICMS::GerarICMS(int item) {
  FICMS = &FNFe.Det.Items(item)->Imposto.ICMS;
  // The layout version compared in hundredths, so 3.10 read from a text compares as 3.10.
  FVersao = static_cast<int>(std::lround(FNFe.infNFe.Versao * 100));
  FpUsar_tcDe4 = Versao(310);
  FormatoValor4ou2 = FpUsar_tcDe4 ? TOrvoTipoCampo::tcDe4 : TOrvoTipoCampo::tcDe2;
  const TOrvoTipoAmbiente ambiente = FNFe.Ide.tpAmb;
  FForcar938 = ForcarPorAmbiente(FOpcoes.ForcarGerarTagRejeicao938, ambiente);
  FForcar906 = FNFe.Ide.indFinal == TqzdConsumidorFinal::cfConsumidorFinal &&
               ForcarPorAmbiente(FOpcoes.ForcarGerarTagRejeicao906, ambiente);

  auto icms = FWriter.Document().CreateElement("ICMS");
  if (EhMonofasico(FICMS->CST)) {
    GerarGrupoMonofasico(*icms);
  } else {
    switch (FNFe.Emit.CRT) {
      case TqzdCRT::crtSimplesExcessoReceita:
      case TqzdCRT::crtRegimeNormal:
        GerarGrupoNormal(*icms);
        break;
      default:
        FGrupo = icms->AddChild("ICMSSN" + dfe::CSOSNIcmsParaGrupo(FICMS->CSOSN));
        GerarICMSSN();
        break;
    }
  }
  FGrupo = nullptr;
  FICMS = nullptr;
  return icms;
}

// ---- fields ----------------------------------------------------------------------------

void TNFeXmlWriterICMS::Campo(TOrvoTipoCampo tipo, const TRotulo& r, int min, int max, int ocorrencias,
                              const rtl::Variant& valor) {
  FGrupo->AnexarFilho(FWriter.GerarCampo(tipo, r.id, r.tag, static_cast<int16_t>(min), static_cast<int16_t>(max),
                                         static_cast<int16_t>(ocorrencias), valor, r.descricao));
}

void TNFeXmlWriterICMS::Texto(const TRotulo& r, int min, int max, int ocorrencias, const std::string& valor) {
  Campo(TOrvoTipoCampo::tcStr, r, min, max, ocorrencias, valor);
}

void TNFeXmlWriterICMS::Valor(const TRotulo& r, int ocorrencias, Currency valor) {
  Campo(TOrvoTipoCampo::tcDe2, r, 1, 15, ocorrencias, valor.ToDouble());
}

void TNFeXmlWriterICMS::Percentual(const TRotulo& r, int ocorrencias, Currency valor) {
  Campo(FormatoValor4ou2, r, 1, FpUsar_tcDe4 ? 7 : 5, ocorrencias, valor.ToDouble());
}

// ---- field blocks ------------------------------------------------------------------------

void TNFeXmlWriterICMS::GerarOrigemCST() {
  Texto(korig, 1, 1, 1, dfe::OrigemMercadoriaParaTexto(FICMS->orig));
  Texto(kCST, 2, 2, 1, dfe::CSTIcmsParaTag(FICMS->CST));
}

void TNFeXmlWriterICMS::GerarModBC(int ocorrencias) { Texto(kmodBC, 1, 1, ocorrencias, ModBCToText(FICMS->modBC)); }

void TNFeXmlWriterICMS::GerarFCP(const TRotulo* rotulos) {
  const TICMS& i = *FICMS;
  if (!Versao(400) || !AlgumPositivo({i.vBCFCP, i.pFCP, i.vFCP})) return;
  Valor(rotulos[0], 1, i.vBCFCP);
  Percentual(rotulos[1], 1, i.pFCP);
  Valor(rotulos[2], 1, i.vFCP);
}

void TNFeXmlWriterICMS::GerarFCPDiferido() {
  const TICMS& i = *FICMS;
  if (!Versao(400) || !AlgumPositivo({i.pFCPDif, i.vFCPDif, i.vFCPEfet})) return;
  Percentual(kpFCPDif, 1, i.pFCPDif);
  Valor(kvFCPDif, 1, i.vFCPDif);
  Valor(kvFCPEfet, 0, i.vFCPEfet);
}

void TNFeXmlWriterICMS::GerarST(bool pMVASTComDuasCasas) {
  const TICMS& i = *FICMS;
  Texto(kmodBCST, 1, 1, 1, ModBCSTToText(i.modBCST));
  if (pMVASTComDuasCasas) {
    Campo(TOrvoTipoCampo::tcDe2, kpMVAST, 1, 5, 0, i.pMVAST.ToDouble());
  } else {
    Percentual(kpMVAST, 0, i.pMVAST);
  }
  Percentual(kpRedBCST, 0, i.pRedBCST);
  Valor(kvBCST, 1, i.vBCST);
  Percentual(kpICMSST, 1, i.pICMSST);
  Valor(kvICMSST, 1, i.vICMSST);
}

void TNFeXmlWriterICMS::GerarFCPST() {
  const TICMS& i = *FICMS;
  if (!Versao(400) || !AlgumPositivo({i.vBCFCPST, i.pFCPST, i.vFCPST})) return;
  Valor(kvBCFCPST, 1, i.vBCFCPST);
  Percentual(kpFCPST, 1, i.pFCPST);
  Valor(kvFCPST, 1, i.vFCPST);
}

void TNFeXmlWriterICMS::GerarDesoneracao(bool condicaoDoGrupo, const TRotulo* rotulos) {
  const TICMS& i = *FICMS;
  if (!condicaoDoGrupo || !Positivo(i.vICMSDeson)) return;
  Valor(rotulos[0], 1, i.vICMSDeson);
  Texto(rotulos[1], 1, 2, 1, MotDesICMSToText(i.motDesICMS));
  if (Versao(400)) Texto(rotulos[2], 1, 1, 0, dfe::IndicadorExParaTexto(i.indDeduzDeson));
}

void TNFeXmlWriterICMS::GerarDesoneracaoST() {
  const TICMS& i = *FICMS;
  if (!Versao(400) || !Positivo(i.vICMSSTDeson)) return;
  Valor(kvICMSSTDeson, 1, i.vICMSSTDeson);
  Texto(kmotDesICMSST, 1, 2, 1, MotDesICMSToText(i.motDesICMSST));
}

void TNFeXmlWriterICMS::GerarPartilha(bool cstDePartilha) {
  const TICMS& i = *FICMS;
  if (i.UFST.empty() && i.pBCOp.Escalado() == 0 && !cstDePartilha) return;
  Percentual(kpBCOp, 1, i.pBCOp);
  Texto(kUFST, 2, 2, 1, i.UFST);
  // The partition fields belong only to the partition group: in the groups of CST 10 and 90
  // they are written as given, and the document is flagged, since the authority rejects it.
  if (!cstDePartilha) FWriter.RegistrarAlerta(kUFST.id, kUFST.tag, kUFST.descricao, dfe::kMsgConteudoInvalido);
}

void TNFeXmlWriterICMS::GerarSTRetido() {
  const TICMS& i = *FICMS;
  if (!AlgumPositivo({i.vBCSTRet, i.pST, i.vICMSSubstituto, i.vICMSSTRet}) && !FForcar938) return;
  Valor(kvBCSTRet, 1, i.vBCSTRet);
  if (Versao(400)) {
    Percentual(kpST, 1, i.pST);
    Valor(kvICMSSubstituto, FForcar938 ? 1 : 0, i.vICMSSubstituto);
  }
  Valor(kvICMSSTRet, 1, i.vICMSSTRet);
}

void TNFeXmlWriterICMS::GerarFCPSTRetido(std::string_view idBase) {
  const TICMS& i = *FICMS;
  if (!Versao(400) || !AlgumPositivo({i.vBCFCPSTRet, i.pFCPSTRet, i.vFCPSTRet})) return;
  Valor({idBase, kvBCFCPSTRetTag, kvBCFCPSTRetDescricao}, 1, i.vBCFCPSTRet);
  Percentual(kpFCPSTRet, 1, i.pFCPSTRet);
  Valor(kvFCPSTRet, 1, i.vFCPSTRet);
}

void TNFeXmlWriterICMS::GerarICMSEfetivo() {
  const TICMS& i = *FICMS;
  if (!AlgumPositivo({i.pRedBCEfet, i.vBCEfet, i.pICMSEfet, i.vICMSEfet}) && !FForcar906) return;
  Percentual(kpRedBCEfet, 1, i.pRedBCEfet);
  Valor(kvBCEfet, 1, i.vBCEfet);
  Percentual(kpICMSEfet, 1, i.pICMSEfet);
  Valor(kvICMSEfet, 1, i.vICMSEfet);
}

void TNFeXmlWriterICMS::GerarCreditoSN() {
  Percentual(kpCredSN, 1, FICMS->pCredSN);
  Valor(kvCredICMSSN, 1, FICMS->vCredICMSSN);
}

// ---- normal regime -----------------------------------------------------------------------

void TNFeXmlWriterICMS::GerarGrupoNormal(dfe::TOrvoXmlNode& icms) {
  using enum TCSTIcms;
  const TCSTIcms cst = FICMS->CST;
  FGrupo = icms.AddChild("ICMS" + SufixoGrupoICMS(cst, FVersao));
  GerarOrigemCST();
  switch (cst) {
    case cst00: GerarICMS00(); break;
    case cst10:
    case cstPart10: GerarICMS10(); break;
    case cst20:
    case cstPart20: GerarICMS20(); break;
    case cst30: GerarICMS30(); break;
    case cst40:
    case cst41:
    case cst50: GerarICMS40(); break;
    case cst51: GerarICMS51(); break;
    case cst60: GerarICMS60(); break;
    case cst70: GerarICMS70(); break;
    case cst90:
    case cstPart90: GerarICMS90(); break;
    case cstRep41:
    case cstRep60: GerarICMSST(); break;
    case cst80:
    case cst81: break;
    default: {
      // A situation with no group in the NF-e: what it has is written so that the document
      // shows it, and a CST that is filled gets an alert (an empty one already gets one).
      const std::string codigo = dfe::CSTIcmsParaTag(cst);
      if (!codigo.empty()) FWriter.RegistrarAlerta(kCST.id, kCST.tag, kCST.descricao, dfe::kMsgConteudoInvalido);
      break;
    }
  }
}

void TNFeXmlWriterICMS::GerarICMS00() {
  const TICMS& i = *FICMS;
  GerarModBC(1);
  Valor(kvBC, 1, i.vBC);
  Percentual(kpICMS, 1, i.pICMS);
  Valor(kvICMS, 1, i.vICMS);
  if (Versao(400) && AlgumPositivo({i.pFCP, i.vFCP})) {
    Percentual(kFCP[1], 1, i.pFCP);
    Valor(kFCP[2], 1, i.vFCP);
  }
}

void TNFeXmlWriterICMS::GerarICMS10() {
  const TICMS& i = *FICMS;
  const bool partilha = i.CST == TCSTIcms::cstPart10;
  GerarModBC(1);
  Valor(kvBC, 1, i.vBC);
  if (!i.UFST.empty() || i.pBCOp.Escalado() != 0 || partilha) {
    Campo(TOrvoTipoCampo::tcDe2, kpRedBC, 1, 5, 0, i.pRedBC.ToDouble());
  }
  Percentual(kpICMS, 1, i.pICMS);
  Valor(kvICMS, 1, i.vICMS);
  GerarFCP(kFCP);
  GerarST(false);
  GerarFCPST();
  GerarPartilha(partilha);
  GerarDesoneracaoST();
  // The partition group has no ST relief: written as given, and the document is flagged.
  if (partilha && Versao(400) && Positivo(i.vICMSSTDeson)) {
    FWriter.RegistrarAlerta(kvICMSSTDeson.id, kvICMSSTDeson.tag, kvICMSSTDeson.descricao, dfe::kMsgConteudoInvalido);
  }
  GerarDesoneracao(partilha && Versao(400), kDeson);
}

void TNFeXmlWriterICMS::GerarICMS20() {
  const TICMS& i = *FICMS;
  GerarModBC(1);
  Percentual(kpRedBC, 1, i.pRedBC);
  Valor(kvBC, 1, i.vBC);
  Percentual(kpICMS, 1, i.pICMS);
  Valor(kvICMS, 1, i.vICMS);
  GerarFCP(kFCP);
  GerarDesoneracao(i.CST == TCSTIcms::cstPart20 ? Versao(400) : Versao(310), kDeson);
}

void TNFeXmlWriterICMS::GerarICMS30() {
  GerarST(false);
  GerarFCPST();
  GerarDesoneracao(Versao(310), kDeson);
}

void TNFeXmlWriterICMS::GerarICMS40() {
  const TICMS& i = *FICMS;
  if (Versao(310)) {
    GerarDesoneracao(true, kDeson40);
    return;
  }
  Valor(kvICMS, 0, i.vICMS);
  if (Positivo(i.vICMS)) Texto(kDeson[1], 1, 1, 0, MotDesICMSToText(i.motDesICMS));
}

void TNFeXmlWriterICMS::GerarICMS51() {
  const TICMS& i = *FICMS;
  // Rio de Janeiro, São Paulo and Paraná want every field of the deferral, zero or not.
  const int uf = FNFe.Ide.cUF;
  const int r = (uf == 33 || uf == 35 || uf == 41) ? 1 : 0;
  if (i.modBC != TqzdDeterminacaoBaseIcms::dbiNenhum) GerarModBC(r);
  Percentual(kpRedBC, r, i.pRedBC);
  Texto(kcBenefRBC, 8, 10, 0, i.cBenefRBC);
  Valor(kvBC, r, i.vBC);
  Percentual(kpICMS, r, i.pICMS);
  Valor(kvICMSOp51, r, i.vICMSOp);
  Percentual(kpDif51, r, i.pDif);
  Valor(kvICMSDif51, r, i.vICMSDif);
  Valor(kvICMS, r, i.vICMS);
  GerarFCP(kFCP);
  GerarFCPDiferido();
}

void TNFeXmlWriterICMS::GerarICMS60() {
  const TICMS& i = *FICMS;
  if (!Versao(200)) {
    Valor(kvBCST, 1, i.vBCST);
    Valor(kvICMSST, 1, i.vICMSST);
    return;
  }
  GerarSTRetido();
  if (Versao(400)) {
    GerarFCPSTRetido("N23a");
    GerarICMSEfetivo();
  }
}

void TNFeXmlWriterICMS::GerarICMS70() {
  const TICMS& i = *FICMS;
  GerarModBC(1);
  Percentual(kpRedBC, 1, i.pRedBC);
  Valor(kvBC, 1, i.vBC);
  Percentual(kpICMS, 1, i.pICMS);
  Valor(kvICMS, 1, i.vICMS);
  GerarFCP(kFCP70);
  GerarST(false);
  GerarFCPST();
  GerarDesoneracao(Versao(300), kDeson);
  GerarDesoneracaoST();
}

void TNFeXmlWriterICMS::GerarICMS90() {
  const TICMS& i = *FICMS;
  const bool cst90 = i.CST == TCSTIcms::cst90;
  if (AlgumPositivo({i.vBC, i.vICMS})) {
    GerarModBC(1);
    Valor(kvBC, 1, i.vBC);
    Percentual(kpRedBC, 0, i.pRedBC);
    Texto(kcBenefRBC, 8, 10, 0, i.cBenefRBC);
    Percentual(kpICMS, 1, i.pICMS);
    if (cst90 && Versao(400) && AlgumPositivo({i.vICMSOp, i.pDif, i.vICMSDif})) {
      Valor(kvICMSOp90, 1, i.vICMSOp);
      Percentual(kpDif90, 1, i.pDif);
      Valor(kvICMSDif90, 1, i.vICMSDif);
    }
    Valor(kvICMS, 1, i.vICMS);
  }
  // The FCP fields go together or not at all: the layout takes none of them alone.
  if (cst90) GerarFCP(kFCP);
  GerarFCPDiferido();
  if (AlgumPositivo({i.vBCST, i.vICMSST, i.pICMSST})) GerarST(true);
  if (cst90) {
    GerarFCPST();
    GerarDesoneracao(Versao(310), kDeson);
    GerarPartilha(false);
    GerarDesoneracaoST();
  } else {
    // The partition group carries the partition before the relief.
    GerarPartilha(true);
    GerarDesoneracao(Versao(310), kDeson);
  }
}

void TNFeXmlWriterICMS::GerarICMSST() {
  const TICMS& i = *FICMS;
  const int forcado = FForcar938 ? 1 : 0;
  Valor(kvBCSTRetRep, 1, i.vBCSTRet);
  if (Versao(400)) {
    Percentual(kpSTRep, forcado, i.pST);
    Valor(kvICMSSubstituto, forcado, i.vICMSSubstituto);
  }
  Valor(kvICMSSTRet, 1, i.vICMSSTRet);
  if (AlgumPositivo({i.vBCFCPSTRet, i.pFCPSTRet, i.vFCPSTRet})) {
    Valor(kFCPSTRetRep[0], 0, i.vBCFCPSTRet);
    Percentual(kFCPSTRetRep[1], 0, i.pFCPSTRet);
    Valor(kFCPSTRetRep[2], 0, i.vFCPSTRet);
  }
  Valor(kvBCSTDest, 1, i.vBCSTDest);
  Valor(kvICMSSTDest, 1, i.vICMSSTDest);
  GerarICMSEfetivo();
}

// ---- Simples Nacional --------------------------------------------------------------------

void TNFeXmlWriterICMS::GerarICMSSN() {
  using enum TCSOSNIcms;
  const TICMS& i = *FICMS;
  const TCSOSNIcms csosn = i.CSOSN;
  const bool origemOpcional =
      csosn == csosn102 || csosn == csosn103 || csosn == csosn300 || csosn == csosn400 || csosn == csosn900;
  Texto(korig, 1, 1, origemOpcional ? 0 : 1, dfe::OrigemMercadoriaParaTexto(i.orig));
  Texto(kCSOSN, 3, 3, 1, dfe::CSOSNIcmsParaTexto(csosn));
  switch (csosn) {
    case csosn101:
      GerarCreditoSN();
      break;
    case csosn201:
      GerarST(false);
      GerarFCPST();
      GerarCreditoSN();
      break;
    case csosn202:
    case csosn203:
      GerarST(false);
      GerarFCPST();
      break;
    case csosn500:
      GerarSTRetido();
      if (Versao(400)) {
        GerarFCPSTRetido("N27a");
        GerarICMSEfetivo();
      }
      break;
    case csosn900:
      if (AlgumPositivo({i.vBC, i.vICMS})) {
        GerarModBC(1);
        Valor(kvBC, 1, i.vBC);
        Percentual(kpRedBC, 0, i.pRedBC);
        Percentual(kpICMS, 1, i.pICMS);
        Valor(kvICMS, 1, i.vICMS);
      }
      if (AlgumPositivo({i.vBCST, i.vICMSST})) GerarST(false);
      GerarFCPST();
      if (Positivo(i.pCredSN)) GerarCreditoSN();
      break;
    default:  // 102, 103, 300, 400 and an empty CSOSN: nothing more
      break;
  }
}

// ---- single-phase fuel -------------------------------------------------------------------

void TNFeXmlWriterICMS::GerarGrupoMonofasico(dfe::TOrvoXmlNode& icms) {
  using enum TCSTIcms;
  const TCSTIcms cst = FICMS->CST;
  FGrupo = icms.AddChild("ICMS" + SufixoGrupoICMS(cst, FVersao));
  GerarOrigemCST();
  switch (cst) {
    case cst02: GerarICMS02(); break;
    case cst15: GerarICMS15(); break;
    case cst53: GerarICMS53(); break;
    default: GerarICMS61(); break;
  }
}

void TNFeXmlWriterICMS::GerarICMS02() {
  const TICMS& i = *FICMS;
  Campo(TOrvoTipoCampo::tcDe4, kqBCMono, 1, 15, 1, i.qBCMono.ToDouble());
  Campo(TOrvoTipoCampo::tcDe4, kadRemICMS, 1, 5, 1, i.adRemICMS.ToDouble());
  Valor(kvICMSMono, 1, i.vICMSMono);
}

void TNFeXmlWriterICMS::GerarICMS15() {
  const TICMS& i = *FICMS;
  GerarICMS02();
  Campo(TOrvoTipoCampo::tcDe4, kqBCMonoReten, 1, 15, 1, i.qBCMonoReten.ToDouble());
  Campo(TOrvoTipoCampo::tcDe4, kadRemICMSReten, 1, 5, 1, i.adRemICMSReten.ToDouble());
  Valor(kvICMSMonoReten, 1, i.vICMSMonoReten);
  if (i.qBCMono.Escalado() != 0) {
    Campo(TOrvoTipoCampo::tcDe2, kpRedAdRem, 1, 5, 1, i.pRedAdRem.ToDouble());
    Texto(kmotRedAdRem, 1, 1, 1, MotRedAdRemToText(i.motRedAdRem));
  }
}

void TNFeXmlWriterICMS::GerarICMS53() {
  const TICMS& i = *FICMS;
  Campo(TOrvoTipoCampo::tcDe4, kqBCMono, 1, 15, 1, i.qBCMono.ToDouble());
  Campo(TOrvoTipoCampo::tcDe4, kadRemICMS, 1, 5, 0, i.adRemICMS.ToDouble());
  Valor(kvICMSMonoOp, 0, i.vICMSMonoOp);
  // A full deferral is written with two decimals, any other rate with four.
  FFormatoAliq4ou2 = i.pDif == Currency(100.0) ? TOrvoTipoCampo::tcDe2 : TOrvoTipoCampo::tcDe4;
  // Sized as the layout's rate up to 100 with four decimals ("33.3333", "100.0000").
  Campo(FFormatoAliq4ou2, kpDif53, 1, 7, 0, i.pDif.ToDouble());
  Valor(kvICMSMonoDif, 0, i.vICMSMonoDif);
  Valor(kvICMSMono53, 0, i.vICMSMono);
}

void TNFeXmlWriterICMS::GerarICMS61() {
  const TICMS& i = *FICMS;
  Campo(TOrvoTipoCampo::tcDe4, kqBCMonoRet, 1, 15, 1, i.qBCMonoRet.ToDouble());
  Campo(TOrvoTipoCampo::tcDe4, kadRemICMSRet, 1, 5, 1, i.adRemICMSRet.ToDouble());
  Valor(kvICMSMonoRet, 1, i.vICMSMonoRet);
}

}  // namespace orvo::nfe
