// nfse_legacy/componente/pnfs_componente.cpp — the older NFS-e component: settings, status,
// service addresses and versions, schemas, note identifier and integrity hash.
#include "nfse_legacy/componente/pnfs_componente.h"

#include "dfe/dfe_web_services_base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/codes/pnfs_servicos.h"
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_web_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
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

// Providers whose generation takes up to three RPS at once in the component's check.
constexpr TConjuntoProvedores kComponenteGerarTresRps{proWebISS, proWebISSv2, proBHISS};

// The most notes a send takes.
constexpr int32_t kComponenteMaximoEnvio = 50;

std::string ComponenteExcedido(int32_t maximo, int quantidade) {
  return "ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(maximo) +
         " RPS) excedido. Quantidade atual: " + std::to_string(quantidade);
}

// Every occurrence of `de` in the text replaced by `para`, letter case as written.
std::string ComponenteTrocarTodas(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

}  // namespace

TOrvoNFSe::TOrvoNFSe(foundation::TOrvoComponent* AOwner) : TOrvoNFSeDono(AOwner) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  FWebServices = std::make_unique<TWebServices>(this);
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

namespace {
TOrvoNFSeDANFSeClass& DANFSEAssociado(TOrvoNFSeDANFSeClass* danfse) {
  if (danfse == nullptr) throw EOrvoNFSeException("Componente DANFSE não associado.");
  return *danfse;
}
}  // namespace

void TOrvoNFSe::ImprimirPeloDANFSE(TNFSe* ANFSe, bool APDF) {
  TOrvoNFSeDANFSeClass& danfse = DANFSEAssociado(FDANFSE);
  // A note sent or read in homologation carries no environment of its own in most layouts (an
  // RPS form's Producao is production unless it says otherwise): the configured one is printed.
  danfse.Producao = Configuracoes().WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taProducao ? snSim : snNao;
  if (APDF)
    danfse.ImprimirDANFSePDF(ANFSe);
  else
    danfse.ImprimirDANFSe(ANFSe);
}

void TOrvoNFSe::SetProvedorDoDANFSE(TnfseProvedor AProvedor) { DANFSEAssociado(FDANFSE).Provedor = AProvedor; }

std::string TOrvoNFSe::ArquivoPDFDoDANFSE() const { return DANFSEAssociado(FDANFSE).ArquivoPDF(); }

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
  // A number with letters has no place in the long name's digits: it names the file as written,
  // so no two such RPS share one file.
  if (!rtl::TryStrToInt64(rtl::Trim(numero), valor) || valor < 0) return numero + ANFSe->IdentificacaoRps.Serie;
  return ComporNumIDNFSe(conf.WebServices().UFCodigo(), foundation::FiltrarDigitos(cnpj), 56, ANFSe->DataEmissao,
                         valor);
}

namespace {

// A part of a file name: the text without blanks around it, made safe as a file name.
std::string ParteDoNome(const std::string& ATexto) { return foundation::NomeArquivoSeguro(rtl::Trim(ATexto)); }

}  // namespace

std::string TOrvoNFSe::PrefixoDoArquivo(const TNFSe& ANFSe, bool ADoRps) {
  std::string cnpj = ADoRps ? std::string() : foundation::FiltrarDigitos(ANFSe.PrestadorServico.IdentificacaoPrestador.Cnpj);
  if (cnpj.empty()) cnpj = foundation::FiltrarDigitos(ANFSe.Prestador.Cnpj);
  if (cnpj.empty()) cnpj = foundation::FiltrarDigitos(Configuracoes().Geral().Emitente.CNPJ);
  std::string prefixo;
  if (!cnpj.empty()) prefixo += cnpj + "-";
  if (const int municipio = Configuracoes().Geral().CodigoMunicipio(); municipio > 0)
    prefixo += std::to_string(municipio) + "-";
  return prefixo;
}

std::string TOrvoNFSe::NomeArquivoRps(const TNFSe* ANFSe) {
  if (ANFSe == nullptr) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const TIdentificacaoRps& rps = ANFSe->IdentificacaoRps;
  std::string id;
  if (Configuracoes().Arquivos().NomeLongoNFSe) {
    // The long identifier of the RPS (its number, not a note's).
    TNFSe somenteRps;
    somenteRps.IdentificacaoRps = rps;
    somenteRps.DataEmissao = ANFSe->DataEmissao;
    somenteRps.Prestador.Cnpj = ANFSe->Prestador.Cnpj;
    somenteRps.PrestadorServico.IdentificacaoPrestador.Cnpj = ANFSe->PrestadorServico.IdentificacaoPrestador.Cnpj;
    id = ParteDoNome(GetNumID(&somenteRps));
    if (!id.empty() && !ParteDoNome(rps.Serie).empty()) id += "-" + ParteDoNome(rps.Serie);
  } else {
    id = ParteDoNome(rps.Numero);
    if (!id.empty() && !ParteDoNome(rps.Serie).empty()) id += "-" + ParteDoNome(rps.Serie);
  }
  return id.empty() ? std::string() : ParteDoNome(PrefixoDoArquivo(*ANFSe, true)) + id;
}

std::string TOrvoNFSe::NomeAnteriorDoRps(const TNFSe* ANFSe) {
  if (ANFSe == nullptr) return "";
  TNFSe somenteRps;
  somenteRps.IdentificacaoRps = ANFSe->IdentificacaoRps;
  somenteRps.DataEmissao = ANFSe->DataEmissao;
  somenteRps.Prestador.Cnpj = ANFSe->Prestador.Cnpj;
  somenteRps.PrestadorServico.IdentificacaoPrestador.Cnpj = ANFSe->PrestadorServico.IdentificacaoPrestador.Cnpj;
  return foundation::NomeArquivoSeguro(GetNumID(&somenteRps));
}

std::string TOrvoNFSe::NomeArquivoNota(const TNFSe* ANFSe) {
  if (ANFSe == nullptr) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const std::string numero = rtl::Trim(ANFSe->Numero);
  if (numero.empty()) return "";
  int64_t valor = 0;
  if (Configuracoes().Arquivos().NomeLongoNFSe && rtl::TryStrToInt64(numero, valor) && valor >= 0) {
    std::string cnpj = foundation::FiltrarDigitos(ANFSe->PrestadorServico.IdentificacaoPrestador.Cnpj);
    if (cnpj.empty()) cnpj = foundation::FiltrarDigitos(ANFSe->Prestador.Cnpj);
    return ParteDoNome(ComporNumIDNFSe(Configuracoes().WebServices().UFCodigo(), cnpj, 56, ANFSe->DataEmissao, valor));
  }
  const std::string id = ParteDoNome(numero);
  return id.empty() ? std::string() : ParteDoNome(PrefixoDoArquivo(*ANFSe)) + id;
}

std::string TOrvoNFSe::NomeAnteriorDaNota(const TNFSe* ANFSe) {
  if (ANFSe == nullptr || Configuracoes().Arquivos().NomeLongoNFSe) return "";
  const std::string anterior = foundation::NomeArquivoSeguro(ANFSe->Numero + ANFSe->IdentificacaoRps.Serie);
  return anterior == NomeArquivoNota(ANFSe) ? std::string() : anterior;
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

// ---- Sending, querying and cancelling -------------------------------------------------------------

bool TOrvoNFSe::ConferirQuantidade(int32_t AMaximo, const std::string& AVazio) {
  const int quantidade = FNotasFiscais->Count();
  if (quantidade <= 0) GerarException(AVazio);
  if (quantidade > AMaximo) GerarException(ComponenteExcedido(AMaximo, quantidade));
  // A failure taken as handled goes on, but an empty list has nothing to send.
  return quantidade > 0;
}

void TOrvoNFSe::ImprimirConfirmadas(bool Imprimir) {
  if (FDANFSE == nullptr) return;
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    NotaFiscal& nota = FNotasFiscais->Items(i);
    if (Imprimir && nota.Confirmada) nota.Imprimir();
  }
  SetStatus(stNFSeIdle);
}

bool TOrvoNFSe::GerarLote(int32_t ALote, int32_t AqMaxRps, bool ASincrono) {
  return GerarLote(std::to_string(ALote), AqMaxRps, ASincrono);
}

bool TOrvoNFSe::GerarLote(const std::string& ALote, int32_t AqMaxRps, bool ASincrono) {
  if (!ConferirQuantidade(AqMaxRps, "ERRO: Nenhum RPS adicionado ao Lote")) return false;
  FNotasFiscais->Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
  return FWebServices->GeraLote(ALote, AqMaxRps, ASincrono);
}

bool TOrvoNFSe::Enviar(int32_t ALote, bool Imprimir) { return Enviar(std::to_string(ALote), Imprimir); }

bool TOrvoNFSe::Enviar(const std::string& ALote, bool Imprimir) {
  if (!ConferirQuantidade(kComponenteMaximoEnvio, "ERRO: Nenhum RPS adicionado ao Lote")) return false;
  FNotasFiscais->Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
  const bool resultado = FWebServices->Envia(ALote);
  ImprimirConfirmadas(Imprimir);
  return resultado;
}

bool TOrvoNFSe::EnviarSincrono(int32_t ALote, bool Imprimir) {
  return EnviarSincrono(std::to_string(ALote), Imprimir);
}

bool TOrvoNFSe::EnviarSincrono(const std::string& ALote, bool Imprimir) {
  if (!ConferirQuantidade(kComponenteMaximoEnvio, "ERRO: Nenhum RPS adicionado ao Lote")) return false;
  FNotasFiscais->Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
  const bool resultado = FWebServices->EnviaSincrono(ALote);
  ImprimirConfirmadas(Imprimir);
  return resultado;
}

bool TOrvoNFSe::TesteEnviar(int32_t ALote) { return TesteEnviar(std::to_string(ALote)); }

bool TOrvoNFSe::TesteEnviar(const std::string& ALote) {
  if (!ConferirQuantidade(kComponenteMaximoEnvio, "ERRO: Nenhum RPS adicionado ao Lote")) return false;
  FNotasFiscais->Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
  return FWebServices->TestaEnvio(ALote);
}

bool TOrvoNFSe::Gerar(int32_t ARps, int32_t ALote, bool Imprimir) {
  const int32_t maximo = kComponenteGerarTresRps.Contem(Configuracoes().Geral().Provedor()) ? 3 : 1;
  if (!ConferirQuantidade(maximo, "ERRO: Nenhum RPS adicionado ao componente")) return false;
  FNotasFiscais->Assinar(Configuracoes().Geral().ConfigAssinar.RpsGerar);
  const bool resultado = FWebServices->Gera(ARps, ALote);
  ImprimirConfirmadas(Imprimir);
  return resultado;
}

bool TOrvoNFSe::ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote) {
  return FWebServices->ConsultaSituacao(AProtocolo, ANumLote);
}

bool TOrvoNFSe::ConsultarLoteRps(const std::string& ANumLote, const std::string& AProtocolo) {
  return FWebServices->ConsultaLoteRps(ANumLote, AProtocolo);
}

bool TOrvoNFSe::ConsultarNFSeporRps(const std::string& ANumero, const std::string& ASerie, const std::string& ATipo,
                                    const std::string& ANumLote, int32_t ACodMunicipioTOM) {
  return FWebServices->ConsultaNFSeporRps(ANumero, ASerie, ATipo, ANumLote, ACodMunicipioTOM);
}

bool TOrvoNFSe::ConsultarNFSe(rtl::TDateTime ADataInicial, rtl::TDateTime ADataFinal, const std::string& ANumeroNFSe,
                              int32_t APagina, const std::string& ACNPJTomador, const std::string& AIMTomador,
                              const std::string& ANomeInter, const std::string& ACNPJInter,
                              const std::string& AIMInter, const std::string& ASerie,
                              const std::string& ANumeroLote) {
  return FWebServices->ConsultaNFSe(ADataInicial, ADataFinal, ANumeroNFSe, APagina, ACNPJTomador, AIMTomador,
                                    ANomeInter, ACNPJInter, AIMInter, ASerie, ANumeroLote);
}

bool TOrvoNFSe::ConsultarURL(const std::string& ACNPJPrestador, const std::string& AIMPrestador,
                             const std::string& ANumeroNFSe, const std::string& ACodigoTribMun) {
  return FWebServices->ConsultaURL(ACNPJPrestador, AIMPrestador, ANumeroNFSe, ACodigoTribMun);
}

bool TOrvoNFSe::CancelarNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                             const std::string& AMotivoCancelamento, const std::string& ANumLote,
                             const std::string& ACodigoVerificacao, const std::string& ASerieNFSe,
                             const std::string& ANumeroRps, const std::string& ASerieRps, double AValorNFSe) {
  return FWebServices->CancelaNFSe(ACodigoCancelamento, ANumeroNFSe, AMotivoCancelamento, ANumLote,
                                   ACodigoVerificacao, ASerieNFSe, ANumeroRps, ASerieRps, AValorNFSe);
}

bool TOrvoNFSe::SubstituirNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                               const std::string& AMotivoCancelamento) {
  if (ACodigoCancelamento.empty()) GerarException("ERRO: Código de Cancelamento não informado");
  if (ANumeroNFSe.empty()) GerarException("ERRO: Numero da NFS-e não informada");
  if (FNotasFiscais->Count() == 0) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  const TConfigAssinar& assinar = Configuracoes().Geral().ConfigAssinar;
  FNotasFiscais->Assinar(assinar.RPS || assinar.SubstituirRps);
  return FWebServices->SubstituiNFSe(ACodigoCancelamento, ANumeroNFSe, AMotivoCancelamento);
}

std::string TOrvoNFSe::LinkNFSe(int32_t ANumeroNFSe, const std::string& ACodVerificacao,
                                const std::string& AChaveAcesso) {
  return LinkNFSe(std::to_string(ANumeroNFSe), ACodVerificacao, AChaveAcesso);
}

std::string TOrvoNFSe::LinkNFSe(double ANumeroNFSe, const std::string& ACodVerificacao,
                                const std::string& AChaveAcesso) {
  return LinkNFSe(rtl::FloatToStr(ANumeroNFSe), ACodVerificacao, AChaveAcesso);
}

std::string TOrvoNFSe::LinkNFSe(const std::string& ANumeroNFSe, const std::string& ACodVerificacao,
                                const std::string& AChaveAcesso) {
  TGeralConfNFSe& geral = Configuracoes().Geral();
  const bool homologacao = Configuracoes().WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string texto = homologacao ? geral.ConfigGeral.HomLinkNFSe : geral.ConfigGeral.ProLinkNFSe;
  const std::string& municipio = homologacao ? geral.xNomeURL_H() : geral.xNomeURL_P();
  const std::string& link = homologacao ? geral.xLinkURL_H() : geral.xLinkURL_P();
  texto = ComponenteTrocarTodas(texto, "%CodVerif%", ACodVerificacao);
  texto = ComponenteTrocarTodas(texto, "%NumeroNFSe%", ANumeroNFSe);
  texto = ComponenteTrocarTodas(texto, "%NomeMunicipio%", municipio);
  texto = ComponenteTrocarTodas(texto, "%InscMunic%", geral.Emitente.InscMun);
  texto = ComponenteTrocarTodas(texto, "%ChaveAcesso%", AChaveAcesso);
  texto = ComponenteTrocarTodas(texto, "%Cnpj%", geral.Emitente.CNPJ);
  return ComponenteTrocarTodas(texto, "%LinkURL%", link);
}

void TOrvoNFSe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                            const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                            const std::string* StreamNFSe, const std::string& NomeArq,
                            const rtl::TStringList* sReplyTo, const rtl::TStringList* sBCC) {
  SetStatus(stNFSeEmail);
  rtl::ScopeExit ocioso([this]() noexcept {
    try {
      SetStatus(stNFSeIdle);
    } catch (...) {
    }
  });
  dfe::TOrvoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFSe, NomeArq, sReplyTo, sBCC);
}

}  // namespace orvo::nfse_legacy
