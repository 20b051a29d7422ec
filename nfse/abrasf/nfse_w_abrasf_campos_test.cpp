// Tests of a group's field list: each edit a provider-version makes (insert after and before a
// field, drop, move, replace the value), edits naming a field the list lacks or repeating one
// refused without changing the list, and the writing of a list (order, occurrence, options).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_w_abrasf_campos.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse::teste {
namespace {

using TCampo = TNFSeW_ABRASFv2::TCampo;
using TCampos = TNFSeW_ABRASFv2::TCampos;
using dfe::TOrvoTipoCampo;

TCampo Fixo(std::string_view AChave, std::string_view ATag, int16_t AOcorrencia = 1) {
  return {.Chave = AChave, .Tag = ATag, .Id = "#1", .Max = 20, .Ocorrencia = AOcorrencia,
          .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return "v"; }};
}

TCampos Lista() { return TCampos("Grupo", {Fixo("A", "A"), Fixo("B", "B"), Fixo("C", "C"), Fixo("C_2", "C")}); }

std::string Chaves(const TCampos& ALista) {
  std::string chaves;
  for (const TCampo& c : ALista.Campos()) chaves += std::string(chaves.empty() ? "" : " ") + std::string(c.Chave);
  return chaves;
}

TEST(ListaDeCampos, EditsPlaceTakeAndMoveFieldsByKey) {
  struct Caso {
    const char* nome;
    std::function<void(TCampos&)> editar;
    const char* esperado;
  };
  const Caso casos[] = {
      {"inserir após", [](TCampos& l) { l.InserirApos("A", Fixo("X", "X")); }, "A X B C C_2"},
      {"inserir após o último", [](TCampos& l) { l.InserirApos("C_2", Fixo("X", "X")); }, "A B C C_2 X"},
      {"inserir antes do primeiro", [](TCampos& l) { l.InserirAntes("A", Fixo("X", "X")); }, "X A B C C_2"},
      {"inserir antes da segunda ocorrência", [](TCampos& l) { l.InserirAntes("C_2", Fixo("X", "X")); },
       "A B C X C_2"},
      {"acrescentar", [](TCampos& l) { l.Acrescentar(Fixo("X", "X")); }, "A B C C_2 X"},
      {"remover", [](TCampos& l) { l.Remover("B"); }, "A C C_2"},
      {"remover a segunda ocorrência", [](TCampos& l) { l.Remover("C_2"); }, "A B C"},
      {"remover vários", [](TCampos& l) { l.Remover({"C", "A"}); }, "B C_2"},
      {"manter alguns, noutra ordem", [](TCampos& l) { l.Manter({"C_2", "A"}); }, "C_2 A"},
      {"mover para depois de um posterior", [](TCampos& l) { l.MoverApos("A", "C"); }, "B C A C_2"},
      {"mover para depois de um anterior", [](TCampos& l) { l.MoverApos("C_2", "A"); }, "A C_2 B C"},
      {"mover para antes de um anterior", [](TCampos& l) { l.MoverAntes("C", "A"); }, "C A B C_2"},
      {"mover para antes de um posterior", [](TCampos& l) { l.MoverAntes("A", "C_2"); }, "B C A C_2"},
      {"mover para o próprio lugar", [](TCampos& l) { l.MoverApos("B", "A"); }, "A B C C_2"},
      {"substituir mantendo a chave", [](TCampos& l) { l.Substituir("B", Fixo("B", "Outra")); }, "A B C C_2"},
      {"substituir por outra chave", [](TCampos& l) { l.Substituir("B", Fixo("Y", "Y")); }, "A Y C C_2"},
  };
  for (const Caso& c : casos) {
    TCampos lista = Lista();
    c.editar(lista);
    EXPECT_EQ(Chaves(lista), c.esperado) << c.nome;
  }
}

TEST(ListaDeCampos, AnEditNamingAFieldTheListLacksOrRepeatingOneIsRefusedAndChangesNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TCampos&)> editar;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"âncora de inserção ausente", [](TCampos& l) { l.InserirApos("Z", Fixo("X", "X")); }, "não tem o campo Z"},
      {"âncora ausente antes", [](TCampos& l) { l.InserirAntes("Z", Fixo("X", "X")); }, "não tem o campo Z"},
      {"remover ausente", [](TCampos& l) { l.Remover("Z"); }, "não tem o campo Z"},
      {"mover ausente", [](TCampos& l) { l.MoverApos("Z", "A"); }, "não tem o campo Z"},
      {"mover para âncora ausente", [](TCampos& l) { l.MoverApos("A", "Z"); }, "não tem o campo Z"},
      {"mover antes de âncora ausente", [](TCampos& l) { l.MoverAntes("B", "Z"); }, "não tem o campo Z"},
      {"remover vários, um ausente", [](TCampos& l) { l.Remover({"A", "Z"}); }, "não tem o campo Z"},
      {"manter um ausente", [](TCampos& l) { l.Manter({"A", "Z"}); }, "não tem o campo Z"},
      {"manter um repetido", [](TCampos& l) { l.Manter({"A", "B", "A"}); }, "já tem o campo A"},
      {"trocar o valor de ausente", [](TCampos& l) { l.TrocarValor("Z", nullptr); }, "não tem o campo Z"},
      {"substituir ausente", [](TCampos& l) { l.Substituir("Z", Fixo("X", "X")); }, "não tem o campo Z"},
      {"chave repetida inserida", [](TCampos& l) { l.InserirApos("A", Fixo("C", "C")); }, "já tem o campo C"},
      {"chave repetida acrescentada", [](TCampos& l) { l.Acrescentar(Fixo("A", "A")); }, "já tem o campo A"},
      {"substituir pela chave de outro", [](TCampos& l) { l.Substituir("B", Fixo("A", "A")); }, "já tem o campo A"},
      {"chave vazia", [](TCampos& l) { l.Acrescentar(Fixo("", "X")); }, "já tem o campo"},
  };
  for (const Caso& c : casos) {
    TCampos lista = Lista();
    try {
      c.editar(lista);
      ADD_FAILURE() << c.nome << ": accepted";
    } catch (const dfe::EOrvoDFeException& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << c.nome << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("Grupo"), std::string::npos) << c.nome << ": " << e.what();
    }
    EXPECT_EQ(Chaves(lista), "A B C C_2") << c.nome;
  }
  EXPECT_THROW(TCampos("Grupo", {Fixo("A", "A"), Fixo("A", "A")}), dfe::EOrvoDFeException);
}

// Writing a list: the fields in order, an occurrence from the writer's option or a function, the
// type and sizes from options, a field of -1 left out without its value being read, a hook field.
class EscritaDaLista : public ::testing::Test {
 protected:
  EscritaDaLista() : provedor(TOrvoNFSeXProvider::Criar<TProvedorAbrasf2DeTeste>(&componente)) {
    PreencherNotaAbrasf2(nota);
    escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*provedor);
    escritor->NFSe = &nota;
  }
  std::string Gravar(const TCampos& ALista) {
    auto no = escritor->NovoElemento("G");
    ALista.Gravar(*escritor, *no);
    escritor->Document().Clear();
    escritor->Document().SetRoot(std::move(no));
    return escritor->Document().Xml();
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf2DeTeste> provedor;
  TNFSe nota;
  std::unique_ptr<TNFSeW_ABRASFv2> escritor;
  static inline int leituras = 0;
};

TEST_F(EscritaDaLista, FieldsAreWrittenInOrderWithTheirOptions) {
  escritor->NrOcorrSenha = -1;
  escritor->NrOcorrToken = 0;
  escritor->FormatoAliq = TOrvoTipoCampo::tcDe2;
  escritor->NrMinExigISS = 1;
  escritor->NrMaxExigISS = 2;
  leituras = 0;
  const TCampos lista(
      "G", {
               {.Chave = "Um", .Tag = "Um", .Id = "#1", .Max = 5, .Ocorrencia = 1,
                .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return "1"; }},
               // -1 from the option: left out, its value never read.
               {.Chave = "Senha", .Tag = "Senha", .Id = "#2", .Max = 5, .OcorrenciaDaOpcao = &TNFSeW_ABRASFv2::NrOcorrSenha,
                .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { ++leituras; return "x"; }},
               // 0 from the option and empty: left out.
               {.Chave = "Token", .Tag = "Token", .Id = "#3", .Max = 5, .OcorrenciaDaOpcao = &TNFSeW_ABRASFv2::NrOcorrToken,
                .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return ""; }},
               {.Chave = "Taxa", .Tag = "Taxa", .Id = "#4", .Max = 15, .Ocorrencia = 1,
                .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return 2.5; }, .TipoDaOpcao = &TNFSeW_ABRASFv2::FormatoAliq},
               {.Chave = "Dois", .Tag = "Dois", .Id = "#5", .Tipo = TOrvoTipoCampo::tcInt,
                .OcorrenciaDe = [](const TNFSeW_ABRASFv2&) -> int16_t { return 1; },
                .Valor = [](TNFSeW_ABRASFv2&) -> rtl::Variant { return 12; },
                .MinDaOpcao = &TNFSeW_ABRASFv2::NrMinExigISS, .MaxDaOpcao = &TNFSeW_ABRASFv2::NrMaxExigISS},
               {.Chave = "Grupo",
                .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.NovoElemento("H")); }},
           });
  EXPECT_EQ(Gravar(lista), "<G><Um>1</Um><Taxa>2.50</Taxa><Dois>12</Dois><H></H></G>\n");
  EXPECT_EQ(leituras, 0);
  EXPECT_EQ(escritor->ListaDeAlertas.Text(), "");
}

}  // namespace
}  // namespace orvo::nfse::teste
