// nfse_legacy/leitura/pnfs_nfse_r_abrasf1_test.cpp — the ABRASF 1.00 readers: the RPS and its
// batch, dates, identification, municipality codes, nested streets, the two rate sets, the worked
// out values, instalments and items, the Nota Carioca replies read note by note, and an NFS-e
// written by hand, signed with the test company's certificate and checked by the 1.00 schemas.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool Abrasf1Ler(TNFSe& nota, TnfseProvedor provedor, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string Abrasf1Rps(const std::string& infRps) { return "<Rps><InfRps Id=\"R1\">" + infRps + "</InfRps></Rps>"; }

std::string Abrasf1Nfse(const std::string& corpo, const std::string& id = "") {
  return "<CompNfse><Nfse><InfNfse" + id + "><Numero>9</Numero><DataEmissao>2022-07-01T10:00:00</DataEmissao>" +
         corpo + "</InfNfse></Nfse></CompNfse>";
}

std::string Abrasf1Tomador(const std::string& endereco) {
  return "<Tomador><RazaoSocial>T</RazaoSocial><Endereco>" + endereco + "</Endereco></Tomador>";
}

std::vector<std::string> Abrasf1NotasDaResposta(const std::string& resposta) {
  std::vector<std::string> notas;
  for (size_t de = resposta.find("<CompNfse>"); de != std::string::npos; de = resposta.find("<CompNfse>", de + 1)) {
    const size_t ate = resposta.find("</CompNfse>", de);
    notas.push_back(resposta.substr(de, ate + 11 - de));
  }
  return notas;
}

// Validity under the ABRASF 1.00 model that carries "Id" attributes.
bool Abrasf1ValidoNoSchema(const std::string& xml) {
  const std::string schema =
      (testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSNatal" / "nfse.xsd").string();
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

TEST(LeitorAbrasf1, RpsGroupsAndBatch) {
  TNFSe nota;
  nota.OutrasInformacoes = "antes";
  EXPECT_TRUE(Abrasf1Ler(nota, proGINFES, "<Rps><OutrasInformacoes>x</OutrasInformacoes></Rps>"));
  EXPECT_EQ(nota.OutrasInformacoes, "antes");

  // A batch of two: the first one is read.
  const std::string lote = testing::ReadFileBytes(testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                  "ISSRio" / "exemplos-nota-carioca" / "EnviarLoteRpsEnvio.xml");
  ASSERT_TRUE(Abrasf1ValidoNoSchema(lote));
  TNFSe rps;
  EXPECT_TRUE(Abrasf1Ler(rps, proRJ, lote));
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "1");
  EXPECT_EQ(rps.IdentificacaoRps.Serie, "ABC");
  EXPECT_EQ(rps.InfID.ID, "1ABC");
  EXPECT_EQ(rps.DataEmissao, EncodeDateTime(2010, 1, 1, 21, 0, 0, 0));
  EXPECT_EQ(rps.DataEmissaoRps, EncodeDate(2010, 1, 1));
  EXPECT_EQ(rps.Servico.Valores.ValorServicos, 1000.0);
  EXPECT_DOUBLE_EQ(rps.Servico.Valores.Aliquota, 5);  // RJ writes the rate as a fraction
  EXPECT_EQ(rps.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(rps.Servico.ItemListaServico, "0102");
  EXPECT_EQ(rps.Servico.CodigoMunicipio, "3304557");
  EXPECT_EQ(rps.Prestador.Cnpj, "04642554000143");
  EXPECT_EQ(rps.Tomador.Endereco.Endereco, "AV RIO BRANCO");
  EXPECT_EQ(rps.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
}

TEST(LeitorAbrasf1, RpsDatesAndIdentification) {
  TNFSe nota;
  Abrasf1Ler(nota, proGINFES,
             Abrasf1Rps("<IdentificacaoRps><Numero>0042</Numero><Serie>U</Serie><Tipo>2</Tipo></IdentificacaoRps>"
                        "<DataEmissao>2022-06-30T08:15:00</DataEmissao><Status>2</Status>"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 6, 30));
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2022, 6, 30, 8, 15, 0, 0));
  EXPECT_EQ(nota.InfID.ID, "0042U");
  EXPECT_EQ(nota.IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ(nota.Status, srCancelado);

  // A date without its time: the date part was stored, then the reading stops.
  TNFSe curta;
  EXPECT_THROW(Abrasf1Ler(curta, proGINFES, Abrasf1Rps("<DataEmissao>2022-06-30</DataEmissao>"
                                                      "<IdentificacaoRps><Numero>1</Numero></IdentificacaoRps>")),
               rtl::EConvertError);
  EXPECT_EQ(curta.DataEmissaoRps, EncodeDate(2022, 6, 30));
  EXPECT_EQ(curta.IdentificacaoRps.Numero, "");
}

TEST(LeitorAbrasf1, SchemaValidRpsReadsItsValues) {
  const std::string xml =
      "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><LoteRps Id=\"L9\"><"
      "NumeroLote>9</NumeroLote><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>1234</InscricaoMunicipal"
      "><QuantidadeRps>1</QuantidadeRps><ListaRps><Rps><InfRps Id=\"R42\"><IdentificacaoRps><Numero>0042<"
      "/Numero><Serie>U</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-06-30T08:15:00</DataE"
      "missao><NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional><"
      "IncentivadorCultural>2</IncentivadorCultural><Status>1</Status><Servico><Valores><ValorServicos>"
      "200.00</ValorServicos><ValorDeducoes>10.00</ValorDeducoes><ValorCofins>6.00</ValorCofins><IssRet"
      "ido>2</IssRetido><Aliquota>0.02</Aliquota><DescontoIncondicionado>20.00</DescontoIncondicionado>"
      "</Valores><ItemListaServico>0702</ItemListaServico><Discriminacao>Obra</Discriminacao><CodigoMun"
      "icipio>4314902</CodigoMunicipio></Servico><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunici"
      "pal>1234</InscricaoMunicipal></Prestador><Tomador><IdentificacaoTomador><CpfCnpj><Cpf>1234567890"
      "9</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Endereco>Ru"
      "a Dentro</Endereco><Numero>5</Numero><Bairro>Centro</Bairro><CodigoMunicipio>4314902</CodigoMuni"
      "cipio><Uf>RS</Uf><Cep>90000000</Cep></Endereco></Tomador></InfRps></Rps></ListaRps></LoteRps></E"
      "nviarLoteRpsEnvio>";
  ASSERT_TRUE(Abrasf1ValidoNoSchema(xml));
  for (TnfseProvedor provedor : {proBHISS, proISSNet}) {
    TNFSe nota;
    EXPECT_TRUE(Abrasf1Ler(nota, provedor, xml));
    EXPECT_EQ(nota.InfID.ID, "0042U");
    EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2022, 6, 30, 8, 15, 0, 0));
    // BHISS's RPS rate is a fraction; ISSNet's below 1 is one too (no ISS rate is below 1 %).
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, 2);
    EXPECT_EQ(nota.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(nota.Servico.Valores.ValorDeducoes, 10.0);
    EXPECT_EQ(nota.Servico.Valores.ValorCofins, 6.0);
    EXPECT_EQ(nota.Servico.ItemListaServico, provedor == proBHISS ? "7.02" : "07.02");
    EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "1234");
    EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua Dentro");
    EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(4314902));
  }
}

TEST(LeitorAbrasf1, MunicipalityCodesAndStreets) {
  struct Caso {
    std::string codigo;
    std::string completo;
  };
  const Caso casos[] = {{"431490", "4301490"}, {"43", "4300000"},      {"", "00000"},
                        {"3304557", "3304557"}, {"43149", "4300149"}};
  for (const Caso& caso : casos) {
    TNFSe nota;
    Abrasf1Ler(nota, proGINFES,
               Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao>" +
                          Abrasf1Tomador("<CodigoMunicipio>" + caso.codigo + "</CodigoMunicipio>")));
    EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, caso.completo) << caso.codigo;
    const int32_t numero = caso.completo.find_first_not_of("0123456789") == std::string::npos && !caso.completo.empty()
                               ? std::stoi(caso.completo)
                               : 0;
    EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(numero)) << caso.codigo;
  }

  // The service's municipality, in either of its names, is a number as the schema has it: a
  // text that is none stops the reading naming it.
  for (const char* tag : {"MunicipioPrestacaoServico", "CodigoMunicipio"}) {
    TNFSe n;
    const std::string xml = Abrasf1Rps(std::string("<DataEmissao>2022-06-30T08:15:00</DataEmissao><Servico><") +
                                       tag + ">Rio</" + tag + "></Servico>");
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Abrasf1Ler(n, proGINFES, xml); }),
              std::string("Campo <Servico/") + tag + "> com conteúdo inválido: \"Rio\"");
  }

  // The street element nested in the address group of the same name.
  TNFSe nota;
  nota.PrestadorServico.Endereco.UF = "SC";
  const std::string longa(200, 'R');
  Abrasf1Ler(nota, proGINFES,
             Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao>" +
                        Abrasf1Tomador("<Endereco>Rua Dentro</Endereco><Numero>5</Numero>")));
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua Dentro");
  EXPECT_EQ(nota.Tomador.Endereco.UF, "SC");  // no "Uf" nor "Estado": the provider's
  Abrasf1Ler(nota, proGINFES,
             Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao><Tomador><Endereco>Rua Plana</Endereco>"
                        "<Uf>PR</Uf></Tomador>"));
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua Plana");
  EXPECT_EQ(nota.Tomador.Endereco.UF, "PR");
  Abrasf1Ler(nota, proGINFES,
             Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao>" +
                        Abrasf1Tomador("<Endereco>" + longa + "</Endereco>")));
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, std::string(125, 'R'));
}

TEST(LeitorAbrasf1, RateScalesOfTheTwoReaders) {
  struct Caso {
    TnfseProvedor provedor;
    bool rps;
    std::string valores;
    double esperado;
  };
  const Caso casos[] = {
      {proBHISS, true, "<Aliquota>0.02</Aliquota>", 2},
      {proGINFES, true, "<Aliquota>0.02</Aliquota>", 2},
      {proISSNet, true, "<Aliquota>0.02</Aliquota>", 2},
      {proISSNet, false, "<Aliquota>0.02</Aliquota>", 2},
      {proISSNet, true, "<Aliquota>2.5</Aliquota>", 2.5},
      {proISSNet, false, "<Aliquota>5.00</Aliquota>", 5},
      {proWebISS, true, "<Aliquota>0.02</Aliquota>", 0.02},
      {proWebISS, false, "<Aliquota>0.02</Aliquota>", 2},
      {proBHISS, false, "<Aliquota>0.02</Aliquota>", 2},
      {proGINFES, false, "<Aliquota>0.02</Aliquota>", 0.02},
      {proWebISS, false, "<AliquotaServicos>2.5</AliquotaServicos>", 2.5},
      {proGINFES, false, "<AliquotaServicos>2.5</AliquotaServicos>", 2.5},
  };
  for (const Caso& caso : casos) {
    TNFSe nota;
    const std::string servico = "<Servico><Valores>" + caso.valores + "</Valores></Servico>";
    Abrasf1Ler(nota, caso.provedor,
               caso.rps ? Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao>" + servico)
                        : Abrasf1Nfse(servico));
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, caso.esperado)
        << caso.provedor << (caso.rps ? " RPS " : " NFS-e ") << caso.valores;
  }
}

TEST(LeitorAbrasf1, NfseValuesIdentifierAndLevels) {
  TNFSe nota;
  Abrasf1Ler(nota, proGINFES,
             Abrasf1Nfse("<IdentificacaoRps><Numero>0042</Numero><Serie>U</Serie></IdentificacaoRps>"
                         "<Servico><Valores><ValorServicos>200</ValorServicos><ValorDeducoes>10</ValorDeducoes>"
                         "<DescontoIncondicionado>20</DescontoIncondicionado><ValorCofins>6</ValorCofins>"
                         "<ValorPis>1.23456</ValorPis></Valores><ItemListaServico>7.02</ItemListaServico>"
                         "</Servico>"));
  EXPECT_EQ(nota.InfID.ID, "0042U");
  EXPECT_EQ(nota.Servico.Valores.ValorPis, rtl::Currency::DeEscalado(12346));  // four decimals kept
  // 200 - 20 - 6 - 1.2346
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, rtl::Currency::DeEscalado(1727654));
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, 170.0);
  EXPECT_EQ(nota.Servico.ItemListaServico, "07.02");

  // The Id of "InfNfse" stays the identifier.
  TNFSe comId;
  Abrasf1Ler(comId, proGINFES,
             Abrasf1Nfse("<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie></IdentificacaoRps>", " Id=\"nf9\""));
  EXPECT_EQ(comId.InfID.ID, "nf9");

  // NFSeBrasil: the RPS number of the note itself.
  TNFSe brasil;
  Abrasf1Ler(brasil, proNFSeBrasil,
             "<Nfse><InfNfse><NumeroRps>77</NumeroRps><DataEmissao>01/07/2022 10:00:00</DataEmissao></InfNfse></Nfse>");
  EXPECT_EQ(brasil.IdentificacaoRps.Numero, "77");
  EXPECT_EQ(brasil.InfID.ID, "77");
}

TEST(LeitorAbrasf1, NfseInstalmentsAndItems) {
  TNFSe nota;
  nota.CondicaoPagamento.Parcelas.New();
  std::string parcelas;
  for (int i = 1; i <= 3; ++i) {
    parcelas += "<Parcelas><Parcela>" + std::to_string(i) + "</Parcela><DataVencimento>2022-0" + std::to_string(i + 6) +
                "-10T00:00:00</DataVencimento><Valor>10.50</Valor></Parcelas>";
  }
  Abrasf1Ler(nota, proBetha,
             Abrasf1Nfse("<CondicaoPagamento><Condicao>A_PRAZO</Condicao><QtdParcela>3</QtdParcela>" + parcelas +
                         "</CondicaoPagamento>"));
  ASSERT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 3);
  EXPECT_EQ(nota.CondicaoPagamento.Condicao, cpAPrazo);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[2]->Parcela, 3);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[2]->DataVencimento, EncodeDate(2022, 9, 10));
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[2]->Valor, 10.5);
  // Another provider does not read them.
  TNFSe outra;
  Abrasf1Ler(outra, proGINFES, Abrasf1Nfse("<CondicaoPagamento>" + parcelas + "</CondicaoPagamento>"));
  EXPECT_EQ(outra.CondicaoPagamento.Parcelas.Count(), 0);

  // SimplISS items: a decimal quantity times the unit value.
  TNFSe simpliss;
  Abrasf1Ler(simpliss, proSimplISS,
             Abrasf1Nfse("<Servico><ItensServico><Descricao>Hora</Descricao><Quantidade>2.5</Quantidade>"
                         "<ValorUnitario>10.00</ValorUnitario></ItensServico><ItensServico><Descricao>Km</Descricao>"
                         "<Quantidade>3</Quantidade><ValorUnitario>1.10</ValorUnitario></ItensServico></Servico>"));
  ASSERT_EQ(simpliss.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(simpliss.Servico.ItemServico[0]->Quantidade, 2.5);
  EXPECT_EQ(simpliss.Servico.ItemServico[0]->ValorTotal, 25.0);
  EXPECT_EQ(simpliss.Servico.ItemServico[1]->ValorTotal, 3.3);
  // In the RPS the total is read, and worked out only when it reads 0.
  TNFSe rps;
  Abrasf1Ler(rps, proSimplISS,
             Abrasf1Rps("<DataEmissao>2022-06-30T08:15:00</DataEmissao><Servico><ItensServico><Quantidade>2"
                        "</Quantidade><ValorUnitario>10</ValorUnitario><ValorTotal>19</ValorTotal></ItensServico>"
                        "<ItensServico><Quantidade>1.5</Quantidade><ValorUnitario>10</ValorUnitario></ItensServico>"
                        "</Servico>"));
  ASSERT_EQ(rps.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(rps.Servico.ItemServico[0]->ValorTotal, 19.0);
  EXPECT_EQ(rps.Servico.ItemServico[1]->ValorTotal, 15.0);
}

TEST(LeitorAbrasf1, NotaCariocaRepliesNoteByNote) {
  struct Esperada {
    const char* arquivo;
    int indice;
    std::string numero;
    std::string verificacao;
    std::string rps;
    bool cancelada;
  };
  const Esperada esperadas[] = {
      {"ConsultarLoteRpsResposta.xml", 0, "20", "AWA5-PGCP", "1", false},
      {"ConsultarLoteRpsResposta.xml", 1, "21", "FJEA-TEJA", "2", true},
      {"ConsultaNfseResposta.xml", 0, "20", "AWA5-PGCP", "1", false},
      {"ConsultarNfseRpsResposta.xml", 0, "20", "AWA5-PGCP", "1", false},
  };
  for (const Esperada& e : esperadas) {
    SCOPED_TRACE(std::string(e.arquivo) + " " + std::to_string(e.indice));
    const std::vector<std::string> notas = Abrasf1NotasDaResposta(testing::ReadFileBytes(
        testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" / "exemplos-nota-carioca" / e.arquivo));
    ASSERT_GT(notas.size(), static_cast<size_t>(e.indice));
    TNFSe n;
    EXPECT_TRUE(Abrasf1Ler(n, proRJ, notas[static_cast<size_t>(e.indice)]));
    EXPECT_EQ(n.Numero, e.numero);
    EXPECT_EQ(n.CodigoVerificacao, e.verificacao);
    EXPECT_EQ(n.DataEmissao, EncodeDateTime(2010, 1, 1, 21, 0, 0, 0));
    EXPECT_EQ(n.DataEmissaoRps, EncodeDate(2010, 1, 1));
    EXPECT_EQ(n.Competencia, "2010-01-01T21:05:00");
    EXPECT_EQ(n.IdentificacaoRps.Numero, e.rps);
    EXPECT_EQ(n.IdentificacaoRps.Serie, "ABC");
    EXPECT_EQ(n.InfID.ID, e.rps + "ABC");
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    EXPECT_EQ(n.Servico.ItemListaServico, "0102");
    EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "010201");
    EXPECT_EQ(n.Servico.Discriminacao, "Teste");
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 1000.0);
    EXPECT_EQ(n.Servico.Valores.ValorPis, 10.0);
    EXPECT_EQ(n.Servico.Valores.ValorIss, 49.5);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, 990.0);
    EXPECT_EQ(n.Servico.Valores.BaseCalculo, 990.0);  // none written: services less the discount of 10
    EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "04642554000143");
    EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "2994275");
    EXPECT_EQ(n.PrestadorServico.RazaoSocial, "TIPLAN - CONSULTORIA E SERVICOS EM INFORMATICA LTDA");
    EXPECT_EQ(n.PrestadorServico.Endereco.Endereco, "AVN RIO BRANCO");
    EXPECT_EQ(n.PrestadorServico.Endereco.xMunicipio, "Rio De Janeiro/RJ");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "99999999000191");
    EXPECT_EQ(n.Tomador.RazaoSocial, "INSCRICAO DE TESTE");
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "AV RIO BRANCO");
    EXPECT_EQ(n.Tomador.Endereco.Complemento, "SALA 1001 1002");
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3304557");
    EXPECT_EQ(n.Tomador.Contato.Telefone, "21 1234-567");
    EXPECT_EQ(n.OrgaoGerador.CodigoMunicipio, "3304557");
    EXPECT_EQ(n.Cancelada, e.cancelada ? snSim : snNao);
    EXPECT_EQ(n.Status, e.cancelada ? srCancelado : srNormal);
    if (e.cancelada) {
      EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "3230");
      EXPECT_EQ(n.NfseCancelamento.DataHora, EncodeDateTime(2010, 7, 1, 14, 6, 14, 0));
    }
  }
}

// An NFS-e of the 1.00 model written by hand; `id` names its identifier attribute as the schema
// spells it.
std::string Abrasf1NfseCompleta(const std::string& id) {
  return "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><Nfse><InfNfse " + id +
         "=\"nf2022000123\"><Numero>2022000123</Numero><CodigoVerificacao>AB12CD34</CodigoVerificacao>"
         "<DataEmissao>2022-07-01T10:15:30</DataEmissao><IdentificacaoRps><Numero>42</Numero><Serie>U</Serie>"
         "<Tipo>1</Tipo></IdentificacaoRps><DataEmissaoRps>2022-06-30</DataEmissaoRps>"
         "<NaturezaOperacao>1</NaturezaOperacao><RegimeEspecialTributacao>6</RegimeEspecialTributacao>"
         "<OptanteSimplesNacional>1</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
         "<Competencia>2022-07-01T00:00:00</Competencia><OutrasInformacoes>Pedido 9</OutrasInformacoes>"
         "<Servico><Valores><ValorServicos>200.00</ValorServicos><ValorDeducoes>10.00</ValorDeducoes>"
         "<ValorPis>1.30</ValorPis><ValorCofins>6.00</ValorCofins><ValorInss>0.00</ValorInss>"
         "<ValorIr>3.00</ValorIr><ValorCsll>2.00</ValorCsll><IssRetido>2</IssRetido><ValorIss>9.50</ValorIss>"
         "<BaseCalculo>190.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorLiquidoNfse>187.70</ValorLiquidoNfse>"
         "</Valores><ItemListaServico>0702</ItemListaServico><CodigoTributacaoMunicipio>070201"
         "</CodigoTributacaoMunicipio><Discriminacao>Obra</Discriminacao><CodigoMunicipio>4314902"
         "</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj>"
         "<InscricaoMunicipal>1234</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Construtora Sul"
         "</RazaoSocial><NomeFantasia>Sul</NomeFantasia><Endereco><Endereco>Rua Um</Endereco><Numero>5</Numero>"
         "<Bairro>Centro</Bairro><CodigoMunicipio>4314902</CodigoMunicipio><Uf>RS</Uf><Cep>90000000</Cep>"
         "</Endereco><Contato><Telefone>5133334444</Telefone><Email>sul@exemplo.com.br</Email></Contato>"
         "</PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
         "<InscricaoMunicipal>778</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial>"
         "<Endereco><Endereco>Rua Dentro</Endereco><Numero>9</Numero><Bairro>Praia</Bairro>"
         "<CodigoMunicipio>4305108</CodigoMunicipio><Uf>RS</Uf><Cep>95000000</Cep></Endereco><Contato>"
         "<Email>cliente@exemplo.com.br</Email></Contato></TomadorServico><OrgaoGerador><CodigoMunicipio>"
         "4314902</CodigoMunicipio><Uf>RS</Uf></OrgaoGerador></InfNfse></Nfse></CompNfse>";
}

// The schema's verdict through the security facade: empty when valid, else its message.
std::string Abrasf1VereditoDoSchema(dfe::TDFeSSL& ssl, const std::string& xml, const char* pasta) {
  std::string msg;
  const std::string schema = (testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta / "nfse.xsd").string();
  return ssl.Validar(xml, schema, msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

TEST(LeitorAbrasf1, SignedHandWrittenNfsePassesTheSchemaAndReadsBack) {
  struct Caso {
    const char* pasta;
    const char* id;
  };
  for (const Caso& c : {Caso{"abrasf-1.00", "id"}, Caso{"ISSNatal", "Id"}}) {
    SCOPED_TRACE(c.pasta);
    dfe::TDFeSSL ssl;
    ssl.SetSSLCryptLib(dfe::cryOpenSSL);
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    ssl.SetArquivoPFX((testing::TestPkiDir() / "company.pfx").string());
    ssl.SetSenha("1234");
    const std::string xml = Abrasf1NfseCompleta(c.id);

    // The 1.00 model requires the NFS-e's signature: unsigned, the note is refused.
    EXPECT_NE(Abrasf1VereditoDoSchema(ssl, xml, c.pasta).find("Signature"), std::string::npos);
    const std::string assinado = ssl.Assinar(xml, "Nfse", "InfNfse", "", "", "", c.id);
    ASSERT_NE(assinado.find("</Signature></Nfse>"), std::string::npos) << assinado;
    EXPECT_EQ(Abrasf1VereditoDoSchema(ssl, assinado, c.pasta), "");
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "InfNfse", "", "", "", c.id)) << msg;

    // Read back by providers of both rate scales: the signature's elements change nothing.
    for (const TnfseProvedor provedor : {proGINFES, proWebISS}) {
      SCOPED_TRACE(static_cast<int>(provedor));
      TNFSe n;
      EXPECT_TRUE(Abrasf1Ler(n, provedor, assinado));
      EXPECT_EQ(n.Numero, "2022000123");
      EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");
      EXPECT_EQ(n.InfID.ID, "nf2022000123");
      EXPECT_EQ(n.DataEmissao, EncodeDateTime(2022, 7, 1, 10, 15, 30, 0));
      EXPECT_EQ(n.IdentificacaoRps.Numero, "42");
      EXPECT_EQ(n.IdentificacaoRps.Serie, "U");
      EXPECT_EQ(n.IdentificacaoRps.Tipo, trRPS);
      EXPECT_EQ(n.NaturezaOperacao, no1);
      EXPECT_EQ(n.OptanteSimplesNacional, snSim);
      EXPECT_EQ(n.IncentivadorCultural, snNao);
      EXPECT_EQ(n.Competencia, "2022-07-01T00:00:00");
      EXPECT_EQ(n.OutrasInformacoes, "Pedido 9");
      const TValores& v = n.Servico.Valores;
      EXPECT_EQ(v.ValorServicos, 200.0);
      EXPECT_EQ(v.ValorDeducoes, 10.0);
      EXPECT_EQ(v.ValorPis, 1.3);
      EXPECT_EQ(v.ValorCofins, 6.0);
      EXPECT_EQ(v.ValorInss, 0.0);
      EXPECT_EQ(v.ValorIr, 3.0);
      EXPECT_EQ(v.ValorCsll, 2.0);
      EXPECT_EQ(v.IssRetido, stNormal);
      EXPECT_EQ(v.ValorIss, 9.5);
      EXPECT_EQ(v.BaseCalculo, 190.0);
      EXPECT_DOUBLE_EQ(v.Aliquota, provedor == proWebISS ? 5 : 0.05);
      EXPECT_EQ(v.ValorLiquidoNfse, 187.7);
      EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "070201");
      EXPECT_EQ(n.Servico.Discriminacao, "Obra");
      EXPECT_EQ(n.Servico.CodigoMunicipio, "4314902");
      const TDadosPrestador& p = n.PrestadorServico;
      EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
      EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "1234");
      EXPECT_EQ(p.RazaoSocial, "Construtora Sul");
      EXPECT_EQ(p.NomeFantasia, "Sul");
      EXPECT_EQ(p.Endereco.Endereco, "Rua Um");
      EXPECT_EQ(p.Endereco.CodigoMunicipio, "4314902");
      EXPECT_EQ(p.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(4314902));
      EXPECT_EQ(p.Endereco.CEP, "90000000");
      EXPECT_EQ(p.Contato.Email, "sul@exemplo.com.br");
      const TDadosTomador& t = n.Tomador;
      EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
      EXPECT_EQ(t.IdentificacaoTomador.InscricaoMunicipal, "778");
      EXPECT_EQ(t.RazaoSocial, "Cliente");
      EXPECT_EQ(t.Endereco.Endereco, "Rua Dentro");
      EXPECT_EQ(t.Endereco.Numero, "9");
      EXPECT_EQ(t.Endereco.Bairro, "Praia");
      EXPECT_EQ(t.Endereco.CodigoMunicipio, "4305108");
      EXPECT_EQ(t.Endereco.UF, "RS");
      EXPECT_EQ(t.Endereco.CEP, "95000000");
      EXPECT_EQ(t.Contato.Email, "cliente@exemplo.com.br");
      EXPECT_EQ(n.OrgaoGerador.CodigoMunicipio, "4314902");
      EXPECT_EQ(n.OrgaoGerador.Uf, "RS");
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
