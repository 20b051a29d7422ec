// nfse/providers/eiss/nfse_w_eiss.cpp — writing the eISS note.
#include "nfse/providers/eiss/nfse_w_eiss.h"

#include <memory>

#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/providers/bauhaus/nfse_w_bauhaus.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

bool TNFSeW_eISS::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  FConteudoTxt.Clear();
  using foundation::TOrvoJSONArray;
  using foundation::TOrvoJSONObject;
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  uint16_t ano = 0, mes = 0, dia = 0;
  if (n.DataEmissao > 0) rtl::DecodeDate(n.DataEmissao, ano, mes, dia);

  auto nota = std::make_unique<TOrvoJSONObject>();
  nota->AddPair("MesPrestacao", int32_t{mes}, true);
  nota->AddPair("AnoPrestacao", int32_t{ano}, true);
  nota->AddPair("CodigoServico", n.Servico.ItemListaServico, true);
  nota->AddPair("CodigoIbgeMunicipioPrestacao", InteiroJson("CodigoIbgeMunicipioPrestacao", n.Prestador.Endereco.CodigoMunicipio), true);
  nota->AddPair("Vencimento", n.DataEmissao > 0 ? foundation::DataParaTexto(n.DataEmissao, "DD/MM/YYYY") : "", true);
  nota->AddPair("ForaDoMunicipio", n.Prestador.Endereco.CodigoMunicipio != t.Endereco.CodigoMunicipio);
  for (const auto& [nome, valor] :
       {std::pair{"Valor", v.ValorServicos}, std::pair{"ValorDeducao", v.ValorDeducoes},
        std::pair{"ValorDescontoCondicional", v.DescontoCondicionado},
        std::pair{"ValorDescontoIncondicional", v.DescontoIncondicionado}, std::pair{"ValorPis", v.ValorPis},
        std::pair{"ValorCofins", v.ValorCofins}, std::pair{"ValorIrrf", v.ValorIr}, std::pair{"ValorInss", v.ValorInss},
        std::pair{"ValorCsll", v.ValorCsll}, std::pair{"ValorOutrasRetencoes", v.OutrasRetencoes},
        std::pair{"Aliquota", v.Aliquota}})
    nota->AddPairGeneralNumber(nome, valor);
  nota->AddPair("Tributacao", Owner().TributacaoToStr(n.Servico.Tributacao), true);
  nota->AddPair("PercentualIbpt", int32_t{0}, true);
  nota->AddPair("Observacoes", n.OutrasInformacoes, true);
  nota->AddPair("PaisPrestacao", n.Servico.CodigoPais, true);
  nota->AddPair("CodigoArt", n.ConstrucaoCivil.Art, true);
  nota->AddPair("MatriculaCei", n.ConstrucaoCivil.nCei, true);
  nota->AddPair("Correlacao", n.IdentificacaoRps.Numero, true);

  auto tomador = std::make_unique<TOrvoJSONObject>();
  tomador->AddPair("Ccm", t.IdentificacaoTomador.InscricaoMunicipal, true);
  auto documento = std::make_unique<TOrvoJSONObject>();
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  documento->AddPair("Tipo", tipo == TTipoPessoa::tpPF ? "1" : tipo == TTipoPessoa::tpPJforaPais ? "3" : "2", true);
  documento->AddPair("Valor", t.IdentificacaoTomador.CpfCnpj, true);
  tomador->AddPair("Documento", std::move(documento));
  tomador->AddPair("Nome", t.RazaoSocial, true);
  tomador->AddPair("RgIe", t.IdentificacaoTomador.InscricaoEstadual, true);
  tomador->AddPair("Telefone", t.Contato.Telefone, true);
  tomador->AddPair("Email", t.Contato.Email, true);
  auto endereco = std::make_unique<TOrvoJSONObject>();
  endereco->AddPair("Logradouro", t.Endereco.Endereco, true);
  endereco->AddPair("Numero", t.Endereco.Numero, true);
  endereco->AddPair("Complemento", t.Endereco.Complemento, true);
  endereco->AddPair("Bairro", t.Endereco.Bairro, true);
  endereco->AddPair("Cep", InteiroJson("Tomador.Endereco.Cep", t.Endereco.CEP, true), true);
  endereco->AddPair("Cidade", t.Endereco.xMunicipio, true);
  endereco->AddPair("Estado", t.Endereco.UF, true);
  endereco->AddPair("Pais", t.Endereco.xPais, true);
  tomador->AddPair("Endereco", std::move(endereco));
  nota->AddPair("Tomador", std::move(tomador));
  nota->AddPair("TomadorPais", t.Endereco.xPais, true);

  auto itens = std::make_unique<TOrvoJSONArray>();
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *n.Servico.ItemServico.Items(i);
    auto o = std::make_unique<TOrvoJSONObject>();
    o->AddPairGeneralNumber("Quantidade", item.Quantidade);
    o->AddPairGeneralNumber("ValorUnitario", item.ValorUnitario);
    o->AddPair("Descricao", item.Descricao, true);
    itens->AddElementJSON(std::move(o));
  }
  nota->AddPair("Itens", std::move(itens), true);

  TOrvoJSONObject raiz;
  raiz.AddPair("NotaFiscal", std::move(nota));
  FConteudoTxt.Add(foundation::RemoverAcentuacao(raiz.ToJSON()));
  return true;
}

}  // namespace orvo::nfse
