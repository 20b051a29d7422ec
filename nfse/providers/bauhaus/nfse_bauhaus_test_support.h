// nfse/providers/bauhaus/nfse_bauhaus_test_support.h — a Bauhaus note of the tests (a company
// taker of Redenção/PA with one service item, series "1"), and the settings check the JSON REST
// providers share.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "nfse/config/nfse_parametros_provedor.h"

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

inline void PreencherNotaBauhaus(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OutrasInformacoes = "Pedido 55";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "98.765-4";
  n.Servico.CodigoMunicipio = "1506138";
  n.Servico.CodigoTributacaoMunicipio = "107";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorIss = 30;
  n.Servico.Valores.BaseCalculo = 1500;
  n.Servico.Valores.ValorLiquidoNfse = 1500;
  n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "1506138";
  n.Tomador.Endereco.CEP = "68550000";
  n.Tomador.Contato.Telefone = "9433330000";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
  item->Unidade = "UN";
  item->Descricao = "Suporte tecnico";
  item->Quantidade = 1;
  item->ValorUnitario = 1500;
  item->ValorTotal = 1500;
}

// The settings the JSON REST providers share: no certificate, every saved file as JSON, no
// follow-up NFS-e query.
inline void ConferirConfiguracaoJsonRest(const TConfigGeral& g) {
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_FALSE(g.ConsultaNFSe);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_EQ(g.Layout, TLayout::loProprio);
  for (TFormatoArq f : {g.FormatoArqEnvio, g.FormatoArqRetorno, g.FormatoArqEnvioSoap, g.FormatoArqRetornoSoap,
                        g.FormatoArqRecibo, g.FormatoArqNota})
    EXPECT_EQ(f, TFormatoArq::tfaJson);
}

}  // namespace orvo::nfse::teste
