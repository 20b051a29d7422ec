#include "legacy_readers/qzte_cte_r.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "legacy_readers/internal/campos_leitor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::legacy_readers {

using namespace orvo::cte;
using dfe::TOrvoTipoCampo;
using internal::CamposLeitor;

namespace {

// A whole number written as a number in the document (cCT, CFOP): an empty or
// non-numeric text raises rtl::EConvertError naming the field, a fractional value is rounded.
int64_t Numero(CamposLeitor& c, std::string_view tag) { return c.Arredondado(tag); }

// A time of day "hh:mm:ss"; an empty or malformed text raises rtl::EConvertError naming the field.
rtl::TDateTime Hora(CamposLeitor& c, std::string_view tag) {
  const std::string texto = c.Str(tag);
  try {
    return rtl::StrToTime(texto);
  } catch (const rtl::EConvertError&) {
    dfe::CampoInvalidoDoLeitor(c.L, tag, texto);
  }
}

void LerEndereco(CamposLeitor& c, TEndereco& e) {
  e.xLgr = c.Str("xLgr");
  e.nro = c.Str("nro");
  e.xCpl = c.Str("xCpl");
  e.xBairro = c.Str("xBairro");
  e.cMun = c.Int("cMun");
  e.xMun = c.Str("xMun");
  e.CEP = c.Int("CEP");
  e.UF = c.Str("UF");
  e.cPais = c.Int("cPais");
  e.xPais = c.Str("xPais");
}

void LerEnderecoSemPais(CamposLeitor& c, TEnderEmit& e) {
  e.xLgr = c.Str("xLgr");
  e.nro = c.Str("nro");
  e.xCpl = c.Str("xCpl");
  e.xBairro = c.Str("xBairro");
  e.cMun = c.Int("cMun");
  e.xMun = c.Str("xMun");
  e.CEP = c.Int("CEP");
  e.UF = c.Str("UF");
}

template <class Local>
void LerLocal(CamposLeitor& c, Local& l) {
  l.CNPJCPF = c.CNPJCPF();
  l.xNome = c.Str("xNome");
  l.xLgr = c.Str("xLgr");
  l.nro = c.Str("nro");
  l.xCpl = c.Str("xCpl");
  l.xBairro = c.Str("xBairro");
  l.cMun = c.Int("cMun");
  l.xMun = c.Str("xMun");
  l.UF = c.Str("UF");
}

}  // namespace

bool TCTeR::LerXml() {
  CamposLeitor c(Leitor);
  Leitor.Grupo = Leitor.Arquivo;

  FCTe.infCTe.Id = c.Atributo("Id=", "infCte");
  if (foundation::FiltrarDigitos(FCTe.infCTe.Id).empty()) throw foundation::EOrvoException("Não encontrei o atributo: Id");
  FCTe.infCTe.versao = foundation::TextoParaFloatOuPadrao(c.Atributo("versao=", "infCte"), -1);
  if (FCTe.infCTe.versao == -1) throw foundation::EOrvoException("Não encontrei o atributo: versao");
  bool ok = false;
  VersaoDF = NumeroParaVersaoCTe(ok, FCTe.infCTe.versao);

  LerIde();

  const TqzteTipoCTe tipo = FCTe.ide.tpCTe;
  if (tipo == TqzteTipoCTe::tcGTVe) {
    LerCompl();
    LerEmit();
    LerRem();
    LerDest();
    LerOrigemDestino();
    LerDetGTV();
    LerAutXML();
    LerInfRespTec();
    LerInfCTeSupl();
    LerAssinatura();
    LerProtCTe();
  } else if (tipo == TqzteTipoCTe::tcCTeSimp || tipo == TqzteTipoCTe::tcSubstCTeSimpl) {
    LerCompl();
    LerEmit();
    LerToma();
    LerSimplificado();
    LerImp();
    LerTotal();
    LerAutXML();
    LerInfRespTec();
    LerInfCTeSupl();
    LerProtCTe();
    LerAssinatura();
  } else if (FCTe.ide.modelo == 57) {
    LerCompl();
    LerEmit();
    LerRem();
    LerExped();
    LerReceb();
    LerDest();
    LerVPrest();
    LerImp();
    LerInfCTeNorm();
    LerInfCteComp();
    LerInfCteAnu();
    LerAutXML();
    LerInfRespTec();
    LerInfCTeSupl();
    LerAssinatura();
    LerProtCTe();
  } else {
    LerCompl();
    LerEmit();
    LerToma();
    LerVPrest();
    LerImp();
    LerInfCTeNorm();
    LerInfCteComp();
    LerAutXML();
    LerInfRespTec();
    LerInfCTeSupl();
    LerAssinatura();
    LerProtCTe();
  }
  return true;
}

void TCTeR::LerIde() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "ide")) return;
  TIde& ide = FCTe.ide;
  bool ok = false;
  ide.cUF = c.Int("cUF");
  ide.cCT = static_cast<int>(Numero(c, "cCT"));
  ide.CFOP = static_cast<int>(Numero(c, "CFOP"));
  ide.natOp = c.Str("natOp");
  if (V200()) {
    const std::string forPag = c.Str("forPag");
    if (!forPag.empty()) ide.forPag = TextoParaFormaPagamentoCTe(ok, forPag);
  }
  ide.modelo = c.Int("mod");
  ide.serie = c.Int("serie");
  ide.nCT = c.Int("nCT");
  ide.dhEmi = c.DH("dhEmi");
  ide.dhEmiFuso = c.Fuso("dhEmi");
  ide.tpImp = c.Cod("tpImp", dfe::CodigoParaTipoImpressao);
  ide.tpEmis = c.Cod("tpEmis", dfe::CodigoParaTipoEmissao);
  ide.cDV = c.Int("cDV");
  ide.tpAmb = c.Cod("tpAmb", dfe::CodigoParaTipoAmbiente);
  ide.tpCTe = c.Cod("tpCTe", TextoParaTipoCTe);
  ide.procEmi = c.Cod("procEmi", dfe::CodigoParaProcessoEmissao);
  ide.verProc = c.Str("verProc");
  if (!V200()) ide.indGlobalizado = c.Str("indGlobalizado") == "1" ? dfe::TIndicador::tiSim : dfe::TIndicador::tiNao;
  ide.refCTe = c.Str("refCTE");
  ide.cMunEnv = c.Int("cMunEnv");
  ide.xMunEnv = c.Str("xMunEnv");
  ide.UFEnv = c.Str("UFEnv");
  ide.modal = c.Cod("modal", dfe::CodigoParaModal);
  ide.tpServ = c.Cod("tpServ", TextoParaTipoServicoCTe);
  ide.cMunIni = c.Int("cMunIni");
  ide.xMunIni = c.Str("xMunIni");
  ide.UFIni = c.Str("UFIni");
  ide.cMunFim = c.Int("cMunFim");
  ide.xMunFim = c.Str("xMunFim");
  ide.UFFim = c.Str("UFFim");
  const std::string retira = c.Str("retira");
  if (!retira.empty()) ide.retira = TextoParaRetiraCTe(ok, retira);
  ide.xDetRetira = c.Str("xDetRetira");
  ide.dhCont = c.DH("dhCont");
  ide.dhContFuso = c.Fuso("dhCont");
  ide.xJust = c.Str("xJust");
  if (!V200()) ide.indIEToma = c.Cod("indIEToma", dfe::CodigoParaIndIEDest);
  ide.dhSaidaOrig = c.DH("dhSaidaOrig");
  ide.dhChegadaDest = c.DH("dhChegadaDest");
  ide.dhSaidaOrigFuso = c.Fuso("dhSaidaOrig");
  ide.dhChegadaDestFuso = c.Fuso("dhChegadaDest");

  ide.infPercurso.Clear();
  for (int i = 1; c.Grupo(2, "infPercurso", i); ++i) ide.infPercurso.New()->UFPer = c.Str("UFPer");

  if (c.Grupo(2, "toma03") || c.Grupo(2, "toma3") || c.Grupo(2, "toma")) {
    ide.toma03.Toma = c.Cod("toma", TextoParaTomadorCTe);
  }
  if (c.Grupo(2, "toma4") || c.Grupo(2, "tomaTerceiro")) {
    TToma4& t = ide.toma4;
    t.toma = c.Cod("toma", TextoParaTomadorCTe);
    ide.toma03.Toma = t.toma;
    t.CNPJCPF = c.CNPJCPF();
    t.IE = c.Str("IE");
    t.xNome = c.Str("xNome");
    t.xFant = c.Str("xFant");
    t.fone = c.Str("fone");
    t.email = c.Str("email");
    if (c.Grupo(3, "enderToma")) LerEndereco(c, t.enderToma);
  }
}

void TCTeR::LerCompl() {
  CamposLeitor c(Leitor);
  TCompl& compl_ = FCTe.compl_;
  // No delivery terms unless the document gives them: a document without `compl` written again
  // gains no `Entrega` group.
  compl_.Entrega.TipoData = TqzteTipoDataPeriodo::tdNaoInformado;
  compl_.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;
  if (!c.Grupo(1, "compl")) return;
  compl_.xCaracAd = c.Str("xCaracAd");
  compl_.xCaracSer = c.Str("xCaracSer");
  compl_.xEmi = c.Str("xEmi");
  compl_.origCalc = c.Str("origCalc");
  compl_.destCalc = c.Str("destCalc");
  compl_.xObs = c.Str("xObs");

  if (c.Grupo(2, "fluxo")) {
    compl_.fluxo.xOrig = c.Str("xOrig");
    compl_.fluxo.xDest = c.Str("xDest");
    compl_.fluxo.xRota = c.Str("xRota");
    compl_.fluxo.pass.Clear();
    for (int i = 1; c.Grupo(3, "pass", i); ++i) compl_.fluxo.pass.New()->xPass = c.Str("xPass");
  }

  // The delivery terms: each present group sets its kind, so the last present one stands.
  TEntrega& e = compl_.Entrega;
  if (c.Grupo(2, "Entrega")) {
    if (c.Grupo(3, "semData")) {
      e.TipoData = TqzteTipoDataPeriodo::tdSemData;
      e.semData.tpPer = c.Cod("tpPer", TextoParaTipoDataPeriodoCTe);
    }
    if (c.Grupo(3, "comData")) {
      e.TipoData = TqzteTipoDataPeriodo::tdNaData;
      e.comData.tpPer = c.Cod("tpPer", TextoParaTipoDataPeriodoCTe);
      e.comData.dProg = c.Dat("dProg");
    }
    if (c.Grupo(3, "noPeriodo")) {
      e.TipoData = TqzteTipoDataPeriodo::tdNoPeriodo;
      e.noPeriodo.tpPer = c.Cod("tpPer", TextoParaTipoDataPeriodoCTe);
      e.noPeriodo.dIni = c.Dat("dIni");
      e.noPeriodo.dFim = c.Dat("dFim");
    }
    if (c.Grupo(3, "semHora")) {
      e.TipoHora = TqzteTipoHorarioIntervalo::thSemHorario;
      e.semHora.tpHor = c.Cod("tpHor", TextoParaTipoHorarioIntervaloCTe);
    }
    if (c.Grupo(3, "comHora")) {
      e.TipoHora = TqzteTipoHorarioIntervalo::thNoHorario;
      e.comHora.tpHor = c.Cod("tpHor", TextoParaTipoHorarioIntervaloCTe);
      e.comHora.hProg = Hora(c, "hProg");
    }
    if (c.Grupo(3, "noInter")) {
      e.TipoHora = TqzteTipoHorarioIntervalo::thNoIntervalo;
      e.noInter.tpHor = c.Cod("tpHor", TextoParaTipoHorarioIntervaloCTe);
      e.noInter.hIni = Hora(c, "hIni");
      e.noInter.hFim = Hora(c, "hFim");
    }
  }

  compl_.ObsCont.Clear();
  for (int i = 1; c.Grupo(2, "ObsCont", i); ++i) {
    TObsContCollectionItem& o = *compl_.ObsCont.New();
    o.xCampo = c.Atributo("xCampo");
    o.xTexto = c.Str("xTexto");
  }
  compl_.ObsFisco.Clear();
  for (int i = 1; c.Grupo(2, "ObsFisco", i); ++i) {
    TObsContCollectionItem& o = *compl_.ObsFisco.New();
    o.xCampo = c.Atributo("xCampo");
    o.xTexto = c.Str("xTexto");
  }
}

void TCTeR::LerEmit() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "emit")) return;
  TEmit& emit = FCTe.emit;
  emit.CNPJ = c.Str("CNPJ");
  emit.IE = c.Str("IE");
  emit.IEST = c.Str("IEST");
  emit.xNome = c.Str("xNome");
  emit.xFant = c.Str("xFant");
  const std::string crt = c.Str("CRT");
  bool ok = false;
  if (!crt.empty()) emit.CRT = TextoParaCRTCTe(ok, crt);
  if (c.Grupo(2, "enderEmit")) {
    LerEnderecoSemPais(c, emit.enderEmit);
    emit.enderEmit.fone = c.Str("fone");
  }
}

void TCTeR::LerToma() {
  if (V200()) return;
  CamposLeitor c(Leitor);
  // The simplified CT-e's taker holds an element of the same name; its group ends where the
  // load group begins.
  const bool simplificado =
      FCTe.ide.tpCTe == TqzteTipoCTe::tcCTeSimp || FCTe.ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl;
  if (!c.Grupo(1, "toma", simplificado ? "toma><infCarga" : "toma", 1)) return;
  TToma& t = FCTe.toma;
  t.Toma = c.Cod("toma", TextoParaTomadorCTe);
  t.indIEToma = c.Cod("indIEToma", dfe::CodigoParaIndIEDest);
  t.CNPJCPF = c.CNPJCPF();
  t.IE = c.Str("IE");
  t.xNome = c.Str("xNome");
  t.xFant = c.Str("xFant");
  t.ISUF = c.Str("ISUF");
  t.fone = c.Str("fone");
  t.email = c.Str("email");
  if (c.Grupo(2, "enderToma")) LerEndereco(c, t.enderToma);
}

void TCTeR::LerRem() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "rem")) return;
  TRem& r = FCTe.rem;
  r.CNPJCPF = c.CNPJCPF("locColeta");
  r.IE = c.Str("IE");
  r.xNome = c.Str("xNome", "locColeta");
  r.xFant = c.Str("xFant");
  r.fone = c.Str("fone");
  r.email = c.Str("email");
  if (c.Grupo(2, "enderReme")) LerEndereco(c, r.enderReme);
}

void TCTeR::LerExped() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "exped")) return;
  TExped& e = FCTe.exped;
  e.CNPJCPF = c.CNPJCPF();
  e.IE = c.Str("IE");
  e.xNome = c.Str("xNome");
  e.fone = c.Str("fone");
  e.email = c.Str("email");
  if (c.Grupo(2, "enderExped")) LerEndereco(c, e.enderExped);
}

void TCTeR::LerReceb() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "receb")) return;
  TReceb& r = FCTe.receb;
  r.CNPJCPF = c.CNPJCPF();
  r.IE = c.Str("IE");
  r.xNome = c.Str("xNome");
  r.fone = c.Str("fone");
  r.email = c.Str("email");
  if (c.Grupo(2, "enderReceb")) LerEndereco(c, r.enderReceb);
}

void TCTeR::LerDest() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "dest")) return;
  TDest& d = FCTe.dest;
  d.CNPJCPF = c.CNPJCPF("locEnt");
  d.IE = c.Str("IE");
  d.xNome = c.Str("xNome", "locEnt");
  d.fone = c.Str("fone");
  d.ISUF = c.Str("ISUF");
  d.email = c.Str("email");
  if (c.Grupo(2, "enderDest")) LerEndereco(c, d.enderDest);
  if (c.Grupo(2, "locEnt")) LerLocal(c, d.locEnt);
}

void TCTeR::LerOrigemDestino() {
  CamposLeitor c(Leitor);
  if (c.Grupo(1, "origem")) LerEnderecoSemPais(c, FCTe.origem);
  if (c.Grupo(1, "destino")) LerEnderecoSemPais(c, FCTe.destino);
}

void TCTeR::LerDetGTV() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "detGTV")) return;
  TdetGTV& d = FCTe.detGTV;
  d.qCarga = c.De4("qCarga");
  d.infEspecie.Clear();
  for (int i = 1; c.Grupo(2, "infEspecie", i); ++i) {
    TinfEspecieCollectionItem& e = *d.infEspecie.New();
    e.tpEspecie = c.Cod("tpEspecie", TextoParaEspecieCTe);
    e.vEspecie = c.De("vEspecie");
    e.tpNumerario = c.Cod("tpNumerario", TextoParaTipoNumerarioCTe);
    e.xMoedaEstr = c.Str("xMoedaEstr");
  }
  d.infVeiculo.Clear();
  for (int i = 1; c.Grupo(2, "infVeiculo", i); ++i) {
    TinfVeiculoCollectionItem& v = *d.infVeiculo.New();
    v.placa = c.Str("placa");
    v.UF = c.Str("UF");
    v.RNTRC = c.Str("RNTRC");
  }
}

void TCTeR::LerVPrest() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "vPrest")) return;
  TVPrest& v = FCTe.vPrest;
  v.vTPrest = c.De("vTPrest");
  v.vRec = c.De("vRec");
  v.Comp.Clear();
  for (int i = 1; c.Grupo(2, "Comp", i); ++i) {
    TCompCollectionItem& comp = *v.Comp.New();
    comp.xNome = c.Str("xNome");
    comp.vComp = c.De("vComp");
  }
}

void TCTeR::LerImp() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "imp")) return;
  TImp& imp = FCTe.imp;
  imp.vTotTrib = c.De("vTotTrib");
  imp.infAdFisco = c.Str("infAdFisco");

  if (c.Grupo(2, "ICMS")) {
    TICMS& icms = imp.ICMS;
    bool ok = false;
    // A situation group counts only with its own situation code.
    const auto situacao = [&](std::string_view grupo, std::initializer_list<std::string_view> csts,
                              std::string& cst) {
      if (!c.Grupo(3, grupo)) return false;
      cst = c.Str("CST");
      for (const std::string_view aceito : csts) {
        if (cst == aceito) return true;
      }
      return false;
    };
    std::string cst;
    if (situacao("ICMS00", {"00"}, cst)) {
      icms.SituTrib = dfe::TCSTIcms::cst00;
      icms.ICMS00.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMS00.vBC = c.De("vBC");
      icms.ICMS00.pICMS = c.De("pICMS");
      icms.ICMS00.vICMS = c.De("vICMS");
    }
    if (situacao("ICMS20", {"20"}, cst)) {
      icms.SituTrib = dfe::TCSTIcms::cst20;
      icms.ICMS20.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMS20.pRedBC = c.De("pRedBC");
      icms.ICMS20.vBC = c.De("vBC");
      icms.ICMS20.pICMS = c.De("pICMS");
      icms.ICMS20.vICMS = c.De("vICMS");
      icms.ICMS20.vICMSDeson = c.De("vICMSDeson");
      icms.ICMS20.cBenef = c.Str("cBenef");
    }
    if (situacao("ICMS45", {"40", "41", "51"}, cst)) {
      icms.SituTrib = cst == "40" ? dfe::TCSTIcms::cst40 : cst == "41" ? dfe::TCSTIcms::cst41 : dfe::TCSTIcms::cst51;
      icms.ICMS45.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMS45.vICMSDeson = c.De("vICMSDeson");
      icms.ICMS45.cBenef = c.Str("cBenef");
    }
    if (situacao("ICMS60", {"60"}, cst)) {
      icms.SituTrib = dfe::TCSTIcms::cst60;
      icms.ICMS60.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMS60.vBCSTRet = c.De("vBCSTRet");
      icms.ICMS60.vICMSSTRet = c.De("vICMSSTRet");
      icms.ICMS60.pICMSSTRet = c.De("pICMSSTRet");
      icms.ICMS60.vCred = c.De("vCred");
      icms.ICMS60.vICMSDeson = c.De("vICMSDeson");
      icms.ICMS60.cBenef = c.Str("cBenef");
    }
    if (situacao("ICMS90", {"90"}, cst)) {
      icms.SituTrib = dfe::TCSTIcms::cst90;
      icms.ICMS90.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMS90.pRedBC = c.De("pRedBC");
      icms.ICMS90.vBC = c.De("vBC");
      icms.ICMS90.pICMS = c.De("pICMS");
      icms.ICMS90.vICMS = c.De("vICMS");
      icms.ICMS90.vCred = c.De("vCred");
      icms.ICMS90.vICMSDeson = c.De("vICMSDeson");
      icms.ICMS90.cBenef = c.Str("cBenef");
    }
    if (situacao("ICMSOutraUF", {"90"}, cst)) {
      icms.SituTrib = dfe::TCSTIcms::cstICMSOutraUF;
      icms.ICMSOutraUF.CST = dfe::CodigoParaCSTIcms(ok, cst);
      icms.ICMSOutraUF.pRedBCOutraUF = c.De("pRedBCOutraUF");
      icms.ICMSOutraUF.vBCOutraUF = c.De("vBCOutraUF");
      icms.ICMSOutraUF.pICMSOutraUF = c.De("pICMSOutraUF");
      icms.ICMSOutraUF.vICMSOutraUF = c.De("vICMSOutraUF");
      icms.ICMSOutraUF.vICMSDeson = c.De("vICMSDeson");
      icms.ICMSOutraUF.cBenef = c.Str("cBenef");
    }
    if (c.Grupo(3, "ICMSSN")) {
      icms.SituTrib = dfe::TCSTIcms::cstICMSSN;
      if (!V200()) icms.ICMSSN.CST = c.Cod("CST", dfe::CodigoParaCSTIcms);
      icms.ICMSSN.indSN = c.Int("indSN");
    }
  }

  if (c.Grupo(2, "ICMSUFFim")) {
    TICMSUFFim& u = imp.ICMSUFFim;
    u.vBCUFFim = c.De("vBCUFFim");
    u.pFCPUFFim = c.De("pFCPUFFim");
    u.pICMSUFFim = c.De("pICMSUFFim");
    u.pICMSInter = c.De("pICMSInter");
    u.pICMSInterPart = c.De("pICMSInterPart");
    u.vFCPUFFim = c.De("vFCPUFFim");
    u.vICMSUFFim = c.De("vICMSUFFim");
    u.vICMSUFIni = c.De("vICMSUFIni");
  }
  if (c.Grupo(2, "infTribFed")) {
    TinfTribFed& f = imp.infTribFed;
    f.vPIS = c.De("vPIS");
    f.vCOFINS = c.De("vCOFINS");
    f.vIR = c.De("vIR");
    f.vINSS = c.De("vINSS");
    f.vCSLL = c.De("vCSLL");
  }
}

void TCTeR::LerTotal() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "total")) return;
  FCTe.total.vTPrest = c.De("vTPrest");
  FCTe.total.vTRec = c.De("vTRec");
}

void TCTeR::LerInfCteComp() {
  CamposLeitor c(Leitor);
  if (V400()) {
    FCTe.infCteComp10.Clear();
    for (int i = 1; c.Grupo(1, "infCteComp", i); ++i) FCTe.infCteComp10.New()->chCTe = c.Str("chCTe");
  } else if (c.Grupo(1, "infCteComp")) {
    FCTe.infCteComp.chave = c.Str(V200() ? "chave" : "chCTe");
  }
}

void TCTeR::LerInfCteAnu() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "infCteAnu")) return;
  FCTe.infCteAnu.chCTe = c.Str("chCte");
  FCTe.infCteAnu.dEmi = c.Dat("dEmi");
}

void TCTeR::LerAutXML() {
  CamposLeitor c(Leitor);
  FCTe.autXML.Clear();
  for (int i = 1; c.Grupo(1, "autXML", i); ++i) FCTe.autXML.New()->CNPJCPF = c.CNPJCPF();
}

void TCTeR::LerInfRespTec() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "infRespTec")) return;
  TinfRespTec& r = FCTe.infRespTec;
  r.CNPJ = c.Str("CNPJ");
  r.xContato = c.Str("xContato");
  r.email = c.Str("email");
  r.fone = c.Str("fone");
  r.idCSRT = c.Int("idCSRT");
  r.hashCSRT = c.Str("hashCSRT");
}

void TCTeR::LerInfCTeSupl() {
  CamposLeitor c(Leitor);
  if (!c.Grupo(1, "infCTeSupl")) return;
  FCTe.infCTeSupl.qrCodCTe = internal::SemMarcasCData(c.Str("qrCodCTe"));
}

void TCTeR::LerAssinatura() {
  CamposLeitor c(Leitor);
  Leitor.Grupo = Leitor.Arquivo;
  FCTe.signature.URI = c.Atributo("URI=", "Reference");
  FCTe.signature.DigestValue = c.Str("DigestValue");
  FCTe.signature.SignatureValue = c.Str("SignatureValue");
  FCTe.signature.X509Certificate = c.Str("X509Certificate");
}

void TCTeR::LerProtCTe() {
  CamposLeitor c(Leitor);
  // A protocol about another key is not this CT-e's: no authorisation of another document is
  // taken as its own.
  if (!c.Grupo(1, "protCTe") || !dfe::ChaveDoDocumento(c.Str("chCTe"), FCTe.infCTe.Id)) return;
  TProcCTe& p = FCTe.procCTe;
  p.tpAmb = c.Cod("tpAmb", dfe::CodigoParaTipoAmbiente);
  p.verAplic = c.Str("verAplic");
  p.chCTe = c.Str("chCTe");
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
