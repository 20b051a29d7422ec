// GeisWeb's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Cordeirópolis tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3512407`, then `make run`
// on the settings it wrote (the shop's city list with its own Cordeirópolis section naming the
// service's city, the shipped "GeisWeb.ini", GeisWeb's schemas of the program folder). The batch
// goes synchronously (MetodoEnvio=0), each RPS signed, and its answer has no protocol: the suites of
// nfse_anterior_leiautes_programa_test_support.h with GeisWeb's "E05" for a repeated RPS, the batch
// query by the batch's number, what the city refuses, and a saved note whose amount or date was
// made unreadable printing nothing.
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorGeisWeb;

LeiauteAnterior GeisWeb() {
  LeiauteAnterior l{
      "GeisWeb", &Cidade::Linha, {"0"}, Cidade::kRpsJaInformado, "501",
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
      "<NumeroNfse>",
      // The city's "Nfse" with its number and code, and the taker, service and values sent.
      {"<NumeroNfse>{numero}</NumeroNfse><CodigoVerificacao>GW{numero}CP</CodigoVerificacao><NumeroRps>{rps}</NumeroRps>",
       "<CnpjCpf>12345678909</CnpjCpf>", "<RazaoSocial>Cliente Teste</RazaoSocial>",
       "<Discriminacao>Suporte tecnico</Discriminacao>", "<ValorServicos>100.00</ValorServicos>"},
      {"501", "GW501CP", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
      // The guide's worked example, read with FormularioDoLeiame(<name>).
      "nfse-anterior-geisweb-comando", "nfse-anterior-geisweb-resposta"};
  l.rpsDoExemplo = 61;
  l.comProtocolo = false;
  l.motivoRepetido = "ja informado";
  // The batch query names the batch by its number.
  l.protocoloDaConsulta = "1";
  l.ilegiveis = {{"<ValorServicos>100.00</ValorServicos>", "<ValorServicos>abc</ValorServicos>", "<ValorServicos>"},
                 {"<Pis>[^<]*</Pis>", "<Pis>x</Pis>", "<Pis>"},
                 {"<DataLancamento>[^<]*</DataLancamento>", "<DataLancamento></DataLancamento>", "<DataLancamento>"}};
  // An issuer the city does not know, a description over the layout's 1,500 characters.
  l.recusas = {{"another registration", {{"IM=123456", "IM=654321"}}, "Prestador nao cadastrado"},
               {"a description too long",
                {{"Discriminacao=Suporte tecnico", "Discriminacao=" + std::string(1501, 'x')}},
                "1500"}};
  // GeisWeb has no asynchronous send.
  l.modoQueFalta = "1";
  return l;
}

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(GeisWeb, NFSeAnteriorLeiautePrograma, ::testing::Values(GeisWeb()), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(GeisWeb, NFSeAnteriorLeiauteRecusas, ::testing::Values(GeisWeb()), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
