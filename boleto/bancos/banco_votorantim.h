// boleto/bancos/banco_votorantim.h — Banco Votorantim (bank 655): the nosso-número digit (modulo 11,
// weights 2 to 9, over the number alone), its own barcode (convênio, "500" and the number's last nine
// digits), the CNAB 400 remittance (header and trailer in upper case, the detail as typed) and the
// CNAB 400 return with its occurrence and reason tables. Every CNAB 240 call is refused.
#pragma once
#include <span>
#include <string>

#include "boleto/banco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"

namespace orvo::boleto {

// The bank's reason texts of an instruction and of an entry refused, as it publishes them.
TListaMotivos MotivosInstrucaoVotorantim();
TListaMotivos MotivosEntradaVotorantim();

class TOrvoBancoVotorantim : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoVotorantim(TOrvoBanco& AOwner);

  // Modulo 11 over the 10-digit nosso número, weights 2 to 9: remainder 0 gives "1", 1 gives "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // Reasons of a refused entry or instruction ("NNN-..."); an unlisted one "NNN - Outros Motivos";
  // none for other occurrences.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // "655", "9", the general digit, factor, value, convênio (10), "500", "0" and the number's last
  // nine digits, "00".
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The number's last nine digits, without digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Agency (5) " / " account (8) and its digit.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  // The last nine digits of the nosso número.
  std::string NossoNumeroNoveDigitos(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
