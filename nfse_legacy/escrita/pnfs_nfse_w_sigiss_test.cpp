#include "nfse_legacy/escrita/pnfs_nfse_w_sigiss.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult SigIssContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the SigISS writer as the note list sets them up; every value the layout
// writes is filled and fits.
struct TEscritaSigIss {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaSigIss() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Numero = "7-8";
    nota.IdentificacaoRps.Serie = "C";
    nota.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
    nota.Prestador.Usuario = 4455;
    nota.Prestador.Senha = "s3cr3t";
    nota.Prestador.crc = "PR1234";
    nota.Prestador.crc_estado = "PR";
    nota.Prestador.Endereco.CodigoMunicipio = "4118204";
    nota.Servico.Valores.AliquotaSN = 2.5;
    nota.Servico.Discriminacao = "Manutencao;Suporte";
    nota.Situacao = "tp";
    nota.id_sis_legado = 901;
    nota.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    facade.SetLayOutXML(loSigIss);
    Escritor().QuebradeLinha = "\\n";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_SigISS, FullNoteMatchesTheGolden) {
  TEscritaSigIss e;
  e.Escritor().URL = "http://sigiss/ws";
  e.Escritor().DefTipos = "tipos.xsd";
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_sigiss.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "00000000000078C");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "00000000000078.xml");
  EXPECT_EQ(e.Escritor().Atributo, " xmlns=\"http://sigiss/ws/tipos.xsd\"");
  e.Escritor().Prefixo4 = "ns1:";
  e.Escritor().DefTipos = "tipos.xsd";
  e.facade.GerarXml();
  EXPECT_EQ(e.Escritor().Atributo, " xmlns:ns1=\"http://sigiss/ws/tipos.xsd\"");
  EXPECT_EQ(e.Xml().rfind("<ns1:GerarNota><ns1:DescricaoRps><ns1:ccm>", 0), 0u);
}

// GerarNota's one part is DescricaoRps: the provider's login and data open it in every
// municipality (no DadosPrestador group beside it); only 3127701 breaks lines with CR LF.
TEST(TNFSeW_SigISS, TheProviderFieldsOpenDescricaoRpsAndOneMunicipalityBreaksWithCrLf) {
  for (const char* municipio : {"4118204", "3127701"}) {
    SCOPED_TRACE(municipio);
    TEscritaSigIss e;
    e.nota.Servico.Discriminacao = "Linha 1\nLinha 2";
    e.nota.Prestador.Endereco.CodigoMunicipio = municipio;
    const std::string xml = e.Gerar();
    EXPECT_EQ(xml.find("DadosPrestador"), std::string::npos) << xml;
    EXPECT_EQ(xml.rfind("<GerarNota><DescricaoRps><ccm>4455</ccm><cnpj>11222333000181</cnpj><senha>s3cr3t</senha>", 0), 0u)
        << xml;
    EXPECT_TRUE(SigIssContem(xml, "<aliquota_simples>2,50</aliquota_simples><id_sis_legado>901</id_sis_legado>"));
    EXPECT_TRUE(SigIssContem(xml, std::string("<descricaoNF>Linha 1") +
                                      (std::string(municipio) == "3127701" ? "\r\n" : "\\n") + "Linha 2</descricaoNF>"));
  }
}

TEST(TNFSeW_SigISS, TakerKind) {
  struct Caso {
    const char* tipo;
    const char* documento;
    const char* municipio;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"5", "12345678909", "3550308", "<tomador_tipo>5</tomador_tipo>"},
                        Caso{"", "", "3550308", "<tomador_tipo>1</tomador_tipo>"},
                        Caso{"", "12345678909", "3550308", "<tomador_tipo>2</tomador_tipo>"},
                        Caso{"", "11444777000161", "4118204", "<tomador_tipo>3</tomador_tipo>"},
                        Caso{"", "11444777000161", "3550308", "<tomador_tipo>4</tomador_tipo>"},
                        Caso{"", "11.444.777/0001-61", "4118204", "<tomador_tipo/>"}}) {
    SCOPED_TRACE(std::string(c.documento) + " " + c.municipio);
    TEscritaSigIss e;
    e.nota.Tomador.IdentificacaoTomador.Tipo = c.tipo;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    e.nota.Tomador.Endereco.CodigoMunicipio = c.municipio;
    EXPECT_TRUE(SigIssContem(e.Gerar(), c.esperado));
  }
}

TEST(TNFSeW_SigISS, ZeroAmountsLegacyIdAndDate) {
  TEscritaSigIss e;
  TValores& v = e.nota.Servico.Valores;
  v.ValorServicos = 0;
  v.BaseCalculo = 0;
  v.ValorInss = 0;
  v.ValorIr = 0;
  v.ValorPis = 0;
  v.ValorCofins = 0;
  v.ValorCsll = 0;
  v.AliquotaSN = 0;
  e.nota.id_sis_legado = 0;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(SigIssContem(xml, "<valor>0,0000</valor><base>0,0000</base>"));
  EXPECT_TRUE(SigIssContem(xml, "<crc_estado>PR</crc_estado><servico>"));
  EXPECT_TRUE(SigIssContem(xml, "<rps_dia>05</rps_dia><rps_mes>03</rps_mes><rps_ano>2024</rps_ano></DescricaoRps>"));
}

TEST(TNFSeW_SigISS, PasswordNeverInAnAlertLine) {
  TEscritaSigIss e;
  e.nota.Prestador.Senha = "senha-longa-demais";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(SigIssContem(e.Xml(), "<senha>senha-longa-demais</senha>"));
  EXPECT_EQ(e.Alertas(),
            "TAG:<GerarNota><DescricaoRps> ID:#03/senha() - Tamanho maior que o máximo permitido [***].\r\n");
}

TEST(TNFSeW_SigISS, CallerTextsAreEscaped) {
  TEscritaSigIss e;
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(SigIssContem(xml, "<tomador_razao>Silva &amp; Filhos &lt;Ltda&gt;</tomador_razao>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
