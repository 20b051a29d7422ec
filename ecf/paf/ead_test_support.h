// ecf/paf/ead_test_support.h — one 1024-bit RSA key pair per test program, made by the openssl
// program, for the tests that sign and verify EAD records.
#pragma once
#include <string>

#include "tests/support/test_support.h"

namespace orvo::ecf::testing {

struct ParDeChavesRSA {
  orvo::testing::TempDir pasta;
  std::string privada, publica;
  std::string Caminho(const std::string& nome) const { return (pasta.path() / nome).string(); }
  ParDeChavesRSA() {
    const std::string p = Caminho("priv.pem"), q = Caminho("pub.pem");
    orvo::testing::RunCommand("openssl genrsa -traditional -out '" + p + "' 1024 2>/dev/null");
    orvo::testing::RunCommand("openssl rsa -in '" + p + "' -pubout -out '" + q + "' 2>/dev/null");
    privada = orvo::testing::ReadFileBytes(p);
    publica = orvo::testing::ReadFileBytes(q);
  }
};

inline const ParDeChavesRSA& ChavesDeTeste() {
  static const ParDeChavesRSA chaves;
  return chaves;
}

}  // namespace orvo::ecf::testing
