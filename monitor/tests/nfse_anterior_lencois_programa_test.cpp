// Lencois's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Divinolândia tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3513900`, then `make run`
// on the settings it wrote (the shop's city list with its own Divinolândia section naming the
// service's city, the shipped "Lencois.ini"). The one RPS of a command goes by Lencois's generation
// (MetodoEnvio=0), its PAS numbered by the form's [ide] Numero: the example issues as it stands, the
// note saved under NFs being the city's "Nota" with the data sent, never the password; the same PAS
// again is refused with Lencois's "E41", also once both programs restarted; what the city refuses
// issues nothing; Lencois has no batch; the DANFSe of the saved note prints the data sent, and a
// saved note whose amount or date was made unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorLencois;

class NFSeAnteriorLencoisPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The example with a line of the form replaced (`de` and `para` whole lines, CR LF around).
  std::string Trocado(const std::string& de, const std::string& para) {
    std::string f = Exemplo();
    const size_t p = f.find("\r\n" + de + "\r\n");
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) f.replace(p + 2, de.size(), para);
    return f;
  }
  // The city's note of the answer (a note sent alone has no protocol), saved under NFs as the
  // city's "Nota" with the data sent, and no file of the program nor its log holding the password.
  std::string ConferirNotaLencois(const std::string& resposta, const std::string& numero, const std::string& pas) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<Nota><Situacao>1</Situacao><Numero>" + numero + "</Numero>",
          "<CodigoValidacao>LD" + numero + "V</CodigoValidacao>", "<PAS><Numero>" + pas + "</Numero>",
          std::string("<Inscricao>12345678909</Inscricao><Nome>Cliente Teste</Nome>"),
          std::string("<Descricao>Suporte tecnico</Descricao>"), std::string("<ValorTotal>100.00</ValorTotal>")})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs")) {
      if (e.is_regular_file()) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(Cidade::kSenha), std::string::npos) << e.path();
      }
    }
    EXPECT_EQ(monitor.Log().find(Cidade::kSenha), std::string::npos);
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same PAS again, once both
// programs restarted, is refused with "E41" and spends no number: the next PAS gets the next one.
TEST_P(NFSeAnteriorLencoisPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("0");
  ConferirNotaLencois(CriarEnviar(Exemplo(), "7"), "301", "31");
  local.Parar();
  Iniciar("0");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  ConferirSemNota(recusa, "PAS 31 ja convertido na NFS-e 301");
  EXPECT_EQ(Campo(recusa, "Codigo"), Cidade::kRpsJaInformado) << recusa;
  ConferirNotaLencois(CriarEnviar(Exemplo(32), "9"), "302", "32");
}

// What the city or the layout refuses issues nothing, each with its cause: a password the city
// does not know, no password (stopped before anything is sent), another registration, a
// description over the layout's 1,000 characters. None of the passwords reaches the log.
TEST_P(NFSeAnteriorLencoisPrograma, WhatTheCityOrTheLayoutRefusesIssuesNothing) {
  Iniciar("0");
  const struct {
    const char *caso, *de;
    std::string para;
    const char* mensagem;
  } casos[] = {
      {"another password", "SenhaWeb=lencois-divino-7c21", "SenhaWeb=lencois-divino-7c22", "Validacao invalida"},
      {"no password", "SenhaWeb=lencois-divino-7c21", "SenhaWeb=", "WebSenha"},
      {"another registration", "IM=4455", "IM=4456", "Prestador nao cadastrado"},
      {"a description too long", "Discriminacao=Suporte tecnico", "Discriminacao=" + std::string(1001, 'x'), "Descricao"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ConferirSemNota(CriarEnviar(Trocado(c.de, c.para), "7"), c.mensagem);
    EXPECT_EQ(monitor.Log().find("lencois-divino-7c2"), std::string::npos);
  }
  // Nothing was issued: the first note is still to come.
  ConferirNotaLencois(CriarEnviar(Exemplo(), "7"), "301", "31");
}

// Lencois's note goes alone and is in no batch: the batch query has nothing to ask after, and says
// so; the batch road has no template and sends nothing.
TEST_P(NFSeAnteriorLencoisPrograma, ConsultarAndTheBatchRoadSayWhyThereIsNoBatch) {
  Iniciar("0");
  ASSERT_TRUE(CriarEnviar(Exemplo(), "9").starts_with("Sucesso   = 1\r\n"));
  ConferirSemLote("1");
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// an amount made unreadable, or without its date, is refused naming the file and the element, and
// prints nothing.
TEST_P(NFSeAnteriorLencoisPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("0");
  const std::string arquivo = ConferirNotaLencois(CriarEnviar(Exemplo(), "5"), "301", "31");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo, {{"<ValorTotal>100.00</ValorTotal>", "<ValorTotal>abc</ValorTotal>", "<ValorTotal>"},
                              {"<RetencaoPIS>[^<]*</RetencaoPIS>", "<RetencaoPIS>x</RetencaoPIS>", "<RetencaoPIS>"},
                              {"<EmissaoData>[^<]*</EmissaoData>", "<EmissaoData></EmissaoData>", "<EmissaoData>"}});
}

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

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorLencoisPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("0");
  ConferirExemploDoGuia();
}

const LeiauteAnterior kLencois{
    "Lencois", &Cidade::Linha, {"0"}, Cidade::kRpsJaInformado, "301",
    "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\n[ide]\r\nSenhaWeb=lencois-divino-7c21\r\n",
    "<Numero>",
    {},
    // The city's number and code, and the taker, service and values sent.
    {"301", "LD301V", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read with FormularioDoLeiame(<name>).
    "nfse-anterior-lencois-comando", "nfse-anterior-lencois-resposta"};

INSTANTIATE_TEST_SUITE_P(Lencois, NFSeAnteriorLencoisPrograma, ::testing::Values(kLencois),
                         [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
