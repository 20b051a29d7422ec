// nfse_legacy/codes/pnfs_item_lista_servico_test.cpp — the built-in descriptions of the service
// list's sub-items: which keys answer, how a code is read, the fixed texts, and the wording of
// the official list.
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

// The keys of the table by group: every key between the ends of each range.
std::set<int> ChavesItemListaServico() {
  const std::pair<int, int> faixas[] = {
      {101, 109},   {201, 201},   {301, 305},   {401, 423},   {501, 509},   {601, 606},   {701, 722},
      {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104}, {1201, 1217}, {1301, 1305}, {1401, 1414},
      {1501, 1518}, {1520, 1520}, {1601, 1602}, {1701, 1725}, {1801, 1801}, {1901, 1901}, {2001, 2003},
      {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2505}, {2601, 2601}, {2701, 2701},
      {2798, 2798}, {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301},
      {3401, 3401}, {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
      {4030, 4030}, {6491, 6491},
  };
  std::set<int> chaves;
  for (auto [a, b] : faixas)
    for (int k = a; k <= b; ++k) chaves.insert(k);
  return chaves;
}

const char* const kItemVetado = "(VETADO)";
const char* const kItemInseminacao = "Inseminacao artificial, fertilizacao in vitro e congeneres.";
const char* const kItemColeta =
    "Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer especie.";

// The rows whose text is fixed character for character.
const std::map<int, std::string>& TextosFixosItemLista() {
  static const std::map<int, std::string> fixos = {
      {101, "Analise e desenvolvimento de sistemas."},
      {102, "Programacao."},
      {109, "Disponibilizacao, sem cessao definitiva, de conteudos de audio, video, imagem e texto por meio da "
            "internet, respeitada a imunidade de livros, jornais e periodicos (exceto a distribuicao de conteudos "
            "pelas prestadoras de Servico de Acesso Condicionado, de que trata a Lei no 12.485, de 12 de setembro "
            "de 2011, sujeita ao ICMS)."},
      {301, kItemVetado}, {714, kItemVetado}, {715, kItemVetado}, {1301, kItemVetado}, {1707, kItemVetado},
      {303, "Exploracao de saloes de festas, centro de convencoes, escritorios virtuais, stands,quadras esportivas, "
            "estadios, ginasios, auditorios, casas de espetaculos, parques de diversoes, canchas e congeneres, para "
            "realizacao de eventos ou negocios de qualquer natureza."},
      {401, "Medicina e biomedicina."},
      {418, kItemInseminacao}, {504, kItemInseminacao},
      {420, kItemColeta}, {506, kItemColeta},
      {421, "Unidade de atendimento, assistencia ou tratamento movel, e congeneres."},
      {507, "Unidade de atendimento, assistencia ou tratamento movel e congeneres."},
      {606, "Aplicacao de tatuagens, piercings e congeneres."},
      {722, "Nucleacao e bombardeamento de nuvens e congeneres."},
      {901, "Hospedagem de qualquer natureza em hoteis, apartservice condominiais, flat , apart-hoteis, hoteis "
            "residencia, residence-service , suite service , hotelaria maritima, moteis, pensoes e congeneres; "
            "ocupacao por temporada com fornecimento de servico (o valor da alimentacao e gorjeta, quando incluido "
            "no preco da diaria, fica sujeito ao Imposto Sobre Servicos)."},
      {1102, "Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes"},
      {1414, "Guincho intramunicipal, guindaste e icamento."},
      {1520, "Engenharia, agronomia, arquitetura, urbanismo e congêneres."},
      {2505, "Cessao de uso de espacos em cemiterios para sepultamento."},
      {2798, "Licenciamento ou cessão de direito de uso de programas de computação, inclusive distribuição."},
      {4001, "Obras de arte sob encomenda."},
      {4030, "Medicina e biomedicina"},
      {6491, "Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou trabalhadores, "
             "avulsos ou temporários, contratados pelo prestador de serviço."},
  };
  return fixos;
}

bool Utf8ValidoItemLista(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::size_t CaracteresItemLista(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Exactly the table's keys answer; every text is valid UTF-8, 8 to 487 characters, and only
// the three keys outside the list's own wording hold anything but ASCII.
TEST(ItemListaServicoParaDescricao, KeysAndTexts) {
  const std::set<int> chaves = ChavesItemListaServico();
  ASSERT_EQ(chaves.size(), 208u);
  std::set<int> respondem, nao_ascii;
  std::set<std::string> textos;
  for (int k = 0; k <= 99999; ++k) {
    const std::string texto = ItemListaServicoParaDescricao(std::to_string(k));
    if (texto.empty()) continue;
    respondem.insert(k);
    textos.insert(texto);
    EXPECT_TRUE(Utf8ValidoItemLista(texto)) << k;
    EXPECT_GE(CaracteresItemLista(texto), 8u) << k;
    EXPECT_LE(CaracteresItemLista(texto), 487u) << k;
    for (char c : texto)
      if (static_cast<unsigned char>(c) >= 0x80) nao_ascii.insert(k);
  }
  EXPECT_EQ(respondem, chaves);
  EXPECT_EQ(textos.size(), 202u);
  EXPECT_EQ(nao_ascii, (std::set<int>{1520, 2798, 6491}));
  EXPECT_EQ(CaracteresItemLista(ItemListaServicoParaDescricao("1513")), 487u);
}

TEST(ItemListaServicoParaDescricao, HowTheCodeIsRead) {
  const std::string analise = "Analise e desenvolvimento de sistemas.";
  struct Caso {
    const char* codigo;
    std::string esperado;
  } casos[] = {
      {"101", analise}, {"0101", analise}, {"00101", analise}, {"000000000000101", analise},
      {"1.01", ""}, {"01.01", ""}, {"14.01", ""}, {"", ""}, {"abc", ""}, {" 101", ""}, {"101 ", ""},
      {"2147483648", ""}, {"99999999999", ""}, {"0", ""}, {"100", ""}, {"1105", ""}, {"1519", ""},
      {"2702", ""}, {"4002", ""}, {"10100", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(ItemListaServicoParaDescricao(c.codigo), c.esperado) << '"' << c.codigo << '"';
  EXPECT_EQ(ItemListaServicoParaDescricao("1401"), ItemListaServicoParaDescricao("01401"));
  EXPECT_FALSE(ItemListaServicoParaDescricao("1401").empty());
}

TEST(ItemListaServicoParaDescricao, FixedTexts) {
  for (const auto& [chave, texto] : TextosFixosItemLista())
    EXPECT_EQ(ItemListaServicoParaDescricao(std::to_string(chave)), texto) << chave;
  // 1705 is 6491's text without its accents
  EXPECT_EQ(ItemListaServicoParaDescricao("1705"),
            "Fornecimento de mao-de-obra, mesmo em carater temporario, inclusive de empregados ou trabalhadores, "
            "avulsos ou temporarios, contratados pelo prestador de servico.");
}

// Splits one line of the official list (";" separated, a text with ";" in double quotes).
std::pair<std::string, std::string> CamposDaListaLc116(const std::string& linha) {
  const auto separador = linha.find(';');
  std::string texto = linha.substr(separador + 1);
  if (texto.size() >= 2 && texto.front() == '"' && texto.back() == '"') texto = texto.substr(1, texto.size() - 2);
  return {linha.substr(0, separador), texto};
}

// Every other text is the official wording of the sub-item without its accents and cedillas.
TEST(ItemListaServicoParaDescricao, WordingOfTheOfficialList) {
  const auto arquivo = testing::SharedDataDir() / "lc116" / "lista_servicos.csv";
  std::ifstream entrada(arquivo);
  ASSERT_TRUE(entrada) << arquivo;
  const std::set<int> chaves = ChavesItemListaServico();
  std::string linha;
  std::getline(entrada, linha);  // the header
  int comparados = 0;
  while (std::getline(entrada, linha)) {
    if (linha.empty()) continue;
    auto [item, oficial] = CamposDaListaLc116(linha);
    const int chave = std::stoi(item.substr(0, 2)) * 100 + std::stoi(item.substr(3, 2));
    if (!chaves.count(chave) || TextosFixosItemLista().count(chave)) continue;
    oficial = foundation::SubstituirTextoRapido(oficial, "\u2013", "-");  // the en dash of 15.05
    EXPECT_EQ(ItemListaServicoParaDescricao(std::to_string(chave)), foundation::RemoverAcentuacao(oficial)) << item;
    ++comparados;
  }
  // 204 sub-items of the list are keys (11.05 is not); 23 of them have a fixed text
  EXPECT_EQ(comparados, 204 - 23);
}

}  // namespace
}  // namespace orvo::nfse_legacy
