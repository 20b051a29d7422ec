// The NFS-e INI form read into the multi-provider component: the defaults of an empty form, the
// regime table of each provider family, the rates a row takes when the form gives none, the
// taker's kind at IPM, the form as text or as a file, markup and line breaks there and back
// through the provider's RPS, the conversion errors and the tax-reform groups.
#include "monitor/nfse/ini_nfse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/nfse/ini_nfse_test_support.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfse;
using namespace orvo::monitor::teste;

class IniNFSeXTest : public ComponenteNFSeXTeste {
 protected:
  const TNFSe& Ler(const std::string& form, bool reforma = false, const std::string& lote = "12") {
    LerIniNFSeX(nfse, form, lote, reforma);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    return nfse.NotasFiscais().Items(0)->NFSe();
  }
};

TEST_F(IniNFSeXTest, AnEmptyFormGivesOneNoteWithTheDefaultsOfItsProvider) {
  struct Caso {
    int32_t municipio;
    std::string serie;
    TnfseRegimeEspecialTributacao regime;
    TnfseNaturezaOperacao natureza;
  };
  using R = TnfseRegimeEspecialTributacao;
  for (const Caso& caso : std::vector<Caso>{{kMunicipioNacional, "", R::retNenhum, TnfseNaturezaOperacao::no1},
                                            {kMunicipioIPM, "1", R::retMicroempresarioEmpresaPP, TnfseNaturezaOperacao::no1},
                                            {kMunicipioThema, "", R::retMicroempresarioEmpresaPP, TnfseNaturezaOperacao::no51},
                                            {kMunicipioAbrasf, "", R::retMicroempresarioEmpresaPP, TnfseNaturezaOperacao::no1}}) {
    SCOPED_TRACE(caso.municipio);
    Municipio(caso.municipio);
    const TNFSe& n = Ler("[ide]\r\nSerie=7\r\n");
    EXPECT_EQ(nfse.NotasFiscais().NumeroLote, "12");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "0");
    EXPECT_EQ(n.Numero, "");
    // IPM numbers every RPS in series 1; the others keep the form's.
    EXPECT_EQ(n.IdentificacaoRps.Serie, caso.serie.empty() ? "7" : caso.serie);
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    // The RPS carries the moment it was issued, its time of day included.
    EXPECT_EQ(n.DataEmissao, kAgora);
    EXPECT_EQ(n.DataEmissaoRps, kAgora);
    EXPECT_EQ(n.Competencia, kAgora);
    EXPECT_EQ(n.NaturezaOperacao, caso.natureza);
    EXPECT_EQ(n.RegimeEspecialTributacao, caso.regime);
    // A form that says nothing declares no cultural incentive.
    EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
    // Nor its environment: the settings' one, homologation in a fresh component.
    EXPECT_EQ(n.Producao, TnfseSimNao::snNao);
    EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.Aliquota, 0);
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->Aliquota, 0);
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtNenhum);
    EXPECT_EQ(v.tribMun.tpRetISSQN, TtpRetISSQN::trNaoRetido);
    EXPECT_EQ(v.ValorLiquidoNfse, 0);
    EXPECT_EQ(n.Servico.CodigoPais, 1058);
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 0);
    // A form naming no state gives the provider none.
    EXPECT_EQ(n.Prestador.cUF, 0);
    EXPECT_EQ(n.Prestador.Endereco.CodigoPais, 1058);
    EXPECT_EQ(n.Prestador.Endereco.xPais, "BRASIL");
    EXPECT_EQ(n.verAplic, caso.municipio == kMunicipioNacional ? "OrvoNFSeX-1.00" : "");
  }
}


// The national DPS carries the form's series (a shop numbering two series issues number N in
// each), "1" when the form gives none; a series the national schema refuses is an error naming
// the key, never another series sent in its place.
TEST_F(IniNFSeXTest, TheNationalDpsTakesTheFormsSeries) {
  Municipio(kMunicipioNacional);
  for (const auto& [formulario, serie] : std::vector<std::pair<std::string, std::string>>{
           {"[ide]\r\nNumero=5\r\nSerie=2\r\n", "2"},
           {"[ide]\r\nNumero=5\r\nSerie= 12345 \r\n", "12345"},
           {"[ide]\r\nNumero=5\r\nSerie=\r\n", "1"},
           {"[ide]\r\nNumero=5\r\n", "1"}}) {
    SCOPED_TRACE(formulario);
    EXPECT_EQ(Ler(formulario).IdentificacaoRps.Serie, serie);
  }
  for (const char* serie : {"A1", "123456", "000", "-1"}) {
    SCOPED_TRACE(serie);
    EXPECT_EQ(orvo::testing::ExceptionMessage(
                  [&] { LerIniNFSeX(nfse, std::string("[ide]\r\nNumero=5\r\nSerie=") + serie + "\r\n", "1", false); }),
              std::string("[ide] Serie=\"") + serie +
                  "\": não é uma série de DPS (de 1 a 5 algarismos, não todos zero)");
  }
  // IPM numbers in series 1 whatever the form says.
  Municipio(kMunicipioIPM);
  EXPECT_EQ(Ler("[ide]\r\nNumero=5\r\nSerie=2\r\n").IdentificacaoRps.Serie, "1");
}
TEST_F(IniNFSeXTest, EachReadingLeavesExactlyOneNoteAndTheIssuerLoginInTheConfiguration) {
  Municipio(kMunicipioAbrasf);
  Ler("[ide]\r\nNumero=1\r\n");
  const TNFSe& n = Ler(
      "[ide]\r\nNumero=0012\r\nUsuarioWeb=loja\r\nSenhaWeb=s3nha\r\n[pre]\r\nCnpj=11222333000181\r\nIM=4321\r\n"
      "Razao=Loja Ltda\r\n",
      false, "99");
  EXPECT_EQ(nfse.NotasFiscais().NumeroLote, "99");
  // The number is read twice: as an integer for the RPS, as written for the note (one that is no
  // number is refused: AnUnreadableNumberOfTheFormNamesItsKey).
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.Numero, "0012");
  const TEmitenteConfNFSe& emitente = nfse.Configuracoes().Geral().Emitente;
  EXPECT_EQ(emitente.CNPJ, "11222333000181");
  EXPECT_EQ(emitente.InscMun, "4321");
  EXPECT_EQ(emitente.RazSocial, "Loja Ltda");
  EXPECT_EQ(emitente.WSUser, "loja");
  EXPECT_EQ(emitente.WSSenha, "s3nha");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
}

// The environment the RPS says it goes in (e-Governe writes it as its Homologacao flag): the
// form's Producao, else the settings' environment, never production by default.
TEST_F(IniNFSeXTest, ProducaoFollowsTheSettingsWhenTheFormLeavesItOut) {
  using orvo::dfe::TOrvoTipoAmbiente;
  const struct {
    TOrvoTipoAmbiente ambiente;
    const char* ide;
    TnfseSimNao producao;
  } casos[] = {
      {TOrvoTipoAmbiente::taHomologacao, "", TnfseSimNao::snNao},
      {TOrvoTipoAmbiente::taHomologacao, "Producao=\r\n", TnfseSimNao::snNao},
      {TOrvoTipoAmbiente::taProducao, "", TnfseSimNao::snSim},
      {TOrvoTipoAmbiente::taHomologacao, "Producao=1\r\n", TnfseSimNao::snSim},
      {TOrvoTipoAmbiente::taProducao, "Producao=2\r\n", TnfseSimNao::snNao},
  };
  Municipio(kMunicipioAbrasf);
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.ide) + (c.ambiente == TOrvoTipoAmbiente::taProducao ? " in production" : " in homologation"));
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    EXPECT_EQ(Ler(std::string("[ide]\r\nNumero=1\r\n") + c.ide).Producao, c.producao);
  }
}

// A form that leaves the login out (or empty) keeps the login the settings gave the component;
// each key the form does give takes its place.
TEST_F(IniNFSeXTest, AnEmptyLoginOfTheFormLeavesTheSettingsLogin) {
  Municipio(kMunicipioAbrasf);
  struct Caso {
    const char* ide;
    const char* usuario;
    const char* senha;
  } casos[] = {
      {"", "da-configuracao", "segredo"},
      {"UsuarioWeb=\r\nSenhaWeb=\r\n", "da-configuracao", "segredo"},
      {"UsuarioWeb=loja\r\n", "loja", "segredo"},
      {"SenhaWeb=s3nha\r\n", "da-configuracao", "s3nha"},
  };
  for (const Caso& c : casos) {
    TEmitenteConfNFSe& emitente = nfse.Configuracoes().Geral().Emitente;
    emitente.WSUser = "da-configuracao";
    emitente.WSSenha = "segredo";
    Ler(std::string("[ide]\r\nNumero=1\r\n") + c.ide);
    EXPECT_EQ(emitente.WSUser, c.usuario) << c.ide;
    EXPECT_EQ(emitente.WSSenha, c.senha) << c.ide;
  }
}

TEST_F(IniNFSeXTest, TheRegimeTableDiffersByProviderFamily) {
  using R = TnfseRegimeEspecialTributacao;
  struct Caso {
    std::string regime;  // empty: the key is missing
    R nacional, outro;
  };
  const std::vector<Caso> casos{{"", R::retNenhum, R::retMicroempresarioEmpresaPP},
                                {"1", R::retMicroempresaMunicipal, R::retMicroempresaMunicipal},
                                {"2", R::retEstimativa, R::retEstimativa},
                                {"3", R::retNenhum, R::retNenhum},
                                {"4", R::retNenhum, R::retMicroempresarioIndividual}};
  for (const int32_t municipio : {kMunicipioNacional, kMunicipioAbrasf}) {
    const bool nacional = municipio == kMunicipioNacional;
    Municipio(municipio);
    for (const Caso& caso : casos) {
      for (const int simples : {1, 2}) {
        SCOPED_TRACE(std::to_string(municipio) + " R=" + caso.regime + " S=" + std::to_string(simples));
        std::string form = "[ide]\r\nSimplesNacional=" + std::to_string(simples) + "\r\n";
        if (!caso.regime.empty()) form += "RegimeTributario=" + caso.regime + "\r\n";
        const TNFSe& n = Ler(form);
        EXPECT_EQ(n.RegimeEspecialTributacao, nacional ? caso.nacional : caso.outro);
        TOptanteSN optante = TOptanteSN::osnNaoOptante;
        if (nacional && simples == 1)
          optante = caso.regime == "4" ? TOptanteSN::osnOptanteMEI : TOptanteSN::osnOptanteMEEPP;
        EXPECT_EQ(n.OptanteSN, optante);
        EXPECT_EQ(n.OptanteSimplesNacional, !nacional && simples == 1 ? TnfseSimNao::snSim : TnfseSimNao::snNao);
      }
    }
  }
}

TEST_F(IniNFSeXTest, UnderTheSimplesNacionalTheNationalNoteKeepsOnlyTheFederalSituationCode) {
  Municipio(kMunicipioNacional);
  const std::string valores =
      "[ser]\r\nBaseCalculo=100\r\nValorServicos=100\r\nAliquotaPis=0,65\r\nValorPis=0,65\r\nValorCofins=3\r\n"
      "ValorIr=1,5\r\nValorCsll=1\r\n";
  const TNFSe& mei = Ler("[ide]\r\nSimplesNacional=1\r\nRegimeTributario=4\r\n" + valores + "CSTPISCOFINS=\r\n");
  EXPECT_EQ(mei.OptanteSN, TOptanteSN::osnOptanteMEI);
  EXPECT_EQ(mei.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_EQ(mei.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN);
  const TtribFed& fed = mei.Servico.Valores.tribFed;
  EXPECT_EQ(fed.CST, TCST::cstVazio);
  EXPECT_EQ(fed.vBCPisCofins, 0);
  EXPECT_EQ(fed.pAliqPis, 0);
  EXPECT_EQ(fed.vPis, 0);
  EXPECT_EQ(fed.vCofins, 0);
  EXPECT_EQ(fed.vRetIRRF, 0);
  EXPECT_EQ(fed.vRetCSLL, 0);
  EXPECT_EQ(fed.vBCPIRRF, 0);
  EXPECT_EQ(fed.vBCCSLL, 0);
  EXPECT_EQ(mei.Servico.Valores.ValorPis, 0);
  EXPECT_EQ(mei.Servico.Valores.ValorCsll, 0);
  // The Simples Nacional rate only for an ME/EPP, 4 when the form gives none.
  EXPECT_EQ(mei.Servico.Valores.totTrib.pTotTribSN, 0);
  EXPECT_EQ(Ler("[ide]\r\nSimplesNacional=1\r\n" + valores + "CSTPISCOFINS=08\r\n").Servico.Valores.tribFed.CST,
            TCST::cst08);
  EXPECT_EQ(Ler("[ide]\r\nSimplesNacional=1\r\n").Servico.Valores.totTrib.pTotTribSN, 4);
  EXPECT_EQ(Ler("[ide]\r\nSimplesNacional=1\r\n[ser]\r\nAliquota=2,5\r\n").Servico.Valores.totTrib.pTotTribSN, 2.5);

  // Not opting: every federal value, the code "01" by default, the net value after them all.
  const TNFSe& n = Ler("[ide]\r\nSimplesNacional=2\r\n" + valores +
                       "ValorInss=2\r\nOutrasRetencoes=0,5\r\nDescontoIncondicionado=1\r\nDescontoCondicionado=1\r\n");
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.tribFed.CST, TCST::cst01);
  EXPECT_EQ(v.tribFed.vBCPisCofins, 100);
  EXPECT_EQ(v.BaseCalculoPisCofins, 100);
  EXPECT_EQ(v.tribFed.pAliqPis, 0.65);
  EXPECT_EQ(v.tribFed.vBCPIRRF, 100);
  EXPECT_EQ(v.tribFed.vRetIRRF, 1.5);
  EXPECT_EQ(v.tribFed.vBCCSLL, 100);
  EXPECT_DOUBLE_EQ(v.tribFed.vRetCSLL, 0.65 + 3 + 1);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 100 - 0.65 - 3 - 2 - 1.5 - 1 - 0.5 - 1 - 1);
}

// The kind is written in the national DPS, whose layout accepts "1" (withheld) and "2" only.
TEST_F(IniNFSeXTest, TheWithholdingKindOfPisCofinsAndCsllFollowsTheAmounts) {
  Municipio(kMunicipioAbrasf);
  struct Caso {
    std::string valores;
    TtpRetPisCofins tipo;
    double base;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"", TtpRetPisCofins::trpcNaoRetido, 0},
           {"ValorPis=1\r\n", TtpRetPisCofins::trpcRetido, 50},
           {"ValorCofins=1\r\n", TtpRetPisCofins::trpcRetido, 50},
           {"ValorPis=1\r\nValorCofins=2\r\nValorCsll=1\r\n", TtpRetPisCofins::trpcRetido, 50},
           {"ValorCsll=1\r\n", TtpRetPisCofins::trpcRetido, 50}}) {
    SCOPED_TRACE(caso.valores);
    const TtribFed& fed = Ler("[ser]\r\nBaseCalculo=50\r\n" + caso.valores).Servico.Valores.tribFed;
    EXPECT_EQ(fed.tpRetPisCofins, caso.tipo);
    // Nothing withheld: no base either.
    EXPECT_EQ(fed.vBCPisCofins, caso.base);
  }
}

TEST_F(IniNFSeXTest, TheIssRateIsFourWhereARowNeedsOneAndTheFormGivesNone) {
  Municipio(kMunicipioAbrasf);
  struct Caso {
    std::string ser;
    double aliquota_item, aliquota_valores, pAliq;
    TnfseSituacaoTributaria situacao;
  };
  using S = TnfseSituacaoTributaria;
  for (const Caso& caso : std::vector<Caso>{{"ValorIss=5\r\n", 4, 4, 0, S::stNormal},
                                            {"ValorIss=5\r\nAliquota=\r\n", 4, 4, 0, S::stNormal},
                                            {"ValorIss=5\r\nAliquota=2,5\r\n", 2.5, 2.5, 0, S::stNormal},
                                            {"Aliquota=3\r\n", 0, 0, 0, S::stNormal},
                                            {"ValorIssRetido=2\r\n", 0, 0, 4, S::stRetencao},
                                            {"ValorIssRetido=2\r\nAliquota=5\r\n", 0, 0, 5, S::stRetencao}}) {
    SCOPED_TRACE(caso.ser);
    const TNFSe& n = Ler("[ser]\r\nBaseCalculo=125\r\nValorServicos=125\r\n" + caso.ser);
    const TValores& v = n.Servico.Valores;
    const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(0);
    EXPECT_EQ(item.Aliquota, caso.aliquota_item);
    EXPECT_EQ(v.Aliquota, caso.aliquota_valores);
    EXPECT_EQ(v.tribMun.pAliq, caso.pAliq);
    EXPECT_EQ(v.IssRetido, caso.situacao);
    const bool retido = caso.situacao == S::stRetencao;
    EXPECT_EQ(n.Servico.ResponsavelRetencao, retido ? TnfseResponsavelRetencao::rtTomador : TnfseResponsavelRetencao::rtNenhum);
    EXPECT_EQ(v.tribMun.tpRetISSQN, retido ? TtpRetISSQN::trRetidoPeloTomador : TtpRetISSQN::trNaoRetido);
    EXPECT_EQ(v.ValorIssRetido, retido ? 2 : 0);
    EXPECT_EQ(v.ValorLiquidoNfse, retido ? 123 : 125);
    EXPECT_EQ(item.ValorUnitario, 125);
    EXPECT_EQ(item.ValorTotal, 125);
    EXPECT_EQ(item.BaseCalculo, 125);
    EXPECT_EQ(item.Quantidade, 1);
  }
}

TEST_F(IniNFSeXTest, AtIpmTheTakersKindFollowsItsDocumentAndMunicipality) {
  Municipio(kMunicipioIPM);
  struct Caso {
    std::string documento, municipio;
    TTipoPessoa tipo;
  };
  for (const Caso& caso : std::vector<Caso>{{"12345678901", "3107406", TTipoPessoa::tpPF},
                                            {"", "", TTipoPessoa::tpPF},
                                            {"11222333000181", "3107406", TTipoPessoa::tpPJdoMunicipio},
                                            {"11222333000181", "3106200", TTipoPessoa::tpPJforaMunicipio}}) {
    SCOPED_TRACE(caso.documento + "/" + caso.municipio);
    const TNFSe& n = Ler("[pre]\r\nCodMun=3107406\r\n[tom]\r\nCnpjCpf=" + caso.documento +
                         "\r\nCodMun=" + caso.municipio + "\r\n[ser]\r\nItemListaServico= 1.05 \r\nCodTribMun=99\r\n"
                         "CodMun=3107406\r\nBaseCalculo=80\r\n");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, caso.tipo);
    EXPECT_EQ(n.Tomador.Endereco.EnderecoInformado, TnfseSimNaoOpc::snoSim);
    // IPM takes no municipal taxation code; the item carries the service's codes.
    EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "");
    const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(0);
    EXPECT_EQ(item.ItemListaServico, "1.05");
    EXPECT_EQ(item.CodMunPrestacao, "3107406");
    EXPECT_EQ(item.ValorTributavel, 80);
  }
  // Elsewhere the kind is not set and the municipal code is kept, trimmed.
  Municipio(kMunicipioAbrasf);
  const TNFSe& n = Ler("[tom]\r\nCnpjCpf=12345678901\r\n[ser]\r\nCodTribMun= 0105 \r\n");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa{});
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "0105");
}

// The service's CNAE, trimmed, where the form gives one; EloTech's layout codes each service item,
// so its single item takes the CNAE and the list item too. A form without the key leaves both empty.
TEST_F(IniNFSeXTest, TheServicesCnaeGoesToTheServiceAndAtEloTechToItsItem) {
  struct Caso {
    int32_t municipio;
    std::string cnae;  // the form's key line ("" leaves the key out)
    std::string servico, itemCnae, itemLista;
  };
  for (const Caso& caso : std::vector<Caso>{{kMunicipioAbrasf, "CodigoCnae= 6201501 \r\n", "6201501", "", ""},
                                            {kMunicipioAbrasf, "", "", "", ""},
                                            {kMunicipioEloTech, "CodigoCnae=6201501\r\n", "6201501", "6201501", "0107"},
                                            {kMunicipioEloTech, "", "", "", "0107"}}) {
    SCOPED_TRACE(std::to_string(caso.municipio) + " " + caso.cnae);
    Municipio(caso.municipio);
    const TNFSe& n = Ler("[ser]\r\nItemListaServico=0107\r\n" + caso.cnae + "BaseCalculo=80\r\n");
    EXPECT_EQ(n.Servico.CodigoCnae, caso.servico);
    EXPECT_EQ(n.Servico.ItemListaServico, "0107");
    const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(0);
    EXPECT_EQ(item.CodigoCnae, caso.itemCnae);
    EXPECT_EQ(item.ItemListaServico, caso.itemLista);
  }
}

// Where a layout codes each service item, the RPS written from the form carries the form's codes
// there; SmarAPD's own layout sends the form's RPS as an RPS (its number in numerort, no NFS-e
// number), not as a note the city already numbered; CTAConsult's takes the state of the place of
// service from its IBGE code and the kind of collection from the withheld ISS.
TEST_F(IniNFSeXTest, TheRpsCarriesWhatTheLayoutAsksWhereTheFormHasItOrImpliesIt) {
  struct Caso {
    int32_t municipio;
    std::string ser;  // further [ser] lines
    std::vector<std::string> noRps;
  };
  const Caso casos[] = {
      {kMunicipioEloTech, "",
       {"<ListaItensServico><ItemServico><ItemListaServico>0107</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"}},
      {kMunicipioSmarAPD, "", {"<numeronfd>0</numeronfd>", "<codatividade>6201501</codatividade>", "<numerort>31</numerort>"}},
      {kMunicipioCTAConsult, "",
       {"<codigoAtividade>6201501</codigoAtividade>", "<localPrestacao><codigoEstado>GO</codigoEstado>",
        "<tipoRecolhimento>1</tipoRecolhimento>"}},
      {kMunicipioCTAConsult, "ValorIssRetido=2\r\n", {"<tipoRecolhimento>2</tipoRecolhimento>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.municipio) + " " + c.ser);
    Municipio(c.municipio);
    // (CTAConsult's layout requires the issuer's telephone with its area code.)
    const TNFSe& n = Ler("[ide]\r\nNumero=31\r\nSerie=1\r\n[pre]\r\nFone=(62) 3333-4444\r\n"
                         "[ser]\r\nDiscriminacao=Sistema\r\nItemListaServico=0107\r\n"
                         "CodigoCnae=6201501\r\nCodMun=" + std::to_string(c.municipio) +
                         "\r\nBaseCalculo=100\r\nValorServicos=100\r\nValorIss=2\r\n" + c.ser);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
    const std::string rps = nfse.NotasFiscais().Items(0)->GerarXML();
    for (const std::string& trecho : c.noRps) EXPECT_NE(rps.find(trecho), std::string::npos) << trecho << "\n" << rps;
  }
  // Elsewhere the form's number is the note's too, as the layouts that number their notes take it.
  Municipio(kMunicipioAbrasf);
  EXPECT_EQ(Ler("[ide]\r\nNumero=31\r\n").Numero, "31");
  Municipio(kMunicipioSmarAPD);
  EXPECT_EQ(Ler("[ide]\r\nNumero=31\r\n").Numero, "");
  // A service municipality that is no IBGE code gives CTAConsult no state.
  Municipio(kMunicipioCTAConsult);
  EXPECT_EQ(Ler("[pre]\r\nFone=(62) 3333-4444\r\n[ser]\r\nCodMun=52087\r\n").Servico.UFPrestacao, "");
}

// CTAConsult's layout writes the telephone's area code apart ("telefoneDdd", which its schema
// requires of the issuer, beside a number of up to nine digits): the form's telephone with its
// area code is split into the two, for the issuer and the taker, and the parties pass CTAConsult's
// published schema; a telephone without its area code, or one no telephone is, names its key, as
// does an empty issuer's telephone (the layout requires it), and an empty taker's one (optional)
// leaves both out. Elsewhere the telephone is as written.
TEST_F(IniNFSeXTest, CTAConsultSplitsTheTelephoneIntoItsAreaCodeAndNumber) {
  const std::string ser = "[ser]\r\nDiscriminacao=Sistema\r\nItemListaServico=0107\r\nCodigoCnae=620150100\r\n"
                          "CodMun=5208707\r\nBaseCalculo=100\r\nValorServicos=100\r\nValorIss=2\r\n";
  const std::string pre = "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Loja\r\nEnder=Rua A\r\nNumero=1\r\n"
                          "Bairro=Centro\r\nCodMun=5208707\r\nxMun=Goiania\r\nUF=GO\r\nCEP=74000000\r\n"
                          "Email=loja@teste.com.br\r\n";
  const std::string tom = "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria\r\nEnder=Rua B\r\nNumero=2\r\n"
                          "Bairro=Centro\r\nCodMun=5208707\r\nxMun=Goiania\r\nUF=GO\r\nCEP=74000001\r\n"
                          "Email=maria@teste.com.br\r\n";
  const std::filesystem::path esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                        "CTAConsult" / "RecepcaoNFSe_v1.00.xsd";
  const struct {
    const char* prestador;
    const char* tomador;
    const char* ddd;
    const char* numero;
    const char* dddTomador;
    const char* numeroTomador;
  } casos[] = {
      {"(62) 3333-4444", "62988887777", "62", "33334444", "62", "988887777"},
      {"62 3333.4444", "", "62", "33334444", "", ""},
  };
  Municipio(kMunicipioCTAConsult);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prestador);
    const TNFSe& n = Ler(pre + "Fone=" + c.prestador + "\r\n" + tom + "Fone=" + c.tomador + "\r\n" + ser);
    EXPECT_EQ(n.Prestador.Contato.DDD, c.ddd);
    EXPECT_EQ(n.Prestador.Contato.Telefone, c.numero);
    EXPECT_EQ(n.Tomador.Contato.DDD, c.dddTomador);
    EXPECT_EQ(n.Tomador.Contato.Telefone, c.numeroTomador);
    const std::string rps = nfse.NotasFiscais().Items(0)->GerarXML();
    for (const char* parte : {"prestador", "tomador"}) {
      const size_t a = rps.find(std::string("<") + parte + ">"), b = rps.find(std::string("</") + parte + ">");
      ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << rps;
      const std::string elemento = std::string("<") + parte + " xmlns=\"http://www.ctaconsult.com/nfse\">" +
                                   rps.substr(a + std::string(parte).size() + 2, b - a - std::string(parte).size() - 2) +
                                   "</" + parte + ">";
      if (std::filesystem::exists(esquema)) {
        EXPECT_EQ(orvo::testing::ConferirEsquema(elemento, esquema), "") << elemento;
      }
    }
  }
  // The issuer's telephone is required by the layout: an empty one is refused as well.
  for (const char* fone : {"3333-4444", "(62) 3333-44445555", "sem telefone", ""}) {
    SCOPED_TRACE(fone);
    EXPECT_EQ(testing::ExceptionMessage([&] { Ler(pre + "Fone=" + fone + "\r\n" + tom + ser); }),
              std::string("[pre] Fone=\"") + fone + "\": não é um telefone com DDD (10 ou 11 dígitos)");
  }
  EXPECT_EQ(testing::ExceptionMessage([&] { Ler(pre + "Fone=6233334444\r\n" + tom + "Fone=988887777\r\n" + ser); }),
            "[tom] Fone=\"988887777\": não é um telefone com DDD (10 ou 11 dígitos)");
  // Elsewhere the telephone goes as the form writes it, its area code in it.
  Municipio(kMunicipioAbrasf);
  EXPECT_EQ(Ler(pre + "Fone=(62) 3333-4444\r\n").Prestador.Contato.Telefone, "(62) 3333-4444");
}

// HM2 closes each service with the national tax code, which the form gives as the national DPS
// names it, "[ser] cTribNac" (optional: without it the RPS carries none and HM2's city refuses it);
// a value that is no six-digit code names its key.
TEST_F(IniNFSeXTest, TheNationalTaxCodeComesFromTheFormsCTribNac) {
  const std::string ser = "[ide]\r\nNumero=31\r\nSerie=1\r\n[ser]\r\nDiscriminacao=Sistema\r\n"
                          "ItemListaServico=0107\r\nCodMun=2601102\r\nBaseCalculo=100\r\nValorServicos=100\r\n";
  Municipio(kMunicipioHM2);
  const TNFSe& n = Ler(ser + "cTribNac= 010701 \r\n");
  EXPECT_EQ(n.Servico.CodigoTributacaoNacional, "010701");
  EXPECT_NE(nfse.NotasFiscais().Items(0)->GerarXML().find("<cTribNac>010701</cTribNac>"), std::string::npos);
  EXPECT_EQ(Ler(ser).Servico.CodigoTributacaoNacional, "");
  for (const char* codigo : {"0107", "01070a", "0107011"}) {
    SCOPED_TRACE(codigo);
    EXPECT_EQ(testing::ExceptionMessage([&] { Ler(ser + "cTribNac=" + codigo + "\r\n"); }),
              std::string("[ser] cTribNac=\"") + codigo + "\": não é um código de tributação nacional (6 dígitos)");
  }
}

// A number or amount of the form that is there and does not read is refused naming its section and
// key, never sent as its default (0, the rate 4, RPS 0); a blank one keeps the default.
TEST_F(IniNFSeXTest, AnUnreadableNumberOfTheFormNamesItsKey) {
  const auto formulario = [](const std::string& ide, const std::string& ser) {
    return "[ide]\r\nSerie=1\r\n" + ide + "[ser]\r\nDiscriminacao=Sistema\r\nItemListaServico=0107\r\n" + ser;
  };
  const struct {
    const char* ide;
    const char* ser;
    const char* esperado;
  } casos[] = {
      {"Numero=31\r\n", "ValorServicos=abc\r\n", "[ser] ValorServicos=\"abc\": não é um número"},
      {"Numero=31\r\n", "BaseCalculo=1,2x\r\n", "[ser] BaseCalculo=\"1,2x\": não é um número"},
      {"Numero=abc\r\n", "", "[ide] Numero=\"abc\": não é um número inteiro"},
      {"Numero=31\r\nIncentivadorCultural=$1\r\n", "",
       "[ide] IncentivadorCultural=\"$1\": não é um número inteiro"},
      {"Numero=0x1F\r\n", "", "[ide] Numero=\"0x1F\": não é um número inteiro"},
      {"Numero=31\r\nStatus=1.0\r\n", "", "[ide] Status=\"1.0\": não é um número inteiro"},
      {"Numero=31\r\nRegimeTributario=um\r\n", "", "[ide] RegimeTributario=\"um\": não é um número inteiro"},
      {"Numero=99999999999\r\n", "", "[ide] Numero=\"99999999999\": não é um número inteiro"},
      {"Numero=31\r\n", "ValorIss=1\r\nAliquota=5%\r\n", "[ser] Aliquota=\"5%\": não é um número"},
      {"Numero=31\r\n", "ValorIssRetido=R$ 2\r\n", "[ser] ValorIssRetido=\"R$ 2\": não é um número"},
      {"Numero=31\r\n", "ValorPis=1;5\r\n", "[ser] ValorPis=\"1;5\": não é um número"},
      {"Numero=31\r\n", "CSTPISCOFINS=7\r\n",
       "[ser] CSTPISCOFINS=\"7\": não é um código de situação tributária do PIS/COFINS"},
      // A flag or status outside its table is no choice the shop made: never "no" or "cancelled".
      {"Numero=31\r\nSimplesNacional=7\r\n", "", "[ide] SimplesNacional=\"7\": não é um código da tabela"},
      {"Numero=31\r\nRegimeTributario=7\r\n", "", "[ide] RegimeTributario=\"7\": não é um código da tabela"},
      {"Numero=31\r\nRegimeTributario=-1\r\n", "", "[ide] RegimeTributario=\"-1\": não é um código da tabela"},
      {"Numero=31\r\nSimplesNacional=-1\r\n", "", "[ide] SimplesNacional=\"-1\": não é um código da tabela"},
      {"Numero=31\r\nIncentivadorCultural=3\r\n", "",
       "[ide] IncentivadorCultural=\"3\": não é um código da tabela"},
      {"Numero=31\r\nProducao=9\r\n", "", "[ide] Producao=\"9\": não é um código da tabela"},
      {"Numero=31\r\nStatus=0\r\n", "", "[ide] Status=\"0\": não é um código da tabela"},
      {"Numero=31\r\nStatus= 3 \r\n", "", "[ide] Status=\"3\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperado);
    Ler(formulario("Numero=30\r\n", ""));
    EXPECT_EQ(testing::ExceptionMessage([&] { LerIniNFSeX(nfse, formulario(c.ide, c.ser), "12", false); }), c.esperado);
    // Nothing half-read is left for a later send.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
  // What read before reads the same: a blank key keeps its default, "," or "." decimals, thousands
  // marks.
  const TNFSe& n = Ler(formulario("Numero=31\r\nStatus=\r\n", "ValorServicos=\r\nBaseCalculo=1.234,56\r\n"
                                  "ValorIss=12.5\r\nAliquota=\r\nValorPis= 2,5 \r\nCSTPISCOFINS=\r\n"));
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 0);
  EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 1234.56);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 12.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 4);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 2.5);
  EXPECT_EQ(n.Servico.Valores.tribFed.CST, TCST::cstVazio);
  EXPECT_EQ(Ler(formulario("Numero=31\r\n", "CSTPISCOFINS=50\r\n")).Servico.Valores.tribFed.CST, TCST::cst50);
  EXPECT_EQ(Ler(formulario("Numero=31\r\n", "")).Servico.Valores.tribFed.CST, TCST::cst01);
}

// A line of a section that is no key (what a form cut in the middle of a key ends with, or a
// section header cut short) refuses the form naming it; comments and blank lines are no keys.
TEST_F(IniNFSeXTest, ALineThatIsNoKeyRefusesTheForm) {
  const struct {
    const char* formulario;
    const char* esperado;
  } casos[] = {
      {"[ide]\r\nNumero=31\r\n[ser]\r\nValorServicos=100\r\nAliq", "[ser] \"Aliq\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"[ide]\r\nNumero=31\r\n[se", "[ide] \"[se\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"[ide]\r\nNumero 31\r\n", "[ide] \"Numero 31\": linha sem \"=\": o formulário está cortado ou malformado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formulario);
    Ler("[ide]\r\nNumero=30\r\n");
    EXPECT_EQ(testing::ExceptionMessage([&] { LerIniNFSeX(nfse, c.formulario, "12", false); }), c.esperado);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
  EXPECT_EQ(Ler("; a comment\r\n[ide]\r\n; another\r\n\r\nNumero=31\r\n").IdentificacaoRps.Numero, "31");
}

// The flags of "ide" read from their table: 1 yes, 2 or 0 no; an RPS is cancelled by Status=2 alone.
TEST_F(IniNFSeXTest, TheFlagsReadTheirTable) {
  const struct {
    const char* ide;
    TnfseSimNao incentivador, producao;
    TStatusRPS status;
  } casos[] = {
      {"IncentivadorCultural=1\r\nProducao=2\r\nStatus=2\r\n", TnfseSimNao::snSim, TnfseSimNao::snNao,
       TStatusRPS::srCancelado},
      {"IncentivadorCultural=0\r\nProducao=0\r\nStatus=1\r\n", TnfseSimNao::snNao, TnfseSimNao::snNao,
       TStatusRPS::srNormal},
      {"IncentivadorCultural=2\r\nProducao=1\r\n", TnfseSimNao::snNao, TnfseSimNao::snSim, TStatusRPS::srNormal},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ide);
    const TNFSe& n = Ler(std::string("[ide]\r\nNumero=31\r\n") + c.ide);
    EXPECT_EQ(n.IncentivadorCultural, c.incentivador);
    EXPECT_EQ(n.Producao, c.producao);
    EXPECT_EQ(n.StatusRps, c.status);
  }
}

// Where the provider's layout codes each service item (WebFisco's RPS, RLZ's own note), the item
// the form makes carries the form's list item; elsewhere only the service does.
TEST_F(IniNFSeXTest, TheItemCarriesTheListItemWhereTheLayoutCodesEachItem) {
  const struct {
    const char* caso;
    int32_t municipio;
    const char* item;
  } casos[] = {{"WebFisco", kMunicipioWebFisco, "0107"}, {"RLZ 1.00", kMunicipioRLZ, "0107"},
               {"Betha 2.02", kMunicipioAbrasf, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Municipio(c.municipio);
    const TNFSe& n = Ler("[ser]\r\nItemListaServico= 0107 \r\nDiscriminacao=Suporte\r\nBaseCalculo=80\r\n");
    EXPECT_EQ(n.Servico.ItemListaServico, "0107");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->ItemListaServico, c.item);
  }
}

TEST_F(IniNFSeXTest, PostalCodeAndPhoneAreCleanedForNationalProvidersOnly) {
  const std::string form =
      "[pre]\r\nCEP=12.345-678\r\nFone=(11) 3333-4444\r\nCodMun=3504008\r\nxMun=Assis SP\r\n"
      "[tom]\r\nCEP=01.001-000\r\nFone=(11) 9.8888-7777\r\nxMun=Assis\r\nCodMun=3504008\r\n";
  Municipio(kMunicipioNacional);
  const TNFSe& nacional = Ler(form);
  EXPECT_EQ(nacional.Prestador.Endereco.CEP, "12345678");
  EXPECT_EQ(nacional.Prestador.Contato.Telefone, "1133334444");
  EXPECT_EQ(nacional.Tomador.Endereco.CEP, "01001000");
  EXPECT_EQ(nacional.Tomador.Contato.Telefone, "11988887777");
  // The provider's city takes the name its municipality's provider fixes; the taker's is the form's.
  EXPECT_EQ(nacional.Prestador.Endereco.xMunicipio, "ASSIS");
  EXPECT_EQ(nacional.Tomador.Endereco.xMunicipio, "Assis");
  Municipio(kMunicipioAbrasf);
  const TNFSe& outro = Ler(form);
  EXPECT_EQ(outro.Prestador.Endereco.CEP, "12.345-678");
  EXPECT_EQ(outro.Prestador.Contato.Telefone, "(11) 3333-4444");
  EXPECT_EQ(outro.Tomador.Endereco.CEP, "01.001-000");
  EXPECT_EQ(outro.Tomador.Contato.Telefone, "(11) 9.8888-7777");
}

TEST_F(IniNFSeXTest, FourMunicipalitiesHaveAFixedProviderCityName) {
  Municipio(kMunicipioAbrasf);
  struct Caso {
    std::string codigo, nome;
    bool outras_informacoes;
  };
  for (const Caso& caso : std::vector<Caso>{{"4118402", "PARANAVAI", true},
                                            {"3547304", "SANTANA DO PARNAIBA", false},
                                            {"3504008", "ASSIS", true},
                                            {"3542404", "REGENTE FEIJO", true},
                                            {"4205407", "Floripa", true}}) {
    SCOPED_TRACE(caso.codigo);
    const TNFSe& n = Ler("[ide]\r\nOutrasInformacoes=Pedido 55\r\n[pre]\r\nCodMun=" + caso.codigo +
                         "\r\nxMun=Floripa\r\nUF=SC\r\n");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, caso.nome);
    EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, caso.codigo);
    EXPECT_EQ(n.OutrasInformacoes, caso.outras_informacoes ? "Pedido 55" : "");
  }
}

// The provider's state code is the state the form puts it in, never São Paulo's for every state;
// its country is Brazil's.
TEST_F(IniNFSeXTest, TheProvidersStateCodeIsTheFormsStateAndItsCountryBrazil) {
  Municipio(kMunicipioAbrasf);
  const struct {
    const char* pre;
    int32_t cUF;
  } casos[] = {
      {"UF=MG\r\nCodMun=3106200\r\n", 31},
      {"UF=SP\r\nCodMun=3550308\r\n", 35},
      {"UF=rs\r\nCodMun=4314902\r\n", 43},
      {"UF= ba \r\n", 29},
      {"UF=DF\r\nCodMun=5300108\r\n", 53},
      // Without the state, the one the municipality's code opens with.
      {"CodMun=4106902\r\n", 41},
      {"UF=\r\nCodMun=1302603\r\n", 13},
      // The state the form writes over the municipality's.
      {"UF=SC\r\nCodMun=3550308\r\n", 42},
      // Neither a state nor a municipality's code that names one: no state.
      {"UF=XX\r\nCodMun=abc\r\n", 0},
      {"CodMun=9999999\r\n", 0},
      {"CodMun=310620\r\n", 0},
      {"", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pre);
    const TNFSe& n = Ler(std::string("[ide]\r\nNumero=1\r\n[pre]\r\nCnpj=11222333000181\r\n") + c.pre);
    EXPECT_EQ(n.Prestador.cUF, c.cUF);
    EXPECT_EQ(n.Prestador.Endereco.CodigoPais, 1058);
    EXPECT_EQ(n.Prestador.Endereco.xPais, "BRASIL");
  }
}

TEST_F(IniNFSeXTest, TheFormAsTextReadsAsTheSameFormInAFile) {
  Municipio(kMunicipioAbrasf);
  const std::string form =
      "; comentário\r\n[IDE]\r\nnumero = 31\r\n[pre]\r\nRazao=Padaria São João\r\n[ide]\r\nNumero=99\r\n"
      "[ser]\r\nDiscriminacao= Conserto de balança \r\nValorServicos=1.234,56\r\nCodMun=4205407\r\n";
  orvo::testing::WriteFileBytes(pasta.path() / "rps.ini", orvo::rtl::Utf8ToCp1252(form));
  std::string escapado;
  for (char c : form) {
    if (c == '\r') escapado += "\\x0D";
    else if (c == '\n') escapado += "\\x0A";
    else escapado += c;
  }
  for (const std::string& texto : {(pasta.path() / "rps.ini").string(), escapado, form}) {
    SCOPED_TRACE(texto);
    const TNFSe& n = Ler(texto);
    // Names match without case; a section's second occurrence is ignored whole.
    EXPECT_EQ(n.Numero, "31");
    EXPECT_EQ(n.Prestador.RazaoSocial, "Padaria São João");
    EXPECT_EQ(n.Servico.Discriminacao, "Conserto de balança");
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Conserto de balança");
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 1234.56);
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 4205407);
  }
}

// The form's texts with markup characters and the line-break mark, as the provider writes them into
// the RPS and its reader gives them back: the markup escaped once, the mark as the provider's
// break (";" for these), read back as a line break.
TEST_F(IniNFSeXTest, MarkupAndTheLineBreakMarkGoIntoTheRpsAndComeBackAsWritten) {
  struct Caso {
    int32_t municipio;
    const char* descricaoNoRps;
    const char* outrasNoRps;  // none: the layout has no field for them
    bool descricaoNoItem;
  };
  const Caso casos[] = {
      // Betha 2.02's RPS has no field for the further information.
      {kMunicipioAbrasf, "A &amp; B &lt;C&gt; \"D\" d'E;fim", nullptr, false},
      {kMunicipioEL, "A &amp; B &lt;C&gt; \"D\" d'E;fim", "Obs &amp; &lt;x&gt;;2", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.municipio);
    Municipio(c.municipio);
    Ler("[ide]\r\nNumero=31\r\nOutrasInformacoes=Obs & <x>|2\r\n[ser]\r\nDiscriminacao=A & B <C> \"D\" d'E|fim\r\n"
        "ItemListaServico=0107\r\nCodTribMun=0107\r\nCodMun=" +
        std::to_string(c.municipio) + "\r\nBaseCalculo=100\r\nValorServicos=100\r\n");
    const std::string rps = nfse.NotasFiscais().Items(0)->GerarXML();
    EXPECT_NE(rps.find(std::string(">") + c.descricaoNoRps + "<"), std::string::npos) << rps;
    if (c.outrasNoRps) {
      EXPECT_NE(rps.find(std::string(">") + c.outrasNoRps + "<"), std::string::npos) << rps;
    }
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(rps)) << rps;
    const TNFSe& lida = nfse.NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(c.descricaoNoItem ? lida.Servico.ItemServico.Items(0)->Descricao : lida.Servico.Discriminacao,
              "A & B <C> \"D\" d'E\r\nfim");
    EXPECT_EQ(lida.OutrasInformacoes, c.outrasNoRps ? "Obs & <x>\r\n2" : "");
  }
}

TEST_F(IniNFSeXTest, AMalformedEscapeOrAMunicipalityThatIsNoIntegerIsRefused) {
  Municipio(kMunicipioAbrasf);
  EXPECT_THROW(LerIniNFSeX(nfse, "[ide]\\xZZNumero=1", "1", false), orvo::rtl::EConvertError);
  struct Caso {
    std::string form;
    bool reforma;
    const char* mensagem;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"[ser]\r\nCodMun=12x\r\n", false, "[ser] CodMun=\"12x\": não é um número inteiro"},
           // The reform's place of incidence is the taker's municipality: required there.
           {"[tom]\r\nRazao=Cliente\r\n", true, "[tom] CodMun=\"\": não é um número inteiro"},
           {"[tom]\r\nCodMun=\r\n", true, "[tom] CodMun=\"\": não é um número inteiro"},
           {"[tom]\r\nCodMun=42a\r\n", true, "[tom] CodMun=\"42a\": não é um número inteiro"}}) {
    SCOPED_TRACE(caso.form);
    EXPECT_EQ(testing::ExceptionMessage([&] { LerIniNFSeX(nfse, caso.form, "1", caso.reforma); }), caso.mensagem);
  }
  // A blank place of service is a missing one: no municipality of incidence.
  EXPECT_EQ(Ler("[ser]\r\nCodMun=\r\n").Servico.MunicipioIncidencia, 0);
  // Without the reform groups the taker's municipality is only text.
  EXPECT_EQ(Ler("[tom]\r\nCodMun=42a\r\n").Tomador.Endereco.CodigoMunicipio, "42a");
}

TEST_F(IniNFSeXTest, TheReformGroupsTakeTheTakerAsWrittenAndTheNetValueAsBase) {
  Municipio(kMunicipioNacional);
  const TNFSe& n = Ler(
      "[tom]\r\nCnpjCpf=12345678901\r\nRazao=Maria\r\nFone=(11) 3333-4444\r\nEmail=m@x.com\r\nCodMun=3550308\r\n"
      "CEP=01.001-000\r\nEnder=Rua A\r\nNumero=10\r\nCompl=ap 1\r\nBairro=Sé\r\n"
      "[ser]\r\nValorServicos=200\r\nValorIssRetido=10\r\n",
      true);
  const TIBSCBSDPS& ibscbs = n.IBSCBS;
  EXPECT_EQ(ibscbs.finNFSe, TfinNFSe::fnfsRegular);
  EXPECT_EQ(ibscbs.indFinal, TindFinal::ifSim);
  EXPECT_EQ(ibscbs.tpOper, TtpOperGovNFSe::togNenhum);
  EXPECT_EQ(ibscbs.tpEnteGov, orvo::dfe::TtpEnteGov::tcgNenhum);
  EXPECT_EQ(ibscbs.indDest, TindDest::idTomadorAdquirenteDestinatarioIguais);
  EXPECT_EQ(ibscbs.dest.CNPJCPF, "12345678901");
  EXPECT_EQ(ibscbs.dest.cNaoNIF, TNaoNIF::tnnNaoInformado);
  EXPECT_EQ(ibscbs.dest.xNome, "Maria");
  EXPECT_EQ(ibscbs.dest.fone, "(11) 3333-4444");
  EXPECT_EQ(ibscbs.dest.email, "m@x.com");
  EXPECT_EQ(ibscbs.dest.ender.endNac.cMun, 3550308);
  EXPECT_EQ(ibscbs.dest.ender.endNac.CEP, "01.001-000");
  EXPECT_EQ(ibscbs.dest.ender.xLgr, "Rua A");
  EXPECT_EQ(ibscbs.dest.ender.nro, "10");
  EXPECT_EQ(ibscbs.dest.ender.xCpl, "ap 1");
  EXPECT_EQ(ibscbs.dest.ender.xBairro, "Sé");
  EXPECT_EQ(ibscbs.valores.trib.gIBSCBS.CST, orvo::dfe::TCSTIBSCBS::cst000);
  EXPECT_EQ(ibscbs.valores.trib.gIBSCBS.cClassTrib, "000001");
  EXPECT_EQ(n.infNFSe.IBSCBS.valores.vBC, 190);
  EXPECT_EQ(n.infNFSe.IBSCBS.valores.vBC, n.Servico.Valores.ValorLiquidoNfse);
  EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_EQ(n.infNFSe.IBSCBS.valores.uf.pIBSUF, 0.1);
  EXPECT_EQ(n.infNFSe.IBSCBS.valores.mun.pIBSMun, 0.1);
  EXPECT_EQ(n.infNFSe.IBSCBS.valores.fed.pCBS, 0.9);
  // The taker's own groups are cleaned as for every national note.
  EXPECT_EQ(n.Tomador.Contato.Telefone, "1133334444");
  // Without the reform the groups keep the model's defaults.
  EXPECT_EQ(Ler("[tom]\r\nCodMun=3550308\r\n").IBSCBS.valores.trib.gIBSCBS.cClassTrib, "");
}

}  // namespace
}  // namespace orvo::monitor
