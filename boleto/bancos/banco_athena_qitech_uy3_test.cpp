// boleto/bancos/banco_athena_qitech_uy3_test.cpp — the layouts of Bradesco's files under other
// names: Athena's header and its record 1 against Bradesco's own line, QI Tech's and UY3's
// identity in the header and the barcode, and QI Tech's reason texts against Bradesco's.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "boleto/bancos/banco_athena.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_qitech.h"
#include "boleto/bancos/banco_uy3.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// A reason code as the files carry it: two digits at least.
std::string InteiroComZerosTeste(int codigo) { return codigo < 10 ? "0" + std::to_string(codigo) : std::to_string(codigo); }

// Agency 1234-5, account 56789-0, company code 4567890.
void Preparar(TOrvoBoleto& b, TOrvoTipoCobranca tipo) {
  teste::CedenteDeTeste(b, tipo, "1234", "5", "56789", "0").CodigoCedente = "4567890";
}

// The rich title (guarantor with CPF and address, seven message lines) due 05/03/2025.
TOrvoTitulo& TituloRico(TOrvoBoleto& b) {
  TOrvoTitulo& t = teste::TituloCompleto(b, "09", "16");
  t.SetDiasDeProtesto(0);
  return t;
}

TEST(Athena, HeaderOfItsOwn) {
  TOrvoBoleto b;
  Preparar(b, cobBancoAthenaBradesco);
  EXPECT_NE(dynamic_cast<TOrvoBancoAthenaBradesco*>(&b.Banco().BancoClass()), nullptr);
  EXPECT_EQ(b.Banco().Numero(), 237);
  EXPECT_EQ(b.Banco().Nome(), "BRADESCO");
  teste::TituloSimplesDM(b, "09", "16");
  const std::vector<std::string> l = teste::GerarEmArquivo(b, 12, 400);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"},
                              {77, "000" "ATHENABANCO"}, {95, "100125"}, {108, " MX" "0000012"}, {395, "000001"}}));
  EXPECT_EQ(l[2], Linha(400, {{1, "9"}, {395, "000003"}}));
}

TEST(Athena, DetailIsBradescosRecord1WithTheAccountBlockZeroed) {
  // Bradesco's own line for the same title, beneficiary and place in the file
  TOrvoBoleto bradesco;
  Preparar(bradesco, cobBradesco);
  TituloRico(bradesco);
  const std::vector<std::string> de_bradesco = teste::GerarEmArquivo(bradesco, 12, 400);
  ASSERT_EQ(de_bradesco.size(), 5u) << "Bradesco writes records 1, 2 and 7 for it";

  TOrvoBoleto athena;
  Preparar(athena, cobBancoAthenaBradesco);
  TituloRico(athena);
  const std::vector<std::string> l = teste::GerarEmArquivo(athena, 12, 400);
  ASSERT_EQ(l.size(), 3u) << "exactly one line for a title with a guarantor and messages";
  EXPECT_EQ(Pos(l[1], 21, 17), std::string(17, '0'));
  EXPECT_EQ(l[1], ComCampos(de_bradesco[1], {{21, std::string(17, '0')}}));
  EXPECT_EQ(Pos(de_bradesco[1], 21, 17), "0" "009" "01234" "0056789" "0");
  EXPECT_EQ(Pos(l[2], 1, 1), "9");
}

TEST(Athena, NFeKeyKeepsTheLineOf444) {
  TOrvoBoleto b;
  Preparar(b, cobBancoAthenaBradesco);
  teste::TituloComNFe(b, "09", "16", 2);
  orvo::testing::TempDir pasta;
  b.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(b.GerarRemessa(1)));
  ASSERT_EQ(l.size(), 3u);
  ASSERT_EQ(l[1].size(), 444u);
  EXPECT_EQ(l[1].substr(400), teste::ChaveNFeDeTeste(1));
  EXPECT_EQ(Pos(l[1], 21, 17), std::string(17, '0'));
}

TEST(QITechUY3, IdentityInTheHeaderAndTheBarcode) {
  const struct {
    TOrvoTipoCobranca tipo;
    int numero;
    const char* nome;
    const char* banco;
  } casos[] = {{cobBancoQITechSCD, 329, "QI SCD", "329"}, {cobBancoUY3, 457, "UY3", "457"}};
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b, c.tipo);
    EXPECT_EQ(b.Banco().Numero(), c.numero) << c.nome;
    EXPECT_EQ(b.Banco().Nome(), c.nome);
    EXPECT_EQ(b.Banco().Digito(), 2);
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 11);
    TOrvoTitulo& t = teste::TituloSimplesDM(b, "09", "16");
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), "09/00000000016-" + teste::DigitoMod11P("0900000000016"));
    const std::string barras = b.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), std::string(c.banco) + "9");
    EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
    std::string linha;
    for (char ch : b.Banco().MontarLinhaDigitavel(barras, &t))
      if (ch >= '0' && ch <= '9') linha += ch;
    EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 7, 400);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(Pos(l[0], 77, 18), Linha(18, {{1, std::string(c.banco) + c.nome}}));
    // the detail is Bradesco's record 1 of the same title
    TOrvoBoleto bradesco;
    Preparar(bradesco, cobBradesco);
    teste::TituloSimplesDM(bradesco, "09", "16");
    EXPECT_EQ(l[1], teste::GerarEmArquivo(bradesco, 7, 400)[1]) << c.nome;
  }
  TOrvoBoleto qi;
  Preparar(qi, cobBancoQITechSCD);
  EXPECT_EQ(qi.Banco().BancoClass().LocalPagamento(), "Pagável preferencialmente na QI SCD");
}

TEST(QITech, ReasonTextsAreBradescosWithTheBanksName) {
  TOrvoBoleto qi, bradesco;
  Preparar(qi, cobBancoQITechSCD);
  Preparar(bradesco, cobBradesco);
  TOrvoBancoClass& q = qi.Banco().BancoClass();
  TOrvoBancoClass& br = bradesco.Banco().BancoClass();
  const struct {
    TOrvoTipoOcorrencia tipo;
    const char* motivo;
    const char* texto;
  } casos[] = {
      {toRetornoDebitoTarifas, "110", "110-Tarifa reg/pagto QI Tech"},
      {toRetornoDebitoTarifas, "13", "13-Tarifa título pago no QI Tech"},
      {toRetornoBaixaRejeitada, "42", "42-Código para baixa/devolução via Tele QI Tech inválido"},
      {toRetornoComandoRecusado, "28", "28-Código de desconto via TeleQI Tech inválido"},
      // a text without the name, and a code the table does not list, unchanged
      {toRetornoRegistroConfirmado, "00", "00-Ocorrencia aceita"},
      {toRetornoRegistroConfirmado, "PX", "PX - Outros Motivos"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(q.CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.motivo)), c.texto) << c.motivo;
    EXPECT_EQ(br.CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.motivo)).size() == 0,
              q.CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.motivo)).size() == 0);
  }
  // every Bradesco text of every occurrence, rewritten: none keeps the name, in any case
  for (int tipo = 0; tipo <= static_cast<int>(toRetornoOutrasOcorrencias); ++tipo)
    for (int codigo = 0; codigo <= 120; ++codigo) {
      const std::string texto = q.CodMotivoRejeicaoToDescricao(static_cast<TOrvoTipoOcorrencia>(tipo),
                                                               InteiroComZerosTeste(codigo));
      std::string minusculas;
      for (char ch : texto) minusculas += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(minusculas.find("bradesco"), std::string::npos) << texto;
    }
}

}  // namespace
}  // namespace orvo::boleto
