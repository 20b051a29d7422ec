// Reading NF-e documents in the TXT layout into the NF-e model: which texts are taken, how
// each field kind converts, what each record does to the model, and what a malformed line
// gives.
#include "legacy_readers/qzd_nfe_rtxt.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::legacy_readers {
namespace {

using namespace orvo::nfe;
using dfe::TOrvoTipoCampo;
using rtl::Currency;

constexpr const char* kChave = "NFe35240511222333000181550010000001001123456780";

// The lines joined with CR LF.
std::string Texto(std::initializer_list<std::string> linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

// A document of a version: the header, the A record and the lines given.
std::string Documento(const std::string& versao, const std::vector<std::string>& linhas) {
  std::string texto = "NOTAFISCAL|1\r\nA|" + versao + "|" + kChave + "\r\n";
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

bool Ler(TNFe& nfe, const std::string& texto) {
  TNFeRTXT leitor(nfe);
  leitor.ConteudoArquivo.SetText(texto);
  return leitor.LerTxt();
}

// The message of the error reading raises, empty when it raises none.
std::string ErroAoLer(TNFe& nfe, const std::string& texto) {
  return testing::ExceptionMessage([&] { Ler(nfe, texto); });
}

// ---- Which texts are documents -----------------------------------------------------------

TEST(TNFeRTXTLerTxt, RefusedTextsLeaveTheDocumentUntouched) {
  const struct {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"empty", ""},
      {"header in lower case", Texto({"notafiscal|1", std::string("A|4.00|") + kChave, "B|35|1"})},
      {"no header", Texto({std::string("A|4.00|") + kChave, "B|35|1"})},
      {"the header alone", Texto({"NOTAFISCAL|1"})},
      {"version 4.01", Texto({"NOTAFISCAL|1", std::string("A|4.01|") + kChave, "B|35|1"})},
      {"version 5.00", Texto({"NOTAFISCAL|1", std::string("A|5.00|") + kChave, "B|35|1"})},
      {"version of three characters", Texto({"NOTAFISCAL|1", std::string("A|4.0|") + kChave, "B|35|1"})},
      {"second line too short for a version", Texto({"NOTAFISCAL|1", "A|", "B|35|1"})},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    nfe.infNFe.ID = "antes";
    nfe.Ide.cUF = 41;
    EXPECT_FALSE(Ler(nfe, c.texto)) << c.nome;
    EXPECT_EQ(nfe.infNFe.ID, "antes") << c.nome;
    EXPECT_EQ(nfe.infNFe.Versao, 0) << c.nome;
    EXPECT_EQ(nfe.Ide.cUF, 41) << c.nome;
  }
}

TEST(TNFeRTXTLerTxt, AcceptedHeadersVersionsAndIdentifier) {
  const struct {
    const char* cabecalho;
    const char* linhaA;
    double versao;
    const char* id;
  } casos[] = {
      {"NOTAFISCAL|1", "A|4.00|NFe35240511222333000181550010000001001123456780", 4.00,
       "NFe35240511222333000181550010000001001123456780"},
      {"NOTA FISCAL|1", "A|3.10|NFe35240511222333000181550010000001001123456780|", 3.10,
       "NFe35240511222333000181550010000001001123456780|"},
      {"NOTA FISCAL", "A|2.00|NFe1", 2.00, "NFe1"},
      {"xx NOTAFISCAL|1", "A|1.10|", 1.10, ""},
      {"NOTAFISCAL|2", "B|4.00|NFe9", 4.00, "NFe9"},  // the version is read from any second line
  };
  for (const auto& c : casos) {
    TNFe nfe;
    EXPECT_TRUE(Ler(nfe, Texto({c.cabecalho, c.linhaA}))) << c.cabecalho << " " << c.linhaA;
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, c.versao) << c.linhaA;
    EXPECT_EQ(nfe.infNFe.ID, c.id) << c.linhaA;
  }
}

TEST(TNFeRTXTLerTxt, PreparesLinesAndLayout) {
  TNFe nfe;
  TNFeRTXT leitor(nfe);
  leitor.ConteudoArquivo.SetText(Documento("4.00", {"c02a|12345678909", "", "Z|fisco|contribuinte|"}));
  ASSERT_TRUE(leitor.LerTxt());
  ASSERT_EQ(leitor.ConteudoArquivo.Count(), 5);
  EXPECT_EQ(leitor.ConteudoArquivo[0], "\xC2\xA7NOTAFISCAL|1|");
  EXPECT_EQ(leitor.ConteudoArquivo[2], "\xC2\xA7" "c02a|12345678909|");
  EXPECT_EQ(leitor.ConteudoArquivo[3], "\xC2\xA7|");
  EXPECT_EQ(leitor.LayoutArquivoTXT[1], "\xC2\xA7" "A|4.00|^ID^");
  EXPECT_NE(leitor.LayoutArquivoTXT.IndexOf("\xC2\xA7" "C02A|CPF\xC2\xA8"), -1);
  EXPECT_EQ(leitor.Registro(), "\xC2\xA7Z|fisco|contribuinte||");
  EXPECT_EQ(leitor.ID(), "Z");
  EXPECT_EQ(nfe.Emit.CNPJCPF, "12345678909");
  EXPECT_EQ(leitor.RetornarConteudoTag("infcpl"), "contribuinte");
  EXPECT_EQ(leitor.RetornarConteudoTag("xCampo"), "\xC2\xA7Z");  // no such field in Z
  leitor.LerRegistro("\xC2\xA7x25a|VAGAO|");
  EXPECT_EQ(leitor.ID(), "X25A");
  EXPECT_EQ(leitor.RetornarConteudoTag("vagao"), "VAGAO");
  EXPECT_EQ(leitor.RetornarConteudoTag("balsa"), "\xC2\xA7x25a");
}

// ---- Field kinds -------------------------------------------------------------------------

// The value read by LerCampo from the first field of a Z record holding `valor` (Z stores
// its fields as text, so any value reads through).
rtl::Variant LerComo(const std::string& valor, TOrvoTipoCampo tipo, const char* campo = "infAdFisco") {
  TNFe nfe;
  TNFeRTXT leitor(nfe);
  leitor.ConteudoArquivo.SetText(Documento("4.00", {"Z|" + valor + "|x"}));
  EXPECT_TRUE(leitor.LerTxt());
  return leitor.LerCampo(tipo, campo);
}

TEST(TNFeRTXTLerCampo, ConvertsByKind) {
  using enum TOrvoTipoCampo;
  using rtl::Variant;
  const auto data = [](int a, int m, int d, int h = 0, int min = 0, int s = 0) {
    return rtl::VarFromDateTime(rtl::EncodeDate(a, m, d) + rtl::EncodeTime(h, min, s, 0));
  };
  const struct {
    std::string valor;
    TOrvoTipoCampo tipo;
    Variant esperado;
  } casos[] = {
      {"  Loja &amp; Cia  ", tcStr, Variant("Loja & Cia")},
      {"<![CDATA[a<b]]>", tcStr, Variant("a<b")},
      {" &#x41;&lt;B ", tcStr, Variant("A<B")},
      {"  a  b  ", tcEsp, Variant("a  b  ")},  // leading blanks only are dropped
      {"", tcStr, Variant("")},
      {"\xC2\xA7texto", tcStr, Variant("")},  // a value that begins with the marker reads empty
      {"\xC2\xA7" "12", tcInt, Variant(0)},
      {"12.345", tcInt, Variant(12345)},
      {"0000000123", tcInt, Variant(123)},
      {"-7", tcInt, Variant(7)},
      {"1a2b3", tcInt, Variant(123)},
      {"00000000000000000000042", tcInt, Variant(42)},
      {"", tcInt, Variant(0)},
      {"2147483647", tcInt, Variant(2147483647)},
      {"9223372036854775807", tcInt64, Variant(int64_t{9223372036854775807})},
      {"1.234,5678", tcDe4, Variant(1234.5678)},
      {"1,234.5678", tcDe2, Variant(1234.5678)},
      {"12,50", tcDe2, Variant(12.5)},
      {"12,5  ", tcDe2, Variant(12.5)},
      {"7.", tcDe2, Variant(7.0)},
      {"1e3", tcDe2, Variant(1000.0)},  // "01e3": the general decimal reading takes an exponent
      {"1.2345678901", tcDe10, Variant(1.2345678901)},
      {"", tcDe3, Variant(0.0)},
      {"2024-01-15", tcDat, data(2024, 1, 15)},
      {"", tcDat, Variant::FromDateTime(0)},
      {"2024-01-15T10:30:00-03:00", tcDatHor, data(2024, 1, 15, 10, 30, 0)},
      {"2024-01-15 10:30:00", tcDatHor, data(2024, 1, 15, 10, 30, 0)},
      {"", tcDatHor, Variant::FromDateTime(0)},
      {"23:59:58", tcHor, Variant::FromDateTime(rtl::EncodeTime(23, 59, 58, 0))},
  };
  for (const auto& c : casos)
    EXPECT_EQ(LerComo(c.valor, c.tipo), c.esperado) << '"' << c.valor << "\" kind " << static_cast<int>(c.tipo);
}

TEST(TNFeRTXTLerCampo, ValuesThatDoNotConvertNameTheFieldAndTheText) {
  using enum TOrvoTipoCampo;
  const struct {
    std::string valor;
    TOrvoTipoCampo tipo;
    const char* campo;  // spelled as the caller spells it
    const char* mensagem;
  } casos[] = {
      {"2147483648", tcInt, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 2147483648"},
      {"R$ 99.999.999.999", tcInt, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = R$ 99.999.999.999"},
      {"99999999999999999999", tcInt64, "INFADFISCO",
       "Erro ao ler o campo INFADFISCO. Conteúdo inválido = 99999999999999999999"},
      {"-5", tcDe2, "infadfisco", "Erro ao ler o campo infadfisco. Conteúdo inválido = -5"},
      {"12a", tcDe4, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 12a"},
      {"  1,2,x", tcDe2, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 1,2,x"},
      {"2024-02-30", tcDat, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 2024-02-30"},
      {"15/01/2024", tcDat, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 15/01/2024"},
      {"2024-01-15", tcDatHor, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 2024-01-15"},
      {"2024-01-15T25:00:00", tcDatHor, "infAdFisco",
       "Erro ao ler o campo infAdFisco. Conteúdo inválido = 2024-01-15T25:00:00"},
      {"10h30", tcHor, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 10h30"},
      {"1", tcDe5, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = 1"},
      {"true", tcBool, "infAdFisco", "Erro ao ler o campo infAdFisco. Conteúdo inválido = true"},
  };
  for (const auto& c : casos) {
    const std::string campo = c.campo;
    const std::string msg = testing::ExceptionMessage([&] {
      TNFe nfe;
      TNFeRTXT leitor(nfe);
      leitor.ConteudoArquivo.SetText(Documento("4.00", {"Z|" + c.valor}));
      ASSERT_TRUE(leitor.LerTxt());
      leitor.LerCampo(c.tipo, campo);
    });
    EXPECT_EQ(msg, c.mensagem) << c.valor;
  }
}

TEST(TNFeRTXTLerCampo, FieldsTheDefinitionLacksReadEmpty) {
  using enum TOrvoTipoCampo;
  EXPECT_EQ(LerComo("x", tcStr, "xCampo"), rtl::Variant(""));
  EXPECT_EQ(LerComo("x", tcInt, "vBC"), rtl::Variant(0));
  EXPECT_EQ(LerComo("x", tcDe2, "vBC"), rtl::Variant(0.0));
  EXPECT_EQ(LerComo("x", tcDat, "dEmi"), rtl::Variant::FromDateTime(0));
  EXPECT_EQ(LerComo("x", tcDatHor, "dhCont"), rtl::Variant::FromDateTime(0));
}


// ---- Records into the model ----------------------------------------------------------------

struct CasoDeRegistro {
  const char* nome;
  const char* versao;
  std::vector<std::string> linhas;
  std::function<void(const TNFe&)> conferir;
  std::function<void(TNFe&)> antes = nullptr;  // what the document holds before the reading
};

void Conferir(const std::vector<CasoDeRegistro>& casos) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    if (c.antes) c.antes(nfe);
    ASSERT_TRUE(Ler(nfe, Documento(c.versao, c.linhas)));
    c.conferir(nfe);
  }
}

const TICMS& ICMS(const TNFe& nfe, int item = 0) { return nfe.Det[item]->Imposto.ICMS; }

TEST(TNFeRTXTLerRegistro, IdentificationAndParties) {
  const Currency zero;
  Conferir({
      {"4.00 identification", "4.00",
       {"B|35|12345678|VENDA &amp; TROCA|55|1|100|2024-05-06T10:20:30-03:00|2024-05-06T11:00:00-03:00|1|2|3550308|"
        "4|9|7|2|4|1|1|0|Orvo 1.0|2024-05-06T09:00:00|SEM SINAL"},
       [](const TNFe& n) {
         const TIde& i = n.Ide;
         EXPECT_EQ(i.cUF, 35);
         EXPECT_EQ(i.cNF, 12345678);
         EXPECT_EQ(i.natOp, "VENDA & TROCA");
         EXPECT_EQ(i.modelo, 55);
         EXPECT_EQ(i.serie, 1);
         EXPECT_EQ(i.nNF, 100);
         EXPECT_EQ(i.dEmi, rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0));
         EXPECT_EQ(i.dSaiEnt, rtl::EncodeDateTime(2024, 5, 6, 11, 0, 0, 0));
         EXPECT_EQ(i.hSaiEnt, 0);
         EXPECT_EQ(i.tpNF, TTipoNFe::tnSaida);
         EXPECT_EQ(i.idDest, TqzdDestinoOperacao::doInterestadual);
         EXPECT_EQ(i.cMunFG, 3550308);
         EXPECT_EQ(i.tpImp, TOrvoTipoImpressao::tiNFCe);
         EXPECT_EQ(i.tpEmis, TOrvoTipoEmissao::teOffLine);
         EXPECT_EQ(i.cDV, 7);
         EXPECT_EQ(i.tpAmb, TOrvoTipoAmbiente::taHomologacao);
         EXPECT_EQ(i.finNFe, TqzdFinalidadeNFe::fnDevolucao);
         EXPECT_EQ(i.indFinal, TqzdConsumidorFinal::cfConsumidorFinal);
         EXPECT_EQ(i.indPres, TqzdPresencaComprador::pcPresencial);
         EXPECT_EQ(i.procEmi, TOrvoProcessoEmissao::peAplicativoContribuinte);
         EXPECT_EQ(i.verProc, "Orvo 1.0");
         EXPECT_EQ(i.dhCont, rtl::EncodeDateTime(2024, 5, 6, 9, 0, 0, 0));
         EXPECT_EQ(i.xJust, "SEM SINAL");
         EXPECT_EQ(i.indPag, TqzdIndicadorPagamento::ipPrazo);  // 4.00 carries it in the payments
       },
       [](TNFe& n) { n.Ide.indPag = TqzdIndicadorPagamento::ipPrazo; }},
      {"3.10 identification: payment indicator, date and time of issue", "3.10",
       {"B|35|1|VENDA|1|55|1|9|2024-05-06T10:20:30|||||||||||||"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.indPag, TqzdIndicadorPagamento::ipPrazo);
         EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0));
         EXPECT_EQ(n.Ide.hSaiEnt, rtl::EncodeTime(8, 0, 0, 0));  // untouched
       },
       [](TNFe& n) { n.Ide.hSaiEnt = rtl::EncodeTime(8, 0, 0, 0); }},
      {"2.00 identification: date, exit date and time", "2.00",
       {"B|35|1|VENDA|0|55|1|9|2009-03-01|2009-03-02|14:15:16|1|3550308|1|1|0|2|1|0|VP|2009-03-01T08:00:00|JUST"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.indPag, TqzdIndicadorPagamento::ipVista);
         EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDate(2009, 3, 1));
         EXPECT_EQ(n.Ide.dSaiEnt, rtl::EncodeDate(2009, 3, 2));
         EXPECT_EQ(n.Ide.hSaiEnt, rtl::EncodeTime(14, 15, 16, 0));
         EXPECT_EQ(n.Ide.dhCont, rtl::EncodeDateTime(2009, 3, 1, 8, 0, 0, 0));
         EXPECT_EQ(n.Ide.xJust, "JUST");
       }},
      {"1.10 identification: fields 1.10 lacks take the fallbacks", "1.10",
       {"B|35|1|VENDA|1|55|1|9|2008-01-02|2008-01-03|1|3550308|1|1|0|2|1|0|VP"},
       [](const TNFe& n) {
         bool ok = true;
         EXPECT_EQ(n.Ide.idDest, TextToIdDest(ok, ""));
         EXPECT_EQ(n.Ide.indFinal, TextToIndFinal(ok, ""));
         EXPECT_EQ(n.Ide.indPres, TextToIndPres(ok, ""));
         EXPECT_EQ(n.Ide.hSaiEnt, 0);
         EXPECT_EQ(n.Ide.dhCont, 0);
         EXPECT_EQ(n.Ide.xJust, "");
         EXPECT_EQ(n.Ide.dSaiEnt, rtl::EncodeDate(2008, 1, 3));
         EXPECT_EQ(n.Ide.verProc, "VP");
       }},
      {"issuer: C empties the document for C02, C02 after C02a keeps the CPF", "4.00",
       {"C|EMPRESA|FANTASIA|110042490114|IEST|IM|CNAE|1", "C02a|12345678909", "C02|11222333000181"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Emit.xNome, "EMPRESA");
         EXPECT_EQ(n.Emit.xFant, "FANTASIA");
         EXPECT_EQ(n.Emit.IE, "110042490114");
         EXPECT_EQ(n.Emit.IEST, "IEST");
         EXPECT_EQ(n.Emit.IM, "IM");
         EXPECT_EQ(n.Emit.CNAE, "CNAE");
         EXPECT_EQ(n.Emit.CRT, TqzdCRT::crtSimplesNacional);
         EXPECT_EQ(n.Emit.CNPJCPF, "12345678909");
       },
       [](TNFe& n) { n.Emit.CNPJCPF = "99999999000191"; }},
      {"issuer: a C02 before C is lost", "4.00", {"C02|11222333000181", "C|EMPRESA"},
       [](const TNFe& n) { EXPECT_EQ(n.Emit.CNPJCPF, ""); }},
      {"addresses: an empty country is Brazil for issuer and recipient, not for the places", "4.00",
       {"C05|RUA|1|SALA 2|CENTRO|3550308|SAO PAULO|SP|01001-000|||1133334444", "E05|AV|2||B|3304557|RIO|RJ|20000000",
        "F|RUA F|3||BF|3550308|SAO PAULO|SP|01002000||||f@example.com|ISENTO",
        "G|RUA G|4||BG|3550308|SAO PAULO|SP|01003000|2496|ESTADOS UNIDOS|"},
       [](const TNFe& n) {
         const TEndereco& e = n.Emit.EnderEmit;
         EXPECT_EQ(e.xLgr, "RUA");
         EXPECT_EQ(e.nro, "1");
         EXPECT_EQ(e.xCpl, "SALA 2");
         EXPECT_EQ(e.xBairro, "CENTRO");
         EXPECT_EQ(e.cMun, 3550308);
         EXPECT_EQ(e.xMun, "SAO PAULO");
         EXPECT_EQ(e.UF, "SP");
         EXPECT_EQ(e.CEP, 1001000);
         EXPECT_EQ(e.cPais, 1058);
         EXPECT_EQ(e.xPais, "BRASIL");
         EXPECT_EQ(e.fone, "1133334444");
         EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
         EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
         EXPECT_EQ(n.Retirada.cPais, 0);
         EXPECT_EQ(n.Retirada.xPais, "");
         EXPECT_EQ(n.Retirada.Email, "f@example.com");
         EXPECT_EQ(n.Retirada.IE, "ISENTO");
         EXPECT_EQ(n.Entrega.cPais, 2496);
         EXPECT_EQ(n.Entrega.xPais, "ESTADOS UNIDOS");
       }},
      {"recipient: E02 after E03 replaces the CPF", "4.00",
       {"E|CLIENTE|9||SUF|IM|c@example.com", "E03|12345678909", "E02|11222333000181", "E03a|EX123"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.xNome, "CLIENTE");
         EXPECT_EQ(n.Dest.indIEDest, TindIEDest::inNaoContribuinte);
         EXPECT_EQ(n.Dest.ISUF, "SUF");
         EXPECT_EQ(n.Dest.IM, "IM");
         EXPECT_EQ(n.Dest.Email, "c@example.com");
         EXPECT_EQ(n.Dest.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Dest.idEstrangeiro, "EX123");
       }},
      {"places, authorised downloaders and the tax office's issue", "4.00",
       {"F02|11222333000181", "F02b|RETIRA", "G02a|12345678909", "G02b|ENTREGA", "GA02|11222333000181",
        "GA03|12345678909", "D|00394460000141|SEFAZ|123|AGENTE|1133|SP|DAR1|2024-01-02|1.234,56|REP|2024-01-03"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Retirada.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Retirada.xNome, "RETIRA");
         EXPECT_EQ(n.Entrega.CNPJCPF, "12345678909");
         EXPECT_EQ(n.Entrega.xNome, "ENTREGA");
         ASSERT_EQ(n.autXML.Count(), 2);
         EXPECT_EQ(n.autXML[1]->CNPJCPF, "12345678909");
         EXPECT_EQ(n.Avulsa.xOrgao, "SEFAZ");
         EXPECT_EQ(n.Avulsa.dEmi, rtl::EncodeDate(2024, 1, 2));
         EXPECT_EQ(n.Avulsa.vDAR, Currency(1234.56));
         EXPECT_EQ(n.Avulsa.dPag, rtl::EncodeDate(2024, 1, 3));
       }},
      {"referenced documents of 4.00", "4.00",
       {"BA13|11222333000181",  // no referenced document yet: ignored
        "BA02|35240511222333000181550010000001001123456780", "BA03|35|2401|11222333000181|01|1|10",
        "BA10|35|2402|ISENTO|04|2|9|35250311222333000181570010000001001123456782", "BA14|12345678909",
        "BA20|2D|001|000123"},
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 4);
         EXPECT_EQ(n.Ide.NFref[0]->refNFe, "35240511222333000181550010000001001123456780");
         EXPECT_EQ(n.Ide.NFref[1]->RefNF.AAMM, "2401");
         EXPECT_EQ(n.Ide.NFref[1]->RefNF.modelo, 1);
         EXPECT_EQ(n.Ide.NFref[1]->RefNF.nNF, 10);
         const TNFrefCollectionItem& nfp = *n.Ide.NFref[2];
         EXPECT_EQ(nfp.RefNFP.IE, "ISENTO");
         EXPECT_EQ(nfp.RefNFP.modelo, "04");
         EXPECT_EQ(nfp.RefNFP.serie, 2);
         EXPECT_EQ(nfp.RefNFP.CNPJCPF, "12345678909");
         EXPECT_EQ(nfp.refCTe, "35250311222333000181570010000001001123456782");
         EXPECT_EQ(n.Ide.NFref[3]->RefECF.modelo, TqzdECFModRef::ECFModRef2D);
         EXPECT_EQ(n.Ide.NFref[3]->RefECF.nCOO, "000123");
       }},
      {"referenced documents of 2.00", "2.00",
       {"B20a|35|2402|ISENTO|04|2|9", "B20d|11222333000181", "B20i|35250311222333000181570010000001001123456782",
        "B13|35240511222333000181550010000001001123456780"},
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 3);
         EXPECT_EQ(n.Ide.NFref[0]->RefNFP.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Ide.NFref[0]->refCTe, "");  // 2.00 keeps the CT-e in a record of its own
         EXPECT_EQ(n.Ide.NFref[1]->refCTe, "35250311222333000181570010000001001123456782");
         EXPECT_EQ(n.Ide.NFref[2]->refNFe, "35240511222333000181550010000001001123456780");
       }},
  });
  (void)zero;
}

TEST(TNFeRTXTLerRegistro, TotalsTransportBillingAndPayments) {
  Conferir({
      {"a second W02 zeroes what it leaves empty", "4.00",
       {"W02|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", "W02|100||||||||||||||||||200"},
       [](const TNFe& n) {
         const TICMSTot& t = n.Total.ICMSTot;
         EXPECT_EQ(t.vBC, Currency(100));
         EXPECT_EQ(t.vICMS, Currency(0));
         EXPECT_EQ(t.vProd, Currency(0));
         EXPECT_EQ(t.vNF, Currency(200));
         EXPECT_EQ(t.vTotTrib, Currency(0));
       }},
      {"every total of W02 and the interstate totals", "4.00",
       {"W02|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", "W04c|0,5", "W04e|1,5", "W04g|2,5"},
       [](const TNFe& n) {
         const TICMSTot& t = n.Total.ICMSTot;
         const Currency esperados[] = {t.vBC,  t.vICMS, t.vICMSDeson, t.vFCP,  t.vBCST,   t.vST,   t.vFCPST,
                                       t.vFCPSTRet, t.vProd, t.vFrete, t.vSeg, t.vDesc, t.vII, t.vIPI,
                                       t.vIPIDevol, t.vPIS, t.vCOFINS, t.vOutro, t.vNF, t.vTotTrib};
         for (int i = 0; i < 20; ++i) EXPECT_EQ(esperados[i], Currency(i + 1)) << "field " << i + 1;
         EXPECT_EQ(t.vFCPUFDest, Currency(0.5));
         EXPECT_EQ(t.vICMSUFDest, Currency(1.5));
         EXPECT_EQ(t.vICMSUFRemet, Currency(2.5));
       }},
      {"2.00 W02 has no desonerated ICMS", "2.00", {"W02|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Total.ICMSTot.vICMSDeson, Currency(0));
         EXPECT_EQ(n.Total.ICMSTot.vBCST, Currency(3));
         EXPECT_EQ(n.Total.ICMSTot.vTotTrib, Currency(15));
       }},
      {"service and withheld totals", "4.00",
       {"W17|1|2|3|4|5|2024-03-01|6|7|8|9|10|5", "W23|1|2|3|4|5|6|7"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Total.ISSQNtot.dCompet, rtl::EncodeDate(2024, 3, 1));
         EXPECT_EQ(n.Total.ISSQNtot.vISSRet, Currency(10));
         EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSMEI);
         EXPECT_EQ(n.Total.retTrib.vRetPrev, Currency(7));
       }},
      {"transport", "4.00",
       {"X|1", "X03|TRANSP|ISENTO|RUA 1|SAO PAULO|SP", "X05|12345678909", "X04|11222333000181",
        "X11|10|10|12|1,2|5.352|3550308", "X18|ABC1D23|SP|123", "X22|XYZ9876|PR|", "X22|XYZ0001|SC|9",
        "X25A|VAGAO1", "X25b|BALSA1", "X26|2|CAIXA|ORVO|1-2|1,5|1,75", "X33|L001", "X33|L002"},
       [](const TNFe& n) {
         const TTransp& t = n.Transp;
         EXPECT_EQ(t.modFrete, TqzdModalidadeFrete::mfContaDestinatario);
         EXPECT_EQ(t.Transporta.xNome, "TRANSP");
         EXPECT_EQ(t.Transporta.CNPJCPF, "11222333000181");
         EXPECT_EQ(t.retTransp.CFOP, "5.352");
         EXPECT_EQ(t.retTransp.vICMSRet, Currency(1.2));
         EXPECT_EQ(t.retTransp.cMunFG, 3550308);
         EXPECT_EQ(t.veicTransp.RNTC, "123");
         ASSERT_EQ(t.Reboque.Count(), 2);
         EXPECT_EQ(t.Reboque[1]->UF, "SC");
         EXPECT_EQ(t.vagao, "VAGAO1");
         EXPECT_EQ(t.balsa, "BALSA1");
         ASSERT_EQ(t.Vol.Count(), 1);
         EXPECT_EQ(t.Vol[0]->qVol, 2);
         EXPECT_EQ(t.Vol[0]->nVol, "1-2");
         EXPECT_EQ(t.Vol[0]->pesoB, Currency(1.75));
         ASSERT_EQ(t.Vol[0]->Lacres.Count(), 2);
         EXPECT_EQ(t.Vol[0]->Lacres[1]->nLacre, "L002");
       }},
      {"X25A and x25a both set the wagon", "4.00", {"x25a|VAGAO2"},
       [](const TNFe& n) { EXPECT_EQ(n.Transp.vagao, "VAGAO2"); }},
      {"billing and 4.00 payments; a card record makes the payment integrated", "4.00",
       {"Y02|100|50|1|49", "Y07|001|2024-06-06|25", "Y07|002|2024-07-06|24", "YA01|1|03|49,00",
        "YA04||01|123456", "YA01|0|01|1", "YA09|0,50", "YA|01|99"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Cobr.Fat.nFat, "100");
         EXPECT_EQ(n.Cobr.Fat.vLiq, Currency(49));
         ASSERT_EQ(n.Cobr.Dup.Count(), 2);
         EXPECT_EQ(n.Cobr.Dup[1]->dVenc, rtl::EncodeDate(2024, 7, 6));
         ASSERT_EQ(n.pag.Count(), 2);  // YA is a group marker in 4.00
         const TpagCollectionItem& cartao = *n.pag[0];
         EXPECT_EQ(cartao.indPag, TqzdIndicadorPagamento::ipPrazo);
         EXPECT_EQ(cartao.tPag, TqzdFormaPagamento::fpCartaoCredito);
         EXPECT_EQ(cartao.vPag, Currency(49));
         EXPECT_EQ(cartao.tpIntegra, TtpIntegra::tiPagIntegrado);
         EXPECT_EQ(cartao.CNPJ, "");
         EXPECT_EQ(cartao.tBand, TqzdBandeiraCartao::bcVisa);
         EXPECT_EQ(cartao.cAut, "123456");
         EXPECT_EQ(n.pag[1]->tpIntegra, TtpIntegra::tiNaoInformado);
         EXPECT_EQ(n.pag.vTroco, Currency(0.5));
       }},
      {"3.10 payment in one record with the card's integration", "3.10",
       {"YA|03|50,00|2|11222333000181|02|AUT1"},
       [](const TNFe& n) {
         ASSERT_EQ(n.pag.Count(), 1);
         EXPECT_EQ(n.pag[0]->tPag, TqzdFormaPagamento::fpCartaoCredito);
         EXPECT_EQ(n.pag[0]->vPag, Currency(50));
         EXPECT_EQ(n.pag[0]->tpIntegra, TtpIntegra::tiPagNaoIntegrado);
         EXPECT_EQ(n.pag[0]->CNPJ, "11222333000181");
         EXPECT_EQ(n.pag[0]->tBand, TqzdBandeiraCartao::bcMasterCard);
         EXPECT_EQ(n.pag[0]->cAut, "AUT1");
       }},
  });
}

TEST(TNFeRTXTLerRegistro, AdditionalInformationExportPurchaseCane) {
  Conferir({
      {"additional information, export, purchase, cane and technical responsible", "4.00",
       {"Z|FISCO|CONTRIBUINTE", "Z04|PEDIDO|123", "Z07|REGIME|ESPECIAL", "Z10|PROC-1|0",
        "ZA|SP|PORTO DE SANTOS|RECINTO", "ZB|EMP|PED|CONT", "ZC|2024/2025|03/2025|1.234,5678|2|3|4|5|6",
        "ZC04|1|10,03125", "ZC04|2|10,09375", "ZC10|TAXA|1,5", "ZD01|11222333000181|SUPORTE|s@example.com|1133334444",
        "ZD07|01|HASH"},
       [](const TNFe& n) {
         EXPECT_EQ(n.InfAdic.infCpl, "CONTRIBUINTE");
         EXPECT_EQ(n.InfAdic.obsCont[0]->xTexto, "123");
         EXPECT_EQ(n.InfAdic.obsFisco[0]->xCampo, "REGIME");
         EXPECT_EQ(n.InfAdic.procRef[0]->indProc, TqzdIndicadorProcesso::ipSEFAZ);
         EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
         EXPECT_EQ(n.exporta.xLocDespacho, "RECINTO");
         EXPECT_EQ(n.exporta.UFembarq, "");
         EXPECT_EQ(n.compra.xCont, "CONT");
         EXPECT_EQ(n.cana.safra, "2024/2025");
         EXPECT_DOUBLE_EQ(n.cana.qTotMes, 1234.5678);  // a floating field: not rounded
         EXPECT_EQ(n.cana.vLiqFor, Currency(6));
         // Money: 4 decimals, halves to the even digit.
         EXPECT_EQ(n.cana.fordia[0]->qtde, Currency::DeEscalado(100312));
         EXPECT_EQ(n.cana.fordia[1]->qtde, Currency::DeEscalado(100938));
         EXPECT_EQ(n.cana.fordia[1]->dia, 2);
         EXPECT_EQ(n.cana.deduc[0]->vDed, Currency(1.5));
         EXPECT_EQ(n.infRespTec.xContato, "SUPORTE");
         EXPECT_EQ(n.infRespTec.idCSRT, 1);
         EXPECT_EQ(n.infRespTec.hashCSRT, "HASH");
       }},
      {"2.00 export fields", "2.00", {"ZA|SP|SANTOS"},
       [](const TNFe& n) {
         EXPECT_EQ(n.exporta.UFembarq, "SP");
         EXPECT_EQ(n.exporta.xLocEmbarq, "SANTOS");
         EXPECT_EQ(n.exporta.xLocExporta, "");
       }},
      {"1.10 cane record has no definition: empty texts and zeros", "1.10", {"ZC|2024|03|1|2|3|4|5|6"},
       [](const TNFe& n) {
         EXPECT_EQ(n.cana.safra, "");
         EXPECT_EQ(n.cana.qTotMes, 0);
         EXPECT_EQ(n.cana.vFor, Currency(0));
       },
       [](TNFe& n) { n.cana.safra = "antes"; }},
  });
}

TEST(TNFeRTXTLerRegistro, ItemsAndProducts) {
  Conferir({
      {"items are numbered by position", "4.00", {"H|7|a", "H|7|b", "H|1|c"},
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 3);
         EXPECT_EQ(n.Det[2]->Prod.nItem, 3);
         EXPECT_EQ(n.Det[0]->infAdProd, "a");
       }},
      {"4.00 product", "4.00",
       {"H|1|", "I|001|SEM GTIN|CAMISETA|61091000|01|5102|UN|1.23456|1.2345678901|20,00|SEM GTIN|UN|2|10,5|1|2|3|4|1|"
        "PED1|2|FCI|N|11222333000181|SP123456",
        "I05a|123456", "I05c|1234567"},
       [](const TNFe& n) {
         const TProd& p = n.Det[0]->Prod;
         EXPECT_EQ(p.cProd, "001");
         EXPECT_EQ(p.EXTIPI, "01");
         EXPECT_EQ(p.CFOP, "5102");
         EXPECT_EQ(p.qCom, Currency(1.2346));
         EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901);
         EXPECT_EQ(p.vProd, Currency(20));
         EXPECT_EQ(p.qTrib, Currency(2));
         EXPECT_DOUBLE_EQ(p.vUnTrib, 10.5);
         EXPECT_EQ(p.vOutro, Currency(4));
         EXPECT_EQ(p.IndTot, TqzdIndicadorTotal::itSomaTotalNFe);
         EXPECT_EQ(p.xPed, "PED1");
         EXPECT_EQ(p.nFCI, "FCI");
         EXPECT_EQ(p.indEscala, TqzdIndEscala::ieNaoRelevante);
         EXPECT_EQ(p.CNPJFab, "11222333000181");
         EXPECT_EQ(p.cBenef, "SP123456");
         EXPECT_EQ(p.NVE[0]->NVE, "123456");
         EXPECT_EQ(p.CEST, "1234567");
       }},
      {"import declaration with additions, export detail, batch", "4.00",
       {"H|1|", "I18|DI1|2024-01-02|SANTOS|SP|2024-01-05|1|2,5|2|11222333000181|SP|EXP1",
        "I25|1|2|FAB|0,5|20240000001", "I25|2|3|FAB2||", "I50|20240000002", "I52|RE1|KEY|2",
        "I80|LOTE|1,5|2024-01-01|2025-01-01|AGREG"},
       [](const TNFe& n) {
         const TProd& p = n.Det[0]->Prod;
         const TDICollectionItem& di = *p.DI[0];
         EXPECT_EQ(di.nDi, "DI1");
         EXPECT_EQ(di.dDesemb, rtl::EncodeDate(2024, 1, 5));
         EXPECT_EQ(di.tpViaTransp, TqzdTipoViaTransp::tvMaritima);
         EXPECT_EQ(di.vAFRMM, Currency(2.5));
         EXPECT_EQ(di.tpIntermedio, TqzdTipoIntermedio::tiContaOrdem);
         EXPECT_EQ(di.cExportador, "EXP1");
         ASSERT_EQ(di.adi.Count(), 2);
         EXPECT_EQ(di.adi[0]->nSeqAdi, 2);
         EXPECT_EQ(di.adi[0]->nDraw, "20240000001");
         EXPECT_EQ(di.adi[1]->cFabricante, "FAB2");
         EXPECT_EQ(p.detExport[0]->nDraw, "20240000002");
         EXPECT_EQ(p.detExport[0]->nRE, "RE1");
         EXPECT_EQ(p.detExport[0]->qExport, Currency(2));
         EXPECT_EQ(p.rastro[0]->qLote, Currency(1.5));
         EXPECT_EQ(p.rastro[0]->dVal, rtl::EncodeDate(2025, 1, 1));
       }},
      {"2.00 import declaration lacks the newer fields", "2.00",
       {"H|1|", "I18|DI1|2009-01-02|SANTOS|SP|2009-01-05|EXP1"},
       [](const TNFe& n) {
         const TDICollectionItem& di = *n.Det[0]->Prod.DI[0];
         EXPECT_EQ(di.cExportador, "EXP1");
         EXPECT_EQ(di.vAFRMM, Currency(0));
         EXPECT_EQ(di.CNPJ, "");
       }},
      {"vehicle, medicine and firearm of 4.00", "4.00",
       {"H|1|", "JA|1|9BWZZZ377VT004251|1|BRANCO|110|150|1050|1150|123|16|CFZ1|1.5|2470|2025|2024|S|6|1|R|1|MOD|02|5|0",
        "K|1234567890123|ISENTO|10,5", "L|1|AB-00123|12345678901234567890|PISTOLA"},
       [](const TNFe& n) {
         const TProd& p = n.Det[0]->Prod;
         EXPECT_EQ(p.veicProd.tpOP, TqzdTipoOperacao::toVendaConcessionaria);
         EXPECT_EQ(p.veicProd.CMT, "1.5");
         EXPECT_EQ(p.veicProd.anoMod, 2025);
         EXPECT_EQ(p.veicProd.tpVeic, 6);
         EXPECT_EQ(p.veicProd.condVeic, TqzdCondicaoVeiculo::cvAcabado);
         EXPECT_EQ(p.veicProd.lota, 5);
         EXPECT_EQ(p.med[0]->cProdANVISA, "1234567890123");
         EXPECT_EQ(p.med[0]->xMotivoIsencao, "ISENTO");
         EXPECT_EQ(p.med[0]->nLote, "");
         EXPECT_EQ(p.med[0]->vPMC, Currency(10.5));
         // Serial and barrel numbers are texts: kept as written, however long.
         EXPECT_EQ(p.arma[0]->tpArma, TqzdTipoArma::taUsoRestrito);
         EXPECT_EQ(p.arma[0]->nSerie, "AB-00123");
         EXPECT_EQ(p.arma[0]->nCano, "12345678901234567890");
         EXPECT_EQ(p.arma[0]->descr, "PISTOLA");
       }},
      {"3.10 medicine carries its batch", "3.10", {"H|1|", "K|L1|2,5|2024-01-01|2026-01-01|9,9"},
       [](const TNFe& n) {
         const TMedCollectionItem& m = *n.Det[0]->Prod.med[0];
         EXPECT_EQ(m.nLote, "L1");
         EXPECT_EQ(m.qLote, Currency(2.5));
         EXPECT_EQ(m.dVal, rtl::EncodeDate(2026, 1, 1));
         EXPECT_EQ(m.vPMC, Currency(9.9));
         EXPECT_EQ(m.cProdANVISA, "");
       }},
      {"2.00 vehicle record J", "2.00", {"H|1|", "J|2|CHASSI"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Prod.veicProd.tpOP, TqzdTipoOperacao::toFaturamentoDireto);
         EXPECT_EQ(n.Det[0]->Prod.veicProd.chassi, "CHASSI");
       }},
      {"4.00 fuel", "4.00",
       {"H|1|", "LA|320102001|GASOLINA C|1|2|3|4|CODIF1|20,5|SP", "LA07|2|0,1|0,2", "LA11|1|2|3|1000|1002,5",
        "LB|RECOPI1"},
       [](const TNFe& n) {
         const TComb& c = n.Det[0]->Prod.comb;
         EXPECT_EQ(c.cProdANP, 320102001);
         EXPECT_EQ(c.descANP, "GASOLINA C");
         EXPECT_EQ(c.pGNi, Currency(3));
         EXPECT_EQ(c.vPart, Currency(4));
         EXPECT_EQ(c.CODIF, "CODIF1");
         EXPECT_EQ(c.qTemp, Currency(20.5));
         EXPECT_EQ(c.UFcons, "SP");
         EXPECT_EQ(c.CIDE.vCIDE, Currency(0.2));
         EXPECT_EQ(c.encerrante.nTanque, 3);
         EXPECT_EQ(c.encerrante.vEncFin, Currency(1002.5));
         EXPECT_EQ(n.Det[0]->Prod.nRECOPI, "RECOPI1");
       }},
      {"3.10 fuel with the natural gas share; 2.00 fuel records", "3.10",
       {"H|1|", "LA|210203001|12,5|CODIF|20|PR"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Prod.comb.pMixGN, Currency(12.5));
         EXPECT_EQ(n.Det[0]->Prod.comb.UFcons, "PR");
         EXPECT_EQ(n.Det[0]->Prod.comb.descANP, "");
       }},
      {"2.00 fuel records", "2.00",
       {"H|1|", "L01|210203001|CODIF|20|RS", "L105|1|2|3", "L109|1|2|3|4", "L114|5|6", "L117|7|8|SC"},
       [](const TNFe& n) {
         const TComb& c = n.Det[0]->Prod.comb;
         EXPECT_EQ(c.UFcons, "RS");
         EXPECT_EQ(c.CIDE.vCIDE, Currency(3));
         EXPECT_EQ(c.ICMS.vICMSST, Currency(4));
         EXPECT_EQ(c.ICMSInter.vICMSSTDest, Currency(6));
         EXPECT_EQ(c.ICMSCons.vICMSSTCons, Currency(8));
         EXPECT_EQ(c.ICMSCons.UFcons, "SC");
       }},
  });
}

TEST(TNFeRTXTLerRegistro, ItemTaxes) {
  Conferir({
      {"N10a CST 10 and 90 are the shared-ICMS values; 20 stays", "4.00",
       {"H|1|", "N10a|0|10", "H|2|", "N10a|0|20", "H|3|", "N10a|0|90|3|10|0|18|1,8|4|0|0|0|0|0|100|SP"},
       [](const TNFe& n) {
         EXPECT_EQ(ICMS(n, 0).CST, TCSTIcms::cstPart10);
         EXPECT_EQ(ICMS(n, 1).CST, TCSTIcms::cst20);
         EXPECT_EQ(ICMS(n, 2).CST, TCSTIcms::cstPart90);
         EXPECT_EQ(ICMS(n, 2).pBCOp, Currency(100));
         EXPECT_EQ(ICMS(n, 2).UFST, "SP");
       }},
      {"N10b CST 41 and 60 are the passed-on ST values", "3.10",
       {"H|1|", "N10b|0|41|1|2|3|4", "H|2|", "N10b|0|60"},
       [](const TNFe& n) {
         EXPECT_EQ(ICMS(n, 0).CST, TCSTIcms::cstRep41);
         EXPECT_EQ(ICMS(n, 0).vBCSTDest, Currency(3));
         EXPECT_EQ(ICMS(n, 0).vICMSSTDest, Currency(0));
         EXPECT_EQ(ICMS(n, 1).CST, TCSTIcms::cstRep60);
       }},
      {"N02 after N10 clears the ST values", "4.00",
       {"H|1|", "N10|0|70|3|100|10|18|16,2|0|0|0|4|40|0|50|18|9|1|2|3|7|9", "N02|1|00|3|20|18|3,6"},
       [](const TNFe& n) {
         const TICMS& i = ICMS(n);
         EXPECT_EQ(i.orig, TOrigemMercadoria::oeEstrangeiraImportacaoDireta);
         EXPECT_EQ(i.CST, TCSTIcms::cst00);
         EXPECT_EQ(i.vICMS, Currency(3.6));
         EXPECT_EQ(i.vBCST, Currency(0));
         EXPECT_EQ(i.vICMSST, Currency(0));
         EXPECT_EQ(i.pMVAST, Currency(0));
         EXPECT_EQ(i.pRedBC, Currency(0));
         EXPECT_EQ(i.vICMSDeson, Currency(0));
         EXPECT_EQ(static_cast<int>(i.modBCST), kAusente);
         EXPECT_EQ(static_cast<int>(i.motDesICMS), kAusente);
       }},
      {"4.00 ICMS of every field", "4.00",
       {"H|1|", "N10|0|70|3|100|10|18|16,2|1|2|3|4|40|5|50|18|9|6|7|8|9|9"},
       [](const TNFe& n) {
         const TICMS& i = ICMS(n);
         EXPECT_EQ(i.CST, TCSTIcms::cst70);
         EXPECT_EQ(i.pRedBC, Currency(10));
         EXPECT_EQ(i.vBCFCP, Currency(1));
         EXPECT_EQ(i.vFCP, Currency(3));
         EXPECT_EQ(i.modBCST, TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
         EXPECT_EQ(i.pMVAST, Currency(40));
         EXPECT_EQ(i.vFCPST, Currency(8));
         EXPECT_EQ(i.vICMSDeson, Currency(9));
         EXPECT_EQ(i.motDesICMS, TqzdMotivoDesoneracaoICMS::mdiOutros);
         EXPECT_EQ(i.CSOSN, TCSOSNIcms::csosnVazio);
       }},
      {"Simples Nacional: the CST takes its fallback", "4.00",
       {"H|1|", "N02|0|00", "N10c|2|101|1,5|0,3", "H|2|", "N10d|0|102"},
       [](const TNFe& n) {
         bool ok = true;
         EXPECT_EQ(ICMS(n, 0).CST, dfe::CodigoParaCSTIcms(ok, ""));
         EXPECT_EQ(ICMS(n, 0).CSOSN, TCSOSNIcms::csosn101);
         EXPECT_EQ(ICMS(n, 0).pCredSN, Currency(1.5));
         EXPECT_EQ(ICMS(n, 0).vCredICMSSN, Currency(0.3));
         EXPECT_EQ(ICMS(n, 1).CSOSN, TCSOSNIcms::csosn102);
       }},
      {"3.10 ICMS leaves the FCP fields it has no place for", "3.10", {"N02|0|00|3|20|18|3,6"},
       [](const TNFe& n) {
         EXPECT_EQ(ICMS(n).vFCP, Currency(7));
         EXPECT_EQ(ICMS(n).vICMS, Currency(3.6));
       },
       [](TNFe& n) { n.Det.New()->Imposto.ICMS.vFCP = Currency(7); }},
      {"IPI: O10 without vIPI keeps the one of O07, with vIPI replaces it", "4.00",
       {"H|1|", "O|11222333000181|SELO|3|999", "O07|50|15,00", "O10|100|15", "H|2|", "O07|50|15,00", "O10|100|12|12,00",
        "H|3|", "O07|99|1", "O11|2|0,5|", "O08|53"},
       [](const TNFe& n) {
         const TIPI& a = n.Det[0]->Imposto.IPI;
         EXPECT_EQ(a.CNPJProd, "11222333000181");
         EXPECT_EQ(a.qSelo, 3);
         EXPECT_EQ(a.cEnq, "999");
         EXPECT_EQ(a.clEnq, "");
         EXPECT_EQ(a.CST, TqzdCstIpi::ipi50);
         EXPECT_EQ(a.vIPI, Currency(15));
         EXPECT_EQ(a.vBC, Currency(100));
         EXPECT_EQ(n.Det[1]->Imposto.IPI.vIPI, Currency(12));
         const TIPI& c = n.Det[2]->Imposto.IPI;
         EXPECT_EQ(c.vIPI, Currency(1));
         EXPECT_EQ(c.vUnid, Currency(0.5));
         EXPECT_EQ(c.CST, TqzdCstIpi::ipi53);
       }},
      {"3.10 IPI stores the class of framing", "3.10", {"H|1|", "O|CL1|11222333000181||0|999"},
       [](const TNFe& n) { EXPECT_EQ(n.Det[0]->Imposto.IPI.clEnq, "CL1"); }},
      {"2.00 Q07 keeps the PIS of Q05", "2.00", {"H|1|", "Q05|99|3,00", "Q07|100|1,65|9"},
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.PIS.CST, TCSTPis::pis99);
         EXPECT_EQ(n.Det[0]->Imposto.PIS.vPIS, Currency(3));
         EXPECT_EQ(n.Det[0]->Imposto.PIS.vBC, Currency(100));
       }},
      {"4.00 Q07 replaces the PIS of Q05", "4.00", {"H|1|", "Q05|99|3,00", "Q07|100|1,65|1,65"},
       [](const TNFe& n) { EXPECT_EQ(n.Det[0]->Imposto.PIS.vPIS, Currency(1.65)); }},
      {"PIS, PIS ST, COFINS, COFINS ST, import tax and devolution", "4.00",
       {"H|1|", "M|5,45", "P|100|1|2|0,1", "Q03|03|10|0,5|5", "Q10|11|0,6", "R|1", "R02|2|3|99", "R04|4|5",
        "S03|03|10|0,7|7", "S09|12|0,8", "T|6", "T02|7|8", "T04|9|10", "UA|50", "UA3|1,5"},
       [](const TNFe& n) {
         const TDetCollectionItem& d = *n.Det[0];
         EXPECT_EQ(d.Imposto.vTotTrib, Currency(5.45));
         EXPECT_EQ(d.Imposto.II.vBc, Currency(100));
         EXPECT_EQ(d.Imposto.II.vIOF, Currency(0.1));
         EXPECT_EQ(d.Imposto.PIS.CST, TCSTPis::pis03);
         EXPECT_EQ(d.Imposto.PIS.qBCProd, Currency(11));
         EXPECT_EQ(d.Imposto.PIS.vAliqProd, Currency(0.6));
         EXPECT_EQ(d.Imposto.PISST.vPIS, Currency(1));
         EXPECT_EQ(d.Imposto.PISST.vBc, Currency(2));
         EXPECT_EQ(d.Imposto.PISST.pPis, Currency(3));
         EXPECT_EQ(d.Imposto.PISST.vAliqProd, Currency(5));
         EXPECT_EQ(d.Imposto.COFINS.vBC, Currency(0));  // no layout defines vBC in S03
         EXPECT_EQ(d.Imposto.COFINS.qBCProd, Currency(12));
         EXPECT_EQ(d.Imposto.COFINS.vCOFINS, Currency(7));
         EXPECT_EQ(d.Imposto.COFINSST.vCOFINS, Currency(6));
         EXPECT_EQ(d.Imposto.COFINSST.pCOFINS, Currency(8));
         EXPECT_EQ(d.Imposto.COFINSST.vAliqProd, Currency(10));
         EXPECT_EQ(d.pDevol, Currency(50));
         EXPECT_EQ(d.vIPIDevol, Currency(1.5));
       }},
      {"4.00 ISSQN and the destination state's share", "4.00",
       {"H|1|", "U|20|5|1|3550308|14.01|0,5|0|0|0|0,25|1|1401|3550308|1058|PROC|2",
        "NA|20|20|2|20|12|100|0,4|1,6|0"},
       [](const TNFe& n) {
         const TISSQN& i = n.Det[0]->Imposto.ISSQN;
         EXPECT_EQ(i.cListServ, "14.01");
         EXPECT_EQ(i.vISSRet, Currency(0.25));
         EXPECT_EQ(i.indISS, TqzdindISS::iiExigivel);
         EXPECT_EQ(i.cPais, 1058);
         EXPECT_EQ(i.nProcesso, "PROC");
         EXPECT_EQ(i.indIncentivo, TindIncentivo::iiNao);
         const TICMSUFDest& d = n.Det[0]->Imposto.ICMSUFDest;
         EXPECT_EQ(d.vBCFCPUFDest, Currency(20));
         EXPECT_EQ(d.pFCPUFDest, Currency(2));
         EXPECT_EQ(d.vFCPUFDest, Currency(0.4));
         EXPECT_EQ(d.pICMSInterPart, Currency(100));
         EXPECT_EQ(d.vICMSUFDest, Currency(1.6));
       }},
      {"2.00 ISSQN: situation code, the newer fields at their fallbacks", "2.00",
       {"H|1|", "U|20|5|1|3550308|1401|R"},
       [](const TNFe& n) {
         const TISSQN& i = n.Det[0]->Imposto.ISSQN;
         bool ok = true;
         EXPECT_EQ(i.cSitTrib, TqzdISSQNcSitTrib::ISSQNcSitTribRETIDA);
         EXPECT_EQ(i.indISS, TextToIndISS(ok, ""));
         EXPECT_EQ(i.indIncentivo, dfe::CodigoParaIndIncentivo(ok, ""));
         EXPECT_EQ(i.cMun, 0);
         EXPECT_EQ(i.cPais, 0);
       }},
  });
}

TEST(TNFeRTXTLerTxt, MarkersEmptyLinesAndUnknownRecordsFillNothing) {
  TNFe nfe;
  ASSERT_TRUE(Ler(nfe, Documento("4.00", {"", "N", "Q", "S", "W", "Y", "YA", "ZZZ|1|2", "   ", "|x", "H|1|"})));
  EXPECT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(nfe.pag.Count(), 0);
}

// ---- One sale in each version ----------------------------------------------------------------

TEST(TNFeRTXTLerTxt, TheSameSaleInEveryVersion) {
  const std::string emitente = "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444";
  const std::string destino = "E05|AVENIDA BRASIL|2000||JARDIM|3550308|SAO PAULO|SP|01002000|1058|BRASIL|";
  const struct {
    const char* versao;
    std::vector<std::string> linhas;
  } casos[] = {
      {"1.10",
       {"B|35|12345678|VENDA|0|55|1|100|2024-05-06|2024-05-07|1|3550308|1|1|0|2|1|0|PDV 1", "C|EMPRESA|LOJA|110042490114||||",
        "C02|11222333000181", emitente, "E|CLIENTE||", "E03|12345678909", destino, "H|1|",
        "I|001|SEM GTIN|CAMISETA|61091000||61|5102|UN|2|10,5|21|SEM GTIN|UN|2|10,5|||", "N|", "N02|0|00|3|21|18|3,78",
        "Q|", "Q02|01|21|1,65|0,35", "S|", "S02|01|21|7,6|1,6", "W|", "W02|21|3,78|0|0|21|0|0|0|0|0|0,35|1,6|0|21|0",
        "X|9", "X26|1|CAIXA|ORVO|1|1,5|1,75", "Z||OBRIGADO"}},
      {"2.00",
       {"B|35|12345678|VENDA|0|55|1|100|2024-05-06|2024-05-07|10:00:00|1|3550308|1|1|0|2|1|0|PDV 1||",
        "C|EMPRESA|LOJA|110042490114||||3", "C02|11222333000181", emitente, "E|CLIENTE|||c@example.com",
        "E03|12345678909", destino, "H|1|", "I|001|SEM GTIN|CAMISETA|61091000||5102|UN|2|10,5|21|SEM GTIN|UN|2|10,5||||||",
        "N|", "N02|0|00|3|21|18|3,78", "Q|", "Q02|01|21|1,65|0,35", "S|", "S02|01|21|7,6|1,6", "W|",
        "W02|21|3,78|0|0|21|0|0|0|0|0|0,35|1,6|0|21|0", "X|9", "X26|1|CAIXA|ORVO|1|1,5|1,75", "Z||OBRIGADO"}},
      {"3.10",
       {"B|35|12345678|VENDA|0|55|1|100|2024-05-06T10:20:30|2024-05-07T10:00:00|1|1|3550308|1|1|0|2|1|1|1|0|PDV 1||",
        "C|EMPRESA|LOJA|110042490114||||3", "C02|11222333000181", emitente, "E|CLIENTE|9||||c@example.com",
        "E03|12345678909", destino, "H|1|", "I|001|SEM GTIN|CAMISETA|61091000||5102|UN|2|10,5|21|SEM GTIN|UN|2|10,5|||||1|",
        "N|", "N02|0|00|3|21|18|3,78", "Q|", "Q02|01|21|1,65|0,35", "S|", "S02|01|21|7,6|1,6", "W|",
        "W02|21|3,78|0|0|0|21|0|0|0|0|0|0,35|1,6|0|21|0", "X|9", "X26|1|CAIXA|ORVO|1|1,5|1,75", "YA|01|21|", "Z||OBRIGADO"}},
      {"4.00",
       {"B|35|12345678|VENDA|55|1|100|2024-05-06T10:20:30-03:00|2024-05-07T10:00:00-03:00|1|1|3550308|1|1|0|2|1|1|1|0|PDV 1||",
        "C|EMPRESA|LOJA|110042490114||||3", "C02|11222333000181", emitente, "E|CLIENTE|9||||c@example.com",
        "E03|12345678909", destino, "H|1|",
        "I|001|SEM GTIN|CAMISETA|61091000||5102|UN|2|10,5|21|SEM GTIN|UN|2|10,5|||||1|||||||", "N|",
        "N02|0|00|3|21|18|3,78||", "Q|", "Q02|01|21|1,65|0,35", "S|", "S02|01|21|7,6|1,6", "W|",
        "W02|21|3,78|0|0|0|0|0|0|21|0|0|0|0|0|0|0,35|1,6|0|21|0", "X|9", "X26|1|CAIXA|ORVO|1|1,5|1,75", "YA|",
        "YA01|0|01|21", "Z||OBRIGADO"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    TNFe nfe;
    ASSERT_TRUE(Ler(nfe, Documento(c.versao, c.linhas)));
    EXPECT_EQ(nfe.infNFe.ID, kChave);
    EXPECT_EQ(nfe.Ide.cNF, 12345678);
    EXPECT_EQ(nfe.Ide.natOp, "VENDA");
    EXPECT_EQ(nfe.Ide.nNF, 100);
    EXPECT_EQ(rtl::DateOf(nfe.Ide.dEmi), rtl::EncodeDate(2024, 5, 6));
    EXPECT_EQ(rtl::DateOf(nfe.Ide.dSaiEnt), rtl::EncodeDate(2024, 5, 7));
    EXPECT_EQ(nfe.Ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
    EXPECT_EQ(nfe.Ide.verProc, "PDV 1");
    EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(nfe.Emit.xFant, "LOJA");
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(nfe.Emit.EnderEmit.fone, "1133334444");
    EXPECT_EQ(nfe.Dest.xNome, "CLIENTE");
    EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
    EXPECT_EQ(nfe.Dest.EnderDest.xBairro, "JARDIM");
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TDetCollectionItem& item = *nfe.Det[0];
    EXPECT_EQ(item.Prod.xProd, "CAMISETA");
    EXPECT_EQ(item.Prod.CFOP, "5102");
    EXPECT_EQ(item.Prod.qCom, Currency(2));
    EXPECT_DOUBLE_EQ(item.Prod.vUnCom, 10.5);
    EXPECT_EQ(item.Prod.vProd, Currency(21));
    EXPECT_EQ(item.Prod.uTrib, "UN");
    EXPECT_EQ(item.Imposto.ICMS.CST, TCSTIcms::cst00);
    EXPECT_EQ(item.Imposto.ICMS.vBC, Currency(21));
    EXPECT_EQ(item.Imposto.ICMS.vICMS, Currency(3.78));
    EXPECT_EQ(item.Imposto.PIS.vPIS, Currency(0.35));
    EXPECT_EQ(item.Imposto.COFINS.vCOFINS, Currency(1.6));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Currency(3.78));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, Currency(21));
    EXPECT_EQ(nfe.Total.ICMSTot.vPIS, Currency(0.35));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(21));
    EXPECT_EQ(nfe.Transp.modFrete, TqzdModalidadeFrete::mfSemFrete);
    EXPECT_EQ(nfe.Transp.Vol[0]->pesoB, Currency(1.75));
    EXPECT_EQ(nfe.InfAdic.infCpl, "OBRIGADO");
  }
}

// ---- Malformed documents -------------------------------------------------------------------

TEST(TNFeRTXTLerTxt, AFieldThatDoesNotConvertStopsTheDocument) {
  const struct {
    const char* versao;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"2.00", {"C|EMPRESA", "B|35|1|VENDA|0|55|1|9|2024-02-30|2024-03-01"},
       "Erro ao ler o campo dEmi. Conteúdo inválido = 2024-02-30"},
      {"4.00", {"C|EMPRESA", "B|35|2147483648"}, "Erro ao ler o campo cNF. Conteúdo inválido = 2147483648"},
      {"4.00", {"C|EMPRESA", "W02|-5"}, "Erro ao ler o campo vBC. Conteúdo inválido = -5"},
      {"4.00", {"C|EMPRESA", "B|35|1|V|55|1|1|2024-01-15"}, "Erro ao ler o campo dhEmi. Conteúdo inválido = 2024-01-15"},
      {"4.00", {"C|EMPRESA", "H|1|", "I|1|||||5102|UN|1x"}, "Erro ao ler o campo qCom. Conteúdo inválido = 1x"},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    EXPECT_EQ(ErroAoLer(nfe, Documento(c.versao, c.linhas)), c.mensagem);
    EXPECT_EQ(nfe.Emit.xNome, "EMPRESA") << c.mensagem;  // the records before it stay
  }
  // The fields of the same record before the failing one stay too.
  TNFe nfe;
  ErroAoLer(nfe, Documento("2.00", {"B|35|1|VENDA|0|55|1|9|2024-02-30"}));
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.nNF, 9);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA");
}

TEST(TNFeRTXTLerTxt, ARecordOfAnElementNotOpenedFailsWithTheListIndexError) {
  const struct {
    const char* nome;
    std::vector<std::string> linhas;
  } casos[] = {
      {"item record before H", {"C|EMPRESA", "I|001"}},
      {"tax record before H", {"C|EMPRESA", "N02|0|00"}},
      {"I25 before I18", {"C|EMPRESA", "H|1|", "I25|1|1"}},
      {"I52 before I50", {"C|EMPRESA", "H|1|", "I52|RE"}},
      {"X33 before X26", {"C|EMPRESA", "X33|L001"}},
      {"YA04 before YA01", {"C|EMPRESA", "YA04|11222333000181|01|1"}},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    EXPECT_THROW(Ler(nfe, Documento("4.00", c.linhas)), rtl::EListError) << c.nome;
    EXPECT_EQ(nfe.Emit.xNome, "EMPRESA") << c.nome;
  }
}

// ---- Files -----------------------------------------------------------------------------------

TEST(TNFeRTXTCarregarArquivo, DecodesByByteOrderMarkOrAsWindows1252) {
  const std::string corpo = "NOTAFISCAL|1\r\nA|4.00|NFe1\r\nC|A\xC3\x87\xC3\x83O & CIA\r\n";  // "AÇÃO & CIA"
  std::string utf16;
  for (unsigned char c : std::string("NOTAFISCAL|1\r\nA|4.00|NFe1\r\nC|A")) utf16 += static_cast<char>(c), utf16 += '\0';
  utf16 += std::string("\xC7\x00\xC3\x00O\x00 \x00&\x00 \x00" "C\x00I\x00" "A\x00\r\x00\n\x00", 22);
  const struct {
    const char* nome;
    std::string bytes;
  } casos[] = {
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + corpo},
      {"UTF-8 without byte-order mark", corpo},
      {"UTF-16LE with byte-order mark", "\xFF\xFE" + utf16},
      {"Windows-1252", "NOTAFISCAL|1\r\nA|4.00|NFe1\r\nC|A\xC7\xC3O & CIA\r\n"},
  };
  testing::TempDir dir;
  for (const auto& c : casos) {
    const std::filesystem::path arquivo = dir / "nota.txt";
    testing::WriteFileBytes(arquivo, c.bytes);
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    ASSERT_TRUE(leitor.CarregarArquivo(arquivo.string())) << c.nome;
    ASSERT_TRUE(leitor.LerTxt()) << c.nome;
    EXPECT_EQ(nfe.Emit.xNome, "A\xC3\x87\xC3\x83O & CIA") << c.nome;
    EXPECT_EQ(nfe.infNFe.ID, "NFe1") << c.nome;
  }
}

TEST(TNFeRTXTCarregarArquivo, NoFileAtThePath) {
  testing::TempDir dir;
  TNFe nfe;
  TNFeRTXT leitor(nfe);
  EXPECT_FALSE(leitor.CarregarArquivo((dir / "nao-existe.txt").string()));
  EXPECT_FALSE(leitor.CarregarArquivo(dir.path().string()));  // a folder is no file
  EXPECT_FALSE(leitor.LerTxt());
}

}  // namespace
}  // namespace orvo::legacy_readers
