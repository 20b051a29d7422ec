// The window's NFS-e components made at their first use: after the same settings reads and console
// changes, each holds what one made at the start holds, and a settings error comes at the same
// moment in the same words.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfse/comando_nfse.h"
#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/componente_nfsex.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

const std::string kAjustesA =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=1\r\nCaminho=/etc/orvo/a.pfx\r\nSenha=um\r\nNumSerie=\r\n"
    "[WebService]\r\nArquivoCA=/etc/orvo/ca-a.pem\r\nTimeout=5000\r\n"
    "[NFSe]\r\nAmbiente=1\r\n";

// Another certificate, CA file, time-out and environment, the libraries chosen one by one.
const std::string kAjustesB =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=5\r\nCryptLib=1\r\nHttpLib=0\r\nXmlSignLib=4\r\nCaminho=/etc/orvo/b.pfx\r\n"
    "Senha=dois\r\nNumSerie=\r\n"
    "[WebService]\r\nArquivoCA=/etc/orvo/ca-b.pem\r\nTimeout=9000\r\n"
    "[NFSe]\r\nAmbiente=0\r\n";

// A library this build does not serve: the settings read that names it fails.
const std::string kAjustesCapicom =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=5\r\nCryptLib=2\r\nCaminho=/etc/orvo/c.pfx\r\n"
    "[WebService]\r\nTimeout=7000\r\n";

// A municipality on the older component's road that its city list does not serve.
const std::string kAjustesMunicipio =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=1\r\nCaminho=/etc/orvo/d.pfx\r\nSenha=tres\r\n"
    "[WebService]\r\nTimeout=6000\r\n"
    "[NFSe]\r\nCodMunicipio=9999999\r\nUsarPadraoNac=0\r\nWSChaveAcesso=chave-1\r\nRetirarAcentos=0\r\n";

// What a component's settings hold, one "name=value" a line (the security facade's own copy too).
std::vector<std::string> Retrato(const orvo::dfe::TConfiguracoes& c) {
  const auto& cert = c.Certificados();
  const auto& ws = c.WebServices();
  const auto& geral = c.Geral();
  std::vector<std::string> linhas = {
      "ArquivoPFX=" + cert.ArquivoPFX(),
      "Senha=" + cert.Senha(),
      "NumeroSerie=" + cert.NumeroSerie(),
      "ArquivoCA=" + ws.ArquivoCA(),
      "TimeOut=" + std::to_string(ws.TimeOut()),
      "Ambiente=" + std::to_string(static_cast<int>(ws.Ambiente)),
      "SSLLib=" + std::to_string(static_cast<int>(geral.SSLLib())),
      "SSLCryptLib=" + std::to_string(static_cast<int>(geral.SSLCryptLib())),
      "SSLHttpLib=" + std::to_string(static_cast<int>(geral.SSLHttpLib())),
      "SSLXmlSignLib=" + std::to_string(static_cast<int>(geral.SSLXmlSignLib())),
      "PathSalvar=" + c.Arquivos().PathSalvar(),
      "PathSchemas=" + c.Arquivos().PathSchemas(),
  };
  if (const orvo::dfe::TDFeSSL* ssl = c.SSL()) {
    linhas.push_back("ssl.ArquivoPFX=" + ssl->ArquivoPFX());
    linhas.push_back("ssl.NumeroSerie=" + ssl->NumeroSerie());
    linhas.push_back("ssl.Senha=" + ssl->Senha());
    linhas.push_back("ssl.SSLCryptLib=" + std::to_string(static_cast<int>(ssl->SSLCryptLib())));
    linhas.push_back("ssl.SSLHttpLib=" + std::to_string(static_cast<int>(ssl->SSLHttpLib())));
    linhas.push_back("ssl.SSLXmlSignLib=" + std::to_string(static_cast<int>(ssl->SSLXmlSignLib())));
  }
  return linhas;
}

// One step after the start: a settings file written and read, or a console change.
using TPasso = std::function<void(TfrmOrvoNfeMonitor&, const std::filesystem::path&)>;

TPasso Ler(const std::string& ajustes) {
  return [ajustes](TfrmOrvoNfeMonitor& m, const std::filesystem::path& pasta) {
    orvo::testing::WriteFileBytes(pasta / "Vestrel_DFe.ini", ajustes);
    m.LerIni();
  };
}
TPasso NoConsole(std::function<void(TfrmOrvoNfeMonitor&)> mudar) {
  return [mudar](TfrmOrvoNfeMonitor& m, const std::filesystem::path&) { mudar(m); };
}

// What the run saw: each step's error (or "ok"), the load's warnings, whether each component was
// made by the time the steps ended, then both components' settings.
struct TResultado {
  std::vector<std::string> Passos;
  std::vector<std::string> Avisos;
  bool XCriado = false;
  bool AntigoCriado = false;
  std::vector<std::string> X;
  std::vector<std::string> Antigo;
};

// Both runs of a case in the same program folder, emptied between them.
TResultado Rodar(bool desde_a_partida, const std::string& inicial, const std::vector<TPasso>& passos) {
  static const orvo::testing::TempDir pasta;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta.path())) std::filesystem::remove_all(entrada);
  DefinirPastaDoPrograma(pasta.path().string());
  orvo::testing::WriteFileBytes(pasta.path() / "Vestrel_DFe.ini", inicial);
  TEventLoop laco;
  TfrmOrvoNfeMonitor m(laco);
  RegistrarComponenteNFSeX(m);
  RegistrarComponenteNFSeAntigo(m);
  RegistrarComandoNFSe(m);
  if (desde_a_partida) {
    m.OrvoNFSeX1->Construir();
    m.OrvoNFSe1->Construir();
  }
  m.FormCreate();
  m.DoOrvoTimer();
  TResultado r;
  for (const TPasso& passo : passos) {
    try {
      passo(m, pasta.path());
      r.Passos.push_back("ok");
    } catch (const std::exception& e) {
      r.Passos.push_back(e.what());
    }
  }
  r.Avisos = m.AvisosDaConfiguracao();
  r.XCriado = InterfaceNFSeX(m).Criado();
  r.AntigoCriado = dynamic_cast<const TComponenteNFSeAntigoAdiado&>(*m.OrvoNFSe1).Criado();
  orvo::nfse::TOrvoNFSeX& x = ComponenteNFSeX(m);
  r.X = Retrato(x.Configuracoes());
  r.X.push_back("WSUser=" + x.Configuracoes().Geral().Emitente.WSUser);
  r.X.push_back("CNPJPrefeitura=" + x.Configuracoes().Geral().CNPJPrefeitura);
  r.X.push_back(std::string("DANFSe=") + (x.DANFSE() != nullptr ? "sim" : "nao"));
  orvo::nfse_legacy::TOrvoNFSe& antigo = ComponenteNFSeAntigo(m);
  r.Antigo = Retrato(antigo.Configuracoes());
  r.Antigo.push_back("WebChaveAcesso=" + antigo.Configuracoes().Geral().Emitente.WebChaveAcesso);
  r.Antigo.push_back(std::string("RetirarAcentos=") + (antigo.Configuracoes().Geral().RetirarAcentos ? "1" : "0"));
  r.Antigo.push_back("CodigoMunicipio=" + std::to_string(antigo.Configuracoes().Geral().CodigoMunicipio()));
  r.Antigo.push_back(std::string("DANFSe=") + (antigo.DANFSE() != nullptr ? "sim" : "nao"));
  m.FormClose();
  return r;
}

struct TCaso {
  const char* Nome;
  std::string Inicial;
  std::vector<TPasso> Passos;
  // Whether each component, made at its first use, is made by the steps themselves.
  bool XCriadoPelosPassos;
  bool AntigoCriadoPelosPassos;
};

TEST(ComponenteNFSeAdiado, AComponentMadeAtItsFirstUseHoldsWhatOneMadeAtTheStartHolds) {
  const std::vector<TCaso> casos = {
      {"two reads with other values", kAjustesA, {Ler(kAjustesB)}, false, false},
      {"back and forth", kAjustesB, {Ler(kAjustesA), Ler(kAjustesB), Ler(kAjustesA)}, false, false},
      {"console changes, then a read",
       kAjustesA,
       {NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbHttpLib = 0;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLHttpLib);
        }),
        NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.edtNumSerie = "7a ff 01";
          m.edtNumSerieChange();
        }),
        NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbSSLLib = 5;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLLib);
        }),
        Ler(kAjustesB)},
       false,
       false},
      // The refused library is said by the read (and by the console) as before: the older
      // component, the first to be given it, is made for it there and refuses it, which ends the
      // step before the other component is given it.
      {"a library the build lacks", kAjustesA,
       {Ler(kAjustesCapicom), NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbXmlSignLib = 1;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLXmlSignLib);
        })},
       false, true},
      // A municipality: the component of its road is made by the read, which warns as before.
      {"a municipality the city list lacks", kAjustesA, {Ler(kAjustesMunicipio), Ler(kAjustesMunicipio)}, false, true},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    const TResultado cedo = Rodar(true, caso.Inicial, caso.Passos);
    const TResultado tarde = Rodar(false, caso.Inicial, caso.Passos);
    EXPECT_EQ(tarde.Passos, cedo.Passos);
    EXPECT_EQ(tarde.Avisos, cedo.Avisos);
    EXPECT_EQ(tarde.X, cedo.X);
    EXPECT_EQ(tarde.Antigo, cedo.Antigo);
    EXPECT_EQ(tarde.XCriado, caso.XCriadoPelosPassos);
    EXPECT_EQ(tarde.AntigoCriado, caso.AntigoCriadoPelosPassos);
  }
}

// The refused library fails the read that names it, with the facade's words.
TEST(ComponenteNFSeAdiado, ALibraryTheBuildLacksFailsTheReadThatNamesIt) {
  const TResultado r = Rodar(false, kAjustesA, {Ler(kAjustesCapicom)});
  ASSERT_EQ(r.Passos.size(), 1u);
  EXPECT_NE(r.Passos[0].find("libCapicom"), std::string::npos) << r.Passos[0];
}

// A monitor whose settings are read again and again without an NFS-e command makes the
// component at some point rather than keep every setting given, and still holds the last read's.
TEST(ComponenteNFSeAdiado, ManyReadsWithoutACommandEndInTheComponentWithTheLastSettings) {
  std::vector<TPasso> passos;
  for (int i = 0; i < 100; ++i) passos.push_back(Ler(i % 2 == 0 ? kAjustesB : kAjustesA));
  const TResultado cedo = Rodar(true, kAjustesA, passos);
  const TResultado tarde = Rodar(false, kAjustesA, passos);
  EXPECT_TRUE(tarde.XCriado);
  EXPECT_EQ(tarde.X, cedo.X);
  EXPECT_EQ(tarde.Antigo, cedo.Antigo);
}

}  // namespace
}  // namespace orvo::monitor
