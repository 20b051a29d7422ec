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
#include "cte/ini/cte_ini_test_textos.h"
#include "cte/model/cte_classes.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

// ---- Keys and value texts ----------------------------------------------------------------------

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

// ---- The hand-made texts: cte_ini_test_textos.h ---------------------------------------------

using namespace textos_de_teste;

// ---- Every model and type: the model filled, the XML signed and schema-valid -------------------

class DocumentoDoTexto : public ::testing::Test {
 protected:
  void SetUp() override {
    dfe::teste::PrepararAssinaturaDeTeste(ssl);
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

// ---- Syntax and value forms -------------------------------------------------------------------

// A text of the model and type given, with the sections that follow.
std::string Texto(int modelo, const std::string& resto, int tipo = 0) {
  return "[ide]\nmod=" + std::to_string(modelo) + "\ntpCTe=" + std::to_string(tipo) + "\n" + resto;
}

// A reading case: the text, what is looked at in the model, and its expected value.
struct Leitura {
  const char* nome;
  std::string texto;
  std::function<std::string(const TCTe&)> valor;
  std::string esperado;
  TVersaoCTe versao = TVersaoCTe::ve400;
};

void ConferirLeituras(const std::vector<Leitura>& casos) {
  for (const Leitura& c : casos) {
    TCTe cte;
    Ler(cte, c.texto, c.versao);
    EXPECT_EQ(c.valor(cte), c.esperado) << c.nome;
  }
}

TEST(CTeIniReader, SyntaxAndValueForms) {
  ConferirLeituras({
      {"a second section of one name is ignored whole, names in any case",
       "[IDE]\nCCT=5\nmod=99\n[ide]\ncCT=7\nnCT=9\n", [](const TCTe& c) { return std::to_string(c.ide.cCT) + " " + std::to_string(c.ide.nCT); },
       "5 0"},
      {"date with \"-\"", Texto(99, "dhEmi=25-12-2024\n"), [](const TCTe& c) { return Dia(c.ide.dhEmi); }, "25/12/2024 00:00:00"},
      {"date with \".\"", Texto(99, "dhEmi=25.12.2024\n"), [](const TCTe& c) { return Dia(c.ide.dhEmi); }, "25/12/2024 00:00:00"},
      {"date and time", Texto(99, "dhEmi=25/12/2024 10:30:00\n"), [](const TCTe& c) { return Dia(c.ide.dhEmi); },
       "25/12/2024 10:30:00"},
      {"date 0 is no date", Texto(99, "dhEmi=0\n"), [](const TCTe& c) { return Num(c.ide.dhEmi); }, "0.0000"},
      {"integer with blanks around", Texto(99, "cCT= 31 \n"), [](const TCTe& c) { return std::to_string(c.ide.cCT); }, "31"},
      {"empty integer gives the key's default", Texto(99, "serie=\n"), [](const TCTe& c) { return std::to_string(c.ide.serie); },
       "1"},
      {"thousands mark \",\" and decimal \".\"", Texto(57, "[vPrest]\nvRec=1,234.5\n"),
       [](const TCTe& c) { return Num(c.vPrest.vRec); }, "1234.5000"},
      {"thousands mark \".\" and decimal \",\"", Texto(57, "[vPrest]\nvTPrest=1.234,56\n"),
       [](const TCTe& c) { return Num(c.vPrest.vTPrest); }, "1234.5600"},
      {"amounts keep four places, the desoneration is a real kept whole",
       Texto(57, "[ICMS20]\nCST=20\nvBC=100,123456\npRedBC=12,34565001\nvICMSDeson=12,3456789\n"),
       [](const TCTe& c) {
         char t[96];
         const TCST20& g = c.imp.ICMS.ICMS20;
         std::snprintf(t, sizeof t, "%.6f %.6f %.9f %s", g.vBC.ToDouble(), g.pRedBC.ToDouble(), g.vICMSDeson,
                       dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib).c_str());
         return std::string(t);
       },
       "100.123500 12.345700 12.345678900 20"},
      {"\\x escapes are bytes of Windows-1252", Texto(57, "[emit]\nxNome=JOS\\xC9\n"),
       [](const TCTe& c) { return c.emit.xNome; }, "JOSÉ"},
  });
}

// ---- Numbered families ------------------------------------------------------------------------

std::string PrimeirosDocumentosAnteriores(const TCTe& c) {
  std::string r;
  for (const TEmiDocAntCollectionItem* e : c.infCTeNorm.docAnt.emiDocAnt) {
    r += e->xNome + "/" + e->CNPJCPF + ":";
    for (const TIdDocAntCollectionItem* id : e->idDocAnt) {
      r += "[";
      for (const TIdDocAntPapCollectionItem* p : id->idDocAntPap)
        r += TipoDocumentoAnteriorCTeParaTexto(p->tpDoc) + " " + p->serie + " " + p->nDoc + " " + Dia(p->dEmi) + ";";
      for (const TIdDocAntEleCollectionItem* el : id->idDocAntEle) r += el->chCTe + ";";
      r += "]";
    }
  }
  return r;
}

TEST(CTeIniReader, NumberedFamilies) {
  const std::string docAnt = "CNPJCPF=01318353000105\nxNome=TRANSP ANTERIOR\n";
  const std::string papel = "tpDoc=07\nserie=1\nnDoc=55\ndEmi=01/02/2021\n";
  ConferirLeituras({
      {"an empty government reference is kept, the list goes on",
       Texto(99, "pRedutor=10\ntpEnteGov=1\ntpOperGov=1\n[refDFe001]\nrefDFeAnt=\n[refDFe002]\nrefDFeAnt=K2\n"),
       [](const TCTe& c) {
         std::string r = std::to_string(c.ide.gCompraGov.refDFe.Count());
         for (const TrefDFeCollectionItem* i : c.ide.gCompraGov.refDFe) r += "[" + i->refDFeAnt + "]";
         return r;
       },
       "2[][K2]"},
      {"no government references without a reduction", Texto(99, "[refDFe001]\nrefDFeAnt=K1\n"),
       [](const TCTe& c) { return std::to_string(c.ide.gCompraGov.refDFe.Count()); }, "0"},
      {"a stop key of blanks ends the list at once", Texto(57, "[PASS001]\nxPass=   \n[PASS002]\nxPass=X\n"),
       [](const TCTe& c) { return std::to_string(c.compl_.fluxo.pass.Count()); }, "0"},
      {"a gap ends the list", Texto(57, "[PASS001]\nxPass=A\n[PASS003]\nxPass=C\n"),
       [](const TCTe& c) { return std::to_string(c.compl_.fluxo.pass.Count()); }, "1"},
      {"\"Campo\" before \"xCampo\", \"xTexto\" when \"Texto\" is absent",
       Texto(57, "[ObsCont001]\nxCampo=B\nCampo=A\nxTexto=T\n[ObsFisco001]\nxCampo=F\nTexto=U\n"),
       [](const TCTe& c) {
         return c.compl_.ObsCont[0]->xCampo + c.compl_.ObsCont[0]->xTexto + c.compl_.ObsFisco[0]->xCampo +
                c.compl_.ObsFisco[0]->xTexto;
       },
       "ATFU"},
      {"authorised downloaders keep the digits; a value without digits ends the list",
       Texto(57, "[autXML01]\nCNPJCPF=01.318.353/0001-05\n[autXML02]\nCNPJCPF=nenhum\n[autXML03]\nCNPJCPF=12345678909\n"),
       [](const TCTe& c) { return std::to_string(c.autXML.Count()) + " " + c.autXML[0]->CNPJCPF; }, "1 01318353000105"},
      {"linked payments end at an empty number",
       Texto(57, "[pgtoVinc01]\nnPag=7\nidTransacao=T1\n[pgtoVinc02]\nnPag=\n"),
       [](const TCTe& c) {
         return std::to_string(c.pgtoVinc.pgto.Count()) + " " + std::to_string(c.pgtoVinc.pgto[0]->nPag) + " " +
                c.pgtoVinc.pgto[0]->idTransacao;
       },
       "1 7 T1"},
      {"issuers and papers under their older names", Texto(57, "[DocAnt001]\n" + docAnt + "[idDocAnt001001]\n" + papel),
       PrimeirosDocumentosAnteriores, "TRANSP ANTERIOR/01318353000105:[07 1 55 01/02/2021 00:00:00;]"},
      {"issuers and papers under their own names",
       Texto(57, "[emiDocAnt001]\n" + docAnt + "[idDocAnt001001]\nnDoc=99\n[idDocAntPap001001]\n" + papel),
       PrimeirosDocumentosAnteriores, "TRANSP ANTERIOR/01318353000105:[07 1 55 01/02/2021 00:00:00;]"},
      {"papers and electronic documents of an issuer in two elements",
       Texto(57, "[emiDocAnt001]\n" + docAnt + "[idDocAntPap001001]\nnDoc=\n[idDocAntEle001001]\nchCTe=K1\n"
                 "[idDocAntEle001002]\nchCTe=K2\n"),
       PrimeirosDocumentosAnteriores, "TRANSP ANTERIOR/01318353000105:[][K1;K2;]"},
      {"a unit under number 001 belongs to every carried document of that number",
       Texto(57, "[infNF001]\nmod=01\n[infNFe001]\nchave=K\n[infOutros001]\ntpDoc=99\n[infNFe002]\nchave=L\n"
                 "[infUnidTransp001001]\nidUnidTransp=U1\n[infUnidCarga001001]\nidUnidCarga=C1\n"),
       [](const TCTe& c) {
         const TInfDoc& d = c.infCTeNorm.infDoc;
         return d.infNF[0]->infUnidTransp[0]->idUnidTransp + d.infNFe[0]->infUnidTransp[0]->idUnidTransp +
                d.infOutros[0]->infUnidTransp[0]->idUnidTransp + d.infNF[0]->infUnidCarga[0]->idUnidCarga +
                d.infNFe[0]->infUnidCarga[0]->idUnidCarga + std::to_string(d.infNFe[1]->infUnidTransp.Count());
       },
       "U1U1U1C1C10"},
      {"nested cargo units and their seals carry every parent's number",
       Texto(57, "[infNFe001]\nchave=K\n[infUnidTransp001001]\nidUnidTransp=T\n[infUnidCarga001001001]\nidUnidCarga=A\n"
                 "[infUnidCarga001001002]\nidUnidCarga=B\n[lacUnidCarga001001002001]\nnLacre=S\n"),
       [](const TCTe& c) {
         const TinfUnidTranspCollectionItem& t = *c.infCTeNorm.infDoc.infNFe[0]->infUnidTransp[0];
         return std::to_string(t.infUnidCarga.Count()) + t.infUnidCarga[1]->idUnidCarga +
                t.infUnidCarga[1]->lacUnidCarga[0]->nLacre + std::to_string(t.infUnidCarga[0]->lacUnidCarga.Count());
       },
       "2BS0"},
      {"every vehicle section of the passenger road group goes into the one vehicle",
       Texto(67, "[RodoOS]\nTAF=123\n[veic001]\nplaca=AAA1111\ntpProp=0\n[veic002]\nplaca=BBB2222\nRENAVAM=9\ntpProp=1\n"),
       [](const TCTe& c) {
         const TVeicOS& v = c.infCTeNorm.rodoOS.veic;
         return v.placa + " " + v.RENAVAM + " " + dfe::TpPropParaTexto(v.prop.tpProp);
       },
       "BBB2222 9 1"},
      {"air handling codes are keys of the air section", Texto(57, "[aereo]\nCL=G\ncInfManu001=03\ncInfManu002=99\n"),
       [](const TCTe& c) {
         const TpInfManuCollection& m = c.infCTeNorm.aereo.natCarga.cinfManu;
         return std::to_string(m.Count()) + InfManuCTeParaTextoDoisDigitos(m[0]->nInfManu) +
                InfManuCTeParaTextoDoisDigitos(m[1]->nInfManu);
       },
       "20399"},
      {"a referenced document with a BP-e key keeps only the key, from \"nDoc\"",
       Texto(67, "[infDocRef001]\nnDoc=123\nchBPe=K\nserie=1\n[infDocRef002]\nnDoc=77\nserie=2\nvDoc=10,5\n"),
       [](const TCTe& c) {
         const TinfDocRefCollection& d = c.infCTeNorm.infDocRef;
         return d[0]->chBPe + "|" + d[0]->nDoc + d[0]->serie + "|" + d[1]->chBPe + "|" + d[1]->nDoc + d[1]->serie + " " +
                Num(d[1]->vDoc);
       },
       "123||" "|772 10.5000"},
      {"GTV-e components under the reference's number",
       Texto(67, "[infGTVe001]\nchCTe=G1\n[infGTVeComp001001]\nvComp=5\ntpComp=4\nxComp=X\n[infGTVeComp001002]\nvComp=\n"),
       [](const TCTe& c) {
         const TinfGTVeCollectionItem& g = *c.infCTeNorm.infGTVe[0];
         return g.chCTe + std::to_string(g.Comp.Count()) + ComponenteGTVeParaTexto(g.Comp[0]->tpComp) + Num(g.Comp[0]->vComp);
       },
       "G114" "5.0000"},
  });
}

// A text of one numbered family with sections 1 to `ate`, named by `nome`.
std::string Familia(std::string_view secao, std::string_view chave, int ate, std::string (*nome)(int)) {
  std::string t;
  for (int i = 1; i <= ate; ++i) t += "[" + std::string(secao) + nome(i) + "]\n" + std::string(chave) + "=X" + std::to_string(i) + "\n";
  return t;
}

TEST(CTeIniReader, AFamilyEndsAtTheLastNumberItsCounterCanName) {
  const auto dois = [](int i) { return NumeroDaSecao(i, kContadorDoisDigitos); };
  const auto tres = [](int i) { return NumeroDaSecao(i); };
  const auto nfe = [](int i) { return NumeroDaSecaoInfNFe(i); };
  TCTe c;
  Ler(c, Texto(57, Familia("autXML", "CNPJCPF", 100, +dois) + Familia("PASS", "xPass", 1000, +tres) +
                       Familia("infNFe", "chave", 10000, +nfe)));
  EXPECT_EQ(c.autXML.Count(), 99);
  EXPECT_EQ(c.compl_.fluxo.pass.Count(), 999);
  ASSERT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 9999);
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[998]->chave, "X999");
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[999]->chave, "X1000");
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[9998]->chave, "X9999");
}

TEST(CTeIniReader, SectionNamesCarryTheParentsNumbersWithTheirWidths) {
  EXPECT_EQ(NomeDaSecao("lacUnidTransp", NumeroDaSecao(3) + NumeroDaSecao(1), 2), "lacUnidTransp003001002");
  EXPECT_EQ(NomeDaSecao("infUnidTransp", NumeroDaSecaoInfNFe(1000), 1), "infUnidTransp1000001");
  EXPECT_EQ(NomeDaSecao("autXML", 7, kContadorDoisDigitos), "autXML07");
  EXPECT_EQ(NumeroDaSecaoInfNFe(999), "999");
  EXPECT_EQ(MaximoDoContador(kContadorTresDigitos), 999);
}

// ---- Errors -----------------------------------------------------------------------------------

TEST(CTeIniReader, FailuresEndTheReadingWithTheirMessages) {
  testing::TempDir dir;
  const std::string ausente = (dir / "none.ini").string();
  const struct {
    const char* nome;
    std::string texto;
    std::string mensagem;
    TVersaoCTe versao = TVersaoCTe::ve400;
  } casos[] = {
      {"neither INI text nor a file name", "abc<x>", "String INI informada não é válida."},
      {"a missing file", ausente, "Arquivo: " + ausente + " não encontrado."},
      {"an owner's type taken from the vehicle's", Texto(57, "[Rodo]\nRNTRC=12345678\n[veic001]\nRENAVAM=123\ntpProp=P\n"),
       "[veic001] tpProp=\"P\": não é um código da tabela"},
      {"a transport mode outside its table", Texto(57, "", 0).replace(0, 5, "[ide]\nmodal=07"),
       "[ide] modal=\"07\": não é um código da tabela"},
      {"a waterway section without navigation type", Texto(57, "[aquav]\nxNavio=NAVIO ESTRELA\n"),
       "[aquav] tpNav=\"\": não é um código da tabela"},
      {"a print form outside its table", Texto(57, "").replace(0, 5, "[ide]\ntpImp=9"),
       "[ide] tpImp=\"9\": não é um código da tabela"},
      {"a CST outside its table", Texto(57, "[ICMS00]\nCST=07\n"), "[ICMS00] CST=\"07\": não é um código da tabela"},
      {"a paper invoice model outside its table", Texto(57, "[infNF001]\nmod=55\n"),
       "[infNF001] mod=\"55\": não é um código da tabela"},
      // What a form cut in the middle of a key ends with: never read as the key absent.
      {"a line without \"=\"", "[ide]\nmod=99\nserie\nnatOp\n",
       "[ide] \"serie\": linha sem \"=\": o formulário está cortado ou malformado"},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TCTeIniReader leitor(&cte);
    leitor.VersaoDF = c.versao;
    EXPECT_EQ(testing::ExceptionMessage([&] { leitor.LerIni(c.texto); }), c.mensagem) << c.nome;
  }
}

// A key whose value is no value of its kind (or a code its table lacks) is refused naming the
// section, the key and the text, never read as the key's default, 0, no date or the table's first
// value (another series, number, municipality, amount or kind of CT-e).
TEST(CTeIniReader, AValueThatDoesNotReadIsRefusedNamingItsKey) {
  const struct {
    std::string texto;
    const char* erro;
    TVersaoCTe versao = TVersaoCTe::ve400;
  } casos[] = {
      {Texto(99, "serie=abc\n"), "[ide] serie=\"abc\": não é um número inteiro"},
      {Texto(99, "nCT=12,5\n"), "[ide] nCT=\"12,5\": não é um número inteiro"},
      {Texto(99, "cCT=0x1F\n"), "[ide] cCT=\"0x1F\": não é um número inteiro"},
      {Texto(99, "nCT=$10\n"), "[ide] nCT=\"$10\": não é um número inteiro"},
      {Texto(57, "[emit]\ncMun=3550308x\n"), "[emit] cMun=\"3550308x\": não é um número inteiro"},
      {Texto(57, "[pgtoVinc01]\nnPag=abc\nidTransacao=T1\n"), "[pgtoVinc01] nPag=\"abc\": não é um número inteiro"},
      {Texto(57, "[ferrov]\ntpTraf=0\n[detVag001]\nnVag=12A\n"), "[detVag001] nVag=\"12A\": não é um número inteiro",
       TVersaoCTe::ve200},
      {Texto(57, "[vPrest]\nvTPrest=abc\n"), "[vPrest] vTPrest=\"abc\": não é um número"},
      {Texto(57, "[vPrest]\nvRec=1,234.5x\n"), "[vPrest] vRec=\"1,234.5x\": não é um número"},
      {Texto(57, "[infCTe]\nversao=4.0O\n"), "[infCTe] versao=\"4.0O\": não é um número"},
      {Texto(57, "[ICMS20]\nCST=20\nvBC=100\npRedBC=12%\n"), "[ICMS20] pRedBC=\"12%\": não é um número"},
      {Texto(99, "dhEmi=abc\n"), "[ide] dhEmi=\"abc\": não é uma data válida"},
      {Texto(99, "dhEmi=31/02/2024\n"), "[ide] dhEmi=\"31/02/2024\": não é uma data válida"},
      {Texto(57, "[compl]\nTipoHora=1\nhProg=xx\n"), "[compl] hProg=\"xx\": não é uma data válida"},
      {Texto(57, "[procCTe]\nnProt=1\ndhRecbto=ontem\n"), "[procCTe] dhRecbto=\"ontem\": não é uma data válida"},
      {"[ide]\nmod=57\ntpCTe=9\n", "[ide] tpCTe=\"9\": não é um código da tabela"},
      {Texto(99, "tpEmis=X\n"), "[ide] tpEmis=\"X\": não é um código da tabela"},
      {Texto(57, "[toma3]\ntoma=7\n"), "[toma3] toma=\"7\": não é um código da tabela"},
      {Texto(57, "[emit]\nCRT=9\n"), "[emit] CRT=\"9\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TCTeIniReader leitor(&cte);
    leitor.VersaoDF = c.versao;
    EXPECT_EQ(testing::ExceptionMessage([&] { leitor.LerIni(c.texto); }), c.erro);
  }
}

// Blank values keep their defaults; separators read as they always have.
TEST(CTeIniReader, BlankValuesKeepTheirDefaults) {
  TCTe cte;
  TCTeIniReader leitor(&cte);
  leitor.LerIni(Texto(57, "[vPrest]\nvTPrest=\nvRec= \n[toma3]\ntoma=\n[compl]\nTipoHora=1\nhProg=\n"));
  EXPECT_EQ(cte.vPrest.vTPrest.ToDouble(), 0);
  EXPECT_EQ(cte.vPrest.vRec.ToDouble(), 0);
  EXPECT_EQ(cte.ide.toma03.Toma, TqzteTomador::tmRemetente);
  EXPECT_EQ(cte.compl_.Entrega.comHora.hProg, 0);
}

TEST(CTeIniReader, WhatWasReadBeforeAFailureStaysInTheDocument) {
  const struct {
    const char* falha;
    const char* nome;
  } casos[] = {{"dhEmi=abc", "data"}, {"dhEmi=01/02/2021\ntpImp=9", "forma de impressão"}};
  for (const auto& c : casos) {
    TCTe cte;
    TCTeIniReader leitor(&cte);
    EXPECT_ANY_THROW(leitor.LerIni("[ide]\ncCT=11\ncUF=35\nCFOP=5353\nnatOp=VENDA\nforPag=1\nmod=67\nserie=4\nnCT=99\n" +
                                   std::string(c.falha) + "\nverProc=X\n"))
        << c.nome;
    EXPECT_EQ(std::to_string(cte.ide.cCT) + " " + std::to_string(cte.ide.cUF) + " " + std::to_string(cte.ide.CFOP) + " " +
                  cte.ide.natOp + " " + FormaPagamentoCTeParaTexto(cte.ide.forPag) + " " + std::to_string(cte.ide.modelo) +
                  " " + std::to_string(cte.ide.serie) + " " + std::to_string(cte.ide.nCT) + " [" + cte.ide.verProc + "]",
              "11 35 5353 VENDA 1 67 4 99 []")
        << c.nome;
  }
}

// ---- Defaults and section sets -----------------------------------------------------------------

TEST(CTeIniReader, DefaultsAndTheSectionsOfEachModelAndType) {
  const std::string emitenteSP = "[emit]\nxNome=EMITENTE\nUF=SP\n";
  ConferirLeituras({
      {"version 3.00 configured", "[ide]\nmod=99\n", [](const TCTe& c) { return Num(c.infCTe.versao); }, "3.0000",
       TVersaoCTe::ve300},
      {"version 4.00 configured", "[ide]\nmod=99\n", [](const TCTe& c) { return Num(c.infCTe.versao); }, "4.0000"},
      {"a text of another model holds only the identification",
       "[infCTe]\nversao=3.00\n[ide]\nmod=99\nnCT=5\n" + emitenteSP + "[vPrest]\nvTPrest=10\n[toma3]\ntoma=4\n",
       [](const TCTe& c) {
         return Num(c.infCTe.versao) + " " + std::to_string(c.ide.nCT) + " " + std::to_string(c.ide.cUF) + " [" +
                c.emit.xNome + "] " + Num(c.vPrest.vTPrest) + " " + TomadorCTeParaTexto(c.ide.toma03.Toma);
       },
       "3.0000 5 0 [] 0.0000 4"},
      {"no cUF: the issuer's state", Texto(57, emitenteSP), [](const TCTe& c) { return std::to_string(c.ide.cUF); }, "35"},
      {"an empty cUF: the issuer's state", "[ide]\ncUF=\n" + emitenteSP,
       [](const TCTe& c) { return std::to_string(c.ide.cUF); }, "35"},
      {"the defaults of the identification", "[ide]\nnatOp=\n",
       [](const TCTe& c) {
         const TIde& i = c.ide;
         return std::to_string(i.modelo) + " " + std::to_string(i.serie) + " " + dfe::TipoImpressaoParaTexto(i.tpImp) +
                " " + dfe::ModalParaTexto(i.modal) + " " + dfe::IndIEDestParaTexto(i.indIEToma) + " " + i.verProc +
                " " + TipoDataPeriodoCTeParaTexto(c.compl_.Entrega.TipoData) + " " + dfe::TipoAmbienteParaTexto(i.tpAmb);
       },
       "57 1 1 01 1 OrvoCTe -1 2"},
      {"an annulment CT-e reads no contents", Texto(57, "[infCarga]\nproPred=MOVEIS\n[vPrest]\nvTPrest=9\n", 2),
       [](const TCTe& c) { return "[" + c.infCTeNorm.infCarga.proPred + "] " + Num(c.vPrest.vTPrest); }, "[] 9.0000"},
      {"a GTV-e text ignores taxes", Texto(64, "[Imp]\nvTotTrib=5\n[ICMS00]\nCST=00\nvBC=10\n", 4),
       [](const TCTe& c) { return Num(c.imp.vTotTrib) + " " + Num(c.imp.ICMS.ICMS00.vBC); }, "0.0000 0.0000"},
      {"taxes of the ICMS section when the tax section lacks them", Texto(57, "[ICMS]\nvTotTrib=7,5\ninfAdFisco=F\n"),
       [](const TCTe& c) { return Num(c.imp.vTotTrib) + c.imp.infAdFisco; }, "7.5000F"},
      {"a later ICMS section decides the situation", Texto(57, "[ICMS00]\nCST=00\n[ICMS90]\nCST=90\n"),
       [](const TCTe& c) { return dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib); }, "90"},
      {"simples nacional only with indSN 1", Texto(57, "[ICMS00]\nCST=00\n[ICMSSN]\nCST=90\nindSN=2\n"),
       [](const TCTe& c) { return dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib) + std::to_string(c.imp.ICMS.ICMSSN.indSN); },
       "000"},
      {"simples nacional with its CST", Texto(57, "[ICMSSN]\nCST=90\nindSN=1\n"),
       [](const TCTe& c) { return dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib) + std::to_string(c.imp.ICMS.ICMSSN.indSN); },
       "SN1"},
      {"simples nacional in the older shape without a CST", Texto(57, "[ICMSSN]\nindSN=1\n"),
       [](const TCTe& c) { return dfe::CSTIcmsParaTag(c.imp.ICMS.SituTrib) + std::to_string(c.imp.ICMS.ICMSSN.indSN); },
       "SN1"},
      {"no tax-reform group without its parent", Texto(57, "[gIBSCBS]\nvBC=100\n[gEstornoCred]\nvIBSEstCred=1\n"),
       [](const TCTe& c) { return Num(c.imp.IBSCBS.gIBSCBS.vBC) + Num(c.imp.IBSCBS.gEstornoCred.vIBSEstCred); },
       "0.00000.0000"},
      {"tax-reform groups under their parents",
       Texto(57, "[IBSCBS]\nCST=000\ncClassTrib=000001\n[gIBSCBS]\nvBC=100\n[gIBSUF]\npIBSUF=0,1\nvIBSUF=0,1\npDif=5\n"
                 "[gCBS]\npCBS=0,9\n[gEstornoCred]\nvCBSEstCred=2\n[Imp]\nvTotDFe=100,9\n"),
       [](const TCTe& c) {
         const TIBSCBS& t = c.imp.IBSCBS;
         return dfe::CSTIBSCBSParaTexto(t.CST) + " " + Num(t.gIBSCBS.vBC) + " " + Num(t.gIBSCBS.gIBSUF.pIBS) + " " +
                Num(t.gIBSCBS.gIBSUF.gDif.pDif) + " " + Num(t.gIBSCBS.gCBS.pCBS) + " " + Num(t.gEstornoCred.vCBSEstCred) +
                " " + Num(c.imp.vTotDFe);
       },
       "000 100.0000 0.1000 5.0000 0.9000 2.0000 100.9000"},
      {"a taker party without a name is ignored whole", Texto(57, "[toma4]\ntoma=4\nCNPJCPF=1\n"),
       [](const TCTe& c) { return TomadorCTeParaTexto(c.ide.toma4.toma) + "[" + c.ide.toma4.CNPJCPF + "]"; }, "0[]"},
      {"a road section without RNTRC is not read, nor its families",
       Texto(57, "[Rodo]\ndPrev=01/01/2021\n[Occ001]\nnOcc=1\n[moto001]\nxNome=A\n"),
       [](const TCTe& c) {
         return Num(c.infCTeNorm.rodo.dPrev) + std::to_string(c.infCTeNorm.rodo.occ.Count() + c.infCTeNorm.rodo.moto.Count());
       },
       "0.00000"},
      {"rail keys of layout 2.00", Texto(57, "[ferrov]\ntpTraf=1\nidTrem=T9\nchCTeFerroOrigem=K\n[detVag001]\nnVag=12\ncap=1,5\n"),
       [](const TCTe& c) {
         const TFerrov& f = c.infCTeNorm.ferrov;
         return f.idTrem + "[" + f.trafMut.chCTeFerroOrigem + "]" + std::to_string(f.detVag.Count());
       },
       "T9[]1", TVersaoCTe::ve200},
      {"rail keys of the later layouts", Texto(57, "[ferrov]\ntpTraf=1\nidTrem=T9\nchCTeFerroOrigem=K\n[detVag001]\nnVag=12A\n"),
       [](const TCTe& c) {
         const TFerrov& f = c.infCTeNorm.ferrov;
         return f.idTrem + "[" + f.trafMut.chCTeFerroOrigem + "]" + std::to_string(f.detVag.Count());
       },
       "[K]0"},
      {"the annulled CT-e and the processing data",
       Texto(57, "[infCteAnu]\nchCte=A1\ndEmi=02/02/2021\n[procCTe]\ntpAmb=1\nnProt=P1\ncStat=100\ndhRecbto=08/02/2021 10:15:00\n"),
       [](const TCTe& c) {
         return c.infCteAnu.chCTe + " " + Dia(c.infCteAnu.dEmi) + " " + c.procCTe.nProt + " " +
                std::to_string(c.procCTe.cStat) + " " + Dia(c.procCTe.dhRecbto);
       },
       "A1 02/02/2021 00:00:00 P1 100 08/02/2021 10:15:00"},
      {"a receipt time with \"-\" reads as the date", Texto(57, "[procCTe]\ndhRecbto=08-02-2021\ncStat=100\n"),
       [](const TCTe& c) { return Dia(c.procCTe.dhRecbto); }, "08/02/2021 00:00:00"},
      {"delivery period and interval", Texto(57, "[compl]\nTipoData=4\ntpPer=4\ndIni=01/02/2021\ndFim=05/02/2021\n"
                                                 "TipoHora=4\ntpHor=4\nhIni=08:00\nhFim=17:30:00\n"),
       [](const TCTe& c) {
         const TEntrega& e = c.compl_.Entrega;
         return Dia(e.noPeriodo.dFim) + " " + rtl::FormatDateTime("hh:nn", e.noInter.hIni) + "-" +
                rtl::FormatDateTime("hh:nn", e.noInter.hFim) + " " + TipoHorarioIntervaloCTeParaTexto(e.noInter.tpHor);
       },
       "05/02/2021 00:00:00 08:00-17:30 4"},
  });
}

TEST(CTeIniReader, TheEnvironmentSettingIsTheDefaultOfTpAmb) {
  for (const int ambiente : {1, 2}) {
    TCTe c;
    TCTeIniReader leitor(&c);
    leitor.Ambiente = ambiente;
    leitor.LerIni("[ide]\nmod=99\n");
    EXPECT_EQ(c.ide.tpAmb, ambiente == 1 ? TOrvoTipoAmbiente::taProducao : TOrvoTipoAmbiente::taHomologacao);
  }
}

TEST(CTeIniReader, TheShareOfTheDestinationStateIsTakenOnlyWithAValue) {
  TCTe c;
  c.imp.ICMSUFFim.vBCUFFim = 5;
  c.imp.ICMSUFFim.pICMSInter = 7;
  Ler(c, Texto(57, "[ICMSUFFim]\nvBCUFFim=0\npFCPUFFim=0,00\n"));
  EXPECT_EQ(Num(c.imp.ICMSUFFim.vBCUFFim) + Num(c.imp.ICMSUFFim.pICMSInter), "5.00007.0000");
  Ler(c, Texto(57, "[ICMSUFFim]\nvICMSUFIni=3\n"));
  EXPECT_EQ(Num(c.imp.ICMSUFFim.vBCUFFim) + Num(c.imp.ICMSUFFim.pICMSInter) + Num(c.imp.ICMSUFFim.vICMSUFIni),
            "0.00000.00003.0000");
}

TEST(CTeIniReader, ReadingTwiceAppendsEveryListAgain) {
  TCTe c;
  const std::string texto = Texto(57, "[PASS001]\nxPass=A\n[infNFe001]\nchave=K\n[infUnidTransp001001]\nidUnidTransp=U\n");
  Ler(c, texto);
  Ler(c, texto);
  EXPECT_EQ(c.compl_.fluxo.pass.Count(), 2);
  ASSERT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 2);
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[1]->infUnidTransp.Count(), 1);
}

// ---- The names of the form's writer ------------------------------------------------------------

// The writer names the sender's country, the CT-e OS insurance and the air dangerous goods'
// totals differently; a text it wrote reads back whole, and the reader's own names win.
TEST(CTeIniReader, TextsOfTheFormsWriterReadBackWhole) {
  ConferirLeituras({
      {"the sender's country under the writer's names", Texto(57, "[rem]\nxNome=R\nPaisCod=1600\nPais=CHINA\n"),
       [](const TCTe& c) { return std::to_string(c.rem.enderReme.cPais) + " " + c.rem.enderReme.xPais; }, "1600 CHINA"},
      {"the reader's names of the country win", Texto(57, "[rem]\ncPais=32\nxPais=ARGENTINA\nPaisCod=1600\nPais=CHINA\n"),
       [](const TCTe& c) { return std::to_string(c.rem.enderReme.cPais) + " " + c.rem.enderReme.xPais; }, "32 ARGENTINA"},
      {"CT-e OS insurance written as infSeg",
       Texto(67, "[infSeg001]\nrespSeg=4\nxSeg=SEGURADORA\nnApol=A1\nnAver=V1\nvCarga=100,5\n[infSeg002]\nrespSeg=FIM\n"),
       [](const TCTe& c) {
         const TSegCollection& s = c.infCTeNorm.seg;
         return std::to_string(s.Count()) + " " + RespSeguroCTeParaTexto(s[0]->respSeg) + " " + s[0]->xSeg + " " +
                s[0]->nApol + " " + s[0]->nAver + " " + Num(s[0]->vCarga);
       },
       "1 4 SEGURADORA A1 V1 100.5000"},
      {"dangerous goods with the writer's totals",
       Texto(57, "[aereo]\nCL=G\n[peri001]\nnONU=1203\nqTotEmb=4 TAMBORES\n[infTotAP001]\nqTotProd=200\nuniAP=3\n"
                 "[peri002]\nnONU=1993\nqTotProd=10\n[infTotAP002]\nqTotProd=99\n"),
       [](const TCTe& c) {
         const TPeriCollection& p = c.infCTeNorm.aereo.peri;
         return p[0]->qTotEmb + "|" + p[0]->qTotProd + "|" + UniMedCTeParaTexto(p[0]->uniAP) + "|" + p[1]->qTotProd;
       },
       "4 TAMBORES|200|3|10"},
  });
}

// ---- Files and their codings -------------------------------------------------------------------

TEST(CTeIniReader, FilesInWindows1252AndInUtf8WithAByteOrderMarkReadAlike) {
  testing::TempDir dir;
  const std::string texto = "[ide]\r\nmod=57\r\n[emit]\r\nxMun=S{a}o Paulo\r\n[rem]\r\nxNome=JOS{e}\r\n";
  const auto com = [&](const char* a, const char* e) {
    std::string t = texto;
    t.replace(t.find("{a}"), 3, a);
    t.replace(t.find("{e}"), 3, e);
    return t;
  };
  const struct {
    const char* nome;
    std::string bytes;
  } arquivos[] = {
      {"cp1252.ini", com("\xE3", "\xC9")},
      {"utf8bom.ini", "\xEF\xBB\xBF" + com("\xC3\xA3", "\xC3\x89")},
  };
  for (const auto& a : arquivos) {
    testing::WriteFileBytes(dir / a.nome, a.bytes);
    TCTe c;
    Ler(c, (dir / a.nome).string());
    EXPECT_EQ(c.emit.enderEmit.xMun, "São Paulo") << a.nome;
    EXPECT_EQ(c.rem.xNome, "JOSÉ") << a.nome;
  }
}

}  // namespace
}  // namespace orvo::cte
