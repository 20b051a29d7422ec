// boleto/bancos/banco_amazonia.h — Banco da Amazônia (bank 3): the nosso número sized by carteira
// and convênio with its check digit, the barcode, the printed fields, the remittance file name and
// the CNAB 240 remittance (segments P, Q and R). The bank has no CNAB 400 remittance: asking for
// one is refused.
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

  // The nosso número brought to its maximum: blanks on the right for carteira "001", zeros on
  // the left for the others.
  std::string NossoNumeroFormatado(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
