#include "nfse_legacy/escrita/pnfs_nfse_w_webfisco.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: the record is checked against the layout's field list,
// written here by hand, field values written by hand and a well-formedness check.

// The 129 fields of the record, in the layout's order.
const std::vector<std::string> kWebFiscoCampos = {
    "usuario", "pass", "prf", "usr", "ctr", "cnpj", "cnpjn", "ie", "im", "lgr", "num", "cpl", "bai", "cid", "est",
    "cep", "fon", "mail", "dat", "f1n", "f1d", "f1v", "f2n", "f2d", "f2v", "f3n", "f3d", "f3v", "f4n", "f4d", "f4v",
    "f5n", "f5d", "f5v", "f6n", "f6d", "f6v", "item1", "item2", "item3", "aliq1", "aliq2", "aliq3", "val1", "val2",
    "val3", "loc", "ret", "txt", "val", "valtrib", "iss", "issret", "desci", "desco", "binss", "birrf", "bcsll",
    "bpis", "bcofins", "ainss", "airrf", "acsll", "apis", "acofins", "inss", "irrf", "csll", "pis", "cofins",
    "item4", "item5", "item6", "item7", "item8", "aliq4", "aliq5", "aliq6", "aliq7", "aliq8", "val4", "val5",
    "val6", "val7", "val8", "iteser1", "iteser2", "iteser3", "iteser4", "iteser5", "iteser6", "iteser7",
    "iteser8", "alqser1", "alqser2", "alqser3", "alqser4", "alqser5", "alqser6", "alqser7", "alqser8", "valser1",
    "valser2", "valser3", "valser4", "valser5", "valser6", "valser7", "valser8", "paisest", "sssrecbr", "ssanexo",
    "ssdtini", "percded", "itemsac1", "itemsaq1", "itemsav1", "itemsac2", "itemsaq2", "itemsav2", "itemsac3",
    "itemsaq3", "itemsav3", "itemsac4", "itemsaq4", "itemsav4", "itemsac5", "itemsaq5", "itemsav5"};

constexpr const char* kWebFiscoXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

::testing::AssertionResult WebFiscoContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// The names of the record's fields, in document order.
std::vector<std::string> WebFiscoNomes(const std::string& xml) {
  std::vector<std::string> nomes;
  static const std::regex abertura("<([A-Za-z0-9]+)[ >]");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), abertura); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "EnvNfe") nomes.push_back((*it)[1]);
  return nomes;
}

// The field as the record writes it: with the layout's attribute unless `sem_atributo`.
std::string WebFiscoCampo(const std::string& nome, const std::string& valor, bool sem_atributo = false) {
  return "<" + nome + (sem_atributo ? "" : " xsi:type=\"xsd:string\"") + ">" + valor + "</" + nome + ">";
}

// A note, its facade and the WebFisco writer as the note list sets them up: a provider that does
// not opt for Simples Nacional, a service taxed in the provider's own municipality, two items.
struct TEscritaWebFisco {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaWebFisco() {
    teste::PreencherNotaCompleta(nota);
    nota.Prestador.Usuario = 123456;
    nota.Prestador.Senha = "654321";
    nota.Prestador.CNPJ_Prefeitura = "46.523.015/0001-35";
    nota.Prestador.ValorReceitaBruta = 120000;
    nota.Prestador.DataInicioAtividade = rtl::EncodeDate(2019, 7, 1);
    nota.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    nota.Servico.MunicipioIncidencia = 3550308;
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    nota.Tomador.Endereco.CEP = "01001000";
    nota.Tomador.Contato.Telefone = "1133334444";
    TItemServicoCollectionItem& i = *nota.Servico.ItemServico.New();
    i.Descricao = "Suporte mensal";
    i.ValorUnitario = 500;
    TItemServicoCollectionItem& segundo = *nota.Servico.ItemServico.New();
    segundo.Descricao = "Segundo item";
    segundo.ValorUnitario = 77;
    facade.SetLayOutXML(loWebFisco);
  }
  TNFSeW_WebFisco& Escritor() { return dynamic_cast<TNFSeW_WebFisco&>(facade.NFSeWClass()); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_WebFisco, EveryFieldInItsFixedOrderWhateverTheNote) {
  TEscritaWebFisco cheia;
  ASSERT_EQ(kWebFiscoCampos.size(), 129u);
  // The fields the layout always leaves empty are alerts: the record is whole, the answer false.
  EXPECT_FALSE(cheia.facade.GerarXml());
  EXPECT_EQ(WebFiscoNomes(cheia.Xml()), kWebFiscoCampos);
  EXPECT_EQ(teste::XmlMalFormado(cheia.Xml(), kWebFiscoXsi), "");
  EXPECT_TRUE(WebFiscoContem(cheia.Alertas(), "ID:/f1n() - Nenhum valor informado."));

  // A note with almost nothing in it: an optant without taker, prefixed names.
  TEscritaWebFisco vazia;
  vazia.nota = TNFSe();
  vazia.nota.OptanteSimplesNacional = snSim;
  vazia.nota.Prestador.Usuario = 1;
  vazia.nota.Prestador.Senha = "1";
  vazia.nota.Servico.ItemServico.New()->Descricao = "x";
  vazia.Escritor().Prefixo4 = "ns4:";
  const std::string xml = vazia.Gerar();
  std::vector<std::string> esperados;
  for (const std::string& campo : kWebFiscoCampos) esperados.push_back("ns4" + campo);
  std::vector<std::string> nomes;
  static const std::regex abertura("<ns4:([A-Za-z0-9]+)[ >]");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), abertura); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "EnvNfe") nomes.push_back("ns4" + (*it)[1].str());
  EXPECT_EQ(nomes, esperados);
  EXPECT_TRUE(WebFiscoContem(xml, "<ns4:EnvNfe><ns4:usuario"));
  EXPECT_EQ(teste::XmlMalFormado(xml, std::string(kWebFiscoXsi) + " xmlns:ns4=\"urn:x\""), "");
  // Empty fields are written open and closed, never as "<x/>".
  EXPECT_EQ(xml.find("/>"), std::string::npos);
  vazia.nota.InfID.ID = "RPS-77";
  EXPECT_EQ(vazia.Escritor().ObterNomeArquivo(), "77.xml");
}

TEST(TNFSeW_WebFisco, ValuesOfTheFullNote) {
  TEscritaWebFisco e;
  const std::string xml = e.Gerar();
  const std::pair<const char*, const char*> casos[] = {
      {"usuario", "123456"},     {"pass", "654321"},           {"prf", "46.523.015/0001-35"},
      {"usr", "11.222.333/0001-81"}, {"ctr", "123"},          {"cnpj", "123.456.789-09"},
      {"cnpjn", "Maria da Silva"}, {"ie", "ISENTO"},          {"im", "5566"},
      {"lgr", "Rua das Flores"}, {"num", "100"},              {"cpl", "Sala 2"},
      {"bai", "Centro"},         {"cid", "Sao Paulo"},        {"est", "SP"},
      {"cep", "01001000"},       {"fon", "1133334444"},       {"mail", "maria@example.com"},
      {"dat", "15/03/2026"},     {"f1n", ""},                 {"f1d", ""},
      {"f1v", "0.00"},           {"f6v", "0.00"},             {"item1", "01.07"},
      {"item2", ""},             {"aliq1", "5.00"},           {"aliq3", "0.00"},
      {"val1", "500.00"},        {"val3", "0.00"},            {"txt", "Suporte mensal"},
      {"val", "1000.00"},        {"valtrib", "1000.00"},      {"iss", "49.50"},
      {"issret", "0.00"},        {"desci", "2.00"},           {"desco", "1.00"},
      {"binss", "0.00"},         {"acofins", "0.00"},         {"inss", "11.00"},
      {"irrf", "0.00"},          {"csll", "0.00"},            {"pis", "6.50"},
      {"cofins", "30.00"},       {"item8", ""},               {"val8", "0.00"},
      {"iteser1", "01.07"},      {"iteser2", ""},             {"alqser1", "5.00"},
      {"alqser8", "0.00"},       {"valser1", "1000.00"},      {"valser2", "0.00"},
      {"paisest", ""},           {"sssrecbr", "0.00"},        {"ssanexo", ""},
      {"ssdtini", ""},           {"percded", ""},             {"itemsav5", ""},
  };
  for (const auto& [campo, valor] : casos) EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo(campo, valor))) << campo;
  // Only the first item is read.
  EXPECT_EQ(xml.find("Segundo item"), std::string::npos);
  EXPECT_EQ(xml.find("77.00"), std::string::npos);
}

TEST(TNFSeW_WebFisco, PlaceOfTaxationAndWithholding) {
  struct Caso {
    const char* municipio_prestador;
    TnfseSituacaoTributaria retido;
    std::string loc, ret;
  } casos[] = {
      // Taxed where the provider is: "0000" with the attribute.
      {"3550308", stNormal, WebFiscoCampo("loc", "0000"), WebFiscoCampo("ret", "NAO")},
      // Elsewhere: the service's municipality, without it.
      {"3304557", stNormal, WebFiscoCampo("loc", "3550308", true), WebFiscoCampo("ret", "NAO")},
      // Withheld: "SIM" without the attribute; any other situation "NAO" with it.
      {"3550308", stRetencao, WebFiscoCampo("loc", "0000"), WebFiscoCampo("ret", "SIM", true)},
      {"3550308", stSubstituicao, WebFiscoCampo("loc", "0000"), WebFiscoCampo("ret", "NAO")},
  };
  for (const Caso& c : casos) {
    TEscritaWebFisco e;
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = c.municipio_prestador;
    e.nota.Servico.Valores.IssRetido = c.retido;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(WebFiscoContem(xml, c.loc + c.ret + "<txt")) << c.municipio_prestador << " " << c.retido;
  }
}

TEST(TNFSeW_WebFisco, SimplesNacionalOptantGivesRevenueAndActivityStart) {
  TEscritaWebFisco e;
  e.nota.OptanteSimplesNacional = snSim;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo("sssrecbr", "120000.00")));
  // The running system's date format; the program's is day first with "/".
  EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo("ssdtini", "01/07/2019")));
}

TEST(TNFSeW_WebFisco, ProductionCredentialsAreWholeNumbersKeptOutOfTheAlerts) {
  TEscritaWebFisco numero;
  numero.nota.Prestador.Usuario = 1;
  numero.nota.Prestador.Senha = "000123";
  EXPECT_TRUE(WebFiscoContem(numero.Gerar(), WebFiscoCampo("pass", "123")));
  // A login that is no number, or none, refuses the RPS naming the field and never its value: it
  // never goes as 0.
  struct Caso {
    const char* senha;
    const char* erro;
  } casos[] = {{"abc", "O acesso do WebFisco (pass) deve ser um número"},
               {"12a", "O acesso do WebFisco (pass) deve ser um número"},
               {"", "O acesso do WebFisco (pass) não foi informado"}};
  for (const Caso& c : casos) {
    TEscritaWebFisco e;
    e.nota.Prestador.Usuario = 1;
    e.nota.Prestador.Senha = c.senha;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { e.Gerar(); }), c.erro) << c.senha;
  }
  // The shop's login of the settings goes before the note's.
  TEscritaWebFisco configurado;
  configurado.Escritor().UsuarioWeb = "4321";
  configurado.Escritor().SenhaWeb = "8765";
  EXPECT_TRUE(WebFiscoContem(configurado.Gerar(), WebFiscoCampo("usuario", "4321") + WebFiscoCampo("pass", "8765")));
  // Values too long for their fields are alerts that never show them.
  TEscritaWebFisco e;
  e.nota.Prestador.Usuario = 9876543;
  e.nota.Prestador.Senha = "7654321";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo("usuario", "9876543") + WebFiscoCampo("pass", "7654321")));
  EXPECT_TRUE(WebFiscoContem(e.Alertas(), "ID:/usuario() - Tamanho maior que o máximo permitido [***]."));
  EXPECT_TRUE(WebFiscoContem(e.Alertas(), "ID:/pass() - Tamanho maior que o máximo permitido [***]."));
  EXPECT_EQ(e.Alertas().find("9876543"), std::string::npos);
  EXPECT_EQ(e.Alertas().find("7654321"), std::string::npos);
}

// Homologation names the test environment's city hall and the shop's own login and CNPJ where it
// has them (a city that knows its taxpayers refuses a test taxpayer's); the provider file's test
// access data only stand in for what the shop has not, the set of an optant or of the others.
TEST(TNFSeW_WebFisco, HomologationTakesTheShopsOwnAccessElseTheTestEnvironments) {
  const TConfigAcessoHomologacao acesso{"900001", "900002", "482913", "99.999.999/0001-00", "99.999.999/0002-00"};
  struct Caso {
    const char* caso;
    bool login_proprio, cnpj_proprio;
    TnfseSimNao optante;
    const char *usuario, *pass, *usr;
  } casos[] = {
      {"the shop's own", true, true, snNao, "123456", "654321", "11222333000181"},
      {"no login of the shop", false, true, snNao, "900001", "482913", "11222333000181"},
      {"an optant without login or CNPJ", false, false, snSim, "900002", "482913", "99.999.999/0002-00"},
      {"no CNPJ of the shop", true, false, snNao, "123456", "654321", "99.999.999/0001-00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    TEscritaWebFisco e;
    e.nota.Prestador.Cnpj = c.cnpj_proprio ? "11222333000181" : "";
    if (!c.login_proprio) {
      e.nota.Prestador.Usuario = 0;
      e.nota.Prestador.Senha.clear();
    }
    e.nota.OptanteSimplesNacional = c.optante;
    e.Escritor().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    e.Escritor().AcessoHomologacao = acesso;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(WebFiscoContem(xml, "<EnvNfe>" + WebFiscoCampo("usuario", c.usuario) + WebFiscoCampo("pass", c.pass) +
                                        WebFiscoCampo("prf", "00.000.000/0000-00") + WebFiscoCampo("usr", c.usr)));
    EXPECT_EQ(e.Alertas().find("homologação"), std::string::npos);
  }
  // Production ignores them.
  TEscritaWebFisco producao;
  producao.Escritor().AcessoHomologacao = acesso;
  EXPECT_TRUE(WebFiscoContem(producao.Gerar(), WebFiscoCampo("usuario", "123456") + WebFiscoCampo("pass", "654321") +
                                                   WebFiscoCampo("prf", "46.523.015/0001-35")));

  // Neither the shop's login nor the file's: an alert, and the RPS is refused naming the field.
  TEscritaWebFisco e;
  e.nota.Prestador.Usuario = 0;
  e.nota.Prestador.Senha.clear();
  e.Escritor().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { e.Gerar(); }), "O acesso do WebFisco (usuario) não foi informado");
  EXPECT_TRUE(WebFiscoContem(e.Alertas(), "Dados de acesso de homologação não informados no arquivo do provedor"));
}

TEST(TNFSeW_WebFisco, NoteWithoutItemsIsWrittenWholeWithAnAlert) {
  TEscritaWebFisco e;
  e.nota.Servico.ItemServico.Clear();
  EXPECT_FALSE(e.facade.GerarXml());
  const std::string& xml = e.Xml();
  EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo("val1", "0.00")));
  EXPECT_TRUE(WebFiscoContem(xml, WebFiscoCampo("txt", "")));
  EXPECT_EQ(WebFiscoNomes(xml), kWebFiscoCampos);
  EXPECT_TRUE(WebFiscoContem(xml, "</EnvNfe>"));
  EXPECT_TRUE(WebFiscoContem(e.Alertas(), "ID:/ItemServico(Itens de serviço) - Nenhum serviço informado."));
}

}  // namespace
}  // namespace orvo::nfse_legacy
