// cte/xml/cte_xml_test_documentos.h — whole CT-e-family documents for the tests of the XML
// writer and reader: a road CT-e 4.00 free of findings, the other transport modes, the GTV-e,
// the simplified CT-e and the passenger CT-e OS, with the keys of other documents they carry.
#pragma once
#include <initializer_list>
#include <string>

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
  r.infFretamento = {TtpFretamento::tfEventual, rtl::EncodeDateTime(2021, 2, 9, 6, 30, 0, 0)};
}

}  // namespace orvo::cte::testes
