// boleto/ws/ws_c6.h — the C6 bank's slip API ("/v1/bank_slips"): register, change (due date,
// amount, interest, fine, discounts), cancel and read one slip. A registered slip is known by the
// identifier the bank returns, kept in the title's NossoNumeroCorrespondente. Token by client
// credentials at "/v1/auth".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boleto/ws_rest.h"
#include "foundation/json.h"

namespace orvo::boleto {

// The API's hosts and the software name it asks every request for, settings with their
// defaults. The sandbox environment has no host.
struct TEnderecoC6 {
  std::string URLProducao = "https://baas-api.c6bank.info";
  std::string URLHomologacao = "https://baas-api-sandbox.c6bank.info";
  std::string NomeSoftwareParceiro = "ProjetoOrvo";
};
TEnderecoC6& EnderecoC6();

class TBoletoW_C6 : public TBoletoWSREST {
 public:
  explicit TBoletoW_C6(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_C6"; }

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;

 private:
  // The slip's identifier at the bank: the current title's NossoNumeroCorrespondente.
  std::string ID() const;
  void ValidarInclusao(TOrvoTitulo& ATitulo);
  void RequisicaoInclusao(foundation::TOrvoJSONObject& AJson);
  void RequisicaoAlteracao(foundation::TOrvoJSONObject& AJson);
  std::unique_ptr<foundation::TOrvoJSONObject> GerarJuros();
  std::unique_ptr<foundation::TOrvoJSONObject> GerarMulta();
  std::unique_ptr<foundation::TOrvoJSONObject> GerarDesconto();
  bool TemDesconto() const;
};

// The pieces of a C6 typed line.
enum class TLinhaDigitavelInfo : uint8_t {
  TLDNossoNumero, TLDCodigoCarteira, TLDIdentificacaoLayout, TLDCodigoCedente, TLDFatorVencimento, TLDValorDocumento
};
using enum TLinhaDigitavelInfo;

class TRetornoEnvio_C6 : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_C6"; }
  // No request of this API answers with a list.
  bool LerListaRetorno() override { return false; }
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  // A piece of the 47-digit typed line (its digits only are read): the nosso número, carteira,
  // layout, beneficiary code, due-date factor, or the amount in the program's number format. A text
  // whose digits are not 47 raises EOrvoBoletoWSException.
  static std::string LinhaDigitavelExplodeInfo(const std::string& ALinhaDigitavel, TLinhaDigitavelInfo AInfo);

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
};

}  // namespace orvo::boleto
