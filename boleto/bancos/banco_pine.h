// boleto/bancos/banco_pine.h — Banco Pine (bank 643): the nosso-número digit (modulo 10 over agency,
// carteira and number), the barcode free field, the printed fields, the CNAB 400 remittance
// (header, detail, message record "20", guarantor record "5", NF-e records "4", trailer), the
// CNAB 400 return reader and the occurrence and reason tables. The bank takes no CNAB 240
// remittance.
//
// Pine titles issued through Bradesco (TOrvoBancoPineBradesco, banco_pine_bradesco.h) share the
// remittance, the return reader and the tables, and change the pieces of the three hooks below.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoPine : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoPine(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  // Agency (4), carteira (3), the operação's last 7 digits, nosso número (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // "643" and "BANCO PINE" also for the titles through Bradesco; the header replaces the list.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The bank has no CNAB 240 remittance: refused before any line is written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // Positions 63-89 of the detail: the nosso número block.
  virtual std::string MontarCampoNossoNumeroRemessa(TOrvoTitulo& ATitulo);
  // Position 108 of the detail: who issues the slip.
  virtual std::string DefineCodigoEmissaoRemessa(TOrvoTitulo& ATitulo);
  // The nosso número (and the correspondent's) of a return detail into the title.
  virtual void LerNossoNumeroRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo);

 protected:
  bool fCorrespondente = false;

 private:
  std::string DefineCodigoOcorrenciaRemessa(TOrvoTitulo& ATitulo);
  std::string EspecieDocToCod(TOrvoTitulo& ATitulo);
  std::string CodToEspecieDoc(int ACodigo);
  // The title carries its first message line at 352-391 when an instruction is "94".
  static bool ModoMensagem(TOrvoTitulo& ATitulo);
  std::string MontarCampoMensagemAvalista(TOrvoTitulo& ATitulo);
  // The message record without its sequence; empty when it has no line to carry.
  std::string MontarRegistroMensagem400(TOrvoTitulo& ATitulo);
  std::string MontarRegistroSacadorAvalista400(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
