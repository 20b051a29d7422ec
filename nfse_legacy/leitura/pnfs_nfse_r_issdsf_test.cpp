// nfse_legacy/leitura/pnfs_nfse_r_issdsf_test.cpp — the DSF and Siat layout readers: texts
// checked against DSF's schemas first, TOM codes to IBGE codes, the operation and taxation
// letters, the document-wide item and deduction lists, telephones, and the computed totals.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasDSF() { return testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSDSF"; }

std::string ErrosEsquemaDSF(const std::string& xml, const char* esquema) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, EsquemasDSF() / esquema);
}

bool LerDSF(TNFSe& nota, TnfseProvedor provedor, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

struct TCampoDSF {
  std::string operacao = "A", tributacao = "T", recolhimento = "A", cidadeTomador = "6001", ddd = "21";
  std::string numero = "0042", aliquota = "3";
};

std::string ItemDSF(const std::string& valor) {
  return "<Item><DiscriminacaoServico>Servico</DiscriminacaoServico><Quantidade>1</Quantidade><ValorUnitario>" +
         valor + "</ValorUnitario><ValorTotal>" + valor + "</ValorTotal><Tributavel>S</Tributavel></Item>";
}

std::string RpsDSF(const TCampoDSF& f, const std::string& itens) {
  return "<RPS Id=\"R1\"><Assinatura>AA==</Assinatura><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
         "<RazaoSocialPrestador>Prestadora</RazaoSocialPrestador><TipoRPS>RPS</TipoRPS><SerieRPS>NF</SerieRPS>"
         "<NumeroRPS>" + f.numero + "</NumeroRPS><DataEmissaoRPS>2023-04-05T08:00:00</DataEmissaoRPS>"
         "<SituacaoRPS>N</SituacaoRPS><SeriePrestacao>99</SeriePrestacao><InscricaoMunicipalTomador>123456"
         "</InscricaoMunicipalTomador><CPFCNPJTomador>99888777000166</CPFCNPJTomador><RazaoSocialTomador>Cliente"
         "</RazaoSocialTomador><TipoLogradouroTomador>Rua</TipoLogradouroTomador><LogradouroTomador>A"
         "</LogradouroTomador><NumeroEnderecoTomador>7</NumeroEnderecoTomador><TipoBairroTomador>Bairro"
         "</TipoBairroTomador><BairroTomador>Centro</BairroTomador><CidadeTomador>" + f.cidadeTomador +
         "</CidadeTomador><CidadeTomadorDescricao>Rio</CidadeTomadorDescricao><CEPTomador>20000000</CEPTomador>"
         "<EmailTomador>c@x.com</EmailTomador><CodigoAtividade>412000000</CodigoAtividade><AliquotaAtividade>" + f.aliquota +
         "</AliquotaAtividade><TipoRecolhimento>" + f.recolhimento + "</TipoRecolhimento><MunicipioPrestacao>6001"
         "</MunicipioPrestacao><MunicipioPrestacaoDescricao>Rio</MunicipioPrestacaoDescricao><Operacao>" + f.operacao +
         "</Operacao><Tributacao>" + f.tributacao +
         "</Tributacao><ValorPIS>0</ValorPIS><ValorCOFINS>0</ValorCOFINS><ValorINSS>0</ValorINSS><ValorIR>0</ValorIR>"
         "<ValorCSLL>0</ValorCSLL><AliquotaPIS>0</AliquotaPIS><AliquotaCOFINS>0</AliquotaCOFINS><AliquotaINSS>0"
         "</AliquotaINSS><AliquotaIR>0</AliquotaIR><AliquotaCSLL>0</AliquotaCSLL><DescricaoRPS>Obs</DescricaoRPS>"
         "<DDDPrestador>11</DDDPrestador><TelefonePrestador>33334444</TelefonePrestador><DDDTomador>" + f.ddd +
         "</DDDTomador><TelefoneTomador>22334455</TelefoneTomador>" + itens + "</RPS>";
}

std::string LoteDSF(const std::string& rps, int quantos = 1) {
  return "<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" "
         "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"><Cabecalho><CodCidade>6291</CodCidade>"
         "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><RazaoSocialRemetente>Prestadora</RazaoSocialRemetente>"
         "<transacao>true</transacao><dtInicio>2023-04-05</dtInicio><dtFim>2023-04-05</dtFim><QtdRPS>" +
         std::to_string(quantos) + "</QtdRPS><ValorTotalServicos>500</ValorTotalServicos><ValorTotalDeducoes>0"
         "</ValorTotalDeducoes><Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"L1\">" + rps +
         "</Lote></ns1:ReqEnvioLoteRPS>";
}

TEST(TNFSeRDSF, RpsBatchReadsTheFirstRpsAndEveryItem) {
  TCampoDSF f;
  const std::string xml =
      LoteDSF(RpsDSF(f, "<Itens>" + ItemDSF("300.00") + "</Itens>") +
                  RpsDSF(TCampoDSF{.numero = "77"}, "<Itens>" + ItemDSF("200.00") + "</Itens>"),
              2);
  ASSERT_EQ(ErrosEsquemaDSF(xml, "ReqEnvioLoteRPS.xsd"), "");
  TNFSe nota;
  ASSERT_TRUE(LerDSF(nota, proIssDSF, xml));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "0042");
  EXPECT_EQ(nota.InfID.ID, "0042");
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, 500.0);
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 500.0);
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, 500.0);
  EXPECT_EQ(nota.PrestadorServico.Endereco.CodigoMunicipio, "3509502");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "3304557");
  EXPECT_EQ(nota.Tomador.Contato.Telefone, "2122334455");
  EXPECT_EQ(nota.PrestadorServico.Contato.Telefone, "1133334444");
  EXPECT_EQ(nota.Servico.ItemServico[0]->Tributavel, snSim);
  EXPECT_EQ(nota.DataEmissaoRps, rtl::EncodeDateTime(2023, 4, 5, 8, 0, 0, 0));

  TNFSe siat;
  ASSERT_TRUE(LerDSF(siat, proSiat, xml));
  EXPECT_EQ(siat.Servico.Valores.ValorServicos, 500.0);
  EXPECT_EQ(siat.InfID.ID, "0042");
}

TEST(TNFSeRDSF, RpsWithoutItensOrDddOrCity) {
  TCampoDSF f;
  f.ddd = "";
  f.cidadeTomador = "";
  f.numero = "AB-0042";
  TNFSe nota;
  nota.InfID.ID = "antigo";
  nota.Servico.Valores.ValorServicos = 80.0;
  // "Item" groups without an "Itens" list are not read; a foreign taker has no city.
  ASSERT_TRUE(LerDSF(nota, proIssDSF, LoteDSF(RpsDSF(f, ItemDSF("300.00")))));
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, 80.0);
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 80.0);
  EXPECT_EQ(nota.Tomador.Contato.Telefone, "22334455");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente");
  EXPECT_EQ(nota.InfID.ID, "0042");
}

TEST(TNFSeRDSF, LetterCodes) {
  struct Caso {
    const char* op;
    const char* trib;
    const char* recolhimento;
    TnfseNaturezaOperacao natureza;
  } casos[] = {
      {"A", "N", "A", no7}, {"B", "T", "A", no1}, {"C", "F", "A", no4}, {"C", "C", "A", no3},
      {"A", "K", "A", no5}, {"D", "K", "A", no5}, {"D", "T", "A", no1},
      // G is taxable at a fixed amount (DSF's "Tributável Fixo"), E not incident in the municipality.
      {"A", "G", "A", no1}, {"A", "E", "A", no2}, {"A", "H", "A", no1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.op) + caso.trib);
    TCampoDSF f;
    f.operacao = caso.op;
    f.tributacao = caso.trib;
    TNFSe nota;
    ASSERT_TRUE(LerDSF(nota, proIssDSF, LoteDSF(RpsDSF(f, ""))));
    EXPECT_EQ(nota.NaturezaOperacao, caso.natureza);
  }
  TCampoDSF h;
  h.tributacao = "H";
  h.operacao = "B";
  h.recolhimento = "r";
  TNFSe optante;
  LerDSF(optante, proIssDSF, LoteDSF(RpsDSF(h, "")));
  EXPECT_EQ(optante.OptanteSimplesNacional, snSim);
  EXPECT_EQ(optante.DeducaoMateriais, snSim);
  EXPECT_EQ(optante.Servico.Operacao, toComDeducaoMateriais);
  EXPECT_EQ(optante.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(optante.TipoRecolhimento, "R");
  TCampoDSF m;
  m.tributacao = "M";
  m.recolhimento = "A";
  TNFSe mei;
  LerDSF(mei, proIssDSF, LoteDSF(RpsDSF(m, "")));
  EXPECT_EQ(mei.RegimeEspecialTributacao, retMicroempresarioIndividual);
  EXPECT_EQ(mei.Servico.Tributacao, ttMEI);
  EXPECT_EQ(mei.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(mei.TipoRecolhimento, "A");
  // A letter the layout lacks is refused naming it, where it once read as the table's first code.
  TCampoDSF x;
  x.recolhimento = "X";
  TNFSe outra;
  EXPECT_EQ(testing::ExceptionMessage([&] { LerDSF(outra, proIssDSF, LoteDSF(RpsDSF(x, ""))); }),
            "Campo <RPS/TipoRecolhimento> com conteúdo inválido: \"X\"");
  TCampoDSF y;
  y.tributacao = "Y";
  EXPECT_EQ(testing::ExceptionMessage([&] { LerDSF(outra, proIssDSF, LoteDSF(RpsDSF(y, ""))); }),
            "Campo <RPS/Tributacao> com conteúdo inválido: \"Y\"");
}

std::string NotaDSF(const std::string& cidadeTomador, const std::string& recolhimento, const std::string& extra,
                    const std::string& operacao = "A") {
  return "<Nota><NumeroNota>15</NumeroNota><CodigoVerificacao>CV15</CodigoVerificacao><InscricaoMunicipalPrestador>"
         "123456</InscricaoMunicipalPrestador><RazaoSocialPrestador>Prestadora</RazaoSocialPrestador><TipoRPS>RPS"
         "</TipoRPS><SerieRPS>NF</SerieRPS><NumeroRPS>42</NumeroRPS><DataEmissaoRPS>2023-04-05T08:00:00"
         "</DataEmissaoRPS><SituacaoRPS>N</SituacaoRPS><CPFCNPJTomador>99888777000166</CPFCNPJTomador>"
         "<RazaoSocialTomador>Cliente</RazaoSocialTomador><TipoLogradouroTomador>Rua</TipoLogradouroTomador>"
         "<LogradouroTomador>A</LogradouroTomador><NumeroEnderecoTomador>7</NumeroEnderecoTomador><TipoBairroTomador>"
         "Bairro</TipoBairroTomador><BairroTomador>Centro</BairroTomador><CidadeTomador>" + cidadeTomador +
         "</CidadeTomador><CidadeTomadorDescricao>Rio</CidadeTomadorDescricao><CodigoAtividade>412000000</CodigoAtividade>"
         "<AliquotaAtividade>3</AliquotaAtividade><TipoRecolhimento>" + recolhimento +
         "</TipoRecolhimento><MunicipioPrestacao>6001</MunicipioPrestacao><MunicipioPrestacaoDescricao>Rio"
         "</MunicipioPrestacaoDescricao><Operacao>" + operacao + "</Operacao><Tributacao>T</Tributacao>" + extra +
         "<Itens>" + ItemDSF("500.00") + "</Itens></Nota>";
}

std::string ConsultaDSF(const std::string& notas) {
  return "<ns1:RetornoConsultaNotas xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" "
         "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"><Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>"
         "11222333000181</CPFCNPJRemetente><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
         "<dtInicio>2023-04-01</dtInicio><dtFim>2023-04-30</dtFim><Versao>1</Versao></Cabecalho><Notas>" + notas +
         "</Notas></ns1:RetornoConsultaNotas>";
}

TEST(TNFSeRDSF, NfseFieldsAndTotals) {
  const std::string xml = ConsultaDSF(NotaDSF("6001", "R", ""));
  ASSERT_EQ(ErrosEsquemaDSF(xml, "RetornoConsultaNotas.xsd"), "");
  TNFSe dsf;
  ASSERT_TRUE(LerDSF(dsf, proIssDSF, xml));
  EXPECT_EQ(dsf.Numero, "15");
  EXPECT_EQ(dsf.Tomador.Endereco.CodigoMunicipio, "3304557");
  EXPECT_EQ(dsf.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
  EXPECT_EQ(dsf.Tomador.Endereco.UF, "RJ");
  EXPECT_EQ(dsf.DataEmissaoRps, rtl::EncodeDateTime(2023, 4, 5, 8, 0, 0, 0));
  EXPECT_EQ(dsf.DataEmissao, dsf.DataEmissaoRps);
  EXPECT_EQ(dsf.Competencia, "202304");
  EXPECT_EQ(dsf.InfID.ID, "42");
  EXPECT_EQ(dsf.Servico.Valores.ValorIss, 15.0);
  EXPECT_EQ(dsf.Servico.Valores.ValorIssRetido, 15.0);
  EXPECT_EQ(dsf.Servico.Valores.ValorLiquidoNfse, 485.0);
  EXPECT_EQ(dsf.Servico.Valores.BaseCalculo, 500.0);
  // Taxable ("T") is taxed in the municipality, wherever the service was rendered (the place says
  // nothing of where the tax is due).
  EXPECT_EQ(dsf.NaturezaOperacao, no1);

  // Siat's note has DSF's totals: the ISS from the rate, the ISS withheld out of the net value.
  TNFSe siat;
  ASSERT_TRUE(LerDSF(siat, proSiat, xml));
  EXPECT_EQ(siat.Servico.Valores.ValorIss, 15.0);
  EXPECT_EQ(siat.Servico.Valores.ValorIssRetido, 15.0);
  EXPECT_EQ(siat.Servico.Valores.ValorLiquidoNfse, 485.0);
  EXPECT_EQ(siat.Servico.Valores.BaseCalculo, 500.0);

  // The federal retentions come out of the net value, never out of the ISS base.
  TNFSe federais;
  ASSERT_TRUE(LerDSF(federais, proSiat,
                     ConsultaDSF(NotaDSF("6001", "A", "<ValorPIS>3.25</ValorPIS><ValorCOFINS>15.00</ValorCOFINS>"))));
  EXPECT_EQ(federais.Servico.Valores.ValorIss, 15.0);
  EXPECT_EQ(federais.Servico.Valores.ValorIssRetido, 0.0);
  EXPECT_EQ(federais.Servico.Valores.ValorLiquidoNfse, 481.75);
  EXPECT_EQ(federais.Servico.Valores.BaseCalculo, 500.0);

  TNFSe mesmoMunicipio;
  mesmoMunicipio.PrestadorServico.Endereco.CodigoMunicipio = "3304557";
  mesmoMunicipio.InfID.ID = "ja";
  ASSERT_TRUE(LerDSF(mesmoMunicipio, proIssDSF, ConsultaDSF(NotaDSF("9999", "A", "", "B"))));
  EXPECT_EQ(mesmoMunicipio.NaturezaOperacao, no1);
  EXPECT_EQ(mesmoMunicipio.InfID.ID, "ja");
  // A TOM code without a municipality is none, never printed as "-1".
  EXPECT_EQ(mesmoMunicipio.Tomador.Endereco.CodigoMunicipio, "");
  EXPECT_EQ(mesmoMunicipio.Tomador.Endereco.xMunicipio, "");
  EXPECT_EQ(mesmoMunicipio.Tomador.Endereco.UF, "");
}

TEST(TNFSeRDSF, NfseDeductions) {
  TNFSe nota;
  ASSERT_TRUE(LerDSF(nota, proIssDSF,
                     ConsultaDSF(NotaDSF("6001", "A",
                                         "<Deducoes><Deducao><DeducaoPor>valor</DeducaoPor><TipoDeducao>Despesas com "
                                         "Materiais</TipoDeducao><PercentualDeduzir>0</PercentualDeduzir><ValorDeduzir>10"
                                         "</ValorDeduzir></Deducao></Deducoes>"))));
  ASSERT_EQ(nota.Servico.Deducao.Count(), 1);
  EXPECT_EQ(nota.Servico.Deducao[0]->DeducaoPor, dpValor);
  EXPECT_EQ(nota.Servico.Deducao[0]->TipoDeducao, tdMateriais);
  EXPECT_EQ(nota.Servico.Deducao[0]->ValorDeduzir, 10.0);
}

// The note the component keeps of a DSF batch: the city's number and code, then the RPS sent. A
// note without a description of its own is described by its items, one line each; one with a
// description keeps it.
TEST(TNFSeRDSF, SavedNoteIsDescribedByItsItemsWhenItHasNoDescription) {
  const std::string itens =
      "<Itens>" + ItemDSF("100") + "<Item><DiscriminacaoServico>Instalacao</DiscriminacaoServico><Quantidade>1"
      "</Quantidade><ValorUnitario>50</ValorUnitario><ValorTotal>50</ValorTotal><Tributavel>S</Tributavel></Item></Itens>";
  const std::string rps = RpsDSF(TCampoDSF{}, itens);
  const auto nota = [&](const std::string& descricao) {
    std::string corpo = rps.substr(rps.find('>') + 1);
    corpo = corpo.substr(0, corpo.rfind("</RPS>"));
    const size_t d = corpo.find("<DescricaoRPS>Obs</DescricaoRPS>");
    corpo.replace(d, std::string("<DescricaoRPS>Obs</DescricaoRPS>").size(), descricao);
    return "<Nota><NumeroNota>1</NumeroNota><CodigoVerificacao>DSF1V</CodigoVerificacao>" + corpo + "</Nota>";
  };
  for (const auto& [descricao, esperada] :
       {std::pair<std::string, std::string>{"<DescricaoRPS/>", "Servico\nInstalacao"},
        {"<DescricaoRPS>Obra</DescricaoRPS>", "Obra"}}) {
    SCOPED_TRACE(descricao);
    TNFSe lida;
    ASSERT_TRUE(LerDSF(lida, proIssDSF, nota(descricao)));
    EXPECT_EQ(lida.Numero, "1");
    EXPECT_EQ(lida.CodigoVerificacao, "DSF1V");
    EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente");
    EXPECT_EQ(lida.Servico.Discriminacao, esperada);
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, 150.0);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
