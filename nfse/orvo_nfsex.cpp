// nfse/orvo_nfsex.cpp — the NFS-e component: configuration, provider selection, status, the
// file identifier, the integrity hash, the public link and the DANFSe link. The operations on the
// provider are in orvo_nfsex_servicos.cpp.
#include "nfse/orvo_nfsex.h"

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

TOrvoNFSeX::TOrvoNFSeX(foundation::TOrvoComponent* AOwner)
    : dfe::TOrvoDFe(AOwner), FWebService(std::make_unique<TWebServices>()) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
}

TOrvoNFSeX::~TOrvoNFSeX() {
  SetDANFSE(nullptr);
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

void TOrvoNFSeX::LerCidades() {
  // The table's text is loaded the first time only; its parsed form is the configuration's
  // (PIniParams), shared by the whole process, so nothing else is parsed here.
  dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  if (ws.Params.Count() == 0) LerTabelaMunicipios(ws, Configuracoes().Arquivos().IniServicos());
}

void TOrvoNFSeX::SetProvider() {
  // The old provider goes before the new one is made.
  FProvider.reset();
  DefinirProvider(TOrvoNFSeXProviderManager::GetProvider(*this));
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

TVersaoNFSe TOrvoNFSeX::VersaoServida(TVersaoNFSe AVersao) const {
  if (!FProvider) return AVersao;
  return FProvider->SuportaVersao(AVersao) ? AVersao : TVersaoNFSe::ve100;
}

void TOrvoNFSeX::VersaoAlterada(TVersaoNFSe AVersao) {
  if (FProvider) FProvider->AlteraVersao(AVersao);
}

void TOrvoNFSeX::TabServicosExtAlterada(bool AValor) {
  if (FProvider) FProvider->ConfigGeral().TabServicosExt = AValor;
}

std::optional<TLayout> TOrvoNFSeX::LayoutDoProvedor() const {
  if (!FProvider) return std::nullopt;
  return FProvider->ConfigGeral().Layout;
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

namespace {

// The access key among a note's identifiers: the digits of infNFSe.ID when they are 44 or more
// (the national note's has 50), which name one note wherever it was issued; the short Id a
// municipality gives its note ("1") names none.
std::string ChaveDoArquivo(const TNFSe& ANFSe) {
  const std::string id = foundation::FiltrarDigitos(ANFSe.infNFSe.ID);
  return id.size() >= 44 ? id : std::string();
}

// "<number>" or "<number>-<series>", each part made safe as a file name: empty without a number.
std::string NumeroESerie(const std::string& ANumero, const std::string& ASerie) {
  const std::string numero = foundation::NomeArquivoSeguro(rtl::Trim(ANumero));
  if (numero.empty()) return "";
  const std::string serie = foundation::NomeArquivoSeguro(rtl::Trim(ASerie));
  return serie.empty() ? numero : numero + "-" + serie;
}

}  // namespace

std::string TOrvoNFSeX::PrefixoDoArquivo(const TNFSe& ANFSe) {
  std::string emissor = foundation::FiltrarDigitos(ANFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
  if (emissor.empty()) emissor = foundation::FiltrarDigitos(Configuracoes().Geral().Emitente.CNPJ);
  std::string prefixo;
  if (!emissor.empty()) prefixo += emissor + "-";
  const int municipio = Configuracoes().Geral().CodigoMunicipio();
  if (municipio > 0) prefixo += std::to_string(municipio) + "-";
  return prefixo;
}

std::string TOrvoNFSeX::NomeArquivoNota(const TNFSe* ANFSe) {
  if (!ANFSe) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  // A key that holds the issuer and the municipality names the note alone.
  if (const std::string chave = ChaveDoArquivo(*ANFSe); !chave.empty() && GetNumID(ANFSe) == chave) return chave;
  std::string id;
  if (Configuracoes().Arquivos().NomeLongoNFSe) {
    id = foundation::NomeArquivoSeguro(GetNumID(ANFSe));
  } else {
    const std::string& numero = !ANFSe->Numero.empty() ? ANFSe->Numero : ANFSe->infNFSe.nNFSe;
    // A note is its number (of the issuer in the municipality); what holds no number yet is its
    // RPS's.
    id = !rtl::Trim(numero).empty() ? NumeroESerie(numero, "")
                                    : NumeroESerie(ANFSe->IdentificacaoRps.Numero, ANFSe->IdentificacaoRps.Serie);
  }
  // No identifier, no name: the caller tells that the note cannot be saved.
  if (id.empty()) return "";
  return foundation::NomeArquivoSeguro(PrefixoDoArquivo(*ANFSe)) + id;
}

std::string TOrvoNFSeX::NomeAnteriorDaNota(const TNFSe* ANFSe) {
  if (!ANFSe) return "";
  const std::string id = foundation::NomeArquivoSeguro(GetNumID(ANFSe));
  if (id.empty()) return "";
  // The identifier of GetNumID (number and series written together, or a short Id) after the
  // issuer and the municipality, or the key alone.
  const std::string anterior = id == ChaveDoArquivo(*ANFSe) ? id : foundation::NomeArquivoSeguro(PrefixoDoArquivo(*ANFSe)) + id;
  return anterior == NomeArquivoNota(ANFSe) ? std::string() : anterior;
}

std::string TOrvoNFSeX::NomeArquivoRps(const TNFSe* ANFSe) {
  if (!ANFSe) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const std::string id = Configuracoes().Arquivos().NomeLongoNFSe
                             ? foundation::NomeArquivoSeguro(GetNumID(ANFSe))
                             : NumeroESerie(ANFSe->IdentificacaoRps.Numero, ANFSe->IdentificacaoRps.Serie);
  if (id.empty()) return "";
  return foundation::NomeArquivoSeguro(PrefixoDoArquivo(*ANFSe)) + id;
}

std::string TOrvoNFSeX::GerarIntegridade(const std::string& AXML) {
  std::string texto;
  texto.reserve(AXML.size() + 64);
  for (char c : AXML) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 33 && b <= 126) texto += c;
  }
  // Only the key can hold characters outside ASCII: hashed as Windows-1252 bytes.
  texto += rtl::Utf8ToCp1252(Configuracoes().Geral().Emitente.WSChaveAcesso);
  return rtl::Utf8LowerCase(SSL().CalcHash(texto, dfe::dgstSHA512, dfe::outHexa, false));
}

std::string TOrvoNFSeX::LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                                 const std::string& AChaveAcesso, const std::string& AValorServico,
                                 const std::string& AID) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TConfiguracoesNFSe& conf = Configuracoes();
  TLinkNFSeParam param;
  param.Ambiente = conf.WebServices().AmbienteCodigo() - 1;
  param.ProLinkURL = provedor.ConfigWebServices().Producao.LinkURL;
  param.HomLinkURL = provedor.ConfigWebServices().Homologacao.LinkURL;
  param.NumNFSe = ANumNFSe;
  param.CodVerificacao = ACodVerificacao;
  param.ChaveAcesso = AChaveAcesso;
  param.ValorServico = AValorServico;
  param.ID = AID;
  param.CNPJ = conf.Geral().Emitente.CNPJ;
  param.InscMun = conf.Geral().Emitente.InscMun;
  param.xMunicipio = conf.Geral().xMunicipio();
  if (FNotasFiscais->Count() > 0) return FNotasFiscais->Items(0)->NFSe().LinkNFSe(&param);
  TNFSe vazia;
  return vazia.LinkNFSe(&param);
}

// ---- DANFSe link -----------------------------------------------------------------------------

void TOrvoNFSeX::SetDANFSE(TOrvoNFSeXDANFSeClass* AValue) {
  if (AValue == FDANFSE) return;
  TOrvoNFSeXDANFSeClass* anterior = FDANFSE;
  if (anterior) RemoveFreeNotification(anterior);
  FDANFSE = AValue;
  if (anterior && anterior->OrvoNFSe() == this) anterior->SetOrvoNFSe(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetOrvoNFSe(this);
  }
}

void TOrvoNFSeX::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  // Compared with the linked printer itself: another printer going away leaves the link alone.
  if (FDANFSE && AComponent == FDANFSE) FDANFSE = nullptr;
}

}  // namespace orvo::nfse
