// mdfe/xml/mdfe_xml_reader.cpp — the MDF-e reader: the frame (roots, protocol, infMDFe,
// QR-code supplement, signature), the identification and the issuer, the four transport modes,
// the documents carried with their cargo units, and the insurance, product, totals and closing
// groups.
#include "mdfe/xml/mdfe_xml_reader.h"

#include <stdexcept>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "mdfe/mdfe_exceptions.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::mdfe {

using dfe::TOrvoTipoCampo;

using CamposDoMDFe = dfe::TCamposEstritos<EOrvoMDFeException>;

TMDFeXmlReader::TMDFeXmlReader(TMDFe* AOwner) : MDFe(AOwner) {}

// ---- Field helpers ---------------------------------------------------------------------

TMDFeXmlReader::TNode TMDFeXmlReader::Filho(TNode ANode, std::string_view Nome) {
  return ANode ? ANode->Childrens().Find(Nome) : nullptr;
}

std::string TMDFeXmlReader::Texto(TNode ANode, std::string_view Nome) {
  return rtl::VarToStr(ObterConteudo(Filho(ANode, Nome), TOrvoTipoCampo::tcStr));
}

int32_t TMDFeXmlReader::Inteiro(TNode ANode, std::string_view Nome) {
  return CamposDoMDFe::Inteiro(ANode, Nome, Filho(ANode, Nome));
}

int32_t TMDFeXmlReader::InteiroExigido(TNode ANode, std::string_view Nome) {
  TNode campo = Filho(ANode, Nome);
  if (Texto(ANode, Nome).empty()) CamposDoMDFe::Invalido(ANode, Nome, campo);
  return CamposDoMDFe::Inteiro(ANode, Nome, campo);
}

double TMDFeXmlReader::Decimal(TNode ANode, std::string_view Nome, TOrvoTipoCampo Tipo) {
  TNode campo = Filho(ANode, Nome);
  return CamposDoMDFe::DecimalXml(ANode, Nome, campo, rtl::VarToDouble(ObterConteudo(campo, Tipo)));
}

std::string TMDFeXmlReader::Fuso(TNode ANode, std::string_view Nome) {
  return foundation::FusoHorarioDoTexto(Texto(ANode, Nome));
}

TDateTime TMDFeXmlReader::DataHora(TNode ANode, std::string_view Nome, TOrvoTipoCampo Tipo) {
  TNode campo = Filho(ANode, Nome);
  return CamposDoMDFe::DataHora(ANode, Nome, campo, [&] { return rtl::VarToDateTime(ObterConteudo(campo, Tipo)); });
}

// ---- Frame -----------------------------------------------------------------------------

bool TMDFeXmlReader::LerXml() {
  if (!MDFe) throw std::runtime_error("Destino não informado, informe a classe [TMDFe] de destino.");
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml da MDFe não carregado.");

  // The parser gets the text's own UTF-8 bytes, so no character is lost to a code page.
  MDFe->CanceladoNoArquivo = false;  // only this file's cancellation counts, even when it does not read
  AnalisarArquivo();

  TNode documento = Document().Root();
  const std::string raiz = documento->Name();
  TNode processado = nullptr;
  TNode infProt = nullptr;
  if (raiz == "MDFeProc" || raiz == "mdfeProc") {
    processado = documento;
    infProt = Filho(Filho(processado, "protMDFe"), "infProt");
    documento = Filho(documento, "MDFe");
    if (!documento) {
      if (infProt) LerProtMDFe(infProt);
      return true;
    }
  }

  TNode infMDFe = Filho(documento, "infMDFe");
  if (!infMDFe) throw std::runtime_error("Arquivo xml incorreto.");
  const dfe::TOrvoXmlAttribute* id = infMDFe->Attributes().GetItem("Id");
  if (!id) throw std::runtime_error("Não encontrei o atributo: Id");
  MDFe->infMDFe.Id = dfe::ConteudoDoAtributo(id);
  // A protocol about another key is not this manifest's: it reads as one without protocol, so no
  // form prints another document's authorisation as its own.
  if (processado) {
    if (infProt && dfe::ChaveDoDocumento(Texto(infProt, "chMDFe"), MDFe->infMDFe.Id)) LerProtMDFe(infProt);
    MDFe->CanceladoNoArquivo = CancelamentoNoArquivo(processado);
  }
  const dfe::TOrvoXmlAttribute* versao = infMDFe->Attributes().GetItem("versao");
  if (!versao) throw std::runtime_error("Não encontrei o atributo: versao");
  MDFe->infMDFe.versao = CamposDoMDFe::AtributoDecimal(infMDFe, "versao", dfe::ConteudoDoAtributo(versao));

  LerIde(Filho(infMDFe, "ide"));
  LerEmit(Filho(infMDFe, "emit"));
  LerInfModal(Filho(infMDFe, "infModal"));
  LerInfDoc(Filho(infMDFe, "infDoc"));
  LerSeg(infMDFe);
  LerProdPred(Filho(infMDFe, "prodPred"));
  LerTot(Filho(infMDFe, "tot"));

  MDFe->lacres.Clear();
  for (TNode lacre : infMDFe->Childrens().FindAll("lacres")) MDFe->lacres.New()->nLacre = Texto(lacre, "nLacre");
  MDFe->autXML.Clear();
  for (TNode aut : infMDFe->Childrens().FindAll("autXML")) MDFe->autXML.New()->CNPJCPF = ObterCNPJCPF(aut);

  if (TNode adic = Filho(infMDFe, "infAdic")) {
    MDFe->infAdic.infAdFisco = Texto(adic, "infAdFisco");
    MDFe->infAdic.infCpl = Texto(adic, "infCpl");
  }
  if (TNode resp = Filho(infMDFe, "infRespTec")) {
    TinfRespTec& r = MDFe->infRespTec;
    r.CNPJ = Texto(resp, "CNPJ");
    r.xContato = Texto(resp, "xContato");
    r.email = Texto(resp, "email");
    r.fone = Texto(resp, "fone");
    r.idCSRT = Inteiro(resp, "idCSRT");
    r.hashCSRT = Texto(resp, "hashCSRT");
  }

  LerInfMDFeSupl(Filho(documento, "infMDFeSupl"));
  dfe::LerAssinaturaXml(Filho(documento, "Signature"), MDFe->signature);
  return true;
}

bool TMDFeXmlReader::CancelamentoNoArquivo(TNode AProcessado) {
  // The reply to the cancellation event is kept in procCancMDFe, or beside the protocol.
  return dfe::CancelamentoNoProcessado(AProcessado, "retEventoMDFe", "procCancMDFe", "chMDFe", MDFe->infMDFe.Id);
}

void TMDFeXmlReader::LerProtMDFe(TNode ANode) {
  dfe::TProcDFe& proc = MDFe->procMDFe;
  // The protocol's environment is strict: anything but "1" or "2" is an error.
  proc.tpAmb = dfe::TextoParaTipoAmbiente(Texto(ANode, "tpAmb"));
  proc.verAplic = Texto(ANode, "verAplic");
  proc.chDFe = Texto(ANode, "chMDFe");
  proc.dhRecbto = DataHora(ANode, "dhRecbto", TOrvoTipoCampo::tcDatHor);
  proc.dhRecbtoFuso = Fuso(ANode, "dhRecbto");
  proc.nProt = Texto(ANode, "nProt");
  proc.digVal = Texto(ANode, "digVal");
  proc.cStat = Inteiro(ANode, "cStat");
  proc.xMotivo = Texto(ANode, "xMotivo");
  proc.cMsg = Inteiro(ANode, "cMsg");
  proc.xMsg = Texto(ANode, "xMsg");
}

void TMDFeXmlReader::LerInfMDFeSupl(TNode ANode) {
  if (!ANode) return;
  // Markers written as literal text inside the content lose their first occurrence each; a
  // real CDATA section reaches here already unwrapped by the parser.
  std::string qr = Texto(ANode, "qrCodMDFe");
  for (std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")}) {
    const size_t pos = qr.find(marca);
    if (pos != std::string::npos) qr.erase(pos, marca.size());
  }
  MDFe->infMDFeSupl.qrCodMDFe = qr;
}

// ---- Identification and issuer -----------------------------------------------------------

void TMDFeXmlReader::LerIde(TNode ANode) {
  if (!ANode) return;
  TIde& ide = MDFe->Ide;
  ide.cUF = Inteiro(ANode, "cUF");
  ide.tpAmb = Codigo(dfe::CodigoParaTipoAmbiente, ANode, "tpAmb");
  ide.tpEmit = Codigo(TextoParaTipoEmitenteMDFe, ANode, "tpEmit");
  ide.tpTransp = Codigo(TextoParaTransportadorMDFe, ANode, "tpTransp");
  ide.modelo = std::to_string(Inteiro(ANode, "mod"));
  ide.serie = Inteiro(ANode, "serie");
  ide.nMDF = Inteiro(ANode, "nMDF");
  ide.cMDF = Inteiro(ANode, "cMDF");
  ide.cDV = Inteiro(ANode, "cDV");
  ide.modal = Codigo(TextoParaModalMDFe, ANode, "modal");
  ide.dhEmi = DataHora(ANode, "dhEmi", TOrvoTipoCampo::tcDatHor);
  ide.dhEmiFuso = Fuso(ANode, "dhEmi");
  ide.tpEmis = Codigo(dfe::CodigoParaTipoEmissao, ANode, "tpEmis");
  ide.procEmi = Codigo(dfe::CodigoParaProcessoEmissao, ANode, "procEmi");
  ide.verProc = Texto(ANode, "verProc");
  ide.UFIni = Texto(ANode, "UFIni");
  ide.UFFim = Texto(ANode, "UFFim");

  ide.infMunCarrega.Clear();
  for (TNode no : ANode->Childrens().FindAll("infMunCarrega")) {
    TinfMunCarregaCollectionItem* mun = ide.infMunCarrega.New();
    mun->cMunCarrega = Inteiro(no, "cMunCarrega");
    mun->xMunCarrega = Texto(no, "xMunCarrega");
  }
  ide.infPercurso.Clear();
  for (TNode no : ANode->Childrens().FindAll("infPercurso")) ide.infPercurso.New()->UFPer = Texto(no, "UFPer");

  ide.dhIniViagem = DataHora(ANode, "dhIniViagem", TOrvoTipoCampo::tcDatHor);
  ide.dhIniViagemFuso = Fuso(ANode, "dhIniViagem");
  if (MDFe->infMDFe.versao >= 3) {
    ide.indCanalVerde = Texto(ANode, "indCanalVerde") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
    ide.indCarregaPosterior = Texto(ANode, "indCarregaPosterior") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
  }
}

void TMDFeXmlReader::LerEmit(TNode ANode) {
  if (!ANode) return;
  Temit& emit = MDFe->emit;
  emit.CNPJCPF = ObterCNPJCPF(ANode);
  emit.IE = Texto(ANode, "IE");
  emit.xNome = Texto(ANode, "xNome");
  emit.xFant = Texto(ANode, "xFant");
  TNode ender = Filho(ANode, "enderEmit");
  if (!ender) return;
  TenderEmit& e = emit.enderEmit;
  e.xLgr = Texto(ender, "xLgr");
  e.nro = Texto(ender, "nro");
  e.xCpl = Texto(ender, "xCpl");
  e.xBairro = Texto(ender, "xBairro");
  e.cMun = Inteiro(ender, "cMun");
  e.xMun = Texto(ender, "xMun");
  e.CEP = CamposDoMDFe::Cep(ender, "CEP", Filho(ender, "CEP"));
  e.UF = Texto(ender, "UF");
  e.fone = Texto(ender, "fone");
  e.email = Texto(ender, "email");
}

// ---- Transport modes -----------------------------------------------------------------------

void TMDFeXmlReader::LerInfModal(TNode ANode) {
  if (!ANode) return;
  switch (MDFe->Ide.modal) {
    case TModalMDFe::moRodoviario: LerRodo(Filho(ANode, "rodo")); break;
    case TModalMDFe::moAereo: LerAereo(Filho(ANode, "aereo")); break;
    case TModalMDFe::moAquaviario: LerAquav(Filho(ANode, "aquav")); break;
    case TModalMDFe::moFerroviario: LerFerrov(Filho(ANode, "ferrov")); break;
  }
}

void TMDFeXmlReader::LerRodo(TNode ANode) {
  if (!ANode) return;
  Trodo& rodo = MDFe->rodo;
  rodo.RNTRC = Texto(ANode, "RNTRC");
  rodo.CIOT = Texto(ANode, "CIOT");
  LerInfANTT(Filho(ANode, "infANTT"));
  // Layout 1.00 names the tractor veicPrincipal; both land in veicTracao, the later one last.
  LerVeicTracao(Filho(ANode, "veicTracao"));
  LerVeicTracao(Filho(ANode, "veicPrincipal"));

  rodo.veicReboque.Clear();
  for (TNode no : ANode->Childrens().FindAll("veicReboque")) {
    TveicReboqueCollectionItem* reboque = rodo.veicReboque.New();
    reboque->cInt = Texto(no, "cInt");
    reboque->placa = Texto(no, "placa");
    reboque->RENAVAM = Texto(no, "RENAVAM");
    reboque->tara = Inteiro(no, "tara");
    reboque->capKG = Inteiro(no, "capKG");
    reboque->capM3 = Inteiro(no, "capM3");
    LerProp(Filho(no, "prop"), reboque->prop);
    reboque->tpCar = Codigo(dfe::CodigoParaTipoCarroceria, no, "tpCar");
    reboque->UF = Texto(no, "UF");
  }
  rodo.codAgPorto = Texto(ANode, "codAgPorto");

  if (TNode vale = Filho(ANode, "valePed")) {
    rodo.valePed.disp.Clear();
    for (TNode no : vale->Childrens().FindAll("disp")) {
      TdispCollectionItem* disp = rodo.valePed.disp.New();
      disp->CNPJForn = Texto(no, "CNPJForn");
      disp->CNPJPg = Texto(no, "CNPJPg");
      disp->nCompra = Texto(no, "nCompra");
    }
  }
  rodo.lacRodo.Clear();
  for (TNode no : ANode->Childrens().FindAll("lacRodo")) rodo.lacRodo.New()->nLacre = Texto(no, "nLacre");
}

void TMDFeXmlReader::LerInfANTT(TNode ANode) {
  if (!ANode) return;
  TinfANTT& antt = MDFe->rodo.infANTT;
  antt.RNTRC = Texto(ANode, "RNTRC");

  antt.infCIOT.Clear();
  for (TNode no : ANode->Childrens().FindAll("infCIOT")) {
    TinfCIOTCollectionItem* ciot = antt.infCIOT.New();
    ciot->CIOT = Texto(no, "CIOT");
    ciot->CNPJCPF = ObterCNPJCPF(no);
  }

  if (TNode vale = Filho(ANode, "valePed")) {
    antt.valePed.categCombVeic = Codigo(TextoParaCategCombVeic, vale, "categCombVeic");
    antt.valePed.disp.Clear();
    for (TNode no : vale->Childrens().FindAll("disp")) {
      TdispCollectionItem* disp = antt.valePed.disp.New();
      disp->CNPJForn = Texto(no, "CNPJForn");
      disp->CNPJPg = Texto(no, "CNPJPg");
      if (disp->CNPJPg.empty()) disp->CNPJPg = Texto(no, "CPFPg");
      disp->nCompra = Texto(no, "nCompra");
      disp->vValePed = Decimal(no, "vValePed", TOrvoTipoCampo::tcDe2);
      disp->tpValePed = Codigo(TextoParaTpValePed, no, "tpValePed");
    }
  }

  antt.infContratante.Clear();
  for (TNode no : ANode->Childrens().FindAll("infContratante")) {
    TinfContratanteCollectionItem* c = antt.infContratante.New();
    c->xNome = Texto(no, "xNome");
    c->CNPJCPF = ObterCNPJCPF(no);
    c->idEstrangeiro = Texto(no, "idEstrangeiro");
    if (TNode contrato = Filho(no, "infContrato")) {
      c->infContrato.NroContrato = Texto(contrato, "NroContrato");
      c->infContrato.vContratoGlobal = Decimal(contrato, "vContratoGlobal", TOrvoTipoCampo::tcDe2);
    }
  }

  antt.infPag.Clear();
  for (TNode no : ANode->Childrens().FindAll("infPag")) LerInfPag(no, *antt.infPag.New());
}

void TMDFeXmlReader::LerInfPag(TNode ANode, TinfPagCollectionItem& pag) {
  pag.xNome = Texto(ANode, "xNome");
  pag.CNPJCPF = ObterCNPJCPF(ANode);
  pag.idEstrangeiro = Texto(ANode, "idEstrangeiro");
  pag.Comp.Clear();
  for (TNode no : ANode->Childrens().FindAll("Comp")) {
    TCompCollectionItem* comp = pag.Comp.New();
    comp->tpComp = Codigo(TextoParaComp, no, "tpComp");
    comp->vComp = Decimal(no, "vComp", TOrvoTipoCampo::tcDe2);
    comp->xComp = Texto(no, "xComp");
  }
  pag.vContrato = Decimal(ANode, "vContrato", TOrvoTipoCampo::tcDe2);
  pag.indAltoDesemp = Codigo(TextoParaIndAltoDesemp, ANode, "indAltoDesemp");
  pag.indPag = Codigo(TextoParaIndPag, ANode, "indPag");
  pag.vAdiant = Decimal(ANode, "vAdiant", TOrvoTipoCampo::tcDe2);
  const std::string antecipa = Texto(ANode, "indAntecipaAdiant");
  if (!antecipa.empty()) pag.indAntecipaAdiant = Codigo(dfe::CodigoParaIndicador, ANode, "indAntecipaAdiant");
  pag.infPrazo.Clear();
  for (TNode no : ANode->Childrens().FindAll("infPrazo")) {
    TInfPrazoCollectionItem* prazo = pag.infPrazo.New();
    prazo->nParcela = Inteiro(no, "nParcela");
    prazo->dVenc = DataHora(no, "dVenc", TOrvoTipoCampo::tcDat);
    prazo->vParcela = Decimal(no, "vParcela", TOrvoTipoCampo::tcDe2);
  }
  pag.tpAntecip = Codigo(TextoParaTpAntecip, ANode, "tpAntecip");
  if (TNode banc = Filho(ANode, "infBanc")) {
    pag.infBanc.codBanco = Texto(banc, "codBanco");
    pag.infBanc.codAgencia = Texto(banc, "codAgencia");
    pag.infBanc.CNPJIPEF = Texto(banc, "CNPJIPEF");
    pag.infBanc.PIX = Texto(banc, "PIX");
  }
}

void TMDFeXmlReader::LerProp(TNode ANode, Tprop& prop) {
  if (!ANode) return;
  prop.CNPJCPF = ObterCNPJCPF(ANode);
  prop.RNTRC = Texto(ANode, "RNTRC");
  prop.xNome = Texto(ANode, "xNome");
  prop.IE = Texto(ANode, "IE");
  prop.UF = Texto(ANode, "UF");
  // Other systems write "-1" for an owner type left unset; their files read as they always did,
  // as the table's first type. Any other text outside the table is refused.
  if (Texto(ANode, "tpProp") == "-1") {
    prop.tpProp = TtpProp::tpTACAgregado;
  } else {
    prop.tpProp = Codigo(dfe::CodigoParaTpProp, ANode, "tpProp");
  }
}

void TMDFeXmlReader::LerVeicTracao(TNode ANode) {
  if (!ANode) return;
  TveicTracao& veic = MDFe->rodo.veicTracao;
  veic.cInt = Texto(ANode, "cInt");
  veic.placa = Texto(ANode, "placa");
  veic.RENAVAM = Texto(ANode, "RENAVAM");
  veic.tara = Inteiro(ANode, "tara");
  veic.capKG = Inteiro(ANode, "capKG");
  veic.capM3 = Inteiro(ANode, "capM3");
  LerProp(Filho(ANode, "prop"), veic.prop);
  veic.condutor.Clear();
  for (TNode no : ANode->Childrens().FindAll("condutor")) {
    TcondutorCollectionItem* condutor = veic.condutor.New();
    condutor->xNome = Texto(no, "xNome");
    condutor->CPF = Texto(no, "CPF");
  }
  veic.tpRod = Codigo(dfe::CodigoParaTipoRodado, ANode, "tpRod");
  veic.tpCar = Codigo(dfe::CodigoParaTipoCarroceria, ANode, "tpCar");
  veic.UF = Texto(ANode, "UF");
}

void TMDFeXmlReader::LerAereo(TNode ANode) {
  if (!ANode) return;
  Taereo& aereo = MDFe->aereo;
  aereo.nac = Texto(ANode, "nac");
  aereo.matr = Texto(ANode, "matr");
  aereo.nVoo = Texto(ANode, "nVoo");
  aereo.cAerEmb = Texto(ANode, "cAerEmb");
  aereo.cAerDes = Texto(ANode, "cAerDes");
  aereo.dVoo = DataHora(ANode, "dVoo", TOrvoTipoCampo::tcDat);
}

void TMDFeXmlReader::LerAquav(TNode ANode) {
  if (!ANode) return;
  Taquav& aquav = MDFe->aquav;
  aquav.CNPJAgeNav = Texto(ANode, "CNPJAgeNav");
  aquav.irin = Texto(ANode, "irin");
  aquav.tpEmb = Texto(ANode, "tpEmb");
  aquav.cEmbar = Texto(ANode, "cEmbar");
  aquav.xEmbar = Texto(ANode, "xEmbar");
  aquav.nViagem = Texto(ANode, "nViag");
  aquav.cPrtEmb = Texto(ANode, "cPrtEmb");
  aquav.cPrtDest = Texto(ANode, "cPrtDest");
  aquav.prtTrans = Texto(ANode, "prtTrans");
  aquav.tpNav = Codigo(dfe::CodigoParaTipoNavegacao, ANode, "tpNav");

  aquav.infTermCarreg.Clear();
  for (TNode no : ANode->Childrens().FindAll("infTermCarreg")) {
    TinfTermCarregCollectionItem* t = aquav.infTermCarreg.New();
    t->cTermCarreg = Texto(no, "cTermCarreg");
    t->xTermCarreg = Texto(no, "xTermCarreg");
  }
  aquav.infTermDescarreg.Clear();
  for (TNode no : ANode->Childrens().FindAll("infTermDescarreg")) {
    TinfTermDescarregCollectionItem* t = aquav.infTermDescarreg.New();
    t->cTermDescarreg = Texto(no, "cTermDescarreg");
    t->xTermDescarreg = Texto(no, "xTermDescarreg");
  }
  aquav.infEmbComb.Clear();
  for (TNode no : ANode->Childrens().FindAll("infEmbComb")) {
    TinfEmbCombCollectionItem* e = aquav.infEmbComb.New();
    e->cEmbComb = Texto(no, "cEmbComb");
    e->xBalsa = Texto(no, "xBalsa");
  }
  aquav.infUnidCargaVazia.Clear();
  for (TNode no : ANode->Childrens().FindAll("infUnidCargaVazia")) {
    TinfUnidCargaVaziaCollectionItem* u = aquav.infUnidCargaVazia.New();
    u->idUnidCargaVazia = Texto(no, "idUnidCargaVazia");
    u->tpUnidCargaVazia = Codigo(dfe::CodigoParaUnidCarga, no, "tpUnidCargaVazia");
  }
  aquav.infUnidTranspVazia.Clear();
  for (TNode no : ANode->Childrens().FindAll("infUnidTranspVazia")) {
    TinfUnidTranspVaziaCollectionItem* u = aquav.infUnidTranspVazia.New();
    u->idUnidTranspVazia = Texto(no, "idUnidTranspVazia");
    u->tpUnidTranspVazia = Codigo(dfe::CodigoParaUnidTransp, no, "tpUnidTranspVazia");
  }
  aquav.MMSI = Texto(ANode, "MMSI");
}

void TMDFeXmlReader::LerFerrov(TNode ANode) {
  if (!ANode) return;
  Tferrov& ferrov = MDFe->ferrov;
  if (TNode trem = Filho(ANode, "trem")) {
    ferrov.xPref = Texto(trem, "xPref");
    ferrov.dhTrem = DataHora(trem, "dhTrem", TOrvoTipoCampo::tcDatHor);
    ferrov.dhTremFuso = Fuso(trem, "dhTrem");
    ferrov.xOri = Texto(trem, "xOri");
    ferrov.xDest = Texto(trem, "xDest");
    ferrov.qVag = Inteiro(trem, "qVag");
  }
  ferrov.vag.Clear();
  for (TNode no : ANode->Childrens().FindAll("vag")) {
    TvagCollectionItem* vag = ferrov.vag.New();
    vag->pesoBC = Decimal(no, "pesoBC", TOrvoTipoCampo::tcDe3);
    vag->pesoR = Decimal(no, "pesoR", TOrvoTipoCampo::tcDe3);
    vag->tpVag = Texto(no, "tpVag");
    vag->serie = Texto(no, "serie");
    vag->nVag = Inteiro(no, "nVag");
    vag->nSeq = Inteiro(no, "nSeq");
    vag->TU = Decimal(no, "TU", TOrvoTipoCampo::tcDe3);
  }
}

// ---- Documents carried -----------------------------------------------------------------------

void TMDFeXmlReader::LerInfUnidTransp(TNode ANode, TinfUnidTranspCTeCollection& unidades) {
  unidades.Clear();
  for (TNode no : ANode->Childrens().FindAll("infUnidTransp")) {
    TinfUnidTranspCollectionItem* u = unidades.New();
    u->tpUnidTransp = Codigo(dfe::CodigoParaUnidTransp, no, "tpUnidTransp");
    u->idUnidTransp = Texto(no, "idUnidTransp");
    for (TNode lacre : no->Childrens().FindAll("lacUnidTransp")) u->lacUnidTransp.New()->nLacre = Texto(lacre, "nLacre");
    for (TNode carga : no->Childrens().FindAll("infUnidCarga")) {
      TinfUnidCargaCollectionItem* c = u->infUnidCarga.New();
      c->tpUnidCarga = Codigo(dfe::CodigoParaUnidCarga, carga, "tpUnidCarga");
      c->idUnidCarga = Texto(carga, "idUnidCarga");
      for (TNode lacre : carga->Childrens().FindAll("lacUnidCarga")) c->lacUnidCarga.New()->nLacre = Texto(lacre, "nLacre");
      c->qtdRat = Decimal(carga, "qtdRat", TOrvoTipoCampo::tcDe2);
    }
    u->qtdRat = Decimal(no, "qtdRat", TOrvoTipoCampo::tcDe3);
  }
}

void TMDFeXmlReader::LerPeri(TNode ANode, TPeriCTeCollection& peri) {
  peri.Clear();
  for (TNode no : ANode->Childrens().FindAll("peri")) {
    TPeriCollectionItem* p = peri.New();
    p->nONU = Texto(no, "nONU");
    p->xNomeAE = Texto(no, "xNomeAE");
    p->xClaRisco = Texto(no, "xClaRisco");
    p->grEmb = Texto(no, "grEmb");
    p->qTotProd = Texto(no, "qTotProd");
    p->qVolTipo = Texto(no, "qVolTipo");
  }
}

void TMDFeXmlReader::LerInfDoc(TNode ANode) {
  if (!ANode) return;
  TinfMunDescargaCollection& municipios = MDFe->infDoc.infMunDescarga;
  municipios.Clear();
  for (TNode noMun : ANode->Childrens().FindAll("infMunDescarga")) {
    TinfMunDescargaCollectionItem* mun = municipios.New();
    mun->cMunDescarga = Inteiro(noMun, "cMunDescarga");
    mun->xMunDescarga = Texto(noMun, "xMunDescarga");

    for (TNode no : noMun->Childrens().FindAll("infCTe")) {
      TinfCTeCollectionItem* cte = mun->infCTe.New();
      cte->chCTe = Texto(no, "chCTe");
      cte->SegCodBarra = Texto(no, "SegCodBarra");
      cte->indReentrega = Texto(no, "indReentrega");
      LerInfUnidTransp(no, cte->infUnidTransp);
      LerPeri(no, cte->peri);
      if (TNode parcial = Filho(no, "infEntregaParcial")) {
        cte->infEntregaParcial.qtdTotal = Decimal(parcial, "qtdTotal", TOrvoTipoCampo::tcDe4);
        cte->infEntregaParcial.qtdParcial = Decimal(parcial, "qtdParcial", TOrvoTipoCampo::tcDe4);
      }
      const std::string prestacao = Texto(no, "indPrestacaoParcial");
      cte->indPrestacaoParcial =
          prestacao.empty() ? TIndicadorEx::tieNenhum : Codigo(dfe::CodigoParaIndicadorEx, no, "indPrestacaoParcial");
      for (TNode nfe : no->Childrens().FindAll("infNFePrestParcial"))
        cte->infNFePrestParcial.New()->chNFe = Texto(nfe, "chNFe");
    }
    for (TNode no : noMun->Childrens().FindAll("infCT")) {
      TinfCTCollectionItem* ct = mun->infCT.New();
      ct->nCT = Texto(no, "nCT");
      ct->serie = Inteiro(no, "serie");
      ct->subser = Inteiro(no, "subser");
      ct->dEmi = DataHora(no, "dEmi", TOrvoTipoCampo::tcDat);
      ct->vCarga = Decimal(no, "vCarga", TOrvoTipoCampo::tcDe2);
      LerInfUnidTransp(no, ct->infUnidTransp);
    }
    for (TNode no : noMun->Childrens().FindAll("infNFe")) {
      TinfNFeCollectionItem* nfe = mun->infNFe.New();
      nfe->chNFe = Texto(no, "chNFe");
      nfe->SegCodBarra = Texto(no, "SegCodBarra");
      nfe->indReentrega = Texto(no, "indReentrega");
      LerInfUnidTransp(no, nfe->infUnidTransp);
      LerPeri(no, nfe->peri);
    }
    for (TNode no : noMun->Childrens().FindAll("infNF")) {
      TinfNFCollectionItem* nf = mun->infNF.New();
      nf->CNPJ = Texto(no, "CNPJ");
      nf->UF = Texto(no, "UF");
      // The invoice number is required: an empty one is an error too.
      nf->nNF = InteiroExigido(no, "nNF");
      nf->serie = Inteiro(no, "serie");
      nf->dEmi = DataHora(no, "dEmi", TOrvoTipoCampo::tcDat);
      nf->vNF = Decimal(no, "vNF", TOrvoTipoCampo::tcDe2);
      nf->PIN = Inteiro(no, "PIN");
      LerInfUnidTransp(no, nf->infUnidTransp);
    }
    for (TNode no : noMun->Childrens().FindAll("infMDFeTransp")) {
      TinfMDFeTranspCollectionItem* transp = mun->infMDFeTransp.New();
      transp->chMDFe = Texto(no, "chMDFe");
      transp->indReentrega = Texto(no, "indReentrega");
      LerInfUnidTransp(no, transp->infUnidTransp);
      LerPeri(no, transp->peri);
    }
  }
}

// ---- Insurance, product, totals ------------------------------------------------------------

void TMDFeXmlReader::LerSeg(TNode ANode) {
  MDFe->seg.Clear();
  for (TNode no : ANode->Childrens().FindAll("seg")) {
    TSegCollectionItem* seg = MDFe->seg.New();
    if (TNode resp = Filho(no, "infResp")) {
      seg->respSeg = Codigo(TextoParaRspSegMDFe, resp, "respSeg");
      seg->CNPJCPF = ObterCNPJCPF(resp);
    }
    if (TNode inf = Filho(no, "infSeg")) {
      seg->xSeg = Texto(inf, "xSeg");
      seg->CNPJ = Texto(inf, "CNPJ");
    }
    seg->nApol = Texto(no, "nApol");
    // An endorsement number is kept as written, blanks included.
    for (TNode aver : no->Childrens().FindAll("nAver")) seg->aver.New()->nAver = aver->Content();
  }
}

void TMDFeXmlReader::LerProdPred(TNode ANode) {
  if (!ANode) return;
  TprodPred& prod = MDFe->prodPred;
  prod.tpCarga = Codigo(TextoParaCarga, ANode, "tpCarga");
  prod.xProd = Texto(ANode, "xProd");
  prod.cEAN = Texto(ANode, "cEAN");
  prod.NCM = Texto(ANode, "NCM");
  TNode lotacao = Filho(ANode, "infLotacao");
  if (!lotacao) return;
  auto lerLocal = [this](TNode no, TinfLocal& local) {
    if (!no) return;
    local.CEP = CamposDoMDFe::Cep(no, "CEP", Filho(no, "CEP"));
    local.latitude = Decimal(no, "latitude", TOrvoTipoCampo::tcDe6);
    local.longitude = Decimal(no, "longitude", TOrvoTipoCampo::tcDe6);
  };
  lerLocal(Filho(lotacao, "infLocalCarrega"), prod.infLocalCarrega);
  lerLocal(Filho(lotacao, "infLocalDescarrega"), prod.infLocalDescarrega);
}

void TMDFeXmlReader::LerTot(TNode ANode) {
  if (!ANode) return;
  Ttot& tot = MDFe->tot;
  tot.qCTe = Inteiro(ANode, "qCTe");
  tot.qCT = Inteiro(ANode, "qCT");
  tot.qNFe = Inteiro(ANode, "qNFe");
  tot.qNF = Inteiro(ANode, "qNF");
  tot.qMDFe = Inteiro(ANode, "qMDFe");
  tot.vCarga = Decimal(ANode, "vCarga", TOrvoTipoCampo::tcDe2);
  tot.cUnid = Codigo(dfe::CodigoParaUnidMed, ANode, "cUnid");
  tot.qCarga = Decimal(ANode, "qCarga", TOrvoTipoCampo::tcDe4);
}

}  // namespace orvo::mdfe
