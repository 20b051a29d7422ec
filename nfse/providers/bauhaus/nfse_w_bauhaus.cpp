// nfse/providers/bauhaus/nfse_w_bauhaus.cpp — writing the Bauhaus RPS.
#include "nfse/providers/bauhaus/nfse_w_bauhaus.h"

#include <memory>
#include <stdexcept>

#include "foundation/json.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

int64_t InteiroJson(const char* ACampo, const std::string& ATexto, bool ACep) {
  const std::string texto = ACep ? foundation::FiltrarDigitos(ATexto) : rtl::Trim(ATexto);
  if (texto.empty()) return 0;
  int64_t v = 0;
  if (!rtl::TryStrToInt64(texto, v))
    throw std::runtime_error(std::string("O campo ") + ACampo + " deve ser um número: \"" + ATexto + "\"");
  return v;
}

bool TNFSeW_Bauhaus::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  FConteudoTxt.Clear();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;

  auto dados = std::make_unique<TOrvoJSONObject>();
  dados->AddPair("MunicipioPrestacao", InteiroJson("MunicipioPrestacao", n.Servico.CodigoMunicipio), true);
  dados->AddPair("NaturezaOperacao", InteiroJson("NaturezaOperacao", NaturezaOperacaoParaStr(n.NaturezaOperacao)), true);
  dados->AddPair("IssRetido", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N", true);
  dados->AddPair("Observacoes", n.OutrasInformacoes, true);

  auto atividade = std::make_unique<TOrvoJSONObject>();
  atividade->AddPair("Codigo", InteiroJson("Atividade.Codigo", n.Servico.CodigoTributacaoMunicipio), true);
  atividade->AddPair("CodigoCnae", n.Servico.CodigoCnae, true);
  atividade->AddPair("CodigoLc116", n.Servico.ItemListaServico, true);
  dados->AddPair("Atividade", std::move(atividade));

  auto prestador = std::make_unique<TOrvoJSONObject>();
  prestador->AddPair("InscricaoMunicipal",
                     foundation::FiltrarDigitos(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal), true);
  dados->AddPair("Prestador", std::move(prestador));

  auto tomador = std::make_unique<TOrvoJSONObject>();
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  tomador->AddPair("TipoPessoa", tipo == TTipoPessoa::tpPF ? "F" : tipo == TTipoPessoa::tpPJforaPais ? "E" : "J", true);
  tomador->AddPair("NrDocumento", t.IdentificacaoTomador.CpfCnpj, true);
  tomador->AddPair("RazaoSocial", t.RazaoSocial, true);
  auto endereco = std::make_unique<TOrvoJSONObject>();
  endereco->AddPair("Logradouro", t.Endereco.Endereco, true);
  endereco->AddPair("Numero", t.Endereco.Numero, true);
  endereco->AddPair("Complemento", t.Endereco.Complemento, true);
  endereco->AddPair("Bairro", t.Endereco.Bairro, true);
  endereco->AddPair("Municipio", InteiroJson("Tomador.Endereco.Municipio", t.Endereco.CodigoMunicipio), true);
  endereco->AddPair("Cep", InteiroJson("Tomador.Endereco.Cep", t.Endereco.CEP, true), true);
  tomador->AddPair("Endereco", std::move(endereco));
  auto contato = std::make_unique<TOrvoJSONObject>();
  contato->AddPair("Telefone", t.Contato.Telefone, true);
  contato->AddPair("Email", t.Contato.Email, true);
  tomador->AddPair("Contato", std::move(contato));
  dados->AddPair("Tomador", std::move(tomador));

  auto rps = std::make_unique<TOrvoJSONObject>();
  rps->AddPair("Numero", InteiroJson("Rps.Numero", n.IdentificacaoRps.Numero), true);
  rps->AddPair("Serie", InteiroJson("Rps.Serie", n.IdentificacaoRps.Serie), true);
  rps->AddPair("Tipo", int32_t{1}, true);
  rps->AddPairISODate("DataEmissao", n.DataEmissao, true);
  dados->AddPair("Rps", std::move(rps));

  auto servicos = std::make_unique<TOrvoJSONArray>();
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(i);
    auto o = std::make_unique<TOrvoJSONObject>();
    o->AddPair("Unidade", item.Unidade, true);
    o->AddPairGeneralNumber("Quantidade", item.Quantidade);
    o->AddPair("Descricao", item.Descricao, true);
    o->AddPairGeneralNumber("ValorUnitario", item.ValorUnitario);
    servicos->AddElementJSON(std::move(o));
  }
  dados->AddPair("Servicos", std::move(servicos), true);

  auto valores = std::make_unique<TOrvoJSONObject>();
  const auto numero = [&](const char* nome, double valor) { valores->AddPairGeneralNumber(nome, valor); };
  numero("ValorServicos", v.ValorServicos);
  numero("ValorDeducoes", v.ValorDeducoes);
  valores->AddPair("ValorOutrasDeducoes", int32_t{0}, true);
  numero("ValorPis", v.ValorPis);
  numero("ValorCofins", v.ValorCofins);
  numero("ValorInss", v.ValorInss);
  numero("ValorIr", v.ValorIr);
  numero("ValorCsll", v.ValorCsll);
  numero("OutrasRetencoes", v.OutrasRetencoes);
  numero("DescontoIncondicionado", v.DescontoIncondicionado);
  numero("DescontoCondicionado", v.DescontoCondicionado);
  numero("BaseCalculo", v.BaseCalculo);
  numero("Aliquota", v.Aliquota);
  numero("ValorIss", v.ValorIss);
  numero("ValorLiquidoNota", v.ValorLiquidoNfse);
  numero("ValorTotalTributos", v.ValorTotalTributos);
  numero("ValorCredito", n.ValorCredito);
  numero("ValorTotalNota", v.ValorLiquidoNfse);
  dados->AddPair("Valores", std::move(valores));

  TOrvoJSONObject raiz;
  raiz.AddPair("DadosNota", std::move(dados));
  FConteudoTxt.Add(raiz.ToJSON());
  return true;
}

}  // namespace orvo::nfse
