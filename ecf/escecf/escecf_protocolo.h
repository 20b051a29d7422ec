// ecf/escecf/escecf_protocolo.h — the ESC/ECF standard protocol of fiscal printers: the command
// object and its SOH frame (sequence, command, extension, length, "|"-joined parameters, byte
// sum), the four status bytes, the reply object decoding data blocks and short status answers,
// and the texts of the error categories and their reasons.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

inline constexpr char kEscECF_SOH = '\x01';
inline constexpr char kEscECF_ENQ = '\x05';
inline constexpr char kEscECF_ACK = '\x06';
inline constexpr char kEscECF_DC1 = '\x11';
inline constexpr char kEscECF_NAK = '\x15';
inline constexpr char kEscECF_SYN = '\x16';
// DATA of a frame is cut to this many bytes.
inline constexpr size_t kEscECFMaxDados = 512;

// The command being prepared; the driver keeps one and reuses it for every command.
class TOrvoECFEscECFComando {
 public:
  uint8_t CMD() const { return fsCMD; }
  // Every command starts here: the extension, the time-out and the parameters are cleared.
  void SetCMD(uint8_t AValue);
  uint8_t EXT = 0;
  uint8_t SEQ = 0;
  // Minimum time-out of this command in seconds; 0 = the driver's own.
  int32_t TimeOut = 0;
  rtl::TStringList& Params() { return fsParams; }
  const rtl::TStringList& Params() const { return fsParams; }

  // Bytes below 32 and above 127 kept as "\xNN"; trailing bytes below 33 removed.
  void AddParamString(const std::string& AString);
  void AddParamInteger(int64_t AInteger);
  // The value times 10^Decimais, truncated after rounding to 9 decimals.
  void AddParamDouble(int32_t Decimais, double AValue);
  // 'D': "ddmmyyyy"; 'H' or 'T': "hhnnss"; otherwise "ddmmyyyyhhnnss"; then FlagHV.
  void AddParamDateTime(char Tipo, rtl::TDateTime AValue, const std::string& FlagHV = "");

  // SOH, SEQ, CMD, EXT, LEN (LSB first), DATA (each parameter followed by "|", cut to 512
  // bytes), CHK (sum of the bytes after SOH, mod 256). CMD 255 needs an extension.
  std::string Comando() const;

 private:
  uint8_t fsCMD = 0;
  rtl::TStringList fsParams;
};

// The four status bytes of a reply: ECF, Fisco, SPR, Fabricante.
class TOrvoECFEscECFRET {
 public:
  uint8_t ECF = 0, Fisco = 0, SPR = 0, Fabricante = 0;
  const std::string& RET() const { return fsRET; }
  // Fewer than 4 bytes are refused.
  void SetRET(const std::string& AValue);
  void Clear();

 private:
  std::string fsRET;
};

// The decoded reply; the fields of every block of one command accumulate in Params.
class TOrvoECFEscECFResposta {
 public:
  TOrvoECFEscECFResposta() { Clear(true); }
  void Clear(bool ClearParams);
  const std::string& Resposta() const { return fsResposta; }
  // Decodes a data block (the sum checked) or a 6-byte DC1/NAK status answer.
  void SetResposta(const std::string& AValue);
  rtl::TStringList& Params() { return fsParams; }
  const rtl::TStringList& Params() const { return fsParams; }
  // Field i (from 0), or an empty text past the last.
  std::string Param(int i) const { return i >= 0 && i < fsParams.Count() ? fsParams[i] : std::string(); }
  const TOrvoECFEscECFRET& RET() const { return fsRET; }
  TOrvoECFEscECFRET& RET() { return fsRET; }
  uint8_t SEQ = 5, CMD = 0, EXT = 0, CAT = 0;
  int32_t TBR = 0;
  std::string BRS;
  uint8_t CHK = 0;

 private:
  std::string fsResposta;
  rtl::TStringList fsParams;
  TOrvoECFEscECFRET fsRET;
};

// Which maker's table names the reasons of category 16.
enum class TOrvoECFEscECFMarca { Outra, Epson, Daruma, Bematech };

// "Categoria: " + CAT + "-" + its text + CR LF + "Motivo: " + RET.ECF (+ "-" + reason).
std::string DescricaoErroEscECF(uint8_t CAT, const TOrvoECFEscECFRET& RET, TOrvoECFEscECFMarca Marca);

}  // namespace orvo::ecf
