#include "dfe/qzd_vfpe_r.h"

#include <charconv>
#include <stdexcept>

#include "dfe/qzd_vfpe.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

using namespace resposta;

namespace {

// An empty text is 0; anything but a whole number stops the reading.
int32_t InteiroDoTexto(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty()) return 0;
  int32_t valor = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (erro != std::errc() || fim != t.data() + t.size()) throw std::invalid_argument("identificador");
  return valor;
}

// A plain-text answer (neither "retorno" nor "Integrador" in it) is taken whole.
bool EhTextoSimples(const std::string& texto) {
  const std::string maiusculas = rtl::Utf8UpperCase(texto);
  return maiusculas.find("RETORNO") == std::string::npos && maiusculas.find("INTEGRADOR") == std::string::npos;
}

}  // namespace

bool TVFPeReaderBase::LerXml() {
  return LerSemExcecao([this] {
    Leitor.Grupo = Leitor.Arquivo;
    Limpar();
    Ler();
    return true;
  });
}

void TEnviarPagamentoR::Limpar() { FModelo.Clear(); }

void TEnviarPagamentoR::Ler() {
  TEnviarPagamento& m = FModelo;
  m.Identificador = InteiroDoTexto(Texto(Leitor, "identificador"));
  m.ChaveAcessoValidador = Texto(Leitor, "chaveAcessoValidador");
  m.ChaveRequisicao = Texto(Leitor, "chaveRequisicao");
  m.Estabelecimento = Texto(Leitor, "Estabelecimento");
  m.CNPJ = Texto(Leitor, "CNPJ");
  m.SerialPOS = Texto(Leitor, "SerialPOS");
  m.IcmsBase = Decimal(Leitor, "IcmsBase");
  m.ValorTotalVenda = Decimal(Leitor, "ValorTotalVenda");
}

void TRespostaPagamentoR::Limpar() { FModelo.Clear(); }

void TRespostaPagamentoR::Ler() {
  TRespostaPagamento& m = FModelo;
  m.IDPagamento = Inteiro(Leitor, "IDPagamento");
  m.Mensagem = Texto(Leitor, "Mensagem");
  m.StatusPagamento = Texto(Leitor, "StatusPagamento");
  m.Retorno = Texto(Leitor, "retorno");
  m.IntegradorResposta.LerResposta(Leitor.Arquivo);
}

void TRespostaVerificarStatusValidadorR::Limpar() { FModelo.Clear(); }

void TRespostaVerificarStatusValidadorR::Ler() {
  TRespostaVerificarStatusValidador& m = FModelo;
  m.CodigoAutorizacao = Texto(Leitor, "CodigoAutorizacao");
  m.Bin = Texto(Leitor, "Bin");
  m.DonoCartao = Texto(Leitor, "DonoCartao");
  m.DataExpiracao = Texto(Leitor, "DataExpiracao");
  m.InstituicaoFinanceira = Texto(Leitor, "InstituicaoFinanceira");
  m.Parcelas = Inteiro(Leitor, "Parcelas");
  m.UltimosQuatroDigitos = Inteiro(Leitor, "UltimosQuatroDigitos");
  m.CodigoPagamento = Texto(Leitor, "CodigoPagamento");
  m.ValorPagamento = Decimal(Leitor, "ValorPagamento");
  m.IDFila = Inteiro(Leitor, "idFila");
  m.Tipo = Texto(Leitor, "Tipo");
  m.Retorno = Texto(Leitor, "retorno");
  m.IntegradorResposta.LerResposta(Leitor.Grupo);
}

void TRespostaStatusPagamentoR::Limpar() { FModelo.Clear(); }

void TRespostaStatusPagamentoR::Ler() {
  if (EhTextoSimples(Leitor.Arquivo)) {
    FModelo.Retorno = Leitor.Arquivo;
    return;
  }
  FModelo.Retorno = Texto(Leitor, "retorno");
  FModelo.IntegradorResposta.LerResposta(Leitor.Grupo);
}

void TRetornoRespostaFiscalR::Limpar() { FModelo.Clear(); }

void TRetornoRespostaFiscalR::Ler() {
  if (EhTextoSimples(Leitor.Arquivo)) {
    FModelo.IdRespostaFiscal = Leitor.Arquivo;
    return;
  }
  FModelo.IdRespostaFiscal = Texto(Leitor, "retorno");
  FModelo.IntegradorResposta.LerResposta(Leitor.Grupo);
}

}  // namespace orvo::dfe
