// Helpers of the tests that run the same settings reads, console changes and commands twice in one
// program folder, a document component made at the start and then made at its first use, and
// compare what each run saw.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dfe/dfe_configuracoes.h"
#include "dfe/security/dfe_ssl.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// Settings files of the cases (the shared steps' values).
inline const std::string kAjustesA =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Geral]\r\nFormaEmissao=0\r\nSalvar=1\r\n"
    "[Certificado]\r\nSSLLib=1\r\nCaminho=/etc/orvo/a.pfx\r\nSenha=um\r\nNumSerie=\r\n"
    "[WebService]\r\nUF=SP\r\nAmbiente=1\r\nTimeout=5000\r\nAguardar=3\r\nTentativas=4\r\nIntervalo=2\r\n"
    "ArquivoCA=/etc/orvo/ca-a.pem\r\n";

// Every value of the shared steps other than in A: emission form, save folder, libraries one by
// one, certificate, state, environment, timing, proxy, trust, the service list.
inline const std::string kAjustesB =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Geral]\r\nFormaEmissao=4\r\nSalvar=0\r\nPathSalvar=/var/orvo/trocas\r\n"
    "[Certificado]\r\nSSLLib=5\r\nCryptLib=1\r\nHttpLib=0\r\nXmlSignLib=4\r\nCaminho=/etc/orvo/b.pfx\r\n"
    "Senha=dois\r\nNumSerie=\r\nPastaCertificados=/etc/orvo/certs\r\nModuloPKCS11=/usr/lib/p11.so\r\n"
    "[WebService]\r\nUF=MG\r\nAmbiente=0\r\nTimeout=9000\r\nAguardar=7\r\nTentativas=9\r\nIntervalo=4\r\n"
    "AjustarAut=1\r\nArquivoCA=/etc/orvo/ca-b.pem\r\nVerificarServidor=0\r\nIniServicos=/etc/orvo/servicos.ini\r\n"
    "[Proxy]\r\nHost=proxy.loja\r\nPorta=3128\r\nUser=caixa\r\n";

// Timing fields left empty: a load shows the component's own values in them.
inline const std::string kAjustesTemposVazios =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=1\r\nCaminho=/etc/orvo/c.pfx\r\n"
    "[WebService]\r\nUF=RS\r\nTimeout=6000\r\nAguardar=\r\nTentativas=\r\nIntervalo=\r\n";

// A library this build does not serve.
inline const std::string kAjustesCapicom =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=5\r\nCryptLib=2\r\nCaminho=/etc/orvo/d.pfx\r\n"
    "[WebService]\r\nTimeout=7000\r\n";

// A web-service time-out that does not read.
inline const std::string kAjustesTempoLimiteRuim =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[Certificado]\r\nSSLLib=1\r\nCaminho=/etc/orvo/e.pfx\r\n"
    "[WebService]\r\nUF=BA\r\nAmbiente=0\r\nTimeout=cinco\r\n";

// What a fiscal-document component's settings hold, one "name=value" a line (the security
// facade's own copy too).
inline std::vector<std::string> RetratoDFe(const orvo::dfe::TConfiguracoes& c) {
  const auto& cert = c.Certificados();
  const auto& ws = c.WebServices();
  const auto& geral = c.Geral();
  auto n = [](auto valor) { return std::to_string(static_cast<long long>(valor)); };
  std::vector<std::string> linhas = {
      "FormaEmissao=" + n(geral.FormaEmissao),
      "Salvar=" + n(geral.Salvar),
      "SSLLib=" + n(geral.SSLLib()),
      "SSLCryptLib=" + n(geral.SSLCryptLib()),
      "SSLHttpLib=" + n(geral.SSLHttpLib()),
      "SSLXmlSignLib=" + n(geral.SSLXmlSignLib()),
      "ArquivoPFX=" + cert.ArquivoPFX(),
      "Senha=" + cert.Senha(),
      "NumeroSerie=" + cert.NumeroSerie(),
      "PastaCertificados=" + cert.PastaCertificados(),
      "ModuloPKCS11=" + cert.ModuloPKCS11(),
      "UF=" + ws.UF(),
      "Ambiente=" + n(ws.Ambiente),
      "TimeOut=" + n(ws.TimeOut()),
      "AjustaAguardaConsultaRet=" + n(ws.AjustaAguardaConsultaRet),
      "AguardarConsultaRet=" + n(ws.AguardarConsultaRet),
      "Tentativas=" + n(ws.Tentativas()),
      "IntervaloTentativas=" + n(ws.IntervaloTentativas()),
      "Proxy=" + ws.ProxyHost() + ":" + ws.ProxyPort() + " " + ws.ProxyUser() + "/" + ws.ProxyPass(),
      "ArquivoCA=" + ws.ArquivoCA(),
      "VerificarServidor=" + n(ws.VerificarServidor()),
      "IniServicos=" + c.Arquivos().IniServicos(),
      "PathSalvar=" + c.Arquivos().PathSalvar(),
      "PathSchemas=" + c.Arquivos().PathSchemas(),
      "SepararPorMes=" + n(c.Arquivos().SepararPorMes()),
      "AdicionarLiteral=" + n(c.Arquivos().AdicionarLiteral),
  };
  if (const orvo::dfe::TDFeSSL* ssl = c.SSL()) {
    linhas.push_back("ssl.ArquivoPFX=" + ssl->ArquivoPFX());
    linhas.push_back("ssl.NumeroSerie=" + ssl->NumeroSerie());
    linhas.push_back("ssl.Senha=" + ssl->Senha());
    linhas.push_back("ssl.SSLCryptLib=" + n(ssl->SSLCryptLib()));
    linhas.push_back("ssl.SSLHttpLib=" + n(ssl->SSLHttpLib()));
    linhas.push_back("ssl.SSLXmlSignLib=" + n(ssl->SSLXmlSignLib()));
  }
  return linhas;
}

// The window's timing fields, which a load fills from a component when the settings leave one
// empty.
inline std::string CamposDeTempo(const TControlesConfiguracao& c) {
  return "Aguardar=" + c.edtAguardar + " Intervalo=" + c.edtIntervalo + " Tentativas=" + c.edtTentativas;
}

// One step after the start: a settings file written and read, a console change, or a command
// (its answer, or its error, is what the step gives).
using TPassoJanela = std::function<std::string(TfrmOrvoNfeMonitor&, const std::filesystem::path&)>;

inline TPassoJanela LerAjustes(const std::string& ajustes) {
  return [ajustes](TfrmOrvoNfeMonitor& m, const std::filesystem::path& pasta) {
    orvo::testing::WriteFileBytes(pasta / "Vestrel_DFe.ini", ajustes);
    m.LerIni();
    return std::string("lido");
  };
}
inline TPassoJanela NoConsole(std::function<void(TfrmOrvoNfeMonitor&)> mudar) {
  return [mudar](TfrmOrvoNfeMonitor& m, const std::filesystem::path&) {
    mudar(m);
    return std::string("mudado");
  };
}
inline TPassoJanela Comando(std::function<void(TOrvoNFeCTeCmd&, TfrmOrvoNfeMonitor&)> executar, std::string texto) {
  return [executar, texto](TfrmOrvoNfeMonitor& m, const std::filesystem::path&) {
    TOrvoNFeCTeCmd cmd;
    cmd.SetComando(texto);
    executar(cmd, m);
    return "resposta: " + cmd.Resposta();
  };
}

// What one run saw: each step's outcome (or its error), the load's warnings, the timing fields,
// whether the component was made by the steps themselves, then the component's settings.
struct TRodada {
  std::vector<std::string> Passos;
  std::vector<std::string> Avisos;
  std::string Campos;
  bool Criado = false;
  std::vector<std::string> Componente;
};

// The window of one run: `registrar` attaches the family's handler, `fazer` makes its component
// (the run "made at the start"), `criado` says whether it is made, `retrato` reads it (making it).
struct TFamiliaAdiada {
  std::function<void(TfrmOrvoNfeMonitor&)> registrar;
  std::function<void(TfrmOrvoNfeMonitor&)> fazer;
  std::function<bool(TfrmOrvoNfeMonitor&)> criado;
  std::function<std::vector<std::string>(TfrmOrvoNfeMonitor&)> retrato;
};

// Both runs of a case use the same program folder, emptied between them.
inline TRodada Rodar(const TFamiliaAdiada& familia, bool desde_a_partida, const std::string& inicial,
                     const std::vector<TPassoJanela>& passos) {
  static const orvo::testing::TempDir pasta;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta.path())) std::filesystem::remove_all(entrada);
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma(pasta.path().string());
  orvo::testing::WriteFileBytes(pasta.path() / "Vestrel_DFe.ini", inicial);
  TRodada r;
  {
    TEventLoop laco;
    TfrmOrvoNfeMonitor m(laco);
    familia.registrar(m);
    if (desde_a_partida) familia.fazer(m);
    m.FormCreate();
    m.DoOrvoTimer();
    for (const TPassoJanela& passo : passos) {
      try {
        r.Passos.push_back(passo(m, pasta.path()));
      } catch (const std::exception& e) {
        r.Passos.push_back(std::string("erro: ") + e.what());
      }
    }
    r.Avisos = m.AvisosDaConfiguracao();
    r.Campos = CamposDeTempo(m.Controles);
    r.Criado = familia.criado(m);
    r.Componente = familia.retrato(m);
    m.FormClose();
  }
  DefinirPastaDoPrograma(anterior);
  return r;
}

}  // namespace orvo::monitor::teste
