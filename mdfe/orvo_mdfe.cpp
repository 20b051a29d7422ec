// mdfe/orvo_mdfe.cpp
#include "mdfe/orvo_mdfe.h"

#include "dfe/dfe_web_services_base.h"
#include "dfe/dfe_util.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_damdfe_class.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/model/mdfe_classes.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

namespace {

constexpr const char* kModelo = "MDFe";

using dfe::VersaoComPonto;

}  // namespace

TOrvoMDFe::TOrvoMDFe(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFe(AOwner) {
  FManifestos = std::make_unique<TManifestos>(this);
  FEventoMDFe = std::make_unique<TEventoMDFe>();
  FWebServices = std::make_unique<TWebServices>(this);
}

TOrvoMDFe::~TOrvoMDFe() {
  // The printer and the other tied components are told while this one is whole.
  AvisarRemocao();
  FManifestos.reset();
  FEventoMDFe.reset();
  FWebServices.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoMDFe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesMDFe>(this);
}

void TOrvoMDFe::SetStatus(TStatusOrvoMDFe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

void TOrvoMDFe::SetDAMDFE(TOrvoMDFeDAMDFeClass* Value) {
  if (Value == FDAMDFE) return;
  TOrvoMDFeDAMDFeClass* anterior = FDAMDFE;
  if (FComponenteDAMDFE) RemoveFreeNotification(FComponenteDAMDFE);
  FDAMDFE = Value;
  FComponenteDAMDFE = Value;
  if (anterior && anterior->OrvoMDFe() == this) anterior->SetOrvoMDFe(nullptr);
  if (Value) {
    FreeNotification(Value);
    if (Value->OrvoMDFe() != this) Value->SetOrvoMDFe(this);
  }
}

void TOrvoMDFe::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  // Compared with the component noted at linking: a printer being destroyed can no longer
  // answer for itself.
  if (FDAMDFE && AComponent == FComponenteDAMDFE) {
    FDAMDFE = nullptr;
    FComponenteDAMDFE = nullptr;
  }
}

// ---- Model, layout and status codes -------------------------------------------------------------

std::string TOrvoMDFe::GetNomeModeloDFe() { return kModelo; }

std::string TOrvoMDFe::GetNameSpaceURI() { return kNamespaceMDFe; }

bool TOrvoMDFe::cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoMDFe::cStatProcessado(int AValue) {
  return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
}

bool TOrvoMDFe::cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

std::string TOrvoMDFe::SchemaDoServico(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutMDFe layout = ServicoParaLayOutMDFe(ok, NomeServico);
  return ok ? SchemaMDFeParaTexto(LayOutMDFeParaSchema(layout)) : SchemaMDFeParaTexto(TSchemaMDFe::schErro);
}

TSchemaMDFe TOrvoMDFe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infMDFe") != std::string::npos || AXML.find("<infEvento") == std::string::npos)
    return TSchemaMDFe::schMDFe;
  bool ok = false;
  const std::string tipo = rtl::Trim(foundation::TrechoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>"));
  switch (TextoParaTipoEventoMDFe(ok, tipo)) {
    case TOrvoTipoEvento::teCancelamento: return TSchemaMDFe::schevCancMDFe;
    case TOrvoTipoEvento::teEncerramento: return TSchemaMDFe::schevEncMDFe;
    default: return TSchemaMDFe::schevIncCondutorMDFe;
  }
}

TSchemaMDFe TOrvoMDFe::IdentificaSchemaModal(const std::string& AXML) {
  const std::string modal = rtl::Trim(foundation::TrechoEntreMarcas(AXML, "<infModal", "</infModal>"));
  if (modal.find("<rodo>") != std::string::npos) return TSchemaMDFe::schmdfeModalRodoviario;
  if (modal.find("<aereo>") != std::string::npos) return TSchemaMDFe::schmdfeModalAereo;
  if (modal.find("<aquav>") != std::string::npos) return TSchemaMDFe::schmdfeModalAquaviario;
  if (modal.find("<ferrov>") != std::string::npos) return TSchemaMDFe::schmdfeModalFerroviario;
  return TSchemaMDFe::schErro;
}

TSchemaMDFe TOrvoMDFe::IdentificaSchemaEvento(const std::string&) { return TSchemaMDFe::schErro; }

std::string TOrvoMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico) {
  const std::string nome = SchemaDoServico(LayOutMDFeParaServico(ALayOut));
  if (nome.empty()) return "";
  std::string arquivo;
  LocalizarSchema(nome, VersaoServico, arquivo);
  return arquivo;
}

std::string TOrvoMDFe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
  if (VersaoServico == 0) return "";
  return foundation::PastaComBarra(Configuracoes().Arquivos().PathSchemas()) +
         SchemaMDFeParaTexto(IdentificaSchemaModal(AXML)) + "_v" + VersaoComPonto(VersaoServico) + ".xsd";
}

std::string TOrvoMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico) {
  if (VersaoServico == 0) return "";
  return foundation::PastaComBarra(Configuracoes().Arquivos().PathSchemas()) + SchemaMDFeParaTexto(ASchemaEventoMDFe) +
         "_v" + VersaoComPonto(VersaoServico) + ".xsd";
}

std::string TOrvoMDFe::GerarChaveContingencia(const TMDFe&) { return ""; }

// ---- Service look-up ------------------------------------------------------------------------------

void TOrvoMDFe::LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL) {
  TConfiguracoesMDFe& conf = Configuracoes();
  Versao = VersaoMDFeParaNumero(conf.Geral().VersaoDF());
  URL.clear();
  dfe::TOrvoDFe::LerServicoDeParams(kModelo, conf.WebServices().UF(), conf.WebServices().Ambiente,
                                    LayOutMDFeParaServico(LayOutServico), Versao, URL);
}

std::string TOrvoMDFe::LerVersaoDeParams(TLayOutMDFe LayOutServico) {
  TConfiguracoesMDFe& conf = Configuracoes();
  const double versao =
      dfe::TOrvoDFe::LerVersaoDeParams(kModelo, conf.WebServices().UF(), conf.WebServices().Ambiente,
                                       LayOutMDFeParaServico(LayOutServico), VersaoMDFeParaNumero(conf.Geral().VersaoDF()));
  return VersaoComPonto(versao);
}

// ---- QR code and query page ---------------------------------------------------------------------

std::string TOrvoMDFe::GetURLQRCode(const TMDFe& FMDFe) {
  std::string url = LerURLDeParams(kModelo, foundation::CodigoParaSiglaUF(FMDFe.Ide.cUF), FMDFe.Ide.tpAmb,
                                   "URL-QRCode", 0);
  if (url.find('?') == std::string::npos) url += '?';
  const std::string chave = foundation::FiltrarDigitos(FMDFe.infMDFe.Id);
  std::string parametros = "chMDFe=" + chave + "&tpAmb=" + dfe::TipoAmbienteParaTexto(FMDFe.Ide.tpAmb);
  if (FMDFe.Ide.tpEmis == TOrvoTipoEmissao::teContingencia) {
    // The key's digits are ASCII: their bytes are the single-byte text signed.
    SSL().CarregarCertificadoSeNecessario();
    parametros += "&sign=" + SSL().CalcHash(chave, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url + parametros;
}

std::string TOrvoMDFe::GetURLConsulta(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double) {
  return LerURLDeParams(kModelo, foundation::CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-ConsultaMDFe", 0);
}

// ---- Services ----------------------------------------------------------------------------------

bool TOrvoMDFe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  FWebServices->Enviar().Clear();
  FWebServices->Retorno().Clear();
  const int quantidade = FManifestos->Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum MDF-e adicionado ao Lote");
  if (quantidade > 1)
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  FManifestos->Assinar();
  FManifestos->Validar();
  const bool resultado = FWebServices->Envia(ALote, ASincrono);
  if (Imprimir && FDAMDFE)
    for (int i = 0; i < FManifestos->Count(); ++i)
      if (FManifestos->Items(i)->Confirmado()) FManifestos->Items(i)->Imprimir();
  return resultado;
}

bool TOrvoMDFe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
  return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TOrvoMDFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (FManifestos->Count() == 0 && AChave.empty()) GerarException("ERRO: Nenhum MDF-e ou Chave Informada!");
  TMDFeConsulta& consulta = FWebServices->Consulta();
  if (!AChave.empty()) {
    FManifestos->Clear();
    consulta.SetMDFeChave(AChave);
    consulta.ExtrairEventos = AExtrairEventos;
    consulta.Executar();
  } else {
    for (int i = 0; i < FManifestos->Count(); ++i) {
      consulta.SetMDFeChave(FManifestos->Items(i)->NumID());
      consulta.ExtrairEventos = AExtrairEventos;
      consulta.Executar();
    }
  }
  return true;
}

bool TOrvoMDFe::EnviarEvento(int64_t idLote) {
  TMDFeEnvEvento& envio = FWebServices->EnvEvento();
  // No answer of an earlier send may stand for this one's, even when this one stops before it.
  envio.Clear();
  const int quantidade = FEventoMDFe->Evento.Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (quantidade > 1)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  envio.idLote = idLote;
  if (quantidade > 0) {
    TInfEvento& evento = FEventoMDFe->Evento.Items(0)->InfEvento;
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    evento.tpAmb = Configuracoes().WebServices().Ambiente;
    if (FManifestos->Count() > 0) {
      const std::string chave = foundation::FiltrarDigitos(evento.chMDFe);
      TManifesto* m = chave.empty() ? FManifestos->Items(0) : ManifestoDaChave(*FManifestos, chave);
      if (!m) GerarException("Não existe MDFe com a chave [" + chave + "] carregado");
      if (m) {
        if (rtl::Trim(evento.CNPJCPF).empty()) evento.CNPJCPF = m->MDFe().emit.CNPJCPF;
        if (chave.empty()) evento.chMDFe = m->NumID();
        if (evento.tpEvento == TOrvoTipoEvento::teCancelamento && rtl::Trim(evento.detEvento.nProt).empty()) {
          evento.detEvento.nProt = m->MDFe().procMDFe.nProt;
          if (rtl::Trim(evento.detEvento.nProt).empty()) {
            // The manifest carries no protocol: the authority tells it.
            TMDFeConsulta& consulta = FWebServices->Consulta();
            consulta.SetMDFeChave(evento.chMDFe);
            if (consulta.Executar())
              evento.detEvento.nProt = consulta.Protocolo();
            else
              GerarException(consulta.Msg());
          }
        }
      }
    }
  }
  const bool resultado = envio.Executar();
  if (!resultado) GerarException(envio.Msg());
  return resultado;
}

bool TOrvoMDFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (FManifestos->Count() == 0) GerarException("ERRO: Nenhum MDF-e Informado!");
  TMDFeConsulta& consulta = FWebServices->Consulta();
  for (int i = 0; i < FManifestos->Count(); ++i) {
    TManifesto& m = *FManifestos->Items(i);
    consulta.SetMDFeChave(m.NumID());
    if (!consulta.Executar()) throw foundation::EOrvoException(consulta.Msg());
    FEventoMDFe->Evento.Clear();
    TInfEvento& evento = FEventoMDFe->Evento.New()->InfEvento;
    evento.CNPJCPF = m.MDFe().emit.CNPJCPF;
    int32_t orgao = 0;
    if (!rtl::TryStrToInt(consulta.MDFeChave().substr(0, 2), orgao)) orgao = 0;
    evento.SetcOrgao(orgao);
    evento.dhEvento = dfe::AgoraNoFusoDoDFe(*this);
    evento.tpEvento = TOrvoTipoEvento::teCancelamento;
    evento.chMDFe = consulta.MDFeChave();
    evento.detEvento.nProt = consulta.Protocolo();
    evento.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception& e) {
      // The authority's reason for refusing the event; the failure itself when the event never
      // reached the authority.
      const std::string& motivo = FWebServices->EnvEvento().EventoRetorno().xMotivo;
      throw foundation::EOrvoException(motivo.empty() ? std::string(e.what()) : motivo);
    }
  }
  return true;
}

bool TOrvoMDFe::ConsultarMDFeNaoEnc(const std::string& ACNPJCPF) { return FWebServices->ConsultaMDFeNaoEnc(ACNPJCPF); }

bool TOrvoMDFe::DistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& AchMDFe,
                                const std::string& ANSU) {
  TDistribuicaoDFe& dist = FWebServices->DistribuicaoDFe();
  dist.CNPJCPF = ACNPJCPF;
  dist.ultNSU = AultNSU;
  dist.chMDFe = AchMDFe;
  dist.NSU = ANSU;
  const bool resultado = dist.Executar();
  if (!resultado) GerarException(dist.Msg());
  return resultado;
}

bool TOrvoMDFe::DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU) {
  return DistribuicaoDFe(ACNPJCPF, AultNSU, "", "");
}

bool TOrvoMDFe::DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU) {
  return DistribuicaoDFe(ACNPJCPF, "", "", ANSU);
}

bool TOrvoMDFe::DistribuicaoDFePorChaveMDFe(const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

// ---- Printing and mail ------------------------------------------------------------------------------

TOrvoMDFeDAMDFeClass& TOrvoMDFe::DAMDFEAssociado() const {
  if (!FDAMDFE) throw EOrvoMDFeException("Componente DAMDFE não associado.");
  return *FDAMDFE;
}

void TOrvoMDFe::ImprimirEvento() { DAMDFEAssociado().ImprimirEVENTO(nullptr); }

void TOrvoMDFe::ImprimirEventoPDF() { DAMDFEAssociado().ImprimirEVENTOPDF(nullptr); }

void TOrvoMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                            const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                            const std::string* StreamMDFe, const std::string& NomeArq,
                            const rtl::TStringList* sReplyTo, const rtl::TStringList* sBCC) {
  SetStatus(TStatusOrvoMDFe::stMDFeEmail);
  rtl::ScopeExit ocioso([this]() noexcept {
    try {
      SetStatus(TStatusOrvoMDFe::stMDFeIdle);
    } catch (...) {  // a failing status handler must not hide the mail's own outcome
    }
  });
  dfe::TOrvoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq, sReplyTo, sBCC);
}

void TOrvoMDFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                  const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                                  const rtl::TStringList* Anexos, const rtl::TStringList* sReplyTo) {
  rtl::TStringList anexos;
  if (Anexos) anexos.Assign(*Anexos);
  std::string xml;
  GravarStream(xml);
  ImprimirEventoPDF();
  anexos.Add(FDAMDFE->ArquivoPDF());
  const std::string id = FEventoMDFe->Evento.Count() > 0 ? FEventoMDFe->Evento.Items(0)->InfEvento.Id : "";
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, foundation::FiltrarDigitos(id) + "-procEventoMDFe.xml",
              sReplyTo, nullptr);
}

bool TOrvoMDFe::GravarStream(std::string& AStream) {
  if (FEventoMDFe->XmlEnvio.empty()) FEventoMDFe->GerarXml();
  // The message declares UTF-8: its bytes go into the stream as they are.
  AStream = FEventoMDFe->XmlEnvio;
  return true;
}

}  // namespace orvo::mdfe
