// nfse/providers/webfisco/nfse_webfisco_test_support.h — a WebFisco note of the tests: a company in
// Barra Bonita (3505302), optant of the Simples Nacional, to a company taker in Brazil, with two
// instalments and four service items, PIS/COFINS situation "01".
#pragma once
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

inline void PreencherNotaWebFisco(TNFSe& n, const std::string& rps = "123") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.Endereco.CodigoMunicipio = "3505302";
  n.Prestador.ValorReceitaBruta = 120000;
  n.Prestador.Anexo = "III";
  n.Prestador.DataInicioAtividade = rtl::EncodeDate(2020, 3, 1);
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "12345678000195";
  t.IdentificacaoTomador.InscricaoEstadual = "123456789";
  t.IdentificacaoTomador.InscricaoMunicipal = "4455";
  t.RazaoSocial = "Cliente A & B";
  t.Endereco.Endereco = "Rua das Flores";
  t.Endereco.Numero = "10";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3505302";
  t.Endereco.xMunicipio = "Barra Bonita";
  t.Endereco.UF = "SP";
  t.Endereco.CEP = "17340-000";
  t.Endereco.xPais = "Brasil";
  t.Contato.Telefone = "1436410000";
  t.Contato.Email = "cliente@exemplo.com.br";
  for (const auto& [numero, mes] : {std::pair{"1", 1}, std::pair{"2", 2}}) {
    TParcelasCollectionItem* p = n.CondicaoPagamento.Parcelas.New();
    p->Parcela = numero;
    p->DataVencimento = rtl::EncodeDate(2027, mes, 14);
    p->Valor = 500;
  }
  struct Item {
    const char* codigo;
    const char* descricao;
    double aliquota, unitario;
  };
  for (const Item& i : {Item{"01.07", "Suporte tecnico", 2, 400}, Item{"01.08", "Hospedagem", 2, 300},
                        Item{"17.01", "Consultoria", 3, 200}, Item{"17.02", "Digitacao", 3, 100}}) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->ItemListaServico = i.codigo;
    item->Descricao = i.descricao;
    item->Aliquota = i.aliquota;
    item->ValorUnitario = i.unitario;
    item->Quantidade = 1;
  }
  TDadosServico& s = n.Servico;
  s.ItemListaServico = "01.07";
  s.CodigoMunicipio = "3505302";
  s.MunicipioIncidencia = 3505302;
  s.CodigoNBS = "115021000";
  s.cClassTrib = "000001";
  s.xPais = "BR";
  TValores& v = s.Valores;
  v.ValorServicos = 1000;
  v.ValorIss = 20;
  v.Aliquota = 2;
  v.DescontoIncondicionado = 10;
  v.CSTPis = TCSTPis::cstPis01;
  v.BaseCalculoPisCofins = 1000;
  v.AliquotaPis = 0.65;
  v.ValorPis = 6.5;
  v.AliquotaCofins = 3;
  v.ValorCofins = 30;
  v.totTrib.pTotTribFed = 7.5;
  v.totTrib.pTotTribMun = 3;
}

}  // namespace orvo::nfse::teste
