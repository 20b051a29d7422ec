// The PayGo Web codes and their names, the currency conversion, the parameter lines and the
// mapping of a finished transaction's data onto a reply record.
#include "tef/pgweb/pgweb_comum.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/date_time.h"

namespace orvo::tef {
namespace {

TEST(PayGoWebCodigos, EveryTableHasItsRowsOnceEach) {
  struct Caso {
    const char* nome;
    std::span<const TPWCodigoNome> tabela;
    size_t linhas;
    const char* prefixo;
  };
  const Caso casos[] = {
      {"PWINFO", TabelaPWINFO(), 159, "PWINFO_"}, {"PWOPER", TabelaPWOPER(), 55, "PWOPER_"},
      {"PWCNF", TabelaPWCNF(), 10, "PWCNF_"},     {"PWRET", TabelaPWRET(), 194, "PW"},
      {"PWDAT", TabelaPWDAT(), 16, "PWDAT_"},     {"PWVAL", TabelaPWVAL(), 7, "PWVAL_"},
      {"PWTYP", TabelaPWTYP(), 5, "PWTYP_"},      {"PWDPIN", TabelaPWDPIN(), 14, "PWDPIN_"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.tabela.size(), c.linhas);
    std::set<int64_t> codigos;
    std::set<std::string> nomes;
    for (const auto& l : c.tabela) {
      codigos.insert(l.Codigo);
      nomes.insert(l.Nome);
      EXPECT_EQ(std::string(l.Nome).rfind(c.prefixo, 0), 0u) << l.Nome;
    }
    EXPECT_EQ(codigos.size(), c.linhas);
    EXPECT_EQ(nomes.size(), c.linhas);
  }
  // The information codes are looked up by halving: they must stay in ascending order.
  const auto info = TabelaPWINFO();
  for (size_t i = 1; i < info.size(); ++i) EXPECT_LT(info[i - 1].Codigo, info[i].Codigo) << info[i].Nome;
}

TEST(PayGoWebCodigos, NamedAndUnnamedCodes) {
  struct Caso {
    std::string obtido, esperado;
  };
  const Caso casos[] = {
      {PWRETToString(-2599), "PWRET_FROMHOSTPENDTRN"},
      {PWRETToString(-2448), "PWOFF_OFFMAXTABERR"},
      {PWRETToString(0), "PWRET_OK"},
      {PWRETToString(-7), "PWRET_-7"},
      {PWRETToString(-2476), "PWRET_-2476"},
      {PWRETToString(5), "PWRET_5"},
      {PWINFOToString(65500), "PWINFO_CONFTRANSIDENT"},
      {PWINFOToString(40722), "PWINFO_GRAPHICRCP"},
      {PWINFOToString(32517), "PWINFO_PNDAUTHSYST"},
      {PWINFOToString(49040), "PWINFO_UNIQUEID"},
      {PWINFOToString(1), "PWINFO_1"},
      {PWINFOToString(65535), "PWINFO_65535"},
      {PWOPERToString(252), "PWOPER_VERSION"},
      {PWOPERToString(3), "PWOPER_3"},
      {PWCNFToString(602417), "PWCNF_REV_FISC_AUT"},
      {PWCNFToString(290), "PWCNF_290"},
      {PWDATToString(20), "PWDAT_DSPQRCODE"},
      {PWDATToString(4), "PWDAT_4"},
      {PWVALToString(6), "PWVAL_DuplaDigitacao"},
      {PWTYPToString(7), "PWTYP_AlfaNumEsp"},
      {PWTYPToString(4), "PWTYP_4"},
      {PWDPINToString(11), "PWDPIN_DIGITE_OS_4_ULTIMOS_DIGITOS"},
      {PWDPINToString(15), "PWDPIN_15"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
  EXPECT_TRUE(PWINFOTemNome(PWINFO_IDLEPROCTIME));
  EXPECT_FALSE(PWINFOTemNome(1));
  EXPECT_FALSE(PWINFOTemNome(65535));
}

TEST(PayGoWebCodigos, CurrencyBothWays) {
  const std::pair<uint8_t, uint16_t> ida[] = {{0, 986}, {1, 840}, {2, 978}, {3, 3}, {255, 255}};
  for (const auto& [moeda, iso] : ida) EXPECT_EQ(MoedaToISO4217(moeda), iso) << int(moeda);
  const std::pair<int32_t, uint8_t> volta[] = {{986, 0}, {840, 1}, {978, 2}, {826, 58}, {3, 3}};
  for (const auto& [iso, moeda] : volta) EXPECT_EQ(ISO4217ToMoeda(iso), moeda) << iso;
}

TEST(PayGoWebCodigos, ParseKeyValue) {
  struct Caso {
    const char* linha;
    bool ok;
    const char* chave;
    const char* valor;
  };
  const Caso casos[] = {
      {"39=2", true, "39", "2"},     {"=x", false, "", ""},        {"x", false, "", ""},
      {"x=", true, "x", ""},         {"27=a=b", true, "27", "a=b"}, {" 17 = 9", true, " 17 ", " 9"},
      {"", false, "", ""},
  };
  for (const auto& c : casos) {
    std::string k = "velho", v = "velho";
    EXPECT_EQ(ParseKeyValue(c.linha, k, v), c.ok) << c.linha;
    EXPECT_EQ(k, c.chave) << c.linha;
    EXPECT_EQ(v, c.valor) << c.linha;
  }
}

// A reply built from "code=value" lines as the manager writes them.
void Preencher(TOrvoTEFResp& r, std::initializer_list<std::pair<int, std::string>> linhas) {
  r.Clear();
  for (const auto& [codigo, valor] : linhas) r.Conteudo().GravaInformacao(codigo, 0, valor);
}

TEST(PayGoWebMapeamento, ApprovedSaleWithInstalmentsNetworkAndCopies) {
  TOrvoTEFResp r;
  Preencher(r, {{0, "0"},
                {37, "1000"},
                {38, "986"},
                {41, "1"},
                {49, "20240131080000"},
                {50, "123"},
                {53, "CIELO"},
                {54, "LOJA01"},
                {59, "4"},
                {60, "3"},
                {67, "1"},
                {68, "LOC9"},
                {69, "NSU77"},
                {70, "AUT1"},
                {77, "150"},
                {78, "025"},
                {82, "COMPLETO"},
                {84, "CLIENTE 1\nCLIENTE 2"},
                {193, "4111111111111111"},
                {244, "1"},
                {83, "LOJISTA 1\nLOJISTA 2\nLOJISTA 3"}});
  ConteudoToPropertyPayGoWeb(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.TextoEspecialOperador, "TRANSACAO FINALIZADA");
  EXPECT_DOUBLE_EQ(r.ValorTotal, 10.0);
  EXPECT_EQ(r.Moeda, 0);
  EXPECT_TRUE(r.Credito);
  EXPECT_FALSE(r.Debito);
  EXPECT_EQ(r.NumeroLoteTransacao, 123);
  EXPECT_EQ(r.NSU, "NSU77");
  EXPECT_EQ(r.NFCeSAT.Autorizacao, "NSU77");
  EXPECT_EQ(r.Finalizacao, "LOC9");
  EXPECT_EQ(r.Estabelecimento, "LOJA01");
  EXPECT_TRUE(r.Confirmar);
  EXPECT_EQ(r.Rede, "CIELO");
  EXPECT_EQ(r.NFCeSAT.Bandeira, "CIELO");
  EXPECT_EQ(r.NFCeSAT.CodCredenciadora, "012");
  EXPECT_EQ(r.ParceladoPor, TOrvoTEFRespParceladoPor::parcLoja);
  EXPECT_EQ(r.TipoOperacao, TOrvoTEFRespTipoOperacao::opParcelado);
  EXPECT_DOUBLE_EQ(r.TaxaServico, 1.75);
  EXPECT_EQ(r.PAN(), "4111111111111111");
  // Line 244 asks only for the customer copy, but a merchant text of its own brings that one too.
  EXPECT_EQ(r.ImagemComprovante1aVia.Count(), 2);
  EXPECT_EQ(r.ImagemComprovante1aVia[0], "CLIENTE 1");
  EXPECT_EQ(r.ImagemComprovante2aVia.Count(), 3);
  EXPECT_EQ(r.QtdLinhasComprovante, 3);

  ASSERT_EQ(r.Parcelas.size(), 3u);
  const rtl::TDateTime venc[] = {rtl::EncodeDate(2024, 3, 1), rtl::EncodeDate(2024, 3, 31),
                                 rtl::EncodeDate(2024, 4, 30)};
  const double valores[] = {3.33, 3.33, 3.34};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(r.Parcelas[i].Vencimento, venc[i]) << i;
    EXPECT_DOUBLE_EQ(r.Parcelas[i].Valor, valores[i]) << i;
    EXPECT_EQ(r.Parcelas[i].NSUParcela, "NSU77");
  }
}

TEST(PayGoWebMapeamento, InstalmentAmountsGivenByTheHost) {
  TOrvoTEFResp r;
  Preencher(r, {{0, "0"}, {37, "10000"}, {60, "3"}, {61, "15022024"}, {79, "4000"}, {80, "3000"}});
  ConteudoToPropertyPayGoWeb(r);
  ASSERT_EQ(r.Parcelas.size(), 3u);
  EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 40.0);
  EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 30.0);
  EXPECT_DOUBLE_EQ(r.Parcelas[2].Valor, 30.0);
  EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2024, 2, 15));
  // Not a post-dated sale: the instalment date is no post-dating date.
  EXPECT_DOUBLE_EQ(r.DataPreDatado, 0);
}

TEST(PayGoWebMapeamento, OperatorTextAndCopiesPerOutcome) {
  struct Caso {
    const char* nome;
    std::initializer_list<std::pair<int, std::string>> linhas;
    bool sucesso;
    const char* texto;
    int via1, via2;
  };
  const Caso casos[] = {
      {"cancelled with result text", {{0, "-2491"}, {116, "  "}, {66, "OPERACAO CANCELADA"}}, false,
       "OPERACAO CANCELADA", 0, 0},
      {"cancelled with cancel text", {{0, "-2491"}, {116, "\rCANCELADA PELO CLIENTE"}, {66, "X"}}, false,
       "CANCELADA PELO CLIENTE", 0, 0},
      {"approved without text", {{0, "0"}}, true, "TRANSACAO FINALIZADA", 0, 0},
      {"both copies from the full receipt", {{0, "0"}, {82, "A\nB"}}, true, "TRANSACAO FINALIZADA", 2, 2},
      {"merchant copy only", {{0, "0"}, {244, "2"}, {82, "A"}, {84, "C"}}, true, "TRANSACAO FINALIZADA", 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOrvoTEFResp r;
    Preencher(r, c.linhas);
    ConteudoToPropertyPayGoWeb(r);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.TextoEspecialOperador, c.texto);
    EXPECT_EQ(r.ImagemComprovante1aVia.Count(), c.via1);
    EXPECT_EQ(r.ImagemComprovante2aVia.Count(), c.via2);
  }
}

TEST(PayGoWebMapeamento, ShortCustomerCopyAndAuthorisationFallback) {
  TOrvoTEFResp r;
  r.ViaClienteReduzida = true;
  Preencher(r, {{0, "0"}, {42, "Banricompras"}, {53, "Vero"}, {69, "555"}, {84, "LONGA"}, {85, ""}});
  r.ViaClienteReduzida = true;
  ConteudoToPropertyPayGoWeb(r);
  // No short copy: the full customer copy is taken.
  ASSERT_EQ(r.ImagemComprovante1aVia.Count(), 1);
  EXPECT_EQ(r.ImagemComprovante1aVia[0], "LONGA");
  EXPECT_EQ(r.CodigoAutorizacaoTransacao, "555");
}

}  // namespace
}  // namespace orvo::tef
