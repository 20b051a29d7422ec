#include "monitor/mdfe/monitor_mdfe.h"

#include "foundation/base.h"
#include "mdfe/config/mdfe_configuracoes.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"

namespace orvo::monitor {

TMonitorMDFe::TMonitorMDFe(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {}

void TMonitorMDFe::AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& /*ini*/) {
  orvo::mdfe::TConfiguracoesMDFe& conf = ComponenteMDFe->Configuracoes();
  switch (etapa) {
    case TEtapaConfiguracao::Geral: AplicarGeralDFe(FMonitor.Controles, conf); break;
    case TEtapaConfiguracao::WebService: AplicarConexaoDFe(FMonitor.Controles, conf); break;
    case TEtapaConfiguracao::Arquivos: {
      auto& arquivos = conf.Arquivos();
      const std::string documentos = TfrmOrvoNfeMonitor::PastaDocumentos();
      arquivos.PathMDFe = documentos;
      arquivos.PathEvento = documentos;
      arquivos.Salvar = true;
      arquivos.SetSepararPorMes(true);
      arquivos.EmissaoPathMDFe = true;
      arquivos.SepararPorModelo = false;
      arquivos.SepararPorCNPJ = false;
      arquivos.AdicionarLiteral = false;
      break;
    }
    case TEtapaConfiguracao::Certificado: AplicarCertificadoDFe(FMonitor.Controles, conf); break;
    case TEtapaConfiguracao::Schemas: conf.Arquivos().SetPathSchemas(PastaDoPrograma() + "schemas"); break;
    default: break;
  }
}

void TMonitorMDFe::AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) {
  AplicarBibliotecaDFe(FMonitor.Controles, ComponenteMDFe->Configuracoes(), escolha);
}

void TMonitorMDFe::NumeroSerieAlterado() {
  ComponenteMDFe->Configuracoes().Certificados().SetNumeroSerie(FMonitor.Controles.edtNumSerie);
}

TMonitorMDFe& ParteMDFe(const TfrmOrvoNfeMonitor& monitor) {
  TMonitorMDFe* parte = monitor.Parte<TMonitorMDFe>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente MDF-e não registrado no monitor");
  return *parte;
}

}  // namespace orvo::monitor
