// Reading back a road MDF-e of a carrier with 50 unloading municipalities of 20 CT-e each
// (every CT-e with a transport unit): the processed XML with its protocol through the XML
// reader, and the same document's INI text through the INI reader.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/xml/mdfe_xml_reader.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

using namespace orvo;
using namespace orvo::mdfe;

const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

void Montar(TMDFe& m) {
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
  TcondutorCollectionItem& cond = *m.rodo.veicTracao.condutor.New();
  cond.xNome = "MOTORISTA";
  cond.CPF = "52998224725";
  const rtl::TDateTime emissao = rtl::EncodeDateTime(2025, 3, 9, 8, 0, 0, 0);
  for (int mun = 0; mun < 50; ++mun) {
    TinfMunDescargaCollectionItem& descarga = *m.infDoc.infMunDescarga.New();
    descarga.cMunDescarga = 4314902;
    descarga.xMunDescarga = "PORTO ALEGRE";
    for (int i = 0; i < 20; ++i) {
      TinfCTeCollectionItem& cte = *descarga.infCTe.New();
      cte.chCTe = dfe::MontarChaveDeAcesso(35, emissao, "06157250000116", 1, mun * 20 + i + 1, 1, 10000000 + i, 57);
      TinfUnidTranspCollectionItem& unid = *cte.infUnidTransp.New();
      unid.tpUnidTransp = TUnidTransp::utRodoTracao;
      unid.idUnidTransp = "AAA1A11";
    }
  }
  m.tot.qCTe = 1000;
  m.tot.vCarga = 1000000;
  m.tot.cUnid = TUnidMed::uKG;
  m.tot.qCarga = 25000;
}

// The processed document: the written MDF-e with its authorisation protocol.
std::string XmlProcessado(TMDFe& m) {
  m.procMDFe.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  m.procMDFe.nProt = "935240000001234";
  m.procMDFe.cStat = 100;
  m.procMDFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 14, 31, 5, 0);
  TMDFeXmlWriter w(m);
  w.GerarXml();
  return w.Document().Xml();
}

void BM_MDFe1000CTeLerXml(benchmark::State& state) {
  TMDFe origem;
  Montar(origem);
  const std::string xml = XmlProcessado(origem);
  for (auto _ : state) {
    TMDFe m;
    TMDFeXmlReader r(&m);
    r.Arquivo = xml;
    r.LerXml();
    benchmark::DoNotOptimize(m.infDoc.infMunDescarga.Count());
  }
}
BENCHMARK(BM_MDFe1000CTeLerXml)->Unit(benchmark::kMillisecond);

void BM_MDFe1000CTeLerIni(benchmark::State& state) {
  TMDFe origem;
  Montar(origem);
  XmlProcessado(origem);  // sets the Id the INI writer checks
  const std::string ini = TMDFeIniWriter(&origem).GravarIni();
  for (auto _ : state) {
    TMDFe m;
    TMDFeIniReader(&m).LerIni(ini);
    benchmark::DoNotOptimize(m.infDoc.infMunDescarga.Count());
  }
}
BENCHMARK(BM_MDFe1000CTeLerIni)->Unit(benchmark::kMillisecond);

}  // namespace
