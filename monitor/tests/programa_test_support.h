// monitor/tests/programa_test_support.h — what the tests of commands through the monitor
// program share: answers and logs as text, the text and page size of printed PDFs, the
// shared samples, and parameters in double quotes.
#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include "platform/rtl/code_pages.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

namespace fs = std::filesystem;

// An answer (or log) of the program as UTF-8 text, without the final line break.
inline std::string Texto(const std::string& cp1252) {
  std::string t = rtl::Cp1252ToUtf8(cp1252);
  if (t.ends_with("\r\n")) t.resize(t.size() - 2);
  return t;
}

// A parameter in double quotes, a double quote inside written twice.
inline std::string Aspas(const std::string& texto) {
  std::string r = "\"";
  for (char c : texto) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// A document of the shared samples of NF-e made by other systems.
inline std::string AmostraNFe(const std::string& caminho) {
  return (orvo::testing::SharedDataDir() / "samples" / "nfe" / caminho).string();
}

// The text of a PDF's pages as poppler lays it out.
inline std::string TextoDoPdf(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  return orvo::testing::RunCommand("pdftotext -layout '" + (dir / "d.pdf").string() + "' -").output;
}

// The barcodes and QR codes of a PDF's first page, one "TYPE:data" line each, as zbarimg reads
// them from a 300-dpi picture of the page.
inline std::string CodigosDoPdf(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  orvo::testing::RunCommand("pdftoppm -r 300 -f 1 -l 1 -singlefile -png '" + (dir / "d.pdf").string() + "' '" +
                            (dir / "p").string() + "'");
  return orvo::testing::RunCommand("zbarimg --quiet '" + (dir / "p.png").string() + "' 2>/dev/null").output;
}

// The width and height of a PDF's first page in points (A4: 595 by 842; an 80 mm receipt is
// about 227 wide).
inline std::pair<double, double> TamanhoDaPagina(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  const std::string info = orvo::testing::RunCommand("pdfinfo '" + (dir / "d.pdf").string() + "'").output;
  const size_t p = info.find("Page size:");
  if (p == std::string::npos) return {0, 0};
  const size_t x = info.find(" x ", p);
  return {std::stod(info.substr(p + 10)), x == std::string::npos ? 0 : std::stod(info.substr(x + 3))};
}
inline double LarguraDaPagina(const std::string& pdf) { return TamanhoDaPagina(pdf).first; }

}  // namespace orvo::monitor::teste
