// nfse/xml/nfse_limpeza.h — the clean-up of a city's replies and documents as an ordered list of
// named steps: what a provider's client applies to a reply before reading it, and what a reader
// applies to a city's document before and after its normalisation.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvo::nfse {

enum class TTipoPassoLimpeza : std::uint8_t {
  ConteudoBody,         // the content of the first SOAP Body (the whole reply without one)
  LimparQuebrasEMarcas, // LimparQuebrasEMarcasDaResposta
  TraduzirEntidades,    // the escaped messages unpacked (DesempacotarMensagensEscapadas; the text
                        // read as UTF-8); the entities of every other text left to the reader
  TirarPrologo,         // the first "<?...?>" declaration out
  ReescreverUtf8,       // the declaration replaced by the UTF-8 one (the text stays UTF-8)
  LimparPrefixos,       // the usual prefixes ("ns1:" to "ns5:", "tc:"...) out of the tags
  Renomear,             // De becomes Para anywhere, texts included (only when the reply holds
                        // Marca, when one is given): for marks that are not tags
  RenomearTags,         // the start and end tags named De named Para, a text holding the same words
                        // kept (only when the reply holds Marca, when one is given); an unprefixed
                        // De names the tags of that local name whatever their prefix, which stays
  SubstituirNasTags,    // De becomes Para inside the tags alone (a declaration); texts stay
  CompactarEspacos,     // the blanks between tags out
  RemoverCDATA,         // the CDATA marks out, their content kept
  EscaparEComercial,    // a bare "&" (one that starts no entity or character reference) as "&amp;"
  LerAnsi,              // the reply's bytes read as Windows-1252 (a city that answers in "ANSI"),
                        // whatever the process locale; the text is UTF-8 afterwards
  Aparar,               // blanks and control characters out of both ends
  RemoverAcentuacao,    // accented letters made plain; other characters outside printable ASCII
                        // (but backspace, line feed and carriage return) as blanks
  TirarPrologos,        // every "<?...?>" declaration out
  DaCidade,             // the city's own clean-up Funcao (a mending no other step says)
  RenomearSemCaixa,     // De becomes Para anywhere, whatever the letter case of De in the text
};

struct TPassoLimpeza {
  TTipoPassoLimpeza Tipo;
  std::string_view De = {};
  std::string_view Para = {};
  std::string_view Marca = {};
  std::string (*Funcao)(std::string_view ATexto) = nullptr;  // DaCidade's
};

// The reply after each step in order; ACorpo extracts the Body's content (the client's own step).
template <class TCorpo>
std::string AplicarLimpeza(std::span<const TPassoLimpeza> APassos, std::string ATexto, TCorpo&& ACorpo);
std::string AplicarPassoLimpeza(const TPassoLimpeza& APasso, std::string_view ATexto);
// The reply without the formatting between its tags, its texts whole (dfe::LimparQuebrasEMarcas).
std::string LimparQuebrasEMarcasDaResposta(std::string_view ATexto);
// Every "&" that starts no entity or character reference written "&amp;"; the references stay.
std::string EscaparEComerciaisSoltos(std::string_view ATexto);

template <class TCorpo>
std::string AplicarLimpeza(std::span<const TPassoLimpeza> APassos, std::string ATexto, TCorpo&& ACorpo) {
  for (const TPassoLimpeza& passo : APassos)
    ATexto = passo.Tipo == TTipoPassoLimpeza::ConteudoBody ? ACorpo(ATexto) : AplicarPassoLimpeza(passo, ATexto);
  return ATexto;
}

}  // namespace orvo::nfse
