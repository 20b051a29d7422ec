// nfe/xml/nfe_xml_writer_itens.cpp — the items of the NF-e writer: det, the product prod
// with its import declarations, NVE codes, export details and batches, the head of the
// item's taxes, and the specific-product groups (vehicle, medicine, weapon, fuel).
#include <cmath>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/validador.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kSemGTIN = "SEM GTIN";
constexpr const char* kProdHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr const char* kNumeroDoItem = "Numero do item";

// Asks for the whole of an item's model to be brought near while the item before it is written:
// the writer reads fields all over an item's few kilobytes, each read otherwise a wait on memory.
void TrazerItemParaPerto(const TDetCollectionItem& det) {
  const char* inicio = reinterpret_cast<const char*>(&det);
  for (size_t deslocamento = 0; deslocamento < sizeof(TDetCollectionItem); deslocamento += 64) {
    __builtin_prefetch(inicio + deslocamento, 0, 2);
  }
}

}  // namespace

TNFeXmlNodes TNFeXmlWriter::GerarDet() {
  TNFeXmlNodes lista;
  for (int i = 0; i < FNFe.Det.Count(); ++i) {
    if (i + 1 < FNFe.Det.Count()) TrazerItemParaPerto(*FNFe.Det.Items(i + 1));
    TDetCollectionItem& det = *FNFe.Det.Items(i);
    TNode no = NovoElemento("det");
    no->SetAttribute("nItem", std::to_string(det.Prod.nItem));
    no->AnexarFilho(GerarProd(i));
    no->AnexarFilho(GerarImposto(i));
    if (det.pDevol > Currency()) no->AnexarFilho(GerarImpostoDevol(i));
    no->AnexarFilho(GerarCampo(tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
                               "Informações adicionais do Produto"));
    no->AnexarFilho(GerarObsItem(i));
    no->AnexarFilho(GerarCampo(tcDe2, "V01", "vItem", 1, 15, 0, Valor(det.vItem), "Valor total do Item"));
    no->AnexarFilho(GerarDFeReferenciado(det.DFeReferenciado));
    lista.push_back(std::move(no));
  }
  // The layout requires at least one item.
  AlertarNenhumaOcorrencia(FNFe.Det.Count(), "H01", "det", "Detalhamento de Produtos e Serviços");
  AlertarOcorrencias(FNFe.Det.Count(), 990, "H02", "nItem", kNumeroDoItem);
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarProd(int item) {
  TProd& prod = FNFe.Det.Items(item)->Prod;
  const double versao = Versao();
  // From 4.00 an item without a bar code says so, for documents issued after 1 December 2018.
  const bool semGTIN = versao >= 4.00 && std::floor(FNFe.Ide.dEmi) > rtl::EncodeDate(2018, 12, 1);
  const auto gtin = [&](std::string& codigo, const char* ID, const char* TAG, const char* descricao) {
    if (semGTIN && rtl::Trim(codigo).empty()) codigo = kSemGTIN;
    TNode campo = GerarCampo(tcStr, ID, TAG, 0, 14, 1, codigo, descricao);
    if (codigo != kSemGTIN && !codigo.empty()) {
      const std::string erro = foundation::ErroDoGTIN(codigo);
      if (!erro.empty()) RegistrarAlerta(ID, TAG, descricao, foundation::FiltrarPelaPaginaAnsi(erro));
    }
    return campo;
  };

  TNode no = NovoElemento("prod");
  no->AnexarFilho(GerarCampo(tcStr, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço"));
  no->AnexarFilho(gtin(prod.cEAN, "I03", "cEAN", "Código de Barra do Item"));
  no->AnexarFilho(GerarCampo(tcStr, "I03a", "cBarra", 3, 30, 0, prod.cBarra,
                             "Código de Barras próprio ou de terceiros"));
  if (prod.nItem == 1 && FNFe.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao && FNFe.Ide.modelo == 65) {
    prod.xProd = kProdHomologacao;
  }
  no->AnexarFilho(GerarCampo(tcStr, "I04", "xProd", 1, 120, 1, prod.xProd, "Descrição do Produto ou Serviço"));
  no->AnexarFilho(GerarCampo(tcStr, "I05", "NCM", 2, 8, versao >= 2.00 ? 1 : 0, prod.NCM, "Código NCM"));
  Anexar(*no, GerarNVE(item));
  const std::string cest = foundation::FiltrarDigitos(prod.CEST);
  const char* descricaoCEST = "Código Identificador da Substitução Tributária";
  if (versao >= 4.00) {
    if (!cest.empty()) {
      no->AnexarFilho(GerarCampo(tcStr, "I05c", "CEST", 7, 7, 1, cest, descricaoCEST));
      no->AnexarFilho(GerarCampo(tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaToText(prod.indEscala),
                                 "Indicador de Escala de Produção"));
      no->AnexarFilho(GerarCampo(tcStr, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab,
                                 "CNPJ do Fabricante da Mercadoria"));
    }
    no->AnexarFilho(GerarCampo(tcStr, "I05f", "cBenef", 8, 10, 0, prod.cBenef,
                               "Código de Benefício Fiscal na UF aplicado ao item"));
    TNFeXmlNodes gCred;
    GerarCredPresumido(item, gCred);
    Anexar(*no, std::move(gCred));
  } else {
    no->AnexarFilho(GerarCampo(tcStr, "I05w", "CEST", 7, 7, 0, cest, descricaoCEST));
  }
  no->AnexarFilho(GerarCampo(
      tcStr, "I06", "tpCredPresIBSZFM", 1, 1, 0, TpCredPresIBSZFMToText(prod.tpCredPresIBSZFM),
      "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM"));
  no->AnexarFilho(GerarCampo(tcStr, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI"));
  no->AnexarFilho(GerarCampo(tcEsp, "I08", "CFOP", 4, 4, 1, foundation::FiltrarDigitos(prod.CFOP), "CFOP"));
  no->AnexarFilho(GerarCampo(tcStr, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial"));
  no->AnexarFilho(GerarCampo(tcDe4, "I10", "qCom", 0, 15, 1, Valor(prod.qCom), "Quantidade Comercial"));
  no->AnexarFilho(GerarCampo(FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, prod.vUnCom,
                             "Valor Unitário de Comercialização"));
  no->AnexarFilho(GerarCampo(tcDe2, "I11", "vProd", 0, 15, 1, Valor(prod.vProd),
                             "Valor Total Bruto dos Produtos ou Serviços"));
  no->AnexarFilho(gtin(prod.cEANTrib, "I12", "cEANTrib", "Código de Barra do Item Tributação"));
  no->AnexarFilho(GerarCampo(tcStr, "I12a", "cBarraTrib", 3, 30, 0, prod.cBarraTrib,
                             "Código de Barras próprio ou de terceiros (Tributação)"));
  no->AnexarFilho(GerarCampo(tcStr, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável"));
  no->AnexarFilho(GerarCampo(tcDe4, "I14", "qTrib", 0, 15, 1, Valor(prod.qTrib), "Quantidade Tributável"));
  no->AnexarFilho(GerarCampo(FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib,
                             "Valor unitário de Tributação"));
  no->AnexarFilho(GerarCampo(tcDe2, "I15", "vFrete", 0, 15, 0, Valor(prod.vFrete), "Valor Total do Frete"));
  no->AnexarFilho(GerarCampo(tcDe2, "I16", "vSeg", 0, 15, 0, Valor(prod.vSeg), "Valor Total do Seguro"));
  no->AnexarFilho(GerarCampo(tcDe2, "I17", "vDesc", 0, 15, 0, Valor(prod.vDesc), "Valor do desconto"));
  no->AnexarFilho(GerarCampo(tcDe2, "I17a", "vOutro", 0, 15, 0, Valor(prod.vOutro), "Outras Despesas Acessórias"));
  if (versao >= 2.00) {
    no->AnexarFilho(GerarCampo(tcStr, "I17b", "indTot", 1, 1, 1, IndTotToText(prod.IndTot),
                               "Indicador de soma no total da NFe"));
  }
  if (versao >= 4.00 && prod.indBemMovelUsado == TIndicadorEx::tieSim) {
    no->AnexarFilho(GerarCampo(tcStr, "I17c", "indBemMovelUsado", 1, 1, 1,
                               dfe::IndicadorExParaTexto(prod.indBemMovelUsado),
                               "Indicador de fornecimento de bem móvel usado"));
  }
  Anexar(*no, GerarDI(item));
  Anexar(*no, GerarDetExport(item));
  no->AnexarFilho(GerarCampo(tcStr, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido"));
  no->AnexarFilho(GerarCampo(tcStr, "I31", "nItemPed", 1, 6, 0, foundation::FiltrarDigitos(prod.nItemPed),
                             "Item do Pedido de Compra da DI – adição"));
  no->AnexarFilho(GerarCampo(tcStr, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI"));
  if (versao >= 4.00) Anexar(*no, GerarRastro(item));
  no->AnexarFilho(GerarVeicProd(item));
  Anexar(*no, GerarMed(item));
  Anexar(*no, GerarArma(item));
  no->AnexarFilho(GerarComb(item));
  no->AnexarFilho(GerarCampo(tcStr, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, "Número do RECOPI"));
  if (!rtl::Trim(prod.nRECOPI).empty() && !dfe::NumeroRecopiValido(prod.nRECOPI)) {
    RegistrarAlerta("L109", "nRECOPI", "Número do RECOPI", kConteudoInvalido);
  }
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarNVE(int item) {
  const TNVECollection& nves = FNFe.Det.Items(item)->Prod.NVE;
  const char* descricao = "Nomenclatura de Valor Aduaneiro e Estatística";
  TNFeXmlNodes lista;
  for (const TNVECollectionItem* nve : nves) {
    lista.push_back(GerarCampo(tcStr, "I05a", "NVE", 6, 6, 0, nve->NVE, descricao));
    if (!dfe::CodigoNVEValido(nve->NVE)) RegistrarAlerta("I05a", "NVE", descricao, kConteudoInvalido);
  }
  AlertarOcorrencias(nves.Count(), 8, "I05a", "NVE", kNumeroDoItem);
  return lista;
}

TNFeXmlNodes TNFeXmlWriter::GerarDI(int item) {
  const TDICollection& dis = FNFe.Det.Items(item)->Prod.DI;
  TNFeXmlNodes lista;
  for (int d = 0; d < dis.Count(); ++d) {
    const TDICollectionItem& di = *dis.Items(d);
    TNode no = NovoElemento("DI");
    no->AnexarFilho(GerarCampo(tcStr, "I19", "nDI", 1, 15, 1, di.nDi, "Numero do Documento de Importação DI/DSI/DA"));
    no->AnexarFilho(GerarCampo(tcDat, "I20", "dDI", 10, 10, 1, Data(di.dDi), "Data de registro da DI/DSI/DA"));
    no->AnexarFilho(GerarCampo(tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço"));
    const char* descricaoUF = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    no->AnexarFilho(GerarCampo(tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, descricaoUF));
    if (!dfe::SiglaUFValida(di.UFDesemb)) RegistrarAlerta("I22", "UFDesemb", descricaoUF, kConteudoInvalido);
    no->AnexarFilho(GerarCampo(tcDat, "I23", "dDesemb", 10, 10, 1, Data(di.dDesemb), "Data do Desembaraço Aduaneiro"));
    if (Versao() >= 3.00) {
      no->AnexarFilho(GerarCampo(tcStr, "I23a", "tpViaTransp", 2, 2, 1, TpViaTranspToText(di.tpViaTransp),
                                 "Via de Transporte Internacional"));
      const int16_t ocorrenciaAFRMM = di.tpViaTransp == TqzdTipoViaTransp::tvMaritima ? 1 : 0;
      no->AnexarFilho(GerarCampo(tcDe2, "I23b", "vAFRMM", 0, 15, ocorrenciaAFRMM, Valor(di.vAFRMM), "Valor da AFRMM"));
      no->AnexarFilho(GerarCampo(tcStr, "I23c", "tpIntermedio", 1, 1, 1, TpIntermedioToText(di.tpIntermedio),
                                 "Forma de Importação"));
      no->AnexarFilho(IncluirCNPJCPF("I23d", "I23d1", di.CNPJ, false, true));
      no->AnexarFilho(GerarCampo(tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF"));
      if (!di.UFTerceiro.empty() && !dfe::SiglaUFValida(di.UFTerceiro)) {
        RegistrarAlerta("I23e", "UFTerceiro", "Sigla da UF", kConteudoInvalido);
      }
    }
    no->AnexarFilho(GerarCampo(tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador"));
    Anexar(*no, GerarAdi(item, d));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(dis.Count(), 100, "I18", "DI", kNumeroDoItem);
  return lista;
}

TNFeXmlNodes TNFeXmlWriter::GerarAdi(int item, int di) {
  const TAdiCollection& adis = FNFe.Det.Items(item)->Prod.DI.Items(di)->adi;
  TNFeXmlNodes lista;
  for (const TAdiCollectionItem* adi : adis) {
    TNode no = NovoElemento("adi");
    no->AnexarFilho(GerarCampo(tcInt, "I26", "nAdicao", 1, 3, 0, adi->nAdicao, "Numero da Adição"));
    no->AnexarFilho(GerarCampo(tcInt, "I27", "nSeqAdic", 1, 3, 1, adi->nSeqAdi,
                               "Numero seqüencial do item dentro da adição"));
    no->AnexarFilho(GerarCampo(tcStr, "I28", "cFabricante", 1, 60, 1, adi->cFabricante, "Fabricante"));
    no->AnexarFilho(GerarCampo(tcDe2, "I29", "vDescDI", 0, 15, 0, Valor(adi->vDescDI),
                               "Valor do desconto do item da DI – adição"));
    no->AnexarFilho(GerarCampo(tcStr, "I29a", "nDraw", 9, 20, 0, adi->nDraw, "Número do Drawback"));
    if (!rtl::Trim(adi->nDraw).empty() && !dfe::NumeroDrawbackValido(adi->nDraw)) {
      RegistrarAlerta("I29a", "nDraw", "Número do Drawback", kConteudoInvalido);
    }
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(adis.Count(), 999, "I25", "adi", kNumeroDoItem);
  return lista;
}

TNFeXmlNodes TNFeXmlWriter::GerarDetExport(int item) {
  const TdetExportCollection& exports = FNFe.Det.Items(item)->Prod.detExport;
  TNFeXmlNodes lista;
  for (const TdetExportCollectionItem* exp : exports) {
    TNode no = NovoElemento("detExport");
    no->AnexarFilho(GerarCampo(tcStr, "I51", "nDraw", 9, 20, 0, exp->nDraw, "Número do Drawback"));
    if (!rtl::Trim(exp->nDraw).empty() && !dfe::NumeroDrawbackValido(exp->nDraw)) {
      RegistrarAlerta("I51", "nDraw", "Número do Drawback", kConteudoInvalido);
    }
    if (!exp->nRE.empty() || !exp->chNFe.empty()) {
      dfe::TOrvoXmlNode* ind = no->AddChild("exportInd");
      const char* descricaoRE = "Número do Registro de Exportação";
      ind->AnexarFilho(GerarCampo(tcStr, "I53", "nRE", 12, 12, 1, exp->nRE, descricaoRE));
      if (!dfe::NumeroREValido(exp->nRE)) RegistrarAlerta("I53", "nRE", descricaoRE, kConteudoInvalido);
      const char* descricaoChave = "Chave de acesso das NF-e referenciadas";
      const std::string chave = foundation::FiltrarDigitos(exp->chNFe);
      ind->AnexarFilho(GerarCampo(tcEsp, "I54", "chNFe", 44, 44, 1, chave, descricaoChave));
      if (!dfe::ChaveAcessoValida(chave)) RegistrarAlerta("I54", "chNFe", descricaoChave, kConteudoInvalido);
      ind->AnexarFilho(GerarCampo(tcDe4, "I55", "qExport", 0, 15, 1, Valor(exp->qExport), "Qtde Exportada"));
    }
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(exports.Count(), 500, "I50", "detExport", kNumeroDoItem);
  return lista;
}

TNFeXmlNodes TNFeXmlWriter::GerarRastro(int item) {
  const TRastroCollection& rastros = FNFe.Det.Items(item)->Prod.rastro;
  TNFeXmlNodes lista;
  for (const TRastroCollectionItem* r : rastros) {
    TNode no = NovoElemento("rastro");
    no->AnexarFilho(GerarCampo(tcStr, "I81", "nLote", 1, 20, 1, r->nLote, "Número do Lote do medicamento"));
    no->AnexarFilho(GerarCampo(tcDe3, "I82", "qLote", 0, 11, 1, Valor(r->qLote),
                               "Quantidade de produto no Lote do medicamento"));
    no->AnexarFilho(GerarCampo(tcDat, "I83", "dFab", 10, 10, 1, Data(r->dFab), "Data de fabricação"));
    no->AnexarFilho(GerarCampo(tcDat, "I84", "dVal", 10, 10, 1, Data(r->dVal), "Data de validade"));
    no->AnexarFilho(GerarCampo(tcStr, "I85", "cAgreg", 1, 20, 0, r->cAgreg, "Código de Agregação"));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(rastros.Count(), 500, "I80", "rastro", kNumeroDoItem);
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarImposto(int item) {
  const TIde& ide = FNFe.Ide;
  const TImposto& imposto = FNFe.Det.Items(item)->Imposto;
  TNode no = NovoElemento("imposto");
  no->AnexarFilho(GerarCampo(tcDe2, "M02", "vTotTrib", 1, 15, 0, Valor(imposto.vTotTrib),
                             "Valor Aproximado Total de Tributos"));
  // Credit and debit notes carry only the tax-reform group, except a credit note of return.
  const bool notaDeAjuste = ide.finNFe == TqzdFinalidadeNFe::fnCredito || ide.finNFe == TqzdFinalidadeNFe::fnDebito;
  if ((!notaDeAjuste || ide.tpNFCredito == TtpNFCredito::tcRetorno) &&
      ide.gCompraGov.tpOperGov != TtpOperGov::togRecebimentoPag) {
    const TISSQN& issqn = imposto.ISSQN;
    const bool servico = issqn.cSitTrib != TqzdISSQNcSitTrib::ISSQNcSitTribVazio ||
                         (Versao() > 3.00 && !issqn.cListServ.empty());
    if (servico) {
      if (Versao() >= 3.00) no->AnexarFilho(GerarIPI(item));
      no->AnexarFilho(GerarISSQN(item));
    } else {
      no->AnexarFilho(GerarICMS(item));
      no->AnexarFilho(GerarIPI(item));
      no->AnexarFilho(GerarII(item));
    }
    no->AnexarFilho(GerarPIS(item));
    no->AnexarFilho(GerarPISST(item));
    no->AnexarFilho(GerarCOFINS(item));
    no->AnexarFilho(GerarCOFINSST(item));
    if (imposto.ICMSUFDest.pICMSInterPart > Currency()) no->AnexarFilho(GerarICMSUFDest(item));
  }
  no->AnexarFilho(GerarIS(item));
  no->AnexarFilho(GerarIBSCBS(imposto.IBSCBS));
  return no;
}

// ---- Specific products and fuel ---------------------------------------------------------

TNFeXmlWriter::TNode TNFeXmlWriter::GerarVeicProd(int item) {
  const TveicProd& v = FNFe.Det.Items(item)->Prod.veicProd;
  if (rtl::Trim(v.chassi).empty()) return nullptr;
  const bool atual = Versao() >= 2.00;
  TNode no = NovoElemento("veicProd");
  no->AnexarFilho(GerarCampo(tcStr, "J02", "tpOp", 1, 1, 1, TpOPToText(v.tpOP), "Tipo da operação"));
  no->AnexarFilho(GerarCampo(tcStr, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi"));
  no->AnexarFilho(GerarCampo(tcStr, "J04", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo"));
  no->AnexarFilho(GerarCampo(tcStr, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor"));
  no->AnexarFilho(GerarCampo(tcStr, "J06", "pot", 1, 4, 1, v.pot, "Potência Motor"));
  no->AnexarFilho(GerarCampo(tcStr, "J07", atual ? "cilin" : "CM3", atual ? 1 : 4, 4, 1, v.Cilin, "Cilindradas"));
  no->AnexarFilho(GerarCampo(tcStr, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)"));
  no->AnexarFilho(GerarCampo(tcStr, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)"));
  no->AnexarFilho(GerarCampo(tcStr, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série"));
  no->AnexarFilho(GerarCampo(tcStr, "J11", "tpComb", 1, 2, 1, v.tpComb, "Tipo de combustível"));
  no->AnexarFilho(GerarCampo(tcStr, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor"));
  no->AnexarFilho(GerarCampo(tcStr, "J13", atual ? "CMT" : "CMKG", atual ? 1 : 9, 9, 1, v.CMT,
                             "Capacidade Máxima de Tração"));
  no->AnexarFilho(GerarCampo(tcStr, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos"));
  no->AnexarFilho(GerarCampo(tcInt, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação"));
  no->AnexarFilho(GerarCampo(tcInt, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação"));
  no->AnexarFilho(GerarCampo(tcStr, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura"));
  no->AnexarFilho(GerarCampo(tcInt, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo"));
  no->AnexarFilho(GerarCampo(tcInt, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo"));
  no->AnexarFilho(GerarCampo(tcStr, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN"));
  no->AnexarFilho(GerarCampo(tcStr, "J22", "condVeic", 0, 1, 1, CondVeicToText(v.condVeic), "Condições do Veículo"));
  no->AnexarFilho(GerarCampo(tcStr, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo"));
  if (atual) {
    no->AnexarFilho(GerarCampo(tcStr, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da Cor DENATRAN"));
    no->AnexarFilho(GerarCampo(tcInt, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação"));
    no->AnexarFilho(GerarCampo(tcInt, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição"));
  }
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarMed(int item) {
  const TMedCollection& meds = FNFe.Det.Items(item)->Prod.med;
  const bool v4 = Versao() >= 4.00;
  TNFeXmlNodes lista;
  for (const TMedCollectionItem* med : meds) {
    TNode no = NovoElemento("med");
    if (v4) {
      no->AnexarFilho(GerarCampo(tcStr, "K01a", "cProdANVISA", 6, 13, 1, med->cProdANVISA,
                                 "Código de Produto da ANVISA"));
      no->AnexarFilho(GerarCampo(tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, med->xMotivoIsencao,
                                 "Motivo da isenção da ANVISA"));
    } else {
      no->AnexarFilho(GerarCampo(tcStr, "K02", "nLote", 1, 20, 1, med->nLote, "Número do Lote do medicamento"));
      no->AnexarFilho(GerarCampo(tcDe3, "K03", "qLote", 0, 11, 1, Valor(med->qLote),
                                 "Quantidade de produto no Lote do medicamento"));
      no->AnexarFilho(GerarCampo(tcDat, "K04", "dFab", 10, 10, 1, Data(med->dFab), "Data de fabricação"));
      no->AnexarFilho(GerarCampo(tcDat, "K05", "dVal", 10, 10, 1, Data(med->dVal), "Data de validade"));
    }
    no->AnexarFilho(GerarCampo(tcDe2, "K06", "vPMC", 0, 15, 1, Valor(med->vPMC), "Preço Máximo ao Consumidor"));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(meds.Count(), v4 ? 1 : 500, "K01", "med", kNumeroDoItem);
  return lista;
}

TNFeXmlNodes TNFeXmlWriter::GerarArma(int item) {
  const TArmaCollection& armas = FNFe.Det.Items(item)->Prod.arma;
  TNFeXmlNodes lista;
  for (const TArmaCollectionItem* arma : armas) {
    TNode no = NovoElemento("arma");
    no->AnexarFilho(GerarCampo(tcStr, "L02", "tpArma", 1, 1, 1, TpArmaToText(arma->tpArma),
                               "Indicador do tipo de arma de fogo"));
    no->AnexarFilho(GerarCampo(tcStr, "L03", "nSerie", 1, 15, 1, arma->nSerie, "Número de série"));
    no->AnexarFilho(GerarCampo(tcStr, "L04", "nCano", 1, 15, 1, arma->nCano, "Numero de série do cano"));
    no->AnexarFilho(GerarCampo(tcStr, "L05", "descr", 1, 256, 1, arma->descr, "Descrição completa"));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(armas.Count(), 500, "L01", "arma", kNumeroDoItem);
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarComb(int item) {
  const TComb& comb = FNFe.Det.Items(item)->Prod.comb;
  if (comb.cProdANP <= 0) return nullptr;
  const Currency zero;
  TNode no = NovoElemento("comb");
  no->AnexarFilho(GerarCampo(tcInt, "L102", "cProdANP", 9, 9, 1, comb.cProdANP, "Código do produto ANP"));
  if (Versao() < 4.00) {
    no->AnexarFilho(GerarCampo(tcDe4, "L102a", "pMixGN", 0, 6, 0, Valor(comb.pMixGN), "Percentual de Gás Natural"));
  } else {
    no->AnexarFilho(GerarCampo(tcStr, "LA03", "descANP", 2, 95, 1, comb.descANP, "Descrição do produto conforme ANP"));
    if (comb.cProdANP == 210203001) {
      // A share of exactly 100% is written with two decimals and may be left out.
      const auto parcela = [&](const char* ID, const char* TAG, Currency valor, const char* descricao) {
        const bool cem = valor == Currency(100);
        return GerarCampo(cem ? tcDe2 : tcDe4, ID, TAG, 1, 7, cem ? 0 : 1, Valor(valor), descricao);
      };
      no->AnexarFilho(parcela("LA03a", "pGLP", comb.pGLP, "Percentual do GLP derivado do petróleo no produto GLP"));
      no->AnexarFilho(parcela("LA03b", "pGNn", comb.pGNn,
                              "Percentual de Gás Natural Nacional – GLGNn para o produto GLP"));
      no->AnexarFilho(parcela("LA03c", "pGNi", comb.pGNi,
                              "Percentual de Gás Natural Importado – GLGNi para o produto GLP"));
      no->AnexarFilho(GerarCampo(tcDe2, "LA03d", "vPart", 1, 15, 0, Valor(comb.vPart), "Valor de partida"));
    }
  }
  if (!rtl::Trim(comb.CODIF).empty()) {
    no->AnexarFilho(GerarCampo(tcEsp, "L103", "CODIF", 0, 21, 1, comb.CODIF,
                               "Código de autorização / registro do CODIF"));
  }
  if (comb.qTemp != zero) {
    no->AnexarFilho(GerarCampo(tcDe4, "L104", "qTemp", 1, 16, 1, Valor(comb.qTemp),
                               "Quantidade de combustível faturada à temperatura ambiente."));
  }
  const bool valoresAntigos = comb.ICMS.vBCICMS > zero || comb.ICMS.vICMS > zero || comb.ICMS.vBCICMSST > zero ||
                              comb.ICMS.vICMSST > zero || comb.ICMSInter.vBCICMSSTDest > zero ||
                              comb.ICMSInter.vICMSSTDest > zero || comb.ICMSCons.vBCICMSSTCons > zero ||
                              comb.ICMSCons.vICMSSTCons > zero;
  if (Versao() < 2.00 && valoresAntigos) {
    no->AnexarFilho(GerarCIDE(item));
    no->AnexarFilho(GerarICMSComb(item));
    no->AnexarFilho(GerarICMSInter(item));
    no->AnexarFilho(GerarICMSCons(item));
  } else {
    no->AnexarFilho(GerarCampo(tcStr, "L120", "UFCons", 2, 2, 1, comb.UFcons, "Sigla da UF de consumo"));
    if (!dfe::SiglaUFValida(comb.UFcons)) {
      RegistrarAlerta("L120", "UFcons", "Sigla da UF de consumo", kConteudoInvalido);
    }
    no->AnexarFilho(GerarCIDE(item));
    if (comb.encerrante.nBico > 0) no->AnexarFilho(GerarEncerrante(item));
    no->AnexarFilho(GerarCampo(tcDe4, "LA17", "pBio", 1, 7, 0, Valor(comb.pBio),
                               "Percentual do índice de mistura do Biodiesel"));
    Anexar(*no, GerarOrigComb(item));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCIDE(int item) {
  const TCIDE& cide = FNFe.Det.Items(item)->Prod.comb.CIDE;
  const Currency zero;
  if (cide.qBCProd <= zero && cide.vAliqProd <= zero && cide.vCIDE <= zero) return nullptr;
  TNode no = NovoElemento("CIDE");
  no->AnexarFilho(GerarCampo(tcDe4, "L106", "qBCProd", 1, 16, 1, Valor(cide.qBCProd), "BC da CIDE"));
  no->AnexarFilho(GerarCampo(tcDe4, "L107", "vAliqProd", 1, 15, 1, Valor(cide.vAliqProd),
                             "Valor da alíquota (em reais)"));
  no->AnexarFilho(GerarCampo(tcDe2, "L108", "vCIDE", 1, 15, 1, Valor(cide.vCIDE), "Valor da CIDE"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarEncerrante(int item) {
  const Tencerrante& e = FNFe.Det.Items(item)->Prod.comb.encerrante;
  TNode no = NovoElemento("encerrante");
  no->AnexarFilho(GerarCampo(tcInt, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico"));
  no->AnexarFilho(GerarCampo(tcInt, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba"));
  no->AnexarFilho(GerarCampo(tcInt, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque"));
  no->AnexarFilho(GerarCampo(tcDe3, "LA15", "vEncIni", 1, 15, 1, Valor(e.vEncIni),
                             "Valor do Encerrante no início do abastecimento"));
  no->AnexarFilho(GerarCampo(tcDe3, "LA16", "vEncFin", 1, 15, 1, Valor(e.vEncFin),
                             "Valor do Encerrante no final do abastecimento"));
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarOrigComb(int item) {
  const TorigCombCollection& origens = FNFe.Det.Items(item)->Prod.comb.origComb;
  TNFeXmlNodes lista;
  for (const TorigCombCollectionItem* o : origens) {
    TNode no = NovoElemento("origComb");
    no->AnexarFilho(GerarCampo(tcStr, "LA19", "indImport", 1, 1, 1, IndImportToText(o->indImport)));
    no->AnexarFilho(GerarCampo(tcInt, "LA20", "cUFOrig", 2, 2, 1, o->cUFOrig));
    no->AnexarFilho(GerarCampo(tcDe4, "LA21", "pOrig", 1, 7, 1, Valor(o->pOrig)));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(origens.Count(), 30, "LA18", "origComb");
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMSComb(int item) {
  const TICMSComb& icms = FNFe.Det.Items(item)->Prod.comb.ICMS;
  TNode no = NovoElemento("ICMSComb");
  no->AnexarFilho(GerarCampo(tcDe2, "L110", "vBCICMS", 1, 15, 1, Valor(icms.vBCICMS), "BC do ICMS"));
  no->AnexarFilho(GerarCampo(tcDe2, "L111", "vICMS", 1, 15, 1, Valor(icms.vICMS), "Valor do ICMS"));
  no->AnexarFilho(GerarCampo(tcDe2, "L112", "vBCICMSST", 1, 15, 1, Valor(icms.vBCICMSST), "BC do ICMS ST retido"));
  no->AnexarFilho(GerarCampo(tcDe2, "L113", "vICMSST", 1, 15, 1, Valor(icms.vICMSST),
                             "Valor do ICMS Substituição Tributaria"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMSInter(int item) {
  const TICMSInter& inter = FNFe.Det.Items(item)->Prod.comb.ICMSInter;
  const Currency zero;
  if (inter.vBCICMSSTDest <= zero && inter.vICMSSTDest <= zero) return nullptr;
  TNode no = NovoElemento("ICMSInter");
  no->AnexarFilho(GerarCampo(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, Valor(inter.vBCICMSSTDest),
                             "BC do ICMS ST da UF de destino"));
  no->AnexarFilho(GerarCampo(tcDe2, "L116", "vICMSSTDest", 1, 15, 1, Valor(inter.vICMSSTDest),
                             "Valor do ICMS Substituição Tributaria da UF de Destino"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMSCons(int item) {
  const TICMSCons& cons = FNFe.Det.Items(item)->Prod.comb.ICMSCons;
  const Currency zero;
  if (cons.vBCICMSSTCons <= zero && cons.vICMSSTCons <= zero && rtl::Trim(cons.UFcons).empty()) return nullptr;
  TNode no = NovoElemento("ICMSCons");
  no->AnexarFilho(GerarCampo(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, Valor(cons.vBCICMSSTCons),
                             "Valor do ICMS ST da UF de consumo"));
  no->AnexarFilho(GerarCampo(tcDe2, "L119", "vICMSSTCons", 1, 15, 1, Valor(cons.vICMSSTCons),
                             "Valor do ICMS Substituição Tributaria da UF de Consumo"));
  no->AnexarFilho(GerarCampo(tcStr, "L120", "UFCons", 2, 2, 1, cons.UFcons, "Sigla da UF de consumo"));
  if (!dfe::SiglaUFValida(cons.UFcons)) RegistrarAlerta("L120", "UFcons", "Sigla da UF de consumo", kConteudoInvalido);
  return no;
}

}  // namespace orvo::nfe
