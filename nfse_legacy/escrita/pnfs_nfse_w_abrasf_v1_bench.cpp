// nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1_bench.cpp — writing one ABRASF 1.00 RPS of 50 service
// items (the provider that writes the items), as the note list does before signing.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

void BM_GerarXmlAbrasfV1Com50Itens(benchmark::State& state) {
  TNFSe nota;
  nota.IdentificacaoRps.Numero = "12345";
  nota.IdentificacaoRps.Serie = "A1";
  nota.DataEmissao = rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0);
  nota.Servico.Valores.ValorServicos = 1000;
  nota.Servico.Valores.Aliquota = 5;
  nota.Servico.ItemListaServico = "01.07";
  nota.Servico.Discriminacao = "Manutenção de sistemas;Suporte mensal";
  nota.Servico.CodigoMunicipio = "3550308";
  nota.Prestador.Cnpj = "11222333000181";
  nota.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  nota.Tomador.RazaoSocial = "Tomador de Servicos Ltda";
  for (int i = 0; i < 50; ++i) {
    TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
    item->Descricao = "Servico de manutencao de equipamentos " + std::to_string(i);
    item->Quantidade = 2;
    item->ValorUnitario = 150.25;
  }
  TNFSeW facade(&nota);
  facade.SetLayOutXML(loABRASFv1);
  TNFSeWClass& w = facade.NFSeWClass();
  w.Provedor = proSimplISS;
  w.URL = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
  w.Identificador = "id";
  for (auto _ : state) {
    benchmark::DoNotOptimize(facade.GerarXml());
    benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.data());
  }
}
BENCHMARK(BM_GerarXmlAbrasfV1Com50Itens);

}  // namespace
}  // namespace orvo::nfse_legacy
