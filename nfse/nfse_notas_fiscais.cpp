// nfse/nfse_notas_fiscais.cpp — the NFS-e note list: loading, finding, saving, printing, mail.
#include "nfse/nfse_notas_fiscais.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr const char* kOwnerInvalido = "AOwner deve ser do tipo TOrvoNFSeX";

IDonoNotasNFSe* ComponenteDaNota(foundation::TOrvoComponent* AOwner) {
  auto* componente = dynamic_cast<IDonoNotasNFSe*>(AOwner);
  if (!componente) throw EOrvoNFSeException(kOwnerInvalido);
  return componente;
}

std::string LerStreamDeNotas(std::istream& AStream) {
  AStream.clear();
  AStream.seekg(0);
  return {std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
}

bool ContemTrechoNota(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

void TrocarTodosNoLote(std::string& texto, std::string_view de, std::string_view para) {
  for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += para.size()) texto.replace(p, de.size(), para);
}

// Every attribute declaring the namespace (` xmlns:xsi="..."`), whichever quote it uses.
void TirarDeclaracaoDoLote(std::string& texto, std::string_view declaracao) {
  for (size_t p; (p = texto.find(declaracao)) != std::string::npos;) {
    size_t fim = p + declaracao.size();
    if (fim < texto.size() && (texto[fim] == '"' || texto[fim] == '\'')) {
      const size_t fecha = texto.find(texto[fim], fim + 1);
      fim = fecha == std::string::npos ? texto.size() : fecha + 1;
    }
    texto.erase(p, fim - p);
  }
}

// The batch as the split reads it: no schema-instance declarations, no namespace prefixes on
// the tags, no line breaks or blanks between tags. A line break inside a text (a description of
// several lines) is the note's own and stays for the reader.
std::string NormalizarLote(std::string texto) {
  texto = foundation::RemoverBomUtf8(texto);
  TirarDeclaracaoDoLote(texto, " xmlns:xsi=");
  TirarDeclaracaoDoLote(texto, " xmlns:xsd=");
  for (std::string_view prefixo : {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:", "s01:"}) {
    TrocarTodosNoLote(texto, "<" + std::string(prefixo), "<");
    TrocarTodosNoLote(texto, "</" + std::string(prefixo), "</");
  }
  // Blanks and line breaks between a tag's end (or the text's start) and the next tag's start.
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::string resultado;
  resultado.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (i == 0 || texto[i - 1] == '>') {
      size_t j = i;
      while (j < texto.size() && branco(texto[j])) ++j;
      if (j == texto.size() || texto[j] == '<') i = j;
      if (i == texto.size()) break;
    }
    resultado += texto[i];
  }
  return resultado;
}

// The element names municipalities wrap one returned note in, in the order they are tried.
constexpr std::array<std::string_view, 17> kAberturasNota = {
    "<CompNfse>",   "<ComplNfse>", "<NFS-e>",           "<Nfse>",         "<nfse>",        "<Nota>",
    "<NFe>",        "<nfdok ",     "<nfs>",             "<nfeRpsNotaFiscal>", "<notasFiscais>", "<notaFiscal>",
    "<NOTA>",       "<NOTA_FISCAL>", "<tcCompNfse>",    "<notafiscal>",   "<NFSE>"};
constexpr std::array<std::string_view, 17> kFechamentosNota = {
    "</CompNfse>",  "</ComplNfse>", "</NFS-e>",         "</Nfse>",        "</nfse>",       "</Nota>",
    "</NFe>",       "</nfdok>",     "</nfs>",           "</nfeRpsNotaFiscal>", "</notasFiscais>", "</notaFiscal>",
    "</NOTA>",      "</NOTA_FISCAL>", "</tcCompNfse>",  "</notafiscal>",  "</NFSE>"};

int32_t NumeroRpsOuZero(std::string_view texto) {
  int32_t valor = 0;
  return rtl::TryStrToInt(texto, valor) ? valor : 0;
}

int64_t NumeroNFSeOuZero(std::string_view texto) {
  int64_t valor = 0;
  return rtl::TryStrToInt64(texto, valor) ? valor : 0;
}

template <class T>
int CompararChavesNota(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::string ChaveCnpjCpfSerieRps(const TNFSe& n) {
  return foundation::CompletarAEsquerda(n.Prestador.IdentificacaoPrestador.CpfCnpj, 14, U'0') +
         foundation::CompletarAEsquerda(n.IdentificacaoRps.Serie, 5, U'0') +
         foundation::CompletarAEsquerda(n.IdentificacaoRps.Numero, 15, U'0');
}

}  // namespace

// ===== TNotaFiscal ===================================================================================

bool NotaEmitida(const TNFSe& ANFSe) {
  const auto preenchido = [](const std::string& texto) { return !rtl::Trim(texto).empty(); };
  const bool numero = preenchido(ANFSe.Numero) || preenchido(ANFSe.infNFSe.nNFSe);
  const bool identificada =
      preenchido(ANFSe.CodigoVerificacao) || preenchido(ANFSe.ChaveAcesso) || preenchido(ANFSe.infNFSe.ID);
  return numero && identificada;
}

TRpsEnviado RpsEnviadoDaNota(const TNFSe& ANFSe, const std::string& ACnpjEmitente, const std::string& AIMEmitente) {
  TRpsEnviado rps;
  rps.Numero = rtl::Trim(ANFSe.IdentificacaoRps.Numero);
  rps.Serie = rtl::Trim(ANFSe.IdentificacaoRps.Serie);
  rps.Tipo = ANFSe.IdentificacaoRps.Tipo;
  const TIdentificacao& prestador = ANFSe.Prestador.IdentificacaoPrestador;
  rps.CnpjCpf = foundation::FiltrarDigitos(prestador.CpfCnpj);
  if (rps.CnpjCpf.empty()) rps.CnpjCpf = foundation::FiltrarDigitos(ACnpjEmitente);
  rps.InscricaoMunicipal = foundation::FiltrarDigitos(prestador.InscricaoMunicipal);
  if (rps.InscricaoMunicipal.empty()) rps.InscricaoMunicipal = foundation::FiltrarDigitos(AIMEmitente);
  return rps;
}

namespace {

// The code an RPS type is written with in the messages.
std::string CodigoDoTipoRps(TTipoRPS ATipo) {
  switch (ATipo) {
    case TTipoRPS::trRPS: return "1";
    case TTipoRPS::trNFConjugada: return "2";
    case TTipoRPS::trCupom: return "3";
    case TTipoRPS::trNone: break;
  }
  return "";
}

// Two RPS numbers are one when they are the same number ("0005018" is RPS 5018) or, where either is
// no number, the same text.
bool MesmoNumeroDeRps(const std::string& A, const std::string& B) {
  const bool digitos = !A.empty() && !B.empty() && A.size() <= 18 && B.size() <= 18 &&
                       foundation::FiltrarDigitos(A) == A && foundation::FiltrarDigitos(B) == B;
  if (digitos) return std::stoll(A) == std::stoll(B);
  return A == B;
}

// Registrations and series compared without leading zeros and case: "001" is series "1".
std::string SemZerosAEsquerda(const std::string& ATexto) {
  const size_t inicio = ATexto.find_first_not_of('0');
  return inicio == std::string::npos ? std::string(ATexto.empty() ? "" : "0") : rtl::Utf8UpperCase(ATexto.substr(inicio));
}

// The issuer's CNPJ or CPF a national key or DPS id holds, in the fourteen digits it is written
// with there (a CPF after three zeros): the 50-digit NFS-e key (municipality, environment, kind of
// registration, the fourteen digits, ...) and the DPS id (municipality, kind of registration, the
// fourteen digits, series, number: 42 characters after its "DPS"). Empty for any other text.
std::string EmissorDaChave(const std::string& AChave) {
  if (AChave.size() == 50 && foundation::FiltrarDigitos(AChave) == AChave) return AChave.substr(9, 14);
  std::string id = AChave;
  if (id.starts_with("DPS")) id.erase(0, 3);
  if (id.size() == 42 && foundation::FiltrarDigitos(id.substr(0, 22)) == id.substr(0, 22)) return id.substr(8, 14);
  return "";
}

// Those fourteen digits as the issuer's document is written: a CPF's eleven, a CNPJ's fourteen.
std::string DocumentoDaChave(const std::string& AEmissor) {
  return AEmissor.starts_with("000") ? AEmissor.substr(3) : AEmissor;
}

}  // namespace

bool MesmoNumeroDeNota(std::string_view A, std::string_view B) {
  const std::string a = rtl::Trim(A);
  const std::string b = rtl::Trim(B);
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  const auto numero = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
  if (!numero(a) || !numero(b)) return false;
  const auto semZeros = [](const std::string& t) {
    const size_t p = t.find_first_not_of('0');
    return p == std::string::npos ? std::string("0") : t.substr(p);
  };
  return semZeros(a) == semZeros(b);
}

std::string DescreverRps(const std::string& ANumero, const std::string& ASerie, TTipoRPS ATipo) {
  std::string texto = "RPS " + ANumero;
  if (!ASerie.empty()) texto += ", série " + ASerie;
  const std::string tipo = CodigoDoTipoRps(ATipo);
  if (!tipo.empty()) texto += ", tipo " + tipo;
  return texto;
}

std::string OutroRpsDaNota(const TNFSe& ANFSe, const TRpsEnviado& AEnviado) {
  const TIdentificacaoRps& rps = ANFSe.IdentificacaoRps;
  const std::string numero = rtl::Trim(rps.Numero);
  const std::string serie = rtl::Trim(rps.Serie);
  const TIdentificacao& prestador = ANFSe.Prestador.IdentificacaoPrestador;
  const std::string cnpj = foundation::FiltrarDigitos(prestador.CpfCnpj);
  const std::string im = foundation::FiltrarDigitos(prestador.InscricaoMunicipal);
  bool outro = !numero.empty() && !MesmoNumeroDeRps(numero, AEnviado.Numero);
  outro = outro || (!serie.empty() && !AEnviado.Serie.empty() && SemZerosAEsquerda(serie) != SemZerosAEsquerda(AEnviado.Serie));
  outro = outro || (!numero.empty() && rps.Tipo != TTipoRPS::trNone && AEnviado.Tipo != TTipoRPS::trNone &&
                    rps.Tipo != AEnviado.Tipo);
  bool outroEmissor = (!cnpj.empty() && !AEnviado.CnpjCpf.empty() && cnpj != AEnviado.CnpjCpf) ||
                      (!im.empty() && !AEnviado.InscricaoMunicipal.empty() &&
                       SemZerosAEsquerda(im) != SemZerosAEsquerda(AEnviado.InscricaoMunicipal));
  // The issuer a key or DPS id holds (a city's own API may name it nowhere else), where the
  // provider issued the DPS (a taker's or an intermediary's DPS holds theirs).
  std::string daChave;
  for (const std::string* chave : {&ANFSe.infNFSe.ID, &ANFSe.InfID.ID, &ANFSe.ChaveAcesso}) {
    if (ANFSe.tpEmit != TtpEmit::tePrestador) continue;
    const std::string emissor = EmissorDaChave(rtl::Trim(*chave));
    if (emissor.empty() || AEnviado.CnpjCpf.empty() || SemZerosAEsquerda(emissor) == SemZerosAEsquerda(AEnviado.CnpjCpf))
      continue;
    outroEmissor = true;
    if (daChave.empty()) daChave = DocumentoDaChave(emissor);
  }
  if (!outro && !outroEmissor) return "";
  std::string texto = numero.empty() ? std::string("RPS sem identificação") : DescreverRps(numero, serie, rps.Tipo);
  if (outroEmissor) {
    const std::string nomeado = !daChave.empty() && (cnpj.empty() || cnpj == AEnviado.CnpjCpf) ? daChave : cnpj;
    texto += " do prestador " + (nomeado.empty() ? std::string("?") : nomeado);
    if (!im.empty()) texto += " (inscrição municipal " + im + ")";
  }
  return texto;
}

TNotaFiscal::TNotaFiscal(foundation::TOrvoComponent* AOwner)
    : FOwner(ComponenteDaNota(AOwner)), FNFSe(std::make_unique<TNFSe>()) {}

TNotaFiscal::TNotaFiscal(IDonoNotasNFSe& ADono) : FOwner(&ADono), FNFSe(std::make_unique<TNFSe>()) {}

TNotaFiscal::~TNotaFiscal() = default;

IOrvoNFSeXProvider& TNotaFiscal::Provedor() const {
  if (!FOwner->Provider()) throw EOrvoNFSeException("Nenhum provedor selecionado");
  return *FOwner->Provider();
}

std::string TNotaFiscal::XmlNfse() const {
  if (FXmlNfse.empty()) return FXmlNfse;
  return foundation::GarantirXmlUtf8(FXmlNfse);
}

void TNotaFiscal::SetXmlNfse(const std::string& AValue) {
  TtpXML tipo = TtpXML::txmlRPS;
  std::string tratado;
  // Read over a copy: a note that stops half way (a field that is no value) leaves this one as it
  // was, never carrying the city's number over the rest of what was sent.
  TNFSe lida = *FNFSe;
  Provedor().LerXML(AValue, lida, tipo, tratado);
  *FNFSe = std::move(lida);
  FXmlNfse = AValue;
}

std::string TNotaFiscal::GerarXML() {
  Provedor().GerarXml(*FNFSe, XmlRps, FAlertas);
  return XmlRps;
}

bool TNotaFiscal::LerXML(const std::string& AXML) {
  TtpXML tipo = TtpXML::txmlRPS;
  std::string tratado;
  const bool resultado = Provedor().LerXML(AXML, *FNFSe, tipo, tratado);
  switch (tipo) {
    case TtpXML::txmlNFSe: FXmlNfse = tratado; break;
    case TtpXML::txmlEspelho: XmlEspelho = tratado; break;
    default: XmlRps = tratado;
  }
  return resultado;
}

bool TNotaFiscal::LerArqIni(const std::string& AIniString) { return Provedor().LerIni(AIniString, *FNFSe); }

std::string TNotaFiscal::GerarNFSeIni() { return Provedor().GerarIni(*FNFSe); }

std::string TNotaFiscal::IdentificadorDeArquivo() const { return FOwner->NomeArquivoNota(FNFSe.get()); }

bool TNotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo, TtpXML aTipo) {
  if (XmlRps.empty()) GerarXML();
  const bool declararUtf8 = ContemTrechoNota(XmlRps, "<") && ContemTrechoNota(XmlRps, ">");
  if (aTipo == TtpXML::txmlNFSe) {
    if (NomeArquivo.empty()) {
      NomeArq = IdentificadorDeArquivo() + "-nfse.xml";
    } else {
      std::string pasta, nome, extensao;
      foundation::SepararCaminhoDoArquivo(NomeArquivo, pasta, nome, extensao);
      NomeArq = extensao.empty() ? NomeArquivo + ".xml" : NomeArquivo;
    }
    return FOwner->Gravar(NomeArq, XmlNfse(), PathArquivo, declararUtf8);
  }
  NomeArqRps = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  // A layout that carries the issuer's credentials in the RPS keeps them out of the saved file.
  return FOwner->Gravar(NomeArqRps, SemCredenciais(XmlRps, FOwner->Configuracoes().Geral().Emitente), "", declararUtf8);
}

bool TNotaFiscal::GravarStream(std::string& AStream) {
  if (XmlRps.empty()) GerarXML();
  if (FXmlNfse.empty()) FXmlNfse = XmlRps;
  // The XML's own bytes (UTF-8, as declared) go into the stream unchanged.
  AStream = XmlNfse();
  return true;
}

std::string TNotaFiscal::CalcularNomeArquivoCompleto(const std::string& NomeArquivo, const std::string& PathArquivo) {
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    // The RPS is the shop's own document, in the RPS folder: named by its issuer, municipality,
    // number and series.
    const std::string id = FOwner->NomeArquivoRps(FNFSe.get());
    if (id.empty()) throw EOrvoNFSeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-rps.xml";
  }
  std::string pasta;
  if (!PathArquivo.empty()) {
    pasta = foundation::PastaComBarra(PathArquivo);
  } else {
    TConfiguracoesNFSe& conf = FOwner->Configuracoes();
    const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFSe ? FNFSe->DataEmissao : rtl::Now();
    const TIdentificacao& prestador = FNFSe->Prestador.IdentificacaoPrestador;
    pasta = foundation::PastaComBarra(
        conf.Arquivos().GetPathRPS(data, prestador.CpfCnpj, prestador.InscricaoEstadual));
  }
  return pasta + nome;
}

void TNotaFiscal::VerificarDANFSE() const {
  if (!FOwner->DANFSE()) throw EOrvoNFSeException("Componente DANFSE não associado.");
}

TOrvoNFSeXDANFSeClass& TNotaFiscal::DANFSEPreparado(bool AComAmbiente) const {
  VerificarDANFSE();
  TOrvoNFSeXDANFSeClass& danfse = *FOwner->DANFSE();
  danfse.Provedor = FOwner->Configuracoes().Geral().Provedor;
  if (AComAmbiente)
    danfse.Producao =
        FOwner->Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  return danfse;
}

void TNotaFiscal::Imprimir() { DANFSEPreparado(true).ImprimirDANFSe(FNFSe.get()); }

void TNotaFiscal::ImprimirPDF() { DANFSEPreparado(true).ImprimirDANFSePDF(FNFSe.get()); }

bool TNotaFiscal::ImprimirPDF(std::string& AStream) {
  TOrvoNFSeXDANFSeClass& danfse = DANFSEPreparado(false);
  AStream.clear();
  danfse.ImprimirDANFSePDF(AStream, FNFSe.get());
  return true;
}

void TNotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                              bool EnviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                              const rtl::TStringList* sReplyTo, bool ManterPDFSalvo, const rtl::TStringList* sBCC) {
  if (!FOwner->MAIL()) throw EOrvoNFSeException("Componente OrvoMail não associado");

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
  if (EnviaPDF && FOwner->DANFSE()) {
    FOwner->DANFSE()->ImprimirDANFSePDF(FNFSe.get());
    pdf = FOwner->DANFSE()->ArquivoPDF();
    anexos.Add(pdf);
  }
  FOwner->EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, IdentificadorDeArquivo() + "-nfse.xml",
                      sReplyTo, sBCC);
}

// ===== TNotasFiscais =================================================================================

TNotasFiscais::TNotasFiscais(foundation::TOrvoComponent* AOwner) : FOwner(ComponenteDaNota(AOwner)) {}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFSe& TNotasFiscais::Configuracoes() const { return FOwner->Configuracoes(); }

TNotaFiscal* TNotasFiscais::New() {
  auto nota = std::make_unique<TNotaFiscal>(*FOwner);
  TNotaFiscal* nova = nota.get();
  FItens.Add(std::move(nota));
  return nova;
}

void TNotasFiscais::GerarNFSe() {
  for (TNotaFiscal* nota : FItens) nota->GerarXML();
}

std::string TNotasFiscais::GerarIni() { return Count() == 0 ? std::string() : Items(0)->GerarNFSeIni(); }

void TNotasFiscais::VerificarDANFSE() const {
  if (!FOwner->DANFSE()) throw EOrvoNFSeException("Componente DANFSE não associado.");
}

// The whole list prints with the configured provider and environment, as each note does: a
// list of homologation notes never prints as valid ones, nor with the environment a note printed
// before left on the printer.
TOrvoNFSeXDANFSeClass& TNotasFiscais::DANFSEPreparado() const {
  VerificarDANFSE();
  TOrvoNFSeXDANFSeClass& danfse = *FOwner->DANFSE();
  danfse.Provedor = FOwner->Configuracoes().Geral().Provedor;
  danfse.Producao =
      FOwner->Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  return danfse;
}

void TNotasFiscais::Imprimir() { DANFSEPreparado().ImprimirDANFSe(nullptr); }

void TNotasFiscais::ImprimirPDF() { DANFSEPreparado().ImprimirDANFSePDF(nullptr); }

bool TNotasFiscais::ImprimirPDF(std::string& AStream) {
  VerificarDANFSE();
  AStream.clear();
  FOwner->DANFSE()->ImprimirDANFSePDF(AStream, nullptr);
  return true;
}

template <class CompararChavesNota>
TNotaFiscal* TNotasFiscais::Procurar(Ordem AOrdem, const TNotaFiscal& AChave, CompararChavesNota AComparar) {
  if (Count() == 0) return nullptr;
  if (!FItens.IsSorted() || FOrdem != AOrdem) {
    FItens.Sort(AComparar);
    FOrdem = AOrdem;
  }
  const int indice = FItens.FindObject(&AChave, AComparar);
  return indice < 0 ? nullptr : FItens.Items(indice);
}

TNotaFiscal* TNotasFiscais::FindByRps(const std::string& ANumRPS) {
  TNotaFiscal chave(*FOwner);
  chave.NFSe().IdentificacaoRps.Numero = ANumRPS;
  return Procurar(Ordem::Rps, chave, [](const TNotaFiscal* a, const TNotaFiscal* b) {
    return CompararChavesNota(NumeroRpsOuZero(a->NFSe().IdentificacaoRps.Numero), NumeroRpsOuZero(b->NFSe().IdentificacaoRps.Numero));
  });
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const std::string& ANumNFSe) {
  // The first note of that number in the list's own order: the list is not sorted for it, so the
  // notes keep the order they were given in (a reply read note by note answers them in it).
  const int64_t numero = NumeroNFSeOuZero(ANumNFSe);
  for (int i = 0; i < FItens.Count(); ++i)
    if (NumeroNFSeOuZero(FItens.Items(i)->NFSe().Numero) == numero) return FItens.Items(i);
  return nullptr;
}

TNotaFiscal* TNotasFiscais::FindByCnpjCpfSerieRps(const std::string& CnpjCpf, const std::string& Serie,
                                                  const std::string& ANumRPS) {
  TNotaFiscal chave(*FOwner);
  chave.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = CnpjCpf;
  chave.NFSe().IdentificacaoRps.Serie = Serie;
  chave.NFSe().IdentificacaoRps.Numero = ANumRPS;
  return Procurar(Ordem::CnpjCpfSerieRps, chave, [](const TNotaFiscal* a, const TNotaFiscal* b) {
    return CompararChavesNota(ChaveCnpjCpfSerieRps(a->NFSe()), ChaveCnpjCpfSerieRps(b->NFSe()));
  });
}

template <class Ler>
bool TNotasFiscais::AdicionarLida(Ler ler) {
  const int indice = Count();
  TNotaFiscal* nota = New();
  try {
    ler(*nota);
  } catch (...) {
    // A text that fails half way leaves no half-filled note behind to be sent.
    Delete(indice);
    throw;
  }
  return Count() > 0;
}

namespace {

// The qualified name of the document's root element (after the declaration, comments and
// doctype); empty when the text has none.
std::string ElementoRaiz(std::string_view texto) {
  for (size_t p = texto.find('<'); p != std::string_view::npos; p = texto.find('<', p + 1)) {
    if (p + 1 >= texto.size() || texto[p + 1] == '?' || texto[p + 1] == '!') continue;
    const size_t fim = texto.find_first_of(" \t\r\n/>", p + 1);
    return std::string(texto.substr(p + 1, fim == std::string_view::npos ? std::string_view::npos : fim - p - 1));
  }
  return "";
}

// A note read from a document identifies itself: an RPS or DPS number, an NFS-e number, a key or
// the national note's id. A read that gave none of them read no note (a whole batch, a reply, a
// document of another kind).
bool NotaIdentificada(const TNFSe& n) {
  for (const std::string* campo : {&n.IdentificacaoRps.Numero, &n.Numero, &n.ChaveAcesso, &n.infNFSe.ID, &n.infNFSe.nNFSe})
    if (!rtl::Trim(*campo).empty()) return true;
  return false;
}

}  // namespace

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFSe) {
  // The text's bytes are carried as they are (UTF-8 stays UTF-8); only a byte-order mark goes.
  const std::string texto = foundation::RemoverBomUtf8(AXMLString);
  return AdicionarLida([&](TNotaFiscal& nota) {
    nota.LerXML(texto);
    // Never a note invented from a document that holds none: the caller learns what it held.
    if (!NotaIdentificada(nota.NFSe()))
      throw EOrvoNFSeException("O documento não contém uma NFS-e, RPS ou DPS (elemento raiz: " + ElementoRaiz(texto) +
                               ")");
    if (AGerarNFSe) nota.GerarXML();
  });
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFSe) {
  return LoadFromString(LerStreamDeNotas(AStream), AGerarNFSe);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe) {
  const std::string texto = foundation::LerArquivoInteiro(CaminhoArquivo);
  const int antes = Count();
  const bool ok = LoadFromString(texto, AGerarNFSe);
  const bool rps = ContemTrechoNota(CaminhoArquivo, "-rps.xml");
  for (int i = antes; i < Count(); ++i) (rps ? Items(i)->NomeArqRps : Items(i)->NomeArq) = CaminhoArquivo;
  return ok;
}

bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
  return AdicionarLida([&](TNotaFiscal& nota) { nota.LerArqIni(AIniString); });
}

bool TNotasFiscais::LoadFromLoteNfse(const std::string& CaminhoArquivo) {
  const std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(CaminhoArquivo));
  const int antes = Count();
  const bool ok = LoadFromString(texto, true);
  const bool rps = ContemTrechoNota(CaminhoArquivo, "-rps.xml");
  for (int i = antes; i < Count(); ++i) {
    TNotaFiscal& nota = *Items(i);
    if (rps)
      nota.NomeArqRps = CaminhoArquivo;
    else
      nota.NomeArq = FOwner->NomeArquivoNota(&nota.NFSe()) + "-nfse.xml";
  }
  return ok;
}

bool TNotasFiscais::LoadFromLoteNfseStream(std::istream& AStream) {
  return LoadFromLoteNfseString(LerStreamDeNotas(AStream));
}

bool TNotasFiscais::LoadFromLoteNfseString(const std::string& AXMLString) {
  std::string resto = NormalizarLote(AXMLString);

  // The batch starts at the first of the known opening tags found, in the order above.
  for (std::string_view abertura : kAberturasNota) {
    const size_t p = resto.find(abertura);
    if (p != std::string::npos) {
      resto.erase(0, p);
      break;
    }
  }

  bool resultado = false;
  for (;;) {
    size_t posicao = std::string::npos;
    std::string_view fechamento;
    for (std::string_view f : kFechamentosNota) {
      posicao = resto.find(f);
      if (posicao != std::string::npos) {
        fechamento = f;
        break;
      }
    }
    if (posicao == std::string::npos || posicao == 0) break;
    const size_t fim = posicao + fechamento.size();
    const std::string nota = resto.substr(0, fim);
    resto = rtl::Trim(std::string_view(resto).substr(fim));
    resultado = LoadFromString(nota, false);
  }
  return resultado;
}

bool TNotasFiscais::GravarXML(const std::string& PathNomeArquivo) {
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(PathNomeArquivo, pasta, nome, extensao);
  bool ok = true;
  for (int i = 0; i < Count() && ok; ++i) ok = Items(i)->GravarXML(nome + extensao, pasta, TtpXML::txmlNFSe);
  return ok;
}

}  // namespace orvo::nfse
