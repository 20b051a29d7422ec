// nfse_legacy/servicos/pnfs_servico_consultas_nfse.cpp — the query of NFS-e by period, number,
// taker or intermediary.
#include "nfse_legacy/servicos/pnfs_servico_consultas_nfse.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::nfse_legacy {

namespace {
// Cataguases' schema and the provider's test host that serves the same path.
constexpr const char* kConsNfseVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kConsNfseVersaTeste =
    "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";
}  // namespace

TNFSeConsultarNFSe::TNFSeConsultarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeConsultarNFSe::~TNFSeConsultarNFSe() = default;

void TNFSeConsultarNFSe::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeConsulta;
  FPLayout = LayNfseConsultaNfse;
  FPArqEnv = "con-nfse";
  FPArqResp = "lista-nfse";
}

void TNFSeConsultarNFSe::DefinirServicoEAction() {
  FPServico = "NFSeConsNfse";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.ConsNFSe;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarNFSe::DefinirURL() {
  FPLayout = LayNfseConsultaNfse;
  TNFSeWebService::DefinirURL();
}

std::string TNFSeConsultarNFSe::CarimboArquivo() {
  return rtl::FormatDateTime("yyyymmdd", DataInicial) + rtl::FormatDateTime("yyyymmdd", DataFinal);
}

void TNFSeConsultarNFSe::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.ConsNFSe;
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoConNfse;
  InicializarDadosMsg(p.IncluiEncodingCab);
  // São Paulo's period form replaces the configured group when both dates are given.
  if (FProvedor == proSP && DataInicial > 0 && DataFinal > 0) FTagGrupo = "PedidoConsultaNFePeriodo";

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (FProvedor == proGoverna)
      FTagGrupo = FPrefixo4 + FTagGrupo;
    else if (!FTagGrupo.empty())
      FTagGrupo = FPrefixo3 + FTagGrupo;
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.DataInicial = DataInicial;
    g.DataFinal = DataFinal;
    g.NumeroNFSe = NumeroNFSe;
    g.Pagina = Pagina;
    g.SetCNPJTomador(CNPJTomador);
    g.IMTomador = IMTomador;
    g.NomeInter = NomeInter;
    g.SetCNPJInter(CNPJInter);
    g.IMInter = IMInter;
    g.NumeroLote = NumeroLote;
    g.SerieNFSe = Serie;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = g.Gera_DadosMsgConsNFSe();
    // No NFS-e query for this provider: nothing to send (the group tags alone are no query).
    FPDadosMsg = mensagens::kSemConsNFSe.Contem(FProvedor) ? std::string() : FTagI + corpo + FTagF;
    FIDLote = g.IdLote;
  }
  if (FProvedor == proNFSeBrasil) FPDadosMsg = NumeroNFSe;

  if (geral.ConfigAssinar.ConsNFSe && !FPDadosMsg.empty())
    AssinarDadosMsg(FPDadosMsg, FTagGrupo, FInfElemento, "Falha ao Assinar - Consultar NFSe: ", FxSignatureNode,
                    FxDSIGNSLote, AtributoAssinaturaConsultaNFSe(FxIdSignature));
  IncluirEncodingDados(p.IncluiEncodingDados);
  FDadosEnvelope = p.Envelope;

  FPDadosMsg = CorrigirConsultaNFSe(FPDadosMsg, FProvedor, geral.CodigoMunicipio(), homologacao, "ConsultarNfseEnvio");
  if (FProvedor == proVersaTecnologia && homologacao)
    FPDadosMsg = foundation::SubstituirTextoRapido(FPDadosMsg, kConsNfseVersaProducao, kConsNfseVersaTeste);

  if (FPDadosMsg.empty() || FDadosEnvelope.empty())
    DispararExcecao("A funcionalidade [Consultar NFSe] não foi disponibilizada pelo provedor: " + geral.xProvedor());
}

bool TNFSeConsultarNFSe::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.ConsNFSe);
  return ExtrairNotasRetorno();
}

}  // namespace orvo::nfse_legacy
