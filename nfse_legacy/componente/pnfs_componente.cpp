// nfse_legacy/componente/pnfs_componente.cpp — the older NFS-e component: settings, status,
// service addresses and versions, schemas, note identifier and integrity hash.
#include "nfse_legacy/componente/pnfs_componente.h"

#include "dfe/dfe_web_services_base.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

// The address fields of one operation in the provider's settings, read by name (the production
// fields are declared in another order than the homologation ones).
struct ComponenteEnderecoServico {
  TLayOutNFSe layout;
  std::string TConfigURL::*hom;
  std::string TConfigURL::*pro;
};

constexpr ComponenteEnderecoServico kComponenteEnderecos[] = {
    {LayNfseRecepcaoLote, &TConfigURL::HomRecepcaoLoteRPS, &TConfigURL::ProRecepcaoLoteRPS},
    {LayNfseConsultaLote, &TConfigURL::HomConsultaLoteRPS, &TConfigURL::ProConsultaLoteRPS},
    {LayNfseConsultaNfseRps, &TConfigURL::HomConsultaNFSeRPS, &TConfigURL::ProConsultaNFSeRPS},
    {LayNfseConsultaSitLoteRps, &TConfigURL::HomConsultaSitLoteRPS, &TConfigURL::ProConsultaSitLoteRPS},
    {LayNfseConsultaNfse, &TConfigURL::HomConsultaNFSe, &TConfigURL::ProConsultaNFSe},
    {LayNfseCancelaNfse, &TConfigURL::HomCancelaNFSe, &TConfigURL::ProCancelaNFSe},
    {LayNfseGerar, &TConfigURL::HomGerarNFSe, &TConfigURL::ProGerarNFSe},
    {LayNfseRecepcaoLoteSincrono, &TConfigURL::HomRecepcaoSincrono, &TConfigURL::ProRecepcaoSincrono},
    {LayNfseSubstituiNfse, &TConfigURL::HomSubstituiNFSe, &TConfigURL::ProSubstituiNFSe},
    {LayNfseAbrirSessao, &TConfigURL::HomAbrirSessao, &TConfigURL::ProAbrirSessao},
    {LayNfseFecharSessao, &TConfigURL::HomFecharSessao, &TConfigURL::ProFecharSessao},
    {LayNfseConsultaURL, &TConfigURL::HomConsultaURL, &TConfigURL::ProConsultaURL},
};

}  // namespace

TOrvoNFSe::TOrvoNFSe(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFe(AOwner) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
}

TOrvoNFSe::~TOrvoNFSe() {
  // The printer must not keep pointing at a component that is gone.
  SetDANFSE(nullptr);
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoNFSe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFSe>(this);
}

void TOrvoNFSe::SetDANFSE(TOrvoNFSeDANFSeClass* AValue) {
  if (AValue == FDANFSE) return;
  TOrvoNFSeDANFSeClass* anterior = FDANFSE;
  if (anterior) RemoveFreeNotification(anterior);
  FDANFSE = AValue;
  // Both sides always point at each other: the former printer lets go of this component, the new
  // one links back to it.
  if (anterior && anterior->OrvoNFSe() == this) anterior->SetOrvoNFSe(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetOrvoNFSe(this);
  }
}

void TOrvoNFSe::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  if (AComponent && AComponent == static_cast<const foundation::TOrvoComponent*>(FDANFSE)) FDANFSE = nullptr;
}

void TOrvoNFSe::SetStatus(TStatusOrvoNFSe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

// ---- Model, schemas and status codes -----------------------------------------------------------

std::string TOrvoNFSe::GetNomeModeloDFe() { return "NFSe"; }

std::string TOrvoNFSe::GetNameSpaceURI() { return ""; }

std::string TOrvoNFSe::SchemaDoServico(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutNFSe layout = ServicoParaLayOutNFSe(ok, NomeServico);
  return ok ? SchemaNFSeParaTexto(LayOutNFSeParaSchema(layout)) : std::string();
}

std::string TOrvoNFSe::GerarNomeArqSchema(TLayOutNFSe ALayOut, double VersaoServico) {
  const std::string nome = SchemaDoServico(LayOutNFSeParaServico(ALayOut));
  if (nome.empty()) return "";
  double versao = VersaoServico;
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

TSchemaNFSe TOrvoNFSe::IdentificaSchema(const std::string& AXML) {
  if (AXML.find("<infNFSe") == std::string::npos && AXML.find("<infCanc") != std::string::npos) return schCancNFSe;
  return schNFSe;
}

bool TOrvoNFSe::cStatConfirmada(int AValue) { return AValue == 100 || AValue == 150; }

bool TOrvoNFSe::cStatProcessado(int AValue) {
  return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
}

// ---- Service look-up ------------------------------------------------------------------------------

void TOrvoNFSe::LerServicoDeParams(TLayOutNFSe LayOutServico, double& /*Versao*/, std::string& URL) {
  TConfiguracoesNFSe& conf = Configuracoes();
  const bool homologacao = conf.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  const TConfigURL& enderecos = conf.Geral().ConfigURL;
  for (const ComponenteEnderecoServico& e : kComponenteEnderecos)
    if (e.layout == LayOutServico) {
      URL = enderecos.*(homologacao ? e.hom : e.pro);
      return;
    }
}

std::string TOrvoNFSe::LerVersaoDeParams(TLayOutNFSe LayOutServico) {
  TConfiguracoesNFSe& conf = Configuracoes();
  const double padrao = VersaoNFSeParaNumero(ve100);
  double versao = padrao;
  try {
    versao = dfe::TOrvoDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(), conf.WebServices().Ambiente,
                                              LayOutNFSeParaServico(LayOutServico), padrao);
  } catch (const dfe::EOrvoDFeException&) {
    // The service list names no address for the service (the built-in list has none for the
    // NFS-e: each provider file gives its own): the service is at the default version.
    versao = padrao;
  }
  return dfe::VersaoComPonto(versao);
}

// ---- Note identifier and integrity hash -------------------------------------------------------------

std::string TOrvoNFSe::GetNumID(const TNFSe* ANFSe) {
  // Raised directly: a caller's fault, not a message for the log.
  if (ANFSe == nullptr) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const std::string& numero = ANFSe->Numero.empty() ? ANFSe->IdentificacaoRps.Numero : ANFSe->Numero;
  TConfiguracoesNFSe& conf = Configuracoes();
  if (!conf.Arquivos().NomeLongoNFSe) return numero + ANFSe->IdentificacaoRps.Serie;
  const std::string& cnpj = ANFSe->PrestadorServico.IdentificacaoPrestador.Cnpj.empty()
                                ? ANFSe->Prestador.Cnpj
                                : ANFSe->PrestadorServico.IdentificacaoPrestador.Cnpj;
  int64_t valor = 0;
  if (!rtl::TryStrToInt64(numero, valor)) valor = 0;
  return ComporNumIDNFSe(conf.WebServices().UFCodigo(), foundation::FiltrarDigitos(cnpj), 56, ANFSe->DataEmissao,
                         valor);
}

std::string TOrvoNFSe::GerarIntegridade(const std::string& AXML) {
  // Only the visible ASCII characters count: the hash does not change with the blanks and line
  // breaks between the tags, and no character of the text depends on a code page.
  std::string texto;
  texto.reserve(AXML.size());
  for (const char c : AXML) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 33 && b <= 126) texto += c;
  }
  // The key goes in the code page the city halls hash it in.
  texto += rtl::Utf8ToCp1252(Configuracoes().Geral().Emitente.WebChaveAcesso);
  return rtl::Utf8LowerCase(SSL().CalcHash(texto, dfe::dgstSHA512, dfe::outHexa));
}

}  // namespace orvo::nfse_legacy
