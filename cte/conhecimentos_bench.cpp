// The CT-e document list at work: a road CT-e with 100 NF-e keys from its INI text to a signed
// document valid against its transport mode and its schema (schemas compiled once), and 50
// processed CT-e of another system loaded from one text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cte/conhecimentos.h"
#include "cte/ini/cte_ini_formulario.h"
#include "cte/orvo_cte.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::cte;

fs::path PastaDeDados() {
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A road CT-e of the signing-vector company (its certificate signs) carrying `chaves` NF-e keys.
std::string Formulario(int chaves) {
  std::string ini =
      "[infCTe]\nversao=4.00\n[ide]\ncCT=74640125\nCFOP=6353\nnatOp=FRETE\nmod=57\nserie=1\nnCT=781\n"
      "dhEmi=08/02/2021 03:00:00\ntpAmb=2\ntpCTe=0\nmodal=01\ntpServ=0\ncMunEnv=2408003\nxMunEnv=MOSSORO\n"
      "UFEnv=RN\ncMunIni=2408003\nxMunIni=MOSSORO\nUFIni=RN\ncMunFim=1100304\nxMunFim=VILHENA\nUFFim=RO\n"
      "retira=1\nindIEToma=1\n[toma3]\ntoma=3\n"
      "[emit]\nCNPJ=06157250000116\nIE=205015425\nxNome=TRANSPORTADORA\nxLgr=RUA A\nnro=1\nxBairro=CENTRO\n"
      "cMun=2408003\nxMun=MOSSORO\nCEP=59612120\nUF=RN\nCRT=3\n"
      "[rem]\nCNPJCPF=06157250000116\nIE=205015425\nxNome=REMETENTE\nxLgr=RUA A\nnro=1\nxBairro=CENTRO\n"
      "cMun=2408003\nxMun=MOSSORO\nCEP=59612120\nUF=RN\n"
      "[Dest]\nCNPJCPF=01318353000105\nIE=ISENTO\nxNome=DESTINATARIO\nxLgr=RUA B\nnro=2\nxBairro=CENTRO\n"
      "cMun=1100304\nxMun=VILHENA\nCEP=76980000\nUF=RO\n"
      "[vPrest]\nvTPrest=1500\nvRec=1500\n[Comp001]\nxNome=FRETE PESO\nvComp=1500\n"
      "[ICMS00]\nCST=00\nvBC=1500\npICMS=12\nvICMS=180\n[infCarga]\nvCarga=25000\nproPred=MOVEIS\n"
      "[infQ001]\ncUnid=01\ntpMed=PESO BRUTO\nqCarga=1200\n[Rodo]\nRNTRC=12345678\n";
  for (int i = 1; i <= chaves; ++i)
    ini += "[infNFe" + NumeroDaSecaoInfNFe(i) + "]\nchave=2421023162684100013255001" + NumeroDaSecao(i, 9) +
           "1746401250\n";
  return ini;
}

void Preparar(TOrvoCTe& cte) {
  TConfiguracoesCTe& conf = cte.Configuracoes();
  conf.Arquivos().SetPathSchemas((PastaDeDados() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00").string());
  conf.Arquivos().Salvar = false;
  conf.WebServices().SetUF("RN");
  dfe::TDFeSSL& ssl = cte.SSL();
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX(
      (PastaDeDados() / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
  ssl.CarregarCertificado();
}

void BM_CTe100NFeIniAssinadoEValidado(benchmark::State& state) {
  TOrvoCTe cte;
  Preparar(cte);
  const std::string ini = Formulario(100);
  for (auto _ : state) {
    cte.Conhecimentos().Clear();
    cte.Conhecimentos().LoadFromIni(ini);
    Conhecimento& doc = *cte.Conhecimentos()[0];
    doc.Assinar();
    doc.Validar();
    benchmark::DoNotOptimize(doc.XMLAssinado().size());
  }
}
BENCHMARK(BM_CTe100NFeIniAssinadoEValidado)->Unit(benchmark::kMillisecond);

void BM_Carregar50CTeProcessados(benchmark::State& state) {
  TOrvoCTe cte;
  const std::string um = Ler(PastaDeDados() / "samples/cte/sped-da/cte_hom_com_prot.xml");
  const std::string corpo = um.substr(um.find("<cteProc"));
  std::string texto;
  for (int i = 0; i < 50; ++i) texto += corpo + "\n";
  for (auto _ : state) {
    cte.Conhecimentos().Clear();
    cte.Conhecimentos().LoadFromString(texto);
    if (cte.Conhecimentos().Count() != 50) state.SkipWithError("the text did not give 50 documents");
  }
}
BENCHMARK(BM_Carregar50CTeProcessados)->Unit(benchmark::kMillisecond);

}  // namespace
