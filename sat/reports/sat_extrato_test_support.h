// sat/reports/sat_extrato_test_support.h — the documents the CF-e receipt tests print: the sale
// of the CF-e tests under a 44-digit key, and a cancellation of it.
#pragma once
#include <string>

#include "platform/rtl/date_time.h"
#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"

namespace orvo::sat::teste {

// The keys of the sale and of its cancellation (issued the month after): 44 digits each.
inline const char* const kChaveVenda = "35240511222333000181599000040190000123456781";
inline const char* const kChaveCanc = "35240611222333000181599000040190000073456782";
// The report's title of the sale: "CFe-" and the key in groups of four joined by "_".
inline const char* const kTituloVenda = "CFe-3524_0511_2223_3300_0181_5990_0004_0190_0001_2345_6781";
inline const char* const kBarrasVenda = "CODE-128:3524051122233300018159\nCODE-128:9000040190000123456781\n";

// The sale of the CF-e tests (homologation, buyer CNPJ typed with punctuation) under kChaveVenda.
inline TCFe VendaDeTeste() {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.infCFe.ID = std::string("CFe") + kChaveVenda;
  return cfe;
}

// The cancellation of the sale: number 7, 03/05/2024 15:01:02, the sale's buyer and total.
inline canc::TCFeCanc CancelamentoDeTeste(const TCFe& venda) {
  canc::TCFeCanc c;
  c.infCFe.ID = std::string("CFe") + kChaveCanc;
  c.infCFe.chCanc = venda.infCFe.ID;
  c.ide.cUF = venda.ide.cUF;
  c.ide.nserieSAT = venda.ide.nserieSAT;
  c.ide.nCFe = 7;
  c.ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  c.ide.SethEmi(rtl::EncodeTime(15, 1, 2, 0));
  c.ide.assinaturaQRCODE = "CANCsig987";
  c.Dest.CNPJCPF = venda.Dest.CNPJCPF;
  c.Total.vCFe = venda.Total.vCFe;
  return c;
}

// A QR code's content as zbarimg reports it.
inline std::string QRLido(const std::string& chave, const std::string& dataHora, const std::string& valor,
                          const std::string& documento, const std::string& assinatura) {
  return "QR-Code:" + chave + "|" + dataHora + "|" + valor + "|" + documento + "|" + assinatura + "\n";
}

}  // namespace orvo::sat::teste
