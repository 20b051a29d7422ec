// receipts/comprovantes_bench.cpp — a long sale receipt: 200 items and 24 instalments in the
// standard model, from the form's creation to the PDF in memory, every band reading the
// receipt file as it prints.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/code_pages.h"
#include "receipts/comprovantes.h"

namespace orvo::receipts {
namespace {

std::string VendaLonga(int itens, int parcelas) {
  std::string t =
      "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
      "cnpj=12.345.678/0001-95\r\n[compra]\r\nSerNum=000123\r\nData=05/03/2024\r\nHora=14:07\r\nPlano=A PRAZO\r\n"
      "Vendedor=Ana\r\nSubTotal=19990,00\r\nDesconto=0\r\nTotal=19990,00\r\nTermo=1\r\nAssinatura=1\r\n"
      "[cliente]\r\nCodigo=77\r\nNome=Joao da Silva\r\nEnder=Rua das Flores, 100\r\nBairro=Centro\r\n";
  for (int i = 1; i <= itens; ++i)
    t += "[Prod" + std::to_string(1000 + i).substr(1) + "]\r\nCodigo=" + std::to_string(7891000 + i) +
         "\r\nDescricao=ARROZ BRANCO TIPO 1 PACOTE 5KG\r\nQtd=1,00\r\nPreco=99,95\r\nTotal=99,95\r\nDescQtd=" +
         (i % 10 == 0 ? "1" : "0") + "\r\nQtdTot=1,10\r\nQtdDesc=0,10\r\n";
  for (int i = 1; i <= parcelas; ++i)
    t += "[Fatura" + std::to_string(1000 + i).substr(1) + "]\r\nParcela=" + std::to_string(i) +
         "/24\r\nVencimento=05/04/2024\r\nValor=832,92\r\nForma=BOLETO\r\n";
  return t;
}

void Gravar(const std::filesystem::path& arquivo, const std::string& bytes) {
  std::ofstream(arquivo, std::ios::binary) << bytes;
}

void BM_SaleReceipt200ItemsToPdf(benchmark::State& state) {
  std::string modelo = (std::filesystem::temp_directory_path() / "orvo-bench-XXXXXX").string();
  if (::mkdtemp(modelo.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path dir = modelo;
  Gravar(dir / "COMPROVANTE.INI", rtl::Utf8ToCp1252(VendaLonga(200, 24)));
  Gravar(dir / "Vestrel_DFe.ini", "[Geral]\r\nbEmpCpe=1\r\n");
  TAmbienteComprovante ambiente;
  ambiente.PastaPrograma = dir.string() + "/";
  for (auto _ : state) {
    auto form = CriarFormulario<TfrmComprovantes>(ambiente);
    std::string pdf = form->Modelo40ColA.Prepare().ToPdf({});
    benchmark::DoNotOptimize(pdf);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaleReceipt200ItemsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::receipts
