#include "cte/orvo_cte.h"

#include <cctype>

#include "cte/conhecimentos.h"
#include "cte/cte_exceptions.h"
#include "cte/cte_web_services.h"
#include "cte/dacte_cte_class.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "cte/messages/cte_inut.h"
#include "cte/model/cte_classes.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_web_services_base.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

namespace {

using dfe::TOrvoTipoEmissao;
using enum TSchemaCTe;

// The version as the service list and the schema files write it ("4.00").
using dfe::VersaoComPonto;

}  // namespace

TOrvoCTe::TOrvoCTe(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFe(AOwner) {
  FConhecimentos = std::make_unique<TConhecimentos>(this);
  FEventoCTe = std::make_unique<TEventoCTe>();
  FInutCTe = std::make_unique<TinutCTe>();
  FWebServices = std::make_unique<TWebServices>(this);
}

TOrvoCTe::~TOrvoCTe() {
  // The printer and the other tied components are told while this one is whole.
  AvisarRemocao();
  FConhecimentos.reset();
  FEventoCTe.reset();
  FInutCTe.reset();
  FWebServices.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoCTe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesCTe>(this);
}

void TOrvoCTe::SetStatus(TStatusOrvoCTe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

void TOrvoCTe::SetDACTE(TOrvoCTeDACTEClass* Value) {
  if (Value == FDACTE) return;
  TOrvoCTeDACTEClass* anterior = FDACTE;
  if (anterior) RemoveFreeNotification(anterior);
  FDACTE = Value;
  // The old printer forgets this component only when it still names it.
  if (anterior && anterior->OrvoCTE() == this) anterior->SetOrvoCTE(nullptr);
  if (Value) {
    FreeNotification(Value);
    Value->SetOrvoCTE(this);
  }
}

void TOrvoCTe::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  // Compared with the printer linked: a printer being destroyed can no longer answer for itself.
  if (FDACTE && AComponent == static_cast<const foundation::TOrvoComponent*>(FDACTE)) FDACTE = nullptr;
}

// ---- Model, layout and status codes -------------------------------------------------------------

bool TOrvoCTe::cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoCTe::cStatProcessado(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoCTe::cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

std::string TOrvoCTe::SchemaDoServico(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutCTe layout = ServicoParaLayOutCTe(ok, NomeServico);
  return ok ? SchemaCTeParaTexto(LayOutCTeParaSchema(layout)) : std::string();
}

std::string TOrvoCTe::GetNomeModeloDFe() { return ModeloCTeParaRaiz(Configuracoes().Geral().ModeloDF()); }

std::string TOrvoCTe::GetNameSpaceURI() { return kNamespaceCTe; }

TSchemaCTe TOrvoCTe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infCte") != std::string::npos) {
    switch (Configuracoes().Geral().ModeloDF()) {
      case TModeloCTe::moGTVe: return schGTVe;
      case TModeloCTe::moCTeOS: return schCTeOS;
      case TModeloCTe::moCTeSimp: return schCTeSimp;
      case TModeloCTe::moCTe: return schCTe;
    }
  }
  if (AXML.find("<infInut") != std::string::npos) return schInutCTe;
  if (AXML.find("<infEvento") == std::string::npos) return schErro;
  bool ok = false;
  switch (TextoParaTipoEventoCTe(ok, rtl::Trim(foundation::TrechoEntreMarcas(AXML, "<tpEvento>", "</tpEvento>", false)))) {
    using enum TOrvoTipoEvento;
    case teCCe:
    case teCancelamento:
    case teEPEC:
    case teMultiModal:
    case tePrestDesacordo:
    case teGTV:
    case teComprEntrega:
    case teCancComprEntrega:
    case teCancPrestDesacordo: return schEventoCTe;
    default: return schErro;
  }
}

TSchemaCTe TOrvoCTe::IdentificaSchemaModal(const std::string& AXML) {
  const std::string modal = rtl::Trim(foundation::TrechoEntreMarcas(AXML, "<infModal", "</infModal>", false));
  static constexpr std::pair<std::string_view, TSchemaCTe> kModais[] = {
      {"<rodo>", schcteModalRodoviario},   {"<rodoOS>", schcteModalRodoviarioOS}, {"<aereo>", schcteModalAereo},
      {"<aquav>", schcteModalAquaviario},  {"<duto>", schcteModalDutoviario},     {"<ferrov>", schcteModalFerroviario},
      {"<multimodal>", schcteMultiModal},
  };
  for (const auto& [marca, schema] : kModais)
    if (modal.find(marca) != std::string::npos) return schema;
  return schErro;
}

TSchemaCTe TOrvoCTe::IdentificaSchemaEvento(const std::string&) { return schErro; }

std::string TOrvoCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico) {
  const std::string nome = SchemaDoServico(LayOutCTeParaServico(ALayOut));
  if (nome.empty()) return "";
  std::string arquivo;
  LocalizarSchema(nome, VersaoServico, arquivo);
  return arquivo;
}

std::string TOrvoCTe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
  if (VersaoServico == 0) return "";
  return foundation::PastaComBarra(Configuracoes().Arquivos().PathSchemas()) +
         SchemaCTeParaTexto(IdentificaSchemaModal(AXML)) + "_v" + VersaoComPonto(VersaoServico) + ".xsd";
}

std::string TOrvoCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico) {
  if (VersaoServico == 0) return "";
  return foundation::PastaComBarra(Configuracoes().Arquivos().PathSchemas()) + SchemaCTeParaTexto(ASchemaEventoCTe) +
         "_v" + VersaoComPonto(VersaoServico) + ".xsd";
}

// ---- Service look-up ------------------------------------------------------------------------------

std::string TOrvoCTe::SiglaAutorizador() {
  TConfiguracoesCTe& conf = Configuracoes();
  switch (conf.Geral().FormaEmissao) {
    case TOrvoTipoEmissao::teSVCAN: return "SVC-AN";
    case TOrvoTipoEmissao::teSVCRS: return "SVC-RS";
    case TOrvoTipoEmissao::teSVCSP: return "SVC-SP";
    case TOrvoTipoEmissao::teDPEC: {
      // The contingency authorizer that serves the state.
      const int uf = conf.WebServices().UFCodigo();
      if (uf == 26 || uf == 35 || uf == 50 || uf == 51) return "SVC-RS";
      if ((uf >= 11 && uf <= 17) || (uf >= 21 && uf <= 25) || (uf >= 27 && uf <= 29) || (uf >= 31 && uf <= 33) ||
          (uf >= 41 && uf <= 43) || uf == 52 || uf == 53)
        return "SVC-SP";
      return "";
    }
    default: return conf.WebServices().UF();
  }
}

void TOrvoCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
  TConfiguracoesCTe& conf = Configuracoes();
  Versao = VersaoCTeParaNumero(conf.Geral().VersaoDF());
  URL.clear();
  dfe::TOrvoDFe::LerServicoDeParams(GetNomeModeloDFe(), SiglaAutorizador(), conf.WebServices().Ambiente,
                                    LayOutCTeParaServico(LayOutServico), Versao, URL);
}

std::string TOrvoCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
  TConfiguracoesCTe& conf = Configuracoes();
  const double versao = dfe::TOrvoDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                                        conf.WebServices().Ambiente,
                                                        LayOutCTeParaServico(LayOutServico),
                                                        VersaoCTeParaNumero(conf.Geral().VersaoDF()));
  return VersaoComPonto(versao);
}

// ---- QR code, query page and contingency data key ------------------------------------------------

std::string TOrvoCTe::GetURLConsulta(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double) {
  return LerURLDeParams("CTe", foundation::CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

std::string TOrvoCTe::GetURLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, dfe::TOrvoTipoEmissao TipoEmissao,
                                   const std::string& AChaveCTe, double) {
  std::string url = LerURLDeParams("CTe", foundation::CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-QRCode", 0);
  if (url.find('?') == std::string::npos) url += '?';
  const std::string chave = foundation::FiltrarDigitos(AChaveCTe);
  std::string parametros = "chCTe=" + chave + "&tpAmb=" + dfe::TipoAmbienteParaCodigo(TipoAmbiente);
  // Documents issued in contingency carry the key signed with the issuer's certificate.
  if (TipoEmissao == TOrvoTipoEmissao::teDPEC || TipoEmissao == TOrvoTipoEmissao::teFSDA) {
    dfe::TDFeSSL& ssl = SSL();
    ssl.CarregarCertificadoSeNecessario();
    parametros += "&sign=" + ssl.CalcHash(chave, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url + parametros;
}

std::string TOrvoCTe::GetURLQRCode(const TCTe& FCTe) {
  return GetURLQRCode(FCTe.ide.cUF, FCTe.ide.tpAmb, FCTe.ide.tpEmis, FCTe.infCTe.Id);
}

std::string TOrvoCTe::GerarChaveContingencia(const TCTe& FCTe) {
  // The service taker: the CT-e OS's own group, else toma4 when it names a party, else the role
  // of toma03.
  const TEndereco* endereco = nullptr;
  std::string documento;
  const auto tomar = [&](const std::string& cnpjcpf, const TEndereco& ender) {
    documento = cnpjcpf;
    endereco = &ender;
  };
  if (FCTe.ide.modelo == 67) {
    tomar(FCTe.toma.CNPJCPF, FCTe.toma.enderToma);
  } else if (!FCTe.ide.toma4.CNPJCPF.empty()) {
    tomar(FCTe.ide.toma4.CNPJCPF, FCTe.ide.toma4.enderToma);
  } else {
    switch (FCTe.ide.toma03.Toma) {
      case TqzteTomador::tmRemetente: tomar(FCTe.rem.CNPJCPF, FCTe.rem.enderReme); break;
      case TqzteTomador::tmExpedidor: tomar(FCTe.exped.CNPJCPF, FCTe.exped.enderExped); break;
      case TqzteTomador::tmRecebedor: tomar(FCTe.receb.CNPJCPF, FCTe.receb.enderReceb); break;
      case TqzteTomador::tmDestinatario: tomar(FCTe.dest.CNPJCPF, FCTe.dest.enderDest); break;
      case TqzteTomador::tmOutros: break;
    }
  }
  std::string chave;
  if (endereco) {
    const bool exterior = endereco->UF == "EX";
    chave = exterior ? "99" : std::to_string(endereco->cMun).substr(0, 2);
    switch (FCTe.ide.tpEmis) {
      case TOrvoTipoEmissao::teContingencia:
      case TOrvoTipoEmissao::teDPEC: chave += "2"; break;
      case TOrvoTipoEmissao::teFSDA: chave += "5"; break;
      default: chave += "0";
    }
    chave += exterior ? std::string(14, '0') : foundation::PreencherComZeros(documento, 14);
  }
  chave += foundation::PreencherComZeros(std::to_string(dfe::CentavosDoValor(FCTe.vPrest.vTPrest)), 14);
  chave += FCTe.imp.ICMS.ICMS00.vICMS != Currency() ? "1" : "2";
  chave += FCTe.imp.ICMS.ICMSOutraUF.vICMSOutraUF != Currency() ? "1" : "2";
  chave += rtl::FormatDateTime("dd", FCTe.ide.dhEmi);
  return chave + std::to_string(dfe::DigitoChaveContingencia(chave));
}

// ---- Operations ----------------------------------------------------------------------------------

bool TOrvoCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  FWebServices->Enviar().Clear();
  FWebServices->Retorno().Clear();
  const int quantidade = FConhecimentos->Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
  if (ASincrono && quantidade > 1)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  else if (quantidade > 50)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  FConhecimentos->Assinar();
  FConhecimentos->Validar();
  const bool resultado = Configuracoes().Geral().ModeloDF() == TModeloCTe::moCTeOS
                             ? FWebServices->EnviaOS(ALote)
                             : FWebServices->Envia(ALote, ASincrono);
  if (FDACTE && Imprimir)
    for (int i = 0; i < FConhecimentos->Count(); ++i)
      if (FConhecimentos->Items(i)->Confirmado()) FConhecimentos->Items(i)->Imprimir();
  return resultado;
}

bool TOrvoCTe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
  return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TOrvoCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (FConhecimentos->Count() == 0 && AChave.empty()) GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
  TCTeConsulta& consulta = FWebServices->Consulta();
  consulta.ExtrairEventos = AExtrairEventos;
  if (!AChave.empty()) {
    FConhecimentos->Clear();
    consulta.SetCTeChave(AChave);
    consulta.Executar();
    return true;
  }
  for (int i = 0; i < FConhecimentos->Count(); ++i) {
    consulta.SetCTeChave(FConhecimentos->Items(i)->NumID());
    consulta.Executar();
  }
  return true;
}

bool TOrvoCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (FConhecimentos->Count() == 0) GerarException("ERRO: Nenhum CT-e Informado!");
  TCTeConsulta& consulta = FWebServices->Consulta();
  for (int i = 0; i < FConhecimentos->Count(); ++i) {
    Conhecimento& doc = *FConhecimentos->Items(i);
    consulta.SetCTeChave(doc.NumID());
    if (!consulta.Executar()) throw foundation::EOrvoException(consulta.Msg());
    FEventoCTe->Evento.Clear();
    TInfEvento& evento = FEventoCTe->Evento.New()->InfEvento;
    evento.CNPJ = doc.CTe().emit.CNPJ;
    const std::string chave = consulta.CTeChave();
    int orgao = 0;
    if (chave.size() >= 2 && std::isdigit(static_cast<unsigned char>(chave[0])) &&
        std::isdigit(static_cast<unsigned char>(chave[1])))
      orgao = std::stoi(chave.substr(0, 2));
    evento.SetcOrgao(orgao);
    evento.dhEvento = rtl::Now();
    evento.tpEvento = TOrvoTipoEvento::teCancelamento;
    evento.chCTe = chave;
    evento.detEvento.nProt = consulta.Protocolo();
    evento.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception& e) {
      // The authority's reason for refusing the cancellation; the failure itself when no answer
      // of the authority stands (the event never reached it, or the reply was about another).
      const std::string& motivo = FWebServices->EnvEvento().EventoRetorno().xMotivo;
      throw foundation::EOrvoException(motivo.empty() ? std::string(e.what()) : motivo);
    }
  }
  return true;
}

bool TOrvoCTe::EnviarEvento(int64_t idLote) {
  TCTeEnvEvento& envio = FWebServices->EnvEvento();
  // No answer of an earlier send may stand for this one's, even when this one stops before it.
  envio.Clear();
  const int quantidade = FEventoCTe->Evento.Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (quantidade > 20)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(quantidade));
  envio.idLote = idLote;
  for (int i = 0; i < FEventoCTe->Evento.Count(); ++i) {
    TInfEvento& evento = FEventoCTe->Evento.Items(i)->InfEvento;
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    evento.tpAmb = Configuracoes().WebServices().Ambiente;
    // What the event leaves out comes from the CT-e loaded for its key, when there is one.
    const Conhecimento* doc = nullptr;
    if (FConhecimentos->Count() > 0) {
      const std::string digitos = foundation::FiltrarDigitos(evento.chCTe);
      doc = FConhecimentos->Items(0);
      if (!digitos.empty()) {
        doc = ConhecimentoDaChave(*FConhecimentos, digitos);
        if (!doc) GerarException("Não existe CTe com a chave [" + digitos + "] carregado");
        if (!doc) continue;
      }
      if (rtl::Trim(evento.CNPJ).empty()) evento.CNPJ = doc->CTe().emit.CNPJ;
      if (evento.chCTe.empty()) evento.chCTe = doc->NumID();
    }
    // Else from the key itself: its issuer (a CNPJ or a CPF) and, for a cancellation, the
    // protocol the authority holds for it.
    if (rtl::Trim(evento.CNPJ).empty() && !evento.chCTe.empty()) evento.CNPJ = dfe::CNPJCPFDaChave(evento.chCTe);
    if (evento.tpEvento == TOrvoTipoEvento::teCancelamento && rtl::Trim(evento.detEvento.nProt).empty()) {
      if (doc) evento.detEvento.nProt = doc->CTe().procCTe.nProt;
      if (rtl::Trim(evento.detEvento.nProt).empty() && !evento.chCTe.empty()) {
        TCTeConsulta& consulta = FWebServices->Consulta();
        consulta.SetCTeChave(evento.chCTe);
        if (!consulta.Executar()) GerarException(consulta.Msg());
        evento.detEvento.nProt = consulta.Protocolo();
      }
    }
  }
  const bool resultado = envio.Executar();
  if (!resultado) GerarException(envio.Msg());
  return resultado;
}

bool TOrvoCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  if (!AchNFe.empty()) GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, ANSU, "");
}

bool TOrvoCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TOrvoCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TOrvoCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

bool TOrvoCTe::ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                                       const std::string& ANSU, const std::string& AchCTe) {
  cte::TDistribuicaoDFe& dist = FWebServices->DistribuicaoDFe();
  dist.cUFAutor = AcUFAutor;
  dist.CNPJCPF = ACNPJCPF;
  dist.ultNSU = AultNSU;
  dist.NSU = ANSU;
  dist.chCTe = AchCTe;
  const bool resultado = dist.Executar();
  if (!resultado) GerarException(dist.Msg());
  return resultado;
}

bool TOrvoCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

// ---- Printing and mail ------------------------------------------------------------------------------

TOrvoCTeDACTEClass& TOrvoCTe::DACTEAssociado() {
  if (!FDACTE) throw EOrvoCTeException("Componente DACTE não associado.");
  return *FDACTE;
}

void TOrvoCTe::ImprimirEvento() { DACTEAssociado().ImprimirEVENTO(nullptr); }

void TOrvoCTe::ImprimirEventoPDF() { DACTEAssociado().ImprimirEVENTOPDF(nullptr); }

void TOrvoCTe::ImprimirInutilizacao() { DACTEAssociado().ImprimirINUTILIZACAO(nullptr); }

void TOrvoCTe::ImprimirInutilizacaoPDF() { DACTEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

void TOrvoCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* Anexos, const std::string* StreamCTe,
                           const std::string& NomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  SetStatus(TStatusOrvoCTe::stCTeEmail);
  rtl::ScopeExit ocioso([this]() noexcept { SetStatus(TStatusOrvoCTe::stCTeIdle); });
  dfe::TOrvoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo, sBCC);
}

void TOrvoCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                                 const rtl::TStringList* Anexos, const rtl::TStringList* sReplyTo) {
  rtl::TStringList anexos;
  if (Anexos) anexos.Assign(*Anexos);
  std::string xml;
  GravarStream(xml);
  TOrvoCTeDACTEClass& dacte = DACTEAssociado();
  dacte.ImprimirEVENTOPDF(nullptr);
  anexos.Add(dacte.ArquivoPDF);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
              foundation::FiltrarDigitos(FEventoCTe->Evento.Items(0)->InfEvento.Id) + "-procEventoCTe.xml", sReplyTo,
              nullptr);
}

bool TOrvoCTe::GravarStream(std::string& AStream) {
  if (FEventoCTe->XmlEnvio.empty()) FEventoCTe->GerarXml();
  // The request declares no encoding: its UTF-8 bytes go into the stream as they are.
  AStream = FEventoCTe->XmlEnvio;
  return true;
}

}  // namespace orvo::cte
