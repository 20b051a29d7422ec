// dfe/security/leitura_direta_xml.cpp
#include "dfe/security/leitura_direta_xml.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvo::dfe {

namespace {

// Where the reader of this thread stands, for the line of the handler's messages.
thread_local const char* tInicioDaLeitura = nullptr;
thread_local const char* tPontoDaLeitura = nullptr;

bool Espaco(char c) { return c == ' ' || c == '\t' || c == '\n'; }

using leitura_direta::CaractereDeNome;
using leitura_direta::CaractereUtf8;
using leitura_direta::Classe;
using leitura_direta::InicioDeNome;
using leitura_direta::kNomeMaximo;
using leitura_direta::kProfundidadeMaxima;
using leitura_direta::kTamanhoMaximo;
using leitura_direta::kTextoSimples;
using leitura_direta::NamespaceComum;

// Byte for byte equal (names are short: a loop beats a call).
bool MesmosBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The character of a predefined entity whose name starts at `p` (after the "&"), with the
// length up to and with its ";"; 0 for anything else.
char EntidadePredefinida(const char* p, const char* fim, size_t& tamanho) {
  const std::string_view resto(p, static_cast<size_t>(fim - p));
  struct Entidade {
    std::string_view nome;
    char caractere;
  };
  static constexpr Entidade kEntidades[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
  for (const Entidade& e : kEntidades) {
    if (resto.substr(0, e.nome.size()) == e.nome) {
      tamanho = e.nome.size();
      return e.caractere;
    }
  }
  return 0;
}

class TLeitorDireto {
 public:
  TLeitorDireto(std::string_view xml, xmlSAXHandlerPtr sax, void* ctx, xmlDictPtr dict, bool secoesCData,
                TNomesGuardados& guardados)
      : FP(xml.data()),
        FFim(xml.data() + xml.size()),
        FSax(sax),
        FCtx(ctx),
        FDict(dict),
        FSecoesCData(secoesCData),
        FNomesGuardados(guardados.lugares) {}

  bool Ler() {
    // A well-formed document ends with ">" or a blank, never inside a name: names are then
    // scanned without a look at the end of the text at every byte.
    if (CaractereDeNome(FFim[-1]) || FFim[-1] == ':') return false;
    if (!Declaracao()) return false;
    if (FSax->startDocument) FSax->startDocument(FCtx);
    PularEspacos();
    if (FP >= FFim || *FP != '<' || FP + 1 >= FFim || !InicioDeNome(FP[1])) return false;
    if (!Elementos()) return false;
    PularEspacos();
    if (FP != FFim) return false;
    if (FSax->endDocument) FSax->endDocument(FCtx);
    return true;
  }

 private:
  struct TNome {
    std::string_view prefixo;
    std::string_view local;
    std::string_view inteiro;
  };
  struct TAtributo {
    TNome nome;
    size_t valor;  // index into FValores
  };
  struct TNamespace {
    const xmlChar* prefixo;  // null for the default namespace
    const xmlChar* uri;
  };
  static constexpr unsigned kBitsNomesGuardados = TNomesGuardados::kBits;
  struct TAberto {
    std::string_view nome;
    const xmlChar* local;
    const xmlChar* prefixo;
    const xmlChar* uri;
    const xmlChar* padrao;  // the default namespace inside the element
    size_t namespacesAntes;
  };

  void Marcar() { tPontoDaLeitura = FP; }

  void PularEspacos() {
    while (FP < FFim && Espaco(*FP)) ++FP;
  }

  // The dictionary's copy of a name. A document repeats a few dozen names thousands of times, so
  // the names already looked up are kept in a small table of this reading, in front of the
  // dictionary (whose copies live as long as it does).
  const xmlChar* Interno(std::string_view s) {
    // The table's place from the length and three of the name's bytes (names are never empty);
    // two names sharing a place only cost a look in the dictionary.
    const auto byte = [&s](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(s[i])); };
    const uint64_t chave = (s.size() << 24) | (byte(0) << 16) | (byte(s.size() / 2) << 8) | byte(s.size() - 1);
    TNomesGuardados::TNome& guardado = FNomesGuardados[(chave * 0x9E3779B97F4A7C15ull) >> (64 - kBitsNomesGuardados)];
    if (guardado.nome && guardado.tamanho == s.size() &&
        MesmosBytes(reinterpret_cast<const char*>(guardado.nome), s.data(), s.size()))
      return guardado.nome;
    const xmlChar* nome = xmlDictLookup(FDict, reinterpret_cast<const xmlChar*>(s.data()), static_cast<int>(s.size()));
    if (nome) guardado = {nome, s.size()};
    return nome;
  }

  // "<?xml version="1.0" encoding="UTF-8"?>" and its variants (quotes, case of the encoding,
  // no encoding); no declaration at all. Anything else (another version, another encoding, a
  // standalone declaration, a byte order mark) is left to libxml2.
  bool Declaracao() {
    if (FFim - FP < 5 || std::string_view(FP, 5) != "<?xml") return FFim - FP < 2 || FP[0] != '<' || FP[1] != '?';
    FP += 5;
    auto pseudoAtributo = [this](std::string_view nome, std::string_view& valor) {
      if (FP >= FFim || !Espaco(*FP)) return false;
      PularEspacos();
      if (static_cast<size_t>(FFim - FP) < nome.size() || std::string_view(FP, nome.size()) != nome) return false;
      FP += nome.size();
      PularEspacos();
      if (FP >= FFim || *FP != '=') return false;
      ++FP;
      PularEspacos();
      if (FP >= FFim || (*FP != '"' && *FP != '\'')) return false;
      const char aspa = *FP++;
      const char* inicio = FP;
      while (FP < FFim && *FP != aspa) ++FP;
      if (FP >= FFim) return false;
      valor = std::string_view(inicio, static_cast<size_t>(FP - inicio));
      ++FP;
      return true;
    };
    std::string_view versao;
    if (!pseudoAtributo("version", versao) || versao != "1.0") return false;
    const char* antes = FP;
    PularEspacos();
    if (FFim - FP >= 8 && std::string_view(FP, 8) == "encoding") {
      FP = antes;
      std::string_view codificacao;
      if (!pseudoAtributo("encoding", codificacao) || codificacao.size() != 5) return false;
      std::string maiusculas(codificacao);
      for (char& c : maiusculas) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (maiusculas != "UTF-8") return false;
    }
    PularEspacos();
    if (FFim - FP < 2 || FP[0] != '?' || FP[1] != '>') return false;
    FP += 2;
    return true;
  }

  // A name of ASCII name characters with at most one prefix. (The position is kept in a local
  // while scanning: the reader's own member could alias the text. The text's last byte stops
  // every scan: Ler made sure it is no name character.)
  bool Nome(TNome& nome) {
    const char* const inicio = FP;
    const char* p = FP;
    if (p >= FFim || !InicioDeNome(*p)) return false;
    while (CaractereDeNome(*p)) ++p;
    const char* doisPontos = nullptr;
    if (p < FFim && *p == ':') {
      doisPontos = p++;
      if (p >= FFim || !InicioDeNome(*p)) return false;
      while (CaractereDeNome(*p)) ++p;
      if (p < FFim && *p == ':') return false;
    }
    FP = p;
    if (static_cast<size_t>(p - inicio) > kNomeMaximo) return false;
    nome.inteiro = std::string_view(inicio, static_cast<size_t>(p - inicio));
    if (doisPontos) {
      nome.prefixo = std::string_view(inicio, static_cast<size_t>(doisPontos - inicio));
      nome.local = std::string_view(doisPontos + 1, static_cast<size_t>(p - doisPontos - 1));
    } else {
      nome.prefixo = {};
      nome.local = nome.inteiro;
    }
    return true;
  }

  // An attribute value up to its closing quote, normalised as libxml2 does without a DTD and
  // without substituting entities: tab and line feed become spaces, the predefined entities their
  // characters, except "&amp;", which libxml2 hands over as the reference "&#38;".
  bool ValorDeAtributo(std::string& valor) {
    if (FP >= FFim || (*FP != '"' && *FP != '\'')) return false;
    const char aspa = *FP++;
    valor.clear();
    while (FP < FFim && *FP != aspa) {
      const auto c = static_cast<unsigned char>(*FP);
      if (c == '<') return false;
      if (c == '&') {
        size_t tamanho = 0;
        const char e = EntidadePredefinida(FP + 1, FFim, tamanho);
        if (!e) return false;
        if (e == '&')
          valor.append("&#38;");
        else
          valor.push_back(e);
        FP += 1 + tamanho;
      } else if (c == '\t' || c == '\n') {
        valor.push_back(' ');
        ++FP;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        valor.push_back(static_cast<char>(c));
        ++FP;
      } else {
        const size_t n = CaractereUtf8(reinterpret_cast<const unsigned char*>(FP),
                                       reinterpret_cast<const unsigned char*>(FFim));
        if (!n) return false;
        valor.append(FP, n);
        FP += n;
      }
    }
    if (FP >= FFim) return false;
    ++FP;
    return true;
  }

  const xmlChar* ResolverPrefixo(std::string_view prefixo, bool& achado) {
    achado = true;
    if (prefixo.empty()) {
      for (size_t i = FNamespaces.size(); i-- > 0;)
        if (!FNamespaces[i].prefixo) return FNamespaces[i].uri;
      return nullptr;
    }
    for (size_t i = FNamespaces.size(); i-- > 0;) {
      const xmlChar* p = FNamespaces[i].prefixo;
      if (p && std::strlen(reinterpret_cast<const char*>(p)) == prefixo.size() &&
          std::memcmp(p, prefixo.data(), prefixo.size()) == 0) {
        return FNamespaces[i].uri;
      }
    }
    achado = false;
    return nullptr;
  }

  // A start tag after its "<": the element's namespaces and attributes, then the handler's
  // startElementNs. `vazio` tells an empty-element tag.
  bool TagDeAbertura(bool& vazio) {
    TNome nome;
    if (!Nome(nome)) return false;
    if (nome.prefixo == "xml" || nome.prefixo == "xmlns") return false;
    const size_t namespacesAntes = FNamespaces.size();
    FAtributos.clear();
    size_t valores = 0;
    for (;;) {
      const char* antes = FP;
      PularEspacos();
      if (FP >= FFim) return false;
      if (*FP == '>' || *FP == '/') break;
      if (FP == antes) return false;  // attributes are separated by blanks
      TNome atributo;
      if (!Nome(atributo)) return false;
      PularEspacos();
      if (FP >= FFim || *FP != '=') return false;
      ++FP;
      PularEspacos();
      if (valores == FValores.size()) FValores.emplace_back();
      std::string& valor = FValores[valores];
      if (!ValorDeAtributo(valor)) return false;
      if (atributo.inteiro == "xmlns" || atributo.prefixo == "xmlns") {
        const bool padrao = atributo.inteiro == "xmlns";
        if (!padrao && (atributo.local == "xml" || atributo.local == "xmlns")) return false;
        if (!NamespaceComum(valor)) return false;
        const xmlChar* prefixo = padrao ? nullptr : Interno(atributo.local);
        for (size_t i = namespacesAntes; i < FNamespaces.size(); ++i)
          if (FNamespaces[i].prefixo == prefixo) return false;  // declared twice
        FNamespaces.push_back({prefixo, Interno(valor)});
        continue;
      }
      if (atributo.prefixo == "xml") return false;
      for (const TAtributo& a : FAtributos)
        if (a.nome.inteiro == atributo.inteiro) return false;  // the same attribute twice
      FAtributos.push_back({atributo, valores++});
    }
    vazio = *FP == '/';
    if (vazio) {
      if (FP + 1 >= FFim || FP[1] != '>') return false;
      FP += 2;
    } else {
      ++FP;
    }

    // The default namespace in scope: the parent's, unless this tag declares namespaces.
    bool achado = true;
    const xmlChar* padrao = FNamespaces.size() == namespacesAntes && !FAbertos.empty() ? FAbertos.back().padrao
                                                                                     : ResolverPrefixo({}, achado);
    const xmlChar* uri = nome.prefixo.empty() ? padrao : ResolverPrefixo(nome.prefixo, achado);
    if (!achado) return false;
    FListaNamespaces.clear();
    for (size_t i = namespacesAntes; i < FNamespaces.size(); ++i) {
      FListaNamespaces.push_back(FNamespaces[i].prefixo);
      FListaNamespaces.push_back(FNamespaces[i].uri);
    }
    FListaAtributos.clear();
    FUrisAtributos.clear();
    for (const TAtributo& a : FAtributos) {
      const xmlChar* uriAtributo = nullptr;
      if (!a.nome.prefixo.empty()) {
        uriAtributo = ResolverPrefixo(a.nome.prefixo, achado);
        if (!achado) return false;
      }
      const xmlChar* local = Interno(a.nome.local);
      // The same local name in the same namespace under two prefixes is one attribute twice.
      for (size_t i = 0; i < FUrisAtributos.size(); ++i) {
        if (FListaAtributos[i * 5] == local && FUrisAtributos[i] == uriAtributo && uriAtributo) return false;
      }
      FUrisAtributos.push_back(uriAtributo);
      const std::string& valor = FValores[a.valor];
      const auto* inicio = reinterpret_cast<const xmlChar*>(valor.data());
      FListaAtributos.push_back(local);
      FListaAtributos.push_back(a.nome.prefixo.empty() ? nullptr : Interno(a.nome.prefixo));
      FListaAtributos.push_back(uriAtributo);
      FListaAtributos.push_back(inicio);
      FListaAtributos.push_back(inicio + valor.size());
    }
    const xmlChar* local = Interno(nome.local);
    const xmlChar* prefixo = nome.prefixo.empty() ? nullptr : Interno(nome.prefixo);
    if (!local || (!nome.prefixo.empty() && !prefixo)) return false;
    FAbertos.push_back({nome.inteiro, local, prefixo, uri, padrao, namespacesAntes});
    if (FAbertos.size() > kProfundidadeMaxima) return false;
    Marcar();
    if (FSax->startElementNs) {
      FSax->startElementNs(FCtx, local, prefixo, uri, static_cast<int>(FListaNamespaces.size() / 2),
                           FListaNamespaces.data(), static_cast<int>(FAtributos.size()), 0,
                           FListaAtributos.data());
    }
    return true;
  }

  void FecharElemento() {
    const TAberto& aberto = FAbertos.back();
    Marcar();
    if (FSax->endElementNs) FSax->endElementNs(FCtx, aberto.local, aberto.prefixo, aberto.uri);
    FNamespaces.resize(aberto.namespacesAntes);
    FAbertos.pop_back();
  }

  void Texto(const char* inicio, size_t tamanho) {
    if (tamanho == 0) return;
    Marcar();
    if (FSax->characters) FSax->characters(FCtx, reinterpret_cast<const xmlChar*>(inicio), static_cast<int>(tamanho));
  }

  // The length of the character at the reading point that text may hold (tab, line feed,
  // printable ASCII, UTF-8 of a character XML allows), 0 for any other.
  size_t CaractereDeTexto() const {
    const auto c = static_cast<unsigned char>(*FP);
    if ((c >= 0x20 && c < 0x80) || c == '\t' || c == '\n') return 1;
    if (c < 0x80) return 0;
    return CaractereUtf8(reinterpret_cast<const unsigned char*>(FP), reinterpret_cast<const unsigned char*>(FFim));
  }

  // Character data up to the next "<": runs of plain characters handed over where they lie, each
  // predefined entity as its character.
  bool DadosDeTexto() {
    const char* inicio = FP;
    while (FP < FFim && *FP != '<') {
      const char* p = FP;
      while (p < FFim && Classe(*p, kTextoSimples)) ++p;
      if (p != FP) {
        FP = p;
        continue;
      }
      const auto c = static_cast<unsigned char>(*FP);
      if (c == '&') {
        Texto(inicio, static_cast<size_t>(FP - inicio));
        size_t tamanho = 0;
        const char e = EntidadePredefinida(FP + 1, FFim, tamanho);
        if (!e) return false;
        FEntidade[0] = e;
        Texto(FEntidade, 1);
        FP += 1 + tamanho;
        inicio = FP;
      } else if (c == ']') {
        if (FFim - FP >= 3 && FP[1] == ']' && FP[2] == '>') return false;
        ++FP;
      } else {
        const size_t n = CaractereDeTexto();
        if (!n) return false;
        FP += n;
      }
    }
    Texto(inicio, static_cast<size_t>(FP - inicio));
    return true;
  }

  // A CDATA section after its "<![CDATA[": characters XML allows up to its "]]>", handed over
  // whole. An empty section is left to libxml2.
  bool SecaoCData() {
    const char* const inicio = FP;
    while (FP < FFim) {
      const auto c = static_cast<unsigned char>(*FP);
      if (c == ']' && FFim - FP >= 3 && FP[1] == ']' && FP[2] == '>') break;
      const size_t n = CaractereDeTexto();
      if (!n) return false;
      FP += n;
    }
    if (FP >= FFim || FP == inicio) return false;
    Marcar();
    if (FSax->cdataBlock)
      FSax->cdataBlock(FCtx, reinterpret_cast<const xmlChar*>(inicio), static_cast<int>(FP - inicio));
    FP += 3;
    return true;
  }

  // The root element and everything in it, without recursion.
  bool Elementos() {
    do {
      if (FP >= FFim) return false;  // elements left open
      if (*FP != '<') {
        if (!DadosDeTexto()) return false;
        continue;
      }
      if (FFim - FP < 2) return false;
      if (FP[1] == '/') {
        FP += 2;
        // The end tag must repeat the open element's name, which was read as a name already:
        // the same bytes, followed by what cannot continue a name.
        const std::string_view aberto = FAbertos.back().nome;
        if (static_cast<size_t>(FFim - FP) <= aberto.size() || !MesmosBytes(FP, aberto.data(), aberto.size()) ||
            CaractereDeNome(FP[aberto.size()]) || FP[aberto.size()] == ':')
          return false;
        FP += aberto.size();
        PularEspacos();
        if (FP >= FFim || *FP != '>') return false;
        ++FP;
        FecharElemento();
        continue;
      }
      if (FSecoesCData && FFim - FP >= 9 && std::memcmp(FP, "<![CDATA[", 9) == 0) {
        FP += 9;
        if (!SecaoCData()) return false;
        continue;
      }
      if (!InicioDeNome(FP[1])) return false;  // comments, CDATA sections, instructions
      ++FP;
      bool vazio = false;
      if (!TagDeAbertura(vazio)) return false;
      if (vazio) FecharElemento();
    } while (!FAbertos.empty());
    return true;
  }

  const char* FP;
  const char* FFim;
  xmlSAXHandlerPtr FSax;
  void* FCtx;
  xmlDictPtr FDict;
  const bool FSecoesCData;
  char FEntidade[1] = {};
  std::vector<TNamespace> FNamespaces;
  std::vector<TAberto> FAbertos;
  std::vector<TAtributo> FAtributos;
  std::vector<std::string> FValores;
  std::vector<const xmlChar*> FListaNamespaces;
  std::vector<const xmlChar*> FListaAtributos;
  std::vector<const xmlChar*> FUrisAtributos;
  decltype(TNomesGuardados::lugares)& FNomesGuardados;
};

}  // namespace

bool leitura_direta::NamespaceComum(std::string_view uri) {
  if (uri.substr(0, 7) != "http://" && uri.substr(0, 8) != "https://") return false;
  if (uri == "http://www.w3.org/XML/1998/namespace" || uri == "http://www.w3.org/2000/xmlns/") return false;
  return std::all_of(uri.begin(), uri.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == ':' ||
           c == '.' || c == '_' || c == '#' || c == '-';
  });
}

bool LerDiretoParaSax(std::string_view xml, _xmlSAXHandler* sax, void* ctx, _xmlDict* dict, bool secoesCData,
                      TNomesGuardados* guardados) {
  if (!sax || !dict || xml.empty() || xml.size() > kTamanhoMaximo) return false;
  tInicioDaLeitura = tPontoDaLeitura = xml.data();
  TNomesGuardados deste;
  TLeitorDireto leitor(xml, sax, ctx, dict, secoesCData, guardados ? *guardados : deste);
  return leitor.Ler();
}

unsigned long LinhaDaLeituraDireta() {
  if (!tInicioDaLeitura || !tPontoDaLeitura) return 0;
  return 1 + static_cast<unsigned long>(std::count(tInicioDaLeitura, tPontoDaLeitura, '\n'));
}

}  // namespace orvo::dfe
