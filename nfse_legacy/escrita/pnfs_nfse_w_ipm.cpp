#include "nfse_legacy/escrita/pnfs_nfse_w_ipm.h"

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// IPM's payment codes (its own order: the term payment before the payment on presentation).
inline constexpr auto kIpmCondicaoPagamento = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseCondicaoPagamento>(
    "TnfseCondicaoPagamento", {{cpAVista, "1"},
                               {cpAPrazo, "2"},
                               {cpNaApresentacao, "3"},
                               {cpCartaoDebito, "4"},
                               {cpCartaoCredito, "5"}}); });

// IPM's tax situation of a service by its withholding.
inline constexpr auto kIpmSituacaoTributaria = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoTributaria>(
    "TnfseSituacaoTributaria", {{stNormal, "0"}, {stRetencao, "1"}, {stSubstituicao, "2"}}); });

rtl::Variant IpmValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string IpmDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

// IPM names municipalities by their TOM code: an IBGE code (seven digits) is written as its TOM
// code, a code already in four digits as it stands.
std::string IpmCidade(const std::string& codigo) {
  if (codigo.size() != 7 || IpmDigitos(codigo) != codigo) return codigo;
  const std::string tom = CodigoIBGEParaTOMNFSe(std::stoi(codigo));
  return tom.empty() ? codigo : tom;
}

}  // namespace

std::string TNFSeW_IPM::ObterNomeArquivo() { return IpmDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_IPM::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  nota.InfID.ID = nota.IdentificacaoRps.Numero;
  Gerador.Opcoes.DecimalChar = U',';
  Gerador.Prefixo.clear();

  // The identifier carries the caller's RPS number: escaped, so it never ends the attribute. An
  // attribute without a name would make the document malformed: none is written then.
  if (rtl::Trim(Identificador).empty()) {
    Gerador.wAlerta("", "nfse", "Identificador",
                    "Identificador não informado na configuração do provedor: a raiz segue sem o atributo");
    Gerador.wGrupo("nfse");
  } else {
    Gerador.wGrupo("nfse " + Identificador + "=\"" + foundation::TraduzirEntidadesXml(nota.InfID.ID) + "\"");
  }

  if (nota.Producao == snNao) Gerador.wCampo(tcStr, "", "nfse_teste", 1, 1, 1, "1", "1");
  GerarRps();
  GerarValoresNota();
  GerarPrestador();
  GerarTomador();
  GerarItens();
  if (nota.Status == srNormal) GerarFormaPagamento();
  Gerador.wGrupo("/nfse");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_IPM::GerarRps() {
  const TNFSe& nota = *NFSe;
  // Only an RPS number that reads as a positive integer gives the group.
  int32_t numero = 0;
  if (!rtl::TryStrToInt(nota.IdentificacaoRps.Numero, numero) || numero <= 0) return;
  Gerador.wGrupo("rps");
  Gerador.wCampo(tcStr, "", "nro_recibo_provisorio", 1, 12, 1, nota.IdentificacaoRps.Numero, "Numero do RPS");
  Gerador.wCampo(tcStr, "", "serie_recibo_provisorio", 1, 2, 1, nota.IdentificacaoRps.Serie, "Serie do RPS");
  Gerador.wCampo(tcStr, "", "data_emissao_recibo_provisorio", 1, 10, 1,
                 foundation::DataHoraParaTexto(nota.DataEmissaoRps, "dd/mm/yyyy"), "Data de emissão");
  Gerador.wCampo(tcStr, "", "hora_emissao_recibo_provisorio", 1, 8, 1,
                 foundation::DataHoraParaTexto(nota.DataEmissaoRps, "hh:nn:ss"), "Hora de emissão");
  Gerador.wGrupo("/rps");
}

void TNFSeW_IPM::GerarValoresNota() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  Gerador.wGrupo("nf");
  if (nota.Status == srCancelado) {
    Gerador.wCampo(tcStr, "", "situacao", 1, 1, 1, "C", "");
    Gerador.wCampo(tcStr, "", "numero", 0, 9, 1, nota.Numero, "");
  }
  Gerador.wCampo(tcDe2, "", "valor_total", 1, 15, 1, IpmValor(v.ValorServicos), "Valor do Serviço");
  Gerador.wCampo(tcDe2, "", "valor_desconto", 1, 15, 0, IpmValor(v.DescontoIncondicionado), "Valor do desconto");
  Gerador.wCampo(tcDe2, "", "valor_ir", 1, 15, 0, IpmValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "valor_inss", 1, 15, 0, IpmValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "valor_contribuicao_social", 1, 15, 0, IpmValor(v.ValorCsll), "");
  // "valor_rps" is always zero, so it is never written.
  Gerador.wCampo(tcDe2, "", "valor_pis", 1, 15, 0, IpmValor(v.ValorPis), "Valor do PIS");
  Gerador.wCampo(tcDe2, "", "valor_cofins", 1, 15, 0, IpmValor(v.ValorCofins), "Valor do COFINS");
  Gerador.wCampo(tcStr, "", "observacao", 1, 1000, 0, nota.OutrasInformacoes, "Outras Informações");
  Gerador.wGrupo("/nf");
}

void TNFSeW_IPM::GerarPrestador() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("prestador");
  Gerador.wCampo(tcStr, "", "cpfcnpj", 11, 14, 1, IpmDigitos(nota.Prestador.Cnpj), "CNPJ(MF)");
  Gerador.wCampo(tcStr, "", "cidade", 1, 9, 1, IpmCidade(nota.PrestadorServico.Endereco.CodigoMunicipio), "");
  Gerador.wGrupo("/prestador");
}

void TNFSeW_IPM::GerarTomador() {
  const TNFSe& nota = *NFSe;
  const TDadosTomador& tomador = nota.Tomador;
  const TIdentificacaoTomador& id = tomador.IdentificacaoTomador;
  const TEndereco& e = tomador.Endereco;
  const std::string estrangeiro = rtl::Trim(id.DocTomadorEstrangeiro);
  const bool exterior = !estrangeiro.empty();
  const std::string documento = IpmDigitos(id.CpfCnpj);

  std::string tipo = "E";
  if (!exterior) {
    tipo = rtl::Trim(id.Tipo);
    if (tipo.empty()) tipo = documento.size() == 14 ? "J" : "F";
  }

  Gerador.wGrupo("tomador");
  if (nota.Status != srCancelado) {
    Gerador.wCampo(tcStr, "", "endereco_informado", 1, 1, 0, e.EnderecoInformado ? "S" : "N", "");
  }
  if (exterior) Gerador.wCampo(tcStr, "", "identificador", 1, 20, 1, estrangeiro, "");
  Gerador.wCampo(tcStr, "", "tipo", 1, 1, 1, tipo, "");
  if (exterior) {
    Gerador.wCampo(tcStr, "", "estado", 1, 100, 1, e.UF, "");
    Gerador.wCampo(tcStr, "", "pais", 1, 100, 1, e.xPais, "");
  }
  Gerador.wCampo(tcStr, "", "cpfcnpj", 1, 14, 1, documento, "CNPJ(MF)");
  Gerador.wCampo(tcStr, "", "ie", 0, 16, 1, IpmDigitos(id.InscricaoEstadual), "Inscrição Estadual");
  Gerador.wCampo(tcStr, "", "nome_razao_social", 1, 100, 1, tomador.RazaoSocial, "Razão Social ou Nome");
  Gerador.wCampo(tcStr, "", "sobrenome_nome_fantasia", 0, 100, 1, "", "");
  Gerador.wCampo(tcStr, "", "logradouro", 1, 70, 0, e.Endereco, "Logradouro");
  Gerador.wCampo(tcStr, "", "email", 1, 100, 0, tomador.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "numero_residencia", 1, 8, 0, e.Numero, "Número");
  Gerador.wCampo(tcStr, "", "complemento", 0, 50, 0, e.Complemento, "Complemento (Endereço)");
  Gerador.wCampo(tcStr, "", "bairro", 0, 30, 0, e.Bairro, "Bairro");
  Gerador.wCampo(tcStr, "", "cidade", 1, 9, 0, IpmCidade(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "cep", 1, 8, 0, IpmDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "ddd_fone_comercial", 0, 3, 0, tomador.Contato.DDD, "DDD");
  Gerador.wCampo(tcStr, "", "fone_comercial", 0, 9, 0, tomador.Contato.Telefone, "");
  Gerador.wGrupo("/tomador");
}

void TNFSeW_IPM::GerarItens() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  const TValores& v = servico.Valores;
  // Whether the tax is due to the provider's municipality, as IPM's own documents write it ("S" or
  // "N"): the flag given (IPM's older "1"/"0" as those), else "N" for a note taxed in another
  // municipality (nature 2) or a service rendered in another one, "S" otherwise.
  std::string tributa = rtl::Trim(servico.CodigoTributacaoMunicipio);
  if (tributa == "1") tributa = "S";
  if (tributa == "0") tributa = "N";
  if (tributa.empty()) {
    const bool outro_local = servico.MunicipioIncidencia > 0 &&
                             nota.PrestadorServico.Endereco.CodigoMunicipio != std::to_string(servico.MunicipioIncidencia);
    tributa = nota.NaturezaOperacao == no2 || outro_local ? "N" : "S";
  }
  // IPM's tax situation of the item: "0" taxed in full, "1" taxed with the ISS withheld by the
  // taker, "2" under tax substitution.
  const std::string situacao = kIpmSituacaoTributaria.Codigo(v.IssRetido);
  const bool comIssRetido = v.ValorIssRetido > Currency();

  Gerador.wGrupo("itens");
  for (const auto* itemPtr : servico.ItemServico) {
    const TItemServicoCollectionItem& item = *itemPtr;
    Gerador.wGrupo("lista");
    Gerador.wCampo(tcStr, "", "tributa_municipio_prestador", 1, 1, 1, tributa, "");
    Gerador.wCampo(tcStr, "", "codigo_local_prestacao_servico", 1, 9, 1, IpmCidade(servico.CodigoMunicipio), "");
    Gerador.wCampo(tcStr, "", "unidade_codigo", 1, 9, 0, UnidadeNFSeParaTexto(item.TipoUnidade), "");
    Gerador.wCampo(tcDe3, "", "unidade_quantidade", 1, 15, 0, IpmValor(item.Quantidade), "");
    Gerador.wCampo(tcDe6, "", "unidade_valor_unitario", 1, 30, 0, IpmValor(item.ValorUnitario), "");
    Gerador.wCampo(tcStr, "", "codigo_item_lista_servico", 1, 9, 1, IpmDigitos(item.ItemListaServico), "");
    Gerador.wCampo(tcStr, "", "descritivo", 1, 1000, 1, item.Descricao.empty() ? servico.Discriminacao : item.Descricao,
                   "");
    Gerador.wCampo(tcDe4, "", "aliquota_item_lista_servico", 1, 15, 1,
                   rtl::Variant(item.Aliquota != 0 ? item.Aliquota : v.Aliquota), "");
    Gerador.wCampo(tcStr, "", "situacao_tributaria", 1, 4, 1, situacao, "");
    Gerador.wCampo(tcDe2, "", "valor_tributavel", 1, 15, 1, IpmValor(item.ValorServicos), "");
    Gerador.wCampo(tcDe2, "", "valor_deducao", 1, 15, 0, IpmValor(item.ValorDeducoes), "");
    Gerador.wCampo(tcDe4, "", "valor_issrf", 1, 15, 0, IpmValor(comIssRetido ? item.ValorIss : Currency()),
                   "Valor do Imposto sobre Serviço");
    Gerador.wGrupo("/lista");
  }
  Gerador.wGrupo("/itens");
}

void TNFSeW_IPM::GerarFormaPagamento() {
  const TCondicaoPagamento& condicao = NFSe->CondicaoPagamento;
  Gerador.wGrupo("forma_pagamento");
  Gerador.wCampo(tcStr, "", "tipo_pagamento", 1, 9, 1, kIpmCondicaoPagamento.Codigo(condicao.Condicao), "");
  if (condicao.QtdParcela > 0) {
    // The instalments written are those of the list; the count only decides whether there are any.
    Gerador.wGrupo("parcelas");
    for (const auto* parcelaPtr : condicao.Parcelas) {
      const TParcelasCollectionItem& parcela = *parcelaPtr;
      Gerador.wGrupo("parcela");
      Gerador.wCampo(tcInt, "#55", "numero", 1, 3, 1, rtl::Variant(parcela.Parcela), "");
      Gerador.wCampo(tcDatVcto, "#55", "data_vencimento", 10, 10, 1, rtl::Variant::FromDateTime(parcela.DataVencimento),
                     "");
      Gerador.wCampo(tcDe2, "#55", "valor", 1, 18, 1, IpmValor(parcela.Valor), "");
      Gerador.wGrupo("/parcela");
    }
    Gerador.wGrupo("/parcelas");
  }
  Gerador.wGrupo("/forma_pagamento");
}

}  // namespace orvo::nfse_legacy
