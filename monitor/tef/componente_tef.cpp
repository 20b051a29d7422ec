#include "monitor/tef/componente_tef.h"

#include <filesystem>

#include "tef/tef_resp.h"
#include "tef/tef_txt.h"

#include "foundation/base.h"
#include "monitor/core/acoes_teste.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/parte_monitor.h"
#include "monitor/core/pasta_unidade_c.h"
#include "monitor/core/util_unit.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace t = orvo::tef;

// The window's lists and the component's have the same values in the same order.
static_assert(static_cast<int>(TOrvoTEFDTipo::gpTefElgin) == static_cast<int>(t::TOrvoTEFDTipo::gpTefElgin));
static_assert(static_cast<int>(TOrvoTEFDInfoECF::ineTotalAPagar) == static_cast<int>(t::TOrvoTEFDInfoECF::ineTotalAPagar));
static_assert(static_cast<int>(TOrvoTEFDOperacaoMensagem::opmDestaqueVia) ==
              static_cast<int>(t::TOrvoTEFDOperacaoMensagem::opmDestaqueVia));
static_assert(static_cast<int>(TOrvoTEFDOperacaoECF::opeImprimePagamentos) ==
              static_cast<int>(t::TOrvoTEFDOperacaoECF::opeImprimePagamentos));
static_assert(static_cast<int>(TOrvoTEFDTipoRelatorio::trVinculado) == static_cast<int>(t::TOrvoTEFDTipoRelatorio::trVinculado));

template <class Para, class De>
Para Mapear(De valor) {
  return static_cast<Para>(static_cast<int>(valor));
}


// The printer's payment method the test's card payment is recorded under.
constexpr const char* kIndiceFormaPagamentoCartao = "2";

// "Rede: X NSU: Y" of a reply, as the operator reads it on the voucher.
std::string RedeENSU(const orvo::tef::TOrvoTEFResp& r) { return "Rede: " + r.Rede + " NSU: " + r.NSU; }

// Configures the component from the settings file each time the settings are read. Settings read
// while a device action runs reach the component when the action is over (the action's thread
// uses it meanwhile); a component not made yet takes the settings read last when it is made.
class TMonitorTEF : public TParteMonitor {
 public:
  TMonitorTEF(TComponenteAdiado<t::TOrvoTEFD>& componente, TfrmOrvoNfeMonitor& monitor, std::string pasta_backup)
      : FComponente(componente), FMonitor(monitor), FPastaBackup(std::move(pasta_backup)) {
    FComponente.AoCriar([this](t::TOrvoTEFD& c) { AplicarEm(c); });
  }
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override {
    if (etapa != TEtapaConfiguracao::Geral) return;
    FPasta = PastaDaUnidadeC(ini);
    FTempoLimite = ini.ReadInteger("SAT", "TEFTempoLimite", 180);
    if (!FMonitor.EsperaDispositivo.Ocupado())
      if (t::TOrvoTEFD* c = FComponente.SeCriado()) AplicarEm(*c);
  }
  // Card payments a run that ended without settling them left behind (its backups) are told at
  // start, with what they mean for their coupon: they are settled at the next "TEF" press. The
  // backup folder is made by the first payment: without it there is nothing to tell, and the
  // component is not made for it.
  void IniciarMonitoramento() override {
    std::error_code erro;
    if (!std::filesystem::is_directory(FPastaBackup, erro)) return;
    const t::TOrvoTEFDClass* gerenciador = FComponente->Gerenciador(t::TOrvoTEFDTipo::gpTefDial);
    if (!gerenciador) return;
    for (const std::string& arquivo : gerenciador->ArquivosDeBackup()) {
      t::TOrvoTEFDRespTXT r;
      try {
        r.LeArquivo(arquivo);
      } catch (const std::exception&) {
        continue;
      }
      const std::string qual = RedeENSU(r) + " Valor: " + orvo::tef::FormatarValorTEF(r.ValorTotal);
      FMonitor.AvisarTEF(
          r.CNFEnviado()
              ? "Transação TEF confirmada por uma execução interrompida (" + qual +
                    "): será cancelada no gerenciador no próximo \"TEF\"; o cupom dela continua pago com cartão: "
                    "cancele-o na impressora."
              : "Transação TEF não confirmada por uma execução interrompida (" + qual +
                    "): será desfeita no próximo \"TEF\" e o cartão não será cobrado; o cupom que ela pagava não "
                    "está pago: cancele-o com \"Cancela Ultimo Cupom\".");
    }
  }
  // The component with the settings read last, made now when it was not yet (on the main loop,
  // before a device thread works it).
  t::TOrvoTEFD& Preparar() {
    t::TOrvoTEFD& c = *FComponente;
    AplicarEm(c);
    return c;
  }

 private:
  void AplicarEm(t::TOrvoTEFD& c) const {
    if (FPasta.empty()) return;
    c.Troca.Config.PastaRaiz = FPasta;
    c.TempoLimiteResposta = FTempoLimite;
  }

  TComponenteAdiado<t::TOrvoTEFD>& FComponente;
  TfrmOrvoNfeMonitor& FMonitor;
  const std::string FPastaBackup;
  std::string FPasta;
  int32_t FTempoLimite = 180;
};

}  // namespace

TTEFDoMonitor::TTEFDoMonitor() {
  // The window starts no payment manager program and finishes the receipt itself once the card
  // covers it; the manager's status is awaited 7 seconds.
  Componente.AoCriar([this, log = PastaDoPrograma() + kArquivoLogTEF](t::TOrvoTEFD& c) { Ligar(c, log); });
}

void TTEFDoMonitor::Ligar(t::TOrvoTEFD& c, const std::string& arquivo_log) {
  c.SetAutoAtivarGP(false);
  c.SetAutoFinalizarCupom(false);
  c.SetEsperaSTS(7);
  c.SetArqLOG(arquivo_log);
  c.OnInfoECF = [this](t::TOrvoTEFDInfoECF op, std::string& r) {
    if (OnInfoECF) OnInfoECF(Mapear<TOrvoTEFDInfoECF>(op), r);
  };
  c.OnExibeMsg = [this](t::TOrvoTEFDOperacaoMensagem op, const std::string& m, int& modal) {
    int32_t resultado = modal;
    if (!orvo::rtl::Trim(m).empty()) {
      std::lock_guard lock(FMutex);
      FMensagens.push_back(orvo::rtl::Trim(m));
    }
    if (OnExibeMsg) OnExibeMsg(Mapear<TOrvoTEFDOperacaoMensagem>(op), m, resultado);
    modal = resultado;
  };
  // An approved card is told with its network and NSU, the way to find it again at the manager.
  // A cancellation's own confirmation is no card for the coupon: it is told with the amount of the
  // card it cancelled.
  c.OnDepoisConfirmarTransacoes = [this](t::TOrvoTEFDRespostasPendentes& confirmadas) {
    std::vector<std::string> avisos;
    {
      std::lock_guard lock(FMutex);
      for (int i = 0; i < confirmadas.Count(); ++i) {
        const auto& r = confirmadas.Objects(i);
        if (r.Header == "CNC") {
          const double valor = r.ValorTotal > 0 ? r.ValorTotal : FValorEmCancelamento.value_or(0);
          avisos.push_back("Cancelamento TEF confirmado - " + RedeENSU(r) +
                           (valor > 0 ? " Valor: " + orvo::tef::FormatarValorTEF(valor) : std::string()));
          continue;
        }
        FConfirmadas.push_back(RedeENSU(r));
        FUltimoCartao = TCartaoConfirmado{r.Rede, r.NSU, r.CodigoAutorizacaoTransacao, r.DataHoraTransacaoHost,
                                          r.ValorTotal};
        avisos.push_back("Transação TEF confirmada - " + RedeENSU(r) + " Valor: " + orvo::tef::FormatarValorTEF(r.ValorTotal));
      }
    }
    for (const std::string& aviso : avisos) Avisar(aviso);
  };
  // A payment undone (after a printing failure, or at start-up for one a crash left unconfirmed)
  // is told: the operator must know the customer's card was not charged.
  c.OnDepoisCancelarTransacoes = [this](t::TOrvoTEFDRespostasPendentes& canceladas) {
    for (int i = 0; i < canceladas.Count(); ++i) {
      const auto& r = canceladas.Objects(i);
      std::string texto;
      {
        std::lock_guard lock(FMutex);
        texto = std::string(FAcertandoPendentes ? "Transação TEF pendente desfeita - "
                                                : "Transação TEF desfeita - ") +
                RedeENSU(r) + " Valor: " + orvo::tef::FormatarValorTEF(r.ValorTotal) +
                (FAcertandoPendentes ? ": esse cartão não foi cobrado" : "");
        if (!FAcertandoPendentes) FDesfeitas.push_back(RedeENSU(r));
      }
      Avisar(texto);
    }
  };
  // The monitor is ending: a wait for the manager's files ends now.
  c.OnAguardaResp = [](const std::string&, int, bool& Interromper) {
    if (orvo::net::WaitsInterrupted()) Interromper = true;
  };
  c.OnComandaECF = [this](t::TOrvoTEFDOperacaoECF op, t::TOrvoTEFDResp& resp, int& ret) {
    int32_t r = ret;
    if (OnComandaECF) OnComandaECF(Mapear<TOrvoTEFDOperacaoECF>(op), resp, r);
    ret = r;
  };
  c.OnComandaECFSubtotaliza = [this](double desc, int& ret) {
    int32_t r = ret;
    if (OnComandaECFSubtotaliza) OnComandaECFSubtotaliza(desc, r);
    ret = r;
  };
  c.OnComandaECFPagamento = [this](const std::string& idx, double valor, int& ret) {
    int32_t r = ret;
    if (OnComandaECFPagamento) OnComandaECFPagamento(idx, valor, r);
    ret = r;
  };
  c.OnComandaECFAbreVinculado = [this](const std::string& coo, const std::string& idx, double valor,
                                                int& ret) {
    int32_t r = ret;
    if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(coo, idx, valor, r);
    ret = r;
  };
  c.OnComandaECFImprimeVia = [this](t::TOrvoTEFDTipoRelatorio tipo, int via,
                                             const orvo::rtl::TStringList& imagem, int& ret) {
    int32_t r = ret;
    if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(Mapear<TOrvoTEFDTipoRelatorio>(tipo), via, imagem, r);
    ret = r;
  };
}

void TTEFDoMonitor::Avisar(const std::string& texto) {
  if (OnAviso) OnAviso(texto);
}

void TTEFDoMonitor::AcertarPendentesAnteriores() {
  {
    std::lock_guard lock(FMutex);
    FAcertandoPendentes = true;
  }
  rtl::ScopeExit fim([this]() noexcept {
    std::lock_guard lock(FMutex);
    FAcertandoPendentes = false;
  });
  Componente->Inicializar(t::TOrvoTEFDTipo::gpTefDial);
}

std::string TTEFDoMonitor::PagarCupomDeTeste(IECF& ecf) {
  {
    std::lock_guard lock(FMutex);
    FMensagens.clear();
    FDesfeitas.clear();
    FConfirmadas.clear();
    FUltimoCartao.reset();
  }
  // Pending payments of an earlier run are settled (and told, each on a line of its own) here,
  // before the receipt opens: they are no part of this press's outcome.
  AcertarPendentesAnteriores();
  if (!ecf.Ativo()) ecf.Ativar();
  // A printer without the card's payment method would refuse the payment after the card was
  // charged, and the charge would be undone: nothing is asked of the manager then.
  if (!ecf.TemFormaPagamento(kIndiceFormaPagamentoCartao))
    throw orvo::foundation::EOrvoException(
        "A impressora fiscal não tem a forma de pagamento " + std::string(kIndiceFormaPagamentoCartao) +
        " (cartão), que o teste de TEF usa: programe-a na impressora e tente de novo. Nenhum cartão foi cobrado.");
  ecf.AbreCupom();
  ecf.VendeItem("12345", "PRODUTO TESTE", "NN", 1, 33.00, 0, "UN", "%", "D", -1);
  ecf.SubtotalizaCupom(0);
  // The receipt waits in payment for the card: a card that fails with an error (a status file
  // the manager left unreadable, an exchange cut short) would leave it so, and the printer would
  // refuse the next sale. It is cancelled, or the answer says how to free the printer.
  auto cancelarCupom = [&ecf]() -> std::string {
    try {
      ecf.CancelaCupom();
      return " Cupom cancelado.";
    } catch (const std::exception& e) {
      return std::string(" O cupom não pôde ser cancelado (") + e.what() +
             "): use \"Cancela Ultimo Cupom\" antes da próxima venda.";
    }
  };
  bool aprovado = false;
  try {
    aprovado = Componente->CRT(33.00, kIndiceFormaPagamentoCartao, "33", 0);
  } catch (const std::exception& e) {
    bool livre = false;
    try {
      livre = ecf.Estado() == TOrvoECFEstado::estLivre;
    } catch (const std::exception&) {
      // A printer that cannot say is asked to cancel all the same.
    }
    if (livre) throw;
    std::string motivo = rtl::Trim(e.what());
    if (!motivo.empty() && motivo.back() != '.' && motivo.back() != '!') motivo += '.';
    throw orvo::foundation::EOrvoException("TEF não aprovado: " + motivo + cancelarCupom());
  }
  if (aprovado) {
    Componente->FinalizarCupom();
    Componente->ImprimirTransacoesPendentes();
  }
  std::lock_guard lock(FMutex);
  if (!FDesfeitas.empty())
    throw orvo::foundation::EOrvoException("Transação TEF desfeita (" + FDesfeitas.back() +
                                           "): o cartão não foi cobrado; veja o cupom na impressora.");
  if (aprovado) {
    const std::string confirmada = FConfirmadas.empty() ? std::string() : " - " + FConfirmadas.back();
    return "TEF aprovado" + confirmada;
  }
  // Not approved: the receipt would stay open in payment; it is cancelled for the next sale.
  std::string motivo;
  const t::TOrvoTEFDClass* gerenciador = Componente->Gerenciador(t::TOrvoTEFDTipo::gpTefDial);
  if (!FMensagens.empty())
    motivo = FMensagens.back();
  else if (gerenciador && gerenciador->RespostasDesprezadas() > 0)
    motivo = "resposta ilegível do gerenciador, desprezada";
  else
    motivo = "o gerenciador não respondeu em " + std::to_string(Componente->TempoLimiteResposta) + " segundos";
  throw orvo::foundation::EOrvoException("TEF não aprovado: " + motivo + "." + cancelarCupom());
}

std::string TTEFDoMonitor::CancelarCartaoDoUltimoCupom() {
  std::optional<TCartaoConfirmado> cartao;
  {
    std::lock_guard lock(FMutex);
    cartao = FUltimoCartao;
  }
  if (!cartao) return {};
  const std::string qual = "Rede: " + cartao->Rede + " NSU: " + cartao->NSU;
  bool cancelado = false;
  std::string motivo;
  rtl::ScopeExit fim([this]() noexcept {
    std::lock_guard lock(FMutex);
    FValorEmCancelamento.reset();
  });
  try {
    AcertarPendentesAnteriores();
    // (only this card's cancellation takes its amount, never one an earlier run left pending)
    {
      std::lock_guard lock(FMutex);
      FValorEmCancelamento = cartao->Valor;
    }
    cancelado = Componente->CNC(cartao->Rede, cartao->NSU, cartao->DataHora, cartao->Valor, cartao->CodigoAutorizacao);
  } catch (const std::exception& e) {
    motivo = std::string(": ") + e.what();
  }
  if (!cancelado)
    throw orvo::foundation::EOrvoException("O cupom foi cancelado, mas o cancelamento do cartão (" + qual +
                                           ") não foi aprovado" + motivo +
                                           ": cancele a transação no gerenciador de pagamento antes de devolver o "
                                           "valor ao cliente.");
  {
    std::lock_guard lock(FMutex);
    FUltimoCartao.reset();
  }
  Avisar("Transação TEF cancelada - " + qual);
  return "transação TEF cancelada - " + qual;
}

TOrvoTEFDTipo TTEFDoMonitor::GPAtual() const { return Mapear<TOrvoTEFDTipo>(Componente->GPAtual()); }

bool TTEFDoMonitor::TefClassInicializado() const {
  const t::TOrvoTEFDClass* g = Componente->Gerenciador(Componente->GPAtual());
  return g && g->Inicializado();
}

void RegistrarComponenteTEF(TfrmOrvoNfeMonitor& monitor) {
  auto tef = std::make_unique<TTEFDoMonitor>();
  const std::string pasta_backup = PastaDoPrograma() + "TEF";
  tef->Componente.AoCriar([pasta_backup](t::TOrvoTEFD& c) { c.SetPathBackup(pasta_backup); });
  tef->OnAviso = [&monitor](const std::string& texto) { monitor.AvisarTEF(texto); };
  auto parte = std::make_unique<TMonitorTEF>(tef->Componente, monitor, pasta_backup);
  TMonitorTEF* configuracao = parte.get();
  monitor.AdicionarParte(std::move(parte));
  // The console's card-payment test: a one-item receipt of 33,00 on the window's fiscal printer,
  // subtotalled and paid by card through the TEF-dial manager, run off the main loop; its outcome
  // goes to the answer pane after what the component showed.
  monitor.Acoes.push_back({"btnTef", "pSATECF", "TEF", {},
                           [componente = tef.get(), configuracao](TfrmOrvoNfeMonitor& m, const std::vector<std::string>&) {
                             if (!m.OrvoECF1)
                               throw orvo::foundation::EOrvoException("Impressora fiscal não disponível.");
                             m.mCmd.Clear();
                             m.mResp.Clear();
                             // Both made here, on the main loop, before the device thread works them.
                             configuracao->Preparar();
                             IECF& ecf = *m.OrvoECF1;
                             ecf.Construir();
                             std::string resultado;
                             {
                               TPainelDaAcao painel(m);
                               m.EsperaDispositivo.Executar(m.Loop(), [&] { resultado = componente->PagarCupomDeTeste(ecf); });
                             }
                             m.mResp.Add("OK: " + resultado);
                             m.SetStatusBar1("");
                             return TResultadoAcao{};
                           }});
  monitor.OrvoTEFD1 = std::move(tef);
}

}  // namespace orvo::monitor
