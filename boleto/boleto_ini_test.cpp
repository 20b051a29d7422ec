// boleto/boleto_ini_test.cpp — the component read from and written to INI text: titles and
// their NF-e, the bank and its remittance layout, the query filter, the return INI and its
// secrets.
#include "boleto/boleto_ini.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "dfe/dfe_configuracoes.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

// A component with the Banco do Brasil chosen.
struct ComBanco {
  TOrvoBoleto boleto;
  ComBanco() { teste::CedenteBB(boleto, cobBancoDoBrasil, "1234567"); }
};

std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

constexpr const char* kTitulo =
    "[Titulo1]\nNumeroDocumento=NF-10\nVencimento=05/03/2025\nValorDocumento=1234,56\nCarteira=17\n"
    "NossoNumero=15\nSacado.NomeSacado=Cliente Ltda\nSacado.CNPJCPF=11.444.777/0001-61\nSacado.CEP=70000-000\n"
    "Mensagem=Primeira linha|Segunda linha\n";

TEST(BoletoIni, TitleOnAComponentWithABank) {
  ComBanco b;
  EXPECT_TRUE(LerArqIni(b.boleto, kTitulo));
  ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *b.boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NumeroDocumento, "NF-10");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_DOUBLE_EQ(t.ValorDocumento().ToDouble(), 1234.56);
  EXPECT_EQ(t.Sacado().CNPJCPF, "11444777000161");
  EXPECT_EQ(t.Sacado().CEP, "70000000");
  EXPECT_EQ(t.Mensagem().Count(), 2);
}

TEST(BoletoIni, TitleWithoutABankIsRefused) {
  TOrvoBoleto boleto;
  EXPECT_EQ(Mensagem([&] { LerArqIni(boleto, kTitulo); }), "Banco não definido ou não implementado no OrvoBoleto!");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST(BoletoIni, TitleSectionsInSequence) {
  struct Caso {
    const char* ini;
    int titulos;
  };
  for (const Caso& c : {Caso{"[Titulo]\nNumeroDocumento=1\nCarteira=17\n", 1},
                        Caso{"[Titulo1]\nNumeroDocumento=1\nCarteira=17\n[Titulo3]\nNumeroDocumento=3\n", 1},
                        Caso{"[Titulo1]\nNumeroDocumento=1\nCarteira=17\n[Titulo2]\nNumeroDocumento=2\nCarteira=17\n", 2}}) {
    ComBanco b;
    EXPECT_TRUE(LerArqIni(b.boleto, c.ini));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), c.titulos) << c.ini;
  }
}

TEST(BoletoIni, BankSectionChoosesBankAndLayout) {
  RegistrarBancos();
  struct Caso {
    const char* ini;
    TOrvoLayoutRemessa antes, depois;
    TOrvoTipoCobranca banco;
  };
  for (const Caso& c : {Caso{"[Banco]\nNumero=1\n", c400, c240, cobBancoDoBrasil},
                        Caso{"[Banco]\nNumero=1\nCNAB=1\n", c240, c400, cobBancoDoBrasil},
                        Caso{"[Banco]\nNumero=1\nCNAB=0\n", c400, c240, cobBancoDoBrasil},
                        Caso{"[Banco]\nNumero=1\nIndiceOrvo=6\n", c400, c240, cobItau},
                        Caso{"[Banco]\nNumero=341\n", c400, c240, cobItau}}) {
    TOrvoBoleto boleto;
    boleto.LayoutRemessa = c.antes;
    EXPECT_TRUE(LerArqIni(boleto, c.ini));
    EXPECT_EQ(boleto.LayoutRemessa, c.depois) << c.ini;
    EXPECT_EQ(boleto.Banco().TipoCobranca(), c.banco) << c.ini;
  }
  TOrvoBoleto semBanco;
  EXPECT_EQ(Mensagem([&] { LerArqIni(semBanco, "[Banco]\nCNAB=1\n"); }),
            "Banco não definido ou não implementado no OrvoBoleto!");
  // A number several layouts share needs the index; the portfolio's conversion is no answer.
  for (const char* numero : {"637", "643"}) {
    TOrvoBoleto compartilhado;
    EXPECT_EQ(Mensagem([&] { LerArqIni(compartilhado, std::string("[Banco]\nNumero=") + numero + "\n"); }),
              std::string("[BANCO] Numero=\"") + numero +
                  "\": o número é de mais de um leiaute, que a carteira escolhe: informe o IndiceOrvo");
  }
}

TEST(BoletoIni, InterestCodeZeroWithInterestBecomesOne) {
  // A bank that accepts "0" as an interest code.
  struct BancoComMoraZero : teste::TBancoComCampoLivre {
    explicit BancoComMoraZero(TOrvoBanco& o) : TBancoComCampoLivre(o) { fpCodigosMoraAceitos = "0123"; }
  };
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("banco que aceita mora 0");
  registro.RegistrarSeAusente("cobBancoDoBrasil", [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
    return std::make_unique<BancoComMoraZero>(owner);
  });
  for (const char* mora : {"1,5", "0"}) {
    TOrvoBoleto boleto(&registro);
    boleto.Banco().SetTipoCobranca(cobBancoDoBrasil);
    ASSERT_TRUE(LerArqIni(boleto, std::string("[Titulo1]\nNumeroDocumento=1\nCodigoMora=0\nValorMoraJuros=") + mora));
    TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
    EXPECT_EQ(t.CodigoMora(), std::string(mora) == "0" ? "0" : "1") << mora;
  }
}

TEST(BoletoIni, NFeOfATitle) {
  struct Caso {
    const char* secoes;
    int nfes;
  };
  for (const Caso& c :
       {Caso{"[NFe1-1]\nChaveNFe=A1\nNumNFe=10\nValorNFe=10,50\nEmissaoNFe=01/02/2025\n[NFe1-2]\nChaveNFe=A2\n"
             "[NFe1-3]\nNumNFe=3\n",
             2},
        // A bare section is one NF-e, read once (the reading must end).
        Caso{"[NFe1]\nChaveNFe=B1\n", 1}, Caso{"[NFe1]\nChaveNFe=B1\n[NFe1-1]\nChaveNFe=B2\n", 2},
        Caso{"[NFe2]\nChaveNFe=C1\n", 0}}) {
    ComBanco b;
    ASSERT_TRUE(LerArqIni(b.boleto, std::string("[Titulo1]\nNumeroDocumento=1\nCarteira=17\n") + c.secoes));
    TOrvoTitulo& t = *b.boleto.ListadeBoletos().GetObject(0);
    EXPECT_EQ(t.ListaDadosNFe().Count(), c.nfes) << c.secoes;
  }
  ComBanco b;
  LerArqIni(b.boleto, std::string("[Titulo1]\nNumeroDocumento=1\nCarteira=17\n") +
                          "[NFe1-1]\nChaveNFe=A1\nNumNFe=10\nValorNFe=10,50\nEmissaoNFe=01/02/2025\n");
  const TOrvoDadosNFe& n = *b.boleto.ListadeBoletos().GetObject(0)->ListaDadosNFe().GetObject(0);
  EXPECT_EQ(n.ChaveNFe, "A1");
  EXPECT_EQ(n.NumNFe, "10");
  EXPECT_DOUBLE_EQ(n.ValorNFe.ToDouble(), 10.5);
  EXPECT_EQ(n.EmissaoNFe, rtl::EncodeDate(2025, 2, 1));
}

// A key whose text is no value of its kind, or a code outside its list, refuses the file naming its
// section, key and text, and no title of the file stays in the list: never a 0, no date or a
// default in its place.
TEST(BoletoIni, AValueThatIsNoneOfItsKindRefusesTheFileNamingIt) {
  const std::string titulo = "[Titulo1]\nNumeroDocumento=1\nCarteira=17\n";
  struct Caso {
    std::string ini;
    const char* mensagem;
  };
  for (const Caso& c : std::vector<Caso>{
           {titulo + "ValorDocumento=1O,00\n", "[Titulo1] ValorDocumento=\"1O,00\": não é um número"},
           {titulo + "ValorMoraJuros=R$ 2\n", "[Titulo1] ValorMoraJuros=\"R$ 2\": não é um número"},
           {titulo + "Vencimento=31/02/2025\n", "[Titulo1] Vencimento=\"31/02/2025\": não é uma data válida"},
           {titulo + "DataDesconto=amanhã\n", "[Titulo1] DataDesconto=\"amanhã\": não é uma data válida"},
           {titulo + "DiasDeProtesto=5d\n", "[Titulo1] DiasDeProtesto=\"5d\": não é um número inteiro"},
           {titulo + "Parcela=$A\n", "[Titulo1] Parcela=\"$A\": não é um número inteiro"},
           {titulo + "MultaValorFixo=Sim\n", "[Titulo1] MultaValorFixo=\"Sim\": não é 0 nem 1"},
           {titulo + "CodigoMoraJuros=7\n", "[Titulo1] CodigoMoraJuros=\"7\": não é um código aceito (0 a 4)"},
           {titulo + "Aceite=-1\n", "[Titulo1] Aceite=\"-1\": não é um código aceito (0 a 1)"},
           {titulo + "[NFe1-1]\nChaveNFe=A1\nValorNFe=dez\n", "[NFe1-1] ValorNFe=\"dez\": não é um número"},
           // A later title that does not read takes the earlier ones out with it.
           {titulo + "[Titulo2]\nNumeroDocumento=2\nCarteira=17\nQtdeParcelas=1,5\n",
            "[Titulo2] QtdeParcelas=\"1,5\": não é um número inteiro"},
           {"[ConsultaAPI]\nIndicadorSituacaoBoleto=1\nDataInicioVencimento=32/01/2025\n",
            "[ConsultaAPI] DataInicioVencimento=\"32/01/2025\": não é uma data válida"},
           {"[ConsultaAPI]\nIndicadorSituacaoBoleto=1\nDataInicioVencimento=01/03/2025\nboletoVencido=3\n",
            "[ConsultaAPI] boletoVencido=\"3\": não é um código aceito (0 a 2)"},
       }) {
    SCOPED_TRACE(c.ini);
    ComBanco b;
    EXPECT_EQ(Mensagem([&] { LerArqIni(b.boleto, c.ini); }), c.mensagem);
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
  }
  // What read before reads the same: blank keys keep their defaults, "," or "." decimals.
  ComBanco b;
  ASSERT_TRUE(LerArqIni(b.boleto, titulo + "ValorDocumento=1.234,56\nValorAbatimento=2.5\nDataDesconto=\n"
                                           "DiasDeProtesto= \nMultaValorFixo=\nCodigoMoraJuros=\nAceite=0\n"));
  const TOrvoTitulo& t = *b.boleto.ListadeBoletos().GetObject(0);
  EXPECT_DOUBLE_EQ(t.ValorDocumento().ToDouble(), 1234.56);
  EXPECT_DOUBLE_EQ(t.ValorAbatimento.ToDouble(), 2.5);
  EXPECT_EQ(t.DataDesconto, 0);
  EXPECT_EQ(t.DiasDeProtesto(), 0);
  EXPECT_FALSE(t.MultaValorFixo);
  EXPECT_EQ(t.CodigoMoraJuros, TOrvoCodigoJuros::cjIsento);
  EXPECT_EQ(t.Aceite, TOrvoAceiteTitulo::atSim);
}

TEST(BoletoIni, QueryNeedsADate) {
  ComBanco b;
  EXPECT_EQ(Mensagem([&] { LerArqIni(b.boleto, "[ConsultaAPI]\nIndicadorSituacaoBoleto=1\n"); }),
            "Nenhuma Data Definida para Consulta!");
  ComBanco c;
  EXPECT_TRUE(LerArqIni(c.boleto, "[ConsultaAPI]\nIndicadorSituacaoBoleto=1\nDataInicioVencimento=01/03/2025\n"));
  const TOrvoBoletoWSFiltroConsulta& f = c.boleto.Configuracoes().WebService().Filtro();
  EXPECT_EQ(f.indicadorSituacao, isbAberto);
  EXPECT_EQ(const_cast<TOrvoBoletoWSFiltroConsulta&>(f).dataVencimento().DataInicio, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(const_cast<TOrvoBoletoWSFiltroConsulta&>(f).dataVencimento().DataFinal, rtl::EncodeDate(2025, 3, 1));
}

TEST(BoletoIni, ReturnIniWrittenAndReadBack) {
  ComBanco b;
  TOrvoCedenteWS& credenciais = b.boleto.Cedente().CedenteWS();
  credenciais.ClientSecret = "segredo-do-cliente";
  credenciais.ClientID = "id-do-cliente-token";
  credenciais.KeyUser = "chave-do-usuario";
  for (int i = 1; i <= 2; ++i) {
    TOrvoTitulo& t = teste::TituloBB(b.boleto, std::to_string(i));
    t.OcorrenciaOriginal().Tipo = i == 1 ? toRetornoLiquidado : toRetornoRegistroRecusado;
    if (i == 2)
      for (const char* m : {"Carteira inválida", "Nosso número inválido", "Vencimento inválido"})
        t.DescricaoMotivoRejeicaoComando().Add(m);
  }
  orvo::testing::TempDir pasta;
  const std::string texto = GravarArqIni(b.boleto, pasta.path().string(), "");
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  EXPECT_EQ(ini.ReadString("Titulo1", "NumeroDocumento", ""), "DOC1");
  EXPECT_EQ(ini.ReadString("Titulo2", "NumeroDocumento", ""), "DOC2");
  EXPECT_EQ(ini.ReadString("Titulo1", "CodTipoOcorrencia", ""), "toRetornoLiquidado");
  EXPECT_EQ(ini.ReadString("Titulo2", "CodTipoOcorrencia", ""), "toRetornoRegistroRecusado");
  EXPECT_EQ(ini.ReadString("Titulo2", "MotivoRejeicao1", ""), "Carteira inválida");
  EXPECT_EQ(ini.ReadString("Titulo2", "MotivoRejeicao3", ""), "Vencimento inválido");
  EXPECT_FALSE(ini.ValueExists("Titulo2", "MotivoRejeicao4"));
  EXPECT_FALSE(ini.ValueExists("Titulo1", "MotivoRejeicao1"));
  EXPECT_EQ(ini.ReadString("Titulo1", "ValorDocumento", ""), "150,50");
  EXPECT_EQ(ini.ReadString("Titulo1", "Vencimento", ""), "05/03/2025");
  EXPECT_EQ(ini.ReadInteger("BANCO", "CNAB", -1), 1);
  // The secrets never stand in clear (the client id is the credential itself for some banks).
  for (const char* chave : {"ClientSecret", "ClientID", "KeyUser"})
    EXPECT_EQ(ini.ReadString("WEBSERVICE", chave, "").rfind("crypt:", 0), 0u) << chave;
  for (const char* valor : {"segredo-do-cliente", "id-do-cliente-token", "chave-do-usuario"})
    EXPECT_EQ(texto.find(valor), std::string::npos) << valor;

  // Read back: the same bank, layout, titles and secret.
  TOrvoBoleto lido;
  RegistrarBancos();
  lido.LayoutRemessa = c240;
  EXPECT_TRUE(LerArqIni(lido, texto));
  EXPECT_EQ(lido.Banco().TipoCobranca(), cobBancoDoBrasil);
  EXPECT_EQ(lido.LayoutRemessa, c400);
  EXPECT_EQ(lido.Cedente().CedenteWS().ClientSecret, "segredo-do-cliente");
  EXPECT_EQ(lido.Cedente().CedenteWS().ClientID, "id-do-cliente-token");
  EXPECT_EQ(lido.Cedente().CedenteWS().KeyUser, "chave-do-usuario");
  EXPECT_EQ(lido.Cedente().Conta(), b.boleto.Cedente().Conta());
}

TEST(BoletoIni, SecretsReadInClearOrScrambled) {
  for (const std::string& valor :
       {std::string("minha-senha"), foundation::EmbaralharSegredo("minha-senha", dfe::ChaveCryptINIPadrao())}) {
    ComBanco b;
    ASSERT_TRUE(LerArqIni(b.boleto, "[WebService]\nClientSecret=" + valor + "\nSenha=" + valor + "\nClientID=" + valor +
                                        "\nKeyUser=" + valor + "\n"));
    EXPECT_EQ(b.boleto.Cedente().CedenteWS().ClientSecret, "minha-senha");
    EXPECT_EQ(b.boleto.Cedente().CedenteWS().ClientID, "minha-senha");
    EXPECT_EQ(b.boleto.Cedente().CedenteWS().KeyUser, "minha-senha");
    EXPECT_EQ(b.boleto.Configuracoes().WebService().Senha(), "minha-senha");
  }
}

TEST(BoletoIni, WrittenFileKeepsItsOtherSections) {
  ComBanco b;
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "Retorno.ini", "[Outra]\nChave=valor\n");
  const std::string texto = GravarArqIni(b.boleto, pasta.path().string(), "", true);
  EXPECT_NE(texto.find("[Outra]"), std::string::npos);
  EXPECT_NE(texto.find("[CEDENTE]"), std::string::npos);
  EXPECT_EQ(orvo::testing::ReadFileBytes(pasta / "Retorno.ini"), "[Outra]\nChave=valor\n");
}

}  // namespace
}  // namespace orvo::boleto
