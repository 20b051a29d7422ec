// mdfe/ini/mdfe_ini_test.cpp — the MDF-e INI text form: a road document with every section
// written, read and written again; the exact text of a small document; tables of the loop
// tests, the defaults and the unloading groups; INI read into a document whose XML passes the
// schema.
#include "mdfe/ini/mdfe_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/base.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "mdfe/xml/mdfe_xml_writer_test_util.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

using namespace testes;

// The road document with every section of the form: the writer tests' complete road document
// plus NF-e and MDF-e carried, partial service and delivery, seals and authorised parties.
void PreencherTudo(TMDFe& m) {
  PreencherRodoviarioCompleto(m);
  m.Ide.dhIniViagem = rtl::EncodeDate(2021, 10, 10);
  m.Ide.indCanalVerde = TIndicador::tiSim;
  m.Ide.infPercurso.New()->UFPer = "RS";
  m.emit.enderEmit.xCpl = "SALA 2";
  m.emit.enderEmit.email = "mdfe@exemplo.com.br";
  m.rodo.infANTT.infPag[1]->infBanc.CNPJIPEF = "";
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga[1];
  TinfCTeCollectionItem& cte = *mun.infCTe[0];
  cte.indPrestacaoParcial = TIndicadorEx::tieSim;
  cte.infNFePrestParcial.New()->chNFe = Chave(55, 50);
  cte.infEntregaParcial.qtdTotal = 10.5;
  cte.infEntregaParcial.qtdParcial = 4;
  TinfNFeCollectionItem& nfe = *mun.infNFe.New();
  nfe.chNFe = Chave(55, 51);
  nfe.indReentrega = "1";
  TinfMDFeTranspCollectionItem& outro = *mun.infMDFeTransp.New();
  outro.chMDFe = Chave(58, 52);
  m.lacres.New()->nLacre = "L1";
  m.autXML.New()->CNPJCPF = "52998224725";
  m.infAdic.infAdFisco = "FISCO";
  m.infAdic.infCpl = "COMPLEMENTAR";
  m.infRespTec.CNPJ = "22545265000108";
  m.infRespTec.xContato = "SUPORTE";
  m.prodPred.infLocalCarrega.latitude = -26.078;
  m.prodPred.infLocalCarrega.longitude = -53.055;
  m.procMDFe.nProt = "941210000016541";
  m.procMDFe.cStat = 100;
  m.procMDFe.dhRecbto = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 31, 0);
  m.tot.qCTe = 2;
  m.tot.qNFe = 1;
  m.tot.qMDFe = 1;
  TMDFeXmlWriter w(m);  // sets the Id
  w.GerarXml();
}

std::string Gravar(TMDFe& m) { return TMDFeIniWriter(&m).GravarIni(); }

void LerTexto(TMDFe& m, const std::string& ini) {
  TMDFeIniReader r(&m);
  r.VersaoDF = TVersaoMDFe::ve300;
  r.tpEmis = 1;
  ASSERT_TRUE(r.LerIni(ini));
}

TEST(MDFeIni, ARoadDocumentWrittenReadAndWrittenAgain) {
  TMDFe original;
  PreencherTudo(original);
  const std::string primeiro = Gravar(original);

  ASSERT_EQ(primeiro.rfind("[infMDFe]\r\nID=" + original.infMDFe.Id + "\r\n", 0), 0u) << primeiro;
  EXPECT_EQ(original.infMDFe.Id.size(), 48u);
  EXPECT_EQ(primeiro.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(primeiro.substr(primeiro.size() - 2), "\r\n");
  EXPECT_NE(primeiro.substr(primeiro.size() - 4, 2), "\r\n");
  for (size_t p = primeiro.find('\n'); p != std::string::npos; p = primeiro.find('\n', p + 1))
    ASSERT_EQ(primeiro[p - 1], '\r') << p;

  TMDFe lido;
  LerTexto(lido, primeiro);
  lido.infMDFe.Id = original.infMDFe.Id;  // the identifier comes from the XML generation
  lido.procMDFe = original.procMDFe;      // the protocol section is written only
  EXPECT_EQ(Gravar(lido), primeiro);

  // The model, where the text cannot show it.
  EXPECT_EQ(lido.infMDFe.versao, 3.0);
  EXPECT_EQ(lido.Ide.dhEmi, rtl::EncodeDate(2021, 10, 9)) << "dates come back at midnight";
  EXPECT_EQ(lido.Ide.dhIniViagem, original.Ide.dhIniViagem);
  EXPECT_EQ(lido.Ide.cUF, 41);
  EXPECT_EQ(lido.emit.CNPJCPF, original.emit.CNPJCPF);
  const TinfANTT& a = lido.rodo.infANTT;
  ASSERT_EQ(a.infPag.Count(), 2);
  ASSERT_EQ(a.infPag[1]->infPrazo.Count(), 3);
  EXPECT_EQ(a.infPag[1]->infPrazo[2]->dVenc, original.rodo.infANTT.infPag[1]->infPrazo[2]->dVenc);
  EXPECT_EQ(a.infPag[1]->infBanc.codBanco, "001");
  EXPECT_EQ(a.infPag[0]->infBanc.PIX, "pagamentos@exemplo.com.br");
  EXPECT_EQ(a.valePed.disp[0]->vValePed, 45.3);
  EXPECT_EQ(a.infContratante[1]->infContrato.vContratoGlobal, 800.5);
  EXPECT_EQ(lido.rodo.veicTracao.condutor.Count(), 2);
  EXPECT_EQ(lido.rodo.veicReboque.Count(), 3);
  EXPECT_EQ(lido.prodPred.infLocalDescarrega.latitude, -30.034647);
  const TinfCTeCollectionItem& cte = *lido.infDoc.infMunDescarga[1]->infCTe[0];
  EXPECT_EQ(cte.indPrestacaoParcial, TIndicadorEx::tieSim);
  EXPECT_EQ(cte.infEntregaParcial.qtdTotal, 10.5);
  EXPECT_EQ(cte.infUnidTransp[0]->infUnidCarga[0]->qtdRat, 1.5);
  // NF-e 1 and MDF-e 1 of the municipality share CT-e 1's nested sections.
  EXPECT_EQ(lido.infDoc.infMunDescarga[1]->infNFe[0]->peri.Count(), 1);
  EXPECT_EQ(lido.infDoc.infMunDescarga[1]->infMDFeTransp[0]->infUnidTransp.Count(), 1);

  // Reading the same text again appends: every list doubles.
  LerTexto(lido, primeiro);
  EXPECT_EQ(lido.rodo.veicReboque.Count(), 6);
  EXPECT_EQ(lido.infDoc.infMunDescarga.Count(), 4);
  EXPECT_EQ(lido.seg.Count(), 2);
  EXPECT_EQ(lido.rodo.infANTT.infPag.Count(), 4);
}

// The exact text of a small road document: section and key names, order and value formats.
TEST(MDFeIni, TheTextOfASmallDocument) {
  TMDFe m;
  PreencherMDFe(m);
  m.Ide.dhEmi = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  m.tot.qCarga = 10.25;
  m.procMDFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 14, 31, 5, 0);
  TMDFeXmlWriter(m).GerarXml();
  const std::string esperado =
      "[infMDFe]\r\nID=" + m.infMDFe.Id +
      "\r\nversao=3\r\n"
      "[ide]\r\ncUF=41\r\ntpEmit=2\r\nmod=58\r\nserie=26\r\nnMDF=408\r\ncMDF=" + std::to_string(m.Ide.cMDF) +
      "\r\nmodal=1\r\ndhEmi=10/05/2024\r\ntpEmis=1\r\nprocEmi=0\r\nverProc=4.7.2\r\nUFIni=PR\r\nUFFim=RS\r\n"
      "dhIniViagem=30/12/1899\r\ntpTransp=1\r\nindCanalVerde=0\r\nindCarregaPosterior=0\r\n"
      "[CARR001]\r\ncMunCarrega=4108403\r\nxMunCarrega=Francisco Beltrao\r\n"
      "[PERC001]\r\nUFPer=SC\r\n"
      "[emit]\r\nCNPJ=22.545.265/0001-08\r\nIE=90695310-21\r\nxNome=EMPRESA DEMONSTRACAO LTDA\r\n"
      "xFant=FABRICA DE SOFTWARE MATRIZ\r\nxLgr=AVENIDA JULIO ASSIS CAVALHEIRO\r\nnro=1\r\nxCpl=\r\nxBairro=CENTRO\r\n"
      "cMun=4108403\r\nxMun=Francisco Beltrao\r\nCEP=85601000\r\nUF=PR\r\nfone=(46) 3523-0686\r\nemail=\r\n"
      "[Rodo]\r\ncodAgPorto=\r\n[infANTT]\r\nRNTRC=\r\n[valePed]\r\ncategCombVeic=\r\n"
      "[veicTracao]\r\ncInt=\r\nplaca=AAA1A11\r\nRENAVAM=\r\ntara=8500\r\ncapKG=0\r\ncapM3=0\r\ntpRod=01\r\n"
      "tpCar=02\r\nUF=PR\r\nCNPJCPF=\r\nRNTRC=\r\nxNome=\r\nIE=\r\nUFProp=\r\ntpProp=0\r\n"
      "[prodPred]\r\ntpCarga=01\r\nxProd=\r\ncEAN=\r\nNCM=\r\n"
      "[infLocalCarrega]\r\nCEP=0\r\nlatitude=0\r\nlongitude=0\r\n"
      "[infLocalDescarrega]\r\nCEP=0\r\nlatitude=0\r\nlongitude=0\r\n"
      "[tot]\r\nqCTe=0\r\nqNFe=0\r\nqMDFe=0\r\nvCarga=100\r\nqCarga=10,25\r\ncUnid=01\r\n"
      "[infAdic]\r\ninfAdFisco=\r\ninfCpl=\r\n[infRespTec]\r\nCNPJ=\r\nxContato=\r\nemail=\r\nfone=\r\n"
      "[procMDFe]\r\ntpAmb=1\r\nverAplic=\r\nchMDFe=\r\ndhRecbto=10/05/2024 14:31:05\r\nnProt=\r\ndigVal=\r\n"
      "cStat=0\r\nxMotivo=\r\n";
  EXPECT_EQ(Gravar(m), esperado);
}

TEST(MDFeIni, AnInvalidKeyIsRefused) {
  for (const char* id : {"", "MDFe41211022545265000108580260000004081908511406", "MDFe123"}) {
    TMDFe m;
    PreencherMDFe(m);
    m.infMDFe.Id = id;
    try {
      Gravar(m);
      ADD_FAILURE() << id;
    } catch (const EOrvoMDFeException& e) {
      EXPECT_STREQ(e.what(), "MDFe Inconsistente para gerar INI. Chave Inválida.") << id;
    }
  }
}

// A key whose value is no value of its kind (or a code its table lacks) is refused naming the
// section, the key and the text, never read as 0, no date or the table's first value (another
// series, number, amount, mode of transport or vehicle).
TEST(MDFeIni, AValueThatDoesNotReadIsRefusedNamingItsKey) {
  const struct {
    const char* ini;
    const char* erro;
  } casos[] = {
      {"[ide]\r\nnMDF=abc\r\n", "[ide] nMDF=\"abc\": não é um número inteiro"},
      {"[ide]\r\nnMDF=$10\r\n", "[ide] nMDF=\"$10\": não é um número inteiro"},
      {"[ide]\r\nnMDF=1\r\nserie=1,5\r\n", "[ide] serie=\"1,5\": não é um número inteiro"},
      {"[infMDFe]\r\nversao=3,0x\r\n", "[infMDFe] versao=\"3,0x\": não é um número"},
      {"[ide]\r\ndhEmi=31/02/2024\r\n", "[ide] dhEmi=\"31/02/2024\": não é uma data válida"},
      {"[ide]\r\ndhIniViagem=amanhã\r\n", "[ide] dhIniViagem=\"amanhã\": não é uma data válida"},
      {"[ide]\r\nmodal=9\r\n", "[ide] modal=\"9\": não é um código da tabela"},
      {"[ide]\r\ntpTransp=9\r\n", "[ide] tpTransp=\"9\": não é um código da tabela"},
      {"[ide]\r\ntpEmis=X\r\n", "[ide] tpEmis=\"X\": não é um código da tabela"},
      {"[ide]\r\nmodal=3\r\n[aquav]\r\nirin=I\r\ntpNav=7\r\n", "[aquav] tpNav=\"7\": não é um código da tabela"},
      {"[veicTracao]\r\nplaca=A\r\ntpRod=08\r\n", "[veicTracao] tpRod=\"08\": não é um código da tabela"},
      {"[veicTracao]\r\nplaca=A\r\ntara=1t\r\n", "[veicTracao] tara=\"1t\": não é um número inteiro"},
      {"[valePed001]\r\nCNPJForn=9\r\nvValePed=1,5,0x\r\n", "[valePed001] vValePed=\"1,5,0x\": não é um número"},
      {"[infPag001]\r\nCNPJCPF=1\r\nindPag=1\r\n[infPrazo001001]\r\nvParcela=10\r\ndVenc=32/01/2025\r\n",
       "[infPrazo001001] dVenc=\"32/01/2025\": não é uma data válida"},
      {"[infPag001]\r\nCNPJCPF=1\r\n[Comp001001]\r\nvComp=dez\r\n", "[Comp001001] vComp=\"dez\": não é um número"},
      {"[DESC001]\r\nxMunDescarga=A\r\ncMunDescarga=43O4\r\n",
       "[DESC001] cMunDescarga=\"43O4\": não é um número inteiro"},
      {"[DESC001]\r\nxMunDescarga=A\r\n[infCTe001001]\r\nchCTe=K\r\n[infEntregaParcial001001]\r\nqtdTotal=x\r\n",
       "[infEntregaParcial001001] qtdTotal=\"x\": não é um número"},
      {"[tot]\r\nqCarga=1.000,5kg\r\n", "[tot] qCarga=\"1.000,5kg\": não é um número"},
      {"[tot]\r\ncUnid=09\r\n", "[tot] cUnid=\"09\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TMDFe m;
    TMDFeIniReader r(&m);
    try {
      r.LerIni(c.ini);
      ADD_FAILURE() << "read: " << c.erro;
    } catch (const foundation::EOrvoException& e) {
      EXPECT_STREQ(e.what(), c.erro);
    }
  }
}

TEST(MDFeIni, AListLongerThanItsGroupIsRefused) {
  TMDFe m;
  PreencherMDFe(m);
  TMDFeXmlWriter(m).GerarXml();
  for (int i = 0; i < 99; ++i) m.rodo.veicReboque.New()->placa = "R";
  EXPECT_NO_THROW(Gravar(m));
  m.rodo.veicReboque.New()->placa = "R";
  EXPECT_THROW(Gravar(m), EOrvoMDFeException);
}

// Each case reads a small text into a new document.
TEST(MDFeIni, LoopsDefaultsAndCodes) {
  const struct {
    const char* nome;
    std::string ini;
    std::function<void(const TMDFe&)> verificar;
  } casos[] = {
      {"only emit", "[emit]\r\nUF=SP\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.cUF, 35);
         EXPECT_EQ(d.Ide.tpEmit, TTpEmitenteMDFe::teTransportadora);
         EXPECT_EQ(d.Ide.modelo, "58");
         EXPECT_EQ(d.Ide.serie, 1);
         EXPECT_EQ(d.Ide.modal, TModalMDFe::moRodoviario);
         EXPECT_EQ(d.Ide.tpTransp, TTransportadorMDFe::ttETC);
         EXPECT_EQ(d.Ide.procEmi, TOrvoProcessoEmissao::peAplicativoContribuinte);
         EXPECT_EQ(d.Ide.verProc, "OrvoMDFe");
         EXPECT_EQ(d.Ide.tpEmis, TOrvoTipoEmissao::teNormal);
         EXPECT_EQ(d.infMDFe.versao, 3.0);
         EXPECT_EQ(d.rodo.veicTracao.tpRod, TTipoRodado::trNaoAplicavel);
         EXPECT_EQ(d.infDoc.infMunDescarga.Count(), 0);
       }},
      {"CNPJCPF wins over CNPJ", "[emit]\r\nCNPJ=1\r\nCNPJCPF=2\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.emit.CNPJCPF, "2"); }},
      {"CNPJ alone", "[emit]\r\nCNPJ=1\r\n", [](const TMDFe& d) { EXPECT_EQ(d.emit.CNPJCPF, "1"); }},
      {"CARR001 with empty xMunCarrega ends", "[CARR001]\r\nxMunCarrega=\r\n[CARR002]\r\nxMunCarrega=B\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.Ide.infMunCarrega.Count(), 0); }},
      {"PERC001 FIM ends", "[PERC001]\r\nUFPer=FIM\r\n[PERC002]\r\nUFPer=SC\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.Ide.infPercurso.Count(), 0); }},
      {"modal 1 reads road", "[ide]\r\nmodal=1\r\n[Rodo]\r\ncodAgPorto=X\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.modal, TModalMDFe::moRodoviario);
         EXPECT_EQ(d.rodo.codAgPorto, "X");
       }},
      {"blank values keep their defaults",
       "[ide]\r\nserie=\r\nnMDF= \r\ndhEmi=\r\n[tot]\r\nvCarga=\r\nqCarga=1.234,5\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.Ide.serie, 1);
         EXPECT_EQ(d.Ide.nMDF, 0);
         EXPECT_EQ(d.Ide.dhEmi, 0);
         EXPECT_EQ(d.tot.vCarga, 0);
         EXPECT_EQ(d.tot.qCarga, 1234.5);
       }},
      {"air without nac", "[ide]\r\nmodal=2\r\n[aereo]\r\nmatr=X\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.aereo.matr, ""); }},
      {"tpNav 1 and tpTransp 2",
       "[ide]\r\nmodal=3\r\ntpTransp=2\r\n[aquav]\r\nirin=I\r\ntpNav=1\r\nnViag=5\r\n[infTermCarreg1]\r\ncTermCarreg=T\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.aquav.tpNav, TTipoNavegacao::tnCabotagem);
         EXPECT_EQ(d.Ide.tpTransp, TTransportadorMDFe::ttTAC);
         EXPECT_EQ(d.aquav.nViagem, "5");
         EXPECT_EQ(d.aquav.infTermCarreg.Count(), 1);
       }},
      {"autXML digits, ISENTO ends",
       "[autXML01]\r\nCNPJCPF=529.982.247-25\r\n[autXML02]\r\nCNPJCPF=ISENTO\r\n[autXML03]\r\nCNPJCPF=1\r\n",
       [](const TMDFe& d) {
         ASSERT_EQ(d.autXML.Count(), 1);
         EXPECT_EQ(d.autXML[0]->CNPJCPF, "52998224725");
       }},
      {"seg counted by its aver", "[seg001]\r\nrespSeg=2\r\n[aver001001]\r\nnAver=A\r\n",
       [](const TMDFe& d) {
         ASSERT_EQ(d.seg.Count(), 1);
         EXPECT_EQ(d.seg[0]->respSeg, TRspSegMDFe::rsTomadorServico);
         EXPECT_EQ(d.seg[0]->aver.Count(), 1);
       }},
      {"no payment without infPag001", "[infPag002]\r\nCNPJCPF=1\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.rodo.infANTT.infPag.Count(), 0); }},
      {"payment: foreign id keeps CNPJCPF empty, Comp001002 ends, instalment only at term",
       "[infPag001]\r\nidEstrangeiro=X\r\nCNPJCPF=1\r\nindPag=0\r\n[Comp001001]\r\nvComp=1\r\n"
       "[Comp001002]\r\nxComp=A\r\n[Comp001003]\r\nvComp=3\r\n[infPrazo001001]\r\nvParcela=1\r\n"
       "[infBanc001]\r\nPIX=P\r\ncodBanco=001\r\n",
       [](const TMDFe& d) {
         const TinfPagCollectionItem& p = *d.rodo.infANTT.infPag[0];
         EXPECT_EQ(p.CNPJCPF, "");
         EXPECT_EQ(p.Comp.Count(), 1);
         EXPECT_EQ(p.infPrazo.Count(), 0);
         EXPECT_EQ(p.infBanc.PIX, "P");
         EXPECT_EQ(p.infBanc.codBanco, "");
       }},
      {"disp001 missing reads valePed001", "[valePed001]\r\nCNPJForn=9\r\nvValePed=1.5\r\n",
       [](const TMDFe& d) {
         ASSERT_EQ(d.rodo.infANTT.valePed.disp.Count(), 1);
         EXPECT_EQ(d.rodo.infANTT.valePed.disp[0]->vValePed, 1.5);
       }},
      {"tractor and trailer owners",
       "[veicTracao]\r\nplaca=A\r\ntpRod=01\r\nCNPJCPF=1\r\n[moto001]\r\nxNome=M\r\n"
       "[reboque01]\r\nplaca=B\r\nCNPJCPF=2\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.rodo.veicTracao.tpRod, TTipoRodado::trTruck);
         EXPECT_EQ(d.rodo.veicTracao.prop.IE, "ISENTO");
         EXPECT_EQ(d.rodo.veicTracao.condutor.Count(), 1);
         EXPECT_EQ(d.rodo.veicReboque[0]->prop.IE, "");
       }},
      {"owner without plate", "[veicTracao]\r\nCNPJCPF=1\r\nRENAVAM=9\r\n[moto001]\r\nxNome=M\r\n",
       [](const TMDFe& d) {
         EXPECT_EQ(d.rodo.veicTracao.prop.CNPJCPF, "1");
         EXPECT_EQ(d.rodo.veicTracao.RENAVAM, "");
         EXPECT_EQ(d.rodo.veicTracao.condutor.Count(), 1);
       }},
      {"date-time comes back at midnight", "[ide]\r\ndhEmi=10/05/2024 14:30\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.Ide.dhEmi, rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0)); }},
      {"DESC001 with empty name ends",
       "[DESC001]\r\nxMunDescarga=\r\n[DESC002]\r\nxMunDescarga=B\r\n",
       [](const TMDFe& d) { EXPECT_EQ(d.infDoc.infMunDescarga.Count(), 0); }},
      {"CT-e, units and defaults of the unloading groups",
       "[DESC001]\r\nxMunDescarga=A\r\n[infCTe001001]\r\nchCTe=K\r\n[infUnidTransp001001001]\r\nidUnidTransp=U\r\n"
       "[infUnidCarga001001001001]\r\nidUnidCarga=C\r\n[lacUnidCarga001001001001001]\r\nnLacre=L\r\n"
       "[infNFe001001]\r\nchNFe=N\r\n",
       [](const TMDFe& d) {
         const TinfMunDescargaCollectionItem& m = *d.infDoc.infMunDescarga[0];
         const TinfCTeCollectionItem& c = *m.infCTe[0];
         EXPECT_EQ(c.indPrestacaoParcial, TIndicadorEx::tieNenhum);
         EXPECT_EQ(c.infEntregaParcial.qtdTotal, 0);
         EXPECT_EQ(c.infUnidTransp[0]->tpUnidTransp, TUnidTransp::utRodoTracao);
         EXPECT_EQ(c.infUnidTransp[0]->infUnidCarga[0]->tpUnidCarga, TUnidCarga::ucContainer);
         EXPECT_EQ(c.infUnidTransp[0]->infUnidCarga[0]->lacUnidCarga[0]->nLacre, "L");
         EXPECT_EQ(m.infNFe[0]->infUnidTransp.Count(), 1) << "shared with CT-e 1";
       }},
  };
  for (const auto& c : casos) {
    TMDFe doc;
    LerTexto(doc, c.ini);
    SCOPED_TRACE(c.nome);
    c.verificar(doc);
  }
}

TEST(MDFeIni, DatesAreDateOnlyOnTheWayOut) {
  TMDFe m;
  PreencherMDFe(m);
  m.Ide.dhEmi = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  TMDFeXmlWriter(m).GerarXml();
  TMDFe lido;
  LerTexto(lido, Gravar(m));
  EXPECT_EQ(lido.Ide.dhEmi, rtl::EncodeDate(2024, 5, 10));

}

TEST(MDFeIni, UnloadingGroupsOnTheWayOut) {
  TMDFe m;
  PreencherMDFe(m);
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.xMunDescarga = "A";
  for (int i = 0; i < 1000; ++i) mun.infCTe.New()->chCTe = "K" + std::to_string(i + 1);
  TMDFeXmlWriter(m).GerarXml();
  const std::string texto = Gravar(m);
  EXPECT_NE(texto.find("[infEntregaParcial001001]\r\nqtdTotal=0\r\nqtdParcial=0\r\n"), std::string::npos);
  EXPECT_NE(texto.find("[infCTe001999]"), std::string::npos);
  EXPECT_NE(texto.find("[infCTe00101000]\r\nchCTe=K1000\r\n"), std::string::npos);
  TMDFe lido;
  LerTexto(lido, texto);
  ASSERT_EQ(lido.infDoc.infMunDescarga.Count(), 1);
  EXPECT_EQ(lido.infDoc.infMunDescarga[0]->infCTe.Count(), 1000);

  // Document 1000 has no names for nested groups.
  m.infDoc.infMunDescarga[0]->infCTe[999]->peri.New()->nONU = "1";
  EXPECT_THROW(Gravar(m), EOrvoMDFeException);
}

// INI read into a new document whose XML, signed, passes the schema.
TEST(MDFeIni, ReadIntoADocumentWhoseXmlIsValid) {
  TMDFe original;
  PreencherTudo(original);
  const std::string texto = Gravar(original);
  TMDFe lido;
  LerTexto(lido, texto);
  lido.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  TMDFeXmlWriter w(lido);
  w.GerarXml();
  lido.infMDFeSupl.qrCodMDFe =
      "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + lido.infMDFe.Id.substr(4) + "&tpAmb=2";
  w.GerarXml();
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const std::string assinado = ssl.Assinar(w.Document().Xml(), "MDFe", "infMDFe");
  const std::filesystem::path esquema =
      testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03/mdfe_v3.00.xsd";
  std::string msg;
  EXPECT_TRUE(ssl.Validar(assinado, esquema.string(), msg)) << msg << "\n" << assinado;
}

}  // namespace
}  // namespace orvo::mdfe
