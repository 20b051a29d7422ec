// nfse/providers/fisslex/nfse_provider_fisslex.cpp — FISSLex's settings, its reduced queries, its
// readers and its client table.
#include "nfse/providers/fisslex/nfse_provider_fisslex.h"

#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteFISSLex() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "fiss:WS_RecepcionarLoteRps.Execute", TLocalNameSpace::Envelope,
     "AWS_RECEPCIONARLOTERPS.Execute", "", "fiss:Enviarloterpsenvio", TEmpacotamento::Escapado,
     {"Enviarloterpsresposta", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "fiss:WS_ConsultaLoteRps.Execute", TLocalNameSpace::Envelope,
     "AWS_CONSULTALOTERPS.Execute", "", "fiss:Consultarloterpsenvio", TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarSituacao, "fiss:WS_ConsultarSituacaoLoteRps.Execute", TLocalNameSpace::Envelope,
     "AWS_CONSULTARSITUACAOLOTERPS.Execute", "", "fiss:Consultarsituacaoloterpsenvio", TEmpacotamento::Elementos,
     {"Consultarsituacaoloterpsresposta"}},
    {TMetodo::tmConsultarNFSePorRps, "fiss:WS_ConsultaNfsePorRps.Execute", TLocalNameSpace::Envelope,
     "AWS_CONSULTANFSEPORRPS.Execute", "", "fiss:Consultarnfserpsenvio", TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarNFSe, "fiss:WS_ConsultaNfse.Execute", TLocalNameSpace::Envelope, "AWS_CONSULTANFSE.Execute",
     "", "fiss:Consultarnfseenvio", TEmpacotamento::Elementos, {}},
    {TMetodo::tmCancelarNFSe, "fiss:WS_CancelarNfse.Execute", TLocalNameSpace::Envelope, "AWS_CANCELARNFSE.Execute",
     "", "fiss:Cancelarnfseenvio", TEmpacotamento::Escapado, {"Cancelarnfseresposta", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The answers escaped in their response element decoded; the blanks between tags out.
constexpr TPassoLimpeza kLimpezaFISSLex[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteFISSLex{OperacoesDoClienteFISSLex, "FISS-LEXaction/", kLimpezaFISSLex};

// The root of each query that travels without it.
const char* RaizDaConsulta(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSe: return "ConsultarNfseEnvio";
    default: return nullptr;
  }
}

// The items of the "ListaNfse" inside the root's child AEnvoltorio: its "CompNfse", else its
// "ComplNfse". None after recording "X202" (no wrapper or no list) or "X203" (no item).
dfe::TOrvoXmlNodeArray ItensDaRespostaFISSLex(const TOrvoXmlNode* ARaiz, const char* AEnvoltorio,
                                              TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* lista = dfe::resposta::Filho(dfe::resposta::Filho(ARaiz, AEnvoltorio), "ListaNfse");
  if (!lista) {
    AdicionarErroAbrasf(Response, Cod202, Desc202);
    return {};
  }
  dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("CompNfse");
  if (itens.empty()) itens = lista->Childrens().FindAllAnyNs("ComplNfse");
  if (itens.empty()) AdicionarErroAbrasf(Response, Cod203, Desc203);
  return itens;
}

void AjustarEscritaFISSLex(TNFSeW_ABRASFv1& w) {
  w.NrOcorrOutrasInformacoes = 0;
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
}

void ConfigurarFISSLex(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().Particularidades.PermiteTagOutrasInformacoes = true;
  p.ConfigAssinar().LoteRps = true;
}

}  // namespace

const TOrvoNFSeProviderFISSLex::TLinha kLinhaFISSLex{
    .Configurar = &ConfigurarFISSLex,
    .AjustarEscrita = &AjustarEscritaFISSLex,
    .Cliente = &kClienteFISSLex,
    .Declaracao = " xmlns:fiss=\"FISS-LEX\"",
};

std::optional<std::string> ConteudoDaRaizFISSLex(const std::string& AMensagem, const std::string& ARaiz) {
  // The whole element first (letter case counts, a prefix allowed), so that an empty root is told
  // from a missing one.
  if (foundation::ConteudoDaTagXml(AMensagem, ARaiz, true, false, true).empty()) return std::nullopt;
  return foundation::ConteudoDaTagXml(AMensagem, ARaiz, false, false, true);
}

void TOrvoNFSeProviderFISSLex::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  TOrvoNFSeProviderABRASFv1::ConferirSchema(Response, AMetodo);
  const char* raiz = RaizDaConsulta(AMetodo);
  if (!raiz || Response.Erros.Count() > 0) return;
  const std::optional<std::string> conteudo = ConteudoDaRaizFISSLex(Response.ArquivoEnvio, raiz);
  if (!conteudo) {
    AdicionarErroAbrasf(Response, Cod800,
                        std::string(Desc800) + "elemento " + raiz + " não encontrado na mensagem da consulta.");
    return;
  }
  Response.ArquivoEnvio = *conteudo;
}

void TOrvoNFSeProviderFISSLex::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Situacao = "3";
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    // The notes are read after messages too: the city may send both.
    Response.Situacao = dfe::resposta::Texto(raiz, "SituacaoLoteRps");
    for (const TOrvoXmlNode* item : ItensDaRespostaFISSLex(raiz, "Consultarloterpsresposta", Response)) {
      std::vector<const TOrvoXmlNode*> elementos;
      for (const TOrvoXmlNode* filho : item->Childrens().FindAllAnyNs("tcCompNfse")) elementos.push_back(filho);
      if (elementos.empty()) elementos.push_back(item);
      for (const TOrvoXmlNode* elemento : elementos) {
        if (!LerIdentificacaoNfse(dfe::resposta::Filho(elemento, "Nfse"), elemento, Response)) {
          AdicionarErroAbrasf(Response, Cod203, Desc203);
          return;
        }
        Response.Situacao = "4";
      }
    }
  });
}

void TOrvoNFSeProviderFISSLex::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* item = dfe::resposta::Filho(dfe::resposta::Filho(raiz, "Consultarnfserpsresposta"), "CompNfse");
    if (!item) item = dfe::resposta::Filho(raiz, "ComplNfse");
    if (!item) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    const TOrvoXmlNode* elemento = dfe::resposta::Filho(item, "tcCompNfse");
    if (!elemento) elemento = item;
    LerConfirmacaoCancelamento(elemento, Response);
    const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(elemento, "Nfse"), "InfNfse");
    if (!infNfse) return;
    Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
    Response.idNota = dfe::resposta::Atributo(infNfse, "Id");
    Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);
    TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByNFSe(Response.NumeroNota), XmlDoNoComNameSpaces(item));
    GravarArquivoNfse(*nota);
  });
}

void TOrvoNFSeProviderFISSLex::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    for (const TOrvoXmlNode* item : ItensDaRespostaFISSLex(raiz, "Consultarnfseresposta", Response)) {
      const TOrvoXmlNode* elemento = dfe::resposta::Filho(item, "tcCompNfse");
      if (!elemento) elemento = item;
      const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(elemento, "Nfse"), "InfNfse");
      if (!infNfse) {
        AdicionarErroAbrasf(Response, Cod203, Desc203);
        return;
      }
      const std::string numero = dfe::resposta::Texto(infNfse, "Numero");
      TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByNFSe(numero), XmlDoNoComNameSpaces(item));
      GravarArquivoNfse(*nota);
    }
  });
}

}  // namespace orvo::nfse
