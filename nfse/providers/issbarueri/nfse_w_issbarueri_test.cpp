// Barueri's remittance file as the writer writes it: every record at the length the city checks
// whatever the note holds, the fields at their positions, the records 3 of the withheld taxes and
// other values, and the header and trailer agreeing with the records written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/issbarueri/nfse_issbarueri_test_support.h"
#include "nfse/providers/issbarueri/nfse_w_issbarueri.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {
namespace {
namespace issbarueri_remessa {

class RemessaBarueri : public ::testing::Test {
 protected:
  // The note's lines (without CR LF) in the layout of the Params ("PMB004" or none).
  std::vector<std::string> Linhas(TNFSe& n, const char* params = "") {
    const std::string texto = Texto(n, params);
    rtl::TStringList l;
    l.SetText(texto);
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l[i]);
    return r;
  }
  std::string Texto(TNFSe& n, const char* params = "") {
    provedor->ConfigGeral().Params.Clear();
    if (*params) provedor->ConfigGeral().Params.Add(std::string(params) + "=");
    provedor->ConfigGeral().QuebradeLinha = "|";
    auto w = TNFSeWClass::Criar<TNFSeW_ISSBarueri>(*provedor);
    w->NFSe = &n;
    w->GerarXml();
    return w->ConteudoTxt();
  }
  // The whole file of the notes as the provider assembles it: header, notes, trailer.
  std::string Arquivo(std::vector<TNFSe*> notas, const char* params = "") {
    std::string corpo;
    for (TNFSe* n : notas) corpo += Texto(*n, params);
    return RegistroCabecalhoBarueri("12345", VersaoLeiauteBarueri(*provedor), *notas[0]) + "\r\n" + corpo +
           RegistroRodapeBarueri(corpo) + "\r\n";
  }
  static std::string Achados(const orvo::testing::ArquivoPosicional& a) {
    std::string r;
    for (const std::string& s : a.achados) r += s + "\n";
    return r;
  }

  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorDeTeste> provedor = TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&nfse);
};

// Whatever the note holds, every record has its length in characters and the file passes the
// city's check of widths, CR LF, line count and totals.
TEST_F(RemessaBarueri, EveryRecordHasItsLengthWhateverTheNoteHolds) {
  const struct {
    const char* nome;
    const char* params;
    std::function<void(TNFSe&)> preparar;
    std::vector<char> tipos;
  } casos[] = {
      {"a taker with a NIF of 30 characters", "PMB004",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Nif = std::string(30, 'N'); }, {'2', '4', '5'}},
      {"a taker without NIF", "PMB004", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Nif.clear(); }, {'2', '4', '5'}},
      {"a foreign taker and a place abroad", "PMB004",
       [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
         n.Tomador.IdentificacaoTomador.Nif = "DE123";
         n.Tomador.Endereco.CodigoPais = 23;
         n.Servico.CodigoPais = 23;
         n.Servico.comExt.vincPrest = TvincPrest::vpOutro;
       },
       {'2', '4', '5'}},
      {"PMB004 with a recipient", "PMB004",
       [](TNFSe& n) {
         n.IBSCBS.indDest = TindDest::idTomadorAdquirenteIguais;
         n.IBSCBS.tpOper = TtpOperGovNFSe::togFornecimento;
         n.IBSCBS.dest.CNPJCPF = "11222333000181";
         n.IBSCBS.dest.xNome = "Destinatário Ltda";
         n.IBSCBS.dest.ender.xLgr = "Rua Um";
         n.IBSCBS.dest.ender.endNac.cMun = 3505708;
         n.IBSCBS.dest.ender.endNac.CEP = "06454000";
         n.IBSCBS.dest.ender.UF = "SP";
         n.IBSCBS.dest.ender.endExt.cPais = 1058;
       },
       {'2', '4', '5'}},
      {"PMB004 without recipient and no government operation", "PMB004",
       [](TNFSe& n) { n.IBSCBS.indDest = TindDest::idTomadorAdquirenteDestinatarioIguais; }, {'2', '4', '5'}},
      {"PMB002 with withheld taxes", "",
       [](TNFSe& n) {
         n.Servico.Valores.ValorIr = 10;
         n.Servico.Valores.ValorDespesasNaoTributaveis = 2;
       },
       {'2', '3', '3'}},
      {"long values cut to their widths", "PMB004",
       [](TNFSe& n) {
         n.Tomador.RazaoSocial = std::string(200, 'R');
         n.Servico.Discriminacao = std::string(1500, 'D');
         n.IdentificacaoRps.Numero = "123456789012";
         n.Servico.Evento.xNome = std::string(300, 'E');
       },
       {'2', '4', '5'}},
  };
  const std::map<char, size_t> tamanhos = {{'1', 25}, {'2', 1970}, {'3', 18}, {'4', 531}, {'5', 697}, {'9', 38}};
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaBarueri(n);
    c.preparar(n);
    const std::vector<std::string> linhas = Linhas(n, c.params);
    ASSERT_EQ(linhas.size(), c.tipos.size()) << c.nome;
    for (size_t i = 0; i < linhas.size(); ++i) {
      EXPECT_EQ(linhas[i][0], c.tipos[i]) << c.nome;
      EXPECT_EQ(static_cast<size_t>(rtl::Utf8Length(linhas[i])), tamanhos.at(linhas[i][0])) << c.nome << " " << i;
    }
    const auto conferido = orvo::testing::ConferirArquivoPosicional(Arquivo({&n}, c.params), LeiauteRemessaBarueri());
    EXPECT_EQ(Achados(conferido), "") << c.nome;
  }
}

// A "ç" takes one position and two bytes: the line of record 2 is 1970 characters, 1971 bytes.
TEST_F(RemessaBarueri, AnAccentedLetterIsOnePositionAndTwoBytes) {
  TNFSe n;
  PreencherNotaBarueri(n);
  n.Tomador.RazaoSocial = "Praça Ltda";
  const std::string linha = Linhas(n)[0];
  EXPECT_EQ(linha.size(), 1971u);
  EXPECT_EQ(rtl::Utf8Length(linha), 1970);
  EXPECT_EQ(rtl::Utf8Copy(linha, 519, 60), "Praça Ltda" + std::string(50, ' '));
  EXPECT_EQ(rtl::Utf8Copy(linha, 579, 11), "Rua Augusta");
}

// The RPS fields at their positions, for a normal RPS and for a cancelled one.
TEST_F(RemessaBarueri, NormalAndCancelledRpsFieldsInPlace) {
  TNFSe normal;
  PreencherNotaBarueri(normal);
  const std::string n = Linhas(normal)[0];
  EXPECT_EQ(n.substr(0, 39), "2RPS  A        0000000123" "20261214" "140709");
  EXPECT_EQ(n.substr(39, 1), "E");
  EXPECT_EQ(n.substr(40, 202), std::string(202, ' '));
  EXPECT_EQ(n.substr(242, 11), "12345    12");
  EXPECT_EQ(n.substr(457, 6 + 15), "000001" "000000000123456");
  EXPECT_EQ(n.substr(483, 15), "000000000000000");
  EXPECT_EQ(n.substr(498, 20), "2" "   " "2" "2" "12345678000195");
  EXPECT_EQ(n.substr(970, 28), "Suporte tecnico|Treinamento ");

  TNFSe cancelada;
  PreencherNotaBarueri(cancelada, "77");
  cancelada.StatusRps = TStatusRPS::srCancelado;
  cancelada.CodigoCancelamento = "2";
  cancelada.Numero = "4567";
  cancelada.SeriePrestacao = "U";
  cancelada.DataEmissao = rtl::EncodeDate(2026, 12, 10);
  cancelada.MotivoCancelamento = "Erro de digitacao";
  cancelada.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  const std::string c = Linhas(cancelada)[0];
  EXPECT_EQ(c.substr(15, 10), "0000000077");
  EXPECT_EQ(c.substr(39, 23), "C" "2 " "4567   " "U    " "20261210");
  EXPECT_EQ(c.substr(62, 180), "Erro de digitacao" + std::string(163, ' '));
  EXPECT_EQ(c.substr(498, 20), "2" "   " "2" "1" "   12345678909");
}

// One record 3 per withheld tax (only with its flag "yes") and per other value; the note's total
// and the trailer's total are the sums of the records 3 written, the count the lines written.
TEST_F(RemessaBarueri, WithheldTaxesAndOtherValuesAgreeWithTheTotals) {
  const struct {
    const char* codigo;
    double TValores::*valor;
    TnfseSimNao TValores::*retido;
  } impostos[] = {
      {"01", &TValores::ValorIr, &TValores::RetidoIr},       {"02", &TValores::ValorPis, &TValores::RetidoPis},
      {"03", &TValores::ValorCofins, &TValores::RetidoCofins}, {"04", &TValores::ValorCsll, &TValores::RetidoCsll},
      {"05", &TValores::ValorCpp, &TValores::RetidoCpp},
  };
  for (const auto& imp : impostos)
    for (TnfseSimNao retido : {TnfseSimNao::snSim, TnfseSimNao::snNao}) {
      TNFSe n;
      PreencherNotaBarueri(n);
      n.Servico.Valores.*imp.valor = 10;
      n.Servico.Valores.*imp.retido = retido;
      const std::vector<std::string> linhas = Linhas(n);
      if (retido == TnfseSimNao::snSim) {
        ASSERT_EQ(linhas.size(), 2u) << imp.codigo;
        EXPECT_EQ(linhas[1], std::string("3") + imp.codigo + "000000000001000");
        EXPECT_EQ(linhas[0].substr(483, 15), "000000000001000") << imp.codigo;
      } else {
        EXPECT_EQ(linhas.size(), 1u) << imp.codigo;
        EXPECT_EQ(linhas[0].substr(483, 15), "000000000000000") << imp.codigo;
      }
    }

  // Two notes: withheld IR, PIS not withheld, COFINS, CPP, a non-taxable expense of 12.345.
  TNFSe a, b;
  PreencherNotaBarueri(a, "1");
  PreencherNotaBarueri(b, "2");
  TValores& v = a.Servico.Valores;
  v.ValorIr = 10;
  v.ValorPis = 5;
  v.RetidoPis = TnfseSimNao::snNao;
  v.ValorCofins = 3.5;
  v.ValorCpp = 2;
  v.ValorDespesasNaoTributaveis = 12.345;
  b.Servico.Valores.ValorServicos = 100;
  b.Servico.Valores.ValorCsll = 1;
  const std::vector<std::string> linhas = Linhas(a);
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[1], "301000000000001000");
  EXPECT_EQ(linhas[2], "303000000000000350");
  EXPECT_EQ(linhas[3], "305000000000000200");
  EXPECT_EQ(linhas[4], "3VN000000000001235");
  EXPECT_EQ(linhas[0].substr(483, 15), "000000000002785");

  const std::string arquivo = Arquivo({&a, &b});
  const auto conferido = orvo::testing::ConferirArquivoPosicional(arquivo, LeiauteRemessaBarueri());
  EXPECT_EQ(Achados(conferido), "");
  ASSERT_EQ(conferido.linhas.size(), 9u);
  // header, 2 + 4 records 3, 2 + 1 record 3, trailer; services 1234.56 + 100; others 27.85 + 1.
  EXPECT_EQ(conferido.linhas.back().texto, "9" "0000009" "000000000133456" "000000000002885");
}

// The item's quantity and unit value only when they give the note's total exactly.
TEST_F(RemessaBarueri, QuantityAndValueGiveTheNoteTotal) {
  const struct {
    const char* nome;
    std::vector<std::pair<double, double>> itens;  // quantity, unit value
    double total;
    const char* esperado;  // positions 458-478
  } casos[] = {
      {"no items", {}, 1234.56, "000001" "000000000123456"},
      {"three units of 100", {{3, 100}}, 300, "000003" "000000000010000"},
      {"two items of one unit value", {{1, 50}, {2, 50}}, 150, "000003" "000000000005000"},
      {"two items of other unit values", {{1, 50}, {2, 60}}, 170, "000001" "000000000017000"},
      {"a fractional quantity", {{1.5, 100}}, 150, "000001" "000000000015000"},
      {"a product other than the total", {{3, 100}}, 290, "000001" "000000000029000"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaBarueri(n);
    n.Servico.Valores.ValorServicos = c.total;
    for (const auto& [q, u] : c.itens) {
      TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
      item->Quantidade = q;
      item->ValorUnitario = u;
      item->ValorTotal = q * u;
    }
    EXPECT_EQ(Linhas(n)[0].substr(457, 21), c.esperado) << c.nome;
  }
}

// The header's remittance identification: the first note's, else its RPS number, and for a
// cancelled first note the clock's "yyyymmddzzz".
TEST_F(RemessaBarueri, TheHeaderIdentifiesTheRemittance) {
  const rtl::TLocalClock anterior =
      rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 345); });
  TNFSe n;
  PreencherNotaBarueri(n, "57");
  EXPECT_EQ(RegistroCabecalhoBarueri("12345", "PMB002", n), "1" "12345  " "PMB002" "00000000057");
  n.IdentificacaoRemessa = "998";
  EXPECT_EQ(RegistroCabecalhoBarueri("12345", "PMB004", n), "1" "12345  " "PMB004" "00000000998");
  n.StatusRps = TStatusRPS::srCancelado;
  EXPECT_EQ(RegistroCabecalhoBarueri("12345", "PMB002", n), "1" "12345  " "PMB002" "20261214345");
  rtl::SetLocalClock(anterior);
  provedor->ConfigGeral().Params.SetAsString("Outro:1|PMB004:");
  EXPECT_EQ(VersaoLeiauteBarueri(*provedor), "PMB004");
}

// Records 4 and 5 of "PMB004": the Simples Nacional, the NIF padded to its width, the blank
// recipient at the record's full width, and the filled recipient.
TEST_F(RemessaBarueri, Records4And5InPlace) {
  TNFSe n;
  PreencherNotaBarueri(n);
  n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
  n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
  n.Tomador.IdentificacaoTomador.Nif = "NIF9";
  n.Servico.comExt.vincPrest = TvincPrest::vpColigada;
  n.Servico.CodigoNBS = "1234";
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.indFinal = TindFinal::ifSim;
  n.IBSCBS.indDest = TindDest::idTomadorAdquirenteDestinatarioIguais;
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "1";
  std::vector<std::string> l = Linhas(n, "PMB004");
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1].substr(0, 20), "4" "3" "2" "   " "3505708" "3550308");
  EXPECT_EQ(l[1].substr(20, 40), "NIF9" + std::string(36, ' '));
  EXPECT_EQ(l[1].substr(60, 9), "000001234");
  EXPECT_EQ(l[1].substr(140, 1), "3");
  EXPECT_EQ(l[1].substr(513, 18), " " "100301" "000001" "000" "1" "0");
  EXPECT_EQ(l[2].substr(0, 5), "5" "  " "0" " ");
  EXPECT_EQ(l[2].substr(213, 5), "000" "0" "2");
  EXPECT_EQ(l[2].substr(218), std::string(479, ' '));

  n.IBSCBS.indDest = TindDest::idTomadorAdquirenteIguais;
  n.IBSCBS.dest.CNPJCPF = "11222333000181";
  n.IBSCBS.dest.xNome = "Destino";
  n.IBSCBS.dest.ender.endNac.cMun = 3505708;
  n.IBSCBS.dest.ender.endNac.CEP = "06454000";
  n.IBSCBS.dest.ender.UF = "SP";
  l = Linhas(n, "PMB004");
  EXPECT_EQ(l[1].substr(530, 1), "1");
  EXPECT_EQ(l[2].substr(218, 14), "11222333000181");
  EXPECT_EQ(l[2].substr(232, 60), std::string(53, ' ') + "Destino");
  EXPECT_EQ(l[2].substr(486, 20), "3505708" "SP" "   " "06454000");
}

}  // namespace issbarueri_remessa
}  // namespace
}  // namespace orvo::nfse::teste
