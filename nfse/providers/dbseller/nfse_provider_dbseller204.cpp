// nfse/providers/dbseller/nfse_provider_dbseller204.cpp — DBSeller 2.04: its writer's groups, its
// deduction codes, its services-provided query, its message reading and its client table.
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The message escaped inside "xml"; the answer escaped in "return".
const TOperacaoCliente kOperacoesDBSeller204[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "e:ConsultarNfsePorFaixa", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "e:ConsultarNfseServicoPrestado", TLocalNameSpace::Envelope, "", "",
     "xml", TEmpacotamento::Escapado, {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "e:ConsultarNfseServicoTomado", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return"}},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::Escapado,
     {"return", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "e:SubstituirNfse", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return"}},
};

const TTabelaCliente& TabelaClienteDBSeller204() {
  static const TTabelaCliente tabela{kOperacoesDBSeller204, "", LimpezaDBSeller()};
  return tabela;
}

// The declaration of "e": the municipality table's namespace of the environment in force.
std::string DeclaracaoDBSeller204(TOrvoNFSeX& AOwner) { return " xmlns:e=\"" + NameSpaceExigidoDaTabela(AOwner) + "\""; }

// DBSeller's deduction codes.
constexpr std::string_view kDeducaoCodigosDBSeller204[] = {"1", "2", "3", "4", "5", "6", "7", "8", "99"};
constexpr TtpDedRed kDeducaoValoresDBSeller204[] = {
    TtpDedRed::drMateriais,         TtpDedRed::drSubEmpreitada,       TtpDedRed::drServicos,
    TtpDedRed::drProducaoExt,       TtpDedRed::drAlimentacao,         TtpDedRed::drReembolso,
    TtpDedRed::drRepasseConsorciado, TtpDedRed::drRepassePlanoSaude,  TtpDedRed::drOutrasDeducoes};

void AnexarDBSeller204(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

int32_t InteiroOuZeroDBSeller204(const std::string& ATexto) {
  int32_t v = 0;
  return rtl::TryStrToInt(ATexto, v) ? v : 0;
}

int64_t Inteiro64OuZeroDBSeller204(const std::string& ATexto) {
  int64_t v = 0;
  return rtl::TryStrToInt64(ATexto, v) ? v : 0;
}

}  // namespace

// ---- The writer -----------------------------------------------------------------------------------

void TNFSeW_DBSeller204::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  TagTomador = "TomadorServico";
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrCodigoPaisServico = 0;
  NrOcorrInformacoesComplemetares = 0;
  for (int32_t* o : {&NrOcorrValorDeducoes, &NrOcorrValorIss, &NrOcorrAliquota, &NrOcorrDescIncond, &NrOcorrDescCond,
                     &NrOcorrOutrasRet, &NrOcorrValTotTrib, &NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss,
                     &NrOcorrValorIr, &NrOcorrValorCsll})
    *o = 1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  GerarAtividadeEventoAposIncentivoFiscal = true;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarInfDeclaracaoPrestacaoServico() {
  TNode no = TNFSeW_ABRASFv2::GravarInfDeclaracaoPrestacaoServico();
  for (const TDocDeducaoCollectionItem* doc : NFSe->Servico.Valores.DocDeducao)
    AnexarDBSeller204(*no, GravarDeducao(*doc));
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarServico() {
  TNode no = NovoElemento("Servico");
  AnexarDBSeller204(*no, GravarValores());
  if (!GerarTagServicos) return no;
  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  const auto ocorr = [](int32_t valor) { return static_cast<int16_t>(valor); };
  const auto campo = [&](TNode filho) { AnexarDBSeller204(*no, std::move(filho)); };
  const std::string cIndOp = rtl::Trim(NFSe->IBSCBS.cIndOp).empty() ? s.INDOP : NFSe->IBSCBS.cIndOp;
  const std::string& classificacao = NFSe->IBSCBS.valores.trib.gIBSCBS.cClassTrib;
  const std::string cClassTrib = rtl::Trim(classificacao).empty() ? s.cClassTrib : classificacao;
  campo(GerarCampo(tcStr, "#21", "IssRetido", 1, 1, ocorr(NrOcorrIssRetido), p.SituacaoTributariaToStr(s.Valores.IssRetido),
                   "ISS Retido"));
  campo(GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, ocorr(NrOcorrRespRetencao),
                   p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  campo(GerarCampo(tcStr, "#29", "ItemListaServico", 1, 8, ocorr(NrOcorrItemListaServico),
                   AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico), "Item da Lista de Servico"));
  campo(GerarCampo(tcStr, "#30", "CodigoCnae", 1, 9, ocorr(NrOcorrCodigoCNAE), foundation::FiltrarDigitos(s.CodigoCnae),
                   "Codigo CNAE"));
  campo(GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, ocorr(NrOcorrCodTribMun_1),
                   s.CodigoTributacaoMunicipio, "Codigo de Tributacao do Municipio"));
  campo(GerarCampo(tcStr, "#35", "CodigoNbs", 1, 9, ocorr(NrOcorrCodigoNBS), s.CodigoNBS, "Codigo NBS"));
  campo(GerarCampo(tcStr, "#1", "cIndOp", 6, 6, 1, cIndOp, ""));
  campo(GerarCampo(tcStr, "#1", "cClassTrib", 6, 6, 1, cClassTrib, ""));
  campo(GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, ocorr(NrOcorrDiscriminacao_2),
                   ComQuebraDoProvedor(s.Discriminacao), "Discriminacao do Servico"));
  campo(GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, ocorr(NrOcorrCodigoMunic_2),
                   foundation::FiltrarDigitos(s.CodigoMunicipio), "Codigo do Municipio da Prestacao"));
  campo(GravarCodigoPaisServico());
  campo(GerarCampo(tcInt, "#36", "ExigibilidadeISS", static_cast<int16_t>(NrMinExigISS),
                   static_cast<int16_t>(NrMaxExigISS), ocorr(NrOcorrExigibilidadeISS),
                   InteiroOuZeroDBSeller204(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)), "Exigibilidade ISS"));
  campo(GerarCampo(tcInt, "#36", "IdentifNaoExigibilidade", 1, 4, 1,
                   InteiroOuZeroDBSeller204(s.IdentifNaoExigibilidade), "Exigibilidade ISS"));
  campo(GerarCampo(tcInt, "#38", "MunicipioIncidencia", 7, 7, ocorr(NrOcorrMunIncid), s.MunicipioIncidencia,
                   "Municipio de Incidencia"));
  campo(GerarCampo(tcStr, "#39", "NumeroProcesso", 1, 30, ocorr(NrOcorrNumProcesso), s.NumeroProcesso,
                   "Numero do Processo"));
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarValores() {
  TNode no = NovoElemento("Valores");
  const TValores& v = NFSe->Servico.Valores;
  const auto dinheiro = [&](const char* tag, int32_t ocorrencia, double valor, const char* descricao) {
    AnexarDBSeller204(*no, GerarCampo(tcDe2, "#13", tag, 1, 15, static_cast<int16_t>(ocorrencia), valor, descricao));
  };
  // The PIS/COFINS situation: the note's own, else the national layout's federal taxation.
  std::string cst, retencao;
  if (v.CSTPis != TCSTPis::cstPisVazio) {
    cst = CSTPisParaStr(v.CSTPis);
    retencao = tpRetPisCofinsParaStr(v.tpRetPisCofins);
  } else if (v.tribFed.CST != TCST::cstVazio) {
    cst = CSTParaStr(v.tribFed.CST);
    retencao = tpRetPisCofinsParaStr(v.tribFed.tpRetPisCofins);
  }
  dinheiro("ValorServicos", 1, v.ValorServicos, "Valor dos Servicos");
  dinheiro("ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das Deducoes");
  dinheiro("ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  dinheiro("ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  dinheiro("ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  dinheiro("ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  dinheiro("ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  if (!cst.empty()) {
    AnexarDBSeller204(*no, GerarCampo(tcStr, "#13", "CSTPisCofins", 2, 2, 1, cst, ""));
    AnexarDBSeller204(*no, GerarCampo(tcStr, "#13", "TpRetPisCofins", 1, 1, 1, retencao, ""));
  }
  dinheiro("OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes, "Outras Retencoes");
  dinheiro("ValTotTributos", NrOcorrValTotTrib, v.ValorTotalTributos, "Valor Total dos Tributos");
  dinheiro("ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do ISS");
  AnexarDBSeller204(*no, GerarCampo(FormatoAliq, "#25", "Aliquota", 1, 5, static_cast<int16_t>(NrOcorrAliquota),
                                    AjustarAliquota(DivAliq100, v.Aliquota), "Aliquota"));
  dinheiro("DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado, "Desconto Incondicionado");
  dinheiro("DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado, "Desconto Condicionado");
  dinheiro("vReceb", 0, v.ValorRecebido, "");
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarIntermediario() {
  TNode no = TNFSeW_ABRASFv2::GravarIntermediario();
  if (!no) return no;
  const TDadosIntermediario& i = NFSe->Intermediario;
  const TEndereco& e = i.Endereco;
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, const rtl::Variant& valor) {
    AnexarDBSeller204(*no, GerarCampo(tipo, "#1", tag, min, max, 0, valor, ""));
  };
  campo(tcStr, "Cep", 1, 8, e.CEP);
  if (i.CodigoMunicipio != "9999999") {
    campo(tcStr, "xLgr", 1, 255, e.Endereco);
    campo(tcStr, "nro", 1, 60, e.Numero);
    campo(tcStr, "xCpl", 1, 156, e.Complemento);
    campo(tcStr, "xBairro", 1, 60, e.Bairro);
  } else {
    campo(tcStr, "NIF", 1, 40, i.Identificacao.Nif);
    campo(tcInt, "cPais", 1, 4, e.CodigoPais);
    campo(tcStr, "cEndPost", 1, 11, e.CEP);
    campo(tcStr, "xCidade", 1, 60, e.xMunicipio);
    campo(tcStr, "xEstProvReg", 1, 60, e.UF);
  }
  campo(tcStr, "fone", 6, 20, i.Contato.Telefone);
  campo(tcStr, "email", 1, 80, i.Contato.Email);
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarEvento() {
  const TEvento& ev = NFSe->Servico.Evento;
  if (rtl::Trim(ev.xNome).empty() && rtl::Trim(ev.idAtvEvt).empty()) return nullptr;
  TNode no = NovoElemento("Evento");
  if (!ev.xNome.empty())
    AnexarDBSeller204(*no, GerarCampo(tcStr, "#1", "DescricaoEvento", 1, 255, 1, ev.xNome, ""));
  else
    AnexarDBSeller204(*no, GerarCampo(tcStr, "#1", "IdentificacaoEvento", 1, 255, 1, ev.idAtvEvt, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarEnderecoExterior() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  TNode no = NovoElemento("EnderecoExterior");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, const std::string& valor) {
    AnexarDBSeller204(*no, GerarCampo(tcStr, "#1", tag, min, max, 0, valor, ""));
  };
  campo("CodigoPais", 2, 2, CodigoBacenParaSiglaPais(e.CodigoPais));
  campo("cEndPost", 1, 11, e.CEP);
  campo("xCidade", 1, 60, e.xMunicipio);
  campo("xEstProvReg", 1, 60, e.UF);
  campo("xLgr", 1, 255, e.Endereco);
  campo("nro", 1, 60, e.Numero);
  campo("xBairro", 1, 60, e.Bairro);
  return no;
}

TNFSeWClass::TNode TNFSeW_DBSeller204::GravarDeducao(const TDocDeducaoCollectionItem& ADoc) {
  TNode no = NovoElemento("Deducao");
  AnexarDBSeller204(*no, GerarCampo(tcStr, "#1", "TipoDeducao", 1, 2, 0, Owner().tpDedRedToStr(ADoc.tpDedRed), ""));
  AnexarDBSeller204(*no, GerarCampo(tcStr, "#1", "DescricaoDeducao", 1, 150, 0, ADoc.xDescOutDed, ""));

  TNode documento = NovoElemento("IdentificacaoDocumentoDeducao");
  if (!ADoc.NFSeMun.cMunNFSeMun.empty()) {
    TNode nfse = NovoElemento("IdentificacaoNfse");
    AnexarDBSeller204(*nfse, GerarCampo(tcInt, "#1", "CodigoMunicipioGerador", 1, 7, 1,
                                        InteiroOuZeroDBSeller204(ADoc.NFSeMun.cMunNFSeMun), ""));
    AnexarDBSeller204(*nfse, GerarCampo(tcInt, "#1", "NumeroNfse", 1, 15, 1,
                                        Inteiro64OuZeroDBSeller204(ADoc.NFSeMun.nNFSeMun), ""));
    AnexarDBSeller204(*nfse, GerarCampo(tcStr, "#1", "CodigoVerificacao", 1, 9, 0, ADoc.NFSeMun.cVerifNFSeMun, ""));
    AnexarDBSeller204(*documento, std::move(nfse));
  } else if (!ADoc.chNFe.empty()) {
    TNode nfe = NovoElemento("IdentificacaoNfe");
    AnexarDBSeller204(*nfe, GerarCampo(tcInt, "#1", "NumeroNfe", 1, 9, 1, InteiroOuZeroDBSeller204(ADoc.nDocFisc), ""));
    AnexarDBSeller204(*nfe, GerarCampo(tcStr, "#1", "UfNfe", 2, 2, 1,
                                       foundation::CodigoParaSiglaUF(dfe::UFDaChave(ADoc.chNFe)), ""));
    AnexarDBSeller204(*nfe, GerarCampo(tcStr, "#1", "ChaveAcessoNfe", 44, 44, 0, ADoc.chNFe, ""));
    AnexarDBSeller204(*documento, std::move(nfe));
  } else {
    TNode outro = NovoElemento("OutroDocumento");
    AnexarDBSeller204(*outro, GerarCampo(tcStr, "#1", "IdentificacaoDocumento", 1, 255, 1, ADoc.nDoc, ""));
    AnexarDBSeller204(*documento, std::move(outro));
  }
  AnexarDBSeller204(*no, std::move(documento));

  TNode fornecedor = NovoElemento("DadosFornecedor");
  const TInfoPessoa& f = ADoc.fornec;
  if (!f.Identificacao.Nif.empty()) {
    TNode exterior = NovoElemento("FornecedorExterior");
    AnexarDBSeller204(*exterior, GerarCampo(tcStr, "#1", "NifFornecedor", 1, 40, 0, f.Identificacao.Nif, ""));
    AnexarDBSeller204(*exterior, GerarCampo(tcInt, "#1", "CodigoPais", 1, 4, 1, f.Endereco.CodigoPais, ""));
    AnexarDBSeller204(*fornecedor, std::move(exterior));
  } else {
    TNode identificacao = NovoElemento("IdentificacaoFornecedor");
    AnexarDBSeller204(*identificacao, GravarCpfCnpj(f.Identificacao.CpfCnpj));
    AnexarDBSeller204(*fornecedor, std::move(identificacao));
  }
  AnexarDBSeller204(*no, std::move(fornecedor));
  return no;
}

// ---- The client -----------------------------------------------------------------------------------

TOrvoNFSeXWebserviceDBSeller204::TOrvoNFSeXWebserviceDBSeller204(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaClienteDBSeller204(),
                                   DeclaracaoDBSeller204(AOwner)) {}

// ---- The provider ---------------------------------------------------------------------------------

namespace {

void ConfigurarDBSeller204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Identificador.clear();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  p.ConfigWebServices().VersaoDados = "2.04";
  p.ConfigWebServices().VersaoAtrib = "2.04";
  p.ConfigWebServices().AtribVerLote = "versao";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigAssinar().LoteRps = true;
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProviderDBSeller204::TLinha kLinhaDBSeller204{.Configurar = &ConfigurarDBSeller204, .Declaracao = {}};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderDBSeller204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceDBSeller204>(*this, Owner(), AMetodo, "text/xml");
}

std::string TOrvoNFSeProviderDBSeller204::tpDedRedToStr(TtpDedRed t) {
  return dfe::BuscarTextoPorEnumerado(t, kDeducaoCodigosDBSeller204, kDeducaoValoresDBSeller204);
}

TtpDedRed TOrvoNFSeProviderDBSeller204::StrTotpDedRed(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kDeducaoCodigosDBSeller204, kDeducaoValoresDBSeller204);
}

void TOrvoNFSeProviderDBSeller204::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                              TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  Response.ArquivoEnvio = "<" + p + "ConsultarNfseServicoPrestadoEnvio" + Params.NameSpace + "><ConsultarNfseEnvio>" +
                          MontarGrupoEmitente("Prestador", Params) + Params.Xml + "</ConsultarNfseEnvio></" + p +
                          "ConsultarNfseServicoPrestadoEnvio>";
}

void TOrvoNFSeProviderDBSeller204::LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                     const std::string& AListTag, const std::string& AMessageTag) {
  if (!ANode) return;
  if (dfe::resposta::Filho(ANode, AListTag)) {
    TOrvoNFSeProviderABRASFv2::LerListaMensagens(ANode, Response, AListTag, AMessageTag);
    return;
  }
  LerErroWebServiceDBSeller(ANode, Response);
}

}  // namespace orvo::nfse
