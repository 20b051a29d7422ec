// mdfe/xml/mdfe_xml_writer_modais.cpp — the content of infModal: the road group with its
// vehicles, owners, drivers, seals, the freight-registry group (CIOT, toll voucher, hirers and
// payments), and the air, waterway and rail groups.
//
// Layout 1.00 keeps the registry number, the CIOT and the toll voucher directly in rodo; 3.00
// moves them into infANTT. A few rail fields came with 3.00 and stay in every later layout.
#include <string>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";
constexpr const char* kCIOT = "Código Identificador da Operação de Transporte";

// Whether either toll-voucher group holds something: the group is written in the place of the
// layout in use whichever of the two was filled.
bool TemValePedagio(const Trodo& rodo) {
  return rodo.valePed.disp.Count() > 0 || rodo.infANTT.valePed.disp.Count() > 0 ||
         rodo.infANTT.valePed.categCombVeic != TcategCombVeic::tcNenhum;
}

}  // namespace

// ---- Road mode -------------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarRodo() {
  const Trodo& rodo = FMDFe.rodo;
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  TNode no = NovoElemento("rodo");
  if (!ve300) {
    no->AppendChild(GerarCampo(tcStr, "#02", "RNTRC", 8, 8, 0, foundation::FiltrarDigitos(rodo.RNTRC), kRNTRC));
    no->AppendChild(GerarCampo(tcStr, "#03", "CIOT", 12, 12, 0, rodo.CIOT, kCIOT));
  }
  const TinfANTT& antt = rodo.infANTT;
  if (ve300 && (!antt.RNTRC.empty() || antt.infCIOT.Count() > 0 || antt.valePed.disp.Count() > 0 ||
                antt.infContratante.Count() > 0 || antt.infPag.Count() > 0)) {
    no->AppendChild(GerarInfANTT());
  }
  no->AppendChild(GerarVeicTracao());
  for (const TveicReboqueCollectionItem* reboque : rodo.veicReboque) no->AppendChild(GerarVeicReboque(*reboque));
  AlertarOcorrencias(rodo.veicReboque.Count(), 3, "#15", "veicReboque");
  if (!ve300 && TemValePedagio(rodo)) no->AppendChild(GerarValePed());
  no->AppendChild(GerarCampo(tcStr, "#45", "codAgPorto", 1, 16, 0, rodo.codAgPorto, "Código de Agendamento no Porto"));
  if (ve300) {
    for (const TlacresCollectionItem* lacre : rodo.lacRodo) {
      no->AddChild("lacRodo")->AppendChild(
          GerarCampo(tcStr, "#58", "nLacre", 1, 20, 1, lacre->nLacre, "Número dos Lacres"));
    }
    AlertarOcorrencias(rodo.lacRodo.Count(), 990, "#57", "lacRodo");
  }
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfANTT() {
  const TinfANTT& antt = FMDFe.rodo.infANTT;
  TNode no = NovoElemento("infANTT");
  no->AppendChild(GerarCampo(tcStr, "#02", "RNTRC", 8, 8, 0, foundation::FiltrarDigitos(antt.RNTRC), kRNTRC));
  for (const TinfCIOTCollectionItem* ciot : antt.infCIOT) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infCIOT");
    grupo->AppendChild(GerarCampo(tcStr, "#05", "CIOT", 12, 12, 1, ciot->CIOT, kCIOT));
    grupo->AppendChild(IncluirCNPJCPF("#06", "#07", ciot->CNPJCPF, true, true));
  }
  AlertarOcorrencias(antt.infCIOT.Count(), 990, "#04", "infCIOT");
  if (TemValePedagio(FMDFe.rodo)) no->AppendChild(GerarValePed());
  for (const TinfContratanteCollectionItem* contratante : antt.infContratante) {
    no->AppendChild(GerarInfContratante(*contratante));
  }
  AlertarOcorrencias(antt.infContratante.Count(), 990, "#15", "infContratante");
  for (const TinfPagCollectionItem* pag : antt.infPag) no->AppendChild(GerarInfPag(*pag));
  AlertarOcorrencias(antt.infPag.Count(), 990, "#15", "infPag");
  return no;
}

// The toll voucher: at 3.00 the devices with their value and kind and the vehicle category, from
// infANTT; at 1.00 only supplier, payer and purchase number, from rodo.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarValePed() {
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  const TvalePed& vale = ve300 ? FMDFe.rodo.infANTT.valePed : FMDFe.rodo.valePed;
  TNode no = NovoElemento("valePed");
  for (const TdispCollectionItem* disp : vale.disp) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("disp");
    grupo->AppendChild(GerarCampo(tcStr, "#25", "CNPJForn", 14, 14, 1, disp->CNPJForn,
                                  "CNPJ da empresa fornecedora do Vale-Pedágio"));
    constexpr const char* kPagador = "CNPJ do responsável pelo pagamento do Vale-Pedágio";
    if (!ve300) {
      grupo->AppendChild(GerarCampo(tcStr, "#26", "CNPJPg", 14, 14, 0, disp->CNPJPg, kPagador));
    } else if (rtl::Utf8Length(rtl::Trim(disp->CNPJPg)) == 14) {
      grupo->AppendChild(GerarCampo(tcStr, "#26", "CNPJPg", 14, 14, 0, disp->CNPJPg, kPagador));
    } else {
      // A payer that is not a company is a person.
      grupo->AppendChild(GerarCampo(tcStr, "#26", "CPFPg", 11, 11, 0, disp->CNPJPg, kPagador));
    }
    grupo->AppendChild(
        GerarCampo(tcStr, "#27", "nCompra", 1, 20, 0, disp->nCompra, "Número do comprovante de compra"));
    if (ve300) {
      grupo->AppendChild(GerarCampo(tcDe2, "#28", "vValePed", 1, 15, 1, disp->vValePed, "Valor do Vale-Pedagio"));
      grupo->AppendChild(GerarCampo(tcStr, "#27", "tpValePed", 1, 2, 0, TpValePedParaTexto(disp->tpValePed),
                                    "Tipo de Vale Pedágio"));
    }
  }
  AlertarOcorrencias(vale.disp.Count(), 990, "#24", "disp");
  if (ve300) {
    no->AppendChild(GerarCampo(tcStr, "#02", "categCombVeic", 1, 2, 0, CategCombVeicParaTexto(vale.categCombVeic),
                               "Categoria de Combinação Veicular"));
  }
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfContratante(const TinfContratanteCollectionItem& contratante) {
  TNode no = NovoElemento("infContratante");
  no->AppendChild(GerarCampo(tcStr, "#25", "xNome", 2, 60, 0, contratante.xNome, "Razão social ou Nome"));
  if (!contratante.idEstrangeiro.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#26", "idEstrangeiro", 2, 20, 0, contratante.idEstrangeiro,
                               "Identificação do Estrangeiro"));
  } else {
    no->AppendChild(IncluirCNPJCPF("#26", "#26a", contratante.CNPJCPF, true, true));
  }
  const TinfContrato& contrato = contratante.infContrato;
  if (!contrato.NroContrato.empty() && contrato.vContratoGlobal != 0) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infContrato");
    grupo->AppendChild(GerarCampo(tcStr, "#23", "NroContrato", 1, 20, 1, contrato.NroContrato,
                                  "Numero do Contrato do Transportador"));
    grupo->AppendChild(GerarCampo(tcDe2, "#24", "vContratoGlobal", 1, 15, 1, contrato.vContratoGlobal,
                                  "Valor Global do Contrato"));
  }
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfPag(const TinfPagCollectionItem& pag) {
  TNode no = NovoElemento("infPag");
  no->AppendChild(GerarCampo(tcStr, "#25", "xNome", 2, 60, 0, pag.xNome, "Razão social ou Nome"));
  if (!pag.idEstrangeiro.empty()) {
    no->AppendChild(
        GerarCampo(tcStr, "#26", "idEstrangeiro", 2, 20, 0, pag.idEstrangeiro, "Identificação do Estrangeiro"));
  } else {
    no->AppendChild(IncluirCNPJCPF("#26", "#26a", pag.CNPJCPF, true, true));
  }
  for (const TCompCollectionItem* comp : pag.Comp) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("Comp");
    grupo->AppendChild(GerarCampo(tcStr, "#25", "tpComp", 2, 2, 1, CompParaTexto(comp->tpComp),
                                  "Tipo de Componente de Pagamento do Frete"));
    grupo->AppendChild(
        GerarCampo(tcDe2, "#25", "vComp", 1, 15, 1, comp->vComp, "Valor do Componente de Pagamento do Frete"));
    grupo->AppendChild(GerarCampo(tcStr, "#25", "xComp", 2, 60, 0, comp->xComp,
                                  "Descrição do Componente de Pagamento do Frete (Outros)"));
  }
  AlertarOcorrencias(pag.Comp.Count(), 990, "#15", "Comp");
  no->AppendChild(GerarCampo(tcDe2, "#25", "vContrato", 1, 15, 1, pag.vContrato, "Valor do Contrato"));
  no->AppendChild(GerarCampo(tcStr, "#25", "indAltoDesemp", 1, 1, 0, IndAltoDesempParaTexto(pag.indAltoDesemp)));
  no->AppendChild(
      GerarCampo(tcStr, "#25", "indPag", 1, 1, 1, IndPagParaTexto(pag.indPag), "Indicador da forma de pagamento"));
  no->AppendChild(GerarCampo(tcDe2, "#25", "vAdiant", 1, 15, 0, pag.vAdiant, "Valor do Adiantamento"));
  if (pag.indAntecipaAdiant == TIndicador::tiSim) {
    no->AppendChild(GerarCampo(tcStr, "#25", "indAntecipaAdiant", 1, 1, 1, "1"));
  }
  // Instalments belong to a payment in instalments only.
  if (pag.indPag == TIndPag::ipPrazo) {
    for (const TInfPrazoCollectionItem* prazo : pag.infPrazo) {
      dfe::TOrvoXmlNode* grupo = no->AddChild("infPrazo");
      grupo->AppendChild(GerarCampo(tcStr, "#25", "nParcela", 3, 3, 1,
                                    dfe::completar_zeros_ate(std::to_string(prazo->nParcela), 3), "Numero da Parcela"));
      grupo->AppendChild(GerarCampo(tcDat, "#25", "dVenc", 10, 10, 1, prazo->dVenc, "Data de vencimento"));
      grupo->AppendChild(GerarCampo(tcDe2, "#25", "vParcela", 1, 15, 1, prazo->vParcela, "Valor da Parcela"));
    }
    AlertarOcorrencias(pag.infPrazo.Count(), 990, "#15", "infPrazo");
  }
  no->AppendChild(GerarCampo(tcStr, "#25", "tpAntecip", 1, 1, 0, TpAntecipParaTexto(pag.tpAntecip),
                             "Tipo de Permissão de Antecipação das parcelas"));
  no->AppendChild(GerarInfBanc(pag.infBanc));
  return no;
}

// Where the freight is paid: a PIX key, else the payment institution, else bank and agency
// (written empty, with their alerts, when nothing is filled).
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfBanc(const TinfBanc& banc) {
  TNode no = NovoElemento("infBanc");
  if (!banc.PIX.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#", "PIX", 2, 60, 1, banc.PIX, "Chave PIX"));
  } else if (!banc.CNPJIPEF.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#", "CNPJIPEF", 14, 14, 1, banc.CNPJIPEF,
                               "CNPJ da Instituição de pagamento Eletrônico do Frete"));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#", "codBanco", 3, 5, 1, banc.codBanco, "Código do Banco"));
    no->AppendChild(GerarCampo(tcStr, "#", "codAgencia", 1, 10, 1, banc.codAgencia, "Código da Agência"));
  }
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarVeicTracao() {
  const TveicTracao& veic = FMDFe.rodo.veicTracao;
  TNode no = NovoElemento("veicTracao");
  no->AppendChild(GerarCampo(tcStr, "#05", "cInt", 1, 10, 0, veic.cInt, "Código interno do veículo"));
  no->AppendChild(GerarCampo(tcStr, "#06", "placa", 1, 7, 1, veic.placa, "Placa do Veículo"));
  no->AppendChild(GerarCampo(tcStr, "#06a", "RENAVAM", 9, 11, 0, veic.RENAVAM, "RENAVAM"));
  no->AppendChild(GerarCampo(tcInt, "#07", "tara", 1, 6, 1, veic.tara, "Tara em KG"));
  no->AppendChild(GerarCampo(tcInt, "#08", "capKG", 1, 6, 0, veic.capKG, "Capacidade em KG"));
  no->AppendChild(GerarCampo(tcInt, "#09", "capM3", 1, 6, 0, veic.capM3, "Capacidade em m3"));
  if (!veic.prop.CNPJCPF.empty() || !veic.prop.RNTRC.empty() || !veic.prop.xNome.empty()) {
    no->AppendChild(GerarProp(veic.prop));
  }
  for (const TcondutorCollectionItem* condutor : veic.condutor) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("condutor");
    grupo->AppendChild(GerarCampo(tcStr, "#19", "xNome", 2, 60, 1, condutor->xNome, "Razão social ou Nome"));
    grupo->AppendChild(GerarCampo(tcStr, "#20", "CPF", 11, 11, 1, condutor->CPF, "CPF"));
  }
  AlertarOcorrencias(veic.condutor.Count(), 10, "#18", "condutor");
  no->AppendChild(GerarCampo(tcStr, "#21", "tpRod", 2, 2, 1, dfe::TipoRodadoParaCodigo(veic.tpRod), "Tipo de Rodado"));
  no->AppendChild(
      GerarCampo(tcStr, "#22", "tpCar", 2, 2, 1, dfe::TipoCarroceriaParaCodigo(veic.tpCar), "Tipo de Carroceria"));
  no->AppendChild(GerarCampo(tcStr, "#23", "UF", 2, 2, 0, veic.UF, "Código IBGE da UF"));
  if (!veic.UF.empty() && !dfe::SiglaUFValida(veic.UF)) RegistrarAlerta("#23", "UF", "Sigla da UF", kConteudoInvalido);
  return no;
}

// A trailer: its capacity in kilograms is required; no drivers and no wheel-set type.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarVeicReboque(const TveicReboqueCollectionItem& reboque) {
  TNode no = NovoElemento("veicReboque");
  no->AppendChild(GerarCampo(tcStr, "#05", "cInt", 1, 10, 0, reboque.cInt, "Código interno do veículo"));
  no->AppendChild(GerarCampo(tcStr, "#06", "placa", 1, 7, 1, reboque.placa, "Placa do Veículo"));
  no->AppendChild(GerarCampo(tcStr, "#06a", "RENAVAM", 9, 11, 0, reboque.RENAVAM, "RENAVAM"));
  no->AppendChild(GerarCampo(tcInt, "#07", "tara", 1, 6, 1, reboque.tara, "Tara em KG"));
  no->AppendChild(GerarCampo(tcInt, "#08", "capKG", 1, 6, 1, reboque.capKG, "Capacidade em KG"));
  no->AppendChild(GerarCampo(tcInt, "#09", "capM3", 1, 6, 0, reboque.capM3, "Capacidade em m3"));
  if (!reboque.prop.CNPJCPF.empty() || !reboque.prop.RNTRC.empty() || !reboque.prop.xNome.empty()) {
    no->AppendChild(GerarProp(reboque.prop));
  }
  no->AppendChild(
      GerarCampo(tcStr, "#22", "tpCar", 2, 2, 1, dfe::TipoCarroceriaParaCodigo(reboque.tpCar), "Tipo de Carroceria"));
  no->AppendChild(GerarCampo(tcStr, "#23", "UF", 2, 2, 0, reboque.UF, "Código IBGE da UF"));
  if (!reboque.UF.empty() && !dfe::SiglaUFValida(reboque.UF)) {
    RegistrarAlerta("#23", "UF", "Sigla da UF", kConteudoInvalido);
  }
  return no;
}

// The owner of a vehicle. An exempt owner's registration is the word "ISENTO" (exactly so); any
// other registration is written as its digits.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarProp(const Tprop& prop) {
  TNode no = NovoElemento("prop");
  no->AppendChild(IncluirCNPJCPF("#11", "#12", prop.CNPJCPF, true, true));
  no->AppendChild(GerarCampo(tcStr, "#13", "RNTRC", 8, 8, 1, foundation::FiltrarDigitos(prop.RNTRC), kRNTRC));
  no->AppendChild(GerarCampo(tcStr, "#14", "xNome", 2, 60, 1, prop.xNome, "Razão social ou Nome"));
  if (prop.IE.empty()) {
    no->AppendChild(GerarCampo(tcStr, "#15", "IE", 0, 14, 1, ""));
  } else if (prop.IE == "ISENTO") {
    no->AppendChild(GerarCampo(tcStr, "#15", "IE", 0, 14, 1, prop.IE, "Inscrição Estadual"));
  } else {
    no->AppendChild(
        GerarCampo(tcStr, "#15", "IE", 2, 14, 1, foundation::FiltrarDigitos(prop.IE), "Inscrição Estadual"));
  }
  if (Opcoes().ValidarInscricoes && !prop.IE.empty() && !dfe::InscricaoEstadualValida(prop.IE, prop.UF)) {
    RegistrarAlerta("#15", "IE", "Inscrição Estadual", kConteudoInvalido);
  }
  no->AppendChild(GerarCampo(tcStr, "#16", "UF", 2, 2, 1, prop.UF, "Código IBGE da UF"));
  if (!dfe::SiglaUFValida(prop.UF)) RegistrarAlerta("#16", "UF", "Sigla da UF", kConteudoInvalido);
  no->AppendChild(
      GerarCampo(tcStr, "#17", "tpProp", 1, 1, 1, dfe::TpPropParaCodigo(prop.tpProp), "Tipo de Proprietário"));
  return no;
}

// ---- Air mode --------------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarAereo() {
  const Taereo& aereo = FMDFe.aereo;
  TNode no = NovoElemento("aereo");
  no->AppendChild(GerarCampo(tcStr, "#02", "nac", 1, 4, 1, aereo.nac, "Marca da Nacionalidade da Aeronave"));
  no->AppendChild(GerarCampo(tcStr, "#03", "matr", 1, 6, 1, aereo.matr, "Marca da Matricula da Aeronave"));
  no->AppendChild(GerarCampo(tcStr, "#04", "nVoo", 5, 9, 1, aereo.nVoo, "Número do Vôo"));
  no->AppendChild(GerarCampo(tcStr, "#05", "cAerEmb", 3, 4, 1, aereo.cAerEmb, "Aeródromo de Embarque"));
  no->AppendChild(GerarCampo(tcStr, "#06", "cAerDes", 3, 4, 1, aereo.cAerDes, "Aeródromo de Destino"));
  no->AppendChild(GerarCampo(tcDat, "#07", "dVoo", 10, 10, 0, aereo.dVoo, "Data do Vôo"));
  return no;
}

// ---- Waterway mode ---------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarAquav() {
  const Taquav& aquav = FMDFe.aquav;
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  TNode no = NovoElemento("aquav");
  if (ve300) {
    no->AppendChild(
        GerarCampo(tcStr, "#03", "irin", 1, 10, 1, aquav.irin, "Irin do navio sempre deverá ser informado"));
  } else {
    no->AppendChild(GerarCampo(tcStr, "#02", "CNPJAgeNav", 14, 14, 1, aquav.CNPJAgeNav, "CNPJ da Agência de Navegação"));
  }
  no->AppendChild(GerarCampo(tcStr, "#04", "tpEmb", 2, 2, 1, aquav.tpEmb, "Tipo de Embarcação"));
  no->AppendChild(GerarCampo(tcStr, "#05", "cEmbar", 1, 10, 1, aquav.cEmbar, "Código da Embarcação"));
  no->AppendChild(GerarCampo(tcStr, "#06", "xEmbar", 1, 60, 1, aquav.xEmbar, "Nome da Embarcação"));
  no->AppendChild(GerarCampo(tcStr, "#07", "nViag", 1, 10, 1, aquav.nViagem, "Número da Viagem"));
  no->AppendChild(GerarCampo(tcStr, "#08", "cPrtEmb", 1, 5, 1, aquav.cPrtEmb, "Código do Porto de Embarque"));
  no->AppendChild(GerarCampo(tcStr, "#09", "cPrtDest", 1, 5, 1, aquav.cPrtDest, "Código do Porto de Destino"));
  if (ve300) {
    no->AppendChild(GerarCampo(tcStr, "#10", "prtTrans", 1, 60, 0, aquav.prtTrans, "Porto de Transbordo"));
    no->AppendChild(
        GerarCampo(tcStr, "#11", "tpNav", 1, 1, 0, dfe::TipoNavegacaoParaCodigo(aquav.tpNav), "Tipo de Navegação"));
  }
  for (const TinfTermCarregCollectionItem* term : aquav.infTermCarreg) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infTermCarreg");
    grupo->AppendChild(
        GerarCampo(tcStr, "#13", "cTermCarreg", 1, 8, 1, term->cTermCarreg, "Código do Terminal de Carregamento"));
    grupo->AppendChild(
        GerarCampo(tcStr, "#14", "xTermCarreg", 1, 60, 1, term->xTermCarreg, "Nome do Terminal de Carregamento"));
  }
  AlertarOcorrencias(aquav.infTermCarreg.Count(), 5, "#12", "infTermCarreg");
  for (const TinfTermDescarregCollectionItem* term : aquav.infTermDescarreg) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infTermDescarreg");
    grupo->AppendChild(GerarCampo(tcStr, "#16", "cTermDescarreg", 1, 8, 1, term->cTermDescarreg,
                                  "Código do Terminal de Descarregamento"));
    grupo->AppendChild(GerarCampo(tcStr, "#17", "xTermDescarreg", 1, 60, 1, term->xTermDescarreg,
                                  "Nome do Terminal de Descarregamento"));
  }
  AlertarOcorrencias(aquav.infTermDescarreg.Count(), 5, "#15", "infTermDescarreg");
  for (const TinfEmbCombCollectionItem* emb : aquav.infEmbComb) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infEmbComb");
    grupo->AppendChild(GerarCampo(tcStr, "#18", "cEmbComb", 1, 10, 1, emb->cEmbComb, "Código da Embarcação do comboio"));
    if (ve300) grupo->AppendChild(GerarCampo(tcStr, "#19", "xBalsa", 1, 60, 1, emb->xBalsa, "Identificador da Balsa"));
  }
  AlertarOcorrencias(aquav.infEmbComb.Count(), 30, "#18", "infEmbComb");
  for (const TinfUnidCargaVaziaCollectionItem* unid : aquav.infUnidCargaVazia) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infUnidCargaVazia");
    grupo->AppendChild(GerarCampo(tcStr, "#21", "idUnidCargaVazia", 1, 20, 1, unid->idUnidCargaVazia,
                                  "Identificação da Unidade de Carga"));
    grupo->AppendChild(GerarCampo(tcStr, "#22", "tpUnidCargaVazia", 1, 1, 1,
                                  dfe::UnidCargaParaCodigo(unid->tpUnidCargaVazia), "Tipo de Unidade de Carga"));
  }
  AlertarOcorrencias(aquav.infUnidCargaVazia.Count(), 990, "#20", "infUnidCargaVazia");
  if (ve300) {
    for (const TinfUnidTranspVaziaCollectionItem* unid : aquav.infUnidTranspVazia) {
      dfe::TOrvoXmlNode* grupo = no->AddChild("infUnidTranspVazia");
      grupo->AppendChild(GerarCampo(tcStr, "#24", "idUnidTranspVazia", 1, 20, 1, unid->idUnidTranspVazia,
                                    "Identificação da Unidade de Transporte"));
      grupo->AppendChild(GerarCampo(tcStr, "#25", "tpUnidTranspVazia", 1, 1, 1,
                                    dfe::UnidTranspParaCodigo(unid->tpUnidTranspVazia),
                                    "Tipo de Unidade de Transporte"));
    }
    AlertarOcorrencias(aquav.infUnidTranspVazia.Count(), 990, "#23", "infUnidTranspVazia");
  }
  no->AppendChild(GerarCampo(tcStr, "#11", "MMSI", 1, 9, 0, aquav.MMSI, "Maritime Mobile Service Identify"));
  return no;
}

// ---- Rail mode -------------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarFerrov() {
  const Tferrov& ferrov = FMDFe.ferrov;
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  // The wagon weights and type came with 3.00 and stay in every later layout.
  const bool aPartirDe300 = FMDFe.infMDFe.versao >= 3.00;
  TNode no = NovoElemento("ferrov");

  dfe::TOrvoXmlNode* trem = no->AddChild("trem");
  // The layout takes a train prefix of 1 to 10 characters.
  trem->AppendChild(GerarCampo(tcStr, "#03", "xPref", 1, 10, 1, ferrov.xPref, "Prefixo do Trem"));
  // A train without a release time has no dhTrem in either layout: a zero date would be written
  // as a date of 1899, which no authority accepts.
  constexpr const char* kDhTrem = "Data e Hora de liberação do Trem na origem";
  if (ve300) {
    const std::string dhTrem =
        ferrov.dhTrem == 0                ? std::string()
        : !ferrov.dhTremFuso.empty() ? foundation::DataHoraIsoComSufixo(ferrov.dhTremFuso, ferrov.dhTrem)
                                     : foundation::DataHoraComFusoDaUFCodigo(FMDFe.Ide.cUF, ferrov.dhTrem);
    trem->AppendChild(GerarCampo(tcStr, "#04", "dhTrem", 25, 25, 0, dhTrem, kDhTrem));
  } else {
    trem->AppendChild(GerarCampo(tcDatHor, "#04", "dhTrem", 19, 19, 0, ferrov.dhTrem, kDhTrem));
  }
  trem->AppendChild(GerarCampo(tcStr, "#05", "xOri", 1, 3, 1, ferrov.xOri, "Origem do Trem"));
  trem->AppendChild(GerarCampo(tcStr, "#06", "xDest", 1, 3, 1, ferrov.xDest, "Destino do Trem"));
  trem->AppendChild(GerarCampo(tcInt, "#07", "qVag", 1, 3, 1, ferrov.qVag, "Quantidade de vagões carregados"));

  for (const TvagCollectionItem* vag : ferrov.vag) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("vag");
    if (aPartirDe300) {
      grupo->AppendChild(GerarCampo(tcDe3, "#09", "pesoBC", 1, 7, 1, vag->pesoBC, "****"));
      grupo->AppendChild(GerarCampo(tcDe3, "#10", "pesoR", 1, 7, 1, vag->pesoR, "****"));
      grupo->AppendChild(GerarCampo(tcStr, "#11", "tpVag", 1, 3, 0, vag->tpVag, "****"));
    }
    grupo->AppendChild(GerarCampo(tcStr, "#12", "serie", 3, 3, 1, vag->serie, "Número de série"));
    grupo->AppendChild(GerarCampo(tcInt, "#13", "nVag", 1, 8, 1, vag->nVag, "Número de Identificação do vagão"));
    grupo->AppendChild(GerarCampo(tcInt, "#14", "nSeq", 1, 3, 0, vag->nSeq, "Sequência do vagão na composição"));
    grupo->AppendChild(GerarCampo(tcDe3, "#15", "TU", 1, 7, 1, vag->TU, "Tonelada Útil"));
  }
  AlertarOcorrencias(ferrov.vag.Count(), 990, "#08", "vag");
  return no;
}

}  // namespace orvo::mdfe
