#include "tef/tef_cappta.h"

#include "foundation/util_filesio.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace {

constexpr const char* kEntradasCappta[] = {
    "AutenticarPdv",       "CancelarPagamento", "ConfirmarPagamentos", "DesfazerPagamentos",   "EnviarParametro",
    "IniciarMultiCartoes", "PagamentoDebito",   "ReimprimirCupom",     "ReimprimirUltimoCupom"};
constexpr size_t kQuantidadeCappta = sizeof kEntradasCappta / sizeof kEntradasCappta[0];

}  // namespace

TOrvoTEFDCappta::TOrvoTEFDCappta(TOrvoTEFD& AOwner)
    : TOrvoTEFDClass(AOwner, TOrvoTEFDTipo::gpCappta, "Cappta"), fVinculos(kQuantidadeCappta) {
  SetArqReq("");
  SetArqResp("");
  SetArqSTS("");
  SetArqTemp("");
  SetGPExeName("");
  auto r = std::make_unique<TOrvoTEFDResp>();
  r->TipoGP = TOrvoTEFDTipo::gpCappta;
  DefinirResposta(std::move(r));
}

std::string TOrvoTEFDCappta::NomeDaBiblioteca() const {
  const std::string pasta = rtl::Trim(PathDLL);
  return pasta.empty() ? kNomeBibliotecaCappta : foundation::PastaComBarra(pasta) + kNomeBibliotecaCappta;
}

void TOrvoTEFDCappta::Inicializar() {
  if (Inicializado()) return;
  const std::string biblioteca = NomeDaBiblioteca();
  for (size_t i = 0; i < kQuantidadeCappta; ++i) {
    if (fVinculos.Vinculado(i)) continue;
    if (!fVinculos.Vincular(i, biblioteca, kEntradasCappta[i]))
      throw EOrvoTEFDErro(std::string("Erro ao carregar a função:") + kEntradasCappta[i] + " de: " +
                          kNomeBibliotecaCappta);
  }
  GravaLog(Name() + " Inicializado Cappta");
  VerificarTransacoesPendentesClass(true);
  MarcarInicializado(true);
}

void TOrvoTEFDCappta::DesInicializar() {
  // Each entry point bound holds the library once: all of them are given back.
  fVinculos.Liberar();
  TOrvoTEFDClass::DesInicializar();
}

void TOrvoTEFDCappta::AtivarGP() { throw EOrvoTEFDErro("Cappta não pode ser ativado localmente"); }

}  // namespace orvo::tef
