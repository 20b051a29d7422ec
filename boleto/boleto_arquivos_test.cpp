// boleto/boleto_arquivos_test.cpp — the component's remittance and return entry points: the checks
// before a bank writes or reads its records, the folder and file name, the line ends and code page
// of a remittance, and how a return file is recognised (layout, bank, UTF-8 re-decoding).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_filesio.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

// A bank whose records are small fixed texts, so the component's part can be seen.
class TBancoComRegistros : public TOrvoBancoClass {
 public:
  TBancoComRegistros(TOrvoBanco& owner, int numero) : TOrvoBancoClass(owner) {
    fpNumero = numero;
    fpNome = "BANCO " + std::to_string(numero);
    fpTamanhoConta = 7;
  }
  void GerarRegistroHeader400(int n, rtl::TStringList& r) override { r.Add("01REMESSA " + std::to_string(n) + " Ação"); }
  void GerarRegistroTransacao400(TOrvoTitulo& t, rtl::TStringList& r) override {
    r.Add("1" + t.NumeroDocumento + " " + t.Sacado().NomeSacado);
  }
  void GerarRegistroTrailler400(rtl::TStringList& r) override { r.Add("9" + std::to_string(r.Count() + 1)); }
  std::string GerarRegistroHeader240(int n) override { return "0ARQUIVO " + std::to_string(n) + "\r\n1LOTE"; }
  std::string GerarRegistroTransacao240(TOrvoTitulo& t) override { return "3P" + t.NumeroDocumento + "\r\n3Q€"; }
  std::string GerarRegistroTrailler240(rtl::TStringList& r) override { return "9TRAILER " + std::to_string(r.Count()); }
  std::string CalcularNomeArquivoRemessa() override { return foundation::PastaComBarra(Boleto().DirArqRemessa) + "CB0101.REM"; }
  // Each detail line (after the header, before the trailer) becomes a title; the line is kept as
  // the bank received it.
  void LerRetorno400(rtl::TStringList& linhas) override { Ler(linhas); }
  void LerRetorno240(rtl::TStringList& linhas) override { Ler(linhas); }

 private:
  void Ler(rtl::TStringList& linhas) {
    for (int i = 1; i + 1 < linhas.Count(); ++i) Boleto().CriarTituloNaLista()->TextoLivre = linhas[i];
  }
};

// A bank that writes only some of the records of a file: the header, the detail and the trailer
// that `escreve` names ("H", "D", "T"); the others are the base's, which write nothing.
class TBancoIncompleto : public TOrvoBancoClass {
 public:
  TBancoIncompleto(TOrvoBanco& owner, std::string escreve) : TOrvoBancoClass(owner), FEscreve(std::move(escreve)) {
    fpNumero = 999;
    fpNome = "INCOMPLETO";
  }
  void GerarRegistroHeader400(int n, rtl::TStringList& r) override {
    if (Escreve('H')) r.Add("0" + std::to_string(n));
  }
  void GerarRegistroTransacao400(TOrvoTitulo& t, rtl::TStringList& r) override {
    if (Escreve('D')) r.Add("1" + t.NumeroDocumento);
  }
  void GerarRegistroTrailler400(rtl::TStringList& r) override {
    if (Escreve('T')) r.Add("9");
  }
  std::string GerarRegistroHeader240(int n) override { return Escreve('H') ? "0" + std::to_string(n) : ""; }
  std::string GerarRegistroTransacao240(TOrvoTitulo& t) override { return Escreve('D') ? "3P" + t.NumeroDocumento : ""; }
  std::string GerarRegistroTrailler240(rtl::TStringList&) override { return Escreve('T') ? "9" : ""; }

 private:
  bool Escreve(char registro) const { return FEscreve.find(registro) != std::string::npos; }
  std::string FEscreve;
};

foundation::TRegistroDeDrivers<FabricaBanco>& BancosComRegistros() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("bancos com registros");
  static const bool pronto = [] {
    for (const auto& [tipo, numero] : {std::pair{cobBradesco, 237}, std::pair{cobItau, 341}, std::pair{cobBancoInter, 77},
                                       std::pair{cobBancoPine, 643}})
      registro.Registrar(NomeTipoCobranca(tipo), [numero](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
        return std::make_unique<TBancoComRegistros>(owner, numero);
      });
    for (const auto& [tipo, escreve] : {std::pair{cobBancoCora, "HT"}, std::pair{cobBancoAsaas, "DT"},
                                        std::pair{cobBancoVortx, "HD"}, std::pair{cobBancoSofisa, "HDT"}})
      registro.Registrar(NomeTipoCobranca(tipo), [escreve](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
        return std::make_unique<TBancoIncompleto>(owner, escreve);
      });
    return true;
  }();
  (void)pronto;
  return registro;
}

void PreencherCedente(TOrvoBoleto& boleto) {
  boleto.Cedente().Nome = "Loja Exemplo";
  boleto.Cedente().SetAgencia("1234");
  boleto.Cedente().AgenciaDigito = "5";
  boleto.Cedente().SetConta("12345");
  boleto.Cedente().ContaDigito = "6";
}

std::string LerBytes(const std::filesystem::path& arquivo) { return orvo::testing::ReadFileBytes(arquivo); }

void GravarBytes(const std::filesystem::path& arquivo, const std::string& bytes) {
  std::ofstream(arquivo, std::ios::binary) << bytes;
}

// A CNAB 400 line: the text from position 1, the bank at 77-79, blanks up to 400 characters.
std::string Linha400(const std::string& inicio, const std::string& banco = "237") {
  std::string linha = inicio + std::string(400, ' ');
  linha.replace(76, 3, banco);
  return linha.substr(0, 400);
}

// A CNAB 240 line of the bank with the character at position 143.
std::string Linha240(char posicao143, const std::string& banco = "237") {
  std::string linha = banco + std::string(237, ' ');
  linha[142] = posicao143;
  return linha;
}

TEST(Remessa, Cnab400LinesInWindows1252EachEndedByCrLf) {
  orvo::testing::TempDir pasta;
  for (const bool semAcentos : {false, true}) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    PreencherCedente(boleto);
    boleto.DirArqRemessa = (pasta / "remessas" / (semAcentos ? "fevereiro" : "janeiro")).string();
    boleto.NomeArqRemessa = "REM001.TXT";
    boleto.RemoveAcentosArqRemessa = semAcentos;
    for (const char* numero : {"101", "102"}) {
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      t.NumeroDocumento = numero;
      t.Sacado().NomeSacado = "João Ñandú";
    }
    const std::string nome = boleto.GerarRemessa(7);
    EXPECT_EQ(nome, boleto.DirArqRemessa + "/REM001.TXT");
    const std::string esperado =
        semAcentos ? "01REMESSA 7 Acao\r\n1101 Joao Nandu\r\n1102 Joao Nandu\r\n94\r\n"
                   : "01REMESSA 7 A\xE7\xE3o\r\n1101 Jo\xE3o \xD1" "and\xFA\r\n1102 Jo\xE3o \xD1" "and\xFA\r\n94\r\n";
    EXPECT_EQ(LerBytes(nome), esperado) << (semAcentos ? "without accents" : "Windows-1252");
  }
}

// A caller that takes the records to free them later gets the file's lines as they were made,
// and the same file.
TEST(Remessa, RecordsHandedToTheCallerWithTheSameFile) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  PreencherCedente(boleto);
  boleto.DirArqRemessa = pasta.path().string();
  for (const char* numero : {"101", "102"}) {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.NumeroDocumento = numero;
    t.Sacado().NomeSacado = "João Ñandú";
  }
  boleto.NomeArqRemessa = "SEM.TXT";
  const std::string sem_lista = LerBytes(boleto.GerarRemessa(7));
  boleto.NomeArqRemessa = "COM.TXT";
  orvo::rtl::TStringList registros;
  EXPECT_EQ(LerBytes(boleto.GerarRemessa(7, &registros)), sem_lista);
  EXPECT_EQ(registros.Text(), "01REMESSA 7 Ação\r\n1101 João Ñandú\r\n1102 João Ñandú\r\n94\r\n");
}

// What a record holds outside Windows-1252 (a letter of another alphabet, a symbol, a byte that is
// no UTF-8) is written as "?", the rest as its Windows-1252 byte, with accents kept or removed; a
// file of plain ASCII goes as it is.
TEST(Remessa, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Caso {
    const char* nome;
    const char* com_acentos;
    const char* sem_acentos;
  };
  const Caso casos[] = {
      {"Joao Silva", "Joao Silva", "Joao Silva"},
      {"Łódź Straße", "?\xF3" "d? Stra\xDF" "e", "?od? StraBe"},
      {"€ 5 “aspas”", "\x80 5 \x93" "aspas\x94", "  5  aspas "},
      {"emoji 😀 fim", "emoji ? fim", "emoji ? fim"},
      {"corte \xC3", "corte ?", "corte ?"},
      {"solto \xA9\xFF x", "solto ?? x", "solto ?? x"},
      {"longo \xC0\xAF x", "longo ?? x", "longo ?? x"},
  };
  for (const Caso& caso : casos) {
    for (const bool sem_acentos : {false, true}) {
      // (the records of this bank: the remittance's number, the title's document number, a "9")
      for (const TOrvoLayoutRemessa layout : {c400, c240}) {
        TOrvoBoleto boleto(&BancosComRegistros());
        boleto.Banco().SetTipoCobranca(cobBancoSofisa);
        PreencherCedente(boleto);
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = "R.TXT";
        boleto.RemoveAcentosArqRemessa = sem_acentos;
        TOrvoTitulo& t = *boleto.CriarTituloNaLista();
        t.NumeroDocumento = caso.nome;
        std::string bytes;
        boleto.GerarRemessaStream(3, bytes);
        const std::string esperado = sem_acentos ? caso.sem_acentos : caso.com_acentos;
        EXPECT_EQ(bytes, (layout == c400 ? "03\r\n1" : "03\r\n3P") + esperado + "\r\n9\r\n")
            << caso.nome << (sem_acentos ? ", accents removed" : ", accents kept") << (layout == c400 ? ", CNAB 400" : ", CNAB 240");
      }
    }
  }
}

TEST(Remessa, Cnab240RecordTextsWithSeveralLines) {
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  PreencherCedente(boleto);
  boleto.LayoutRemessa = c240;
  boleto.NomeArqRemessa = "R.TXT";
  boleto.CriarTituloNaLista()->NumeroDocumento = "7";
  std::string bytes;
  boleto.GerarRemessaStream(3, bytes);
  // the euro sign is in Windows-1252 (0x80); the trailer sees the four lines before it
  EXPECT_EQ(bytes, "0ARQUIVO 3\r\n1LOTE\r\n3P7\r\n3Q\x80\r\n9TRAILER 4\r\n");
}

// The file is written as its records are turned into bytes, piece by piece: a remittance much
// larger than one piece, its records of plain ASCII and accented ones mixed, holds in the file
// exactly the text the remittance gives in memory, in both layouts, with accents kept or removed.
TEST(Remessa, TheFileHoldsTheTextOfTheRemittanceWhateverItsSize) {
  orvo::testing::TempDir pasta;
  for (const TOrvoLayoutRemessa layout : {c400, c240}) {
    for (const bool sem_acentos : {false, true}) {
      SCOPED_TRACE(std::string(layout == c400 ? "CNAB 400" : "CNAB 240") + (sem_acentos ? ", accents removed" : ""));
      TOrvoBoleto boleto(&BancosComRegistros());
      boleto.Banco().SetTipoCobranca(cobBradesco);
      PreencherCedente(boleto);
      boleto.LayoutRemessa = layout;
      boleto.RemoveAcentosArqRemessa = sem_acentos;
      boleto.DirArqRemessa = (pasta / (std::string(layout == c400 ? "400" : "240") + (sem_acentos ? "s" : "c"))).string();
      boleto.NomeArqRemessa = "GRANDE.REM";
      for (int i = 0; i < 3000; ++i)
        boleto.CriarTituloNaLista()->NumeroDocumento =
            std::to_string(i) + (i % 7 == 0 ? " Conceição " : " Conceicao ") + std::string(200, 'x');
      std::string texto;
      boleto.GerarRemessaStream(9, texto);
      ASSERT_GT(texto.size(), 600'000u);
      const std::string nome = boleto.GerarRemessa(9);
      EXPECT_EQ(LerBytes(nome), texto);
    }
  }
}

TEST(Remessa, NameStaysInTheFolderAndInterUsesTheBanksName) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  PreencherCedente(boleto);
  boleto.CriarTituloNaLista()->NumeroDocumento = "1";
  boleto.DirArqRemessa = (pasta / "rem").string();
  boleto.NomeArqRemessa = "../../fora/REM.TXT";
  const std::string nome = boleto.GerarRemessa(1);
  EXPECT_EQ(std::filesystem::path(nome).parent_path(), pasta / "rem") << nome;
  EXPECT_TRUE(std::filesystem::exists(nome));
  EXPECT_FALSE(std::filesystem::exists(pasta / "fora"));

  // Inter names its own file and leaves the given name as it was, for the next bank's file.
  boleto.Banco().SetTipoCobranca(cobBancoInter);
  boleto.NomeArqRemessa = "DADO.TXT";
  EXPECT_EQ(boleto.GerarRemessa(42), (pasta / "rem" / "CB0101.REM").string());
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.NomeArqRemessa, "DADO.TXT");
  boleto.Banco().SetTipoCobranca(cobBradesco);
  EXPECT_EQ(boleto.GerarRemessa(43), (pasta / "rem" / "DADO.TXT").string());
}

// No remittance replaces a file already there, whoever named it: the given name, a bank's name
// from the remittance number, a name any bank computes. The file there keeps its bytes.
TEST(Remessa, NeverReplacesAFileAlreadyThere) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  PreencherCedente(boleto);
  boleto.CriarTituloNaLista()->NumeroDocumento = "1";
  boleto.DirArqRemessa = pasta.path().string();
  struct Caso {
    TOrvoTipoCobranca tipo;
    const char* dado;
    const char* nome;
  };
  for (const Caso& caso : {Caso{cobBradesco, "REM.TXT", "REM.TXT"}, Caso{cobBancoInter, "", "CB0101.REM"},
                           Caso{cobBradesco, "SEM_EXTENSAO", "SEM_EXTENSAO"}}) {
    boleto.Banco().SetTipoCobranca(caso.tipo);
    boleto.NomeArqRemessa = caso.dado;
    const std::filesystem::path primeiro = pasta / caso.nome;
    const std::string extensao = primeiro.extension().string();
    const std::string raiz = primeiro.string().substr(0, primeiro.string().size() - extensao.size());
    EXPECT_EQ(boleto.GerarRemessa(5), primeiro.string());
    orvo::testing::WriteFileBytes(primeiro, "enviado ao banco");
    EXPECT_EQ(boleto.GerarRemessa(5), raiz + "_2" + extensao);
    EXPECT_EQ(boleto.GerarRemessa(5), raiz + "_3" + extensao);
    EXPECT_EQ(LerBytes(primeiro.string()), "enviado ao banco") << caso.nome;
    std::string bytes;
    EXPECT_EQ(boleto.GerarRemessaStream(5, bytes), raiz + "_4" + extensao);
  }
}

// Two remittances of the same name made at the same moment (two terminals on one folder) are two
// files: a name is given only to a file written whole, by a link that fails when the name is
// taken, so the one written later never lands on the other (it did, when the name was free at the
// check and taken by the time the file was renamed in).
TEST(Remessa, TwoMadeAtOnceUnderOneNameAreTwoFiles) {
  orvo::testing::TempDir pasta;
  constexpr int kRodadas = 6;
  constexpr int kTitulos = 3000;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    std::vector<std::unique_ptr<TOrvoBoleto>> boletos;
    for (int b = 0; b < 2; ++b) {
      auto boleto = std::make_unique<TOrvoBoleto>(&BancosComRegistros());
      PreencherCedente(*boleto);
      boleto->Banco().SetTipoCobranca(cobBradesco);
      boleto->DirArqRemessa = pasta.path().string();
      boleto->NomeArqRemessa = "R" + std::to_string(rodada) + ".REM";
      for (int i = 0; i < kTitulos; ++i)
        boleto->CriarTituloNaLista()->NumeroDocumento = std::string(1, static_cast<char>('A' + b)) + std::to_string(i);
      boletos.push_back(std::move(boleto));
    }
    std::string nomes[2];
    std::vector<std::thread> fios;
    for (int b = 0; b < 2; ++b) fios.emplace_back([&, b] { nomes[b] = boletos[b]->GerarRemessa(1); });
    for (std::thread& f : fios) f.join();
    ASSERT_NE(nomes[0], nomes[1]) << rodada;
    for (int b = 0; b < 2; ++b)
      EXPECT_NE(LerBytes(nomes[b]).find("\r\n1" + std::string(1, static_cast<char>('A' + b)) + "0 "),
                std::string::npos)
          << nomes[b] << " holds the other remittance";
  }
}

// A remittance killed while it is written (here by the disk's size limit, which ends the process
// as a kill would) leaves no file under its name: an empty or half file there could be sent to the
// bank. The next remittance removes what the killed one left and takes the name.
TEST(Remessa, KilledWhileWrittenLeavesNoFileUnderItsName) {
  // (the child is this process forked: it writes into the folder the test looks at)
  GTEST_FLAG_SET(death_test_style, "fast");
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  PreencherCedente(boleto);
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.DirArqRemessa = pasta.path().string();
  boleto.NomeArqRemessa = "R.REM";
  for (int i = 0; i < 20; ++i) boleto.CriarTituloNaLista()->NumeroDocumento = std::to_string(i);
  EXPECT_EXIT(
      {
        struct rlimit menor {};
        ::getrlimit(RLIMIT_FSIZE, &menor);
        menor.rlim_cur = 60;
        ::setrlimit(RLIMIT_FSIZE, &menor);
        ::signal(SIGXFSZ, SIG_DFL);
        boleto.GerarRemessa(1);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  std::vector<std::string> deixados;
  for (const auto& e : std::filesystem::directory_iterator(pasta.path())) deixados.push_back(e.path().filename().string());
  ASSERT_EQ(deixados.size(), 1u);
  EXPECT_NE(deixados[0], "R.REM");
  EXPECT_EQ(boleto.GerarRemessa(1), (pasta / "R.REM").string());
  std::string inteiro;
  boleto.GerarRemessaStream(1, inteiro);
  ASSERT_GT(inteiro.size(), 60u);
  EXPECT_EQ(LerBytes(pasta / "R.REM"), inteiro);
  std::vector<std::string> depois;
  for (const auto& e : std::filesystem::directory_iterator(pasta.path())) depois.push_back(e.path().filename().string());
  EXPECT_EQ(depois, std::vector<std::string>{"R.REM"});
}

// A remittance whose layout wrote no record for one of its titles (or no header, or no trailer)
// is refused naming what is missing, and no file is made: the bank would read fewer titles than
// were sent, or none.
TEST(Remessa, RefusedWhenALayoutWritesNoRecordForAStep) {
  struct Caso {
    TOrvoTipoCobranca tipo;
    const char* falta;
  };
  for (const TOrvoLayoutRemessa layout : {c400, c240}) {
    for (const Caso& caso : {Caso{cobBancoCora, "o registro de detalhe do título \"DOC2\""},
                             Caso{cobBancoAsaas, "o registro header"}, Caso{cobBancoVortx, "o registro trailer"}}) {
      orvo::testing::TempDir pasta;
      TOrvoBoleto boleto(&BancosComRegistros());
      boleto.Banco().SetTipoCobranca(caso.tipo);
      PreencherCedente(boleto);
      boleto.LayoutRemessa = layout;
      boleto.DirArqRemessa = pasta.path().string();
      boleto.NomeArqRemessa = "R.REM";
      boleto.CriarTituloNaLista()->NumeroDocumento = "DOC2";
      const std::string cnab = layout == c240 ? "240" : "400";
      EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }),
                "Remessa não gerada: o layout CNAB" + cnab + " do banco INCOMPLETO não escreveu " + caso.falta + ".");
      EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << cnab << " " << caso.falta;
    }
  }
}

TEST(Remessa, RefusedBeforeAnyFileOrFolder) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.DirArqRemessa = (pasta / "nova").string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Lista de Boletos está vazia");
  EXPECT_FALSE(std::filesystem::exists(pasta / "nova"));
  boleto.CriarTituloNaLista();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Nome do cedente não informado");
  PreencherCedente(boleto);
  boleto.DirArqRemessa = "";
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Diretório inválido:\r\n");

  // a bank without its own records writes nothing
  TOrvoBoleto semRegistros;
  PreencherCedente(semRegistros);
  semRegistros.CriarTituloNaLista();
  semRegistros.DirArqRemessa = pasta.path().string();
  semRegistros.NomeArqRemessa = "X.REM";
  EXPECT_NE(ExceptionMessage([&] { semRegistros.GerarRemessa(1); }).find("ainda não disponíveis"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pasta / "X.REM"));
}

TEST(Retorno, FileIsFoundInTheReturnFolderAndReadByTheBank) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.LayoutRemessa = c240;
  boleto.CriarTituloNaLista();  // an earlier list is emptied
  GravarBytes(pasta / "RET.TXT", Linha400("02RETORNO") + "\r\n" + Linha400("1DETALHE") + "\r\n" + Linha400("9") + "\r\n");
  boleto.DirArqRetorno = pasta.path().string();
  boleto.NomeArqRetorno = "RET.TXT";
  boleto.LerRetorno();
  EXPECT_EQ(boleto.LayoutRemessa, c400);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->TextoLivre, Linha400("1DETALHE"));
}

TEST(Retorno, FilesThatAreNoReturnAreRefused) {
  orvo::testing::TempDir pasta;
  const std::string arquivo = (pasta / "R.RET").string();
  const struct {
    const char* caso;
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"empty", "", "O Arquivo de Retorno (" + arquivo + ")\r\nestá vazio.\r\n Não há dados para processar"},
      {"a CNAB 240 remittance", Linha240('1') + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido."},
      {"a CNAB 400 remittance", Linha400("01REMESSA") + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido."},
      {"another length", std::string(300, 'x') + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado."},
      {"another bank", Linha400("02RETORNO", "341") + "\r\n", "Arquivo de retorno de banco diferente do Cedente"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    GravarBytes(arquivo, c.conteudo);
    boleto.NomeArqRetorno = arquivo;
    EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.Banco().TipoCobranca(), cobBradesco) << c.caso;
  }
  TOrvoBoleto boleto;
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), "NomeArqRetorno deve ser informado.");
  boleto.DirArqRetorno = pasta.path().string();
  boleto.NomeArqRetorno = "NAO.RET";
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), "Arquivo não encontrado:\r\n" + (pasta / "NAO.RET").string());
}

TEST(Retorno, AnotherBanksFileSwitchesTheBankWhenAsked) {
  const struct {
    const char* caso;
    std::string conteudo;
    TOrvoTipoCobranca banco;
  } casos[] = {
      {"the portfolio of the second line",
       Linha400("02RETORNO", "643") + "\r\n" + Linha400("1").replace(82, 3, "001") + "\r\n" + Linha400("9") + "\r\n",
       cobBancoPine},
      {"no detail: portfolio 0", Linha400("02RETORNO", "341") + "\r\n" + Linha400("9"), cobItau},
      {"CNAB 240 of 077", Linha240('2', "077").replace(7, 1, "0") + "\r\n" + Linha240(' ', "077").replace(7, 1, "9") + "\r\n",
       cobBancoInter},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    boleto.LeCedenteRetorno = true;
    boleto.LerRetorno(&c.conteudo);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), c.banco) << c.caso;
  }
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  // a portfolio that is no number cannot tell the layout
  boleto.LeCedenteRetorno = true;
  const std::string semCarteira = Linha400("02RETORNO", "643") + "\r\n" + Linha400("1") + "\r\n";
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&semCarteira); }),
            "Linha 2 do arquivo de retorno: carteira \"   \" nas posições 83 a 85 não é um número.");
  const std::string vazio;
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&vazio); }),
            "O Arquivo de Retorno (Stream de Retorno)\r\nestá vazio.\r\n Não há dados para processar");
}

// Saved as UTF-8, a line with accented names is longer than 400 bytes: the file is decoded and the
// bank gets 400 characters a line, one byte each, whether the header or only a detail has accents.
// A Windows-1252 file with accents is read as it is.
TEST(Retorno, Utf8FileIsDecodedToOneBytePerCharacter) {
  const std::string detalheAnsi = Linha400("1JO\xC3O DA CONCEI\xC7\xC3O");
  const std::string detalheUtf8 = "1JO\xC3\x83O DA CONCEI\xC3\x87\xC3\x83O" + detalheAnsi.substr(18);
  ASSERT_EQ(detalheUtf8.size(), 403u);
  const std::string cabecalhoAnsi = Linha400("02RETORNO LOJA S\xC3O JO\xC3O");
  const std::string cabecalhoUtf8 = "02RETORNO LOJA S\xC3\x83O JO\xC3\x83O" + cabecalhoAnsi.substr(23);
  ASSERT_EQ(cabecalhoUtf8.size(), 402u);
  const struct {
    const char* caso;
    std::string cabecalho, detalhe;
  } casos[] = {
      {"accents in the header", cabecalhoUtf8, detalheUtf8},
      {"accents in a detail only", Linha400("02RETORNO"), detalheUtf8},
      {"Windows-1252", cabecalhoAnsi, detalheAnsi},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    const std::string conteudo = c.cabecalho + "\r\n" + c.detalhe + "\r\n" + Linha400("9") + "\r\n";
    boleto.LerRetorno(&conteudo);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->TextoLivre, detalheAnsi) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::boleto
