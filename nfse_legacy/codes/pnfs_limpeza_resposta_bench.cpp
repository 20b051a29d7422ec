// Cleaning a 1 MB provider reply: the compaction of the blanks around tags that the web-service
// base applies to every raw reply, and the standard clean-up chain every reply reader applies.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"

namespace {

using namespace orvo::nfse_legacy;

// An ABRASF 2.0x query reply in a SOAP envelope, indented with CR LF and blanks, of about 1 MB.
std::string RespostaDeUmMegaNFSe() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n  <soap:Body>\r\n"
      "    <ns2:ConsultarLoteRpsResposta xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\">\r\n"
      "      <ns2:ListaNfse>\r\n";
  for (int i = 0; xml.size() < 1'000'000; ++i) {
    const std::string n = std::to_string(i);
    xml += "        <ns2:CompNfse>\r\n"
           "          <Nfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\" versao=\"2.04\" xml:lang=\"pt-BR\">\r\n"
           "            <ns2:InfNfse Id=\"nfse" + n + "\">\r\n"
           "              <ns2:Numero>" + n + "</ns2:Numero>\r\n"
           "              <ns2:CodigoVerificacao>ABC" + n + "</ns2:CodigoVerificacao>\r\n"
           "              <ns2:DataEmissao>2023-11-02T10:00:00</ns2:DataEmissao>\r\n"
           "              <ns2:ValoresNfse>\r\n"
           "                <ns2:BaseCalculo>150.00</ns2:BaseCalculo>\r\n"
           "                <ns2:ValorIss>7.50</ns2:ValorIss>\r\n"
           "              </ns2:ValoresNfse>\r\n"
           "              <ns2:Discriminacao>Servicos de desenvolvimento de sistemas</ns2:Discriminacao>\r\n"
           "            </ns2:InfNfse>\r\n"
           "          </Nfse>\r\n"
           "        </ns2:CompNfse>\r\n";
  }
  xml += "      </ns2:ListaNfse>\r\n    </ns2:ConsultarLoteRpsResposta>\r\n  </soap:Body>\r\n</soap:Envelope>";
  return xml;
}

void BM_CompactarXmlNFSe(benchmark::State& state) {
  const std::string xml = RespostaDeUmMegaNFSe();
  for (auto _ : state) benchmark::DoNotOptimize(CompactarXmlNFSe(xml));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_CompactarXmlNFSe)->Unit(benchmark::kMillisecond);

void BM_LimparRespostaNFSe(benchmark::State& state) {
  const std::string xml = RespostaDeUmMegaNFSe();
  for (auto _ : state) benchmark::DoNotOptimize(LimparRespostaNFSe(xml, proWebISSv2));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LimparRespostaNFSe)->Unit(benchmark::kMillisecond);

}  // namespace
