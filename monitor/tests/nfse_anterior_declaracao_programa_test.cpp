// The tax declaration of the older NFS-e component's RPS through the program, as a shop of each
// layout's city sends the example the local homologation service wrote: a rate and no withholding
// is a taxed note whose ISS is not withheld, and "[ser] ISSRetido=1" a withheld one, each read in the
// RPS the program kept of the send and checked against the meaning the layout's own publication
// gives the code (DSF's published Tipos.xsd, which Siat and CTA share; IPM publishes no schema: its
// codes are checked against other systems' IPM documents of a normal note). Then, from the folder
// of Palmas (WebISS 2.02), the notes saved in other layouts' cities print with their own data and
// city hall caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;

// The documentation the schema file gives a code of one of its simple types: the text of the first
// "documentation" after `<xs:enumeration value="codigo">` inside `<xs:simpleType name="tipo">`.
std::string DocumentacaoDoCodigo(const fs::path& esquema, const std::string& tipo, const std::string& codigo) {
  const std::string xsd = ReadFileBytes(esquema);
  const size_t inicio = xsd.find("<xs:simpleType name=\"" + tipo + "\"");
  if (inicio == std::string::npos) return {};
  const size_t fim = xsd.find("</xs:simpleType>", inicio);
  const size_t valor = xsd.find("<xs:enumeration value=\"" + codigo + "\"", inicio);
  if (valor == std::string::npos || valor > fim) return {};
  std::smatch m;
  const std::string resto = xsd.substr(valor, fim - valor);
  return std::regex_search(resto, m, std::regex("<xs:documentation>\\s*([^<]*?)\\s*</xs:documentation>")) ? m.str(1)
                                                                                                         : std::string();
}

// The RPS the program kept of the send of RPS `numero` (its record under Docs: the file whose
// number element is that RPS's).
std::string RpsGuardado(MonitorProgram& monitor, const std::string& marca) {
  std::string achado;
  for (const auto& e : fs::recursive_directory_iterator(monitor / "Docs")) {
    if (!e.is_regular_file() || !e.path().filename().string().ends_with("-rps.xml")) continue;
    const std::string rps = ReadFileBytes(e.path());
    if (rps.find(marca) == std::string::npos) continue;
    EXPECT_TRUE(achado.empty()) << "two RPS files hold " << marca;
    achado = rps;
  }
  EXPECT_FALSE(achado.empty()) << "no RPS file holds " << marca;
  return achado;
}

std::string ElementoDoRps(const std::string& rps, const std::string& nome) {
  std::smatch m;
  return std::regex_search(rps, m, std::regex("<" + nome + ">([^<]*)</" + nome + ">")) ? m.str(1) : std::string("?");
}

// The form with a key added at the head of its section.
std::string ComChave(std::string formulario, const std::string& secao, const std::string& linha) {
  const size_t p = formulario.find("[" + secao + "]\r\n");
  EXPECT_NE(p, std::string::npos) << secao;
  return p == std::string::npos ? formulario : formulario.insert(p + secao.size() + 4, linha + "\r\n");
}

struct Declaracao {
  const char* nome;
  LinhaCidadeAnterior (*linha)();
  int rps;  // the example's RPS number
  // The RPS's number element, the elements of its declaration, and the codes they carry taxed and
  // not withheld, then withheld.
  const char* numero;
  std::vector<const char*> elementos;
  std::vector<const char*> normal, retido;
};

void PrintTo(const Declaracao& d, std::ostream* os) { *os << d.nome; }

class NFSeAnteriorDeclaracaoPrograma : public ::testing::TestWithParam<Declaracao> {
 protected:
  void TearDown() override { local.Parar(); }
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_P(NFSeAnteriorDeclaracaoPrograma, ARateWithoutWithholdingIsTaxedAndISSRetidoWithholds) {
  const Declaracao& d = GetParam();
  const LinhaCidadeAnterior linha = d.linha();
  local.servico.Municipio(linha.municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", linha.metodoEnvio);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo(linha.exemplo));
  ASSERT_NE(exemplo.find("\r\nAliquota="), std::string::npos) << exemplo;
  ASSERT_EQ(exemplo.find("IssRetido"), std::string::npos) << exemplo;

  const auto enviar = [&](const std::string& formulario) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",7)").Answer);
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
  };
  enviar(exemplo);
  enviar(ComChave(RpsNumero(exemplo, d.rps + 1), "ser", "ISSRetido=1"));
  for (const bool retido : {false, true}) {
    SCOPED_TRACE(retido ? "ISSRetido=1" : "sem retenção");
    const std::string rps =
        RpsGuardado(monitor, std::string("<") + d.numero + ">" + std::to_string(d.rps + (retido ? 1 : 0)) + "<");
    for (size_t i = 0; i < d.elementos.size(); ++i)
      EXPECT_EQ(ElementoDoRps(rps, d.elementos[i]), (retido ? d.retido : d.normal)[i]) << d.elementos[i] << "\n" << rps;
  }
}

const fs::path kTiposDSF = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSDSF" / "Tipos.xsd";

// What DSF's published types say the codes the RPS carries mean: the test's expectations are
// those meanings, never letters taken on trust.
TEST(NFSeAnteriorDeclaracaoDSF, TheCodesMeanWhatDSFsSchemaSays) {
  EXPECT_EQ(DocumentacaoDoCodigo(kTiposDSF, "tpTributacao", "T"), "Tributável");
  EXPECT_EQ(DocumentacaoDoCodigo(kTiposDSF, "tpTributacao", "C"), "Isenta de ISS.");
  EXPECT_EQ(DocumentacaoDoCodigo(kTiposDSF, "tpTipoRecolhimento", "A"), "A Recolher.");
  EXPECT_EQ(DocumentacaoDoCodigo(kTiposDSF, "tpTipoRecolhimento", "R"), "Retido na Fonte.");
  EXPECT_EQ(DocumentacaoDoCodigo(kTiposDSF, "tpOperacao", "A"), "Sem Dedução.");
}

// IPM's codes of a normal note as other systems' IPM documents write them.
TEST(NFSeAnteriorDeclaracaoIPM, TheCodesOfANormalNoteAreOtherSystemsOnes) {
  const fs::path pasta = orvo::testing::SharedDataDir() / "samples" / "nfse-older";
  for (const char* arquivo : {"ipm-sped-nfse-ipm-exemplo-assinado.xml", "ipm-uninfe-recepcionar-lote-rps.xml"}) {
    const std::string documento = ReadFileBytes(pasta / arquivo);
    EXPECT_EQ(ElementoDoRps(documento, "situacao_tributaria"), "0") << arquivo;
    EXPECT_EQ(ElementoDoRps(documento, "valor_issrf"), "0,00") << arquivo;
    EXPECT_TRUE(std::regex_search(documento, std::regex("<tributa_municipio_prestador>[SN]</"))) << arquivo;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, NFSeAnteriorDeclaracaoPrograma,
    ::testing::Values(
        // Tributacao T (taxable; the examples' provider is no Simples Nacional optant), operation A
        // (no deduction), collection A (to be collected) or R (withheld at the source).
        Declaracao{"DSF", &CidadeAnteriorDSF::Linha, 41, "NumeroRPS", {"Tributacao", "Operacao", "TipoRecolhimento"},
                   {"T", "A", "A"}, {"T", "A", "R"}},
        Declaracao{"Siat", &CidadeAnteriorSiat::Linha, 51, "NumeroRPS", {"Tributacao", "Operacao", "TipoRecolhimento"},
                   {"T", "A", "A"}, {"T", "A", "R"}},
        Declaracao{"CTA", &CidadeAnteriorCTA::Linha, 61, "NumeroRPS", {"Tributacao", "Operacao", "TipoRecolhimento"},
                   {"T", "A", "A"}, {"T", "A", "R"}},
        // IPM: situation 0 taxed in full, 1 with the ISS withheld; taxed in the provider's
        // municipality "S"; the withheld ISS amount.
        Declaracao{"IPM", &CidadeAnteriorIPM::Linha, 41, "nro_recibo_provisorio",
                   {"situacao_tributaria", "tributa_municipio_prestador", "valor_issrf"},
                   {"0", "S", "?"}, {"1", "S", "2,0000"}}),
    [](const ::testing::TestParamInfo<Declaracao>& i) { return std::string(i.param.nome); });

// From the folder of Palmas (WebISS 2.02), a note the monitor saved in a city of another layout
// prints with that layout: its own taker, service and values, and its own city hall's caption.
TEST(NFSeAnteriorReimpressaoPrograma, NotesOfOtherLayoutsPrintFromPalmasWithTheirOwnDataAndCaption) {
  struct Caso {
    const char* municipio;
    std::vector<std::string> dados;
  };
  const std::vector<Caso> casos = {
      {"3552205", {"Prefeitura Municipal de Sorocaba/SP", "Empresa Teste", "123456", "Cliente Teste", "100,00"}},
      {"3202405", {"Prefeitura Municipal de Guarapari/ES", "Cliente Teste", "3202405 - Guarapari/ES", "100,00"}},
      {"3506102", {"Prefeitura Municipal de Bebedouro/SP", "Cliente Teste", "100,00"}},
      {"3109006", {"Prefeitura Municipal de Brumadinho/MG", "Cliente Teste", "100,00"}},
      {"3518602", {"Prefeitura Municipal de Guariba/SP", "Cliente Teste", "100,00"}},
      {"4102307", {"Prefeitura Municipal de Balsa Nova/PR", "Cliente Teste", "100,00"}},
  };
  std::vector<std::pair<std::string, std::string>> notas;  // municipality, saved note
  for (const Caso& c : casos) {
    const LinhaCidadeAnterior* linha = CidadeAnteriorDoMunicipio(c.municipio);
    ASSERT_NE(linha, nullptr) << c.municipio;
    ServicoEMonitor local;
    local.servico.Municipio(linha->municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    local.monitor.Set("NFSe", "MetodoEnvio", linha->metodoEnvio);
    ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
    const std::string resposta = Texto(
        local.monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(linha->exemplo).string()) + ",7)").Answer);
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << c.municipio << "\n" << resposta;
    notas.emplace_back(c.municipio, ReadFileBytes(local.monitor / arquivo));
    local.Parar();
  }

  ServicoEMonitor palmas;
  palmas.servico.Municipio(CidadeAnteriorDeTeste::kMunicipio);
  ASSERT_FALSE(palmas.servico.Iniciar().empty());
  ASSERT_TRUE(palmas.monitor.Start()) << palmas.monitor.Output();
  for (size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].municipio);
    fs::remove_all(palmas.monitor / "NFs" / "PDF");
    const fs::path copia = palmas.monitor / (std::string(casos[i].municipio) + "-nfse.xml");
    orvo::testing::WriteFileBytes(copia, notas[i].second);
    EXPECT_EQ(Texto(palmas.monitor.Command("NFSE.Imprimir(" + Aspas(copia.string()) + ")").Answer), "OK: ");
    const std::string texto = TextoDoDanfseAnterior(palmas.monitor, std::string("palmas-") + casos[i].municipio);
    for (const std::string& dado : casos[i].dados) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  }
  palmas.Parar();
}

}  // namespace
}  // namespace orvo::monitor::teste
