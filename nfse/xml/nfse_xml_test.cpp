// Tests of the NFS-e note writer and reader bases: options, identifiers, the description built
// from the items and read back, item codes, rates, the service table, the NFS-e test and the
// normalisation of replies, the link, and the tax-reform (IBS/CBS) groups written, checked
// against the national schema and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/util_filesio.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::RunCommand;
using orvo::testing::SharedDataDir;
namespace fs = std::filesystem;

constexpr const char* kNsNacional = "http://www.sped.fazenda.gov.br/nfse";

// A layout writer of the tests: the base's helpers within reach.
class TEscritorDeTeste : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string ClassName() const override { return "TEscritorDeTeste"; }
  using TNFSeWClass::AjustarAliquota;
  using TNFSeWClass::AplicarFormatoItemServico;
  using TNFSeWClass::BuscarDescricaoServico;
  using TNFSeWClass::CarregarIniParamsTab;
  using TNFSeWClass::GravarGRefNFSe;
  using TNFSeWClass::GravarIBSCBSNfse;
  using TNFSeWClass::LerMunicipioIbge;
  using TNFSeWClass::MontarDiscriminacao;

  // The element as text inside a root declaring the national namespace.
  std::string ComoTexto(TNode no) {
    if (!no) return {};
    no->SetNamespace(kNsNacional);
    Document().SetRoot(std::move(no));
    std::string xml = Document().Xml();
    while (!xml.empty() && xml.back() == '\n') xml.pop_back();
    return xml;
  }
};

// A layout reader of the tests: the base's helpers within reach and a reading of one group.
class TLeitorDeTeste : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  using TNFSeRClass::BuscarDescricaoServico;
  using TNFSeRClass::CarregarIniParamsTab;
  using TNFSeRClass::CompletarCodigoServico;
  using TNFSeRClass::ExtrairIBSCBSNfse;
  using TNFSeRClass::ExtrairItensDaDiscriminacao;
  using TNFSeRClass::LerMunicipioIbge;
  using TNFSeRClass::PadronizarItemServico;

  // Parses the text (normalised first) and hands its root to `ler`.
  template <class F>
  void Ler(const std::string& xml, F&& ler) {
    Arquivo = NormatizarXml(xml);
    AnalisarArquivo();
    ler(Document().Root());
  }
};

// The municipality table of these cases.
constexpr const char* kMunicipios = "[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n";

class NotaXml : public ::testing::Test {
 protected:
  NotaXml() : provedor(TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&componente)) {
    municipios.SetText(kMunicipios);
  }

  std::unique_ptr<TEscritorDeTeste> Escritor() {
    auto escritor = TNFSeWClass::Criar<TEscritorDeTeste>(*provedor);
    escritor->NFSe = &nota;
    escritor->IniParams = &municipios;
    return escritor;
  }
  std::unique_ptr<TLeitorDeTeste> Leitor() {
    auto leitor = std::make_unique<TLeitorDeTeste>(*provedor);
    leitor->NFSe = &nota;
    leitor->IniParams = &municipios;
    return leitor;
  }
  TItemServicoCollectionItem& Item(const std::string& descricao, double total) {
    TItemServicoCollectionItem& item = *nota.Servico.ItemServico.New();
    item.Descricao = descricao;
    item.ValorTotal = total;
    return item;
  }

  TempDir pasta;
  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorDeTeste> provedor;
  rtl::TMemIniFile municipios;
  TNFSe nota;
};

// ---- Writer ---------------------------------------------------------------------------------

TEST_F(NotaXml, WriterSettingsFollowTheProvidersParamsALaterKeyWinning) {
  auto padrao = Escritor();
  EXPECT_EQ(padrao->FormatoItemListaServico, TFormatoItemListaServico::filsComFormatacao);
  EXPECT_EQ(padrao->FormatoAliq, TOrvoTipoCampo::tcDe4);
  EXPECT_FALSE(padrao->DivAliq100);
  EXPECT_EQ(padrao->TagCST, "CST");
  EXPECT_EQ(padrao->NrOcorrindFinal, 0);
  EXPECT_TRUE(padrao->Opcoes().AjustarTagNro);
  EXPECT_FALSE(padrao->Opcoes().GerarTodasSecoes);

  provedor->ConfigGeral().Params.SetAsString(
      "FormatarItemServicoNaoSeAplica:|NaoFormatarItemServico:|Aliquota2Casas:|Dividir100:");
  auto ajustado = Escritor();
  EXPECT_EQ(ajustado->FormatoItemListaServico, TFormatoItemListaServico::filsNaoSeAplica);
  EXPECT_EQ(ajustado->FormatoAliq, TOrvoTipoCampo::tcDe2);
  EXPECT_TRUE(ajustado->DivAliq100);
}

TEST_F(NotaXml, TheBasesDoNotWriteOrReadANote) {
  EXPECT_EQ(ExceptionMessage([&] { Escritor()->GerarXml(); }), "TEscritorDeTeste.GerarXml, não implementado");
  EXPECT_EQ(ExceptionMessage([&] { Leitor()->LerXml(); }), "TNFSeRClass.LerXml, não implementado");
}

TEST_F(NotaXml, IdentifiersAndFileName) {
  auto escritor = Escritor();
  nota.IdentificacaoRps.Numero = "1.234";
  nota.IdentificacaoRps.Serie = "A1";
  escritor->DefinirIdRps();
  EXPECT_EQ(nota.InfID.ID, "Rps_1234A1");
  EXPECT_EQ(escritor->ObterNomeArquivo(), "12341.xml");
  escritor->DefinirIdDeclaracao();
  EXPECT_EQ(nota.InfID.ID, "Dec_1234A1");
}

// The shapes the cities give their identifiers: the prefix, the number's digits or its text, the
// provider's CNPJ digits or nothing, then the series and the type's text when asked.
TEST_F(NotaXml, IdentifiersOfTheShapeTheCityAsks) {
  auto escritor = Escritor();
  nota.IdentificacaoRps.Numero = "1.234";
  nota.IdentificacaoRps.Serie = "A1";
  nota.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
  const std::string tipo = escritor->Owner().TipoRPSToStr(TTipoRPS::trRPS);
  const struct {
    TFormaDoId forma;
    std::string id;
  } casos[] = {
      {{"Rps_"}, "Rps_1234A1"},
      {{""}, "1234A1"},
      {{"rps", TParteDoId::DigitosDoNumero, false}, "rps1234"},
      {{"rps", TParteDoId::Numero}, "rps1.234A1"},
      {{"ID_", TParteDoId::DigitosDoNumero, true, true}, "ID_1234A1" + tipo},
      {{"Declaracao_", TParteDoId::DigitosDoCnpjPrestador, false}, "Declaracao_12345678000195"},
      {{"\"\"", TParteDoId::Nenhuma, false}, "\"\""},
      {{"", TParteDoId::Nenhuma, false}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    escritor->FormaIdRps = c.forma;
    escritor->FormaIdDeclaracao = c.forma;
    nota.InfID.ID = "antes";
    escritor->DefinirIdRps();
    EXPECT_EQ(nota.InfID.ID, c.id);
    nota.InfID.ID = "antes";
    escritor->DefinirIdDeclaracao();
    EXPECT_EQ(nota.InfID.ID, c.id);
  }
}

TEST_F(NotaXml, CpfOrCnpjByTheNumberOfDigits) {
  auto escritor = Escritor();
  EXPECT_EQ(escritor->ComoTexto(escritor->GravarCpfCnpj("123.456.789-09")),
            "<CpfCnpj xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><Cpf>12345678909</Cpf></CpfCnpj>");
  EXPECT_EQ(escritor->ComoTexto(escritor->GravarCpfCnpj("11222333000181")),
            "<CpfCnpj xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><Cnpj>11222333000181</Cnpj></CpfCnpj>");
  EXPECT_TRUE(escritor->ListaDeAlertas.Text().empty());
  escritor->ComoTexto(escritor->GravarCpfCnpj("1234"));
  EXPECT_NE(escritor->ListaDeAlertas.Text().find("Cpf"), std::string::npos);
}

// A text's line break as the field writer leaves it: the configured marker, unless the provider's
// line break is the break itself, which it keeps (and the marker is the configured one afterwards).
TEST_F(NotaXml, ATextsLineBreakAsTheProvidersRuleSays) {
  const struct {
    const char* quebraDoProvedor;
    const char* escrito;
  } casos[] = {
      {";", "<Texto xmlns=\"http://www.sped.fazenda.gov.br/nfse\">linha 1|linha 2</Texto>"},
      {"&#xD;&#xA;", "<Texto xmlns=\"http://www.sped.fazenda.gov.br/nfse\">linha 1|linha 2</Texto>"},
      {"\r\n", "<Texto xmlns=\"http://www.sped.fazenda.gov.br/nfse\">linha 1&#13;\nlinha 2</Texto>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.quebraDoProvedor);
    provedor->ConfigGeral().QuebradeLinha = c.quebraDoProvedor;
    auto escritor = Escritor();
    escritor->Opcoes().QuebraLinha = "|";
    EXPECT_EQ(escritor->ComoTexto(escritor->GerarCampo(TOrvoTipoCampo::tcStr, "#1", "Texto", 1, 2000, 1,
                                                      std::string("linha 1\r\nlinha 2"))),
              c.escrito);
    EXPECT_EQ(escritor->Opcoes().QuebraLinha, "|");
  }
}

TEST_F(NotaXml, TheDescriptionIsBuiltFromTheItemsInEachFormat) {
  provedor->ConfigGeral().QuebradeLinha = "|";
  struct Caso {
    TFormatoDiscriminacao formato;
    std::string esperado;
  };
  const Caso casos[] = {
      {TFormatoDiscriminacao::fdConsolidado, "|Pintura|Reparo|Limpeza"},
      {TFormatoDiscriminacao::fdNenhum, "|Pintura|Reparo|Limpeza"},
      {TFormatoDiscriminacao::fdTabulado,
       "{[[Descricao=Pintura][ItemServico=07.02][Quantidade=2][ValorUnitario=40][ValorServico=80]"
       "[ValorBaseCalculo=80][Aliquota=2.5][DescontoIncondicionado=0]]"
       "[[Descricao=Reparo][ItemServico=14.01][Quantidade=1][ValorUnitario=40][ValorServico=40]"
       "[ValorBaseCalculo=40][Aliquota=2.5][DescontoIncondicionado=1.5]]"
       "[[Descricao=Limpeza][ItemServico=07.10][Quantidade=1][ValorUnitario=10.25][ValorServico=10.25]"
       "[ValorBaseCalculo=10.25][Aliquota=3][DescontoIncondicionado=0]]}"},
      {TFormatoDiscriminacao::fdJson,
       "[{\"Descricao\":\"Pintura\",\"ItemServico\":\"07.02\",\"Quantidade\":2,\"ValorUnitario\":40,"
       "\"ValorServico\":80,\"ValorBaseCalculo\":80,\"Aliquota\":2.5},"
       "{\"Descricao\":\"Reparo\",\"ItemServico\":\"14.01\",\"Quantidade\":1,\"ValorUnitario\":40,"
       "\"ValorServico\":40,\"ValorBaseCalculo\":40,\"Aliquota\":2.5},"
       "{\"Descricao\":\"Limpeza\",\"ItemServico\":\"07.10\",\"Quantidade\":1,\"ValorUnitario\":10.25,"
       "\"ValorServico\":10.25,\"ValorBaseCalculo\":10.25,\"Aliquota\":3}]"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(static_cast<int>(caso.formato));
    nota = TNFSe();
    nota.Servico.Discriminacao = "anterior";
    auto& a = Item("Pintura", 80);
    a.ItemListaServico = "07.02", a.Quantidade = 2, a.ValorUnitario = 40, a.BaseCalculo = 80, a.Aliquota = 2.5;
    auto& b = Item("Reparo", 40);
    b.ItemListaServico = "14.01", b.Quantidade = 1, b.ValorUnitario = 40, b.BaseCalculo = 40, b.Aliquota = 2.5;
    b.DescontoIncondicionado = 1.5;
    auto& c = Item("Limpeza", 10.25);
    c.ItemListaServico = "07.10", c.Quantidade = 1, c.ValorUnitario = 10.25, c.BaseCalculo = 10.25, c.Aliquota = 3;
    c.CodigoMunicipio = 4205407, c.RetidoIRRF = TnfseSimNao::snNao, c.AliqRetPIS = 0.65;
    auto escritor = Escritor();
    escritor->FormatoDiscriminacao = caso.formato;
    escritor->MontarDiscriminacao();
    EXPECT_EQ(nota.Servico.Discriminacao, caso.esperado);
    // Codes and rates of the last item.
    EXPECT_EQ(nota.Servico.ItemListaServico, "07.10");
    EXPECT_EQ(nota.Servico.CodigoMunicipio, "4205407");
    EXPECT_EQ(nota.Servico.Valores.Aliquota, 3);
    EXPECT_EQ(nota.Servico.Valores.AliquotaPis, 0.65);
    EXPECT_EQ(nota.Servico.Valores.RetidoIr, TnfseSimNao::snNao);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.DescontoIncondicionado, 1.5);
  }
}

TEST_F(NotaXml, SumsGoOnlyIntoTotalsStillZero) {
  Item("A", 80).ValorISS = 4;
  Item("B", 40).ValorISS = 2;
  auto escritor = Escritor();
  escritor->MontarDiscriminacao();
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, 120);
  EXPECT_EQ(nota.Servico.Valores.ValorIss, 6);

  nota.Servico.Valores.ValorServicos = 100;
  escritor->MontarDiscriminacao();
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, 100);

  TNFSe vazia;
  vazia.Servico.Discriminacao = "Servicos prestados";
  escritor->NFSe = &vazia;
  escritor->FormatoDiscriminacao = TFormatoDiscriminacao::fdTabulado;
  escritor->MontarDiscriminacao();
  EXPECT_EQ(vazia.Servico.Discriminacao, "Servicos prestados");
  EXPECT_EQ(vazia.Servico.CodigoMunicipio, "");
}

TEST_F(NotaXml, ServiceItemCodesInTheFiveFormats) {
  using enum TFormatoItemListaServico;
  struct Caso {
    const char* codigo;
    TFormatoItemListaServico formato;
    const char* esperado;
  };
  const Caso casos[] = {
      {"7.02", filsComFormatacao, "07.02"},
      {"7.02", filsSemFormatacao, "0702"},
      {"7.02", filsComFormatacaoSemZeroEsquerda, "7.02"},
      {"7.02", filsSemFormatacaoSemZeroEsquerda, "702"},
      {"7.02", filsNaoSeAplica, "7.02"},
      {"1.01", filsComFormatacao, "01.01"},
      {"170101", filsComFormatacao, "17.01.01"},
      {"140101", filsSemFormatacao, "140101"},
      {"14010", filsComFormatacao, "01.40.10"},
      {"1234567", filsComFormatacao, "12.34.56"},
      {"", filsComFormatacao, "00.00"},
      {"", filsSemFormatacao, "0000"},
      {"", filsComFormatacaoSemZeroEsquerda, "0.00"},
      {"", filsSemFormatacaoSemZeroEsquerda, "000"},
      {"14.01", filsComFormatacaoSemZeroEsquerda, "14.01"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(TEscritorDeTeste::AplicarFormatoItemServico(caso.codigo, caso.formato), caso.esperado)
        << caso.codigo << " " << static_cast<int>(caso.formato);
  }
}

TEST_F(NotaXml, RatesBelowOneArePercentagesBeforeTheDivision) {
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(false, 0.02), 2);
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(false, 0.5), 50);
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(false, 1), 1);
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(true, 0.02), 0.02);
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(true, 2), 0.02);
  EXPECT_DOUBLE_EQ(TEscritorDeTeste::AjustarAliquota(true, 1), 0.01);
}

TEST_F(NotaXml, MunicipalityFromTheTable) {
  std::string uf, nome;
  Escritor()->LerMunicipioIbge(4205407, uf, nome);
  EXPECT_EQ(uf, "SC");
  EXPECT_EQ(nome, "Florianopolis");
  Leitor()->LerMunicipioIbge(1, uf, nome);
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");
}

// ---- Service table --------------------------------------------------------------------------

// The LC 116/2003 list of the shared data, "II.SS;wording" (quoted when it holds ";").
std::vector<std::pair<std::string, std::string>> ListaLC116() {
  std::ifstream arquivo(SharedDataDir() / "lc116" / "lista_servicos.csv");
  std::vector<std::pair<std::string, std::string>> lista;
  std::string linha;
  std::getline(arquivo, linha);
  while (std::getline(arquivo, linha)) {
    const size_t sep = linha.find(';');
    std::string descricao = linha.substr(sep + 1);
    if (descricao.size() >= 2 && descricao.front() == '"') descricao = descricao.substr(1, descricao.size() - 2);
    lista.emplace_back(linha.substr(0, sep), descricao);
  }
  return lista;
}

TEST_F(NotaXml, TheBuiltInServiceTableHoldsEverySubItemOfTheList) {
  const auto lista = ListaLC116();
  ASSERT_EQ(lista.size(), 205u);
  auto escritor = Escritor();
  escritor->CarregarIniParamsTab(true);
  for (const auto& [codigo, descricao] : lista) {
    EXPECT_EQ(escritor->BuscarDescricaoServico(codigo), descricao) << codigo;
  }
  EXPECT_EQ(escritor->BuscarDescricaoServico("0101"), "Análise e desenvolvimento de sistemas.");
  EXPECT_EQ(escritor->BuscarDescricaoServico("07.14"), "(VETADO)");
  EXPECT_EQ(escritor->BuscarDescricaoServico("99.99"), "");
}

TEST_F(NotaXml, AReplacementServiceTableWins) {
  const fs::path arquivo = pasta / "tab.ini";
  std::ofstream(arquivo, std::ios::binary) << rtl::Utf8ToCp1252("[0101]\r\nDescricao=Programação própria\r\n");
  provedor->ConfigGeral().IniTabServicos = " " + arquivo.string() + " ";
  auto leitor = Leitor();
  leitor->CarregarIniParamsTab(true);
  EXPECT_EQ(leitor->BuscarDescricaoServico("01.01"), "Programação própria");
  EXPECT_EQ(leitor->BuscarDescricaoServico("01.02"), "");

  provedor->ConfigGeral().IniTabServicos = (pasta / "nao-existe.ini").string();
  auto padrao = Leitor();
  padrao->CarregarIniParamsTab(true);
  EXPECT_EQ(padrao->BuscarDescricaoServico("01.02"), "Programação.");
}

TEST_F(NotaXml, TheExternalTableTakesOverWithTabServicosExt) {
  const fs::path externo = fs::path(foundation::PastaDoPrograma()) / "TabServicos.txt";
  std::ofstream(externo, std::ios::binary) << "0101 Desenvolvimento sob encomenda\r\n";
  struct Apagar {
    fs::path p;
    ~Apagar() { fs::remove(p); }
  } apagar{externo};
  auto escritor = Escritor();
  escritor->CarregarIniParamsTab(true);
  provedor->ConfigGeral().TabServicosExt = true;
  EXPECT_EQ(escritor->BuscarDescricaoServico("01.01"), "Desenvolvimento sob encomenda");
  EXPECT_EQ(escritor->BuscarDescricaoServico("01.02"), "");
}

// ---- Reader ---------------------------------------------------------------------------------

TEST_F(NotaXml, ANoteIsToldFromAnRpsByItsClosingTags) {
  auto leitor = Leitor();
  EXPECT_TRUE(leitor->XmlEhNFSe("<ns3:InfNfse Id=\"1\"><Numero>1</Numero></ns3:InfNfse>"));
  EXPECT_TRUE(leitor->XmlEhNFSe("<a><IDENTIFICACAONFSE>1</IDENTIFICACAONFSE></a>"));
  EXPECT_FALSE(leitor->XmlEhNFSe("<Rps><InfRps Id=\"r\"><Numero>1</Numero></InfRps></Rps>"));
  EXPECT_FALSE(leitor->XmlEhNFSe("<x:InfNfse>1</x:InfNfse>"));
}

// Another system's DPS: an RPS-side document that parses unchanged after normalisation.
TEST_F(NotaXml, ADpsOfAnotherSystemIsNoNoteAndParsesAfterNormalisation) {
  const std::string dps =
      orvo::testing::ReadFileBytes(SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml");
  auto leitor = Leitor();
  EXPECT_FALSE(leitor->XmlEhNFSe(dps));
  EXPECT_EQ(leitor->NormatizarXml(dps), dps);
  std::string serie;
  leitor->Ler(dps, [&](const dfe::TOrvoXmlNode* raiz) {
    serie = rtl::VarToStr(leitor->ObterConteudo(raiz->Childrens().FindAnyNs("infDPS")->Childrens().FindAnyNs("serie"),
                                                TOrvoTipoCampo::tcStr));
  });
  EXPECT_EQ(serie, "900");
}

TEST_F(NotaXml, EscapedMarkupInATextStaysText) {
  auto leitor = Leitor();
  std::string discriminacao, nome;
  leitor->Ler("<r><d>Juros &lt;10% &amp; multa &gt; 0</d><n>Jos&eacute; &quot;Z&quot; & filhos</n></r>",
              [&](const dfe::TOrvoXmlNode* raiz) {
                discriminacao = raiz->Childrens().Find("d")->Content();
                nome = raiz->Childrens().Find("n")->Content();
              });
  EXPECT_EQ(discriminacao, "Juros <10% & multa > 0");
  EXPECT_EQ(nome, "José \"Z\" & filhos");
  EXPECT_EQ(leitor->NormatizarXml("a&#45;b &nbsp;&apos;"), "a&#45;b  &apos;");
}

TEST_F(NotaXml, ServiceItemCodesAreStandardised) {
  auto leitor = Leitor();
  leitor->CarregarIniParamsTab(true);
  EXPECT_EQ(leitor->PadronizarItemServico("1401"), "14.01");
  EXPECT_EQ(leitor->PadronizarItemServico("7"), "07.01");
  // No digits: no item is made up.
  EXPECT_EQ(leitor->PadronizarItemServico(""), "");
  EXPECT_EQ(leitor->PadronizarItemServico(" "), "");
  EXPECT_EQ(leitor->PadronizarItemServico("ab"), "ab");
  EXPECT_EQ(leitor->PadronizarItemServico("7.02"), "07.02");
  EXPECT_EQ(leitor->PadronizarItemServico("14.01.01"), "14.01.01");
  // A long form the table knows wins.
  leitor->ParamsTab.SetText("[001401]\r\nDescricao=Subitem detalhado\r\n");
  leitor->CarregarIniParamsTab(false);
  EXPECT_EQ(leitor->PadronizarItemServico("1401"), "00.14.01");

  EXPECT_EQ(TLeitorDeTeste::CompletarCodigoServico("0101"), "0100001");
  EXPECT_EQ(TLeitorDeTeste::CompletarCodigoServico("01ab"), "0100000");
  EXPECT_EQ(TLeitorDeTeste::CompletarCodigoServico("1234567"), "1234567");
}

// Descriptions come from the reader's own table when it has one (changed between look-ups: the
// new text), else from IniTabServicos's file, shared by every reader and read again when the file
// changes, else from the built-in table.
TEST_F(NotaXml, ServiceDescriptionsFollowTheTableInUse) {
  auto leitor = Leitor();
  leitor->CarregarIniParamsTab(true);
  const std::string embutida = leitor->BuscarDescricaoServico("0101");
  EXPECT_FALSE(embutida.empty());

  leitor->ParamsTab.SetText("[0101]\r\nDescricao=Propria A\r\n");
  EXPECT_EQ(leitor->BuscarDescricaoServico("01.01"), "Propria A");
  leitor->ParamsTab.SetText("[0101]\r\nDescricao=Propria B\r\n");
  EXPECT_EQ(leitor->BuscarDescricaoServico("01.01"), "Propria B");
  leitor->ParamsTab.Clear();
  EXPECT_EQ(leitor->BuscarDescricaoServico("0101"), embutida);

  const std::string arquivo = (pasta.path() / "tabela.ini").string();
  orvo::testing::WriteFileBytes(arquivo, "[0101]\r\nDescricao=Do arquivo\r\n");
  provedor->ConfigGeral().IniTabServicos = arquivo;
  auto primeiro = Leitor();
  auto segundo = Leitor();
  primeiro->CarregarIniParamsTab(true);
  segundo->CarregarIniParamsTab(true);
  EXPECT_EQ(primeiro->BuscarDescricaoServico("0101"), "Do arquivo");
  EXPECT_EQ(segundo->BuscarDescricaoServico("0101"), "Do arquivo");
  orvo::testing::WriteFileBytes(arquivo, "[0101]\r\nDescricao=Do arquivo, nova versao\r\n");
  auto terceiro = Leitor();
  terceiro->CarregarIniParamsTab(true);
  EXPECT_EQ(terceiro->BuscarDescricaoServico("0101"), "Do arquivo, nova versao");
}

// The first item has no ValorISS while the second has one: each item keeps its own values.
TEST_F(NotaXml, ItemsPackedInATaggedDescription) {
  provedor->ConfigGeral().DetalharServico = false;
  nota.Servico.ItemListaServico = "1401";
  auto leitor = Leitor();
  leitor->CarregarIniParamsTab(true);
  leitor->ExtrairItensDaDiscriminacao(
      "Servicos: {[[Descricao=Pintura][ItemServico=7.02][Quantidade=2][ValorUnitario=10.5][ValorServico=0]"
      "[ValorBaseCalculo=0][Aliquota=5]][[Descricao=Reparo][Quantidade=1][ValorUnitario=40]"
      "[ValorServico=40][ValorBaseCalculo=30][Aliquota=2][ValorISS=0.7]]} fim");
  EXPECT_TRUE(provedor->ConfigGeral().DetalharServico);
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  const auto& a = *nota.Servico.ItemServico.Items(0);
  EXPECT_EQ(a.Descricao, "Pintura");
  EXPECT_EQ(a.ItemListaServico, "07.02");
  EXPECT_EQ(a.xItemListaServico, leitor->BuscarDescricaoServico("0702"));
  EXPECT_FALSE(a.xItemListaServico.empty());
  EXPECT_DOUBLE_EQ(a.ValorTotal, 21);
  EXPECT_DOUBLE_EQ(a.BaseCalculo, 21);
  EXPECT_DOUBLE_EQ(a.ValorBCINSS, 21);
  EXPECT_DOUBLE_EQ(a.ValorISS, 1.05);
  const auto& b = *nota.Servico.ItemServico.Items(1);
  EXPECT_EQ(b.ItemListaServico, "14.01");  // the service's code
  EXPECT_DOUBLE_EQ(b.ValorTotal, 40);
  EXPECT_DOUBLE_EQ(b.BaseCalculo, 30);
  EXPECT_DOUBLE_EQ(b.ValorISS, 0.7);
}

// A packed value that is no number stops the reading naming its key, never an item of 0.
TEST_F(NotaXml, APackedValueThatIsNoNumberIsRefusedNamingIt) {
  const struct {
    const char* texto;
    const char* erro;
  } casos[] = {
      {"{[[Descricao=Pintura][Quantidade=dois][ValorUnitario=10]]}",
       "Campo <Discriminacao/Quantidade> com conteúdo inválido: \"dois\""},
      {"{[[Descricao=Pintura][Quantidade=2][ValorUnitario=1O,50]]}",
       "Campo <Discriminacao/ValorUnitario> com conteúdo inválido: \"1O,50\""},
      {"{[[Descricao=A][Quantidade=1]][[Descricao=B][Quantidade=1][Aliquota=nan]]}",
       "Campo <Discriminacao/Aliquota> com conteúdo inválido: \"nan\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    TNFSe vazia;
    auto leitor = Leitor();
    leitor->NFSe = &vazia;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { leitor->ExtrairItensDaDiscriminacao(c.texto); }), c.erro);
  }
  // An empty value is still none, and a point or a comma the same decimal.
  TNFSe lida;
  auto leitor = Leitor();
  leitor->NFSe = &lida;
  leitor->ExtrairItensDaDiscriminacao("{[[Descricao=A][Quantidade=][ValorUnitario=1.5][ValorServico=3,00]]}");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->Quantidade, 0);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorUnitario, 1.5);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorTotal, 3);
}

TEST_F(NotaXml, DescriptionsThatHoldNoItems) {
  for (const char* texto : {"Servico [sem itens]", "", "{[[Descricao=aberto", "[x] {y}"}) {
    TNFSe vazia;
    auto leitor = Leitor();
    leitor->NFSe = &vazia;
    leitor->ExtrairItensDaDiscriminacao(texto);
    EXPECT_EQ(vazia.Servico.ItemServico.Count(), 0) << texto;
    EXPECT_FALSE(provedor->ConfigGeral().DetalharServico) << texto;
  }
}

TEST_F(NotaXml, AJsonDescriptionReadsBackItemForItem) {
  auto& a = Item("Placa \"A\", 3 mm; lote 2] {x}", 21);
  a.ItemListaServico = "07.02", a.Quantidade = 2, a.ValorUnitario = 10.5, a.BaseCalculo = 21, a.Aliquota = 2.5;
  auto& b = Item("Reparo", 40);
  b.ItemListaServico = "14.01", b.Quantidade = 1, b.ValorUnitario = 40, b.BaseCalculo = 40, b.Aliquota = 5;
  auto escritor = Escritor();
  escritor->FormatoDiscriminacao = TFormatoDiscriminacao::fdJson;
  escritor->Opcoes().DecimalChar = U',';  // the regional separator does not leak into JSON
  escritor->MontarDiscriminacao();

  TNFSe lida;
  auto leitor = Leitor();
  leitor->NFSe = &lida;
  leitor->ExtrairItensDaDiscriminacao(nota.Servico.Discriminacao);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto& original = *nota.Servico.ItemServico.Items(i);
    const auto& item = *lida.Servico.ItemServico.Items(i);
    EXPECT_EQ(item.Descricao, original.Descricao);
    EXPECT_EQ(item.ItemListaServico, original.ItemListaServico);
    EXPECT_DOUBLE_EQ(item.Quantidade, original.Quantidade);
    EXPECT_DOUBLE_EQ(item.ValorUnitario, original.ValorUnitario);
    EXPECT_DOUBLE_EQ(item.ValorTotal, original.ValorTotal);
    EXPECT_DOUBLE_EQ(item.Aliquota, original.Aliquota);
  }
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorISS, 0.525);
}

TEST_F(NotaXml, TheLinkComesFromTheTextOrTheTemplate) {
  auto leitor = Leitor();
  nota.OutrasInformacoes = "Consulte em HTTPS://Nota.Exemplo.gov.br/Ver?n=1 ou na prefeitura";
  leitor->LerCampoLink();
  EXPECT_EQ(nota.Link, "HTTPS://Nota.Exemplo.gov.br/Ver?n=1");

  nota.OutrasInformacoes = "http://outro";
  leitor->LerCampoLink();
  EXPECT_EQ(nota.Link, "HTTPS://Nota.Exemplo.gov.br/Ver?n=1");

  nota.Link.clear();
  nota.OutrasInformacoes = "sem endereço";
  nota.Numero = "77";
  provedor->ConfigWebServices().Producao.LinkURL = "https://pref/nota?n=%NumeroNFSe%";
  provedor->ConfigGeral().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  leitor->LerCampoLink();
  EXPECT_EQ(nota.Link, "https://pref/nota?n=77");
}

// ---- Tax-reform (IBS/CBS) groups -------------------------------------------------------------

// A DPS group with every part filled.
void PreencherIBSCBS(TIBSCBSDPS& g) {
  g.finNFSe = TfinNFSe::fnfsRegular;
  g.indFinal = TindFinal::ifSim;
  g.cIndOp = "030101";
  g.tpOper = TtpOperGovNFSe{};
  g.gRefNFSe.New()->refNFSe = std::string(50, '1');
  g.indDest = TindDest::idTomadorAdquirenteIguais;
  g.dest.CNPJCPF = "11222333000181";
  g.dest.xNome = "Destinatario Ltda";
  g.dest.ender.endNac.cMun = 4205407;
  g.dest.ender.endNac.CEP = "88010000";
  g.dest.ender.xLgr = "Rua A";
  g.dest.ender.nro = "10";
  g.dest.ender.xBairro = "Centro";
  g.dest.email = "d@exemplo.com.br";
  g.imovel.inscImobFisc = "IMOB1";
  g.imovel.ender.CEP = "88010001";
  g.imovel.ender.xLgr = "Rua B";
  g.imovel.ender.nro = "20";
  g.imovel.ender.xBairro = "Trindade";
  auto& doc = *g.valores.gReeRepRes.documentos.New();
  doc.dFeNacional.tipoChaveDFe = TtipoChaveDFe::tcNFe;
  doc.dFeNacional.ChaveDFe = std::string(44, '4');
  doc.fornec.CNPJCPF = "12345678909";
  doc.fornec.xNome = "Fornecedor";
  doc.dtEmiDoc = rtl::EncodeDate(2026, 3, 2);
  doc.dtCompDoc = rtl::EncodeDate(2026, 3, 1);
  doc.tpReeRepRes = TtpReeRepRes::trrr02;
  doc.vlrReeRepRes = 150.25;
  auto& outro = *g.valores.gReeRepRes.documentos.New();
  outro.docOutro.nDoc = "99";
  outro.docOutro.xDoc = "Recibo";
  outro.fornec.NIF = "NIF-1";
  outro.fornec.xNome = "Estrangeiro";
  outro.dtEmiDoc = rtl::EncodeDate(2026, 2, 2);
  outro.dtCompDoc = rtl::EncodeDate(2026, 2, 2);
  outro.vlrReeRepRes = 10;
  g.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst200;
  g.valores.trib.gIBSCBS.cClassTrib = "200001";
  g.valores.trib.gIBSCBS.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
  g.valores.trib.gIBSCBS.gTribRegular.cClassTribReg = "000001";
  g.valores.trib.gIBSCBS.gDif.pDifMun = 1.5;
}

TEST_F(NotaXml, TheDpsGroupValidatesAgainstTheNationalSchemaAndReadsBackEqual) {
  PreencherIBSCBS(nota.IBSCBS);
  auto escritor = Escritor();
  const std::string xml = escritor->ComoTexto(escritor->GravarIBSCBS(nota.IBSCBS));
  EXPECT_TRUE(escritor->ListaDeAlertas.Text().empty()) << escritor->ListaDeAlertas.Text();

  // The group checked by the national schema's own type.
  const fs::path tipos = SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2" / "tiposComplexos_v1.01.xsd";
  std::ofstream(pasta / "grupo.xsd")
      << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"" << kNsNacional
      << "\" targetNamespace=\"" << kNsNacional << "\" elementFormDefault=\"qualified\">"
      << "<xs:include schemaLocation=\"" << tipos.string() << "\"/>"
      << "<xs:element name=\"IBSCBS\" type=\"TCRTCInfoIBSCBS\"/></xs:schema>";
  std::ofstream(pasta / "grupo.xml") << xml;
  const auto resultado =
      RunCommand("xmllint --noout --schema " + (pasta / "grupo.xsd").string() + " " + (pasta / "grupo.xml").string(), true);
  EXPECT_EQ(resultado.status, 0) << resultado.output << "\n" << xml;

  TNFSe lida;
  auto leitor = Leitor();
  leitor->NFSe = &lida;
  leitor->Ler(xml, [&](const dfe::TOrvoXmlNode* raiz) { leitor->ExtrairIBSCBS(raiz, lida.IBSCBS); });
  auto escritor2 = Escritor();
  escritor2->NFSe = &lida;
  EXPECT_EQ(escritor2->ComoTexto(escritor2->GravarIBSCBS(lida.IBSCBS)), xml);
  EXPECT_EQ(lida.IBSCBS.dest.CNPJCPF, "11222333000181");
  EXPECT_EQ(lida.IBSCBS.valores.gReeRepRes.documentos.Items(1)->fornec.NIF, "NIF-1");
  EXPECT_DOUBLE_EQ(lida.IBSCBS.valores.trib.gIBSCBS.gDif.pDifMun, 1.5);
}

TEST_F(NotaXml, GroupsLeftOutByTheirConditions) {
  PreencherIBSCBS(nota.IBSCBS);
  nota.IBSCBS.dest.xNome.clear();  // a CNPJ alone makes no recipient
  nota.IBSCBS.imovel = TDadosimovel();
  nota.IBSCBS.imovel.ender.xLgr = "Rua so";  // a street alone makes no property
  nota.IBSCBS.valores.trib.gIBSCBS.gDif = TgDif();
  auto escritor = Escritor();
  const std::string xml = escritor->ComoTexto(escritor->GravarIBSCBS(nota.IBSCBS));
  EXPECT_EQ(xml.find("<dest>"), std::string::npos);
  EXPECT_EQ(xml.find("<imovel>"), std::string::npos);
  EXPECT_EQ(xml.find("<gDif>"), std::string::npos);

  // A recipient whose national address has no CEP: "end" holds neither endNac nor endExt.
  TDadosdaPessoa dest;
  dest.CNPJCPF = "11222333000181";
  dest.xNome = "D";
  dest.ender.endNac.cMun = 4205407;
  dest.ender.xLgr = "R";
  const std::string semCep = escritor->ComoTexto(escritor->GravarDest(dest));
  EXPECT_NE(semCep.find("<end><xLgr>R</xLgr>"), std::string::npos) << semCep;
}

TEST_F(NotaXml, OneDeferralRateWritesAllThree) {
  TgIBSCBS g;
  g.CST = TCSTIBSCBS::cst000;
  g.cClassTrib = "000001";
  g.gDif.pDifMun = 1.5;
  auto escritor = Escritor();
  const std::string xml = escritor->ComoTexto(escritor->GravarGIBSCBS(g));
  EXPECT_NE(xml.find("<gDif><pDifUF>0.00</pDifUF><pDifMun>1.50</pDifMun><pDifCBS>0.00</pDifCBS></gDif>"),
            std::string::npos)
      << xml;
}

TEST_F(NotaXml, OccurrenceLimitsAreAlertsAndEveryItemIsWritten) {
  for (int i = 0; i < 100; ++i) nota.IBSCBS.gRefNFSe.New()->refNFSe = std::string(50, '2');
  auto escritor = Escritor();
  escritor->PrefixoPadrao = "nfse";
  auto grupo = escritor->GravarGRefNFSe(nota.IBSCBS.gRefNFSe);
  EXPECT_EQ(grupo->Name(), "gRefNFSe");
  EXPECT_EQ(grupo->Childrens().Count(), 100);
  ASSERT_EQ(escritor->ListaDeAlertas.Count(), 1);
  EXPECT_TRUE(escritor->ListaDeAlertas[0].ends_with("Máximo 99.")) << escritor->ListaDeAlertas[0];
  EXPECT_NE(escritor->ListaDeAlertas[0].find("BB02"), std::string::npos);

  for (int n : {1000, 1001}) {
    SCOPED_TRACE(n);
    TNFSe notaDocs;
    for (int i = 0; i < n; ++i) {
      auto& doc = *notaDocs.IBSCBS.valores.gReeRepRes.documentos.New();
      doc.docOutro.nDoc = std::to_string(i);
      doc.docOutro.xDoc = "Recibo";
      doc.dtEmiDoc = doc.dtCompDoc = rtl::EncodeDate(2026, 1, 5);
      doc.vlrReeRepRes = 1;
    }
    auto docs = Escritor();
    docs->NFSe = &notaDocs;
    EXPECT_EQ(docs->GravarDocumentos().size(), static_cast<size_t>(n));
    EXPECT_EQ(docs->ListaDeAlertas.Count(), n > 1000 ? 1 : 0);
    if (n > 1000) {
      EXPECT_TRUE(docs->ListaDeAlertas[0].ends_with("Máximo 1000.")) << docs->ListaDeAlertas[0];
    }
  }
}

TEST_F(NotaXml, TheReaderLooksForTheFixedNames) {
  TgIBSCBS g;
  g.CST = TCSTIBSCBS::cst200;
  g.cClassTrib = "200001";
  auto escritor = Escritor();
  escritor->TagCST = "CSTIBSCBS";
  const std::string xml = escritor->ComoTexto(escritor->GravarGIBSCBS(g));
  EXPECT_NE(xml.find("<CSTIBSCBS>200</CSTIBSCBS>"), std::string::npos);
  TgIBSCBS lido;
  auto leitor = Leitor();
  leitor->Ler(xml, [&](const dfe::TOrvoXmlNode* raiz) { leitor->ExtrairGIBSCBS(raiz, lido); });
  EXPECT_EQ(lido.CST, TCSTIBSCBS::cstNenhum);
  EXPECT_EQ(lido.cClassTrib, "200001");

  // A prefixed gRefNFSe is not the group; a national document without its key kind ends the reading.
  TNFSe lida;
  leitor->NFSe = &lida;
  leitor->Ler("<IBSCBS xmlns:p=\"urn:p\"><finNFSe>0</finNFSe><p:gRefNFSe><refNFSe>1</refNFSe></p:gRefNFSe></IBSCBS>",
              [&](const dfe::TOrvoXmlNode* raiz) { leitor->ExtrairIBSCBS(raiz, lida.IBSCBS); });
  EXPECT_EQ(lida.IBSCBS.gRefNFSe.Count(), 0);
  const std::string erro = ExceptionMessage([&] {
    leitor->Ler("<valores><gReeRepRes><documentos><dFeNacional><chaveDFe>1</chaveDFe></dFeNacional>"
                "</documentos></gReeRepRes></valores>",
                [&](const dfe::TOrvoXmlNode* raiz) { leitor->ExtrairValoresIBSCBS(raiz, lida.IBSCBS.valores); });
  });
  EXPECT_EQ(erro.rfind("Valor string inválido para ", 0), 0u) << erro;
}

TEST_F(NotaXml, TheNfseGroupWrittenAndRead) {
  TIBSCBSNfse& g = nota.infNFSe.IBSCBS;
  g.cLocalidadeIncid = 4205407;
  g.xLocalidadeIncid = "Florianopolis";
  g.valores.vBC = 100;
  g.valores.uf.pIBSUF = 0.1;
  g.valores.mun.pIBSMun = 0.05;
  g.valores.fed.pCBS = 0.9;
  g.totCIBS.vTotNF = 101.05;
  g.totCIBS.gIBS.vIBSTot = 0.15;
  g.totCIBS.gIBS.gIBSUFTot.vIBSUF = 0.1;
  g.totCIBS.gIBS.gIBSMunTot.vIBSMun = 0.05;
  g.totCIBS.gCBS.vCBS = 0.9;
  auto escritor = Escritor();
  escritor->PrefixoPadrao.clear();
  const std::string xml = escritor->ComoTexto(escritor->GravarIBSCBSNfse());
  EXPECT_EQ(xml.find("pRedutor"), std::string::npos);

  TNFSe lida;
  auto leitor = Leitor();
  leitor->Ler(xml + "", [&](const dfe::TOrvoXmlNode* raiz) { leitor->ExtrairIBSCBSNfse(raiz, lida.infNFSe.IBSCBS); });
  const TIBSCBSNfse& l = lida.infNFSe.IBSCBS;
  EXPECT_EQ(l.cLocalidadeIncid, 4205407);
  EXPECT_EQ(l.UFLocalidadeIncid, "SC");
  EXPECT_DOUBLE_EQ(l.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(l.totCIBS.vTotNF, 101.05);
  EXPECT_DOUBLE_EQ(l.totCIBS.gIBS.gIBSMunTot.vIBSMun, 0.05);
  EXPECT_DOUBLE_EQ(l.totCIBS.gCBS.vCBS, 0.9);
}

// ---- Note conversions of the provider ------------------------------------------------------

// A text layout: one line per note with the RPS number, the provider's settings it was handed
// and an alert.
class TEscritorTexto : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override {
    FConteudoTxt.Add("RPS;" + NFSe->IdentificacaoRps.Numero + ";" + CNPJEmitente + ";" +
                     (Ambiente == dfe::TOrvoTipoAmbiente::taProducao ? "P" : "H"));
    RegistrarAlerta("#9", "Numero", "Numero", "Conferir");
    return true;
  }
};

// A reader of an XML layout of one element: the RPS number and the taker's name.
class TLeitorSimples : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override {
    Arquivo = NormatizarXml(Arquivo);
    tpXML = XmlEhNFSe(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    AnalisarArquivo();
    NFSe->IdentificacaoRps.Numero = Texto(Document().Root(), "Numero");
    NFSe->Tomador.RazaoSocial = Texto(Document().Root(), "Tomador");
    return true;
  }
};

class TProvedorDeLayout : public TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TEscritorTexto>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TLeitorSimples>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
};

TEST_F(NotaXml, TheProviderConvertsNotesThroughItsLayout) {
  componente.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  auto layout = TOrvoNFSeXProvider::Criar<TProvedorDeLayout>(&componente);
  nota.IdentificacaoRps.Numero = "15";
  std::string xml, alertas;
  EXPECT_TRUE(layout->GerarXml(nota, xml, alertas));
  const std::string ambiente = componente.Configuracoes().WebServices().AmbienteCodigo() == 1 ? "P" : "H";
  EXPECT_EQ(xml, "RPS;15;11222333000181;" + ambiente + "\r\n");
  EXPECT_NE(alertas.find("Conferir"), std::string::npos);

  // A second conversion starts from a new writer.
  nota.IdentificacaoRps.Numero = "16";
  EXPECT_TRUE(layout->GerarXml(nota, xml, alertas));
  EXPECT_EQ(xml, "RPS;16;11222333000181;" + ambiente + "\r\n");

  TNFSe lida;
  TtpXML tipo = TtpXML::txmlEspelho;
  std::string tratado;
  EXPECT_TRUE(layout->LerXML("<ns2:InfNfse xmlns:ns2=\"urn:n\"><Numero>7</Numero><Obs>a & b</Obs></ns2:InfNfse>",
                             lida, tipo, tratado));
  EXPECT_EQ(tipo, TtpXML::txmlNFSe);
  EXPECT_NE(tratado.find("a &amp; b"), std::string::npos);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Tomador Não Identificado");

  TNFSe comNome;
  layout->LerXML("<Rps><Tomador>Maria</Tomador></Rps>", comNome, tipo, tratado);
  EXPECT_EQ(tipo, TtpXML::txmlRPS);
  EXPECT_EQ(comNome.Tomador.RazaoSocial, "Maria");

  // The bases raise through the conversion.
  EXPECT_EQ(ExceptionMessage([&] { provedor->GerarXml(nota, xml, alertas); }), "TNFSeWClass.GerarXml, não implementado");
}

}  // namespace
}  // namespace orvo::nfse::teste
