#include "monitor/nfe/componente_nfe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using Chaves = std::map<std::string, std::map<std::string, std::string>>;

constexpr const char* kSenhaCertificado = "pässwörd€1";
constexpr const char* kSenhaProxy = "s3nh@Proxy";

// A program folder with a configuration file, and the main window reading it.
class LeituraNFeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string() + "/");
    monitor.VigiarPasta = false;
    monitor.OrvoNFeMonitorINI = (dir / "Vestrel_DFe.ini").string();
    ParteNFe(monitor).ComponenteNFe->OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
  }

  // Writes the keys (the proxy password scrambled, as the file keeps it) and reads the file.
  void Ler(const Chaves& chaves) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    orvo::rtl::TMemIniFile ini(monitor.OrvoNFeMonitorINI);
    for (const auto& [secao, valores] : chaves)
      for (const auto& [chave, valor] : valores) {
        if (secao == "Proxy" && chave == "Pass")
          GravarIniEmbaralhado(ini, secao, chave, monitor.Controles.ChaveEmbaralhamento, valor);
        else
          ini.WriteString(secao, chave, valor);
      }
    ini.UpdateFile();
    monitor.LerIni();
  }

  nfe::TConfiguracoesNFe& conf() { return ParteNFe(monitor).ConfiguracoesNFe(); }
  std::string pasta() const { return dir.path().string() + "/"; }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  std::vector<std::string> log;
};

// Every key that sets the NF-e configuration, each with a value other than the default.
Chaves ArquivoConhecido() {
  return {
      {"Geral", {{"FormaEmissao", "5"}, {"Salvar", "0"}}},
      {"WebService",
       {{"UF", "MG"},
        {"Ambiente", "0"},
        {"Versao", "3.10"},
        {"AjustarAut", "1"},
        {"Aguardar", "5"},
        {"Tentativas", "7"},
        {"Intervalo", "1500"}}},
      {"NFCe", {{"IdToken", " 2 "}, {"Token", "  ABC123def  "}}},
      {"Proxy", {{"Host", "proxy.local"}, {"Porta", "3128"}, {"User", "fulano"}, {"Pass", kSenhaProxy}}},
      // The folder keys all say the opposite of what every load fixes.
      {"Arquivos",
       {{"Salvar", "0"},
        {"PastaMensal", "0"},
        {"AddLiteral", "0"},
        {"EmissaoPathNFe", "0"},
        {"SepararPorCNPJ", "1"},
        {"SepararPorModelo", "1"},
        {"SalvarApenasNFesAutorizadas", "0"},
        {"PathNFe", "/outra/pasta"},
        {"PathInu", "/outra/pasta"},
        {"PathEvento", "/outra/pasta"}}},
      {"Certificado",
       {{"SSLLib", "1"},
        {"CryptLib", "1"},
        {"HttpLib", "3"},
        {"XmlSignLib", "4"},
        {"Caminho", "/etc/orvo/empresa.pfx"},
        {"Senha", kSenhaCertificado},
        {"NumSerie", "ab 12 cd"},
        {"PastaCertificados", "/etc/orvo/certificados"},
        {"ModuloPKCS11", "/usr/lib/softhsm/libsofthsm2.so"}}},
  };
}

std::string Sim(bool v) { return v ? "true" : "false"; }

TEST_F(LeituraNFeFixture, KnownFileReachesTheNFeConfiguration) {
  Ler(ArquivoConhecido());
  auto& geral = conf().Geral();
  auto& ws = conf().WebServices();
  auto& cert = conf().Certificados();
  auto& arq = conf().Arquivos();
  const std::string documentos = pasta() + "NFs";
  struct Caso {
    const char* ajuste;
    std::string obtido;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"Geral.FormaEmissao", dfe::TipoEmissaoParaCodigo(geral.FormaEmissao), "6"},  // SVC-AN
      {"Geral.Salvar", Sim(geral.Salvar), "false"},
      {"WebServices.AjustaAguardaConsultaRet", Sim(ws.AjustaAguardaConsultaRet), "true"},
      {"WebServices.AguardarConsultaRet", std::to_string(ws.AguardarConsultaRet), "5000"},
      {"WebServices.Tentativas", std::to_string(ws.Tentativas()), "7"},
      {"WebServices.IntervaloTentativas", std::to_string(ws.IntervaloTentativas()), "1500"},
      {"WebServices.UF", ws.UF(), "MG"},
      {"WebServices.Ambiente", dfe::TipoAmbienteParaCodigo(ws.Ambiente), "1"},
      {"Geral.VersaoDF", nfe::VersaoDFNFeToText(geral.VersaoDF()), "3.10"},
      {"Geral.CSC", geral.CSC(), "ABC123def"},
      {"Geral.IdCSC", geral.IdCSC(), "000002"},
      {"WebServices.ProxyHost", ws.ProxyHost(), "proxy.local"},
      {"WebServices.ProxyPort", ws.ProxyPort(), "3128"},
      {"WebServices.ProxyUser", ws.ProxyUser(), "fulano"},
      {"WebServices.ProxyPass", ws.ProxyPass(), kSenhaProxy},
      {"Arquivos.PathNFe", arq.PathNFe, documentos},
      {"Arquivos.PathInu", arq.PathInu, documentos},
      {"Arquivos.PathEvento", arq.PathEvento, documentos},
      {"Arquivos.Salvar", Sim(arq.Salvar), "true"},
      {"Arquivos.SepararPorMes", Sim(arq.SepararPorMes()), "true"},
      {"Arquivos.AdicionarLiteral", Sim(arq.AdicionarLiteral), "true"},
      {"Arquivos.EmissaoPathNFe", Sim(arq.EmissaoPathNFe), "true"},
      {"Arquivos.SalvarEvento", Sim(arq.SalvarEvento), "true"},
      {"Arquivos.SepararPorCNPJ", Sim(arq.SepararPorCNPJ), "false"},
      {"Arquivos.SepararPorModelo", Sim(arq.SepararPorModelo), "false"},
      {"Arquivos.SalvarApenasNFeProcessadas", Sim(arq.SalvarApenasNFeProcessadas), "true"},
      {"Certificados.ArquivoPFX", cert.ArquivoPFX(), "/etc/orvo/empresa.pfx"},
      {"Certificados.Senha", cert.Senha(), kSenhaCertificado},
      {"Certificados.NumeroSerie", cert.NumeroSerie(), "AB12CD"},
      {"Certificados.PastaCertificados", cert.PastaCertificados(), "/etc/orvo/certificados"},
      {"Certificados.ModuloPKCS11", cert.ModuloPKCS11(), "/usr/lib/softhsm/libsofthsm2.so"},
      {"Arquivos.PathSchemas", arq.PathSchemas(), pasta() + "schemas/"},
      {"Geral.SSLLib", std::to_string(geral.SSLLib()), std::to_string(dfe::libOpenSSL)},
      {"Geral.SSLCryptLib", std::to_string(geral.SSLCryptLib()), std::to_string(dfe::cryOpenSSL)},
      {"Geral.SSLHttpLib", std::to_string(geral.SSLHttpLib()), std::to_string(dfe::httpOpenSSL)},
      {"Geral.SSLXmlSignLib", std::to_string(geral.SSLXmlSignLib()), std::to_string(dfe::xsLibXml2)},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.ajuste;
}

// The certificate and proxy settings reach the security facade of the NF-e component, and
// neither password shows in the answer pane, the command log or the component's log.
TEST_F(LeituraNFeFixture, PasswordsReachTheFacadeWithoutBeingLogged) {
  Chaves chaves = ArquivoConhecido();
  chaves["Certificado"].erase("NumSerie");  // a serial number would take the file's place
  Ler(chaves);
  dfe::TDFeSSL& ssl = ParteNFe(monitor).ComponenteNFe->SSL();
  EXPECT_EQ(ssl.Senha(), kSenhaCertificado);
  EXPECT_EQ(ssl.ArquivoPFX(), "/etc/orvo/empresa.pfx");
  EXPECT_EQ(ssl.ProxyPass, kSenhaProxy);
  EXPECT_EQ(ssl.SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(ssl.SSLHttpLib(), dfe::httpOpenSSL);
  EXPECT_EQ(ssl.SSLXmlSignLib(), dfe::xsLibXml2);

  std::string visto = monitor.mResp.Text();
  for (const std::string& linha : log) visto += linha;
  for (const char* nome : {"LOG.TXT", "LOG_COMP.TXT"})
    if (std::filesystem::exists(dir / nome)) visto += orvo::testing::ReadFileBytes(dir / nome);
  for (const char* senha : {kSenhaCertificado, kSenhaProxy})
    EXPECT_EQ(visto.find(senha), std::string::npos) << senha;
}

TEST_F(LeituraNFeFixture, TimingFieldsAsTheConfigurationTakesThem) {
  struct Caso {
    const char* aguardar;
    const char* intervalo;
    uint32_t aguardar_ms;
    uint32_t intervalo_ms;
  };
  const Caso casos[] = {
      {"5", "2", 5000, 2000},      // seconds
      {"999", "1000", 999000, 1000},
      {"1500", "1001", 1500, 1001},  // from 1000 on, milliseconds
      {"0", "0", 0, 1000},         // the interval is at least one second
      {"-2", "-3", 0, 1000},       // a negative time is no wait, never weeks of one
  };
  for (const Caso& c : casos) {
    Ler({{"WebService", {{"Aguardar", c.aguardar}, {"Intervalo", c.intervalo}}}});
    EXPECT_EQ(conf().WebServices().AguardarConsultaRet, c.aguardar_ms) << c.aguardar;
    EXPECT_EQ(conf().WebServices().IntervaloTentativas(), c.intervalo_ms) << c.intervalo;
  }
}

// A timing key present but empty keeps the configuration's value, and the field shows it.
TEST_F(LeituraNFeFixture, EmptyTimingFieldKeepsAndShowsTheConfiguredValue) {
  Ler({{"WebService", {{"Aguardar", "1500"}, {"Tentativas", "7"}, {"Intervalo", "2500"}}}});
  Ler({{"WebService", {{"Aguardar", ""}, {"Tentativas", ""}, {"Intervalo", ""}}}});
  EXPECT_EQ(conf().WebServices().AguardarConsultaRet, 1500u);
  EXPECT_EQ(conf().WebServices().Tentativas(), 7);
  EXPECT_EQ(conf().WebServices().IntervaloTentativas(), 2500u);
  EXPECT_EQ(monitor.Controles.edtAguardar, "1500");
  EXPECT_EQ(monitor.Controles.edtTentativas, "7");
  EXPECT_EQ(monitor.Controles.edtIntervalo, "2500");
}

// A blank state or layout version, or a choice of none (-1), leaves the configured value; an index
// the choice has no item for, or a state or version the list lacks, is refused, naming it, and
// nothing is taken.
TEST_F(LeituraNFeFixture, ValuesOutsideTheListsKeepTheConfiguredOnes) {
  Ler(ArquivoConhecido());
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] {
              Ler({{"Certificado", {{"SSLLib", "99"}, {"CryptLib", "-1"}, {"HttpLib", "7"}, {"XmlSignLib", "5"}}}});
            }),
            "Configuração não lida (Vestrel_DFe.ini): [Certificado] SSLLib=\"99\": fora de -1 a 5; [Certificado] "
            "HttpLib=\"7\": fora de -1 a 4; [Certificado] XmlSignLib=\"5\": fora de -1 a 4. A configuração em vigor "
            "não mudou.");
  EXPECT_EQ(conf().Geral().SSLCryptLib(), dfe::cryOpenSSL);
  // A state or version the lists lack is refused the same way.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler({{"WebService", {{"UF", "XX"}, {"Versao", "9.99"}}}}); }),
            "Configuração não lida (Vestrel_DFe.ini): [WebService] UF=\"XX\": não é um código da tabela; [WebService] "
            "Versao=\"9.99\": não é um código da tabela. A configuração em vigor não mudou.");
  Ler({{"Geral", {{"FormaEmissao", "-1"}}},
       {"WebService", {{"UF", ""}, {"Ambiente", "-1"}, {"Versao", ""}}},
       {"Certificado", {{"SSLLib", "-1"}, {"CryptLib", "-1"}, {"HttpLib", "-1"}, {"XmlSignLib", "-1"}}}});
  EXPECT_EQ(conf().Geral().FormaEmissao, dfe::TOrvoTipoEmissao::teSVCAN);
  EXPECT_EQ(conf().WebServices().UF(), "MG");
  EXPECT_EQ(conf().WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(conf().Geral().VersaoDF(), nfe::TqzdVersaoDF::ve310);
  EXPECT_EQ(conf().Geral().SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(conf().Geral().SSLHttpLib(), dfe::httpOpenSSL);
  EXPECT_EQ(conf().Geral().SSLXmlSignLib(), dfe::xsLibXml2);
}

// Without a configuration file: the defaults of the pages, an empty certificate, and the
// fixed folders all the same.
TEST_F(LeituraNFeFixture, MissingFileGivesTheDefaults) {
  Ler(ArquivoConhecido());
  std::filesystem::remove(dir / "Vestrel_DFe.ini");
  monitor.LerIni();
  EXPECT_EQ(conf().Geral().FormaEmissao, dfe::TOrvoTipoEmissao::teNormal);
  EXPECT_TRUE(conf().Geral().Salvar);
  EXPECT_EQ(conf().WebServices().UF(), "SP");
  EXPECT_EQ(conf().WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(conf().Geral().VersaoDF(), nfe::TqzdVersaoDF::ve200);
  EXPECT_EQ(conf().WebServices().AguardarConsultaRet, 0u);
  EXPECT_EQ(conf().WebServices().Tentativas(), 5);
  EXPECT_EQ(conf().Geral().CSC(), "");
  EXPECT_EQ(conf().WebServices().ProxyPass(), "");
  EXPECT_EQ(conf().Certificados().ArquivoPFX(), "");
  EXPECT_EQ(conf().Certificados().Senha(), "");
  EXPECT_EQ(conf().Certificados().NumeroSerie(), "");
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->SSL().Senha(), "");
  EXPECT_EQ(conf().Arquivos().PathNFe, pasta() + "NFs");
  EXPECT_TRUE(conf().Arquivos().SalvarApenasNFeProcessadas);
  EXPECT_EQ(conf().Geral().SSLCryptLib(), dfe::cryNone);
}

// The trusted CA file and the check of the servers' certificates reach the configuration and
// its facade; a service-list file takes the place of the built-in list at once, and without
// the keys the system store, the check and the built-in list are back.
TEST_F(LeituraNFeFixture, TrustAndServiceListReachTheComponent) {
  const std::string lista = (dir / "servicos.ini").string();
  orvo::testing::WriteFileBytes(lista, "[NFe_SP_P]\r\nNfeStatusServico_4.00=https://127.0.0.1:9443/status\r\n");
  const std::string ca = (orvo::testing::SharedDataDir() / "ca/icp-brasil/icp-brasil-roots.pem").string();
  const std::string embutido = "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx";
  // The NF-e component refines a service's version by its schema file in the program folder.
  std::filesystem::create_directories(dir / "schemas");
  orvo::testing::WriteFileBytes(dir / "schemas" / "consStatServ_v4.00.xsd", "<xs:schema/>");
  struct Caso {
    Chaves chaves;
    std::string ca;
    bool verificar;
    std::string url;
  } casos[] = {
      {{}, "", true, embutido},
      {{{"WebService", {{"ArquivoCA", " " + ca + " "}, {"VerificarServidor", "0"}, {"IniServicos", lista}}}},
       ca, false, "https://127.0.0.1:9443/status"},
      {{{"WebService", {{"VerificarServidor", "1"}}}}, "", true, embutido},
  };
  for (const Caso& c : casos) {
    Ler(c.chaves);
    const auto& ws = conf().WebServices();
    EXPECT_EQ(ws.ArquivoCA(), c.ca);
    EXPECT_EQ(ws.VerificarServidor(), c.verificar);
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->SSL().ArquivoCA, c.ca);
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->SSL().VerificarServidor, c.verificar);
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->LerURLDeParams("NFe", "SP", dfe::TOrvoTipoAmbiente::taProducao,
                                                     "NfeStatusServico", 4),
              c.url)
        << c.ca;
  }
}

// The NFE handler's part of the main window owns the NF-e component; every load keeps the one
// NF-e setting the file does not carry: the retained-ST fields of the ICMS groups always
// written.
TEST_F(LeituraNFeFixture, TheMainWindowOwnsTheNFeComponent) {
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->Name, "OrvoNFe1");
  EXPECT_EQ(&ParteNFe(monitor).ConfiguracoesNFe(), &ParteNFe(monitor).ComponenteNFe->Configuracoes());
  EXPECT_EQ(conf().Geral().ForcarGerarTagRejeicao938, nfe::TForcarGeracaoTag::fgtSempre);
  Ler(ArquivoConhecido());
  EXPECT_EQ(conf().Geral().ForcarGerarTagRejeicao938, nfe::TForcarGeracaoTag::fgtSempre);
  EXPECT_EQ(conf().Geral().ForcarGerarTagRejeicao906, nfe::TForcarGeracaoTag::fgtNunca);
}

// The NFE handler's registration leaves the component's log event unattached: the component log
// file is only trimmed at start-up.
TEST(ParteNFe, ComponentLogEventStaysUnattached) {
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  EXPECT_FALSE(ParteNFe(monitor).ComponenteNFe->OnGerarLog);
  // Without the registration the window holds no NF-e component.
  TfrmOrvoNfeMonitor sem_nfe{loop};
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ParteNFe(sem_nfe); }), "Componente NF-e não registrado no monitor");
}

// A library this build does not have ends the read with the facade's error; the
// certificate is already in place.
TEST_F(LeituraNFeFixture, LibraryThisBuildLacksEndsTheRead) {
  try {
    Ler({{"Certificado", {{"XmlSignLib", "2"}, {"Caminho", "/etc/orvo/empresa.pfx"}}}});
    ADD_FAILURE() << "no error";
  } catch (const dfe::EOrvoDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("xsMsXml"), std::string::npos) << e.what();
  }
  EXPECT_EQ(conf().Certificados().ArquivoPFX(), "/etc/orvo/empresa.pfx");
}

}  // namespace
}  // namespace orvo::monitor
