// monitor/sat/respostas_sat_test_support.h — what the SAT handler's tests give the SAT library of
// the tests to answer and write the point-of-sale program's files with: the device's CF-e of a
// sale and its cancellation, their replies (6000 and 7000) as the library returns them after the
// session, and a sale INI.
#pragma once
#include <memory>
#include <string>

#include "foundation/util_bytes.h"
#include "monitor/sat/comando_sat.h"
#include "platform/rtl/date_time.h"
#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/reports/sat_extrato_fortes.h"

namespace orvo::monitor::teste {

// The CF-e receipt on the paper roll, as the program registers it.
inline TExtratoCFe ExtratoDoRolo() {
  auto extrato = std::make_unique<orvo::sat::TOrvoSATExtratoFortes>();
  orvo::sat::TOrvoSATExtratoFortes* rolo = extrato.get();
  return {std::move(extrato), [rolo](const std::string& arquivo) {
            rolo->LogoCenter = true;
            rolo->LogoStretch = true;
            rolo->Logo = arquivo;
          }};
}

// The CF-e the device returns for a sale (issued, signed in its name), as XML.
inline std::string CFeDoAparelho() {
  orvo::sat::TCFe cfe;
  orvo::sat::teste::PreencherVenda(cfe);
  return cfe.GerarXML(false);
}

// The key of that CF-e as the component holds it once read.
inline std::string ChaveDoCFeDoAparelho() {
  orvo::sat::TCFe cfe;
  cfe.SetXMLString(CFeDoAparelho());
  return cfe.infCFe.ID;
}

// The reply to a sale accepted: "06000|0000|<message>|0||<CF-e in Base64>|..." (after the session).
inline std::string RespostaVendaAceita(const std::string& mensagem = "Emitido com sucesso + conteudo notas.") {
  return "06000|0000|" + mensagem + "|0||" + orvo::foundation::EncodeBase64(CFeDoAparelho()) +
         "|20240503143015|CFe35240511222333000181590009000040190000127|196,39||" + std::string(344, 'Q');
}

// The cancellation the device returns for that sale, as XML.
inline std::string CFeCancDoAparelho() {
  orvo::sat::canc::TCFeCanc canc;
  canc.infCFe.versao = 0.08;
  canc.infCFe.ID = "CFe35240511222333000181590009000040190000135";
  canc.infCFe.chCanc = "CFe35240511222333000181590009000040190000127";
  canc.infCFe.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  canc.ide.cUF = 35;
  canc.ide.modelo = 59;
  canc.ide.nserieSAT = 900004019;
  canc.ide.nCFe = 13;
  canc.ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  canc.ide.CNPJ = "16716114000172";
  canc.ide.signAC = "assinatura";
  canc.ide.numeroCaixa = 12;
  canc.Emit.CNPJ = "11222333000181";
  canc.Emit.xNome = "Mercado Exemplo";
  canc.Total.vCFe = 196.39;
  return canc.GerarXML(false);
}

inline std::string RespostaCancelamentoAceito() {
  return "07000|0000|Cupom cancelado com sucesso + conteudo CF-eSAT cancelado.|0||" +
         orvo::foundation::EncodeBase64(CFeCancDoAparelho()) + "|20240503150102|CFe35240511222333000181590009000040190000135|196,39||" +
         std::string(344, 'Q');
}

// A sale INI as the point-of-sale program writes it: the issuer (with the lines `ide` added to
// its section), a buyer, two items, the payment sections `pagamentos`, then the sections `extra`.
inline constexpr const char* kPagamentoEmDinheiro = "[Pagto001]\r\ncMP=01\r\nvMP=52,29\r\n";
inline std::string IniDeVenda(const std::string& ide = "", const std::string& pagamentos = kPagamentoEmDinheiro,
                              const std::string& extra = "") {
  return "[ide]\r\nCNPJ=11222333000181\r\nIE=111111111111\r\nRegTrib=1\r\n" + ide +
         "[des]\r\nCNPJCPF=12345678909\r\nxNome=Maria\r\n"
         "[prod001]\r\ncProd=789001\r\nxProd=ARROZ 5KG\r\nqCom=2\r\nvUnCom=21,90\r\nCSOSN=102\r\n"
         "[prod002]\r\ncProd=789002\r\nxProd=FEIJAO 1KG\r\nqCom=1\r\nvUnCom=8,49\r\n"
         "[prod003]\r\ncProd=FIM\r\n" +
         pagamentos + extra;
}

}  // namespace orvo::monitor::teste
