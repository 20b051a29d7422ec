// Tests of the ABRASF 2.0x RPS writer: the default shape byte for byte, the schemas of every
// 2.0x layout, values and rates, the declaration and RPS ids, what the layout version decides,
// the alerts, the shapes that leave groups out and what a municipal writer may change.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "dfe/xml/xml_writer.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "platform/rtl/format_float.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using Ajuste = std::function<void(TNFSeW_ABRASFv2&)>;

// A municipal writer: what it changes before and after the inherited set-up, and an event group
// of its own.
class TEscritorMunicipal : public TNFSeW_ABRASFv2 {
 public:
  TEscritorMunicipal(IOrvoNFSeXProvider& AOwner, Ajuste AAntes, Ajuste ADepois)
      : TNFSeW_ABRASFv2(AOwner), FAntes(std::move(AAntes)), FDepois(std::move(ADepois)) {}
  void AjustarOpcoesGravacao() override {
    if (FAntes) FAntes(*this);
    TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
    if (FDepois) FDepois(*this);
  }
  TNode GravarEvento() override { return GerarCampo(TOrvoTipoCampo::tcStr, "#60", "Evento", 1, 10, 1, "Feira"); }
  std::string Namespace;
  std::string ObterNameSpaceRps() override { return Namespace; }

 private:
  Ajuste FAntes, FDepois;
};

// The 2.04 order of the service (description and municipality after the NBS code) and the
// 2.04 name of the taker group.
void Layout204(TNFSeW_ABRASFv2& w) {
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.TagTomador = "TomadorServico";
}

class RpsAbrasf2 : public ::testing::Test {
 protected:
  RpsAbrasf2() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf2DeTeste>(&componente)) {
    municipios.SetText(kMunicipiosAbrasf);
    PreencherNotaAbrasf2(nota);
  }

  std::unique_ptr<TEscritorMunicipal> Escritor(TNFSe& n, TVersaoNFSe versao, Ajuste antes = {}, Ajuste depois = {}) {
    auto escritor = TNFSeWClass::Criar<TEscritorMunicipal>(*provedor, std::move(antes), std::move(depois));
    escritor->NFSe = &n;
    escritor->IniParams = &municipios;
    escritor->VersaoNFSe = versao;
    escritor->CodMunEmit = 3550308;
    return escritor;
  }
  // The RPS of the note (alerts into *alertas).
  std::string Rps(TNFSe& n, TVersaoNFSe versao = TVersaoNFSe::ve202, Ajuste depois = {},
                  std::string* alertas = nullptr, Ajuste antes = {}) {
    auto escritor = Escritor(n, versao, std::move(antes), std::move(depois));
    escritor->GerarXml();
    if (alertas) *alertas = escritor->ListaDeAlertas.Text();
    return escritor->Document().Xml();
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf2DeTeste> provedor;
  rtl::TMemIniFile municipios;
  TNFSe nota;
};

std::string Trecho(const std::string& xml, const std::string& tag) {
  const size_t inicio = xml.find("<" + tag + ">");
  if (inicio == std::string::npos) return "(ausente)";
  const size_t fim = xml.find("</" + tag + ">", inicio);
  return xml.substr(inicio + tag.size() + 2, fim - inicio - tag.size() - 2);
}

bool Tem(const std::string& xml, const std::string& trecho) { return xml.find(trecho) != std::string::npos; }

// ---- The default shape ---------------------------------------------------------------------------

TEST_F(RpsAbrasf2, FullNoteAtDefaultOptionsIsTheGoldenDocumentWithoutAlerts) {
  std::ifstream arquivo(orvo::testing::SourceDir() / "nfse" / "abrasf" / "testdata" / "rps_abrasf_v202.xml");
  ASSERT_TRUE(arquivo) << "golden file beside the tests";
  std::stringstream esperado;
  esperado << arquivo.rdbuf();

  std::string alertas;
  EXPECT_EQ(Rps(nota, TVersaoNFSe::ve202, {}, &alertas), esperado.str());
  EXPECT_EQ(alertas, "");
  // The inner RPS was written: the note's id is the RPS form, its RPS date the issue date.
  EXPECT_EQ(nota.InfID.ID, "Rps_42B");
  EXPECT_EQ(nota.DataEmissaoRps, nota.DataEmissao);
}

TEST_F(RpsAbrasf2, EveryLayoutVersionValidatesAgainstItsSchema) {
  struct Caso {
    TVersaoNFSe versao;
    const char* pasta;
    const char* schema;
    Ajuste municipal;
    bool estrangeiro;
  };
  const Caso casos[] = {
      {TVersaoNFSe::ve201, "abrasf-2.01", "nfse v2 01.xsd", {}, false},
      {TVersaoNFSe::ve202, "abrasf-2.02", "nfse v2 02.xsd", {}, false},
      {TVersaoNFSe::ve203, "abrasf-2.03", "nfse_v2-03 2016.xsd", {}, false},
      {TVersaoNFSe::ve204, "abrasf-2.04", "nfse_v2-04.xsd", Layout204, false},
      {TVersaoNFSe::ve204, "abrasf-2.04", "nfse_v2-04.xsd", Layout204, true},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    // The NBS code stands where the 2.04 layout has it only in the second-place order.
    if (!c.municipal) n.Servico.CodigoNBS.clear();
    if (c.estrangeiro) {
      n.Tomador.Endereco = TEndereco();
      n.Tomador.Endereco.Endereco = "10 Downing Street, London";
      n.Tomador.Endereco.CodigoPais = 1490;
      n.Tomador.Endereco.UF = "EX";
      n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
      n.Tomador.IdentificacaoTomador.InscricaoMunicipal.clear();
      n.Tomador.IdentificacaoTomador.Nif = "GB123456789";
    }
    std::string alertas;
    const std::string xml = Rps(n, c.versao, c.municipal, &alertas);
    EXPECT_EQ(ValidarRpsAbrasf2(xml, c.pasta, c.schema), "") << c.pasta << " estrangeiro=" << c.estrangeiro << "\n"
                                                              << xml;
    EXPECT_EQ(alertas, "") << c.pasta;
  }
}

// ---- Values and rates ------------------------------------------------------------------------------

TEST_F(RpsAbrasf2, ValuesAndRatesAreFormattedAndLeftOutWhenZero) {
  struct Caso {
    const char* params;
    void (*ajustar)(TValores&);
    const char* tag;
    const char* esperado;
  };
  const Caso casos[] = {
      {"", [](TValores& v) { v.Aliquota = 0.02; }, "Aliquota", "2.0000"},
      {"Aliquota2Casas:", [](TValores& v) { v.Aliquota = 0.02; }, "Aliquota", "2.00"},
      {"Dividir100:", [](TValores& v) { v.Aliquota = 2; }, "Aliquota", "0.0200"},
      {"Dividir100:", [](TValores& v) { v.Aliquota = 0.05; }, "Aliquota", "0.0500"},
      {"", [](TValores& v) { v.Aliquota = 5; }, "Aliquota", "5.0000"},
      {"", [](TValores& v) { v.Aliquota = 1; }, "Aliquota", "1.0000"},
      {"", [](TValores& v) { v.Aliquota = 0; }, "Aliquota", "(ausente)"},
      {"", [](TValores& v) { v.ValorDeducoes = 7.5; }, "ValorDeducoes", "7.50"},
      {"", [](TValores& v) { v.ValorDeducoes = 0; }, "ValorDeducoes", "(ausente)"},
      {"", [](TValores& v) { v.ValorIss = 0; }, "ValorIss", "(ausente)"},
      {"", [](TValores& v) { v.ValorServicos = 0; }, "ValorServicos", "0.00"},
      {"", [](TValores& v) { v.ValorPis = 0; }, "ValorPis", "(ausente)"},
  };
  for (const Caso& c : casos) {
    TOrvoNFSeX comp;
    auto prov = TOrvoNFSeXProvider::Criar<TProvedorAbrasf2DeTeste>(&comp);
    prov->ConfigGeral().Params.SetAsString(c.params);
    TNFSe n;
    PreencherNotaAbrasf2(n);
    c.ajustar(n.Servico.Valores);
    auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*prov);
    escritor->NFSe = &n;
    escritor->VersaoNFSe = TVersaoNFSe::ve202;
    escritor->GerarXml();
    EXPECT_EQ(Trecho(escritor->Document().Xml(), c.tag), c.esperado) << c.params << " " << c.tag;
  }
}

TEST_F(RpsAbrasf2, FederalRatesAreWrittenUnadjusted) {
  nota.Servico.Valores.Aliquota = 0.05;
  nota.Servico.Valores.AliquotaPis = 0.65;
  const std::string xml = Rps(nota, TVersaoNFSe::ve202, [](TNFSeW_ABRASFv2& w) { w.NrOcorrAliquotaPis = 0; });
  EXPECT_EQ(Trecho(xml, "AliquotaPis"), "0.6500");
  EXPECT_EQ(Trecho(xml, "Aliquota"), "5.0000");
}

// ---- Ids ---------------------------------------------------------------------------------------------

TEST_F(RpsAbrasf2, DeclarationAndRpsIds) {
  struct Caso {
    const char* numero;
    const char* identificador;
    bool idRps;
    const char* declaracao;  // the start tag of the declaration
    const char* rps;  // the start tag of the inner RPS, or "" when absent
    const char* infId;
  };
  const Caso casos[] = {
      {"42", "Id", false, "<InfDeclaracaoPrestacaoServico Id=\"Dec_42B\">", "<Rps>", "Rps_42B"},
      {"4-2", "Id", true, "<InfDeclaracaoPrestacaoServico Id=\"Dec_42B\">", "<Rps Id=\"Rps_42B\">", "Rps_42B"},
      {"", "Id", false, "<InfDeclaracaoPrestacaoServico Id=\"Dec_B\">", "", "Dec_B"},
      {"42", "", true, "<InfDeclaracaoPrestacaoServico>", "<Rps>", "Rps_42B"},
  };
  for (const Caso& c : casos) {
    provedor->ConfigGeral().Identificador = c.identificador;
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = c.numero;
    const std::string xml = Rps(n, TVersaoNFSe::ve202, [&c](TNFSeW_ABRASFv2& w) { w.GerarIDRps = c.idRps; });
    EXPECT_TRUE(Tem(xml, c.declaracao)) << c.numero << "/" << c.identificador << "\n" << xml;
    const size_t declaracao = xml.find("<InfDeclaracaoPrestacaoServico");
    if (*c.rps) {
      EXPECT_EQ(xml.find(c.rps, declaracao), xml.find("<Rps", declaracao)) << c.numero;
      EXPECT_TRUE(Tem(xml, c.rps)) << c.numero;
    } else {
      EXPECT_EQ(xml.find("<Rps", declaracao), std::string::npos) << "no inner RPS without a number";
    }
    EXPECT_EQ(n.InfID.ID, c.infId) << c.numero;
  }
}

TEST_F(RpsAbrasf2, SwitchedOffInnerRpsKeepsTheDeclarationId) {
  const std::string xml = Rps(nota, TVersaoNFSe::ve202, [](TNFSeW_ABRASFv2& w) {
    w.GerarTagRps = false;
    w.GerarIDDeclaracao = false;
    w.NrOcorrID = 1;
  });
  EXPECT_TRUE(Tem(xml, "<InfDeclaracaoPrestacaoServico><Id>Dec_42B</Id><Competencia>")) << xml;
  EXPECT_EQ(nota.InfID.ID, "Dec_42B");
}

// ---- What the layout version decides -----------------------------------------------------------

TEST_F(RpsAbrasf2, LayoutVersionDecidesForeignAddressNifAndIntermediaryMunicipality) {
  struct Caso {
    const char* nome;
    TVersaoNFSe versao;
    void (*tomador)(TNFSe&);
    const char* presente;
    const char* ausente;
  };
  auto estrangeiro = [](TNFSe& n) {
    n.Tomador.Endereco = TEndereco();
    n.Tomador.Endereco.Endereco = "Rua 1, Buenos Aires";
    n.Tomador.Endereco.CodigoPais = 639;
    n.Tomador.Endereco.UF = "EX";
    n.Tomador.IdentificacaoTomador.Nif = "AR20123456789";
  };
  const Caso casos[] = {
      {"foreign taker at 2.04", TVersaoNFSe::ve204, estrangeiro,
       "<EnderecoExterior><CodigoPais>0639</CodigoPais><EnderecoCompletoExterior>Rua 1, Buenos Aires"
       "</EnderecoCompletoExterior></EnderecoExterior>",
       "<Endereco>"},
      {"foreign taker without street at 2.04", TVersaoNFSe::ve204,
       [](TNFSe& n) {
         n.Tomador.Endereco = TEndereco();
         n.Tomador.Endereco.CodigoPais = 639;
         n.Tomador.Endereco.Bairro = "Palermo";
       },
       "<RazaoSocial>Maria da Silva</RazaoSocial><Contato>", "Endereco"},
      {"foreign taker at 2.03 keeps Endereco", TVersaoNFSe::ve203, estrangeiro,
       "<NifTomador>AR20123456789</NifTomador>", "EnderecoExterior"},
      {"NIF at 2.04", TVersaoNFSe::ve204, estrangeiro, "</IdentificacaoTomador><NifTomador>AR20123456789</NifTomador>",
       "<Endereco>"},
      {"no NIF at 2.02", TVersaoNFSe::ve202, estrangeiro, "<Endereco><Endereco>Rua 1, Buenos Aires", "NifTomador"},
      {"Brazilian taker at 2.04", TVersaoNFSe::ve204, [](TNFSe&) {}, "<Endereco><Endereco>Avenida Paulista",
       "EnderecoExterior"},
      {"Brazilian taker without country at 2.04", TVersaoNFSe::ve204,
       [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 0; }, "<Endereco><Endereco>Avenida Paulista",
       "EnderecoExterior"},
      {"intermediary municipality at 2.03", TVersaoNFSe::ve203, [](TNFSe&) {},
       "</RazaoSocial><CodigoMunicipio>3550308</CodigoMunicipio></Intermediario>", "NifTomador"},
      {"intermediary municipality at 2.04", TVersaoNFSe::ve204, [](TNFSe&) {},
       "</RazaoSocial><CodigoMunicipio>3550308</CodigoMunicipio></Intermediario>", "NifTomador"},
      {"no intermediary municipality at 2.01", TVersaoNFSe::ve201, [](TNFSe&) {},
       "<RazaoSocial>Agencia Intermediaria SA</RazaoSocial></Intermediario>", "NifTomador"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    c.tomador(n);
    // The municipal set-up asks for the opposite of what the version decides.
    const std::string xml = Rps(n, c.versao, [](TNFSeW_ABRASFv2& w) {
      w.GerarTagNifTomador = true;
      w.GerarEnderecoExterior = false;
      w.NrOcorrCodigoMunicInterm = 0;
    });
    const size_t ini = xml.find("<Tomador>"), fim = xml.find("</Intermediario>");
    const std::string grupos = xml.substr(ini, fim - ini + 16);
    EXPECT_TRUE(Tem(grupos, c.presente)) << c.nome << "\n" << grupos;
    EXPECT_FALSE(Tem(grupos.substr(0, grupos.find("<Intermediario>")), c.ausente)) << c.nome << "\n" << grupos;
  }
}

TEST_F(RpsAbrasf2, GenerationAgainOverridesTheSwitchesEachTime) {
  auto escritor = Escritor(nota, TVersaoNFSe::ve204);
  escritor->GerarXml();
  EXPECT_TRUE(escritor->GerarEnderecoExterior);
  escritor->VersaoNFSe = TVersaoNFSe::ve203;
  escritor->GerarXml();
  EXPECT_TRUE(escritor->GerarEnderecoExterior) << "2.03 keeps what was there";
  EXPECT_TRUE(escritor->GerarTagNifTomador);
  escritor->VersaoNFSe = TVersaoNFSe::ve202;
  escritor->GerarXml();
  EXPECT_FALSE(escritor->GerarEnderecoExterior);
  EXPECT_FALSE(escritor->GerarTagNifTomador);
  EXPECT_EQ(escritor->NrOcorrCodigoMunicInterm, -1);
}

// ---- Alerts ------------------------------------------------------------------------------------------

TEST_F(RpsAbrasf2, EmptyCompetenceIsAnEmptyElementWithAnAlert) {
  nota.Competencia = 0;
  std::string alertas;
  const std::string xml = Rps(nota, TVersaoNFSe::ve202, {}, &alertas);
  EXPECT_TRUE(Tem(xml, "</Rps><Competencia></Competencia><Servico>")) << xml;
  EXPECT_TRUE(Tem(alertas, "Competencia")) << alertas;
  EXPECT_TRUE(Tem(alertas, std::string(dfe::kMsgNenhumValor))) << alertas;
}

TEST_F(RpsAbrasf2, DateAndTimeFormatsExceedTheDateLengthWithAnAlert) {
  struct Caso {
    const char* tag;
    Ajuste ajuste;
    const char* valor;
  };
  const Caso casos[] = {
      {"DataEmissao", [](TNFSeW_ABRASFv2& w) { w.FormatoEmissao = TOrvoTipoCampo::tcDatHor; }, "2026-12-14T10:30:00"},
      {"Competencia", [](TNFSeW_ABRASFv2& w) { w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor; },
       "2026-12-01T00:00:00"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    std::string alertas;
    const std::string xml = Rps(n, TVersaoNFSe::ve202, c.ajuste, &alertas);
    EXPECT_EQ(Trecho(xml, c.tag), c.valor);
    EXPECT_TRUE(Tem(alertas, std::string(dfe::kMsgTamanhoMaior) + " [")) << alertas;
    EXPECT_TRUE(Tem(alertas, c.tag)) << alertas;
  }
}

// ---- Shapes --------------------------------------------------------------------------------------------

TEST_F(RpsAbrasf2, ShapesThatLeaveGroupsOut) {
  {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.Tomador = TDadosTomador();
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998877";
    EXPECT_FALSE(Tem(Rps(n), "<Tomador>")) << "only a municipal registration makes no taker";
  }
  {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.Tomador.Endereco = TEndereco();
    n.Tomador.Endereco.Complemento = "Sala 5";
    EXPECT_FALSE(Tem(Rps(n), "<Endereco>")) << "a complement alone makes no address";
  }
  {
    const std::string xml = Rps(nota, TVersaoNFSe::ve202, [](TNFSeW_ABRASFv2& w) { w.GerarTagServicos = false; });
    EXPECT_EQ(xml.substr(xml.find("<Servico>"), xml.find("</Servico>") - xml.find("<Servico>")),
              "<Servico><Valores>" + Trecho(xml, "Valores") + "</Valores>");
  }
  {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.Intermediario = TDadosIntermediario();
    n.ConstrucaoCivil = TDadosConstrucaoCivil();
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    const std::string xml = Rps(n);
    EXPECT_TRUE(Tem(xml, "</Tomador><OptanteSimplesNacional>2</OptanteSimplesNacional>")) << xml;
  }
}

TEST_F(RpsAbrasf2, ConstructionWorkWritesWhatIsFilled) {
  struct Caso {
    const char* obra;
    const char* art;
    const char* esperado;
  };
  const Caso casos[] = {
      {"OBRA1", "", "<ConstrucaoCivil><CodigoObra>OBRA1</CodigoObra></ConstrucaoCivil>"},
      {"", "ART9", "<ConstrucaoCivil><Art>ART9</Art></ConstrucaoCivil>"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.ConstrucaoCivil.CodigoObra = c.obra;
    n.ConstrucaoCivil.Art = c.art;
    std::string alertas;
    EXPECT_TRUE(Tem(Rps(n, TVersaoNFSe::ve202, {}, &alertas), c.esperado)) << c.obra << c.art;
    EXPECT_EQ(alertas, "");
  }
}

TEST_F(RpsAbrasf2, LineBreaksBecomeTheProvidersLineBreakText) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {{"a;b", "a|b"}, {"a\r\nb", "a|b"}, {"a\nb;c", "a|b|c"}};
  provedor->ConfigGeral().QuebradeLinha = "|";
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.Servico.Discriminacao = c.texto;
    n.OutrasInformacoes = c.texto;
    const std::string xml = Rps(n, TVersaoNFSe::ve202, [](TNFSeW_ABRASFv2& w) { w.NrOcorrOutrasInformacoes = 1; });
    EXPECT_EQ(Trecho(xml, "Discriminacao"), c.esperado) << c.texto;
    EXPECT_EQ(Trecho(xml, "OutrasInformacoes"), c.esperado) << c.texto;
  }
}

TEST_F(RpsAbrasf2, EmptyRpsNamespaceStopsTheGeneration) {
  provedor->ConfigMsgDados().XmlRps.xmlns = "";
  auto escritor = Escritor(nota, TVersaoNFSe::ve202);
  EXPECT_EQ(ExceptionMessage([&] { escritor->GerarXml(); }), "Erro Namespace não pode ser vazio ou nulo");
  auto semNs = Escritor(nota, TVersaoNFSe::ve202, {}, [](TNFSeW_ABRASFv2& w) { w.GerarNSRps = false; });
  semNs->GerarXml();
  EXPECT_EQ(semNs->Document().Xml().rfind("<Rps><InfDeclaracaoPrestacaoServico", 0), 0u);
}

// ---- What a municipal writer changes -----------------------------------------------------------------

TEST_F(RpsAbrasf2, MunicipalOptionsReachEveryElement) {
  struct Caso {
    const char* nome;
    Ajuste antes;
    Ajuste depois;
    void (*nota)(TNFSe&);
    const char* esperado;  // a fragment present, or absent when it starts with "!"
  };
  const Caso casos[] = {
      {"an option 0 by creation set before the set-up stays", [](TNFSeW_ABRASFv2& w) { w.NrOcorrValorPis = -1; }, {},
       [](TNFSe&) {}, "!<ValorPis>"},
      {"an option of the set-up set before it is reset", [](TNFSeW_ABRASFv2& w) { w.NrOcorrValorInss = -1; }, {},
       [](TNFSe&) {}, "<ValorInss>11.00</ValorInss>"},
      {"zero CPP always written", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrValorCpp = 1; }, [](TNFSe&) {},
       "<ValorCpp>0.00</ValorCpp><OutrasRetencoes>"},
      {"provider name", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrRazaoSocialPrest = 0; }, [](TNFSe&) {},
       "</CpfCnpj><RazaoSocial>Oficina de Sistemas Ltda</RazaoSocial><InscricaoMunicipal>12345"},
      {"city of the provider", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrIdCidade = 1; }, [](TNFSe&) {},
       "<IdCidade>3550308</IdCidade>"},
      {"city of the service as stored", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrIdCidade = 1; },
       [](TNFSe& n) {
         n.Prestador.Endereco.CodigoMunicipio.clear();
         n.Servico.CodigoMunicipio = "33.04557";
       },
       "<IdCidade>33.04557</IdCidade>"},
      {"city name from the table", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrCidadeNome = 0; }, [](TNFSe&) {},
       "<CodigoMunicipio>3550308</CodigoMunicipio><CidadeNome>Sao Paulo</CidadeNome><Uf>"},
      {"city name of an unknown code", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrCidadeNome = 0; },
       [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "x"; }, "!<CidadeNome>"},
      {"taker group name", {}, [](TNFSeW_ABRASFv2& w) { w.TagTomador = "TomadorServico"; }, [](TNFSe&) {},
       "</Prestador><TomadorServico><IdentificacaoTomador>"},
      {"intermediary group name", {}, [](TNFSeW_ABRASFv2& w) { w.TagIntermediario = "IntermediarioServico"; },
       [](TNFSe&) {}, "</Tomador><IntermediarioServico><IdentificacaoIntermediario>"},
      {"country of a Brazilian address on request", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrCodigoPaisTomador = 1; },
       [](TNFSe&) {}, "<Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>"},
      {"country of an address abroad", {}, {},
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.CodigoPais = 639;
       },
       "<Uf>SP</Uf><CodigoPais>0639</CodigoPais><Cep>"},
      {"no country of a Brazilian address", {}, {}, [](TNFSe&) {}, "<Uf>SP</Uf><Cep>"},
      {"CEP in the first place", {},
       [](TNFSeW_ABRASFv2& w) {
         w.NrOcorrCepTomador_2 = 1;
         w.NrOcorrCepTomador = -1;
       },
       [](TNFSe&) {}, "<Bairro>Bela Vista</Bairro><Cep>01310100</Cep><CodigoMunicipio>"},
      {"last enforceability code", {}, {},
       [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiISSFixo; },
       "<ExigibilidadeISS>8</ExigibilidadeISS>"},
      {"nature of the operation", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrNaturezaOperacao = 1; }, [](TNFSe&) {},
       "</RegimeEspecialTributacao><NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>"},
      {"tax burden as a decimal with a point whatever the number settings", {},
       [](TNFSeW_ABRASFv2& w) { w.NrOcorrPercCargaTrib = 0; },
       [](TNFSe& n) { n.PercentualCargaTributaria = 12.5; },
       "</IncentivoFiscal><PercentualCargaTributaria>12.5</PercentualCargaTributaria>"},
      {"tax burden zero is written", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrValorCargaTrib = 0; }, [](TNFSe&) {},
       "<ValorCargaTributaria>0</ValorCargaTributaria>"},
      {"event after construction work", {},
       [](TNFSeW_ABRASFv2& w) { w.GerarAtividadeEventoAposConstrucaoCivil = true; }, [](TNFSe&) {},
       "</ConstrucaoCivil><Evento>Feira</Evento><RegimeEspecialTributacao>"},
      {"event after the cultural incentive", {},
       [](TNFSeW_ABRASFv2& w) { w.GerarAtividadeEventoAposIncentivoFiscal = true; }, [](TNFSe&) {},
       "</IncentivoFiscal><Evento>Feira</Evento></InfDeclaracaoPrestacaoServico>"},
      {"payment date", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrDataPagamento = 0; },
       [](TNFSe& n) { n.DataPagamento = rtl::EncodeDate(2026, 12, 20); },
       "<DataPagamento>2026-12-20</DataPagamento></InfDeclaracaoPrestacaoServico>"},
      {"credentials in the provider group", {},
       [](TNFSeW_ABRASFv2& w) {
         w.NrOcorrToken = 1;
         w.ChaveAutoriz = "tk";
       },
       [](TNFSe&) {}, "<InscricaoMunicipal>12345</InscricaoMunicipal><Token>tk</Token></Prestador>"},
      {"taker contact with area code", {}, [](TNFSeW_ABRASFv2& w) { w.NrOcorrDDD = 0; },
       [](TNFSe& n) { n.Tomador.Contato.DDD = "11"; }, "<Telefone>1133334444</Telefone><Ddd>11</Ddd><Email>"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    c.nota(n);
    const std::string xml = Rps(n, TVersaoNFSe::ve202, c.depois, nullptr, c.antes);
    if (c.esperado[0] == '!') {
      EXPECT_FALSE(Tem(xml, c.esperado + 1)) << c.nome << "\n" << xml;
    } else {
      EXPECT_TRUE(Tem(xml, c.esperado)) << c.nome << "\n" << xml;
    }
  }
}

// A municipal writer's one-field differences made on the family's lists in its set-up.
TEST_F(RpsAbrasf2, MunicipalListEditsReachTheGroups) {
  struct Caso {
    const char* nome;
    Ajuste depois;
    const char* esperado;  // a fragment present, or absent when it starts with "!"
  };
  const Caso casos[] = {
      {"a field inserted before another",
       [](TNFSeW_ABRASFv2& w) {
         w.CamposServico.InserirAntes(
             "IssRetido", {.Chave = "Extra", .Tag = "Extra", .Id = "#90", .Max = 5, .Ocorrencia = 1,
                           .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return "x"; }});
       },
       "</Valores><Extra>x</Extra><IssRetido>"},
      {"a field dropped", [](TNFSeW_ABRASFv2& w) { w.CamposServico.Remover("CodigoCnae"); }, "!<CodigoCnae>"},
      {"a field moved", [](TNFSeW_ABRASFv2& w) { w.CamposServico.MoverApos("CodigoNbs", "CodigoTributacaoMunicipio"); },
       "<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio><CodigoNbs>115021000</CodigoNbs><Discriminacao>"},
      {"a field's value replaced",
       [](TNFSeW_ABRASFv2& w) {
         w.CamposPrestador.TrocarValor("InscricaoMunicipal", [](TNFSeW_ABRASFv2&) -> rtl::Variant { return "999"; });
       },
       "<InscricaoMunicipal>999</InscricaoMunicipal><"},
      {"a value group's field moved",
       [](TNFSeW_ABRASFv2& w) { w.CamposValores.MoverAntes("ValorIss", "ValorServicos"); },
       "<Valores><ValorIss>"},
      {"a declaration field appended after the groups",
       [](TNFSeW_ABRASFv2& w) { w.CamposDeclaracao.MoverApos("Competencia", "Quartos"); },
       "</IncentivoFiscal><Competencia>"},
      {"the taker's contact before its name",
       [](TNFSeW_ABRASFv2& w) { w.CamposTomador.MoverAntes("Contato", "RazaoSocial"); },
       "</IdentificacaoTomador><Contato>"},
      {"the taker's municipal registration dropped",
       [](TNFSeW_ABRASFv2& w) { w.CamposIdentificacaoTomador.Remover("InscricaoMunicipal"); },
       "!<InscricaoMunicipal>998877</InscricaoMunicipal>"},
      {"the intermediary's name first",
       [](TNFSeW_ABRASFv2& w) { w.CamposIntermediario.MoverAntes("RazaoSocial", "IdentificacaoIntermediario"); },
       "<RazaoSocial>Agencia Intermediaria SA</RazaoSocial><IdentificacaoIntermediario>"},
      {"the intermediary's municipal registration dropped",
       [](TNFSeW_ABRASFv2& w) { w.CamposIdentificacaoIntermediario.Remover("InscricaoMunicipal"); },
       "!<InscricaoMunicipal>5555</InscricaoMunicipal>"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    const std::string xml = Rps(n, TVersaoNFSe::ve202, c.depois);
    if (c.esperado[0] == '!')
      EXPECT_FALSE(Tem(xml, c.esperado + 1)) << c.nome << "\n" << xml;
    else
      EXPECT_TRUE(Tem(xml, c.esperado)) << c.nome << "\n" << xml;
  }
}

// An edit naming a field the family's list lacks stops the writer's making, before any note.
TEST_F(RpsAbrasf2, AListEditWithAMissingAnchorRefusesTheWriter) {
  EXPECT_THROW(Escritor(nota, TVersaoNFSe::ve202, {},
                        [](TNFSeW_ABRASFv2& w) { w.CamposServico.InserirApos("CodigoInexistente", {.Chave = "X"}); }),
               dfe::EOrvoDFeException);
}

// The set-up starts every list again from the family's: edits made before it are undone, and a
// writer set up twice does not hold its edits twice.
TEST_F(RpsAbrasf2, TheSetUpStartsTheListsFromTheFamilys) {
  auto escritor = Escritor(nota, TVersaoNFSe::ve202, [](TNFSeW_ABRASFv2& w) { w.CamposServico.Remover("IssRetido"); },
                           [](TNFSeW_ABRASFv2& w) { w.CamposServico.Acrescentar({.Chave = "Fim", .Tag = "Fim"}); });
  EXPECT_TRUE(escritor->CamposServico.Contem("IssRetido"));
  EXPECT_NO_THROW(escritor->AjustarOpcoesGravacao());
  EXPECT_EQ(escritor->CamposServico.Campos().back().Chave, "Fim");
}

TEST_F(RpsAbrasf2, DeclarationNamespaceOfAMunicipalWriter) {
  auto escritor = Escritor(nota, TVersaoNFSe::ve202);
  escritor->Namespace = "http://municipio.teste/rps";
  escritor->GerarXml();
  EXPECT_TRUE(Tem(escritor->Document().Xml(), "<InfDeclaracaoPrestacaoServico xmlns=\"http://municipio.teste/rps\" Id="))
      << escritor->Document().Xml();
}

TEST_F(RpsAbrasf2, DescriptionRebuiltFromTheItemsWhenAFormatIsSet) {
  auto escritor = Escritor(nota, TVersaoNFSe::ve202);
  escritor->FormatoDiscriminacao = TFormatoDiscriminacao::fdConsolidado;
  auto* item = nota.Servico.ItemServico.New();
  item->Descricao = "Instalacao";
  escritor->GerarXml();
  EXPECT_EQ(Trecho(escritor->Document().Xml(), "Discriminacao"), ";Instalacao");
}

}  // namespace
}  // namespace orvo::nfse::teste
