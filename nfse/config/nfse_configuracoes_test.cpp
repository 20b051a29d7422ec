// The NFS-e configuration: a municipality resolved through a municipality table (provider,
// version, Params, the forced national standard, the errors), the provider selected by name,
// the saved settings with their scrambled credentials, and the folders of the family.
#include "nfse/config/nfse_configuracoes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

// A provider that records what the component asks of it.
class ProvedorFalso : public teste::TProvedorDeTeste {
 public:
  using teste::TProvedorDeTeste::TProvedorDeTeste;
  TConfigGeral& ConfigGeral() override { return FGeral; }
  TConfigWebServices& ConfigWebServices() override { return FWebServices; }
  TConfigMsgDados& ConfigMsgDados() override { return FMsgDados; }
  TConfigAssinar& ConfigAssinar() override { return FAssinar; }
  TConfigSchemas& ConfigSchemas() override { return FSchemas; }
  void AlteraVersao(TVersaoNFSe AVersao) override { VersaoAlterada = AVersao; }
  bool SuportaVersao(TVersaoNFSe AVersao) override { return !Recusadas.count(AVersao); }

  std::string Classe;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  bool APIPropria = false;
  std::set<TVersaoNFSe> Recusadas;
  TVersaoNFSe VersaoAlterada = TVersaoNFSe::ve100;
  TConfigGeral FGeral;
  TConfigWebServices FWebServices;
  TConfigMsgDados FMsgDados;
  TConfigAssinar FAssinar;
  TConfigSchemas FSchemas;
};

// The municipality table of the tests, in Windows-1252 as the real one.
constexpr const char* kTabela =
    "; tabela de teste\r\n"
    "[PadraoNacional]\r\nVersao=1.01\r\nParams=APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave\r\n"
    "[Betha]\r\nVersao=1.01\r\nParams=APIPropria:\r\n"
    "[4106902]\r\nNome=Curitiba\r\nUF=PR\r\nProvedor=PadraoNacional\r\n"
    "[4205407]\r\nNome=Florian\xF3polis\r\nUF=SC\r\nProvedor=Betha\r\nVersao=2.02\r\n"
    "[3550308]\r\nNome=S\xE3o Paulo\r\nUF=SP\r\nProvedor=Betha\r\nVersao=***\r\n"
    "[4300001]\r\nNome=Sem Params\r\nUF=RS\r\nProvedor=Betha\r\nVersao=1.01\r\n"
    "[4300002]\r\nNome=Asterisco\r\nUF=RS\r\nProvedor=Betha\r\nVersao=1.00\r\nParams=*\r\n"
    "[4300003]\r\nNome=Versao Nova\r\nUF=RS\r\nProvedor=Betha\r\nVersao=2.02\r\n"
    "[4300004]\r\nNome=Primax\r\nUF=RS\r\nProvedor=Primax\r\n"
    "[4300005]\r\nNome=Sem Provedor\r\nUF=RS\r\nProvedor=\r\n"
    "[4300006]\r\nNome=Outro\r\nUF=RS\r\nProvedor=Inexistente\r\n"
    "[4300007]\r\nNome=Proprio\r\nUF=RS\r\nProvedor=PriMax\r\nVersao=1.01\r\nParams=CodigoCidade:7\r\n";

class ConfiguracaoNFSe : public ::testing::Test {
 protected:
  ConfiguracaoNFSe() {
    std::ofstream(pasta / "municipios.ini", std::ios::binary) << kTabela;
    componente.Configuracoes().Arquivos().SetIniServicos((pasta / "municipios.ini").string());
    componente.Configuracoes().Arquivos().SetPathSalvar((pasta / "docs").string());
    Atual() = this;
  }
  ~ConfiguracaoNFSe() override { Atual() = nullptr; }
  static ConfiguracaoNFSe*& Atual() {
    static ConfiguracaoNFSe* atual = nullptr;
    return atual;
  }
  TGeralConfNFSe& Geral() { return componente.Configuracoes().Geral(); }

  // The recording provider: the class the manager chose for the component's combination, and the
  // version and switch it was made with. The factory is a plain function, so it reaches the
  // running case through Atual.
  static std::shared_ptr<IOrvoNFSeXProvider> CriarProvedorFalso(TOrvoNFSeX& dono) {
    TGeralConfNFSe& geral = dono.Configuracoes().Geral();
    auto p = std::make_shared<ProvedorFalso>(&dono);
    p->Classe = NomeClasseProvedorNFSe(geral.Provedor, geral.Versao(), geral.APIPropria());
    p->Versao = geral.Versao();
    p->APIPropria = geral.APIPropria();
    p->FGeral.Layout = TLayout::loProprio;
    p->FGeral.Autenticacao.RequerLogin = true;
    p->FGeral.ServicosDisponibilizados.ConsultarDFe = true;
    p->FGeral.ServicosDisponibilizados.ObterDANFSE = true;
    p->FGeral.Particularidades.AtendeReformaTributaria = true;
    if (Atual()) {
      ++Atual()->criados;
      Atual()->ultimo = p;
    }
    return p;
  }

  // The classes the test table's municipalities lead to, in place of the real ones while the case
  // runs.
  teste::TCatalogoComSubstitutos catalogo{{"TOrvoNFSeProviderBetha", "TOrvoNFSeProviderBetha202",
                                           "TOrvoNFSeProviderBethaAPIPropria", "TOrvoNFSeProviderPadraoNacional",
                                           "TOrvoNFSeProviderPriMax"},
                                          CriarProvedorFalso};
  testing::TempDir pasta;
  TOrvoNFSeX componente;
  int criados = 0;
  std::shared_ptr<ProvedorFalso> ultimo;
};

TEST_F(ConfiguracaoNFSe, AMunicipalityResolvesToItsProviderVersionAndParams) {
  struct {
    int32_t codigo;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    bool apiPropria;
    const char* xProvedor;
    const char* classe;
  } const casos[] = {
      // provider only
      {4106902, TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101, true, "PadraoNacional",
       "TOrvoNFSeProviderPadraoNacional"},
      // its own version wins
      {4205407, TnfseProvedor::proBetha, TVersaoNFSe::ve202, false, "Betha", "TOrvoNFSeProviderBetha202"},
      // inherits "APIPropria:"
      {4300001, TnfseProvedor::proBetha, TVersaoNFSe::ve101, true, "Betha", "TOrvoNFSeProviderBethaAPIPropria"},
      // "*" stops the inheritance
      {4300002, TnfseProvedor::proBetha, TVersaoNFSe::ve100, false, "Betha", "TOrvoNFSeProviderBetha"},
      // cleared from 1.02 on
      {4300003, TnfseProvedor::proBetha, TVersaoNFSe::ve202, false, "Betha", "TOrvoNFSeProviderBetha202"},
      // no provider section
      {4300004, TnfseProvedor::proPriMax, TVersaoNFSe::ve100, false, "Primax", "TOrvoNFSeProviderPriMax"},
  };
  for (const auto& c : casos) {
    ultimo.reset();
    Geral().SetCodigoMunicipio(c.codigo);
    EXPECT_EQ(Geral().Provedor, c.provedor) << c.codigo;
    EXPECT_EQ(Geral().Versao(), c.versao) << c.codigo;
    EXPECT_EQ(Geral().APIPropria(), c.apiPropria) << c.codigo;
    EXPECT_EQ(Geral().xProvedor(), c.xProvedor) << c.codigo;
    ASSERT_TRUE(componente.Provider()) << c.codigo;
    if (!ultimo) {
      // A class its family has built and registered: the real provider, with its own layout.
      EXPECT_EQ(Geral().Layout(), TLayout::loPadraoNacional) << c.codigo;
      continue;
    }
    EXPECT_EQ(ultimo->Classe, c.classe) << c.codigo;
    EXPECT_EQ(ultimo->Versao, c.versao) << c.codigo;
    EXPECT_EQ(ultimo->APIPropria, c.apiPropria) << c.codigo;
    EXPECT_EQ(Geral().Layout(), TLayout::loProprio) << c.codigo;
  }
  // An accented name comes back as UTF-8.
  Geral().SetCodigoMunicipio(4205407);
  EXPECT_EQ(Geral().xMunicipio(), "Florianópolis");
  EXPECT_EQ(Geral().xUF(), "SC");
  EXPECT_TRUE(Geral().PIniParams().SectionExists("Betha"));
}

TEST_F(ConfiguracaoNFSe, TheVersionMarkKeepsTheVersionInForce) {
  Geral().SetCodigoMunicipio(4205407);
  ASSERT_EQ(Geral().Versao(), TVersaoNFSe::ve202);
  Geral().SetCodigoMunicipio(3550308);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve202);
  EXPECT_EQ(Geral().xMunicipio(), "São Paulo");
}

TEST_F(ConfiguracaoNFSe, ALayoutNFSeForcesTheNationalStandard) {
  for (auto [layout, versao] : {std::pair{TLayoutNFSe::lnfsPadraoNacionalv1, TVersaoNFSe::ve100},
                                std::pair{TLayoutNFSe::lnfsPadraoNacionalv101, TVersaoNFSe::ve101}}) {
    Geral().LayoutNFSe = layout;
    for (int32_t codigo : {4205407, 4300005, 4300006}) {
      Geral().SetCodigoMunicipio(codigo);
      EXPECT_EQ(Geral().Provedor, TnfseProvedor::proPadraoNacional) << codigo;
      EXPECT_EQ(Geral().xProvedor(), "PadraoNacional") << codigo;
      EXPECT_EQ(Geral().Versao(), versao) << codigo;
    }
  }
}

TEST_F(ConfiguracaoNFSe, CodeZeroChangesNothing) {
  Geral().SetCodigoMunicipio(4205407);
  const int antes = criados;
  Geral().SetCodigoMunicipio(0);
  EXPECT_EQ(Geral().CodigoMunicipio(), 0);
  EXPECT_EQ(Geral().Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve202);
  EXPECT_EQ(Geral().xMunicipio(), "Florianópolis");
  EXPECT_EQ(criados, antes);
}

TEST_F(ConfiguracaoNFSe, UnknownMunicipalitiesAndProviders) {
  struct {
    int32_t codigo;
    const char* mensagem;
  } const casos[] = {
      {9999998, "Código do Município [9999998] não Encontrado."},
      {4300005, "CodIBGE/Município: [4300005/Sem Provedor] não está associado a nenhum Provedor."},
      // In the table, with a provider this program does not know: named, never "not found".
      {4300006, "Provedor Inexistente versão 1.00 do município [4300006] Outro/RS não está disponível neste monitor."},
  };
  for (const auto& c : casos) {
    try {
      Geral().SetCodigoMunicipio(c.codigo);
      ADD_FAILURE() << c.codigo << " did not raise";
    } catch (const EOrvoNFSeException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

TEST_F(ConfiguracaoNFSe, AMissingTableFileFallsBackToTheBuiltInTableReadOnce) {
  TOrvoNFSeX outro;
  outro.Configuracoes().Arquivos().SetIniServicos((pasta / "nao-existe.ini").string());
  EXPECT_EQ(testing::ExceptionMessage([&] { outro.Configuracoes().Geral().SetCodigoMunicipio(3509502); }), "");
  EXPECT_EQ(outro.Configuracoes().Geral().xMunicipio(), "Campinas") << "the built-in table was loaded";
  EXPECT_EQ(outro.Configuracoes().Geral().xProvedor(), "ISSCampinas");
  EXPECT_EQ(testing::ExceptionMessage([&] { outro.Configuracoes().Geral().SetCodigoMunicipio(1234567); }),
            "Código do Município [1234567] não Encontrado.");

  // The table is read once per component: a changed file is not read again.
  Geral().SetCodigoMunicipio(4106902);
  std::filesystem::remove(pasta / "municipios.ini");
  Geral().SetCodigoMunicipio(4205407);
  EXPECT_EQ(Geral().Provedor, TnfseProvedor::proBetha);
}

TEST_F(ConfiguracaoNFSe, OneParsedTablePerProcessAndAFileRewrittenIsReadAgain) {
  const std::string arquivo = (pasta / "municipios.ini").string();
  Geral().SetCodigoMunicipio(4106902);
  EXPECT_EQ(componente.Configuracoes().WebServices().ArquivoParams, arquivo);

  // Another component on the same file, and two on the built-in table, share the parsed table.
  TOrvoNFSeX mesmoArquivo, embutida1, embutida2;
  mesmoArquivo.Configuracoes().Arquivos().SetIniServicos(arquivo);
  mesmoArquivo.Configuracoes().Geral().SetCodigoMunicipio(4205407);
  EXPECT_EQ(&mesmoArquivo.Configuracoes().Geral().PIniParams(), &Geral().PIniParams());
  embutida1.Configuracoes().Geral().SetCodigoMunicipio(3509502);
  embutida2.Configuracoes().Geral().SetCodigoMunicipio(3509502);
  EXPECT_EQ(&embutida1.Configuracoes().Geral().PIniParams(), &embutida2.Configuracoes().Geral().PIniParams());
  EXPECT_NE(&embutida1.Configuracoes().Geral().PIniParams(), &Geral().PIniParams());
  EXPECT_EQ(embutida1.Configuracoes().WebServices().ArquivoParams, "");
  EXPECT_EQ(embutida1.Configuracoes().Geral().xProvedor(), "ISSCampinas");

  // The same file rewritten with the same size: a component that reads the table again (a
  // new one, or one whose list was emptied) takes the new text; the others keep theirs.
  std::string texto = kTabela;
  texto.replace(texto.find("Curitiba"), 8, "Curitibo");
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << texto;
  TOrvoNFSeX novo;
  novo.Configuracoes().Arquivos().SetIniServicos(arquivo);
  struct Caso {
    const char* quem;
    TOrvoNFSeX* alvo;
    bool esvaziar;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"a new component", &novo, false, "Curitibo"},
                        Caso{"its list emptied", &mesmoArquivo, true, "Curitibo"},
                        Caso{"its list kept", &componente, false, "Curitiba"}}) {
    SCOPED_TRACE(c.quem);
    if (c.esvaziar) c.alvo->Configuracoes().WebServices().Params.Clear();
    c.alvo->Configuracoes().Geral().SetCodigoMunicipio(4106902);
    EXPECT_EQ(c.alvo->Configuracoes().Geral().xMunicipio(), c.esperado);
  }
  EXPECT_EQ(&novo.Configuracoes().Geral().PIniParams(), &mesmoArquivo.Configuracoes().Geral().PIniParams());
}

TEST_F(ConfiguracaoNFSe, TheProviderHandsItsCapabilitiesToTheConfiguration) {
  EXPECT_FALSE(Geral().Autenticacao.RequerCertificado) << "nothing is required before a provider is chosen";
  componente.Configuracoes().Arquivos().SetTabServicosExt(true);
  // A municipality whose provider class the test stands in for.
  Geral().SetCodigoMunicipio(4300001);
  EXPECT_TRUE(ultimo->FGeral.TabServicosExt);
  EXPECT_TRUE(Geral().Autenticacao.RequerLogin);
  EXPECT_TRUE(Geral().Autenticacao.RequerCertificado) << "the provider's own value";
  EXPECT_TRUE(Geral().ServicosDisponibilizados.ConsultarDFe);
  EXPECT_TRUE(Geral().Particularidades.AtendeReformaTributaria);
  componente.Configuracoes().Arquivos().SetTabServicosExt(false);
  EXPECT_FALSE(ultimo->FGeral.TabServicosExt) << "the switch goes on to the provider in use";

  // A provider without a class leaves Provider empty and the copied flags as they were.
  componente.SetProvedor(TnfseProvedor::proIPM, TVersaoNFSe::ve203);
  EXPECT_FALSE(componente.Provider());
  EXPECT_TRUE(Geral().Autenticacao.RequerLogin);
  EXPECT_TRUE(Geral().ServicosDisponibilizados.ConsultarDFe);
}

TEST_F(ConfiguracaoNFSe, TheVersionIsAskedOfTheProviderInUse) {
  Geral().SetCodigoMunicipio(4205407);
  ultimo->Recusadas = {TVersaoNFSe::ve203};
  Geral().SetVersao(TVersaoNFSe::ve203);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve100);
  EXPECT_EQ(ultimo->VersaoAlterada, TVersaoNFSe::ve100);
  Geral().SetVersao(TVersaoNFSe::ve204);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve204);
  EXPECT_EQ(ultimo->VersaoAlterada, TVersaoNFSe::ve204);

  TOrvoNFSeX semProvedor;
  semProvedor.Configuracoes().Geral().SetVersao(TVersaoNFSe::ve203);
  EXPECT_EQ(semProvedor.Configuracoes().Geral().Versao(), TVersaoNFSe::ve203);
}

TEST_F(ConfiguracaoNFSe, StatusChangesFireOnce) {
  int avisos = 0;
  componente.OnStatusChange = [&](dfe::TOrvoDFe&) { ++avisos; };
  componente.SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  EXPECT_EQ(avisos, 0);
  componente.SetStatus(TStatusOrvoNFSe::stNFSeRecepcao);
  componente.SetStatus(TStatusOrvoNFSe::stNFSeRecepcao);
  componente.SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(componente.Status(), TStatusOrvoNFSe::stNFSeIdle);
}

TEST_F(ConfiguracaoNFSe, AnotherConfigurationIsUsedWithoutCopying) {
  TConfiguracoesNFSe outra(&componente);
  outra.Geral().CNPJPrefeitura = "76417005000186";
  componente.SetConfiguracoes(&outra);
  EXPECT_EQ(&componente.Configuracoes(), &outra);
  componente.SetConfiguracoes(nullptr);
  EXPECT_EQ(componente.Configuracoes().Geral().CNPJPrefeitura, "");
}

TEST_F(ConfiguracaoNFSe, SavedSettingsRoundTripWithScrambledCredentials) {
  TGeralConfNFSe& g = Geral();
  g.SetCodigoMunicipio(4205407);
  g.CNPJPrefeitura = "82892282000143";
  g.ConsultaLoteAposEnvio = false;
  g.ConsultaAposCancelar = false;
  g.MontarPathSchema = false;
  g.Assinaturas = TAssinaturas::taNaoAssinar;
  g.LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv101;  // saved, not applied to the municipality in use
  g.FormatoDiscriminacao = TFormatoDiscriminacao::fdJson;
  g.GerarTodasSecoes = true;
  g.Documentar = true;
  g.Emitente.CNPJ = "12345678000195";
  g.Emitente.InscMun = "123";
  g.Emitente.CodigoImobiliario = "9";
  g.Emitente.RazSocial = "Loja Ltda";
  g.Emitente.WSUser = "usuario";
  g.Emitente.WSSenha = "s3nh@";
  g.Emitente.WSFraseSecr = "frase secreta";
  g.Emitente.WSChaveAcesso = "chave-acesso";
  g.Emitente.WSChaveAutoriz = "Bearer abc";
  g.Emitente.DadosEmitente = {"Fantasia", "IE", "Rua A", "10", "88000000", "Centro", "Sala 1", "Florianópolis",
                              "SC", "4205407", "4833330000", "a@b.com.br"};
  TArquivosConfNFSe& a = componente.Configuracoes().Arquivos();
  a.EmissaoPathNFSe = true;
  a.NomeLongoNFSe = true;
  a.PathGer = "/tmp/ger";
  a.PathRPS = "/tmp/rps";
  a.PathNFSe = "/tmp/nfse";
  a.PathCan = "/tmp/can";

  const std::string arquivo = (pasta / "monitor.ini").string();
  {
    rtl::TMemIniFile ini(arquivo);
    componente.Configuracoes().GravarIni(ini);
    ini.UpdateFile();
  }
  struct stat st {};
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const rtl::TMemIniFile gravado(arquivo);
  EXPECT_FALSE(gravado.ValueExists("NFSe", "Versao")) << "the version comes from the table";
  for (const char* segredo : {"Emitente.WSSenha", "Emitente.WSFraseSecr", "Emitente.WSChaveAcesso",
                              "Emitente.WSChaveAutoriz"}) {
    const std::string valor = gravado.ReadString("NFSe", segredo, "");
    EXPECT_EQ(valor.rfind("crypt:", 0), 0u) << segredo << " = " << valor;
  }
  std::ifstream bruto(arquivo, std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(bruto)), std::istreambuf_iterator<char>());
  for (const char* claro : {"s3nh@", "frase secreta", "chave-acesso", "Bearer abc"})
    EXPECT_EQ(texto.find(claro), std::string::npos) << claro << " stored in clear";

  TOrvoNFSeX lido;
  lido.Configuracoes().Arquivos().SetIniServicos((pasta / "municipios.ini").string());
  lido.Configuracoes().LerIni(gravado);
  const TGeralConfNFSe& l = lido.Configuracoes().Geral();
  // The municipality is resolved first, under the LayoutNFSe in force; the keys read after it do
  // not resolve again.
  EXPECT_EQ(l.CodigoMunicipio(), 4205407);
  EXPECT_EQ(l.Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(l.Versao(), TVersaoNFSe::ve202);
  EXPECT_EQ(l.LayoutNFSe, TLayoutNFSe::lnfsPadraoNacionalv101);
  EXPECT_FALSE(l.APIPropria());
  EXPECT_EQ(l.CNPJPrefeitura, "82892282000143");
  EXPECT_FALSE(l.ConsultaLoteAposEnvio);
  EXPECT_FALSE(l.ConsultaAposCancelar);
  EXPECT_FALSE(l.MontarPathSchema);
  EXPECT_EQ(l.Assinaturas, TAssinaturas::taNaoAssinar);
  EXPECT_EQ(l.FormatoDiscriminacao, TFormatoDiscriminacao::fdJson);
  EXPECT_TRUE(l.GerarTodasSecoes);
  EXPECT_TRUE(l.Documentar);
  EXPECT_EQ(l.Emitente.CNPJ + l.Emitente.InscMun + l.Emitente.CodigoImobiliario + l.Emitente.RazSocial +
                l.Emitente.WSUser,
            "123456780001951239Loja Ltdausuario");
  EXPECT_EQ(l.Emitente.WSSenha, "s3nh@");
  EXPECT_EQ(l.Emitente.WSFraseSecr, "frase secreta");
  EXPECT_EQ(l.Emitente.WSChaveAcesso, "chave-acesso");
  EXPECT_EQ(l.Emitente.WSChaveAutoriz, "Bearer abc");
  const TDadosEmitente& d = l.Emitente.DadosEmitente;
  EXPECT_EQ(d.NomeFantasia + d.InscricaoEstadual + d.Endereco + d.Numero + d.CEP + d.Bairro + d.Complemento,
            "FantasiaIERua A1088000000CentroSala 1");
  EXPECT_EQ(d.Municipio + d.UF + d.CodigoMunicipio + d.Telefone + d.Email, "FlorianópolisSC42054074833330000a@b.com.br");
  const TArquivosConfNFSe& la = lido.Configuracoes().Arquivos();
  EXPECT_TRUE(la.EmissaoPathNFSe);
  EXPECT_TRUE(la.NomeLongoNFSe);
  EXPECT_EQ(la.PathGer + la.PathRPS + la.PathNFSe + la.PathCan, "/tmp/ger/tmp/rps/tmp/nfse/tmp/can");
}

TEST_F(ConfiguracaoNFSe, CredentialsInClearFromOlderFilesAreRead) {
  rtl::TMemIniFile ini;
  ini.SetText("[NFSe]\nEmitente.WSSenha=antiga\nEmitente.WSChaveAutoriz=Token 1\n");
  componente.Configuracoes().LerIni(ini);
  EXPECT_EQ(Geral().Emitente.WSSenha, "antiga");
  EXPECT_EQ(Geral().Emitente.WSChaveAutoriz, "Token 1");
}

TEST_F(ConfiguracaoNFSe, TheFoldersOfTheFamily) {
  TArquivosConfNFSe& a = componente.Configuracoes().Arquivos();
  const std::filesystem::path docs = pasta / "docs";
  // Without its own folder, notes go under the general one, made when missing.
  const std::string notas = a.GetPathNFSe();
  EXPECT_EQ(std::filesystem::path(notas).filename(), "Notas");
  EXPECT_TRUE(std::filesystem::is_directory(notas));
  EXPECT_EQ(std::filesystem::weakly_canonical(std::filesystem::path(notas).parent_path()),
            std::filesystem::weakly_canonical(docs));
  EXPECT_EQ(std::filesystem::path(a.GetPathRPS()).filename(), "Recibos");
  EXPECT_EQ(std::filesystem::path(a.GetPathCan()).filename(), "Can");
  EXPECT_EQ(std::filesystem::path(a.GetPathEvento()).filename(), "Eventos");
  // With its own folder, that folder.
  a.PathNFSe = (pasta / "minhas-notas").string();
  const std::string propria = a.GetPathNFSe();
  EXPECT_EQ(std::filesystem::weakly_canonical(propria), std::filesystem::weakly_canonical(pasta / "minhas-notas"));
  EXPECT_TRUE(std::filesystem::is_directory(propria));
}

}  // namespace
}  // namespace orvo::nfse
