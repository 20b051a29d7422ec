// boleto/bancos/banco_uniprime.h — Uniprime (bank 99): the nosso-número digit over carteira and
// number ("P" where the rule gives 1), the barcode free field, the printed fields, the CNAB 400
// remittance (detail 1, message record 2 and trailer), the CNAB 400 and CNAB 240 returns, and the
// occurrence and reason tables. The bank takes no CNAB 240 remittance.
//
// The detail and message records, the CNAB 400 reader and the occurrence tables are reachable by
// the layouts that use Uniprime's files under another bank's number (they derive from this class
// and change only what their bank does differently, through the hooks below).
#pragma once
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/cnab_remessa.h"

namespace orvo::boleto {

class TOrvoBancoUniprime : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoUniprime(TOrvoBanco& AOwner);

  // Modulo 11 over carteira and nosso número, weights 2 to 7: remainder 1 gives "P", 0 gives "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Agency (4), carteira, nosso número (11), the account's last 7 digits and "0".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The detail "1" and, for a message of two lines or more, the message record "2".
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // The bank has no CNAB 240 remittance: a title is refused instead of written as an empty item.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // Reads nosso números of the layout's 11 digits and leaves that width as it was.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  // The nosso número (11) and its digit as the detail and message records carry them: zeros and
  // "0" for a number the bank is still to assign.
  void NossoNumeroRemessa(TOrvoTitulo& ATitulo, std::string& ANossoNumero, std::string& ADigito);
  // The fields of the detail record that another layout on these files writes differently.
  virtual std::string EspecieRemessa400(TOrvoTitulo& ATitulo);
  virtual std::string MovimentoRemessa400(TOrvoTitulo& ATitulo);
  virtual std::string InstrucoesRemessa400(TOrvoTitulo& ATitulo, const std::string& AMovimento);
  virtual double PercentualMultaRemessa400(TOrvoTitulo& ATitulo);
  // The detail's fields are all built; a layout may blank or replace some before the record is made.
  virtual void AjustarRegistro1(std::vector<TCampoCnab>& ACampos, TOrvoTitulo& ATitulo);
  // Positions 322 to 366 of the message record.
  virtual std::vector<TCampoCnab> CamposDescontosRegistro2(TOrvoTitulo& ATitulo);
  // The agency as the barcode carries it (4 digits).
  virtual std::string AgenciaCodigoBarras();
  // The CNAB 400 return: where the agency stands in the first detail, the company code the
  // header must carry, what the beneficiary takes from the header when LeCedenteRetorno is on,
  // and the text of a reason.
  virtual int PosicaoAgenciaRetorno400();
  virtual std::string CodigoEmpresaRetorno400();
  virtual void AssumirCodigoEmpresaRetorno400(const std::string& ACodigo);
  // The text of the reason pair at `APosicao` of a detail (a number here: anything else is refused).
  virtual std::string DescricaoMotivoRetorno400(const std::string& ALinha, int APosicao, TOrvoTipoOcorrencia ATipo);
  // Occurrence 19 carries its answer at 295; any other the five pairs from 319, the first one kept
  // as "Sem Motivo" when it is "00" (unless it tells how the title was registered or settled).
  void LerMotivosRetorno400(const std::string& ALinha, int AOcorrencia, TOrvoTitulo& ATitulo);
  // A field of one character (the account's digit): a longer value would shift the record.
  std::string UmCaractere(const std::string& AValor, const std::string& ACampo, TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
