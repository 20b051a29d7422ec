// The MDF-e document list at work: a road manifest of a carrier with 50 unloading municipalities
// of 10 CT-e each, from the monitor's INI form to the signed manifest with its QR code that
// passes the mode's and the manifest's schemas (kept compiled between runs).
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/manifestos.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::mdfe;

const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

fs::path PastaDeDados() {
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

// The manifest's INI form: issued in São Paulo by the shared data's test company.
std::string IniDoManifesto() {
  TMDFe m;
  m.infMDFe.versao = 3.00;
  TIde& ide = m.Ide;
  ide.cUF = 35;
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = 1234;
  ide.cMDF = 24681357;
  ide.modal = TModalMDFe::moRodoviario;
  ide.dhEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.verProc = "Orvo 1.0";
  ide.UFIni = "SP";
  ide.UFFim = "RS";
  TinfMunCarregaCollectionItem& carrega = *ide.infMunCarrega.New();
  carrega.cMunCarrega = 3550308;
  carrega.xMunCarrega = "SAO PAULO";
  m.emit.CNPJCPF = "06157250000116";
  m.emit.IE = "110042490114";
  m.emit.xNome = "TRANSPORTADORA";
  m.emit.enderEmit.xLgr = "RUA";
  m.emit.enderEmit.nro = "100";
  m.emit.enderEmit.xBairro = "CENTRO";
  m.emit.enderEmit.cMun = 3550308;
  m.emit.enderEmit.xMun = "SAO PAULO";
  m.emit.enderEmit.CEP = 1001000;
  m.emit.enderEmit.UF = "SP";
  m.rodo.infANTT.RNTRC = "12345678";
  m.rodo.veicTracao.placa = "AAA1A11";
  m.rodo.veicTracao.tara = 8000;
  m.rodo.veicTracao.tpRod = TTipoRodado::trCavaloMecanico;
  m.rodo.veicTracao.tpCar = TTipoCarroceria::tcFechada;
  m.rodo.veicTracao.UF = "SP";
  TcondutorCollectionItem& cond = *m.rodo.veicTracao.condutor.New();
  cond.xNome = "MOTORISTA";
  cond.CPF = "52998224725";
  const rtl::TDateTime emissao = rtl::EncodeDateTime(2025, 3, 9, 8, 0, 0, 0);
  for (int mun = 0; mun < 50; ++mun) {
    TinfMunDescargaCollectionItem& descarga = *m.infDoc.infMunDescarga.New();
    descarga.cMunDescarga = 4314902;
    descarga.xMunDescarga = "PORTO ALEGRE";
    for (int i = 0; i < 10; ++i)
      descarga.infCTe.New()->chCTe =
          dfe::MontarChaveDeAcesso(35, emissao, "06157250000116", 1, mun * 10 + i + 1, 1, 10000000 + i, 57);
  }
  m.tot.qCTe = 500;
  m.tot.vCarga = 1000000;
  m.tot.cUnid = TUnidMed::uKG;
  m.tot.qCarga = 25000;
  TMDFeXmlWriter(m).GerarXml();  // the key the INI form carries
  return TMDFeIniWriter(&m).GravarIni();
}

void BM_MDFe50MunicipiosIniAssinadoValidado(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  TOrvoMDFe mdfe;
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SetPathSchemas((dados / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03").string());
  conf.Arquivos().Salvar = false;
  conf.WebServices().SetUF("SP");
  dfe::TDFeSSL& ssl = mdfe.SSL();
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
  const std::string ini = IniDoManifesto();
  for (auto _ : state) {
    mdfe.Manifestos().Clear();
    mdfe.Manifestos().LoadFromIni(ini);
    TManifesto& m = *mdfe.Manifestos().Items(0);
    m.Assinar();
    try {
      m.Validar();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    benchmark::DoNotOptimize(m.XMLAssinado().data());
  }
}
BENCHMARK(BM_MDFe50MunicipiosIniAssinadoValidado)->Unit(benchmark::kMillisecond);

}  // namespace
