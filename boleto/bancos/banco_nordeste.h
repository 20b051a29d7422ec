// boleto/bancos/banco_nordeste.h — Banco do Nordeste (bank 4): the seven-digit nosso número and its
// modulo-11 digit (weights 2 to 8), the operation type of each carteira, the barcode, the printed
// fields, the CNAB 400 remittance and return (the reasons of a title come as flag columns) and the
// code tables. There is no CNAB 240 file of this bank here: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

// The species code of the CNAB 400 detail ("DM" 01, "NP" 02, "NS" 03, "CS" 04, "ND" 11, "DS" 12;
// any other species as it is); Bic writes the same codes.
std::string EspecieRemessaNordeste(const std::string& EspecieDoc);

class TOrvoBancoNordeste : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoNordeste(TOrvoBanco& AOwner);

  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Protest days, fine percentage or amounts wider than their fields raise EOrvoBoleto naming
  // the bank, the title and the field: the record keeps its 400 characters.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // Each flag column of a title's reasons gives its number ("01" to "77") and its text.
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // "21" for carteiras "01" and "04", "41" for "02" and "05", "31" for "06", "51" for "I"; any
  // other carteira as it is.
  std::string CarteiraToTipoOperacao(const std::string& Carteira);
  // The reason of a flag column of the return detail (280 to 356); empty outside them.
  std::string MotivoRejeicaoColuna(int Coluna);
};

}  // namespace orvo::boleto
