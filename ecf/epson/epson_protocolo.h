// ecf/epson/epson_protocolo.h — the Epson fiscal printers' command protocol: control bytes and
// escaping, the byte-sum checksum, the command object and its two encodings (the serial frame
// and the text line the maker's library takes), the reply object and its two decodings, and the
// table of the printers' return codes (also read by the ESC/ECF driver for Epson's codes).
#pragma once
#include <cstdint>
#include <string>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

inline constexpr char kEpsonSTX = '\x02';
inline constexpr char kEpsonETX = '\x03';
inline constexpr char kEpsonACK = '\x06';
inline constexpr char kEpsonNAK = '\x15';
inline constexpr char kEpsonESC = '\x1B';
inline constexpr char kEpsonFS = '\x1C';

// Every byte 02h, 03h and 1Ah to 1Fh preceded by ESC; the rest unchanged.
std::string EscaparEpson(const std::string& bytes);
// Drops an ESC that is not the last byte and is followed by one of the escaped bytes.
std::string DesescaparEpson(const std::string& bytes);
// The byte sum, low 16 bits, as four upper-case hexadecimal digits.
std::string ChecksumEpson(const std::string& bytes);
// The text of a return code (group and code bytes): 00 00 empties it; a code outside the
// table leaves the text as it was.
void DescricaoErroEpson(uint8_t grupo, uint8_t codigo, std::string& texto);
// How many codes the table knows, and the key (group × 256 + code) of the i-th one.
int QuantidadeErrosEpson();
uint16_t ChaveErroEpson(int i);

class TOrvoECFEpsonComando {
 public:
  // Advances the sequence byte (255 is followed by 129), then takes the code: 4 hexadecimal
  // digits or 2 raw bytes; clears the fields, the extension (00 00) and the time-out.
  void SetComando(const std::string& AValue);
  void SetExtensao(const std::string& AValue);
  int32_t TimeOut = 0;
  uint8_t Seq() const { return FSeq; }
  const rtl::TStringList& Params() const { return FParams; }

  void AddParamString(const std::string& AString);
  void AddParamInteger(int32_t AInteger);
  // The value times 10^decimals, rounded half to even, in decimal digits without separator.
  void AddParamDouble(int32_t Decimais, double ADouble);
  void AddParamBool(bool ABool);
  // 'H' or 'T': "hhnnss"; any other kind: "ddmmyyyy".
  void AddParamDateTime(char Tipo, rtl::TDateTime ADateTime);

  // STX, seq, code, FS, extension, FS and each field, ETX, checksum.
  std::string FrameEnvio() const;
  // "CCCC|EEEE|field|field…" with "|" inside a field written "/".
  std::string FrameEnvioDLL() const;

 private:
  std::string FComando = std::string(2, '\0');
  std::string FExtensao = std::string(2, '\0');
  rtl::TStringList FParams;
  uint8_t FSeq = 129;
};

class TOrvoECFEpsonResposta {
 public:
  // Whether a serial reply's checksum is checked (the driver's VerificaChecksum).
  explicit TOrvoECFEpsonResposta(const bool* verificaChecksum = nullptr) : FVerificaChecksum(verificaChecksum) {}
  const std::string& Resposta() const { return FResposta; }
  // Decodes a serial reply frame or a library reply text; empty clears everything.
  void SetResposta(const std::string& AValue);
  uint8_t Seq() const { return FSeq; }
  int32_t StatusPrinter() const { return FStatusPrinter; }
  int32_t StatusFiscal() const { return FStatusFiscal; }
  const std::string& Retorno() const { return FRetorno; }
  std::string DescRetorno() const;
  const rtl::TStringList& Params() const { return FParams; }
  const std::string& ChkSum() const { return FChkSum; }
  // Field i, or an empty text past the last.
  std::string Param(int i) const { return i >= 0 && i < FParams.Count() ? FParams[i] : std::string(); }

 private:
  void Limpar();
  void DecodificarDLL();
  const bool* FVerificaChecksum;
  std::string FResposta;
  uint8_t FSeq = 0;
  int32_t FStatusPrinter = 0;
  int32_t FStatusFiscal = 0;
  std::string FRetorno;
  rtl::TStringList FParams;
  std::string FChkSum;
};

}  // namespace orvo::ecf
