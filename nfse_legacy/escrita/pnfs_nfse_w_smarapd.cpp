#include "nfse_legacy/escrita/pnfs_nfse_w_smarapd.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The taker's municipality code of a taker abroad, whose city is the one typed.
constexpr std::string_view kSmarapdMunicipioExterior = "9999999";
// The five federal taxes and the deductions are sized to two characters by the layout.
constexpr int16_t kSmarapdTamanhoImposto = 2;

rtl::Variant SmarapdValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }
rtl::Variant SmarapdData(TDateTime data) { return rtl::Variant::FromDateTime(data); }

std::string SmarapdDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

}  // namespace

std::string TNFSeW_SMARAPD::ObterNomeArquivo() { return SmarapdDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_SMARAPD::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.DecimalChar = U',';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  Atributo.clear();

  Gerador.wGrupo("tbnfd");
  nota.InfID.ID = SmarapdDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  // Only the root carries the prefix.
  Gerador.Prefixo.clear();
  Gerador.wGrupo("nfd");
  GerarRegistro();
  Gerador.wGrupo("/nfd");
  Gerador.Prefixo = Prefixo4;
  Gerador.wGrupo("/tbnfd");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_SMARAPD::GerarRegistro() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  const TDadosTransportadora& transportadora = nota.Transportadora;

  Gerador.wCampo(tcStr, "", "numeronfd", 1, 12, 1, "0", "");
  Gerador.wCampo(tcStr, "", "codseriedocumento", 1, 12, 1, nota.IdentificacaoRps.Serie, "");
  Gerador.wCampo(tcStr, "", "codnaturezaoperacao", 1, 12, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao), "");
  Gerador.wCampo(tcStr, "", "codigocidade", 1, 12, 1, "3", "");
  Gerador.wCampo(tcStr, "", "inscricaomunicipalemissor", 1, 11, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wCampo(tcDatVcto, "", "dataemissao", 1, 21, 1, SmarapdData(nota.DataEmissao), "");
  GerarTomador();
  Gerador.wCampo(tcStr, "", "observacao", 1, 500, 1, nota.OutrasInformacoes, "");
  GerarFaturas();
  GerarServicos();

  Gerador.wCampo(tcStr, "", "razaotransportadora", 1, 255, 1, transportadora.xNomeTrans, "");
  Gerador.wCampo(tcStr, "", "cpfcnpjtransportadora", 1, 20, 1, SmarapdDigitos(transportadora.xCpfCnpjTrans), "");
  Gerador.wCampo(tcStr, "", "enderecotransportadora", 1, 255, 1, transportadora.xEndTrans, "");
  // The freight payer of the transport data is not used: the layout always takes "2".
  Gerador.wCampo(tcStr, "", "tipofrete", 1, 255, 1, "2", "");
  Gerador.wCampo(tcStr, "", "quantidade", 1, 255, 1, "", "");
  Gerador.wCampo(tcStr, "", "especie", 1, 255, 1, "", "");
  Gerador.wCampo(tcStr, "", "pesoliquido", 1, 255, 1, "0", "");
  Gerador.wCampo(tcStr, "", "pesobruto", 1, 255, 1, "0", "");
  Gerador.wCampo(tcDe2, "", "pis", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "cofins", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "csll", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "irrf", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "inss", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorInss), "");
  Gerador.wCampo(tcStr, "", "descdeducoesconstrucao", 1, 500, 1, v.JustificativaDeducao, "");
  Gerador.wCampo(tcDe2, "", "totaldeducoesconstrucao", 1, kSmarapdTamanhoImposto, 1, SmarapdValor(v.ValorDeducoes),
                 "");
  // Taxed in the municipality unless the note says the tax is due to another one (nature 2): the
  // taker's city has nothing to do with it.
  const bool noMunicipio = nota.NaturezaOperacao != no2;
  Gerador.wCampo(tcStr, "", "tributadonomunicipio", 1, 5, 1, noMunicipio ? "true" : "false", "");
  Gerador.wCampo(tcStr, "", "numerort", 1, 2, 1, nota.IdentificacaoRps.Numero, "");
  Gerador.wCampo(tcStr, "", "codigoseriert", 1, 2, 1, "17", "");
  Gerador.wCampo(tcDatVcto, "", "dataemissaort", 1, 21, 1, SmarapdData(nota.DataEmissaoRps), "");
  if (!nota.Competencia.empty()) Gerador.wCampo(tcStr, "", "fatorgerador", 1, 21, 1, nota.Competencia, "");
}

void TNFSeW_SMARAPD::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TEndereco& e = tomador.Endereco;
  const std::string documento = SmarapdDigitos(tomador.IdentificacaoTomador.CpfCnpj);
  const bool exterior = e.CodigoMunicipio == kSmarapdMunicipioExterior;

  std::string cidade = e.xMunicipio;
  // Without a code the city typed; a code that is no number names no city: the RPS is refused,
  // never sent for another one.
  if (!exterior && !rtl::Trim(e.CodigoMunicipio).empty()) {
    int32_t codigo = 0;
    if (!rtl::TryStrToInt(rtl::Trim(e.CodigoMunicipio), codigo) || codigo <= 0)
      throw rtl::EConvertError("Código do município do tomador inválido: '" + e.CodigoMunicipio +
                               "' não é um código do IBGE");
    cidade = CodigoIBGEParaCidadeNFSe(codigo);  // "City/UF"
  }

  Gerador.wCampo(tcStr, "", "razaotomador", 1, 120, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "tppessoa", 1, 120, 1, exterior ? "O" : (documento.size() == 11 ? "F" : "J"), "");
  Gerador.wCampo(tcStr, "", "nomefantasiatomador", 1, 120, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "enderecotomador", 1, 50, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "numeroendereco", 1, 50, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "cidadetomador", 1, 50, 1, cidade, "");
  Gerador.wCampo(tcStr, "", "estadotomador", 1, 50, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "paistomador", 1, 50, 1, e.xPais, "");
  Gerador.wCampo(tcStr, "", "fonetomador", 1, 60, 1, tomador.Contato.Telefone, "");
  Gerador.wCampo(tcStr, "", "faxtomador", 1, 60, 1, "", "");
  Gerador.wCampo(tcStr, "", "ceptomador", 1, 8, 1, SmarapdDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "bairrotomador", 1, 50, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "emailtomador", 1, 60, 1, tomador.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "cpfcnpjtomador", 1, 14, 1, documento, "");
  Gerador.wCampo(tcStr, "", "inscricaoestadualtomador", 1, 14, 1,
                 SmarapdDigitos(tomador.IdentificacaoTomador.InscricaoEstadual), "");
  Gerador.wCampo(tcStr, "", "inscricaomunicipaltomador", 1, 14, 1,
                 SmarapdDigitos(tomador.IdentificacaoTomador.InscricaoMunicipal), "");
}

void TNFSeW_SMARAPD::GerarFaturas() {
  Gerador.wGrupo("tbfatura");
  for (const auto* parcelaPtr : NFSe->CondicaoPagamento.Parcelas) {
    const TParcelasCollectionItem& parcela = *parcelaPtr;
    Gerador.wGrupo("fatura");
    Gerador.wCampo(tcStr, "", "numfatura", 1, 12, 1, std::to_string(parcela.Parcela), "");
    Gerador.wCampo(tcDatVcto, "", "vencimentofatura", 1, 12, 1, SmarapdData(parcela.DataVencimento), "");
    Gerador.wCampo(tcDe2, "", "valorfatura", 1, 12, 1, SmarapdValor(parcela.Valor), "");
    Gerador.wGrupo("/fatura");
  }
  Gerador.wGrupo("/tbfatura");
}

void TNFSeW_SMARAPD::GerarServicos() {
  // Every service carries the note's withholding.
  const char* retido = NFSe->Servico.Valores.IssRetido == stRetencao ? "true" : "false";
  Gerador.wGrupo("tbservico");
  for (const auto* itemPtr : NFSe->Servico.ItemServico) {
    const TItemServicoCollectionItem& item = *itemPtr;
    Gerador.wGrupo("servico");
    Gerador.wCampo(tcDe2, "", "quantidade", 1, 15, 1, SmarapdValor(item.Quantidade), "");
    Gerador.wCampo(tcStr, "", "descricao", 1, 255, 1, item.Descricao, "");
    Gerador.wCampo(tcStr, "", "codatividade", 1, 20, 1, item.CodLCServ, "");
    Gerador.wCampo(tcDe2, "", "valorunitario", 1, 15, 1, SmarapdValor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "", "aliquota", 1, 15, 1, rtl::Variant(item.Aliquota), "");
    Gerador.wCampo(tcStr, "", "impostoretido", 1, 5, 1, retido, "");
    Gerador.wGrupo("/servico");
  }
  Gerador.wGrupo("/tbservico");
}

}  // namespace orvo::nfse_legacy
