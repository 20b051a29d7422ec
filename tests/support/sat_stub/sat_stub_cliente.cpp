#include "tests/support/sat_stub/sat_stub_cliente.h"

#include <dlfcn.h>

#include <openssl/pem.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/sat_stub/aparelho_sat.h"

namespace orvo::testing {

namespace {

const char* NomeDaVariante(VarianteSatStub variante) {
  switch (variante) {
    case VarianteSatStub::SemConsultarUltimaSessaoFiscal: return "SEM_ULTIMA_SESSAO";
    case VarianteSatStub::SemAssociarAssinatura: return "SEM_ASSOCIAR";
    case VarianteSatStub::Completo: break;
  }
  return "COMPLETO";
}

int Contador(const char* evento, VarianteSatStub variante) {
  const std::string nome = std::string("ORVO_SAT_STUB_") + evento + "_" + NomeDaVariante(variante);
  const char* valor = std::getenv(nome.c_str());
  return valor ? std::atoi(valor) : 0;
}

template <class F>
F Funcao(void* modulo, const char* nome) {
  void* endereco = ::dlsym(modulo, nome);
  if (!endereco) throw std::runtime_error(std::string("sat_stub: export ausente: ") + nome);
  return reinterpret_cast<F>(endereco);
}

}  // namespace

std::string CaminhoDoSatStub(VarianteSatStub variante) {
  switch (variante) {
    case VarianteSatStub::SemConsultarUltimaSessaoFiscal: return SAT_STUB_SEM_ULTIMA_SESSAO;
    case VarianteSatStub::SemAssociarAssinatura: return SAT_STUB_SEM_ASSOCIAR;
    case VarianteSatStub::Completo: break;
  }
  return SAT_STUB_COMPLETO;
}

int CargasDoSatStub(VarianteSatStub variante) { return Contador("CARGAS", variante); }
int DescargasDoSatStub(VarianteSatStub variante) { return Contador("DESCARGAS", variante); }

bool SatStubCarregado(VarianteSatStub variante) {
  void* modulo = ::dlopen(CaminhoDoSatStub(variante).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!modulo) return false;
  ::dlclose(modulo);
  return true;
}

SatStub::SatStub(VarianteSatStub variante) : FCaminho(CaminhoDoSatStub(variante)) {
  FModulo = ::dlopen(FCaminho.c_str(), RTLD_NOW);
  if (!FModulo) throw std::runtime_error("sat_stub: " + std::string(::dlerror()));
  FProgramar = Funcao<decltype(FProgramar)>(FModulo, "SatStub_Programar");
  FDiario = Funcao<decltype(FDiario)>(FModulo, "SatStub_Diario");
  FReiniciar = Funcao<decltype(FReiniciar)>(FModulo, "SatStub_Reiniciar");
  FReiniciar();
}

SatStub::~SatStub() { ::dlclose(FModulo); }

void SatStub::Responder(std::string_view funcao, std::string_view resto) {
  FProgramar(std::string(funcao).c_str(), 0, 0, std::string(resto).c_str());
}

void SatStub::ResponderComSessao(std::string_view funcao, int32_t sessao, std::string_view resto) {
  FProgramar(std::string(funcao).c_str(), 1, sessao, std::string(resto).c_str());
}

void SatStub::ResponderNulo(std::string_view funcao) { FProgramar(std::string(funcao).c_str(), 2, 0, ""); }

std::string RespostaDepoisDe(long ms, std::string_view resto) {
  return "@espera=" + std::to_string(ms) + "|" + std::string(resto);
}

void SatStub::ResponderDepoisDe(std::string_view funcao, long ms, std::string_view resto) {
  Responder(funcao, RespostaDepoisDe(ms, resto));
}

std::vector<std::string> SatStub::Diario() const {
  std::vector<std::string> linhas;
  const std::string texto = FDiario();
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

void SatStub::Limpar() { FReiniciar(); }

void SatStubPasta::Responder(std::string_view funcao, std::string_view resto) const {
  std::ofstream(FPasta + "/" + std::string(funcao) + ".txt", std::ios::binary | std::ios::app) << resto << "\n";
}

void SatStubPasta::ResponderDepoisDe(std::string_view funcao, long ms, std::string_view resto) const {
  Responder(funcao, RespostaDepoisDe(ms, resto));
}

void SatStubPasta::ResponderComSessao(std::string_view funcao, int32_t sessao, std::string_view resto) const {
  Responder(funcao, "@sessao=" + std::to_string(sessao) + "|" + std::string(resto));
}

std::vector<std::string> SatStubPasta::Diario() const {
  std::ifstream entrada(FPasta + "/diario.txt", std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

namespace {

namespace fs = std::filesystem;

std::string LerArquivo(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("sat_stub: arquivo ausente: " + arquivo.string());
  return std::string((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
}

// Written whole under another name, then renamed over the old one (a library a running program
// has loaded keeps its old file).
void GravarInteiro(const fs::path& arquivo, const std::string& conteudo, fs::perms permissoes) {
  const fs::path temporario = arquivo.string() + ".novo";
  {
    std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
    saida << conteudo;
    if (!saida.flush()) throw std::runtime_error("sat_stub: falha ao gravar " + temporario.string());
  }
  fs::permissions(temporario, permissoes);
  fs::rename(temporario, arquivo);
}

}  // namespace

AparelhoSATDeTeste PrepararAparelhoSAT(const std::string& pasta, const std::string& pasta_pki,
                                       const std::string& codigo_de_ativacao) {
  using namespace orvo::testing::sat_teste;
  const fs::path destino(pasta);
  fs::create_directories(destino);
  // Every file of the device is its user's alone, the public ones (its certificate, its library)
  // too: nothing of another account reads them.
  const fs::perms privado = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms legivel = privado;

  AparelhoSATDeTeste aparelho;
  aparelho.CodigoDeAtivacao = codigo_de_ativacao;
  aparelho.CnpjSoftwareHouse = "16716114000172";
  const std::string cnpj_emitente = "11222333000181";
  const std::string chave_pem = LerArquivo(fs::path(pasta_pki) / "company.key");
  {
    BIO* bio = BIO_new_mem_buf(chave_pem.data(), static_cast<int>(chave_pem.size()));
    EVP_PKEY* chave = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (chave == nullptr) throw std::runtime_error("sat_stub: chave da empresa de teste ilegível");
    aparelho.Assinatura = Assinar(chave, aparelho.CnpjSoftwareHouse + cnpj_emitente);
    EVP_PKEY_free(chave);
  }
  GravarInteiro(destino / kChaveDoAparelho, chave_pem, privado);
  GravarInteiro(destino / kCertificadoDoAparelho, LerArquivo(fs::path(pasta_pki) / "company.pem"), legivel);

  unsigned char bytes[16];
  RAND_bytes(bytes, sizeof bytes);
  std::string sal;
  for (unsigned char b : bytes) sal += "0123456789abcdef"[b >> 4], sal += "0123456789abcdef"[b & 15];
  GravarInteiro(destino / kRegistroDoAparelho,
                "[Aparelho]\nNumeroDeSerie=900000001\ncUF=35\n"
                "[Ativacao]\nSal=" + sal + "\nCodigoDeAtivacao=" + ResumoDoCodigoDeAtivacao(sal, codigo_de_ativacao) +
                    "\nCNPJ=" + cnpj_emitente +
                    "\nIE=110042490114\nxNome=EMPRESA DE TESTE LTDA\nxFant=MERCADO DE TESTE\nxLgr=RUA DAS FLORES\nnro=100\n"
                    "xBairro=CENTRO\nxMun=Campinas\nCEP=13010000\ncRegTrib=1\n"
                    "[Vinculacao]\nCNPJSoftwareHouse=" + aparelho.CnpjSoftwareHouse + "\nsignAC=" + aparelho.Assinatura + "\n",
                privado);
  aparelho.Biblioteca = (destino / "libsat-teste.so").string();
  GravarInteiro(aparelho.Biblioteca, LerArquivo(CaminhoDoSatStub()), legivel | fs::perms::owner_exec);
  return aparelho;
}

}  // namespace orvo::testing
