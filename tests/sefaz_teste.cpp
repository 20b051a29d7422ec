// tests/sefaz_teste.cpp — the local NF-e/NFC-e homologation service (`make sefaz-teste`): every
// service of the service list answered on 127.0.0.1 (HTTPS demanding the test client
// certificate) as a homologation authority answers (tests/support/homologacao_nfe.h), what it
// authorised kept in PROGRAM_FOLDER/sefaz-teste/autoridade/ across restarts. It writes the
// service list, copies the test CA and the test company's certificate into
// PROGRAM_FOLDER/sefaz-teste/ and prints the settings the monitor needs; with --configurar it
// also writes them into the monitor's settings file. Beside it, a CT-e authority in operation
// that authorises every CT-e, answers the situation query and registers every event, and a CT-e
// of the test company in the CT-e INI form ("cte-exemplo.ini") for trying the CTE commands. The
// MDF-e authority (tests/support/homologacao_mdfe.h), its records in
// PROGRAM_FOLDER/sefaz-teste/autoridade-mdfe/, with a manifest of the test company in the MDF-e
// INI form ("mdfe-exemplo.ini"). And
// the national NFS-e API (monitor/nfse/servico_nacional_test_support.h): every valid, signed DPS
// of São Paulo answered with its NFS-e, reached through a municipality table of the program
// folder ("OrvoNFSeXServicos.ini", written there with --configurar, else beside the service's
// files), with an RPS of the test company in the NFS-e INI form ("nfse-exemplo.ini"). It runs
// until Ctrl+C (or SIGTERM).
//
// Usage: orvo_sefaz_teste [PROGRAM_FOLDER] [--configurar]   (default folder: run)
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "tests/support/homologacao_mdfe.h"
#include "tests/support/homologacao_nfe.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

using orvo::testing::RecordedRequest;

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// A CT-e request's payload, unpacked when it travelled compressed (gzip in Base64).
std::string DadosCTe(const RecordedRequest& r) {
  std::string base64;
  for (char c : Trecho(r.body, "<cteDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</cteDadosMsg>"))
    if (!std::isspace(static_cast<unsigned char>(c))) base64 += c;
  if (base64.empty()) return r.body;
  std::string zip(base64.size(), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(zip.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  if (n < 0) return r.body;
  zip.resize(static_cast<size_t>(n));
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return r.body;
  z.next_in = reinterpret_cast<Bytef*>(zip.data());
  z.avail_in = static_cast<uInt>(zip.size());
  std::string texto;
  char bloco[16384];
  int estado = Z_OK;
  while (estado == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    estado = inflate(&z, Z_NO_FLUSH);
    texto.append(bloco, sizeof bloco - z.avail_out);
  }
  inflateEnd(&z);
  return estado == Z_STREAM_END ? texto : r.body;
}

const std::string kNSCTe = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
const std::string kWsdlCTe = "http://www.portalfiscal.inf.br/cte/wsdl/";

std::string ProtCTe(const std::string& chave, const std::string& digest) {
  return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chCTe>" + chave +
         "</chCTe><dhRecbto>2026-12-14T10:00:05-03:00</dhRecbto><nProt>324260000000001</nProt>" +
         (digest.empty() ? "" : "<digVal>" + digest + "</digVal>") +
         "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// The CT-e authority: status, the synchronous authorisation, the situation query and events.
void AutoridadeCTe(orvo::testing::TaxServiceStandIn& sefaz) {
  sefaz.ReplySoap("/CTeStatusServico",
                  "<cteStatusServicoCTResult xmlns=\"" + kWsdlCTe + "CTeStatusServicoV4\"><retConsStatServCTe " + kNSCTe +
                      " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>107</cStat><xMotivo>"
                      "Servico em Operacao</xMotivo><cUF>24</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto><tMed>1"
                      "</tMed></retConsStatServCTe></cteStatusServicoCTResult>");
  sefaz.ReplyScripted("/CTeRecepcaoSinc", {[](const RecordedRequest& r) {
                        const std::string dados = DadosCTe(r);
                        return "<cteRecepcaoResult xmlns=\"" + kWsdlCTe + "CTeRecepcaoSincV4\"><retCTe " + kNSCTe +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>24</cUF><verAplic>SEFAZ-TESTE</verAplic><cStat>100"
                               "</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>" +
                               ProtCTe(Trecho(dados, "Id=\"CTe(\\d{44})\""),
                                       Trecho(dados, "<DigestValue>([^<]*)</DigestValue>")) +
                               "</retCTe></cteRecepcaoResult>";
                      }});
  sefaz.ReplyScripted("/CTeConsultaProtocolo", {[](const RecordedRequest& r) {
                        return "<cteConsultaCTResult xmlns=\"" + kWsdlCTe + "CTeConsultaV4\"><retConsSitCTe " + kNSCTe +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>100</cStat>"
                               "<xMotivo>Autorizado o uso do CT-e</xMotivo><cUF>24</cUF>" +
                               ProtCTe(Trecho(DadosCTe(r), "<chCTe>(\\d{44})<"), "") + "</retConsSitCTe></cteConsultaCTResult>";
                      }});
  sefaz.ReplyScripted("/CTeRecepcaoEvento", {[](const RecordedRequest& r) {
                        const std::string dados = DadosCTe(r);
                        return "<cteRecepcaoEventoResult xmlns=\"" + kWsdlCTe + "CTeRecepcaoEventoV4\"><retEventoCTe " +
                               kNSCTe + " versao=\"4.00\"><infEvento Id=\"ID324260000000100\"><tpAmb>2</tpAmb><verAplic>"
                               "SEFAZ-TESTE</verAplic><cOrgao>" + Trecho(dados, "<cOrgao>([^<]*)<") +
                               "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" +
                               Trecho(dados, "<chCTe>([^<]*)<") + "</chCTe><tpEvento>" + Trecho(dados, "<tpEvento>([^<]*)<") +
                               "</tpEvento><xEvento>Registrado</xEvento><nSeqEvento>" +
                               Trecho(dados, "<nSeqEvento>([^<]*)<") + "</nSeqEvento><dhRegEvento>2026-12-14T11:00:00-03:00"
                               "</dhRegEvento><nProt>324260000000100</nProt></infEvento></retEventoCTe>"
                               "</cteRecepcaoEventoResult>";
                      }});
}

// A road CT-e of the test company (the certificate's CNPJ), in the CT-e INI form.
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
cMunEnv=2408003
xMunEnv=MOSSORO
UFEnv=RN
modal=01
tpServ=0
cMunIni=2408003
xMunIni=MOSSORO
UFIni=RN
cMunFim=1100304
xMunFim=VILHENA
UFFim=RO
retira=1
indIEToma=1
[toma3]
toma=3
[emit]
CNPJ=11222333000181
IE=205015425
xNome=EMPRESA DE TESTE
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
fone=8433216364
CRT=3
[rem]
CNPJCPF=31626841000132
IE=205015425
xNome=REMETENTE DE TESTE
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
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

namespace fs = std::filesystem;
using Ajustes = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

// The settings file with each key set (replaced where the section has it, else added to the
// section, else in a new section at the end); the other lines are kept as they stand.
std::string AjustarIni(const std::string& texto, const Ajustes& ajustes) {
  std::vector<std::string> linhas;
  for (size_t inicio = 0; inicio < texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(linha);
    inicio = fim + 1;
  }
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

}  // namespace

int main(int argc, char** argv) {
  using orvo::testing::HomologacaoMDFe;
  using orvo::testing::HomologacaoNFe;
  using orvo::testing::TaxServiceStandIn;
  fs::path programa = "run";
  bool configurar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argumento = argv[i];
    if (argumento == "--configurar") configurar = true;
    else programa = argumento;
  }
  programa = fs::absolute(programa);
  const fs::path pasta = programa / "sefaz-teste";
  fs::create_directories(pasta);

  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  TaxServiceStandIn sefaz;
  // It runs until stopped: it keeps no more than the last requests it had.
  sefaz.KeepLastRequests(100);
  HomologacaoNFe autoridade(sefaz, pasta / "autoridade");
  AutoridadeCTe(sefaz);
  HomologacaoMDFe autoridade_mdfe(sefaz, pasta / "autoridade-mdfe");
  std::string lista = autoridade.ListaDeServicos() + autoridade_mdfe.ListaDeServicos();
  for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB",
                         "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
    for (const char* ambiente : {"P", "H"}) {
      lista += std::string("[CTe_") + uf + "_" + ambiente + "]\r\nURL-QRCode=https://qrcode.example/cte\r\n";
      for (const char* servico : {"CTeStatusServico", "CTeRecepcaoSinc", "CTeConsultaProtocolo"})
        lista += std::string(servico) + "_4.00=" + sefaz.Url(std::string("/") + servico) + "\r\n";
      lista += "RecepcaoEvento_4.00=" + sefaz.Url("/CTeRecepcaoEvento") + "\r\n";
    }
  orvo::testing::WriteFileBytes(pasta / "servicos.ini", lista);
  orvo::testing::WriteFileBytes(pasta / "cte-exemplo.ini", kCTeDeExemplo);
  orvo::testing::WriteFileBytes(pasta / "mdfe-exemplo.ini", kMDFeDeExemplo);
  const fs::path pki = orvo::testing::TestPkiDir();
  fs::copy_file(pki / "ca.pem", pasta / "ca.pem", fs::copy_options::overwrite_existing);
  fs::copy_file(pki / "company.pfx", pasta / "empresa-teste.pfx", fs::copy_options::overwrite_existing);

  // The national NFS-e API; the monitor finds it through the municipality table of its program
  // folder, and the national schemas in its schema folder (`make run` links them there).
  using orvo::monitor::teste::ServicoNacionalNFSe;
  ServicoNacionalNFSe nfse;
  nfse.Servico().Servidor.KeepLastRequests(100);
  orvo::testing::WriteFileBytes(pasta / "nfse-exemplo.ini", orvo::monitor::teste::kFormularioNacional);
  const fs::path tabela = (configurar ? programa : pasta) / ServicoNacionalNFSe::kTabelaDeMunicipios;
  nfse.GravarTabela(tabela.parent_path());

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
  for (auto& secao : ServicoNacionalNFSe::AjustesNFSe(programa / "schemas")) ajustes.push_back(secao);

  std::cout << "Local homologation service on " << autoridade.Url("") << " (its records: "
            << (pasta / "autoridade").string() << ")\n\n"
            << "The monitor's settings for it (\"Vestrel_DFe.ini\"):\n";
  for (const auto& [secao, chaves] : ajustes) {
    std::cout << "  [" << secao << "]\n";
    for (const auto& [chave, valor] : chaves) std::cout << "  " << chave << "=" << valor << "\n";
  }
  if (configurar) {
    const fs::path ini = programa / "Vestrel_DFe.ini";
    const std::string atual = fs::exists(ini) ? orvo::testing::ReadFileBytes(ini) : std::string();
    orvo::testing::WriteFileBytes(ini, AjustarIni(atual, ajustes));
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
    std::cout << "written into " << ini.string() << " (restart the monitor to read them)\n";
  } else {
    std::cout << "(`make sefaz-teste CONFIGURAR=1` writes them into " << (programa / "Vestrel_DFe.ini").string()
              << ")\n";
  }
  std::cout << "For the CT-e (UF RN in the settings), write into ENTNFE.TXT:\n"
            << "  CTE.CriarEnviarCTe(\"" << (pasta / "cte-exemplo.ini").string() << "\",1)\n"
            << "For the MDF-e (its records: " << (pasta / "autoridade-mdfe").string()
            << "), write into ENTNFE.TXT:\n"
            << "  MDFE.CriarEnviarMDFe(\"" << (pasta / "mdfe-exemplo.ini").string() << "\",1)\n"
            << "The national NFS-e API on " << nfse.Servico().Base() << ", reached through the municipality table "
            << tabela.string()
            << (configurar ? "" : " (copy it into the program folder; it replaces the built-in table)") << ".\n"
            << "For an NFS-e of Sao Paulo on the national standard, write into ENTNFE.TXT:\n"
            << "  NFSE.CriarEnviar(\"" << (pasta / "nfse-exemplo.ini").string() << "\",1)\n"
            << "Ctrl+C ends the service." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}
