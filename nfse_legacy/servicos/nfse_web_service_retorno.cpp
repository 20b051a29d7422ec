// nfse_legacy/servicos/nfse_web_service_retorno.cpp — the municipality's reply: cleaned and taken
// out of its wrappers, its NFS-e merged into the notes of their RPS and saved, and its result
// written for the user.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dfe/qzd_auxiliar.h"
#include "foundation/net/http_client.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

constexpr const char* kRetornoCrLf = "\r\n";
// The NFS-e documents of two layouts are put together here, in their providers' namespaces.
constexpr const char* kRetornoNsEquiplano = "http://www.equiplano.com.br/esnfs";
constexpr const char* kRetornoNsEL = "http://www.el.com.br/nfse/xsd/el-nfse.xsd";

// Providers whose NFS-e is matched to its RPS by the number alone (Assessor Público's layout names
// the RPS by its sequence only, with no series nor type; iiBrasil's note information by its
// "NumeroRps").
constexpr TConjuntoProvedores kRetornoCasaSoNumero{proEquiplano, proEL,        proNFSeBrasil, proSMARAPD,
                                                 proAssessorPublico, proGeisWeb, proiiBrasilv2};
// Providers whose first NFS-e gives the service its protocol; the second set only while none is known.
constexpr TConjuntoProvedores kRetornoProtocoloDaNota{proGovDigital, proInfisc, proNFSeBrasil, proVersaTecnologia,
                                                     proInfiscv11};
constexpr TConjuntoProvedores kRetornoProtocoloSeVazio{ProTecnos, proIPM, proTiplanv2};

// A text of the reply that is a whole message escaped as text (the "outputXML" or "return" string
// of a SOAP reply): after its blanks, an escaped "<" (escaped once or more) opening a tag, a
// declaration or a comment.
bool RetornoMensagemEscapada(std::string_view texto) {
  size_t p = texto.find_first_not_of(" \t\r\n");
  if (p == std::string_view::npos || texto[p] != '&') return false;
  for (++p; texto.compare(p, 4, "amp;") == 0;) p += 4;
  if (texto.compare(p, 3, "lt;") != 0 || p + 3 >= texto.size()) return false;
  const unsigned char c = static_cast<unsigned char>(texto[p + 3]);
  return std::isalpha(c) || c == '_' || c == '?' || c == '!' || c == '/';
}

// A text of the reply as XML text: the five escapes of XML and the numeric ones kept, any other
// named one (which XML does not know) as its character, escaped again where it is markup.
std::string RetornoTextoXml(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    const size_t amp = texto.find('&', i);
    saida.append(texto.substr(i, (amp == std::string_view::npos ? texto.size() : amp) - i));
    if (amp == std::string_view::npos) break;
    const size_t fim = texto.find(';', amp);
    const std::string_view nome =
        fim == std::string_view::npos || fim - amp > 12 ? std::string_view() : texto.substr(amp + 1, fim - amp - 1);
    const bool xml = nome == "amp" || nome == "lt" || nome == "gt" || nome == "quot" || nome == "apos" ||
                     (!nome.empty() && nome[0] == '#');
    if (nome.empty() || xml) {
      // A bare "&" is no escape: it goes as one.
      saida += nome.empty() ? "&amp;" : "&";
      i = amp + 1;
      continue;
    }
    const std::string letra = foundation::DecodificarEntidadesHtml(texto.substr(amp, fim - amp + 1));
    saida += letra.starts_with('&') ? std::string("&amp;") + letra.substr(1) : foundation::TraduzirEntidadesXml(letra);
    i = fim + 1;
  }
  return saida;
}

// The reply with each message the city sent as text (escaped, or in a CDATA section) put back as
// the XML it is, one level each: the texts of the note itself stay escaped as XML, so that what is
// read and saved of it is the city's note, not its texts unescaped once more. A message escaped
// twice is opened twice; a CDATA section of plain text becomes escaped text.
std::string RetornoAbrirMensagens(std::string_view xml, int nivel = 0) {
  std::string saida;
  saida.reserve(xml.size());
  for (size_t i = 0; i < xml.size();) {
    if (xml.compare(i, 9, "<![CDATA[") == 0) {
      const size_t fim = xml.find("]]>", i + 9);
      const std::string_view conteudo = xml.substr(i + 9, (fim == std::string_view::npos ? xml.size() : fim) - i - 9);
      const size_t p = conteudo.find_first_not_of(" \t\r\n");
      if (p != std::string_view::npos && conteudo[p] == '<' && nivel < 4)
        saida += RetornoAbrirMensagens(conteudo, nivel + 1);
      else
        saida += foundation::TraduzirEntidadesXml(conteudo);
      i = fim == std::string_view::npos ? xml.size() : fim + 3;
    } else if (xml[i] == '<') {
      const bool comentario = xml.compare(i, 4, "<!--") == 0;
      const size_t fim = comentario ? xml.find("-->", i) : xml.find('>', i);
      const size_t ate = fim == std::string_view::npos ? xml.size() : fim + (comentario ? 3 : 1);
      saida.append(xml.substr(i, ate - i));
      i = ate;
    } else {
      const size_t fim = std::min(xml.find('<', i), xml.size());
      const std::string_view texto = xml.substr(i, fim - i);
      if (nivel < 4 && RetornoMensagemEscapada(texto))
        saida += RetornoAbrirMensagens(foundation::TraduzirEntidadesXml(texto, true, true), nivel + 1);
      else
        saida += RetornoTextoXml(texto);
      i = fim;
    }
  }
  return saida;
}

// Success rules.
constexpr TConjuntoProvedores kRetornoSucessoCodigo203{proIssDSF, proSiat, proCTA};
constexpr TConjuntoProvedores kRetornoSucessoComNota{proEgoverneISS, proSigIss, proiiBrasilv2, proWebFisco, proLencois};
constexpr TConjuntoProvedores kRetornoSucessoMarca{proSP, proNotaBlu, proGiap};

// Every occurrence replaced in one pass (a whole escaped reply holds thousands).
std::string RetornoTrocar(const std::string& texto, const std::string& de, const std::string& para) {
  return foundation::SubstituirTextoRapido(texto, de, para);
}

// The issuer's document of a note by its digits, leading zeros aside (a CPF written in fourteen
// digits is that CPF): the RPS's provider, else the NFS-e's; empty when the note names none.
std::string RetornoDocumentoEmissor(const TNFSe& nota, bool como_escrito = false) {
  std::string doc = foundation::FiltrarDigitos(nota.Prestador.Cnpj);
  if (doc.empty()) doc = foundation::FiltrarDigitos(nota.PrestadorServico.IdentificacaoPrestador.Cnpj);
  if (como_escrito) return doc;
  const size_t inicio = doc.find_first_not_of('0');
  return inicio == std::string::npos ? std::string() : doc.substr(inicio);
}

// Whether a returned note is of the sent note's issuer: the same document where both name one.
bool RetornoMesmoEmissor(const TNFSe& enviada, const TNFSe& volta) {
  const std::string a = RetornoDocumentoEmissor(enviada), b = RetornoDocumentoEmissor(volta);
  return a.empty() || b.empty() || a == b;
}

// An RPS as the answer names it to the user: "do RPS '41' série 'A'" (the series where it has one).
std::string RetornoRpsNomeado(const TIdentificacaoRps& rps, const std::string& termo = "RPS") {
  std::string texto = "do " + termo + " '" + rtl::Trim(rps.Numero) + "'";
  if (!rtl::Trim(rps.Serie).empty()) texto += " série '" + rtl::Trim(rps.Serie) + "'";
  return texto;
}

// Whether the note kept in the file is `nota`: the same NFS-e number, and the same verification
// code, RPS, issuer and municipality where both name them (a note's key need not hold its
// municipality: Infisc's does not). A file the component cannot read as a note is none.
bool RetornoMesmaNotaNoArquivo(TOrvoNFSeDono& dono, const std::string& arquivo, const TNFSe& nota) {
  try {
    TNotasFiscais guardadas(&dono);
    if (!guardadas.LoadFromFile(arquivo) || guardadas.Count() == 0) return false;
    const TNFSe& g = guardadas.Items(0).NFSe();
    const auto mesmo = [](const std::string& a, const std::string& b) {
      return rtl::Trim(a).empty() || rtl::Trim(b).empty() || rtl::Trim(a) == rtl::Trim(b);
    };
    const bool rps = rtl::Trim(g.IdentificacaoRps.Numero).empty() || rtl::Trim(nota.IdentificacaoRps.Numero).empty() ||
                     MesmoNumeroRespostaNFSe(g.IdentificacaoRps.Numero, nota.IdentificacaoRps.Numero);
    const auto municipio = [&mesmo](const std::string& a, const std::string& b) {
      return mesmo(foundation::FiltrarDigitos(a), foundation::FiltrarDigitos(b));
    };
    return !rtl::Trim(g.Numero).empty() && MesmoNumeroRespostaNFSe(g.Numero, nota.Numero) &&
           mesmo(g.CodigoVerificacao, nota.CodigoVerificacao) && rps && RetornoMesmoEmissor(g, nota) &&
           municipio(g.OrgaoGerador.CodigoMunicipio, nota.OrgaoGerador.CodigoMunicipio) &&
           municipio(g.PrestadorServico.Endereco.CodigoMunicipio, nota.PrestadorServico.Endereco.CodigoMunicipio) &&
           municipio(g.Servico.CodigoMunicipio, nota.Servico.CodigoMunicipio);
  } catch (const std::exception&) {
    return false;
  }
}

// A date-time in the program's short format; empty for none.
std::string RetornoDataHora(rtl::TDateTime data) {
  return data == 0 ? std::string() : rtl::DateTimeToStr(data, rtl::BrazilianFormatSettings());
}

std::string RetornoElemento(const std::string& xml, const char* nome) {
  return foundation::ConteudoDaTagXml(xml, nome, true, false);
}

// Equiplano's note kept with the provider the RPS was sent by, as Equiplano's own note documents
// name it ("prestadorServico"), before the note's end: its RPS names no provider (the batch does),
// and the DANFSe of the note kept would print none. The note as it stands without a sent provider.
std::string RetornoComPrestadorEquiplano(const std::string& ADocumento, const TDadosPrestador* APrestador,
                                         const std::string& ACnpj) {
  const size_t fim = ADocumento.rfind("</nfse>");
  if (APrestador == nullptr || fim == std::string::npos) return ADocumento;
  std::string campos;
  const auto campo = [&](const char* nome, const std::string& valor) {
    if (!rtl::Trim(valor).empty()) campos += std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  };
  campo("nmPrestador", APrestador->RazaoSocial);
  campo("nrDocumento", foundation::FiltrarDigitos(ACnpj));
  campo("nrInscricaoMunicipal", APrestador->IdentificacaoPrestador.InscricaoMunicipal);
  campo("dsEndereco", APrestador->Endereco.Endereco);
  campo("nrEndereco", APrestador->Endereco.Numero);
  campo("nmCidade", APrestador->Endereco.xMunicipio);
  campo("nmBairro", APrestador->Endereco.Bairro);
  campo("nmUf", APrestador->Endereco.UF);
  campo("nrCep", foundation::FiltrarDigitos(APrestador->Endereco.CEP));
  if (campos.empty()) return ADocumento;
  return ADocumento.substr(0, fim) + "<prestadorServico>" + campos + "</prestadorServico>" + ADocumento.substr(fim);
}

// The fields a returned NFS-e gives the note of its RPS (the layout-dependent ones aside).
void RetornoCopiarNFSe(TNFSe& nota, const TNFSe& volta) {
  nota.Link = volta.Link;
  nota.CodigoVerificacao = volta.CodigoVerificacao;
  nota.Numero = volta.Numero;
  nota.Competencia = volta.Competencia;
  nota.NfseSubstituida = volta.NfseSubstituida;
  nota.OutrasInformacoes = volta.OutrasInformacoes;
  nota.DataEmissao = volta.DataEmissao;
  nota.DataEmissaoRps = volta.DataEmissaoRps;

  nota.ValoresNfse.BaseCalculo = volta.ValoresNfse.BaseCalculo;
  nota.ValoresNfse.Aliquota = volta.ValoresNfse.Aliquota;
  nota.ValoresNfse.ValorIss = volta.ValoresNfse.ValorIss;
  nota.ValoresNfse.ValorLiquidoNfse = volta.ValoresNfse.ValorLiquidoNfse;

  TDadosPrestador& p = nota.PrestadorServico;
  const TDadosPrestador& vp = volta.PrestadorServico;
  p.RazaoSocial = vp.RazaoSocial;
  p.NomeFantasia = vp.NomeFantasia;
  p.IdentificacaoPrestador.Cnpj = vp.IdentificacaoPrestador.Cnpj;
  p.IdentificacaoPrestador.InscricaoMunicipal = vp.IdentificacaoPrestador.InscricaoMunicipal;
  p.Endereco.Endereco = vp.Endereco.Endereco;
  p.Endereco.Numero = vp.Endereco.Numero;
  p.Endereco.Complemento = vp.Endereco.Complemento;
  p.Endereco.Bairro = vp.Endereco.Bairro;
  p.Endereco.CodigoMunicipio = vp.Endereco.CodigoMunicipio;
  p.Endereco.UF = vp.Endereco.UF;
  p.Endereco.CEP = vp.Endereco.CEP;
  p.Endereco.xMunicipio = vp.Endereco.xMunicipio;
  p.Contato.Telefone = vp.Contato.Telefone;
  p.Contato.Email = vp.Contato.Email;

  nota.IdentificacaoRps.Tipo = volta.IdentificacaoRps.Tipo;
  nota.IdentificacaoRps.Serie = volta.IdentificacaoRps.Serie;
  nota.IdentificacaoRps.Numero = volta.IdentificacaoRps.Numero;

  TDadosTomador& t = nota.Tomador;
  const TDadosTomador& vt = volta.Tomador;
  t.IdentificacaoTomador.CpfCnpj = vt.IdentificacaoTomador.CpfCnpj;
  t.IdentificacaoTomador.InscricaoMunicipal = vt.IdentificacaoTomador.InscricaoMunicipal;
  t.RazaoSocial = vt.RazaoSocial;
  t.Endereco.Endereco = vt.Endereco.Endereco;
  t.Endereco.Numero = vt.Endereco.Numero;
  t.Endereco.Complemento = vt.Endereco.Complemento;
  t.Endereco.Bairro = vt.Endereco.Bairro;
  t.Endereco.xMunicipio = vt.Endereco.xMunicipio;
  t.Endereco.CodigoMunicipio = vt.Endereco.CodigoMunicipio;
  t.Endereco.UF = vt.Endereco.UF;
  t.Endereco.CEP = vt.Endereco.CEP;
  t.Contato.Telefone = vt.Contato.Telefone;
  t.Contato.Email = vt.Contato.Email;

  TDadosServico& s = nota.Servico;
  const TDadosServico& vs = volta.Servico;
  s.ItemListaServico = vs.ItemListaServico;
  s.xItemListaServico = vs.xItemListaServico;
  s.CodigoCnae = vs.CodigoCnae;
  s.CodigoTributacaoMunicipio = vs.CodigoTributacaoMunicipio;
  s.Discriminacao = vs.Discriminacao;
  s.CodigoMunicipio = vs.CodigoMunicipio;
  s.ExigibilidadeISS = vs.ExigibilidadeISS;
  TValores& v = s.Valores;
  const TValores& vv = vs.Valores;
  v.ValorServicos = vv.ValorServicos;
  v.ValorDeducoes = vv.ValorDeducoes;
  v.ValorPis = vv.ValorPis;
  v.ValorCofins = vv.ValorCofins;
  v.ValorInss = vv.ValorInss;
  v.ValorIr = vv.ValorIr;
  v.ValorCsll = vv.ValorCsll;
  v.IssRetido = vv.IssRetido;
  v.ValorIss = vv.ValorIss;
  v.OutrasRetencoes = vv.OutrasRetencoes;
  v.BaseCalculo = vv.BaseCalculo;
  v.Aliquota = vv.Aliquota;
  v.ValorLiquidoNfse = vv.ValorLiquidoNfse;
  v.ValorIssRetido = vv.ValorIssRetido;
  v.DescontoCondicionado = vv.DescontoCondicionado;
  v.DescontoIncondicionado = vv.DescontoIncondicionado;

  nota.NfseCancelamento.DataHora = volta.NfseCancelamento.DataHora;
  nota.NfseCancelamento.Pedido.CodigoCancelamento = volta.NfseCancelamento.Pedido.CodigoCancelamento;

  nota.Cancelada = volta.Cancelada;
  nota.Status = volta.Status;
  nota.NfseSubstituidora = volta.NfseSubstituidora;
}

// Layouts whose reply names no RPS: SigISS's GerarNota and e-Governe's Emitir answer the one RPS of
// the call with the note's number, code and link only (IPM too, when its reply has no "rps").
constexpr TConjuntoProvedores kRetornoSemRps{proSigIss, proEgoverneISS};
// The layouts whose note document is made of the RPS sent and what the city gave it (SigISS's of
// the note's data sent, the others of the RPS's XML): a note queried without its RPS is built of
// the city's part alone, and never replaces the file that keeps it with the RPS. Lencois's document
// is the city's note as returned, and every other layout's the city's NFS-e.
constexpr TConjuntoProvedores kRetornoNotaComOEnviado{proEquiplano, proEL,  proIssDSF,      proSiat,     proCTA,
                                                     proIPM,       proEgoverneISS, proSigIss, proWebFisco};

// What a note names of the RPS it was issued for and of its issuer, as its layout gives them.
struct TRpsDaNota {
  bool nomeado = true;  // false: the layout's reply names no RPS
  std::string numero;
  std::string serie;
  TnfseTipoRPS tipo = trRPS;
  std::string id;
  std::string documento;  // the issuer's CNPJ/CPF, leading zeros aside
  std::string inscricao;  // the issuer's municipal registration, where the layout names it by that
};

// How much of the RPS a layout's reply names: the number alone, the number and series (São
// Paulo's key has no type), or number, series and type.
enum class TComparacaoRps { Numero, NumeroESerie, Completa };

// `chave`: the note is a key of São Paulo's family (NFS-e and RPS numbers, the issuer's
// registration), not a note the reader took.
TComparacaoRps ComparacaoRpsRetorno(TnfseProvedor provedor, bool chave) {
  if (chave) return TComparacaoRps::NumeroESerie;
  if (kRetornoCasaSoNumero.Contem(provedor) || provedor == proIPM || provedor == proWebFisco || provedor == proLencois)
    return TComparacaoRps::Numero;
  return TComparacaoRps::Completa;
}

// What a layout calls its RPS in the answer: Lencois converts a PAS.
std::string TermoRpsRetorno(TnfseProvedor provedor) { return provedor == proLencois ? "PAS" : "RPS"; }

std::string RetornoSemZerosAEsquerda(const std::string& texto) {
  const std::string digitos = foundation::FiltrarDigitos(texto);
  const size_t inicio = digitos.find_first_not_of('0');
  return inicio == std::string::npos ? std::string() : digitos.substr(inicio);
}

bool RetornoIdentificadoPorInscricao(TnfseProvedor provedor, bool chave) { return chave || provedor == proLencois; }

// What a note or an RPS names of its RPS: number, series, type, ID and the issuer (by its municipal
// registration where the layout's reply names it so, else by its CNPJ or CPF).
TRpsDaNota RpsDaNota(TnfseProvedor provedor, const TNFSe& nota, bool chave) {
  TRpsDaNota r;
  r.numero = rtl::Trim(nota.IdentificacaoRps.Numero);
  r.serie = nota.IdentificacaoRps.Serie;
  r.tipo = nota.IdentificacaoRps.Tipo;
  r.id = nota.InfID.ID;
  if (RetornoIdentificadoPorInscricao(provedor, chave))
    r.inscricao = RetornoSemZerosAEsquerda(nota.Prestador.InscricaoMunicipal);
  else
    r.documento = RetornoDocumentoEmissor(nota);
  return r;
}

TRpsDaNota RpsRetornado(TnfseProvedor provedor, const TNFSe& volta, bool chave) {
  TRpsDaNota r = RpsDaNota(provedor, volta, chave);
  r.nomeado = !kRetornoSemRps.Contem(provedor) && !(provedor == proIPM && r.numero.empty());
  return r;
}

// The RPS sent as its layout's reply names it: Lencois's by the PAS of the note sent.
TRpsDaNota RpsEnviado(TnfseProvedor provedor, const NotaFiscal& enviada, bool chave) {
  TRpsDaNota r = RpsDaNota(provedor, enviada.NFSe(), chave);
  if (provedor == proLencois) {
    const std::string& xml = enviada.XMLAssinado().empty() ? enviada.XMLOriginal() : enviada.XMLAssinado();
    r.numero = rtl::Trim(foundation::ConteudoDaTagXml(foundation::ConteudoDaTagXml(xml, "PASNF"), "Numero"));
  }
  return r;
}

enum class TCasamentoRps { Casa, OutroRps, OutroEmissor };

// Whether a returned note is the RPS sent's: the RPS it names (as far as its layout names it),
// then the issuer wherever both name one.
TCasamentoRps CasarRps(const TRpsDaNota& enviado, const TRpsDaNota& volta, TComparacaoRps comparacao) {
  bool casa = !volta.nomeado || MesmoNumeroRespostaNFSe(enviado.numero, volta.numero);
  if (casa && volta.nomeado && comparacao != TComparacaoRps::Numero) casa = enviado.serie == volta.serie;
  if (casa && volta.nomeado && comparacao == TComparacaoRps::Completa)
    casa = enviado.tipo == volta.tipo || enviado.id == volta.id;
  if (!casa) return TCasamentoRps::OutroRps;
  const auto mesmo = [](const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; };
  return mesmo(enviado.documento, volta.documento) && mesmo(enviado.inscricao, volta.inscricao)
             ? TCasamentoRps::Casa
             : TCasamentoRps::OutroEmissor;
}

// The issuer a returned note names, as the answer names it.
std::string EmissorNomeado(const TNFSe& volta, bool por_inscricao) {
  if (por_inscricao) return " do prestador de inscrição municipal '" + rtl::Trim(volta.Prestador.InscricaoMunicipal) + "'";
  return " do prestador " + RetornoDocumentoEmissor(volta, true);
}

}  // namespace

std::string TNFSeWebService::RemoverCaracteresRetorno(const std::string& ATexto) {
  const TConfigRemover& remover = FPConfiguracoesNFSe->Geral().ConfigRemover;
  std::string texto = ATexto;
  if (remover.Tabulacao) texto = RetornoTrocar(texto, "#9", "");
  if (remover.QuebradeLinhaRetorno)
    for (const char* q : {"\n", "\r", "&#xD;", "&#xd;"}) texto = RetornoTrocar(texto, q, "");
  if (remover.TagQuebradeLinhaUnica)
    for (const char* q : {"<br&amp;>", "lt;brgt;", "</>"}) texto = RetornoTrocar(texto, q, "");
  if (remover.EComercial) {
    texto = RetornoTrocar(texto, "&amp;", "");
    if (FProvedor == proIPM) texto = RetornoTrocar(texto, "&", "");
  }
  texto = RetornoTrocar(texto, "<![CDATA[", "");
  texto = RetornoTrocar(texto, "]]>", "");
  return texto;
}

std::string TNFSeWebService::ExtrairRetorno(const std::string& GrupoMsg, const std::string& GrupoRet) {
  std::string retorno = RetornoAbrirMensagens(FPRetornoWS);
  retorno = RemoverCaracteresRetorno(retorno);
  retorno = foundation::TirarPrologoXml(retorno);
  retorno = CompactarXmlNFSe(retorno);
  FPRetornoWS = retorno;

  // NFSeBrasil and IPM answer in Windows-1252, the others in UTF-8: the program's rule for outside
  // text (well-formed UTF-8 kept, anything else read as Windows-1252) reads both right. The texts
  // stay escaped: the readers take each value unescaped, and the note is saved as XML.
  std::string texto = rtl::InputToUtf8(retorno);
  if (FPConfiguracoesNFSe->Geral().RetirarAcentos) texto = foundation::RemoverAcentuacao(texto);

  std::string resultado;
  if (!GrupoMsg.empty()) {
    resultado = foundation::ConteudoDaTagXml(texto, GrupoMsg, false, true, true);
  } else {
    for (const char* envoltorio : {"return", "ns:return", "outputXML", "RetornoXML", "s:Body", "soap:Body", "env:Body",
                                   "soapenv:Body", "SOAP-ENV:Body"}) {
      resultado = foundation::ConteudoDaTagXml(texto, envoltorio, false, true, true);
      if (!resultado.empty()) break;
    }
  }
  if (resultado.empty()) resultado = texto;
  resultado = foundation::TirarPrologoXml(resultado);
  if (!GrupoRet.empty()) {
    const std::string grupo = foundation::ConteudoDaTagXml(resultado, GrupoRet, false, true, true);
    if (!grupo.empty()) return grupo;
  }
  return resultado;
}

std::string TNFSeWebService::GerarRetornoNFSe(const std::string& ARetNFSe) {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  // A provider file without the template keeps the note as the city returned it: an empty
  // document saved as the issued note would lose it.
  if (geral.ConfigGeral.RetornoNFSe.empty()) return ARetNFSe;
  std::string texto = RetornoTrocar(geral.ConfigGeral.RetornoNFSe, "%NomeURL_P%", geral.xNomeURL_P());
  return RetornoTrocar(texto, "%DadosNFSe%", ARetNFSe);
}

std::string TNFSeWebService::MontarXmlNFSeEquiplano(const std::string& ARPS, const std::string& AXML) {
  const std::string rps = foundation::ConteudoDaTagXml(ARPS, "rps", false, false);
  // The batch query lists each note as an "nfse" within an "nfse": the content taken of the outer
  // one ends at the inner one's end, which leaves the inner one opened. Its fields are what is kept.
  std::string cidade = AXML;
  if (cidade.starts_with("<nfse>")) {
    cidade.erase(0, std::string_view("<nfse>").size());
    if (cidade.ends_with("</nfse>")) cidade.resize(cidade.size() - std::string_view("</nfse>").size());
  }
  return std::string("<compNfse xmlns=\"") + kRetornoNsEquiplano + "\"><nfse>" + cidade + rps + "</nfse></compNfse>";
}

// The NFS-e document of a note the city returned, named and filed by what the city returned: only
// the digits of its documents, and a name that cannot leave the NFS-e folder.
void TNFSeWebService::GuardarNFSeRetornada(NotaFiscal& nota_fiscal, const TNFSe& volta, const std::string& documento,
                                           bool sem_o_enviado) {
  TArquivosConfNFSe& arquivos = FPConfiguracoesNFSe->Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFSe ? volta.DataEmissao : rtl::Date();
  const std::string cnpj = foundation::FiltrarDigitos(volta.PrestadorServico.IdentificacaoPrestador.Cnpj);
  const std::string ie = foundation::FiltrarDigitos(volta.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual);
  // Named by the issuer, the municipality and the note's number; the issuer sent where the reply
  // names none.
  TNFSe nomeada = volta;
  if (cnpj.empty()) nomeada.Prestador.Cnpj = nota_fiscal.NFSe().Prestador.Cnpj;
  const std::string nome = Componente().NomeArquivoNota(&nomeada);
  const std::string pasta = foundation::PastaComBarra(arquivos.GetPathNFSe(data, cnpj, ie));
  // A note kept under that name is replaced by nothing: the same note's file is its record, left as
  // it is (the file an earlier version named it by too, while there is none of its name now);
  // another note of that name (another code, RPS, issuer or municipality) goes beside it, named by
  // its own RPS too.
  const auto existe = [&](const std::string& candidato) {
    std::error_code erro;
    return std::filesystem::exists(pasta + candidato, erro);
  };
  const auto mesma = [&](const std::string& candidato) {
    return existe(candidato) && RetornoMesmaNotaNoArquivo(Componente(), pasta + candidato, nota_fiscal.NFSe());
  };
  std::string escolhido = nome + "-nfse.xml";
  nota_fiscal.NomeArqDeOutraNota.clear();
  bool guardada = false;
  if (!existe(escolhido)) {
    const std::string anterior = Componente().NomeAnteriorDaNota(&nomeada);
    if (!anterior.empty() && mesma(anterior + "-nfse.xml")) {
      escolhido = anterior + "-nfse.xml";
      guardada = true;
    }
  } else if (mesma(escolhido)) {
    guardada = true;
  } else {
    nota_fiscal.NomeArqDeOutraNota = pasta + escolhido;
    const TIdentificacaoRps& rps = nota_fiscal.NFSe().IdentificacaoRps;
    std::string ao_lado = nome + "-rps-" + foundation::NomeArquivoSeguro(rtl::Trim(rps.Numero));
    if (!foundation::NomeArquivoSeguro(rtl::Trim(rps.Serie)).empty())
      ao_lado += "-" + foundation::NomeArquivoSeguro(rtl::Trim(rps.Serie));
    escolhido = ao_lado + "-nfse.xml";
    for (int n = 2; existe(escolhido) && !(guardada = mesma(escolhido)); ++n)
      escolhido = ao_lado + "-" + std::to_string(n) + "-nfse.xml";
  }
  nota_fiscal.NomeArq = pasta + escolhido;
  nota_fiscal.XMLNFSe = documento;
  if (guardada || (sem_o_enviado && existe(escolhido))) {
    // The file keeps the note as it was first kept (with the RPS it was sent with: the taker,
    // services and values a poorer copy lacks; at the moment the city issued it): a repeat or a
    // query never rewrites it.
    nota_fiscal.XMLNFSe = foundation::LerArquivoInteiro(pasta + escolhido);
  } else if (arquivos.Salvar) {
    FPDFeOwner->Gravar(escolhido, documento, pasta);
  }
  // The RPS the city gave its number to was issued: its file is marked so that no later send
  // replaces it.
  if (!rtl::Trim(volta.Numero).empty()) foundation::MarcarArquivoDeDocumentoEmitido(nota_fiscal.NomeArqRps);
}

std::string TNFSeWebService::MontarXmlNFSeIPM(const std::string& ARPS, const TNFSe& ANota) {
  // The note sent, its "nf" opened by what the city gave it: its number, series, time and code.
  const std::string nfse = foundation::ConteudoDaTagXml(ARPS, "nfse", false, false);
  const std::string dia = ANota.DataEmissao > 0 ? rtl::FormatDateTime("dd/mm/yyyy", ANota.DataEmissao) : std::string();
  const std::string hora = ANota.DataEmissao > 0 ? rtl::FormatDateTime("hh:nn:ss", ANota.DataEmissao) : std::string();
  // The number and series always (they are what tells an IPM note from another layout's), the
  // time and code where the city gave them.
  std::string cidade = "<numero_nfse>" + foundation::TraduzirEntidadesXml(ANota.Numero) + "</numero_nfse><serie_nfse>" +
                       foundation::TraduzirEntidadesXml(ANota.SeriePrestacao) + "</serie_nfse>";
  for (const auto& [nome, valor] : {std::pair<const char*, std::string>{"data_nfse", dia},
                                    {"hora_nfse", hora},
                                    {"codigo_autenticidade", ANota.CodigoVerificacao}})
    if (!valor.empty()) cidade += std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  const size_t nf = nfse.find("<nf>");
  if (nf == std::string::npos) return "<nfse><nf>" + cidade + "</nf>" + nfse + "</nfse>";
  return "<nfse>" + nfse.substr(0, nf + 4) + cidade + nfse.substr(nf + 4) + "</nfse>";
}

std::string TNFSeWebService::MontarXmlNFSeEL(const std::string& ARPS, const std::string& AXML) {
  const std::string rps = foundation::ConteudoDaTagXml(ARPS, "Rps", false, false);
  std::string a, b;
  for (const char* nome : {"LocalPrestacao", "IssRetido", "DataEmissao"}) a += RetornoElemento(rps, nome);
  for (const char* nome : {"DadosPrestador", "DadosTomador", "Servicos", "Valores", "Status"})
    b += RetornoElemento(rps, nome);
  const std::string tipo = RetornoElemento(rps, "Tipo");
  // EL's listing names the RPS "rpsNumero": the reply's names are matched without regard to case.
  const std::string id = foundation::ConteudoDaTagXml(AXML, "idNota", false, true);
  const std::string numero = foundation::ConteudoDaTagXml(AXML, "numero", false, true);
  const std::string numero_rps = foundation::ConteudoDaTagXml(AXML, "rpsnumero", false, true);
  return std::string("<tcListaNFse xmlns=\"") + kRetornoNsEL + "\"><Nfse><Id>" + id + "</Id>" + a +
         "<IdentificacaoNfse><Numero>" + numero + "</Numero><NumeroRps>" + numero_rps +
         "</NumeroRps><Serie>NFS-e</Serie>" + tipo + "</IdentificacaoNfse>" + b + "</Nfse></tcListaNFse>";
}

std::string TNFSeWebService::MontarXmlNFSeDSF(const std::string& ARPS, const TNFSe& ANota) {
  std::string cidade;
  for (const auto& [nome, valor] : {std::pair<const char*, std::string>{"NumeroNota", ANota.Numero},
                                    {"CodigoVerificacao", ANota.CodigoVerificacao},
                                    {"NumeroLote", ANota.NumeroLote}})
    if (!valor.empty()) cidade += std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  return "<Nota>" + cidade + foundation::ConteudoDaTagXml(ARPS, "RPS", false, false) + "</Nota>";
}

std::string TNFSeWebService::MontarXmlNFSeEGoverne(const std::string& ARPS, const TNFSe& AEnviada,
                                                     const TNFSe& ANota) {
  const auto campos = [](std::initializer_list<std::pair<const char*, std::string>> lista) {
    std::string xml;
    for (const auto& [nome, valor] : lista)
      if (!valor.empty()) xml += std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
    return xml;
  };
  std::string cidade = campos({{"Numero", ANota.Numero},
                               {"Autenticador", ANota.Autenticador},
                               {"Link", ANota.Link},
                               {"DataEmissao", rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", rtl::Now())}});
  const TDadosPrestador& p = AEnviada.PrestadorServico;
  const auto ou = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
  const std::string prestador =
      campos({{"CNPJ", ou(AEnviada.Prestador.Cnpj, p.IdentificacaoPrestador.Cnpj)},
              {"InscricaoMunicipal", ou(AEnviada.Prestador.InscricaoMunicipal, p.IdentificacaoPrestador.InscricaoMunicipal)},
              {"RazaoSocial", p.RazaoSocial},
              {"NomeFantasia", p.NomeFantasia},
              {"Telefone", p.Contato.Telefone},
              {"Email", p.Contato.Email}});
  if (!prestador.empty()) cidade += "<Prestador>" + prestador + "</Prestador>";
  std::string nota = RetirarPrefixosDosElementosNFSe(ARPS);
  const size_t inicio = nota.find("<NotaFiscal");
  nota = inicio == std::string::npos ? std::string() : nota.substr(inicio);
  // The issuer's access key never goes into the file kept.
  const size_t chave = nota.find("<ChaveAutenticacao");
  const size_t fim = chave == std::string::npos ? chave : nota.find("</ChaveAutenticacao>", chave);
  if (fim != std::string::npos) nota.erase(chave, fim + std::string_view("</ChaveAutenticacao>").size() - chave);
  return "<Nfse>" + cidade + nota + "</Nfse>";
}

std::string TNFSeWebService::MontarXmlNFSeWebFisco(const std::string& ARPS, const std::string& AItem) {
  static const std::regex tipo(R"( (?:xsi:)?type="[^"]*")");
  static const std::regex acesso("<(usuario|pass)(\\s[^>]*)?>[^<]*</\\1>|<(usuario|pass)(\\s[^>]*)?/>");
  static const std::regex situacao("<okk>[^<]*</okk>|<okk/>");
  std::string cidade = std::regex_replace(foundation::ConteudoDaTagXml(AItem, "item", false, true, true), tipo, "");
  cidade = std::regex_replace(cidade, situacao, "");
  std::string rps = RetirarPrefixosDosElementosNFSe(ARPS);
  const size_t inicio = rps.find("<EnvNfe");
  const size_t fim = inicio == std::string::npos ? inicio : rps.find("</EnvNfe>", inicio);
  rps = fim == std::string::npos ? std::string() : rps.substr(inicio, fim + std::string_view("</EnvNfe>").size() - inicio);
  // The issuer's login never goes into the file kept.
  rps = std::regex_replace(std::regex_replace(rps, tipo, ""), acesso, "");
  // Neither the answer nor the RPS names the municipality that issued the note: the note kept
  // names it as its issuing body, the municipality the send went to, so that it prints with its
  // own city hall wherever it is printed.
  std::string orgao;
  if (const int municipio = FPConfiguracoesNFSe->Geral().CodigoMunicipio(); municipio > 0)
    orgao = "<OrgaoGerador><CodigoMunicipio>" + std::to_string(municipio) + "</CodigoMunicipio><Uf>" +
            dfe::SiglaUFDoCodigoIBGE(municipio / 100000) + "</Uf></OrgaoGerador>";
  return "<Nfse>" + cidade + orgao + rps + "</Nfse>";
}

namespace {

// SigISS's flat "DadosNota" of the fields given, in their order.
std::string DadosNotaSigIss(std::span<const std::pair<const char*, std::string>> campos) {
  std::string nota;
  for (const auto& [nome, texto] : campos)
    nota += std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(texto) + "</" + nome + ">";
  return "<DadosNota>" + nota + "</DadosNota>";
}

// The note of a query with no RPS sent: only what the city's answer holds (its number, code and
// link), never values, dates or parties it did not give.
std::string DadosNotaSigIssDaCidade(const TNFSe& AVolta) {
  const std::pair<const char*, std::string> campos[] = {
      {"nota", AVolta.Numero}, {"autenticidade", AVolta.CodigoVerificacao}, {"LinkImpressao", AVolta.Link}};
  return DadosNotaSigIss(campos);
}

}  // namespace

std::string TNFSeWebService::MontarXmlNFSeSigIss(const TNFSe& ANota, const TNFSe& AVolta) {
  const auto valor = [](Currency v) { return foundation::FloatParaTextoComSeparador(v.ToDouble(), U'.', "0.00"); };
  const auto data = [](TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy-mm-dd", d) : std::string(); };
  const TValores& v = ANota.Servico.Valores;
  const TDadosPrestador& p = ANota.PrestadorServico;
  const TDadosTomador& t = ANota.Tomador;
  const std::pair<const char*, std::string> campos[] = {
      {"nota", AVolta.Numero},
      {"autenticidade", AVolta.CodigoVerificacao},
      {"dt_conversao", rtl::FormatDateTime("yyyy-mm-dd", rtl::Now())},
      {"emissao_rps", data(ANota.DataEmissaoRps)},
      {"rps_num", ANota.IdentificacaoRps.Numero},
      {"rps_serie", ANota.IdentificacaoRps.Serie},
      {"StatusNFe", "Normal"},
      {"OpcaoSimples", ANota.OptanteSimplesNacional == snSim ? "SIM" : "NAO"},
      {"valor", valor(v.ValorServicos)},
      {"aliquota_atividade", foundation::FloatParaTextoComSeparador(v.Aliquota, U'.', "0.00")},
      {"iss", valor(v.ValorIss)},
      {"servico", ANota.Servico.CodigoTributacaoMunicipio},
      {"descricao", ANota.Servico.Discriminacao},
      {"ISSRetido", v.IssRetido == stRetencao ? valor(v.ValorIssRetido) : std::string("NAO")},
      {"prestador_razao", p.RazaoSocial},
      {"prestador_cnpj", ANota.Prestador.Cnpj},
      {"prestador_endereco", p.Endereco.Endereco},
      {"prestador_numero", p.Endereco.Numero},
      {"prestador_complemento", p.Endereco.Complemento},
      {"prestador_bairro", p.Endereco.Bairro},
      {"prestador_cidade", p.Endereco.xMunicipio},
      {"prestador_estado", p.Endereco.UF},
      {"prestador_cep", p.Endereco.CEP},
      {"prestador_email", p.Contato.Email},
      {"cnpj_tomador", t.IdentificacaoTomador.CpfCnpj},
      {"razao_tomador", t.RazaoSocial},
      {"endereco_tomador", t.Endereco.Endereco},
      {"numero_tomador", t.Endereco.Numero},
      {"complemento_tomador", t.Endereco.Complemento},
      {"bairro_tomador", t.Endereco.Bairro},
      {"cidade_tomador", t.Endereco.xMunicipio},
      {"estado_tomador", t.Endereco.UF},
      {"cep_tomador", t.Endereco.CEP},
      {"email_tomador", t.Contato.Email},
      {"LinkImpressao", AVolta.Link}};
  return DadosNotaSigIss(campos);
}

std::string TNFSeWebService::MontarXmlNFSeGoverna(const TNFSe& ANota) {
  const auto valor = [](double v) { return foundation::FloatParaTextoComSeparador(v, U',', "0.00"); };
  const auto moeda = [&](Currency v) { return valor(v.ToDouble()); };
  const auto e = [](const char* nome, const std::string& texto) {
    return std::string("<") + nome + ">" + foundation::TraduzirEntidadesXml(texto) + "</" + nome + ">";
  };
  const TValores& v = ANota.Servico.Valores;
  const TDadosPrestador& p = ANota.PrestadorServico;
  const TDadosTomador& t = ANota.Tomador;
  std::string nota = e("NumNot", ANota.Numero) + e("NumRps", ANota.IdentificacaoRps.Numero) +
                     e("CodVer", ANota.CodigoVerificacao) + e("RzSocialPr", p.RazaoSocial) +
                     e("CNPJPr", ANota.Prestador.Cnpj) + e("IEPr", p.IdentificacaoPrestador.InscricaoEstadual) +
                     e("CodCadBic", ANota.Prestador.InscricaoMunicipal) + e("EndLogradouroPr", p.Endereco.Endereco) +
                     e("EndNumeroPr", p.Endereco.Numero) + e("EndBairroPr", p.Endereco.Bairro) +
                     e("EndComplPr", p.Endereco.Complemento) + e("EndCidadePr", p.Endereco.xMunicipio) +
                     e("EndCEPPr", p.Endereco.CEP) + e("EndUFPr", p.Endereco.UF);
  // The note's first "VlrUnt" is its services' value, its first "DesSvc" its description: both
  // before the items, whose own follow.
  nota += e("VlrUnt", moeda(v.ValorServicos)) + e("VlrPIS", moeda(v.ValorPis)) + e("VlrCofins", moeda(v.ValorCofins)) +
          e("VlrINSS", moeda(v.ValorInss)) + e("VlrIR", moeda(v.ValorIr)) +
          e("DtemiNfse", ANota.DataEmissao > 0 ? rtl::FormatDateTime("yyyy-mm-dd", ANota.DataEmissao) : std::string()) +
          e("NomTmd", t.RazaoSocial) + e("NumDocTmd", t.IdentificacaoTomador.CpfCnpj) +
          e("TipRec", ANota.TipoRecolhimento) + e("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual) +
          e("Obs", ANota.OutrasInformacoes) + e("DesEndTmd", t.Endereco.Endereco) + e("NomBaiTmd", t.Endereco.Bairro) +
          e("NomCidTmd", t.Endereco.xMunicipio) + e("CodEstTmd", t.Endereco.UF) + e("CEPTmd", t.Endereco.CEP) +
          e("CodAti", ANota.Servico.CodigoTributacaoMunicipio) + e("DesSvc", ANota.Servico.Discriminacao);
  for (int i = 0; i < ANota.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *ANota.Servico.ItemServico.GetItem(i);
    nota += "<ItemNfse>" + e("DesSvc", item.Descricao) + e("QdeSvc", moeda(item.Quantidade)) +
            e("VlrUnt", moeda(item.ValorUnitario)) + "</ItemNfse>";
  }
  return "<Nfse>" + nota + "</Nfse>";
}

bool TNFSeWebService::ExtrairNotasRetorno() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  TArquivosConfNFSe& arquivos = FPConfiguracoesNFSe->Arquivos();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;

  FRetornoNFSe = std::make_unique<TRetornoNFSe>();
  TRetornoNFSe& retorno = *FRetornoNFSe;
  retorno.Leitor.Arquivo = FPRetWS;
  retorno.Provedor = FProvedor;
  retorno.TabServicosExt = arquivos.TabServicosExt;
  retorno.PathIniCidades = geral.PathIniCidades;
  retorno.CodigoVerificacaoPedido = FCodigoVerificacaoPedido;
  retorno.LerXml();
  FFalhaLeitura = retorno.Falha;

  // A batch query answered with another batch's protocol than the one asked tells nothing of that
  // batch: none of its notes is taken (IPM's protocol is its note's authenticity code).
  if (FPLayout == LayNfseConsultaLote && FProvedor != proIPM) {
    // GeisWeb's reader gives its batches, which have no protocol, the protocol "0".
    const std::string nomeado = rtl::Trim(retorno.Protocolo);
    if (const std::string outro = OutroNumeroRespostaNFSe(nomeado == "0" ? "" : nomeado, FProtocolo, "protocolo",
                                                          "consultado");
        !outro.empty()) {
      FPMsg.clear();
      FaMsg.clear();
      FDataRecebimento = 0;
      AcrescentarMsg("", outro, "");
      return false;
    }
  }

  TNotasFiscais& notas = *FNotasFiscais;
  const TLerListaNFSeCollection& compNFSe = retorno.ListaNFSe.CompNFSe;
  // The batch's own situation tells whether the municipality has processed it: a batch not
  // processed yet comes back without any NFS-e, and the caller polling on it must see so.
  const bool com_situacao_lote = FPLayout == LayNfseConsultaLote || FPLayout == LayNfseGerar ||
                                 (FPLayout == LayNfseConsultaNfseRps && FProvedor == proISSNet);
  FLoteNaoProc = com_situacao_lote && retorno.Situacao == "2";
  // The command sent or loaded its RPS: a returned NFS-e is kept only for one of them (its RPS
  // identification and issuer), never added as a note of its own. Without any (a query by protocol
  // or period) the reply's notes are the list.
  const bool com_rps = notas.Count() > 0;
  // The reply's notes of RPS not sent (and of RPS sent that came back without a number), each
  // reported and none kept.
  std::string outros_rps;
  const auto relatar = [&outros_rps](const std::string& texto) {
    outros_rps += (outros_rps.empty() ? "" : "; ") + texto;
  };
  // The notes kept, and the first of them (whose receipt and protocol the service takes).
  int guardadas = 0;
  const TNFSe* primeira_guardada = nullptr;
  const int mensagens_antes = retorno.ListaNFSe.MsgRetorno.Count();
  const std::string termo = TermoRpsRetorno(FProvedor);
  // Whether the one RPS sent already took a note of a reply that names no RPS.
  bool tomada_sem_rps = false;
  // A query of one RPS: only that RPS's note is its answer (number, and series where both name one).
  const TIdentificacaoRps* pedido = RpsPedido();
  const auto do_pedido = [pedido](const TIdentificacaoRps& id) {
    if (pedido == nullptr) return true;
    const std::string serie = rtl::Trim(id.Serie), serie_pedida = rtl::Trim(pedido->Serie);
    return MesmoNumeroRespostaNFSe(id.Numero, pedido->Numero) &&
           (serie.empty() || serie_pedida.empty() || serie == serie_pedida);
  };
  // The RPS this command asked about, named after the other one a note came back for: the RPS
  // queried, or those sent.
  const auto os_do_pedido = [&]() {
    const auto sem_do = [&termo](const TIdentificacaoRps& id) { return RetornoRpsNomeado(id, termo).substr(3); };
    if (pedido != nullptr) return "não o " + sem_do(*pedido) + " consultado";
    if (notas.Count() == 1) return "não o " + sem_do(notas.Items(0).NFSe().IdentificacaoRps) + " enviado";
    std::string lista;
    for (int j = 0; j < notas.Count(); ++j) {
      const std::string um = sem_do(notas.Items(j).NFSe().IdentificacaoRps);
      lista += (lista.empty() ? um : ", " + um.substr(termo.size() + 1));
    }
    return "nenhum dos " + lista + " enviados";
  };

  // The one rule of every layout: the sent note a returned note is for, or none (the note reported
  // and never kept). The layout gives what the note names of its RPS and issuer (RpsRetornado,
  // RpsEnviado); `chave`: a key of São Paulo's family.
  const auto nota_do_rps = [&](const TNFSe& volta, bool chave) -> NotaFiscal* {
    const TRpsDaNota rps = RpsRetornado(FProvedor, volta, chave);
    const TComparacaoRps comparacao = ComparacaoRpsRetorno(FProvedor, chave);
    NotaFiscal* encontrada = nullptr;
    // A sent RPS of that identification, but of another issuer than the note's.
    bool outro_emissor = false;
    if (!rps.nomeado) {
      // A reply that names no RPS answers the one RPS of its call: its note is that RPS's when the
      // command sent one RPS, and only its first; with several RPS sent it can be told to none.
      if (notas.Count() == 1 && !tomada_sem_rps && do_pedido(notas.Items(0).NFSe().IdentificacaoRps)) {
        const TCasamentoRps casamento = CasarRps(RpsEnviado(FProvedor, notas.Items(0), chave), rps, comparacao);
        if (casamento == TCasamentoRps::Casa) encontrada = &notas.Items(0);
        outro_emissor = casamento == TCasamentoRps::OutroEmissor;
      }
    } else {
      for (int j = 0; j < notas.Count(); ++j) {
        TNFSe& candidata = notas.Items(j).NFSe();
        if (FProvedor == proGoiania && homologacao) {
          // Goiânia's test service answers every RPS as number 14 of series "UNICA".
          candidata.IdentificacaoRps.Numero = "14";
          candidata.IdentificacaoRps.Serie = "UNICA";
        }
        if (!do_pedido(candidata.IdentificacaoRps)) continue;
        const TCasamentoRps casamento = CasarRps(RpsEnviado(FProvedor, notas.Items(j), chave), rps, comparacao);
        if (casamento == TCasamentoRps::OutroEmissor) outro_emissor = true;
        if (casamento == TCasamentoRps::Casa) {
          encontrada = &notas.Items(j);
          break;
        }
      }
    }
    const std::string numero = rtl::Trim(volta.Numero);
    if (numero.empty() && rps.nomeado && rps.numero.empty()) {
      // Neither the NFS-e's number nor an RPS: no note at all (a receipt without one).
      if (com_rps) relatar("A prefeitura respondeu sem a NFS-e do " + termo + " enviado: nenhuma nota foi emitida");
      return nullptr;
    }
    if (encontrada == nullptr && !com_rps && rps.nomeado && !rps.numero.empty() && !do_pedido(volta.IdentificacaoRps)) {
      relatar("A prefeitura devolveu a NFS-e " + numero + " " + RetornoRpsNomeado(volta.IdentificacaoRps, termo) +
              ", " + os_do_pedido() + ": essa nota não foi guardada");
      return nullptr;
    }
    if (encontrada == nullptr && com_rps) {
      // A note of an RPS not sent (or naming none) is no note of this command.
      const std::string emissor =
          outro_emissor ? EmissorNomeado(volta, RetornoIdentificadoPorInscricao(FProvedor, chave)) : std::string();
      if (!rps.nomeado || rps.numero.empty())
        relatar("A prefeitura devolveu a NFS-e " + numero + emissor + " sem o " + termo +
                " a que se refere: essa nota não foi guardada");
      else
        relatar("A prefeitura devolveu a NFS-e " + numero + " " + RetornoRpsNomeado(volta.IdentificacaoRps, termo) +
                emissor + ", " + os_do_pedido() + ": essa nota não foi guardada");
      return nullptr;
    }
    // A returned RPS without the NFS-e's number is no note issued: nothing is kept under its name.
    if (numero.empty()) {
      if (com_rps) {
        const TIdentificacaoRps& nomeado = rps.nomeado ? volta.IdentificacaoRps : encontrada->NFSe().IdentificacaoRps;
        relatar("A prefeitura devolveu o " + RetornoRpsNomeado(nomeado, termo).substr(3) +
                " sem o número da NFS-e: a nota não foi emitida");
      }
      return nullptr;
    }
    // WebFisco's messages refuse the note they came with (a note whose date cannot be read).
    if (FProvedor == proWebFisco && mensagens_antes > 0) return nullptr;
    if (!rps.nomeado) tomada_sem_rps = true;
    if (encontrada != nullptr) return encontrada;
    // No RPS sent (a query): the reply's notes are the list.
    return &notas.Add();
  };

  // The returned note merged into the note of its RPS, and kept as its layout's document.
  const auto tomar = [&](NotaFiscal& nota_fiscal, const TNFSe& volta) {
    TNFSe& nota = nota_fiscal.NFSe();
    const std::string& enviada =
        nota_fiscal.XMLAssinado().empty() ? nota_fiscal.XMLOriginal() : nota_fiscal.XMLAssinado();
    const bool sem_o_enviado = rtl::Trim(enviada).empty() && kRetornoNotaComOEnviado.Contem(FProvedor);
    nota_fiscal.Confirmada = true;
    switch (FProvedor) {
      case proSigIss:
        // The login sent with the RPS never goes into the file kept.
        nota.Numero = volta.Numero;
        nota.CodigoVerificacao = volta.CodigoVerificacao;
        nota.Link = volta.Link;
        // A note no RPS was sent for (a query) has only what the city's answer holds.
        if (rtl::Trim(nota.IdentificacaoRps.Numero).empty()) {
          GuardarNFSeRetornada(nota_fiscal, volta, DadosNotaSigIssDaCidade(volta), sem_o_enviado);
          return;
        }
        nota.DataEmissao = rtl::Now();
        GuardarNFSeRetornada(nota_fiscal, volta, MontarXmlNFSeSigIss(nota, volta), sem_o_enviado);
        return;
      case proEgoverneISS:
      case proIPM:
        nota.Autenticador = volta.Autenticador;
        nota.Link = volta.Link;
        nota.Numero = volta.Numero;
        if (FProvedor == proEgoverneISS) {
          GuardarNFSeRetornada(nota_fiscal, volta, MontarXmlNFSeEGoverne(enviada, nota, volta), sem_o_enviado);
          return;
        }
        nota.CodigoVerificacao = volta.CodigoVerificacao;
        nota.dhRecebimento = volta.dhRecebimento;
        nota.Protocolo = volta.Protocolo;
        nota.Competencia = volta.Competencia;
        nota.Cancelada = volta.Cancelada;
        nota.Status = volta.Status;
        nota.XML = volta.XML;
        GuardarNFSeRetornada(nota_fiscal, volta, MontarXmlNFSeIPM(nota_fiscal.XMLAssinado(), volta), sem_o_enviado);
        return;
      case proWebFisco: {
        nota.Numero = volta.Numero;
        nota.CodigoVerificacao = volta.CodigoVerificacao;
        nota.Link = volta.Link;
        nota.DataEmissao = volta.DataEmissao;
        nota.Cancelada = volta.Cancelada;
        // Filed under the issuer sent: WebFisco's answer names none.
        TNFSe guardada = volta;
        guardada.PrestadorServico.IdentificacaoPrestador.Cnpj = nota.Prestador.Cnpj;
        GuardarNFSeRetornada(nota_fiscal, guardada, MontarXmlNFSeWebFisco(enviada, volta.XML), sem_o_enviado);
        return;
      }
      case proLencois:
        nota.Numero = volta.Numero;
        nota.CodigoVerificacao = volta.CodigoVerificacao;
        nota.Link = volta.Link;
        nota.DataEmissao = volta.DataEmissao;
        nota.Cancelada = volta.Cancelada;
        nota.XML = volta.XML;
        GuardarNFSeRetornada(nota_fiscal, volta, GerarRetornoNFSe(volta.XML));
        return;
      default: break;
    }

    nota.XML = volta.XML;
    nota.InfID.ID = volta.InfID.ID;
    if (FPLayout == LayNfseGerar || FPLayout == LayNfseRecepcaoLoteSincrono) {
      FProtocolo = volta.Protocolo;
      const bool lote_zero = FProvedor == ProTecnos && volta.NumeroLote == "0";
      if (!lote_zero && FProvedor != proSMARAPD) nota.NumeroLote = volta.NumeroLote;
      if (!lote_zero) {
        nota.dhRecebimento = volta.dhRecebimento;
        nota.Protocolo = volta.Protocolo;
      }
    }
    if (FPLayout == LayNfseConsultaLote || FPLayout == LayNfseGerar ||
        (FPLayout == LayNfseConsultaNfseRps && FProvedor == proISSNet)) {
      nota.Situacao = volta.Situacao;
      FLoteNaoProc = volta.Situacao == "2";
    }
    if (FProvedor == proInfiscv11) nota.ChaveNFSe = volta.ChaveNFSe;
    // The provider as the RPS was sent: Equiplano's RPS carries none of it (its batch does).
    const TDadosPrestador prestador_enviado = nota.PrestadorServico;
    const std::string cnpj_enviado = !nota.Prestador.Cnpj.empty() ? nota.Prestador.Cnpj
                                                                   : nota.PrestadorServico.IdentificacaoPrestador.Cnpj;
    RetornoCopiarNFSe(nota, volta);

    std::string documento;
    if (FProvedor == proEquiplano)
      documento = RetornoComPrestadorEquiplano(MontarXmlNFSeEquiplano(nota_fiscal.XMLAssinado(), volta.XML),
                                               nota_fiscal.XMLAssinado().empty() ? nullptr : &prestador_enviado,
                                               cnpj_enviado);
    else if (FProvedor == proEL)
      documento = MontarXmlNFSeEL(nota_fiscal.XMLAssinado(), volta.XML);
    else if (FProvedor == proIssDSF || FProvedor == proSiat || FProvedor == proCTA)
      documento = MontarXmlNFSeDSF(nota_fiscal.XMLAssinado(), nota);
    else
      documento = GerarRetornoNFSe(volta.XML);
    GuardarNFSeRetornada(nota_fiscal, volta, documento, sem_o_enviado);
  };

  for (int i = 0; i < compNFSe.Count(); ++i) {
    const TNFSe& volta = compNFSe.GetItem(i)->NFSe;
    // A reply that names no RPS answers for one note only: its first.
    if (kRetornoSemRps.Contem(FProvedor) && i > 0) break;
    NotaFiscal* nota_fiscal = nota_do_rps(volta, false);
    if (nota_fiscal == nullptr) continue;
    ++guardadas;
    if (primeira_guardada == nullptr) primeira_guardada = &volta;
    tomar(*nota_fiscal, volta);
  }

  // São Paulo's and NotaBlu's reply gives each note as a key (the NFS-e's number and code, the RPS
  // and the issuer's registration): the key goes to the note of its RPS by the same rule, and is
  // its number and code (the key is no document to keep).
  const auto nota_da_chave = [](const TChaveNFeRPS& chave) {
    TNFSe volta;
    volta.Numero = chave.Numero;
    volta.CodigoVerificacao = chave.CodigoVerificacao;
    volta.IdentificacaoRps.Numero = chave.NumeroRPS;
    volta.IdentificacaoRps.Serie = chave.SerieRPS;
    volta.Prestador.InscricaoMunicipal = chave.InscricaoPrestador;
    return volta;
  };
  std::vector<TNFSe> chaves;
  if (FProvedor == proSP || FProvedor == proNotaBlu) {
    for (int i = 0; i < retorno.ListaNFSe.MsgRetorno.Count(); ++i) {
      const TMsgRetornoNFSeCollectionItem& m = *retorno.ListaNFSe.MsgRetorno.GetItem(i);
      const TChaveNFeRPS& chave = m.ChaveNFeRPS;
      // A key is a message of no text of its own; an alert or error naming an RPS is the city's
      // word about that RPS.
      if (!m.Codigo.empty() || !m.Mensagem.empty() ||
          (rtl::Trim(chave.Numero).empty() && rtl::Trim(chave.NumeroRPS).empty()))
        continue;
      chaves.push_back(nota_da_chave(chave));
    }
    for (const TNFSe& volta : chaves) {
      NotaFiscal* nota_fiscal = com_rps ? nota_do_rps(volta, true) : nullptr;
      if (nota_fiscal == nullptr) continue;
      ++guardadas;
      nota_fiscal->NFSe().Numero = volta.Numero;
      nota_fiscal->NFSe().CodigoVerificacao = volta.CodigoVerificacao;
      nota_fiscal->NFSe().SeriePrestacao = volta.IdentificacaoRps.Serie;
      nota_fiscal->NFSe().NumeroLote = volta.IdentificacaoRps.Numero;
      nota_fiscal->Confirmada = true;
    }
  }

  // The receipt and protocol of the reply's first note, of the command's own where it sent RPS.
  const TNFSe* da_recepcao = com_rps                   ? primeira_guardada
                             : compNFSe.Count() > 0 ? &compNFSe.GetItem(0)->NFSe
                                                    : nullptr;
  if (da_recepcao == nullptr) {
    FDataRecebimento = 0;
  } else {
    const TNFSe& primeira = *da_recepcao;
    FDataRecebimento = primeira.dhRecebimento != 0 ? primeira.dhRecebimento : primeira.DataEmissao;
    if (FProvedor == ProTecnos && rtl::DateToStr(FDataRecebimento, rtl::BrazilianFormatSettings()) == "01/01/0001")
      FDataRecebimento = 0;
    if (kRetornoProtocoloDaNota.Contem(FProvedor) ||
        (FProtocolo.empty() && kRetornoProtocoloSeVazio.Contem(FProvedor)))
      FProtocolo = primeira.Protocolo;
  }

  // A failure the reply itself does not state, added to its messages (nothing for an empty text),
  // with no code: no city gave one.
  const auto relatar_falha = [&retorno](const std::string& falha) {
    if (falha.empty()) return;
    TMsgRetornoNFSeCollectionItem& m = *retorno.ListaNFSe.MsgRetorno.New();
    m.Mensagem = falha;
  };
  // A reply holding neither a note nor a message of the city's: nothing the component can take,
  // said as such with the start of what came back.
  const auto sem_retorno = [&](const std::string& falha_de_leitura) {
    if (!falha_de_leitura.empty()) FFalhaLeitura = falha_de_leitura;
    return MsgSemRetorno();
  };
  // The notes of RPS not sent: reported, never taken.
  relatar_falha(outros_rps);

  if (FProvedor == proGeisWeb) {
    // GeisWeb gives its batches no protocol: the reader's "0" is none.
    if (FProtocolo == "0") FProtocolo.clear();
    for (int j = 0; j < notas.Count(); ++j)
      if (notas.Items(j).NFSe().Protocolo == "0") notas.Items(j).NFSe().Protocolo.clear();
    // A reply without a note and without a message (the notes of other RPS were reported above).
    if (guardadas == 0 && retorno.ListaNFSe.MsgRetorno.Count() == 0) relatar_falha(sem_retorno(retorno.Falha));
  }

  if (FProvedor == proLencois) {
    if (compNFSe.Count() == 0 && retorno.ListaNFSe.MsgRetorno.Count() == 0) relatar_falha(sem_retorno(retorno.Falha));
  }

  if (FProvedor == proWebFisco && compNFSe.Count() == 0 && retorno.ListaNFSe.MsgRetorno.Count() == 0) {
    // An answer naming the RPS without the note's number issued none; any other holds nothing.
    const std::string rps = rtl::Trim(foundation::ConteudoDaTagXml(FPRetWS, "nfenumerorps", false, true));
    relatar_falha(!rps.empty() ? "A prefeitura respondeu sem a NFS-e do RPS " + rps + ": nenhuma nota foi emitida"
                               : sem_retorno(retorno.Falha));
  }

  FPMsg.clear();
  FaMsg.clear();
  const std::string metodo = LayOutNFSeParaDescricao(FPLayout);
  const std::string& provedor = geral.xProvedor();
  const TMsgRetornoNFSeCollection& mensagens = retorno.ListaNFSe.MsgRetorno;
  const std::string crlf = kRetornoCrLf;

  if (mensagens.Count() == 0) {
    if (compNFSe.Count() == 0) {
      FaMsg = "Método........ : " + metodo + crlf + "Recebimento... : " + RetornoDataHora(FDataRecebimento) + crlf +
              "Protocolo..... : " + FProtocolo + crlf + "Provedor...... : " + provedor + crlf;
    } else {
      const TNFSe& primeira = compNFSe.GetItem(0)->NFSe;
      if (FProvedor == proEgoverneISS || FProvedor == proSigIss) {
        FaMsg = "Método........ : " + metodo + crlf;
        if (FProvedor == proEgoverneISS) FaMsg += "Autenticador.. : " + primeira.Autenticador + crlf;
        FaMsg += "Link.......... : " + primeira.Link + crlf + "Numero........ : " + primeira.Numero + crlf +
                 "Provedor...... : " + provedor + crlf;
      } else {
        FaMsg = "Método........ : " + metodo + crlf + "Situação...... : " + primeira.Situacao + crlf +
                "Recebimento... : " + RetornoDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + FProtocolo +
                crlf + "Provedor...... : " + provedor + crlf;
      }
    }
  }

  // São Paulo's and NotaBlu's protocol is the verification code a message's key gives: the key of an
  // RPS sent (any key where the command sent none). A message without a code (an alert or error of
  // its own, the failures added above) or the key of an RPS not sent leaves the protocol as it was.
  const auto protocolo_da_chave = [&](const TChaveNFeRPS& chave) {
    if (rtl::Trim(chave.CodigoVerificacao).empty()) return false;
    if (!com_rps) return true;
    const TNFSe volta = nota_da_chave(chave);
    const TRpsDaNota rps = RpsRetornado(FProvedor, volta, true);
    if (!rps.nomeado || rps.numero.empty()) return false;
    for (int j = 0; j < notas.Count(); ++j)
      if (CasarRps(RpsEnviado(FProvedor, notas.Items(j), true), rps, ComparacaoRpsRetorno(FProvedor, true)) ==
          TCasamentoRps::Casa)
        return true;
    return false;
  };
  bool codigo203 = false;
  for (int i = 0; i < mensagens.Count(); ++i) {
    const TMsgRetornoNFSeCollectionItem& m = *mensagens.GetItem(i);
    const bool informativa = m.Codigo == "L000" || m.Codigo == "A0000";
    if ((FProvedor == proSP || FProvedor == proNotaBlu) && protocolo_da_chave(m.ChaveNFeRPS))
      FProtocolo = m.ChaveNFeRPS.CodigoVerificacao;
    if (FProvedor == proMegaSoft || !informativa) {
      AcrescentarMsg(m.Codigo, m.Mensagem, m.Correcao);
      FaMsg += "Método..... : " + metodo + crlf + "Código Erro : " + m.Codigo + crlf + "Mensagem... : " + m.Mensagem +
               crlf + "Correção... : " + m.Correcao + crlf + "Provedor... : " + provedor + crlf;
    }
    if (!informativa) codigo203 = m.Codigo == "203";
  }

  // A reply about other RPS than the command's issued none of its notes, whatever else it says.
  if ((com_rps || pedido != nullptr) && guardadas == 0 && !outros_rps.empty()) return false;
  if (kRetornoSucessoCodigo203.Contem(FProvedor)) return codigo203 || FDataRecebimento != 0;
  // These layouts tell success by returning the note (their reader takes one only from the reply's
  // own success status): no messages alone, an empty reply included, is none.
  if (kRetornoSucessoComNota.Contem(FProvedor))
    return mensagens.Count() == 0 && guardadas > 0;
  if (FProvedor == proGeisWeb) return mensagens.Count() == 0 && guardadas > 0;
  // São Paulo's mark is no success for a send whose RPS took no key.
  if ((FProvedor == proSP || FProvedor == proNotaBlu) && com_rps && guardadas == 0) return false;
  if (kRetornoSucessoMarca.Contem(FProvedor)) return rtl::SameText(retorno.ListaNFSe.Sucesso, "true");
  return FDataRecebimento != 0;
}

}  // namespace orvo::nfse_legacy
