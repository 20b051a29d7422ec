// boleto/ws/ws_sicoob_v2.h — Sicoob's slip API, version 2 ("cobranca-bancaria/v2"): register,
// change by instruction, write off and query one slip. Every body is an array holding one object,
// its dates with the time and the machine's offset from UTC. Addresses, token and sandbox bearer
// as in version 3; there is no list query.
#pragma once
#include <string>

#include "boleto/ws/ws_sicoob_v3.h"
#include "boleto/ws_rest.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

class TBoletoW_Sicoob : public TBoletoWSicoobREST {
 public:
  explicit TBoletoW_Sicoob(TBoletoWS& ABoletoWS) : TBoletoWSicoobREST(ABoletoWS) {}
  std::string NomeClasse() const override { return "TBoletoW_Sicoob"; }

 protected:
  void DefinirURL() override;
  void GerarDados() override;

 private:
  // "yyyy-mm-ddThh:nn:ss" and the offset from UTC ("-03:00"), the dispatcher's clock when it has one.
  std::string Data(rtl::TDateTime AData) const;
  void GerarInclusao();
  void GerarInstrucao();
  void GerarBaixa();
};

class TRetornoEnvio_Sicoob : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Sicoob"; }
  // No request of this version lists: the reply is kept with its status and nothing is read.
  bool LerListaRetorno() override;
  // The reply of one title; a reply that cannot be read becomes a rejection holding it.
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

}  // namespace orvo::boleto
