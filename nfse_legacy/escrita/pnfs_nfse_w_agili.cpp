#include "nfse_legacy/escrita/pnfs_nfse_w_agili.h"

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Agili's codes of layout 1.00. A value without a row has no code and is written as the empty
// text (so the regimes without a row write no regime group).
inline constexpr auto kAgiliRegimeEspecial = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseRegimeEspecialTributacao>(
    "TnfseRegimeEspecialTributacao", {{retEstimativa, "-2"},
                                      {retCooperativa, "-4"},
                                      {retMicroempresarioIndividual, "-5"},
                                      {retMicroempresarioEmpresaPP, "-6"}}); });
inline constexpr auto kAgiliResponsavelRetencao = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseResponsavelRetencao>(
    "TnfseResponsavelRetencao", {{ptTomador, "-1"}, {rtIntermediario, "-2"}, {rtPrestador, "-3"}}); });
inline constexpr auto kAgiliExigibilidadeISS = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseExigibilidadeISS>(
    "TnfseExigibilidadeISS", {{exiExigivel, "-1"},
                              {exiNaoIncidencia, "-2"},
                              {exiIsencao, "-3"},
                              {exiExportacao, "-4"},
                              {exiImunidade, "-5"},
                              {exiSuspensaDecisaoJudicial, "-6"},
                              {exiSuspensaProcessoAdministrativo, "-7"},
                              {exiISSFixo, "-8"}}); });
// Yes/no of both layouts.
inline constexpr auto kAgiliSimNao = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSimNao>("TnfseSimNao", {{snSim, "1"}, {snNao, "0"}}); });

// The provider municipalities that change the document.
constexpr int32_t kAgiliMunicipioCnae1 = 1505031;
constexpr int32_t kAgiliMunicipioCnae2 = 5104526;
constexpr int32_t kAgiliMunicipioItemLei116 = 5105150;
constexpr int32_t kAgiliMunicipioItemLei116b = 5107305;

rtl::Variant AgiliValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string AgiliDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

std::string AgiliTrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// The CNAE of layout 1.00: seven digits in the mask "99.9.9-9.99"; any other count of digits
// as the digits alone.
std::string AgiliCnae(std::string_view codigo) {
  const std::string d = AgiliDigitos(codigo);
  if (d.size() != 7) return d;
  return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) + "." + d.substr(5, 2);
}

// The law-116 item of a service code: its digits as a number (none or too many: 0), a point
// before the last two digits ("09.05" gives "9.05", "1705" "17.05", "" "0", "7" "7").
std::string AgiliItemLei116(std::string_view codigo) {
  int32_t numero = 0;
  if (!rtl::TryStrToInt(AgiliDigitos(codigo), numero)) numero = 0;
  std::string texto = std::to_string(numero);
  if (texto.size() > 2) texto.insert(texto.size() - 2, ".");
  return texto;
}

}  // namespace

std::string TNFSeW_Agili::ObterNomeArquivo() { return AgiliDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Agili::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.DecimalChar = U'.';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  DefTipos = ServicoEnviar;
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty()) DefTipos.insert(0, "/");
  if (!rtl::Trim(Prefixo4).empty()) {
    std::string nome = Prefixo4;
    if (const size_t dois = nome.find(':'); dois != std::string::npos) nome.erase(dois, 1);
    Atributo = " xmlns:" + nome + "=\"" + URL + DefTipos + "\"";
  } else {
    Atributo = " xmlns=\"" + URL + DefTipos + "\"";
  }

  // The provider's municipality decides names and rows; one that is no number counts as none of
  // the four (the activity element reports it).
  FMunicipioLido = rtl::TryStrToInt(nota.PrestadorServico.Endereco.CodigoMunicipio, FMunicipio);
  if (!FMunicipioLido) FMunicipio = 0;

  Gerador.wGrupo("Rps" + Atributo);
  nota.InfID.ID = AgiliDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  GerarDeclaracao();
  Gerador.wGrupo("/Rps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_Agili::GerarDeclaracao() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  const bool v1 = Versao1();
  Gerador.wGrupo("InfDeclaracaoPrestacaoServico");

  if (v1) {
    GerarPrestador();
    const std::string substituida = AgiliDigitos(nota.NfseSubstituida);
    if (!substituida.empty()) Gerador.wCampo(tcStr, "", "NfseSubstituida", 1, 15, 1, substituida, "");
    GerarRps();
  } else {
    GerarRps();
    GerarPrestador();
  }
  GerarTomador();
  GerarIntermediario();
  GerarConstrucaoCivil();

  if (v1) {
    const std::string regime = kAgiliRegimeEspecial.Codigo(nota.RegimeEspecialTributacao);
    if (!regime.empty()) {
      Gerador.wGrupo("RegimeEspecialTributacao");
      Gerador.wCampo(tcStr, "", "Codigo", 1, 1, 1, regime, "");
      Gerador.wGrupo("/RegimeEspecialTributacao");
    }
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, kAgiliSimNao.Codigo(nota.OptanteSimplesNacional),
                   "");
    Gerador.wCampo(tcStr, "", "OptanteMEISimei", 1, 1, 1, kAgiliSimNao.Codigo(nota.OptanteMEISimei), "");
  } else {
    Gerador.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 1,
                   RegimeEspecialNFSeParaTexto(nota.RegimeEspecialTributacao), "");
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, kAgiliSimNao.Codigo(nota.OptanteSimplesNacional),
                   "");
  }

  const char* retido = servico.Valores.IssRetido == stRetencao ? "1" : "0";
  if (v1) {
    Gerador.wCampo(tcStr, "", "ISSQNRetido", 1, 1, 1, retido, "");
    Gerador.wGrupo("ResponsavelISSQN");
    Gerador.wCampo(tcStr, "", "Codigo", 1, 1, 0, kAgiliResponsavelRetencao.Codigo(servico.ResponsavelRetencao), "");
    Gerador.wGrupo("/ResponsavelISSQN");
  } else {
    Gerador.wCampo(tcStr, "", "IssRetido", 1, 1, 1, retido, "");
    if (servico.Valores.IssRetido != stNormal) {
      Gerador.wCampo(tcStr, "", "ResponsavelRetencao", 1, 1, 0,
                     ResponsavelRetencaoNFSeParaTexto(servico.ResponsavelRetencao), "");
    }
  }

  GerarAtividade();

  if (v1) {
    Gerador.wGrupo("ExigibilidadeISSQN");
    Gerador.wCampo(tcStr, "", "Codigo", 1, 1, 1, kAgiliExigibilidadeISS.Codigo(servico.ExigibilidadeISS), "");
    Gerador.wGrupo("/ExigibilidadeISSQN");
  } else {
    Gerador.wCampo(tcStr, "", "ExigibilidadeIss", 1, 1, 1, ExigibilidadeISSNFSeParaTexto(servico.ExigibilidadeISS),
                   "");
  }
  Gerador.wCampo(tcStr, "", "BeneficioProcesso", 1, 30, 0, servico.NumeroProcesso, "");
  if (v1) {
    Gerador.wGrupo("MunicipioIncidencia");
    Gerador.wCampo(tcInt, "#36", "CodigoMunicipioIBGE", 7, 7, 1, rtl::Variant(servico.MunicipioIncidencia), "");
    Gerador.wGrupo("/MunicipioIncidencia");
  } else {
    Gerador.wCampo(tcStr, "", "MunicipioIncidencia", 7, 7, 0, std::to_string(servico.MunicipioIncidencia), "");
  }

  GerarValores();
  GerarServicos();
  if (v1) Gerador.wCampo(tcStr, "", "Versao", 4, 4, 1, "1.00", "");
  Gerador.wGrupo("/InfDeclaracaoPrestacaoServico");
}

void TNFSeW_Agili::GerarRps() {
  const TNFSe& nota = *NFSe;
  const TIdentificacaoRps& rps = nota.IdentificacaoRps;
  // The identifier's value is the caller's series: escaped, so it never ends the attribute.
  Gerador.wGrupo(Identificador.empty()
                     ? std::string("Rps")
                     : "Rps " + Identificador + "=\"rps" + foundation::TraduzirEntidadesXml(nota.InfID.ID) + "\"");
  Gerador.wGrupo("IdentificacaoRps");
  Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, AgiliDigitos(rps.Numero), "Numero do RPS");
  Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  const std::string tipo = Versao1() ? kTipoRPSAgiliNFSe.Codigo(rps.Tipo) : TipoRPSNFSeParaTexto(rps.Tipo);
  Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, tipo, "Tipo do RPS");
  Gerador.wGrupo("/IdentificacaoRps");
  Gerador.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 1, rtl::Variant::FromDateTime(nota.DataEmissao),
                 "Data de emissão");
  Gerador.wGrupo("/Rps");
}

// Cnpj for more than 11 digits, Cpf otherwise, inside a CpfCnpj group.
void TNFSeW_Agili::GerarCpfCnpj(const char* id, const std::string& documento) {
  const std::string digitos = AgiliDigitos(documento);
  Gerador.wGrupo("CpfCnpj");
  if (digitos.size() > 11) {
    Gerador.wCampo(tcStr, id, "Cnpj", 14, 14, 1, digitos, "");
  } else {
    Gerador.wCampo(tcStr, id, "Cpf", 11, 11, 1, digitos, "");
  }
  Gerador.wGrupo("/CpfCnpj");
}

void TNFSeW_Agili::GerarPrestador() {
  const TIdentificacaoPrestador& prestador = NFSe->Prestador;
  Gerador.wGrupo("IdentificacaoPrestador");
  // The digital key is a credential: the RPS carries it as given, the alert lines (which the
  // caller keeps and shows) name "***" instead.
  const int antes = Gerador.ListaDeAlertas.Count();
  Gerador.wCampo(tcStr, "", "ChaveDigital", 32, 32, 1, prestador.ChaveAcesso, "");
  if (const std::string chave = rtl::Trim(prestador.ChaveAcesso); !chave.empty()) {
    for (int i = antes; i < Gerador.ListaDeAlertas.Count(); ++i) {
      Gerador.ListaDeAlertas.SetStrings(i, AgiliTrocarTodos(Gerador.ListaDeAlertas[i], chave, "***"));
    }
  }
  GerarCpfCnpj("#34", prestador.Cnpj);
  Gerador.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, prestador.InscricaoMunicipal, "");
  Gerador.wGrupo("/IdentificacaoPrestador");
}

void TNFSeW_Agili::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TEndereco& e = tomador.Endereco;
  const TContato& contato = tomador.Contato;
  const bool v1 = Versao1();

  if (tomador.IdentificacaoTomador.CpfCnpj.empty() && tomador.RazaoSocial.empty() && e.Endereco.empty() &&
      contato.Telefone.empty() && contato.Email.empty()) {
    Gerador.wCampo(tcStr, "#", "Tomador", 0, 1, 1, "", "");
    return;
  }

  const bool exterior = e.UF == "EX";
  Gerador.wGrupo("DadosTomador");
  if (!exterior) {
    Gerador.wGrupo("IdentificacaoTomador");
    GerarCpfCnpj("#36", tomador.IdentificacaoTomador.CpfCnpj);
    Gerador.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
    Gerador.wGrupo("/IdentificacaoTomador");
  }
  Gerador.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "LocalEndereco", 1, 1, 1, exterior ? "2" : "1", "");

  if (!exterior) {
    Gerador.wGrupo("Endereco");
    Gerador.wCampo(tcStr, "", "TipoLogradouro", 1, v1 ? 120 : 30, 1, e.TipoLogradouro, "");
    Gerador.wCampo(tcStr, "#39", "Logradouro", 1, 120, 1, e.Endereco, "");
    Gerador.wCampo(tcStr, "#40", "Numero", 1, v1 ? 10 : 15, v1 ? 0 : 1, e.Numero, "");
    Gerador.wCampo(tcStr, "#41", "Complemento", 1, v1 ? 300 : 30, 0, e.Complemento, "");
    Gerador.wCampo(tcStr, "#42", "Bairro", 1, v1 ? 120 : 30, 0, e.Bairro, "");
    if (v1) {
      Gerador.wGrupo("Municipio");
      Gerador.wCampo(tcStr, "#43", "CodigoMunicipioIBGE", 7, 7, 0, AgiliDigitos(e.CodigoMunicipio), "");
      Gerador.wCampo(tcStr, "", "Descricao", 1, 300, 0, e.xMunicipio, "");
      Gerador.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "");
      Gerador.wGrupo("/Municipio");
      Gerador.wGrupo("Pais");
      Gerador.wCampo(tcStr, "", "CodigoPaisBacen", 4, 4, 0, std::to_string(e.CodigoPais), "");
      Gerador.wCampo(tcStr, "", "Descricao", 0, 300, 0, e.xPais, "");
      Gerador.wGrupo("/Pais");
    } else {
      Gerador.wCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, AgiliDigitos(e.CodigoMunicipio), "");
      Gerador.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "");
      Gerador.wCampo(tcStr, "", "CodigoPais", 4, 4, 0, std::to_string(e.CodigoPais), "");
    }
    Gerador.wCampo(tcStr, "#45", "Cep", 8, 8, 0, AgiliDigitos(e.CEP), "");
    Gerador.wGrupo("/Endereco");
  } else {
    Gerador.wGrupo("EnderecoExterior");
    Gerador.wCampo(tcStr, "", "Descricao", 1, 125, 0, e.Endereco, "");
    Gerador.wGrupo("Pais");
    Gerador.wCampo(tcStr, "", "CodigoPaisBacen", 4, 4, 1, std::to_string(e.CodigoPais), "");
    Gerador.wCampo(tcStr, "", "Descricao", 0, 300, 0, e.xPais, "");
    Gerador.wGrupo("/Pais");
    Gerador.wGrupo("/EnderecoExterior");
  }

  if (!contato.Telefone.empty() || !contato.Email.empty()) {
    Gerador.wGrupo("Contato");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, v1 ? 14 : 11, 0, AgiliDigitos(contato.Telefone), "");
    Gerador.wCampo(tcStr, "#47", "Email", 1, v1 ? 300 : 120, 0, contato.Email, "");
    Gerador.wGrupo("/Contato");
    Gerador.wCampo(tcStr, "", "InscricaoEstadual", 1, v1 ? 20 : 15, 0, tomador.IdentificacaoTomador.InscricaoEstadual,
                   "");
  }
  Gerador.wGrupo("/DadosTomador");
}

void TNFSeW_Agili::GerarIntermediario() {
  const TIdentificacaoIntermediarioServico& intermediario = NFSe->IntermediarioServico;
  if (intermediario.RazaoSocial.empty() && intermediario.CpfCnpj.empty()) return;
  Gerador.wGrupo("Intermediario");
  Gerador.wGrupo("IdentificacaoIntermediario");
  GerarCpfCnpj("#49", intermediario.CpfCnpj);
  Gerador.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, intermediario.InscricaoMunicipal, "");
  Gerador.wGrupo("/IdentificacaoIntermediario");
  Gerador.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, 0, intermediario.RazaoSocial, "");
  Gerador.wGrupo("/Intermediario");
}

void TNFSeW_Agili::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& obra = NFSe->ConstrucaoCivil;
  if (obra.CodigoObra.empty()) return;
  Gerador.wGrupo("ConstrucaoCivil");
  Gerador.wCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, obra.CodigoObra, "");
  Gerador.wCampo(tcStr, "#52", "Art", 1, 15, 1, obra.Art, "");
  Gerador.wGrupo("/ConstrucaoCivil");
}

// The activity element, named by the provider's municipality, then (2.00 with ve200) the CNAE.
void TNFSeW_Agili::GerarAtividade() {
  const TDadosServico& servico = NFSe->Servico;
  const char* nome = "CodigoAtividadeEconomica";
  if (FMunicipio == kAgiliMunicipioCnae1 || FMunicipio == kAgiliMunicipioCnae2) {
    nome = "CodigoCnaeAtividadeEconomica";
  } else if (FMunicipio == kAgiliMunicipioItemLei116 || FMunicipio == kAgiliMunicipioItemLei116b) {
    nome = "ItemLei116AtividadeEconomica";
  }

  if (!FMunicipioLido) {
    // Without the provider's municipality the element's name is unknown: it is written empty
    // under the common name, with an alert naming the code, and the document goes on.
    Gerador.wAlerta("", "CodigoMunicipio", "Código do município do prestador",
                    "Código do município do prestador inválido: \"" +
                        NFSe->PrestadorServico.Endereco.CodigoMunicipio + "\"");
    Gerador.wCampo(tcStr, "", nome, 0, 140, 1, "", "");
  } else {
    std::string atividade = servico.CodigoTributacaoMunicipio;
    if (atividade.empty()) atividade = Versao1() ? AgiliCnae(servico.CodigoCnae) : servico.CodigoCnae;
    Gerador.wCampo(tcStr, "", nome, 1, 140, 1, atividade, "");
  }

  if (VersaoNFSe == ve200 && FMunicipio != kAgiliMunicipioItemLei116) {
    Gerador.wCampo(tcStr, "#30", "CodigoCnae", 1, 15, 0, AgiliDigitos(servico.CodigoCnae), "");
  }
}

void TNFSeW_Agili::GerarValores() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  const bool v1 = Versao1();
  Gerador.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, AgiliValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "#14", "ValorDescontos", 1, 15, 1, AgiliValor(v.DescontoIncondicionado), "");
  Gerador.wCampo(tcDe2, "#15", "ValorPis", 1, 15, 1, AgiliValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, 1, AgiliValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "#17", "ValorInss", 1, 15, 1, AgiliValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "#18", v1 ? "ValorIrrf" : "ValorIr", 1, 15, 1, AgiliValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, 1, AgiliValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "#23", "ValorOutrasRetencoes", 1, 15, 1, AgiliValor(v.OutrasRetencoes), "");
  Gerador.wCampo(tcDe2, "#24", v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss", 1, 15, 0,
                 AgiliValor(v.BaseCalculo), "");
  Gerador.wCampo(tcDe2, "#25", v1 ? "AliquotaISSQN" : "Aliquota", 1, 5, 0, rtl::Variant(v.Aliquota), "");
  Gerador.wCampo(tcDe2, "#21", v1 ? "ValorISSQNCalculado" : "ValorIss", 1, 15, 0, AgiliValor(v.ValorIss), "");
  if (v1 && nota.OptanteSimplesNacional == snNao) {
    Gerador.wCampo(tcDe2, "#21", "ValorISSQNRecolher", 1, 15, 0, AgiliValor(v.ValorIss), "");
  }
  Gerador.wCampo(tcDe2, "", "ValorDeducaoConstCivil", 1, 15, 1, rtl::Variant(0.0), "");
  Gerador.wCampo(tcDe2, "", "ValorLiquido", 1, 15, 1, AgiliValor(v.ValorLiquidoNfse), "");
  if (v1) Gerador.wCampo(tcStr, "", "Observacao", 1, 4000, 0, nota.OutrasInformacoes, "");
}

void TNFSeW_Agili::GerarServicos() {
  const bool v1 = Versao1();
  const std::string cnae = AgiliCnae(NFSe->Servico.CodigoCnae);
  Gerador.wGrupo("ListaServico");
  for (const auto* itemPtr : NFSe->Servico.ItemServico) {
    const TItemServicoCollectionItem& item = *itemPtr;
    const std::string itemLei116 = AgiliItemLei116(item.CodLCServ);
    Gerador.wGrupo("DadosServico");
    Gerador.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1,
                   AgiliTrocarTodos(item.Discriminacao, ";", QuebradeLinha), "");
    if (v1) {
      if (FMunicipio != kAgiliMunicipioCnae1 && FMunicipio != kAgiliMunicipioCnae2 &&
          FMunicipio != kAgiliMunicipioItemLei116) {
        Gerador.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, cnae, "");
      }
      if (FMunicipio != kAgiliMunicipioCnae1 && FMunicipio != kAgiliMunicipioItemLei116) {
        Gerador.wCampo(tcStr, "#29", "ItemLei116", 1, 140, 1, itemLei116, "");
      }
      Gerador.wCampo(tcDe4, "#13", "Quantidade", 1, 17, 1, AgiliValor(item.Quantidade), "");
    } else {
      if (FMunicipio != kAgiliMunicipioItemLei116) {
        Gerador.wCampo(tcStr, "#29", "ItemLei116", 1, 15, 0, itemLei116, "");
      }
      Gerador.wCampo(tcDe2, "#13", "Quantidade", 1, 17, 1, AgiliValor(item.Quantidade), "");
    }
    Gerador.wCampo(tcDe2, "#13", "ValorServico", 1, 15, 1, AgiliValor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "#14", "ValorDesconto", 1, 15, 1, AgiliValor(item.DescontoIncondicionado), "");
    Gerador.wGrupo("/DadosServico");
  }
  Gerador.wGrupo("/ListaServico");
}

}  // namespace orvo::nfse_legacy
