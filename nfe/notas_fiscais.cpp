#include "nfe/notas_fiscais.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/dfe_web_service.h"
#include "dfe/dfe_configuracoes.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/danfe_nfe_base.h"
#include "nfe/messages/mensagens_comum.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_ini_reader.h"
#include "nfe/nfe_ini_writer.h"
#include "nfe/nfe_json_reader.h"
#include "nfe/nfe_json_writer.h"
#include "nfe/nfe_validar_regras.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr const char* kQuebraDeLinha = "\r\n";

TqzdModeloDF ModeloDoDocumento(int modelo) {
  return modelo == 65 ? TqzdModeloDF::moNFCe : TqzdModeloDF::moNFe;
}

}  // namespace

// ===== NotaFiscal ================================================================================

NotaFiscal::NotaFiscal(TNotasFiscais& Collection)
    : FColecao(Collection),
      FNFe(std::make_unique<TNFe>()),
      FNFeW(std::make_unique<TNFeXmlWriter>(*FNFe)),
      FNFeR(std::make_unique<TNFeXmlReader>(FNFe.get())),
      FNFeJSONR(std::make_unique<TNFeJSONReader>(FNFe.get())),
      FNFeJSONW(std::make_unique<TNFeJSONWriter>(FNFe.get())),
      FNFeIniR(std::make_unique<TNFeIniReader>(FNFe.get())),
      FNFeIniW(std::make_unique<TNFeIniWriter>(FNFe.get())) {
  TConfiguracoesNFe& conf = Configuracoes();
  TNFe& nfe = *FNFe;
  nfe.Ide.tpNF = TTipoNFe::tnSaida;
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipVista;
  nfe.Ide.verProc = "OrvoNFe";
  nfe.Emit.EnderEmit.xPais = "BRASIL";
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Emit.EnderEmit.nro = "SEM NUMERO";
  nfe.Dest.EnderDest.xPais = "BRASIL";
  nfe.Dest.EnderDest.cPais = 1058;
  nfe.Ide.modelo = conf.Geral().ModeloDFCodigo();
  nfe.infNFe.Versao = VersaoDFNFeToFloat(conf.Geral().VersaoDF());
  nfe.Ide.tpAmb = conf.WebServices().Ambiente;
  nfe.Ide.tpEmis = conf.Geral().FormaEmissao;
  if (TOrvoDANFeNFeBase* danfe = Componente().DANFE()) nfe.Ide.tpImp = danfe->TipoDANFE;
}

NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::Assign(const NotaFiscal& Source) {
  if (&Source == this) return;
  FNFe->Assign(*Source.FNFe);
  FXMLAssinado = Source.FXMLAssinado;
  FXMLOriginal = Source.FXMLOriginal;
  FAlertas = Source.FAlertas;
  FErroValidacao = Source.FErroValidacao;
  FErroValidacaoCompleto = Source.FErroValidacaoCompleto;
  FErroRegrasdeNegocios = Source.FErroRegrasdeNegocios;
  FNomeArq = Source.FNomeArq;
}

TOrvoNFe& NotaFiscal::Componente() const { return FColecao.OrvoNFe(); }

TConfiguracoesNFe& NotaFiscal::Configuracoes() const { return FColecao.OrvoNFe().Configuracoes(); }

int NotaFiscal::cStat() const { return FNFe->procNFe.cStat; }

bool NotaFiscal::Confirmada() const { return TOrvoNFe::CstatConfirmada(cStat()); }

bool NotaFiscal::Processada() const { return TOrvoNFe::CstatProcessado(cStat()); }

bool NotaFiscal::Cancelada() const { return TOrvoNFe::CstatCancelada(cStat()); }

std::string NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }

std::string NotaFiscal::NumID() const { return foundation::FiltrarDigitos(FNFe->infNFe.ID); }

bool NotaFiscal::LerXML(const std::string& AXML) {
  SetXMLOriginal(AXML);
  FNFeR->Arquivo = FXMLOriginal;
  FNFeR->LerXml();
  return true;
}

std::string NotaFiscal::GerarXML() {
  const std::string idAnterior = FNFe->infNFe.ID;
  TConfiguracoesNFe& conf = Configuracoes();

  TNFeXmlWriterOptions& opcoes = FNFeW->Opcoes();
  // Alert format, accents, spaces, indentation, the line-break text and the time zone the
  // date writers use: the same copy every message writer of the component gets.
  dfe::CopiarOpcoesWriter(conf, opcoes);
  opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
  opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
  opcoes.CamposFatObrigatorios = conf.Geral().CamposFatObrigatorios;
  opcoes.ForcarGerarTagRejeicao938 = conf.Geral().ForcarGerarTagRejeicao938;
  opcoes.ForcarGerarTagRejeicao906 = conf.Geral().ForcarGerarTagRejeicao906;
  FNFeW->IdCSRT = conf.RespTec().IdCSRT;
  FNFeW->CSRT = conf.RespTec().CSRT;

  FNFeW->GerarXml();
  return TomarXMLDoEscritor(idAnterior);
}

std::string NotaFiscal::TomarXMLDoEscritor(const std::string& idAnterior) {
  SetXMLOriginal(FNFeW->Document().Xml());

  // A file already named follows the new key in its folder.
  if (!FNomeArq.empty() && idAnterior != FNFe->infNFe.ID) {
    std::string pasta, nome, extensao;
    foundation::SepararCaminhoDoArquivo(FNomeArq, pasta, nome, extensao);
    FNomeArq = CalcularNomeArquivoCompleto("", pasta);
  }
  FAlertas = FNFeW->ListaDeAlertas.Text();
  return FXMLOriginal;
}

void NotaFiscal::Assinar() {
  TOrvoNFe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);

  const std::string xml = GerarXML();
  const std::string assinado = ssl.Assinar(xml, "NFe", "infNFe");
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;

  dfe::TLeitor leitor;
  leitor.Arquivo = assinado;
  leitor.Grupo = assinado;
  FNFe->signature.URI = rtl::VarToStr(leitor.rAtributo("Reference URI="));
  FNFe->signature.DigestValue = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "DigestValue"));
  FNFe->signature.SignatureValue = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "SignatureValue"));
  FNFe->signature.X509Certificate = rtl::VarToStr(leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "X509Certificate"));

  if (FNFe->Ide.modelo == 65) {
    FNFe->infNFeSupl.qrCode = componente.GetURLQRCode(*FNFe);
    if (FNFe->infNFe.Versao >= 4)
      FNFe->infNFeSupl.urlChave = componente.GetURLConsultaNFCe(FNFe->Ide.cUF, FNFe->Ide.tpAmb, FNFe->infNFe.Versao);
    // Written again after infNFe only, which the signing left as it was: the supplement and the
    // signature from the model's group (being signed, the text refreshes both texts).
    const std::string idAnterior = FNFe->infNFe.ID;
    FNFeW->GerarXmlAposAssinatura();
    TomarXMLDoEscritor(idAnterior);
  }

  const TArquivosConfNFe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
    componente.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado, "", true);
}

const std::string& NotaFiscal::TextoParaConferir() const {
  return FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
}

void NotaFiscal::Validar() {
  TOrvoNFe& componente = Componente();
  bool ok = false;
  const TqzdVersaoDF versao = FloatToVersaoDFNFe(ok, FNFe->infNFe.Versao);
  const bool autorizacao = TOrvoNFe::EhAutorizacao(versao, ModeloDoDocumento(FNFe->Ide.modelo), FNFe->Ide.cUF);

  const std::string xml = dfe::ExtrairGrupoComNamespace(TextoParaConferir(), "NFe", mensagens::kNamespaceNFe);
  std::string erro;
  bool valido = false;
  if (xml.empty()) {
    erro = "NFe não encontrada no XML";
  } else {
    const std::string esquema = componente.GerarNomeArqSchema(
        autorizacao ? TLayOut::LayNfeAutorizacao : TLayOut::LayNfeRecepcao, FNFe->infNFe.Versao);
    valido = componente.SSL().Validar(xml, esquema, erro);
  }
  if (valido) return;
  FErroValidacao =
      "Falha na validação dos dados da nota: " + std::to_string(FNFe->Ide.nNF) + kQuebraDeLinha + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + kQuebraDeLinha + erro;
  throw EOrvoNFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura() {
  const std::string xml = dfe::ExtrairGrupoComNamespace(TextoParaConferir(), "NFe", mensagens::kNamespaceNFe);
  std::string erro;
  bool valido = false;
  if (xml.empty())
    erro = "NFe não encontrada no XML";
  else
    valido = Componente().SSL().VerificarAssinatura(xml, erro, "infNFe");
  if (!valido)
    FErroValidacao =
        "Falha na validação da assinatura da nota: " + std::to_string(FNFe->Ide.nNF) + kQuebraDeLinha + erro;
  return valido;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  TConfiguracoesNFe& conf = Configuracoes();
  TNFeValidarRegras regras(FNFe.get());
  regras.VersaoDF = conf.Geral().VersaoDF();
  regras.Ambiente = conf.WebServices().Ambiente;
  regras.tpEmis = conf.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = conf.WebServices().UFCodigo();
  regras.UF = conf.WebServices().UF();
  const bool aprovada = regras.Validar(dfe::AgoraNoFusoDoDFe(Componente()));
  FErroRegrasdeNegocios = regras.Erros;
  return aprovada;
}

bool NotaFiscal::LerJSON(const std::string& AJSONString) {
  FNFeJSONR->LerJSON(AJSONString);
  GerarXML();
  return true;
}

bool NotaFiscal::LerArqIni(const std::string& AIniString) {
  TConfiguracoesNFe& conf = Configuracoes();
  FNFeIniR->VersaoDF = conf.Geral().VersaoDF();
  FNFeIniR->Ambiente = conf.WebServices().AmbienteCodigo();
  FNFeIniR->tpEmis = conf.Geral().FormaEmissaoCodigo();
  FNFeIniR->LerIni(AIniString);
  GerarXML();
  return true;
}

std::string NotaFiscal::GerarJSON() const { return FNFeJSONW->GerarJSON(); }

std::string NotaFiscal::GerarNFeIni() const { return FNFeIniW->GravarIni(); }

std::string NotaFiscal::CalcularNomeArquivo() const {
  const std::string id = NumID();
  if (id.empty()) throw EOrvoNFeException("ID Inválido. Impossível Salvar XML");
  return id + "-nfe.xml";
}

std::string NotaFiscal::CalcularPathArquivo() const {
  TConfiguracoesNFe& conf = Configuracoes();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFe ? FNFe->Ide.dEmi : rtl::Now();
  return foundation::PastaComBarra(
      conf.Arquivos().GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo));
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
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

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (FXMLOriginal.empty()) GerarXML();
  // An attempt never replaces the authorised document of its name: it goes beside it.
  FNomeArq = dfe::DestinoDoDocumento(CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo), FXMLOriginal);
  return Componente().Gravar(FNomeArq, FXMLOriginal, "", true);
}

bool NotaFiscal::GravarTXT(const std::string& NomeArquivo, const std::string& PathArquivo) {
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return Componente().Gravar(std::filesystem::path(FNomeArq).replace_extension(".txt").string(), GerarTXT(), "",
                             true);
}

bool NotaFiscal::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  // The document declares UTF-8: its bytes go into the stream as they are.
  AStream = FXMLOriginal;
  return true;
}

void NotaFiscal::VerificarDANFE() const {
  if (!Componente().DANFE())
    throw EOrvoNFeException("Componente DA" + Componente().GetNomeModeloDFe() + " não associado.");
}

void NotaFiscal::Imprimir() {
  VerificarDANFE();
  Componente().DANFE()->ImprimirDANFE(FNFe.get());
}

void NotaFiscal::ImprimirPDF() {
  VerificarDANFE();
  TOrvoDANFeNFeBase& danfe = *Componente().DANFE();
  const std::string classe = danfe.ClassName();
  const int indice = FColecao.IndexOf(this);
  danfe.SetIndexImpressaoIndividual(
      classe == "TOrvoNFeDANFCEFR" || classe == "TOrvoNFeDANFEFR" ? indice + 1 : indice);
  danfe.ImprimirDANFEPDF(FNFe.get());
}

bool NotaFiscal::ImprimirPDF(std::string& AStream) {
  VerificarDANFE();
  AStream.clear();
  Componente().DANFE()->ImprimirDANFEPDF(AStream, FNFe.get());
  return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const rtl::TStringList* sMensagem, bool EnviaPDF, const rtl::TStringList* sCC,
                             const rtl::TStringList* Anexos, const rtl::TStringList* sReplyTo, bool ManterPDFSalvo,
                             const rtl::TStringList* sBCC) {
  TOrvoNFe& componente = Componente();
  if (!componente.MAIL()) throw EOrvoNFeException("Componente OrvoMail não associado");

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
  if (EnviaPDF && componente.DANFE()) {
    ImprimirPDF();
    pdf = componente.DANFE()->ArquivoPDF();
    anexos.Add(pdf);
  }
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-nfe.xml", sReplyTo, sBCC);
}

// ===== TNotasFiscais ===============================================================================

TNotasFiscais::TNotasFiscais(foundation::TOrvoComponent* AOwner) : FOrvoNFe(dynamic_cast<TOrvoNFe*>(AOwner)) {
  if (!FOrvoNFe) throw EOrvoNFeException("AOwner deve ser do tipo TOrvoNFe");
}

TNotasFiscais::~TNotasFiscais() = default;

void TNotasFiscais::SetItem(int Index, const NotaFiscal& Value) { FItens.Items(Index)->Assign(Value); }

void TNotasFiscais::GerarNFe() {
  for (NotaFiscal* nota : FItens) nota->GerarXML();
}

void TNotasFiscais::Assinar() {
  for (NotaFiscal* nota : FItens) nota->Assinar();
}

void TNotasFiscais::Validar() {
  for (NotaFiscal* nota : FItens) nota->Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& Erros) {
  return ConferirAssinaturas(Erros, [this] { return "Nenhuma " + FOrvoNFe->GetNomeModeloDFe() + " carregada"; });
}

// Documents of one batch often fail the same way: each text is reported once.
bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& Erros) { return ConferirRegras(Erros, true); }

void TNotasFiscais::VerificarDANFE() const {
  if (!FOrvoNFe->DANFE()) throw EOrvoNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::Imprimir() {
  VerificarDANFE();
  FOrvoNFe->DANFE()->ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirCancelado() {
  VerificarDANFE();
  FOrvoNFe->DANFE()->ImprimirDANFECancelado(nullptr);
}

void TNotasFiscais::ImprimirResumido() {
  VerificarDANFE();
  FOrvoNFe->DANFE()->ImprimirDANFEResumido(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
  VerificarDANFE();
  FOrvoNFe->DANFE()->ImprimirDANFEPDF(nullptr);
}

bool TNotasFiscais::ImprimirPDF(std::string& AStream) {
  VerificarDANFE();
  AStream.clear();
  FOrvoNFe->DANFE()->ImprimirDANFEPDF(AStream, nullptr);
  return true;
}

void TNotasFiscais::ImprimirResumidoPDF() {
  VerificarDANFE();
  FOrvoNFe->DANFE()->ImprimirDANFEResumidoPDF(nullptr);
}

bool TNotasFiscais::ImprimirResumidoPDF(std::string& AStream) {
  VerificarDANFE();
  AStream.clear();
  FOrvoNFe->DANFE()->ImprimirDANFEResumidoPDF(AStream, nullptr);
  return true;
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
  std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(CaminhoArquivo));
  // Without a declaration the file is read as UTF-8.
  if (foundation::PrologoXml(texto).empty()) texto = std::string(foundation::kDeclaracaoXmlUtf8) + texto;
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarNFe);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i)->SetNomeArq(CaminhoArquivo);
  return ok;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
  AStream.clear();
  AStream.seekg(0);
  const std::string texto{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
  return LoadFromString(texto, AGerarNFe);
}

bool TNotasFiscais::LoadFromJSON(const std::string& AJSONString) {
  return AdicionarLida([&](NotaFiscal& nota) { nota.LerJSON(AJSONString); });
}

bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
  return AdicionarLida([&](NotaFiscal& nota) { nota.LerArqIni(AIniString); });
}

std::string TNotasFiscais::GerarJSON() const { return Count() == 0 ? std::string() : Items(0)->GerarJSON(); }

std::string TNotasFiscais::GerarIni() const { return Count() == 0 ? std::string() : Items(0)->GerarNFeIni(); }

namespace {

// Where a tag (`marca`, two characters at least) first stands in `texto`. A document holds
// hundreds of "<", each of which a search by the first character would stop at: sixteen places
// at a time are tested for the tag's first and last characters together, and only the places
// holding both are compared whole.
size_t Procurar(std::string_view texto, std::string_view marca) {
  const size_t n = marca.size();
  if (n < 2 || texto.size() < n) return texto.find(marca);
  const char* p = texto.data();
  const size_t ultimo = texto.size() - n;  // the last place the tag can start at
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i primeiro = _mm_set1_epi8(marca.front());
  const __m128i final = _mm_set1_epi8(marca.back());
  for (; i + 16 <= ultimo + 1; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + n - 1));
    auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, primeiro), _mm_cmpeq_epi8(b, final))));
    for (; bits != 0; bits &= bits - 1) {
      const size_t j = i + static_cast<size_t>(__builtin_ctz(bits));
      if (std::memcmp(p + j + 1, marca.data() + 1, n - 2) == 0) return j;
    }
  }
#endif
  for (; i <= ultimo; ++i)
    if (p[i] == marca.front() && std::memcmp(p + i + 1, marca.data() + 1, n - 1) == 0) return i;
  return std::string::npos;
}

}  // namespace

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFe) {
  // The text as text: bytes of a document declaring UTF-8 read as UTF-8, any other text as it
  // stands when it is UTF-8, else as Windows-1252; then without its declaration.
  std::string_view semBom = AXMLString;
  if (foundation::ComecaComBomUtf8(semBom)) semBom.remove_prefix(3);
  std::string trabalho = foundation::XmlDeclaraUtf8(semBom) ? foundation::DecodificarXmlUtf8(semBom)
                                                           : foundation::Utf8ParaTexto(semBom);
  trabalho = foundation::TirarPrologoXml(trabalho);

  // The documents, in order: a processed file (nfeProc or procNFe) from its opening tag to its
  // closing one, a bare document from its opening tag to its "</NFe>". The tags are looked for
  // once through the whole text: where one was found (or that there is none) still holds until
  // the documents taken reach past it, so a text of many documents is not searched again from
  // each one's end to its own end. What stands between documents (a lot's or an event's tags)
  // is no document and is passed over.
  struct TMarca {
    std::string_view texto;
    size_t posicao = std::string::npos;  // in `trabalho`
    bool procurada = false;
  };
  const std::string_view texto = trabalho;
  constexpr size_t npos = std::string::npos;
  const auto procurar = [&](TMarca& marca, size_t desde) {
    if (!marca.procurada || (marca.posicao != npos && marca.posicao < desde)) {
      const size_t achada = Procurar(texto.substr(desde), marca.texto);
      marca.posicao = achada == npos ? npos : desde + achada;
      marca.procurada = true;
    }
    return marca.posicao;
  };
  // An opening tag is its name followed by a blank, ">" or "/" ("<NFe" is not "<NFeX").
  const auto abertura = [&](TMarca& marca, size_t desde) {
    for (size_t p; (p = procurar(marca, desde)) != npos; desde = p + 1) {
      const size_t depois = p + marca.texto.size();
      if (depois == texto.size() || std::string_view(" \t\r\n>/").find(texto[depois]) != npos) return p;
    }
    return npos;
  };
  const auto incompleto = [](std::string_view tag) {
    return EOrvoNFeException("Documento <" + std::string(tag) + "> sem o seu fim </" + std::string(tag) +
                             "> no texto: arquivo incompleto");
  };
  TMarca fimNFe{"</NFe>"};
  TMarca fimNfeProc{"</nfeProc>"};
  TMarca fimProcNFe{"</procNFe>"};
  TMarca inicioNFe{"<NFe"};
  TMarca inicioNfeProc{"<nfeProc"};
  TMarca inicioProcNFe{"<procNFe"};
  struct TParte {
    std::string_view texto;
    bool processada;
  };
  std::vector<TParte> partes;
  for (size_t pos = 0;;) {
    const size_t fimDaNFe = procurar(fimNFe, pos);
    const size_t nfe = abertura(inicioNFe, pos);
    const size_t nfeProc = abertura(inicioNfeProc, pos);
    const size_t procNFe = abertura(inicioProcNFe, pos);
    const size_t inicio = std::min({nfe, nfeProc, procNFe});
    if (inicio != npos && inicio != nfe && (fimDaNFe == npos || inicio < fimDaNFe)) {
      // A processed file: to its own closing tag, which must be there.
      const bool ehNfeProc = inicio == nfeProc;
      TMarca& fim = ehNfeProc ? fimNfeProc : fimProcNFe;
      const size_t achado = procurar(fim, inicio);
      if (achado == npos) throw incompleto(ehNfeProc ? "nfeProc" : "procNFe");
      const size_t depois = achado + fim.texto.size();
      // One without a document inside (a protocol alone) holds no note.
      if (fimDaNFe != npos && fimDaNFe < achado) partes.push_back({texto.substr(inicio, depois - inicio), true});
      pos = depois;
    } else if (fimDaNFe != npos) {
      // A bare document; one whose opening tag is missing, or stands only after its end, runs
      // from where the document before it ended (and will not read).
      const size_t de = inicio != npos && inicio < fimDaNFe ? inicio : pos;
      const size_t depois = fimDaNFe + fimNFe.texto.size();
      partes.push_back({texto.substr(de, depois - de), false});
      pos = depois;
    } else {
      // No document ends further on: one that begins there was cut short.
      if (nfe != npos) throw incompleto("NFe");
      break;
    }
  }

  // The documents are all read or none is: a document that does not read takes out of the list
  // every one this text added, and the error names it when the text holds more than one.
  const int antes = Count();
  try {
    for (size_t i = 0; i < partes.size(); ++i) {
      NotaFiscal* nota = Add();
      try {
        nota->LerXML(std::string(partes[i].texto));
      } catch (const std::exception& e) {
        if (partes.size() == 1) throw;
        throw EOrvoNFeException("Documento " + std::to_string(i + 1) + " de " + std::to_string(partes.size()) +
                                " do texto: " + e.what());
      }
      // A bare document followed by its own processed file is that one document, once.
      if (partes[i].processada && i > 0 && !partes[i - 1].processada && Count() - antes >= 2 &&
          Items(Count() - 2)->NumID() == nota->NumID())
        Delete(Count() - 2);
    }
    if (AGerarNFe)
      for (int i = antes; i < Count(); ++i) Items(i)->GerarXML();
  } catch (...) {
    while (Count() > antes) Delete(Count() - 1);
    throw;
  }
  return Count() > 0;
}

bool TNotasFiscais::GravarXML(const std::string& APathNomeArquivo) { return GravarCadaXML(APathNomeArquivo); }

bool TNotasFiscais::GravarTXT(const std::string& APathNomeArquivo) {
  rtl::TStringList linhas;
  for (NotaFiscal* nota : FItens) linhas.Add(nota->GerarTXT());
  if (Count() == 0) return false;
  linhas.Insert(0, "NOTA FISCAL|" + std::to_string(Count()));
  rtl::TStringList conteudo;
  for (const std::string& linha : linhas)
    if (!linha.empty()) conteudo.Add(linha);
  const std::string arquivo = APathNomeArquivo.empty()
                                  ? FOrvoNFe->Configuracoes().Arquivos().PathSalvar() + "NFe.TXT"
                                  : APathNomeArquivo;
  conteudo.SaveToFile(arquivo, rtl::TTextEncoding::Cp1252);
  return true;
}

}  // namespace orvo::nfe
