// boleto/ws/ws_sicredi_v2.h — Sicredi's partner collection API, version 1 of its slip resource
// (JSON over HTTPS, OAuth 2 password grant plus an API key): registration, changes of a
// registered slip, write-off, the slips paid on a day and the query of one slip; and the
// reader of its replies.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The partner host of the API and of its token address, a setting with its default: production
// under "/cobranca/boleto/v1" and "/auth/openapi/token", homologation under the same paths
// prefixed with "/sb". There is no sandbox.
struct TEnderecoSicrediV2 {
  std::string Host = "https://api-parceiro.sicredi.com.br";
};
TEnderecoSicrediV2& EnderecoSicrediV2();

class TBoletoW_Sicredi_APIV2 : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sicredi_APIV2(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Sicredi_APIV2"; }

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  // Header parameters "posto" (exactly two characters, else "Agência necessidade de dois
  // digitos!"), "cooperativa" and, for changes and write-offs, "codigoBeneficiario".
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  // "username=<id>&password=<secret>&scope=<scope>&grant_type=password", each value percent-encoded.
  void MontarParametrosOAuth() override;

 private:
  // The path after "/boletos/<N>" of a change, and its body; both refuse an occurrence the API
  // has no change for (each with its own text).
  std::string CaminhoAlteracaoSicrediV2();
  std::string CorpoAlteracaoSicrediV2();
  std::string CorpoInclusaoSicrediV2();
  // The query parameters of the day query and of the one-slip query, after their checks.
  std::string ParametrosConsultaSicrediV2();
  std::string ParametrosDetalheSicrediV2();
  std::string NossoNumeroSicrediV2();
};

class TRetornoEnvio_Sicredi_APIV2 : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  ~TRetornoEnvio_Sicredi_APIV2() override = default;
  std::string NomeClasse() const override { return "TRetornoEnvio_Sicredi_APIV2"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  bool RetornoEnvio(int AIndex) override { return TRetornoEnvioREST::RetornoEnvio(AIndex); }

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The species name the API takes ("NP" NOTA_PROMISSORIA...; any other DUPLICATA_MERCANTIL_INDICACAO).
std::string EspecieSicrediV2(const std::string& AEspecieDoc);
// The payer's "endereco": trimmed street, "," and trimmed number, the street cut so that the
// whole stays within 40 characters.
std::string EnderecoPagadorSicrediV2(const std::string& ALogradouro, const std::string& ANumero);
// The beneficiary's own number inside a nine-character nosso número: characters 4 to 8 (4 to 9
// when the whole number is read) without leading zeros; empty for any other length.
std::string NossoNumeroCorrespondenteSicrediV2(const std::string& ANossoNumero, bool ACompleto);
// An ISO date or date-time of a reply: the day (0 when it gives none) and its "hh:mm:ss" time
// (empty when the text carries no time).
TDateTime DataSicrediV2(const std::string& ATexto);
std::string HoraSicrediV2(const std::string& ATexto);

}  // namespace orvo::boleto
