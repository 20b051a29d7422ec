// cte/xml/cte_xml_writer_ide.cpp — the first groups of every CT-e-family document: the
// identification (with the route states of the CT-e OS and the government purchase), the
// complement (flow, scheduled delivery, observations), the issuer and the service taker in its
// three forms (indicated taker, other taker, taker of the CT-e OS and simplified CT-e).
#include "cte/xml/cte_xml_writer.h"

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr int kBrasil = 1058;
constexpr const char* kCNPJExterior = "00000000000000";

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

// A scheduled time of delivery: hours, minutes and seconds with colons.
std::string Hora(TDateTime hora) { return rtl::FormatDateTime("hh:nn:ss", hora); }

}  // namespace

// ---- Identification ------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarIde() {
  TIde& ide = FCTe.ide;
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  const bool moCTe = ModeloDF == TModeloCTe::moCTe;
  const bool moGTVe = ModeloDF == TModeloCTe::moGTVe;
  const bool moCTeOS = ModeloDF == TModeloCTe::moCTeOS;
  const bool moCTeSimp = ModeloDF == TModeloCTe::moCTeSimp;
  const std::string_view invalido = dfe::kMsgConteudoInvalido;

  TNode no = NovoElemento("ide");
  no->AppendChild(GerarCampo(tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF"));
  if (!dfe::CodigoUFValido(ide.cUF)) RegistrarAlerta("#005", "cUF", "Código IBGE da UF", invalido);
  no->AppendChild(GerarCampo(tcInt, "#006", "cCT", 8, 8, 1, ide.cCT, "Código do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "CFOP"));
  no->AppendChild(GerarCampo(tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação"));
  if (ve200) {
    no->AppendChild(GerarCampo(tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoCTeParaTexto(ide.forPag),
                               "Indicador da forma de pagamento"));
  }
  no->AppendChild(GerarCampo(tcInt, "#010", "mod", 2, 2, 1, ide.modelo, ""));
  no->AppendChild(GerarCampo(tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Numero do Documento Fiscal"));
  if (ve200) {
    no->AppendChild(GerarCampo(tcDatHor, "#013", "dhEmi", 19, 19, 1, Data(ide.dhEmi), "Data de emissão"));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraDoDocumento(ide.dhEmi, ide.dhEmiFuso), "Data de emissão"));
  }
  no->AppendChild(GerarCampo(tcStr, "#014", "tpImp", 1, 1, 1, dfe::TipoImpressaoParaTexto(ide.tpImp),
                             "Formato de Impressão do Documento Auxiliar"));
  no->AppendChild(GerarCampo(tcStr, "#015", "tpEmis", 1, 1, 1, dfe::TipoEmissaoParaCodigo(ide.tpEmis),
                             "Tipo de Emissão"));
  no->AppendChild(GerarCampo(tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador"));
  no->AppendChild(GerarCampo(tcStr, "#017", "tpAmb", 1, 1, 1, dfe::TipoAmbienteParaCodigo(ide.tpAmb),
                             "Identificação do Ambiente"));
  no->AppendChild(GerarCampo(tcStr, "#018", "tpCTe", 1, 1, 1, TipoCTeParaTexto(ide.tpCTe), "Tipo do Conhecimento"));
  if (!moGTVe) {
    no->AppendChild(GerarCampo(tcStr, "#019", "procEmi", 1, 1, 1, dfe::ProcessoEmissaoParaTexto(ide.procEmi),
                               "Processo de emissão do DF-e"));
  }
  no->AppendChild(GerarCampo(tcStr, "#020", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão"));
  if (!ve200 && moCTe && ide.indGlobalizado == TIndicador::tiSim) {
    no->AppendChild(GerarCampo(tcStr, "#020", "indGlobalizado", 1, 1, 1, dfe::IndicadorParaTexto(TIndicador::tiSim),
                               "Indicador de CT-e Globalizado"));
  }
  if (ve200) {
    const std::string refCTe = Chave(ide.refCTe);
    no->AppendChild(
        GerarCampo(tcStr, "#021", "refCTE", 44, 44, 0, refCTe, "Chave de acesso do CT-e referenciado"));
    ValidarChave(refCTe, "#021", "refCTE", "Chave de acesso do CT-e referenciado");
  }
  no->AppendChild(GerarCampo(tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv,
                             "Código do Município onde o CT-e está sendo emitido"));
  if (!dfe::CodigoMunicipioValido(ide.cMunEnv)) {
    RegistrarAlerta("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido", invalido);
  }
  no->AppendChild(GerarCampo(tcStr, "#023", "xMunEnv", 2, 60, 1, ide.xMunEnv, "Nome do município"));
  no->AppendChild(GerarCampo(tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF"));
  if (!dfe::SiglaUFValida(ide.UFEnv)) RegistrarAlerta("#024", "UFEnv", "Sigla da UF", invalido);
  no->AppendChild(GerarCampo(tcStr, "#025", "modal", 2, 2, 1, dfe::ModalParaTexto(ide.modal), "Tipo de Modal"));
  no->AppendChild(GerarCampo(tcStr, "#026", "tpServ", 1, 1, 1, TipoServicoCTeParaTexto(ide.tpServ), "Tipo do Serviço"));
  if (!ve200 && moCTeOS) {
    no->AppendChild(GerarCampo(tcStr, "#027", "indIEToma", 1, 1, 1, dfe::IndIEDestParaTexto(ide.indIEToma),
                               "Indicador de I.E. do tomador"));
  }
  if (moCTeSimp) {
    no->AppendChild(GerarCampo(tcStr, "#028", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF"));
    if (!dfe::SiglaUFValida(ide.UFIni)) RegistrarAlerta("#028", "UFIni", "Sigla da UF", invalido);
    no->AppendChild(GerarCampo(tcStr, "#029", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF"));
    if (!dfe::SiglaUFValida(ide.UFFim)) RegistrarAlerta("#029", "UFFim", "Sigla da UF", invalido);
  }
  if (moCTe || moCTeOS) {
    // Required and checked in the CT-e; optional and unchecked in the CT-e OS, whose service
    // may have no route.
    const int16_t occ = moCTe ? 1 : 0;
    const char* descMun = "Código do Município onde o CT-e está sendo emitido";
    no->AppendChild(GerarCampo(tcInt, "#028", "cMunIni", 7, 7, occ, ide.cMunIni, descMun));
    if (moCTe && !dfe::CodigoMunicipioValido(ide.cMunIni)) RegistrarAlerta("#028", "cMunIni", descMun, invalido);
    no->AppendChild(GerarCampo(tcStr, "#029", "xMunIni", 2, 60, occ, ide.xMunIni, "Nome do município"));
    no->AppendChild(GerarCampo(tcStr, "#030", "UFIni", 2, 2, occ, ide.UFIni, "Sigla da UF"));
    if (moCTe && !dfe::SiglaUFValida(ide.UFIni)) RegistrarAlerta("#030", "UFIni", "Sigla da UF", invalido);
    no->AppendChild(GerarCampo(tcInt, "#031", "cMunFim", 7, 7, occ, ide.cMunFim, descMun));
    if (moCTe && !dfe::CodigoMunicipioValido(ide.cMunFim)) RegistrarAlerta("#031", "cMunFim", descMun, invalido);
    no->AppendChild(GerarCampo(tcStr, "#032", "xMunFim", 2, 60, occ, ide.xMunFim, "Nome do município"));
    no->AppendChild(GerarCampo(tcStr, "#033", "UFFim", 2, 2, occ, ide.UFFim, "Sigla da UF"));
    if (moCTe && !dfe::SiglaUFValida(ide.UFFim)) RegistrarAlerta("#033", "UFFim", "Sigla da UF", invalido);
  }
  if (moCTe || moCTeSimp) {
    no->AppendChild(GerarCampo(tcStr, "#034", "retira", 1, 1, 1, RetiraCTeParaTexto(ide.retira),
                               "Recebedor retira na Filial?"));
    no->AppendChild(GerarCampo(tcStr, "#035", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes da Retirada"));
  }
  if (!ve200 && (moCTe || moGTVe)) {
    no->AppendChild(GerarCampo(tcStr, "#036", "indIEToma", 1, 1, 1, dfe::IndIEDestParaTexto(ide.indIEToma),
                               "Indicador de I.E. do tomador"));
  }
  if (moGTVe) {
    // The GTV-e's times always carry the zone.
    no->AppendChild(GerarCampo(tcStr, "#037", "dhSaidaOrig", 25, 25, 1,
                               DataHoraComFuso(ide.dhSaidaOrig, ide.dhSaidaOrigFuso), "Data de emissão"));
    no->AppendChild(GerarCampo(tcStr, "#038", "dhChegadaDest", 25, 25, 1,
                               DataHoraComFuso(ide.dhChegadaDest, ide.dhChegadaDestFuso), "Data de emissão"));
  }
  if (moCTe || moGTVe) {
    no->AppendChild(GerarToma3());
    no->AppendChild(GerarToma4());
  }
  if (moCTeOS) Anexar(*no, GerarInfPercurso());
  if (ide.tpEmis == TOrvoTipoEmissao::teFSDA) {
    if (ve200) {
      no->AppendChild(GerarCampo(tcDatHor, "#057", "dhCont", 19, 19, 1, Data(ide.dhCont),
                                 "Data e Hora da entrada em contingência"));
    } else {
      no->AppendChild(GerarCampo(tcStr, "#057", "dhCont", 25, 25, 1, DataHoraDoDocumento(ide.dhCont, ide.dhContFuso),
                                 "Data e Hora da entrada em contingência"));
    }
    no->AppendChild(
        GerarCampo(tcStr, "#058", "xJust", 15, 256, 1, ide.xJust, "Justificativa da entrada em contingência"));
  }
  no->AppendChild(GerarGCompraGov(ide.gCompraGov));
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarInfPercurso() {
  const TinfPercursoCollection& lista = FCTe.ide.infPercurso;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TinfPercursoCollectionItem* item : lista) {
    TNode no = NovoElemento("infPercurso");
    no->AppendChild(GerarCampo(tcStr, "#024", "UFPer", 2, 2, 1, item->UFPer, "Sigla da UF do percurso do veículo"));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "#023", "infPercurso");
  return nos;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGCompraGov(const TgCompraGovReduzido& gCompraGov) {
  if (!(gCompraGov.pRedutor > 0)) return nullptr;
  TNode no = NovoElemento("gCompraGov");
  no->AppendChild(GerarCampo(tcStr, "B32", "tpEnteGov", 1, 1, 1, dfe::TpEnteGovParaTexto(gCompraGov.tpEnteGov),
                             "Tipo de Ente governamental"));
  no->AppendChild(GerarCampo(tcDe4, "B33", "pRedutor", 1, 7, 1, gCompraGov.pRedutor,
                             "Percentual de redução de aliquota em compra governamental"));
  no->AppendChild(GerarCampo(tcStr, "B34", "tpOperGov", 1, 1, 1, dfe::TpOperGovParaTexto(gCompraGov.tpOperGov),
                             "Tipo de Operação com o ente governamental"));
  for (const TrefDFeCollectionItem* ref : gCompraGov.refDFe) {
    no->AppendChild(GerarCampo(tcStr, "B35", "refDFeAnt", 44, 44, 1, ref->refDFeAnt, "Chave do DFe"));
  }
  return no;
}

// ---- Complement ----------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarCompl() {
  const TCompl& compl_ = FCTe.compl_;
  const bool moCTe = ModeloDF == TModeloCTe::moCTe;
  const bool comXEmi = ModeloDF != TModeloCTe::moCTeSimp;
  const bool comFluxo = ModeloDF != TModeloCTe::moGTVe;
  const TFluxo& fluxo = compl_.fluxo;
  const bool fluxoVazio = Vazio(fluxo.xOrig) && Vazio(fluxo.xDest) && Vazio(fluxo.xRota) && fluxo.pass.Count() == 0;
  const TEntrega& entrega = compl_.Entrega;
  const bool comEntrega = moCTe && entrega.TipoData != TqzteTipoDataPeriodo::tdNaoInformado &&
                          entrega.TipoHora != TqzteTipoHorarioIntervalo::thNaoInformado;

  // Nothing at all when everything this model would write is empty.
  const bool vazio = Vazio(compl_.xCaracAd) && Vazio(compl_.xCaracSer) && (!comXEmi || Vazio(compl_.xEmi)) &&
                     (!comFluxo || fluxoVazio) && !comEntrega &&
                     (!moCTe || (Vazio(compl_.origCalc) && Vazio(compl_.destCalc))) && Vazio(compl_.xObs) &&
                     compl_.ObsCont.Count() == 0 && compl_.ObsFisco.Count() == 0;
  if (vazio) return nullptr;

  TNode no = NovoElemento("compl");
  no->AppendChild(GerarCampo(tcStr, "#060", "xCaracAd", 1, 15, 0, compl_.xCaracAd,
                             "Caracteristica adicional do transporte"));
  no->AppendChild(GerarCampo(tcStr, "#061", "xCaracSer", 1, 30, 0, compl_.xCaracSer,
                             "Caracteristica adicional do serviço"));
  if (comXEmi) {
    no->AppendChild(GerarCampo(tcStr, "#062", "xEmi", 1, 20, 0, compl_.xEmi, "Funcionário emissor do CTe"));
  }
  if (comFluxo) no->AppendChild(GerarFluxo());
  if (comEntrega) no->AppendChild(GerarEntrega());
  if (moCTe) {
    no->AppendChild(GerarCampo(tcStr, "#063", "origCalc", 2, 40, 0, compl_.origCalc,
                               "Município origem para efeito de cálculo do frete"));
    no->AppendChild(GerarCampo(tcStr, "#064", "destCalc", 2, 40, 0, compl_.destCalc,
                               "Município destino para efeito de cálculo do frete"));
  }
  no->AppendChild(GerarCampo(tcStr, moCTe ? "#065" : "#063", "xObs", 1, 2000, 0, compl_.xObs, "Observações Gerais"));
  Anexar(*no, GerarObsCont(compl_.ObsCont, "ObsCont", "Observações de interesse do Contribuite"));
  Anexar(*no, GerarObsCont(compl_.ObsFisco, "ObsFisco", "Observações de interesse do Fisco"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarFluxo() {
  const TFluxo& fluxo = FCTe.compl_.fluxo;
  if (Vazio(fluxo.xOrig) && Vazio(fluxo.xDest) && Vazio(fluxo.xRota) && fluxo.pass.Count() == 0) return nullptr;
  TNode no = NovoElemento("fluxo");
  no->AppendChild(GerarCampo(tcStr, "#064", "xOrig", 1, 60, 0, fluxo.xOrig, "Sigla ou código interno de Origem"));
  for (const TPassCollectionItem* pass : fluxo.pass) {
    dfe::TOrvoXmlNode* grupo = no->AppendChild(NovoElemento("pass"));
    grupo->AppendChild(
        GerarCampo(tcStr, "#066", "xPass", 1, 15, 1, pass->xPass, "Sigla ou código interno da Passagem"));
  }
  AlertarOcorrencias(fluxo.pass.Count(), 990, "990", "#065", "pass");
  no->AppendChild(GerarCampo(tcStr, "#067", "xDest", 1, 60, 0, fluxo.xDest, "Sigla ou código interno do Destino"));
  no->AppendChild(GerarCampo(tcStr, "#068", "xRota", 1, 10, 0, fluxo.xRota, "Código da Rota de Entrega"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarEntrega() {
  const TEntrega& e = FCTe.compl_.Entrega;
  const char* descPer = "Tipo de data/período programado para entrega";
  const char* descHor = "Tipo de hora para entrega";
  TNode no = NovoElemento("Entrega");

  switch (e.TipoData) {
    case TqzteTipoDataPeriodo::tdSemData: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("semData"));
      g->AppendChild(GerarCampo(tcStr, "#071", "tpPer", 1, 1, 1, TipoDataPeriodoCTeParaTexto(e.semData.tpPer), descPer));
      break;
    }
    case TqzteTipoDataPeriodo::tdNaData:
    case TqzteTipoDataPeriodo::tdAteData:
    case TqzteTipoDataPeriodo::tdApartirData: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("comData"));
      g->AppendChild(GerarCampo(tcStr, "#073", "tpPer", 1, 1, 1, TipoDataPeriodoCTeParaTexto(e.comData.tpPer), descPer));
      g->AppendChild(GerarCampo(tcDat, "#074", "dProg", 10, 10, 1, Data(e.comData.dProg), "Data programada"));
      break;
    }
    case TqzteTipoDataPeriodo::tdNoPeriodo: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("noPeriodo"));
      g->AppendChild(
          GerarCampo(tcStr, "#076", "tpPer", 1, 1, 1, TipoDataPeriodoCTeParaTexto(e.noPeriodo.tpPer), descPer));
      g->AppendChild(GerarCampo(tcDat, "#077", "dIni", 10, 10, 1, Data(e.noPeriodo.dIni), "Data inicial"));
      g->AppendChild(GerarCampo(tcDat, "#078", "dFim", 10, 10, 1, Data(e.noPeriodo.dFim), "Data final"));
      break;
    }
    case TqzteTipoDataPeriodo::tdNaoInformado: break;
  }

  switch (e.TipoHora) {
    case TqzteTipoHorarioIntervalo::thSemHorario: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("semHora"));
      g->AppendChild(
          GerarCampo(tcStr, "#080", "tpHor", 1, 1, 1, TipoHorarioIntervaloCTeParaTexto(e.semHora.tpHor), descHor));
      break;
    }
    case TqzteTipoHorarioIntervalo::thNoHorario:
    case TqzteTipoHorarioIntervalo::thAteHorario:
    case TqzteTipoHorarioIntervalo::thApartirHorario: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("comHora"));
      g->AppendChild(
          GerarCampo(tcStr, "#082", "tpHor", 1, 1, 1, TipoHorarioIntervaloCTeParaTexto(e.comHora.tpHor), descHor));
      g->AppendChild(GerarCampo(tcStr, "#083", "hProg", 8, 8, 1, Hora(e.comHora.hProg), "Hora programada"));
      break;
    }
    case TqzteTipoHorarioIntervalo::thNoIntervalo: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("noInter"));
      g->AppendChild(
          GerarCampo(tcStr, "#085", "tpHor", 1, 1, 1, TipoHorarioIntervaloCTeParaTexto(e.noInter.tpHor), descHor));
      g->AppendChild(GerarCampo(tcStr, "#086", "hIni", 8, 8, 1, Hora(e.noInter.hIni), "Hora inicial"));
      g->AppendChild(GerarCampo(tcStr, "#087", "hFim", 8, 8, 1, Hora(e.noInter.hFim), "Hora final"));
      break;
    }
    case TqzteTipoHorarioIntervalo::thNaoInformado: break;
  }
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarObsCont(const TObsContCollection& lista, const char* elemento,
                                         const char* descricaoLimite) {
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TObsContCollectionItem* item : lista) {
    TNode no = NovoElemento(elemento);
    no->SetAttribute("xCampo", item->xCampo);
    no->AppendChild(GerarCampo(tcStr, "Z06", "xTexto", 1, 160, 1, item->xTexto, "Conteúdo do Campo"));
    const std::string campo = rtl::Trim(item->xCampo);
    if (rtl::Utf8Length(campo) > 20) {
      RegistrarAlerta("ZO5", "xCampo", "Identificação do Campo", dfe::kMsgTamanhoMaior);
    } else if (campo.empty()) {
      RegistrarAlerta("ZO5", "xCampo", "Identificação do Campo", dfe::kMsgNenhumValor);
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "F01", elemento, descricaoLimite);
  return nos;
}

// ---- Issuer --------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarEmit() {
  const TEmit& emit = FCTe.emit;
  TNode no = NovoElemento("emit");
  no->AppendChild(IncluirCNPJSeBrasil("#098", emit.CNPJ, kBrasil, true));
  no->AppendChild(GerarCampo(tcStr, "#099", "IE", 2, 14, 1, foundation::FiltrarDigitos(emit.IE), "Inscrição Estadual"));
  if (Opcoes().ValidarInscricoes && !dfe::InscricaoEstadualValida(emit.IE, emit.enderEmit.UF)) {
    RegistrarAlerta("#099", "IE", "Inscrição Estadual", dfe::kMsgConteudoInvalido);
  }
  if (VersaoDF != TVersaoCTe::ve200 && ModeloDF == TModeloCTe::moCTe) {
    no->AppendChild(GerarCampo(tcStr, "#100", "IEST", 2, 14, 0, foundation::FiltrarDigitos(emit.IEST),
                               "Inscrição Estadual do Substituto tributário"));
  }
  no->AppendChild(GerarCampo(tcStr, "#101", "xNome", 2, 60, 1, emit.xNome, "Razão social ou Nome"));
  no->AppendChild(GerarCampo(tcStr, "#102", "xFant", 2, 60, 0, emit.xFant, "Nome fantasia"));
  no->AppendChild(GerarEnderEmit());
  if (ModeloDF != TModeloCTe::moGTVe) {
    no->AppendChild(GerarCampo(tcStr, "#103", "CRT", 1, 1, VersaoDF == TVersaoCTe::ve400 ? 1 : 0,
                               CRTCTeParaTexto(emit.CRT), "Código do Regime Tributário"));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarEnderEmit() {
  const TEnderEmit& ender = FCTe.emit.enderEmit;
  const TMunicipioUF m = NormatizarMunicipio(ender.cMun, ender.xMun, ender.UF, kBrasil);
  TNode no = NovoElemento("enderEmit");
  no->AppendChild(GerarCampo(tcStr, "C05", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "C06", "nro", 1, 60, 1,
                             dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro), "Número do Logradouro"));
  no->AppendChild(GerarCampo(tcStr, "C07", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  no->AppendChild(GerarCampo(tcStr, "C08", "xBairro", 2, 60, 1, ender.xBairro, "Bairro"));
  no->AppendChild(GerarCampo(tcInt, "C09", "cMun", 7, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("C09", "cMun", "Código IBGE do município", dfe::kMsgConteudoInvalido);
  }
  no->AppendChild(GerarCampo(tcStr, "C10", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  no->AppendChild(GerarCampo(tcInt, "C12", "CEP", 8, 8, 1, ender.CEP, "CEP"));
  no->AppendChild(GerarCampo(tcStr, "C11", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("C11", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  no->AppendChild(GerarCampo(tcStr, "C15", "fone", 7, 12, 0, foundation::FiltrarDigitos(ender.fone), "Telefone"));
  return no;
}

// ---- Takers --------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarToma3() {
  const TIde& ide = FCTe.ide;
  if (!Vazio(ide.toma4.xNome)) return nullptr;
  const char* nome = VersaoDF == TVersaoCTe::ve200 ? "toma03" : (ModeloDF == TModeloCTe::moGTVe ? "toma" : "toma3");
  TNode no = NovoElemento(nome);
  no->AppendChild(
      GerarCampo(tcStr, "#036", "toma", 1, 1, 1, TomadorCTeParaTexto(ide.toma03.Toma), "Tomador do Serviço"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarToma4() {
  TToma4& toma4 = FCTe.ide.toma4;
  if (Vazio(toma4.IE) && Vazio(toma4.xNome)) return nullptr;
  if (toma4.enderToma.cPais == 0) toma4.enderToma.cPais = kBrasil;
  TNode no = NovoElemento(ModeloDF == TModeloCTe::moGTVe ? "tomaTerceiro" : "toma4");
  no->AppendChild(GerarCampo(tcStr, "#038", "toma", 1, 1, 1, TomadorCTeParaTexto(toma4.toma), "Tomador do Serviço"));
  if (toma4.enderToma.cPais == kBrasil) {
    no->AppendChild(IncluirCNPJCPF("#039", "#040", toma4.CNPJCPF, true, true));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#039", "CNPJ", 14, 14, 1, kCNPJExterior, "CNPJ(MF)"));
  }
  no->AppendChild(GerarIE(toma4.IE, toma4.enderToma.UF));
  no->AppendChild(GerarCampo(tcStr, "#042", "xNome", 2, 60, 1, toma4.xNome, "Razão social ou Nome"));
  no->AppendChild(GerarCampo(tcStr, "#043", "xFant", 2, 60, 0, toma4.xFant, "Nome fantasia"));
  no->AppendChild(GerarCampo(tcStr, "#044", "fone", 7, 12, 0, foundation::FiltrarDigitos(toma4.fone), "Telefone"));
  no->AppendChild(GerarEndereco("enderToma", toma4.enderToma));
  no->AppendChild(GerarCampo(tcStr, "#056", "email", 1, 60, 0, toma4.email, "Endereço de E-mail"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarToma() {
  TToma& toma = FCTe.toma;
  if (Vazio(toma.IE) && Vazio(toma.xNome)) return nullptr;
  if (toma.enderToma.cPais == 0) toma.enderToma.cPais = kBrasil;
  const bool simplificado = ModeloDF == TModeloCTe::moCTeSimp;
  TNode no = NovoElemento("toma");
  if (simplificado) {
    no->AppendChild(GerarCampo(tcStr, "#036", "toma", 1, 1, 1, TomadorCTeParaTexto(toma.Toma), "Tomador do Serviço"));
    no->AppendChild(GerarCampo(tcStr, "#037", "indIEToma", 1, 1, 1, dfe::IndIEDestParaTexto(toma.indIEToma),
                               "Indicador de I.E. do tomador"));
  }
  if (toma.enderToma.cPais == kBrasil) {
    no->AppendChild(IncluirCNPJCPF("#064", "#065", toma.CNPJCPF, true, true));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#064", "CNPJ", 14, 14, 1, kCNPJExterior, "CNPJ(MF)"));
  }
  no->AppendChild(GerarIE(toma.IE, toma.enderToma.UF));
  const TqzteTipoCTe tpCTe = FCTe.ide.tpCTe;
  const bool homologacaoSimplificado =
      (tpCTe == TqzteTipoCTe::tcCTeSimp || tpCTe == TqzteTipoCTe::tcSubstCTeSimpl) &&
      FCTe.ide.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  no->AppendChild(GerarCampo(tcStr, "#068", "xNome", 2, 60, 1,
                             homologacaoSimplificado ? "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                                                     : toma.xNome,
                             "Razão social ou Nome"));
  no->AppendChild(GerarCampo(tcStr, "#069", "xFant", 2, 60, 0, toma.xFant, "Nome fantasia"));
  no->AppendChild(GerarCampo(tcStr, "#070", "fone", 7, 12, 0, foundation::FiltrarDigitos(toma.fone), "Telefone"));
  no->AppendChild(GerarEndereco("enderToma", toma.enderToma));
  no->AppendChild(GerarCampo(tcStr, "#082", "email", 1, 60, 0, toma.email, "Endereço de E-mail"));
  return no;
}

}  // namespace orvo::cte
