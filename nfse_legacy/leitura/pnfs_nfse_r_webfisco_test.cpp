// nfse_legacy/leitura/pnfs_nfse_r_webfisco_test.cpp — the WebFisco reader: the note kept after a
// send (what the city answered, then the RPS sent) read whole, the city's answer over the RPS; the
// RPS alone reads as an RPS; the date as WebFisco writes it.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_webfisco.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

constexpr const char* kRpsWebFisco =
    "<EnvNfe><prf>00.000.000/0000-00</prf><usr>11.222.333/0001-81</usr><ctr>77</ctr>"
    "<cnpj>12345678909</cnpj><cnpjn>Cliente Teste</cnpjn><ie></ie><im>998877</im><lgr>Rua B</lgr><num>5</num>"
    "<cpl></cpl><bai>Centro</bai><cid>Guariba</cid><est>SP</est><cep>14840000</cep><fon>1633334444</fon>"
    "<mail>cliente@example.com</mail><dat>13/12/2026</dat><item1>01.07</item1><aliq1>2.00</aliq1><val1>100.00</val1>"
    "<loc>0000</loc><ret>NAO</ret><txt>Suporte tecnico</txt><val>100.00</val><valtrib>100.00</valtrib>"
    "<iss>2.00</iss><issret>0.00</issret><desci>0.00</desci><desco>0.00</desco><inss>0.00</inss><pis>0.65</pis>"
    "<cofins>3.00</cofins><sssrecbr>0.00</sssrecbr></EnvNfe>";

bool WebFiscoLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.ProvedorConf = proWebFisco;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

TEST(LeitorWebFisco, TheNoteKeptAfterTheSendReadsWhole) {
  TNFSe nota;
  ASSERT_TRUE(WebFiscoLer(nota,
                          std::string("<Nfse><nfenumero>1201</nfenumero><nfenumerorps>77</nfenumerorps>"
                                      "<nfedata>2026-12-14</nfedata><nfehora>10:31:05</nfehora>"
                                      "<nfeautenticacao>GU1201</nfeautenticacao>"
                                      "<nfelink>https://g.test/nota?n=1201&amp;amp;c=GU1201</nfelink>"
                                      "<nfestatus>Nao</nfestatus><emitentecnpj>11222333000181</emitentecnpj>") +
                              kRpsWebFisco + "</Nfse>"));
  EXPECT_EQ(nota.Numero, "1201");
  EXPECT_EQ(nota.CodigoVerificacao, "GU1201");
  EXPECT_EQ(nota.Link, "https://g.test/nota?n=1201&c=GU1201");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", nota.DataEmissao), "14/12/2026 10:31:05");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissaoRps), "13/12/2026");
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "77");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.InscricaoMunicipal, "998877");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente Teste");
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua B");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Guariba");
  EXPECT_EQ(nota.Tomador.Contato.Email, "cliente@example.com");
  EXPECT_EQ(nota.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte tecnico");
  const TValores& v = nota.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.0);
  EXPECT_EQ(v.ValorServicos, Currency(100));
  EXPECT_EQ(v.ValorIss, Currency(2));
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorCofins, Currency(3));
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_EQ(v.BaseCalculo, Currency(100));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(100) - Currency(0.65) - Currency(3));
}

// The city's answer goes over the RPS (its cancellation, its taker's name and its values); the RPS
// alone is an RPS, not an NFS-e.
TEST(LeitorWebFisco, TheCitysAnswerGoesOverTheRpsAndTheRpsAloneIsNoNote) {
  TNFSe nota;
  ASSERT_TRUE(WebFiscoLer(nota, std::string("<Nfse><nfenumero>1202</nfenumero><nfedata>14/12/2026</nfedata>"
                                            "<nfestatus>sim</nfestatus><destinatariorsocial>Cliente Novo"
                                            "</destinatariorsocial><nfevalor>0.00</nfevalor>"
                                            "<nfevaltributavel>150.00</nfevaltributavel>") +
                                    kRpsWebFisco + "</Nfse>"));
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente Novo");
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, Currency(150));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "77");

  TNFSe rps;
  ASSERT_TRUE(WebFiscoLer(rps, kRpsWebFisco));
  EXPECT_EQ(rps.Numero, "");
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "77");
  EXPECT_EQ(rps.Servico.Valores.ValorServicos, Currency(100));
}

TEST(LeitorWebFisco, TheDateAsWebFiscoWritesIt) {
  const struct {
    const char *data, *hora, *lida;  // lida empty: unreadable
  } casos[] = {{"2026-12-14", "10:31:05", "14/12/2026 10:31:05"}, {"14/12/2026", "", "14/12/2026 00:00:00"},
               {"2026-12-14", "10:31", "14/12/2026 10:31:00"},   {"", "10:31", ""},
               {"1899-12-30", "", ""},                           {"2026-02-31", "", ""},
               {"2026-12-14", "25:00", ""},                      {"14.12.2026", "", ""}};
  for (const auto& c : casos) {
    rtl::TDateTime valor = 0;
    const bool lida = LerDataHoraWebFisco(c.data, c.hora, valor);
    EXPECT_EQ(lida, *c.lida != '\0') << c.data << " " << c.hora;
    if (lida) {
      EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", valor), c.lida);
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
