// monitor/cte/acoes_teste_cte.cpp — the console's test actions of the CT-e component.
#include "monitor/cte/acoes_teste_cte.h"

#include <string>
#include <vector>

#include "cte/conhecimentos.h"
#include "cte/cte_web_services.h"
#include "cte/orvo_cte.h"
#include "foundation/base.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/cte/monitor_cte.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using TRespostas = std::vector<std::string>;

orvo::cte::TOrvoCTe& CTe(TfrmOrvoNfeMonitor& m) { return *ParteCTe(m).ComponenteCTe; }

TPerguntaAcao ArquivoCTe(const char* titulo) {
  return PerguntaArquivo(titulo, "*-cte.XML", "Arquivos CTe (*-cte.XML)|*-cte.XML",
                         [](TfrmOrvoNfeMonitor& m) { return CTe(m).Configuracoes().Arquivos().PathSalvar(); });
}

// The chosen file alone in the component's list.
void CarregarCTe(TfrmOrvoNfeMonitor& m, const std::string& arquivo) {
  CTe(m).Conhecimentos().Clear();
  std::string caminho;
  m.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeCTe);
}

TResultadoAcao StatusServico(TfrmOrvoNfeMonitor& m, const TRespostas&) {
  orvo::cte::TCTeStatusServico& status = CTe(m).WebServices().StatusServico();
  status.Executar();
  ExibirRetornoDoServico(m, status);
  return {};
}

// Answers: the batch number, the CT-e file. Sent for later processing, printed when confirmed.
TResultadoAcao EnviarCTe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const int32_t lote = InteiroDaResposta(r[0], "Numero do Lote");
  CarregarCTe(m, r[1]);
  CTe(m).Enviar(static_cast<int64_t>(lote), true, false);
  ExibirRetornoDoServico(m, CTe(m).WebServices().Retorno());
  return {};
}

TResultadoAcao ImprimirCTe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarCTe(m, r[0]);
  CTe(m).Conhecimentos().Imprimir();
  return {};
}

// Answers: CNPJ, year, model, series, first number, last number, justification.
TResultadoAcao InutilizarCTe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const TFaixaInutilizacao faixa = FaixaInutilizacao(r);
  orvo::cte::TWebServices& ws = CTe(m).WebServices();
  ws.Inutiliza(r[0], r[6], faixa.Ano, faixa.Modelo, faixa.Serie, faixa.Inicial, faixa.Final);
  ExibirRetornoDoServico(m, ws.Inutilizacao());
  return {};
}

// Answers: the CT-e file, the justification. The CT-e's protocol is queried, then the
// cancellation event sent, as the NF-e button of the same name does.
TResultadoAcao CancelarCTe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarCTe(m, r[0]);
  const std::string justificativa = orvo::rtl::Trim(r[1]);
  if (justificativa.empty()) throw orvo::foundation::EOrvoException("Justificativa não informada");
  CTe(m).Cancelamento(justificativa, 1);
  ExibirRetornoDoServico(m, CTe(m).WebServices().EnvEvento());
  return {};
}

TResultadoAcao ConsultarCTe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarCTe(m, r[0]);
  CTe(m).Consultar();
  ExibirRetornoDoServico(m, CTe(m).WebServices().Consulta());
  return {};
}

}  // namespace

void AdicionarAcoesTesteCTe(TfrmOrvoNfeMonitor& monitor) {
  std::vector<TAcaoTeste> acoes;
  acoes.push_back({"btnStatusServCTe", "pComandos", "Status Serviço", {}, StatusServico});
  acoes.push_back({"btnEnviarCTe", "pComandos", "Enviar XML CTe",
                   {PerguntaTexto("WebServices Enviar", "Numero do Lote"), ArquivoCTe("Selecione a CTe")}, EnviarCTe});
  acoes.push_back({"btnImprimirCTe", "pComandos", "Imprimir CTe", {ArquivoCTe("Selecione a CTE")}, ImprimirCTe});
  acoes.push_back({"btnInutilizarCTe", "pComandos", "Inutilizar CTe",
                   PerguntasInutilizacao("WebServices Inutilização "), InutilizarCTe});
  acoes.push_back({"btnCancelarCTe", "pComandos", "Cancelamento CTe",
                   {ArquivoCTe("Selecione a CTE"), PerguntaTexto("WebServices Cancelamento", "Justificativa")},
                   CancelarCTe});
  acoes.push_back({"btnConsultarCTe", "pComandos", "Consultar CTe", {ArquivoCTe("Selecione a CTE")}, ConsultarCTe});
  AdicionarAcoesTeste(monitor, std::move(acoes));
}

}  // namespace orvo::monitor
