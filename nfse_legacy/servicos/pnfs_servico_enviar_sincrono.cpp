// nfse_legacy/servicos/pnfs_servico_enviar_sincrono.cpp — the synchronous batch send and the
// NFS-e generation of the older NFS-e component.
#include "nfse_legacy/servicos/pnfs_servico_enviar_sincrono.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"

#include "dfe/xml/qzd_gerador.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

constexpr const char* kSincronoCrLf = "\r\n";
constexpr int kSincronoMaximoRps = 50;
constexpr int kSincronoTamanhoMaximo = 512000;
// Cataguases' batch schema and the provider's test host that serves the same path.
constexpr const char* kSincronoVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kSincronoVersaTeste =
    "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";
// Recife's own schema in place of the ABRASF 1.00 one.
constexpr const char* kGerarRecifeEsquema = "http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd";
constexpr const char* kGerarSimplISSRps = "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

// The synchronous batch: their element tag stays without the data prefix.
constexpr TConjuntoProvedores kSincronoElementoSemPrefixo{proIssDSF, proBetha, proSiat};
// The synchronous batch: the credential block goes inside the message.
constexpr TConjuntoProvedores kSincronoSenhaNaMensagem{proAEG};
// The synchronous batch: the batch root keeps the asynchronous name (renamed before signing).
constexpr TConjuntoProvedores kSincronoRaizAssincrona{proActcon};
// Generation: three RPS at once.
constexpr TConjuntoProvedores kGerarTresRps{proWebISS, proBHISS, proTiplanv2};
// Generation: the element tag stays without the data prefix.
constexpr TConjuntoProvedores kGerarElementoSemPrefixo{proEgoverneISS};
// Generation: the signature goes at the end of the RPS, right before the message's end.
constexpr TConjuntoProvedores kGerarAssinaturaAposRps{proPublica, proBethav2, proSigep};
// Generation: the integrity value of the RPS follows them.
constexpr TConjuntoProvedores kGerarComIntegridade{proiiBrasilv2};
// Generation: no message or envelope is no refusal.
constexpr TConjuntoProvedores kGerarSemRecusa{proIPM};

std::string SincronoTrocar(const std::string& texto, const std::string& de, const std::string& para) {
  return foundation::SubstituirTextoRapido(texto, de, para);
}

bool SincronoHomologacao(TConfiguracoesNFSe& c) {
  return c.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
}

std::string SincronoDataHora(rtl::TDateTime data) {
  return data == 0 ? std::string() : rtl::DateTimeToStr(data, rtl::BrazilianFormatSettings());
}

std::string SincronoExcedido(int maximo, int quantidade) {
  return "ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(maximo) +
         " RPS) excedido. Quantidade atual: " + std::to_string(quantidade);
}

}  // namespace

// ---- TNFSeEnviarSincrono --------------------------------------------------------------------------

TNFSeEnviarSincrono::TNFSeEnviarSincrono(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeEnviarSincrono::~TNFSeEnviarSincrono() = default;

void TNFSeEnviarSincrono::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeRecepcao;
  FPLayout = LayNfseRecepcaoLoteSincrono;
  FPArqEnv = "env-lotS";
  FPArqResp = "recS";
  FProtocolo.clear();
}

void TNFSeEnviarSincrono::DefinirServicoEAction() {
  FPServico = "NFSeEnviarSincrono";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.RecSincrono;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnviarSincrono::DefinirURL() {
  FPLayout = LayNfseRecepcaoLoteSincrono;
  TNFSeWebService::DefinirURL();
}

void TNFSeEnviarSincrono::DefinirDadosMsg() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.RecSincrono;
  TNotasFiscais& notas = *FNotasFiscais;
  const int quantidade = notas.Count();
  // A log handler may take an error as handled: the batch is not built then either.
  if (quantidade <= 0) {
    DispararExcecao("ERRO: Nenhum RPS adicionado ao Lote");
    return;
  }
  if (quantidade > kSincronoMaximoRps) {
    DispararExcecao(SincronoExcedido(kSincronoMaximoRps, quantidade));
    return;
  }

  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoEnviarSincrono;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (!FTagElemento.empty() && !kSincronoElementoSemPrefixo.Contem(FProvedor))
      FTagElemento = FPrefixo3 + FTagElemento;
    if (geral.ConfigAssinar.RPS) AssinarRpsNoContextoDaMensagem(notas, quantidade);
    for (int i = 0; i < quantidade; ++i) {
      if (geral.ConfigAssinar.RPS)
        IncluirRpsAssinado(notas[i].XMLAssinado());
      else
        IncluirRpsNaoAssinado(notas[i].XMLOriginal());
    }
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.NumeroLote = FNumeroLote;
    g.QtdeNotas = quantidade;
    g.Notas = FvNotas;
    // The batch header of the synchronous send is the asynchronous batch's (the DSF family's
    // dates and totals, the transaction flag): never the empty dates and zero totals a city refuses.
    const TFigurasDoLote f = FigurasDoLote(notas, quantidade);
    g.Transacao = notas.Transacao;
    g.DataInicial = f.DataInicial;
    g.DataFinal = f.DataFinal;
    g.ValorTotalServicos = f.Servicos;
    g.ValorTotalDeducoes = f.Deducoes;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = g.Gera_DadosMsgEnviarSincrono();
    FPDadosMsg = FTagI + corpo + (kSincronoSenhaNaMensagem.Contem(FProvedor) ? FDadosSenha : std::string()) + FTagF;
    FIDLote = g.IdLote;
  }

  FDadosEnvelope = p.Envelope;
  if (!FPDadosMsg.empty() && !FDadosEnvelope.empty()) {
    DefinirDadosAssinatura(FTagGrupo);
    if (kSincronoRaizAssincrona.Contem(FProvedor)) {
      FPDadosMsg = SincronoTrocar(FPDadosMsg, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsEnvio");
      FTagGrupo = "EnviarLoteRpsEnvio";
    }
    FPDadosMsg = notas.AssinarLote(FPDadosMsg, FTagGrupo, FTagElemento, geral.ConfigAssinar.Lote, FxSignatureNode,
                                   FxDSIGNSLote, FxIdSignature);
    if (geral.ConfigSchemas.Validar)
      notas.ValidarLote(FPDadosMsg, foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().PathSchemas()) +
                                        geral.ConfigSchemas.ServicoEnviarSincrono);
    if (FProvedor == proVersaTecnologia && SincronoHomologacao(*FPConfiguracoesNFSe))
      FPDadosMsg = SincronoTrocar(FPDadosMsg, kSincronoVersaProducao, kSincronoVersaTeste);
  } else {
    DispararExcecao("A funcionalidade [Enviar Sincrono] não foi disponibilizada pelo provedor: " + geral.xProvedor());
    return;
  }

  IncluirEncodingDados(p.IncluiEncodingDados);

  const int tamanho = rtl::Utf8Length(FPDadosMsg);
  if (tamanho > kSincronoTamanhoMaximo)
    DispararExcecao("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                    " Kbytes");
}

bool TNFSeEnviarSincrono::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.RecSincrono);

  // GeisWeb's send answers each RPS's note, or its refusals, and nothing else.
  FNotaRetornada = FPRetWS.find("CompNfse") != std::string::npos || FProvedor == proGeisWeb;
  if (FNotaRetornada) {
    // The reply names the batch it answers where the layout's receipt gives back the number sent
    // (ABRASF's synchronous reply, with its notes): a reply of another batch is none of this send,
    // and none of its notes is taken.
    TretEnvLote recibo;
    recibo.Leitor.Arquivo = FPRetWS;
    recibo.Provedor = FProvedor;
    if (FProvedor != proGeisWeb && recibo.LerXml()) {
      if (const std::string outro = ReciboDeOutroLoteNFSe(recibo.InfRec, FProvedor, FNumeroLote); !outro.empty()) {
        FDataRecebimento = 0;
        FProtocolo.clear();
        AcrescentarMsg("", outro, "");
        return false;
      }
    }
    return ExtrairNotasRetorno();
  }

  FRetEnvLote = std::make_unique<TretEnvLote>();
  FRetEnvLote->Leitor.Arquivo = FPRetWS;
  FRetEnvLote->Provedor = FProvedor;
  LerReciboLote(*FRetEnvLote);
  const TInfRec& rec = FRetEnvLote->InfRec;
  const std::string crlf = kSincronoCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(LayNfseRecepcaoLoteSincrono);
  // A receipt of another batch is none of this one: no protocol, no note touched.
  if (!TomarRecibo(rec, FNumeroLote, metodo)) return false;
  if (!FProtocolo.empty()) {
    TNotasFiscais& notas = *FNotasFiscais;
    for (int i = 0; i < notas.Count(); ++i) {
      notas[i].NFSe().Protocolo = FProtocolo;
      notas[i].NFSe().dhRecebimento = FDataRecebimento;
    }
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + rec.NumeroLote + crlf +
            "Recebimento... : " + SincronoDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + FProtocolo +
            crlf + "Provedor...... : " + geral.xProvedor() + crlf;
  }
  AcrescentarMensagensDoRecibo(rec, metodo);
  return !FProtocolo.empty() && FPMsg.empty();
}

// ---- TNFSeGerarNFSe -----------------------------------------------------------------------------

TNFSeGerarNFSe::TNFSeGerarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeGerarNFSe::~TNFSeGerarNFSe() = default;

void TNFSeGerarNFSe::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeRecepcao;
  FPLayout = LayNfseGerar;
  FPArqEnv = "ger-nfse";
  FPArqResp = "lista-nfse";
  FProtocolo.clear();
  FSituacao.clear();
}

void TNFSeGerarNFSe::DefinirServicoEAction() {
  FPServico = "NFSeGerarNFSe";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Gerar;
  if (FProvedor == proCenti && SincronoHomologacao(*FPConfiguracoesNFSe))
    FPSoapAction = SincronoTrocar(FPSoapAction, "GerarNfse", "GerarNfseHomologacao");
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeGerarNFSe::DefinirURL() {
  FPLayout = LayNfseGerar;
  TNFSeWebService::DefinirURL();
}

void TNFSeGerarNFSe::DefinirDadosMsg() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& p = geral.ConfigEnvelope.Gerar;
  const bool homologacao = SincronoHomologacao(*FPConfiguracoesNFSe);
  TNotasFiscais& notas = *FNotasFiscais;
  const int quantidade = notas.Count();
  if (quantidade <= 0) {
    DispararExcecao("ERRO: Nenhum RPS adicionado ao componente");
    return;
  }
  const int maximo = kGerarTresRps.Contem(FProvedor) ? 3 : 1;
  if (quantidade > maximo) {
    DispararExcecao(SincronoExcedido(maximo, quantidade));
    return;
  }

  FCabecalhoStr = p.CabecalhoStr;
  FDadosStr = p.DadosStr;
  FTagGrupo = p.TagGrupo;
  FTagElemento = p.TagElemento;
  FDocElemento = p.DocElemento;
  FInfElemento = p.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoGerar;
  InicializarDadosMsg(p.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });
    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (!FTagElemento.empty() && !kGerarElementoSemPrefixo.Contem(FProvedor)) FTagElemento = FPrefixo3 + FTagElemento;
    const bool assinados = geral.ConfigAssinar.RPS || geral.ConfigAssinar.RpsGerar;
    if (assinados) AssinarRpsNoContextoDaMensagem(notas, quantidade);
    for (int i = 0; i < quantidade; ++i) {
      if (assinados)
        IncluirRpsAssinado(notas[i].XMLAssinado());
      else
        IncluirRpsNaoAssinado(notas[i].XMLOriginal());
    }
    if (kGerarComIntegridade.Contem(FProvedor)) {
      FIntegridade = Componente().GerarIntegridade(FvNotas);
      dfe::TGerador integridade;
      integridade.wCampo(tcStr, "#", "Integridade", 1, 2000, 1, FIntegridade);
      FvNotas += integridade.ArquivoFormatoXML;
    }
    DefinirTagIeTagF();
    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.NumeroRps = FNumeroRps;
    g.NumeroLote = FNumeroLote;
    g.QtdeNotas = quantidade;
    g.Notas = FvNotas;
    CopiarOpcoesGerador(g.Gerador.Opcoes);
    FPDadosMsg = FTagI + g.Gera_DadosMsgGerarNFSe() + FTagF;
    FIDLote = g.IdLote;
  }

  FDadosEnvelope = p.Envelope;
  if (FProvedor == proCenti && homologacao)
    FDadosEnvelope = SincronoTrocar(FDadosEnvelope, "GerarNfse", "GerarNfseHomologacao");

  if (!FPDadosMsg.empty() && !FDadosEnvelope.empty()) {
    DefinirDadosAssinatura(FTagGrupo);
    // These providers want the signature at the end of the RPS that closes the message (the one
    // right before the root's end tag): the signer places it by element name, and the first "Rps"
    // of the message is that outer one.
    if (kGerarAssinaturaAposRps.Contem(FProvedor)) FTagGrupo = FPrefixo3 + "Rps";
    FPDadosMsg = notas.AssinarLote(FPDadosMsg, FTagGrupo, FTagElemento, geral.ConfigAssinar.LoteGerar,
                                   FxSignatureNode, FxDSIGNSLote, FxIdSignature);
    if (FProvedor == proGoiania) {
      // Goiânia wants the signature inside the RPS, right after the declaration it signs. A
      // message without either is left as it is rather than cut.
      const size_t inicio = FPDadosMsg.find("<Signature");
      const size_t fim = inicio == std::string::npos ? inicio : FPDadosMsg.find("</Signature>", inicio);
      if (fim != std::string::npos) {
        const std::string assinatura = FPDadosMsg.substr(inicio, fim + 12 - inicio);
        std::string sem_assinatura = FPDadosMsg;
        sem_assinatura.erase(inicio, assinatura.size());
        const std::string fim_declaracao = "</InfDeclaracaoPrestacaoServico>";
        const size_t declaracao = sem_assinatura.find(fim_declaracao);
        if (declaracao != std::string::npos)
          FPDadosMsg = sem_assinatura.substr(0, declaracao + fim_declaracao.size()) + assinatura + "</Rps>" +
                       "</GerarNfseEnvio>";
      }
    }
    if (geral.ConfigSchemas.Validar)
      notas.ValidarLote(FPDadosMsg, foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().PathSchemas()) +
                                        geral.ConfigSchemas.ServicoGerar);
    switch (FProvedor) {
      case proRecife:
        FPDadosMsg = SincronoTrocar(FPDadosMsg, TNFSeEnderecosPadrao::Abrasf100, kGerarRecifeEsquema);
        FPDadosMsg = SincronoTrocar(FPDadosMsg, "<InfRps", "<InfRps" + FNameSpaceDad + " ");
        break;
      case proVersaTecnologia:
        if (homologacao) FPDadosMsg = SincronoTrocar(FPDadosMsg, kSincronoVersaProducao, kSincronoVersaTeste);
        break;
      case proNotaBlu:
        FPDadosMsg = SincronoTrocar(FPDadosMsg, "<EnvioRps xmlns=\"\"", "<EnvioRps");
        break;
      case proSimplISSv2:
        FPDadosMsg = SincronoTrocar(FPDadosMsg, kGerarSimplISSRps, "<Rps");
        break;
      default:
        break;
    }
  } else if (!kGerarSemRecusa.Contem(FProvedor)) {
    DispararExcecao("A funcionalidade [Gerar NFSe] não foi disponibilizada pelo provedor: " + geral.xProvedor());
    return;
  }

  IncluirEncodingDados(p.IncluiEncodingDados);
}

bool TNFSeGerarNFSe::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.Gerar);
  return ExtrairNotasRetorno();
}

}  // namespace orvo::nfse_legacy
