// The SAT component's value objects: the reply parser, the folder and file names of saved CF-e,
// the settings and their coupled switches, the status names and the owner checks.
#include "sat/sat_class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dfe/dfe_integrador.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/rtl/date_time.h"
#include "sat/sat.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

TEST(TOrvoSATResposta, SplitsTheReplyIntoItsFields) {
  struct Caso {
    const char* caso;
    const char* texto;
    int32_t sessao, codigo, erro;
    const char* mensagem;
    int32_t codigoSEFAZ;
    const char* mensagemSEFAZ;
    int campos;
  } casos[] = {
      {"cancellation with alert and document", "123|07000|0000|Cancelamento autorizado|0||QkFTRTY0", 123, 7000, 0,
       "Cancelamento autorizado", 0, "", 7},
      {"alert written with blanks", "5|06010| 1234 | Rejeitado |12| Erro no XML ", 5, 6010, 1234, "Rejeitado", 12,
       "Erro no XML", 6},
      {"no alert: the message is the third field", "9|08000|SAT em operação|0|", 9, 8000, 0, "SAT em operação", 0,
       "", 5},
      {"two fields: the whole reply is the message", "77|08000", 77, 8000, 0, "77|08000", 0, "", 2},
      {"three fields without alert", "77|08000|Em operação", 77, 8000, 0, "77|08000|Em operação", 0, "", 3},
      {"four digits but too few fields", "77|08000|0000|Mensagem", 77, 8000, 0, "77|08000|0000|Mensagem", 0, "", 4},
      {"blank tax code: no message of the service", "1|06000|0000|Emitido|||QkFTRTY0", 1, 6000, 0, "Emitido", 0, "",
       7},
      {"no separator", "Erro de comunicação", 0, 0, 0, "Erro de comunicação", 0, "", 1},
      {"trailing empty fields kept", "1|10000|0000|Ok|0|||", 1, 10000, 0, "Ok", 0, "", 8},
      {"empty reply", "", 0, 0, 0, "", 0, "", 1},
  };
  for (const Caso& c : casos) {
    TOrvoSATResposta r;
    r.SetRetornoStr("99|01000|1111|velha|9|velha|x");  // a reply before: nothing of it may stay
    r.SetRetornoStr(c.texto);
    EXPECT_EQ(r.RetornoStr(), c.texto) << c.caso;
    EXPECT_EQ(r.numeroSessao, c.sessao) << c.caso;
    EXPECT_EQ(r.codigoDeRetorno, c.codigo) << c.caso;
    EXPECT_EQ(r.codigoDeErro, c.erro) << c.caso;
    EXPECT_EQ(r.mensagemRetorno, c.mensagem) << c.caso;
    EXPECT_EQ(r.codigoSEFAZ, c.codigoSEFAZ) << c.caso;
    EXPECT_EQ(r.mensagemSEFAZ, c.mensagemSEFAZ) << c.caso;
    EXPECT_EQ(r.RetornoLst.Count(), c.campos) << c.caso;
  }
  TOrvoSATResposta r;
  r.SetRetornoStr("123|07000|0000|Cancelamento autorizado|0||QkFTRTY0");
  EXPECT_EQ(r.RetornoLst[5], "");
  EXPECT_EQ(r.RetornoLst[6], "QkFTRTY0");
}

TEST(TOrvoSATResposta, AFieldThatIsNoNumberIsAnUnreadableReply) {
  struct Caso {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"abc|06000|0000|Emitido|0|", "o campo 1 (numeroSessao) \"abc\" não é um número inteiro"},
      {"|06000|0000|Emitido|0|", "o campo 1 (numeroSessao) \"\" não é um número inteiro"},
      {"12|6OOO|0000|Emitido|0|", "o campo 2 (codigoDeRetorno) \"6OOO\" não é um número inteiro"},
      {"12||Erro", "o campo 2 (codigoDeRetorno) \"\" não é um número inteiro"},
      {"1|06000|0000|Emitido|A1|Ok", "o campo 5 (codigoSEFAZ) \"A1\" não é um número inteiro"},
      {"1|08000|Em operação|1x|Ok", "o campo 4 (codigoSEFAZ) \"1x\" não é um número inteiro"},
      {"99999999999|06000|0000|Emitido|0|", "o campo 1 (numeroSessao) \"99999999999\" não é um número inteiro"},
  };
  for (const Caso& c : casos) {
    TOrvoSATResposta r;
    r.SetRetornoStr("99|01000|1111|velha|9|velha|x");
    EXPECT_EQ(ExceptionMessage([&] { r.SetRetornoStr(c.texto); }), std::string("Resposta do SAT ilegível: ") + c.mensagem)
        << c.texto;
    EXPECT_EQ(r.RetornoStr(), c.texto) << "the reply stays as received";
    EXPECT_EQ(r.codigoDeRetorno, 0) << "nothing of a success is left: " << c.texto;
    EXPECT_EQ(r.numeroSessao, 0) << c.texto;
  }
}

// A component whose folders live in a temporary folder and whose clock is pinned.
class PastasSAT : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio_ = rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 31) + rtl::EncodeTime(10, 0, 0, 0); });
    base_ = (dir_.path() / "base").string();
  }
  void TearDown() override { rtl::SetLocalClock(relogio_); }

  TempDir dir_;
  std::string base_;
  TOrvoSAT sat_;
  rtl::TLocalClock relogio_;
};

TEST_F(PastasSAT, CalcPathAddsTheFoldersSwitchedOn) {
  struct Caso {
    const char* caso;
    bool cnpj, modelo, ano, mes, dia;
    const char* cnpjDado;
    const char* cnpjConfigurado;
    TDateTime data;
    const char* esperado;  // below the base folder
  } casos[] = {
      {"nothing", false, false, false, false, false, "", "", 0, "/"},
      {"CNPJ of the document", true, false, false, false, false, "11.222.333/0001-81", "", 0, "/11222333000181/"},
      {"CNPJ without digits: the issuer's", true, false, false, false, false, "sem", "99.888.777/0001-66", 0,
       "/99888777000166/"},
      {"CNPJ without digits, no issuer", true, false, false, false, false, "sem", "", 0, "/"},
      {"model", false, true, false, false, false, "", "", 0, "/CFe/"},
      {"year", false, false, true, false, false, "", "", rtl::EncodeDate(2024, 5, 3), "/2024/"},
      {"month alone: year and month together", false, false, false, true, false, "", "", rtl::EncodeDate(2024, 5, 3),
       "/202405/"},
      {"year and month", false, false, true, true, false, "", "", rtl::EncodeDate(2024, 5, 3), "/2024/05/"},
      {"day", false, false, false, false, true, "", "", rtl::EncodeDate(2024, 5, 3), "/202405/03/"},
      {"year and day", false, false, true, false, true, "", "", rtl::EncodeDate(2024, 5, 3), "/2024/05/03/"},
      {"everything", true, true, true, true, true, "11222333000181", "", rtl::EncodeDate(2024, 5, 3),
       "/11222333000181/CFe/2024/05/03/"},
      {"zero date is now", false, false, false, true, false, "", "", 0, "/202501/"},
  };
  for (const Caso& c : casos) {
    TOrvoSAT sat;
    TOrvoSATConfigArquivos& arq = sat.ConfigArquivos();
    arq.SepararPorCNPJ = c.cnpj;
    arq.SepararPorModelo = c.modelo;
    arq.SepararPorAno = c.ano;
    arq.SetSepararPorMes(c.mes);
    if (c.dia) arq.SetSepararPorDia(true);
    sat.Config().emit_CNPJ = c.cnpjConfigurado;
    EXPECT_EQ(arq.CalcPath(base_, c.cnpjDado, c.data), base_ + c.esperado) << c.caso;
    EXPECT_EQ(arq.CalcPath(base_ + "/", c.cnpjDado, c.data), base_ + c.esperado) << c.caso << ", base with its /";
  }
}

TEST_F(PastasSAT, CalcPathStartsFromTheSaleFolderAndLetsTheHostChangeIt) {
  TOrvoSATConfigArquivos& arq = sat_.ConfigArquivos();
  arq.SetPastaCFeVenda(base_);
  EXPECT_EQ(arq.CalcPath("", "", 0), base_ + "/");

  struct Visto {
    std::string pasta, cnpj;
    TDateTime data = -1;
  } visto;
  sat_.OnCalcPath = [&](std::string& APath, const std::string& ACNPJ, TDateTime AData) {
    visto = {APath, ACNPJ, AData};
    APath = "/outra/pasta";
  };
  sat_.Config().emit_CNPJ = "99888777000166";
  // Without the CNPJ switch the host sees the CNPJ passed in and the date as given.
  EXPECT_EQ(arq.CalcPath("", "11.222.333/0001-81", 0), "/outra/pasta/");
  EXPECT_EQ(visto.pasta, base_);
  EXPECT_EQ(visto.cnpj, "11.222.333/0001-81");
  EXPECT_EQ(visto.data, 0);
  // With it, the CNPJ of the folder, and with a date switch the date used.
  arq.SepararPorCNPJ = true;
  arq.SepararPorAno = true;
  EXPECT_EQ(arq.CalcPath("", "", 0), "/outra/pasta/");
  EXPECT_EQ(visto.pasta, base_ + "/99888777000166/2025");
  EXPECT_EQ(visto.cnpj, "99888777000166");
  EXPECT_EQ(visto.data, rtl::Now());
}

TEST_F(PastasSAT, FileNamesOfTheSaleAndTheCancellation) {
  sat_.ConfigArquivos().SetPastaCFeVenda(base_);
  sat_.ConfigArquivos().SepararPorAno = true;
  sat_.CFe().infCFe.ID = "35240511222333000181590009000040190000127";
  sat_.CFe().ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  const std::string nome = sat_.CalcCFeNomeArq("");
  EXPECT_EQ(nome, base_ + "/2024/AD35240511222333000181590009000040190000127.xml");
  EXPECT_TRUE(std::filesystem::is_directory(base_ + "/2024")) << "the folder is created";
  EXPECT_EQ(sat_.CalcCFeNomeArq(base_ + "/env", "AD20250131100000-000042", "-env"),
            base_ + "/env/2024/AD20250131100000-000042-env.xml");

  // The cancellation: its ID, or the digits of the key it cancels when it has none.
  sat_.CFeCanc().ide.SetdEmi(rtl::EncodeDate(2024, 6, 1));
  sat_.CFeCanc().infCFe.chCanc = "CFe35240511222333000181590009000040190000127";
  EXPECT_EQ(sat_.CalcCFeCancNomeArq(base_), base_ + "/2024/ADC35240511222333000181590009000040190000127.xml");
  sat_.CFeCanc().infCFe.ID = "35240611222333000181590009000040200000135";
  EXPECT_EQ(sat_.CalcCFeCancNomeArq(base_, "", "-x", ".txt"),
            base_ + "/2024/ADC35240611222333000181590009000040200000135-x.txt");
}

// A key read from a returned document names a file: it may not lead out of the folder.
TEST_F(PastasSAT, DocumentDataCannotLeaveTheFolder) {
  for (const char* id : {"../../etc/cron.d/x", "a/b", "a\\b", "..", "3524..0"}) {
    sat_.CFe().infCFe.ID = id;
    EXPECT_EQ(ExceptionMessage([&] { sat_.CalcCFeNomeArq(base_); }), std::string("Nome de arquivo inválido: ") + id);
    sat_.CFeCanc().infCFe.ID = id;
    EXPECT_EQ(ExceptionMessage([&] { sat_.CalcCFeCancNomeArq(base_); }),
              std::string("Nome de arquivo inválido: ") + id);
  }
  EXPECT_THROW(ParteDeNomeDeArquivoSegura(std::string("a\0b", 3)), EOrvoSATErro);
  EXPECT_EQ(ParteDeNomeDeArquivoSegura("CFe35240511222333000181590009000040190000127"),
            "CFe35240511222333000181590009000040190000127");
}

TEST(TOrvoSATConfig, OnlyTheComponentOwnsTheSettingsAndTheDevice) {
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { TOrvoSATConfig c(&outro); }), "Dono de TOrvoSATConfig deve ser TOrvoSAT");
  EXPECT_EQ(ExceptionMessage([&] { TOrvoSATConfig c(nullptr); }), "Dono de TOrvoSATConfig deve ser TOrvoSAT");
  EXPECT_EQ(ExceptionMessage([&] { TOrvoSATConfigArquivos c(&outro); }), "Dono de TOrvoSATConfig deve ser TOrvoSAT");
  EXPECT_EQ(ExceptionMessage([&] { TOrvoSATClass c(&outro); }), "Essa Classe deve ser instanciada por TOrvoSAT");
  TOrvoSAT sat;
  EXPECT_NO_THROW(TOrvoSATConfig c(&sat));
  EXPECT_EQ(sat.Config().Name, "OrvoSATConfig");
  EXPECT_EQ(sat.ConfigArquivos().Name, "OrvoSATConfigArquivos");
}

TEST(TOrvoSATConfig, CodePageAndDefaults) {
  TOrvoSAT sat;
  TOrvoSATConfig& c = sat.Config();
  EXPECT_EQ(c.infCFe_versaoDadosEnt, 0.07);
  EXPECT_EQ(c.ide_tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(c.emit_cRegTrib, dfe::TRegTrib::RTSimplesNacional);
  EXPECT_EQ(c.emit_indRatISSQN, dfe::TindRatISSQN::irSim);

  c.PaginaDeCodigo = 1252;
  c.SetEhUTF8(false);
  EXPECT_EQ(c.PaginaDeCodigo, 1252) << "false leaves another page alone";
  c.SetEhUTF8(true);
  EXPECT_EQ(c.PaginaDeCodigo, 65001);
  EXPECT_TRUE(c.EhUTF8());
  c.SetEhUTF8(false);
  EXPECT_EQ(c.PaginaDeCodigo, 0);

  c.PaginaDeCodigo = 850;
  c.emit_CNPJ = "11222333000181";
  c.infCFe_versaoDadosEnt = 0.08;
  c.ide_numeroCaixa = 3;
  c.SetXmlSignLib(dfe::xsLibXml2);
  c.Clear();
  EXPECT_EQ(c.PaginaDeCodigo, 850) << "Clear keeps the code page";
  EXPECT_EQ(c.emit_CNPJ, "");
  EXPECT_EQ(c.infCFe_versaoDadosEnt, 0.07);
  EXPECT_EQ(c.ide_numeroCaixa, 0);
  EXPECT_EQ(c.XmlSignLib(), dfe::xsNone);

  // The security facade refuses what it does not offer, and the setting keeps its value.
  c.SetXmlSignLib(dfe::xsLibXml2);
  EXPECT_THROW(c.SetXmlSignLib(dfe::xsMsXml), std::exception);
  EXPECT_EQ(c.XmlSignLib(), dfe::xsLibXml2);
  EXPECT_EQ(sat.SSL().SSLXmlSignLib(), dfe::xsLibXml2);
}

TEST(TOrvoSATConfigArquivos, SwitchesAndFolders) {
  TempDir dir;
  TOrvoSAT sat;
  TOrvoSATConfigArquivos& a = sat.ConfigArquivos();
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes()) << "a day folder lives in a month folder";
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia()) << "no month, no day";
  a.SetSepararPorMes(true);
  EXPECT_FALSE(a.SepararPorDia());

  EXPECT_EQ(a.PrefixoArqCFe, "AD");
  EXPECT_EQ(a.PrefixoArqCFeCanc, "ADC");
  a.PastaPrograma = dir.path().string();
  EXPECT_EQ(a.PastaCFeVenda(), dir.path().string() + "/Vendas");
  EXPECT_EQ(a.PastaCFeCancelamento(), dir.path().string() + "/Cancelamentos");
  a.PastaPrograma = "/outro/lugar/";
  EXPECT_EQ(a.PastaCFeVenda(), dir.path().string() + "/Vendas") << "the default is fixed once read";
  EXPECT_EQ(a.PastaEnvio(), "/outro/lugar/Enviado");
  a.SetPastaEnvio("  /dados/sat/env//  ");
  EXPECT_EQ(a.PastaEnvio(), "/dados/sat/env");
  a.SetPastaCFeVenda("");
  EXPECT_EQ(a.PastaCFeVenda(), "/outro/lugar/Vendas");
}

TEST(TOrvoSATStatus, NamedValues) {
  struct {
    const char* texto;
    TOrvoSATStatusLan lan;
    TOrvoSATNivelBateria bateria;
    TOrvoSATEstadoOperacao estado;
  } casos[] = {
      {"CONECTADO", TOrvoSATStatusLan::lanCONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"conectado", TOrvoSATStatusLan::lanCONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"NAO_CONECTADO", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"desconhecido", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batALTO, TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"medio", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batMEDIO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"BAIXO", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batBAIXO,
       TOrvoSATEstadoOperacao::opDESBLOQUEADO},
      {"Bloqueio_Autonomo", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opBLOQUEIO_AUTONOMO},
      {"BLOQUEIO_DESATIVACAO", TOrvoSATStatusLan::lanNAO_CONECTADO, TOrvoSATNivelBateria::batALTO,
       TOrvoSATEstadoOperacao::opBLOQUEIO_DESATIVACAO},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(StrToStatusLan(c.texto), c.lan) << c.texto;
    EXPECT_EQ(StrToNivelBateria(c.texto), c.bateria) << c.texto;
    EXPECT_EQ(StrToEstadoOperacao(c.texto), c.estado) << c.texto;
  }
  EXPECT_EQ(StatusLanToStr(TOrvoSATStatusLan::lanNAO_CONECTADO), "NAO_CONECTADO");
  EXPECT_EQ(NivelBateriaToStr(TOrvoSATNivelBateria::batMEDIO), "MEDIO");
  EXPECT_EQ(EstadoOperacaoToStr(TOrvoSATEstadoOperacao::opBLOQUEIO_CONTRIBUINTE), "BLOQUEIO_CONTRIBUINTE");
}

TEST(TOrvoSAT, LibraryNameGetsTheDefaultFileWhenItNamesNone) {
  struct {
    const char* valor;
    const char* esperado;
  } casos[] = {
      {"", "libsat.so"},
      {"/opt/sat/", "/opt/sat/libsat.so"},
      {"  /opt/sat/libfabricante.so ", "/opt/sat/libfabricante.so"},
      {"libfabricante.so", "libfabricante.so"},
  };
  for (const auto& c : casos) {
    TOrvoSAT sat;
    sat.SetNomeDLL("x");
    sat.SetNomeDLL(c.valor);
    EXPECT_EQ(sat.NomeDLL(), c.esperado) << c.valor;
  }
  TOrvoSAT sat;
  sat.NomeDLLPadrao = "libsatfab.so";
  sat.SetNomeDLL("/usr/lib/");
  EXPECT_EQ(sat.NomeDLL(), "/usr/lib/libsatfab.so");
}

TEST(TOrvoSAT, TheActivationCodeIsAskedEachTime) {
  TOrvoSAT sat;
  EXPECT_EQ(sat.codigoDeAtivacao(), "");
  int vezes = 0;
  sat.OnGetcodigoDeAtivacao = [&](std::string& chave) {
    EXPECT_EQ(chave, "") << "each read starts empty";
    chave = "12345678";
    ++vezes;
  };
  sat.OnGetsignAC = [](std::string& chave) { chave = "assinatura"; };
  EXPECT_EQ(sat.codigoDeAtivacao(), "12345678");
  EXPECT_EQ(sat.codigoDeAtivacao(), "12345678");
  EXPECT_EQ(vezes, 2);
  EXPECT_EQ(sat.signAC(), "assinatura");
}

TEST(TOrvoSAT, ModelChoosesTheDeviceObject) {
  TOrvoSAT sat;
  EXPECT_EQ(sat.Modelo(), TOrvoSATModelo::satNenhum);
  EXPECT_EQ(sat.ModeloStr(), "Não Definido");
  sat.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
  EXPECT_EQ(sat.ModeloStr(), "Emulador_SAT_Dinamico_cdecl");
  TOrvoSATClass* antes = &sat.SAT();
  sat.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
  EXPECT_EQ(&sat.SAT(), antes) << "the same model keeps its device object";
  sat.SetModelo(TOrvoSATModelo::satDinamico_stdcall);
  EXPECT_EQ(sat.ModeloStr(), "Emulador_SAT_Dinamico");

  EXPECT_EQ(ExceptionMessage([&] { sat.SetModelo(TOrvoSATModelo::mfe_Integrador_XML); }),
            "Componente OrvoIntegrador não atribuido a OrvoSAT");
  EXPECT_EQ(sat.Modelo(), TOrvoSATModelo::satDinamico_stdcall);

  // The integrator is only linked: its going clears the link.
  {
    dfe::TOrvoIntegrador integrador;
    sat.SetIntegrador(&integrador);
    EXPECT_EQ(sat.Integrador(), &integrador);
  }
  EXPECT_EQ(sat.Integrador(), nullptr);
}

// Every operation of every model is checked by the registered-model suite of the drivers' tests;
// here, the whole text once.
TEST(TOrvoSATClass, TheBaseModelImplementsNoOperation) {
  TOrvoSAT sat;
  TOrvoSATClass& d = sat.SAT();
  EXPECT_EQ(ExceptionMessage([&] { d.EnviarDadosVenda("<CFe/>"); }),
            "Procedure: EnviarDadosVenda \r\n não implementada para o SAT: Não Definido\r\n\r\n"
            "Ajude no desenvolvimento do OrvoSAT. \r\nAcesse nosso Forum em: https://www.vestrel.com.br/forum");
  EXPECT_EQ(ExceptionMessage([&] { d.Inicializar(); }), MensagemNaoImplementado("LoadDLLFunctions", "Não Definido"));
  EXPECT_NO_THROW(d.DesInicializar());
}

}  // namespace
}  // namespace orvo::sat
