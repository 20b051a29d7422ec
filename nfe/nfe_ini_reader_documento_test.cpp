// Whole documents from their INI form: an NF-e and an NFC-e read, written by the NF-e
// writer, signed with the test company's certificate, checked against the official schemas
// and verified by xmlsec1; the same form as a file, as text and as one escaped line; and a
// document of another system written by hand as a form and compared with what the XML
// reader reads from its file.
#include <gtest/gtest.h>

#include <string>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_ini_reader.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// An NF-e of the test company (regime normal) to a consumer: a good under ICMS00, a good
// under ICMS60 and a service under ISSQN; transport with a volume and its seal, an invoice
// with one instalment, two payments.
const char* const kNFe = R"([infNFe]
versao=4.00
[Identificacao]
cNF=24681357
natOp=VENDA DE MERCADORIA E SERVIÇO
mod=55
Serie=1
nNF=321
dhEmi=10/03/2025 09:30:00
dhSaiEnt=10/03/2025 10:00:00
tpNF=1
idDest=1
tpImp=1
tpEmis=1
tpAmb=2
finNFe=1
indFinal=1
indPres=1
procEmi=0
verProc=Orvo 1.0
[Emitente]
CNPJ=11222333000181
xNome=EMPRESA DE TESTE LTDA
xFant=ORVO
IE=110042490114
IM=12345
CNAE=4751201
CRT=3
xLgr=RUA DAS FLORES
nro=100
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=01001000
Fone=1133334444
[Destinatario]
CPF=12345678909
xNome=CLIENTE DE TESTE
indIEDest=9
xLgr=AVENIDA BRASIL
nro=2000
xBairro=JARDIM
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=01002000
[Produto001]
cProd=001
cEAN=SEM GTIN
xProd=CAMISETA
NCM=61091000
CFOP=5102
uCom=UN
qCom=2
vUnCom=10
vProd=20
cEANTrib=SEM GTIN
indTot=1
[ICMS001]
orig=0
CST=00
modBC=3
vBC=20
pICMS=18
vICMS=3,60
[PIS001]
CST=01
vBC=20
pPIS=1,65
vPIS=0,33
[COFINS001]
CST=01
vBC=20
pCOFINS=7,6
vCOFINS=1,52
[Produto002]
cProd=002
cEAN=SEM GTIN
xProd=BOLA
NCM=95066200
CFOP=5405
uCom=UN
qCom=1
vUnCom=30
vProd=30
cEANTrib=SEM GTIN
[ICMS002]
orig=0
CST=60
vBCSTRet=0
pST=0
vICMSSTRet=0
[PIS002]
CST=04
[COFINS002]
CST=04
[Produto003]
cProd=003
cEAN=SEM GTIN
xProd=INSTALACAO
NCM=00
CFOP=5933
uCom=UN
qCom=1
vUnCom=50
vProd=50
cEANTrib=SEM GTIN
[ISSQN003]
ValorBase=50
Aliquota=5
ValorISSQN=2,50
MunicipioFatoGerador=3550308
CodigoServico=14.01
indISS=1
indIncentivo=2
[PIS003]
CST=07
[COFINS003]
CST=07
[Total]
vBC=20
vICMS=3,60
vProd=50
vPIS=0,33
vCOFINS=1,52
vNF=100
[ISSQNtot]
vServ=50
vBC=50
vISS=2,50
dCompet=10/03/2025
cRegTrib=6
[Transportador]
modFrete=0
CNPJCPF=11222333000181
xNome=TRANSPORTADORA
IE=ISENTO
xEnder=RUA DO PORTO, 1
xMun=SAO PAULO
UF=SP
Placa=ABC1D23
UFPlaca=SP
RNTC=12345678
[Volume001]
qVol=2
esp=CAIXA
Marca=ORVO
nVol=1-2
pesoL=1,5
pesoB=1,75
[lacres001001]
nLacre=L001
[Fatura]
nFat=321
vOrig=100
vDesc=0
vLiq=100
[Duplicata001]
nDup=001
dVenc=10/04/2025
vDup=100
[pag001]
tpag=15
vPag=60
indPag=1
[pag002]
tpag=01
vPag=40
indPag=0
[DadosAdicionais]
infCpl=OBRIGADO PELA PREFERÊNCIA
[infRespTec]
CNPJ=11222333000181
xContato=SUPORTE
email=suporte@example.com
fone=1133334444
)";

// An NFC-e of the test company under the simple regime: one item CSOSN 102, paid in cash
// and by card, with change.
const char* const kNFCe = R"([Identificacao]
cNF=13572468
natOp=VENDA
mod=65
Serie=2
nNF=55
dhEmi=11/03/2025 18:45:10
tpImp=4
tpAmb=2
indFinal=1
indPres=1
verProc=Orvo 1.0
[Emitente]
CNPJ=11222333000181
xNome=EMPRESA DE TESTE LTDA
IE=110042490114
CRT=1
xLgr=RUA DAS FLORES
nro=100
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=01001000
[Produto001]
cProd=7891000100103
cEAN=7891000100103
xProd=NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL
NCM=19053100
CFOP=5102
uCom=UN
qCom=3
vUnCom=4,99
vProd=14,97
cEANTrib=7891000100103
[ICMS001]
orig=0
CSOSN=102
[PIS001]
CST=49
vBC=0
pPIS=0
vPIS=0
[COFINS001]
CST=49
vBC=0
pCOFINS=0
vCOFINS=0
[Total]
vProd=14,97
vNF=14,97
[Transportador]
modFrete=9
[pag001]
tpag=01
vPag=10
[pag002]
tpag=03
vPag=10
tpIntegra=2
tBand=02
vTroco=5,03
)";

// The form as one line: line breaks as escaped CR LF, every other byte outside ASCII as its
// escaped Windows-1252 byte.
std::string UmaLinhaEscapada(const std::string& ini) {
  std::string linha;
  char hex[8];
  for (size_t i = 0; i < ini.size(); ++i) {
    const auto c = static_cast<unsigned char>(ini[i]);
    if (c == '\n') {
      linha += "\\x0D\\x0A";
    } else if ((c & 0xE0) == 0xC0 && i + 1 < ini.size()) {  // a Latin-1 letter in UTF-8
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(ini[++i]) & 0x3Fu);
      std::snprintf(hex, sizeof hex, "\\x%02X", cp);
      linha += hex;
    } else {
      linha += static_cast<char>(c);
    }
  }
  return linha;
}

class NFeIniReaderDocumento : public ::testing::Test {
 protected:
  void SetUp() override { teste::PrepararAssinaturaDeTeste(ssl); }

  // The document read from the form (text or file name) and its XML, before signing.
  static std::string XmlDoFormulario(TNFe& nfe, const std::string& formulario) {
    TNFeIniReader leitor(&nfe);
    leitor.LerIni(formulario);
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    std::string alertas;
    for (const auto& a : writer.ListaDeAlertas) alertas += a + "\n";
    EXPECT_EQ(alertas, "");
    return writer.Document().Xml();
  }

  // Signs over infNFe, writes again with the signature, and checks the layout's schema of
  // the 4.00 package with the tax-reform groups and the signature.
  void AssinarEConferir(TNFe& nfe) {
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nfe.signature);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();

    std::string msg;
    const auto esquema = SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / "nfe_v4.00.xsd";
    EXPECT_TRUE(ssl.Validar(xml, esquema.string(), msg)) << msg << "\n" << xml;

    WriteFileBytes(dir / "nfe.xml", xml);
    const auto r = teste::VerificarAssinaturaComXmlsec(dir / "nfe.xml", "infNFe");
    EXPECT_EQ(r.status, 0) << r.output;
  }

  // The same form as a file, as text and as one escaped line gives the same XML.
  void ConferirFormas(const std::string& ini) {
    WriteFileBytes(dir / "nota.ini", ini);
    TNFe doArquivo, doTexto, daLinha;
    const std::string xmlArquivo = XmlDoFormulario(doArquivo, (dir / "nota.ini").string());
    EXPECT_EQ(XmlDoFormulario(doTexto, ini), xmlArquivo);
    EXPECT_EQ(XmlDoFormulario(daLinha, UmaLinhaEscapada(ini)), xmlArquivo);
  }

  dfe::TDFeSSL ssl;
  TempDir dir;
};

TEST_F(NFeIniReaderDocumento, NFeOfTheNormalRegime) {
  TNFe nfe;
  TNFeIniReader leitor(&nfe);
  ASSERT_TRUE(leitor.LerIni(kNFe));
  ASSERT_EQ(nfe.Det.Count(), 3);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA DE MERCADORIA E SERVIÇO");
  EXPECT_EQ(nfe.Det[1]->Imposto.ICMS.CST, TCSTIcms::cst60);
  EXPECT_EQ(nfe.Det[2]->Imposto.ISSQN.vISSQN, Currency(2.5));
  EXPECT_EQ(nfe.pag.Count(), 2);
  AssinarEConferir(nfe);
  ConferirFormas(kNFe);
}

TEST_F(NFeIniReaderDocumento, NFCeOfTheSimpleRegime) {
  TNFe nfe;
  TNFeIniReader leitor(&nfe);
  ASSERT_TRUE(leitor.LerIni(kNFCe));
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.Det[0]->Imposto.ICMS.CSOSN, TCSOSNIcms::csosn102);
  EXPECT_EQ(nfe.pag[1]->tBand, TqzdBandeiraCartao::bcMasterCard);
  EXPECT_EQ(nfe.pag.vTroco, Currency(5.03));
  AssinarEConferir(nfe);
  ConferirFormas(kNFCe);
}

// An NFC-e of another system in contingency, its values written by hand as a form.
const char* const kNFCeDeOutroSistema = R"([Identificacao]
cNF=00165439
natOp=VENDA DE MERC. ADQ. E/OU REC. DE TERCEIROS C/ REG. SUB.TRIB.
mod=65
Serie=1
nNF=165439
dhEmi=01/10/2018 07:28:14-04:00
tpNF=1
idDest=1
cMunFG=5108402
tpImp=4
tpEmis=9
tpAmb=2
finNFe=1
indFinal=1
indPres=1
procEmi=0
verProc=PEMAWEB 2.11.0
dhCont=01/10/2018 14:54:34-04:00
xJust=PROBLEMAS TECNICOS
[Emitente]
CNPJ=33657677000156
xNome=PMZ CENTRO NORTE S/A
xFant=PMZ CENTRO NORTE S/A
xLgr=AV. DA FEB (LOT.PONTE NOVA)
nro=1150
xBairro=PONTE NOVA
cMun=2908402
xMun=VARZEA GRANDE
UF=BA
CEP=29115005
cPais=1058
xPais=BRASIL
Fone=02936882500
IE=130796832
IM=8216
CNAE=4530703
CRT=3
[Produto001]
cProd=10015300336
cEAN=7893049207584
xProd=(153 - C2075) -CILINDRO MESTRE DUPLO UN
NCM=87083090
CFOP=5405
uCom=UN
qCom=1,0000
vUnCom=96,2200
vProd=96,22
cEANTrib=7893049207584
uTrib=UN
qTrib=1,0000
vUnTrib=96,2200
indTot=1
vTotTrib=17,32
infAdProd=Valor Aprox. dos Tributos : R$ 17.32
[ICMS001]
orig=0
CST=60
vBCSTRet=0,00
pST=0,00
vICMSSTRet=0,00
vBCFCPSTRet=0,00
pFCPSTRet=0,00
vFCPSTRet=0,00
[PIS001]
CST=04
[COFINS001]
CST=04
[Produto002]
cProd=10029200332
xProd=(292 - BAH0031D) -ROLAMENTO RODA DIANTEIRO SEM ABS UN
NCM=84821090
CFOP=5405
uCom=UN
qCom=1,0000
vUnCom=53,7800
vProd=53,78
uTrib=UN
qTrib=1,0000
vUnTrib=53,7800
indTot=1
vTotTrib=18,43
infAdProd=Valor Aprox. dos Tributos : R$ 18.43
[ICMS002]
orig=0
CST=60
vBCSTRet=0,00
pST=0,00
vICMSSTRet=0,00
vBCFCPSTRet=0,00
pFCPSTRet=0,00
vFCPSTRet=0,00
[PIS002]
CST=01
vBC=53,78
pPIS=1,65
vPIS=0,89
[COFINS002]
CST=01
vBC=53,78
pCOFINS=7,60
vCOFINS=4,09
[Total]
vBC=0,00
vICMS=0,00
vICMSDeson=0,00
vFCP=0,00
vBCST=0,00
vST=0,00
vFCPST=0,00
vFCPSTRet=0,00
vProd=150,00
vFrete=0,00
vSeg=0,00
vDesc=0,00
vII=0,00
vIPI=0,00
vIPIDevol=0,00
vPIS=0,89
vCOFINS=4,09
vOutro=0,00
vNF=150,00
vTotTrib=35,75
[Transportador]
modFrete=9
[pag001]
tpag=04
vPag=150,00
[DadosAdicionais]
infCpl=11899318;422-JERK DIONNY;CLIENTE RECUSOU INFORMAR CPF/CNPJ NO CUPOM
)";

TEST_F(NFeIniReaderDocumento, DocumentOfAnotherSystemMatchesItsXml) {
  TNFe doXml;
  TNFeXmlReader leitorXml(&doXml);
  leitorXml.Arquivo = ReadFileBytes(SharedDataDir() / "samples" / "nfe" / "sped-nfe" / "nfce_sem_qrcode.xml");
  ASSERT_TRUE(leitorXml.LerXml());

  TNFe doIni;
  TNFeIniReader leitorIni(&doIni);
  ASSERT_TRUE(leitorIni.LerIni(kNFCeDeOutroSistema));

  // Field by field where the two readers meet the same values.
  EXPECT_EQ(doIni.Ide.cUF, doXml.Ide.cUF);
  EXPECT_EQ(doIni.Ide.cNF, doXml.Ide.cNF);
  EXPECT_EQ(doIni.Ide.natOp, doXml.Ide.natOp);
  EXPECT_EQ(doIni.Ide.modelo, doXml.Ide.modelo);
  EXPECT_EQ(doIni.Ide.nNF, doXml.Ide.nNF);
  EXPECT_DOUBLE_EQ(doIni.Ide.dEmi, doXml.Ide.dEmi);
  EXPECT_DOUBLE_EQ(doIni.Ide.dhCont, doXml.Ide.dhCont);
  EXPECT_EQ(doIni.Ide.cMunFG, doXml.Ide.cMunFG);
  EXPECT_EQ(doIni.Ide.tpEmis, doXml.Ide.tpEmis);
  EXPECT_EQ(doIni.Ide.tpImp, doXml.Ide.tpImp);
  EXPECT_EQ(doIni.Emit.CNPJCPF, doXml.Emit.CNPJCPF);
  EXPECT_EQ(doIni.Emit.EnderEmit.CEP, doXml.Emit.EnderEmit.CEP);
  EXPECT_EQ(doIni.Emit.EnderEmit.fone, doXml.Emit.EnderEmit.fone);
  ASSERT_EQ(doIni.Det.Count(), doXml.Det.Count());
  for (int i = 0; i < doXml.Det.Count(); ++i) {
    SCOPED_TRACE(i);
    const TDetCollectionItem& a = *doIni.Det[i];
    const TDetCollectionItem& b = *doXml.Det[i];
    EXPECT_EQ(a.Prod.nItem, b.Prod.nItem);
    EXPECT_EQ(a.Prod.cEAN, b.Prod.cEAN);
    EXPECT_EQ(a.Prod.qCom, b.Prod.qCom);
    EXPECT_DOUBLE_EQ(a.Prod.vUnCom, b.Prod.vUnCom);
    EXPECT_EQ(a.Prod.vProd, b.Prod.vProd);
    EXPECT_EQ(a.Imposto.vTotTrib, b.Imposto.vTotTrib);
    EXPECT_EQ(a.Imposto.ICMS.CST, b.Imposto.ICMS.CST);
    EXPECT_EQ(a.Imposto.PIS.CST, b.Imposto.PIS.CST);
    EXPECT_EQ(a.Imposto.COFINS.vCOFINS, b.Imposto.COFINS.vCOFINS);
    EXPECT_EQ(a.infAdProd, b.infAdProd);
  }
  EXPECT_EQ(doIni.Total.ICMSTot.vNF, doXml.Total.ICMSTot.vNF);
  EXPECT_EQ(doIni.Total.ICMSTot.vTotTrib, doXml.Total.ICMSTot.vTotTrib);
  EXPECT_EQ(doIni.Transp.modFrete, doXml.Transp.modFrete);
  ASSERT_EQ(doIni.pag.Count(), doXml.pag.Count());
  EXPECT_EQ(doIni.pag[0]->tPag, doXml.pag[0]->tPag);
  EXPECT_EQ(doIni.InfAdic.infCpl, doXml.InfAdic.infCpl);

  // And every other field at once: both documents written by the NF-e writer. The zone
  // offsets the XML carried and its signature are no part of the form.
  doXml.Ide.dEmiFuso.clear();
  doXml.Ide.dhContFuso.clear();
  doXml.signature = dfe::TSignature();
  TNFeXmlWriter writerIni(doIni), writerXml(doXml);
  writerIni.GerarXml();
  writerXml.GerarXml();
  EXPECT_EQ(writerIni.Document().Xml(), writerXml.Document().Xml());
}

}  // namespace
}  // namespace orvo::nfe
