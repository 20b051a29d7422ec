// nfse_legacy/danfse/pnfs_danfse_bench.cpp — the older component's portrait DANFSe written as a PDF
// file, the way a note's ImprimirPDF makes it: a one-page note with its free-text description, and
// a note of 100 service items printed as the detailed table (several pages).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"

namespace {

using namespace orvo::nfse_legacy;

// A note with every block of the portrait form filled.
void DanfseBenchNota(TNFSe& n) {
  n.Numero = "88";
  n.IdentificacaoRps.Numero = "55";
  n.IdentificacaoRps.Serie = "K";
  n.CodigoVerificacao = "AB12CD34";
  n.DataEmissao = orvo::rtl::EncodeDateTime(2023, 11, 30, 14, 35, 20, 0);
  n.Competencia = "2023-11-30";
  n.Link = "http://nfse.joinville.sc.gov.br/consulta?n=88&c=AB12CD34";
  n.OutrasInformacoes = "Pedido 4411;Entrega em 3 dias";
  TDadosPrestador& p = n.PrestadorServico;
  p.RazaoSocial = "Oficina Vestrel Serviços Ltda";
  p.IdentificacaoPrestador.Cnpj = "12345678000195";
  p.Endereco.Endereco = "Rua das Palmeiras";
  p.Endereco.Numero = "120";
  p.Endereco.Bairro = "Centro";
  p.Endereco.CEP = "89201000";
  p.Endereco.xMunicipio = "Joinville/SC";
  n.Tomador.RazaoSocial = "Padaria Pão Quente Ltda";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
  n.Servico.Discriminacao = "Manutenção preventiva do forno industrial;Troca de resistências";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.xItemListaServico = "Lubrificação, limpeza, lustração, revisão, carga e recarga";
  n.Servico.CodigoMunicipio = "4209102";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.ValorLiquidoNfse = 1500;
}

struct DanfseBenchAmbiente {
  DanfseBenchAmbiente() {
    char modelo[] = "/tmp/danfse-bench-XXXXXX";
    pasta = mkdtemp(modelo);
    danfse.SetOrvoNFSe(&nfse);
    danfse.SetPathPDF(pasta);
    danfse.ImprimeCanhoto = true;
  }
  ~DanfseBenchAmbiente() { std::filesystem::remove_all(pasta); }
  std::string pasta;
  TOrvoNFSe nfse;
  TOrvoNFSeDANFSeRL danfse;
};

void BM_DanfseLegadoPdfUmaPagina(benchmark::State& state) {
  DanfseBenchAmbiente a;
  TNFSe& nota = a.nfse.NotasFiscais().Add().NFSe();
  DanfseBenchNota(nota);
  for (auto _ : state) a.danfse.ImprimirDANFSePDF(&nota);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(a.danfse.ArquivoPDF()));
}
BENCHMARK(BM_DanfseLegadoPdfUmaPagina)->Unit(benchmark::kMillisecond);

void BM_DanfseLegadoPdfCemItens(benchmark::State& state) {
  DanfseBenchAmbiente a;
  a.danfse.DetalharServico = true;
  TNFSe& nota = a.nfse.NotasFiscais().Add().NFSe();
  DanfseBenchNota(nota);
  for (int i = 0; i < 100; ++i) {
    TItemServicoCollectionItem& item = *nota.Servico.ItemServico.Add();
    item.Descricao = "Peça de reposição número " + std::to_string(i + 1);
    item.Quantidade = i + 1;
    item.ValorUnitario = 12.5;
    item.ValorTotal = (i + 1) * 12.5;
  }
  for (auto _ : state) a.danfse.ImprimirDANFSePDF(&nota);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(a.danfse.ArquivoPDF()));
}
BENCHMARK(BM_DanfseLegadoPdfCemItens)->Unit(benchmark::kMillisecond);

}  // namespace
