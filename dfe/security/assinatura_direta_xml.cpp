// dfe/security/assinatura_direta_xml.cpp
#include "dfe/security/assinatura_direta_xml.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dfe/security/leitura_direta_xml.h"
#include "dfe/xml/xml_base.h"

namespace orvo::dfe {

// The helpers' own namespace keeps their names apart from those of the sources compiled with
// this one.
namespace escrita_direta {
namespace {

constexpr size_t kNenhuma = std::string::npos;
constexpr std::string_view kXmlDsig = kXmlDsigNamespace;

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The declaration libxml2 writes for a document read from a UTF-8 declaration of version 1.0
// without "standalone".
constexpr std::string_view kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kDeclaracaoMinuscula = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// The bytes text escapes: "<", ">", "&" and the carriage return.
constexpr auto kEscapadosNoTexto = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'<', '>', '&', '\r'}) t[c] = true;
  return t;
}();

// Text as libxml2 writes it and as Canonical XML writes it (the same for what the reader hands
// over): "<", ">", "&" escaped, the carriage return as a character reference of each form.
void EscreverTexto(std::string& s, const char* p, size_t n, bool canonico) {
  const char* const fim = p + n;
  while (p < fim) {
    const char* q = p;
    while (q < fim && !kEscapadosNoTexto[static_cast<unsigned char>(*q)]) ++q;
    s.append(p, static_cast<size_t>(q - p));
    if (q == fim) break;
    switch (*q) {
      case '<': s.append("&lt;"); break;
      case '>': s.append("&gt;"); break;
      case '&': s.append("&amp;"); break;
      default: s.append(canonico ? "&#xD;" : "&#13;"); break;
    }
    p = q + 1;
  }
}

// An attribute value as the reader hands it over (an "&" only as the reference "&#38;"), as
// libxml2 writes it (quote, "<", ">", "&", tab, line feed, carriage return escaped) or as
// Canonical XML writes it (">" as it is, the blanks as hexadecimal references).
void EscreverValor(std::string& s, const char* p, const char* fim, bool canonico) {
  const char* trecho = p;
  while (p < fim) {
    const char* troca;
    size_t tamanho = 1;
    switch (*p) {
      case '"': troca = "&quot;"; break;
      case '<': troca = "&lt;"; break;
      case '>':
        if (canonico) {
          ++p;
          continue;
        }
        troca = "&gt;";
        break;
      case '&':
        troca = "&amp;";
        tamanho = static_cast<size_t>(fim - p) >= 5 && std::memcmp(p, "&#38;", 5) == 0 ? 5 : 1;
        break;
      case '\t': troca = canonico ? "&#x9;" : "&#9;"; break;
      case '\n': troca = canonico ? "&#xA;" : "&#10;"; break;
      case '\r': troca = canonico ? "&#xD;" : "&#13;"; break;
      default: ++p; continue;
    }
    s.append(trecho, static_cast<size_t>(p - trecho)).append(troca);
    p += tamanho;
    trecho = p;
  }
  s.append(trecho, static_cast<size_t>(fim - trecho));
}

void EscreverNome(std::string& s, const xmlChar* prefixo, const xmlChar* local) {
  if (prefixo) s.append(C(prefixo)).append(":");
  s.append(C(local));
}

// An attribute as the reader hands it over (local name, prefix, URI, value's start and end).
void EscreverAtributo(std::string& s, const xmlChar** a, bool canonico) {
  s += ' ';
  EscreverNome(s, a[1], a[0]);
  s += "=\"";
  EscreverValor(s, C(a[3]), C(a[4]), canonico);
  s += '"';
}

// A namespace declaration in force: its prefix (null for the default) and URI, both interned.
struct TDeclaracao {
  const xmlChar* prefixo;
  const xmlChar* uri;
};

void EscreverDeclaracao(std::string& s, const TDeclaracao& d) {
  if (d.prefixo) {
    s.append(" xmlns:").append(C(d.prefixo)).append("=\"");
  } else {
    s.append(" xmlns=\"");
  }
  s.append(C(d.uri)).append("\"");
}

// The canonical order of namespace declarations: the default first, then by prefix.
bool DeclaracaoAntes(const TDeclaracao& a, const TDeclaracao& b) {
  if (!a.prefixo || !b.prefixo) return !a.prefixo && b.prefixo;
  return std::strcmp(C(a.prefixo), C(b.prefixo)) < 0;
}

// An element's content to be written right after its start tag (the first element of the name),
// and where it went in the text written.
struct TPreenchimento {
  std::string_view elemento;
  std::string_view valor;
  size_t posicao = kNenhuma;
};

// The handler of the direct reader's events: the text as libxml2 writes it (empty elements with
// an end tag) and the canonical form of one element; where the Signature goes.
class TEscrita {
 public:
  TEscrita(std::string& saida, std::string_view elementoCanonico, std::string_view elementoDestino)
      : FSaida(saida), FElementoCanonico(elementoCanonico), FElementoDestino(elementoDestino) {
    FCanonica.reserve(saida.capacity());
  }

  // Declarations in force around the text read (the Signature's place in the document).
  void Envolver(const std::vector<TDeclaracao>& escopo) { FEscopo = escopo; }
  void Preencher(std::vector<TPreenchimento>* preenchimentos) { FPreenchimentos = preenchimentos; }
  // The old signature of the element named `elemento` (empty: the root) is left out, the one a
  // new signature replaces: the last XML Signature element among the element's following
  // siblings or, without one, the root's last child when that is an XML Signature element.
  // Signing an element or into an element inside an XML Signature is left to the tree.
  void SubstituirAssinaturaDe(std::string_view elemento) {
    FSubstituir = true;
    FElementoProcurado = elemento;
  }

  bool Completa() const { return !FRecusou && FCanonicaFeita && FPosicaoDestino != kNenhuma; }
  // Takes the old signature out of both texts.
  void TirarAssinaturaAntiga() {
    const TTrecho* antiga = FAntigaEntreIrmaos.Inicio != kNenhuma ? &FAntigaEntreIrmaos
                            : FAntigaNoFimDaRaiz                   ? &FAntigaDaRaiz
                                                                   : nullptr;
    if (!antiga) return;
    const size_t tamanho = antiga->Fim - antiga->Inicio;
    FSaida.erase(antiga->Inicio, tamanho);
    if (FPosicaoDestino > antiga->Inicio) FPosicaoDestino -= tamanho;
    if (antiga->InicioCanonico != kNenhuma)
      FCanonica.erase(antiga->InicioCanonico, antiga->FimCanonico - antiga->InicioCanonico);
  }
  const std::string& Canonica() const { return FCanonica; }
  std::string TirarCanonica() { return std::move(FCanonica); }
  size_t PosicaoDestino() const { return FPosicaoDestino; }
  const std::vector<TDeclaracao>& EscopoNoDestino() const { return FEscopoNoDestino; }

  static void Inicio(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNs,
                     const xmlChar** ns, int nAtributos, int, const xmlChar** atributos) {
    static_cast<TEscrita*>(ctx)->Abrir(local, prefixo, uri, nNs, ns, nAtributos, atributos);
  }
  static void Fim(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { static_cast<TEscrita*>(ctx)->Fechar(); }
  // A CDATA section is written as it was read (the canonical form has its text). Two sections
  // in a row are one node in the tree, written otherwise: left to the tree.
  static void SecaoCData(void* ctx, const xmlChar* texto, int n) {
    auto* e = static_cast<TEscrita*>(ctx);
    if (e->FDepoisDeCData) e->FRecusou = true;
    if (e->FProfundidade == 1) e->FAntigaNoFimDaRaiz = false;
    const char* p = C(texto);
    if (e->FApice) e->Sincronizar(e->FSaida.size());
    e->FSaida.append("<![CDATA[").append(p, static_cast<size_t>(n)).append("]]>");
    if (e->FApice) EscreverTexto(e->FCanonica, p, static_cast<size_t>(n), true);
    e->FDepoisDeCData = true;
  }
  // Text the reader hands over holds no carriage return, so its canonical form is the one just
  // written.
  static void Caracteres(void* ctx, const xmlChar* texto, int n) {
    auto* e = static_cast<TEscrita*>(ctx);
    e->FDepoisDeCData = false;
    if (e->FProfundidade == 1) e->FAntigaNoFimDaRaiz = false;
    const size_t inicio = e->FSaida.size();
    EscreverTexto(e->FSaida, C(texto), static_cast<size_t>(n), false);
    if (e->FApice) e->Espelhar(inicio);
  }

 private:
  static bool Nomeado(const xmlChar* local, std::string_view nome) { return nome == C(local); }

  // Inside the element canonicalised, most of what is written (text, end tags, start tags with
  // neither attributes nor declarations of their own) is the same in both texts: from the first
  // such piece on, the canonical text is left behind and the run of the text written copied into it
  // at once where the two part (a start tag of another form, a CDATA section, a value filled in) or
  // where its length is read.
  void Espelhar(size_t inicio) {
    if (FEspelhadoDesde == kNenhuma) FEspelhadoDesde = inicio;
  }
  // The run copied up to `ate` in the text written: the canonical text is whole up to there.
  void Sincronizar(size_t ate) {
    if (FEspelhadoDesde == kNenhuma) return;
    FCanonica.append(FSaida, FEspelhadoDesde, ate - FEspelhadoDesde);
    FEspelhadoDesde = kNenhuma;
  }

  // An element's name written as its start tag has it. A batch repeats a few dozen names
  // thousands of times: each name, by the dictionary's copies of its prefix and local name (one
  // copy for each name while the dictionary lives), is put together and measured once and then put
  // in with one copy.
  void EscreverNomeGuardado(const xmlChar* prefixo, const xmlChar* local) {
    const auto h = static_cast<size_t>((reinterpret_cast<uintptr_t>(local) >> 4) ^
                                       (reinterpret_cast<uintptr_t>(prefixo) >> 6));
    for (size_t i = 0; i < kProcuraNomes; ++i) {
      TNomeEscrito& n = FNomesEscritos[(h + i) % FNomesEscritos.size()];
      if (!n.local) {
        n.local = local;
        n.prefixo = prefixo;
        EscreverNome(n.texto, prefixo, local);
      } else if (n.local != local || n.prefixo != prefixo) {
        continue;
      }
      FSaida.append(n.texto);
      return;
    }
    EscreverNome(FSaida, prefixo, local);
  }

  // Where an element stands in the text written and in the canonical text.
  struct TTrecho {
    size_t Inicio = kNenhuma, Fim = kNenhuma;
    size_t InicioCanonico = kNenhuma, FimCanonico = kNenhuma;
  };

  // Before the start tag is written.
  void AcompanharAssinaturas(const xmlChar* local, const xmlChar* uri) {
    if (FProfundidade == 2) FAntigaNoFimDaRaiz = false;
    if (FDentroDeAssinatura) return;
    if (!Nomeado(local, "Signature") || !uri || kXmlDsig != C(uri)) return;
    FDentroDeAssinatura = FProfundidade;
    FAssinaturaAberta.Inicio = FSaida.size();
    if (FApice) Sincronizar(FSaida.size());
    FAssinaturaAberta.InicioCanonico = FApice ? FCanonica.size() : kNenhuma;
  }

  // After the end tag is written.
  void FecharAssinatura() {
    if (FDentroDeAssinatura == FProfundidade) {
      FDentroDeAssinatura = 0;
      FAssinaturaAberta.Fim = FSaida.size();
      if (FAssinaturaAberta.InicioCanonico != kNenhuma) {
        Sincronizar(FSaida.size());
        FAssinaturaAberta.FimCanonico = FCanonica.size();
      }
      if (FIrmaosAbertos && FProfundidade == FProfundidadeProcurado) FAntigaEntreIrmaos = FAssinaturaAberta;
      if (FProfundidade == 2) {
        FAntigaDaRaiz = FAssinaturaAberta;
        FAntigaNoFimDaRaiz = true;
      }
    }
    if (FProfundidadeProcurado && FProfundidade == FProfundidadeProcurado && !FProcuradoFechado) {
      FProcuradoFechado = true;
      FIrmaosAbertos = FProfundidade > 1;
    } else if (FIrmaosAbertos && FProfundidade + 1 == FProfundidadeProcurado) {
      FIrmaosAbertos = false;
    }
  }

  void Abrir(const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNs, const xmlChar** ns,
             int nAtributos, const xmlChar** atributos) {
    ++FProfundidade;
    FDepoisDeCData = false;
    if (FSubstituir) {
      AcompanharAssinaturas(local, uri);
      if (!FProfundidadeProcurado && (FElementoProcurado.empty() || Nomeado(local, FElementoProcurado))) {
        FProfundidadeProcurado = FProfundidade;
        if (FDentroDeAssinatura) FRecusou = true;
      }
    }
    FEscopoAntes.push_back(FEscopo.size());
    for (int i = 0; i < nNs; ++i) FEscopo.push_back({ns[2 * i], ns[2 * i + 1]});

    const size_t inicioDaTag = FSaida.size();
    FSaida += '<';
    const size_t inicioDoNome = FSaida.size();
    EscreverNomeGuardado(prefixo, local);
    FNomes.push_back({inicioDoNome, FSaida.size() - inicioDoNome});
    for (size_t i = FEscopoAntes.back(); i < FEscopo.size(); ++i) EscreverDeclaracao(FSaida, FEscopo[i]);
    for (int i = 0; i < nAtributos; ++i) EscreverAtributo(FSaida, atributos + 5 * i, false);
    FSaida += '>';

    if (!FApice && !FCanonicaFeita && (FElementoCanonico.empty() || Nomeado(local, FElementoCanonico))) {
      FApice = FProfundidade;
      if (FDentroDeAssinatura) FRecusou = true;
    }
    if (FApice) AbrirCanonico(inicioDaTag, nNs, nAtributos, atributos);

    if (!FDestinoAchado && (FElementoDestino.empty() || Nomeado(local, FElementoDestino))) {
      FDestinoAchado = true;
      FProfundidadeDestino = FProfundidade;
      if (FDentroDeAssinatura) FRecusou = true;
      FEscopoNoDestino = FEscopo;
    }
    if (FPreenchimentos) {
      for (TPreenchimento& p : *FPreenchimentos) {
        if (p.posicao != kNenhuma || !Nomeado(local, p.elemento)) continue;
        p.posicao = FSaida.size();
        if (FApice) Sincronizar(FSaida.size());
        EscreverTexto(FSaida, p.valor.data(), p.valor.size(), false);
        if (FApice) EscreverTexto(FCanonica, p.valor.data(), p.valor.size(), true);
      }
    }
  }

  // The start tag in canonical form: at the apex every declaration in force (the nearest of each
  // prefix), below it those that change what the canonical text above declared; attributes
  // without a namespace first by name, then by namespace URI and name.
  void AbrirCanonico(size_t inicioDaTag, int nNs, int nAtributos, const xmlChar** atributos) {
    FEscritasAntes.push_back(FEscritas.size());
    FNovas.clear();
    if (FProfundidade == FApice) {
      for (size_t i = FEscopo.size(); i-- > 0;) {
        const TDeclaracao& d = FEscopo[i];
        if (std::none_of(FNovas.begin(), FNovas.end(), [&](const TDeclaracao& n) { return n.prefixo == d.prefixo; }))
          FNovas.push_back(d);
      }
    } else {
      for (size_t i = FEscopo.size() - static_cast<size_t>(nNs); i < FEscopo.size(); ++i) {
        const TDeclaracao& d = FEscopo[i];
        const TDeclaracao* anterior = nullptr;
        for (size_t j = FEscritas.size(); j-- > 0 && !anterior;)
          if (FEscritas[j].prefixo == d.prefixo) anterior = &FEscritas[j];
        if (!anterior || anterior->uri != d.uri) FNovas.push_back(d);
      }
    }
    // Written as it stands in the text written: the name alone.
    if (nNs == 0 && nAtributos == 0 && FNovas.empty()) {
      Espelhar(inicioDaTag);
      return;
    }
    Sincronizar(inicioDaTag);
    FCanonica += '<';
    FCanonica.append(FSaida, FNomes.back().inicio, FNomes.back().tamanho);
    std::sort(FNovas.begin(), FNovas.end(), DeclaracaoAntes);
    for (const TDeclaracao& d : FNovas) {
      EscreverDeclaracao(FCanonica, d);
      FEscritas.push_back(d);
    }
    FOrdem.clear();
    for (int i = 0; i < nAtributos; ++i) FOrdem.push_back(atributos + 5 * i);
    std::stable_sort(FOrdem.begin(), FOrdem.end(), [](const xmlChar** a, const xmlChar** b) {
      if (!a[2] || !b[2]) {
        if (a[2] || b[2]) return !a[2];
        return std::strcmp(C(a[0]), C(b[0])) < 0;
      }
      const int uri = a[2] == b[2] ? 0 : std::strcmp(C(a[2]), C(b[2]));
      return uri != 0 ? uri < 0 : std::strcmp(C(a[0]), C(b[0])) < 0;
    });
    for (const xmlChar** a : FOrdem) EscreverAtributo(FCanonica, a, true);
    FCanonica += '>';
  }

  void Fechar() {
    FDepoisDeCData = false;
    if (FDestinoAchado && FProfundidade == FProfundidadeDestino && FPosicaoDestino == kNenhuma)
      FPosicaoDestino = FSaida.size();
    const TNome nome = FNomes.back();
    FNomes.pop_back();
    const size_t inicioDaTag = FSaida.size();
    FSaida.append("</", 2);
    FSaida.append(FSaida, nome.inicio, nome.tamanho);
    FSaida += '>';
    if (FApice) {
      Espelhar(inicioDaTag);
      FEscritas.resize(FEscritasAntes.back());
      FEscritasAntes.pop_back();
      if (FProfundidade == FApice) {
        Sincronizar(FSaida.size());
        FApice = 0;
        FCanonicaFeita = true;
      }
    }
    if (FSubstituir) FecharAssinatura();
    FEscopo.resize(FEscopoAntes.back());
    FEscopoAntes.pop_back();
    --FProfundidade;
  }

  std::string& FSaida;
  std::string FCanonica;
  const std::string_view FElementoCanonico;
  const std::string_view FElementoDestino;
  bool FRecusou = false;
  bool FDepoisDeCData = false;  // nothing read since the end of a CDATA section
  bool FSubstituir = false;
  std::string_view FElementoProcurado;
  size_t FProfundidadeProcurado = 0;  // 0 until the element whose old signature goes is read
  bool FProcuradoFechado = false;
  bool FIrmaosAbertos = false;  // its parent still open after it
  size_t FDentroDeAssinatura = 0;  // the depth of the XML Signature element being read, 0 outside
  TTrecho FAssinaturaAberta;
  TTrecho FAntigaEntreIrmaos;
  TTrecho FAntigaDaRaiz;
  bool FAntigaNoFimDaRaiz = false;
  std::vector<TPreenchimento>* FPreenchimentos = nullptr;

  size_t FProfundidade = 0;
  // Where the name of each open element stands in the text written.
  struct TNome {
    size_t inicio, tamanho;
  };
  std::vector<TNome> FNomes;
  struct TNomeEscrito {
    const xmlChar* prefixo = nullptr;
    const xmlChar* local = nullptr;
    std::string texto;
  };
  static constexpr size_t kProcuraNomes = 8;
  std::array<TNomeEscrito, 128> FNomesEscritos;
  std::vector<TDeclaracao> FEscopo;  // every declaration in force, outermost first
  std::vector<size_t> FEscopoAntes;
  size_t FApice = 0;  // the depth of the element being canonicalised, 0 outside it
  bool FCanonicaFeita = false;
  size_t FEspelhadoDesde = kNenhuma;  // where the run of the text written not yet copied starts
  std::vector<TDeclaracao> FEscritas;  // the declarations the canonical text has made in force
  std::vector<size_t> FEscritasAntes;
  std::vector<TDeclaracao> FNovas;
  std::vector<const xmlChar**> FOrdem;

  bool FDestinoAchado = false;
  size_t FProfundidadeDestino = 0;
  size_t FPosicaoDestino = kNenhuma;
  std::vector<TDeclaracao> FEscopoNoDestino;
};

bool Ler(std::string_view xml, TEscrita& escrita, _xmlDict* nomes) {
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = TEscrita::Inicio;
  sax.endElementNs = TEscrita::Fim;
  sax.characters = TEscrita::Caracteres;
  sax.cdataBlock = TEscrita::SecaoCData;
  return LerDiretoParaSax(xml, &sax, &escrita, nomes, true) && escrita.Completa();
}

// A document a writer made is most often already in the form this signer writes it (no empty-
// element tag, no blank in a tag, attributes in double quotes, only the references that are
// written back as they stand) and, inside the signed element, in its canonical form too (no
// declaration there, attributes without a prefix in the canonical order, no text escaped
// otherwise): then the document written is the text as it came, and the canonical form is the
// text of the signed element but for its start tag, which takes the declarations in force.
// The check reads each byte once and takes no more than the direct reader does; anything else
// (and any element named "Signature", whose replacement the reading handles) is left to the
// reading, which gives the same bytes.
struct TJaEscrito {
  size_t FimTagApice = kNenhuma;  // after the signed element's start tag
  size_t FimApice = kNenhuma;     // after its end tag
  std::string TagCanonicaApice;
  size_t Destino = kNenhuma;  // before the end tag of the element receiving the Signature
  // A declaration in force where the Signature goes, outermost first: its prefix (empty with
  // `padrao` for the default) and URI.
  struct TDeclaracaoLida {
    std::string_view prefixo;
    std::string_view uri;
    bool padrao;
  };
  std::vector<TDeclaracaoLida> EscopoNoDestino;
};

// Text as it is written back: printable ASCII but for "<", ">" and "&", tab and line feed.
constexpr auto kTextoPronto = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c != '<' && c != '>' && c != '&';
  t['\t'] = t['\n'] = true;
  return t;
}();

// An attribute value as it is written back, and in canonical form: printable ASCII but for "<",
// ">", "&" and the quote.
constexpr auto kValorPronto = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c != '<' && c != '>' && c != '&' && c != '"';
  return t;
}();

// The reference at `p` (after its "&") when it is one of `referencias`, with its length.
size_t ReferenciaPronta(const char* p, const char* fim, std::initializer_list<std::string_view> referencias) {
  const std::string_view resto(p, static_cast<size_t>(fim - p));
  for (std::string_view r : referencias)
    if (resto.substr(0, r.size()) == r) return r.size();
  return 0;
}

// Byte for byte equal, eight bytes at a step (names are short: a loop beats a call).
bool MesmosBytes(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool MesmoNome(std::string_view a, std::string_view b) {
  return a.size() == b.size() && MesmosBytes(a.data(), b.data(), a.size());
}

class TLeituraJaEscrita {
 public:
  TLeituraJaEscrita(std::string_view xml, std::string_view elementoAssinado, std::string_view elementoDestino,
                    TJaEscrito& r)
      : FBase(xml.data()), FFim(xml.data() + xml.size()), FAssinado(elementoAssinado), FDestino(elementoDestino), R(r) {}

  // The text from `inicio` (the root's start tag) to its end.
  bool Ler(size_t inicio) {
    if (static_cast<size_t>(FFim - FBase) > leitura_direta::kTamanhoMaximo) return false;
    const char* p = FBase + inicio;
    // Ending with ">", every scan below stops before the end of the text.
    if (FFim - p < 4 || *p != '<' || FFim[-1] != '>') return false;
    for (;;) {
      if (p[1] == '/') {
        if (FAbertos.empty()) return false;
        p = FimDeElemento(p);
        if (!p) return false;
        if (FAbertos.empty()) break;
      } else {
        p = InicioDeElemento(p);
        if (!p) return false;
      }
      p = Texto(p);
      if (!p) return false;
    }
    return p == FFim && R.FimApice != kNenhuma && R.Destino != kNenhuma;
  }

 private:
  using TDeclaracaoLida = TJaEscrito::TDeclaracaoLida;
  struct TAberto {
    std::string_view nome;
    size_t declaracoesAntes;
  };
  struct TAtributoLido {
    std::string_view nome;
    std::string_view texto;  // " nome=\"valor\""
  };

  // A name of ASCII name characters with at most one prefix; null when there is none.
  static const char* Nome(const char* p, std::string_view& prefixo, std::string_view& local) {
    const char* const inicio = p;
    if (!leitura_direta::InicioDeNome(*p)) return nullptr;
    while (leitura_direta::CaractereDeNome(*p)) ++p;
    prefixo = {};
    const char* inicioLocal = inicio;
    if (*p == ':') {
      prefixo = std::string_view(inicio, static_cast<size_t>(p - inicio));
      inicioLocal = ++p;
      if (!leitura_direta::InicioDeNome(*p)) return nullptr;
      while (leitura_direta::CaractereDeNome(*p)) ++p;
      if (*p == ':') return nullptr;
    }
    if (static_cast<size_t>(p - inicio) > leitura_direta::kNomeMaximo) return nullptr;
    local = std::string_view(inicioLocal, static_cast<size_t>(p - inicioLocal));
    return p;
  }

  // A run up to its `fim` byte of the bytes of `simples`, the references of `referencias` and
  // UTF-8 of the characters XML allows; null at anything else (written back otherwise). The
  // text's last byte, ">", stops every run.
  const char* Trecho(const char* p, const std::array<bool, 256>& simples, char fim,
                     std::initializer_list<std::string_view> referencias) const {
    for (;;) {
      while (simples[static_cast<unsigned char>(*p)]) ++p;
      const auto c = static_cast<unsigned char>(*p);
      if (c == static_cast<unsigned char>(fim)) return p;
      if (c == '&') {
        const size_t n = ReferenciaPronta(p + 1, FFim, referencias);
        if (!n) return nullptr;
        p += 1 + n;
      } else if (c >= 0x80) {
        const size_t n = leitura_direta::CaractereUtf8(reinterpret_cast<const unsigned char*>(p),
                                                       reinterpret_cast<const unsigned char*>(FFim));
        if (!n) return nullptr;
        p += n;
      } else {
        return nullptr;
      }
    }
  }

  // Text up to the next "<"; null at the end of the text (elements left open).
  const char* Texto(const char* p) const {
    return p == FFim ? nullptr : Trecho(p, kTextoPronto, '<', {"amp;", "lt;", "gt;"});
  }

  // An attribute's value after its opening quote, up to and past its closing one.
  const char* Valor(const char* p) const {
    const char* aspa = Trecho(p, kValorPronto, '"', {"amp;", "lt;", "quot;"});
    return aspa ? aspa + 1 : nullptr;
  }

  const char* InicioDeElemento(const char* p) {
    const char* const inicioDaTag = p++;
    std::string_view prefixo, local;
    p = Nome(p, prefixo, local);
    if (!p) return nullptr;
    const std::string_view nome(inicioDaTag + 1, static_cast<size_t>(p - inicioDaTag - 1));
    const bool dentroDoApice = FProfundidadeApice != 0;
    const bool apice = !dentroDoApice && R.FimApice == kNenhuma && (FAssinado.empty() || local == FAssinado);
    const size_t declaracoesAntes = FEscopo.size();
    FAtributos.clear();
    while (*p == ' ') {
      const char* const inicioDoAtributo = p++;
      std::string_view aPrefixo, aLocal;
      p = Nome(p, aPrefixo, aLocal);
      if (!p || p[0] != '=' || p[1] != '"') return nullptr;
      const char* const inicioDoValor = p + 2;
      p = Valor(inicioDoValor);
      if (!p) return nullptr;
      const std::string_view valor(inicioDoValor, static_cast<size_t>(p - 1 - inicioDoValor));
      const bool padrao = aPrefixo.empty() && aLocal == "xmlns";
      if (padrao || aPrefixo == "xmlns") {
        // Declarations come first; inside the signed element the canonical form may drop one.
        if (!FAtributos.empty() || dentroDoApice) return nullptr;
        if (!padrao && (aLocal == "xml" || aLocal == "xmlns")) return nullptr;
        if (!leitura_direta::NamespaceComum(valor)) return nullptr;
        const std::string_view declarado = padrao ? std::string_view() : aLocal;
        for (size_t i = declaracoesAntes; i < FEscopo.size(); ++i)
          if (FEscopo[i].padrao == padrao && FEscopo[i].prefixo == declarado) return nullptr;
        FEscopo.push_back({declarado, valor, padrao});
        continue;
      }
      // An attribute in a namespace is ordered by its URI: left to the reading.
      if (!aPrefixo.empty()) return nullptr;
      for (const TAtributoLido& a : FAtributos)
        if (a.nome == aLocal) return nullptr;
      // Below the signed element's start tag the canonical order must be the written one.
      if (dentroDoApice && !FAtributos.empty() && !(FAtributos.back().nome < aLocal)) return nullptr;
      FAtributos.push_back({aLocal, std::string_view(inicioDoAtributo, static_cast<size_t>(p - inicioDoAtributo))});
    }
    if (*p != '>') return nullptr;
    ++p;
    FAbertos.push_back({nome, declaracoesAntes});
    if (FAbertos.size() > leitura_direta::kProfundidadeMaxima) return nullptr;
    if (!prefixo.empty()) {
      bool achado = false;
      for (size_t i = FEscopo.size(); i-- > 0 && !achado;)
        achado = !FEscopo[i].padrao && MesmoNome(FEscopo[i].prefixo, prefixo);
      if (!achado) return nullptr;
    }
    if (local == "Signature") return nullptr;
    if (apice) {
      FProfundidadeApice = FAbertos.size();
      R.FimTagApice = static_cast<size_t>(p - FBase);
      EscreverTagCanonica(nome);
    }
    if (!FDestinoAchado && (FDestino.empty() || local == FDestino)) {
      FDestinoAchado = true;
      FProfundidadeDestino = FAbertos.size();
      R.EscopoNoDestino = FEscopo;
    }
    return p;
  }

  // The signed element's start tag in canonical form: every declaration in force (the nearest
  // of each prefix), the default first, then by prefix; its attributes by name.
  void EscreverTagCanonica(std::string_view nome) {
    std::vector<TDeclaracaoLida> emVigor;
    for (size_t i = FEscopo.size(); i-- > 0;) {
      const TDeclaracaoLida& d = FEscopo[i];
      if (std::none_of(emVigor.begin(), emVigor.end(),
                       [&](const TDeclaracaoLida& e) { return e.padrao == d.padrao && e.prefixo == d.prefixo; }))
        emVigor.push_back(d);
    }
    std::sort(emVigor.begin(), emVigor.end(), [](const TDeclaracaoLida& a, const TDeclaracaoLida& b) {
      if (a.padrao || b.padrao) return a.padrao && !b.padrao;
      return a.prefixo < b.prefixo;
    });
    std::sort(FAtributos.begin(), FAtributos.end(),
              [](const TAtributoLido& a, const TAtributoLido& b) { return a.nome < b.nome; });
    std::string& t = R.TagCanonicaApice;
    t.append("<").append(nome);
    for (const TDeclaracaoLida& d : emVigor) {
      if (d.padrao)
        t.append(" xmlns=\"");
      else
        t.append(" xmlns:").append(d.prefixo).append("=\"");
      t.append(d.uri).append("\"");
    }
    for (const TAtributoLido& a : FAtributos) t.append(a.texto);
    t.append(">");
  }

  const char* FimDeElemento(const char* p) {
    const TAberto aberto = FAbertos.back();
    const char* const inicioDaTag = p;
    p += 2;
    const size_t n = aberto.nome.size();
    if (static_cast<size_t>(FFim - p) <= n || !MesmosBytes(p, aberto.nome.data(), n) || p[n] != '>')
      return nullptr;
    p += n + 1;
    if (FDestinoAchado && R.Destino == kNenhuma && FAbertos.size() == FProfundidadeDestino)
      R.Destino = static_cast<size_t>(inicioDaTag - FBase);
    if (FProfundidadeApice == FAbertos.size()) {
      R.FimApice = static_cast<size_t>(p - FBase);
      FProfundidadeApice = 0;
    }
    FEscopo.resize(aberto.declaracoesAntes);
    FAbertos.pop_back();
    return p;
  }

  const char* const FBase;
  const char* const FFim;
  const std::string_view FAssinado;
  const std::string_view FDestino;
  TJaEscrito& R;
  std::vector<TDeclaracaoLida> FEscopo;
  std::vector<TAberto> FAbertos;
  std::vector<TAtributoLido> FAtributos;
  size_t FProfundidadeApice = 0;  // the depth of the signed element while it is open
  bool FDestinoAchado = false;
  size_t FProfundidadeDestino = 0;
};

// Where the document's root starts: behind the declaration as the writers make it ("UTF-8" in
// either case) or, for a document without one, at once; kNenhuma for other forms, which go to
// the tree.
size_t InicioDaRaiz(const TPedidoAssinaturaDireta& Pedido) {
  const std::string_view xml = Pedido.Documento;
  if (Pedido.SemDeclaracao)
    return xml.size() >= 2 && xml[0] == '<' && leitura_direta::InicioDeNome(xml[1]) ? 0 : kNenhuma;
  const std::string_view inicio = xml.substr(0, kDeclaracao.size());
  return inicio == kDeclaracao || inicio == kDeclaracaoMinuscula ? kDeclaracao.size() : kNenhuma;
}

bool LerJaEscrito(const TPedidoAssinaturaDireta& Pedido, size_t inicioDaRaiz, TJaEscrito& r) {
  TLeituraJaEscrita leitura(Pedido.Documento, Pedido.ElementoAssinado, Pedido.ElementoDestino, r);
  return leitura.Ler(inicioDaRaiz);
}

// Base64 without line breaks (anything else is left to the tree, which would write it otherwise).
constexpr auto kBase64 = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
  return t;
}();

bool Base64Simples(std::string_view s) {
  for (char c : s)
    if (!kBase64[static_cast<unsigned char>(c)]) return false;
  return true;
}

bool Assinar(const TPedidoAssinaturaDireta& Pedido, _xmlDict* nomes, std::string& assinado) {
  const std::string_view xml = Pedido.Documento;
  const size_t raiz = InicioDaRaiz(Pedido);
  if (!nomes || raiz == kNenhuma) return false;

  std::string documento;
  documento.reserve(xml.size() + xml.size() / 8 + 4096);
  if (Pedido.ComDeclaracao) documento.append(kDeclaracao);
  // The signed element's canonical form: its start tag and the rest of its text where it lies
  // (a text as it stands), or the text the reading wrote.
  std::string canonica;
  std::array<std::string_view, 2> partesCanonicas;
  std::vector<TDeclaracao> escopoNoDestino;
  size_t posicaoDestino;
  TJaEscrito pronto;
  if (LerJaEscrito(Pedido, raiz, pronto)) {
    documento.append(xml, raiz);
    posicaoDestino = pronto.Destino - raiz + (Pedido.ComDeclaracao ? kDeclaracao.size() : 0);
    partesCanonicas = {pronto.TagCanonicaApice, xml.substr(pronto.FimTagApice, pronto.FimApice - pronto.FimTagApice)};
    // The Signature's declarations as the reading of the skeleton names them.
    const auto interno = [nomes](std::string_view s) {
      return xmlDictLookup(nomes, reinterpret_cast<const xmlChar*>(s.data()), static_cast<int>(s.size()));
    };
    for (const TJaEscrito::TDeclaracaoLida& d : pronto.EscopoNoDestino) {
      const xmlChar* prefixo = d.padrao ? nullptr : interno(d.prefixo);
      const xmlChar* uri = interno(d.uri);
      if ((!d.padrao && !prefixo) || !uri) return false;
      escopoNoDestino.push_back({prefixo, uri});
    }
  } else {
    TEscrita escrita(documento, Pedido.ElementoAssinado, Pedido.ElementoDestino);
    escrita.SubstituirAssinaturaDe(Pedido.ElementoProcurado);
    if (!Ler(xml, escrita, nomes)) return false;
    escrita.TirarAssinaturaAntiga();
    posicaoDestino = escrita.PosicaoDestino();
    escopoNoDestino = escrita.EscopoNoDestino();
    canonica = escrita.TirarCanonica();
    partesCanonicas = {canonica, {}};
  }

  // The Signature is written from its skeleton as it stands in the element receiving it: its
  // SignedInfo is canonicalised with the declarations in force there.
  std::vector<TPreenchimento> preenchimentos = {
      {"DigestValue", {}}, {"SignatureValue", {}}, {"X509Certificate", {}}};
  const std::string resumo = Pedido.Resumo(partesCanonicas);
  if (!Base64Simples(resumo)) return false;
  preenchimentos[0].valor = resumo;
  std::string assinatura;
  TEscrita modelo(assinatura, "SignedInfo", "Signature");
  modelo.Envolver(escopoNoDestino);
  modelo.Preencher(&preenchimentos);
  if (!Ler(Pedido.Modelo, modelo, nomes)) return false;
  for (const TPreenchimento& p : preenchimentos)
    if (p.posicao == kNenhuma) return false;
  if (preenchimentos[1].posicao > preenchimentos[2].posicao) return false;

  const std::string valor = Pedido.Assinatura(modelo.Canonica());
  const std::string certificado = Pedido.Certificado();
  if (!Base64Simples(valor) || !Base64Simples(certificado)) return false;

  // The signature's values go in where their elements were left empty, and the Signature where
  // its element ends (only the end tags after it move).
  std::string completa;
  completa.reserve(assinatura.size() + valor.size() + certificado.size());
  completa.append(assinatura, 0, preenchimentos[1].posicao);
  completa.append(valor);
  completa.append(assinatura, preenchimentos[1].posicao, preenchimentos[2].posicao - preenchimentos[1].posicao);
  completa.append(certificado);
  completa.append(assinatura, preenchimentos[2].posicao, kNenhuma);
  documento.insert(posicaoDestino, completa);
  if (assinado.empty()) {
    assinado = std::move(documento);
  } else {
    assinado.append(documento);
  }
  return true;
}

}  // namespace
}  // namespace escrita_direta

bool AssinarTextoDireto(const TPedidoAssinaturaDireta& Pedido, _xmlDict* nomes, std::string& assinado) {
  return escrita_direta::Assinar(Pedido, nomes, assinado);
}

bool TextoJaComoEscrito(const TPedidoAssinaturaDireta& Pedido) {
  const size_t raiz = escrita_direta::InicioDaRaiz(Pedido);
  if (raiz == escrita_direta::kNenhuma) return false;
  escrita_direta::TJaEscrito pronto;
  return escrita_direta::LerJaEscrito(Pedido, raiz, pronto);
}

}  // namespace orvo::dfe
