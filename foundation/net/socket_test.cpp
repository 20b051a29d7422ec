#include "foundation/net/socket.h"

#include <gtest/gtest.h>

using orvo::foundation::DecodificarEntidadesHtml;

TEST(DecodificarEntidadesHtml, NumericAndNamedReferences) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"&lt;&#65;&#x42;&zz; & x", "<AB&zz; & x"},
      {"Jo&atilde;o &amp; Maria", "João & Maria"},
      {"&#231;&#xE7;&#XE7;", "ççç"},
      {"&#;&#x;&#abc;", "&#;&#x;&#abc;"},
      {"sem entidade", "sem entidade"},
      {"fim &amp", "fim &amp"},
      {"&#1114112;", "&#1114112;"},
  };
  for (const auto& c : casos) EXPECT_EQ(DecodificarEntidadesHtml(c.texto), c.esperado) << c.texto;
}
