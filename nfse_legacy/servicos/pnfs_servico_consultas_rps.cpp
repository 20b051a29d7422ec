// nfse_legacy/servicos/pnfs_servico_consultas_rps.cpp — the query of the NFS-e of an RPS.
#include "nfse_legacy/servicos/pnfs_servico_consultas_rps.h"

#include "dfe/xml/qzd_gerador.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Ask by the notes of the list (by NFS-e, or by RPS when the first note has no NFS-e yet).
constexpr TConjuntoProvedores kConsRpsPelasNotas{proIssDSF, proCTA, proSiat};
// Read the first note: an empty list is refused before anything is built.
constexpr TConjuntoProvedores kConsRpsExigeNota{proIssDSF, proGoverna, proSiat, proSigIss, proGiap};
// An empty series is sent as "99".
constexpr TConjuntoProvedores kConsRpsSerie99{proCTA, proSiat};
// Goes on without an envelope template.
constexpr TConjuntoProvedores kConsRpsSemEnvelope{proIPM};

}  // namespace

TNFSeConsultarNFSeRPS::TNFSeConsultarNFSeRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeConsultarNFSeRPS::~TNFSeConsultarNFSeRPS() = default;

void TNFSeConsultarNFSeRPS::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeConsulta;
  FPLayout = LayNfseConsultaNfseRps;
  FPArqEnv = "con-nfse-rps";
  FPArqResp = "comp-nfse";
}

void TNFSeConsultarNFSeRPS::DefinirServicoEAction() {
  FPServico = "NFSeConsNfseRPS";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.ConsNFSeRps;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarNFSeRPS::DefinirURL() {
  FPLayout = LayNfseConsultaNfseRps;
  TNFSeWebService::DefinirURL();
}

std::string TNFSeConsultarNFSeRPS::GruposDasNotas() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  TNotasFiscais& notas = *FNotasFiscais;
  dfe::TGerador g;
  if (kConsRpsPelasNotas.Contem(FProvedor)) {
    if (notas.Count() == 0) return "";
    if (!notas[0].NFSe().Numero.empty()) {
      g.wGrupo("NotaConsulta");
      for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas[i].NFSe();
        if (n.Numero.empty()) continue;
        g.wGrupo("Nota Id=\"nota:" + n.Numero + "\"");
        g.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, geral.Emitente.InscMun);
        g.wCampo(tcStr, "", "NumeroNota", 1, 12, 1, foundation::FiltrarDigitos(n.Numero));
        g.wCampo(tcStr, "", "CodigoVerificacao", 1, 255, 1, n.CodigoVerificacao);
        g.wGrupo("/Nota");
      }
      g.wGrupo("/NotaConsulta");
    } else {
      g.wGrupo("RPSConsulta");
      for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas[i].NFSe();
        if (n.IdentificacaoRps.Numero.empty()) continue;
        const std::string serie =
            n.SeriePrestacao.empty() && kConsRpsSerie99.Contem(FProvedor) ? std::string("99") : n.SeriePrestacao;
        g.wGrupo("RPS Id=\"rps:" + n.IdentificacaoRps.Numero + "\"");
        g.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.InscricaoMunicipal);
        g.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, foundation::FiltrarDigitos(n.IdentificacaoRps.Numero));
        g.wCampo(tcStr, "", "SeriePrestacao", 1, 2, 1, serie);
        g.wGrupo("/RPS");
      }
      g.wGrupo("/RPSConsulta");
    }
    return g.ArquivoFormatoXML;
  }
  if (FProvedor == proSigIss) {
    const TNFSe& n = notas[0].NFSe();
    g.Prefixo = FPrefixo4;
    g.wGrupo("ConsultarNotaPrestador");
    g.wGrupo("DadosPrestador");
    g.wCampo(tcInt, "", "ccm", 1, 15, 0, n.Prestador.Usuario);
    g.wCampo(tcStr, "", "cnpj", 11, 14, 1, foundation::FiltrarDigitos(n.Prestador.Cnpj));
    g.wCampo(tcStr, "", "senha", 1, 10, 1, n.Prestador.Senha);
    g.wGrupo("/DadosPrestador");
    g.wCampo(tcStr, "", "nota", 1, 10, 1, foundation::FiltrarDigitos(n.Numero));
    g.wGrupo("/ConsultarNotaPrestador");
    return g.ArquivoFormatoXML;
  }
  return FvNotas;
}

std::string TNFSeConsultarNFSeRPS::CorpoDaConsulta(TNFSeG& AGerador) { return AGerador.Gera_DadosMsgConsNFSeRPS(); }

void TNFSeConsultarNFSeRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.ConsNFSeRps;
  TNotasFiscais& notas = *FNotasFiscais;
  FCodigoVerificacaoPedido.clear();
  // These providers read the first note: nothing to ask without one.
  if (notas.Count() == 0 && kConsRpsExigeNota.Contem(FProvedor)) {
    DispararExcecao("ERRO: Nenhum RPS carregado ao componente");
    return;
  }

  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoConRps;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    DefinirTagIeTagF();
    FvNotas = GruposDasNotas();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.NumeroRps = FNumeroRps;
    g.SerieRps = FSerie;
    g.TipoRps = FTipo;
    g.CodMunicipioTOM = FCodMunicipioTOM;
    if (kConsRpsPelasNotas.Contem(FProvedor)) {
      g.NumeroLote = FNumeroLote;
      g.Transacao = notas.Transacao;
      g.Notas = FvNotas;
    } else if (FProvedor == proGoverna) {
      // The issuer's key is the settings' (masked in the saved copies), as in the batch: a note
      // the form made carries none, so its key would go empty.
      g.CodVerificacaoRPS = notas[0].NFSe().CodigoVerificacao;
    } else if (FProvedor == proGiap) {
      g.CodVerificacaoRPS = notas[0].NFSe().CodigoVerificacao;
      FCodigoVerificacaoPedido = g.CodVerificacaoRPS;
    }
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    std::string corpo = CorpoDaConsulta(g);
    if (FProvedor == proiiBrasilv2) {
      FIntegridade = Componente().GerarIntegridade(corpo);
      dfe::TGerador integridade;
      integridade.wCampo(tcStr, "", "Integridade", 1, 2000, 1, FIntegridade);
      corpo += integridade.ArquivoFormatoXML;
    }
    // No RPS query for this provider: nothing to send (the group tags alone are no query).
    FPDadosMsg = mensagens::kSemConsNFSeRPS.Contem(FProvedor) ? std::string() : FTagI + corpo + FTagF;
    FIDLote = g.IdLote;
  }
  if (FProvedor == proNFSeBrasil) FPDadosMsg = FNumeroRps;

  if (geral.ConfigAssinar.ConsNFSeRps && !FPDadosMsg.empty())
    AssinarDadosMsg(FPDadosMsg, FTagGrupo, FInfElemento, "Falha ao Assinar - Consultar NFSe por RPS: ",
                    FxSignatureNode, FxDSIGNSLote, AtributoAssinaturaConsultaNFSe(FxIdSignature));
  IncluirEncodingDados(p.IncluiEncodingDados);
  FDadosEnvelope = p.Envelope;

  FPDadosMsg = CorrigirConsultaNFSe(FPDadosMsg, FProvedor, geral.CodigoMunicipio(),
                                    FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao,
                                    "ConsultarNfseRpsEnvio");
  if (FProvedor == proAdm) FDadosEnvelope = FPDadosMsg;

  if (FPDadosMsg.empty() || (FDadosEnvelope.empty() && !kConsRpsSemEnvelope.Contem(FProvedor)))
    DispararExcecao("A funcionalidade [Consultar NFSe por RPS] não foi disponibilizada pelo provedor: " +
                    geral.xProvedor());
}

const TIdentificacaoRps* TNFSeConsultarNFSeRPS::RpsPedido() const {
  return rtl::Trim(FRpsPedido.Numero).empty() ? nullptr : &FRpsPedido;
}

bool TNFSeConsultarNFSeRPS::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FRpsPedido.Numero = FNumeroRps;
  FRpsPedido.Serie = FSerie;
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.ConsNFSeRps);
  return ExtrairNotasRetorno();
}

}  // namespace orvo::nfse_legacy
