#include "monitor/mdfe/monitor_mdfe.h"

#include <initializer_list>
#include <string>
#include <tuple>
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
  orvo::mdfe::TOrvoMDFeDAMDFeClass* damdfe = DAMDFE.get();
  ComponenteMDFe.AoCriar([damdfe](orvo::mdfe::TOrvoMDFe& mdfe) { mdfe.SetDAMDFE(damdfe); });
  // The MDF-e document kinds a parameter or a console choice may carry load into the component.
  TComponenteAdiado<orvo::mdfe::TOrvoMDFe>& mdfe = ComponenteMDFe;
  monitor.RegistrarCarregadorDFe(
      TDFeCarregar::tDFeMDFe,
      {[&mdfe](const std::string& xml) { return mdfe->Manifestos().LoadFromString(xml, false); },
       [&mdfe](const std::string& arquivo) { return mdfe->Manifestos().LoadFromFile(arquivo, false); },
       [&mdfe] { return mdfe->Manifestos().Count(); }});
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeEventoMDFe,
                                 {[&mdfe](const std::string& xml) { return mdfe->EventoMDFe().LerXMLFromString(xml); },
                                  [&mdfe](const std::string& arquivo) { return mdfe->EventoMDFe().LerXML(arquivo); },
                                  [&mdfe] { return mdfe->EventoMDFe().Evento.Count(); }});
}

TMonitorMDFe::~TMonitorMDFe() {
  // The link runs both ways: undone before either goes.
  if (orvo::mdfe::TOrvoMDFe* mdfe = ComponenteMDFe.SeCriado()) mdfe->SetDAMDFE(nullptr);
}

void TMonitorMDFe::AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& /*ini*/) {
  using orvo::mdfe::TOrvoMDFe;
  TControlesConfiguracao& controles = FMonitor.Controles;
  switch (etapa) {
    case TEtapaConfiguracao::DANFE: DAMDFE->MostraPreview = controles.cbxMostrarPreview; break;
    case TEtapaConfiguracao::Margens: {
      // A margin of 0 keeps the printer's own; one that is not a number ends the load.
      const std::initializer_list<std::tuple<const std::string*, const char*, double*>> margens = {
          {&controles.edtMargemInf, "Margem", &DAMDFE->MargemInferior},
          {&controles.edtMargemSup, "MargemSup", &DAMDFE->MargemSuperior},
          {&controles.edtMargemDir, "MargemDir", &DAMDFE->MargemDireita},
          {&controles.edtMargemEsq, "MargemEsq", &DAMDFE->MargemEsquerda}};
      for (const auto& [campo, chave, margem] : margens) {
        const double valor = MargemEmMilimetros(*campo, chave);
        if (valor != 0) *margem = valor;
      }
      break;
    }
    case TEtapaConfiguracao::Impressoras: DAMDFE->SetPathPDF(TfrmOrvoNfeMonitor::PastaDocumentos() + "/PDF"); break;
    case TEtapaConfiguracao::Geral:
      ComponenteMDFe.Aplicar([a = LerGeralDFe(controles)](TOrvoMDFe& mdfe) { AplicarGeralDFe(a, mdfe.Configuracoes()); });
      break;
    case TEtapaConfiguracao::WebService: {
      TAjustesConexaoDFe a = LerConexaoDFe(controles);
      // A timing field left empty shows the component's own value: it is made for it.
      if (a.MostraTemposDoComponente())
        AplicarConexaoDFe(a, ComponenteMDFe->Configuracoes(), &controles);
      else
        ComponenteMDFe.Aplicar(
            [a = std::move(a)](TOrvoMDFe& mdfe) { AplicarConexaoDFe(a, mdfe.Configuracoes(), nullptr); });
      break;
    }
    case TEtapaConfiguracao::Arquivos:
      ComponenteMDFe.Aplicar([documentos = TfrmOrvoNfeMonitor::PastaDocumentos()](TOrvoMDFe& mdfe) {
        auto& arquivos = mdfe.Configuracoes().Arquivos();
        arquivos.PathMDFe = documentos;
        arquivos.PathEvento = documentos;
        arquivos.Salvar = true;
        arquivos.SetSepararPorMes(true);
        arquivos.EmissaoPathMDFe = true;
        // Each registered event is kept as its own processed event, as the NF-e's are.
        arquivos.SalvarEvento = true;
        arquivos.SepararPorModelo = false;
        arquivos.SepararPorCNPJ = false;
        arquivos.AdicionarLiteral = false;
      });
      break;
    case TEtapaConfiguracao::Certificado:
      ComponenteMDFe.Aplicar(
          [a = LerCertificadoDFe(controles)](TOrvoMDFe& mdfe) { AplicarCertificadoDFe(a, mdfe.Configuracoes()); });
      break;
    case TEtapaConfiguracao::Schemas:
      ComponenteMDFe.Aplicar([pasta = PastaDoPrograma() + "schemas"](TOrvoMDFe& mdfe) {
        mdfe.Configuracoes().Arquivos().SetPathSchemas(pasta);
      });
      break;
    default: break;
  }
}

void TMonitorMDFe::AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) {
  const TAjusteBibliotecaDFe a = LerBibliotecaDFe(FMonitor.Controles, escolha);
  // A library this build lacks is refused by the component, made for it, at this very step.
  if (a.SemRecusa())
    ComponenteMDFe.Aplicar([a](orvo::mdfe::TOrvoMDFe& mdfe) { AplicarBibliotecaDFe(a, mdfe.Configuracoes()); });
  else
    AplicarBibliotecaDFe(a, ComponenteMDFe->Configuracoes());
}

void TMonitorMDFe::NumeroSerieAlterado() {
  ComponenteMDFe.Aplicar([serie = FMonitor.Controles.edtNumSerie](orvo::mdfe::TOrvoMDFe& mdfe) {
    mdfe.Configuracoes().Certificados().SetNumeroSerie(serie);
  });
}

TMonitorMDFe& ParteMDFe(const TfrmOrvoNfeMonitor& monitor) {
  TMonitorMDFe* parte = monitor.Parte<TMonitorMDFe>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente MDF-e não registrado no monitor");
  return *parte;
}

}  // namespace orvo::monitor
