// mdfe/xml/mdfe_xml_writer_documentos.cpp — infDoc (the documents carried, per unloading
// municipality, with their transport and cargo units, seals and dangerous goods) and the groups
// after it: insurance, predominant product, totals, seals, authorised readers, additional
// information and the technical responsible.
#include <string>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kNumeroLacre = "Número dos Lacres";
constexpr const char* kIndReentrega = "Indicador de reentrega";
constexpr const char* kChaveNFe = "Chave de acesso das NF-e referenciadas";

}  // namespace

// ---- Documents carried -------------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfDoc() {
  const TinfMunDescargaCollection& municipios = FMDFe.infDoc.infMunDescarga;
  TNode no = NovoElemento("infDoc");
  for (const TinfMunDescargaCollectionItem* mun : municipios) no->AppendChild(GerarInfMunDescarga(*mun));
  AlertarOcorrencias(municipios.Count(), 1000, "#045", "infMunDescarga");
  return no;
}

// Which lists a municipality carries follows the issuer: a carrier lists its CT-e and CT, an
// issuer of its own cargo its NF-e and NF; with later loading neither. Other MDF-e are carried
// in waterway transport only.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfMunDescarga(const TinfMunDescargaCollectionItem& mun) {
  const TIde& ide = FMDFe.Ide;
  const bool semCarregamentoPosterior = ide.indCarregaPosterior == TIndicador::tiNao;
  const bool transportadora = ide.tpEmit == TTpEmitenteMDFe::teTransportadora;
  const bool cargaPropria = ide.tpEmit == TTpEmitenteMDFe::teTranspCargaPropria ||
                            ide.tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado;

  TNode no = NovoElemento("infMunDescarga");
  no->AppendChild(GerarCampo(tcInt, "#046", "cMunDescarga", 7, 7, 1, mun.cMunDescarga, "Código IBGE do município"));
  if (!dfe::CodigoMunicipioValido(mun.cMunDescarga)) {
    RegistrarAlerta("#045", "cMunDescarga", "Código IBGE do município", kConteudoInvalido);
  }
  no->AppendChild(GerarCampo(tcStr, "#046", "xMunDescarga", 2, 60, 1, mun.xMunDescarga, "Nome do município"));
  if (transportadora && semCarregamentoPosterior) {
    for (const TinfCTeCollectionItem* cte : mun.infCTe) no->AppendChild(GerarInfCTe(*cte));
    AlertarOcorrencias(mun.infCTe.Count(), 20000, "#048", "infCTe");
    for (const TinfCTCollectionItem* ct : mun.infCT) no->AppendChild(GerarInfCT(*ct));
    AlertarOcorrencias(mun.infCT.Count(), 10000, "#048", "infCT");
  }
  if (cargaPropria && semCarregamentoPosterior) {
    for (const TinfNFeCollectionItem* nfe : mun.infNFe) no->AppendChild(GerarInfNFe(*nfe));
    AlertarOcorrencias(mun.infNFe.Count(), 20000, "#048", "infNFe");
    for (const TinfNFCollectionItem* nf : mun.infNF) no->AppendChild(GerarInfNF(*nf));
    AlertarOcorrencias(mun.infNF.Count(), 10000, "#048", "infNF");
  }
  if (ide.modal == TModalMDFe::moAquaviario) {
    for (const TinfMDFeTranspCollectionItem* m : mun.infMDFeTransp) no->AppendChild(GerarInfMDFeTransp(*m));
    AlertarOcorrencias(mun.infMDFeTransp.Count(), 20000, "#048", "infMDFeTransp");
  }
  return no;
}

// A key may come with its prefix ("CTe", "NFe", "MDFe"): its 44 digits are written, and a wrong
// check digit is reported without changing what is written.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarChave(const char* TAG, const std::string& chave, const char* Descricao) {
  const std::string digitos = foundation::FiltrarDigitos(chave);
  TNode no = GerarCampo(tcEsp, "#049", TAG, 44, 44, 1, digitos, Descricao);
  if (!digitos.empty() && !dfe::ChaveAcessoValida(digitos)) {
    RegistrarAlerta("#049", TAG, Descricao, kConteudoInvalido);
  }
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfCTe(const TinfCTeCollectionItem& cte) {
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  TNode no = NovoElemento("infCTe");
  no->AppendChild(GerarChave("chCTe", cte.chCTe, "Chave de acesso do CT-e referenciado"));
  no->AppendChild(GerarCampo(tcStr, "#050", "SegCodBarra", 36, 36, 0, cte.SegCodBarra, "Segundo código de barras"));
  if (ve300) no->AppendChild(GerarCampo(tcStr, "#050", "indReentrega", 1, 1, 0, cte.indReentrega, kIndReentrega));
  GerarInfUnidTransp(*no, cte.infUnidTransp);
  if (!ve300) return no;

  GerarPeri(*no, cte.peri);
  const TinfEntregaParcial& entrega = cte.infEntregaParcial;
  if (FMDFe.Ide.modal == TModalMDFe::moAereo && (entrega.qtdTotal != 0 || entrega.qtdParcial != 0)) {
    dfe::TOrvoXmlNode* grupo = no->AddChild("infEntregaParcial");
    grupo->AppendChild(GerarCampo(tcDe4, "#97", "qtdTotal", 1, 15, 1, entrega.qtdTotal, "Quantidade Total"));
    grupo->AppendChild(GerarCampo(tcDe4, "#98", "qtdParcial", 1, 15, 1, entrega.qtdParcial, "Quantidade Parcial"));
  }
  if (cte.indPrestacaoParcial == TIndicadorEx::tieSim) {
    no->AppendChild(GerarCampo(tcStr, "#", "indPrestacaoParcial", 1, 1, 0, "1"));
  }
  for (const TinfNFePrestParcialCollectionItem* nfe : cte.infNFePrestParcial) {
    no->AddChild("infNFePrestParcial")->AppendChild(GerarCampo(tcStr, "#060", "chNFe", 44, 44, 1, nfe->chNFe, "Chave do DFe"));
  }
  AlertarOcorrencias(cte.infNFePrestParcial.Count(), 990, "#059", "infNFePrestParcial");
  return no;
}

// A paper transport document.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfCT(const TinfCTCollectionItem& ct) {
  TNode no = NovoElemento("infCT");
  no->AppendChild(GerarCampo(tcStr, "#052", "nCT", 1, 20, 1, ct.nCT, "Número do CT"));
  no->AppendChild(GerarCampo(tcInt, "#053", "serie", 1, 3, 1, ct.serie, "Série do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#054", "subser", 1, 2, 1, ct.subser, "Subsérie do CT"));
  no->AppendChild(GerarCampo(tcDat, "#055", "dEmi", 10, 10, 1, ct.dEmi, "Data de emissão"));
  no->AppendChild(GerarCampo(tcDe2, "#056", "vCarga", 1, 15, 1, ct.vCarga, "Valor do documento"));
  GerarInfUnidTransp(*no, ct.infUnidTransp);
  return no;
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfNFe(const TinfNFeCollectionItem& nfe) {
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  TNode no = NovoElemento("infNFe");
  no->AppendChild(GerarChave("chNFe", nfe.chNFe, kChaveNFe));
  no->AppendChild(GerarCampo(tcStr, "#050", "SegCodBarra", 36, 36, 0, nfe.SegCodBarra, "Segundo código de barras"));
  if (ve300) no->AppendChild(GerarCampo(tcStr, "#050", "indReentrega", 1, 1, 0, nfe.indReentrega, kIndReentrega));
  GerarInfUnidTransp(*no, nfe.infUnidTransp);
  if (ve300) GerarPeri(*no, nfe.peri);
  return no;
}

// A paper invoice.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfNF(const TinfNFCollectionItem& nf) {
  TNode no = NovoElemento("infNF");
  no->AppendChild(GerarCampo(tcStr, "#061", "CNPJ", 14, 14, 1, nf.CNPJ, "CNPJ(MF)"));
  no->AppendChild(GerarCampo(tcStr, "#062", "UF", 2, 2, 1, nf.UF, "Sigla da UF"));
  no->AppendChild(GerarCampo(tcStr, "#063", "nNF", 1, 20, 1, std::to_string(nf.nNF), "Numero do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcInt, "#064", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal"));
  no->AppendChild(GerarCampo(tcDat, "#065", "dEmi", 10, 10, 1, nf.dEmi, "Data de emissão"));
  no->AppendChild(GerarCampo(tcDe2, "#066", "vNF", 1, 15, 1, nf.vNF, "Valor do documento"));
  no->AppendChild(GerarCampo(tcInt, "#067", "PIN", 2, 9, 0, nf.PIN, "PIN SUFRAMA"));
  GerarInfUnidTransp(*no, nf.infUnidTransp);
  return no;
}

// Another MDF-e carried (waterway transport).
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfMDFeTransp(const TinfMDFeTranspCollectionItem& mdfeTransp) {
  const bool ve300 = VersaoDF == TVersaoMDFe::ve300;
  TNode no = NovoElemento("infMDFeTransp");
  no->AppendChild(GerarChave("chMDFe", mdfeTransp.chMDFe, kChaveNFe));
  if (ve300) {
    no->AppendChild(GerarCampo(tcStr, "#050", "indReentrega", 1, 1, 0, mdfeTransp.indReentrega, kIndReentrega));
  }
  GerarInfUnidTransp(*no, mdfeTransp.infUnidTransp);
  if (ve300) GerarPeri(*no, mdfeTransp.peri);
  return no;
}

// The transport units of a document, each with its seals and cargo units, each cargo unit with
// its seals. A transport unit's apportioned quantity is optional; a cargo unit's is required
// ("0.00" when none).
void TMDFeXmlWriter::GerarInfUnidTransp(dfe::TOrvoXmlNode& pai, const TinfUnidTranspCTeCollection& unidades) {
  for (const TinfUnidTranspCollectionItem* unid : unidades) {
    dfe::TOrvoXmlNode* transp = pai.AddChild("infUnidTransp");
    transp->AppendChild(GerarCampo(tcStr, "#052", "tpUnidTransp", 1, 1, 1, dfe::UnidTranspParaCodigo(unid->tpUnidTransp),
                                   "Tipo de Unidade de Transporte"));
    transp->AppendChild(GerarCampo(tcStr, "#053", "idUnidTransp", 1, 20, 1, unid->idUnidTransp,
                                   "Identificação da Unidade de Transporte"));
    for (const TlacresCollectionItem* lacre : unid->lacUnidTransp) {
      transp->AddChild("lacUnidTransp")
          ->AppendChild(GerarCampo(tcStr, "#055", "nLacre", 1, 20, 1, lacre->nLacre, kNumeroLacre));
    }
    AlertarOcorrencias(unid->lacUnidTransp.Count(), 990, "#054", "lacUnidTransp");
    for (const TinfUnidCargaCollectionItem* carga : unid->infUnidCarga) {
      dfe::TOrvoXmlNode* grupo = transp->AddChild("infUnidCarga");
      grupo->AppendChild(GerarCampo(tcStr, "#057", "tpUnidCarga", 1, 1, 1, dfe::UnidCargaParaCodigo(carga->tpUnidCarga),
                                    "Tipo de Unidade de Carga"));
      grupo->AppendChild(GerarCampo(tcStr, "#058", "idUnidCarga", 1, 20, 1, carga->idUnidCarga,
                                    "Identificação da Unidade de Carga"));
      for (const TlacresCollectionItem* lacre : carga->lacUnidCarga) {
        grupo->AddChild("lacUnidCarga")
            ->AppendChild(GerarCampo(tcStr, "#060", "nLacre", 1, 20, 1, lacre->nLacre, kNumeroLacre));
      }
      AlertarOcorrencias(carga->lacUnidCarga.Count(), 990, "#059", "lacUnidCarga");
      grupo->AppendChild(GerarCampo(tcDe2, "#061", "qtdRat", 1, 5, 1, carga->qtdRat, "Quantidade Rateada"));
    }
    AlertarOcorrencias(unid->infUnidCarga.Count(), 990, "#056", "infUnidCarga");
    transp->AppendChild(GerarCampo(tcDe2, "#062", "qtdRat", 1, 5, 0, unid->qtdRat, "Quantidade Rateada"));
  }
  AlertarOcorrencias(unidades.Count(), 990, "#89", "infUnidTransp");
}

// Dangerous goods of a document.
void TMDFeXmlWriter::GerarPeri(dfe::TOrvoXmlNode& pai, const TPeriCTeCollection& peri) {
  for (const TPeriCollectionItem* p : peri) {
    dfe::TOrvoXmlNode* grupo = pai.AddChild("peri");
    grupo->AppendChild(GerarCampo(tcStr, "#90", "nONU", 1, 15, 1, p->nONU, "Número ONU/UN"));
    grupo->AppendChild(
        GerarCampo(tcStr, "#91", "xNomeAE", 1, 150, 0, p->xNomeAE, "Nome apropriado para embarque do produto"));
    grupo->AppendChild(GerarCampo(tcStr, "#92", "xClaRisco", 1, 40, 0, p->xClaRisco, "Classe e Risco secundário"));
    grupo->AppendChild(GerarCampo(tcStr, "#93", "grEmb", 1, 6, 0, p->grEmb, "Grupo de Embalagem"));
    grupo->AppendChild(GerarCampo(tcStr, "#94", "qTotProd", 1, 20, 1, p->qTotProd, "Quantidade total por produto"));
    grupo->AppendChild(GerarCampo(tcStr, "#95", "qVolTipo", 1, 60, 0, p->qVolTipo, "Quantidade e tipo de volumes"));
  }
  AlertarOcorrencias(peri.Count(), 990, "#89", "peri");
}

// ---- Insurance -------------------------------------------------------------------------------

// One seg per policy. The insurer is always named for a carrier; an issuer of its own cargo may
// leave it out. The endorsement numbers stand directly in seg.
void TMDFeXmlWriter::GerarSeg(dfe::TOrvoXmlNode& infMDFe) {
  const TTpEmitenteMDFe tpEmit = FMDFe.Ide.tpEmit;
  for (const TSegCollectionItem* seg : FMDFe.seg) {
    dfe::TOrvoXmlNode* no = infMDFe.AddChild("seg");
    dfe::TOrvoXmlNode* resp = no->AddChild("infResp");
    resp->AppendChild(
        GerarCampo(tcStr, "#120", "respSeg", 1, 1, 1, RspSegMDFeParaTexto(seg->respSeg), "Responsável pelo Seguro"));
    if (seg->respSeg == TRspSegMDFe::rsTomadorServico) {
      resp->AppendChild(IncluirCNPJCPF("#121", "#122", seg->CNPJCPF, false, true));
    }
    const bool comSeguradora =
        tpEmit != TTpEmitenteMDFe::teTranspCargaPropria || (!seg->xSeg.empty() && !seg->CNPJ.empty());
    if (comSeguradora) {
      dfe::TOrvoXmlNode* infSeg = no->AddChild("infSeg");
      infSeg->AppendChild(GerarCampo(tcStr, "#130", "xSeg", 1, 30, 1, seg->xSeg, "Nome da Seguradora"));
      infSeg->AppendChild(IncluirCNPJCPF("#131", "#132", seg->CNPJ, true, true));
    }
    no->AppendChild(GerarCampo(tcStr, "#126", "nApol", 1, 20, 0, seg->nApol, "Número da Apólice"));
    for (const TAverCollectionItem* aver : seg->aver) {
      no->AppendChild(GerarCampo(tcStr, "#127", "nAver", 1, 40, 0, aver->nAver, "Número da Averbação"));
    }
    AlertarOcorrencias(seg->aver.Count(), 990, "#", "nAver");
  }
  AlertarOcorrencias(FMDFe.seg.Count(), 990, "#118", "seg");
}

// ---- Predominant product ---------------------------------------------------------------------

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarProdPred() {
  const TprodPred& prod = FMDFe.prodPred;
  TNode no = NovoElemento("prodPred");
  no->AppendChild(GerarCampo(tcStr, "#136", "tpCarga", 2, 2, 1, CargaParaTexto(prod.tpCarga), "Tipo de Carga"));
  no->AppendChild(GerarCampo(tcStr, "#137", "xProd", 1, 120, 1, prod.xProd, "Descrição do Produto ou Serviço"));
  no->AppendChild(GerarCampo(tcStr, "#138", "cEAN", 0, 14, 0, prod.cEAN, "Código de Barra do Item"));
  no->AppendChild(GerarCampo(tcStr, "#139", "NCM", 2, 8, 0, prod.NCM, "Código NCM"));
  const auto informado = [](const TinfLocal& l) { return l.CEP > 0 || l.latitude != 0 || l.longitude != 0; };
  if (informado(prod.infLocalCarrega) || informado(prod.infLocalDescarrega)) {
    dfe::TOrvoXmlNode* lotacao = no->AddChild("infLotacao");
    lotacao->AppendChild(GerarInfLocal("infLocalCarrega", prod.infLocalCarrega));
    lotacao->AppendChild(GerarInfLocal("infLocalDescarrega", prod.infLocalDescarrega));
  }
  return no;
}

// A place of loading or unloading: its postal code, else its coordinates, else nothing.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfLocal(const char* TAG, const TinfLocal& local) {
  TNode no = NovoElemento(TAG);
  if (local.CEP >= 1) {
    no->AppendChild(GerarCampo(tcInt, "#141", "CEP", 8, 8, 1, local.CEP, "CEP"));
  } else if (local.latitude != 0 || local.longitude != 0) {
    no->AppendChild(GerarCampo(tcDe6, "#142", "latitude", 1, 10, 1, local.latitude, "Latitude"));
    no->AppendChild(GerarCampo(tcDe6, "#143", "longitude", 1, 11, 1, local.longitude, "Longitude"));
  }
  return no;
}

// ---- Totals and closing groups ---------------------------------------------------------------

// The counts are written as the document holds them; a count of 0 is left out.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarTot() {
  const Ttot& tot = FMDFe.tot;
  TNode no = NovoElemento("tot");
  no->AppendChild(
      GerarCampo(tcInt, "#069", "qCTe", 1, 4, 0, tot.qCTe, "Quantidade total de CTe relacionados no Manifesto"));
  no->AppendChild(GerarCampo(tcInt, "#070", "qCT", 1, 4, 0, tot.qCT, "Quantidade total de CT relacionados no Manifesto"));
  no->AppendChild(
      GerarCampo(tcInt, "#071", "qNFe", 1, 4, 0, tot.qNFe, "Quantidade total de NFe relacionados no Manifesto"));
  no->AppendChild(GerarCampo(tcInt, "#072", "qNF", 1, 4, 0, tot.qNF, "Quantidade total de NF relacionados no Manifesto"));
  no->AppendChild(
      GerarCampo(tcInt, "#073", "qMDFe", 1, 4, 0, tot.qMDFe, "Quantidade total de NF relacionados no Manifesto"));
  no->AppendChild(GerarCampo(tcDe2, "#074", "vCarga", 1, 15, 1, tot.vCarga, "Valor do documento"));
  no->AppendChild(
      GerarCampo(tcStr, "#075", "cUnid", 2, 2, 1, dfe::UnidMedParaCodigo(tot.cUnid), "Código da unidade de medida"));
  no->AppendChild(GerarCampo(tcDe4, "#076", "qCarga", 1, 15, 1, tot.qCarga,
                             "Peso Bruto Total da Carga / Mercadoria Transportada"));
  return no;
}

void TMDFeXmlWriter::GerarLacres(dfe::TOrvoXmlNode& infMDFe) {
  for (const TlacresCollectionItem* lacre : FMDFe.lacres) {
    infMDFe.AddChild("lacres")->AppendChild(GerarCampo(tcStr, "#060", "nLacre", 1, 20, 1, lacre->nLacre, kNumeroLacre));
  }
  AlertarOcorrencias(FMDFe.lacres.Count(), 990, "#076", "lacres");
}

// The parties allowed to download the document.
void TMDFeXmlWriter::GerarAutXML(dfe::TOrvoXmlNode& infMDFe) {
  for (const TautXMLCollectionItem* aut : FMDFe.autXML) {
    infMDFe.AddChild("autXML")->AppendChild(IncluirCNPJCPF("#305", "#306", aut->CNPJCPF, true, true));
  }
  AlertarOcorrencias(FMDFe.autXML.Count(), 10, "#304", "autXML");
}

TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfAdic() {
  const TinfAdic& adic = FMDFe.infAdic;
  TNode no = NovoElemento("infAdic");
  no->AppendChild(GerarCampo(tcStr, "#308", "infAdFisco", 1, 2000, 0, adic.infAdFisco,
                             "Informações adicionais de interesse do Fisco"));
  no->AppendChild(GerarCampo(tcStr, "#309", "infCpl", 1, 5000, 0, adic.infCpl,
                             "Informações complementares de interesse do Contribuinte"));
  return no;
}

// The technical responsible. Its security code is written only as the hash of the code and the
// access key, and only when both the code and its identifier are configured; the code itself is
// never written nor put in an alert.
TMDFeXmlWriter::TNode TMDFeXmlWriter::GerarInfRespTec() {
  const TinfRespTec& resp = FMDFe.infRespTec;
  TNode no = NovoElemento("infRespTec");
  no->AppendChild(IncluirCNPJSeBrasil("#311", resp.CNPJ, 1058, true));
  no->AppendChild(GerarCampo(tcStr, "#312", "xContato", 2, 60, 1, resp.xContato, "Nome da pessoa a ser contatada"));
  no->AppendChild(GerarCampo(tcStr, "#313", "email", 6, 60, 1, resp.email, "Endereço de E-mail"));
  no->AppendChild(GerarCampo(tcStr, "#314", "fone", 7, 12, 1, resp.fone, "Telefone"));
  if (IdCSRT != 0 && !CSRT.empty()) {
    no->AppendChild(GerarCampo(tcInt, "#315", "idCSRT", 3, 3, 1, IdCSRT,
                               "Identificador do código de segurança do responsável técnico"));
    no->AppendChild(GerarCampo(tcStr, "#316", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(CSRT, FChave),
                               "Hash do token do código de segurança do responsável técnico"));
  }
  return no;
}

}  // namespace orvo::mdfe
