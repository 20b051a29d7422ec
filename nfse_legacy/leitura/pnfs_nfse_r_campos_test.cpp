// nfse_legacy/leitura/pnfs_nfse_r_campos_test.cpp — the ABRASF readers of the older component
// refuse a number, amount, date or code field whose text is no value of its type (or a code its
// table lacks), naming the group, the field and the text; empty fields and values written loosely
// read as they always did.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

// An ABRASF 2.02 NFS-e as WebISS returns it.
const std::string kNfseAbrasf2 =
    "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N5\"><Numero>5</Numero><CodigoVerificacao>CV5</CodigoVerificacao>"
    "<DataEmissao>2022-08-02T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo>"
    "<Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
    "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D5\"><Rps><IdentificacaoRps><Numero>41"
    "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao>"
    "<Status>1</Status></Rps><Competencia>2022-08-01</Competencia><Servico><Valores><ValorServicos>100.00"
    "</ValorServicos><ValorDeducoes>0.00</ValorDeducoes></Valores><IssRetido>2</IssRetido>"
    "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>3550308"
    "</CodigoMunicipio><CodigoPais>1058</CodigoPais><ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>"
    "3550308</MunicipioIncidencia></Servico><RegimeEspecialTributacao>6</RegimeEspecialTributacao>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
    "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";

// An ABRASF 1.00 NFS-e as Ginfes returns it.
const std::string kNfseAbrasf1 =
    "<CompNfse><Nfse><InfNfse Id=\"nf9\"><Numero>9</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
    "<DataEmissao>2022-07-01T10:15:30</DataEmissao><IdentificacaoRps><Numero>42</Numero><Serie>U</Serie>"
    "<Tipo>1</Tipo></IdentificacaoRps><DataEmissaoRps>2022-06-30</DataEmissaoRps>"
    "<NaturezaOperacao>1</NaturezaOperacao><RegimeEspecialTributacao>6</RegimeEspecialTributacao>"
    "<OptanteSimplesNacional>1</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
    "<Competencia>2022-07-01T00:00:00</Competencia><Servico><Valores><ValorServicos>200.00</ValorServicos>"
    "<ValorDeducoes>10.00</ValorDeducoes><IssRetido>2</IssRetido><ValorIss>9.50</ValorIss>"
    "<BaseCalculo>190.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorLiquidoNfse>190.00</ValorLiquidoNfse>"
    "</Valores><ItemListaServico>0702</ItemListaServico><Discriminacao>Obra</Discriminacao><CodigoMunicipio>"
    "4314902</CodigoMunicipio></Servico><ValorCredito>1.00</ValorCredito></InfNfse></Nfse></CompNfse>";

// An ABRASF 1.00 RPS.
const std::string kRpsAbrasf1 =
    "<Rps><InfRps Id=\"R42\"><IdentificacaoRps><Numero>42</Numero><Serie>U</Serie><Tipo>1</Tipo>"
    "</IdentificacaoRps><DataEmissao>2022-06-30T08:15:00</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
    "<Status>1</Status><Servico><Valores><ValorServicos>200.00</ValorServicos><IssRetido>2</IssRetido>"
    "<Aliquota>0.02</Aliquota></Valores><ItemListaServico>0702</ItemListaServico><Discriminacao>Obra"
    "</Discriminacao><CodigoMunicipio>4314902</CodigoMunicipio></Servico></InfRps></Rps>";

bool LerNota(TNFSe& nota, TnfseProvedor provedor, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string Trocar(std::string xml, const std::string& de, const std::string& para) {
  const size_t p = xml.find(de);
  if (p == std::string::npos) ADD_FAILURE() << "no " << de;
  else xml.replace(p, de.size(), para);
  return xml;
}

TEST(LeitorNFSeAnteriorCampos, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  struct Caso {
    const char* leiaute;
    TnfseProvedor provedor;
    const std::string* xml;
    std::string de, para, erro;
  };
  const std::vector<Caso> casos = {
      // What tells a note issued.
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<Numero>5</Numero>", "<Numero>5O</Numero>",
       "Campo <InfNfse/Numero> com conteúdo inválido: \"5O\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<Numero>5</Numero>", "<Numero>-5</Numero>",
       "Campo <InfNfse/Numero> com conteúdo inválido: \"-5\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "2022-08-02T09:00:00", "2022-08-32T09:00:00",
       "Campo <InfNfse/DataEmissao> com conteúdo inválido: \"2022-08-32T09:00:00\""},
      {"1.00", proGINFES, &kNfseAbrasf1, "<Numero>9</Numero>", "<Numero>9 A</Numero>",
       "Campo <InfNfse/Numero> com conteúdo inválido: \"9 A\""},
      {"1.00", proGINFES, &kNfseAbrasf1, "2022-06-30<", "30/06/2022<",
       "Campo <InfNfse/DataEmissaoRps> com conteúdo inválido: \"30/06/2022\""},
      // Amounts.
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<ValorServicos>100.00", "<ValorServicos>1OO,00",
       "Campo <Valores/ValorServicos> com conteúdo inválido: \"1OO,00\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<Aliquota>2.00", "<Aliquota>dois",
       "Campo <ValoresNfse/Aliquota> com conteúdo inválido: \"dois\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<ValorIss>2.00", "<ValorIss>nan",
       "Campo <ValoresNfse/ValorIss> com conteúdo inválido: \"nan\""},
      {"1.00", proGINFES, &kNfseAbrasf1, "<ValorIss>9.50", "<ValorIss>R$ 9,50",
       "Campo <Valores/ValorIss> com conteúdo inválido: \"R$ 9,50\""},
      {"1.00", proGINFES, &kNfseAbrasf1, "<ValorCredito>1.00", "<ValorCredito>um",
       "Campo <InfNfse/ValorCredito> com conteúdo inválido: \"um\""},
      {"1.00 RPS", proGINFES, &kRpsAbrasf1, "<ValorServicos>200.00", "<ValorServicos>2OO.00",
       "Campo <Valores/ValorServicos> com conteúdo inválido: \"2OO.00\""},
      // Whole numbers: the digits of "1O58" were once read as 158.
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<CodigoPais>1058", "<CodigoPais>1O58",
       "Campo <Servico/CodigoPais> com conteúdo inválido: \"1O58\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<MunicipioIncidencia>3550308", "<MunicipioIncidencia>3550308.0",
       "Campo <Servico/MunicipioIncidencia> com conteúdo inválido: \"3550308.0\""},
      // Codes outside their tables, once read as the table's first code.
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<IssRetido>2", "<IssRetido>N",
       "Campo <Servico/IssRetido> com conteúdo inválido: \"N\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<ExigibilidadeISS>1", "<ExigibilidadeISS>9",
       "Campo <Servico/ExigibilidadeISS> com conteúdo inválido: \"9\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<RegimeEspecialTributacao>6", "<RegimeEspecialTributacao>ME",
       "Campo <InfNfse/RegimeEspecialTributacao> com conteúdo inválido: \"ME\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<OptanteSimplesNacional>2", "<OptanteSimplesNacional>nao",
       "Campo <InfNfse/OptanteSimplesNacional> com conteúdo inválido: \"nao\""},
      {"2.02", proWebISSv2, &kNfseAbrasf2, "<Tipo>1", "<Tipo>7",
       "Campo <IdentificacaoRps/Tipo> com conteúdo inválido: \"7\""},
      {"1.00", proGINFES, &kNfseAbrasf1, "<NaturezaOperacao>1", "<NaturezaOperacao>tributada",
       "Campo <InfNfse/NaturezaOperacao> com conteúdo inválido: \"tributada\""},
      {"1.00 RPS", proGINFES, &kRpsAbrasf1, "<Status>1", "<Status>ativo",
       "Campo <InfRps/Status> com conteúdo inválido: \"ativo\""},
      {"1.00 RPS", proGINFES, &kRpsAbrasf1, "<IncentivadorCultural>2", "<IncentivadorCultural>S",
       "Campo <InfRps/IncentivadorCultural> com conteúdo inválido: \"S\""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.leiaute) + " " + caso.para);
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerNota(nota, caso.provedor, Trocar(*caso.xml, caso.de, caso.para)); }),
              caso.erro);
  }
}

// The own layouts whose schema types the note number as digits (Agili's tsNumero, EL's
// tsNumeroNfse, Equiplano's integer, São Paulo's long) refuse one that is not, naming it.
TEST(LeitorNFSeAnteriorCampos, AnOwnLayoutsNoteNumberThatIsNoNumberIsRefused) {
  const struct {
    const char* leiaute;
    TnfseProvedor provedor;
    std::string xml;  // "%" is the number
    std::string erro;
  } casos[] = {
      {"Agili", proAgili, "<Nfse><Numero>%</Numero></Nfse>", "Campo <Nfse/Numero> com conteúdo inválido: \"8B\""},
      {"EL", proEL, "<Rps><IdentificacaoNfse><Numero>%</Numero></IdentificacaoNfse></Rps>",
       "Campo <IdentificacaoNfse/Numero> com conteúdo inválido: \"8B\""},
      {"Equiplano", proEquiplano, "<nfs><nrNfs>%</nrNfs></nfs>", "Campo <nfs/nrNfs> com conteúdo inválido: \"8B\""},
      {"SP", proSP,
       "<RetornoConsulta><Cabecalho Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho><NFe><ChaveNFe>"
       "<InscricaoPrestador>1</InscricaoPrestador><NumeroNFe>%</NumeroNFe></ChaveNFe></NFe></RetornoConsulta>",
       "Campo <ChaveNFe/NumeroNFe> com conteúdo inválido: \"8B\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.leiaute);
    const auto com = [&](const std::string& numero) {
      std::string xml = c.xml;
      return xml.replace(xml.find('%'), 1, numero);
    };
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerNota(nota, c.provedor, com("8B")); }), c.erro);
    TNFSe certa;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerNota(certa, c.provedor, com("0081")); }), "");
    EXPECT_EQ(certa.Numero, "0081");
  }
}

// Blanks around a value, a comma decimal, a sign, a number with leading zeros and empty fields
// read as they always did: the empty value of the field's type.
TEST(LeitorNFSeAnteriorCampos, EmptyFieldsAndValuesWrittenLooselyReadAsBefore) {
  std::string xml = kNfseAbrasf2;
  for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
           {"<Numero>5</Numero>", "<Numero> 0005 </Numero>"},
           {"<ValorServicos>100.00", "<ValorServicos> 100,50 "},
           {"<ValorDeducoes>0.00", "<ValorDeducoes>-0,00"},
           {"<Aliquota>2.00", "<Aliquota>2"},
           {"<ValorIss>2.00", "<ValorIss>"},
           {"<CodigoPais>1058", "<CodigoPais> +1058 "}})
    xml = Trocar(xml, de, para);
  TNFSe nota;
  ASSERT_TRUE(LerNota(nota, proWebISSv2, xml));
  EXPECT_EQ(nota.Numero, "0005");
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, Currency(100.50));
  EXPECT_EQ(nota.Servico.Valores.ValorDeducoes, Currency(0));
  EXPECT_DOUBLE_EQ(nota.ValoresNfse.Aliquota, 2);
  EXPECT_EQ(nota.ValoresNfse.ValorIss, Currency(0));
  EXPECT_EQ(nota.Servico.CodigoPais, 1058);
  EXPECT_EQ(nota.DataEmissao, rtl::EncodeDateTime(2022, 8, 2, 9, 0, 0, 0));

  // A date with a time where only the date is read, and a note with no number at all.
  TNFSe semNumero;
  ASSERT_TRUE(LerNota(semNumero, proGINFES,
                      Trocar(Trocar(kNfseAbrasf1, "<Numero>9</Numero>", "<Numero></Numero>"), "2022-06-30<",
                             "2022-06-30T00:00:00<")));
  EXPECT_EQ(semNumero.Numero, "");
  EXPECT_EQ(semNumero.DataEmissaoRps, rtl::EncodeDate(2022, 6, 30));

  // An empty or absent yes/no is not "yes" (its table's first code): the note keeps its "no".
  for (const auto& [leiaute, provedor, base, de, para] :
       std::vector<std::tuple<const char*, TnfseProvedor, const std::string*, std::string, std::string>>{
           {"2.02 empty", proWebISSv2, &kNfseAbrasf2, "<OptanteSimplesNacional>2</OptanteSimplesNacional>",
            "<OptanteSimplesNacional></OptanteSimplesNacional>"},
           {"2.02 absent", proWebISSv2, &kNfseAbrasf2, "<IncentivoFiscal>2</IncentivoFiscal>", ""},
           {"1.00 empty", proGINFES, &kNfseAbrasf1, "<OptanteSimplesNacional>1</OptanteSimplesNacional>",
            "<OptanteSimplesNacional/>"},
           {"1.00 RPS absent", proGINFES, &kRpsAbrasf1, "<IncentivadorCultural>2</IncentivadorCultural>", ""}}) {
    SCOPED_TRACE(leiaute);
    const std::string texto = Trocar(*base, de, para);
    ASSERT_NE(texto, *base);
    TNFSe n;
    ASSERT_TRUE(LerNota(n, provedor, texto));
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    EXPECT_EQ(n.IncentivadorCultural, snNao);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
