// nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.cpp — SilTecnologia's own API of the
// national standard: the NFS-e writer, the issuer read back, the SOAP client, the emission and
// event requests and their replies.
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaSilTecnologiaAPI[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// A message of the list: "L000" in its code makes it an alert, any other code an error; neither
// without a text or a correction.
void AdicionarMensagemSil(TNFSeWebserviceResponse& Response, const dfe::TOrvoXmlNode* AItem) {
  using dfe::resposta::Texto;
  const std::string codigo = Texto(AItem, "codigo"), texto = Texto(AItem, "mensagem"),
                    correcao = Texto(AItem, "correcao");
  if (codigo.empty() && texto.empty()) return;
  if (texto.empty() && correcao.empty()) return;
  TNFSeEventoCollectionItem& m =
      codigo.find("L000") != std::string::npos ? *Response.Alertas.New() : *Response.Erros.New();
  m.Codigo = codigo;
  m.Descricao = texto;
  m.Correcao = correcao;
}

}  // namespace

// ---- Writer and reader -------------------------------------------------------------------------------

void TNFSeW_SilTecnologiaAPIPropria::AjustarOpcoesGravacao() {
  TNFSeW_PadraoNacional::AjustarOpcoesGravacao();
  GerarIBSCBSNFSe = true;
  // The DPS inside the NFS-e keeps its "tpAmb" (the national schema requires it): unlike
  // Digifred's, SilTecnologia's document is checked as a whole national NFS-e.
  NrOcorrnNFSe = -1;
}

bool TNFSeW_SilTecnologiaAPIPropria::GerarXml() {
  AjustarOpcoes();
  CarregarIniParamsTab(true);
  ListaDeAlertas.Clear();
  Document().Clear();
  Document().SetRoot(GravarNFSe());
  return true;
}

namespace {

void CopiarEmitenteSilTecnologia(TNFSe& ANFSe) {
  const TDadosPessoa& emit = ANFSe.infNFSe.emit;
  TDadosPrestador& e = ANFSe.Emitente;
  e.IdentificacaoPrestador.CpfCnpj = emit.Identificacao.CpfCnpj;
  e.IdentificacaoPrestador.InscricaoMunicipal = emit.Identificacao.InscricaoMunicipal;
  e.RazaoSocial = emit.RazaoSocial;
  e.NomeFantasia = emit.NomeFantasia;
  e.Endereco.Endereco = emit.Endereco.Endereco;
  e.Endereco.Numero = emit.Endereco.Numero;
  e.Endereco.Complemento = emit.Endereco.Complemento;
  e.Endereco.Bairro = emit.Endereco.Bairro;
  e.Endereco.CodigoMunicipio = emit.Endereco.CodigoMunicipio;
  e.Endereco.UF = emit.Endereco.UF;
  e.Endereco.CEP = emit.Endereco.CEP;
  e.Contato.Telefone = emit.Contato.Telefone;
  e.Contato.Email = emit.Contato.Email;
}

}  // namespace

// Nothing the NFS-e form reads after its "Emitente" section touches either issuer, so the copy is
// made once the form is read.
void AjustarLeituraSilTecnologiaAPIPropria(TNFSeR_PadraoNacional& ALeitor) {
  ALeitor.SecoesIni.InserirApos("NFSe", {"EmitenteDaNota", [](TNFSeR_PadraoNacional& l, const rtl::TMemIniFile&) {
                                           if (l.FpTipoXML == "NFSE") CopiarEmitenteSilTecnologia(*l.NFSe);
                                         }});
}

// ---- Client --------------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::EnviarEmCDATA(const std::string& AOperacao,
                                                                      const std::string& AMSG) {
  MsgOrig = AMSG;
  const std::string corpo = "<nfse:" + AOperacao + "><xml>" +
                            EnvolverMensagemEmCDATA(foundation::TirarPrologoXml(AMSG)) + "</xml></nfse:" + AOperacao +
                            ">";
  return EnviarRequisicao("", corpo, {"return", "Retorno"},
                          {"xmlns:nfse=\"" + std::string(kBaseSilTecnologia) + "/\""});
}

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::EnviarConsulta(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::GerarNFSe(const std::string&, const std::string& AMSG) {
  return EnviarEmCDATA("NotaFiscalNacionalGerar", AMSG);
}

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::EnviarEvento(const std::string&, const std::string& AMSG) {
  // The substitution's event code names its operation.
  return EnviarEmCDATA(AMSG.find("e105102") != std::string::npos ? "NotaFiscalNacionalSubstituir"
                                                                 : "NotaFiscalNacionalCancelar",
                       AMSG);
}

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ConsultarNFSePorRps(const std::string&, const std::string& M) {
  return EnviarConsulta(M);
}
std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ConsultarNFSePorChave(const std::string&,
                                                                              const std::string& M) {
  return EnviarConsulta(M);
}
std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ConsultarDFe(const std::string&, const std::string& M) {
  return EnviarConsulta(M);
}
std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ConsultarEvento(const std::string&, const std::string& M) {
  return EnviarConsulta(M);
}
std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ConsultarParam(const std::string&, const std::string& M) {
  return EnviarConsulta(M);
}
std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::ObterDANFSE(const std::string&, const std::string& M) {
  return EnviarConsulta(M);
}

std::string TOrvoNFSeXWebserviceSilTecnologiaAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaSilTecnologiaAPI, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(t); });
}

// ---- Provider -------------------------------------------------------------------------------------------

void TOrvoNFSeProviderSilTecnologiaAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.QuebradeLinha = "|";
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "infNFSe";
  m.XmlRps.DocElemento = "NFSe";
  m.EnviarEvento.InfElemento = "infEvento";
  m.EnviarEvento.DocElemento = "evento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderSilTecnologiaAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_SilTecnologiaAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderSilTecnologiaAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = CriarLeitorDaLinha<TNFSeR_PadraoNacional>(*this, &AjustarLeituraSilTecnologiaAPIPropria);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSilTecnologiaAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceSilTecnologiaAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                                       "text/xml");
}

std::string TOrvoNFSeProviderSilTecnologiaAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento) return foundation::TrocarQuebrasDeLinha(AXml, "");
  return AXml;
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(Response);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::LerListaMensagensSil(const dfe::TOrvoXmlNode* ARaiz,
                                                                    TNFSeWebserviceResponse& Response) {
  using dfe::resposta::Filho;
  using dfe::resposta::Texto;
  if (!ARaiz) return;
  if (const dfe::TOrvoXmlNode* lista = Filho(ARaiz, "listaMensagens")) {
    const auto itens = lista->Childrens().FindAllAnyNs("mensagem");
    if (itens.empty()) AdicionarMensagemSil(Response, lista);
    for (const dfe::TOrvoXmlNode* item : itens) AdicionarMensagemSil(Response, item);
    return;
  }
  if (const dfe::TOrvoXmlNode* alertas = Filho(ARaiz, "ListaMensagemAlertaRetorno")) {
    std::vector<const dfe::TOrvoXmlNode*> itens;
    for (const dfe::TOrvoXmlNode* item : alertas->Childrens().FindAllAnyNs("mensagem")) itens.push_back(item);
    if (itens.empty()) itens.push_back(alertas);
    for (const dfe::TOrvoXmlNode* item : itens) {
      if (Texto(item, "mensagem").empty()) continue;
      TNFSeEventoCollectionItem& a = *Response.Alertas.New();
      a.Codigo = Texto(item, "codigo");
      a.Descricao = Texto(item, "mensagem");
      a.Correcao = Texto(item, "correcao");
    }
    return;
  }
  if (const std::string erro = Texto(ARaiz, "MensagemErro"); !erro.empty()) {
    TNFSeEventoCollectionItem& e = *Response.Erros.New();
    e.Codigo = Texto(ARaiz, "codigo");
    e.Descricao = erro;
    e.Correcao = Texto(ARaiz, "correcao");
    return;
  }
  if (Response.ArquivoRetorno.substr(0, 20).find("<return>") != std::string::npos)
    AdicionarErroProprio(Response, Cod201,
                         foundation::ConteudoDaTagXml(Response.ArquivoRetorno, "return", false, true, true));
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    using dfe::resposta::Texto;
    LerListaMensagensSil(raiz, Response);
    Response.Data = dfe::resposta::DataHora(raiz, "dhRecebimento", TOrvoTipoCampo::tcDatHor);
    Response.Protocolo = Texto(raiz, "protocolo");
    Response.Situacao = Texto(raiz, "Status");
    Response.NumeroNota = Texto(raiz, "nNFSe");
    Response.Link = Texto(raiz, "chaveAcesso");
    Response.idNota = Response.Link;
    // The reply is the note only when it names it: a receipt without the number or the key the
    // city gave is no note issued, whatever it lacks in errors.
    if (Response.Erros.Count() == 0 && (Response.NumeroNota.empty() || Response.idNota.empty()))
      AdicionarErroProprio(Response, Cod203,
                           std::string(Desc203) + " A resposta não traz o número (nNFSe) e a chave de acesso "
                                                  "(chaveAcesso) da nota.");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) AdicionarErroProprio(Response, Cod004, Desc004);
  if (Response.Erros.Count() > 0) return;
  std::string dataHora;
  ped.nPedRegEvento = 1;
  const std::string pedido = MontarPedRegEventoNacional(*this, Owner().Configuracoes(), ped, dataHora);
  const std::string evento = "<evento xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
                             ConfigWebServices().VersaoAtrib + "\"><infEvento Id=\"EVT" +
                             foundation::TraduzirEntidadesXml(ped.ID) + foundation::NumeroComZeros(ped.nPedRegEvento, 3) +
                             "\"><verAplic>" + foundation::TraduzirEntidadesXml(ped.verAplic) +
                             "</verAplic><ambGer>1</ambGer><nSeqEvento>001</nSeqEvento><dhProc>" + dataHora +
                             "</dhProc><nDFe>1</nDFe>" + pedido + "</infEvento></evento>";
  Response.ArquivoEnvio = foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(evento), "");
  Chave = ped.chNFSe;
  Response.PathNome = GravarArquivoEvento(ped.ID + "-pedRegEvento", Response.ArquivoEnvio);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  try {
    Response.ArquivoEnvio = AssinarTexto(Response.ArquivoEnvio, "infEvento", "evento", "infEvento", "Id");
  } catch (const std::exception& e) {
    AdicionarErroProprio(Response, Cod801, std::string(Desc801) + e.what());
  }
}

void TOrvoNFSeProviderSilTecnologiaAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    using dfe::resposta::Texto;
    LerListaMensagensSil(raiz, Response);
    Response.Data = dfe::resposta::DataHora(raiz, "dhRecebimento", TOrvoTipoCampo::tcDatHor);
    Response.Protocolo = Texto(raiz, "protocolo");
    Response.Situacao = Texto(raiz, "status");
    // The receipt without a refusal is the city's only under its protocol.
    if (Response.Erros.Count() == 0 && rtl::Trim(Response.Protocolo).empty())
      AdicionarErroProprio(Response, Cod211, std::string(Desc211) + " A resposta não traz o protocolo (protocolo).");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

}  // namespace orvo::nfse
