// cte/xml/cte_xml_reader_ide.cpp — the first groups of every CT-e-family document: the
// identification (route states, the two takers, the government purchase), the complement (flow,
// scheduled delivery, observations), the issuer and the parties with their addresses.
#include "cte/xml/cte_xml_reader.h"

#include "dfe/dfe_conversao.h"

namespace orvo::cte {

// ---- Identification --------------------------------------------------------------------------

void TCTeXmlReader::LerIde(TNode ANode) {
  if (!ANode) return;
  TIde& ide = CTe->ide;
  ide.cUF = Inteiro(ANode, "cUF");
  ide.cCT = Inteiro(ANode, "cCT");
  ide.CFOP = TextoInteiro(ANode, "CFOP");
  ide.natOp = Texto(ANode, "natOp");
  ide.modelo = TextoInteiro(ANode, "mod");
  ide.serie = TextoInteiro(ANode, "serie");
  ide.nCT = Inteiro(ANode, "nCT");
  ide.dhEmi = DataHora(ANode, "dhEmi");
  ide.dhEmiFuso = Fuso(ANode, "dhEmi");
  ide.tpImp = dfe::TextoParaTipoImpressao(Texto(ANode, "tpImp"));
  ide.tpEmis = dfe::TextoParaTipoEmissao(Texto(ANode, "tpEmis"));
  ide.cDV = Inteiro(ANode, "cDV");
  ide.tpAmb = dfe::TextoParaTipoAmbiente(Texto(ANode, "tpAmb"));
  ide.tpCTe = Codigo(TextoParaTipoCTe, ANode, "tpCTe");
  // The GTV-e has no emission process: an absent one keeps the model's.
  if (const std::string procEmi = Texto(ANode, "procEmi"); !procEmi.empty()) {
    ide.procEmi = dfe::TextoParaProcessoEmissao(procEmi);
  }
  ide.verProc = Texto(ANode, "verProc");
  ide.indGlobalizado = Texto(ANode, "indGlobalizado") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
  ide.refCTe = Texto(ANode, "refCTE");
  ide.cMunEnv = Inteiro(ANode, "cMunEnv");
  ide.xMunEnv = Texto(ANode, "xMunEnv");
  ide.UFEnv = Texto(ANode, "UFEnv");
  ide.modal = dfe::TextoParaModal(Texto(ANode, "modal"));
  ide.tpServ = Codigo(TextoParaTipoServicoCTe, ANode, "tpServ");
  ide.cMunIni = Inteiro(ANode, "cMunIni");
  ide.xMunIni = Texto(ANode, "xMunIni");
  ide.UFIni = Texto(ANode, "UFIni");
  ide.cMunFim = Inteiro(ANode, "cMunFim");
  ide.xMunFim = Texto(ANode, "xMunFim");
  ide.UFFim = Texto(ANode, "UFFim");
  if (const std::string retira = Texto(ANode, "retira"); !retira.empty()) {
    ide.retira = Codigo(TextoParaRetiraCTe, ANode, "retira");
  }
  ide.xDetRetira = Texto(ANode, "xDetRetira");
  ide.dhCont = DataHora(ANode, "dhCont");
  ide.dhContFuso = Fuso(ANode, "dhCont");
  ide.xJust = Texto(ANode, "xJust");
  if (const std::string indIEToma = Texto(ANode, "indIEToma"); !indIEToma.empty()) {
    ide.indIEToma = dfe::TextoParaIndIEDest(indIEToma);
  }
  ide.dhSaidaOrig = DataHora(ANode, "dhSaidaOrig");
  ide.dhChegadaDest = DataHora(ANode, "dhChegadaDest");
  ide.dhSaidaOrigFuso = Fuso(ANode, "dhSaidaOrig");
  ide.dhChegadaDestFuso = Fuso(ANode, "dhChegadaDest");
  LerGCompraGov(Filho(ANode, "gCompraGov", true));

  ide.infPercurso.Clear();
  for (TNode per : Filhos(ANode, "infPercurso")) ide.infPercurso.New()->UFPer = Texto(per, "UFPer");
  LerTomadores(ANode);
}

// The taker by its role (toma03 in 2.00, toma3 later, toma in the GTV-e) and the taker who is
// another party (toma4, tomaTerceiro in the GTV-e), whose role is also the document's taker.
void TCTeXmlReader::LerTomadores(TNode ide) {
  TIde& m = CTe->ide;
  TNode toma3 = Filho(ide, "toma03");
  if (!toma3) toma3 = Filho(ide, "toma3");
  if (!toma3) toma3 = Filho(ide, "toma");
  if (toma3) m.toma03.Toma = Codigo(TextoParaTomadorCTe, toma3, "toma");

  TNode toma4 = Filho(ide, "toma4");
  if (!toma4) toma4 = Filho(ide, "tomaTerceiro");
  if (!toma4) return;
  TToma4& t = m.toma4;
  t.toma = Codigo(TextoParaTomadorCTe, toma4, "toma");
  m.toma03.Toma = t.toma;
  t.CNPJCPF = ObterCNPJCPF(toma4);
  t.IE = Texto(toma4, "IE");
  t.xNome = Texto(toma4, "xNome");
  t.xFant = Texto(toma4, "xFant");
  t.fone = Texto(toma4, "fone");
  t.email = Texto(toma4, "email");
  LerEndereco(Filho(toma4, "enderToma"), t.enderToma);
}

// Every child of the government purchase by its exact name.
void TCTeXmlReader::LerGCompraGov(TNode ANode) {
  if (!ANode) return;
  TgCompraGovReduzido& g = CTe->ide.gCompraGov;
  g.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(ANode, "tpEnteGov", true));
  g.pRedutor = Decimal(ANode, "pRedutor", true);
  g.tpOperGov = dfe::TextoParaTpOperGov(Texto(ANode, "tpOperGov", true));
  g.refDFe.Clear();
  for (TNode ref : Filhos(ANode, "refDFeAnt")) {
    g.refDFe.New()->refDFeAnt = rtl::VarToStr(ObterConteudo(ref, dfe::TOrvoTipoCampo::tcStr));
  }
}

// ---- Complement ------------------------------------------------------------------------------

void TCTeXmlReader::LerCompl(TNode ANode) {
  if (!ANode) return;
  TCompl& c = CTe->compl_;
  c.xCaracAd = Texto(ANode, "xCaracAd");
  c.xCaracSer = Texto(ANode, "xCaracSer");
  c.xEmi = Texto(ANode, "xEmi");
  c.origCalc = Texto(ANode, "origCalc");
  c.destCalc = Texto(ANode, "destCalc");
  c.xObs = Texto(ANode, "xObs");

  if (TNode fluxo = Filho(ANode, "fluxo")) {
    TFluxo& f = c.fluxo;
    f.xOrig = Texto(fluxo, "xOrig");
    f.xDest = Texto(fluxo, "xDest");
    f.xRota = Texto(fluxo, "xRota");
    f.pass.Clear();
    for (TNode pass : Filhos(fluxo, "pass")) f.pass.New()->xPass = Texto(pass, "xPass");
  }
  LerEntrega(Filho(ANode, "Entrega"));
  LerObsCont(ANode, "ObsCont", c.ObsCont);
  LerObsCont(ANode, "ObsFisco", c.ObsFisco);
}

// The scheduled delivery: one date group and one time group at most, each telling its kind.
void TCTeXmlReader::LerEntrega(TNode ANode) {
  if (!ANode) return;
  TEntrega& e = CTe->compl_.Entrega;
  e.TipoData = TqzteTipoDataPeriodo::tdNaoInformado;
  e.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;
  auto periodo = [&](TNode g) { return Codigo(TextoParaTipoDataPeriodoCTe, g, "tpPer"); };
  auto horario = [&](TNode g) { return Codigo(TextoParaTipoHorarioIntervaloCTe, g, "tpHor"); };

  if (TNode g = Filho(ANode, "semData")) {
    e.TipoData = TqzteTipoDataPeriodo::tdSemData;
    e.semData.tpPer = periodo(g);
  } else if (TNode g = Filho(ANode, "comData")) {
    e.TipoData = TqzteTipoDataPeriodo::tdNaData;
    e.comData.tpPer = periodo(g);
    e.comData.dProg = Data(g, "dProg");
  } else if (TNode g = Filho(ANode, "noPeriodo")) {
    e.TipoData = TqzteTipoDataPeriodo::tdNoPeriodo;
    e.noPeriodo.tpPer = periodo(g);
    e.noPeriodo.dIni = Data(g, "dIni");
    e.noPeriodo.dFim = Data(g, "dFim");
  }

  if (TNode g = Filho(ANode, "semHora")) {
    e.TipoHora = TqzteTipoHorarioIntervalo::thSemHorario;
    e.semHora.tpHor = horario(g);
  } else if (TNode g = Filho(ANode, "comHora")) {
    e.TipoHora = TqzteTipoHorarioIntervalo::thNoHorario;
    e.comHora.tpHor = horario(g);
    e.comHora.hProg = Hora(g, "hProg");
  } else if (TNode g = Filho(ANode, "noInter")) {
    e.TipoHora = TqzteTipoHorarioIntervalo::thNoIntervalo;
    e.noInter.tpHor = horario(g);
    e.noInter.hIni = Hora(g, "hIni");
    e.noInter.hFim = Hora(g, "hFim");
  }
}

// An observation names its field in the attribute xCampo, which the layout requires: one
// without it is skipped.
void TCTeXmlReader::LerObsCont(TNode grupo, std::string_view nome, TObsContCollection& lista) {
  lista.Clear();
  for (TNode obs : Filhos(grupo, nome)) {
    const dfe::TOrvoXmlAttribute* campo = obs->Attributes().GetItem("xCampo");
    if (!campo) continue;
    TObsContCollectionItem& item = *lista.New();
    item.xCampo = campo->Content();
    item.xTexto = Texto(obs, "xTexto");
  }
}

// ---- Issuer and parties --------------------------------------------------------------------------

void TCTeXmlReader::LerEmit(TNode ANode) {
  if (!ANode) return;
  TEmit& e = CTe->emit;
  e.CNPJ = ObterCNPJCPF(ANode);
  e.IE = Texto(ANode, "IE");
  e.IEST = Texto(ANode, "IEST");
  e.xNome = Texto(ANode, "xNome");
  e.xFant = Texto(ANode, "xFant");
  e.CRT = Codigo(TextoParaCRTCTe, ANode, "CRT");
  LerEnderEmit(Filho(ANode, "enderEmit"), e.enderEmit);
}

void TCTeXmlReader::LerRem(TNode ANode) {
  if (!ANode) return;
  TRem& p = CTe->rem;
  p.CNPJCPF = ObterCNPJCPF(ANode);
  p.IE = Texto(ANode, "IE");
  p.xNome = Texto(ANode, "xNome");
  p.xFant = Texto(ANode, "xFant");
  p.fone = Texto(ANode, "fone");
  p.email = Texto(ANode, "email");
  LerEndereco(Filho(ANode, "enderReme"), p.enderReme);
}

void TCTeXmlReader::LerExped(TNode ANode) {
  if (!ANode) return;
  TExped& p = CTe->exped;
  p.CNPJCPF = ObterCNPJCPF(ANode);
  p.IE = Texto(ANode, "IE");
  p.xNome = Texto(ANode, "xNome");
  p.fone = Texto(ANode, "fone");
  p.email = Texto(ANode, "email");
  LerEndereco(Filho(ANode, "enderExped"), p.enderExped);
}

void TCTeXmlReader::LerReceb(TNode ANode) {
  if (!ANode) return;
  TReceb& p = CTe->receb;
  p.CNPJCPF = ObterCNPJCPF(ANode);
  p.IE = Texto(ANode, "IE");
  p.xNome = Texto(ANode, "xNome");
  p.fone = Texto(ANode, "fone");
  p.email = Texto(ANode, "email");
  LerEndereco(Filho(ANode, "enderReceb"), p.enderReceb);
}

void TCTeXmlReader::LerDest(TNode ANode) {
  if (!ANode) return;
  TDest& p = CTe->dest;
  p.CNPJCPF = ObterCNPJCPF(ANode);
  p.IE = Texto(ANode, "IE");
  p.xNome = Texto(ANode, "xNome");
  p.fone = Texto(ANode, "fone");
  p.ISUF = Texto(ANode, "ISUF");
  p.email = Texto(ANode, "email");
  LerEndereco(Filho(ANode, "enderDest"), p.enderDest);
}

// The taker of the CT-e OS and of the simplified CT-e. The simplified CT-e also names the
// taker's role in it (toma), which is kept only when written, as the CT-e OS has none.
void TCTeXmlReader::LerToma(TNode ANode) {
  if (!ANode) return;
  TToma& t = CTe->toma;
  t.CNPJCPF = ObterCNPJCPF(ANode);
  t.IE = Texto(ANode, "IE");
  t.xNome = Texto(ANode, "xNome");
  t.xFant = Texto(ANode, "xFant");
  t.fone = Texto(ANode, "fone");
  t.email = Texto(ANode, "email");
  if (Filho(ANode, "toma")) t.Toma = Codigo(TextoParaTomadorCTe, ANode, "toma");
  if (const std::string indIEToma = Texto(ANode, "indIEToma"); !indIEToma.empty()) {
    t.indIEToma = dfe::TextoParaIndIEDest(indIEToma);
  }
  LerEndereco(Filho(ANode, "enderToma"), t.enderToma);
}

// ---- Addresses -----------------------------------------------------------------------------------

void TCTeXmlReader::LerEndereco(TNode ANode, TEndereco& ender) {
  if (!ANode) return;
  ender.xLgr = Texto(ANode, "xLgr");
  ender.nro = Texto(ANode, "nro");
  ender.xCpl = Texto(ANode, "xCpl");
  ender.xBairro = Texto(ANode, "xBairro");
  ender.cMun = Inteiro(ANode, "cMun");
  ender.xMun = Texto(ANode, "xMun");
  ender.CEP = Campos::Cep(ANode, "CEP", Filho(ANode, "CEP"));
  ender.UF = Texto(ANode, "UF");
  ender.cPais = Inteiro(ANode, "cPais");
  ender.xPais = Texto(ANode, "xPais");
}

void TCTeXmlReader::LerEnderEmit(TNode ANode, TEnderEmit& ender) {
  if (!ANode) return;
  ender.xLgr = Texto(ANode, "xLgr");
  ender.nro = Texto(ANode, "nro");
  ender.xCpl = Texto(ANode, "xCpl");
  ender.xBairro = Texto(ANode, "xBairro");
  ender.cMun = Inteiro(ANode, "cMun");
  ender.xMun = Texto(ANode, "xMun");
  ender.CEP = Campos::Cep(ANode, "CEP", Filho(ANode, "CEP"));
  ender.UF = Texto(ANode, "UF");
  ender.fone = Texto(ANode, "fone");
}

}  // namespace orvo::cte
