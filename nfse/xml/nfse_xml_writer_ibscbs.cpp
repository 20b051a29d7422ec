// nfse/xml/nfse_xml_writer_ibscbs.cpp — the tax-reform (IBS/CBS) groups every NFS-e layout
// shares: the DPS group the taxpayer declares (purpose, referenced notes, recipient, property,
// reimbursement documents and the tax classification) and the NFS-e group the authority returns.
// Occurrence limits are alerts: every item is written anyway.
#include "nfse/codes/pais_moeda.h"
#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kMaximoOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kDescricaoRefNFSe = "Chave da NFS-e referenciada";

}  // namespace

TNFSeWClass::TNode TNFSeWClass::GravarIBSCBS(const TIBSCBSDPS& IBSCBS) {
  TNode no = NovoElemento(TagIBSCBS);
  AnexarCampo(*no, tcStr, "#1", "finNFSe", 1, 1, NrOcorrfinNFSe, finNFSeParaStr(IBSCBS.finNFSe));
  AnexarCampo(*no, tcStr, "#1", "indFinal", 1, 1, NrOcorrindFinal, indFinalParaStr(IBSCBS.indFinal));
  AnexarCampo(*no, tcStr, "#1", "cIndOp", 6, 6, NrOcorrcIndOp, IBSCBS.cIndOp);
  AnexarCampo(*no, tcStr, "#1", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeParaStr(IBSCBS.tpOper));
  if (IBSCBS.gRefNFSe.Count() > 0) no->AppendChild(GravarGRefNFSe(IBSCBS.gRefNFSe));
  AnexarCampo(*no, tcStr, "#1", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovParaTexto(IBSCBS.tpEnteGov));
  AnexarCampo(*no, tcStr, "#1", "indDest", 1, 1, NrOcorrindDest, indDestParaStr(IBSCBS.indDest));
  if (!IBSCBS.dest.xNome.empty() && GerarDest) no->AppendChild(GravarDest(IBSCBS.dest));
  if (GerarImovel && (!IBSCBS.imovel.cCIB.empty() || !IBSCBS.imovel.ender.xLgr.empty())) {
    no->AppendChild(GravarImovel(IBSCBS.imovel));
  }
  no->AppendChild(GravarValoresIBSCBS(IBSCBS.valores));
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarGRefNFSe(const TgRefNFSeCollection& gRefNFSe) {
  if (gRefNFSe.Count() == 0) return nullptr;
  if (gRefNFSe.Count() > 99) {
    RegistrarAlerta("BB02", "gRefNFSe", kDescricaoRefNFSe, std::string(kMaximoOcorrencias) + "99");
  }
  // Made in the document itself: the group never takes the writer's default prefix.
  TNode no = Document().CreateElement("gRefNFSe");
  for (int i = 0; i < gRefNFSe.Count(); ++i) {
    AnexarCampo(*no, tcStr, "#1", "refNFSe", 50, 50, 1, gRefNFSe.Items(i)->refNFSe, kDescricaoRefNFSe);
  }
  return no;
}

void TNFSeWClass::GravarIdentificacaoPessoa(dfe::TOrvoXmlNode& No, const std::string& CNPJCPF, const std::string& NIF,
                                            TNaoNIF cNaoNIF) {
  if (!CNPJCPF.empty()) {
    No.AppendChild(IncluirCNPJCPF("#1", "#1", CNPJCPF, true, true));
  } else if (!NIF.empty()) {
    AnexarCampo(No, tcStr, "#1", "NIF", 1, 40, 1, NIF);
  } else {
    AnexarCampo(No, tcStr, "#1", "cNaoNIF", 1, 1, 1, NaoNIFParaStr(cNaoNIF));
  }
}

TNFSeWClass::TNode TNFSeWClass::GravarDest(const TDadosdaPessoa& Dest) {
  TNode no = NovoElemento("dest");
  GravarIdentificacaoPessoa(*no, Dest.CNPJCPF, Dest.NIF, Dest.cNaoNIF);
  AnexarCampo(*no, tcStr, "#1", "xNome", 1, 300, 1, Dest.xNome);
  no->AppendChild(GravarEnderecoDest(Dest.ender));
  AnexarCampo(*no, tcStr, "#1", "fone", 6, 20, 0, Dest.fone);
  AnexarCampo(*no, tcStr, "#1", "email", 1, 80, 0, Dest.email);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarEnderecoDest(const Tender& Ender) {
  if (Ender.endNac.cMun == 0 && Ender.endExt.cPais == 0) return nullptr;
  TNode no = NovoElemento("end");
  no->AppendChild(Ender.endNac.cMun != 0 ? GravarEndNacDest(Ender) : GravarEndExtDest(Ender));
  AnexarCampo(*no, tcStr, "#1", "xLgr", 1, 255, 1, Ender.xLgr);
  AnexarCampo(*no, tcStr, "#1", "nro", 1, 60, 1, Ender.nro);
  AnexarCampo(*no, tcStr, "#1", "xCpl", 1, 156, 0, Ender.xCpl);
  AnexarCampo(*no, tcStr, "#1", "xBairro", 1, 60, 1, Ender.xBairro);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarEndNacDest(const Tender& Ender) {
  if (Ender.endNac.CEP.empty()) return nullptr;
  TNode no = NovoElemento("endNac");
  AnexarCampo(*no, tcInt, "#1", "cMun", 7, 7, 1, Ender.endNac.cMun);
  AnexarCampo(*no, tcStr, "#1", "CEP", 8, 8, 1, Ender.endNac.CEP);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarEndExtDest(const Tender& Ender) {
  TNode no = NovoElemento("endExt");
  AnexarCampo(*no, tcStr, "#1", "cPais", 2, 2, 1, CodigoBacenParaSiglaPais(Ender.endExt.cPais));
  AnexarCampo(*no, tcStr, "#1", "cEndPost", 1, 11, 1, Ender.endExt.cEndPost);
  AnexarCampo(*no, tcStr, "#1", "xCidade", 1, 60, 1, Ender.endExt.xCidade);
  AnexarCampo(*no, tcStr, "#1", "xEstProvReg", 1, 60, 1, Ender.endExt.xEstProvReg);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarImovel(const TDadosimovel& Imovel) {
  if (Imovel.cCIB.empty() && Imovel.ender.CEP.empty() && Imovel.ender.endExt.cEndPost.empty()) return nullptr;
  TNode no = NovoElemento("imovel");
  AnexarCampo(*no, tcStr, "#1", "inscImobFisc", 1, 30, 0, Imovel.inscImobFisc);
  if (!Imovel.cCIB.empty()) {
    AnexarCampo(*no, tcStr, "#1", "cCIB", 1, 8, 1, Imovel.cCIB);
  } else {
    no->AppendChild(GravarEnderecoImovel(Imovel.ender));
  }
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarEnderecoImovel(const TenderImovel& Ender) {
  if (Ender.CEP.empty() && Ender.endExt.cEndPost.empty()) return nullptr;
  TNode no = NovoElemento("end");
  if (!Ender.CEP.empty()) {
    AnexarCampo(*no, tcStr, "#1", "CEP", 8, 8, 1, Ender.CEP);
  } else {
    TNode ext = NovoElemento("endExt");
    AnexarCampo(*ext, tcStr, "#1", "cEndPost", 1, 11, 1, Ender.endExt.cEndPost);
    AnexarCampo(*ext, tcStr, "#1", "xCidade", 1, 60, 1, Ender.endExt.xCidade);
    AnexarCampo(*ext, tcStr, "#1", "xEstProvReg", 1, 60, 1, Ender.endExt.xEstProvReg);
    no->AppendChild(std::move(ext));
  }
  AnexarCampo(*no, tcStr, "#1", "xLgr", 1, 255, 1, Ender.xLgr);
  AnexarCampo(*no, tcStr, "#1", "nro", 1, 60, 1, Ender.nro);
  AnexarCampo(*no, tcStr, "#1", "xCpl", 1, 156, 0, Ender.xCpl);
  AnexarCampo(*no, tcStr, "#1", "xBairro", 1, 60, 1, Ender.xBairro);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarValoresIBSCBS(const Tvalorestrib& Valores) {
  TNode no = NovoElemento("valores");
  if (Valores.gReeRepRes.documentos.Count() > 0 && GerargReeRepRes) no->AppendChild(GravarGReeRepRes());
  no->AppendChild(GravarTrib(Valores.trib));
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarGReeRepRes() {
  TNode no = NovoElemento("gReeRepRes");
  for (TNode& documento : GravarDocumentos()) no->AppendChild(std::move(documento));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeWClass::GravarDocumentos() {
  const TdocumentosCollection& documentos = NFSe->IBSCBS.valores.gReeRepRes.documentos;
  std::vector<TNode> lista;
  lista.reserve(static_cast<size_t>(documentos.Count()));
  for (int i = 0; i < documentos.Count(); ++i) {
    const TdocumentosCollectionItem& doc = *documentos.Items(i);
    TNode no = NovoElemento("documentos");
    if (!doc.dFeNacional.ChaveDFe.empty()) {
      no->AppendChild(GravarDFeNacional(doc.dFeNacional));
    } else if (doc.docFiscalOutro.cMunDocFiscal > 0) {
      no->AppendChild(GravarDocFiscalOutro(doc.docFiscalOutro));
    } else if (!doc.docOutro.nDoc.empty()) {
      no->AppendChild(GravarDocOutro(doc.docOutro));
    }
    if (!doc.fornec.xNome.empty()) no->AppendChild(GravarFornecDoc(doc.fornec));
    AnexarCampo(*no, tcDat, "#1", "dtEmiDoc", 10, 10, 1, doc.dtEmiDoc);
    AnexarCampo(*no, tcDat, "#1", "dtCompDoc", 10, 10, 1, doc.dtCompDoc);
    AnexarCampo(*no, tcStr, "#1", "tpReeRepRes", 2, 2, 1, tpReeRepResParaStr(doc.tpReeRepRes));
    AnexarCampo(*no, tcStr, "#1", "xTpReeRepRes", 0, 150, 0, doc.xTpReeRepRes);
    AnexarCampo(*no, tcDe2, "#1", "vlrReeRepRes", 1, 15, 1, doc.vlrReeRepRes);
    lista.push_back(std::move(no));
  }
  if (documentos.Count() > 1000) {
    RegistrarAlerta("#1", "documentos", "", std::string(kMaximoOcorrencias) + "1000");
  }
  return lista;
}

TNFSeWClass::TNode TNFSeWClass::GravarDFeNacional(const TdFeNacional& DFe) {
  TNode no = NovoElemento("dFeNacional");
  AnexarCampo(*no, tcStr, "#1", "tipoChaveDFe", 1, 1, 1, tipoChaveDFeParaStr(DFe.tipoChaveDFe));
  AnexarCampo(*no, tcStr, "#1", "xTipoChaveDFe", 1, 255, 0, DFe.xtipoChaveDFe);
  AnexarCampo(*no, tcStr, "#1", "chaveDFe", 1, 50, 1, DFe.ChaveDFe);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarDocFiscalOutro(const TdocFiscalOutro& Doc) {
  TNode no = NovoElemento("docFiscalOutro");
  AnexarCampo(*no, tcInt, "#1", "cMunDocFiscal", 7, 7, 1, Doc.cMunDocFiscal);
  AnexarCampo(*no, tcStr, "#1", "nDocFiscal", 1, 255, 1, Doc.nDocFiscal);
  AnexarCampo(*no, tcStr, "#1", "xDocFiscal", 1, 255, 1, Doc.xDocFiscal);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarDocOutro(const TdocOutro& Doc) {
  TNode no = NovoElemento("docOutro");
  AnexarCampo(*no, tcStr, "#1", "nDoc", 1, 255, 1, Doc.nDoc);
  AnexarCampo(*no, tcStr, "#1", "xDoc", 1, 255, 1, Doc.xDoc);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarFornecDoc(const Tfornec& Fornec) {
  TNode no = NovoElemento("fornec");
  GravarIdentificacaoPessoa(*no, Fornec.CNPJCPF, Fornec.NIF, Fornec.cNaoNIF);
  AnexarCampo(*no, tcStr, "#1", "xNome", 1, 150, 1, Fornec.xNome);
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarTrib(const Ttrib& Trib) {
  TNode no = NovoElemento("trib");
  no->AppendChild(GravarGIBSCBS(Trib.gIBSCBS));
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarGIBSCBS(const TgIBSCBS& gIBSCBS) {
  TNode no = NovoElemento("gIBSCBS");
  AnexarCampo(*no, tcStr, "#1", TagCST, 3, 3, NrOcorrCST, dfe::CSTIBSCBSParaTexto(gIBSCBS.CST));
  AnexarCampo(*no, tcStr, "#1", "cClassTrib", 6, 6, 1, gIBSCBS.cClassTrib);
  no->AppendChild(
      GerarCampo(tcStr, "#1", "cCredPres", 2, 2, NrOcorrcCredPres, dfe::CCredPresParaTexto(gIBSCBS.cCredPres)));

  const TgTribRegular& regular = gIBSCBS.gTribRegular;
  if (regular.CSTReg != TCSTIBSCBS::cstNenhum && !regular.cClassTribReg.empty() && GerarTribRegular) {
    TNode reg = NovoElemento("gTribRegular");
    reg->AppendChild(
        GerarCampo(tcStr, "#1", TagCSTReg, 3, 3, NrOcorrCSTReg, dfe::CSTIBSCBSParaTexto(regular.CSTReg)));
    AnexarCampo(*reg, tcStr, "#1", "cClassTribReg", 6, 6, 1, regular.cClassTribReg);
    no->AppendChild(std::move(reg));
  }

  const TgDif& dif = gIBSCBS.gDif;
  if ((dif.pDifUF > 0 || dif.pDifMun > 0 || dif.pDifCBS > 0) && GerargDif) {
    TNode grupo = NovoElemento("gDif");
    AnexarCampo(*grupo, tcDe2, "#1", "pDifUF", 1, 15, 1, dif.pDifUF);
    AnexarCampo(*grupo, tcDe2, "#1", "pDifMun", 1, 15, 1, dif.pDifMun);
    AnexarCampo(*grupo, tcDe2, "#1", "pDifCBS", 1, 15, 1, dif.pDifCBS);
    no->AppendChild(std::move(grupo));
  }
  return no;
}

TNFSeWClass::TNode TNFSeWClass::GravarIBSCBSNfse() {
  const TIBSCBSNfse& ibscbs = NFSe->infNFSe.IBSCBS;
  TNode no = NovoElemento("IBSCBS");
  AnexarCampo(*no, tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, ibscbs.cLocalidadeIncid);
  AnexarCampo(*no, tcStr, "#1", "xLocalidadeIncid", 1, 15, 1, ibscbs.xLocalidadeIncid);
  AnexarCampo(*no, tcDe2, "#1", "pRedutor", 1, 15, 0, ibscbs.pRedutor);

  auto grupo = [this](std::string_view nome, std::initializer_list<std::pair<const char*, double>> campos,
                      int tamanho) {
    TNode g = NovoElemento(nome);
    for (const auto& [tag, valor] : campos) {
      AnexarCampo(*g, tcDe2, "#1", tag, 1, static_cast<int16_t>(tamanho), 1, valor);
    }
    return g;
  };

  const TvaloresIBSCBS& v = ibscbs.valores;
  TNode valores = NovoElemento("valores");
  AnexarCampo(*valores, tcDe2, "#1", "vBC", 1, 15, 1, v.vBC);
  valores->AppendChild(grupo("uf", {{"pIBSUF", v.uf.pIBSUF}, {"pRedAliqUF", v.uf.pRedAliqUF},
                                    {"pAliqEfetUF", v.uf.pAliqEfetUF}}, 7));
  valores->AppendChild(grupo("mun", {{"pIBSMun", v.mun.pIBSMun}, {"pRedAliqMun", v.mun.pRedAliqMun},
                                     {"pAliqEfetMun", v.mun.pAliqEfetMun}}, 7));
  valores->AppendChild(grupo("fed", {{"pCBS", v.fed.pCBS}, {"pRedAliqCBS", v.fed.pRedAliqCBS},
                                     {"pAliqEfetCBS", v.fed.pAliqEfetCBS}}, 7));
  no->AppendChild(std::move(valores));

  const TtotCIBS& t = ibscbs.totCIBS;
  TNode tot = NovoElemento("totCIBS");
  AnexarCampo(*tot, tcDe2, "#1", "vTotNF", 1, 15, 1, t.vTotNF);
  TNode gIBS = NovoElemento("gIBS");
  AnexarCampo(*gIBS, tcDe2, "#1", "vIBSTot", 1, 15, 1, t.gIBS.vIBSTot);
  gIBS->AppendChild(grupo("gIBSUFTot", {{"vIBSUF", t.gIBS.gIBSUFTot.vIBSUF}}, 15));
  gIBS->AppendChild(grupo("gIBSMunTot", {{"vIBSMun", t.gIBS.gIBSMunTot.vIBSMun}}, 15));
  tot->AppendChild(std::move(gIBS));
  tot->AppendChild(grupo("gCBS", {{"vCBS", t.gCBS.vCBS}}, 15));
  no->AppendChild(std::move(tot));
  return no;
}

}  // namespace orvo::nfse
