// monitor/nfse/impressao_nfse_antiga_test_support.h — what the tests of the older component's
// DANFSe printing share: an ABRASF 2.04 NFS-e of a chosen provider municipality carrying its own
// service items and other information, a small BMP picture, and what pdfimages lists of a PDF.
#pragma once
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "nfse_legacy/danfse/pnfs_danfse_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// NFS-e 88 series K of the DANFSe tests ("88K" its identifier), its provider in the municipality
// given, with other information of its own ("Texto do XML").
inline std::string NFSeDoMunicipio(const std::string& municipio) {
  orvo::nfse_legacy::teste_danfse::NotaDoDANFSe nota;
  nota.outrasInformacoes = "Texto do XML";
  std::string xml = orvo::nfse_legacy::teste_danfse::NFSeAbrasf2(nota);
  const std::string endereco = "<CodigoMunicipio>4209102</CodigoMunicipio><Uf>SC</Uf><Cep>89201000</Cep>";
  xml.replace(xml.find(endereco), endereco.size(),
              "<CodigoMunicipio>" + municipio + "</CodigoMunicipio><Uf>SP</Uf><Cep>89201000</Cep>");
  return xml;
}

// A 24-bit BMP of w x h pixels, all of one grey.
inline std::string BmpDeTeste(int w, int h) {
  const auto put = [](std::string& s, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const size_t linha = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  std::string s(54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  put(s, 2, static_cast<uint32_t>(54 + linha * h), 4);
  put(s, 10, 54, 4);
  put(s, 14, 40, 4);
  put(s, 18, static_cast<uint32_t>(w), 4);
  put(s, 22, static_cast<uint32_t>(h), 4);
  put(s, 26, 1, 2);
  put(s, 28, 24, 2);
  return s + std::string(linha * h, '\x80');
}

// pdfimages' list of the pictures of a PDF file (one line per picture after its two header lines).
inline std::string ImagensDoPDF(const std::filesystem::path& pdf) {
  return orvo::testing::CommandOutput("pdfimages -list '" + pdf.string() + "'");
}

// Whether the list holds a picture of w x h pixels.
inline bool TemImagem(const std::string& lista, int w, int h) {
  for (const std::string& linha : orvo::testing::TextLines(lista)) {
    // page num type width height ...
    std::istringstream campos(linha);
    std::string pagina, num, tipo;
    int largura = 0, altura = 0;
    if (campos >> pagina >> num >> tipo >> largura >> altura && largura == w && altura == h) return true;
  }
  return false;
}

}  // namespace orvo::monitor::teste
