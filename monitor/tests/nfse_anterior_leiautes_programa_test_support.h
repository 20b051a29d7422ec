// monitor/tests/nfse_anterior_leiautes_programa_test_support.h — the program tests of the older
// NFS-e component's own layouts (UsarPadraoNac=0), as a shop of each layout's city tries them:
// `make sefaz-teste CONFIGURAR=1 MUNICIPIO=<its code>`, then `make run` on the settings it wrote (the
// city list naming the service's city, the shipped provider file, the layout's schemas of the
// program folder). The example RPS the service wrote issues as it stands in every send mode of the
// layout, the note saved under NFs carrying what was sent; the same RPS again is refused with the
// city's own code, also once both programs restarted; the batch query finds the batch; the DANFSe
// of the saved note prints the data sent. A layout whose city or form refuses what its row names, or
// which lacks a send mode, also runs NFSeAnteriorLeiauteRecusas. Each test file instantiates the
// suites for its layouts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util_strings.h"
#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor::teste {

// A value of a saved note made unreadable: `legivel` (a pattern) become `ilegivel`, which
// NFSE.Imprimir refuses naming `elemento`.
struct ValorIlegivel {
  std::string legivel, ilegivel, elemento;
};

// A form the city or the layout refuses: the example with whole lines replaced (`trocas`, each
// `de` standing in it), perhaps under another access key of the settings. It issues nothing, and
// says why: `motivo` in the message of a failure, or in the ERRO: line when the program stops it
// before anything is sent (`erro`), with the city's code where it answered one.
struct RecusaDoLeiaute {
  const char* caso;
  std::vector<std::pair<std::string, std::string>> trocas;
  const char* motivo;
  const char* codigo = "";
  bool erro = false;
  const char* chave = nullptr;  // [NFSe] WSChaveAcesso for this form only
};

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
  // What the saved note carries of the RPS sent ("{numero}" the note's number, "{rps}" the RPS's),
  // and what the DANFSe of the city's first note shows.
  std::vector<std::string> naNota, noDanfse;
  // The guide's worked example of the layout: the blocks of its command and of its answer.
  const char* comandoDoGuia;
  const char* respostaDoGuia;

  // The RPS number of the example the service writes.
  int rpsDoExemplo = 41;
  // Whether the send's answer names a protocol (a note sent alone is in no batch and has none).
  bool comProtocolo = true;
  // What the refusal of an RPS issued before says in its message.
  const char* motivoRepetido = nullptr;
  // The send's whole answer, "{lote}", "{numero}" and "{arquivo}" standing for the batch, the note
  // and the saved file, where the layout answers no more than that.
  const char* respostaDoEnvio = nullptr;
  // The issuer's password of the form: no file the program keeps below `semSenha` (its folder,
  // when "") holds it, nor does its log.
  const char* senha = nullptr;
  const char* semSenha = "";
  // What never reaches the log, whatever form was sent.
  std::vector<std::string> foraDoLog = {};
  // The note goes alone and is in no batch: the batch query has nothing to ask after.
  bool semLote = false;
  // The protocol the batch query names, where it is not the one the send answered.
  const char* protocoloDaConsulta = nullptr;
  // Values of the saved note that NFSE.Imprimir refuses once made unreadable.
  std::vector<ValorIlegivel> ilegiveis = {};
  // What the city or the layout refuses of a form.
  std::vector<RecusaDoLeiaute> recusas = {};
  // The send mode the layout has not ("0" or "1"): it sends nothing.
  const char* modoQueFalta = nullptr;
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

// `texto` with each name of `valores` replaced by its value.
inline std::string Preenchido(std::string texto, const std::vector<std::pair<std::string, std::string>>& valores) {
  for (const auto& [nome, valor] : valores) {
    for (size_t p = texto.find(nome); p != std::string::npos; p = texto.find(nome, p + valor.size())) {
      texto.replace(p, nome.size(), valor);
    }
  }
  return texto;
}

class NFSeAnteriorLeiautePrograma : public ::testing::TestWithParam<LeiauteAnterior> {
 protected:
  // The service set up for the layout's city, then the monitor on what it wrote, in that send mode.
  // Under another access key of the settings when `chave` is given.
  void Iniciar(const std::string& modo, const char* chave = nullptr) {
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", modo);
    if (chave != nullptr) monitor.Set("NFSe", "WSChaveAcesso", chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The example RPS the service wrote, under another RPS number when given.
  std::string Exemplo(int numero = 0) {
    const std::string exemplo = ReadFileBytes(local.servico.Exemplo(linha.exemplo));
    return numero == 0 ? exemplo : RpsNumero(exemplo, numero);
  }
  // The example with each whole line `de` of `trocas` replaced by its `para`.
  std::string Trocado(const std::vector<std::pair<std::string, std::string>>& trocas) {
    std::string formulario = Exemplo();
    for (const auto& [de, para] : trocas) {
      const std::string linhaDe = "\r\n" + de + "\r\n";
      EXPECT_NE(formulario.find(linhaDe), std::string::npos) << de;
      for (size_t p = formulario.find(linhaDe); p != std::string::npos; p = formulario.find(linhaDe, p + para.size() + 2)) {
        formulario.replace(p + 2, de.size(), para);
      }
    }
    return formulario;
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The city's note of the answer, saved under NFs and carrying what was sent (RPS `rps`, the
  // example's when none is given, in batch `lote`).
  void ConferirNota(const std::string& resposta, const std::string& numero, int rps = -1, const std::string& lote = "") {
    if (rps < 0) rps = leiaute.rpsDoExemplo;
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo").empty(), !leiaute.comProtocolo) << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    if (leiaute.respostaDoEnvio != nullptr) {
      EXPECT_EQ(resposta, Preenchido(leiaute.respostaDoEnvio, {{"{lote}", lote}, {"{numero}", numero}, {"{arquivo}", arquivo}}));
    }
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find(leiaute.elementoNumero + numero + "<"), std::string::npos) << nota;
    for (const std::string& modelo : leiaute.naNota) {
      const std::string dado = Preenchido(modelo, {{"{numero}", numero}, {"{rps}", std::to_string(rps)}});
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    }
    if (leiaute.senha != nullptr) ConferirSemSenha();
  }
  // No file of the program below the row's folder holds the form's password (the shop's form and
  // the service's example do), nor does its log.
  void ConferirSemSenha() {
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / leiaute.semSenha)) {
      if (e.is_regular_file() && e.path().filename() != "rps.ini" &&
          e.path().string().find("/sefaz-teste/") == std::string::npos) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(leiaute.senha), std::string::npos) << e.path();
      }
    }
    EXPECT_EQ(monitor.Log().find(leiaute.senha), std::string::npos);
  }
  // Nothing of what never reaches the log did.
  void ConferirLog() {
    const std::string log = monitor.Log();
    for (const std::string& segredo : leiaute.foraDoLog) EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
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
    ConferirPrefeitura(texto);
  }
  // Every layout's DANFSe carries its own city hall, whether its note names the city or not (as
  // the municipality table spells it: "Guaranta Do Norte/MT").
  void ConferirPrefeitura(const std::string& texto) const {
    const auto simples = [](const std::string& t) {
      return orvo::rtl::Utf8LowerCase(orvo::foundation::RemoverAcentuacao(t));
    };
    EXPECT_NE(simples(texto).find(simples("Prefeitura Municipal de " + linha.nome)), std::string::npos) << texto;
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

// The layouts whose city or form refuses what the rows name, and which lack a send mode.
class NFSeAnteriorLeiauteRecusas : public NFSeAnteriorLeiautePrograma {};

}  // namespace orvo::monitor::teste
