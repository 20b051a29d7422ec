// Tests of the ABRASF 2.0x reader: returned NFS-e as municipalities send them (with and without
// prefixes, variant element names, cancellation and substitution), the RPS declaration, the values
// it derives, its errors, and the note's INI form read section by section.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;

// The declaration of a note: RPS 42 B, values as given, the parties.
std::string Declaracao(const std::string& valores, const std::string& extra = "") {
  return "<InfDeclaracaoPrestacaoServico Id=\"Dec_42B\"><Rps><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie>"
         "<Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-14</DataEmissao><Status>1</Status></Rps>"
         "<Competencia>2026-12-01</Competencia><Servico><Valores>" +
         valores +
         "</Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
         "<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio>"
         "<Discriminacao>Suporte;Dezembro &lt;10%</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
         "<ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>3550308</MunicipioIncidencia></Servico>"
         "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
         "</Prestador><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj>"
         "</IdentificacaoTomador><RazaoSocial>Maria da Silva</RazaoSocial><Endereco><Endereco>Avenida Paulista"
         "</Endereco><Numero>1000</Numero><Bairro>Bela Vista</Bairro><CodigoMunicipio>3550308</CodigoMunicipio>"
         "<Uf>SP</Uf><Cep>01310100</Cep></Endereco></TomadorServico>" +
         extra + "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>" +
         "</InfDeclaracaoPrestacaoServico>";
}

// A returned CompNfse: NFS-e 123 with its values, provider, generating body and declaration, then
// the cancellation and substitution groups given.
std::string CompNfse(const std::string& posNfse = "", const std::string& valoresNfse = "",
                     const std::string& valores = "<ValorServicos>1000.00</ValorServicos>") {
  return std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
         "\"><Nfse versao=\"2.04\"><InfNfse Id=\"NFSe123\"><Numero>123</Numero>"
         "<CodigoVerificacao>AB-12</CodigoVerificacao><DataEmissao>2026-12-14T10:31:05</DataEmissao>"
         "<UrlNfse>https://nfse.teste/?n=123&amp;amp;c=AB</UrlNfse>"
         "<ValoresNfse>" +
         valoresNfse +
         "</ValoresNfse><DescricaoCodigoTributacaoMunicípio>Suporte técnico</DescricaoCodigoTributacaoMunicípio>"
         "<ValorCredito>1.50</ValorCredito><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181"
         "</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador>"
         "<RazaoSocial>A &amp;amp; B</RazaoSocial><NomeFantasia>AB</NomeFantasia><Endereco><Endereco>Rua X"
         "</Endereco><Numero>1</Numero><Bairro>Centro</Bairro><CodigoMunicipio>3550308</CodigoMunicipio>"
         "<Cep>01001000</Cep></Endereco><Contato><Telefone>1133334444</Telefone><Email>a@b.com</Email></Contato>"
         "</PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
         "<DeclaracaoPrestacaoServico>" +
         Declaracao(valores) + "</DeclaracaoPrestacaoServico></InfNfse></Nfse>" + posNfse + "</CompNfse>";
}

const char* kCancelamento =
    "<NfseCancelamento><Confirmacao Id=\" C1 \"><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
    "<Numero>123</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
    "</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
    "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
    "<DataHora>2026-12-15T08:00:00</DataHora></Confirmacao></NfseCancelamento>";
const char* kSubstituicao =
    "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>124</NfseSubstituidora></SubstituicaoNfse>"
    "</NfseSubstituicao>";

class LeitorAbrasf2 : public ::testing::Test {
 protected:
  LeitorAbrasf2() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf2DeTeste>(&componente)) {
    municipios.SetText(kMunicipiosAbrasf);
  }
  std::unique_ptr<TNFSeR_ABRASFv2> Leitor(TNFSe& n, const std::string& arquivo) {
    auto leitor = std::make_unique<TNFSeR_ABRASFv2>(*provedor);
    leitor->NFSe = &n;
    leitor->IniParams = &municipios;
    leitor->Arquivo = arquivo;
    return leitor;
  }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    Leitor(n, xml)->LerXml();
    return n;
  }
  TNFSe LerIni(const std::string& ini, TNFSe n = TNFSe()) {
    Leitor(n, ini)->LerIni();
    return n;
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf2DeTeste> provedor;
  rtl::TMemIniFile municipios;
};

// ---- Returned NFS-e ------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, ReturnedNfseReadsItsOwnDataAndTheDeclaration) {
  const TNFSe n = Ler(CompNfse("", "<BaseCalculo>1000.00</BaseCalculo><Aliquota>0.02</Aliquota>"
                                   "<ValorIss>20.00</ValorIss><ValorLiquidoNfse>1000.00</ValorLiquidoNfse>"));
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.infNFSe.ID, "NFSe123");
  EXPECT_EQ(n.ChaveAcesso, "NFSe123") << "the identifier stands for a missing access key";
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.CodigoVerificacao, "AB-12");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 5, 0));
  EXPECT_EQ(n.Link, "https://nfse.teste/?n=123&c=AB");
  EXPECT_EQ(n.DescricaoCodigoTributacaoMunicipio, "Suporte técnico");
  EXPECT_DOUBLE_EQ(n.ValorCredito, 1.5);
  EXPECT_EQ(n.Prestador.RazaoSocial, "A & B");
  EXPECT_EQ(n.Prestador.NomeFantasia, "AB");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(n.Prestador.Endereco.UF, "SP") << "the table's state when none came";
  EXPECT_EQ(n.Prestador.Contato.Email, "a@b.com");
  EXPECT_EQ(n.OrgaoGerador.Uf, "SP");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2026, 12, 1));
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11144477735");
  EXPECT_EQ(n.Tomador.Endereco.UF, "SP");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Sao Paulo/SP");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nDezembro <10%");
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 2);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
}

TEST_F(LeitorAbrasf2, PrefixedAndPlainDocumentsReadEqual) {
  const std::string xml = CompNfse(kCancelamento);
  const TNFSe simples = Ler(xml);
  for (const char* prefixo : {"ns2", "ns3"}) {
    const TNFSe prefixado = Ler(ComPrefixo(xml, prefixo));
    EXPECT_EQ(prefixado.tpXML, TtpXML::txmlNFSe) << prefixo;
    EXPECT_EQ(prefixado.Numero, simples.Numero) << prefixo;
    EXPECT_EQ(prefixado.Prestador.RazaoSocial, simples.Prestador.RazaoSocial) << prefixo;
    EXPECT_EQ(prefixado.Tomador.Endereco.Endereco, simples.Tomador.Endereco.Endereco) << prefixo;
    EXPECT_DOUBLE_EQ(prefixado.Servico.Valores.ValorLiquidoNfse, simples.Servico.Valores.ValorLiquidoNfse);
    EXPECT_EQ(prefixado.NfseCancelamento.DataHora, simples.NfseCancelamento.DataHora) << prefixo;
    EXPECT_EQ(prefixado.SituacaoNfse, TStatusNFSe::snCancelado) << prefixo;
  }
  // A prefix outside the usual list hides the closing "InfNfse": the text reads as an RPS.
  const TNFSe outro = Ler(ComPrefixo(xml, "abc"));
  EXPECT_EQ(outro.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(outro.Numero, "");
}

TEST_F(LeitorAbrasf2, DocumentShapesAndVariantNames) {
  // A root that is "InfNfse" itself: an NFS-e of which nothing is read.
  const TNFSe inf = Ler("<InfNfse><Numero>9</Numero></InfNfse>");
  EXPECT_EQ(inf.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(inf.Numero, "");
  // A root "Nfse" reads its data but no cancellation.
  const TNFSe nfse = Ler("<Nfse><InfNfse><Numero>9</Numero><LinkNota>http://x/?a=1&amp;amp;b=2</LinkNota>"
                         "<NumeroRps>77</NumeroRps></InfNfse><NfseCancelamento/></Nfse>");
  EXPECT_EQ(nfse.Numero, "9");
  EXPECT_EQ(nfse.Link, "http://x/?a=1&b=2");
  EXPECT_EQ(nfse.IdentificacaoRps.Numero, "77");
  // Letter case counts: "UF" is not the state, "Logradouro" stands for a missing street.
  const TNFSe rps = Ler(std::string("<Rps xmlns=\"") + kNsAbrasf2 + "\">" +
                        Declaracao("<ValorServicos>10</ValorServicos>") + "</Rps>");
  EXPECT_EQ(rps.Tomador.Endereco.UF, "SP");
  std::string semUf = std::regex_replace(Declaracao("<ValorServicos>10</ValorServicos>"),
                                         std::regex("<Uf>SP</Uf>"), "<UF>RJ</UF>");
  semUf = std::regex_replace(semUf, std::regex("<CodigoMunicipio>3550308</CodigoMunicipio><UF>"), "<UF>");
  semUf = std::regex_replace(semUf, std::regex("<Endereco>Avenida Paulista</Endereco>"),
                             "<Logradouro>Avenida Paulista</Logradouro>");
  const TNFSe taker = Ler(semUf);
  EXPECT_EQ(taker.Tomador.Endereco.UF, "");
  EXPECT_EQ(taker.Tomador.Endereco.Endereco, "Avenida Paulista");
  EXPECT_EQ(taker.tpXML, TtpXML::txmlRPS);
  // A municipality the table lacks gives no name, not a lone "/".
  const TNFSe fora = Ler(std::regex_replace(Declaracao("<ValorServicos>10</ValorServicos>"),
                                            std::regex("3550308"), "9999999"));
  EXPECT_EQ(fora.Servico.CodigoMunicipio, "9999999");
  EXPECT_EQ(fora.Servico.MunicipioPrestacaoServico, "");
  EXPECT_EQ(fora.Servico.xMunicipioIncidencia, "");
  EXPECT_EQ(rps.Servico.xMunicipioIncidencia, "Sao Paulo/SP");
}

TEST_F(LeitorAbrasf2, SituationOfCancellationAndSubstitution) {
  struct Caso {
    const char* nome;
    std::string grupos;
    TStatusNFSe situacao;
  };
  const Caso casos[] = {
      {"none", "", TStatusNFSe::snNormal},
      {"cancelled", kCancelamento, TStatusNFSe::snCancelado},
      {"replaced", kSubstituicao, TStatusNFSe::snSubstituido},
      {"cancelled and replaced", std::string(kCancelamento) + kSubstituicao, TStatusNFSe::snSubstituido},
      {"only the confirmation's own date",
       "<NfseCancelamento><Confirmacao><InfConfirmacaoCancelamento><Sucesso>TRUE</Sucesso>"
       "<DataHora>2026-12-15T08:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>",
       TStatusNFSe::snCancelado},
  };
  for (const Caso& c : casos) {
    const TNFSe n = Ler(CompNfse(c.grupos));
    EXPECT_EQ(n.SituacaoNfse, c.situacao) << c.nome;
  }
  const TNFSe cancelada = Ler(CompNfse(kCancelamento));
  EXPECT_EQ(cancelada.NfseCancelamento.ID, "C1");
  EXPECT_EQ(cancelada.NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(cancelada.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(cancelada.NfseCancelamento.DataHora, rtl::EncodeDateTime(2026, 12, 15, 8, 0, 0, 0));
  const TNFSe soInf = Ler(CompNfse(casos[4].grupos));
  EXPECT_EQ(soInf.NfseCancelamento.DataHora, 0) << "replaced by the confirmation's missing date";
  EXPECT_TRUE(soInf.NfseCancelamento.Sucesso);
  EXPECT_EQ(Ler(CompNfse(kSubstituicao)).NfseSubstituidora, "124");
}

// ---- Values -------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, DerivedValuesOfTheDeclaration) {
  struct Caso {
    const char* nome;
    const char* liquido;  // the document's net value element, if any
    double esperado;
  };
  const Caso casos[] = {
      {"no net value", "", 180},
      {"smaller net value stays", "<ValorLiquidoNfse>170.00</ValorLiquidoNfse>", 170},
      {"larger net value recomputed", "<ValorLiquidoNfse>190.00</ValorLiquidoNfse>", 180},
  };
  for (const Caso& c : casos) {
    std::string decl = Declaracao(std::string("<ValorServicos>200.00</ValorServicos><ValorIr>3.00</ValorIr>"
                                              "<ValorCsll>2.00</ValorCsll><ValorIss>10.00</ValorIss>") +
                                  c.liquido + "<DescontoCondicionado>5.00</DescontoCondicionado>");
    decl = std::regex_replace(decl, std::regex("<IssRetido>2</IssRetido>"), "<IssRetido>1</IssRetido>");
    const TNFSe n = Ler(decl);
    const TValores& v = n.Servico.Valores;
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, 10) << c.nome;
    EXPECT_DOUBLE_EQ(v.ValorIss, 0) << c.nome;
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, 5) << c.nome;
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, c.esperado) << c.nome;
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 195) << c.nome;
  }
  // Not retained: the ISS stays, nothing withheld.
  const TNFSe normal = Ler(Declaracao("<ValorServicos>200.00</ValorServicos><ValorIss>10.00</ValorIss>"
                                      "<ValorTTS>3.00</ValorTTS>"));
  EXPECT_DOUBLE_EQ(normal.Servico.Valores.ValorIss, 10);
  EXPECT_DOUBLE_EQ(normal.Servico.Valores.ValorIssRetido, 0);
  EXPECT_DOUBLE_EQ(normal.Servico.Valores.ValorTotalNotaFiscal, 203) << "the tourist tax is added";
}

TEST_F(LeitorAbrasf2, IssRateBecomesAPercentageFederalRatesStayAsRead) {
  struct Caso {
    const char* aliquota;
    double esperado;
  };
  for (const Caso& c : {Caso{"0.02", 2}, Caso{"3", 3}, Caso{"0.25", 25}, Caso{"0.5", 50}, Caso{"5.0000", 5}}) {
    const TNFSe n = Ler(Declaracao(std::string("<ValorServicos>10</ValorServicos><AliquotaPis>0.65</AliquotaPis>"
                                               "<Aliquota>") +
                                   c.aliquota + "</Aliquota>"));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, c.esperado) << c.aliquota;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaPis, 0.65) << c.aliquota;
  }
}

TEST_F(LeitorAbrasf2, NfseValuesStandOverTheDeclaration) {
  const TNFSe n = Ler(CompNfse("", "<ValorIss>30.00</ValorIss><ValorLiquidoNfse>950.00</ValorLiquidoNfse>",
                               "<ValorIss>20.00</ValorIss>"));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 950) << "seeded from the NFS-e's net value";
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 30);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 950);
}

TEST_F(LeitorAbrasf2, ListedServicesBecomeItems) {
  const std::string lista =
      "<ListaServicos><Servico><Valores><ValorServicos>100.00</ValorServicos><Aliquota>0.02</Aliquota></Valores>"
      "<IssRetido>2</IssRetido><ItemListaServico>0107</ItemListaServico><CodigoTributacaoMunicipio>A1"
      "</CodigoTributacaoMunicipio><Discriminacao>Um;dois</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
      "</Servico><Servico><Valores><ValorServicos>50.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
      "<ItemListaServico>0108</ItemListaServico><CodigoTributacaoMunicipio>B2</CodigoTributacaoMunicipio>"
      "<Discriminacao>Tres</Discriminacao><CodigoMunicipio>3304557</CodigoMunicipio><NumeroProcesso>P2"
      "</NumeroProcesso></Servico></ListaServicos>";
  std::string decl = Declaracao("<ValorServicos>150</ValorServicos>");
  // The list stands after the RPS; the note has no service group of its own here.
  decl = std::regex_replace(decl, std::regex("<Servico>.*</Servico>"), "");
  decl = std::regex_replace(decl, std::regex("</Rps>"), "</Rps>" + lista);
  const TNFSe n = Ler(decl);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& a = *n.Servico.ItemServico.Items(0);
  const TItemServicoCollectionItem& b = *n.Servico.ItemServico.Items(1);
  EXPECT_DOUBLE_EQ(a.Quantidade, 1);
  EXPECT_DOUBLE_EQ(a.ValorUnitario, 100);
  EXPECT_DOUBLE_EQ(a.ValorTotal, 100);
  EXPECT_DOUBLE_EQ(a.Aliquota, 2);
  EXPECT_EQ(a.Descricao, "Um\r\ndois");
  EXPECT_DOUBLE_EQ(b.Quantidade, 1);
  EXPECT_DOUBLE_EQ(b.ValorUnitario, 50);
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "B2");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3304557");
  EXPECT_EQ(n.Servico.NumeroProcesso, "P2");
}

TEST_F(LeitorAbrasf2, ForeignTakerAddressMarksTheState) {
  struct Caso {
    const char* pais;
    const char* uf;
  };
  for (const Caso& c : {Caso{"0639", "EX"}, Caso{"1058", "SP"}, Caso{"0", "SP"}}) {
    std::string decl = Declaracao("<ValorServicos>10</ValorServicos>");
    decl = std::regex_replace(decl, std::regex("</Endereco></TomadorServico>"),
                              std::string("</Endereco><EnderecoExterior><CodigoPais>") + c.pais +
                                  "</CodigoPais><EnderecoCompletoExterior>Calle 1</EnderecoCompletoExterior>"
                                  "</EnderecoExterior></TomadorServico>");
    const TNFSe n = Ler(decl);
    EXPECT_EQ(n.Tomador.Endereco.UF, c.uf) << c.pais;
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "Calle 1") << c.pais;
  }
}

// ---- Errors ----------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, ErrorsKeepWhatWasRead) {
  TNFSe n;
  EXPECT_EQ(ExceptionMessage([&] { Leitor(n, "")->LerXml(); }), "Arquivo xml não carregado.");
  try {
    Leitor(n, "")->LerXml();
  } catch (const EOrvoNFSeException&) {
    ADD_FAILURE() << "a plain run-time error, not the component's";
  } catch (const std::runtime_error&) {
  }

  std::string decl = Declaracao("<ValorServicos>10</ValorServicos>",
                                "<RegimeEspecialTributacao>1</RegimeEspecialTributacao>"
                                "<NaturezaOperacao>77</NaturezaOperacao>");
  auto leitor = Leitor(n, decl);
  EXPECT_EQ(ExceptionMessage([&] { leitor->LerXml(); }), "Valor string inválido para TnfseNaturezaOperacao: 77");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "42") << "what came before stays";
  EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);

  EXPECT_EQ(Ler(Declaracao("<ValorServicos>10</ValorServicos>")).NaturezaOperacao, TnfseNaturezaOperacao::noNenhum);
}

// A number, date or code whose text is none of its type or of the provider's table stops the
// reading naming the field, where it used to read as 0, no date or the table's first code.
TEST_F(LeitorAbrasf2, AFieldThatIsNoValueOfItsTypeStopsTheReadingNamingIt) {
  const std::string nota =
      CompNfse(kCancelamento, "<BaseCalculo>1000.00</BaseCalculo><Aliquota>0.02</Aliquota><ValorIss>20.00</ValorIss>");
  const struct {
    const char* de;
    const char* para;
    const char* erro;
  } casos[] = {
      {"<ValorServicos>1000.00<", "<ValorServicos>1O00.00<", "Campo <Valores/ValorServicos> com conteúdo inválido: \"1O00.00\""},
      {"<ValorIss>20.00<", "<ValorIss>R$ 20<", "Campo <ValoresNfse/ValorIss> com conteúdo inválido: \"R$ 20\""},
      {"<Aliquota>0.02<", "<Aliquota>nan<", "Campo <ValoresNfse/Aliquota> com conteúdo inválido: \"nan\""},
      {"<DataEmissao>2026-12-14T10:31:05<", "<DataEmissao>14 de dezembro<",
       "Campo <InfNfse/DataEmissao> com conteúdo inválido: \"14 de dezembro\""},
      {"<Competencia>2026-12-01<", "<Competencia>2026-13-01<",
       "Campo <InfDeclaracaoPrestacaoServico/Competencia> com conteúdo inválido: \"2026-13-01\""},
      {"<DataHora>2026-12-15T08:00:00<", "<DataHora>ontem<", "Campo <Confirmacao/DataHora> com conteúdo inválido: \"ontem\""},
      {"<MunicipioIncidencia>3550308<", "<MunicipioIncidencia>355O308<",
       "Campo <Servico/MunicipioIncidencia> com conteúdo inválido: \"355O308\""},
      // The service's municipality, whose name the table gives, where it used to read as no name.
      {"<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>",
       "<CodigoMunicipio>São Paulo</CodigoMunicipio><ExigibilidadeISS>",
       "Campo <Servico/CodigoMunicipio> com conteúdo inválido: \"São Paulo\""},
      {"<Tipo>1<", "<Tipo>9<", "Campo <IdentificacaoRps/Tipo> com conteúdo inválido: \"9\""},
      {"<Status>1<", "<Status>3<", "Campo <Rps/Status> com conteúdo inválido: \"3\""},
      {"<IssRetido>2<", "<IssRetido>N<", "Campo <Servico/IssRetido> com conteúdo inválido: \"N\""},
      {"<ExigibilidadeISS>1<", "<ExigibilidadeISS>0<", "Campo <Servico/ExigibilidadeISS> com conteúdo inválido: \"0\""},
      {"<OptanteSimplesNacional>2<", "<OptanteSimplesNacional>S<",
       "Campo <InfDeclaracaoPrestacaoServico/OptanteSimplesNacional> com conteúdo inválido: \"S\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    std::string xml = nota;
    const size_t p = xml.find(c.de);
    ASSERT_NE(p, std::string::npos);
    xml.replace(p, std::string(c.de).size(), c.para);
    TNFSe n;
    EXPECT_EQ(ExceptionMessage([&] { Leitor(n, xml)->LerXml(); }), c.erro);
  }

  // Written loosely, the same values read as written tidily; empty fields are no value.
  const TNFSe folgada = Ler(CompNfse("", "<BaseCalculo> 1000,00 </BaseCalculo><Aliquota>0,02</Aliquota><ValorIss/>",
                                     "<ValorServicos> 1000,50 </ValorServicos><ValorDeducoes></ValorDeducoes>"));
  EXPECT_DOUBLE_EQ(folgada.Servico.Valores.ValorServicos, 1000.5);
  EXPECT_DOUBLE_EQ(folgada.Servico.Valores.BaseCalculo, 1000);
  EXPECT_DOUBLE_EQ(folgada.Servico.Valores.ValorDeducoes, 0);
  std::string comFuso = CompNfse();
  comFuso.replace(comFuso.find("2026-12-14T10:31:05"), 19, "2026-12-14T10:31:05-03:00");
  EXPECT_EQ(Ler(comFuso).DataEmissao, Ler(CompNfse()).DataEmissao);
}

TEST_F(LeitorAbrasf2, WrittenRpsReadsBack) {
  TNFSe escrita;
  PreencherNotaAbrasf2(escrita);
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*provedor);
  escritor->NFSe = &escrita;
  escritor->IniParams = &municipios;
  escritor->VersaoNFSe = TVersaoNFSe::ve203;
  escritor->GerarXml();
  const TNFSe lida = Ler(escritor->Document().Xml());
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(lida.RpsSubstituido.Numero, "41");
  EXPECT_EQ(lida.Competencia, escrita.Competencia);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "11144477735");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, "01310100");
  EXPECT_EQ(lida.Intermediario.CodigoMunicipio, "3550308");
  EXPECT_EQ(lida.ConstrucaoCivil.Art, "ART9");
  EXPECT_EQ(lida.RegimeEspecialTributacao, escrita.RegimeEspecialTributacao);
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte tecnico\r\nDezembro");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorDeducoes, 7.5);
  EXPECT_EQ(lida.Servico.ExigibilidadeISS, escrita.Servico.ExigibilidadeISS);
}

// ---- INI form ----------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, IniKindOfDocument) {
  struct Caso {
    const char* secao;
    TtpXML tipo;
    const char* numero;
  };
  const Caso casos[] = {
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=55\nCodigoVerificacao=X1\nStatusNFSe=2\n", TtpXML::txmlNFSe, "55"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSe\nNumero=55\n", TtpXML::txmlNFSe, "55"},
      {"[IdentificacaoNFSe]\nTipoXML=RPS\nNumero=55\n", TtpXML::txmlRPS, "antes"},
      {"[IdentificacaoNFSe]\nTipoXML=\nNumero=55\n", TtpXML::txmlRPS, "antes"},
      {"[Prestador]\nCNPJ=1\n", TtpXML::txmlNFSe, "antes"},
  };
  for (const Caso& c : casos) {
    TNFSe antes;
    antes.Numero = "antes";
    antes.tpXML = TtpXML::txmlNFSe;
    const TNFSe n = LerIni(c.secao, antes);
    EXPECT_EQ(n.tpXML, c.tipo) << c.secao;
    EXPECT_EQ(n.Numero, c.numero) << c.secao;
  }
  const TNFSe n = LerIni(casos[0].secao);
  EXPECT_EQ(n.CodigoVerificacao, "X1");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
}

TEST_F(LeitorAbrasf2, IniWithoutRpsSectionEmptiesTheRpsFields) {
  TNFSe antes;
  PreencherNotaAbrasf2(antes);
  antes.DataPagamento = rtl::EncodeDate(2026, 12, 20);
  antes.PercentualCargaTributaria = 12;
  const TNFSe n = LerIni("[Prestador]\nCNPJ=11222333000181\n", antes);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "");
  EXPECT_EQ(n.DataEmissao, 0);
  EXPECT_EQ(n.Competencia, 0);
  EXPECT_EQ(n.PercentualCargaTributaria, 0);
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::noNenhum);
  EXPECT_EQ(n.DataPagamento, rtl::EncodeDate(2026, 12, 20));
  EXPECT_EQ(n.Tomador.RazaoSocial, "Maria da Silva") << "a missing section leaves its fields";
}

TEST_F(LeitorAbrasf2, IniSectionsAndKeys) {
  const TNFSe n = LerIni(
      "[identificacaorps]\nnumero=7\nserie=A\nnaturezaoperacao=1\nOutrasInformacoes=a;b\n"
      "[prestador]\ncnpjcpf=11222333000181\nRegimeEspTrib=1\n"
      "[Servico]\ncClassTrib=000001\nCodigoMunicipio=3550308\nDiscriminacao=x\n"
      "[Itens001]\nDescricao=Um\nValorUnitario=10,5\nAliquota=0,02\n[Itens003]\nDescricao=Tres\n"
      "[Valores]\nValorServicos=100,00\nISSRetido=1\n");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "7") << "lower-case names";
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181") << "the writer's key is read";
  EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
  EXPECT_EQ(n.Servico.cClassTrib, "000001");
  EXPECT_EQ(n.Servico.CodigoMunicipioLocalPrestacao, 3550308);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1) << "the list ends at the first missing number";
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorUnitario, 10.5);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->Aliquota, 0.02) << "rates as written";
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 0) << "nothing derived";

  struct Caso {
    const char* servico;
    const char* cClassTrib;
    int localPrestacao;
  };
  for (const Caso& c : {Caso{"[Servico]\nCClassTribReg=200\ncClassTrib=100\nCodigoMunicipio=33a\n", "200", 0},
                        Caso{"[Servico]\ncClassTrib=100\nCodigoMunicipio=3304557\n", "100", 3304557}}) {
    const TNFSe s = LerIni(c.servico);
    EXPECT_EQ(s.Servico.cClassTrib, c.cClassTrib) << c.servico;
    EXPECT_EQ(s.Servico.CodigoMunicipioLocalPrestacao, c.localPrestacao) << c.servico;
  }
  // The explicit key wins over the writer's.
  EXPECT_EQ(LerIni("[Prestador]\nCNPJ=1\nCNPJCPF=2\n").Prestador.IdentificacaoPrestador.CpfCnpj, "1");
  EXPECT_EQ(ExceptionMessage([&] { LerIni("[IdentificacaoRps]\nNaturezaOperacao=77\n"); }),
            "Valor string inválido para TnfseNaturezaOperacao: 77");
}

// The payment date, read only when given: one that is no date stops the reading naming it, never
// no date in its place; a blank one leaves the note's, a date reads as itself.
TEST_F(LeitorAbrasf2, APaymentDateOfTheIniThatIsNoneIsRefused) {
  for (const char* data : {"31/02/2026", "amanha"}) {
    EXPECT_EQ(ExceptionMessage([&] { LerIni(std::string("[IdentificacaoRps]\nNumero=7\nDataPagamento=") + data + "\n"); }),
              std::string("[IdentificacaoRps] DataPagamento=\"") + data + "\": não é uma data válida");
  }
  TNFSe antes;
  antes.DataPagamento = rtl::EncodeDate(2026, 12, 20);
  EXPECT_EQ(LerIni("[IdentificacaoRps]\nNumero=7\nDataPagamento= \n", antes).DataPagamento, rtl::EncodeDate(2026, 12, 20));
  EXPECT_EQ(LerIni("[IdentificacaoRps]\nNumero=7\nDataPagamento=05/01/2027\n").DataPagamento, rtl::EncodeDate(2027, 1, 5));
}

TEST_F(LeitorAbrasf2, WrittenIniFileRestoresTheRps) {
  TNFSe escrita;
  PreencherNotaAbrasf2(escrita);
  escrita.DataEmissaoRps = escrita.DataEmissao;
  escrita.OutrasInformacoes = "linha 1\r\nlinha 2";
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*provedor);
  escritor->NFSe = &escrita;
  escritor->IniParams = &municipios;
  const std::string ini = escritor->GerarIni();
  TempDir pasta;
  const std::filesystem::path arquivo = pasta.path() / "nota.ini";
  std::ofstream(arquivo) << ini;

  const TNFSe n = LerIni(arquivo.string());
  EXPECT_EQ(n.IdentificacaoRps.Numero, escrita.IdentificacaoRps.Numero);
  EXPECT_EQ(n.IdentificacaoRps.Serie, escrita.IdentificacaoRps.Serie);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, escrita.IdentificacaoRps.Tipo);
  EXPECT_EQ(n.DataEmissaoRps, escrita.DataEmissaoRps);
  EXPECT_EQ(n.Competencia, escrita.Competencia);
  EXPECT_EQ(n.StatusRps, escrita.StatusRps);
  EXPECT_EQ(n.OutrasInformacoes, escrita.OutrasInformacoes);
  EXPECT_EQ(n.RpsSubstituido.Numero, escrita.RpsSubstituido.Numero);
  EXPECT_EQ(n.RpsSubstituido.Serie, escrita.RpsSubstituido.Serie);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, escrita.Prestador.IdentificacaoPrestador.CpfCnpj);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal,
            escrita.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  EXPECT_EQ(n.RegimeEspecialTributacao, escrita.RegimeEspecialTributacao);
  EXPECT_EQ(n.OptanteSimplesNacional, escrita.OptanteSimplesNacional);
  EXPECT_EQ(n.IncentivadorCultural, escrita.IncentivadorCultural);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, escrita.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoMunicipal,
            escrita.Tomador.IdentificacaoTomador.InscricaoMunicipal);
  EXPECT_EQ(n.Tomador.RazaoSocial, escrita.Tomador.RazaoSocial);
  EXPECT_EQ(n.Tomador.Endereco.Endereco, escrita.Tomador.Endereco.Endereco);
  EXPECT_EQ(n.Tomador.Endereco.Numero, escrita.Tomador.Endereco.Numero);
  EXPECT_EQ(n.Tomador.Endereco.Complemento, escrita.Tomador.Endereco.Complemento);
  EXPECT_EQ(n.Tomador.Endereco.Bairro, escrita.Tomador.Endereco.Bairro);
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, escrita.Tomador.Endereco.CodigoMunicipio);
  EXPECT_EQ(n.Tomador.Endereco.UF, escrita.Tomador.Endereco.UF);
  EXPECT_EQ(n.Tomador.Endereco.CEP, escrita.Tomador.Endereco.CEP);
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, escrita.Tomador.Endereco.CodigoPais);
  EXPECT_EQ(n.Tomador.Contato.Telefone, escrita.Tomador.Contato.Telefone);
  EXPECT_EQ(n.Tomador.Contato.Email, escrita.Tomador.Contato.Email);
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, escrita.Intermediario.Identificacao.CpfCnpj);
  EXPECT_EQ(n.Intermediario.RazaoSocial, escrita.Intermediario.RazaoSocial);
  EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, escrita.ConstrucaoCivil.CodigoObra);
  EXPECT_EQ(n.ConstrucaoCivil.Art, escrita.ConstrucaoCivil.Art);
  // The note's INI writer carries the service in an item made from the service data.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(0);
  EXPECT_EQ(item.Descricao, escrita.Servico.Discriminacao);
  EXPECT_EQ(item.ItemListaServico, escrita.Servico.ItemListaServico);
}

}  // namespace
}  // namespace orvo::nfse::teste
