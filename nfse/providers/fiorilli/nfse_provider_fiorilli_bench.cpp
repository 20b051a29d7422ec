// The clean-up of a Fiorilli reply to a batch query of about 1 MB: the declaration out, the
// Body's content, carriage-return references and line feeds made the line-break text, the
// entities decoded, the prefixes and marks out, the bare ampersands escaped again. The reply is
// what the city sends: a list of NFS-e inline in "ns2:consultarLoteRpsResponse", line feeds
// between the elements and carriage-return references inside the descriptions.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"

namespace {

using namespace orvo::nfse;

// The client with its clean-up reachable.
class ClienteFiorilliDaBancada : public TOrvoNFSeXWebserviceFiorilli200 {
 public:
  using TOrvoNFSeXWebserviceFiorilli200::TOrvoNFSeXWebserviceFiorilli200;
  std::string Limpar(const std::string& AXml) { return TratarXmlRetornado(AXml); }
};

std::string RespostaDeUmMega() {
  std::string lista;
  for (int i = 1; lista.size() < 1000000; ++i) {
    const std::string n = std::to_string(i);
    lista += "<CompNfse>\n<Nfse versao=\"2.00\">\n<InfNfse Id=\"nfse" + n + "\">\n<Numero>" + n +
             "</Numero>\n<CodigoVerificacao>CV" + n + "</CodigoVerificacao>\n<DataEmissao>2026-12-14T10:31:00"
             "</DataEmissao>\n<ValoresNfse><BaseCalculo>1000.00</BaseCalculo><Aliquota>2.00</Aliquota>"
             "<ValorIss>20.00</ValorIss><ValorLiquidoNfse>1000.00</ValorLiquidoNfse></ValoresNfse>\n"
             "<Discriminacao>Suporte A &amp; B&#xd;\\s\\nmes 12&#xd;horas 40</Discriminacao>\n"
             "</InfNfse>\n</Nfse>\n</CompNfse>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:consultarLoteRpsResponse "
         "xmlns:ns2=\"http://ws.issweb.fiorilli.com.br/\"><ConsultarLoteRpsResposta "
         "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>4</Situacao><ListaNfse>\n" +
         lista + "</ListaNfse></ConsultarLoteRpsResposta></ns2:consultarLoteRpsResponse></soap:Body></soap:Envelope>";
}

void BM_LimpezaDaRespostaFiorilliDeUmMega(benchmark::State& state) {
  TOrvoNFSeX componente;
  ClienteFiorilliDaBancada cliente(componente, TMetodo::tmConsultarLote, "https://127.0.0.1/", "POST", "text/xml");
  const std::string resposta = RespostaDeUmMega();
  for (auto _ : state) {
    const std::string limpa = cliente.Limpar(resposta);
    benchmark::DoNotOptimize(limpa.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(resposta.size()));
}
BENCHMARK(BM_LimpezaDaRespostaFiorilliDeUmMega)->Unit(benchmark::kMillisecond);

}  // namespace
