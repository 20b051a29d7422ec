// boleto/ws_log.h — the log of the bank web services: one line per step, written with the local
// time and its offset from UTC, handed first to the host's log handler, and with every secret
// masked (credentials, tokens, passwords, signed assertions) whatever the level.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "boleto/boleto_conversao.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

// The text with the value of every secret replaced by "***", the names kept: the Authorization,
// Proxy-Authorization, KeyUser, X-Application-Key, x-api-key, token, acess-token, access_token and
// X-Brad-Signature header lines; form or query parameters and JSON members named client_id, client_secret,
// password, username, assertion, client_assertion, access_token, refresh_token, token and
// gw-dev-app-key; the content of <token> and <senha> elements. Everything else is left as it stands.
std::string MascararSegredosWS(std::string_view texto);

// "dd/mm/yy hh:nn:ss:zzz ±hh:mm - " followed by the text; `deslocamentoMinutos` is the local
// offset from UTC.
std::string LinhaDeLogWS(rtl::TDateTime agora, int deslocamentoMinutos, std::string_view texto);

// The offset from UTC, in minutes, of the local time at that moment.
int DeslocamentoLocalMinutos(rtl::TDateTime agora);

// The log file of the bank web services: the file name of the settings (set to
// "ArqBoletoWS.log" when empty) placed in PathGravarRegistro when that names an existing
// folder, else the file name as given.
std::string ArquivoDeLogWS(TOrvoArquivos& arquivos);

// Where the log of one web-service client goes, with its clock (tests give their own).
struct TDestinoLogWS {
  TOrvoArquivos* Arquivos = nullptr;
  std::string ArqLOG;
  std::function<rtl::TDateTime()> Agora;
  std::function<int(rtl::TDateTime)> Deslocamento;
  // The beneficiary's credentials: their values are masked wherever a line holds them (a client id
  // sent as a token, a user key inside a request's address), as foundation::MascararValoresSecretos
  // finds them. None: the names alone.
  const TOrvoCedenteWS* Credenciais = nullptr;

  // Nothing at logNenhum. Otherwise the masked text (MascararSegredosWS, then the credentials'
  // values) goes to the host's handler (when set) and
  // is appended to the log file when the handler marked it handled or the configured level
  // reaches the message's; without a file name nothing is written. Write errors are ignored.
  void Registrar(const std::string& texto, TNivelLog nivel) const;
};

}  // namespace orvo::boleto
