// mdfe/manifestos.cpp
#include "mdfe/manifestos.h"

#include <filesystem>
#include <iterator>

#include "dfe/dfe_util.h"
#include "dfe/dfe_web_service.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/mdfe_damdfe_class.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_validar_regras.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/xml/mdfe_xml_reader.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

namespace {

constexpr const char* kQuebraDeLinha = "\r\n";

// The element of the transport mode's group, by the schema of the mode.
std::string ElementoDoModal(TSchemaMDFe modal) {
  switch (modal) {
    case TSchemaMDFe::schmdfeModalAereo: return "aereo";
    case TSchemaMDFe::schmdfeModalAquaviario: return "aquav";
    case TSchemaMDFe::schmdfeModalFerroviario: return "ferrov";
    case TSchemaMDFe::schmdfeModalRodoviario: return "rodo";
    default: return "";
  }
}

}  // namespace

// ===== TManifesto =================================================================================

TManifesto::TManifesto(TManifestos& Collection)
    : FColecao(Collection),
      FMDFe(std::make_unique<TMDFe>()),
      FMDFeW(std::make_unique<TMDFeXmlWriter>(*FMDFe)),
      FMDFeR(std::make_unique<TMDFeXmlReader>(FMDFe.get())),
      FMDFeIniR(std::make_unique<TMDFeIniReader>(FMDFe.get())),
      FMDFeIniW(std::make_unique<TMDFeIniWriter>(FMDFe.get())) {
  TConfiguracoesMDFe& conf = Configuracoes();
  TMDFe& m = *FMDFe;
  m.Ide.verProc = "OrvoMDFe";
  m.Ide.modelo = "58";
  m.infMDFe.versao = VersaoMDFeParaNumero(conf.Geral().VersaoDF());
  m.Ide.tpAmb = conf.WebServices().Ambiente;
  m.Ide.tpEmis = conf.Geral().FormaEmissao;
}

TManifesto::~TManifesto() {
  // Freed in this order: writer, reader, INI reader, INI writer, then the model they point at.
  FMDFeW.reset();
  FMDFeR.reset();
  FMDFeIniR.reset();
  FMDFeIniW.reset();
  FMDFe.reset();
}

void TManifesto::Assign(const TManifesto& Source) {
  if (&Source == this) return;
  *FMDFe = *Source.FMDFe;
  FXMLAssinado = Source.FXMLAssinado;
  FXMLOriginal = Source.FXMLOriginal;
  FAlertas = Source.FAlertas;
  FErroValidacao = Source.FErroValidacao;
  FErroValidacaoCompleto = Source.FErroValidacaoCompleto;
  FErroRegrasdeNegocios = Source.FErroRegrasdeNegocios;
  FNomeArq = Source.FNomeArq;
}

TOrvoMDFe& TManifesto::Componente() const { return FColecao.OrvoMDFe(); }

TConfiguracoesMDFe& TManifesto::Configuracoes() const { return FColecao.OrvoMDFe().Configuracoes(); }

int TManifesto::cStat() const { return FMDFe->procMDFe.cStat; }

bool TManifesto::Confirmado() const { return TOrvoMDFe::cStatConfirmado(cStat()); }

bool TManifesto::Processado() const { return TOrvoMDFe::cStatProcessado(cStat()); }

bool TManifesto::Cancelado() const { return TOrvoMDFe::cStatCancelado(cStat()); }

std::string TManifesto::Msg() const { return FMDFe->procMDFe.xMotivo; }

std::string TManifesto::NumID() const { return rtl::Trim(foundation::FiltrarDigitos(FMDFe->infMDFe.Id)); }

bool TManifesto::LerXML(const std::string& AXML) {
  SetXMLOriginal(AXML);
  FMDFeR->Arquivo = FXMLOriginal;
  FMDFeR->LerXml();
  return true;
}

bool TManifesto::LerArqIni(const std::string& AIniString) {
  TConfiguracoesMDFe& conf = Configuracoes();
  FMDFeIniR->VersaoDF = conf.Geral().VersaoDF();
  FMDFeIniR->Ambiente = conf.WebServices().AmbienteCodigo();
  FMDFeIniR->tpEmis = conf.Geral().FormaEmissaoCodigo();
  FMDFeIniR->LerIni(AIniString);
  GerarXML();
  return true;
}

std::string TManifesto::GerarMDFeIni() const { return FMDFeIniW->GravarIni(); }

std::string TManifesto::GerarXML() {
  const std::string idAnterior = FMDFe->infMDFe.Id;
  TConfiguracoesMDFe& conf = Configuracoes();

  TMDFeXmlWriterOptions& opcoes = FMDFeW->Opcoes();
  // Alert format, accents, spaces, indentation, the line-break text and the time zone the date
  // writers use: the same copy every message writer of the component gets.
  dfe::CopiarOpcoesWriter(conf, opcoes);
  opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
  opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
  FMDFeW->IdCSRT = conf.RespTec().IdCSRT;
  FMDFeW->CSRT = conf.RespTec().CSRT;

  FMDFeW->GerarXml();
  return TomarXMLDoEscritor(idAnterior);
}

std::string TManifesto::TomarXMLDoEscritor(const std::string& idAnterior) {
  SetXMLOriginal(FMDFeW->Document().Xml());

  // A file already named follows the new key in its folder.
  if (!FNomeArq.empty() && idAnterior != FMDFe->infMDFe.Id) {
    std::string pasta, nome, extensao;
    foundation::SepararCaminhoDoArquivo(FNomeArq, pasta, nome, extensao);
    FNomeArq = CalcularNomeArquivoCompleto("", pasta);
  }
  FAlertas = FMDFeW->ListaDeAlertas.Text();
  return FXMLOriginal;
}

void TManifesto::Assinar() {
  TOrvoMDFe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FMDFe->emit.CNPJCPF);

  const std::string assinado = ssl.Assinar(GerarXML(), "MDFe", "infMDFe");
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;

  // The signature's values go into the model, so that the document written again carries the
  // same signature; it is never signed a second time.
  dfe::TLeitor leitor;
  leitor.Arquivo = assinado;
  leitor.Grupo = assinado;
  FMDFe->signature.URI = rtl::VarToStr(leitor.rAtributo("Reference URI="));
  FMDFe->signature.DigestValue = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "DigestValue"));
  FMDFe->signature.SignatureValue = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "SignatureValue"));
  FMDFe->signature.X509Certificate = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "X509Certificate"));

  FMDFe->infMDFeSupl.qrCodMDFe = componente.GetURLQRCode(*FMDFe);
  // Written again after infMDFe only, which the signing left as it was: the QR code in
  // infMDFeSupl, the signature from the model's values.
  const std::string idAnterior = FMDFe->infMDFe.Id;
  FMDFeW->GerarXmlAposAssinatura();
  TomarXMLDoEscritor(idAnterior);

  const TArquivosConfMDFe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar && !arquivos.SalvarApenasMDFeProcessados)
    componente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado, "", true);
}

const std::string& TManifesto::TextoParaConferir() const {
  return FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
}

void TManifesto::FalharValidacao(const char* titulo, const std::string& erro) {
  FErroValidacao = titulo + std::to_string(FMDFe->Ide.nMDF) + kQuebraDeLinha + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + kQuebraDeLinha + erro;
  throw EOrvoMDFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

void TManifesto::Validar() {
  TOrvoMDFe& componente = Componente();
  const std::string& texto = TextoParaConferir();
  const double versao = FMDFe->infMDFe.versao;

  const std::string elemento = ElementoDoModal(TOrvoMDFe::IdentificaSchemaModal(texto));
  const std::string modal = elemento.empty() ? std::string() : dfe::ExtrairGrupoComNamespace(texto, elemento, kNamespaceMDFe);
  const std::string xml = dfe::ExtrairGrupoComNamespace(texto, "MDFe", kNamespaceMDFe);
  if (xml.empty()) FalharValidacao("Falha na validação dos dados do Manifesto: ", "MDFe não encontrada no XML");

  std::string erro;
  if (!componente.SSL().Validar(modal, componente.GerarNomeArqSchemaModal(texto, versao), erro))
    FalharValidacao("Falha na validação do Modal do Manifesto: ", erro);
  erro.clear();
  if (!componente.SSL().Validar(xml, componente.GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, versao), erro))
    FalharValidacao("Falha na validação dos dados do Manifesto: ", erro);
}

bool TManifesto::VerificarAssinatura() {
  const std::string xml = dfe::ExtrairGrupoComNamespace(XMLAssinado(), "MDFe", kNamespaceMDFe);
  std::string erro;
  bool valido = false;
  if (xml.empty())
    erro = "MDFe não encontrada no XML";
  else
    valido = Componente().SSL().VerificarAssinatura(xml, erro, "infMDFe");
  if (!valido)
    FErroValidacao =
        "Falha na validação da assinatura do Manifesto: " + std::to_string(FMDFe->Ide.nMDF) + kQuebraDeLinha + erro;
  return valido;
}

bool TManifesto::ValidarRegrasdeNegocios() {
  TConfiguracoesMDFe& conf = Configuracoes();
  TMDFeValidarRegras regras(FMDFe.get());
  regras.VersaoDF = conf.Geral().VersaoDF();
  regras.Ambiente = conf.WebServices().Ambiente;
  regras.tpEmis = conf.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = conf.WebServices().UFCodigo();
  regras.UF = conf.WebServices().UF();
  const bool aprovado = regras.Validar(dfe::AgoraNoFusoDoDFe(Componente()));
  FErroRegrasdeNegocios = regras.Erros;
  return aprovado;
}

std::string TManifesto::CalcularNomeArquivo() const {
  const std::string id = NumID();
  if (id.empty()) throw EOrvoMDFeException("ID Inválido. Impossível Salvar XML");
  return id + "-mdfe.xml";
}

std::string TManifesto::CalcularPathArquivo() const {
  TConfiguracoesMDFe& conf = Configuracoes();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathMDFe ? FMDFe->Ide.dhEmi : rtl::Now();
  return foundation::PastaComBarra(conf.Arquivos().GetPathMDFe(data, FMDFe->emit.CNPJCPF, FMDFe->emit.IE));
}

std::string TManifesto::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
  if (NomeArquivo.empty()) NomeArquivo = CalcularNomeArquivo();
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(NomeArquivo, pasta, nome, extensao);
  if (!pasta.empty()) return NomeArquivo;
  if (PathArquivo.empty())
    PathArquivo = CalcularPathArquivo();
  else
    PathArquivo = foundation::PastaComBarra(PathArquivo);
  return PathArquivo + NomeArquivo;
}

bool TManifesto::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (FXMLOriginal.empty()) GerarXML();
  // An attempt never replaces the authorised document of its name: it goes beside it.
  FNomeArq = dfe::DestinoDoDocumento(CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo), FXMLOriginal);
  return Componente().Gravar(FNomeArq, FXMLOriginal, "", true);
}

bool TManifesto::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  // The document declares UTF-8: its bytes go into the stream as they are.
  AStream = FXMLOriginal;
  return true;
}

void TManifesto::VerificarDAMDFE() const {
  if (!Componente().DAMDFE()) throw EOrvoMDFeException("Componente DAMDFE não associado.");
}

void TManifesto::Imprimir() {
  VerificarDAMDFE();
  Componente().DAMDFE()->ImprimirDAMDFe(FMDFe.get());
}

void TManifesto::ImprimirPDF() {
  VerificarDAMDFE();
  Componente().DAMDFE()->ImprimirDAMDFePDF(FMDFe.get());
}

bool TManifesto::ImprimirPDF(std::string& AStream) {
  VerificarDAMDFE();
  AStream.clear();
  Componente().DAMDFE()->ImprimirDAMDFePDF(AStream, FMDFe.get());
  return true;
}

void TManifesto::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                             bool EnviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                             const rtl::TStringList* sReplyTo, bool ManterPDFSalvo, const rtl::TStringList* sBCC) {
  TOrvoMDFe& componente = Componente();
  if (!componente.MAIL()) throw EOrvoMDFeException("Componente OrvoMail não associado");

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
  if (EnviaPDF && componente.DAMDFE()) {
    TOrvoMDFeDAMDFeClass& damdfe = *componente.DAMDFE();
    damdfe.ImprimirDAMDFePDF(FMDFe.get());
    pdf = foundation::PastaComBarra(damdfe.PathPDF()) + NumID() + "-mdfe.pdf";
    anexos.Add(pdf);
  }
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-mdfe.xml", sReplyTo, sBCC);
}

// ===== TManifestos ==================================================================================

TManifestos::TManifestos(foundation::TOrvoComponent* AOwner) : FOrvoMDFe(dynamic_cast<TOrvoMDFe*>(AOwner)) {
  if (!FOrvoMDFe) throw EOrvoMDFeException("AOwner deve ser do tipo TOrvoMDFe");
}

TManifestos::~TManifestos() = default;

void TManifestos::SetItem(int Index, const TManifesto& Value) { FItens.Items(Index)->Assign(Value); }

void TManifestos::GerarMDFe() {
  for (TManifesto* m : FItens) m->GerarXML();
}

void TManifestos::Assinar() {
  for (TManifesto* m : FItens) m->Assinar();
}

void TManifestos::Validar() {
  for (TManifesto* m : FItens) m->Validar();
}

bool TManifestos::VerificarAssinatura(std::string& Erros) {
  return ConferirAssinaturas(Erros, [] { return std::string("Nenhum MDFe carregado"); });
}

bool TManifestos::ValidarRegrasdeNegocios(std::string& Erros) { return ConferirRegras(Erros, false); }

void TManifestos::VerificarDAMDFE() const {
  if (!FOrvoMDFe->DAMDFE()) throw EOrvoMDFeException("Componente DAMDFE não associado.");
}

void TManifestos::Imprimir() {
  VerificarDAMDFE();
  FOrvoMDFe->DAMDFE()->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF() {
  VerificarDAMDFE();
  FOrvoMDFe->DAMDFE()->ImprimirDAMDFePDF(nullptr);
}

bool TManifestos::ImprimirPDF(std::string& AStream) {
  VerificarDAMDFE();
  AStream.clear();
  FOrvoMDFe->DAMDFE()->ImprimirDAMDFePDF(AStream, nullptr);
  return true;
}

bool TManifestos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe) {
  std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(CaminhoArquivo));
  // Without a declaration the file is read as UTF-8.
  if (foundation::PrologoXml(texto).empty()) texto = std::string(foundation::kDeclaracaoXmlUtf8) + texto;
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarMDFe);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i)->SetNomeArq(CaminhoArquivo);
  return ok;
}

bool TManifestos::LoadFromStream(std::istream& AStream, bool AGerarMDFe) {
  AStream.clear();
  AStream.seekg(0);
  const std::string texto{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
  return LoadFromString(texto, AGerarMDFe);
}

bool TManifestos::LoadFromString(const std::string& AXMLString, bool AGerarMDFe) {
  // The text as text: bytes of a document declaring UTF-8 read as UTF-8, any other text as it
  // stands when it is UTF-8, else as Windows-1252; then without its declaration.
  std::string trabalho = foundation::RemoverBomUtf8(AXMLString);
  if (foundation::XmlDeclaraUtf8(trabalho))
    trabalho = foundation::DecodificarXmlUtf8(trabalho);
  else
    trabalho = foundation::Utf8ParaTexto(trabalho);
  trabalho = foundation::TirarPrologoXml(trabalho);

  static constexpr std::string_view kFimMDFe = "</MDFe>";
  struct Grupo {
    std::string_view abertura, fechamento;
  };
  static constexpr Grupo kProcessados[] = {
      {"<mdfeProc", "</mdfeProc>"}, {"<MDFeProc", "</MDFeProc>"}, {"<procMDFe", "</procMDFe>"}};
  for (size_t fimMDFe; (fimMDFe = trabalho.find(kFimMDFe)) != std::string::npos;) {
    Grupo grupo{"<MDFe", kFimMDFe};
    size_t fim = fimMDFe;
    for (const Grupo& g : kProcessados)
      if (const size_t p = trabalho.find(g.fechamento); p != std::string::npos) {
        grupo = g;
        fim = p;
        break;
      }
    // Each manifest ends exactly at its closing tag, so one written right after another
    // ("</MDFe><MDFe") starts whole. A piece whose opening tag is missing runs from the start.
    size_t inicio = trabalho.find(grupo.abertura);
    if (inicio == std::string::npos || inicio > fim) inicio = 0;
    const size_t depois = fim + grupo.fechamento.size();
    const std::string parte = trabalho.substr(inicio, depois - inicio);
    trabalho = rtl::Trim(std::string_view(trabalho).substr(depois));

    TManifesto* m = Add();
    m->LerXML(parte);
    if (AGerarMDFe) m->GerarXML();
  }
  return Count() > 0;
}

bool TManifestos::LoadFromIni(const std::string& AIniString) {
  return AdicionarLida([&](TManifesto& m) { m.LerArqIni(AIniString); });
}

std::string TManifestos::GerarIni() const { return Count() == 0 ? std::string() : Items(0)->GerarMDFeIni(); }

bool TManifestos::GravarXML(const std::string& PathNomeArquivo) { return GravarCadaXML(PathNomeArquivo); }

}  // namespace orvo::mdfe
