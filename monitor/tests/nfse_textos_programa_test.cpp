// A note's texts there and back through the program a shop runs: the local homologation service
// set up for a city (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`), the monitor started on the
// settings it wrote (`make run`), the city's example RPS sent by command file with a taker, an
// address, a description and further information that carry "&", "<", ">", quotes, accents, the
// line-break mark of the form ("|") and a description as long as the layout takes (2,000
// characters where it takes them); the form named in the command as a file, then written into the
// command itself, in UTF-8 and in Windows-1252. The city keeps what it received and returns it
// inside the NFS-e the monitor saves; that file, read by the provider's reader, gives back the
// form's texts (the mark as a line break), but where the row's provider has a rule of its own,
// named in the table; where the city's records keep the declaration as text, they hold the
// accents as written. One provider-version of each layout family the service has a city of that
// returns the declaration: the national standard, ABRASF 1.00 (and ISSFortaleza's escaped
// carrier), ABRASF 2.0x, an own API carrying the national DPS, and the own layouts.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The texts of the form that go out and must come back.
struct Textos {
  std::string tomador, endereco, complemento, bairro, discriminacao, outras;
};

bool operator==(const Textos& a, const Textos& b) {
  return a.tomador == b.tomador && a.endereco == b.endereco && a.complemento == b.complemento &&
         a.bairro == b.bairro && a.discriminacao == b.discriminacao && a.outras == b.outras;
}

std::ostream& operator<<(std::ostream& o, const Textos& t) {
  return o << "{tomador: " << t.tomador << "\n endereco: " << t.endereco << "\n complemento: " << t.complemento
           << "\n bairro: " << t.bairro << "\n discriminacao(" << t.discriminacao.size()
           << "): " << t.discriminacao.substr(0, 160) << "\n outras: " << t.outras << "}";
}

// A description that is `tamanho` characters long once its line-break mark is the line break (a
// UTF-8 letter counted once), starting with every markup character, accents and the mark.
std::string DiscriminacaoLonga(size_t tamanho) {
  std::string d = "Serviço A & B <manutenção> \"urgente\" d'água|Segunda linha: ação > 5 & < 7 &amp &lt fim";
  size_t caracteres = 0;
  // The mark counted as the line break it stands for (CR LF).
  for (unsigned char c : d) caracteres += (c & 0xC0) != 0x80 ? (c == '|' ? 2 : 1) : 0;
  // Whole letters, the text ending in none of the blanks a form's value loses at its ends.
  const std::vector<std::string> enchimento = {" ", "C", "o", "n", "s", "u", "l", "t", "o", "r", "i",
                                               "a", " ", "t", "é", "c", "n", "i", "c", "a"};
  for (size_t i = 0; caracteres < tamanho; ++i, ++caracteres) {
    const std::string& letra = enchimento[i % enchimento.size()];
    d += caracteres + 1 == tamanho && letra == " " ? std::string(".") : letra;
  }
  return d;
}

// The texts as the form gives them, the description of that many characters.
Textos TextosDoFormulario(size_t tamanhoDescricao) {
  return {"Irmãos D'Ávila & Cia <Filial> \"Sul\"",
          "Rua São João & Maria <Bloco> \"A\"",
          "Sala 'B' & <C>",
          "Jardim Açores",
          DiscriminacaoLonga(tamanhoDescricao),
          "Obs: preço > custo & \"à vista\"|Segunda linha 'ok' &amp"};
}

// The example RPS with the key of the section replaced (or added after the section's line).
std::string ComValor(std::string formulario, const std::string& secao, const std::string& chave,
                     const std::string& valor) {
  const std::regex linha("(^|\r?\n)" + chave + "=[^\r\n]*");
  const size_t inicio = formulario.find("[" + secao + "]");
  EXPECT_NE(inicio, std::string::npos) << secao;
  size_t fim = formulario.find("\n[", inicio + 1);
  if (fim == std::string::npos) fim = formulario.size();
  std::string corpo = formulario.substr(inicio, fim - inicio);
  const std::string quebra = formulario.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  if (std::regex_search(corpo, linha))
    corpo = std::regex_replace(corpo, linha, "$1" + chave + "=" + valor, std::regex_constants::format_first_only);
  else
    corpo.insert(corpo.find('\n') + 1, chave + "=" + valor + quebra);
  return formulario.replace(inicio, fim - inicio, corpo);
}

// The rules of a provider by which the texts it gives back differ from the ones that went, by
// name: what the row must give back instead.
using Regra = Textos (*)(Textos);
const std::map<std::string, Regra>& RegrasDosProvedores() {
  static const std::map<std::string, Regra> regras = {
      // The layout's RPS has no field for the further information: none goes, none comes back.
      {"sem OutrasInformacoes",
       [](Textos t) {
         t.outras.clear();
         return t;
       }},
  };
  return regras;
}

// A row: the provider-version whose city of the service is tried, the longest description its
// layout takes (its city refuses a longer one), where its reader gives the description, and the
// names of its rules.
struct Linha {
  nfse::TnfseProvedor provedor;
  nfse::TVersaoNFSe versao;
  bool apiPropria = false;
  size_t tamanhoDescricao = 2000;
  // The NFS-e carries the description in its one service item, whose description the reader gives.
  bool descricaoNoItem = false;
  std::vector<std::string> regras = {};
  // The city's records keep the declaration as text (not packed, nor with its letters escaped),
  // where the accents it received are seen as written.
  bool registrosEmTexto = false;
};

// "Ginfes 1.00", "Infisc 1.00 API".
std::string NomeDaLinha(const Linha& l) {
  return nfse::NomeDoProvedor(l.provedor) + " " + nfse::VersaoNFSeParaStr(l.versao) + (l.apiPropria ? " API" : "");
}

void PrintTo(const Linha& l, std::ostream* o) { *o << NomeDaLinha(l); }

// The form as a point-of-sale program writes it into the command itself: one line, each line
// break as "\x0D\x0A".
std::string NumaLinha(const std::string& formulario) {
  std::string linha;
  for (size_t i = 0; i < formulario.size(); ++i) {
    if (formulario[i] == '\r' && i + 1 < formulario.size() && formulario[i + 1] == '\n') continue;
    linha += formulario[i] == '\n' ? std::string("\\x0D\\x0A") : std::string(1, formulario[i]);
  }
  return linha;
}

class NFSeTextosPrograma : public ::testing::TestWithParam<Linha> {};

TEST_P(NFSeTextosPrograma, TheFormsTextsReachTheCityAndComeBackAsWritten) {
  const Linha& linha = GetParam();
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(linha.provedor, linha.versao, linha.apiPropria);
  ASSERT_NE(cidade, nullptr) << NomeDaLinha(linha) << " has no city in the local homologation service";
  SCOPED_TRACE(std::string(cidade->nome) + " (" + cidade->codigoIBGE + ")");
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(cidade->codigoIBGE);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", std::string(1, cidade->metodosEnvio[0]));
  // Each note's DANFSe written as a PDF after its send.
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const Textos vao = TextosDoFormulario(linha.tamanhoDescricao);
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo(cidade->exemplo));
  ASSERT_FALSE(exemplo.empty()) << cidade->exemplo;
  Textos esperado = vao;
  esperado.discriminacao = foundation::SubstituirTextoRapido(esperado.discriminacao, "|", "\r\n");
  esperado.outras = foundation::SubstituirTextoRapido(esperado.outras, "|", "\r\n");
  for (const std::string& nome : linha.regras) {
    const auto regra = RegrasDosProvedores().find(nome);
    ASSERT_NE(regra, RegrasDosProvedores().end()) << nome;
    esperado = regra->second(esperado);
  }
  orvo::testing::TempDir pasta;
  nfse::TOrvoNFSeX leitura;
  nfse::teste::PrepararComponenteMunicipal(leitura, pasta.path(), monitor / "OrvoNFSeXServicos.ini",
                                           std::stoi(cidade->codigoIBGE), "12345",
                                           dfe::TOrvoTipoAmbiente::taHomologacao, local.servico.Exemplo("ca.pem"),
                                           local.servico.Exemplo("empresa-teste.pfx"));

  // The ways a point-of-sale program writes the form: named in the command as a file of the program
  // folder, written into the command itself, and that command written in Windows-1252; each under
  // an RPS number of its own.
  struct Via {
    const char* nome;
    const char* rps;
    bool noComando, cp1252;
  };
  const Via vias[] = {{"the form in a file", "901", false, false},
                      {"the form in the command", "902", true, false},
                      {"the form in a command written in Windows-1252", "903", true, true}};
  for (const Via& via : vias) {
    SCOPED_TRACE(via.nome);
    std::string formulario = ComValor(exemplo, "ide", "Numero", via.rps);
    formulario = ComValor(formulario, "tom", "Razao", vao.tomador);
    formulario = ComValor(formulario, "tom", "Ender", vao.endereco);
    formulario = ComValor(formulario, "tom", "Compl", vao.complemento);
    formulario = ComValor(formulario, "tom", "Bairro", vao.bairro);
    formulario = ComValor(formulario, "ser", "Discriminacao", vao.discriminacao);
    formulario = ComValor(formulario, "ide", "OutrasInformacoes", vao.outras);
    std::string parametro = (monitor / "rps.ini").string();
    if (via.noComando) parametro = NumaLinha(formulario);
    else WriteFileBytes(monitor / "rps.ini", formulario);
    std::string comando = "NFSE.CriarEnviar(" + Aspas(parametro) + ",1)";
    if (via.cp1252) comando = rtl::Utf8ToCp1252(comando);
    const std::string resposta =
        std::regex_replace(Texto(monitor.Command(comando).Answer), std::regex(" *= "), "=");
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << local.servico.Saida();

    // The city kept the accents it received.
    if (linha.registrosEmTexto) {
      bool guardou = false;
      for (const auto& e : fs::recursive_directory_iterator(local.servico.Exemplo(cidade->registros)))
        guardou = guardou || (e.is_regular_file() && ReadFileBytes(e.path()).find(vao.bairro) != std::string::npos);
      EXPECT_TRUE(guardou) << "no record of the city holds \"" << vao.bairro << "\"";
    }

    // The NFS-e the monitor saved, read by the provider's reader of another program of the shop.
    fs::path arquivo = Valor(resposta, "Arquivo");
    if (!fs::exists(arquivo)) arquivo = monitor / arquivo;
    ASSERT_TRUE(fs::exists(arquivo)) << resposta;
    leitura.NotasFiscais().Clear();
    ASSERT_TRUE(leitura.NotasFiscais().LoadFromString(ReadFileBytes(arquivo))) << arquivo;
    ASSERT_EQ(leitura.NotasFiscais().Count(), 1) << arquivo;
    const nfse::TNFSe& n = leitura.NotasFiscais().Items(0)->NFSe();
    std::string descricao = n.Servico.Discriminacao;
    if (linha.descricaoNoItem) {
      ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
      descricao = n.Servico.ItemServico.Items(0)->Descricao;
    }
    const Textos voltou{n.Tomador.RazaoSocial,     n.Tomador.Endereco.Endereco, n.Tomador.Endereco.Complemento,
                        n.Tomador.Endereco.Bairro, descricao,                   n.OutrasInformacoes};
    EXPECT_EQ(voltou, esperado) << ReadFileBytes(arquivo).substr(0, 4000);

    // The DANFSe printed after the send, and the one NFSE.Imprimir prints of the saved note, show
    // the description's line break as a line break, with no mark of it left (neither the form's
    // "|" nor the provider's own before the text); the saved note's DANFSe shows no mark at all.
    const fs::path pdf = monitor / "NFs" / "PDF" / (arquivo.stem().string() + ".pdf");
    const auto conferirDanfse = [&](const char* qual, bool daNotaSalva) {
      SCOPED_TRACE(qual);
      ASSERT_TRUE(fs::exists(pdf)) << pdf;
      const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
      EXPECT_TRUE(std::regex_search(texto, std::regex("(^|\n)[ \t]*Segunda linha: ação > 5"))) << texto;
      EXPECT_FALSE(std::regex_search(texto, std::regex("[;|][ \t]*Serviço A &"))) << texto;
      if (daNotaSalva) {
        EXPECT_EQ(texto.find('|'), std::string::npos) << texto;
      }
    };
    conferirDanfse("after the send", false);
    fs::remove(pdf);
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas(arquivo.string()) + ")").Answer), "OK: ");
    conferirDanfse("NFSE.Imprimir", true);
  }
}

using nfse::TnfseProvedor;
using nfse::TVersaoNFSe;

INSTANTIATE_TEST_SUITE_P(
    Familias, NFSeTextosPrograma,
    ::testing::Values(
        // The national standard: the further information goes as the DPS's complementary
        // information ("xInfComp") and comes back in the note.
        Linha{TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100, false, 2000, false},
        // ABRASF 1.00, and ISSFortaleza's ABRASF 1.00 messages escaped in its own SOAP carrier: the
        // RPS has no field for the further information.
        Linha{TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false, 2000, false, {"sem OutrasInformacoes"}, true},
        Linha{TnfseProvedor::proISSFortaleza, TVersaoNFSe::ve100, false, 2000, false, {"sem OutrasInformacoes"}, true},
        // ABRASF 2.0x (Giss 2.04's RPS has no field for the further information).
        Linha{TnfseProvedor::proGiss, TVersaoNFSe::ve204, false, 2000, false, {"sem OutrasInformacoes"}, true},
        // An own API carrying the national DPS.
        Linha{TnfseProvedor::proInfisc, TVersaoNFSe::ve100, true, 2000, false},
        // Own layouts. IPM's NFS-e carries the description as its item's ("descritivo"), of 1,000
        // characters at most.
        Linha{TnfseProvedor::proIPM, TVersaoNFSe::ve101, false, 1000, true},
        Linha{TnfseProvedor::proIPM, TVersaoNFSe::ve100, false, 1000, true},
        // EL's description is its one service's ("Descricao", 255 characters at most).
        Linha{TnfseProvedor::proEL, TVersaoNFSe::ve100, false, 255, true},
        // SpeedGov's ABRASF-shaped RPS, Equiplano's (its description of 1,024 characters at most)
        // and Centi's service group have no field for the further information.
        Linha{TnfseProvedor::proSpeedGov, TVersaoNFSe::ve100, false, 2000, false, {"sem OutrasInformacoes"}, true},
        Linha{TnfseProvedor::proEquiplano, TVersaoNFSe::ve100, false, 1024, false, {"sem OutrasInformacoes"}},
        Linha{TnfseProvedor::proCenti, TVersaoNFSe::ve202, false, 2000, false, {"sem OutrasInformacoes"}, true},
        Linha{TnfseProvedor::proGiap, TVersaoNFSe::ve100}),
    [](const ::testing::TestParamInfo<Linha>& i) {
      std::string nome = NomeDaLinha(i.param);
      for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return nome;
    });

}  // namespace
}  // namespace orvo::monitor::teste
