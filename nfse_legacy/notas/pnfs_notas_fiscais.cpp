// nfse_legacy/notas/pnfs_notas_fiscais.cpp — the note list: generation with the provider
// settings, RPS signing, the SP-layout RPS signature, file names and saving, reading back,
// printing and e-mail.
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "dfe/dfe_util.h"
#include "dfe/qzd_auxiliar.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/config/pnfs_excecoes.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_webfisco.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

void NotasTrocarTodos(std::string& texto, const std::string& de, const std::string& para) {
  if (de.empty()) return;
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
}

// The closing tags of an NFS-e document, in the order they are tried.
constexpr std::string_view kNotasFimNFSe[] = {"</CompNfse>", "</ComplNfse>", "</NFS-e>", "</Nfse>", "</nfse>",
                                              "</Nota>",     "</NFe>",       "</tbnfd>", "</nfs>",  "</nfeRpsNotaFiscal>",
                                              "</notasFiscais>", "</notaFiscal>", "</NOTA>", "</DadosNota>"};

// The text without blanks and line breaks at either end.
std::string_view NotasAparar(std::string_view texto) {
  const auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  return texto;
}

// The empty signature elements the rewrite turns self-closing, in the order it does so.
constexpr const char* kNotasElementosAssinatura[][2] = {
    {"CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
    {"SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
    {"Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature"},
    {"Transform", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
    {"DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1"},
};

// An amount as the digits of its two-decimal form, zero-padded to 15.
std::string NotasValorAssinaturaSP(rtl::Currency valor) {
  // Four decimal places held: rounded half away from zero to two.
  const long long centavos = (std::llabs(valor.Escalado()) + 50) / 100;
  return foundation::PreencherComZeros(std::to_string(centavos), 15);
}

// The document indicator of the SP signature: 1 for a CPF, 2 for a CNPJ, 3 for anything else.
char NotasIndicadorDocumentoSP(const std::string& digitos) {
  return digitos.size() == 11 ? '1' : digitos.size() == 14 ? '2' : '3';
}

std::string NotasIssRetidoSP(TnfseSituacaoTributaria s) {
  return s == stRetencao ? "S" : s == stNormal ? "N" : "";
}

// The file holds the provider's credentials some layouts require: readable by its owner only.
void NotasProtegerArquivo(const std::string& arquivo) {
  std::error_code erro;
  std::filesystem::permissions(arquivo, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, erro);
}

// The RPS as its file keeps it: a password or access key the layout carries in the RPS (SigISS's
// login, Agili's and Governa's key, WebFisco's city-hall password in its "pass" element, which may
// come from the settings) goes to the provider, never into the file, where it shows masked.
std::string NotasRpsSemSenha(const std::string& xml, const TNFSe& nota) {
  std::string texto = xml;
  // WebFisco's password: the whole text of each "pass" element, whatever it holds (a short number
  // sought as text could match another value of the RPS).
  for (size_t pos = 0; (pos = texto.find("<pass", pos)) != std::string::npos;) {
    const size_t fimDaMarca = texto.find('>', pos);
    if (fimDaMarca == std::string::npos) break;
    const char depois = texto[pos + 5];
    if ((depois != '>' && depois != ' ') || texto[fimDaMarca - 1] == '/') {
      pos = fimDaMarca;
      continue;
    }
    const size_t fecho = texto.find("</pass>", fimDaMarca);
    if (fecho == std::string::npos) break;
    texto.replace(fimDaMarca + 1, fecho - fimDaMarca - 1, "********");
    pos = fimDaMarca + 1 + 8 + 7;
  }
  for (const std::string* credencial : {&nota.Prestador.Senha, &nota.Prestador.ChaveAcesso}) {
    if (rtl::Trim(*credencial).empty()) continue;
    for (const std::string& segredo : {foundation::TraduzirEntidadesXml(*credencial), *credencial}) {
      for (size_t pos = 0; (pos = texto.find(segredo, pos)) != std::string::npos;) {
        texto.replace(pos, segredo.size(), "********");
        pos += 8;
      }
    }
  }
  return texto;
}

// The element the RPS is signed in when declarations surround it in its batch.
constexpr std::string_view kNotasEnvoltorioRps = "RpsNoLote";

// The RPS wrapped in an element carrying the declarations, without its XML declaration.
std::string NotasEnvolverRps(const std::string& rps, const std::string& declaracoes) {
  size_t inicio = 0;
  if (rps.rfind("<?xml", 0) == 0) {
    const size_t fim = rps.find("?>");
    if (fim != std::string::npos) inicio = fim + 2;
  }
  return "<" + std::string(kNotasEnvoltorioRps) + declaracoes + ">" + rps.substr(inicio) + "</" +
         std::string(kNotasEnvoltorioRps) + ">";
}

// The signed RPS taken back out of its wrapper.
std::string NotasDesenvolverRps(const std::string& xml) {
  const std::string abertura = "<" + std::string(kNotasEnvoltorioRps);
  const std::string fechamento = "</" + std::string(kNotasEnvoltorioRps) + ">";
  const size_t a = xml.find(abertura);
  const size_t b = a == std::string::npos ? a : xml.find('>', a);
  const size_t f = xml.rfind(fechamento);
  if (b == std::string::npos || f == std::string::npos || f < b)
    throw EOrvoNFSeException("Falha ao assinar o RPS: elemento " + std::string(kNotasEnvoltorioRps) +
                             " não encontrado no XML assinado");
  return foundation::GarantirXmlUtf8(xml.substr(b + 1, f - b - 1));
}

TOrvoNFSeDono& NotasDonoDaLista(foundation::TOrvoComponent* AOwner) {
  auto* componente = dynamic_cast<TOrvoNFSeDono*>(AOwner);
  if (componente == nullptr) throw EOrvoNFSeException("AOwner deve ser do tipo TOrvoNFSe");
  return *componente;
}

}  // namespace

// ---- Helpers of signing ------------------------------------------------------------------------

TNomesAssinaturaRps NomesAssinaturaRps(const TConfiguracoesNFSe& AConfiguracoes) {
  const TGeralConfNFSe& geral = AConfiguracoes.Geral();
  bool ok = false;
  const TVersaoNFSe versao = TextoParaVersaoNFSe(ok, geral.ConfigXML.VersaoXML);
  TNomesAssinaturaRps n;
  n.docElement = "Rps";
  n.infElement = geral.ConfigGeral.Prefixo4 +
                 (versao == ve110 || versao == ve200 ? "InfDeclaracaoPrestacaoServico" : "InfRps");
  switch (geral.Provedor()) {
    case ProTecnos: n.docElement = "tcDeclaracaoPrestacaoServico"; break;
    case proInfiscv11: n.docElement = "infNFSe"; break;
    case pro4R: n.infElement = "Rps"; break;
    // GeisWeb signs the whole "Rps", which carries no identifier.
    case proGeisWeb: n.infElement = "Rps"; break;
    case proEgoverneISS: n.infElement = geral.ConfigGeral.Prefixo4 + "NotaFiscal"; break;
    case proCTA: n.infElement = "RPS"; break;
    case proSP:
    case proNotaBlu: n.docElement = n.infElement = "RPS"; break;
    case proSMARAPD: n.docElement = "tbnfd"; n.infElement = "nfd"; break;
    case proIPM: n.docElement = n.infElement = "nfse"; break;
    case proGiap: n.docElement = "nfe"; n.infElement = "notaFiscal"; break;
    default: break;
  }
  n.IdAttr = geral.ConfigAssinar.URI ? geral.ConfigGeral.Identificador : std::string("ID");
  return n;
}

std::string TransformarTagsAssinatura(const TConfiguracoesNFSe& AConfiguracoes, const std::string& AXML) {
  if (!AConfiguracoes.Geral().ConfigRemover.TagTransform) return AXML;
  std::string texto = AXML;
  for (const auto& e : kNotasElementosAssinatura) {
    const std::string inicio = std::string("<") + e[0] + " Algorithm=\"" + e[1] + "\"";
    NotasTrocarTodos(texto, inicio + "></" + e[0] + ">", inicio + "/>");
  }
  return texto;
}

std::string TextoAssinaturaRpsSP(const TNFSe& n) {
  std::string t;
  t += foundation::PreencherComZeros(n.Prestador.InscricaoMunicipal, 8);
  t += foundation::CompletarADireita(n.IdentificacaoRps.Serie, 5, U' ');
  t += foundation::PreencherComZeros(n.IdentificacaoRps.Numero, 12);
  t += rtl::FormatDateTime("yyyymmdd", n.DataEmissao);
  t += TributacaoRPSNFSeParaLetra(n.TipoTributacaoRPS);
  t += n.Status == srCancelado ? "C" : "N";
  t += NotasIssRetidoSP(n.Servico.Valores.IssRetido);
  t += NotasValorAssinaturaSP(n.Servico.Valores.ValorServicos);
  t += NotasValorAssinaturaSP(n.Servico.Valores.ValorDeducoes);
  t += foundation::PreencherComZeros(foundation::FiltrarDigitos(n.Servico.ItemListaServico), 5);
  const std::string tomador = foundation::FiltrarDigitos(n.Tomador.IdentificacaoTomador.CpfCnpj);
  t += NotasIndicadorDocumentoSP(tomador);
  t += foundation::PreencherComZeros(tomador, 14);
  const std::string intermediario = foundation::FiltrarDigitos(n.IntermediarioServico.CpfCnpj);
  const char indicador = NotasIndicadorDocumentoSP(intermediario);
  if (indicador != '3') {
    t += indicador;
    t += foundation::PreencherComZeros(intermediario, 14);
    t += NotasIssRetidoSP(n.IntermediarioServico.IssRetido);
  }
  return t;
}

// ---- NotaFiscal ----------------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& AOwner)
    : FOwner(AOwner),
      FNFSe(std::make_unique<TNFSe>()),
      FNFSeW(std::make_unique<TNFSeW>(FNFSe.get())),
      FNFSeR(std::make_unique<TNFSeR>(*FNFSe)) {}

NotaFiscal::~NotaFiscal() {
  FNFSeW.reset();
  FNFSeR.reset();
  FNFSe.reset();
}

TOrvoNFSeDono& NotaFiscal::Componente() const { return FOwner.OrvoNFSe(); }

void NotaFiscal::SetXMLOriginal(const std::string& AValue) {
  FXMLOriginal = AValue;
  if (dfe::XmlContemAssinatura(AValue))
    FXMLAssinado = AValue;
  else
    FXMLAssinado.clear();
}

std::string NotaFiscal::GerarXML() {
  TConfiguracoesNFSe& conf = FOwner.Configuracoes();
  TGeralConfNFSe& geral = conf.Geral();
  const dfe::TOrvoTipoAmbiente ambiente = conf.WebServices().Ambiente;

  // A new layout gives a writer with default state, so every value is set on every call.
  FNFSeW->SetLayOutXML(ProvedorParaLayOutXMLNFSe(geral.Provedor()));
  TNFSeWClass& w = FNFSeW->NFSeWClass();
  w.Provedor = geral.Provedor();
  w.Prefixo3 = geral.ConfigGeral.Prefixo3;
  w.Prefixo4 = geral.ConfigGeral.Prefixo4;
  w.Identificador = geral.ConfigGeral.Identificador;
  w.QuebradeLinha = geral.ConfigGeral.QuebradeLinha;

  std::string url = geral.ConfigXML.NameSpace;
  NotasTrocarTodos(url, "%NomeURL_HP%",
                   ambiente == dfe::TOrvoTipoAmbiente::taHomologacao ? geral.xNomeURL_H() : geral.xNomeURL_P());
  if (geral.Provedor() == proActconv202)
    NotasTrocarTodos(url, "%Ambiente%", ambiente == dfe::TOrvoTipoAmbiente::taProducao ? "nfseserv" : "homologacao");
  w.URL = url;

  bool ok = false;
  w.VersaoNFSe = TextoParaVersaoNFSe(ok, geral.ConfigXML.VersaoXML);
  w.DefTipos = geral.ConfigSchemas.DefTipos;
  w.ServicoEnviar = geral.ConfigSchemas.ServicoEnviar;
  w.VersaoDados = geral.ConfigXML.VersaoDados;
  w.Ambiente = ambiente;
  // The test environment's access data the WebFisco RPS carries in homologation.
  if (auto* webfisco = dynamic_cast<TNFSeW_WebFisco*>(&w)) {
    webfisco->AcessoHomologacao = geral.ConfigAcessoHomologacao;
    webfisco->UsuarioWeb = geral.Emitente.WebUser;
    webfisco->SenhaWeb = geral.Emitente.WebSenha;
  }

  w.Gerador.Opcoes.FormatoAlerta = geral.FormatoAlerta();
  w.Gerador.Opcoes.RetirarAcentos = geral.RetirarAcentos;
  w.Gerador.Opcoes.RetirarEspacos = geral.RetirarEspacos;
  w.Gerador.Opcoes.IdentarXML = geral.IdentarXML;

  // The writers format date-times in the component's time zone.
  dfe::TimeZoneConfCompartilhado().Assign(conf.WebServices().TimeZoneConf);

  FNFSeW->GerarXml();

  SetXMLOriginal(w.Gerador.ArquivoFormatoXML);
  FXMLAssinado.clear();
  FAlertas = w.Gerador.ListaDeAlertas.Text();
  return FXMLOriginal;
}

void NotaFiscal::Assinar(bool Assina, const std::string& DeclaracoesEmVolta) {
  TOrvoNFSeDono& componente = Componente();
  TConfiguracoesNFSe& conf = FOwner.Configuracoes();
  dfe::TDFeSSL& ssl = componente.SSL();

  if (!ssl.NumeroSerie().empty() && conf.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taProducao &&
      !ssl.AntesDeAssinar)
    ssl.ValidarCNPJCertificado(FNFSe->Prestador.Cnpj);

  // A failure below leaves the signed text of the previous signing in place.
  const std::string assinado_antes = FXMLAssinado;
  {
    rtl::ScopeExit restaurar([&]() noexcept { FXMLAssinado = assinado_antes; });
    FXMLOriginal = foundation::GarantirXmlUtf8(GerarXML());
  }

  const TNomesAssinaturaRps nomes = NomesAssinaturaRps(conf);
  std::string texto = FXMLOriginal;
  if (Assina && DeclaracoesEmVolta.empty()) {
    texto = ssl.Assinar(FXMLOriginal, nomes.docElement, nomes.infElement, "", "", "", nomes.IdAttr, "");
  } else if (Assina) {
    texto = NotasDesenvolverRps(ssl.Assinar(NotasEnvolverRps(FXMLOriginal, DeclaracoesEmVolta), nomes.docElement,
                                            nomes.infElement, "", "", "", nomes.IdAttr, ""));
  }
  FXMLAssinado = TransformarTagsAssinatura(conf, texto);

  TArquivosConfNFSe& arquivos = conf.Arquivos();
  if (!arquivos.Salvar || arquivos.SalvarApenasNFSeProcessadas) return;
  if (!NomeArqRps.empty()) {
    DesviarRpsDeNotaEmitida();
    GravarArquivoRps(FXMLAssinado);
    return;
  }
  NomeArqRps = CalcularNomeArquivoCompleto();
  DesviarRpsDeNotaEmitida();
  GravarArquivoRps(Assina ? FXMLAssinado : FXMLOriginal);
}

bool NotaFiscal::GravarArquivoRps(const std::string& ARps) {
  // The RPS as sent inside its envelope names some namespaces by a prefix only the envelope
  // declares ("xsi:type", e-Governe's "rgm:"): the file declares them, as the provider's envelopes
  // do. The copy leaves the issuer's password out, and is its owner's alone.
  const TConfigEnvelope& e = FOwner.Configuracoes().Geral().ConfigEnvelope;
  std::string envelopes;
  for (const TParamEnvelope* p : {&e.Recepcionar, &e.RecSincrono, &e.Gerar, &e.Teste, &e.ConsSit, &e.ConsLote,
                                  &e.ConsNFSeRps, &e.ConsNFSe, &e.Cancelar, &e.Substituir})
    envelopes += p->Envelope;
  const bool gravou = Componente().Gravar(
      NomeArqRps, foundation::XmlComNameSpacesDeclarados(NotasRpsSemSenha(ARps, *FNFSe), envelopes), "", true);
  if (gravou) NotasProtegerArquivo(NomeArqRps);
  return gravou;
}

void NotaFiscal::CalcularAssinaturaRPS() {
  const std::string texto = rtl::Utf8ToCp1252(TextoAssinaturaRpsSP(*FNFSe));
  FNFSe->Assinatura = Componente().SSL().CalcHash(texto, dfe::dgstSHA1, dfe::outBase64, true);
}

bool NotaFiscal::LerXML(const std::string& AXML) {
  TConfiguracoesNFSe& conf = FOwner.Configuracoes();
  TGeralConfNFSe& geral = conf.Geral();
  TNFSeR& r = *FNFSeR;
  r.Leitor.Arquivo = AXML;
  // The document is read with the layout of its own municipality (found by the reader in the city
  // list), the configured provider's where it names none.
  r.Provedor = proNenhum;
  r.ProvedorConf = geral.Provedor();
  r.PathIniCidades = geral.PathIniCidades;
  r.MunicipioConf = geral.CodigoMunicipio();
  r.TabServicosExt = conf.Arquivos().TabServicosExt;
  r.VersaoXML = geral.ConfigXML.VersaoXML;
  r.Producao = conf.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taProducao ? snSim : snNao;
  const bool lido = r.LerXml();
  FXMLOriginal = AXML;
  return lido;
}

std::string NotaFiscal::CalcularNomeArquivo() {
  // Named by its issuer, municipality, number and series (values a read XML brings, each kept to a
  // plain name so the file stays in its folder).
  const std::string id = Componente().NomeArquivoRps(FNFSe.get());
  if (rtl::Trim(id).empty()) throw EOrvoNFSeException("ID Inválido. Impossível Salvar XML");
  return id + "-rps.xml";
}

std::string NotaFiscal::CalcularPathArquivo() {
  TArquivosConfNFSe& arquivos = FOwner.Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFSe ? FNFSe->DataEmissaoRps : rtl::Now();
  return foundation::PastaComBarra(
      rtl::Trim(arquivos.GetPathRPS(data, FNFSe->Prestador.Cnpj, FNFSe->Prestador.InscricaoEstadual)));
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
  if (NomeArquivo.empty()) NomeArquivo = CalcularNomeArquivo();
  if (PathArquivo.empty())
    PathArquivo = CalcularPathArquivo();
  else
    PathArquivo = foundation::PastaComBarra(rtl::Trim(PathArquivo));
  return PathArquivo + NomeArquivo;
}

// The RPS of a note the city issued is the shop's record of what was sent for it: a later send of
// that RPS (a repeat the city refuses) goes beside it, never over it.
void NotaFiscal::DesviarRpsDeNotaEmitida() {
  const std::string destino = foundation::NomeDoRpsReenviado(NomeArqRps);
  if (destino == NomeArqRps) return;
  NomeArqRpsDeNotaEmitida = NomeArqRps;
  NomeArqRps = destino;
}

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (FXMLOriginal.empty()) GerarXML();
  NomeArqRps = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  DesviarRpsDeNotaEmitida();
  return GravarArquivoRps(FXMLOriginal);
}

bool NotaFiscal::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  // A text that declares UTF-8 (the signed RPS) stays in it, so its declaration holds; any other
  // goes in the system code page.
  AStream = foundation::XmlDeclaraUtf8(FXMLOriginal) ? FXMLOriginal : rtl::Utf8ToCp1252(FXMLOriginal);
  return true;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  FErroRegrasdeNegocios.clear();
  return true;
}

void NotaFiscal::ImprimirComo(bool pdf) {
  TOrvoNFSeDono& componente = Componente();
  if (componente.DANFSE() == nullptr) throw EOrvoNFSeException("Componente DANFSE não associado.");
  componente.SetProvedorDoDANFSE(FNFSeR->Provedor);
  componente.ImprimirPeloDANFSE(FNFSe.get(), pdf);
}

void NotaFiscal::Imprimir() { ImprimirComo(false); }

void NotaFiscal::ImprimirPDF() { ImprimirComo(true); }

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                             bool EnviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                             const rtl::TStringList* sReplyTo, bool ManterPDFSalvo) {
  TOrvoNFSeDono& componente = Componente();
  if (componente.MAIL() == nullptr) throw EOrvoNFSeException("Componente OrvoMail não associado");

  rtl::TStringList anexos;
  if (Anexos != nullptr) anexos.Assign(*Anexos);
  std::string stream;
  GravarStream(stream);

  std::string pdf;
  rtl::ScopeExit apagar([&]() noexcept {
    if (!ManterPDFSalvo && !pdf.empty()) {
      std::error_code erro;
      std::filesystem::remove(pdf, erro);
    }
  });
  if (EnviaPDF && componente.DANFSE() != nullptr) {
    componente.ImprimirPeloDANFSE(FNFSe.get(), true);
    pdf = componente.ArquivoPDFDoDANFSE();
    anexos.Add(pdf);
  }
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream,
                         foundation::NomeArquivoSeguro(componente.GetNumID(FNFSe.get())) + "-nfse.xml", sReplyTo, nullptr);
}

// ---- TNotasFiscais -------------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(foundation::TOrvoComponent* AOwner) : FOrvoNFSe(NotasDonoDaLista(AOwner)) {}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFSe& TNotasFiscais::Configuracoes() const { return FOrvoNFSe.Configuracoes(); }

NotaFiscal& TNotasFiscais::Add() {
  FNotas.push_back(std::make_unique<NotaFiscal>(*this));
  return *FNotas.back();
}

NotaFiscal& TNotasFiscais::Insert(int Index) {
  if (Index < 0 || Index > Count()) throw rtl::EListError::IndexOutOfBounds(Index);
  auto nota = FNotas.insert(FNotas.begin() + Index, std::make_unique<NotaFiscal>(*this));
  return **nota;
}

NotaFiscal& TNotasFiscais::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError::IndexOutOfBounds(Index);
  return *FNotas[static_cast<size_t>(Index)];
}

void TNotasFiscais::Assinar(bool Assina) {
  const TnfseProvedor provedor = Configuracoes().Geral().Provedor();
  for (auto& nota : FNotas) {
    if (provedor == proSP || provedor == proNotaBlu) nota->CalcularAssinaturaRPS();
    nota->Assinar(Assina);
  }
}

void TNotasFiscais::GerarNFSe() {
  for (auto& nota : FNotas) nota->GerarXML();
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& Erros) {
  Erros.clear();
  bool valido = true;
  for (auto& nota : FNotas)
    if (!nota->ValidarRegrasdeNegocios()) {
      Erros += nota->ErroRegrasdeNegocios() + "\r\n";
      valido = false;
    }
  return valido;
}

void TNotasFiscais::VerificarDANFSE() const {
  if (FOrvoNFSe.DANFSE() == nullptr) throw EOrvoNFSeException("Componente DANFSE não associado.");
}

void TNotasFiscais::Imprimir() {
  VerificarDANFSE();
  FOrvoNFSe.ImprimirPeloDANFSE(nullptr, false);
}

void TNotasFiscais::ImprimirPDF() {
  VerificarDANFSE();
  FOrvoNFSe.ImprimirPeloDANFSE(nullptr, true);
}

// ---- Whole messages ------------------------------------------------------------------------------

std::string TNotasFiscais::AssinarLote(const std::string& XMLLote, const std::string& docElemento,
                                       const std::string& infElemento, bool Assina, const std::string& SignatureNode,
                                       const std::string& SelectionNamespaces, const std::string& IdSignature) {
  XMLLoteOriginal = foundation::GarantirXmlUtf8(XMLLote);
  if (!Assina) return XMLLoteOriginal;
  const TGeralConfNFSe& geral = Configuracoes().Geral();
  const std::string IdAttr = geral.ConfigAssinar.URI ? geral.ConfigGeral.Identificador : std::string("ID");
  XMLLoteAssinado = FOrvoNFSe.SSL().Assinar(XMLLoteOriginal, docElemento, infElemento, SignatureNode,
                                            SelectionNamespaces, IdSignature, IdAttr, "");
  XMLLoteAssinado = TransformarTagsAssinatura(Configuracoes(), XMLLoteAssinado);
  return XMLLoteAssinado;
}

std::string TNotasFiscais::AssinarXML(const std::string& AXML, const std::string& docElemento,
                                      const std::string& infElemento, bool Assina, const std::string& SignatureNode,
                                      const std::string& SelectionNamespaces, const std::string& IdSignature) {
  if (AXML.empty()) return "";
  std::string resultado = foundation::GarantirXmlUtf8(AXML);
  if (!Assina) return resultado;
  const TGeralConfNFSe& geral = Configuracoes().Geral();
  const std::string IdAttr = geral.ConfigAssinar.URI ? geral.ConfigGeral.Identificador : std::string("ID");
  resultado = FOrvoNFSe.SSL().Assinar(resultado, docElemento, infElemento, SignatureNode, SelectionNamespaces,
                                      IdSignature, IdAttr, "");
  if (Count() > 0) resultado = TransformarTagsAssinatura(Configuracoes(), resultado);
  return resultado;
}

void TNotasFiscais::ValidarLote(const std::string& XMLLote, const std::string& NomeArqSchema) {
  std::string mensagens;
  if (FOrvoNFSe.SSL().Validar(XMLLote, NomeArqSchema, mensagens)) return;
  FErroValidacao = "Falha na validação dos dados do lote: " + NumeroLote + "\r\n" + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + "\r\n" + mensagens;
  throw EOrvoNFSeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

// ---- Loading ------------------------------------------------------------------------------------

TNotasFiscais::TFimDocumento TNotasFiscais::PosicaoFimNFSe(std::string_view texto) {
  for (const std::string_view tag : kNotasFimNFSe) {
    const size_t p = texto.find(tag);
    if (p != std::string_view::npos) return {p, tag.size()};
  }
  return {};
}

TNotasFiscais::TFimDocumento TNotasFiscais::PosicaoFimCancelamento(std::string_view texto) {
  for (const std::string_view tag : {std::string_view("</NfseCancelamento>"), std::string_view("</CancelamentoNfse>")}) {
    const size_t p = texto.find(tag);
    if (p != std::string_view::npos) return {p, tag.size()};
  }
  return {};
}

TNotasFiscais::TFimDocumento TNotasFiscais::PosicaoFimRps(std::string_view texto, TVersaoNFSe Versao,
                                                          TnfseProvedor Provedor) {
  constexpr std::string_view rps = "</Rps>";
  if (Provedor == proAgili) {
    // Agili's RPS is its declaration element: in the city's messages "DeclaracaoPrestacaoServico"
    // (the RPS identification inside it optional), in the RPS this component writes the "Rps"
    // around "InfDeclaracaoPrestacaoServico". Found by the element, never by counting "</Rps>".
    constexpr std::string_view declaracao = "</DeclaracaoPrestacaoServico>";
    constexpr std::string_view inf = "</InfDeclaracaoPrestacaoServico>";
    const size_t fim_declaracao = texto.find(declaracao);
    const size_t fim_inf = texto.find(inf);
    if (fim_declaracao != std::string_view::npos && (fim_inf == std::string_view::npos || fim_declaracao < fim_inf))
      return {fim_declaracao, declaracao.size()};
    if (fim_inf != std::string_view::npos) {
      const size_t fim = texto.find(rps, fim_inf + inf.size());
      return fim == std::string_view::npos ? TFimDocumento{fim_inf, inf.size()} : TFimDocumento{fim, rps.size()};
    }
    const size_t fim = texto.find(rps);
    return fim == std::string_view::npos ? TFimDocumento{} : TFimDocumento{fim, rps.size()};
  }
  if (Versao == ve200) {
    // The first one closes the RPS identification inside the declaration.
    const size_t primeiro = texto.find(rps);
    if (primeiro == std::string_view::npos) return {};
    const size_t segundo = texto.find(rps, primeiro + rps.size());
    if (segundo == std::string_view::npos) return {};
    return {segundo, rps.size()};
  }
  if (Provedor == proGoverna) {
    constexpr std::string_view lote = "</LoteRps>";
    const size_t p = texto.find(lote);
    if (p != std::string_view::npos) return {p, lote.size()};
  }
  for (const std::string_view tag : {rps, std::string_view("</RPS>"), std::string_view("</rps>")}) {
    const size_t p = texto.find(tag);
    if (p != std::string_view::npos) return {p, tag.size()};
  }
  return {};
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFSe) {
  const TGeralConfNFSe& geral = Configuracoes().Geral();
  const TnfseProvedor provedor = geral.Provedor();
  bool ok = false;
  const TVersaoNFSe versao = TextoParaVersaoNFSe(ok, geral.ConfigXML.VersaoXML);

  std::string texto = AXMLString;
  NotasTrocarTodos(texto, "&lt;", "<");
  NotasTrocarTodos(texto, "&gt;", ">");
  if (provedor != proIssCuritiba) texto = RetirarPrefixosDosElementosNFSe(RetirarPrefixosXmlNFSe(texto, provedor));

  // The remaining text is a view into the one text, cut from the front: no copy per document.
  std::string_view resto = NotasAparar(texto);
  const auto cortar = [&resto](size_t fim) {
    const std::string_view documento = resto.substr(0, fim);
    resto = NotasAparar(resto.substr(fim));
    return documento;
  };

  int lidas = 0;
  if (PosicaoFimNFSe(resto).Achou()) {
    const bool com_cancelamento = provedor == proSimplISS || provedor == proFISSLex || provedor == ProTecnos;
    for (TFimDocumento f = PosicaoFimNFSe(resto); f.Achou(); f = PosicaoFimNFSe(resto)) {
      std::string documento(cortar(f.Fim()));
      if (com_cancelamento) {
        const TFimDocumento c = PosicaoFimCancelamento(resto);
        if (c.Achou()) documento += cortar(c.Fim());
      }
      if (Add().LerXML(documento)) ++lidas;
    }
  } else {
    for (TFimDocumento f = PosicaoFimRps(resto, versao, provedor); f.Achou();
         f = PosicaoFimRps(resto, versao, provedor)) {
      NotaFiscal& nota = Add();
      if (!nota.LerXML(std::string(cortar(f.Fim())))) continue;
      if (AGerarNFSe) nota.GerarXML();
      ++lidas;
    }
  }
  return lidas > 0;
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe) {
  std::ifstream arquivo(CaminhoArquivo, std::ios::binary);
  if (!arquivo)
    throw rtl::EFOpenError("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\": " + std::strerror(errno));
  const std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  rtl::TTextEncoding codificacao;
  const std::string texto = rtl::DecodeTextFile(bytes, codificacao);
  const int antes = Count();
  const bool resultado = LoadFromString(texto, AGerarNFSe);
  if (resultado) {
    const bool rps = CaminhoArquivo.find("-rps.xml") != std::string::npos;
    for (int i = antes; i < Count(); ++i) (rps ? Items(i).NomeArqRps : Items(i).NomeArq) = CaminhoArquivo;
  }
  return resultado;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFSe) {
  AStream.clear();
  AStream.seekg(0);
  const std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  rtl::TTextEncoding codificacao;
  return LoadFromString(rtl::DecodeTextFile(bytes, codificacao), AGerarNFSe);
}

bool TNotasFiscais::GravarXML(const std::string& PathNomeArquivo) {
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(PathNomeArquivo, pasta, nome, extensao);
  const std::string arquivo = nome + extensao;
  // One file for several notes would keep only the last one.
  if (!arquivo.empty() && Count() > 1)
    throw EOrvoNFSeException("O arquivo " + PathNomeArquivo + " receberia todas as " + std::to_string(Count()) +
                             " notas, uma sobre a outra: grave cada nota em seu próprio arquivo");
  bool resultado = true;
  for (auto& nota : FNotas) {
    if (!resultado) break;
    resultado = nota->GravarXML(arquivo, pasta);
  }
  return resultado;
}

}  // namespace orvo::nfse_legacy
