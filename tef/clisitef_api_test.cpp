#include "tef/clisitef_api.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/date_time.h"
#include "tef/biblioteca_fake_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

using json = nlohmann::json;
using teste::BibliotecaFake;

const std::string kCompleta = ORVO_FAKE_CLISITEF;
const std::string kSemVersao = ORVO_FAKE_CLISITEF_SEM_VERSAO;
const std::string kSemSimNao = ORVO_FAKE_CLISITEF_SEM_SIM_NAO;
std::string Arquivo(const std::string& pasta) { return pasta + "/CliSiTef32I.dll"; }

// A binding over a library folder, with its log lines kept.
struct Vinculo {
  explicit Vinculo(const std::string& pasta) {
    api.SetPathDLL(pasta);
    api.OnGravarLog = [this](const std::string& l, bool& tratado) {
      log.push_back(l);
      tratado = true;
    };
  }
  int Linhas(const std::string& trecho) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      return l.find(trecho) != std::string::npos;
    }));
  }
  // The log is declared first so it outlives the binding, which still logs while it unloads.
  std::vector<std::string> log;
  TOrvoTEFCliSiTefAPI api;
};

TEST(TOrvoTEFCliSiTefAPI, LibraryNameFromFolder) {
  struct Caso {
    const char* pasta;
    const char* nome;
  } casos[] = {{"", "CliSiTef32I.dll"}, {"/opt/sitef", "/opt/sitef/CliSiTef32I.dll"},
               {"/opt/sitef/", "/opt/sitef/CliSiTef32I.dll"}};
  for (const Caso& c : casos) {
    TOrvoTEFCliSiTefAPI api;
    api.SetPathDLL(c.pasta);
    EXPECT_EQ(api.NomeDaBiblioteca(), c.nome) << c.pasta;
  }
}

TEST(TOrvoTEFCliSiTefAPI, LoadingOverTheLibraryVariants) {
  {  // whole: bound, no optional-name line
    Vinculo v(kCompleta);
    v.api.SetInicializada(true);
    EXPECT_TRUE(v.api.Inicializada());
    EXPECT_EQ(v.Linhas("Método não obrigatório"), 0);
    EXPECT_EQ(v.log.front(), "TOrvoTEFCliSiTefAPI.LoadDLLFunctions - " + Arquivo(kCompleta));
  }
  {  // without a mandatory name: refused, logged first, the names bound so far kept for a retry
    Vinculo v(kSemVersao);
    try {
      v.api.SetInicializada(true);
      FAIL() << "carregou sem ObtemVersao";
    } catch (const EOrvoTEFCliSiTef& e) {
      EXPECT_EQ(std::string(e.what()), "Erro ao carregar método: ObtemVersao da biblioteca: " + Arquivo(kSemVersao));
    }
    EXPECT_EQ(v.log.back(), "EOrvoTEFCliSiTef: Erro ao carregar método: ObtemVersao da biblioteca: " +
                                Arquivo(kSemVersao));
    EXPECT_FALSE(v.api.Inicializada());
    EXPECT_EQ(v.Linhas("   KeepAlivePinPad"), 0);  // the names after it were not tried
    v.log.clear();
    v.api.SetPathDLL(kCompleta);
    v.api.SetInicializada(true);
    EXPECT_TRUE(v.api.Inicializada());
    EXPECT_EQ(v.log, (std::vector<std::string>{"TOrvoTEFCliSiTefAPI.LoadDLLFunctions - " + Arquivo(kCompleta),
                                               "   ObtemVersao", "   KeepAlivePinPad", "   ObtemDadoPinPadDiretoEx",
                                               "   LeDigitoPinPad", "   LeSimNaoPinPad", "   ObtemInformacoesPinPad"}));
  }
  EXPECT_FALSE(BibliotecaFake::Carregada(Arquivo(kSemVersao))) << "a failed load keeps a hold after the binding ends";
  {  // without an optional name: loads, the call answers -1, the line once per load
    Vinculo v(kSemSimNao);
    EXPECT_EQ(v.api.LeSimNaoPinPad("CONFIRMA?"), -1);
    EXPECT_EQ(v.api.LeSimNaoPinPad("CONFIRMA?"), -1);
    EXPECT_TRUE(v.api.Inicializada());
    EXPECT_EQ(v.Linhas("     Método não obrigatório: LeSimNaoPinPad não encontrado na biblioteca: " +
                       Arquivo(kSemSimNao)),
              1);
  }
}

TEST(TOrvoTEFCliSiTefAPI, UnloadGivesBackEveryHold) {
  Vinculo v(kCompleta);
  v.api.SetInicializada(true);
  {
    BibliotecaFake fake(Arquivo(kCompleta));
    fake.Roteiro({{"presenca", 1}});
    EXPECT_TRUE(v.api.VerificaPresencaPinPad());
    // KeepAlivePinPad is preferred when the library has both.
    EXPECT_EQ(fake.Funcoes(), std::vector<std::string>{"KeepAlivePinPad"});
  }
  EXPECT_TRUE(BibliotecaFake::Carregada(Arquivo(kCompleta)));
  v.api.SetInicializada(false);
  EXPECT_FALSE(v.api.Inicializada());
  EXPECT_FALSE(BibliotecaFake::Carregada(Arquivo(kCompleta)));
}

TEST(TOrvoTEFCliSiTefAPI, StatusTexts) {
  struct Caso {
    int sts;
    const char* texto;
  } inicializacao[] = {{0, ""}, {1, "Endereço IP inválido ou não resolvido"}, {2, "Código da loja inválido"},
                       {13, "Caminho da Biblioteca é inválido"}, {4, ""}, {-1, ""}},
    transacao[] = {{0, ""}, {-1, "Módulo não inicializado"}, {-5, "Sem comunicação com o SiTef"},
                   {-7, "Erros detectados internamente pela rotina (-7)"}, {-100, "Result interno do módulo"},
                   {5, "Negada pelo autorizador (5)"}, {-41, "Dados inválidos"}};
  for (const Caso& c : inicializacao) EXPECT_EQ(TOrvoTEFCliSiTefAPI::TraduzirErroInicializacao(c.sts), c.texto) << c.sts;
  for (const Caso& c : transacao) EXPECT_EQ(TOrvoTEFCliSiTefAPI::TraduzirErroTransacao(c.sts), c.texto) << c.sts;
}

class CliSiTefChamadas : public ::testing::Test {
 protected:
  void SetUp() override {
    v.api.SetInicializada(true);
    fake = std::make_unique<BibliotecaFake>(Arquivo(kCompleta));
  }
  Vinculo v{kCompleta};
  std::unique_ptr<BibliotecaFake> fake;
};

TEST_F(CliSiTefChamadas, DialogueTextsTravelInTheLibraryCodePage) {
  fake->Roteiro({{"passos", json::array({{{"comando", 21}, {"tipo", 0}, {"min", 1}, {"max", 2},
                                          {"buffer", "1:Crédito;2:Débito"}}})}});
  EXPECT_EQ(v.api.ConfiguraIntSiTefInterativo("127.0.0.1", "00000000", "SE000001", 0, "[PortaPinPad=3]"), 0);
  EXPECT_EQ(v.api.IniciaFuncaoSiTefInterativo(0, "10,50", "123", "20251209", "120000", "Operação", "[10]"), 10000);
  int32_t cmd = -1, tipo = -1;
  int16_t mn = -1, mx = -1;
  std::string buffer;
  EXPECT_EQ(v.api.ContinuaFuncaoSiTefInterativo(cmd, tipo, mn, mx, buffer, kTamanhoBufferSiTef, 0), 10000);
  EXPECT_EQ(buffer, "1:Crédito;2:Débito");
  EXPECT_EQ(std::vector<int>({cmd, tipo, mn, mx}), std::vector<int>({21, 0, 1, 2}));
  buffer = "1";
  EXPECT_EQ(v.api.ContinuaFuncaoSiTefInterativo(cmd, tipo, mn, mx, buffer, kTamanhoBufferSiTef, 0), 0);
  EXPECT_EQ(fake->Chamadas("IniciaFuncaoSiTefInterativo")[0],
            json::parse(R"([0,"10,50","123","20251209","120000","Operação","[10]"])"));
  EXPECT_EQ(fake->Chamadas("ContinuaFuncaoSiTefInterativo")[1], json::parse(R"(["1",20001,0])"));
  EXPECT_EQ(v.log[v.log.size() - 2], "- ContinuaFuncaoSiTefInterativo - Buffer: [1], TamMaxBuffer: 20001, ContinuaNavegacao: 0");
}

TEST_F(CliSiTefChamadas, OutOfSequenceCallsAreRefusedByTheLibrary) {
  fake->Roteiro({{"configurada", false}});
  int32_t cmd = 0, tipo = 0;
  int16_t mn = 0, mx = 0;
  std::string buffer;
  EXPECT_EQ(v.api.IniciaFuncaoSiTefInterativo(0, "1,00", "1", "20251209", "120000", "", ""), -1);  // not configured
  EXPECT_EQ(v.api.ConfiguraIntSiTefInterativo("a", "b", "c", 0, ""), 0);
  EXPECT_EQ(v.api.ContinuaFuncaoSiTefInterativo(cmd, tipo, mn, mx, buffer, kTamanhoBufferSiTef, 0), -9);
  EXPECT_EQ(v.api.IniciaFuncaoSiTefInterativo(0, "1,00", "1", "2025-12-09", "120000", "", ""), -20);
}

TEST_F(CliSiTefChamadas, DirectExchangeReadsNoMoreThanItsBuffer) {
  struct Caso {
    int resultado;
    std::string dados;
    size_t tamanho;
  } casos[] = {{0, "ABC", 0}, {-1, "ABC", 0}, {5, "ABCDEFGH", 5}, {40000, std::string(25000, 'Z'), 20001}};
  for (const Caso& c : casos) {
    fake->Roteiro({{"direto", {{"resultado", c.resultado}, {"dados", c.dados}, {"codigo", 7}}}});
    v.api.ConfiguraIntSiTefInterativo("a", "b", "c", 0, "");
    std::string rx = "antes";
    int16_t codigo = 0;
    EXPECT_EQ(v.api.EnviaRecebeSiTefDireto(1, 2, 3, "DADOS", rx, codigo, 30, "99", true, "op"), c.resultado);
    EXPECT_EQ(rx.size(), c.tamanho) << c.resultado;
    const json a = fake->Chamadas("EnviaRecebeSiTefDireto")[0];
    EXPECT_EQ(a[4], 6);       // the data's length plus one
    EXPECT_EQ(a[5], 20001);   // the receive buffer's size
    EXPECT_EQ(a[11], 1);      // confirm
  }
}

TEST_F(CliSiTefChamadas, PinPadDocumentCapture) {
  struct Caso {
    int tipo;
    std::string saida;  // what the PIN-pad leaves in the 23-byte output, unterminated when full
    std::string resultado;
  } casos[] = {
      {1, "0001123456789091234567X", "12345678909123"},
      {2, "00021234567806000195   ", "12345678000195"},
      {2, "00021234567806000195ABC", "12345678000195ABC"},
      {3, "000111987654321        ", "11987654321"},
  };
  for (const Caso& c : casos) {
    fake->Roteiro({{"pinpad", c.saida}});
    EXPECT_EQ(v.api.ObtemDadoPinPadDiretoEx(c.tipo, "chave", "id"), c.resultado) << c.saida;
    EXPECT_EQ(fake->Chamadas("ObtemDadoPinPadDiretoEx")[0][2], TOrvoTEFCliSiTefAPI::FormatoDeEntradaPinPad(c.tipo));
  }
  fake->Roteiro({{"pinpad", "00011234"}});
  EXPECT_EQ(v.api.ObtemDadoPinPadDiretoEx(4, "chave", "id"), "");
  EXPECT_TRUE(fake->Chamadas().empty()) << "an unknown document type reaches the PIN-pad";
  EXPECT_EQ(TOrvoTEFCliSiTefAPI::FormatoDeEntradaPinPad(1),
            "011111DIGITE O CPF                    CONFIRME O CPF  |xxx.xxx.xxx-xx  ");
  EXPECT_EQ(TOrvoTEFCliSiTefAPI::FormatoDeEntradaPinPad(2).size(), 2u + 2 * (4 + 32 + 16 + 1 + 16));
}

TEST_F(CliSiTefChamadas, VersionsOnlyOnSuccess) {
  std::string a, b;
  fake->Roteiro({{"versao", {"6.1.114 ", "6.1.114.2\r", 0}}});
  EXPECT_EQ(v.api.ObtemVersao(a, b), 0);
  EXPECT_EQ(a + "|" + b, "6.1.114|6.1.114.2");
  fake->Roteiro({{"versao", {"6.1", "6.2", -1}}});
  EXPECT_EQ(v.api.ObtemVersao(a, b), -1);
  EXPECT_EQ(a + b, "");
}

TEST_F(CliSiTefChamadas, CardDataMaskedInTheLog) {
  fake->Roteiro({{"passos", json::array({{{"comando", 30}, {"tipo", 514}, {"buffer", "Codigo de seguranca"}},
                                         {{"comando", 1}, {"buffer", "Cartao 4111111111111111"}}})}});
  v.api.ConfiguraIntSiTefInterativo("a", "b", "c", 0, "");
  v.api.IniciaFuncaoSiTefInterativo(0, "1,00", "1", "20251209", "120000", "", "");
  int32_t cmd = 0, tipo = 0;
  int16_t mn = 0, mx = 0;
  std::string buffer;
  v.api.ContinuaFuncaoSiTefInterativo(cmd, tipo, mn, mx, buffer, kTamanhoBufferSiTef, 0);
  buffer = "123";
  v.api.ContinuaFuncaoSiTefInterativo(cmd, tipo, mn, mx, buffer, kTamanhoBufferSiTef, 0);
  EXPECT_EQ(buffer, "Cartao 4111111111111111");  // the program itself gets the text whole
  EXPECT_EQ(v.Linhas("Buffer: [***]"), 1);
  EXPECT_EQ(v.Linhas("Buffer: [Cartao 411111******1111]"), 1);
  EXPECT_EQ(v.Linhas("4111111111111111"), 0);
  EXPECT_EQ(fake->Chamadas("ContinuaFuncaoSiTefInterativo")[1][0], "123");
}

// ---- Reply mapping --------------------------------------------------------------------------------

struct Linha {
  int id, seq;
  std::string valor;
};
void Preencher(TOrvoTEFResp& r, const std::vector<Linha>& linhas) {
  r.Clear();
  for (const Linha& l : linhas) r.Conteudo().GravaInformacao(l.id, l.seq, l.valor);
}

TEST(ConteudoParaPropriedadesSiTef, TotalsAndPaymentKind) {
  TOrvoTEFDResp r;
  Preencher(r, {{899, 103, "10000"}, {130, 0, "2000"}, {4029, 0, "500"}, {100, 0, "0203"}});
  ConteudoParaPropriedadesSiTef(r);
  EXPECT_DOUBLE_EQ(r.ValorTotal, 115.00);
  EXPECT_DOUBLE_EQ(r.Saque, 20.00);
  EXPECT_TRUE(r.Credito);
  EXPECT_FALSE(r.Debito);
  EXPECT_EQ(r.ParceladoPor, TOrvoTEFRespParceladoPor::parcADM);
  EXPECT_EQ(r.TipoOperacao, TOrvoTEFRespTipoOperacao::opParcelado);
  struct Caso {
    const char* modalidade;
    bool debito, credito, voucher;
    TOrvoTEFRespTipoOperacao op;
    TOrvoTEFRespParceladoPor por;
  } casos[] = {
      {"01", true, false, false, TOrvoTEFRespTipoOperacao::opAvista, TOrvoTEFRespParceladoPor::parcNenhum},
      {"0202", false, true, false, TOrvoTEFRespTipoOperacao::opParcelado, TOrvoTEFRespParceladoPor::parcLoja},
      {"0301", false, false, true, TOrvoTEFRespTipoOperacao::opPreDatado, TOrvoTEFRespParceladoPor::parcNenhum},
      {"0207", false, true, false, TOrvoTEFRespTipoOperacao::opOutras, TOrvoTEFRespParceladoPor::parcNenhum},
  };
  for (const Caso& c : casos) {
    Preencher(r, {{100, 0, c.modalidade}});
    ConteudoParaPropriedadesSiTef(r);
    EXPECT_EQ(std::vector<bool>({r.Debito, r.Credito, r.Voucher}), std::vector<bool>({c.debito, c.credito, c.voucher}))
        << c.modalidade;
    EXPECT_EQ(r.TipoOperacao, c.op) << c.modalidade;
    EXPECT_EQ(r.ParceladoPor, c.por) << c.modalidade;
    EXPECT_EQ(r.Finalizacao, c.modalidade);
  }
}

TEST(ConteudoParaPropriedadesSiTef, Instalments) {
  TOrvoTEFDResp r;
  // Three instalments of 100.00 without dates or values: the host's date plus 30, 60 and 90
  // days; quota, quota and the rest.
  Preencher(r, {{899, 103, "10000"}, {505, 0, "3"}, {105, 0, "20251209120000"}, {134, 0, "778899"}});
  ConteudoParaPropriedadesSiTef(r);
  ASSERT_EQ(r.Parcelas.size(), 3u);
  const rtl::TDateTime host = rtl::EncodeDateTime(2025, 12, 9, 12, 0, 0, 0);
  const double esperado[] = {33.33, 33.33, 33.34};
  for (int n = 0; n < 3; ++n) {
    EXPECT_DOUBLE_EQ(r.Parcelas[n].Vencimento, rtl::IncDay(host, 30 * (n + 1))) << n;
    EXPECT_NEAR(r.Parcelas[n].Valor, esperado[n], 1e-9) << n;
    EXPECT_EQ(r.Parcelas[n].NSUParcela, "778899");
  }
  // Dates and values the network gives are kept.
  Preencher(r, {{899, 103, "10000"}, {511, 0, "2"}, {140, 1, "10012026"}, {140, 2, "10012026"}, {508, 2, "30"},
                {524, 1, "4000"}, {525, 2, "6000"}});
  ConteudoParaPropriedadesSiTef(r);
  ASSERT_EQ(r.Parcelas.size(), 2u);
  EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2026, 1, 10));
  EXPECT_DOUBLE_EQ(r.Parcelas[1].Vencimento, rtl::EncodeDate(2026, 2, 9));
  EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 40.00);
  EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 60.00);
}

TEST(ConteudoParaPropriedadesSiTef, ApprovalAndOddValues) {
  TOrvoTEFDResp r;
  struct Caso {
    std::vector<Linha> linhas;
    bool confirmar, sucesso;
  } casos[] = {
      {{{899, 103, "1000"}}, false, false},
      {{{133, 0, "123456"}}, false, true},
      {{{121, 0, "VIA 1\\x0D\\x0ALINHA 2"}}, true, true},
      {{{899, 110, "130"}}, true, true},
  };
  for (const Caso& c : casos) {
    Preencher(r, c.linhas);
    ConteudoParaPropriedadesSiTef(r);
    EXPECT_EQ(r.Confirmar, c.confirmar) << c.linhas[0].id;
    EXPECT_EQ(r.Sucesso, c.sucesso) << c.linhas[0].id;
  }
  EXPECT_EQ(r.ImagemComprovante1aVia.Count(), 0);
  Preencher(r, {{121, 0, "VIA 1\\x0D\\x0ALINHA 2"}, {122, 0, "A\\x0AB\\x0AC"}});
  ConteudoParaPropriedadesSiTef(r);
  EXPECT_EQ(r.ImagemComprovante1aVia.Text(), "VIA 1\r\nLINHA 2\r\n");
  EXPECT_EQ(r.QtdLinhasComprovante, 3);

  // A number, amount or date field that does not read fails naming it; blank is absent.
  struct Ruim {
    Linha linha;
    const char* erro;
  } ruins[] = {
      {{161, 0, "12A"}, "Campo 161-000 com conteúdo inválido: \"12A\""},
      {{899, 103, "10O0"}, "Campo 899-103 com conteúdo inválido: \"10O0\""},
      {{130, 0, "5,O0"}, "Campo 130-000 com conteúdo inválido: \"5,O0\""},
      {{105, 0, "2025120912000"}, "Campo 105-000 com conteúdo inválido: \"2025120912000\""},
      {{505, 0, "three"}, "Campo 505-000 com conteúdo inválido: \"three\""},
      {{140, 0, "32012026"}, "Campo 140-000 com conteúdo inválido: \"32012026\""},
      {{601, 1, "-"}, "Campo 601-001 com conteúdo inválido: \"-\""},
      {{100, 0, "02X9"}, "Campo 100-000 com conteúdo inválido: \"02X9\""},
      {{100, 0, "C2"}, "Campo 100-000 com conteúdo inválido: \"C2\""},
  };
  for (const Ruim& c : ruins) {
    std::vector<Linha> linhas{c.linha};
    if (c.linha.id == 601) linhas.push_back({607, 0, "1"});
    Preencher(r, linhas);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ConteudoParaPropriedadesSiTef(r); }), c.erro) << c.linha.id;
  }
  Preencher(r, {{161, 0, " "}, {134, 0, "555"}});
  ConteudoParaPropriedadesSiTef(r);
  EXPECT_EQ(r.IdPagamento, 0);
  EXPECT_EQ(r.NSU, "555");
  // The person type: "1" a company, "0" a natural person.
  for (const auto& [codigo, tipo] : std::vector<std::pair<std::string, char>>{{"1", 'J'}, {"0", 'F'}}) {
    Preencher(r, {{501, 0, codigo}});
    ConteudoParaPropriedadesSiTef(r);
    EXPECT_EQ(r.TipoPessoa, tipo) << codigo;
  }
}

}  // namespace
}  // namespace orvo::tef
