// The NF-e configuration: defaults and INI keys, reading back, the CSC kept out of the file in
// clear, corrections of read values, copying and the folders of NF-e, event and voiding files.
#include "nfe/config/nfe_configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/dfe.h"
#include "dfe/dfe_pastas_sem_criar.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using dfe::TOrvoTipoEvento;

std::string Valor(const rtl::TMemIniFile& ini, const char* chave) { return ini.ReadString("NFe", chave, "<nada>"); }

TEST(ConfiguracoesNFe, AFreshConfigurationWritesTheDefaultsUnderItsKeys) {
  TConfiguracoesNFe c;
  EXPECT_EQ(c.SessaoIni(), "NFe");
  EXPECT_EQ(c.WebServices().ResourceName, "OrvoNFeServicos");
  EXPECT_EQ(c.Geral().ModeloDF(), TqzdModeloDF::moNFe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 55);

  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  const struct {
    const char* chave;
    const char* valor;
  } casos[] = {
      {"ModeloDF", "0"},
      {"VersaoDF", "3"},
      {"AtualizarXMLCancelado", "0"},
      {"IdCSC", ""},
      {"CSC", ""},
      {"VersaoQRCode", "2"},
      {"CamposFatObrigatorios", "1"},
      {"TagNT2018005", "0"},
      {"ForcarGerarTagRejeicao906", "0"},
      {"EmissaoPathNFe", "0"},
      {"SalvarEvento", "0"},
      {"SalvarApenasNFeProcessadas", "0"},
      {"NormatizarMunicipios", "0"},
      {"PathNFe", ""},
      {"PathInu", ""},
      {"PathEvento", ""},
      {"PathArquivoMunicipios", ""},
  };
  for (const auto& k : casos) EXPECT_EQ(Valor(ini, k.chave), k.valor) << k.chave;

  // The shared keys come first, each section's NF-e keys after its own shared ones.
  rtl::TStringList chaves;
  ini.ReadSection("NFe", chaves);
  const auto posicao = [&](const char* chave) { return chaves.IndexOf(chave); };
  EXPECT_LT(posicao("ValidarDigest"), posicao("ModeloDF"));
  EXPECT_LT(posicao("ModeloDF"), posicao("ForcarGerarTagRejeicao906"));
  EXPECT_LT(posicao("Download.SepararPorNome"), posicao("EmissaoPathNFe"));
  EXPECT_LT(posicao("EmissaoPathNFe"), posicao("PathArquivoMunicipios"));
}

TEST(ConfiguracoesNFe, EveryKeyIsReadBackEqual) {
  TConfiguracoesNFe a;
  a.ChaveCryptINI = "chave";
  auto& g = a.Geral();
  g.SetModeloDF(TqzdModeloDF::moNFCe);
  g.SetVersaoDF(TqzdVersaoDF::ve310);
  g.AtualizarXMLCancelado = true;
  g.SetIdCSC("7");
  g.SetCSC("ABCDEF0123456789ABCDEF0123456789");
  g.VersaoQRCode = TqzdVersaoQrCode::veqr300;
  g.CamposFatObrigatorios = false;
  g.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteHomologacao;
  g.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
  auto& r = a.Arquivos();
  r.EmissaoPathNFe = r.SalvarEvento = r.SalvarApenasNFeProcessadas = r.NormatizarMunicipios = true;
  r.PathNFe = "/srv/nfe";
  r.PathInu = "/srv/inu";
  r.PathEvento = "/srv/evento";
  r.PathArquivoMunicipios = "/srv/municipios.xml";
  rtl::TMemIniFile ini;
  a.GravarIni(ini);

  TConfiguracoesNFe b;
  b.ChaveCryptINI = "chave";
  b.LerIni(ini);
  const auto& h = b.Geral();
  EXPECT_EQ(h.ModeloDF(), TqzdModeloDF::moNFCe);
  EXPECT_EQ(h.ModeloDFCodigo(), 65);
  EXPECT_EQ(h.VersaoDF(), TqzdVersaoDF::ve310);
  EXPECT_TRUE(h.AtualizarXMLCancelado);
  EXPECT_EQ(h.IdCSC(), "000007");
  EXPECT_EQ(h.CSC(), "ABCDEF0123456789ABCDEF0123456789");
  EXPECT_EQ(h.VersaoQRCode, TqzdVersaoQrCode::veqr300);
  EXPECT_FALSE(h.CamposFatObrigatorios);
  EXPECT_EQ(h.ForcarGerarTagRejeicao938, TForcarGeracaoTag::fgtSomenteHomologacao);
  EXPECT_EQ(h.ForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtSempre);
  const auto& s = b.Arquivos();
  EXPECT_TRUE(s.EmissaoPathNFe && s.SalvarEvento && s.SalvarApenasNFeProcessadas && s.NormatizarMunicipios);
  EXPECT_EQ(s.PathNFe, "/srv/nfe");
  EXPECT_EQ(s.PathInu, "/srv/inu");
  EXPECT_EQ(s.PathEvento, "/srv/evento");
  EXPECT_EQ(s.PathArquivoMunicipios, "/srv/municipios.xml");

  // The copy takes the same values.
  TConfiguracoesNFe c;
  c.Assign(a);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(c.Geral().CSC(), "ABCDEF0123456789ABCDEF0123456789");
  EXPECT_EQ(c.Geral().ForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtSempre);
  EXPECT_EQ(c.Arquivos().PathEvento, "/srv/evento");
  EXPECT_TRUE(c.Arquivos().NormatizarMunicipios);
}

// The security code never stands in the file in clear; an older file's clear code still reads.
TEST(ConfiguracoesNFe, TheCSCIsStoredScrambled) {
  const std::string csc = "ABCDEF0123456789ABCDEF0123456789";
  for (const char* chave : {"", "outra chave"}) {
    TConfiguracoesNFe a;
    a.ChaveCryptINI = chave;
    a.Geral().SetCSC(csc);
    rtl::TMemIniFile ini;
    a.GravarIni(ini);
    rtl::TStringList linhas;
    ini.GetStrings(linhas);
    EXPECT_EQ(linhas.Text().find(csc), std::string::npos) << chave;
    EXPECT_EQ(Valor(ini, "CSC").rfind("crypt:", 0), 0u) << chave;

    TConfiguracoesNFe b;
    b.ChaveCryptINI = chave;
    b.LerIni(ini);
    EXPECT_EQ(b.Geral().CSC(), csc) << chave;
  }
  rtl::TMemIniFile antigo;
  antigo.WriteString("NFe", "CSC", " 0123ABCD ");
  TConfiguracoesNFe c;
  c.LerIni(antigo);
  EXPECT_EQ(c.Geral().CSC(), "0123ABCD");
}

TEST(ConfiguracoesNFe, MissingValuesKeepTheCurrentOnesAndValuesOutOfRangeAreRefused) {
  TConfiguracoesNFe c;
  auto& g = c.Geral();
  g.SetModeloDF(TqzdModeloDF::moNFCe);
  g.SetIdCSC("12");
  g.SetCSC("XYZ");
  g.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
  c.Arquivos().PathNFe = "/srv/nfe";

  rtl::TMemIniFile vazio;
  c.LerIni(vazio);
  const struct {
    const char *chave, *texto, *erro;
  } foras[] = {
      {"ModeloDF", "2", "[NFe] ModeloDF=\"2\": fora de 0 a 1"},
      {"VersaoDF", "-1", "[NFe] VersaoDF=\"-1\": fora de 0 a 3"},
      {"VersaoQRCode", "4", "[NFe] VersaoQRCode=\"4\": fora de 0 a 3"},
      {"TagNT2018005", "4", "[NFe] TagNT2018005=\"4\": fora de 0 a 3"},
      {"ForcarGerarTagRejeicao906", "x", "[NFe] ForcarGerarTagRejeicao906=\"x\": não é um número inteiro"},
  };
  for (const auto& fora : foras) {
    rtl::TMemIniFile ini;
    ini.WriteString("NFe", fora.chave, fora.texto);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { c.LerIni(ini); }), fora.erro);
  }

  EXPECT_EQ(g.ModeloDF(), TqzdModeloDF::moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  EXPECT_EQ(g.VersaoDF(), TqzdVersaoDF::ve400);
  EXPECT_EQ(g.VersaoQRCode, TqzdVersaoQrCode::veqr200);
  EXPECT_EQ(g.ForcarGerarTagRejeicao938, TForcarGeracaoTag::fgtSempre);
  EXPECT_EQ(g.ForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtNunca);
  EXPECT_EQ(g.IdCSC(), "000012");
  EXPECT_EQ(g.CSC(), "XYZ");
  EXPECT_EQ(c.Arquivos().PathNFe, "/srv/nfe");
  EXPECT_TRUE(g.CamposFatObrigatorios);
}

TEST(ConfiguracoesNFe, SettersNormaliseTheCodes) {
  TConfiguracoesNFe c;
  auto& g = c.Geral();
  const struct {
    const char* entrada;
    const char* guardado;
  } ids[] = {{"1", "000001"}, {"abc", "000000"}, {"000123", "000123"}, {"1234567", "1234567"}};
  for (const auto& k : ids) {
    g.SetIdCSC(k.entrada);
    EXPECT_EQ(g.IdCSC(), k.guardado) << k.entrada;
  }
  g.SetCSC("\t ABC123 \r\n");
  EXPECT_EQ(g.CSC(), "ABC123");
  g.SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  g.SetModeloDF(TqzdModeloDF::moNFe);
  EXPECT_EQ(g.ModeloDFCodigo(), 55);
}

class PastasNFe : public ::testing::Test {
 protected:
  std::string Base(const char* nome) { return (dir / nome).string(); }
  orvo::testing::TempDir dir;
  dfe::TOrvoDFe dono;
};

TEST_F(PastasNFe, EventFoldersEndInTheLiteralAndTheEventName) {
  TConfiguracoesNFe c(&dono);
  auto& a = c.Arquivos();
  a.PathEvento = Base("eventos");
  a.AdicionarLiteral = true;
  const std::string pasta = a.GetPathEvento(TOrvoTipoEvento::teCCe);
  EXPECT_EQ(pasta, Base("eventos") + "/Evento/CCe");
  EXPECT_TRUE(std::filesystem::is_directory(pasta));
  EXPECT_EQ(a.GetPathEvento(TOrvoTipoEvento::teCancelamento), Base("eventos") + "/Evento/Cancelamento");
  // Looked for without making it, as a print looks for a kept event month by month: neither
  // the dated folder nor the event's one is left behind empty.
  {
    TConfiguracoesNFe mes(&dono);
    auto& m = mes.Arquivos();
    m.PathEvento = Base("meses");
    m.DownloadDFe.PathDownload = Base("baixados");
    m.AdicionarLiteral = true;
    m.SetSepararPorMes(true);
    const dfe::TPastasSemCriar semCriar;
    const std::string antiga = m.GetPathEvento(TOrvoTipoEvento::teCancelamento, "", "", rtl::EncodeDate(2020, 3, 1));
    EXPECT_EQ(antiga, Base("meses") + "/202003/Evento/Cancelamento");
    const std::string baixada = m.GetPathDownloadEvento(TOrvoTipoEvento::teCancelamento, "", "", "",
                                                        rtl::EncodeDate(2020, 4, 1));
    EXPECT_EQ(baixada, Base("baixados") + "/202004/Evento/Cancelamento");
    EXPECT_FALSE(std::filesystem::exists(Base("meses")));
    EXPECT_FALSE(std::filesystem::exists(Base("baixados")));
  }

  TConfiguracoesNFe sem(&dono);
  sem.Arquivos().PathEvento = Base("eventos2");
  EXPECT_EQ(sem.Arquivos().GetPathEvento(TOrvoTipoEvento::teCCe), Base("eventos2"));
}

TEST_F(PastasNFe, NFeFoldersNameTheModel) {
  const struct {
    bool dono;
    TqzdModeloDF configurado;
    int modelo;
    const char* fim;
  } casos[] = {
      {true, TqzdModeloDF::moNFe, 55, "/NFe"},
      {true, TqzdModeloDF::moNFe, 65, "/NFCe"},
      {true, TqzdModeloDF::moNFCe, 0, "/NFCe"},
      {true, TqzdModeloDF::moNFe, 0, "/NFe"},
      {false, TqzdModeloDF::moNFCe, 0, "/NFe"},
      {true, TqzdModeloDF::moNFe, 57, "/"},  // no name: no literal
  };
  for (const auto& k : casos) {
    TConfiguracoesNFe c(k.dono ? &dono : nullptr);
    c.Geral().SetModeloDF(k.configurado);
    auto& a = c.Arquivos();
    a.PathNFe = Base("notas");
    a.AdicionarLiteral = true;
    const std::string pasta = a.GetPathNFe(rtl::EncodeDate(2024, 3, 5), "", "", k.modelo);
    EXPECT_EQ(pasta, Base("notas") + k.fim) << k.modelo << " " << k.dono;
    EXPECT_TRUE(std::filesystem::is_directory(pasta)) << pasta;
  }
}

TEST_F(PastasNFe, VoidingFoldersTakeTheGivenModelAndCNPJ) {
  TConfiguracoesNFe c(&dono);
  auto& a = c.Arquivos();
  a.PathInu = Base("inu");
  a.SepararPorCNPJ = a.SepararPorModelo = a.AdicionarLiteral = true;
  EXPECT_EQ(a.GetPathInu("11.222.333/0001-81", "", "NFCe"), Base("inu") + "/11222333000181/NFCe/Inu");
}

}  // namespace
}  // namespace orvo::nfe
