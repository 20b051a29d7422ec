#include "monitor/nfe/comandos_nfe_impressao.h"

#include <exception>
#include <string>

#include "dfe/eventos_salvos.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/eventos_da_impressao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/resposta_secoes.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/email_documento.h"
#include "monitor/nfe/leitor_ini_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/danfe_nfe_classes.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_web_services.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

TFormularioDaNota::TFormularioDaNota(orvo::nfe::TOrvoDANFeNFeBase& danfe, TfrmOrvoNfeMonitor& monitor)
    : FDANFE(danfe), FAnterior(static_cast<int>(danfe.TipoDANFE)) {
  using orvo::dfe::TOrvoTipoImpressao;
  if (&danfe != ParteNFe(monitor).OrvoNFeDANFeRL1.get()) return;
  orvo::nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  if (notas.Count() == 0) return;
  const TOrvoTipoImpressao tipo = notas.Items(0)->NFe().Ide.tpImp;
  if (tipo == TOrvoTipoImpressao::tiRetrato || tipo == TOrvoTipoImpressao::tiPaisagem ||
      tipo == TOrvoTipoImpressao::tiSimplificado)
    danfe.TipoDANFE = tipo;
}

TFormularioDaNota::~TFormularioDaNota() { FDANFE.TipoDANFE = static_cast<orvo::dfe::TOrvoTipoImpressao>(FAnterior); }

namespace {

using orvo::foundation::EOrvoException;
using orvo::nfe::TOrvoDFeDANFeReport;
using orvo::nfe::TOrvoNFe;

constexpr const char* kErroPDF = "Erro ao criar o arquivo PDF";

TOrvoNFe& Componente(TfrmOrvoNfeMonitor& monitor) { return *ParteNFe(monitor).ComponenteNFe; }

bool EmBranco(const std::string& texto) { return orvo::rtl::TrimView(texto).empty(); }

// The DANFE component attached to the NF-e component.
TOrvoDFeDANFeReport& DANFEAtual(TfrmOrvoNfeMonitor& monitor) {
  auto* danfe = dynamic_cast<TOrvoDFeDANFeReport*>(Componente(monitor).DANFE());
  if (danfe == nullptr) throw EOrvoException("Componente DANFE não associado.");
  return *danfe;
}

// The DANFE component a document model prints on, with its printer setting: the NF-e DANFE
// on the first printer for model 55, the NFC-e receipt on the second for model 65 (and any
// model that is not 55, as the receipt printer has always taken them).
struct TDANFEDoModelo {
  TOrvoDFeDANFeReport* danfe;
  std::string impressora;
};

TDANFEDoModelo DANFEDoModelo(TfrmOrvoNfeMonitor& monitor, int modelo) {
  if (modelo == 55) return {ParteNFe(monitor).OrvoNFeDANFeRL1.get(), monitor.Controles.cbxImpressora};
  return {ParteNFe(monitor).OrvoNFeDANFCeFortes1.get(), monitor.Controles.cbxImpressora2};
}

int ModeloDaPrimeiraNFe(TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = Componente(monitor).NotasFiscais();
  return notas.Count() > 0 ? notas.Items(0)->NFe().Ide.modelo : 0;
}

// The DANFE component of one command: attached to the NF-e component with its printer for the
// command's document, whatever an earlier command (a send of an NFC-e, a print of the other
// model) left attached. On leaving, the component attached before is attached again, and the
// preview flag of the one used goes back to what it was: a PDF or a print never leaves a
// later print turned into a preview. The monitor runs without a screen, so the command prints
// unless it asks for a preview itself (the window rule).
class TDANFEDoComando {
 public:
  TDANFEDoComando(TfrmOrvoNfeMonitor& monitor, const TDANFEDoModelo& escolha)
      : FComponente(Componente(monitor)),
        FAnterior(FComponente.DANFE()),
        FDANFE(*escolha.danfe),
        FPreview(escolha.danfe->MostraPreview),
        FTipo(FDANFE, monitor) {
    FComponente.SetDANFE(&FDANFE);
    FDANFE.Impressora = escolha.impressora;
    FDANFE.MostraPreview = false;
  }
  ~TDANFEDoComando() {
    FDANFE.MostraPreview = FPreview;
    FComponente.SetDANFE(FAnterior);
  }
  TDANFEDoComando(const TDANFEDoComando&) = delete;
  TDANFEDoComando& operator=(const TDANFEDoComando&) = delete;

  TOrvoDFeDANFeReport& DANFE() const { return FDANFE; }

 private:
  TOrvoNFe& FComponente;
  orvo::nfe::TOrvoDANFeNFeBase* FAnterior;
  TOrvoDFeDANFeReport& FDANFE;
  bool FPreview;
  TFormularioDaNota FTipo;
};

// Empties the document list and loads the file the parameter names; its path. A file that
// holds no NF-e (a CT-e, a cut copy) is refused with the load's message, never printed or
// mailed as if it were one.
std::string CarregarNFe(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = Componente(monitor).NotasFiscais();
  notas.Clear();
  const std::string arquivo = ResolverArquivoDocumento(parametro, monitor);
  if (!notas.LoadFromFile(arquivo)) throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
  return arquivo;
}

// An optional NF-e file: a blank parameter empties the list and loads nothing.
void CarregarNFeOpcional(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  if (EmBranco(parametro))
    Componente(monitor).NotasFiscais().Clear();
  else
    CarregarNFe(parametro, monitor);
}

// Empties the event batch and loads the event file the parameter names; its path. A file
// that does not read is refused (a field that does not read, by its reading error), and so is
// one that names no NF-e's event (an NF-e, another kind of document): never printed or mailed
// half read or blank.
std::string CarregarEvento(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TEventoNFe& lote = Componente(monitor).EventoNFe();
  lote.Evento.Clear();
  const std::string arquivo = ResolverArquivoDocumento(parametro, monitor);
  if (!lote.LerXML(arquivo)) {
    lote.Evento.Clear();
    throw EOrvoException(MensagemErroArquivo(TDFeCarregar::tDFeEventoNFe, arquivo));
  }
  const orvo::nfe::TInfEventoCollectionItem& lido = *lote.Evento.Items(0);
  if (lido.InfEvento.chNFe.empty() && lido.RetInfEvento.chNFe.empty()) {
    lote.Evento.Clear();
    throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeEventoNFe, arquivo));
  }
  return arquivo;
}

// Loads the voided-range file the parameter names into a request emptied first, so nothing of
// an earlier command's range is printed. A file that does not read, or holds no voiding (an
// NF-e, an event), is refused naming why: no blank or half-read form is printed.
void CarregarInutilizacao(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TinutNFe& inutilizacao = Componente(monitor).InutNFe();
  inutilizacao = orvo::nfe::TinutNFe{};
  const std::string arquivo = ResolverArquivoDocumento(parametro, monitor);
  const bool lido = inutilizacao.LerXML(arquivo);
  if (!lido || (inutilizacao.ID.empty() && inutilizacao.RetInutNFe.cStat == 0)) {
    inutilizacao = orvo::nfe::TinutNFe{};
    throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeInutNFe, arquivo));
  }
}

// The 44 digits of the first document of the list; the list's index error when it is empty.
std::string DigitosDaNFe(TfrmOrvoNfeMonitor& monitor) {
  return orvo::foundation::FiltrarDigitos(Componente(monitor).NotasFiscais().Items(0)->NFe().infNFe.ID);
}

std::string NomeDoPDFDoEvento(TfrmOrvoNfeMonitor& monitor) {
  return orvo::foundation::FiltrarDigitos(Componente(monitor).EventoNFe().Evento.Items(0)->InfEvento.id) +
         "-procEventoNFe.pdf";
}

// Runs the PDF step; any failure becomes kErroPDF, its cause logged first.
template <class Passo>
std::string GerarPDF(TfrmOrvoNfeMonitor& monitor, Passo passo) {
  try {
    return passo();
  } catch (const std::exception& e) {
    monitor.RegistrarAviso(std::string(kErroPDF) + ": " + e.what());
    throw EOrvoException(kErroPDF);
  }
}

// The registered cancellation the monitor kept for the first loaded document among its events, in
// the folders the settings keep a cancellation in from its authorisation (else issue) to today.
orvo::dfe::TEventoSalvo CancelamentoSalvoDaNFe(TfrmOrvoNfeMonitor& monitor) {
  const orvo::nfe::TNFe& nota = Componente(monitor).NotasFiscais().Items(0)->NFe();
  auto& arquivos = Componente(monitor).Configuracoes().Arquivos();
  return orvo::dfe::CancelamentoSalvoDoDocumento(
      nota.infNFe.ID, nota.procNFe.dhRecbto > 0 ? nota.procNFe.dhRecbto : nota.Ide.dEmi,
      [&](const std::string& emitente, orvo::rtl::TDateTime dia) {
        return arquivos.GetPathEvento(orvo::dfe::TOrvoTipoEvento::teCancelamento, emitente, "", dia);
      },
      {"-procEventoNFe.xml", "retEvento", "chNFe"});
}

// The warnings of the kept events of the first loaded document that did not read.
std::string AvisosDaNFe(TfrmOrvoNfeMonitor& monitor, const orvo::dfe::TEventoSalvo& cancelamento) {
  return AvisosDosEventosIlegiveis(monitor, cancelamento, "documento " + DigitosDaNFe(monitor));
}

// The DANFE PDF of the list, on the form of the first document's model, in that form's PDF
// folder (parameter `pasta` when not blank, kept for later PDFs), with the protocol given or else
// the document's own; its file name.
std::string GerarPDFDaNFe(TfrmOrvoNfeMonitor& monitor, const std::string& protocolo = {},
                          const std::string& pasta = {}, std::string* avisos = nullptr) {
  TDANFEDoComando danfe(monitor, DANFEDoModelo(monitor, ModeloDaPrimeiraNFe(monitor)));
  // The protocol given is this PDF's only: without one the document's own prints, never the one
  // an earlier command gave for another document.
  danfe.DANFE().Protocolo = EmBranco(protocolo) ? std::string() : protocolo;
  // With its separator, a folder whose name has a dot is not taken for a file name.
  if (!EmBranco(pasta)) danfe.DANFE().SetPathPDF(orvo::foundation::PastaComBarra(pasta));
  return GerarPDF(monitor, [&] {
    // A document cancelled through the monitor prints as cancelled from its authorised file too.
    const orvo::dfe::TEventoSalvo cancelamento = CancelamentoSalvoDaNFe(monitor);
    {
      const TMarcaDaImpressao marca(danfe.DANFE().Cancelada, cancelamento.Registrado);
      Componente(monitor).NotasFiscais().ImprimirPDF();
    }
    // Logged always; told in the answer of a command that answers the PDF.
    const std::string ditos = AvisosDaNFe(monitor, cancelamento);
    if (avisos != nullptr) *avisos = ditos;
    return danfe.DANFE().PathPDF() + DigitosDaNFe(monitor) + "-nfe.pdf";
  });
}

// An NFC-e's cancellation prints as the NFC-e's cancellation receipt, which is made from the
// NFC-e itself: the loaded NFC-e whose key the first event names, when that event cancels an
// NFC-e; nullptr otherwise.
const orvo::nfe::TNFe* NFCeCanceladaPeloEvento(TfrmOrvoNfeMonitor& monitor) {
  const orvo::nfe::TInfEventoCollection& eventos = Componente(monitor).EventoNFe().Evento;
  if (eventos.Count() == 0) return nullptr;
  const auto& evento = eventos.Items(0)->InfEvento;
  const std::string chave = orvo::foundation::FiltrarDigitos(evento.chNFe);
  const bool cancelamento = evento.tpEvento == orvo::dfe::TOrvoTipoEvento::teCancelamento ||
                            evento.tpEvento == orvo::dfe::TOrvoTipoEvento::teCancSubst;
  if (!cancelamento || chave.size() != 44 || chave.substr(20, 2) != "65") return nullptr;
  orvo::nfe::TNotasFiscais& notas = Componente(monitor).NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i)
    if (orvo::foundation::FiltrarDigitos(notas.Items(i)->NFe().infNFe.ID) == chave) return &notas.Items(i)->NFe();
  return nullptr;
}

// The form of the loaded events: an NFC-e's cancellation, with its NFC-e loaded, on the NFC-e
// receipt component (its cancellation receipt, on the second printer); every other event on the
// A4 event form of the NF-e DANFE component (a correction letter with its conditions, a
// cancellation with its justification), which needs no document.
TDANFEDoModelo DANFEDoEvento(TfrmOrvoNfeMonitor& monitor, const orvo::nfe::TNFe* nfce) {
  return DANFEDoModelo(monitor, nfce != nullptr ? 65 : 55);
}

// The PDF of the event batch on its form, in that form's PDF folder; its file name. The NFC-e
// receipt component would name the file after the document: for this call its name is the
// event's, so the file written is the one named.
std::string GerarPDFDoEvento(TfrmOrvoNfeMonitor& monitor) {
  const orvo::nfe::TNFe* nfce = NFCeCanceladaPeloEvento(monitor);
  TDANFEDoComando comando(monitor, DANFEDoEvento(monitor, nfce));
  return GerarPDF(monitor, [&] {
    TOrvoDFeDANFeReport& danfe = comando.DANFE();
    const std::string nome = NomeDoPDFDoEvento(monitor);
    if (nfce != nullptr) {
      const std::string anterior = danfe.NomeDocumento();
      danfe.SetNomeDocumento(nome);
      orvo::rtl::ScopeExit restaurar([&]() noexcept {
        try {
          if (anterior.empty())
            danfe.LimparNomeDocumento();
          else
            danfe.SetNomeDocumento(anterior);
        } catch (...) {
          danfe.LimparNomeDocumento();
        }
      });
      danfe.ImprimirEVENTOPDF(nfce);
    } else {
      Componente(monitor).ImprimirEventoPDF();
    }
    return danfe.PathPDF() + nome;
  });
}

// The window rule of the DANFE prints (comandos_nfe_impressao.h): the preview flag at the
// start of the command, the show before printing and the hide after it.
class TRegraDaJanela {
 public:
  TRegraDaJanela(TfrmOrvoNfeMonitor& monitor, bool mostrar)
      : FMonitor(monitor), FMostrar(mostrar), FPreviewInicial(DANFEAtual(monitor).MostraPreview) {}
  void Abrir() {
    TOrvoDFeDANFeReport& danfe = DANFEAtual(FMonitor);
    if (!danfe.MostraPreview && !FMostrar) return;
    FMonitor.Restaurar1Click();
    danfe.MostraPreview = true;
  }
  void Fechar() {
    TOrvoDFeDANFeReport& danfe = DANFEAtual(FMonitor);
    if (!danfe.MostraPreview && !FMostrar) return;
    danfe.MostraPreview = FPreviewInicial;
    FMonitor.Ocultar1Click();
  }

 private:
  TfrmOrvoNfeMonitor& FMonitor;
  bool FMostrar;
  bool FPreviewInicial;
};

// The window rule, then printer, copies and protocol of the parameters on the attached DANFE.
void AplicarOpcoesDeImpressao(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TRegraDaJanela& janela) {
  const TControlesConfiguracao& controles = monitor.Controles;
  // Copies that are no number refuse the print before the window is shown.
  const int32_t copias = CopiasDoComando(cmd.Params(2), "3 (cópias)", controles);
  janela.Abrir();
  TOrvoDFeDANFeReport& danfe = DANFEAtual(monitor);
  danfe.Impressora = EmBranco(cmd.Params(1)) ? controles.cbxImpressora : cmd.Params(1);
  danfe.SetNumCopias(copias);
  // The protocol given is this print's only (see GerarPDFDaNFe).
  danfe.Protocolo = EmBranco(cmd.Params(3)) ? std::string() : cmd.Params(3);
}

// The DANFE of the loaded list on the form of its first document's model, printed (the window
// rule for an NF-e; an NFC-e takes none of parameters 1 to 4). Answers "Danfe Impresso com
// sucesso".
void ImprimirDANFeDaLista(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const int modelo = ModeloDaPrimeiraNFe(monitor);
  TDANFEDoComando danfe(monitor, DANFEDoModelo(monitor, modelo));
  TRegraDaJanela janela(monitor, modelo == 55 && cmd.Params(4) == "1");
  if (modelo == 55) {
    ParteNFe(monitor).ConfiguraDANFe();
    AplicarOpcoesDeImpressao(cmd, monitor, janela);
  }
  // A document cancelled through the monitor prints as cancelled from its authorised file too.
  const orvo::dfe::TEventoSalvo cancelamento = CancelamentoSalvoDaNFe(monitor);
  {
    const TMarcaDaImpressao marca(danfe.DANFE().Cancelada, cancelamento.Registrado);
    Componente(monitor).NotasFiscais().Imprimir();
  }
  cmd.SetResposta("Danfe Impresso com sucesso" + AvisosDaNFe(monitor, cancelamento));
  janela.Fechar();
}

// A mail step: a failure is "Erro ao enviar email", CR LF and its message.
void EnviarEmail(TfrmOrvoNfeMonitor& monitor, const std::string& destinatario, const std::string& assunto,
                 const std::string& anexo1, const std::string& anexo2, const std::string& copias) {
  const TControlesConfiguracao& c = monitor.Controles;
  try {
    EnviarEmailDocumento(monitor, c.edtSmtpHost, c.edtSmtpPort, c.edtSmtpUser, c.edtSmtpPass, c.edtSmtpUser,
                         destinatario, assunto, anexo1, anexo2, &c.mmEmailMsg, c.cbEmailSSL, c.cbEmailTLS, copias);
  } catch (const std::exception& e) {
    throw EOrvoException(std::string("Erro ao enviar email\r\n") + e.what());
  }
}

}  // namespace

bool ComandoImprimirDANFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  AdiarImpressoesDoComando();
  CarregarNFe(cmd.Params(0), monitor);
  ImprimirDANFeDaLista(cmd, monitor);
  return true;
}

bool ComandoImprimirCancelamento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  AdiarImpressoesDoComando();
  CarregarNFe(cmd.Params(0), monitor);
  orvo::nfe::TNFeConsulta& consulta = Componente(monitor).WebServices().Consulta();
  consulta.SetNFeChave(Componente(monitor).NotasFiscais().Items(0)->NumID());
  consulta.Executar();
  ImprimirDANFeDaLista(cmd, monitor);
  return true;
}

bool ComandoImprimirDANFePDF(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = Componente(monitor).NotasFiscais();
  notas.Clear();
  const std::string arquivo = cmd.Params(0);
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo " + arquivo + " não encontrado.");
  if (!notas.LoadFromFile(arquivo)) throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
  ParteNFe(monitor).ConfiguraDANFe();
  std::string avisos;
  const std::string pdf = GerarPDFDaNFe(monitor, cmd.Params(1), cmd.Params(2), &avisos);
  cmd.SetResposta("Arquivo criado em: " + pdf + avisos);
  return true;
}

bool ComandoImprimirInutilizacao(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  AdiarImpressoesDoComando();
  CarregarInutilizacao(cmd.Params(0), monitor);
  ParteNFe(monitor).ConfiguraDANFe();
  // The voided-range form is the NF-e DANFE component's, for both models.
  TDANFEDoComando danfe(monitor, DANFEDoModelo(monitor, 55));
  Componente(monitor).ImprimirInutilizacao();
  cmd.SetResposta("Evento Impresso com sucesso");
  return true;
}

bool ComandoImprimirEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  AdiarImpressoesDoComando();
  CarregarEvento(cmd.Params(0), monitor);
  ParteNFe(monitor).ConfiguraDANFe();
  const orvo::nfe::TNFe* nfce = NFCeCanceladaPeloEvento(monitor);
  TDANFEDoComando danfe(monitor, DANFEDoEvento(monitor, nfce));
  if (nfce != nullptr)
    danfe.DANFE().ImprimirEVENTO(nfce);
  else
    Componente(monitor).ImprimirEvento();
  cmd.SetResposta("Evento Impresso com sucesso");
  return true;
}

bool ComandoImprimirEventoPDF(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  CarregarEvento(cmd.Params(0), monitor);
  CarregarNFeOpcional(cmd.Params(1), monitor);
  ParteNFe(monitor).ConfiguraDANFe();
  cmd.SetResposta("Arquivo criado em: " + GerarPDFDoEvento(monitor));
  return true;
}

bool ComandoVerNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  Componente(monitor).NotasFiscais().Clear();
  ParteNFe(monitor).ConfiguraDANFe();
  DANFEAtual(monitor).MostraPreview = false;
  LerIniNFe(cmd.Params(0), Componente(monitor), monitor.Controles);
  Componente(monitor).NotasFiscais().Items(0)->GravarXML(PastaDoPrograma() + "preVisDanfe.XML");
  cmd.SetResposta("Pré-danfe gerado com sucesso");
  if (cmd.Params(4) == "1") monitor.Ocultar1Click();
  return true;
}

bool ComandoEnviarEmail(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string xml = CarregarNFe(cmd.Params(1), monitor);
  ParteNFe(monitor).ConfiguraDANFe();
  std::string avisos;
  const std::string pdf = cmd.Params(2) == "1" ? GerarPDFDaNFe(monitor, {}, {}, &avisos) : std::string();
  const std::string assunto = EmBranco(cmd.Params(3)) ? monitor.Controles.edtEmailAssunto : cmd.Params(3);
  EnviarEmail(monitor, cmd.Params(0), assunto, xml, pdf, cmd.Params(4));
  // The PDF mailed shows no kept event that did not read: the answer says so.
  if (!avisos.empty()) cmd.SetResposta(avisos);
  return true;
}

bool ComandoEnviarEmailEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string xml = CarregarEvento(cmd.Params(1), monitor);
  CarregarNFeOpcional(cmd.Params(2), monitor);
  ParteNFe(monitor).ConfiguraDANFe();
  const std::string pdf = cmd.Params(3) == "1" ? GerarPDFDoEvento(monitor) : std::string();
  EnviarEmail(monitor, cmd.Params(0), cmd.Params(4), xml, pdf, cmd.Params(5));
  cmd.SetResposta("Email enviado com sucesso");
  return true;
}

}  // namespace orvo::monitor
