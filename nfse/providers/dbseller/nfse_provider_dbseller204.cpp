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

// The PIS/COFINS situation and its withholding: the note's own, else the national layout's federal
// taxation; empty when neither is set.
std::string CSTPisCofinsDBSeller204(const TValores& AValores) {
  if (AValores.CSTPis != TCSTPis::cstPisVazio) return CSTPisParaStr(AValores.CSTPis);
  if (AValores.tribFed.CST != TCST::cstVazio) return CSTParaStr(AValores.tribFed.CST);
  return {};
}
std::string RetencaoPisCofinsDBSeller204(const TValores& AValores) {
  if (AValores.CSTPis != TCSTPis::cstPisVazio) return tpRetPisCofinsParaStr(AValores.tpRetPisCofins);
  if (AValores.tribFed.CST != TCST::cstVazio) return tpRetPisCofinsParaStr(AValores.tribFed.tpRetPisCofins);
  return {};
}
int16_t OcorrenciaPisCofinsDBSeller204(const TNFSeW_ABRASFv2& AEscritor) {
  return CSTPisCofinsDBSeller204(AEscritor.NFSe->Servico.Valores).empty() ? int16_t{-1} : int16_t{1};
}

int64_t Inteiro64OuZeroDBSeller204(const std::string& ATexto) {
  int64_t v = 0;
  return rtl::TryStrToInt64(ATexto, v) ? v : 0;
}


// The intermediary's address: the national fields, or for the municipality "9999999" the foreign
// ones (the NIF among them).
int16_t NoBrasilDBSeller204(const TNFSeW_ABRASFv2& AEscritor) {
  return AEscritor.NFSe->Intermediario.CodigoMunicipio != "9999999" ? int16_t{0} : int16_t{-1};
}
int16_t NoExteriorDBSeller204(const TNFSeW_ABRASFv2& AEscritor) {
  return AEscritor.NFSe->Intermediario.CodigoMunicipio == "9999999" ? int16_t{0} : int16_t{-1};
}
using WIntermediario = TNFSeW_ABRASFv2;
const TNFSeW_ABRASFv2::TCampo kCamposIntermediarioDBSeller204[] = {
    {.Chave = "Cep", .Tag = "Cep", .Id = "#1", .Max = 8,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.CEP; }},
    {.Chave = "xLgr", .Tag = "xLgr", .Id = "#1", .Max = 255, .OcorrenciaDe = &NoBrasilDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.Endereco; }},
    {.Chave = "nro", .Tag = "nro", .Id = "#1", .Max = 60, .OcorrenciaDe = &NoBrasilDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.Numero; }},
    {.Chave = "xCpl", .Tag = "xCpl", .Id = "#1", .Max = 156, .OcorrenciaDe = &NoBrasilDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.Complemento; }},
    {.Chave = "xBairro", .Tag = "xBairro", .Id = "#1", .Max = 60, .OcorrenciaDe = &NoBrasilDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.Bairro; }},
    {.Chave = "NIF", .Tag = "NIF", .Id = "#1", .Max = 40, .OcorrenciaDe = &NoExteriorDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Identificacao.Nif; }},
    {.Chave = "cPais", .Tag = "cPais", .Id = "#1", .Tipo = TOrvoTipoCampo::tcInt, .Max = 4,
     .OcorrenciaDe = &NoExteriorDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.CodigoPais; }},
    {.Chave = "cEndPost", .Tag = "cEndPost", .Id = "#1", .Max = 11, .OcorrenciaDe = &NoExteriorDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.CEP; }},
    {.Chave = "xCidade", .Tag = "xCidade", .Id = "#1", .Max = 60, .OcorrenciaDe = &NoExteriorDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.xMunicipio; }},
    {.Chave = "xEstProvReg", .Tag = "xEstProvReg", .Id = "#1", .Max = 60, .OcorrenciaDe = &NoExteriorDBSeller204,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Endereco.UF; }},
    {.Chave = "fone", .Tag = "fone", .Id = "#1", .Min = 6, .Max = 20,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Contato.Telefone; }},
    {.Chave = "email", .Tag = "email", .Id = "#1", .Max = 80,
     .Valor = [](WIntermediario& e) -> rtl::Variant { return e.NFSe->Intermediario.Contato.Email; }},
};

}  // namespace

// ---- The writer -----------------------------------------------------------------------------------

namespace {

TNFSeWClass::TNode GravarEventoDBSeller204(TNFSeW_ABRASFv2& w) {
  const TEvento& ev = w.NFSe->Servico.Evento;
  if (rtl::Trim(ev.xNome).empty() && rtl::Trim(ev.idAtvEvt).empty()) return nullptr;
  TNFSeWClass::TNode no = w.NovoElemento("Evento");
  if (!ev.xNome.empty())
    AnexarDBSeller204(*no, w.GerarCampo(tcStr, "#1", "DescricaoEvento", 1, 255, 1, ev.xNome, ""));
  else
    AnexarDBSeller204(*no, w.GerarCampo(tcStr, "#1", "IdentificacaoEvento", 1, 255, 1, ev.idAtvEvt, ""));
  return no;
}

TNFSeWClass::TNode GravarEnderecoExteriorDBSeller204(TNFSeW_ABRASFv2& w) {
  const TEndereco& e = w.NFSe->Tomador.Endereco;
  TNFSeWClass::TNode no = w.NovoElemento("EnderecoExterior");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, const std::string& valor) {
    AnexarDBSeller204(*no, w.GerarCampo(tcStr, "#1", tag, min, max, 0, valor, ""));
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

TNFSeWClass::TNode GravarDeducaoDBSeller204(TNFSeW_ABRASFv2& w, const TDocDeducaoCollectionItem& ADoc) {
  TNFSeWClass::TNode no = w.NovoElemento("Deducao");
  AnexarDBSeller204(*no, w.GerarCampo(tcStr, "#1", "TipoDeducao", 1, 2, 0, w.Owner().tpDedRedToStr(ADoc.tpDedRed), ""));
  AnexarDBSeller204(*no, w.GerarCampo(tcStr, "#1", "DescricaoDeducao", 1, 150, 0, ADoc.xDescOutDed, ""));

  TNFSeWClass::TNode documento = w.NovoElemento("IdentificacaoDocumentoDeducao");
  if (!ADoc.NFSeMun.cMunNFSeMun.empty()) {
    TNFSeWClass::TNode nfse = w.NovoElemento("IdentificacaoNfse");
    AnexarDBSeller204(*nfse, w.GerarCampo(tcInt, "#1", "CodigoMunicipioGerador", 1, 7, 1,
                                          InteiroOuZeroDBSeller204(ADoc.NFSeMun.cMunNFSeMun), ""));
    AnexarDBSeller204(*nfse, w.GerarCampo(tcInt, "#1", "NumeroNfse", 1, 15, 1,
                                          Inteiro64OuZeroDBSeller204(ADoc.NFSeMun.nNFSeMun), ""));
    AnexarDBSeller204(*nfse, w.GerarCampo(tcStr, "#1", "CodigoVerificacao", 1, 9, 0, ADoc.NFSeMun.cVerifNFSeMun, ""));
    AnexarDBSeller204(*documento, std::move(nfse));
  } else if (!ADoc.chNFe.empty()) {
    TNFSeWClass::TNode nfe = w.NovoElemento("IdentificacaoNfe");
    AnexarDBSeller204(*nfe,
                      w.GerarCampo(tcInt, "#1", "NumeroNfe", 1, 9, 1, InteiroOuZeroDBSeller204(ADoc.nDocFisc), ""));
    AnexarDBSeller204(*nfe, w.GerarCampo(tcStr, "#1", "UfNfe", 2, 2, 1,
                                         foundation::CodigoParaSiglaUF(dfe::UFDaChave(ADoc.chNFe)), ""));
    AnexarDBSeller204(*nfe, w.GerarCampo(tcStr, "#1", "ChaveAcessoNfe", 44, 44, 0, ADoc.chNFe, ""));
    AnexarDBSeller204(*documento, std::move(nfe));
  } else {
    TNFSeWClass::TNode outro = w.NovoElemento("OutroDocumento");
    AnexarDBSeller204(*outro, w.GerarCampo(tcStr, "#1", "IdentificacaoDocumento", 1, 255, 1, ADoc.nDoc, ""));
    AnexarDBSeller204(*documento, std::move(outro));
  }
  AnexarDBSeller204(*no, std::move(documento));

  TNFSeWClass::TNode fornecedor = w.NovoElemento("DadosFornecedor");
  const TInfoPessoa& f = ADoc.fornec;
  if (!f.Identificacao.Nif.empty()) {
    TNFSeWClass::TNode exterior = w.NovoElemento("FornecedorExterior");
    AnexarDBSeller204(*exterior, w.GerarCampo(tcStr, "#1", "NifFornecedor", 1, 40, 0, f.Identificacao.Nif, ""));
    AnexarDBSeller204(*exterior, w.GerarCampo(tcInt, "#1", "CodigoPais", 1, 4, 1, f.Endereco.CodigoPais, ""));
    AnexarDBSeller204(*fornecedor, std::move(exterior));
  } else {
    TNFSeWClass::TNode identificacao = w.NovoElemento("IdentificacaoFornecedor");
    AnexarDBSeller204(*identificacao, w.GravarCpfCnpj(f.Identificacao.CpfCnpj));
    AnexarDBSeller204(*fornecedor, std::move(identificacao));
  }
  AnexarDBSeller204(*no, std::move(fornecedor));
  return no;
}

}  // namespace

void AjustarEscritaDBSeller204(TNFSeW_ABRASFv2& w) {
  w.TagTomador = "TomadorServico";
  w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrCodigoPaisServico = 0;
  w.NrOcorrInformacoesComplemetares = 0;
  for (int32_t* o : {&w.NrOcorrValorDeducoes, &w.NrOcorrValorIss, &w.NrOcorrAliquota, &w.NrOcorrDescIncond,
                     &w.NrOcorrDescCond, &w.NrOcorrOutrasRet, &w.NrOcorrValTotTrib, &w.NrOcorrValorPis,
                     &w.NrOcorrValorCofins, &w.NrOcorrValorInss, &w.NrOcorrValorIr, &w.NrOcorrValorCsll})
    *o = 1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.GerarAtividadeEventoAposIncentivoFiscal = true;
  using enum TOrvoTipoCampo;
  using W = TNFSeW_ABRASFv2;
  w.CamposDeclaracao.Acrescentar({.Chave = "Deducao", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                    for (const TDocDeducaoCollectionItem* doc : e.NFSe->Servico.Valores.DocDeducao)
                                      no.AppendChild(GravarDeducaoDBSeller204(e, *doc));
                                  }});
  w.CamposServico.Manter({"Valores", "IssRetido", "ResponsavelRetencao", "ItemListaServico", "CodigoCnae",
                          "CodigoTributacaoMunicipio", "CodigoNbs", "Discriminacao_2", "CodigoMunicipio_2",
                          "CodigoPais", "ExigibilidadeISS", "MunicipioIncidencia", "NumeroProcesso"});
  // The operation and classification codes of the tax reform: the note's IBS/CBS group's, else the
  // service's.
  w.CamposServico.InserirApos("CodigoNbs", {.Chave = "cIndOp", .Tag = "cIndOp", .Id = "#1", .Min = 6, .Max = 6,
                                            .Ocorrencia = 1, .Valor = [](W& e) -> rtl::Variant {
                                              const std::string& codigo = e.NFSe->IBSCBS.cIndOp;
                                              return rtl::Trim(codigo).empty() ? e.NFSe->Servico.INDOP : codigo;
                                            }});
  w.CamposServico.InserirApos("cIndOp", {.Chave = "cClassTrib", .Tag = "cClassTrib", .Id = "#1", .Min = 6, .Max = 6,
                                         .Ocorrencia = 1, .Valor = [](W& e) -> rtl::Variant {
                                           const std::string& codigo = e.NFSe->IBSCBS.valores.trib.gIBSCBS.cClassTrib;
                                           return rtl::Trim(codigo).empty() ? e.NFSe->Servico.cClassTrib : codigo;
                                         }});
  w.CamposServico.TrocarValor("ExigibilidadeISS", [](W& e) -> rtl::Variant {
    return InteiroOuZeroDBSeller204(e.Owner().ExigibilidadeISSToStr(e.NFSe->Servico.ExigibilidadeISS));
  });
  w.CamposServico.InserirApos("ExigibilidadeISS",
                              {.Chave = "IdentifNaoExigibilidade", .Tag = "IdentifNaoExigibilidade", .Id = "#36",
                               .Tipo = tcInt, .Max = 4, .Ocorrencia = 1,
                               .Valor = [](W& e) -> rtl::Variant {
                                 return InteiroOuZeroDBSeller204(e.NFSe->Servico.IdentifNaoExigibilidade);
                               },
                               .Descricao = "Exigibilidade ISS"});
  w.CamposValores.Manter({"ValorServicos", "ValorDeducoes", "ValorPis", "ValorCofins", "ValorInss", "ValorIr",
                          "ValorCsll", "OutrasRetencoes", "ValTotTributos", "ValorIss", "Aliquota",
                          "DescontoIncondicionado", "DescontoCondicionado"});
  w.CamposValores.InserirApos("ValorCsll", {.Chave = "CSTPisCofins", .Tag = "CSTPisCofins", .Id = "#13", .Min = 2,
                                            .Max = 2, .OcorrenciaDe = &OcorrenciaPisCofinsDBSeller204,
                                            .Valor = [](W& e) -> rtl::Variant {
                                              return CSTPisCofinsDBSeller204(e.NFSe->Servico.Valores);
                                            }});
  w.CamposValores.InserirApos("CSTPisCofins", {.Chave = "TpRetPisCofins", .Tag = "TpRetPisCofins", .Id = "#13",
                                               .Max = 1, .OcorrenciaDe = &OcorrenciaPisCofinsDBSeller204,
                                               .Valor = [](W& e) -> rtl::Variant {
                                                 return RetencaoPisCofinsDBSeller204(e.NFSe->Servico.Valores);
                                               }});
  w.CamposValores.Acrescentar({.Chave = "vReceb", .Tag = "vReceb", .Id = "#13", .Tipo = tcDe2, .Max = 15,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.Valores.ValorRecebido; }});
  // The intermediary closed by its postal code, its address (a foreign one for the municipality
  // "9999999") and its contact, each only when filled.
  for (const W::TCampo& campo : kCamposIntermediarioDBSeller204) w.CamposIntermediario.Acrescentar(campo);
  w.EventoDaCidade = &GravarEventoDBSeller204;
  w.EnderecoExteriorDaCidade = &GravarEnderecoExteriorDBSeller204;
}

// ---- The client -----------------------------------------------------------------------------------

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

std::string DeclaracaoDoEnderecoDBSeller204(const std::string&, TOrvoNFSeX& AOwner) {
  return DeclaracaoDBSeller204(AOwner);
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDBSeller204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteTabeladoDoEndereco(p, AMetodo, TabelaClienteDBSeller204(), &DeclaracaoDoEnderecoDBSeller204);
}

}  // namespace

const TOrvoNFSeProviderDBSeller204::TLinha kLinhaDBSeller204{.Configurar = &ConfigurarDBSeller204,
                                                             .AjustarEscrita = &AjustarEscritaDBSeller204,
                                                             .CriarCliente = &CriarClienteDBSeller204};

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
