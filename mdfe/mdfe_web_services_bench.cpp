// A synchronous MDF-e authorisation against the tax-service stand-in, which answers at once and
// keeps its connections as a tax service does: after the first send (TLS handshake with the
// client certificate) each send pays only for zipping the signed manifest, the exchange and the
// protocol written into the manifest.
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>

#include "dfe/dfe_util.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/xml/mdfe_bench_documento.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::mdfe;

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

void BM_MDFeAutorizacaoSincrona(benchmark::State& state) {
  testing::TaxServiceStandIn sefaz;
  sefaz.KeepConnections();
  sefaz.ReplyScripted("/MDFeRecepcaoSinc", {[](const testing::RecordedRequest& r) {
                        const std::string dados = foundation::DescomprimirTexto(foundation::DecodeBase64(
                            Trecho(r.body, "<mdfeDadosMsg[^>]*>([^<]*)</mdfeDadosMsg>")));
                        const std::string chave = Trecho(dados, "Id=\"MDFe(\\d{44})\"");
                        return "<mdfeRecepcaoResult xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoSinc\">"
                               "<retMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                               "<cUF>41</cUF><verAplic>RS</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do "
                               "MDF-e</xMotivo><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS"
                               "</verAplic><chMDFe>" + chave + "</chMDFe><dhRecbto>2025-03-10T09:30:05-03:00"
                               "</dhRecbto><nProt>941250000000001</nProt><digVal>" +
                               Trecho(dados, "<DigestValue>([^<]*)<") +
                               "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
                               "</protMDFe></retMDFe></mdfeRecepcaoResult>";
                      }});
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "servicos.ini", "[MDFe_PR_H]\r\nURL-QRCode=https://qr.example/mdfe\r\n"
                                                "MDFeRecepcaoSinc_3.00=" + sefaz.Url("/MDFeRecepcaoSinc") + "\r\n");
  const fs::path pki = testing::TestPkiDir();
  TOrvoMDFe mdfe;
  TConfiguracoesMDFe& c = mdfe.Configuracoes();
  c.Arquivos().SetPathSchemas((testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03").string());
  c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
  c.Arquivos().Salvar = false;
  c.Geral().Salvar = false;
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.WebServices().SetUF("PR");
  c.WebServices().SetArquivoCA((pki / "ca.pem").string());
  c.Certificados().SetArquivoPFX((pki / "company.pfx").string());
  c.Certificados().SetSenha("1234");
  TManifesto& m = *mdfe.Manifestos().Add();
  // A carrier of the test PKI's company in Paraná, one CT-e unloaded.
  bench::ManifestoDeBench pequeno;
  pequeno.cUF = 41;
  pequeno.UF = "PR";
  pequeno.cMun = 4106902;
  pequeno.xMun = "CURITIBA";
  pequeno.CEP = 80010000;
  pequeno.CNPJ = "11222333000181";
  pequeno.IE = "9044016688";
  pequeno.municipios = 1;
  pequeno.ctes = 1;
  bench::Montar(m.MDFe(), pequeno);
  m.Assinar();
  mdfe.WebServices().Envia("1");  // the TLS handshake
  for (auto _ : state) {
    const bool ok = mdfe.WebServices().Envia("1");
    if (!ok || !m.Confirmado()) state.SkipWithError("not authorised");
  }
}
BENCHMARK(BM_MDFeAutorizacaoSincrona)->Unit(benchmark::kMillisecond);

}  // namespace
