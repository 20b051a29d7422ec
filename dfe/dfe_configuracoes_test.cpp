// The configuration: INI sections and keys, scrambled passwords, value corrections, copying,
// forwarding to the facade and the folders of saved documents.
#include "dfe/dfe_configuracoes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dfe/dfe.h"
#include "dfe/dfe_pastas_sem_criar.h"
#include "dfe/exceptions.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

std::string secoes(const rtl::TMemIniFile& ini) {
  rtl::TStringList l;
  ini.ReadSections(l);
  return l.CommaText();
}

TEST(Configuracoes, AFreshConfigurationWritesOnlyTheDefaultSections) {
  TConfiguracoes c(nullptr);
  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  EXPECT_EQ(secoes(ini), "DFe,Proxy");
}

// Every key written is read back into a fresh configuration.
TEST(Configuracoes, EveryKeyRoundTrips) {
  TConfiguracoes a(nullptr, "NFe");
  a.ChaveCryptINI = "segredo";
  a.Geral().FormaEmissao = TOrvoTipoEmissao::teSVCAN;
  a.Geral().Salvar = false;
  a.Geral().ExibirErroSchema = false;
  a.Geral().SetFormatoAlerta("%TAG% - %MSG%");
  a.Geral().RetirarAcentos = false;
  a.Geral().RetirarEspacos = false;
  a.Geral().IdentarXML = true;
  a.Geral().ValidarDigest = false;
  a.Geral().SetSSLCryptLib(cryOpenSSL);
  a.Geral().SetSSLHttpLib(httpWinHttp);
  a.Geral().SetSSLXmlSignLib(xsLibXml2);
  auto& ws = a.WebServices();
  ws.SetUF("MG");
  ws.TimeZoneConf.SetModoDeteccao(foundation::tzManual);
  ws.TimeZoneConf.SetTimeZoneStr("-04:00");
  ws.SetVerificarServidor(false);
  ws.SetArquivoCA("/etc/ca.pem");
  ws.SetProxyHost("proxy.test");
  ws.SetProxyPort("3128");
  ws.SetProxyUser("joao");
  ws.SetProxyPass("senhã do proxy");
  ws.Ambiente = TOrvoTipoAmbiente::taProducao;
  ws.Salvar = true;
  ws.SetTimeOut(9000);
  ws.SetTimeOutPorThread(true);
  ws.Visualizar = true;
  ws.AjustaAguardaConsultaRet = true;
  ws.AguardarConsultaRet = 3000;
  ws.SetIntervaloTentativas(2500);
  ws.SetTentativas(9);
  ws.SetSSLType(LT_TLSv1_3);
  ws.QuebradeLinha = ";";
  auto& cert = a.Certificados();
  cert.SetURLPFX("https://certs.test/a.pfx");
  cert.SetArquivoPFX("/tmp/a.pfx");
  cert.SetDadosPFX(std::string("\x30\x82\x00\xff", 4));
  cert.SetSenha("1234");
  cert.SetNumeroSerie("ab cd");
  cert.VerificarValidade = false;
  cert.SetPastaCertificados("/srv/certificados");
  cert.SetModuloPKCS11("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so");
  auto& arq = a.Arquivos();
  arq.SetPathSalvar("/srv/docs");
  arq.SetPathSchemas("/srv/schemas");
  arq.SetIniServicos("/srv/servicos.ini");
  arq.Salvar = false;
  arq.AdicionarLiteral = true;
  arq.SepararPorCNPJ = true;
  arq.SepararPorIE = true;
  arq.SepararPorModelo = true;
  arq.SepararPorAno = true;
  arq.SetSepararPorDia(true);
  arq.DownloadDFe.PathDownload = "/srv/down";
  arq.DownloadDFe.SepararPorNome = true;
  a.RespTec().IdCSRT = 7;
  a.RespTec().CSRT = "CSRT123";

  rtl::TMemIniFile ini;
  a.GravarIni(ini);
  TConfiguracoes b(nullptr, "NFe");
  b.ChaveCryptINI = "segredo";
  b.LerIni(ini);
  rtl::TMemIniFile de_novo;
  b.GravarIni(de_novo);
  rtl::TStringList l1, l2;
  ini.GetStrings(l1);
  de_novo.GetStrings(l2);
  EXPECT_EQ(l2.Text(), l1.Text());

  EXPECT_EQ(b.Geral().FormaEmissao, TOrvoTipoEmissao::teSVCAN);
  EXPECT_EQ(b.Geral().SSLLib(), libCustom);
  EXPECT_EQ(b.WebServices().UF(), "MG");
  EXPECT_EQ(b.WebServices().UFCodigo(), 31);
  EXPECT_EQ(b.WebServices().TimeZoneConf.TimeZoneStr(), "-04:00");
  EXPECT_FALSE(b.WebServices().VerificarServidor());
  EXPECT_EQ(b.WebServices().ProxyPass(), "senhã do proxy");
  EXPECT_EQ(b.WebServices().TimeOut(), 9000);
  EXPECT_EQ(b.WebServices().IntervaloTentativas(), 2500u);
  EXPECT_EQ(b.Certificados().Senha(), "1234");
  EXPECT_EQ(b.Certificados().DadosPFX(), std::string("\x30\x82\x00\xff", 4));
  EXPECT_EQ(b.Certificados().NumeroSerie(), "ABCD");
  EXPECT_EQ(b.Certificados().PastaCertificados(), "/srv/certificados");
  EXPECT_EQ(b.Certificados().ModuloPKCS11(), "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so");
  EXPECT_TRUE(b.Arquivos().SepararPorMes());
  EXPECT_EQ(b.RespTec().CSRT, "CSRT123");
}

TEST(Configuracoes, PasswordsAreUnreadableInTheFile) {
  for (const char* chave : {"", "minha chave"}) {
    TConfiguracoes a(nullptr);
    a.ChaveCryptINI = chave;
    a.Certificados().SetSenha("senha123");
    a.WebServices().SetProxyHost("proxy.test");
    a.WebServices().SetProxyPass("proxy456");
    rtl::TMemIniFile ini;
    a.GravarIni(ini);
    rtl::TStringList linhas;
    ini.GetStrings(linhas);
    const std::string texto = linhas.Text();
    for (const char* claro : {"senha123", "proxy456"}) {
      EXPECT_EQ(texto.find(claro), std::string::npos) << chave;
      EXPECT_EQ(texto.find(EncodeBase64(claro)), std::string::npos) << chave << " " << claro;
    }
    TConfiguracoes b(nullptr);
    b.ChaveCryptINI = chave;
    b.LerIni(ini);
    EXPECT_EQ(b.Certificados().Senha(), "senha123") << chave;
    EXPECT_EQ(b.WebServices().ProxyPass(), "proxy456") << chave;
  }
}

// The technical responsible's code is kept scrambled as the passwords are; a file written before
// holds it in clear and still reads.
TEST(Configuracoes, TheTechnicalResponsiblesCodeIsUnreadableInTheFile) {
  for (const char* chave : {"", "minha chave"}) {
    TConfiguracoes a(nullptr, "NFe");
    a.ChaveCryptINI = chave;
    a.RespTec().CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    rtl::TMemIniFile ini;
    a.GravarIni(ini);
    const std::string gravado = ini.ReadString("NFe", "CSRT", "");
    EXPECT_EQ(gravado.rfind("crypt:", 0), 0u) << chave;
    EXPECT_EQ(gravado.find("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), std::string::npos) << chave;
    TConfiguracoes b(nullptr, "NFe");
    b.ChaveCryptINI = chave;
    b.LerIni(ini);
    EXPECT_EQ(b.RespTec().CSRT, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO") << chave;
    ini.WriteString("NFe", "CSRT", "CSRTANTIGO");
    b.LerIni(ini);
    EXPECT_EQ(b.RespTec().CSRT, "CSRTANTIGO") << chave;
  }
}

TEST(Configuracoes, WithoutAKeyTheCertificatePasswordUsesTheShellsKey) {
  TConfiguracoes a(nullptr);
  a.Certificados().SetSenha("senha123");
  rtl::TMemIniFile ini;
  a.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("DFe", "Senha", ""),
            EncodeBase64(foundation::EmbaralharComChave("senha123", ChaveCryptINIPadrao())));
}

TEST(Configuracoes, AProxyPasswordSavedWithoutKeyFollowsTheProxyHost) {
  TConfiguracoes a(nullptr);
  a.WebServices().SetProxyHost("proxy.test");
  a.WebServices().SetProxyPass("proxy456");
  rtl::TMemIniFile ini;
  a.GravarIni(ini);
  TConfiguracoes b(nullptr);
  b.LerIni(ini);
  EXPECT_EQ(b.WebServices().ProxyPass(), "proxy456");
  ini.WriteString("Proxy", "Servidor", "outro.test");
  TConfiguracoes c(nullptr);
  c.LerIni(ini);
  EXPECT_NE(c.WebServices().ProxyPass(), "proxy456");
}

TEST(Configuracoes, AnIniFileIsCreatedReadableByItsOwnerOnly) {
  orvo::testing::TempDir dir;
  const std::string arquivo = (dir / "Vestrel_DFe.ini").string();
  rtl::TIniFile ini(arquivo);
  TConfiguracoes c(nullptr);
  c.Certificados().SetSenha("1234");
  c.GravarIni(ini);
  struct stat st {};
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Configuracoes, ValueCorrections) {
  TConfiguracoes c(nullptr);
  auto& ws = c.WebServices();
  ws.SetIntervaloTentativas(500);
  EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
  ws.SetTentativas(0);
  EXPECT_EQ(ws.Tentativas(), 5);
  ws.SetUF("sp");
  ws.SetUF("XX");
  EXPECT_EQ(ws.UF(), "SP");
  EXPECT_EQ(ws.UFCodigo(), 35);
  ws.SetUF("BA");
  EXPECT_EQ(ws.UFCodigo(), 29);

  auto& arq = c.Arquivos();
  arq.SetSepararPorDia(true);
  EXPECT_TRUE(arq.SepararPorMes());
  arq.SetSepararPorMes(false);
  EXPECT_FALSE(arq.SepararPorDia());

  auto& g = c.Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  g.SetSSLHttpLib(httpOpenSSL);
  g.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
  g.SetSSLHttpLib(httpIndy);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLLib(libNone);
  EXPECT_EQ(g.SSLHttpLib(), httpNone);
  EXPECT_EQ(g.SSLLib(), libNone);

  g.SetFormatoAlerta("sem marcas");
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
}

TEST(Configuracoes, AmbienteOutOfRange) {
  TConfiguracoes c(nullptr, "NFe");
  rtl::TMemIniFile ini;
  ini.WriteInteger("NFe", "Ambiente", 5);
  c.LerIni(ini);
  EXPECT_EQ(c.WebServices().Ambiente, TOrvoTipoAmbiente::taHomologacao);
  try {
    c.LerIni(ini, true);
    FAIL();
  } catch (const foundation::EOrvoConversaoEnumeradoException& e) {
    EXPECT_STREQ(e.what(), "5 não é valor válido para Ambiente");
  }
}

// A key whose text is no value of its kind, or an ordinal outside its enumeration, is refused
// naming the section, the key and the text; a blank key keeps the current value as an absent one.
TEST(Configuracoes, AValueThatDoesNotReadIsNamed) {
  const struct {
    const char *secao, *chave, *texto, *erro;  // erro "": read
  } casos[] = {
      {"NFe", "SalvarGer", "", ""},
      {"NFe", "SalvarGer", " 1 ", ""},
      {"NFe", "SalvarGer", "sim", "[NFe] SalvarGer=\"sim\": não é 0 (desligado) nem 1 (ligado)"},
      {"NFe", "SalvarGer", "2", "[NFe] SalvarGer=\"2\": não é 0 (desligado) nem 1 (ligado)"},
      {"DFe", "VerificarServidor", "True", "[DFe] VerificarServidor=\"True\": não é 0 (desligado) nem 1 (ligado)"},
      {"NFe", "Timeout", "5s", "[NFe] Timeout=\"5s\": não é um número inteiro"},
      {"NFe", "Ambiente", "homologacao", "[NFe] Ambiente=\"homologacao\": não é um número inteiro"},
      {"NFe", "AguardarConsultaRet", "1 000", "[NFe] AguardarConsultaRet=\"1 000\": não é um número inteiro"},
      {"NFe", "IdCSRT", "x", "[NFe] IdCSRT=\"x\": não é um número inteiro"},
      {"NFe", "SSLType", "7", ""},
      {"NFe", "SSLType", "8", "[NFe] SSLType=\"8\": fora de 0 a 7"},
      {"DFe", "TimeZone.Modo", "3", "[DFe] TimeZone.Modo=\"3\": fora de 0 a 2"},
      {"DFe", "SSLHttpLib", "-1", "[DFe] SSLHttpLib=\"-1\": fora de 0 a 4"},
      {"NFe", "FormaEmissao", "nove", "[NFe] FormaEmissao=\"nove\": não é um número inteiro"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.secao) + "." + caso.chave + "=" + caso.texto);
    TConfiguracoes c(nullptr, "NFe");
    c.Geral().Salvar = false;
    rtl::TMemIniFile ini;
    ini.WriteString(caso.secao, caso.chave, caso.texto);
    EXPECT_EQ(testing::ExceptionMessage([&] { c.LerIni(ini); }), caso.erro);
  }
  TConfiguracoes c(nullptr, "NFe");
  c.Geral().Salvar = true;
  rtl::TMemIniFile ini;
  ini.WriteString("NFe", "SalvarGer", "");
  c.LerIni(ini);
  EXPECT_TRUE(c.Geral().Salvar);
}

TEST(Configuracoes, AssignCopiesEveryField) {
  TConfiguracoes a(nullptr), b(nullptr);
  a.Geral().IdentarXML = true;
  a.Arquivos().SepararPorAno = true;
  a.Arquivos().OrdenacaoPath.Add()->Item = opIE;
  a.Certificados().SetSenha("xyz");
  a.Certificados().SetPastaCertificados("/srv/certificados");
  a.Certificados().SetModuloPKCS11("/usr/lib/softhsm/libsofthsm2.so");
  a.WebServices().ResourceName = "ORVONFESERVICOS";
  b.Assign(a);
  EXPECT_EQ(b.Certificados().PastaCertificados(), "/srv/certificados");
  EXPECT_EQ(b.Certificados().ModuloPKCS11(), "/usr/lib/softhsm/libsofthsm2.so");
  EXPECT_TRUE(b.Geral().IdentarXML);
  EXPECT_TRUE(b.Arquivos().SepararPorAno);
  ASSERT_EQ(b.Arquivos().OrdenacaoPath.Count(), 1);
  EXPECT_EQ(b.Arquivos().OrdenacaoPath.Items(0)->Item, opIE);
  EXPECT_EQ(b.Certificados().Senha(), "xyz");
  EXPECT_EQ(b.WebServices().ResourceName, "ORVONFESERVICOS");
}

TEST(Configuracoes, SettingsReachTheOwnersFacadeAtOnce) {
  TOrvoDFe dfe;
  auto& c = dfe.Configuracoes();
  c.Certificados().SetNumeroSerie("0a 1b");
  c.Certificados().SetSenha("pin");
  c.WebServices().SetTimeOut(1234);
  c.WebServices().SetProxyHost("p.test");
  c.Geral().SetSSLHttpLib(httpOpenSSL);
  c.Certificados().SetPastaCertificados("/srv/certificados");
  c.Certificados().SetModuloPKCS11("/usr/lib/softhsm/libsofthsm2.so");
  EXPECT_EQ(dfe.SSL().PastaCertificados, "/srv/certificados");
  EXPECT_EQ(dfe.SSL().ModuloPKCS11, "/usr/lib/softhsm/libsofthsm2.so");
  EXPECT_EQ(dfe.SSL().NumeroSerie(), "0A1B");
  EXPECT_EQ(dfe.SSL().Senha(), "pin");
  EXPECT_EQ(dfe.SSL().TimeOut, 1234);
  EXPECT_EQ(dfe.SSL().ProxyHost, "p.test");
  EXPECT_EQ(dfe.SSL().SSLHttpLib(), httpOpenSSL);
  EXPECT_THROW(TConfiguracoes outra(&c), EOrvoDFeException);
}

TEST(Configuracoes, FoldersOfSavedDocuments) {
  orvo::testing::TempDir dir;
  const rtl::TDateTime data = rtl::EncodeDate(2024, 3, 5);
  struct {
    bool ano, mes, dia;
    const char* fim;
  } casos[] = {{true, true, false, "2024/03"}, {false, true, false, "202403"}, {false, true, true, "202403/05"}};
  for (const auto& c : casos) {
    TConfiguracoes conf(nullptr);
    auto& a = conf.Arquivos();
    a.SepararPorAno = c.ano;
    a.SetSepararPorMes(c.mes);
    a.SetSepararPorDia(c.dia);
    std::string p = a.GetPath(dir.path().string(), "", "", "", data);
    EXPECT_EQ(p.substr(p.size() - std::string(c.fim).size()), c.fim) << p;
    EXPECT_TRUE(std::filesystem::is_directory(p)) << p;
  }
  TConfiguracoes conf(nullptr);
  auto& a = conf.Arquivos();
  a.AdicionarLiteral = true;
  a.SepararPorCNPJ = true;
  std::string base = (dir / "Down").string();
  EXPECT_EQ(a.GetPath(base, "Down", "11.222.333/0001-81"), base + "/11222333000181/Down");
  TConfiguracoes conf2(nullptr);
  conf2.Arquivos().AdicionarLiteral = true;
  EXPECT_EQ(conf2.Arquivos().GetPath(base, "Down"), base + "/");
}

// While a TPastasSemCriar lives, a folder is given as GetPath gives it and not made; once the
// last one ends, folders are made again.
TEST(Configuracoes, FoldersLookedAtWithoutMakingThem) {
  orvo::testing::TempDir dir;
  TConfiguracoes conf(nullptr);
  auto& a = conf.Arquivos();
  a.SetSepararPorMes(true);
  a.AdicionarLiteral = true;
  const std::string base = dir.path().string();
  std::string olhada;
  {
    const TPastasSemCriar fora;
    {
      const TPastasSemCriar dentro;
      EXPECT_TRUE(TPastasSemCriar::Ativo());
    }
    EXPECT_TRUE(TPastasSemCriar::Ativo());
    olhada = a.GetPath(base, "Recibos", "", "", rtl::EncodeDate(2019, 8, 7));
  }
  EXPECT_FALSE(TPastasSemCriar::Ativo());
  EXPECT_EQ(olhada, base + "/201908/Recibos");
  EXPECT_FALSE(std::filesystem::exists(base + "/201908")) << olhada;
  EXPECT_EQ(a.GetPath(base, "Recibos", "", "", rtl::EncodeDate(2019, 8, 7)), olhada);
  EXPECT_TRUE(std::filesystem::is_directory(olhada));
}

}  // namespace
}  // namespace orvo::dfe
