// nfse/providers/issbarueri/nfse_w_issbarueri.h — Barueri's RPS remittance file: fixed-width
// records of a text file (CR LF after every line), no XML.
//
// A note gives record 2 (the RPS, the service and the taker), one record 3 per withheld tax or
// other value, and in the layout "PMB004" record 4 (Simples Nacional, foreign trade, event,
// IBS/CBS classification) and record 5 (IBS/CBS complements and the recipient). The provider puts
// the header (record 1) before the notes' lines and the trailer (record 9) after them.
//
// Every record is described as a table of fields (position, width, padding, value) and its line is
// built from the table, so every record has the length the city checks whatever the note holds:
// widths count characters (an accented letter is one position and two bytes of UTF-8), text is
// right-padded with blanks, numbers left-padded with "0", a longer value is cut to its width.
// Amounts are written in whole cents (rounded), left-padded with "0" to 15.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The lengths of Barueri's records, in characters.
inline constexpr int kTamanhoRegistroBarueri1 = 25;
inline constexpr int kTamanhoRegistroBarueri2 = 1970;
inline constexpr int kTamanhoRegistroBarueri3 = 18;
inline constexpr int kTamanhoRegistroBarueri4 = 531;
inline constexpr int kTamanhoRegistroBarueri5 = 697;
inline constexpr int kTamanhoRegistroBarueri9 = 38;

// How a field is brought to its width.
enum class TPreenchimentoBarueri {
  pbTexto,         // right-padded with blanks
  pbNumero,        // left-padded with "0"
  pbBrancosAntes,  // left-padded with blanks
};

// One field of a record: its 1-based position, width, padding and value.
struct TCampoBarueri {
  int Posicao = 1;
  int Largura = 0;
  TPreenchimentoBarueri Preenchimento = TPreenchimentoBarueri::pbTexto;
  std::string Valor;
};

// The line of a record from its fields, in order; control characters become blanks so a field
// never breaks the line. A field whose position does not follow the one before is a fault of the
// table (std::logic_error), never of the data.
std::string MontarRegistroBarueri(const std::vector<TCampoBarueri>& ACampos);

// An amount in whole cents (rounded half away from zero), as text left-padded with "0" to 15.
std::string CentavosBarueri(double AValor);
// An amount in whole cents, rounded half away from zero.
long long ValorEmCentavosBarueri(double AValor);

// The layout version the municipality's parameter list selects: "PMB004" when it holds the key
// "PMB004", else "PMB002".
std::string VersaoLeiauteBarueri(IOrvoNFSeXProvider& AProvedor);

// Record 1: "1", the emitter's municipal registration, the layout version and the remittance
// identification taken from the first note of the batch (its IdentificacaoRemessa, else its RPS
// number; for a cancelled RPS the clock's "yyyymmddzzz").
std::string RegistroCabecalhoBarueri(std::string_view AInscricaoMunicipal, std::string_view AVersaoLeiaute,
                                     const TNFSe& APrimeiraNota);
// The remittance identification of the header, unpadded.
std::string IdentificacaoRemessaBarueri(const TNFSe& APrimeiraNota);
// Record 9 for the notes' lines (their texts joined, CR LF after each line): the number of lines
// of types 1, 2, 3 and 9 the file will hold (the header and this trailer included), the sum of the
// service values of the records 2 and the sum of the amounts of the records 3, so the trailer
// always agrees with what was written.
std::string RegistroRodapeBarueri(std::string_view ALinhasDasNotas);

class TNFSeW_ISSBarueri : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // The note's lines into the text content (records 2, 3 and, in "PMB004", 4 and 5); true.
  bool GerarXml() override;

 protected:
  void GravarRegistroTipo2();
  void GravarRegistroTipo3();
  void GravarRegistroTipo4();
  void GravarRegistroTipo5();

 private:
  // The records 3 of the note: code and cents of every withheld tax and other value written.
  std::vector<std::pair<std::string, long long>> OutrosValores() const;
};

}  // namespace orvo::nfse
