#include "sat/sat_dinamico.h"

#include <utility>
#include <vector>


#include "sat/internal/executor_da_biblioteca.h"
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
  if (FExecutor) return;  // bound already
  // Refused at once, before anything is looked for, while a load given up on is still inside
  // the loader.
  RecusarSeCargaPresa();
  const std::string& biblioteca = ConferirArquivoDaBiblioteca();
  // The load runs the library's own start-up code: on a thread of its own, waited for as a call.
  std::vector<ExportacaoCarregada> exportacoes;
  try {
    exportacoes = CarregarExportacoes(biblioteca, {NomesDasExportacoes.begin(), NomesDasExportacoes.end()},
                                      xpConsultarUltimaSessaoFiscal, TempoLimiteMs);
  } catch (const EOrvoSATSemResposta& e) {
    Dono().DoLog(std::string("  ") + e.what());
    throw;
  }
  for (std::size_t i = 0; i < exportacoes.size(); ++i) {
    GuardarBiblioteca(exportacoes[i].Modulo);
    FSlots[i] = exportacoes[i].Carregada ? exportacoes[i].Endereco : nullptr;
  }
  // A library that cannot be bound whole is not kept open half-bound. The last export is
  // optional: a library without it still works for everything else.
  for (std::size_t i = 0; i < exportacoes.size() && i < xpConsultarUltimaSessaoFiscal; ++i)
    if (!exportacoes[i].Carregada) {
      const std::string motivo = exportacoes[i].Motivo;
      DescarregarBiblioteca();
      ErroAoCarregarFuncao(NomesDasExportacoes[i], motivo);
    }
  try {
    FExecutor = std::make_unique<ExecutorDaBiblioteca>(FSlots[xpAssociarAssinatura]);
  } catch (...) {
    DescarregarBiblioteca();
    throw;
  }
}

bool BibliotecaDoSATPresa() { return BibliotecaPresa(); }

void TOrvoSATDinamico::DescarregarBiblioteca() {
  // A call still inside the library keeps it loaded until it returns; the close below only
  // gives back this object's reference.
  FExecutor.reset();
  FSlots.fill(nullptr);
  TOrvoSATClass::DescarregarBiblioteca();
}

template <class F>
F TOrvoSATDinamico::Funcao(TExportacao AExportacao) const {
  if (!FSlots[AExportacao]) {
    // Not bound because a load is still inside the loader: the device is busy, not missing.
    RecusarSeCargaPresa();
    ErroAoCarregarFuncao(NomesDasExportacoes[AExportacao]);
  }
  return reinterpret_cast<F>(FSlots[AExportacao]);
}

int TOrvoSATDinamico::TempoLimiteDe(TExportacao AExportacao) const {
  switch (AExportacao) {
    case xpAtivarSAT:
    case xpAtualizarSoftwareSAT:
    case xpComunicarCertificadoICPBRASIL:
    case xpExtrairLogs:
    case xpTesteFimAFim:
      return TempoLimiteLongoMs;
    default:
      return TempoLimiteMs;
  }
}

std::string TOrvoSATDinamico::Chamar(TExportacao AExportacao, std::function<const char*()> AChamada) {
  if (!FExecutor) ErroAoCarregarFuncao(NomesDasExportacoes[AExportacao]);
  for (const ExecutorDaBiblioteca::ChamadaTardia& t : FExecutor->TomarTardias())
    Dono().DoLog("Resposta tardia da chamada " + t.Exportacao + " da sessão " + std::to_string(t.Sessao) +
                 " descartada" + (t.Falha.empty() ? ": " + t.Resposta : " (falha: " + t.Falha + ")"));
  const int32_t sessao = Dono().numeroSessao();
  std::string nota;
  if (AExportacao == xpEnviarDadosVenda)
    nota = NotaDeVendaDesconhecida(sessao);
  else if (AExportacao == xpCancelarUltimaVenda)
    nota = NotaDeCancelamentoDesconhecido(sessao);
  try {
    return FExecutor->Chamar(
        NomesDasExportacoes[AExportacao], sessao, [f = std::move(AChamada)] { return Resposta(f()); }, TempoLimiteDe(AExportacao),
        nota);
  } catch (const EOrvoSATSemResposta& e) {
    Dono().DoLog(std::string("  ") + e.what());
    throw;
  }
}

// Each operation reads the session and the activation code here, on the command's thread, and
// hands the library's thread a call that holds copies of every argument: a call given up on may
// still read them after the command ended.

std::string TOrvoSATDinamico::AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) {
  const auto f = Funcao<TSessaoCodigoDoisTextos>(xpAssociarAssinatura);
  return Chamar(xpAssociarAssinatura,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = CNPJvalue, b = assinaturaCNPJs] {
                  return f(s, c.c_str(), a.c_str(), b.c_str());
                });
}

std::string TOrvoSATDinamico::AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) {
  const auto f = Funcao<TAtivar>(xpAtivarSAT);
  return Chamar(xpAtivarSAT, [f, s = Dono().numeroSessao(), subComando, c = Dono().codigoDeAtivacao(), a = CNPJ, cUF] {
    return f(s, subComando, c.c_str(), a.c_str(), cUF);
  });
}

std::string TOrvoSATDinamico::AtualizarSoftwareSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpAtualizarSoftwareSAT);
  return Chamar(xpAtualizarSoftwareSAT,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

std::string TOrvoSATDinamico::BloquearSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpBloquearSAT);
  return Chamar(xpBloquearSAT, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

std::string TOrvoSATDinamico::CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) {
  const auto f = Funcao<TSessaoCodigoDoisTextos>(xpCancelarUltimaVenda);
  return Chamar(xpCancelarUltimaVenda,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = chave, b = dadosCancelamento] {
                  return f(s, c.c_str(), a.c_str(), b.c_str());
                });
}

std::string TOrvoSATDinamico::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpComunicarCertificadoICPBRASIL);
  return Chamar(xpComunicarCertificadoICPBRASIL,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = certificado] {
                  return f(s, c.c_str(), a.c_str());
                });
}

std::string TOrvoSATDinamico::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpConfigurarInterfaceDeRede);
  return Chamar(xpConfigurarInterfaceDeRede,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = dadosConfiguracao] {
                  return f(s, c.c_str(), a.c_str());
                });
}

std::string TOrvoSATDinamico::ConsultarNumeroSessao(int32_t cNumeroDeSessao) {
  const auto f = Funcao<TSessaoCodigoInteiro>(xpConsultarNumeroSessao);
  return Chamar(xpConsultarNumeroSessao, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), cNumeroDeSessao] {
    return f(s, c.c_str(), cNumeroDeSessao);
  });
}

std::string TOrvoSATDinamico::ConsultarSAT() {
  const auto f = Funcao<TSessao>(xpConsultarSAT);
  return Chamar(xpConsultarSAT, [f, s = Dono().numeroSessao()] { return f(s); });
}

std::string TOrvoSATDinamico::ConsultarStatusOperacional() {
  const auto f = Funcao<TSessaoCodigo>(xpConsultarStatusOperacional);
  return Chamar(xpConsultarStatusOperacional,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

std::string TOrvoSATDinamico::DesbloquearSAT() {
  const auto f = Funcao<TSessaoCodigo>(xpDesbloquearSAT);
  return Chamar(xpDesbloquearSAT, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

std::string TOrvoSATDinamico::EnviarDadosVenda(const std::string& dadosVenda) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpEnviarDadosVenda);
  return Chamar(xpEnviarDadosVenda, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = dadosVenda] {
    return f(s, c.c_str(), a.c_str());
  });
}

std::string TOrvoSATDinamico::ExtrairLogs() {
  const auto f = Funcao<TSessaoCodigo>(xpExtrairLogs);
  return Chamar(xpExtrairLogs, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

std::string TOrvoSATDinamico::TesteFimAFim(const std::string& dadosVenda) {
  const auto f = Funcao<TSessaoCodigoTexto>(xpTesteFimAFim);
  return Chamar(xpTesteFimAFim, [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao(), a = dadosVenda] {
    return f(s, c.c_str(), a.c_str());
  });
}

std::string TOrvoSATDinamico::TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                                     const std::string& novoCodigo) {
  const auto f = Funcao<TTrocarCodigo>(xpTrocarCodigoDeAtivacao);
  std::string codigo = codigoDeAtivacaoOuEmergencia.empty() ? Dono().codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia;
  return Chamar(xpTrocarCodigoDeAtivacao,
                [f, s = Dono().numeroSessao(), c = std::move(codigo), opcao, n = novoCodigo] {
                  return f(s, c.c_str(), opcao, n.c_str(), n.c_str());
                });
}

std::string TOrvoSATDinamico::ConsultarUltimaSessaoFiscal() {
  const auto f = Funcao<TSessaoCodigo>(xpConsultarUltimaSessaoFiscal);
  return Chamar(xpConsultarUltimaSessaoFiscal,
                [f, s = Dono().numeroSessao(), c = Dono().codigoDeAtivacao()] { return f(s, c.c_str()); });
}

TOrvoSATDinamico_cdecl::TOrvoSATDinamico_cdecl(foundation::TOrvoComponent* AOwner) : TOrvoSATDinamico(AOwner) {
  FModeloStr = "Emulador_SAT_Dinamico_cdecl";
}

TOrvoSATDinamico_stdcall::TOrvoSATDinamico_stdcall(foundation::TOrvoComponent* AOwner) : TOrvoSATDinamico(AOwner) {
  FModeloStr = "Emulador_SAT_Dinamico";
}

}  // namespace orvo::sat
