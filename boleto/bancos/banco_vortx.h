// boleto/bancos/banco_vortx.h — Vortx (bank 310): the nosso-número digit by modulo 11 with weights
// 9 to 2 (the remainder itself, "0" for 0 and 10); the barcode's free field (agency, account and
// digit, nosso número, as numbers); the CNAB 400 remittance (header, detail after four checks of
// the title, trailer) in files named "CVX" (or the chosen prefix), the day, the account and a
// number; the CNAB 400 return with reason codes. CNAB 240 is refused both ways. The occurrence
// tables are Inter's; the reason texts are the family's in Vortx's wording.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoVortx : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoVortx(TOrvoBanco& AOwner);

  // Agency (4), account and its digit (10), nosso número (11), each as a number.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // With the bank issuing, a title without nosso número goes as 11 zeros and "0".
  void DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                      TOrvoTitulo& ATitulo) override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Agency (4), "/", the beneficiary code without its last character, "-", its last character.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // NomeArqRemessa when set; else the first free name of the day, numbers 01 to 99 (all taken: an
  // error, never a file written over).
  std::string CalcularNomeArquivoRemessa() override;

  // Modulo 11, weights 9, 8 ... 2 from the rightmost digit: the remainder itself, "0" for 0 and 10.
  std::string CalcularDigitoModulo11(const std::string& ADocumento);

 private:
  // A number of the beneficiary or the title (agency, account, nosso número) as the records carry
  // it, leading zeros dropped; anything but digits is refused naming the field.
  static int64_t NumeroDoCampo(const std::string& ATexto, const std::string& ACampo);
};

}  // namespace orvo::boleto
