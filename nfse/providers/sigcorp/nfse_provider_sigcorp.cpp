// nfse/providers/sigcorp/nfse_provider_sigcorp.cpp — SigCorp on ABRASF 2.03 and 2.04: the
// writers' options and 2.04 groups, the readers' dates and 2.04 groups, the client of both SOAP
// forms, the 2.03 cancellation reply and the DANFSE.
#include "nfse/providers/sigcorp/nfse_provider_sigcorp.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/betha/nfse_provider_betha.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;
using dfe::TOrvoXmlNode;

namespace {

// The form of a date of the replies under "FormatoData", for the tokens of APrefixo.
TOrvoTipoCampo FormatoDataSigCorp(const TConfigGeral& AConfig, const std::string& APrefixo) {
  TOrvoTipoCampo formato = tcDatHor;
  if (AConfig.Params.ParamTemValor("FormatoData", APrefixo + "DDMMAAAA")) formato = tcDatVcto;
  if (AConfig.Params.ParamTemValor("FormatoData", APrefixo + "MMDDAAAA")) formato = tcDatUSA;
  return formato;
}

// The date in the text of the child under the mask; 0 when the child is absent or empty.
rtl::TDateTime DataLivreSigCorp(const std::string& ATexto, const std::string& AMascara) {
  const std::string t = rtl::Trim(ATexto);
  return t.empty() ? 0 : foundation::TextoLivreParaData(t, AMascara);
}

// The clean-up after the Body's content: entities decoded (a bare "&" escaped again so the reply
// still parses), the declaration and the line-break marks out.
const TPassoLimpeza kLimpezaSigCorp[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

}  // namespace

std::string MascaraDataSigCorp(const TConfigGeral& AConfig, const std::string& APrefixo) {
  std::string mascara = "YYYY/MM/DD";
  if (AConfig.Params.ParamTemValor("FormatoData", APrefixo + "DDMMAAAA")) mascara = "DD/MM/YYYY";
  if (AConfig.Params.ParamTemValor("FormatoData", APrefixo + "MMDDAAAA")) mascara = "MM/DD/YYYY";
  return mascara;
}

// ---- Writers ------------------------------------------------------------------------------------

namespace {

// "Obra": with a works code only "CodigoObra"; else with a street the works address; else none.
TNFSeWClass::TNode GravarObraSigCorp204(TNFSeW_ABRASFv2& w) {
  using TNode = TNFSeWClass::TNode;
  const TDadosConstrucaoCivil& cc = w.NFSe->ConstrucaoCivil;
  if (!cc.CodigoObra.empty()) {
    TNode no = w.NovoElemento("Obra");
    no->AppendChild(w.GerarCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, cc.CodigoObra, "Codigo da Obra"));
    return no;
  }
  const TEndereco& e = cc.Endereco;
  if (e.Endereco.empty()) return nullptr;
  TNode no = w.NovoElemento("Obra");
  TNode endereco = w.NovoElemento("EnderecoObra");
  endereco->AppendChild(w.GerarCampo(tcStr, "#52", "Logradouro", 1, 100, 1, e.Endereco, "Logradouro da Obra"));
  if (TNode numero = w.GerarCampo(tcStr, "#53", "Numero", 1, 10, 0, e.Numero, "Numero da Obra"))
    endereco->AppendChild(std::move(numero));
  endereco->AppendChild(w.GerarCampo(tcStr, "#54", "Bairro", 1, 100, 1, e.Bairro, "Bairro da Obra"));
  endereco->AppendChild(w.GerarCampo(tcStr, "#55", "Cep", 1, 10, 1, e.CEP, "CEP da Obra"));
  no->AppendChild(std::move(endereco));
  return no;
}

void AjustarEscritaSigCorp204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = tcDe2;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCepTomador = w.NrOcorrAliquota = 1;
  w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrCodigoNBS = 0;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.TagTomador = "TomadorServico";
  using W = TNFSeW_ABRASFv2;
  w.CamposDeclaracao.Substituir("ConstrucaoCivil",
                                {.Chave = "ConstrucaoCivil", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                   no.AppendChild(GravarObraSigCorp204(e));
                                 }});
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBSNfse", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                    no.AppendChild(e.GravarIBSCBSNfse());
                                  }});
  w.CamposServico.Manter({"Valores", "IssRetido", "ResponsavelRetencao", "ItemListaServico", "CodigoCnae",
                          "CodigoTributacaoMunicipio", "CodigoNbs", "Discriminacao_2", "CodigoMunicipio_2",
                          "CodigoPais", "ExigibilidadeISS", "MunicipioIncidencia", "NumeroProcesso"});
  w.CamposServico.InserirApos("IssRetido", {.Chave = "PisRetido", .Tag = "PisRetido", .Id = "#22", .Max = 1,
                                            .Valor = [](W& e) -> rtl::Variant {
                                              return e.Owner().SimNaoToStr(e.NFSe->Servico.Valores.RetidoPis);
                                            },
                                            .Descricao = "PIS Retido"});
  w.CamposServico.InserirApos("PisRetido", {.Chave = "CofinsRetido", .Tag = "CofinsRetido", .Id = "#23", .Max = 1,
                                            .Valor = [](W& e) -> rtl::Variant {
                                              return e.Owner().SimNaoToStr(e.NFSe->Servico.Valores.RetidoCofins);
                                            },
                                            .Descricao = "COFINS Retido"});
  w.CamposServico.InserirApos("CofinsRetido", {.Chave = "CsllRetido", .Tag = "CsllRetido", .Id = "#24", .Max = 1,
                                               .Valor = [](W& e) -> rtl::Variant {
                                                 return e.Owner().SimNaoToStr(e.NFSe->Servico.Valores.RetidoCsll);
                                               },
                                               .Descricao = "CSLL Retido"});
  // A requirement code that is not a number is written as 0.
  w.CamposServico.TrocarValor("ExigibilidadeISS", [](W& e) -> rtl::Variant {
    int32_t exigibilidade = 0;
    rtl::TryStrToInt(e.Owner().ExigibilidadeISSToStr(e.NFSe->Servico.ExigibilidadeISS), exigibilidade);
    return exigibilidade;
  });
  w.CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#40", .Max = 9,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Codigo NBS"});
}

}  // namespace

// ---- Readers ------------------------------------------------------------------------------------

void TNFSeR_SigCorp204::ExtrairInfNfse(TNode ANode) {
  TNFSeR_ABRASFv2::ExtrairInfNfse(ANode);
  if (Filho(ANode, "InfNfse")) NFSe->ChaveAcesso = Texto(ANode, "ChaveAcesso");
}

void TNFSeR_SigCorp204::ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) {
  TNFSeR_ABRASFv2::ExtrairInfDeclaracaoPrestacaoServico(ANode);
  if (!ANode) return;
  // The result groups among the node's own children; the RPS this writer writes (and a city that
  // returns it so) holds them in "IBSCBS", the declaration's last child, read from there.
  TNode grupo = ANode;
  if (!Filho(grupo, "cLocalidadeIncid")) {
    TNode decl = Filho(ANode, "InfDeclaracaoPrestacaoServico");
    if (TNode ibscbs = Filho(decl ? decl : ANode, "IBSCBS")) grupo = ibscbs;
  }
  ExtrairIBSCBSNfse(grupo, NFSe->infNFSe.IBSCBS);
}

void TNFSeR_SigCorp204::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  // The layout's reading, then what SigCorp reads otherwise: no item from the municipal code, no
  // municipality from another element, no national code, the NBS code from "cNBS" alone.
  TNFSeR_ABRASFv2::ExtrairServico(ANode);
  TDadosServico& servico = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  if (Texto(s, "ItemListaServico").empty()) {
    servico.ItemListaServico.clear();
    servico.xItemListaServico.clear();
  }
  if (Texto(s, "CodigoMunicipio").empty()) {
    servico.CodigoMunicipio.clear();
    servico.MunicipioPrestacaoServico.clear();
  }
  servico.CodigoServicoNacional.clear();
  servico.Valores.RetidoPis = p.StrToSimNao(ok, Texto(s, "PisRetido"));
  servico.Valores.RetidoCofins = p.StrToSimNao(ok, Texto(s, "CofinsRetido"));
  servico.CodigoNBS = Texto(s, "cNBS");
  NFSe->TipoRecolhimento.clear();
}

void TNFSeR_SigCorp204::ExtrairConstrucaoCivil(TNode ANode) {
  TNode obra = Filho(ANode, "Obra");
  if (!obra) return;
  TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  cc.CodigoObra = Texto(obra, "CodigoObra");
  cc.Art = Texto(obra, "Art");
  if (TNode endereco = Filho(ANode, "EnderecoObra")) {
    cc.Endereco.Endereco = Texto(endereco, "Logradouro");
    cc.Endereco.Numero = Texto(endereco, "Numero");
    cc.Endereco.Bairro = Texto(endereco, "Bairro");
    cc.Endereco.CEP = Texto(endereco, "Cep");
  }
}

// ---- Client -------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceSigCorp204::TOrvoNFSeXWebserviceSigCorp204(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                               const std::string& AURL, const std::string& AMethod,
                                                               const std::string& AMimeType)
    : TOrvoNFSeXWebserviceMisto1(AOwner, AMetodo, AURL, AMethod, AMimeType) {
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) {
    const TWebserviceInfo& info = InfoDoAmbienteAgora(*provedor, AOwner);
    FURL = NameSpaceExigidoDaTabela(AOwner);
    FSoapAction = info.SoapAction;
    FSubVersao = ObterSubVersao(provedor->ConfigGeral());
  }
}

std::string TOrvoNFSeXWebserviceSigCorp204::Operar(const std::string& AOperacao, const std::string& AResposta,
                                                   const std::string& ACabecalho, const std::string& AMSG) {
  MsgOrig = AMSG;
  std::string pedido;
  std::vector<std::string> tags;
  if (FSubVersao == 1) {
    pedido = "<ws:" + AOperacao + "Request><nfseCabecMsg>" + EscaparMensagem(ACabecalho) +
             "</nfseCabecMsg><nfseDadosMsg>" + EscaparMensagem(AMSG) + "</nfseDadosMsg></ws:" + AOperacao +
             "Request>";
    tags = {AOperacao + "Response", "outputXML", AResposta};
  } else {
    pedido = "<ws:" + AOperacao + "><xml>" + EnvolverMensagemEmCDATA(AMSG) + "</xml></ws:" + AOperacao + ">";
    tags = {AOperacao + "Result", AResposta};
  }
  return EnviarRequisicao(SoapAction() + AOperacao, pedido, tags, {"xmlns:ws=\"" + FURL + "\""});
}

std::string TOrvoNFSeXWebserviceSigCorp204::Recepcionar(const std::string& C, const std::string& M) {
  return Operar("RecepcionarLoteRps", "EnviarLoteRpsResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::RecepcionarSincrono(const std::string& C, const std::string& M) {
  return Operar("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::GerarNFSe(const std::string& C, const std::string& M) {
  return Operar("GerarNfse", "GerarNfseResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::ConsultarLote(const std::string& C, const std::string& M) {
  return Operar("ConsultarLoteRps", "ConsultarLoteRpsResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::ConsultarNFSePorRps(const std::string& C, const std::string& M) {
  return Operar("ConsultarNfsePorRps", "ConsultarNfseRpsResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::ConsultarNFSePorFaixa(const std::string& C, const std::string& M) {
  return Operar("ConsultarNfseFaixa", "ConsultarNfseFaixaResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::ConsultarNFSeServicoPrestado(const std::string& C, const std::string& M) {
  return Operar("ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::ConsultarNFSeServicoTomado(const std::string& C, const std::string& M) {
  return Operar("ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::Cancelar(const std::string& C, const std::string& M) {
  return Operar("CancelarNfse", "CancelarNfseResposta", C, M);
}
std::string TOrvoNFSeXWebserviceSigCorp204::SubstituirNFSe(const std::string& C, const std::string& M) {
  return Operar("SubstituirNfse", "SubstituirNfseResposta", C, M);
}

std::string TOrvoNFSeXWebserviceSigCorp204::ObterDANFSE(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceSigCorp204::TratarXmlRetornado(const std::string& AXml) {
  // A PDF's bytes are never decoded: an "&amp;" inside it stays as it came.
  if (foundation::PareceConteudoPdf(AXml)) return AXml;
  return AplicarLimpeza(kLimpezaSigCorp, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceMisto1::TratarXmlRetornado(t); });
}

// ---- Providers ----------------------------------------------------------------------------------

void TOrvoNFSeProviderSigCorpBase::ConfigurarSigCorp(const std::string& AVersao) {
  ConfigGeral().QuebradeLinha = "|";
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = AVersao;
  ws.VersaoAtrib = AVersao;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSigCorpBase::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  TConfigGeral& g = ConfigGeral();
  if (AMetodo == TMetodo::tmObterDANFSE) {
    g.FormatoArqEnvioSoap = TFormatoArq::tfaJson;
    return std::make_unique<TOrvoNFSeXWebserviceSigCorp204>(Owner(), AMetodo, url + FPath, FMethod,
                                                            "application/json");
  }
  g.FormatoArqEnvioSoap = TFormatoArq::tfaXml;
  FMethod = "POST";
  return std::make_unique<TOrvoNFSeXWebserviceSigCorp204>(Owner(), AMetodo, url, FMethod, "text/xml");
}

void TOrvoNFSeProviderSigCorpBase::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderABRASFv2::ReiniciarCamposDaChamada();
  FPath.clear();
  FMethod = "POST";
}

void TOrvoNFSeProviderSigCorpBase::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmObterDANFSE) TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderSigCorpBase::MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  // A version that does not offer it refuses it as the layout does.
  if (!ConfigGeral().ServicosDisponibilizados.ObterDANFSE) {
    TOrvoNFSeProviderABRASFv2::MontarPedidoDANFSE(Response);
    return;
  }
  MontarPedidoDanfseIpm(Response, FPath, FMethod);
}

void TOrvoNFSeProviderSigCorpBase::EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) {}

void TOrvoNFSeProviderSigCorpBase::LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) {
  // Only a reply that starts with the PDF signature is a DANFSE; anything else saves nothing.
  LerRespostaDanfseIpm(*this, Response);
}

void TOrvoNFSeProviderSigCorp203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  FpFormatoDataRecebimento = tcDatUSA;
  FpFormatoDataHora = FormatoDataSigCorp(g, "Canc");
  FpFormatoDataEmissao = FormatoDataSigCorp(g, "NFSe");
  g.UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigurarSigCorp("2.03");
}

namespace {

// Both versions' client: the family's transport of each operation.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSigCorp(TOrvoNFSeProviderSigCorpBase& p, TMetodo AMetodo) {
  return p.TOrvoNFSeProviderSigCorpBase::InstanciarWebservice(AMetodo);
}

void AjustarEscritaSigCorp203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = tcDe2;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
  w.NrOcorrDescIncond = w.NrOcorrDescCond = 1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
}

}  // namespace

namespace {

// The child's text as a date under the mask "FormatoData" names for APrefixo.
rtl::TDateTime DataComMascaraSigCorp(TNFSeR_ABRASFv2& l, TNFSeR_ABRASFv2::TNode g, const char* ATag, const char* APrefixo) {
  return DataLivreSigCorp(l.Texto(g, ATag), MascaraDataSigCorp(l.Owner().ConfigGeral(), APrefixo));
}

void AjustarLeituraSigCorp203(TNFSeR_ABRASFv2& ALeitor) {
  using L = TNFSeR_ABRASFv2;
  ALeitor.CamposInfNfse.TrocarLeitura("DataEmissao", [](L& l, L::TNode g) {
    l.NFSe->DataEmissao = DataComMascaraSigCorp(l, g, "DataEmissao", "NFSe");
  });
  ALeitor.CamposRps.TrocarLeitura("DataEmissao", [](L& l, L::TNode g) {
    l.NFSe->DataEmissaoRps = DataComMascaraSigCorp(l, g, "DataEmissao", "Rps");
  });
  ALeitor.CamposConfirmacaoCancelamento.TrocarLeitura("DataHora", [](L& l, L::TNode g) {
    l.NFSe->NfseCancelamento.DataHora = DataComMascaraSigCorp(l, g, "DataHoraCancelamento", "Canc");
  });
}

}  // namespace

const TOrvoNFSeProviderSigCorp203::TLinha kLinhaSigCorp203{.AjustarEscrita = &AjustarEscritaSigCorp203,
                                                          .AjustarLeitura = &AjustarLeituraSigCorp203,
                                                          .CriarCliente = &CriarClienteSigCorp};

void TOrvoNFSeProviderSigCorp203::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    // A reply without the confirmation is no cancellation, whatever messages it had.
    const auto faltou = [&](const char* ACodigo, const char* ADescricao) {
      AdicionarErroAbrasf(Response, ACodigo, ADescricao);
      Response.Sucesso = false;
    };
    const TOrvoXmlNode* retorno = dfe::resposta::Filho(raiz, "RetCancelamento");
    if (!retorno) {
      faltou(Cod209, Desc209);
      return;
    }
    const TOrvoXmlNode* nfseCanc = dfe::resposta::Filho(retorno, "NfseCancelamento");
    if (!nfseCanc) {
      faltou(Cod210, Desc210);
      return;
    }
    // The confirmation inside "Cancelamento" with its free-form "DataHoraCancelamento", or, as
    // SigCorp's published 2.03 schema has it, right inside "NfseCancelamento" with an ISO "DataHora".
    const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(nfseCanc, "Cancelamento");
    const TOrvoXmlNode* confirmacao = cancelamento ? dfe::resposta::Filho(cancelamento, "Confirmacao")
                                                   : dfe::resposta::Filho(nfseCanc, "Confirmacao");
    if (!confirmacao) {
      faltou(Cod204, Desc204);
      return;
    }
    TRetCancelamento& ret = Response.RetCancelamento();
    if (dfe::resposta::Filho(confirmacao, "DataHoraCancelamento"))
      ret.DataHora = DataLivreSigCorp(dfe::resposta::Texto(confirmacao, "DataHoraCancelamento"),
                                      MascaraDataSigCorp(ConfigGeral(), "Canc"));
    else
      ret.DataHora = dfe::resposta::DataHora(confirmacao, "DataHora", dfe::TOrvoTipoCampo::tcDatHor);
    const TOrvoXmlNode* pedido = dfe::resposta::Filho(confirmacao, "Pedido");
    const TOrvoXmlNode* infPedido = pedido ? dfe::resposta::Filho(pedido, "InfPedidoCancelamento") : nullptr;
    if (!infPedido) return;
    ret.Pedido.InfID.ID =
        dfe::resposta::Atributo(infPedido, ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID");
    ret.Pedido.CodigoCancelamento = dfe::resposta::Texto(infPedido, "CodigoCancelamento");
    if (const TOrvoXmlNode* id = dfe::resposta::Filho(infPedido, "IdentificacaoNfse")) {
      TIdentificacaoNfse& nfse = ret.Pedido.IdentificacaoNfse;
      nfse.Numero = dfe::resposta::Texto(id, "Numero");
      nfse.Cnpj = dfe::resposta::Texto(id, "Cnpj");
      nfse.InscricaoMunicipal = dfe::resposta::Texto(id, "InscricaoMunicipal");
      nfse.CodigoMunicipio = dfe::resposta::Texto(id, "CodigoMunicipio");
    }
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

namespace {

void ConfigurarSigCorp204(TOrvoNFSeProviderSigCorpBase& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  g.ServicosDisponibilizados.ObterDANFSE = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigSchemas().Validar = false;
  p.ConfigurarSigCorp("2.04");
}

}  // namespace

const TOrvoNFSeProviderSigCorp204::TLinha kLinhaSigCorp204{
    .Configurar = &ConfigurarSigCorp204,
    .AjustarEscrita = &AjustarEscritaSigCorp204,
    .CriarCliente = &CriarClienteSigCorp,
    .CriarLeitor = &CriarLeitorDaClasse<TNFSeR_SigCorp204>,
};

}  // namespace orvo::nfse
