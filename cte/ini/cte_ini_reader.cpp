// cte/ini/cte_ini_reader.cpp — the INI text form of a CT-e read into the model: version,
// identification, the section set of the model and type, the issuer's state code, the
// annulled CT-e and the processing data.
#include "cte/ini/cte_ini_reader.h"

#include <string>

#include "cte/ini/cte_ini_formulario.h"
#include "cte/model/cte_classes.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/ini_files.h"

namespace orvo::cte {

namespace {

using Nomes = TFormularioCTeIni::Nomes;

const int kMaximo3 = MaximoDoContador(kContadorTresDigitos);
const int kMaximo2 = MaximoDoContador(kContadorDoisDigitos);

class TLeitura {
 public:
  TLeitura(const TFormularioCTeIni& ini, TCTe& cte, const TCTeIniReader& leitor)
      : ini(ini), CTe(cte), Leitor(leitor) {}

  void Ler() {
    CTe.infCTe.versao = ini.Presente("infCTe", "versao")
                            ? ini.Real("infCTe", {"versao"})
                            : foundation::TextoParaFloatOuPadrao(VersaoCTeParaTexto(Leitor.VersaoDF), 0);
    LerIde();
    const int modelo = CTe.ide.modelo;
    const TqzteTipoCTe tipo = CTe.ide.tpCTe;
    if (modelo == 57 && (tipo == TqzteTipoCTe::tcCTeSimp || tipo == TqzteTipoCTe::tcSubstCTeSimpl))
      LerSimplificado();
    else if (modelo == 57)
      LerCTe(tipo);
    else if (modelo == 67)
      LerCTeOS(tipo);
    else if (modelo == 64)
      LerGTVe();
    CTe.ide.cUF = ini.Inteiro("ide", {"cUF"}, foundation::SiglaUFParaCodigo(CTe.emit.enderEmit.UF));
    if (!ini.Texto("infCteAnu", {"chCte"}).empty()) {
      CTe.infCteAnu.chCTe = ini.Texto("infCteAnu", {"chCte"});
      CTe.infCteAnu.dEmi = ini.Data("infCteAnu", {"dEmi"});
    }
    if (ini.Existe("procCTe")) LerProcCTe();
  }

 private:
  // ---- Frame ---------------------------------------------------------------------------

  void LerIde() {
    TIde& ide = CTe.ide;
    const std::string s = "ide";
    ide.cCT = ini.Inteiro(s, {"cCT"});
    ide.cUF = ini.Inteiro(s, {"cUF"});
    ide.CFOP = ini.Inteiro(s, {"CFOP"});
    ide.natOp = ini.Texto(s, {"natOp"});
    ide.forPag = ini.Codigo(TextoParaFormaPagamentoCTe, s, {"forPag"}, "0");
    ide.modelo = ini.Inteiro(s, {"mod"}, 57);
    ide.serie = ini.Inteiro(s, {"serie"}, 1);
    ide.nCT = ini.Inteiro(s, {"nCT"});
    ide.dhEmi = ini.Data(s, {"dhEmi"});
    ide.tpImp = ini.Codigo(dfe::TextoParaTipoImpressao, s, {"tpImp"}, "1");
    ide.tpEmis = ini.Codigo(dfe::CodigoParaTipoEmissao, s, {"tpEmis"}, std::to_string(Leitor.tpEmis));
    ide.tpAmb = ini.Codigo(dfe::CodigoParaTipoAmbiente, s, {"tpAmb"}, std::to_string(Leitor.Ambiente));
    ide.tpCTe = ini.Codigo(TextoParaTipoCTe, s, {"tpCTe"}, "0");
    ide.procEmi = ini.Codigo(dfe::TextoParaProcessoEmissao, s, {"procEmi"}, "0");
    ide.verProc = ini.Texto(s, {"verProc"}, "OrvoCTe");
    ide.refCTe = ini.Texto(s, {"refCTe"});
    ide.cMunEnv = ini.Inteiro(s, {"cMunEnv"});
    ide.xMunEnv = ini.Texto(s, {"xMunEnv"});
    ide.UFEnv = ini.Texto(s, {"UFEnv"});
    ide.modal = ini.Codigo(dfe::TextoParaModal, s, {"modal"}, "01");
    ide.tpServ = ini.Codigo(TextoParaTipoServicoCTe, s, {"tpServ"}, "0");
    ide.cMunIni = ini.Inteiro(s, {"cMunIni"});
    ide.cMunFim = ini.Inteiro(s, {"cMunFim"});
    ide.xMunIni = ini.Texto(s, {"xMunIni"});
    ide.xMunFim = ini.Texto(s, {"xMunFim"});
    ide.UFIni = ini.Texto(s, {"UFIni"});
    ide.UFFim = ini.Texto(s, {"UFFim"});
    ide.retira = ini.Codigo(TextoParaRetiraCTe, s, {"retira"}, "0");
    if (const std::string detalhe = ini.Texto(s, {"xDetRetira"}); !detalhe.empty()) ide.xDetRetira = detalhe;
    ide.dhCont = ini.Data(s, {"dhCont"});
    ide.xJust = ini.Texto(s, {"xJust"});
    ide.indGlobalizado = ini.Codigo(dfe::TextoParaIndicador, s, {"indGlobalizado"}, "0");
    ide.indIEToma = ini.Codigo(dfe::TextoParaIndIEDest, s, {"indIEToma"}, "1");
    ide.dhSaidaOrig = ini.Data(s, {"dhSaidaOrig"});
    ide.dhChegadaDest = ini.Data(s, {"dhChegadaDest"});
    TgCompraGovReduzido& gov = ide.gCompraGov;
    gov.pRedutor = ini.Real(s, {"pRedutor"});
    if (gov.pRedutor > 0) {
      gov.tpEnteGov = ini.Codigo(dfe::TextoParaTpEnteGov, s, {"tpEnteGov"}, "");
      gov.tpOperGov = ini.Codigo(dfe::TextoParaTpOperGov, s, {"tpOperGov"}, "");
    }

    ide.toma03.Toma = ini.Codigo(TextoParaTomadorCTe, "toma3", {"toma"}, "0");

    if (gov.pRedutor > 0) {
      // A present but empty reference is kept: only "FIM" (or an absent key) ends the list.
      for (int i = 1; i <= kMaximo3; ++i) {
        const std::string sec = NomeDaSecao("refDFe", i);
        const std::string ref = ini.Texto(sec, {"refDFeAnt"}, kFimDaLista);
        if (ref == kFimDaLista) break;
        gov.refDFe.New()->refDFeAnt = ref;
      }
    }
  }

  void LerToma4() {
    const std::string s = "toma4";
    if (ini.Texto(s, {"xNome"}).empty()) return;
    TToma4& t = CTe.ide.toma4;
    t.toma = ini.Codigo(TextoParaTomadorCTe, s, {"toma"}, "0");
    t.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    t.IE = ini.Texto(s, {"IE"});
    t.xNome = ini.Texto(s, {"xNome"});
    t.xFant = ini.Texto(s, {"xFant"});
    t.fone = ini.Texto(s, {"fone"});
    t.email = ini.Texto(s, {"email"});
    TEndereco& e = t.enderToma;
    LerEndereco(s, e);
    e.cPais = ini.Inteiro(s, {"cPais"});
    e.xPais = ini.Texto(s, {"xPais"});
  }

  // The street, number, complement, district, municipality, state and postal code.
  template <class TEnder>
  void LerEndereco(const std::string& s, TEnder& e) {
    e.xLgr = ini.Texto(s, {"xLgr"});
    e.nro = ini.Texto(s, {"nro"});
    e.xCpl = ini.Texto(s, {"xCpl"});
    e.xBairro = ini.Texto(s, {"xBairro"});
    e.cMun = ini.Inteiro(s, {"cMun"});
    e.xMun = ini.Texto(s, {"xMun"});
    e.CEP = ini.Inteiro(s, {"CEP"});
    e.UF = ini.Texto(s, {"UF"});
  }

  void LerCompl() {
    const std::string s = "compl";
    TCompl& c = CTe.compl_;
    c.xCaracAd = ini.Texto(s, {"xCaracAd"});
    c.xCaracSer = ini.Texto(s, {"xCaracSer"});
    c.xEmi = ini.Texto(s, {"xEmi"});
    c.fluxo.xOrig = ini.Texto(s, {"xOrig"});
    c.fluxo.xDest = ini.Texto(s, {"xDest"});
    c.fluxo.xRota = ini.Texto(s, {"xRota"});

    TEntrega& ent = c.Entrega;
    ent.TipoData = ini.Codigo(TextoParaTipoDataPeriodoCTe, s, {"TipoData"}, "-1");
    switch (ent.TipoData) {
      case TqzteTipoDataPeriodo::tdSemData:
        ent.semData.tpPer = ini.Codigo(TextoParaTipoDataPeriodoCTe, s, {"tpPer"}, "0");
        break;
      case TqzteTipoDataPeriodo::tdNaData:
      case TqzteTipoDataPeriodo::tdAteData:
      case TqzteTipoDataPeriodo::tdApartirData:
        ent.comData.tpPer = ini.Codigo(TextoParaTipoDataPeriodoCTe, s, {"tpPer"}, "0");
        ent.comData.dProg = ini.Data(s, {"dProg"});
        break;
      case TqzteTipoDataPeriodo::tdNoPeriodo:
        ent.noPeriodo.tpPer = ini.Codigo(TextoParaTipoDataPeriodoCTe, s, {"tpPer"}, "0");
        ent.noPeriodo.dIni = ini.Data(s, {"dIni"});
        ent.noPeriodo.dFim = ini.Data(s, {"dFim"});
        break;
      case TqzteTipoDataPeriodo::tdNaoInformado:
        break;
    }
    ent.TipoHora = ini.Codigo(TextoParaTipoHorarioIntervaloCTe, s, {"TipoHora"}, "-1");
    switch (ent.TipoHora) {
      case TqzteTipoHorarioIntervalo::thSemHorario:
        ent.semHora.tpHor = ini.Codigo(TextoParaTipoHorarioIntervaloCTe, s, {"tpHor"}, "0");
        break;
      case TqzteTipoHorarioIntervalo::thNoHorario:
      case TqzteTipoHorarioIntervalo::thAteHorario:
      case TqzteTipoHorarioIntervalo::thApartirHorario:
        ent.comHora.tpHor = ini.Codigo(TextoParaTipoHorarioIntervaloCTe, s, {"tpHor"}, "0");
        ent.comHora.hProg = ini.Hora(s, {"hProg"});
        break;
      case TqzteTipoHorarioIntervalo::thNoIntervalo:
        ent.noInter.tpHor = ini.Codigo(TextoParaTipoHorarioIntervaloCTe, s, {"tpHor"}, "0");
        ent.noInter.hIni = ini.Hora(s, {"hIni"});
        ent.noInter.hFim = ini.Hora(s, {"hFim"});
        break;
      case TqzteTipoHorarioIntervalo::thNaoInformado:
        break;
    }
    c.origCalc = ini.Texto(s, {"origCalc"});
    c.destCalc = ini.Texto(s, {"destCalc"});
    c.xObs = ini.Texto(s, {"xObs"});

    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("PASS", i);
      if (ini.FimDaLista(sec, {"xPass"})) break;
      c.fluxo.pass.New()->xPass = ini.Texto(sec, {"xPass"});
    }
    LerObservacoes("ObsCont", c.ObsCont);
    LerObservacoes("ObsFisco", c.ObsFisco);
  }

  // "Campo" and "Texto", or the layout's names "xCampo" and "xTexto" when they are absent.
  void LerObservacoes(std::string_view prefixo, TObsContCollection& lista) {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao(prefixo, i);
      if (ini.FimDaLista(sec, {"Campo", "xCampo"})) break;
      TObsContCollectionItem& o = *lista.New();
      o.xCampo = ini.Texto(sec, {"Campo", "xCampo"});
      o.xTexto = ini.Texto(sec, {"Texto", "xTexto"});
    }
  }

  void LerEmit() {
    const std::string s = "emit";
    TEmit& e = CTe.emit;
    e.CNPJ = ini.Texto(s, {"CNPJ"});
    e.IE = ini.Texto(s, {"IE"});
    e.xNome = ini.Texto(s, {"xNome"});
    e.xFant = ini.Texto(s, {"xFant"});
    e.CRT = ini.Codigo(TextoParaCRTCTe, s, {"CRT"}, "");
    LerEndereco(s, e.enderEmit);
    e.enderEmit.fone = ini.Texto(s, {"fone"});
  }

  void LerRem() {
    const std::string s = "rem";
    TRem& r = CTe.rem;
    r.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    r.IE = ini.Texto(s, {"IE"});
    r.xNome = ini.Texto(s, {"xNome"});
    r.xFant = ini.Texto(s, {"xFant"});
    r.fone = ini.Texto(s, {"fone"});
    r.email = ini.Texto(s, {"email"});
    LerEndereco(s, r.enderReme);
    // The writer of the form names the country "PaisCod" and "Pais".
    r.enderReme.cPais = ini.Inteiro(s, {"cPais", "PaisCod"}, 1058);
    r.enderReme.xPais = ini.Texto(s, {"xPais", "Pais"}, "BRASIL");
  }

  void LerLocColeta() {
    const std::string s = "locColeta";
    TLocColeta& l = CTe.rem.locColeta;
    l.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    l.xNome = ini.Texto(s, {"xNome"});
    l.xLgr = ini.Texto(s, {"xLgr"});
    l.nro = ini.Texto(s, {"nro"});
    l.xCpl = ini.Texto(s, {"xCpl"});
    l.xBairro = ini.Texto(s, {"xBairro"});
    l.cMun = ini.Inteiro(s, {"cMun"});
    l.xMun = ini.Texto(s, {"xMun"});
    l.UF = ini.Texto(s, {"UF"});
  }

  // The shipper, the receiver and the recipient: party, address, Brazil unless told.
  template <class TParte>
  void LerParte(const std::string& s, TParte& p, TEndereco& e) {
    p.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    p.IE = ini.Texto(s, {"IE"});
    p.xNome = ini.Texto(s, {"xNome"});
    p.fone = ini.Texto(s, {"fone"});
    p.email = ini.Texto(s, {"email"});
    LerEndereco(s, e);
    e.cPais = ini.Inteiro(s, {"cPais"}, 1058);
    e.xPais = ini.Texto(s, {"xPais"}, "BRASIL");
  }

  void LerDest() {
    TDest& d = CTe.dest;
    LerParte("Dest", d, d.enderDest);
    d.ISUF = ini.Texto("Dest", {"ISUF"});
    const std::string s = "locEnt";
    TLocEnt& l = d.locEnt;
    l.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    l.xNome = ini.Texto(s, {"xNome"});
    l.xLgr = ini.Texto(s, {"xLgr"});
    l.nro = ini.Texto(s, {"nro"});
    l.xCpl = ini.Texto(s, {"xCpl"});
    l.xBairro = ini.Texto(s, {"xBairro"});
    l.cMun = ini.Inteiro(s, {"cMun"});
    l.xMun = ini.Texto(s, {"xMun"});
    l.UF = ini.Texto(s, {"UF"});
  }

  // The taker of a CT-e OS or a simplified CT-e.
  void LerToma() {
    const std::string s = "toma";
    if (ini.Texto(s, {"CNPJCPF"}).empty()) return;
    TToma& t = CTe.toma;
    t.Toma = ini.Codigo(TextoParaTomadorCTe, s, {"toma"}, "0");
    t.indIEToma = ini.Codigo(dfe::TextoParaIndIEDest, s, {"indIEToma"}, "1");
    t.CNPJCPF = ini.Texto(s, {"CNPJCPF"});
    t.IE = ini.Texto(s, {"IE"});
    t.xNome = ini.Texto(s, {"xNome"});
    t.xFant = ini.Texto(s, {"xFant"});
    t.fone = ini.Texto(s, {"fone"});
    t.ISUF = ini.Texto(s, {"ISUF"});
    t.email = ini.Texto(s, {"email"});
    LerEndereco(s, t.enderToma);
    t.enderToma.cPais = ini.Inteiro(s, {"cPais"}, 1058);
    t.enderToma.xPais = ini.Texto(s, {"xPais"});
  }

  void LerVPrest() {
    CTe.vPrest.vTPrest = ini.Montante("vPrest", {"vTPrest"});
    CTe.vPrest.vRec = ini.Montante("vPrest", {"vRec"});
    LerComponentes({}, "Comp", CTe.vPrest.Comp);
  }

  void LerComponentes(std::string_view pais, std::string_view prefixo, TCompCollection& lista) {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao(prefixo, pais, i);
      if (ini.FimDaLista(sec, {"xNome"})) break;
      TCompCollectionItem& c = *lista.New();
      c.xNome = ini.Texto(sec, {"xNome"});
      c.vComp = ini.Montante(sec, {"vComp"});
    }
  }

  // ---- Taxes ---------------------------------------------------------------------------

  void LerImpostos() {
    TImp& imp = CTe.imp;
    imp.vTotTrib = ini.Presente("Imp", "vTotTrib") ? ini.Montante("Imp", {"vTotTrib"})
                                                    : ini.Montante("ICMS", {"vTotTrib"});
    imp.infAdFisco = ini.Presente("Imp", "infAdFisco") ? ini.Texto("Imp", {"infAdFisco"})
                                                        : ini.Texto("ICMS", {"infAdFisco"});
    TICMS& icms = imp.ICMS;
    std::string s = "ICMS00";
    if (TemCST(s)) {
      TCST00& g = icms.ICMS00;
      g.CST = icms.SituTrib = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      g.vBC = ini.Montante(s, {"vBC"});
      g.pICMS = ini.Montante(s, {"pICMS"});
      g.vICMS = ini.Montante(s, {"vICMS"});
    }
    s = "ICMS20";
    if (TemCST(s)) {
      TCST20& g = icms.ICMS20;
      g.CST = icms.SituTrib = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      g.pRedBC = ini.Montante(s, {"pRedBC"});
      g.vBC = ini.Montante(s, {"vBC"});
      g.pICMS = ini.Montante(s, {"pICMS"});
      g.vICMS = ini.Montante(s, {"vICMS"});
      g.vICMSDeson = ini.Real(s, {"vICMSDeson"});
      g.cBenef = ini.Texto(s, {"cBenef"});
    }
    s = "ICMS45";
    if (TemCST(s)) {
      TCST45& g = icms.ICMS45;
      g.CST = icms.SituTrib = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      g.vICMSDeson = ini.Real(s, {"vICMSDeson"});
      g.cBenef = ini.Texto(s, {"cBenef"});
    }
    s = "ICMS60";
    if (TemCST(s)) {
      TCST60& g = icms.ICMS60;
      g.CST = icms.SituTrib = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      g.vBCSTRet = ini.Montante(s, {"vBCSTRet"});
      g.vICMSSTRet = ini.Montante(s, {"vICMSSTRet"});
      g.pICMSSTRet = ini.Montante(s, {"pICMSSTRet"});
      g.vCred = ini.Montante(s, {"vCred"});
      g.vICMSDeson = ini.Real(s, {"vICMSDeson"});
      g.cBenef = ini.Texto(s, {"cBenef"});
    }
    s = "ICMS90";
    if (TemCST(s)) {
      TCST90& g = icms.ICMS90;
      g.CST = icms.SituTrib = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      g.pRedBC = ini.Montante(s, {"pRedBC"});
      g.vBC = ini.Montante(s, {"vBC"});
      g.pICMS = ini.Montante(s, {"pICMS"});
      g.vICMS = ini.Montante(s, {"vICMS"});
      g.vCred = ini.Montante(s, {"vCred"});
      g.vICMSDeson = ini.Real(s, {"vICMSDeson"});
      g.cBenef = ini.Texto(s, {"cBenef"});
    }
    s = "ICMSOutraUF";
    if (TemCST(s)) {
      TICMSOutraUF& g = icms.ICMSOutraUF;
      g.CST = ini.Codigo(dfe::TextoParaCSTIcms, s, {"CST"}, "");
      icms.SituTrib = TCSTIcms::cstICMSOutraUF;
      g.pRedBCOutraUF = ini.Montante(s, {"pRedBCOutraUF"});
      g.vBCOutraUF = ini.Montante(s, {"vBCOutraUF"});
      g.pICMSOutraUF = ini.Montante(s, {"pICMSOutraUF"});
      g.vICMSOutraUF = ini.Montante(s, {"vICMSOutraUF"});
      g.vICMSDeson = ini.Real(s, {"vICMSDeson"});
      g.cBenef = ini.Texto(s, {"cBenef"});
    }
    // The Simples Nacional group is told by its indicator: the section is read with or without the
    // CST the writers put in it (90, the only one the group has), so no written form loses it.
    s = "ICMSSN";
    if (ini.Inteiro(s, {"indSN"}) == 1) {
      icms.SituTrib = TCSTIcms::cstICMSSN;
      icms.ICMSSN.indSN = 1;
    }

    // The share of the state of destination is taken only when it holds a value.
    s = "ICMSUFFim";
    const Currency partilha[] = {
        ini.Montante(s, {"vBCUFFim"}),   ini.Montante(s, {"pFCPUFFim"}),
        ini.Montante(s, {"pICMSUFFim"}), ini.Montante(s, {"pICMSInter"}),
        ini.Montante(s, {"pICMSInterPart"}), ini.Montante(s, {"vFCPUFFim"}),
        ini.Montante(s, {"vICMSUFFim"}), ini.Montante(s, {"vICMSUFIni"}),
    };
    bool temPartilha = false;
    for (const Currency& v : partilha) temPartilha = temPartilha || v != Currency();
    if (temPartilha) {
      TICMSUFFim& f = imp.ICMSUFFim;
      f.vBCUFFim = partilha[0];
      f.pFCPUFFim = partilha[1];
      f.pICMSUFFim = partilha[2];
      f.pICMSInter = partilha[3];
      f.pICMSInterPart = partilha[4];
      f.vFCPUFFim = partilha[5];
      f.vICMSUFFim = partilha[6];
      f.vICMSUFIni = partilha[7];
    }

    s = "infTribFed";
    TinfTribFed& fed = imp.infTribFed;
    fed.vPIS = ini.Montante(s, {"vPIS"});
    fed.vCOFINS = ini.Montante(s, {"vCOFINS"});
    fed.vIR = ini.Montante(s, {"vIR"});
    fed.vINSS = ini.Montante(s, {"vINSS"});
    fed.vCSLL = ini.Montante(s, {"vCSLL"});

    LerIBSCBS();
    imp.vTotDFe = ini.Real("Imp", {"vTotDFe"});
  }

  bool TemCST(const std::string& secao) const { return !ini.Texto(secao, {"CST"}).empty(); }

  // The rate, value, deferral, tax returned and reduction of one IBS or CBS share.
  template <class TGrupo>
  void LerParcela(const std::string& s, TGrupo& g) {
    g.gDif.pDif = ini.Real(s, {"pDif"});
    g.gDif.vDif = ini.Real(s, {"vDif"});
    g.gDevTrib.vDevTrib = ini.Real(s, {"vDevTrib"});
    g.gRed.pRedAliq = ini.Real(s, {"pRedAliq"});
    g.gRed.pAliqEfet = ini.Real(s, {"pAliqEfet"});
  }

  void LerIBSCBS() {
    if (!ini.Existe("IBSCBS")) return;
    TIBSCBS& t = CTe.imp.IBSCBS;
    std::string s = "IBSCBS";
    t.CST = ini.Codigo(dfe::TextoParaCSTIBSCBS, s, {"CST"}, "");
    t.cClassTrib = ini.Texto(s, {"cClassTrib"});
    t.indDoacao = ini.Codigo(dfe::TextoParaIndicadorEx, s, {"indDoacao"}, "");
    if (ini.Existe("gIBSCBS")) {
      TgIBSCBS& g = t.gIBSCBS;
      s = "gIBSCBS";
      g.vBC = ini.Real(s, {"vBC"});
      g.vIBS = ini.Real(s, {"vIBS"});
      s = "gIBSUF";
      if (ini.Existe(s)) {
        g.gIBSUF.pIBS = ini.Real(s, {"pIBSUF"});
        g.gIBSUF.vIBS = ini.Real(s, {"vIBSUF"});
        LerParcela(s, g.gIBSUF);
      }
      s = "gIBSMun";
      if (ini.Existe(s)) {
        g.gIBSMun.pIBS = ini.Real(s, {"pIBSMun"});
        g.gIBSMun.vIBS = ini.Real(s, {"vIBSMun"});
        LerParcela(s, g.gIBSMun);
      }
      s = "gCBS";
      if (ini.Existe(s)) {
        g.gCBS.pCBS = ini.Real(s, {"pCBS"});
        g.gCBS.vCBS = ini.Real(s, {"vCBS"});
        LerParcela(s, g.gCBS);
      }
      s = "gTribRegular";
      if (ini.Existe(s)) {
        TgTribRegular& r = g.gTribRegular;
        r.CSTReg = ini.Codigo(dfe::TextoParaCSTIBSCBS, s, {"CSTReg"}, "");
        r.cClassTribReg = ini.Texto(s, {"cClassTribReg"});
        r.pAliqEfetRegIBSUF = ini.Real(s, {"pAliqEfetRegIBSUF"});
        r.vTribRegIBSUF = ini.Real(s, {"vTribRegIBSUF"});
        r.pAliqEfetRegIBSMun = ini.Real(s, {"pAliqEfetRegIBSMun"});
        r.vTribRegIBSMun = ini.Real(s, {"vTribRegIBSMun"});
        r.pAliqEfetRegCBS = ini.Real(s, {"pAliqEfetRegCBS"});
        r.vTribRegCBS = ini.Real(s, {"vTribRegCBS"});
      }
      s = "gTribCompraGov";
      if (ini.Existe(s)) {
        TgTribCompraGov& c = g.gTribCompraGov;
        c.pAliqIBSUF = ini.Real(s, {"pAliqIBSUF"});
        c.vTribIBSUF = ini.Real(s, {"vTribIBSUF"});
        c.pAliqIBSMun = ini.Real(s, {"pAliqIBSMun"});
        c.vTribIBSMun = ini.Real(s, {"vTribIBSMun"});
        c.pAliqCBS = ini.Real(s, {"pAliqCBS"});
        c.vTribCBS = ini.Real(s, {"vTribCBS"});
      }
    }
    s = "gEstornoCred";
    if (ini.Existe(s)) {
      t.gEstornoCred.vIBSEstCred = ini.Real(s, {"vIBSEstCred"});
      t.gEstornoCred.vCBSEstCred = ini.Real(s, {"vCBSEstCred"});
    }
  }

  // Ends on "FIM" or an empty number, not on one of blanks.
  void LerPgtoVinc() {
    for (int i = 1; i <= kMaximo2; ++i) {
      const std::string sec = NomeDaSecao("pgtoVinc", i, kContadorDoisDigitos);
      const std::string* nPag = ini.Valor(sec, {"nPag"});
      if (nPag == nullptr || *nPag == kFimDaLista || nPag->empty()) break;
      TpgtoCollectionItem& p = *CTe.pgtoVinc.pgto.New();
      p.nPag = ini.Inteiro(sec, {"nPag"});
      p.idTransacao = ini.Texto(sec, {"idTransacao"});
      p.tpMeioPgto = ini.Texto(sec, {"tpMeioPgto"});
      p.CNPJReceb = ini.Texto(sec, {"CNPJReceb"});
      p.CNPJBasePSP = ini.Texto(sec, {"CNPJBasePSP"});
    }
  }

  // Only the digits are kept; a value without any digit ends the list.
  void LerAutXML() {
    for (int i = 1; i <= kMaximo2; ++i) {
      const std::string sec = NomeDaSecao("autXML", i, kContadorDoisDigitos);
      const std::string digitos = foundation::FiltrarDigitos(ini.Texto(sec, {"CNPJCPF"}, kFimDaLista));
      if (digitos.empty()) break;
      CTe.autXML.New()->CNPJCPF = digitos;
    }
  }

  void LerFechamento() {
    LerAutXML();
    if (ini.Existe("infRespTec")) {
      const std::string s = "infRespTec";
      TinfRespTec& r = CTe.infRespTec;
      r.CNPJ = ini.Texto(s, {"CNPJ"});
      r.xContato = ini.Texto(s, {"xContato"});
      r.email = ini.Texto(s, {"email"});
      r.fone = ini.Texto(s, {"fone"});
    }
    if (ini.Existe("infCTeSupl")) CTe.infCTeSupl.qrCodCTe = ini.Texto("infCTeSupl", {"qrCodCTe"});
  }

  void LerProcCTe() {
    const std::string s = "procCTe";
    TProcCTe& p = CTe.procCTe;
    p.tpAmb = ini.Codigo(dfe::CodigoParaTipoAmbiente, s, {"tpAmb"}, "");
    p.verAplic = ini.Texto(s, {"verAplic"});
    p.chCTe = ini.Texto(s, {"chCTe"});
    p.dhRecbto = ini.DataHoraSemAjuste(s, {"dhRecbto"});
    p.nProt = ini.Texto(s, {"nProt"});
    p.digVal = ini.Texto(s, {"digVal"});
    p.cStat = ini.Inteiro(s, {"cStat"});
    p.xMotivo = ini.Texto(s, {"xMotivo"});
  }

  // ---- Section sets --------------------------------------------------------------------

  void LerCTe(TqzteTipoCTe tipo) {
    LerToma4();
    LerCompl();
    LerEmit();
    LerRem();
    LerLocColeta();
    LerParte("Exped", CTe.exped, CTe.exped.enderExped);
    LerParte("Receb", CTe.receb, CTe.receb.enderReceb);
    LerDest();
    LerVPrest();
    LerImpostos();
    LerPgtoVinc();
    if (tipo == TqzteTipoCTe::tcNormal || tipo == TqzteTipoCTe::tcSubstituto)
      LerConteudoNormal();
    else if (tipo == TqzteTipoCTe::tcComplemento)
      LerComplemento();
    LerFechamento();
  }

  void LerSimplificado() {
    LerCompl();
    LerEmit();
    LerToma();
    LerCarga(CTe.infCarga);
    LerLinhas();
    LerRodo(CTe.infModal.rodo);
    LerAereo(CTe.infModal.aereo);
    LerAquav(CTe.infModal.aquav);
    LerCobr(CTe.cobr);
    LerInfCteSub(CTe.infCteSub);
    LerImpostos();
    LerPgtoVinc();
    CTe.total.vTPrest = ini.Montante("total", {"vTPrest"});
    CTe.total.vTRec = ini.Montante("total", {"vTRec"});
    LerFechamento();
  }

  void LerCTeOS(TqzteTipoCTe tipo) {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infPercurso", i);
      if (ini.FimDaLista(sec, {"UFPer"})) break;
      CTe.ide.infPercurso.New()->UFPer = ini.Texto(sec, {"UFPer"});
    }
    LerCompl();
    LerEmit();
    LerToma();
    LerVPrest();
    LerImpostos();
    LerPgtoVinc();
    TInfCTeNorm& norm = CTe.infCTeNorm;
    norm.refCTeCanc = ini.Texto("infCTeNorm", {"refCTeCanc"});
    if (tipo == TqzteTipoCTe::tcNormal || tipo == TqzteTipoCTe::tcSubstituto) {
      norm.infServico.xDescServ = ini.Texto("infServico", {"xDescServ"});
      norm.infServico.qCarga = ini.Montante("infServico", {"qCarga"});
      LerDocumentosReferenciados();
      LerSeguros();
      LerRodoOS();
      norm.infCteSub.chCte = ini.Texto("infCteSub", {"chCte"});
      LerCobr(norm.cobr);
      LerGTVeReferenciadas();
    } else if (tipo == TqzteTipoCTe::tcComplemento) {
      LerComplemento();
    }
    LerFechamento();
  }

  void LerGTVe() {
    LerCompl();
    LerEmit();
    LerRem();
    LerDest();
    LerLocal("origem", CTe.origem);
    LerLocal("destino", CTe.destino);
    TdetGTV& det = CTe.detGTV;
    det.qCarga = ini.Real("detGTV", {"qCarga"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infEspecie", i);
      if (ini.FimDaLista(sec, {"vEspecie"})) break;
      TinfEspecieCollectionItem& e = *det.infEspecie.New();
      e.vEspecie = ini.Real(sec, {"vEspecie"});
      e.tpEspecie = ini.Codigo(TextoParaEspecieCTe, sec, {"tpEspecie"}, "0");
      e.tpNumerario = ini.Codigo(TextoParaTipoNumerarioCTe, sec, {"tpNumerario"}, "0");
      e.xMoedaEstr = ini.Texto(sec, {"xMoedaEstr"});
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infVeiculo", i);
      if (ini.FimDaLista(sec, {"placa"})) break;
      TinfVeiculoCollectionItem& v = *det.infVeiculo.New();
      v.placa = ini.Texto(sec, {"placa"});
      v.UF = ini.Texto(sec, {"UF"});
      v.RNTRC = ini.Texto(sec, {"RNTRC"});
    }
    LerFechamento();
  }

  // The origin and destination of a GTV-e.
  void LerLocal(const std::string& s, TEnderEmit& e) {
    LerEndereco(s, e);
    e.fone = ini.Texto(s, {"fone"});
  }

  // ---- Contents of the normal CT-e -----------------------------------------------------

  void LerConteudoNormal() {
    TInfCTeNorm& norm = CTe.infCTeNorm;
    LerCarga(norm.infCarga);
    LerDocumentos(norm.infDoc);
    LerDocumentosAnteriores(norm.docAnt);
    LerRodo(norm.rodo);
    LerAereo(norm.aereo);
    LerAquav(norm.aquav);
    LerFerrov(norm.ferrov);
    LerDuto(norm.duto);
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("veicNovos", i);
      if (ini.FimDaLista(sec, {"chassi"})) break;
      TVeicNovosCollectionItem& v = *norm.veicNovos.New();
      v.chassi = ini.Texto(sec, {"chassi"});
      v.cCor = ini.Texto(sec, {"cCor"});
      v.xCor = ini.Texto(sec, {"xCor"});
      v.cMod = ini.Texto(sec, {"cMod"});
      v.vUnit = ini.Montante(sec, {"vUnit"});
      v.vFrete = ini.Montante(sec, {"vFrete"});
    }
    LerCobr(norm.cobr);
    LerInfCteSub(norm.infCteSub);
    if (ini.Existe("infGlobalizado")) norm.infGlobalizado.xObs = ini.Texto("infGlobalizado", {"xObs"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infCTeMultimodal", i);
      if (ini.FimDaLista(sec, {"chCTeMultimodal"})) break;
      norm.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = ini.Texto(sec, {"chCTeMultimodal"});
    }
  }

  void LerCarga(TInfCarga& c) {
    const std::string s = "infCarga";
    c.vCarga = ini.Montante(s, {"vCarga"});
    c.vCargaAverb = ini.Montante(s, {"vCargaAverb"});
    c.proPred = ini.Texto(s, {"proPred"});
    c.xOutCat = ini.Texto(s, {"xOutCat"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infQ", i);
      if (ini.FimDaLista(sec, {"cUnid"})) break;
      TInfQCollectionItem& q = *c.infQ.New();
      q.cUnid = ini.Codigo(dfe::TextoParaUnidMed, sec, {"cUnid"}, "");
      q.tpMed = ini.Texto(sec, {"tpMed"});
      q.qCarga = ini.Montante(sec, {"qCarga"});
    }
  }

  void LerDocumentos(TInfDoc& doc) {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "infNF" + numero;
      if (ini.FimDaLista(sec, {"mod"})) break;
      TInfNFCollectionItem& nf = *doc.infNF.New();
      nf.modelo = ini.Codigo(StrParaModeloNFCTe, sec, {"mod"}, "");
      nf.nRoma = ini.Texto(sec, {"nRoma"});
      nf.nPed = ini.Texto(sec, {"nPed"});
      nf.serie = ini.Texto(sec, {"serie"});
      nf.nDoc = ini.Texto(sec, {"nDoc"});
      nf.PIN = ini.Texto(sec, {"PIN"});
      nf.dEmi = ini.Data(sec, {"dEmi"});
      nf.vBC = ini.Montante(sec, {"vBC"});
      nf.vICMS = ini.Montante(sec, {"vICMS"});
      nf.vBCST = ini.Montante(sec, {"vBCST"});
      nf.vST = ini.Montante(sec, {"vST"});
      nf.vProd = ini.Montante(sec, {"vProd"});
      nf.vNF = ini.Montante(sec, {"vNF"});
      nf.nPeso = ini.Montante(sec, {"nPeso"});
      nf.nCFOP = ini.Inteiro(sec, {"nCFOP"});
      nf.dPrev = ini.Data(sec, {"dPrev"});
      LerUnidades(numero, nf.infUnidTransp, nf.infUnidCarga);
    }
    for (int i = 1; i <= kMaximoInfNFe; ++i) {
      const std::string numero = NumeroDaSecaoInfNFe(i);
      const std::string sec = "infNFe" + numero;
      if (ini.FimDaLista(sec, {"chave"})) break;
      LerChaveNFe(sec, numero, *doc.infNFe.New());
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "infOutros" + numero;
      if (ini.FimDaLista(sec, {"tpDoc"})) break;
      TInfOutrosCollectionItem& o = *doc.infOutros.New();
      o.tpDoc = ini.Codigo(TextoParaTipoDocumentoCTe, sec, {"tpDoc"}, "");
      o.descOutros = ini.Texto(sec, {"descOutros"});
      o.nDoc = ini.Texto(sec, {"nDoc"});
      o.dEmi = ini.Data(sec, {"dEmi"});
      o.dPrev = ini.Data(sec, {"dPrev"});
      o.vDocFisc = ini.Montante(sec, {"vDocFisc"});
      LerUnidades(numero, o.infUnidTransp, o.infUnidCarga);
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infDCe", i);
      if (ini.FimDaLista(sec, {"chave"})) break;
      doc.infDCe.New()->chave = ini.Texto(sec, {"chave"});
    }
  }

  // An NF-e key carried, with its units under the number it has in the section names.
  void LerChaveNFe(const std::string& sec, const std::string& numero, TInfNFeCollectionItem& nfe) {
    nfe.chave = ini.Texto(sec, {"chave"});
    if (nfe.chave.empty()) nfe.chave = ini.Texto(sec, {"chNFe"});
    nfe.PIN = ini.Texto(sec, {"PIN"});
    nfe.dPrev = ini.Data(sec, {"dPrev"});
    LerUnidades(numero, nfe.infUnidTransp, nfe.infUnidCarga);
  }

  // The transport units of a document (each with its seals and cargo units), then its own
  // cargo units. Documents of the three lists with the same number share these sections.
  void LerUnidades(const std::string& numero, TinfUnidTranspCollection& transporte,
                   TinfUnidCargaCollection& carga) {
    for (int j = 1; j <= kMaximo3; ++j) {
      const std::string numeroDaUnidade = numero + NumeroDaSecao(j);
      const std::string sec = "infUnidTransp" + numeroDaUnidade;
      if (ini.FimDaLista(sec, {"idUnidTransp"})) break;
      TinfUnidTranspCollectionItem& t = *transporte.New();
      t.tpUnidTransp = ini.Codigo(dfe::TextoParaUnidTransp, sec, {"tpUnidTransp"}, "1");
      t.idUnidTransp = ini.Texto(sec, {"idUnidTransp"});
      t.qtdRat = ini.Real(sec, {"qtdRat"});
      LerLacres("lacUnidTransp", numeroDaUnidade, t.lacUnidTransp);
      LerUnidadesDeCarga(numeroDaUnidade, t.infUnidCarga);
    }
    LerUnidadesDeCarga(numero, carga);
  }

  void LerUnidadesDeCarga(const std::string& numero, TinfUnidCargaCollection& carga) {
    for (int k = 1; k <= kMaximo3; ++k) {
      const std::string numeroDaUnidade = numero + NumeroDaSecao(k);
      const std::string sec = "infUnidCarga" + numeroDaUnidade;
      if (ini.FimDaLista(sec, {"idUnidCarga"})) break;
      TinfUnidCargaCollectionItem& c = *carga.New();
      c.tpUnidCarga = ini.Codigo(dfe::TextoParaUnidCarga, sec, {"tpUnidCarga"}, "1");
      c.idUnidCarga = ini.Texto(sec, {"idUnidCarga"});
      c.qtdRat = ini.Real(sec, {"qtdRat"});
      LerLacres("lacUnidCarga", numeroDaUnidade, c.lacUnidCarga);
    }
  }

  void LerLacres(std::string_view prefixo, std::string_view numero, TLacreCollection& lacres) {
    for (int l = 1; l <= kMaximo3; ++l) {
      const std::string sec = NomeDaSecao(prefixo, numero, l);
      if (ini.FimDaLista(sec, {"nLacre"})) break;
      lacres.New()->nLacre = ini.Texto(sec, {"nLacre"});
    }
  }

  // An issuer is "emiDocAnt" or, without that section, "DocAnt"; its paper documents are
  // "idDocAntPap" or, without that section, "idDocAnt".
  void LerDocumentosAnteriores(TDocAnt& docAnt) {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      std::string sec = "emiDocAnt" + numero;
      if (!ini.Existe(sec)) sec = "DocAnt" + numero;
      if (ini.FimDaLista(sec, {"xNome"})) break;
      TEmiDocAntCollectionItem& emi = *docAnt.emiDocAnt.New();
      emi.CNPJCPF = ini.Texto(sec, {"CNPJCPF"});
      emi.IE = ini.Texto(sec, {"IE"});
      emi.UF = ini.Texto(sec, {"UF"});
      emi.xNome = ini.Texto(sec, {"xNome"});

      if (ini.Presente(SecaoDePapel(numero, 1), "nDoc")) {
        TIdDocAntCollectionItem& papeis = *emi.idDocAnt.New();
        for (int j = 1; j <= kMaximo3; ++j) {
          const std::string p = SecaoDePapel(numero, j);
          if (ini.FimDaLista(p, {"nDoc"})) break;
          TIdDocAntPapCollectionItem& pap = *papeis.idDocAntPap.New();
          pap.tpDoc = ini.Codigo(TextoParaTipoDocumentoAnteriorCTe, p, {"tpDoc"}, "");
          pap.serie = ini.Texto(p, {"serie"});
          pap.subser = ini.Texto(p, {"subser"});
          pap.nDoc = ini.Texto(p, {"nDoc"});
          pap.dEmi = ini.Data(p, {"dEmi"});
        }
      }
      if (ini.Presente(NomeDaSecao("idDocAntEle", numero, 1), "chCTe")) {
        TIdDocAntCollectionItem& eletronicos = *emi.idDocAnt.New();
        for (int j = 1; j <= kMaximo3; ++j) {
          const std::string e = NomeDaSecao("idDocAntEle", numero, j);
          if (ini.FimDaLista(e, {"chCTe"})) break;
          eletronicos.idDocAntEle.New()->chCTe = ini.Texto(e, {"chCTe"});
        }
      }
    }
  }

  std::string SecaoDePapel(const std::string& numero, int j) const {
    std::string sec = NomeDaSecao("idDocAntPap", numero, j);
    return ini.Existe(sec) ? sec : NomeDaSecao("idDocAnt", numero, j);
  }

  // ---- Transport modes -----------------------------------------------------------------

  void LerRodo(TRodo& rodo) {
    const std::string s = "Rodo";
    if (ini.Texto(s, {"RNTRC"}).empty()) return;
    rodo.RNTRC = ini.Texto(s, {"RNTRC"});
    rodo.dPrev = ini.Data(s, {"dPrev"});
    if (const std::string lota = ini.Texto(s, {"lota"}, "0"); !lota.empty())
      rodo.lota = ini.Codigo(TextoParaLotacaoCTe, s, {"lota"}, lota);
    rodo.CIOT = ini.Texto(s, {"CIOT"});

    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("Occ", i);
      if (ini.FimDaLista(sec, {"nOcc"})) break;
      TOccCollectionItem& o = *rodo.occ.New();
      o.nOcc = ini.Inteiro(sec, {"nOcc"});
      o.serie = ini.Texto(sec, {"serie"});
      o.dEmi = ini.Data(sec, {"dEmi"});
      o.emiOcc.CNPJ = ini.Texto(sec, {"CNPJ"});
      o.emiOcc.cInt = ini.Texto(sec, {"cInt"});
      o.emiOcc.IE = ini.Texto(sec, {"IE"});
      o.emiOcc.UF = ini.Texto(sec, {"UF"});
      o.emiOcc.fone = ini.Texto(sec, {"fone"});
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("valePed", i);
      if (ini.FimDaLista(sec, {"CNPJForn"})) break;
      TValePedCollectionItem& v = *rodo.valePed.New();
      v.CNPJForn = ini.Texto(sec, {"CNPJForn"});
      v.nCompra = ini.Texto(sec, {"nCompra"});
      v.CNPJPg = ini.Texto(sec, {"CNPJPg"});
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "veic" + numero;
      if (ini.FimDaLista(sec, {"RENAVAM"})) break;
      TVeicCollectionItem& v = *rodo.veic.New();
      v.cInt = ini.Texto(sec, {"cInt"});
      v.RENAVAM = ini.Texto(sec, {"RENAVAM"});
      v.placa = ini.Texto(sec, {"placa"});
      v.UF = ini.Texto(sec, {"UF"});
      v.tara = ini.Inteiro(sec, {"tara"});
      v.capKG = ini.Inteiro(sec, {"capKG"});
      v.capM3 = ini.Inteiro(sec, {"capM3"});
      if (const std::string c = ini.Texto(sec, {"tpProp"}); !c.empty())
        v.tpProp = ini.Codigo(TextoParaTipoPropriedadeCTe, sec, {"tpProp"}, c);
      if (const std::string c = ini.Texto(sec, {"tpVeic"}); !c.empty())
        v.tpVeic = ini.Codigo(TextoParaTipoVeiculoCTe, sec, {"tpVeic"}, c);
      if (const std::string c = ini.Texto(sec, {"tpRod"}); !c.empty()) v.tpRod = ini.Codigo(dfe::TextoParaTipoRodado, sec, {"tpRod"}, c);
      if (const std::string c = ini.Texto(sec, {"tpCar"}); !c.empty()) v.tpCar = ini.Codigo(dfe::TextoParaTipoCarroceria, sec, {"tpCar"}, c);

      std::string dono = "prop" + numero;
      if (!ini.Existe(dono)) dono = sec;
      TProp& p = v.Prop;
      p.CNPJCPF = ini.Texto(dono, {"CNPJ"});
      p.RNTRC = ini.Texto(dono, {"RNTRC"});
      p.xNome = ini.Texto(dono, {"xNome"});
      p.IE = ini.Texto(dono, {"IE"});
      p.UF = ini.Texto(dono, {"PropUF"}, v.UF);
      p.tpProp = ini.Codigo(dfe::TextoParaTpProp, dono, {"ProptpProp", "tpProp"}, "");
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("lacre", i);
      if (ini.FimDaLista(sec, {"nLacre"})) break;
      rodo.lacRodo.New()->nLacre = ini.Texto(sec, {"nLacre"});
    }
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("moto", i);
      if (ini.FimDaLista(sec, {"xNome"})) break;
      TMotoCollectionItem& m = *rodo.moto.New();
      m.xNome = ini.Texto(sec, {"xNome"});
      m.CPF = ini.Texto(sec, {"CPF"});
    }
  }

  void LerAereo(TAereo& a) {
    const std::string s = "aereo";
    if (ini.Texto(s, {"CL"}).empty()) return;
    a.nMinu = ini.Inteiro(s, {"nMinu"});
    a.nOCA = ini.Texto(s, {"nOCA"});
    a.dPrevAereo = ini.Data(s, {"dPrevAereo"});
    a.xLAgEmi = ini.Texto(s, {"xLAgEmi"});
    a.IdT = ini.Texto(s, {"IdT"});
    a.tarifa.CL = ini.Texto(s, {"CL"});
    a.tarifa.cTar = ini.Texto(s, {"cTar"});
    a.tarifa.vTar = ini.Montante(s, {"vTar"});
    a.natCarga.xDime = ini.Texto(s, {"xDime"});
    a.natCarga.cIMP = ini.Texto(s, {"cIMP"});
    // The handling codes are keys of the section itself.
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string chave = NomeDaSecao("cInfManu", i);
      if (ini.FimDaLista(s, {chave})) break;
      a.natCarga.cinfManu.New()->nInfManu = ini.Codigo(TextoParaInfManuCTe, s, {chave}, "");
    }
    // The writer of the form puts "qTotEmb" here and the quantity and unit in "infTotAP".
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "peri" + numero;
      if (ini.FimDaLista(sec, {"nONU"})) break;
      TPeriCollectionItem& p = *a.peri.New();
      p.nONU = ini.Texto(sec, {"nONU"});
      p.xNomeAE = ini.Texto(sec, {"xNomeAE"});
      p.xClaRisco = ini.Texto(sec, {"xClaRisco"});
      p.grEmb = ini.Texto(sec, {"grEmb"});
      p.qTotProd = ini.Texto(sec, {"qTotProd"});
      p.qVolTipo = ini.Texto(sec, {"qVolTipo"});
      p.pontoFulgor = ini.Texto(sec, {"pontoFulgor"});
      p.qTotEmb = ini.Texto(sec, {"qTotEmb"});
      const std::string totais = "infTotAP" + numero;
      if (!ini.Presente(sec, "qTotProd") && ini.Presente(totais, "qTotProd"))
        p.qTotProd = ini.Texto(totais, {"qTotProd"});
      if (ini.Presente(totais, "uniAP")) p.uniAP = ini.Codigo(TextoParaUniMedCTe, totais, {"uniAP"}, "");
    }
  }

  void LerAquav(TAquav& a) {
    const std::string s = "aquav";
    if (ini.Texto(s, {"xNavio"}).empty()) return;
    a.vPrest = ini.Montante(s, {"vPrest"});
    a.vAFRMM = ini.Montante(s, {"vAFRMM"});
    a.nBooking = ini.Texto(s, {"nBooking"}, "0");
    a.nCtrl = ini.Texto(s, {"nCtrl"});
    a.xNavio = ini.Texto(s, {"xNavio"});
    a.nViag = ini.Texto(s, {"nViag"});
    a.direc = ini.Codigo(TextoParaDirecaoCTe, s, {"direc"}, "");
    a.prtEmb = ini.Texto(s, {"prtEmb"});
    a.prtTrans = ini.Texto(s, {"prtTrans"});
    a.prtDest = ini.Texto(s, {"prtDest"});
    a.tpNav = ini.Codigo(dfe::TextoParaTipoNavegacao, s, {"tpNav"}, "");
    a.irin = ini.Texto(s, {"irin"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("balsa", i);
      if (ini.FimDaLista(sec, {"xBalsa"})) break;
      a.balsa.New()->xBalsa = ini.Texto(sec, {"xBalsa"});
    }
  }

  // The keys of layout 2.00 ("idTrem", the wagons) or of the later ones ("chCTeFerroOrigem"),
  // by the configured version.
  void LerFerrov(TFerrov& f) {
    const std::string s = "ferrov";
    if (ini.Texto(s, {"tpTraf"}).empty()) return;
    const bool ve200 = Leitor.VersaoDF == TVersaoCTe::ve200;
    f.tpTraf = ini.Codigo(TextoParaTipoTrafegoCTe, s, {"tpTraf"}, "");
    f.fluxo = ini.Texto(s, {"fluxo"}, "0");
    if (ve200) f.idTrem = ini.Texto(s, {"idTrem"}, "0");
    f.trafMut.respFat = ini.Codigo(TextoParaTrafegoMutuoCTe, s, {"respFat"}, "");
    f.trafMut.ferrEmi = ini.Codigo(TextoParaTrafegoMutuoCTe, s, {"ferrEmi"}, "");
    f.vFrete = ini.Montante(s, {"vFrete"});
    if (!ve200) f.trafMut.chCTeFerroOrigem = ini.Texto(s, {"chCTeFerroOrigem"});

    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("ferroEnv", i);
      if (ini.FimDaLista(sec, {"CNPJ"})) break;
      TFerroEnvCollectionItem& e = *f.ferroEnv.New();
      e.CNPJ = ini.Texto(sec, {"CNPJ"});
      e.IE = ini.Texto(sec, {"IE"});
      e.xNome = ini.Texto(sec, {"xNome"});
      LerEndereco(sec, e.enderFerro);
    }
    if (!ve200) return;
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("detVag", i);
      if (ini.FimDaLista(sec, {"nVag"})) break;
      TDetVagCollectionItem& v = *f.detVag.New();
      v.nVag = ini.InteiroEstrito(sec, {"nVag"});
      v.cap = ini.Montante(sec, {"cap"});
      v.tpVag = ini.Texto(sec, {"tpVag"});
      v.pesoR = ini.Montante(sec, {"pesoR"});
      v.pesoBC = ini.Montante(sec, {"pesoBC"});
    }
  }

  void LerDuto(TDuto& d) {
    const std::string s = "duto";
    if (ini.Texto(s, {"dIni"}).empty()) return;
    d.vTar = ini.Montante(s, {"vTar"});
    d.dIni = ini.Data(s, {"dIni"});
    d.dFim = ini.Data(s, {"dFim"});
    d.classDuto = ini.Codigo(StrParaClassDuto, s, {"classDuto"}, "");
    d.tpContratacao = ini.Codigo(StrParaTipoContratacao, s, {"tpContratacao"}, "");
    d.codPontoEntrada = ini.Texto(s, {"codPontoEntrada"});
    d.codPontoSaida = ini.Texto(s, {"codPontoSaida"});
    d.nContrato = ini.Texto(s, {"nContrato"});
  }

  // ---- Billing and substitution --------------------------------------------------------

  void LerCobr(TCobr& c) {
    const std::string s = "cobr";
    c.fat.nFat = ini.Texto(s, {"nFat"});
    c.fat.vOrig = ini.Montante(s, {"vOrig"});
    c.fat.vDesc = ini.Montante(s, {"vDesc"});
    c.fat.vLiq = ini.Montante(s, {"vLiq"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("dup", i);
      if (ini.FimDaLista(sec, {"nDup"})) break;
      TDupCollectionItem& d = *c.dup.New();
      d.nDup = ini.Texto(sec, {"nDup"});
      d.dVenc = ini.Data(sec, {"dVenc"});
      d.vDup = ini.Montante(sec, {"vDup"});
    }
  }

  void LerInfCteSub(TInfCteSub& sub) {
    const std::string s = "infCteSub";
    if (ini.Texto(s, {"chCte"}).empty()) return;
    sub.chCte = ini.Texto(s, {"chCte"});
    sub.indAlteraToma = ini.Codigo(dfe::TextoParaIndicador, s, {"indAlteraToma"}, "0");
    const std::string t = "tomaICMS";
    if (!ini.Existe(t)) return;
    TTomaICMS& toma = sub.tomaICMS;
    toma.refNFe = ini.Texto(t, {"refNFe"});
    toma.refNF.CNPJCPF = ini.Texto(t, {"CNPJ"});
    toma.refNF.modelo = ini.Texto(t, {"mod"});
    toma.refNF.serie = ini.Inteiro(t, {"serie"});
    toma.refNF.subserie = ini.Inteiro(t, {"subserie"});
    toma.refNF.nro = ini.Inteiro(t, {"nro"});
    toma.refNF.valor = ini.Montante(t, {"valor"});
    toma.refNF.dEmi = ini.Data(t, {"dEmi"});
    toma.refCte = ini.Texto(t, {"refCte"});
    sub.tomaNaoICMS.refCteAnu = sub.refCteAnu = ini.Texto(t, {"refCteAnu"});
  }

  // ---- Complement ----------------------------------------------------------------------

  // The single complemented key and the first element of the list share infCteComp01.
  void LerComplemento() {
    const std::string primeira = NomeDaSecao("infCteComp", 1, kContadorDoisDigitos);
    if (ini.Existe(primeira)) CTe.infCteComp.chave = ini.Texto(primeira, {"chCte", "chave"});
    for (int i = 1; i <= kMaximo2; ++i) {
      const std::string sec = NomeDaSecao("infCteComp", i, kContadorDoisDigitos);
      if (ini.FimDaLista(sec, {"chCte", "chave"})) break;
      CTe.infCteComp10.New()->chCTe = ini.Texto(sec, {"chCte", "chave"});
    }
  }

  // ---- CT-e OS -------------------------------------------------------------------------

  // A document with a BP-e key keeps only that key.
  void LerDocumentosReferenciados() {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string sec = NomeDaSecao("infDocRef", i);
      if (ini.FimDaLista(sec, {"nDoc", "chBPe"})) break;
      TinfDocRefCollectionItem& d = *CTe.infCTeNorm.infDocRef.New();
      if (!ini.Texto(sec, {"chBPe"}).empty()) {
        d.chBPe = ini.Texto(sec, {"nDoc", "chBPe"});
        continue;
      }
      d.nDoc = ini.Texto(sec, {"nDoc"});
      d.serie = ini.Texto(sec, {"serie"});
      d.subserie = ini.Texto(sec, {"subserie"});
      d.dEmi = ini.Data(sec, {"dEmi"});
      d.vDoc = ini.Montante(sec, {"vDoc"});
    }
  }

  // "seg", or "infSeg" as the writer of the form names the family.
  void LerSeguros() {
    for (int i = 1; i <= kMaximo3; ++i) {
      std::string sec = NomeDaSecao("seg", i);
      if (!ini.Existe(sec)) sec = NomeDaSecao("infSeg", i);
      if (ini.FimDaLista(sec, {"respSeg"})) break;
      TSegCollectionItem& s = *CTe.infCTeNorm.seg.New();
      s.respSeg = ini.Codigo(TextoParaRespSeguroCTe, sec, {"respSeg"}, "");
      s.xSeg = ini.Texto(sec, {"xSeg"});
      s.nApol = ini.Texto(sec, {"nApol"});
      s.nAver = ini.Texto(sec, {"nAver"});
      s.vCarga = ini.Montante(sec, {"vCarga"});
    }
  }

  // The model holds one vehicle: every section of the family goes into it, the last wins.
  void LerRodoOS() {
    const std::string s = "RodoOS";
    if (ini.Texto(s, {"TAF"}).empty() && ini.Texto(s, {"NroRegEstadual"}).empty()) return;
    TRodoOS& r = CTe.infCTeNorm.rodoOS;
    r.TAF = ini.Texto(s, {"TAF"});
    r.NroRegEstadual = ini.Texto(s, {"NroRegEstadual"});
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "veic" + numero;
      if (ini.FimDaLista(sec, {"placa"})) break;
      TVeicOS& v = r.veic;
      v.placa = ini.Texto(sec, {"placa"});
      v.RENAVAM = ini.Texto(sec, {"RENAVAM"});
      v.UF = ini.Texto(sec, {"UF"});
      std::string dono = "prop" + numero;
      if (!ini.Existe(dono)) dono = sec;
      TPropOS& p = v.prop;
      p.CNPJCPF = ini.Texto(dono, {"CNPJCPF"});
      p.TAF = ini.Texto(dono, {"TAF"});
      p.NroRegEstadual = ini.Texto(dono, {"NroRegEstadual"});
      p.xNome = ini.Texto(dono, {"xNome"});
      p.IE = ini.Texto(dono, {"IE"});
      p.UF = ini.Texto(dono, {"propUF", "UF"});
      p.tpProp = ini.Codigo(dfe::TextoParaTpProp, dono, {"ProptpProp", "tpProp"}, "");
    }
    const std::string f = "infFretamento";
    if (ini.Existe(f)) {
      r.infFretamento.tpFretamento = ini.Codigo(TextoParaTipoFretamentoCTe, f, {"tpFretamento"}, "1");
      r.infFretamento.dhViagem = ini.Data(f, {"dhViagem"});
    }
  }

  void LerGTVeReferenciadas() {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string numero = NumeroDaSecao(i);
      const std::string sec = "infGTVe" + numero;
      if (ini.FimDaLista(sec, {"chCTe"})) break;
      TinfGTVeCollectionItem& g = *CTe.infCTeNorm.infGTVe.New();
      g.chCTe = ini.Texto(sec, {"chCTe"});
      for (int j = 1; j <= kMaximo3; ++j) {
        const std::string c = NomeDaSecao("infGTVeComp", numero, j);
        if (ini.FimDaLista(c, {"vComp"})) break;
        TinfGTVeCompCollectionItem& comp = *g.Comp.New();
        comp.vComp = ini.Montante(c, {"vComp"});
        comp.tpComp = ini.Codigo(TextoParaComponenteGTVe, c, {"tpComp"}, "0");
        comp.xComp = ini.Texto(c, {"xComp"});
      }
    }
  }

  // ---- Simplified CT-e -----------------------------------------------------------------

  void LerLinhas() {
    for (int i = 1; i <= kMaximo3; ++i) {
      const std::string linha = NumeroDaSecao(i);
      const std::string sec = "det" + linha;
      if (ini.FimDaLista(sec, {"cMunIni"})) break;
      TdetCollectionItem& det = *CTe.det.New();
      det.cMunIni = ini.Inteiro(sec, {"cMunIni"});
      det.cMunFim = ini.Inteiro(sec, {"cMunFim"});
      det.xMunIni = ini.Texto(sec, {"xMunIni"});
      det.xMunFim = ini.Texto(sec, {"xMunFim"});
      det.vPrest = ini.Montante(sec, {"vPrest"});
      det.vRec = ini.Montante(sec, {"vRec"});
      LerComponentes(linha, "Comp", det.Comp);
      for (int j = 1; j <= kMaximo3; ++j) {
        const std::string numero = linha + NumeroDaSecao(j);
        const std::string n = "infNFe" + numero;
        if (ini.FimDaLista(n, {"chave", "chNFe"})) break;
        LerChaveNFe(n, numero, *det.infNFe.New());
      }
      for (int j = 1; j <= kMaximo3; ++j) {
        const std::string numero = linha + NumeroDaSecao(j);
        const std::string a = "infDocAnt" + numero;
        if (ini.FimDaLista(a, {"chCTe"})) break;
        TinfDocAntCollectionItem& ant = *det.infdocAnt.New();
        ant.chCTe = ini.Texto(a, {"chCTe"});
        ant.tpPrest = ini.Codigo(TextoParaTipoPrestacaoCTe, a, {"tpPrest"}, "1");
        for (int k = 1; k <= kMaximo3; ++k) {
          const std::string p = NomeDaSecao("infNFeTranspParcial", numero, k);
          if (ini.FimDaLista(p, {"chNFe"})) break;
          ant.infNFeTranspParcial.New()->chNFe = ini.Texto(p, {"chNFe"});
        }
      }
    }
  }

  const TFormularioCTeIni& ini;
  TCTe& CTe;
  const TCTeIniReader& Leitor;
};

}  // namespace

bool TCTeIniReader::LerIni(std::string_view AIniString) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  const TFormularioCTeIni formulario(ini);
  TLeitura(formulario, *CTe, *this).Ler();
  return true;
}

}  // namespace orvo::cte
