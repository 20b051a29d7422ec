// The printing, device and NFS-e steps of a configuration load, read from real configuration
// files in a program folder of the test's own; the components not built yet are recording
// stand-ins that note each call in one shared list, so the order across components shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dfe/qzd_conversao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using Chaves = std::map<std::string, std::map<std::string, std::string>>;
using Registro = std::vector<std::string>;

std::string Num(int64_t v) { return std::to_string(v); }

class DACTeGravador : public IImpressoraDACTe {
 public:
  explicit DACTeGravador(Registro& r) : r_(r) {}
  void VincularAoCTe() override { r_.push_back("DACTE.VincularAoCTe"); }
  void Configurar(const TAjustesDACTe& a) override {
    ajustes = a;
    r_.push_back("DACTE.Configurar");
  }
  TAjustesDACTe ajustes;

 private:
  Registro& r_;
};

class ExtratoGravador : public IExtratoSAT {
 public:
  explicit ExtratoGravador(Registro& r) : r_(r) {}
  void CarregarLogo(const std::string& arquivo) override { r_.push_back("SAT.CarregarLogo(" + arquivo + ")"); }
  void SetMostraPreview(bool mostrar) override { r_.push_back("SAT.MostraPreview(" + Num(mostrar) + ")"); }
  void SetImpressora(const std::string& impressora) override { r_.push_back("SAT.Impressora(" + impressora + ")"); }
  orvo::dfe::TCasasDecimais& CasasDecimais() override {
    r_.push_back("SAT.CasasDecimais");
    return casas_;
  }
  orvo::dfe::TCasasDecimais casas_{nullptr};

 private:
  Registro& r_;
};

class GavetaGravador : public IGaveta {
 public:
  explicit GavetaGravador(Registro& r) : r_(r) {}
  void SetPorta(const std::string& porta) override { r_.push_back("GAV.Porta(" + porta + ")"); }

 private:
  Registro& r_;
};

class BalancaGravador : public IBalanca {
 public:
  explicit BalancaGravador(Registro& r) : r_(r) {}
  void SetPorta(const std::string& porta) override { r_.push_back("BAL.Porta(" + porta + ")"); }
  bool Ativo() const override { return ativo_; }
  void Desativar() override {
    ativo_ = false;
    r_.push_back("BAL.Desativar");
  }
  void Ativar() override {
    ativo_ = true;
    r_.push_back("BAL.Ativar");
  }

 private:
  Registro& r_;
  bool ativo_ = false;
};

class ECFGravador : public IECF {
 public:
  explicit ECFGravador(Registro& r) : r_(r) {}
  void SetModelo(int32_t v) override { r_.push_back("ECF.Modelo(" + Num(v) + ")"); }
  void SetPorta(const std::string& v) override { r_.push_back("ECF.Porta(" + v + ")"); }
  void SetTimeOut(int32_t v) override { r_.push_back("ECF.TimeOut(" + Num(v) + ")"); }
  void SetIntervaloAposComando(int32_t v) override { r_.push_back("ECF.IntervaloAposComando(" + Num(v) + ")"); }
  void SetPaginaDeCodigo(int32_t v) override { r_.push_back("ECF.PaginaDeCodigo(" + Num(v) + ")"); }
  bool Ativo() const override { return false; }
  void Ativar() override {}
  double Subtotal() override { return 0; }
  double TotalPago() override { return 0; }
  TOrvoECFEstado Estado() override { return TOrvoECFEstado::estNaoInicializada; }

 private:
  Registro& r_;
};

// Both NFS-e components: each call noted under the component's name; a municipality code in
// `desconhecidos` is refused as the component refuses one its tables lack.
template <class Base>
class NFSeGravador : public Base {
 public:
  NFSeGravador(Registro& r, std::string nome) : r_(r), nome_(std::move(nome)) {}
  void SetCertificados(const TCertificadoNFSe& c) override {
    anotar("Certificados(" + c.ArquivoPFX + "," + c.Senha + "," + c.NumeroSerie + ")");
  }
  void SetSSLLib(dfe::TSSLLib v) override { anotar("SSLLib(" + Num(v) + ")"); }
  void SetSSLCryptLib(dfe::TSSLCryptLib v) override { anotar("SSLCryptLib(" + Num(v) + ")"); }
  void SetSSLHttpLib(dfe::TSSLHttpLib v) override { anotar("SSLHttpLib(" + Num(v) + ")"); }
  void SetSSLXmlSignLib(dfe::TSSLXmlSignLib v) override { anotar("SSLXmlSignLib(" + Num(v) + ")"); }
  void SetAmbiente(dfe::TOrvoTipoAmbiente a) override { anotar("Ambiente(" + dfe::TipoAmbienteParaCodigo(a) + ")"); }
  void SetPastas(const TPastasNFSe& p) override {
    pastas = p;
    anotar("Pastas");
  }
  void SetCodigoMunicipio(int32_t codigo) override {
    anotar("CodigoMunicipio(" + Num(codigo) + ")");
    if (codigo == 9999999) throw std::runtime_error("Município 9999999 não encontrado");
  }
  void SetPathPDFDANFSe(const std::string& pasta) override { anotar("PathPDFDANFSe(" + pasta + ")"); }
  bool TemDANFSe() const override { return tem_danfse; }
  void ConfigurarDANFSe(const TAjustesDANFSe& a) override {
    danfse = a;
    anotar("DANFSe");
  }

  TPastasNFSe pastas;
  TAjustesDANFSe danfse;
  bool tem_danfse = true;

 protected:
  void anotar(const std::string& chamada) { r_.push_back(nome_ + "." + chamada); }

 private:
  Registro& r_;
  std::string nome_;
};

class NFSeXGravador : public NFSeGravador<IComponenteNFSeX> {
 public:
  explicit NFSeXGravador(Registro& r) : NFSeGravador(r, "NFSeX") {}
  void DescarregarCertificado() override { anotar("DescarregarCertificado"); }
  void SetEmitenteWS(const TCredenciaisNFSe& c) override {
    anotar("EmitenteWS(" + c.Usuario + "," + c.Senha + "," + c.ChaveAcesso + "," + c.ChaveAutoriz + "," + c.FraseSecr + ")");
  }
  void SetLayoutProvedor() override { anotar("LayoutProvedor"); }
  std::string ProvedorIndisponivel() const override { return {}; }
};

class NFSeAntigoGravador : public NFSeGravador<IComponenteNFSeAntigo> {
 public:
  explicit NFSeAntigoGravador(Registro& r) : NFSeGravador(r, "NFSe") {}
  void SetConfigMunicipio() override { anotar("ConfigMunicipio"); }
  void SetChaveAcesso(const std::string& chave) override { anotar("ChaveAcesso(" + chave + ")"); }
  void SetCNPJPrefeitura(const std::string& cnpj) override { anotar("CNPJPrefeitura(" + cnpj + ")"); }
};

class ConfiguracaoComponentesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string() + "/");
    monitor.VigiarPasta = false;
    monitor.OrvoNFeMonitorINI = (dir / "Vestrel_DFe.ini").string();
    monitor.OrvoCTeDACTeRL1 = std::make_unique<DACTeGravador>(registro);
    monitor.OrvoSATExtratoFortes1 = std::make_unique<ExtratoGravador>(registro);
    monitor.OrvoGAV1 = std::make_unique<GavetaGravador>(registro);
    monitor.Balanca = std::make_unique<BalancaGravador>(registro);
    monitor.OrvoECF1 = std::make_unique<ECFGravador>(registro);
    monitor.OrvoNFSe1 = std::make_unique<NFSeAntigoGravador>(registro);
    monitor.OrvoNFSeX1 = std::make_unique<NFSeXGravador>(registro);
    // The printers and serial ports the machine has.
    monitor.ListarImpressoras = [] { return std::vector<std::string>{"fila-danfe", "Cupom_40col"}; };
    monitor.PreencherImpressoras();
    monitor.AcharPortasSeriais = [] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}; };
  }

  // Writes the keys (the e-mail password scrambled, as the file keeps it) and reads the file.
  void Ler(const Chaves& chaves) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    orvo::rtl::TMemIniFile ini(monitor.OrvoNFeMonitorINI);
    for (const auto& [secao, valores] : chaves)
      for (const auto& [chave, valor] : valores) {
        if (secao == "Email" && chave == "Pass")
          GravarIniEmbaralhado(ini, secao, chave, monitor.Controles.ChaveEmbaralhamento, valor);
        else if (secao == "NFSe" && chave == "WSChaveAcesso")
          GravarIniEmbaralhadoComMarca(ini, secao, chave, monitor.Controles.ChaveEmbaralhamento, valor);
        else
          ini.WriteString(secao, chave, valor);
      }
    ini.UpdateFile();
    registro.clear();
    monitor.LerIni();
  }
  std::string LerErro(const Chaves& chaves) {
    return orvo::testing::ExceptionMessage([&] { Ler(chaves); });
  }

  DACTeGravador& dacte() { return static_cast<DACTeGravador&>(*monitor.OrvoCTeDACTeRL1); }
  NFSeXGravador& nfsex() { return static_cast<NFSeXGravador&>(*monitor.OrvoNFSeX1); }
  NFSeAntigoGravador& nfse() { return static_cast<NFSeAntigoGravador&>(*monitor.OrvoNFSe1); }
  nfe::TOrvoNFeDANFEClass& danfe() { return *ParteNFe(monitor).OrvoNFeDANFeRL1; }
  std::string pasta() const { return dir.path().string() + "/"; }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  Registro registro;
};

Chaves ArquivoConhecido() {
  return {
      {"Geral",
       {{"DANFE", "1"},
        {"LogoMarca", " /etc/orvo/logo.png "},
        {"LogoCpe", " /etc/orvo/cpe.bmp "},
        {"PortaGaveta", " /dev/ttyS1 "},
        {"Impressora", "Cupom_40col"},
        {"Impressora2", "fila-danfe"},
        {"PortaBalanca", "/dev/ttyUSB1"}}},
      {"ECF", {{"Modelo", "2"}, {"Porta", "1"}, {"Timeout", "30"}}},
      {"DANFE",
       {{"Site", "www.loja.com.br"},
        {"Email", "nf@loja.com.br"},
        {"MostraPreview", "1"},
        {"Copias2", "3"},
        {"Margem", "1,1"},
        {"MargemSup", "1,2"},
        {"MargemDir", "1,3"},
        {"MargemEsq", "1,4"},
        {"MostrarStatus", "0"},
        {"ExpandirLogo", "1"}}},
      {"NFSe",
       {{"CodMunicipio", " 3501608 "},
        {"UsarPadraoNac", "1"},
        {"PathLogsNfse", "/var/log/nfse"},
        {"Schemas", "/srv/schemas/nfse"},
        {"Ambiente", "1"},
        {"Logo", "/etc/orvo/prefeitura.png"},
        {"PrestLogo", "/etc/orvo/prestador.png"},
        {"IniCfg", "/etc/orvo/cidades"},
        {"IniProv", "/etc/orvo/provedores"},
        {"Prefeitura", "Prefeitura de Americana"}}},
      {"Certificado",
       {{"SSLLib", "1"},
        {"CryptLib", "1"},
        {"HttpLib", "3"},
        {"XmlSignLib", "4"},
        {"Caminho", "/etc/orvo/empresa.pfx"},
        {"Senha", "1234"},
        {"NumSerie", "5A3F"}}},
  };
}

TEST_F(ConfiguracaoComponentesFixture, KnownFileConfiguresEachComponentInTheLoadOrder) {
  Ler(ArquivoConhecido());
  const std::string pdf = pasta() + "NFs/PDF";
  const std::string certificado = "Certificados(/etc/orvo/empresa.pfx,1234,5A3F)";
  EXPECT_EQ(registro, (Registro{
                          "SAT.CarregarLogo(/etc/orvo/cpe.bmp)",
                          "ECF.Modelo(2)",
                          "ECF.Porta(/dev/ttyUSB0)",
                          "ECF.TimeOut(30)",
                          "ECF.IntervaloAposComando(100)",
                          "ECF.PaginaDeCodigo(0)",
                          "GAV.Porta(/dev/ttyS1)",
                          "SAT.MostraPreview(1)",
                          "SAT.CasasDecimais",
                          "DACTE.VincularAoCTe",
                          "DACTE.Configurar",
                          "NFSe." + certificado,
                          "NFSeX." + certificado,
                          "SAT.Impressora(Cupom_40col)",
                          // the chosen NFS-e component, its municipality last
                          "NFSeX." + certificado,
                          "NFSeX.DescarregarCertificado",
                          "NFSeX.SSLLib(1)",
                          "NFSeX.SSLCryptLib(1)",
                          "NFSeX.SSLHttpLib(3)",
                          "NFSeX.SSLXmlSignLib(4)",
                          "NFSeX.EmitenteWS(00000000000,0000,,,)",
                          "NFSeX.Ambiente(2)",
                          "NFSeX.Pastas",
                          "NFSeX.PathPDFDANFSe(" + pdf + ")",
                          "NFSeX.DANFSe",
                          "NFSeX.LayoutProvedor",
                          "NFSeX.CodigoMunicipio(3501608)",
                          // each library choice to every component before the next choice
                          "NFSe.SSLLib(1)",
                          "NFSeX.SSLLib(1)",
                          "NFSe.SSLXmlSignLib(4)",
                          "NFSeX.SSLXmlSignLib(4)",
                          "NFSe.SSLCryptLib(1)",
                          "NFSeX.SSLCryptLib(1)",
                          "NFSe.SSLHttpLib(3)",
                          "NFSeX.SSLHttpLib(3)",
                          "BAL.Porta(/dev/ttyUSB1)",
                          "BAL.Ativar",
                      }));

  TAjustesDACTe esperado;
  esperado.TipoDACTE = dfe::TOrvoTipoImpressao::tiPaisagem;
  esperado.Logo = "/etc/orvo/logo.png";
  esperado.Site = "www.loja.com.br";
  esperado.Email = "nf@loja.com.br";
  esperado.MostraPreview = true;
  esperado.Impressora = "fila-danfe";
  esperado.NumCopias = 3;
  esperado.MargemInferior = 11;  // the settings' centimetres in millimetres
  esperado.MargemSuperior = 12;
  esperado.MargemDireita = 13;
  esperado.MargemEsquerda = 14;
  esperado.PathPDF = "";  // no earlier load: the folder field was still empty
  esperado.MostraStatus = false;
  esperado.ExpandeLogoMarca = true;
  EXPECT_EQ(dacte().ajustes, esperado);

  TPastasNFSe pastas;
  pastas.PathSchemas = "/srv/schemas/nfse";
  pastas.PathCan = pastas.PathNFSe = pasta() + "NFs";
  pastas.PathGer = "/var/log/nfse";
  pastas.PathSalvar = pasta() + "Docs";  // the exchanges under the program folder, never beside the executable
  EXPECT_EQ(nfsex().pastas, pastas);
  EXPECT_EQ(nfsex().danfse, (TAjustesDANFSe{"/etc/orvo/prefeitura.png", std::nullopt, "Prefeitura de Americana"}));

  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
  EXPECT_TRUE(danfe().LogoemCima);
  EXPECT_TRUE(danfe().ExpandeLogoMarca);
  EXPECT_EQ(danfe().Logo, "/etc/orvo/logo.png");
  EXPECT_EQ(danfe().PathPDF(), pdf + "/");
  EXPECT_DOUBLE_EQ(danfe().MargemInferior, 11);
  EXPECT_DOUBLE_EQ(danfe().MargemEsquerda, 14);

  // The next load finds the scale running on the same port and leaves it alone; the DACTE now
  // gets the PDF folder the first load showed.
  const size_t antes = registro.size();
  Ler(ArquivoConhecido());
  for (size_t i = antes; i < registro.size(); ++i) EXPECT_NE(registro[i].rfind("BAL.", 0), 0u) << registro[i];
  EXPECT_EQ(dacte().ajustes.PathPDF, pasta() + "NFs");

  // A new port: the scale is closed first, then the port changes and it opens on the new one.
  Chaves outra_porta = ArquivoConhecido();
  outra_porta["Geral"]["PortaBalanca"] = "TCP:127.0.0.1:4001";
  Ler(outra_porta);
  const std::vector<std::string> fim(registro.end() - 3, registro.end());
  EXPECT_EQ(fim, (Registro{"BAL.Desativar", "BAL.Porta(TCP:127.0.0.1:4001)", "BAL.Ativar"}));
}

// The older NFS-e component: its steps in order, the city list read after the folders, and
// the DANFSe texts only with a DANFSe printer linked.
TEST_F(ConfiguracaoComponentesFixture, OlderNfseComponentStepsInOrder) {
  Chaves chaves = ArquivoConhecido();
  chaves["NFSe"]["UsarPadraoNac"] = "0";
  nfse().tem_danfse = false;
  Ler(chaves);
  const std::string certificado = "Certificados(/etc/orvo/empresa.pfx,1234,5A3F)";
  Registro do_antigo;
  for (const std::string& linha : registro)
    if (linha.rfind("NFSe.", 0) == 0) do_antigo.push_back(linha);
  EXPECT_EQ(do_antigo, (Registro{"NFSe." + certificado, "NFSe." + certificado, "NFSe.SSLLib(1)",
                                 "NFSe.SSLCryptLib(1)", "NFSe.SSLHttpLib(3)", "NFSe.SSLXmlSignLib(4)",
                                 "NFSe.CodigoMunicipio(3501608)", "NFSe.Ambiente(2)", "NFSe.Pastas",
                                 "NFSe.PathPDFDANFSe(" + pasta() + "NFs/PDF)", "NFSe.ChaveAcesso()",
                                 "NFSe.CNPJPrefeitura()", "NFSe.ConfigMunicipio",
                                 "NFSe.SSLLib(1)", "NFSe.SSLXmlSignLib(4)", "NFSe.SSLCryptLib(1)",
                                 "NFSe.SSLHttpLib(3)"}));
  EXPECT_EQ(nfse().pastas.PathIniCidades, "/etc/orvo/cidades");
  EXPECT_EQ(nfse().pastas.PathIniProvedor, "/etc/orvo/provedores");
  EXPECT_FALSE(nfse().pastas.SalvarApenasNFSeProcessadas);

  // The access key of the settings reaches it before the city list is read (the RPS form has none).
  chaves["NFSe"]["WSChaveAcesso"] = "chave-da-prefeitura";
  Ler(chaves);
  EXPECT_NE(std::find(registro.begin(), registro.end(), "NFSe.ChaveAcesso(chave-da-prefeitura)"), registro.end());
  // So does the city hall's CNPJ of the layouts that name it.
  chaves["NFSe"]["CNPJPrefeitura"] = "01234567000195";
  Ler(chaves);
  EXPECT_NE(std::find(registro.begin(), registro.end(), "NFSe.CNPJPrefeitura(01234567000195)"), registro.end());

  nfse().tem_danfse = true;
  Ler(chaves);
  EXPECT_EQ(nfse().danfse,
            (TAjustesDANFSe{"/etc/orvo/prefeitura.png", "/etc/orvo/prestador.png", "Prefeitura de Americana"}));
}

// Without a municipality neither component is configured, both still get the certificate and
// the libraries; switching the component choice configures the other one at the next load.
TEST_F(ConfiguracaoComponentesFixture, NfseComponentChoiceAndMunicipality) {
  struct Caso {
    const char* cod_municipio;
    const char* usar_padrao_nac;
    int32_t municipio_x, municipio_antigo;  // -1: not configured
  } casos[] = {
      {"", "1", -1, -1},         {"  ", "0", -1, -1},       {"3501608", "1", 3501608, -1},
      {"3501608", "0", -1, 3501608},
  };
  for (const auto& caso : casos) {
    Chaves chaves = ArquivoConhecido();
    chaves["NFSe"]["CodMunicipio"] = caso.cod_municipio;
    chaves["NFSe"]["UsarPadraoNac"] = caso.usar_padrao_nac;
    Ler(chaves);
    auto conta = [&](const std::string& linha) { return std::count(registro.begin(), registro.end(), linha); };
    const std::string certificado = "Certificados(/etc/orvo/empresa.pfx,1234,5A3F)";
    for (const char* nome : {"NFSe.", "NFSeX."}) {
      EXPECT_GE(conta(nome + certificado), 1) << nome << caso.cod_municipio;
      EXPECT_GE(conta(std::string(nome) + "SSLHttpLib(3)"), 1) << nome << caso.cod_municipio;
    }
    auto municipio = [&](const std::string& nome) {
      for (const std::string& linha : registro)
        if (linha.rfind(nome + ".CodigoMunicipio(", 0) == 0)
          return std::stoi(linha.substr(nome.size() + 17, linha.size() - nome.size() - 18));
      return -1;
    };
    EXPECT_EQ(municipio("NFSeX"), caso.municipio_x) << caso.cod_municipio << caso.usar_padrao_nac;
    EXPECT_EQ(municipio("NFSe"), caso.municipio_antigo) << caso.cod_municipio << caso.usar_padrao_nac;
    if (caso.municipio_x < 0 && caso.municipio_antigo < 0) {
      EXPECT_EQ(conta("NFSeX.Pastas") + conta("NFSe.Pastas"), 0);
      EXPECT_EQ(conta("NFSeX.Ambiente(2)") + conta("NFSe.Ambiente(2)"), 0);
    }
  }
  // A code that is no number is refused before anything is set: no municipality 0, no certificate.
  Chaves chaves = ArquivoConhecido();
  chaves["NFSe"]["CodMunicipio"] = "35O1608";
  registro.clear();
  EXPECT_EQ(LerErro(chaves),
            "Configuração não lida (Vestrel_DFe.ini): [NFSe] CodMunicipio=\"35O1608\": não é um código de município (o "
            "código IBGE, de 7 dígitos). A configuração em vigor não mudou.");
  EXPECT_TRUE(registro.empty());
}

// A municipality the component does not know ends the load there: after the certificates,
// before the library choices.
TEST_F(ConfiguracaoComponentesFixture, UnknownMunicipalityEndsTheLoad) {
  Chaves chaves = ArquivoConhecido();
  chaves["NFSe"]["CodMunicipio"] = "9999999";
  EXPECT_EQ(LerErro(chaves), "Município 9999999 não encontrado");
  EXPECT_EQ(registro.back(), "NFSeX.CodigoMunicipio(9999999)");
  EXPECT_EQ(std::count(registro.begin(), registro.end(), "NFSe.SSLLib(1)"), 0);
}

// The DANFE and the CF-e receipt take the same decimals.
TEST_F(ConfiguracaoComponentesFixture, DanfeDecimalsFromTheTwoChoices) {
  struct Caso {
    const char* qtd;  // nullptr: no key
    const char* valor;
    const char* mascara_qtd;
    int casas_qtd;
    const char* mascara_valor;
  } casos[] = {
      {"0", "3", ",0.00", 2, ",0.000"},    {"1", "1", ",0.000", 3, ",0.0"},
      {"2", "6", ",0.0000", 4, ",0.000000"}, {nullptr, "2", ",0.0000", 4, ",0.00"},
      {"-1", "4", ",0.00", 2, ",0.0000"},    // nothing selected: two decimals
  };
  for (const auto& caso : casos) {
    Chaves chaves;
    if (caso.qtd) chaves["DANFE"]["DecimaisQTD"] = caso.qtd;
    chaves["DANFE"]["DecimaisValor"] = caso.valor;
    danfe().CasasDecimais().MaskvUnCom = "antes";
    auto& extrato = static_cast<ExtratoGravador&>(*monitor.OrvoSATExtratoFortes1);
    extrato.casas_.MaskvUnCom = "antes";
    Ler(chaves);
    for (const orvo::dfe::TCasasDecimais* casas : {&danfe().CasasDecimais(), &extrato.casas_}) {
      EXPECT_EQ(casas->MaskqCom, caso.mascara_qtd) << caso.qtd;
      EXPECT_EQ(casas->qCom(), caso.casas_qtd) << caso.qtd;
      EXPECT_EQ(casas->MaskvUnCom, caso.mascara_valor) << caso.valor;
    }
  }
  // A choice the radio group has no item for is refused, never taken for its last item; unit
  // decimals the forms have no mask for are refused, never printed with the mask of before.
  for (const auto& [chave, valor, faixa] : {std::tuple{"DecimaisQTD", "5", "-1 a 2"}, {"DecimaisValor", "0", "1 a 6"},
                                            {"DecimaisValor", "7", "1 a 6"}, {"DecimaisValor", "-1", "1 a 6"}}) {
    danfe().CasasDecimais().MaskvUnCom = "antes";
    EXPECT_EQ(LerErro({{"DANFE", {{chave, valor}}}}),
              std::string("Configuração não lida (Vestrel_DFe.ini): [DANFE] ") + chave + "=\"" + valor + "\": fora de " +
                  faixa + ". A configuração em vigor não mudou.");
    EXPECT_EQ(danfe().CasasDecimais().MaskvUnCom, "antes") << chave << "=" << valor;
  }
}

// The settings' margins are centimetres, the forms' millimetres. A margin of 0 leaves the
// DANFE's own while the DACTE takes 0; a margin that is not a number is named (each one) and nothing
// of the file is taken: the forms and the fields keep what the last read gave them.
TEST_F(ConfiguracaoComponentesFixture, MarginsOfTheDanfeAndTheDacte) {
  danfe().MargemInferior = 7.5;
  Ler({{"DANFE", {{"Margem", "0"}}}});
  EXPECT_DOUBLE_EQ(danfe().MargemInferior, 7.5);
  EXPECT_DOUBLE_EQ(dacte().ajustes.MargemInferior, 0);
  EXPECT_DOUBLE_EQ(danfe().MargemSuperior, 8);
  EXPECT_DOUBLE_EQ(danfe().MargemDireita, 5.1);
  EXPECT_DOUBLE_EQ(danfe().MargemEsquerda, 6);

  danfe().MargemSuperior = 7.5;
  EXPECT_EQ(LerErro({{"DANFE", {{"Margem", "1,5"}, {"MargemSup", "abc"}, {"MargemDir", "0.7"}}},
                     {"Email", {{"Host", "smtp.loja.com.br"}}},
                     {"NFSe", {{"Schemas", "/srv/schemas"}}}}),
            "Configuração não lida (Vestrel_DFe.ini): [DANFE] MargemSup=\"abc\": não é um número (decimais depois da "
            "vírgula); [DANFE] MargemDir=\"0.7\": não é um número (decimais depois da vírgula). A configuração em "
            "vigor não mudou.");
  EXPECT_DOUBLE_EQ(dacte().ajustes.MargemInferior, 0);
  EXPECT_DOUBLE_EQ(danfe().MargemInferior, 7.5);
  EXPECT_DOUBLE_EQ(danfe().MargemSuperior, 7.5);
  EXPECT_EQ(monitor.Controles.edtMargemInf, "0");
  EXPECT_EQ(monitor.Controles.edtSmtpHost, "");
  EXPECT_EQ(monitor.Controles.edtSchemas, "");
}

TEST_F(ConfiguracaoComponentesFixture, PrePrintedFormOnBothDanfePrinters) {
  for (auto* d : {ParteNFe(monitor).OrvoNFeDANFeRL1.get(), ParteNFe(monitor).OrvoNFeDANFeRL2.get()})
    d->ExibeCampoDePagamento = nfe::TqzdInformacoesDePagamento::eipQuadro;
  Ler({{"DANFE", {{"PreImpresso", "0"}}}});
  for (auto* d : {ParteNFe(monitor).OrvoNFeDANFeRL1.get(), ParteNFe(monitor).OrvoNFeDANFeRL2.get()}) {
    EXPECT_TRUE(d->ExibeCampoFatura);
    EXPECT_EQ(d->ExibeCampoDePagamento, nfe::TqzdInformacoesDePagamento::eipQuadro);
  }
  Ler({{"DANFE", {{"PreImpresso", "1"}}}});
  for (auto* d : {ParteNFe(monitor).OrvoNFeDANFeRL1.get(), ParteNFe(monitor).OrvoNFeDANFeRL2.get()}) {
    EXPECT_FALSE(d->ExibeCampoFatura);
    EXPECT_EQ(d->ExibeCampoDePagamento, nfe::TqzdInformacoesDePagamento::eipNunca);
  }
}

// The SAT receipt and the DACTE get the printers the settings name, as named: the load never asks
// the print service for its queues (a service that does not answer would hold it), the prints do.
TEST_F(ConfiguracaoComponentesFixture, PrintersAsTheSettingsNameThemWithoutAskingThePrintService) {
  int listagens = 0;
  monitor.ListarImpressoras = [&listagens] {
    ++listagens;
    return std::vector<std::string>{"fila-danfe"};
  };
  monitor.PreencherImpressoras();
  listagens = 0;
  struct {
    const char *impressora, *impressora2, *sat, *dacte;
  } casos[] = {
      {"Cupom_40col", "fila-danfe", "SAT.Impressora(Cupom_40col)", "fila-danfe"},
      {" Outra ", "cupom_40col", "SAT.Impressora(Outra)", "cupom_40col"},
      {"", "", "SAT.Impressora()", ""},
  };
  for (const auto& caso : casos) {
    Ler({{"Geral", {{"Impressora", caso.impressora}, {"Impressora2", caso.impressora2}}}});
    EXPECT_EQ(std::count(registro.begin(), registro.end(), caso.sat), 1) << caso.impressora;
    EXPECT_EQ(dacte().ajustes.Impressora, caso.dacte) << caso.impressora2;
  }
  EXPECT_EQ(listagens, 0);
}

// A fiscal-printer time-out that is not a number, or a model outside the list, is named, fiscal
// printer or not; nothing of the file is taken.
TEST_F(ConfiguracaoComponentesFixture, FiscalPrinterTimeOutThatIsNotANumberIsNamed) {
  const Chaves chaves = {{"ECF", {{"Modelo", "20"}, {"Timeout", "abc"}}}, {"Geral", {{"PortaGaveta", "/dev/ttyS1"}}}};
  const std::string erro =
      "Configuração não lida (Vestrel_DFe.ini): [ECF] Modelo=\"20\": fora de -1 a 17; [ECF] Timeout=\"abc\": não é "
      "um número inteiro. A configuração em vigor não mudou.";
  EXPECT_EQ(LerErro(chaves), erro);
  EXPECT_EQ(monitor.Controles.seTimeOut, "10");
  EXPECT_EQ(monitor.Controles.edtPortaGaveta, "");
  monitor.OrvoECF1.reset();
  EXPECT_EQ(LerErro(chaves), erro);
}

// A save keeps the file readable by its owner only, never holds the e-mail password or the SAT
// activation code (trimmed) as typed, and writes the ESC-POS brand and port as the empty pick
// lists give them.
TEST_F(ConfiguracaoComponentesFixture, SaveWritesWhatTheFieldsHold) {
  Ler({{"Email", {{"Pass", "minha-senha-smtp"}, {"Mensagem", "4F6B0D0A"}}},
       {"NFCe", {{"MarcaImpressora", "4"}, {"Porta", "COM3"}}},
       {"SAT", {{"CodAtivacao", "  12345678 "}}}});
  EXPECT_EQ(monitor.Controles.edtSmtpPass, "minha-senha-smtp");
  monitor.SalvarIni();
  const std::string texto = orvo::testing::ReadFileBytes(dir / "Vestrel_DFe.ini");
  EXPECT_EQ(texto.find("minha-senha-smtp"), std::string::npos);
  EXPECT_NE(texto.find("MarcaImpressora=-1\r\nPorta=\r\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("CodAtivacao=12345678"), std::string::npos) << texto;
  orvo::rtl::TMemIniFile gravado((dir / "Vestrel_DFe.ini").string());
  EXPECT_EQ(LerIniEmbaralhadoComMarca(gravado, "SAT", "CodAtivacao", monitor.Controles.ChaveEmbaralhamento), "12345678");
  EXPECT_NE(texto.find("Mensagem=4F6B0D0A\r\n"), std::string::npos) << texto;
  struct stat st {};
  ASSERT_EQ(stat((dir / "Vestrel_DFe.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The window's components not built yet are absent: a load passes them by.
TEST(ConfiguracaoComponentes, LoadWithoutTheComponentsNotBuiltYet) {
  orvo::testing::TempDir dir;
  DefinirPastaDoPrograma(dir.path().string() + "/");
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  monitor.VigiarPasta = false;
  monitor.OrvoNFeMonitorINI = (dir / "Vestrel_DFe.ini").string();
  orvo::testing::WriteFileBytes(
      dir / "Vestrel_DFe.ini",
      "[Geral]\r\nLogoCpe=/nao/existe.bmp\r\nPortaBalanca=/dev/ttyS3\r\n[NFSe]\r\nCodMunicipio=3501608\r\n");
  EXPECT_NO_THROW(monitor.LerIni());
  EXPECT_EQ(monitor.Controles.edtCodCidade, "3501608");
  EXPECT_EQ(ParteNFe(monitor).OrvoNFeDANFeRL1->PathPDF(), dir.path().string() + "/NFs/PDF/");
}

}  // namespace
}  // namespace orvo::monitor
