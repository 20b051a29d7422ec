// NFS-e documents other systems wrote, sent by hand to the cities of the local homologation service
// (`make sefaz-teste`) whose layout they are: the national DPS of the shared samples (another issuer's
// emission program, layout 1.00, unsigned) in the synchronous batch of Coplan's own API, whose city
// (Amajari/RR) takes the DPS of layout 1.01 unsigned in that batch, from the holder of the
// connection's certificate. As published it is another issuer's, refused; made the test company's it
// is refused by the layout (1.00 lacks the NBS code); brought to 1.01 it is issued, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

// The sample's DPS, its root's content only (the batch puts every DPS under a bare "<DPS>").
std::string DpsDaAmostra() {
  const std::string xml =
      ReadFileBytes(orvo::testing::SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml");
  const size_t abre = xml.find('>', xml.find("<DPS"));
  return xml.substr(abre + 1, xml.rfind("</DPS>") - abre - 1);
}

// The synchronous batch of Coplan's toolkit holding that DPS, of the provider ACnpj, as its client
// posts it.
std::string LoteCoplan(const std::string& ADps, const std::string& ACnpj) {
  const std::string mensagem =
      "<EnviarLoteDpsSincronoEnvio xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><LoteDps Id=\"Lote_1\" "
      "versao=\"1.01\"><NumeroLote>1</NumeroLote><Prestador><CpfCnpj><Cnpj>" + ACnpj +
      "</Cnpj></CpfCnpj></Prestador><QuantidadeDps>1</QuantidadeDps><ListaDps><DPS>" + ADps +
      "</DPS></ListaDps></LoteDps></EnviarLoteDpsSincronoEnvio>";
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:trib=\"Tributario\" "
         "xmlns:trib1=\"Tributario\"><soapenv:Header/><soapenv:Body><trib:nfse_web.RECEPCIONARLOTEDPSSINCRONO>"
         "<trib:Recepcionarlotedpssincronorequest><trib1:nfseCabecMsg><![CDATA[<cabecalho versao=\"1.01\"/>]]>"
         "</trib1:nfseCabecMsg><trib1:nfseDadosMsg><![CDATA[" +
         mensagem +
         "]]></trib1:nfseDadosMsg></trib:Recepcionarlotedpssincronorequest></trib:nfse_web.RECEPCIONARLOTEDPSSINCRONO>"
         "</soapenv:Body></soapenv:Envelope>";
}

TEST(NFSeAmostrasPrograma, TheNationalDpsSampleThroughCoplansBatch) {
  ServicoDeHomologacao servico;
  ASSERT_FALSE(servico.Iniciar().empty());
  std::smatch m;
  const std::string tabela = ReadFileBytes(servico.Exemplo("OrvoNFSeXServicos.ini"));
  ASSERT_TRUE(std::regex_search(tabela, m, std::regex("\\[1400027\\][^\\[]*HomRecepcionarSincrono=([^\r\n]*)")));
  const std::string url = m.str(1);
  orvo::testing::TempDir pasta;
  const auto postar = [&](const std::string& corpo) {
    orvo::testing::WriteFileBytes(pasta.path() / "pedido.xml", corpo);
    return orvo::testing::RunCommand(
               "curl -s --cert-type P12 --cert '" + servico.Exemplo("empresa-teste.pfx").string() + ":1234' --cacert '" +
                   servico.Exemplo("ca.pem").string() +
                   "' -H 'Content-Type: text/xml; charset=utf-8' -H 'SOAPAction: "
                   "\"Tributarioaction/ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO\"' --data-binary @'" +
                   (pasta.path() / "pedido.xml").string() + "' '" + url + "'",
               true)
        .output;
  };
  const std::string publicada = DpsDaAmostra();
  ASSERT_NE(publicada.find("<CNPJ>44827692000111</CNPJ>"), std::string::npos);
  // The test company's, issued in the city: its issuer, place of emission and the Id they compose.
  std::string daLoja = std::regex_replace(publicada, std::regex("<CNPJ>44827692000111</CNPJ>"), "<CNPJ>11222333000181</CNPJ>");
  daLoja = std::regex_replace(daLoja, std::regex("<cLocEmi>1505486</cLocEmi>"), "<cLocEmi>1400027</cLocEmi>");
  daLoja = std::regex_replace(daLoja, std::regex("Id=\"DPS150548624482769200011100900000000000000031\""),
                              "Id=\"DPS140002721122233300018100900000000000000031\"");
  // Layout 1.01 has the NBS code of the service, which 1.00 did not require.
  const std::string daLoja101 = std::regex_replace(daLoja, std::regex("</xDescServ>"), "</xDescServ><cNBS>115022000</cNBS>");
  const struct {
    const char* caso;
    std::string dps, prestador;
    const char* resposta;  // what the answer holds
  } casos[] = {
      {"as published: another issuer than the holder of the connection's certificate", publicada, "44827692000111",
       "<Codigo>E0008</Codigo><Mensagem>Emitente 44827692000111 nao e o titular"},
      {"the test company's in layout 1.00: without the NBS code 1.01 requires", daLoja, "11222333000181",
       "<Codigo>E0002</Codigo><Mensagem>DPS fora do leiaute"},
      {"the test company's in layout 1.01: issued", daLoja101, "11222333000181", "<nNFSe>1</nNFSe>"},
      {"the same again: converted before", daLoja101, "11222333000181", "<Codigo>E0014</Codigo>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string resposta = postar(LoteCoplan(c.dps, c.prestador));
    EXPECT_NE(resposta.find(c.resposta), std::string::npos) << resposta;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
