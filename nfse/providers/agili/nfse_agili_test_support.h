// nfse/providers/agili/nfse_agili_test_support.h — what the Agili tests share: a filled note and
// the layout's schema.
//
// The published schema does not compile in libxml2: one element's type names its QName padded with
// blanks (" tcIdentificacaoProfissionalParceiro "). The shared data holds the corrected set beside it
// ("1.00-corrected", that one name trimmed, nothing else changed), which the program folder links
// and the tests validate against.
#pragma once
#include <filesystem>
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

inline std::filesystem::path EsquemaAgiliPublicado() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "nfse_v_1.00.xsd";
}

// The published schema with its one blank-padded type name mended.
inline std::filesystem::path EsquemaAgiliCorrigido() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "1.00-corrected" /
         "nfse_v_1.00.xsd";
}

// A note of RPS `rps`: a company issuer and taker in Cuiabá, withheld ISS, two items with their
// CNAE and service codes, the IBS/CBS rates on the first (which Agili's schema has no place for).
inline void PreencherNotaAgili(TNFSe& n, const std::string& rps = "NF-0031", const std::string& serie = "B") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = serie;
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.OptanteMEISimei = TnfseSimNao::snNao;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retEstimativa;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "4455";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.TipoLogradouro = "Rua";
  n.Tomador.Endereco.Endereco = "das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "5103403";
  n.Tomador.Endereco.xMunicipio = "Cuiaba";
  n.Tomador.Endereco.UF = "MT";
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.CEP = "78000-000";
  n.Tomador.Contato.Telefone = "(65) 3321-0000";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Servico.CodigoCnae = "6201-5/01";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoTributacaoMunicipio = "010701";
  n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  n.Servico.MunicipioIncidencia = 5103403;
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
  n.OutrasInformacoes = "Pedido 55";
  TValores& v = n.Servico.Valores;
  v.IssRetido = TnfseSituacaoTributaria::stRetencao;
  v.ValorServicos = 2000;
  v.ValorIss = 100;
  v.DescontoIncondicionado = 10;
  v.ValorPis = 13;
  v.ValorCofins = 60;
  v.BaseCalculo = 1990;
  v.Aliquota = 5;
  v.ValorLiquidoNfse = 1817;
  const struct {
    const char* descricao;
    const char* cnae;
    const char* codigo;
    double valor;
  } itens[] = {{"Suporte tecnico", "6201-5/01", "01.07", 1500}, {"Treinamento", "8599-6/03", "08.02", 500}};
  for (const auto& i : itens) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->Descricao = i.descricao;
    item->CodigoCnae = i.cnae;
    item->CodServ = i.codigo;
    item->Quantidade = 1;
    item->ValorUnitario = i.valor;
    item->ValorTotal = i.valor;
  }
  n.Servico.ItemServico.Items(0)->AliqIBS = 0.10;
  n.Servico.ItemServico.Items(0)->AliqCBS = 0.90;
}

}  // namespace orvo::nfse::teste
