// Reading through the reader frame: one NFS-e of 200 service items (recognition, the header, the
// cancellation and substitution searches over the whole text, once per note of a reply), an
// ABRASF 2.0x RPS of ten services, and the 50 notes of an ABRASF 2.0x query reply one by one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"

namespace {

using namespace orvo::nfse_legacy;

std::string NfseDeDuzentosItens() {
  std::string xml =
      "<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"nfse1\"><Numero>1</Numero>"
      "<CodigoVerificacao>ABC</CodigoVerificacao><DataEmissao>2023-11-02T10:00:00</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><ListaServicos>";
  for (int i = 0; i < 200; ++i) {
    xml += "<Servico><Valores><ValorServicos>10.00</ValorServicos><Aliquota>2</Aliquota></Valores>"
           "<ItemListaServico>01.01</ItemListaServico><Discriminacao>Item " +
           std::to_string(i) + "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>";
  }
  xml += "</ListaServicos></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse>";
  return xml;
}

void BM_LerXmlNfseDuzentosItens(benchmark::State& state) {
  const std::string xml = NfseDeDuzentosItens();
  for (auto _ : state) {
    TNFSe nota;
    TNFSeR leitor(nota);
    leitor.Provedor = proWebISSv2;
    leitor.Leitor.Arquivo = xml;
    benchmark::DoNotOptimize(leitor.LerXml());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LerXmlNfseDuzentosItens)->Unit(benchmark::kMicrosecond);

// An ABRASF 2.0x declaration with `servicos` services in its list (0: one plain service).
std::string DeclaracaoAbrasf2(int servicos, int numero) {
  std::string servico;
  const std::string um =
      "<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorPis>0.65</ValorPis><ValorIss>2.00</ValorIss>"
      "<Aliquota>2.00</Aliquota></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
      "<Discriminacao>Suporte</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
      "<ExigibilidadeISS>1</ExigibilidadeISS></Servico>";
  if (servicos == 0) {
    servico = um;
  } else {
    servico = "<ListaServicos>";
    for (int i = 0; i < servicos; ++i) servico += um;
    servico += "</ListaServicos>";
  }
  return "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + std::to_string(numero) +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2023-11-02</DataEmissao>"
         "<Status>1</Status></Rps><Competencia>2023-11-02</Competencia>" + servico +
         "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>1</InscricaoMunicipal>"
         "</Prestador><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
         "</IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Endereco>Rua A</Endereco>"
         "<Numero>1</Numero><Bairro>B</Bairro><CodigoMunicipio>3304557</CodigoMunicipio><Uf>RJ</Uf>"
         "<Cep>20000000</Cep></Endereco></TomadorServico><OptanteSimplesNacional>2</OptanteSimplesNacional>"
         "<IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico>";
}

bool LerUmTexto(const std::string& xml, TnfseProvedor provedor) {
  TNFSe nota;
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

void BM_LerRpsAbrasf2DezServicos(benchmark::State& state) {
  const std::string xml = "<Rps>" + DeclaracaoAbrasf2(10, 1) + "</Rps>";
  for (auto _ : state) benchmark::DoNotOptimize(LerUmTexto(xml, proWebISSv2));
}
BENCHMARK(BM_LerRpsAbrasf2DezServicos)->Unit(benchmark::kMicrosecond);

// The 50 notes of a query reply, each read by a reader of its own as the reply readers do.
void BM_LerCinquentaNfseAbrasf2(benchmark::State& state) {
  std::vector<std::string> notas;
  for (int i = 1; i <= 50; ++i) {
    notas.push_back("<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + std::to_string(i) + "\"><Numero>" +
                    std::to_string(i) + "</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
                    "<DataEmissao>2023-11-02T10:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo>"
                    "<ValorLiquidoNfse>99.35</ValorLiquidoNfse></ValoresNfse><PrestadorServico><RazaoSocial>P"
                    "</RazaoSocial><Endereco><Endereco>Av</Endereco><CodigoMunicipio>3550308</CodigoMunicipio>"
                    "<Uf>SP</Uf></Endereco></PrestadorServico><DeclaracaoPrestacaoServico>" +
                    DeclaracaoAbrasf2(0, i) + "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>");
  }
  for (auto _ : state) {
    for (const std::string& nota : notas) benchmark::DoNotOptimize(LerUmTexto(nota, proWebISSv2));
  }
}
BENCHMARK(BM_LerCinquentaNfseAbrasf2)->Unit(benchmark::kMicrosecond);

}  // namespace
