// boleto/bancos/banco_industrial_brasil.h — Banco Industrial do Brasil (bank 604): Original's digit
// and tables, the barcode free field with the bank's carteira codes, the printed fields, the CNAB
// 400 remittance (header, detail, guarantor record "5", NF-e records "4", trailer) and the CNAB 400
// return reader. The bank takes no CNAB 240 remittance.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoIndustrialBrasil : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoIndustrialBrasil(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // Agency (4), carteira (3, the bank's code), operação (7), nosso número (10) and its digit; a
  // value wider than its place is refused.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Modulo 10 over agency, carteira (the bank's code) and nosso número (10).
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  // Only carteiras 121 and 110 are printed.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The bank has no CNAB 240 remittance: refused before any line is written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

 private:
  // The carteira as the bank knows it: "D", 4 and 110 are 110; 6 and 121 are 121; any other as
  // stored. The digit, the barcode, the printed field and the record's carteira code all read it.
  std::string DefineCarteiraCodigoBarras(TOrvoTitulo& ATitulo);
  std::string GerarRegistroSacadorAvalista400(TOrvoTitulo& ATitulo, int ASequencia);
};

}  // namespace orvo::boleto
