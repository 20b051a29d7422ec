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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/webservice/nfse_requisicao_bem_formada.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"

namespace orvo::monitor::teste {
namespace {

using nfse::TProvedorVersaoNFSe;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// "Ginfes 1.00", "Fiorilli 1.01 API" — how a row is named here and in the report.
std::string NomeDaLinha(const TProvedorVersaoNFSe& l) {
  return nfse::NomeDoProvedor(l.Provedor) + " " + nfse::VersaoNFSeParaStr(l.Versao) + (l.APIPropria ? " API" : "");
}

// The provider-versions the service has no working city of yet, each with the reason.
struct Pendente {
  const char* linha;
  const char* motivo;
};
const Pendente kPendentes[] = {
    {"Agili 1.00", "the component refuses every send at its schema step (X800): the published Agili schema the program folder links does not compile (a type named with blanks around its name) and lacks the IBS/CBS amounts the writer emits, and the shared data holds no corrected form; the local homologation service has no city of it yet"},
    {"Betha 1.00 API", "no published schema describes its requests, so no city can check them: Betha's client moves the DPS into Betha's own message namespace (\"dps:DPS\" versao=\"1.0\" inside \"dps:RecepcionarDpsEnvio\", \"dps\" bound to http://www.betha.com.br/e-nota-dps), and the shared data holds no schema of that namespace (Betha's published schemas there are those of its ABRASF 1.00 and 2.02 layouts); the national DPS schema cannot stand for it, as Betha's writer gives seven groups Betha's own form (the rate before the withholding in tribMun, the trade name in prest...), which the national schema does not take"},
    {"BWSistemas 2.00", "no published schema describes its requests (the component checks none): they go in no namespace, carry the issuer's \"Credenciais\" (user name and password) inside the message, write BWSistemas's own \"Servico\" group (the PIS/COFINS codes first), none of which any ABRASF model takes, and the shared data holds no BWSistemas schema"},
    {"CTA 2.00", "no published schema describes its requests (the component checks none): they are CTA's own layout (an \"Rps\" root with numbered \"Servico1\"... groups and the \"ChaveSeguranca\" key, sent as a multipart form), which no ABRASF model takes, and the shared data holds no CTA schema"},
    {"CTAConsult 1.00", "no note sent through the program can pass CTAConsult's published schema (RecepcaoNFSe_v1.00.xsd, which the component and a city check): it requires the issuer's telephone area code (prestador/telefoneDdd, one or two digits), which the monitor's RPS form has no key for (its [pre] Fone is one text, and the reader leaves the area code empty), so the writer leaves it empty (the activity now comes from [ser] CodigoCnae, the state of the place of service from [ser] CodMun, the kind of collection from [ser] ValorIssRetido); the local homologation service has no city of it yet"},
    {"DataSmart 2.02", "the component refuses the example RPS at its schema step (X800, \"Element '{http://www.abrasf.org.br/nfse.xsd}OutrasInformacoes': This element is not expected\"): DataSmart's writer writes the declaration's OutrasInformacoes whenever the note has it, as DataSmart's layout asks, and the ABRASF 2.02 model the program folder links for it (the shared data holds no DataSmart schema) has OutrasInformacoes only in the NFS-e the city issues, not in the declaration; its city (Agua Branca/PI) speaks DataSmart's carrier, and an RPS without OutrasInformacoes goes through it whole"},
    {"DBSeller 1.00 API", "no send through the program reaches a city: the monitor's synchronous road sends one note at a time, and DBSeller's own-API client offers no unit send (\"Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor.\", its layout leaving that operation unsettled) nor an asynchronous batch, whose reply it would read for the messages only (no protocol, no number); its document besides is the national NFS-e unsigned, which the national NFS-e schema, the only published one of that document, refuses (Signature required)"},
    {"DBSeller 2.04", "the shared data holds no schema of DBSeller's 2.04 messages (its DBSeller folder holds the 1.00 schema only) and the component checks none; its RPS carries elements of DBSeller's own (cIndOp and cClassTrib in the service, CSTPisCofins, TpRetPisCofins and vReceb in the values) that the ABRASF 2.04 model does not take, so no city can check its requests against a published schema"},
    {"Digifred 1.00 API", "the national NFS-e schema, the only published one of its document (the shared data holds no Digifred schema), refuses the NFS-e its layout writes: unsigned (\"Expected is ( {http://www.w3.org/2000/09/xmldsig#}Signature )\"), its DPS without tpAmb, and the NFS-e's and the DPS's Id empty (the schema takes NFS and 50 digits, DPS and 42 digits)"},
    {"Digifred 2.00", "the shared data holds no schema of Digifred's own, and the ABRASF 2.0x schemas the program folder could link take a date in the RPS's DataEmissao and Competencia where Digifred's writer writes a date and time, as its layout asks: no published schema describes its requests"},
    {"Etherium 2.04", "the component refuses the RPS before sending it: its writer ends the declaration with the IBSCBS group, as Etherium's 2.04 layout asks, which the ABRASF 2.04 schema the program folder links for it does not take"},
    {"fintelISS 2.02", "no published schema describes its RPS: its writer writes the services as \"ListaServicos\" (one \"Servico\" per item), which fintelISS's published 2.02 schema (the one its 2.00 city checks against) and every ABRASF model refuse; the shared data's fintelISS cfse.xsd is the layout of its service coupons, not of the RPS; so the program folder links no schema in its municipalities' folders and the component refuses every request before sending it"},
    {"Fiorilli 1.00 API", "Fiorilli 1.00 writes the DPS root in Fiorilli's own namespace, which no published schema declares, so no city can check the request against the schema"},
    {"Futurize 2.02", "the component refuses the RPS before sending it: its writer writes Futurize's own service group (the item code as cTribNac, no ItemListaServico), which the ABRASF 2.02 schema the program folder links for it does not take, and the shared data holds no Futurize schema"},
    {"geNFe 1.00", "geNFe signs its batch-situation, batch and by-RPS queries (as its layout is described), and the ABRASF 1.00 model the program folder links for it (the shared data holds no geNFe schema) has no Signature in those messages, so the component refuses the batch-situation query of the asynchronous send before sending it (X800, \"Element '{http://www.w3.org/2000/09/xmldsig#}Signature': This element is not expected\"); geNFe offers no synchronous batch, so no send through the program gets past that query"},
    {"GovBR 1.00", "the component refuses every send at its schema step (X800): the program folder links GovBR's published schemas, whose nfse.xsd declares the namespace \"http:/www.abrasf.org.br/nfse.xsd\" (one slash) and whose per-operation schemas declare tempuri namespaces of their own, none the ABRASF 1.00 namespace GovBR's writer and its city use, so no published schema of the shared data describes its requests"},
    {"HM2 1.00", "HM2's writer closes the service with the national tax code (\"cTribNac\", six digits, required; from the note's national tax code), for which the monitor's RPS form ([ide], [pre], [tom], [ser]) has no key, so every RPS sent through the program carries it empty and its city (Araripina/PE) refuses it (\"E03 - cTribNac deve ter 6 dígitos.\"); with the code the city issues the note, which the send's reply returns packed in nfseXmlGZipB64 (HM2NaCidadeDaHomologacao, through the component)"},
    {"Horus 1.00", "the component refuses every request before sending it: Horus writes the ABRASF 1.00 messages in the ABRASF 2.0x namespace (as its layout is described), and the ABRASF 1.00 schema the program folder links for it (the shared data holds no Horus schema) declares the ABRASF 1.00 namespace (\"No matching global declaration available for the validation root\"), so no published schema describes its requests"},
    {"Infisc 1.00", "the program folder links no schema of Infisc's 1.00 layout, and Infisc's published 1.00 schema (NFSe-Infisc-v1.xsd) refuses the batch the writer makes of the monitor's RPS form: the note's model (\"mod\", one or two characters, required) has no key in the form, and neither Infisc's layout nor its schema names a value to take for it, so the writer writes it empty; and the schema takes no \"fone\" where the writer writes it in the issuer's and the taker's groups (it has \"fone\" and \"IE\" inside the issuer's address and no \"regimeTrib\"); the local homologation service has no city of it yet"},
    {"Infisc 1.01", "the program folder links no schema of Infisc's 1.01 layout, and each published Infisc 1.1 schema of the shared data (Parobe's, Sapucaia do Sul's, Caxias do Sul's) refuses the batch the writer makes of the monitor's RPS form: the note's model (\"mod\", required) has no key in the form and neither Infisc's layout nor those schemas name a value for it (written empty), its random code (\"cNFS-e\") is written 0 where those schemas take it from 1 (the layout writes the note's code and names no way to draw one), and the writer's \"ambienteEmi\" (Caxias do Sul's: \"enviarEmail\") is not in those schemas; the local homologation service has no city of it yet"},
    {"Infisc 2.01", "the component refuses every request before sending it: Infisc's 2.01 layout writes its messages in no namespace, and the ABRASF 2.01 schema the program folder links for it takes them only in http://www.abrasf.org.br/nfse.xsd (\"No matching global declaration available for the validation root\"); the shared data holds no schema of Infisc's 2.01 messages"},
    {"Infisc 2.03", "the component refuses every request before sending it: Infisc's 2.03 layout writes its messages in the service namespace http://nfse.abrasf.org.br, which the ABRASF 2.03 schema the program folder links for it does not declare (it takes http://www.abrasf.org.br/nfse.xsd); the shared data holds no schema of Infisc's 2.03 messages"},
    {"IPM 2.04", "the shared data holds no schema of IPM's 2.04 messages (\"nfse_rt.xsd\"; the component checks none), so no city can check its requests against a published schema"},
    {"ISSDigital 2.00", "no ABRASF model takes its requests, so the program folder links none for it and the component refuses every send before it (X800, its \"nfse.xsd\" missing): they carry the issuer's \"Senha\" and \"FraseSecreta\" as the last children of \"Prestador\" (in the RPS and in the queries), which no ABRASF model has, and the shared data holds no ISSDigital schema"},
    {"ISSIntel 1.00", "the component refuses every request before sending it: ISSIntel writes the ABRASF 1.00 messages in the ABRASF 2.0x namespace (as its layout is described), and the ABRASF 1.00 schema the program folder links for it (the shared data holds no ISSIntel schema) declares the ABRASF 1.00 namespace (\"No matching global declaration available for the validation root\"), so no published schema describes its requests"},
    {"ISSJoinville 2.04", "the component refuses every request before sending it (X800, \"No matching global declaration available for the validation root\"): the program folder links ISSJoinville's published 2.04 schema in its folders per environment, but that schema declares no target namespace, while the writer writes every message in the namespace the municipality table names (without one, the layout's http://www.abrasf.org.br/nfse.xsd); the shared data holds no schema of its messages in a namespace"},
    {"ISSLencois 1.00", "the component refuses every send at its schema step (X800, \"ISSLencois/1.00/NotaFiscal-Geracao.xsd\" not found): ISSLencois validates its note and its cancellation with \"NotaFiscal-Geracao.xsd\" and \"NotaFiscal-Cancelamento.xsd\", which the shared data does not hold (no ISSLencois schema is published there), so the program folder links none; its city (Boquim/SE) checks what the layout fixes and issues the note once the send reaches it"},
    {"ISSNet 1.00 API", "the component refuses every send before it (X800): ISSNet's client checks each message against ISSNet's own schema \"schema_v101-ISSNet.xsd\", which is not published (the shared data holds none, so the program folder links none) and which no setting turns off; the DPS itself is sound, its plain <DPS versao=\"1.01\"> start tag inheriting the national namespace its message declares as the default one"},
    {"Kalana 1.00", "the component refuses the batch before sending it: Kalana's writer names the identifier attributes \"Id\" (the ABRASF 1.00 layout's, as its layout is described), and the ABRASF 1.00 schema the program folder links for it (the shared data holds no Kalana schema) takes \"id\" (\"The attribute 'Id' is not allowed\")"},
    {"Libre 2.04", "the component refuses the batch before sending it: Libre's layout writes it in the namespace http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd, the ABRASF 2.04 schema the program folder links for it declares http://www.abrasf.org.br/nfse.xsd, and the shared data holds no 2.04 schema of Libre's namespace"},
    {"Mitra 2.00", "the program folder links no schema for it: Mitra checks each request with its own \"rps_importacao_manual.xsd\", which the shared data does not hold, and its messages are in Mitra's own namespace (that schema's address), which no ABRASF model declares, so the component refuses every request before sending it"},
    {"NFEletronica 1.00", "the shared data holds no schema of NFEletronica's requests (its batch is the layout's EnviarLoteRpsEnvio in its own namespace https://www.nfeletronica.com.br/nfse, its other calls bodies of its own; the \"XSDNFEletronica.xsd\" files the shared data holds are another layout, rooted in NFEEletronica) and the component checks none, so no city can check its requests against a published schema"},
    {"NFSeBrasil 1.00", "the shared data holds no schema of NFSeBrasil's messages (its batch is in the namespace of its own rps.xsd, http://homologacao.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd in homologation, a schema the shared data does not hold; its other calls send a bare number) and the component checks none, so no city can check its requests against a published schema"},
    {"NotaInteligente 2.00", "no ABRASF model takes its requests, so the program folder links none for it and the component refuses every send before it (X800): its declaration names the taker \"TomadorServico\", as only the 2.04 model does, while its batch names the issuer by \"CpfCnpj\" right inside \"LoteRps\", as only the 2.01 to 2.03 models do (the 2.04 model wants it inside \"Prestador\"); the shared data holds no schema of NotaInteligente's own"},
    {"SafeWeb 2.00", "no ABRASF model takes its RPS, so the program folder links none for it and the component refuses every send before it (X800, its \"nfse.xsd\" missing): its writer writes the RPS's \"DataEmissao\" and the declaration's \"Competencia\" as date and time, as SafeWeb's layout asks, where every ABRASF model takes a date; the shared data holds no SafeWeb schema"},
    {"Siam 2.00", "no ABRASF model takes its requests, so the program folder links none for it and the component refuses every send before it (X800, its \"nfse.xsd\" missing): its messages are in Siam's own namespace (http://www.siam.com.br/siam/nfse.xsd), which no ABRASF model declares, and the shared data holds no Siam schema"},
    {"SiapSistemas 2.03", "its messages are SiapSistemas's own (\"nfse:Enviarloterpsenvio\", \"nfse:Gerarnfseenvio\"...), which no schema of the shared data describes (the component sends them unvalidated), so no city can check them against a published schema"},
    {"SigCorp 2.04", "its city refuses every RPS against the ABRASF 2.04 schema (the shared data holds no SigCorp 2.04 schema, and the component checks none): the writer, as SigCorp's 2.04 layout asks, writes PisRetido in the service and ends the declaration with the tax-reform group IBSCBS, which that schema does not take"},
    {"Sigep 2.00", "no ABRASF model takes its requests, so the program folder links none for it and the component refuses every send before it (X800, its \"nfse.xsd\" missing): every request opens with Sigep's \"credenciais\" block, the RPS's type and status are letters (\"R1\", \"CO\") and the cancellation names its reason \"DescricaoCancelamento\", none of which any ABRASF model takes; the shared data holds no Sigep schema"},
    {"SilTecnologia 1.00 API", "its signed NFS-e carries nNFSe 0, the placeholder its layout writes for the number the city gives, which the national NFS-e schema, the only published one of that document (the shared data holds no SilTecnologia schema of it), refuses (\"The value '0' is not accepted by the pattern '[1-9]{1}[0-9]{0,12}'\"); the rest of the document passes that schema"},
    {"SmarAPD 1.00", "no batch sent through the program can pass SmarAPD's published batch schema (WSEntradaNfd.xsd, the only SmarAPD schema of the shared data): its writer writes, as SmarAPD's layout asks, the taker's kind (\"tppessoa\") and house number (\"numeroendereco\"), which that schema does not take, no service item's \"unidade\", which it requires, and a signature it does not describe (the form now gives the item's activity code, \"codatividade\", from [ser] CodigoCnae, and the RPS number as \"numerort\"); the local homologation service has no city of it yet"},
    {"Sudoeste 3.02", "the shared data holds no schema of Sudoeste's 3.02 layout (the component sends it unvalidated), so no city can check its requests against a published schema"},
    {"Tecnos 2.01", "the component refuses every send before it: the shared data holds none of the schema files Tecnos's client validates with (EnviarLoteRpsSincronoEnvio.xsd, GeracaoNFSe.xsd...), and the ABRASF 2.01 model cannot stand for them: Tecnos's RPS puts the declaration in an extra \"tcDeclaracaoPrestacaoServico\" level with the IBS/CBS values in \"Valores\", and its batch and RPS queries carry \"RazaoSocial\" after the issuer's CpfCnpj"},
    {"Tinus 1.02", "it validates its messages (the ABRASF 1.00 messages in the ABRASF 2.0x namespace) with \"nfse.xsd\", which the program folder does not link for it, and the shared data holds no schema of those messages (Tinus's own describes Tinus's namespace, the ABRASF 1.00 model the layout's own), so no city can check them against a published schema"},
    {"Tinus 2.03", "the component refuses every RPS at its schema step (X800, \"Element '{http://www.abrasf.org.br/nfse.xsd}regApTribSN': This element is not expected\"): Tinus's 2.03 writer always writes the declaration's regApTribSN (and a values group of its own), as Tinus's layout asks, and the ABRASF 2.03 model the program folder links for it (the shared data holds no schema of Tinus's 2.03 messages) does not take it; its replies carry the NFS-e in the national standard's form besides, which the generic ABRASF 2.0x city does not answer"},
    {"VersaTecnologia 2.01", "the shared data holds no VersaTecnologia schema, and it validates with a schema of the municipality's own folder (\"<IBGE>/nfse_v201.xsd\" under its version's folder), where the program folder links none: the ABRASF 2.01 model cannot stand for it, as its declaration names the taker \"TomadorServico\", which that model does not take (only the 2.04 one does), so the component refuses every request before sending it"},
};

const char* MotivoPendente(const TProvedorVersaoNFSe& l) {
  const std::string nome = NomeDaLinha(l);
  for (const Pendente& p : kPendentes)
    if (nome == p.linha) return p.motivo;
  return nullptr;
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
  const fs::file_time_type inicio = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  Iniciar(modos[0]);
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo(cidade->exemplo));
  ASSERT_FALSE(exemplo.empty()) << cidade->exemplo;

  long long ultima = -1;
  int rps = 701;
  // A send answered without a note: the RPS the component saved in the program's documents folder
  // (shared by every program the tests start, hence the file written since the send began) is the
  // document the city keeps of what it received.
  const auto ConferirTrocaGuardada = [&](int numeroRps, fs::file_time_type desde) {
    std::vector<nlohmann::json> guardados;
    for (const auto& e : fs::recursive_directory_iterator(local.servico.Exemplo(cidade->registros)))
      if (e.is_regular_file())
        if (const auto j = nlohmann::json::parse(ReadFileBytes(e.path()), nullptr, false); j.is_array())
          guardados.insert(guardados.end(), j.begin(), j.end());
    const fs::path documentos = fs::path(orvo::testing::MonitorProgramPath()).parent_path() / "Docs";
    bool salvo = false;
    for (const auto& e : fs::recursive_directory_iterator(documentos))
      if (e.is_regular_file() && e.path().filename() == std::to_string(numeroRps) + "-rps.json" &&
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
    if (!codigo.empty()) {
      EXPECT_NE(resposta.find(codigo), std::string::npos) << resposta;
    }
  };

  for (size_t i = 0; i < modos.size(); ++i) {
    const std::string modo(1, modos[i]);
    if (i > 0) {
      EXPECT_EQ(monitor.Stop(), "");
      monitor.Set("NFSe", "MetodoEnvio", modo);
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
    }
    emitir(rps, modo);
    if (HasFatalFailure()) return;
    if (cidade->semNumeroDoRps) {
      // Nothing in the layout tells it from a new RPS: the city issues it again, as a new note.
      SCOPED_TRACE("the same RPS again, a new note");
      emitir(rps, modo);
      if (HasFatalFailure()) return;
    } else {
      recusada(ComNumero(exemplo, rps), cidade->rpsJaInformado, "the same RPS again, MetodoEnvio=" + modo);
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
    const fs::path documentos = fs::path(orvo::testing::MonitorProgramPath()).parent_path() / "Docs";
    for (const std::string& valor : credenciais) {
      if (valor.size() < 4 || valor.find_first_not_of("0123456789") == std::string::npos) continue;
      for (const fs::path& pasta : {monitor.Folder(), documentos})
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
    recusada(ComNumero(exemplo, 701), cidade->rpsJaInformado, "an RPS issued before the restart");
  emitir(rps + 1, modos.substr(0, 1));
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

// Every row of the pending list is a provider-version of the registry, and none of them has a city
// that works (a city that starts working leaves the list).
TEST(NFSeCidadesPendentes, NameRowsOfTheRegistry) {
  std::vector<std::string> linhas;
  for (const TProvedorVersaoNFSe& l : nfse::CombinacoesRegistradasNFSe()) linhas.push_back(NomeDaLinha(l));
  for (const Pendente& p : kPendentes)
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), p.linha), linhas.end()) << p.linha;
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
    WriteFileBytes(monitor / "rps.ini", ReadFileBytes(local.servico.Exemplo(cidade->exemplo)));
    const std::string resposta = std::regex_replace(
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
        std::regex(" *= "), "=");
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
    const std::string arquivo = Valor(resposta, "Arquivo");
    ASSERT_FALSE(arquivo.empty()) << resposta;
    arquivos.insert(arquivo);
    const std::string nota = ReadFileBytes(monitor / arquivo);
    std::smatch chave;
    ASSERT_TRUE(std::regex_search(nota, chave, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << nota.substr(0, 400);
    EXPECT_EQ(chave[1].str().substr(0, 7), cidade->codigoIBGE) << chave[1];
    chaves.insert(chave[1].str());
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

}  // namespace
}  // namespace orvo::monitor::teste
