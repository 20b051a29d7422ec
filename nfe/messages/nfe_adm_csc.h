// nfe/messages/nfe_adm_csc.h — the NFC-e CSC administration request (admCscNFCe): list the
// active security codes of the QR code, ask for a new one or revoke one.
#pragma once
#include <string>

#include "nfe/codes/qzd_conversao_nfe.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

class TAdmCSCNFCe {
 public:
  std::string Versao;  // layout version of the message
  dfe::TOrvoTipoAmbiente tpAmb{};
  TqzdIndOperacao indOP{};
  std::string raizCNPJ;   // the root of the taxpayer's CNPJ
  int idCsc = 0;          // the code to revoke: its identifier
  std::string codigoCsc;  // and the code itself
  // The clock of the file name; empty means the program's local clock.
  rtl::TLocalClock Relogio;

  // The request on one line; the code to revoke goes only with a revocation.
  std::string GerarXML() const;
  // The local date and time "yyyymmddhhnnss" followed by "-ped-csc.xml".
  std::string ObterNomeArquivo() const;
};

}  // namespace orvo::nfe
