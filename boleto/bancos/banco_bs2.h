// boleto/bancos/banco_bs2.h — BS2 (bank 218): a nosso número of 11 digits printed without its first
// digit and with a modulo-11 digit over all 11; the barcode's free field ("001", beneficiary code,
// printed nosso número, "8"); the CNAB 400 remittance (header, detail, a record "2" for carteira
// "41", trailer) in files named "BS2_REM_" and the day; the CNAB 400 return. The record changes
// with the file version (below 2 or from 2 on) and so does the digit (below 6 or from 6 on).
// CNAB 240 is refused both ways. The occurrence tables are the Inter family's.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBS2 : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBS2(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // "001", the beneficiary code in 10 digits, the printed nosso número and "8".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Modulo 11 (weights 2 to 9) over the 11 digits; remainders 0 and 1 give "1" before version 6
  // and "0" from it on.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Digits 2 to 11 of the nosso número and the check digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // NomeArqRemessa when set; else the first free "BS2_REM_<ddmmyyyy>_<nn>.rem" of the day, nn from
  // 00 to 99 (all taken: an error, never a file written over).
  std::string CalcularNomeArquivoRemessa() override;

 private:
  // "0" for "DM", "6" for "DS", "9" for any other species (letter case ignored).
  static std::string EspecieDocToCod(const std::string& AEspecie);
  // "DM" for 0 (also a blank), "DS" for 1, "OUT" for any other code.
  static std::string CodToEspecieDoc(const std::string& ACodigo);

  int fNumeroRemessa = 0;
};

}  // namespace orvo::boleto
