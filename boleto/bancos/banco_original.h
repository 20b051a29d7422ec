// boleto/bancos/banco_original.h — Banco Original (bank 212): the nosso-número digit (modulo 10 over
// agency, carteira and number), the barcode, the printed fields, the CNAB 400 remittance (header,
// detail, message record "20" from Informativo, trailer), the CNAB 400 return reader and the
// occurrence and reason tables, which Industrial do Brasil reads too. The bank takes no CNAB 240
// remittance.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "boleto/banco.h"

namespace orvo::boleto {

// The bank's occurrence and reason tables (also Industrial do Brasil's).
TOrvoTipoOcorrencia CodOcorrenciaToTipoOriginal(int CodOcorrencia);
std::string TipoOcorrenciaToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia);
// A numeric code is looked up by its number, any other by its exact text; an unknown one gives the
// code (2 characters) and " - Outros motivos"; occurrence types without reasons give "".
std::string CodMotivoRejeicaoToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo);
// The reason texts of the three groups as (code, text) pairs, for the layouts that word them their
// own way from the same list.
struct TMotivoOriginal {
  std::string_view codigo;
  std::string_view texto;
};
const std::vector<TMotivoOriginal>& MotivosOriginal(TOrvoTipoOcorrencia TipoOcorrencia);

class TOrvoBancoOriginal : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoOriginal(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  // A title without nosso número has no barcode.
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Agency (4), carteira (3), operação (7), nosso número (10) and its digit, each fitted to its
  // width; a longer one is refused.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The bank has no CNAB 240 remittance: refused before any line is written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // The beneficiary is taken from the file only with LeCedenteRetorno; otherwise the file's CNPJ
  // must be the beneficiary's.
  void LerRetorno400(rtl::TStringList& ARetorno) override;

 private:
  std::string MontarCodigoEmpresa(TOrvoTitulo* ATitulo);
  std::string GerarRegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia);
};

}  // namespace orvo::boleto
