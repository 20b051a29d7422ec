// boleto/bancos/banco_sicredi.h — Sicredi (bank 748, the cooperative credit system): the nosso
// número built from year, byte and sequence with its modulo-11 digit over cooperative, post and
// beneficiary code; the barcode free field with its own digit; the printed beneficiary and nosso
// número fields; the remittance file name; the CNAB 400 remittance (header, records 1, 2, 5, 6, 7
// and 8, trailer); the CNAB 240 remittance (segments P, Q, R and Y); and the return occurrence codes of both layouts with their descriptions.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoSicredi : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSicredi(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string TipoDescontoToString(TOrvoTipoDesconto AValue) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) override;
  std::string CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // CNAB 240: file and lot headers; per title the segments P, Q, R and, with a PIX key, Y.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  std::string DefineDataDesconto(TOrvoTitulo& ATitulo, const std::string& AFormat = "ddmmyyyy") override;
  // The return readers read the nosso número 9 characters wide; the maximum goes back to its
  // constructor value however the reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  std::string DefineNossoNumeroRetorno(const std::string& Retorno) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  // Code(5) + month character + day + ".crm", then ".rm1"–".rm9", ".m10"–".m99", ".100"–".999";
  // never the name of a file that exists.
  std::string CalcularNomeArquivoRemessa() override;

  // The post of the beneficiary, its AgenciaDigito, in its two places ("00" when none is given);
  // one with a letter or with more than two digits is refused naming the title.
  std::string DefinePosto(const TOrvoTitulo& ATitulo);
  // The CNAB 400 interest code: "1" → "A", "2" → "B"; "A", "B", "AB" kept; else by the interest kind.
  std::string DefineCodigoMora(TOrvoTitulo& ATitulo);
  // The interest per day of the title, by its interest kind.
  double CalcularMoraDiaria(TOrvoTitulo& ATitulo);
  // The fine as a percentage of the title's value (a fixed fine turned into its percentage).
  double CalcularPercentualMulta(TOrvoTitulo& ATitulo);

 private:
  // The year and byte parts of the nosso número: a bank-issued byte of three characters carries
  // its own year.
  void PartesNossoNumero(TOrvoTitulo& ATitulo, std::string& AAno, std::string& AByte);
  std::string Sequencia(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
