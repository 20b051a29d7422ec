// cte/ini/cte_ini_writer.cpp — a TCTe written as the INI text form: the key check, the frame
// sections, the set of the model and type, the processing data, and the text itself.
#include "cte/ini/cte_ini_writer.h"

#include <string>
#include <string_view>

#include "cte/cte_exceptions.h"
#include "cte/ini/cte_ini_formulario.h"
#include "cte/model/cte_classes.h"
#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_math.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::cte {

namespace {

constexpr const char* kChaveInvalida = "CTe Inconsistente para gerar INI. Chave Inválida.";

const int kMaximo3 = MaximoDoContador(kContadorTresDigitos);
const int kMaximo2 = MaximoDoContador(kContadorDoisDigitos);

// A list longer than its counter can name would reuse section names and lose elements.
void ConferirLimite(int quantidade, int maximo, std::string_view grupo) {
  if (quantidade > maximo)
    throw EOrvoCTeException("CTe Inconsistente para gerar INI. Grupo " + std::string(grupo) + " com mais de " +
                            std::to_string(maximo) + " ocorrências.");
}

// Each section, in the order of its first write, as its name between brackets and its key
// lines, every line ended by CR LF and no empty line between sections. The sections are
// taken one at a time, so a form of thousands of sections never holds a second copy of
// itself as a list of lines.
// `tamanho` is an upper bound of the text's size: the room is taken once.
std::string TextoDoIni(const rtl::TMemIniFile& ini, size_t tamanho) {
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  rtl::TStringList linhas;
  std::string texto;
  texto.reserve(tamanho);
  for (const std::string& secao : secoes) {
    texto.append(1, '[').append(secao).append("]\r\n");
    ini.ReadSectionValues(secao, linhas);
    for (const std::string& linha : linhas) texto.append(linha).append("\r\n");
  }
  return texto;
}

class TEscrita {
 public:
  explicit TEscrita(const TCTe& cte) : CTe(cte) {
    bool ok = false;
    Versao = NumeroParaVersaoCTe(ok, cte.infCTe.versao);
    if (!ok) Versao = TVersaoCTe::ve200;
  }

  std::string Escrever() {
    Texto("infCTe", "versao", VersaoCTeParaTexto(Versao));
    EscreverIde();
    const int modelo = CTe.ide.modelo;
    const TqzteTipoCTe tipo = CTe.ide.tpCTe;
    if (modelo == 57 && (tipo == TqzteTipoCTe::tcCTeSimp || tipo == TqzteTipoCTe::tcSubstCTeSimpl))
      EscreverSimplificado();
    else if (modelo == 57)
      EscreverCTe(tipo);
    else if (modelo == 67)
      EscreverCTeOS(tipo);
    else if (modelo == 64)
      EscreverGTVe();
    if (CTe.procCTe.cStat != 0) EscreverProcCTe();
    return TextoDoIni(ini, FTamanho);
  }

 private:
  // ---- Keys by their forms ---------------------------------------------------------------

  void Texto(const std::string& s, std::string_view chave, std::string_view valor) {
    ini.WriteString(s, chave, valor);
    FTamanho += s.size() + chave.size() + valor.size() + 8;  // the key line, and its section's line at most
  }
  void Inteiro(const std::string& s, std::string_view chave, int valor) { Texto(s, chave, TextoDoInteiro(valor)); }
  // A CEP as its eight digits (São Paulo's start with a zero); none stays 0.
  void CEP(const std::string& s, int valor) {
    Texto(s, "CEP", valor == 0 ? std::string("0") : foundation::InteiroComZeros(valor, 8));
  }
  void Montante(const std::string& s, std::string_view chave, Currency valor) {
    Texto(s, chave, TextoDoMontante(valor));
  }
  void Real(const std::string& s, std::string_view chave, double valor) { Texto(s, chave, TextoDoReal(valor)); }
  // An amount written in the general format of reals (the same text for four decimals).
  void MontanteComoReal(const std::string& s, std::string_view chave, Currency valor) {
    Real(s, chave, valor.ToDouble());
  }
  void Data(const std::string& s, std::string_view chave, TDateTime valor) { Texto(s, chave, TextoDaData(valor)); }
  void DataHora(const std::string& s, std::string_view chave, TDateTime valor) {
    Texto(s, chave, TextoDaDataHora(valor));
  }
  void Hora(const std::string& s, std::string_view chave, TDateTime valor) { Texto(s, chave, TextoDaHora(valor)); }

  bool SecaoExiste(const std::string& s) const { return ini.SectionExists(s); }
  bool Simplificado() const {
    return CTe.ide.modelo == 57 &&
           (CTe.ide.tpCTe == TqzteTipoCTe::tcCTeSimp || CTe.ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl);
  }

  // ---- Frame -------------------------------------------------------------------------------

  void EscreverIde() {
    const TIde& ide = CTe.ide;
    const std::string s = "ide";
    const bool simplificado = Simplificado();
    Inteiro(s, "cCT", ide.cCT);
    Inteiro(s, "CFOP", ide.CFOP);
    Texto(s, "natOp", ide.natOp);
    Texto(s, "forPag", FormaPagamentoCTeParaTexto(ide.forPag));
    Inteiro(s, "mod", ide.modelo);
    Inteiro(s, "serie", ide.serie);
    Inteiro(s, "nCT", ide.nCT);
    DataHora(s, "dhEmi", ide.dhEmi);
    Texto(s, "tpImp", dfe::TipoImpressaoParaTexto(ide.tpImp));
    Texto(s, "tpEmis", dfe::TipoEmissaoParaCodigo(ide.tpEmis));
    Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(ide.tpAmb));
    Texto(s, "procEmi", dfe::ProcessoEmissaoParaTexto(ide.procEmi));
    Texto(s, "verProc", ide.verProc);
    DataHora(s, "dhCont", ide.dhCont);
    Texto(s, "xJust", ide.xJust);
    Texto(s, "tpCTe", TipoCTeParaTexto(ide.tpCTe));
    Texto(s, "refCTe", ide.refCTe);
    Inteiro(s, "cMunEnv", ide.cMunEnv);
    Texto(s, "xMunEnv", ide.xMunEnv);
    Texto(s, "UFEnv", ide.UFEnv);
    Texto(s, "modal", dfe::ModalParaTexto(ide.modal));
    Texto(s, "tpServ", TipoServicoCTeParaTexto(ide.tpServ));
    if (!simplificado) {
      Inteiro(s, "cMunIni", ide.cMunIni);
      Texto(s, "xMunIni", ide.xMunIni);
    }
    Texto(s, "UFIni", ide.UFIni);
    if (!simplificado) {
      Inteiro(s, "cMunFim", ide.cMunFim);
      Texto(s, "xMunFim", ide.xMunFim);
    }
    Texto(s, "UFFim", ide.UFFim);
    Texto(s, "retira", RetiraCTeParaTexto(ide.retira));
    Texto(s, "xDetRetira", ide.xDetRetira);
    if (!simplificado) {
      Texto(s, "indGlobalizado", dfe::IndicadorParaTexto(ide.indGlobalizado));
      Texto(s, "indIEToma", dfe::IndIEDestParaTexto(ide.indIEToma));
    }
    Inteiro(s, "cUF", ide.cUF);
    if (ide.modelo == 64) {
      DataHora(s, "dhSaidaOrig", ide.dhSaidaOrig);
      DataHora(s, "dhChegadaDest", ide.dhChegadaDest);
    }
    const TgCompraGovReduzido& gov = ide.gCompraGov;
    if (gov.pRedutor > 0) {
      Texto(s, "tpEnteGov", dfe::TpEnteGovParaTexto(gov.tpEnteGov));
      Real(s, "pRedutor", gov.pRedutor);
      Texto(s, "tpOperGov", dfe::TpOperGovParaTexto(gov.tpOperGov));
    }

    if (ide.modelo != 64 && ide.modelo != 67) Texto("toma3", "toma", TomadorCTeParaTexto(ide.toma03.Toma));

    if (gov.pRedutor > 0) {
      ConferirLimite(gov.refDFe.Count(), kMaximo3, "refDFe");
      for (int i = 0; i < gov.refDFe.Count(); ++i)
        Texto(NomeDaSecao("refDFe", i + 1), "refDFeAnt", gov.refDFe[i]->refDFeAnt);
    }
  }

  void EscreverToma4() {
    const TToma4& t = CTe.ide.toma4;
    const std::string s = "toma4";
    // The role ("4", other) that the XML's taker group carries; without it the text reads back
    // as the sender's role.
    Texto(s, "toma", TomadorCTeParaTexto(t.toma));
    Texto(s, "CNPJCPF", t.CNPJCPF);
    Texto(s, "IE", t.IE);
    Texto(s, "xNome", t.xNome);
    Texto(s, "xFant", t.xFant);
    Texto(s, "fone", t.fone);
    const TEndereco& e = t.enderToma;
    Texto(s, "xLgr", e.xLgr);
    Texto(s, "nro", e.nro);
    Texto(s, "xCpl", e.xCpl);
    Texto(s, "xBairro", e.xBairro);
    Inteiro(s, "cMun", e.cMun);
    Texto(s, "xMun", e.xMun);
    CEP(s, e.CEP);
    Texto(s, "UF", e.UF);
    Inteiro(s, "cPais", e.cPais);
    Texto(s, "xPais", e.xPais);
    Texto(s, "email", t.email);
  }

  // "compl" with its passage points and observations.
  void EscreverCompl() {
    const TCompl& c = CTe.compl_;
    const std::string s = "compl";
    Texto(s, "xCaracAd", c.xCaracAd);
    Texto(s, "xCaracSer", c.xCaracSer);
    Texto(s, "xEmi", c.xEmi);
    Texto(s, "xOrig", c.fluxo.xOrig);
    Texto(s, "xDest", c.fluxo.xDest);
    Texto(s, "xRota", c.fluxo.xRota);

    const TEntrega& ent = c.Entrega;
    Texto(s, "TipoData", TipoDataPeriodoCTeParaTexto(ent.TipoData));
    switch (ent.TipoData) {
      case TqzteTipoDataPeriodo::tdSemData:
        Texto(s, "tpPer", TipoDataPeriodoCTeParaTexto(ent.semData.tpPer));
        break;
      case TqzteTipoDataPeriodo::tdNaData:
      case TqzteTipoDataPeriodo::tdAteData:
      case TqzteTipoDataPeriodo::tdApartirData:
        Texto(s, "tpPer", TipoDataPeriodoCTeParaTexto(ent.comData.tpPer));
        Data(s, "dProg", ent.comData.dProg);
        break;
      case TqzteTipoDataPeriodo::tdNoPeriodo:
        Texto(s, "tpPer", TipoDataPeriodoCTeParaTexto(ent.noPeriodo.tpPer));
        DataHora(s, "dIni", ent.noPeriodo.dIni);
        DataHora(s, "dFim", ent.noPeriodo.dFim);
        break;
      case TqzteTipoDataPeriodo::tdNaoInformado:
        break;
    }
    Texto(s, "TipoHora", TipoHorarioIntervaloCTeParaTexto(ent.TipoHora));
    switch (ent.TipoHora) {
      case TqzteTipoHorarioIntervalo::thSemHorario:
        Texto(s, "tpHor", TipoHorarioIntervaloCTeParaTexto(ent.semHora.tpHor));
        break;
      case TqzteTipoHorarioIntervalo::thNoHorario:
      case TqzteTipoHorarioIntervalo::thAteHorario:
      case TqzteTipoHorarioIntervalo::thApartirHorario:
        Texto(s, "tpHor", TipoHorarioIntervaloCTeParaTexto(ent.comHora.tpHor));
        Hora(s, "hProg", ent.comHora.hProg);
        break;
      case TqzteTipoHorarioIntervalo::thNoIntervalo:
        Texto(s, "tpHor", TipoHorarioIntervaloCTeParaTexto(ent.noInter.tpHor));
        Hora(s, "hIni", ent.noInter.hIni);
        Hora(s, "hFim", ent.noInter.hFim);
        break;
      case TqzteTipoHorarioIntervalo::thNaoInformado:
        break;
    }
    Texto(s, "origCalc", c.origCalc);
    Texto(s, "destCalc", c.destCalc);
    Texto(s, "xObs", c.xObs);

    ConferirLimite(c.fluxo.pass.Count(), kMaximo3, "pass");
    for (int i = 0; i < c.fluxo.pass.Count(); ++i)
      Texto(NomeDaSecao("PASS", i + 1), "xPass", c.fluxo.pass[i]->xPass);
    EscreverObservacoes("ObsCont", c.ObsCont);
    EscreverObservacoes("ObsFisco", c.ObsFisco);
  }

  void EscreverObservacoes(std::string_view prefixo, const TObsContCollection& lista) {
    ConferirLimite(lista.Count(), kMaximo3, prefixo);
    for (int i = 0; i < lista.Count(); ++i) {
      const std::string sec = NomeDaSecao(prefixo, i + 1);
      Texto(sec, "xCampo", lista[i]->xCampo);
      Texto(sec, "xTexto", lista[i]->xTexto);
    }
  }

  // The street, number, complement, district, municipality, postal code and state.
  template <class TEnder>
  void EscreverEndereco(const std::string& s, const TEnder& e) {
    Texto(s, "xLgr", e.xLgr);
    Texto(s, "nro", e.nro);
    Texto(s, "xCpl", e.xCpl);
    Texto(s, "xBairro", e.xBairro);
    Inteiro(s, "cMun", e.cMun);
    Texto(s, "xMun", e.xMun);
    CEP(s, e.CEP);
    Texto(s, "UF", e.UF);
  }

  void EscreverEmit() {
    const TEmit& e = CTe.emit;
    const std::string s = "emit";
    Texto(s, "CNPJ", e.CNPJ);
    Texto(s, "IE", e.IE);
    Texto(s, "xNome", e.xNome);
    Texto(s, "xFant", e.xFant);
    Texto(s, "CRT", CRTCTeParaTexto(e.CRT));
    EscreverEndereco(s, e.enderEmit);
    Texto(s, "fone", e.enderEmit.fone);
  }

  // The sender's country goes under "PaisCod" and "Pais", its e-mail under "Email".
  void EscreverRem() {
    const TRem& r = CTe.rem;
    const std::string s = "rem";
    Texto(s, "CNPJCPF", r.CNPJCPF);
    Texto(s, "IE", r.IE);
    Texto(s, "xNome", r.xNome);
    Texto(s, "xFant", r.xFant);
    Texto(s, "fone", r.fone);
    EscreverEndereco(s, r.enderReme);
    Inteiro(s, "PaisCod", r.enderReme.cPais);
    Texto(s, "Pais", r.enderReme.xPais);
    Texto(s, "Email", r.email);
  }

  void EscreverLocColeta() {
    const TLocColeta& l = CTe.rem.locColeta;
    const std::string s = "locColeta";
    Texto(s, "CNPJCPF", l.CNPJCPF);
    Texto(s, "xNome", l.xNome);
    Texto(s, "xLgr", l.xLgr);
    Texto(s, "nro", l.nro);
    Texto(s, "xCpl", l.xCpl);
    Texto(s, "xBairro", l.xBairro);
    Inteiro(s, "cMun", l.cMun);
    Texto(s, "xMun", l.xMun);
    Texto(s, "UF", l.UF);
  }

  // The shipper, the receiver and the recipient.
  template <class TParte>
  void EscreverParte(const std::string& s, const TParte& p, const TEndereco& e) {
    Texto(s, "CNPJCPF", p.CNPJCPF);
    Texto(s, "IE", p.IE);
    Texto(s, "xNome", p.xNome);
    Texto(s, "fone", p.fone);
    EscreverEndereco(s, e);
    Inteiro(s, "cPais", e.cPais);
    Texto(s, "xPais", e.xPais);
  }

  // The taker of a CT-e OS or a simplified CT-e.
  void EscreverToma() {
    const TToma& t = CTe.toma;
    const std::string s = "toma";
    // The taker's role and registration indicator, which the reader takes from this section.
    Texto(s, "toma", TomadorCTeParaTexto(t.Toma));
    Texto(s, "indIEToma", dfe::IndIEDestParaTexto(t.indIEToma));
    Texto(s, "CNPJCPF", t.CNPJCPF);
    Texto(s, "IE", t.IE);
    Texto(s, "xNome", t.xNome);
    Texto(s, "xFant", t.xFant);
    Texto(s, "fone", t.fone);
    EscreverEndereco(s, t.enderToma);
    Inteiro(s, "cPais", t.enderToma.cPais);
    Texto(s, "xPais", t.enderToma.xPais);
  }

  void EscreverVPrest() {
    Montante("vPrest", "vTPrest", CTe.vPrest.vTPrest);
    Montante("vPrest", "vRec", CTe.vPrest.vRec);
  }

  void EscreverComponentes(const TCompCollection& lista) {
    ConferirLimite(lista.Count(), kMaximo3, "Comp");
    for (int i = 0; i < lista.Count(); ++i) {
      const std::string sec = NomeDaSecao("Comp", i + 1);
      Texto(sec, "xNome", lista[i]->xNome);
      Montante(sec, "vComp", lista[i]->vComp);
    }
  }

  // ---- Taxes -------------------------------------------------------------------------------

  void EscreverImpostos() {
    const TImp& imp = CTe.imp;
    Montante("Imp", "vTotTrib", imp.vTotTrib);
    Texto("Imp", "infAdFisco", imp.infAdFisco);
    Real("Imp", "vTotDFe", imp.vTotDFe);

    // Each situation group by its own code; the codes for other states, partition and
    // retention are written as their base code.
    const TICMS& icms = imp.ICMS;
    if (icms.ICMS00.CST == TCSTIcms::cst00) {
      const TCST00& g = icms.ICMS00;
      const std::string s = "ICMS00";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Montante(s, "vBC", g.vBC);
      Montante(s, "pICMS", g.pICMS);
      Montante(s, "vICMS", g.vICMS);
    }
    if (icms.ICMS20.CST == TCSTIcms::cst20) {
      const TCST20& g = icms.ICMS20;
      const std::string s = "ICMS20";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Montante(s, "pRedBC", g.pRedBC);
      Montante(s, "vBC", g.vBC);
      Montante(s, "pICMS", g.pICMS);
      Montante(s, "vICMS", g.vICMS);
      Texto(s, "vICMSDeson", TextoDoRealComoMontante(g.vICMSDeson));
      Texto(s, "cBenef", g.cBenef);
    }
    const TCSTIcms cst45 = icms.ICMS45.CST;
    if (cst45 == TCSTIcms::cst40 || cst45 == TCSTIcms::cst41 || cst45 == TCSTIcms::cst45 ||
        cst45 == TCSTIcms::cst51) {
      const TCST45& g = icms.ICMS45;
      const std::string s = "ICMS45";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Texto(s, "vICMSDeson", TextoDoRealComoMontante(g.vICMSDeson));
      Texto(s, "cBenef", g.cBenef);
    }
    if (icms.ICMS60.CST == TCSTIcms::cst60) {
      const TCST60& g = icms.ICMS60;
      const std::string s = "ICMS60";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Montante(s, "vBCSTRet", g.vBCSTRet);
      Montante(s, "vICMSSTRet", g.vICMSSTRet);
      Montante(s, "pICMSSTRet", g.pICMSSTRet);
      Montante(s, "vCred", g.vCred);
      Texto(s, "vICMSDeson", TextoDoRealComoMontante(g.vICMSDeson));
      Texto(s, "cBenef", g.cBenef);
    }
    if (icms.ICMS90.CST == TCSTIcms::cst90) {
      const TCST90& g = icms.ICMS90;
      const std::string s = "ICMS90";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Montante(s, "pRedBC", g.pRedBC);
      Montante(s, "vBC", g.vBC);
      Montante(s, "pICMS", g.pICMS);
      Montante(s, "vICMS", g.vICMS);
      Montante(s, "vCred", g.vCred);
      Texto(s, "vICMSDeson", TextoDoRealComoMontante(g.vICMSDeson));
      Texto(s, "cBenef", g.cBenef);
    }
    // A document read from its XML holds the group's tag code (90) as its CST and marks the
    // other state's ICMS in SituTrib alone; either way the group is the document's ICMS.
    if (icms.ICMSOutraUF.CST == TCSTIcms::cstICMSOutraUF || icms.SituTrib == TCSTIcms::cstICMSOutraUF) {
      const TICMSOutraUF& g = icms.ICMSOutraUF;
      const std::string s = "ICMSOutraUF";
      Texto(s, "CST", dfe::CSTIcmsParaTag(g.CST));
      Montante(s, "pRedBCOutraUF", g.pRedBCOutraUF);
      Montante(s, "vBCOutraUF", g.vBCOutraUF);
      Montante(s, "pICMSOutraUF", g.pICMSOutraUF);
      Montante(s, "vICMSOutraUF", g.vICMSOutraUF);
      Texto(s, "vICMSDeson", TextoDoRealComoMontante(g.vICMSDeson));
      Texto(s, "cBenef", g.cBenef);
    }
    // The reader takes an ICMS section only with its "CST", so the Simples Nacional group
    // carries the tag code of its CST (always 90) before "indSN".
    if (icms.ICMSSN.indSN == 1 && icms.SituTrib == TCSTIcms::cstICMSSN) {
      Texto("ICMSSN", "CST", "90");
      Inteiro("ICMSSN", "indSN", 1);
    }

    const TICMSUFFim& f = imp.ICMSUFFim;
    const std::string s = "ICMSUFFim";
    MontanteComoReal(s, "vBCUFFim", f.vBCUFFim);
    MontanteComoReal(s, "pFCPUFFim", f.pFCPUFFim);
    MontanteComoReal(s, "pICMSUFFim", f.pICMSUFFim);
    MontanteComoReal(s, "pICMSInter", f.pICMSInter);
    MontanteComoReal(s, "pICMSInterPart", f.pICMSInterPart);
    MontanteComoReal(s, "vFCPUFFim", f.vFCPUFFim);
    MontanteComoReal(s, "vICMSUFFim", f.vICMSUFFim);
    MontanteComoReal(s, "vICMSUFIni", f.vICMSUFIni);

    if (CTe.ide.modelo == 67) {
      const TinfTribFed& fed = imp.infTribFed;
      const std::string t = "infTribFed";
      Montante(t, "vPIS", fed.vPIS);
      Montante(t, "vCOFINS", fed.vCOFINS);
      Montante(t, "vIR", fed.vIR);
      Montante(t, "vINSS", fed.vINSS);
      Montante(t, "vCSLL", fed.vCSLL);
    }
    EscreverIBSCBS();
  }

  template <class TGrupo>
  void EscreverParcela(const std::string& s, const TGrupo& g) {
    Real(s, "pDif", g.gDif.pDif);
    Real(s, "vDif", g.gDif.vDif);
    Real(s, "vDevTrib", g.gDevTrib.vDevTrib);
    Real(s, "pRedAliq", g.gRed.pRedAliq);
    Real(s, "pAliqEfet", g.gRed.pAliqEfet);
  }

  void EscreverIBSCBS() {
    const TIBSCBS& t = CTe.imp.IBSCBS;
    const TgIBSCBS& g = t.gIBSCBS;
    if (!(g.vBC > 0)) return;
    std::string s = "IBSCBS";
    Texto(s, "CST", dfe::CSTIBSCBSParaTexto(t.CST));
    Texto(s, "cClassTrib", t.cClassTrib);
    Texto(s, "indDoacao", dfe::IndicadorExParaTexto(t.indDoacao));

    const bool os = CTe.ide.modelo == 67;
    const bool comValores =
        t.CST == TCSTIBSCBS::cst000 ||
        (os ? t.CST == TCSTIBSCBS::cst222 || t.CST == TCSTIBSCBS::cst410
            : t.CST == TCSTIBSCBS::cst200 || t.CST == TCSTIBSCBS::cst400);
    if (comValores) {
      s = "gIBSCBS";
      Real(s, "vBC", g.vBC);
      Real(s, "vIBS", g.vIBS);
      s = "gIBSUF";
      Real(s, "pIBSUF", g.gIBSUF.pIBS);
      Real(s, "vIBSUF", g.gIBSUF.vIBS);
      EscreverParcela(s, g.gIBSUF);
      s = "gIBSMun";
      Real(s, "pIBSMun", g.gIBSMun.pIBS);
      Real(s, "vIBSMun", g.gIBSMun.vIBS);
      EscreverParcela(s, g.gIBSMun);
      s = "gCBS";
      Real(s, "pCBS", g.gCBS.pCBS);
      Real(s, "vCBS", g.gCBS.vCBS);
      EscreverParcela(s, g.gCBS);
      const TgTribRegular& r = g.gTribRegular;
      if (r.pAliqEfetRegIBSUF > 0) {
        s = "gTribRegular";
        Texto(s, "CSTReg", dfe::CSTIBSCBSParaTexto(r.CSTReg));
        Texto(s, "cClassTribReg", r.cClassTribReg);
        Real(s, "pAliqEfetRegIBSUF", r.pAliqEfetRegIBSUF);
        Real(s, "vTribRegIBSUF", r.vTribRegIBSUF);
        Real(s, "pAliqEfetRegIBSMun", r.pAliqEfetRegIBSMun);
        Real(s, "vTribRegIBSMun", r.vTribRegIBSMun);
        Real(s, "pAliqEfetRegCBS", r.pAliqEfetRegCBS);
        Real(s, "vTribRegCBS", r.vTribRegCBS);
      }
      const TgTribCompraGov& c = g.gTribCompraGov;
      if (c.pAliqIBSUF > 0) {
        s = "gTribCompraGov";
        Real(s, "pAliqIBSUF", c.pAliqIBSUF);
        Real(s, "vTribIBSUF", c.vTribIBSUF);
        Real(s, "pAliqIBSMun", c.pAliqIBSMun);
        Real(s, "vTribIBSMun", c.vTribIBSMun);
        Real(s, "pAliqCBS", c.pAliqCBS);
        Real(s, "vTribCBS", c.vTribCBS);
      }
    }
    const TgEstornoCred& e = t.gEstornoCred;
    if (e.vIBSEstCred > 0 || e.vCBSEstCred > 0) {
      s = "gEstornoCred";
      Real(s, "vIBSEstCred", e.vIBSEstCred);
      Real(s, "vCBSEstCred", e.vCBSEstCred);
    }
  }

  void EscreverPgtoVinc() {
    const TpgtoCollection& lista = CTe.pgtoVinc.pgto;
    ConferirLimite(lista.Count(), kMaximo2, "pgtoVinc");
    for (int i = 0; i < lista.Count(); ++i) {
      const TpgtoCollectionItem& p = *lista[i];
      const std::string sec = NomeDaSecao("pgtoVinc", i + 1, kContadorDoisDigitos);
      Inteiro(sec, "nPag", p.nPag);
      Texto(sec, "idTransacao", p.idTransacao);
      Texto(sec, "tpMeioPgto", p.tpMeioPgto);
      Texto(sec, "CNPJReceb", p.CNPJReceb);
      Texto(sec, "CNPJBasePSP", p.CNPJBasePSP);
    }
  }

  // The persons authorised to download, the technical responsible and the supplement.
  void EscreverFechamento() {
    ConferirLimite(CTe.autXML.Count(), kMaximo2, "autXML");
    for (int i = 0; i < CTe.autXML.Count(); ++i)
      Texto(NomeDaSecao("autXML", i + 1, kContadorDoisDigitos), "CNPJCPF", CTe.autXML[i]->CNPJCPF);
    const TinfRespTec& r = CTe.infRespTec;
    const std::string s = "infRespTec";
    Texto(s, "CNPJ", r.CNPJ);
    Texto(s, "xContato", r.xContato);
    Texto(s, "email", r.email);
    Texto(s, "fone", r.fone);
    Texto("infCTeSupl", "qrCodCTe", CTe.infCTeSupl.qrCodCTe);
  }

  void EscreverProcCTe() {
    const TProcCTe& p = CTe.procCTe;
    const std::string s = "procCTe";
    Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(p.tpAmb));
    Texto(s, "verAplic", p.verAplic);
    Texto(s, "chCTe", p.chCTe);
    DataHora(s, "dhRecbto", p.dhRecbto);
    Texto(s, "nProt", p.nProt);
    Texto(s, "digVal", p.digVal);
    Inteiro(s, "cStat", p.cStat);
    Texto(s, "xMotivo", p.xMotivo);
  }

  // ---- Section sets ------------------------------------------------------------------------

  void EscreverCTe(TqzteTipoCTe tipo) {
    EscreverToma4();
    EscreverCompl();
    EscreverEmit();
    EscreverRem();
    EscreverLocColeta();
    EscreverParte("Exped", CTe.exped, CTe.exped.enderExped);
    EscreverParte("Receb", CTe.receb, CTe.receb.enderReceb);
    EscreverParte("Dest", CTe.dest, CTe.dest.enderDest);
    EscreverVPrest();
    EscreverImpostos();
    EscreverPgtoVinc();
    if (tipo == TqzteTipoCTe::tcNormal || tipo == TqzteTipoCTe::tcSubstituto) {
      EscreverComponentes(CTe.vPrest.Comp);
      EscreverConteudoNormal();
    } else if (tipo == TqzteTipoCTe::tcComplemento) {
      EscreverComplemento();
    }
    EscreverFechamento();
  }

  void EscreverSimplificado() {
    EscreverCompl();
    EscreverEmit();
    EscreverToma();
    EscreverCarga(CTe.infCarga);
    EscreverLinhas();
    EscreverRodo(CTe.infModal.rodo);
    EscreverAereo(CTe.infModal.aereo);
    EscreverAquav(CTe.infModal.aquav);
    EscreverCobr(CTe.cobr);
    EscreverInfCteSub(CTe.infCteSub);
    EscreverImpostos();
    EscreverPgtoVinc();
    MontanteComoReal("total", "vTPrest", CTe.total.vTPrest);
    MontanteComoReal("total", "vTRec", CTe.total.vTRec);
    EscreverFechamento();
  }

  void EscreverCTeOS(TqzteTipoCTe tipo) {
    const TinfPercursoCollection& percurso = CTe.ide.infPercurso;
    ConferirLimite(percurso.Count(), kMaximo3, "infPercurso");
    for (int i = 0; i < percurso.Count(); ++i) Texto(NomeDaSecao("infPercurso", i + 1), "UFPer", percurso[i]->UFPer);
    EscreverCompl();
    EscreverEmit();
    EscreverToma();
    EscreverVPrest();
    EscreverImpostos();
    EscreverPgtoVinc();
    const TInfCTeNorm& norm = CTe.infCTeNorm;
    Texto("infCTeNorm", "refCTeCanc", norm.refCTeCanc);
    if (tipo == TqzteTipoCTe::tcNormal || tipo == TqzteTipoCTe::tcSubstituto) {
      Texto("infServico", "xDescServ", norm.infServico.xDescServ);
      Montante("infServico", "qCarga", norm.infServico.qCarga);
      EscreverDocumentosReferenciados();
      EscreverSeguros();
      EscreverRodoOS();
      Texto("infCteSub", "chCte", norm.infCteSub.chCte);
      EscreverCobr(norm.cobr);
      EscreverGTVeReferenciadas();
    } else if (tipo == TqzteTipoCTe::tcComplemento) {
      EscreverComplemento();
    }
    EscreverFechamento();
  }

  void EscreverGTVe() {
    EscreverCompl();
    EscreverEmit();
    EscreverRem();
    EscreverParte("Dest", CTe.dest, CTe.dest.enderDest);
    EscreverLocal("origem", CTe.origem);
    EscreverLocal("destino", CTe.destino);
    const TdetGTV& det = CTe.detGTV;
    Texto("detGTV", "qCarga", TextoDoRealComoMontante(det.qCarga));
    ConferirLimite(det.infEspecie.Count(), kMaximo3, "infEspecie");
    for (int i = 0; i < det.infEspecie.Count(); ++i) {
      const TinfEspecieCollectionItem& e = *det.infEspecie[i];
      const std::string sec = NomeDaSecao("infEspecie", i + 1);
      Texto(sec, "vEspecie", TextoDoRealComoMontante(e.vEspecie));
      Texto(sec, "tpEspecie", EspecieCTeParaTexto(e.tpEspecie));
      Texto(sec, "tpNumerario", TipoNumerarioCTeParaTexto(e.tpNumerario));
      Texto(sec, "xMoedaEstr", e.xMoedaEstr);
    }
    ConferirLimite(det.infVeiculo.Count(), kMaximo3, "infVeiculo");
    for (int i = 0; i < det.infVeiculo.Count(); ++i) {
      const TinfVeiculoCollectionItem& v = *det.infVeiculo[i];
      const std::string sec = NomeDaSecao("infVeiculo", i + 1);
      Texto(sec, "placa", v.placa);
      Texto(sec, "UF", v.UF);
      Texto(sec, "RNTRC", v.RNTRC);
    }
    EscreverFechamento();
  }

  // The origin and destination of a GTV-e.
  void EscreverLocal(const std::string& s, const TEnderEmit& e) {
    EscreverEndereco(s, e);
    Texto(s, "fone", e.fone);
  }

  // ---- Complement --------------------------------------------------------------------------

  // The single complemented key and the first key of the list share infCteComp01.
  void EscreverComplemento() {
    Texto(NomeDaSecao("infCteComp", 1, kContadorDoisDigitos), "chave", CTe.infCteComp.chave);
    const TInfCteCompCollection& lista = CTe.infCteComp10;
    ConferirLimite(lista.Count(), kMaximo2, "infCteComp");
    for (int i = 0; i < lista.Count(); ++i)
      Texto(NomeDaSecao("InfCteComp", i + 1, kContadorDoisDigitos), "chCTe", lista[i]->chCTe);
  }

  // ---- CT-e OS -----------------------------------------------------------------------------

  // A document referenced by its BP-e key alone gets no empty "nDoc": the reader takes "nDoc"
  // before "chBPe" to tell whether the list goes on, so an empty one would end the list there
  // and lose this document and every one after it.
  void EscreverDocumentosReferenciados() {
    const TinfDocRefCollection& lista = CTe.infCTeNorm.infDocRef;
    ConferirLimite(lista.Count(), kMaximo3, "infDocRef");
    for (int i = 0; i < lista.Count(); ++i) {
      const TinfDocRefCollectionItem& d = *lista[i];
      const std::string sec = NomeDaSecao("infDocRef", i + 1);
      Texto(sec, "chBPe", d.chBPe);
      if (!d.nDoc.empty() || d.chBPe.empty()) Texto(sec, "nDoc", d.nDoc);
      Texto(sec, "serie", d.serie);
      Texto(sec, "subserie", d.subserie);
      Data(sec, "dEmi", d.dEmi);
      Montante(sec, "vDoc", d.vDoc);
    }
  }

  void EscreverSeguros() {
    const TSegCollection& lista = CTe.infCTeNorm.seg;
    ConferirLimite(lista.Count(), kMaximo3, "infSeg");
    for (int i = 0; i < lista.Count(); ++i) {
      const TSegCollectionItem& g = *lista[i];
      const std::string sec = NomeDaSecao("infSeg", i + 1);
      Texto(sec, "respSeg", RespSeguroCTeParaTexto(g.respSeg));
      Texto(sec, "xSeg", g.xSeg);
      Texto(sec, "nApol", g.nApol);
      Texto(sec, "nAver", g.nAver);
      Montante(sec, "vCarga", g.vCarga);
    }
  }

  void EscreverRodoOS() {
    const TRodoOS& r = CTe.infCTeNorm.rodoOS;
    if (r.TAF.empty() && r.NroRegEstadual.empty()) return;
    Texto("RodoOS", "TAF", r.TAF);
    Texto("RodoOS", "NroRegEstadual", r.NroRegEstadual);
    const TVeicOS& v = r.veic;
    if (!v.placa.empty()) {
      const std::string sec = NomeDaSecao("veic", 1);
      Texto(sec, "placa", v.placa);
      Texto(sec, "RENAVAM", v.RENAVAM);
      Texto(sec, "UF", v.UF);
      const TPropOS& p = v.prop;
      const std::string dono = NomeDaSecao("prop", 1);
      Texto(dono, "CNPJCPF", p.CNPJCPF);
      Texto(dono, "TAF", p.TAF);
      Texto(dono, "NroRegEstadual", p.NroRegEstadual);
      Texto(dono, "xNome", p.xNome);
      Texto(dono, "IE", p.IE);
      Texto(dono, "UF", p.UF);
      Texto(dono, "tpProp", dfe::TpPropParaTexto(p.tpProp));
    }
    const std::string f = "infFretamento";
    Texto(f, "tpFretamento", TipoFretamentoCTeParaTexto(r.infFretamento.tpFretamento));
    DataHora(f, "dhViagem", r.infFretamento.dhViagem);
  }

  void EscreverGTVeReferenciadas() {
    const TinfGTVeCollection& lista = CTe.infCTeNorm.infGTVe;
    ConferirLimite(lista.Count(), kMaximo3, "infGTVe");
    for (int i = 0; i < lista.Count(); ++i) {
      const TinfGTVeCollectionItem& g = *lista[i];
      const std::string numero = NumeroDaSecao(i + 1);
      Texto("infGTVe" + numero, "chCTe", g.chCTe);
      ConferirLimite(g.Comp.Count(), kMaximo3, "infGTVeComp");
      for (int j = 0; j < g.Comp.Count(); ++j) {
        const TinfGTVeCompCollectionItem& c = *g.Comp[j];
        const std::string sec = NomeDaSecao("infGTVeComp", numero, j + 1);
        Texto(sec, "tpComp", ComponenteGTVeParaTexto(c.tpComp));
        Montante(sec, "vComp", c.vComp);
        Texto(sec, "xComp", c.xComp);
      }
    }
  }

  // ---- Simplified CT-e ---------------------------------------------------------------------

  void EscreverLinhas() {
    ConferirLimite(CTe.det.Count(), kMaximo3, "det");
    for (int i = 0; i < CTe.det.Count(); ++i) {
      const TdetCollectionItem& det = *CTe.det[i];
      const std::string linha = NumeroDaSecao(i + 1);
      const std::string sec = "det" + linha;
      Inteiro(sec, "cMunIni", det.cMunIni);
      Inteiro(sec, "cMunFim", det.cMunFim);
      Texto(sec, "xMunIni", det.xMunIni);
      Texto(sec, "xMunFim", det.xMunFim);
      MontanteComoReal(sec, "vPrest", det.vPrest);
      MontanteComoReal(sec, "vRec", det.vRec);
      ConferirLimite(det.Comp.Count(), kMaximo3, "Comp");
      for (int j = 0; j < det.Comp.Count(); ++j) {
        const std::string c = NomeDaSecao("Comp", linha, j + 1);
        Texto(c, "xNome", det.Comp[j]->xNome);
        MontanteComoReal(c, "vComp", det.Comp[j]->vComp);
      }
      ConferirLimite(det.infNFe.Count(), kMaximo3, "infNFe");
      for (int j = 0; j < det.infNFe.Count(); ++j) {
        const TInfNFeCollectionItem& nfe = *det.infNFe[j];
        const std::string numero = linha + NumeroDaSecao(j + 1);
        const std::string n = "infNFe" + numero;
        Texto(n, "chave", nfe.chave);
        Texto(n, "PIN", nfe.PIN);
        Data(n, "dPrev", nfe.dPrev);
        // Line and key numbers keep these units apart: no test of an existing section.
        EscreverUnidadesDeTransporte(numero, nfe.infUnidTransp, false);
        EscreverUnidadesDeCarga(numero, nfe.infUnidCarga, false);
      }
      ConferirLimite(det.infdocAnt.Count(), kMaximo3, "infDocAnt");
      for (int j = 0; j < det.infdocAnt.Count(); ++j) {
        const TinfDocAntCollectionItem& ant = *det.infdocAnt[j];
        const std::string numero = linha + NumeroDaSecao(j + 1);
        const std::string a = "infDocAnt" + numero;
        Texto(a, "chCTe", ant.chCTe);
        Texto(a, "tpPrest", TipoPrestacaoCTeParaTexto(ant.tpPrest));
        ConferirLimite(ant.infNFeTranspParcial.Count(), kMaximo3, "infNFeTranspParcial");
        for (int k = 0; k < ant.infNFeTranspParcial.Count(); ++k)
          Texto(NomeDaSecao("infNFeTranspParcial", numero, k + 1), "chNFe", ant.infNFeTranspParcial[k]->chNFe);
      }
    }
  }

  // ---- Contents of the normal CT-e ---------------------------------------------------------

  void EscreverConteudoNormal() {
    const TInfCTeNorm& norm = CTe.infCTeNorm;
    EscreverCarga(norm.infCarga);
    EscreverDocumentos(norm.infDoc);
    EscreverDocumentosAnteriores(norm.docAnt);
    switch (CTe.ide.modal) {
      case TModal::mdRodoviario:
        EscreverRodo(norm.rodo);
        break;
      case TModal::mdAereo:
        EscreverAereo(norm.aereo);
        break;
      case TModal::mdAquaviario:
        EscreverAquav(norm.aquav);
        break;
      case TModal::mdFerroviario:
        EscreverFerrov(norm.ferrov);
        break;
      case TModal::mdDutoviario:
        EscreverDuto(norm.duto);
        break;
      case TModal::mdMultimodal:
        break;
    }
    ConferirLimite(norm.veicNovos.Count(), kMaximo3, "veicNovos");
    for (int i = 0; i < norm.veicNovos.Count(); ++i) {
      const TVeicNovosCollectionItem& v = *norm.veicNovos[i];
      const std::string sec = NomeDaSecao("veicNovos", i + 1);
      Texto(sec, "chassi", v.chassi);
      Texto(sec, "cCor", v.cCor);
      Texto(sec, "xCor", v.xCor);
      Texto(sec, "cMod", v.cMod);
      Montante(sec, "vUnit", v.vUnit);
      Montante(sec, "vFrete", v.vFrete);
    }
    EscreverCobr(norm.cobr);
    EscreverInfCteSub(norm.infCteSub);
    Texto("infGlobalizado", "xObs", norm.infGlobalizado.xObs);
    const TInfCTeMultimodalCollection& multimodal = norm.infServVinc.infCTeMultimodal;
    ConferirLimite(multimodal.Count(), kMaximo3, "infCTeMultimodal");
    for (int i = 0; i < multimodal.Count(); ++i)
      Texto(NomeDaSecao("infCTeMultimodal", i + 1), "chCTeMultimodal", multimodal[i]->chCTeMultimodal);
  }

  void EscreverCarga(const TInfCarga& c) {
    const std::string s = "infCarga";
    Montante(s, "vCarga", c.vCarga);
    Texto(s, "proPred", c.proPred);
    Texto(s, "xOutCat", c.xOutCat);
    Montante(s, "vCargaAverb", c.vCargaAverb);
    ConferirLimite(c.infQ.Count(), kMaximo3, "infQ");
    for (int i = 0; i < c.infQ.Count(); ++i) {
      const TInfQCollectionItem& q = *c.infQ[i];
      const std::string sec = NomeDaSecao("infQ", i + 1);
      Texto(sec, "cUnid", dfe::UnidMedParaTexto(q.cUnid));
      Texto(sec, "tpMed", q.tpMed);
      Montante(sec, "qCarga", q.qCarga);
    }
  }

  void EscreverDocumentos(const TInfDoc& doc) {
    ConferirLimite(doc.infNF.Count(), kMaximo3, "infNF");
    ConferirLimite(doc.infNFe.Count(), kMaximoInfNFe, "infNFe");
    ConferirLimite(doc.infOutros.Count(), kMaximo3, "infOutros");
    ConferirLimite(doc.infDCe.Count(), kMaximo3, "infDCe");
    for (int i = 0; i < doc.infNF.Count(); ++i) {
      const TInfNFCollectionItem& nf = *doc.infNF[i];
      const std::string numero = NumeroDaSecao(i + 1);
      const std::string sec = "infNF" + numero;
      Texto(sec, "mod", ModeloNFCTeParaStr(nf.modelo));
      Texto(sec, "nRoma", nf.nRoma);
      Texto(sec, "nPed", nf.nPed);
      Texto(sec, "serie", nf.serie);
      Texto(sec, "nDoc", nf.nDoc);
      Data(sec, "dEmi", nf.dEmi);
      Montante(sec, "vBC", nf.vBC);
      Montante(sec, "vICMS", nf.vICMS);
      Montante(sec, "vBCST", nf.vBCST);
      Montante(sec, "vST", nf.vST);
      Montante(sec, "vProd", nf.vProd);
      Montante(sec, "vNF", nf.vNF);
      Inteiro(sec, "nCFOP", nf.nCFOP);
      Montante(sec, "nPeso", nf.nPeso);
      Texto(sec, "PIN", nf.PIN);
      EscreverUnidadesDoDocumento(numero, nf.infUnidTransp, nf.infUnidCarga);
    }
    for (int i = 0; i < doc.infNFe.Count(); ++i) {
      const TInfNFeCollectionItem& nfe = *doc.infNFe[i];
      const std::string numero = NumeroDaSecaoInfNFe(i + 1);
      const std::string sec = "infNFe" + numero;
      Texto(sec, "chave", nfe.chave);
      Texto(sec, "PIN", nfe.PIN);
      Data(sec, "dPrev", nfe.dPrev);
      EscreverUnidadesDoDocumento(numero, nfe.infUnidTransp, nfe.infUnidCarga);
    }
    for (int i = 0; i < doc.infOutros.Count(); ++i) {
      const TInfOutrosCollectionItem& o = *doc.infOutros[i];
      const std::string numero = NumeroDaSecao(i + 1);
      const std::string sec = "infOutros" + numero;
      Texto(sec, "tpDoc", TipoDocumentoCTeParaTexto(o.tpDoc));
      Texto(sec, "descOutros", o.descOutros);
      Texto(sec, "nDoc", o.nDoc);
      Data(sec, "dEmi", o.dEmi);
      MontanteComoReal(sec, "vDocFisc", o.vDocFisc);
      Data(sec, "dPrev", o.dPrev);
      EscreverUnidadesDoDocumento(numero, o.infUnidTransp, o.infUnidCarga);
    }
    for (int i = 0; i < doc.infDCe.Count(); ++i) Texto(NomeDaSecao("infDCe", i + 1), "chave", doc.infDCe[i]->chave);
  }

  // The documents of "infNF", "infNFe" and "infOutros" with one number share their unit
  // sections: a unit is written only by the first document under that number that has it.
  void EscreverUnidadesDoDocumento(const std::string& numero, const TinfUnidTranspCollection& transporte,
                                   const TinfUnidCargaCollection& carga) {
    EscreverUnidadesDeCarga(numero, carga, true);
    EscreverUnidadesDeTransporte(numero, transporte, true);
  }

  void EscreverUnidadesDeTransporte(const std::string& numero, const TinfUnidTranspCollection& transporte,
                                    bool seNova) {
    ConferirLimite(transporte.Count(), kMaximo3, "infUnidTransp");
    for (int j = 0; j < transporte.Count(); ++j) {
      const TinfUnidTranspCollectionItem& t = *transporte[j];
      const std::string numeroDaUnidade = numero + NumeroDaSecao(j + 1);
      const std::string sec = "infUnidTransp" + numeroDaUnidade;
      if (seNova && SecaoExiste(sec)) continue;
      Texto(sec, "tpUnidTransp", dfe::UnidTranspParaTexto(t.tpUnidTransp));
      Texto(sec, "idUnidTransp", t.idUnidTransp);
      Real(sec, "qtdRat", t.qtdRat);
      EscreverLacres("lacUnidTransp", numeroDaUnidade, t.lacUnidTransp);
      EscreverUnidadesDeCarga(numeroDaUnidade, t.infUnidCarga, false);
    }
  }

  void EscreverUnidadesDeCarga(const std::string& numero, const TinfUnidCargaCollection& carga, bool seNova) {
    ConferirLimite(carga.Count(), kMaximo3, "infUnidCarga");
    for (int k = 0; k < carga.Count(); ++k) {
      const TinfUnidCargaCollectionItem& c = *carga[k];
      const std::string numeroDaUnidade = numero + NumeroDaSecao(k + 1);
      const std::string sec = "infUnidCarga" + numeroDaUnidade;
      if (seNova && SecaoExiste(sec)) continue;
      Texto(sec, "tpUnidCarga", dfe::UnidCargaParaTexto(c.tpUnidCarga));
      Texto(sec, "idUnidCarga", c.idUnidCarga);
      Real(sec, "qtdRat", c.qtdRat);
      EscreverLacres("lacUnidCarga", numeroDaUnidade, c.lacUnidCarga);
    }
  }

  void EscreverLacres(std::string_view prefixo, const std::string& numero, const TLacreCollection& lacres) {
    ConferirLimite(lacres.Count(), kMaximo3, prefixo);
    for (int l = 0; l < lacres.Count(); ++l) Texto(NomeDaSecao(prefixo, numero, l + 1), "nLacre", lacres[l]->nLacre);
  }

  // The paper and electronic documents of an issuer are numbered on across all its groups,
  // so a later group never replaces the sections of an earlier one.
  void EscreverDocumentosAnteriores(const TDocAnt& docAnt) {
    ConferirLimite(docAnt.emiDocAnt.Count(), kMaximo3, "emiDocAnt");
    for (int i = 0; i < docAnt.emiDocAnt.Count(); ++i) {
      const TEmiDocAntCollectionItem& emi = *docAnt.emiDocAnt[i];
      const std::string numero = NumeroDaSecao(i + 1);
      const std::string sec = "emiDocAnt" + numero;
      Texto(sec, "CNPJCPF", emi.CNPJCPF);
      Texto(sec, "IE", emi.IE);
      Texto(sec, "UF", emi.UF);
      Texto(sec, "xNome", emi.xNome);
      int papeis = 0;
      int eletronicos = 0;
      for (int k = 0; k < emi.idDocAnt.Count(); ++k) {
        papeis += emi.idDocAnt[k]->idDocAntPap.Count();
        eletronicos += emi.idDocAnt[k]->idDocAntEle.Count();
      }
      ConferirLimite(papeis, kMaximo3, "idDocAntPap");
      ConferirLimite(eletronicos, kMaximo3, "idDocAntEle");
      int pap = 0;
      int ele = 0;
      for (int k = 0; k < emi.idDocAnt.Count(); ++k) {
        const TIdDocAntCollectionItem& grupo = *emi.idDocAnt[k];
        for (int j = 0; j < grupo.idDocAntPap.Count(); ++j) {
          const TIdDocAntPapCollectionItem& p = *grupo.idDocAntPap[j];
          const std::string s = NomeDaSecao("idDocAntPap", numero, ++pap);
          Texto(s, "tpDoc", TipoDocumentoAnteriorCTeParaTexto(p.tpDoc));
          Texto(s, "serie", p.serie);
          Texto(s, "subser", p.subser);
          Texto(s, "nDoc", p.nDoc);
          Data(s, "dEmi", p.dEmi);
        }
        for (int j = 0; j < grupo.idDocAntEle.Count(); ++j)
          Texto(NomeDaSecao("idDocAntEle", numero, ++ele), "chCTe", grupo.idDocAntEle[j]->chCTe);
      }
    }
  }

  // ---- Transport modes ---------------------------------------------------------------------

  void EscreverRodo(const TRodo& rodo) {
    if (!rodo.RNTRC.empty()) {
      Texto("Rodo", "RNTRC", rodo.RNTRC);
      Data("Rodo", "dPrev", rodo.dPrev);
      Texto("Rodo", "lota", LotacaoCTeParaTexto(rodo.lota));
    }
    ConferirLimite(rodo.occ.Count(), kMaximo3, "occ");
    for (int i = 0; i < rodo.occ.Count(); ++i) {
      const TOccCollectionItem& o = *rodo.occ[i];
      const std::string sec = NomeDaSecao("occ", i + 1);
      Inteiro(sec, "nOcc", o.nOcc);
      Texto(sec, "serie", o.serie);
      Data(sec, "dEmi", o.dEmi);
      Texto(sec, "CNPJ", o.emiOcc.CNPJ);
      Texto(sec, "cInt", o.emiOcc.cInt);
      Texto(sec, "IE", o.emiOcc.IE);
      Texto(sec, "UF", o.emiOcc.UF);
      Texto(sec, "fone", o.emiOcc.fone);
    }
  }

  void EscreverAereo(const TAereo& a) {
    const std::string s = "aereo";
    Inteiro(s, "nMinu", a.nMinu);
    Texto(s, "nOCA", a.nOCA);
    Data(s, "dPrevAereo", a.dPrevAereo);
    if (Versao == TVersaoCTe::ve200) {
      Texto(s, "xLAgEmi", a.xLAgEmi);
      Texto(s, "IdT", a.IdT);
    }
    Texto(s, "CL", a.tarifa.CL);
    Texto(s, "cTar", a.tarifa.cTar);
    MontanteComoReal(s, "vTar", a.tarifa.vTar);
    Texto(s, "xDime", a.natCarga.xDime);
    Texto(s, "cIMP", a.natCarga.cIMP);
    const TpInfManuCollection& manuseio = a.natCarga.cinfManu;
    ConferirLimite(manuseio.Count(), kMaximo3, "cInfManu");
    for (int i = 0; i < manuseio.Count(); ++i)
      Texto(s, NomeDaSecao("cInfManu", i + 1), InfManuCTeParaTextoDoisDigitos(manuseio[i]->nInfManu));
    if (Versao == TVersaoCTe::ve200) return;
    ConferirLimite(a.peri.Count(), kMaximo3, "peri");
    for (int i = 0; i < a.peri.Count(); ++i) {
      const TPeriCollectionItem& p = *a.peri[i];
      const std::string numero = NumeroDaSecao(i + 1);
      Texto("peri" + numero, "nONU", p.nONU);
      Texto("peri" + numero, "qTotEmb", p.qTotEmb);
      Texto("infTotAP" + numero, "qTotProd", p.qTotProd);
      Texto("infTotAP" + numero, "uniAP", UniMedCTeParaTexto(p.uniAP));
    }
  }

  void EscreverAquav(const TAquav& a) {
    const std::string s = "aquav";
    MontanteComoReal(s, "vPrest", a.vPrest);
    MontanteComoReal(s, "vAFRMM", a.vAFRMM);
    Texto(s, "nBooking", a.nBooking);
    Texto(s, "nCtrl", a.nCtrl);
    Texto(s, "xNavio", a.xNavio);
    Texto(s, "nViag", a.nViag);
    Texto(s, "direc", DirecaoCTeParaTexto(a.direc));
    Texto(s, "prtEmb", a.prtEmb);
    Texto(s, "prtTrans", a.prtTrans);
    Texto(s, "prtDest", a.prtDest);
    Texto(s, "tpNav", dfe::TipoNavegacaoParaTexto(a.tpNav));
    Texto(s, "irin", a.irin);
    ConferirLimite(a.balsa.Count(), kMaximo3, "balsa");
    for (int i = 0; i < a.balsa.Count(); ++i) Texto(NomeDaSecao("balsa", i + 1), "xBalsa", a.balsa[i]->xBalsa);
  }

  void EscreverFerrov(const TFerrov& f) {
    const std::string s = "ferrov";
    const bool ve200 = Versao == TVersaoCTe::ve200;
    Texto(s, "tpTraf", TipoTrafegoCTeParaTexto(f.tpTraf));
    Texto(s, "fluxo", f.fluxo);
    MontanteComoReal(s, "vFrete", f.vFrete);
    Texto(s, "respFat", TrafegoMutuoCTeParaTexto(f.trafMut.respFat));
    Texto(s, "ferrEmi", TrafegoMutuoCTeParaTexto(f.trafMut.ferrEmi));
    if (ve200)
      Texto(s, "idTrem", f.idTrem);
    else
      Texto(s, "chCTeFerroOrigem", f.trafMut.chCTeFerroOrigem);
    ConferirLimite(f.ferroEnv.Count(), kMaximo3, "ferroEnv");
    for (int i = 0; i < f.ferroEnv.Count(); ++i) {
      const TFerroEnvCollectionItem& e = *f.ferroEnv[i];
      const std::string sec = NomeDaSecao("ferroEnv", i + 1);
      Texto(sec, "CNPJ", e.CNPJ);
      Texto(sec, "IE", e.IE);
      Texto(sec, "xNome", e.xNome);
      EscreverEndereco(sec, e.enderFerro);
    }
    if (!ve200) return;
    ConferirLimite(f.detVag.Count(), kMaximo3, "detVag");
    for (int i = 0; i < f.detVag.Count(); ++i) {
      const TDetVagCollectionItem& v = *f.detVag[i];
      const std::string sec = NomeDaSecao("detVag", i + 1);
      Inteiro(sec, "nVag", v.nVag);
      MontanteComoReal(sec, "cap", v.cap);
      Texto(sec, "tpVag", v.tpVag);
      MontanteComoReal(sec, "pesoR", v.pesoR);
      MontanteComoReal(sec, "pesoBC", v.pesoBC);
    }
  }

  void EscreverDuto(const TDuto& d) {
    const std::string s = "duto";
    MontanteComoReal(s, "vTar", d.vTar);
    Data(s, "dIni", d.dIni);
    Data(s, "dFim", d.dFim);
    Texto(s, "classDuto", ClassDutoParaStr(d.classDuto));
    Texto(s, "tpContratacao", TipoContratacaoParaStr(d.tpContratacao));
    Texto(s, "codPontoEntrada", d.codPontoEntrada);
    Texto(s, "codPontoSaida", d.codPontoSaida);
    Texto(s, "nContrato", d.nContrato);
  }

  // ---- Billing and substitution ------------------------------------------------------------

  void EscreverCobr(const TCobr& c) {
    const std::string s = "cobr";
    Texto(s, "nFat", c.fat.nFat);
    Montante(s, "vOrig", c.fat.vOrig);
    Montante(s, "vDesc", c.fat.vDesc);
    Montante(s, "vLiq", c.fat.vLiq);
    ConferirLimite(c.dup.Count(), kMaximo3, "dup");
    for (int i = 0; i < c.dup.Count(); ++i) {
      const TDupCollectionItem& d = *c.dup[i];
      const std::string sec = NomeDaSecao("dup", i + 1);
      Texto(sec, "nDup", d.nDup);
      Data(sec, "dVenc", d.dVenc);
      Montante(sec, "vDup", d.vDup);
    }
  }

  // The ICMS taker's references exist in layout 3.00 only.
  void EscreverInfCteSub(const TInfCteSub& sub) {
    if (sub.chCte.empty()) return;
    Texto("infCTeSub", "chCTe", sub.chCte);
    Texto("infCTeSub", "indAlteraToma", dfe::IndicadorParaTexto(sub.indAlteraToma));
    if (Versao != TVersaoCTe::ve300) return;
    const TTomaICMS& t = sub.tomaICMS;
    const std::string s = "tomaICMS";
    Texto(s, "refNFe", t.refNFe);
    Texto(s, "CNPJ", t.refNF.CNPJCPF);
    Texto(s, "mod", t.refNF.modelo);
    Inteiro(s, "serie", t.refNF.serie);
    Inteiro(s, "subserie", t.refNF.subserie);
    Inteiro(s, "nro", t.refNF.nro);
    MontanteComoReal(s, "valor", t.refNF.valor);
    DataHora(s, "dEmi", t.refNF.dEmi);
    Texto(s, "refCte", t.refCte);
  }

  const TCTe& CTe;
  TVersaoCTe Versao;
  rtl::TMemIniFile ini;
  size_t FTamanho = 0;
};

}  // namespace

std::string TCTeIniWriter::GravarIni() {
  if (!dfe::ChaveAcessoValida(CTe->infCTe.Id)) throw EOrvoCTeException(kChaveInvalida);
  return TEscrita(*CTe).Escrever();
}

}  // namespace orvo::cte
