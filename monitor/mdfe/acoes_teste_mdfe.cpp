// monitor/mdfe/acoes_teste_mdfe.cpp — the console's test actions of the MDF-e component.
#include "monitor/mdfe/acoes_teste_mdfe.h"

#include <string>
#include <vector>

#include "foundation/base.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/orvo_mdfe.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/mdfe/monitor_mdfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using TRespostas = std::vector<std::string>;

orvo::mdfe::TOrvoMDFe& MDFe(TfrmOrvoNfeMonitor& m) { return *ParteMDFe(m).ComponenteMDFe; }

TPerguntaAcao ArquivoMDFe(const char* titulo, const char* mascara) {
  const std::string tipo = std::string("Arquivos MDFe (") + mascara + ")|" + mascara;
  TPerguntaAcao p = PerguntaArquivo(titulo, mascara, tipo,
                                    [](TfrmOrvoNfeMonitor& m) { return MDFe(m).Configuracoes().Arquivos().PathSalvar(); });
  // These dialogs name the XML files in lower case.
  p.Filtro = tipo + "|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  return p;
}

// The chosen file alone in the component's list.
orvo::mdfe::TManifesto& CarregarMDFe(TfrmOrvoNfeMonitor& m, const std::string& arquivo) {
  MDFe(m).Manifestos().Clear();
  std::string caminho;
  m.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeMDFe);
  return *MDFe(m).Manifestos().Items(0);
}

TResultadoAcao StatusServico(TfrmOrvoNfeMonitor& m, const TRespostas&) {
  orvo::mdfe::TMDFeStatusServico& status = MDFe(m).WebServices().StatusServico();
  status.Executar();
  ExibirRetornoDoServico(m, status);
  return {};
}

TResultadoAcao ConsultarMDFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarMDFe(m, r[0]);
  MDFe(m).Consultar();
  ExibirRetornoDoServico(m, MDFe(m).WebServices().Consulta());
  return {};
}

TResultadoAcao ValidarMDFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarMDFe(m, r[0]);
  MDFe(m).Manifestos().Validar();
  m.ExibirResposta("Manifesto Eletrônico de Documentos Fiscais Valido");
  return {};
}

// Answers: the MDF-e file, the justification. One cancellation event of the loaded manifest,
// with the protocol of its authorisation, sent as batch 1.
TResultadoAcao CancelarMDFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const orvo::mdfe::TMDFe& manifesto = CarregarMDFe(m, r[0]).MDFe();
  const std::string justificativa = orvo::rtl::Trim(r[1]);
  if (justificativa.empty()) throw orvo::foundation::EOrvoException("Justificativa não informada");
  const std::string& id = manifesto.infMDFe.Id;
  if (id.size() < 48) throw orvo::foundation::EOrvoException("O MDF-e escolhido não tem chave de acesso");
  orvo::mdfe::TEventoMDFe& lote = MDFe(m).EventoMDFe();
  lote.Evento.Clear();
  orvo::mdfe::TInfEvento& evento = lote.Evento.New()->InfEvento;
  evento.chMDFe = id.substr(4, 44);
  evento.CNPJCPF = manifesto.emit.CNPJCPF;
  evento.dhEvento = orvo::rtl::Now();
  evento.tpEvento = orvo::dfe::TOrvoTipoEvento::teCancelamento;
  evento.nSeqEvento = 1;
  evento.detEvento.nProt = manifesto.procMDFe.nProt;
  evento.detEvento.xJust = justificativa;
  MDFe(m).EnviarEvento(1);
  ExibirRetornoDoServico(m, MDFe(m).WebServices().EnvEvento());
  return {};
}

TResultadoAcao ImprimirMDFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarMDFe(m, r[0]);
  MDFe(m).Manifestos().Imprimir();
  return {};
}

// Answers: the batch number, the MDF-e file. Sent for later processing, printed when confirmed;
// the receipt's reply shown, or the send's when the authority answered at once.
TResultadoAcao EnviarMDFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const int32_t lote = InteiroDaResposta(r[0], "Numero do Lote");
  CarregarMDFe(m, r[1]);
  MDFe(m).Enviar(static_cast<int64_t>(lote), true, false);
  orvo::mdfe::TWebServices& ws = MDFe(m).WebServices();
  if (!ws.Retorno().RetWS().empty())
    ExibirRetornoDoServico(m, ws.Retorno());
  else
    ExibirRetornoDoServico(m, ws.Enviar());
  return {};
}

}  // namespace

void AdicionarAcoesTesteMDFe(TfrmOrvoNfeMonitor& monitor) {
  std::vector<TAcaoTeste> acoes;
  acoes.push_back({"btnStatusServMDFe", "pComandos", "Status Serviço", {}, StatusServico});
  acoes.push_back({"btnConsultarMDFe", "pComandos", "Consultar MDFe", {ArquivoMDFe("Selecione o MDFe", "*-MDFe.xml")},
                   ConsultarMDFe});
  acoes.push_back({"btnValidarXMLMDFe", "pComandos", "Validar XML", {ArquivoMDFe("Selecione o MDFe", "*-MDFe.xml")},
                   ValidarMDFe});
  acoes.push_back({"btnCancNFMDFe", "pComandos", "Cancelamento MDFe",
                   {ArquivoMDFe("Selecione o MDFe", "*-MDFe.xml"), PerguntaTexto("WebServices Cancelamento", "Justificativa")},
                   CancelarMDFe});
  acoes.push_back({"btnImprimirMDFe", "pComandos", "Imprimir MDFe", {ArquivoMDFe("Selecione a MDFe", "*-MDFe.XML")},
                   ImprimirMDFe});
  acoes.push_back({"btnEnviarMDFe", "pComandos", "Enviar XML MDFe",
                   {PerguntaTexto("WebServices Enviar", "Numero do Lote"), ArquivoMDFe("Selecione a MDFe", "*-mdfe.XML")},
                   EnviarMDFe});
  AdicionarAcoesTeste(monitor, std::move(acoes));
}

}  // namespace orvo::monitor
