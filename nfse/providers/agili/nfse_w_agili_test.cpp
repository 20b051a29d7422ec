// The Agili RPS as the writer writes it (the golden declaration, valid inside a batch of two, the
// activity element by version and municipality, the code tables, only what the schema takes, the
// taker abroad, the ISS situations) and the RPS, the NFS-e and the INI form read back.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/agili/nfse_agili_test_support.h"
#include "nfse/providers/agili/nfse_provider_agili.h"
#include "nfse/providers/agili/nfse_r_agili.h"
#include "nfse/providers/agili/nfse_w_agili.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {
namespace agili_leiaute {

constexpr const char* kChaveAgili = "0123456789abcdef0123456789ABCDEF";

// The declaration of the note of PreencherNotaAgili, as Agili reads it.
const std::string kDeclaracaoAgili =
    "<IdentificacaoPrestador><ChaveDigital>0123456789abcdef0123456789ABCDEF</ChaveDigital><CpfCnpj><Cnpj>"
    "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal></IdentificacaoPrestador>"
    "<Rps><IdentificacaoRps><Numero>0031</Numero><Serie>B</Serie><Tipo>-2</Tipo></IdentificacaoRps>"
    "<DataEmissao>2026-12-14</DataEmissao></Rps><DadosTomador><IdentificacaoTomador><CpfCnpj><Cnpj>12345678000195"
    "</Cnpj></CpfCnpj><InscricaoMunicipal>4455</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>Cliente "
    "Exemplo Ltda</RazaoSocial><LocalEndereco>1</LocalEndereco><Endereco><TipoLogradouro>Rua</TipoLogradouro>"
    "<Logradouro>das Flores</Logradouro><Numero>10</Numero><Bairro>Centro</Bairro><Municipio><CodigoMunicipioIBGE>"
    "5103403</CodigoMunicipioIBGE><Descricao>Cuiaba</Descricao><Uf>MT</Uf></Municipio><Pais><CodigoPaisBacen>1058"
    "</CodigoPaisBacen><Descricao>Brasil</Descricao></Pais><Cep>78000000</Cep></Endereco><Contato><Telefone>"
    "6533210000</Telefone><Email>cliente@exemplo.com.br</Email></Contato></DadosTomador><RegimeEspecialTributacao>"
    "<Codigo>-2</Codigo></RegimeEspecialTributacao><OptanteSimplesNacional>0</OptanteSimplesNacional>"
    "<OptanteMEISimei>0</OptanteMEISimei><ISSQNRetido>1</ISSQNRetido><ResponsavelISSQN><Codigo>-1</Codigo>"
    "</ResponsavelISSQN><CodigoCnaeAtividadeEconomica>62.0.1-5.01</CodigoCnaeAtividadeEconomica>"
    "<ExigibilidadeISSQN><Codigo>-1</Codigo></ExigibilidadeISSQN><MunicipioIncidencia><CodigoMunicipioIBGE>5103403"
    "</CodigoMunicipioIBGE></MunicipioIncidencia><ValorServicos>2000.00</ValorServicos><ValorDescontos>10.00"
    "</ValorDescontos><ValorPis>13.00</ValorPis><ValorCofins>60.00</ValorCofins><ValorInss>0.00</ValorInss>"
    "<ValorIrrf>0.00</ValorIrrf><ValorCsll>0.00</ValorCsll><ValorOutrasRetencoes>0.00</ValorOutrasRetencoes>"
    "<ValorBaseCalculoISSQN>1990.00"
    "</ValorBaseCalculoISSQN><AliquotaISSQN>5.00</AliquotaISSQN><ValorISSQNCalculado>100.00</ValorISSQNCalculado>"
    "<ValorISSQNRecolher>100.00</ValorISSQNRecolher><ValorDeducaoConstCivil>0.00</ValorDeducaoConstCivil>"
    "<ValorLiquido>1817.00</ValorLiquido><Observacao>Pedido 55</Observacao><ListaServico><DadosServico>"
    "<Discriminacao>Suporte tecnico</Discriminacao><CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>1.07"
    "</ItemLei116><Quantidade>1.0000</Quantidade><ValorServico>1500.00</ValorServico><ValorDesconto>0.00"
    "</ValorDesconto></DadosServico><DadosServico><Discriminacao>Treinamento</Discriminacao><CodigoCnae>"
    "85.9.9-6.03</CodigoCnae><ItemLei116>8.02</ItemLei116><Quantidade>1.0000</Quantidade><ValorServico>500.00"
    "</ValorServico><ValorDesconto>0.00</ValorDesconto></DadosServico></ListaServico><Versao>1.00</Versao>";

class LeiauteAgili : public ::testing::Test {
 protected:
  LeiauteAgili() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveAgili;
    // Rondonópolis (MT), an Agili municipality of the built-in table.
    nfse.Configuracoes().Geral().SetCodigoMunicipio(5107602);
    nfse.SetProvedor(TnfseProvedor::proAgili, TVersaoNFSe::ve100);
  }
  TOrvoNFSeProviderAgili& Provedor() { return dynamic_cast<TOrvoNFSeProviderAgili&>(*nfse.Provider()); }
  // The document of the note at the version with the municipality's Params; alerts in `alertas`.
  std::string Rps(TNFSe& n, const std::string& params = "", TVersaoNFSe versao = TVersaoNFSe::ve100) {
    nfse.SetProvedor(TnfseProvedor::proAgili, versao);
    auto& p = Provedor().ConfigGeral().Params;
    p.Clear();
    p.SetAsString("");
    p.SetAsString(params);
    alertas.clear();
    return DocumentoDoEscritor(nfse, n, &alertas);
  }
  std::string Rps(const std::function<void(TNFSe&)>& ajustar, const std::string& params = "",
                  TVersaoNFSe versao = TVersaoNFSe::ve100) {
    TNFSe n;
    PreencherNotaAgili(n);
    ajustar(n);
    return Rps(n, params, versao);
  }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }
  // The note the provider reads from the INI text.
  TNFSe LerIni(const std::string& ini) {
    TNFSe n;
    TNFSeR_Agili leitor(Provedor());
    leitor.NFSe = &n;
    leitor.Arquivo = ini;
    EXPECT_TRUE(leitor.LerIni());
    return n;
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

// ---- The writer ------------------------------------------------------------------------------------

TEST_F(LeiauteAgili, TheGoldenDeclarationIsValidInsideABatchOfTwo) {
  TNFSe n;
  PreencherNotaAgili(n);
  const std::string rps = Rps(n);
  EXPECT_EQ(rps, "<Rps xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><InfDeclaracaoPrestacaoServico>" +
                     kDeclaracaoAgili + "</InfDeclaracaoPrestacaoServico></Rps>");
  EXPECT_EQ(alertas, "");
  EXPECT_EQ(n.InfID.ID, "0031B");

  TNFSe outra;
  PreencherNotaAgili(outra, "32", "B");
  const std::string segunda = Rps(outra);
  const auto declaracao = [&](const std::string& documento) {
    return "<DeclaracaoPrestacaoServico>" +
           foundation::ConteudoDaTagXmlComPrefixo(documento, "InfDeclaracaoPrestacaoServico") +
           "</DeclaracaoPrestacaoServico>";
  };
  const std::string lote =
      "<EnviarLoteRpsEnvio xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><UnidadeGestora>03533064000146"
      "</UnidadeGestora><LoteRps><NumeroLote>7</NumeroLote><IdentificacaoPrestador><ChaveDigital>" +
      std::string(kChaveAgili) +
      "</ChaveDigital><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoPrestador><QuantidadeRps>2"
      "</QuantidadeRps><ListaRps>" +
      declaracao(rps) + declaracao(segunda) + "</ListaRps></LoteRps><Versao>1.00</Versao></EnviarLoteRpsEnvio>";
  EXPECT_EQ(orvo::testing::ConferirEsquema(lote, EsquemaAgiliCorrigido()), "") << lote;
}

TEST_F(LeiauteAgili, TheActivityElementByVersionAndMunicipality) {
  const std::string item116 = "NomeTagAtividadeEconomica: ItemLei116AtividadeEconomica |NaoGerarTag:ItemLei116,CodigoCnae";
  const struct Caso {
    const char* nome;
    std::string params;
    TVersaoNFSe versao;
    TnfseSituacaoTributaria iss;
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"1.00 without the Param: the CNAE form", "", TVersaoNFSe::ve100, TnfseSituacaoTributaria::stRetencao,
       {"</ResponsavelISSQN><CodigoCnaeAtividadeEconomica>62.0.1-5.01</CodigoCnaeAtividadeEconomica><Exigibilidade",
        "<CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>1.07</ItemLei116>"},
       {"<CodigoAtividadeEconomica>", "<ItemLei116AtividadeEconomica>"}},
      {"1.00 naming the service item, the items without CNAE and item", item116, TVersaoNFSe::ve100,
       TnfseSituacaoTributaria::stRetencao,
       {"</ResponsavelISSQN><ItemLei116AtividadeEconomica>01.07</ItemLei116AtividadeEconomica><Exigibilidade"},
       {"<CodigoCnae>", "<ItemLei116>", "<CodigoCnaeAtividadeEconomica>"}},
      {"the same without withheld ISS comes after ISSQNRetido", item116, TVersaoNFSe::ve100,
       TnfseSituacaoTributaria::stNormal,
       {"</ISSQNRetido><ItemLei116AtividadeEconomica>01.07</ItemLei116AtividadeEconomica><Exigibilidade"},
       {"<ResponsavelISSQN>"}},
      {"1.00 naming the municipal code", "NomeTagAtividadeEconomica:CodigoAtividadeEconomica", TVersaoNFSe::ve100,
       TnfseSituacaoTributaria::stRetencao,
       {"</ResponsavelISSQN><CodigoAtividadeEconomica>010701</CodigoAtividadeEconomica><Exigibilidade"},
       {"<CodigoCnaeAtividadeEconomica>"}},
      {"1.01: the municipal code and the CNAE whatever the Param", item116, TVersaoNFSe::ve101,
       TnfseSituacaoTributaria::stRetencao,
       {"</ResponsavelISSQN><CodigoAtividadeEconomica>010701</CodigoAtividadeEconomica><CodigoCnae>62.0.1-5.01"
        "</CodigoCnae><Exigibilidade"},
       {"<ItemLei116AtividadeEconomica>"}},
      {"2.04: no activity element", "", TVersaoNFSe::ve204, TnfseSituacaoTributaria::stRetencao,
       {"</ResponsavelISSQN><ExigibilidadeISSQN>"}, {"AtividadeEconomica>"}},
  };
  for (const Caso& c : casos) {
    const std::string xml = Rps([&](TNFSe& n) { n.Servico.Valores.IssRetido = c.iss; }, c.params, c.versao);
    for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << c.nome << "\n" << xml;
    for (const std::string& a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << c.nome << "\n" << xml;
  }
}

TEST_F(LeiauteAgili, TheCnaeAndServiceListForms) {
  const std::pair<const char*, const char*> cnaes[] = {
      {"4751-2/01", "47.5.1-2.01"}, {"4751201", "47.5.1-2.01"}, {"475120", "475120"}, {"47512010", "47512010"}, {"", ""}};
  for (const auto& [codigo, forma] : cnaes) EXPECT_EQ(FormatarCnaeAgili(codigo), forma) << codigo;
  const std::pair<const char*, const char*> itens[] = {
      {"09.05", "9.05"}, {"4", "4"}, {"17.23", "17.23"}, {"01.07", "1.07"}, {"14.01", "14.01"}, {"", "0"}};
  for (const auto& [codigo, forma] : itens) EXPECT_EQ(FormatarItemLei116Agili(codigo), forma) << codigo;
}

// What the note holds and Agili's schema has no place for is not written, and the declaration stays
// one the schema takes (a single element it does not know refuses the whole batch); the
// intermediary goes where the schema puts it.
TEST_F(LeiauteAgili, OnlyWhatTheSchemaTakesIsWritten) {
  const struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> ausentes;
    const char* presente;
  } casos[] = {
      {"IBS and CBS rates on the items",
       [](TNFSe& n) {
         n.Servico.ItemServico.Items(1)->AliqIBS = 5;
         n.Servico.ItemServico.Items(1)->AliqCBS = 3;
       },
       {"IBS", "CBS"}, nullptr},
      {"an NBS code", [](TNFSe& n) { n.Servico.CodigoNBS = "115021000"; }, {"NBS", "115021000"}, nullptr},
      {"a construction work",
       [](TNFSe& n) {
         n.ConstrucaoCivil.CodigoObra = "OBRA-77";
         n.ConstrucaoCivil.Art = "ART-12";
       },
       {"ConstrucaoCivil", "OBRA-77", "ART-12"}, nullptr},
      {"a partner's share of a service",
       [](TNFSe& n) {
         TDadosProfissionalParceiro& p = n.Servico.ItemServico.Items(0)->DadosProfissionalParceiro;
         p.IdentificacaoParceiro.CpfCnpj = "12345678909";
         p.IdentificacaoParceiro.InscricaoMunicipal = "778";
         p.RazaoSocial = "Parceiro Silva";
         p.PercentualProfissionalParceiro = 12.5;
       },
       {"Percentual", "12.50"},
       "<DadosProfissionalParceiro><IdentificacaoProfissionalParceiro><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
       "<InscricaoMunicipal>778</InscricaoMunicipal></IdentificacaoProfissionalParceiro><RazaoSocial>Parceiro Silva"
       "</RazaoSocial></DadosProfissionalParceiro>"},
      {"an item without its CNAE or its service code",
       [](TNFSe& n) {
         n.Servico.ItemServico.Items(1)->CodigoCnae.clear();
         n.Servico.ItemServico.Items(1)->CodServ.clear();
       },
       {"<CodigoCnae></CodigoCnae>", "<ItemLei116>0</ItemLei116>"},
       "<Discriminacao>Treinamento</Discriminacao><Quantidade>"},
      {"a taker in Brazil whose form names no country (the RPS form has no key for it)",
       [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 0; }, {"<CodigoPaisBacen>0000</CodigoPaisBacen>"},
       "<Uf>MT</Uf></Municipio><Pais><CodigoPaisBacen>1058</CodigoPaisBacen>"},
      {"an intermediary",
       [](TNFSe& n) {
         n.Intermediario.Identificacao.CpfCnpj = "33444555000172";
         n.Intermediario.Identificacao.InscricaoMunicipal = "9911";
         n.Intermediario.RazaoSocial = "Agencia Intermediaria Ltda";
       },
       {"<Intermediario>"},
       "</DadosTomador><DadosIntermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>33444555000172</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>9911</InscricaoMunicipal></IdentificacaoIntermediario><RazaoSocial>Agencia Intermediaria "
       "Ltda</RazaoSocial></DadosIntermediario><RegimeEspecialTributacao>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string rps = Rps(c.ajustar);
    for (const char* ausente : c.ausentes) EXPECT_EQ(rps.find(ausente), std::string::npos) << ausente << "\n" << rps;
    if (c.presente) {
      EXPECT_NE(rps.find(c.presente), std::string::npos) << rps;
    }
    const std::string envio = "<GerarNfseEnvio xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><UnidadeGestora>"
                              "03533064000146</UnidadeGestora><DeclaracaoPrestacaoServico>" +
                              foundation::ConteudoDaTagXmlComPrefixo(rps, "InfDeclaracaoPrestacaoServico") +
                              "</DeclaracaoPrestacaoServico></GerarNfseEnvio>";
    EXPECT_EQ(orvo::testing::ConferirEsquema(envio, EsquemaAgiliCorrigido()), "") << envio;
  }
}

TEST_F(LeiauteAgili, TheTakerAbroadGoesByItsStreetAndCountry) {
  const std::string xml = Rps([](TNFSe& n) {
    n.Tomador.Endereco.UF = "EX";
    n.Tomador.Endereco.CodigoPais = 105;
    n.Tomador.Endereco.xPais = "Argentina";
  });
  EXPECT_NE(xml.find("<DadosTomador><RazaoSocial>Cliente Exemplo Ltda</RazaoSocial><LocalEndereco>2</LocalEndereco>"
                     "<EnderecoExterior><Descricao>das Flores</Descricao><Pais><CodigoPaisBacen>0105</CodigoPaisBacen>"
                     "<Descricao>Argentina</Descricao></Pais></EnderecoExterior><Contato>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("IdentificacaoTomador"), std::string::npos) << xml;
}

TEST_F(LeiauteAgili, TheIssSituationsAndTheAmountToCollect) {
  using St = TnfseSituacaoTributaria;
  const struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"not withheld: 0 without the responsible",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = St::stNormal; },
       {"<ISSQNRetido>0</ISSQNRetido><CodigoCnaeAtividadeEconomica>"}, {"<ResponsavelISSQN>"}},
      {"withheld: 1 with the responsible", [](TNFSe& n) { n.Servico.Valores.IssRetido = St::stRetencao; },
       {"<ISSQNRetido>1</ISSQNRetido><ResponsavelISSQN><Codigo>-1</Codigo></ResponsavelISSQN>"}, {}},
      {"substitution: 0 with the responsible",
       [](TNFSe& n) {
         n.Servico.Valores.IssRetido = St::stSubstituicao;
         n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
       },
       {"<ISSQNRetido>0</ISSQNRetido><ResponsavelISSQN><Codigo>-2</Codigo></ResponsavelISSQN>"}, {}},
      {"a non-optant non-MEI issuer collects the ISS", [](TNFSe&) {},
       {"<ValorISSQNCalculado>100.00</ValorISSQNCalculado><ValorISSQNRecolher>100.00</ValorISSQNRecolher>"}, {}},
      {"a Simples Nacional optant never",
       [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snSim; },
       {"<OptanteSimplesNacional>1</OptanteSimplesNacional>", "<ValorISSQNCalculado>100.00</ValorISSQNCalculado>"},
       {"<ValorISSQNRecolher>"}},
      {"a MEI issuer never, and no place of incidence", [](TNFSe& n) { n.OptanteMEISimei = TnfseSimNao::snSim; },
       {"<OptanteMEISimei>1</OptanteMEISimei>"}, {"<ValorISSQNRecolher>", "<MunicipioIncidencia>"}},
      {"an exempt note has no place of incidence",
       [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiIsencao; },
       {"<ExigibilidadeISSQN><Codigo>-3</Codigo></ExigibilidadeISSQN><ValorServicos>"}, {"<MunicipioIncidencia>"}},
      {"no ISS: neither amount", [](TNFSe& n) { n.Servico.Valores.ValorIss = 0; }, {},
       {"<ValorISSQNCalculado>", "<ValorISSQNRecolher>"}},
  };
  for (const Caso& c : casos) {
    const std::string xml = Rps(c.ajustar);
    for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << c.nome << "\n" << xml;
    for (const std::string& a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << c.nome << "\n" << xml;
  }
}

TEST_F(LeiauteAgili, TheCodeTables) {
  TOrvoNFSeProviderAgili& p = Provedor();
  using Ret = TnfseRegimeEspecialTributacao;
  using Exi = TnfseExigibilidadeISS;
  using Rt = TnfseResponsavelRetencao;
  const std::pair<Ret, const char*> regimes[] = {{Ret::retNenhum, ""},
                                                 {Ret::retEstimativa, "-2"},
                                                 {Ret::retCooperativa, "-4"},
                                                 {Ret::retMicroempresarioIndividual, "-5"},
                                                 {Ret::retMicroempresarioEmpresaPP, "-6"},
                                                 {Ret::retMicroempresaMunicipal, ""},
                                                 {Ret::retSociedadeProfissionais, ""}};
  for (const auto& [valor, codigo] : regimes) EXPECT_EQ(p.RegimeEspecialTributacaoToStr(valor), codigo) << codigo;
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(Ret::retCooperativa), "4 - Cooperativa");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(Ret::retNenhum), "");
  const std::pair<Exi, const char*> exigibilidades[] = {
      {Exi::exiExigivel, "-1"}, {Exi::exiNaoIncidencia, "-2"}, {Exi::exiIsencao, "-3"},
      {Exi::exiExportacao, "-4"}, {Exi::exiImunidade, "-5"}, {Exi::exiSuspensaDecisaoJudicial, "-6"},
      {Exi::exiSuspensaProcessoAdministrativo, "-7"}, {Exi::exiISSFixo, "-8"}};
  for (const auto& [valor, codigo] : exigibilidades) EXPECT_EQ(p.ExigibilidadeISSToStr(valor), codigo);
  EXPECT_EQ(p.ResponsavelRetencaoToStr(Rt::rtPrestador), "-3");
  EXPECT_EQ(p.ResponsavelRetencaoToStr(Rt::rtNenhum), "");
  EXPECT_EQ(p.TipoRPSToStr(TTipoRPS::trCupom), "-5");
  EXPECT_EQ(p.TipoRPSToStr(TTipoRPS::trNone), "");
  EXPECT_EQ(p.SimNaoToStr(TnfseSimNao::snSim), "1");

  // Reading: the first equal code, the fixed ISS's "-8" among them; an unknown text is the table's
  // first value, not found.
  const struct Leitura {
    const char* texto;
    Ret regime;
    Exi exigibilidade;
    Rt responsavel;
    TTipoRPS tipo;
    TnfseSimNao simNao;
    bool achado;
  } leituras[] = {
      {"-2", Ret::retEstimativa, Exi::exiNaoIncidencia, Rt::rtIntermediario, TTipoRPS::trRPS, TnfseSimNao::snNao,
       true},
      {"-5", Ret::retMicroempresarioIndividual, Exi::exiImunidade, Rt::rtTomador, TTipoRPS::trCupom,
       TnfseSimNao::snNao, true},
      {"-8", Ret::retNenhum, Exi::exiISSFixo, Rt::rtTomador, TTipoRPS::trRPS, TnfseSimNao::snNao, false},
      {"1", Ret::retNenhum, Exi::exiExigivel, Rt::rtTomador, TTipoRPS::trRPS, TnfseSimNao::snSim, false},
      {"x", Ret::retNenhum, Exi::exiExigivel, Rt::rtTomador, TTipoRPS::trRPS, TnfseSimNao::snNao, false},
  };
  for (const Leitura& l : leituras) {
    bool ok = true;
    EXPECT_EQ(p.StrToSimNao(ok, l.texto), l.simNao) << l.texto;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, l.texto), l.regime) << l.texto;
    EXPECT_EQ(p.StrToExigibilidadeISS(ok, l.texto), l.exigibilidade) << l.texto;
    if (std::string(l.texto) == "-8") {
      EXPECT_TRUE(ok);
    }
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, l.texto), l.responsavel) << l.texto;
    EXPECT_EQ(p.StrToTipoRPS(ok, l.texto), l.tipo) << l.texto;
    if (!l.achado) {
      EXPECT_FALSE(ok) << l.texto;
    }
  }
}

TEST_F(LeiauteAgili, CodesWithoutAnAgiliCodeAreWrittenEmptyWithTheirAlert) {
  const std::string xml = Rps([](TNFSe& n) {
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    n.IdentificacaoRps.Tipo = TTipoRPS::trNone;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  });
  EXPECT_EQ(xml.find("<RegimeEspecialTributacao>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Tipo></Tipo>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ResponsavelISSQN><Codigo></Codigo></ResponsavelISSQN>"), std::string::npos) << xml;
  EXPECT_NE(alertas.find("Tipo do RPS"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
}

TEST_F(LeiauteAgili, MoreThanTenItemsAreAllWrittenWithOneAlert) {
  const std::string xml = Rps([](TNFSe& n) {
    for (int i = 0; i < 10; ++i) {
      TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
      item->Descricao = "Item extra";
      item->Quantidade = 1;
      item->ValorUnitario = 1;
    }
  });
  size_t itens = 0;
  for (size_t p = xml.find("<DadosServico>"); p != std::string::npos; p = xml.find("<DadosServico>", p + 1)) ++itens;
  EXPECT_EQ(itens, 12u);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 10"), std::string::npos)
      << alertas;
}

// ---- The reader --------------------------------------------------------------------------------------

TEST_F(LeiauteAgili, TheWritersRpsReadBack) {
  TNFSe original;
  PreencherNotaAgili(original);
  const TNFSe n = Ler(Rps(original));
  EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.DataEmissao, 0);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "0031");
  EXPECT_EQ(n.InfID.ID, "0031B");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "5103403");
  EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retEstimativa);
  // The last item's codes; the items get no CNAE.
  EXPECT_EQ(n.Servico.CodigoCnae, "85.9.9-6.03");
  EXPECT_EQ(n.Servico.ItemListaServico, "08.02");
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "62.0.1-5.01");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(0)->CodigoCnae, "");
  EXPECT_EQ(n.Servico.ItemServico.Items(1)->ValorTotal, 500);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 100);
  EXPECT_EQ(n.Servico.Valores.RetencoesFederais, 73);
  EXPECT_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 1990);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 5103403);
  EXPECT_EQ(n.Servico.CodigoPais, 1058);
}

TEST_F(LeiauteAgili, AnRpsReplacingAnNfseIsStillAnRps) {
  TNFSe original;
  PreencherNotaAgili(original);
  original.NfseSubstituida = "N-77";
  const TNFSe n = Ler(Rps(original));
  EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(n.NfseSubstituida, "77");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "0031");
}

// An NFS-e the city returns, with the situation group and the taker's municipality as given.
std::string NfseAgili(const std::string& situacao, const std::string& municipio, const std::string& retido) {
  return "<Nfse xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><Numero>88</Numero><CodigoAutenticidade>AB12"
         "</CodigoAutenticidade><DataEmissao>2026-12-15T10:20:30</DataEmissao>" +
         situacao +
         "<IdentificacaoOrgaoGerador><Municipio><CodigoMunicipioIBGE>5103403</CodigoMunicipioIBGE><Uf>MT</Uf>"
         "</Municipio></IdentificacaoOrgaoGerador><DadosPrestador><RazaoSocial>Empresa Teste</RazaoSocial><Endereco>"
         "<TipoLogradouro>Av</TipoLogradouro><Logradouro>Central</Logradouro><Municipio><CodigoMunicipioIBGE>5103403"
         "</CodigoMunicipioIBGE></Municipio><Pais><CodigoPaisBacen>1058</CodigoPaisBacen><Descricao>Brasil"
         "</Descricao></Pais><Cep>78000000</Cep></Endereco></DadosPrestador><DeclaracaoPrestacaoServico>"
         "<Rps><IdentificacaoRps><Numero>31</Numero><Serie>B</Serie><Tipo>-2</Tipo></IdentificacaoRps><DataEmissao>"
         "2026-12-14</DataEmissao></Rps><DadosTomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Logradouro>Rua"
         "</Logradouro><Municipio>" +
         municipio + "</Municipio></Endereco></DadosTomador><ISSQNRetido>" + retido +
         "</ISSQNRetido><ValorServicos>100.00</ValorServicos><ValorISSQNCalculado>5.00</ValorISSQNCalculado>"
         "</DeclaracaoPrestacaoServico></Nfse>";
}

TEST_F(LeiauteAgili, TheReturnedNfseRead) {
  const std::string normal = "<SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse>";
  const std::string noMunicipio = "<CodigoMunicipioIBGE>5103403</CodigoMunicipioIBGE><Uf>MT</Uf>";
  const struct Caso {
    const char* nome;
    std::string situacao, municipio, retido;
    std::function<void(const TNFSe&)> conferir;
  } casos[] = {
      {"-2 is cancelled with its reason",
       "<SituacaoNfse><Codigo>-2</Codigo><MotivoCancelamento>Erro de digitacao</MotivoCancelamento></SituacaoNfse>",
       noMunicipio, "0",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro de digitacao");
         EXPECT_EQ(n.Situacao, -2);
       }},
      {"-8 is normal", normal, noMunicipio, "0",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.Situacao, -8);
         EXPECT_EQ(n.Numero, "88");
         EXPECT_EQ(n.CodigoVerificacao, "AB12");
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.OrgaoGerador.CodigoMunicipio, "5103403");
         EXPECT_EQ(n.Prestador.RazaoSocial, "Empresa Teste");
         EXPECT_EQ(n.Prestador.Endereco.xPais, "Brasil");
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 14));
         EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
       }},
      {"0 changes only the situation code",
       "<SituacaoNfse><Codigo>0</Codigo><MotivoCancelamento>Nada</MotivoCancelamento></SituacaoNfse>", noMunicipio,
       "0",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.MotivoCancelamento, "");
         EXPECT_EQ(n.Situacao, 0);
       }},
      {"a four-character municipality is its state and the rest in five digits", normal,
       "<CodigoMunicipioIBGE>5134</CodigoMunicipioIBGE><Uf>MT</Uf>", "0",
       [](const TNFSe& n) { EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "5100034"); }},
      {"no state: the municipality table's", normal, "<CodigoMunicipioIBGE>5103403</CodigoMunicipioIBGE>", "0",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Tomador.Endereco.UF, "MT");
         EXPECT_FALSE(n.Tomador.Endereco.xMunicipio.empty());
       }},
      {"withheld 1: the ISS withheld", normal, noMunicipio, "1",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 5);
       }},
      {"withheld 0: not withheld", normal, noMunicipio, "0",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
         EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 0);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(NfseAgili(c.situacao, c.municipio, c.retido)));
  }
}

// The declaration's codes read with the meaning the writer gives them, the fixed ISS's "-8" too; a
// code Agili's schema admits without giving its meaning (the regime "-3", the exigibility "-9")
// stops the reading naming its field, never the table's first code in its place.
TEST_F(LeiauteAgili, TheReturnedNfseCodesReadAsWrittenOrAreRefused) {
  const auto nfse = [](const char* ACodigos) {
    return std::regex_replace(NfseAgili("<SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse>",
                                        "<CodigoMunicipioIBGE>5103403</CodigoMunicipioIBGE><Uf>MT</Uf>", "0"),
                              std::regex("<ValorServicos>"), std::string(ACodigos) + "$&");
  };
  const TNFSe fixo = Ler(nfse("<ExigibilidadeISSQN><Codigo>-8</Codigo></ExigibilidadeISSQN>"));
  EXPECT_EQ(fixo.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiISSFixo);
  const struct {
    const char* codigos;
    const char* erro;
  } casos[] = {
      {"<RegimeEspecialTributacao><Codigo>-3</Codigo></RegimeEspecialTributacao>",
       "Campo <RegimeEspecialTributacao/Codigo> com conteúdo inválido: \"-3\""},
      {"<ExigibilidadeISSQN><Codigo>-9</Codigo></ExigibilidadeISSQN>",
       "Campo <ExigibilidadeISSQN/Codigo> com conteúdo inválido: \"-9\""},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TNFSeR_Agili leitor(Provedor());
    leitor.NFSe = &n;
    leitor.Arquivo = nfse(c.codigos);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { leitor.LerXml(); }), c.erro) << c.codigos;
  }
}

TEST_F(LeiauteAgili, TheReaderRefusesWhatIsNoDocument) {
  const std::pair<const char*, const char*> casos[] = {{"", "Arquivo xml não carregado."},
                                                       {"<?xml version=\"1.0\"?>", "Arquivo xml vazio."}};
  for (const auto& [texto, mensagem] : casos) {
    TNFSe n;
    TNFSeR_Agili leitor(Provedor());
    leitor.NFSe = &n;
    leitor.Arquivo = texto;
    try {
      leitor.LerXml();
      ADD_FAILURE() << "no exception for '" << texto << "'";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), mensagem);
    }
  }
}

// ---- The INI form ---------------------------------------------------------------------------------

TEST_F(LeiauteAgili, TheIniForm) {
  const std::string rps =
      "[IdentificacaoRps]\nNumero=31\nSerie=B\nDataEmissao=14/12/2026\nOutrasInformacoes=Linha 1;Linha 2\n"
      "[Prestador]\nCNPJ=11222333000181\n[Valores]\nValorServicos=1.234,56\nValorIss=61.73\n";
  const std::string itens12 =
      "[Itens001]\nDescricao=Suporte\nCodServico=01.07\nQuantidade=2\nValorUnitario=10,50\nAliqIBS=0.1\n"
      "[Itens002]\nDescricao=Treino\nValorUnitario=5\n[Itens004]\nDescricao=Depois do fim\n";
  const struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TNFSe&)> conferir;
  } casos[] = {
      {"the RPS form with its defaults", rps,
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
         EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
         EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
         EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
         EXPECT_EQ(n.OutrasInformacoes, "Linha 1\r\nLinha 2");
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1234.56);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 61.73);
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
       }},
      {"NFSE is the NFS-e form", "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=88\nStatusNFSe=2\n" + rps,
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "88");
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 1234.56);
       }},
      {"the parties' addresses; the issuer's district sent as an escaped ANSI byte",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\n[DadosPrestador]\nLogradouro=Av Central\nBairro=Jardim Am\\xe9rica\n"
       "CodigoPais=1058\nEmail=a@b.com\n[Tomador]\nCNPJCPF=12345678000195\nLogradouro=Rua A\nUF=EX\n"
       "CodigoPais=105\nTelefone=6533\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Prestador.Endereco.Endereco, "Av Central");
         EXPECT_EQ(n.Prestador.Endereco.Bairro, "Jardim América");
         EXPECT_EQ(n.Prestador.Endereco.CodigoPais, 1058);
         EXPECT_EQ(n.Prestador.Contato.Email, "a@b.com");
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
         EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua A");
         EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
         EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 105);
         EXPECT_EQ(n.Tomador.Contato.Telefone, "6533");
       }},
      {"nfse in lower case is the RPS form", "[IdentificacaoNFSe]\nTipoXML=nfse\nNumero=88\n" + rps,
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.Numero, "");
       }},
      {"items 001 and 002 without 003: two", rps + itens12,
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
         const TItemServicoCollectionItem& i = *n.Servico.ItemServico.Items(0);
         EXPECT_EQ(i.CodServ, "01.07");
         EXPECT_DOUBLE_EQ(i.ValorUnitario, 10.5);
         EXPECT_DOUBLE_EQ(i.Quantidade, 2);
         EXPECT_DOUBLE_EQ(i.AliqIBS, 0.1);
       }},
      {"item 001 without its description: none", rps + "[Itens001]\nValorUnitario=10\n[Itens002]\nDescricao=X\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemServico.Count(), 0); }},
      {"the partner section of an item",
       rps + itens12 +
           "[DadosProssionalParceiro002]\nCpfCnpj=12345678909\nInscricaoMunicipal=77\nRazaoSocial=Parceira\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->DadosProfissionalParceiro.RazaoSocial, "");
         const TDadosProfissionalParceiro& d = n.Servico.ItemServico.Items(1)->DadosProfissionalParceiro;
         EXPECT_EQ(d.IdentificacaoParceiro.CpfCnpj, "12345678909");
         EXPECT_EQ(d.IdentificacaoParceiro.InscricaoMunicipal, "77");
         EXPECT_EQ(d.RazaoSocial, "Parceira");
       }},
      {"Agili codes", rps + "[Servico]\nExigibilidadeISS=-3\nResponsavelRetencao=-2\n[Prestador]\nRegime=-6\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiIsencao);
         EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(LerIni(c.ini));
  }
}

// An amount, a date, a whole number or a code of the form that is none stops the reading naming its
// section, key and text, never a 0, no date or the table's first code in its place.
TEST_F(LeiauteAgili, AnUnreadableValueOfTheIniFormIsRefused) {
  const struct {
    const char* ini;
    const char* erro;
  } casos[] = {
      {"[Valores]\nValorServicos=1.234,5x\n", "[Valores] ValorServicos=\"1.234,5x\": não é um número"},
      {"[Itens001]\nDescricao=Suporte\nValorUnitario=dez\n", "[Itens001] ValorUnitario=\"dez\": não é um número"},
      {"[IdentificacaoRps]\nNumero=31\nDataEmissao=31/02/2026\n",
       "[IdentificacaoRps] DataEmissao=\"31/02/2026\": não é uma data válida"},
      {"[Tomador]\nCNPJCPF=1\nCodigoPais=Brasil\n", "[Tomador] CodigoPais=\"Brasil\": não é um número inteiro"},
      {"[Servico]\nMunicipioIncidencia=51O5150\n", "[Servico] MunicipioIncidencia=\"51O5150\": não é um número inteiro"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[Servico]\nCodigoPais=1058x\n",
       "[Servico] CodigoPais=\"1058x\": não é um número inteiro"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nStatusNFSe=5\n", "[IdentificacaoNFSe] StatusNFSe=\"5\": não é um código da tabela"},
      {"[Prestador]\nRegime=-3\n", "[Prestador] Regime=\"-3\": não é um código da tabela"},
      {"[Prestador]\nOptanteSN=S\n", "[Prestador] OptanteSN=\"S\": não é um código da tabela"},
      {"[IdentificacaoRps]\nNumero=31\nTipo=-3\n", "[IdentificacaoRps] Tipo=\"-3\": não é um código da tabela"},
      {"[Servico]\nExigibilidadeISS=-9\n", "[Servico] ExigibilidadeISS=\"-9\": não é um código da tabela"},
      {"[Servico]\nResponsavelRetencao=-4\n", "[Servico] ResponsavelRetencao=\"-4\": não é um código da tabela"},
      {"[Valores]\nISSRetido=talvez\n", "[Valores] ISSRetido=\"talvez\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TNFSeR_Agili leitor(Provedor());
    leitor.NFSe = &n;
    leitor.Arquivo = c.ini;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { leitor.LerIni(); }), c.erro) << c.ini;
  }
}

}  // namespace agili_leiaute
}  // namespace
}  // namespace orvo::nfse::teste
