#include "monitor/tef/componente_tef.h"

#include "foundation/base.h"
#include "monitor/core/acoes_teste.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/parte_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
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


// Configures the component from the settings file each time the settings are read.
class TMonitorTEF : public TParteMonitor {
 public:
  explicit TMonitorTEF(t::TOrvoTEFD& componente) : FComponente(componente) {}
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override {
    if (etapa != TEtapaConfiguracao::Geral) return;
    const std::string pasta = orvo::rtl::Trim(ini.ReadString("SAT", "TEFPasta", ""));
    FComponente.Troca.Config.PastaRaiz = pasta.empty() ? PastaDoPrograma() + "C" : pasta;
    FComponente.TempoLimiteResposta = ini.ReadInteger("SAT", "TEFTempoLimite", 180);
  }

 private:
  t::TOrvoTEFD& FComponente;
};

}  // namespace

TTEFDoMonitor::TTEFDoMonitor() {
  Componente.OnInfoECF = [this](t::TOrvoTEFDInfoECF op, std::string& r) {
    if (OnInfoECF) OnInfoECF(Mapear<TOrvoTEFDInfoECF>(op), r);
  };
  Componente.OnExibeMsg = [this](t::TOrvoTEFDOperacaoMensagem op, const std::string& m, int& modal) {
    int32_t resultado = modal;
    if (OnExibeMsg) OnExibeMsg(Mapear<TOrvoTEFDOperacaoMensagem>(op), m, resultado);
    modal = resultado;
  };
  Componente.OnComandaECF = [this](t::TOrvoTEFDOperacaoECF op, t::TOrvoTEFDResp& resp, int& ret) {
    int32_t r = ret;
    if (OnComandaECF) OnComandaECF(Mapear<TOrvoTEFDOperacaoECF>(op), resp, r);
    ret = r;
  };
  Componente.OnComandaECFSubtotaliza = [this](double desc, int& ret) {
    int32_t r = ret;
    if (OnComandaECFSubtotaliza) OnComandaECFSubtotaliza(desc, r);
    ret = r;
  };
  Componente.OnComandaECFPagamento = [this](const std::string& idx, double valor, int& ret) {
    int32_t r = ret;
    if (OnComandaECFPagamento) OnComandaECFPagamento(idx, valor, r);
    ret = r;
  };
  Componente.OnComandaECFAbreVinculado = [this](const std::string& coo, const std::string& idx, double valor,
                                                int& ret) {
    int32_t r = ret;
    if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(coo, idx, valor, r);
    ret = r;
  };
  Componente.OnComandaECFImprimeVia = [this](t::TOrvoTEFDTipoRelatorio tipo, int via,
                                             const orvo::rtl::TStringList& imagem, int& ret) {
    int32_t r = ret;
    if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(Mapear<TOrvoTEFDTipoRelatorio>(tipo), via, imagem, r);
    ret = r;
  };
}

TOrvoTEFDTipo TTEFDoMonitor::GPAtual() const { return Mapear<TOrvoTEFDTipo>(Componente.GPAtual()); }

bool TTEFDoMonitor::TefClassInicializado() const {
  const t::TOrvoTEFDClass* g = Componente.Gerenciador(Componente.GPAtual());
  return g && g->Inicializado();
}

void RegistrarComponenteTEF(TfrmOrvoNfeMonitor& monitor) {
  auto tef = std::make_unique<TTEFDoMonitor>();
  tef->Componente.SetPathBackup(PastaDoPrograma() + "TEF");
  monitor.AdicionarParte(std::make_unique<TMonitorTEF>(tef->Componente));
  // The console's card-payment test: a one-item receipt of 33,00 on the window's fiscal printer,
  // subtotalled and paid by card through the TEF-dial manager.
  monitor.Acoes.push_back({"btnTef", "pSATECF", "TEF", {},
                           [componente = &tef->Componente](TfrmOrvoNfeMonitor& m, const std::vector<std::string>&) {
                             componente->Inicializar(t::TOrvoTEFDTipo::gpTefDial);
                             if (!m.OrvoECF1)
                               throw orvo::foundation::EOrvoException("Impressora fiscal não disponível.");
                             IECF& ecf = *m.OrvoECF1;
                             if (!ecf.Ativo()) ecf.Ativar();
                             ecf.AbreCupom();
                             ecf.VendeItem("12345", "PRODUTO TESTE", "NN", 1, 33.00, 0, "UN", "%", "D", -1);
                             ecf.SubtotalizaCupom(0);
                             componente->CRT(33.00, "2", "33", 0);
                             return TResultadoAcao{};
                           }});
  monitor.OrvoTEFD1 = std::move(tef);
}

}  // namespace orvo::monitor
