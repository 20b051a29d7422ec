// nfse/providers/nfse_provider_kit.cpp — the endpoint of an operation, the packing of the
// messages, the operation element of a table row and the named clean-up steps of the replies.
#include "nfse/providers/nfse_provider_kit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/config/nfse_configuracoes.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse {

void UsarMensagensV03(TOrvoNFSeXProvider& AProvedor, const std::string& ABase) {
  TConfigMsgDados& m = AProvedor.ConfigMsgDados();
  m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + ABase +
                     "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  m.XmlRps.xmlns = ABase + "/tipos_v03.xsd";
  AProvedor.UsarSchemaUnico("***");
  TConfigSchemas& s = AProvedor.ConfigSchemas();
  const struct {
    TDocElement& doc;
    std::string& esquema;
    const char* arquivo;
  } mensagens[] = {
      {m.LoteRps, s.Recepcionar, "servico_enviar_lote_rps_envio_v03.xsd"},
      {m.ConsultarSituacao, s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio_v03.xsd"},
      {m.ConsultarLote, s.ConsultarLote, "servico_consultar_lote_rps_envio_v03.xsd"},
      {m.ConsultarNFSeRps, s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio_v03.xsd"},
      {m.ConsultarNFSe, s.ConsultarNFSe, "servico_consultar_nfse_envio_v03.xsd"},
      {m.CancelarNFSe, s.CancelarNFSe, "servico_cancelar_nfse_envio_v03.xsd"},
  };
  for (const auto& msg : mensagens) {
    msg.doc.xmlns = ABase + "/" + msg.arquivo;
    msg.esquema = msg.arquivo;
  }
  m.ConsultarNFSePorFaixa.xmlns = m.ConsultarNFSe.xmlns;
}

// ---- Packing -----------------------------------------------------------------------------------

namespace {

// Each byte as it is written escaped: itself, or for the five markup characters their reference,
// as the eight bytes copied for it and how many of them count.
struct TEscritaDoByte {
  std::array<uint64_t, 256> texto;
  std::array<uint8_t, 256> tamanho;
};

constexpr TEscritaDoByte kEscritaDoByte = [] {
  TEscritaDoByte t{};
  for (int c = 0; c < 256; ++c) {
    std::array<char, 8> bytes{};
    std::string_view referencia;
    switch (c) {
      case '&': referencia = "&amp;"; break;
      case '<': referencia = "&lt;"; break;
      case '>': referencia = "&gt;"; break;
      case '"': referencia = "&quot;"; break;
      case '\'': referencia = "&#39;"; break;
      default: bytes[0] = static_cast<char>(c);
    }
    for (size_t i = 0; i < referencia.size(); ++i) bytes[i] = referencia[i];
    t.texto[c] = std::bit_cast<uint64_t>(bytes);
    t.tamanho[c] = static_cast<uint8_t>(referencia.empty() ? 1 : referencia.size());
  }
  return t;
}();

// Appends the UTF-8 text with the five markup characters as references. A signed batch runs to
// hundreds of kilobytes with a reference every few bytes (each tag has two): the room is counted
// first, then the text is taken sixteen bytes at a time. Each block is copied whole and the end
// moved up to its first markup character, whose reference is copied whole (eight bytes) and the
// end moved by its length; the next block starts right after it (before the last two blocks, all
// the block's markup characters are written from one reading, see below). A plain run costs one
// step per sixteen bytes and each reference one step, with the room past the end made for the last
// copies. The last bytes short of a block are written one by one the same way.
void AnexarEscapadoUtf8(std::string& ADestino, std::string_view ATexto) {
  const char* p = ATexto.data();
  const char* const fim = p + ATexto.size();
  // The room: each byte, and what its reference adds (the bytes past the last block one by one).
  size_t tamanho = ATexto.size();
  const char* contado = p;
#if defined(__x86_64__)
  const __m128i eComercial = _mm_set1_epi8('&');
  const __m128i menor = _mm_set1_epi8('<');
  const __m128i maior = _mm_set1_epi8('>');
  const __m128i aspas = _mm_set1_epi8('"');
  const __m128i apostrofo = _mm_set1_epi8('\'');
  {
    // What each byte of a block adds, summed across the block.
    const __m128i quatro = _mm_set1_epi8(4), tres = _mm_set1_epi8(3), cinco = _mm_set1_epi8(5);
    __m128i soma = _mm_setzero_si128();
    for (; fim - contado >= 16; contado += 16) {
      const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(contado));
      const __m128i acrescimo = _mm_or_si128(
          _mm_or_si128(
              _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(bloco, eComercial), _mm_cmpeq_epi8(bloco, apostrofo)), quatro),
              _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(bloco, menor), _mm_cmpeq_epi8(bloco, maior)), tres)),
          _mm_and_si128(_mm_cmpeq_epi8(bloco, aspas), cinco));
      soma = _mm_add_epi64(soma, _mm_sad_epu8(acrescimo, _mm_setzero_si128()));
    }
    tamanho += static_cast<size_t>(_mm_cvtsi128_si64(soma)) +
               static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(soma, soma)));
  }
#endif
  for (; contado < fim; ++contado) tamanho += kEscritaDoByte.tamanho[static_cast<unsigned char>(*contado)] - 1u;
  constexpr size_t kFolga = 16;
  const size_t inicio = ADestino.size();
  ADestino.resize(inicio + tamanho + kFolga);
  char* saida = ADestino.data() + inicio;
#if defined(__x86_64__)
  auto marcasDoBloco = [&](const __m128i bloco) {
    const __m128i marcas = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bloco, eComercial), _mm_cmpeq_epi8(bloco, menor)),
                     _mm_or_si128(_mm_cmpeq_epi8(bloco, maior), _mm_cmpeq_epi8(bloco, aspas))),
        _mm_cmpeq_epi8(bloco, apostrofo));
    return static_cast<unsigned>(_mm_movemask_epi8(marcas));
  };
  // While a whole block lies ahead of the one read, every markup character of the block is
  // written from the one reading: the run before it copied sixteen bytes at once from where the
  // run starts (the next block's bytes read too, and overwritten), then its reference. The next
  // block does not wait for where the last reference ended, only the writing does.
  while (fim - p >= 32) {
    unsigned mascara = marcasDoBloco(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const char* trecho = p;
    for (; mascara != 0; mascara &= mascara - 1) {
      const char* marca = p + std::countr_zero(mascara);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(saida), _mm_loadu_si128(reinterpret_cast<const __m128i*>(trecho)));
      saida += marca - trecho;
      const unsigned char b = static_cast<unsigned char>(*marca);
      std::memcpy(saida, &kEscritaDoByte.texto[b], 8);
      saida += kEscritaDoByte.tamanho[b];
      trecho = marca + 1;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(saida), _mm_loadu_si128(reinterpret_cast<const __m128i*>(trecho)));
    p += 16;
    saida += p - trecho;
  }
  while (fim - p >= 16) {
    const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mascara = marcasDoBloco(bloco);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(saida), bloco);
    if (mascara == 0) {
      p += 16;
      saida += 16;
      continue;
    }
    const unsigned antes = static_cast<unsigned>(std::countr_zero(mascara));
    saida += antes;
    const unsigned char b = static_cast<unsigned char>(p[antes]);
    std::memcpy(saida, &kEscritaDoByte.texto[b], 8);
    saida += kEscritaDoByte.tamanho[b];
    p += antes + 1;
  }
#endif
  for (; p < fim; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    std::memcpy(saida, &kEscritaDoByte.texto[b], 8);
    saida += kEscritaDoByte.tamanho[b];
  }
  ADestino.resize(inicio + tamanho);
}

// Appends the text escaped; bytes that are not UTF-8 are read as Windows-1252 first, as every
// text from outside is.
void AnexarEscapado(std::string& ADestino, std::string_view ATexto) {
  if (rtl::IsValidUtf8(ATexto))
    AnexarEscapadoUtf8(ADestino, ATexto);
  else
    AnexarEscapadoUtf8(ADestino, rtl::Cp1252ToUtf8(ATexto));
}

// Appends the message packed as the operation asks.
void AnexarEmpacotado(std::string& ADestino, std::string_view AMensagem, TEmpacotamento AEmpacotamento) {
  if (AEmpacotamento == TEmpacotamento::Escapado)
    AnexarEscapado(ADestino, AMensagem);
  else
    ADestino += EmpacotarMensagem(AMensagem, AEmpacotamento);
}

void AbrirTag(std::string& ADestino, std::string_view ANome) {
  ADestino += '<';
  ADestino += ANome;
  ADestino += '>';
}

void FecharTag(std::string& ADestino, std::string_view ANome) {
  ADestino += "</";
  ADestino += ANome;
  ADestino += '>';
}

}  // namespace

// The five markup characters as entities, "&" first (the text read as UTF-8).
std::string EscaparMensagem(std::string_view AMensagem) {
  std::string r;
  AnexarEscapado(r, AMensagem);
  return r;
}

namespace {

// Whether a decoded text is a message: a declaration, or a tag followed by more markup, from the
// first "<" to the last ">". A lone tag-like text ("<Filial>") is a text; a message the city cut
// or closed wrongly is still a message (its reading then says what is wrong with it).
bool PareceMensagem(std::string_view ATexto) {
  constexpr std::string_view kBrancos = " \t\r\n";
  size_t p = 0;
  if (ATexto.starts_with("<?")) {
    p = ATexto.find("?>");
    if (p == std::string_view::npos) return false;
    p = ATexto.find_first_not_of(kBrancos, p + 2);
    if (p == std::string_view::npos) return false;
  }
  if (ATexto[p] != '<') return false;
  const size_t fimNome = ATexto.find_first_of(" \t\r\n/>", p + 1);
  if (fimNome == std::string_view::npos || fimNome == p + 1) return false;
  const unsigned char inicial = static_cast<unsigned char>(ATexto[p + 1]);
  if (!std::isalpha(inicial) && inicial != '_') return false;
  if (!ATexto.ends_with(">")) return false;
  if (p > 0 || ATexto.ends_with("/>")) return true;
  return ATexto.find('<', 1) != std::string_view::npos;
}

}  // namespace

std::string DesempacotarMensagensEscapadas(std::string_view ATexto) {
  if (ATexto.find("&lt;") == std::string_view::npos) return std::string(ATexto);
  constexpr std::string_view kBrancos = " \t\r\n";
  std::string r;
  r.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size();) {
    if (ATexto[i] == '<') {
      // Markup as it is: a CDATA section, a comment, a declaration or a tag.
      const auto ate = [&](std::string_view AFecho) {
        const size_t f = ATexto.find(AFecho, i);
        return f == std::string_view::npos ? ATexto.size() : f + AFecho.size();
      };
      const size_t fim = ATexto.compare(i, 9, "<![CDATA[") == 0 ? ate("]]>")
                         : ATexto.compare(i, 4, "<!--") == 0    ? ate("-->")
                                                                : ate(">");
      r.append(ATexto.substr(i, fim - i));
      i = fim;
      continue;
    }
    const size_t fim = std::min(ATexto.find('<', i), ATexto.size());
    const std::string_view texto = ATexto.substr(i, fim - i);
    // The whole reply as one text is a packed message whatever it holds: a reply has no text of its own.
    const bool inteiro = i == 0 && fim == ATexto.size();
    i = fim;
    const size_t a = texto.find_first_not_of(kBrancos), b = texto.find_last_not_of(kBrancos);
    if (a != std::string_view::npos && texto.substr(a).starts_with("&lt;") && b >= a + 3 &&
        texto.substr(b - 3, 4) == "&gt;") {
      const std::string mensagem = foundation::TraduzirEntidadesXml(texto.substr(a, b - a + 1), true, true);
      if (inteiro || PareceMensagem(mensagem)) {
        // A message packed inside the unpacked one is unpacked in turn.
        r.append(texto.substr(0, a)).append(DesempacotarMensagensEscapadas(mensagem)).append(texto.substr(b + 1));
        continue;
      }
    }
    r.append(texto);
  }
  return r;
}

std::string EnvolverMensagemEmCDATA(std::string_view AMensagem) {
  std::string r = "<![CDATA[";
  for (size_t pos = 0;;) {
    const size_t fim = AMensagem.find("]]>", pos);
    if (fim == std::string_view::npos) {
      r += AMensagem.substr(pos);
      break;
    }
    // "]]" closes this section, ">" opens the next one.
    r += AMensagem.substr(pos, fim - pos);
    r += "]]]]><![CDATA[>";
    pos = fim + 3;
  }
  return r + "]]>";
}

namespace {

// The content of the message's root element: what lies between the end of the first start tag
// after the declaration and the last end tag.
std::string ConteudoDaRaiz(std::string_view AMensagem) {
  const std::string semPrologo = foundation::TirarPrologoXml(AMensagem);
  const size_t abre = semPrologo.find('<');
  if (abre == std::string::npos) return semPrologo;
  // The end of the start tag: the first ">" outside the attribute values.
  size_t fimAbre = std::string::npos;
  for (size_t i = abre + 1, aspas = 0; i < semPrologo.size(); ++i) {
    const char c = semPrologo[i];
    if (aspas) {
      if (c == static_cast<char>(aspas)) aspas = 0;
    } else if (c == '"' || c == '\'') {
      aspas = static_cast<unsigned char>(c);
    } else if (c == '>') {
      fimAbre = i;
      break;
    }
  }
  const size_t fecha = semPrologo.rfind("</");
  if (fimAbre == std::string::npos || semPrologo[fimAbre - 1] == '/') return "";
  if (fecha == std::string::npos || fecha < fimAbre) return semPrologo.substr(fimAbre + 1);
  return semPrologo.substr(fimAbre + 1, fecha - fimAbre - 1);
}

}  // namespace

std::string EmpacotarMensagem(std::string_view AMensagem, TEmpacotamento AEmpacotamento) {
  switch (AEmpacotamento) {
    case TEmpacotamento::Escapado: return EscaparMensagem(AMensagem);
    case TEmpacotamento::CDATA: return EnvolverMensagemEmCDATA(AMensagem);
    case TEmpacotamento::Elementos: return std::string(AMensagem);
    case TEmpacotamento::SemRaiz: return ConteudoDaRaiz(AMensagem);
  }
  return std::string(AMensagem);
}

// ---- Operation table ---------------------------------------------------------------------------

std::string MensagemSemPrimeiroPrologo(const std::string& AMensagem) { return foundation::TirarPrologoXml(AMensagem); }

const TOperacaoCliente* OperacaoDaTabela(const TTabelaCliente& ATabela, TMetodo AMetodo) {
  for (const TOperacaoCliente& op : ATabela.Operacoes)
    if (op.Metodo == AMetodo) return &op;
  return nullptr;
}

std::string MontarElementoOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                   const std::string& ACabecalho, const std::string& AMensagem) {
  // Written in one string, the header and the message packed straight into it: a batch is
  // copied once, not once per enclosing element.
  const std::string_view nome = AOperacao.Elemento;
  std::string r;
  r.reserve(AMensagem.size() + AMensagem.size() / 4 + ACabecalho.size() * 2 + 256);
  r += '<';
  r += nome;
  r += ADeclaracao;
  r += '>';
  if (!AOperacao.Envoltorio.empty()) AbrirTag(r, AOperacao.Envoltorio);
  if (!AOperacao.FilhoCabecalho.empty()) {
    AbrirTag(r, AOperacao.FilhoCabecalho);
    AnexarEmpacotado(r, ACabecalho, AOperacao.Empacotamento);
    FecharTag(r, AOperacao.FilhoCabecalho);
  }
  if (!AOperacao.FilhoDados.empty()) AbrirTag(r, AOperacao.FilhoDados);
  AnexarEmpacotado(r, AMensagem, AOperacao.Empacotamento);
  if (!AOperacao.FilhoDados.empty()) FecharTag(r, AOperacao.FilhoDados);
  if (!AOperacao.Envoltorio.empty()) FecharTag(r, AOperacao.Envoltorio);
  FecharTag(r, nome);
  return r;
}

// ---- Reply clean-up ----------------------------------------------------------------------------

namespace {

// Whether the text at `pos` (just after an "&") is an entity or character reference: a name or
// "#" digits / "#x" hex digits, then ";".
bool ComecaReferencia(std::string_view ATexto, size_t pos) {
  size_t i = pos;
  if (i < ATexto.size() && ATexto[i] == '#') {
    ++i;
    const bool hexa = i < ATexto.size() && (ATexto[i] == 'x' || ATexto[i] == 'X');
    if (hexa) ++i;
    const size_t inicio = i;
    while (i < ATexto.size() && (hexa ? std::isxdigit(static_cast<unsigned char>(ATexto[i]))
                                      : std::isdigit(static_cast<unsigned char>(ATexto[i]))))
      ++i;
    return i > inicio && i < ATexto.size() && ATexto[i] == ';';
  }
  const size_t inicio = i;
  while (i < ATexto.size() && std::isalnum(static_cast<unsigned char>(ATexto[i]))) ++i;
  return i > inicio && i < ATexto.size() && ATexto[i] == ';';
}

// The text with each tag, from its "<" to its ">", as ATrocar gives it back; texts, comments and
// CDATA sections stay as they are.
template <class TTrocar>
std::string TrocarCadaTag(std::string_view AXml, TTrocar&& ATrocar) {
  std::string r;
  r.reserve(AXml.size());
  for (size_t i = 0; i < AXml.size();) {
    const size_t abre = std::min(AXml.find('<', i), AXml.size());
    r.append(AXml.substr(i, abre - i));
    if (abre == AXml.size()) break;
    const auto copiarAte = [&](std::string_view AFecho) {
      const size_t f = AXml.find(AFecho, abre);
      const size_t fim = f == std::string_view::npos ? AXml.size() : f + AFecho.size();
      r.append(AXml.substr(abre, fim - abre));
      return fim;
    };
    if (AXml.compare(abre, 9, "<![CDATA[") == 0) {
      i = copiarAte("]]>");
      continue;
    }
    if (AXml.compare(abre, 4, "<!--") == 0) {
      i = copiarAte("-->");
      continue;
    }
    const size_t f = AXml.find('>', abre);
    const size_t fim = f == std::string_view::npos ? AXml.size() : f + 1;
    r += ATrocar(AXml.substr(abre, fim - abre));
    i = fim;
  }
  return r;
}

// Every start and end tag named ADe named APara (ADe qualified: that qualified name; unqualified:
// that local name whatever its prefix, which stays).
std::string RenomearTagsDeNomeLocal(std::string_view ATexto, std::string_view ADe, std::string_view APara) {
  const bool qualificado = ADe.find(':') != std::string_view::npos;
  return TrocarCadaTag(ATexto, [&](std::string_view ATag) {
    const size_t nome = ATag.starts_with("</") ? 2 : 1;
    const size_t fimNome = std::min(ATag.find_first_of(" \t\r\n/>", nome), ATag.size());
    const std::string_view nomeNaTag = ATag.substr(nome, fimNome - nome);
    const size_t dois = qualificado ? std::string_view::npos : nomeNaTag.rfind(':');
    const size_t local = dois == std::string_view::npos ? 0 : dois + 1;
    if (nomeNaTag.substr(local) != ADe) return std::string(ATag);
    return std::string(ATag.substr(0, nome + local)).append(APara).append(ATag.substr(fimNome));
  });
}

}  // namespace

std::string LimparQuebrasEMarcasDaResposta(std::string_view ATexto) { return dfe::LimparQuebrasEMarcas(ATexto); }

std::string EscaparEComerciaisSoltos(std::string_view ATexto) {
  std::string r;
  r.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size(); ++i) {
    r += ATexto[i];
    if (ATexto[i] == '&' && !ComecaReferencia(ATexto, i + 1)) r += "amp;";
  }
  return r;
}

std::string AplicarPassoLimpeza(const TPassoLimpeza& APasso, std::string_view ATexto) {
  switch (APasso.Tipo) {
    case TTipoPassoLimpeza::ConteudoBody: return std::string(ATexto);
    case TTipoPassoLimpeza::LimparQuebrasEMarcas: return LimparQuebrasEMarcasDaResposta(ATexto);
    case TTipoPassoLimpeza::TraduzirEntidades: return DesempacotarMensagensEscapadas(rtl::InputToUtf8(ATexto));
    case TTipoPassoLimpeza::TirarPrologo: return foundation::TirarPrologoXml(ATexto);
    case TTipoPassoLimpeza::TirarPrologos: return foundation::TirarPrologoXml(ATexto, true);
    case TTipoPassoLimpeza::ReescreverUtf8: {
      // The declaration replaced, the text kept as it is (read as UTF-8).
      const std::string texto = foundation::TirarPrologoXml(ATexto);
      if (texto.find('<') == std::string::npos || texto.find('>') == std::string::npos) return texto;
      return std::string(foundation::kDeclaracaoXmlUtf8) + texto;
    }
    case TTipoPassoLimpeza::LimparPrefixos: return dfe::LimparPrefixosPadrao(ATexto);
    case TTipoPassoLimpeza::CompactarEspacos: return dfe::CompactarEspacosDeTags(ATexto);
    case TTipoPassoLimpeza::RemoverCDATA: return dfe::RemoverMarcasCDATA(ATexto);
    case TTipoPassoLimpeza::EscaparEComercial: return EscaparEComerciaisSoltos(ATexto);
    case TTipoPassoLimpeza::LerAnsi: return rtl::Cp1252ToUtf8(ATexto);
    case TTipoPassoLimpeza::Aparar: return rtl::Trim(ATexto);
    case TTipoPassoLimpeza::DaCidade: return APasso.Funcao(ATexto);
    case TTipoPassoLimpeza::RemoverAcentuacao: return foundation::RemoverAcentuacao(ATexto);
    case TTipoPassoLimpeza::Renomear:
    case TTipoPassoLimpeza::RenomearTags:
      if (!APasso.Marca.empty() && ATexto.find(APasso.Marca) == std::string_view::npos) return std::string(ATexto);
      if (APasso.Tipo == TTipoPassoLimpeza::RenomearTags) return RenomearTagsDeNomeLocal(ATexto, APasso.De, APasso.Para);
      return foundation::SubstituirSeContem(ATexto, APasso.De, APasso.Para);
    case TTipoPassoLimpeza::SubstituirNasTags: return SubstituirNasTags(ATexto, APasso.De, APasso.Para);
    case TTipoPassoLimpeza::RenomearSemCaixa: return foundation::SubstituirTextoRapido(ATexto, APasso.De, APasso.Para, true, true);
  }
  return std::string(ATexto);
}

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- The ABRASF 2.0x members -------------------------------------------------------------------

namespace {

constexpr TOperacaoAbrasf2 kOperacoesAbrasf2[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

constexpr TPassoLimpeza kLimpezaAbrasf2[] = {
    {TTipoPassoLimpeza::ConteudoBody},  {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

}  // namespace

std::span<const TOperacaoAbrasf2> OperacoesAbrasf2() { return kOperacoesAbrasf2; }
std::span<const TPassoLimpeza> LimpezaAbrasf2() { return kLimpezaAbrasf2; }

TTabelaAbrasf2::TTabelaAbrasf2(std::span<const TOperacaoAbrasf2> AOperacoes, std::span<const TPassoLimpeza> ALimpeza,
                               std::string ABaseServico)
    : FBaseServico(std::move(ABaseServico)), FDeclaracao(" xmlns:nfse=\"" + FBaseServico + "\"") {
  FLinhas.reserve(AOperacoes.size());
  for (const TOperacaoAbrasf2& op : AOperacoes) {
    const std::string operacao(op.Operacao);
    FLinhas.push_back(TOperacaoCliente{op.Metodo, Guardar("nfse:" + operacao + "Request"), TLocalNameSpace::Envelope,
                                       Guardar("/" + operacao), "nfseCabecMsg", "nfseDadosMsg",
                                       TEmpacotamento::Escapado, {"outputXML", Guardar(std::string(op.Resposta))}});
  }
  FTabela = TTabelaCliente{FLinhas, FBaseServico, ALimpeza};
}

std::string_view TTabelaAbrasf2::Guardar(std::string ATexto) { return FTextos.emplace_back(std::move(ATexto)); }

}  // namespace orvo::nfse

namespace orvo::nfse {

// ---- Members on the single-element wrapper -------------------------------------------------------

TTabelaElementoUnico::TTabelaElementoUnico(std::span<const TOperacaoElementoUnico> AOperacoes,
                                           std::string_view AParametro, TEmpacotamento AEmpacotamento,
                                           std::string ANameSpace, std::span<const TPassoLimpeza> ALimpeza)
    : FNameSpace(std::move(ANameSpace)), FDeclaracao(" xmlns=\"" + FNameSpace + "\"") {
  FLinhas.reserve(AOperacoes.size());
  for (const TOperacaoElementoUnico& op : AOperacoes)
    FLinhas.push_back(TOperacaoCliente{op.Metodo, op.Elemento, TLocalNameSpace::Elemento, op.Elemento, "", AParametro,
                                       AEmpacotamento, {op.Resultado, op.Resposta}});
  FTabela = TTabelaCliente{FLinhas, FNameSpace, ALimpeza};
}

}  // namespace orvo::nfse

namespace orvo::nfse {

std::string SemDeclaracaoPadrao(std::string_view AXml, std::string_view ANameSpace) {
  const std::string declaracao = " xmlns=\"" + std::string(ANameSpace) + "\"";
  std::string r;
  r.reserve(AXml.size());
  size_t de = 0;
  for (size_t p = AXml.find(declaracao); p != std::string_view::npos; p = AXml.find(declaracao, de)) {
    r.append(AXml.substr(de, p - de));
    de = p + declaracao.size();
  }
  r.append(AXml.substr(de));
  return r;
}

std::string ComDeclaracaoPadraoNaRaiz(std::string_view AXml, std::string_view ANameSpace) {
  // The root's start tag: the first "<" that opens neither a declaration nor a comment.
  size_t p = AXml.find('<');
  while (p != std::string_view::npos && p + 1 < AXml.size() && (AXml[p + 1] == '?' || AXml[p + 1] == '!'))
    p = AXml.find('<', p + 1);
  if (p == std::string_view::npos) return std::string(AXml);
  const size_t fimNome = AXml.find_first_of(" \t\r\n/>", p + 1);
  if (fimNome == std::string_view::npos) return std::string(AXml);
  return std::string(AXml.substr(0, fimNome)) + " xmlns=\"" + std::string(ANameSpace) + "\"" +
         std::string(AXml.substr(fimNome));
}

}  // namespace orvo::nfse

namespace orvo::nfse {

bool ConferirLoteUnitario(TNFSeEmiteResponse& Response, int ANotas) {
  if (ANotas == 0) AdicionarErroAbrasf(Response, Cod002, Desc002);
  if (ANotas > Response.MaxRps)
    AdicionarErroAbrasf(Response, Cod003,
                        "Conjunto de RPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " RPS)" +
                            " excedido. Quantidade atual: " + std::to_string(ANotas));
  return Response.Erros.Count() == 0;
}

bool ConferirDataEmissao(TNFSeWebserviceResponse& Response, TNotasFiscais& ANotas, std::string_view ACampo,
                         rtl::TDateTime (*AData)(const TNFSe&)) {
  bool todas = true;
  for (int i = 0; i < ANotas.Count(); ++i) {
    const TNFSe& nota = ANotas.Items(i)->NFSe();
    if (AData(nota) != 0) continue;
    AdicionarErroAbrasf(Response, Cod122,
                        "Data de emissão do RPS " + nota.IdentificacaoRps.Numero + " não informada (" +
                            std::string(ACampo) + ").");
    todas = false;
  }
  return todas;
}

// The RPS list's raw line breaks are formatting alone: a text's own break is written as references
// ("&#13;&#10;"), which stay.
std::string MontarLoteUnitario(const TFormaLoteUnitario& AForma, const std::string& ANumeroLote,
                               const std::string& ACnpj, const std::string& AInscMun, int AQuantidade,
                               const std::string& AListaRps) {
  const std::string declaracao = AForma.NameSpace.empty() ? "" : " xmlns=\"" + AForma.NameSpace + "\"";
  std::string lote = "<" + AForma.Lote + (AForma.NameSpaceNoLote ? declaracao : "");
  if (!AForma.AtributoId.empty()) lote += " " + AForma.AtributoId + "=\"Lote_" + EscaparValorAbrasf(ANumeroLote) + "\"";
  if (!AForma.AtributoVersao.empty()) lote += " " + AForma.AtributoVersao + "=\"" + AForma.Versao + "\"";
  return "<" + AForma.Raiz + declaracao + ">" + lote + "><NumeroLote>" + EscaparValorAbrasf(ANumeroLote) +
         "</NumeroLote><Cnpj>" + foundation::FiltrarDigitos(ACnpj) + "</Cnpj><InscricaoMunicipal>" +
         foundation::FiltrarLetrasEDigitos(AInscMun) + "</InscricaoMunicipal><QuantidadeRps>" +
         std::to_string(AQuantidade) + "</QuantidadeRps><ListaRps>" + foundation::TrocarQuebrasDeLinha(AListaRps, "") +
         "</ListaRps></" + AForma.Lote + "></" + AForma.Raiz + ">";
}

void LerNfseDoLoteUnitario(TOrvoNFSeXProvider& AProvedor, TNotasFiscais& ANotas, const dfe::TOrvoXmlNode* ARaiz,
                           TNFSeWebserviceResponse& Response) {
  const dfe::TOrvoXmlNode* lista = dfe::resposta::Filho(ARaiz, "ListaNfse");
  if (!lista) {
    AdicionarErroAbrasf(Response, Cod202, Desc202);
    return;
  }
  const dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("CompNfse");
  if (itens.empty()) {
    AdicionarErroAbrasf(Response, Cod203, Desc203);
    return;
  }
  for (const dfe::TOrvoXmlNode* comp : itens) {
    const dfe::TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
    const std::string rps = dfe::resposta::Texto(dfe::resposta::Filho(inf, "IdentificacaoRps"), "Numero");
    // The first note issued is answered as the send's result (its number, id and verification
    // code), as every other send answers it.
    if (Response.NumeroNota.empty()) {
      Response.NumeroNota = dfe::resposta::Texto(inf, "Numero");
      Response.idNota = dfe::resposta::Atributo(inf, "Id");
      if (Response.idNota.empty()) Response.idNota = dfe::resposta::Atributo(inf, "id");
      Response.CodigoVerificacao = dfe::resposta::Texto(inf, "CodigoVerificacao");
    }
    TNotaFiscal* nota = AProvedor.GuardarXmlNfse(rps.empty() ? nullptr : ANotas.FindByRps(rps), XmlDoNoComNameSpaces(comp));
    AProvedor.GravarArquivoNfse(*nota);
  }
}

}  // namespace orvo::nfse

namespace orvo::nfse {

namespace {

std::string MinusculasAscii(std::string_view ATexto) {
  std::string r(ATexto);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The text between the tags, entities decoded, blanks made single.
std::string SemTagsHtml(std::string_view ATrecho) {
  std::string texto;
  bool dentro = false;
  for (const char c : ATrecho) {
    if (c == '<') dentro = true;
    else if (c == '>') {
      dentro = false;
      texto += ' ';
    } else if (!dentro) {
      texto += c;
    }
  }
  texto = foundation::TraduzirEntidadesXml(texto, true);
  std::string r;
  for (const char c : texto) {
    const bool branco = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (branco) {
      if (!r.empty() && r.back() != ' ') r += ' ';
    } else {
      r += c;
    }
  }
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

}  // namespace

bool EhPaginaHtml(std::string_view ATexto) {
  const std::string t = MinusculasAscii(ATexto);
  return t.find("<html") != std::string::npos || t.find("<!doctype html") != std::string::npos;
}

std::string TextoDaPaginaHtml(std::string_view APagina, std::string_view AAbertura, std::string_view AFechamento) {
  const std::string pagina = MinusculasAscii(APagina);
  const size_t inicio = pagina.find(MinusculasAscii(AAbertura));
  if (inicio != std::string::npos) {
    const size_t conteudo = pagina.find('>', inicio);
    const size_t fim = conteudo == std::string::npos ? conteudo : pagina.find(MinusculasAscii(AFechamento), conteudo);
    if (fim != std::string::npos) {
      const std::string texto = SemTagsHtml(APagina.substr(conteudo + 1, fim - conteudo - 1));
      if (!texto.empty()) return texto;
    }
  }
  size_t corpo = pagina.find("<body");
  if (corpo == std::string::npos) corpo = 0;
  std::string_view resto = APagina.substr(corpo);
  // The page's script and style are no message.
  std::string limpo(resto);
  for (const char* bloco : {"script", "style", "head"}) {
    for (;;) {
      const std::string minusculo = MinusculasAscii(limpo);
      const size_t a = minusculo.find(std::string("<") + bloco);
      if (a == std::string::npos) break;
      const size_t b = minusculo.find(std::string("</") + bloco + ">", a);
      limpo.erase(a, b == std::string::npos ? std::string::npos : b + std::strlen(bloco) + 3 - a);
    }
  }
  return SemTagsHtml(limpo);
}

std::string MensagemDaPaginaHtml(std::string_view AMensagem) {
  return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
         EscaparValorAbrasf(std::string(AMensagem)) +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
}

}  // namespace orvo::nfse

namespace orvo::nfse {

std::string IdDeLoteComPrefixo(TOrvoNFSeXProvider& AProvedor, std::string_view APrefixo, const std::string& ALote) {
  const std::string& id = AProvedor.ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"" + std::string(APrefixo) + EscaparValorAbrasf(ALote) + "\"";
}

std::string SemAssinaturaApos(const std::string& AXml, const std::string& AFimAssinado) {
  const size_t fim = AXml.find(AFimAssinado);
  if (fim == std::string::npos) return AXml;
  size_t inicio = fim + AFimAssinado.size();
  while (inicio < AXml.size() && (AXml[inicio] == ' ' || AXml[inicio] == '\n' || AXml[inicio] == '\r')) ++inicio;
  if (AXml.compare(inicio, 10, "<Signature") != 0) return AXml;
  const size_t fecha = AXml.find("</Signature>", inicio);
  if (fecha == std::string::npos) return AXml;
  return AXml.substr(0, inicio) + AXml.substr(fecha + std::string_view("</Signature>").size());
}

}  // namespace orvo::nfse

namespace orvo::nfse {

void LerConfirmacaoCancelamentoMembro(const dfe::TOrvoXmlNode* AConfirmacao, TRetCancelamento& ARet) {
  ARet.DataHora = dfe::resposta::DataHora(AConfirmacao, "DataHora");
  const dfe::TOrvoXmlNode* inf =
      dfe::resposta::Filho(dfe::resposta::Filho(AConfirmacao, "Pedido"), "InfPedidoCancelamento");
  ARet.Pedido.CodigoCancelamento = dfe::resposta::Texto(inf, "CodigoCancelamento");
  const dfe::TOrvoXmlNode* id = dfe::resposta::Filho(inf, "IdentificacaoNfse");
  TIdentificacaoNfse& nfse = ARet.Pedido.IdentificacaoNfse;
  nfse.Numero = dfe::resposta::Texto(id, "Numero");
  if (const dfe::TOrvoXmlNode* documento = dfe::resposta::Filho(id, "CpfCnpj")) {
    nfse.Cnpj = dfe::resposta::Texto(documento, "Cnpj");
    if (nfse.Cnpj.empty()) nfse.Cnpj = dfe::resposta::Texto(documento, "Cpf");
  } else {
    nfse.Cnpj = dfe::resposta::Texto(id, "Cnpj");
  }
  nfse.InscricaoMunicipal = dfe::resposta::Texto(id, "InscricaoMunicipal");
  nfse.CodigoMunicipio = dfe::resposta::Texto(id, "CodigoMunicipio");
}

}  // namespace orvo::nfse

// ---- A request completed as data ---------------------------------------------------------------

namespace orvo::nfse {
namespace {

// One tag of the request: where it starts and ends (one past its ">"), its local name, its kind.
struct TTagPedido {
  size_t Inicio = 0;
  size_t Fim = 0;
  std::string_view Local;
  bool Fecho = false;       // "</...>"
  bool AutoFechado = false; // "<.../>"
};

// The next element tag from APos (comments, declarations, instructions and CDATA passed over); none
// when the text ends first or a tag is not closed.
std::optional<TTagPedido> ProximaTagDoPedido(std::string_view AXml, size_t APos) {
  while (true) {
    const size_t lt = AXml.find('<', APos);
    if (lt == std::string_view::npos || lt + 1 >= AXml.size()) return std::nullopt;
    const std::string_view resto = AXml.substr(lt);
    std::string_view fim;
    if (resto.starts_with("<!--")) fim = "-->";
    else if (resto.starts_with("<![CDATA[")) fim = "]]>";
    else if (resto.starts_with("<?")) fim = "?>";
    else if (resto.starts_with("<!")) fim = ">";
    if (!fim.empty()) {
      const size_t f = AXml.find(fim, lt + 2);
      if (f == std::string_view::npos) return std::nullopt;
      APos = f + fim.size();
      continue;
    }
    TTagPedido tag;
    tag.Inicio = lt;
    size_t i = lt + 1;
    if (AXml[i] == '/') {
      tag.Fecho = true;
      ++i;
    }
    const size_t nome = i;
    while (i < AXml.size() && AXml[i] != '>' && AXml[i] != '/' && !std::isspace(static_cast<unsigned char>(AXml[i])))
      ++i;
    std::string_view qualificado = AXml.substr(nome, i - nome);
    if (const size_t dp = qualificado.rfind(':'); dp != std::string_view::npos) qualificado.remove_prefix(dp + 1);
    tag.Local = qualificado;
    // The tag's ">", passing over quoted attribute values.
    char aspas = 0;
    for (; i < AXml.size(); ++i) {
      const char c = AXml[i];
      if (aspas) {
        if (c == aspas) aspas = 0;
      } else if (c == '"' || c == '\'') {
        aspas = c;
      } else if (c == '>') {
        break;
      }
    }
    if (i >= AXml.size()) return std::nullopt;
    tag.Fim = i + 1;
    tag.AutoFechado = !tag.Fecho && AXml[i - 1] == '/';
    return tag;
  }
}

// The start tag of the first element named ALocal.
std::optional<TTagPedido> PrimeiroElementoDoPedido(std::string_view AXml, std::string_view ALocal) {
  for (auto tag = ProximaTagDoPedido(AXml, 0); tag; tag = ProximaTagDoPedido(AXml, tag->Fim))
    if (!tag->Fecho && tag->Local == ALocal) return tag;
  return std::nullopt;
}

// The end tag closing the element whose start tag is AAbertura (not self-closing).
std::optional<TTagPedido> FechoNoPedido(std::string_view AXml, const TTagPedido& AAbertura) {
  int profundidade = 1;
  for (auto tag = ProximaTagDoPedido(AXml, AAbertura.Fim); tag; tag = ProximaTagDoPedido(AXml, tag->Fim)) {
    if (tag->AutoFechado) continue;
    profundidade += tag->Fecho ? -1 : 1;
    if (profundidade == 0) return tag->Local == AAbertura.Local ? tag : std::nullopt;
  }
  return std::nullopt;
}

// The name of a start tag, prefix included.
std::string_view NomeDaTagNoPedido(std::string_view AXml, const TTagPedido& ATag) {
  size_t i = ATag.Inicio + 1;
  const size_t nome = i;
  while (i < ATag.Fim && AXml[i] != '>' && AXml[i] != '/' && !std::isspace(static_cast<unsigned char>(AXml[i]))) ++i;
  return AXml.substr(nome, i - nome);
}

}  // namespace

bool InserirNoPedido(std::string& AXml, std::string_view AAlvo, TLugarNoPedido ALugar, std::string_view AInserir) {
  const auto abertura = PrimeiroElementoDoPedido(AXml, AAlvo);
  if (!abertura) return false;
  if (ALugar == TLugarNoPedido::Antes) {
    AXml.insert(abertura->Inicio, AInserir);
    return true;
  }
  if (abertura->AutoFechado) {
    if (ALugar == TLugarNoPedido::Depois) {
      AXml.insert(abertura->Fim, AInserir);
      return true;
    }
    // Given content, the empty element is opened and closed.
    const std::string nome(NomeDaTagNoPedido(AXml, *abertura));
    size_t barra = abertura->Fim - 2;
    while (barra > abertura->Inicio && std::isspace(static_cast<unsigned char>(AXml[barra - 1]))) --barra;
    AXml.replace(barra, abertura->Fim - barra, ">" + std::string(AInserir) + "</" + nome + ">");
    return true;
  }
  if (ALugar == TLugarNoPedido::Inicio) {
    AXml.insert(abertura->Fim, AInserir);
    return true;
  }
  const auto fecho = FechoNoPedido(AXml, *abertura);
  if (!fecho) return false;
  AXml.insert(ALugar == TLugarNoPedido::Fim ? fecho->Inicio : fecho->Fim, AInserir);
  return true;
}

bool AtributoNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome, std::string_view AValor) {
  const auto abertura = PrimeiroElementoDoPedido(AXml, AAlvo);
  if (!abertura) return false;
  size_t fim = abertura->Fim - 1;
  if (abertura->AutoFechado) {
    --fim;
    while (fim > abertura->Inicio && std::isspace(static_cast<unsigned char>(AXml[fim - 1]))) --fim;
  }
  AXml.insert(fim, " " + std::string(ANome) + "=\"" + std::string(AValor) + "\"");
  return true;
}

bool EnvolverNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome) {
  const auto abertura = PrimeiroElementoDoPedido(AXml, AAlvo);
  if (!abertura) return false;
  size_t fim = abertura->Fim;
  if (!abertura->AutoFechado) {
    const auto fecho = FechoNoPedido(AXml, *abertura);
    if (!fecho) return false;
    fim = fecho->Fim;
  }
  const std::string nome(ANome);
  AXml.insert(fim, "</" + nome + ">");
  AXml.insert(abertura->Inicio, "<" + nome + ">");
  return true;
}

bool RenomearNoPedido(std::string& AXml, std::string_view AAlvo, std::string_view ANome) {
  const auto abertura = PrimeiroElementoDoPedido(AXml, AAlvo);
  if (!abertura) return false;
  std::optional<TTagPedido> fecho;
  if (!abertura->AutoFechado) {
    fecho = FechoNoPedido(AXml, *abertura);
    if (!fecho) return false;
  }
  // The local name ends the qualified name, in both tags.
  const auto trocar = [&](const TTagPedido& ATag) {
    const size_t local = static_cast<size_t>(ATag.Local.data() - AXml.data());
    AXml.replace(local, ATag.Local.size(), ANome);
  };
  if (fecho) trocar(*fecho);  // the later one first: the earlier position stays valid
  trocar(*abertura);
  return true;
}

bool ExtrairDoPedido(std::string& AXml, std::string_view AAlvo) {
  const auto abertura = PrimeiroElementoDoPedido(AXml, AAlvo);
  if (!abertura) return false;
  size_t fim = abertura->Fim;
  if (!abertura->AutoFechado) {
    const auto fecho = FechoNoPedido(AXml, *abertura);
    if (!fecho) return false;
    fim = fecho->Fim;
  }
  AXml = AXml.substr(abertura->Inicio, fim - abertura->Inicio);
  return true;
}

std::string RenomearTags(std::string AXml, std::string_view ADe, std::string_view APara) {
  for (const std::string_view abre : {"<", "</"}) {
    const std::string de = std::string(abre).append(ADe);
    const std::string para = std::string(abre).append(APara);
    for (size_t p = AXml.find(de); p != std::string::npos; p = AXml.find(de, p + 1)) {
      const size_t fim = p + de.size();
      if (fim < AXml.size() && std::string_view(" \t\r\n/>").find(AXml[fim]) == std::string_view::npos) continue;
      AXml.replace(p, de.size(), para);
    }
  }
  return AXml;
}

std::string SubstituirNasTags(std::string_view AXml, std::string_view ADe, std::string_view APara) {
  return TrocarCadaTag(AXml, [&](std::string_view ATag) { return foundation::SubstituirTextoRapido(ATag, ADe, APara); });
}

std::string ValorDoPedido(TOrvoNFSeXProvider& AProvedor, const TNFSeWebserviceResponse& Response,
                          TValorDoPedido AValor) {
  const TEmitenteConfNFSe& emitente = AProvedor.Owner().Configuracoes().Geral().Emitente;
  const auto* cancelamento = dynamic_cast<const TNFSeCancelaNFSeResponse*>(&Response);
  switch (AValor) {
    case TValorDoPedido::ChaveNFSe: return cancelamento ? cancelamento->InfCancelamento.ChaveNFSe : "";
    case TValorDoPedido::CodigoCancelamento: return cancelamento ? cancelamento->InfCancelamento.CodCancelamento : "";
    case TValorDoPedido::MotivoCancelamento: return cancelamento ? cancelamento->InfCancelamento.MotCancelamento : "";
    case TValorDoPedido::Nenhum: return {};
    case TValorDoPedido::ChaveAutorizacao: return emitente.WSChaveAutoriz;
    case TValorDoPedido::ChaveAcesso: return emitente.WSChaveAcesso;
    case TValorDoPedido::Usuario: return emitente.WSUser;
    case TValorDoPedido::Senha: return emitente.WSSenha;
    case TValorDoPedido::FraseSecreta: return emitente.WSFraseSecr;
    case TValorDoPedido::CodigoMunicipio: return AProvedor.ConfigGeral().CodIBGE;
  }
  return {};
}

void AplicarAjustesPedido(std::span<const TAjustePedido> AAjustes, TOrvoNFSeXProvider& AProvedor,
                          TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  for (const TAjustePedido& ajuste : AAjustes) {
    if (ajuste.Metodo != AMetodo) continue;
    switch (ajuste.Tipo) {
      case TTipoAjustePedido::Elemento: {
        const std::string nome(ajuste.Nome);
        InserirNoPedido(Response.ArquivoEnvio, ajuste.Alvo, ajuste.Lugar,
                        "<" + nome + ">" + EscaparValorAbrasf(ValorDoPedido(AProvedor, Response, ajuste.Valor)) + "</" + nome +
                            ">");
        break;
      }
      case TTipoAjustePedido::Atributo:
        AtributoNoPedido(Response.ArquivoEnvio, ajuste.Alvo, ajuste.Nome,
                         EscaparValorAbrasf(ValorDoPedido(AProvedor, Response, ajuste.Valor)));
        break;
      case TTipoAjustePedido::Envoltorio: EnvolverNoPedido(Response.ArquivoEnvio, ajuste.Alvo, ajuste.Nome); break;
      case TTipoAjustePedido::Renomear: RenomearNoPedido(Response.ArquivoEnvio, ajuste.Alvo, ajuste.Nome); break;
      case TTipoAjustePedido::Extrair: ExtrairDoPedido(Response.ArquivoEnvio, ajuste.Alvo); break;
    }
  }
}

}  // namespace orvo::nfse
