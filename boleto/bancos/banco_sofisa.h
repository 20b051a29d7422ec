// boleto/bancos/banco_sofisa.h — Banco Sofisa (bank 637, its own collection): the nosso-número digit
// (modulo 10 over agency, carteira and number, a non-digit keeping its weight), the barcode with the
// beneficiary's operation, the CNAB 400 remittance (header, detail of 400 characters or 444 with an
// NF-e key, message record, trailer), the CNAB 400 return and the code and reason tables.
//
// Printing the nosso número rewrites a short carteira code in the title for good: 1, 4, 5 and 6 become
// 121, 101, 102 and 201 (the bank's carteiras those codes stand for). Reading a return overwrites the
// beneficiary's name, document and agency from the file and empties its account.
#pragma once
#include <span>
#include <string>
#include <utility>

#include "boleto/banco.h"

namespace orvo::boleto {

// The bank's reason texts of an entry, a write-off and an instruction refused, as it publishes them.
std::span<const char* const> MotivosEntradaSofisa();
std::span<const char* const> MotivosBaixaSofisa();
std::span<const char* const> MotivosInstrucaoSofisa();

class TOrvoBancoSofisa : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSofisa(TOrvoBanco& AOwner);

  // 10 characters from 63, or 11 with LerNossoNumeroCompleto.
  std::string DefineNossoNumeroRetorno(const std::string& Retorno) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // The description of the type's code; empty for a type the table does not give.
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  // The type's code; empty for a type the table does not give.
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  // The first text of the type's list that begins with the code; "Código de motivo não
  // reconhecido!" when none does; empty for a type without a list.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Agency and digit "/" carteira (3) "/" nosso número (10) "-" digit; rewrites a short carteira.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // The bank's maximum nosso-número width is the same after the reading as before it.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  // A return detail from its carteira (position 108) on, read alike by the layouts over this one.
  void LerDetalheRetornoSofisa(const std::string& linha, TOrvoTitulo& t);
  // The reason text of the bank's lists: the first of `APrimeiros` (the layout's own rows, read
  // first) and then of the type's list that begins with the code; `AOutro` when none does; empty
  // for a type without a list.
  static std::string TextoMotivoSofisa(TOrvoTipoOcorrencia ATipo, const std::string& ACodigo,
                                       std::span<const std::pair<TOrvoTipoOcorrencia, const char*>> APrimeiros,
                                       const char* AOutro);
  // The message record "20" of the title's first five message lines (none without messages).
  std::string RegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia);
  // The description of a return code as the table gives it back ("02" for 01 and 02...).
  static std::string DescricaoDoCodigoSofisa(const std::string& ACodigo);
};

}  // namespace orvo::boleto
