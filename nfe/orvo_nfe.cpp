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
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/integer_text.h"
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

bool TOrvoNFe::EnviarEvento(int64_t idLote) {
  TNFeEnvEvento& envio = FWebServices->EnvEvento();
  // No answer of an earlier send may stand for this one's, even when this one stops before it.
  envio.Clear();
  const int quantidade = FEventoNFe->Evento.Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (quantidade > 20)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  envio.idLote = idLote;
  for (TInfEventoCollectionItem* item : FEventoNFe->Evento) {
    TInfEvento& evento = item->InfEvento;
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    evento.tpAmb = Configuracoes().WebServices().Ambiente;
    // What the event leaves out comes from the NF-e loaded for its key, when there is one.
    NotaFiscal* nota = nullptr;
    if (FNotasFiscais->Count() > 0) {
      const std::string chave = foundation::FiltrarDigitos(evento.chNFe);
      nota = FNotasFiscais->Items(0);
      if (!chave.empty()) {
        nota = nullptr;
        for (int i = 0; i < FNotasFiscais->Count() && !nota; ++i)
          if (FNotasFiscais->Items(i)->NumID() == chave) nota = FNotasFiscais->Items(i);
        if (!nota) GerarException("Não existe NFe com a chave [" + chave + "] carregada");
        if (!nota) continue;  // a handled failure: the event goes as it is
      }
      if (rtl::Trim(evento.CNPJ).empty()) evento.CNPJ = nota->NFe().Emit.CNPJCPF;
      if (chave.empty()) evento.chNFe = nota->NumID();
    }
    // Else from the key itself: its issuer (a CNPJ or a CPF) and, for a cancellation, the
    // protocol the authority holds for it.
    if (rtl::Trim(evento.CNPJ).empty() && !evento.chNFe.empty()) evento.CNPJ = dfe::CNPJCPFDaChave(evento.chNFe);

    const bool cancelamento = evento.tpEvento == dfe::TOrvoTipoEvento::teCancelamento ||
                              evento.tpEvento == dfe::TOrvoTipoEvento::teCancSubst;
    if (cancelamento && rtl::Trim(evento.detEvento.nProt).empty()) {
      if (nota) evento.detEvento.nProt = nota->NFe().procNFe.nProt;
      if (rtl::Trim(evento.detEvento.nProt).empty() && !evento.chNFe.empty()) {
        // The document carries no protocol: the authority tells it.
        TNFeConsulta& consulta = FWebServices->Consulta();
        consulta.SetNFeChave(evento.chNFe);
        if (!consulta.Executar()) GerarException(consulta.Msg());
        evento.detEvento.nProt = consulta.Protocolo();
      }
    }
  }
  const bool resultado = envio.Executar();
  if (!resultado) GerarException(envio.Msg());
  return resultado;
}

bool TOrvoNFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (FNotasFiscais->Count() == 0) GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
  TNFeConsulta& consulta = FWebServices->Consulta();
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    NotaFiscal& nota = *FNotasFiscais->Items(i);
    consulta.SetNFeChave(nota.NumID());
    if (!consulta.Executar()) {
      GerarException(consulta.Msg());
      continue;
    }
    FEventoNFe->Evento.Clear();
    TInfEvento& evento = FEventoNFe->Evento.New()->InfEvento;
    evento.CNPJ = nota.NFe().Emit.CNPJCPF;
    int32_t orgao = 0;
    if (!rtl::TryStrToInt(consulta.NFeChave().substr(0, 2), orgao)) orgao = 0;
    evento.SetcOrgao(orgao);
    evento.dhEvento = dfe::AgoraNoFusoDoDFe(*this);
    evento.tpEvento = dfe::TOrvoTipoEvento::teCancelamento;
    evento.chNFe = consulta.NFeChave();
    evento.detEvento.nProt = consulta.Protocolo();
    evento.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception& e) {
      // The authority's reason for refusing the event; the failure itself when the event never
      // reached the authority.
      const std::string& motivo = FWebServices->EnvEvento().EventoRetorno().xMotivo;
      GerarException(motivo.empty() ? std::string(e.what()) : motivo);
    }
    // A processed batch may still refuse its event: then the note is not cancelled, and the
    // caller learns the authority's reason for the event.
    const TRetInfEvento& resposta = FEventoNFe->Evento.Items(0)->RetInfEvento;
    if (!EventoVinculado(resposta.cStat))
      GerarException(resposta.xMotivo.empty() ? FWebServices->EnvEvento().Msg() : resposta.xMotivo);
  }
  return true;
}

bool TOrvoNFe::EnviarCartaCorrecao(int64_t idLote) {
  FEventoNFe->Evento.Clear();
  for (const TInfEventoCollectionItem* item : FCartaCorrecao->CCe().Evento) {
    const TInfEvento& carta = item->InfEvento;
    TInfEvento& evento = FEventoNFe->Evento.New()->InfEvento;
    evento.id = carta.id;
    evento.SetcOrgao(carta.cOrgao());
    evento.tpAmb = carta.tpAmb;
    evento.CNPJ = carta.CNPJ;
    evento.chNFe = carta.chNFe;
    evento.dhEvento = carta.dhEvento;
    evento.dhEventoFuso = carta.dhEventoFuso;
    evento.nSeqEvento = carta.nSeqEvento;
    evento.versaoEvento = carta.versaoEvento;
    evento.detEvento.versao = carta.detEvento.versao;
    evento.detEvento.descEvento = carta.detEvento.descEvento;
    evento.detEvento.SetxCondUso(carta.detEvento.xCondUso());
    evento.detEvento.xCorrecao = carta.detEvento.xCorrecao;
    evento.tpEvento = dfe::TOrvoTipoEvento::teCCe;
  }
  return EnviarEvento(idLote);
}

bool TOrvoNFe::AdministrarCSC(const std::string& ARaizCNPJ, TqzdIndOperacao AIndOP, int AIdCSC,
                              const std::string& ACodigoCSC) {
  TAdministrarCSCNFCe& csc = FWebServices->AdministrarCSCNFCe();
  csc.RaizCNPJ = ARaizCNPJ;
  csc.indOP = AIndOP;
  csc.idCsc = AIdCSC;
  csc.codigoCsc = ACodigoCSC;
  const bool resultado = csc.Executar();
  if (!resultado) GerarException(csc.Msg());
  return resultado;
}

bool TOrvoNFe::ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                                       const std::string& ANSU, const std::string& AchNFe) {
  TDistribuicaoDFe& dist = FWebServices->DistribuicaoDFe();
  dist.cUFAutor = AcUFAutor;
  dist.CNPJCPF = ACNPJCPF;
  dist.ultNSU = AultNSU;
  dist.NSU = ANSU;
  dist.chNFe = AchNFe;
  const bool resultado = dist.Executar();
  if (!resultado) GerarException(dist.Msg());
  return resultado;
}

bool TOrvoNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, ANSU, AchNFe);
}

bool TOrvoNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TOrvoNFe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TOrvoNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, "", "", AchNFe);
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
