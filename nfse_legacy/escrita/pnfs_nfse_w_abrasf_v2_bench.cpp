// nfse_legacy/escrita/pnfs_nfse_w_abrasf_v2_bench.cpp — writing one ABRASF 2.0x RPS whose service
// list holds 50 items (the provider that writes one service group per item), as the note list
// does before signing.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

void BM_GerarXmlAbrasfV2Com50Servicos(benchmark::State& state) {
  TNFSe nota;
  nota.IdentificacaoRps.Numero = "12345";
  nota.IdentificacaoRps.Serie = "A1";
  nota.DataEmissao = rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0);
  nota.Competencia = "01/03/2026";
  nota.Servico.ItemListaServico = "01.07";
  nota.Servico.CodigoMunicipio = "3550308";
  nota.Prestador.Cnpj = "11222333000181";
  nota.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  nota.Tomador.RazaoSocial = "Tomador de Servicos Ltda";
  nota.Tomador.Endereco.UF = "SP";
  for (int i = 0; i < 50; ++i) {
    TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
    item->Discriminacao = "Diaria de hospedagem;quarto " + std::to_string(i);
    item->ValorServicos = 150.25;
    item->Aliquota = 5;
    item->BaseCalculo = 150.25;
  }
  TNFSeW facade(&nota);
  facade.SetLayOutXML(loABRASFv2);
  TNFSeWClass& w = facade.NFSeWClass();
  w.Provedor = proSystemPro;
  w.URL = "http://www.abrasf.org.br/nfse.xsd";
  w.Identificador = "Id";
  for (auto _ : state) {
    benchmark::DoNotOptimize(facade.GerarXml());
    benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.data());
  }
}
BENCHMARK(BM_GerarXmlAbrasfV2Com50Servicos);

}  // namespace
}  // namespace orvo::nfse_legacy
