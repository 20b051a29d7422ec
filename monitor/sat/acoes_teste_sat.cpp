// monitor/sat/acoes_teste_sat.cpp — the console's test actions of the SAT component.
#include "monitor/sat/acoes_teste_sat.h"

#include <string>
#include <vector>

#include "foundation/base.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/sat/comando_sat.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/sat.h"
#include "sat/sat_extrato_class.h"

namespace orvo::monitor {

namespace {

using TRespostas = std::vector<std::string>;

TMonitorSAT& SAT(TfrmOrvoNfeMonitor& m) {
  TMonitorSAT* parte = m.Parte<TMonitorSAT>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente SAT não registrado");
  return *parte;
}

// A CF-e file of the server, the dialog starting in the NF-e component's save folder.
TPerguntaAcao ArquivoCFe() {
  return PerguntaArquivo("Selecione a CFe", "CFe*.XML", "Arquivos NFE (CFe*.XML)|CFe*.XML",
                         [](TfrmOrvoNfeMonitor& m) { return PastaSalvarDFe(m.Controles); });
}

// The chosen CF-e alone in the component; a file that does not read, or holds no whole CF-e, is
// the action's error.
void CarregarCFe(TMonitorSAT& sat, const std::string& arquivo) { sat.CarregarCFeDoArquivo(arquivo); }

// A receipt printed with the preview on; the preview is off again afterwards, whatever happens.
template <class Imprimir>
void ComPreview(TMonitorSAT& sat, Imprimir imprimir) {
  orvo::sat::TOrvoSATExtratoClass& extrato = sat.OrvoSATExtratoFortes1;
  extrato.MostraPreview = true;
  orvo::rtl::ScopeExit desligar([&]() noexcept { extrato.MostraPreview = false; });
  extrato.SetNumCopias(1);
  imprimir();
}

TResultadoAcao ImprimirSAT(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  TMonitorSAT& sat = SAT(m);
  CarregarCFe(sat, r[0]);
  ComPreview(sat, [&] { sat.OrvoSAT1->ImprimirExtrato(); });
  return {};
}

// The sale of the chosen CF-e cancelled on the device; after its 7000 the cancellation is shown
// and its receipt printed. Any other reply is the action's error, with the device's code and text.
TResultadoAcao CancelarSAT(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  TMonitorSAT& sat = SAT(m);
  sat.ConfigurarSAT("");
  sat.OrvoSAT1->CFeCanc().Clear();
  CarregarCFe(sat, r[0]);
  sat.OrvoSAT1->CFe2CFeCanc();
  sat.mCancelamentoEnviar = sat.OrvoSAT1->CFeCanc().GerarXML(true);
  sat.OrvoSAT1->CancelarUltimaVenda(orvo::rtl::Trim(sat.OrvoSAT1->CFeCanc().infCFe.chCanc), sat.mCancelamentoEnviar);
  const orvo::sat::TOrvoSATResposta& resposta = sat.OrvoSAT1->Resposta();
  if (resposta.codigoDeRetorno != 7000)
    throw orvo::foundation::EOrvoException("Cancelamento não realizado: " + std::to_string(resposta.codigoDeRetorno) +
                                           " - " + resposta.mensagemRetorno);
  m.LoadXML(sat.OrvoSAT1->CFeCanc().AsXMLString(), "mRecebido");
  ComPreview(sat, [&] { sat.OrvoSAT1->ImprimirExtratoCancelamento(); });
  return {};
}

}  // namespace

void AdicionarAcoesTesteSAT(TfrmOrvoNfeMonitor& monitor) {
  AdicionarAcoesTeste(monitor, {{"btnValidarXML", "pComandos", "Imprimir SAT", {ArquivoCFe()}, ImprimirSAT},
                                {"btnCancelarSAT", "pComandos", "Cancelamento SAT", {ArquivoCFe()}, CancelarSAT}});
}

}  // namespace orvo::monitor
