// nfse_legacy/leitura/pnfs_nfse_r_governa_test.cpp — the Governa readers: the RPS reply, the
// NFS-e with its items and amounts in the program's Brazilian format whatever the host's locale,
// the day of reading from the program's clock.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_conversoes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

// A fixed clock for one test, put back at its end.
class GovernaRelogio {
 public:
  GovernaRelogio() : anterior_(rtl::SetLocalClock([] { return EncodeDateTime(2022, 11, 5, 14, 30, 15, 0); })) {}
  ~GovernaRelogio() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

bool GovernaLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proGoverna;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string GovernaItem(const std::string& quantidade, const std::string& unitario) {
  return "<ItemNfse><DesSvc>Servico " + quantidade + "</DesSvc><QdeSvc>" + quantidade + "</QdeSvc><VlrUnt>" + unitario +
         "</VlrUnt></ItemNfse>";
}

std::string GovernaNfse(const std::string& valores, const std::string& itens, const std::string& retorno = "") {
  return "<RetornoConsultaNfse>" + retorno +
         "<Nfse><NumNot>88</NumNot><NumRps>12</NumRps><CodVer>ABC123</CodVer><RzSocialPr>Grafica Leste</RzSocialPr>"
         "<CNPJPr>11222333000181</CNPJPr><IEPr>123</IEPr><CodCadBic>4455</CodCadBic><EndLogradouroPr>Rua A</EndLogradouroPr>"
         "<EndNumeroPr>7</EndNumeroPr><EndBairroPr>Centro</EndBairroPr><EndCidadePr>Montes Claros</EndCidadePr>"
         "<EndCEPPr>39400000</EndCEPPr><EndUFPr>MG</EndUFPr>" +
         itens + valores +
         "<DtemiNfse>2022-11-02</DtemiNfse><NomTmd>Ana Lima</NomTmd><NumDocTmd>12345678909</NumDocTmd>"
         "<TipRec>1</TipRec><Obs>Entrega</Obs><DesEndTmd>Rua B</DesEndTmd><CEPTmd>39401000</CEPTmd>"
         "<CodAti>1813</CodAti><DescricaoServ>Impressos</DescricaoServ></Nfse></RetornoConsultaNfse>";
}

const std::string kGovernaValores =
    "<VlrPIS>0,65</VlrPIS><VlrCofins>3,00</VlrCofins><VlrINSS>11,00</VlrINSS><VlrIR>1,50</VlrIR>";

TEST(LeitorGoverna, NfseItemsValuesAndDayOfReading) {
  GovernaRelogio relogio;
  TNFSe nota;
  ASSERT_TRUE(GovernaLer(nota, GovernaNfse(kGovernaValores, GovernaItem("3", "4,00") + GovernaItem("1", "5,00"))));
  EXPECT_EQ(nota.dhRecebimento, EncodeDate(2022, 11, 5));
  EXPECT_EQ(nota.Numero, "88");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(nota.CodigoVerificacao, "ABC123");
  EXPECT_TRUE(nota.Prestador.InscricaoMunicipal.empty());
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "Grafica Leste");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, "Montes Claros");
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2022, 11, 2));
  EXPECT_EQ(nota.Competencia, "2022-11-02");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Ana Lima");
  EXPECT_EQ(nota.TipoRecolhimento, "1");
  EXPECT_EQ(nota.OutrasInformacoes, "Entrega");
  EXPECT_EQ(nota.Servico.CodigoCnae, "1813");
  EXPECT_EQ(nota.Servico.Descricao, "Impressos");
  EXPECT_EQ(nota.Servico.Discriminacao, "Servico 3");

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(4.00));  // the first "VlrUnt" of the note
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorIr, Currency(1.50));
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[0]->Quantidade, Currency(3));
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorUnitario, Currency(4.00));
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorTotal, Currency(12.00));
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorTotal, Currency(5.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(17.00));

  // Without items the net value stays as it was.
  TNFSe semItens;
  semItens.Servico.Valores.ValorLiquidoNfse = 9;
  ASSERT_TRUE(GovernaLer(semItens, GovernaNfse("<VlrUnt>4,00</VlrUnt>" + kGovernaValores, "")));
  EXPECT_EQ(semItens.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(semItens.Servico.Valores.ValorLiquidoNfse, Currency(9));
}

TEST(LeitorGoverna, NfseQueryReplyGroupAndMissingAmounts) {
  GovernaRelogio relogio;
  TNFSe nota;
  ASSERT_TRUE(GovernaLer(nota, GovernaNfse(kGovernaValores, GovernaItem("1", "2,00"),
                                           "<RetornoConsultaRPS><CodCadBic>4455</CodCadBic><ChvAcs>K1</ChvAcs>"
                                           "</RetornoConsultaRPS>")));
  EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(nota.Prestador.ChaveAcesso, "K1");

  // An amount that is missing, empty or no number in the program's format does not read.
  for (const auto& [de, para] : {std::pair{"<VlrPIS>0,65</VlrPIS>", ""}, std::pair{"<VlrIR>1,50</VlrIR>", "<VlrIR></VlrIR>"},
                                 std::pair{"<VlrINSS>11,00</VlrINSS>", "<VlrINSS>onze</VlrINSS>"}}) {
    std::string valores = kGovernaValores;
    valores.replace(valores.find(de), std::string(de).size(), para);
    TNFSe n;
    EXPECT_THROW(GovernaLer(n, GovernaNfse(valores, GovernaItem("1", "2,00"))), rtl::EConvertError) << de;
  }
  TNFSe semQuantidade;
  EXPECT_THROW(GovernaLer(semQuantidade, GovernaNfse(kGovernaValores, "<ItemNfse><VlrUnt>2,00</VlrUnt></ItemNfse>")),
               rtl::EConvertError);
}

TEST(LeitorGoverna, AmountsIgnoreTheHostLocale) {
  const char* anterior = std::getenv("LC_ALL");
  const std::string guardado = anterior ? anterior : "";
  setenv("LC_ALL", "en_US.UTF-8", 1);
  std::setlocale(LC_ALL, "");
  EXPECT_EQ(leitura::TextoParaMoedaLeitura("1234,5678"), Currency(1234.5678));
  EXPECT_DOUBLE_EQ(leitura::TextoParaFloatLeitura("2,5"), 2.5);
  EXPECT_THROW(leitura::TextoParaMoedaLeitura("2.50"), rtl::EConvertError);
  if (anterior) {
    setenv("LC_ALL", guardado.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  std::setlocale(LC_ALL, "C");
}

TEST(LeitorGoverna, RpsReply) {
  GovernaRelogio relogio;
  TNFSe nota;
  ASSERT_TRUE(GovernaLer(nota, "<LoteRps><CodCadBic>4455</CodCadBic><ChvAcs>K1</ChvAcs><Rps><CodVer>V9</CodVer>"
                               "<NumRps>31</NumRps></Rps></LoteRps>"));
  EXPECT_EQ(nota.CodigoVerificacao, "V9");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "31");
  EXPECT_EQ(nota.dhRecebimento, EncodeDate(2022, 11, 5));

  TNFSe semRps;
  EXPECT_FALSE(GovernaLer(semRps, "<LoteRps><CodCadBic>4455</CodCadBic><ChvAcs>K1</ChvAcs></LoteRps><Rps/>"));
  EXPECT_EQ(semRps.Prestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(semRps.Prestador.ChaveAcesso, "K1");
  EXPECT_EQ(semRps.dhRecebimento, 0);
  TNFSe semLote;
  EXPECT_FALSE(GovernaLer(semLote, "<Rps><CodVer>V9</CodVer></Rps>"));
  EXPECT_TRUE(semLote.CodigoVerificacao.empty());
}

}  // namespace
}  // namespace orvo::nfse_legacy
