// tests/sefaz_teste.cpp — the local NF-e/NFC-e homologation service (`make sefaz-teste`): every
// service of the service list answered on 127.0.0.1 (HTTPS demanding the test client
// certificate) as a homologation authority answers (tests/support/homologacao_nfe.h), what it
// authorised kept in PROGRAM_FOLDER/sefaz-teste/autoridade/ across restarts. It writes the
// service list, copies the test CA and the test company's certificate into
// PROGRAM_FOLDER/sefaz-teste/ and prints the settings the monitor needs; with --configurar it
// also writes them into the monitor's settings file. Beside it, the CT-e 4.00 homologation
// authority (tests/support/homologacao_cte.h), its records in PROGRAM_FOLDER/sefaz-teste/
// autoridade-cte/, and a CT-e of the test company in the CT-e INI form ("cte-exemplo.ini") for
// trying the CTE commands. The MDF-e 3.00 authority (tests/support/homologacao_mdfe.h), its records
// in PROGRAM_FOLDER/sefaz-teste/autoridade-mdfe/, with a manifest of the test company in the MDF-e
// INI form ("mdfe-exemplo.ini"). And
// the national NFS-e API (monitor/nfse/servico_nacional_test_support.h) as strict as the national
// environment, what it issued kept in PROGRAM_FOLDER/sefaz-teste/nfse/, reached through a municipality table of the program
// folder ("OrvoNFSeXServicos.ini", written there with --configurar, else beside the service's
// files), with an RPS of the test company in the NFS-e INI form ("nfse-exemplo.ini"); in the same
// table a Giss city (nfse/providers/giss/cidade_giss_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-giss/, with an RPS of Jundiai ("nfse-giss-exemplo.ini"), an
// ISSNet city on ABRASF 2.04 (nfse/providers/issnet/cidade_issnet_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-issnet/, with an RPS of Campo Grande ("nfse-issnet-exemplo.ini"), and a
// city served by Ginfes (nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h), what it issued
// kept in PROGRAM_FOLDER/sefaz-teste/ginfes/, with an RPS of the test company there in the NFS-e INI
// form ("nfse-ginfes-exemplo.ini"), a Conam city (nfse/providers/conam/cidade_conam_test_support.h,
// its records in PROGRAM_FOLDER/sefaz-teste/nfse-conam/, "nfse-conam-exemplo.ini"), and a Governa city (nfse/providers/governa/
// cidade_governa_test_support.h) with an RPS of Uberlândia ("nfse-governa-exemplo.ini"), an
// IPM city of IPM's own layout 1.01 (nfse/providers/ipm/cidade_ipm_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-ipm/, with an RPS of Arapongas ("nfse-ipm-exemplo.ini"), a Bauhaus
// city (nfse/providers/bauhaus/cidade_bauhaus_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-bauhaus/, with an RPS of Redenção
// ("nfse-bauhaus-exemplo.ini"), an Aspec city (nfse/providers/aspec/cidade_aspec_test_support.h,
// records in nfse-aspec/, "nfse-aspec-exemplo.ini"), an eISS city (nfse/providers/eiss/
// cidade_eiss_test_support.h, records in nfse-eiss/, "nfse-eiss-exemplo.ini"), a city served by
// SpeedGov on ABRASF 1.00 (nfse/providers/speedgov/cidade_speedgov_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-speedgov/, with an RPS there ("nfse-speedgov-exemplo.ini"), an EL
// city (nfse/providers/el/cidade_el_test_support.h), its records in PROGRAM_FOLDER/sefaz-teste/nfse-el/,
// with an RPS of Porto Velho
// ("nfse-el-exemplo.ini"), a WebFisco city (nfse/providers/webfisco/cidade_webfisco_test_support.h),
// its records in PROGRAM_FOLDER/sefaz-teste/nfse-webfisco/, with an RPS of Barra Bonita ("nfse-webfisco-exemplo.ini"), a Barueri city (nfse/providers/issbarueri/
// cidade_issbarueri_test_support.h, "nfse-barueri-exemplo.ini"), and a city served by ISSFortaleza
// (nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h), its records in
// PROGRAM_FOLDER/sefaz-teste/nfse-fortaleza/, with an RPS there ("nfse-fortaleza-exemplo.ini"). It runs
// until Ctrl+C (or SIGTERM). And a SAT device for the
// test company (the library of the tests
// playing a device, tests/support/sat_stub/aparelho_sat.h) in PROGRAM_FOLDER/sefaz-teste/sat/, with
// the monitor's [SAT] settings for it.
//
// With --municipio <IBGE> (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`) the monitor's NFS-e
// settings name that city of the service (monitor/nfse/cidades_homologacao_nfse_test_support.h)
// instead of the national standard's São Paulo; a municipality the service serves no city of is
// refused, naming those it serves. With the --municipio of a city of the older NFS-e component
// (monitor/nfse/cidades_anteriores_test_support.h: one city of each of its layouts, Palmas/TO
// (1721000) on WebISS 2.02 among them, each through its shipped provider file) they name that
// city, its records in PROGRAM_FOLDER/sefaz-teste/<its records folder>/ (Palmas's: nfse-anterior/),
// reached through the city list "Cidades.ini" the service writes as it writes the municipality
// table.
//
// While PROGRAM_FOLDER/sefaz-teste/respostas-alteradas.txt exists, each of its lines
// "<path> <tag> <text>" (e.g. "/NfeStatusServico cStat 1O0") writes <text> into the first element
// <tag> of every answer of that service path, as an authority that writes a field wrongly: the
// monitor's answer to an unreadable reply can be tried; the file is read at each request.
// Likewise, while PROGRAM_FOLDER/sefaz-teste/respostas-lentas.txt exists, each of its lines
// "<path> <ms>" (e.g. "/NfeStatusServico 1000") sends every answer of that path one byte every
// <ms> milliseconds, as a server that trickles its reply: the monitor's limit on an exchange can
// be tried.
//
// One service serves a program folder at a time: a second one on the same folder is refused (exit
// status 3) naming the process that serves it; one started while the last is still ending waits for
// it to end first.
//
// Every authority and city listens on the same three ports of 127.0.0.1 (plain HTTP, HTTPS, HTTPS
// demanding the client certificate), each under a path of its own (tests/support/loopback_http.h,
// SharedLoopbackPorts): free ones the system gives at each start, or those --portas names.
//
// Ctrl+C or SIGTERM ends it cleanly (exit status 0) at any moment: while it waits for a service
// still ending, at the next step of its start, or while it serves. What the monitor reads (the
// service list, the municipality table, the city list, the settings file) is made aside and put in
// place only once everything serves, so a start that fails or is stopped leaves them as they were.
//
// Usage: orvo_sefaz_teste [PROGRAM_FOLDER] [--configurar] [--municipio IBGE] [--portas HTTP,HTTPS,HTTPS_CERT]
// (default folder: run)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/formulario_abrasf2_test_support.h"
#include "monitor/nfse/formulario_api_propria_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "nfse/providers/cidade_abrasf1_generica_test_support.h"
#include "nfse/providers/cidades_api_propria_linhas_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/giss/cidade_giss_test_support.h"
#include "nfse/providers/issnet/cidade_issnet_test_support.h"
#include "nfse/providers/conam/cidade_conam_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"
#include "nfse/providers/webfisco/cidade_webfisco_test_support.h"
#include "nfse/providers/issbarueri/cidade_issbarueri_test_support.h"
#include "nfse/providers/ipm/cidade_ipm_test_support.h"
#include "nfse/providers/aspec/cidade_aspec_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"
#include "nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h"
#include "nfse/providers/el/cidade_el_test_support.h"
#include "tests/support/homologacao_cte.h"
#include "tests/support/homologacao_mdfe.h"
#include "tests/support/homologacao_nfe.h"
#include "tests/support/loopback_http.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

// A road CT-e of the test company (the certificate's CNPJ) of São Paulo, the state of the
// settings it writes, in the CT-e INI form.
const char* const kCTeDeExemplo = R"([infCTe]
versao=4.00
[ide]
cCT=74640125
CFOP=6353
natOp=PREST SERV TRANSP ESTABELECIMENTO COMERCIAL
mod=57
serie=1
nCT=781
dhEmi=08/02/2021 03:00:00
tpImp=1
tpEmis=1
tpAmb=2
tpCTe=0
procEmi=0
verProc=1.0.0
cMunEnv=3550308
xMunEnv=SAO PAULO
UFEnv=SP
modal=01
tpServ=0
cMunIni=3550308
xMunIni=SAO PAULO
UFIni=SP
cMunFim=1100304
xMunFim=VILHENA
UFFim=RO
retira=1
indIEToma=1
[toma3]
toma=3
[emit]
CNPJ=11222333000181
IE=110042490114
xNome=EMPRESA DE TESTE
xLgr=RUA DA CONSOLACAO
nro=25
xBairro=CONSOLACAO
cMun=3550308
xMun=SAO PAULO
CEP=01302000
UF=SP
fone=1133216364
CRT=3
[rem]
CNPJCPF=31626841000132
IE=110042490114
xNome=REMETENTE DE TESTE
xLgr=AVENIDA PAULISTA
nro=1000
xBairro=BELA VISTA
cMun=3550308
xMun=SAO PAULO
CEP=01310100
UF=SP
[Dest]
CNPJCPF=01318353000105
xNome=DESTINATARIO DE TESTE
xLgr=AVENIDA CAPITAO CASTRO
nro=3000
xBairro=CENTRO
cMun=1100304
xMun=VILHENA
CEP=76980000
UF=RO
[vPrest]
vTPrest=1500
vRec=1500
[Comp001]
xNome=FRETE PESO
vComp=1500
[ICMS00]
CST=00
vBC=1500
pICMS=12
vICMS=180
[infCarga]
vCarga=25000
proPred=MOVEIS
[infQ001]
cUnid=01
tpMed=PESO BRUTO
qCarga=1200,5
[Rodo]
RNTRC=12345678
[infNFe001]
chave=24210231626841000132550010000007811746401251
)";

// A road manifest of the test company (the certificate's CNPJ) in São Paulo, carrying its own goods
// to Rio de Janeiro, in the MDF-e INI form: it works with the settings written with --configurar
// (UF SP) as it stands.
const char* const kMDFeDeExemplo = R"([ide]
cUF=35
tpEmit=2
serie=1
nMDF=1
cMDF=12345678
UFIni=SP
UFFim=RJ
[CARR001]
cMunCarrega=3550308
xMunCarrega=SAO PAULO
[emit]
CNPJ=11222333000181
IE=111222333444
xNome=EMPRESA DE TESTE
xFant=TESTE
xLgr=RUA UM
nro=100
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
CEP=01001000
UF=SP
fone=1133334444
[Rodo]
RNTRC=12345678
[veicTracao]
cInt=1
placa=ABC1D23
RENAVAM=12345678901
tara=9000
capKG=30000
capM3=90
tpRod=03
tpCar=02
UF=SP
[moto001]
xNome=JOAO DA SILVA
CPF=12345678909
[DESC001]
cMunDescarga=3304557
xMunDescarga=RIO DE JANEIRO
[infNFe001001]
chNFe=35261211222333000181550010000001011000010108
[tot]
qNFe=1
vCarga=15000,50
cUnid=01
qCarga=1200,5
[infAdic]
infCpl=CARGA DE TESTE DA HOMOLOGACAO
)";

// The activation code of the test SAT device (the code a user types for a real device).
constexpr const char* kCodigoDeAtivacaoSAT = "12345678";

namespace fs = std::filesystem;
using Ajustes = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

// The settings file with each key set (replaced where the section has it, else added to the
// section, else in a new section at the end); the other lines are kept as they stand.
std::string AjustarIni(const std::string& texto, const Ajustes& ajustes) {
  std::vector<std::string> linhas = orvo::testing::TextLines(texto);
  for (const auto& [secao, chaves] : ajustes) {
    for (const auto& [chave, valor] : chaves) {
      const std::string cabecalho = "[" + secao + "]";
      size_t i = 0;
      while (i < linhas.size() && linhas[i] != cabecalho) ++i;
      if (i == linhas.size()) {
        linhas.push_back(cabecalho);
        linhas.push_back(chave + "=" + valor);
        continue;
      }
      size_t fim = i + 1;
      bool trocada = false;
      for (; fim < linhas.size() && !(linhas[fim].size() > 1 && linhas[fim][0] == '['); ++fim)
        if (linhas[fim].starts_with(chave + "=")) linhas[fim] = chave + "=" + valor, trocada = true;
      if (!trocada) linhas.insert(linhas.begin() + static_cast<long>(fim), chave + "=" + valor);
    }
  }
  std::string saida;
  for (const std::string& linha : linhas) saida += linha + "\r\n";
  return saida;
}

// The example CT-e dated (dhEmi) at the moment it is written, in Brasília time (UTC-3, as the
// authority keeps it): sent as it stands, it is a CT-e of today, not of the day the example was
// composed.
std::string CTeDeExemploDeAgora() {
  const std::string agora = orvo::testing::HoraDeBrasilia("%d/%m/%Y %H:%M:%S");
  std::string exemplo = kCTeDeExemplo;
  const std::string chave = "\ndhEmi=";
  const size_t valor = exemplo.find(chave) + chave.size();
  return exemplo.replace(valor, exemplo.find('\n', valor) - valor, agora);
}

// An ABRASF 1.00 city's part of the municipality table, after the national one; its example RPS
// as the file given.
void AcrescentarCidadeAbrasf1(orvo::nfse::teste::CidadeAbrasf1& cidade, const char* exemplo, const fs::path& tabela,
                              const fs::path& arquivo) {
  cidade.Prefeitura().GuardarUltimas(100);
  orvo::testing::WriteFileBytes(tabela, orvo::testing::ReadFileBytes(tabela) + cidade.TabelaDeMunicipios());
  std::string formulario;  // with CR LF line ends, as a point-of-sale program writes it
  for (const char c : std::string(exemplo)) formulario += c == '\n' ? std::string("\r\n") : std::string(1, c);
  orvo::testing::WriteFileBytes(arquivo, formulario);
}

// A city on the municipality table: the last requests it heard kept, its section after the
// table's others, its example RPS as the file given.
template <class Cidade>
void AcrescentarCidade(Cidade& cidade, const fs::path& tabela, const fs::path& arquivo, const std::string& exemplo) {
  cidade.Prefeitura().GuardarUltimas(100);
  orvo::testing::WriteFileBytes(tabela, orvo::testing::ReadFileBytes(tabela) +
                                            orvo::nfse::teste::TextoDaTabelaMunicipal(cidade.Tabela()));
  orvo::testing::WriteFileBytes(arquivo, exemplo);
}

// A stop asked (Ctrl+C, SIGTERM) during the start: the start ends there, cleanly.
struct ParadaPedida {};

// What a start that fails leaves behind, said with its failure; empty before it took its folder.
std::string deixado;

// Whether a stop (Ctrl+C, SIGTERM: blocked, so it waits) has come.
bool ParadaPendente() {
  sigset_t pendentes;
  sigpending(&pendentes);
  return sigismember(&pendentes, SIGINT) == 1 || sigismember(&pendentes, SIGTERM) == 1;
}

// The three ports of --portas ("HTTP,HTTPS,HTTPS_CERT", each 0 for a free one); false when the text
// is not three port numbers.
bool LerPortas(const std::string& texto, uint16_t (&portas)[3]) {
  size_t inicio = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t fim = i < 2 ? texto.find(',', inicio) : texto.size();
    if (fim == std::string::npos) return false;
    const std::string numero = texto.substr(inicio, fim - inicio);
    if (numero.empty() || numero.size() > 5 || numero.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long valor = std::stoul(numero);
    if (valor > 65535) return false;
    portas[i] = static_cast<uint16_t>(valor);
    inicio = fim + 1;
  }
  return true;
}

// Ctrl+C and SIGTERM are held from the program's first step, before main and before any thread:
// whenever one comes, the service ends where it decides (a step of its start, or once it serves),
// never halfway through a file, and no thread of it is ever ended by one.
[[gnu::constructor(101)]] void ReterSinaisDeParada() {
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

// One service to a program folder: it holds a lock on "sefaz-teste/servico.lock" (which names its
// process) from before it reads its records until its last record is written, so two services
// never number records in one folder. A second service on a folder where one serves is refused;
// one started while the last is still ending (the lock file says "saindo") waits for it to end.
class UmServicoPorPasta {
 public:
  // How long a service still ending may take before the new one gives up.
  static constexpr int kEsperaPorQuemSaiSegundos = 180;

  explicit UmServicoPorPasta(const fs::path& pasta) : arquivo_(pasta / "servico.lock") {
    fd_ = ::open(arquivo_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot open " + arquivo_.string() + ": " + std::strerror(errno));
  }
  ~UmServicoPorPasta() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  }
  UmServicoPorPasta(const UmServicoPorPasta&) = delete;
  UmServicoPorPasta& operator=(const UmServicoPorPasta&) = delete;

  enum class Vez { Tomada, Recusada, Parada };
  // Takes the folder; Recusada (the reason on the console) when another service serves it, or one
  // ending did not end in time; Parada when a signal to stop came while waiting for it. `sinais`
  // are the signals that stop the service (blocked).
  Vez Tomar(const fs::path& programa, const sigset_t& sinais) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaPorQuemSaiSegundos);
    bool avisado = false;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR)
        throw std::runtime_error("cannot lock " + arquivo_.string() + ": " + std::strerror(errno));
      const std::string dono = Dono();
      if (dono.find(" saindo") == std::string::npos) {
        std::cerr << "Another local homologation service (process " << dono.substr(0, dono.find(' '))
                  << ") is serving the program folder " << programa.string()
                  << ": stop it (Ctrl+C) first, or start this one on another folder." << std::endl;
        return Vez::Recusada;
      }
      if (!avisado)
        std::cout << "The local homologation service of " << programa.string() << " (process "
                  << dono.substr(0, dono.find(' ')) << ") is ending; waiting for it." << std::endl;
      avisado = true;
      if (std::chrono::steady_clock::now() > limite) {
        std::cerr << "The local homologation service ending on " << programa.string() << " did not end in "
                  << kEsperaPorQuemSaiSegundos << " s: end it (its process id is in " << arquivo_.string()
                  << ") and start this one again." << std::endl;
        return Vez::Recusada;
      }
      const timespec passo{0, 50'000'000};
      if (sigtimedwait(&sinais, nullptr, &passo) > 0) return Vez::Parada;
    }
    Escrever(std::to_string(::getpid()) + "\n");
    return Vez::Tomada;
  }
  // Marks the service as ending: a service started from now on waits for it.
  void Saindo() { Escrever(std::to_string(::getpid()) + " saindo\n"); }

 private:
  std::string Dono() const {
    char texto[64] = {};
    const ssize_t lidos = ::pread(fd_, texto, sizeof texto - 1, 0);
    std::string dono = lidos > 0 ? std::string(texto, static_cast<size_t>(lidos)) : std::string();
    while (!dono.empty() && (dono.back() == '\n' || dono.back() == '\r')) dono.pop_back();
    return dono.empty() ? "?" : dono;
  }
  void Escrever(const std::string& texto) {
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, texto.data(), texto.size(), 0) != static_cast<ssize_t>(texto.size()))
      std::cerr << "cannot write " << arquivo_.string() << ": " << std::strerror(errno) << std::endl;
  }

  fs::path arquivo_;
  int fd_ = -1;
};

}  // namespace

static int Servir(int argc, char** argv) {
  using orvo::testing::HomologacaoMDFe;
  using orvo::testing::HomologacaoNFe;
  using orvo::testing::TaxServiceStandIn;
  fs::path programa = "run";
  bool configurar = false;
  std::string municipio;
  uint16_t portas[3] = {0, 0, 0};
  for (int i = 1; i < argc; ++i) {
    const std::string argumento = argv[i];
    if (argumento == "--configurar") configurar = true;
    else if (argumento == "--municipio" && i + 1 < argc) municipio = argv[++i];
    else if (argumento == "--portas" && i + 1 < argc && LerPortas(argv[i + 1], portas)) ++i;
    else if (argumento.starts_with('-')) {
      // An option it does not know (or one without its value) is never taken for the program folder.
      std::cerr << "Usage: " << (argc > 0 ? argv[0] : "orvo_sefaz_teste")
                << " [PROGRAM_FOLDER] [--configurar] [--municipio CODE] [--portas HTTP,HTTPS,HTTPS_CERT]\n";
      return 2;
    } else programa = argumento;
  }
  // The older NFS-e component's cities are none of the municipality table's (a municipality in both
  // would have its settings chosen by the order of a search, never by the user): one asked for, the
  // NFS-e settings start as the national standard's and its own go over them. The national
  // standard's city is the exception: it is the settings without MUNICIPIO, never one asked for, so
  // the older component's city of its municipality (São Paulo's own layout) is the one
  // MUNICIPIO names.
  for (const auto& l : orvo::monitor::teste::LinhasCidadesAnteriores())
    if (const auto* outra = orvo::monitor::teste::CidadeNFSeDoMunicipio(l.municipio);
        outra != nullptr && outra->provedor != orvo::nfse::TnfseProvedor::proPadraoNacional) {
      std::cerr << "The older NFS-e component's city " << l.nome << " is in the municipality of the city " << outra->nome
                << " of the municipality table (" << l.municipio << "): give it another municipality\n";
      return 2;
    }
  const orvo::monitor::teste::LinhaCidadeAnterior* anteriorPedida =
      orvo::monitor::teste::CidadeAnteriorDoMunicipio(municipio);
  if (anteriorPedida != nullptr) municipio.clear();
  const orvo::monitor::teste::CidadeNFSeDaHomologacao* cidade = nullptr;
  if (!municipio.empty()) {
    cidade = orvo::monitor::teste::CidadeNFSeDoMunicipio(municipio);
    if (cidade == nullptr) {
      std::cerr << "The local homologation service serves no NFS-e city of the municipality " << municipio
                << "; it serves:\n";
      for (const auto& c : orvo::monitor::teste::CidadesNFSeDaHomologacao())
        std::cerr << "  " << c.codigoIBGE << "  " << c.nome << "\n";
      for (const auto& l : orvo::monitor::teste::LinhasCidadesAnteriores())
        std::cerr << "  " << l.municipio << "  " << l.nome << " (the older NFS-e component, " << l.leiaute << ")\n";
      return 2;
    }
  }
  programa = fs::absolute(programa);
  const fs::path pasta = programa / "sefaz-teste";
  fs::create_directories(pasta);

  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);

  // Held until every authority and city below has gone (declared first, it goes last).
  UmServicoPorPasta vez(pasta);
  switch (vez.Tomar(programa, sinais)) {
    case UmServicoPorPasta::Vez::Tomada: break;
    case UmServicoPorPasta::Vez::Recusada: return 3;
    case UmServicoPorPasta::Vez::Parada:
      std::cout << "Stopped while waiting for the service ending on " << programa.string() << "; nothing was changed."
                << std::endl;
      return 0;
  }
  // At each step of the start: a stop asked meanwhile ends it there (a service started from now
  // on waits for this one to end).
  const auto seguir = [&vez] {
    if (!ParadaPendente()) return;
    vez.Saindo();
    throw ParadaPedida{};
  };
  // What the monitor reads is made here and put in place once everything serves: the service
  // list, the municipality table and the city list.
  const fs::path preparo = pasta / "inicio";
  struct Preparo {
    fs::path pasta;
    ~Preparo() {
      std::error_code erro;
      fs::remove_all(pasta, erro);
    }
  } preparando{preparo};
  fs::remove_all(preparo);
  fs::create_directories(preparo);
  deixado = "the monitor's settings, service list (" + (pasta / "servicos.ini").string() +
            "), municipality table and city list were left as they were; the examples, certificates and"
            " records folders of " + pasta.string() + " and the schema links of " + (programa / "schemas").string() +
            " may have been written again";
  seguir();
  // Every authority and city below listens on these (declared before them, they go after them).
  orvo::testing::SharedLoopbackPorts escuta(portas[0], portas[1], portas[2]);

  TaxServiceStandIn sefaz;
  // It runs until stopped: it keeps no more than the last requests it had.
  sefaz.KeepLastRequests(100);
  sefaz.AlterFieldsFrom(pasta / "respostas-alteradas.txt");
  sefaz.TrickleRepliesFrom(pasta / "respostas-lentas.txt");
  HomologacaoNFe autoridade(sefaz, pasta / "autoridade");
  orvo::testing::HomologacaoCTe autoridade_cte(sefaz, pasta / "autoridade-cte");
  HomologacaoMDFe autoridade_mdfe(sefaz, pasta / "autoridade-mdfe");
  const std::string lista =
      autoridade.ListaDeServicos() + autoridade_cte.ListaDeServicos() + autoridade_mdfe.ListaDeServicos();
  orvo::testing::WriteFileBytes(preparo / "servicos.ini", lista);
  orvo::testing::WriteFileBytes(pasta / "cte-exemplo.ini", CTeDeExemploDeAgora());
  orvo::testing::WriteFileBytes(pasta / "mdfe-exemplo.ini", kMDFeDeExemplo);
  const fs::path pki = orvo::testing::TestPkiDir();
  // Copies take their source's mode: made the user's alone, as everything the service writes.
  for (const auto& [de, para] : {std::pair{pki / "ca.pem", pasta / "ca.pem"},
                                 std::pair{pki / "company.pfx", pasta / "empresa-teste.pfx"}}) {
    fs::copy_file(de, para, fs::copy_options::overwrite_existing);
    fs::permissions(para, fs::perms::owner_read | fs::perms::owner_write);
  }

  // The national NFS-e API; the monitor finds it through the municipality table of its program
  // folder, and the national schemas in its schema folder (`make run` links them there).
  using orvo::monitor::teste::ServicoNacionalNFSe;
  ServicoNacionalNFSe nfse(pasta / "nfse");
  nfse.Servico().Servidor.KeepLastRequests(100);
  orvo::testing::WriteFileBytes(pasta / "nfse-exemplo.ini", orvo::monitor::teste::kFormularioNacional);
  seguir();
  // The table is made aside; the monitor reads it in the program folder with --configurar, else
  // the user copies it from beside the service's files.
  const fs::path tabela = preparo / ServicoNacionalNFSe::kTabelaDeMunicipios;
  const fs::path tabelaNoLugar = (configurar ? programa : pasta) / ServicoNacionalNFSe::kTabelaDeMunicipios;
  nfse.GravarTabela(tabela.parent_path());
  // ABRASF 2.0x cities: one city of every provider-version of the rows (Giss of Jundiai, ISSNet of
  // Campo Grande...) on one loopback server, each on its own paths, in the same table; each keeps
  // what it issued in PROGRAM_FOLDER/sefaz-teste/<its records folder>/, with an example RPS there
  // ("<its records folder>-exemplo.ini"). Giss's and ISSNet's schemas where the monitor looks for them.
  orvo::nfse::teste::CidadesAbrasf2DeTeste abrasf2(orvo::nfse::teste::LinhasCidadesAbrasf2(), pasta);
  abrasf2.Prefeitura().GuardarUltimas(100);
  orvo::testing::WriteFileBytes(tabela, orvo::testing::ReadFileBytes(tabela) + abrasf2.TextoDaTabela());
  orvo::nfse::teste::CidadeGissDeTeste::LigarEsquemas(programa / "schemas");
  orvo::nfse::teste::CidadeISSNetDeTeste::LigarEsquemas(programa / "schemas");
  for (const orvo::nfse::teste::LinhaCidadeAbrasf2& l : orvo::nfse::teste::LinhasCidadesAbrasf2())
    orvo::testing::WriteFileBytes(pasta / orvo::monitor::teste::ExemploDaCidadeAbrasf2(l),
                                  orvo::monitor::teste::FormularioDaCidadeAbrasf2(l));
  // End of the ABRASF 2.0x cities.
  seguir();

  // ABRASF 1.00 cities: one city of each provider-version of the family
  // (nfse/providers/cidade_abrasf1_generica_test_support.h) on the same table, in the municipality
  // of its row of the registry, what it issued kept in the row's records folder under sefaz-teste/,
  // with its example RPS there (Ginfes's: Amparo, records in sefaz-teste/ginfes/).
  std::vector<std::unique_ptr<orvo::nfse::teste::CidadeAbrasf1>> cidadesAbrasf1;
  for (const orvo::nfse::teste::LinhaCidadeAbrasf1& linha : orvo::nfse::teste::LinhasCidadeAbrasf1()) {
    const auto* registro = orvo::monitor::teste::CidadeNFSeDoProvedor(linha.provedor, linha.versao, false);
    if (registro == nullptr) {
      std::cerr << "The ABRASF 1.00 city of " << linha.perfil.provedor << " has no row in the registry\n";
      return 2;
    }
    cidadesAbrasf1.push_back(std::make_unique<orvo::nfse::teste::CidadeAbrasf1Generica>(
        linha, registro->codigoIBGE, registro->nome, pasta / registro->registros));
    AcrescentarCidadeAbrasf1(
        *cidadesAbrasf1.back(),
        orvo::nfse::teste::FormularioCidadeAbrasf1(linha, registro->codigoIBGE, registro->nome).c_str(), tabela,
        pasta / registro->exemplo);
  }
  // A city served by SpeedGov on ABRASF 1.00 (Sobral, plain TLS without a client certificate) on
  // the same table, what it issued kept in sefaz-teste/nfse-speedgov/.
  orvo::nfse::teste::CidadeSpeedGov speedgov(pasta / "nfse-speedgov");
  AcrescentarCidadeAbrasf1(speedgov, orvo::nfse::teste::CidadeSpeedGov::kFormulario, tabela,
                           pasta / "nfse-speedgov-exemplo.ini");
  // A city served by ISSFortaleza (Fortaleza) on the same table, what it issued kept in
  // sefaz-teste/nfse-fortaleza/.
  orvo::nfse::teste::CidadeFortaleza fortaleza(pasta / "nfse-fortaleza");
  AcrescentarCidadeAbrasf1(fortaleza, orvo::nfse::teste::CidadeFortaleza::kFormulario, tabela,
                           pasta / "nfse-fortaleza-exemplo.ini");

  // A Governa city (Uberlândia, its own layout, plain TLS without a client certificate) on the
  // same table, what it issued kept in sefaz-teste/nfse-governa/, with an RPS of the issuer it knows.
  orvo::nfse::teste::CidadeGovernaDeTeste governa("1.00", pasta / "nfse-governa");
  AcrescentarCidade(governa, tabela, pasta / "nfse-governa-exemplo.ini", orvo::monitor::teste::kFormularioGoverna);

  // A Barueri city (its remittance files over SOAP 1.2, the client certificate, layout "PMB004")
  // on the same table, with an RPS of the issuer it knows.
  orvo::nfse::teste::CidadeBarueriDeTeste barueri(pasta / "nfse-barueri");
  AcrescentarCidade(barueri, tabela, pasta / "nfse-barueri-exemplo.ini", orvo::monitor::teste::kFormularioBarueri);

  // An IPM city (Arapongas, IPM's own layout 1.01, signed notes, plain TLS without a client
  // certificate) on the same table, what it issued kept in sefaz-teste/nfse-ipm/.
  orvo::nfse::teste::CidadeIpmDeTeste ipm("1.01", true, pasta / "nfse-ipm");
  AcrescentarCidade(ipm, tabela, pasta / "nfse-ipm-exemplo.ini", orvo::monitor::teste::kFormularioIpm);
  // A Bauhaus city (Redenção/PA, JSON over REST, plain TLS without a client certificate) on the
  // same table, with an RPS of the issuer it knows.
  orvo::nfse::teste::CidadeBauhausDeTeste bauhaus(pasta / "nfse-bauhaus");
  AcrescentarCidade(bauhaus, tabela, pasta / "nfse-bauhaus-exemplo.ini", orvo::monitor::teste::kFormularioBauhaus);

  // An Aspec city (Rondonópolis/MT) and an eISS city (Presidente Prudente/SP), both JSON over REST
  // on the plain TLS port, on the same table, each with an RPS of the issuer it knows.
  orvo::nfse::teste::CidadeAspecDeTeste aspec(pasta / "nfse-aspec");
  AcrescentarCidade(aspec, tabela, pasta / "nfse-aspec-exemplo.ini", orvo::monitor::teste::kFormularioAspec);
  orvo::nfse::teste::CidadeeISSDeTeste eiss(pasta / "nfse-eiss");
  AcrescentarCidade(eiss, tabela, pasta / "nfse-eiss-exemplo.ini", orvo::monitor::teste::kFormularioeISS);

  // An EL city (Porto Velho, EL's own layout, a login around each batch, plain TLS without a client
  // certificate) on the same table, with an RPS of the taxpayer it knows.
  orvo::nfse::teste::CidadeELDeTeste el(pasta / "nfse-el");
  AcrescentarCidade(el, tabela, pasta / "nfse-el-exemplo.ini", orvo::monitor::teste::kFormularioEL);

  // A WebFisco city (Barra Bonita, SOAP 1.1 with bare messages, plain TLS without a client
  // certificate) on the same table, with an RPS of the issuer it knows.
  orvo::nfse::teste::CidadeWebFiscoDeTeste webfisco("1.00", pasta / "nfse-webfisco");
  AcrescentarCidade(webfisco, tabela, pasta / "nfse-webfisco-exemplo.ini", orvo::monitor::teste::kFormularioWebFisco);
  // The same service for WebFisco's 1.01 list and for Facundo's and FGMaiss's municipalities, each
  // city in a municipality of its own, with the same issuer.
  std::deque<orvo::nfse::teste::CidadeWebFiscoDeTeste> webfiscoExtras;
  for (const auto& c : orvo::monitor::teste::kCidadesWebFiscoExtras) {
    auto& cidade = webfiscoExtras.emplace_back(c.versao, pasta / c.pasta, c.codigo, c.nome, c.provedor);
    AcrescentarCidade(cidade, tabela, pasta / c.exemplo, orvo::monitor::teste::FormularioWebFiscoEm(c));
  }
  // A Conam city (Itirapina, its records under the login inside every message, plain TLS without a
  // client certificate) on the same table, what it issued kept in sefaz-teste/nfse-conam/, with an
  // RPS carrying the login it knows.
  orvo::nfse::teste::CidadeConamDeTeste conam(pasta / "nfse-conam");
  AcrescentarCidade(conam, tabela, pasta / "nfse-conam-exemplo.ini", orvo::monitor::teste::kFormularioConam);

  // Own APIs cities: one city of every own-API provider-version of the rows
  // (nfse/providers/cidades_api_propria_linhas_test_support.h), each the national stand-in on a
  // loopback server of its own reached the provider's way, in the same table; each keeps what it
  // issued in PROGRAM_FOLDER/sefaz-teste/<its records folder>/, with an example RPS there
  // ("<its records folder>-exemplo.ini").
  seguir();
  std::vector<std::unique_ptr<orvo::nfse::teste::CidadeApiPropria>> cidadesApiPropria;
  for (const orvo::nfse::teste::LinhaCidadeApiPropria& l : orvo::nfse::teste::LinhasCidadesApiPropria()) {
    cidadesApiPropria.push_back(std::make_unique<orvo::nfse::teste::CidadeApiPropria>(l, pasta / l.registros));
    cidadesApiPropria.back()->Servico().Servidor.KeepLastRequests(100);
    orvo::testing::WriteFileBytes(tabela, orvo::testing::ReadFileBytes(tabela) + cidadesApiPropria.back()->TextoDaTabela());
    orvo::testing::WriteFileBytes(pasta / l.Exemplo(), orvo::monitor::teste::FormularioDaCidadeApiPropria(l));
  }
  // End of the own APIs cities.
  seguir();

  // Own layouts cities (monitor/nfse/cidades_leiautes_proprios_test_support.h): an IPM city of IPM's
  // own layout 1.00 (Bom Despacho, the login in the form's fields, signed notes), what it issued
  // kept in sefaz-teste/nfse-ipm100/, with an RPS there ("nfse-ipm100-exemplo.ini").
  orvo::nfse::teste::CidadeIpmDeTeste ipm100("1.00", true, pasta / "nfse-ipm100", orvo::monitor::teste::kMunicipioIpm100);
  ipm100.Prefeitura().GuardarUltimas(100);
  // Its version and addresses in its municipality's section: the table's IPM section is Arapongas's.
  orvo::nfse::teste::TabelaMunicipal tabelaIpm100 = ipm100.Tabela();
  tabelaIpm100.provedorNoMunicipio = true;
  orvo::testing::WriteFileBytes(tabela, orvo::testing::ReadFileBytes(tabela) +
                                            orvo::nfse::teste::TextoDaTabelaMunicipal(tabelaIpm100));
  orvo::testing::WriteFileBytes(pasta / "nfse-ipm100-exemplo.ini", orvo::monitor::teste::kFormularioIpm100);
  // An Equiplano city (Alvorada do Sul, signed batches checked against Equiplano's schemas, the
  // client certificate), what it issued kept in sefaz-teste/nfse-equiplano/.
  orvo::nfse::teste::CidadeEquiplanoDeTeste equiplano(pasta / "nfse-equiplano");
  AcrescentarCidade(equiplano, tabela, pasta / "nfse-equiplano-exemplo.ini", orvo::monitor::teste::kFormularioEquiplano);
  // An Agili city (Nova Monte Verde, requests checked against Agili's published schema, the managing
  // unit and the issuer's digital key), what it issued kept in sefaz-teste/nfse-agili/.
  orvo::nfse::teste::CidadeAgiliDeTeste agili(pasta / "nfse-agili");
  AcrescentarCidade(agili, tabela, pasta / "nfse-agili-exemplo.ini", orvo::monitor::teste::FormularioAgili());
  // More own layouts cities (monitor/nfse/cidades_leiautes_proprios_b_test_support.h), each in a
  // municipality of Amapa, each with its records and an RPS ("<records folder>-exemplo.ini") under
  // sefaz-teste/: AssessorPublico's (Serra do Navio, nfse-assessorpublico/), eGoverneISS's
  // (Amapa, nfse-egoverneiss/), GeisWeb's (Pedra Branca do Amapari, nfse-geisweb/) and those of
  // Giap's system (Giap 1.00 in Calcoene, Giap 1.01 in Cutias, Intertec in Ferreira Gomes), and
  // CTAConsult's (Tartarugalzinho, nfse-ctaconsult/).
  orvo::monitor::teste::CidadesLeiautesPropriosBDeTeste leiautesPropriosB(pasta, tabela);
  // ISSDSF's own layout (ISSDSF and ISSCampinas 1.00, municipalities of Sergipe, signed batches
  // checked against ISSDSF's schemas, the client certificate), each keeping what it issued in
  // sefaz-teste/nfse-<provider>100/.
  std::deque<orvo::nfse::teste::CidadeISSDSFDeTeste> cidadesISSDSF;
  for (const auto& m : orvo::monitor::teste::MunicipiosISSDSF()) {
    const std::string registros = orvo::monitor::teste::RegistrosISSDSF(m);
    auto& cidade = cidadesISSDSF.emplace_back(m, pasta / registros);
    AcrescentarCidade(cidade, tabela, pasta / (registros + "-exemplo.ini"), orvo::monitor::teste::FormularioISSDSF(m));
  }
  // An ISSLencois city (Boquim/SE, one note per call over SOAP 1.2, the registration and password the
  // city gave the issuer, plain TLS without a client certificate), what it issued kept in
  // sefaz-teste/nfse-isslencois/.
  orvo::nfse::teste::CidadeISSLencoisDeTeste lencois(orvo::monitor::teste::kMunicipioISSLencois,
                                                      pasta / "nfse-isslencois");
  AcrescentarCidade(lencois, tabela, pasta / "nfse-isslencois-exemplo.ini", orvo::monitor::teste::FormularioISSLencois());
  // An ISSCambe city (Barra dos Coqueiros/SE, one note per call over SOAP 1.1, the login it gave the
  // issuer in the SOAP header, plain TLS without a client certificate), what it issued kept in
  // sefaz-teste/nfse-isscambe/.
  orvo::nfse::teste::CidadeISSCambeDeTeste cambe(orvo::monitor::teste::kMunicipioISSCambe, pasta / "nfse-isscambe");
  AcrescentarCidade(cambe, tabela, pasta / "nfse-isscambe-exemplo.ini", orvo::monitor::teste::FormularioISSCambe());
  // End of the own layouts cities.
  seguir();

  // Monitor-road cities (nfse/providers/cidades_estradas_test_support.h; ABase's own API is among
  // the own APIs cities): a Centi city (Tobias Barreto/SE, one RPS at a time inside a JSON object
  // with the company's login, plain TLS without a client certificate), what it issued kept in
  // sefaz-teste/nfse-centi/, with an RPS there ("nfse-centi-exemplo.ini").
  orvo::nfse::teste::CidadeCentiDeTeste centi(pasta / "nfse-centi");
  AcrescentarCidade(centi, tabela, pasta / "nfse-centi-exemplo.ini", orvo::monitor::teste::FormularioCenti());
  // End of the monitor-road cities.

  // The older NFS-e component's cities (monitor/nfse/cidades_anteriores_test_support.h), one of
  // each layout of the table, each in a municipality of the shipped city list, what it issued kept
  // in its records folder under sefaz-teste/, with its example RPS there (Palmas/TO on WebISS 2.02:
  // nfse-anterior/ and "nfse-anterior-exemplo.ini"). The shop's city list naming them
  // ("Cidades.ini", the shipped one with each row's addresses at its city) is written into the
  // program folder with --configurar, else beside the service's files; the provider files are the
  // shipped ones.
  std::vector<std::unique_ptr<orvo::monitor::teste::CidadeAnteriorServida>> cidadesAnteriores;
  std::vector<std::pair<std::string, std::string>> enderecosAnteriores, provedoresAnteriores;
  std::vector<std::string> secoesDaLoja;
  for (const orvo::monitor::teste::LinhaCidadeAnterior& l : orvo::monitor::teste::LinhasCidadesAnteriores()) {
    seguir();
    cidadesAnteriores.push_back(l.servir(pasta / l.registros));
    enderecosAnteriores.emplace_back(l.municipio, cidadesAnteriores.back()->Url());
    if (!l.secaoDaLoja.empty()) secoesDaLoja.push_back(l.secaoDaLoja);
    if (!l.provedorDaSecao.empty()) provedoresAnteriores.emplace_back(l.municipio, l.provedorDaSecao);
    orvo::testing::WriteFileBytes(pasta / l.exemplo, l.formulario);
  }
  const fs::path listaAnterior = configurar ? programa : pasta;
  orvo::testing::WriteFileBytes(preparo / "Cidades.ini",
                                orvo::monitor::teste::ListaDeCidadesAnteriores(enderecosAnteriores, secoesDaLoja, provedoresAnteriores));
  // End of the older NFS-e component's cities.

  Ajustes ajustes = {
      {"WebService",
       {{"IniServicos", (pasta / "servicos.ini").string()},
        {"ArquivoCA", (pasta / "ca.pem").string()},
        {"UF", "SP"},
        {"Ambiente", "1"},
        {"Versao", "4.00"}}},
      {"Certificado",
       {{"CryptLib", "1"},
        {"HttpLib", "3"},
        {"XmlSignLib", "4"},
        {"Caminho", (pasta / "empresa-teste.pfx").string()},
        {"Senha", "1234"}}},
      {"NFCe", {{"IdToken", "000001"}, {"Token", "CSCDEHOMOLOGACAO"}}}};
  for (auto& secao : ServicoNacionalNFSe::AjustesNFSe(programa / "schemas")) {
    // The city asked for takes the national standard's place in the NFS-e settings.
    if (cidade != nullptr && secao.first == "NFSe")
      for (const auto& [chave, valor] : orvo::monitor::teste::AjustesNFSeDaCidade(*cidade)) {
        bool trocada = false;
        for (auto& [k, v] : secao.second)
          if (k == chave) v = valor, trocada = true;
        if (!trocada) secao.second.emplace_back(chave, valor);
      }
    // The older component's city asked for: its settings over the national standard's.
    if (anteriorPedida != nullptr && secao.first == "NFSe")
      for (const auto& [chave, valor] :
           orvo::monitor::teste::AjustesNFSeAnterior(*anteriorPedida, listaAnterior, programa / "schemas")) {
        bool trocada = false;
        for (auto& [k, v] : secao.second)
          if (k == chave) v = valor, trocada = true;
        if (!trocada) secao.second.emplace_back(chave, valor);
      }
    ajustes.push_back(secao);
  }

  // A SAT device of its own (the library of the tests playing a device activated for the test
  // company), in sefaz-teste/sat/ with its numbering and last sale.
  const orvo::testing::AparelhoSATDeTeste sat =
      orvo::testing::PrepararAparelhoSAT((pasta / "sat").string(), pki.string(), kCodigoDeAtivacaoSAT);
  ajustes.push_back({"SAT",
                     {{"NomeDLL", sat.Biblioteca},
                      {"CodAtivacao", sat.CodigoDeAtivacao},
                      {"Assinatura", sat.Assinatura},
                      {"CnpjSw", sat.CnpjSoftwareHouse},
                      {"Ambiente", "1"},
                      {"NumCaixa", "1"},
                      {"VersaoEnt", "0,08"},
                      {"Emulador", "0"}}});

  // The settings file is made aside too before anything goes into place: one that cannot be read
  // or adjusted leaves the rest as it was.
  const fs::path ini = programa / "Vestrel_DFe.ini";
  if (configurar) {
    const std::string atual = fs::exists(ini) ? orvo::testing::ReadFileBytes(ini) : std::string();
    orvo::testing::WriteFileBytes(preparo / "Vestrel_DFe.ini", AjustarIni(atual, ajustes));
    fs::permissions(preparo / "Vestrel_DFe.ini", fs::perms::owner_read | fs::perms::owner_write);
  }
  seguir();
  // Everything serves: what the monitor reads goes into place, each file whole (renamed over the
  // last one), the settings file last.
  fs::rename(preparo / "servicos.ini", pasta / "servicos.ini");
  fs::rename(tabela, tabelaNoLugar);
  fs::rename(preparo / "Cidades.ini", listaAnterior / "Cidades.ini");
  if (configurar) fs::rename(preparo / "Vestrel_DFe.ini", ini);
  fs::remove_all(preparo);
  deixado.clear();

  using orvo::testing::LoopbackPort;
  std::cout << "Local homologation service on " << autoridade.Url("") << " (its records: "
            << (pasta / "autoridade").string() << ", the CT-e's: " << (pasta / "autoridade-cte").string() << ")\n"
            << "Every authority and city listens on three ports of 127.0.0.1, each under a path of its own: "
            << escuta.port(LoopbackPort::Http) << " (HTTP), " << escuta.port(LoopbackPort::Https) << " (HTTPS), "
            << escuta.port(LoopbackPort::HttpsClientCert) << " (HTTPS demanding the client certificate)\n\n"
            << "The monitor's settings for it (\"Vestrel_DFe.ini\"):\n";
  for (const auto& [secao, chaves] : ajustes) {
    std::cout << "  [" << secao << "]\n";
    for (const auto& [chave, valor] : chaves) std::cout << "  " << chave << "=" << valor << "\n";
  }
  if (configurar) {
    std::cout << "written into " << ini.string() << " (a running monitor reads them with NFE.LerIni)\n";
  } else {
    std::cout << "(`make sefaz-teste CONFIGURAR=1` writes them into " << (programa / "Vestrel_DFe.ini").string()
              << ")\n";
  }
  if (cidade != nullptr)
    std::cout << "The NFS-e settings name " << cidade->nome << " (" << cidade->codigoIBGE
              << "); for an NFS-e there, write into ENTNFE.TXT:\n"
              << "  NFSE.CriarEnviar(\"" << (pasta / cidade->exemplo).string() << "\",1)\n";
  std::cout << "The older NFS-e component's cities, named by the city list " << (listaAnterior / "Cidades.ini").string()
            << " (each with the shipped provider file); with [NFSe] UsarPadraoNac=0, CodMunicipio=<its code>, IniCfg="
            << listaAnterior.string() << " and Schemas=" << (programa / "schemas").string()
            << "/<its schemas> (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<its code>` sets them), write into"
               " ENTNFE.TXT the NFSE.CriarEnviar of its line:\n";
  for (const orvo::monitor::teste::LinhaCidadeAnterior& l : orvo::monitor::teste::LinhasCidadesAnteriores())
    std::cout << "  " << l.municipio << " " << l.nome << ", " << l.leiaute << " by the shipped \"" << l.provedor
              << ".ini\" (schemas " << l.esquemas << ", MetodoEnvio=" << l.metodoEnvio
              << ", records: " << (pasta / l.registros).string() << "):\n"
              << "    NFSE.CriarEnviar(\"" << (pasta / l.exemplo).string() << "\",1)\n";
  std::cout << "For a CT-e, write into ENTNFE.TXT:\n"
            << "  CTE.CriarEnviarCTe(\"" << (pasta / "cte-exemplo.ini").string() << "\",1)\n"
            << "For the MDF-e (its records: " << (pasta / "autoridade-mdfe").string()
            << "), write into ENTNFE.TXT:\n"
            << "  MDFE.CriarEnviarMDFe(\"" << (pasta / "mdfe-exemplo.ini").string() << "\",1)\n"
            << "The national NFS-e API on " << nfse.Servico().Base() << ", reached through the municipality table "
            << tabelaNoLugar.string()
            << (configurar ? "" : " (copy it into the program folder; it replaces the built-in table)") << ".\n"
            << "For an NFS-e of Sao Paulo on the national standard, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-exemplo.ini").string() << "\",1)\n"
            << "A city served by Ginfes, " << orvo::nfse::teste::CidadeGinfes::kNome << " ("
            << orvo::nfse::teste::CidadeGinfes::kCodigoIBGE << "), on the same table (its records: "
            << (pasta / "ginfes").string() << "); with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeGinfes::kCodigoIBGE << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-ginfes-exemplo.ini").string() << "\",1)\n"
            << "A city served by SpeedGov, " << orvo::nfse::teste::CidadeSpeedGov::kNome << " ("
            << orvo::nfse::teste::CidadeSpeedGov::kCodigoIBGE << "), on the same table (its records: "
            << (pasta / "nfse-speedgov").string() << "); with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeSpeedGov::kCodigoIBGE << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-speedgov-exemplo.ini").string() << "\",1)\n"
            << "A city served by ISSFortaleza, " << orvo::nfse::teste::CidadeFortaleza::kNome << " ("
            << orvo::nfse::teste::CidadeFortaleza::kCodigoIBGE << "), on the same table (its records: "
            << (pasta / "nfse-fortaleza").string() << "); with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeFortaleza::kCodigoIBGE << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-fortaleza-exemplo.ini").string() << "\",1)\n"
            << "A Giss city (Jundiai, its records: " << (pasta / "nfse-giss").string()
            << ") in the same table; for an NFS-e there, set [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeGissDeTeste::kCodigoMunicipio << " and write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-giss-exemplo.ini").string() << "\",1)\n"
            << "An ISSNet city on ABRASF 2.04 (Campo Grande, its records: " << (pasta / "nfse-issnet").string()
            << ") in the same table; for an NFS-e there, set [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeISSNetDeTeste::kCodigoMunicipio << " and write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-issnet-exemplo.ini").string() << "\",1)\n"
            << "A Governa city (" << orvo::nfse::teste::CidadeGovernaDeTeste::kCodigoMunicipio
            << ", Uberlandia) in the same table: it knows the issuer of registration "
            << orvo::nfse::teste::CidadeGovernaDeTeste::kInscricao << " with the access key "
            << orvo::nfse::teste::CidadeGovernaDeTeste::kChaveAcesso << "; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeGovernaDeTeste::kCodigoMunicipio << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-governa-exemplo.ini").string() << "\",1)\n"
            << "An IPM city (" << orvo::nfse::teste::CidadeIpmDeTeste::kCodigoMunicipio
            << ", Arapongas, its records: " << (pasta / "nfse-ipm").string()
            << ") in the same table: it takes signed notes of the issuer " << orvo::nfse::teste::CidadeIpmDeTeste::kCnpj
            << " logged in as in the example's [ide] UsuarioWeb and SenhaWeb; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeIpmDeTeste::kCodigoMunicipio << " and MetodoEnvio=0, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-ipm-exemplo.ini").string() << "\",1)\n"
            << "A Bauhaus city (" << orvo::nfse::teste::CidadeBauhausDeTeste::kCodigoMunicipio
            << ", Redencao) in the same table: it knows the issuer of registration "
            << orvo::nfse::teste::CidadeBauhausDeTeste::kInscricao << " with the authorisation key "
            << orvo::nfse::teste::CidadeBauhausDeTeste::kChaveAutorizacao << "; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeBauhausDeTeste::kCodigoMunicipio << ", write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-bauhaus-exemplo.ini").string() << "\",1)\n"
            << "An Aspec city (" << orvo::nfse::teste::CidadeAspecDeTeste::kCodigoMunicipio
            << ", Rondonopolis; access key " << orvo::nfse::teste::CidadeAspecDeTeste::kChaveAcesso
            << ") and an eISS city (" << orvo::nfse::teste::CidadeeISSDeTeste::kCodigoMunicipio
            << ", Presidente Prudente) in the same table, with the RPS " << (pasta / "nfse-aspec-exemplo.ini").string()
            << " and " << (pasta / "nfse-eiss-exemplo.ini").string() << "\n"
            << "An EL city (" << orvo::nfse::teste::CidadeELDeTeste::kCodigoMunicipio
            << ", Porto Velho) in the same table: it logs in the taxpayer " << orvo::nfse::teste::CidadeELDeTeste::kCnpj
            << " with the password of the example's [ide] SenhaWeb around each batch; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeELDeTeste::kCodigoMunicipio << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-el-exemplo.ini").string() << "\",1)\n"
            << "A WebFisco city (" << orvo::nfse::teste::CidadeWebFiscoDeTeste::kCodigoMunicipio
            << ", Barra Bonita) in the same table: it takes RPS of the issuer "
            << orvo::nfse::teste::CidadeWebFiscoDeTeste::kCnpjEmitente << "; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeWebFiscoDeTeste::kCodigoMunicipio << " and MetodoEnvio=0, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-webfisco-exemplo.ini").string() << "\",1)\n"
            << "A Conam city (" << orvo::nfse::teste::CidadeConamDeTeste::kCodigoMunicipio
            << ", Itirapina; records: " << (pasta / "nfse-conam").string()
            << ") in the same table: it knows the login of the example's [ide] UsuarioWeb and SenhaWeb; with"
            << " [NFSe] CodMunicipio=" << orvo::nfse::teste::CidadeConamDeTeste::kCodigoMunicipio
            << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-conam-exemplo.ini").string() << "\",1)\n"
            << "A Barueri city (" << orvo::nfse::teste::CidadeBarueriDeTeste::kCodigoMunicipio
            << ", remittance files) in the same table: it knows the issuer of registration "
            << orvo::nfse::teste::CidadeBarueriDeTeste::kInscricao << "; with [NFSe] CodMunicipio="
            << orvo::nfse::teste::CidadeBarueriDeTeste::kCodigoMunicipio << " and MetodoEnvio=1, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-barueri-exemplo.ini").string() << "\",1)\n"
            << "A SAT device for the test company in " << (pasta / "sat").string()
            << " (its library is [SAT] NomeDLL); for a CF-e sale, write into ENTNFE.TXT:\n"
            << "  SAT.CriarEnviar(venda.ini)\n"
            << "Ctrl+C ends the service." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  vez.Saindo();
  return 0;
}

// A city whose records do not read whole does not start, and neither does the service: it says which
// file stopped it and ends with a failure.
int main(int argc, char** argv) {
  // What the service writes (the municipality table, the city list, the examples, what each city
  // keeps of what it issued) is its user's alone, whatever mask it was started with.
  umask(077);
  try {
    return Servir(argc, argv);
  } catch (const ParadaPedida&) {
    std::cout << "Stopped before it served: " << deixado << "." << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "The local homologation service does not start: " << e.what() << std::endl;
    if (!deixado.empty()) std::cerr << "(" << deixado << ")" << std::endl;
    return 1;
  }
}
