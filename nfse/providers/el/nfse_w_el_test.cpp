// EL's RPS as the writer writes it (the golden of a filled note, valid inside a batch; the values
// that depend on the note and the municipality's Params; the item limit) and EL's RPS and NFS-e
// documents read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/el/nfse_el_test_support.h"
#include "nfse/providers/el/nfse_provider_el.h"
#include "nfse/providers/el/nfse_r_el.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace el_leiaute {

const std::filesystem::path kGoldenEL = orvo::testing::SourceDir() / "nfse/providers/el/testdata/rps_el_9876B.xml";

std::filesystem::path EsquemaEL() {
  return orvo::testing::SharedDataDir() / "schemas/nfse-providers/EL/el-nfse.xsd";
}

// The RPS inside a batch of one, as the provider sends it.
std::string LoteDeUm(const std::string& rps) {
  return std::string("<LoteRps xmlns=\"") + kNameSpaceLeiauteEL +
         "\"><Id>0000000000042</Id><NumeroLote>42</NumeroLote><QuantidadeRps>1</QuantidadeRps>"
         "<IdentificacaoPrestador><CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"
         "<InscricaoMunicipal>123456</InscricaoMunicipal></IdentificacaoPrestador><ListaRps>" +
         rps + "</ListaRps></LoteRps>";
}

class LeiauteEL : public ::testing::Test {
 protected:
  TOrvoNFSeProviderEL& Provedor(const std::string& params = "") {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proEL, TVersaoNFSe::ve100);
    auto& p = dynamic_cast<TOrvoNFSeProviderEL&>(*nfse.Provider());
    p.ConfigGeral().Params.SetAsString(params);
    return p;
  }
  // The RPS of the note without its declaration; the writer's alerts in `alertas`.
  std::string Rps(TNFSe& n, const std::string& params = "") {
    std::string xml;
    alertas.clear();
    Provedor(params).GerarXml(n, xml, alertas);
    std::string rps = foundation::TirarPrologoXml(xml);
    while (!rps.empty() && (rps.back() == '\n' || rps.back() == '\r')) rps.pop_back();
    return rps;
  }
  // The note read from the text by the provider's reader.
  TNFSe Ler(const std::string& xml) {
    Provedor();
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    nfse.Provider()->LerXML(xml, n, tipo, tratado);
    return n;
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

// RPS "9876" series "B" with two items, an intermediary and a replaced RPS: byte for byte the
// golden document, valid against EL's schema inside a batch; its Id ten zeros and "9876B", kept
// as the note's identifier.
TEST_F(LeiauteEL, TheGoldenOfAFilledNote) {
  TNFSe n;
  PreencherNotaEL(n, "9876");
  const std::string rps = Rps(n);
  EXPECT_EQ(rps, orvo::testing::ReadFileBytes(kGoldenEL));
  EXPECT_EQ(n.InfID.ID, "0000000000" "9876B");
  EXPECT_EQ(TextosDe(rps, "Id").front(), "0000000000" "9876B");
  EXPECT_EQ(TextosDe(rps, "Id").back(), "0000000000" "9875B");
  EXPECT_EQ(rps.find("xmlns"), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirEsquema(LoteDeUm(rps), EsquemaEL()), "");
  EXPECT_EQ(alertas, "");
}

// The values that depend on the note and the municipality.
TEST_F(LeiauteEL, ValuesByNoteAndMunicipality) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    const char* params;
    const char* esperado;   // must be in the RPS
    const char* ausente;    // must not be in it ("" : nothing checked)
  };
  const Caso casos[] = {
      {"rate 3 divided by 100", [](TNFSe&) {}, "", "<Aliquota>0.0300</Aliquota>", ""},
      {"rate 3 with NaoDividir100", [](TNFSe&) {}, "NaoDividir100:", "<Aliquota>3.0000</Aliquota>", ""},
      {"rate 3 with Aliquota2Casas", [](TNFSe&) {}, "Aliquota2Casas:", "<Aliquota>0.03</Aliquota>", ""},
      {"rate below 1 taken as a fraction",
       [](TNFSe& n) { n.Servico.ItemServico.Items(0)->Aliquota = 0.05; }, "", "<Aliquota>0.0500</Aliquota>", ""},
      {"item code as given", [](TNFSe&) {}, "", "<CodigoServico116>1.07</CodigoServico116>", ""},
      {"same municipality", [](TNFSe&) {}, "", "<LocalPrestacao>2</LocalPrestacao>", ""},
      {"other municipality", [](TNFSe& n) { n.Servico.CodigoMunicipio = "1100015"; }, "",
       "<LocalPrestacao>1</LocalPrestacao>", ""},
      {"CNPJ taker",
       [](TNFSe&) {}, "",
       "<IdentificacaoTomador><CpfCnpj>12345678000195</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>", ""},
      {"CPF taker", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; }, "",
       "<IdentificacaoTomador><CpfCnpj>12345678909</CpfCnpj><IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>", ""},
      {"no intermediary name nor document",
       [](TNFSe& n) {
         n.Intermediario.RazaoSocial.clear();
         n.Intermediario.Identificacao.CpfCnpj.clear();
       },
       "", "<Servicos>", "Intermediario"},
      {"intermediary by document only", [](TNFSe& n) { n.Intermediario.RazaoSocial.clear(); }, "",
       "<IdentificacaoIntermediario><CpfCnpj>11444777000161</CpfCnpj>", ""},
      {"withheld ISS", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; }, "",
       "<IssRetido>2</IssRetido>", ""},
      {"no replaced RPS", [](TNFSe& n) { n.RpsSubstituido.Numero.clear(); }, "", "<Status>1</Status>",
       "RpsSubstituido"},
      {"date and time", [](TNFSe&) {}, "", "<DataEmissao>2026-12-14T10:30:05</DataEmissao>", ""},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaEL(n, "9876");
    c.ajustar(n);
    const std::string rps = Rps(n, c.params);
    EXPECT_NE(rps.find(c.esperado), std::string::npos) << c.nome << "\n" << rps;
    if (*c.ausente) {
      EXPECT_EQ(rps.find(c.ausente), std::string::npos) << c.nome;
    }
  }
}

// 51 items: all 51 written, and one alert for the tag.
TEST_F(LeiauteEL, FiftyOneItemsAreAllWrittenWithOneAlert) {
  TNFSe n;
  PreencherNotaEL(n, "9876");
  while (n.Servico.ItemServico.Count() < 51) *n.Servico.ItemServico.New() = *n.Servico.ItemServico.Items(0);
  const std::string rps = Rps(n);
  EXPECT_EQ(TextosDe(rps, "Descricao").size(), 51u);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 50"), std::string::npos)
      << alertas;
  EXPECT_EQ(alertas.find("Máximo 50"), alertas.rfind("Máximo 50"));
}

TEST(ArredondamentoEL, AHalfGoesToTheEvenNeighbour) {
  struct Caso {
    double valor, esperado;
  };
  for (const Caso c : {Caso{0.625, 0.62}, Caso{0.135, 0.14}, Caso{0.615, 0.62}, Caso{2.675, 2.68}, Caso{1.004, 1.0},
                       Caso{1.006, 1.01}, Caso{0, 0}})
    EXPECT_DOUBLE_EQ(TNFSeR_EL::ArredondarMeioParaPar(c.valor), c.esperado) << c.valor;
}

// Items of quantity 5 at 0.125 and 0.135 × 1: totals 0.62 (half to even) and 0.14.
TEST_F(LeiauteEL, ItemTotalsRoundHalfToEven) {
  TNFSe n;
  PreencherNotaEL(n, "9876");
  n.Servico.ItemServico.Items(0)->Quantidade = 5;
  n.Servico.ItemServico.Items(0)->ValorUnitario = 0.125;
  n.Servico.ItemServico.Items(1)->Quantidade = 1;
  n.Servico.ItemServico.Items(1)->ValorUnitario = 0.135;
  const TNFSe lida = Ler(Rps(n));
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorTotal, 0.62);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(1)->ValorTotal, 0.14);
}

// The golden read back gives the note that was written.
TEST_F(LeiauteEL, TheGoldenReadBackEqualsTheNote) {
  TNFSe n;
  PreencherNotaEL(n, "9876");
  const TNFSe lida = Ler(orvo::testing::ReadFileBytes(kGoldenEL));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.CodigoVerificacao, "0000000000" "9876B");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "9876");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(lida.IdentificacaoRps.Tipo, n.IdentificacaoRps.Tipo);
  EXPECT_EQ(lida.DataEmissao, n.DataEmissao);
  EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes);
  EXPECT_EQ(lida.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(lida.RegimeEspecialTributacao, n.RegimeEspecialTributacao);
  EXPECT_EQ(lida.OptanteSimplesNacional, n.OptanteSimplesNacional);
  EXPECT_EQ(lida.IncentivadorCultural, n.IncentivadorCultural);
  EXPECT_EQ(lida.NaturezaOperacao, n.NaturezaOperacao);
  EXPECT_EQ(lida.Prestador.RazaoSocial, n.Prestador.RazaoSocial);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Prestador.Endereco.Endereco, n.Prestador.Endereco.Endereco);
  EXPECT_EQ(lida.Prestador.Endereco.CEP, "76801000");
  EXPECT_EQ(lida.Prestador.Contato.Email, n.Prestador.Contato.Email);
  EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, n.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(lida.Tomador.Endereco.Complemento, n.Tomador.Endereco.Complemento);
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, n.Tomador.Endereco.xMunicipio);
  EXPECT_EQ(lida.Servico.Valores.IssRetido, n.Servico.Valores.IssRetido);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 45);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.BaseCalculo, 1500);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TItemServicoCollectionItem& a = *lida.Servico.ItemServico.Items(i);
    const TItemServicoCollectionItem& b = *n.Servico.ItemServico.Items(i);
    EXPECT_EQ(a.Descricao, b.Descricao);
    EXPECT_EQ(a.CodLCServ, b.CodLCServ);
    EXPECT_EQ(a.CodServ, b.CodServ);
    EXPECT_DOUBLE_EQ(a.Quantidade, b.Quantidade);
    EXPECT_DOUBLE_EQ(a.ValorUnitario, b.ValorUnitario);
    EXPECT_DOUBLE_EQ(a.ValorTotal, b.ValorTotal);
    EXPECT_DOUBLE_EQ(a.ValorISS, b.ValorISS);
  }
}

// An NFS-e in the reply form: "situacao" first, "Status" overriding it.
TEST_F(LeiauteEL, TheSituationOfAReplyThenTheStatus) {
  struct Caso {
    const char* situacao;
    const char* status;  // nullptr: no Status element
    TStatusNFSe esperado;
  };
  for (const Caso c : {Caso{"A", nullptr, TStatusNFSe::snNormal}, Caso{"C", nullptr, TStatusNFSe::snCancelado},
                       Caso{"C", "1", TStatusNFSe::snNormal}, Caso{"A", "2", TStatusNFSe::snCancelado}}) {
    const std::string xml = std::string("<return><notasFiscais><numero>77</numero><situacao>") + c.situacao +
                            "</situacao></notasFiscais><Nfse><Id>ID77</Id>" +
                            (c.status ? std::string("<Status>") + c.status + "</Status>" : "") +
                            "<IdentificacaoNfse><Numero>77</Numero><NumeroRps>9876</NumeroRps></IdentificacaoNfse>"
                            "</Nfse></return>";
    const TNFSe lida = Ler(xml);
    EXPECT_EQ(lida.SituacaoNfse, c.esperado) << c.situacao << (c.status ? c.status : "-");
    EXPECT_EQ(lida.Numero, "77");
    EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
  }
}

// A "Servicos" without "Servico" children: each "Servicos" is one item.
TEST_F(LeiauteEL, ServicosWithoutServicoAreOneItemEach) {
  const TNFSe lida = Ler(
      "<Rps><Id>000000000009876B</Id><Servicos><Descricao>Um</Descricao><Quantidade>2</Quantidade>"
      "<ValorServico>1.5</ValorServico></Servicos><Servicos><Descricao>Dois</Descricao><Quantidade>1</Quantidade>"
      "<ValorServico>4</ValorServico></Servicos></Rps>");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.Servico.ItemServico.Items(0)->Descricao, "Um");
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorTotal, 3);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1)->Descricao, "Dois");
}

TEST_F(LeiauteEL, EmptyTextsAreRefused) {
  Provedor();
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  try {
    nfse.Provider()->LerXML("", n, tipo, tratado);
    ADD_FAILURE() << "an empty text was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Arquivo xml não carregado."), std::string::npos) << e.what();
  }
}

// A line break of the service's description and of the further information, as the form's mark
// "|" or as a real break, goes as EL's break ";" and the RPS read back gives it as a line break.
TEST_F(LeiauteEL, ALineBreakGoesAsTheProvidersBreakAndComesBackAsABreak) {
  struct Caso {
    const char* texto;
    const char* escrito;
  };
  const Caso casos[] = {
      {"Linha 1|Linha 2", "Linha 1;Linha 2"},
      {"Linha 1\r\nLinha 2", "Linha 1;Linha 2"},
      {"Linha 1\nLinha 2", "Linha 1;Linha 2"},
      {"A & B <C>|fim", "A &amp; B &lt;C&gt;;fim"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    TNFSe n;
    PreencherNotaEL(n, "9876");
    n.Servico.ItemServico.Items(0)->Descricao = c.texto;
    n.OutrasInformacoes = c.texto;
    const std::string rps = Rps(n);
    EXPECT_NE(rps.find(std::string("<Descricao>") + c.escrito + "</Descricao>"), std::string::npos) << rps;
    EXPECT_NE(rps.find(std::string("<Observacao>") + c.escrito + "</Observacao>"), std::string::npos) << rps;
    const std::string volta = foundation::SubstituirTextoRapido(
        foundation::SubstituirTextoRapido(foundation::SubstituirTextoRapido(c.texto, "\r\n", "\n"), "\n", "|"), "|",
        "\r\n");
    const TNFSe lida = Ler(rps);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico.Items(0)->Descricao, volta);
    EXPECT_EQ(lida.OutrasInformacoes, volta);
  }
}

}  // namespace el_leiaute
}  // namespace
}  // namespace orvo::nfse::teste
