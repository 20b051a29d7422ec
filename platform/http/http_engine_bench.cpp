// A tax-service exchange over HTTPS with a client certificate, on loopback against a server that
// answers at once: what one request costs when the engine keeps its connection open between
// requests, and when every request needs a new connection with its own TLS handshake.
#include <benchmark/benchmark.h>

#include "platform/http/http_engine.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace {

using namespace orvo;

void Enviar(benchmark::State& state, bool manter) {
  testing::LoopbackHttpServer server;
  testing::CannedResponse answer = testing::CannedResponse::Text("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  answer.keep_alive = manter;
  server.Route("/ws", answer);
  http::HttpEngine engine;
  engine.options.tls.ca_file = (testing::TestPkiDir() / "ca.pem").string();
  engine.options.tls.credential.pkcs12_file = (testing::TestPkiDir() / "company.pfx").string();
  engine.options.tls.credential.password = "1234";
  http::HttpRequest request;
  request.method = "POST";
  request.url = server.Url(testing::LoopbackPort::HttpsClientCert, "/ws");
  request.headers = {"Content-Type: application/soap+xml; charset=utf-8"};
  request.body = std::string(2000, 'x');
  engine.Execute(request);  // the first connection is made before the clock starts
  for (auto _ : state) {
    http::HttpResponse r = engine.Execute(request);
    if (r.status != 200) {
      state.SkipWithError(("the exchange failed: " + r.error_detail).c_str());
      break;
    }
  }
}

void BM_HttpsConexaoMantida(benchmark::State& state) { Enviar(state, true); }
void BM_HttpsConexaoNova(benchmark::State& state) { Enviar(state, false); }

BENCHMARK(BM_HttpsConexaoMantida)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HttpsConexaoNova)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
