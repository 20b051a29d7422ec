#include "monitor/nfe/comando_nfe.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <system_error>

#include "foundation/base.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/comandos_gerais.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/acoes_teste_nfe.h"
#include "monitor/nfe/comandos_nfe_config.h"
#include "monitor/nfe/comandos_nfe_consulta.h"
#include "monitor/nfe/comandos_nfe_envio.h"
#include "monitor/nfe/comandos_nfe_impressao.h"
#include "monitor/nfe/email_documento.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/reports/danfce_fortes.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;

using TOperacaoNFe = bool (*)(TOrvoNFeCTeCmd&, TfrmOrvoNfeMonitor&);

struct TRota {
  std::array<std::string_view, 6> nomes;  // unused places stay empty
  TOperacaoNFe operacao;
};

// The routing table, compared in this order; the first name that equals the method wins.
const TRota kRotas[] = {
    {{"statusservico"}, ComandoStatusServico},
    {{"pesquisarnfes", "pesquisarnfe"}, ComandoPesquisarNFes},
    {{"baixarxml", "downloadxml"}, ComandoBaixarXML},
    {{"manifestarnfe"}, ComandoManifestarNFe},
    {{"validarnfe"}, ExecutarComandoConfiguracaoNFe},
    {{"assinarnfe"}, ExecutarComandoConfiguracaoNFe},
    {{"consultarnfe"}, ComandoConsultarNFe},
    {{"consultarnfexml"}, ComandoConsultarNFeXML},
    {{"cancelarnfe"}, ComandoCancelarNFe},
    {{"imprimircancelamento"}, ComandoImprimirCancelamento},
    {{"imprimirdanfe"}, ComandoImprimirDANFe},
    {{"imprimirdanfepdf"}, ComandoImprimirDANFePDF},
    {{"imprimirinutilizacao"}, ComandoImprimirInutilizacao},
    {{"imprimirevento"}, ComandoImprimirEvento},
    {{"imprimireventopdf"}, ComandoImprimirEventoPDF},
    {{"inutilizarnfe"}, ComandoInutilizarNFe},
    {{"enviarnfe"}, ExecutarEnviarNFe},
    {{"recibonfe"}, ExecutarReciboNFe},
    {{"consultacadastro"}, ComandoConsultaCadastro},
    {{"vernfe"}, ComandoVerNFe},
    {{"criarnfe", "criarenviarnfe", "criarnfesefaz", "criarenviarnfesefaz", "adicionarnfe", "adicionarnfesefaz"},
     ExecutarCriarEnviarNFe},
    {{"enviarlotenfe", "enviardpecnfe"}, ExecutarCriarEnviarNFe},
    {{"enviarevento", "cartadecorrecao"}, ComandoEnviarEvento},
    {{"enviaremail"}, ComandoEnviarEmail},
    {{"enviaremailevento"}, ComandoEnviarEmailEvento},
    {{"setcertificado", "setambiente", "setformaemissao", "setversaodf", "setmodelodf"}, ExecutarComandoConfiguracaoNFe},
    {{"settoken", "setidtoken", "lernfe", "nfetotxt", "savetofile", "loadfromfile"}, ExecutarComandoConfiguracaoNFe},
    {{"arquivoxml", "fileexists", "certificadodatavencimento", "datavencimentocertificado", "cnpjcertificado"},
     ExecutarComandoConfiguracaoNFe},
    {{"lerini", "gerarchave", "imprimirrelatorio"}, ExecutarComandoConfiguracaoNFe},
    {{"restaurar", "ocultar", "encerrarmonitor", "ativo", "versao", "versaonome"}, ExecutarComandoGeral},
};

}  // namespace

void ExecutarComandoNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string& metodo = cmd.Metodo();
  for (const TRota& rota : kRotas) {
    if (std::find(rota.nomes.begin(), rota.nomes.end(), metodo) != rota.nomes.end() && !metodo.empty()) {
      // The monitor's general commands (status, version, window, closing) only answer or set
      // the monitor's own state and never change the working folder: they need no guard.
      if (rota.operacao == ExecutarComandoGeral) {
        rota.operacao(cmd, monitor);
        return;
      }
      TGuardaPastaDeTrabalho guarda;
      rota.operacao(cmd, monitor);
      return;
    }
  }
  // The closing words answer here too (ExecutarComandoGeral knows them).
  if (!ExecutarComandoGeral(cmd, monitor)) {
    // A command of an object the monitor has none of ("ECF.Ativar") reaches here as an NF-e method
    // the shell named "NFE.ECF.Ativar": it is refused as it came.
    const std::string& comando = cmd.Comando();
    const bool outro_objeto = cmd.Metodo().find('.') != std::string::npos && comando.size() > 4;
    throw orvo::foundation::EOrvoException("Comando inválido (" + (outro_objeto ? comando.substr(4) : comando) + ")");
  }
}

void RegistrarComandoNFe(TfrmOrvoNfeMonitor& monitor) {
  monitor.AdicionarParte(std::make_unique<TMonitorNFe>(monitor));
  // The console's test actions of the NF-e component and of the monthly archive.
  AdicionarAcoesTesteNFe(monitor);
  // The e-mails of the other handlers fill their placeholders with the document held here.
  monitor.PreencherCamposEmail = [&monitor](const std::string& modelo) { return SubstituirCamposEmail(modelo, monitor); };
  monitor.RegistrarExecutor("NFE", [&monitor](TOrvoNFeCTeCmd& cmd) { ExecutarComandoNFe(cmd, monitor); });
}

void RegistrarManipuladorNFe(TfrmOrvoNfeMonitor& monitor) {
  RegistrarComandoNFe(monitor);
  TMonitorNFe& parte = ParteNFe(monitor);
  // The NF-e DANFE printer, kept for the whole run and attached to the NF-e component (the
  // print commands print through it); it works in the monitor's program folder (bare PDF
  // names and the default PDF folder), not in the folder of the program's file.
  auto danfe = std::make_unique<orvo::reports::TOrvoNFeDANFeRL>();
  danfe->PastaPrograma = PastaDoPrograma();
  // Prints go to the printer; a command asks for a preview with its own parameter. (The
  // report component's own default is a preview, which would keep every DANFE off paper.)
  danfe->MostraPreview = false;
  parte.OrvoNFeDANFeRL1 = std::move(danfe);
  // A component made later takes this printer at its making.
  if (orvo::nfe::TOrvoNFe* nfe = parte.ComponenteNFe.SeCriado()) nfe->SetDANFE(parte.OrvoNFeDANFeRL1.get());
  // The NFC-e receipt printer the create-and-send commands print authorised NFC-e with. It
  // prints too: the monitor has no screen to show a preview on.
  auto danfce = std::make_unique<orvo::reports::TOrvoNFeDANFCeFortes>();
  danfce->PastaPrograma = PastaDoPrograma();
  danfce->MostraPreview = false;
  parte.OrvoNFeDANFCeFortes1 = std::move(danfce);
}

std::string ResolverArquivoDocumento(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  return ResolverArquivoDocumento(parametro, ParteNFe(monitor).ConfiguracoesNFe().Arquivos().PathSalvar());
}

void UsarPastaLogsSeNaoSalva(TfrmOrvoNfeMonitor& monitor) {
  UsarPastaLogsSeNaoSalva(ParteNFe(monitor).ConfiguracoesNFe());
}

}  // namespace orvo::monitor
