// boleto/bancos/banco_bradesco.h — Bradesco (bank 237): the nosso número and its modulo-11 digit
// ("P" where the rule gives 1), the barcode free field, the CNAB 400 remittance (records 1, 2 and
// 7; record 1 of 444 characters when the title carries an NF-e key), the CNAB 240 segments P, Q
// and R, the CNAB 400 return with the widened nosso número, and the occurrence and reason tables.
// Headers, trailers and the CNAB 240 return are the base's, with this bank's settings.
//
// Record 1, the CNAB 400 reader and the reason table are reachable by the layouts of banks that
// use Bradesco's files (they derive from this class).
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBradesco : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBradesco(TOrvoBanco& AOwner);

  std::string DigitoModuloToTexto() override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  void DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                      TOrvoTitulo& ATitulo) override;
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // With LerNossoNumeroCompleto the nosso número is read one character wider (its digit
  // included); the width is put back however the reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // The PIX location and transaction id of a record of type 4.
  void LerRetorno400Transacao4(TOrvoTitulo* ATitulo, const std::string& ALinha) override;

  // The interest per day of the title, by its interest code.
  double CalcularMoraDiaria(TOrvoTitulo& ATitulo);
  // The fine as a percentage of the title's value (a fixed fine turned into its percentage).
  double CalcularPercentualMulta(TOrvoTitulo& ATitulo);
  // Record 1 of the CNAB 400 remittance; the list only gives the record its sequence number.
  std::string MontarLinhaRegistro1(TOrvoTitulo& ATitulo, const rtl::TStringList& ARemessa);
};

}  // namespace orvo::boleto
