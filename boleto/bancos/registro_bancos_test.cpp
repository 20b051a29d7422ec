// The bank rows against the layouts they make: every layout reports its row's values, an alias
// makes its kind's layout, and the number lookup reaches every row that a number reaches.
#include <gtest/gtest.h>

#include <typeinfo>

#include "boleto/banco.h"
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

}  // namespace
}  // namespace orvo::boleto
