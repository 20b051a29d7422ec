// dfe/security/security_bench.cpp — signing and checking an NFC-e of about 4 KB and an NF-e
// of 990 items, and schema validation of a 65 KB NF-e with the compiled schema kept. Signing
// is also timed against a bare RSA-2048 signature of the same key, and validation of notes of
// 10, 100 and 990 items against libxml2's own validation as it reads (its streaming validation
// and its text reader) and into a tree, each pair alternated in one process ("razao" is the
// ratio).
//
// Inputs are made from the shared data's samples (found through ORVO_SHARED_DATA or beside the
// repository). With ORVO_BENCH_OUT set, the unsigned inputs are also written there, so a
// script can time xmlsec1 on the very same documents and key.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "dfe/security/dfe_bench_support.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/openssl/pkcs12.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo::dfe;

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

// The document on one line: the blanks and line breaks between tags taken out.
std::string Compactar(const std::string& xml) {
  std::string r;
  r.reserve(xml.size());
  size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] == '>') {
      size_t j = i + 1;
      while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\n' || xml[j] == '\r' || xml[j] == '\t')) ++j;
      r += '>';
      if (j < xml.size() && xml[j] == '<') {
        i = j;
        continue;
      }
      i = i + 1;
      continue;
    }
    r += xml[i++];
  }
  return r;
}

// The sample NF-e with its one item repeated `itens` times.
std::string NFeComItens(int itens) {
  std::string xml = Compactar(Ler(PastaDeDados() / "samples/nfe/sped-nfe/nfe_layout4.xml"));
  size_t ini = xml.find("<det nItem=\"1\">");
  size_t fim = xml.find("</det>", ini) + 6;
  const std::string det = xml.substr(ini, fim - ini);
  std::string dets;
  for (int i = 1; i <= itens; ++i) {
    std::string d = det;
    d.replace(0, 15, "<det nItem=\"" + std::to_string(i) + "\">");
    dets += d;
  }
  xml.replace(ini, fim - ini, dets);
  return xml;
}

struct Entradas {
  std::string nfce = Compactar(Ler(PastaDeDados() / "samples/nfe/sped-nfe/nfce_sem_qrcode.xml"));
  std::string nfe990 = NFeComItens(990);
  std::string nfe65k = NFeComItens(75);
  std::string schema = (PastaDeDados() / "schemas/nfe/PL_010d_NT2026.004_v1.02/nfe_v4.00.xsd").string();
  std::string pfx = (PastaDeDados() / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string();
  Entradas() {
    if (const char* out = std::getenv("ORVO_BENCH_OUT")) {
      std::ofstream(fs::path(out) / "nfce.xml", std::ios::binary) << nfce;
      std::ofstream(fs::path(out) / "nfe990.xml", std::ios::binary) << nfe990;
      std::ofstream(fs::path(out) / "nfe65k.xml", std::ios::binary) << nfe65k;
    }
  }
};

const Entradas& entradas() {
  static const Entradas e;
  return e;
}

std::unique_ptr<TDFeSSL> Facade() {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(cryOpenSSL);
  ssl->SetSSLXmlSignLib(xsLibXml2);
  ssl->SetSenha("minhasenha");
  ssl->SetArquivoPFX(entradas().pfx);
  ssl->CarregarCertificado();
  return ssl;
}

void Assinar(benchmark::State& state, const std::string& xml) {
  auto ssl = Facade();
  for (auto _ : state) benchmark::DoNotOptimize(ssl->Assinar(xml, "NFe", "infNFe"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void Verificar(benchmark::State& state, const std::string& xml) {
  auto ssl = Facade();
  const std::string assinado = ssl->Assinar(xml, "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) {
    if (!ssl->VerificarAssinatura(assinado, msg, "infNFe")) state.SkipWithError(msg.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * assinado.size()));
}

void BM_Assinar_NFCe4KB(benchmark::State& state) { Assinar(state, entradas().nfce); }
void BM_Verificar_NFCe4KB(benchmark::State& state) { Verificar(state, entradas().nfce); }
void BM_Assinar_NFe990Itens(benchmark::State& state) { Assinar(state, entradas().nfe990); }
void BM_Verificar_NFe990Itens(benchmark::State& state) { Verificar(state, entradas().nfe990); }

void BM_Validar_NFe65KB_SchemaGuardado(benchmark::State& state) {
  auto ssl = Facade();
  const std::string assinado = ssl->Assinar(entradas().nfe65k, "NFe", "infNFe");
  std::string msg;
  if (!ssl->Validar(assinado, entradas().schema, msg)) state.SkipWithError(msg.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(ssl->Validar(assinado, entradas().schema, msg));
  state.counters["bytes"] = static_cast<double>(assinado.size());
}

// The RSA-2048 private-key operation alone: a PKCS#1 v1.5 signature of a SHA-1 digest with the
// key of the test certificate, its context made once.
class AssinaturaRsaNua {
 public:
  AssinaturaRsaNua() {
    std::ifstream in(entradas().pfx, std::ios::binary);
    const std::string pfx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    orvo::openssl::Pkcs12Contents conteudo;
    if (orvo::openssl::OpenPkcs12(pfx, "minhasenha", conteudo) != orvo::openssl::Pkcs12Result::Opened)
      throw std::runtime_error("test certificate not opened");
    FChave = std::move(conteudo.key);
    FContexto.reset(EVP_PKEY_CTX_new(FChave.get(), nullptr));
    if (!FContexto || EVP_PKEY_sign_init(FContexto.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(FContexto.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(FContexto.get(), EVP_sha1()) != 1)
      throw std::runtime_error("signing context not made");
    FAssinatura.resize(static_cast<size_t>(EVP_PKEY_get_size(FChave.get())));
  }
  void operator()() {
    size_t n = FAssinatura.size();
    if (EVP_PKEY_sign(FContexto.get(), FAssinatura.data(), &n, FDigest, sizeof FDigest) != 1)
      throw std::runtime_error("bare signature failed");
    benchmark::DoNotOptimize(FAssinatura.data());
  }

 private:
  orvo::openssl::KeyPtr FChave;
  orvo::openssl::KeyCtxPtr FContexto;
  std::vector<unsigned char> FAssinatura;
  unsigned char FDigest[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
};

void BM_Assinar_NFCe4KB_ContraRsaNua(benchmark::State& state) {
  auto ssl = Facade();
  AssinaturaRsaNua rsa;
  const std::string& xml = entradas().nfce;
  bench::MedirContraReferencia(
      state, [&] { benchmark::DoNotOptimize(ssl->Assinar(xml, "NFe", "infNFe")); }, rsa);
}

// The facade's validation of a note of `state.range(0)` items (the compiled schema and whatever
// else it keeps between documents) against libxml2 validating the same signed text its own way:
// `referencia` is one of the ways of ValidacaoLibXml2.
void ValidarContra(benchmark::State& state, bool (bench::ValidacaoLibXml2::*referencia)(const std::string&) const) {
  auto ssl = Facade();
  const std::string assinado = ssl->Assinar(NFeComItens(static_cast<int>(state.range(0))), "NFe", "infNFe");
  bench::ValidacaoLibXml2 libxml2(entradas().schema);
  std::string msg;
  if (!ssl->Validar(assinado, entradas().schema, msg)) state.SkipWithError(msg.c_str());
  if (!(libxml2.*referencia)(assinado)) state.SkipWithError("libxml2 refuses the document");
  bench::MedirContraReferencia(
      state,
      [&] {
        if (!ssl->Validar(assinado, entradas().schema, msg)) state.SkipWithError(msg.c_str());
      },
      [&] { benchmark::DoNotOptimize((libxml2.*referencia)(assinado)); });
  state.counters["bytes"] = static_cast<double>(assinado.size());
}

// Against libxml2 reading and validating as it reads, without a tree (its streaming validation).
void BM_Validar_ContraLibXml2(benchmark::State& state) { ValidarContra(state, &bench::ValidacaoLibXml2::SemArvore); }

// Against libxml2's text reader validating with the compiled schema as it reads.
void BM_Validar_ContraLeitorDeTexto(benchmark::State& state) {
  ValidarContra(state, &bench::ValidacaoLibXml2::PeloLeitorDeTexto);
}

// Against libxml2 reading the text into a tree and validating the tree.
void BM_Validar_ContraLibXml2ComArvore(benchmark::State& state) {
  ValidarContra(state, &bench::ValidacaoLibXml2::operator());
}

BENCHMARK(BM_Assinar_NFCe4KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Assinar_NFCe4KB_ContraRsaNua)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Validar_ContraLibXml2)->Arg(10)->Arg(100)->Arg(990)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Validar_ContraLeitorDeTexto)->Arg(10)->Arg(100)->Arg(990)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Validar_ContraLibXml2ComArvore)->Arg(990)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Verificar_NFCe4KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Assinar_NFe990Itens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verificar_NFe990Itens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validar_NFe65KB_SchemaGuardado)->Unit(benchmark::kMicrosecond);

}  // namespace
