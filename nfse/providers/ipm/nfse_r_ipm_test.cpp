// IPM documents read back into the note: the golden RPS round trip, the taker's kinds, the
// codes filled with zeros, the totals, an NFS-e reply with an HTML tail, and the two refusals.
#include <gtest/gtest.h>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_ipm_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ipm_leitura {

class LeituraIpm : public ::testing::Test {
 protected:
  // The municipality table of the component, where names and states are looked up.
  LeituraIpm() { nfse.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(kIbgeArapongas)); }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    provedor->LerXML(xml, n, tipo, tratado);
    return n;
  }
  static std::string Golden(const std::string& nome) {
    return orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "nfse/providers/ipm/testdata" / nome);
  }

  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorLeiauteIpm> provedor = TOrvoNFSeXProvider::Criar<TProvedorLeiauteIpm>(&nfse);
};

// The golden RPS gives the note's values back, each line's discount included.
TEST_F(LeituraIpm, TheGoldenRpsReadsBackTheNote) {
  TNFSe esperada;
  PreencherNotaIpm(esperada);
  const TNFSe n = Ler(Golden("rps_ipm_100_homologacao.xml"));
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);  // the text holds "nfse"
  EXPECT_EQ(n.IdentificacaoRps.Numero, "17");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(n.DataEmissaoRps, esperada.DataEmissaoRps);
  EXPECT_EQ(n.DataEmissao, esperada.DataEmissaoRps);
  EXPECT_EQ(n.Competencia, esperada.Competencia);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, kIbgeArapongas);
  const TDadosTomador& t = n.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(t.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaMunicipio);
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoEstadual, "901234567");
  EXPECT_EQ(t.RazaoSocial, esperada.Tomador.RazaoSocial);
  EXPECT_EQ(t.NomeFantasia, esperada.Tomador.NomeFantasia);
  EXPECT_EQ(t.Endereco.Endereco, esperada.Tomador.Endereco.Endereco);
  EXPECT_EQ(t.Endereco.Numero, "10");
  EXPECT_EQ(t.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(t.Endereco.PontoReferencia, "Perto da praca");
  EXPECT_EQ(t.Endereco.Bairro, "Centro");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, kIbgeCampoLargo);
  EXPECT_EQ(t.Endereco.CEP, "83601000");
  EXPECT_EQ(t.Endereco.EnderecoInformado, TnfseSimNaoOpc::snoSim);
  EXPECT_EQ(t.Contato.DDD, "41");
  EXPECT_EQ(t.Contato.Telefone, "32921000");
  EXPECT_EQ(t.Contato.Email, "cliente@exemplo.com.br");
  EXPECT_EQ(n.OutrasInformacoes, "Pedido 55");

  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TItemServicoCollectionItem& lido = *n.Servico.ItemServico.Items(i);
    const TItemServicoCollectionItem& item = *esperada.Servico.ItemServico.Items(i);
    EXPECT_EQ(lido.ItemListaServico, "0" + item.ItemListaServico);
    EXPECT_EQ(lido.Quantidade, item.Quantidade);
    EXPECT_EQ(lido.ValorUnitario, item.ValorUnitario);
    EXPECT_EQ(lido.ValorTotal, item.ValorTotal);
    EXPECT_EQ(lido.ValorTributavel, item.ValorTributavel);
    EXPECT_EQ(lido.BaseCalculo, item.ValorTributavel);
    EXPECT_EQ(lido.DescontoIncondicionado, item.DescontoIncondicionado);
    EXPECT_EQ(lido.TipoUnidade, TUnidade::tuQtde);
    EXPECT_EQ(lido.TribMunPrestador, TnfseSimNao::snSim);
    EXPECT_EQ(lido.CodMunPrestacao, kIbgeArapongas);
    EXPECT_DOUBLE_EQ(lido.Aliquota, 3);
    EXPECT_DOUBLE_EQ(lido.ValorISS, 3 * item.ValorTributavel / 100);
  }
  EXPECT_EQ(n.Servico.ItemServico.Items(1)->Descricao, "Suporte tecnico");
  // The first line's description carried the writer's line breaks: CR LF again.
  EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "\r\n\r\nSuporte tecnico");

  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, 1500);
  EXPECT_EQ(v.ValorIr, 7.25);
  EXPECT_EQ(v.DescontoIncondicionado, 12.5);
  EXPECT_EQ(v.BaseCalculo, 1500);
  EXPECT_DOUBLE_EQ(v.ValorIss, 45);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 7.25);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 1500 - 7.25 - 12.5);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1500 - 12.5);
  EXPECT_EQ(n.Servico.CodigoMunicipio, kIbgeArapongas);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, std::stoi(kIbgeArapongas));
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, n.Prestador.Endereco.xMunicipio + "/PR");
}

TEST_F(LeituraIpm, TheTakersKindAndDocument) {
  const struct {
    const char* tipo;
    const char* documento;
    const char* esperado;
    TTipoPessoa pessoa;
  } casos[] = {
      {"2", "345678000195", "00345678000195", TTipoPessoa::tpPJforaMunicipio},
      {"J", "12.345.678/0001-95", "12345678000195", TTipoPessoa::tpPJforaMunicipio},
      {"F", "1444777350", "01444777350", TTipoPessoa::tpPF},
      {"1", "11144477735", "11144477735", TTipoPessoa::tpPF},
  };
  for (const auto& c : casos) {
    const TNFSe n = Ler(std::string("<nfse><tomador><tipo>") + c.tipo + "</tipo><cpfcnpj>" + c.documento +
                        "</cpfcnpj><cidade>" + kTomCampoLargo + "</cidade></tomador></nfse>");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, c.esperado) << c.tipo;
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, c.pessoa) << c.tipo;
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, kIbgeCampoLargo);
    EXPECT_EQ(n.Tomador.Endereco.UF, "PR");
    EXPECT_FALSE(n.Tomador.Endereco.xMunicipio.empty());
  }
  // A company in the provider's own city: the provider is read after the taker, so only a
  // provider already known counts.
  const TNFSe estrangeiro = Ler(
      "<nfse><tomador><tipo>E</tipo><identificador>P123</identificador><estado>Buenos Aires</estado>"
      "<pais>Argentina</pais><cidade>La Plata</cidade></tomador></nfse>");
  EXPECT_EQ(estrangeiro.Tomador.IdentificacaoTomador.DocEstrangeiro, "P123");
  EXPECT_EQ(estrangeiro.Tomador.Endereco.UF, "Buenos Aires");
  EXPECT_EQ(estrangeiro.Tomador.Endereco.xPais, "Argentina");
  EXPECT_EQ(estrangeiro.Tomador.Endereco.xMunicipio, "La Plata");
  EXPECT_EQ(estrangeiro.Tomador.Endereco.CodigoMunicipio, "");
}

// The lines' codes filled with zeros, their INSS left to "nf", the discount under either name.
TEST_F(LeituraIpm, LinesCodesAndTheInssOfTheNote) {
  const std::string lista =
      "<lista><codigo_item_lista_servico>107</codigo_item_lista_servico><codigo_atividade>6201501"
      "</codigo_atividade><unidade_quantidade>3</unidade_quantidade><unidade_valor_unitario>10,5"
      "</unidade_valor_unitario><valor_inss>4,00</valor_inss><ValorDescontoIncondicional>2,00"
      "</ValorDescontoIncondicional></lista>";
  TNFSe n = Ler("<nfse><itens>" + lista + lista + "</itens><nf><valor_total>63,00</valor_total></nf></nfse>");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(0);
  EXPECT_EQ(item.ItemListaServico, "0107");
  EXPECT_EQ(item.CodigoCnae, "006201501");
  EXPECT_DOUBLE_EQ(item.ValorTotal, 31.5);
  EXPECT_EQ(item.DescontoIncondicionado, 2);
  EXPECT_EQ(n.Servico.Valores.ValorInss, 0);  // "nf" has none: the lines' 8,00 is replaced

  n = Ler("<nfse><itens>" + lista + "</itens><nf><valor_inss>1,50</valor_inss></nf></nfse>");
  EXPECT_EQ(n.Servico.Valores.ValorInss, 1.5);
  // Without "nf" the lines' sum stays.
  n = Ler("<nfse><itens>" + lista + lista + "</itens></nfse>");
  EXPECT_EQ(n.Servico.Valores.ValorInss, 8);
}

// An NFS-e reply: cut before its HTML, its number, date and link.
TEST_F(LeituraIpm, AReplyWithAnHtmlTail) {
  const TNFSe n = Ler(
      "<retorno><nfse><nf><numero_nfse>321</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>14/12/2026"
      "</data_nfse><hora_nfse>10:20:30-03:00</hora_nfse><cod_verificador_autenticidade>ABC123"
      "</cod_verificador_autenticidade><link_nfse>https://ipm.example/nfse?a=1&amp;amp;b=2</link_nfse>"
      "<situacao_codigo_nfse>2</situacao_codigo_nfse></nf></nfse>"
      "<codigo_html><html><body><p>quebrado<br></body></html></codigo_html></retorno>");
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.SeriePrestacao, "1");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 10, 20, 30, 0));
  EXPECT_EQ(n.CodigoVerificacao, "ABC123");
  EXPECT_EQ(n.Link, "https://ipm.example/nfse?a=1&b=2");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);

  const TNFSe cancelada = Ler("<nfse><nf><numero>9</numero><situacao>C</situacao></nf></nfse>");
  EXPECT_EQ(cancelada.Numero, "9");
  EXPECT_EQ(cancelada.SituacaoNfse, TStatusNFSe::snCancelado);
}

// A TOM code, a date or an hour of the document that is none stops the reading naming it; an
// empty one reads as none.
TEST_F(LeituraIpm, AMunicipalityDateOrHourThatIsNoneStopsTheReading) {
  const struct {
    const char* xml;
    const char* erro;
  } casos[] = {
      {"<nfse><tomador><tipo>J</tipo><cidade>77A</cidade></tomador></nfse>",
       "Campo <tomador/cidade> com conteúdo inválido: \"77A\""},
      {"<nfse><prestador><cpfcnpj>1</cpfcnpj><cidade>1.5</cidade></prestador></nfse>",
       "Campo <prestador/cidade> com conteúdo inválido: \"1.5\""},
      {"<nfse><itens><lista><codigo_local_prestacao_servico>sede</codigo_local_prestacao_servico></lista>"
       "</itens></nfse>",
       "Campo <lista/codigo_local_prestacao_servico> com conteúdo inválido: \"sede\""},
      {"<nfse><nf><numero_nfse>1</numero_nfse><data_nfse>30/02/2026</data_nfse><hora_nfse>10:20:30</hora_nfse>"
       "</nf></nfse>",
       "Campo <nf/data_nfse> com conteúdo inválido: \"30/02/2026\""},
      {"<nfse><nf><numero_nfse>1</numero_nfse><data_nfse>14/12/2026</data_nfse><hora_nfse>manha</hora_nfse>"
       "</nf></nfse>",
       "Campo <nf/hora_nfse> com conteúdo inválido: \"manha\""},
      {"<nfse><tomador><tipo>J</tipo><cidade></cidade></tomador><nf><numero_nfse>1</numero_nfse>"
       "<data_nfse>14/12/2026</data_nfse><hora_nfse></hora_nfse></nf></nfse>",
       ""},
  };
  for (const auto& c : casos) EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(c.xml); }), c.erro) << c.xml;
  const TNFSe n = Ler(casos[5].xml);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "");
}

TEST_F(LeituraIpm, PaymentTermsReadBack) {
  const TNFSe n = Ler(
      "<nfse><forma_pagamento><tipo_pagamento>2</tipo_pagamento><parcelas><parcela><numero>1</numero>"
      "<valor>750,00</valor><data_vencimento>10/01/2027</data_vencimento></parcela><parcela><numero>2</numero>"
      "<valor>750,00</valor><data_vencimento>20/01/2027</data_vencimento></parcela></parcelas>"
      "</forma_pagamento></nfse>");
  EXPECT_EQ(n.CondicaoPagamento.Condicao, TnfseCondicaoPagamento::cpAPrazo);
  ASSERT_EQ(n.CondicaoPagamento.QtdParcela, 2);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(1)->Valor, 750);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(1)->DataVencimento, rtl::EncodeDate(2027, 1, 20));
}

TEST_F(LeituraIpm, AnEmptyTextAndATextWithoutRoot) {
  const struct {
    const char* texto;
    const char* erro;
  } casos[] = {
      {"", "Arquivo xml não carregado."},
      {"nenhum documento", "Arquivo xml vazio."},
      {"<?xml version=\"1.0\"?><!-- nada -->", "Arquivo xml vazio."},
  };
  for (const auto& c : casos) EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(c.texto); }), c.erro) << c.texto;
  // A text that does not parse raises the parser's own error.
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { Ler("<nfse><nf></nfse>"); }), "");
}

}  // namespace ipm_leitura
}  // namespace
}  // namespace orvo::nfse::teste
