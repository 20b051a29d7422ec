#include "nfse_legacy/municipios/municipios_nfse.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dfe/municipios_tom.h"
#include "platform/rtl/exceptions.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

// What every state's tables hold: the names table (rows, the texts at its lowest and highest
// code), the IBGE-to-TOM table (pairs, the TOM codes at those two codes, its lowest and highest
// TOM code) and the TOM-to-IBGE direction (pairs, lowest and highest TOM number). The lowest and
// highest code are the bounds of the state's range, the same in every direction.
struct EstadoMunicipiosEsperado {
  int32_t uf;
  const char* sigla;
  int32_t menor, maior;
  int32_t nomes;
  const char* nomeMenor;
  const char* nomeMaior;
  int32_t toms;
  const char* tomMenor;  // TOM code of the lowest code
  const char* tomMaior;  // TOM code of the highest code
  int32_t tomMinimo, tomMaximo;
  int32_t reversos, reversoMinimo, reversoMaximo;
};

constexpr EstadoMunicipiosEsperado kEstadosMunicipiosEsperados[] = {
    {11, "RO", 1100015, 1101807, 52, "Alta Floresta D Oeste/RO", "Vale Do Paraiso/RO", 52, "0033", "0979", 1, 981, 52, 1, 981},
    {12, "AC", 1200013, 1200807, 22, "Acrelandia/AC", "Porto Acre/AC", 22, "0643", "0649", 105, 661, 22, 105, 661},
    {13, "AM", 1300029, 1304401, 62, "Alvaraes/AM", "Urucurituba/AM", 62, "0289", "0287", 201, 9851, 62, 201, 9851},
    {14, "RR", 1400027, 1400704, 15, "Amajari/RR", "Uiramuta/RR", 15, "0026", "0038", 26, 315, 15, 26, 315},
    {15, "PA", 1500107, 1508407, 143, "Abaetetuba/PA", "Xinguara/PA", 143, "0401", "0571", 40, 641, 143, 40, 641},
    {16, "AP", 1600055, 1600808, 16, "Serra Do Navio/AP", "Vitoria Do Jari/AP", 16, "0665", "0070", 70, 673, 16, 70, 673},
    {17, "TO", 1700251, 1722107, 139, "Abreulandia/TO", "Xambioa/TO", 139, "0337", "9643", 72, 9733, 139, 72, 9733},
    {21, "MA", 2100055, 2114007, 217, "Acailandia/MA", "Ze Doca/MA", 217, "0961", "1287", 104, 1287, 217, 104, 1287},
    {22, "PI", 2200053, 2211704, 223, "Acaua/PI", "Wall Ferraz/PI", 223, "0266", "0410", 266, 9767, 222, 266, 9767},
    {23, "CE", 2300101, 2314102, 184, "Abaiara/CE", "Vicosa Do Ceara/CE", 184, "1301", "1583", 983, 9917, 184, 983, 9917},
    {24, "RN", 2400109, 2415008, 167, "Acari/RN", "Vila Flor/RN", 167, "1601", "1899", 412, 3003, 167, 412, 3003},
    {25, "PB", 2500106, 2517407, 223, "Agua Branca/PB", "Zabele/PB", 223, "1901", "0542", 440, 2243, 223, 440, 2243},
    {26, "PE", 2600054, 2616506, 185, "Abreu E Lima/PE", "Xexeu/PE", 185, "2631", "2293", 544, 3001, 184, 544, 2639},
    {27, "AL", 2700102, 2709400, 102, "Agua Branca/AL", "Vicosa/AL", 102, "2701", "2887", 560, 2891, 102, 560, 2891},
    {28, "SE", 2800100, 2807600, 75, "Amparo De Sao Francisco/SE", "Umbauba/SE", 75, "3101", "3251", 2647, 3251, 75, 2647, 3251},
    {29, "BA", 2900108, 2933604, 417, "Abaira/BA", "Xique-Xique/BA", 417, "3301", "3971", 1112, 9859, 417, 1112, 9859},
    {31, "MG", 3100104, 3172202, 853, "Abadia Dos Dourados/MG", "Wenceslau Braz/MG", 853, "4001", "5421", 564, 5731, 853, 564, 5731},
    {32, "ES", 3200102, 3205309, 78, "Afonso Claudio/ES", "Vitoria/ES", 78, "5601", "5705", 758, 6011, 78, 758, 6011},
    {33, "RJ", 3300100, 3306305, 92, "Angra Dos Reis/RJ", "Volta Redonda/RJ", 92, "5801", "5925", 770, 6009, 92, 770, 6009},
    {35, "SP", 3500105, 3557303, 645, "Adamantina/SP", "Estiva Gerbi/SP", 645, "6101", "2959", 790, 7273, 645, 790, 7273},
    {41, "PR", 4100103, 4128807, 399, "Abatia/PR", "Xambre/PR", 399, "7401", "7949", 830, 9983, 399, 830, 9983},
    {42, "SC", 4200051, 4219853, 293, "Abdon Batista/SC", "Zortea/SC", 293, "9939", "0950", 886, 9991, 293, 886, 9991},
    {43, "RS", 4300034, 4323804, 497, "Acegua/RS", "Xangri-La/RS", 496, "1118", "5785", 952, 9829, 496, 952, 9829},
    {50, "MS", 5000203, 5008404, 79, "Agua Clara/MS", "Vicentina/MS", 79, "9003", "9187", 141, 9997, 78, 141, 9997},
    {51, "MT", 5100102, 5108956, 141, "Acorizal/MT", "Nova Monte Verde/MT", 141, "9001", "0119", 89, 9937, 139, 89, 9937},
    {52, "GO", 5200050, 5222302, 246, "Abadia De Goias/GO", "Vila Propicio/GO", 246, "1050", "1068", 31, 9995, 245, 31, 9995},
    {53, "DF", 5300108, 5300108, 1, "Brasilia/DF", "Brasilia/DF", 1, "9701", "9701", 9701, 9701, 1, 9701, 9701},
};

// The TOM codes the IBGE-to-TOM direction writes and the TOM-to-IBGE direction does not read back.
const std::set<int32_t> kTOMsSemRetornoMunicipio = {1060, 1178, 1184, 1186, 1188, 3001};

// The four special codes: names, no TOM code.
const std::map<int32_t, std::string> kMunicipiosEspeciaisEsperados = {
    {25300, "Goiânia/GO"}, {28800, "Trindade/GO"}, {33800, "Aparecida de Goiânia/GO"}, {530020, "Brazlandia/DF"}};

std::string QuatroDigitosMunicipio(int32_t n) {
  std::string texto = std::to_string(n);
  return std::string(texto.size() < 4 ? 4 - texto.size() : 0, '0') + texto;
}

bool SoAsciiMunicipio(const std::string& texto) {
  for (unsigned char c : texto)
    if (c >= 0x80) return false;
  return true;
}

// Every code from 0 to 5,399,999 (all the state ranges and the DF's row, and far beyond), looked
// up once in each direction: what the tables hold, seen only through the conversions.
struct VarreduraMunicipios {
  std::map<int32_t, std::string> nomes;  // every code with a name
  std::map<int32_t, int32_t> toms;       // every code with a four-digit TOM code
  std::vector<std::string> falhas;       // a TOM text that is neither four digits nor the fall-back
};

const VarreduraMunicipios& VarrerMunicipios() {
  static const VarreduraMunicipios varredura = [] {
    VarreduraMunicipios v;
    for (int32_t codigo = 0; codigo < 5400000; ++codigo) {
      std::string nome = CodigoIBGEParaCidadeNFSe(codigo);
      if (!nome.empty()) v.nomes.emplace(codigo, std::move(nome));
      const std::string tom = CodigoIBGEParaTOMNFSe(codigo);
      if (codigo <= 9999) {
        if (tom != std::to_string(codigo)) v.falhas.push_back(std::to_string(codigo) + " -> " + tom);
      } else if (tom.size() == 4 && tom.find_first_not_of("0123456789") == std::string::npos) {
        v.toms.emplace(codigo, std::stoi(tom));
      } else if (!tom.empty()) {
        v.falhas.push_back(std::to_string(codigo) + " -> " + tom);
      }
    }
    return v;
  }();
  return varredura;
}

TEST(CodigoIBGEParaCidadeNFSe, NamesOfTheTable) {
  const struct {
    int32_t codigo;
    const char* nome;
  } casos[] = {
      {3550308, "Sao Paulo/SP"}, {3304557, "Rio De Janeiro/RJ"}, {3106200, "Belo Horizonte/MG"},
      {4106902, "Curitiba/PR"}, {2927408, "Salvador/BA"}, {3550309, ""}, {4106901, ""},
      {1101807, "Vale Do Paraiso/RO"}, {1101808, ""}, {1100014, ""}, {1100015, "Alta Floresta D Oeste/RO"},
      {5222302, "Vila Propicio/GO"}, {5222303, ""}, {5300107, ""}, {5300108, "Brasilia/DF"}, {5300109, ""},
      {0, ""}, {-1, ""}, {INT_MIN, ""}, {INT_MAX, ""}, {25301, ""}, {1800000, ""},
      {25300, "Goiânia/GO"}, {28800, "Trindade/GO"}, {5221403, "Trindade/GO"},
      {33800, "Aparecida de Goiânia/GO"}, {5201405, "Aparecida De Goiania/GO"}, {530020, "Brazlandia/DF"},
      // Keys that break the IBGE check-digit rule are keys like any other.
      {2201919, "Bom Principio Do Piaui/PI"}, {2201988, "Brejo Do Piaui/PI"}, {2202251, "Canavieira/PI"},
      {2611533, "Quixaba/PE"}, {3117836, "Conego Marinho/MG"}, {3152131, "Ponto Chique/MG"},
      {4305871, "Coronel Barros/RS"}, {5203939, "Buriti De Goias/GO"}, {5203962, "Buritinopolis/GO"},
      {2611531, ""},
      // Municipalities newer than the table; 4220000 lies above the SC range.
      {1504752, ""}, {2206720, ""}, {4212650, ""}, {4220000, ""}, {5101837, ""},
      {4314548, "Pinto Bandeira/RS"}, {5006275, "Paraiso Das Aguas/MS"}, {2605459, "Fernando De Noronha/PE"},
      // Accents, apostrophes, hyphens and joining words.
      {1100122, "Ji-Parana/RO"}, {2111300, "Sao Luis/MA"}, {1505551, "Pau D Arco/PA"},
      {2201176, "Barra D Alcantara/PI"}, {2910057, "Dias D Avila/BA"}, {2409100, "Passa E Fica/RN"},
      {3162500, "Sao Joao Del Rei/MG"}, {2408409, "Olho-D Agua Do Borges/RN"}, {4312658, "Nao-Me-Toque/RS"},
      {1502152, "Canaa Dos Carajas/PA"}, {1506583, "Santa Maria Das Barreiras/PA"},
      {1100346, "Alvorada D Oeste/RO"},
      // The older table's own texts, and names before a renaming.
      {1100130, "Machadinho Doeste/RO"}, {4317103, "Sant  Ana Do Livramento/RS"}, {3145455, "Olhos-D Agua/MG"},
      {3515004, "Embu/SP"}, {2513653, "Santarem/PB"}, {1506807, "Santarem/PA"},
      {2919553, "Luis Eduardo Magalhaes/BA"}, {3105509, "Barao De Monte Alto/MG"},
      {3201209, "Cachoeiro De Itapemirim/ES"}, {5103361, "Conquista D Oeste/MT"}, {5107248, "Santa Carmem/MT"},
      {2401305, "Augusto Severo/RN"}, {2405306, "Januario Cicco/RN"},
      // Long texts come whole.
      {3164431, "Sao Sebastiao Da Vargem Alegre/MG"}, {5105507, "Vila Bela Da Santissima Trindade/MT"},
      {3523909, "Itu/SP"}, {2605301, "Exu/PE"}, {2932507, "Una/BA"},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoIBGEParaCidadeNFSe(c.codigo), c.nome) << c.codigo;
}

TEST(CodigoIBGEParaTOMNFSe, CodesOfTheTableAndTheFallBack) {
  const struct {
    int32_t codigo;
    const char* tom;
  } casos[] = {
      {3304557, "6001"}, {4106902, "7535"}, {2927408, "3849"}, {4323804, "5785"}, {4323805, ""},
      {3550308, "7107"}, {5300108, "9701"}, {5300109, ""}, {3201159, "0758"}, {5204557, "0031"},
      {1100205, "0003"}, {1200401, "0139"}, {1302603, "0255"}, {1400100, "0301"}, {1501402, "0427"},
      {1600303, "0605"}, {1721000, "9733"}, {2111300, "0921"}, {2211001, "1219"}, {2304400, "1389"},
      {2408102, "1761"}, {2507507, "2051"}, {2611606, "2531"}, {2704302, "2785"}, {2800308, "3105"},
      {3106200, "4123"}, {4314902, "8801"}, {5002704, "9051"}, {5103403, "9067"}, {5103379, "0089"},
      {5208707, "9373"}, {4205407, "8105"}, {4219853, "0950"},
      {2201919, "2287"}, {2201988, "0284"}, {2202251, "2247"}, {2611533, "2637"}, {3117836, "0590"},
      {3152131, "0692"},
      // The older table's own codes: written although they do not read back.
      {3125507, "5238"}, {2200954, "1188"}, {2605459, "3001"}, {5218052, "1060"}, {2903276, "3077"},
      // Without a TOM code: newer municipalities, the special codes, gaps.
      {1504752, ""}, {2206720, ""}, {4212650, ""}, {4220000, ""}, {4314548, ""}, {5101837, ""},
      {25300, ""}, {28800, ""}, {33800, ""}, {530020, ""}, {1100014, ""}, {10000, ""}, {20000, ""},
      {1800000, ""}, {5222303, ""}, {INT_MAX, ""},
      // A code of at most 9999 gives itself, zero and negative codes included.
      {1234, "1234"}, {758, "758"}, {33, "33"}, {9999, "9999"}, {0, "0"}, {-1, "-1"}, {-7, "-7"},
      {INT_MIN, "-2147483648"},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoIBGEParaTOMNFSe(c.codigo), c.tom) << c.codigo;
}

TEST(CodigoTOMParaIBGENFSe, ReadsTheTextAsAWholeInteger) {
  const struct {
    const char* tom;
    const char* ibge;
  } casos[] = {
      {"8801", "4314902"}, {"08801", "4314902"}, {" +8801", "4314902"}, {"$2261", "4314902"},
      {"0x2261", "4314902"}, {"x2261", "4314902"}, {"0X2261", "4314902"},
      {"6001", "3304557"}, {"9557", "5218102"}, {"9701", "5300108"}, {"   9701", "5300108"},
      {"7107", "3550308"}, {"1", "1100106"}, {"01", "1100106"}, {"0001", "1100106"},
      {"31", "5204557"}, {"0031", "5204557"}, {"9997", "5003157"}, {"5238", "3125507"},
      {"2905", "3137536"}, {"61", "5203962"}, {"3077", "2903276"},
      // Numbers without a municipality.
      {"12000", "-1"}, {"9998", "-1"}, {"9999", "-1"}, {"10000", "-1"}, {"9223372036854775807", "-1"},
      {"0", "-1"}, {"-1", "-1"}, {"-8801", "-1"}, {"$FFFFFFFFFFFFFFFF", "-1"},
      {"4509", "-1"}, {"1110", "-1"}, {"1160", "-1"}, {"1190", "-1"},
      {"1060", "-1"}, {"1178", "-1"}, {"1184", "-1"}, {"1186", "-1"}, {"1188", "-1"}, {"3001", "-1"},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoTOMParaIBGENFSe(c.tom), c.ibge) << '"' << c.tom << '"';
}

// A text that is no integer reaches the caller as the conversion error naming it, which the
// readers and the NFSE handler turn into their error answers.
TEST(CodigoTOMParaIBGENFSe, ATextThatIsNoIntegerRaisesTheConversionError) {
  for (const std::string texto : {"8801 ", "88a1", "8.8", "99999999999999999999", "", " ", "\t8801", "+",
                                  "$", "0x", "$10000000000000000"}) {
    try {
      CodigoTOMParaIBGENFSe(texto);
      ADD_FAILURE() << '"' << texto << "\" gave a result";
    } catch (const rtl::EConvertError& erro) {
      EXPECT_EQ(std::string(erro.what()), "'" + texto + "' is not a valid integer value");
    }
  }
}

// Row counts and bounds of every state, in both directions, through the conversions alone: a row
// outside its state's range, a lost row or a stray one shows here.
TEST(TabelasMunicipiosNFSe, StatesOfTheWholeTables) {
  const auto& v = VarrerMunicipios();
  EXPECT_TRUE(v.falhas.empty()) << v.falhas.size() << " such as " << v.falhas.front();
  EXPECT_EQ(v.nomes.size(), 5570u);
  EXPECT_EQ(v.toms.size(), 5565u);

  struct Contagem {
    int32_t nomes = 0, toms = 0, reversos = 0;
    int32_t menorNome = INT_MAX, maiorNome = 0, menorTOMCodigo = INT_MAX, maiorTOMCodigo = 0;
    int32_t tomMinimo = INT_MAX, tomMaximo = -1, reversoMinimo = INT_MAX, reversoMaximo = -1;
    int32_t reversoMenorIBGE = INT_MAX, reversoMaiorIBGE = 0;
  };
  std::map<int32_t, Contagem> porUF;
  std::set<std::string> textos;
  for (const auto& [codigo, nome] : v.nomes) {
    textos.insert(nome);
    if (kMunicipiosEspeciaisEsperados.count(codigo)) {
      EXPECT_EQ(nome, kMunicipiosEspeciaisEsperados.at(codigo));
      continue;
    }
    Contagem& c = porUF[codigo / 100000];
    ++c.nomes;
    c.menorNome = std::min(c.menorNome, codigo);
    c.maiorNome = std::max(c.maiorNome, codigo);
    EXPECT_TRUE(SoAsciiMunicipio(nome)) << codigo << ' ' << nome;  // only the special rows hold accents
    EXPECT_GE(nome.size(), 6u) << codigo;
    EXPECT_LE(nome.size(), 35u) << codigo;
  }
  EXPECT_EQ(textos.size(), 5569u);  // "Trindade/GO" twice
  std::set<int32_t> numeros;
  for (const auto& [codigo, tom] : v.toms) {
    EXPECT_TRUE(numeros.insert(tom).second) << "TOM " << tom << " repeated at " << codigo;
    Contagem& c = porUF[codigo / 100000];
    ++c.toms;
    c.menorTOMCodigo = std::min(c.menorTOMCodigo, codigo);
    c.maiorTOMCodigo = std::max(c.maiorTOMCodigo, codigo);
    c.tomMinimo = std::min(c.tomMinimo, tom);
    c.tomMaximo = std::max(c.tomMaximo, tom);
  }
  int32_t reversos = 0;
  for (int32_t tom = 0; tom <= 10000; ++tom) {
    const std::string ibge = CodigoTOMParaIBGENFSe(std::to_string(tom));
    if (ibge == "-1") continue;
    ++reversos;
    ASSERT_EQ(ibge.size(), 7u) << tom;
    const int32_t codigo = std::stoi(ibge);
    Contagem& c = porUF[codigo / 100000];
    ++c.reversos;
    c.reversoMinimo = std::min(c.reversoMinimo, tom);
    c.reversoMaximo = std::max(c.reversoMaximo, tom);
    c.reversoMenorIBGE = std::min(c.reversoMenorIBGE, codigo);
    c.reversoMaiorIBGE = std::max(c.reversoMaiorIBGE, codigo);
  }
  EXPECT_EQ(reversos, 5559);

  EXPECT_EQ(porUF.size(), std::size(kEstadosMunicipiosEsperados));
  for (const auto& e : kEstadosMunicipiosEsperados) {
    SCOPED_TRACE(e.sigla);
    const Contagem& c = porUF[e.uf];
    EXPECT_EQ(c.nomes, e.nomes);
    EXPECT_EQ(c.menorNome, e.menor);
    EXPECT_EQ(c.maiorNome, e.maior);
    EXPECT_EQ(CodigoIBGEParaCidadeNFSe(e.menor), e.nomeMenor);
    EXPECT_EQ(CodigoIBGEParaCidadeNFSe(e.maior), e.nomeMaior);
    EXPECT_EQ(c.toms, e.toms);
    EXPECT_EQ(c.menorTOMCodigo, e.menor);
    EXPECT_EQ(c.maiorTOMCodigo, e.maior);
    EXPECT_EQ(CodigoIBGEParaTOMNFSe(e.menor), e.tomMenor);
    EXPECT_EQ(CodigoIBGEParaTOMNFSe(e.maior), e.tomMaior);
    EXPECT_EQ(c.tomMinimo, e.tomMinimo);
    EXPECT_EQ(c.tomMaximo, e.tomMaximo);
    EXPECT_EQ(c.reversos, e.reversos);
    EXPECT_EQ(c.reversoMinimo, e.reversoMinimo);
    EXPECT_EQ(c.reversoMaximo, e.reversoMaximo);
    EXPECT_EQ(c.reversoMenorIBGE, e.menor);
    EXPECT_EQ(c.reversoMaiorIBGE, e.maior);
  }
  // Every name is followed by "/" and its own state's letters, and holds no other "/".
  std::map<int32_t, std::string> siglas;
  for (const auto& e : kEstadosMunicipiosEsperados) siglas[e.uf] = e.sigla;
  for (const auto& [codigo, nome] : v.nomes) {
    const std::string uf = kMunicipiosEspeciaisEsperados.count(codigo) ? nome.substr(nome.size() - 2)
                                                                        : siglas[codigo / 100000];
    EXPECT_EQ(nome.find('/'), nome.size() - 3) << codigo << ' ' << nome;
    EXPECT_EQ(nome.substr(nome.size() - 3), "/" + uf) << codigo << ' ' << nome;
  }
}

// TOM -> IBGE of the TOM text of every code gives that code back, but for six TOM codes; and every
// TOM code that reads back is the TOM text of the code it gives.
TEST(TabelasMunicipiosNFSe, RoundTripOverTheWholeTable) {
  const auto& v = VarrerMunicipios();
  for (const auto& [codigo, tom] : v.toms) {
    const std::string texto = QuatroDigitosMunicipio(tom);
    EXPECT_EQ(CodigoTOMParaIBGENFSe(texto), kTOMsSemRetornoMunicipio.count(tom) ? "-1" : std::to_string(codigo))
        << codigo << ' ' << texto;
  }
  for (int32_t tom = 0; tom <= 9997; ++tom) {
    const std::string ibge = CodigoTOMParaIBGENFSe(std::to_string(tom));
    if (ibge != "-1") {
      EXPECT_EQ(CodigoIBGEParaTOMNFSe(std::stoi(ibge)), QuatroDigitosMunicipio(tom)) << tom;
    }
  }
}

// The older table is the shared IBGE <-> TOM table with exactly the changes of its list: each line
// changes the row it names and no other.
TEST(TabelasMunicipiosNFSe, TheSharedTableWithExactlyTheChangesOfTheList) {
  const auto lista = resources::FindResource("nfse_legacy/MunicipiosTOM-delta.txt");
  ASSERT_TRUE(lista);
  std::map<int32_t, int32_t> trocas;  // IBGE -> TOM, -1: no TOM code
  std::set<int32_t> semRetorno;
  for (const std::string& linha : orvo::testing::TextLines(std::string(*lista))) {
    if (linha.empty() || linha[0] == '#') continue;
    const size_t sep = linha.find(';');
    ASSERT_NE(sep, std::string::npos) << linha;
    if (sep == 0)
      semRetorno.insert(std::stoi(linha.substr(1)));
    else
      trocas[std::stoi(linha.substr(0, sep))] = sep + 1 == linha.size() ? -1 : std::stoi(linha.substr(sep + 1));
  }
  EXPECT_EQ(semRetorno, kTOMsSemRetornoMunicipio);
  EXPECT_EQ(trocas.size(), 8u);

  std::map<int32_t, int32_t> esperado;
  for (const auto& linha : dfe::TabelaMunicipiosTOM()) {
    const auto troca = trocas.find(linha.IBGE);
    if (troca == trocas.end()) {
      esperado[linha.IBGE] = linha.TOM;
      continue;
    }
    EXPECT_NE(troca->second, linha.TOM) << linha.IBGE << ": a line that changes nothing";
    if (troca->second >= 0) esperado[linha.IBGE] = troca->second;
    trocas.erase(troca);
  }
  EXPECT_TRUE(trocas.empty()) << "a line names a code the shared table lacks: " << trocas.begin()->first;
  EXPECT_EQ(VarrerMunicipios().toms, esperado);

  std::map<int32_t, int32_t> reverso;
  for (const auto& [codigo, numero] : esperado)
    if (!semRetorno.count(numero)) reverso[numero] = codigo;
  for (int32_t tom = 0; tom <= 9997; ++tom) {
    const auto it = reverso.find(tom);
    EXPECT_EQ(CodigoTOMParaIBGENFSe(std::to_string(tom)), it == reverso.end() ? "-1" : std::to_string(it->second))
        << tom;
  }
}

// The names table holds every municipality of the IBGE list but the five newer than it, each under
// its own state's letters.
TEST(TabelasMunicipiosNFSe, EveryMunicipalityOfTheIBGEList) {
  const auto municipios = orvo::testing::MunicipiosIBGE();
  ASSERT_EQ(municipios.size(), 5571u);
  const std::set<int32_t> semLinha = {1504752, 2206720, 4212650, 4220000, 5101837};
  std::set<int32_t> codigos;
  for (const auto& m : municipios) {
    const std::string nome = CodigoIBGEParaCidadeNFSe(m.codigo);
    if (semLinha.count(m.codigo)) {
      EXPECT_EQ(nome, "") << m.codigo;
      continue;
    }
    codigos.insert(m.codigo);
    EXPECT_EQ(nome.substr(nome.size() < 3 ? 0 : nome.size() - 3), "/" + m.UF) << m.codigo << ' ' << m.nome;
  }
  std::set<int32_t> daTabela;
  for (const auto& [codigo, nome] : VarrerMunicipios().nomes)
    if (!kMunicipiosEspeciaisEsperados.count(codigo)) daTabela.insert(codigo);
  EXPECT_EQ(daTabela, codigos);
}

}  // namespace
}  // namespace orvo::nfse_legacy
