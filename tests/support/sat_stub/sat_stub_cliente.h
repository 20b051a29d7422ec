// tests/support/sat_stub/sat_stub_cliente.h — the test's side of the SAT library of the tests
// (sat_stub.cpp): where each form of it is built, its load and unload counts, and a handle that
// scripts its replies and reads its journal.
//
//   SatStub stub;                                        // opens it, forgets older scripts
//   stub.Responder("EnviarDadosVenda", "06000|0000|...");  // the next sale, behind its session
//   sat.EnviarDadosVenda(dados);
//   EXPECT_EQ(stub.Diario(), (std::vector<std::string>{"EnviarDadosVenda|42|123|<CFe>..."}));
//
// While a SatStub lives the library stays loaded, so a script pushed before the SAT component
// binds it is the one the component meets.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::testing {

enum class VarianteSatStub {
  Completo,                        // the sixteen exports
  SemConsultarUltimaSessaoFiscal,  // without the optional one
  SemAssociarAssinatura,           // without the first one bound
};

// The full path of the library of that form.
std::string CaminhoDoSatStub(VarianteSatStub variante = VarianteSatStub::Completo);
// How many times this process loaded and unloaded that form.
int CargasDoSatStub(VarianteSatStub variante = VarianteSatStub::Completo);
int DescargasDoSatStub(VarianteSatStub variante = VarianteSatStub::Completo);
// Whether that form is loaded in this process now.
bool SatStubCarregado(VarianteSatStub variante = VarianteSatStub::Completo);

// The library scripted from another process (the monitor program loads it in its own): the
// folder named by the library's environment variable ORVO_SAT_STUB_PASTA (kVariavelPastaSatStub)
// holds the next replies of each function and the journal of every call.
inline constexpr const char* kVariavelPastaSatStub = "ORVO_SAT_STUB_PASTA";
// A wait after which a call of the library never returns.
inline constexpr long kNuncaResponde = -1;
// The library's modes set in the environment of the process that loads it: its start-up code
// waits that many milliseconds at each load (kNuncaResponde: for ever); its end code aborts the
// process when a call is still waiting inside it.
inline constexpr const char* kVariavelEsperaNaCargaSatStub = "ORVO_SAT_STUB_ESPERA_NA_CARGA";
inline constexpr const char* kVariavelFalhaNoFimSatStub = "ORVO_SAT_STUB_FALHA_NO_FIM";
// A scripted reply given only after `ms` milliseconds (kNuncaResponde: never).
std::string RespostaDepoisDe(long ms, std::string_view resto);
class SatStubPasta {
 public:
  explicit SatStubPasta(std::string pasta) : FPasta(std::move(pasta)) {}
  const std::string& Pasta() const { return FPasta; }
  // Queues the next reply of the function: `resto` (what follows "<session>|", one line) behind
  // the session the call received.
  void Responder(std::string_view funcao, std::string_view resto) const;
  // The same, answered only after `ms` milliseconds (kNuncaResponde: the call never returns), as
  // a device that hangs inside its library.
  void ResponderDepoisDe(std::string_view funcao, long ms, std::string_view resto) const;
  // Queues the next reply behind `sessao` instead of the session received, as a device that
  // answers with another command's reply.
  void ResponderComSessao(std::string_view funcao, int32_t sessao, std::string_view resto) const;
  // The calls so far, one "function|session|arg|..." each.
  std::vector<std::string> Diario() const;

 private:
  std::string FPasta;
};

class SatStub {
 public:
  explicit SatStub(VarianteSatStub variante = VarianteSatStub::Completo);
  ~SatStub();
  SatStub(const SatStub&) = delete;
  SatStub& operator=(const SatStub&) = delete;

  const std::string& Caminho() const { return FCaminho; }

  // Queues the next reply of the function: `resto` (what follows "<session>|") behind the
  // session the call received, behind another session, or a null pointer.
  void Responder(std::string_view funcao, std::string_view resto);
  void ResponderComSessao(std::string_view funcao, int32_t sessao, std::string_view resto);
  void ResponderNulo(std::string_view funcao);
  // Queues a reply behind the session received, given only after `ms` milliseconds
  // (kNuncaResponde: the call never returns).
  void ResponderDepoisDe(std::string_view funcao, long ms, std::string_view resto);

  // The calls since this handle was made (or Limpar), one "function|session|arg|..." each.
  std::vector<std::string> Diario() const;
  // Forgets the script and the journal.
  void Limpar();

 private:
  std::string FCaminho;
  void* FModulo = nullptr;
  void (*FProgramar)(const char*, int32_t, int32_t, const char*) = nullptr;
  const char* (*FDiario)() = nullptr;
  void (*FReiniciar)() = nullptr;
};

}  // namespace orvo::testing

namespace orvo::testing {

// The SAT device the library plays, prepared in a folder of its own: the library copied there
// (the monitor's `[SAT] NomeDLL`), its register (activated with the code for the test company,
// CNPJ 11222333000181, associated with the software house's CNPJ and the signature of the two
// CNPJs made with the test PKI's company key), and that key and certificate, which it signs the
// CF-e with. The numbering and the last sale already in the folder are kept.
struct AparelhoSATDeTeste {
  std::string Biblioteca;         // [SAT] NomeDLL
  std::string CodigoDeAtivacao;   // [SAT] CodAtivacao
  std::string Assinatura;         // [SAT] Assinatura (signAC)
  std::string CnpjSoftwareHouse;  // [SAT] CnpjSw
};
AparelhoSATDeTeste PrepararAparelhoSAT(const std::string& pasta, const std::string& pasta_pki,
                                       const std::string& codigo_de_ativacao);

}  // namespace orvo::testing
