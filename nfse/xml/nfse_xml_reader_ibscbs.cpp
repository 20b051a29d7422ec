// nfse/xml/nfse_xml_reader_ibscbs.cpp — reading the tax-reform (IBS/CBS) groups of a DPS and of
// an NFS-e. Codes are converted strictly: a text that is not a code raises the conversion's
// error and ends the reading, as does a "dFeNacional" without "tipoChaveDFe".
#include "nfse/codes/pais_moeda.h"
#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

void TNFSeRClass::ExtrairIBSCBS(TNode ANode, TIBSCBSDPS& IBSCBS) {
  if (!ANode) return;
  if (const std::string fin = Texto(ANode, "finNFSe"); !fin.empty()) IBSCBS.finNFSe = StrParafinNFSe(fin);
  IBSCBS.indFinal = StrParaindFinal(Texto(ANode, "indFinal"));
  IBSCBS.cIndOp = Texto(ANode, "cIndOp");
  IBSCBS.tpOper = StrParatpOperGovNFSe(Texto(ANode, "tpOper"));
  // Found by its exact name, prefix included: a prefixed group is not this one (the document
  // model compares local names, so the written tag tells).
  for (TNode ref : ANode->Childrens()) {
    if (ref->Name() != "gRefNFSe" || !ref->OuterXml().starts_with("<gRefNFSe")) continue;
    for (TNode filho : ref->Childrens()) {
      if (filho->OuterXml().starts_with("<refNFSe")) ExtrairRefNFSe(filho);
    }
    break;
  }
  IBSCBS.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(ANode, "tpEnteGov"));
  if (const std::string ind = Texto(ANode, "indDest"); !ind.empty()) IBSCBS.indDest = StrParaindDest(ind);
  ExtrairDest(Filho(ANode, "dest"), IBSCBS.dest);
  ExtrairImovel(Filho(ANode, "imovel"), IBSCBS.imovel);
  ExtrairValoresIBSCBS(Filho(ANode, "valores"), IBSCBS.valores);
}

void TNFSeRClass::ExtrairRefNFSe(TNode ANode) {
  if (!ANode) return;
  NFSe->IBSCBS.gRefNFSe.New()->refNFSe = rtl::VarToStr(ObterConteudo(ANode, dfe::TOrvoTipoCampo::tcStr));
}

void TNFSeRClass::ExtrairDest(TNode ANode, TDadosdaPessoa& Dest) {
  if (!ANode) return;
  Dest.CNPJCPF = ObterCNPJCPF(ANode);
  Dest.NIF = Texto(ANode, "NIF");
  // The reason of a missing NIF: none written is "not informed".
  Dest.cNaoNIF =
      Texto(ANode, "cNaoNIF").empty() ? TNaoNIF::tnnNaoInformado : LerCodigo(ANode, "cNaoNIF", StrParaNaoNIF);
  Dest.xNome = Texto(ANode, "xNome");
  ExtrairEnderecoDest(Filho(ANode, "end"), Dest.ender);
  Dest.fone = Texto(ANode, "fone");
  Dest.email = Texto(ANode, "email");
}

void TNFSeRClass::ExtrairEnderecoDest(TNode ANode, Tender& Ender) {
  if (!ANode) return;
  if (TNode nac = Filho(ANode, "endNac")) {
    Ender.endNac.cMun = Inteiro(nac, "cMun");
    Ender.endNac.CEP = Texto(nac, "CEP");
  }
  if (TNode ext = Filho(ANode, "endExt")) {
    Ender.endExt.cPais = SiglaPaisParaCodigoBacen(Texto(ext, "cPais"));
    Ender.endExt.cEndPost = Texto(ext, "cEndPost");
    Ender.endExt.xCidade = Texto(ext, "xCidade");
    Ender.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
  }
  Ender.xLgr = Texto(ANode, "xLgr");
  Ender.nro = Texto(ANode, "nro");
  Ender.xCpl = Texto(ANode, "xCpl");
  Ender.xBairro = Texto(ANode, "xBairro");
}

void TNFSeRClass::ExtrairImovel(TNode ANode, TDadosimovel& Imovel) {
  if (!ANode) return;
  Imovel.inscImobFisc = Texto(ANode, "inscImobFisc");
  Imovel.cCIB = Texto(ANode, "cCIB");
  ExtrairEnderecoImovel(Filho(ANode, "end"), Imovel.ender);
}

void TNFSeRClass::ExtrairEnderecoImovel(TNode ANode, TenderImovel& Ender) {
  if (!ANode) return;
  Ender.CEP = Texto(ANode, "CEP");
  if (TNode ext = Filho(ANode, "endExt")) {
    Ender.endExt.cEndPost = Texto(ext, "cEndPost");
    Ender.endExt.xCidade = Texto(ext, "xCidade");
    Ender.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
  }
  Ender.xLgr = Texto(ANode, "xLgr");
  Ender.nro = Texto(ANode, "nro");
  Ender.xCpl = Texto(ANode, "xCpl");
  Ender.xBairro = Texto(ANode, "xBairro");
}

void TNFSeRClass::ExtrairValoresIBSCBS(TNode ANode, Tvalorestrib& Valores) {
  if (!ANode) return;
  ExtrairDocumentos(Filho(ANode, "gReeRepRes"), Valores.gReeRepRes);
  ExtrairTrib(Filho(ANode, "trib"), Valores.trib);
}

void TNFSeRClass::ExtrairDocumentos(TNode ANode, TgReeRepRes& gReeRepRes) {
  if (!ANode) return;
  for (TNode no : ANode->Childrens().FindAllAnyNs("documentos")) {
    TdocumentosCollectionItem& doc = *gReeRepRes.documentos.New();
    ExtrairDFeNacional(Filho(no, "dFeNacional"), doc.dFeNacional);
    ExtrairDocFiscalOutro(Filho(no, "docFiscalOutro"), doc.docFiscalOutro);
    ExtrairDocOutro(Filho(no, "docOutro"), doc.docOutro);
    ExtrairFornec(Filho(no, "fornec"), doc.fornec);
    doc.dtEmiDoc = Data(no, "dtEmiDoc");
    doc.dtCompDoc = Data(no, "dtCompDoc");
    const std::string tipo = Texto(no, "tpReeRepRes");
    doc.tpReeRepRes = tipo.empty() ? TtpReeRepRes::trrr01 : StrParatpReeRepRes(tipo);
    doc.xTpReeRepRes = Texto(no, "xTpReeRepRes");
    doc.vlrReeRepRes = Decimal(no, "vlrReeRepRes");
  }
}

void TNFSeRClass::ExtrairDFeNacional(TNode ANode, TdFeNacional& DFe) {
  if (!ANode) return;
  DFe.tipoChaveDFe = StrParatipoChaveDFe(Texto(ANode, "tipoChaveDFe"));
  DFe.xtipoChaveDFe = Texto(ANode, "xTipoChaveDFe");
  DFe.ChaveDFe = Texto(ANode, "chaveDFe");
}

void TNFSeRClass::ExtrairDocFiscalOutro(TNode ANode, TdocFiscalOutro& Doc) {
  if (!ANode) return;
  Doc.cMunDocFiscal = Inteiro(ANode, "cMunDocFiscal");
  Doc.nDocFiscal = Texto(ANode, "nDocFiscal");
  Doc.xDocFiscal = Texto(ANode, "xDocFiscal");
}

void TNFSeRClass::ExtrairDocOutro(TNode ANode, TdocOutro& Doc) {
  if (!ANode) return;
  Doc.nDoc = Texto(ANode, "nDoc");
  Doc.xDoc = Texto(ANode, "xDoc");
}

void TNFSeRClass::ExtrairFornec(TNode ANode, Tfornec& Fornec) {
  if (!ANode) return;
  Fornec.CNPJCPF = ObterCNPJCPF(ANode);
  Fornec.NIF = Texto(ANode, "NIF");
  Fornec.cNaoNIF =
      Texto(ANode, "cNaoNIF").empty() ? TNaoNIF::tnnNaoInformado : LerCodigo(ANode, "cNaoNIF", StrParaNaoNIF);
  Fornec.xNome = Texto(ANode, "xNome");
}

void TNFSeRClass::ExtrairTrib(TNode ANode, Ttrib& Trib) {
  if (!ANode) return;
  ExtrairGIBSCBS(Filho(ANode, "gIBSCBS"), Trib.gIBSCBS);
}

void TNFSeRClass::ExtrairGIBSCBS(TNode ANode, TgIBSCBS& gIBSCBS) {
  if (!ANode) return;
  gIBSCBS.CST = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CST"));
  gIBSCBS.cClassTrib = Texto(ANode, "cClassTrib");
  gIBSCBS.cCredPres = dfe::TextoParaCCredPres(Texto(ANode, "cCredPres"));
  ExtrairGTribRegular(Filho(ANode, "gTribRegular"), gIBSCBS.gTribRegular);
  ExtrairGDif(Filho(ANode, "gDif"), gIBSCBS.gDif);
}

void TNFSeRClass::ExtrairGTribRegular(TNode ANode, TgTribRegular& gTribRegular) {
  if (!ANode) return;
  gTribRegular.CSTReg = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CSTReg"));
  gTribRegular.cClassTribReg = Texto(ANode, "cClassTribReg");
}

void TNFSeRClass::ExtrairGDif(TNode ANode, TgDif& gDif) {
  if (!ANode) return;
  gDif.pDifUF = Decimal(ANode, "pDifUF");
  gDif.pDifMun = Decimal(ANode, "pDifMun");
  gDif.pDifCBS = Decimal(ANode, "pDifCBS");
}

void TNFSeRClass::ExtrairIBSCBSNfse(TNode ANode, TIBSCBSNfse& IBSCBS) {
  if (!ANode) return;
  IBSCBS.cLocalidadeIncid = Inteiro(ANode, "cLocalidadeIncid");
  IBSCBS.xLocalidadeIncid = Texto(ANode, "xLocalidadeIncid");
  std::string nome;
  LerMunicipioIbge(IBSCBS.cLocalidadeIncid, IBSCBS.UFLocalidadeIncid, nome);
  IBSCBS.pRedutor = Decimal(ANode, "pRedutor");

  if (TNode valores = Filho(ANode, "valores")) {
    TvaloresIBSCBS& v = IBSCBS.valores;
    v.vBC = Decimal(valores, "vBC");
    v.vCalcReeRepRes = Decimal(valores, "vCalcReeRepRes");
    if (TNode uf = Filho(valores, "uf")) {
      v.uf.pIBSUF = Decimal(uf, "pIBSUF");
      v.uf.pRedAliqUF = Decimal(uf, "pRedAliqUF");
      v.uf.pAliqEfetUF = Decimal(uf, "pAliqEfetUF");
    }
    if (TNode mun = Filho(valores, "mun")) {
      v.mun.pIBSMun = Decimal(mun, "pIBSMun");
      v.mun.pRedAliqMun = Decimal(mun, "pRedAliqMun");
      v.mun.pAliqEfetMun = Decimal(mun, "pAliqEfetMun");
    }
    if (TNode fed = Filho(valores, "fed")) {
      v.fed.pCBS = Decimal(fed, "pCBS");
      v.fed.pRedAliqCBS = Decimal(fed, "pRedAliqCBS");
      v.fed.pAliqEfetCBS = Decimal(fed, "pAliqEfetCBS");
    }
  }

  if (TNode tot = Filho(ANode, "totCIBS")) {
    TtotCIBS& t = IBSCBS.totCIBS;
    t.vTotNF = Decimal(tot, "vTotNF");
    if (TNode reg = Filho(tot, "gTribRegular")) {
      t.gTribRegular.pAliqEfeRegIBSUF = Decimal(reg, "pAliqEfeRegIBSUF");
      t.gTribRegular.vTribRegIBSUF = Decimal(reg, "vTribRegIBSUF");
      t.gTribRegular.pAliqEfeRegIBSMun = Decimal(reg, "pAliqEfeRegIBSMun");
      t.gTribRegular.vTribRegIBSMun = Decimal(reg, "vTribRegIBSMun");
      t.gTribRegular.pAliqEfeRegCBS = Decimal(reg, "pAliqEfeRegCBS");
      t.gTribRegular.vTribRegCBS = Decimal(reg, "vTribRegCBS");
    }
    if (TNode gov = Filho(tot, "gTribCompraGov")) {
      t.gTribCompraGov.pIBSUF = Decimal(gov, "pIBSUF");
      t.gTribCompraGov.vIBSUF = Decimal(gov, "vIBSUF");
      t.gTribCompraGov.pIBSMun = Decimal(gov, "pIBSMun");
      t.gTribCompraGov.vIBSMun = Decimal(gov, "vIBSMun");
      t.gTribCompraGov.pCBS = Decimal(gov, "pCBS");
      t.gTribCompraGov.vCBS = Decimal(gov, "vCBS");
    }
    if (TNode ibs = Filho(tot, "gIBS")) {
      t.gIBS.vIBSTot = Decimal(ibs, "vIBSTot");
      if (TNode cred = Filho(ibs, "gIBSCredPres")) {
        t.gIBS.gIBSCredPres.pCredPresIBS = Decimal(cred, "pCredPresIBS");
        t.gIBS.gIBSCredPres.vCredPresIBS = Decimal(cred, "vCredPresIBS");
      }
      if (TNode uf = Filho(ibs, "gIBSUFTot")) {
        t.gIBS.gIBSUFTot.vDifUF = Decimal(uf, "vDifUF");
        t.gIBS.gIBSUFTot.vIBSUF = Decimal(uf, "vIBSUF");
      }
      if (TNode mun = Filho(ibs, "gIBSMunTot")) {
        t.gIBS.gIBSMunTot.vDifMun = Decimal(mun, "vDifMun");
        t.gIBS.gIBSMunTot.vIBSMun = Decimal(mun, "vIBSMun");
      }
    }
    if (TNode cbs = Filho(tot, "gCBS")) {
      if (TNode cred = Filho(cbs, "gCBSCredPres")) {
        t.gCBS.gCBSCredPres.pCredPresCBS = Decimal(cred, "pCredPresCBS");
        t.gCBS.gCBSCredPres.vCredPresCBS = Decimal(cred, "vCredPresCBS");
      }
      t.gCBS.vDifCBS = Decimal(cbs, "vDifCBS");
      t.gCBS.vCBS = Decimal(cbs, "vCBS");
    }
  }
}

}  // namespace orvo::nfse
