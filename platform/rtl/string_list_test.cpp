#include "platform/rtl/string_list.h"

#include <gmock/gmock.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/rtl/exceptions.h"
#include "tests/support/conta_sem_privilegios.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

using namespace orvo::rtl;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string> Lines(const TStringList& list) { return {list.begin(), list.end()}; }

TStringList ListOf(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}

}  // namespace

TEST(TStringList, TextSplitsOnCrLfCrAndLf) {
  struct { const char* text; std::vector<std::string> lines; } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR are two breaks
      {"\r\n", {""}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << '"' << c.text << '"';
  }
}

TEST(TStringList, TextJoinsEachLineWithCrLf) {
  EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TStringList().Text(), "");
}

TEST(TStringList, DelimitedTextQuotesWhatWouldSplit) {
  struct { std::vector<const char*> lines; char32_t delimiter; bool strict; const char* text; } cases[] = {
      {{"a", "b c", "d\"e", "", "f,g"}, U',', false, "a,\"b c\",\"d\"\"e\",,\"f,g\""},
      {{""}, U',', false, "\"\""},
      {{}, U',', false, ""},
      {{"a\tb"}, U',', false, "\"a\tb\""},
      {{"a b", "c;d", "e"}, U';', true, "a b;\"c;d\";e"},
      {{"ação", "x|y"}, U'|', true, "ação|\"x|y\""},
  };
  for (const auto& c : cases) {
    TStringList list;
    for (const char* line : c.lines) list.Add(line);
    list.Delimiter = c.delimiter;
    list.StrictDelimiter = c.strict;
    EXPECT_EQ(list.DelimitedText(), c.text) << c.text;
    TStringList back;
    back.Delimiter = c.delimiter;
    back.StrictDelimiter = c.strict;
    back.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(back), Lines(list)) << c.text;
  }
}

TEST(TStringList, DelimitedTextReading) {
  struct { const char* text; char32_t delimiter; bool strict; std::vector<std::string> lines; } cases[] = {
      {"a,b", U',', false, {"a", "b"}},
      {"  a , b  ", U',', false, {"a", "b"}},
      {"a b", U',', false, {"a", "b"}},  // blanks separate unless strict
      {"a b,c", U',', true, {"a b", "c"}},
      {" a ,b", U',', true, {" a ", "b"}},
      {"\"a b\",c", U',', false, {"a b", "c"}},
      {"\"x\"\"y\"", U',', false, {"x\"y"}},
      {"\"abc", U',', false, {"abc"}},  // no closing quote: the rest
      {"a,", U',', false, {"a", ""}},
      {"a,,b", U',', false, {"a", "", "b"}},
      {"\"\"", U',', false, {""}},
      {"", U',', false, {}},
      {"1;2;;3", U';', true, {"1", "2", "", "3"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.Delimiter = c.delimiter;
    list.StrictDelimiter = c.strict;
    list.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
  }
}

TEST(TStringList, CommaTextIgnoresTheListSeparators) {
  TStringList list;
  list.Delimiter = U';';
  list.StrictDelimiter = true;
  list.SetCommaText("a b,\"c;d\"");
  EXPECT_THAT(Lines(list), ElementsAre("a", "b", "c;d"));
  EXPECT_EQ(list.CommaText(), "a,b,c;d");
  EXPECT_EQ(list.DelimitedText(), "a;b;\"c;d\"");
  EXPECT_EQ(list.Delimiter, U';');
}

TEST(TStringList, NamesAndValuesMatchTheFirstNameWithoutRegardToCase) {
  TStringList list = ListOf({"Nome=João", "NOME=segundo", "sem separador", "a=b=c", "AÇÃO=1", "vazio="});
  EXPECT_EQ(list.Values("nome"), "João");
  EXPECT_EQ(list.IndexOfName("NoMe"), 0);
  EXPECT_EQ(list.Values("ação"), "1");
  EXPECT_EQ(list.Values("a"), "b=c");
  EXPECT_EQ(list.Values("vazio"), "");
  EXPECT_EQ(list.IndexOfName("vazio"), 5);
  EXPECT_EQ(list.IndexOfName("ausente"), -1);
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  EXPECT_EQ(list.Names(3), "a");
  EXPECT_EQ(list.ValueFromIndex(3), "b=c");

  list.SetValues("NOME", "");  // an empty value deletes the first line of the name
  EXPECT_EQ(list.Values("nome"), "segundo");
  list.SetValues("nome", "terceiro");
  EXPECT_EQ(list[0], "nome=terceiro");
  list.SetValues("novo", "x");
  EXPECT_EQ(list[list.Count() - 1], "novo=x");

  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOfName("NOME"), -1);
  EXPECT_EQ(list.IndexOfName("nome"), 0);
}

TEST(TStringList, NameValueSeparatorCanChange) {
  TStringList list = ListOf({"a=1:2", "b:3"});
  list.NameValueSeparator = U':';
  EXPECT_EQ(list.Values("a=1"), "2");
  EXPECT_EQ(list.Values("B"), "3");
}

TEST(TStringList, IndexOfIgnoresCaseUnlessCaseSensitive) {
  TStringList list = ListOf({"Alfa", "Éter"});
  EXPECT_EQ(list.IndexOf("ALFA"), 0);
  EXPECT_EQ(list.IndexOf("éTER"), 1);
  EXPECT_EQ(list.IndexOf("alf"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("ALFA"), -1);
  EXPECT_EQ(list.IndexOf("Alfa"), 0);
}

TEST(TStringList, IndexErrorsNameTheIndex) {
  TStringList list = ListOf({"a", "b"});
  EXPECT_THROW(
      try { list.Strings(2); } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
        throw;
      },
      EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.Insert(3, "x"), EListError);
  EXPECT_THROW(list.SetStrings(2, "x"), EListError);
  list.Insert(2, "c");  // inserting at Count appends
  list.Delete(0);
  EXPECT_THAT(Lines(list), ElementsAre("b", "c"));
}

TEST(TStringList, SortedListsAndDuplicates) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"delta", "Bravo", "alfa", "BRAVO", "charlie"}) list.Add(s);
  EXPECT_THAT(Lines(list), ElementsAre("alfa", "Bravo", "charlie", "delta"));  // dupIgnore
  int index = -1;
  EXPECT_TRUE(list.Find("CHARLIE", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("beta", index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.IndexOf("DELTA"), 3);
  EXPECT_THROW(list.Insert(0, "x"), EListError);
  EXPECT_THROW(list.SetStrings(0, "x"), EListError);

  list.Duplicates = dupError;
  EXPECT_THROW(
      try { list.Add("ALFA"); } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "String list does not allow duplicates");
        throw;
      },
      EListError);

  list.Duplicates = dupAccept;
  list.Add("ALFA");
  EXPECT_EQ(list.Count(), 5);
  EXPECT_TRUE(list.Find("alfa", index));
  EXPECT_EQ(index, 0);

  list.SetValues("echo", "1");  // a sorted list takes name=value lines at their place
  EXPECT_EQ(list[list.Count() - 1], "echo=1");
}

TEST(TStringList, SortOrder) {
  TStringList list = ListOf({"b", "B", "a", "_x", "A", "10", "9", "á"});
  list.Sort();
  // Without regard to case equal lines keep their order.
  EXPECT_THAT(Lines(list), ElementsAre("10", "9", "_x", "a", "A", "b", "B", "á"));
  list.SetCaseSensitive(true);
  list = ListOf({"B", "b", "A", "a"});
  list.SetCaseSensitive(true);
  list.Sort();
  EXPECT_THAT(Lines(list), ElementsAre("a", "A", "b", "B"));
}

TEST(TStringList, AddStringsAndAssign) {
  TStringList a = ListOf({"x", "y"});
  a.AddStrings(a);
  EXPECT_THAT(Lines(a), ElementsAre("x", "y", "x", "y"));
  TStringList b;
  b.Delimiter = U';';
  b.SetSorted(true);
  b.Assign(a);
  EXPECT_THAT(Lines(b), ElementsAreArray(Lines(a)));
  EXPECT_FALSE(b.Sorted());
  EXPECT_EQ(b.Delimiter, U',');
}

TEST(TextFiles, DecodingFollowsTheByteOrderMarkElseUtf8ElseCp1252) {
  struct { std::string bytes; std::string text; TTextEncoding encoding; } cases[] = {
      {"a\xC3\xA7\xC3\xA3o", "ação", TTextEncoding::Utf8},
      {"a\xE7\xE3o", "ação", TTextEncoding::Cp1252},
      {"plain", "plain", TTextEncoding::Cp1252},
      {"", "", TTextEncoding::Cp1252},
      {"\xEF\xBB\xBF" "a\xC3\xA7", "aç", TTextEncoding::Utf8Bom},
      {"\xEF\xBB\xBF" "a\xE7", "a\xEF\xBF\xBD", TTextEncoding::Utf8Bom},  // the mark wins
      {std::string("\xFF\xFE" "a\0\xE7\0\xAC\x20", 8), "aç€", TTextEncoding::Utf16LE},
      {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), "a\xF0\x9F\x98\x80", TTextEncoding::Utf16BE},
  };
  for (const auto& c : cases) {
    TTextEncoding found = TTextEncoding::Utf16BE;
    EXPECT_EQ(DecodeTextFile(c.bytes, found), c.text) << c.bytes;
    EXPECT_EQ(found, c.encoding) << c.bytes;
    if (c.text.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(EncodeTextFile(c.text, c.encoding), c.bytes) << c.bytes;
    }
  }
}

// The first byte that does not follow the coding the mark names is given by its offset in the
// file's bytes, mark included; a U+FFFD the file spells out, and any bytes without a mark, are no
// such byte.
TEST(TextFiles, DecodingNamesTheFirstByteThatDoesNotFollowTheMark) {
  struct { std::string bytes; std::optional<size_t> undecoded; } cases[] = {
      {"\xEF\xBB\xBF" "ab\xE7" "c\xFF", 5},
      {"\xEF\xBB\xBF" "a\xC3", 4},                       // cut in the middle of a character
      {"\xEF\xBB\xBF" "a\xEF\xBF\xBD" "b", std::nullopt},  // U+FFFD written out
      {"a\xE7\xFF", std::nullopt},                       // no mark: Windows-1252
      {std::string("\xFF\xFE" "a\0\x00\xDC" "b\0", 8), 4},     // a lone low surrogate
      {std::string("\xFF\xFE" "a\0\x3D\xD8" "b\0", 8), 4},     // a high one without its pair
      {std::string("\xFE\xFF\0a\xD8\x3D", 6), 4},              // a high one at the end
      {std::string("\xFE\xFF\0a\0", 5), 4},                    // an odd last byte
      {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), std::nullopt},
  };
  for (const auto& c : cases) {
    TTextEncoding found;
    std::optional<size_t> undecoded = 99;
    DecodeTextFile(c.bytes, found, undecoded);
    EXPECT_EQ(undecoded, c.undecoded) << ::testing::PrintToString(c.bytes);
  }
}

TEST(TextFiles, LoadAndSave) {
  orvo::testing::TempDir dir;
  std::string file = (dir / "lista.txt").string();
  orvo::testing::WriteFileBytes(file, "\xEF\xBB\xBF" "um\r\nação\nfim");
  TStringList list;
  list.LoadFromFile(file);
  EXPECT_THAT(Lines(list), ElementsAre("um", "ação", "fim"));

  list.SaveToFile(file);
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "um\r\na\xC3\xA7\xC3\xA3o\r\nfim\r\n");
  list.SaveToFile(file, TTextEncoding::Cp1252);
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "um\r\na\xE7\xE3o\r\nfim\r\n");
  list.Clear();
  list.LoadFromFile(file);
  EXPECT_EQ(list[1], "ação");

  EXPECT_THROW(list.LoadFromFile((dir / "falta.txt").string()), EFOpenError);
  EXPECT_THROW(list.SaveToFile((dir / "falta" / "x.txt").string()), EFCreateError);
}


// Every byte comes back, whatever the size: empty, one byte, around and past the sizes the
// reader grows by; and a file whose length the system gives as 0 while it has content.
TEST(TextFiles, LoadFileBytesReadsTheWholeFile) {
  orvo::testing::TempDir dir;
  const std::string file = (dir / "dados.bin").string();
  for (size_t tamanho : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
    std::string bytes(tamanho, '\0');
    for (size_t i = 0; i < tamanho; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    orvo::testing::WriteFileBytes(file, bytes);
    EXPECT_EQ(LoadFileBytes(file), bytes) << tamanho;
  }
  struct stat st {};
  ASSERT_EQ(::stat("/proc/self/status", &st), 0);
  ASSERT_EQ(st.st_size, 0);
  const std::string status = LoadFileBytes("/proc/self/status");
  EXPECT_TRUE(status.starts_with("Name:")) << status.substr(0, 40);
  EXPECT_NE(status.find("\nPid:"), std::string::npos);
}
// The mode a file had when the code under test narrowed it with fchmod: this test program's
// own fchmod looks at the file first, then does the real work.
namespace {
int modo_antes_do_fchmod = -1;
}  // namespace

extern "C" int fchmod(int fd, mode_t mode) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) modo_antes_do_fchmod = static_cast<int>(st.st_mode & 07777);
  using Real = int (*)(int, mode_t);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fchmod"));
  return real(fd, mode);
}

// A file kept private is never readable by others under its temporary name, not even for the
// moment between its creation and the narrowing of its mode.
TEST(TextFiles, TemporaryOfAPrivateFileIsPrivateFromItsCreation) {
  orvo::testing::TempDir dir;
  const std::string file = (dir / "Vestrel_DFe.ini").string();
  orvo::testing::WriteFileBytes(file, "[Certificado]\r\nSenha=antiga\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  const mode_t anterior = ::umask(022);
  modo_antes_do_fchmod = -1;
  SaveFileBytesAtomically(file, "[Certificado]\r\nSenha=nova\r\n");
  ::umask(anterior);
  EXPECT_EQ(modo_antes_do_fchmod, 0600);
}

TEST(TextFiles, ReplacingKeepsModeAndLinkAndLeavesNoTemporaryFile) {
  orvo::testing::TempDir dir;
  std::string file = (dir / "conf.ini").string();
  orvo::testing::WriteFileBytes(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::filesystem::create_symlink("conf.ini", dir / "link.ini");

  SaveFileBytesAtomically((dir / "link.ini").string(), "new");
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2);

  // A read-only file is refused and kept as it was (what binds a user without root: the
  // replacing is done by one).
  orvo::testing::ComoUsuarioSemPrivilegios([] {
    orvo::testing::TempDir propria;
    const std::string somente_leitura = (propria / "conf.ini").string();
    orvo::testing::WriteFileBytes(somente_leitura, "new");
    ASSERT_EQ(::chmod(somente_leitura.c_str(), 0440), 0);
    EXPECT_THROW(SaveFileBytesAtomically(somente_leitura, "refused"), EFCreateError);
    EXPECT_EQ(orvo::testing::ReadFileBytes(somente_leitura), "new");
  });
}

// A file saved in pieces holds every piece in order, whatever their sizes against the writer's
// buffer (pieces that fill it across their boundaries, one larger than it between small ones,
// none at all), and leaves no temporary file.
TEST(TextFiles, SavedInPiecesHoldsEveryPieceInOrder) {
  const std::string grande(600 * 1024, 'g');
  std::string cem(100, 'c');
  std::vector<std::string> muitas;
  for (int i = 0; i < 5000; ++i) muitas.push_back(cem + std::to_string(i) + "\r\n");
  const struct {
    const char* caso;
    std::vector<std::string> pecas;
  } casos[] = {
      {"no piece", {}},
      {"one small piece", {"abc"}},
      {"many small pieces past the buffer", muitas},
      {"a piece larger than the buffer between small ones", {"inicio", grande, "", "fim"}},
      {"the buffer full, then a large piece", {std::string(256 * 1024 - 1, 'a'), "b", grande}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    orvo::testing::TempDir dir;
    const std::string file = (dir / "cb010101.rem").string();
    SaveFileAtomicallyInPieces(file, [&](TFilePieces& arquivo) {
      for (const std::string& p : c.pecas) arquivo.Write(p);
    });
    std::string esperado;
    for (const std::string& p : c.pecas) esperado += p;
    EXPECT_EQ(orvo::testing::ReadFileBytes(file), esperado);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1);
  }
}

// A save in pieces that fails part way, after pieces already went to the disk (the writer raises,
// or the disk refuses a piece: here the process's file size limit), is told as a failure and
// leaves nothing under a new name, the old content under an existing one, and no temporary file.
TEST(TextFiles, SavedInPiecesAFailureLeavesNoHalfFile) {
  const std::string parte(300 * 1024, 'x');
  const struct {
    const char* caso;
    bool limite;  // the disk refuses what passes 400 KiB
    void (*escrever)(TFilePieces&, const std::string&);
  } falhas[] = {
      {"the writer raises", false,
       [](TFilePieces& arquivo, const std::string& p) {
         arquivo.Write(p);
         arquivo.Write(p);
         throw EFCreateError("falhou no meio");
       }},
      {"a piece the disk refuses", true,
       [](TFilePieces& arquivo, const std::string& p) {
         for (int i = 0; i < 4; ++i) arquivo.Write(p);
       }},
  };
  for (const auto& f : falhas) {
    for (const bool existia : {false, true}) {
      SCOPED_TRACE(std::string(f.caso) + (existia ? ", replacing a file" : ", a new file"));
      orvo::testing::TempDir dir;
      const std::string file = (dir / "cb010101.rem").string();
      if (existia) orvo::testing::WriteFileBytes(file, "antes");
      struct rlimit antes {};
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
      void (*sinal)(int) = ::signal(SIGXFSZ, SIG_IGN);
      if (f.limite) {
        struct rlimit menor = antes;
        menor.rlim_cur = 400 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &menor), 0);
      }
      bool falhou = false;
      try {
        SaveFileAtomicallyInPieces(file, [&](TFilePieces& arquivo) { f.escrever(arquivo, parte); });
      } catch (const EFCreateError&) {
        falhou = true;
      }
      ::setrlimit(RLIMIT_FSIZE, &antes);
      ::signal(SIGXFSZ, sinal);
      EXPECT_TRUE(falhou);
      EXPECT_EQ(std::filesystem::exists(file), existia);
      if (existia) {
        EXPECT_EQ(orvo::testing::ReadFileBytes(file), "antes");
      }
      int entries = 0;
      for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
      EXPECT_EQ(entries, existia ? 1 : 0);
    }
  }
}

// Each way of naming a new file gives a free name the file whole and refuses a name taken,
// whose file stays as it was: the hard link, and the two ways of the file systems without links
// (a pen drive's vfat, some network shares), which this folder's file system stands in for.
TEST(TextFiles, EveryWayOfNamingANewFileRefusesANameTaken) {
  for (const TWayToName way : {TWayToName::HardLink, TWayToName::RenameNoReplace, TWayToName::ClaimThenRename}) {
    SCOPED_TRACE(static_cast<int>(way));
    orvo::testing::TempDir dir;
    const std::string temp = (dir / ".t.tmp").string(), livre = (dir / "a.rem").string(),
                      tomado = (dir / "b.rem").string();
    orvo::testing::WriteFileBytes(temp, "novo");
    orvo::testing::WriteFileBytes(tomado, "enviado ao banco");
    EXPECT_EQ(NameWithoutReplacing(temp, tomado, way), EEXIST);
    EXPECT_EQ(orvo::testing::ReadFileBytes(tomado), "enviado ao banco");
    ASSERT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(NameWithoutReplacing(temp, livre, way), 0);
    EXPECT_EQ(orvo::testing::ReadFileBytes(livre), "novo");
    EXPECT_EQ(std::filesystem::exists(temp), way == TWayToName::HardLink);
  }
}

// A new file saved under a free name is there only whole: while its pieces are written the name
// does not exist, a writer that fails (or a disk that refuses a piece) leaves nothing of it, and a
// name taken meanwhile gives the next one, the file already there left as it was.
TEST(TextFiles, NewFileUnderAFreeNameAppearsOnlyWhole) {
  const auto entradas = [](const orvo::testing::TempDir& dir) {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  };
  const auto seguinte = [](const std::string& nome) { return nome + "2"; };
  {
    orvo::testing::TempDir dir;
    const std::string file = (dir / "cb0101.rem").string();
    const std::string dado = SaveNewFileInPieces(file, ".em-escrita-", seguinte, [&](TFilePieces& arquivo) {
      arquivo.Write("header\r\n");
      EXPECT_FALSE(std::filesystem::exists(file)) << "the name is not there before the file is whole";
      arquivo.Write(std::string(300 * 1024, 'x'));
    });
    EXPECT_EQ(dado, file);
    EXPECT_EQ(orvo::testing::ReadFileBytes(file).size(), 8 + 300 * 1024u);
    EXPECT_THAT(entradas(dir), ElementsAre("cb0101.rem"));
  }
  {
    orvo::testing::TempDir dir;
    const std::string file = (dir / "cb0101.rem").string();
    const std::string dado = SaveNewFileInPieces(file, ".em-escrita-", seguinte, [&](TFilePieces& arquivo) {
      orvo::testing::WriteFileBytes(file, "enviado ao banco");  // another terminal took the name meanwhile
      arquivo.Write("novo");
    });
    EXPECT_EQ(dado, file + "2");
    EXPECT_EQ(orvo::testing::ReadFileBytes(file), "enviado ao banco");
    EXPECT_EQ(orvo::testing::ReadFileBytes(file + "2"), "novo");
    EXPECT_THAT(entradas(dir), ElementsAre("cb0101.rem", "cb0101.rem2"));
  }
  for (const bool limite : {false, true}) {
    SCOPED_TRACE(limite ? "a piece the disk refuses" : "the writer raises");
    orvo::testing::TempDir dir;
    const std::string file = (dir / "cb0101.rem").string();
    struct rlimit antes {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    void (*sinal)(int) = ::signal(SIGXFSZ, SIG_IGN);
    if (limite) {
      struct rlimit menor = antes;
      menor.rlim_cur = 400 * 1024;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &menor), 0);
    }
    bool falhou = false;
    try {
      SaveNewFileInPieces(file, ".em-escrita-", seguinte, [&](TFilePieces& arquivo) {
        for (int i = 0; i < 4; ++i) arquivo.Write(std::string(300 * 1024, 'x'));
        if (!limite) throw EFCreateError("falhou no meio");
      });
    } catch (const EFCreateError&) {
      falhou = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(falhou);
    EXPECT_THAT(entradas(dir), ElementsAre());
  }
}

// What a writer killed on the way left under its temporary name is removed by the next cleanup of
// the folder; the temporary file of a writer still alive (it holds its lock), and a file of another
// name, are left alone.
TEST(TextFiles, AbandonedTemporariesAreRemovedAndLiveOnesKept) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / ".em-escrita-4242-0.tmp", "meio arquivo");
  orvo::testing::WriteFileBytes(dir / "cb0101.rem", "enviado ao banco");
  orvo::testing::WriteFileBytes(dir / ".em-escrita-nota.txt", "outro");
  const std::string viva = (dir / ".em-escrita-17-3.tmp").string();
  orvo::testing::WriteFileBytes(viva, "sendo escrito");
  int pronto[2];
  ASSERT_EQ(::pipe(pronto), 0);
  const pid_t dono = ::fork();
  ASSERT_GE(dono, 0);
  if (dono == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = ::open(viva.c_str(), O_RDONLY);
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(pronto[1], "x", 1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  RemoveAbandonedTemporaries(dir.path().string(), ".em-escrita-");
  ::kill(dono, SIGKILL);
  ::waitpid(dono, nullptr, 0);
  ::close(pronto[0]);
  ::close(pronto[1]);
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_THAT(nomes, ElementsAre(".em-escrita-17-3.tmp", ".em-escrita-nota.txt", "cb0101.rem"));
}

// An append never waits without end: a lock another process holds and never lets go of is
// waited for a short while (not at all once the program is asked to stop), then the line goes in
// without it, whole and after the lines before it; a pipe nobody reads under the name fails.
TEST(TextFiles, AppendDoesNotWaitWithoutEndForTheFilesLock) {
  orvo::testing::TempDir dir;
  const std::string file = (dir / "log.txt").string();
  AppendFileBytes(file, "primeira\r\n");

  int pronto[2];
  ASSERT_EQ(::pipe(pronto), 0);
  const pid_t dono = ::fork();
  ASSERT_GE(dono, 0);
  if (dono == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // it goes with the test, whatever happens to it
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(pronto[1], "x", 1);
    for (;;) ::pause();
  }
  ::close(pronto[1]);
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  ::close(pronto[0]);

  auto inicio = std::chrono::steady_clock::now();
  AppendFileBytes(file, "segunda\r\n");
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));

  // Asked to stop: no wait for the lock at all.
  std::chrono::steady_clock::duration levou{};
  {
    orvo::testing::PedidoDeParada parada;
    ASSERT_TRUE(parada.Valido());
    inicio = std::chrono::steady_clock::now();
    AppendFileBytes(file, "terceira\r\n");
    levou = std::chrono::steady_clock::now() - inicio;
  }
  EXPECT_LT(levou, std::chrono::milliseconds(300));

  ::kill(dono, SIGKILL);
  ::waitpid(dono, nullptr, 0);
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "primeira\r\nsegunda\r\nterceira\r\n");

  const std::string cano = (dir / "cano.txt").string();
  ASSERT_EQ(::mkfifo(cano.c_str(), 0600), 0);
  EXPECT_THROW(AppendFileBytes(cano, "linha\r\n"), EFCreateError);
}
