// platform/barcode/barcode.cpp — zint as the encoder; only the module grid is taken from it.
#include "platform/barcode/barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace orvo::barcode {
namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool module_is_set(const zint_symbol& s, int row, int column) {
  return ((s.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

int zint_symbology(Symbology symbology) {
  switch (symbology) {
    case Symbology::Code128:
    case Symbology::Code128C:
      return BARCODE_CODE128;
    case Symbology::Interleaved2of5:
      return BARCODE_C25INTER;
    case Symbology::EAN:
      return BARCODE_EANX;
    case Symbology::QRCode:
      return BARCODE_QRCODE;
    case Symbology::PDF417:
      return BARCODE_PDF417;
  }
  return BARCODE_CODE128;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Interleaved 2 of 5, drawn here: a slip's bar code is one on every print, and the encoder's
// symbol (some 30 KB cleared for each code) costs more than the code. Each digit is five
// elements, two of them wide (three modules; a narrow one is one); a pair of digits is the first
// one's bars interleaved with the second one's spaces, between the start (four narrow elements)
// and the stop (a wide bar, a narrow space, a narrow bar). `data` is an even run of digits, at
// most 90 of them as the encoder takes.
Symbol EncodeInterleaved2of5(std::string_view data) {
  if (data.size() > 90) throw EBarcodeError("Código de barras inválido: mais de 90 dígitos");
  static constexpr char kWide[10][5] = {{0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 1}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1},
                                        {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}};
  Symbol result;
  result.Linear = true;
  result.Rows = 1;
  std::vector<bool>& dark = result.Dark;
  dark.reserve(4 + data.size() / 2 * 18 + 5);
  const auto element = [&dark](bool bar, bool wide) { dark.insert(dark.end(), wide ? 3 : 1, bar); };
  for (int i = 0; i < 4; ++i) element(i % 2 == 0, false);
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const char* bars = kWide[data[i] - '0'];
    const char* spaces = kWide[data[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      element(true, bars[k] != 0);
      element(false, spaces[k] != 0);
    }
  }
  element(true, true);
  element(false, false);
  element(true, false);
  result.Columns = static_cast<int>(dark.size());
  result.RowHeights.push_back(0.0);
  return result;
}

}  // namespace

double Symbol::TotalHeight() const {
  double total = 0;
  for (double h : RowHeights) total += h;
  return total;
}

bool IsEvenDigitRun(std::string_view data) {
  return !data.empty() && data.size() % 2 == 0 &&
         std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Symbol Encode(Symbology symbology, std::string_view data) {
  Symbol result;
  if (symbology == Symbology::QRCode && data.substr(0, kUtf8Bom.size()) == kUtf8Bom)
    data.remove_prefix(kUtf8Bom.size());
  if (data.empty()) return result;
  if ((symbology == Symbology::Code128C || symbology == Symbology::Interleaved2of5) &&
      !IsEvenDigitRun(data))
    return result;
  if (symbology == Symbology::Interleaved2of5) return EncodeInterleaved2of5(data);

  std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
  if (!s) throw EBarcodeError("Sem memória para gerar o código de barras");
  s->symbology = zint_symbology(symbology);
  // QR codes and PDF417 carry the text's UTF-8 bytes as they are (no ECI designator); Code 128
  // carries Latin-1, to which zint converts the UTF-8 text (a character outside it is an error).
  s->input_mode = symbology == Symbology::Code128 ? UNICODE_MODE : DATA_MODE;
  if (symbology == Symbology::QRCode) s->option_1 = 2;  // error correction level M
  const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<int>(data.size()));
  if (rc >= ZINT_ERROR)
    throw EBarcodeError("Código de barras inválido: " + std::string(s->errtxt));

  result.Columns = s->width;
  result.Rows = s->rows;
  result.Linear = symbology != Symbology::QRCode && symbology != Symbology::PDF417;
  if (result.Linear) result.Rows = std::min(result.Rows, 1);
  result.Dark.resize(static_cast<size_t>(result.Rows) * static_cast<size_t>(result.Columns));
  for (int r = 0; r < result.Rows; ++r) {
    for (int c = 0; c < result.Columns; ++c)
      result.Dark[static_cast<size_t>(r) * static_cast<size_t>(result.Columns) + static_cast<size_t>(c)] =
          module_is_set(*s, r, c);
    // Matrix codes have square modules; PDF417 rows are three modules tall.
    double h = 0.0;
    if (!result.Linear) h = symbology == Symbology::PDF417 ? 3.0 : 1.0;
    result.RowHeights.push_back(h);
  }
  return result;
}

}  // namespace orvo::barcode
