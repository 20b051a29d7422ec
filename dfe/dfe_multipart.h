// dfe/dfe_multipart.h — the multipart form bodies some municipal services take instead of a SOAP
// envelope: a file part alone, or the "login"/"senha" fields followed by the file part "f1". Both
// NFS-e components post them, byte for byte alike, so they are built here once.
//
// Lines end in CR LF; field and file names go in double quotes (an inner double quote doubled).
// The bytes are the ones given: the caller converts the whole body to the code page its service
// reads.
#pragma once
#include <string>

namespace orvo::dfe {

// Eight upper-case hexadecimal digits of a number drawn below 2147483647 from the numeric random
// source (SortearNumero): the random part of a boundary.
std::string HexAleatorioMultipart();
// "multipart/form-data; boundary=" + the boundary in double quotes.
std::string MimeMultipart(const std::string& ABound);
// One file part holding the message, declared as Windows-1252 text, and the closing line.
std::string CorpoMultipartArquivo(const std::string& ABound, const std::string& AArquivo, const std::string& AMessage);
// The fields "login" and "senha", then the file part "f1" (named AArquivo, "Content-Type:
// text/xml") holding the message, and the closing line.
std::string CorpoMultipartLogin(const std::string& ABound, const std::string& AUsuario, const std::string& ASenha,
                                const std::string& AArquivo, const std::string& AMessage);

}  // namespace orvo::dfe
