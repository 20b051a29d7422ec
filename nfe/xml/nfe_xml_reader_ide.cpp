// nfe/xml/nfe_xml_reader_ide.cpp — reading of the identification group ide with its
// referenced documents, government purchase and advance-payment keys, and of the parties and
// places: issuer, tax-office issue, recipient, pick-up and delivery places, and the
// agricultural group.
#include <string>

#include "dfe/qzd_conversao.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

namespace {

// The access-key builder keeps a code of 0 when it finds this value instead of drawing one.
constexpr int kCodigoNumericoZero = -2;
constexpr int kCodigoBrasil = 1058;
constexpr const char* kNomeBrasil = "BRASIL";

}  // namespace

void TNFeXmlReader::LerIde(TNode ANode) {
  if (!ANode) return;
  TIde& ide = NFe->Ide;
  ide.cUF = Inteiro(ANode, "cUF");
  ide.cNF = Inteiro(ANode, "cNF");
  if (ide.cNF == 0) ide.cNF = kCodigoNumericoZero;
  ide.natOp = Texto(ANode, "natOp");
  ide.indPag = TextToIndicadorPagamento(Texto(ANode, "indPag"));
  ide.modelo = Inteiro(ANode, "mod");
  ide.serie = Inteiro(ANode, "serie");
  ide.nNF = Inteiro(ANode, "nNF");
  if (Versao() >= 3.00) {
    ide.dEmi = Data(ANode, "dhEmi");
    ide.dSaiEnt = Data(ANode, "dhSaiEnt");
    ide.dEmiFuso = Fuso(ANode, "dhEmi");
    ide.dSaiEntFuso = Fuso(ANode, "dhSaiEnt");
  } else {
    ide.dEmiFuso.clear();
    ide.dSaiEntFuso.clear();
    ide.dEmi = Data(ANode, "dEmi");
    ide.dSaiEnt = Data(ANode, "dSaiEnt");
    ide.hSaiEnt = Hora(ANode, "hSaiEnt");
  }
  ide.dPrevEntrega = Data(ANode, "dPrevEntrega");
  ide.tpNF = Codigo(ANode, "tpNF", dfe::CodigoParaTipoNFe);
  if (Versao() >= 3.00) ide.idDest = Codigo(ANode, "idDest", TextToIdDest);
  ide.cMunFG = Inteiro(ANode, "cMunFG");
  ide.cMunFGIBS = Inteiro(ANode, "cMunFGIBS");
  ide.tpImp = Codigo(ANode, "tpImp", dfe::CodigoParaTipoImpressao);
  ide.tpEmis = Codigo(ANode, "tpEmis", dfe::CodigoParaTipoEmissao);
  ide.cDV = Inteiro(ANode, "cDV");
  ide.tpAmb = Codigo(ANode, "tpAmb", dfe::CodigoParaTipoAmbiente);
  ide.finNFe = Codigo(ANode, "finNFe", TextToFinNFe);
  if (Versao() >= 4.00) {
    ide.tpNFDebito = TextToTpNFDebito(Texto(ANode, "tpNFDebito"));
    ide.tpNFCredito = TextToTpNFCredito(Texto(ANode, "tpNFCredito"));
  }
  if (Versao() >= 3.00) {
    ide.indFinal = Codigo(ANode, "indFinal", TextToIndFinal);
    ide.indPres = Codigo(ANode, "indPres", TextToIndPres);
  }
  if (Versao() >= 4.00) ide.indIntermed = Codigo(ANode, "indIntermed", TextToIndIntermed);
  ide.procEmi = Codigo(ANode, "procEmi", dfe::CodigoParaProcessoEmissao);
  ide.verProc = Texto(ANode, "verProc");
  ide.dhCont = Data(ANode, "dhCont");
  ide.dhContFuso = Fuso(ANode, "dhCont");
  ide.xJust = Texto(ANode, "xJust");

  for (TNode ref : ANode->Childrens().FindAll("NFref")) LerNFref(ref);
  LerGCompraGov(Filho(ANode, "gCompraGov"));
  if (TNode antecipado = Filho(ANode, "gPagAntecipado")) {
    for (TNode chave : antecipado->Childrens().FindAll("refNFe")) LerGPagAntecipado(chave);
  }
}

void TNFeXmlReader::LerNFref(TNode ANode) {
  TNFrefCollectionItem& ref = *NFe->Ide.NFref.New();
  ref.refNFe = Texto(ANode, "refNFe");
  ref.refNFeSig = Texto(ANode, "refNFeSig");
  ref.refCTe = Texto(ANode, "refCTe");
  if (TNode nf = Filho(ANode, "refNF")) {
    ref.RefNF.cUF = Inteiro(nf, "cUF");
    ref.RefNF.AAMM = Texto(nf, "AAMM");
    ref.RefNF.CNPJ = Texto(nf, "CNPJ");
    ref.RefNF.modelo = Inteiro(nf, "mod");
    ref.RefNF.serie = Inteiro(nf, "serie");
    ref.RefNF.nNF = Inteiro(nf, "nNF");
  }
  if (TNode nfp = Filho(ANode, "refNFP")) {
    ref.RefNFP.cUF = Inteiro(nfp, "cUF");
    ref.RefNFP.AAMM = Texto(nfp, "AAMM");
    ref.RefNFP.CNPJCPF = ObterCNPJCPF(nfp);
    ref.RefNFP.IE = Texto(nfp, "IE");
    ref.RefNFP.modelo = std::to_string(Inteiro(nfp, "mod"));
    ref.RefNFP.serie = Inteiro(nfp, "serie");
    ref.RefNFP.nNF = Inteiro(nfp, "nNF");
  }
  if (TNode ecf = Filho(ANode, "refECF")) {
    ref.RefECF.modelo = Codigo(ecf, "mod", TextToModRefECF);
    ref.RefECF.nECF = Texto(ecf, "nECF");
    ref.RefECF.nCOO = Texto(ecf, "nCOO");
  }
}

void TNFeXmlReader::LerGCompraGov(TNode ANode) {
  if (!ANode) return;
  TgCompraGov& compra = NFe->Ide.gCompraGov;
  compra.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(ANode, "tpEnteGov"));
  compra.pRedutor = Decimal(ANode, "pRedutor");
  compra.tpOperGov = dfe::TextoParaTpOperGov(Texto(ANode, "tpOperGov"));
}

// The key is taken exactly as the parser gives it, blanks included.
void TNFeXmlReader::LerGPagAntecipado(TNode ANode) {
  if (!ANode) return;
  NFe->Ide.gPagAntecipado.New()->refNFe = ANode->Content();
}

void TNFeXmlReader::LerEmit(TNode ANode) {
  if (!ANode) return;
  TEmit& emit = NFe->Emit;
  emit.CNPJCPF = ObterCNPJCPF(ANode);
  emit.xNome = Nome(ANode, "xNome");
  emit.xFant = Nome(ANode, "xFant");
  emit.IE = Texto(ANode, "IE");
  emit.IEST = Texto(ANode, "IEST");
  emit.IM = Texto(ANode, "IM");
  emit.CNAE = Texto(ANode, "CNAE");
  emit.CRT = Codigo(ANode, "CRT", TextToCRTNFe);
  LerEnderEmit(Filho(ANode, "enderEmit"));
}

void TNFeXmlReader::LerEnderEmit(TNode ANode) { LerEndereco(ANode, NFe->Emit.EnderEmit); }

void TNFeXmlReader::LerEnderDest(TNode ANode) { LerEndereco(ANode, NFe->Dest.EnderDest); }

// The issuer's and the recipient's address; a country left out is Brazil.
void TNFeXmlReader::LerEndereco(TNode ANode, TEndereco& Endereco) {
  if (!ANode) return;
  Endereco.xLgr = Texto(ANode, "xLgr");
  Endereco.nro = Texto(ANode, "nro");
  Endereco.xCpl = Texto(ANode, "xCpl");
  Endereco.xBairro = Texto(ANode, "xBairro");
  Endereco.cMun = Inteiro(ANode, "cMun");
  Endereco.xMun = Texto(ANode, "xMun");
  Endereco.UF = Texto(ANode, "UF");
  Endereco.CEP = Cep(ANode, "CEP");
  Endereco.cPais = Inteiro(ANode, "cPais");
  if (Endereco.cPais == 0) Endereco.cPais = kCodigoBrasil;
  Endereco.xPais = Texto(ANode, "xPais");
  if (Endereco.xPais.empty()) Endereco.xPais = kNomeBrasil;
  Endereco.fone = Texto(ANode, "fone");
}

void TNFeXmlReader::LerAvulsa(TNode ANode) {
  if (!ANode) return;
  TAvulsa& avulsa = NFe->Avulsa;
  avulsa.CNPJ = Texto(ANode, "CNPJ");
  avulsa.xOrgao = Texto(ANode, "xOrgao");
  avulsa.matr = Texto(ANode, "matr");
  avulsa.xAgente = Texto(ANode, "xAgente");
  avulsa.fone = Texto(ANode, "fone");
  avulsa.UF = Texto(ANode, "UF");
  avulsa.nDAR = Texto(ANode, "nDAR");
  avulsa.dEmi = Data(ANode, "dEmi");
  avulsa.vDAR = Decimal(ANode, "vDAR");
  avulsa.repEmi = Texto(ANode, "repEmi");
  avulsa.dPag = Data(ANode, "dPag");
}

// A document without a recipient is one for a non-contributor (an NFC-e to an anonymous
// consumer), so its absence still sets the indicator.
void TNFeXmlReader::LerDest(TNode ANode) {
  TDest& dest = NFe->Dest;
  if (!ANode) {
    dest.indIEDest = TindIEDest::inNaoContribuinte;
    return;
  }
  dest.CNPJCPF = ObterCNPJCPF(ANode);
  if (Versao() >= 3.00) dest.idEstrangeiro = Texto(ANode, "idEstrangeiro");
  dest.xNome = Nome(ANode, "xNome");
  if (Versao() >= 3.00) dest.indIEDest = Codigo(ANode, "indIEDest", dfe::CodigoParaIndIEDest);
  dest.IE = Texto(ANode, "IE");
  dest.ISUF = Texto(ANode, "ISUF");
  if (Versao() >= 3.00) dest.IM = Texto(ANode, "IM");
  dest.Email = Texto(ANode, "email");
  LerEnderDest(Filho(ANode, "enderDest"));
}

void TNFeXmlReader::LerRetirada(TNode ANode) { LerLocal(ANode, NFe->Retirada); }

void TNFeXmlReader::LerEntrega(TNode ANode) { LerLocal(ANode, NFe->Entrega); }

// A pick-up or delivery place; unlike the parties' addresses, no country is assumed.
void TNFeXmlReader::LerLocal(TNode ANode, TLocal& Local) {
  if (!ANode) return;
  Local.CNPJCPF = ObterCNPJCPF(ANode);
  Local.xNome = Nome(ANode, "xNome");
  Local.xLgr = Texto(ANode, "xLgr");
  Local.nro = Texto(ANode, "nro");
  Local.xCpl = Texto(ANode, "xCpl");
  Local.xBairro = Texto(ANode, "xBairro");
  Local.cMun = Inteiro(ANode, "cMun");
  Local.xMun = Texto(ANode, "xMun");
  Local.UF = Texto(ANode, "UF");
  Local.CEP = Cep(ANode, "CEP");
  Local.cPais = Inteiro(ANode, "cPais");
  Local.xPais = Texto(ANode, "xPais");
  Local.fone = Texto(ANode, "fone");
  Local.Email = Texto(ANode, "email");
  Local.IE = Texto(ANode, "IE");
}

void TNFeXmlReader::LerAgropecuario(TNode ANode) {
  if (!ANode) return;
  Tagropecuario& agro = NFe->agropecuario;
  const auto textoAnyNs = [this](TNode no, std::string_view nome) {
    return rtl::VarToStr(ObterConteudo(FilhoAnyNs(no, nome), dfe::TOrvoTipoCampo::tcStr));
  };
  for (TNode defensivo : ANode->Childrens().FindAll("defensivo")) {
    TdefensivoCollectionItem& item = *agro.defensivo.New();
    item.nReceituario = textoAnyNs(defensivo, "nReceituario");
    item.CPFRespTec = textoAnyNs(defensivo, "CPFRespTec");
  }
  TNode guia = FilhoAnyNs(ANode, "guiaTransito");
  if (!guia) return;
  agro.guiaTransito.UFGuia = textoAnyNs(guia, "UFGuia");
  agro.guiaTransito.tpGuia = TextToTpGuia(textoAnyNs(guia, "tpGuia"));
  agro.guiaTransito.serieGuia = textoAnyNs(guia, "serieGuia");
  agro.guiaTransito.nGuia =
      std::to_string(InteiroDoCampo(guia, "nGuia", FilhoAnyNs(guia, "nGuia")));
}

}  // namespace orvo::nfe
