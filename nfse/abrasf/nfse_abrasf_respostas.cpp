// nfse/abrasf/nfse_abrasf_respostas.cpp — the reply reading and the cancellation document both
// ABRASF layouts share.
#include "nfse/abrasf/nfse_abrasf_respostas.h"

#include <exception>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using dfe::TOrvoXmlNode;

void AdicionarErroAbrasf(TNFSeWebserviceResponse& Response, const char* ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

void CancelamentoNaoConfirmado(TNFSeWebserviceResponse& Response, const std::string& ANumero,
                               std::string_view AFalta) {
  const std::string numero = rtl::Trim(ANumero);
  AdicionarErroAbrasf(Response, Cod204,
                       std::string(Desc204) + " A resposta não traz " +
                           (numero.empty() ? std::string("a NFS-e pedida") : "a NFS-e " + numero) + " com " +
                           std::string(AFalta) + ".");
}

namespace {

// The note number the cancellation request sent names in its "IdentificacaoNfse" (a layout may
// write it otherwise than the shop gave it: with the issue year before it); empty without one.
std::string NumeroDoPedidoCancelamento(const std::string& AEnvio) {
  static const std::regex numero(
      "<(?:[A-Za-z0-9_]+:)?IdentificacaoNfse[\\s>][\\s\\S]*?<(?:[A-Za-z0-9_]+:)?Numero>([^<]*)<");
  std::smatch m;
  return std::regex_search(AEnvio, m, numero) ? rtl::Trim(m[1].str()) : std::string();
}

}  // namespace

void ConferirConfirmacaoCancelamentoAbrasf(TNFSeCancelaNFSeResponse& Response) {
  if (Response.Erros.Count() > 0) return;
  const TRetCancelamento& ret = Response.RetCancelamento();
  const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
  const std::string enviada = NumeroDoPedidoCancelamento(Response.ArquivoEnvio);
  const std::string nomeada = rtl::Trim(ret.Pedido.IdentificacaoNfse.Numero);
  if (!nomeada.empty() && !rtl::Trim(pedida).empty() && !MesmoNumeroDeNota(nomeada, pedida) &&
      !MesmoNumeroDeNota(nomeada, enviada)) {
    AdicionarErroAbrasf(Response, Cod204,
                        std::string(Desc204) + " A confirmação é da NFS-e " + nomeada + ", não da NFS-e " +
                            rtl::Trim(pedida) + " pedida.");
    Response.SucessoCanc = false;
    return;
  }
  if (ret.DataHora <= 0) {
    CancelamentoNaoConfirmado(Response, pedida, "a data do cancelamento");
    Response.SucessoCanc = false;
    return;
  }
  Response.SucessoCanc = true;
  Response.DataCanc = ret.DataHora;
}

std::string EscaparValorAbrasf(const std::string& AValor) { return foundation::TraduzirEntidadesXml(AValor); }

void LerRespostaAbrasf(TNFSeWebserviceResponse& Response, const std::function<void(const TOrvoXmlNode*)>& ALer) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    ALer(documento.Root());
  } catch (const std::exception& e) {
    Response.Sucesso = false;
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
  }
}

TNFSeEventoCollectionItem LerMensagemRetorno(const TOrvoXmlNode* AItem) {
  TNFSeEventoCollectionItem m;
  m.Codigo = dfe::resposta::Texto(AItem, "Codigo");
  m.Descricao = dfe::resposta::Texto(AItem, "Mensagem");
  m.Correcao = dfe::resposta::Texto(AItem, "Correcao");
  return m;
}

void GuardarMensagemRetorno(TNFSeEventoCollection& ALista, const TNFSeEventoCollectionItem& AMensagem) {
  *ALista.New() = AMensagem;
}

void RemoverMensagensRepetidasAbrasf(TNFSeEventoCollection& ALista) {
  for (int i = ALista.Count() - 1; i > 0; --i) {
    const TNFSeEventoCollectionItem& m = *ALista.Items(i);
    for (int j = 0; j < i; ++j) {
      const TNFSeEventoCollectionItem& anterior = *ALista.Items(j);
      if (anterior.Codigo == m.Codigo && anterior.Descricao == m.Descricao && anterior.Correcao == m.Correcao) {
        ALista.Delete(i);
        break;
      }
    }
  }
}

void LerNfseSubstituicaoAbrasf(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* grupo = dfe::resposta::Filho(ANode, "NfseSubstituicao");
  if (!grupo) return;
  if (const TOrvoXmlNode* substituicao = dfe::resposta::Filho(grupo, "SubstituicaoNfse"))
    Response.NumNotaSubstituidora = dfe::resposta::Texto(substituicao, "NfseSubstituidora");
  if (!Response.NumNotaSubstituidora.empty()) Response.DescSituacao = "Nota Substituida";
}

std::pair<TNotaFiscal*, TNFSeResumoCollectionItem*> GuardarNfseRetornadaAbrasf(
    TOrvoNFSeXProvider& AProvedor, TNotasFiscais& ANotas, const TNfseRetornadaAbrasf& ANfse,
    const TOrvoXmlNode* AComp, TNFSeWebserviceResponse& Response) {
  // Up to fifteen digits; one that is none would keep the NFS-e in the note of its NFS-e number.
  const std::optional<int64_t> rps = dfe::InteiroEstritoDoTexto(ANfse.NumeroRps, true);
  if (!rps) throw dfe::EOrvoDFeException(dfe::MensagemDeCampoInvalido("", ANfse.CampoRps, ANfse.NumeroRps));
  auto* resumo = Response.Resumos.New();
  resumo->NumeroNota = ANfse.NumeroNota;
  if (ANfse.Data > 0) resumo->Data = ANfse.Data;
  resumo->CodigoVerificacao = ANfse.CodigoVerificacao;
  resumo->NumeroRps = ANfse.NumeroRps;
  resumo->SerieRps = ANfse.SerieRps;
  Response.NumeroNota = ANfse.NumeroNota;
  Response.CodigoVerificacao = ANfse.CodigoVerificacao;
  Response.NumeroRps = ANfse.NumeroRps;
  Response.SerieRps = ANfse.SerieRps;

  TNotaFiscal* nota = *rps > 0 ? ANotas.FindByRps(ANfse.NumeroRps) : ANotas.FindByNFSe(ANfse.NumeroNota);
  nota = AProvedor.GuardarXmlNfse(nota, XmlDoNoComNameSpaces(AComp));
  AProvedor.GravarArquivoNfse(*nota);
  resumo->NomeArq = nota->NomeArq;
  return {nota, resumo};
}

std::string IdDoPedidoCancelamentoAbrasf(const std::string& AEnvio, const std::string& AAttr) {
  if (AAttr.empty() || AEnvio.empty()) return "";
  try {
    dfe::TOrvoXmlDocument pedido;
    pedido.LoadFromXml(AEnvio);
    const TOrvoXmlNode* inf =
        dfe::resposta::Filho(dfe::resposta::Filho(pedido.Root(), "Pedido"), "InfPedidoCancelamento");
    return dfe::resposta::Atributo(inf, AAttr);
  } catch (const std::exception&) {
    return "";
  }
}

std::string NomeDocumentoCancelamentoAbrasf(const std::string& AIdResposta, const std::string& AEnvio,
                                            const std::string& AAttr) {
  const std::string id = foundation::NomeArquivoSeguro(AIdResposta).empty()
                             ? IdDoPedidoCancelamentoAbrasf(AEnvio, AAttr)
                             : AIdResposta;
  return id + "-procCancNFSe";
}

std::string DocumentoCancelamentoAbrasf(const std::string& AEnvio, const std::string& AConfirmacao) {
  constexpr std::string_view kRaiz = "CancelarNfseEnvio";
  std::string atributos;
  if (const size_t raiz = AEnvio.find(kRaiz); raiz != std::string::npos) {
    const size_t inicio = raiz + kRaiz.size();
    const size_t fim = AEnvio.find('>', inicio);
    if (fim != std::string::npos) atributos = rtl::Trim(AEnvio.substr(inicio, fim - inicio));
  }
  return "<Cancelamento " + atributos + ">" + foundation::ConteudoDaTagXml(AEnvio, "Pedido", true, true, true) +
         AConfirmacao + "</Cancelamento>";
}

}  // namespace orvo::nfse
