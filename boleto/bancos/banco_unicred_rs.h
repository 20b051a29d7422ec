// boleto/bancos/banco_unicred_rs.h — Unicred RS (bank 91): the nosso-número digit over carteira and
// number, the barcode free field, the printed nosso número, the CNAB 400 detail (type 1, and the
// message record of type 2), the CNAB 240 segments P, Q and R, and the occurrence and reason
// tables. Headers, trailers and both return readers are the base layout's, driven by this layout's
// hooks. Unicred ES and Unicred SC are built on this class: every operation stays virtual and the
// pieces of its records are reachable by the layouts derived from it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/banco.h"
#include "boleto/cnab_remessa.h"

namespace orvo::boleto {

class TOrvoBancoUnicredRS : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoUnicredRS(TOrvoBanco& AOwner);

  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // Agency (4), account and its digit (10), nosso número (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Carteira (two digits), "/", nosso número, "-", digit: "09/0000001234-5".
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Starts a file: the batch counters go back to zero before the base headers are written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail of type 1 and, for a title with two to five message lines, the record of type 2.
  // A field wider than its place raises EOrvoBoleto naming the bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P and Q, and R for a title with a fine, numbered one after another in the batch; the
  // batch counters (records, titles, total) move once all the title's segments are built, so the
  // base trailer counts what was written.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // The base reader, after the file's header and batch header were checked as this bank's.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  // Carteira reduced to two digits (its characters 2 and 3) followed by the nosso número.
  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  // "0" for a remainder of 1, else the calculator's digit.
  std::string DigitoModuloToTexto() override;
  std::string DefineCodigoJurosMora(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoTipoDesconto(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) override;
  int DefineTamanhoCampoConta() override;
  std::string DefineCodigoCedenteHeader240() override;
  // The reasons of a segment T (five codes; blanks and "00" skipped). The occurrence code and
  // each reason must be numbers: anything else raises EOrvoCampoRetorno naming the positions.
  void DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) override;

  // The carteira's two digits of the check-digit text and the printed nosso número: the last two of
  // its three places (a portfolio of more digits is refused naming it).
  std::string CarteiraDoDigito(TOrvoTitulo& ATitulo) const;
  // The nosso número and its digit as the remittance carries them (ten zeros and "0" when the
  // bank issues the slip).
  std::string NossoNumeroComDigito(TOrvoTitulo& ATitulo);
  // The bank, batch, record type, sequence, segment letter, blank and movement code of a segment.
  std::vector<TCampoCnab> InicioSegmento240(int Sequencia, const char* Segmento, const std::string& Movimento);
  virtual std::string SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
  std::string SegmentoQ240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
  std::string SegmentoR240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
  // The fine of segment R for its code: a fixed amount, the percentage of the title's value in
  // cents, or the percentage with two decimals.
  virtual int64_t ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo);
  // One character as the records carry an agency or account digit; a longer one raises
  // EOrvoBoleto naming the field.
  static std::string UmCaractere(const std::string& Texto, const std::string& Banco, const std::string& Campo);
  // The digits of a text read as a number (leading zeros dropped), zero-filled to its field; a
  // number wider than the field raises EOrvoBoleto naming it.
  static std::string NumeroDosDigitos(std::string_view Texto, int Largura, const std::string& Banco,
                                      const std::string& Campo);
  // The bank's name in messages.
  std::string Rotulo() const;
};

}  // namespace orvo::boleto
