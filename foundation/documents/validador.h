// foundation/documents/validador.h — whether a Brazilian document number or code is valid and,
// when it is not, why, in a message for the user: CPF, CNPJ (alphanumeric too), state
// registration, postal code, PIS, GTIN, health card and the others of TOrvoValTipoDocto.
//
// Most callers use the free routines (ErroDoCPF, ErroDoCNPJ, ErroDaInscricaoEstadual,
// ErroDoGTIN, ErroDoCNPJouCPF...), which return the message, empty when the document is
// valid. They run in the business-rule checks of every document, so a valid document of the
// usual kinds costs no allocation beyond the returned text.
#pragma once
#include "foundation/base.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/documents/calc_digito.h"

namespace orvo::foundation {

enum class TOrvoValTipoDocto {
  docCPF,
  docCNPJ,
  docUF,
  docInscEst,
  docNumCheque,
  docPIS,
  docCEP,
  docCartaoCredito,
  docSuframa,
  docGTIN,
  docRenavam,
  docEmail,
  docCNH,
  docPrefixoGTIN,
  docCAEPF,
  docPlacaMercosul,
  docCNS
};
using enum TOrvoValTipoDocto;

// Called with the message of an invalid document.
using TOrvoValidadorMsg = std::function<void(const std::string& Mensagem)>;

// Validates one kind of document at a time. Documento is the document as typed; Complemento
// the state (UF) of a state registration or a postal code.
class TOrvoValidador : public TOrvoComponent {
 public:
  explicit TOrvoValidador(TOrvoComponent* AOwner = nullptr);
  ~TOrvoValidador() override;

  TOrvoValTipoDocto TipoDocto = docCPF;

  const std::string& Documento() const { return FDocumento; }
  // A different text is stored, MsgErro becomes "Função Validar não foi chamada" and
  // DoctoValidado is recomputed.
  void SetDocumento(std::string_view valor);

  std::string Complemento;
  // The invalid-digit messages end with the digit the document should have.
  bool ExibeDigitoCorreto = false;
  // Characters dropped from the document before it is validated.
  std::string IgnorarChar = "./-";
  // Left-fill the document with "0" to the length of its kind (or cut it to that length).
  bool AjustarTamanho = false;
  bool PermiteVazio = false;
  // Raise std::runtime_error with the message when the document is invalid (after OnMsgErro).
  bool RaiseExcept = false;
  TOrvoValidadorMsg OnMsgErro;

  // The document as the last validation worked on it: without the ignored characters,
  // upper-cased, trimmed, and filled where the kind fills.
  const std::string& DoctoValidado() const { return FDoctoValidado; }
  // The last message; empty when the document was valid.
  const std::string& MsgErro() const { return FMsgErro; }
  // The check digit or digits the last validation computed; empty for kinds without one.
  const std::string& DigitoCalculado() const { return FDigitoCalculado; }
  TOrvoCalcDigito& Modulo() { return *FModulo; }

  bool Validar();
  // The document (as normalised) in the display mask of its kind; it is not validated.
  std::string Formatar() const;

 private:
  std::string FDocumento;
  std::string FDoctoValidado;
  std::string FMsgErro;
  std::string FDigitoCalculado;
  std::unique_ptr<TOrvoCalcDigito> FModulo;
};

// The message of the document of the kind (empty when valid), with the settings at their
// defaults; never raises for an invalid document.
std::string ErroDoDocumento(TOrvoValTipoDocto tipo, std::string_view documento, std::string_view complemento = "");
std::string ErroDoCPF(std::string_view documento);
std::string ErroDoCNPJ(std::string_view documento);
std::string ErroDaInscricaoEstadual(std::string_view inscricao, std::string_view uf);
std::string ErroDoGTIN(std::string_view codigo);
std::string ErroDoPrefixoGTIN(std::string_view codigo);
// One address, or several separated by ";", "," or "|" (the first of these that occurs); the
// message of the first invalid one.
std::string ErroDosEmails(std::string_view emails);
// A CNPJ when the document holds more than 11 ASCII letters and digits, else a CPF.
std::string ErroDoCNPJouCPF(std::string_view documento);
// The ASCII letters and digits of a valid CNPJ or CPF; empty when it is not valid.
std::string DocumentoValidoOuVazio(std::string_view documento);
// The modulo-11 check digit of the text with weights from `pesoInicial` to `pesoFinal`.
std::string DigitoModulo11(std::string_view texto, int32_t pesoInicial, int32_t pesoFinal);

}  // namespace orvo::foundation
