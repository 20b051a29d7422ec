// boleto/bancos/banco_unicred_es.h — Unicred do Brasil (bank 136, the former Unicred ES), built on
// the Unicred RS layout: its own nosso-número digit (over the number alone), printed nosso número,
// CNAB 400 header name, detail and return reader, CNAB 240 headers, segment P and return hooks, and
// its tables of occurrences, movement complements and liquidation channels. The free field, the
// segments Q and R and the interest, discount and fine codes of CNAB 240 are Unicred RS's.
#pragma once
#include <string>

#include "boleto/bancos/banco_unicred_rs.h"

namespace orvo::boleto {

class TOrvoBancoUnicredES : public TOrvoBancoUnicredRS {
 public:
  explicit TOrvoBancoUnicredES(TOrvoBanco& AOwner);

  // The text of a movement complement ("00", a number or a letter code); empty for a code the
  // bank does not list. Never raises.
  static std::string CodComplementoMovimento(const std::string& Codigo);
  // The text of a liquidation channel ("333 Pix"); empty for a channel the bank does not list.
  static std::string CodigoLiquidacaoDescricao(int Codigo);
  // "S" or "N" for a pledged title under the layout of version 85 of bank 136; a blank otherwise.
  std::string DefineCaucionada(TOrvoTitulo& ATitulo);
  static std::string DefineCodigoDesconto400(TOrvoCodigoDesconto CodigoDesconto);
  static std::string DefineCodigoJuros400(TOrvoCodigoJuros CodigoMoraJuros, double Valor);
  static std::string DefineCodigoMulta400(TOrvoCodigoMulta CodigoMulta);

  std::string DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // The nosso número, "-", its digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The base header; under batch version 944 the bank is named "UNICRED" in it.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail of type 1 (no message record).
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Reads nosso números of up to 17 digits; the layout's 10 are back afterwards, however the
  // reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // The Unicred RS reader with nosso números of up to 19 digits; the layout's 10 are back
  // afterwards, however the reading ends.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string DefineSeuNumeroSegmentoT(const std::string& ALinha) override;
  std::string DefinerCnpjCPFRetorno240(const std::string& ALinha) override;
  std::string DefineNumeroDocumentoSegmentoT(const std::string& ALinha) override;
  // The movement complement at 214-221, with its text, even when blank. The occurrence code must
  // be a number.
  void DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) override;
  void DefineCanalLiquidacaoRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo) override;
  // Segment P with the pledge flag, the protest or negativation code and days, and, for a
  // beneficiary in Santa Catarina, the document number's first ten characters right-aligned (the
  // title keeps its own).
  std::string SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) override;
  // A fine of a percentage of the title's value is cut, not rounded, to whole cents.
  int64_t ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo) override;

 private:
  // The fine value of the CNAB 400 detail and of segment R for a fine code.
  int64_t ValorMulta(TOrvoTitulo& ATitulo, const std::string& Codigo);
  std::string NomeNoArquivo() const;
};

}  // namespace orvo::boleto
