// nfse/providers/el/nfse_el_test_support.h — an EL note of the tests: provider and taker in
// Porto Velho, two service items, an intermediary and a replaced RPS.
#pragma once
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

inline void PreencherNotaEL(TNFSe& n, const std::string& rps, const std::string& serie = "B") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = serie;
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(10, 30, 5, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  n.StatusRps = TStatusRPS::srNormal;
  n.OutrasInformacoes = "Pedido 55 & cia";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Prestador.RazaoSocial = "Empresa de Teste Ltda";
  n.Prestador.NomeFantasia = "Teste";
  n.Prestador.Endereco.Endereco = "Avenida Sete de Setembro";
  n.Prestador.Endereco.Numero = "100";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.CodigoMunicipio = "1100205";
  n.Prestador.Endereco.xMunicipio = "Porto Velho";
  n.Prestador.Endereco.UF = "RO";
  n.Prestador.Endereco.CEP = "76801-000";
  n.Prestador.Contato.Telefone = "(69) 3222-0000";
  n.Prestador.Contato.Email = "fiscal@teste.com.br";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Complemento = "Sala 2";
  n.Tomador.Endereco.Bairro = "Olaria";
  n.Tomador.Endereco.CodigoMunicipio = "1100205";
  n.Tomador.Endereco.xMunicipio = "Porto Velho";
  n.Tomador.Endereco.UF = "RO";
  n.Tomador.Endereco.CEP = "76801-490";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Intermediario.RazaoSocial = "Intermediadora SA";
  n.Intermediario.Identificacao.CpfCnpj = "11444777000161";
  n.RpsSubstituido.Numero = "9875";
  n.RpsSubstituido.Serie = "B";
  n.Servico.CodigoMunicipio = "1100205";
  TValores& v = n.Servico.Valores;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.ValorServicos = 1500;
  v.ValorIss = 45;
  v.ValorLiquidoNfse = 1500;
  struct Item {
    const char* codigo;
    const char* descricao;
    double quantidade, unitario, iss;
  };
  for (const Item& i : {Item{"1.07", "Suporte tecnico", 2, 500, 30}, Item{"1.07", "Treinamento", 1, 500, 15}}) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->CodLCServ = i.codigo;
    item->CodServ = "0107";
    item->Descricao = i.descricao;
    item->Quantidade = i.quantidade;
    item->ValorUnitario = i.unitario;
    item->ValorTotal = i.quantidade * i.unitario;
    item->Aliquota = 3;
    item->ValorISS = i.iss;
  }
}

}  // namespace orvo::nfse::teste
