// tests/sefaz_teste.cpp — the tax-service stand-in of the tests as a program, for
// trying the console's "Status Serviço" and the CTE commands by hand: it serves the recorded
// NF-e status reply and a CT-e authority in operation that authorises every CT-e, answers the
// situation query and registers every event, on 127.0.0.1 (HTTPS demanding the test client
// certificate); writes a service list that sends every state's services there, a CT-e of the
// test company in the CT-e INI form ("cte-exemplo.ini"), and copies the test CA and the test
// company's certificate beside it, in the monitor's program folder, where the console's pickers
// reach them. It runs until Ctrl+C.
//
// Usage: orvo_sefaz_teste [PROGRAM_FOLDER]   (default: run)
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

#include "cte/ini/cte_ini_test_textos.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

using orvo::testing::RecordedRequest;

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// A CT-e request's payload, unpacked when it travelled compressed.
std::string DadosCTe(const RecordedRequest& r) {
  const std::string zip = Trecho(r.body, "<cteDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</cteDadosMsg>");
  return zip.empty() ? r.body : orvo::foundation::DescomprimirTexto(orvo::foundation::DecodeBase64(zip));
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
  sefaz.ReplyScripted("/RecepcaoEvento", {[](const RecordedRequest& r) {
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
std::string CTeDeExemplo() {
  namespace t = orvo::cte::textos_de_teste;
  std::string texto = t::Ide(57, 0) + t::kEmit + t::kRemDest + t::kValoresEImpostos + t::kConteudoRodoviario +
                      "[infNFe001]\nchave=" + t::Chave(55, 781) + "\n";
  const std::string antes = "\nCNPJ=31626841000132", depois = "\nCNPJ=11222333000181";
  for (size_t p = texto.find(antes); p != std::string::npos; p = texto.find(antes, p + depois.size()))
    texto.replace(p, antes.size(), depois);
  return texto;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using orvo::testing::TaxServiceStandIn;
  const fs::path programa = fs::absolute(argc > 1 ? argv[1] : "run");
  const fs::path pasta = programa / "sefaz-teste";
  fs::create_directories(pasta);

  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  TaxServiceStandIn sefaz;
  sefaz.ReplySample("/NfeStatusServico", "nfe/sped-nfe/retConsStatServ.xml");
  AutoridadeCTe(sefaz);
  const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                       "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  std::ofstream lista(pasta / "servicos.ini", std::ios::binary);
  for (const char* modelo : {"NFe", "NFCe"})
    for (const char* uf : ufs)
      for (const char* ambiente : {"P", "H"})
        lista << "[" << modelo << "_" << uf << "_" << ambiente << "]\r\nNfeStatusServico_4.00="
              << sefaz.Url("/NfeStatusServico") << "\r\n";
  for (const char* uf : ufs)
    for (const char* ambiente : {"P", "H"}) {
      lista << "[CTe_" << uf << "_" << ambiente << "]\r\nURL-QRCode=https://qrcode.example/cte\r\n";
      for (const char* servico : {"CTeStatusServico", "CTeRecepcaoSinc", "CTeConsultaProtocolo", "RecepcaoEvento"})
        lista << servico << "_4.00=" << sefaz.Url(std::string("/") + servico) << "\r\n";
    }
  lista.close();
  std::ofstream(pasta / "cte-exemplo.ini", std::ios::binary) << CTeDeExemplo();
  const fs::path pki = orvo::testing::TestPkiDir();
  fs::copy_file(pki / "ca.pem", pasta / "ca.pem", fs::copy_options::overwrite_existing);
  fs::copy_file(pki / "company.pfx", pasta / "empresa-teste.pfx", fs::copy_options::overwrite_existing);

  std::cout << "Tax-service stand-in on " << sefaz.Url("/NfeStatusServico") << "\n\n"
            << "In the console, \"Configurar Web Services\":\n"
            << "  Arquivo da lista de serviços: " << (pasta / "servicos.ini").string() << "\n"
            << "  Arquivo das autoridades certificadoras dos serviços: " << (pasta / "ca.pem").string() << "\n"
            << "  Ambiente: Homologação; any UF\n"
            << "\"Certificados\":\n"
            << "  CryptLib cryOpenSSL, HttpLib httpOpenSSL, XmlSignLib xsLibXml2\n"
            << "  Arquivo PFX: " << (pasta / "empresa-teste.pfx").string() << "   Senha: 1234\n"
            << "close each panel, then press \"Status Serviço\" on \"Linhas de Comando\".\n"
            << "For the CT-e, with UF RN: write into ENTNFE.TXT\n"
            << "  CTE.CriarEnviarCTe(\"" << (pasta / "cte-exemplo.ini").string() << "\",1)\n"
            << "Ctrl+C ends the stand-in." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}
