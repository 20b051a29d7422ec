// boleto/ws/registro_ws.cpp — the registry of the bank web services: one row per service, with
// the bank kind (or the integrator) it serves, the API version it answers to and the classes of
// its request writer and reply reader. This is the one place that names every web-service class;
// the dispatcher (boleto/boleto_ws.cpp) reads the rows through RegistroBoletoWS() and includes no
// bank, as the bank registry (boleto/bancos/registro_bancos.cpp) is read by the component.
//
// Under one bank the rows are tried in their order here: the first whose version matches the
// settings' VersaoDF, else the first without a version. A row without classes refuses the
// version ("Versão não implementada ou descontinuada pelo banco, verifique qual utilizar.").
#include <memory>
#include <mutex>

#include "boleto/boleto_ws.h"
#include "boleto/ws/ws_asaas.h"
#include "boleto/ws/ws_bancobrasil_api.h"
#include "boleto/ws/ws_bancobrasil_soap.h"
#include "boleto/ws/ws_banrisul.h"
#include "boleto/ws/ws_bradesco.h"
#include "boleto/ws/ws_btgpactual.h"
#include "boleto/ws/ws_c6.h"
#include "boleto/ws/ws_caixa.h"
#include "boleto/ws/ws_cora.h"
#include "boleto/ws/ws_credisis.h"
#include "boleto/ws/ws_cresol.h"
#include "boleto/ws/ws_inter_api.h"
#include "boleto/ws/ws_itau_api.h"
#include "boleto/ws/ws_kobana.h"
#include "boleto/ws/ws_pensebank_api.h"
#include "boleto/ws/ws_safra.h"
#include "boleto/ws/ws_santander_api.h"
#include "boleto/ws/ws_santander_soap.h"
#include "boleto/ws/ws_sicoob_v2.h"
#include "boleto/ws/ws_sicoob_v3.h"
#include "boleto/ws/ws_sicredi_ecomm.h"
#include "boleto/ws/ws_sicredi_v2.h"

namespace orvo::boleto {

namespace {

template <class TEscritor, class TLeitor>
TParBoletoWS Par() {
  return {[](TBoletoWS& ws) -> std::unique_ptr<TBoletoWSClass> { return std::make_unique<TEscritor>(ws); },
          [](TOrvoBoleto& b) -> std::unique_ptr<TRetornoEnvioClass> { return std::make_unique<TLeitor>(b); }};
}

// One web service: a bank kind's (the integrator tibNenhum) or an integrator's (the kind cobNenhum).
struct TLinhaServicoWS {
  TOrvoTipoCobranca Banco;
  TOrvoIntegradoraBoleto Integradora;
  const char* Versao;
  TParBoletoWS Par;
};

std::vector<TLinhaServicoWS> LinhasServicosWS() {
  using enum TOrvoTipoCobranca;
  return {
      // Itaú serves only its version 2 API; any other version is refused before a request.
      {cobItau, tibNenhum, "", {}},
      {cobCrediSIS, tibNenhum, "", Par<TBoletoW_Credisis, TRetornoEnvio_Credisis>()},
      {cobBancoDoBrasilWS, tibNenhum, "", Par<TBoletoW_BancoBrasil, TRetornoEnvio_BancoBrasil>()},
      {cobSantander, tibNenhum, "", Par<TBoletoW_Santander, TRetornoEnvio_Santander>()},
      {cobCaixaEconomica, tibNenhum, "", Par<TBoletoW_Caixa, TRetornoEnvio_Caixa>()},
      {cobBancoDoBrasilAPI, tibNenhum, "", Par<TBoletoW_BancoBrasil_API, TRetornoEnvio_BancoBrasil_API>()},
      {cobSicred, tibNenhum, "V2", Par<TBoletoW_Sicredi_APIV2, TRetornoEnvio_Sicredi_APIV2>()},
      {cobSicred, tibNenhum, "", Par<TBoletoW_Sicredi_APIECOMM, TRetornoEnvio_Sicredi_APIECOMM>()},
      {cobSantander, tibNenhum, "V1", Par<TBoletoW_Santander_API, TRetornoEnvio_Santander_API>()},
      {cobBancoInter, tibNenhum, "", Par<TBoletoW_Inter_API, TRetornoEnvio_Inter_API>()},
      {cobBradesco, tibNenhum, "", Par<TBoletoW_Bradesco, TRetornoEnvio_Bradesco>()},
      {cobBanrisul, tibNenhum, "", Par<TBoletoW_Banrisul, TRetornoEnvio_Banrisul>()},
      {cobItau, tibNenhum, "V2", Par<TBoletoW_Itau_API, TRetornoEnvio_Itau_API>()},
      {cobBancoSafra, tibNenhum, "", Par<TBoletoW_Safra, TRetornoEnvio_Safra>()},
      {cobBancoob, tibNenhum, "V3", Par<TBoletoW_Sicoob_V3, TRetornoEnvio_Sicoob_V3>()},
      {cobBancoSicoob, tibNenhum, "V3", Par<TBoletoW_Sicoob_V3, TRetornoEnvio_Sicoob_V3>()},
      {cobBancoob, tibNenhum, "", Par<TBoletoW_Sicoob, TRetornoEnvio_Sicoob>()},
      {cobBancoSicoob, tibNenhum, "", Par<TBoletoW_Sicoob, TRetornoEnvio_Sicoob>()},
      {cobNenhum, tibKobana, "", Par<TBoletoW_Kobana, TRetornoEnvio_Kobana>()},
      {cobBancoAsaas, tibNenhum, "", Par<TBoletoW_Asaas, TRetornoEnvio_Asaas>()},
      {cobBancoCora, tibNenhum, "", Par<TBoletoW_Cora, TRetornoEnvio_Cora>()},
      {cobBTGPactual, tibNenhum, "", Par<TBoletoW_BTGPactual, TRetornoEnvio_BTGPactual>()},
      {cobPenseBankAPI, tibNenhum, "", Par<TBoletoW_PenseBank_API, TRetornoEnvio_PenseBank_API>()},
      {cobBancoC6, tibNenhum, "", Par<TBoletoW_C6, TRetornoEnvio_C6>()},
      {cobBancoCresol, tibNenhum, "", Par<TBoletoW_Cresol, TRetornoEnvio_Cresol>()},
  };
}

}  // namespace

void RegistrarBoletosWS() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    for (TLinhaServicoWS& linha : LinhasServicosWS())
      RegistrarParBoletoWS(linha.Integradora != tibNenhum ? ChaveIntegradoraWS(linha.Integradora) : ChaveBoletoWS(linha.Banco),
                           {linha.Versao, std::move(linha.Par)});
  });
}

}  // namespace orvo::boleto
