// boleto/bancos/banco_amazonia.h — Banco da Amazônia (bank 3): the nosso número sized by carteira
// and convênio with its check digit, the barcode, the printed fields, the remittance file name, the
// CNAB 240 remittance (segments P, Q and R), the CNAB 240 and CNAB 400 return readers and the
// occurrence and reason tables. The bank has no CNAB 400 remittance: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoAmazonia : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoAmazonia(TOrvoBanco& AOwner);

  // 20 for carteira "001"; otherwise 16 for a convênio of up to 4 characters, else 10. An empty
  // convênio raises EOrvoBoleto: no title gets a nosso número before it is set.
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string CalcularNomeArquivoRemessa() override;
  // No CNAB 400 layout of this bank: these raise EOrvoBoleto "CNAB 400 não implementado.".
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  // The readers fill the titles; the nosso número's maximum they change while reading is back to
  // that of a new layout afterwards (also when a reading fails), so later barcodes keep 44 digits.
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // The tables of the current layout (LayoutRemessa), then the table both layouts share.
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;

  // The nosso número brought to its maximum: blanks on the right for carteira "001", zeros on
  // the left for the others.
  std::string NossoNumeroFormatado(TOrvoTitulo& ATitulo);

 private:
  // The CNAB 400 readers of a convênio of up to 6 characters and of 7 or more.
  void LerRetorno400Convenio(rtl::TStringList& ARetorno, bool Convenio7);
};

}  // namespace orvo::boleto
