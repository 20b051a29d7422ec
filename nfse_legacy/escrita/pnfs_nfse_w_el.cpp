#include "nfse_legacy/escrita/pnfs_nfse_w_el.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

constexpr size_t kElTamanhoId = 15;

rtl::Variant ElValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string ElDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

// The city name of an address: the one typed, or else the IBGE table's name of its code in upper
// case without the "/UF" ending ("" when the code is no number or has no row).
std::string ElMunicipio(const TEndereco& endereco) {
  if (!rtl::Trim(endereco.xMunicipio).empty()) return endereco.xMunicipio;
  int32_t codigo = 0;
  if (!rtl::TryStrToInt(endereco.CodigoMunicipio, codigo)) codigo = 0;
  std::string cidade = CodigoIBGEParaCidadeNFSe(codigo);
  cidade.resize(cidade.size() > 3 ? cidade.size() - 3 : 0);
  return rtl::Utf8UpperCase(cidade);
}

// "2" for a document of more than 11 digits (a CNPJ), else "1".
const char* ElIndicacaoCpfCnpj(const std::string& digitos) { return digitos.size() > 11 ? "2" : "1"; }

}  // namespace

std::string TNFSeW_EL::ObterNomeArquivo() { return ElDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_EL::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  Gerador.wGrupo("Rps");
  const std::string id =
      std::string(kElTamanhoId, '0') + ElDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  nota.InfID.ID = id.substr(id.size() - kElTamanhoId);
  Identificador = "Id";

  Gerador.wCampo(tcStr, "#01", Identificador, 1, 15, 1, nota.InfID.ID, "");
  Gerador.wCampo(tcStr, "#02", "LocalPrestacao", 1, 1, 1, nota.NaturezaOperacao == no2 ? "1" : "2", "");
  // The ISS withheld by the taker: "1" yes, "2" no, as EL's yes/no codes (its ABRASF-derived "1|2")
  // and other systems' EL documents write a note without withholding.
  Gerador.wCampo(tcStr, "#03", "IssRetido", 1, 1, 1, nota.Servico.Valores.IssRetido == stNormal ? "2" : "1", "");
  Gerador.wCampo(tcDatHor, "#04", "DataEmissao", 19, 19, 1, rtl::Variant::FromDateTime(nota.DataEmissao),
                 "Data de emissão");
  GerarIdentificacaoRps();
  GerarDadosPrestador();
  GerarDadosTomador();
  GerarIntermediarioServico();
  GerarServicos();
  GerarValores();
  GerarRpsSubstituido();
  Gerador.wCampo(tcStr, "#90", "Observacao", 1, 255, 0, nota.OutrasInformacoes, "");
  Gerador.wCampo(tcStr, "#91", "Status", 1, 1, 1, StatusRPSNFSeParaTexto(nota.Status), "");
  Gerador.wCampo(tcStr, "#91", "CodigoMunicipioPrestacao", 7, 7, 0,
                 ElDigitos(nota.PrestadorServico.Endereco.CodigoMunicipio), "");
  Gerador.wGrupo("/Rps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_EL::GerarIdentificacaoRps() {
  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  Gerador.wGrupo("IdentificacaoRps");
  Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, ElDigitos(rps.Numero), "Numero do RPS");
  Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(rps.Tipo), "Tipo do RPS");
  Gerador.wGrupo("/IdentificacaoRps");
}

void TNFSeW_EL::GerarDadosPrestador() {
  const TNFSe& nota = *NFSe;
  const TDadosPrestador& prestador = nota.PrestadorServico;
  Gerador.wGrupo("DadosPrestador");
  Gerador.wGrupo("IdentificacaoPrestador");
  Gerador.wCampo(tcStr, "#10", "CpfCnpj", 11, 14, 1, ElDigitos(nota.Prestador.Cnpj), "");
  // The provider is always declared by CNPJ.
  Gerador.wCampo(tcStr, "#11", "IndicacaoCpfCnpj", 1, 1, 1, "2", "");
  Gerador.wCampo(tcStr, "#12", "InscricaoMunicipal", 1, 15, 0, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wGrupo("/IdentificacaoPrestador");
  Gerador.wCampo(tcStr, "#13", "RazaoSocial", 1, 115, 0, prestador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "#14", "NomeFantasia", 1, 115, 0, prestador.NomeFantasia, "");
  Gerador.wCampo(tcStr, "#15", "IncentivadorCultural", 1, 1, 1, SimNaoNFSeParaTexto(nota.IncentivadorCultural), "");
  Gerador.wCampo(tcStr, "#16", "OptanteSimplesNacional", 1, 1, 1, SimNaoNFSeParaTexto(nota.OptanteSimplesNacional),
                 "");
  Gerador.wCampo(tcStr, "#17", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao), "");
  Gerador.wCampo(tcStr, "#18", "RegimeEspecialTributacao", 1, 1, 0,
                 RegimeEspecialNFSeParaTexto(nota.RegimeEspecialTributacao), "");
  const TEndereco& e = prestador.Endereco;
  Gerador.wGrupo("Endereco");
  Gerador.wCampo(tcStr, "#19", "LogradouroTipo", 1, 125, 0, e.TipoLogradouro, "");
  Gerador.wCampo(tcStr, "#20", "Logradouro", 1, 125, 0, e.Endereco, "");
  Gerador.wCampo(tcStr, "#21", "LogradouroNumero", 1, 10, 0, e.Numero, "");
  Gerador.wCampo(tcStr, "#22", "LogradouroComplemento", 1, 60, 0, e.Complemento, "");
  Gerador.wCampo(tcStr, "#23", "Bairro", 1, 60, 0, e.Bairro, "");
  Gerador.wCampo(tcStr, "#24", "CodigoMunicipio", 7, 7, 0, ElDigitos(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "#25", "Municipio", 1, 100, 0, ElMunicipio(e), "");
  Gerador.wCampo(tcStr, "#26", "Uf", 2, 2, 0, e.UF, "");
  Gerador.wCampo(tcStr, "#27", "Cep", 8, 8, 0, ElDigitos(e.CEP), "");
  Gerador.wGrupo("/Endereco");
  Gerador.wGrupo("Contato");
  Gerador.wCampo(tcStr, "#28", "Telefone", 1, 11, 0, ElDigitos(prestador.Contato.Telefone), "");
  Gerador.wCampo(tcStr, "#29", "Email", 1, 80, 1, prestador.Contato.Email, "");
  Gerador.wGrupo("/Contato");
  Gerador.wGrupo("/DadosPrestador");
}

void TNFSeW_EL::GerarDadosTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const std::string documento = ElDigitos(tomador.IdentificacaoTomador.CpfCnpj);
  Gerador.wGrupo("DadosTomador");
  Gerador.wGrupo("IdentificacaoTomador");
  Gerador.wCampo(tcStr, "#34", "CpfCnpj", 11, 14, 1, documento, "");
  Gerador.wCampo(tcStr, "#35", "IndicacaoCpfCnpj", 1, 1, 1, ElIndicacaoCpfCnpj(documento), "");
  Gerador.wCampo(tcStr, "#36", "InscricaoMunicipal", 1, 15, 0, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "#37", "InscricaoEstadual", 1, 15, 0, tomador.IdentificacaoTomador.InscricaoEstadual, "");
  Gerador.wGrupo("/IdentificacaoTomador");
  Gerador.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, tomador.RazaoSocial, "");
  // The model has no trade name for the taker: the layout gets the company name again.
  Gerador.wCampo(tcStr, "#39", "NomeFantasia", 1, 115, 0, tomador.RazaoSocial, "");
  const TEndereco& e = tomador.Endereco;
  Gerador.wGrupo("Endereco");
  Gerador.wCampo(tcStr, "#40", "LogradouroTipo", 1, 125, 0, e.TipoLogradouro, "");
  Gerador.wCampo(tcStr, "#41", "Logradouro", 1, 125, 0, e.Endereco, "");
  Gerador.wCampo(tcStr, "#42", "LogradouroNumero", 1, 10, 0, e.Numero, "");
  Gerador.wCampo(tcStr, "#43", "LogradouroComplemento", 1, 60, 0, e.Complemento, "");
  Gerador.wCampo(tcStr, "#44", "Bairro", 1, 60, 0, e.Bairro, "");
  Gerador.wCampo(tcStr, "#45", "CodigoMunicipio", 7, 7, 0, ElDigitos(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "#46", "Municipio", 1, 100, 0, ElMunicipio(e), "");
  Gerador.wCampo(tcStr, "#47", "Uf", 2, 2, 0, e.UF, "");
  Gerador.wCampo(tcStr, "#48", "Cep", 8, 8, 0, ElDigitos(e.CEP), "");
  Gerador.wGrupo("/Endereco");
  Gerador.wGrupo("Contato");
  Gerador.wCampo(tcStr, "#49", "Telefone", 1, 11, 0, ElDigitos(tomador.Contato.Telefone), "");
  Gerador.wCampo(tcStr, "#50", "Email", 1, 80, 1, tomador.Contato.Email, "");
  Gerador.wGrupo("/Contato");
  Gerador.wGrupo("/DadosTomador");
}

void TNFSeW_EL::GerarIntermediarioServico() {
  const TIdentificacaoIntermediarioServico& intermediario = NFSe->IntermediarioServico;
  if (intermediario.RazaoSocial.empty() && intermediario.CpfCnpj.empty()) return;
  const std::string documento = ElDigitos(intermediario.CpfCnpj);
  Gerador.wGrupo("IntermediarioServico");
  Gerador.wCampo(tcStr, "#55", "RazaoSocial", 1, 115, 0, intermediario.RazaoSocial, "");
  Gerador.wCampo(tcStr, "#56", "CpfCnpj", 14, 14, 1, documento, "");
  Gerador.wCampo(tcStr, "#57", "IndicacaoCpfCnpj", 1, 1, 1, ElIndicacaoCpfCnpj(documento), "");
  Gerador.wCampo(tcStr, "#58", "InscricaoMunicipal", 1, 15, 0, intermediario.InscricaoMunicipal, "");
  Gerador.wGrupo("/IntermediarioServico");
}

void TNFSeW_EL::GerarServicos() {
  const TDadosServico& servico = NFSe->Servico;
  Gerador.wGrupo("Servicos");
  for (const auto* itemPtr : servico.ItemServico) {
    const auto& item = *itemPtr;
    Gerador.wGrupo("Servico");
    Gerador.wCampo(tcStr, "#59", "CodigoCnae", 1, 7, 0, servico.CodigoCnae, "");
    Gerador.wCampo(tcStr, "#60", "CodigoServico116", 1, 5, 1, item.CodLCServ, "");
    Gerador.wCampo(tcStr, "#61", "CodigoServicoMunicipal", 1, 20, 1, item.CodServ, "");
    Gerador.wCampo(tcDe4, "#62", "Quantidade", 1, 5, 1, ElValor(item.Quantidade), "");
    Gerador.wCampo(tcStr, "#63", "Unidade", 1, 20, 1, item.Unidade, "");
    Gerador.wCampo(tcStr, "#64", "Descricao", 1, 255, 1, item.Discriminacao, "");
    // The layout takes the rate as a fraction: 5 (%) is written 0.0500.
    Gerador.wCampo(tcDe4, "#65", "Aliquota", 1, 5, 1, rtl::Variant(item.Aliquota / 100), "");
    Gerador.wCampo(tcDe4, "#66", "ValorServico", 1, 15, 1, ElValor(item.ValorServicos), "");
    Gerador.wCampo(tcDe4, "#67", "ValorIssqn", 1, 15, 1, ElValor(item.ValorIss), "");
    Gerador.wCampo(tcDe2, "#68", "ValorDesconto", 1, 15, 0, ElValor(item.ValorDeducoes), "");
    Gerador.wGrupo("/Servico");
  }
  Gerador.wGrupo("/Servicos");
}

void TNFSeW_EL::GerarValores() {
  const TValores& v = NFSe->Servico.Valores;
  Gerador.wGrupo("Valores");
  Gerador.wCampo(tcDe2, "#70", "ValorServicos", 1, 15, 1, ElValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "#71", "ValorDeducoes", 1, 15, 0, ElValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe2, "#72", "ValorPis", 1, 15, 0, ElValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "#73", "ValorCofins", 1, 15, 0, ElValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "#74", "ValorInss", 1, 15, 0, ElValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "#75", "ValorIr", 1, 15, 0, ElValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "#76", "ValorCsll", 1, 15, 0, ElValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "#77", "ValorIss", 1, 15, 0, ElValor(v.ValorIss), "");
  Gerador.wCampo(tcDe2, "#78", "ValorOutrasRetencoes", 1, 5, 0, ElValor(v.OutrasRetencoes), "");
  Gerador.wCampo(tcDe2, "#79", "ValorLiquidoNfse", 1, 15, 0, ElValor(v.ValorLiquidoNfse), "");
  Gerador.wCampo(tcDe2, "#80", "ValorIssRetido", 1, 15, 0, ElValor(v.ValorIssRetido), "");
  Gerador.wCampo(tcDe2, "#81", "OutrosDescontos", 1, 15, 0, ElValor(v.OutrosDescontos), "");
  Gerador.wGrupo("/Valores");
}

void TNFSeW_EL::GerarRpsSubstituido() {
  const TIdentificacaoRps& rps = NFSe->RpsSubstituido;
  if (rps.Numero.empty()) return;
  Gerador.wGrupo("RpsSubstituido");
  Gerador.wCampo(tcStr, "#10", "Numero", 1, 15, 1, ElDigitos(rps.Numero), "Numero do RPS Substituido");
  Gerador.wCampo(tcStr, "#11", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS Substituido");
  Gerador.wCampo(tcStr, "#12", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(rps.Tipo), "Tipo do RPS Substituido");
  Gerador.wGrupo("/RpsSubstituido");
}

}  // namespace orvo::nfse_legacy
