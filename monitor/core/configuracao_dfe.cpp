#include "monitor/core/configuracao_dfe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "dfe/dfe.h"
#include "dfe/dfe_report.h"
#include "dfe/dfe_configuracoes.h"
#include "dfe/qzd_conversao.h"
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

void AplicarGeralDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  if (controles.rgFormaEmissao >= 0) {
    bool ok = false;
    const auto forma = orvo::dfe::CodigoParaTipoEmissao(ok, std::to_string(controles.rgFormaEmissao + 1));
    if (ok) conf.Geral().FormaEmissao = forma;
  }
  conf.Geral().Salvar = controles.ckSalvar;
  // The save folder lies under the monitor's program folder: the folder of the saved
  // exchanges ("Logs" unless the settings name another). Every load sets it again, so the
  // move to "Logs" of a create command lasts until the next load.
  conf.Arquivos().SetPathSalvar(PastaSalvarDFe(controles));
}

std::string PastaSalvarDFe(const TControlesConfiguracao& controles) {
  const std::string pasta = orvo::rtl::Trim(controles.edtPathLogs);
  return pasta.empty() ? PastaDoPrograma() + "Logs" : pasta;
}

void AplicarConexaoDFe(TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  auto& ws = conf.WebServices();
  ws.AjustaAguardaConsultaRet = controles.cbxAjustarAut;
  const TTemposWebService& tempos = controles.TemposWebService;
  AplicarTempo(
      tempos.AguardarConsultaRet, controles.edtAguardar,
      [&](int32_t v) { ws.AguardarConsultaRet = MilissegundosSemSinal(v); }, [&] { return ws.AguardarConsultaRet; });
  AplicarTempo(
      tempos.IntervaloTentativas, controles.edtIntervalo,
      [&](int32_t v) { ws.SetIntervaloTentativas(MilissegundosSemSinal(v)); },
      [&] { return ws.IntervaloTentativas(); });
  AplicarTempo(
      tempos.Tentativas, controles.edtTentativas, [&](int32_t v) { ws.SetTentativas(v); },
      [&] { return ws.Tentativas(); });

  // A state outside the list reaches the configuration as the empty text, which it ignores.
  ws.SetUF(controles.cbUF);
  if (controles.rgTipoAmb >= 0) {
    bool ok = false;
    const auto ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(controles.rgTipoAmb + 1));
    if (ok) ws.Ambiente = ambiente;
  }
  ws.SetTimeOut(TempoLimiteWebService(controles));
  ws.SetProxyHost(controles.edtProxyHost);
  ws.SetProxyPort(controles.edtProxyPorta);
  ws.SetProxyUser(controles.edtProxyUser);
  ws.SetProxyPass(controles.edtProxySenha);

  // Trust: an empty CA file leaves the system store alone.
  ws.SetArquivoCA(orvo::rtl::Trim(controles.edtArquivoCA));
  ws.SetVerificarServidor(controles.ckbVerificarServidor);
  // A blank setting means the list file of the program folder, when one is there, else the
  // built-in list; never a file that happens to lie beside the executable, which the user did
  // not put in the folder that holds the monitor's settings.
  auto& arquivos = conf.Arquivos();
  std::string lista = orvo::rtl::Trim(controles.edtIniServicos);
  if (lista.empty()) lista = PastaDoPrograma() + ws.ResourceName + ".ini";
  arquivos.SetIniServicos(lista);
  // The list is read again at the next service lookup: another file, or the same file rewritten
  // (a homologation service started again on another port), takes effect without a restart.
  ws.Params.Clear();
  if (orvo::dfe::TOrvoDFe* componente = conf.OwnerDFe()) componente->DescartarIniParams();
}

void AplicarCertificadoDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf) {
  auto& certificados = conf.Certificados();
  certificados.SetArquivoPFX(controles.edtCaminho);
  // The password goes on as the UTF-8 text the settings hold: the PKCS#12 reader takes UTF-8
  // and makes of it the same password Windows makes of the typed characters, where the
  // Windows-1252 bytes would miss any character outside Latin-1 (the euro sign, for one).
  certificados.SetSenha(controles.edtSenha);
  certificados.SetNumeroSerie(controles.edtNumSerie);
  certificados.SetPastaCertificados(controles.edtPastaCertificados);
  certificados.SetModuloPKCS11(controles.edtModuloPKCS11);
}

void AplicarBibliotecaDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf,
                          TEscolhaBiblioteca escolha) {
  auto& geral = conf.Geral();
  switch (escolha) {
    case TEscolhaBiblioteca::SSLLib:
      if (controles.cbSSLLib >= 0) geral.SetSSLLib(static_cast<orvo::dfe::TSSLLib>(controles.cbSSLLib));
      break;
    case TEscolhaBiblioteca::SSLXmlSignLib:
      if (controles.cbXmlSignLib >= 0)
        geral.SetSSLXmlSignLib(static_cast<orvo::dfe::TSSLXmlSignLib>(controles.cbXmlSignLib));
      break;
    case TEscolhaBiblioteca::SSLCryptLib:
      if (controles.cbCryptLib >= 0) geral.SetSSLCryptLib(static_cast<orvo::dfe::TSSLCryptLib>(controles.cbCryptLib));
      break;
    case TEscolhaBiblioteca::SSLHttpLib:
      if (controles.cbHttpLib >= 0) geral.SetSSLHttpLib(static_cast<orvo::dfe::TSSLHttpLib>(controles.cbHttpLib));
      break;
  }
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
