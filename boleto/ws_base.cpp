// boleto/ws_base.cpp — the bases of the bank web services: the request writer and the reply reader.
#include "boleto/ws_base.h"

#include <nlohmann/json.hpp>

#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"

namespace orvo::boleto {

std::string AparadoWS(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

// ---- Writer base ----------------------------------------------------------------------------

TBoletoWSClass::TBoletoWSClass(TBoletoWS& ABoletoWS)
    : FBoletoWS(ABoletoWS),
      FBoleto(ABoletoWS.Boleto()),
      FDFeSSL(ABoletoWS.Boleto().Configuracoes().WebService()),
      FHTTPSend(std::make_unique<foundation::THTTPSend>()) {
  FHTTPSend->Protocol = "1.1";
  FHTTPSend->Clear();
  FHTTPSend->Timeout = FDFeSSL.TimeOut;
  FOAuth = std::make_unique<TOAuth>(FHTTPSend.get(), FBoleto);
  FOAuth->SetRelogio(ABoletoWS.DestinoLog().Agora, ABoletoWS.DestinoLog().Deslocamento);
  FPURL = std::make_unique<TOrvoBoletoWebServiceURL>(FDFeSSL);
}

TBoletoWSClass::~TBoletoWSClass() = default;

void TBoletoWSClass::NaoImplementado(const std::string& AMetodo) const {
  throw EOrvoBoletoWSException(NomeClasse() + "Metodo " + AMetodo + " nao Implementado ");
}

std::string TBoletoWSClass::GerarRemessa() { NaoImplementado("Gerar Remessa"); }

bool TBoletoWSClass::Enviar() { NaoImplementado("Enviar"); }

bool TBoletoWSClass::NovoTokenAutenticacao(std::string&, rtl::TDateTime&, bool) { return false; }

// ---- Reader base ----------------------------------------------------------------------------

void TRetornoEnvioClass::NaoImplementado(const std::string& AMetodo) const {
  throw EOrvoBoletoWSNaoImplementado(NomeClasse() + "Metodo " + AMetodo + " nao Implementado ");
}

bool TRetornoEnvioClass::LerListaRetorno() { NaoImplementado("LerListaRetorno"); }

bool TRetornoEnvioClass::LerRetorno(TOrvoBoletoRetornoWS&) { NaoImplementado("LerRetorno"); }

bool TRetornoEnvioClass::RetornoEnvio(int AIndex) {
  FOrvoTitulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  NaoImplementado("Retorno Envio");
}

bool TRetornoEnvioClass::LerResposta(int AIndex, bool AEnviado) {
  RetornoEnvio(AIndex);
  return AEnviado;
}

void TRetornoEnvioClass::Clear() {
  FRetWS.clear();
  FEnvWS.clear();
  FCodRetorno = 0;
}

void TRetornoEnvioClass::DefinirRetornoWS(const std::string& ARetornoWS) { FRetWS = AparadoWS(ARetornoWS); }

bool TRetornoEnvioClass::LeituraFalhou(const std::exception& AErro) {
  if (dynamic_cast<const nlohmann::json::type_error*>(&AErro) != nullptr) throw;
  FCausaDaLeitura = AErro.what();
  return false;
}

}  // namespace orvo::boleto
