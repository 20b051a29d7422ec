#include "sat/sat.h"

#include <filesystem>
#include <system_error>

#include "dfe/dfe_integrador.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "sat/sat_modelos.h"

namespace orvo::sat {

namespace {

// Creates the folder and its parents when missing; a folder that cannot be made shows when the
// file is written.
void CriarPasta(const std::string& APasta) {
  std::error_code erro;
  std::filesystem::create_directories(APasta, erro);
}

}  // namespace

TOrvoSAT::TOrvoSAT(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner),
      FConfig(std::make_unique<TOrvoSATConfig>(this)),
      FConfigArquivos(std::make_unique<TOrvoSATConfigArquivos>(this)),
      FSSL(std::make_unique<dfe::TDFeSSL>()),
      FRede(std::make_unique<TRede>()),
      FCFe(std::make_unique<TCFe>()),
      FCFeCanc(std::make_unique<TCFeCanc>()),
      FResposta(std::make_unique<TOrvoSATResposta>()),
      FStatus(std::make_unique<TOrvoSATStatus>()),
      FSAT(std::make_unique<TOrvoSATClass>(this)) {
  FConfig->Name = "OrvoSATConfig";
  FConfigArquivos->Name = "OrvoSATConfigArquivos";
}

TOrvoSAT::~TOrvoSAT() {
  AvisarRemocao();
  // The device object goes first: it closes the library while the component is whole.
  FSAT.reset();
}

void TOrvoSAT::Notification(const foundation::TOrvoComponent* AComponent) {
  if (!AComponent) return;
  if (AComponent == static_cast<const foundation::TOrvoComponent*>(FIntegrador)) FIntegrador = nullptr;
}

void TOrvoSAT::SetIntegrador(dfe::TOrvoIntegrador* AValue) {
  if (AValue == FIntegrador) return;
  if (FIntegrador) RemoveFreeNotification(FIntegrador);
  FIntegrador = AValue;
  if (FIntegrador) FreeNotification(FIntegrador);
}

void TOrvoSAT::SetModelo(TOrvoSATModelo AValue) {
  if (AValue == FModelo) return;
  if (FInicializado) throw EOrvoSATErro("Não é possível mudar o Modelo com o SAT Inicializado");
  if (AValue == TOrvoSATModelo::mfe_Integrador_XML && !FIntegrador)
    throw EOrvoSATErro("Componente OrvoIntegrador não atribuido a OrvoSAT");
  // The new device object is made before the old one goes, so a model without a driver leaves
  // the component as it was.
  std::unique_ptr<TOrvoSATClass> novo = RegistroModelosSAT().Obter(ModeloSATParaNome(AValue))(*this);
  FSAT = std::move(novo);
  FModelo = AValue;
}

void TOrvoSAT::SetNomeDLL(std::string_view AValue) {
  if (AValue == FNomeDLL) return;
  std::string nome = rtl::Trim(AValue);
  const size_t barra = nome.rfind(foundation::kSeparadorDePastas);
  const bool semArquivo = barra == std::string::npos ? nome.empty() : barra + 1 == nome.size();
  if (semArquivo) {
    if (!nome.empty() && nome.back() != foundation::kSeparadorDePastas) nome += foundation::kSeparadorDePastas;
    nome += NomeDLLPadrao;
  }
  FNomeDLL = std::move(nome);
}

std::string TOrvoSAT::codigoDeAtivacao() const {
  std::string chave;
  if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
  return chave;
}

std::string TOrvoSAT::signAC() const {
  std::string chave;
  if (OnGetsignAC) OnGetsignAC(chave);
  return chave;
}

std::string TOrvoSAT::CalcCFeNomeArq(std::string_view Pasta, std::string_view NomeArquivo, std::string_view Sufixo,
                                     std::string_view Extensao) {
  const std::string pasta = ConfigArquivos().CalcPath(Pasta, CFe().Emit.CNPJ, CFe().ide.dEmi());
  CriarPasta(pasta);
  const std::string nome = NomeArquivo.empty()
                               ? ConfigArquivos().PrefixoArqCFe + ParteDeNomeDeArquivoSegura(CFe().infCFe.ID)
                               : std::string(NomeArquivo);
  return pasta + nome + std::string(Sufixo) + std::string(Extensao);
}

std::string TOrvoSAT::CalcCFeCancNomeArq(std::string_view Pasta, std::string_view NomeArquivo,
                                         std::string_view Sufixo, std::string_view Extensao) {
  const std::string pasta = ConfigArquivos().CalcPath(Pasta, CFeCanc().Emit.CNPJ, CFeCanc().ide.dEmi());
  CriarPasta(pasta);
  std::string nome(NomeArquivo);
  if (nome.empty()) {
    const std::string& id = CFeCanc().infCFe.ID;
    nome = ConfigArquivos().PrefixoArqCFeCanc +
           ParteDeNomeDeArquivoSegura(id.empty() ? foundation::FiltrarDigitos(CFeCanc().infCFe.chCanc) : id);
  }
  return pasta + nome + std::string(Sufixo) + std::string(Extensao);
}

}  // namespace orvo::sat
