#include "dfe/xml/xml_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "dfe/xml/xml_serializacao.h"
#include "foundation/documents/validador.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

TOrvoXmlWriter::TOrvoXmlWriter() = default;

TOrvoXmlDocument& TOrvoXmlWriter::CriarDocumento() {
  FDocument = std::make_unique<TOrvoXmlDocument>();
  FDocument->SaveOptions = xsoNoDeclaration | xsoNoEmptyTags;
  return *FDocument;
}

TOrvoXmlWriter::~TOrvoXmlWriter() = default;

TOrvoXmlWriterOptions& TOrvoXmlWriter::Opcoes() {
  if (!FOpcoes) FOpcoes = CriarOpcoes();
  return *FOpcoes;
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::NovoElemento(std::string_view AName, std::string_view ANamespace,
                                                           std::string_view APrefix) {
  if (PrefixoPadrao.empty()) return Document().CreateElement(AName, ANamespace, APrefix);
  // The prefixed name is put together on the stack (the document takes the name into its
  // dictionary): a writer with a default prefix makes thousands of elements a batch, most of them
  // with names too long to be held in a string without an allocation of its own.
  const size_t tamanho = PrefixoPadrao.size() + 1 + AName.size();
  char curto[96];
  if (tamanho <= sizeof curto) {
    std::memcpy(curto, PrefixoPadrao.data(), PrefixoPadrao.size());
    curto[PrefixoPadrao.size()] = ':';
    std::memcpy(curto + PrefixoPadrao.size() + 1, AName.data(), AName.size());
    return Document().CreateElement(std::string_view(curto, tamanho), ANamespace, APrefix);
  }
  std::string nome;
  nome.reserve(tamanho);
  nome.append(PrefixoPadrao).append(1, ':').append(AName);
  return Document().CreateElement(nome, ANamespace, APrefix);
}

namespace {

// TrimView, answering at once for the usual name that neither starts nor ends with a blank.
std::string_view Aparado(std::string_view s) {
  if (s.empty() || (static_cast<unsigned char>(s.front()) > 0x20 && static_cast<unsigned char>(s.back()) > 0x20)) {
    return s;
  }
  return rtl::TrimView(s);
}

// Whether the value carries more decimals than the field takes, judged on its shortest form
// of 15 significant digits, so that 0.1 + 0.2 counts as 0.3 and not as its binary expansion.
// The formatted text cannot tell: it already has exactly the field's decimals.
bool TemCasasAlemDoPermitido(const rtl::Variant& valor, int casas, std::string_view formatado, char32_t separador) {
  double numero = 0;
  try {
    numero = rtl::VarToDouble(valor);
  } catch (const rtl::EConvertError&) {
    return false;
  }
  // The usual answer, cheaply: when the field's text (the value at the field's decimals) reads
  // back as the very same double, the value is the double nearest a number of at most that many
  // decimals, and its 15-digit form has no more.
  if (separador == U'.') {
    double lido = 0;
    const char* fim = formatado.data() + formatado.size();
    auto [ptr, ec] = std::from_chars(formatado.data(), fim, lido);
    if (ec == std::errc() && ptr == fim && lido == numero) return false;
  }
  static const rtl::TFormatSettings ponto = [] {
    rtl::TFormatSettings s = rtl::BrazilianFormatSettings();
    s.DecimalSeparator = '.';
    return s;
  }();
  std::string texto = rtl::FloatToStr(numero, ponto);
  int expoente = 0;
  const size_t e = texto.find_first_of("eE");
  if (e != std::string::npos) {
    std::from_chars(texto.data() + e + 1 + (texto[e + 1] == '+'), texto.data() + texto.size(), expoente);
    texto.resize(e);
  }
  const size_t p = texto.find('.');
  const int decimais = (p == std::string::npos ? 0 : static_cast<int>(texto.size() - p - 1)) - expoente;
  return decimais > casas;
}

}  // namespace

std::string_view TOrvoXmlWriter::QuebraLinhaDosCampos() { return Opcoes().QuebraLinha; }

bool TOrvoXmlWriter::PrepararCampo(TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min,
                                   int16_t max, int16_t ocorrencias, const rtl::Variant& valor,
                                   std::string_view Descricao, bool ParseTextoXML, TCampoPreparado& ACampo) {
  if (ocorrencias < 0) return false;
  TOrvoXmlWriterOptions& opcoes = Opcoes();
  const std::string_view id = Aparado(ID);
  const std::string_view tag = Aparado(TAG);
  int minimo = min;
  int maximo = max;

  // The writer takes only occurrence 0 as optional.
  TCampoFormatado campo = formatar_campo(Tipo, valor, ocorrencias == 0, opcoes.DecimalChar, opcoes.SuprimirDecimais,
                                         minimo, maximo);
  const std::string& texto = campo.texto;
  const bool vazio = campo.vazio;
  if (campo.conteudoInvalido) RegistrarAlerta(id, tag, Descricao, kMsgConteudoInvalido);
  std::string alerta;
  const int casas = casas_decimais(Tipo);
  if (casas > 0 && !campo.dentroDasCasas && TemCasasAlemDoPermitido(valor, casas, texto, opcoes.DecimalChar)) {
    alerta = std::string(kMsgCasasDecimais) + " " + std::to_string(casas);
  }

  // Most texts are plain printable ASCII, already as the XML text takes them: their length in
  // characters is their size, and they need no treatment below.
  const bool jaTratado = TextoXmlJaTratado(texto);
  const int tamanho = jaTratado ? static_cast<int>(texto.size()) : rtl::Utf8Length(texto);
  if (ocorrencias == 1 && vazio && minimo > 0) alerta = kMsgNenhumValor;
  if (alerta.empty() && tamanho < minimo && tamanho > 1) alerta = kMsgTamanhoMenor;
  if (tamanho > maximo) alerta = kMsgTamanhoMaior;
  if (!alerta.empty() && alerta.find(kMsgNenhumValor) == std::string::npos && !vazio) {
    alerta += " [" + rtl::VarToStr(valor) + "]";
  }
  if (!alerta.empty()) RegistrarAlerta(id, tag, Descricao, alerta);

  if (opcoes.SomenteValidar) return false;
  if (vazio && ocorrencias != 1) return false;
  ACampo.tag = tag;
  ACampo.vazio = vazio;
  ACampo.simples = vazio;
  if (vazio) {
    ACampo.texto.clear();
  } else if (jaTratado) {
    ACampo.simples = true;
    ACampo.texto = std::move(campo.texto);
  } else if (!ParseTextoXML) {
    ACampo.texto = std::move(campo.texto);
  } else {
    ACampo.texto = TratarTextoXml(opcoes.RetirarEspacos, texto, opcoes.RetirarAcentos, true, QuebraLinhaDosCampos());
  }
  return true;
}

bool TOrvoXmlWriter::CabeComoMarcacao(const TCampoPreparado& ACampo) {
  // The library writes an indented document, which would indent the field's element.
  if (!CamposEmTexto || (Document().SaveOptions & xsoFormat) != 0) return false;
  const std::string& t = ACampo.texto;
  // As the element would be written: a value holding a CDATA section is one, a byte zero would
  // end the markup's text; without an empty element's two tags the element is left to write it.
  if (t.empty()) return (Document().SaveOptions & xsoNoEmptyTags) != 0;
  // A plain text (printable ASCII) holds no byte zero.
  if (!ACampo.simples && std::memchr(t.data(), 0, t.size())) return false;
  return std::memchr(t.data(), '<', t.size()) == nullptr || t.find("<![CDATA[") == std::string::npos;
}

std::string_view TOrvoXmlWriter::MontarMarcacao(const TCampoPreparado& ACampo) {
  const std::string_view prefixo = PrefixoPadrao;
  const std::string_view tag = ACampo.tag;
  const std::size_t nome = (prefixo.empty() ? 0 : prefixo.size() + 1) + tag.size();
  // Room for the longest markup the field can make, kept from field to field (never made smaller,
  // so it is not filled again each time).
  const std::size_t maximo = 2 * nome + 5 + TamanhoEscapadoMaximo(ACampo.texto.size());
  if (FMarcacao.size() < maximo) FMarcacao.resize(std::max(maximo, 2 * FMarcacao.size()));
  char* p = FMarcacao.data();
  // The element's name as NovoElemento makes it.
  const auto escreverNome = [&] {
    if (!prefixo.empty()) {
      std::memcpy(p, prefixo.data(), prefixo.size());
      p += prefixo.size();
      *p++ = ':';
    }
    std::memcpy(p, tag.data(), tag.size());
    p += tag.size();
  };
  *p++ = '<';
  escreverNome();
  *p++ = '>';
  p = EscreverTextoEscapado(p, ACampo.texto);
  *p++ = '<';
  *p++ = '/';
  escreverNome();
  *p++ = '>';
  return {FMarcacao.data(), static_cast<std::size_t>(p - FMarcacao.data())};
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::ElementoDoCampo(const TCampoPreparado& ACampo,
                                                              std::string_view Atributo) {
  auto elemento = NovoElemento(ACampo.tag);
  if (ACampo.vazio) return elemento;
  elemento->SetContent(ACampo.texto);
  const std::string_view atributo = Aparado(Atributo);
  if (!atributo.empty()) {
    const std::vector<std::string> partes = foundation::SepararEmVetor(atributo, U'=');
    elemento->SetAttribute(rtl::Trim(partes.empty() ? std::string() : partes[0]),
                           rtl::Trim(partes.size() > 1 ? partes[1] : std::string()));
  }
  return elemento;
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::GerarCampo(TOrvoTipoCampo Tipo, std::string_view ID,
                                                         std::string_view TAG, int16_t min, int16_t max,
                                                         int16_t ocorrencias, const rtl::Variant& valor,
                                                         std::string_view Descricao, bool ParseTextoXML,
                                                         std::string_view Atributo) {
  if (!PrepararCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, FCampo)) return nullptr;
  if (Aparado(Atributo).empty() && CabeComoMarcacao(FCampo)) {
    return Document().CreateMarcacao(MontarMarcacao(FCampo));
  }
  return ElementoDoCampo(FCampo, Atributo);
}

void TOrvoXmlWriter::AnexarCampo(TOrvoXmlNode& AGrupo, TOrvoTipoCampo Tipo, std::string_view ID,
                                 std::string_view TAG, int16_t min, int16_t max, int16_t ocorrencias,
                                 const rtl::Variant& valor, std::string_view Descricao) {
  if (!PrepararCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, true, FCampo)) return;
  if (CabeComoMarcacao(FCampo)) {
    AGrupo.AnexarMarcacao(MontarMarcacao(FCampo));
    return;
  }
  AGrupo.AnexarFilho(ElementoDoCampo(FCampo, ""));
}

bool TOrvoXmlWriter::AnexarCampoAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID,
                                        std::string_view TAG, int16_t min, int16_t max, int16_t ocorrencias,
                                        const rtl::Variant& valor, std::string_view Descricao) {
  if (!PrepararCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, true, FCampo)) return true;
  if (!CabeComoMarcacao(FCampo)) return false;
  ATexto.append(MontarMarcacao(FCampo));
  return true;
}

bool TOrvoXmlWriter::AnexarTextoAoTexto(std::string& ATexto, std::string_view ID, std::string_view TAG, int16_t min,
                                        int16_t max, int16_t ocorrencias, std::string_view valor,
                                        std::string_view Descricao) {
  if (ocorrencias < 0) return true;
  // What PrepararCampo would make of it without a change or an alert: the text as it stands,
  // written (it is not empty), and plain; no "<" so that no CDATA section can be in it.
  const int tamanho = static_cast<int>(valor.size());
  if (!CamposEmTexto || (Document().SaveOptions & xsoFormat) != 0 || Opcoes().SomenteValidar || tamanho > max ||
      (tamanho < min && tamanho > 1) || !TextoXmlJaTratado(valor) ||
      std::memchr(valor.data(), '<', valor.size()) != nullptr) {
    return AnexarCampoAoTexto(ATexto, TOrvoTipoCampo::tcStr, ID, TAG, min, max, ocorrencias,
                              rtl::Variant(std::string(valor)), Descricao);
  }
  AnexarMarcacaoAoTexto(ATexto, Aparado(TAG), valor);
  return true;
}

bool TOrvoXmlWriter::AnexarDecimalAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID,
                                          std::string_view TAG, int16_t min, int16_t max, int16_t ocorrencias,
                                          double valor, std::string_view Descricao) {
  if (ocorrencias < 0) return true;
  // What PrepararCampo would make of it without an alert: the number's exact text (so within the
  // field's decimals), the room for the separator counted, no zeros to fill in.
  TOrvoXmlWriterOptions& opcoes = Opcoes();
  std::string& texto = FCampo.texto;
  const int casas = casas_decimais(Tipo);
  if (!CamposEmTexto || (Document().SaveOptions & xsoFormat) != 0 || opcoes.SomenteValidar ||
      opcoes.SuprimirDecimais || opcoes.DecimalChar <= 0x20 || opcoes.DecimalChar >= 0x7F ||
      !texto_decimal_exato(valor, casas, opcoes.DecimalChar, texto)) {
    return AnexarCampoAoTexto(ATexto, Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao);
  }
  const int tamanho = static_cast<int>(texto.size());
  const int minimo = min + 1;
  const int maximo = max + 1;
  if (tamanho < minimo || tamanho > maximo) {
    return AnexarCampoAoTexto(ATexto, Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao);
  }
  // A zero of an optional field is left out.
  if (valor == 0 && ocorrencias == 0) return true;
  AnexarMarcacaoAoTexto(ATexto, Aparado(TAG), texto);
  return true;
}

bool TOrvoXmlWriter::AnexarInteiroAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID,
                                          std::string_view TAG, int16_t min, int16_t max, int16_t ocorrencias,
                                          int64_t valor, std::string_view Descricao) {
  if (ocorrencias < 0) return true;
  // What PrepararCampo would make of it without an alert: its digits, zeros in front up to the
  // least size, no more than the most.
  const bool tipoInteiro = Tipo == TOrvoTipoCampo::tcInt || Tipo == TOrvoTipoCampo::tcInt64;
  if (!tipoInteiro || !CamposEmTexto || (Document().SaveOptions & xsoFormat) != 0 || Opcoes().SomenteValidar ||
      valor < 0 || valor > std::numeric_limits<int32_t>::max()) {
    return AnexarCampoAoTexto(ATexto, Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao);
  }
  // A zero of an optional field is left out.
  if (valor == 0 && ocorrencias == 0) return true;
  char digitos[16];
  const auto fim = std::to_chars(digitos, digitos + sizeof digitos, valor).ptr;
  const int tamanho = static_cast<int>(fim - digitos);
  if (std::max<int>(tamanho, min) > max) {
    return AnexarCampoAoTexto(ATexto, Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao);
  }
  std::string& texto = FCampo.texto;
  texto.assign(static_cast<std::size_t>(std::max(0, min - tamanho)), '0');
  texto.append(digitos, fim);
  AnexarMarcacaoAoTexto(ATexto, Aparado(TAG), texto);
  return true;
}

void TOrvoXmlWriter::AnexarMarcacaoAoTexto(std::string& ATexto, std::string_view ATag, std::string_view AValor) const {
  const std::string_view prefixo = PrefixoPadrao;
  const std::size_t nome = (prefixo.empty() ? 0 : prefixo.size() + 1) + ATag.size();
  const std::size_t inicio = ATexto.size();
  ATexto.resize(inicio + 2 * nome + 5 + TamanhoEscapadoMaximo(AValor.size()));
  char* p = ATexto.data() + inicio;
  const auto escreverNome = [&] {
    if (!prefixo.empty()) {
      std::memcpy(p, prefixo.data(), prefixo.size());
      p += prefixo.size();
      *p++ = ':';
    }
    std::memcpy(p, ATag.data(), ATag.size());
    p += ATag.size();
  };
  *p++ = '<';
  escreverNome();
  *p++ = '>';
  p = EscreverTextoEscapado(p, AValor);
  *p++ = '<';
  *p++ = '/';
  escreverNome();
  *p++ = '>';
  ATexto.resize(static_cast<std::size_t>(p - ATexto.data()));
}

void TOrvoXmlWriter::AbrirGrupoNoTexto(std::string& ATexto, std::string_view ANome) const {
  ATexto += '<';
  if (!PrefixoPadrao.empty()) ATexto.append(PrefixoPadrao).append(1, ':');
  ATexto.append(ANome).append(1, '>');
}

void TOrvoXmlWriter::FecharGrupoNoTexto(std::string& ATexto, std::string_view ANome) const {
  ATexto.append("</", 2);
  if (!PrefixoPadrao.empty()) ATexto.append(PrefixoPadrao).append(1, ':');
  ATexto.append(ANome).append(1, '>');
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::IncluirCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF,
                                                             std::string_view documento, bool obrigatorio,
                                                             bool completarComZeros) {
  using enum TOrvoTipoCampo;
  std::string doc = foundation::FiltrarLetrasEDigitos(rtl::Trim(documento));
  int n = rtl::Utf8Length(doc);
  const int16_t ocorrencias = obrigatorio ? 1 : 0;
  std::unique_ptr<TOrvoXmlNode> elemento;
  if (n >= 1 && n <= 11) {
    if (completarComZeros && n != 11) {
      doc = completar_zeros_ate(doc, 11);
      n = 11;
    }
    elemento = GerarCampo(tcStr, IDCPF, "CPF", 0, 11, ocorrencias, doc, "", true, "");
    if (!foundation::ErroDoCPF(doc).empty()) RegistrarAlerta(IDCPF, "CPF", "CPF", kMsgConteudoInvalido);
  } else {
    if (completarComZeros && n != 14 && (obrigatorio || n > 0)) {
      doc = foundation::CompletarAEsquerda(doc, 14, U'0');
      n = 14;
    }
    elemento = GerarCampo(tcStr, IDCNPJ, "CNPJ", 0, 14, ocorrencias, doc, "", true, "");
    if (n > 0 && !foundation::ErroDoCNPJ(doc).empty()) RegistrarAlerta(IDCNPJ, "CNPJ", "CNPJ", kMsgConteudoInvalido);
  }
  if (n != 0 && n != 11 && n != 14) {
    RegistrarAlerta(std::string(IDCNPJ) + "-" + std::string(IDCPF), "CNPJ-CPF", "CNPJ/CPF", kMsgConteudoInvalido);
  }
  return elemento;
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::IncluirCNPJSeBrasil(std::string_view ID, std::string_view CNPJ,
                                                                  int codigoPais, bool obrigatorio) {
  using enum TOrvoTipoCampo;
  if (codigoPais != 1058) return GerarCampo(tcStr, ID, "CNPJ", 0, 0, 1, "", "", true, "");
  const std::string cnpj = foundation::AlfanumericoMaiusculo(rtl::Trim(CNPJ));
  auto elemento = GerarCampo(tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, cnpj, "CNPJ(MF)", true, "");
  if (!foundation::ErroDoCNPJ(cnpj).empty()) RegistrarAlerta(ID, "CNPJ", "CNPJ(MF)", kMsgConteudoInvalido);
  return elemento;
}

void TOrvoXmlWriter::RegistrarAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                                     std::string_view Alerta) {
  if (rtl::TrimView(Alerta).empty()) return;
  // The writer builds each element before its group exists, so the element itself is the level an
  // alert can name: "%TAGNIVEL%" becomes "<tag>" rather than reaching the user as a bare placeholder.
  const std::string nivel = "<" + std::string(TAG) + ">";
  ListaDeAlertas.Add(preencher_alerta(Opcoes().FormatoAlerta, &nivel, ID, TAG, Alerta, Descricao));
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlWriter::MontarAssinatura(const TSignature& Signature) {
  auto signature = Document().CreateElement("Signature", kXmlDsigNamespace);
  TOrvoXmlNode* signedInfo = signature->AddChild("SignedInfo");
  signedInfo->AddChild("CanonicalizationMethod")->SetAttribute("Algorithm", kC14N);
  signedInfo->AddChild("SignatureMethod")->SetAttribute("Algorithm", kRsaSha1);
  TOrvoXmlNode* reference = signedInfo->AddChild("Reference");
  reference->SetAttribute("URI", Signature.URI);
  TOrvoXmlNode* transforms = reference->AddChild("Transforms");
  transforms->AddChild("Transform")->SetAttribute("Algorithm", kEnvelopedSignature);
  transforms->AddChild("Transform")->SetAttribute("Algorithm", kC14N);
  reference->AddChild("DigestMethod")->SetAttribute("Algorithm", kSha1);
  reference->AddChild("DigestValue")->SetContent(Signature.DigestValue);
  signature->AddChild("SignatureValue")->SetContent(Signature.SignatureValue);
  signature->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(
      Signature.X509Certificate);
  return signature;
}

void TOrvoXmlWriter::MarcarGrupoAssinado(TOrvoXmlNode* documento, TOrvoXmlNode* assinado) {
  FNoDoDocumento = assinado ? documento : nullptr;
  FGrupoAssinado = documento ? assinado : nullptr;
  FAlertasAteOGrupoAssinado = ListaDeAlertas.Count();
}

namespace {

// Removes the children of `pai` that follow `filho`; false when `filho` is not one of them.
bool RemoverSeguintes(TOrvoXmlNode& pai, const TOrvoXmlNode* filho) {
  TOrvoXMLNodeList& filhos = pai.Childrens();
  int posicao = filhos.Count() - 1;
  while (posicao >= 0 && filhos.Item(posicao) != filho) --posicao;
  if (posicao < 0) return false;
  while (filhos.Count() > posicao + 1) filhos.Remove(filhos.Item(filhos.Count() - 1));
  return true;
}

}  // namespace

TOrvoXmlNode* TOrvoXmlWriter::VoltarAoGrupoAssinado() {
  TOrvoXmlNode* raiz = Document().Root();
  if (!FNoDoDocumento || !raiz) return nullptr;
  // The document's element is the root, or the processed wrapper's child.
  if (raiz != FNoDoDocumento && !RemoverSeguintes(*raiz, FNoDoDocumento)) return nullptr;
  if (!RemoverSeguintes(*FNoDoDocumento, FGrupoAssinado)) return nullptr;
  while (ListaDeAlertas.Count() > FAlertasAteOGrupoAssinado) ListaDeAlertas.Delete(ListaDeAlertas.Count() - 1);
  return FNoDoDocumento;
}

void TOrvoXmlWriter::GerarXmlAposAssinatura() {
  TOrvoXmlNode* documento = VoltarAoGrupoAssinado();
  if (!documento || (Document().Root() != documento) != DocumentoProcessado()) {
    GerarXml();
    return;
  }
  GerarGruposAposOAssinado(*documento);
}

}  // namespace orvo::dfe
