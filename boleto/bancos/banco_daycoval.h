// boleto/bancos/banco_daycoval.h — Banco Daycoval (bank 707): the nosso-número digit (modulo 10
// over carteira and number for the carteiras that leave the agency out, else over agency,
// carteira and number), the barcode free field, the printed fields, the CNAB 400 remittance
// (header, detail, message record "20", NF-e records "4", trailer) with the bank's own file name,
// the CNAB 400 return reader and the occurrence, remittance and reason tables. The bank takes no
// CNAB 240 remittance.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoDaycoval : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoDaycoval(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The message record "20" with the first four lines of Mensagem; empty without lines.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  // Where and how long the nosso número of a return detail is, by LayoutVersaoArquivo (3, 4 or
  // 6; any other version, the default 0 included, reads as 6, the version the remittance writes).
  int DefinePosicaoNossoNumeroRetorno() override;
  int DefineTamanhoNossoNumeroLido() override;
  // The four reason pairs at 378-385, each described by the text-keyed table.
  void DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Agency (4), carteira (3), operação (7), nosso número (10) and its digit; each fitted to its
  // width, a longer one refused (the base refuses a free field that is not 25 digits).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The bank has no CNAB 240 remittance: refused before any line is written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // PrefixArqRemessa (or "2HQ"), the day and month, the first free sequence from 1, ".txt".
  std::string CalcularNomeArquivoRemessa() override;

 private:
  std::string CodigoOcorrenciaRemessa(TOrvoTitulo& ATitulo);
  std::string EspecieRemessa(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
