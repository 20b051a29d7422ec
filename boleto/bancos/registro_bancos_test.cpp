// The bank rows against the layouts they make: every layout reports its row's values, an alias
// makes its kind's layout, and the number lookup reaches every row that a number reaches.
#include <gtest/gtest.h>

#include <typeinfo>

#include "boleto/banco.h"
#include "boleto/bancos/linha_banco.h"
#include "boleto/boleto.h"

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

}  // namespace
}  // namespace orvo::boleto
