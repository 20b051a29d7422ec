// dfe/xml/xml_writer.h — the base of the newer XML writers of every document family. A
// family writer builds its tree in GerarXml, one typed field at a time through GerarCampo,
// which formats the value by its field type, checks its size and presence against the
// layout's limits and returns the element for the writer to append. The writer never stops
// on a bad value: every breach becomes an alert text in ListaDeAlertas, and the document
// component decides what to do with them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

// The default alert template; the writer base fills "%TAGNIVEL%" with the element's own tag.
inline constexpr std::string_view kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

// Alert messages of the field checks.
inline constexpr std::string_view kMsgNenhumValor = "Nenhum valor informado";
inline constexpr std::string_view kMsgTamanhoMenor = "Tamanho menor que o mínimo permitido";
inline constexpr std::string_view kMsgTamanhoMaior = "Tamanho maior que o máximo permitido";
inline constexpr std::string_view kMsgConteudoInvalido = "Conteúdo inválido";
inline constexpr std::string_view kMsgCasasDecimais = "Numero máximo de casas decimais permitidas";

// Writer options; families derive their own option classes from it.
class TOrvoXmlWriterOptions {
 public:
  virtual ~TOrvoXmlWriterOptions() = default;
  char32_t DecimalChar = U'.';
  bool SomenteValidar = false;  // check and record alerts only; GerarCampo creates no element
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool IdentarXML = false;  // carried for the family writers
  bool SuprimirDecimais = false;  // whole decimals as integers; the separator not counted
  std::string FormatoAlerta = std::string(kFormatoAlertaPadrao);
  std::string QuebraLinha = ";";
};

class TOrvoXmlWriter {
 public:
  // The output document has no root and serialises without a declaration, empty elements
  // with a start and an end tag. It is made when first asked for: the monitor makes its
  // components' writers at start, and most are never used.
  TOrvoXmlWriter();
  virtual ~TOrvoXmlWriter();
  TOrvoXmlWriter(const TOrvoXmlWriter&) = delete;
  TOrvoXmlWriter& operator=(const TOrvoXmlWriter&) = delete;

  rtl::TStringList ListaDeAlertas;
  TOrvoXmlDocument& Document() { return FDocument ? *FDocument : CriarDocumento(); }
  // The options, made by CriarOpcoes on first use.
  TOrvoXmlWriterOptions& Opcoes();
  // When set, every element NovoElemento makes is named PrefixoPadrao + ":" + name.
  std::string PrefixoPadrao;

  // A detached element of the output document.
  virtual std::unique_ptr<TOrvoXmlNode> NovoElemento(std::string_view AName, std::string_view ANamespace = "",
                                                     std::string_view APrefix = "");
  // One field: formatted by type, checked (alerts recorded), and returned as a detached
  // element; null when the field is left out (negative occurrence, optional and empty, or
  // SomenteValidar). Atributo is "name=value", set on the element.
  // With CamposEmTexto, a field without an attribute comes as its markup (CreateMarcacao), which
  // a group it is appended to writes out as the element would be.
  virtual std::unique_ptr<TOrvoXmlNode> GerarCampo(TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                                                   int16_t min, int16_t max, int16_t ocorrencias,
                                                   const rtl::Variant& valor, std::string_view Descricao = "",
                                                   bool ParseTextoXML = true, std::string_view Atributo = "");
  // The field GerarCampo makes, appended to AGrupo; with CamposEmTexto its markup goes straight
  // into the group's text, no node made for it.
  void AnexarCampo(TOrvoXmlNode& AGrupo, TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                   int16_t min, int16_t max, int16_t ocorrencias, const rtl::Variant& valor,
                   std::string_view Descricao = "");
  // The fields written as their markup, text the group holds, instead of an element and its text
  // node each: the document's text is byte for byte the same, and a batch of documents is written
  // in a fraction of the time. For a writer whose document is only serialised: its fields are no
  // elements in the tree (the groups are), so nothing may look them up or change them after. A
  // field with an attribute or a CDATA section, an empty one where the document writes empty
  // elements as one tag, and every field of a document to be indented (its save options as they
  // stand when the field is written) stay elements.
  bool CamposEmTexto = false;
  // For a writer that writes its groups as text (CamposEmTexto, the document not indented): the
  // field AnexarCampo would append, its markup appended to ATexto instead, its alerts recorded;
  // nothing appended when the field is left out. False, ATexto as it was, when the field cannot
  // be markup (see CabeComoMarcacao): the writer then makes the document as a tree.
  bool AnexarCampoAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                          int16_t min, int16_t max, int16_t ocorrencias, const rtl::Variant& valor,
                          std::string_view Descricao = "");
  // A text field (tcStr) as AnexarCampoAoTexto writes it: a value that needs no treatment and
  // raises no alert (printable ASCII, single-spaced, trimmed, within its sizes) has its markup
  // written at once; any other goes through AnexarCampoAoTexto.
  bool AnexarTextoAoTexto(std::string& ATexto, std::string_view ID, std::string_view TAG, int16_t min, int16_t max,
                          int16_t ocorrencias, std::string_view valor, std::string_view Descricao = "");
  // A decimal field (tcDe2 ... tcDe10) of a number as AnexarCampoAoTexto writes it: a number
  // with no more decimals than the field takes and within its sizes has its markup written at
  // once; any other goes through AnexarCampoAoTexto.
  bool AnexarDecimalAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                            int16_t min, int16_t max, int16_t ocorrencias, double valor,
                            std::string_view Descricao = "");
  // An integer field (tcInt, tcInt64) of a number as AnexarCampoAoTexto writes it: a number from
  // 0 to 2^31 - 1 that fits its size, zeros filled in up to the least, has its markup written at
  // once; any other goes through AnexarCampoAoTexto.
  bool AnexarInteiroAoTexto(std::string& ATexto, TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                            int16_t min, int16_t max, int16_t ocorrencias, int64_t valor,
                            std::string_view Descricao = "");
  // "<prefix:name>" / "</prefix:name>" of a group written as text, the name as NovoElemento makes it.
  void AbrirGrupoNoTexto(std::string& ATexto, std::string_view ANome) const;
  void FecharGrupoNoTexto(std::string& ATexto, std::string_view ANome) const;
  virtual std::unique_ptr<TOrvoXmlWriterOptions> CriarOpcoes() = 0;
  // The line-break text a field's text has its line breaks made (TratarTextoXml): the option's.
  virtual std::string_view QuebraLinhaDosCampos();
  virtual bool GerarXml() = 0;
  // Writes again, in the document GerarXml made, only what follows the signed element (the
  // supplement, the signature from the model's values, the processed wrapper's protocol): the
  // signing changes nothing inside the signed element, so the document is what GerarXml would
  // make now, without writing every item again. Without such a document, or when the document
  // became processed or unprocessed since, the whole of it (GerarXml).
  void GerarXmlAposAssinatura();

  // The CPF (up to 11 letters and digits) or CNPJ field of a party.
  std::unique_ptr<TOrvoXmlNode> IncluirCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF,
                                               std::string_view documento, bool obrigatorio,
                                               bool completarComZeros);
  // The CNPJ of a party that may be abroad: checked for Brazil (1058), empty elsewhere.
  std::unique_ptr<TOrvoXmlNode> IncluirCNPJSeBrasil(std::string_view ID, std::string_view CNPJ, int codigoPais,
                                                    bool obrigatorio);
  // Formats one alert from the template; nothing for an empty alert.
  void RegistrarAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta);
  // The detached Signature element (C14N 1.0, RSA-SHA1, SHA-1) holding the signature's values.
  std::unique_ptr<TOrvoXmlNode> MontarAssinatura(const TSignature& Signature);
  // The file name of the generated document; empty in the base.
  virtual std::string ObterNomeArquivo() { return {}; }

 protected:
  // Marks, in the document GerarXml is making, the signed element just appended to the
  // document's own element (`documento`), with the alerts recorded up to it; null forgets the
  // mark (at the start of every GerarXml). What follows that element there (the supplement,
  // the signature) and in the processed wrapper (the protocol) is all that changes when the
  // document is signed.
  void MarcarGrupoAssinado(TOrvoXmlNode* documento, TOrvoXmlNode* assinado);
  // Takes the document GerarXml made back to its marked signed element: what followed it in the
  // document's element and in the processed wrapper is removed, and the alerts recorded after
  // it; answers the document's element, or null when no mark stands (then the whole document
  // must be written).
  TOrvoXmlNode* VoltarAoGrupoAssinado();
  // Whether the model is of a processed document (written inside its wrapper with the protocol).
  virtual bool DocumentoProcessado() const { return false; }
  // Writes what follows the signed element: in `documento`, the document's element, and in the
  // processed wrapper.
  virtual void GerarGruposAposOAssinado(TOrvoXmlNode& documento) { static_cast<void>(documento); }

 private:
  TOrvoXmlDocument& CriarDocumento();
  // A field formatted, checked (its alerts recorded) and its text made: its tag, its text,
  // whether it is empty and whether it is plain. False when the field is left out (negative occurrence, optional and
  // empty, or SomenteValidar).
  struct TCampoPreparado {
    std::string_view tag;
    std::string texto;
    bool vazio = false;
    bool simples = false;  // empty, or printable ASCII (TextoXmlJaTratado)
  };
  bool PrepararCampo(TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min, int16_t max,
                     int16_t ocorrencias, const rtl::Variant& valor, std::string_view Descricao, bool ParseTextoXML,
                     TCampoPreparado& ACampo);
  // Whether the prepared field is written as its markup (CamposEmTexto, and the markup writes out
  // what the element would).
  bool CabeComoMarcacao(const TCampoPreparado& ACampo);
  // "<tag>value</tag>", the name as NovoElemento makes it, the value escaped as a text is; valid
  // until the next field.
  std::string_view MontarMarcacao(const TCampoPreparado& ACampo);
  // The same markup appended to ATexto.
  void AnexarMarcacaoAoTexto(std::string& ATexto, std::string_view ATag, std::string_view AValor) const;
  // The field's element: its text, and the attribute ("name=value") when not empty.
  std::unique_ptr<TOrvoXmlNode> ElementoDoCampo(const TCampoPreparado& ACampo, std::string_view Atributo);

  TCampoPreparado FCampo;  // the field being written, its text's room kept from field to field
  std::string FMarcacao;   // room for the markup being put together, likewise

  std::unique_ptr<TOrvoXmlDocument> FDocument;
  std::unique_ptr<TOrvoXmlWriterOptions> FOpcoes;
  TOrvoXmlNode* FNoDoDocumento = nullptr;
  TOrvoXmlNode* FGrupoAssinado = nullptr;
  int FAlertasAteOGrupoAssinado = 0;
};

}  // namespace orvo::dfe
