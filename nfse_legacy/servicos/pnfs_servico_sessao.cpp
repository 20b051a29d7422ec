// nfse_legacy/servicos/pnfs_servico_sessao.cpp — session open and close, NFS-e address query.
#include "nfse_legacy/servicos/pnfs_servico_sessao.h"

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/retorno/pnfs_abrir_sessao_resposta.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {
constexpr const char* kSessaoCrLf = "\r\n";
}  // namespace

TNFSeServicoSessaoBase::TNFSeServicoSessaoBase(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

void TNFSeServicoSessaoBase::MontarPedido(const TPedidoSessao& APedido) {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = *APedido.Param;
  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = APedido.xsd;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (APedido.PrefixarDocElemento && !FDocElemento.empty()) FDocElemento = FPrefixo3 + FDocElemento;
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = GerarCorpo(g);
    // An empty body is no request: the group tags alone are not sent.
    FPDadosMsg = corpo.empty() ? std::string() : FTagI + corpo + FTagF;
    FIDLote = g.IdLote;
  }
  if (APedido.PrefixarDocElemento) DefinirDadosAssinatura(FTagGrupo);
  if (APedido.Assinar && !FPDadosMsg.empty())
    AssinarDadosMsg(FPDadosMsg, FTagGrupo, APedido.InfElemento, APedido.FalhaAssinatura, FxSignatureNode,
                    FxDSIGNSLote, FxIdSignature);
  IncluirEncodingDados(p.IncluiEncodingDados);
  FDadosEnvelope = p.Envelope;
  if (FPDadosMsg.empty() || FDadosEnvelope.empty())
    DispararExcecao("A funcionalidade [" + APedido.Funcionalidade + "] não foi disponibilizada pelo provedor: " +
                    geral.xProvedor());
}

// ---- Open session -------------------------------------------------------------------------------

void TNFSeAbrirSessao::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeAbrirSessao;
  FPLayout = LayNfseAbrirSessao;
  FPArqEnv = "abr-ses";
  FPArqResp = "sesA";
  FHashIdent.clear();
}

void TNFSeAbrirSessao::DefinirServicoEAction() {
  FPServico = "NFSeAbrirSessao";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.AbrirSessao;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeAbrirSessao::DefinirURL() {
  FPLayout = LayNfseAbrirSessao;
  TNFSeWebService::DefinirURL();
}

void TNFSeAbrirSessao::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  MontarPedido({&geral.ConfigEnvelope.AbrirSessao, geral.ConfigSchemas.ServicoAbrirSessao, "Abrir Sessão",
                geral.ConfigAssinar.AbrirSessao, "", "Falha ao Assinar - Abrir Sessão: ", false});
}

std::string TNFSeAbrirSessao::GerarCorpo(TNFSeG& AGerador) { return AGerador.Gera_DadosMsgAbrirSessao(); }

bool TNFSeAbrirSessao::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.AbrirSessao);
  // The reader lives for this step only: the hash and the texts are what remain.
  TretAbrirSessao leitor;
  leitor.Leitor.Arquivo = FPRetWS;
  leitor.Provedor = FProvedor;
  leitor.LerXml();
  FFalhaLeitura = leitor.Falha;
  FHashIdent = leitor.InfAbrirSessao.HashIdent;
  FPMsg.clear();
  FaMsg.clear();
  const std::string crlf = kSessaoCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(FPLayout);
  for (int i = 0; i < leitor.InfAbrirSessao.MsgRetorno.Count(); ++i) {
    const TMsgRetornoAbreSessaoCollectionItem& m = *leitor.InfAbrirSessao.MsgRetorno.GetItem(i);
    AcrescentarMsg(m.Codigo, m.Mensagem, m.Correcao);
    FaMsg += "Método..... : " + metodo + crlf + "Código Erro : " + m.Codigo + crlf + "Mensagem... : " + m.Mensagem +
             crlf + "Correção... : " + m.Correcao + crlf + "Provedor... : " + geral.xProvedor() + crlf;
  }
  // EL refuses a taxpayer or password it does not know with an empty session id and no message:
  // the caller learns that, not merely that the reply held nothing.
  const bool com_retorno = FPRetWS.find("<return>") != std::string::npos ||
                           FPRetWS.find("<return/>") != std::string::npos ||
                           FPRetWS.find("<return ") != std::string::npos;
  if (FPMsg.empty() && FHashIdent.empty() && com_retorno) {
    const std::string mensagem =
        "A prefeitura não abriu a sessão: a resposta não traz o identificador da sessão (CNPJ do prestador ou "
        "senha do webservice não reconhecidos)";
    AcrescentarMsg("", mensagem, "");
    FaMsg += "Método..... : " + metodo + crlf + "Código Erro : " + crlf + "Mensagem... : " + mensagem + crlf +
             "Correção... : " + crlf + "Provedor... : " + geral.xProvedor() + crlf;
  }
  // A session is open only with the hash the city gave for it.
  return FPMsg.empty() && !FHashIdent.empty();
}

// ---- Close session ------------------------------------------------------------------------------

void TNFSeFecharSessao::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeFecharSessao;
  FPLayout = LayNfseFecharSessao;
  FPArqEnv = "fec-ses";
  FPArqResp = "sesF";
}

void TNFSeFecharSessao::DefinirServicoEAction() {
  FPServico = "NFSeFecharSessao";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.FecharSessao;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeFecharSessao::DefinirURL() {
  FPLayout = LayNfseFecharSessao;
  TNFSeWebService::DefinirURL();
}

void TNFSeFecharSessao::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  MontarPedido({&geral.ConfigEnvelope.FecharSessao, geral.ConfigSchemas.ServicoFecharSessao, "Fechar Sessão",
                geral.ConfigAssinar.FecharSessao, "", "Falha ao Assinar - Fechar Sessão: ", false});
}

std::string TNFSeFecharSessao::GerarCorpo(TNFSeG& AGerador) {
  AGerador.HashIdent = FHashIdent;
  return AGerador.Gera_DadosMsgFecharSessao();
}

bool TNFSeFecharSessao::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.FecharSessao);
  FPMsg.clear();
  FaMsg.clear();
  // Closed only when the city says so in its answer's own element ("return"): an empty reply, a
  // page or a fault closes nothing.
  const std::string retorno = rtl::Trim(foundation::ConteudoDaTagXml(FPRetWS, "return", false, true, true));
  return !retorno.empty() && !rtl::SameText(retorno, "false") && FPRetWS.find("Fault>") == std::string::npos;
}

// ---- NFS-e address ------------------------------------------------------------------------------

void TNFSeConsultarURL::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeConsulta;
  FPLayout = LayNfseConsultaURL;
  FPArqEnv = "cons-url-nfse";
  FPArqResp = "url";
}

void TNFSeConsultarURL::DefinirServicoEAction() {
  FPServico = "NFSeConsURL";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.ConsURL;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeConsultarURL::DefinirURL() {
  FPLayout = LayNfseConsultaURL;
  TNFSeWebService::DefinirURL();
}

void TNFSeConsultarURL::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  MontarPedido({&geral.ConfigEnvelope.ConsURL, geral.ConfigSchemas.ServicoConURL, "Consultar URL",
                geral.ConfigAssinar.ConsURL, FInfElemento, "Falha ao Assinar - Consultar URL: ", true});
}

std::string TNFSeConsultarURL::GerarCorpo(TNFSeG& AGerador) {
  AGerador.CodigoTribMun = CodigoTribMun;
  AGerador.NumeroNFSe = NumeroNFSe;
  AGerador.Protocolo = FProtocolo;
  AGerador.NumeroLote = FNumeroLote;
  return AGerador.Gera_DadosMsgConsURLNFSe();
}

std::string TNFSeConsultarURL::CarimboArquivo() {
  return foundation::NomeArquivoSeguro(CNPJPrestador + "_" + NumeroNFSe);
}

bool TNFSeConsultarURL::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FRetURL = std::make_unique<TretURL>();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.ConsSit);
  FRetURL->Leitor.Arquivo = FPRetWS;
  FRetURL->Provedor = FProvedor;
  FRetURL->LerXml();
  FFalhaLeitura = FRetURL->Falha;
  return !FRetURL->InfURL.URL.empty();
}

}  // namespace orvo::nfse_legacy
