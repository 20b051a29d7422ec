// nfe/nfe_ini_writer_test.cpp — the NF-e INI writer: the sections it writes and when, their
// numbering, the value formats, the access-key check, and the round trip through the INI
// reader for the documents of the test matrix and the samples of other systems.
#include "nfe/nfe_ini_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfe/internal/nfe_ini_secoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_ini_reader.h"
#include "nfe/xml/nfe_xml_exemplos_test_support.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using testing::ExceptionMessage;

constexpr const char* kChaveInvalida = "NFe Inconsistente para gerar INI. Chave Inválida.";

// The official XML of the document; writing it also gives the document its access key.
std::string Xml(TNFe& nfe) {
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  return writer.Document().Xml();
}

std::string Ini(TNFe& nfe) { return TNFeIniWriter(&nfe).GravarIni(); }

// The complete test NF-e with its key, changed by `preparar`.
std::string IniDaNotaCompleta(const std::function<void(TNFe&)>& preparar = {}) {
  TNFe nfe;
  NotaCompleta(nfe);
  if (preparar) preparar(nfe);
  Xml(nfe);
  return Ini(nfe);
}

// The text read back as an INI table.
struct Lido {
  explicit Lido(const std::string& texto) { ini.SetText(texto); }

  std::vector<std::string> Secoes() const {
    rtl::TStringList nomes;
    ini.ReadSections(nomes);
    return {nomes.begin(), nomes.end()};
  }
  std::vector<std::string> Chaves(const std::string& secao) const {
    rtl::TStringList nomes;
    ini.ReadSection(secao, nomes);
    return {nomes.begin(), nomes.end()};
  }
  bool Existe(const std::string& secao) const { return ini.SectionExists(secao); }
  // The value, or "<ausente>" when the key is not there.
  std::string Valor(const std::string& secao, const std::string& chave) const {
    const std::string* valor = ini.FindValue(secao, chave);
    return valor != nullptr ? *valor : "<ausente>";
  }

  rtl::TMemIniFile ini;
};

// A document with its key and nothing in any list.
TNFe DocumentoSemListas() {
  TNFe nfe;
  NotaCompleta(nfe);
  Xml(nfe);
  TNFe vazio;
  vazio.infNFe.ID = nfe.infNFe.ID;
  vazio.infNFe.Versao = 4.00;
  return vazio;
}

// ---- Sections, text and key --------------------------------------------------------------

TEST(EscritorIniNFe, DocumentWithEmptyListsHasOnlyTheAlwaysWrittenSections) {
  TNFe nfe = DocumentoSemListas();
  const std::string texto = Ini(nfe);
  const std::vector<std::string> esperadas = {
      "infNFe",   "Identificacao", "Emitente", "Destinatario",    "Total",   "ISSQNtot",   "retTrib",
      "Transportador", "Fatura", "infIntermed", "DadosAdicionais", "cana", "infNFeSupl", "infRespTec"};
  EXPECT_EQ(Lido(texto).Secoes(), esperadas);
  EXPECT_TRUE(texto.starts_with("[infNFe]\r\nID=" + nfe.infNFe.ID + "\r\nVersao=4\r\n")) << texto;
  EXPECT_TRUE(texto.ends_with("\r\n")) << texto;
  EXPECT_FALSE(texto.ends_with("\r\n\r\n")) << texto;
  EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos) << texto;
  for (size_t p = texto.find('\n'); p != std::string::npos; p = texto.find('\n', p + 1))
    ASSERT_EQ(texto[p - 1], '\r') << "line break at " << p;
  EXPECT_EQ(texto.find("vTroco"), std::string::npos);
}

TEST(EscritorIniNFe, InvalidKeyRaisesAndWritesNothing) {
  TNFe valido = DocumentoSemListas();
  const std::string chave = valido.infNFe.ID;
  std::string digitoErrado = chave;
  digitoErrado.back() = digitoErrado.back() == '9' ? '0' : static_cast<char>(digitoErrado.back() + 1);
  const std::string casos[] = {digitoErrado, "", chave.substr(0, chave.size() - 1), "NFe" + std::string(44, '0')};
  for (const std::string& id : casos) {
    TNFe nfe;
    nfe.infNFe.ID = id;
    std::string texto = "anterior";
    EXPECT_EQ(ExceptionMessage([&] { texto = Ini(nfe); }), kChaveInvalida) << id;
    EXPECT_EQ(texto, "anterior") << id;
    EXPECT_THROW(Ini(nfe), EOrvoNFeException) << id;
  }
  // The key alone, without its prefix, is a valid key as well.
  TNFe semPrefixo;
  semPrefixo.infNFe.ID = chave.substr(3);
  EXPECT_EQ(Lido(Ini(semPrefixo)).Valor("infNFe", "ID"), chave.substr(3));
}

// Text values go as they are held: nothing trims or escapes them, and a line break in one
// splits its line.
TEST(EscritorIniNFe, TextValuesAreWrittenAsHeld) {
  const std::string texto = IniDaNotaCompleta([](TNFe& n) {
    n.InfAdic.infCpl = "LINHA 1\r\nLINHA 2";
    n.Emit.xFant = "  LOJA ; \"CENTRO\" ";
  });
  EXPECT_NE(texto.find("\r\ninfCpl=LINHA 1\r\nLINHA 2\r\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("\r\nxFant=  LOJA ; \"CENTRO\" \r\n"), std::string::npos) << texto;
}

// ---- Value formats -----------------------------------------------------------------------

TEST(EscritorIniNFe, ValueFormats) {
  const std::string texto = IniDaNotaCompleta([](TNFe& n) {
    n.Ide.dEmi = rtl::EncodeDate(2025, 3, 10);  // at midnight
    n.Det[0]->Prod.vProd = Currency(10.5);
    n.Det[0]->Prod.vUnCom = 10.125;
    n.Det[0]->Prod.qCom = Currency(0.0001);
    n.Total.vNFTot = 1234567.89;
    n.Total.ICMSTot.vDesc = Currency(-2.25);
    n.Total.ICMSTot.vFrete = Currency::DeEscalado(123456789012345678);  // 18 significant digits
    n.Total.ICMSTot.vSeg = Currency::DeEscalado(-123456789012345678);
    n.Total.ICMSTot.vOutro = Currency::DeEscalado(5);
    n.Total.ICMSTot.vII = Currency::DeEscalado(1000000);
    n.cana.qTotMes = 1.5;
    n.Cobr.Dup[0]->dVenc = rtl::EncodeDateTime(2025, 4, 10, 13, 5, 9, 0);
    n.Det[0]->Imposto.IBSCBS.CST = TCSTIBSCBS::cst811;
    n.Det[0]->Imposto.IBSCBS.cClassTrib = "811001";
    n.Det[0]->Imposto.IBSCBS.gAjusteCompet.competApur = rtl::EncodeDateTime(2026, 1, 1, 10, 0, 0, 0);
    n.procNFe.nProt = "135250000000001";
    n.procNFe.cStat = 100;
    n.procNFe.dhRecbto = rtl::EncodeDateTime(2025, 3, 10, 9, 31, 0, 0);
  });
  const Lido ini(texto);
  const struct {
    const char* secao;
    const char* chave;
    const char* esperado;
  } casos[] = {
      {"infNFe", "Versao", "4"},
      {"Produto001", "vProd", "10,5"},
      {"Produto001", "vUnCom", "10,125"},
      {"Produto001", "qCom", "0,0001"},
      {"Produto001", "vFrete", "0"},
      {"Produto001", "nItem", "1"},
      {"Total", "vNFTot", "1234567,89"},
      {"Total", "vDesc", "-2,25"},
      {"Total", "vFrete", "12345678901234,6"},
      {"Total", "vSeg", "-12345678901234,6"},
      {"Total", "vOutro", "0,0005"},
      {"Total", "vII", "100"},
      {"cana", "qTotMes", "1,5"},
      {"Identificacao", "dhEmi", "10/03/2025"},
      {"Identificacao", "dhSaiEnt", "10/03/2025 10:00:00"},
      {"Identificacao", "dhCont", "30/12/1899 00:00:00"},
      {"Identificacao", "dPrevEntrega", "30/12/1899"},
      {"Identificacao", "tpemis", "1"},
      {"Identificacao", "Modelo", "55"},
      {"Identificacao", "cUF", "35"},
      {"Duplicata001", "dVenc", "10/04/2025 13:05:09"},
      {"ISSQNtot", "dCompet", "30/12/1899"},
      {"gAjusteCompet001", "competApur", "01/01/2026"},
      {"pag001", "tPag", "15"},
      {"ICMS001", "CST", "00"},
      {"ICMS001", "CSOSN", ""},
      {"procNFe", "cStat", "100"},
      {"procNFe", "dhRecbto", "10/03/2025 09:31:00"},
  };
  for (const auto& c : casos) EXPECT_EQ(ini.Valor(c.secao, c.chave), c.esperado) << c.secao << " " << c.chave;

  const std::string contingencia = IniDaNotaCompleta([](TNFe& n) { n.Ide.dhCont = rtl::EncodeDate(2025, 3, 10); });
  EXPECT_EQ(Lido(contingencia).Valor("Identificacao", "dhCont"), "10/03/2025 00:00:00");
}

// ---- What is written when, and its numbering ------------------------------------------------

TEST(EscritorIniNFe, SectionsWrittenByContentAndNumberedByPosition) {
  const struct {
    const char* nome;
    std::function<void(TNFe&)> preparar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"dois pagamentos",
       [](TNFe& n) {
         n.pag.New()->tPag = TqzdFormaPagamento::fpDinheiro;
         n.pag.vTroco = Currency(5);
       },
       {"pag001", "pag002"}, {"pag003"}},
      {"o segundo código NVE vazio encerra a lista",
       [](TNFe& n) {
         for (const char* nve : {"AA0001", "", "AA0003"}) n.Det[0]->Prod.NVE.New()->NVE = nve;
       },
       {"NVE001001"}, {"NVE001002", "NVE001003"}},
      {"lote sem número encerra os lotes",
       [](TNFe& n) {
         for (const char* lote : {"L1", "", "L3"}) n.Det[0]->Prod.rastro.New()->nLote = lote;
       },
       {"Rastro001001"}, {"Rastro001002", "Rastro001003"}},
      {"exportação sem ato concessório deixa sua posição vazia",
       [](TNFe& n) {
         n.Det[0]->Prod.detExport.New()->nRE = "250123456789";
         n.Det[0]->Prod.detExport.New()->nDraw = "20251234567";
         n.Det[0]->Prod.detExport.New()->nDraw = "20251234568";
       },
       {"detExport001002", "detExport001003"}, {"detExport001001"}},
      {"declaração de importação sem número encerra as declarações",
       [](TNFe& n) {
         TDICollectionItem& di = *n.Det[0]->Prod.DI.New();
         di.nDi = "2501234567";
         di.adi.New()->nAdicao = 1;
         di.adi.New()->nAdicao = 2;
         n.Det[0]->Prod.DI.New();
         n.Det[0]->Prod.DI.New()->nDi = "2501234569";
       },
       {"DI001001", "LADI001001001", "LADI001001002"}, {"DI001002", "DI001003", "LADI001002001"}},
      {"CST 550 do IBS/CBS numa NF-e", [](TNFe& n) { ReformaCST550NFe(n); },
       {"IBSCBS001", "gIBSCBS001", "gIBSUF001", "gIBSMun001", "gCBS001", "gCredPresIBSZFM001"},
       {"gTribRegular001", "gTribCompraGov001"}},
      {"CST 550 do IBS/CBS numa NFC-e",
       [](TNFe& n) {
         ReformaCST550NFe(n);
         n.Ide.modelo = 65;
       },
       {"IBSCBS001", "gCredPresIBSZFM001"}, {"gIBSCBS001", "gIBSUF001", "gCBS001"}},
      {"crédito presumido da operação em lugar do da Zona Franca", ReformaCreditoPresumido,
       {"gCredPresOper001", "gIBSCredPres001", "gCBSCredPres001", "IBSCBSTot", "gIBS", "gCBSTot"},
       {"gCredPresIBSZFM001", "gMono", "gEstornoCredTot"}},
      {"IBS/CBS sem classificação não é escrito",
       [](TNFe& n) { n.Det[0]->Imposto.IBSCBS.CST = TCSTIBSCBS::cst000; }, {}, {"IBSCBS001", "gCredPresIBSZFM001"}},
      {"monofasia", ReformaMonofasia,
       {"gIBSCBSMono001", "gMonoPadrao001", "gMonoReten001", "gMonoRet001", "gMonoDif001", "gMono"},
       {"gIBSCBS001"}},
      {"transferência de crédito e ajuste de competência", ReformaTransferenciaEAjuste,
       {"gTransfCred001", "gAjusteCompet002", "gCredPresIBSZFM002"}, {"gIBSCBS001", "gIBSCBS002"}},
      {"grupos opcionais do item",
       [](TNFe& n) {
         TDetCollectionItem& d = *n.Det[0];
         d.pDevol = Currency(10);
         d.Prod.veicProd.chassi = "9BWZZZ377VT004251";
         d.Prod.comb.cProdANP = 210203001;
         d.Prod.comb.origComb.New()->cUFOrig = 35;
         d.Prod.comb.ICMSInter.vBCICMSSTDest = Currency(1);
         d.Prod.comb.ICMSCons.vBCICMSSTCons = Currency(1);
         d.Prod.CredPresumido.New()->cCredPresumido = "SP000001";
         d.Imposto.IPI.cEnq = "999";
         d.Imposto.II.vBc = Currency(1);
         d.Imposto.PISST.vBc = Currency(1);
         d.Imposto.COFINSST.vBC = Currency(1);
         d.Imposto.ISSQN.vBC = Currency(1);
         d.Imposto.ISel.CSTIS = "000";
         d.obsCont.xTexto = "TEXTO";
         d.obsFisco.xTexto = "TEXTO";
       },
       {"impostoDevol001", "Veiculo001", "Combustivel001", "origComb00101", "ICMSInter001", "ICMSCons001",
        "gCred0011", "IPI001", "II001", "PISST001", "COFINSST001", "ISSQN001", "IS001", "obsContItem001",
        "obsFiscoItem001"},
       {}},
      {"grupos opcionais do item vazios",
       [](TNFe& n) { n.Det[0]->obsCont.xCampo = "CAMPO"; },
       {"Produto001", "CIDE001", "encerrante001", "ICMSComb001", "ICMS001", "ICMSUFDEST001", "PIS001", "COFINS001",
        "DFeReferenciado001"},
       {"impostoDevol001", "Veiculo001", "Combustivel001", "ICMSInter001", "ICMSCons001", "IPI001", "II001",
        "PISST001", "COFINSST001", "ISSQN001", "IS001", "IBSCBS001", "obsContItem001", "obsFiscoItem001"}},
      {"documento: grupos opcionais",
       [](TNFe& n) {
         n.Avulsa.CNPJ = "11222333000181";
         n.Entrega.CNPJCPF = "11222333000181";
         n.Ide.gPagAntecipado.New()->refNFe = "35250311222333000181550010000001231123456780";
         n.compra.xPed = "PED1";
         n.exporta.UFSaidaPais = "SP";
         n.agropecuario.defensivo.New()->nReceituario = "R1";
         n.agropecuario.guiaTransito.tpGuia = TtpGuia::tpgGTA;
         n.procNFe.nProt = "135250000000001";
         n.Total.ISTot.vIS = 1;
         n.Ide.NFref.New();  // of no kind: its number is consumed
         n.Ide.NFref.New()->refCTe = "35250311222333000181570010000001001123456782";
       },
       {"Avulsa", "Entrega", "gPagAntecipado01", "Compra", "Exporta", "defensivo01", "guiaTransito", "procNFe",
        "ISTot", "autXML01", "Reboque001", "Volume001", "Lacre001002", "Duplicata001", "InfAdic001", "ObsFisco001",
        "procRef001", "NFRef002"},
       {"Retirada", "NFRef001", "IBSCBSTot", "autXML001", "forDia001", "deduc001"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const Lido ini(IniDaNotaCompleta(c.preparar));
    for (const std::string& s : c.presentes) EXPECT_TRUE(ini.Existe(s)) << s;
    for (const std::string& s : c.ausentes) EXPECT_FALSE(ini.Existe(s)) << s;
  }
}

// The change is the last key of the last payment, and of no other.
TEST(EscritorIniNFe, ChangeIsTheLastKeyOfTheLastPayment) {
  const Lido ini(IniDaNotaCompleta([](TNFe& n) {
    n.pag.New()->tPag = TqzdFormaPagamento::fpDinheiro;
    n.pag.vTroco = Currency(5);
  }));
  EXPECT_EQ(ini.Valor("pag001", "vTroco"), "<ausente>");
  EXPECT_EQ(ini.Chaves("pag002").back(), "vTroco");
  EXPECT_EQ(ini.Valor("pag002", "vTroco"), "5");
  EXPECT_EQ(ini.Chaves("pag001").front(), "tPag");
}

// The order of the keys that the form fixes: the item section begins with the item's own
// number and ends with its return, tax and total values; the government purchase ends the
// identification; the foreign id leads the recipient only when there is one.
TEST(EscritorIniNFe, KeysWhoseOrderTheFormFixes) {
  const Lido ini(IniDaNotaCompleta(ReformaCompraGovernamental));
  const std::vector<std::string> produto = ini.Chaves("Produto001");
  ASSERT_GE(produto.size(), 6u);
  EXPECT_EQ(produto.front(), "nItem");
  EXPECT_EQ(std::vector<std::string>(produto.end() - 6, produto.end()),
            (std::vector<std::string>{"indBemMovelUsado", "infAdProd", "pDevol", "vIPIDevol", "vTotTrib", "vItem"}));
  const std::vector<std::string> ide = ini.Chaves("Identificacao");
  EXPECT_EQ(std::vector<std::string>(ide.end() - 3, ide.end()),
            (std::vector<std::string>{"tpEnteGov", "pRedutor", "tpOperGov"}));
  EXPECT_EQ(ini.Chaves("Total").back(), "vNFTot");
  EXPECT_EQ(ini.Chaves("Destinatario").front(), "CNPJCPF");
  EXPECT_EQ(Lido(IniDaNotaCompleta(DestinatarioNoExterior)).Chaves("Destinatario").front(), "idEstrangeiro");
  EXPECT_EQ(Lido(IniDaNotaCompleta()).Valor("Identificacao", "tpEnteGov"), "<ausente>");
}

// A reference is of the kind of its first identifying field filled, and only that kind's keys
// are written.
TEST(EscritorIniNFe, ReferencesByKind) {
  const std::string chaveNFe = "35250311222333000181550010000001231123456780";
  const std::string chaveCTe = "35250311222333000181570010000001001123456782";
  const struct {
    const char* nome;
    std::function<void(TNFrefCollectionItem&)> preparar;
    std::vector<std::string> chaves;
    const char* tipo;
  } casos[] = {
      {"NF-e e CT-e: NF-e",
       [&](TNFrefCollectionItem& r) {
         r.refNFe = chaveNFe;
         r.refCTe = chaveCTe;
       },
       {"Tipo", "refNFe"}, "NFe"},
      {"NF-e só em branco: a seguinte",
       [&](TNFrefCollectionItem& r) {
         r.refNFe = "   ";
         r.refCTe = chaveCTe;
       },
       {"Tipo", "refCTe"}, "CTe"},
      {"NF-e assinada", [&](TNFrefCollectionItem& r) { r.refNFeSig = chaveNFe; }, {"Tipo", "refNFeSig"}, "NFe"},
      {"nota modelo 1",
       [](TNFrefCollectionItem& r) {
         r.RefNF.CNPJ = "11222333000181";
         r.RefNFP.CNPJCPF = "12345678909";
       },
       {"Tipo", "cUF", "AAMM", "CNPJ", "Modelo", "Serie", "nNF"}, "NF"},
      {"nota de produtor", [](TNFrefCollectionItem& r) { r.RefNFP.CNPJCPF = "12345678909"; },
       {"Tipo", "cUF", "AAMM", "CNPJ", "IE", "Modelo", "Serie", "nNF"}, "NFP"},
      {"cupom fiscal",
       [](TNFrefCollectionItem& r) {
         r.RefECF.nCOO = "000123";
         r.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
       },
       {"Tipo", "modelo", "nECF", "nCOO"}, "ECF"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const Lido ini(IniDaNotaCompleta([&](TNFe& n) { c.preparar(*n.Ide.NFref.New()); }));
    EXPECT_EQ(ini.Chaves("NFRef001"), c.chaves);
    EXPECT_EQ(ini.Valor("NFRef001", "Tipo"), c.tipo);
  }
  EXPECT_EQ(Lido(IniDaNotaCompleta([](TNFe& n) {
              TNFrefCollectionItem& r = *n.Ide.NFref.New();
              r.RefECF.nCOO = "1";
              r.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
            })).Valor("NFRef001", "modelo"),
            "2D");
}

// Medicines by layout version, the values of PIS and COFINS by their tax situation, and the
// import declaration's fee and acquirer by route and intermediation.
TEST(EscritorIniNFe, KeysChosenByVersionAndCode) {
  auto comMedicamento = [](double versao) {
    return [versao](TNFe& n) {
      n.infNFe.Versao = versao;
      TMedCollectionItem& m = *n.Det[0]->Prod.med.New();
      m.cProdANVISA = "1234567890123";
      m.nLote = "L1";
    };
  };
  EXPECT_EQ(Lido(IniDaNotaCompleta(comMedicamento(4.00))).Chaves("Medicamento001001"),
            (std::vector<std::string>{"cProdANVISA", "xMotivoIsencao", "vPMC"}));
  EXPECT_EQ(Lido(IniDaNotaCompleta(comMedicamento(3.10))).Chaves("Medicamento001001"),
            (std::vector<std::string>{"nLote", "qLote", "dFab", "dVal", "vPMC"}));
  EXPECT_EQ(Lido(IniDaNotaCompleta(comMedicamento(3.10))).Valor("infNFe", "Versao"), "3,1");

  const struct {
    TCSTPis pis;
    TCSTCofins cofins;
    std::vector<std::string> chavesPIS;
    std::vector<std::string> chavesCOFINS;
  } contribuicoes[] = {
      {TCSTPis::pis01, TCSTCofins::cof01, {"CST", "vBC", "pPIS", "vPIS"}, {"CST", "vBC", "pCOFINS", "vCOFINS"}},
      {TCSTPis::pis02, TCSTCofins::cof02, {"CST", "vBC", "pPIS", "vPIS"}, {"CST", "vBC", "pCOFINS", "vCOFINS"}},
      {TCSTPis::pis03, TCSTCofins::cof03, {"CST", "qBCProd", "vAliqProd", "vPIS"},
       {"CST", "qBCProd", "vAliqProd", "vCOFINS"}},
      {TCSTPis::pis99, TCSTCofins::cof99, {"CST", "vBC", "pPIS", "qBCProd", "vAliqProd", "vPIS"},
       {"CST", "vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"}},
      {TCSTPis::pis04, TCSTCofins::cof49, {"CST"}, {"CST"}},
  };
  for (const auto& c : contribuicoes) {
    const Lido ini(IniDaNotaCompleta([&](TNFe& n) {
      n.Det[0]->Imposto.PIS.CST = c.pis;
      n.Det[0]->Imposto.COFINS.CST = c.cofins;
    }));
    EXPECT_EQ(ini.Chaves("PIS001"), c.chavesPIS) << ini.Valor("PIS001", "CST");
    EXPECT_EQ(ini.Chaves("COFINS001"), c.chavesCOFINS) << ini.Valor("COFINS001", "CST");
  }

  const struct {
    TqzdTipoViaTransp via;
    TqzdTipoIntermedio intermedio;
    std::vector<std::string> chaves;
  } declaracoes[] = {
      {TqzdTipoViaTransp::tvMaritima, TqzdTipoIntermedio::tiContaOrdem,
       {"nDi", "dDi", "xLocDesemb", "UFDesemb", "dDesemb", "tpViaTransp", "vAFRMM", "tpIntermedio", "CNPJ",
        "UFTerceiro", "cExportador"}},
      {TqzdTipoViaTransp::tvRodoviaria, TqzdTipoIntermedio::tiContaPropria,
       {"nDi", "dDi", "xLocDesemb", "UFDesemb", "dDesemb", "tpViaTransp", "tpIntermedio", "cExportador"}},
  };
  for (const auto& c : declaracoes) {
    const Lido ini(IniDaNotaCompleta([&](TNFe& n) {
      TDICollectionItem& di = *n.Det[0]->Prod.DI.New();
      di.nDi = "2501234567";
      di.tpViaTransp = c.via;
      di.tpIntermedio = c.intermedio;
    }));
    EXPECT_EQ(ini.Chaves("DI001001"), c.chaves) << ini.Valor("DI001001", "tpViaTransp");
  }
}

// Groups written so that the reader reads them back whole: the export group without the older
// state key when it is empty, the purchase group for any of its references, the reform totals
// of a document without an IBS/CBS base, and the own codes of the ICMS sharing situations.
TEST(EscritorIniNFe, GroupsTheReaderReadsBackWhole) {
  const Lido exportacao(IniDaNotaCompleta(Exportacao));
  EXPECT_EQ(exportacao.Chaves("Exporta"),
            (std::vector<std::string>{"xLocEmbarq", "UFSaidaPais", "xLocExporta", "xLocDespacho"}));
  EXPECT_EQ(Lido(IniDaNotaCompleta([](TNFe& n) { n.exporta.UFembarq = "SP"; })).Chaves("Exporta"),
            (std::vector<std::string>{"UFembarq", "xLocEmbarq", "UFSaidaPais", "xLocExporta", "xLocDespacho"}));
  for (auto campo : {&TCompra::xNEmp, &TCompra::xPed, &TCompra::xCont}) {
    const Lido compra(IniDaNotaCompleta([&](TNFe& n) { n.compra.*campo = "X1"; }));
    EXPECT_EQ(compra.Chaves("Compra"), (std::vector<std::string>{"xNEmp", "xPed", "xCont"}));
  }
  const Lido monofasia(IniDaNotaCompleta(ReformaMonofasia));
  EXPECT_EQ(monofasia.Valor("IBSCBSTot", "vBCIBSCBS"), "0");
  EXPECT_EQ(monofasia.Valor("gMono", "vCBSMonoRet"), "9");
  EXPECT_FALSE(monofasia.Existe("gIBS"));
  const Lido devolucao(IniDaNotaCompleta([](TNFe& n) { n.Total.IBSCBSTot.gIBS.gIBSMunTot.vDevTrib = 0.01; }));
  EXPECT_EQ(devolucao.Valor("gIBSMunTot", "vDevTrib"), "0,01");
  EXPECT_FALSE(devolucao.Existe("gCBSTot"));
  const Lido partilha(IniDaNotaCompleta(GruposDoRegimeNormal));
  const std::vector<std::string> csts = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90",
                                         "10part", "90part", "41rep", "60rep", "02", "15", "53", "61"};
  for (size_t i = 0; i < csts.size(); ++i)
    EXPECT_EQ(partilha.Valor(ini::Secao("ICMS", static_cast<int>(i) + 1, 3), "CST"), csts[i]) << i + 1;
}

// Without a presumed-credit code the free-trade zone's group is written whatever it holds,
// the zero date standing for an unset month.
TEST(EscritorIniNFe, FreeTradeZoneCreditStandsForAMissingPresumedCredit) {
  const Lido ini(IniDaNotaCompleta(ReformaRegular));
  EXPECT_EQ(ini.Valor("gCredPresIBSZFM001", "competApur"), "30/12/1899");
  EXPECT_EQ(ini.Valor("gCredPresIBSZFM001", "tpCredPresIBSZFM"), "");
  EXPECT_EQ(ini.Valor("gCredPresIBSZFM001", "vCredPresIBSZFM"), "0");
  EXPECT_FALSE(ini.Existe("gCredPresOper001"));
}

// ---- Round trip through the reader -----------------------------------------------------

// The document the reader gives back from what the writer wrote, by design: each change says
// which part of the form is not read back as written.
TNFe EsperadoDepoisDaLeitura(const TNFe& escrito) {
  TNFe esperado = escrito;
  // A reference is written as one kind, its first identifying field filled; one of no kind is
  // not written and its gap ends the list. The model of a fiscal-printer reference is written
  // under "modelo"; the reader looks for it under "mod" and finds none.
  TNFrefCollection& refs = esperado.Ide.NFref;
  for (int i = 0; i < refs.Count(); ++i) {
    const TNFrefCollectionItem r = *refs[i];
    TNFrefCollectionItem& e = *refs[i];
    e = TNFrefCollectionItem();
    const auto filled = [](const std::string& v) { return !rtl::Trim(v).empty(); };
    if (filled(r.refNFe)) {
      e.refNFe = r.refNFe;
    } else if (filled(r.refNFeSig)) {
      e.refNFeSig = r.refNFeSig;
    } else if (filled(r.RefNF.CNPJ)) {
      e.RefNF = r.RefNF;
    } else if (filled(r.RefNFP.CNPJCPF)) {
      e.RefNFP = r.RefNFP;
    } else if (filled(r.refCTe)) {
      e.refCTe = r.refCTe;
    } else if (filled(r.RefECF.nCOO)) {
      e.RefECF = r.RefECF;
      bool ok = false;
      e.RefECF.modelo = TextToModRefECF(ok, "");
    } else {
      while (refs.Count() > i) refs.Delete(refs.Count() - 1);
    }
  }
  for (TDetCollectionItem* det : esperado.Det) {
    // An export detail without its drawback act is left out, and its gap ends the list.
    TdetExportCollection& exportacoes = det->Prod.detExport;
    for (int j = 0; j < exportacoes.Count(); ++j)
      if (exportacoes[j]->nDraw.empty()) {
        while (exportacoes.Count() > j) exportacoes.Delete(exportacoes.Count() - 1);
        break;
      }
    // Medicines before 4.00 are written without their ANVISA code, which ends the list.
    if (escrito.infNFe.Versao < 4.0) det->Prod.med.Clear();
  }
  // The protocol is written but not read.
  esperado.procNFe = TProcNFe();
  return esperado;
}

// What the INI form does not carry at all, copied from the original so that the official XML
// of both can be compared: the authorised application's signature and the zone offsets of a
// document read from XML.
void CopiarOQueOFormularioNaoLeva(const TNFe& de, TNFe& para) {
  para.infPAA = de.infPAA;
  para.Ide.dEmiFuso = de.Ide.dEmiFuso;
  para.Ide.dSaiEntFuso = de.Ide.dSaiEntFuso;
  para.Ide.dhContFuso = de.Ide.dhContFuso;
}

TNFe LerIni(const std::string& texto) {
  TNFe lido;
  TNFeIniReader leitor(&lido);
  EXPECT_TRUE(leitor.LerIni(texto));
  return lido;
}

// The lines of `a` missing from `b` ("- ") and those of `b` missing from `a` ("+ "), by the
// longest common run of lines; empty when the texts are the same. XML is broken at its tags.
std::string LinhasDiferentes(const std::string& a, const std::string& b) {
  auto linhas = [](std::string t) {
    for (size_t p = t.find("><"); p != std::string::npos; p = t.find("><", p + 2)) t.replace(p, 2, ">\n<");
    std::vector<std::string> v;
    size_t inicio = 0;
    for (size_t p = t.find('\n'); p != std::string::npos; inicio = p + 1, p = t.find('\n', inicio))
      v.push_back(t.substr(inicio, p - inicio));
    v.push_back(t.substr(inicio));
    return v;
  };
  if (a == b) return "";
  const std::vector<std::string> la = linhas(a), lb = linhas(b);
  const size_t n = la.size(), m = lb.size();
  std::vector<std::vector<int>> comum(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      comum[i][j] = la[i] == lb[j] ? comum[i + 1][j + 1] + 1 : std::max(comum[i + 1][j], comum[i][j + 1]);
  std::string diferencas;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && la[i] == lb[j]) {
      ++i, ++j;
    } else if (j < m && (i == n || comum[i][j + 1] >= comum[i + 1][j])) {
      diferencas += "+ " + lb[j++] + "\n";
    } else {
      diferencas += "- " + la[i++] + "\n";
    }
  }
  return diferencas;
}

// The infNFe element of an official XML: the document without its signature and protocol.
std::string InfNFe(const std::string& xml) {
  const size_t inicio = xml.find("<infNFe");
  const size_t fim = xml.find("</infNFe>");
  return inicio == std::string::npos || fim == std::string::npos ? xml : xml.substr(inicio, fim - inicio);
}

// The infNFe of the official XML and the INI text of the document read back equal those of
// the document expected, whose texts pass through the Windows-1252 code page as the reader's do.
void ConferirLeitura(TNFe& lido, TNFe& esperado) {
  const std::string xml =
      LinhasDiferentes(InfNFe(foundation::FiltrarPelaPaginaAnsi(Xml(esperado))), InfNFe(Xml(lido)));
  EXPECT_TRUE(xml.empty()) << xml;
  const std::string ini = LinhasDiferentes(foundation::FiltrarPelaPaginaAnsi(Ini(esperado)), Ini(lido));
  EXPECT_TRUE(ini.empty()) << ini;
}

// Every document of the matrix, written as INI and read into a fresh document, gives the same
// document but for the differences by design: the same INI text and the same official XML.
TEST(IdaEVoltaIniNFe, EveryDocumentOfTheMatrixReadsBackAsWritten) {
  for (const DocumentoDaMatriz& documento : MatrizDeDocumentos()) {
    SCOPED_TRACE(documento.nome);
    TNFe original;
    NotaCompleta(original);
    documento.preparar(original);
    Xml(original);
    const std::string texto = Ini(original);
    // The text is the in-memory INI table's own: no section or key in it is written twice.
    rtl::TStringList linhas;
    Lido(texto).ini.GetStrings(linhas);
    std::string tabela = linhas.Text();
    for (size_t p = tabela.find("\r\n\r\n"); p != std::string::npos; p = tabela.find("\r\n\r\n", p + 2))
      tabela.replace(p, 4, "\r\n");
    EXPECT_EQ(tabela, texto);

    TNFe lido = LerIni(texto);
    CopiarOQueOFormularioNaoLeva(original, lido);
    TNFe esperado = EsperadoDepoisDaLeitura(original);
    ConferirLeitura(lido, esperado);
    EXPECT_EQ(lido.infNFe.ID, original.infNFe.ID);
  }
}

// Each difference by design, shown on its own.
TEST(IdaEVoltaIniNFe, WhatTheReaderDoesNotReadBack) {
  TNFe nfe;
  NotaCompleta(nfe);
  TNFrefCollectionItem& ecf = *nfe.Ide.NFref.New();
  ecf.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.RefECF.nECF = "001";
  ecf.RefECF.nCOO = "000123";
  TdetExportCollection& exportacoes = nfe.Det[0]->Prod.detExport;
  exportacoes.New()->nDraw = "20251234567";
  exportacoes.New()->nRE = "250123456789";
  exportacoes.New()->nDraw = "20251234568";
  nfe.Det[0]->Prod.nItem = 7;
  nfe.Ide.cUF = 33;  // not the issuer's state
  nfe.procNFe.nProt = "135250000000001";
  nfe.pag.New()->tPag = TqzdFormaPagamento::fpDinheiro;
  nfe.pag.vTroco = Currency(2);
  Xml(nfe);
  nfe.Ide.cUF = 33;
  TNFe lido = LerIni(Ini(nfe));

  bool ok = false;
  EXPECT_EQ(lido.Ide.NFref[0]->RefECF.modelo, TextToModRefECF(ok, ""));
  EXPECT_EQ(lido.Ide.NFref[0]->RefECF.nCOO, "000123");
  ASSERT_EQ(lido.Det[0]->Prod.detExport.Count(), 1);  // the gap of the second ends the list
  EXPECT_EQ(lido.Det[0]->Prod.detExport[0]->nDraw, "20251234567");
  EXPECT_EQ(lido.Det[0]->Prod.nItem, 1);                     // numbered by position
  EXPECT_EQ(lido.Ide.cUF, 35);                               // the issuer's state
  EXPECT_EQ(lido.procNFe.nProt, "");                         // the protocol is not read
  EXPECT_EQ(lido.infNFe.ID, "");                             // nor the Id
  EXPECT_EQ(lido.pag.vTroco, Currency(2));                   // read from the last payment

  // Layout 3.10: the medicines come back as none.
  TNFe antigo;
  NotaCompleta(antigo);
  antigo.infNFe.Versao = 3.10;
  TMedCollectionItem& med = *antigo.Det[0]->Prod.med.New();
  med.cProdANVISA = "1234567890123";
  med.nLote = "L1";
  med.qLote = Currency(2);
  Xml(antigo);
  const TNFe antigoLido = LerIni(Ini(antigo));
  EXPECT_DOUBLE_EQ(antigoLido.infNFe.Versao, 3.10);
  EXPECT_EQ(antigoLido.Det[0]->Prod.med.Count(), 0);
}

// Each document of other systems, read from XML, written as INI and read back, gives the same
// official XML as the document read from XML, but for the differences by design.
TEST(IdaEVoltaIniNFe, EverySampleGivesTheSameDocumentThroughTheIniForm) {
  const std::vector<std::string> arquivos = DocumentosDeExemplo();
  ASSERT_GE(arquivos.size(), 20u);
  for (const std::string& arquivo : arquivos) {
    SCOPED_TRACE(arquivo);
    TNFe doXml;
    TNFeXmlReader leitor(&doXml);
    leitor.Arquivo = testing::ReadFileBytes(testing::SharedDataDir() / arquivo);
    ASSERT_TRUE(leitor.LerXml());
    Xml(doXml);  // the key from the document's own fields
    if (!dfe::ChaveAcessoValida(doXml.infNFe.ID)) {
      EXPECT_EQ(ExceptionMessage([&] { Ini(doXml); }), kChaveInvalida) << doXml.infNFe.ID;
      continue;
    }
    TNFe lido = LerIni(Ini(doXml));
    CopiarOQueOFormularioNaoLeva(doXml, lido);
    TNFe esperado = EsperadoDepoisDaLeitura(doXml);
    ConferirLeitura(lido, esperado);
  }
}

}  // namespace
}  // namespace orvo::nfe
