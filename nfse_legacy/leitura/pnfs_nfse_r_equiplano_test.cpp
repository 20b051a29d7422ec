// nfse_legacy/leitura/pnfs_nfse_r_equiplano_test.cpp — the Equiplano readers: the RPS with its
// taker, provider, first service and withholdings; the two NFS-e forms with their cancellation,
// withheld ISS and taker; a reader used for two texts in turn.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool EquiplanoLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proEquiplano;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

bool EquiplanoValido(const std::string& xsd, const std::string& xml) {
  const std::string schema = (testing::SharedDataDir() / "schemas" / "nfse-providers" / "Equiplano" / xsd).string();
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

const std::string kEquiplanoAssinatura =
    "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
    "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
    "<ds:Reference URI=\"\"><ds:Transforms>"
    "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>"
    "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
    "<ds:DigestValue>AA==</ds:DigestValue></ds:Reference></ds:SignedInfo>"
    "<ds:SignatureValue>AA==</ds:SignatureValue><ds:KeyInfo><ds:X509Data>"
    "<ds:X509Certificate>AA==</ds:X509Certificate></ds:X509Data></ds:KeyInfo></ds:Signature>";

std::string EquiplanoServico(const std::string& item, const std::string& subitem, const std::string& valor,
                             const std::string& descricao) {
  return "<servico><nrServicoItem>" + item + "</nrServicoItem>" + subitem + "<vlServico>" + valor +
         "</vlServico><vlAliquota>2.5</vlAliquota><deducao><vlDeducao>10.00</vlDeducao>"
         "<dsJustificativaDeducao>Material</dsJustificativaDeducao></deducao><vlBaseCalculo>90.00</vlBaseCalculo>"
         "<vlIssServico>2.25</vlIssServico><dsDiscriminacaoServico>" +
         descricao + "</dsDiscriminacaoServico></servico>";
}

const std::string kEquiplanoTomador =
    "<tomador><documento><nrDocumento>12345678909</nrDocumento><tpDocumento>1</tpDocumento>"
    "<dsDocumentoEstrangeiro>P123</dsDocumentoEstrangeiro></documento><nmTomador>Ana Lima</nmTomador>"
    "<dsEmail>ana@exemplo.com.br</dsEmail><nrInscricaoEstadual>9012</nrInscricaoEstadual>"
    "<dsEndereco>Rua A</dsEndereco><nrEndereco>10</nrEndereco><dsComplemento>sala 2</dsComplemento>"
    "<nmBairro>Centro</nmBairro><nrCidadeIbge>4106902</nrCidadeIbge><nmUf>PR</nmUf><nmPais>Brasil</nmPais>"
    "<nrCep>80000000</nrCep><nrTelefone>4133334444</nrTelefone></tomador>";

const std::string kEquiplanoRetencoes =
    "<retencoes><vlCofins>3.00</vlCofins><vlCsll>1.00</vlCsll><vlInss>11.00</vlInss><vlIrrf>1.50</vlIrrf>"
    "<vlPis>0.65</vlPis><vlIss>2.25</vlIss><vlAliquotaCofins>3</vlAliquotaCofins><vlAliquotaCsll>1</vlAliquotaCsll>"
    "<vlAliquotaInss>11</vlAliquotaInss><vlAliquotaIrrf>1.5</vlAliquotaIrrf><vlAliquotaPis>0.65</vlAliquotaPis>"
    "</retencoes>";

// A batch of one RPS as the municipality takes it; the parts are given so that the cases can
// leave one out.
std::string EquiplanoLote(const std::string& tomador, const std::string& servicos, const std::string& retencoes) {
  return "<es:enviarLoteRpsEnvio xmlns:es=\"http://www.equiplano.com.br/esnfs\"><lote><nrLote>1</nrLote>"
         "<qtRps>1</qtRps><nrVersaoXml>1</nrVersaoXml><prestador><nrCnpj>11222333000181</nrCnpj>"
         "<nrInscricaoMunicipal>4455</nrInscricaoMunicipal><isOptanteSimplesNacional>2</isOptanteSimplesNacional>"
         "<idEntidade>23</idEntidade></prestador><listaRps><rps><nrRps>15</nrRps><nrEmissorRps>3</nrEmissorRps>"
         "<dtEmissaoRps>2021-08-09T10:11:12</dtEmissaoRps><stRps>1</stRps><tpTributacao>1</tpTributacao>"
         "<isIssRetido>1</isIssRetido>" +
         tomador + "<listaServicos>" + servicos + "</listaServicos><vlTotalRps>100.00</vlTotalRps>" +
         "<vlLiquidoRps>97.75</vlLiquidoRps>" + retencoes + "</rps></listaRps></lote>" + kEquiplanoAssinatura +
         "</es:enviarLoteRpsEnvio>";
}

const std::string kEquiplanoPrestadorServico =
    "<prestadorServico><nmPrestador>Hotel Sol</nmPrestador><nrDocumento>11222333000181</nrDocumento>"
    "<nrInscricaoMunicipal>4455</nrInscricaoMunicipal><dsEndereco>Av B</dsEndereco><nrEndereco>200</nrEndereco>"
    "<nmPais>Brasil</nmPais><nmCidade>Curitiba</nmCidade><nmBairro>Batel</nmBairro><nmUf>PR</nmUf>"
    "<nrCep>80400000</nrCep></prestadorServico>";

TEST(LeitorEquiplano, RpsReadsTakerFirstServiceAndWithholdings) {
  const std::string lote = EquiplanoLote(
      kEquiplanoTomador,
      EquiplanoServico("9", "<nrServicoSubItem>1</nrServicoSubItem>", "100.00", "Hospedagem") +
          EquiplanoServico("14", "<nrServicoSubItem>1</nrServicoSubItem>", "50.00", "Conserto"),
      kEquiplanoRetencoes);
  ASSERT_TRUE(EquiplanoValido("esRecepcionarLoteRpsEnvio_v01.xsd", lote));

  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, lote));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "3");
  // The RPS's date with its time.
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDateTime(2021, 8, 9, 10, 11, 12, 0));
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, Currency(97.75));

  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.IdentificacaoTomador.DocTomadorEstrangeiro, "P123");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoEstadual, "9012");
  EXPECT_EQ(t.RazaoSocial, "Ana Lima");
  EXPECT_EQ(t.Endereco.Endereco, "Rua A");
  EXPECT_EQ(t.Endereco.Complemento, "sala 2");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "4106902");
  EXPECT_EQ(t.Endereco.UF, "PR");
  EXPECT_EQ(t.Endereco.CEP, "80000000");
  EXPECT_EQ(t.Contato.Telefone, "4133334444");
  EXPECT_EQ(t.Contato.Email, "ana@exemplo.com.br");

  // The first service only, with no item added.
  EXPECT_EQ(nota.Servico.ItemListaServico, "09.01");
  EXPECT_EQ(nota.Servico.xItemListaServico.rfind("Hospedagem de qualquer natureza", 0), 0u);
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(100.00));
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.5);
  EXPECT_EQ(v.ValorDeducoes, Currency(10.00));
  EXPECT_EQ(v.JustificativaDeducao, "Material");
  EXPECT_EQ(v.BaseCalculo, Currency(90.00));
  EXPECT_EQ(v.ValorIss, Currency(2.25));
  EXPECT_EQ(nota.Servico.Discriminacao, "Hospedagem");
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);

  EXPECT_EQ(v.ValorCofins, Currency(3.00));
  EXPECT_EQ(v.ValorCsll, Currency(1.00));
  EXPECT_EQ(v.ValorInss, Currency(11.00));
  EXPECT_EQ(v.ValorIr, Currency(1.50));
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorIssRetido, Currency(2.25));
  EXPECT_EQ(v.AliquotaCofins, Currency(3));
  EXPECT_EQ(v.AliquotaIr, Currency(1.5));
  EXPECT_EQ(v.AliquotaPis, Currency(0.65));
}

TEST(LeitorEquiplano, RpsReadsProviderGroup) {
  std::string lote = EquiplanoLote("", EquiplanoServico("9", "", "100.00", "x"), "");
  lote.insert(lote.find("<listaServicos>"), kEquiplanoPrestadorServico);
  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, lote));
  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.RazaoSocial, "Hotel Sol");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(p.Endereco.Endereco, "Av B");
  EXPECT_EQ(p.Endereco.Numero, "200");
  EXPECT_EQ(p.Endereco.xPais, "Brasil");
  EXPECT_EQ(p.Endereco.xMunicipio, "Curitiba");
  EXPECT_EQ(p.Endereco.Bairro, "Batel");
  EXPECT_EQ(p.Endereco.UF, "PR");
  EXPECT_EQ(p.Endereco.CEP, "80400000");
}

TEST(LeitorEquiplano, RpsServiceCodeFromItemAndSubItem) {
  struct Caso {
    const char* item;
    const char* subitem;  // "" leaves the element out
    const char* codigo;
  };
  for (const Caso& caso : {Caso{"9", "5", "09.05"}, Caso{"3", "", "03.00"}, Caso{"14", "1", "14.01"},
                           Caso{"1", "01", "01.01"}, Caso{"7", "", "07.00"}}) {
    const std::string subitem =
        *caso.subitem ? std::string("<nrServicoSubItem>") + caso.subitem + "</nrServicoSubItem>" : std::string();
    TNFSe nota;
    ASSERT_TRUE(EquiplanoLer(nota, EquiplanoLote("", EquiplanoServico(caso.item, subitem, "1.00", "x"), "")));
    EXPECT_EQ(nota.Servico.ItemListaServico, caso.codigo) << caso.item << "/" << caso.subitem;
    std::string digitos = caso.codigo;
    digitos.erase(2, 1);
    EXPECT_EQ(nota.Servico.xItemListaServico, ItemListaServicoParaDescricao(digitos)) << caso.codigo;
  }
}

TEST(LeitorEquiplano, ReusedReaderFindsNoGroupOfTheEarlierText) {
  TNFSe nota;
  TNFSeR leitor(nota);
  leitor.Provedor = proEquiplano;
  std::string primeiro = EquiplanoLote(kEquiplanoTomador, EquiplanoServico("9", "", "100.00", "x"), kEquiplanoRetencoes);
  primeiro.insert(primeiro.find("<listaServicos>"), kEquiplanoPrestadorServico);
  leitor.Leitor.Arquivo = primeiro;
  ASSERT_TRUE(leitor.LerXml());
  ASSERT_EQ(nota.Tomador.RazaoSocial, "Ana Lima");

  nota.Tomador.RazaoSocial = "mantido";
  nota.PrestadorServico.RazaoSocial = "mantido";
  nota.Servico.Valores.ValorCofins = 7;
  leitor.Leitor.Arquivo = EquiplanoLote("", EquiplanoServico("14", "", "20.00", "y"), "");
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(nota.Tomador.RazaoSocial, "mantido");
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "mantido");
  EXPECT_EQ(nota.Servico.Valores.ValorCofins, Currency(7));
  EXPECT_EQ(nota.Servico.ItemListaServico, "14.00");
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, Currency(20.00));
}

// The municipality's query reply: each note is an "nfse" holding an "nfse" and, when the note was
// cancelled, a "cancelamento".
std::string EquiplanoRespostaConsulta(const std::string& cancelamento) {
  return "<es:esConsultarNfseResposta xmlns:es=\"http://www.equiplano.com.br/esnfs\"><listaNfse><nfse><nfse>"
         "<nrNfs>77</nrNfs><cdAutenticacao>ABCDEFGH12</cdAutenticacao>"
         "<dtEmissaoNfs>2021-08-09T10:11:12</dtEmissaoNfs><nrRps>15</nrRps><nrEmissorRps>3</nrEmissorRps>"
         "</nfse>" +
         cancelamento + "</nfse></listaNfse></es:esConsultarNfseResposta>";
}

TEST(LeitorEquiplano, NfseFormWithCancellation) {
  const std::string resposta = EquiplanoRespostaConsulta(
      "<cancelamento><dtCancelamento>2021-08-10T08:30:00</dtCancelamento>"
      "<dsCancelamento>Valor errado</dsCancelamento></cancelamento>");
  ASSERT_TRUE(EquiplanoValido("esConsultarNfseResposta_v01.xsd", resposta));
  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, resposta));
  // The reply carries its number in "nrNfs": it is taken when there is no "nrNfse".
  EXPECT_EQ(nota.Numero, "77");
  EXPECT_EQ(nota.CodigoVerificacao, "ABCDEFGH12");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 9, 10, 11, 12, 0));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(nota.NfseCancelamento.DataHora, EncodeDateTime(2021, 8, 10, 8, 30, 0, 0));
  EXPECT_EQ(nota.MotivoCancelamento, "Valor errado");
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Cancelada, snSim);

  TNFSe normal;
  const std::string semCancelamento = EquiplanoRespostaConsulta("");
  ASSERT_TRUE(EquiplanoValido("esConsultarNfseResposta_v01.xsd", semCancelamento));
  ASSERT_TRUE(EquiplanoLer(normal, semCancelamento));
  EXPECT_EQ(normal.Status, srNormal);
  EXPECT_EQ(normal.Cancelada, snNao);

  // "nrNfse" is the number wherever the text carries it.
  TNFSe identificada;
  ASSERT_TRUE(EquiplanoLer(identificada, "<nfse><nrNfse>12</nrNfse><nrNfs>77</nrNfs></nfse>"));
  EXPECT_EQ(identificada.Numero, "12");
}

// The note as the component saves it from a reply: the city's identification followed by the RPS
// it was sent. Its taker, service and values are those of the RPS; the city's number and code stay.
TEST(LeitorEquiplano, TheSavedNoteCarriesTheRpsItWasSent) {
  const std::string salva =
      "<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse><nrNfs>301</nrNfs><cdAutenticacao>EQP301</cdAutenticacao>"
      "<dtEmissaoNfs>2021-08-09T10:11:12</dtEmissaoNfs><nrRps>41</nrRps><nrEmissorRps>1</nrEmissorRps>"
      "<nrRps>41</nrRps><nrEmissorRps>1</nrEmissorRps><dtEmissaoRps>2021-08-09T10:00:00</dtEmissaoRps><stRps>1</stRps>"
      "<tpTributacao>1</tpTributacao><isIssRetido>1</isIssRetido><tomador><documento><nrDocumento>12345678909"
      "</nrDocumento><tpDocumento>1</tpDocumento></documento><nmTomador>Cliente Teste</nmTomador>"
      "<dsEndereco>Rua B</dsEndereco><nrEndereco>5</nrEndereco><nmBairro>Centro</nmBairro>"
      "<nrCidadeIbge>4102307</nrCidadeIbge><nmUf>PR</nmUf><nmPais>BRASIL</nmPais><nrCep>83650000</nrCep></tomador>"
      "<listaServicos>" + EquiplanoServico("1", "<nrServicoSubItem>7</nrServicoSubItem>", "100.00", "Suporte") +
      "</listaServicos><vlTotalRps>100.00</vlTotalRps><vlLiquidoRps>97.75</vlLiquidoRps><retencoes>"
      "<vlCofins>0.00</vlCofins><vlCsll>0.00</vlCsll><vlInss>0.00</vlInss><vlIrrf>0.00</vlIrrf><vlPis>0.00</vlPis>"
      "<vlIss>2.25</vlIss></retencoes></nfse></compNfse>";
  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, salva));
  EXPECT_EQ(nota.Numero, "301");
  EXPECT_EQ(nota.CodigoVerificacao, "EQP301");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente Teste");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua B");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "4102307");
  EXPECT_EQ(nota.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte");
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, Currency(100.0));
  EXPECT_EQ(nota.Servico.Valores.ValorIss, Currency(2.25));
  EXPECT_EQ(nota.Servico.Valores.ValorIssRetido, Currency(2.25));
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, Currency(97.75));
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stRetencao);
  // A city's reply alone (no RPS in it) leaves them as they were.
  TNFSe resposta;
  ASSERT_TRUE(EquiplanoLer(resposta, EquiplanoRespostaConsulta("")));
  EXPECT_EQ(resposta.Tomador.RazaoSocial, "");
  EXPECT_EQ(resposta.Servico.Valores.ValorServicos, Currency(0.0));
}

const std::string kEquiplanoFormaNfs =
    "<nfs><nrNfs>31</nrNfs><cdAutenticacao>XYZ98765</cdAutenticacao><dtEmissaoNfs>2021-08-09 07:06:05</dtEmissaoNfs>"
    "<nrRps>8</nrRps><prestador><nmPrestador>Hotel Sol</nmPrestador><dsEndereco>Av B</dsEndereco>"
    "<nrEndereco>200</nrEndereco><nmBairro>Batel</nmBairro><nmUf>PR</nmUf><nrCep>80400000</nrCep>"
    "<nmCidade>Curitiba</nmCidade><nmPais>Brasil</nmPais><nrDocumento>11222333000181</nrDocumento>"
    "<nrInscricaoMunicipal>4455</nrInscricaoMunicipal></prestador><servico>"
    "<dsDiscriminacaoServico>Hospedagem</dsDiscriminacaoServico><vlServico>480.00</vlServico>"
    "<vlAliquota>2.5</vlAliquota><vlImposto>12.00</vlImposto><vlBaseCalculo>480.00</vlBaseCalculo>"
    "<isIssRetido>RETIDO</isIssRetido><vlPis>3.12</vlPis><vlCofins>14.40</vlCofins><vlAliquotaIrpj>7.20</vlAliquotaIrpj>"
    "<vlCsll>4.80</vlCsll><vlInss>52.80</vlInss></servico><tomadorServico><nmTomador>Ana Lima</nmTomador>"
    "<nrDocumento>12345678909</nrDocumento><dsEndereco>Rua A</dsEndereco><nrEndereco>10</nrEndereco>"
    "<nmPais>Brasil</nmPais><nmCidade>Londrina</nmCidade><cdIbge>4113700</cdIbge><nmBairro>Centro</nmBairro>"
    "<nmUf>PR</nmUf><nrCep>86000000</nrCep></tomadorServico>CANCELAMENTO</nfs>";

std::string EquiplanoNfs(const std::string& retido, const std::string& cancelamento) {
  std::string texto = kEquiplanoFormaNfs;
  texto.replace(texto.find("RETIDO"), 6, retido);
  texto.replace(texto.find("CANCELAMENTO"), 12, cancelamento);
  return texto;
}

TEST(LeitorEquiplano, NfsFormReadsTheWholeText) {
  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, EquiplanoNfs("Sim", "")));
  EXPECT_EQ(nota.Numero, "31");
  EXPECT_EQ(nota.CodigoVerificacao, "XYZ98765");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 9, 7, 6, 5, 0));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "8");
  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.RazaoSocial, "Hotel Sol");
  EXPECT_EQ(p.NomeFantasia, "Hotel Sol");
  EXPECT_EQ(p.Endereco.Bairro, "Batel");
  EXPECT_EQ(p.Endereco.CEP, "80400000");  // "nrCep" answers the name "nrCEP"
  EXPECT_EQ(p.Endereco.xMunicipio, "Curitiba");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(nota.Servico.Discriminacao, "Hospedagem");
  EXPECT_EQ(v.ValorServicos, Currency(480.00));
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.5);
  EXPECT_EQ(v.ValorIss, Currency(12.00));
  EXPECT_EQ(v.ValorIssRetido, Currency(12.00));
  EXPECT_EQ(v.BaseCalculo, Currency(480.00));
  EXPECT_EQ(v.ValorPis, Currency(3.12));
  EXPECT_EQ(v.ValorCofins, Currency(14.40));
  EXPECT_EQ(v.ValorIr, Currency(7.20));
  EXPECT_EQ(v.ValorCsll, Currency(4.80));
  EXPECT_EQ(v.ValorInss, Currency(52.80));

  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.RazaoSocial, "Ana Lima");
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.Endereco.xMunicipio, "Londrina");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "4113700");
  EXPECT_EQ(t.Endereco.Bairro, "Centro");
  EXPECT_EQ(t.Endereco.CEP, "86000000");
  EXPECT_EQ(nota.Status, srNormal);

  // Not withheld: the withheld value stays as it was.
  TNFSe naoRetida;
  naoRetida.Servico.Valores.ValorIssRetido = 5;
  ASSERT_TRUE(EquiplanoLer(naoRetida, EquiplanoNfs("Nao", "")));
  EXPECT_EQ(naoRetida.Servico.Valores.ValorIssRetido, Currency(5));
}

TEST(LeitorEquiplano, NfsFormCancellationSetsOnlyTheStatus) {
  TNFSe nota;
  ASSERT_TRUE(EquiplanoLer(nota, EquiplanoNfs("Nao", "<cancelamento><dtCancelamento>2021-08-10T08:30:00</dtCancelamento>"
                                                     "<dsCancelamento>Duplicada</dsCancelamento></cancelamento>")));
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.NfseCancelamento.DataHora, EncodeDateTime(2021, 8, 10, 8, 30, 0, 0));
  EXPECT_EQ(nota.MotivoCancelamento, "Duplicada");
}

TEST(LeitorEquiplano, NfseWithoutMarkerOrTimeFails) {
  // Another NFS-e marker but none of this layout's: nothing read.
  TNFSe nota;
  nota.Numero = "antes";
  EXPECT_FALSE(EquiplanoLer(nota, "<Notas><nrNfs>5</nrNfs></Notas>"));
  EXPECT_EQ(nota.Numero, "antes");

  // An issue date-time without its time does not read.
  TNFSe semHora;
  EXPECT_THROW(EquiplanoLer(semHora, "<nfse><nrNfse>4</nrNfse><dtEmissaoNfs>2021-08-09</dtEmissaoNfs></nfse>"),
               rtl::EConvertError);
  EXPECT_EQ(semHora.Numero, "4");
}

}  // namespace
}  // namespace orvo::nfse_legacy
