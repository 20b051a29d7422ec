// boleto/ws/ws_sicredi_ecomm.h — Sicredi's e-commerce collection API (JSON over HTTPS):
// registration, instruction commands on a registered slip (changes and write-off), the list
// query and the query of one slip, each authorised by a transaction key asked with the
// beneficiary's access code; and the reader of its replies.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's e-commerce host, a setting with its default. Production and homologation use the
// same address; the transaction key is always asked there. There is no sandbox.
struct TEnderecoSicrediECOMM {
  std::string Host = "https://cobrancaonline.sicredi.com.br";
};
TEnderecoSicrediECOMM& EnderecoSicrediECOMM();

class TBoletoW_Sicredi_APIECOMM : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sicredi_APIECOMM(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Sicredi_APIECOMM"; }

 protected:
  // The "token: <transaction key>" line.
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  // The transaction key, asked afresh with the access code (ClientID) for every request. The
  // bank's refusal ("codigo") raises "<class>Erro ao gerar token de Autenticação: Código: -...";
  // a reply that carries no key raises with its status and text.
  std::string ObterTokenOAuth() override;

 private:
  std::string CorpoInclusaoSicrediECOMM();
  std::string CorpoInstrucaoSicrediECOMM();
  std::string CorpoBaixaSicrediECOMM();
  // "/consulta?agencia=..&posto=..&cedente=.." and the list parameters, after their checks.
  std::string ConsultaSicrediECOMM();
  std::string ParametrosListaSicrediECOMM();
  std::string NossoNumeroSicrediECOMM();
};

class TRetornoEnvio_Sicredi_APIECOMM : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  ~TRetornoEnvio_Sicredi_APIECOMM() override = default;
  std::string NomeClasse() const override { return "TRetornoEnvio_Sicredi_APIECOMM"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  bool RetornoEnvio(int AIndex) override { return TRetornoEnvioREST::RetornoEnvio(AIndex); }

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The species letter the API takes ("DMI" A, "NP" C...; any other A).
std::string EspecieSicrediECOMM(const std::string& AEspecieDoc);
// A reply date "yyyy-mm-dd"; 0 when the text gives no date.
TDateTime DataSicrediECOMM(const std::string& ATexto);

}  // namespace orvo::boleto
