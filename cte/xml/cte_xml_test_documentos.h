// cte/xml/cte_xml_test_documentos.h — whole CT-e-family documents for the tests of the XML
// writer and reader: a road CT-e 4.00 free of findings, the other transport modes, the GTV-e,
// the simplified CT-e and the passenger CT-e OS, with the keys of other documents they carry.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte::testes {

// The modulo-11 check digit of the first 43 digits, computed here on its own.
inline int DigitoVerificador(const std::string& chave43) {
  int soma = 0;
  int peso = 2;
  for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// A valid key of another document of the same issuer, of the model given.
inline std::string ChaveDoEmitente(int modelo, int numero) {
  std::string base = "24210231626841000132" + std::to_string(modelo) + "001" +
                     std::string(9 - std::to_string(numero).size(), '0') + std::to_string(numero) + "174640125";
  return base + std::to_string(DigitoVerificador(base));
}
inline std::string ChaveCTe(int numero) { return ChaveDoEmitente(57, numero); }
inline const std::string kChaveNFe = ChaveDoEmitente(55, 781);

// A road CT-e 4.00 from Rio Grande do Norte to Rondônia, free of findings in what this writer
// writes.
inline void PreencherCTe(TCTe& cte) {
  cte.infCTe.versao = 4.00;
  TIde& ide = cte.ide;
  ide.cUF = 24;
  ide.cCT = 74640125;
  ide.CFOP = 6353;
  ide.natOp = "PREST SERV TRANSP ESTABELECIMENTO COMERCIAL";
  ide.modelo = 57;
  ide.serie = 1;
  ide.nCT = 781;
  ide.dhEmi = rtl::EncodeDateTime(2021, 2, 8, 3, 0, 0, 0);
  ide.tpImp = TOrvoTipoImpressao::tiRetrato;
  ide.tpEmis = TOrvoTipoEmissao::teNormal;
  ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  ide.tpCTe = TqzteTipoCTe::tcNormal;
  ide.procEmi = TOrvoProcessoEmissao::peAplicativoContribuinte;
  ide.verProc = "1.0.0";
  ide.cMunEnv = 2408003;
  ide.xMunEnv = "MOSSORO";
  ide.UFEnv = "RN";
  ide.modal = TModal::mdRodoviario;
  ide.tpServ = TqzteTipoServico::tsNormal;
  ide.cMunIni = 2408003;
  ide.xMunIni = "MOSSORO";
  ide.UFIni = "RN";
  ide.cMunFim = 1100304;
  ide.xMunFim = "VILHENA";
  ide.UFFim = "RO";
  ide.retira = TqzteRetira::rtNao;
  ide.indIEToma = TindIEDest::inContribuinte;
  ide.toma03.Toma = TqzteTomador::tmDestinatario;
  cte.compl_.Entrega.TipoData = TqzteTipoDataPeriodo::tdNaoInformado;
  cte.compl_.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;

  TEmit& emit = cte.emit;
  emit.CNPJ = "31.626.841/0001-32";
  emit.IE = "20.501.542-5";
  emit.xNome = "R J T DOS SANTOS COM E REPRESENTACOES EIRELI";
  emit.enderEmit.xLgr = "RUA ARTUR PAULA";
  emit.enderEmit.nro = "25";
  emit.enderEmit.xBairro = "NOVA BETANIA";
  emit.enderEmit.cMun = 2408003;
  emit.enderEmit.xMun = "MOSSORO";
  emit.enderEmit.CEP = 59612120;
  emit.enderEmit.UF = "RN";
  emit.enderEmit.fone = "(84) 3321-6364";
  emit.CRT = TCRT::crtRegimeNormal;

  TRem& rem = cte.rem;
  rem.CNPJCPF = "31626841000132";
  rem.IE = "205015425";
  rem.xNome = "R J T DOS SANTOS COMERCIO";
  rem.enderReme = {"RUA ARTUR PAULA", "25", "", "NOVA BETANIA", 2408003, "MOSSORO", 59612120, "RN", 0, ""};

  TDest& dest = cte.dest;
  dest.CNPJCPF = "01318353000105";
  dest.xNome = "L T DE SOUSA E CIA LTDA";
  dest.enderDest = {"AVENIDA CAPITAO CASTRO", "3000", "", "CENTRO", 1100304, "VILHENA", 76980000, "RO", 1058, "BRASIL"};

  cte.vPrest.vTPrest = 1500;
  cte.vPrest.vRec = 1500;
  TCompCollectionItem& comp = *cte.vPrest.Comp.New();
  comp.xNome = "FRETE PESO";
  comp.vComp = 1500;

  TICMS& icms = cte.imp.ICMS;
  icms.SituTrib = TCSTIcms::cst00;
  icms.ICMS00.CST = TCSTIcms::cst00;
  icms.ICMS00.vBC = 1500;
  icms.ICMS00.pICMS = 12;
  icms.ICMS00.vICMS = 180;

  TInfCarga& carga = cte.infCTeNorm.infCarga;
  carga.vCarga = 25000;
  carga.proPred = "MOVEIS";
  TInfQCollectionItem& q = *carga.infQ.New();
  q.cUnid = dfe::TUnidMed::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = 1200.5;
  cte.infCTeNorm.infDoc.infNFe.New()->chave = kChaveNFe;
  cte.infCTeNorm.rodo.RNTRC = "12345678";
  cte.infCTeNorm.rodo.dPrev = rtl::EncodeDate(2021, 2, 15);

  cte.infRespTec.CNPJ = "22545265000108";
  cte.infRespTec.xContato = "SUPORTE TECNICO";
  cte.infRespTec.email = "suporte@exemplo.com.br";
  cte.infRespTec.fone = "4635230686";
}

inline void Lacres(TLacreCollection& lista, std::initializer_list<const char*> numeros) {
  for (const char* n : numeros) lista.New()->nLacre = n;
}

// A transport unit holding one sealed cargo unit.
inline void UnidadeComCarga(TinfUnidTranspCollection& lista) {
  TinfUnidTranspCollectionItem& t = *lista.New();
  t.tpUnidTransp = TUnidTransp::utRodoReboque;
  t.idUnidTransp = "ABC1234";
  Lacres(t.lacUnidTransp, {"LT1", "LT2"});
  TinfUnidCargaCollectionItem& c = *t.infUnidCarga.New();
  c.tpUnidCarga = TUnidCarga::ucPallet;
  c.idUnidCarga = "PALETE7";
  Lacres(c.lacUnidCarga, {"LC1"});
  c.qtdRat = 2.25;
  t.qtdRat = 1.5;
}

inline void Ocorrencia(TRodo& rodo) {
  TOccCollectionItem& occ = *rodo.occ.New();
  occ.serie = "1";
  occ.nOcc = 4521;
  occ.dEmi = rtl::EncodeDate(2021, 2, 7);
  occ.emiOcc = {"01318353000105", "77", "205015425", "RN", "(84) 3321-6364"};
}

inline void ModalAereo(TCTe& d) {
  d.ide.modal = TModal::mdAereo;
  TAereo& a = d.infCTeNorm.aereo;
  a.nMinu = 123456789;
  a.nOCA = "12345678901";
  a.dPrevAereo = rtl::EncodeDate(2021, 2, 10);
  a.natCarga.xDime = "0100X0200X0300";
  a.natCarga.cinfManu.New()->nInfManu = TpInfManu::imCEEAV;
  a.natCarga.cinfManu.New()->nInfManu = TpInfManu::imSAC;
  a.natCarga.cIMP = "ABC";
  a.tarifa = {"G", "12", 350};
  for (const char* onu : {"1203", "1993"}) {
    TPeriCollectionItem& p = *a.peri.New();
    p.nONU = onu;
    p.qTotEmb = "4 TAMBORES";
    p.qTotProd = "200";
    p.uniAP = TpUniMed::umLitros;
  }
}

inline void ModalAquaviario(TCTe& d) {
  d.ide.modal = TModal::mdAquaviario;
  TAquav& a = d.infCTeNorm.aquav;
  a.vPrest = 1500;
  a.vAFRMM = 375;
  a.xNavio = "NAVIO ESTRELA";
  a.balsa.New()->xBalsa = "BALSA 1";
  a.balsa.New()->xBalsa = "BALSA 2";
  a.nViag = "88";
  a.direc = TqzteDirecao::drNorte;
  a.irin = "PP1234";
  a.tpNav = TTipoNavegacao::tnCabotagem;
  TdetContCollectionItem& c = *a.detCont.New();
  c.nCont = "MSKU1234567";
  Lacres(c.Lacre, {"S1"});
  c.infDoc.infNFe.New()->chave = kChaveNFe;
  c.infDoc.infNFe[0]->unidRat = 1.5;
}

inline void ModalFerroviario(TCTe& d) {
  d.ide.modal = TModal::mdFerroviario;
  TFerrov& f = d.infCTeNorm.ferrov;
  f.tpTraf = TqzteTipoTrafego::ttMutuo;
  f.trafMut = {TqzteTrafegoMutuo::tmOrigem, TqzteTrafegoMutuo::tmDestino, 900, ChaveCTe(77)};
  f.fluxo = "FLX001";
  TFerroEnvCollectionItem& e = *f.ferroEnv.New();
  e.CNPJ = "01318353000105";
  e.cInt = "9";
  e.IE = "205015425";
  e.xNome = "FERROVIA NORTE";
  e.enderFerro = {"RUA DA ESTACAO", "1", "", "CENTRO", 2408003, "MOSSORO", 5960000, "RN"};
  f.ferroEnv.New();  // neither CNPJ nor name: left out
}

inline void ModalDutoviario(TCTe& d) {
  d.ide.modal = TModal::mdDutoviario;
  TDuto& u = d.infCTeNorm.duto;
  u.vTar = 1.2345;
  u.dIni = rtl::EncodeDate(2021, 2, 1);
  u.dFim = rtl::EncodeDate(2021, 2, 28);
  u.classDuto = TclassDuto::tcdGasoduto;
  u.tpContratacao = TtpContratacao::tcPontaPonto;
  u.codPontoEntrada = "PE01";
  u.codPontoSaida = "PS01";
  u.nContrato = "CT2021";
}

inline void ModalMultimodal(TCTe& d) {
  d.ide.modal = TModal::mdMultimodal;
  d.infCTeNorm.multimodal = {"COTM123", TqzdindNegociavel::inNegociavel, "SEGURADORA", "01318353000105", "AP1", "AV1"};
}

// A GTV-e: collection and delivery places, values and vehicles.
inline void PreencherGTVe(TCTe& d) {
  d.ide.modelo = 64;
  d.ide.tpCTe = TqzteTipoCTe::tcGTVe;
  d.ide.tpServ = TqzteTipoServico::tsGTV;
  d.ide.toma03.Toma = TqzteTomador::tmRemetente;
  d.ide.CFOP = 5353;
  d.ide.dhSaidaOrig = rtl::EncodeDateTime(2021, 2, 8, 8, 0, 0, 0);
  d.ide.dhChegadaDest = rtl::EncodeDateTime(2021, 2, 8, 10, 30, 0, 0);
  d.origem = {"RUA ARTUR PAULA", "25", "", "NOVA BETANIA", 2408003, "MOSSORO", 59612120, "RN", "(84) 3321-6364"};
  d.destino = {"RUA DO BANCO", "100", "", "CENTRO", 2408003, "MOSSORO", 5960000, "RN", ""};
  TinfEspecieCollectionItem& e = *d.detGTV.infEspecie.New();
  e.tpEspecie = TEspecie::teNumerario;
  e.vEspecie = 150000;
  e.tpNumerario = TtpNumerario::tnNacional;
  d.detGTV.qCarga = 12.5;
  *d.detGTV.infVeiculo.New() = {"ABC1234", "RN", "12345678"};
}

// A simplified CT-e with two deliveries: one with an NF-e, one with a previous CT-e carried in
// part.
inline void PreencherSimplificado(TCTe& d) {
  d.ide.tpCTe = TqzteTipoCTe::tcCTeSimp;
  d.ide.indIEToma = TindIEDest::inNaoContribuinte;
  TToma& t = d.toma;
  t.CNPJCPF = "12345678909";
  t.xNome = "JOSE DA SILVA";
  t.enderToma = {"RUA A", "1", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
  d.infCarga.vCarga = 25000;
  d.infCarga.proPred = "MOVEIS";
  TInfQCollectionItem& q = *d.infCarga.infQ.New();
  q.cUnid = dfe::TUnidMed::uKG;
  q.tpMed = "01";
  q.qCarga = 1200;
  for (int i = 0; i < 2; ++i) {
    TdetCollectionItem& det = *d.det.New();
    det.cMunIni = 2408003;
    det.xMunIni = "MOSSORO";
    det.cMunFim = 1100304;
    det.xMunFim = "VILHENA";
    det.vPrest = 750;
    det.vRec = 750;
    TCompCollectionItem& comp = *det.Comp.New();
    comp.xNome = "FRETE PESO";
    comp.vComp = 750;
  }
  d.det[0]->infNFe.New()->chave = kChaveNFe;
  TinfDocAntCollectionItem& ant = *d.det[1]->infdocAnt.New();
  ant.chCTe = ChaveCTe(500);
  ant.tpPrest = TtpPrest::tpParcial;
  ant.infNFeTranspParcial.New()->chNFe = kChaveNFe;
  ant.infNFeTranspParcial.New()->chNFe = ChaveDoEmitente(55, 782);
  d.infModal.rodo.RNTRC = "12345678";
  d.total = {1500, 1500};
}

// A passenger CT-e OS on an eventual charter.
inline void PreencherCTeOSPassageiros(TCTe& d) {
  d.ide.modelo = 67;
  d.ide.CFOP = 5357;
  d.ide.tpServ = TqzteTipoServico::tsTranspPessoas;
  d.ide.indIEToma = TindIEDest::inNaoContribuinte;
  d.ide.infPercurso.New()->UFPer = "PB";
  TToma& t = d.toma;
  t.CNPJCPF = "12345678909";
  t.xNome = "JOSE DA SILVA";
  t.enderToma = {"RUA A", "1", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
  d.infCTeNorm.infServico.xDescServ = "FRETAMENTO EVENTUAL";
  TRodoOS& r = d.infCTeNorm.rodoOS;
  r.TAF = "123456789012";
  r.veic.placa = "ABC1234";
  r.veic.RENAVAM = "123456789";
  r.veic.prop = {"01318353000105", "", "1234567890123456789012345", "TRANSPORTES LTDA", "205015425", "RN",
                 TtpProp::tpOutros};
  r.veic.UF = "RN";
  r.infFretamento.tpFretamento = TtpFretamento::tfEventual;
  r.infFretamento.dhViagem = rtl::EncodeDateTime(2021, 2, 9, 6, 30, 0, 0);
}

// ICMS with relief in each group that carries it.
inline void Desoneracao(TCTe& d, TCSTIcms situacao) {
  TICMS& icms = d.imp.ICMS;
  icms.SituTrib = situacao;
  switch (situacao) {
    case TCSTIcms::cst20: icms.ICMS20 = {TCSTIcms::cst20, 10, 1350, 12, 162, 15.5, "RN123456"}; break;
    case TCSTIcms::cst41: icms.ICMS45 = {TCSTIcms::cst41, 180, "SP000123"}; break;
    case TCSTIcms::cst60: icms.ICMS60 = {TCSTIcms::cst60, 1500, 180, 12, 10, 7.25, "PR001234"}; break;
    case TCSTIcms::cst90: icms.ICMS90 = {TCSTIcms::cst90, 5, 1425, 12, 171, 3, 9.99, "MG0000001"}; break;
    case TCSTIcms::cstICMSOutraUF: icms.ICMSOutraUF = {TCSTIcms::cst90, 0, 1500, 7, 105, 1.01, "RS12345678"}; break;
    default: break;
  }
}

// A road CT-e with every optional group the 4.00 layout writes for it.
inline void CTeCompleto(TCTe& d) {
  d.compl_.xCaracAd = "FRAGIL";
  d.compl_.xCaracSer = "ENTREGA PROGRAMADA";
  d.compl_.xEmi = "JOAO";
  d.compl_.fluxo.xOrig = "MOS";
  d.compl_.fluxo.pass.New()->xPass = "NAT";
  d.compl_.fluxo.pass.New()->xPass = "REC";
  d.compl_.fluxo.xDest = "VLH";
  d.compl_.fluxo.xRota = "R1";
  TEntrega& e = d.compl_.Entrega;
  e.TipoData = TqzteTipoDataPeriodo::tdNoPeriodo;
  e.noPeriodo = {TqzteTipoDataPeriodo::tdNoPeriodo, rtl::EncodeDate(2021, 2, 10), rtl::EncodeDate(2021, 2, 12)};
  e.TipoHora = TqzteTipoHorarioIntervalo::thNoIntervalo;
  e.noInter = {TqzteTipoHorarioIntervalo::thNoIntervalo, rtl::EncodeTime(8, 0, 0, 0), rtl::EncodeTime(17, 30, 0, 0)};
  d.compl_.origCalc = "MOSSORO";
  d.compl_.destCalc = "VILHENA";
  d.compl_.xObs = "TRANSPORTE DE MOVEIS";
  *d.compl_.ObsCont.New() = {"PEDIDO", "4512"};
  *d.compl_.ObsFisco.New() = {"REGIME", "ESPECIAL"};
  d.emit.IEST = "123456789";
  d.emit.xFant = "RJT";
  d.rem.xFant = "RJT COMERCIO";
  d.rem.fone = "8433216364";
  d.rem.email = "rem@exemplo.com.br";
  d.exped = {"12345678909", "", "JOSE DA SILVA", "8499998888", {"RUA C", "7", "FUNDOS", "CENTRO", 2408003, "MOSSORO",
                                                                  59600000, "RN", 1058, "BRASIL"}, "exped@exemplo.com"};
  d.receb = {"01318353000105", "205015425", "RECEBEDOR LTDA", "", {"RUA D", "8", "", "CENTRO", 1100304, "VILHENA",
                                                                    76980000, "RO", 1058, "BRASIL"}, ""};
  d.dest.IE = "151889465";
  d.dest.ISUF = "123456789";
  d.vPrest.Comp.New()->xNome = "PEDAGIO";
  d.vPrest.Comp[1]->vComp = 12.34;
  d.imp.vTotTrib = 200;
  d.imp.infAdFisco = "ICMS RECOLHIDO";
  d.imp.ICMSUFFim = {1500, 2, 17, 12, 0, 30, 75, 0};
  d.ide.indIEToma = TindIEDest::inNaoContribuinte;
  TIBSCBS& ibs = d.imp.IBSCBS;
  ibs.CST = TCSTIBSCBS::cst000;
  ibs.cClassTrib = "000001";
  ibs.indDoacao = TIndicadorEx::tieSim;
  ibs.gIBSCBS.vBC = 1500;
  ibs.gIBSCBS.gIBSUF = {0.1, {5, 0.08}, {0.5}, {10, 0.09}, 1.5};
  ibs.gIBSCBS.gIBSMun = {0.05, {}, {}, {}, 0.75};
  ibs.gIBSCBS.vIBS = 2.25;
  ibs.gIBSCBS.gCBS = {0.9, {}, {1.25}, {}, 13.5};
  ibs.gIBSCBS.gTribRegular = {TCSTIBSCBS::cst200, "200001", 0.1, 1.5, 0.05, 0.75, 0.9, 13.5};
  ibs.gEstornoCred = {123456.78, 10};
  d.imp.vTotDFe = 1515;
  TpgtoCollectionItem& pgto = *d.pgtoVinc.pgto.New();
  pgto = {"17", "22545265000108", "12345678", 1, "TX-0001"};
  *d.pgtoVinc.pgto.New() = {"03", "22545265000108", "87654321", 2, ""};
  TInfCTeNorm& norm = d.infCTeNorm;
  norm.infCarga.xOutCat = "PALETIZADA";
  norm.infCarga.vCargaAverb = 24000;
  *norm.infCarga.infQ.New() = {dfe::TUnidMed::uM3, "VOLUME", 12.3456};
  norm.infDoc.infNFe[0]->PIN = "123456789";
  norm.infDoc.infNFe[0]->dPrev = rtl::EncodeDate(2021, 2, 14);
  norm.infDoc.infDCe.New()->chave = ChaveDoEmitente(99, 5);
  TEmiDocAntCollectionItem& emi = *norm.docAnt.emiDocAnt.New();
  emi = {"01318353000105", "205015425", "RN", "TRANSPORTADORA ANTERIOR", {}};
  TIdDocAntCollectionItem& id = *emi.idDocAnt.New();
  *id.idDocAntPap.New() = {TqzteTipoDocumentoAnterior::daCTRC, "1", "2", "4521", rtl::EncodeDate(2021, 2, 1)};
  id.idDocAntEle.New()->chCTe = ChaveCTe(300);
  *norm.veicNovos.New() = {"9BWZZZ377VT004251", "0001", "BRANCO", "123456", 55000, 800};
  norm.cobr.fat = {"FAT-1", 1500, 100, 1400};
  *norm.cobr.dup.New() = {"001", rtl::EncodeDate(2021, 3, 8), 700};
  *norm.cobr.dup.New() = {"002", rtl::EncodeDate(2021, 4, 8), 700};
  norm.infGlobalizado.xObs = "CTE GLOBALIZADO DE ENTREGAS";
  norm.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = ChaveCTe(900);
  d.autXML.New()->CNPJCPF = "01318353000105";
  d.autXML.New()->CNPJCPF = "12345678909";
}

// A CT-e OS of valuables with federal taxes, references, insurance and GTV-e references.
inline void CTeOSValores(TCTe& d) {
  PreencherCTeOSPassageiros(d);
  d.ide.tpServ = TqzteTipoServico::tsTranspValores;
  d.toma.xFant = "JS";
  d.toma.email = "js@exemplo.com";
  d.imp.infTribFed = {10, 20, 30, 40, 50};
  TInfCTeNorm& norm = d.infCTeNorm;
  norm.infServico.qCarga = 2.5;
  *norm.infDocRef.New() = {"4512", "1", "2", rtl::EncodeDate(2021, 2, 1), 300, ""};
  norm.infDocRef.New()->chBPe = ChaveDoEmitente(63, 12);
  *norm.seg.New() = {TqzteRspSeg::rsTomadorServico, "SEGURADORA", "AP1", "", 0};
  norm.refCTeCanc = ChaveDoEmitente(67, 3);
  TinfGTVeCollectionItem& gtve = *norm.infGTVe.New();
  gtve.chCTe = ChaveDoEmitente(64, 4);
  *gtve.Comp.New() = {TtpComp::tcCustodia, 150, ""};
  *gtve.Comp.New() = {TtpComp::tcOutros, 25, "ESCOLTA"};
}

// The simplified CT-e with its taker's indicator where its layout has it.
inline void Simplificado(TCTe& d) {
  PreencherSimplificado(d);
  d.toma.indIEToma = d.ide.indIEToma;
  d.ide.indIEToma = TindIEDest::inContribuinte;
}

// Every 4.00 document the writer tests make, each from PreencherCTe with its own changes: the
// transport modes, ICMS relief in each group, government purchase, complement, substitute,
// contingency, processed and signed, GTV-e, simplified CT-e and CT-e OS.
struct DocumentoDoEscritor {
  const char* nome;
  std::function<void(TCTe&)> preencher;
};

inline std::vector<DocumentoDoEscritor> DocumentosDoEscritor() {
  return {
      {"rodoviário com todos os grupos", CTeCompleto},
      {"rodoviário, unidades, ocorrência e outro tomador",
       [](TCTe& d) {
         UnidadeComCarga(d.infCTeNorm.infDoc.infNFe[0]->infUnidTransp);
         UnidadeComCarga(d.infCTeNorm.infDoc.infNFe[0]->infUnidTransp);
         d.infCTeNorm.infDoc.infNFe.New()->chave = ChaveDoEmitente(55, 782);
         Ocorrencia(d.infCTeNorm.rodo);
         TToma4& t = d.ide.toma4;
         t.toma = TqzteTomador::tmOutros;
         t.CNPJCPF = "22545265000108";
         t.IE = "ISENTO";
         t.xNome = "TOMADOR TERCEIRO";
         t.xFant = "TT";
         t.fone = "4133334444";
         t.enderToma = {"RUA E", "9", "", "CENTRO", 4106902, "CURITIBA", 80000000, "PR", 1058, "BRASIL"};
         t.email = "tt@exemplo.com";
       }},
      {"nota em papel e outros documentos com unidades",
       [](TCTe& d) {
         TInfNFCollectionItem& nf = *d.infCTeNorm.infDoc.infNF.New();
         nf = {"R1", "P1", TqzteModeloNF::moNFProdutor, "1", "4512", rtl::EncodeDate(2021, 2, 5), 1000, 120, 10, 1.2,
               1000, 1011.2, 5102, 35.5, "", rtl::EncodeDate(2021, 2, 9), {}, {}};
         UnidadeComCarga(nf.infUnidTransp);
         TInfOutrosCollectionItem& o = *d.infCTeNorm.infDoc.infOutros.New();
         o.tpDoc = TqzteTipoDocumento::tdOutros;
         o.descOutros = "DECLARACAO";
         o.nDoc = "77";
         o.vDocFisc = 300;
         Lacres(o.infUnidCarga.New()->lacUnidCarga, {"A", "B", "C"});
         o.infUnidCarga[0]->idUnidCarga = "C1";
       }},
      {"ICMS 20 com desoneração", [](TCTe& d) { Desoneracao(d, TCSTIcms::cst20); }},
      {"ICMS 45 (41) com desoneração", [](TCTe& d) { Desoneracao(d, TCSTIcms::cst41); }},
      {"ICMS 60 com desoneração", [](TCTe& d) { Desoneracao(d, TCSTIcms::cst60); }},
      {"ICMS 90 com desoneração", [](TCTe& d) { Desoneracao(d, TCSTIcms::cst90); }},
      {"ICMS de outra UF com desoneração", [](TCTe& d) { Desoneracao(d, TCSTIcms::cstICMSOutraUF); }},
      {"Simples Nacional",
       [](TCTe& d) {
         d.imp.ICMS.SituTrib = TCSTIcms::cstICMSSN;
         d.imp.ICMS.ICMSSN.indSN = 1;
       }},
      {"compra governamental",
       [](TCTe& d) {
         d.ide.gCompraGov = {TtpEnteGov::tcgUniao, 12.5, TtpOperGov::togFornecimento, {}};
         d.ide.gCompraGov.refDFe.New()->refDFeAnt = ChaveCTe(33);
         TIBSCBS& ibs = d.imp.IBSCBS;
         ibs.CST = TCSTIBSCBS::cst000;
         ibs.cClassTrib = "000001";
         ibs.gIBSCBS.vBC = 1500;
         ibs.gIBSCBS.gIBSUF = {0.1, {}, {}, {12.5, 0.0875}, 1.31};
         ibs.gIBSCBS.gIBSMun = {0, {}, {}, {12.5, 0}, 0};
         ibs.gIBSCBS.gCBS = {0.9, {}, {}, {12.5, 0.7875}, 11.81};
         ibs.gIBSCBS.gTribCompraGov = {0.1, 1.5, 0, 0, 0.9, 13.5};
       }},
      {"aéreo", ModalAereo},
      {"aquaviário", ModalAquaviario},
      {"ferroviário", ModalFerroviario},
      {"dutoviário", ModalDutoviario},
      {"multimodal", ModalMultimodal},
      {"complemento de dois CT-e",
       [](TCTe& d) {
         d.ide.tpCTe = TqzteTipoCTe::tcComplemento;
         d.infCteComp10.New()->chCTe = ChaveCTe(40);
         d.infCteComp10.New()->chCTe = ChaveCTe(42);
       }},
      {"substituto",
       [](TCTe& d) {
         d.ide.tpCTe = TqzteTipoCTe::tcSubstituto;
         d.infCTeNorm.infCteSub.chCte = ChaveCTe(700);
         d.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
       }},
      {"contingência FS-DA",
       [](TCTe& d) {
         d.ide.tpEmis = TOrvoTipoEmissao::teFSDA;
         d.ide.dhCont = rtl::EncodeDateTime(2021, 2, 8, 2, 15, 0, 0);
         d.ide.xJust = "FALHA NA CONEXAO COM A SEFAZ";
       }},
      {"autorizado e assinado",
       [](TCTe& d) {
         d.procCTe.tpAmb = TOrvoTipoAmbiente::taHomologacao;
         d.procCTe.verAplic = "RS20210201";
         d.procCTe.chCTe = "24210231626841000132570010000007811746401259";
         d.procCTe.dhRecbto = rtl::EncodeDateTime(2021, 2, 8, 3, 1, 2, 0);
         d.procCTe.nProt = "324210000012345";
         d.procCTe.digVal = "c2lnbmF0dXJl";
         d.procCTe.cStat = 100;
         d.procCTe.xMotivo = "Autorizado o uso do CT-e";
         d.signature.DigestValue = "ZGlnZXN0";
         d.signature.SignatureValue = "c2lnbmF0dXJl";
         d.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
         d.infCTeSupl.qrCodCTe = "https://cte.svrs.rs.gov.br/qrCode?chCTe=1&tpAmb=2";
       }},
      {"GTV-e com tomador terceiro",
       [](TCTe& d) {
         PreencherGTVe(d);
         d.ide.toma4 = {TqzteTomador::tmOutros, "22545265000108", "", "BANCO", "", "", {"RUA F", "1", "", "CENTRO",
                        2408003, "MOSSORO", 59600000, "RN", 1058, "BRASIL"}, ""};
         *d.detGTV.infEspecie.New() = {TEspecie::teMoeda, 99.5, TtpNumerario::tnEstrangeiro, "DOLAR"};
       }},
      {"CT-e simplificado", Simplificado},
      {"CT-e simplificado aéreo, tomador destinatário",
       [](TCTe& d) {
         Simplificado(d);
         d.toma.Toma = TqzteTomador::tmDestinatario;
         d.ide.modal = TModal::mdAereo;
         d.infModal.aereo.nMinu = 987654321;
         d.infModal.aereo.natCarga.cinfManu.New()->nInfManu = TpInfManu::imPI967;
         d.infModal.aereo.tarifa = {"M", "1", 80};
         d.cobr.fat = {"F9", 1500, 0, 1500};
       }},
      {"CT-e simplificado substituto",
       [](TCTe& d) {
         Simplificado(d);
         d.ide.tpCTe = TqzteTipoCTe::tcSubstCTeSimpl;
         d.infCteSub.chCte = ChaveCTe(701);
         d.imp.vTotDFe = 1500;
       }},
      {"CT-e OS de passageiros", PreencherCTeOSPassageiros},
      {"CT-e OS de valores", CTeOSValores},
    };
}

// The document of the list, filled in the test environment.
inline void PreencherDocumento(TCTe& d, const DocumentoDoEscritor& documento) {
  PreencherCTe(d);
  d.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  documento.preencher(d);
}

}  // namespace orvo::cte::testes
