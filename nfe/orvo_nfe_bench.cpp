// The NF-e component's document list at work: an NFC-e of 10 items from the model to the signed,
// schema-valid XML with its QR code, and a processed NF-e of 990 items loaded from its text.
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfe;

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

// The component with the company's test certificate of the shared data, the official schemas
// and an NFC-e security code.
void Configurar(TOrvoNFe& componente, const fs::path& dados) {
  TConfiguracoesNFe& conf = componente.Configuracoes();
  conf.Arquivos().SetPathSchemas((dados / "schemas/nfe/PL_010d_NT2026.004_v1.02").string());
  conf.Arquivos().Salvar = false;
  conf.Geral().SetCSC("CSCDETESTE123");
  conf.Geral().SetIdCSC("1");
  dfe::TDFeSSL& ssl = componente.SSL();
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
}

void Montar(TNFe& nfe, int itens, int modelo) {
  nfe.infNFe.Versao = 4.00;
  TIde& ide = nfe.Ide;
  ide.cUF = 35;
  ide.cNF = 24681357;
  ide.natOp = "VENDA";
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nNF = 321;
  ide.dEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.cMunFG = 3550308;
  ide.tpImp = modelo == 65 ? TOrvoTipoImpressao::tiNFCe : TOrvoTipoImpressao::tiRetrato;
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  ide.indFinal = TqzdConsumidorFinal::cfConsumidorFinal;
  ide.indPres = TqzdPresencaComprador::pcPresencial;
  ide.verProc = "Orvo 1.0";
  nfe.Emit.CNPJCPF = "06157250000116";
  nfe.Emit.xNome = "EMPRESA";
  nfe.Emit.EnderEmit.xLgr = "RUA";
  nfe.Emit.EnderEmit.nro = "100";
  nfe.Emit.EnderEmit.xBairro = "CENTRO";
  nfe.Emit.EnderEmit.cMun = 3550308;
  nfe.Emit.EnderEmit.xMun = "SAO PAULO";
  nfe.Emit.EnderEmit.UF = "SP";
  nfe.Emit.EnderEmit.CEP = 1001000;
  nfe.Emit.IE = "110042490114";
  nfe.Emit.CRT = TqzdCRT::crtRegimeNormal;
  if (modelo == 55) {
    nfe.Dest.CNPJCPF = "12345678909";
    nfe.Dest.xNome = "CLIENTE";
    nfe.Dest.EnderDest.xLgr = "AVENIDA";
    nfe.Dest.EnderDest.nro = "1";
    nfe.Dest.EnderDest.xBairro = "JARDIM";
    nfe.Dest.EnderDest.cMun = 3550308;
    nfe.Dest.EnderDest.xMun = "SAO PAULO";
    nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
  }
  for (int i = 1; i <= itens; ++i)
    PreencherItemDeBench(*nfe.Det.New(), i,
                         i == 1 && modelo == 65 ? "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                                                : "PRODUTO " + std::to_string(i));
  nfe.Total.ICMSTot.vBC = Currency(10 * itens);
  nfe.Total.ICMSTot.vICMS = Currency(1.8 * itens);
  nfe.Total.ICMSTot.vProd = nfe.Total.ICMSTot.vNF = Currency(10 * itens);
  nfe.Transp.modFrete = TqzdModalidadeFrete::mfSemFrete;
  TpagCollectionItem& pag = *nfe.pag.New();
  pag.tPag = TqzdFormaPagamento::fpDinheiro;
  pag.vPag = Currency(10 * itens);
}

void BM_NFCe10ItensAssinadaValidadaComQRCode(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  TOrvoNFe componente;
  Configurar(componente, dados);
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    NotaFiscal& nota = *componente.NotasFiscais().Add();
    Montar(nota.NFe(), 10, 65);
    nota.Assinar();
    nota.Validar();
    benchmark::DoNotOptimize(nota.XMLAssinado().data());
  }
}
BENCHMARK(BM_NFCe10ItensAssinadaValidadaComQRCode)->Unit(benchmark::kMillisecond);

// The processed file of a signed NF-e of `itens` items.
std::string NFeProcessada(const fs::path& dados, int itens = 990) {
  TOrvoNFe componente;
  Configurar(componente, dados);
  NotaFiscal& nota = *componente.NotasFiscais().Add();
  Montar(nota.NFe(), itens, 55);
  nota.Assinar();
  std::string nfe = nota.XMLAssinado();
  nfe = nfe.substr(nfe.find("<NFe"));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
         nfe +
         "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
         nota.NumID() +
         "</chNFe><dhRecbto>2025-03-10T09:31:00-03:00</dhRecbto><nProt>135250000000001</nProt>"
         "<digVal>" +
         nota.NFe().signature.DigestValue +
         "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

void BM_NFe990ItensProcessadaLoadFromString(benchmark::State& state) {
  const std::string texto = NFeProcessada(PastaDeDados());
  TOrvoNFe componente;
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    if (!componente.NotasFiscais().LoadFromString(texto) || componente.NotasFiscais()[0]->cStat() != 100)
      state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_NFe990ItensProcessadaLoadFromString)->Unit(benchmark::kMillisecond);

// A thread that only reads: a new thread loads a processed 1-item NF-e 600 times; the median of
// its first 300 loads over the median of the last 300 ("primeiras_sobre_seguintes", aim: at
// most 1.2) shows whether a reading thread is as fast from its first document; "retidos_kb" is
// the memory the thread still holds after its reads with every document gone (aim: none).
void BM_NFe1ItemLeiturasDeUmaThreadNova(benchmark::State& state) {
  const std::string texto = NFeProcessada(PastaDeDados(), 1);
  double primeiras = 0, seguintes = 0, retidos = 0;
  for (auto _ : state) {
    std::thread leitor([&] {
      std::vector<double> tempos;
      tempos.reserve(600);
      const size_t antes = mallinfo2().uordblks;
      {
        TOrvoNFe componente;
        for (int i = 0; i < 600; ++i) {
          const auto inicio = std::chrono::steady_clock::now();
          componente.NotasFiscais().Clear();
          componente.NotasFiscais().LoadFromString(texto);
          tempos.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count());
        }
      }
      retidos = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(antes)) / 1024;
      auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      primeiras = mediana({tempos.begin(), tempos.begin() + 300});
      seguintes = mediana({tempos.begin() + 300, tempos.end()});
    });
    leitor.join();
  }
  state.counters["primeiras_us"] = primeiras;
  state.counters["seguintes_us"] = seguintes;
  state.counters["retidos_kb"] = retidos;
  if (seguintes > 0) state.counters["primeiras_sobre_seguintes"] = primeiras / seguintes;
  state.counters["meta"] = 1.2;
}
BENCHMARK(BM_NFe1ItemLeiturasDeUmaThreadNova)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
