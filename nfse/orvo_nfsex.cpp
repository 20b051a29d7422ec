// nfse/orvo_nfsex.cpp — the NFS-e component: configuration, provider selection and status.
#include "nfse/orvo_nfsex.h"

#include <mutex>

#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

foundation::TRegistroDeDrivers<TFabricaProvedorNFSe>& RegistroProvedoresNFSe() {
  static foundation::TRegistroDeDrivers<TFabricaProvedorNFSe> registro("provedores NFS-e");
  return registro;
}

void RegistrarProvedoresNFSe() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    // The providers register here as they are built.
  });
}

TOrvoNFSeX::TOrvoNFSeX(foundation::TOrvoComponent* AOwner)
    : dfe::TOrvoDFe(AOwner), FWebService(std::make_unique<TWebServices>()) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  RegistrarProvedoresNFSe();
}

TOrvoNFSeX::~TOrvoNFSeX() {
  FNotasFiscais.reset();
  FWebService.reset();
  FProvider.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoNFSeX::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFSe>(this);
}

TConfiguracoesNFSe& TOrvoNFSeX::Configuracoes() {
  if (FConfiguracoesAtivas) return *FConfiguracoesAtivas;
  return static_cast<TConfiguracoesNFSe&>(dfe::TOrvoDFe::Configuracoes());
}

void TOrvoNFSeX::SetDANFSE(TOrvoNFSeXDANFSeClass* AValue) {
  if (AValue == FDANFSE) return;
  TOrvoNFSeXDANFSeClass* anterior = FDANFSE;
  FDANFSE = AValue;
  if (anterior && anterior->OrvoNFSe() == this) anterior->SetOrvoNFSe(nullptr);
  if (AValue) AValue->SetOrvoNFSe(this);
}

void TOrvoNFSeX::LerCidades() { CarregarIniParams(false); }

void TOrvoNFSeX::SetProvider() {
  FProvider.reset();
  TGeralConfNFSe& geral = Configuracoes().Geral();
  const auto fabrica = RegistroProvedoresNFSe().Procurar(NomeDoProvedor(geral.Provedor));
  if (!fabrica) return;
  DefinirProvider((*fabrica)(*this, geral.Versao(), geral.APIPropria()));
}

void TOrvoNFSeX::DefinirProvider(std::shared_ptr<IOrvoNFSeXProvider> AProvider) {
  FProvider = std::move(AProvider);
  if (!FProvider) return;
  TGeralConfNFSe& geral = Configuracoes().Geral();
  TConfigGeral& cg = FProvider->ConfigGeral();
  cg.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
  geral.Autenticacao = cg.Autenticacao;
  // The configuration has no place for the DANFSe service: it keeps its own value.
  const bool obterDANFSE = geral.ServicosDisponibilizados.ObterDANFSE;
  geral.ServicosDisponibilizados = cg.ServicosDisponibilizados;
  geral.ServicosDisponibilizados.ObterDANFSE = obterDANFSE;
  geral.Particularidades = cg.Particularidades;
}

void TOrvoNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao) {
  Configuracoes().Geral().Provedor = aProvedor;
  Configuracoes().Geral().SetVersao(aVersao);
  if (aProvedor != TnfseProvedor::proNenhum) SetProvider();
}

void TOrvoNFSeX::SetStatus(TStatusOrvoNFSe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

std::string TOrvoNFSeX::GetNumID(const TNFSe* ANFSe) {
  if (!ANFSe) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const bool comNumero = !ANFSe->Numero.empty();
  const std::string& numero = comNumero ? ANFSe->Numero : ANFSe->IdentificacaoRps.Numero;
  const std::string& serie = comNumero ? ANFSe->SeriePrestacao : ANFSe->IdentificacaoRps.Serie;
  TConfiguracoesNFSe& conf = Configuracoes();
  if (conf.Geral().Provedor == TnfseProvedor::proPadraoNacional || conf.Geral().APIPropria() ||
      !ANFSe->infNFSe.nNFSe.empty()) {
    const std::string id = foundation::FiltrarDigitos(ANFSe->infNFSe.ID);
    if (!id.empty()) return id;
  }
  if (!conf.Arquivos().NomeLongoNFSe) return numero + serie;
  int64_t n = 0;
  if (!rtl::TryStrToInt64(numero, n)) n = 0;
  return ComporChaveDocumento(conf.WebServices().UFCodigo(),
                              foundation::FiltrarDigitos(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 56, n,
                              ANFSe->DataEmissao);
}

}  // namespace orvo::nfse
