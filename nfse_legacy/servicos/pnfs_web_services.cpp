// nfse_legacy/servicos/pnfs_web_services.cpp — the web-service facade of the older NFS-e
// component: the clients it owns and the follow-ups each provider needs after a send or a
// cancellation.
#include "nfse_legacy/servicos/pnfs_web_services.h"


#include "dfe/dfe_web_service.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_cancelar.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_nfse.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_rps.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_sincrono.h"
#include "nfse_legacy/servicos/pnfs_servico_envio_webservice.h"
#include "nfse_legacy/servicos/pnfs_servico_sessao.h"
#include "nfse_legacy/servicos/pnfs_servico_substituir.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::nfse_legacy {

namespace {

// The provider that opens a session before the batch send and closes it after.
constexpr TConjuntoProvedores kFachadaSessaoNoEnvio{proEL};
// Version 1.00 providers that skip the situation query after a batch send.
constexpr TConjuntoProvedores kFachadaEnvioSemSituacao{proIssDSF, proGoverna, proSMARAPD, proIPM, proSiat, proCTA};
// Providers whose batch send ends with success without querying the batch.
constexpr TConjuntoProvedores kFachadaEnvioSemConsultaLote{proInfisc, proGoverna, proInfiscv11, proIPM, proGiap};
// Providers whose synchronous send ends with success without querying the batch.
constexpr TConjuntoProvedores kFachadaSincronoSemConsultaLote{proInfisc, proInfiscv11};
// Providers that skip the batch query after a synchronous send in the test environment only.
constexpr TConjuntoProvedores kFachadaSincronoSemConsultaLoteHomologacao{pro4R};
// Providers outside version 2.00 that ask the batch again after a synchronous send.
constexpr TConjuntoProvedores kFachadaSincronoRepeteConsulta{proIssDSF, proSiat, proCTA};
// Version 1.00 providers that skip the situation query after a test send.
constexpr TConjuntoProvedores kFachadaTesteSemSituacao{proGoverna};
// Providers whose test send ends with success without querying the batch.
constexpr TConjuntoProvedores kFachadaTesteSemConsultaLote{proEL, proInfisc, proGoverna, proInfiscv11};
// Providers whose cancellation reply is the whole answer.
constexpr TConjuntoProvedores kFachadaCancelaSoResultado{proISSNet, proEL,   proCONAM, proABase, proSMARAPD,
                                                         proIPM,    proCenti, proAssessorPublico, proSigIss};
// Providers that show a cancelled note through the NFS-e query by number.
constexpr TConjuntoProvedores kFachadaCancelaConsultaNumero{proSystemPro};
// Providers whose cancellation has no query to show the cancelled note.
constexpr TConjuntoProvedores kFachadaCancelaSemConsulta{proWebISSv2,   proEgoverneISS, proInfisc,
                                                          proInfiscv11,  proSafeWeb,     proTiplanv2,
                                                          proTcheInfov2, proGiap,        proAEG};

// Runs the client; a false result goes through the client's log-then-raise with its message. A
// client that fails leaves the city's code of its reply in `codigo`.
template <class TCliente>
bool FachadaExecutar(TCliente& ACliente, std::string& codigo) {
  bool resultado = false;
  try {
    resultado = ACliente.Executar();
  } catch (...) {
    codigo = ACliente.CodigoMsg();
    throw;
  }
  if (!resultado) {
    codigo = ACliente.CodigoMsg();
    ACliente.DispararExcecao(ACliente.Msg());
  }
  return resultado;
}

// Why a sent cancellation was not confirmed: the program is being stopped before the query that
// shows the cancelled note, which the shop makes later.
std::string MensagemDeCancelamentoNaoConfirmado(const std::string& ANumeroNFSe) {
  return "Espera pela confirmação do cancelamento da NFS-e " + rtl::Trim(ANumeroNFSe) + " interrompida: " +
         dfe::kMonitorSendoEncerrado + ". O cancelamento foi enviado e não foi confirmado; consulte a NFS-e depois";
}

}  // namespace

TWebServices::TWebServices(TOrvoNFSeDono* AOwner) : FOrvoNFSe(AOwner) {
  TNotasFiscais& notas = AOwner->NotasFiscais();
  FGerarLoteRPS = std::make_unique<TNFSeGerarLoteRPS>(AOwner, notas);
  FEnviarLoteRPS = std::make_unique<TNFSeEnviarLoteRPS>(AOwner, notas);
  FEnviarSincrono = std::make_unique<TNFSeEnviarSincrono>(AOwner, notas);
  FGerarNFSe = std::make_unique<TNFSeGerarNFSe>(AOwner, notas);
  FConsSitLoteRPS = std::make_unique<TNFSeConsultarSituacaoLoteRPS>(AOwner, notas);
  FConsLote = std::make_unique<TNFSeConsultarLoteRPS>(AOwner, notas);
  FConsNFSeRps = std::make_unique<TNFSeConsultarNFSeRPS>(AOwner, notas);
  FConsNFSe = std::make_unique<TNFSeConsultarNFSe>(AOwner, notas);
  FCancNFSe = std::make_unique<TNFSeCancelarNFSe>(AOwner, notas);
  FSubNFSe = std::make_unique<TNFSeSubstituirNFSe>(AOwner, notas);
  FAbrirSessao = std::make_unique<TNFSeAbrirSessao>(AOwner, notas);
  FFecharSessao = std::make_unique<TNFSeFecharSessao>(AOwner, notas);
  FConsURL = std::make_unique<TNFSeConsultarURL>(AOwner, notas);
  FEnvioWebService = std::make_unique<TNFSeEnvioWebService>(AOwner);
  FTesteEnvioLoteRPS = std::make_unique<TNFSeTesteEnvioLoteRPS>(AOwner, notas);
  // The situation query waits by its own rule, through the facade's pauses.
  FConsSitLoteRPS->Espera.Dormir = [this](int ms) { Pausar(ms > 0 ? static_cast<uint32_t>(ms) : 0); };
}

TWebServices::~TWebServices() = default;

bool TWebServices::Pausar(uint32_t AMilissegundos) const { return dfe::PausarAteParada(Espera, AMilissegundos); }

// ---- Batches ------------------------------------------------------------------------------------

bool TWebServices::GeraLote(int32_t ALote, int32_t AqMaxRps, bool ASincrono) {
  return GeraLote(std::to_string(ALote), AqMaxRps, ASincrono);
}

bool TWebServices::GeraLote(const std::string& ALote, int32_t AqMaxRps, bool ASincrono) {
  FGerarLoteRPS->SetNumeroLote(ALote);
  FGerarLoteRPS->SetqMaxRps(AqMaxRps);
  FGerarLoteRPS->SetSincrono(ASincrono);
  return FachadaExecutar(*FGerarLoteRPS, FCodigoDaFalha);
}

bool TWebServices::ConsultarLoteAposEnvio(bool ARepetir) {
  bool resultado = false;
  bool interrompida = false;
  {
    rtl::ScopeExit ocioso([this]() noexcept {
      try {
        FOrvoNFSe->SetStatus(stNFSeIdle);
      } catch (...) {
      }
    });
    // The configured wait, one query and, when asked, the query again while the municipality has
    // not processed the batch.
    // A stop of the program in a pause ends the polling: no query goes out after it (the shared
    // polling checks for one before each query).
    if (!dfe::ConsultarEnquantoEmProcessamento(FOrvoNFSe->Configuracoes().WebServices(), Espera,
                                               [this, ARepetir, &resultado, &interrompida] {
                                                 try {
                                                   resultado = FConsLote->Executar();
                                                 } catch (...) {
                                                   // A query the stop cut: the batch stays sent and
                                                   // not confirmed, as at a stop in a pause.
                                                   if (rtl::WaitsInterrupted()) {
                                                     interrompida = true;
                                                     return false;
                                                   }
                                                   throw;
                                                 }
                                                 return ARepetir && FConsLote->LoteNaoProc();
                                               }))
      interrompida = true;
  }
  if (interrompida) {
    // The batch was sent and the wait for it cut: nothing of it is taken as issued.
    FCodigoDaFalha.clear();
    FConsLote->DispararExcecao(dfe::MensagemDeEsperaDoLoteInterrompida(FConsLote->NumeroLote(), FConsLote->Protocolo()));
  }
  if (!resultado) {
    // A batch the municipality has still not processed answers with no message of its own: the
    // caller learns why it failed and which protocol to ask about later.
    std::string msg = FConsLote->Msg();
    if (msg.empty() && FConsLote->LoteNaoProc())
      msg = "Lote " + FConsLote->NumeroLote() + " ainda não processado pela prefeitura (protocolo " +
            FConsLote->Protocolo() + "): consulte-o mais tarde";
    FCodigoDaFalha = FConsLote->CodigoMsg();
    FConsLote->DispararExcecao(msg);
  }
  return resultado;
}

bool TWebServices::Envia(int32_t ALote) { return Envia(std::to_string(ALote)); }

bool TWebServices::Envia(const std::string& ALote) {
  FCodigoDaFalha.clear();
  TGeralConfNFSe& geral = FOrvoNFSe->Configuracoes().Geral();
  const TnfseProvedor provedor = geral.Provedor();
  const bool sessao = kFachadaSessaoNoEnvio.Contem(provedor);
  // What the send answers is this send's: a session that stops it before the batch goes out must
  // not leave the protocol and message of an earlier batch to be taken for it.
  FEnviarLoteRPS->Clear();
  if (sessao) {
    // The session's hash goes to the send even when the opening failed and its failure was
    // taken as handled.
    FAbrirSessao->SetNumeroLote(ALote);
    bool aberta = false;
    try {
      aberta = FAbrirSessao->Executar();
    } catch (...) {
      FCodigoDaFalha = FAbrirSessao->CodigoMsg();
      throw;
    }
    FEnviarLoteRPS->SetHashIdent(FAbrirSessao->HashIdent());
    if (!aberta) {
      FCodigoDaFalha = FAbrirSessao->CodigoMsg();
      FAbrirSessao->DispararExcecao(FAbrirSessao->Msg());
    }
  }

  FEnviarLoteRPS->SetNumeroLote(ALote);
  FEnviarLoteRPS->SetqMaxRps(50);
  bool resultado = false;
  try {
    resultado = FachadaExecutar(*FEnviarLoteRPS, FCodigoDaFalha);
  } catch (...) {
    // A batch the city refused, or a send that failed, ends its session too (an open login must
    // not outlive the command); the send's failure stays the answer, whatever the closing gives.
    if (sessao) {
      const std::string codigo = FCodigoDaFalha;
      try {
        FFecharSessao->SetNumeroLote(ALote);
        FFecharSessao->SetHashIdent(FEnviarLoteRPS->HashIdent());
        FFecharSessao->Executar();
      } catch (...) {
      }
      FCodigoDaFalha = codigo;
    }
    throw;
  }

  if (sessao) {
    FFecharSessao->SetNumeroLote(ALote);
    FFecharSessao->SetHashIdent(FEnviarLoteRPS->HashIdent());
    // The session is closed whatever the send gave; a closed session does not make a refused
    // batch a sent one.
    const bool fechada = FachadaExecutar(*FFecharSessao, FCodigoDaFalha);
    resultado = resultado && fechada;
  }

  FConsSitLoteRPS->SetProtocolo(FEnviarLoteRPS->Protocolo());
  FConsSitLoteRPS->SetNumeroLote(FEnviarLoteRPS->NumeroLote());
  FConsLote->SetProtocolo(FEnviarLoteRPS->Protocolo());
  FConsLote->SetNumeroLote(FEnviarLoteRPS->NumeroLote());

  if (!resultado || !geral.ConsultaLoteAposEnvio) return resultado;

  const TVersaoNFSe versao = ProvedorParaVersaoNFSe(provedor);
  if (versao == ve100 && !kFachadaEnvioSemSituacao.Contem(provedor)) FachadaExecutar(*FConsSitLoteRPS, FCodigoDaFalha);
  if (kFachadaEnvioSemConsultaLote.Contem(provedor)) return true;
  return ConsultarLoteAposEnvio(versao == ve200);
}

bool TWebServices::EnviaSincrono(int32_t ALote) { return EnviaSincrono(std::to_string(ALote)); }

bool TWebServices::EnviaSincrono(const std::string& ALote) {
  FCodigoDaFalha.clear();
  TConfiguracoesNFSe& conf = FOrvoNFSe->Configuracoes();
  const TnfseProvedor provedor = conf.Geral().Provedor();
  FEnviarSincrono->Clear();
  FEnviarSincrono->SetNumeroLote(ALote);
  const bool resultado = FachadaExecutar(*FEnviarSincrono, FCodigoDaFalha);
  // The reply carried the notes themselves: nothing to query.
  if (FEnviarSincrono->NotaRetornada()) return resultado;

  FConsSitLoteRPS->SetProtocolo(FEnviarSincrono->Protocolo());
  FConsSitLoteRPS->SetNumeroLote(FEnviarSincrono->NumeroLote());
  FConsLote->SetProtocolo(FEnviarSincrono->Protocolo());
  // This send's batch, never the one an earlier command left.
  FConsLote->SetNumeroLote(FEnviarSincrono->NumeroLote());
  if (!resultado || !conf.Geral().ConsultaLoteAposEnvio) return resultado;

  const TVersaoNFSe versao = ProvedorParaVersaoNFSe(provedor);
  // A layout without a situation query (DSF's) goes straight to the batch query, as after the
  // asynchronous send: asking it would fail a note the city has issued.
  if (versao == ve100 && !kFachadaEnvioSemSituacao.Contem(provedor)) FachadaExecutar(*FConsSitLoteRPS, FCodigoDaFalha);
  const bool homologacao = conf.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  if (kFachadaSincronoSemConsultaLote.Contem(provedor) ||
      (homologacao && kFachadaSincronoSemConsultaLoteHomologacao.Contem(provedor)))
    return true;
  return ConsultarLoteAposEnvio(versao == ve200 || kFachadaSincronoRepeteConsulta.Contem(provedor));
}

bool TWebServices::TestaEnvio(const std::string& ALote) {
  TGeralConfNFSe& geral = FOrvoNFSe->Configuracoes().Geral();
  const TnfseProvedor provedor = geral.Provedor();
  FTesteEnvioLoteRPS->SetNumeroLote(ALote);
  const bool resultado = FachadaExecutar(*FTesteEnvioLoteRPS, FCodigoDaFalha);
  FConsSitLoteRPS->SetProtocolo(FTesteEnvioLoteRPS->Protocolo());
  FConsSitLoteRPS->SetNumeroLote(FTesteEnvioLoteRPS->NumeroLote());
  FConsLote->SetProtocolo(FTesteEnvioLoteRPS->Protocolo());
  FConsLote->SetNumeroLote(FTesteEnvioLoteRPS->NumeroLote());
  if (!resultado || !geral.ConsultaLoteAposEnvio) return resultado;

  if (ProvedorParaVersaoNFSe(provedor) == ve100 && !kFachadaTesteSemSituacao.Contem(provedor))
    FachadaExecutar(*FConsSitLoteRPS, FCodigoDaFalha);
  if (kFachadaTesteSemConsultaLote.Contem(provedor)) return true;
  // At once: a test batch is not waited for.
  return FachadaExecutar(*FConsLote, FCodigoDaFalha);
}

bool TWebServices::Gera(int32_t ARps, int32_t ALote) {
  FGerarNFSe->SetNumeroRps(std::to_string(ARps));
  FGerarNFSe->SetNumeroLote(std::to_string(ALote));
  return FachadaExecutar(*FGerarNFSe, FCodigoDaFalha);
}

// ---- Queries ------------------------------------------------------------------------------------

bool TWebServices::ConsultaSituacao(const std::string& AProtocolo, const std::string& ANumLote) {
  FCodigoDaFalha.clear();
  FConsSitLoteRPS->SetProtocolo(AProtocolo);
  FConsSitLoteRPS->SetNumeroLote(ANumLote);
  return FachadaExecutar(*FConsSitLoteRPS, FCodigoDaFalha);
}

bool TWebServices::ConsultaLoteRps(const std::string& ANumLote, const std::string& AProtocolo) {
  FCodigoDaFalha.clear();
  FConsLote->SetNumeroLote(ANumLote);
  FConsLote->SetProtocolo(AProtocolo);
  return FachadaExecutar(*FConsLote, FCodigoDaFalha);
}

bool TWebServices::ConsultaNFSeporRps(const std::string& ANumero, const std::string& ASerie, const std::string& ATipo,
                                      const std::string& ANumLote, int32_t ACodMunicipioTOM) {
  FConsNFSeRps->SetNumeroRps(ANumero);
  FConsNFSeRps->SetSerie(ASerie);
  FConsNFSeRps->SetTipo(ATipo);
  FConsNFSeRps->SetNumeroLote(ANumLote);
  FConsNFSeRps->SetCodMunicipioTOM(ACodMunicipioTOM);
  return FachadaExecutar(*FConsNFSeRps, FCodigoDaFalha);
}

bool TWebServices::ConsultaNFSe(rtl::TDateTime ADataInicial, rtl::TDateTime ADataFinal, const std::string& NumeroNFSe,
                                int32_t APagina, const std::string& ACNPJTomador, const std::string& AIMTomador,
                                const std::string& ANomeInter, const std::string& ACNPJInter,
                                const std::string& AIMInter, const std::string& ASerie, const std::string& ANumLote) {
  TNFSeConsultarNFSe& c = *FConsNFSe;
  c.DataInicial = ADataInicial;
  c.DataFinal = ADataFinal;
  c.NumeroNFSe = NumeroNFSe;
  c.Pagina = APagina;
  c.CNPJTomador = ACNPJTomador;
  c.IMTomador = AIMTomador;
  c.NomeInter = ANomeInter;
  c.CNPJInter = ACNPJInter;
  c.IMInter = AIMInter;
  c.Serie = ASerie;
  c.NumeroLote = ANumLote;
  return FachadaExecutar(c, FCodigoDaFalha);
}

bool TWebServices::ConsultaURL(const std::string& ACNPJPrestador, const std::string& AIMPrestador,
                               const std::string& ANumeroNFSe, const std::string& ACodigoTribMun) {
  TNFSeConsultarURL& c = *FConsURL;
  c.CNPJPrestador = ACNPJPrestador;
  c.IMPrestador = AIMPrestador;
  c.NumeroNFSe = ANumeroNFSe;
  c.CodigoTribMun = ACodigoTribMun;
  return FachadaExecutar(c, FCodigoDaFalha);
}

// ---- Cancellation and substitution ----------------------------------------------------------------

bool TWebServices::CancelaNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                               const std::string& AMotivoCancelamento, const std::string& ANumLote,
                               const std::string& ACodigoVerificacao, const std::string& ASerieNFSe,
                               const std::string& ANumeroRps, const std::string& ASerieRps, double AValorNFSe) {
  TNFSeCancelarNFSe& c = *FCancNFSe;
  c.SetCodigoCancelamento(ACodigoCancelamento);
  c.SetNumeroNFSe(ANumeroNFSe);
  c.SetMotivoCancelamento(AMotivoCancelamento);
  c.SetNumeroLote(ANumLote);
  c.SetCodigoVerificacao(ACodigoVerificacao);
  c.SetSerieNFSe(ASerieNFSe);
  c.SetNumeroRps(ANumeroRps);
  c.SetSerieRps(ASerieRps);
  c.SetValorNFSe(AValorNFSe);
  const bool resultado = FachadaExecutar(c, FCodigoDaFalha);
  // A refused cancellation (its failure taken as handled) stays a failure: no follow-up turns it
  // into a success.
  if (!resultado) return false;

  const TnfseProvedor provedor = FOrvoNFSe->Configuracoes().Geral().Provedor();
  if (kFachadaCancelaSoResultado.Contem(provedor)) return resultado;
  const uint32_t aguardar = FOrvoNFSe->Configuracoes().WebServices().AguardarConsultaRet;
  // A stop of the program in the pause before the query that shows the cancelled note ends the
  // cancellation there: the query does not go out, and the failure says it was not confirmed.
  const auto interrompida = [&](TNFSeWebService& AConsulta) {
    FCodigoDaFalha.clear();
    AConsulta.DispararExcecao(MensagemDeCancelamentoNaoConfirmado(ANumeroNFSe));
    return false;
  };
  if (kFachadaCancelaConsultaNumero.Contem(provedor)) {
    if (!Pausar(aguardar)) return interrompida(*FConsNFSe);
    // The other criteria stay as the last NFS-e query left them.
    FConsNFSe->NumeroNFSe = ANumeroNFSe;
    FConsNFSe->Pagina = 1;
    return FachadaExecutar(*FConsNFSe, FCodigoDaFalha);
  }
  if (kFachadaCancelaSemConsulta.Contem(provedor)) return true;

  TNotasFiscais& notas = FOrvoNFSe->NotasFiscais();
  if (notas.Count() == 0) return true;
  if (!Pausar(aguardar)) return interrompida(*FConsNFSeRps);
  const TIdentificacaoRps& rps = notas[0].NFSe().IdentificacaoRps;
  FConsNFSeRps->SetNumeroRps(rps.Numero);
  FConsNFSeRps->SetSerie(rps.Serie);
  FConsNFSeRps->SetTipo(TipoRPSNFSeParaTexto(rps.Tipo));
  return FachadaExecutar(*FConsNFSeRps, FCodigoDaFalha);
}

bool TWebServices::SubstituiNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                                 const std::string& AMotivoCancelamento) {
  TNFSeSubstituirNFSe& s = *FSubNFSe;
  s.SetNumeroNFSe(ANumeroNFSe);
  s.SetCodigoCancelamento(ACodigoCancelamento);
  TNotasFiscais& notas = FOrvoNFSe->NotasFiscais();
  if (notas.Count() == 0) {
    s.DispararExcecao("ERRO: Nenhum RPS adicionado ao Lote");
    return false;
  }
  s.SetNumeroRps(notas[0].NFSe().IdentificacaoRps.Numero);
  s.SetMotivoCancelamento(AMotivoCancelamento);
  return FachadaExecutar(s, FCodigoDaFalha);
}

}  // namespace orvo::nfse_legacy
