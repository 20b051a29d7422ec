// monitor/core/acoes_teste.cpp — the questions every family's test actions ask, and their list.
#include "monitor/core/acoes_teste.h"

#include <stdexcept>
#include <utility>

#include "dfe/dfe_web_service.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

TPerguntaAcao PerguntaTexto(const std::string& titulo, const std::string& prompt, const std::string& padrao) {
  TPerguntaAcao p;
  p.Titulo = titulo;
  p.Prompt = prompt;
  p.Padrao = padrao;
  return p;
}

TPerguntaAcao PerguntaArquivo(const std::string& titulo, const std::string& padrao, const std::string& tipo,
                              std::function<std::string(TfrmOrvoNfeMonitor&)> pasta) {
  TPerguntaAcao p;
  p.Tipo = TPerguntaAcao::TTipo::Arquivo;
  p.Titulo = titulo;
  p.Padrao = padrao;
  p.Filtro = tipo + "|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  p.PastaInicial = std::move(pasta);
  return p;
}

std::vector<TPerguntaAcao> PerguntasInutilizacao(const std::string& titulo) {
  std::vector<TPerguntaAcao> perguntas;
  for (const char* campo : {"CNPJ", "Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"})
    perguntas.push_back(PerguntaTexto(titulo, campo));
  return perguntas;
}

int32_t InteiroDaResposta(const std::string& resposta, const std::string& pergunta) {
  return orvo::foundation::InteiroDoParametro(resposta, pergunta);
}

TFaixaInutilizacao FaixaInutilizacao(const std::vector<std::string>& r) {
  if (r.size() < 6) throw std::invalid_argument("A inutilização espera 7 respostas.");
  return {InteiroDaResposta(r[1], "Ano"), InteiroDaResposta(r[2], "Modelo"), InteiroDaResposta(r[3], "Serie"),
          InteiroDaResposta(r[4], "Número Inicial"), InteiroDaResposta(r[5], "Número Final")};
}

void ExibirRetornoDoServico(TfrmOrvoNfeMonitor& monitor, const orvo::dfe::TDFeWebService& servico) {
  if (servico.RetWS().empty())
    throw orvo::foundation::EOrvoException(servico.Msg().empty() ? "O serviço não respondeu" : servico.Msg());
  monitor.ExibirResposta(servico.RetWS());
}

void AdicionarAcoesTeste(TfrmOrvoNfeMonitor& monitor, std::vector<TAcaoTeste> acoes) {
  for (TAcaoTeste& acao : acoes) {
    acao.Executar = [executar = std::move(acao.Executar), perguntas = acao.Perguntas.size()](
                        TfrmOrvoNfeMonitor& m, const std::vector<std::string>& r) {
      if (r.size() < perguntas)
        throw std::invalid_argument("A ação espera " + std::to_string(perguntas) + " respostas e recebeu " +
                                    std::to_string(r.size()) + ".");
      // The answer pane shows this action's outcome alone, never the last command's.
      m.mResp.Clear();
      return executar(m, r);
    };
    monitor.Acoes.push_back(std::move(acao));
  }
}

}  // namespace orvo::monitor
