// An RLZ month reply of 500 "nota" elements read into notes (parsed, every note read, stored and
// saved), beside the ABRASF 2.0x batch-query reply of 500 "CompNfse" read the same way. The notes
// are saved under /dev/shm (a memory file system), so the disk does not count. The RLZ reading
// should stay under 250 ms on one core. No service is called.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/rlz/nfse_provider_rlz.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

constexpr int kNotasRLZBench = 500;

// The plain ABRASF 2.0x layout; no service is called.
class TProvedorAbrasf2SemServicoRLZ : public teste::TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
};

// A folder of its own under /dev/shm, removed at the end.
class TPastaEmMemoriaRLZ {
 public:
  TPastaEmMemoriaRLZ() : FPasta(fs::path("/dev/shm") / ("orvo-rlz-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(FPasta);
  }
  ~TPastaEmMemoriaRLZ() {
    std::error_code e;
    fs::remove_all(FPasta, e);
  }
  const fs::path& Caminho() const { return FPasta; }

 private:
  fs::path FPasta;
};

void SalvarEm(TOrvoNFSeX& AComponente, const fs::path& APasta) {
  auto& c = AComponente.Configuracoes();
  c.Arquivos().Salvar = true;
  c.Geral().Salvar = true;
  c.Arquivos().SetPathSalvar(APasta.string());
  c.Arquivos().PathNFSe = (APasta / "notas").string();
}

std::string NotaRLZ(int numero) {
  const std::string n = std::to_string(numero);
  return "<nota><codigo>1</codigo><numero>" + n + "</numero><data>2023-11-20</data><serie>A</serie>"
         "<codigoverificacao>CV" + n + "</codigoverificacao><situacao>Emitida</situacao>"
         "<url>https://rlz.example/n?n=" + n + "&amp;amp;c=CV" + n + "</url><servicos><servico>"
         "<quantidade>1.500000</quantidade><atividade>Aula|Dia 2</atividade><valor>80.00</valor>"
         "<deducao>0.00</deducao><codigoservico>0801</codigoservico><aliquota>2.00</aliquota>"
         "<total>120.00</total></servico></servicos><prestador><endereco>Rua 1</endereco><cidade>3550308</cidade>"
         "<uf>SP</uf><nome>Oficina</nome><inscricao>12345</inscricao><cpfcnpj>06157250000116</cpfcnpj></prestador>"
         "<tomador><endereco>Rua 2</endereco><cidade>3304557</cidade><nome>Ana</nome>"
         "<cpfcnpj>11144477735</cpfcnpj></tomador></nota>";
}

std::string CompNfseAbrasf2(int numero) {
  const std::string n = std::to_string(numero);
  return "<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"N" + n + "\"><Numero>" + n +
         "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao><ValoresNfse><BaseCalculo>120.00"
         "</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.40</ValorIss></ValoresNfse><PrestadorServico>"
         "<IdentificacaoPrestador><CpfCnpj><Cnpj>06157250000116</Cnpj></CpfCnpj></IdentificacaoPrestador>"
         "<RazaoSocial>Oficina</RazaoSocial><Endereco><Endereco>Rua 1</Endereco><CodigoMunicipio>3550308"
         "</CodigoMunicipio><Uf>SP</Uf></Endereco></PrestadorServico><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + n +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-14</DataEmissao>"
         "<Status>1</Status></Rps><Servico><Valores><ValorServicos>120.00</ValorServicos></Valores>"
         "<ItemListaServico>08.01</ItemListaServico><Discriminacao>Aula</Discriminacao><CodigoMunicipio>3550308"
         "</CodigoMunicipio></Servico><Prestador><CpfCnpj><Cnpj>06157250000116</Cnpj></CpfCnpj></Prestador>"
         "<Tomador><RazaoSocial>Ana</RazaoSocial><Endereco><Endereco>Rua 2</Endereco><CodigoMunicipio>3304557"
         "</CodigoMunicipio></Endereco></Tomador></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
         "</InfNfse></Nfse></CompNfse>";
}

void BM_ConsultaMesRLZDe500Notas(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  TPastaEmMemoriaRLZ pasta;
  TOrvoNFSeX componente;
  teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve100, dados, dados);
  SalvarEm(componente, pasta.Caminho());
  auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderRLZ>(&componente, kLinhaRLZ);
  componente.DefinirProvider(provedor);
  std::string resposta = "<return><notas>";
  for (int i = 1; i <= kNotasRLZBench; ++i) resposta += NotaRLZ(i);
  resposta += "</notas></return>";
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    TNFSeConsultaNFSeResponse r;
    r.ArquivoRetorno = resposta;
    provedor->LerRespostaConsultaNFSePorNumero(r);
    if (r.Erros.Count() > 0 || componente.NotasFiscais().Count() != kNotasRLZBench)
      state.SkipWithError("the month reply was not read whole");
  }
  state.counters["bytes"] = static_cast<double>(resposta.size());
}

void BM_ConsultaLoteAbrasf2De500CompNfse(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  TPastaEmMemoriaRLZ pasta;
  TOrvoNFSeX componente;
  teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve200, dados, dados);
  SalvarEm(componente, pasta.Caminho());
  auto provedor = TOrvoNFSeXProvider::Criar<TProvedorAbrasf2SemServicoRLZ>(&componente);
  componente.DefinirProvider(provedor);
  std::string resposta = "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>4"
                         "</Situacao><ListaNfse>";
  for (int i = 1; i <= kNotasRLZBench; ++i) resposta += CompNfseAbrasf2(i);
  resposta += "</ListaNfse></ConsultarLoteRpsResposta>";
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    TNFSeConsultaLoteRpsResponse r;
    r.ArquivoRetorno = resposta;
    provedor->LerRespostaConsultaLoteRps(r);
    if (r.Erros.Count() > 0 || componente.NotasFiscais().Count() != kNotasRLZBench)
      state.SkipWithError("the batch reply was not read whole");
  }
  state.counters["bytes"] = static_cast<double>(resposta.size());
}

BENCHMARK(BM_ConsultaMesRLZDe500Notas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaLoteAbrasf2De500CompNfse)->Unit(benchmark::kMillisecond);

}  // namespace
