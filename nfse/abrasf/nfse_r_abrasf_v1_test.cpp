// Tests of the ABRASF 1.00 reader: returned NFS-e with and without prefixes and wrappers, the
// values it recomputes, cancellation and substitution, a bare body, the RPS, the replies of a
// municipality on the same layout, its errors, and the note's INI form.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "nfse/abrasf/nfse_abrasf_v1_test_support.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;

const char* kValoresPadrao =
    "<ValorServicos>300.00</ValorServicos><ValorInss>9.00</ValorInss><IssRetido>1</IssRetido>"
    "<ValorIss>15.00</ValorIss><OutrasRetencoes>1.00</OutrasRetencoes><Aliquota>0.03</Aliquota>"
    "<DescontoCondicionado>10.00</DescontoCondicionado><ValorLiquidoNfse>5.00</ValorLiquidoNfse>";

// The body of NFS-e 77: values as given, the provider, a taker whose CNPJ lost its leading zero.
std::string CorpoNfse(const std::string& valores = kValoresPadrao) {
  return "<Numero>77</Numero><CodigoVerificacao>XY-9</CodigoVerificacao>"
         "<DataEmissao>2026-12-14T09:15:30</DataEmissao><IdentificacaoRps><Numero>15</Numero><Serie>U</Serie>"
         "<Tipo>1</Tipo></IdentificacaoRps><DataEmissaoRps>2026-12-14T09:00:00</DataEmissaoRps>"
         "<NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
         "<IncentivadorCultural>2</IncentivadorCultural><Competencia>2026-12-01</Competencia>"
         "<OutrasInformacoes>Linha 1;Linha 2</OutrasInformacoes><Servico><Valores>" +
         valores +
         "</Valores><ItemListaServico>0107</ItemListaServico><CodigoTributacaoMunicipio>010700"
         "</CodigoTributacaoMunicipio><Discriminacao>Suporte;Dezembro</Discriminacao>"
         "<CodigoMunicipio>3304557</CodigoMunicipio></Servico><ValorCredito>2.50</ValorCredito>"
         "<PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345"
         "</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>A &amp;amp; B</RazaoSocial>"
         "<Endereco><Endereco>Rua X</Endereco><Cidade>3550308</Cidade><Cep>01001000</Cep></Endereco>"
         "</PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj><Cnpj>1444777000161</Cnpj>"
         "</CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial></TomadorServico>"
         "<OrgaoGerador><CodigoMunicipio>3304557</CodigoMunicipio><Uf>RJ</Uf></OrgaoGerador>";
}

std::string CompNfse(const std::string& depois = "", const std::string& valores = kValoresPadrao) {
  return std::string("<CompNfse xmlns=\"") + kNsAbrasf1 + "\"><Nfse><InfNfse Id=\"N77\">" + CorpoNfse(valores) +
         "</InfNfse></Nfse>" + depois + "</CompNfse>";
}

const char* kSubstituicao =
    "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>78</NfseSubstituidora></SubstituicaoNfse>"
    "</NfseSubstituicao>";

class LeitorAbrasf1 : public ::testing::Test {
 protected:
  LeitorAbrasf1() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf1DeTeste>(&componente)) {
    municipios.SetText(kMunicipiosAbrasf);
  }
  std::unique_ptr<TNFSeR_ABRASFv1> Leitor(TNFSe& n, const std::string& arquivo) {
    auto leitor = std::make_unique<TNFSeR_ABRASFv1>(*provedor);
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
  std::shared_ptr<TProvedorAbrasf1DeTeste> provedor;
  rtl::TMemIniFile municipios;
};

// ---- Returned NFS-e ------------------------------------------------------------------------------

TEST_F(LeitorAbrasf1, ReturnedNfseReadsItsBodyAndParties) {
  const TNFSe n = Ler(CompNfse());
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.infNFSe.ID, "N77");
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.CodigoVerificacao, "XY-9");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 9, 15, 30, 0));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2026, 12, 14, 9, 0, 0, 0));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "U");
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2026, 12, 1));
  EXPECT_EQ(n.OutrasInformacoes, "Linha 1\r\nLinha 2");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nDezembro");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3304557);
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Rio de Janeiro/RJ");
  EXPECT_DOUBLE_EQ(n.ValorCredito, 2.5);
  EXPECT_EQ(n.Prestador.RazaoSocial, "A & B");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, "3550308") << "\"Cidade\" stands for the code";
  EXPECT_EQ(n.Prestador.Endereco.UF, "SP") << "state from the municipality table";
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "01444777000161") << "13 digits gain the leading zero";
  EXPECT_EQ(n.OrgaoGerador.Uf, "RJ");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
}

TEST_F(LeitorAbrasf1, ValuesAreRecomputedFromTheirParts) {
  struct Caso {
    std::string valores;
    double retido, federais, liquido, total, iss, aliquota;
  };
  for (const Caso& c : {
           Caso{kValoresPadrao, 15, 9, 265, 290, 15, 3},
           Caso{"<ValorServicos>100</ValorServicos><ValorPis>0.65</ValorPis><ValorCofins>3</ValorCofins>"
                "<IssRetido>2</IssRetido><DescontoIncondicionado>10</DescontoIncondicionado>"
                "<ValorLiquidoNfse>999</ValorLiquidoNfse><Aliquota>5.00</Aliquota>",
                0, 3.65, 86.35, 90, 0, 5},
           Caso{"<ValorServicos>100</ValorServicos><IssRetido>2</IssRetido><ValorIss>5</ValorIss>", 0, 0, 100, 100, 5,
                0},
           Caso{"<ValorServicos>100</ValorServicos><IssRetido>1</IssRetido><ValorIss>5</ValorIss>"
                "<ValorIssRetido>4</ValorIssRetido>",
                4, 0, 96, 100, 5, 0},
       }) {
    const TValores v = Ler(CompNfse("", c.valores)).Servico.Valores;
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, c.retido) << c.valores;
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, c.federais) << c.valores;
    EXPECT_NEAR(v.ValorLiquidoNfse, c.liquido, 1e-9) << c.valores;
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, c.total) << c.valores;
    EXPECT_DOUBLE_EQ(v.ValorIss, c.iss) << "the ISS stays beside the retained one: " << c.valores;
    EXPECT_DOUBLE_EQ(v.Aliquota, c.aliquota) << c.valores;
  }
  EXPECT_EQ(Ler(CompNfse()).TipoRecolhimento, "1 - Sim");
}

TEST_F(LeitorAbrasf1, PrefixedAndWrappedRepliesReadLikePlainOnes) {
  const TNFSe simples = Ler(CompNfse(kSubstituicao));
  const std::string interno = CompNfse(kSubstituicao).substr(std::string("<CompNfse xmlns=\"").size() +
                                                             std::string(kNsAbrasf1).size() + 2);
  const std::string semRaiz = interno.substr(0, interno.size() - std::string("</CompNfse>").size());
  for (const std::string& xml : {
           ComPrefixo(CompNfse(kSubstituicao), "ns2"),
           std::string("<CompNfse xmlns=\"") + kNsAbrasf1 + "\"><tcCompNfse>" + semRaiz + "</tcCompNfse></CompNfse>",
           std::string("<CompNfse xmlns=\"") + kNsAbrasf1 + "\"><ComplNfse>" + semRaiz + "</ComplNfse></CompNfse>",
           ComPrefixo(std::string("<CompNfse xmlns=\"") + kNsAbrasf1 + "\"><tcCompNfse>" + semRaiz +
                          "</tcCompNfse></CompNfse>",
                      "nfse"),
       }) {
    const TNFSe n = Ler(xml);
    EXPECT_EQ(n.Numero, simples.Numero) << xml;
    EXPECT_EQ(n.CodigoVerificacao, simples.CodigoVerificacao) << xml;
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, simples.Tomador.IdentificacaoTomador.CpfCnpj) << xml;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, simples.Servico.Valores.ValorLiquidoNfse) << xml;
    EXPECT_EQ(n.NfseSubstituidora, "78") << xml;
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snSubstituido) << xml;
  }
}

TEST_F(LeitorAbrasf1, CancellationBySeveralShapesAndSubstitutionWins) {
  const std::string pedido =
      "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero><Cnpj>11222333000181</Cnpj>"
      "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3304557</CodigoMunicipio>"
      "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
  const rtl::TDateTime quando = rtl::EncodeDateTime(2026, 12, 15, 8, 0, 0, 0);
  struct Caso {
    std::string grupo;
    TStatusNFSe situacao;
    bool sucesso;
  };
  for (const Caso& c : {
           Caso{"<NfseCancelamento><Confirmacao>" + pedido +
                    "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2026-12-15T08:00:00</DataHora>"
                    "</InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>",
                TStatusNFSe::snCancelado, true},
           Caso{"<NfseCancelamento><Confirmacao>" + pedido +
                    "<DataHoraCancelamento>2026-12-15T08:00:00</DataHoraCancelamento></Confirmacao></NfseCancelamento>",
                TStatusNFSe::snCancelado, false},
           Caso{"<CancelamentoNfse><ConfirmacaoCancelamento>" + pedido +
                    "<Datahora>2026-12-15T08:00:00</Datahora></ConfirmacaoCancelamento></CancelamentoNfse>",
                TStatusNFSe::snCancelado, false},
           Caso{"<NfseCancelamento><Confirmacao>" + pedido +
                    "<DataHora>2026-12-15T08:00:00</DataHora></Confirmacao></NfseCancelamento>" + kSubstituicao,
                TStatusNFSe::snSubstituido, false},
       }) {
    const TNFSe n = Ler(CompNfse(c.grupo));
    EXPECT_EQ(n.SituacaoNfse, c.situacao) << c.grupo;
    EXPECT_EQ(n.NfseCancelamento.DataHora, quando) << c.grupo;
    EXPECT_EQ(n.NfseCancelamento.Sucesso, c.sucesso) << c.grupo;
    EXPECT_EQ(n.NfseCancelamento.Pedido.IdentificacaoNfse.Numero, "77") << c.grupo;
    EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2") << c.grupo;
  }
}

TEST_F(LeitorAbrasf1, BareBodyFillsTheNoteButNotItsNumbers) {
  const TNFSe n = Ler(std::string("<InfNfse xmlns=\"") + kNsAbrasf1 + "\">" + CorpoNfse() + "</InfNfse>");
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.Numero, "");
  EXPECT_EQ(n.CodigoVerificacao, "");
  EXPECT_EQ(n.DataEmissao, 0);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 265);
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2026, 12, 14, 9, 0, 0, 0));
}

TEST_F(LeitorAbrasf1, BodyWithoutProviderDocumentKeepsWhatItHolds) {
  const std::string semDocumento =
      std::regex_replace(CorpoNfse(), std::regex("<Cnpj>11222333000181</Cnpj>"), std::string());
  // An "InfNfse" body: read once, nothing emptied afterwards.
  const TNFSe corpo = Ler(std::string("<CompNfse><Nfse><InfNfse>") + semDocumento + "</InfNfse></Nfse></CompNfse>");
  EXPECT_EQ(corpo.Numero, "77");
  EXPECT_EQ(corpo.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(corpo.Competencia, rtl::EncodeDate(2026, 12, 1));
  EXPECT_EQ(corpo.OutrasInformacoes, "Linha 1\r\nLinha 2");
  EXPECT_DOUBLE_EQ(corpo.ValorCredito, 2.5);
  EXPECT_EQ(corpo.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  // An "IdentificacaoNfse" beside the body fields: the number from it, the rest from its parent.
  const TNFSe identificacao =
      Ler("<CompNfse><Nfse><IdentificacaoNfse><Numero>77</Numero><CodigoVerificacao>XY-9</CodigoVerificacao>"
          "</IdentificacaoNfse>" +
          CorpoNfse() + "</Nfse></CompNfse>");
  EXPECT_EQ(identificacao.Numero, "77");
  EXPECT_EQ(identificacao.CodigoVerificacao, "XY-9");
  EXPECT_EQ(identificacao.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(identificacao.Competencia, rtl::EncodeDate(2026, 12, 1));
  EXPECT_DOUBLE_EQ(identificacao.Servico.Valores.ValorLiquidoNfse, 265);
}

// The replies of a municipality on the same layout: each "CompNfse" they hold reads whole.
TEST_F(LeitorAbrasf1, MunicipalRepliesOfTheSameLayoutRead) {
  const std::filesystem::path pasta =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" / "exemplos-nota-carioca";
  for (const char* arquivo : {"ConsultarLoteRpsResposta.xml", "ConsultarNfseRpsResposta.xml",
                              "ConsultaNfseResposta.xml", "GerarNfseResposta.xml"}) {
    std::ifstream f(pasta / arquivo, std::ios::binary);
    std::stringstream conteudo;
    conteudo << f.rdbuf();
    const std::string texto = conteudo.str();
    const size_t inicio = texto.find("<CompNfse");
    const size_t fim = texto.find("</CompNfse>");
    ASSERT_NE(inicio, std::string::npos) << arquivo;
    const TNFSe n = Ler(texto.substr(inicio, fim + 11 - inicio));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe) << arquivo;
    EXPECT_FALSE(n.Numero.empty()) << arquivo;
    EXPECT_FALSE(n.CodigoVerificacao.empty()) << arquivo;
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "04642554000143") << arquivo;
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Rio de Janeiro") << arquivo;
    EXPECT_GT(n.Servico.Valores.ValorServicos, 0) << arquivo;
    const TValores& v = n.Servico.Valores;
    EXPECT_NEAR(v.ValorLiquidoNfse,
                v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                    v.DescontoIncondicionado - v.DescontoCondicionado,
                1e-9)
        << arquivo;
  }
}

// ---- RPS -------------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf1, WrittenRpsReadsBackAndABareInfRpsReadsNothing) {
  TNFSe escrita;
  PreencherNotaAbrasf2(escrita);
  escrita.Intermediario.CodigoMunicipio.clear();
  escrita.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*provedor);
  escritor->NFSe = &escrita;
  escritor->GerarXml();
  const std::string xml = escritor->Document().Xml();

  const TNFSe n = Ler(xml);
  EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(n.DataEmissao, escrita.DataEmissao);
  EXPECT_EQ(n.RegimeEspecialTributacao, escrita.RegimeEspecialTributacao);
  EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(n.RpsSubstituido.Numero, "41");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11144477735") << "a CPF stays as it is";
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(n.Intermediario.RazaoSocial, "Agencia Intermediaria SA");
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "11444777000161");
  EXPECT_EQ(n.ConstrucaoCivil.Art, "ART9");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte tecnico\r\nDezembro");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 20);

  // Either spelling of the construction group reads back: the layout's and the ABRASF 1.00
  // model's that many cities keep.
  for (const char* tag : {"ConstrucaoCivil", "ContrucaoCivil"}) {
    SCOPED_TRACE(tag);
    escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*provedor);
    escritor->NFSe = &escrita;
    escritor->TagConstrucaoCivil = tag;
    escritor->GerarXml();
    const std::string comObra = escritor->Document().Xml();
    ASSERT_NE(comObra.find(std::string("<") + tag + "><CodigoObra>"), std::string::npos) << comObra;
    const TNFSe lida = Ler(comObra);
    EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, escrita.ConstrucaoCivil.CodigoObra);
    EXPECT_EQ(lida.ConstrucaoCivil.Art, "ART9");
  }

  const size_t inicio = xml.find("<InfRps");
  const TNFSe vazia = Ler(xml.substr(inicio, xml.find("</InfRps>") + 9 - inicio));
  EXPECT_EQ(vazia.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(vazia.IdentificacaoRps.Numero, "");
  EXPECT_DOUBLE_EQ(vazia.Servico.Valores.ValorServicos, 0);
}

// ---- Errors ----------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf1, ErrorsOfTheInput) {
  TNFSe n;
  n.Numero = "antes";
  EXPECT_EQ(ExceptionMessage([&] { Leitor(n, "")->LerXml(); }), "Arquivo xml não carregado.");
  EXPECT_NE(ExceptionMessage([&] { Leitor(n, "<?xml version=\"1.0\"?>")->LerXml(); }), "");
  EXPECT_EQ(n.Numero, "antes") << "a text that does not parse leaves the note alone";
  const std::string ruim = std::regex_replace(CompNfse(), std::regex("<NaturezaOperacao>1<"), "<NaturezaOperacao>77<");
  EXPECT_EQ(ExceptionMessage([&] { Ler(ruim); }), "Valor string inválido para TnfseNaturezaOperacao: 77");
  EXPECT_EQ(ExceptionMessage([&] { LerIni("[IdentificacaoRps]\nNaturezaOperacao=77\n"); }),
            "Valor string inválido para TnfseNaturezaOperacao: 77");
}

// A number, date or code whose text is none of its type or of the provider's table stops the
// reading naming the field, where it used to read as 0, no date or the table's first code.
TEST_F(LeitorAbrasf1, AFieldThatIsNoValueOfItsTypeStopsTheReadingNamingIt) {
  const struct {
    const char* de;
    const char* para;
    const char* erro;
  } casos[] = {
      {"<ValorServicos>300.00<", "<ValorServicos>3OO<", "Campo <Valores/ValorServicos> com conteúdo inválido: \"3OO\""},
      {"<Aliquota>0.03<", "<Aliquota>3%<", "Campo <Valores/Aliquota> com conteúdo inválido: \"3%\""},
      {"<ValorCredito>2.50<", "<ValorCredito>inf<", "Campo <InfNfse/ValorCredito> com conteúdo inválido: \"inf\""},
      {"<DataEmissaoRps>2026-12-14T09:00:00<", "<DataEmissaoRps>2026-02-30T09:00:00<",
       "Campo <InfNfse/DataEmissaoRps> com conteúdo inválido: \"2026-02-30T09:00:00\""},
      {"<Tipo>1<", "<Tipo>RPS<", "Campo <IdentificacaoRps/Tipo> com conteúdo inválido: \"RPS\""},
      {"<IssRetido>1<", "<IssRetido>sim<", "Campo <Valores/IssRetido> com conteúdo inválido: \"sim\""},
      {"<OptanteSimplesNacional>2<", "<OptanteSimplesNacional>0<",
       "Campo <InfNfse/OptanteSimplesNacional> com conteúdo inválido: \"0\""},
      {"<IncentivadorCultural>2<", "<IncentivadorCultural>N<",
       "Campo <InfNfse/IncentivadorCultural> com conteúdo inválido: \"N\""},
      // The incidence municipality is the service's: a code that is no number is none.
      {"<CodigoMunicipio>3304557</CodigoMunicipio></Servico>", "<CodigoMunicipio>33O4557</CodigoMunicipio></Servico>",
       "Campo <Servico/CodigoMunicipio> com conteúdo inválido: \"33O4557\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    std::string xml = CompNfse();
    const size_t p = xml.find(c.de);
    ASSERT_NE(p, std::string::npos);
    xml.replace(p, std::string(c.de).size(), c.para);
    EXPECT_EQ(ExceptionMessage([&] { Ler(xml); }), c.erro);
  }
  // Written loosely, the same values read as written tidily.
  std::string folgada = CompNfse();
  folgada.replace(folgada.find("<ValorServicos>300.00<"), 22, "<ValorServicos> 300,00 <");
  EXPECT_DOUBLE_EQ(Ler(folgada).Servico.Valores.ValorServicos, 300);
}

// ---- INI form --------------------------------------------------------------------------------------

TEST_F(LeitorAbrasf1, IniOfAnNfseAndOfAnRps) {
  struct Caso {
    const char* tipo;
    TtpXML esperado;
    const char* numero;
  };
  for (const Caso& c : {Caso{"NFSe", TtpXML::txmlNFSe, "77"}, Caso{"NFSE", TtpXML::txmlNFSe, "77"},
                        Caso{"RPS", TtpXML::txmlRPS, ""}}) {
    const TNFSe n = LerIni(std::string("[IdentificacaoNFSe]\nTipoXML=") + c.tipo +
                           "\nNumero=77\nCodigoVerificacao=XY-9\nStatusNFSe=2\n"
                           "[IdentificacaoRps]\nNumero=15\nSerie=U\nNaturezaOperacao=1\n");
    EXPECT_EQ(n.tpXML, c.esperado) << c.tipo;
    EXPECT_EQ(n.Numero, c.numero) << c.tipo;
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15") << c.tipo;
  }
  const TNFSe nfse = LerIni("[IdentificacaoNFSe]\nTipoXML=NFSe\nCodigoVerificacao=XY-9\nStatusNFSe=2\n");
  EXPECT_EQ(nfse.CodigoVerificacao, "XY-9");
  EXPECT_EQ(nfse.SituacaoNfse, TStatusNFSe::snCancelado);
}

TEST_F(LeitorAbrasf1, IniValuesStayAsWrittenAndItemsStopAtTheFirstGap) {
  const TNFSe n = LerIni(
      "[IdentificacaoRps]\nNumero=15\n[Valores]\nValorServicos=300\nValorInss=9\nISSRetido=1\nValorIss=15\n"
      "Aliquota=0.03\nValorLiquidoNfse=5\n[Itens001]\nDescricao=Um;Dois\nQuantidade=2\nValorUnitario=10\n"
      "[Itens003]\nDescricao=Tres\n");
  const TValores& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.Aliquota, 0.03);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 5);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 0);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 0);
  EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0]->Descricao, "Um;Dois");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0]->Quantidade, 2);
}

TEST_F(LeitorAbrasf1, IniWrittenByTheWriterReadsBackItsRpsFields) {
  TNFSe escrita;
  PreencherNotaAbrasf2(escrita);
  escrita.DataEmissaoRps = escrita.DataEmissao;
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*provedor);
  escritor->NFSe = &escrita;
  const std::string ini = escritor->GerarIni();

  const TNFSe n = LerIni(ini);
  EXPECT_EQ(n.IdentificacaoRps.Numero, escrita.IdentificacaoRps.Numero);
  EXPECT_EQ(n.IdentificacaoRps.Serie, escrita.IdentificacaoRps.Serie);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, escrita.IdentificacaoRps.Tipo);
  EXPECT_EQ(n.DataEmissaoRps, escrita.DataEmissaoRps);
  EXPECT_EQ(n.Competencia, escrita.Competencia);
  EXPECT_EQ(n.NaturezaOperacao, escrita.NaturezaOperacao);
  EXPECT_EQ(n.StatusRps, escrita.StatusRps);
  EXPECT_EQ(n.RpsSubstituido.Numero, escrita.RpsSubstituido.Numero);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, escrita.Prestador.IdentificacaoPrestador.CpfCnpj)
      << "the writer's \"CNPJCPF\" is read";
  EXPECT_EQ(n.RegimeEspecialTributacao, escrita.RegimeEspecialTributacao) << "the writer's \"RegimeEspTrib\" is read";
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, escrita.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(n.Tomador.Endereco.Endereco, escrita.Tomador.Endereco.Endereco);
  EXPECT_EQ(n.Tomador.Contato.Email, escrita.Tomador.Contato.Email);
  EXPECT_EQ(n.Intermediario.RazaoSocial, escrita.Intermediario.RazaoSocial);
  EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, escrita.ConstrucaoCivil.CodigoObra);
  // The note's INI writer puts the service in its first item.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0]->ItemListaServico, escrita.Servico.ItemListaServico);
  EXPECT_EQ(n.Servico.ItemServico[0]->Descricao, escrita.Servico.Discriminacao);
}

}  // namespace
}  // namespace orvo::nfse::teste
