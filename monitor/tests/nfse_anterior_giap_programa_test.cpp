// Giap 1.00 on the older NFS-e component through the program (UsarPadraoNac=0), as a shop of
// Carapicuíba tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3510609`, then `make run` on the
// settings it wrote (the city list naming the service's city at one address, the shipped "Giap.ini",
// the issuer's authorisation key). Giap has no batch with a protocol and no synchronous send: the
// send's reply is the note issued, named by the RPS it came from, so the answer is the send's own
// (no protocol). The suites of nfse_anterior_leiautes_programa_test_support.h with the city's 406
// for a repeated RPS, and a key or registration the city did not give refused, the settings' key
// never in the log.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorGiap;

LeiauteAnterior Giap() {
  LeiauteAnterior l{
      "Giap", &Cidade::Linha, {"1"}, Cidade::kRecusa, "4001",
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<numeroNota>",
      // The city's number, code and link, the RPS, the provider's address, the taker, the service and
      // the values sent.
      {"<numeroNota>{numero}</numeroNota><codigoVerificacao>GP{numero}</codigoVerificacao><link>",
       "<im>123456</im><numeroRps>", "<logradouro>Rua das Palmeiras</logradouro>",
       "<nomeTomador>Cliente Teste</nomeTomador>", "<documento>12345678909</documento><email>c@exemplo.com</email>",
       "<descricao>Suporte tecnico</descricao><valor>100.00</valor>", "<aliquota>2.00</aliquota>"},
      {"4001", "GP4001", "Cliente Teste", "123.456.789-09", "3510609 - Carapicuiba/SP", "Suporte tecnico", "100,00"},
      // The guide's worked example, read with FormularioDoLeiame(<name>).
      "nfse-anterior-giap-comando", "nfse-anterior-giap-resposta"};
  l.comProtocolo = false;
  l.motivoRepetido = "RPS 41 ja informado";
  l.respostaDoEnvio =
      "Sucesso   = 1\r\nLote      = {lote}\r\nProtocolo = \r\nNumero    = {numero}\r\nChave     = {arquivo}\r\n"
      "Arquivo   = {arquivo}";
  l.foraDoLog = {Cidade::kChave};
  l.semLote = true;
  l.protocoloDaConsulta = "";
  // What the city checks of the issuer, in the two header lines.
  l.recusas = {{"another key", {}, "Chave de autorizacao invalida", "401", false, "outra-chave-de-homologacao"},
               {"another registration", {{"IM=123456", "IM=654321"}}, "Chave de autorizacao invalida", "401"}};
  l.modoQueFalta = "0";
  return l;
}

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(Giap, NFSeAnteriorLeiautePrograma, ::testing::Values(Giap()), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(Giap, NFSeAnteriorLeiauteRecusas, ::testing::Values(Giap()), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
