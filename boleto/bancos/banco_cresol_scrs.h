// boleto/bancos/banco_cresol_scrs.h — Cresol SC/RS: Uniprime's files under Bradesco's number (237)
// with Cresol's 133 as correspondent. The nosso-número digit, the message record, the trailer,
// the CNAB 400 reader and the occurrence tables are Uniprime's; the header carries the convênio,
// the detail its own species and movement codes and a fixed fine as its percentage, the agency of
// the barcode is read as a number, and the reasons are text codes (letters included). CNAB 240
// returns are read by the general reader; the bank takes no CNAB 240 remittance.
//
// Every operation stays overridable: the later Cresol layout derives from this one.
#pragma once
#include <string>
#include <vector>

#include "boleto/bancos/banco_uniprime.h"

namespace orvo::boleto {

class TOrvoBancoCresolSCRS : public TOrvoBancoUniprime {
 public:
  explicit TOrvoBancoCresolSCRS(TOrvoBanco& AOwner);

  // The reasons of this bank are text codes: the number-keyed form has no text of its own.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The general CNAB 240 reader, with this layout's number and tables.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  std::string EspecieRemessa400(TOrvoTitulo& ATitulo) override;
  std::string MovimentoRemessa400(TOrvoTitulo& ATitulo) override;
  // No instruction is written: positions 157 to 160 stay blank.
  std::string InstrucoesRemessa400(TOrvoTitulo& ATitulo, const std::string& AMovimento) override;
  // A fixed fine goes as its percentage of the title's value.
  double PercentualMultaRemessa400(TOrvoTitulo& ATitulo) override;
  // Discount for early payment, the eight zeros before the species, the acceptance letter and the
  // first message line are not written: their places stay blank.
  void AjustarRegistro1(std::vector<TCampoCnab>& ACampos, TOrvoTitulo& ATitulo) override;
  std::vector<TCampoCnab> CamposDescontosRegistro2(TOrvoTitulo& ATitulo) override;
  // The agency read as a number, 4 digits; one that is no plain number (such as "1234-5") or has
  // more digits is refused naming it.
  std::string AgenciaCodigoBarras() override;
  int PosicaoAgenciaRetorno400() override;
  // The digits of the convênio, zero-filled to 20.
  std::string CodigoEmpresaRetorno400() override;
  // The file's company code is only checked: the beneficiary keeps its codes.
  void AssumirCodigoEmpresaRetorno400(const std::string& ACodigo) override;
  std::string DescricaoMotivoRetorno400(const std::string& ALinha, int APosicao, TOrvoTipoOcorrencia ATipo) override;
};

}  // namespace orvo::boleto
