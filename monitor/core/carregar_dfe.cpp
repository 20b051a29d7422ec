// monitor/core/carregar_dfe.cpp — loading a document given as XML text or as a file into the
// main window's components, and the two helpers that show a text on the local page.
#include "monitor/core/carregar_dfe.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

using orvo::foundation::EOrvoException;

bool StringIsXML(std::string_view texto) {
  return texto.find('<') != std::string_view::npos && texto.find('>') != std::string_view::npos;
}

std::string MensagemErroTexto(TDFeCarregar tipo) {
  switch (tipo) {
    case TDFeCarregar::tDFeNFe: return "Erro ao carregar a nfe.";
    case TDFeCarregar::tDFeEventoNFe: return "Erro ao carregar o evento da nota.";
    case TDFeCarregar::tDFeInutNFe: return "Erro ao carregar a inutilização da nota.";
    case TDFeCarregar::tDFeCTe: return "Erro ao carregar CTe";
    case TDFeCarregar::tDFeEventoCTe: return "Erro ao carregar o evento do CTe";
    case TDFeCarregar::tDFeInutCTe: return "Erro ao carregar inutilização do CTe";
    case TDFeCarregar::tDFeMDFe: return "Erro ao carregar MDFe";
    case TDFeCarregar::tDFeEventoMDFe: return "Erro ao carregar o evento do MDFe";
    case TDFeCarregar::tDFeGNRe: break;
  }
  return std::string();
}

std::string MensagemErroArquivo(TDFeCarregar tipo, const std::string& caminho) {
  switch (tipo) {
    case TDFeCarregar::tDFeNFe:
    case TDFeCarregar::tDFeEventoNFe:
    case TDFeCarregar::tDFeInutNFe: return "Erro ao abrir o arquivo " + caminho;
    case TDFeCarregar::tDFeCTe: return "Erro ao abrir do arquivo do CTe " + caminho;
    case TDFeCarregar::tDFeEventoCTe: return "Erro ao abrir o arquivo de Evento do CTe " + caminho;
    case TDFeCarregar::tDFeInutCTe: return "Erro ao abrir o arquivo de Inutilização do CTe " + caminho;
    case TDFeCarregar::tDFeMDFe: return "Erro ao abrir o arquivo do Manifesto: " + caminho;
    case TDFeCarregar::tDFeEventoMDFe: return "Erro ao abrir o evento do MDFe " + caminho;
    case TDFeCarregar::tDFeGNRe: break;
  }
  return std::string();
}

std::string MensagemArquivoAusente(TDFeCarregar tipo, const std::string& caminho) {
  switch (tipo) {
    case TDFeCarregar::tDFeCTe: return "Arquivo do CTe " + caminho + " não encontrado.";
    case TDFeCarregar::tDFeGNRe: return std::string();
    // Every other kind, the voiding of a CT-e and the MDF-e kinds included: a command must
    // never answer OK with nothing loaded.
    default: return "Arquivo " + caminho + " não encontrado.";
  }
}

namespace {

// The kinds whose parameter may be a mask ("*-nfe.xml") matching the files to load.
bool AceitaMascara(TDFeCarregar tipo) {
  return tipo == TDFeCarregar::tDFeNFe || tipo == TDFeCarregar::tDFeEventoNFe ||
         tipo == TDFeCarregar::tDFeInutNFe || tipo == TDFeCarregar::tDFeCTe;
}

bool ArquivoComum(const std::string& caminho) {
  std::error_code erro;
  return !caminho.empty() && std::filesystem::is_regular_file(caminho, erro);
}

// The files a parameter names: the file itself, or the regular files its mask matches, in
// the order of their names.
std::vector<std::string> ArquivosDoParametro(const std::string& parametro, bool mascara) {
  if (!mascara || ArquivoComum(parametro)) return {parametro};
  orvo::rtl::TStringList achados;
  orvo::foundation::ListarArquivosDaMascara(parametro, achados, true, orvo::foundation::OrdenacaoArquivos::PorNome);
  std::vector<std::string> arquivos;
  for (const std::string& achado : achados)
    if (ArquivoComum(achado)) arquivos.push_back(achado);
  return arquivos;
}

// The kind as the message of a missing loader names it.
std::string NomeDoDocumento(TDFeCarregar tipo) {
  switch (tipo) {
    case TDFeCarregar::tDFeNFe: return "NFe";
    case TDFeCarregar::tDFeEventoNFe: return "evento da NFe";
    case TDFeCarregar::tDFeInutNFe: return "inutilização da NFe";
    case TDFeCarregar::tDFeCTe: return "CTe";
    case TDFeCarregar::tDFeEventoCTe: return "evento do CTe";
    case TDFeCarregar::tDFeInutCTe: return "inutilização do CTe";
    case TDFeCarregar::tDFeMDFe: return "MDFe";
    case TDFeCarregar::tDFeEventoMDFe: return "evento do MDFe";
    default: return "documento";
  }
}

}  // namespace

std::string MotivoSemDocumento(TDFeCarregar tipo, const std::string& caminho) {
  std::error_code erro;
  if (!std::filesystem::is_regular_file(caminho, erro))
    return "nenhum " + NomeDoDocumento(tipo) + " nos arquivos indicados";
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) return "o arquivo não pôde ser lido: " + orvo::rtl::DescricaoErroDoSistema(errno);
  const std::string bytes{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
  std::string motivo;
  const std::string raiz = orvo::dfe::ElementoRaizDoDocumento(bytes, motivo);
  if (raiz.empty()) return motivo;
  return "nenhum " + NomeDoDocumento(tipo) + " no arquivo: o elemento raiz é " + raiz;
}

std::string MensagemErroArquivoComMotivo(TDFeCarregar tipo, const std::string& caminho) {
  return MensagemErroArquivo(tipo, caminho) + " (" + MotivoSemDocumento(tipo, caminho) + ")";
}

void TfrmOrvoNfeMonitor::RegistrarCarregadorDFe(TDFeCarregar tipo, TCarregadorDFe carregador) {
  if (tipo == TDFeCarregar::tDFeGNRe) throw EOrvoException("Tipo de documento sem carregador a registrar");
  FCarregadores[tipo] = std::move(carregador);
}

TCarregadorDFe TfrmOrvoNfeMonitor::CarregadorDe(TDFeCarregar tipo) {
  auto registrado = FCarregadores.find(tipo);
  if (registrado == FCarregadores.end() || !registrado->second.DeTexto || !registrado->second.DeArquivo)
    throw EOrvoException("Carregamento de " + NomeDoDocumento(tipo) + " não disponível");
  return registrado->second;
}

void TfrmOrvoNfeMonitor::CarregarDFe(const std::string& XMLouArquivo, std::string& PathArquivo, TDFeCarregar tipo) {
  if (tipo == TDFeCarregar::tDFeGNRe) return;
  const TCarregadorDFe carregador = CarregadorDe(tipo);
  if (StringIsXML(XMLouArquivo)) {
    if (!carregador.DeTexto(XMLouArquivo)) throw EOrvoException(MensagemErroTexto(tipo));
    return;
  }
  const bool mascara = AceitaMascara(tipo);
  const bool existe =
      mascara ? orvo::foundation::ExisteArquivoNaMascara(XMLouArquivo) : ArquivoComum(XMLouArquivo);
  if (!existe) throw EOrvoException(MensagemArquivoAusente(tipo, XMLouArquivo));
  const std::vector<std::string> arquivos = ArquivosDoParametro(XMLouArquivo, mascara);
  if (arquivos.empty()) throw EOrvoException(MensagemErroArquivoComMotivo(tipo, XMLouArquivo));
  for (const std::string& arquivo : arquivos)
    if (!carregador.DeArquivo(arquivo))
      throw EOrvoException(MensagemErroArquivo(tipo, XMLouArquivo) + " (" + MotivoSemDocumento(tipo, arquivo) + ")");
  PathArquivo = XMLouArquivo;
}

bool TfrmOrvoNfeMonitor::DestinoTemDocumento(TDFeCarregar tipo) {
  if (tipo == TDFeCarregar::tDFeGNRe) return true;
  const TCarregadorDFe carregador = CarregadorDe(tipo);
  // A voiding request is one object that exists from the start.
  return !carregador.Quantidade || carregador.Quantidade() > 0;
}

void TfrmOrvoNfeMonitor::CarregarDFe(const orvo::rtl::TStringList& lista, std::string& PathArquivo,
                                     TDFeCarregar tipo) {
  for (int i = 0; i < lista.Count(); ++i) {
    try {
      CarregarDFe(lista[i], PathArquivo, tipo);
    } catch (const std::exception& e) {
      if (i == lista.Count() - 1) throw EOrvoException(e.what());
      continue;
    }
    if (DestinoTemDocumento(tipo)) return;
  }
}

void TfrmOrvoNfeMonitor::LoadXML(const std::string& AXML, const std::string& controle) {
  const std::string arquivo = PastaDoPrograma() + controle + "-temp.xml";
  // A name in the program folder: whatever stands under it (a link included) is replaced,
  // never written through.
  RemoverEntrada(arquivo);
  GravarArquivoNovo(arquivo, orvo::rtl::EncodeTextFile(AXML, orvo::rtl::TTextEncoding::Cp1252));
  AdicionarAoPainel(AXML);
}

void TfrmOrvoNfeMonitor::ExibirResposta(const std::string& texto) {
  orvo::rtl::TStringList linhas;
  linhas.SetText(texto);
  const std::string arquivo = PastaDoPrograma() + "temp.xml";
  RemoverEntrada(arquivo);
  GravarArquivoNovo(arquivo, orvo::rtl::EncodeTextFile(linhas.Text(), orvo::rtl::TTextEncoding::Cp1252));
  AdicionarAoPainel(texto);
}

}  // namespace orvo::monitor
