// Lencois's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Divinolândia tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3513900`, then `make run`
// on the settings it wrote (the shop's city list with its own Divinolândia section naming the
// service's city, the shipped "Lencois.ini"). The one RPS of a command goes by Lencois's generation
// (MetodoEnvio=0), its PAS numbered by the form's [ide] Numero, and is in no batch: the suites of
// nfse_anterior_leiautes_programa_test_support.h with the note saved under NFs as the city's "Nota",
// never the password; Lencois's "E41" for a PAS issued before; what the city refuses issuing
// nothing; a saved note whose amount or date was made unreadable printing nothing. Its RPS being a
// "Nota" too, NFSE.Imprimir of it is refused.
#include <filesystem>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorLencois;

LeiauteAnterior Lencois() {
  LeiauteAnterior l{
      "Lencois", &Cidade::Linha, {"0"}, Cidade::kRpsJaInformado, "301",
      "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\n[ide]\r\nSenhaWeb=lencois-divino-7c21\r\n",
      "<Numero>",
      // The city's "Nota" with its number and code, and the PAS, taker, service and values sent.
      {"<Nota><Situacao>1</Situacao><Numero>{numero}</Numero>", "<CodigoValidacao>LD{numero}V</CodigoValidacao>",
       "<PAS><Numero>{rps}</Numero>", "<Inscricao>12345678909</Inscricao><Nome>Cliente Teste</Nome>",
       "<Descricao>Suporte tecnico</Descricao>", "<ValorTotal>100.00</ValorTotal>"},
      // The city's number and code, and the taker, service and values sent.
      {"301", "LD301V", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
      // The guide's worked example, read with FormularioDoLeiame(<name>).
      "nfse-anterior-lencois-comando", "nfse-anterior-lencois-resposta"};
  l.rpsDoExemplo = 31;
  l.comProtocolo = false;
  l.motivoRepetido = "PAS 31 ja convertido na NFS-e 301";
  l.senha = Cidade::kSenha;
  // The passwords of the refused forms too.
  l.foraDoLog = {"lencois-divino-7c2"};
  l.semLote = true;
  l.protocoloDaConsulta = "1";
  l.ilegiveis = {{"<ValorTotal>100.00</ValorTotal>", "<ValorTotal>abc</ValorTotal>", "<ValorTotal>"},
                 {"<RetencaoPIS>[^<]*</RetencaoPIS>", "<RetencaoPIS>x</RetencaoPIS>", "<RetencaoPIS>"},
                 {"<EmissaoData>[^<]*</EmissaoData>", "<EmissaoData></EmissaoData>", "<EmissaoData>"}};
  // A password the city does not know, no password (stopped before anything is sent), another
  // registration, a description over the layout's 1,000 characters.
  l.recusas = {
      {"another password", {{"SenhaWeb=lencois-divino-7c21", "SenhaWeb=lencois-divino-7c22"}}, "Validacao invalida"},
      {"no password", {{"SenhaWeb=lencois-divino-7c21", "SenhaWeb="}}, "WebSenha"},
      {"another registration", {{"IM=4455", "IM=4456"}}, "Prestador nao cadastrado"},
      {"a description too long", {{"Discriminacao=Suporte tecnico", "Discriminacao=" + std::string(1001, 'x')}},
       "Descricao"},
  };
  l.modoQueFalta = "1";
  return l;
}

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(Lencois, NFSeAnteriorLeiautePrograma, ::testing::Values(Lencois()), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(Lencois, NFSeAnteriorLeiauteRecusas, ::testing::Values(Lencois()), NomeDoLeiaute);

using NFSeAnteriorLencoisPrograma = NFSeAnteriorLeiautePrograma;

// The layout's RPS is a "Nota" too: NFSE.Imprimir of it is refused, no DANFSe printed.
TEST_P(NFSeAnteriorLencoisPrograma, ImprimirRefusesTheLayoutsRps) {
  Iniciar("0");
  const std::string rps = (monitor / "rps-lencois.xml").string();
  orvo::testing::WriteFileBytes(rps, "<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4455"
                                     "</InscricaoMunicipal><PASNF><Numero>31</Numero><Data>2026-12-14</Data></PASNF>"
                                     "<Tomador/><Descricao>Suporte</Descricao><ValorTotal>100.00</ValorTotal></Nota>");
  const std::string recusa = Texto(monitor.Command("NFSE.Imprimir(" + Aspas(rps) + ")").Answer);
  EXPECT_TRUE(recusa.starts_with("ERRO: ")) << recusa;
  EXPECT_NE(recusa.find(rps), std::string::npos) << recusa;
  EXPECT_NE(recusa.find("RPS"), std::string::npos) << recusa;
  EXPECT_FALSE(std::filesystem::exists(monitor / "NFs" / "PDF"));
}

INSTANTIATE_TEST_SUITE_P(Lencois, NFSeAnteriorLencoisPrograma, ::testing::Values(Lencois()), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
