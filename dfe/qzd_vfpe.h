// dfe/qzd_vfpe.h — the messages of the VFP-e payment validator, reached through the MF-e
// integrator: a card payment announced for a sale, its status reported and queried, and the
// fiscal answer of the payment. Requests turn into the integrator's command XML
// (AsXMLString); answers are filled by setting their XML. The integrator's own part of any
// answer (session number, code and value) is TIntegradorResposta.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace orvo::dfe {

class TLeitor;

// The integrator's part of an answer: the session number and its answer code and value.
class TIntegradorResposta {
 public:
  TIntegradorResposta();
  ~TIntegradorResposta();
  TIntegradorResposta(const TIntegradorResposta&) = delete;
  TIntegradorResposta& operator=(const TIntegradorResposta&) = delete;

  int32_t Identificador = 0;
  std::string Codigo;
  std::string Valor;

  void Clear();
  // Reads Integrador/Identificador/valor and Integrador/IntegradorResposta/Codigo and Valor;
  // what is missing leaves the field as it was.
  void LerResposta(const std::string& XML);

 private:
  std::unique_ptr<TLeitor> FLeitor;
};

// Each message starts cleared.

// ---- Requests --------------------------------------------------------------------------

class TEnviarPagamento {
 public:
  int32_t Identificador = 0;
  std::string ChaveAcessoValidador;
  std::string ChaveRequisicao;
  std::string Estabelecimento;
  std::string SerialPOS;
  std::string CNPJ;
  double IcmsBase = 0;
  double ValorTotalVenda = 0;
  bool HabilitarMultiplosPagamentos = false;
  bool HabilitarControleAntiFraude = false;
  std::string CodigoMoeda;
  bool EmitirCupomNFCE = false;
  std::string OrigemPagamento;

  // Resets the identification, the texts and the amounts; the flags, the currency and the
  // payment origin stay as they are.
  void Clear();
  // The integrator command of the request (UTF-8 bytes).
  std::string AsXMLString() const;
  // Reads a request from XML.
  void SetAsXMLString(const std::string& AValue);
};

class TStatusPagamento {
 public:
  int32_t Identificador = 0;
  std::string ChaveAcessoValidador;
  std::string CodigoAutorizacao;
  std::string Bin;
  std::string DonoCartao;
  std::string DataExpiracao;
  std::string InstituicaoFinanceira;
  int32_t Parcelas = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int32_t IDFila = 0;
  std::string Tipo;
  int32_t UltimosQuatroDigitos = 0;

  void Clear();
  std::string AsXMLString() const;
};

class TVerificarStatusValidador {
 public:
  int32_t Identificador = 0;
  std::string ChaveAcessoValidador;
  int32_t IDFila = 0;
  std::string CNPJ;

  void Clear();
  std::string AsXMLString() const;
};

class TRespostaFiscal {
 public:
  int32_t Identificador = 0;
  std::string ChaveAcessoValidador;
  int32_t IDFila = 0;
  std::string ChaveAcesso;
  std::string Nsu;
  std::string NumerodeAprovacao;
  std::string Bandeira;
  std::string Adquirente;
  std::string CNPJ;
  std::string ImpressaoFiscal;
  std::string NumeroDocumento;

  void Clear();
  std::string AsXMLString() const;
};

// ---- Answers ---------------------------------------------------------------------------
// Setting XML (or AsXMLString) keeps the bytes and reads them; Clear empties every field but
// XML.

class TRespostaPagamento {
 public:
  TIntegradorResposta IntegradorResposta;
  int32_t IDPagamento = 0;
  std::string Mensagem;
  std::string StatusPagamento;
  std::string Retorno;

  void Clear();
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& AValue);
  void SetAsXMLString(const std::string& AValue) { SetXML(AValue); }

 private:
  std::string FXML;
};

class TRespostaStatusPagamento {
 public:
  TIntegradorResposta IntegradorResposta;
  std::string Retorno;

  void Clear();
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& AValue);
  void SetAsXMLString(const std::string& AValue) { SetXML(AValue); }

 private:
  std::string FXML;
};

class TRespostaVerificarStatusValidador {
 public:
  TIntegradorResposta IntegradorResposta;
  std::string CodigoAutorizacao;
  std::string Bin;
  std::string DonoCartao;
  std::string DataExpiracao;
  std::string InstituicaoFinanceira;
  int32_t Parcelas = 0;
  int32_t UltimosQuatroDigitos = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int32_t IDFila = 0;
  std::string Tipo;
  std::string Retorno;

  void Clear();
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& AValue);
  void SetAsXMLString(const std::string& AValue) { SetXML(AValue); }

 private:
  std::string FXML;
};

class TRetornoRespostaFiscal {
 public:
  TIntegradorResposta IntegradorResposta;
  std::string IdRespostaFiscal;

  void Clear();
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& AValue);
  void SetAsXMLString(const std::string& AValue) { SetXML(AValue); }

 private:
  std::string FXML;
};

}  // namespace orvo::dfe
