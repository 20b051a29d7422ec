// The older NFS-e component's notes keep the texts of the form whatever they hold: the local
// homologation service set up for a city of each reply shape (`make sefaz-teste CONFIGURAR=1
// MUNICIPIO=<its code>`), the monitor on the settings it wrote (`make run`, UsarPadraoNac=0), the
// city's example RPS sent with a taker and a description that carry "&", "<", ">", quotes and
// accents (no ";", which is the form's line-break mark). The note saved under NFs is read by an
// XML parser: it is well-formed, and the texts the city returned in it are the ones sent, neither
// raw nor escaped twice.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <regex>
#include <set>
#include <string>

#include "foundation/util_strings.h"
#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

const char kTomador[] = "Irmãos D'Ávila & Cia <Filial> \"Sul\"";
const char kDiscriminacao[] = "Serviço A & B <manutenção> \"urgente\" d'água > 5 & < 7 &amp &lt fim";

// The key of the section set to the value (or added after the section's line).
std::string ComValor(std::string formulario, const std::string& secao, const std::string& chave,
                     const std::string& valor) {
  const size_t inicio = formulario.find("[" + secao + "]");
  EXPECT_NE(inicio, std::string::npos) << secao;
  if (inicio == std::string::npos) return formulario;
  size_t fim = formulario.find("\n[", inicio + 1);
  if (fim == std::string::npos) fim = formulario.size();
  std::string corpo = formulario.substr(inicio, fim - inicio);
  const std::regex linha("(^|\r?\n)" + chave + "=[^\r\n]*");
  if (std::regex_search(corpo, linha))
    corpo = std::regex_replace(corpo, linha, "$1" + chave + "=" + valor, std::regex_constants::format_first_only);
  else
    corpo.insert(corpo.find('\n') + 1, chave + "=" + valor + "\r\n");
  return formulario.replace(inicio, fim - inicio, corpo);
}

// Every text of the document as the parser reads it (entities and CDATA resolved).
void Textos(xmlNodePtr no, std::set<std::string>& textos) {
  for (xmlNodePtr filho = no; filho != nullptr; filho = filho->next) {
    if (filho->type == XML_ELEMENT_NODE) {
      xmlChar* conteudo = xmlNodeGetContent(filho);
      if (conteudo != nullptr && (filho->children == nullptr || filho->children->next == nullptr))
        textos.insert(reinterpret_cast<const char*>(conteudo));
      xmlFree(conteudo);
      Textos(filho->children, textos);
    }
  }
}

struct Caso {
  const char* leiaute;  // the row's layout, as the service prints it
  // The provider file takes the accents out of what goes (RetirarAcentos): the note holds the
  // texts without them.
  bool semAcentos;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.leiaute; }

class NFSeAnteriorTextosPrograma : public ::testing::TestWithParam<Caso> {};

TEST_P(NFSeAnteriorTextosPrograma, TheSavedNoteIsWellFormedAndKeepsTheTextsSent) {
  const LinhaCidadeAnterior* linha = nullptr;
  for (const LinhaCidadeAnterior& l : LinhasCidadesAnteriores())
    if (l.leiaute == GetParam().leiaute) linha = &l;
  ASSERT_NE(linha, nullptr) << GetParam().leiaute;
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(linha->municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", linha->metodoEnvio);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  std::string formulario = ReadFileBytes(local.servico.Exemplo(linha->exemplo));
  ASSERT_FALSE(formulario.empty()) << linha->exemplo;
  formulario = ComValor(formulario, "tom", "Razao", kTomador);
  formulario = ComValor(formulario, "ser", "Discriminacao", kDiscriminacao);
  orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
  const std::string resposta =
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",7)").Answer);
  ASSERT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  const std::string nota = ReadFileBytes(monitor / arquivo);

  xmlDocPtr doc = xmlReadMemory(nota.data(), static_cast<int>(nota.size()), "nota.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr) << "not well-formed:\n" << nota;
  std::set<std::string> textos;
  Textos(xmlDocGetRootElement(doc), textos);
  xmlFreeDoc(doc);
  for (const std::string& enviado : {std::string(kTomador), std::string(kDiscriminacao)}) {
    const std::string esperado = GetParam().semAcentos ? foundation::RemoverAcentuacao(enviado) : enviado;
    EXPECT_TRUE(textos.contains(esperado)) << esperado << "\n" << nota;
  }
}

// A city of each reply shape: the message escaped as the text of a SOAP string (WebISS 2.02), an own
// layout whose note joins the reply's fields to the RPS sent (Equiplano's batch query, where each
// note is an "nfse" within an "nfse"), the own layouts whose note is the RPS sent with the city's
// number (IPM, DSF, EL), and the other own layouts whose city takes these texts as they are.
INSTANTIATE_TEST_SUITE_P(CadaForma, NFSeAnteriorTextosPrograma,
                         ::testing::Values(Caso{"WebISS 2.02", true}, Caso{"Equiplano 1", true}, Caso{"IPM 1.00", true},
                                           Caso{"DSF 1", true}, Caso{"EL 1.00", true}, Caso{"Agili 1.00", true},
                                           Caso{"Agili 2.00", true}, Caso{"CONAM 2.00", true},
                                           Caso{"GeisWeb 1.00", true}, Caso{"Governa 1.00", false},
                                           Caso{"WebFisco", true}, Caso{"SMARAPD 1.00", true},
                                           Caso{"CTA (DSF 1 with its token)", true}, Caso{"Siat (DSF 1)", true},
                                           Caso{"Giap 1.00", true}),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                           std::string nome;
                           for (char c : std::string(i.param.leiaute))
                             if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
                           return nome;
                         });

}  // namespace
}  // namespace orvo::monitor::teste
