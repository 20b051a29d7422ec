// boleto/bancos/banco_caixa_sicob.h — Caixa Econômica Federal (bank 104), SICOB collection
// (collection kind cobCaixaSicob): carteiras "CS", "CR", "SR" and "DE", the nosso número of 10
// digits (15 for agreements 870 in carteira "SR") and its modulo-11 digit (weights 9 to 2), the
// beneficiary's two check digits, the barcode, the printed fields, the CNAB 400 and CNAB 240
// remittances, both return readers and the occurrence and reason tables of both layouts.
//
// The CNAB 240 writer keeps no counters: each title gives segments P, Q and R numbered from its
// place in the list of slips, and the trailers count from the number of slips.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoCaixaEconomicaSICOB : public TOrvoBancoClass {
 public:
  explicit TOrvoCaixaEconomicaSICOB(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  void EhObrigatorioAgenciaDV() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // 15 for an agreement starting with 870 in carteira "SR", 10 otherwise.
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // The free field: nosso número, agency and beneficiary code; with the 15-digit number, the end
  // of the code, the agency, "87" and the number.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The header carries the beneficiary field of the first slip of the list.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // A nosso número, day count or amount wider than its field raises EOrvoBoleto naming the bank,
  // the title and the field: no record carries a number cut to its first digits.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // The beneficiary code's digit (modulo 11, weights 2 to 9): over agency and code, or over the
  // code's last 8 characters alone.
  std::string CalcularDVCedente(TOrvoTitulo& ATitulo, bool UsaAgencia);
  // The digit over agency and account (or the account alone, zero-filled to 12).
  std::string CalcularDVAgenciaCodigo(bool AComAgencia);
  // The nosso número in the form of its carteira: 10 characters, or 15 in the electronic
  // carteira "SR" of an agreement 870.
  std::string FormatarNossoNumeroSICOB(TOrvoTitulo& ATitulo);
  // 11 ("CS" and any unlisted carteira), 12 ("CR"), 14 ("SR") or 41 ("DE").
  int CodigoDaCarteira(const std::string& ACarteira);
};

}  // namespace orvo::boleto
