// nfse_legacy/leitura/pnfs_nfse_r_el_test.cpp — the EL readers: the RPS with its parties,
// services (item totals at whole cents, halves to the even cent), values and codes; the NFS-e in
// the listing form and in the full form with every service of the note.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDateTime;

bool ELLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proEL;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

bool ELValido(const std::string& xml) {
  const std::string schema =
      (testing::SharedDataDir() / "schemas" / "nfse-providers" / "EL" / "el-nfse.xsd").string();
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schema.c_str());
  xmlSchemaPtr compilado = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!compilado) return false;
  xmlSchemaValidCtxtPtr contexto = xmlSchemaNewValidCtxt(compilado);
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  const bool valido = doc && contexto && xmlSchemaValidateDoc(contexto, doc) == 0;
  xmlFreeDoc(doc);
  if (contexto) xmlSchemaFreeValidCtxt(contexto);
  xmlSchemaFree(compilado);
  return valido;
}

std::string ELServico(const std::string& codigo, const std::string& quantidade, const std::string& valor,
                      const std::string& descricao) {
  return "<Servico><CodigoServico116>" + codigo + "</CodigoServico116><CodigoServicoMunicipal>77</CodigoServicoMunicipal>"
         "<Quantidade>" + quantidade + "</Quantidade><Unidade>HR</Unidade><Descricao>" + descricao +
         "</Descricao><Aliquota>2.5</Aliquota><ValorServico>" + valor +
         "</ValorServico><ValorIssqn>1.2345</ValorIssqn></Servico>";
}

const std::string kELPartes =
    "<DadosPrestador><IdentificacaoPrestador><CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"
    "<InscricaoMunicipal>4455</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Oficina Azul</RazaoSocial>"
    "<NomeFantasia>Azul</NomeFantasia><IncentivadorCultural>2</IncentivadorCultural>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><NaturezaOperacao>1</NaturezaOperacao>"
    "<RegimeEspecialTributacao>REGIME</RegimeEspecialTributacao><Endereco><Logradouro>Rua Um</Logradouro>"
    "<LogradouroNumero>5</LogradouroNumero><LogradouroComplemento>fundos</LogradouroComplemento>"
    "<Bairro>Centro</Bairro><CodigoMunicipio>3205309</CodigoMunicipio><Municipio>Vitoria</Municipio><Uf>ES</Uf>"
    "<Cep>29000000</Cep></Endereco><Contato><Telefone>2733334444</Telefone><Email>of@azul.com.br</Email></Contato>"
    "</DadosPrestador><DadosTomador><IdentificacaoTomador><CpfCnpj>12345678909</CpfCnpj>"
    "<IndicacaoCpfCnpj>1</IndicacaoCpfCnpj><InscricaoMunicipal>778</InscricaoMunicipal></IdentificacaoTomador>"
    "<RazaoSocial>Ana Lima</RazaoSocial><Endereco><Logradouro>Rua Dois</Logradouro><LogradouroNumero>9</LogradouroNumero>"
    "<Bairro>Praia</Bairro><CodigoMunicipio>3205200</CodigoMunicipio><Municipio>Vila Velha</Municipio><Uf>ES</Uf>"
    "<Cep>29100000</Cep></Endereco><Contato><Telefone>2799998888</Telefone><Email>ana@exemplo.com.br</Email></Contato>"
    "</DadosTomador>";

// The parties with that special regime code in place of the marker.
std::string ELPartesComRegime(const std::string& regime) {
  std::string partes = kELPartes;
  partes.replace(partes.find("REGIME"), 6, regime);
  return partes;
}

std::string ELValores(const std::string& deducoes) {
  return "<Valores><ValorServicos>800.00</ValorServicos>" + deducoes +
         "<ValorPis>5.20</ValorPis><ValorCofins>24.00</ValorCofins><ValorInss>88.00</ValorInss><ValorIr>12.00</ValorIr>"
         "<ValorCsll>8.00</ValorCsll><ValorIss>20.00</ValorIss><ValorLiquidoNfse>642.80</ValorLiquidoNfse>"
         "<ValorIssRetido>20.00</ValorIssRetido><OutrosDescontos>1.50</OutrosDescontos></Valores>";
}

struct TELRps {
  std::string identificacao = "<IdentificacaoRps><Numero>41</Numero><Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps>";
  std::string servicos = ELServico("09.01", "2", "100.00", "Hospedagem");
  std::string valores = ELValores("<ValorDeducoes>40.10</ValorDeducoes>");
  std::string status = "<Status>1</Status>";
  std::string regime = "3";

  std::string Texto() const {
    const std::string partes = ELPartesComRegime(regime);
    return "<LoteRps xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Id>LOTE0000000001</Id>"
           "<NumeroLote>1</NumeroLote><QuantidadeRps>1</QuantidadeRps><IdentificacaoPrestador>"
           "<CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"
           "<InscricaoMunicipal>4455</InscricaoMunicipal></IdentificacaoPrestador><ListaRps><Rps>"
           "<Id>RPS00000000041</Id><LocalPrestacao>1</LocalPrestacao><IssRetido>2</IssRetido>"
           "<DataEmissao>2021-08-09T07:06:05</DataEmissao>" +
           identificacao + partes + "<Servicos>" + servicos + "</Servicos>" + valores +
           "<Observacao>Pago em dinheiro</Observacao>" + status + "</Rps></ListaRps></LoteRps>";
  }
};

TEST(LeitorEL, RpsReadsPartiesServicesAndValues) {
  TELRps rps;
  rps.servicos = ELServico("09.01", "2", "100.00", "Hospedagem") + ELServico("14.05", "1", "600.00", "Pintura");
  ASSERT_TRUE(ELValido(rps.Texto()));
  TNFSe nota;
  nota.Servico.Valores.IssRetido = stNormal;
  ASSERT_TRUE(ELLer(nota, rps.Texto()));

  EXPECT_EQ(nota.InfID.ID, "RPS00000000041");
  EXPECT_EQ(nota.ChaveNFSe, "RPS00000000041");
  EXPECT_EQ(nota.CodigoVerificacao, "RPS00000000041");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 9, 7, 6, 5, 0));
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "A1");
  EXPECT_EQ(nota.IdentificacaoRps.Tipo, trRPS);
  EXPECT_EQ(nota.NaturezaOperacao, no1);
  EXPECT_EQ(nota.RegimeEspecialTributacao, retSociedadeProfissionais);
  EXPECT_EQ(nota.OptanteSimplesNacional, snNao);
  EXPECT_EQ(nota.IncentivadorCultural, snNao);
  EXPECT_EQ(nota.OutrasInformacoes, "Pago em dinheiro");

  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.RazaoSocial, "Oficina Azul");
  EXPECT_EQ(p.NomeFantasia, "Azul");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(p.Endereco.Endereco, "Rua Um");
  EXPECT_EQ(p.Endereco.Numero, "5");
  EXPECT_EQ(p.Endereco.Complemento, "fundos");
  EXPECT_EQ(p.Endereco.xMunicipio, "Vitoria");
  EXPECT_EQ(p.Endereco.CodigoMunicipio, "3205309");
  EXPECT_EQ(p.Endereco.UF, "ES");
  EXPECT_EQ(p.Endereco.CEP, "29000000");
  EXPECT_EQ(p.Contato.Email, "of@azul.com.br");
  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.RazaoSocial, "Ana Lima");
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoMunicipal, "778");
  EXPECT_EQ(t.Endereco.Endereco, "Rua Dois");
  EXPECT_EQ(t.Endereco.xMunicipio, "Vila Velha");
  EXPECT_EQ(t.Contato.Telefone, "2799998888");

  // Two services, two items; the note's code and description are the last service's.
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& primeiro = *nota.Servico.ItemServico[0];
  // The municipal code where the writer writes it from, the item-list code beside it.
  EXPECT_EQ(primeiro.CodServ, "77");
  EXPECT_EQ(primeiro.CodLCServ, "09.01");
  EXPECT_EQ(primeiro.Quantidade, Currency(2));
  EXPECT_EQ(primeiro.Unidade, "HR");
  EXPECT_EQ(primeiro.ValorUnitario, Currency(100.00));
  EXPECT_EQ(primeiro.ValorServicos, Currency(100.00));
  EXPECT_EQ(primeiro.ValorTotal, Currency(200.00));
  EXPECT_EQ(primeiro.Descricao, "Hospedagem");
  EXPECT_EQ(primeiro.Discriminacao, "Hospedagem");
  EXPECT_DOUBLE_EQ(primeiro.Aliquota, 2.5);
  EXPECT_EQ(primeiro.ValorIss, Currency(1.2345));
  EXPECT_EQ(nota.Servico.ItemServico[1]->CodLCServ, "14.05");
  EXPECT_EQ(nota.Servico.ItemListaServico, "1405");
  EXPECT_EQ(nota.Servico.Descricao, "Pintura");
  EXPECT_EQ(nota.Servico.Discriminacao, "Pintura");
  EXPECT_TRUE(nota.Servico.xItemListaServico.empty());

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(800.00));
  EXPECT_EQ(v.ValorDeducoes, Currency(40.10));
  EXPECT_EQ(v.BaseCalculo, Currency(759.90));
  EXPECT_EQ(v.ValorPis, Currency(5.20));
  EXPECT_EQ(v.ValorInss, Currency(88.00));
  EXPECT_EQ(v.ValorIss, Currency(20.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(642.80));
  EXPECT_EQ(v.OutrosDescontos, Currency(1.50));
  EXPECT_EQ(v.ValorIssRetido, Currency(20.00));
  // An amount withheld is the ISS withheld: the DANFSe's "ISS a reter" says so.
  EXPECT_EQ(v.IssRetido, stRetencao);
}

TEST(LeitorEL, RpsItemTotalAtWholeCentsHalvesToEven) {
  struct Caso {
    const char* valor;
    const char* quantidade;
    double total;
  };
  for (const Caso& caso : {Caso{"1.25", "0.5", 0.62}, Caso{"12.50", "4", 50.00}, Caso{"33.33", "3", 99.99},
                           Caso{"0.05", "2.5", 0.12}, Caso{"0.15", "2.5", 0.38}, Caso{"10.01", "0.25", 2.50}}) {
    TELRps rps;
    rps.servicos = ELServico("01.07", caso.quantidade, caso.valor, "x");
    ASSERT_TRUE(ELValido(rps.Texto())) << caso.valor;
    TNFSe nota;
    ASSERT_TRUE(ELLer(nota, rps.Texto()));
    ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(nota.Servico.ItemServico[0]->ValorTotal, Currency(caso.total)) << caso.valor << " x " << caso.quantidade;
  }
}

TEST(LeitorEL, RpsCodesIdentificationAndMissingGroups) {
  struct Caso {
    const char* status;  // "" leaves the element out
    const char* tipo;
    const char* regime;
    TnfseStatusRPS esperadoStatus;
    TnfseTipoRPS esperadoTipo;
    TnfseRegimeEspecialTributacao esperadoRegime;
  };
  for (const Caso& caso : {Caso{"2", "0", "14", srCancelado, trNone, retOutros},
                           Caso{"", "", "0", srNormal, trRPS, retNenhum},
                           Caso{"1", "3", "0", srNormal, trCupom, retNenhum}}) {
    TELRps rps;
    rps.status = *caso.status ? std::string("<Status>") + caso.status + "</Status>" : std::string();
    rps.identificacao = std::string("<IdentificacaoRps><Numero>41</Numero>") +
                        (*caso.tipo ? std::string("<Tipo>") + caso.tipo + "</Tipo>" : std::string()) +
                        "</IdentificacaoRps>";
    rps.regime = caso.regime;
    TNFSe nota;
    ASSERT_TRUE(ELLer(nota, rps.Texto()));
    EXPECT_EQ(nota.Status, caso.esperadoStatus) << caso.status;
    EXPECT_EQ(nota.IdentificacaoRps.Tipo, caso.esperadoTipo) << caso.tipo;
    EXPECT_EQ(nota.RegimeEspecialTributacao, caso.esperadoRegime) << caso.regime;
  }
  // A code the layout's table lacks is refused naming it, where it once read as the first code.
  TELRps regime;
  regime.regime = "99";
  TNFSe semRegime;
  EXPECT_EQ(testing::ExceptionMessage([&] { ELLer(semRegime, regime.Texto()); }),
            "Campo <DadosPrestador/RegimeEspecialTributacao> com conteúdo inválido: \"99\"");
  TELRps status;
  status.status = "<Status>9</Status>";
  TNFSe semStatus;
  EXPECT_EQ(testing::ExceptionMessage([&] { ELLer(semStatus, status.Texto()); }),
            "Campo <Rps/Status> com conteúdo inválido: \"9\"");

  // "IdentificacaoRps" wins over "IdentificacaoNfse"; the note number comes from "NumeroNfse".
  TELRps ambas;
  ambas.identificacao =
      "<IdentificacaoRps><NumeroNfse>300</NumeroNfse><Numero>41</Numero></IdentificacaoRps>"
      "<IdentificacaoNfse><Numero>999</Numero><NumeroRps>888</NumeroRps></IdentificacaoNfse>";
  TNFSe nota;
  ASSERT_TRUE(ELLer(nota, ambas.Texto()));
  EXPECT_EQ(nota.Numero, "300");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  TELRps soNfse;
  soNfse.identificacao = "<IdentificacaoNfse><Numero>999</Numero><NumeroRps>888</NumeroRps></IdentificacaoNfse>";
  TNFSe outra;
  ASSERT_TRUE(ELLer(outra, soNfse.Texto()));
  EXPECT_EQ(outra.Numero, "999");
  EXPECT_EQ(outra.IdentificacaoRps.Numero, "888");

  // Without deductions the base is the services value; without "Valores" no base at all.
  TELRps semDeducao;
  semDeducao.valores = ELValores("");
  TNFSe base;
  ASSERT_TRUE(ELLer(base, semDeducao.Texto()));
  EXPECT_EQ(base.Servico.Valores.BaseCalculo, Currency(800.00));
  TELRps semValores;
  semValores.valores = "";
  TNFSe semBase;
  semBase.Servico.Valores.BaseCalculo = 3;
  ASSERT_TRUE(ELLer(semBase, semValores.Texto()));
  EXPECT_EQ(semBase.Servico.Valores.BaseCalculo, Currency(3));

  // An "RPS" text without "Rps": true, nothing stored.
  TNFSe vazia;
  vazia.IdentificacaoRps.Numero = "antes";
  EXPECT_TRUE(ELLer(vazia, "<RPSLote><Numero>5</Numero></RPSLote>"));
  EXPECT_EQ(vazia.IdentificacaoRps.Numero, "antes");
  EXPECT_EQ(vazia.Servico.ItemServico.Count(), 0);
}

std::string ELListagem(const std::string& nota) {
  return "<notasFiscais><nfeRpsNotaFiscal><numero>1201</numero><dataProcessamento>2021-08-10T09:00:00"
         "</dataProcessamento><rpsNumero>41</rpsNumero><idRps>9</idRps>" +
         nota + "</nfeRpsNotaFiscal></notasFiscais>";
}

TEST(LeitorEL, NfseListingForm) {
  struct Caso {
    const char* situacao;
    bool cancelada;
  };
  for (const Caso& caso : {Caso{"<situacao>A</situacao>", false}, Caso{"<situacao>C</situacao>", true},
                           Caso{"<situacao>a</situacao>", true}, Caso{"", true}}) {
    TNFSe nota;
    ASSERT_TRUE(ELLer(nota, ELListagem(std::string("<idNota>88</idNota>") + caso.situacao)));
    EXPECT_EQ(nota.Cancelada, caso.cancelada ? snSim : snNao) << caso.situacao;
    EXPECT_EQ(nota.Status, caso.cancelada ? srCancelado : srNormal) << caso.situacao;
    EXPECT_EQ(nota.CodigoVerificacao, "88");
    EXPECT_EQ(nota.Numero, "1201");
    EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
    EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 10, 9, 0, 0, 0));
  }
  TNFSe semIdNota;
  ASSERT_TRUE(ELLer(semIdNota, ELListagem("<situacao>A</situacao>")));
  EXPECT_EQ(semIdNota.CodigoVerificacao, "9");

  // A text with a listing marker and a full note is read in the listing form.
  TNFSe ambas;
  ASSERT_TRUE(ELLer(ambas, ELListagem("<situacao>A</situacao><Nfse><Id>CHAVE</Id></Nfse>")));
  EXPECT_EQ(ambas.CodigoVerificacao, "9");
  EXPECT_TRUE(ambas.ChaveNFSe.empty());
}

std::string ELNfseCompleta(const std::string& abertura) {
  const std::string partes = ELPartesComRegime("3");
  return abertura +
         "<Id>CHAVE0000000000777</Id><Numero>501</Numero><DataEmissao>2021-08-10T09:00:00</DataEmissao>"
         "<IdentificacaoNfse><Numero>41</Numero><Serie>A1</Serie><Tipo>2</Tipo></IdentificacaoNfse>" +
         partes +
         "<Servicos>" + ELServico("01.07", "1", "10.00", "Suporte") + ELServico("14.05", "2", "20.00", "Pintura") +
         ELServico("17.01", "3", "30.00", "Consultoria") + "</Servicos>" + ELValores("") +
         "<Observacao>Obs</Observacao><Status>1</Status></Nfse>";
}

TEST(LeitorEL, NfseFullFormReadsEveryService) {
  TNFSe nota;
  ASSERT_TRUE(ELLer(nota, ELNfseCompleta("<Nfse>")));
  EXPECT_EQ(nota.ChaveNFSe, "CHAVE0000000000777");
  EXPECT_EQ(nota.CodigoVerificacao, "CHAVE0000000000777");
  EXPECT_EQ(nota.Link, "CHAVE0000000000777");
  EXPECT_EQ(nota.Numero, "501");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.InfID.ID, "41");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "A1");
  EXPECT_EQ(nota.IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "Oficina Azul");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Ana Lima");
  EXPECT_EQ(nota.OutrasInformacoes, "Obs");
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, Currency(800.00));

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(nota.Servico.ItemServico[0]->CodLCServ, "01.07");
  EXPECT_EQ(nota.Servico.ItemServico[1]->CodLCServ, "14.05");
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorTotal, Currency(40.00));
  EXPECT_EQ(nota.Servico.ItemServico[2]->CodLCServ, "17.01");
  EXPECT_EQ(nota.Servico.ItemServico[2]->ValorTotal, Currency(90.00));
  EXPECT_EQ(nota.Servico.ItemListaServico, "1701");
  EXPECT_EQ(nota.Servico.Discriminacao, "Consultoria");

  // The layout's values carry no rate: the note's is the one its services share; services of
  // different rates leave it none.
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, 2.5);
  std::string outra_aliquota = ELNfseCompleta("<Nfse>");
  outra_aliquota.replace(outra_aliquota.rfind("<Aliquota>2.5</Aliquota>"), 24, "<Aliquota>0.05</Aliquota>");
  TNFSe mista;
  ASSERT_TRUE(ELLer(mista, outra_aliquota));
  EXPECT_DOUBLE_EQ(mista.Servico.ItemServico[2]->Aliquota, 5.0);
  EXPECT_EQ(mista.Servico.Valores.Aliquota, 0.0);

  // The note the component keeps of a query: the NFS-e's number in "Numero", its RPS in
  // "NumeroRps".
  TNFSe guardada;
  ASSERT_TRUE(ELLer(guardada, "<tcListaNFse xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Nfse><Id>EL501</Id>"
                              "<IdentificacaoNfse><Numero>501</Numero><NumeroRps>41</NumeroRps><Serie>NFS-e</Serie>"
                              "<Tipo>1</Tipo></IdentificacaoNfse>" + ELPartesComRegime("3") + "<Servicos>" +
                              ELServico("01.07", "1", "100.00", "Suporte") + "</Servicos>" + ELValores("") +
                              "<Status>1</Status></Nfse></tcListaNFse>"));
  EXPECT_EQ(guardada.IdentificacaoRps.Numero, "41");
  EXPECT_DOUBLE_EQ(guardada.Servico.ItemServico[0]->Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(guardada.Servico.Valores.Aliquota, 2.5);

  // A note element with attributes is not this form, and no other marker is there.
  TNFSe comAtributos;
  EXPECT_FALSE(ELLer(comAtributos, ELNfseCompleta("<Nfse versao=\"1.00\">")));
  EXPECT_TRUE(comAtributos.ChaveNFSe.empty());
  EXPECT_EQ(comAtributos.Servico.ItemServico.Count(), 0);
}

}  // namespace
}  // namespace orvo::nfse_legacy
