// A note's texts there and back through the program a shop runs: the local homologation service
// set up for a city (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`), the monitor started on the
// settings it wrote (`make run`), the city's example RPS sent by command file with a taker, an
// address, a description and further information that carry "&", "<", ">", quotes, accents, the
// line-break mark of the form ("|") and, in the description, some 1,900 characters. The city keeps
// what it received and returns it inside the NFS-e the monitor saves; that file, read by the
// provider's reader, gives back the form's texts (the mark as a line break), and the city's records
// hold the accents as written. One city of each layout family: ABRASF 1.00, ABRASF 2.0x, an own
// layout and the national standard; and ISSFortaleza, whose answer comes escaped in its carrier.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "foundation/util_strings.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The texts of the form that go out and must come back.
struct Textos {
  std::string tomador, endereco, complemento, bairro, discriminacao, outras;
};

bool operator==(const Textos& a, const Textos& b) {
  return a.tomador == b.tomador && a.endereco == b.endereco && a.complemento == b.complemento &&
         a.bairro == b.bairro && a.discriminacao == b.discriminacao && a.outras == b.outras;
}

std::ostream& operator<<(std::ostream& o, const Textos& t) {
  return o << "{tomador: " << t.tomador << "\n endereco: " << t.endereco << "\n complemento: " << t.complemento
           << "\n bairro: " << t.bairro << "\n discriminacao(" << t.discriminacao.size()
           << "): " << t.discriminacao.substr(0, 160) << "\n outras: " << t.outras << "}";
}

// A description of `tamanho` characters (a UTF-8 letter counted once) that starts with every
// markup character, accents and the line-break mark.
std::string DiscriminacaoLonga(size_t tamanho) {
  std::string d = "Serviço A & B <manutenção> \"urgente\" d'água|Segunda linha: ação > 5 & < 7 &amp &lt fim";
  size_t caracteres = 0;
  for (unsigned char c : d) caracteres += (c & 0xC0) != 0x80;
  const std::string_view enchimento = " Consultoria técnica";
  for (size_t i = 0; caracteres < tamanho; ++i, ++caracteres) d += enchimento[i % enchimento.size()];
  return d;
}

// The texts as the form gives them, the description of that many characters.
Textos TextosDoFormulario(size_t tamanhoDescricao) {
  return {"Irmãos D'Ávila & Cia <Filial> \"Sul\"",
          "Rua São João & Maria <Bloco> \"A\"",
          "Sala 'B' & <C>",
          "Jardim Açores",
          DiscriminacaoLonga(tamanhoDescricao),
          "Obs: preço > custo & \"à vista\"|Segunda linha 'ok' &amp"};
}

// The example RPS with the key of the section replaced (or added after the section's line).
std::string ComValor(std::string formulario, const std::string& secao, const std::string& chave,
                     const std::string& valor) {
  const std::regex linha("(^|\r?\n)" + chave + "=[^\r\n]*");
  const size_t inicio = formulario.find("[" + secao + "]");
  EXPECT_NE(inicio, std::string::npos) << secao;
  size_t fim = formulario.find("\n[", inicio + 1);
  if (fim == std::string::npos) fim = formulario.size();
  std::string corpo = formulario.substr(inicio, fim - inicio);
  const std::string quebra = formulario.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  if (std::regex_search(corpo, linha))
    corpo = std::regex_replace(corpo, linha, "$1" + chave + "=" + valor, std::regex_constants::format_first_only);
  else
    corpo.insert(corpo.find('\n') + 1, chave + "=" + valor + quebra);
  return formulario.replace(inicio, fim - inicio, corpo);
}

// A city of the service: its municipality, the example RPS the service writes for it, the send
// mode it takes, its records folder under sefaz-teste/ where it keeps the declarations it received
// (empty: it keeps none, and what it received is seen in the NFS-e it returns); and where its provider's layout takes less
// than the form gives, the layout's rule.
struct Cidade {
  const char* nome;
  const char* codigoIBGE;
  const char* exemplo;
  const char* metodoEnvio;
  const char* registros;
  // The longest description the layout takes (the city refuses a longer one).
  size_t tamanhoDescricao = 1900;
  // The layout's RPS has no field for the further information: it is neither sent nor returned.
  bool semOutrasInformacoes = false;
  // The NFS-e carries the description in its one service item, whose description the reader gives.
  bool descricaoNoItem = false;
};

void PrintTo(const Cidade& c, std::ostream* o) { *o << c.nome << " (" << c.codigoIBGE << ")"; }

class NFSeTextosPrograma : public ::testing::TestWithParam<Cidade> {};

TEST_P(NFSeTextosPrograma, TheFormsTextsReachTheCityAndComeBackAsWritten) {
  const Cidade& cidade = GetParam();
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(cidade.codigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", cidade.metodoEnvio);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const Textos vao = TextosDoFormulario(cidade.tamanhoDescricao);
  std::string formulario = ReadFileBytes(local.servico.Exemplo(cidade.exemplo));
  ASSERT_FALSE(formulario.empty()) << cidade.exemplo;
  formulario = ComValor(formulario, "tom", "Razao", vao.tomador);
  formulario = ComValor(formulario, "tom", "Ender", vao.endereco);
  formulario = ComValor(formulario, "tom", "Compl", vao.complemento);
  formulario = ComValor(formulario, "tom", "Bairro", vao.bairro);
  formulario = ComValor(formulario, "ser", "Discriminacao", vao.discriminacao);
  formulario = ComValor(formulario, "ide", "OutrasInformacoes", vao.outras);
  WriteFileBytes(monitor / "rps.ini", formulario);
  const std::string resposta = std::regex_replace(
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
      std::regex(" *= "), "=");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << local.servico.Saida();

  // The city kept the accents it received.
  if (*cidade.registros) {
    bool guardou = false;
    for (const auto& e : fs::recursive_directory_iterator(local.servico.Exemplo(cidade.registros)))
      guardou = guardou || (e.is_regular_file() && ReadFileBytes(e.path()).find(vao.bairro) != std::string::npos);
    EXPECT_TRUE(guardou) << "no record of the city holds \"" << vao.bairro << "\"";
  }

  // The NFS-e the monitor saved, read by the provider's reader of another program of the shop.
  fs::path arquivo = Valor(resposta, "Arquivo");
  if (!fs::exists(arquivo)) arquivo = monitor / arquivo;
  ASSERT_TRUE(fs::exists(arquivo)) << resposta;
  orvo::testing::TempDir pasta;
  nfse::TOrvoNFSeX leitura;
  nfse::teste::PrepararComponenteMunicipal(leitura, pasta.path(), monitor / "OrvoNFSeXServicos.ini",
                                           std::stoi(cidade.codigoIBGE), "12345",
                                           dfe::TOrvoTipoAmbiente::taHomologacao, local.servico.Exemplo("ca.pem"),
                                           local.servico.Exemplo("empresa-teste.pfx"));
  ASSERT_TRUE(leitura.NotasFiscais().LoadFromString(ReadFileBytes(arquivo))) << arquivo;
  const nfse::TNFSe& n = leitura.NotasFiscais().Items(0)->NFSe();
  std::string descricao = n.Servico.Discriminacao;
  if (cidade.descricaoNoItem) {
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    descricao = n.Servico.ItemServico.Items(0)->Descricao;
  }
  const Textos voltou{n.Tomador.RazaoSocial,     n.Tomador.Endereco.Endereco, n.Tomador.Endereco.Complemento,
                      n.Tomador.Endereco.Bairro, descricao,                   n.OutrasInformacoes};
  Textos esperado = vao;
  esperado.discriminacao = foundation::SubstituirTextoRapido(esperado.discriminacao, "|", "\r\n");
  esperado.outras =
      cidade.semOutrasInformacoes ? std::string() : foundation::SubstituirTextoRapido(esperado.outras, "|", "\r\n");
  EXPECT_EQ(voltou, esperado) << ReadFileBytes(arquivo).substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(
    Familias, NFSeTextosPrograma,
    ::testing::Values(Cidade{"Abrasf1", "3516200", "nfse-ginfes-exemplo.ini", "1", "ginfes", 1900, true},
                      Cidade{"Abrasf2", "3518800", "nfse-giss-exemplo.ini", "0", "nfse-giss", 1900, true},
                      // ISSFortaleza's ABRASF 1.00 messages escaped in its own SOAP carrier.
                      Cidade{"Abrasf1Fortaleza", "2304400", "nfse-fortaleza-exemplo.ini", "1", "nfse-fortaleza",
                             1900, true},
                      // IPM's NFS-e carries the description as its item's ("descritivo"), of
                      // 1,000 characters at most.
                      Cidade{"Proprio", "4101507", "nfse-ipm-exemplo.ini", "0", "", 1000, false, true},
                      // The DPS has no field for the further information: the NFS-e's own
                      // ("xOutInf") is the national service's text.
                      Cidade{"PadraoNacional", "3550308", "nfse-exemplo.ini", "0", "", 1900, true}),
    [](const ::testing::TestParamInfo<Cidade>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
