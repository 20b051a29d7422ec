// boleto/bancos/banco_bocom_bbm.h — Bocom BBM (correspondent 107), whose titles are registered
// through Bradesco (bank 237): Bradesco's nosso-número digit and barcode, but a CNAB 400 header,
// detail, message and guarantor record of its own, the CNAB 400 return read as bank 107, and the
// occurrence and reason tables of Sisprime's language with Bocom's own wording. CNAB 240 is refused
// both ways.
#pragma once
#include <cstdint>
#include <string>

#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/tabelas_sisprime.h"

namespace orvo::boleto {

class TOrvoBancoBocomBBM : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoBocomBBM(TOrvoBanco& AOwner);

  // The message record (lines 2 to 5, the second and third discounts), empty for a title of one
  // message line or none.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // A reason code as the file gives it: not a number, it reads "<code> - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail, then its message record, then the guarantor record for a named guarantor; all are
  // built before any is added.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Bradesco's reader under the bank's number 107 and name "BoComBBM", both put back however the
  // reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // The fine as a percentage times 100, rounded: a fixed fine is its share of the face value.
  int64_t CalcularPercentualMulta(TOrvoTitulo& ATitulo);
  // The detail of the title (444 characters with an NF-e key); the list only numbers it.
  std::string MontarLinhaRegistro1(TOrvoTitulo& ATitulo, const rtl::TStringList& ARemessa);

 private:
  TTabelasSisprime FTabelas{TBancoTabelasSisprime::BocomBBM};
};

}  // namespace orvo::boleto
