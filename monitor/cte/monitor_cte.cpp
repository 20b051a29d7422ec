// monitor/cte/monitor_cte.cpp — the CTE handler's part of the window: the CT-e component, its DACTE
// printer, the window's interfaces over them and the settings each load gives them.
#include "monitor/cte/monitor_cte.h"

#include <string>

#include "cte/conhecimentos.h"
#include "cte/config/cte_configuracoes.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_inut.h"
#include "cte/model/cte_classes.h"
#include "foundation/base.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/componentes_monitor.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/dacte_monitor.h"

namespace orvo::monitor {

namespace {

// The component's list as the document e-mail reads it.
class TConhecimentosDoMonitor : public IConhecimentosCTe {
 public:
  explicit TConhecimentosDoMonitor(TComponenteAdiado<orvo::cte::TOrvoCTe>& cte) : FCTe(cte) {}
  int Count() const override { return FCTe->Conhecimentos().Count(); }
  TDadosCTeEmail GetItem(int Index) const override {
    if (Index < 0 || Index >= Count())
      throw orvo::foundation::EOrvoException("Índice fora dos limites da lista (" + std::to_string(Index) + ")");
    const orvo::cte::TCTe& c = FCTe->Conhecimentos().Items(Index)->CTe();
    TDadosCTeEmail d;
    d.EmitCNPJ = c.emit.CNPJ;
    d.EmitIE = c.emit.IE;
    d.EmitxNome = c.emit.xNome;
    d.EmitxFant = c.emit.xFant;
    d.DestCNPJCPF = c.dest.CNPJCPF;
    d.DestIE = c.dest.IE;
    d.DestxNome = c.dest.xNome;
    d.nCT = c.ide.nCT;
    d.chCTe = c.procCTe.chCTe;
    return d;
  }

 private:
  TComponenteAdiado<orvo::cte::TOrvoCTe>& FCTe;
};

// The DACTE printer as a configuration load sets it.
class TImpressoraDACTeDoMonitor : public IImpressoraDACTe {
 public:
  TImpressoraDACTeDoMonitor(TComponenteAdiado<orvo::cte::TOrvoCTe>& cte, orvo::cte::TOrvoCTeDACTEClass& dacte)
      : FCTe(cte), FDACTe(dacte) {}
  void VincularAoCTe() override {
    orvo::cte::TOrvoCTeDACTEClass* dacte = &FDACTe;
    FCTe.Aplicar([dacte](orvo::cte::TOrvoCTe& cte) { cte.SetDACTE(dacte); });
  }
  void Configurar(const TAjustesDACTe& a) override {
    FDACTe.TipoDACTE = a.TipoDACTE;
    FDACTe.Logo = a.Logo;
    FDACTe.Site = a.Site;
    FDACTe.Email = a.Email;
    FDACTe.MostraPreview = a.MostraPreview;
    FDACTe.Impressora = a.Impressora;
    FDACTe.SetNumCopias(a.NumCopias);
    FDACTe.MargemInferior = a.MargemInferior;
    FDACTe.MargemSuperior = a.MargemSuperior;
    FDACTe.MargemDireita = a.MargemDireita;
    FDACTe.MargemEsquerda = a.MargemEsquerda;
    FDACTe.SetPathPDF(a.PathPDF);
    FDACTe.MostraStatus = a.MostraStatus;
    FDACTe.ExpandeLogoMarca = a.ExpandeLogoMarca;
  }

 private:
  TComponenteAdiado<orvo::cte::TOrvoCTe>& FCTe;
  orvo::cte::TOrvoCTeDACTEClass& FDACTe;
};

}  // namespace

TMonitorCTe::TMonitorCTe(TfrmOrvoNfeMonitor& monitor) : DACTe(CriarDACTe()), FMonitor(monitor) {
  orvo::cte::TOrvoCTeDACTeRL* dacte = DACTe.get();
  ComponenteCTe.AoCriar([dacte, &monitor](orvo::cte::TOrvoCTe& cte) {
    cte.SetDACTE(dacte);
    cte.OnGerarLog = [&monitor](const std::string& linha, bool& tratado) { monitor.OrvoCTe1GerarLog(linha, tratado); };
  });
  monitor.OrvoCTe1 = std::make_unique<TConhecimentosDoMonitor>(ComponenteCTe);
  monitor.OrvoCTeDACTeRL1 = std::make_unique<TImpressoraDACTeDoMonitor>(ComponenteCTe, *DACTe);
  // The CT-e document kinds a command parameter may carry load into the component.
  TComponenteAdiado<orvo::cte::TOrvoCTe>& cte = ComponenteCTe;
  monitor.RegistrarCarregadorDFe(
      TDFeCarregar::tDFeCTe,
      {[&cte](const std::string& xml) { return cte->Conhecimentos().LoadFromString(xml, false); },
       [&cte](const std::string& arquivo) { return cte->Conhecimentos().LoadFromFile(arquivo, false); },
       [&cte] { return cte->Conhecimentos().Count(); }});
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeEventoCTe,
                                 {[&cte](const std::string& xml) { return cte->EventoCTe().LerXMLFromString(xml); },
                                  [&cte](const std::string& arquivo) { return cte->EventoCTe().LerXML(arquivo); },
                                  [&cte] { return cte->EventoCTe().Evento.Count(); }});
  // The voiding request is one object from the start: it holds no count.
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeInutCTe,
                                 {[&cte](const std::string& xml) { return cte->InutCTe().LerXMLFromString(xml); },
                                  [&cte](const std::string& arquivo) { return cte->InutCTe().LerXML(arquivo); },
                                  {}});
}

TMonitorCTe::~TMonitorCTe() {
  // The window's interfaces outlive the part: they are let go first.
  FMonitor.OrvoCTe1.reset();
  FMonitor.OrvoCTeDACTeRL1.reset();
  if (orvo::cte::TOrvoCTe* cte = ComponenteCTe.SeCriado()) cte->SetDACTE(nullptr);
}

void TMonitorCTe::AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& /*ini*/) {
  using orvo::cte::TOrvoCTe;
  TControlesConfiguracao& controles = FMonitor.Controles;
  switch (etapa) {
    case TEtapaConfiguracao::Geral:
      ComponenteCTe.Aplicar([a = LerGeralDFe(controles)](TOrvoCTe& cte) { AplicarGeralDFe(a, cte.Configuracoes()); });
      break;
    case TEtapaConfiguracao::WebService: {
      TAjustesConexaoDFe a = LerConexaoDFe(controles);
      // A timing field left empty shows the component's own value: it is made for it.
      if (a.MostraTemposDoComponente())
        AplicarConexaoDFe(a, ComponenteCTe->Configuracoes(), &controles);
      else
        ComponenteCTe.Aplicar([a = std::move(a)](TOrvoCTe& cte) { AplicarConexaoDFe(a, cte.Configuracoes(), nullptr); });
      break;
    }
    case TEtapaConfiguracao::Arquivos:
      ComponenteCTe.Aplicar([documentos = TfrmOrvoNfeMonitor::PastaDocumentos()](TOrvoCTe& cte) {
        auto& arquivos = cte.Configuracoes().Arquivos();
        arquivos.PathCTe = documentos;
        arquivos.PathEvento = documentos;
        arquivos.PathInu = documentos;
        arquivos.Salvar = true;
        arquivos.SetSepararPorMes(true);
        arquivos.AdicionarLiteral = true;
        arquivos.EmissaoPathCTe = true;
        // Each registered event is kept as its own processed event, as the NF-e's are.
        arquivos.SalvarEvento = true;
        arquivos.SepararPorCNPJ = false;
        arquivos.SepararPorModelo = false;
        arquivos.SalvarApenasCTeProcessados = false;
      });
      break;
    case TEtapaConfiguracao::Certificado:
      ComponenteCTe.Aplicar(
          [a = LerCertificadoDFe(controles)](TOrvoCTe& cte) { AplicarCertificadoDFe(a, cte.Configuracoes()); });
      break;
    case TEtapaConfiguracao::Schemas:
      ComponenteCTe.Aplicar([pasta = PastaDoPrograma() + "schemas"](TOrvoCTe& cte) {
        cte.Configuracoes().Arquivos().SetPathSchemas(pasta);
      });
      break;
    default: break;
  }
}

void TMonitorCTe::AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) {
  const TAjusteBibliotecaDFe a = LerBibliotecaDFe(FMonitor.Controles, escolha);
  // A library this build lacks is refused by the component, made for it, at this very step.
  if (a.SemRecusa())
    ComponenteCTe.Aplicar([a](orvo::cte::TOrvoCTe& cte) { AplicarBibliotecaDFe(a, cte.Configuracoes()); });
  else
    AplicarBibliotecaDFe(a, ComponenteCTe->Configuracoes());
}

void TMonitorCTe::NumeroSerieAlterado() {
  ComponenteCTe.Aplicar([serie = FMonitor.Controles.edtNumSerie](orvo::cte::TOrvoCTe& cte) {
    cte.Configuracoes().Certificados().SetNumeroSerie(serie);
  });
}

TMonitorCTe& ParteCTe(const TfrmOrvoNfeMonitor& monitor) {
  TMonitorCTe* parte = monitor.Parte<TMonitorCTe>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente CT-e não registrado no monitor");
  return *parte;
}

}  // namespace orvo::monitor
