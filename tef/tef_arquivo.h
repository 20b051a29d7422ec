// tef/tef_arquivo.h — the field-line files every payment manager talks in: one field per line,
// "NNN-SSS = value", keyed by the field number (three digits at least) and the line's sequence
// inside the field (exactly three digits). Requests, replies and the backups of approved
// payments are all held in a TOrvoTEFArquivo; values are turned into text by TOrvoInformacao
// (money as cents, dates as DDMMYYYY...). Files are Windows-1252 with CR LF line ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/rtl/string_list.h"

namespace orvo::tef {

// The root of every error of the card-payment component.
class EOrvoTEFErro : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
// A file that is missing, cannot be renamed or cannot be deleted.
class EOrvoTEFArquivo : public EOrvoTEFErro {
 public:
  using EOrvoTEFErro::EOrvoTEFErro;
};

// The bytes of a file a payment manager wrote (a reply, a status, a voucher), within the ceiling of
// every reply (foundation::kTamanhoMaximoDaResposta): a larger one is no reply of a manager and
// raises foundation::EOrvoInformacaoInvalida naming the file, as any reply that does not read; a
// missing one raises EOrvoTEFArquivo.
std::string LerArquivoDoGerenciador(const std::string& NomeArquivo);

// The key of a field line: the identifier zero-filled to three digits (four and more kept),
// "-", the sequence in exactly three digits (a longer one cut to its first three).
std::string MontarChaveDeCampo(int64_t Identificacao, int64_t Sequencia);

// One parsed line.
class TOrvoTEFLinha {
 public:
  TOrvoTEFLinha();
  virtual ~TOrvoTEFLinha() = default;

  virtual std::string Linha() const;
  virtual void SetLinha(std::string_view ALinha);

  int32_t Identificacao() const { return FIdentificacao; }
  int16_t Sequencia() const { return FSequencia; }
  std::string Chave() const;
  // Whether the line has a key of digits, "-" and three digits (a line with no key, or with a
  // garbled one, reads as field 0 or as another field than the one meant).
  bool ChaveLegivel() const { return FChaveLegivel; }
  foundation::TOrvoInformacao& Informacao() { return FOrvoTEFDLinhaInformacao; }
  const foundation::TOrvoInformacao& Informacao() const { return FOrvoTEFDLinhaInformacao; }

 private:
  int32_t FIdentificacao = 0;
  foundation::TOrvoInformacao FOrvoTEFDLinhaInformacao;
  std::string FLinha;
  int16_t FSequencia = 0;
  bool FChaveLegivel = false;
};

// The lines of one file, kept sorted by their text without regard to case; a line equal to one
// already held (case aside) is not added again.
class TOrvoTEFArquivo {
 public:
  TOrvoTEFArquivo();
  virtual ~TOrvoTEFArquivo() = default;
  TOrvoTEFArquivo(const TOrvoTEFArquivo&) = delete;
  TOrvoTEFArquivo& operator=(const TOrvoTEFArquivo&) = delete;

  void Clear() { FStringList.Clear(); }
  const rtl::TStringList& Conteudo() const { return FStringList; }
  // Replaces every line by those of the other file.
  void AssignConteudo(const TOrvoTEFArquivo& AOutro);
  int Count() const { return FStringList.Count(); }
  // The shared line object set to line Index (EListError outside the list).
  TOrvoTEFLinha& Linha(int Index) { return GetLinha(Index); }

  // Empties the lines and loads the file (a byte order mark chooses the coding, else
  // Windows-1252 unless it is well-formed UTF-8); a missing file raises EOrvoTEFArquivo
  // "Arquivo: <name> não encontrado".
  void LeArquivo(const std::string& NomeArquivo);
  // Writes the lines in Windows-1252, each with CR LF, replacing the file (never half-written);
  // with DoFlushToDisk the file reaches the disk before this returns. An empty content leaves
  // an existing file as it was.
  void GravarArquivo(const std::string& NomeArquivo, bool DoFlushToDisk = false) const;

  // Index of the first line that begins exactly (letter case counts) with Chave + " = "; -1.
  int AchaLinha(std::string_view Chave) const;
  int AchaLinha(int64_t Identificacao, int64_t Sequencia) const;

  // Removes the key's line; then, when the value is not empty, adds "<key> = <value>".
  virtual void GravaInformacao(std::string_view Chave, std::string_view Informacao);
  virtual void GravaInformacao(std::string_view Chave, const foundation::TOrvoInformacao& Informacao);
  virtual void GravaInformacao(int64_t Identificacao, int64_t Sequencia, std::string_view Informacao);
  virtual void GravaInformacao(int64_t Identificacao, int64_t Sequencia, const foundation::TOrvoInformacao& Informacao);
  virtual foundation::TOrvoInformacao& LeInformacao(int64_t Identificacao, int64_t Sequencia);
  virtual foundation::TOrvoInformacao& LeInformacao(std::string_view Chave);
  // The shared line object set to the key's line, or to "<key> =  " (a value of one blank)
  // when the file has none. The next read overwrites it.
  virtual TOrvoTEFLinha& LeLinha(int64_t Identificacao, int64_t Sequencia);
  virtual TOrvoTEFLinha& LeLinha(std::string_view Chave);

 private:
  TOrvoTEFLinha& GetLinha(int Index);

  rtl::TStringList FStringList;
  TOrvoTEFLinha FOrvoTEFDLinha;
};

// Numbered parameters: "name=value" lines whose names are plain decimal codes ("3", not "003").
class TOrvoTEFParametros : public rtl::TStringList {
 public:
  std::string ValueInfo(uint16_t AInfo) const { return Values(std::to_string(AInfo)); }
  void SetValueInfo(uint16_t AInfo, std::string_view AValor) { SetValues(std::to_string(AInfo), AValor); }
};

}  // namespace orvo::tef
