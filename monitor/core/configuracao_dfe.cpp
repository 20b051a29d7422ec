#include "monitor/core/configuracao_dfe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "dfe/dfe.h"
#include "dfe/dfe_report.h"
#include "dfe/dfe_configuracoes.h"
#include "dfe/qzd_conversao.h"
#include "monitor/core/componente_adiado.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

// A waiting time or interval as the configuration takes it: a negative field would wrap into
// a wait of weeks on the window thread, so it counts as none.
uint32_t MilissegundosSemSinal(int32_t valor) { return static_cast<uint32_t>(std::max(valor, 0)); }

// The value of a timing field, or, when the field is empty, the configuration's value, which
// the field then shows.
template <class Aplicar, class Atual>
void AplicarTempo(const std::optional<int32_t>& tempo, std::string& campo, Aplicar&& aplicar, Atual&& atual) {
  if (tempo)
    aplicar(*tempo);
  else
    campo = std::to_string(atual());
}

}  // namespace

TAjustesGeralDFe LerGeralDFe(const TControlesConfiguracao& controles) {
  return {controles.rgFormaEmissao, controles.ckSalvar, PastaSalvarDFe(controles)};
}

void AplicarGeralDFe(const TAjustesGeralDFe& ajustes, orvo::dfe::TConfiguracoes& conf) {
  if (ajustes.FormaEmissao >= 0) {
    bool ok = false;
    const auto forma = orvo::dfe::CodigoParaTipoEmissao(ok, std::to_string(ajustes.FormaEmissao + 1));
    if (ok) conf.Geral().FormaEmissao = forma;
  }
  conf.Geral().Salvar = ajustes.Salvar;
  // The save folder lies under the monitor's program folder: the folder of the saved
  // exchanges ("Logs" unless the settings name another). Every load sets it again, so the
  // move to "Logs" of a create command lasts until the next load.
  conf.Arquivos().SetPathSalvar(ajustes.PathSalvar);
}

void AplicarGeralDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  AplicarGeralDFe(LerGeralDFe(controles), conf);
}

std::string PastaSalvarDFe(const TControlesConfiguracao& controles) {
  const std::string pasta = orvo::rtl::Trim(controles.edtPathLogs);
  return pasta.empty() ? PastaDoPrograma() + "Logs" : pasta;
}

bool TAjustesConexaoDFe::MostraTemposDoComponente() const {
  return !Tempos.AguardarConsultaRet || !Tempos.IntervaloTentativas || !Tempos.Tentativas;
}

TAjustesConexaoDFe LerConexaoDFe(const TControlesConfiguracao& controles) {
  TAjustesConexaoDFe a;
  a.AjustaAguardaConsultaRet = controles.cbxAjustarAut;
  a.Tempos = controles.TemposWebService;
  a.UF = controles.cbUF;
  a.Ambiente = controles.rgTipoAmb;
  a.TimeOut = TempoLimiteWebService(controles);
  a.ProxyHost = controles.edtProxyHost;
  a.ProxyPorta = controles.edtProxyPorta;
  a.ProxyUser = controles.edtProxyUser;
  a.ProxySenha = controles.edtProxySenha;
  a.ArquivoCA = orvo::rtl::Trim(controles.edtArquivoCA);
  a.VerificarServidor = controles.ckbVerificarServidor;
  a.IniServicos = orvo::rtl::Trim(controles.edtIniServicos);
  a.PastaPrograma = PastaDoPrograma();
  return a;
}

void AplicarConexaoDFe(const TAjustesConexaoDFe& a, orvo::dfe::TConfiguracoes& conf, TControlesConfiguracao* campos) {
  auto& ws = conf.WebServices();
  ws.AjustaAguardaConsultaRet = a.AjustaAguardaConsultaRet;
  std::string nenhum;
  AplicarTempo(
      a.Tempos.AguardarConsultaRet, campos ? campos->edtAguardar : nenhum,
      [&](int32_t v) { ws.AguardarConsultaRet = MilissegundosSemSinal(v); }, [&] { return ws.AguardarConsultaRet; });
  AplicarTempo(
      a.Tempos.IntervaloTentativas, campos ? campos->edtIntervalo : nenhum,
      [&](int32_t v) { ws.SetIntervaloTentativas(MilissegundosSemSinal(v)); },
      [&] { return ws.IntervaloTentativas(); });
  AplicarTempo(
      a.Tempos.Tentativas, campos ? campos->edtTentativas : nenhum, [&](int32_t v) { ws.SetTentativas(v); },
      [&] { return ws.Tentativas(); });

  // A state outside the list reaches the configuration as the empty text, which it ignores.
  ws.SetUF(a.UF);
  if (a.Ambiente >= 0) {
    bool ok = false;
    const auto ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(a.Ambiente + 1));
    if (ok) ws.Ambiente = ambiente;
  }
  ws.SetTimeOut(a.TimeOut);
  ws.SetProxyHost(a.ProxyHost);
  ws.SetProxyPort(a.ProxyPorta);
  ws.SetProxyUser(a.ProxyUser);
  ws.SetProxyPass(a.ProxySenha);

  // Trust: an empty CA file leaves the system store alone.
  ws.SetArquivoCA(a.ArquivoCA);
  ws.SetVerificarServidor(a.VerificarServidor);
  // A blank setting means the list file of the program folder, when one is there, else the
  // built-in list; never a file that happens to lie beside the executable, which the user did
  // not put in the folder that holds the monitor's settings.
  auto& arquivos = conf.Arquivos();
  arquivos.SetIniServicos(a.IniServicos.empty() ? a.PastaPrograma + ws.ResourceName + ".ini" : a.IniServicos);
  // The list is read again at the next service lookup: another file, or the same file rewritten
  // (a homologation service started again on another port), takes effect without a restart.
  ws.Params.Clear();
  if (orvo::dfe::TOrvoDFe* componente = conf.OwnerDFe()) componente->DescartarIniParams();
}

void AplicarConexaoDFe(TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  AplicarConexaoDFe(LerConexaoDFe(controles), conf, &controles);
}

TAjustesCertificadoDFe LerCertificadoDFe(const TControlesConfiguracao& controles) {
  return {controles.edtCaminho, controles.edtSenha, controles.edtNumSerie, controles.edtPastaCertificados,
          controles.edtModuloPKCS11};
}

void AplicarCertificadoDFe(const TAjustesCertificadoDFe& a, orvo::dfe::TConfiguracoes& conf) {
  auto& certificados = conf.Certificados();
  certificados.SetArquivoPFX(a.ArquivoPFX);
  // The password goes on as the UTF-8 text the settings hold: the PKCS#12 reader takes UTF-8
  // and makes of it the same password Windows makes of the typed characters, where the
  // Windows-1252 bytes would miss any character outside Latin-1 (the euro sign, for one).
  certificados.SetSenha(a.Senha);
  certificados.SetNumeroSerie(a.NumeroSerie);
  certificados.SetPastaCertificados(a.PastaCertificados);
  certificados.SetModuloPKCS11(a.ModuloPKCS11);
}

void AplicarCertificadoDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  AplicarCertificadoDFe(LerCertificadoDFe(controles), conf);
}

TAjusteBibliotecaDFe LerBibliotecaDFe(const TControlesConfiguracao& controles, TEscolhaBiblioteca escolha) {
  switch (escolha) {
    case TEscolhaBiblioteca::SSLLib: return {escolha, controles.cbSSLLib};
    case TEscolhaBiblioteca::SSLXmlSignLib: return {escolha, controles.cbXmlSignLib};
    case TEscolhaBiblioteca::SSLCryptLib: return {escolha, controles.cbCryptLib};
    case TEscolhaBiblioteca::SSLHttpLib: return {escolha, controles.cbHttpLib};
  }
  return {escolha, -1};
}

bool TAjusteBibliotecaDFe::SemRecusa() const {
  if (Valor < 0) return true;
  switch (Escolha) {
    case TEscolhaBiblioteca::SSLLib: return BibliotecaSemRecusa(static_cast<orvo::dfe::TSSLLib>(Valor));
    case TEscolhaBiblioteca::SSLXmlSignLib: return BibliotecaSemRecusa(static_cast<orvo::dfe::TSSLXmlSignLib>(Valor));
    case TEscolhaBiblioteca::SSLCryptLib: return BibliotecaSemRecusa(static_cast<orvo::dfe::TSSLCryptLib>(Valor));
    case TEscolhaBiblioteca::SSLHttpLib: return BibliotecaSemRecusa(static_cast<orvo::dfe::TSSLHttpLib>(Valor));
  }
  return false;
}

void AplicarBibliotecaDFe(const TAjusteBibliotecaDFe& ajuste, orvo::dfe::TConfiguracoes& conf) {
  if (ajuste.Valor < 0) return;
  auto& geral = conf.Geral();
  switch (ajuste.Escolha) {
    case TEscolhaBiblioteca::SSLLib: geral.SetSSLLib(static_cast<orvo::dfe::TSSLLib>(ajuste.Valor)); break;
    case TEscolhaBiblioteca::SSLXmlSignLib:
      geral.SetSSLXmlSignLib(static_cast<orvo::dfe::TSSLXmlSignLib>(ajuste.Valor));
      break;
    case TEscolhaBiblioteca::SSLCryptLib: geral.SetSSLCryptLib(static_cast<orvo::dfe::TSSLCryptLib>(ajuste.Valor)); break;
    case TEscolhaBiblioteca::SSLHttpLib: geral.SetSSLHttpLib(static_cast<orvo::dfe::TSSLHttpLib>(ajuste.Valor)); break;
  }
}

void AplicarBibliotecaDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf,
                          TEscolhaBiblioteca escolha) {
  AplicarBibliotecaDFe(LerBibliotecaDFe(controles, escolha), conf);
}

}  // namespace orvo::monitor

namespace orvo::monitor {

namespace {

// Masks of the unit value for 1 to 6 decimals.
constexpr std::array<const char*, 6> kMascarasValorUnitario = {",0.0",    ",0.00",    ",0.000",
                                                               ",0.0000", ",0.00000", ",0.000000"};

}  // namespace

void AplicarCasasDecimais(const TControlesConfiguracao& controles, orvo::dfe::TCasasDecimais& casas) {
  switch (controles.rgCasasDecimaisQtd) {
    case 1:
      casas.MaskqCom = ",0.000";
      casas.SetqCom(3);
      break;
    case 2:
      casas.MaskqCom = ",0.0000";
      casas.SetqCom(4);
      break;
    default:
      casas.MaskqCom = ",0.00";
      casas.SetqCom(2);
      break;
  }
  const int32_t decimais = controles.spedtDecimaisVUnit;
  if (decimais >= 1 && decimais <= 6) casas.MaskvUnCom = kMascarasValorUnitario[static_cast<size_t>(decimais - 1)];
}

}  // namespace orvo::monitor
