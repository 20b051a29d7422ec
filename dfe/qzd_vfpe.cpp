#include "dfe/qzd_vfpe.h"

#include "dfe/qzd_vfpe_r.h"
#include "dfe/qzd_vfpe_w.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_leitor.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

namespace {

// The request's command XML, written without indentation.
template <class TWriter, class TModelo>
std::string XmlDoPedido(const TModelo& modelo) {
  TWriter writer(modelo);
  writer.Opcoes().IdentarXML = false;
  writer.GerarXml();
  return writer.Gerador.ArquivoFormatoXML;
}

template <class TReader, class TModelo>
void LerModelo(TModelo& modelo, const std::string& xml) {
  TReader leitor(modelo);
  leitor.Leitor.Arquivo = xml;
  leitor.LerXml();
}

}  // namespace

// ---- TIntegradorResposta -------------------------------------------------------------------

TIntegradorResposta::TIntegradorResposta() : FLeitor(std::make_unique<TLeitor>()) {}
TIntegradorResposta::~TIntegradorResposta() = default;

void TIntegradorResposta::Clear() {
  Identificador = 0;
  Codigo.clear();
  Valor.clear();
}

void TIntegradorResposta::LerResposta(const std::string& XML) {
  TLeitor& l = *FLeitor;
  l.Arquivo = XML;
  if (l.rExtrai(1, "Integrador").empty()) return;
  if (!l.rExtrai(2, "Identificador").empty()) Identificador = resposta::Inteiro(l, "valor");
  if (!l.rExtrai(2, "IntegradorResposta").empty()) {
    Codigo = resposta::Texto(l, "Codigo");
    Valor = resposta::Texto(l, "Valor");
  }
}

// ---- Requests ------------------------------------------------------------------------------

void TEnviarPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  ChaveRequisicao.clear();
  Estabelecimento.clear();
  SerialPOS.clear();
  CNPJ.clear();
  IcmsBase = 0;
  ValorTotalVenda = 0;
}

std::string TEnviarPagamento::AsXMLString() const { return XmlDoPedido<TEnviarPagamentoW>(*this); }
void TEnviarPagamento::SetAsXMLString(const std::string& AValue) { LerModelo<TEnviarPagamentoR>(*this, AValue); }

void TStatusPagamento::Clear() { *this = TStatusPagamento(); }
std::string TStatusPagamento::AsXMLString() const { return XmlDoPedido<TStatusPagamentoW>(*this); }

void TVerificarStatusValidador::Clear() { *this = TVerificarStatusValidador(); }
std::string TVerificarStatusValidador::AsXMLString() const { return XmlDoPedido<TVerificarStatusValidadorW>(*this); }

void TRespostaFiscal::Clear() { *this = TRespostaFiscal(); }
std::string TRespostaFiscal::AsXMLString() const { return XmlDoPedido<TRespostaFiscalW>(*this); }

// ---- Answers -------------------------------------------------------------------------------

void TRespostaPagamento::Clear() {
  IntegradorResposta.Clear();
  IDPagamento = 0;
  Mensagem.clear();
  StatusPagamento.clear();
  Retorno.clear();
}

void TRespostaPagamento::SetXML(const std::string& AValue) {
  FXML = AValue;
  LerModelo<TRespostaPagamentoR>(*this, AValue);
}

void TRespostaStatusPagamento::Clear() {
  IntegradorResposta.Clear();
  Retorno.clear();
}

void TRespostaStatusPagamento::SetXML(const std::string& AValue) {
  FXML = AValue;
  LerModelo<TRespostaStatusPagamentoR>(*this, AValue);
}

void TRespostaVerificarStatusValidador::Clear() {
  IntegradorResposta.Clear();
  CodigoAutorizacao.clear();
  Bin.clear();
  DonoCartao.clear();
  DataExpiracao.clear();
  InstituicaoFinanceira.clear();
  Parcelas = 0;
  UltimosQuatroDigitos = 0;
  CodigoPagamento.clear();
  ValorPagamento = 0;
  IDFila = 0;
  Tipo.clear();
  Retorno.clear();
}

void TRespostaVerificarStatusValidador::SetXML(const std::string& AValue) {
  FXML = AValue;
  LerModelo<TRespostaVerificarStatusValidadorR>(*this, AValue);
}

void TRetornoRespostaFiscal::Clear() {
  IntegradorResposta.Clear();
  IdRespostaFiscal.clear();
}

void TRetornoRespostaFiscal::SetXML(const std::string& AValue) {
  FXML = AValue;
  LerModelo<TRetornoRespostaFiscalR>(*this, AValue);
}

}  // namespace orvo::dfe
