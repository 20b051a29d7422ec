// Tests of the ABRASF 1.00 RPS writer: the default shape element by element and against the 1.00
// schema, the RPS number and id, the two places of the retained ISS, the taker's shapes, the
// intermediary's alerts and what a municipal writer may change.
#include <gtest/gtest.h>

#include <functional>

#include "nfse/abrasf/nfse_abrasf_v1_test_support.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse::teste {
namespace {

using AjusteV1 = std::function<void(TNFSeW_ABRASFv1&)>;

// A municipal writer: what it changes after the inherited set-up, and an event group of its own.
class TEscritorMunicipalV1 : public TNFSeW_ABRASFv1 {
 public:
  TEscritorMunicipalV1(IOrvoNFSeXProvider& AOwner, AjusteV1 ADepois)
      : TNFSeW_ABRASFv1(AOwner), FDepois(std::move(ADepois)) {}
  void AjustarOpcoesGravacao() override {
    TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
    if (FDepois) FDepois(*this);
  }
  TNode GravarEvento() override { return GerarCampo(TOrvoTipoCampo::tcStr, "#60", "Evento", 1, 10, 1, "Feira"); }

 private:
  AjusteV1 FDepois;
};

class RpsAbrasf1 : public ::testing::Test {
 protected:
  RpsAbrasf1() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf1DeTeste>(&componente)) {
    municipios.SetText(kMunicipiosAbrasf);
    PreencherNotaAbrasf2(nota);
    // The 1.00 model has no construction work without a code nor an intermediary municipality.
    nota.Intermediario.CodigoMunicipio.clear();
  }
  // The RPS of the note (alerts into *alertas).
  std::string Rps(TNFSe& n, AjusteV1 depois = {}, std::string* alertas = nullptr) {
    auto escritor = TNFSeWClass::Criar<TEscritorMunicipalV1>(*provedor, std::move(depois));
    escritor->NFSe = &n;
    escritor->IniParams = &municipios;
    escritor->VersaoNFSe = TVersaoNFSe::ve100;
    escritor->GerarXml();
    if (alertas) *alertas = escritor->ListaDeAlertas.Text();
    return escritor->Document().Xml();
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf1DeTeste> provedor;
  rtl::TMemIniFile municipios;
  TNFSe nota;
};

TEST_F(RpsAbrasf1, DefaultNoteWithATakerHasTheLayoutsShapeAndValidates) {
  nota.ConstrucaoCivil = {};
  nota.Intermediario = {};
  nota.RpsSubstituido = {};
  std::string alertas;
  const std::string xml = Rps(nota, {}, &alertas);
  EXPECT_EQ(
      xml,
      std::string("<Rps xmlns=\"") + kNsAbrasf1 +
          "\"><InfRps Id=\"Rps_42B\"><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo>"
          "</IdentificacaoRps><DataEmissao>2026-12-14T10:30:00</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
          "<RegimeEspecialTributacao>1</RegimeEspecialTributacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
          "<IncentivadorCultural>2</IncentivadorCultural><Status>1</Status><Servico><Valores>"
          "<ValorServicos>1000.00</ValorServicos><ValorDeducoes>7.50</ValorDeducoes><ValorPis>6.50</ValorPis>"
          "<ValorCofins>30.00</ValorCofins><ValorInss>11.00</ValorInss><ValorIr>15.00</ValorIr>"
          "<ValorCsll>10.00</ValorCsll><IssRetido>2</IssRetido><ValorIss>20.00</ValorIss>"
          "<OutrasRetencoes>1.00</OutrasRetencoes><Aliquota>2.0000</Aliquota>"
          "<DescontoIncondicionado>5.00</DescontoIncondicionado><DescontoCondicionado>2.00</DescontoCondicionado>"
          "</Valores><ItemListaServico>01.07</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"
          "<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio>"
          "<Discriminacao>Suporte tecnico;Dezembro</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
          "</Servico><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
          "</Prestador><Tomador><IdentificacaoTomador><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj>"
          "<InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>Maria da Silva"
          "</RazaoSocial><Endereco><Endereco>Avenida Paulista</Endereco><Numero>1000</Numero>"
          "<Complemento>Sala 5</Complemento><Bairro>Bela Vista</Bairro><CodigoMunicipio>3550308</CodigoMunicipio>"
          "<Uf>SP</Uf><Cep>01310100</Cep></Endereco><Contato><Telefone>1133334444</Telefone>"
          "<Email>maria@exemplo.com.br</Email></Contato></Tomador></InfRps></Rps>\n");
  EXPECT_EQ(alertas, "");
  EXPECT_EQ(nota.InfID.ID, "Rps_42B");
  EXPECT_EQ(ValidarRpsAbrasf1(xml, "ISSNatal"), "");
}

TEST_F(RpsAbrasf1, EveryGroupFilledValidatesAgainstTheModelWithConstructionWork) {
  const std::string xml = Rps(nota);
  EXPECT_NE(xml.find("<RpsSubstituido><Numero>41</Numero><Serie>B</Serie><Tipo>1</Tipo></RpsSubstituido>"),
            std::string::npos);
  EXPECT_NE(xml.find("<IntermediarioServico><RazaoSocial>Agencia Intermediaria SA</RazaoSocial><CpfCnpj><Cnpj>"
                     "11444777000161</Cnpj></CpfCnpj><InscricaoMunicipal>5555</InscricaoMunicipal>"
                     "</IntermediarioServico><ConstrucaoCivil><CodigoObra>OBRA1</CodigoObra><Art>ART9</Art>"
                     "</ConstrucaoCivil></InfRps>"),
            std::string::npos);
  EXPECT_EQ(ValidarRpsAbrasf1(xml, "ISSNatal"), "");
}

TEST_F(RpsAbrasf1, TheCopyThatSpellsTheIdInLowerCaseValidatesWithoutConstructionWork) {
  struct TProvedorIdMinusculo : TProvedorAbrasf1DeTeste {
    using TProvedorAbrasf1DeTeste::TProvedorAbrasf1DeTeste;
    void ConfigurarProvedor() override {
      TProvedorAbrasf1DeTeste::ConfigurarProvedor();
      ConfigGeral().Identificador = "id";
    }
  };
  auto outro = TOrvoNFSeXProvider::Criar<TProvedorIdMinusculo>(&componente);
  nota.ConstrucaoCivil = {};
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*outro);
  escritor->NFSe = &nota;
  escritor->GerarXml();
  const std::string xml = escritor->Document().Xml();
  EXPECT_NE(xml.find("<InfRps id=\"Rps_42B\">"), std::string::npos);
  EXPECT_EQ(ValidarRpsAbrasf1(xml, "abrasf-1.00", "id"), "");
}

TEST_F(RpsAbrasf1, RpsNumberKeepsItsDigitsAndTheIdTheSeriesAsItStands) {
  nota.IdentificacaoRps.Numero = "A-15/2";
  nota.IdentificacaoRps.Serie = "U";
  const std::string xml = Rps(nota);
  EXPECT_NE(xml.find("<IdentificacaoRps><Numero>152</Numero><Serie>U</Serie>"), std::string::npos);
  EXPECT_NE(xml.find("<InfRps Id=\"Rps_152U\">"), std::string::npos);
  EXPECT_EQ(nota.InfID.ID, "Rps_152U");
}

TEST_F(RpsAbrasf1, EmptyNamespaceIsNotDeclared) {
  provedor->ConfigMsgDados().XmlRps.xmlns.clear();
  EXPECT_EQ(Rps(nota).rfind("<Rps><InfRps Id=", 0), 0u);
}

TEST_F(RpsAbrasf1, DatesAndCodesOfTheIdentification) {
  std::string alertas;
  nota.DataEmissao = 0;
  nota.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  const std::string xml = Rps(nota, {}, &alertas);
  EXPECT_NE(xml.find("<DataEmissao></DataEmissao>"), std::string::npos); 
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos);
  EXPECT_EQ(xml.find("RegimeEspecialTributacao"), std::string::npos);
}

// ---- Values --------------------------------------------------------------------------------------

TEST_F(RpsAbrasf1, RetainedIssStandsInThePlaceItsOptionsChoose) {
  nota.Servico.Valores.ValorIssRetido = 20;
  nota.Servico.Valores.ValorLiquidoNfse = 900;
  struct Caso {
    int primeiro, segundo;
    const char* trecho;
  };
  for (const Caso& c : {
           Caso{0, -1, "<ValorIss>20.00</ValorIss><ValorIssRetido>20.00</ValorIssRetido><OutrasRetencoes>"},
           Caso{-1, 0, "<ValorLiquidoNfse>900.00</ValorLiquidoNfse><ValorIssRetido>20.00</ValorIssRetido>"
                       "<DescontoIncondicionado>"},
       }) {
    const std::string xml = Rps(nota, [&c](TNFSeW_ABRASFv1& w) {
      w.NrOcorrValorISSRetido_1 = c.primeiro;
      w.NrOcorrValorISSRetido_2 = c.segundo;
    });
    EXPECT_NE(xml.find(c.trecho), std::string::npos) << c.primeiro << "/" << c.segundo;
    const size_t primeiro = xml.find("<ValorIssRetido>");
    EXPECT_EQ(xml.find("<ValorIssRetido>", primeiro + 1), std::string::npos) << "written once";
  }
}

TEST_F(RpsAbrasf1, MoneyAndRatesAsTheOccurrencesSay) {
  struct Caso {
    double servicos, deducoes, aliquota;
    bool dividir;
    const char* esperado;
  };
  for (const Caso& c : {
           Caso{0, 0, 0.05, false, "<ValorServicos>0.00</ValorServicos><ValorPis>"},
           Caso{100, 12.5, 0.05, false, "<ValorDeducoes>12.50</ValorDeducoes>"},
           Caso{100, 0, 0.05, false, "<Aliquota>5.0000</Aliquota>"},
           Caso{100, 0, 0.05, true, "<Aliquota>0.0500</Aliquota>"},
           Caso{100, 0, 5, true, "<Aliquota>0.0500</Aliquota>"},
           Caso{100, 0, 1, false, "<Aliquota>1.0000</Aliquota>"},
       }) {
    nota.Servico.Valores.ValorServicos = c.servicos;
    nota.Servico.Valores.ValorDeducoes = c.deducoes;
    nota.Servico.Valores.Aliquota = c.aliquota;
    const std::string xml = Rps(nota, [&c](TNFSeW_ABRASFv1& w) { w.DivAliq100 = c.dividir; });
    EXPECT_NE(xml.find(c.esperado), std::string::npos) << c.esperado << "\n" << xml;
  }
  nota.Servico.Valores.Aliquota = 0;
  EXPECT_EQ(Rps(nota).find("<Aliquota>"), std::string::npos);
}

TEST_F(RpsAbrasf1, RetainedFlagWithoutAProviderCodeGivesAnEmptyElementAndAnAlert) {
  nota.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  std::string alertas;
  const std::string xml = Rps(nota, {}, &alertas);
  EXPECT_NE(xml.find("<IssRetido></IssRetido>"), std::string::npos);
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos);
}

// ---- Taker, intermediary, construction work -----------------------------------------------------

TEST_F(RpsAbrasf1, TakerShapes) {
  TNFSe soInscricao = nota;
  soInscricao.Tomador = {};
  soInscricao.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998877";
  EXPECT_EQ(Rps(soInscricao).find("<Tomador"), std::string::npos);
  EXPECT_NE(Rps(soInscricao, [](TNFSeW_ABRASFv1& w) { w.GerarTagTomadorMesmoVazia = true; }).find("<Tomador></Tomador>"),
            std::string::npos);

  struct Caso {
    const char* municipio;
    const char* trecho;
    bool presente;
  };
  for (const Caso& c : {Caso{"9999999", "<Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>", true},
                        Caso{"3550308", "<CodigoPais>", false}}) {
    TNFSe n = nota;
    n.Tomador.Endereco.CodigoMunicipio = c.municipio;
    n.Tomador.Endereco.CodigoPais = 1058;
    EXPECT_EQ(Rps(n).find(c.trecho) != std::string::npos, c.presente) << c.municipio;
  }

  TNFSe soComplemento = nota;
  soComplemento.Tomador.Endereco = {};
  soComplemento.Tomador.Endereco.Complemento = "Sala 5";
  const std::string xml = Rps(soComplemento);
  EXPECT_NE(xml.find("<Tomador>"), std::string::npos);
  EXPECT_EQ(xml.find("<Endereco>"), std::string::npos);
}

TEST_F(RpsAbrasf1, IntermediaryNamedWithoutDocumentGetsAnEmptyCpfAndAnAlert) {
  nota.Intermediario = {};
  nota.Intermediario.RazaoSocial = "Agencia";
  std::string alertas;
  const std::string xml = Rps(nota, {}, &alertas);
  EXPECT_NE(xml.find("<IntermediarioServico><RazaoSocial>Agencia</RazaoSocial><CpfCnpj><Cpf></Cpf></CpfCnpj>"
                     "</IntermediarioServico>"),
            std::string::npos);
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos);
}

TEST_F(RpsAbrasf1, ConstructionWorkOnlyWithItsCodeAndTheEventAfterIt) {
  nota.ConstrucaoCivil.CodigoObra.clear();
  EXPECT_EQ(Rps(nota).find("ConstrucaoCivil"), std::string::npos);
  nota.ConstrucaoCivil.CodigoObra = "OBRA1";
  EXPECT_EQ(Rps(nota).find("<Evento>"), std::string::npos);
  EXPECT_NE(Rps(nota, [](TNFSeW_ABRASFv1& w) { w.GerarAtividadeEventoAposConstrucaoCivil = true; })
                .find("</ConstrucaoCivil><Evento>Feira</Evento></InfRps>"),
            std::string::npos);
}

// A municipal writer moves, drops and replaces fields of the layout's groups around the service;
// an edit naming a field a group lacks is refused when the writer is set up.
TEST_F(RpsAbrasf1, MunicipalWriterEditsTheGroupsAroundTheService) {
  nota.OutrasInformacoes = "Obs";
  nota.ConstrucaoCivil = {};
  nota.ConstrucaoCivil.CodigoObra = "OBRA1";
  nota.ConstrucaoCivil.Art = "ART9";
  struct Caso {
    const char* nome;
    AjusteV1 ajuste;
    const char* trecho;
  };
  const Caso casos[] = {
      {"InfRps: a field and a group moved",
       [](TNFSeW_ABRASFv1& w) {
         w.NrOcorrOutrasInformacoes = 0;
         w.CamposInfRps.MoverAntes("OutrasInformacoes", "Status");
         w.CamposInfRps.MoverAntes("ConstrucaoCivil", "RpsSubstituido");
       },
       "<OutrasInformacoes>Obs</OutrasInformacoes><Status>1</Status><ConstrucaoCivil><CodigoObra>OBRA1</CodigoObra>"
       "<Art>ART9</Art></ConstrucaoCivil><RpsSubstituido>"},
      {"Prestador: the registration dropped",
       [](TNFSeW_ABRASFv1& w) { w.CamposPrestador.Remover("InscricaoMunicipal"); },
       "<Prestador><Cnpj>11222333000181</Cnpj></Prestador>"},
      {"Tomador: the contact before the name",
       [](TNFSeW_ABRASFv1& w) { w.CamposTomador.MoverAntes("Contato", "RazaoSocial"); },
       "</IdentificacaoTomador><Contato>"},
      {"IdentificacaoTomador: the document dropped",
       [](TNFSeW_ABRASFv1& w) { w.CamposIdentificacaoTomador.Remover("CpfCnpj"); },
       "<IdentificacaoTomador><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoTomador>"},
      {"Endereco: the country always",
       [](TNFSeW_ABRASFv1& w) { w.NrOcorrCodigoPaisTomador = 1; }, "<Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>"},
      {"Contato: the e-mail first",
       [](TNFSeW_ABRASFv1& w) { w.CamposContato.MoverAntes("Email", "Telefone"); }, "<Contato><Email>"},
      {"ConstrucaoCivil: the ART dropped",
       [](TNFSeW_ABRASFv1& w) { w.CamposConstrucaoCivil.Remover("Art"); },
       "<ConstrucaoCivil><CodigoObra>OBRA1</CodigoObra></ConstrucaoCivil>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n = nota;
    n.Tomador.Endereco.CodigoPais = 1058;
    const std::string xml = Rps(n, c.ajuste);
    EXPECT_NE(xml.find(c.trecho), std::string::npos) << xml;
  }
  nota.Intermediario = {};
  nota.Intermediario.RazaoSocial = "Agencia";
  nota.Intermediario.Identificacao.CpfCnpj = "11144477735";
  EXPECT_NE(Rps(nota, [](TNFSeW_ABRASFv1& w) { w.CamposIntermediario.MoverAntes("CpfCnpj", "RazaoSocial"); })
                .find("<IntermediarioServico><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj><RazaoSocial>"),
            std::string::npos);

  for (AjusteV1 errado : std::initializer_list<AjusteV1>{
           [](TNFSeW_ABRASFv1& w) { w.CamposInfRps.Remover("Nif"); },
           [](TNFSeW_ABRASFv1& w) { w.CamposEndereco.MoverApos("Cep", "Logradouro"); },
           [](TNFSeW_ABRASFv1& w) { w.CamposTomador.InserirApos("Contato", {.Chave = "Endereco"}); }}) {
    EXPECT_THROW(Rps(nota, errado), dfe::EOrvoDFeException);
  }
}

// The writer's line-break text and a real line break alike go as the provider's own.
TEST_F(RpsAbrasf1, LineBreakTextOfTheDescriptionIsTheProvidersOwn) {
  for (const char* descricao : {"Suporte|Dezembro", "Suporte\r\nDezembro", "Suporte\nDezembro"}) {
    SCOPED_TRACE(descricao);
    nota.Servico.Discriminacao = descricao;
    const std::string xml = Rps(nota, [](TNFSeW_ABRASFv1& w) { w.Opcoes().QuebraLinha = "|"; });
    EXPECT_NE(xml.find("<Discriminacao>Suporte;Dezembro</Discriminacao>"), std::string::npos) << xml;
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
