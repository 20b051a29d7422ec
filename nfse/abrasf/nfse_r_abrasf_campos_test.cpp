// Tests of a group's field list as the ABRASF readers read it: when a field's value replaces what
// the note holds (always, only while empty, only when read), the other name of an element, a
// text's treatment, another type for a date, a group under another name, a field without a place
// in the note refused, and a row's edits reaching the reader its provider makes and no other.
#include <gtest/gtest.h>

#include <string>

#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_r_abrasf_campos.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

using TLeitorDaLista = TNFSeR_ABRASFv2;
using dfe::TOrvoTipoCampo;

class ListaDeLeitura : public ::testing::Test {
 protected:
  ListaDeLeitura() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf2DeTeste>(&componente)) {
    municipios.SetText(kMunicipiosAbrasf);
    leitor = std::make_unique<TLeitorDaLista>(*provedor);
    leitor->NFSe = &nota;
    leitor->IniParams = &municipios;
  }
  // AGrupo's fields of ALista read from the root of AXml into the note.
  void Ler(const TLeitorDaLista::TCampos& ALista, const std::string& AXml) {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(AXml);
    ALista.Ler(*leitor, documento.Root());
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf2DeTeste> provedor;
  rtl::TMemIniFile municipios;
  TNFSe nota;
  std::unique_ptr<TLeitorDaLista> leitor;
};

TEST_F(ListaDeLeitura, OccurrenceOtherNameAndTreatmentDecideWhatTheNoteHolds) {
  struct Caso {
    const char* nome;
    TOcorrenciaLida ocorrencia;
    std::string_view alternativa;
    TTratamentoTexto tratamento;
    const char* antes;
    const char* xml;
    const char* depois;
  };
  const Caso casos[] = {
      {"sempre: ausente esvazia", TOcorrenciaLida::Sempre, {}, TTratamentoTexto::Nenhum, "7", "<G/>", ""},
      {"sempre: lido substitui", TOcorrenciaLida::Sempre, {}, TTratamentoTexto::Nenhum, "7", "<G><N>9</N></G>", "9"},
      {"se vazio: o que havia fica", TOcorrenciaLida::SeVazio, {}, TTratamentoTexto::Nenhum, "7", "<G><N>9</N></G>",
       "7"},
      {"se vazio: vazio recebe", TOcorrenciaLida::SeVazio, {}, TTratamentoTexto::Nenhum, "", "<G><N>9</N></G>", "9"},
      {"se lido: ausente não muda", TOcorrenciaLida::SeLido, {}, TTratamentoTexto::Nenhum, "7", "<G/>", "7"},
      {"se lido: vazio não muda", TOcorrenciaLida::SeLido, {}, TTratamentoTexto::Nenhum, "7", "<G><N/></G>", "7"},
      {"se lido: lido substitui", TOcorrenciaLida::SeLido, {}, TTratamentoTexto::Nenhum, "7", "<G><N>9</N></G>", "9"},
      {"outro nome sem o primeiro", TOcorrenciaLida::Sempre, "M", TTratamentoTexto::Nenhum, "", "<G><M>8</M></G>",
       "8"},
      {"outro nome com o primeiro vazio", TOcorrenciaLida::Sempre, "M", TTratamentoTexto::Nenhum, "",
       "<G><N/><M>8</M></G>", "8"},
      {"o primeiro nome antes do outro", TOcorrenciaLida::Sempre, "M", TTratamentoTexto::Nenhum, "",
       "<G><M>8</M><N>9</N></G>", "9"},
      {"e comercial escapado duas vezes", TOcorrenciaLida::Sempre, {}, TTratamentoTexto::SemAmp, "",
       "<G><N>A &amp;amp; B</N></G>", "A & B"},
      {"quebra da declaração", TOcorrenciaLida::Sempre, {}, TTratamentoTexto::Informacoes, "",
       "<G><N>um&amp;lt;br&amp;gt;dois;tres</N></G>", "um\r\ndois\r\ntres"},
  };
  provedor->ConfigGeral().QuebradeLinha = ";";
  leitor = std::make_unique<TLeitorDaLista>(*provedor);
  leitor->NFSe = &nota;
  for (const Caso& c : casos) {
    const TLeitorDaLista::TCampos lista("G", {{.Chave = "N", .Tag = "N", .TagAlternativa = c.alternativa,
                                  .Ocorrencia = c.ocorrencia, .Tratamento = c.tratamento,
                                  .Texto = &CampoDaNota<&TNFSe::Numero>}});
    nota.Numero = c.antes;
    Ler(lista, c.xml);
    EXPECT_EQ(nota.Numero, c.depois) << c.nome;
  }
}

TEST_F(ListaDeLeitura, NumbersAndDatesAsTheFieldsTypeSays) {
  TLeitorDaLista::TCampos lista("G", {
                            {.Chave = "V", .Tag = "V", .Numero = &CampoDaNota<&TNFSe::ValorCredito>},
                            {.Chave = "D", .Tag = "D", .Data = &CampoDaNota<&TNFSe::DataEmissao>},
                            {.Chave = "I", .Tag = "I", .Inteiro = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoPais>},
                        });
  Ler(lista, "<G><V>12.34</V><D>2026-12-14T10:31:05</D><I>1058</I></G>");
  EXPECT_DOUBLE_EQ(nota.ValorCredito, 12.34);
  EXPECT_EQ(nota.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 5, 0)) << "a date and time, as usual";
  EXPECT_EQ(nota.Servico.CodigoPais, 1058);

  lista.TrocarTipo("D", TOrvoTipoCampo::tcDatVcto);
  Ler(lista, "<G><D>25/12/2026</D></G>");
  EXPECT_EQ(nota.DataEmissao, rtl::EncodeDate(2026, 12, 25)) << "day first, as the type given";
  EXPECT_DOUBLE_EQ(nota.ValorCredito, 0) << "an absent number is zero";
}

TEST_F(ListaDeLeitura, AGroupIsFoundUnderItsOtherNameUnlessRenamed) {
  TLeitorDaLista::TCampos obra("ConstrucaoCivil", {{.Chave = "Art", .Tag = "Art", .Texto = &CampoDaNota<&TNFSe::Numero>}},
                  "ContrucaoCivil");
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml("<Pai><ContrucaoCivil><Art>A1</Art></ContrucaoCivil></Pai>");
  obra.LerGrupo(*leitor, documento.Root());
  EXPECT_EQ(nota.Numero, "A1");

  documento.LoadFromXml("<Pai><ConstrucaoCivil><Art>A2</Art></ConstrucaoCivil></Pai>");
  obra.RenomearGrupo("ContrucaoCivil");
  obra.LerGrupo(*leitor, documento.Root());
  EXPECT_EQ(nota.Numero, "A1") << "the first name is no longer the group's: nothing read";
}

TEST_F(ListaDeLeitura, AFieldWithoutAPlaceOrAnEditOfAMissingKeyIsRefused) {
  const TLeitorDaLista::TCampos lista("G", {{.Chave = "N", .Tag = "N"}});
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(lista, "<G><N>1</N></G>"); }),
            "O grupo G não diz onde fica o campo N");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { leitor->CamposInfNfse.TrocarTipo("Nada", TOrvoTipoCampo::tcDat); }),
            "O grupo InfNfse não tem o campo Nada");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { leitor->CamposServico.Renomear("Nada", "X"); }),
            "O grupo Servico não tem o campo Nada");
}

// A row whose city returns the note's number under another name, its verification code as a
// field of its own at the end.
void AjustarLeituraExemplo(TLeitorDaLista& ALeitor) {
  ALeitor.CamposInfNfse.Renomear("Numero", "NumeroNfse");
  ALeitor.CamposInfNfse.Acrescentar({.Chave = "Verificacao", .Tag = "Verificacao", .Ocorrencia = TOcorrenciaLida::SeLido,
                                     .Texto = &CampoDaNota<&TNFSe::CodigoVerificacao>});
}
using TProvedorExemplo = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TLeitorDaLista>;
const TProvedorExemplo::TLinha kLinhaExemplo{.AjustarLeitura = &AjustarLeituraExemplo};

TEST_F(ListaDeLeitura, TheRowsEditsReachTheReaderItsProviderMakes) {
  auto daLinha = TOrvoNFSeXProvider::Criar<TProvedorExemplo>(&componente, kLinhaExemplo);
  TNFSe n;
  std::unique_ptr<TNFSeRClass> lido = daLinha->InstanciarLeitorXml(n);
  lido->IniParams = &municipios;
  lido->Arquivo = std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
                  "\"><Nfse><InfNfse><Numero>1</Numero><NumeroNfse>77</NumeroNfse>"
                  "<CodigoVerificacao>AB</CodigoVerificacao><Verificacao>CD</Verificacao></InfNfse></Nfse></CompNfse>";
  lido->LerXml();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.CodigoVerificacao, "CD");
}

// Every reader starts from its layout's lists as made once: a row's edits change its own
// reader's copy, never the lists of the readers made after it (of its family or of another row).
TEST_F(ListaDeLeitura, ARowsEditsStayInItsOwnReader) {
  auto daLinha = TOrvoNFSeXProvider::Criar<TProvedorExemplo>(&componente, kLinhaExemplo);
  TNFSe editada;
  std::unique_ptr<TNFSeRClass> primeiro = daLinha->InstanciarLeitorXml(editada);
  auto& listas = dynamic_cast<TLeitorDaLista&>(*primeiro);
  listas.CamposEnderecoTomador.Remover("Cep");
  listas.CamposValores.Remover("ValorServicos");

  const TLeitorDaLista depois(*provedor);
  EXPECT_FALSE(depois.CamposInfNfse.Contem("Verificacao"));
  EXPECT_TRUE(depois.CamposEnderecoTomador.Contem("Cep"));
  EXPECT_TRUE(depois.CamposValores.Contem("ValorServicos"));

  TNFSe outra;
  std::unique_ptr<TNFSeRClass> segundo = daLinha->InstanciarLeitorXml(outra);
  const auto& daMesmaLinha = dynamic_cast<const TLeitorDaLista&>(*segundo);
  EXPECT_TRUE(daMesmaLinha.CamposInfNfse.Contem("Verificacao")) << "the row's own edit, made again";
  EXPECT_TRUE(daMesmaLinha.CamposEnderecoTomador.Contem("Cep"));
}

}  // namespace
}  // namespace orvo::nfse::teste
