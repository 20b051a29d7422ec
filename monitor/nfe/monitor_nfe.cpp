// monitor/nfe/monitor_nfe.cpp — the NFE handler's part of the main window.
#include "monitor/nfe/monitor_nfe.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "dfe/dfe.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comandos_nfe_consulta.h"
#include "monitor/nfe/comandos_nfe_envio.h"
#include "monitor/nfe/componente_nfe.h"
#include "monitor/nfe/respostas_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_web_services.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

using orvo::foundation::EOrvoException;

namespace {

// The document's identifier without its first "NFe" (in any letter case): the access key.
std::string ChaveDoId(std::string id) {
  for (size_t i = 0; i + 3 <= id.size(); ++i) {
    if ((id[i] == 'N' || id[i] == 'n') && (id[i + 1] == 'F' || id[i + 1] == 'f') &&
        (id[i + 2] == 'E' || id[i + 2] == 'e')) {
      id.erase(i, 3);
      break;
    }
  }
  return id;
}

}  // namespace

TMonitorNFe::TMonitorNFe(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {
  ComponenteNFe.AoCriar([this](orvo::nfe::TOrvoNFe& nfe) {
    nfe.Name = "OrvoNFe1";
    // The one NF-e setting the configuration file does not carry: the retained-ST fields of the
    // ICMS groups are always written.
    nfe.Configuracoes().Geral().ForcarGerarTagRejeicao938 = orvo::nfe::TForcarGeracaoTag::fgtSempre;
    // The DANFE printer the part holds when the component is made.
    nfe.SetDANFE(OrvoNFeDANFeRL1.get());
  });
  DoNFP = std::make_unique<TDoNFP>(monitor);
  FAgendadorNFP = FMonitor.Loop().AddTimer([this] { AgendadorNFPTimer(); });

  // The NF-e document kinds a command parameter may carry load into the component.
  TComponenteAdiado<orvo::nfe::TOrvoNFe>& nfe = ComponenteNFe;
  monitor.RegistrarCarregadorDFe(
      TDFeCarregar::tDFeNFe,
      {[&nfe](const std::string& xml) { return nfe->NotasFiscais().LoadFromString(xml, false); },
       [&nfe](const std::string& arquivo) { return nfe->NotasFiscais().LoadFromFile(arquivo, false); },
       [&nfe] { return nfe->NotasFiscais().Count(); }});
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeEventoNFe,
                                 {[&nfe](const std::string& xml) { return nfe->EventoNFe().LerXMLFromString(xml); },
                                  [&nfe](const std::string& arquivo) { return nfe->EventoNFe().LerXML(arquivo); },
                                  [&nfe] { return nfe->EventoNFe().Evento.Count(); }});
  // A voiding request is one object that exists from the start.
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeInutNFe,
                                 {[&nfe](const std::string& xml) { return nfe->InutNFe().LerXMLFromString(xml); },
                                  [&nfe](const std::string& arquivo) { return nfe->InutNFe().LerXML(arquivo); },
                                  nullptr});
}

TMonitorNFe::~TMonitorNFe() { Finalizar(); }

orvo::nfe::TConfiguracoesNFe& TMonitorNFe::ConfiguracoesNFe() { return ComponenteNFe->Configuracoes(); }

TMonitorNFe& ParteNFe(const TfrmOrvoNfeMonitor& monitor) {
  TMonitorNFe* parte = monitor.Parte<TMonitorNFe>();
  if (parte == nullptr) throw EOrvoException("Componente NF-e não registrado no monitor");
  return *parte;
}

void TMonitorNFe::ConfiguraDANFe() {
  for (orvo::nfe::TOrvoNFeDANFEClass* danfe : {OrvoNFeDANFeRL1.get(), OrvoNFeDANFeRL2.get()}) {
    danfe->ExibeCampoFatura = !FMonitor.Controles.cbxFormCont;
    if (FMonitor.Controles.cbxFormCont) danfe->ExibeCampoDePagamento = orvo::nfe::TqzdInformacoesDePagamento::eipNunca;
  }
}

void TMonitorNFe::AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) {
  using orvo::nfe::TOrvoNFe;
  TControlesConfiguracao& controles = FMonitor.Controles;
  switch (etapa) {
    case TEtapaConfiguracao::Geral:
      ComponenteNFe.Aplicar([a = LerGeralDFe(controles)](TOrvoNFe& nfe) { AplicarGeralDFe(a, nfe.Configuracoes()); });
      break;
    case TEtapaConfiguracao::WebService: {
      TAjustesWebServiceNFe a = LerWebServiceNFe(controles);
      // A timing field left empty shows the component's own value: it is made for it.
      if (a.Conexao.MostraTemposDoComponente())
        AplicarWebServiceNFe(a, ConfiguracoesNFe(), &controles);
      else
        ComponenteNFe.Aplicar(
            [a = std::move(a)](TOrvoNFe& nfe) { AplicarWebServiceNFe(a, nfe.Configuracoes(), nullptr); });
      break;
    }
    case TEtapaConfiguracao::Logos: {
      auto& danfe = *OrvoNFeDANFeRL1;
      danfe.LogoemCima = true;
      // Taken from the file: its field is filled later in the load.
      danfe.ExpandeLogoMarca = ini.ReadBool("DANFE", "ExpandirLogo", false);
      danfe.Logo = orvo::rtl::Trim(controles.edtLogoMarca);
      break;
    }
    case TEtapaConfiguracao::DANFE: ConfiguraDANFe(); break;
    case TEtapaConfiguracao::Margens: AplicarMargensEDecimaisDANFe(); break;
    case TEtapaConfiguracao::Arquivos:
      ComponenteNFe.Aplicar([documentos = TfrmOrvoNfeMonitor::PastaDocumentos()](TOrvoNFe& nfe) {
        AplicarArquivosNFe(nfe.Configuracoes(), documentos);
      });
      break;
    case TEtapaConfiguracao::Certificado:
      ComponenteNFe.Aplicar(
          [a = LerCertificadoDFe(controles)](TOrvoNFe& nfe) { AplicarCertificadoDFe(a, nfe.Configuracoes()); });
      break;
    case TEtapaConfiguracao::Schemas:
      ComponenteNFe.Aplicar(
          [pasta = PastaDoPrograma()](TOrvoNFe& nfe) { AplicarSchemasNFe(nfe.Configuracoes(), pasta); });
      break;
    case TEtapaConfiguracao::Impressoras:
      OrvoNFeDANFeRL1->SetPathPDF(TfrmOrvoNfeMonitor::PastaDocumentos() + "/PDF");
      break;
  }
}

void TMonitorNFe::AplicarMargensEDecimaisDANFe() {
  const TControlesConfiguracao& controles = FMonitor.Controles;
  auto& danfe = *OrvoNFeDANFeRL1;
  // The margins of the settings in millimetres (MargemEmMilimetros). A margin of 0 keeps the
  // printer's own; one that is not a number ends the load.
  const std::initializer_list<std::tuple<const std::string*, const char*, double*>> margens = {
      {&controles.edtMargemInf, "Margem", &danfe.MargemInferior},
      {&controles.edtMargemSup, "MargemSup", &danfe.MargemSuperior},
      {&controles.edtMargemDir, "MargemDir", &danfe.MargemDireita},
      {&controles.edtMargemEsq, "MargemEsq", &danfe.MargemEsquerda}};
  for (const auto& [campo, chave, margem] : margens) {
    const double valor = MargemEmMilimetros(*campo, chave);
    if (valor != 0) *margem = valor;
  }

  AplicarCasasDecimais(controles, danfe.CasasDecimais());
  // "DANFe/DACTe/DAMDFe": portrait or landscape, the kind a new NF-e takes as its tpImp.
  danfe.TipoDANFE = controles.rgTipoDanfe == 1 ? orvo::dfe::TOrvoTipoImpressao::tiPaisagem
                                               : orvo::dfe::TOrvoTipoImpressao::tiRetrato;
}

void TMonitorNFe::AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) {
  const TAjusteBibliotecaDFe a = LerBibliotecaDFe(FMonitor.Controles, escolha);
  // A library this build lacks is refused by the component, made for it, at this very step.
  if (a.SemRecusa())
    ComponenteNFe.Aplicar([a](orvo::nfe::TOrvoNFe& nfe) { AplicarBibliotecaDFe(a, nfe.Configuracoes()); });
  else
    AplicarBibliotecaDFe(a, ConfiguracoesNFe());
}

void TMonitorNFe::NumeroSerieAlterado() {
  ComponenteNFe.Aplicar([serie = FMonitor.Controles.edtNumSerie](orvo::nfe::TOrvoNFe& nfe) {
    nfe.Configuracoes().Certificados().SetNumeroSerie(serie);
  });
}

void TMonitorNFe::IniciarMonitoramento() {
  // The month's archive: one attempt now, then the scheduler, which stays on.
  TEventLoop& loop = FMonitor.Loop();
  try {
    DoNFP->EnviarNFPAgendado(false, "automatico", true);
  } catch (...) {
    FAgendadorNFPAtivo = true;
    loop.ArmTimer(FAgendadorNFP, std::chrono::milliseconds(kIntervaloAgendadorNFP));
    throw;
  }
  FAgendadorNFPAtivo = true;
  loop.ArmTimer(FAgendadorNFP, std::chrono::milliseconds(kIntervaloAgendadorNFP));
}

void TMonitorNFe::AgendadorNFPTimer() {
  // Armed again first, so a failing attempt never stops the scheduler.
  FMonitor.Loop().ArmTimer(FAgendadorNFP, std::chrono::milliseconds(kIntervaloAgendadorNFP));
  try {
    DoNFP->EnviarNFPAgendado(false, "automatico", true);
  } catch (const std::exception& e) {
    FMonitor.TratarExcecao(e);
  }
}

void TMonitorNFe::Finalizar() {
  FMonitor.Loop().DisarmTimer(FAgendadorNFP);
  FAgendadorNFPAtivo = false;
}

bool TMonitorNFe::AguardarContingencia() {
  // In contingency nothing can reach the authority.
  return ConfiguracoesNFe().Geral().FormaEmissao == orvo::dfe::TOrvoTipoEmissao::teContingencia;
}

// A document refused as a duplicate reached the authority before: the query of its key, with
// the stored document loaded, finds whether it stands authorised (also when cancelled since).
// The protocol is attached to that very document only when the reply names its key and the
// protocol's digest is the document's own; the authorised file is then saved where a clean
// resend saves it, and the document leaves the queue only once that file holds it. `registro`
// gets the query's answer, or why the authorisation was not recovered; the document then stays
// queued for the next pass.
bool TMonitorNFe::AutorizacaoRecuperada(const std::string& chave, std::string& registro) {
  orvo::nfe::TNFeConsulta& consulta = ComponenteNFe->WebServices().Consulta();
  const auto nao_recuperada = [&](const std::string& causa) {
    registro += "NF-e " + chave + " em duplicidade, autorização não recuperada: " + causa + "\r\n";
    return false;
  };
  try {
    consulta.SetNFeChave(chave);
    const bool respondida = consulta.Executar();
    registro += RespostaConsulta({consulta.Msg(), consulta.NFeChave(), consulta.Protocolo()}, RetornoDaConsulta(consulta));
    if (!respondida || !orvo::nfe::TOrvoNFe::CstatConfirmada(consulta.protNFe().cStat) ||
        consulta.protNFe().chNFe != chave)
      return false;
    const orvo::nfe::TNotasFiscais& notas = ComponenteNFe->NotasFiscais();
    if (notas.Count() == 0 || notas.Items(0)->NFe().procNFe.nProt.empty() ||
        notas.Items(0)->NFe().procNFe.chNFe != chave)
      return nao_recuperada("o protocolo não foi anexado ao documento");
    const orvo::nfe::NotaFiscal& nota = *notas.Items(0);
    if (!ConfiguracoesNFe().Arquivos().Salvar) return true;
    const std::string& arquivo = nota.NomeArq();
    if (!ArquivoExiste(arquivo)) return nao_recuperada("documento autorizado não gravado");
    const std::string gravado = orvo::foundation::LerArquivoInteiro(arquivo);
    if (!orvo::dfe::DocumentoDecidido(gravado) || orvo::dfe::ChaveDoDocumento(gravado) != chave)
      return nao_recuperada("o arquivo " + arquivo + " não contém o documento autorizado");
    return true;
  } catch (const std::exception& e) {
    return nao_recuperada(e.what());
  }
}

void TMonitorNFe::RegistrarReenvio(const std::string& resultado) {
  const std::string registro = FMonitor.RegistrarResultado("envio_contingencia", resultado);
  const std::string arquivo = PastaDoPrograma() + kArquivoReenvioContingencia;
  if (!AcrescentarArquivoComum(arquivo, orvo::rtl::EncodeTextFile(registro + "\r\n", orvo::rtl::TTextEncoding::Cp1252))) {
    const int erro = errno;
    FMonitor.RegistrarAviso("Resultado do envio em contingência não pode ser gravado em " + arquivo + " (" +
                            CausaDaFalha(erro) + ")");
  }
}

bool TMonitorNFe::ReenviarContingencia() {
  TConexaoDB& bd = FMonitor.AbrirBD();
  orvo::rtl::ScopeExit fechar([&bd]() noexcept { bd.Fechar(); });
  const std::vector<TLinhaBD> pendentes =
      bd.Consultar("SELECT CH_NFE, DATA, XML FROM NFE_CONTINGENCIA WHERE ENVIADA = ?", {"N"});
  orvo::nfe::TNotasFiscais& notas = ComponenteNFe->NotasFiscais();
  orvo::nfe::TNFeRecepcao& envio = ComponenteNFe->WebServices().Enviar();
  bool alcancou = true;
  for (const TLinhaBD& linha : pendentes) {
    const std::string chave = orvo::rtl::VarToStr(linha[0]);
    const std::string arquivo = orvo::rtl::VarToStr(linha[2]);
    // The stored file is sent as it was signed: neither rebuilt nor signed again. One that
    // cannot be read (no path was stored, the file is gone or damaged) is reported and stays
    // queued; the documents queued behind it are still sent.
    notas.Clear();
    try {
      if (!notas.LoadFromFile(arquivo, false)) throw EOrvoException("Erro ao abrir o arquivo " + arquivo);
    } catch (const std::exception& e) {
      notas.Clear();
      RegistrarReenvio("NF-e " + chave + " não reenviada: " + e.what());
      continue;
    }
    const std::string id = notas.Count() > 0 ? notas.Items(0)->NFe().infNFe.ID : std::string();
    envio.Sincrono = true;
    envio.Zipado = false;
    // The batch number the layout demands (the service refuses an empty one).
    envio.SetLote("1");
    bool autorizada = false;
    // A send that fails (the service out of reach, a document of another environment) is
    // reported with its key; the document stays queued and the next one is sent.
    try {
      autorizada = envio.Executar();
    } catch (const std::exception& e) {
      notas.Clear();
      alcancou = false;
      RegistrarReenvio("NF-e " + chave + " não reenviada: " + e.what());
      continue;
    }
    // Only an authorised document leaves the queue, or one refused as a duplicate whose
    // authorisation the query finds: a denial, any other rejection, a paused service or any
    // other answer keeps it for the next pass. Its mark reaches the disk at once, before its
    // outcome is written: a crash later in the pass does not send it again. A duplicate's
    // entry carries the query's answer (or why it failed) after the send's.
    std::string registro = RespostaEnvioCompleta({envio.Msg(), envio.Recibo()}, RetornoDoEnvio(envio), ChaveDoId(id));
    const bool enviada = (autorizada && orvo::nfe::TOrvoNFe::CstatConfirmada(envio.cStat)) ||
                         (RejeicaoPorDuplicidade(envio.cStat) && AutorizacaoRecuperada(ChaveDoId(id), registro));
    if (enviada) bd.Executar("UPDATE NFE_CONTINGENCIA SET ENVIADA = ? WHERE CH_NFE = ?", {"S", chave});
    RegistrarReenvio(registro);
  }
  return alcancou;
}

}  // namespace orvo::monitor
