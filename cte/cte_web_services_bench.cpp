// A synchronous CT-e authorisation against the tax-service stand-in, which answers at once and
// keeps its connections as a tax service does: after the first send (TLS handshake with the
// client certificate) each send pays only for compressing the signed document, the exchange and
// the protocol written into the document with its processed XML.
//
// Finds the shared data and the test PKI as the tests do.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "cte/conhecimentos.h"
#include "cte/cte_web_services.h"
#include "cte/ini/cte_ini_test_textos.h"
#include "cte/orvo_cte.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

using namespace orvo;
using namespace orvo::cte;
using namespace orvo::cte::textos_de_teste;

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

void BM_CTeAutorizacaoSincrona(benchmark::State& state) {
  testing::TaxServiceStandIn sefaz;
  sefaz.KeepConnections();
  sefaz.ReplyScripted("/CTeRecepcaoSinc", {[](const testing::RecordedRequest& r) {
                        const std::string dados = foundation::DescomprimirTexto(foundation::DecodeBase64(
                            Trecho(r.body, "<cteDadosMsg[^>]*>([^<]*)</cteDadosMsg>")));
                        return "<cteRecepcaoResult xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoSincV4\">"
                               "<retCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                               "<cUF>24</cUF><verAplic>RN</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do "
                               "CT-e</xMotivo><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>RN"
                               "</verAplic><chCTe>" + Trecho(dados, "Id=\"CTe(\\d{44})\"") + "</chCTe><dhRecbto>"
                               "2026-12-14T10:00:05-03:00</dhRecbto><nProt>324260000000001</nProt><digVal>" +
                               Trecho(dados, "<DigestValue>([^<]*)<") +
                               "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt>"
                               "</protCTe></retCTe></cteRecepcaoResult>";
                      }});
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "servicos.ini", "[CTe_RN_H]\r\nURL-QRCode=https://qr.example/cte\r\n"
                                                "CTeRecepcaoSinc_4.00=" + sefaz.Url("/CTeRecepcaoSinc") + "\r\n");
  const auto pki = testing::TestPkiDir();
  TOrvoCTe cte;
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
  c.Arquivos().SetPathSchemas((testing::SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00").string());
  c.Arquivos().Salvar = false;
  c.Geral().Salvar = false;
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.WebServices().SetUF("RN");
  c.WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
  c.WebServices().SetArquivoCA((pki / "ca.pem").string());
  c.Certificados().SetArquivoPFX((pki / "company.pfx").string());
  c.Certificados().SetSenha("1234");
  // A road CT-e of the test PKI's company.
  const std::string texto = foundation::SubstituirTextoRapido(
      Ide(57, 0) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + "[infNFe001]\nchave=" +
          Chave(55, 781) + "\n",
      "\nCNPJ=31626841000132", "\nCNPJ=11222333000181");
  cte.Conhecimentos().LoadFromIni(texto);
  Conhecimento& doc = *cte.Conhecimentos()[0];
  doc.Assinar();
  cte.WebServices().Envia("1", true);  // the TLS handshake
  for (auto _ : state) {
    const bool ok = cte.WebServices().Envia("1", true);
    if (!ok || !doc.Confirmado()) state.SkipWithError("not authorised");
  }
}
BENCHMARK(BM_CTeAutorizacaoSincrona)->Unit(benchmark::kMillisecond);

}  // namespace
