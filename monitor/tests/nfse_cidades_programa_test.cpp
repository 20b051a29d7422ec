// Every NFS-e provider-version the program serves, one row each taken from the provider registry,
// tried as a shop of its city would: the local homologation service set up for the city
// (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`), the monitor started on the settings it wrote
// (`make run`), the city's example RPS sent by command file in each send mode the city is tried
// with: issued, its NFS-e number after the last one, its file saved; the same RPS again refused with
// the city's code; a request the city's schema refuses and a wrong web-service login refused without
// a number spent, and where the settings carry the keys the city gave the issuer, each key wrong
// in turn refused; the issuer's keys and web-service password in no file the monitor saved; both
// programs restarted, the city still knows what it issued. A provider that
// returns no note and offers no query of one (the row's semNotaNaResposta) is held to the truthful
// answer instead, the batch received without a note and the RPS saved as the city got it; one whose
// layout carries no RPS number (semNumeroDoRps) to a new note, with the next number, for the same
// RPS sent again.
//
// A provider-version the service has no city of yet is named in kPendentes with the reason; it is
// left out of the rows tried (NFSeCidadesPendentes keeps the list to rows of the registry), never
// passed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/modo_envio_nfse.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_provedores_sem_esquema.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "nfse/webservice/nfse_requisicao_bem_formada.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "resources/resources.h"

namespace orvo::monitor::teste {
namespace {

using nfse::TProvedorVersaoNFSe;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// "Ginfes 1.00", "Fiorilli 1.01 API" — how a row is named here and in the report.
std::string NomeDaLinha(const TProvedorVersaoNFSe& l) {
  return nfse::NomeDoProvedor(l.Provedor) + " " + nfse::VersaoNFSeParaStr(l.Versao) + (l.APIPropria ? " API" : "");
}

// The provider-versions the service has no working city of yet, each with the reason, besides those
// no published schema takes the requests of (nfse::ProvedoresSemEsquemaNFSe(), whose sends answer so).
struct Pendente {
  const char* linha;
  const char* motivo;
};
const Pendente kPendentes[] = {
    {"BWSistemas 2.00", "no published schema describes its requests (the component checks none): they go in no namespace, carry the issuer's \"Credenciais\" (user name and password) inside the message, write BWSistemas's own \"Servico\" group (the PIS/COFINS codes first), none of which any ABRASF model takes, and the shared data holds no BWSistemas schema"},
    {"CTA 2.00", "no published schema describes its requests (the component checks none): they are CTA's own layout (an \"Rps\" root with numbered \"Servico1\"... groups and the \"ChaveSeguranca\" key, sent as a multipart form), which no ABRASF model takes, and the shared data holds no CTA schema"},
    {"DBSeller 1.00 API", "no send through the program reaches a city: the monitor's synchronous road sends one note at a time, and DBSeller's own-API client offers no unit send (\"Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor.\", its layout leaving that operation unsettled) nor an asynchronous batch, whose reply it would read for the messages only (no protocol, no number); its document besides is the national NFS-e unsigned, which the national NFS-e schema, the only published one of that document, refuses (Signature required)"},
    {"Digifred 1.00 API", "the national NFS-e schema in the form the shared data documents for Digifred (unsigned document, no tpAmb, empty Ids) still refuses the DPS its layout writes inside the NFS-e: its versao is \"1.00\", where that schema takes only \"1.01\" (\"DPS', attribute 'versao'\")"},
    {"Fiorilli 1.00 API", "Fiorilli 1.00 writes the DPS root in Fiorilli's own namespace, which no published schema declares, so no city can check the request against the schema"},
    {"IPM 2.04", "the shared data holds no schema of IPM's 2.04 messages (\"nfse_rt.xsd\"; the component checks none), so no city can check its requests against a published schema"},
    {"NFEletronica 1.00", "the shared data holds no schema of NFEletronica's requests (its batch is the layout's EnviarLoteRpsEnvio in its own namespace https://www.nfeletronica.com.br/nfse, its other calls bodies of its own; the \"XSDNFEletronica.xsd\" files the shared data holds are another layout, rooted in NFEEletronica) and the component checks none, so no city can check its requests against a published schema"},
    {"NFSeBrasil 1.00", "the shared data holds no schema of NFSeBrasil's messages (its batch is in the namespace of its own rps.xsd, http://homologacao.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd in homologation, a schema the shared data does not hold; its other calls send a bare number) and the component checks none, so no city can check its requests against a published schema"},
    {"SiapSistemas 2.03", "its messages are SiapSistemas's own (\"nfse:Enviarloterpsenvio\", \"nfse:Gerarnfseenvio\"...), which no schema of the shared data describes (the component sends them unvalidated), so no city can check them against a published schema"},
    {"SigCorp 2.04", "its city refuses every RPS against the ABRASF 2.04 schema (the shared data holds no SigCorp 2.04 schema, and the component checks none): the writer, as SigCorp's 2.04 layout asks, writes PisRetido in the service and ends the declaration with the tax-reform group IBSCBS, which that schema does not take"},
    {"Sudoeste 3.02", "the shared data holds no schema of Sudoeste's 3.02 layout (the component sends it unvalidated), so no city can check its requests against a published schema"},
};

const char* MotivoPendente(const TProvedorVersaoNFSe& l) {
  const std::string nome = NomeDaLinha(l);
  for (const Pendente& p : kPendentes)
    if (nome == p.linha) return p.motivo;
  for (const nfse::TProvedorSemEsquemaNFSe& p : nfse::ProvedoresSemEsquemaNFSe())
    if (nome == p.linha) return p.motivo;
  return nullptr;
}

// The services the row's provider offers, as the component set to it has them, and the fewest RPS
// its batch takes.
struct ServicosDaLinhaNFSe {
  nfse::TOrvoNFSeXServicosDispobilizados servicos;
  int minimoRps = 1;
};
ServicosDaLinhaNFSe ServicosDaLinha(const TProvedorVersaoNFSe& l) {
  nfse::RegistrarProvedoresNFSe();
  nfse::TOrvoNFSeX componente;
  rtl::TMemIniFile ini;
  ini.WriteBool("NFSe", "APIPropria", l.APIPropria);
  componente.Configuracoes().Geral().LerIni(ini);
  componente.SetProvedor(l.Provedor, l.Versao);
  if (!componente.Provider()) return {};
  const nfse::TConfigGeral& g = componente.Provider()->ConfigGeral();
  return {g.ServicosDisponibilizados, g.NumMinRpsEnviar};
}

// The example RPS under another RPS number (the number of its [ide] section).
std::string ComNumero(const std::string& formulario, int numero) {
  return std::regex_replace(formulario, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                            "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n",
                            std::regex_constants::format_first_only);
}

long long NumeroDaNota(const std::string& numero) {
  return !numero.empty() && numero.find_first_not_of("0123456789") == std::string::npos ? std::stoll(numero) : -1;
}

// A file as it is on disk: its bytes and its inode (a file replaced by another, even one with the
// same bytes, has another).
std::pair<std::string, ino_t> Gravado(const fs::path& arquivo) {
  struct stat st {};
  return {ReadFileBytes(arquivo), ::stat(arquivo.c_str(), &st) == 0 ? st.st_ino : ino_t{0}};
}

// The files of that RPS number ("<issuer>-<municipality>-<number>-<series>-rps.xml", or the receipt
// format's extension) the component wrote under the folder since the moment given, as they are.
std::map<fs::path, std::pair<std::string, ino_t>> RpsGravadosDesde(const fs::path& pasta, int numero,
                                                                   fs::file_time_type desde) {
  std::map<fs::path, std::pair<std::string, ino_t>> rps;
  const std::regex nome("^(?:[0-9]+-){0,2}" + std::to_string(numero) + "(?:-[0-9A-Za-z_.]+)?-rps\\.(xml|json|txt)$");
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && e.last_write_time() >= desde && std::regex_match(e.path().filename().string(), nome))
      rps[e.path()] = Gravado(e.path());
  return rps;
}

// The file beside an issued note's RPS file where a later send of that RPS is saved.
fs::path RpsReenviado(const fs::path& emitido) {
  const std::string nome = emitido.stem().string();
  return emitido.parent_path() / (nome.substr(0, nome.size() - 4) + "-reenvio-2-rps" + emitido.extension().string());
}

class NFSeCidadePrograma : public ::testing::TestWithParam<TProvedorVersaoNFSe> {
 protected:
  // Both programs, the monitor in the send mode.
  void Iniciar(char metodo) {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", std::string(1, metodo));
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The form written into the program folder and sent: the answer, its " = " made "=".
  std::string Enviar(const std::string& formulario) {
    WriteFileBytes(monitor / "rps.ini", formulario);
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer);
    return std::regex_replace(resposta, std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_P(NFSeCidadePrograma, IssuesOnceRefusesWhatTheCityRefusesAndKeepsItAcrossRestarts) {
  const TProvedorVersaoNFSe& linha = GetParam();
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(linha.Provedor, linha.Versao, linha.APIPropria);
  ASSERT_NE(cidade, nullptr) << NomeDaLinha(linha) << " has no city in the local homologation service and is not "
                             << "named in the pending list";
  SCOPED_TRACE(std::string(cidade->nome) + " (" + cidade->codigoIBGE + ")");
  local.servico.Municipio(cidade->codigoIBGE);
  const std::string modos = cidade->metodosEnvio;
  // The city is tried in every mode `NFSE.CriarEnviar` sends the row's RPS in (what
  // docs/nfse-cities.md lists for it), each mode once.
  {
    const ServicosDaLinhaNFSe servicos = ServicosDaLinha(linha);
    std::set<nfse::TmodoEnvio> tentados;
    for (const char m : modos) {
      const auto modo =
          ModoEnvioCriarEnviarNFSe(m - '0', linha.Provedor, servicos.servicos, cidade->codigoIBGE, servicos.minimoRps);
      ASSERT_TRUE(modo.has_value()) << "MetodoEnvio=" << m << " sends nothing to this provider";
      EXPECT_TRUE(tentados.insert(*modo).second) << "MetodoEnvio=" << m << " tries a mode a second time";
    }
    EXPECT_EQ(tentados,
              ModosEnvioCriarEnviarNFSe(linha.Provedor, servicos.servicos, {cidade->codigoIBGE}, servicos.minimoRps))
        << "MetodoEnvio values tried: " << modos;
  }
  const fs::file_time_type inicio = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  Iniciar(modos[0]);
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo(cidade->exemplo));
  ASSERT_FALSE(exemplo.empty()) << cidade->exemplo;

  long long ultima = -1;
  const int primeiroRps = 701;
  int rps = primeiroRps;
  // A send answered without a note: the RPS the component saved in the program folder's "Docs"
  // (the file written since the send began: every send of the row saves there) is the
  // document the city keeps of what it received.
  const auto ConferirTrocaGuardada = [&](int numeroRps, fs::file_time_type desde) {
    std::vector<nlohmann::json> guardados;
    for (const auto& e : fs::recursive_directory_iterator(local.servico.Exemplo(cidade->registros)))
      if (e.is_regular_file())
        if (const auto j = nlohmann::json::parse(ReadFileBytes(e.path()), nullptr, false); j.is_array())
          guardados.insert(guardados.end(), j.begin(), j.end());
    const fs::path documentos = monitor / "Docs";
    bool salvo = false;
    for (const auto& e : fs::recursive_directory_iterator(documentos))
      if (e.is_regular_file() &&
          std::regex_match(e.path().filename().string(),
                           std::regex("^(?:[0-9]+-){0,2}" + std::to_string(numeroRps) + "(?:-[0-9A-Za-z_.]+)?-rps\\.json$")) &&
          e.last_write_time() >= desde)
        salvo = salvo || std::find(guardados.begin(), guardados.end(),
                                   nlohmann::json::parse(ReadFileBytes(e.path()), nullptr, false)) != guardados.end();
    EXPECT_TRUE(salvo) << "RPS " << numeroRps << " not saved in " << documentos << " as the city received it";
  };
  const auto emitir = [&](int numeroRps, const std::string& modo) {
    SCOPED_TRACE("MetodoEnvio=" + modo + ", RPS " + std::to_string(numeroRps));
    const fs::file_time_type desde = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    const std::string resposta = Enviar(ComNumero(exemplo, numeroRps));
    if (cidade->semNotaNaResposta) {
      // Received, and said so: neither a success block nor a number that nothing returned; the
      // exchange kept as it went and came.
      ASSERT_TRUE(std::regex_search(resposta, std::regex("^OK: NFS-e: lote [0-9]+ recebido pelo provedor ")))
          << resposta << monitor.Log() << local.servico.Saida();
      EXPECT_EQ(resposta.find("Sucesso"), std::string::npos) << resposta;
      EXPECT_EQ(resposta.find("Numero"), std::string::npos) << resposta;
      ConferirTrocaGuardada(numeroRps, desde);
      return;
    }
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << local.servico.Saida();
    const long long numero = NumeroDaNota(Valor(resposta, "Numero"));
    EXPECT_GT(numero, ultima) << resposta;
    ultima = numero;
    if (cidade->semDocumentoNoEnvio) return;
    const std::string arquivo = Valor(resposta, "Arquivo");
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const fs::path salvo = fs::exists(monitor / arquivo) ? monitor / arquivo : fs::path(arquivo);
    ASSERT_TRUE(fs::exists(salvo)) << arquivo;
    // The shop's record of the note is a document other software reads: well-formed XML with every
    // namespace it uses declared.
    const std::string nota = ReadFileBytes(salvo);
    if (salvo.extension() == ".xml") {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { orvo::nfse::ConferirRequisicaoBemFormada(nota); }), "")
          << salvo << "\n" << nota.substr(0, 600);
    }
  };
  const auto recusada = [&](const std::string& formulario, const std::string& codigo, const std::string& oque) {
    SCOPED_TRACE(oque);
    const std::string resposta = Enviar(formulario);
    EXPECT_NE(resposta.find("Sucesso=0"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("Sucesso=1"), std::string::npos) << resposta;
    // The city answered (a refusal, a SOAP fault at whatever status): its reason, never a
    // connection failure.
    EXPECT_EQ(resposta.find("Erro de Conex"), std::string::npos) << resposta;
    if (!codigo.empty()) {
      EXPECT_NE(resposta.find(codigo), std::string::npos) << resposta;
    }
    return resposta;
  };

  for (size_t i = 0; i < modos.size(); ++i) {
    const std::string modo(1, modos[i]);
    if (i > 0) {
      EXPECT_EQ(monitor.Stop(), "");
      monitor.Set("NFSe", "MetodoEnvio", modo);
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
    }
    const fs::file_time_type antes = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    emitir(rps, modo);
    if (HasFatalFailure()) return;
    // The RPS file of the note issued: the shop's record of what was sent for it.
    const auto emitidos = cidade->semNotaNaResposta || cidade->semNumeroDoRps
                              ? std::map<fs::path, std::pair<std::string, ino_t>>()
                              : RpsGravadosDesde(monitor / "Docs", rps, antes);
    if (!cidade->semNotaNaResposta && !cidade->semNumeroDoRps) {
      EXPECT_FALSE(emitidos.empty()) << "no RPS file saved in " << monitor / "Docs";
    }
    if (cidade->semNumeroDoRps) {
      // Nothing in the layout tells it from a new RPS: the city issues it again, as a new note.
      SCOPED_TRACE("the same RPS again, a new note");
      emitir(rps, modo);
      if (HasFatalFailure()) return;
    } else {
      const std::string resposta =
          recusada(ComNumero(exemplo, rps), cidade->rpsJaInformado, "the same RPS again, MetodoEnvio=" + modo);
      // The repeat the city refused leaves the issued note's RPS file as it was: its own RPS went
      // beside it, and the answer says where.
      for (const auto& [arquivo, como] : emitidos) {
        SCOPED_TRACE(arquivo.string());
        EXPECT_EQ(Gravado(arquivo), como);
        EXPECT_TRUE(fs::exists(RpsReenviado(arquivo))) << RpsReenviado(arquivo);
        EXPECT_NE(resposta.find(RpsReenviado(arquivo).filename().string()), std::string::npos) << resposta;
      }
      // The RPS the first mode issued, sent in this one: the city knows it whatever road it came by.
      if (i > 0)
        recusada(ComNumero(exemplo, primeiroRps), cidade->rpsJaInformado,
                 "the RPS MetodoEnvio=" + std::string(1, modos[0]) + " issued, sent with MetodoEnvio=" + modo);
    }
    ++rps;
  }

  // A request the city's schema or layout refuses: a field longer than the layout takes, or the
  // value of the field the city refuses where its layout gives no size.
  const std::string chave = cidade->chaveAlemDoLeiaute;
  const std::string recusado =
      cidade->valorRecusado ? cidade->valorRecusado : std::string(cidade->tamanhoAlemDoLeiaute, 'x');
  recusada(std::regex_replace(ComNumero(exemplo, rps), std::regex("\r\n" + chave + "=[^\r]*"),
                              "\r\n" + chave + "=" + recusado),
           "", chave + (cidade->valorRecusado ? "=" + recusado + ", which the city refuses" : " longer than the layout takes"));
  // A wrong web-service login, where the form carries it.
  if (exemplo.find("\r\nSenhaWeb=") != std::string::npos) {
    recusada(std::regex_replace(ComNumero(exemplo, rps), std::regex("\r\nSenhaWeb=[^\r]*"), "\r\nSenhaWeb=errada"), "",
             "a wrong web-service password");
    // Refused at the query after the send: that RPS was issued.
    if (cidade->loginSoNaConsulta) ++rps;
  }
  // A wrong web-service key, where the settings carry the keys the city gave the issuer: each one
  // replaced in turn, the monitor restarted on it, then on the right one again.
  const std::pair<const char*, const char*> chaves[] = {
      {"WSChaveAcesso", cidade->chaveAcesso}, {"WSChaveAutoriz", cidade->chaveAutoriz}, {"WSFraseSecr", cidade->fraseSecr}};
  for (const auto& [ajuste, certa] : chaves) {
    if (!certa) continue;
    const std::string modo(1, modos.back());
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "MetodoEnvio", modo);
    monitor.Set("NFSe", ajuste, "errada");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    recusada(ComNumero(exemplo, rps), "", std::string("a wrong ") + ajuste);
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", ajuste, certa);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // Neither spent a number at the city (but the RPS a city checking the login at its query issued).
  emitir(rps, modos.substr(modos.size() - 1));
  if (HasFatalFailure()) return;

  // The issuer's credentials (the keys the settings carry, the form's web-service password) in no
  // file the monitor saved meanwhile, in any of their forms: neither in its folder nor in the
  // documents folder. Left out: the settings and the forms the test wrote, the city's own records
  // of what it received, and the NFS-e the city issued, kept as it came (a layout that carries a
  // token in the RPS gets it back inside the note it signed, which no copy may alter). A password
  // of digits alone or shorter than 4 characters reads like the documents' own numbers and is not
  // looked for.
  {
    std::smatch senha;
    std::vector<std::string> credenciais;
    for (const char* c : {cidade->chaveAcesso, cidade->chaveAutoriz, cidade->fraseSecr})
      if (c) credenciais.emplace_back(c);
    if (std::regex_search(exemplo, senha, std::regex("\r\nSenhaWeb=([^\r]*)"))) credenciais.push_back(senha.str(1));
    std::smatch usuario;
    const std::string login =
        std::regex_search(exemplo, usuario, std::regex("\r\nUsuarioWeb=([^\r]*)")) ? usuario.str(1) : std::string();
    for (const std::string& valor : credenciais) {
      if (valor.size() < 4 || valor.find_first_not_of("0123456789") == std::string::npos) continue;
      for (const fs::path& pasta : {monitor.Folder()})
        for (const std::string& achado : ArquivosComSegredo(pasta, valor, login, inicio)) {
          const fs::path arquivo = achado.substr(0, achado.find(": "));
          if (arquivo == monitor / "Vestrel_DFe.ini" || arquivo == monitor / "rps.ini" ||
              arquivo.string().starts_with((monitor / "sefaz-teste").string() + "/") ||
              arquivo.string().ends_with("-nfse.xml"))
            continue;
          ADD_FAILURE() << "a credential in " << achado;
        }
    }
  }

  // Both programs again: the city answers from what it kept.
  local.Parar();
  Iniciar(modos[0]);
  // (A city that cannot tell an RPS sent again shows what it kept by the next number alone.)
  if (!cidade->semNumeroDoRps)
    recusada(ComNumero(exemplo, primeiroRps), cidade->rpsJaInformado, "an RPS issued before the restart");
  emitir(rps + 1, modos.substr(0, 1));

  // Every exchange, RPS and note the program saved is what its name says: an XML document other
  // software reads, never a declaration alone.
  for (const std::string& ilegivel : XmlsIlegiveis(monitor.Folder())) ADD_FAILURE() << ilegivel;
}

// The rows of the registry the service has a city of: the pending ones are not tried.
std::vector<TProvedorVersaoNFSe> LinhasComCidade() {
  std::vector<TProvedorVersaoNFSe> linhas;
  for (const TProvedorVersaoNFSe& l : nfse::CombinacoesRegistradasNFSe())
    if (MotivoPendente(l) == nullptr) linhas.push_back(l);
  return linhas;
}

INSTANTIATE_TEST_SUITE_P(Provedores, NFSeCidadePrograma, ::testing::ValuesIn(LinhasComCidade()),
                         [](const ::testing::TestParamInfo<TProvedorVersaoNFSe>& i) {
                           std::string nome = NomeDaLinha(i.param);
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

// A row and a MetodoEnvio that sends nothing to it (the asynchronous batch of a provider that sends
// one note at a time, the synchronous send of one with the asynchronous batch alone).
struct LinhaSemModo {
  TProvedorVersaoNFSe linha;
  char metodo;
};

std::vector<LinhaSemModo> LinhasSemModo() {
  std::vector<LinhaSemModo> linhas;
  for (const TProvedorVersaoNFSe& l : LinhasComCidade()) {
    const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(l.Provedor, l.Versao, l.APIPropria);
    if (cidade == nullptr) continue;
    const ServicosDaLinhaNFSe servicos = ServicosDaLinha(l);
    for (const char m : {'0', '1'})
      if (!ModoEnvioCriarEnviarNFSe(m - '0', l.Provedor, servicos.servicos, cidade->codigoIBGE, servicos.minimoRps))
        linhas.push_back({l, m});
  }
  return linhas;
}

class NFSeCidadeSemModo : public ::testing::TestWithParam<LinhaSemModo> {
 protected:
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

// The city's example RPS sent from the folder `make run` makes in a MetodoEnvio its provider has
// no send for: refused before anything reached the city (no exchange saved in "Docs"), the answer
// saying the mode the provider sends in and the MetodoEnvio that chooses it, never the component's
// words about a service it lacks.
TEST_P(NFSeCidadeSemModo, IsRefusedBeforeTheSendNamingTheModeThatSends) {
  const auto& [linha, metodo] = GetParam();
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(linha.Provedor, linha.Versao, linha.APIPropria);
  ASSERT_NE(cidade, nullptr);
  SCOPED_TRACE(std::string(cidade->nome) + " (" + cidade->codigoIBGE + "), MetodoEnvio=" + metodo);
  local.servico.Municipio(cidade->codigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", std::string(1, metodo));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const fs::file_time_type antes = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  WriteFileBytes(monitor / "rps.ini", ReadFileBytes(local.servico.Exemplo(cidade->exemplo)));
  const std::string resposta =
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer);
  const std::string outro = metodo == '0' ? "1" : "0";
  EXPECT_TRUE(resposta.starts_with(std::string("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = ") +
                                   (metodo == '0' ? "" : "999") + "\r\nMensagem  = O provedor "))
      << resposta;
  EXPECT_NE(resposta.find("(MetodoEnvio=" + outro + ")"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("não implementado"), std::string::npos) << resposta;
  if (fs::exists(monitor / "Docs")) {
    for (const auto& e : fs::recursive_directory_iterator(monitor / "Docs")) {
      EXPECT_FALSE(e.is_regular_file() && e.last_write_time() >= antes) << "sent: " << e.path();
    }
  }
  EXPECT_EQ(Texto(monitor.Command("NFE.Ativo").Answer), "OK: Ativo");
}

INSTANTIATE_TEST_SUITE_P(Provedores, NFSeCidadeSemModo, ::testing::ValuesIn(LinhasSemModo()),
                         [](const ::testing::TestParamInfo<LinhaSemModo>& i) {
                           std::string nome = NomeDaLinha(i.param.linha) + " MetodoEnvio" + i.param.metodo;
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

// The city catalogue's rows tried through the program name, in brackets, every send mode the row
// lists, and never a MetodoEnvio that sends nothing.
TEST(NFSeCatalogoDeCidades, ATriedRowIsTriedInEverySendModeItLists) {
  const std::string catalogo = ReadFileBytes(orvo::testing::SourceDir() / "docs" / "nfse-cities.md");
  ASSERT_FALSE(catalogo.empty());
  const auto Modos = [](const std::string& lista) {
    std::set<std::string> modos;
    for (size_t a = 0; a <= lista.size();) {
      size_t b = lista.find(", ", a);
      if (b == std::string::npos) b = lista.size();
      modos.insert(lista.substr(a, b - a));
      a = b + 2;
    }
    return modos;
  };
  const std::regex linha("\\| ([^|]+) \\| ([^|]+) \\| (yes|no) \\| ([^|]+) \\|[^\n]*\\| yes: [^|\n]*\\(([^()|]*)\\) \\|");
  int tentadas = 0;
  for (auto it = std::sregex_iterator(catalogo.begin(), catalogo.end(), linha); it != std::sregex_iterator(); ++it) {
    SCOPED_TRACE((*it)[1].str() + " " + (*it)[2].str() + ((*it)[3] == "yes" ? " API" : ""));
    const std::set<std::string> tentados = Modos((*it)[5]);
    EXPECT_EQ(tentados, Modos((*it)[4]));
    EXPECT_FALSE(tentados.contains("none"));
    ++tentadas;
  }
  EXPECT_GT(tentadas, 100);
}

// The local service started with Agili's city; Agili's example form (empty when the service did
// not start).
std::string IniciarAgili(ServicoEMonitor& local) {
  local.servico.Municipio(nfse::teste::CidadeAgiliDeTeste::kCodigoMunicipio);
  if (local.servico.Iniciar().empty()) return {};
  return ReadFileBytes(local.servico.Exemplo("nfse-agili-exemplo.ini"));
}

// Agili's batch takes two RPS at least and `NFSE.CriarEnviar` sends one: the asynchronous mode is
// refused before anything reaches the city, saying why and what to use, and the same RPS then goes
// alone and is issued.
TEST(NFSeAgiliPrograma, TheBatchModeIsRefusedBeforeSendingSayingWhy) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  const std::string exemplo = IniciarAgili(local);
  ASSERT_FALSE(exemplo.empty());
  const auto enviar = [&](const std::string& metodo) {
    monitor.Set("NFSe", "MetodoEnvio", metodo);
    EXPECT_TRUE(monitor.Start()) << monitor.Output();
    WriteFileBytes(monitor / "rps.ini", exemplo);
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer);
    EXPECT_EQ(monitor.Stop(), "");
    return std::regex_replace(resposta, std::regex(" *= "), "=");
  };
  const std::string lote = enviar("1");
  EXPECT_NE(lote.find("Sucesso=0"), std::string::npos) << lote;
  EXPECT_NE(lote.find("Mensagem=O provedor Agili só recebe lotes de 2 RPS ou mais, e o comando envia um: use o "
                      "envio síncrono (MetodoEnvio=0)"),
            std::string::npos)
      << lote;
  EXPECT_FALSE(fs::exists(local.servico.Exemplo("nfse-agili") / "emitidas.xml")) << "the city issued a note";
  const std::string unico = enviar("0");
  EXPECT_EQ(Valor(unico, "Sucesso"), "1") << unico;
  EXPECT_TRUE(fs::exists(local.servico.Exemplo("nfse-agili") / "emitidas.xml"));
}

// The note Agili's city issued prints again; a copy whose exigibility is a code Agili's schema
// admits without giving its meaning ("-9") is refused naming the field, and nothing is printed (the
// code used to print as the table's first: an ISS due).
TEST(NFSeAgiliPrograma, AReturnedNoteWithACodeItsTablesLackIsNotPrinted) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  const std::string exemplo = IniciarAgili(local);
  ASSERT_FALSE(exemplo.empty());
  monitor.Set("NFSe", "MetodoEnvio", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "rps.ini", exemplo);
  const std::string resposta = std::regex_replace(
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
      std::regex(" *= "), "=");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  const std::string nota = ReadFileBytes(monitor / arquivo);
  const std::regex exigibilidade("(<(?:\\w+:)?ExigibilidadeISSQN>\\s*<(?:\\w+:)?Codigo>)[^<]*<");
  ASSERT_TRUE(std::regex_search(nota, exigibilidade)) << nota;
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + arquivo + ")").Answer), "OK: ");
  WriteFileBytes(monitor / "nota-ruim.xml", std::regex_replace(nota, exigibilidade, "$1-9<"));
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(nota-ruim.xml)").Answer),
            "ERRO: Arquivo nota-ruim.xml: Campo <ExigibilidadeISSQN/Codigo> com conteúdo inválido: \"-9\"; nenhum "
            "DANFSe foi impresso");
  EXPECT_EQ(monitor.Stop(), "");
}

// Every row of the pending list is a provider-version of the registry, and none of them has a city
// that works (a city that starts working leaves the list).
TEST(NFSeCidadesPendentes, NameRowsOfTheRegistry) {
  std::vector<std::string> linhas;
  for (const TProvedorVersaoNFSe& l : nfse::CombinacoesRegistradasNFSe()) linhas.push_back(NomeDaLinha(l));
  for (const Pendente& p : kPendentes)
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), p.linha), linhas.end()) << p.linha;
  for (const nfse::TProvedorSemEsquemaNFSe& p : nfse::ProvedoresSemEsquemaNFSe()) {
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), p.linha), linhas.end()) << p.linha;
    EXPECT_FALSE(std::any_of(std::begin(kPendentes), std::end(kPendentes),
                             [&](const Pendente& q) { return std::string(q.linha) == p.linha; }))
        << p.linha << " is in both lists";
  }
}

// A send of a provider-version no published schema takes the requests of, from the folder `make
// run` makes to its city of the local homologation service, in each send mode the city lists: refused
// before anything reached the city, the answer saying in Portuguese why and where to read more,
// never the validator's words about the schema.
TEST(NFSeCidadesPendentes, ASendOfARowNoPublishedSchemaTakesSaysWhyInPortuguese) {
  int tentadas = 0;
  for (const TProvedorVersaoNFSe& l : nfse::CombinacoesRegistradasNFSe()) {
    const char* motivo = nfse::MotivoSemEsquemaNFSe(l.Provedor, l.Versao, l.APIPropria);
    if (motivo == nullptr) continue;
    const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(l.Provedor, l.Versao, l.APIPropria);
    if (cidade == nullptr) continue;
    SCOPED_TRACE(NomeDaLinha(l) + ", " + cidade->nome);
    ServicoEMonitor local;
    MonitorProgram& monitor = local.monitor;
    local.servico.Municipio(cidade->codigoIBGE);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    for (const char modo : std::string(cidade->metodosEnvio)) {
      SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
      monitor.Set("NFSe", "MetodoEnvio", std::string(1, modo));
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
      WriteFileBytes(monitor / "rps.ini", ReadFileBytes(local.servico.Exemplo(cidade->exemplo)));
      const std::string resposta =
          Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer);
      EXPECT_EQ(resposta.find("Sucesso=1"), std::string::npos) << resposta;
      EXPECT_NE(resposta.find(nfse::MensagemSemEsquemaNFSe(NomeDaLinha(l), motivo)), std::string::npos) << resposta;
      for (const char* validador : {"Element '", "-->", "Erro de Validação"})
        EXPECT_EQ(resposta.find(validador), std::string::npos) << resposta;
      EXPECT_EQ(monitor.Stop(), "");
    }
    ++tentadas;
  }
  EXPECT_GT(tentadas, 0);
}

// A note issued before the service restarted is found by its RPS at the city afterwards (by the
// component of another program of the shop, the monitor having no NFS-e query command).
TEST(NFSeCidadeReiniciada, AnswersAQueryOfANoteIssuedBeforeTheRestart) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(nfse::teste::CidadeGinfes::kCodigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = std::regex_replace(
      Texto(monitor
                .Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-ginfes-exemplo.ini").string()) +
                         ",1)")
                .Answer),
      std::regex(" *= "), "=");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
  local.Parar();
  ASSERT_FALSE(local.servico.Iniciar().empty());

  orvo::testing::TempDir pasta;
  nfse::TOrvoNFSeX componente;
  nfse::teste::ginfes_cidade::PrepararComponenteGinfes(
      componente, pasta.path(), monitor / "OrvoNFSeXServicos.ini", std::stoi(nfse::teste::CidadeGinfes::kCodigoIBGE),
      dfe::TOrvoTipoAmbiente::taHomologacao, local.servico.Exemplo("ca.pem"),
      local.servico.Exemplo("empresa-teste.pfx"));
  componente.ConsultarNFSePorRps("41", "A", "1");
  ASSERT_EQ(componente.NotasFiscais().Count(), 1) << monitor.Log();
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().Numero, Valor(resposta, "Numero"));
}

// The city's example RPS sent by NFSE.CriarEnviar from a file of the program folder: the answer,
// its " = " made "=".
std::string CriarEnviarOExemplo(ServicoEMonitor& local, const CidadeNFSeDaHomologacao& cidade) {
  MonitorProgram& monitor = local.monitor;
  WriteFileBytes(monitor / "rps.ini", ReadFileBytes(local.servico.Exemplo(cidade.exemplo)));
  return std::regex_replace(
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
      std::regex(" *= "), "=");
}

// A shop that issues in the national city and in three cities of their own APIs from one program
// folder keeps four notes: each numbered 1 by its city, each with its own key (the issuing
// municipality opens it), each in its own file, none replacing another.
TEST(NFSeQuatroCidadesNacionais, FourCitiesInOneFolderKeepFourNotesWithFourKeys) {
  const struct {
    nfse::TnfseProvedor provedor;
    nfse::TVersaoNFSe versao;
    bool api;
  } linhas[] = {
      {nfse::TnfseProvedor::proPadraoNacional, nfse::TVersaoNFSe::ve100, false},
      {nfse::TnfseProvedor::proInfisc, nfse::TVersaoNFSe::ve100, true},
      {nfse::TnfseProvedor::proPronim, nfse::TVersaoNFSe::ve100, true},
      {nfse::TnfseProvedor::proSimplISS, nfse::TVersaoNFSe::ve100, true},
  };
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  std::set<std::string> arquivos, chaves;
  for (const auto& l : linhas) {
    const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(l.provedor, l.versao, l.api);
    ASSERT_NE(cidade, nullptr);
    SCOPED_TRACE(cidade->nome);
    local.Parar();
    local.servico.Municipio(cidade->codigoIBGE);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string resposta = CriarEnviarOExemplo(local, *cidade);
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
    const std::string arquivo = Valor(resposta, "Arquivo");
    ASSERT_FALSE(arquivo.empty()) << resposta;
    arquivos.insert(arquivo);
    const std::string nota = ReadFileBytes(monitor / arquivo);
    std::smatch chave;
    ASSERT_TRUE(std::regex_search(nota, chave, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << nota.substr(0, 400);
    EXPECT_EQ(chave[1].str().substr(0, 7), cidade->codigoIBGE) << chave[1];
    chaves.insert(chave[1].str());
    // The note its city returned is the national NFS-e, whole: the issuer's address included, in
    // each municipality.
    EXPECT_EQ(orvo::testing::ConferirEsquema(nota, orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" /
                                                       "v1.01-libxml2" / "NFSe_v1.01.xsd"),
              "")
        << arquivo;
  }
  EXPECT_EQ(arquivos.size(), 4u);
  EXPECT_EQ(chaves.size(), 4u);
  // Each file still holds its own city's note.
  for (const std::string& arquivo : arquivos) {
    std::smatch chave;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    ASSERT_TRUE(std::regex_search(nota, chave, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << arquivo;
    EXPECT_NE(arquivo.find(chave[1].str()), std::string::npos) << arquivo;
  }
}


// The built-in municipality table with its national section naming the local service: what a shop
// without a table of its own has, the national environment being this machine's. Every
// municipality section is the built-in table's, byte for byte.
std::string TabelaEmbutidaNoServicoNacional(const std::string& ATabelaDoServico) {
  const auto embutida = resources::FindResource("ORVONFSEXSERVICOS.ini");
  if (!embutida) return {};
  std::string tabela(*embutida);
  const size_t inicio = tabela.find("[PadraoNacional]\r\n");
  const size_t fim = tabela.find("\r\n\r\n", inicio);
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  tabela.erase(inicio, fim + 2 - inicio);
  const size_t secao = ATabelaDoServico.find("[PadraoNacional]\r\n");
  const size_t depois = ATabelaDoServico.find("\r\n[", secao + 1);
  if (secao == std::string::npos || depois == std::string::npos) return {};
  return ATabelaDoServico.substr(secao, depois + 2 - secao) + "\r\n" + tabela;
}

// A municipality the built-in table gives the national standard (the Receita Federal's sheet puts
// it on the national issuer) issues through the national road: the shop sets only
// `[NFSe] CodMunicipio`, and the note is that municipality's (its key opens with its code). One
// an older source gave a municipal provider (Belo Horizonte, BHISS), one no other source names, in
// the Acre time zone (Rio Branco), and one the sheet gives no start date.
TEST(NFSeTabelaEmbutida, AMunicipalityOnTheNationalIssuerIssuesThroughTheNationalRoad) {
  const struct {
    const char* codigo;
    const char* nome;
    const char* uf;
  } casos[] = {{"3106200", "Belo Horizonte", "MG"}, {"1200401", "Rio Branco", "AC"},
               {"2922250", "Muquem de Sao Francisco", "BA"}};
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  const CidadeNFSeDaHomologacao* nacional =
      CidadeNFSeDoProvedor(nfse::TnfseProvedor::proPadraoNacional, nfse::TVersaoNFSe::ve100, false);
  ASSERT_NE(nacional, nullptr);
  local.servico.Municipio(nacional->codigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  const std::string tabela = TabelaEmbutidaNoServicoNacional(ReadFileBytes(monitor / "OrvoNFSeXServicos.ini"));
  ASSERT_FALSE(tabela.empty());
  WriteFileBytes(monitor / "OrvoNFSeXServicos.ini", tabela);
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo(nacional->exemplo));
  std::set<std::string> arquivos;
  int numero = 900;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    ASSERT_NE(tabela.find(std::string("\r\n[") + c.codigo + "]\r\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(tabela, std::regex(std::string("\r\n\\[") + c.codigo +
                                                     "\\]\r\nNome=[^\r]*\r\nUF=" + c.uf +
                                                     "\r\nProvedor=PadraoNacional\r\n\r\n")));
    if (monitor.Running()) {
      ASSERT_EQ(monitor.Stop(), "");
    }
    monitor.Set("NFSe", "CodMunicipio", c.codigo);
    monitor.Set("NFSe", "MetodoEnvio", "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    std::string formulario = std::regex_replace(
        exemplo, std::regex("\\[pre\\]([^\\[]*)CodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\n"),
        std::string("[pre]$1CodMun=") + c.codigo + "\r\nxMun=" + c.nome + "\r\nUF=" + c.uf + "\r\n",
        std::regex_constants::format_first_only);
    ASSERT_NE(formulario.find(std::string("CodMun=") + c.codigo), std::string::npos) << formulario;
    formulario = std::regex_replace(formulario, std::regex("\\[ide\\]\r\nNumero=[0-9]+"),
                                    "[ide]\r\nNumero=" + std::to_string(++numero));
    WriteFileBytes(monitor / "rps.ini", formulario);
    const std::string resposta = std::regex_replace(
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
        std::regex(" *= "), "=");
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
    const std::string arquivo = Valor(resposta, "Arquivo");
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    std::smatch chave;
    ASSERT_TRUE(std::regex_search(nota, chave, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << nota.substr(0, 400);
    EXPECT_EQ(chave[1].str().substr(0, 7), c.codigo);
    EXPECT_NE(nota.find(std::string("<cLocEmi>") + c.codigo + "</cLocEmi>"), std::string::npos);
    arquivos.insert(arquivo);
  }
  EXPECT_EQ(arquivos.size(), std::size(casos));
}


// Every city of the local service sits in a municipality that the built-in table gives its
// provider-version, wherever the table gives that provider-version one: a shop there reaches the
// same provider with the built-in table as with the service's. (A provider-version the table gives
// no municipality, the national standard having taken them, keeps a municipality of its own.)
TEST(NFSeCidadesDaHomologacao, SitInAMunicipalityTheTableGivesTheirProviderWhereOneExists) {
  nfse::RegistrarProvedoresNFSe();
  // A provider-version as the table reaches it: its class, and its version where the class serves
  // one version only (Tinus 1.00 and 1.01 are one class, two provider-versions).
  std::set<std::string> todasAsVersoes;
  for (const TProvedorVersaoNFSe& l : nfse::ProvedoresVersoesNFSe())
    if (l.TodasAsVersoes) todasAsVersoes.insert(l.Classe);
  const auto Chave = [&](nfse::TnfseProvedor p, nfse::TVersaoNFSe v, bool api) {
    const std::string classe = nfse::NomeClasseProvedorNFSe(p, v, api);
    if (classe.empty() || todasAsVersoes.contains(classe)) return classe;
    return classe + " " + nfse::VersaoNFSeParaStr(v);
  };
  nfse::TOrvoNFSeX componente;
  nfse::TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  const auto ChaveDo = [&](const std::string& codigo) {
    try {
      geral.SetCodigoMunicipio(std::stoi(codigo));
    } catch (const std::exception&) {
      return std::string();
    }
    return Chave(geral.Provedor, geral.Versao(), geral.APIPropria());
  };
  std::set<std::string> comMunicipio;
  ChaveDo("3550308");
  rtl::TStringList secoes;
  geral.PIniParams().ReadSections(secoes);
  for (int i = 0; i < secoes.Count(); ++i) {
    const std::string codigo = secoes[i];
    if (codigo.size() != 7 || codigo.find_first_not_of("0123456789") != std::string::npos) continue;
    if (geral.PIniParams().ReadString(codigo, "Provedor", "").empty()) continue;
    if (const std::string chave = ChaveDo(codigo); !chave.empty()) comMunicipio.insert(chave);
  }
  ASSERT_GT(comMunicipio.size(), 20u);
  std::set<std::string> municipios;
  for (const CidadeNFSeDaHomologacao& c : CidadesNFSeDaHomologacao()) {
    const std::string chave = Chave(c.provedor, c.versao, c.apiPropria);
    SCOPED_TRACE(std::string(c.codigoIBGE) + " " + c.nome + " " + chave);
    EXPECT_TRUE(municipios.insert(c.codigoIBGE).second) << "two cities in one municipality";
    if (!comMunicipio.contains(chave)) continue;
    EXPECT_EQ(ChaveDo(c.codigoIBGE), chave);
  }
}


// The form names no provider's country: the provider is in Brazil, so where the layout writes the
// provider's country (Publica's service) the RPS the city received names 1058, never 0.
TEST(NFSePaisDoPrestador, PublicasRpsNamesBrazilAsTheProvidersCountry) {
  const CidadeNFSeDaHomologacao* cidade =
      CidadeNFSeDoProvedor(nfse::TnfseProvedor::proPublica, nfse::TVersaoNFSe::ve100, false);
  ASSERT_NE(cidade, nullptr);
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(cidade->codigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", std::string(1, cidade->metodosEnvio[0]));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = CriarEnviarOExemplo(local, *cidade);
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
  // The note the city issued from the RPS, as it keeps it.
  std::string recebido;
  for (const auto& e : fs::directory_iterator(local.servico.Exemplo(cidade->registros)))
    if (e.path().filename().string().starts_with("nfse-")) recebido += ReadFileBytes(e.path());
  std::smatch pais;
  ASSERT_TRUE(std::regex_search(recebido, pais, std::regex("<(?:\\w+:)?Servico>.*?<(?:\\w+:)?CodigoPais>([^<]*)</")))
      << recebido.substr(0, 3000);
  EXPECT_EQ(pais[1].str(), "1058");
}

// The service's CTAConsult city and the monitor started on its settings, from the folder `make run`
// makes; the city's example RPS.
class NFSeCidadeCTAConsult : public ::testing::Test {
 protected:
  void SetUp() override {
    cidade = CidadeNFSeDoProvedor(nfse::TnfseProvedor::proCTAConsult, nfse::TVersaoNFSe::ve100, false);
    ASSERT_NE(cidade, nullptr);
    local.servico.Municipio(cidade->codigoIBGE);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", std::string(1, cidade->metodosEnvio[0]));
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    exemplo = ReadFileBytes(local.servico.Exemplo(cidade->exemplo));
  }
  // The form sent: the answer, its " = " made "=".
  std::string Enviar(const std::string& formulario) {
    WriteFileBytes(monitor / "rps.ini", formulario);
    return std::regex_replace(
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
        std::regex(" *= "), "=");
  }

  const CidadeNFSeDaHomologacao* cidade = nullptr;
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  std::string exemplo;
};

// CTAConsult's layout writes the telephone's area code apart and requires the issuer's: a
// telephone that is not 10 or 11 digits with its area code (or an empty issuer's one) is refused
// naming its key and section before anything reaches the city, never cut or left out to fit; the
// example RPS then issues the city's first note, no number spent by the refusals, answered with its
// number and key.
TEST_F(NFSeCidadeCTAConsult, ATelephoneWithoutItsAreaCodeIsRefusedNamingItsKey) {
  const struct {
    const char* secao;
    const char* fone;
  } casos[] = {
      {"pre", "3333-4444"},            // no area code
      {"pre", "(96) 3333-444455"},     // 12 digits
      {"pre", ""},                     // the issuer's, which the layout requires
      {"tom", "988887777"},            // the taker's without its area code
      {"tom", "(96) 9 8888-7777 r2"},  // no telephone
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("[") + c.secao + "] Fone=" + c.fone);
    // The section's telephone replaced (the issuer's section comes first, the taker's after it).
    const size_t secao = exemplo.find(std::string("[") + c.secao + "]");
    ASSERT_NE(secao, std::string::npos);
    const size_t fone = exemplo.find("\r\nFone=", secao);
    ASSERT_NE(fone, std::string::npos);
    std::string formulario = exemplo;
    formulario.replace(fone, exemplo.find("\r\n", fone + 2) - fone, std::string("\r\nFone=") + c.fone);
    const std::string resposta = Enviar(formulario);
    EXPECT_NE(resposta.find(std::string("[") + c.secao + "] Fone=\"" + c.fone +
                            "\": não é um telefone com DDD (10 ou 11 dígitos)"),
              std::string::npos)
        << resposta;
    EXPECT_EQ(resposta.find("Sucesso=1"), std::string::npos) << resposta;
  }
  // The note as the city named it: its number and its security key, which its cancellation asks for.
  const std::string resposta = Enviar(exemplo);
  EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
  EXPECT_EQ(Valor(resposta, "Numero"), "2026000001") << resposta;
  EXPECT_EQ(Valor(resposta, "Chave"), "CTA1K") << resposta;
}

// A token of the layout's size that the city did not give reaches the city (the schema takes it)
// and is refused there with the city's status and reason, no note issued; the right one again
// issues the city's first note.
TEST_F(NFSeCidadeCTAConsult, ATokenTheCityDidNotGiveIsRefusedByTheCity) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "WSChaveAutoriz", std::string(32, 'f'));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string recusada = Enviar(exemplo);
  EXPECT_EQ(Valor(recusada, "Sucesso"), "0") << recusada;
  EXPECT_NE(recusada.find("401"), std::string::npos) << recusada;
  EXPECT_NE(recusada.find("Token invalido"), std::string::npos) << recusada;
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "WSChaveAutoriz", cidade->chaveAutoriz);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = Enviar(exemplo);
  EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
  EXPECT_EQ(Valor(resposta, "Numero"), "2026000001") << resposta;
}

// The moment CTAConsult's send carries ("dtEmissao") is on the UTC clock its schema names, with the
// program run in Brasília's zone, in one east of UTC and in UTC: the request the monitor kept of
// each send says the UTC time of that send.
TEST_F(NFSeCidadeCTAConsult, TheSendCarriesItsMomentInUtcWhateverTheProgramsZone) {
  const auto utc = [] {
    char texto[32];
    const std::time_t agora = std::time(nullptr);
    std::tm partes{};
    gmtime_r(&agora, &partes);
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &partes);
    return std::string(texto);
  };
  // The requests the monitor kept under Docs: each "dtEmissao" they carry, escaped or not; with
  // AApagar, the files are removed once read, so that the next send's stand alone.
  const auto momentos = [&](bool AApagar) {
    std::vector<std::string> r;
    std::vector<fs::path> lidos;
    static const std::regex dt("(?:<|&lt;)dtEmissao(?:>|&gt;)([0-9T:-]{19})(?:<|&lt;)/dtEmissao");
    for (const auto& f : fs::recursive_directory_iterator(monitor / "Docs"))
      if (f.is_regular_file() && f.path().extension() == ".xml") {
        const std::string xml = ReadFileBytes(f.path());
        for (std::sregex_iterator m(xml.begin(), xml.end(), dt), fim; m != fim; ++m) r.push_back(m->str(1));
        if (xml.find("dtEmissao") != std::string::npos) lidos.push_back(f.path());
      }
    if (AApagar)
      for (const fs::path& p : lidos) fs::remove(p);
    return r;
  };
  for (const char* fuso : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    SCOPED_TRACE(fuso);
    EXPECT_EQ(monitor.Stop(), "");
    monitor.SetEnvironment("TZ", fuso);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    if (fs::exists(monitor / "Docs")) momentos(true);
    const std::string inicio = utc();
    const std::string resposta = Enviar(exemplo);
    const std::string fim = utc();
    EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
    const std::vector<std::string> enviados = momentos(false);
    ASSERT_FALSE(enviados.empty()) << "no request kept with its dtEmissao";
    for (const std::string& m : enviados)
      EXPECT_TRUE(m >= inicio && m <= fim) << m << " not between " << inicio << " and " << fim;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
