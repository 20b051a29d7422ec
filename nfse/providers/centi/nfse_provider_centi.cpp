// nfse/providers/centi/nfse_provider_centi.cpp — Centi's settings, writer, client, requests,
// replies and code tables.
#include "nfse/providers/centi/nfse_provider_centi.h"

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/centi/nfse_r_centi.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;
using dfe::TOrvoXmlNode;

namespace {

constexpr const char* kAcaoBaseCenti = "http://tempuri.org/IServiceNfse/";

// The reply's messages, then the first "CompNfse" of its "ListaNfse": none, with "X202" without the
// list and "X203" without an item.
const TOrvoXmlNode* PrimeiraCompNfseCenti(TOrvoNFSeProviderABRASFv2& AProvedor, const TOrvoXmlNode* ARaiz,
                                          TNFSeWebserviceResponse& Response) {
  AProvedor.LerListaMensagens(ARaiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ARaiz, "ListaNfse");
  if (!lista) {
    AdicionarErroAbrasf(Response, Cod202, Desc202);
    return nullptr;
  }
  const TOrvoXmlNode* comp = dfe::resposta::Filho(lista, "CompNfse");
  if (!comp) AdicionarErroAbrasf(Response, Cod203, Desc203);
  return comp;
}

}  // namespace

// ---- Writer --------------------------------------------------------------------------------------

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceCenti202::Operacao() const {
  return Configuracoes().WebServices().AmbienteCodigo() == 2 ? "Homologacao" : "";
}

std::string TOrvoNFSeXWebserviceCenti202::Enviar(const char* AOperacao, const char* ATagResposta,
                                                 const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao(kAcaoBaseCenti + std::string(AOperacao) + Operacao(), AMSG, {ATagResposta}, {});
}

std::string TOrvoNFSeXWebserviceCenti202::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar("GerarNfse", "GerarNfseResposta", AMSG);
}

std::string TOrvoNFSeXWebserviceCenti202::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar("ConsultarNfseRps", "ConsultarNfseRpsResposta", AMSG);
}

std::string TOrvoNFSeXWebserviceCenti202::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar("CancelarNfse", "CancelarNfseResposta", AMSG);
}

// ---- Provider ------------------------------------------------------------------------------------

namespace {

void ConfigurarCenti202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.CancPreencherCodVerificacao = true;
  // Centi's service has three operations only (the unit send, the query by RPS, the cancellation):
  // the batches, the other queries and the substitution of the ABRASF 2.0x base are not offered, so
  // a caller never picks a send or query Centi's client cannot make.
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.UsarNameSpaceUnico(kNameSpaceCenti);
  // Centi's declaration carries no Id: the RPS's signature is made over the inner "Rps", the
  // element its reference names.
  p.ConfigMsgDados().XmlRps.InfElemento = "Rps";
}

void AjustarEscritaCenti202(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = tcDatHor;
  w.FormatoCompetencia = tcDatHor;
  w.FormatoAliq = tcDe2;
  w.FormatoItemListaServico = w.Owner().ConfigGeral().Params.TemParametro("NaoFormatarItemServico")
                                  ? TFormatoItemListaServico::filsSemFormatacao
                                  : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.NrOcorrCodTribMun_1 = 1;
  w.NrOcorrIssRetido = 0;
  w.NrOcorrInscEstTomador_2 = 0;
  w.NrOcorrValorIss = w.NrOcorrDescCond = w.NrOcorrRespRetencao = w.NrOcorrExigibilidadeISS = w.NrOcorrCodigoCNAE =
      w.NrOcorrCompetencia = w.NrOcorrOptanteSimplesNacional = w.NrOcorrIncentCultural = -1;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
  w.CamposServico.MoverAntes("CodigoNbs", "CodigoTributacaoMunicipio");
  // Nine digits: zeros in front of a shorter code, a longer one cut.
  w.CamposServico.TrocarValor("CodigoNbs", [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
    std::string nbs = e.NFSe->Servico.CodigoNBS;
    if (!nbs.empty()) nbs = nbs.size() >= 9 ? nbs.substr(0, 9) : std::string(9 - nbs.size(), '0') + nbs;
    return nbs;
  });
  w.CamposServico.Remover({"CodigoCnae", "CodigoNbsAposTributacao", "CodigoTributacaoMunicipio_2",
                           "CodigoServicoNacional", "Discriminacao_2", "CodigoMunicipio_2", "OutrasInformacoes",
                           "InfAdicional", "GrupoAposInfAdicional"});
}


}  // namespace

const TOrvoNFSeProviderCenti202::TLinha kLinhaCenti202{
    .Configurar = &ConfigurarCenti202,
    .AjustarEscrita = &AjustarEscritaCenti202,
    .Declaracao = {}};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCenti202::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceCenti202>(*this, Owner(), AMetodo, "application/json");
}

void TOrvoNFSeProviderCenti202::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  dfe::TDFeSSL& ssl = Owner().SSL();
  const dfe::TSSLC14NMode anterior = ssl.SSLC14NMode;
  const rtl::ScopeExit restaurar([&]() noexcept { ssl.SSLC14NMode = anterior; });
  ssl.SSLC14NMode = dfe::cmC14N_EXCLUSIVE;
  TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderCenti202::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meUnitario) return;
    for (const TOrvoXmlNode* comp : CompNfseDaEmissao(raiz, Response)) {
      const TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
      if (!inf) return;
      Response.NumeroNota = dfe::resposta::Texto(inf, "Numero");
      Response.CodigoVerificacao = dfe::resposta::Texto(inf, "CodigoVerificacao");
      // Centi gives the RPS number as the plain text of "IdentificacaoRps".
      TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(dfe::resposta::Texto(inf, "IdentificacaoRps"));
      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
      GravarArquivoNfse(*nota);
    }
  });
}

void TOrvoNFSeProviderCenti202::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* comp = PrimeiraCompNfseCenti(*this, raiz, Response);
    if (!comp) return;
    if (const TOrvoXmlNode* canc = dfe::resposta::Filho(comp, "NfseCancelamento")) {
      const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(canc, "Confirmacao");
      if (!confirmacao) confirmacao = dfe::resposta::Filho(canc, "ConfirmacaoCancelamento");
      if (confirmacao) {
        Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHora", FpFormatoDataHora);
        Response.Situacao.clear();
        if (Response.DataCanc > 0) Response.Situacao = "Nota Cancelada";
      }
    }
    const TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
    if (!inf) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    Response.NumeroNota = dfe::resposta::Texto(inf, "Numero");
    Response.CodigoVerificacao = dfe::resposta::Texto(inf, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
    if (!nota) nota = notas.FindByRps(dfe::resposta::Texto(inf, "IdentificacaoRps"));
    nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
    GravarArquivoNfse(*nota);
  });
}

void TOrvoNFSeProviderCenti202::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TGeralConfNFSe& geral = Owner().Configuracoes().Geral();
  // The caller's texts escaped: a reason holding "<" or "&" reaches the city as it was given.
  const std::string motivo = rtl::Trim(inf.MotCancelamento);
  Response.ArquivoEnvio =
      "<CancelarNfseEnvio" + Params.NameSpace + "><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>" +
      EscaparValorAbrasf(inf.NumeroNFSe) + "</Numero><CpfCnpj>" + MontarTagCnpjCpf(geral.Emitente.CNPJ, "") +
      "</CpfCnpj>" + MontarTagInscricaoMunicipal(EscaparValorAbrasf(geral.Emitente.InscMun), "") +
      "<CodigoMunicipio>" + std::to_string(geral.CodigoMunicipio()) + "</CodigoMunicipio>" + Params.CodigoVerificacao +
      (motivo.empty() ? "" : "<DescricaoCancelamento>" + EscaparValorAbrasf(motivo) + "</DescricaoCancelamento>") +
      "<Id>" + EscaparValorAbrasf(inf.ChaveNFSe) + "</Id></IdentificacaoNfse><CodigoCancelamento>" +
      EscaparValorAbrasf(inf.CodCancelamento) +
      "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void TOrvoNFSeProviderCenti202::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* comp = PrimeiraCompNfseCenti(*this, raiz, Response);
    if (!comp) return;
    const TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
    if (Response.Erros.Count() > 0) return;
    // Only the note asked for in status "3" (cancelled) confirms the cancellation; any other, a
    // note without its data included, is no confirmation.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    const std::string numero = dfe::resposta::Texto(inf, "Numero");
    if (!inf || dfe::resposta::Texto(inf, "Status") != "3" ||
        (!rtl::Trim(pedida).empty() && !MesmoNumeroDeNota(numero, pedida))) {
      CancelamentoNaoConfirmado(Response, pedida, "o estado cancelado (Status 3)");
      return;
    }
    Response.SucessoCanc = true;
  });
}

std::string TOrvoNFSeProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "1";
    case TnfseSituacaoTributaria::stNormal: return "2";
    default: return "";
  }
}

TnfseSituacaoTributaria TOrvoNFSeProviderCenti202::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  ok = true;
  if (s.empty()) return TnfseSituacaoTributaria::stNenhum;
  if (s == "0") return TnfseSituacaoTributaria::stNormal;
  if (s == "1") return TnfseSituacaoTributaria::stRetencao;
  if (s == "2") return TnfseSituacaoTributaria::stSubstituicao;
  ok = false;
  return TnfseSituacaoTributaria::stNormal;
}

std::string TOrvoNFSeProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "1 - Sim";
    case TnfseSituacaoTributaria::stNormal: return "0 - Não";
    case TnfseSituacaoTributaria::stSubstituicao: return "2 - Substituição";
    default: return "";
  }
}

TnfseSimNao TOrvoNFSeProviderCenti202::StrToSimNao(bool& ok, std::string_view s) {
  ok = true;
  if (rtl::SameText(s, "S")) return TnfseSimNao::snSim;
  if (s.empty() || rtl::SameText(s, "N")) return TnfseSimNao::snNao;
  // The schema's own codes (tsSimNao: 1 yes, 2 no), which documents of other systems carry.
  if (s == "1") return TnfseSimNao::snSim;
  if (s == "2") return TnfseSimNao::snNao;
  ok = false;
  return TnfseSimNao::snSim;
}

}  // namespace orvo::nfse
