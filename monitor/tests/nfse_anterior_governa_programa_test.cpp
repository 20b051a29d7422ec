// Governa's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Dois Córregos tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3514106`, then `make run`
// on the settings it wrote (the shop's city list with its own Dois Córregos section naming the
// service's city at one address, the shipped "Governa.ini", the access key the city gave the test
// company). Governa has no synchronous send and no batch query: the batch's reply names each note
// issued by the RPS it came from, so the answer is the send's own (no protocol); the note saved is
// the RPS sent with the city's number and code. The same RPS again is refused in its entry, also
// once both programs restarted; a key the city did not give, an RPS without its verification code
// and a registration it does not know are refused; the DANFSe of the saved note prints the data
// sent, and a saved note whose amount or date was made unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorGoverna;

class NFSeAnteriorGovernaPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The city's note of the answer: the send's own block (no protocol), the note saved under NFs
  // carrying the city's number and code with the RPS's data, never the access key.
  std::string ConferirNotaGoverna(const std::string& resposta, const std::string& numero, const std::string& lote,
                                  const std::string& rps) {
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = " + lote + "\r\nProtocolo = \r\nNumero    = " + numero +
                            "\r\nChave     = " + arquivo + "\r\nArquivo   = " + arquivo);
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find("<Nfse><NumNot>" + numero + "</NumNot><NumRps>" + rps + "</NumRps><CodVer>GV" + numero +
                        "DC</CodVer>"),
              std::string::npos)
        << nota;
    for (const std::string& dado : leiaute.naNota) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    EXPECT_EQ(nota.find(Cidade::kChave), std::string::npos) << nota;
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused saying why and spends no number: the next RPS gets the next one.
TEST_P(NFSeAnteriorGovernaPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("1");
  ConferirNotaGoverna(CriarEnviar(Exemplo(), "7"), "701", "7", "81");
  local.Parar();
  Iniciar("1");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  ConferirSemNota(recusa, "RPS 81 ja informado na NFS-e 701");
  ConferirNotaGoverna(CriarEnviar(Exemplo(82), "9"), "702", "9", "82");
  EXPECT_EQ(monitor.Log().find(Cidade::kChave), std::string::npos);
  // Nor does any file the monitor keeps (the RPS and exchanges saved under Docs, the notes) hold
  // the key: only the settings (as the service wrote them) and the service's own folder.
  std::vector<std::string> com_chave;
  for (auto it = std::filesystem::recursive_directory_iterator(monitor.Folder());
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->path() == monitor.Folder() / "Vestrel_DFe.ini") continue;
    if (it->is_symlink() || it->path() == monitor.Folder() / "sefaz-teste") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && ReadFileBytes(it->path()).find(Cidade::kChave) != std::string::npos)
      com_chave.push_back(it->path().lexically_relative(monitor.Folder()).string());
  }
  EXPECT_EQ(com_chave, std::vector<std::string>{});
}

// What the city or the form refuses issues nothing, each with its cause, and the settings' key never
// reaches the log: a key the city did not give, a registration it does not know, an RPS without the
// verification code or the collection type the layout requires, or with a collection type longer
// than its one character (refused before anything goes out). The synchronous send,
// which Governa has not, stops before sending; the batch query answers that Governa has none.
TEST_P(NFSeAnteriorGovernaPrograma, WhatTheCityOrTheLayoutRefusesIssuesNothing) {
  const struct {
    const char* caso;
    const char* modo;
    const char* chave;
    const char* de;
    const char* para;
    const char* mensagem;
  } casos[] = {
      {"another key", "1", "outra-chave-de-homologacao-123", nullptr, nullptr, "Chave de acesso invalida"},
      {"another registration", "1", nullptr, "IM=123456", "IM=654321", "Cadastro 654321 nao encontrado"},
      {"no verification code", "1", nullptr, "CodigoVerificacao=DC81A\r\n", "",
       "ERRO: A chave CodigoVerificacao da seção [ide] é exigida pelo provedor Governa; o RPS não foi enviado"},
      {"no collection type", "1", nullptr, "TipoRecolhimento=1\r\n", "",
       "ERRO: A chave TipoRecolhimento da seção [ide] é exigida pelo provedor Governa; o RPS não foi enviado"},
      {"a collection type of two characters", "1", nullptr, "TipoRecolhimento=1\r\n", "TipoRecolhimento=12\r\n",
       "ERRO: [ide] TipoRecolhimento=\"12\": tem mais de 1 caracteres"},
      {"synchronous", "0", nullptr, nullptr, nullptr, "[Enviar Sincrono] não foi disponibilizada pelo provedor: Governa"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", c.modo);
    if (c.chave != nullptr) monitor.Set("NFSe", "WSChaveAcesso", c.chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    std::string formulario = Exemplo();
    if (c.de != nullptr) formulario = std::regex_replace(formulario, std::regex(c.de), c.para);
    const std::string recusa = CriarEnviar(formulario, "7");
    // The form's refusal is the command's error, before anything goes out; the city's the block.
    if (std::string(c.mensagem).starts_with("ERRO: "))
      EXPECT_EQ(recusa, c.mensagem);
    else
      ConferirSemNota(recusa, c.mensagem);
    EXPECT_EQ(monitor.Log().find(Cidade::kChave), std::string::npos);
    local.Parar();
  }
  // Nothing was issued: the right settings get the first note; the batch query has no batch.
  Iniciar("1");
  ConferirNotaGoverna(CriarEnviar(Exemplo(), "7"), "701", "7", "81");
  const std::string consulta = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",,7)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_NE(consulta.find("[Consultar Lote] não foi disponibilizada pelo provedor: Governa"), std::string::npos)
      << consulta;
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// an amount made unreadable, or without its date, is refused naming the file and the element, and
// prints nothing.
TEST_P(NFSeAnteriorGovernaPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("1");
  const std::string arquivo = ConferirNotaGoverna(CriarEnviar(Exemplo(), "5"), "701", "5", "81");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo, {{"<VlrUnt>100,00</VlrUnt><VlrPIS>", "<VlrUnt>abc</VlrUnt><VlrPIS>", "<VlrUnt>"},
                              {"<QdeSvc>[^<]*</QdeSvc>", "<QdeSvc>1,x</QdeSvc>", "<QdeSvc>"},
                              {"<DtemiNfse>[^<]*</DtemiNfse>", "<DtemiNfse>05/03/2027</DtemiNfse>", "<DtemiNfse>"},
                              {"<DtemiNfse>[^<]*</DtemiNfse>", "<DtemiNfse></DtemiNfse>", "<DtemiNfse>"}});
}

// The guide's worked example, as a shop types it on fresh records.
TEST_P(NFSeAnteriorGovernaPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("1");
  ConferirExemploDoGuia();
}

INSTANTIATE_TEST_SUITE_P(
    Governa, NFSeAnteriorGovernaPrograma,
    ::testing::Values(LeiauteAnterior{
        "Governa", &Cidade::Linha, {"1"}, Cidade::kRecusa, "701",
        "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<NumNot>",
        // The provider, the taker, the service and the values sent.
        {"<RzSocialPr>Empresa Teste</RzSocialPr><CNPJPr>11222333000181</CNPJPr>",
         "<EndLogradouroPr>Rua Sete de Setembro</EndLogradouroPr>", "<VlrUnt>100,00</VlrUnt>",
         "<NomTmd>Cliente Teste</NomTmd><NumDocTmd>12345678909</NumDocTmd>", "<TipRec>1</TipRec>", "<Obs>Pedido 81</Obs>",
         "<DesSvc>Suporte tecnico</DesSvc><ItemNfse>"},
        {"701", "GV701DC", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00"},
        // The guide's worked example, read with FormularioDoLeiame(<name>).
        "nfse-anterior-governa-comando", "nfse-anterior-governa-resposta"}),
    [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
