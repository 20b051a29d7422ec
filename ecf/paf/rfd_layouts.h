// ecf/paf/rfd_layouts.h — the fixed-width lines of the daily fiscal record file (RFD) of a printer
// without detailed memory: the coupon in progress and its items and payments, the four kinds of
// pending line gathered during the day, the printer prefix of the day file's records, the day
// file's name and the make and model table "rfdid.ini".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ecf/ecf_tabelas.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

class TOrvoRFDItemCupom {
 public:
  std::string Descricao;
  double ValorUnitario = 0;
  double Qtd = 0;
  std::string Aliquota;
  std::string Codigo;
  double Desconto = 0;
  char Cancelado() const { return FCancelado; }
  // "S" or "N" in either case.
  void SetCancelado(char AValue);
  std::string Unidade;
  double Acrescimo = 0;

 private:
  char FCancelado = 'N';
};

class TOrvoRFDPagamentoCupom {
 public:
  double ValorPago = 0;
  std::string Descricao;
};

// The coupon in progress, as the pending lines need it.
class TOrvoRFDCupom {
 public:
  int32_t CCF = 0;
  int32_t COO = 0;
  double SubTotal = 0;
  double Desconto = 0;
  rtl::TDateTime DataEmissao = 0;
  char TipoDesconto() const { return FTipoDesconto; }
  void SetTipoDesconto(char AValue);
  double Acrescimo = 0;
  char TipoAcrescimo() const { return FTipoAcrescimo; }
  void SetTipoAcrescimo(char AValue);
  char OrdemDA() const { return FOrdemDA; }
  void SetOrdemDA(char AValue);
  char Cancelado() const { return FCancelado; }
  void SetCancelado(char AValue);
  double TotalLiquido = 0;
  std::string NomeConsumidor;
  const std::string& DoctoConsumidor() const { return FDoctoConsumidor; }
  // Digits only.
  void SetDoctoConsumidor(const std::string& AValue);
  TOrvoECFLista<TOrvoRFDItemCupom> Itens{true};
  TOrvoECFLista<TOrvoRFDPagamentoCupom> Pagamentos{true};
  // Every field to its default, the lists emptied.
  void Zerar();

 private:
  char FTipoDesconto = 'V', FTipoAcrescimo = 'V', FOrdemDA = 'D', FCancelado = 'N';
  std::string FDoctoConsumidor;
};

// The field forms of the records: digits, blank-filled text, zero-filled text, cents.
std::string DigitosRFD(int64_t valor, int largura);
std::string TextoRFD(std::string_view texto, int largura);
std::string ZeroTextoRFD(std::string_view texto, int largura);
std::string CentavosRFD(double valor, int largura);
// The decimals a quantity or a price is written with: 2, or 3 when the number has more.
int CasasDecimaisRFD(double valor);
// A printer counter read as text; 0 when it is no number.
int64_t ContadorRFD(std::string_view texto);

// The pending lines, without their check text.
std::string LinhaPendenteCupom(const TOrvoRFDCupom& Cupom);
// ArredondaTrunca: 'A' rounds the item total, 'T' truncates it.
std::string LinhaPendenteItem(const TOrvoRFDCupom& Cupom, int Indice, char ArredondaTrunca);
std::string LinhaPendenteDocumento(int64_t COO, int64_t GNF, int64_t GRG, int64_t CDC, int64_t CRZ,
                                   std::string_view Denominacao, rtl::TDateTime Agora);
std::string LinhaPendentePagamento(int64_t COO, int64_t CCF, int64_t GNF, std::string_view Descricao, double Valor);

// The printer prefix of the day file's records (43 characters): serial number, additional-memory
// letter, model, user number. Marked, every blank of the model is "?" (a line whose check failed).
std::string PrefixoRFD(const std::string& NumSerie, const std::string& Modelo, int32_t NumUsuario, bool Marcado);
// The last character of the serial number when it is a letter, else a blank.
char LetraMemoriaAdicional(const std::string& NumSerie);

// The day file: <DirECF>/yyyymm/<RFDID filled with "1" to 3><last 5 of the serial>.<day><month><year>
// in base 36.
std::string NomeArquivoRFD(const std::string& DirECF, const std::string& RFDID, const std::string& NumSerie,
                           rtl::TDateTime DtMov);
// The folder name of a printer: the last 11 characters of its serial number, as an 8.3 name when
// longer than 8.
std::string PastaDoECFRFD(const std::string& NumSerie);

// Writes the make and model table when the name is given and the file does not exist.
void CriarArqRFDID(const std::string& NomeArq);
// "make | model", the make alone, or empty when the code is unknown or shorter than 2.
std::string AchaRFDIDEm(const std::string& ArqRFDID, const std::string& RFDID);

}  // namespace orvo::ecf
