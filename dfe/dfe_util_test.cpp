#include "dfe/dfe_util.h"

#include <gtest/gtest.h>

#include <deque>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl_base.h"
#include "foundation/documents/ibge.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;
using orvo::rtl::EncodeDate;

namespace {

const std::string kChave = "35240311222333000181550010000000011123456785";

// Draws the given codes in order, then fails the test if asked for more.
class SorteioFixo {
 public:
  explicit SorteioFixo(std::deque<int64_t> codigos) : codigos_(std::move(codigos)) {
    anterior_ = DefinirSorteioNumerico([this](int64_t limite) {
      EXPECT_EQ(limite, 99999999);
      if (codigos_.empty()) {
        ADD_FAILURE() << "sorteio além do previsto";
        return int64_t{1};
      }
      const int64_t c = codigos_.front();
      codigos_.pop_front();
      return c;
    });
  }
  ~SorteioFixo() { DefinirSorteioNumerico(std::move(anterior_)); }

 private:
  std::deque<int64_t> codigos_;
  TSorteioNumerico anterior_;
};

class RelogioFixo {
 public:
  explicit RelogioFixo(orvo::rtl::TDateTime agora) {
    anterior_ = orvo::rtl::SetLocalClock([agora] { return agora; });
  }
  ~RelogioFixo() { orvo::rtl::SetLocalClock(anterior_); }

 private:
  orvo::rtl::TLocalClock anterior_;
};

// The key with positions 1-43 replaced and its check digit recomputed.
std::string ComDigito(const std::string& corpo) {
  int digito = 0;
  EXPECT_TRUE(CalcularDigitoDaChave(corpo, digito)) << corpo;
  return corpo + std::to_string(digito);
}

}  // namespace

TEST(MontarChaveDeAcesso, BuildsTheKeyFromItsFields) {
  const auto emissao = EncodeDate(2024, 3, 15);
  EXPECT_EQ(MontarChaveDeAcesso(35, emissao, "11.222.333/0001-81", 1, 1, 1, 12345678, 55), kChave);
  EXPECT_TRUE(ChaveAcessoValida(kChave));
  // With a site digit the code keeps its first seven digits.
  EXPECT_EQ(MontarChaveDeAcesso(35, emissao, "11222333000181", 1, 1, 1, 12345678, 55, 3),
            "35240311222333000181550010000000011312345670");
  EXPECT_EQ(MontarChaveDeAcesso(35, emissao, "11222333000181", 1, 1, 1, -5, 55),
            "35240311222333000181550010000000011000000007");
  // Letters of an alphanumeric CNPJ count as their code minus 48, but the key is not valid.
  const std::string comLetras = MontarChaveDeAcesso(35, emissao, "12.ABC.345/0001-00", 1, 1, 1, 12345678, 55);
  EXPECT_EQ(comLetras, "35240312ABC345000100550010000000011123456784");
  EXPECT_FALSE(ChaveAcessoValida(comLetras));
}

TEST(MontarChaveDeAcesso, DrawsAnAcceptableRandomCode) {
  {
    // The document number and a trivial code are refused before 42 is taken.
    SorteioFixo sorteio({1, 12345678, 0, 42});
    EXPECT_EQ(MontarChaveDeAcesso(35, EncodeDate(2024, 3, 15), "11222333000181", 1, 1, 1, -1, 55),
              "35240311222333000181550010000000011000000422");
  }
  SorteioFixo sorteio({7});
  EXPECT_EQ(CodigoNumericoAleatorio(5, 8), 7);
  EXPECT_FALSE(CodigoNumericoAceito(5, 5));
  EXPECT_FALSE(CodigoNumericoAceito(1234567, 5, 8));
  EXPECT_FALSE(CodigoNumericoAceito(123456, 5, 7));
  EXPECT_TRUE(CodigoNumericoAceito(123456, 5, 8));
  EXPECT_TRUE(CodigoNumericoAceito(0, 5, 6));
}

TEST(MontarChaveDeAcesso, SystemDrawStaysInRange) {
  for (int i = 0; i < 200; ++i) {
    const int codigo = CodigoNumericoAleatorio(10, 8);
    EXPECT_GE(codigo, 0);
    EXPECT_LT(codigo, 99999999);
    EXPECT_TRUE(CodigoNumericoAceito(codigo, 10));
  }
}

TEST(ChaveAcessoValida, ChecksDigitStateMonthAndIssuer) {
  struct {
    std::string chave;
    bool valida;
  } casos[] = {
      {kChave, true},
      {"NFe" + kChave, true},
      {"CTe" + kChave, true},
      {kChave.substr(0, 43) + "6", false},
      {ComDigito("3524131122233300018155001000000001112345678"), false},  // month 13
      {ComDigito("3524001122233300018155001000000001112345678"), false},  // month 00
      {ComDigito("9924031122233300018155001000000001112345678"), false},  // no such state
      {ComDigito("3524031122233300018055001000000001112345678"), false},  // CNPJ digit wrong
      {ComDigito("3524030001234567890955920000000001112345678"), true},   // CPF issuer, series 920
      {kChave.substr(0, 43), false},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida) << c.chave;
}

TEST(ChaveDeAcesso, PrefixBlocksAndFields) {
  EXPECT_EQ(ChaveSemPrefixo("NFe" + kChave), kChave);
  EXPECT_EQ(ChaveSemPrefixo("ID1x" + kChave), kChave);
  EXPECT_EQ(ChaveSemPrefixo("ID" + kChave), kChave);
  EXPECT_EQ(ChaveSemPrefixo("a1b2c"), "");
  EXPECT_EQ(FormatarChaveEmBlocos("NFe" + kChave), "3524 0311 2223 3300 0181 5500 1000 0000 0111 2345 6785");
  EXPECT_EQ(FormatarChaveEmBlocos("123456"), "1234 56");

  EXPECT_EQ(UFDaChave(kChave), 35);
  EXPECT_EQ(ModeloDaChave("NFe" + kChave), "55");
  EXPECT_EQ(SerieDaChave(kChave), 1);
  EXPECT_EQ(TipoEmissaoDaChave(kChave), 1);
  EXPECT_EQ(CodigoNumericoDaChave(kChave), 12345678);
  EXPECT_EQ(DigitoDaChave(kChave), 5);
  EXPECT_EQ(CNPJCPFDaChave(kChave), "11222333000181");

  const std::string cfe = "35240311222333000181599000123451234567890120";  // model 59: device 900012345
  EXPECT_EQ(SerieDaChave(cfe), 900012345);
  EXPECT_EQ(TipoEmissaoDaChave(cfe), 0);
  EXPECT_EQ(CodigoNumericoDaChave(cfe), 789012);
  EXPECT_EQ(CodigoNumericoDaChave("35240311222333000181660010000000011123456785"), 2345678);
  EXPECT_THROW(CodigoNumericoDaChave("3524031122233300018XX0010000000011123456785"), orvo::rtl::EConvertError);
  EXPECT_EQ(UFDaChave("NFeXX"), 0);

  struct {
    const char* chave;
    const char* documento;
  } emitentes[] = {
      {"35240300012345678909559200000000011123456784", "12345678909"},  // 55, series 920
      {"35240300012345678909559100000000011123456784", "12345678909"},  // 55, series 910
      {"35240300012345678909550010000200013123456784", "12345678909"},  // 55, type 3, digit 2
      {"35240311222333000181550010000000013123456784", "11222333000181"},
      {"35240300012345678909570010000000013123456784", "12345678909"},  // 57, type 3
      {"35240300012345678909589200000000011123456784", "12345678909"},  // 58, series 920
      {"35240311222333000181589190000000011123456784", "11222333000181"},
  };
  for (const auto& e : emitentes) EXPECT_EQ(CNPJCPFDaChave(e.chave), e.documento) << e.chave;
}

TEST(NumerosEspeciais, ExportDrawbackRecopiAndNve) {
  RelogioFixo relogio(EncodeDate(2025, 6, 1));
  struct {
    const char* numero;
    bool (*teste)(std::string_view);
    bool valido;
  } casos[] = {
      {"000000000000", NumeroREValido, true},  {"", NumeroREValido, true},
      {"250000000001", NumeroREValido, true},  {"240000000001", NumeroREValido, true},
      {"230000000001", NumeroREValido, false}, {"250000000000", NumeroREValido, false},
      {"25000000000a", NumeroREValido, false}, {"2500000000011", NumeroREValido, false},
      {"251234568", NumeroDrawbackValido, true}, {"20251234568", NumeroDrawbackValido, true},
      {"251234567", NumeroDrawbackValido, false}, {"221234568", NumeroDrawbackValido, false},
      {"12345678901234567833", NumeroRecopiValido, true}, {"12345678901234567834", NumeroRecopiValido, false},
      {"1234567890123456783", NumeroRecopiValido, false},
      {"AB1234", CodigoNVEValido, true},        {"A11234", CodigoNVEValido, false},
      {"AB123", CodigoNVEValido, false},        {"AB12345", CodigoNVEValido, false},
  };
  for (const auto& c : casos) EXPECT_EQ(c.teste(c.numero), c.valido) << c.numero;
  EXPECT_EQ(MascararNumeroNF(" 123 "), "000.000.123");
  EXPECT_EQ(MascararNumeroNF("1234567890"), "123.456.789");
}

TEST(CodigosERegistros, StatesCitiesCountriesAndItems) {
  EXPECT_TRUE(CodigoUFValido(35));
  EXPECT_TRUE(CodigoUFValido(91));
  EXPECT_FALSE(CodigoUFValido(99));
  EXPECT_TRUE(SiglaUFValida("EX"));
  EXPECT_TRUE(SiglaUFValida("DF"));
  EXPECT_FALSE(SiglaUFValida("XX"));

  struct {
    int codigo;
    bool valido;
  } municipios[] = {{3550308, true}, {3550307, false}, {2201919, true}, {2201918, false},
                    {9999999, true}, {3500009, false}, {9950308, false}, {355030, false}};
  for (const auto& m : municipios) EXPECT_EQ(CodigoMunicipioValido(m.codigo), m.valido) << m.codigo;

  EXPECT_EQ(CompletarCodigoMunicipio("355030"), "3550308");
  EXPECT_EQ(CompletarCodigoMunicipio("220191"), "2201919");
  EXPECT_EQ(CompletarCodigoMunicipio("9999999"), "9999999");
  EXPECT_EQ(CompletarCodigoMunicipio("350000"), "Codigo Invalido");
  EXPECT_EQ(CompletarCodigoMunicipio("995030"), "Codigo Invalido");
  EXPECT_EQ(CompletarCodigoMunicipio("35503"), "Codigo Invalido");

  EXPECT_EQ(CodigoPaisValido(1058), 1);
  EXPECT_EQ(CodigoPaisValido(132), 1);
  EXPECT_EQ(CodigoPaisValido(1236), 0);
  EXPECT_EQ(CodigoPaisValido(1235), -1);
  EXPECT_EQ(CodigoPaisValido(11058), 1);  // the last four digits count

  EXPECT_TRUE(AnoMesValido("2401"));
  EXPECT_FALSE(AnoMesValido("2400"));
  EXPECT_FALSE(AnoMesValido("2413"));
  EXPECT_FALSE(AnoMesValido("24a1"));
  EXPECT_TRUE(ItemListaServicoValido(1401));
  EXPECT_FALSE(ItemListaServicoValido(714));
  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 3.10));
  EXPECT_FALSE(ModeloNFReferenciadaValido(2, 3.10));
  EXPECT_TRUE(ModeloNFReferenciadaValido(2, 4.00));
  EXPECT_TRUE(InscricaoSuframaValida("200123459"));
  EXPECT_FALSE(InscricaoSuframaValida("200123458"));
  EXPECT_FALSE(InscricaoSuframaValida("20012345"));
  EXPECT_EQ(PreencherNumeroEndereco(true, " 7 "), "007");
  EXPECT_EQ(PreencherNumeroEndereco(true, "12"), "012");
  EXPECT_EQ(PreencherNumeroEndereco(true, "123"), "123");
  EXPECT_EQ(PreencherNumeroEndereco(true, "S/N"), "S/N");
  EXPECT_EQ(PreencherNumeroEndereco(false, "7"), "7");

  EXPECT_TRUE(CNPJValido("11222333000181"));
  EXPECT_TRUE(CPFValido("12345678909"));
  EXPECT_TRUE(CNPJouCPFValido("123.456.789-09"));
  EXPECT_FALSE(CNPJouCPFValido("11222333000180"));
}

// Every reader of a service item writes it from these digits: a bare item gets its first
// sub-item, a number with its sub-item stays, and what is no number gives none.
TEST(DFeUtil, ServiceItemDigitsGiveTheGroupAndSubItem) {
  const struct {
    const char* digitos;
    const char* item;
  } casos[] = {
      {"14", "1401"},  {"7", "0701"},   {"0", "0001"},      {"702", "0702"},
      {"1401", "1401"}, {"010701", "10701"}, {"", ""},     {"7a", ""},
      {"1234567890123456789", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(DigitosDoItemDeServico(c.digitos), c.item) << c.digitos;
}

TEST(XmlEHash, SignatureUriNamespaceGroupAndCsrtHash) {
  EXPECT_TRUE(XmlContemAssinatura("<NFe><Signature xmlns=\"x\"/></NFe>"));
  EXPECT_TRUE(XmlContemAssinatura("<SIGNATURE>"));
  EXPECT_FALSE(XmlContemAssinatura("<ds:Signature/>"));
  // The name right at the end, after another "<", or cut short.
  std::string muitasMarcas;
  for (int i = 0; i < 200; ++i) muitasMarcas += "<a><sig>";
  for (const auto& [texto, tem] : std::vector<std::pair<std::string, bool>>{
           {"<signature", true}, {"<<Signature/>", true}, {muitasMarcas + "<Signature", true},
           {"<signatur", false}, {"", false}, {"x<", false}, {muitasMarcas + "<Signatur", false},
           {"&lt;Signature", false}}) {
    EXPECT_EQ(XmlContemAssinatura(texto), tem) << texto.substr(texto.size() > 20 ? texto.size() - 20 : 0);
  }

  const std::string nfe = "<NFe><infNFe versao=\"4.00\" Id=\"NFe" + kChave + "\"><ide/></infNFe></NFe>";
  EXPECT_EQ(LerURIDoElemento(nfe, "infNFe"), "NFe" + kChave);
  EXPECT_EQ(LerURIDoElemento(nfe), "NFe" + kChave);
  EXPECT_EQ(LerURIDoElemento(nfe, "infNFe", "versao"), "4.00");
  EXPECT_EQ(LerURIDoElemento(nfe, "infCTe"), "");
  EXPECT_EQ(LerURIDoElemento("<a b=\"1\"/>", "a"), "");
  // The first attribute of the name in a start tag from the element's own on: never in a text
  // or a comment that reads like one, nor in an element whose longer name starts the same.
  struct {
    const char* xml;
    const char* elemento;
    const char* esperado;
  } proprios[] = {
      {"<Rps><Inf Id=\"D1\"><Rps Id=\"R1\"/></Inf></Rps>", "Rps", "D1"},
      {"<Rps><Inf>Id=\"falso\"</Inf></Rps>", "Rps", ""},
      {"<Rps><Inf>Id=\"falso\"</Inf><Rps Id=\"R1\"/></Rps>", "Rps", "R1"},
      {"<RpsLote Id=\"L1\"><Rps Id=\"R1\"/></RpsLote>", "Rps", "R1"},
      {"<a><!-- <Rps Id=\"C\"> --><Rps xmlns=\"urn:x\"\n Id = 'R2'/></a>", "Rps", "R2"},
      {"<a x=\"Id=&quot;Q&quot;\"><b Id=\"B\"/></a>", "", "B"},
      {"<a><b Data=\"1\"/><c Id=\"C\"/></a>", "", "C"},
      {"<ns2:Rps Id=\"P\"/>", "ns2:Rps", "P"},
  };
  for (const auto& c : proprios) EXPECT_EQ(LerURIDoElemento(c.xml, c.elemento), c.esperado) << c.xml;
  try {
    LerURIDoElemento("<infNFe Id=\"NFe35", "infNFe");
    FAIL();
  } catch (const EOrvoDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas final");
  }
  try {
    LerURIDoElemento("<infNFe Id=NFe35>", "infNFe");
    FAIL();
  } catch (const EOrvoDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas inicial");
  }

  const std::string retorno =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ret><ns2:infProt Id=\"1\"><x>1</x></ns2:infProt></ret>";
  EXPECT_EQ(ExtrairGrupoComNamespace(retorno, "infProt", "urn:nfe"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><infProt xmlns=\"urn:nfe\"><x>1</x></infProt>");
  EXPECT_EQ(ExtrairGrupoComNamespace("<r><infProt xmlns=\"urn:a\"><x/></infProt></r>", "infProt", "urn:nfe"),
            "<infProt xmlns=\"urn:a\"><x/></infProt>");
  EXPECT_EQ(ExtrairGrupoComNamespace("<r/>", "infProt", "urn:nfe"), "");

  EXPECT_EQ(MontarElementoAssinatura("NFe35", true, " Id=\"A1\"", dgstSHA1, "", cmC14N_1_0),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"A1\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
            "<Reference URI=\"#NFe35\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
            "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
  const std::string sha256 = MontarElementoAssinatura("", false, "", dgstSHA256, " Id=\"V\"", cmC14N_EXCLUSIVE);
  EXPECT_NE(sha256.find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\" />"),
            std::string::npos);
  EXPECT_NE(sha256.find("xmldsig-more#rsa-sha256\" />"), std::string::npos);
  EXPECT_NE(sha256.find("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"), std::string::npos);
  EXPECT_NE(sha256.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(sha256.find("<SignatureValue Id=\"V\"></SignatureValue><KeyInfo></KeyInfo></Signature>"), std::string::npos);
  EXPECT_NE(MontarElementoAssinatura("x", true, "", dgstSHA512, "", cmC14N_1_0).find("xmlenc#sha512"),
            std::string::npos);
  EXPECT_NE(MontarElementoAssinatura("x", true, "", dgstMD5, "", cmC14N_1_0).find("xmldsig#rsa-sha1"),
            std::string::npos);

  EXPECT_EQ(HashCSRTBase64("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", kChave), "ytB/dk0h5G15NhRNAmXy7PLXDeI=");
}

// The component stamps the current time in its state's zone (or its fixed zone) unless it
// follows the host's zone; the test sets the host to São Paulo time (-03:00) itself, so it holds
// wherever the test program runs.
TEST(AgoraNoFusoDoDFe, CurrentTimeInTheComponentsZone) {
  const orvo::rtl::TDateTime agora = EncodeDate(2024, 3, 5) + orvo::rtl::EncodeTime(14, 0, 0, 0);
  auto anterior = orvo::rtl::SetLocalClock([agora] { return agora; });
  struct {
    orvo::foundation::TTimeZoneModoDeteccao modo;
    const char* uf;
    const char* fixo;
    double horas;  // the expected shift from the host's time
  } casos[] = {
      {orvo::foundation::tzSistema, "AM", "", 0},
      {orvo::foundation::tzVUD, "SP", "", 0},
      {orvo::foundation::tzVUD, "AM", "", -1},
      {orvo::foundation::tzVUD, "AC", "", -2},
      {orvo::foundation::tzManual, "SP", "+01:00", 4},
  };
  orvo::testing::WithTimeZone("America/Sao_Paulo", [&] {
    for (const auto& c : casos) {
      TOrvoDFe dfe;
      dfe.Configuracoes().WebServices().SetUF(c.uf);
      dfe.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(c.modo);
      if (*c.fixo) dfe.Configuracoes().WebServices().TimeZoneConf.SetTimeZoneStr(c.fixo);
      EXPECT_NEAR(AgoraNoFusoDoDFe(dfe), agora + c.horas / 24.0, 1e-6) << c.uf << " " << c.fixo;
    }
  });
  orvo::foundation::ObterTimeZoneConf().SetModoDeteccao(orvo::foundation::tzSistema);
  orvo::rtl::SetLocalClock(anterior);
}

// ---- Municipalities of the shared IBGE table ------------------------------------------------

// The process-wide table is read from the first folder it is pointed at; every test here
// points it at the same folder, which holds the whole table.
const std::string& PastaIBGE() {
  static orvo::testing::TempDir pasta;
  static const bool gravada = (orvo::testing::GravarCacheIBGE(pasta / kArquivoIBGE), true);
  (void)gravada;
  static const std::string caminho = pasta.path().string();
  return caminho;
}

// Every municipality of the table, both ways: its code gives its name and state, and its
// name, as written and as typed on documents (upper case, no accents), in its state gives
// its code back.
TEST(MunicipiosIBGE, EveryRowOfTheTableBothWays) {
  const auto municipios = orvo::testing::MunicipiosIBGE();
  ASSERT_FALSE(municipios.empty());
  for (const auto& m : municipios) {
    std::string uf = "XX";
    EXPECT_EQ(CidadeEUFPorCodigoIBGE(m.codigo, uf, PastaIBGE(), true), m.nome) << m.codigo;
    EXPECT_EQ(uf, m.UF) << m.codigo;
  }
  for (const auto& m : municipios) {
    EXPECT_EQ(CodigoIBGEPorCidadeUF(m.nome, m.UF, PastaIBGE()), m.codigo) << m.nome << " " << m.UF;
    const std::string digitado = orvo::rtl::Utf8UpperCase(orvo::foundation::RemoverAcentuacao(m.nome));
    EXPECT_EQ(CodigoIBGEPorCidadeUF(digitado, m.UF, PastaIBGE()), m.codigo) << digitado << " " << m.UF;
  }
}

TEST(MunicipiosIBGE, WhatIsNotThereGivesNothing) {
  struct {
    int codigo;
    const char* cidade;
  } codigos[] = {
      {0, ""}, {-3550308, ""}, {9999999, ""}, {1, ""},
      {8012345, ""},   // 80 is no state code
      {3599999, ""},   // a state's code that no municipality has
      {3550308, "São Paulo"},
  };
  for (const auto& c : codigos) {
    std::string uf = "XX";
    const std::string cidade = CidadeEUFPorCodigoIBGE(c.codigo, uf, PastaIBGE(), true);
    EXPECT_EQ(cidade, c.cidade) << c.codigo;
    EXPECT_EQ(uf, cidade.empty() ? "" : "SP") << c.codigo;
  }
  struct {
    const char* cidade;
    const char* uf;
    int codigo;
  } nomes[] = {
      {"Curitiba", "SP", 0},      // in another state
      {"Mogi", "SP", 0},          // only the beginning of Mogi das Cruzes, Mogi Guaçu, Mogi Mirim
      {"Sao Paulo do", "RN", 0},  // the beginning of São Paulo do Potengi
      {"Cidade Que Nao Ha", "", 0},
      {"Curitiba", "", 4106902},  // any state
      {"sao paulo", "sp", 3550308},
  };
  for (const auto& n : nomes) EXPECT_EQ(CodigoIBGEPorCidadeUF(n.cidade, n.uf, PastaIBGE()), n.codigo) << n.cidade;
  // The table's own refusals come out as they are.
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { CodigoIBGEPorCidadeUF("Curitiba", "ZZ", PastaIBGE()); }),
            "UF ZZ não encontrada");
}

TEST(MunicipiosIBGE, TheSharedTableFollowsTheFolderItIsGiven) {
  orvo::foundation::TOrvoIBGE& ibge = IBGECompartilhado(PastaIBGE());
  EXPECT_EQ(ibge.CacheArquivo(), orvo::foundation::PastaComBarra(PastaIBGE()) + "OrvoIBGE.txt");
  EXPECT_EQ(&IBGECompartilhado(), &ibge);
  EXPECT_EQ(ibge.CacheArquivo(), orvo::foundation::PastaDoPrograma() + "OrvoIBGE.txt");
  IBGECompartilhado(PastaIBGE());
}
