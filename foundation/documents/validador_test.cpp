// foundation/documents/validador_test.cpp
#include "foundation/documents/validador.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Counts the allocations of the current thread while `g_contando` is set, to hold the free
// validators to their promise of not allocating for a valid document. The replacements are
// malloc and free, which the compiler takes for a mismatch once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
thread_local bool g_contando = false;
thread_local int g_alocacoes = 0;
}  // namespace

// Every unaligned form is replaced, so that each allocation is freed by its own pair.
void* operator new(std::size_t n) {
  if (g_contando) ++g_alocacoes;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_contando) ++g_alocacoes;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace orvo::foundation {
namespace {

struct Caso {
  const char* documento;
  const char* mensagem;
  const char* digito = nullptr;  // DigitoCalculado, when the case checks it
  const char* complemento = "";
  bool exibir = false;
  bool ajustar = false;
};

constexpr bool EXIBIR = true;
constexpr bool AJUSTAR = true;

// Runs the cases through the component and, for those with the default settings, through
// ErroDoDocumento as well.
void Conferir(TOrvoValTipoDocto tipo, const std::vector<Caso>& casos) {
  for (const auto& c : casos) {
    const std::string nome = std::string("\"") + c.documento + "\" / \"" + c.complemento + "\"" +
                             (c.exibir ? " exibir" : "") + (c.ajustar ? " ajustar" : "");
    TOrvoValidador v;
    v.TipoDocto = tipo;
    v.Complemento = c.complemento;
    v.ExibeDigitoCorreto = c.exibir;
    v.AjustarTamanho = c.ajustar;
    v.SetDocumento(c.documento);
    EXPECT_EQ(v.Validar(), std::string(c.mensagem).empty()) << nome;
    EXPECT_EQ(v.MsgErro(), c.mensagem) << nome;
    if (c.digito) {
      EXPECT_EQ(v.DigitoCalculado(), c.digito) << nome;
    }
    if (!c.exibir && !c.ajustar) {
      EXPECT_EQ(ErroDoDocumento(tipo, c.documento, c.complemento), c.mensagem) << nome;
    }
  }
}

TEST(Validador, CPF) {
  const char* kTamanho = "CPF deve ter 11 dígitos. (Apenas números)";
  Conferir(docCPF, {
                       {"111.444.777-35", "", "35"},
                       {"11144477735", ""},
                       {" 111.444.777-35 ", ""},
                       {"123.456.789-09", ""},
                       {"111 444 777 35", kTamanho},
                       {"1114447773A", kTamanho},
                       {"1234567890", kTamanho},
                       {"1234567890", "", "90", "", false, AJUSTAR},
                       {"111444777351", "", "35", "", false, AJUSTAR},
                       {"111.111.111-11", "CPF inválido !"},
                       {"000.000.000-00", "CPF inválido !"},
                       {"123.456.789-00", "CPF inválido.", "09"},
                       {"123.456.789-00", "CPF inválido... Dígito calculado: 09", "09", "", EXIBIR},
                       {"", "CPF não pode ser vazio."},
                       {" ./- ", "CPF não pode ser vazio."},
                   });
}

TEST(Validador, CNPJ) {
  const char* kTamanho = "CNPJ deve ter 14 dígitos. (Apenas letras e números)";
  Conferir(docCNPJ, {
                        {"11.222.333/0001-81", "", "81"},
                        {"11222333000181", ""},
                        // Alphanumeric CNPJ: letters weigh their code minus 48; lower case reads as upper.
                        {"12.ABC.345/01DE-35", "", "35"},
                        {"12.abc.345/01de-35", ""},
                        {"12ABC34501DE35", ""},
                        {"12.ABC.345/01DE-36", "CNPJ inválido."},
                        {"12.ABC.345/01DF-35", "CNPJ inválido."},
                        {"12.ABC.345/01DE-3Z", "CNPJ inválido."},
                        {"11.222.333/0001-82", "CNPJ inválido."},
                        {"11.222.333/0001-82", "CNPJ inválido... Digito calculado: 81", "81", "", EXIBIR},
                        {"00.000.000/0000-00", "CNPJ inválido."},
                        {"11.222.333/0001", kTamanho},
                        {"12.ÁBC.345/01DE-35", kTamanho},
                        {"11 222 333 0001 81", kTamanho},
                        {"191", kTamanho},
                        {"191", "", "91", "", false, AJUSTAR},
                        {"", "CNPJ não pode ser vazio."},
                    });
}

TEST(Validador, CAEPF) {
  Conferir(docCAEPF, {
                         {"123.456.789/012-42", "", "42"},
                         {"31415926535885", ""},
                         // The digits 9 and 0 make 90 + 12 = 102, kept as 02.
                         {"12345600000002", "", "02"},
                         {"12345678901243", "CAEPF inválido."},
                         {"12345678901243", "CAEPF inválido... Digito calculado: 42", "42", "", EXIBIR},
                         {"00000000000000", "CAEPF inválido."},
                         {"1234567890124", "CAEPF deve ter 14 dígitos. (Apenas números)"},
                         {"1234567890124A", "CAEPF deve ter 14 dígitos. (Apenas números)"},
                     });
}

TEST(Validador, PIS) {
  Conferir(docPIS, {
                       {"120.56412.54-5", "", "5"},
                       {"12345678900", ""},
                       {"12056412546", "PIS inválido."},
                       {"12056412546", "PIS inválido... Dígito calculado: 5", "5", "", EXIBIR},
                       {"1205641254", "PIS deve ter 11 dígitos. (Apenas números)"},
                       {"1205641254X", "PIS deve ter 11 dígitos. (Apenas números)"},
                   });
}

TEST(Validador, NumeroCheque) {
  Conferir(docNumCheque, {
                             {"1234560", "", "0"},
                             {"0", ""},
                             {"1234561", "Número de Cheque inválido."},
                             {"1234561", "Número de Cheque inválido... Dígito correto: 0", "0", "", EXIBIR},
                             {"12345A", "Digite apenas os números do Cheque"},
                         });
}

TEST(Validador, Suframa) {
  const char* kTamanho = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
  Conferir(docSuframa, {
                           {"101010109", "", "9"},
                           {"10.1010.10-9", ""},
                           {"2000000041234", ""},
                           {"101010108", "Número SUFRAMA inválido."},
                           {"101010108", "Número SUFRAMA inválido. Dígito calculado: 9", "9", "", EXIBIR},
                           {"10101010", kTamanho},
                           {"10101010X", kTamanho},
                       });
}

TEST(Validador, Renavam) {
  const char* kTamanho = "RENAVAM deve ter 11 dígitos. (Apenas números)";
  Conferir(docRenavam, {
                           {"00639884962", "", "2"},
                           {"12345678900", ""},
                           {"639884962", kTamanho},
                           {"639884962", "", "2", "", false, AJUSTAR},
                           {"00639884963", "RENAVAM inválido."},
                           {"00639884963", "RENAVAM inválido... Dígito calculado: 2", "2", "", EXIBIR},
                       });
}

TEST(Validador, GTIN) {
  const char* kNumeros = "Código GTIN inválido, o código GTIN deve conter somente números.";
  const char* kTamanho = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
  Conferir(docGTIN, {
                        {"7891000315507", "", "7"},
                        {"96385074", ""},
                        {"036000291452", ""},
                        {"17891000315504", ""},
                        {"00000000", ""},
                        {"7891000315508", "Código GTIN inválido."},
                        {"7891000315508", "Código GTIN inválido. Dígito calculado: 7", "7", "", EXIBIR},
                        {"78910003155A7", kNumeros},
                        {"7891000 315507", kNumeros},
                        {"789100031", kTamanho},
                        {"789100031550712", kTamanho},
                        {"", "GTIN não pode ser vazio."},
                    });
}

TEST(Validador, PrefixoGTIN) {
  Conferir(docPrefixoGTIN, {
                               {"7891000315507", ""},
                               // A GTIN-8 carries its prefix after the six leading zeros of the
                               // 14-digit form: 963.
                               {"96385074", ""},
                               {"036000291452", ""},
                               {"00000000", ""},
                               {"1400000000007", "Prefixo \"140\" do GTIN \"1400000000007\" informado inválido"},
                               // The message quotes the code as it was given.
                               {"140.000000000.7", "Prefixo \"140\" do GTIN \"140.000000000.7\" informado inválido"},
                               {"7891000315508", "Código GTIN inválido."},
                               {"", "Prefixo do Código GTIN não pode ser vazio."},
                           });
}

TEST(Validador, Email) {
  const char* kInvalido = "e-mail inválido!";
  const char* kCurto = "e-mail não pode conter menos do que 8 caracteres!";
  Conferir(docEmail, {
                         {"fulano@empresa.com.br", ""},
                         {"Fulano.Silva@Empresa.COM", ""},
                         {"a@b.com", kCurto},
                         // Characters, not bytes, are counted.
                         {"jo@x.có", kCurto},
                         {"joã@x.co", kInvalido},
                         {"fulano@@empresa.com", kInvalido},
                         {"fulano@sic@empresa.com", kInvalido},
                         {"fulano@empresa", kInvalido},
                         {"fulano.silva@empresa", kInvalido},
                         {"fulano..x@empresa.com", kInvalido},
                         {".fulano@empresa.com", kInvalido},
                         {"fulano@empresa.com.", kInvalido},
                         {"@fulano.empresa.com", kInvalido},
                         {"fulano.empresa.com@", kInvalido},
                         {"fulano.@empresa.com", kInvalido},
                         {"fulano@.empresa.com", kInvalido},
                         {"fulano @empresa.com", kInvalido},
                         {" fulano@empresa.com", kInvalido},
                         {"fulano@empresa.com ", kInvalido},
                         {"ful#ano@empresa.com", kInvalido},
                         {"ful(ano)@empresa.com", kInvalido},
                         {"fulano+x@empresa.com", kInvalido},
                         {"fulano§@empresa.com", kInvalido},
                         {"fulanoª@empresa.com", kInvalido},
                         {"fulano˜@empresa.com", kInvalido},
                         {"joão@empresa.com", kInvalido},
                         {"   ", "E-Mail não pode ser vazio."},
                     });
}

TEST(Validador, ErroDosEmails) {
  struct {
    const char* emails;
    const char* mensagem;
  } casos[] = {
      {"fulano@empresa.com", ""},
      {"fulano@empresa.com;beltrano@empresa.com", ""},
      {"fulano@empresa.com,beltrano@empresa.com", ""},
      {"fulano@empresa.com|beltrano@empresa.com", ""},
      {"fulano@empresa.com;beltrano@empresa", "e-mail inválido!"},
      {"fulano@empresa;beltrano@e.c", "e-mail inválido!"},
      {"fulano@empresa.com; beltrano@empresa.com", "e-mail inválido!"},
      {"fulano@empresa.com,b@x.c", "e-mail não pode conter menos do que 8 caracteres!"},
      // ";" is preferred to ",": the comma then stays inside an address.
      {"fulano@empresa.com;bel,trano@empresa.com", "e-mail inválido!"},
      {"fulano@empresa.com;", "E-Mail não pode ser vazio."},
      {"", "E-Mail não pode ser vazio."},
  };
  for (const auto& c : casos) EXPECT_EQ(ErroDosEmails(c.emails), c.mensagem) << c.emails;
}

TEST(Validador, CNH) {
  Conferir(docCNH, {
                       {"02650306461", "", ""},
                       // The first digit computes to 10: it counts 0 and the second loses 2.
                       {"98765432109", ""},
                       {"00000000119", ""},
                       {"02650306462", "C.N.H. Inválida !!", ""},
                       {"02650306451", "C.N.H. Inválida !!"},
                       {"02650306462", "C.N.H. Inválida !!", "", "", EXIBIR},
                       {"11111111111", "C.N.H. não deve conter números repetidos !"},
                       {"0265030646", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
                       {"0265030646X", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
                   });
}

TEST(Validador, PlacaMercosul) {
  const char* kInvalida = "Placa deve ter 7 dígitos. (Somente letras e números)";
  Conferir(docPlacaMercosul, {
                                 {"ABC1D23", ""},
                                 {"abc-1234", ""},
                                 {"AB1234", kInvalida},
                                 {"ABC 1234", kInvalida},
                                 {"ABC_123", kInvalida},
                                 {"ÁBC1234", kInvalida},
                             });
}

TEST(Validador, CartaoNacionalDoSUS) {
  const char* kInvalido = "O número do Cartão Nacional do SUS informado é inválido!";
  const char* kTamanho = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
  Conferir(docCNS, {
                       {"100000000000007", ""},
                       {"200000000000003", ""},
                       // Weighted sum leaving 1: only the "001" form is valid.
                       {"100000000060018", ""},
                       {"100000000060000", kInvalido},
                       {"100000000000008", kInvalido},
                       {"100000000000107", kInvalido},
                       // Provisional cards: the weighted sum of all 15 digits is a multiple of 11.
                       {"700000000000005", ""},
                       {"700000000000006", kInvalido},
                       {"898001160648308", kInvalido},
                       {"300000000000000", kInvalido},
                       {"000000000000000", kInvalido},
                       // A letter weighed as code − 48 would make this sum a multiple of 11.
                       {"7000000000000A4", kInvalido},
                       {"10000000000000", kTamanho},
                       {"70000000000005", kInvalido, nullptr, "", false, AJUSTAR},
                   });
}

TEST(Validador, UF) {
  Conferir(docUF, {
                      {"SP", ""},
                      {"sp", ""},
                      {"EX", ""},
                      {"TO", ""},
                      {"XX", "UF inválido: XX"},
                      {"S", "UF inválido: S"},
                      {"AC,AL", "UF inválido: AC,AL"},
                      {"", "UF não pode ser vazio."},
                  });
}

TEST(Validador, CEP) {
  const char* kTamanho = "CEP deve ter 8 dígitos. (Apenas números)";
  Conferir(docCEP, {
                       {"01310-100", "", nullptr, "SP"},
                       {"01310100", ""},
                       {"01310-100", "", nullptr, " SP "},
                       {"01310-100", "CEP inválido para RJ !", nullptr, "RJ"},
                       {"01310-100", "UF inválido: sp", nullptr, "sp"},
                       {"01310-100", "UF inválido: XX", nullptr, "XX"},
                       {"69301-000", "", nullptr, "RR"},
                       {"69301-000", "CEP inválido para AM !", nullptr, "AM"},
                       {"69401-000", "", nullptr, "AM"},
                       {"72900-000", "", nullptr, "GO"},
                       {"73000-000", "", nullptr, "DF"},
                       {"99999-999", "", nullptr, "RS"},
                       // Between MT and MS, and below SP: no state has them.
                       {"78900-000", "CEP inválido !"},
                       {"78999-999", "CEP inválido para MT !", nullptr, "MT"},
                       {"78999-999", "CEP inválido para MS !", nullptr, "MS"},
                       {"00999-999", "CEP inválido !"},
                       {"1310-100", kTamanho},
                       {"1310-100", "", nullptr, "SP", false, AJUSTAR},
                       {"01310-10A", kTamanho},
                   });
  TOrvoValidador v;
  v.TipoDocto = docCEP;
  v.Complemento = " SP ";
  v.SetDocumento("01310-100");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.Complemento, "SP");
}

TEST(Validador, CartaoCredito) {
  Conferir(docCartaoCredito, {
                                 {"4111111111111111", "", "1"},
                                 {"79927398713", ""},
                                 {"0", ""},
                                 {"4111111111111112", "Numero do Cartão Inválido."},
                                 {"4111111111111112", "Numero do Cartão Inválido... Dígito calculado: 1", "1", "",
                                  EXIBIR},
                                 {"4111 1111 1111 1111", "Cartão deve ter apenas Números"},
                             });
}

TEST(Validador, InscricaoEstadual) {
  Conferir(docInscEst, {
                           {"110.042.490.114", "", "4", "SP"},
                           {"P-01100424.3/002", "", "3", "SP"},
                           {"p-01100424.3/002", "", nullptr, "SP"},
                           {"062.307.904/0081", "", "1", "MG"},
                           {"123456-63", "", nullptr, "BA"},
                           {"18.1.001.0000004-9", "", nullptr, "PE"},
                           {"isento", "", "", "SP"},
                           {"ISENTO", "", "", ""},
                           {"110.042.490.115", "Insc.Estadual inválida para SP Dígito verificador inválido.", "4",
                            "SP"},
                           {"110.042.490.115",
                            "Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 4", "4", "SP",
                            EXIBIR},
                           {"110.042.490.114.9", "", nullptr, "SP", false, AJUSTAR},
                           {"110.042.490.114", "UF inválido: sp", nullptr, "sp"},
                           {"110.042.490.114", "Informe a UF no campo Complemento"},
                           {"110.042.490.11", "Insc.Estadual inválida para SP Tamanho inválido: Esperado 12 "
                                              "caracteres, mas foram digitados somente 11 caracteres.",
                            nullptr, "SP"},
                           {"", "Inscrição Estadual não pode ser vazio.", nullptr, "SP"},
                       });
  EXPECT_EQ(ErroDaInscricaoEstadual("062.307.904/0081", "MG"), "");
  EXPECT_EQ(ErroDaInscricaoEstadual("062.307.904/0082", "MG"),
            "Insc.Estadual inválida para MG Dígito verificador inválido.");
  // The registration as finally tested: BA fills to 9 digits.
  TOrvoValidador v;
  v.TipoDocto = docInscEst;
  v.Complemento = "BA";
  v.SetDocumento("123456-63");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "012345663");
  EXPECT_EQ(v.Formatar(), "0123456-63");
}

TEST(TOrvoValidador, Defaults) {
  TOrvoValidador v;
  EXPECT_EQ(v.TipoDocto, docCPF);
  EXPECT_EQ(v.Documento(), "");
  EXPECT_EQ(v.Complemento, "");
  EXPECT_FALSE(v.ExibeDigitoCorreto);
  EXPECT_EQ(v.IgnorarChar, "./-");
  EXPECT_FALSE(v.AjustarTamanho);
  EXPECT_FALSE(v.PermiteVazio);
  EXPECT_FALSE(v.RaiseExcept);
  EXPECT_FALSE(v.OnMsgErro);
  v.Modulo().Documento = "123456789";
  v.Modulo().Calcular();
  EXPECT_EQ(v.Modulo().DigitoFinal(), 7);
}

TEST(TOrvoValidador, DocumentoResetsTheLastValidation) {
  TOrvoValidador v;
  v.SetDocumento("123.456.789-00");
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_EQ(v.DoctoValidado(), "12345678900");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "09");
  // The same text again changes nothing.
  v.SetDocumento("123.456.789-00");
  EXPECT_EQ(v.MsgErro(), "CPF inválido.");
  EXPECT_EQ(v.DigitoCalculado(), "09");
  v.SetDocumento("111.444.777-35");
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_EQ(v.DigitoCalculado(), "");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "");
  // Changing the kind or the state resets nothing.
  v.TipoDocto = docCNPJ;
  v.Complemento = "SP";
  EXPECT_EQ(v.MsgErro(), "");
  EXPECT_EQ(v.DigitoCalculado(), "35");
}

TEST(TOrvoValidador, Normalisation) {
  TOrvoValidador v;
  v.TipoDocto = docPlacaMercosul;
  v.SetDocumento("  abç-1d23\t");
  EXPECT_EQ(v.DoctoValidado(), "ABÇ1D23");
  v.IgnorarChar = " ";
  v.SetDocumento(" 111 444 777 35 ");
  v.TipoDocto = docCPF;
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "11144477735");
  v.IgnorarChar = "";
  v.SetDocumento("111.444.777-35");
  EXPECT_EQ(v.Validar(), false);
  EXPECT_EQ(v.MsgErro(), "CPF deve ter 11 dígitos. (Apenas números)");
  // Ignored characters beyond ASCII.
  v.IgnorarChar = "•";
  v.SetDocumento("111•444•777•35");
  EXPECT_TRUE(v.Validar());
  // An e-mail address is only trimmed.
  v.TipoDocto = docEmail;
  v.IgnorarChar = "./-";
  v.SetDocumento(" Fulano.Silva@empresa.com ");
  EXPECT_EQ(v.DoctoValidado(), "Fulano.Silva@empresa.com");
}

TEST(TOrvoValidador, EmptyDocuments) {
  struct {
    TOrvoValTipoDocto tipo;
    const char* mensagem;
  } casos[] = {
      {docCPF, "CPF não pode ser vazio."},
      {docCNPJ, "CNPJ não pode ser vazio."},
      {docUF, "UF não pode ser vazio."},
      {docInscEst, "Inscrição Estadual não pode ser vazio."},
      {docNumCheque, "Número de Cheque não pode ser vazio."},
      {docPIS, "PIS não pode ser vazio."},
      {docCEP, "CEP não pode ser vazio."},
      {docCartaoCredito, "Número de Cartão não pode ser vazio."},
      {docSuframa, "SUFRAMA não pode ser vazio."},
      {docGTIN, "GTIN não pode ser vazio."},
      {docRenavam, "Renavam não pode ser vazio."},
      {docEmail, "E-Mail não pode ser vazio."},
      {docCNH, "Carteira Nacional de Habilitação não pode ser vazio."},
      {docPrefixoGTIN, "Prefixo do Código GTIN não pode ser vazio."},
      {docCAEPF, "CAEPF não pode ser vazio."},
      {docPlacaMercosul, "Placa não pode ser vazio."},
      {docCNS, "Número Cartão Nacional do SUS não pode ser vazio."},
  };
  for (const auto& c : casos) {
    TOrvoValidador v;
    v.TipoDocto = c.tipo;
    v.SetDocumento(" ");
    EXPECT_FALSE(v.Validar()) << c.mensagem;
    EXPECT_EQ(v.MsgErro(), c.mensagem);
    v.PermiteVazio = true;
    EXPECT_TRUE(v.Validar()) << c.mensagem;
    EXPECT_EQ(v.MsgErro(), "");
  }
}

TEST(TOrvoValidador, EventThenException) {
  TOrvoValidador v;
  std::vector<std::string> avisos;
  v.OnMsgErro = [&](const std::string& Mensagem) { avisos.push_back(Mensagem); };
  v.SetDocumento("111.444.777-35");
  EXPECT_TRUE(v.Validar());
  EXPECT_TRUE(avisos.empty());

  v.SetDocumento("111.111.111-11");
  EXPECT_FALSE(v.Validar());
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0], "CPF inválido !");

  v.RaiseExcept = true;
  try {
    v.Validar();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "CPF inválido !");
  }
  ASSERT_EQ(avisos.size(), 2u);
  EXPECT_EQ(avisos[1], "CPF inválido !");
}

TEST(TOrvoValidador, Formatar) {
  struct {
    TOrvoValTipoDocto tipo;
    const char* documento;
    const char* complemento;
    const char* esperado;
  } casos[] = {
      {docCPF, "11144477735", "", "111.444.777-35"},
      {docCNPJ, "12abc34501de35", "", "12.ABC.345/01DE-35"},
      {docInscEst, "110042490114", "SP", "110.042.490.114"},
      {docNumCheque, "1234560", "", "123456-0"},
      {docPIS, "12056412545", "", "12.05641.254.5"},
      {docCEP, "1310100", "", "01310-100"},
      {docSuframa, "101010109", "", "101010109"},
      {docCAEPF, "12345678901242", "", "123.456.789/012-42"},
      {docPlacaMercosul, "abc1d23", "", "ABC-1D23"},
      {docGTIN, " 7891000315507 ", "", "7891000315507"},
      {docEmail, " Fulano@empresa.com ", "", "Fulano@empresa.com"},
  };
  for (const auto& c : casos) {
    TOrvoValidador v;
    v.TipoDocto = c.tipo;
    v.Complemento = c.complemento;
    v.SetDocumento(c.documento);
    EXPECT_EQ(v.Formatar(), c.esperado) << c.documento;
  }
}

TEST(ErroDoCNPJouCPF, ChoosesByCountOfLettersAndDigits) {
  struct {
    const char* documento;
    const char* mensagem;
  } casos[] = {
      {"111.444.777-35", ""},
      {"11.222.333/0001-81", ""},
      {"12.ABC.345/01DE-35", ""},
      {"112223330001", "CNPJ deve ter 14 dígitos. (Apenas letras e números)"},
      {"1114447773", "CPF deve ter 11 dígitos. (Apenas números)"},
      {"111.444.777-36", "CPF inválido."},
      {"", "CPF não pode ser vazio."},
  };
  for (const auto& c : casos) EXPECT_EQ(ErroDoCNPJouCPF(c.documento), c.mensagem) << c.documento;
  EXPECT_EQ(ErroDoCPF("111.444.777-35"), "");
  EXPECT_EQ(ErroDoCNPJ("11.222.333/0001-81"), "");
  EXPECT_EQ(ErroDoGTIN("7891000315507"), "");
  EXPECT_EQ(ErroDoPrefixoGTIN("1400000000007"), "Prefixo \"140\" do GTIN \"1400000000007\" informado inválido");
}

// A CPF or CNPJ of digits alone, right or wrong, repeated or not, gets the answer the kind's own
// rules give it (the usual document is told right without them).
TEST(ErroDoCNPJouCPF, DigitsAloneAnsweredAsTheRulesAnswer) {
  std::vector<std::string> documentos = {"00000000000", "11111111111", "00000000000000", "11111111111111",
                                         "00000000191", "11144477735", "11222333000181"};
  unsigned semente = 376;
  const auto algarismo = [&semente] {
    semente = semente * 1103515245u + 12345u;
    return static_cast<char>('0' + (semente >> 16) % 10);
  };
  for (int n = 0; n < 3000; ++n) {
    std::string d;
    const size_t tamanho = n % 2 == 0 ? 11 : 14;
    while (d.size() < tamanho - 2) d += algarismo();
    // Half of them with their right check digits.
    if (n % 4 < 2) {
      d += DigitoModulo11(d, 2, tamanho == 11 ? 11 : 9);
      d += DigitoModulo11(d, 2, tamanho == 11 ? 11 : 9);
    } else {
      d += algarismo();
      d += algarismo();
    }
    documentos.push_back(d);
  }
  size_t certos = 0;
  for (const std::string& d : documentos) {
    const std::string regras = d.size() > 11 ? ErroDoCNPJ(d) : ErroDoCPF(d);
    EXPECT_EQ(ErroDoCNPJouCPF(d), regras) << d;
    certos += regras.empty();
  }
  EXPECT_GT(certos, 1400u);
}

TEST(DocumentoValidoOuVazio, LettersAndDigitsOfAValidDocument) {
  EXPECT_EQ(DocumentoValidoOuVazio("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(DocumentoValidoOuVazio("12.abc.345/01de-35"), "12abc34501de35");
  EXPECT_EQ(DocumentoValidoOuVazio("CPF 111.444.777-35"), "");
  EXPECT_EQ(DocumentoValidoOuVazio(" 111 444 777 35 "), "11144477735");
  EXPECT_EQ(DocumentoValidoOuVazio("11.222.333/0001-82"), "");
  EXPECT_EQ(DocumentoValidoOuVazio(""), "");
}

TEST(DigitoModulo11, WithTheGivenWeights) {
  EXPECT_EQ(DigitoModulo11("123456789", 2, 9), "7");
  EXPECT_EQ(DigitoModulo11("111444777", 2, 11), "3");
  EXPECT_EQ(DigitoModulo11("", 2, 9), "0");
}

TEST(Validador, ValidDocumentsAllocateNothing) {
  // The counter sees an allocation made while it counts.
  g_alocacoes = 0;
  g_contando = true;
  auto longo = std::make_unique<std::string>(100, 'x');
  g_contando = false;
  ASSERT_GT(g_alocacoes, 0);

  struct {
    TOrvoValTipoDocto tipo;
    const char* documento;
    const char* complemento;
  } casos[] = {
      {docCPF, "111.444.777-35", ""},
      {docCNPJ, "11.222.333/0001-81", ""},
      {docCNPJ, "12.abc.345/01de-35", ""},
      {docInscEst, "110.042.490.114", "SP"},
      {docInscEst, "P-01100424.3/002", "SP"},
      {docInscEst, "123456-63", "BA"},
      {docInscEst, "062.307.904/0081", "MG"},
      {docGTIN, "17891000315504", ""},
      {docCEP, "01310-100", "SP"},
  };
  for (const auto& c : casos) {
    g_alocacoes = 0;
    g_contando = true;
    const std::string msg = ErroDoDocumento(c.tipo, c.documento, c.complemento);
    g_contando = false;
    EXPECT_EQ(msg, "") << c.documento;
    EXPECT_EQ(g_alocacoes, 0) << c.documento;
  }
  g_alocacoes = 0;
  g_contando = true;
  const std::string msg = ErroDoCNPJouCPF("11.222.333/0001-81") + ErroDoCPF("111.444.777-35");
  g_contando = false;
  EXPECT_EQ(msg, "");
  EXPECT_EQ(g_alocacoes, 0);
}

}  // namespace
}  // namespace orvo::foundation
