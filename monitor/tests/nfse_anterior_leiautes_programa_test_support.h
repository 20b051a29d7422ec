// monitor/tests/nfse_anterior_leiautes_programa_test_support.h — the program tests of the older
// NFS-e component's own layouts (UsarPadraoNac=0), as a shop of each layout's city tries them:
// `make sefaz-teste CONFIGURAR=1 MUNICIPIO=<its code>`, then `make run` on the settings it wrote (the
// city list naming the service's city, the shipped provider file, the layout's schemas of the
// program folder). The example RPS the service wrote issues as it stands in every send mode of the
// layout, the note saved under NFs carrying what was sent; the same RPS again is refused with the
// city's own code, also once both programs restarted; the batch query finds the batch; the DANFSe
// of the saved note prints the data sent. Each test file instantiates the suite for its layouts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {

// A layout as its city answers it.
struct LeiauteAnterior {
  const char* nome;
  LinhaCidadeAnterior (*linha)();
  std::vector<std::string> modos;   // the send modes it has ("0" synchronous, "1" a batch)
  const char* codigoRepetido;       // the city's code refusing an RPS issued before
  const char* primeiraNota;         // the number of the city's first note
  // The consult form naming the issuer for the batch query.
  const char* consulta;
  // The element of the note's number in the saved note ("<nrNfs>").
  std::string elementoNumero;
  // What the saved note carries of the RPS sent, and what the DANFSe of the city's first note shows.
  std::vector<std::string> naNota, noDanfse;
  // The guide's worked example of the layout: the blocks of its command and of its answer.
  const char* comandoDoGuia;
  const char* respostaDoGuia;
};

inline void PrintTo(const LeiauteAnterior& l, std::ostream* os) { *os << l.nome; }

// The answer's file line: a note saved under the program's NFs folder.
inline std::string ArquivoDaNota(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*\\.xml)(\r\n|$)")) ? m[1].str()
                                                                                                   : std::string();
}
inline std::string Campo(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + " *= ([^\r\n]*)")) ? m[2].str() : std::string();
}

// The form with another RPS number.
inline std::string RpsNumero(const std::string& formulario, int numero) {
  return std::regex_replace(formulario, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                            "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n",
                            std::regex_constants::format_first_only);
}

class NFSeAnteriorLeiautePrograma : public ::testing::TestWithParam<LeiauteAnterior> {
 protected:
  // The service set up for the layout's city, then the monitor on what it wrote, in that send mode.
  void Iniciar(const std::string& modo) {
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The example RPS the service wrote, under another RPS number when given.
  std::string Exemplo(int numero = 0) {
    const std::string exemplo = ReadFileBytes(local.servico.Exemplo(linha.exemplo));
    return numero == 0 ? exemplo : RpsNumero(exemplo, numero);
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The city's note of the answer, saved under NFs and carrying what was sent.
  void ConferirNota(const std::string& resposta, const std::string& numero) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_FALSE(Campo(resposta, "Protocolo").empty()) << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find(leiaute.elementoNumero + numero + "<"), std::string::npos) << nota;
    for (const std::string& dado : leiaute.naNota) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  }
  // An answer that issued nothing: a failure saying why (`motivo` in its message), no note saved,
  // no number.
  void ConferirSemNota(const std::string& resposta, const std::string& motivo) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
    EXPECT_NE(Campo(resposta, "Mensagem").find(motivo), std::string::npos) << resposta;
    EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), "") << resposta;
  }
  // A layout whose note goes alone and is in no batch (MetodoEnvio=0 issued it): the batch query
  // has nothing to ask after and says the provider offers none; the batch road (MetodoEnvio=1) has
  // no template and sends nothing.
  void ConferirSemLote(const std::string& protocolo) {
    const std::string consulta =
        Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + "," + protocolo + ",9)").Answer);
    EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
    EXPECT_NE(consulta.find("[Consultar Lote] não foi disponibilizada pelo provedor: " + linha.provedor), std::string::npos)
        << consulta;
    local.Parar();
    Iniciar("1");
    const std::string lote = CriarEnviar(Exemplo(42), "10");
    EXPECT_TRUE(lote.starts_with("Sucesso   = 0\r\n")) << lote;
    EXPECT_NE(lote.find("[Enviar Lote] não foi disponibilizada pelo provedor: " + linha.provedor), std::string::npos) << lote;
    EXPECT_EQ(ArquivoDaNota(lote), "") << lote;
  }
  // A value of the saved note made unreadable: `legivel` (a pattern) become `ilegivel`, which
  // NFSE.Imprimir refuses naming `elemento`.
  struct ValorIlegivel {
    std::string legivel, ilegivel, elemento;
  };
  // NFSE.Imprimir of the saved note (`arquivo`, under the program folder) with an amount made
  // unreadable (`legivel` become `ilegivel`) is refused naming the file and the element, and prints
  // nothing; of the note itself it prints the DANFSe with what the layout's first note shows.
  void ConferirImpressao(const std::string& arquivo, const std::string& legivel, const std::string& ilegivel,
                         const std::string& elemento) {
    ConferirImpressao(arquivo, {{legivel, ilegivel, elemento}});
  }
  // The same for each value of `ilegiveis` in turn.
  void ConferirImpressao(const std::string& arquivo, const std::vector<ValorIlegivel>& ilegiveis) {
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const ValorIlegivel& i : ilegiveis) {
      SCOPED_TRACE(i.elemento);
      const std::string copia = (monitor / "ilegivel-nfse.xml").string();
      orvo::testing::WriteFileBytes(copia, std::regex_replace(nota, std::regex(i.legivel), i.ilegivel));
      const std::string recusa = Texto(monitor.Command("NFSE.Imprimir(" + Aspas(copia) + ")").Answer);
      EXPECT_TRUE(recusa.starts_with("ERRO: ")) << recusa;
      EXPECT_NE(recusa.find(copia), std::string::npos) << recusa;
      EXPECT_NE(recusa.find(i.elemento), std::string::npos) << recusa;
      EXPECT_FALSE(std::filesystem::exists(monitor / "NFs" / "PDF"));
    }

    const orvo::testing::CommandExchange troca = monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
    EXPECT_EQ(Texto(troca.Answer), "OK: ") << Texto(troca.Answer);
    const std::string texto = TextoDoDanfseAnterior(monitor, leiaute.nome);
    for (const std::string& dado : leiaute.noDanfse) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  }
  // The guide's worked example of the layout, as a shop types it on fresh records: the command
  // with "<run>" the program folder answers the block the guide shows ("<AAAAMM>" the note's month).
  void ConferirExemploDoGuia() {
    ConferirExemploDoGuiaAnterior(monitor, FormularioDoLeiame(leiaute.comandoDoGuia),
                                  FormularioDoLeiame(leiaute.respostaDoGuia));
  }
  void TearDown() override { local.Parar(); }

  const LeiauteAnterior& leiaute = GetParam();
  const LinhaCidadeAnterior linha = GetParam().linha();
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

}  // namespace orvo::monitor::teste
