// nfse/providers/issrio/nfse_provider_issrio.cpp — Rio's settings, writer options, client, the
// namespace of its unit request and its unit reply.
#include "nfse/providers/issrio/nfse_provider_issrio.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {

namespace {
const TTabelaCliente kClienteRio{OperacoesInputXml, kNameSpaceServicoRio, LimpezaInputXml()};
}  // namespace

const TTabelaCliente& TabelaISSRio(TOrvoNFSeX&) { return kClienteRio; }

void TOrvoNFSeProviderISSRio::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().QuebradeLinha = "\r\n";
  ConfigGeral().ServicosDisponibilizados.EnviarUnitario = true;
  ConfigAssinar().CancelarNFSe = true;
}

void TOrvoNFSeProviderISSRio::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  // The unit request goes in Rio's own namespace (its RPS staying in the ABRASF one), where Rio's
  // schema declares it: it is put there before it is checked, so what is checked is what is sent.
  if (AMetodo == TMetodo::tmGerar)
    Response.ArquivoEnvio = MensagemUnitariaNoNameSpaceDaCidade(Response.ArquivoEnvio, ConfigMsgDados().GerarNFSe.xmlns,
                                                                std::string("xmlns=\"") + kNameSpaceEsquemaRio + "\"");
  TOrvoNFSeProviderABRASFv1::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderISSRio::LerNfseDaRespostaUnitaria(const dfe::TOrvoXmlNode* ARaiz,
                                                        TNFSeEmiteResponse& Response) {
  const dfe::TOrvoXmlNode* comp = ARaiz->Childrens().FindAnyNs("CompNfse");
  if (!comp) {
    AdicionarErroAbrasf(Response, Cod203, Desc203);
    return;
  }
  const dfe::TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
  const dfe::TOrvoXmlNode* id = dfe::resposta::Filho(infNfse, "IdentificacaoRps");
  const dfe::TOrvoXmlNode* numero = dfe::resposta::Filho(id, "Numero");
  if (!numero) return;
  // What the city issued is answered as the issuing's result: the note's number, its id and its
  // verification code, as every other send answers them.
  Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
  Response.idNota = dfe::resposta::Atributo(infNfse, "Id");
  Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
  const std::string rps = dfe::resposta::Texto(id, "Numero");
  TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(rps), XmlDoNoComNameSpaces(comp));
  GravarArquivoNfse(*nota);
}

namespace {

void AjustarEscritaISSRio(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
}

}  // namespace

const TOrvoNFSeProviderISSRio::TLinha kLinhaISSRio{
    .AjustarEscrita = &AjustarEscritaISSRio,
    .CriarCliente = &CriarClienteInputXml<&TabelaISSRio, TOrvoNFSeProviderABRASFv1>,
};

}  // namespace orvo::nfse
