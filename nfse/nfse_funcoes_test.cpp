// Provider names, the service-description file, element cutting and document keys.
#include "nfse/nfse_funcoes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "foundation/util_bytes.h"
#include "nfse/config/nfse_configuracoes.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

// The providers' names in their value order (value 1 is the first).
const char* const kNomes[] = {
    "PadraoNacional", "Abaco", "ABase", "Actcon", "Adm", "ADPM", "AEG", "Agili",
    "Aspec", "AssessorPublico", "Asten", "Bauhaus", "Betha", "BHISS", "BWSistemas", "Centi",
    "CIGA", "Citta", "Conam", "Contass", "Coplan", "CTA", "CTAConsult", "DataSmart",
    "DBSeller", "DeISS", "Desenvolve", "Digifred", "DSF", "eGoverneISS", "eISS", "EL",
    "Elmar", "EloTech", "Equiplano", "eReceita", "Etherium", "Facundo", "FGMaiss", "fintelISS",
    "Fiorilli", "Fisco", "FISSLex", "Futurize", "GeisWeb", "geNFe", "GestaoISS", "Giap",
    "Ginfes", "Giss", "GovBR", "GovDigital", "Governa", "HM2", "Horus", "iiBrasil",
    "Infisc", "Intertec", "IPM", "Isaneto", "ISSBarueri", "ISSCamacari", "ISSCambe", "ISSCampinas",
    "ISSCuritiba", "ISSDigital", "ISSDSF", "ISSe", "ISSFortaleza", "ISSGoiania", "ISSIntel", "ISSJoinville",
    "ISSLegal", "ISSLencois", "ISSMap", "ISSNatal", "ISSNet", "ISSPortoVelho", "ISSRecife", "ISSRio",
    "ISSSalvador", "ISSSaoPaulo", "ISSSJP", "ISSVitoria", "Kalana", "Lexsom", "Libre", "Link3",
    "MegaSoft", "MetropolisWeb", "Mitra", "ModernizacaoPublica", "NEAInformatica", "NFEletronica", "NFSeBrasil", "NotaInteligente",
    "Prescon", "PriMax", "Prodata", "PRODAUB", "Pronim", "Publica", "PublicSoft", "RLZ",
    "Sam", "Saatri", "SafeWeb", "SH3", "Siam", "SiapNet", "Siappa", "SiapSistemas",
    "Siat", "SigCorp", "Sigep", "SigISS", "SigISSWeb", "SilTecnologia", "Simple", "SimplISS",
    "Sintese", "SisPMJP", "Sistemas4R", "SmarAPD", "Smart4", "SoftPlan", "SpeedGov", "SSInformatica",
    "Sudoeste", "SysISS", "SystemPro", "TcheInfo", "Tecnos", "Thema", "Tinus", "Tiplan",
    "Tributus", "VersaTecnologia", "Virtual", "WebFisco", "WebISS", "XTRTecnologia",
};

std::string EmCaixa(std::string s, bool alta) {
  for (char& c : s) c = static_cast<char>(alta ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(ProvedorPorNome, EveryProviderByItsNameInAnyLetterCase) {
  ASSERT_EQ(std::size(kNomes), 142u);
  for (std::size_t i = 0; i < std::size(kNomes); ++i) {
    const auto esperado = static_cast<TnfseProvedor>(i + 1);
    for (const std::string& nome : {std::string(kNomes[i]), EmCaixa(kNomes[i], true), EmCaixa(kNomes[i], false)})
      EXPECT_EQ(ProvedorPorNome(nome), esperado) << nome;
    EXPECT_EQ(NomeDoProvedor(esperado), kNomes[i]);
  }
  EXPECT_EQ(ProvedorPorNome("Primax"), TnfseProvedor::proPriMax);
  EXPECT_EQ(ProvedorPorNome("betha"), TnfseProvedor::proBetha);
  for (const std::string& nome : {std::string(), std::string("Xyz"), std::string("Nenhum"), std::string(" Betha"),
                                  std::string("proBetha"), std::string(300, 'a'), std::string("Betha") + std::string(260, ' '),
                                  std::string("Bétha")})
    EXPECT_EQ(ProvedorPorNome(nome), TnfseProvedor::proNenhum) << nome;
  EXPECT_EQ(NomeDoProvedor(TnfseProvedor::proNenhum), "Nenhum");
}

// Every provider a municipality is known to use, in the municipality list beside the
// repository, names a provider of ours.
TEST(ProvedorPorNome, TheProvidersOfTheMunicipalityListAreKnown) {
  const auto arquivo = testing::SharedDataDir() / "nfse-municipios" / "derived" / "cobertura_por_provedor.csv";
  std::ifstream in(arquivo);
  ASSERT_TRUE(in) << "not found: " << arquivo;
  std::string linha;
  std::getline(in, linha);  // header
  int nomes = 0;
  while (std::getline(in, linha)) {
    const std::string nome = linha.substr(0, linha.find(','));
    if (nome.empty() || nome.front() == '(') continue;  // "(NAME)": a system with no provider of ours
    ++nomes;
    EXPECT_NE(ProvedorPorNome(nome), TnfseProvedor::proNenhum) << nome;
  }
  EXPECT_GT(nomes, 50);
}

class TabServicos : public ::testing::Test {
 protected:
  void Gravar(const std::string& bytes) {
    std::ofstream(pasta / "TabServicos.txt", std::ios::binary) << bytes;
  }
  std::string Descricao(std::string_view codigo) { return DescricaoServicoTabServicos(codigo, pasta.path().string()); }
  testing::TempDir pasta;
};

TEST_F(TabServicos, TheFirstLineHoldingTheCodeGivesTheRestTrimmed) {
  Gravar(
      "\xEF\xBB\xBF"
      "01.01 An\xC3\xA1lise e desenvolvimento de sistemas\r\n"
      "  07.02\t\r\n"
      "07.02 - Execu\xC3\xA7\xC3\xA3o de obras\r\n"
      "107.021 Item de outra lista\r\n"
      "14.01 Lubrifica\xC3\xA7\xC3\xA3o 14.01 e limpeza\r\n");
  struct {
    const char* codigo;
    const char* descricao;
  } const casos[] = {
      {"01.01", "Análise e desenvolvimento de sistemas"},
      {"07.02", "- Execução de obras"},  // the line holding only the code is passed over
      {"14.01", "Lubrificação 14.01 e limpeza"},  // only the first occurrence goes
      {"07.021", "1 Item de outra lista"},  // found inside a longer code
      {"01.1", ""},
      {"01.01\t", ""},
      {"an\xC3\xA1lise", ""},  // letter case counts
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Descricao(c.codigo), c.descricao) << c.codigo;
}

TEST_F(TabServicos, AFileWithoutByteOrderMarkIsWindows1252) {
  Gravar("17.01 Assessoria ou consultoria de qualquer natureza, n\xE3o contida em outros itens\r\n");
  EXPECT_EQ(Descricao("17.01"), "Assessoria ou consultoria de qualquer natureza, não contida em outros itens");
}

TEST_F(TabServicos, AnEarlierLineWithALongerCodeWins) {
  Gravar("101.01 Item longo\n01.01 Item curto\n");
  EXPECT_EQ(Descricao("01.01"), "1 Item longo");
}

TEST_F(TabServicos, NoFileNoDescription) {
  EXPECT_EQ(Descricao("01.01"), "");
  std::filesystem::create_directory(pasta / "TabServicos.txt");  // a folder of that name is no file
  EXPECT_EQ(Descricao("01.01"), "");
}

TEST(RecortarElementoXml, ContentElementPrefixAndOddReplies) {
  struct {
    const char* xml;
    const char* tag;
    bool manterTags;
    bool tentarPrefixo;
    const char* esperado;
  } const casos[] = {
      {"<a><Numero>12</Numero></a>", "Numero", false, false, "12"},
      {"<a><Numero>12</Numero></a>", "Numero", true, false, "<Numero>12</Numero>"},
      {"<r><Nfse Id=\"n1\" versao=\"2.02\"><x>1</x></Nfse></r>", "Nfse", false, false, "<x>1</x>"},
      {"<r><Nfse Id=\"n1\"><x>1</x></Nfse></r>", "Nfse", true, false, "<Nfse Id=\"n1\"><x>1</x></Nfse>"},
      {"<a><numero>12</numero></a>", "Numero", false, false, ""},  // letter case counts
      {"<a><Numero>1</Numero><Numero>2</Numero></a>", "Numero", false, false, "1"},
      {"<ns2:Ret><ns2:Codigo>E4</ns2:Codigo></ns2:Ret>", "Codigo", false, true, "E4"},
      {"<ns2:Ret><ns2:Codigo>E4</ns2:Codigo></ns2:Ret>", "Codigo", true, true, "<ns2:Codigo>E4</ns2:Codigo>"},
      {"<ns2:Ret><ns2:Codigo>E4</ns2:Codigo></ns2:Ret>", "Codigo", false, false, ""},
      {"<ns2:Ret><NS2:CODIGO>E4</ns2:codigo></ns2:Ret>", "CODIGO", false, true, "E4"},  // the retry ignores case
      {":Codigo>", "Codigo", false, true, ""},  // ":tag" at the first character
      {"<a><Numero>12</a>", "Numero", false, false, ""},  // no end tag
      {"<a><Numero>12</a>", "Numero", false, true, ""},
      // With the tags kept and no end tag, the length counts from the tag's size: at most the
      // first characters of a start tag at the very beginning.
      {"<N>12", "N", true, false, "<N"},
      {"<a><Numero>12", "Numero", true, false, "<Num"},
      {"", "Numero", false, true, ""},
      {"<Numero>12</Numero>", "", false, false, ""},
      {"</Numero><Numero>7", "Numero", false, false, ""},  // the end tag before the start
      {"<a><Desc>Servi\xC3\xA7o</Desc></a>", "Desc", true, false, "<Desc>Servi\xC3\xA7o</Desc>"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(RecortarElementoXml(c.xml, c.tag, c.manterTags, c.tentarPrefixo), c.esperado)
        << c.xml << " / " << c.tag << (c.manterTags ? " keeping tags" : "") << (c.tentarPrefixo ? " with prefix" : "");
}

// The issuer's credentials in a saved RPS, request or reply of each format: XML elements, JSON
// members, form and query parameters, headers and fixed-width text, escaped or encoded; a short or
// numeric password only where a credential field names it, a value that is also the issuer's
// registration never in the data, a longer word that holds a secret kept.
TEST(SemCredenciais, EveryFormatOfEverySavedTextMasksTheIssuersCredentials) {
  TEmitenteConfNFSe emitente;
  emitente.CNPJ = "12345678000195";
  emitente.InscMun = "IM-77";
  emitente.WSUser = "usuario";
  emitente.WSSenha = "&\"1";
  emitente.WSFraseSecr = "frase/secreta";
  emitente.WSChaveAutoriz = "IM-77";
  emitente.WSChaveAcesso = "tok\"en&<99>";
  const std::string basic = foundation::EncodeBase64("usuario:frase/secreta");
  struct {
    std::string texto, esperado;
  } const casos[] = {
      // XML: the credential elements, prefixed or not, whatever their letter case.
      {"<Senha>&amp;\"1</Senha><ns:PASS>&amp;&quot;1</ns:PASS><Obs>&amp;\"1</Obs>",
       "<Senha>********</Senha><ns:PASS>********</ns:PASS><Obs>&amp;\"1</Obs>"},
      {"<ChaveAcesso>tok\"en&amp;&lt;99&gt;</ChaveAcesso><Obs>tok&quot;en&amp;&lt;99&gt;</Obs>",
       "<ChaveAcesso>********</ChaveAcesso><Obs>********</Obs>"},
      // JSON, as the member writes it.
      {R"({"tokenRPS": "tok\"en&<99>", "senha":"&\"1", "obs":"&\"1", "frase":"frase\/secreta"})",
       R"({"tokenRPS": "********", "senha":"********", "obs":"&\"1", "frase":"********"})"},
      // A form or a query.
      {"usuario=usuario&senha=%26%221&chave=tok%22en%26%3C99%3E&x=1",
       "usuario=usuario&senha=********&chave=********&x=1"},
      {"https://h/api?pass=%26%221 HTTP/1.1", "https://h/api?pass=******** HTTP/1.1"},
      // A header with a Basic login, a fixed-width line.
      {"Authorization: Basic " + basic + "\r\n", "Authorization: Basic ********\r\n"},
      {"0001IM-77 frase/secreta  12345678000195", "0001IM-77 ********  12345678000195"},
      // The authorisation key that is also the registration: masked only in its field.
      {"<InscricaoMunicipal>IM-77</InscricaoMunicipal><Token>IM-77</Token>",
       "<InscricaoMunicipal>IM-77</InscricaoMunicipal><Token>********</Token>"},
      // A longer word holding a secret is another value.
      {"<Obs>afrase/secretas</Obs>", "<Obs>afrase/secretas</Obs>"},
      {"<Senha>outra</Senha><Senha/>", "<Senha>outra</Senha><Senha/>"},
  };
  for (const auto& c : casos) EXPECT_EQ(SemCredenciais(c.texto, emitente), c.esperado) << c.texto;
  // Without credentials the text is as it was.
  EXPECT_EQ(SemCredenciais("<Senha>x</Senha>", TEmitenteConfNFSe{}), "<Senha>x</Senha>");
}

TEST(ComporChaveDocumento, StateDateCnpjModelAndNumber) {
  EXPECT_EQ(ComporChaveDocumento(41, "12345678000195", 56, 7, rtl::EncodeDate(2023, 11, 20)),
            "4123111234567800019556000000000000007");
  EXPECT_EQ(ComporChaveDocumento(35, "12345678000195", 56, 123, rtl::EncodeDate(2024, 3, 5)),
            "3524031234567800019556000000000000123");
  // A number of 16 digits keeps its first 15; the CNPJ goes as given.
  EXPECT_EQ(ComporChaveDocumento(5, "1234", 1, 1234567890123456, rtl::EncodeDate(2001, 1, 31)),
            "050101123401123456789012345");
}

}  // namespace
}  // namespace orvo::nfse
