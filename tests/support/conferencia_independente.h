// tests/support/conferencia_independente.h — what a city recomputes on its own side, never with
// the code under test, so one mistake cannot sit on both sides: digests and RSA-SHA1 signatures by
// the openssl command-line tool, and positional (fixed-width) text files checked line by line
// against the record tables of a test.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvo::testing {

// ---- Digests and signatures by the openssl tool ------------------------------------------------

enum class AlgoritmoResumo { MD5, SHA1, SHA256, SHA512 };
enum class FormaResumo { Hex, Base64 };  // lower-case hexadecimal; Base64 of the raw digest

// The digest of the bytes as the openssl tool computes it (texts the service hashes in
// Windows-1252 are converted by the caller first). Raises when the tool fails.
std::string ResumoPeloOpenssl(const std::string& bytes, AlgoritmoResumo algoritmo, FormaResumo forma);
// Empty when `recebido` is the digest of the bytes; else the finding, with both values.
std::string ConferirResumo(const std::string& bytes, AlgoritmoResumo algoritmo, FormaResumo forma,
                           const std::string& recebido);
// Empty when `assinatura` (raw bytes) is an RSA-SHA1 signature of the bytes under the public key
// of the certificate (PEM); else what the tool said.
std::string ConferirAssinaturaRsaSha1(const std::string& bytes, const std::string& assinatura,
                                      const std::filesystem::path& certificado);

// ---- Positional files ------------------------------------------------------------------------------

// A named slice of a line: 1-based position and width, both in characters.
struct CampoPosicional {
  std::string nome;
  int posicao = 1, largura = 0;
};

// One kind of record: recognised by the text at (posicaoTipo, valorTipo.size()), of a fixed width.
struct RegistroPosicional {
  std::string tipo;  // the record's code, as it appears in the line
  int posicaoTipo = 1;
  int largura = 0;
  std::vector<CampoPosicional> campos;
};

// One step of the record order: `tipo` between `minimo` and `maximo` times in a row.
struct OcorrenciaPosicional {
  std::string tipo;
  int minimo = 1, maximo = 1;
};

// The trailer's count and totals, recomputed from the records: `campoQuantidade` holds the number
// of lines whose record is one of `contados` (empty: every line of the file); each entry of
// `totais` (trailer field -> record type and field) the sum of that field over those records.
struct RodapePosicional {
  std::string tipo;
  std::string campoQuantidade;
  std::vector<std::string> contados;
  std::map<std::string, std::pair<std::string, std::string>> totais;
};

enum class MedidaDaLargura { Caracteres, Bytes };

struct LeiautePosicional {
  std::vector<RegistroPosicional> registros;
  std::vector<OcorrenciaPosicional> ordem;  // empty: any order
  std::vector<RodapePosicional> rodapes;
  bool windows1252 = true;  // the file's bytes (else UTF-8)
  MedidaDaLargura medida = MedidaDaLargura::Caracteres;
};

struct LinhaPosicional {
  int numero = 0;       // 1-based
  std::string tipo;     // the record's code (empty when none matched)
  std::string texto;    // UTF-8, without CR LF
  size_t caracteres = 0, bytes = 0;  // the line's length without CR LF
  std::map<std::string, std::string> campos;  // the named slices, UTF-8
};

struct ArquivoPosicional {
  std::vector<LinhaPosicional> linhas;
  std::vector<std::string> achados;  // each "line N: reason"
};

// The file read line by line against the layout: every line (the last too) ended by CR LF, each
// line's record recognised, its width, its slices, the record order and the trailers' count and
// totals. Whatever does not match is a finding naming the line.
ArquivoPosicional ConferirArquivoPosicional(const std::string& bytes, const LeiautePosicional& leiaute);

}  // namespace orvo::testing
