// The bank rows against the layouts they make: every layout reports its row's values, an alias
// makes its kind's layout, and the number lookup reaches every row that a number reaches; and the
// pages that say what the monitor does not do yet against the rows.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "boleto/banco.h"
#include "boleto/bancos/linha_banco.h"
#include "boleto/boleto.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

TEST(RegistroBancos, EveryLayoutTakesTheValuesOfItsRow) {
  for (const TLinhaBanco& linha : LinhasBancos()) {
    SCOPED_TRACE(std::string(linha.Nome));
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(linha.Tipo);
    const TOrvoBancoClass& layout = boleto.Banco().BancoClass();
    const TValoresBanco& v = LinhaDoBanco(linha.Tipo).Valores;
    EXPECT_EQ(layout.Numero(), v.Numero);
    EXPECT_EQ(layout.Digito(), v.Digito);
    EXPECT_EQ(layout.Nome(), v.Nome);
    EXPECT_EQ(layout.TamanhoMaximoNossoNum(), v.TamanhoMaximoNossoNum);
    EXPECT_EQ(layout.TamanhoAgencia(), v.TamanhoAgencia);
    EXPECT_EQ(layout.TamanhoConta(), v.TamanhoConta);
    EXPECT_EQ(layout.TamanhoCarteira(), v.TamanhoCarteira);
    EXPECT_EQ(layout.NumeroCorrespondente(), v.NumeroCorrespondente);
  }
}

TEST(RegistroBancos, AnAliasMakesTheLayoutOfTheKindItNames) {
  const struct {
    TOrvoTipoCobranca apelido, tipo;
  } casos[] = {{cobBancoob, cobBancoSicoob}, {cobBancoCECRED, cobBancoAilos}, {cobUniprimeNortePR, cobBancoSisprime}};
  for (const auto& c : casos) {
    SCOPED_TRACE(NomeTipoCobranca(c.apelido));
    EXPECT_TRUE(LinhasBancos()[static_cast<std::size_t>(c.apelido)].EhApelido());
    TOrvoBoleto a, b;
    a.Banco().SetTipoCobranca(c.apelido);
    b.Banco().SetTipoCobranca(c.tipo);
    EXPECT_EQ(typeid(a.Banco().BancoClass()), typeid(b.Banco().BancoClass()));
    EXPECT_EQ(a.Banco().TipoCobranca(), c.apelido);  // the kind chosen is kept, as stored settings name it
    EXPECT_EQ(&LinhaDoBanco(c.apelido), &LinhaDoBanco(c.tipo));
  }
}

TEST(RegistroBancos, EveryNumberReachesItsRows) {
  TOrvoBoleto boleto;
  for (const TLinhaBanco& linha : LinhasBancos()) {
    if (!linha.Busca.Buscado) continue;
    SCOPED_TRACE(std::string(linha.Nome));
    const TValoresBanco& v = LinhaDoBanco(linha.Tipo).Valores;
    const int numero = v.NumeroCorrespondente != 0 ? v.NumeroCorrespondente : v.Numero;
    const bool padrao = linha.Busca.Carteira == TBuscaPorNumero::kQualquerCarteira;
    // a portfolio no row of the number names chooses the number's default
    const std::string carteira = padrao ? "7" : std::to_string(linha.Busca.Carteira);
    EXPECT_EQ(boleto.GetTipoCobranca(numero, carteira), linha.Tipo);
    for (const int outro : linha.Busca.Outros) {
      if (outro != 0) {
        EXPECT_EQ(boleto.GetTipoCobranca(outro, carteira), linha.Tipo);
      }
    }
  }
}

// Each bank number (and, where the number is shared, the portfolio) chooses its bank's layout; the
// kinds are written out here, not read from the rows they check.
TEST(RegistroBancos, EachBankNumberReachesItsBank) {
  const struct {
    int numero;
    const char* carteira;
    TOrvoTipoCobranca tipo;
  } casos[] = {
      {1, "7", cobBancoDoBrasil}, {33, "7", cobSantander}, {8, "7", cobSantander}, {353, "7", cobSantander},
      {104, "7", cobCaixaEconomica}, {237, "7", cobBradesco}, {341, "7", cobItau}, {389, "7", cobBancoMercantil},
      {748, "7", cobSicred}, {41, "7", cobBanrisul}, {21, "7", cobBanestes}, {399, "7", cobHSBC},
      {4, "7", cobBancoDoNordeste}, {70, "7", cobBRB}, {422, "7", cobBancoSafra}, {3, "7", cobBancoDaAmazonia},
      {99, "7", cobUniprime}, {91, "7", cobUnicredRS}, {47, "7", cobBanese}, {97, "7", cobCrediSIS},
      {136, "7", cobUnicredES}, {745, "7", cobCitiBank}, {246, "7", cobBancoABCBrasil}, {707, "7", cobDaycoval},
      {643, "7", cobBancoPine}, {643, "9", cobBancoPineBradesco}, {25, "7", cobBancoAlfa}, {133, "7", cobBancoCresol},
      {274, "7", cobMoneyPlus}, {336, "7", cobBancoC6}, {633, "7", cobBancoRendimento}, {77, "7", cobBancoInter},
      {637, "7", cobBancoSofisaSantander}, {637, "109", cobBancoSofisaItau}, {637, "121", cobBancoSofisa},
      {218, "7", cobBS2}, {208, "7", cobBTGPactual}, {212, "7", cobBancoOriginal}, {655, "7", cobBancoVotorantim},
      {174, "7", cobBancoPefisa}, {224, "7", cobBancoFibra}, {604, "7", cobBancoIndustrialBrasil},
      {329, "7", cobBancoQITechSCD}, {457, "7", cobBancoUY3}, {107, "7", cobBancoBocomBBM}, {403, "7", cobBancoCora},
      {322, "7", cobBancoSulcredi}, {89, "7", cobBancoCredisan}, {310, "7", cobBancoVortx}, {461, "7", cobBancoAsaas},
      // the older names kept for stored settings answer their banks' numbers
      {756, "7", cobBancoob}, {85, "7", cobBancoCECRED}, {84, "7", cobUniprimeNortePR},
  };
  TOrvoBoleto boleto;
  for (const auto& c : casos)
    EXPECT_EQ(NomeTipoCobranca(boleto.GetTipoCobranca(c.numero, c.carteira)), NomeTipoCobranca(c.tipo))
        << c.numero << " carteira " << c.carteira;
}

// A reason text the Bradesco family's return readers share reads the same through every bank of the
// family that takes it from the shared list (the text is written here, not read from the list).
TEST(RegistroBancos, AFamilyReasonTextReadsThroughEveryBankThatSharesIt) {
  const TOrvoTipoCobranca familia[] = {cobHSBC,          cobBancoDoNordeste, cobBicBanco,       cobBradescoSICOOB,
                                       cobUniprime,      cobUnicredRS,       cobUniprimeNortePR, cobUnicredSC,
                                       cobMoneyPlus,     cobBancoBocomBBM,   cobBancoSisprime,   cobBancoSulcredi};
  for (const TOrvoTipoCobranca tipo : familia) {
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(tipo);
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoAlteracaoOutrosDadosRejeitada, 8),
              "08-Nosso número inválido")
        << NomeTipoCobranca(tipo);
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoAlteracaoOutrosDadosRejeitada, 16),
              "16-Data de vencimento inválido")
        << NomeTipoCobranca(tipo);
  }
}

TEST(RegistroBancos, ANumberNoRowNamesIsRefused) {
  TOrvoBoleto boleto;
  for (const int numero : {0, 2, 999, -1}) EXPECT_THROW(boleto.GetTipoCobranca(numero, ""), EOrvoBoleto) << numero;
}

// A bank added outside the table is checked as the table's rows are, and only before the rows are
// read: a row out of step names what is wrong, and a row in step after the first read (the size
// taken first reads them) is refused too, so no command sees rows another did not.
TEST(RegistroBancos, ARowAddedOutsideTheTableIsCheckedAndOnlyBeforeTheRowsAreRead) {
  const auto tipo = [](std::size_t i) { return static_cast<TOrvoTipoCobranca>(i); };
  const std::size_t proximo = LinhasBancos().size();
  const struct {
    const char* caso;
    TLinhaBanco linha;
    const char* erro;
  } casos[] = {
      {"a kind already in the table", TLinhaBanco{tipo(5), "cobBancoExemploX", TValoresBanco{999, 1, "X", 11, 4, 7, 2, 0},
                                                  &CriarLayout<TOrvoBancoSemCnab>, tipo(5), BuscaPadrao()},
       "fora de passo"},
      {"a kind past the next one", TLinhaBanco{tipo(proximo + 1), "cobBancoExemploX", TValoresBanco{999, 1, "X", 11, 4, 7, 2, 0},
                                               &CriarLayout<TOrvoBancoSemCnab>, tipo(proximo + 1), BuscaPadrao()},
       "fora de passo"},
      {"a name taken", TLinhaBanco{tipo(proximo), "cobBradesco", TValoresBanco{999, 1, "X", 11, 4, 7, 2, 0},
                                   &CriarLayout<TOrvoBancoSemCnab>, tipo(proximo), BuscaPadrao()},
       "fora de passo"},
      {"a number taken", TLinhaBanco{tipo(proximo), "cobBancoExemploX", TValoresBanco{237, 2, "X", 11, 4, 7, 2, 0},
                                     &CriarLayout<TOrvoBancoSemCnab>, tipo(proximo), BuscaPadrao()},
       "fora de passo"},
      {"no class", TLinhaBanco{tipo(proximo), "cobBancoExemploX", TValoresBanco{999, 1, "X", 11, 4, 7, 2, 0}, nullptr,
                               tipo(proximo), BuscaPadrao()},
       "fora de passo"},
      {"in step, after the rows were read", TLinhaBanco{tipo(proximo), "cobBancoExemploX", TValoresBanco{999, 1, "X", 11, 4, 7, 2, 0},
                                                        &CriarLayout<TOrvoBancoSemCnab>, tipo(proximo), BuscaPadrao()},
       "depois de lidas"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    try {
      AcrescentarLinhaBanco(c.linha);
      ADD_FAILURE() << "accepted";
    } catch (const EOrvoBoleto& e) {
      EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(LinhasBancos().size(), proximo);
}

// The bank-slip lines of a page of what is not done yet: the bullets that begin with "Bank slips"
// (in any case) and the section "## Bank slips", their lines joined.
std::string LinhasDosBoletos(const std::string& pagina) {
  std::string linhas;
  const std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / pagina);
  static const std::regex item(R"((^|\n)- [Bb]ank slips[^\n]*(\n  [^\n]*)*)");
  for (std::sregex_iterator it(texto.begin(), texto.end(), item), fim; it != fim; ++it) linhas += it->str(0) + "\n";
  if (const size_t secao = texto.find("\n## Bank slips\n"); secao != std::string::npos)
    linhas += texto.substr(secao, texto.find("\n## ", secao + 1) - secao);
  return std::regex_replace(linhas, std::regex("\\s+"), " ");
}

// Its sentences and the parts of a sentence between semicolons.
std::vector<std::string> Oracoes(const std::string& texto) {
  std::vector<std::string> oracoes;
  static const std::regex separador(R"(;|\.( |$))");
  for (std::sregex_token_iterator it(texto.begin(), texto.end(), separador, -1), fim; it != fim; ++it)
    if (!it->str().empty()) oracoes.push_back(*it);
  return oracoes;
}

// What the README and docs/not-yet.md say of the banks is what the registry holds: a bank is said
// to write no CNAB file only when the registry gives it no layout (a row whose layout is the one
// without CNAB files), and every bank with one is said to write its files; the bank web services,
// which the component builds and no COB command reaches, are never listed as not built.
TEST(RegistroBancos, ThePagesOfWhatIsNotDoneYetSayOfTheBanksWhatTheRegistryHolds) {
  std::vector<std::string> sem_cnab;
  for (const TLinhaBanco& linha : LinhasBancos()) {
    if (linha.EhApelido() || linha.Tipo == cobNenhum) continue;
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(linha.Tipo);
    if (dynamic_cast<const TOrvoBancoSemCnab*>(&boleto.Banco().BancoClass()) != nullptr)
      sem_cnab.emplace_back(LinhaDoBanco(linha.Tipo).Valores.Nome);
  }
  static const std::regex arquivos_cnab(R"(\bCNAB (files?|remittances?|returns?)\b)", std::regex::icase);
  static const std::regex todos(R"(\bevery bank\b)", std::regex::icase);
  static const std::regex negacao(R"(\b(no|not|nor|none|but|other than|lacks?|missing)\b)", std::regex::icase);
  static const std::regex servicos_web(R"(\bweb services?\b)", std::regex::icase);
  static const std::regex nao_construido(R"(\b(not (yet )?built|unbuilt|not yet)\b)", std::regex::icase);
  for (const char* pagina : {"README.md", "docs/not-yet.md"}) {
    SCOPED_TRACE(pagina);
    const std::string linhas = LinhasDosBoletos(pagina);
    ASSERT_FALSE(linhas.empty()) << "the page has no bank-slip line";
    bool todos_com_arquivos = false;
    for (const std::string& oracao : Oracoes(linhas)) {
      if (std::regex_search(oracao, arquivos_cnab)) {
        const bool de_todos = std::regex_search(oracao, todos) && !std::regex_search(oracao, negacao);
        // Every bank writes its files, or the page names the ones that do not (and only them).
        EXPECT_TRUE(sem_cnab.empty() ? de_todos : !de_todos)
            << "\"" << oracao << "\": the registry gives " << (sem_cnab.empty() ? "every" : "not every")
            << " bank its CNAB files";
        todos_com_arquivos = todos_com_arquivos || de_todos;
      }
      if (std::regex_search(oracao, servicos_web)) {
        EXPECT_TRUE(oracao.find("no COB command") != std::string::npos && !std::regex_search(oracao, nao_construido))
            << "\"" << oracao << "\": the bank web services are built; no COB command reaches them";
      }
    }
    for (const std::string& nome : sem_cnab) EXPECT_NE(linhas.find(nome), std::string::npos) << nome;
    if (std::string(pagina) == "docs/not-yet.md" && sem_cnab.empty()) {
      EXPECT_TRUE(todos_com_arquivos) << "the page does not say every bank writes and reads its CNAB files";
    }
  }
}

}  // namespace
}  // namespace orvo::boleto
