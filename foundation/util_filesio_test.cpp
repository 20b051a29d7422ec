#include "foundation/util_filesio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/base.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/conta_sem_privilegios.h"
#include "tests/support/test_support.h"

using namespace orvo::foundation;
using orvo::rtl::TStringList;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const TStringList& l) { return std::vector<std::string>(l.begin(), l.end()); }

void SetMTime(const fs::path& p, int secondsAgo) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

}  // namespace

TEST(Pastas, BarraNoFimENomes) {
  EXPECT_EQ(PastaComBarra("/tmp"), "/tmp/");
  EXPECT_EQ(PastaComBarra(" /tmp/ "), "/tmp/");
  EXPECT_EQ(PastaComBarra(""), "");
  EXPECT_EQ(PastaSemBarra("/tmp/\\/"), "/tmp");
  EXPECT_EQ(PastaSemBarra("C:\\temp\\/"), "C:\\temp");
  std::string dir = PastaDoPrograma();
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::is_directory(dir));

  struct {
    const char* arquivo;
    const char* pasta;
    const char* nome;
    const char* ext;
  } cases[] = {
      {"/docs/nota.xml", "/docs/", "nota", ".xml"},
      {"nota", "", "nota", ""},
      {"/a.b/c", "/a.b/", "c", ""},
      {"/x/x.ab.a", "/x/", "x.ab", ".a"},
      {"/x/.oculto", "/x/", "", ".oculto"},
  };
  for (const auto& c : cases) {
    std::string pasta, nome, ext;
    SepararCaminhoDoArquivo(c.arquivo, pasta, nome, ext);
    EXPECT_EQ(pasta, c.pasta) << c.arquivo;
    EXPECT_EQ(nome, c.nome) << c.arquivo;
    EXPECT_EQ(ext, c.ext) << c.arquivo;
  }
  EXPECT_EQ(MontarNomeDeArquivo("/docs", "nota", "", ".xml"), "/docs/nota.xml");
  EXPECT_EQ(MontarNomeDeArquivo("/docs", "nota", "/x/y.txt", ".xml"), "/x/y.txt");
  EXPECT_EQ(MontarNomeDeArquivo("/docs/", "nota", " recibo ", ".xml"), "/docs/recibo.xml");
}

// Names made from outside data never leave their folder; ordinary names pass unchanged.
TEST(NomeArquivoSeguro, KeepsOrdinaryNamesAndStaysInTheFolder) {
  struct {
    const char* nome;
    const char* esperado;
  } casos[] = {
      {"35261211222333000181550010000000011000000012", "35261211222333000181550010000000011000000012"},
      {"NFSe_2024-000123.v2", "NFSe_2024-000123.v2"},
      {"../../etc/cron.d/x", "etccron.dx"},
      {"..\\..\\boot.ini", "boot.ini"},
      {".oculto", "oculto"},
      {"a..b", "a.b"},
      {"nota 12/2024", "nota122024"},
      {"ação", "ao"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(NomeArquivoSeguro(c.nome), c.esperado) << c.nome;
}

TEST(ListarArquivosDaMascara, MixedCaseMaskSortedByDateAndName) {
  TempDir dir;
  WriteFileBytes(dir / "b.xml", "b");
  WriteFileBytes(dir / "a.XML", "a");
  WriteFileBytes(dir / "c.txt", "c");
  fs::create_directory(dir / "sub.Xml");
  SetMTime(dir / "b.xml", 300);
  SetMTime(dir / "sub.Xml", 200);
  SetMTime(dir / "a.XML", 100);
  const std::string mask = (dir.path() / "*.xMl").string();
  const std::string p = dir.path().string() + "/";

  TStringList l;
  ListarArquivosDaMascara(mask, l, true, OrdenacaoArquivos::PorData, DirecaoOrdenacao::Crescente);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{p + "b.xml", p + "sub.Xml", p + "a.XML"}));
  ListarArquivosDaMascara(mask, l, false, OrdenacaoArquivos::PorNome, DirecaoOrdenacao::Decrescente);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"sub.Xml", "b.xml", "a.XML"}));
  ListarArquivosDaMascara((dir.path() / "*.*").string(), l, false, OrdenacaoArquivos::PorNome);
  EXPECT_EQ(l.Count(), 4);
  EXPECT_TRUE(ExisteArquivoNaMascara((dir.path() / "?.TXT").string()));
  EXPECT_FALSE(ExisteArquivoNaMascara((dir.path() / "*.pdf").string()));
}

// Several masks of one folder are matched against one listing of it, as ListarArquivosDaMascara
// matches them; another folder is listed on its own. What changes in the folder after its
// listing does not reach the later masks: the listings serve one run of steps.
TEST(TListagensDePastas, MasksOfAFolderAreMatchedAgainstItsOneListing) {
  TempDir dir;
  fs::create_directory(dir / "logs");
  for (const char* nome : {"ENTNFE.TXT.processando", "entnfe_2.txt.PROCESSANDO", "ENTNFE_3.TXT.respondido",
                           "SAINFE.tmp.tmp42-1", "Vestrel_DFe.ini.tmp7", "outro.txt"})
    WriteFileBytes(dir / nome, "x");
  WriteFileBytes(dir / "logs" / "LOG.TXT.ajuste", "x");
  const std::string p = dir.path().string() + "/";
  TListagensDePastas listagens;
  TStringList l;
  listagens.Listar(p + "*.processando", l, false);
  // (a file made after the folder's listing)
  WriteFileBytes(dir / "ENTNFE_9.TXT.respondido", "x");
  struct Caso {
    std::string mascara;
    bool com_pasta;
    std::vector<std::string> esperados;
  };
  const Caso casos[] = {
      {p + "*.processando", false, {"ENTNFE.TXT.processando", "entnfe_2.txt.PROCESSANDO"}},
      {p + "*.respondido", false, {"ENTNFE_3.TXT.respondido"}},
      {p + "SAINFE*.tmp.tmp*", true, {p + "SAINFE.tmp.tmp42-1"}},
      {p + "Vestrel_DFe.ini.tmp*", true, {p + "Vestrel_DFe.ini.tmp7"}},
      {p + "*.pdf", false, {}},
      {p + "logs/LOG.TXT.ajuste", true, {p + "logs/LOG.TXT.ajuste"}},
  };
  for (const Caso& c : casos) {
    l.Add("de antes");
    listagens.Listar(c.mascara, l, c.com_pasta);
    std::vector<std::string> obtidos = Lines(l);
    std::sort(obtidos.begin(), obtidos.end());
    EXPECT_EQ(obtidos, c.esperados) << c.mascara;
  }
  // A new set of listings reads the folder again.
  TListagensDePastas outras;
  outras.Listar(p + "*.respondido", l, false);
  std::vector<std::string> obtidos = Lines(l);
  std::sort(obtidos.begin(), obtidos.end());
  EXPECT_EQ(obtidos, (std::vector<std::string>{"ENTNFE_3.TXT.respondido", "ENTNFE_9.TXT.respondido"}));
}

// A folder of another account is listed as any reader lists it: the system refuses to leave
// its access time alone for a user who does not own it, and the listing then opens it as usual.
// Only a user without root meets that refusal, so the listings are made by one; its own folder
// is listed with the access time left alone.
TEST(NomesNaPasta, AFolderOfAnotherAccountIsListedAsAnyReaderListsIt) {
  TempDir alheia;
  for (const char* nome : {"ENTNFE.TXT", "b.xml", ".oculto"}) WriteFileBytes(alheia / nome, "x");
  fs::create_directory(alheia / "sub");
  fs::permissions(alheia.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  // What any reader finds in the system's root folder, which is root's.
  std::vector<std::string> raiz;
  for (const auto& e : fs::directory_iterator("/")) raiz.push_back(e.path().filename().string());
  std::sort(raiz.begin(), raiz.end());
  const auto ordenados = [](std::vector<std::string> nomes) {
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  };
  orvo::testing::ComoUsuarioSemPrivilegios([&] {
    if (::geteuid() == 0) {
      ADD_FAILURE() << "still root";
      return;
    }
    EXPECT_EQ(ordenados(NomesNaPasta(alheia.path().string())),
              (std::vector<std::string>{".oculto", "ENTNFE.TXT", "b.xml", "sub"}));
    EXPECT_EQ(ordenados(NomesNaPasta("/")), raiz);
    TempDir propria;
    WriteFileBytes(propria / "ENTNFE.TXT", "x");
    EXPECT_EQ(NomesNaPasta(propria.path().string()), std::vector<std::string>{"ENTNFE.TXT"});
  });
}

TEST(ApagarArquivos, MaskAndWait) {
  TempDir dir;
  WriteFileBytes(dir / "x1.tmp", "");
  WriteFileBytes(dir / "x2.TMP", "");
  WriteFileBytes(dir / "fica.xml", "");
  ApagarArquivosDaMascara((dir.path() / "*.tmp").string(), true);
  EXPECT_FALSE(fs::exists(dir / "x1.tmp"));
  EXPECT_FALSE(fs::exists(dir / "x2.TMP"));
  EXPECT_TRUE(fs::exists(dir / "fica.xml"));

  // A folder matching the mask cannot be deleted as a file: the refusal names its cause.
  fs::create_directory(dir / "pasta.tmp");
  EXPECT_EQ(ExceptionMessage([&] { ApagarArquivosDaMascara((dir.path() / "*.tmp").string(), true); }),
            "Erro ao apagar: " + (dir.path() / "pasta.tmp").string() + " (o caminho é uma pasta)");
  ApagarArquivosDaMascara((dir.path() / "*.tmp").string(), false);

  ApagarArquivoComEspera("", 100);
  ApagarArquivoComEspera((dir.path() / "nao-existe.xml").string(), 100);
  ApagarArquivoComEspera((dir.path() / "fica.xml").string(), 100);
  EXPECT_FALSE(fs::exists(dir / "fica.xml"));
}

TEST(ApagarArquivoComEspera, FileThatDisappearsMeanwhileAndFileThatStays) {
  TempDir dir;
  // Another program takes the file away while we try: that counts as deleted.
  const fs::path someFile = dir / "some.xml";
  WriteFileBytes(someFile, "x");
  std::thread other([&] { fs::remove(someFile); });
  ApagarArquivoComEspera(someFile.string(), 500);
  other.join();
  EXPECT_FALSE(fs::exists(someFile));

  // A name that cannot be unlinked (a folder, which even root cannot unlink) is still
  // there when the time runs out.
  const fs::path stays = dir / "preso.xml";
  fs::create_directory(stays);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ExceptionMessage([&] { ApagarArquivoComEspera(stays.string(), 250); }),
            "Erro ao apagar: " + stays.string() + " (o caminho é uma pasta)");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST(CopiarArquivo, OverwritesUnlessToldToFail) {
  TempDir dir;
  WriteFileBytes(dir / "a", "novo");
  WriteFileBytes(dir / "b", "antigo");
  EXPECT_FALSE(CopiarArquivo((dir / "a").string(), (dir / "b").string(), true));
  EXPECT_EQ(ReadFileBytes(dir / "b"), "antigo");
  EXPECT_TRUE(CopiarArquivo((dir / "a").string(), (dir / "b").string(), false));
  EXPECT_EQ(ReadFileBytes(dir / "b"), "novo");
  EXPECT_FALSE(CopiarArquivo((dir / "falta").string(), (dir / "c").string(), false));
}

// Where a send of an RPS is saved, by what the folder already holds: the RPS's own name unless that
// file holds an issued note's RPS (marked), then the first "-reenvio-N" beside it not so marked.
TEST(NomeDoRpsReenviado, TakesTheOwnNameUnlessAnIssuedNotesRpsHoldsIt) {
  struct Caso {
    const char* oque;
    std::vector<std::pair<const char*, bool>> existentes;  // name, marked as issued
    const char* nome;
    const char* esperado;
  };
  const Caso casos[] = {
      {"nothing there", {}, "701-rps.xml", "701-rps.xml"},
      {"a send never issued", {{"701-rps.xml", false}}, "701-rps.xml", "701-rps.xml"},
      {"an issued note's RPS", {{"701-rps.xml", true}}, "701-rps.xml", "701-reenvio-2-rps.xml"},
      {"an earlier refused resend", {{"701-rps.xml", true}, {"701-reenvio-2-rps.xml", false}}, "701-rps.xml",
       "701-reenvio-2-rps.xml"},
      {"a resend issued too", {{"701-rps.xml", true}, {"701-reenvio-2-rps.xml", true}}, "701-rps.xml",
       "701-reenvio-3-rps.xml"},
      {"another format", {{"7011-rps.json", true}}, "7011-rps.json", "7011-reenvio-2-rps.json"},
      {"a name of the caller's", {{"nota.xml", true}}, "nota.xml", "nota-reenvio-2.xml"},
      {"another RPS's issued file", {{"702-rps.xml", true}}, "701-rps.xml", "701-rps.xml"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oque);
    TempDir dir;
    for (const auto& [nome, marcado] : c.existentes) {
      WriteFileBytes(dir / nome, "<Rps/>");
      if (marcado) MarcarArquivoDeDocumentoEmitido((dir / nome).string());
    }
    EXPECT_EQ(NomeDoRpsReenviado((dir / c.nome).string()), (dir / c.esperado).string());
    for (const auto& [nome, marcado] : c.existentes) EXPECT_EQ(ReadFileBytes(dir / nome), "<Rps/>") << nome;
  }
}

TEST(MarcarArquivoDeDocumentoEmitido, LeavesTheFileReadOnlyAndCreatesNothing) {
  TempDir dir;
  WriteFileBytes(dir / "701-rps.xml", "<Rps/>");
  EXPECT_FALSE(ArquivoDeDocumentoEmitido((dir / "701-rps.xml").string()));
  MarcarArquivoDeDocumentoEmitido((dir / "701-rps.xml").string());
  EXPECT_TRUE(ArquivoDeDocumentoEmitido((dir / "701-rps.xml").string()));
  EXPECT_EQ(fs::status(dir / "701-rps.xml").permissions() & fs::perms::owner_read, fs::perms::owner_read);
  EXPECT_EQ(ReadFileBytes(dir / "701-rps.xml"), "<Rps/>");
  // A missing file, an empty name or a folder: nothing marked, nothing made.
  MarcarArquivoDeDocumentoEmitido((dir / "falta-rps.xml").string());
  MarcarArquivoDeDocumentoEmitido("");
  EXPECT_FALSE(fs::exists(dir / "falta-rps.xml"));
  EXPECT_FALSE(ArquivoDeDocumentoEmitido((dir / "falta-rps.xml").string()));
  MarcarArquivoDeDocumentoEmitido(dir.path().string());
  EXPECT_FALSE(ArquivoDeDocumentoEmitido(dir.path().string()));
}

TEST(GravarDadosEmArquivo, AppendReplaceFoldersAndEmptyBytes) {
  TempDir dir;
  const std::string f = (dir / "sub" / "log.txt").string();
  EXPECT_THROW(GravarDadosEmArquivo(f, "x", true, false, true), orvo::rtl::EFCreateError);
  GravarDadosEmArquivo(f, "linha1", true, true, true);
  GravarDadosEmArquivo(f, "linha2", true, false, true);
  EXPECT_EQ(ReadFileBytes(f), "linha1\r\nlinha2\r\n");
  GravarDadosEmArquivo(f, "", false, false, true);  // empty bytes leave an existing file alone
  EXPECT_EQ(ReadFileBytes(f), "linha1\r\nlinha2\r\n");
  SobrescreverArquivo(f, "novo", false);
  EXPECT_EQ(ReadFileBytes(f), "novo");
  const std::string vazio = (dir / "vazio.txt").string();
  GravarDadosEmArquivo(vazio, "", false, false, false);
  EXPECT_TRUE(fs::exists(vazio));
  EXPECT_EQ(fs::file_size(vazio), 0u);
  GravarDadosEmArquivo("", "x", true, true, true);
}

TEST(GravarLinhaDeLog, ControlCharactersByNameAndNoFailures) {
  TempDir dir;
  const std::string f = (dir / "serial.log").string();
  GravarLinhaDeLog(f, "\x02" "A\x03", true);
  GravarLinhaDeLog(f, "\x02" "cru", false);
  EXPECT_EQ(ReadFileBytes(f), "[STX]A[ETX]\r\n\x02" "cru\r\n");
  GravarLinhaDeLog((dir / "falta" / "x.log").string(), "nada", true);  // swallowed
  GravarLinhaDeLog("", "nada", true);
  EXPECT_FALSE(fs::exists(dir / "falta"));

  EXPECT_EQ(MostrarCaracteresDeControle(std::string("\x00\x04\x0D\x0A\x11\x1D~\x7F\xC8 ", 10)),
            "[NUL][4][CR][LF][WAK][GS]~[127][200] ");
}

TEST(LerArquivos, WholeFileContentOrFileAndIni) {
  TempDir dir;
  const std::string f = (dir / "nota.txt").string();
  WriteFileBytes(f, "ação\r\nlinha");
  EXPECT_EQ(LerArquivoInteiro(f), "ação\r\nlinha");
  WriteFileBytes(dir / "ansi.txt", "a\xE7\xE3o");
  EXPECT_EQ(LerArquivoInteiro((dir / "ansi.txt").string()), "ação");
  EXPECT_EQ(ExceptionMessage([&] { LerArquivoInteiro((dir / "x.txt").string()); }),
            "Arquivo: " + (dir / "x.txt").string() + " não encontrado.");

  EXPECT_EQ(LerConteudoOuArquivo(f), "ação\r\nlinha\r\n");
  EXPECT_EQ(LerConteudoOuArquivo("<a>texto</a>"), "<a>texto</a>");
  EXPECT_EQ(LerConteudoOuArquivo((dir / "falta.txt").string()), "");

  orvo::rtl::TMemIniFile ini;
  CarregarIniDeArquivoOuTexto("[Geral]\r\nNome=Caf\\xE9\r\nCidade=São Paulo", ini);
  EXPECT_EQ(ini.ReadString("Geral", "Nome", ""), "Café");
  EXPECT_EQ(ini.ReadString("Geral", "Cidade", ""), "São Paulo");
  WriteFileBytes(dir / "conf.ini", "[Sec]\r\nChave=valor\r\n");
  CarregarIniDeArquivoOuTexto((dir / "conf.ini").string(), ini);
  EXPECT_EQ(ini.ReadString("Sec", "Chave", ""), "valor");
  EXPECT_FALSE(ini.SectionExists("Geral"));
  EXPECT_EQ(ExceptionMessage([&] { CarregarIniDeArquivoOuTexto("{\"json\":1}", ini); }), "String INI informada não é válida.");
  EXPECT_EQ(ExceptionMessage([&] { CarregarIniDeArquivoOuTexto((dir / "falta.ini").string(), ini); }),
            "Arquivo: " + (dir / "falta.ini").string() + " não encontrado.");
}

// A form whose writer stopped in the middle of a key ends with a line that is no key: refused naming
// its section and the line, given as text or as a file, never read with the key's default. Lines
// that are something (comments, blank lines, a key without a name, what stands before the first
// section and belongs to none) still read.
TEST(ArquivosIni, AFormCutInsideAKeyIsRefusedNamingTheSectionAndTheLine) {
  TempDir dir;
  const std::string arquivo = (dir / "form.ini").string();
  const struct {
    const char* nome;
    const char* texto;
    const char* erro;  // empty where the form reads
  } casos[] = {
      {"cut inside a key", "[ide]\r\nnNF=1\r\n[pag001]\r\ntPag=01\r\nv",
       "[pag001] \"v\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"cut inside a section's name", "[ide]\r\nnNF=1\r\n[emi", "[ide] \"[emi\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"the first such line, blanks around it dropped", "[ide]\r\n  nNF 1  \r\n[pag001]\r\ntPag=01\r\nv\r\n",
       "[ide] \"nNF 1\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"comments, blank lines and an empty name", "; topo\r\n[ide]\r\n\r\n;nNF\r\n=sem nome\r\nnNF=1\r\n", ""},
      {"a line before the first section", "lixo\r\n[ide]\r\nnNF=1", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    WriteFileBytes(arquivo, c.texto);
    for (const std::string& dado : {std::string(c.texto), arquivo}) {
      orvo::rtl::TMemIniFile ini;
      const std::string erro = ExceptionMessage([&] { CarregarIniDeArquivoOuTexto(dado, ini); });
      EXPECT_EQ(erro, c.erro) << dado;
      if (*c.erro == '\0') {
        EXPECT_EQ(ini.ReadString("ide", "nNF", ""), "1");
      }
    }
  }
}

// A form's file is read in its coding; one whose byte order mark says UTF-8 (or UTF-16) but whose
// bytes are not (a Windows-1252 file someone marked) is refused naming the line, never read with
// its accents turned into replacement characters.
TEST(ArquivosIni, AFileMarkedUtf8ThatIsNotIsRefusedNamingTheLine) {
  TempDir dir;
  const std::string arquivo = (dir / "nfe.ini").string();
  struct {
    const char* nome;
    std::string bytes;
    std::string razao;  // [Emitente] Razao read, or empty where the file is refused
    std::string erro;
  } casos[] = {
      {"UTF-8 marked", "\xEF\xBB\xBF[Emitente]\r\nRazao=Padaria São João\r\n", "Padaria São João", ""},
      {"UTF-8 unmarked", "[Emitente]\r\nRazao=Padaria São João\r\n", "Padaria São João", ""},
      {"Windows-1252 unmarked", "[Emitente]\r\nRazao=Padaria S\xE3o Jo\xE3o\r\n", "Padaria São João", ""},
      {"Windows-1252 marked UTF-8, LF lines", "\xEF\xBB\xBF[Emitente]\nCNPJ=1\nRazao=Padaria S\xE3o Jo\xE3o\n", "",
       ", linha 3: texto que não é UTF-8 num arquivo marcado como UTF-8"},
      {"a cut sequence after CR lines", "\xEF\xBB\xBF\r\r[Emitente] \xC3", "",
       ", linha 3: texto que não é UTF-8 num arquivo marcado como UTF-8"},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE[\0E\0]\0\r\0\n\0R\0=\0\x00\xD8", 18), "",
       ", linha 2: texto que não é UTF-16 num arquivo marcado como UTF-16"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    WriteFileBytes(arquivo, c.bytes);
    orvo::rtl::TMemIniFile ini;
    if (c.erro.empty()) {
      CarregarIniDeArquivoOuTexto(arquivo, ini);
      EXPECT_EQ(ini.ReadString("Emitente", "Razao", ""), c.razao);
    } else {
      EXPECT_EQ(ExceptionMessage([&] { CarregarIniDeArquivoOuTexto(arquivo, ini); }), "Arquivo " + arquivo + c.erro);
      EXPECT_EQ(ExceptionMessage([&] { LerTextoDoArquivoIni(arquivo); }), "Arquivo " + arquivo + c.erro);
    }
  }
}

TEST(Parece, ContentTests) {
  struct {
    const char* texto;
    bool xml, json, ini, pdf, nome;
  } cases[] = {
      {"<a/>", true, false, false, false, false},
      {" {\"a\":1} ", false, true, false, false, false},
      {"[1,2]", false, true, false, false, false},
      {"[S]\nk=v", false, false, true, false, false},
      {"x%PDF-1.4", false, false, false, true, true},
      {"/tmp/nota.xml", false, false, false, false, true},
      {"", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PareceXml(c.texto), c.xml) << c.texto;
    EXPECT_EQ(PareceJson(c.texto), c.json) << c.texto;
    EXPECT_EQ(PareceIni(c.texto), c.ini) << c.texto;
    EXPECT_EQ(PareceConteudoPdf(c.texto), c.pdf) << c.texto;
    EXPECT_EQ(PareceNomeDeArquivo(c.texto), c.nome) << c.texto;
  }
  EXPECT_TRUE(PareceJsonVetor("[1]"));
  EXPECT_FALSE(PareceJsonObjeto("[1]"));
  EXPECT_FALSE(PareceNomeDeArquivo(std::string(300, 'a')));
  EXPECT_TRUE(PareceNomeDeArquivo(std::string(254, 'a')));
  // Characters, not bytes: 200 accented letters are 400 bytes but still a short name.
  std::string acentos;
  for (int i = 0; i < 200; ++i) acentos += "é";
  EXPECT_TRUE(PareceNomeDeArquivo(acentos));
}

TEST(Versoes, PartsAndDifferences) {
  EXPECT_EQ(ParteDeVersaoComZeros(""), "000000000");
  EXPECT_EQ(ParteDeVersaoComZeros("12"), "000000012");
  EXPECT_EQ(ParteDeVersaoComZeros("12345678901"), "123456789");
  EXPECT_EQ(ParteDeVersaoComZeros(" 1a "), "1a");
  struct {
    const char* a;
    const char* b;
    double esperado;
  } cases[] = {
      {"1.10.0", "1.9.5", 9}, {"2.0", "2.0.1", -1}, {"1.0", "1.0", 0}, {" 1.0 ", "1.0", 0},
      {"2", "1.9", 9},        {"1.2.3", "1.3", -9},
  };
  for (const auto& c : cases) EXPECT_EQ(DiferencaDeVersao(c.a, c.b), c.esperado) << c.a << " x " << c.b;
  EXPECT_EQ(DiferencaDeVersao("1-2", "1-1", '-'), 1);
  EXPECT_EQ(VersaoDoArquivo("/bin/sh"), "");
}

TEST(ExecutarPrograma, ArgumentsGoAsTheyAreWithoutAShell) {
  TempDir dir;
  const std::string hostile = (dir.path() / "a b;touch injetado|$(echo x)&'\"*").string();
  ASSERT_TRUE(ExecutarPrograma("touch", {hostile}, true));
  EXPECT_TRUE(fs::exists(hostile));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
  EXPECT_FALSE(fs::exists("injetado"));

  const std::string later = (dir.path() / "depois").string();
  ASSERT_TRUE(ExecutarPrograma("/usr/bin/touch", {later}, false));
  for (int i = 0; i < 200 && !fs::exists(later); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(later));
  EXPECT_FALSE(ExecutarPrograma("programa-que-nao-existe-orvo", {}, true));
}

// A library or program another account could replace is neither loaded nor started.
TEST(ServicosDoHost, CodeOthersCouldReplaceIsNeitherLoadedNorRun) {
  orvo::testing::TempDir dir;
  const fs::path lib = dir / "libz.so", programa = dir / "touch", marca = dir / "rodou";
  fs::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", lib);
  fs::copy_file("/usr/bin/touch", programa);
  for (const bool gravavel : {true, false}) {
    const fs::perms modo = gravavel ? fs::perms::all : fs::perms::owner_all;
    fs::permissions(lib, modo);
    fs::permissions(programa, modo);
    void* fn = nullptr;
    void* mod = nullptr;
    EXPECT_EQ(CarregarFuncaoDeDllComModulo(lib.string(), "crc32", fn, mod), !gravavel);
    EXPECT_EQ(ExecutarPrograma(programa.string(), {marca.string()}, true), !gravavel);
    EXPECT_EQ(fs::exists(marca), !gravavel);
  }
}

TEST(ServicosDoHost, LibrariesErrorsEnvironmentAndDevices) {
  void* fn = reinterpret_cast<void*>(1);
  void* mod = nullptr;
  EXPECT_TRUE(CarregarFuncaoDeDllComModulo("libz.so.1", "crc32", fn, mod));
  EXPECT_NE(fn, nullptr);
  EXPECT_NE(mod, nullptr);
  EXPECT_FALSE(CarregarFuncaoDeDll("libz.so.1", "funcao_que_nao_existe", fn));
  EXPECT_EQ(fn, nullptr);
  EXPECT_FALSE(CarregarFuncaoDeDll("libnaoexiste.so", "f", fn));
  EXPECT_TRUE(LiberarDll(""));
  EXPECT_TRUE(LiberarDll("libnaoexiste.so"));

  EXPECT_EQ(CodigoDeErroHexa(5), "00000005");
  EXPECT_EQ(CodigoDeErroHexa(-1), "FFFFFFFF");
  errno = 2;
  EXPECT_EQ(CodigoDeErroHexa(), "00000002");

  EXPECT_TRUE(DefinirVariavelDeAmbiente("ORVO_TESTE_VAR", "valor com espaço", true));
  EXPECT_STREQ(std::getenv("ORVO_TESTE_VAR"), "valor com espaço");

  TempDir dir;
  EXPECT_TRUE(GravarBuffersDaUnidade(dir.path().string()));
  EXPECT_FALSE(GravarBuffersDaUnidade((dir.path() / "nada").string()));
  CarregarBlockInput();
  EXPECT_EQ(FuncaoBlockInput(), nullptr);
}

namespace orvo::foundation {
namespace {

// A number of a command's parameter reads with blanks around it; anything else is refused in
// Portuguese naming the parameter, never read as 0.
TEST(InteiroDoParametro, ReadsANumberAndRefusesAnythingElseNamingTheParameter) {
  EXPECT_EQ(InteiroDoParametro(" 26 ", "3 (ano)"), 26);
  EXPECT_EQ(InteiroDoParametro("-1", "x"), -1);
  EXPECT_EQ(Inteiro64DoParametro("9000000000", "4 (lote)"), 9000000000LL);
  const struct {
    const char* valor;
    const char* mensagem;
  } recusados[] = {
      {"abc", "Parâmetro 3 (ano)=\"abc\": não é um número inteiro"},
      {"", "Parâmetro 3 (ano)=\"\": não é um número inteiro"},
      {"12a", "Parâmetro 3 (ano)=\"12a\": não é um número inteiro"},
      {"1,5", "Parâmetro 3 (ano)=\"1,5\": não é um número inteiro"},
      {"99999999999", "Parâmetro 3 (ano)=\"99999999999\": não é um número inteiro"},
      // Only decimal digits: no other base, sign, exponent or script.
      {"0x1", "Parâmetro 3 (ano)=\"0x1\": não é um número inteiro"},
      {"$1A", "Parâmetro 3 (ano)=\"$1A\": não é um número inteiro"},
      {"+1", "Parâmetro 3 (ano)=\"+1\": não é um número inteiro"},
      {"-", "Parâmetro 3 (ano)=\"-\": não é um número inteiro"},
      {"--1", "Parâmetro 3 (ano)=\"--1\": não é um número inteiro"},
      {"1e3", "Parâmetro 3 (ano)=\"1e3\": não é um número inteiro"},
      {"1 2", "Parâmetro 3 (ano)=\"1 2\": não é um número inteiro"},
      {"\u0661", "Parâmetro 3 (ano)=\"\u0661\": não é um número inteiro"},
  };
  for (const auto& r : recusados) {
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { InteiroDoParametro(r.valor, "3 (ano)"); }), r.mensagem) << r.valor;
  }
  for (const char* valor : {"lote", "0x1", "+1", "1e3", "99999999999999999999"})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Inteiro64DoParametro(valor, "4 (lote)"); }),
              "Parâmetro 4 (lote)=\"" + std::string(valor) + "\": não é um número inteiro");
  EXPECT_EQ(Inteiro64DoParametro("-9000000000", "x"), -9000000000LL);
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { ErroDataDoIni("ide", "dEmi", "31/02/2024"); }),
            "[ide] dEmi=\"31/02/2024\": não é uma data válida");
}

}  // namespace
}  // namespace orvo::foundation
