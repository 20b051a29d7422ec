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
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::mdfe;

const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// A road manifest of the test PKI's company, issuing its own cargo in Paraná.
void Montar(TMDFe& m) {
  m.infMDFe.versao = 3.00;
  TIde& ide = m.Ide;
  ide.cUF = 41;
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = 77;
  ide.cMDF = 24681357;
  ide.modal = TModalMDFe::moRodoviario;
  ide.dhEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.verProc = "Orvo 1.0";
  ide.UFIni = "PR";
  ide.UFFim = "SC";
  TinfMunCarregaCollectionItem& carrega = *ide.infMunCarrega.New();
  carrega.cMunCarrega = 4106902;
  carrega.xMunCarrega = "CURITIBA";
  m.emit.CNPJCPF = "11222333000181";
  m.emit.IE = "9044016688";
  m.emit.xNome = "EMPRESA TESTE LTDA";
  m.emit.enderEmit.xLgr = "RUA";
  m.emit.enderEmit.nro = "100";
  m.emit.enderEmit.xBairro = "CENTRO";
  m.emit.enderEmit.cMun = 4106902;
  m.emit.enderEmit.xMun = "CURITIBA";
  m.emit.enderEmit.CEP = 80010000;
  m.emit.enderEmit.UF = "PR";
  m.rodo.veicTracao.placa = "AAA1A11";
  m.rodo.veicTracao.tara = 8000;
  m.rodo.veicTracao.tpRod = TTipoRodado::trTruck;
  m.rodo.veicTracao.tpCar = TTipoCarroceria::tcFechada;
  m.rodo.veicTracao.UF = "PR";
  TinfMunDescargaCollectionItem& descarga = *m.infDoc.infMunDescarga.New();
  descarga.cMunDescarga = 4205407;
  descarga.xMunDescarga = "FLORIANOPOLIS";
  descarga.infNFe.New()->chNFe =
      dfe::MontarChaveDeAcesso(41, ide.dhEmi, "11222333000181", 1, 5, 1, 10000005, 55);
  m.tot.qNFe = 1;
  m.tot.vCarga = 1000;
  m.tot.cUnid = TUnidMed::uKG;
  m.tot.qCarga = 250;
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
  Montar(m.MDFe());
  m.Assinar();
  mdfe.WebServices().Envia("1");  // the TLS handshake
  for (auto _ : state) {
    const bool ok = mdfe.WebServices().Envia("1");
    if (!ok || !m.Confirmado()) state.SkipWithError("not authorised");
  }
}
BENCHMARK(BM_MDFeAutorizacaoSincrona)->Unit(benchmark::kMillisecond);

}  // namespace
