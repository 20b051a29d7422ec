// The monitor's INI form written from documents the tests build, and read back by the monitor's
// INI reader after the trip through XML and the older reader.
#include "monitor/nfe/escritor_ini_nfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/leitor_ini_nfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfe;
using orvo::rtl::Currency;

// The lines of one section, its header included, up to the next section.
std::string Secao(const std::string& texto, const std::string& nome) {
  const size_t inicio = texto.find("[" + nome + "]\r\n");
  if (inicio == std::string::npos) return "(ausente)";
  const size_t fim = texto.find("\r\n[", inicio);
  return texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim + 2 - inicio);
}

TNFe Documento() {
  TNFe nfe;
  NotaCompleta(nfe);
  return nfe;
}

TEST(EscreverIniNFe, TextStartsWithTheVersionHasNoEmptyLineAndEndsWithTheProtocol) {
  TNFe nfe = Documento();
  nfe.InfAdic.infCpl = "LINHA 1\r\nLINHA 2";
  nfe.procNFe.cStat = 100;
  nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2025, 3, 10, 9, 31, 2, 0);
  const std::string texto = EscreverIniNFe(nfe);
  EXPECT_EQ(texto.rfind("[infNFe]\r\nID=\r\nVersao=4\r\n[Identificacao]\r\n", 0), 0u) << texto.substr(0, 80);
  EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
  // A value holding a line break goes on over the next line, as it stands.
  EXPECT_EQ(Secao(texto, "DadosAdicionais"),
            "[DadosAdicionais]\r\nFisco=DOCUMENTO EMITIDO EM HOMOLOGACAO\r\nComplemento=LINHA 1\r\nLINHA 2\r\n");
  EXPECT_EQ(Secao(texto, "procNFe"),
            "[procNFe]\r\ntpAmb=1\r\nverAplic=\r\nchNFe=\r\ndhRecbto=10/03/2025\r\nnProt=\r\ndigVal=\r\ncStat=100\r\n"
            "xMotivo=\r\n");
  EXPECT_EQ(texto.substr(texto.size() - 10), "xMotivo=\r\n");
}

// The identification, the product and the totals key by key: amounts in their shortest form,
// unit prices with up to 15 digits, dates and times in the Brazilian forms, codes.
TEST(EscreverIniNFe, IdentificationProductAndValues) {
  TNFe nfe = Documento();
  nfe.Ide.hSaiEnt = rtl::EncodeTime(10, 5, 7, 0);
  nfe.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 9, 23, 59, 0, 0);
  TProd& p = nfe.Det[0]->Prod;
  p.qCom = Currency(10.5);
  p.vUnCom = 1.23456789012345;
  p.qTrib = Currency(0.0001);
  p.vUnTrib = 1234567.5;
  p.vDesc = Currency(-2.25);
  nfe.Det[0]->infAdProd = "COR AZUL";
  const std::string texto = EscreverIniNFe(nfe);
  EXPECT_EQ(Secao(texto, "Identificacao"),
            "[Identificacao]\r\ncUF=35\r\nCodigo=24681357\r\nNaturezaOperacao=VENDA\r\nFormaPag=0\r\nModelo=55\r\n"
            "Serie=1\r\nNumero=321\r\nEmissao=10/03/2025\r\nSaida=10/03/2025\r\nhSaiEnt=10:05:07\r\nTipo=1\r\n"
            "CidadeCod=3550308\r\ntpAmb=2\r\ntpImp=1\r\ntpemis=1\r\nFinalidade=1\r\nprocEmi=0\r\nverProc=Orvo 1.0\r\n"
            "dhCont=09/03/2025\r\nxJust=\r\n");
  EXPECT_EQ(Secao(texto, "Produto001"),
            "[Produto001]\r\nnItem=1\r\ninfAdProd=COR AZUL\r\nCodigo=001\r\nEAN=SEM GTIN\r\nDescricao=CAMISETA\r\n"
            "NCM=61091000\r\nEXTIPI=\r\nCFOP=5102\r\nUnidade=UN\r\nQuantidade=10,5\r\nValorUnitario=1,23456789012345\r\n"
            "ValorTotal=20\r\ncEANTrib=SEM GTIN\r\nuTrib=UN\r\nqTrib=0,0001\r\nvUnTrib=1234567,5\r\nvFrete=0\r\nvSeg=0\r\n"
            "ValorDesconto=-2,25\r\nvOutro=0\r\nIndTot=1\r\nxPed=\r\nnItemPed=\r\nvTotTrib=0\r\n");
  EXPECT_EQ(Secao(texto, "ICMS001"),
            "[ICMS001]\r\nOrigem=0\r\nCST=00\r\nCSOSN=\r\nModalidade=3\r\nPercentualReducao=0\r\nValorBase=20\r\n"
            "Aliquota=18\r\nValor=3,6\r\nModalidadeST=0\r\nPercentualMargemST=0\r\nPercentualReducaoST=0\r\n"
            "ValorBaseST=0\r\nAliquotaST=0\r\nValorST=0\r\nUFST=\r\npBCOp=0\r\nvBCSTRet=0\r\nvICMSSTRet=0\r\n"
            "motDesICMS=1\r\npCredSN=0\r\nvCredICMSSN=0\r\nvBCSTDest=0\r\nvICMSSTDest=0\r\n");
  EXPECT_NE(texto.find("\r\nValorNota=20\r\nvTotTrib=5,45\r\nValorServicos=0\r\n"), std::string::npos);
}

// A layout 3.00 or later document has its exit time in the exit date-time, not in hSaiEnt:
// that time is the one written, so that the form sent back leaves at the same moment.
TEST(EscreverIniNFe, TheExitTimeOfTheExitDateTimeIsWrittenWhenTheOlderFieldIsEmpty) {
  TNFe nfe = Documento();
  nfe.Ide.dSaiEnt = rtl::EncodeDateTime(2018, 9, 25, 15, 14, 0, 0);
  nfe.Ide.hSaiEnt = 0;
  EXPECT_NE(EscreverIniNFe(nfe).find("\r\nSaida=25/09/2018\r\nhSaiEnt=15:14:00\r\n"), std::string::npos);
}

// Which sections an item writes, and with which keys.
TEST(EscreverIniNFe, ItemSectionsByWhatTheItemHolds) {
  struct Caso {
    const char* nome;
    std::function<void(TDetCollectionItem&)> preparar;
    const char* secao;
    const char* esperado;  // "(ausente)" when the section is not written
  } casos[] = {
      {"PIS 04", [](TDetCollectionItem& d) { d.Imposto.PIS.CST = TCSTPis::pis04; }, "PIS001", "[PIS001]\r\nCST=04\r\n"},
      {"PIS 03",
       [](TDetCollectionItem& d) {
         d.Imposto.PIS.CST = TCSTPis::pis03;
         d.Imposto.PIS.qBCProd = Currency(2);
         d.Imposto.PIS.vAliqProd = Currency(0.5);
         d.Imposto.PIS.vPIS = Currency(1);
       },
       "PIS001", "[PIS001]\r\nCST=03\r\nQuantidade=2\r\nValorAliquota=0,5\r\nValor=1\r\n"},
      {"PIS 99", [](TDetCollectionItem& d) { d.Imposto.PIS.CST = TCSTPis::pis99; }, "PIS001",
       "[PIS001]\r\nCST=99\r\nValorBase=20\r\nAliquota=1,65\r\nQuantidade=0\r\nValorAliquota=0\r\nValor=0,33\r\n"},
      {"COFINS 01", [](TDetCollectionItem&) {}, "COFINS001",
       "[COFINS001]\r\nCST=01\r\nValorBase=20\r\nAliquota=7,6\r\nValor=1,52\r\n"},
      {"COFINS 49", [](TDetCollectionItem& d) { d.Imposto.COFINS.CST = TCSTCofins::cof49; }, "COFINS001",
       "[COFINS001]\r\nCST=49\r\n"},
      {"vehicle",
       [](TDetCollectionItem& d) {
         d.Prod.veicProd.chassi = "9BWZZZ377VT004251";
         d.Prod.veicProd.Cilin = "1598";
         d.Prod.veicProd.CMT = "1,5000";
         d.Prod.veicProd.anoMod = 2024;
       },
       "Veiculo001",
       "[Veiculo001]\r\ntpOP=1\r\nChassi=9BWZZZ377VT004251\r\ncCor=\r\nxCor=\r\npot=\r\nCM3=1598\r\nCilin=1598\r\n"
       "pesoL=\r\npesoB=\r\nnSerie=\r\ntpComb=\r\nnMotor=\r\nCMKG=1,5000\r\nCMT=1,5000\r\ndist=\r\nanoMod=2024\r\n"
       "anoFab=0\r\ntpPint=\r\ntpVeic=0\r\nespVeic=0\r\nVIN=\r\ncondVeic=1\r\ncMod=\r\ncCorDENATRAN=\r\nlota=0\r\n"
       "tpRest=0\r\n"},
      {"no chassis", [](TDetCollectionItem& d) { d.Prod.veicProd.Cilin = "1598"; }, "Veiculo001", "(ausente)"},
      {"fuel code 0", [](TDetCollectionItem& d) { d.Prod.comb.CODIF = "123"; }, "Combustivel001", "(ausente)"},
      {"fuel code 0, no CIDE", [](TDetCollectionItem& d) { d.Prod.comb.CIDE.vCIDE = Currency(1); }, "CIDE001",
       "(ausente)"},
      {"fuel",
       [](TDetCollectionItem& d) {
         d.Prod.comb.cProdANP = 210203001;
         d.Prod.comb.UFcons = "SP";
         d.Prod.comb.ICMS.vICMS = Currency(1);
       },
       "CIDE001", "[CIDE001]\r\nqBCprod=0\r\nvAliqProd=0\r\nvCIDE=0\r\n"},
      {"fuel, layout 4.00", [](TDetCollectionItem& d) { d.Prod.comb.cProdANP = 210203001; }, "ICMSComb001",
       "(ausente)"},
      {"first declaration without number",
       [](TDetCollectionItem& d) {
         d.Prod.DI.New();
         d.Prod.DI.New()->nDi = "DI-2";
       },
       "DI001001", "(ausente)"},
      {"declaration and addition",
       [](TDetCollectionItem& d) {
         TDICollectionItem& di = *d.Prod.DI.New();
         di.nDi = "DI-1";
         di.dDi = rtl::EncodeDate(2025, 2, 1);
         TAdiCollectionItem& adi = *di.adi.New();
         adi.nAdicao = 1;
         adi.nSeqAdi = 2;
         adi.vDescDI = Currency(0.75);
       },
       "LADI001001001",
       "[LADI001001001]\r\nNumeroAdicao=1\r\nnSeqAdi=2\r\nCodigoFabricante=\r\nDescontoADI=0,75\r\n"},
      {"no IPI amounts", [](TDetCollectionItem& d) { d.Imposto.IPI.cEnq = "999"; }, "IPI001", "(ausente)"},
      {"IPI by quantity", [](TDetCollectionItem& d) { d.Imposto.IPI.qUnid = Currency(3); }, "IPI001",
       "[IPI001]\r\nCST=00\r\nClasseEnquadramento=\r\nCNPJProdutor=\r\nCodigoSeloIPI=\r\nQuantidadeSelos=0\r\n"
       "CodigoEnquadramento=\r\nValorBase=0\r\nQuantidade=3\r\nValorUnidade=0\r\nAliquota=0\r\nValor=0\r\n"},
      {"service",
       [](TDetCollectionItem& d) {
         d.Imposto.ISSQN.vBC = Currency(100);
         d.Imposto.ISSQN.vAliq = Currency(5);
         d.Imposto.ISSQN.cMunFG = 3550308;
         d.Imposto.ISSQN.cListServ = "14.01";
       },
       "ISSQN001",
       "[ISSQN001]\r\nValorBase=100\r\nAliquota=5\r\nValorISSQN=0\r\nMunicipioFatoGerador=3550308\r\n"
       "CodigoServico=14.01\r\ncSitTrib=\r\n"},
  };
  for (const Caso& c : casos) {
    TNFe nfe = Documento();
    c.preparar(*nfe.Det[0]);
    EXPECT_EQ(Secao(EscreverIniNFe(nfe), c.secao), c.esperado) << c.nome;
  }
}

// A reference of no kind uses up its number; so does an instalment without a number, which
// is still written.
TEST(EscreverIniNFe, NumberedSectionsKeepThePositionOfEveryEntry) {
  TNFe nfe = Documento();
  nfe.Ide.NFref.New();
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000003211246813570";
  TRefECF& ecf = nfe.Ide.NFref.New()->RefECF;
  ecf.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.nECF = "001";
  ecf.nCOO = "000123";
  nfe.Cobr.Dup.New();
  nfe.Transp.Vol[0]->Lacres.New();
  const std::string texto = EscreverIniNFe(nfe);
  EXPECT_EQ(Secao(texto, "NFRef001"), "(ausente)");
  EXPECT_EQ(Secao(texto, "NFRef002"), "[NFRef002]\r\nTipo=NFe\r\nrefNFe=35250311222333000181550010000003211246813570\r\n");
  EXPECT_EQ(Secao(texto, "NFRef003"), "[NFRef003]\r\nTipo=ECF\r\nmodelo=2D\r\nnECF=001\r\nnCOO=000123\r\n");
  EXPECT_EQ(Secao(texto, "Duplicata002"), "[Duplicata002]\r\nNumero=\r\nDataVencimento=30/12/1899\r\nValor=0\r\n");
  EXPECT_EQ(Secao(texto, "Lacre001003"), "[Lacre001003]\r\nnLacre=\r\n");
  EXPECT_EQ(Secao(texto, "Volume001"),
            "[Volume001]\r\nQuantidade=2\r\nEspecie=CAIXA\r\nMarca=ORVO\r\nNumeracao=1-2\r\nPesoLiquido=1,5\r\n"
            "PesoBruto=1,75\r\n");
}

// ---- Back through the reader ------------------------------------------------------------------

std::string Valor(Currency v) { return std::to_string(v.Escalado()); }
std::string Real(double v) { return rtl::FloatToStr(v, rtl::BrazilianFormatSettings()); }
std::string Dia(rtl::TDateTime d) { return rtl::DateToStr(d, rtl::BrazilianFormatSettings()); }

// What the shared documents leave out and both sides of the form cover: references of every
// kind, pick-up and delivery places, an IPI, PIS by quantity and COFINS of both kinds, withheld
// taxes, a purchase and the sugar-cane supply.
void ReferenciasLocaisECana(TNFe& nfe) {
  TIde& ide = nfe.Ide;
  ide.finNFe = TqzdFinalidadeNFe::fnComplementar;
  ide.NFref.New()->refNFe = "35250311222333000181550010000003201246813574";
  TRefNF& nf = ide.NFref.New()->RefNF;
  nf.cUF = 35;
  nf.AAMM = "2501";
  nf.CNPJ = "11222333000181";
  nf.modelo = 1;
  nf.serie = 2;
  nf.nNF = 345;
  TRefNFP& nfp = ide.NFref.New()->RefNFP;
  nfp.cUF = 41;
  nfp.AAMM = "2502";
  nfp.CNPJCPF = "12345678909";
  nfp.IE = "ISENTO";
  nfp.modelo = "04";
  nfp.serie = 3;
  nfp.nNF = 456;
  ide.NFref.New()->refCTe = "35250311222333000181570010000000011000000011";
  TRefECF& ecf = ide.NFref.New()->RefECF;
  ecf.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.nECF = "001";
  ecf.nCOO = "000123";

  nfe.Emit.xFant = "LOJA TESTE";
  nfe.Emit.IM = "12345";
  nfe.Emit.CNAE = "4781400";
  nfe.Emit.EnderEmit.xCpl = "SALA 2";
  nfe.Emit.EnderEmit.fone = "1133334444";
  nfe.Dest.Email = "cliente@example.com";
  nfe.Dest.EnderDest.xCpl = "APTO 3";
  for (TLocal* local : {static_cast<TLocal*>(&nfe.Retirada), static_cast<TLocal*>(&nfe.Entrega)}) {
    local->CNPJCPF = "11222333000181";
    local->xLgr = "RUA B";
    local->nro = "10";
    local->xBairro = "CENTRO";
    local->cMun = 3548500;
    local->xMun = "SANTOS";
    local->UF = "SP";
  }

  TDetCollectionItem& d1 = *nfe.Det[0];
  d1.infAdProd = "ITEM COM IPI";
  d1.Prod.xPed = "PED-9";
  d1.Prod.nItemPed = "7";
  d1.Prod.vFrete = Currency(1.5);
  d1.Prod.vOutro = Currency(0.25);
  d1.Imposto.IPI.CST = TqzdCstIpi::ipi50;
  d1.Imposto.IPI.cEnq = "999";
  d1.Imposto.IPI.vBC = Currency(20);
  d1.Imposto.IPI.pIPI = Currency(10);
  d1.Imposto.IPI.vIPI = Currency(2);

  TDetCollectionItem& d2 = NovoItem(nfe);
  d2.Prod.vUnCom = 1234.5678901;
  d2.Imposto.PIS.CST = TCSTPis::pis03;
  d2.Imposto.PIS.vBC = Currency(0);
  d2.Imposto.PIS.pPIS = Currency(0);
  d2.Imposto.PIS.qBCProd = Currency(2);
  d2.Imposto.PIS.vAliqProd = Currency(0.5);
  d2.Imposto.PIS.vPIS = Currency(1);
  d2.Imposto.COFINS.CST = TCSTCofins::cof99;

  nfe.Total.retTrib.vRetPIS = Currency(0.13);
  nfe.Total.retTrib.vIRRF = Currency(1.5);
  nfe.compra.xNEmp = "EMP-1";
  nfe.compra.xPed = "PED-1";
  nfe.compra.xCont = "CONT-1";
  Tcana& cana = nfe.cana;
  cana.safra = "2024/2025";
  cana.ref = "03/2025";
  cana.qTotMes = 1250.125;
  cana.qTotAnt = 100;
  cana.qTotGer = 1350.125;
  cana.vFor = Currency(5000);
  cana.vTotDed = Currency(50);
  cana.vLiqFor = Currency(4950);
  TForDiaCollectionItem& dia = *cana.fordia.New();
  dia.dia = 5;
  dia.qtde = Currency(10.5);
  TDeducCollectionItem& ded = *cana.deduc.New();
  ded.xDed = "FRETE";
  ded.vDed = Currency(50);
}

// The document written as XML and read by the older reader, then written in the INI form and read
// back by the monitor's INI reader, keeps every value both sides of the form cover. The XML of a
// 4.00 document carries neither the payment indicator of the identification nor the older
// export keys, and a producer's invoice model travels as a number: those few values are
// compared with the document the older reader made only.
TEST(ConverterNFeParaIni, ValuesSurviveTheTripThroughTheIniReader) {
  using Campo = std::function<std::string(const TNFe&)>;
  const struct {
    const char* nome;
    Campo campo;
    bool comoOriginal = true;  // the XML carries it as the test set it
  } campos[] = {
      {"natOp", [](const TNFe& n) { return n.Ide.natOp; }},
      {"indPag", [](const TNFe& n) { return IndicadorPagamentoToText(n.Ide.indPag); }, false},
      {"modelo", [](const TNFe& n) { return std::to_string(n.Ide.modelo); }},
      {"serie", [](const TNFe& n) { return std::to_string(n.Ide.serie); }},
      {"nNF", [](const TNFe& n) { return std::to_string(n.Ide.nNF); }},
      {"dEmi", [](const TNFe& n) { return Dia(n.Ide.dEmi); }},
      {"dSaiEnt", [](const TNFe& n) { return Dia(n.Ide.dSaiEnt); }},
      {"tpNF", [](const TNFe& n) { return dfe::TipoNFeParaCodigo(n.Ide.tpNF); }},
      {"tpImp", [](const TNFe& n) { return dfe::TipoImpressaoParaCodigo(n.Ide.tpImp); }},
      {"tpEmis", [](const TNFe& n) { return dfe::TipoEmissaoParaCodigo(n.Ide.tpEmis); }},
      {"finNFe", [](const TNFe& n) { return FinNFeToText(n.Ide.finNFe); }},
      {"procEmi", [](const TNFe& n) { return dfe::ProcessoEmissaoParaCodigo(n.Ide.procEmi); }},
      {"verProc", [](const TNFe& n) { return n.Ide.verProc; }},
      {"NFref", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Ide.NFref.Count(); ++i) {
           const TNFrefCollectionItem& f = *n.Ide.NFref[i];
           r += f.refNFe + "|" + std::to_string(f.RefNF.cUF) + f.RefNF.AAMM + f.RefNF.CNPJ +
                std::to_string(f.RefNF.modelo) + std::to_string(f.RefNF.serie) + std::to_string(f.RefNF.nNF) + "|" +
                std::to_string(f.RefNFP.cUF) + f.RefNFP.AAMM + f.RefNFP.CNPJCPF + f.RefNFP.IE + f.RefNFP.modelo +
                std::to_string(f.RefNFP.serie) + std::to_string(f.RefNFP.nNF) + "|" + f.refCTe + "|" +
                f.RefECF.nECF + f.RefECF.nCOO + ";";
         }
         return r;
       },
       false},
      {"Emit", [](const TNFe& n) {
         const TEmit& e = n.Emit;
         const TEndereco& a = e.EnderEmit;
         return e.CNPJCPF + "|" + e.xNome + "|" + e.xFant + "|" + e.IE + "|" + e.IEST + "|" + e.IM + "|" + e.CNAE +
                "|" + CRTNFeToText(e.CRT) + "|" + a.xLgr + "|" + a.nro + "|" + a.xCpl + "|" + a.xBairro + "|" +
                std::to_string(a.cMun) + "|" + a.xMun + "|" + a.UF + "|" + std::to_string(a.CEP) + "|" +
                std::to_string(a.cPais) + "|" + a.xPais + "|" + a.fone;
       }},
      {"Dest", [](const TNFe& n) {
         const TDest& d = n.Dest;
         const TEndereco& a = d.EnderDest;
         return d.CNPJCPF + "|" + d.idEstrangeiro + "|" + d.xNome + "|" + d.IE + "|" + d.ISUF + "|" + d.Email + "|" +
                a.xLgr + "|" + a.nro +
                "|" + a.xCpl + "|" + a.xBairro + "|" + std::to_string(a.cMun) + "|" + a.xMun + "|" + a.UF + "|" +
                std::to_string(a.CEP) + "|" + std::to_string(a.cPais) + "|" + a.xPais + "|" + a.fone;
       }},
      {"Retirada, Entrega", [](const TNFe& n) {
         std::string r;
         for (const TLocal* l : {static_cast<const TLocal*>(&n.Retirada), static_cast<const TLocal*>(&n.Entrega)})
           r += l->CNPJCPF + "|" + l->xLgr + "|" + l->nro + "|" + l->xCpl + "|" + l->xBairro + "|" +
                std::to_string(l->cMun) + "|" + l->xMun + "|" + l->UF + ";";
         return r;
       }},
      // An empty order item number reads back as 0.
      {"items", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TDetCollectionItem& d = *n.Det[i];
           const TProd& p = d.Prod;
           r += d.infAdProd + "|" + p.cProd + "|" + p.cEAN + "|" + p.xProd + "|" + p.NCM + "|" + p.EXTIPI + "|" +
                p.CFOP + "|" + p.uCom + "|" + Valor(p.qCom) + "|" + Real(p.vUnCom) + "|" + Valor(p.vProd) + "|" +
                p.cEANTrib + "|" + p.uTrib + "|" + Valor(p.qTrib) + "|" + Real(p.vUnTrib) + "|" + Valor(p.vFrete) +
                "|" + Valor(p.vSeg) + "|" + Valor(p.vDesc) + "|" + Valor(p.vOutro) + "|" + IndTotToText(p.IndTot) +
                "|" + p.xPed + "|" + (p.nItemPed.empty() ? "0" : p.nItemPed) + "|" + Valor(d.Imposto.vTotTrib) + ";";
         }
         return r;
       }},
      {"import declarations", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i)
           for (int j = 0; j < n.Det[i]->Prod.DI.Count(); ++j) {
             const TDICollectionItem& di = *n.Det[i]->Prod.DI[j];
             r += di.nDi + "|" + Dia(di.dDi) + "|" + di.xLocDesemb + "|" + di.UFDesemb + "|" + Dia(di.dDesemb) + "|" +
                  di.cExportador;
             for (int k = 0; k < di.adi.Count(); ++k)
               r += "|" + std::to_string(di.adi[k]->nAdicao) + "|" + std::to_string(di.adi[k]->nSeqAdi) + "|" +
                    di.adi[k]->cFabricante + "|" + Valor(di.adi[k]->vDescDI);
             r += ";";
           }
         return r;
       }},
      {"weapons", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i)
           for (int j = 0; j < n.Det[i]->Prod.arma.Count(); ++j) {
             const TArmaCollectionItem& a = *n.Det[i]->Prod.arma[j];
             r += TpArmaToText(a.tpArma) + "|" + a.nSerie + "|" + a.nCano + "|" + a.descr + ";";
           }
         return r;
       }},
      {"vehicles", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TveicProd& v = n.Det[i]->Prod.veicProd;
           r += TpOPToText(v.tpOP) + "|" + v.chassi + "|" + v.cCor + "|" + v.xCor + "|" + v.pot + "|" + v.Cilin + "|" +
                v.pesoL + "|" + v.pesoB + "|" + v.nSerie + "|" + v.tpComb + "|" + v.nMotor + "|" + v.CMT + "|" +
                v.dist + "|" + std::to_string(v.anoMod) + "|" + std::to_string(v.anoFab) + "|" + v.tpPint + "|" +
                std::to_string(v.tpVeic) + "|" + std::to_string(v.espVeic) + "|" + v.VIN + "|" +
                CondVeicToText(v.condVeic) + "|" + v.cMod + "|" + v.cCorDENATRAN + "|" + std::to_string(v.lota) +
                "|" + std::to_string(v.tpRest) + ";";
         }
         return r;
       }},
      {"fuel", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TComb& c = n.Det[i]->Prod.comb;
           r += std::to_string(c.cProdANP) + "|" + c.CODIF + "|" + Valor(c.qTemp) + "|" + c.UFcons + "|" +
                Valor(c.CIDE.qBCProd) + "|" + Valor(c.CIDE.vAliqProd) + "|" + Valor(c.CIDE.vCIDE) + ";";
         }
         return r;
       }},
      // The XML holds only the fields of each ICMS situation's group.
      {"ICMS", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TICMS& c = n.Det[i]->Imposto.ICMS;
           r += dfe::OrigemMercadoriaParaCodigo(c.orig) + "|" + dfe::CSTIcmsParaCodigo(c.CST) + "|" +
                dfe::CSOSNIcmsParaCodigo(c.CSOSN) + "|" + ModBCToText(c.modBC) + "|" + Valor(c.pRedBC) + "|" +
                Valor(c.vBC) + "|" + Valor(c.pICMS) + "|" + Valor(c.vICMS) + "|" + ModBCSTToText(c.modBCST) + "|" +
                Valor(c.pMVAST) + "|" + Valor(c.pRedBCST) + "|" + Valor(c.vBCST) + "|" + Valor(c.pICMSST) + "|" +
                Valor(c.vICMSST) + "|" + c.UFST + "|" + Valor(c.pBCOp) + "|" + Valor(c.vBCSTRet) + "|" +
                Valor(c.vICMSSTRet) + "|" + MotDesICMSToText(c.motDesICMS) + "|" + Valor(c.pCredSN) + "|" +
                Valor(c.vCredICMSSN) + "|" + Valor(c.vBCSTDest) + "|" + Valor(c.vICMSSTDest) + ";";
         }
         return r;
       },
       false},
      {"IPI, II", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TIPI& p = n.Det[i]->Imposto.IPI;
           const TII& ii = n.Det[i]->Imposto.II;
           r += CSTIPIToText(p.CST) + "|" + p.cEnq + "|" + Valor(p.vBC) + "|" + Valor(p.pIPI) + "|" + Valor(p.vIPI) +
                "|" + Valor(ii.vBc) + "|" + Valor(ii.vDespAdu) + "|" + Valor(ii.vII) + "|" + Valor(ii.vIOF) + ";";
         }
         return r;
       }},
      {"PIS, COFINS", [](const TNFe& n) {
         std::string r;
         for (int i = 0; i < n.Det.Count(); ++i) {
           const TPIS& p = n.Det[i]->Imposto.PIS;
           const TCOFINS& c = n.Det[i]->Imposto.COFINS;
           r += dfe::CSTPisParaCodigo(p.CST) + "|" + Valor(p.vBC) + "|" + Valor(p.pPIS) + "|" + Valor(p.qBCProd) + "|" +
                Valor(p.vAliqProd) + "|" + Valor(p.vPIS) + "|" + dfe::CSTCofinsParaCodigo(c.CST) + "|" + Valor(c.vBC) +
                "|" + Valor(c.pCOFINS) + "|" + Valor(c.qBCProd) + "|" + Valor(c.vAliqProd) + "|" + Valor(c.vCOFINS) +
                ";";
         }
         return r;
       }},
      {"totals", [](const TNFe& n) {
         const TICMSTot& t = n.Total.ICMSTot;
         const TretTrib& r = n.Total.retTrib;
         return Valor(t.vBC) + "|" + Valor(t.vICMS) + "|" + Valor(t.vBCST) + "|" + Valor(t.vST) + "|" + Valor(t.vProd) +
                "|" + Valor(t.vFrete) + "|" + Valor(t.vSeg) + "|" + Valor(t.vDesc) + "|" + Valor(t.vII) + "|" +
                Valor(t.vIPI) + "|" + Valor(t.vPIS) + "|" + Valor(t.vCOFINS) + "|" + Valor(t.vOutro) + "|" +
                Valor(t.vNF) + "|" + Valor(t.vTotTrib) + "|" + Valor(r.vRetPIS) + "|" + Valor(r.vRetCOFINS) + "|" +
                Valor(r.vRetCSLL) + "|" + Valor(r.vBCIRRF) + "|" + Valor(r.vIRRF) + "|" + Valor(r.vBCRetPrev) + "|" +
                Valor(r.vRetPrev);
       }},
      {"transport", [](const TNFe& n) {
         const TTransp& t = n.Transp;
         std::string r = ModFreteToText(t.modFrete) + "|" + t.Transporta.CNPJCPF + "|" + t.Transporta.xNome + "|" +
                         t.Transporta.IE + "|" + t.Transporta.xEnder + "|" + t.Transporta.xMun + "|" + t.Transporta.UF +
                         "|" + Valor(t.retTransp.vServ) + "|" + Valor(t.retTransp.vBCRet) + "|" +
                         Valor(t.retTransp.pICMSRet) + "|" + Valor(t.retTransp.vICMSRet) + "|" + t.retTransp.CFOP + "|" +
                         std::to_string(t.retTransp.cMunFG) + "|" + t.veicTransp.placa + "|" + t.veicTransp.UF + "|" +
                         t.veicTransp.RNTC + "|" + t.vagao + "|" + t.balsa + ";";
         for (int i = 0; i < t.Reboque.Count(); ++i) r += t.Reboque[i]->placa + t.Reboque[i]->UF + t.Reboque[i]->RNTC + ";";
         for (int i = 0; i < t.Vol.Count(); ++i) {
           const TVolCollectionItem& v = *t.Vol[i];
           r += std::to_string(v.qVol) + "|" + v.esp + "|" + v.marca + "|" + v.nVol + "|" + Valor(v.pesoL) + "|" +
                Valor(v.pesoB);
           for (int j = 0; j < v.Lacres.Count(); ++j) r += "|" + v.Lacres[j]->nLacre;
           r += ";";
         }
         return r;
       }},
      // The reader numbers the invoice after its instalments.
      {"billing", [](const TNFe& n) {
         std::string r = Valor(n.Cobr.Fat.vDesc) + ";";
         for (int i = 0; i < n.Cobr.Dup.Count(); ++i)
           r += n.Cobr.Dup[i]->nDup + "|" + Dia(n.Cobr.Dup[i]->dVenc) + "|" + Valor(n.Cobr.Dup[i]->vDup) + ";";
         return r;
       }},
      {"additional information", [](const TNFe& n) {
         const TInfAdic& a = n.InfAdic;
         std::string r = a.infAdFisco + "|" + a.infCpl + ";";
         for (int i = 0; i < a.obsCont.Count(); ++i) r += a.obsCont[i]->xCampo + "=" + a.obsCont[i]->xTexto + ";";
         for (int i = 0; i < a.obsFisco.Count(); ++i) r += a.obsFisco[i]->xCampo + "=" + a.obsFisco[i]->xTexto + ";";
         for (int i = 0; i < a.procRef.Count(); ++i) r += a.procRef[i]->nProc + "=" + IndProcToText(a.procRef[i]->indProc) + ";";
         return r;
       }},
      {"export", [](const TNFe& n) { return n.exporta.UFembarq + "|" + n.exporta.xLocEmbarq; }, false},
      {"purchase", [](const TNFe& n) { return n.compra.xNEmp + "|" + n.compra.xPed + "|" + n.compra.xCont; }},
      {"sugar cane", [](const TNFe& n) {
         const Tcana& c = n.cana;
         std::string r = c.safra + "|" + c.ref + "|" + Real(c.qTotMes) + "|" + Real(c.qTotAnt) + "|" + Real(c.qTotGer) +
                         "|" + Valor(c.vFor) + "|" + Valor(c.vTotDed) + "|" + Valor(c.vLiqFor) + ";";
         for (int i = 0; i < c.fordia.Count(); ++i)
           r += std::to_string(c.fordia[i]->dia) + "=" + Valor(c.fordia[i]->qtde) + ";";
         for (int i = 0; i < c.deduc.Count(); ++i) r += c.deduc[i]->xDed + "=" + Valor(c.deduc[i]->vDed) + ";";
         return r;
       }},
  };

  const struct {
    const char* nome;
    std::function<void(TNFe&)> montar;
  } documentos[] = {
      {"completa", [](TNFe&) {}},
      // A buyer abroad is named by its foreign id, with no CNPJ or CPF.
      {"comprador estrangeiro", [](TNFe& n) {
         n.Dest.CNPJCPF.clear();
         n.Dest.idEstrangeiro = "PAS123456X";
         n.Dest.IE.clear();
       }},
      {"referências, locais e cana", ReferenciasLocaisECana},
      {"importação", Importacao},
      {"veículo, medicamento e arma", VeiculoMedicamentoEArma},
      {"combustível", ItemDeCombustivel},
      {"regime normal", GruposDoRegimeNormal},
      {"simples", GruposDoSimples},
  };
  orvo::testing::TempDir dir;
  const std::string pasta = PastaDoPrograma();
  DefinirPastaDoPrograma(dir.path().string() + "/");
  for (const auto& d : documentos) {
    TOrvoNFe componente;
    std::string xml;
    TNFe original;
    {
      NotaFiscal& nota = *componente.NotasFiscais().Add();
      NotaCompleta(nota.NFe());
      nota.NFe().Transp.retTransp.CFOP = "5352";  // the layout's CFOP is digits only
      d.montar(nota.NFe());
      xml = nota.GerarXML();
      original = nota.NFe();
    }
    const std::string ini = ConverterNFeParaIni(xml, componente);
    const TNFe carregado = componente.NotasFiscais()[0]->NFe();
    TControlesConfiguracao controles;
    LerIniNFe(ini, componente, controles);
    ASSERT_EQ(componente.NotasFiscais().Count(), 1) << d.nome;
    const TNFe& lido = componente.NotasFiscais()[0]->NFe();
    for (const auto& c : campos) {
      EXPECT_EQ(c.campo(lido), c.campo(carregado)) << d.nome << ": " << c.nome;
      if (c.comoOriginal) {
        EXPECT_EQ(c.campo(carregado), c.campo(original)) << d.nome << ": " << c.nome;
      }
    }
  }
  DefinirPastaDoPrograma(pasta);
}

}  // namespace
}  // namespace orvo::monitor
