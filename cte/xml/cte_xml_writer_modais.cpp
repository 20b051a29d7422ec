// cte/xml/cte_xml_writer_modais.cpp — infModal and the group of each transport mode: road (and
// road of the CT-e OS), air with its dangerous goods, waterway with barges and containers, rail
// with mutual traffic and partner railways, pipeline and multimodal. The 2.00 layout carries
// more fields than 3.00 and 4.00 in several modes; each writer follows VersaoDF.
#include "cte/xml/cte_xml_writer.h"

#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr int kBrasil = 1058;
constexpr const char* kDescRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

}  // namespace

// ---- infModal ------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::NovoInfModal() {
  TNode no = NovoElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModalCTeParaTexto(VersaoDF, FCTe.ide.modal));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfModal() {
  TNode no = NovoInfModal();
  TInfCTeNorm& norm = FCTe.infCTeNorm;
  switch (FCTe.ide.modal) {
    case TModal::mdRodoviario:
      no->AppendChild(ModeloDF == TModeloCTe::moCTe ? GerarRodo(norm.rodo) : GerarRodoOS());
      break;
    case TModal::mdAereo: no->AppendChild(GerarAereo(norm.aereo)); break;
    case TModal::mdAquaviario: no->AppendChild(GerarAquav(norm.aquav)); break;
    case TModal::mdFerroviario: no->AppendChild(GerarFerrov()); break;
    case TModal::mdDutoviario: no->AppendChild(GerarDuto()); break;
    case TModal::mdMultimodal: no->AppendChild(GerarMultimodal()); break;
  }
  return no;
}

// The simplified CT-e carries road, air or waterway data only; any other mode leaves infModal
// without a child.
TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfModalSimp() {
  TNode no = NovoInfModal();
  TinfModal& modal = FCTe.infModal;
  switch (FCTe.ide.modal) {
    case TModal::mdRodoviario: no->AppendChild(GerarRodo(modal.rodo)); break;
    case TModal::mdAereo: no->AppendChild(GerarAereo(modal.aereo)); break;
    case TModal::mdAquaviario: no->AppendChild(GerarAquav(modal.aquav)); break;
    default: break;
  }
  return no;
}

// ---- Road ----------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarRNTRC(std::string_view ID, const std::string& RNTRC) {
  if (RNTRC == "ISENTO") return GerarCampo(tcStr, ID, "RNTRC", 6, 6, 1, RNTRC, kDescRNTRC);
  return GerarCampo(tcStr, ID, "RNTRC", 8, 8, 1, foundation::FiltrarDigitos(RNTRC), kDescRNTRC);
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarRodo(const TRodo& rodo) {
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  TNode no = NovoElemento("rodo");
  no->AppendChild(GerarRNTRC("#02", rodo.RNTRC));
  if (ve200) {
    no->AppendChild(GerarCampo(tcDat, "#03", "dPrev", 10, 10, 1, Data(rodo.dPrev), "Data prevista de entrega"));
    no->AppendChild(GerarCampo(tcStr, "#04", "lota", 1, 1, 1, LotacaoCTeParaTexto(rodo.lota), "Indicador de lotação"));
    no->AppendChild(GerarCampo(tcStr, "#05", "CIOT", 12, 12, 0, rodo.CIOT,
                               "Código Identificador da Operação de Transporte"));
  }
  for (const TOccCollectionItem* occ : rodo.occ) no->AppendChild(GerarOcc(*occ));
  AlertarOcorrencias(rodo.occ.Count(), 10, "10", "#06", "occ", "Ordens de Coleta associados");
  if (!ve200) return no;

  for (const TValePedCollectionItem* vale : rodo.valePed) no->AppendChild(GerarValePed(*vale));
  AlertarOcorrencias(rodo.valePed.Count(), 990, "990", "#16", "valePed", "Valor do Vale-Pedagio");
  // Vehicles and drivers belong to a full-load transport only.
  const bool lotacao = rodo.lota == TqzteLotacao::ltSim;
  if (lotacao) {
    for (const TVeicCollectionItem* veic : rodo.veic) no->AppendChild(GerarVeic(*veic));
    AlertarOcorrencias(rodo.veic.Count(), 4, "4", "#21", "veic", "Veiculos");
  }
  for (const TLacreCollectionItem* lacre : rodo.lacRodo) {
    no->AppendChild(NovoElemento("lacRodo"))
        ->AppendChild(GerarCampo(tcStr, "#42", "nLacre", 1, 20, 1, lacre->nLacre, "Número dos Lacres"));
  }
  AlertarOcorrencias(rodo.lacRodo.Count(), 990, "990", "#41", "lacRodo", "Grupo de lacres");
  if (lotacao) {
    for (const TMotoCollectionItem* moto : rodo.moto) {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("moto"));
      g->AppendChild(GerarCampo(tcStr, "#44", "xNome", 2, 60, 1, moto->xNome, "Razão social ou Nome"));
      g->AppendChild(GerarCampo(tcStr, "#45", "CPF", 11, 11, 1, moto->CPF, "CPF"));
    }
    AlertarOcorrencias(rodo.moto.Count(), 990, "990", "#43", "moto", "Informações do(s) Motorista(s)");
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarOcc(const TOccCollectionItem& occ) {
  TNode no = NovoElemento("occ");
  no->AppendChild(GerarCampo(tcStr, "#07", "serie", 1, 3, 0, occ.serie, "Série do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#08", "nOcc", 1, 6, 1, occ.nOcc, "Número da Ordem de Coleta"));
  no->AppendChild(GerarCampo(tcDat, "#09", "dEmi", 10, 10, 1, Data(occ.dEmi), "Data de emissão"));
  const TEmiOCC& emi = occ.emiOcc;
  dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("emiOcc"));
  g->AppendChild(IncluirCNPJSeBrasil("#11", emi.CNPJ, kBrasil, true));
  g->AppendChild(GerarCampo(tcStr, "#12", "cInt", 1, 10, 0, emi.cInt, "Código interno do emitente"));
  g->AppendChild(GerarCampo(tcStr, "#13", "IE", 2, 14, 1, foundation::FiltrarDigitos(emi.IE), "Inscrição Estadual"));
  if (Opcoes().ValidarInscricoes && !dfe::InscricaoEstadualValida(emi.IE, emi.UF)) {
    RegistrarAlerta("#13", "IE", "Inscrição Estadual", dfe::kMsgConteudoInvalido);
  }
  g->AppendChild(GerarCampo(tcStr, "#14", "UF", 2, 2, 1, emi.UF, "Código IBGE da UF"));
  if (!dfe::SiglaUFValida(emi.UF)) RegistrarAlerta("#14", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  g->AppendChild(GerarCampo(tcStr, "#15", "fone", 7, 12, 0, foundation::FiltrarDigitos(emi.fone), "Telefone"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarValePed(const TValePedCollectionItem& vale) {
  TNode no = NovoElemento("valePed");
  no->AppendChild(GerarCampo(tcStr, "#17", "CNPJForn", 14, 14, 1, vale.CNPJForn, "CNPJ(MF)"));
  no->AppendChild(GerarCampo(tcStr, "#18", "nCompra", 1, 20, 1, vale.nCompra, "Número do Comprovante de Compra"));
  no->AppendChild(GerarCampo(tcStr, "#19", "CNPJPg", 14, 14, 0, vale.CNPJPg, "CNPJ(MF)"));
  no->AppendChild(GerarCampo(tcDe2, "#20", "vValePed", 1, 15, 1, Valor(vale.vValePed), "Valor do Vale-Pedagio"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarVeic(const TVeicCollectionItem& veic) {
  TNode no = NovoElemento("veic");
  no->AppendChild(GerarCampo(tcStr, "#22", "cInt", 1, 10, 0, veic.cInt, "Código interno do Veículo"));
  no->AppendChild(GerarCampo(tcStr, "#23", "RENAVAM", 9, 11, 1, veic.RENAVAM, "RENAVAM"));
  no->AppendChild(GerarCampo(tcStr, "#24", "placa", 1, 7, 1, veic.placa, "Placa do Veículo"));
  no->AppendChild(GerarCampo(tcInt, "#25", "tara", 1, 6, 1, veic.tara, "Tara em KG"));
  no->AppendChild(GerarCampo(tcInt, "#26", "capKG", 1, 6, 1, veic.capKG, "Capacidade em KG"));
  no->AppendChild(GerarCampo(tcInt, "#27", "capM3", 1, 3, 1, veic.capM3, "Capacidade em M3"));
  no->AppendChild(GerarCampo(tcStr, "#28", "tpProp", 1, 1, 1, TipoPropriedadeCTeParaTexto(veic.tpProp),
                             "Tipo de Proprietário"));
  no->AppendChild(
      GerarCampo(tcStr, "#29", "tpVeic", 1, 1, 1, TipoVeiculoCTeParaTexto(veic.tpVeic), "Tipo de Veículo"));
  no->AppendChild(GerarCampo(tcStr, "#30", "tpRod", 2, 2, 1, dfe::TipoRodadoParaTexto(veic.tpRod), "Tipo de Rodado"));
  no->AppendChild(
      GerarCampo(tcStr, "#31", "tpCar", 2, 2, 1, dfe::TipoCarroceriaParaTexto(veic.tpCar), "Tipo de Carroceria"));
  no->AppendChild(GerarCampo(tcStr, "#32", "UF", 2, 2, 1, veic.UF, "Código IBGE da UF"));
  if (!dfe::SiglaUFValida(veic.UF)) RegistrarAlerta("#32", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);

  const TProp& prop = veic.Prop;
  if (Vazio(prop.CNPJCPF) && Vazio(prop.RNTRC) && Vazio(prop.xNome)) return no;
  dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("prop"));
  g->AppendChild(IncluirCNPJCPF("#34", "#35", prop.CNPJCPF, true, true));
  g->AppendChild(GerarRNTRC("#36", prop.RNTRC));
  g->AppendChild(GerarCampo(tcStr, "#37", "xNome", 2, 60, 1, prop.xNome, "Razão social ou Nome"));
  g->AppendChild(GerarIE(prop.IE, prop.UF));
  g->AppendChild(GerarCampo(tcStr, "#39", "UF", 2, 2, 1, prop.UF, "Código IBGE da UF"));
  if (!dfe::SiglaUFValida(prop.UF)) RegistrarAlerta("#39", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  g->AppendChild(GerarCampo(tcStr, "#40", "tpProp", 1, 1, 1, dfe::TpPropParaTexto(prop.tpProp), "Tipo de Proprietário"));
  return no;
}

// ---- Road of the CT-e OS ---------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarRodoOS() {
  const TRodoOS& rodoOS = FCTe.infCTeNorm.rodoOS;
  TNode no = NovoElemento("rodoOS");
  if (!rodoOS.TAF.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#02", "TAF", 12, 12, 1, rodoOS.TAF, "Termo de Autorização de Fretamento"));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#03", "NroRegEstadual", 25, 25, 1, rodoOS.NroRegEstadual,
                               "Número do Registro Estadual"));
  }
  no->AppendChild(GerarVeicOS(rodoOS.veic));
  no->AppendChild(GerarInfFretamento(rodoOS.infFretamento));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarVeicOS(const TVeicOS& veic) {
  if (Vazio(veic.placa)) return nullptr;
  TNode no = NovoElemento("veic");
  no->AppendChild(GerarCampo(tcStr, "#05", "placa", 1, 7, 1, veic.placa, "Placa do Veículo"));
  no->AppendChild(GerarCampo(tcStr, "#06", "RENAVAM", 9, 11, 0, veic.RENAVAM, "RENAVAM"));
  const TPropOS& prop = veic.prop;
  if (!Vazio(prop.CNPJCPF) || !Vazio(prop.xNome)) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("prop"));
    g->AppendChild(IncluirCNPJCPF("#08", "#09", prop.CNPJCPF, true, true));
    if (!prop.TAF.empty()) {
      g->AppendChild(GerarCampo(tcStr, "#10", "TAF", 12, 12, 1, prop.TAF, "Termo de Autorização de Fretamento"));
    } else {
      g->AppendChild(GerarCampo(tcStr, "#11", "NroRegEstadual", 25, 25, 1, prop.NroRegEstadual,
                                "Número do Registro Estadual"));
    }
    g->AppendChild(GerarCampo(tcStr, "#12", "xNome", 2, 60, 1, prop.xNome, "Razão social ou Nome"));
    g->AppendChild(GerarIE(prop.IE, prop.UF));
    g->AppendChild(GerarCampo(tcStr, "#14", "UF", 2, 2, 1, prop.UF, "Código IBGE da UF"));
    if (!dfe::SiglaUFValida(prop.UF)) RegistrarAlerta("#14", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
    g->AppendChild(
        GerarCampo(tcStr, "#15", "tpProp", 1, 1, 1, dfe::TpPropParaTexto(prop.tpProp), "Tipo de Proprietário"));
  }
  no->AppendChild(GerarCampo(tcStr, "#16", "UF", 2, 2, 0, veic.UF, "Código IBGE da UF"));
  if (!veic.UF.empty() && !dfe::SiglaUFValida(veic.UF)) {
    RegistrarAlerta("#16", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  }
  return no;
}

// Charter data of a passenger transport; an eventual charter carries its trip time with the
// zone of the issuer's state.
TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfFretamento(const TinfFretamento& fretamento) {
  if (FCTe.ide.tpServ != TqzteTipoServico::tsTranspPessoas || fretamento.tpFretamento == TtpFretamento::tfNenhum) {
    return nullptr;
  }
  TNode no = NovoElemento("infFretamento");
  no->AppendChild(GerarCampo(tcStr, "#18", "tpFretamento", 1, 1, 1,
                             TipoFretamentoCTeParaTexto(fretamento.tpFretamento), "Tipo de Fretamento"));
  if (fretamento.tpFretamento == TtpFretamento::tfEventual) {
    no->AppendChild(GerarCampo(tcStr, "#19", "dhViagem", 25, 25, 0,
                               DataHoraComFuso(fretamento.dhViagem, fretamento.dhViagemFuso),
                               "Data / Hora da Viagem"));
  }
  return no;
}

// ---- Air -----------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarAereo(const TAereo& aereo) {
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  TNode no = NovoElemento("aereo");
  no->AppendChild(GerarCampo(tcInt, "#02", "nMinu", 9, 9, 0, aereo.nMinu, "Número da Minuta"));
  no->AppendChild(
      GerarCampo(tcStr, "#03", "nOCA", 11, 11, 0, aereo.nOCA, "Número Operacional do Conhecimento Aéreo"));
  no->AppendChild(
      GerarCampo(tcDat, "#04", "dPrevAereo", 10, 10, 0, Data(aereo.dPrevAereo), "Data prevista de entrega"));
  if (ve200) {
    no->AppendChild(GerarCampo(tcStr, "#05", "xLAgEmi", 1, 20, 0, aereo.xLAgEmi, "Identificação do Emissor"));
    no->AppendChild(GerarCampo(tcStr, "#06", "IdT", 1, 14, 0, aereo.IdT, "Identificação Interna do Tomador"));
    no->AppendChild(GerarTarifa(aereo.tarifa));
    no->AppendChild(GerarNatCarga(aereo.natCarga));
  } else {
    no->AppendChild(GerarNatCarga(aereo.natCarga));
    no->AppendChild(GerarTarifa(aereo.tarifa));
    Anexar(*no, GerarPeri(aereo.peri));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarNatCarga(const TNatCarga& natCarga) {
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  const bool comDados = !Vazio(natCarga.xDime) || natCarga.cinfManu.Count() > 0 || (ve200 && !Vazio(natCarga.cIMP));
  if (!comDados) return nullptr;
  TNode no = NovoElemento("natCarga");
  no->AppendChild(GerarCampo(tcStr, "#12", "xDime", 5, 14, 0, natCarga.xDime, "Dimensão"));
  for (const TpInfManuCollectionItem* manu : natCarga.cinfManu) {
    // One-digit handling codes in 2.00, two-digit ones later.
    const std::string codigo =
        ve200 ? InfManuCTeParaTexto(manu->nInfManu) : InfManuCTeParaTextoDoisDigitos(manu->nInfManu);
    no->AppendChild(GerarCampo(tcStr, "#13", "cInfManu", 1, 2, 0, codigo, "Informações de Manuseio"));
  }
  if (ve200) no->AppendChild(GerarCampo(tcStr, "#14", "cIMP", 3, 3, 1, natCarga.cIMP, "Carga Especial"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarTarifa(const TTarifa& tarifa) {
  TNode no = NovoElemento("tarifa");
  no->AppendChild(GerarCampo(tcStr, "#08", "CL", 1, 2, 1, tarifa.CL, "Classe"));
  no->AppendChild(GerarCampo(tcStr, "#09", "cTar", 1, 4, 0, tarifa.cTar, "Código da Tarifa"));
  no->AppendChild(GerarCampo(tcDe2, "#10", "vTar", 1, 15, 1, Valor(tarifa.vTar), "Valor da Tarifa"));
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarPeri(const TPeriCollection& peri) {
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(peri.Count()));
  for (const TPeriCollectionItem* p : peri) {
    TNode no = NovoElemento("peri");
    if (ve200) {
      no->AppendChild(GerarCampo(tcStr, "#370", "nONU", 1, 4, 1, p->nONU, "Número ONU/UN"));
      no->AppendChild(GerarCampo(tcStr, "#371", "xNomeAE", 1, 150, 1, p->xNomeAE,
                                 "Nome apropriado para embarque do produto"));
      no->AppendChild(GerarCampo(tcStr, "#372", "xClaRisco", 1, 40, 1, p->xClaRisco, "Classe e Risco secundário"));
      no->AppendChild(GerarCampo(tcStr, "#373", "grEmb", 1, 6, 0, p->grEmb, "Grupo de Embalagem"));
      no->AppendChild(
          GerarCampo(tcStr, "#374", "qTotProd", 1, 20, 1, p->qTotProd, "Quantidade total por produto"));
      no->AppendChild(
          GerarCampo(tcStr, "#375", "qVolTipo", 1, 60, 0, p->qVolTipo, "Quantidade e tipo de volumes"));
      no->AppendChild(GerarCampo(tcStr, "#376", "pontoFulgor", 1, 6, 0, p->pontoFulgor, "Ponto de Fulgor"));
    } else {
      no->AppendChild(GerarCampo(tcStr, "#13", "nONU", 1, 4, 1, p->nONU, "Número ONU/UN"));
      no->AppendChild(
          GerarCampo(tcStr, "#14", "qTotEmb", 1, 20, 1, p->qTotEmb, "Quantidade Total de Embalagens"));
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infTotAP"));
      g->AppendChild(GerarCampo(tcStr, "#16", "qTotProd", 1, 20, 1, p->qTotProd, "Quantidade total por produto"));
      g->AppendChild(GerarCampo(tcStr, "#17", "uniAP", 1, 1, 1, UniMedCTeParaTexto(p->uniAP), "Unidade de Medida"));
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(peri.Count(), 990, "990", "#369", "peri", "Produtos Perigosos");
  return nos;
}

// ---- Waterway ------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarAquav(const TAquav& aquav) {
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  TNode no = NovoElemento("aquav");
  no->AppendChild(
      GerarCampo(tcDe2, "#02", "vPrest", 1, 15, 1, Valor(aquav.vPrest), "Valor da prestação BC do AFRMM"));
  no->AppendChild(GerarCampo(tcDe2, "#03", "vAFRMM", 1, 15, 1, Valor(aquav.vAFRMM), "Valor da AFRMM"));
  if (ve200) {
    no->AppendChild(GerarCampo(tcStr, "#04", "nBooking", 1, 10, 0, aquav.nBooking, "Número do Booking"));
    no->AppendChild(GerarCampo(tcStr, "#05", "nCtrl", 1, 10, 0, aquav.nCtrl, "Número de Controle"));
  }
  no->AppendChild(GerarCampo(tcStr, "#06", "xNavio", 1, 60, 1, aquav.xNavio, "Identificação do Navio"));
  for (const TBalsaCollectionItem* balsa : aquav.balsa) {
    no->AppendChild(NovoElemento("balsa"))
        ->AppendChild(GerarCampo(tcStr, "#08", "xBalsa", 1, 60, 1, balsa->xBalsa, "Identificador da Balsa"));
  }
  AlertarOcorrencias(aquav.balsa.Count(), 3, "3", "#07", "balsa", "Identificador da Balsa");
  no->AppendChild(GerarCampo(tcStr, "#09", "nViag", 1, 10, 0, aquav.nViag, "Número da Viagem"));
  no->AppendChild(GerarCampo(tcStr, "#10", "direc", 1, 1, 1, DirecaoCTeParaTexto(aquav.direc), "Direção"));
  const std::string tpNav = dfe::TipoNavegacaoParaTexto(aquav.tpNav);
  if (ve200) {
    no->AppendChild(GerarCampo(tcStr, "#11", "prtEmb", 1, 60, 0, aquav.prtEmb, "Porto de Embarque"));
    no->AppendChild(GerarCampo(tcStr, "#12", "prtTrans", 1, 60, 0, aquav.prtTrans, "Porto de Transbordo"));
    no->AppendChild(GerarCampo(tcStr, "#13", "prtDest", 1, 60, 0, aquav.prtDest, "Porto de Destino"));
    no->AppendChild(GerarCampo(tcStr, "#14", "tpNav", 1, 1, 1, tpNav, "Tipo de Navegação"));
  }
  no->AppendChild(GerarCampo(tcStr, "#15", "irin", 1, 10, 1, aquav.irin, "Irin do navio sempre deverá ser informado"));
  for (const TdetContCollectionItem* cont : aquav.detCont) no->AppendChild(GerarDetCont(*cont));
  AlertarOcorrencias(aquav.detCont.Count(), 999, "999", "#16", "detCont", "Detalhamento dos Containers");
  if (!ve200) no->AppendChild(GerarCampo(tcStr, "#28", "tpNav", 1, 1, 0, tpNav, "Tipo de Navegação"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDetCont(const TdetContCollectionItem& cont) {
  TNode no = NovoElemento("detCont");
  no->AppendChild(GerarCampo(tcStr, "#17", "nCont", 1, 20, 1, cont.nCont, "Identificação do Container"));
  for (const TLacreCollectionItem* lacre : cont.Lacre) {
    no->AppendChild(NovoElemento("lacre"))
        ->AppendChild(GerarCampo(tcStr, "#19", "nLacre", 1, 20, 1, lacre->nLacre, "Número dos Lacres"));
  }
  AlertarOcorrencias(cont.Lacre.Count(), 3, "3", "#18", "lacre", "Número dos Lacres");

  const TInfDocAquav& doc = cont.infDoc;
  if (doc.infNF.Count() == 0 && doc.infNFe.Count() == 0) return no;
  dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("infDoc"));
  for (const TInfNFAquavCollectionItem* nf : doc.infNF) {
    dfe::TOrvoXmlNode* n = g->AppendChild(NovoElemento("infNF"));
    n->AppendChild(GerarCampo(tcStr, "#22", "serie", 1, 3, 1, nf->serie, "Série do Documento Fiscal"));
    n->AppendChild(
        GerarCampo(tcStr, "#23", "nDoc", 1, 20, 1, foundation::FiltrarDigitos(nf->nDoc), "Número da Nota Fiscal"));
    n->AppendChild(GerarCampo(tcDe2, "#24", "unidRat", 1, 5, 0, nf->unidRat, "Quantidade Rateada"));
  }
  AlertarOcorrencias(doc.infNF.Count(), 999, "999", "#21", "infNF", "Informações da Nota Fiscal");
  for (const TInfNFeAquavCollectionItem* nfe : doc.infNFe) {
    dfe::TOrvoXmlNode* n = g->AppendChild(NovoElemento("infNFe"));
    const std::string chave = Chave(nfe->chave);
    n->AppendChild(GerarCampo(tcStr, "#26", "chave", 44, 44, 1, chave, "Chave de acesso das NF-e referenciadas"));
    ValidarChave(chave, "#26", "chave");
    n->AppendChild(GerarCampo(tcDe2, "#27", "unidRat", 1, 5, 0, nfe->unidRat, "Quantidade Rateada"));
  }
  AlertarOcorrencias(doc.infNFe.Count(), 999, "999", "#25", "infNFe", "Informações da Nota Fiscal");
  return no;
}

// ---- Rail ----------------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarFerrov() {
  const TFerrov& ferrov = FCTe.infCTeNorm.ferrov;
  const bool ve200 = VersaoDF == TVersaoCTe::ve200;
  TNode no = NovoElemento("ferrov");
  no->AppendChild(
      GerarCampo(tcStr, "#02", "tpTraf", 1, 1, 1, TipoTrafegoCTeParaTexto(ferrov.tpTraf), "Tipo de Tráfego"));
  if (ferrov.tpTraf == TqzteTipoTrafego::ttMutuo) no->AppendChild(GerarTrafMut(ferrov));
  no->AppendChild(GerarCampo(tcStr, "#22", "fluxo", 1, 10, 1, ferrov.fluxo, "Fluxo Ferroviário"));
  if (!ve200) return no;

  no->AppendChild(GerarCampo(tcStr, "#07", "idTrem", 1, 7, 0, ferrov.idTrem, "Identificação do Trem"));
  no->AppendChild(GerarCampo(tcDe2, "#08", "vFrete", 1, 15, 0, Valor(ferrov.vFrete), "Valor Total do Frete"));
  for (const TFerroEnvCollectionItem* env : ferrov.ferroEnv) no->AppendChild(GerarFerroEnv(*env));
  for (const TDetVagCollectionItem* vag : ferrov.detVag) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("detVag"));
    g->AppendChild(GerarCampo(tcInt, "#24", "nVag", 8, 8, 1, vag->nVag, "Identificação do vagão"));
    g->AppendChild(GerarCampo(tcDe2, "#25", "cap", 1, 5, 0, Valor(vag->cap), "Capacidade em Toneladas"));
    g->AppendChild(GerarCampo(tcStr, "#26", "tpVag", 3, 3, 0, vag->tpVag, "Tipo de Vagão"));
    g->AppendChild(GerarCampo(tcDe2, "#27", "pesoR", 1, 5, 1, Valor(vag->pesoR), "Peso Real em Toneladas"));
    g->AppendChild(GerarCampo(tcDe2, "#28", "pesoBC", 1, 5, 1, Valor(vag->pesoBC),
                              "Peso Base de Calculo de Frete em Toneladas"));
  }
  AlertarOcorrencias(ferrov.detVag.Count(), 990, "990", "#23", "detVag", "Identificação do vagão");
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarTrafMut(const TFerrov& ferrov) {
  const TTrafMut& mut = ferrov.trafMut;
  TNode no = NovoElemento("trafMut");
  no->AppendChild(GerarCampo(tcStr, "#04", "respFat", 1, 1, 1, TrafegoMutuoCTeParaTexto(mut.respFat),
                             "Responsável pelo Faturamento"));
  no->AppendChild(GerarCampo(tcStr, "#05", "ferrEmi", 1, 1, 1, TrafegoMutuoCTeParaTexto(mut.ferrEmi),
                             "Ferrovia Emitente do CTe"));
  if (VersaoDF == TVersaoCTe::ve200) return no;
  no->AppendChild(GerarCampo(tcDe2, "#06", "vFrete", 1, 15, 0, Valor(mut.vFrete), "Valor Total do Frete"));
  const std::string chave = Chave(mut.chCTeFerroOrigem);
  no->AppendChild(GerarCampo(tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, chave, "Chave do DFe"));
  ValidarChave(chave, "#07", "chCTeFerroOrigem", "Chave do DFe");
  for (const TFerroEnvCollectionItem* env : ferrov.ferroEnv) no->AppendChild(GerarFerroEnv(*env));
  return no;
}

// A partner railway; one with neither CNPJ nor name gives nothing.
TCTeXmlWriter::TNode TCTeXmlWriter::GerarFerroEnv(const TFerroEnvCollectionItem& env) {
  if (Vazio(env.CNPJ) && Vazio(env.xNome)) return nullptr;
  const TEnderFerro& ender = env.enderFerro;
  TNode no = NovoElemento("ferroEnv");
  no->AppendChild(IncluirCNPJSeBrasil("#10", env.CNPJ, kBrasil, true));
  no->AppendChild(GerarCampo(tcStr, "#11", "cInt", 1, 10, 0, env.cInt, "Código interno da Ferrovia envolvida"));
  if (!Vazio(env.IE)) {
    no->AppendChild(GerarCampo(tcStr, "#12", "IE", 2, 14, 1, env.IE, "Inscrição Estadual"));
    if (Opcoes().ValidarInscricoes && !dfe::InscricaoEstadualValida(env.IE, ender.UF)) {
      RegistrarAlerta("#12", "IE", "Inscrição Estadual", dfe::kMsgConteudoInvalido);
    }
  }
  no->AppendChild(GerarCampo(tcStr, "#13", "xNome", 2, 60, 1, env.xNome, "Razão social ou Nome"));

  const TMunicipioUF m = NormatizarMunicipio(ender.cMun, ender.xMun, ender.UF, kBrasil);
  dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("enderFerro"));
  g->AppendChild(GerarCampo(tcStr, "C05", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro"));
  g->AppendChild(GerarCampo(tcStr, "C06", "nro", 1, 60, 1,
                            dfe::PreencherNumeroEndereco(Opcoes().AjustarTagNro, ender.nro), "Número do Logradouro"));
  g->AppendChild(GerarCampo(tcStr, "C07", "xCpl", 1, 60, 0, ender.xCpl, "Complemento"));
  g->AppendChild(GerarCampo(tcStr, "C08", "xBairro", 2, 60, 1, ender.xBairro, "Bairro"));
  g->AppendChild(GerarCampo(tcInt, "C09", "cMun", 7, 7, 1, m.cMun, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(m.cMun)) {
    RegistrarAlerta("C09", "cMun", "Código IBGE do município", dfe::kMsgConteudoInvalido);
  }
  g->AppendChild(GerarCampo(tcStr, "C10", "xMun", 2, 60, 1, m.xMun, "Nome do município"));
  g->AppendChild(GerarCampo(tcInt, "C12", "CEP", 8, 8, 1, ender.CEP, "CEP"));
  g->AppendChild(GerarCampo(tcStr, "C11", "UF", 2, 2, 1, m.UF, "Sigla da UF"));
  if (!dfe::SiglaUFValida(m.UF)) RegistrarAlerta("C11", "UF", "Sigla da UF", dfe::kMsgConteudoInvalido);
  return no;
}

// ---- Pipeline and multimodal -----------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarDuto() {
  const TDuto& duto = FCTe.infCTeNorm.duto;
  TNode no = NovoElemento("duto");
  no->AppendChild(GerarCampo(tcDe6, "#02", "vTar", 1, 15, 0, Valor(duto.vTar), "Valor da Tarifa"));
  no->AppendChild(GerarCampo(tcDat, "#03", "dIni", 10, 10, 1, Data(duto.dIni), "Data inicial"));
  no->AppendChild(GerarCampo(tcDat, "#04", "dFim", 10, 10, 1, Data(duto.dFim), "Data final"));
  no->AppendChild(GerarCampo(tcStr, "#05", "classDuto", 1, 1, 0, ClassDutoParaStr(duto.classDuto),
                             "Classificação do Dutoviário"));
  no->AppendChild(GerarCampo(tcStr, "#06", "tpContratacao", 1, 1, 0, TipoContratacaoParaStr(duto.tpContratacao),
                             "Tipo de contratação do serviço de transporte (apenas para gasoduto)"));
  no->AppendChild(
      GerarCampo(tcStr, "#07", "codPontoEntrada", 2, 20, 0, duto.codPontoEntrada, "Código do Ponto de Entrada"));
  no->AppendChild(
      GerarCampo(tcStr, "#08", "codPontoSaida", 2, 20, 0, duto.codPontoSaida, "Código do Ponto de Saída"));
  no->AppendChild(
      GerarCampo(tcStr, "#09", "nContrato", 2, 20, 0, duto.nContrato, "Número do Contrato de Capacidade"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarMultimodal() {
  const TMultimodal& multi = FCTe.infCTeNorm.multimodal;
  TNode no = NovoElemento("multimodal");
  no->AppendChild(GerarCampo(tcStr, "#02", "COTM", 1, 255, 1, multi.COTM,
                             "Número do Certificado do Operador de Transporte Multimodal"));
  no->AppendChild(GerarCampo(tcStr, "#03", "indNegociavel", 1, 1, 1, IndNegociavelCTeParaTexto(multi.indNegociavel),
                             "Indicador Negociável"));
  if (VersaoDF == TVersaoCTe::ve200 || multi.xSeg.empty()) return no;
  dfe::TOrvoXmlNode* seg = no->AppendChild(NovoElemento("seg"));
  dfe::TOrvoXmlNode* infSeg = seg->AppendChild(NovoElemento("infSeg"));
  infSeg->AppendChild(GerarCampo(tcStr, "#06", "xSeg", 1, 30, 0, multi.xSeg, "Nome da Seguradora"));
  infSeg->AppendChild(IncluirCNPJSeBrasil("#07", multi.CNPJ, kBrasil, false));
  seg->AppendChild(GerarCampo(tcStr, "#08", "nApol", 1, 20, 0, multi.nApol, "Número da Apólice"));
  seg->AppendChild(GerarCampo(tcStr, "#09", "nAver", 1, 20, 0, multi.nAver, "Número da Averbação"));
  return no;
}

}  // namespace orvo::cte
