#include "sat/sat_dinamico.h"

#include "sat/sat.h"

namespace orvo::sat {

namespace {

// The function types of the exports: the session first, then the activation code where the
// export takes one; texts are zero-terminated 8-bit strings; the reply is one too.
using TSessao = const char* (*)(int32_t);
using TSessaoCodigo = const char* (*)(int32_t, const char*);
using TSessaoCodigoTexto = const char* (*)(int32_t, const char*, const char*);
using TSessaoCodigoDoisTextos = const char* (*)(int32_t, const char*, const char*, const char*);
using TSessaoCodigoInteiro = const char* (*)(int32_t, const char*, int32_t);
using TAtivar = const char* (*)(int32_t, int32_t, const char*, const char*, int32_t);
using TTrocarCodigo = const char* (*)(int32_t, const char*, int32_t, const char*, const char*);

// The reply as bytes; a library that returns no text gives an empty reply.
std::string Resposta(const char* AResposta) { return AResposta ? std::string(AResposta) : std::string(); }

}  // namespace

const std::array<const char*, TOrvoSATDinamico::xpQuantidade> TOrvoSATDinamico::NomesDasExportacoes = {
    "AssociarAssinatura",  "AtivarSAT",        "AtualizarSoftwareSAT", "BloquearSAT",
    "CancelarUltimaVenda", "ComunicarCertificadoICPBRASIL", "ConfigurarInterfaceDeRede",
    "ConsultarNumeroSessao", "ConsultarSAT",   "ConsultarStatusOperacional", "DesbloquearSAT",
    "EnviarDadosVenda",    "ExtrairLogs",      "TesteFimAFim",         "TrocarCodigoDeAtivacao",
    "ConsultarUltimaSessaoFiscal"};

TOrvoSATDinamico::~TOrvoSATDinamico() { TOrvoSATDinamico::DescarregarBiblioteca(); }

void TOrvoSATDinamico::LoadDLLFunctions() {
  try {
    for (std::size_t i = 0; i < xpConsultarUltimaSessaoFiscal; ++i)
      CarregarFuncaoBiblioteca(NomesDasExportacoes[i], FSlots[i]);
  } catch (...) {
    // A library that cannot be bound whole is not kept open half-bound.
    DescarregarBiblioteca();
    throw;
  }
  // The last one is optional: a library without it still works for everything else.
  try {
    CarregarFuncaoBiblioteca(NomesDasExportacoes[xpConsultarUltimaSessaoFiscal], FSlots[xpConsultarUltimaSessaoFiscal]);
  } catch (const EOrvoSATErro&) {
    FSlots[xpConsultarUltimaSessaoFiscal] = nullptr;
  }
}

void TOrvoSATDinamico::DescarregarBiblioteca() {
  FSlots.fill(nullptr);
  TOrvoSATClass::DescarregarBiblioteca();
}

template <class F>
F TOrvoSATDinamico::Funcao(TExportacao AExportacao) const {
  if (!FSlots[AExportacao]) ErroAoCarregarFuncao(NomesDasExportacoes[AExportacao]);
  return reinterpret_cast<F>(FSlots[AExportacao]);
}

std::string TOrvoSATDinamico::AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) {
  const auto f = Funcao<TSessaoCodigoDoisTextos>(xpAssociarAssinatura);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), CNPJvalue.c_str(), assinaturaCNPJs.c_str()));
}

std::string TOrvoSATDinamico::AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) {
  const auto f = Funcao<TAtivar>(xpAtivarSAT);
  return Resposta(f(Dono().numeroSessao(), subComando, Dono().codigoDeAtivacao().c_str(), CNPJ.c_str(), cUF));
}

std::string TOrvoSATDinamico::AtualizarSoftwareSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpAtualizarSoftwareSAT);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

std::string TOrvoSATDinamico::BloquearSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpBloquearSAT);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

std::string TOrvoSATDinamico::CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) {
  const auto f = Funcao<TSessaoCodigoDoisTextos>(xpCancelarUltimaVenda);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), chave.c_str(), dadosCancelamento.c_str()));
}

std::string TOrvoSATDinamico::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpComunicarCertificadoICPBRASIL);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), certificado.c_str()));
}

std::string TOrvoSATDinamico::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpConfigurarInterfaceDeRede);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), dadosConfiguracao.c_str()));
}

std::string TOrvoSATDinamico::ConsultarNumeroSessao(int32_t cNumeroDeSessao) {
  const auto f = Funcao<TSessaoCodigoInteiro>(xpConsultarNumeroSessao);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), cNumeroDeSessao));
}

std::string TOrvoSATDinamico::ConsultarSAT() {
  const auto f = Funcao<TSessao>(xpConsultarSAT);
  return Resposta(f(Dono().numeroSessao()));
}

std::string TOrvoSATDinamico::ConsultarStatusOperacional() {
  const auto f = Funcao<TSessaoCodigo>(xpConsultarStatusOperacional);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

std::string TOrvoSATDinamico::DesbloquearSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpDesbloquearSAT);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

std::string TOrvoSATDinamico::EnviarDadosVenda(const std::string& dadosVenda) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpEnviarDadosVenda);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), dadosVenda.c_str()));
}

std::string TOrvoSATDinamico::ExtrairLogs() {
  const auto f = Funcao<TSessaoCodigo>(xpExtrairLogs);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

std::string TOrvoSATDinamico::TesteFimAFim(const std::string& dadosVenda) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpTesteFimAFim);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str(), dadosVenda.c_str()));
}

std::string TOrvoSATDinamico::TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                                     const std::string& novoCodigo) {
  const auto f = Funcao<TTrocarCodigo>(xpTrocarCodigoDeAtivacao);
  const std::string codigo =
      codigoDeAtivacaoOuEmergencia.empty() ? Dono().codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia;
  return Resposta(f(Dono().numeroSessao(), codigo.c_str(), opcao, novoCodigo.c_str(), novoCodigo.c_str()));
}

std::string TOrvoSATDinamico::ConsultarUltimaSessaoFiscal() {
  const auto f = Funcao<TSessaoCodigo>(xpConsultarUltimaSessaoFiscal);
  return Resposta(f(Dono().numeroSessao(), Dono().codigoDeAtivacao().c_str()));
}

TOrvoSATDinamico_cdecl::TOrvoSATDinamico_cdecl(foundation::TOrvoComponent* AOwner) : TOrvoSATDinamico(AOwner) {
  FModeloStr = "Emulador_SAT_Dinamico_cdecl";
}

TOrvoSATDinamico_stdcall::TOrvoSATDinamico_stdcall(foundation::TOrvoComponent* AOwner) : TOrvoSATDinamico(AOwner) {
  FModeloStr = "Emulador_SAT_Dinamico";
}

}  // namespace orvo::sat
