// boleto/bancos/banco_brasil.h — Banco do Brasil (bank 001): the nosso número by the length of the
// convênio (4, 5, 6 or 7 characters, and the 17-digit free number of carteiras 16/18 and 17/18),
// its check digit, the printed fields and the barcode; the CNAB 400 remittance (detail forms "1"
// and "7", with the fine record "599" and the negativation record "508"), the CNAB 240 remittance
// (segments P, Q, R and, for titles sent by e-mail, S), the readers of both return files and the
// occurrence and reason tables.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBrasil : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBrasil(TOrvoBanco& AOwner);
  // Its nosso número, digit and barcode are computed from the title and the beneficiary alone.
  bool PassosDoTituloIndependentes() const override { return true; }
  int ColunaDoSequencialDetalhe400() const override { return 395; }
  // Its CNAB 240 segments are numbered on through the batch: three a title, four with e-mail.
  bool Segmentos240Separados() const override { return true; }
  int SegmentosDoTitulo240(const TOrvoTitulo& ATitulo) const override;
  std::string GerarSegmentosDoTitulo240(TOrvoTitulo& ATitulo, int sequencia) override;
  void SegmentosSeparadosFeitos240(int titulos, int segmentos) override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The three from one formatted nosso número, without calling MontarCodigoBarras or
  // MontarCampoNossoNumero: a layout built on this one that changes either gives the three
  // through them again (as PenseBank does).
  TValoresDoTitulo MontarValoresDoTitulo(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // The whole nosso número as the bank prints and encodes it: convênio prefix and number.
  std::string FormatarNossoNumero(TOrvoTitulo& ATitulo);
  // The check digit of a nosso número as FormatarNossoNumero gives it (modulo 11, "X" for 10).
  static std::string DigitoDoNossoNumero(const std::string& numero);
  // The nosso número of a CNAB 240 segment T, at the positions of the convênio's form.
  std::string LerNossoNumeroSegmentoT(const std::string& Convenio, const std::string& Carteira,
                                      const std::string& ALinha);
  void LerRetorno400Convenio6(rtl::TStringList& ARetorno);
  void LerRetorno400Convenio7(rtl::TStringList& ARetorno);

 protected:
  // The barcode of a title whose whole nosso número is `numero` (without the API's "000").
  std::string MontarCodigoBarrasDoNumero(TOrvoTitulo& ATitulo, const std::string& numero);
  // The printed nosso número of a title whose whole nosso número is `completo`.
  std::string CampoDoNossoNumero(TOrvoTitulo& ATitulo, const std::string& completo);

  // Segments S written since the last CNAB 240 trailer.
  int fQtMsg = 0;

 private:
  // The title's place in the title list (-1 when it is not there): the place after the last
  // title's is tried first, as the remittance takes the titles in the list's order, and the list
  // is looked through only when another title stands there.
  int PosicaoNaLista(const TOrvoTitulo& ATitulo);
  int fPosicaoSeguinte = 0;
};

// The text of a tariff and fee reason of the interbank CNAB 240 return ("04-Tarifa de Protesto"),
// which other banks' returns use too; empty for a code outside the list.
std::string MotivoTarifaCnab240(int Codigo);

}  // namespace orvo::boleto
