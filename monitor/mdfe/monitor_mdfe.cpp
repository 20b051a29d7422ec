#include "monitor/mdfe/monitor_mdfe.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/base.h"
#include "mdfe/config/mdfe_configuracoes.h"
#include "mdfe/manifestos.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/mdfe/damdfe_monitor.h"

namespace orvo::monitor {

TMonitorMDFe::TMonitorMDFe(TfrmOrvoNfeMonitor& monitor) : DAMDFE(CriarDAMDFE()), FMonitor(monitor) {
  DAMDFE->PastaPrograma = PastaDoPrograma();
  // Prints go to the printer until the settings ask for a preview (the report component's own
  // default is a preview).
  DAMDFE->MostraPreview = false;
  ComponenteMDFe->SetDAMDFE(DAMDFE.get());
  // The MDF-e document kinds a parameter or a console choice may carry load into the component.
  orvo::mdfe::TOrvoMDFe& mdfe = *ComponenteMDFe;
  monitor.RegistrarCarregadorDFe(
      TDFeCarregar::tDFeMDFe,
      {[&mdfe](const std::string& xml) { return mdfe.Manifestos().LoadFromString(xml, false); },
       [&mdfe](const std::string& arquivo) { return mdfe.Manifestos().LoadFromFile(arquivo, false); },
       [&mdfe] { return mdfe.Manifestos().Count(); }});
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeEventoMDFe,
                                 {[&mdfe](const std::string& xml) { return mdfe.EventoMDFe().LerXMLFromString(xml); },
                                  [&mdfe](const std::string& arquivo) { return mdfe.EventoMDFe().LerXML(arquivo); },
                                  [&mdfe] { return mdfe.EventoMDFe().Evento.Count(); }});
}

TMonitorMDFe::~TMonitorMDFe() {
  // The link runs both ways: undone before either goes.
  ComponenteMDFe->SetDAMDFE(nullptr);
}

void TMonitorMDFe::AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& /*ini*/) {
  orvo::mdfe::TConfiguracoesMDFe& conf = ComponenteMDFe->Configuracoes();
  const TControlesConfiguracao& controles = FMonitor.Controles;
  switch (etapa) {
    case TEtapaConfiguracao::DANFE: DAMDFE->MostraPreview = controles.cbxMostrarPreview; break;
    case TEtapaConfiguracao::Margens: {
      // A margin of 0 keeps the printer's own; one that is not a number ends the load.
      const std::initializer_list<std::pair<const std::string*, double*>> margens = {
          {&controles.edtMargemInf, &DAMDFE->MargemInferior},
          {&controles.edtMargemSup, &DAMDFE->MargemSuperior},
          {&controles.edtMargemDir, &DAMDFE->MargemDireita},
          {&controles.edtMargemEsq, &DAMDFE->MargemEsquerda}};
      for (const auto& [campo, margem] : margens) {
        const double valor = MargemEmMilimetros(*campo);
        if (valor != 0) *margem = valor;
      }
      break;
    }
    case TEtapaConfiguracao::Impressoras: DAMDFE->SetPathPDF(TfrmOrvoNfeMonitor::PastaDocumentos() + "/PDF"); break;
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
