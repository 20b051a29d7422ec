// monitor/nfe/do_nfp.h — the monthly fiscal archive: once a month the month's NF-e and NFC-e
// are registered in the local database, their output books printed to PDF, the month's
// documents folder compressed into a ZIP, everything mailed to the accounting office and
// uploaded to the archive service, and the outcome written into the table `log`.
//
// Everything runs on the main loop's thread; only the mail delivery runs on the mail
// component's own thread. The dialogs (month question, test confirmation) belong to the local
// web page, so the operations take their answers as arguments.
#pragma once
#include <string>

#include "foundation/net/mail.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Authorised and cancelled totals of one model in one month, and their sum.
struct TTotaisNFP {
  double Autorizado = 0;
  double Cancelado = 0;
  double Soma = 0;
};

// Period of the scheduler timer `AgendadorNFP`.
inline constexpr int kIntervaloAgendadorNFP = 120000;

class TDoNFP {
 public:
  explicit TDoNFP(TfrmOrvoNfeMonitor& monitor);

  // The scheduled dispatch with its checks: `forcar` sends even a month already sent, `tipo`
  // is "automatico" or "teste", `mes_anterior` picks the closed month instead of the current.
  void EnviarNFPAgendado(bool forcar, const std::string& tipo, bool mes_anterior);
  // The output books, the ZIP and the e-mail of the month `mes` (the month question's answer,
  // MM/AAAA); no upload and no log row.
  void EnviarNFPManual(const std::string& mes);
  // The output book of one model (55 or 65) for the month `mes`, as a PDF for the local page
  // to show; its path, or empty when the model has no output book.
  std::string RelatorioNFP(int modelo, const std::string& mes);
  // Whether every required setting is filled; otherwise the answer pane says which are not.
  bool ValidarDadosNFP();

  // ---- Steps ----------------------------------------------------------------------------------
  // Registers the month's XML files of one model in table `nfe` (one row per document).
  void ImportarXMLs(const std::string& mes, int modelo);
  TTotaisNFP TotaisDoMes(const std::string& mes, int modelo);
  // The output book of one model (55 "NFe", 65 "NFCe") saved as PDF (only when the month has
  // documents) or, with `visualizar`, always; whether the PDF exists.
  bool GerarLivro(const std::string& mes, int modelo, bool visualizar);
  // The ZIP of the month's documents folder; whether it exists.
  bool CompactarMes(const std::string& mes);
  void GravarLog(const std::string& mes, const std::string& transacao, const std::string& descricao,
                 const std::string& status);
  // Whether the month has a "SUCESSO" row of the dispatch.
  bool MesEnviado(const std::string& mes);
  // Builds the e-mail to the accounting office and hands it to the mail thread; true.
  bool EnviarEmailNFP(const std::string& mes);
  // Registers the company at the archive service and uploads every attachment; true only when
  // the registration answered "success|<id>" and every file was accepted. Errors outside the
  // single file requests are raised.
  bool EnviarArquivosWS(const std::string& mes);

  // ---- Paths ----------------------------------------------------------------------------------
  std::string PastaArquivoDoMes(const std::string& mes) const;  // "NFP/MM-AAAA/"
  std::string PastaDocumentosDoMes(const std::string& mes) const;  // "NFs/AAAAMM"
  std::string CaminhoLivro(const std::string& mes, int modelo) const;
  std::string CaminhoZip(const std::string& mes) const;

  // The files of the dispatch, in the order NF-e PDF, NFC-e PDF, ZIP.
  orvo::rtl::TStringList Anexos_NFP;
  // The replies of the last upload.
  std::string RespostaWS;
  // The archive's mail component; each run replaces its account and message.
  orvo::foundation::TOrvoMail MailNFP;
  // Further trusted roots for the archive service's certificate (PEM file); empty: the
  // system's roots only.
  std::string CAArquivos;

 private:
  void Painel(const std::string& linha);
  void LimparPainel();

  TfrmOrvoNfeMonitor& FMonitor;
};

// The month text MM/AAAA of a date: characters 4 to 10 of its short date text.
std::string MesDaData(double data);
// Standard Base64 with CR LF after every 76 output characters.
std::string Base64ComQuebras(std::string_view bytes);

}  // namespace orvo::monitor
