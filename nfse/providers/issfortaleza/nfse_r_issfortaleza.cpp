// nfse/providers/issfortaleza/nfse_r_issfortaleza.cpp — reading Fortaleza's own groups back into
// the note.
#include "nfse/providers/issfortaleza/nfse_r_issfortaleza.h"

namespace orvo::nfse {

namespace {

// The reason of a missing NIF: an empty text reads as "not informed".
TNaoNIF NaoNIFFortaleza(bool& ok, std::string_view texto) {
  if (texto.empty()) {
    ok = true;
    return TNaoNIF::tnnNaoInformado;
  }
  return StrParaNaoNIF(ok, texto);
}

}  // namespace

std::string TNFSeR_ISSFortaleza::DocumentoDaPessoa(TNode ANode) {
  if (Filho(ANode, "CpfCnpj")) return CpfCnpjDe(ANode);
  return ObterCNPJCPF(ANode);
}

void TNFSeR_ISSFortaleza::LerEnderecoTexto(TNode ANode, TEndereco& AEndereco) {
  if (!ANode) return;
  AEndereco.Endereco = Texto(ANode, "Endereco");
  AEndereco.Numero = Texto(ANode, "Numero");
  AEndereco.Complemento = Texto(ANode, "Complemento");
  AEndereco.Bairro = Texto(ANode, "Bairro");
  AEndereco.CodigoMunicipio = Texto(ANode, "CodigoMunicipio");
  AEndereco.UF = Texto(ANode, "Uf");
  AEndereco.CEP = Texto(ANode, "Cep");
}

bool TNFSeR_ISSFortaleza::LerXmlRps(TNode ANode) {
  TNFSeR_ABRASFv1::LerXmlRps(ANode);
  TNode ibs = Filho(Filho(ANode, "InfRps"), "IbsCbs");
  if (!ibs) return true;
  TIBSCBSDPS& i = NFSe->IBSCBS;
  i.finNFSe = StrParafinNFSe(Texto(ibs, "CodigoIndicadorFinalidadeNFSe"));
  i.indFinal = StrParaindFinal(Texto(ibs, "CodigoIndicadorOperacaoUsoConsumoPessoal"));
  i.cIndOp = Texto(ibs, "CodigoIndicadorOperacao");
  i.tpOper = StrParatpOperGovNFSe(Texto(ibs, "TipoOp"));
  i.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(ibs, "TipoEnteGovernamental"));
  i.indDest = StrParaindDest(Texto(ibs, "IndDest"));
  // The keys by their local name: the writer puts them under the types prefix.
  if (TNode grupo = Filho(ibs, "GrupoNFSeReferenciada")) {
    for (TNode chave : grupo->Childrens().FindAllAnyNs("ChaveNFSeReferenciada")) ExtrairRefNFSe(chave);
  }
  ExtrairDest(Filho(ibs, "Destinatario"), i.dest);
  ExtrairImovel(Filho(ibs, "Imovel"), i.imovel);
  ExtrairValoresIBSCBS(Filho(ibs, "Valores"), i.valores);
  return true;
}

void TNFSeR_ISSFortaleza::ExtrairDest(TNode ANode, TDadosdaPessoa& Dest) {
  if (!ANode) return;
  Dest.CNPJCPF = DocumentoDaPessoa(ANode);
  Dest.NIF = Texto(ANode, "Nif");
  Dest.cNaoNIF = LerCodigo(ANode, "NaoNif", NaoNIFFortaleza);
  Dest.xNome = Texto(ANode, "Nome");
  ExtrairEnderecoDest(Filho(ANode, "Endereco"), Dest.ender);
  if (TNode contato = Filho(ANode, "Contato")) {
    Dest.fone = Texto(contato, "Telefone");
    Dest.email = Texto(contato, "Email");
  }
}

void TNFSeR_ISSFortaleza::ExtrairEnderecoDest(TNode ANode, Tender& Ender) {
  if (!ANode) return;
  Ender.xLgr = Texto(ANode, "Endereco");
  Ender.nro = Texto(ANode, "Numero");
  Ender.xCpl = Texto(ANode, "Complemento");
  Ender.xBairro = Texto(ANode, "Bairro");
  Ender.endNac.cMun = Inteiro(ANode, "CodigoMunicipio");
  Ender.endNac.UF = Texto(ANode, "Uf");
  Ender.endNac.CEP = Texto(ANode, "Cep");
}

void TNFSeR_ISSFortaleza::ExtrairImovel(TNode ANode, TDadosimovel& Imovel) {
  if (!ANode) return;
  Imovel.inscImobFisc = Texto(ANode, "InscImobFisc");
  Imovel.cCIB = Texto(ANode, "CodigoCIB");
  ExtrairEnderecoImovel(Filho(ANode, "Endereco"), Imovel.ender);
}

void TNFSeR_ISSFortaleza::ExtrairEnderecoImovel(TNode ANode, TenderImovel& Ender) {
  if (!ANode) return;
  Ender.xLgr = Texto(ANode, "Endereco");
  Ender.nro = Texto(ANode, "Numero");
  Ender.xCpl = Texto(ANode, "Complemento");
  Ender.xBairro = Texto(ANode, "Bairro");
  Ender.UF = Texto(ANode, "Uf");
  Ender.CEP = Texto(ANode, "Cep");
  Ender.CodigoMunicipio = Inteiro(ANode, "CodigoMunicipio");
}

void TNFSeR_ISSFortaleza::ExtrairValoresIBSCBS(TNode ANode, Tvalorestrib& Valores) {
  if (!ANode) return;
  ExtrairDocumentos(Filho(ANode, "GrupoReeRepRes"), Valores.gReeRepRes);
  ExtrairTrib(Filho(ANode, "TributosIbsCbs"), Valores.trib);
}

void TNFSeR_ISSFortaleza::ExtrairDocumentos(TNode ANode, TgReeRepRes& gReeRepRes) {
  if (!ANode) return;
  for (TNode no : ANode->Childrens().FindAllAnyNs("Documentos")) {
    TdocumentosCollectionItem& doc = *gReeRepRes.documentos.New();
    ExtrairDFeNacional(Filho(no, "DocumentosFiscaisEletronicos"), doc.dFeNacional);
    ExtrairDocFiscalOutro(Filho(no, "DocumentosFiscaisOutro"), doc.docFiscalOutro);
    ExtrairDocOutro(Filho(no, "DocumentosOutro"), doc.docOutro);
    ExtrairFornec(Filho(no, "Fornecedor"), doc.fornec);
    doc.dtEmiDoc = Data(no, "DataEmissaoDocumento");
    doc.dtCompDoc = Data(no, "DataCompetenciaDocumento");
    doc.tpReeRepRes = StrParatpReeRepRes(Texto(no, "TipoReeRepRes"));
    doc.xTpReeRepRes = Texto(no, "DescTipoReeRepRes");
    doc.vlrReeRepRes = Decimal(no, "ValorReeRepRes");
  }
}

void TNFSeR_ISSFortaleza::ExtrairDFeNacional(TNode ANode, TdFeNacional& DFe) {
  if (!ANode) return;
  DFe.tipoChaveDFe = StrParatipoChaveDFe(Texto(ANode, "TipoChaveDFe"));
  DFe.xtipoChaveDFe = Texto(ANode, "DescTipoChaveDFe");
  DFe.ChaveDFe = Texto(ANode, "ChaveDFe");
}

void TNFSeR_ISSFortaleza::ExtrairDocFiscalOutro(TNode ANode, TdocFiscalOutro& Doc) {
  if (!ANode) return;
  Doc.cMunDocFiscal = Inteiro(ANode, "CodigoMunicipioDocFiscal");
  Doc.nDocFiscal = Texto(ANode, "NumeroDocumentoFiscal");
  Doc.xDocFiscal = Texto(ANode, "DescTipoChaveDFe");
}

void TNFSeR_ISSFortaleza::ExtrairDocOutro(TNode ANode, TdocOutro& Doc) {
  if (!ANode) return;
  Doc.nDoc = Texto(ANode, "NumeroDocumentoOutro");
  Doc.xDoc = Texto(ANode, "DescDocumentoOutro");
}

void TNFSeR_ISSFortaleza::ExtrairFornec(TNode ANode, Tfornec& Fornec) {
  if (!ANode) return;
  Fornec.CNPJCPF = DocumentoDaPessoa(ANode);
  Fornec.NIF = Texto(ANode, "Nif");
  Fornec.cNaoNIF = LerCodigo(ANode, "NaoNif", NaoNIFFortaleza);
  Fornec.xNome = Texto(ANode, "Nome");
}

void TNFSeR_ISSFortaleza::ExtrairTrib(TNode ANode, Ttrib& Trib) {
  if (!ANode) return;
  ExtrairGIBSCBS(Filho(ANode, "GrupoIbsCbs"), Trib.gIBSCBS);
}

void TNFSeR_ISSFortaleza::ExtrairGIBSCBS(TNode ANode, TgIBSCBS& gIBSCBS) {
  if (!ANode) return;
  gIBSCBS.CST = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CST"));
  gIBSCBS.cClassTrib = Texto(ANode, "CodigoClassTrib");
  gIBSCBS.cCredPres = dfe::TextoParaCCredPres(Texto(ANode, "CodigoCreditoPresumido"));
  ExtrairGTribRegular(Filho(ANode, "GrupoInfoTributacaoRegular"), gIBSCBS.gTribRegular);
  ExtrairGDif(Filho(ANode, "GrupoDiferimento"), gIBSCBS.gDif);
}

void TNFSeR_ISSFortaleza::ExtrairGTribRegular(TNode ANode, TgTribRegular& gTribRegular) {
  if (!ANode) return;
  gTribRegular.CSTReg = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CodigoSitTribReg"));
  gTribRegular.cClassTribReg = Texto(ANode, "CodigoClassTribReg");
}

void TNFSeR_ISSFortaleza::ExtrairGDif(TNode ANode, TgDif& gDif) {
  if (!ANode) return;
  gDif.pDifUF = Decimal(ANode, "PercentualDiferimentoIbsUf");
  gDif.pDifMun = Decimal(ANode, "PercentualDiferimentoIbsMun");
  gDif.pDifCBS = Decimal(ANode, "PercentualDiferimentoCbs");
}

void TNFSeR_ISSFortaleza::ExtrairServico(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairServico(ANode);
  if (TNode servico = Filho(ANode, "Servico")) NFSe->Servico.CodigoNBS = Texto(servico, "CodigoNbs");
}

void TNFSeR_ISSFortaleza::ExtrairConstrucaoCivil(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairConstrucaoCivil(ANode);
  if (TNode obra = Filho(ANode, "ConstrucaoCivil")) LerEnderecoTexto(Filho(obra, "Endereco"), NFSe->ConstrucaoCivil.Endereco);
}

void TNFSeR_ISSFortaleza::ExtrairEvento(TNode ANode) {
  TNode eventos = Filho(ANode, "Eventos");
  if (!eventos) return;
  TEvento& ev = NFSe->Servico.Evento;
  ev.xNome = Texto(eventos, "NomeEvento");
  ev.dtIni = Data(eventos, "DataInicioEvento");
  ev.dtFim = Data(eventos, "DataFimEvento");
  ev.idAtvEvt = Texto(eventos, "IdentificacaoEvento");
  LerEnderecoTexto(Filho(eventos, "Endereco"), ev.Endereco);
}

}  // namespace orvo::nfse
