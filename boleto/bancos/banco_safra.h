// boleto/bancos/banco_safra.h — Banco Safra (bank 422): the nosso-número digit (modulo 11 with
// remainders 0 and 1 swapped to "1" and "0"), the barcode, the printed fields, the CNAB 400
// remittance with the count and total of its titles in the trailer, the CNAB 240 remittance with
// counts and totals per collection kind, both return readers and the occurrence and reason tables
// (the same for both layouts).
#pragma once
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

class TOrvoBancoSafra : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSafra(TOrvoBanco& AOwner);

  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The header starts a remittance: the count and the total of its titles go back to zero.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Starts the batch: the segment number, counts and totals go back to zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // A value or day count wider than its field raises EOrvoBoleto naming the bank, the title and
  // the field: no record of another width is written.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segment P, and Q and R for an entry. A species outside the bank's list raises "Espécie de
  // documento informada incorretamente!" and a collection kind, discount kind or person without a
  // code raises EOrvoBoleto, before any counter moves.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // The 80 message characters of segment R: the first two lines of the title's message, 40 each.
  std::string MontarMensagemSegmentoR(TOrvoTitulo& ATitulo);

  // The CNAB 400 titles written since the last header and the sum of their values (this
  // object's own, so two remittances written at once never mix them).
  int QuantidadeTitulosRemessa() const { return fQuantidadeTitulos; }
  rtl::Currency TotalTitulosRemessa() const { return fTotalTitulos; }

 private:
  int FNumeroRemessa = 0;
  int FSequencia = 0;
  int FQuantidadeCobrancaSimples = 0, FQuantidadeCobrancaVinculada = 0, FQuantidadeCobrancaCaucionada = 0,
      FQuantidadeCobrancaDescontada = 0;
  rtl::Currency FValorCobrancaSimples, FValorCobrancaVinculada, FValorCobrancaCaucionada, FValorCobrancaDescontada;
  int fQuantidadeTitulos = 0;
  rtl::Currency fTotalTitulos;
};

}  // namespace orvo::boleto
