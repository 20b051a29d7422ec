// ecf/escdot/escdot.h — the ESC "." link shared by the printers that speak it (Sweda, Quattro):
// the frame ESC "." + command + "}" (no length, no check sum), the sending of a frame with the
// port purged before each attempt (except "++", the request for the next block of a report,
// whose bytes may already be on their way), the paper status compared with the sequence of the
// last positive reply, the "Verifique:" lines of a line fault, the refusal raised with the
// model's name, and the reading of a long report block by block.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ecf/ecf_class.h"
#include "ecf/ecf_utils.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

// The frame of a command text: ESC, ".", the text and "}".
std::string QuadroEscPonto(const std::string& Comando);

// What a line fault adds to its error text.
inline constexpr const char* kVerifiqueEscPonto =
    "\r\nVerifique:\r\n- A impressora está ligada ? \r\n- A tampa está aberta ?\r\n- Os cabos estão conectados ?";

// The lines of a report read block by block: every ".]}" taken out, then each block up to its
// "}" gives one line, without its ".+" and the four sequence characters when it has them.
std::vector<std::string> LinhasDosBlocosEscPonto(std::string Texto);

class TOrvoECFEscPonto : public TOrvoECFClass {
 public:
  explicit TOrvoECFEscPonto(TOrvoECF* AOwner);

  // Whether a ".-P" reply whose status character at 6 is "5" is the end of the paper: its
  // characters 9 to 12 repeat `OldSeq`, the sequence of the last positive reply (else the paper
  // is only near its end).
  static bool FimDePapelEscPonto(const std::string& Resposta, const std::string& OldSeq);

  // The sequence characters of the last positive reply.
  const std::string& OldSeq() const { return fsOldSeq; }
  void SetOldSeq(const std::string& AValue) { fsOldSeq = AValue; }

 protected:
  // Activation refused before the port is opened on anything but a serial port.
  void ExigirPortaSerial();
  // Sends the frame of `Comando` until TransmitirComando takes it (ComandoEnviado then holds
  // it); the port is purged before each attempt unless the command is "++".
  void TransmitirQuadroEscPonto(const std::string& Comando);
  // The paper status of a ".-P" reply whose status character at 6 is "5": "FIM DE PAPEL" when
  // its characters 9 to 12 repeat the last positive sequence (the printer is still where it
  // stopped), else the low-paper notice and no error.
  std::string StatusDePapelEscPonto(const std::string& Resposta);
  // An error text of the printer: the out-of-paper treatment when `FimDePapel`, else raised as
  // EOrvoECFSemResposta with the model's name in front.
  void RetornarErroEscPonto(const std::string& Erro, bool FimDePapel);
  // A report sent to the computer: the command, then "++" until a reply holds ".]}", split into
  // lines; "41" ends the transfer on the printer when anything fails. Retentar is off and
  // TempoInicioMsg 10 meanwhile, both given back at the end.
  void LeRelatorioSerial(const std::string& Comando, rtl::TStringList& Linhas);

  // The reply to a register's command (`Segundos` its time-out when above 0): it begins with the
  // register's mark (".+C", ".+09", ".+T"...); a reply without it, or with another register's
  // mark, holds nothing of that register and is the unreadable-answer error naming `Campo`.
  std::string RegistroEscPonto(const std::string& Comando, const char* Marca, std::string_view Campo,
                               int32_t Segundos = 0);
  // The 1-based position of the "!" that marks the printer's status record (command "28") in
  // `Resposta`; a reply without it is no status record: the unreadable-answer error naming `Campo`.
  static int MarcaDoStatusEscPonto(const std::string& Resposta, std::string_view Campo);

  // The clock and the pauses of the link (the driver base's Relogio and Dormir when set).
  TDateTime AgoraEscPonto() const;
  void EsperarEscPonto(int32_t Milissegundos) const;

  std::string fsOldSeq;
};

}  // namespace orvo::ecf

namespace orvo::ecf {

// A printer's date `Campo`: day, month and two-digit year (the century by a window of 50 years
// around the computer's year), hours and minutes; 0 when the date's fields are blank or zeros (no
// date written yet), the printer's unreadable-answer error naming the part that is no number, or
// naming `Campo` when the parts make no day of the calendar (31/02, month 13) or no time of the
// day (hour 25, minute 61).
TDateTime DataDoECFEscPonto(std::string_view Campo, const std::string& Dia, const std::string& Mes, const std::string& Ano,
                            const std::string& Hora = "0", const std::string& Minuto = "0");
// A decimal integer the caller gives (blanks around it allowed); `Padrao` when it is not one.
int64_t NumeroEscPonto(const std::string& Campo, int64_t Padrao = 0);
// A whole-number parameter `Nome` of a command (a position, a COO, a bank): `SemValor` when blank,
// the command's error naming the parameter when it is no decimal integer.
int64_t ParametroEscPonto(const std::string& Valor, std::string_view Nome, int64_t SemValor);
// A counter of a reply field written again with zeros to `Largura` digits; a blank field reads 0,
// any other text that is no whole number raises the printer's unreadable-answer error naming
// `Nome`.
std::string ContadorEscPonto(const std::string& Campo, int Largura, std::string_view Nome);
// An amount in cents of a reply field, in reais rounded half to even; read as ContadorEscPonto.
double CentavosEscPonto(const std::string& Campo, std::string_view Nome);

// The amounts of a table's entries, `Passo` characters each in `Texto`, each the `Tamanho`
// digits from `Inicio` of its entry (named "Total" and the entry's index): all are read before
// any entry is changed, so an amount that does not read leaves the table as it was.
template <class Lista>
void TotaisDaTabelaEscPonto(Lista& Entradas, const std::string& Texto, int Passo, int Inicio, int Tamanho) {
  std::vector<double> totais;
  for (int n = 0; n < Entradas.Count(); ++n)
    totais.push_back(CentavosEscPonto(CopiaCampo(CopiaCampo(Texto, Passo * n + 1, Passo), Inicio, Tamanho),
                                      "Total" + Entradas[n]->Indice));
  for (int n = 0; n < Entradas.Count(); ++n) Entradas[n]->Total = totais[n];
}

}  // namespace orvo::ecf

namespace orvo::ecf {

// A value rounded to `Decimais` decimals, a half to the even digit (after the noise below
// 10^-9 is cleaned).
double ArredondarParEscPonto(double Valor, int Decimais = 2);
// A value as integer hundredths (or thousandths...) half to even, written in `Largura` digits
// through the checked fixed-width writer (a value that does not fit is refused).
std::string CampoNumericoEscPonto(double Valor, int Largura, int Decimais = 2);

}  // namespace orvo::ecf

namespace orvo::ecf {

// A cut of a reply kept at its full width (blanks added), so that the fixed-width entries
// after it stay in place when a reply is shorter than its field.
std::string CampoLargoEscPonto(const std::string& Texto, int Largura);

}  // namespace orvo::ecf
