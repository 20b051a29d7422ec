// nfse_legacy/servicos/nfse_web_service_retorno_bench.cpp — a batch query answered with 200 NFS-e:
// the reply taken out of its escaped SOAP wrapper, read and merged into the 200 notes of their
// RPS (files named, not saved).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;

class TNFSeServicoRetornoBench : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;
  bool Ler(const std::string& resposta) {
    FProvedor = FPConfiguracoesNFSe->Geral().Provedor();
    FPLayout = LayNfseConsultaLote;
    FPRetornoWS = resposta;
    FPRetWS = ExtrairRetorno("", "");
    return ExtrairNotasRetorno();
  }
};

std::string NfseRetornoBench(int i) {
  const std::string n = std::to_string(i);
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + n + "\"><Numero>" + std::to_string(1000 + i) +
         "</Numero><CodigoVerificacao>CV" + n + "</CodigoVerificacao><DataEmissao>2022-08-02T09:00:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><RazaoSocial>Prestadora"
         "</RazaoSocial></PrestadorServico><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D" + n +
         "\"><Rps><IdentificacaoRps><Numero>" + n + "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
         "<DataEmissao>2022-08-01</DataEmissao><Status>1</Status></Rps><Competencia>2022-08-01</Competencia>"
         "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
         "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte tecnico</Discriminacao>"
         "<CodigoMunicipio>4106902</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador>"
         "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador><TomadorServico><RazaoSocial>Cliente " + n +
         "</RazaoSocial></TomadorServico><OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2"
         "</IncentivoFiscal></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

void BM_ExtrairEMesclar200NFSe(benchmark::State& state) {
  const fs::path pasta = fs::temp_directory_path() / ("pnfs_retorno_bench_" + std::to_string(::getpid()));
  fs::create_directories(pasta);
  std::ofstream(pasta / "Cidades.ini") << "[4106902]\nProvedor=ABRASFv2\nNome=Curitiba\nUF=PR\n";
  std::ofstream(pasta / "ABRASFv2.ini")
      << "[Geral]\nVersaoSoap=1.1\n[XML]\nVersaoXML=2.00\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n"
         "[RetornoNFSe]\nTexto1=<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\">%DadosNFSe%</CompNfse>\n";

  TOrvoNFSe nfse;
  TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().PathIniCidades = pasta.string();
  c.Geral().PathIniProvedor = pasta.string();
  c.Geral().SetCodigoMunicipio(4106902);
  c.Arquivos().PathNFSe = (pasta / "notas").string();
  c.Arquivos().Salvar = false;
  for (int i = 1; i <= 200; ++i) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = std::to_string(i);
    n.NFSe().IdentificacaoRps.Serie = "A";
  }
  std::string lista;
  for (int i = 1; i <= 200; ++i) lista += NfseRetornoBench(i);
  std::string escapado;
  for (const char ch : "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>" + lista +
                           "</ListaNfse></ConsultarLoteRpsResposta>")
    escapado += ch == '<' ? std::string("&lt;") : ch == '>' ? std::string("&gt;") : std::string(1, ch);
  const std::string resposta =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:Resposta><return>" +
      escapado + "</return></ns2:Resposta></soap:Body></soap:Envelope>";

  TNFSeServicoRetornoBench servico(&nfse);
  for (auto _ : state) benchmark::DoNotOptimize(servico.Ler(resposta));
  if (nfse.NotasFiscais().Count() != 200 || nfse.NotasFiscais()[199].NFSe().Numero != "1200")
    state.SkipWithError("the NFS-e did not merge into their notes");
  std::error_code ec;
  fs::remove_all(pasta, ec);
}
BENCHMARK(BM_ExtrairEMesclar200NFSe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::nfse_legacy
