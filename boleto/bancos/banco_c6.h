// boleto/bancos/banco_c6.h — C6 Bank (bank 336): the nosso-número digit over carteira and number
// ("P" where the rule gives 1), the barcode free field, the CNAB 400 remittance (header, a detail
// of 710 characters, the message record 2 and the base trailer), the CNAB 400 return and the
// occurrence and reason tables. The bank has no CNAB 240 layout.
//
// Writing a remittance leaves the titles as they were: the message text past the detail's 30
// characters goes to the message record without being cut from the title.
//
// The detail is a list of fields; the layouts on the same record (Pefisa) derive from this class
// and replace only the rows their bank writes differently, through the hooks below.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/cnab_remessa.h"

namespace orvo::boleto {

// The reasons C6 describes for one occurrence type, by their four-digit codes.
struct TGrupoMotivosC6 {
  TOrvoTipoOcorrencia tipo;
  TListaMotivos motivos;
};

// The reason tables of C6 (and of the layouts that read them): the groups by occurrence type and
// the general list consulted when a group has no text for a code.
std::span<const TGrupoMotivosC6> GruposMotivosC6();
TListaMotivos MotivosGeraisC6();
// The text of a reason: its group's, else the general list's; none when neither lists it.
const char* TextoMotivoC6(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo);

// The C6 return code table, read by the layouts that add their rows to it: the row of a code, the
// code of a value (empty for a value outside it).
std::optional<TLinhaOcorrencia> LinhaOcorrenciaC6(int CodOcorrencia);
std::string CodigoOcorrenciaC6(TOrvoTipoOcorrencia TipoOcorrencia);

// Replaces the rows of a record that lie within the new field's positions by that field, in place.
void TrocarCampoCnab(std::vector<TCampoCnab>& ACampos, TCampoCnab ACampo);

class TOrvoBancoC6 : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoC6(TOrvoBanco& AOwner);

  // Modulo 11 (weights 2 to 7) over carteira and nosso número: remainder 1 gives "P", 0 gives "0".
  std::string DigitoModuloToTexto() override;
  // Beneficiary code (12), nosso número (10), carteira (2) and "4" when the beneficiary prints the
  // slips, "3" when the bank does.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The message record 2: the title's messages past the first 30 characters, in four blocks of 80;
  // empty when nothing is left.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  // The description of the type's code; a type outside the table reads as code "02".
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Agency " / " the beneficiary code without its leading zeros.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // "Não permitido para o layout deste banco."
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail (710 characters) and, when the messages go past 30 characters, the message record.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // "Não permitido para o layout deste banco."
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // The text of a four-digit reason code: its group's, else the general list's, else
  // "NNNN - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;

 protected:
  // The fields of the detail record (710 characters), the sequence given.
  virtual std::vector<TCampoCnab> CamposDetalhe400(TOrvoTitulo& ATitulo, int ASequencia);
  // The header's fields (400 characters).
  virtual std::vector<TCampoCnab> CamposHeader400(int NumeroRemessa);
  // The account and its digit as the header and the detail carry them (12 places).
  virtual std::string ContaDoRegistro400();
  // A finished line as the bank takes it (upper case).
  virtual std::string TextoDoRegistro(const std::string& ALinha);
  // The fields 322 to 400 of the message record.
  std::vector<TCampoCnab> CamposFinaisMensagem400(TOrvoTitulo& ATitulo, int ASequencia);
  // The payment kind: "1" any value, "2" between minimum and maximum, "4" minimum only, "3" the
  // exact value.
  static std::string DefineCodigoTipoPagamento(TTipo_Pagamento ATipo);
  // The interest per day the detail carries, in money.
  static double JurosAoDia(TOrvoTitulo& ATitulo);
  // The title's messages joined with a blank, each line trimmed.
  static std::string MensagemUnida(TOrvoTitulo& ATitulo);
  // NumeroDocumento, or SeuNumero when it is empty.
  static std::string DocumentoOuSeuNumero(TOrvoTitulo& ATitulo);
  // The payer's CEP as its digits, zero-filled to 8; more digits are refused naming the title.
  std::string CepDoPagador(TOrvoTitulo& ATitulo);
  // A number in its field, refused when wider, naming the field and the title.
  std::string Numero(int64_t AValor, int ALargura, const std::string& ACampo, TOrvoTitulo& ATitulo);
  // The error of a return field at the 1-based line and column, naming the file when it has a name.
  [[noreturn]] void ErroCampoRetorno(int ALinha, int AColuna, const std::string& ATexto);
};

}  // namespace orvo::boleto
