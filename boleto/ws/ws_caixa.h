// boleto/ws/ws_caixa.h — Caixa's slip maintenance (register, change, write off) and detail query
// SOAP services. Production only; each request is authenticated by a hash of the beneficiary
// code, the nosso numero, due date, value and document.
#pragma once
#include <string>

#include "boleto/ws_soap.h"

namespace orvo::boleto {

// The bank's addresses, namespaces and fixed values, settings with their defaults.
struct TEnderecoCaixa {
  std::string URLProducao = "https://barramento.caixa.gov.br/";
  std::string NamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
  std::string NamespaceManutencao = "http://caixa.gov.br/sibar/manutencao_cobranca_bancaria/boleto/externo";
  std::string NamespaceConsulta = "http://caixa.gov.br/sibar/consulta_cobranca_bancaria/boleto";
  std::string NamespaceSibar = "http://caixa.gov.br/sibar";
  // Sent as USUARIO_SERVICO when the beneficiary has no ClientID.
  std::string UsuarioServicoPadrao = "SGCBS02P";
};
TEnderecoCaixa& EnderecoCaixa();

class TBoletoW_Caixa : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Caixa(TBoletoWS& ABoletoWS) : TBoletoWSSOAP(ABoletoWS) { Iniciar(); }
  std::string NomeClasse() const override { return "TBoletoW_Caixa"; }
  // Base64 of SHA-256 of code 7 + nosso numero 17 + (due date, value 15 | zeros) + document 14.
  // A beneficiary code or document holding anything but digits is refused, naming the field.
  std::string Autenticacao(TOrvoTitulo& ATitulo);

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override { DefinirServicoEAction(); }
  void DefinirServicoEAction() override;
  void RootElement() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  void GerarTitulo(TOrvoTitulo& ATitulo);
};

class TRetornoEnvio_Caixa : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string NomeClasse() const override { return "TRetornoEnvio_Caixa"; }
  bool RetornoEnvio(int AIndex) override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // The elements its reply to each operation holds when the bank did it.
  std::vector<std::string> ElementosEsperados(TOperacao AOperacao) const override;
};

// The code of a situation text ("LIQUIDADO NO CARTORIO" 10 before "LIQUIDADO" 06...).
std::string CodigoSituacaoCaixa(const std::string& ASituacao);
// The species code of the slip ("DM" 02...; anything else 99).
std::string EspecieCaixa(const std::string& AEspecieDoc);

}  // namespace orvo::boleto
