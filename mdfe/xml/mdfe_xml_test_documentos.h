// mdfe/xml/mdfe_xml_test_documentos.h — whole MDF-e documents of every transport mode for the
// tests of the XML writer and reader: a road document of a carrier with every group the layout
// has, the air, waterway and rail modes, and a road document of an issuer of its own cargo.
#pragma once
#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/xml/mdfe_xml_writer_test_util.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe::testes {

// An access key of a document of another model, valid, for the documents carried.
inline std::string Chave(int modelo, int numero) {
  return dfe::MontarChaveDeAcesso(41, rtl::EncodeDateTime(2021, 10, 1, 8, 0, 0, 0), "22545265000108", 1, numero, 1,
                                  10000000 + numero, modelo);
}

inline void Lacres(TlacresCollection& lista, const std::string& prefixo, int n) {
  for (int i = 1; i <= n; ++i) lista.New()->nLacre = prefixo + std::to_string(i);
}

// A transport unit with a seal and a cargo unit with a seal.
inline void Unidade(TinfUnidTranspCTeCollection& unidades, const std::string& id) {
  TinfUnidTranspCollectionItem& u = *unidades.New();
  u.tpUnidTransp = TUnidTransp::utRodoReboque;
  u.idUnidTransp = id;
  Lacres(u.lacUnidTransp, "LT" + id, 1);
  TinfUnidCargaCollectionItem& c = *u.infUnidCarga.New();
  c.tpUnidCarga = TUnidCarga::ucContainer;
  c.idUnidCarga = "C" + id;
  Lacres(c.lacUnidCarga, "LC" + id, 1);
  c.qtdRat = 1.5;
  u.qtdRat = 2;
}

inline void Proprietario(Tprop& prop, const char* CNPJCPF, const char* IE) {
  prop.CNPJCPF = CNPJCPF;
  prop.RNTRC = "12345678";
  prop.xNome = "TRANSPORTES PROPRIETARIO";
  prop.IE = IE;
  prop.UF = "PR";
  prop.tpProp = TtpProp::tpTACIndependente;
}

// The road MDF-e of a carrier with every group the layout has.
inline void PreencherRodoviarioCompleto(TMDFe& m) {
  PreencherMDFe(m);
  m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
  TinfANTT& antt = m.rodo.infANTT;
  antt.RNTRC = "12345678";
  for (const char* ciot : {"123456789012", "210987654321"}) {
    TinfCIOTCollectionItem& c = *antt.infCIOT.New();
    c.CIOT = ciot;
    c.CNPJCPF = "22545265000108";
  }
  for (const char* cnpj : {"11222333000181", "22545265000108"}) {
    TdispCollectionItem& d = *antt.valePed.disp.New();
    d.CNPJForn = cnpj;
    d.CNPJPg = "22545265000108";
    d.nCompra = "998877";
    d.vValePed = 45.3;
    d.tpValePed = TtpValePed::tvpTAG;
  }
  antt.valePed.categCombVeic = TcategCombVeic::tcVeicCom5Eixos;
  TinfContratanteCollectionItem& c1 = *antt.infContratante.New();
  c1.xNome = "CONTRATANTE NACIONAL";
  c1.CNPJCPF = "11222333000181";
  c1.infContrato.NroContrato = "CT-2021-1";
  c1.infContrato.vContratoGlobal = 15000;
  TinfContratanteCollectionItem& c2 = *antt.infContratante.New();
  c2.xNome = "CONTRATANTE EXTERIOR";
  c2.idEstrangeiro = "AR30712345";
  c2.infContrato.NroContrato = "EXT-9";
  c2.infContrato.vContratoGlobal = 800.5;
  TinfPagCollectionItem& p1 = *antt.infPag.New();
  p1.xNome = "PAGADOR A VISTA";
  p1.CNPJCPF = "11222333000181";
  TCompCollectionItem& comp = *p1.Comp.New();
  comp.tpComp = TComp::tcFrete;
  comp.vComp = 1000;
  p1.vContrato = 1000;
  p1.indPag = TIndPag::ipVista;
  p1.infBanc.PIX = "pagamentos@exemplo.com.br";
  TinfPagCollectionItem& p2 = *antt.infPag.New();
  p2.xNome = "PAGADOR A PRAZO";
  p2.CNPJCPF = "52998224725";
  TCompCollectionItem& comp2 = *p2.Comp.New();
  comp2.tpComp = TComp::tcOutros;
  comp2.vComp = 900;
  comp2.xComp = "CARGA E DESCARGA";
  p2.vContrato = 900;
  p2.indAltoDesemp = TIndicador::tiSim;
  p2.indPag = TIndPag::ipPrazo;
  p2.vAdiant = 300;
  p2.indAntecipaAdiant = TIndicador::tiSim;
  for (int i = 1; i <= 3; ++i) {
    TInfPrazoCollectionItem& prazo = *p2.infPrazo.New();
    prazo.nParcela = i;
    prazo.dVenc = rtl::EncodeDate(2021, 11, 15) + 30 * (i - 1);
    prazo.vParcela = 200;
  }
  p2.tpAntecip = TtpAntecip::taPermiteAntecipar;
  p2.infBanc.codBanco = "001";
  p2.infBanc.codAgencia = "1234";

  TveicTracao& veic = m.rodo.veicTracao;
  veic.cInt = "T1";
  veic.RENAVAM = "123456789";
  veic.capKG = 30000;
  veic.capM3 = 90;
  Proprietario(veic.prop, "11144477735", "ISENTO");
  for (const char* cpf : {"52998224725", "11144477735"}) {
    TcondutorCollectionItem& cond = *veic.condutor.New();
    cond.xNome = "MOTORISTA";
    cond.CPF = cpf;
  }
  for (int i = 1; i <= 3; ++i) {
    TveicReboqueCollectionItem& r = *m.rodo.veicReboque.New();
    r.placa = "BBB1B1" + std::to_string(i);
    r.tara = 7000;
    r.capKG = 25000;
    r.tpCar = TTipoCarroceria::tcAberta;
    r.UF = "PR";
    if (i == 1) Proprietario(r.prop, "22545265000108", "9069531021");
  }
  m.rodo.codAgPorto = "AGP-1";
  Lacres(m.rodo.lacRodo, "LR", 2);

  for (int municipio = 0; municipio < 2; ++municipio) {
    TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = municipio == 0 ? 4314902 : 4106902;
    mun.xMunDescarga = municipio == 0 ? "Porto Alegre" : "Curitiba";
    TinfCTeCollectionItem& cte = *mun.infCTe.New();
    cte.chCTe = Chave(57, 100 + municipio);
    cte.indReentrega = "1";
    Unidade(cte.infUnidTransp, std::to_string(municipio));
    TPeriCollectionItem& peri = *cte.peri.New();
    peri.nONU = "1203";
    peri.xNomeAE = "GASOLINA";
    peri.xClaRisco = "3";
    peri.grEmb = "II";
    peri.qTotProd = "5000 L";
    peri.qVolTipo = "1 TANQUE";
  }
  TSegCollectionItem& seg = *m.seg.New();
  seg.respSeg = TRspSegMDFe::rsTomadorServico;
  seg.CNPJCPF = "11222333000181";
  seg.xSeg = "SEGURADORA EXEMPLO";
  seg.CNPJ = "22545265000108";
  seg.nApol = "AP-123";
  seg.aver.New()->nAver = "AV-1";
  seg.aver.New()->nAver = "AV-2";
  m.prodPred.tpCarga = TCarga::tcPerigosaGranelLiquido;
  m.prodPred.xProd = "GASOLINA COMUM";
  m.prodPred.cEAN = "7891234567895";
  m.prodPred.NCM = "27101259";
  m.prodPred.infLocalCarrega.CEP = 85601000;
  m.prodPred.infLocalDescarrega.latitude = -30.034647;
  m.prodPred.infLocalDescarrega.longitude = -51.217658;
  m.tot.qCTe = 2;
  m.tot.vCarga = 25000.4;
  m.tot.qCarga = 5000.125;
  Lacres(m.lacres, "L", 2);
  m.autXML.New()->CNPJCPF = "11222333000181";
  m.autXML.New()->CNPJCPF = "52998224725";
  m.infAdic.infAdFisco = "INFORMACAO AO FISCO";
  m.infAdic.infCpl = "ENTREGA EM HORARIO COMERCIAL";
  m.infRespTec.CNPJ = "11222333000181";
  m.infRespTec.xContato = "SUPORTE";
  m.infRespTec.email = "suporte@exemplo.com.br";
  m.infRespTec.fone = "4633334444";
}

inline void PreencherAereo(TMDFe& m) {
  PreencherMDFe(m);
  m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
  m.Ide.modal = TModalMDFe::moAereo;
  m.aereo.nac = "PR";
  m.aereo.matr = "GUJ";
  m.aereo.nVoo = "AB1234";
  m.aereo.cAerEmb = "CWB";
  m.aereo.cAerDes = "POA";
  m.aereo.dVoo = rtl::EncodeDate(2021, 10, 10);
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 4314902;
  mun.xMunDescarga = "Porto Alegre";
  TinfCTeCollectionItem& cte = *mun.infCTe.New();
  cte.chCTe = Chave(57, 7);
  cte.infEntregaParcial.qtdTotal = 10;
  cte.infEntregaParcial.qtdParcial = 4;
  cte.indPrestacaoParcial = TIndicadorEx::tieSim;
  cte.infNFePrestParcial.New()->chNFe = Chave(55, 8);
  m.tot.qCTe = 1;
}

inline void PreencherAquaviario(TMDFe& m) {
  PreencherMDFe(m);
  m.Ide.modal = TModalMDFe::moAquaviario;
  Taquav& a = m.aquav;
  a.irin = "PP1234";
  a.tpEmb = "01";
  a.cEmbar = "EMB1";
  a.xEmbar = "NAVIO EXEMPLO";
  a.nViagem = "12";
  a.cPrtEmb = "BRPNG";
  a.cPrtDest = "BRRIG";
  a.prtTrans = "ITAJAI";
  a.tpNav = TTipoNavegacao::tnCabotagem;
  TinfTermCarregCollectionItem& tc = *a.infTermCarreg.New();
  tc.cTermCarreg = "TC1";
  tc.xTermCarreg = "TERMINAL PARANAGUA";
  TinfTermDescarregCollectionItem& td = *a.infTermDescarreg.New();
  td.cTermDescarreg = "TD1";
  td.xTermDescarreg = "TERMINAL RIO GRANDE";
  TinfEmbCombCollectionItem& emb = *a.infEmbComb.New();
  emb.cEmbComb = "BALSA1";
  emb.xBalsa = "BALSA NORTE";
  TinfUnidCargaVaziaCollectionItem& cv = *a.infUnidCargaVazia.New();
  cv.idUnidCargaVazia = "CONTVAZIO";
  cv.tpUnidCargaVazia = TUnidCarga::ucContainer;
  TinfUnidTranspVaziaCollectionItem& tv = *a.infUnidTranspVazia.New();
  tv.idUnidTranspVazia = "REBVAZIO";
  tv.tpUnidTranspVazia = TUnidTransp::utRodoReboque;
  a.MMSI = "710000000";
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 4315602;
  mun.xMunDescarga = "Rio Grande";
  mun.infNFe.New()->chNFe = Chave(55, 9);
  TinfMDFeTranspCollectionItem& outro = *mun.infMDFeTransp.New();
  outro.chMDFe = Chave(58, 10);
  Unidade(outro.infUnidTransp, "9");
  m.tot.qNFe = 1;
  m.tot.qMDFe = 1;
}

inline void PreencherFerroviario(TMDFe& m) {
  PreencherMDFe(m);
  m.Ide.modal = TModalMDFe::moFerroviario;
  Tferrov& f = m.ferrov;
  f.xPref = "PREF123456";
  f.dhTrem = rtl::EncodeDateTime(2021, 10, 9, 20, 0, 0, 0);
  f.xOri = "CWB";
  f.xDest = "PNG";
  f.qVag = 3;
  for (int i = 1; i <= 3; ++i) {
    TvagCollectionItem& v = *f.vag.New();
    v.pesoBC = 12.5;
    v.pesoR = 60;
    v.tpVag = "HFE";
    v.serie = "ABC";
    v.nVag = 1000 + i;
    v.nSeq = i;
    v.TU = 80.25;
  }
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 4118204;
  mun.xMunDescarga = "Paranagua";
  mun.infNFe.New()->chNFe = Chave(55, 11);
  m.tot.qNFe = 1;
}

// The road MDF-e of an issuer of its own cargo, carrying NF-e: insurance without insurer.
inline void PreencherCargaPropria(TMDFe& m) {
  PreencherMDFe(m);
  TcondutorCollectionItem& cond = *m.rodo.veicTracao.condutor.New();
  cond.xNome = "MOTORISTA";
  cond.CPF = "52998224725";
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 4314902;
  mun.xMunDescarga = "Porto Alegre";
  for (int i = 0; i < 2; ++i) {
    TinfNFeCollectionItem& nfe = *mun.infNFe.New();
    nfe.chNFe = "NFe" + Chave(55, 20 + i);
    Unidade(nfe.infUnidTransp, std::to_string(20 + i));
  }
  TSegCollectionItem& seg = *m.seg.New();
  seg.respSeg = TRspSegMDFe::rsEmitente;
  seg.nApol = "AP-9";
  seg.aver.New()->nAver = "AV-9";
  m.tot.qNFe = 2;
}

}  // namespace orvo::mdfe::testes
