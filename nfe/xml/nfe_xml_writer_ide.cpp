// nfe/xml/nfe_xml_writer_ide.cpp — the identification group ide and the referenced
// documents NFref of the NF-e writer.
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;

}  // namespace

TNFeXmlWriter::TNode TNFeXmlWriter::GerarIde() {
  TIde& ide = FNFe.Ide;
  const double versao = Versao();
  TNode no = NovoElemento("ide");
  no->AnexarFilho(GerarCampo(tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF"));
  if (!dfe::CodigoUFValido(ide.cUF)) RegistrarAlerta("B02", "cUF", "Código IBGE da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcInt, "B03", "cNF", 8, 8, 1, ide.cNF, "Código do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação"));
  if (versao < 4.00) {
    no->AnexarFilho(GerarCampo(tcStr, "B05", "indPag", 1, 1, 1, IndicadorPagamentoToText(ide.indPag),
                               "Indicador da forma de pagamento"));
  }
  no->AnexarFilho(GerarCampo(tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, "Numero do Documento Fiscal"));
  if (versao >= 3.00) {
    no->AnexarFilho(GerarCampo(tcStr, "B09", "dhEmi", 25, 25, 1,
                               DataHoraComFuso(ide.dEmi, ide.dEmiFuso), "Data de emissão"));
    if (ide.modelo == 55 && ide.dSaiEnt != 0) {
      no->AnexarFilho(GerarCampo(tcStr, "B10", "dhSaiEnt", 25, 25, 0,
                                 DataHoraComFuso(ide.dSaiEnt, ide.dSaiEntFuso),
                                 "Data de saída ou entrada da mercadoria/produto"));
    }
  } else {
    no->AnexarFilho(GerarCampo(tcDat, "B09", "dEmi", 10, 10, 1, Data(ide.dEmi), "Data de emissão"));
    no->AnexarFilho(GerarCampo(tcDat, "B10", "dSaiEnt", 10, 10, 0, Data(ide.dSaiEnt),
                               "Data de saída ou entrada da mercadoria/produto"));
    if (ide.dSaiEnt > 0) {
      no->AnexarFilho(GerarCampo(tcHor, "B10a", "hSaiEnt", 8, 8, 0, Data(ide.hSaiEnt),
                                 "Hora de saída ou entrada da mercadoria/produto"));
    }
  }
  no->AnexarFilho(GerarCampo(tcDat, "B09", "dPrevEntrega", 10, 10, 0, Data(ide.dPrevEntrega),
                             "Data de previsão de entrega"));
  no->AnexarFilho(GerarCampo(tcStr, "B11", "tpNF", 1, 1, 1, dfe::TipoNFeParaTexto(ide.tpNF),
                             "Tipo do Documento Fiscal"));
  if (versao >= 3.00) {
    no->AnexarFilho(GerarCampo(tcStr, "B11a", "idDest", 1, 1, 1, IdDestToText(ide.idDest), "Destino da Operação"));
  }
  no->AnexarFilho(GerarCampo(tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG"));
  if (!dfe::CodigoMunicipioValido(ide.cMunFG)) {
    RegistrarAlerta("B12", "cMunFG", "Código do Município FG", kConteudoInvalido);
  }
  if (ide.cMunFGIBS > 0) {
    const char* descricao = "Código do Município de consumo, fato gerador do IBS / CBS";
    no->AnexarFilho(GerarCampo(tcInt, "B12a", "cMunFGIBS", 7, 7, 0, ide.cMunFGIBS, descricao));
    if (!dfe::CodigoMunicipioValido(ide.cMunFGIBS)) {
      RegistrarAlerta("B12a", "cMunFGIBS", descricao, kConteudoInvalido);
    }
  }
  if (versao < 3.00) Anexar(*no, GerarNFref());
  no->AnexarFilho(GerarCampo(tcStr, "B21", "tpImp", 1, 1, 1, dfe::TipoImpressaoParaTexto(ide.tpImp),
                             "Formato de Impressão do Documento Auxiliar"));
  no->AnexarFilho(GerarCampo(tcStr, "B22", "tpEmis", 1, 1, 1, dfe::TipoEmissaoParaCodigo(ide.tpEmis),
                             "Tipo de Emissão"));
  no->AnexarFilho(GerarCampo(tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador"));
  no->AnexarFilho(GerarCampo(tcStr, "B24", "tpAmb", 1, 1, 1, dfe::TipoAmbienteParaCodigo(ide.tpAmb),
                             "Identificação do Ambiente"));
  no->AnexarFilho(GerarCampo(tcStr, "B25", "finNFe", 1, 1, 1, FinNFeToText(ide.finNFe),
                             "Finalidade de emissão da NFe"));
  if (versao >= 4.00 && ide.finNFe == TqzdFinalidadeNFe::fnDebito) {
    no->AnexarFilho(GerarCampo(tcStr, "B25a", "tpNFDebito", 2, 2, 0, TpNFDebitoToText(ide.tpNFDebito),
                               "Tipo de Nota de Débito"));
  }
  if (versao >= 4.00 && ide.finNFe == TqzdFinalidadeNFe::fnCredito) {
    no->AnexarFilho(GerarCampo(tcStr, "B25b", "tpNFCredito", 2, 2, 0, TpNFCreditoToText(ide.tpNFCredito),
                               "Tipo de Nota de Crédito"));
  }
  if (versao >= 3.00) {
    no->AnexarFilho(GerarCampo(tcStr, "B25a", "indFinal", 1, 1, 1, IndFinalToText(ide.indFinal),
                               "Indicador de Operação com Consumidor Final"));
    no->AnexarFilho(GerarCampo(tcStr, "B25b", "indPres", 1, 1, 1, IndPresToText(ide.indPres),
                               "Indicador de Presença do Consumidor Final"));
  }
  if (versao >= 4.00) {
    no->AnexarFilho(GerarCampo(tcStr, "B25b", "indIntermed", 1, 1, 0, IndIntermedToText(ide.indIntermed),
                               "Indicador de Intermediador/marketplace"));
  }
  no->AnexarFilho(GerarCampo(tcStr, "B26", "procEmi", 1, 1, 1, dfe::ProcessoEmissaoParaTexto(ide.procEmi),
                             "Processo de emissão do DF-e"));
  no->AnexarFilho(GerarCampo(tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão"));
  if (ide.dhCont > 0 || !ide.xJust.empty()) {
    // From 3.00 the date-time is text with the state's offset, so a zero date is written too.
    if (versao >= 3.00) {
      no->AnexarFilho(GerarCampo(tcStr, "B28", "dhCont", 25, 25, 1,
                                 DataHoraComFuso(ide.dhCont, ide.dhContFuso),
                                 "Data e Hora da entrada em contingência"));
    } else {
      no->AnexarFilho(GerarCampo(tcStr, "B28", "dhCont", 19, 19, 1, foundation::DataHoraIso(ide.dhCont),
                                 "Data e Hora da entrada em contingência"));
    }
    // A zero date is written as the layout's text, but no authority takes it: flagged.
    if (ide.dhCont <= 0) {
      RegistrarAlerta("B28", "dhCont", "Data e Hora da entrada em contingência", dfe::kMsgNenhumValor);
    }
    no->AnexarFilho(GerarCampo(tcStr, "B29", "xJust", 1, 256, 1, ide.xJust,
                               "Justificativa da entrada em contingência"));
  }
  if (versao >= 3.00) Anexar(*no, GerarNFref());
  no->AnexarFilho(GerarGCompraGov());
  no->AnexarFilho(GerarGPagAntecipado());
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarNFref() {
  TNFeXmlNodes lista;
  const TNFrefCollection& refs = FNFe.Ide.NFref;
  for (int i = 0; i < refs.Count(); ++i) {
    const TNFrefCollectionItem& ref = *refs.Items(i);
    TNode no = NovoElemento("NFref");
    if (!ref.refNFe.empty() || !ref.refNFeSig.empty()) no->AnexarFilho(GerarRefNFe(i));
    if (ref.RefNF.nNF > 0) no->AnexarFilho(GerarRefNF(i));
    if (ref.RefNFP.nNF > 0) no->AnexarFilho(GerarRefNFP(i));
    if (!ref.refCTe.empty()) no->AnexarFilho(GerarRefCTe(i));
    if (!ref.RefECF.nCOO.empty()) no->AnexarFilho(GerarRefECF(i));
    lista.push_back(std::move(no));
  }
  AlertarOcorrencias(refs.Count(), 999, "B12a", "NFref", "Quantidade de Documento Fiscal");
  return lista;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRefNFe(int i) {
  const TNFrefCollectionItem& ref = *FNFe.Ide.NFref.Items(i);
  const char* descricao = "Chave de acesso das NF-e referenciadas";
  if (ref.refNFe.empty()) {
    // The key of a reference signed by the issuer is not checked.
    return GerarCampo(tcEsp, "B13", "refNFeSig", 44, 44, 1, foundation::FiltrarDigitos(ref.refNFeSig), descricao);
  }
  const std::string chave = foundation::FiltrarDigitos(ref.refNFe);
  TNode no = GerarCampo(tcEsp, "B13", "refNFe", 44, 44, 1, chave, descricao);
  if (!dfe::ChaveAcessoValida(chave)) RegistrarAlerta("B13", "refNFe", descricao, kConteudoInvalido);
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRefCTe(int i) {
  const TNFrefCollectionItem& ref = *FNFe.Ide.NFref.Items(i);
  const char* descricao = "Chave de acesso do CT-e referenciado";
  const std::string chave = foundation::FiltrarDigitos(ref.refCTe);
  TNode no = GerarCampo(tcEsp, "B20i", "refCTe", 44, 44, 1, chave, descricao);
  if (!dfe::ChaveAcessoValida(chave)) RegistrarAlerta("B20i", "refCTe", descricao, kConteudoInvalido);
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRefNF(int i) {
  const TRefNF& ref = FNFe.Ide.NFref.Items(i)->RefNF;
  TNode no = NovoElemento("refNF");
  no->AnexarFilho(GerarCampo(tcInt, "B15", "cUF", 2, 2, 1, ref.cUF, "Código IBGE da UF"));
  if (!dfe::CodigoUFValido(ref.cUF)) RegistrarAlerta("B15", "cUF", "Código IBGE da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcEsp, "B16", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês"));
  if (!dfe::AnoMesValido(ref.AAMM)) RegistrarAlerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
  no->AnexarFilho(IncluirCNPJSeBrasil("B17", ref.CNPJ, 1058, true));
  no->AnexarFilho(GerarCampo(tcInt, "B18", "mod", 2, 2, 1, ref.modelo, "Modelo do Documento Fiscal"));
  if (!dfe::ModeloNFReferenciadaValido(ref.modelo, Versao())) {
    RegistrarAlerta("B18", "mod", "Modelo do Documento Fiscal", "Modelo de documento inválido");
  }
  no->AnexarFilho(GerarCampo(tcInt, "B19", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B20", "nNF", 1, 9, 1, ref.nNF, "Numero do Documento Fiscal"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRefNFP(int i) {
  const TRefNFP& ref = FNFe.Ide.NFref.Items(i)->RefNFP;
  TNode no = NovoElemento("refNFP");
  no->AnexarFilho(GerarCampo(tcInt, "B20b", "cUF", 2, 2, 1, ref.cUF, "Código IBGE da UF"));
  if (!dfe::CodigoUFValido(ref.cUF)) RegistrarAlerta("B20b", "cUF", "Código IBGE da UF", kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcEsp, "B20c", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês"));
  if (!dfe::AnoMesValido(ref.AAMM)) RegistrarAlerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
  no->AnexarFilho(IncluirCNPJCPF("B20d", "B20e", ref.CNPJCPF, true, true));
  no->AnexarFilho(GerarCampo(tcStr, "B20f", "IE", 1, 14, 1, ref.IE, "Inscrição Estadual"));
  no->AnexarFilho(GerarCampo(tcInt, "B20f", "mod", 2, 2, 1, ref.modelo, "Modelo do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B20g", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B20h", "nNF", 1, 9, 1, ref.nNF, "Numero do Documento Fiscal"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRefECF(int i) {
  const TRefECF& ref = FNFe.Ide.NFref.Items(i)->RefECF;
  TNode no = NovoElemento("refECF");
  no->AnexarFilho(GerarCampo(tcStr, "B20k", "mod", 2, 2, 1, ModRefECFToText(ref.modelo),
                             "Modelo do Documento Fiscal"));
  no->AnexarFilho(GerarCampo(tcInt, "B20l", "nECF", 3, 3, 1, ref.nECF, "Número de ordem seqüencial do ECF"));
  no->AnexarFilho(GerarCampo(tcInt, "B20m", "nCOO", 6, 6, 1, ref.nCOO,
                             "Número do Contador de Ordem de Operação - COO"));
  return no;
}

}  // namespace orvo::nfe
