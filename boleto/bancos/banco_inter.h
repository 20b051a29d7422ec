// boleto/bancos/banco_inter.h — Inter (bank 77): a nosso número of 10 digits and a modulo-10 digit
// over agency, carteira and number, or of 11 digits without digit in carteira "112"; the barcode's
// free field (agency, carteira, beneficiary code, nosso número); the CNAB 400 remittance (header,
// detail, a complement record "3" for the payer's e-mail or a guarantor, trailer) in a file named
// "CI400_001_" and the remittance number; the CNAB 400 return; CNAB 240 is refused both ways.
//
// The occurrence tables are shared with BS2 and Vortx (the functions below).
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

// The occurrence tables the Inter family shares: Inter's and Vortx's codes, or BS2's, which write
// a simple write-off as "09".
enum class TTabelaOcorrenciasInter { Inter, BS2 };
// The occurrence of a return code of Inter and Vortx (2, 3, 6 and 7; toTipoOcorrenciaNenhum for any other).
TOrvoTipoOcorrencia TipoOcorrenciaInter(int ACodigo);
// The two-digit code of a return occurrence; "02" for a type the table lacks.
std::string CodigoOcorrenciaInter(TOrvoTipoOcorrencia ATipo, TTabelaOcorrenciasInter ATabela);
// The description of a code ("02", "03", "06" and "07" have one; any other code none).
std::string DescricaoOcorrenciaInter(const std::string& ACodigo);
// The occurrence of a remittance instruction code; toRemessaRegistrar for a code the table lacks.
TOrvoTipoOcorrencia TipoRemessaInter(int ACodigo);

class TOrvoBancoInter : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoInter(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // Modulo 10 (weights 2, 1 from the right) over agency, carteira and the nosso número.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // 11 for carteira "112", else 10; the width in force follows the title being handled.
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // A title without nosso número has no barcode: "Banco INTER Nosso Número não Informado".
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // "CI400_001_", the file's number in 7 digits, ".rem"; nothing of it is kept in the component.
  std::string CalcularNomeArquivoRemessa() override;

 protected:
  // A carteira of any other width would shift the detail and the barcode: refused naming it.
  void ExigirCarteiraDeTresCaracteres(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
