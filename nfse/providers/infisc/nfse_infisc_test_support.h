// nfse/providers/infisc/nfse_infisc_test_support.h — an Infisc note of the tests and the layout
// driven through the component's Infisc provider: a provider in Caxias do Sul (RS), a company
// taker in Porto Alegre, a construction site, a carrier, two expenses, three installments and two
// service items, the first with its own ISS and every federal withholding, the second with
// substitute ISS.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "foundation/util_xmlhtml.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

inline void PreencherNotaInfisc(TNFSe& n) {
  n.Numero = "7";
  n.cNFSe = 89;
  n.ModeloNFSe = "55";
  n.SeriePrestacao = "b";
  n.DataEmissao = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 35, 0, 0);
  n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 4);
  n.IdentificacaoRps.Numero = "5";
  n.IdentificacaoRps.Serie = "1";
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.Producao = TnfseSimNao::snNao;
  n.Canhoto = TnfseCanhoto::tcRodape;
  n.EmpreitadaGlobal = TEmpreitadaGlobal::EgConstrucaoCivil;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroPresumido;
  n.infAdicAT = TnfseSimNao::snSim;
  n.OutrasInformacoes = "Pedido 55, entrega na obra";
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = "12345678000195";
  p.IdentificacaoPrestador.InscricaoMunicipal = "44556";
  p.IdentificacaoPrestador.InscricaoEstadual = "0290001122";
  p.RazaoSocial = "Servicos Serranos Ltda";
  p.NomeFantasia = "Serranos";
  p.Contato.Telefone = "5432001000";
  p.Contato.Email = "fiscal@serranos.com.br";
  p.Endereco.Endereco = "Rua Sinimbu";
  p.Endereco.Numero = "1200";
  p.Endereco.Bairro = "Centro";
  p.Endereco.CodigoMunicipio = "4305108";
  p.Endereco.xMunicipio = "Caxias do Sul";
  p.Endereco.UF = "RS";
  p.Endereco.CEP = "95020000";
  p.Endereco.CodigoPais = 1058;
  p.Endereco.xPais = "Brasil";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "98765432000198";
  t.IdentificacaoTomador.InscricaoMunicipal = "7788";
  t.RazaoSocial = "Cliente Gaucho SA";
  t.Contato.Email = "compras@gaucho.com.br";
  t.Contato.Telefone = "5133334444";
  t.Endereco.Endereco = "Avenida Ipiranga";
  t.Endereco.Numero = "500";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.Bairro = "Azenha";
  t.Endereco.CodigoMunicipio = "4314902";
  t.Endereco.xMunicipio = "Porto Alegre";
  t.Endereco.UF = "RS";
  t.Endereco.CEP = "90160000";
  TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  obra.Endereco.Endereco = "Rua da Obra";
  obra.Endereco.Complemento = "Lote 3";
  obra.Endereco.Numero = "10";
  obra.Endereco.Bairro = "Exposicao";
  obra.Endereco.CEP = "95084000";
  obra.Endereco.CodigoMunicipio = "4305108";
  obra.Endereco.xMunicipio = "Caxias do Sul";
  obra.Endereco.UF = "RS";
  obra.Endereco.CodigoPais = 1058;
  obra.Endereco.xPais = "Brasil";
  obra.Art = "ART123";
  TDadosTransportadora& tr = n.Transportadora;
  tr.xNomeTrans = "Transportes Serra";
  tr.xCpfCnpjTrans = "11222333000181";
  tr.xInscEstTrans = "0290003344";
  tr.xPlacaTrans = "IAB1234";
  tr.xEndTrans = "Rodovia RS 122";
  tr.cMunTrans = 4305108;
  tr.xMunTrans = "Caxias do Sul";
  tr.xUFTrans = "RS";
  tr.cPaisTrans = 1058;
  tr.xPaisTrans = "Brasil";
  tr.vTipoFreteTrans = TnfseFrete::tfTomador;
  for (const auto& [numero, descricao, valor] :
       {std::tuple{"1", "Frete da obra", 120.0}, std::tuple{"2", "Hospedagem", 80.5}}) {
    TDespesaCollectionItem& d = *n.Despesa.New();
    d.nItemDesp = numero;
    d.xDesp = descricao;
    d.dDesp = rtl::EncodeDate(2024, 3, 1);
    d.vDesp = valor;
  }
  for (int i = 1; i <= 3; ++i) {
    TParcelasCollectionItem& parcela = *n.CondicaoPagamento.Parcelas.New();
    parcela.Parcela = std::to_string(i);
    parcela.DataVencimento = rtl::EncodeDate(2024, 3 + i, 5);
    parcela.Valor = 300;
  }
  TValores& v = n.Servico.Valores;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.ValorServicos = 1000;
  v.ValorLiquidoNfse = 900;
  v.ValorIr = 15;
  v.ValorPis = 6.5;
  v.ValorCofins = 30;
  v.ValorCsll = 10;
  v.ValorInss = 38.5;
  v.totalAproxTrib = 135.4;
  n.Servico.CodigoMunicipio = "4305108";
  n.Servico.MunicipioIncidencia = 4305108;
  n.Servico.CodigoNBS = "115021000";
  TItemServicoCollectionItem& a = *n.Servico.ItemServico.New();
  a.CodServ = "14";
  a.CodLCServ = "7";
  a.Descricao = "Reforma";
  a.ItemListaServico = "7.02";
  a.Quantidade = 1;
  a.ValorUnitario = 700.1234;
  a.ValorTotal = 700;
  a.BaseCalculo = 700;
  a.Aliquota = 3;
  a.ValorISS = 21;
  a.ValorINSS = 38.5;
  a.ValorBCINSS = 350;
  a.AliqRetINSS = 11;
  a.ValorIRRF = 15;
  a.ValorBCRetIRRF = 1000;
  a.AliqRetIRRF = 1.5;
  a.ValorPIS = 6.5;
  a.ValorBCPIS = 1000;
  a.AliqRetPIS = 0.65;
  a.ValorCOFINS = 30;
  a.ValorBCCOFINS = 1000;
  a.AliqRetCOFINS = 3;
  a.ValorCSLL = 10;
  a.ValorBCCSLL = 1000;
  a.AliqRetCSLL = 1;
  a.totalAproxTribServ = 94.5;
  TItemServicoCollectionItem& b = *n.Servico.ItemServico.New();
  b.CodServ = "15";
  b.CodLCServ = "7";
  b.Descricao = "Pintura";
  b.Quantidade = 2;
  b.ValorUnitario = 150;
  b.ValorTotal = 300;
  b.BaseCalculo = 300;
  b.Aliquota = 3;
  b.ValorISS = 0;
  b.AliqISSST = 3;
  b.ValorISSST = 9;
  b.totalAproxTribServ = 40.9;
}

// The layout written and read through the component's Infisc provider of the version, for a
// municipality of the provider (Caxias do Sul, so its name and state are known).
class LeiauteInfisc : public ::testing::Test {
 protected:
  IOrvoNFSeXProvider& Provedor(TVersaoNFSe AVersao) {
    nfse.Configuracoes().Arquivos().Salvar = false;
    // A table of its own: the built-in one sends Infisc's municipalities to its own API.
    const std::filesystem::path tabela = pasta.path() / "municipios.ini";
    std::ofstream(tabela, std::ios::binary) << "[Infisc]\r\nVersao=1.00\r\n[4305108]\r\nNome=Caxias do Sul\r\nUF=RS\r\n"
                                               "Provedor=Infisc\r\n";
    nfse.Configuracoes().Arquivos().SetIniServicos(tabela.string());
    nfse.Configuracoes().Geral().SetCodigoMunicipio(4305108);
    nfse.SetProvedor(TnfseProvedor::proInfisc, AVersao);
    return *nfse.Provider();
  }
  // The note's document (without declaration) in the version; the writer's alerts in `alertas`.
  std::string Escrever(TNFSe& ANota, TVersaoNFSe AVersao) {
    std::string xml;
    alertas.clear();
    Provedor(AVersao).GerarXml(ANota, xml, alertas);
    std::string doc = foundation::TirarPrologoXml(xml);
    while (!doc.empty() && (doc.back() == '\n' || doc.back() == '\r')) doc.pop_back();
    return doc;
  }
  // The document read into the note by the provider's reader (the 1.01 provider's unless told).
  void LerDocumento(const std::string& ADocumento, TNFSe& ANota, TVersaoNFSe AVersao = TVersaoNFSe::ve101) {
    TtpXML tipo{};
    std::string tratado;
    Provedor(AVersao).LerXML(ADocumento, ANota, tipo, tratado);
  }
  std::string AlertasSemFim() const {
    std::string a = alertas;
    for (size_t p = a.find("\r\n"); p != std::string::npos; p = a.find("\r\n", p)) a.erase(p, 1);
    while (!a.empty() && (a.back() == '\n' || a.back() == '\r')) a.pop_back();
    return a;
  }
  static std::string Golden(const std::string& ANome) {
    return testing::ReadFileBytes(testing::SourceDir() / "nfse/providers/infisc/testdata" / ANome);
  }

  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  std::string alertas;
};

}  // namespace orvo::nfse::teste
