// nfse_legacy/leitura/pnfs_nfse_r_conam_test.cpp — the CONAM reader: day-first dates and period,
// the withholding rule on both nets, the federal taxes of the "Reg30Item" list, the service
// description and identifier, and the dates that do not read.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool ConamLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proCONAM;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string ConamNota(const std::string& datas, const std::string& valores, const std::string& tributos = "") {
  return "<Reg20><Reg20Item><NumNf>501</NumNf><SerNf>U</SerNf>" + datas +
         "<NumRps>31</NumRps><SerRps>B</SerRps><CodVernf>CV7</CodVernf><TipoTribPre>SN</TipoTribPre>"
         "<RazSocPre>Oficina Norte</RazSocPre><CpfCnpjPre>11222333000181</CpfCnpjPre><MunPre>Jundiai</MunPre>"
         "<VlNFS>200.00</VlNFS><AlqIss>2.00</AlqIss><VlBasCalc>200.00</VlBasCalc><VlDed>0</VlDed>" + valores +
         "<RazSocTom>Ana Lima</RazSocTom><CpfCnpjTom>12345678909</CpfCnpjTom><MunTom>Itu</MunTom>"
         "<CodSrv>14.01</CodSrv><DiscrSrv>Revisao</DiscrSrv><SitNf>1</SitNf></Reg20Item></Reg20>" + tributos;
}

const std::string kConamDatas =
    "<DtEmi></DtEmi><DtEmiNf>20/06/2021</DtEmiNf><DtEmiRps>19/06/2021</DtEmiRps>"
    "<DtHrGerNf>20/06/2021 10:11:12</DtHrGerNf><DtAdeSN>/  /</DtAdeSN>";

TEST(LeitorConam, ReadsTheNoteWithholdingAndTaxes) {
  TNFSe nota;
  nota.DataOptanteSimplesNacional = EncodeDate(2010, 1, 1);
  ASSERT_TRUE(ConamLer(nota, ConamNota(kConamDatas, "<VlIssRet>4.00</VlIssRet><VlIss>4.00</VlIss>",
                                       "<Reg30><Reg30Item><TributoSigla>PIS</TributoSigla><TributoAliquota>0.65"
                                       "</TributoAliquota><TributoValor>1.00</TributoValor></Reg30Item><Reg30Item>"
                                       "<TributoSigla>PIS</TributoSigla><TributoValor>2.50</TributoValor></Reg30Item>"
                                       "<Reg30Item><TributoSigla>IR</TributoSigla><TributoValor>3.00</TributoValor>"
                                       "</Reg30Item><Reg30Item><TributoSigla>XYZ</TributoSigla><TributoValor>9"
                                       "</TributoValor></Reg30Item></Reg30>")));
  EXPECT_EQ(nota.Numero, "501");
  EXPECT_EQ(nota.SeriePrestacao, "U");
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2021, 6, 20));
  EXPECT_EQ(nota.Competencia, "06/2021");
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2021, 6, 19));
  EXPECT_EQ(nota.dhRecebimento, EncodeDateTime(2021, 6, 20, 10, 11, 12, 0));
  EXPECT_EQ(nota.DataOptanteSimplesNacional, EncodeDate(2010, 1, 1));
  EXPECT_EQ(nota.OptanteSimplesNacional, snSim);
  EXPECT_EQ(nota.InfID.ID, "31B");
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "Oficina Norte");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Itu");
  EXPECT_EQ(nota.Servico.ItemListaServico, "14.01");
  EXPECT_EQ(nota.Servico.xItemListaServico, ItemListaServicoParaDescricao("1401"));
  EXPECT_FALSE(nota.Servico.xItemListaServico.empty());
  EXPECT_EQ(nota.Situacao, "1");

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.ValorIssRetido, Currency(4.00));
  EXPECT_EQ(v.ValorIss, Currency(0));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(196.00));
  EXPECT_EQ(nota.ValoresNfse.ValorLiquidoNfse, Currency(196.00));
  EXPECT_EQ(v.ValorPis, Currency(2.50));
  EXPECT_EQ(v.AliquotaPis, Currency(0));
  EXPECT_EQ(v.ValorIr, Currency(3.00));

  TNFSe normal;
  ASSERT_TRUE(ConamLer(normal, ConamNota(kConamDatas, "<VlIssRet>0</VlIssRet><VlIss>3.00</VlIss>")));
  EXPECT_EQ(normal.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(normal.Servico.Valores.ValorIss, Currency(3.00));
  EXPECT_EQ(normal.Servico.Valores.ValorLiquidoNfse, Currency(200.00));
  EXPECT_EQ(normal.ValoresNfse.ValorLiquidoNfse, Currency(200.00));
}

TEST(LeitorConam, DatesAndMissingGroups) {
  // A generation time that does not read is the moment of reading.
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return EncodeDateTime(2022, 11, 5, 9, 0, 0, 0); });
  TNFSe agora;
  std::string datas = kConamDatas;
  datas.replace(datas.find("20/06/2021 10:11:12"), 19, "ontem");
  ASSERT_TRUE(ConamLer(agora, ConamNota(datas, "")));
  rtl::SetLocalClock(anterior);
  EXPECT_EQ(agora.dhRecebimento, EncodeDateTime(2022, 11, 5, 9, 0, 0, 0));

  TNFSe semRps;
  EXPECT_THROW(ConamLer(semRps, ConamNota("<DtEmi>20/06/2021</DtEmi><DtEmiRps></DtEmiRps>", "")), rtl::EConvertError);
  EXPECT_EQ(semRps.DataEmissao, EncodeDate(2021, 6, 20));

  TNFSe semGrupo;
  semGrupo.Numero = "antes";
  EXPECT_TRUE(ConamLer(semGrupo, "<Notas><NumNf>9</NumNf></Notas>"));
  EXPECT_EQ(semGrupo.Numero, "antes");
}

}  // namespace
}  // namespace orvo::nfse_legacy
