// nfse/providers/issjoinville/nfse_provider_issjoinville.cpp — ISSJoinville's settings, writer,
// client and batch-query reading.
#include "nfse/providers/issjoinville/nfse_provider_issjoinville.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaISSJoinville[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The name of the message's root element.
std::string NomeDaRaizISSJoinville(const std::string& AXml) {
  const size_t abre = AXml.find('<');
  if (abre == std::string::npos) return {};
  const size_t fim = AXml.find_first_of(" />", abre + 1);
  return AXml.substr(abre + 1, fim == std::string::npos ? std::string::npos : fim - abre - 1);
}

}  // namespace

TOrvoNFSeXWebserviceISSJoinville204::TOrvoNFSeXWebserviceISSJoinville204(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                         const std::string& AURL,
                                                                         const std::string& AMethod,
                                                                         const std::string& AMimeType)
    : TOrvoNFSeXWebserviceSoap11(AOwner, AMetodo, AURL, AMethod, AMimeType) {
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get()))
    FEndereco = InfoDoAmbienteAgora(*provedor, AOwner).NameSpace;
}

std::string TOrvoNFSeXWebserviceISSJoinville204::Enviar(const std::string& AMSG, const std::string& AResposta) {
  MsgOrig = AMSG;
  const std::string mensagem = foundation::TirarPrologoXml(AMSG);
  std::string acao = FEndereco;
  if (!acao.empty() && acao.back() != '/') acao += '/';
  acao += NomeDaRaizISSJoinville(mensagem);
  return EnviarRequisicao(acao, mensagem, {AResposta}, {"xmlns=\"" + FEndereco + "\""});
}

std::string TOrvoNFSeXWebserviceISSJoinville204::Recepcionar(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "EnviarLoteRpsResposta");
}
std::string TOrvoNFSeXWebserviceISSJoinville204::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarLoteRpsResposta");
}
std::string TOrvoNFSeXWebserviceISSJoinville204::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarNfseRpsResposta");
}
std::string TOrvoNFSeXWebserviceISSJoinville204::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "CancelarNfseResposta");
}

std::string TOrvoNFSeXWebserviceISSJoinville204::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaISSJoinville, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(t); });
}

namespace {

void AjustarEscritaISSJoinville204(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.GerarIDRps = true;
}

void ConfigurarISSJoinville204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado =
      s.ConsultarServicoTomado = s.SubstituirNfse = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.UsarSchemaUnico("nfse_v2-04.xsd");
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderISSJoinville204::TLinha kLinhaISSJoinville204{
    .Configurar = &ConfigurarISSJoinville204,
    .AjustarEscrita = &AjustarEscritaISSJoinville204,
    .Cliente = nullptr,
    .Declaracao = {},
};

void TOrvoNFSeProviderISSJoinville204::ConfigurarProvedor() {
  TProvedorDaLinha::ConfigurarProvedor();
  // A municipality whose table names no service address keeps the layout's namespace.
  const std::string& endereco = InfoDoAmbienteAgora(*this, Owner()).NameSpace;
  if (!endereco.empty()) UsarNameSpaceUnico(endereco);
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSJoinville204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceISSJoinville204>(*this, Owner(), AMetodo, "text/xml");
}

std::string TOrvoNFSeProviderISSJoinville204::GetSchemaPath() {
  return foundation::PastaComBarra(TOrvoNFSeProviderABRASFv2::GetSchemaPath()) +
         (EmProducaoAgora(Owner()) ? "Producao" : "Homologacao") + "/";
}

void TOrvoNFSeProviderISSJoinville204::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  try {
    Response.Situacao = "3";
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(Response.ArquivoRetorno);
    const dfe::TOrvoXmlNode* raiz = doc.Root();
    LerListaMensagens(raiz, Response, "ListaMensagemRetornoLote", "MensagemRetornoLote");
    Response.Situacao = dfe::resposta::Texto(raiz, "Situacao");
    const dfe::TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    if (!lista) {
      AdicionarErroAbrasf(Response, Cod202, Desc202);
      return;
    }
    LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("CompNfse");
    if (itens.empty()) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    for (const dfe::TOrvoXmlNode* comp : itens) {
      const dfe::TOrvoXmlNode* inf = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
      const std::string rps = dfe::resposta::Texto(inf, "NumeroRps");
      TNotaFiscal* nota =
          GuardarXmlNfse(rps.empty() ? nullptr : Owner().NotasFiscais().FindByRps(rps), XmlDoNoComNameSpaces(comp));
      GravarArquivoNfse(*nota);
      Response.Situacao = "4";
    }
  } catch (const std::exception& e) {
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
  }
}

}  // namespace orvo::nfse
