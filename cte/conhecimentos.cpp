#include "cte/conhecimentos.h"

#include <filesystem>
#include <iterator>

#include "cte/cte_exceptions.h"
#include "cte/cte_validar_regras.h"
#include "cte/dacte_cte_class.h"
#include "cte/ini/cte_ini_reader.h"
#include "cte/ini/cte_ini_writer.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/xml/cte_xml_reader.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_util.h"
#include "dfe/dfe_web_service.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

namespace {

using enum TqzteTipoCTe;

constexpr const char* kQuebraDeLinha = "\r\n";

bool Simplificado(const TCTe& cte) { return cte.ide.tpCTe == tcCTeSimp || cte.ide.tpCTe == tcSubstCTeSimpl; }

// The kind of a document: its model, or the simplified CT-e by its type.
TModeloCTe ModeloDoDocumento(const TCTe& cte) {
  if (Simplificado(cte)) return TModeloCTe::moCTeSimp;
  bool ok = false;
  return TextoParaModeloCTe(ok, std::to_string(cte.ide.modelo));
}

TLayOutCTe LayoutDoModelo(TModeloCTe modelo) {
  switch (modelo) {
    case TModeloCTe::moGTVe: return TLayOutCTe::LayCTeRecepcaoGTVe;
    case TModeloCTe::moCTeOS: return TLayOutCTe::LayCTeRecepcaoOS;
    case TModeloCTe::moCTeSimp: return TLayOutCTe::LayCTeRecepcaoSimp;
    case TModeloCTe::moCTe: break;
  }
  return TLayOutCTe::LayCTeRecepcao;
}

// The element of a transport-mode schema.
std::string_view ElementoDoModal(TSchemaCTe schema) {
  switch (schema) {
    case TSchemaCTe::schcteModalAereo: return "aereo";
    case TSchemaCTe::schcteModalAquaviario: return "aquav";
    case TSchemaCTe::schcteModalDutoviario: return "duto";
    case TSchemaCTe::schcteModalFerroviario: return "ferrov";
    case TSchemaCTe::schcteModalRodoviario: return "rodo";
    case TSchemaCTe::schcteMultiModal: return "multimodal";
    case TSchemaCTe::schcteModalRodoviarioOS: return "rodoOS";
    default: return {};
  }
}

// The closing tags of a kind of document: the document's and its processed wrappers'.
struct Fechamentos {
  std::string_view documento;
  std::string_view processado;
  std::string_view processadoAntigo;
};
Fechamentos FechamentosDoTexto(const std::string& texto) {
  if (texto.find("</CTeOS>") != std::string::npos) return {"</CTeOS>", "</cteOSProc>", "</procCTeOS>"};
  if (texto.find("</GTVe>") != std::string::npos) return {"</GTVe>", "</GTVeProc>", "</procGTVe>"};
  if (texto.find("</CTeSimp>") != std::string::npos) return {"</CTeSimp>", "</cteSimpProc>", "</procCTeSimp>"};
  return {"</CTe>", "</cteProc>", "</procCTe>"};
}

}  // namespace

// ===== Conhecimento ==============================================================================

Conhecimento::Conhecimento(TConhecimentos& Collection)
    : FColecao(Collection),
      FCTe(std::make_unique<TCTe>()),
      FCTeW(std::make_unique<TCTeXmlWriter>(*FCTe)),
      FCTeR(std::make_unique<TCTeXmlReader>(FCTe.get())),
      FCTeIniR(std::make_unique<TCTeIniReader>(FCTe.get())),
      FCTeIniW(std::make_unique<TCTeIniWriter>(FCTe.get())) {
  TConfiguracoesCTe& conf = Configuracoes();
  TCTe& cte = *FCTe;
  cte.ide.tpCTe = tcNormal;
  cte.ide.verProc = "OrvoCTe";
  cte.ide.indGlobalizado = TIndicador::tiNao;
  cte.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;
  cte.ide.modelo = conf.Geral().ModeloDFCodigo();
  cte.infCTe.versao = VersaoCTeParaNumero(conf.Geral().VersaoDF());
  cte.ide.tpAmb = conf.WebServices().Ambiente;
  cte.ide.tpEmis = conf.Geral().FormaEmissao;
  if (TOrvoCTeDACTEClass* dacte = Componente().DACTE()) cte.ide.tpImp = dacte->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

TOrvoCTe& Conhecimento::Componente() const { return FColecao.OrvoCTe(); }

TConfiguracoesCTe& Conhecimento::Configuracoes() const { return FColecao.OrvoCTe().Configuracoes(); }

int Conhecimento::cStat() const { return FCTe->procCTe.cStat; }

bool Conhecimento::Confirmado() const { return TOrvoCTe::cStatConfirmado(cStat()); }

bool Conhecimento::Processado() const { return TOrvoCTe::cStatProcessado(cStat()); }

bool Conhecimento::Cancelado() const { return TOrvoCTe::cStatCancelado(cStat()); }

std::string Conhecimento::Msg() const { return FCTe->procCTe.xMotivo; }

std::string Conhecimento::NumID() const { return rtl::Trim(foundation::FiltrarDigitos(FCTe->infCTe.Id)); }

bool Conhecimento::LerXML(const std::string& AXML) {
  SetXMLOriginal(AXML);
  FCTeR->Arquivo = FXMLOriginal;
  FCTeR->LerXml();
  return true;
}

std::string Conhecimento::GerarXML() {
  const std::string idAnterior = FCTe->infCTe.Id;
  TConfiguracoesCTe& conf = Configuracoes();
  TCTeXmlWriterOptions& opcoes = FCTeW->Opcoes();
  // Alert format, accents, spaces, indentation, the line-break text and the time zone the date
  // writers use: the same copy every message writer of the component gets.
  dfe::CopiarOpcoesWriter(conf, opcoes);
  opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
  opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
  FCTeW->IdCSRT = conf.RespTec().IdCSRT;
  FCTeW->CSRT = conf.RespTec().CSRT;

  FCTeW->GerarXml();
  return TomarXMLDoEscritor(idAnterior);
}

std::string Conhecimento::TomarXMLDoEscritor(const std::string& idAnterior) {
  SetXMLOriginal(FCTeW->Document().Xml());

  // A file already named follows the new key in its folder.
  if (!FNomeArq.empty() && idAnterior != FCTe->infCTe.Id) {
    std::string pasta, nome, extensao;
    foundation::SepararCaminhoDoArquivo(FNomeArq, pasta, nome, extensao);
    FNomeArq = CalcularNomeArquivoCompleto("", pasta);
  }
  FAlertas = FCTeW->ListaDeAlertas.Text();
  return FXMLOriginal;
}

void Conhecimento::Assinar() {
  TOrvoCTe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FCTe->emit.CNPJ);

  const std::string xml = foundation::GarantirXmlUtf8(GerarXML());
  const std::string assinado = ssl.Assinar(xml, ModeloCTeParaRaiz(Configuracoes().Geral().ModeloDF()), "infCte");
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;

  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(assinado);
  if (const dfe::TOrvoXmlNode* raiz = documento.Root())
    dfe::LerAssinaturaXml(raiz->Childrens().FindAnyNs("Signature"), FCTe->signature);

  // The QR code stands outside the signed element: what follows that element is written again
  // with it and the signature from the model, never signed a second time.
  FCTe->infCTeSupl.qrCodCTe = componente.GetURLQRCode(*FCTe);
  const std::string idAnterior = FCTe->infCTe.Id;
  FCTeW->GerarXmlAposAssinatura();
  TomarXMLDoEscritor(idAnterior);

  const TArquivosConfCTe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar && !arquivos.SalvarApenasCTeProcessados)
    componente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado, "", true);
}

const std::string& Conhecimento::TextoParaConferir() const {
  return FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
}

std::string Conhecimento::ElementoDoDocumento() const { return ModeloCTeParaRaiz(ModeloDoDocumento(*FCTe)); }

void Conhecimento::Validar() {
  TOrvoCTe& componente = Componente();
  const std::string& xml = TextoParaConferir();
  const TIde& ide = FCTe->ide;

  // The transport-mode group, rebuilt as a document of its own in the CT-e namespace.
  std::string modal = rtl::Trim(foundation::TrechoEntreMarcas(xml, "<infModal", "</infModal>", false));
  modal = foundation::SubstituirTextoRapido(modal, std::string(" xmlns=\"") + kNamespaceCTe + "\"", "", true, true);
  const std::string_view elementoModal = ElementoDoModal(componente.IdentificaSchemaModal(xml));
  if (!elementoModal.empty()) {
    const std::string interno = rtl::Trim(foundation::TrechoEntreMarcas(
        modal, "<" + std::string(elementoModal) + ">", "</" + std::string(elementoModal) + ">", false));
    modal = "<" + std::string(elementoModal) + " xmlns=\"" + kNamespaceCTe + "\">" + interno + "</" +
            std::string(elementoModal) + ">";
  }
  modal = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + modal;

  const std::string elemento = ElementoDoDocumento();
  const std::string documento = dfe::ExtrairGrupoComNamespace(xml, elemento, kNamespaceCTe);
  const auto falhar = [&](const std::string& inicio, const std::string& erro) {
    FErroValidacao = inicio + std::to_string(ide.nCT) + kQuebraDeLinha + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + kQuebraDeLinha + erro;
    throw EOrvoCTeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
  };
  if (documento.empty()) falhar("Falha na validação dos dados do Conhecimento: ", elemento + " não encontrada no XML");

  std::string erro;
  const bool tipoComModal = ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto || Simplificado(*FCTe);
  const bool modeloComModal = ide.modelo == 57 || (ide.modelo == 67 && ide.modal == TModal::mdRodoviario &&
                                                   ide.tpServ != TqzteTipoServico::tsTranspValores);
  if (tipoComModal && modeloComModal &&
      !componente.SSL().Validar(modal, componente.GerarNomeArqSchemaModal(xml, FCTe->infCTe.versao), erro))
    falhar("Falha na validação do Modal do Conhecimento: ", erro);
  if (!componente.SSL().Validar(
          documento, componente.GerarNomeArqSchema(LayoutDoModelo(ModeloDoDocumento(*FCTe)), FCTe->infCTe.versao),
          erro))
    falhar("Falha na validação dos dados do Conhecimento: ", erro);
}

bool Conhecimento::VerificarAssinatura() {
  const std::string elemento = ElementoDoDocumento();
  const std::string xml = dfe::ExtrairGrupoComNamespace(XMLAssinado(), elemento, kNamespaceCTe);
  std::string erro;
  bool valido = false;
  if (xml.empty())
    erro = elemento + " não encontrada no XML";
  else
    valido = Componente().SSL().VerificarAssinatura(xml, erro, "infCte");
  if (!valido)
    FErroValidacao = "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe->ide.nCT) +
                     kQuebraDeLinha + erro;
  return valido;
}

bool Conhecimento::ValidarRegrasdeNegocios() {
  TConfiguracoesCTe& conf = Configuracoes();
  TCTeValidarRegras regras(FCTe.get());
  regras.Ambiente = conf.WebServices().Ambiente;
  regras.CodigoUF = conf.WebServices().UFCodigo();
  const bool aprovado = regras.Validar();
  FErroRegrasdeNegocios = regras.Erros;
  return aprovado;
}

bool Conhecimento::LerArqIni(const std::string& AIniString) {
  TConfiguracoesCTe& conf = Configuracoes();
  FCTeIniR->VersaoDF = conf.Geral().VersaoDF();
  FCTeIniR->Ambiente = conf.WebServices().AmbienteCodigo();
  FCTeIniR->tpEmis = conf.Geral().FormaEmissaoCodigo();
  FCTeIniR->LerIni(AIniString);
  // The component issues the model loaded from now on.
  switch (FCTe->ide.modelo) {
    case 57: conf.Geral().SetModeloDF(Simplificado(*FCTe) ? TModeloCTe::moCTeSimp : TModeloCTe::moCTe); break;
    case 64: conf.Geral().SetModeloDF(TModeloCTe::moGTVe); break;
    case 67: conf.Geral().SetModeloDF(TModeloCTe::moCTeOS); break;
    default: break;
  }
  GerarXML();
  return true;
}

std::string Conhecimento::GerarCTeIni() const { return FCTeIniW->GravarIni(); }

std::string Conhecimento::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
  if (NomeArquivo.empty()) {
    const std::string id = NumID();
    if (id.empty()) throw EOrvoCTeException("ID Inválido. Impossível Salvar XML");
    NomeArquivo = id + "-cte.xml";
  }
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(NomeArquivo, pasta, nome, extensao);
  if (!pasta.empty()) return NomeArquivo;
  if (PathArquivo.empty()) {
    TConfiguracoesCTe& conf = Configuracoes();
    const rtl::TDateTime data = conf.Arquivos().EmissaoPathCTe ? FCTe->ide.dhEmi : rtl::Now();
    PathArquivo = conf.Arquivos().GetPathCTe(data, FCTe->emit.CNPJ, FCTe->emit.IE, 0);
  }
  return foundation::PastaComBarra(PathArquivo) + NomeArquivo;
}

bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (FXMLOriginal.empty()) GerarXML();
  // An attempt never replaces the authorised document of its name: it goes beside it.
  FNomeArq = dfe::DestinoDoDocumento(CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo), FXMLOriginal);
  return Componente().Gravar(FNomeArq, FXMLOriginal, "", true);
}

bool Conhecimento::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  // The document declares UTF-8: its bytes go into the stream as they are.
  AStream = FXMLOriginal;
  return true;
}

void Conhecimento::Imprimir() {
  TOrvoCTeDACTEClass* dacte = Componente().DACTE();
  if (!dacte) throw EOrvoCTeException("Componente DACTE não associado.");
  dacte->ImprimirDACTe(FCTe.get());
}

void Conhecimento::ImprimirPDF() {
  TOrvoCTeDACTEClass* dacte = Componente().DACTE();
  if (!dacte) throw EOrvoCTeException("Componente DACTE não associado.");
  dacte->ImprimirDACTePDF(FCTe.get());
}

bool Conhecimento::ImprimirPDF(std::string& AStream) {
  TOrvoCTeDACTEClass* dacte = Componente().DACTE();
  if (!dacte) throw EOrvoCTeException("Componente DACTE não associado.");
  AStream.clear();
  dacte->ImprimirDACTePDF(AStream, FCTe.get());
  return true;
}

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                               const rtl::TStringList* sMensagem, bool EnviaPDF, const rtl::TStringList* sCC,
                               const rtl::TStringList* Anexos, const rtl::TStringList* sReplyTo, bool ManterPDFSalvo,
                               const rtl::TStringList* sBCC) {
  TOrvoCTe& componente = Componente();
  if (!componente.MAIL()) throw EOrvoCTeException("Componente OrvoMail não associado");

  rtl::TStringList anexos;
  if (Anexos) anexos.Assign(*Anexos);
  std::string xml;
  GravarStream(xml);

  std::string pdf;
  // The PDF made for the mail goes afterwards unless asked to stay, whatever the sending did.
  rtl::ScopeExit apagarPdf([&]() noexcept {
    if (!ManterPDFSalvo && !pdf.empty()) {
      std::error_code ec;
      std::filesystem::remove(pdf, ec);
    }
  });
  if (EnviaPDF && componente.DACTE()) {
    TOrvoCTeDACTEClass& dacte = *componente.DACTE();
    dacte.ImprimirDACTePDF(FCTe.get());
    pdf = foundation::PastaComBarra(dacte.PathPDF()) + NumID() + "-cte.pdf";
    anexos.Add(pdf);
  }
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-cte.xml", sReplyTo, sBCC);
}

// ===== TConhecimentos ===============================================================================

TConhecimentos::TConhecimentos(foundation::TOrvoComponent* AOwner) : FOrvoCTe(dynamic_cast<TOrvoCTe*>(AOwner)) {
  if (!FOrvoCTe) throw EOrvoCTeException("AOwner deve ser do tipo TOrvoCTe");
}

TConhecimentos::~TConhecimentos() = default;

void TConhecimentos::GerarCTe() {
  for (Conhecimento* c : FItens) c->GerarXML();
}

void TConhecimentos::Assinar() {
  for (Conhecimento* c : FItens) c->Assinar();
}

void TConhecimentos::Validar() {
  for (Conhecimento* c : FItens) c->Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
  return ConferirAssinaturas(Erros, [] { return std::string("Nenhum CTe carregado"); });
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) { return ConferirRegras(Erros, false); }

void TConhecimentos::VerificarDACTE() const {
  if (!FOrvoCTe->DACTE()) throw EOrvoCTeException("Componente DACTE não associado.");
}

void TConhecimentos::Imprimir() {
  VerificarDACTE();
  FOrvoCTe->DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF() {
  VerificarDACTE();
  FOrvoCTe->DACTE()->ImprimirDACTePDF(nullptr);
}

bool TConhecimentos::ImprimirPDF(std::string& AStream) {
  VerificarDACTE();
  AStream.clear();
  FOrvoCTe->DACTE()->ImprimirDACTePDF(AStream, nullptr);
  return true;
}

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe) {
  const std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(CaminhoArquivo));
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarCTe);
  for (int i = antes; i < Count(); ++i) Items(i)->SetNomeArq(CaminhoArquivo);
  return ok;
}

bool TConhecimentos::LoadFromStream(std::istream& AStream, bool AGerarCTe) {
  AStream.clear();
  AStream.seekg(0);
  const std::string texto{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
  return LoadFromString(texto, AGerarCTe);
}

bool TConhecimentos::LoadFromString(const std::string& AXMLString, bool AGerarCTe) {
  // The text as text: bytes of a document declaring UTF-8 read as UTF-8, any other text as it
  // stands when it is UTF-8, else as Windows-1252; then without its declaration.
  std::string trabalho = foundation::RemoverBomUtf8(AXMLString);
  if (foundation::XmlDeclaraUtf8(trabalho))
    trabalho = foundation::DecodificarXmlUtf8(trabalho);
  else
    trabalho = foundation::Utf8ParaTexto(trabalho);
  trabalho = foundation::TirarPrologoXml(trabalho);

  // One kind for the whole text; a piece ends with its processed wrapper when the text holds one.
  const Fechamentos fechamentos = FechamentosDoTexto(trabalho);
  while (trabalho.find(fechamentos.documento) != std::string::npos) {
    std::string_view fechamento = fechamentos.processado;
    size_t fim = trabalho.find(fechamento);
    if (fim == std::string::npos) {
      fechamento = fechamentos.processadoAntigo;
      fim = trabalho.find(fechamento);
    }
    if (fim == std::string::npos) {
      fechamento = fechamentos.documento;
      fim = trabalho.find(fechamento);
    }
    const size_t depois = fim + fechamento.size();
    std::string parte = trabalho.substr(0, depois);
    trabalho = rtl::Trim(std::string_view(trabalho).substr(depois));
    if (const size_t abertura = parte.find('<'); abertura != std::string::npos && abertura > 0) parte.erase(0, abertura);

    AdicionarLida([&](Conhecimento& c) {
      c.LerXML(parte);
      if (AGerarCTe) c.GerarXML();
    });
  }
  return Count() > 0;
}

bool TConhecimentos::LoadFromIni(const std::string& AIniString) {
  return AdicionarLida([&](Conhecimento& c) { c.LerArqIni(AIniString); });
}

std::string TConhecimentos::GerarIni() const { return Count() == 0 ? std::string() : Items(0)->GerarCTeIni(); }

bool TConhecimentos::GravarXML(const std::string& APathNomeArquivo) { return GravarCadaXML(APathNomeArquivo); }

}  // namespace orvo::cte
