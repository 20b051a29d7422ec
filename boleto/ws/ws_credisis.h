// boleto/ws/ws_credisis.h — CrediSIS slip registration over SOAP ("gerarBoletos"). The service
// authenticates each request by the beneficiary's client secret and agreement in the SOAP
// header; there is no token request. Only registration exists, in production only.
#pragma once
#include <string>

#include "boleto/ws_soap.h"

namespace orvo::boleto {

// The service address; a setting so that it can follow the bank (and tests can point it home).
struct TEnderecoCredisis {
  std::string URLProducao = "https://credisisboletos.credisis.com.br/";
  std::string NamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
};
TEnderecoCredisis& EnderecoCredisis();

class TBoletoW_Credisis : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Credisis(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Credisis"; }

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override { DefinirServicoEAction(); }
  void DefinirServicoEAction() override;
  void RootElement() override {}
  void GerarHeader() override {}
  void GerarDados() override;
};

class TRetornoEnvio_Credisis : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string NomeClasse() const override { return "TRetornoEnvio_Credisis"; }
  bool RetornoEnvio(int AIndex) override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // The elements its reply to each operation holds when the bank did it.
  std::vector<std::string> ElementosEsperados(TOperacao AOperacao) const override;
};

// "097" + check digit + branch 4 + agreement 6 + nosso numero 6 (each zero-padded, a longer
// text cut to its first characters).
std::string NossoNumeroCredisis(const std::string& AAgencia, const std::string& AConvenio,
                                const std::string& ANossoNumero);

}  // namespace orvo::boleto
