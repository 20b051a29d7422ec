// boleto/ws/ws_bradesco.h — Bradesco's slip API: registration (plain slip, or hybrid slip with a
// PIX QR code), due-date change and write-off request, write-off, detail query and the list of
// paid hybrid slips.
//
// Two ways in, chosen by UseCertificateHTTP: with the client certificate (mutual TLS, a
// client-credentials token, bearer requests), or without it (a token asked with an RS256 JWT
// assertion signed by the beneficiary's key, and every request with a body signed with the same
// key in the X-Brad-* headers).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::foundation {
class TOrvoJSONObject;
}

namespace orvo::boleto {

class TOrvoTitulo;

// The bank's hosts, settings with their defaults: production (both ways in), the sandbox of the
// certificate way and the homologation proxy of the signed way.
struct TEnderecoBradesco {
  std::string URLProducao = "https://openapi.bradesco.com.br";
  std::string URLSandBox = "https://openapisandbox.prebanco.com.br";
  std::string URLHomologacao = "https://proxy.api.prebanco.com.br";
};
TEnderecoBradesco& EnderecoBradesco();

class TBoletoW_Bradesco : public TBoletoWSREST {
 public:
  explicit TBoletoW_Bradesco(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Bradesco"; }

  std::string GerarRemessa() override;
  bool Enviar() override;

  // The species' number in the bank's table (case ignored); else the species read as a
  // number, 0 when it is none.
  int EspecieDocumento();
  // The agency as stored, zeros, and the account without leading zeros, to the width (never
  // cut when the two are longer).
  std::string AgenciaContaFormatada(int ALargura);

  // Unix seconds (UTC) of the last token step of the signed way.
  int64_t FUnixTime = 0;

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;

 private:
  bool ModoCertificado() const;
  bool IndicadorPix();
  // The local clock of the dispatcher (tests give their own) as UTC Unix seconds.
  int64_t UnixAgora() const;
  std::string CarimboDeTempo() const;
  std::string MontarTextoAssinatura(const std::string& AToken, const std::string& ANonce,
                                    const std::string& ACarimbo) const;

  std::string RequisicaoInclusao();
  std::string RequisicaoInclusaoHibrida();
  std::string RequisicaoAltera();
  std::string RequisicaoBaixa();
  std::string RequisicaoConsulta();
  std::string RequisicaoConsultaDetalhe();
  void GerarJuros(foundation::TOrvoJSONObject& AJson, bool AHibrido);
  void GerarMulta(foundation::TOrvoJSONObject& AJson, bool AHibrido);
  void GerarDescontos(foundation::TOrvoJSONObject& AJson, bool AHibrido);
  void GerarProtesto(foundation::TOrvoJSONObject& AJson);
  void GerarNegativacao(foundation::TOrvoJSONObject& AJson);
  void GerarProtestoAutomatico(foundation::TOrvoJSONObject& AJson);
  void GerarSacadorAvalista(foundation::TOrvoJSONObject& AJson);
  void GerarSacadorAvalistaHibrido(foundation::TOrvoJSONObject& AJson);
  void GerarVencimento(foundation::TOrvoJSONObject& AJson);

  // Set while GerarDados builds the headers that follow the body: only those sign it.
  bool FAssinarCorpo = false;
};

class TRetornoEnvio_Bradesco : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Bradesco"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 private:
  bool ModoCertificado() const;
  rtl::TDateTime LerData(const std::string& ATexto) const;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The texts of a title's status code, of the code of its write-off and of the form its payment
// was credited in.
std::string DescricaoCodigoStatusBradesco(int ACodigo);
std::string DescricaoCodigoBaixaBradesco(int ACodigo);
std::string DescricaoFormaCreditoBradesco(int ACodigo);

}  // namespace orvo::boleto
