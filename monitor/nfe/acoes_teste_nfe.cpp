// monitor/nfe/acoes_teste_nfe.cpp — the console's test actions of the NF-e component and of
// the monthly fiscal archive.
#include "monitor/nfe/acoes_teste_nfe.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/do_nfp.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/nfe_web_services.h"
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/variant.h"

namespace orvo::monitor {

namespace {

using TTipo = TPerguntaAcao::TTipo;
using TRespostas = std::vector<std::string>;

orvo::nfe::TOrvoNFe& NFe(TfrmOrvoNfeMonitor& m) { return *ParteNFe(m).ComponenteNFe; }
orvo::nfe::TWebServices& Clientes(TfrmOrvoNfeMonitor& m) { return ParteNFe(m).ComponenteNFe->WebServices(); }

// An NF-e file of the server, the dialog starting in the component's save folder.
TPerguntaAcao ArquivoNFe(const char* padrao) {
  return PerguntaArquivo("Selecione a NFE", padrao, "Arquivos NFE (*-nfe.XML)|*-nfe.XML",
                         [](TfrmOrvoNfeMonitor& m) { return ParteNFe(m).ConfiguracoesNFe().Arquivos().PathSalvar(); });
}

TPerguntaAcao Texto(const std::string& titulo, const std::string& prompt, const std::string& padrao = "") {
  return PerguntaTexto(titulo, prompt, padrao);
}

// The chosen file alone in the component's list. A file that does not load as an NF-e is
// reported with the loader's message instead of leaving the list empty.
void CarregarNFe(TfrmOrvoNfeMonitor& m, const std::string& arquivo) {
  NFe(m).NotasFiscais().Clear();
  std::string caminho;
  m.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeNFe);
}

// The status and query actions report a failure as a plain error with the same message.
template <class Passo>
void ComErroSimples(Passo passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

// ---- NF-e ---------------------------------------------------------------------------------------

TResultadoAcao StatusServico(TfrmOrvoNfeMonitor& m, const TRespostas&) {
  ComErroSimples([&] {
    orvo::nfe::TNFeStatusServico& status = Clientes(m).StatusServico();
    status.Executar();
    m.ExibirResposta(status.xMotivo);
  });
  return {};
}

TResultadoAcao ConsultarNFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  ComErroSimples([&] {
    Clientes(m).Enviar().Sincrono = false;
    CarregarNFe(m, r[0]);
    NFe(m).Consultar();
    m.ExibirResposta(Clientes(m).Consulta().RetWS());
  });
  return {};
}

// Answers: the NF-e file, the event batch's identifier, the justification.
TResultadoAcao CancelarNFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  Clientes(m).Enviar().Sincrono = false;
  CarregarNFe(m, r[0]);
  NFe(m).Consultar();
  m.ExibirResposta(Clientes(m).Consulta().RetWS());

  orvo::nfe::TEventoNFe& lote = NFe(m).EventoNFe();
  lote.Evento.Clear();
  lote.idLote = InteiroDaResposta(r[1], "Identificador de controle do Lote de envio do Evento");
  // Key, author and protocol come from the loaded document when the batch is sent.
  orvo::nfe::TInfEvento& evento = lote.Evento.New()->InfEvento;
  evento.dhEvento = orvo::rtl::Now();
  evento.tpEvento = orvo::dfe::TOrvoTipoEvento::teCancelamento;
  evento.detEvento.xJust = r[2];
  NFe(m).EnviarEvento(lote.idLote);
  m.ExibirResposta(Clientes(m).EnvEvento().RetWS());
  return {};
}

// Answers: CNPJ, year, model, series, first number, last number, justification.
TResultadoAcao InutilizarNFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const TFaixaInutilizacao faixa = FaixaInutilizacao(r);
  Clientes(m).Inutiliza(r[0], r[6], faixa.Ano, faixa.Modelo, faixa.Serie, faixa.Inicial, faixa.Final);
  m.ExibirResposta(Clientes(m).Inutilizacao().RetWS());
  return {};
}

// Answers: the batch number, the NF-e file. Sent for later processing, printed when confirmed.
TResultadoAcao EnviarNFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  const int32_t lote = InteiroDaResposta(r[0], "Numero do Lote");
  CarregarNFe(m, r[1]);
  NFe(m).Enviar(static_cast<int64_t>(lote), true, false);
  m.ExibirResposta(Clientes(m).Retorno().RetWS());
  return {};
}

TResultadoAcao ImprimirNFe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarNFe(m, r[0]);
  ParteNFe(m).ConfiguraDANFe();
  NFe(m).NotasFiscais().Imprimir();
  return {};
}

// The NFC-e receipt printer serves this print only: the DANFE linked before is linked again
// afterwards, so later NF-e prints keep their own form.
TResultadoAcao ImprimirNFCe(TfrmOrvoNfeMonitor& m, const TRespostas& r) {
  CarregarNFe(m, r[0]);
  orvo::nfe::TOrvoNFe& nfe = NFe(m);
  orvo::nfe::TOrvoDANFeNFeBase* anterior = nfe.DANFE();
  nfe.SetDANFE(ParteNFe(m).OrvoNFeDANFCeFortes1.get());
  orvo::rtl::ScopeExit religar([&]() noexcept { nfe.SetDANFE(anterior); });
  nfe.NotasFiscais().Imprimir();
  return {};
}

// ---- Monthly archive ------------------------------------------------------------------------------

const char* TituloDoModelo(int modelo) {
  switch (modelo) {
    case 55: return "Nota Fiscal Eletrônica";
    case 56: return "Nota Fiscal de Serviço Eletrônica";
    case 59: return "Cupom Fiscal Eletrônico - SAT";
    case 65: return "Nota Fiscal Consumidor Eletrônica";
    default: return "Arquivos Fiscais";
  }
}

// The month question: proposed the current month (MM/AAAA).
TPerguntaAcao PerguntaMes(int modelo) {
  TPerguntaAcao p = Texto(TituloDoModelo(modelo), "Informe o Mês/Ano (Ex. 01/2020):", MesDaData(orvo::rtl::Now()));
  p.PadraoAtual = [](TfrmOrvoNfeMonitor&) { return MesDaData(orvo::rtl::Now()); };
  return p;
}

TAcaoTeste RelatorioNFP(const char* id, const char* legenda, int modelo) {
  return {id, "tsNFP", legenda, {PerguntaMes(modelo)},
          [modelo](TfrmOrvoNfeMonitor& m, const TRespostas& r) {
            TResultadoAcao resultado;
            resultado.ArquivoPDF = ParteNFe(m).DoNFP->RelatorioNFP(modelo, r[0]);
            return resultado;
          }};
}

}  // namespace

TResultadoAcao CarregarLogNFP(TfrmOrvoNfeMonitor& monitor) {
  TResultadoAcao grade;
  grade.Colunas = {"id", "mesano", "datahora", "descricao", "status"};
  // Newest first by the order the rows were written: the date and time text (day first)
  // does not sort by time.
  for (const TLinhaBD& linha : monitor.AbrirBD().Consultar(
           "SELECT \"id\", \"mesano\", \"datahora\", \"descricao\", \"status\" FROM \"log\" ORDER BY \"id\" DESC")) {
    std::vector<std::string> celulas;
    for (const orvo::rtl::Variant& valor : linha) celulas.push_back(orvo::rtl::VarToStr(valor));
    grade.Linhas.push_back(std::move(celulas));
  }
  return grade;
}

void AdicionarAcoesTesteNFe(TfrmOrvoNfeMonitor& monitor) {
  std::vector<TAcaoTeste> acoes;
  // The NF-e buttons of the command panel (each also stands on the older test page).
  acoes.push_back({"btnStatusServ", "pComandos", "Status Serviço", {}, StatusServico});
  acoes.push_back({"btnConsultar", "pComandos", "Consultar NFe", {ArquivoNFe("*.*")}, ConsultarNFe});
  acoes.push_back({"btnCancNF", "pComandos", "Cancelamento NFe",
                   {ArquivoNFe("*.*"),
                    Texto("WebServices Eventos: Cancelamento", "Identificador de controle do Lote de envio do Evento",
                          "1"),
                    Texto("WebServices Cancelamento", "Justificativa")},
                   CancelarNFe});
  acoes.push_back(
      {"btnInutilizar", "pComandos", "Inutilizar NFe", PerguntasInutilizacao("WebServices Inutilização "), InutilizarNFe});
  acoes.push_back({"btnEnviar", "pComandos", "Enviar XML NFe",
                   {Texto("WebServices Enviar", "Numero do Lote"), ArquivoNFe("*-nfe.XML")}, EnviarNFe});
  acoes.push_back({"btnImprimir", "pComandos", "Imprimir NFe", {ArquivoNFe("*-nfe.XML")}, ImprimirNFe});
  acoes.push_back({"btnEnviarEmail", "pComandos", "Imprimir NFCe", {ArquivoNFe("*-nfe.XML")}, ImprimirNFCe});

  // The monthly archive's buttons of the page "NFP - Agendador/Logs".
  acoes.push_back(RelatorioNFP("btnEnviarNFP", "Relatorio - NFe", 55));
  acoes.push_back(RelatorioNFP("Button20", "Relatorio - NFCe", 65));
  acoes.push_back(RelatorioNFP("Button13", "Relatorio - SAT", 59));
  acoes.push_back(RelatorioNFP("Button21", "Relatorio - NFSe", 56));
  acoes.push_back({"Button19", "tsNFP", "Enviar NFP", {PerguntaMes(0)},
                   [](TfrmOrvoNfeMonitor& m, const TRespostas& r) {
                     ParteNFe(m).DoNFP->EnviarNFPManual(r[0]);
                     return TResultadoAcao{};
                   }});
  acoes.push_back({"Button22", "tsNFP", "Testar Envio NFP", {},
                   [](TfrmOrvoNfeMonitor&, const TRespostas&) { return TResultadoAcao{}; }});
  TPerguntaAcao fechado;
  fechado.Tipo = TTipo::SimNao;
  fechado.Prompt =
      "Deseja enviar o mês competência fechado? (caso não, será enviada a competência atual que pode ainda não "
      "estar encerrada)";
  acoes.push_back({"btnTestarNFP", "tsNFP", "Testar Envio", {fechado},
                   [](TfrmOrvoNfeMonitor& m, const TRespostas& r) {
                     ParteNFe(m).DoNFP->EnviarNFPAgendado(true, "teste", r[0] == "S");
                     return CarregarLogNFP(m);
                   }});
  acoes.push_back({"btnCarregarLog", "tsNFP", "Recarregar LOG", {},
                   [](TfrmOrvoNfeMonitor& m, const TRespostas&) { return CarregarLogNFP(m); }});

  AdicionarAcoesTeste(monitor, std::move(acoes));
}

}  // namespace orvo::monitor
