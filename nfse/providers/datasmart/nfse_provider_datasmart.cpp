// nfse/providers/datasmart/nfse_provider_datasmart.cpp — DataSmart's settings, writer, client and
// reply readers.
#include "nfse/providers/datasmart/nfse_provider_datasmart.h"

#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

constexpr const char* kSenhaMascaradaDataSmart = "********";
constexpr const char* kNameSpaceMensagensDataSmart = "http://www.abrasf.org.br/nfse.xsd";

std::string ElementoSenhaDataSmart(const std::string& ASenhaEscapada) {
  return "<Password>" + ASenhaEscapada + "</Password>";
}

using dfe::TOrvoXmlNode;

}  // namespace

// ---- Writer --------------------------------------------------------------------------------------

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceDataSmart202::DadosUsuario() const {
  const auto& geral = Configuracoes().Geral();
  const std::string prefeitura = Configuracoes().WebServices().AmbienteCodigo() == 1
                                     ? ConfigGeral().Params.ValorParametro("AliasCidade")
                                     : std::string(kPrefeituraHomologacaoDataSmart);
  return "<Username>" + EscaparValorAbrasf(geral.Emitente.WSUser) + "</Username>" +
         ElementoSenhaDataSmart(EscaparValorAbrasf(geral.Emitente.WSSenha)) + "<Prefeitura>" +
         EscaparValorAbrasf(prefeitura) + "</Prefeitura>";
}

std::string TOrvoNFSeXWebserviceDataSmart202::Enviar(const std::string& AOperacao, const std::string& AEnvio,
                                                    const std::string& ACabecalho, const std::string& AMsg,
                                                    const std::vector<std::string>& ATags) {
  MsgOrig = AMsg;
  const std::string corpo = "<dat:" + AOperacao + "><parameters href=\"#1\"/></dat:" + AOperacao + "><nfse:" + AEnvio +
                            " id=\"1\"><nfseCabecMsg>" + EscaparMensagem(ACabecalho) + "</nfseCabecMsg><nfseDadosMsg>" +
                            EscaparMensagem(AMsg) + "</nfseDadosMsg>" + DadosUsuario() + "</nfse:" + AEnvio + ">";
  return EnviarRequisicao(std::string(kBaseDataSmart) + "/" + AOperacao, corpo, ATags,
                          {std::string("xmlns:dat=\"") + kBaseDataSmart + "/\"",
                           std::string("xmlns:nfse=\"") + kNameSpaceMensagensDataSmart + "\""});
}

std::string TOrvoNFSeXWebserviceDataSmart202::GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) {
  return Enviar("GerarNfse", "GerarNfseEnvio", ACabecalho, AMSG, {"return", "outputXML"});
}

std::string TOrvoNFSeXWebserviceDataSmart202::ConsultarNFSePorFaixa(const std::string& ACabecalho,
                                                                   const std::string& AMSG) {
  return Enviar("ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", ACabecalho, AMSG,
                {"return", "outputXML", "gerarNfseResponse", "GerarNfseResposta"});
}

std::string TOrvoNFSeXWebserviceDataSmart202::ConsultarNFSePorRps(const std::string& ACabecalho,
                                                                 const std::string& AMSG) {
  return Enviar("ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio", ACabecalho, AMSG, {"return", "outputXML"});
}

std::string TOrvoNFSeXWebserviceDataSmart202::Cancelar(const std::string& ACabecalho, const std::string& AMSG) {
  return Enviar("CancelarNfse", "CancelarNfseEnvio", ACabecalho, AMSG, {"return", "outputXML"});
}

std::string TOrvoNFSeXWebserviceDataSmart202::MontarEnvelope(const std::string& AMessage,
                                                            const std::string& ASoapAction,
                                                            const std::string& ASoapHeader,
                                                            const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string senha = EscaparValorAbrasf(Configuracoes().Geral().Emitente.WSSenha);
  if (!senha.empty())
    EnvioParaArquivo = CopiaComCredencialMascarada(envelope, ElementoSenhaDataSmart(senha),
                                                   ElementoSenhaDataSmart(kSenhaMascaradaDataSmart));
  return envelope;
}

// The Body's content, the entities decoded, the first declaration out.
std::string TOrvoNFSeXWebserviceDataSmart202::TratarXmlRetornado(const std::string& AXml) {
  static constexpr TPassoLimpeza kPassos[] = {{TTipoPassoLimpeza::TraduzirEntidades},
                                              {TTipoPassoLimpeza::TirarPrologo}};
  return AplicarLimpeza(kPassos, TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml),
                        [](const std::string& t) { return t; });
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderDataSmart202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarServicoPrestado =
      s.ConsultarServicoTomado = s.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

bool TOrvoNFSeProviderDataSmart202::LerMensagensDoInvolucro(const TOrvoXmlNode* ARaiz,
                                                            TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* involucro = dfe::resposta::Filho(ARaiz, "gerarNfseResponse");
  if (!involucro) return false;
  LerListaMensagens(dfe::resposta::Filho(involucro, "GerarNfseResposta"), Response, "ListaMensagemRetorno",
                    "MensagemRetorno");
  return true;
}

void TOrvoNFSeProviderDataSmart202::GuardarCompNfse(const TOrvoXmlNode* AComp, TNFSeWebserviceResponse& Response,
                                                    bool AValores) {
  const TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(AComp, "Nfse"), "InfNfse");
  const TOrvoXmlNode* rps = dfe::resposta::Filho(
      dfe::resposta::Filho(dfe::resposta::Filho(dfe::resposta::Filho(inf, "DeclaracaoPrestacaoServico"),
                                                "InfDeclaracaoPrestacaoServico"),
                           "Rps"),
      "IdentificacaoRps");
  // A returned NFS-e without its data cannot be kept: the reading stops ("X999").
  if (!inf) throw dfe::EOrvoDFeException("NFS-e retornada sem InfNfse.");
  TNfseRetornadaAbrasf nfse;
  nfse.NumeroNota = dfe::resposta::Texto(inf, "Numero");
  nfse.CodigoVerificacao = dfe::resposta::Texto(inf, "CodigoVerificacao");
  nfse.NumeroRps = dfe::resposta::Texto(rps, "Numero");
  nfse.SerieRps = dfe::resposta::Texto(rps, "Serie");
  // The issue date alone, whatever time the city writes with it.
  nfse.Data = rtl::DateOf(dfe::resposta::DataHora(inf, "DataEmissao", dfe::TOrvoTipoCampo::tcDat));
  const std::string numero = Response.NumeroNota, codigo = Response.CodigoVerificacao;
  const rtl::TDateTime data = Response.Data;
  GuardarNfseRetornadaAbrasf(*this, Owner().NotasFiscais(), nfse, AComp, Response);
  if (AValores) {
    Response.Data = nfse.Data;
  } else {
    Response.NumeroNota = numero;
    Response.CodigoVerificacao = codigo;
    Response.Data = data;
  }
}

void TOrvoNFSeProviderDataSmart202::LerTodasCompNfse(TNFSeWebserviceResponse& Response, bool AValores) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    if (LerMensagensDoInvolucro(raiz, Response)) return;
    const dfe::TOrvoXmlNodeArray comps = raiz->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      AdicionarErroAbrasf(Response, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    for (const TOrvoXmlNode* comp : comps) GuardarCompNfse(comp, Response, AValores);
  });
}

void TOrvoNFSeProviderDataSmart202::LerRespostaEmissao(TNFSeEmiteResponse& Response) { LerTodasCompNfse(Response, true); }

void TOrvoNFSeProviderDataSmart202::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    if (LerMensagensDoInvolucro(raiz, Response)) return;
    const TOrvoXmlNode* comp = dfe::resposta::Filho(raiz, "CompNfse");
    if (!comp) {
      AdicionarErroAbrasf(Response, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    if (const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(comp, "NfseCancelamento")) {
      Response.DataCanc = dfe::resposta::DataHora(dfe::resposta::Filho(cancelamento, "Confirmacao"), "DataHora");
      Response.DescSituacao = "Nota Cancelada";
    }
    GuardarCompNfse(comp, Response, true);
  });
}

void TOrvoNFSeProviderDataSmart202::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerTodasCompNfse(Response, false);
}

void TOrvoNFSeProviderDataSmart202::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    if (LerMensagensDoInvolucro(raiz, Response)) return;
    const TOrvoXmlNode* resposta = dfe::resposta::Filho(raiz, "cancelarNfseResponse");
    if (!resposta) {
      AdicionarErroAbrasf(Response, "X209", "Retorno do Cancelamento não encontrado.");
      return;
    }
    const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(
        dfe::resposta::Filho(dfe::resposta::Filho(resposta, "CancelarNfseResposta"), "RetCancelamento"),
        "NfseCancelamento");
    if (!cancelamento) {
      AdicionarErroAbrasf(Response, "X210", "Nfse do Cancelamento não encontrada.");
      return;
    }
    const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "Confirmacao");
    if (!confirmacao) {
      AdicionarErroAbrasf(Response, "X204", "Confirmação do Cancelamento não encontrada.");
      return;
    }
    LerConfirmacaoCancelamentoMembro(confirmacao, Response.RetCancelamento());
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

namespace {

void AjustarEscritaDataSmart202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrOutrasInformacoes = 0;
  w.NrOcorrCodTribMun_1 = -1;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
}

}  // namespace

const TOrvoNFSeProviderDataSmart202::TLinha kLinhaDataSmart202{
    .AjustarEscrita = &AjustarEscritaDataSmart202,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceDataSmart202, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
