// cte/ini/cte_ini_reader_test.cpp — the CT-e INI text form read into the model: one hand-made
// text per model and type checked path by path and then written as XML, signed and validated
// against the official schemas; tables of the syntax, the value forms, the numbered families
// and their limits, the errors, the defaults and section sets, the names the form's writer
// uses, and the text codings of files.
#include "cte/ini/cte_ini_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cte/ini/cte_ini_formulario.h"
#include "cte/model/cte_classes.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

// ---- Keys and value texts ----------------------------------------------------------------------

// The modulo-11 check digit of the first 43 digits, computed here on its own.
int DigitoVerificador(const std::string& chave43) {
  int soma = 0;
  int peso = 2;
  for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// A valid key of a document of the issuer, of the model given.
std::string Chave(int modelo, int numero) {
  char base[44];
  std::snprintf(base, sizeof base, "24210231626841000132%02d001%09d174640125", modelo, numero);
  return std::string(base) + std::to_string(DigitoVerificador(base));
}

std::string Num(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.4f", v);
  return t;
}
std::string Num(rtl::Currency v) { return Num(v.ToDouble()); }
std::string Dia(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

// A path of the model, the value read there and the one expected.
struct Valor {
  std::string caminho;
  std::string lido;
  std::string esperado;
};

void Conferir(const std::vector<Valor>& valores, const std::string& documento) {
  for (const Valor& v : valores) EXPECT_EQ(v.lido, v.esperado) << documento << ": " << v.caminho;
}

TCTe& Ler(TCTe& cte, const std::string& texto, TVersaoCTe versao = TVersaoCTe::ve400) {
  TCTeIniReader leitor(&cte);
  leitor.VersaoDF = versao;
  leitor.Ambiente = 2;
  leitor.tpEmis = 1;
  EXPECT_TRUE(leitor.LerIni(texto));
  return cte;
}

// ---- The hand-made texts -----------------------------------------------------------------------

const std::string kEmit = R"(
[emit]
CNPJ=31626841000132
IE=205015425
xNome=R J T DOS SANTOS COM E REPRESENTACOES EIRELI
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
fone=(84) 3321-6364
CRT=3
[infRespTec]
CNPJ=22545265000108
xContato=SUPORTE TECNICO
email=suporte@exemplo.com.br
fone=4635230686
)";

const std::string kRemDest = R"(
[rem]
CNPJCPF=31626841000132
IE=205015425
xNome=R J T DOS SANTOS COMERCIO
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
[Dest]
CNPJCPF=01318353000105
xNome=L T DE SOUSA E CIA LTDA
xLgr=AVENIDA CAPITAO CASTRO
nro=3000
xBairro=CENTRO
cMun=1100304
xMun=VILHENA
CEP=76980000
UF=RO
)";

const std::string kTomador = R"(
[toma]
CNPJCPF=12345678909
indIEToma=9
xNome=JOSE DA SILVA
xLgr=RUA A
nro=1
xBairro=CENTRO
cMun=2408003
xMun=MOSSORO
CEP=59600000
UF=RN
)";

const std::string kValoresEImpostos = R"(
[vPrest]
vTPrest=1500
vRec=1500
[Comp001]
xNome=FRETE PESO
vComp=1500
[ICMS00]
CST=00
vBC=1500
pICMS=12
vICMS=180
)";

// The identification of a CT-e 4.00 from Rio Grande do Norte to Rondônia, of the model and type
// given; no "cUF": the issuer's state gives it.
std::string Ide(int modelo, int tipo, const std::string& extra = "") {
  return "[infCTe]\nversao=4.00\n[ide]\ncCT=74640125\nCFOP=" + std::string(modelo == 57 ? "6353" : modelo == 64 ? "5353" : "5357") +
         "\nnatOp=PREST SERV TRANSP ESTABELECIMENTO COMERCIAL\nmod=" + std::to_string(modelo) +
         "\nserie=1\nnCT=781\ndhEmi=08/02/2021 03:00:00\ntpImp=1\ntpEmis=1\ntpAmb=2\ntpCTe=" + std::to_string(tipo) +
         "\nprocEmi=0\nverProc=1.0.0\ncMunEnv=2408003\nxMunEnv=MOSSORO\nUFEnv=RN\nmodal=01\ntpServ=" +
         (modelo == 67 ? "6" : modelo == 64 ? "9" : "0") +
         "\ncMunIni=2408003\nxMunIni=MOSSORO\nUFIni=RN\ncMunFim=1100304\nxMunFim=VILHENA\nUFFim=RO\nretira=1\n"
         "indIEToma=" + (modelo == 57 && tipo < 5 ? "1" : "9") + "\n" + extra + "[toma3]\ntoma=" + (modelo == 64 ? "0" : "3") +
         "\n";
}

// Cargo, an NF-e key with a transport unit (two seals) holding a sealed cargo unit, and road data.
const std::string kConteudoRodoviario = R"(
[infCarga]
vCarga=25000
proPred=MOVEIS
[infQ001]
cUnid=01
tpMed=PESO BRUTO
qCarga=1200,5
[Rodo]
RNTRC=12345678
dPrev=15/02/2021
[Occ001]
nOcc=4521
serie=1
dEmi=07/02/2021
CNPJ=01318353000105
cInt=77
IE=205015425
UF=RN
fone=8433216364
)";

const std::string kUnidadesDaPrimeiraNFe = R"(
[infUnidTransp001001]
tpUnidTransp=2
idUnidTransp=ABC1234
qtdRat=1,5
[lacUnidTransp001001001]
nLacre=LT1
[lacUnidTransp001001002]
nLacre=LT2
[infUnidCarga001001001]
tpUnidCarga=3
idUnidCarga=PALETE7
qtdRat=2,25
[lacUnidCarga001001001001]
nLacre=LC1
)";

// A road CT-e carrying 1,000 NF-e keys: the first and the last with transport units.
std::string TextoRodoviario() {
  std::string t = Ide(57, 0) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + kUnidadesDaPrimeiraNFe;
  for (int i = 1; i <= 1000; ++i) t += "[infNFe" + NumeroDaSecaoInfNFe(i) + "]\nchave=" + Chave(55, i) + "\n";
  t += "[infUnidTransp1000001]\ntpUnidTransp=1\nidUnidTransp=XYZ9876\n[lacUnidTransp1000001001]\nnLacre=LT9\n";
  return t;
}

std::string TextoSubstituto() {
  return Ide(57, 3) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + "[infNFe001]\nchave=" +
         Chave(55, 781) + "\n[infCteSub]\nchCte=" + Chave(57, 700) + "\nindAlteraToma=0\n";
}

std::string TextoComplemento() {
  return Ide(57, 1) + kEmit + kRemDest + kValoresEImpostos + "[infCteComp01]\nchCTe=" + Chave(57, 40) +
         "\n[InfCteComp02]\nchave=" + Chave(57, 42) + "\n";
}

const std::string kCTeOSPassageiros = R"(
[infPercurso001]
UFPer=PB
[infServico]
xDescServ=FRETAMENTO EVENTUAL
[RodoOS]
TAF=123456789012
[veic001]
placa=ABC1234
RENAVAM=123456789
UF=RN
[prop001]
CNPJCPF=01318353000105
NroRegEstadual=1234567890123456789012345
xNome=TRANSPORTES LTDA
IE=205015425
UF=RN
tpProp=2
[infFretamento]
tpFretamento=1
dhViagem=09/02/2021 06:30:00
)";

const std::string kGTVe = R"(
[origem]
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
fone=(84) 3321-6364
[destino]
xLgr=RUA DO BANCO
nro=100
xBairro=CENTRO
cMun=2408003
xMun=MOSSORO
CEP=5960000
UF=RN
[detGTV]
qCarga=12,5
[infEspecie001]
vEspecie=150000
tpEspecie=1
tpNumerario=1
[infVeiculo001]
placa=ABC1234
UF=RN
RNTRC=12345678
)";

std::string TextoGTVe() {
  return Ide(64, 4, "dhSaidaOrig=08/02/2021 08:00:00\ndhChegadaDest=08/02/2021 10:30:00\n") + kEmit + kRemDest + kGTVe;
}

std::string TextoSimplificado() {
  return Ide(57, 5) + kEmit + kTomador + kValoresEImpostos + R"(
[infCarga]
vCarga=25000
proPred=MOVEIS
[infQ001]
cUnid=01
tpMed=01
qCarga=1200
[det001]
cMunIni=2408003
xMunIni=MOSSORO
cMunFim=1100304
xMunFim=VILHENA
vPrest=750
vRec=750
[Comp001001]
xNome=FRETE PESO
vComp=750
[infNFe001001]
chave=)" + Chave(55, 781) + R"(
[det002]
cMunIni=2408003
xMunIni=MOSSORO
cMunFim=1100304
xMunFim=VILHENA
vPrest=750
vRec=750
[Comp002001]
xNome=FRETE PESO
vComp=750
[infDocAnt002001]
chCTe=)" + Chave(57, 500) + R"(
tpPrest=2
[infNFeTranspParcial002001001]
chNFe=)" + Chave(55, 781) + R"(
[infNFeTranspParcial002001002]
chNFe=)" + Chave(55, 782) + R"(
[Rodo]
RNTRC=12345678
[total]
vTPrest=1500
vTRec=1500
)";
}

// ---- Every model and type: the model filled, the XML signed and schema-valid -------------------

class DocumentoDoTexto : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(dfe::cryOpenSSL);
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    ssl.SetSenha("1234");
    ssl.SetArquivoPFX((testing::TestPkiDir() / "company.pfx").string());
    // Date-times carry the offset of the issuer's state, as the layout requires.
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  void TearDown() override { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }

  // The alerts of the writer, one a line, and the schema's finding on the signed text.
  struct Resultado {
    std::string alertas;
    std::string esquema;
  };
  Resultado EscreverEValidar(TCTe& cte, const char* raiz, const char* esquema) {
    TCTeXmlWriter writer(cte);
    writer.GerarXml();
    Resultado r;
    for (const std::string& a : writer.ListaDeAlertas) r.alertas += a + "\n";
    const std::string assinado = ssl.Assinar(writer.Document().Xml(), raiz, "infCte");
    std::string msg;
    const std::filesystem::path pacote = testing::SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00";
    if (!ssl.Validar(assinado, (pacote / esquema).string(), msg)) r.esquema = msg.empty() ? "inválido" : msg;
    return r;
  }

  dfe::TDFeSSL ssl;
};

TEST_F(DocumentoDoTexto, ARoadCTeWithAThousandNFeKeysAndSealedUnits) {
  TCTe c;
  Ler(c, TextoRodoviario());
  const TInfDoc& doc = c.infCTeNorm.infDoc;
  ASSERT_EQ(doc.infNFe.Count(), 1000);
  const TInfNFeCollectionItem& primeira = *doc.infNFe[0];
  const TInfNFeCollectionItem& ultima = *doc.infNFe[999];
  ASSERT_EQ(primeira.infUnidTransp.Count(), 1);
  ASSERT_EQ(primeira.infUnidTransp[0]->infUnidCarga.Count(), 1);
  ASSERT_EQ(ultima.infUnidTransp.Count(), 1);
  const TinfUnidTranspCollectionItem& t = *primeira.infUnidTransp[0];
  const TinfUnidCargaCollectionItem& u = *t.infUnidCarga[0];
  Conferir({
      {"infCTe.versao", Num(c.infCTe.versao), "4.0000"},
      {"ide.cUF (do estado do emitente)", std::to_string(c.ide.cUF), "24"},
      {"ide.cCT", std::to_string(c.ide.cCT), "74640125"},
      {"ide.dhEmi", Dia(c.ide.dhEmi), "08/02/2021 03:00:00"},
      {"ide.tpAmb", dfe::TipoAmbienteParaTexto(c.ide.tpAmb), "2"},
      {"ide.modal", dfe::ModalParaTexto(c.ide.modal), "01"},
      {"ide.retira", RetiraCTeParaTexto(c.ide.retira), "1"},
      {"ide.toma03.Toma", TomadorCTeParaTexto(c.ide.toma03.Toma), "3"},
      {"emit.CRT", CRTCTeParaTexto(c.emit.CRT), "3"},
      {"rem.enderReme.cPais", std::to_string(c.rem.enderReme.cPais), "1058"},
      {"rem.enderReme.xPais", c.rem.enderReme.xPais, "BRASIL"},
      {"dest.enderDest.xMun", c.dest.enderDest.xMun, "VILHENA"},
      {"vPrest.Comp[0].vComp", Num(c.vPrest.Comp[0]->vComp), "1500.0000"},
      {"imp.ICMS.SituTrib", dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib), "00"},
      {"imp.ICMS.ICMS00.vICMS", Num(c.imp.ICMS.ICMS00.vICMS), "180.0000"},
      {"infCTeNorm.infCarga.infQ[0].qCarga", Num(c.infCTeNorm.infCarga.infQ[0]->qCarga), "1200.5000"},
      {"infCTeNorm.infCarga.infQ[0].cUnid", dfe::UnidMedParaTexto(c.infCTeNorm.infCarga.infQ[0]->cUnid), "01"},
      {"infNFe[0].chave", primeira.chave, Chave(55, 1)},
      {"infNFe[999].chave", ultima.chave, Chave(55, 1000)},
      {"infNFe[0].infUnidTransp[0].tpUnidTransp", dfe::UnidTranspParaTexto(t.tpUnidTransp), "2"},
      {"infNFe[0].infUnidTransp[0].qtdRat", Num(t.qtdRat), "1.5000"},
      {"infNFe[0].infUnidTransp[0].lacUnidTransp", std::to_string(t.lacUnidTransp.Count()) + " " +
                                                        t.lacUnidTransp[0]->nLacre + " " + t.lacUnidTransp[1]->nLacre,
       "2 LT1 LT2"},
      {"infNFe[0].infUnidTransp[0].infUnidCarga[0]", u.idUnidCarga + " " + dfe::UnidCargaParaTexto(u.tpUnidCarga) +
                                                          " " + Num(u.qtdRat) + " " + u.lacUnidCarga[0]->nLacre,
       "PALETE7 3 2.2500 LC1"},
      {"infNFe[999].infUnidTransp[0]", ultima.infUnidTransp[0]->idUnidTransp + " " +
                                           ultima.infUnidTransp[0]->lacUnidTransp[0]->nLacre,
       "XYZ9876 LT9"},
      {"infNFe[1].infUnidTransp", std::to_string(doc.infNFe[1]->infUnidTransp.Count()), "0"},
      {"infCTeNorm.rodo.RNTRC", c.infCTeNorm.rodo.RNTRC, "12345678"},
      {"infCTeNorm.rodo.dPrev", Dia(c.infCTeNorm.rodo.dPrev), "15/02/2021 00:00:00"},
      {"infCTeNorm.rodo.occ[0].nOcc", std::to_string(c.infCTeNorm.rodo.occ[0]->nOcc), "4521"},
      {"infCTeNorm.rodo.occ[0].emiOcc.cInt", c.infCTeNorm.rodo.occ[0]->emiOcc.cInt, "77"},
      {"infRespTec.xContato", c.infRespTec.xContato, "SUPORTE TECNICO"},
  }, "CT-e rodoviário");

  // More than 990 NF-e keys is the one finding of the writer; the schema takes any number.
  const Resultado r = EscreverEValidar(c, "CTe", "cte_v4.00.xsd");
  EXPECT_EQ(r.esquema, "");
  EXPECT_EQ(std::count(r.alertas.begin(), r.alertas.end(), '\n'), 1) << r.alertas;
  EXPECT_NE(r.alertas.find("infNFe"), std::string::npos) << r.alertas;
  EXPECT_NE(r.alertas.find("maior que o máximo permitido"), std::string::npos) << r.alertas;
}

TEST_F(DocumentoDoTexto, EveryOtherModelAndTypeFillsTheModelAndWritesASchemaValidXmlWithNoAlert) {
  const struct Caso {
    const char* nome;
    std::string texto;
    const char* raiz;
    const char* esquema;
    std::function<std::vector<Valor>(const TCTe&)> valores;
  } casos[] = {
      {"CT-e substituto", TextoSubstituto(), "CTe", "cte_v4.00.xsd",
       [](const TCTe& c) -> std::vector<Valor> {
         return {
             {"ide.tpCTe", TipoCTeParaTexto(c.ide.tpCTe), "3"},
             {"infCTeNorm.infCteSub.chCte", c.infCTeNorm.infCteSub.chCte, Chave(57, 700)},
             {"infCTeNorm.infCteSub.indAlteraToma", dfe::IndicadorParaTexto(c.infCTeNorm.infCteSub.indAlteraToma), "0"},
             {"infCTeNorm.infDoc.infNFe", std::to_string(c.infCTeNorm.infDoc.infNFe.Count()), "1"},
             {"vPrest.Comp", std::to_string(c.vPrest.Comp.Count()), "1"},
         };
       }},
      {"CT-e de complemento com duas chaves", TextoComplemento(), "CTe", "cte_v4.00.xsd",
       [](const TCTe& c) -> std::vector<Valor> {
         return {
             {"ide.tpCTe", TipoCTeParaTexto(c.ide.tpCTe), "1"},
             {"infCteComp.chave", c.infCteComp.chave, Chave(57, 40)},
             {"infCteComp10", std::to_string(c.infCteComp10.Count()), "2"},
             {"infCteComp10[0].chCTe", c.infCteComp10[0]->chCTe, Chave(57, 40)},
             {"infCteComp10[1].chCTe", c.infCteComp10[1]->chCTe, Chave(57, 42)},
             {"infCTeNorm.infCarga.proPred", c.infCTeNorm.infCarga.proPred, ""},
         };
       }},
      {"CT-e OS de passageiros", Ide(67, 0) + kEmit + kTomador + kValoresEImpostos + kCTeOSPassageiros, "CTeOS",
       "cteOS_v4.00.xsd",
       [](const TCTe& c) -> std::vector<Valor> {
         const TRodoOS& r = c.infCTeNorm.rodoOS;
         return {
             {"ide.modelo", std::to_string(c.ide.modelo), "67"},
             {"ide.infPercurso[0].UFPer", c.ide.infPercurso[0]->UFPer, "PB"},
             {"toma.CNPJCPF", c.toma.CNPJCPF, "12345678909"},
             {"toma.indIEToma", dfe::IndIEDestParaTexto(c.toma.indIEToma), "9"},
             {"toma.enderToma.cPais", std::to_string(c.toma.enderToma.cPais), "1058"},
             {"infCTeNorm.infServico.xDescServ", c.infCTeNorm.infServico.xDescServ, "FRETAMENTO EVENTUAL"},
             {"infCTeNorm.rodoOS.TAF", r.TAF, "123456789012"},
             {"infCTeNorm.rodoOS.veic.placa", r.veic.placa, "ABC1234"},
             {"infCTeNorm.rodoOS.veic.prop.xNome", r.veic.prop.xNome, "TRANSPORTES LTDA"},
             {"infCTeNorm.rodoOS.veic.prop.UF", r.veic.prop.UF, "RN"},
             {"infCTeNorm.rodoOS.veic.prop.tpProp", dfe::TpPropParaTexto(r.veic.prop.tpProp), "2"},
             {"infCTeNorm.rodoOS.infFretamento.dhViagem", Dia(r.infFretamento.dhViagem), "09/02/2021 06:30:00"},
             {"infCTeNorm.rodoOS.infFretamento.tpFretamento",
              TipoFretamentoCTeParaTexto(r.infFretamento.tpFretamento), "1"},
             {"rem.xNome (fora do CT-e OS)", c.rem.xNome, ""},
         };
       }},
      {"GTV-e", TextoGTVe(), "GTVe", "GTVe_v4.00.xsd",
       [](const TCTe& c) -> std::vector<Valor> {
         return {
             {"ide.tpServ", TipoServicoCTeParaTexto(c.ide.tpServ), "9"},
             {"ide.dhSaidaOrig", Dia(c.ide.dhSaidaOrig), "08/02/2021 08:00:00"},
             {"ide.toma03.Toma", TomadorCTeParaTexto(c.ide.toma03.Toma), "0"},
             {"origem.fone", c.origem.fone, "(84) 3321-6364"},
             {"destino.CEP", std::to_string(c.destino.CEP), "5960000"},
             {"detGTV.qCarga", Num(c.detGTV.qCarga), "12.5000"},
             {"detGTV.infEspecie[0].vEspecie", Num(c.detGTV.infEspecie[0]->vEspecie), "150000.0000"},
             {"detGTV.infVeiculo[0].RNTRC", c.detGTV.infVeiculo[0]->RNTRC, "12345678"},
             {"dest.xNome", c.dest.xNome, "L T DE SOUSA E CIA LTDA"},
         };
       }},
      {"CT-e simplificado com duas linhas", TextoSimplificado(), "CTeSimp", "cteSimp_v4.00.xsd",
       [](const TCTe& c) -> std::vector<Valor> {
         const TdetCollectionItem& d1 = *c.det[0];
         const TdetCollectionItem& d2 = *c.det[1];
         return {
             {"det", std::to_string(c.det.Count()), "2"},
             {"det[0].vPrest", Num(d1.vPrest), "750.0000"},
             {"det[0].Comp[0].xNome", d1.Comp[0]->xNome, "FRETE PESO"},
             {"det[0].infNFe[0].chave", d1.infNFe[0]->chave, Chave(55, 781)},
             {"det[1].infdocAnt[0].tpPrest", TipoPrestacaoCTeParaTexto(d2.infdocAnt[0]->tpPrest), "2"},
             {"det[1].infdocAnt[0].infNFeTranspParcial[1].chNFe", d2.infdocAnt[0]->infNFeTranspParcial[1]->chNFe,
              Chave(55, 782)},
             {"infCarga.infQ[0].qCarga", Num(c.infCarga.infQ[0]->qCarga), "1200.0000"},
             {"infModal.rodo.RNTRC", c.infModal.rodo.RNTRC, "12345678"},
             {"total.vTRec", Num(c.total.vTRec), "1500.0000"},
             {"vPrest.vTPrest (não lido)", Num(c.vPrest.vTPrest), "0.0000"},
             {"vPrest.Comp (não lido)", std::to_string(c.vPrest.Comp.Count()), "0"},
         };
       }},
  };
  for (const Caso& caso : casos) {
    TCTe c;
    Ler(c, caso.texto);
    Conferir(caso.valores(c), caso.nome);
    const Resultado r = EscreverEValidar(c, caso.raiz, caso.esquema);
    EXPECT_EQ(r.alertas, "") << caso.nome;
    EXPECT_EQ(r.esquema, "") << caso.nome;
  }
}

}  // namespace
}  // namespace orvo::cte
