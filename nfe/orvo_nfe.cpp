#include "nfe/orvo_nfe.h"

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_filesio.h"
#include "nfe/danfe_nfe_base.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/mensagens_comum.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_web_services.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

TCartaCorrecao::TCartaCorrecao() : FCCe(std::make_unique<TEventoNFe>()) {}

TCartaCorrecao::~TCartaCorrecao() = default;

TOrvoNFe::TOrvoNFe(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFe(AOwner) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  FCartaCorrecao = std::make_unique<TCartaCorrecao>();
  FEventoNFe = std::make_unique<TEventoNFe>();
  FInutNFe = std::make_unique<TinutNFe>();
  FWebServices = std::make_unique<TWebServices>(this);
}

TOrvoNFe::~TOrvoNFe() {
  // The printer and the other tied components are told while this one is whole.
  AvisarRemocao();
  if (FDANFE) FDANFE->SetOrvoNFe(nullptr);
  FNotasFiscais.reset();
  FCartaCorrecao.reset();
  FEventoNFe.reset();
  FInutNFe.reset();
  FWebServices.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoNFe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFe>(this);
}

void TOrvoNFe::SetStatus(TStatusOrvoNFe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

void TOrvoNFe::SetDANFE(TOrvoDANFeNFeBase* Value) {
  if (Value == FDANFE) return;
  TOrvoDANFeNFeBase* anterior = FDANFE;
  if (FComponenteDANFE) RemoveFreeNotification(FComponenteDANFE);
  FDANFE = Value;
  FComponenteDANFE = nullptr;
  if (anterior && anterior->OrvoNFe()) anterior->SetOrvoNFe(nullptr);
  if (Value) {
    FComponenteDANFE = &Value->ComponenteDoDANFe();
    FreeNotification(FComponenteDANFE);
    Value->SetOrvoNFe(this);
  }
}

void TOrvoNFe::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  // Compared with the component noted at linking: a printer being destroyed can no longer
  // answer for itself.
  if (FDANFE && AComponent == FComponenteDANFE) {
    FDANFE = nullptr;
    FComponenteDANFE = nullptr;
  }
}

// ---- Model, layout and status codes -------------------------------------------------------------

std::string TOrvoNFe::GetNomeModeloDFe() { return ModeloDFNFeToName(Configuracoes().Geral().ModeloDF()); }

std::string TOrvoNFe::GetNameSpaceURI() { return std::string(mensagens::kNamespaceNFe); }

bool TOrvoNFe::CstatConfirmada(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoNFe::CstatProcessado(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoNFe::CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }

bool TOrvoNFe::EhAutorizacao(TqzdVersaoDF AVersao, TqzdModeloDF AModelo, int AUFCodigo) {
  switch (AVersao) {
    case TqzdVersaoDF::ve200:
    case TqzdVersaoDF::ve300: return false;
    case TqzdVersaoDF::ve310: return !(AModelo == TqzdModeloDF::moNFCe && AUFCodigo == 13);
    default: return true;
  }
}

TSchemaNFe TOrvoNFe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infNFe") != std::string::npos) return TSchemaNFe::schNfe;
  if (AXML.find("<infCanc") != std::string::npos) return TSchemaNFe::schcancNFe;
  if (AXML.find("<infInut") != std::string::npos) return TSchemaNFe::schInutNFe;
  if (AXML.find("<infEvento") != std::string::npos) {
    const std::string evento = rtl::Trim(foundation::TrechoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>", false));
    if (evento == "110111") return TSchemaNFe::schEnvEventoCancNFe;
    if (evento == "210200" || evento == "210210" || evento == "210220" || evento == "210240")
      return TSchemaNFe::schEnvConfRecebto;
    if (evento == "110140") return TSchemaNFe::schEnvEPEC;
    return TSchemaNFe::schEnvCCe;
  }
  return TSchemaNFe::schNfe;
}

std::string TOrvoNFe::SchemaDoServico(const std::string& NomeServico) {
  bool ok = false;
  const TLayOut layout = TextToLayOutNFe(ok, NomeServico);
  return ok ? SchemaNFeToText(LayOutNFeToSchemaNFe(layout)) : std::string();
}

std::string TOrvoNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
  const std::string nome = SchemaDoServico(LayOutNFeToText(ALayOut));
  if (nome.empty()) return "";
  std::string arquivo;
  LocalizarSchema(nome, VersaoServico, arquivo);
  return arquivo;
}

std::string TOrvoNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) {
  if (VersaoServico == 0) return "";
  std::string nome = SchemaEventoNFeToText(ASchemaEventoNFe);
  if (ASchemaEventoNFe == TSchemaNFe::schEnvEPEC) nome += GetNomeModeloDFe();
  return foundation::PastaComBarra(Configuracoes().Arquivos().PathSchemas()) + nome + "_v" +
         foundation::FloatParaTextoComSeparador(VersaoServico, U'.', "0.00") + ".xsd";
}

// ---- Service look-up ------------------------------------------------------------------------------

void TOrvoNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) {
  TConfiguracoesNFe& conf = Configuracoes();
  std::string uf;
  switch (conf.Geral().FormaEmissao) {
    case dfe::TOrvoTipoEmissao::teSVCAN: uf = "SVC-AN"; break;
    case dfe::TOrvoTipoEmissao::teSVCRS: uf = "SVC-RS"; break;
    default: uf = conf.WebServices().UF();
  }
  Versao = VersaoDFNFeToFloat(conf.Geral().VersaoDF());
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  dfe::TOrvoDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, conf.WebServices().Ambiente,
                                    LayOutNFeToText(LayOutServico), Versao, URL, Servico, SoapAction);
}

void TOrvoNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL) {
  std::string servico, acao;
  LerServicoDeParams(LayOutServico, Versao, URL, servico, acao);
}

std::string TOrvoNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  TConfiguracoesNFe& conf = Configuracoes();
  const double versao = dfe::TOrvoDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                                        conf.WebServices().Ambiente, LayOutNFeToText(LayOutServico),
                                                        VersaoDFNFeToFloat(conf.Geral().VersaoDF()));
  return foundation::FloatParaTextoComSeparador(versao, U'.', "0.00");
}

// ---- Services ----------------------------------------------------------------------------------

bool TOrvoNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  FWebServices->Enviar().Clear();
  FWebServices->Retorno().Clear();
  const int quantidade = FNotasFiscais->Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
  if (quantidade > 50)
    GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  FNotasFiscais->Assinar();
  FNotasFiscais->Validar();
  const bool resultado = FWebServices->Envia(ALote, Sincrono, Zipado);
  if (Imprimir && FDANFE) {
    for (int i = 0; i < FNotasFiscais->Count(); ++i)
      if (FNotasFiscais->Items(i)->Confirmada()) FNotasFiscais->Items(i)->Imprimir();
  }
  return resultado;
}

bool TOrvoNFe::Enviar(int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
}

bool TOrvoNFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (FNotasFiscais->Count() == 0 && AChave.empty())
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  TNFeConsulta& consulta = FWebServices->Consulta();
  consulta.ExtrairEventos = AExtrairEventos;
  if (!AChave.empty()) {
    FNotasFiscais->Clear();
    consulta.SetNFeChave(AChave);
    consulta.Executar();
  } else {
    for (int i = 0; i < FNotasFiscais->Count(); ++i) {
      consulta.SetNFeChave(FNotasFiscais->Items(i)->NumID());
      consulta.Executar();
    }
  }
  return true;
}

bool TOrvoNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

// ---- Printing and mail ------------------------------------------------------------------------------

TOrvoDANFeNFeBase* TOrvoNFe::DANFEAssociado() {
  if (!FDANFE) GerarException("Componente DANFE não associado.");
  return FDANFE;
}

void TOrvoNFe::ImprimirEvento() {
  if (TOrvoDANFeNFeBase* danfe = DANFEAssociado()) danfe->ImprimirEVENTO(nullptr);
}

void TOrvoNFe::ImprimirEventoPDF() {
  if (TOrvoDANFeNFeBase* danfe = DANFEAssociado()) danfe->ImprimirEVENTOPDF(nullptr);
}

void TOrvoNFe::ImprimirInutilizacao() {
  if (TOrvoDANFeNFeBase* danfe = DANFEAssociado()) danfe->ImprimirINUTILIZACAO(nullptr);
}

void TOrvoNFe::ImprimirInutilizacaoPDF() {
  if (TOrvoDANFeNFeBase* danfe = DANFEAssociado()) danfe->ImprimirINUTILIZACAOPDF(nullptr);
}

void TOrvoNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  SetStatus(TStatusOrvoNFe::stNFeEmail);
  rtl::ScopeExit ocioso([this]() noexcept {
    try {
      SetStatus(TStatusOrvoNFe::stIdle);
    } catch (...) {  // a failing status handler must not hide the mail's own outcome
    }
  });
  dfe::TOrvoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

void TOrvoNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                                 const rtl::TStringList* Anexos, const rtl::TStringList* sReplyTo) {
  rtl::TStringList anexos;
  if (Anexos) anexos.Assign(*Anexos);
  std::string xml;
  GravarStream(xml);
  ImprimirEventoPDF();
  if (FDANFE) anexos.Add(FDANFE->ArquivoPDF());
  std::string nome;
  if (FEventoNFe->Evento.Count() > 0)
    nome = foundation::FiltrarDigitos(FEventoNFe->Evento.Items(0)->InfEvento.id) + "-procEventoNFe.xml";
  else
    nome = "-procEventoNFe.xml";
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nome, sReplyTo, nullptr);
}

bool TOrvoNFe::GravarStream(std::string& AStream) {
  if (FEventoNFe->XmlEnvio.empty()) FEventoNFe->GerarXml();
  // The request declares UTF-8: its bytes go into the stream as they are.
  AStream = FEventoNFe->XmlEnvio;
  return true;
}

}  // namespace orvo::nfe
