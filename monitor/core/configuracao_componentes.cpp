// monitor/core/configuracao_componentes.cpp — the steps of a configuration load that set the
// devices, the DACTE and CF-e receipt printers and the NFS-e components from the settings, the
// configuration of the NFS-e component the settings choose, and the steps the handlers' parts
// take in between.
#include <array>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::Trim;

// One library choice into an NFS-e component; nothing selected leaves the component's value.
void AplicarBibliotecaNFSe(const TControlesConfiguracao& c, IComponenteNFSe& nfse, TEscolhaBiblioteca escolha) {
  switch (escolha) {
    case TEscolhaBiblioteca::SSLLib:
      if (c.cbSSLLib >= 0) nfse.SetSSLLib(static_cast<orvo::dfe::TSSLLib>(c.cbSSLLib));
      break;
    case TEscolhaBiblioteca::SSLXmlSignLib:
      if (c.cbXmlSignLib >= 0) nfse.SetSSLXmlSignLib(static_cast<orvo::dfe::TSSLXmlSignLib>(c.cbXmlSignLib));
      break;
    case TEscolhaBiblioteca::SSLCryptLib:
      if (c.cbCryptLib >= 0) nfse.SetSSLCryptLib(static_cast<orvo::dfe::TSSLCryptLib>(c.cbCryptLib));
      break;
    case TEscolhaBiblioteca::SSLHttpLib:
      if (c.cbHttpLib >= 0) nfse.SetSSLHttpLib(static_cast<orvo::dfe::TSSLHttpLib>(c.cbHttpLib));
      break;
  }
}

// The order in which the configuration of an NFS-e component sets the four libraries.
constexpr std::array<TEscolhaBiblioteca, 4> kBibliotecasNFSe = {
    TEscolhaBiblioteca::SSLLib, TEscolhaBiblioteca::SSLCryptLib, TEscolhaBiblioteca::SSLHttpLib,
    TEscolhaBiblioteca::SSLXmlSignLib};

// The password goes on as the UTF-8 text the settings hold, as the NF-e component takes it.
TCertificadoNFSe CertificadoNFSe(const TControlesConfiguracao& c) {
  return {c.edtCaminho, c.edtSenha, c.edtNumSerie, orvo::rtl::Trim(c.edtArquivoCA)};
}

// The environment of the selected item (code = index + 1); nothing selected leaves the component's.
void AplicarAmbienteNFSe(const TControlesConfiguracao& c, IComponenteNFSe& nfse) {
  if (c.rdoAmbiente < 0) return;
  bool ok = false;
  const auto ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(c.rdoAmbiente + 1));
  if (ok) nfse.SetAmbiente(ambiente);
}

}  // namespace

void TfrmOrvoNfeMonitor::PreencherImpressoras() {
  FImpressorasInstaladas = ListarImpressoras ? ListarImpressoras() : std::vector<std::string>();
}

const std::vector<std::string>& TfrmOrvoNfeMonitor::ImpressorasInstaladas() {
  if (!FImpressorasInstaladas) PreencherImpressoras();
  return *FImpressorasInstaladas;
}

const std::vector<std::string>& TfrmOrvoNfeMonitor::PortasSeriais() {
  if (!FPortasSeriais) FPortasSeriais = AcharPortasSeriais ? AcharPortasSeriais() : std::vector<std::string>();
  return *FPortasSeriais;
}

void TfrmOrvoNfeMonitor::AplicarEtapa(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) {
  for (const auto& parte : FPartes) parte->AplicarConfiguracao(etapa, ini);
}

void TfrmOrvoNfeMonitor::AplicarLogos(const orvo::rtl::TMemIniFile& ini) {
  AplicarEtapa(TEtapaConfiguracao::Logos, ini);
  const std::string logo_cpe = Trim(Controles.edtLogoCpe);
  if (OrvoSATExtratoFortes1 && !logo_cpe.empty()) OrvoSATExtratoFortes1->CarregarLogo(logo_cpe);
}

void TfrmOrvoNfeMonitor::AplicarECF() {
  // A time-out that is not a number ends the load here, with or without a fiscal printer.
  const int32_t timeout = InteiroDoCampoDaChave(Controles.seTimeOut, "ECF", "Timeout");
  if (!OrvoECF1) return;
  const TControlesConfiguracao& c = Controles;
  const TBibliotecaBematech bematech{
      Trim(c.edtArquivoBemafi32), Trim(c.edtChaveK1),     Trim(c.edtChaveK2),        Trim(c.edtEcfRazaoSocial),
      Trim(c.edtEcfEndereco),     Trim(c.edtEcfNumero),   Trim(c.edtEcfComplemento), Trim(c.edtEcfBairro),
      Trim(c.edtEcfCidade),       Trim(c.edtEcfCEP),      Trim(c.edtEcfTelefone),    Trim(c.edtEcfFax),
      Trim(c.edtEcfContato),      Trim(c.edtEcfCodigoMunicipio)};
  auto aplicar = [this, modelo = c.cbxModelo, porta = c.cbxPortaTexto, timeout, bematech] {
    if (!OrvoECF1) return;
    OrvoECF1->SetModelo(modelo);
    OrvoECF1->SetPorta(porta);
    OrvoECF1->SetTimeOut(timeout);
    OrvoECF1->SetIntervaloAposComando(100);
    OrvoECF1->SetPaginaDeCodigo(0);
    OrvoECF1->SetBibliotecaBematech(bematech);
  };
  // A device action works the printer meanwhile (a reading waiting for a silent printer holds it
  // for as long as the printer's own time-outs): the printer takes this load's model, port and
  // time-out the moment the action is over, as the port map does, and the load goes on at once.
  // The next action takes them from the settings as it starts.
  if (EsperaDispositivo.Ocupado()) {
    EsperaDispositivo.AoTerminar([aplicar, this] {
      try {
        aplicar();
      } catch (const std::exception& e) {
        RegistrarAviso(std::string("Aviso: a impressora fiscal não tomou a configuração lida: ") + e.what());
      }
    });
    return;
  }
  aplicar();
}

void TfrmOrvoNfeMonitor::AplicarDACTe() {
  if (!OrvoCTeDACTeRL1) return;
  OrvoCTeDACTeRL1->VincularAoCTe();
  TAjustesDACTe ajustes;
  bool ok = false;
  const auto tipo = orvo::dfe::CodigoParaTipoImpressao(ok, std::to_string(Controles.rgTipoDanfe + 1));
  if (ok) ajustes.TipoDACTE = tipo;
  ajustes.Logo = Controles.edtLogoMarca;
  ajustes.Site = Controles.edtSiteEmpresa;
  ajustes.Email = Controles.edtEmailEmpresa;
  ajustes.MostraPreview = Controles.cbxMostrarPreview;
  ajustes.Impressora = Controles.cbxImpressora2;
  // The copies and margins read as the settings' check read them (a value that is none ends the
  // load there, naming its key); a blank copies field is one copy.
  ajustes.NumCopias = CopiasDaConfiguracao(Controles.edtNumCopia2, "Copias2");
  ajustes.MargemInferior = MargemEmMilimetros(Controles.edtMargemInf, "Margem");
  ajustes.MargemSuperior = MargemEmMilimetros(Controles.edtMargemSup, "MargemSup");
  ajustes.MargemDireita = MargemEmMilimetros(Controles.edtMargemDir, "MargemDir");
  ajustes.MargemEsquerda = MargemEmMilimetros(Controles.edtMargemEsq, "MargemEsq");
  // The PDF folder of the previous load: the folder settings are read after this step.
  ajustes.PathPDF = Controles.edtPathPDF;
  ajustes.MostraStatus = Controles.cbxMostraStatus;
  ajustes.ExpandeLogoMarca = Controles.cbxExpandirLogo;
  OrvoCTeDACTeRL1->Configurar(ajustes);
}

void TfrmOrvoNfeMonitor::AplicarCertificadoNFSe() {
  const int32_t tempo_limite = TempoLimiteWebService(Controles);
  if (OrvoNFSe1) {
    OrvoNFSe1->SetCertificados(CertificadoNFSe(Controles));
    OrvoNFSe1->SetTempoLimite(tempo_limite);
  }
  if (OrvoNFSeX1) {
    OrvoNFSeX1->SetCertificados(CertificadoNFSe(Controles));
    OrvoNFSeX1->SetTempoLimite(tempo_limite);
  }
}

void TfrmOrvoNfeMonitor::AplicarBibliotecas() {
  FBibliotecasNFSeX.reset();
  for (TEscolhaBiblioteca escolha : kOrdemDasBibliotecas) {
    for (const auto& parte : FPartes) parte->AplicarEscolhaBiblioteca(escolha);
    if (OrvoNFSe1) AplicarBibliotecaNFSe(Controles, *OrvoNFSe1, escolha);
    if (OrvoNFSeX1) AplicarBibliotecaNFSe(Controles, *OrvoNFSeX1, escolha);
  }
}

void TfrmOrvoNfeMonitor::AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) {
  FBibliotecasNFSeX.reset();
  for (const auto& parte : FPartes) parte->AplicarEscolhaBiblioteca(escolha);
  if (OrvoNFSe1) AplicarBibliotecaNFSe(Controles, *OrvoNFSe1, escolha);
  if (OrvoNFSeX1) AplicarBibliotecaNFSe(Controles, *OrvoNFSeX1, escolha);
}

void TfrmOrvoNfeMonitor::edtNumSerieChange() {
  for (const auto& parte : FPartes) parte->NumeroSerieAlterado();
  AplicarCertificadoNFSe();
}

void TfrmOrvoNfeMonitor::AplicarBalanca() {
  if (!Balanca) return;
  const std::string porta = Controles.edtPortaBalanca;
  if (porta.empty()) return;
  // An open scale on the same port goes on reading: reloading the settings never touches it.
  if (Balanca->Ativo() && porta == FPortaBalancaAplicada) return;
  // A new port: the scale is closed before the port changes, and opened on the new one.
  if (Balanca->Ativo()) Balanca->Desativar();
  Balanca->SetPorta(porta);
  FPortaBalancaAplicada = porta;
  try {
    Balanca->Ativar();
  } catch (const std::exception& e) {
    // The other settings stay applied; the scale is tried again by the next reading.
    const std::string aviso = "Aviso: a balança na porta " + porta + " não pôde ser aberta: " + e.what();
    FAvisosDaConfiguracao.push_back(aviso);
    RegistrarAviso(aviso);
  }
}

void TfrmOrvoNfeMonitor::ConfiguraComponenteNFSe() {
  const std::string pasta_documentos = PastaDocumentos();
  const std::string pasta_pdf = pasta_documentos + "/PDF";
  // A number of the section that does not read stops every NFS-e command before anything is sent
  // (a municipality code that is no number would be municipality 0, another city's provider).
  ConferirNumerosNFSe(orvo::rtl::TMemIniFile(OrvoNFeMonitorINI));
  const std::string codigo = Trim(Controles.edtCodCidade);
  int32_t municipio = 0;
  if (!codigo.empty() && (codigo.size() > 7 || !orvo::rtl::TryStrToInt(codigo, municipio) || municipio < 0))
    throw orvo::foundation::EOrvoException("[NFSe] CodMunicipio=\"" + codigo +
                                           "\": não é um código de município (o código IBGE, de 7 dígitos)");
  TPastasNFSe pastas;
  pastas.PathSchemas = Controles.edtSchemas;
  pastas.PathCan = pasta_documentos;
  pastas.PathGer = Controles.edtPathLogsNfse;
  pastas.PathNFSe = pasta_documentos;
  // The exchanges with the city hall go under the program folder, which the monitor's user can
  // write (the folder of an installed executable may not be, and is shared by every monitor
  // started from it).
  pastas.PathSalvar = PastaDoPrograma() + "Docs";

  if (Controles.UsarPadraoNac) {
    if (!OrvoNFSeX1) return;
    IComponenteNFSeX& nfse = *OrvoNFSeX1;
    nfse.Construir();
    nfse.SetCertificados(CertificadoNFSe(Controles));
    nfse.SetTempoLimite(TempoLimiteWebService(Controles));
    nfse.DescarregarCertificado();
    // This runs before every NFS-e command. Setting the libraries again tears down the
    // component's security objects, its HTTP connection with them, even for the same choice (an
    // SSLLib of its own resets the other three first): they are set again only when the choice
    // changed since this step last set them.
    const std::array<int32_t, 4> bibliotecas{Controles.cbSSLLib, Controles.cbCryptLib, Controles.cbHttpLib,
                                            Controles.cbXmlSignLib};
    if (FBibliotecasNFSeX != bibliotecas) {
      for (TEscolhaBiblioteca escolha : kBibliotecasNFSe) AplicarBibliotecaNFSe(Controles, nfse, escolha);
      FBibliotecasNFSeX = bibliotecas;
    }
    nfse.SetEmitenteWS({Controles.edtNFSeWSUsuario, Controles.edtNFSeWSSenha, Controles.edtNFSeWSChaveAcesso,
                        Controles.edtNFSeWSChaveAutoriz, Controles.edtNFSeWSFraseSecr});
    nfse.SetCNPJPrefeitura(Controles.edtNFSeCNPJPrefeitura);
    AplicarAmbienteNFSe(Controles, nfse);
    nfse.SetPastas(pastas);
    nfse.SetPathPDFDANFSe(pasta_pdf);
    if (nfse.TemDANFSe()) nfse.ConfigurarDANFSe({Controles.edtPrefeiLogo, std::nullopt, Controles.edtPrefeitura});
    nfse.SetLayoutProvedor();
    // Last: the municipality resolves the provider with everything above in place. A provider
    // the table names but no driver serves is said now, not as "no provider selected" later.
    nfse.SetCodigoMunicipio(municipio);
    if (const std::string indisponivel = nfse.ProvedorIndisponivel(); !indisponivel.empty())
      throw orvo::foundation::EOrvoException(indisponivel);
    return;
  }

  if (!OrvoNFSe1) return;
  IComponenteNFSeAntigo& nfse = *OrvoNFSe1;
  nfse.Construir();
  nfse.SetCertificados(CertificadoNFSe(Controles));
  nfse.SetTempoLimite(TempoLimiteWebService(Controles));
  for (TEscolhaBiblioteca escolha : kBibliotecasNFSe) AplicarBibliotecaNFSe(Controles, nfse, escolha);
  nfse.SetCodigoMunicipio(municipio);
  AplicarAmbienteNFSe(Controles, nfse);
  pastas.PathIniCidades = Controles.edtIniCfg;
  pastas.PathIniProvedor = Controles.edtIniProv;
  nfse.SetPastas(pastas);
  nfse.SetPathPDFDANFSe(pasta_pdf);
  // The RPS form carries the city-hall login but no access key: the settings' key, as the
  // multi-provider component reads it.
  nfse.SetChaveAcesso(Controles.edtNFSeWSChaveAcesso);
  nfse.SetCNPJPrefeitura(Controles.edtNFSeCNPJPrefeitura);
  // The layouts whose schemas take accented UTF-8 text keep the accents with the key off.
  nfse.SetRetirarAcentos(Controles.ckbRetirarAcentosNFSe);
  nfse.SetConfigMunicipio();
  if (nfse.TemDANFSe())
    nfse.ConfigurarDANFSe({Controles.edtPrefeiLogo, Controles.edtPrestLogo, Controles.edtPrefeitura});
}

}  // namespace orvo::monitor
