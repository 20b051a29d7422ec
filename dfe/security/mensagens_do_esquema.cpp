// dfe/security/mensagens_do_esquema.cpp — the Portuguese sentences of the validator's findings.
#include "dfe/security/mensagens_do_esquema.h"

#include <libxml/xmlerror.h>

#include <optional>

namespace orvo::dfe {

namespace {

constexpr std::string_view kLeadGenerico = "Falha na validação do esquema: ";

bool ComecaCom(std::string_view texto, std::string_view inicio) { return texto.substr(0, inicio.size()) == inicio; }

// Where the finding is ("Elemento '{ns}x'" or "Elemento '{ns}x', atributo 'a'") and what follows
// libxml2's "Element '…': " (or "Element '…', attribute '…': ").
struct TLocal {
  std::string Onde;
  std::string_view Resto;
};

std::optional<TLocal> Local(std::string_view mensagem) {
  constexpr std::string_view kElemento = "Element '";
  if (!ComecaCom(mensagem, kElemento)) return std::nullopt;
  const size_t fimDoElemento = mensagem.find('\'', kElemento.size());
  if (fimDoElemento == std::string_view::npos) return std::nullopt;
  TLocal local;
  local.Onde = "Elemento '" + std::string(mensagem.substr(kElemento.size(), fimDoElemento - kElemento.size())) + "'";
  std::string_view depois = mensagem.substr(fimDoElemento + 1);
  constexpr std::string_view kAtributo = ", attribute '";
  if (ComecaCom(depois, kAtributo)) {
    const size_t fimDoAtributo = depois.find('\'', kAtributo.size());
    if (fimDoAtributo == std::string_view::npos) return std::nullopt;
    local.Onde += ", atributo '" + std::string(depois.substr(kAtributo.size(), fimDoAtributo - kAtributo.size())) + "'";
    depois.remove_prefix(fimDoAtributo + 1);
  }
  if (!ComecaCom(depois, ": ")) return std::nullopt;
  local.Resto = depois.substr(2);
  return local;
}

// "o valor 'x'", or "o valor vazio" for an empty text.
std::string OValor(std::string_view valor) {
  return valor.empty() ? std::string("o valor vazio") : "o valor '" + std::string(valor) + "'";
}

std::string Caracteres(std::string_view quantos) {
  return std::string(quantos) + (quantos == "1" ? " caractere" : " caracteres");
}

// What libxml2 says of the expected elements after a content finding (" Expected is ( a ).",
// " Expected is one of ( a, b )."), or nothing.
std::optional<std::string> Esperados(std::string_view resto) {
  if (resto.empty()) return std::string();
  for (const auto& [ingles, portugues] : {std::pair<std::string_view, std::string_view>{" Expected is one of ", " Esperado um destes: "},
                                          {" Expected is ", " Esperado: "}}) {
    if (ComecaCom(resto, ingles)) return std::string(portugues) + std::string(resto.substr(ingles.size()));
  }
  return std::nullopt;
}

// The type named at the end of a value's finding ("… of the atomic type 'xs:decimal'."); empty for
// a type of its own (libxml2's "local" types, which have no name).
std::string TipoDoValor(std::string_view resto) {
  const size_t tipo = resto.rfind(" type '");
  if (tipo == std::string_view::npos) return {};
  const size_t inicio = tipo + 7;
  const size_t fim = resto.find('\'', inicio);
  return fim == std::string_view::npos ? std::string() : std::string(resto.substr(inicio, fim - inicio));
}

// The sentence of the finding after the place it names; nothing when the finding is not one of
// the common ones, or not in the shape expected of it.
std::optional<std::string> Frase(int codigo, std::string_view v1, std::string_view v2, std::string_view resto) {
  // A facet's finding carries the value (or its length) and the facet's own value.
  if (codigo >= XML_SCHEMAV_CVC_LENGTH_VALID && codigo <= XML_SCHEMAV_CVC_ENUMERATION_VALID &&
      (!ComecaCom(resto, "[facet '") || v2.empty()))
    return std::nullopt;
  if ((codigo == XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1 || codigo == XML_SCHEMAV_CVC_COMPLEX_TYPE_4) && v1.empty())
    return std::nullopt;
  switch (codigo) {
    case XML_SCHEMAV_ELEMENT_CONTENT: {
      for (const auto& [ingles, portugues] :
           {std::pair<std::string_view, std::string_view>{"This element is not expected.", "elemento não esperado aqui."},
            {"Missing child element(s).", "falta elemento filho."}}) {
        if (!ComecaCom(resto, ingles)) continue;
        const std::optional<std::string> esperados = Esperados(resto.substr(ingles.size()));
        if (!esperados) return std::nullopt;
        return std::string(portugues) + *esperados;
      }
      return std::nullopt;
    }
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3: {
      if (!ComecaCom(resto, "'" + std::string(v1) + "' is not a valid value of the ")) return std::nullopt;
      const std::string tipo = TipoDoValor(resto);
      return OValor(v1) + " não é um valor válido " + (tipo.empty() ? std::string("do seu tipo") : "do tipo '" + tipo + "'") +
             ".";
    }
    case XML_SCHEMAV_CVC_PATTERN_VALID:
      return OValor(v1) + " não segue o padrão '" + std::string(v2) + "'.";
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
      return OValor(v1) + " não é um dos valores permitidos {" + std::string(v2) + "}.";
    case XML_SCHEMAV_CVC_LENGTH_VALID:
      return "o valor tem " + Caracteres(v1) + "; o tamanho exigido é " + std::string(v2) + ".";
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
      return "o valor tem " + Caracteres(v1) + "; o mínimo é " + std::string(v2) + ".";
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
      return "o valor tem " + Caracteres(v1) + "; o máximo é " + std::string(v2) + ".";
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
      return OValor(v1) + " é menor que o mínimo permitido ('" + std::string(v2) + "').";
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
      return OValor(v1) + " é maior que o máximo permitido ('" + std::string(v2) + "').";
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
      return OValor(v1) + " deve ser maior que '" + std::string(v2) + "'.";
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
      return OValor(v1) + " deve ser menor que '" + std::string(v2) + "'.";
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
      return OValor(v1) + " tem mais dígitos que os permitidos ('" + std::string(v2) + "').";
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
      return OValor(v1) + " tem mais casas decimais que as permitidas ('" + std::string(v2) + "').";
    case XML_SCHEMAV_CVC_IDC: {
      if (!ComecaCom(resto, "Duplicate key-sequence ")) return std::nullopt;
      constexpr std::string_view kRestricao = "identity-constraint '";
      const size_t nome = v2.find(kRestricao);
      if (nome == std::string_view::npos) return std::nullopt;
      const std::string_view qual = v2.substr(nome + kRestricao.size());
      const std::string restricao = ComecaCom(v2, "unique ") ? "na restrição de unicidade '"
                                    : ComecaCom(v2, "key ")  ? "na chave '"
                                                             : "na restrição '";
      return "valor repetido " + std::string(v1) + " " + restricao + std::string(qual.substr(0, qual.find('\''))) + "'.";
    }
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
      if (ComecaCom(resto, "Character content is not allowed")) return std::string("o elemento deve ser vazio: texto não é permitido.");
      if (ComecaCom(resto, "Element content is not allowed"))
        return std::string("o elemento deve ser vazio: elementos filhos não são permitidos.");
      return std::nullopt;
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
      return std::string("texto não é permitido entre os elementos filhos.");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
      return "o atributo '" + std::string(v1) + "' não é permitido.";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4:
      return "falta o atributo obrigatório '" + std::string(v1) + "'.";
    case XML_SCHEMAV_CVC_ELT_1:
      return std::string("o esquema não declara este elemento como raiz.");
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string MensagemDoEsquema(int Codigo, std::string_view Valor1, std::string_view Valor2,
                              std::string_view Mensagem) {
  while (!Mensagem.empty() && (Mensagem.back() == '\n' || Mensagem.back() == '\r')) Mensagem.remove_suffix(1);
  if (const std::optional<TLocal> local = Local(Mensagem))
    if (const std::optional<std::string> frase = Frase(Codigo, Valor1, Valor2, local->Resto))
      return local->Onde + ": " + *frase;
  return std::string(kLeadGenerico) + std::string(Mensagem);
}

std::string MensagemDoEsquema(const _xmlError& Erro) {
  auto texto = [](const char* s) { return s ? std::string_view(s) : std::string_view(); };
  return MensagemDoEsquema(Erro.code, texto(Erro.str1), texto(Erro.str2), texto(Erro.message));
}

}  // namespace orvo::dfe
