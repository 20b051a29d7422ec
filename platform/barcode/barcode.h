// platform/barcode/barcode.h — barcodes and 2D codes of the printed forms, encoded through zint.
//
// A symbol comes back as a grid of modules (dark or light); the report engine scales it onto the
// page, and forms that want a picture (one pixel per module) can paint the grid themselves.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::barcode {

// The symbologies the forms print.
enum class Symbology {
  Code128,           // sets A, B and C chosen per run of characters (text and digits)
  Code128C,          // digit pairs only: the 44-digit access keys
  Interleaved2of5,   // digit pairs only: the bank slip's bar code
  EAN,               // EAN-13 (12 or 13 digits) or EAN-8 (7 or 8 digits)
  QRCode,            // the text's UTF-8 bytes, without a byte-order mark
  PDF417,
};

// Data a symbology cannot carry (zint's reason in the message).
class EBarcodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An encoded symbol: `Rows` rows of `Columns` modules each, without quiet zones. Linear
// symbols have one row; `RowHeights` gives each row's height in module widths (linear
// symbols: 0, meaning "as tall as the place it is drawn in").
struct Symbol {
  int Columns = 0;
  int Rows = 0;
  std::vector<double> RowHeights;
  std::vector<bool> Dark;  // row-major, Rows * Columns
  bool Linear = true;

  bool Empty() const { return Columns == 0 || Rows == 0; }
  bool IsDark(int row, int column) const {
    return Dark[static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column)];
  }
  // Sum of the row heights in module widths (2D symbols); 0 for linear ones.
  double TotalHeight() const;
};

// True when the text is a non-empty run of digits of even length: what Code 128 subset C and
// Interleaved 2 of 5 encode. Other texts draw no bar code in those symbologies.
bool IsEvenDigitRun(std::string_view data);

// Encodes the data. Code128C and Interleaved2of5 give an empty symbol for data that is not an
// even run of digits (the form then shows no bar code); other data that the symbology cannot
// carry raises EBarcodeError. An empty text gives an empty symbol.
Symbol Encode(Symbology symbology, std::string_view data);

}  // namespace orvo::barcode
