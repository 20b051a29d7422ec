// cte/ini/cte_ini_writer_test.cpp — a CT-e written as the INI text form: the key check, the
// shape of the text and the value forms, the sections of each model and type, the shared unit
// sections, the previous documents, the list limits, the taker roles and ICMS groups read back,
// the round trip through the form's reader (text, file, text again) for one document of every
// model and type, and every document of the XML tests taken from XML to INI text and back.
#include "cte/ini/cte_ini_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cte/cte_exceptions.h"
#include "cte/ini/cte_ini_reader.h"
#include "cte/ini/cte_ini_test_textos.h"
#include "cte/model/cte_classes.h"
#include "cte/xml/cte_xml_reader.h"
#include "cte/xml/cte_xml_test_documentos.h"
#include "cte/xml/cte_xml_writer.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace textos_de_teste;

const std::string kMensagemChaveInvalida = "CTe Inconsistente para gerar INI. Chave Inválida.";

// ---- The text taken apart ----------------------------------------------------------------------

struct Secao {
  std::string nome;
  std::vector<std::pair<std::string, std::string>> chaves;
};

// The sections of a text with CR LF line ends, in their order; a line that is no section and
// no key line is kept as a key without "=" so that a test sees it.
std::vector<Secao> Secoes(const std::string& texto) {
  std::vector<Secao> secoes;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find("\r\n", inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 2;
    if (linha.size() > 1 && linha.front() == '[' && linha.back() == ']') {
      secoes.push_back({linha.substr(1, linha.size() - 2), {}});
    } else if (!secoes.empty()) {
      const size_t igual = linha.find('=');
      secoes.back().chaves.emplace_back(linha.substr(0, igual),
                                        igual == std::string::npos ? "<sem =>" : linha.substr(igual + 1));
    }
  }
  return secoes;
}

const Secao* Achar(const std::vector<Secao>& secoes, const std::string& nome) {
  for (const Secao& s : secoes)
    if (s.nome == nome) return &s;
  return nullptr;
}

// "key=value" of the section joined by "|", or "<ausente>".
std::string Linhas(const std::string& texto, const std::string& nome) {
  const std::vector<Secao> secoes = Secoes(texto);
  const Secao* s = Achar(secoes, nome);
  if (s == nullptr) return "<ausente>";
  std::string r;
  for (const auto& [k, v] : s->chaves) r += (r.empty() ? "" : "|") + k + "=" + v;
  return r;
}

std::string Valor(const std::string& texto, const std::string& secao, const std::string& chave) {
  const std::vector<Secao> secoes = Secoes(texto);
  if (const Secao* s = Achar(secoes, secao))
    for (const auto& [k, v] : s->chaves)
      if (k == chave) return v;
  return "<ausente>";
}

bool Tem(const std::string& texto, const std::string& secao) { return Linhas(texto, secao) != "<ausente>"; }

// ---- Documents ---------------------------------------------------------------------------------

std::unique_ptr<TCTe> Ler(const std::string& texto) {
  auto cte = std::make_unique<TCTe>();
  TCTeIniReader leitor(cte.get());
  leitor.VersaoDF = TVersaoCTe::ve400;
  leitor.Ambiente = 2;
  leitor.tpEmis = 1;
  leitor.LerIni(texto);
  return cte;
}

std::string Gravar(TCTe& cte) { return TCTeIniWriter(&cte).GravarIni(); }

// A document of the model and type with issuer, parties, values and ICMS, and a valid key.
std::unique_ptr<TCTe> Documento(int modelo = 57, int tipo = 0) {
  auto cte = Ler(Ide(modelo, tipo) + kEmit + kRemDest + kValoresEImpostos);
  cte->infCTe.Id = "CTe" + Chave(modelo, 781);
  return cte;
}

// ---- The key check -----------------------------------------------------------------------------

TEST(CTeIniWriter, OnlyADocumentWithAValidAccessKeyIsWritten) {
  std::string chaveErrada = Chave(57, 781);
  chaveErrada.back() = chaveErrada.back() == '9' ? '0' : static_cast<char>(chaveErrada.back() + 1);
  const struct {
    const char* caso;
    std::string Id;
    bool escrito;
  } casos[] = {
      {"with the CTe prefix", "CTe" + Chave(57, 781), true},
      {"the digits alone", Chave(57, 781), true},
      {"a wrong check digit", "CTe" + chaveErrada, false},
      {"an empty Id", "", false},
  };
  for (const auto& c : casos) {
    auto cte = Documento();
    cte->infCTe.Id = c.Id;
    std::string texto = "<nenhum>";
    try {
      texto = Gravar(*cte);
      EXPECT_TRUE(c.escrito) << c.caso;
      EXPECT_EQ(Valor(texto, "infCTe", "versao"), "4.00") << c.caso;
    } catch (const EOrvoCTeException& e) {
      EXPECT_FALSE(c.escrito) << c.caso;
      EXPECT_EQ(std::string(e.what()), kMensagemChaveInvalida) << c.caso;
      EXPECT_EQ(texto, "<nenhum>") << c.caso;
    }
  }
}

// ---- Shape of the text and value forms ---------------------------------------------------------

TEST(CTeIniWriter, TheTextHasNoEmptyLineEndsInCrLfAndKeepsTheOrderOfWriting) {
  auto cte = Documento();
  cte->vPrest.vRec = rtl::Currency(987.6);
  cte->ide.dhEmi = rtl::EncodeDate(2024, 12, 25) + rtl::EncodeTime(10, 30, 0, 0);
  cte->ide.dhCont = 0;
  cte->imp.ICMS.ICMS20.CST = TCSTIcms::cst20;
  cte->imp.ICMS.ICMS20.vICMSDeson = 12.3456789;
  cte->procCTe.cStat = 100;
  cte->procCTe.dhRecbto = rtl::EncodeDate(2024, 12, 26);
  const std::string texto = Gravar(*cte);

  EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
  ASSERT_GE(texto.size(), 2u);
  EXPECT_EQ(texto.substr(texto.size() - 2), "\r\n");
  for (size_t p = texto.find('\n'); p != std::string::npos; p = texto.find('\n', p + 1))
    ASSERT_TRUE(p > 0 && texto[p - 1] == '\r') << "a line end without CR at " << p;

  std::string ordem;
  for (const Secao& s : Secoes(texto)) ordem += s.nome + " ";
  EXPECT_EQ(ordem,
            "infCTe ide toma3 toma4 compl emit rem locColeta Exped Receb Dest vPrest Imp ICMS00 ICMS20 ICMSUFFim "
            "Comp001 infCarga cobr infGlobalizado infRespTec infCTeSupl procCTe ");

  const std::vector<Secao> secoes = Secoes(texto);
  const Secao* ide = Achar(secoes, "ide");
  ASSERT_NE(ide, nullptr);
  std::string chaves;
  for (const auto& [k, v] : ide->chaves) chaves += k + " ";
  EXPECT_EQ(chaves,
            "cCT CFOP natOp forPag mod serie nCT dhEmi tpImp tpEmis tpAmb procEmi verProc dhCont xJust tpCTe refCTe "
            "cMunEnv xMunEnv UFEnv modal tpServ cMunIni xMunIni UFIni cMunFim xMunFim UFFim retira xDetRetira "
            "indGlobalizado indIEToma cUF ");

  const struct {
    const char* secao;
    const char* chave;
    const char* esperado;
  } valores[] = {
      {"vPrest", "vRec", "987,6"},
      {"vPrest", "vTPrest", "1500"},
      {"ide", "dhEmi", "25/12/2024 10:30:00"},
      {"ide", "dhCont", "30/12/1899"},
      {"ide", "cUF", "24"},
      {"ICMS20", "vICMSDeson", "12,3457"},
      {"ICMS20", "CST", "20"},
      {"procCTe", "dhRecbto", "26/12/2024"},
      {"ICMS00", "pICMS", "12"},
  };
  for (const auto& v : valores) EXPECT_EQ(Valor(texto, v.secao, v.chave), v.esperado) << v.secao << "." << v.chave;
}

TEST(CTeIniWriter, DateTimesKeepTheirTimeAndDoublesHeldAsAmountsAreRounded) {
  auto cte = Documento(64, 4);
  cte->procCTe.cStat = 100;
  cte->procCTe.dhRecbto = rtl::EncodeDate(2024, 12, 26) + rtl::EncodeTime(14, 5, 9, 0);
  cte->detGTV.qCarga = 12.34567;
  cte->detGTV.infEspecie.New()->vEspecie = 1.23456;
  cte->imp.IBSCBS.gIBSCBS.vBC = 100;  // no taxes in a GTV-e, whatever the model holds
  const std::string texto = Gravar(*cte);
  EXPECT_EQ(Valor(texto, "procCTe", "dhRecbto"), "26/12/2024 14:05:09");
  EXPECT_EQ(Valor(texto, "detGTV", "qCarga"), "12,3457");
  EXPECT_EQ(Valor(texto, "infEspecie001", "vEspecie"), "1,2346");
  EXPECT_FALSE(Tem(texto, "Imp"));
  EXPECT_FALSE(Tem(texto, "IBSCBS"));
}

// The taker's role and registration indicator and the ICMS groups as a document read from its
// XML holds them are written in keys the reader takes back.
TEST(CTeIniWriter, TakerRolesAndTheIcmsGroupsOfADocumentReadFromXmlReadBack) {
  const struct {
    const char* caso;
    int modelo;
    int tipo;
    std::function<void(TCTe&)> preencher;
    const char* secao;
    const char* linhas;
    std::function<std::string(const TCTe&)> lido;
    const char* esperado;
  } casos[] = {
      {"the taker of its own", 57, 0,
       [](TCTe& d) {
         d.ide.toma03.Toma = TqzteTomador::tmOutros;
         d.ide.toma4.toma = TqzteTomador::tmOutros;
         d.ide.toma4.xNome = "TOMADOR";
       },
       "toma4", "toma=4|CNPJCPF=|IE=|xNome=TOMADOR",
       [](const TCTe& d) { return TomadorCTeParaTexto(d.ide.toma4.toma); }, "4"},
      {"the simplified CT-e's taker", 57, 5,
       [](TCTe& d) {
         d.toma.Toma = TqzteTomador::tmDestinatario;
         d.toma.indIEToma = TindIEDest::inNaoContribuinte;
         d.toma.CNPJCPF = "12345678909";
       },
       "toma", "toma=3|indIEToma=9|CNPJCPF=12345678909",
       [](const TCTe& d) { return TomadorCTeParaTexto(d.toma.Toma) + dfe::IndIEDestParaTexto(d.toma.indIEToma); },
       "39"},
      {"the ICMS of another state under its tag code", 57, 0,
       [](TCTe& d) {
         d.imp.ICMS.SituTrib = TCSTIcms::cstICMSOutraUF;
         d.imp.ICMS.ICMSOutraUF.CST = TCSTIcms::cst90;
         d.imp.ICMS.ICMSOutraUF.vBCOutraUF = 1500;
       },
       "ICMSOutraUF", "CST=90|pRedBCOutraUF=0|vBCOutraUF=1500",
       [](const TCTe& d) {
         return dfe::CSTIcmsParaTag(d.imp.ICMS.SituTrib) + (d.imp.ICMS.ICMSOutraUF.vBCOutraUF == 1500 ? "/1500" : "/outro");
       },
       "90/1500"},
      {"the Simples Nacional group", 57, 0,
       [](TCTe& d) {
         d.imp.ICMS.SituTrib = TCSTIcms::cstICMSSN;
         d.imp.ICMS.ICMSSN.indSN = 1;
       },
       "ICMSSN", "CST=90|indSN=1",
       [](const TCTe& d) {
         return std::string(d.imp.ICMS.SituTrib == TCSTIcms::cstICMSSN ? "SN" : "outro") +
                std::to_string(d.imp.ICMS.ICMSSN.indSN);
       },
       "SN1"},
  };
  for (const auto& c : casos) {
    auto cte = Documento(c.modelo, c.tipo);
    cte->imp.ICMS = {};
    c.preencher(*cte);
    const std::string texto = Gravar(*cte);
    EXPECT_EQ(Linhas(texto, c.secao).substr(0, std::string(c.linhas).size()), c.linhas) << c.caso;
    EXPECT_EQ(c.lido(*Ler(texto)), c.esperado) << c.caso;
  }
}

// A CEP is written as its eight digits: São Paulo's start with a zero, which an integer drops.
TEST(CTeIniWriter, ACepKeepsItsLeadingZero) {
  auto cte = Documento(57, 0);
  cte->ide.toma03.Toma = TqzteTomador::tmOutros;
  cte->ide.toma4.toma = TqzteTomador::tmOutros;
  cte->ide.toma4.xNome = "TOMADOR";
  cte->ide.toma4.enderToma.CEP = 1302000;
  const std::string texto = Gravar(*cte);
  EXPECT_NE(Linhas(texto, "toma4").find("CEP=01302000"), std::string::npos) << Linhas(texto, "toma4");
  EXPECT_EQ(Ler(texto)->ide.toma4.enderToma.CEP, 1302000);
}

// ---- Sections of each model and type -----------------------------------------------------------

TEST(CTeIniWriter, SectionsFollowTheModelTheTypeTheModeAndTheVersion) {
  const struct {
    const char* caso;
    void (*preparar)(TCTe&);
    std::vector<std::pair<std::string, std::string>> esperado;  // section or section.key, and its lines
  } casos[] = {
      {"a CT-e without documents carried: cargo, no document sections", [](TCTe&) {},
       {{"infCarga", "vCarga=0|proPred=|xOutCat=|vCargaAverb=0"},
        {"infNF001", "<ausente>"},
        {"infNFe001", "<ausente>"},
        {"infOutros001", "<ausente>"},
        {"infDCe001", "<ausente>"}}},
      {"a complement: the single key and the list share infCteComp01",
       [](TCTe& c) {
         c.ide.tpCTe = TqzteTipoCTe::tcComplemento;
         c.infCteComp.chave = Chave(57, 40);
         c.infCteComp10.New()->chCTe = Chave(57, 40);
         c.infCteComp10.New()->chCTe = Chave(57, 42);
       },
       {{"infCteComp01", "chave=" + Chave(57, 40) + "|chCTe=" + Chave(57, 40)},
        {"InfCteComp02", "chCTe=" + Chave(57, 42)},
        {"Comp001", "<ausente>"},
        {"infCarga", "<ausente>"}}},
      {"a multimodal CT-e: no modal section",
       [](TCTe& c) {
         c.ide.modal = TModal::mdMultimodal;
         c.infCTeNorm.rodo.RNTRC = "12345678";
         c.infCTeNorm.aereo.tarifa.CL = "G";
       },
       {{"Rodo", "<ausente>"}, {"aereo", "<ausente>"}, {"aquav", "<ausente>"}, {"ferrov", "<ausente>"},
        {"duto", "<ausente>"}}},
      {"a road CT-e without RNTRC: no Rodo, its collection orders all the same",
       [](TCTe& c) { c.infCTeNorm.rodo.occ.New()->nOcc = 7; },
       {{"Rodo", "<ausente>"}, {"occ001", "nOcc=7|serie=|dEmi=30/12/1899|CNPJ=|cInt=|IE=|UF=|fone="}}},
      {"air in layout 2.00: agency and id, no dangerous goods",
       [](TCTe& c) {
         c.infCTe.versao = 2.0;
         c.ide.modal = TModal::mdAereo;
         c.infCTeNorm.aereo.xLAgEmi = "AGENCIA";
         c.infCTeNorm.aereo.peri.New()->nONU = "1203";
       },
       {{"aereo.xLAgEmi", "AGENCIA"}, {"aereo.IdT", ""}, {"peri001", "<ausente>"}, {"infCTe.versao", "2.00"}}},
      {"air in layout 4.00: dangerous goods with their totals, no agency",
       [](TCTe& c) {
         c.ide.modal = TModal::mdAereo;
         c.infCTeNorm.aereo.xLAgEmi = "AGENCIA";
         c.infCTeNorm.aereo.natCarga.cinfManu.New()->nInfManu = TpInfManu::imAPDENR;
         TPeriCollectionItem& p = *c.infCTeNorm.aereo.peri.New();
         p.nONU = "1203";
         p.qTotEmb = "4 TAMBORES";
         p.qTotProd = "200";
         p.uniAP = TpUniMed::umLitros;
       },
       {{"aereo.xLAgEmi", "<ausente>"},
        {"aereo.cInfManu001", InfManuCTeParaTextoDoisDigitos(TpInfManu::imAPDENR)},
        {"peri001", "nONU=1203|qTotEmb=4 TAMBORES"},
        {"infTotAP001", "qTotProd=200|uniAP=" + UniMedCTeParaTexto(TpUniMed::umLitros)}}},
      {"a version none of 2, 3 and 4 is written 2.00", [](TCTe& c) { c.infCTe.versao = 3.1; },
       {{"infCTe.versao", "2.00"}}},
      {"a sender abroad: the country under PaisCod and Pais",
       [](TCTe& c) {
         c.rem.enderReme.cPais = 1600;
         c.rem.enderReme.xPais = "CHINA";
       },
       {{"rem.PaisCod", "1600"}, {"rem.Pais", "CHINA"}, {"rem.cPais", "<ausente>"}}},
      {"authorised: the processing data with its eight keys",
       [](TCTe& c) {
         TProcCTe& p = c.procCTe;
         p.tpAmb = TOrvoTipoAmbiente::taHomologacao;
         p.verAplic = "RS20210201";
         p.chCTe = Chave(57, 781);
         p.dhRecbto = rtl::EncodeDate(2021, 2, 8) + rtl::EncodeTime(3, 0, 5, 0);
         p.nProt = "324210000012345";
         p.digVal = "abc=";
         p.cStat = 100;
         p.xMotivo = "Autorizado o uso do CT-e";
       },
       {{"procCTe", "tpAmb=2|verAplic=RS20210201|chCTe=" + Chave(57, 781) +
                        "|dhRecbto=08/02/2021 03:00:05|nProt=324210000012345|digVal=abc=|cStat=100|"
                        "xMotivo=Autorizado o uso do CT-e"}}},
      {"the tax reform only with a base",
       [](TCTe& c) {
         c.imp.IBSCBS.CST = TCSTIBSCBS::cst000;
         c.imp.IBSCBS.gIBSCBS.gTribRegular.pAliqEfetRegIBSUF = 0;
       },
       {{"IBSCBS", "<ausente>"}, {"gIBSCBS", "<ausente>"}}},
      {"the tax reform with a base and a regular taxation",
       [](TCTe& c) {
         TIBSCBS& t = c.imp.IBSCBS;
         t.CST = TCSTIBSCBS::cst000;
         t.cClassTrib = "000001";
         t.gIBSCBS.vBC = 1500;
         t.gIBSCBS.gCBS.pCBS = 0.9;
         t.gIBSCBS.gTribRegular.pAliqEfetRegIBSUF = 0.1;
         t.gEstornoCred.vCBSEstCred = 0;
       },
       {{"IBSCBS.cClassTrib", "000001"},
        {"gIBSCBS", "vBC=1500|vIBS=0"},
        {"gCBS.pCBS", "0,9"},
        {"gTribRegular.pAliqEfetRegIBSUF", "0,1"},
        {"gTribCompraGov", "<ausente>"},
        {"gEstornoCred", "<ausente>"}}},
      {"a CT-e OS: route, services and federal taxes, no taker role and no Comp",
       [](TCTe& c) {
         c.ide.modelo = 67;
         c.ide.infPercurso.New()->UFPer = "PB";
         c.infCTeNorm.infServico.xDescServ = "FRETAMENTO";
         c.imp.infTribFed.vPIS = rtl::Currency(1.5);
       },
       {{"toma3", "<ausente>"},
        {"infPercurso001", "UFPer=PB"},
        {"infServico", "xDescServ=FRETAMENTO|qCarga=0"},
        {"infTribFed.vPIS", "1,5"},
        {"infCteSub", "chCte="},
        {"RodoOS", "<ausente>"},
        {"Comp001", "<ausente>"},
        {"rem", "<ausente>"}}},
      {"a simplified road CT-e still writes the air and waterway sections",
       [](TCTe& c) {
         c.ide.tpCTe = TqzteTipoCTe::tcCTeSimp;
         c.infModal.rodo.RNTRC = "12345678";
       },
       {{"Rodo.RNTRC", "12345678"},
        {"aereo.CL", ""},
        {"aquav.vPrest", "0"},
        {"ide.cMunIni", "<ausente>"},
        {"ide.indIEToma", "<ausente>"},
        {"vPrest", "<ausente>"},
        {"total", "vTPrest=0|vTRec=0"}}},
  };
  for (const auto& c : casos) {
    auto cte = Documento();
    c.preparar(*cte);
    const std::string texto = Gravar(*cte);
    for (const auto& [onde, esperado] : c.esperado) {
      const size_t ponto = onde.find('.');
      const std::string obtido =
          ponto == std::string::npos ? Linhas(texto, onde) : Valor(texto, onde.substr(0, ponto), onde.substr(ponto + 1));
      EXPECT_EQ(obtido, esperado) << c.caso << ": " << onde;
    }
  }
}

// ---- Units of the documents carried and previous documents -------------------------------------

TEST(CTeIniWriter, DocumentsWithOneNumberShareTheirUnitSectionsAndTheFirstWritesThem) {
  auto cte = Documento();
  TInfDoc& doc = cte->infCTeNorm.infDoc;
  TInfNFCollectionItem& nf = *doc.infNF.New();
  nf.nDoc = "123";
  TinfUnidTranspCollectionItem& daNF = *nf.infUnidTransp.New();
  daNF.idUnidTransp = "DA-NF";
  daNF.lacUnidTransp.New()->nLacre = "L-NF";
  TInfNFeCollectionItem& nfe = *doc.infNFe.New();
  nfe.chave = Chave(55, 1);
  TinfUnidTranspCollectionItem& daNFe = *nfe.infUnidTransp.New();
  daNFe.idUnidTransp = "DA-NFE";
  daNFe.lacUnidTransp.New()->nLacre = "L-NFE";
  daNFe.lacUnidTransp.New()->nLacre = "L-NFE2";
  nfe.infUnidCarga.New()->idUnidCarga = "CARGA-NFE";
  const std::string texto = Gravar(*cte);

  EXPECT_EQ(Valor(texto, "infUnidTransp001001", "idUnidTransp"), "DA-NF");
  EXPECT_EQ(Linhas(texto, "lacUnidTransp001001001"), "nLacre=L-NF");
  EXPECT_FALSE(Tem(texto, "lacUnidTransp001001002"));
  // The NF-e key's own cargo unit has no namesake yet, so it is written.
  EXPECT_EQ(Valor(texto, "infUnidCarga001001", "idUnidCarga"), "CARGA-NFE");
  EXPECT_EQ(texto.find("DA-NFE"), std::string::npos);
}

TEST(CTeIniWriter, EveryPreviousDocumentOfAnIssuerKeepsASectionOfItsOwn) {
  auto cte = Documento();
  TEmiDocAntCollectionItem& emi = *cte->infCTeNorm.docAnt.emiDocAnt.New();
  emi.CNPJCPF = "01318353000105";
  emi.xNome = "EMISSOR ANTERIOR";
  const char* numeros[] = {"11", "22"};
  for (const char* n : numeros) {
    TIdDocAntCollectionItem& grupo = *emi.idDocAnt.New();
    TIdDocAntPapCollectionItem& p = *grupo.idDocAntPap.New();
    p.serie = "1";
    p.nDoc = n;
    grupo.idDocAntEle.New()->chCTe = Chave(57, std::stoi(n));
  }
  const std::string texto = Gravar(*cte);
  EXPECT_EQ(Valor(texto, "idDocAntPap001001", "nDoc"), "11");
  EXPECT_EQ(Valor(texto, "idDocAntPap001002", "nDoc"), "22");
  EXPECT_EQ(Valor(texto, "idDocAntEle001001", "chCTe"), Chave(57, 11));
  EXPECT_EQ(Valor(texto, "idDocAntEle001002", "chCTe"), Chave(57, 22));

  auto lido = Ler(texto);
  ASSERT_EQ(lido->infCTeNorm.docAnt.emiDocAnt.Count(), 1);
  const TIdDocAntCollection& grupos = lido->infCTeNorm.docAnt.emiDocAnt[0]->idDocAnt;
  ASSERT_EQ(grupos.Count(), 2);
  ASSERT_EQ(grupos[0]->idDocAntPap.Count(), 2);
  EXPECT_EQ(grupos[0]->idDocAntPap[0]->nDoc, "11");
  EXPECT_EQ(grupos[0]->idDocAntPap[1]->nDoc, "22");
  EXPECT_EQ(grupos[1]->idDocAntEle.Count(), 2);
}

TEST(CTeIniWriter, ADocumentReferencedByItsBPeKeyAloneReadsBackWithTheOnesAfterIt) {
  auto cte = Documento(67, 0);
  cte->infCTeNorm.infDocRef.New()->chBPe = Chave(63, 5);
  TinfDocRefCollectionItem& papel = *cte->infCTeNorm.infDocRef.New();
  papel.nDoc = "900";
  papel.serie = "1";
  const std::string texto = Gravar(*cte);
  EXPECT_EQ(Valor(texto, "infDocRef001", "nDoc"), "<ausente>");
  EXPECT_EQ(Valor(texto, "infDocRef002", "nDoc"), "900");

  auto lido = Ler(texto);
  ASSERT_EQ(lido->infCTeNorm.infDocRef.Count(), 2);
  EXPECT_EQ(lido->infCTeNorm.infDocRef[0]->chBPe, Chave(63, 5));
  EXPECT_EQ(lido->infCTeNorm.infDocRef[1]->nDoc, "900");
}

// ---- Limits ------------------------------------------------------------------------------------

TEST(CTeIniWriter, AListLongerThanItsCounterIsRefusedWithoutText) {
  const struct {
    const char* caso;
    void (*encher)(TCTe&);
    std::string mensagem;  // empty: written
  } casos[] = {
      {"1,000 paper invoices",
       [](TCTe& c) {
         for (int i = 0; i < 1000; ++i) c.infCTeNorm.infDoc.infNF.New();
       },
       "CTe Inconsistente para gerar INI. Grupo infNF com mais de 999 ocorrências."},
      {"999 paper invoices",
       [](TCTe& c) {
         for (int i = 0; i < 999; ++i) c.infCTeNorm.infDoc.infNF.New();
       },
       ""},
      {"10,000 NF-e keys",
       [](TCTe& c) {
         for (int i = 0; i < 10000; ++i) c.infCTeNorm.infDoc.infNFe.New()->chave = "X";
       },
       "CTe Inconsistente para gerar INI. Grupo infNFe com mais de 9999 ocorrências."},
      {"100 persons authorised to download",
       [](TCTe& c) {
         for (int i = 0; i < 100; ++i) c.autXML.New();
       },
       "CTe Inconsistente para gerar INI. Grupo autXML com mais de 99 ocorrências."},
      {"1,000 seals of one transport unit",
       [](TCTe& c) {
         TinfUnidTranspCollectionItem& u = *c.infCTeNorm.infDoc.infNFe.New()->infUnidTransp.New();
         for (int i = 0; i < 1000; ++i) u.lacUnidTransp.New();
       },
       "CTe Inconsistente para gerar INI. Grupo lacUnidTransp com mais de 999 ocorrências."},
  };
  for (const auto& c : casos) {
    auto cte = Documento();
    c.encher(*cte);
    std::string texto = "<nenhum>";
    try {
      texto = Gravar(*cte);
      EXPECT_EQ(c.mensagem, "") << c.caso;
    } catch (const EOrvoCTeException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.caso;
      EXPECT_EQ(texto, "<nenhum>") << c.caso;
    }
  }
}

// ---- Round trip through the reader -------------------------------------------------------------

// The text written, read back from a file into a fresh document and written again is the same
// text, for one document of every model and type. The fixtures leave empty what the form
// writes but the reader skips: collection orders without an RNTRC, a "toma4" without a name,
// the air and waterway groups of a simplified CT-e without "CL" and "xNavio", and the ICMS of
// another state (read back under its base code "90").
TEST(CTeIniWriter, WrittenReadAndWrittenAgainGivesTheSameText) {
  std::string aereo = Ide(57, 0);
  aereo.replace(aereo.find("modal=01"), 8, "modal=02");
  aereo += kEmit + kRemDest + kValoresEImpostos +
           "[infCarga]\nvCarga=100\nproPred=RADIOFARMACOS\n[infNFe001]\nchave=" + Chave(55, 9) +
           "\n[aereo]\nnMinu=123456789\nnOCA=1\ndPrevAereo=10/02/2021\nCL=G\ncTar=1\nvTar=87,35\nxDime=1X2X3\n"
           "cInfManu001=01\ncInfManu002=10\n[peri001]\nnONU=2915\nqTotEmb=2 CAIXAS\n[infTotAP001]\nqTotProd=1,5\n"
           "uniAP=1\n[peri002]\nnONU=3332\nqTotEmb=1 CAIXA\n[infTotAP002]\nqTotProd=10\nuniAP=2\n";
  std::string estrangeiro = Ide(57, 0) + kEmit + kValoresEImpostos +
                            "[rem]\nCNPJCPF=\nxNome=SHANGHAI TRADING CO\nxLgr=NANJING ROAD\nnro=100\nxMun=EXTERIOR\n"
                            "cMun=9999999\nUF=EX\ncPais=1600\nxPais=CHINA\n[Dest]\nCNPJCPF=01318353000105\n"
                            "xNome=L T DE SOUSA E CIA LTDA\nUF=RO\n[infCarga]\nvCarga=10\n[infOutros001]\ntpDoc=99\n"
                            "descOutros=INVOICE\nnDoc=77\nvDocFisc=10\n[infUnidCarga001001]\ntpUnidCarga=1\n"
                            "idUnidCarga=CONT1\n[lacUnidCarga001001001]\nnLacre=S1\n[emiDocAnt001]\nCNPJCPF=01318353000105\n"
                            "xNome=ANTERIOR\nUF=RO\n[idDocAntPap001001]\ntpDoc=07\nserie=1\nnDoc=10\ndEmi=01/02/2021\n"
                            "[idDocAntEle001001]\nchCTe=" + Chave(57, 10) + "\n[Rodo]\nRNTRC=12345678\n";
  const std::string seguros =
      "[infSeg001]\nrespSeg=4\nxSeg=SEGURADORA\nnApol=A1\nnAver=V1\nvCarga=100,5\n[infDocRef001]\nchBPe=" +
      Chave(63, 5) + "\n[infDocRef002]\nnDoc=900\nserie=1\ndEmi=01/02/2021\nvDoc=10\n[infGTVe001]\nchCTe=" +
      Chave(64, 3) + "\n[infGTVeComp001001]\ntpComp=1\nvComp=5\nxComp=ESCOLTA\n";
  const struct {
    const char* caso;
    std::string texto;
    int modelo;
    std::vector<std::string> secoes;  // sections the text must hold
  } casos[] = {
      {"normal CT-e with 1,000 NF-e keys and units", TextoRodoviario(), 57,
       {"infNFe1000", "infUnidTransp001001", "lacUnidTransp001001002", "infUnidCarga001001001",
        "lacUnidCarga001001001001", "infUnidTransp1000001", "Rodo", "occ001", "Comp001"}},
      {"substitute CT-e", TextoSubstituto(), 57, {"infCTeSub", "infNFe001"}},
      {"complement CT-e", TextoComplemento(), 57, {"infCteComp01", "InfCteComp02"}},
      {"CT-e OS with insurance", Ide(67, 0) + kEmit + kTomador + kValoresEImpostos + kCTeOSPassageiros + seguros, 67,
       {"infSeg001", "RodoOS", "veic001", "prop001", "infFretamento", "infDocRef002", "infGTVeComp001001"}},
      {"GTV-e", TextoGTVe(), 64, {"origem", "destino", "detGTV", "infEspecie001", "infVeiculo001"}},
      {"simplified CT-e", TextoSimplificado(), 57,
       {"det002", "Comp001001", "infNFe001001", "infDocAnt002001", "infNFeTranspParcial002001002", "total"}},
      {"air CT-e 4.00 with dangerous goods", aereo, 57, {"aereo", "peri002", "infTotAP002"}},
      {"foreign sender", estrangeiro, 57,
       {"infOutros001", "infUnidCarga001001", "lacUnidCarga001001001", "emiDocAnt001", "idDocAntEle001001"}},
  };
  testing::TempDir pasta;
  for (const auto& c : casos) {
    auto primeiro = Ler(c.texto);
    primeiro->infCTe.Id = "CTe" + Chave(c.modelo, 781);
    const std::string texto = Gravar(*primeiro);
    for (const std::string& s : c.secoes) EXPECT_TRUE(Tem(texto, s)) << c.caso << ": " << s;

    const std::string arquivo = (pasta.path() / "cte.ini").string();
    {
      std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
      f << texto;
    }
    auto segundo = Ler(arquivo);
    segundo->infCTe.Id = primeiro->infCTe.Id;
    EXPECT_EQ(Gravar(*segundo), texto) << c.caso;
  }
}

// ---- XML to INI and back -----------------------------------------------------------------------

// The process-wide zone setting by the issuer's state for the test's length, as the XML writer
// gives each document the offset of its issuer's state.
class ZonaPorEstado {
 public:
  ZonaPorEstado() { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD); }
  ~ZonaPorEstado() { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }
};

std::string EscreverXml(TCTe& cte) {
  TCTeXmlWriter writer(cte);
  writer.IdCSRT = 1;
  writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  writer.GerarXml();
  return writer.Document().Xml();
}

std::unique_ptr<TCTe> LerXml(const std::string& xml) {
  auto cte = std::make_unique<TCTe>();
  TCTeXmlReader leitor(cte.get());
  leitor.Arquivo = xml;
  EXPECT_TRUE(leitor.LerXml());
  return cte;
}

// What the INI form does not carry, each step taking it out of a document read from its XML,
// so that the document's XML is the one its INI text gives back.
struct ForaDoFormulario {
  const char* oque;
  std::function<void(TCTe&)> retirar;
};

const std::vector<ForaDoFormulario>& OQueOFormularioNaoLeva() {
  static const std::vector<ForaDoFormulario> passos = {
      {"the issuer's IEST (no key)", [](TCTe& d) { d.emit.IEST.clear(); }},
      {"the expected delivery of a paper invoice (read, not written)",
       [](TCTe& d) {
         for (int i = 0; i < d.infCTeNorm.infDoc.infNF.Count(); ++i) d.infCTeNorm.infDoc.infNF[i]->dPrev = 0;
       }},
      {"the waterway containers (no section)", [](TCTe& d) { d.infCTeNorm.aquav.detCont.Clear(); }},
      {"the freight of the mutual rail traffic (no key)", [](TCTe& d) { d.infCTeNorm.ferrov.trafMut.vFrete = 0; }},
      {"the multimodal group (no section)", [](TCTe& d) { d.infCTeNorm.multimodal = {}; }},
      {"the service value's components outside a normal or substitute CT-e (not written)",
       [](TCTe& d) {
         const bool normalOuSubstituto = d.ide.modelo == 57 && (d.ide.tpCTe == TqzteTipoCTe::tcNormal ||
                                                                d.ide.tpCTe == TqzteTipoCTe::tcSubstituto);
         if (!normalOuSubstituto) d.vPrest.Comp.Clear();
       }},
      {"the signature (no section)", [](TCTe& d) { d.signature = {}; }},
      {"the e-mail of the shipper, the receiver and the CT-e OS or simplified CT-e taker (not written)",
       [](TCTe& d) {
         d.exped.email.clear();
         d.receb.email.clear();
         d.toma.email.clear();
       }},
      {"the recipient's e-mail and SUFRAMA registration (not written)",
       [](TCTe& d) {
         d.dest.email.clear();
         d.dest.ISUF.clear();
       }},
      {"the GTV-e's taker (neither its taker role nor its own taker is written for model 64)",
       [](TCTe& d) {
         if (d.ide.modelo != 64) return;
         d.ide.toma4 = {};
         d.ide.toma03.Toma = TqzteTomador{};
       }},
      {"the units of carried documents with one number (one set of unit sections, read by each)",
       [](TCTe& d) {
         TInfDoc& doc = d.infCTeNorm.infDoc;
         auto copiar = [](auto& destino, const auto& origem) {
           if (&destino == &origem) return;
           destino.Clear();
           for (int j = 0; j < origem.Count(); ++j) *destino.New() = *origem[j];
         };
         for (int i = 0; i < std::max({doc.infNF.Count(), doc.infNFe.Count(), doc.infOutros.Count()}); ++i) {
           std::vector<TinfUnidTranspCollection*> transporte;
           std::vector<TinfUnidCargaCollection*> carga;
           if (i < doc.infNF.Count()) transporte.push_back(&doc.infNF[i]->infUnidTransp), carga.push_back(&doc.infNF[i]->infUnidCarga);
           if (i < doc.infNFe.Count()) transporte.push_back(&doc.infNFe[i]->infUnidTransp), carga.push_back(&doc.infNFe[i]->infUnidCarga);
           if (i < doc.infOutros.Count()) transporte.push_back(&doc.infOutros[i]->infUnidTransp), carga.push_back(&doc.infOutros[i]->infUnidCarga);
           auto primeira = [](auto& listas) {
             for (auto* l : listas)
               if (l->Count() > 0) return l;
             return listas.front();
           };
           auto* t = primeira(transporte);
           auto* c = primeira(carga);
           for (auto* l : transporte) copiar(*l, *t);
           for (auto* l : carga) copiar(*l, *c);
         }
       }},
      {"the previous documents of an issuer (read back as one element of papers, then one of keys)",
       [](TCTe& d) {
         TEmiDocAntCollection& emitentes = d.infCTeNorm.docAnt.emiDocAnt;
         for (int i = 0; i < emitentes.Count(); ++i) {
           TIdDocAntCollection& lista = emitentes[i]->idDocAnt;
           TIdDocAntCollectionItem papeis, chaves;
           for (int k = 0; k < lista.Count(); ++k) {
             for (int j = 0; j < lista[k]->idDocAntPap.Count(); ++j) *papeis.idDocAntPap.New() = *lista[k]->idDocAntPap[j];
             for (int j = 0; j < lista[k]->idDocAntEle.Count(); ++j) *chaves.idDocAntEle.New() = *lista[k]->idDocAntEle[j];
           }
           lista.Clear();
           if (papeis.idDocAntPap.Count() > 0) *lista.New() = papeis;
           if (chaves.idDocAntEle.Count() > 0) *lista.New() = chaves;
         }
       }},
      {"the internal code of a rail sender (no key)",
       [](TCTe& d) {
         for (int i = 0; i < d.infCTeNorm.ferrov.ferroEnv.Count(); ++i) d.infCTeNorm.ferrov.ferroEnv[i]->cInt.clear();
       }},
  };
  return passos;
}

// The first place where two texts differ, with some text around it on both sides.
std::string PrimeiraDiferenca(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  const size_t de = i > 80 ? i - 80 : 0;
  return "\n  expected: ..." + a.substr(de, 200) + "\n  actual:   ..." + b.substr(de, 200);
}

// Each document of the XML tests, written as XML, read by the XML reader, written as INI text,
// read by the INI reader into a fresh document and written as XML again, gives the XML of the
// first reading less what the form does not carry.
TEST(CTeIniWriter, EveryWrittenXmlReadWrittenAsIniAndReadBackGivesTheSameXml) {
  ZonaPorEstado zona;
  for (const testes::DocumentoDoEscritor& c : testes::DocumentosDoEscritor()) {
    TCTe original;
    testes::PreencherDocumento(original, c);
    const std::string xml = EscreverXml(original);

    auto doXml = LerXml(xml);
    auto deVolta = Ler(Gravar(*doXml));

    auto esperado = LerXml(xml);
    for (const ForaDoFormulario& passo : OQueOFormularioNaoLeva()) passo.retirar(*esperado);
    const std::string xmlEsperado = EscreverXml(*esperado);
    const std::string xmlDeVolta = EscreverXml(*deVolta);
    EXPECT_TRUE(xmlDeVolta == xmlEsperado) << c.nome << PrimeiraDiferenca(xmlEsperado, xmlDeVolta);
  }
}

}  // namespace
}  // namespace orvo::cte
