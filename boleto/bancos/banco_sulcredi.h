// boleto/bancos/banco_sulcredi.h — Sulcredi (bank 322), a CNAB 240 bank: the nosso-número digit
// (modulo 10 over convênio, "9" and number), the barcode free field, the printed fields, the CNAB
// 240 remittance (file and batch headers, segments P, Q and R per title numbered across the
// titles, batch and file trailers), the CNAB 240 return, its occurrence tables (the same for both
// layouts) and the reasons of Sisprime's language with Sulcredi's own rows.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "boleto/bancos/tabelas_sisprime.h"

namespace orvo::boleto {

class TOrvoBancoSulcredi : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSulcredi(TOrvoBanco& AOwner);

  // Modulo 10 (weights 2 and 1 from the right) over convênio (7), "9" and nosso número (11).
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // "01" and the printed nosso número without its hyphen, zero-filled to 23.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Convênio (7), "9", nosso número (11), "-", digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // File and batch headers; a new file starts its counters from zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Segments P, Q and R; the counters move once all three are built.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // Batch and file trailers; the counters go back to zero however it ends.
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // CNAB 400 is refused both ways: the bank has no such layout.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // "2" for a simple carteira, "1" for a registered or electronic one.
  std::string DefineTipoCarteira(TOrvoTitulo& ATitulo);

 private:
  TTabelasSisprime FTabelas{TBancoTabelasSisprime::Sulcredi};
};

}  // namespace orvo::boleto
