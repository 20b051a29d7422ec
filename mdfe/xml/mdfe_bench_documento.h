// mdfe/xml/mdfe_bench_documento.h — what the MDF-e benchmarks share: where the shared data is,
// and a road manifest of a carrier with as many unloading municipalities and CT-e as a
// benchmark asks for.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/model/mdfe_classes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace orvo::mdfe::bench {

// Freed memory is kept for reuse, as the monitor keeps it.
inline const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

// ORVO_SHARED_DATA, or the shared data beside the build folder.
inline std::filesystem::path PastaDeDados() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

// The issuer and the size of the manifest.
struct ManifestoDeBench {
  int cUF = 35;
  const char* UF = "SP";
  int cMun = 3550308;
  const char* xMun = "SAO PAULO";
  int CEP = 1001000;
  const char* CNPJ = "06157250000116";  // the shared data's signing certificate
  const char* IE = "110042490114";
  int municipios = 50;
  int ctes = 20;          // per unloading municipality
  bool unidades = true;   // each CT-e with its transport unit
};

inline void Montar(TMDFe& m, const ManifestoDeBench& d = {}) {
  m.infMDFe.versao = 3.00;
  TIde& ide = m.Ide;
  ide.cUF = d.cUF;
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = 1234;
  ide.cMDF = 24681357;
  ide.modal = TModalMDFe::moRodoviario;
  ide.dhEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.verProc = "Orvo 1.0";
  ide.UFIni = d.UF;
  ide.UFFim = "RS";
  TinfMunCarregaCollectionItem& carrega = *ide.infMunCarrega.New();
  carrega.cMunCarrega = d.cMun;
  carrega.xMunCarrega = d.xMun;
  m.emit.CNPJCPF = d.CNPJ;
  m.emit.IE = d.IE;
  m.emit.xNome = "TRANSPORTADORA";
  m.emit.enderEmit.xLgr = "RUA";
  m.emit.enderEmit.nro = "100";
  m.emit.enderEmit.xBairro = "CENTRO";
  m.emit.enderEmit.cMun = d.cMun;
  m.emit.enderEmit.xMun = d.xMun;
  m.emit.enderEmit.CEP = d.CEP;
  m.emit.enderEmit.UF = d.UF;
  m.rodo.infANTT.RNTRC = "12345678";
  m.rodo.veicTracao.placa = "AAA1A11";
  m.rodo.veicTracao.tara = 8000;
  m.rodo.veicTracao.tpRod = TTipoRodado::trCavaloMecanico;
  m.rodo.veicTracao.tpCar = TTipoCarroceria::tcFechada;
  TcondutorCollectionItem& cond = *m.rodo.veicTracao.condutor.New();
  cond.xNome = "MOTORISTA";
  cond.CPF = "52998224725";
  const rtl::TDateTime emissao = rtl::EncodeDateTime(2025, 3, 9, 8, 0, 0, 0);
  for (int mun = 0; mun < d.municipios; ++mun) {
    TinfMunDescargaCollectionItem& descarga = *m.infDoc.infMunDescarga.New();
    descarga.cMunDescarga = 4314902;
    descarga.xMunDescarga = "PORTO ALEGRE";
    for (int i = 0; i < d.ctes; ++i) {
      TinfCTeCollectionItem& cte = *descarga.infCTe.New();
      cte.chCTe = dfe::MontarChaveDeAcesso(d.cUF, emissao, d.CNPJ, 1, mun * d.ctes + i + 1, 1, 10000000 + i, 57);
      if (!d.unidades) continue;
      TinfUnidTranspCollectionItem& unid = *cte.infUnidTransp.New();
      unid.tpUnidTransp = TUnidTransp::utRodoTracao;
      unid.idUnidTransp = "AAA1A11";
    }
  }
  m.tot.qCTe = d.municipios * d.ctes;
  m.tot.vCarga = 1000000;
  m.tot.cUnid = TUnidMed::uKG;
  m.tot.qCarga = 25000;
}

}  // namespace orvo::mdfe::bench
