// boleto/ws/ws_banrisul.h — Banrisul's slip API: registration (optionally a hybrid slip with PIX),
// due-date or rebate change, write-off, detail query and the filtered list, behind a
// client-credentials token with the scope "boletos".
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::foundation {
class TOrvoJSONObject;
}

namespace orvo::boleto {

class TOrvoTitulo;

// The bank's hosts, settings with their defaults: production serves production and
// homologation (the environment goes in the requests), the sandbox its own host.
struct TEnderecoBanrisul {
  std::string URLProducao = "https://api.banrisul.com.br";
  std::string URLSandBox = "https://sandbox-api.banrisul.com.br";
};
TEnderecoBanrisul& EnderecoBanrisul();

class TBoletoW_Banrisul : public TBoletoWSREST {
 public:
  explicit TBoletoW_Banrisul(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Banrisul"; }

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;

 private:
  std::string AmbienteBanrisul() const;
  // The digits of the layout's nosso número field of the current title.
  std::string NossoNumeroBanrisul();
  std::string MontarParametrosConsulta();
  std::string RequisicaoInclusao();
  std::string RequisicaoAltera();
  void GerarTitulo(foundation::TOrvoJSONObject& AJson);
  void GerarPagador(foundation::TOrvoJSONObject& AJson);
  void GerarInstrucoes(foundation::TOrvoJSONObject& AJson);
  void GerarJuros(foundation::TOrvoJSONObject& AJson);
  void GerarMulta(foundation::TOrvoJSONObject& AJson);
  void GerarDesconto(foundation::TOrvoJSONObject& AJson);
  void GerarProtesto(foundation::TOrvoJSONObject& AJson);
  void GerarPagamentoParcial(foundation::TOrvoJSONObject& AJson);
  std::string CodigoEspecie();
};

class TRetornoEnvio_Banrisul : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Banrisul"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  // A nosso número left-filled with zeros to 10 (a longer one cut to its first 10); empty
  // stays empty.
  std::string TrataNossoNumero(const std::string& ANossoNumero) const;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The text of a slip's situation code ("A" "ATIVO", "L" "LIQUIDADO"...); empty for others.
std::string SituacaoBanrisul(const std::string& ACodigo);

}  // namespace orvo::boleto
