// The last check of a request before it leaves: a malformed XML request (a prefix without its
// namespace, a prefix bound to an empty namespace, broken markup) is refused with the reason; what
// is well-formed, and what is not XML at all, passes.
#include "nfse/webservice/nfse_requisicao_bem_formada.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

TEST(ConferirRequisicaoBemFormada, RefusesWhatTheCityCouldNotReadAndPassesTheRest) {
  const struct {
    const char* caso;
    const char* requisicao;
    const char* erro;  // empty: passes
  } casos[] = {
      {"SOAP envelope", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><m>A &amp; B</m>"
                        "</s:Body></s:Envelope>", ""},
      {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", ""},
      {"blanks first", "\r\n <a/>", ""},
      {"declaration after blanks", "\r\n<?xml version=\"1.0\"?><a/>",
       "Requisição mal formada, não enviada: declaração XML fora do início do documento na linha 2"},
      {"JSON", "{\"a\":\"<b>\"}", ""},
      {"empty", "", ""},
      {"undeclared prefix",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><nfse:Enviar/></s:Body>"
       "</s:Envelope>",
       "Requisição mal formada, não enviada: o prefixo \"nfse\" não tem namespace declarado"},
      {"prefix bound to nothing", "<e:Envelope xmlns:e=\"\"><e:Body/></e:Envelope>",
       "Requisição mal formada, não enviada: o prefixo \"e\" não tem namespace declarado"},
      {"cut", "<a><b></a>", "Requisição mal formada, não enviada: "},
      {"bare ampersand", "<a>A & B</a>", "Requisição mal formada, não enviada: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string erro = orvo::testing::ExceptionMessage([&] { ConferirRequisicaoBemFormada(c.requisicao); });
    if (*c.erro == '\0') {
      EXPECT_EQ(erro, "");
    } else if (std::string(c.erro).back() == ' ') {
      // The parser's reason after the common text.
      EXPECT_EQ(erro.rfind(c.erro, 0), 0u) << erro;
      EXPECT_GT(erro.size(), std::string(c.erro).size()) << erro;
    } else {
      EXPECT_EQ(erro, c.erro);
    }
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
