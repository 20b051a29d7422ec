// monitor/cte/ini_cte.cpp — the CT-e as the handler's reduced INI, and its event INI.
#include "monitor/cte/ini_cte.h"

#include <exception>
#include <fstream>
#include <memory>
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/conhecimentos.h"
#include "cte/ini/cte_ini_formulario.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_class.h"
#include "cte/model/cte_classes.h"
#include "cte/model/proc_cte.h"
#include "cte/orvo_cte.h"
#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/valores_do_ini.h"
#include "foundation/base.h"
#include "monitor/core/carregar_dfe.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "legacy_readers/qzte_cte_r.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

namespace {

using namespace orvo::cte;
using orvo::rtl::Currency;
using orvo::rtl::TMemIniFile;

std::string Numerada(const std::string& nome, int numero, int digitos) {
  std::string n = std::to_string(numero);
  if (static_cast<int>(n.size()) < digitos) n.insert(0, static_cast<size_t>(digitos) - n.size(), '0');
  return nome + n;
}

class EscritaIniCTe {
 public:
  EscritaIniCTe(const TCTe& cte, TMemIniFile& ini) : c(cte), ini(ini) {}
  void Escrever();

 private:
  void S(const std::string& secao, const char* chave, const std::string& valor) { ini.WriteString(secao, chave, valor); }
  void I(const std::string& secao, const char* chave, int64_t valor) { S(secao, chave, std::to_string(valor)); }
  void D(const std::string& secao, const char* chave, orvo::rtl::TDateTime data) {
    S(secao, chave, orvo::cte::TextoDaData(data));
  }
  // A date-time as the form reads it back: the date and the time, the time left out at midnight.
  void DH(const std::string& secao, const char* chave, orvo::rtl::TDateTime data) {
    S(secao, chave, orvo::cte::TextoDaDataHora(data));
  }
  // A CEP as its eight digits (São Paulo's start with a zero); none stays 0.
  void CEP(const std::string& secao, int64_t valor) {
    S(secao, "CEP", valor == 0 ? std::string("0") : Numerada("", static_cast<int>(valor), 8));
  }
  void V(const std::string& secao, const char* chave, Currency valor) { F(secao, chave, valor.ToDouble()); }
  void F(const std::string& secao, const char* chave, double valor) {
    S(secao, chave, orvo::cte::TextoDoReal(valor));
  }
  void Endereco(const std::string& secao, const TEndereco& e, bool com_pais);
  void Ide();
  void Impostos();
  void Carga();

  const TCTe& c;
  TMemIniFile& ini;
};

void EscritaIniCTe::Endereco(const std::string& s, const TEndereco& e, bool com_pais) {
  S(s, "xLgr", e.xLgr);
  S(s, "nro", e.nro);
  S(s, "xCpl", e.xCpl);
  S(s, "xBairro", e.xBairro);
  I(s, "cMun", e.cMun);
  S(s, "xMun", e.xMun);
  CEP(s, e.CEP);
  S(s, "UF", e.UF);
  if (com_pais) {
    I(s, "cPais", e.cPais);
    S(s, "xPais", e.xPais);
  }
}

void EscritaIniCTe::Ide() {
  const TIde& ide = c.ide;
  const std::string s = "ide";
  I(s, "cCT", ide.cCT);
  I(s, "CFOP", ide.CFOP);
  S(s, "natOp", ide.natOp);
  S(s, "forPag", FormaPagamentoCTeParaTexto(ide.forPag));
  I(s, "mod", ide.modelo);
  I(s, "serie", ide.serie);
  I(s, "nCT", ide.nCT);
  DH(s, "dhEmi", ide.dhEmi);
  S(s, "tpImp", orvo::dfe::TipoImpressaoParaTexto(ide.tpImp));
  S(s, "tpemis", orvo::dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  S(s, "procEmi", orvo::dfe::ProcessoEmissaoParaTexto(ide.procEmi));
  S(s, "verProc", ide.verProc);
  DH(s, "dhCont", ide.dhCont);
  S(s, "xJust", ide.xJust);
  S(s, "tpCTe", TipoCTeParaTexto(ide.tpCTe));
  S(s, "refCTe", ide.refCTe);
  I(s, "cMunEnv", ide.cMunEnv);
  S(s, "xMunEnv", ide.xMunEnv);
  S(s, "UFEnv", ide.UFEnv);
  S(s, "modal", orvo::dfe::ModalParaTexto(ide.modal));
  S(s, "tpServ", TipoServicoCTeParaTexto(ide.tpServ));
  I(s, "cMunIni", ide.cMunIni);
  S(s, "xMunIni", ide.xMunIni);
  S(s, "UFIni", ide.UFIni);
  I(s, "cMunFim", ide.cMunFim);
  S(s, "xMunFim", ide.xMunFim);
  S(s, "UFFim", ide.UFFim);
  S(s, "retira", RetiraCTeParaTexto(ide.retira));
  S(s, "xDetRetira", ide.xDetRetira);
  S(s, "indGlobalizado", orvo::dfe::IndicadorParaTexto(ide.indGlobalizado));
  S(s, "indIEToma", orvo::dfe::IndIEDestParaTexto(ide.indIEToma));
  I(s, "cUF", ide.cUF);

  S("toma3", "toma", TomadorCTeParaTexto(ide.toma03.Toma));

  const TToma4& t = ide.toma4;
  const std::string t4 = "toma4";
  S(t4, "CNPJCPF", t.CNPJCPF);
  S(t4, "IE", t.IE);
  S(t4, "xNome", t.xNome);
  S(t4, "xFant", t.xFant);
  S(t4, "fone", t.fone);
  Endereco(t4, t.enderToma, true);
  S(t4, "email", t.email);
}

// The section of the ICMS group the CT-e carries, with that group's own CST.
void EscritaIniCTe::Impostos() {
  const TICMS& icms = c.imp.ICMS;
  const auto cst = [](TCSTIcms v) { return orvo::dfe::CSTIcmsParaTag(v); };
  switch (icms.SituTrib) {
    case TCSTIcms::cst00:
      S("ICMS00", "CST", cst(icms.ICMS00.CST));
      V("ICMS00", "vBC", icms.ICMS00.vBC);
      V("ICMS00", "pICMS", icms.ICMS00.pICMS);
      V("ICMS00", "vICMS", icms.ICMS00.vICMS);
      break;
    case TCSTIcms::cst20:
      S("ICMS20", "CST", cst(icms.ICMS20.CST));
      V("ICMS20", "pRedBC", icms.ICMS20.pRedBC);
      V("ICMS20", "vBC", icms.ICMS20.vBC);
      V("ICMS20", "pICMS", icms.ICMS20.pICMS);
      V("ICMS20", "vICMS", icms.ICMS20.vICMS);
      break;
    case TCSTIcms::cst40:
    case TCSTIcms::cst41:
    case TCSTIcms::cst51:
      S("ICMS45", "CST", cst(icms.ICMS45.CST));
      break;
    case TCSTIcms::cst60:
      S("ICMS60", "CST", cst(icms.ICMS60.CST));
      V("ICMS60", "vBCSTRet", icms.ICMS60.vBCSTRet);
      V("ICMS60", "vICMSSTRet", icms.ICMS60.vICMSSTRet);
      V("ICMS60", "pICMSSTRet", icms.ICMS60.pICMSSTRet);
      V("ICMS60", "vCred", icms.ICMS60.vCred);
      break;
    case TCSTIcms::cst90:
      S("ICMS90", "CST", cst(icms.ICMS90.CST));
      V("ICMS90", "pRedBC", icms.ICMS90.pRedBC);
      V("ICMS90", "vBC", icms.ICMS90.vBC);
      V("ICMS90", "pICMS", icms.ICMS90.pICMS);
      V("ICMS90", "vICMS", icms.ICMS90.vICMS);
      V("ICMS90", "vCred", icms.ICMS90.vCred);
      break;
    case TCSTIcms::cstICMSOutraUF:
      S("ICMSOutraUF", "CST", cst(icms.ICMSOutraUF.CST));
      V("ICMSOutraUF", "pRedBCOutraUF", icms.ICMSOutraUF.pRedBCOutraUF);
      V("ICMSOutraUF", "vBCOutraUF", icms.ICMSOutraUF.vBCOutraUF);
      V("ICMSOutraUF", "pICMSOutraUF", icms.ICMSOutraUF.pICMSOutraUF);
      V("ICMSOutraUF", "vICMSOutraUF", icms.ICMSOutraUF.vICMSOutraUF);
      break;
    case TCSTIcms::cstICMSSN:
      // with its CST (90, the group's only one), as the CT-e's own INI writer puts it
      if (icms.ICMSSN.indSN == 1) {
        S("ICMSSN", "CST", "90");
        I("ICMSSN", "indSN", icms.ICMSSN.indSN);
      }
      break;
    default: break;
  }
  const TICMSUFFim& f = c.imp.ICMSUFFim;
  const std::string s = "ICMSUFFim";
  F(s, "vBCUFFim", f.vBCUFFim.ToDouble());
  F(s, "pFCPUFFim", f.pFCPUFFim.ToDouble());
  F(s, "pICMSUFFim", f.pICMSUFFim.ToDouble());
  F(s, "pICMSInter", f.pICMSInter.ToDouble());
  F(s, "pICMSInterPart", f.pICMSInterPart.ToDouble());
  F(s, "vFCPUFFim", f.vFCPUFFim.ToDouble());
  F(s, "vICMSUFFim", f.vICMSUFFim.ToDouble());
  F(s, "vICMSUFIni", f.vICMSUFIni.ToDouble());
}

void EscritaIniCTe::Carga() {
  const TInfCTeNorm& norm = c.infCTeNorm;
  V("infCarga", "vCarga", norm.infCarga.vCarga);
  S("infCarga", "proPred", norm.infCarga.proPred);
  S("infCarga", "xOutCat", norm.infCarga.xOutCat);
  int i = 0;
  for (const auto* q : norm.infCarga.infQ) {
    const std::string s = Numerada("infQ", ++i, 3);
    S(s, "cUnid", orvo::dfe::UnidMedParaTexto(q->cUnid));
    S(s, "tpMed", q->tpMed);
    V(s, "qCarga", q->qCarga);
  }
  i = 0;
  for (const auto* nf : norm.infDoc.infNF) {
    const std::string s = Numerada("infNF", ++i, 3);
    S(s, "nRoma", nf->nRoma);
    S(s, "nPed", nf->nPed);
    S(s, "mod", ModeloNFCTeParaStr(nf->modelo));
    S(s, "serie", nf->serie);
    S(s, "nDoc", nf->nDoc);
    D(s, "dEmi", nf->dEmi);
    V(s, "vBC", nf->vBC);
    V(s, "vICMS", nf->vICMS);
    V(s, "vBCST", nf->vBCST);
    V(s, "vST", nf->vST);
    V(s, "vProd", nf->vProd);
    V(s, "vNF", nf->vNF);
    I(s, "nCFOP", nf->nCFOP);
    V(s, "nPeso", nf->nPeso);
    S(s, "PIN", nf->PIN);
  }
  i = 0;
  for (const auto* nfe : norm.infDoc.infNFe) {
    const std::string s = Numerada("infNFe", ++i, 3);
    S(s, "chave", nfe->chave);
    S(s, "PIN", nfe->PIN);
  }
  i = 0;
  for (const auto* seg : norm.seg) {
    const std::string s = Numerada("infSeg", ++i, 3);
    S(s, "respSeg", RespSeguroCTeParaTexto(seg->respSeg));
    S(s, "xSeg", seg->xSeg);
    S(s, "nApol", seg->nApol);
    S(s, "nAver", seg->nAver);
    V(s, "vCarga", seg->vCarga);
  }
  if (!norm.rodo.RNTRC.empty()) {
    S("Rodo", "RNTRC", norm.rodo.RNTRC);
    D("Rodo", "dPrev", norm.rodo.dPrev);
    S("Rodo", "lota", LotacaoCTeParaTexto(norm.rodo.lota));
  }
}

void EscritaIniCTe::Escrever() {
  Ide();
  const TCompl& compl_ = c.compl_;
  S("compl", "xCaracAd", compl_.xCaracAd);
  S("compl", "xCaracSer", compl_.xCaracSer);
  S("compl", "xEmi", compl_.xEmi);
  S("compl", "tpPer", TipoDataPeriodoCTeParaTexto(compl_.Entrega.TipoData));
  S("compl", "tpHor", TipoHorarioIntervaloCTeParaTexto(compl_.Entrega.TipoHora));
  S("compl", "origCalc", compl_.origCalc);
  S("compl", "destCalc", compl_.destCalc);
  S("compl", "xObs", compl_.xObs);

  const std::string e = "emit";
  S(e, "CNPJ", c.emit.CNPJ);
  S(e, "IE", c.emit.IE);
  S(e, "xNome", c.emit.xNome);
  S(e, "xFant", c.emit.xFant);
  S(e, "CRT", CRTCTeParaTexto(c.emit.CRT));
  const TEnderEmit& ee = c.emit.enderEmit;
  S(e, "xLgr", ee.xLgr);
  S(e, "nro", ee.nro);
  S(e, "xCpl", ee.xCpl);
  S(e, "xBairro", ee.xBairro);
  I(e, "cMun", ee.cMun);
  S(e, "xMun", ee.xMun);
  CEP(e, ee.CEP);
  S(e, "UF", ee.UF);
  S(e, "fone", ee.fone);

  const std::string r = "rem";
  S(r, "CNPJCPF", c.rem.CNPJCPF);
  S(r, "IE", c.rem.IE);
  S(r, "xNome", c.rem.xNome);
  S(r, "xFant", c.rem.xFant);
  S(r, "fone", c.rem.fone);
  Endereco(r, c.rem.enderReme, false);
  I(r, "PaisCod", c.rem.enderReme.cPais);
  S(r, "Pais", c.rem.enderReme.xPais);
  S(r, "Email", c.rem.email);

  const std::string d = "Dest";
  S(d, "CNPJCPF", c.dest.CNPJCPF);
  S(d, "IE", c.dest.IE);
  S(d, "xNome", c.dest.xNome);
  S(d, "fone", c.dest.fone);
  Endereco(d, c.dest.enderDest, true);

  V("vPrest", "vTPrest", c.vPrest.vTPrest);
  V("vPrest", "vRec", c.vPrest.vRec);
  int i = 0;
  for (const auto* comp : c.vPrest.Comp) {
    const std::string s = Numerada("Comp", ++i, 3);
    S(s, "xNome", comp->xNome);
    V(s, "vComp", comp->vComp);
  }
  Impostos();
  Carga();
  i = 0;
  for (const auto* aut : c.autXML) S(Numerada("autXML", ++i, 2), "CNPJCPF", aut->CNPJCPF);
}

void CarregarCTe(const std::string& texto, TConhecimentos& lista) {
  lista.Clear();
  if (orvo::foundation::ExisteArquivoNaMascara(texto)) {
    if (!lista.LoadFromFile(texto, false) || lista.Count() == 0)
      throw orvo::foundation::EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeCTe, texto));
    return;
  }
  Conhecimento& doc = *lista.Add();
  const std::string xml = ConverterEscapesHex(texto);
  orvo::legacy_readers::TCTeR leitor(doc.CTe());
  leitor.Leitor.Arquivo = xml;
  leitor.LerXml();
  doc.SetXML(xml);
  lista.GerarCTe();
}

}  // namespace

std::string GerarIniCTe(const std::string& texto, TOrvoCTe& componente) {
  TMemIniFile ini;
  const auto gravar = [&ini] {
    orvo::rtl::TStringList linhas;
    ini.GetStrings(linhas);
    std::string conteudo = linhas.Text();
    // Replaced whole, also by an empty text: no earlier CT-e's data stays in it.
    std::ofstream arquivo(PastaDoPrograma() + "cte.ini", std::ios::binary | std::ios::trunc);
    arquivo << orvo::rtl::Utf8ToCp1252(conteudo);
    if (!arquivo.flush()) throw orvo::foundation::EOrvoException("Erro ao gravar " + PastaDoPrograma() + "cte.ini");
    return conteudo;
  };
  try {
    // A text or file that does not read leaves the CT-e loaded before it in place, for the
    // commands that follow (a cancellation by key of the CT-e held).
    TConhecimentos& lista = componente.Conhecimentos();
    lista.CarregarOuManter([&] {
      CarregarCTe(texto, lista);
      if (lista.Count() == 0) throw orvo::foundation::EOrvoException("Nenhum CTe carregado");
      EscritaIniCTe(lista.Items(0)->CTe(), ini).Escrever();
      return true;
    });
  } catch (...) {
    try {
      gravar();
    } catch (const std::exception&) {
      // The cause of the first failure is the one to tell.
    }
    throw;
  }
  std::string resposta = gravar();
  // No blank line between the sections of the answer.
  for (size_t p = resposta.find("\r\n\r\n"); p != std::string::npos; p = resposta.find("\r\n\r\n", p))
    resposta.replace(p, 4, "\r\n");
  return resposta;
}

void LerIniEventoCTe(const std::string& parametro, TOrvoCTe& componente) {
  // The text travels through the 8-bit code page first, as the form always has.
  const std::unique_ptr<TMemIniFile> ini =
      LerConverterIni(orvo::rtl::Cp1252ToUtf8(orvo::rtl::Utf8ToCp1252(parametro)));
  TEventoCTe& envelope = componente.EventoCTe();
  envelope.idLote = orvo::dfe::Inteiro64DoIni(*ini, "EVENTO", "idLote", 0);
  envelope.Evento.Clear();
  for (int i = 1;; ++i) {
    const std::string secao = Numerada("EVENTO", i, 3);
    const std::string chave = ini->ReadString(secao, "chCTe", "FIM");
    if (chave == "FIM" || chave.empty()) break;
    TInfEvento& evento = envelope.Evento.Add()->InfEvento;
    evento.chCTe = chave;
    evento.SetcOrgao(orvo::foundation::InteiroDoFormularioIni(*ini, secao, "cOrgao", 0));
    evento.CNPJ = ini->ReadString(secao, "CNPJ", "");
    evento.dhEvento = orvo::dfe::DataHoraDoIni(*ini, secao, "dhEvento");
    evento.tpEvento = orvo::dfe::CodigoDoIni(TextoParaTipoEventoCTe, *ini, secao, "tpEvento", "");
    evento.nSeqEvento = orvo::foundation::InteiroDoFormularioIni(*ini, secao, "nSeqEvento", 1);
    evento.detEvento.xJust = ini->ReadString(secao, "xJust", "");
    evento.detEvento.nProt = ini->ReadString(secao, "nProt", "");
    evento.detEvento.SetxCondUso("");
    evento.detEvento.infCorrecao.Clear();
    for (int j = 1;; ++j) {
      const std::string det = Numerada("DETEVENTO", j, 3);
      const std::string grupo = ini->ReadString(det, "grupoAlterado", "FIM");
      if (grupo == "FIM" || grupo.empty()) break;
      TInfCorrecaoCollectionItem& item = *evento.detEvento.infCorrecao.Add();
      item.grupoAlterado = grupo;
      item.campoAlterado = ini->ReadString(det, "campoAlterado", "");
      item.valorAlterado = ini->ReadString(det, "valorAlterado", "");
      item.nroItemAlterado = orvo::foundation::InteiroDoFormularioIni(*ini, det, "nroItemAlterado", 0);
    }
  }
}

}  // namespace orvo::monitor
