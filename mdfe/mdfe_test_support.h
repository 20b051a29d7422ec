// mdfe/mdfe_test_support.h — what the MDF-e component's tests share: the component set up with
// the official schemas, a temporary folder and the test PKI's company certificate; a whole
// manifest of each transport mode issued by that company, as a model and as the monitor's INI
// form; and a DAMDFE printer whose PDF prints write a small PDF file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mdfe/manifestos.h"
#include "mdfe/mdfe_damdfe_class.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/messages/mdfe_evento_test_support.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "foundation/util_strings.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe::teste {

enum class Modo { Rodoviario, Aereo, Aquaviario, Ferroviario };
inline constexpr Modo kModos[] = {Modo::Rodoviario, Modo::Aereo, Modo::Aquaviario, Modo::Ferroviario};
inline const char* NomeDoModo(Modo m) {
  switch (m) {
    case Modo::Rodoviario: return "rodo";
    case Modo::Aereo: return "aereo";
    case Modo::Aquaviario: return "aquav";
    default: return "ferrov";
  }
}

// A whole manifest of the mode, issued in Paraná by the test PKI's company, not yet keyed.
inline void PreencherManifesto(TMDFe& m, Modo modo) {
  switch (modo) {
    case Modo::Rodoviario: testes::PreencherRodoviarioCompleto(m); break;
    case Modo::Aereo: testes::PreencherAereo(m); break;
    case Modo::Aquaviario: testes::PreencherAquaviario(m); break;
    case Modo::Ferroviario: testes::PreencherFerroviario(m); break;
  }
  m.emit.CNPJCPF = kCNPJEmpresa;
}

// The monitor's INI form of that manifest (keyed by a first write of its XML).
inline std::string IniDoManifesto(Modo modo) {
  TMDFe m;
  PreencherManifesto(m, modo);
  TMDFeXmlWriter writer(m);
  writer.GerarXml();
  return TMDFeIniWriter(&m).GravarIni();
}

inline void GravarPDFDeTeste(const std::filesystem::path& arquivo) {
  std::filesystem::create_directories(arquivo.parent_path());
  orvo::testing::WriteFileBytes(arquivo,
                                "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                                "trailer<</Root 1 0 R>>\n%%EOF\n");
}

// A DAMDFE printer that writes a one-page PDF named as the report printer names it, and counts
// what it was asked to print.
class ImpressoraDeTeste : public TOrvoMDFeDAMDFeClass {
 public:
  int impressos = 0;
  void ImprimirDAMDFe(const TMDFe*) override { ++impressos; }
  void ImprimirDAMDFePDF(const TMDFe* AMDFe) override {
    const std::string arquivo = PathPDF() + foundation::FiltrarDigitos(AMDFe->infMDFe.Id) + "-mdfe.pdf";
    GravarPDFDeTeste(arquivo);
    SetArquivoPDF(arquivo);
  }
  void ImprimirEVENTOPDF(const TMDFe*) override {
    const std::string arquivo = PathPDF() + "evento-procEventoMDFe.pdf";
    GravarPDFDeTeste(arquivo);
    SetArquivoPDF(arquivo);
  }
};

// The MDF-e component of Paraná in homologation, with the official schemas, signing with the
// test company's certificate and saving (when asked) under a temporary folder.
class ComponenteMDFe : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfiguracoesMDFe& conf = mdfe.Configuracoes();
    conf.Arquivos().SetPathSchemas(PastaDeSchemas().string());
    conf.Arquivos().SetPathSalvar(dir.path().string());
    conf.Arquivos().PathMDFe = (dir / "MDFe").string();
    conf.Arquivos().Salvar = false;
    conf.WebServices().SetUF("PR");
    conf.WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
    PrepararAssinaturaDeTeste(mdfe.SSL());
  }

  TManifesto& NovoManifesto(Modo modo = Modo::Rodoviario) {
    TManifesto& m = *mdfe.Manifestos().Add();
    PreencherManifesto(m.MDFe(), modo);
    return m;
  }

  orvo::testing::TempDir dir;
  TOrvoMDFe mdfe;
};

}  // namespace orvo::mdfe::teste
