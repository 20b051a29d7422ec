#include "nfse_legacy/escrita/pnfs_nfse_w_giap.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The taker's municipality code of a taker abroad, whose city is the one typed.
constexpr std::string_view kGiapMunicipioExterior = "9999999";

// The eight tax amounts: sized like the layout's other amounts, so an ordinary amount raises no
// size alert.
constexpr int16_t kGiapTamanhoValor = 15;

rtl::Variant GiapValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string GiapDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

std::string GiapTrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

}  // namespace

std::string TNFSeW_Giap::ObterNomeArquivo() { return GiapDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Giap::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.DecimalChar = U'.';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  Atributo.clear();

  Gerador.wGrupo("notaFiscal");
  nota.InfID.ID = GiapDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  GerarDadosPrestador();
  GerarDadosServico();
  GerarDadosTomador();
  GerarDetalheServico();
  Gerador.wGrupo("/notaFiscal");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_Giap::GerarDadosPrestador() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("dadosPrestador");
  Gerador.wCampo(tcDatVcto, "", "dataEmissao", 1, 21, 1, rtl::Variant::FromDateTime(nota.DataEmissaoRps), "");
  Gerador.wCampo(tcStr, "", "im", 1, 11, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "numeroRps", 1, 11, 1, nota.IdentificacaoRps.Numero, "");
  // A note already issued also carries its number, check code and link.
  if (!rtl::Trim(nota.Numero).empty()) Gerador.wCampo(tcStr, "", "numeroNota", 1, 11, 1, nota.Numero, "");
  if (!rtl::Trim(nota.CodigoVerificacao).empty()) {
    Gerador.wCampo(tcStr, "", "codigoVerificacao", 1, 11, 1, nota.CodigoVerificacao, "");
  }
  if (!rtl::Trim(nota.Link).empty()) Gerador.wCampo(tcStr, "", "link", 1, 11, 1, nota.Link, "");
  Gerador.wGrupo("/dadosPrestador");
}

void TNFSeW_Giap::GerarDadosServico() {
  const TEndereco& e = NFSe->PrestadorServico.Endereco;
  Gerador.wGrupo("dadosServico");
  Gerador.wCampo(tcStr, "", "bairro", 1, 25, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cep", 1, 9, 1, GiapDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "cidade", 1, 30, 1, e.xMunicipio, "");
  Gerador.wCampo(tcStr, "", "complemento", 1, 30, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "logradouro", 1, 50, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "numero", 1, 10, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "pais", 1, 9, 1, e.xPais, "");
  Gerador.wCampo(tcStr, "", "uf", 1, 2, 1, e.UF, "");
  Gerador.wGrupo("/dadosServico");
}

void TNFSeW_Giap::GerarDadosTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TEndereco& e = tomador.Endereco;
  std::string cidade = e.xMunicipio;
  if (e.CodigoMunicipio != kGiapMunicipioExterior) {
    int32_t codigo = 0;
    if (!rtl::TryStrToInt(e.CodigoMunicipio, codigo)) codigo = 0;
    cidade = CodigoIBGEParaCidadeNFSe(codigo);  // "City/UF"
  }
  const std::string documento = GiapDigitos(tomador.IdentificacaoTomador.CpfCnpj);

  Gerador.wGrupo("dadosTomador");
  Gerador.wCampo(tcStr, "", "bairro", 1, 50, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cep", 1, 9, 1, GiapDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "cidade", 1, 50, 1, cidade, "");
  Gerador.wCampo(tcStr, "", "complemento", 1, 60, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "documento", 1, 14, 1, documento, "");
  Gerador.wCampo(tcStr, "", "email", 1, 60, 1, tomador.Contato.Email, "");
  // Only a taker with a state registration has it: Giap's service refuses an empty one.
  Gerador.wCampo(tcStr, "", "ie", 1, 14, 0, GiapDigitos(tomador.IdentificacaoTomador.InscricaoEstadual), "");
  // Its municipal registration, only where the taker has one (the form's [tom] IM).
  Gerador.wCampo(tcStr, "", "im", 1, 20, 0, rtl::Trim(tomador.IdentificacaoTomador.InscricaoMunicipal), "");
  Gerador.wCampo(tcStr, "", "logradouro", 1, 50, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nomeTomador", 1, 120, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "numero", 1, 50, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "pais", 1, 50, 1, e.xPais, "");
  Gerador.wCampo(tcStr, "", "tipoDoc", 1, 120, 1, documento.size() == 11 ? "F" : "J", "");
  Gerador.wCampo(tcStr, "", "uf", 1, 50, 1, e.UF, "");
  Gerador.wGrupo("/dadosTomador");
}

void TNFSeW_Giap::GerarDetalheServico() {
  const TDadosServico& servico = NFSe->Servico;
  const TValores& v = servico.Valores;
  Gerador.wGrupo("detalheServico");
  Gerador.wCampo(tcDe2, "", "cofins", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "csll", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "deducaoMaterial", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe2, "", "descontoIncondicional", 1, kGiapTamanhoValor, 1,
                 GiapValor(v.DescontoIncondicionado), "");
  Gerador.wCampo(tcDe2, "", "inss", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "ir", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorIr), "");
  // Whether the taker withholds the ISS, as Giap's one-character code ("1" withheld, "0" not): an
  // amount here ("0.00") is refused by Giap's service, which reads the field as that code.
  Gerador.wCampo(tcStr, "", "issRetido", 1, 1, 1, v.IssRetido == stRetencao ? "1" : "0", "");
  // One item, from the note's service (the item list is not written).
  Gerador.wGrupo("item");
  Gerador.wCampo(tcDe2, "", "aliquota", 1, 15, 1, rtl::Variant(v.Aliquota), "");
  Gerador.wCampo(tcStr, "", "cnae", 1, 8, 1, GiapDigitos(servico.CodigoCnae), "");
  Gerador.wCampo(tcStr, "", "codigo", 1, 4, 1, GiapDigitos(servico.ItemListaServico), "");
  Gerador.wCampo(tcStr, "", "descricao", 1, 4000, 1, GiapTrocarTodos(servico.Discriminacao, ";", QuebradeLinha), "");
  Gerador.wCampo(tcDe2, "", "valor", 1, 15, 1, GiapValor(v.ValorServicos), "");
  Gerador.wGrupo("/item");
  Gerador.wCampo(tcStr, "", "obs", 1, 4000, 1, NFSe->OutrasInformacoes, "");
  Gerador.wCampo(tcDe2, "", "pisPasep", 1, kGiapTamanhoValor, 1, GiapValor(v.ValorPis), "");
  Gerador.wGrupo("/detalheServico");
}

}  // namespace orvo::nfse_legacy
