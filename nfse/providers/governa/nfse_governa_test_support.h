// nfse/providers/governa/nfse_governa_test_support.h — a Governa note of the tests: a taker in
// Uberlândia, one service with two items, the collection regime left unset unless a test sets it.
#pragma once
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

inline void PreencherNotaGoverna(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.CodigoVerificacao = "CV" + rps;
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.Competencia = rtl::EncodeDate(2026, 11, 1);
  n.TipoRecolhimento = "A";
  n.OutrasInformacoes = "Pedido 55";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0012345";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "4455";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.Endereco = "Rua das Flores 10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.xMunicipio = "Uberlandia";
  n.Tomador.Endereco.UF = "MG";
  n.Tomador.Endereco.CEP = "38400000";
  n.Tomador.Endereco.CodigoMunicipio = "3170206";
  n.Tomador.Contato.Telefone = "3432100000";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Servico.CodigoTributacaoMunicipio = "0107";
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorDeducoes = 2750.25;
  n.Servico.Valores.ValorServicos = 1500;
  for (const auto& [descricao, valor] : {std::pair{"Suporte tecnico", 1000.0}, std::pair{"Treinamento", 500.0}}) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->Descricao = descricao;
    item->Quantidade = 1;
    item->ValorUnitario = valor;
    item->ValorTotal = valor;
  }
}

}  // namespace orvo::nfse::teste
