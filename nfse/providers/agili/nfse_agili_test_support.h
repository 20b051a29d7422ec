// nfse/providers/agili/nfse_agili_test_support.h — what the Agili tests share: a filled note and
// the layout's schema made loadable.
//
// The published schema does not compile in libxml2: one element's type names its QName padded with
// blanks (" tcIdentificacaoProfissionalParceiro "). It also predates the IBS/CBS amounts the layout
// now carries in every declaration ("ValorIBS", "AliquotaIBS", "ValorCBS", "AliquotaCBS",
// "ValorBaseIBSeCBS", after "ValorOutrasRetencoes"). The tests validate against a copy made at test
// time from the shared file with exactly these two changes: the QName trimmed and the five amounts
// declared (type tsValor, optional) in their place. Nothing else of the schema changes.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

inline std::filesystem::path EsquemaAgiliPublicado() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "nfse_v_1.00.xsd";
}

// The published schema's text with one occurrence of ADe replaced by APara (a failure when absent).
inline void TrocarNoEsquemaAgili(std::string& ATexto, const std::string& ADe, const std::string& APara) {
  const size_t p = ATexto.find(ADe);
  if (p == std::string::npos) throw std::runtime_error("Agili schema without: " + ADe);
  ATexto.replace(p, ADe.size(), APara);
}

// The loadable copy of the schema written as APasta/"nfse_v_1.00.xsd" (the folder made); its path.
inline std::filesystem::path EsquemaAgiliCorrigido(const std::filesystem::path& APasta) {
  std::ifstream in(EsquemaAgiliPublicado(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string texto = ss.str();
  TrocarNoEsquemaAgili(texto, "type=\" tcIdentificacaoProfissionalParceiro \"",
                       "type=\"tcIdentificacaoProfissionalParceiro\"");
  const std::string outras = "<xsd:element name=\"ValorOutrasRetencoes\" type=\"tsValor\" minOccurs=\"0\" maxOccurs=\"1\" />";
  std::string ibscbs = outras;
  for (const char* nome : {"ValorIBS", "AliquotaIBS", "ValorCBS", "AliquotaCBS", "ValorBaseIBSeCBS"})
    ibscbs += std::string("<xsd:element name=\"") + nome + "\" type=\"tsValor\" minOccurs=\"0\" maxOccurs=\"1\" />";
  TrocarNoEsquemaAgili(texto, outras, ibscbs);
  std::filesystem::create_directories(APasta);
  const std::filesystem::path destino = APasta / "nfse_v_1.00.xsd";
  std::ofstream(destino, std::ios::binary) << texto;
  return destino;
}

// A note of RPS `rps`: a company issuer and taker in Cuiabá, withheld ISS, two items with their
// CNAE and service codes, the IBS/CBS rates on the first.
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
