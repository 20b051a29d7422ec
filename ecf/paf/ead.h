// ecf/paf/ead.h — the EAD record of the PAF files: the RSA signature (1024-bit key, PKCS #1
// v1.5) of the MD5 of everything before it, "EAD" and 256 hexadecimal digits as the file's last
// line; and around it digests and signatures of bytes, lists and files, key pairs, and the public
// key's forms (PEM, the eECFc XML of modulus and exponent, OpenSSH, PKCS#12). Keys come from the
// application's events for each operation and are freed after it; none is built in.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/openssl/handles.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

class EOrvoEADException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

enum TOrvoEADDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TOrvoEADDgstOutput { outHexa, outBase64, outBinary };

using TOrvoEADGetChave = std::function<void(std::string& Chave)>;
using TOrvoEADOnProgress = std::function<void(int64_t PosByte, int64_t TotalSize)>;
using TOrvoEADCalc = std::function<void(const std::string& Arquivo)>;

// The name under which the library looks the digest up ("md5", "sha256"...).
const char* NomeDigest(TOrvoEADDgst Digest);

class TOrvoEAD : public foundation::TOrvoComponent {
 public:
  explicit TOrvoEAD(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoEAD() override;

  TOrvoEADGetChave OnGetChavePrivada;
  TOrvoEADGetChave OnGetChavePublica;
  TOrvoEADOnProgress OnProgress;
  // Where each acceptance of a maker's signature (the digest found inside the raw RSA block) is
  // noted; empty, no note.
  std::string ArqLOG;

  int32_t BufferSize() const { return FBufferSize; }
  // Below 1024 is stored as 1024.
  void SetBufferSize(int32_t AValue);

  std::string CalcularHash(std::string_view AString, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType);
  std::string CalcularHash(const rtl::TStringList& AStringList, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType);
  std::string CalcularHashArquivo(const std::string& NomeArquivo, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType);
  std::string CalcularAssinatura(std::string_view AString, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType);
  std::string CalcularAssinatura(const rtl::TStringList& AStringList, TOrvoEADDgst Digest,
                                 TOrvoEADDgstOutput OutputType);
  std::string CalcularAssinaturaArquivo(const std::string& NomeArquivo, TOrvoEADDgst Digest,
                                        TOrvoEADDgstOutput OutputType);
  bool VerificarAssinatura(std::string_view AString, std::string_view Assinatura, TOrvoEADDgst Digest);
  bool VerificarAssinatura(const rtl::TStringList& AStringList, std::string_view Assinatura, TOrvoEADDgst Digest);

  std::string CalcularEAD(std::string_view AString);
  std::string CalcularEAD(const rtl::TStringList& AStringList);
  std::string CalcularEADArquivo(const std::string& NomeArquivo);
  // Appends CR LF when the file does not end in LF, then "EAD" and the signature's digits
  // (no line break after them); returns that record.
  std::string AssinarArquivoComEAD(const std::string& NomeArquivo, bool RemoveEADSeExistir);
  // The record at the end, upper-cased, with the CR and LF bytes after it; empty when none.
  std::string LeEAD(std::string_view AConteudo) const;
  std::string LeEADArquivo(const std::string& NomeArquivo);
  // Cuts the record and the line breaks after it off the content; returns what LeEAD found.
  std::string RemoveEAD(std::string& AConteudo) const;
  std::string RemoveEADArquivo(const std::string& NomeArquivo);
  // True, or EOrvoEADException: a record never verifies as false. An empty EAD is read from the
  // content's end.
  bool VerificarEAD(std::string_view AConteudo, std::string_view EAD = {});
  // The last line is the record: it is taken out of the caller's list.
  bool VerificarEAD(rtl::TStringList& AStringList);
  bool VerificarEADArquivo(const std::string& NomeArquivo);

  void GerarChaves(std::string& AChavePublica, std::string& AChavePrivada);
  void LerChavesPFX(std::string_view ADadosPFX, const std::string& Senha, std::string& AChavePublica,
                    std::string& AChavePrivada);
  void LerChavesArquivoPFX(const std::string& AArquivoPFX, const std::string& Senha, std::string& AChavePublica,
                           std::string& AChavePrivada);
  void CalcularModuloeExpoente(std::string& Modulo, std::string& Expoente);
  std::string CalcularChavePublica();
  std::string GerarXMLeECFc(const std::string& NomeSwHouse);
  bool GerarXMLeECFc(const std::string& NomeSwHouse, const std::string& Diretorio);
  std::string ConverteXMLeECFcParaOpenSSL(const std::string& ArquivoXML);
  std::string ConverteChavePublicaParaOpenSSH();
  std::string ConverterChavePublicaDeOpenSSH(const std::string& AChavePublicaOpenSSH);
  std::string MD5FromFile(const std::string& APathArquivo);
  std::string MD5FromString(const std::string& AString);
  bool OpenSSL_OldVersion();
  std::string OpenSSL_Version();

 private:
  // A digest context fed with the bytes in chunks of BufferSize, telling OnProgress.
  openssl::MdCtxPtr Digerir(std::string_view dados, TOrvoEADDgst Digest);
  std::string Processar(std::string_view dados, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType, bool assinar);
  void LerChavePrivada();
  void LerChavePublica();
  void LerChaveTexto(const std::string& texto, bool privada);
  void LerChaveXML(const std::string& xml);
  void ChaveDeModuloEExpoente(const std::string& modulo, const std::string& expoente);
  std::string PemPublica() const;

  openssl::KeyPtr FChave;
  int32_t FBufferSize = 32768;
  std::string FVersao;
};

}  // namespace orvo::ecf
