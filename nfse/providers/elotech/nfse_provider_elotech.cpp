// nfse/providers/elotech/nfse_provider_elotech.cpp — EloTech's settings, writer, reader, envelopes,
// cancellation reader, code tables and client.
#include "nfse/providers/elotech/nfse_provider_elotech.h"

#include "platform/rtl/utf8_text.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_ini.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

constexpr const char* kSenhaMascaradaEloTech = "********";

std::string NameSpaceEloTech() { return std::string(kBaseEloTech) + "/schemas/iss/nfse_v2_03.xsd"; }

const TTabelaCodigosMembro<TnfseRegimeEspecialTributacao, 8> kRegimesEloTech{
    {TnfseRegimeEspecialTributacao::retNenhum, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal,
     TnfseRegimeEspecialTributacao::retEstimativa, TnfseRegimeEspecialTributacao::retSociedadeProfissionais,
     TnfseRegimeEspecialTributacao::retCooperativa, TnfseRegimeEspecialTributacao::retMicroempresarioIndividual,
     TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP, TnfseRegimeEspecialTributacao::retSimplesNacional},
    {"", "1", "2", "3", "4", "5", "6", "7"},
    {"Nenhum", "Microempresa municipal", "Estimativa", "Sociedade de profissionais", "Cooperativa",
     "Microempresário Individual (MEI)", "Microempresário e Empresa de Pequeno Porte (ME EPP)",
     "Optante pelo Simples Nacional"}};

const TTabelaCodigosMembro<TTipoDeducao, 3> kDeducoesEloTech{
    {TTipoDeducao::tdMateriais, TTipoDeducao::tdSubEmpreitada, TTipoDeducao::tdEquipamento},
    {"M", "S", "E"},
    {"Materiais", "Subempreitada", "Equipamento"}};

std::string ElementoSenhaEloTech(const std::string& ASenhaEscapada) { return "<Senha>" + ASenhaEscapada + "</Senha>"; }

// The Body's content, entities decoded, blanks between tags and declarations out, the usual
// prefixes out, line breaks out, a bare "&" escaped again.
constexpr TPassoLimpeza kLimpezaEloTech[] = {
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::TirarPrologo},      {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::EscaparEComercial},
};

}  // namespace

// ---- Writer --------------------------------------------------------------------------------------

void TNFSeW_Elotech203::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe4;
  FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
  NrOcorrItemListaServico = -1;
  for (int32_t* o : {&NrOcorrCodigoCNAE, &NrOcorrCodTribMun_1, &NrOcorrCodigoMunic_1, &NrOcorrCodigoPaisServico,
                     &NrOcorrOptanteSimplesNacional, &NrOcorrRespRetencao})
    *o = -1;
  NrOcorrCodigoMunic_2 = 1;
  for (int32_t* o : {&NrOcorrCodigoPaisTomador, &NrOcorrInscEstTomador_2, &NrOcorrValorCpp, &NrOcorrAliquotaCpp,
                     &NrOcorrRetidoCpp})
    *o = 0;
  // EloTech's published schema has no "CidadeNome" in an address: the city name never goes.
  NrOcorrCidadeNome = -1;
  // Every value but the services' only when set: rate, withholding flag and value per federal tax.
  for (int32_t* o : {&NrOcorrValorDeducoes, &NrOcorrDescIncond, &NrOcorrDescCond, &NrOcorrOutrasRet,
                     &NrOcorrAliquotaPis, &NrOcorrRetidoPis, &NrOcorrAliquotaCofins, &NrOcorrRetidoCofins,
                     &NrOcorrAliquotaInss, &NrOcorrRetidoInss, &NrOcorrAliquotaIr, &NrOcorrRetidoIr,
                     &NrOcorrAliquotaCsll, &NrOcorrRetidoCsll, &NrOcorrValTotTrib})
    *o = 0;
  GerarIDDeclaracao = false;
  GerargReeRepRes = false;
  TagIBSCBS = "InfIbsCbs";
  TagCST = "Cst";
  TagCSTReg = "CstReg";
  CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  if (GerarGrupoIBSCBSIpm(e.NFSe->IBSCBS)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
  // The NFS-e's IBS/CBS group only when the note has its place of incidence: EloTech's published
  // schema has no such group, so one written always had every RPS refused.
  // The list belongs to this writer: the writer it is written with is this class.
  CamposServico.Acrescentar({.Chave = "IBSCBSNfse", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                               if (e.NFSe->infNFSe.IBSCBS.cLocalidadeIncid > 0)
                                 no.AppendChild(static_cast<TNFSeW_Elotech203&>(e).GravarIBSCBSNfse());
                             }});
  // No "CSTPisCofins" at the end of the values: EloTech's published schema has none there (the
  // monitor's form always gives the situation code, so every RPS was refused); the reader still
  // takes it from a document that has it.
  CamposValores.Remover({"BaseCalculoCRS", "IrrfIndenizacao", "ValorTTS", "QuantDiarias"});
}

TNFSeWClass::TNode TNFSeW_Elotech203::GravarListaItensServico() {
  TNode no = NovoElemento("ListaItensServico");
  for (TNode& item : GravarItemServico()) no->AppendChild(std::move(item));
  const int itens = NFSe->Servico.ItemServico.Count();
  if (itens > kMaximoItensEloTech)
    RegistrarAlerta("", "ItemServico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximoItensEloTech));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_Elotech203::GravarItemServico() {
  using enum TOrvoTipoCampo;
  IOrvoNFSeXProvider& p = Owner();
  std::vector<TNode> itens;
  const TItemServicoCollection& lista = NFSe->Servico.ItemServico;
  for (int i = 0; i < lista.Count(); ++i) {
    const TItemServicoCollectionItem& item = *lista.Items(i);
    TNode no = NovoElemento("ItemServico");
    no->AppendChild(GerarCampo(tcStr, "#1", "ItemListaServico", 1, 6, 1,
                               AplicarFormatoItemServico(item.ItemListaServico, FormatoItemListaServico),
                               "Item da Lista de Servico"));
    no->AppendChild(GerarCampo(tcStr, "#1", "CodigoCnae", 1, 7, 0, item.CodigoCnae, "Codigo CNAE"));
    no->AppendChild(GerarCampo(tcStr, "#1", "Descricao", 1, 4000, 0, item.Descricao, "Descricao"));
    no->AppendChild(GerarCampo(tcStr, "#1", "Tributavel", 1, 1, 0,
                               p.SimNaoToStr(item.Tributavel),
                               "Tributavel"));
    no->AppendChild(GerarCampo(tcDe5, "#1", "Quantidade", 1, 17, 1, item.Quantidade, "Quantidade"));
    no->AppendChild(GerarCampo(tcDe5, "#1", "ValorUnitario", 1, 17, 1, item.ValorUnitario, "Valor Unitario"));
    no->AppendChild(GerarCampo(tcDe2, "#1", "ValorDesconto", 1, 17, 1, item.DescontoIncondicionado, "Valor Desconto"));
    no->AppendChild(GerarCampo(tcDe2, "#1", "ValorLiquido", 1, 17, 1, item.ValorTotal, "Valor Liquido"));
    if (item.DadosDeducao.TipoDeducao != TTipoDeducao::tdNenhum) no->AppendChild(GravarDadosDeducao(item.DadosDeducao));
    itens.push_back(std::move(no));
  }
  return itens;
}

TNFSeWClass::TNode TNFSeW_Elotech203::GravarDadosDeducao(const TDadosDeducao& ADeducao) {
  using enum TOrvoTipoCampo;
  TNode no = NovoElemento("DadosDeducao");
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoDeducao", 1, 1, 1, Owner().TipoDeducaoToStr(ADeducao.TipoDeducao),
                             "Tipo de Deducao"));
  const std::string digitos = foundation::FiltrarDigitos(ADeducao.CpfCnpj);
  if (digitos.size() > 11)
    no->AppendChild(GerarCampo(tcStr, "#1", "Cnpj", 14, 14, 1, digitos, "CNPJ"));
  else
    no->AppendChild(GerarCampo(tcStr, "#1", "Cpf", 11, 11, 1, digitos, "CPF"));
  no->AppendChild(GerarCampo(tcStr, "#1", "NumeroNotaFiscalReferencia", 1, 15, 0, ADeducao.NumeroNotaFiscalReferencia,
                             "Nota de Referencia"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorTotalNotaFiscal", 1, 15, 1, ADeducao.ValorTotalNotaFiscal,
                             "Valor da Nota de Referencia"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "PercentualADeduzir", 1, 15, 0, ADeducao.PercentualADeduzir,
                             "Percentual a Deduzir"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorADeduzir", 1, 15, 0, ADeducao.ValorADeduzir, "Valor a Deduzir"));
  return no;
}

TNFSeWClass::TNode TNFSeW_Elotech203::GravarDest(const TDadosdaPessoa& Dest) {
  using enum TOrvoTipoCampo;
  TNode no = NovoElemento("dest");
  if (!Dest.CNPJCPF.empty()) no->AppendChild(GravarCpfCnpj(Dest.CNPJCPF));
  if (!Dest.NIF.empty())
    no->AppendChild(GerarCampo(tcStr, "#1", "NIF", 1, 40, 1, Dest.NIF));
  else
    no->AppendChild(GerarCampo(tcStr, "#1", "cNaoNif", 1, 1, 1, NaoNIFParaStr(Dest.cNaoNIF)));
  no->AppendChild(GerarCampo(tcStr, "#1", "XNome", 1, 300, 1, Dest.xNome));
  no->AppendChild(GerarCampo(tcStr, "#1", "fone", 6, 20, 0, Dest.fone));
  no->AppendChild(GerarCampo(tcStr, "#1", "email", 1, 80, 0, Dest.email));
  no->AppendChild(GerarCampo(tcStr, "#1", "end", 1, 125, 0, Dest.ender.xLgr));
  return no;
}

// ---- Reader --------------------------------------------------------------------------------------

TNFSeR_EloTech203::TNFSeR_EloTech203(IOrvoNFSeXProvider& AOwner) : TNFSeR_ABRASFv2(AOwner) {
  CamposValores.Acrescentar({.Chave = "CSTPisCofins", .Ler = [](TNFSeR_ABRASFv2& l, TNode g) {
                               const std::string cst = l.Texto(g, "CSTPisCofins");
                               bool ok = false;
                               if (!cst.empty()) l.NFSe->Servico.Valores.tribFed.CST = StrParaCST(ok, cst);
                             }});
}

void TNFSeR_EloTech203::ExtrairListaServicos(TNode ANode) {
  if (TNode lista = Filho(Filho(ANode, "Servico"), "ListaItensServico")) ExtrairItemServico(lista);
}

void TNFSeR_EloTech203::ExtrairItemServico(TNode ANode) {
  for (const TOrvoXmlNode* no : ANode->Childrens().FindAllAnyNs("ItemServico")) {
    TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
    item.ItemListaServico = PadronizarItemServico(Texto(no, "ItemListaServico"));
    item.xItemListaServico = BuscarDescricaoServico(item.ItemListaServico);
    item.CodigoCnae = Texto(no, "CodigoCnae");
    item.Descricao = TextoComQuebras(no, "Descricao");
    bool ok = false;
    item.Tributavel = Owner().StrToSimNao(ok, Texto(no, "Tributavel"));
    item.Quantidade = Decimal(no, "Quantidade");
    item.ValorUnitario = Decimal(no, "ValorUnitario");
    item.DescontoIncondicionado = Decimal(no, "ValorDesconto");
    item.ValorTotal = Decimal(no, "ValorLiquido");
    ExtrairDadosDeducao(no, item.DadosDeducao);
  }
}

void TNFSeR_EloTech203::ExtrairDadosDeducao(TNode AItem, TDadosDeducao& ADeducao) {
  TNode no = Filho(AItem, "DadosDeducao");
  if (!no) return;
  bool ok = false;
  ADeducao.TipoDeducao = Owner().StrToTipoDeducao(ok, Texto(no, "TipoDeducao"));
  ADeducao.CpfCnpj = Texto(no, "Cnpj");
  if (ADeducao.CpfCnpj.empty()) ADeducao.CpfCnpj = Texto(no, "Cpf");
  ADeducao.NumeroNotaFiscalReferencia = Texto(no, "NumeroNotaFiscalReferencia");
  ADeducao.ValorTotalNotaFiscal = Decimal(no, "ValorTotalNotaFiscal");
  ADeducao.PercentualADeduzir = Decimal(no, "PercentualADeduzir");
  ADeducao.ValorADeduzir = Decimal(no, "ValorADeduzir");
}


void TNFSeR_EloTech203::LerSecaoItens(const rtl::TMemIniFile& AINIRec) {
  IOrvoNFSeXProvider& p = Owner();
  abrasf::LerItens(AINIRec, *NFSe, p.ConfigGeral().QuebradeLinha,
                   [this, &AINIRec, &p](TItemServicoCollectionItem& AItem, int AIndice) {
                     const std::string secao = ini::NomeSecao("Itens", AIndice + 1, 3);
                     // A flag the provider's table lacks or an amount that is no number stops the
                     // reading naming its key, never the table's first code or a 0 in its place.
                     ini::LerSecaoDoIni(
                         AINIRec, secao,
                         {
                             ini::Texto("CodigoCnae", AItem.CodigoCnae, ini::Lado::Leitura),
                             ini::CodigoProvedor("Tributavel", AItem.Tributavel, p, &IOrvoNFSeXProvider::SimNaoToStr,
                                                 &IOrvoNFSeXProvider::StrToSimNao, "1", ini::Lado::Leitura),
                             ini::Numero("DescontoIncondicionado", AItem.DescontoIncondicionado, ini::Lado::Leitura),
                         });
                     LerSecaoDadosDeducao(AINIRec, AItem, AIndice);
                   });
}

void TNFSeR_EloTech203::LerSecaoDadosDeducao(const rtl::TMemIniFile& AINIRec, TItemServicoCollectionItem& AItem,
                                             int AIndice) {
  const std::string secao = ini::NomeSecao("DadosDeducao", AIndice + 1, 3);
  if (!AINIRec.SectionExists(secao)) return;
  TDadosDeducao& d = AItem.DadosDeducao;
  IOrvoNFSeXProvider& p = Owner();
  ini::LerSecaoDoIni(AINIRec, secao,
                     {
                         ini::CodigoProvedor("TipoDeducao", d.TipoDeducao, p, &IOrvoNFSeXProvider::TipoDeducaoToStr,
                                             &IOrvoNFSeXProvider::StrToTipoDeducao, {}, ini::Lado::Leitura),
                         ini::Texto("CpfCnpj", d.CpfCnpj, ini::Lado::Leitura),
                         ini::Texto("NumeroNotaFiscalReferencia", d.NumeroNotaFiscalReferencia, ini::Lado::Leitura),
                         ini::Numero("ValorTotalNotaFiscal", d.ValorTotalNotaFiscal, ini::Lado::Leitura),
                         ini::Numero("PercentualADeduzir", d.PercentualADeduzir, ini::Lado::Leitura),
                         ini::Numero("ValorADeduzir", d.ValorADeduzir, ini::Lado::Leitura),
                     });
}

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceEloTech203::Enviar(const std::string& AMsg) {
  MsgOrig = AMsg;
  return EnviarRequisicao("", AMsg, {}, {"xmlns:nfse=\"" + NameSpaceEloTech() + "\""});
}

std::string TOrvoNFSeXWebserviceEloTech203::Recepcionar(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEloTech203::RecepcionarSincrono(const std::string&, const std::string& M) {
  return Enviar(M);
}
std::string TOrvoNFSeXWebserviceEloTech203::ConsultarLote(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEloTech203::ConsultarNFSePorFaixa(const std::string&, const std::string& M) {
  return Enviar(M);
}
std::string TOrvoNFSeXWebserviceEloTech203::ConsultarNFSePorRps(const std::string&, const std::string& M) {
  return Enviar(M);
}
std::string TOrvoNFSeXWebserviceEloTech203::ConsultarNFSeServicoPrestado(const std::string&, const std::string& M) {
  return Enviar(M);
}
std::string TOrvoNFSeXWebserviceEloTech203::ConsultarNFSeServicoTomado(const std::string&, const std::string& M) {
  return Enviar(M);
}
std::string TOrvoNFSeXWebserviceEloTech203::Cancelar(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEloTech203::SubstituirNFSe(const std::string&, const std::string& M) {
  return Enviar(M);
}

std::string TOrvoNFSeXWebserviceEloTech203::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                          const std::string& ASoapHeader,
                                                          const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string senha = EscaparValorAbrasf(Configuracoes().Geral().Emitente.WSSenha);
  if (!senha.empty()) {
    const std::string enviado = ElementoSenhaEloTech(senha);
    const std::string mascarado = ElementoSenhaEloTech(kSenhaMascaradaEloTech);
    EnvioParaArquivo = CopiaComCredencialMascarada(envelope, enviado, mascarado);
    const std::string msg = CopiaComCredencialMascarada(MsgOrig, enviado, mascarado);
    if (!msg.empty()) MsgOrig = msg;
  }
  return envelope;
}

std::string TOrvoNFSeXWebserviceEloTech203::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaEloTech, TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml),
                        [](const std::string& t) { return t; });
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderEloTech203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  // No verification code in the cancellation: EloTech's schema identifies the NFS-e without one.
  g.DetalharServico = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  UsarNameSpaceUnico(NameSpaceEloTech());
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("nfse_v2_03.xsd");
  ConfigSchemas().Validar = false;
}

std::string TOrvoNFSeProviderEloTech203::MontarIdentificacaoRequerente(const std::string& ACnpj,
                                                                      const std::string& AInscMun,
                                                                      const std::string& ASenha) {
  const bool homologacao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  // The requester's CNPJ, or a person's CPF (the taker asking for the services it took), in digits
  // and under its own name, as EloTech's schema takes it: a registration typed with its punctuation,
  // or a CPF written as a CNPJ, would have the request refused.
  return "<IdentificacaoRequerente><CpfCnpj>" + MontarTagCnpjCpf(ACnpj, "") + "</CpfCnpj>" +
         "<InscricaoMunicipal>" + EscaparValorAbrasf(AInscMun) + "</InscricaoMunicipal>" +
         ElementoSenhaEloTech(EscaparValorAbrasf(ASenha)) + "<Homologa>" + (homologacao ? "true" : "false") +
         "</Homologa></IdentificacaoRequerente>";
}

std::string TOrvoNFSeProviderEloTech203::Requerente() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente;
  return MontarIdentificacaoRequerente(e.CNPJ, e.InscMun, e.WSSenha);
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const std::string abre = "<" + p + Params.TagEnvio + Params.NameSpace + ">";
  const std::string fecha = "</" + p + Params.TagEnvio + ">";
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono) {
    Response.ArquivoEnvio = abre + Params.Xml + fecha;
    return;
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio =
      abre + Requerente() + "<" + p + "LoteRps" + Params.NameSpace2 + Params.IdAttr + Params.Versao + ">" + "<" + t +
      "NumeroLote>" + EscaparValorAbrasf(Response.NumeroLote) + "</" + t + "NumeroLote><" + t + "CpfCnpj>" +
      MontarTagCnpjCpf(e.CNPJ, t) + "</" + t + "CpfCnpj>" + MontarTagInscricaoMunicipal(EscaparValorAbrasf(e.InscMun), t) +
      "<" + t + "QuantidadeRps>" + std::to_string(Owner().NotasFiscais().Count()) + "</" + t + "QuantidadeRps><" + t +
      "ListaRps>" + Params.Xml + "</" + t + "ListaRps></" + p + "LoteRps>" + fecha;
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                                 TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" + Requerente() + "<" + p + "NumeroLote>" +
                          EscaparValorAbrasf(Response.NumeroLote) + "</" + p + "NumeroLote></" + p + Params.TagEnvio +
                          ">";
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                    TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const auto campo = [&](const char* nome, const std::string& valor) {
    return "<" + t + nome + ">" + EscaparValorAbrasf(valor) + "</" + t + nome + ">";
  };
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + "><" + p + "IdentificacaoRps>" +
                          campo("Numero", Response.NumeroRps) + campo("Serie", Response.SerieRps) +
                          campo("Tipo", Response.TipoRps) + "</" + p + "IdentificacaoRps>" + Requerente() + "</" + p +
                          Params.TagEnvio + ">";
}

std::string TOrvoNFSeProviderEloTech203::ConsultaComRequerente(const char* AEnvio, TNFSeConsultaNFSeResponse& Response,
                                                                const TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  return "<" + p + AEnvio + Params.NameSpace + ">" + Requerente() + Params.Xml + "<" + p + "Pagina>" +
         std::to_string(Response.InfConsultaNFSe.Pagina) + "</" + p + "Pagina></" + p + AEnvio + ">";
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                      TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ConsultaComRequerente("ConsultarNfseFaixaEnvio", Response, Params);
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                             TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ConsultaComRequerente("ConsultarNfseServicoPrestadoEnvio", Response, Params);
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                           TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = ConsultaComRequerente("ConsultarNfseServicoTomadoEnvio", Response, Params);
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                             TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente;
  const auto el = [&](const std::string& nome, const std::string& conteudo) {
    return "<" + t + nome + ">" + conteudo + "</" + t + nome + ">";
  };
  const std::string identificacao =
      el("Numero", EscaparValorAbrasf(inf.NumeroNFSe)) + Params.Serie + el("CpfCnpj", MontarTagCnpjCpf(e.CNPJ, t)) +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(e.InscMun), t) + el("CodigoMunicipio", ConfigGeral().CodIBGE) +
      Params.CodigoVerificacao;
  Response.ArquivoEnvio = "<" + p + "CancelarNfseEnvio" + Params.NameSpace + ">" + Requerente() + "<" + t + "Pedido><" +
                          t + "InfPedidoCancelamento" + Params.IdAttr + Params.NameSpace2 + ">" +
                          el("IdentificacaoNfse", identificacao) + "<ChaveAcesso>" +
                          EscaparValorAbrasf(rtl::Trim(inf.ChaveNFSe)) + "</ChaveAcesso>" +
                          el("CodigoCancelamento", EscaparValorAbrasf(inf.CodCancelamento)) + Params.Motivo + "</" + t +
                          "InfPedidoCancelamento></" + t + "Pedido></" + p + "CancelarNfseEnvio>";
}

void TOrvoNFSeProviderEloTech203::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                               TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string pedido = foundation::TrechoEntreMarcas(Response.PedCanc, "<Pedido>", "</Pedido>", true);
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" + Requerente() + "<" + p +
                          "SubstituicaoNfse" + Params.IdAttr + ">" + pedido + Params.Xml + "</" + p +
                          "SubstituicaoNfse></" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderEloTech203::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* retorno = dfe::resposta::Filho(raiz, "tcRetCancelamento");
    if (!retorno) {
      AdicionarErroAbrasf(Response, "X209", "Retorno do Cancelamento não encontrado.");
      return;
    }
    const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(retorno, "NfseCancelamento");
    if (!cancelamento) {
      AdicionarErroAbrasf(Response, "X210", "Nfse do Cancelamento não encontrada.");
      return;
    }
    const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "ConfirmacaoCancelamento");
    if (!confirmacao) {
      AdicionarErroAbrasf(Response, "X204", "Confirmação do Cancelamento não encontrada.");
      return;
    }
    // A confirmation without its request leaves the request's data empty.
    LerConfirmacaoCancelamentoMembro(confirmacao, Response.RetCancelamento());
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

std::string TOrvoNFSeProviderEloTech203::GerarIni(TNFSe& aNFSe) {
  std::string texto = TOrvoNFSeProviderABRASFv2::GerarIni(aNFSe);
  const TItemServicoCollection& itens = aNFSe.Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    const TDadosDeducao& d = itens.Items(i)->DadosDeducao;
    texto += "[" + ini::NomeSecao("DadosDeducao", i + 1, 3) + "]\r\nTipoDeducao=" + TipoDeducaoToStr(d.TipoDeducao) +
             "\r\nCpfCnpj=" + d.CpfCnpj + "\r\nNumeroNotaFiscalReferencia=" + d.NumeroNotaFiscalReferencia +
             "\r\nValorTotalNotaFiscal=" + TextoDecimalComPonto(d.ValorTotalNotaFiscal) +
             "\r\nPercentualADeduzir=" + TextoDecimalComPonto(d.PercentualADeduzir) +
             "\r\nValorADeduzir=" + TextoDecimalComPonto(d.ValorADeduzir) + "\r\n\r\n";
  }
  return texto;
}

std::string TOrvoNFSeProviderEloTech203::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimesEloTech.Codigo(t);
}
TnfseRegimeEspecialTributacao TOrvoNFSeProviderEloTech203::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimesEloTech.Valor(ok, s);
}
std::string TOrvoNFSeProviderEloTech203::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  if (t == TnfseRegimeEspecialTributacao::retNenhum) return "Nenhum";
  return kRegimesEloTech.Descricao(t);
}
std::string TOrvoNFSeProviderEloTech203::TipoDeducaoToStr(TTipoDeducao t) { return kDeducoesEloTech.Codigo(t); }
TTipoDeducao TOrvoNFSeProviderEloTech203::StrToTipoDeducao(bool& ok, std::string_view s) {
  return kDeducoesEloTech.Valor(ok, s);
}

}  // namespace orvo::nfse
