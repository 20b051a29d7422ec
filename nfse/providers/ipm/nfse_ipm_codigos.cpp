// nfse/providers/ipm/nfse_ipm_codigos.cpp — IPM's code tables.
#include "nfse/providers/ipm/nfse_ipm_codigos.h"

#include <utility>

#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

template <class E>
struct CodigoIpm {
  const char* texto;
  E valor;
};

constexpr CodigoIpm<TnfseSimNao> kSimNaoIpm[] = {
    {"0", TnfseSimNao::snNao}, {"N", TnfseSimNao::snNao}, {"1", TnfseSimNao::snSim}, {"S", TnfseSimNao::snSim}};

constexpr CodigoIpm<TnfseSimNaoOpc> kSimNaoOpcIpm[] = {{"0", TnfseSimNaoOpc::snoNao},
                                                       {"N", TnfseSimNaoOpc::snoNao},
                                                       {"1", TnfseSimNaoOpc::snoSim},
                                                       {"S", TnfseSimNaoOpc::snoSim},
                                                       {"", TnfseSimNaoOpc::snoNenhum}};

constexpr CodigoIpm<TnfseCondicaoPagamento> kCondicaoPagIpm[] = {
    {"1", TnfseCondicaoPagamento::cpAVista},       {"2", TnfseCondicaoPagamento::cpAPrazo},
    {"3", TnfseCondicaoPagamento::cpDeposito},     {"4", TnfseCondicaoPagamento::cpNaApresentacao},
    {"5", TnfseCondicaoPagamento::cpCartaoDebito}, {"6", TnfseCondicaoPagamento::cpCartaoCredito},
    {"7", TnfseCondicaoPagamento::cpCheque},       {"8", TnfseCondicaoPagamento::cpPIX}};

// The first text of the value (empty when none holds it).
template <class E, size_t N>
std::string TextoIpm(const CodigoIpm<E> (&ATabela)[N], E AValor) {
  for (const auto& c : ATabela)
    if (c.valor == AValor) return c.texto;
  return {};
}

template <class E, size_t N>
E ValorIpm(const CodigoIpm<E> (&ATabela)[N], bool& ok, std::string_view ATexto) {
  for (const auto& c : ATabela) {
    if (rtl::SameText(c.texto, ATexto)) {
      ok = true;
      return c.valor;
    }
  }
  ok = false;
  return ATabela[0].valor;
}

}  // namespace

std::string SimNaoParaStrIpm(TnfseSimNao AValor) { return TextoIpm(kSimNaoIpm, AValor); }
TnfseSimNao StrParaSimNaoIpm(bool& ok, std::string_view ATexto) { return ValorIpm(kSimNaoIpm, ok, ATexto); }
std::string SimNaoOpcParaStrIpm(TnfseSimNaoOpc AValor) { return TextoIpm(kSimNaoOpcIpm, AValor); }
TnfseSimNaoOpc StrParaSimNaoOpcIpm(bool& ok, std::string_view ATexto) { return ValorIpm(kSimNaoOpcIpm, ok, ATexto); }
std::string CondicaoPagParaStrIpm(TnfseCondicaoPagamento AValor) { return TextoIpm(kCondicaoPagIpm, AValor); }
TnfseCondicaoPagamento StrParaCondicaoPagIpm(bool& ok, std::string_view ATexto) {
  return ValorIpm(kCondicaoPagIpm, ok, ATexto);
}

}  // namespace orvo::nfse
